// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement answer (response mode 1) with the start register text it reads on arrival.

#include "core/measure/poll_logic.h"
#include "core/modbus/frame.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const QString start = fuzz::fieldText(data);
    const QByteArray answer = fuzz::answerBytes(data);
    const measure::PollDisplay display = measure::decodePollAnswer(answer, start);
    // A read-out gets a text only from a pair that arrived whole.
    int texts = 0;
    for (const auto& text : display.texts)
        texts += text.has_value();
    const int wholePairs = answer.size() > 3 ? (answer.size() - 3) / 2 : 0;
    fuzz::require(texts <= wholePairs);
    modbus::dumpText(answer);
    return 0;
}
