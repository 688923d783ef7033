// SPDX-License-Identifier: GPL-3.0-or-later
#include "modbus/modbus_fields.h"

#include "numbers/number_rules.h"

namespace modbus {

namespace {

// Above this bound a register value counts as negative.
constexpr int kSignBound = 30000;

QString message(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

std::optional<QString> checkModbusFields(const ModbusFields& fields)
{
    if (!num::isNumber(fields.stationId))
        return message("你输入的设备地址格式有误!");
    if (!num::isNumber(fields.functionCode))
        return message("你输入的功能码格式有误!");
    if (!num::isNumber(fields.dataLength))
        return message("你输入的数据长度格式有误!");
    if (!num::isNumber(fields.startRegister))
        return message("你输入的起始地址格式有误!");
    const double count = *num::integerPartOf(fields.dataLength);
    if (count < 1 || count > 7)
        return message("你输入的数据长度格式有误,正确的值应该为1-7!");
    return std::nullopt;
}

int applySignRule(std::uint16_t value)
{
    return value > kSignBound ? static_cast<int>(value) - 65536 : static_cast<int>(value);
}

double answerOffset(const QString& startRegisterText)
{
    const double start = num::integerPartOf(startRegisterText).value_or(0);
    return start == 0 ? 0 : (start - 1) * 2;
}

} // namespace modbus
