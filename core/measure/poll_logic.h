// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pure side of live measurement: the checks of the four Modbus fields, the poll frame, the
// decoding of a measurement answer into read-out texts, and the rules of timed polling.

#include "core/kinds/result.h"
#include "core/modbus/frame.h"
#include "core/modbus/modbus_fields.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace measure {

// The four fields of "MODBUS设置" as typed.
using PollFields = modbus::ModbusFields;

// The number of read-outs; channels from 4 on have none.
constexpr int kReadoutCount = 4;

// Bytes 0 to 5 of the poll frame: address, function, 0, start, 0, count. A byte that cannot be
// formed from its field stays as it was (0 in a fresh frame).
void fillPollFrame(const PollFields& fields, modbus::Frame& frame);

// The measurement poll of the command line and the station: the window's fields as it starts
// (function 3, start register 0, two registers) for `stationText`, sealed with its CRC.
modbus::Frame measurementPollFrame(const QString& stationText);
// The start register of that poll, as its answer is decoded.
inline constexpr const char* kMeasurementStartText = "0";

// The text a channel's read-out shows for a register value; nothing for a channel without one.
std::optional<QString> channelText(double channel, std::uint16_t value);
// The value a channel's register stands for, in its unit (moisture %, temperature ℃, ...); nothing
// for a channel without a read-out.
std::optional<double> channelValue(double channel, std::uint16_t value);

// What one measurement answer changes: a new text per read-out, and which read-outs turn black.
struct PollDisplay
{
    std::array<std::optional<QString>, kReadoutCount> texts{};
    std::array<bool, kReadoutCount> blackened{};
};

// Decodes an answer: the pairs its byte count announces, from index 3; pairs that did not arrive
// change nothing, and no byte past the end of the answer is read.
PollDisplay decodePollAnswer(const QByteArray& answer, const QString& startRegisterText);

// The polling interval typed by the operator in milliseconds, or why it is refused.
using IntervalResult = kinds::Result<int, kinds::Refusal>;
IntervalResult pollInterval(const QString& timerSetText);

// The lowest and highest interval the operator may type (integer part), in milliseconds.
constexpr int kMinIntervalMs = 50;
constexpr int kMaxIntervalMs = 60000;

// The poll counter at a tick: past 65535 it starts again from 0 (before the tick adds its poll).
QString wrappedCounter(const QString& counterText);
// The poll counter with one more poll.
QString nextCounter(const QString& counterText);

} // namespace measure
