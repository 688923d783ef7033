// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/modbus_fields.h"

#include "core/numbers/number_rules.h"

namespace modbus {

namespace {

// Above this bound a register value counts as negative.
constexpr int kSignBound = 30000;

} // namespace

std::optional<kinds::Refusal> checkModbusFields(const ModbusFields& fields)
{
    if (!num::isNumber(fields.stationId))
        return kinds::Refusal::StationFormat;
    if (!num::isNumber(fields.functionCode))
        return kinds::Refusal::FunctionCodeFormat;
    if (!num::isNumber(fields.dataLength))
        return kinds::Refusal::DataLengthFormat;
    if (!num::isNumber(fields.startRegister))
        return kinds::Refusal::StartRegisterFormat;
    // The dereference relies on the isNumber check of this field above, so that check must stay
    // ahead of it.
    const double count = *num::integerPartOf(fields.dataLength);
    if (count < 1 || count > 7)
        return kinds::Refusal::DataLengthRange;
    const auto function = num::byteFromRounded(fields.functionCode);
    const auto station = num::byteFromIntegerPart(fields.stationId);
    // A station that forms no byte is treated like the broadcast here, but only for writes; a read
    // passes on to the end.
    if (function && isWritingFunction(*function) && (!station || *station == kBroadcastStation))
        return kinds::Refusal::StationFormat;
    return std::nullopt;
}

bool isWritingFunction(std::uint8_t function)
{
    return function == 5 || function == 6 || function == 15 || function == 16;
}

int applySignRule(std::uint16_t value)
{
    // The bound itself stays positive: 30000 is returned as it is, 30001 becomes -35535 and 65535
    // becomes -1.
    return value > kSignBound ? static_cast<int>(value) - 65536 : static_cast<int>(value);
}

double answerOffset(const QString& startRegisterText)
{
    const double start = num::integerPartOf(startRegisterText).value_or(0);
    // Starts 0 and 1 share offset 0, since the formula alone would give -2 for 0. A start of 5
    // gives 8, two for each register passed.
    return start == 0 ? 0 : (start - 1) * 2;
}

} // namespace modbus
