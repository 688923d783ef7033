// SPDX-License-Identifier: GPL-3.0-or-later
// The single-register answer (response mode 2) with the read target it is decoded for.

#include "core/params/param_logic.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const int target = data.ConsumeIntegral<std::int16_t>();
    const QByteArray answer = fuzz::answerBytes(data);
    const auto decoded = params::decodeSingleRead(answer, target);
    if (decoded) {
        fuzz::require(answer.size() >= 5); // bytes 3 and 4 arrived
        fuzz::require(decoded->field != params::Field::Row || params::isRowIndex(decoded->row));
        fuzz::require(!decoded->text.isEmpty());
    }
    return 0;
}
