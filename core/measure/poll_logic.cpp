// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/poll_logic.h"

#include "core/numbers/number_rules.h"

namespace measure {

namespace {

// The poll counter starts again once it has passed this.
constexpr double kCounterLimit = 65535;

} // namespace

// Each field that parses replaces one byte; one that does not leaves the byte the frame already
// had, so the frame's earlier content matters. Bytes 2 and 4, the high halves of the start
// register and count, are not touched. The function code is rounded while the other fields use
// their integer part.
void fillPollFrame(const PollFields& fields, modbus::Frame& frame)
{
    if (const auto address = num::byteFromIntegerPart(fields.stationId))
        frame[0] = *address;
    if (const auto function = num::byteFromRounded(fields.functionCode))
        frame[1] = *function;
    if (const auto start = num::byteFromIntegerPart(fields.startRegister))
        frame[3] = *start;
    if (const auto count = num::byteFromIntegerPart(fields.dataLength))
        frame[5] = *count;
}

modbus::Frame measurementPollFrame(const QString& stationText)
{
    // Starts from zeros, so the bytes that fillPollFrame leaves alone are zero in the request.
    modbus::Frame frame{};
    fillPollFrame(PollFields{stationText, QStringLiteral("3"), QString::fromLatin1(kMeasurementStartText),
                             QStringLiteral("2")},
                  frame);
    // Sealed last, when the fields are in place.
    modbus::sealFrame(frame);
    return frame;
}

// The scaling is left to channelValue, so text and number cannot disagree; this only picks the
// number of decimals.
std::optional<QString> channelText(double channel, std::uint16_t value)
{
    const auto shown = channelValue(channel, value);
    if (!shown)
        return std::nullopt;
    if (channel == 2)
        return num::format(*shown, num::Pattern::TwoIntTwoDecimals);
    if (channel == 3)
        return num::format(*shown, num::Pattern::TwoDecimals);
    return num::format(*shown, num::Pattern::OneDecimal);
}

// The channel is compared as a double, so only exactly 0, 1, 2 or 3 gives a value; 0.5 gives none.
// A word of 253 is 25.3 on channels 0 and 1, and 2.53 on channels 2 and 3.
std::optional<double> channelValue(double channel, std::uint16_t value)
{
    // Moisture and temperature alike: nothing real lies above 30000 (3000 %, 3000 ℃), so a word
    // above it is a value below zero, as in frozen soil.
    if (channel == 0 || channel == 1)
        return modbus::applySignRule(value) / 10.0;
    if (channel == 2 || channel == 3)
        return modbus::applySignRule(value) / 100.0;
    return std::nullopt;
}

// Two positions are in use: the text goes to the register's channel, counter plus offset, while
// the blackened mark goes by the counter alone. With an offset of 1, the first register fills
// texts[1] and marks blackened[0].
PollDisplay decodePollAnswer(const QByteArray& answer, const QString& startRegisterText)
{
    PollDisplay display;
    const double offset = modbus::answerOffset(startRegisterText);
    const auto registers = modbus::announcedRegisters(answer);
    for (int counter = 0; counter < static_cast<int>(registers.size()); ++counter) {
        const auto& value = registers[static_cast<std::size_t>(counter)];
        if (!value)
            continue; // the pair did not arrive
        if (auto text = channelText(counter + offset, *value)) {
            // channelText gave a text, so the sum is exactly 0, 1, 2 or 3: the cast loses nothing
            // and the index stays in that range.
            const int channel = static_cast<int>(counter + offset);
            display.texts[static_cast<std::size_t>(channel)] = std::move(text);
        }
        if (counter < kReadoutCount)
            display.blackened[static_cast<std::size_t>(counter)] = true;
    }
    return display;
}

// The range is tested on the integer part, but the returned interval is rounded, halves to even:
// 100.6 is tested as 100 and returned as 101, while 100.5 returns 100.
IntervalResult pollInterval(const QString& timerSetText)
{
    const auto typed = num::parseNumber(timerSetText);
    if (!typed)
        return kinds::Refusal::IntervalFormat;
    const double whole = num::integerPart(*typed);
    if (whole < kMinIntervalMs || whole > kMaxIntervalMs)
        return kinds::Refusal::IntervalRange;
    return static_cast<int>(num::roundHalfEven(*typed));
}

// The limit itself is still shown: 65535 stays and 65536 becomes 0. Text that is no number counts
// as 0 and comes back unchanged.
QString wrappedCounter(const QString& counterText)
{
    const double shown = num::parseNumber(counterText).value_or(0);
    return shown > kCounterLimit ? QStringLiteral("0") : counterText;
}

// Adds one without wrapping: 65535 gives 65536, which wrappedCounter turns into 0. A fraction is
// dropped first, and text that is no number gives 1.
QString nextCounter(const QString& counterText)
{
    const double shown = num::integerPartOf(counterText).value_or(0);
    return num::integerText(shown + 1);
}

} // namespace measure
