// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/address/address_logic.h"

#include "core/numbers/number_rules.h"

namespace address {

namespace {

} // namespace

modbus::Frame readAddressFrame()
{
    return modbus::readFrame(kReadAddress, 3, 0, 1);
}

ChangeCheck checkAddressChange(const QString& oldText, const QString& newText)
{
    const auto oldAddress = num::integerPartOf(oldText);
    if (!oldAddress)
        return kinds::Refusal::OldAddressFormat;
    const auto newAddress = num::integerPartOf(newText);
    if (!newAddress)
        return kinds::Refusal::NewAddressFormat;
    if (*oldAddress == 0 || *newAddress == 0)
        return kinds::Refusal::ZeroAddress;
    if (*newAddress > kHighestNewAddress)
        return kinds::Refusal::NewAddressTooHigh;

    // Addresses travel as one byte: an old address that no byte holds is refused as mistyped,
    // a negative new address as out of range, before anything is sent.
    const auto oldByte = num::toByte(*oldAddress);
    if (!oldByte)
        return kinds::Refusal::OldAddressFormat;
    const auto newByte = num::toByte(*newAddress);
    if (!newByte)
        return kinds::Refusal::ZeroAddress;
    return AddressChange{*oldByte, *newByte};
}

modbus::Frame changeAddressFrame(const AddressChange& change)
{
    return modbus::writeFrame(change.oldAddress, kAddressRegisterHigh, kAddressRegisterLow,
                              change.newAddress);
}

std::optional<QString> addressText(const QByteArray& answer, int byteIndex)
{
    if (byteIndex < 0 || byteIndex >= answer.size())
        return std::nullopt;
    return QString::number(static_cast<std::uint8_t>(answer[byteIndex]));
}

} // namespace address
