#pragma once
// The pure side of live measurement: the checks of the four Modbus fields, the poll frame, the
// decoding of a measurement answer into read-out texts, and the rules of timed polling.

#include "modbus/frame.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace measure {

// The four fields of "MODBUS设置" as typed.
struct PollFields
{
    QString stationId;     // txtStationID
    QString functionCode;  // txtFunID
    QString startRegister; // txtStartID
    QString dataLength;    // txtDataLength
};

// The number of read-outs; channels from 4 on have none.
constexpr int kReadoutCount = 4;

// The message of the first field check that fails, in the order the operator is told; nothing
// when the poll may go out.
std::optional<QString> checkPollFields(const PollFields& fields);

// Bytes 0 to 5 of the poll frame: address, function, 0, start, 0, count. A byte that cannot be
// formed from its field stays as it was (0 in a fresh frame).
void fillPollFrame(const PollFields& fields, modbus::Frame& frame);

// A register value after the sign rule: above 30000 it counts as negative.
int applySignRule(std::uint16_t value);

// The text a channel's read-out shows for a register value; nothing for a channel without one.
std::optional<QString> channelText(double channel, std::uint16_t value);

// How far the start register moves the values along the channels: 0 for a start of 0 or 1 (or
// no number), otherwise twice the start less one.
double channelOffset(const QString& startRegisterText);

// What one measurement answer changes: a new text per read-out, and which read-outs turn black.
struct PollDisplay
{
    std::array<std::optional<QString>, kReadoutCount> texts{};
    std::array<bool, kReadoutCount> blackened{};
};

// Decodes an answer: the pairs its byte count announces, from index 3; pairs that did not arrive
// change nothing, and no byte past the end of the answer is read.
PollDisplay decodePollAnswer(const QByteArray& answer, const QString& startRegisterText);

// The polling interval typed by the operator, or the message that rejects it.
struct IntervalResult
{
    std::optional<int> intervalMs;
    QString message;
};
IntervalResult pollInterval(const QString& timerSetText);

// The lowest and highest interval the operator may type (integer part), in milliseconds.
constexpr int kMinIntervalMs = 50;
constexpr int kMaxIntervalMs = 60000;

// The poll counter at a tick: past 65535 it starts again from 0 (before the tick adds its poll).
QString wrappedCounter(const QString& counterText);
// The poll counter with one more poll.
QString nextCounter(const QString& counterText);

} // namespace measure
