// SPDX-License-Identifier: GPL-3.0-or-later
#include "address/address_logic.h"

#include "numbers/number_rules.h"

namespace address {

namespace {

const char* const kOldAddressFormat = "你输入的原设备地址格式有误!";
const char* const kNewAddressFormat = "你输入的目标设备地址格式有误!";
const char* const kZeroAddress = "请指定正确的设备地址，正确值范围为1-35";
const char* const kNewAddressTooHigh = "请指定正确的设备地址，正确值范围为1-35!";

ChangeCheck refuse(const char* message)
{
    return {std::nullopt, QString::fromUtf8(message)};
}

} // namespace

modbus::Frame readAddressFrame()
{
    return modbus::readFrame(kReadAddress, 3, 0, 1);
}

ChangeCheck checkAddressChange(const QString& oldText, const QString& newText)
{
    const auto oldAddress = num::integerPartOf(oldText);
    if (!oldAddress)
        return refuse(kOldAddressFormat);
    const auto newAddress = num::integerPartOf(newText);
    if (!newAddress)
        return refuse(kNewAddressFormat);
    if (*oldAddress == 0 || *newAddress == 0)
        return refuse(kZeroAddress);
    if (*newAddress > kHighestNewAddress)
        return refuse(kNewAddressTooHigh);

    // Addresses travel as one byte: an old address that no byte holds is refused as mistyped,
    // a negative new address as out of range, before anything is sent.
    const auto oldByte = num::toByte(*oldAddress);
    if (!oldByte)
        return refuse(kOldAddressFormat);
    const auto newByte = num::toByte(*newAddress);
    if (!newByte)
        return refuse(kZeroAddress);
    return {AddressChange{*oldByte, *newByte}, QString()};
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
