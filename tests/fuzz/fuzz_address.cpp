// SPDX-License-Identifier: GPL-3.0-or-later
// The address answers (response modes 5 and 6) and the checks of the two address fields.

#include "core/address/address_logic.h"
#include "fuzz_input.h"

// Cuts the input into two field texts and an answer. The texts go through the address check, and a
// change it accepts is built into a frame; the answer is then read at both answer bytes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const QString oldText = fuzz::fieldText(data);
    const QString newText = fuzz::fieldText(data);
    const address::ChangeCheck check = address::checkAddressChange(oldText, newText);
    if (!check)
        fuzz::require(!kinds::refusalText(check.kind()).isEmpty());
    if (check) {
        fuzz::require(check->oldAddress != 0);
        fuzz::require(check->newAddress >= 1 && check->newAddress <= 35);
        address::changeAddressFrame(*check);
    }

    const QByteArray answer = fuzz::answerBytes(data);
    for (int byteIndex : {address::kReadAnswerByte, address::kChangeAnswerByte}) {
        // Indexes run from 0 to size - 1, so an index equal to the size must give no text.
        const auto text = address::addressText(answer, byteIndex);
        fuzz::require(text.has_value() == (byteIndex < answer.size()));
    }
    return 0;
}
