// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/reading.h"

#include "core/modbus/modbus_fields.h"

namespace measure {

// Texts and numbers are decoded from the same answer by two routes: decodePollAnswer fills the
// display, while the register list feeds moisture and temperature here.
Reading decodeReading(const QByteArray& answer, const QString& startRegisterText, std::optional<int> station,
                      const QDateTime& time)
{
    Reading reading;
    reading.time = time;
    reading.station = station;
    reading.firstChannel = modbus::answerOffset(startRegisterText);
    reading.registers = modbus::announcedRegisters(answer);
    reading.display = decodePollAnswer(answer, startRegisterText);
    for (std::size_t k = 0; k < reading.registers.size(); ++k) {
        const auto& value = reading.registers[k];
        // A pair that did not arrive keeps its slot, so later registers keep their channel.
        if (!value)
            continue;
        // With firstChannel 1, registers[0] is channel 1: temperature is set and moisture stays
        // empty.
        const double channel = static_cast<double>(k) + reading.firstChannel;
        if (channel == 0)
            reading.moisture = channelValue(channel, *value);
        else if (channel == 1)
            reading.temperature = channelValue(channel, *value);
    }
    return reading;
}

void ReadingFeed::notePollSent(std::optional<int> station)
{
    // Stored before the signal, so a slot that calls lastStation() gets this poll's station.
    m_lastStation = station;
    emit pollSent(QDateTime::currentDateTimeUtc());
}

void ReadingFeed::publish(const Reading& reading)
{
    emit readingDecoded(reading);
}

} // namespace measure
