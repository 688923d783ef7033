// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The address requests and answers as plain data: the fixed read frame, the checks of an address
// change and its frame, and the address an answer carries.

#include "core/kinds/refusal.h"
#include "core/kinds/result.h"
#include "core/modbus/frame.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace address {

// The read goes to an address outside the sensors' range; every sensor on the line answers it.
inline constexpr std::uint8_t kReadAddress = 250;
// The sensor's address register, 0B00 hex.
inline constexpr std::uint8_t kAddressRegisterHigh = 0x0B;
inline constexpr std::uint8_t kAddressRegisterLow = 0x00;
inline constexpr double kHighestNewAddress = 35;

// The answer to the read carries the address in its address field; the answer to the change
// carries the new address in byte 3.
inline constexpr int kReadAnswerByte = 0;
inline constexpr int kChangeAnswerByte = 3;

// One register from register 0, to address 250, CRC included.
modbus::Frame readAddressFrame();

// An address change that passed the checks.
struct AddressChange
{
    std::uint8_t oldAddress = 0;
    std::uint8_t newAddress = 0;
};

// The outcome of the checks: a change to send, or why it is refused.
using ChangeCheck = kinds::Result<AddressChange, kinds::Refusal>;

// Checks the old and the new address as typed, in the tool's order, first failure wins.
ChangeCheck checkAddressChange(const QString& oldText, const QString& newText);

// The write of the new address into the address register, sent to the old address, CRC included.
modbus::Frame changeAddressFrame(const AddressChange& change);

// The decimal text of the answer byte holding the address; nothing when the answer is too short.
std::optional<QString> addressText(const QByteArray& answer, int byteIndex);

} // namespace address
