// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four fields of "MODBUS设置" that the poll and the read-all check alike, and the two rules by
// which their answers are laid out: the sign rule and the offset taken from the start register.

#include "core/kinds/refusal.h"

#include <QString>
#include <cstdint>
#include <optional>

namespace modbus {

// The four fields as typed.
struct ModbusFields
{
    QString stationId;     // txtStationID
    QString functionCode;  // txtFunID
    QString startRegister; // txtStartID
    QString dataLength;    // txtDataLength
};

// Address 0 is the broadcast: every sensor on the bus carries out the request and none answers.
constexpr std::uint8_t kBroadcastStation = 0;

// Whether a function code writes (5, 6, 15, 16): never sent to the broadcast address.
bool isWritingFunction(std::uint8_t function);

// The first field check that fails, in the order the operator is told; nothing when the request
// may go out. A writing function to the broadcast address (or to a station that cannot be formed,
// whose byte stays 0) is refused as a bad station; a read to it goes out.
std::optional<kinds::Refusal> checkModbusFields(const ModbusFields& fields);

// A register value after the sign rule: above 30000 it counts as negative.
int applySignRule(std::uint16_t value);

// How far the start register moves the values of an answer along the read-outs or rows: 0 for a
// start of 0 or 1 (or no number), otherwise twice the start less one. Kept as a double, so any
// start the operator types, however large, stays a plain number.
double answerOffset(const QString& startRegisterText);

} // namespace modbus
