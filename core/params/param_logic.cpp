// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/params/param_logic.h"

#include "core/modbus/modbus_fields.h"
#include "core/numbers/number_rules.h"

#include <cmath>

namespace params {

namespace {

// The row the read-all shows without the sign rule.
constexpr int kUnsignedRow = 1;
// The read-all fills rows 0 to 9 only; the later registers arrive but are not shown.
constexpr int kLastReadAllRow = 9;

// A write value travels as one unsigned 16-bit field.
constexpr float kSingleWriteBound = static_cast<float>(kWriteBound);
constexpr double kLargestRegister = 65535.0;

void fillStationAndFunction(const ReadFields& fields, modbus::Frame& frame)
{
    if (const auto station = num::byteFromIntegerPart(fields.stationId))
        frame[0] = *station;
    if (const auto function = num::byteFromRounded(fields.functionCode))
        frame[1] = *function;
}

} // namespace

bool isRowIndex(int row)
{
    return row >= 0 && row < kRowCount;
}

std::int16_t rowTarget(int row)
{
    return static_cast<std::int16_t>(row);
}

std::int16_t voltageTarget(int k)
{
    return static_cast<std::int16_t>(kVoltageTargetBase + k);
}

int rowReadOffset(int row)
{
    return registerOfRow(row);
}

int voltageReadOffset(int k)
{
    switch (k) {
    case 0:
        return kLargestVoltageOffset;
    case 1:
        return kSmallestVoltageOffset;
    default:
        return kVoltageReadingOffset;
    }
}

void fillSingleReadFrame(const ReadFields& fields, int registerOffset, modbus::Frame& frame)
{
    fillStationAndFunction(fields, frame);
    // The start register may carry a fraction; the sum is rounded down.
    if (const auto start = num::parseNumber(fields.startRegister)) {
        if (const auto reg = num::toByte(num::integerPart(*start + registerOffset)))
            frame[3] = *reg;
    }
    frame[5] = 1;
}

QString rowText(int row, int value)
{
    const RegisterRow& entry = kRegisterMap[static_cast<std::size_t>(row)];
    const double shown = static_cast<double>(value) / entry.scale;
    switch (entry.shown) {
    case Shown::ThreeDecimals:
        return num::format(shown, num::Pattern::ThreeDecimals);
    case Shown::OneDecimal:
        return num::format(shown, num::Pattern::OneDecimal);
    case Shown::Integer:
        break;
    }
    return num::integerText(shown);
}

std::optional<SingleReadText> decodeSingleRead(const QByteArray& answer, int readTarget)
{
    const auto value = modbus::registerAt(answer, 3);
    if (!value)
        return std::nullopt;
    // The single read shows every register unsigned.
    const int unsignedValue = *value;
    if (isRowIndex(readTarget))
        return SingleReadText{Field::Row, readTarget, rowText(readTarget, unsignedValue)};
    const int voltageButton = readTarget - kVoltageTargetBase;
    if (voltageButton >= 0 && voltageButton < kVoltageButtonCount)
        return SingleReadText{Field::Row, kFirstVoltageButtonRow + voltageButton,
                              num::integerText(unsignedValue)};
    if (readTarget == kTargetRA)
        return SingleReadText{Field::RA, 0, num::integerText(unsignedValue)};
    if (readTarget == kTargetRB)
        return SingleReadText{Field::RB, 0, num::integerText(unsignedValue)};
    return std::nullopt;
}

namespace {

// The typed number scaled in single precision, before the clamp; nothing when the text is refused
// before scaling.
std::optional<float> scaledWrite(int row, const QString& valueText)
{
    if (!isRowIndex(row))
        return std::nullopt;
    const auto typed = num::parseNumber(valueText);
    // Far beyond the bound anyway; kept out of single precision so the conversion stays finite.
    if (!typed || std::fabs(*typed) > 1e30)
        return std::nullopt;
    const float value = num::toSingle(*typed);
    // The bound applies to the operator's number, before scaling; both ends pass.
    if (value > kSingleWriteBound || value < -kSingleWriteBound)
        return std::nullopt;
    // A float times the scale is exact in double, so rounding it back gives the single product.
    return num::toSingle(static_cast<double>(value) * kRegisterMap[static_cast<std::size_t>(row)].scale);
}

} // namespace

std::optional<std::uint16_t> registerValueToWrite(int row, const QString& valueText)
{
    const auto scaled = scaledWrite(row, valueText);
    if (!scaled)
        return std::nullopt;
    const float value = std::fmin(*scaled, kSingleWriteBound);
    const double rounded = num::roundHalfEven(static_cast<double>(value));
    if (rounded < kLowestWritten)
        return std::nullopt;
    if (rounded < 0)
        return static_cast<std::uint16_t>(rounded + 65536.0);
    return static_cast<std::uint16_t>(std::fmin(rounded, kLargestRegister));
}

bool writeIsClamped(int row, const QString& valueText)
{
    const auto scaled = scaledWrite(row, valueText);
    return scaled && num::roundHalfEven(static_cast<double>(*scaled)) > kLargestRegister;
}

WriteRequest buildWrite(int row, const QString& valueText, const QString& stationText)
{
    const auto value = registerValueToWrite(row, valueText);
    if (!value)
        return kinds::Refusal::ValueFormat;
    // Address 0 is the broadcast address: every sensor on the bus would apply the write and none
    // would answer. A station that cannot be formed would leave the byte at 0 too.
    const auto station = num::byteFromIntegerPart(stationText);
    if (!station || *station == modbus::kBroadcastStation)
        return kinds::Refusal::StationFormat;
    const auto reg = static_cast<std::uint8_t>(kRegisterMap[static_cast<std::size_t>(row)].registerWritten);
    return modbus::writeFrame(*station, 0, reg, *value);
}

void fillReadAllFrame(const ReadFields& fields, modbus::Frame& frame)
{
    fillStationAndFunction(fields, frame);
    frame[3] = kReadAllFirstRegister;
    frame[5] = kReadAllCount;
}

int readAllValue(int row, std::uint16_t value)
{
    const bool signed_ = row >= 0 && row <= kLastReadAllRow && row != kUnsignedRow;
    return signed_ ? modbus::applySignRule(value) : static_cast<int>(value);
}

QString readAllText(int row, std::uint16_t value)
{
    return rowText(row, readAllValue(row, value));
}

ReadAllDisplay decodeReadAll(const QByteArray& answer, const QString& startRegisterText)
{
    ReadAllDisplay display;
    const double offset = modbus::answerOffset(startRegisterText);
    const auto registers = modbus::announcedRegisters(answer);
    for (int j = 0; j < static_cast<int>(registers.size()); ++j) {
        // The colour follows the position in the answer, not the row the value goes to.
        if (isRowIndex(j))
            display.blackened[static_cast<std::size_t>(j)] = true;
        const auto& value = registers[static_cast<std::size_t>(j)];
        if (!value)
            continue; // the pair did not arrive
        const double k = j + offset;
        if (!(k >= 0 && k <= kLastReadAllRow))
            continue;
        const int row = static_cast<int>(k);
        display.texts[static_cast<std::size_t>(row)] = readAllText(row, *value);
    }
    return display;
}

} // namespace params
