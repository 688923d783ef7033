// SPDX-License-Identifier: GPL-3.0-or-later
// The read-all answer (response mode 3) with the start register text it reads on arrival.

#include "core/params/param_logic.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const QString start = fuzz::fieldText(data);
    const QByteArray answer = fuzz::answerBytes(data);
    const params::ReadAllDisplay display = params::decodeReadAll(answer, start);
    int texts = 0;
    for (const auto& text : display.texts)
        texts += text.has_value();
    const int wholePairs = answer.size() > 3 ? (answer.size() - 3) / 2 : 0;
    fuzz::require(texts <= wholePairs);
    return 0;
}
