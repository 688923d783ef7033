// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/kinds/refusal.h"

#include "core/text/translated.h"

namespace kinds {

// Finds the operator's message for a refusal in two steps: the switch picks a fixed Chinese source
// text, then text::translated looks it up under the context "Refusal". QT_TRANSLATE_NOOP leaves
// the literal unchanged at run time and only marks it for the translation tools, so its context
// has to match the one in the final call.
QString refusalText(Refusal refusal)
{
    // Stays as it is for a value with no case below. The switch has no default, so a compiler can
    // warn when a new kind lacks its case.
    const char* source = "";
    switch (refusal) {
    case Refusal::StationFormat:
        source = QT_TRANSLATE_NOOP("Refusal", "你输入的设备地址格式有误!");
        break;
    case Refusal::FunctionCodeFormat:
        source = QT_TRANSLATE_NOOP("Refusal", "你输入的功能码格式有误!");
        break;
    case Refusal::DataLengthFormat:
        source = QT_TRANSLATE_NOOP("Refusal", "你输入的数据长度格式有误!");
        break;
    case Refusal::StartRegisterFormat:
        source = QT_TRANSLATE_NOOP("Refusal", "你输入的起始地址格式有误!");
        break;
    case Refusal::DataLengthRange:
        source = QT_TRANSLATE_NOOP("Refusal", "你输入的数据长度格式有误,正确的值应该为1-7!");
        break;
    case Refusal::IntervalFormat:
        //: The range says 100 although 50 is accepted: the sensor tool has always said so.
        source = QT_TRANSLATE_NOOP("Refusal", "你输入的定时时长格式有误，应该为数字，值范围为100-60000!");
        break;
    case Refusal::IntervalRange:
        source = QT_TRANSLATE_NOOP("Refusal", "你输入的定时时长格式有误，应该为数字，值范围为50-60000!");
        break;
    case Refusal::ValueFormat:
        source = QT_TRANSLATE_NOOP("Refusal", "你输入的值有误!");
        break;
    case Refusal::OldAddressFormat:
        source = QT_TRANSLATE_NOOP("Refusal", "你输入的原设备地址格式有误!");
        break;
    case Refusal::NewAddressFormat:
        source = QT_TRANSLATE_NOOP("Refusal", "你输入的目标设备地址格式有误!");
        break;
    case Refusal::ZeroAddress:
        // Differs from the NewAddressTooHigh text only by the final exclamation mark, which makes
        // them two separate keys for translation.
        source = QT_TRANSLATE_NOOP("Refusal", "请指定正确的设备地址，正确值范围为1-35");
        break;
    case Refusal::NewAddressTooHigh:
        source = QT_TRANSLATE_NOOP("Refusal", "请指定正确的设备地址，正确值范围为1-35!");
        break;
    }
    return text::translated("Refusal", source);
}

} // namespace kinds
