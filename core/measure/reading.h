// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A decoded poll as numbers, and the feed that hands each one to every listener that asks: the
// read-outs, a log, a trend (the calibration assistant asks the sensor itself, through the
// engine). The front ends turn it into texts.

#include "core/measure/poll_logic.h"

#include <QDateTime>
#include <QObject>
#include <cstdint>
#include <optional>
#include <vector>

namespace measure {

// One answered poll.
struct Reading
{
    QDateTime time;             // UTC, when the answer was decoded
    std::optional<int> station; // the station the poll was sent to, when it was a byte
    // The pairs the byte count announced, from index 3; a pair that did not arrive is empty.
    std::vector<std::optional<std::uint16_t>> registers;
    double firstChannel = 0;           // the channel of registers[0] (from the start register)
    std::optional<double> moisture;    // channel 0, %
    std::optional<double> temperature; // channel 1, ℃
    PollDisplay display;               // what the read-outs show
};

// Decodes a measurement answer as decodePollAnswer does, with the numbers beside the texts.
Reading decodeReading(const QByteArray& answer, const QString& startRegisterText, std::optional<int> station,
                      const QDateTime& time);

// Where polls and their readings are announced. Listeners connect to the signals; they are called
// in the order they connected, on the event thread, while the answer is handled.
class ReadingFeed : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // A poll went out to `station`; its answer, if one comes, is the next reading.
    void notePollSent(std::optional<int> station);
    // The station of the last poll sent.
    std::optional<int> lastStation() const { return m_lastStation; }
    void publish(const Reading& reading);

signals:
    void pollSent(const QDateTime& at);
    void readingDecoded(const measure::Reading& reading);

private:
    std::optional<int> m_lastStation;
};

} // namespace measure
