// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pure side of the sensor parameters: the frames of the single read, the voltage reads, the
// single write and the read-all, and the decoding of their answers into field texts.

#include "core/kinds/refusal.h"
#include "core/kinds/result.h"
#include "core/modbus/frame.h"
#include "core/modbus/modbus_fields.h"
#include "core/params/register_map.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

namespace params {

// The fields of "MODBUS设置" a parameter read takes its frame from, as typed.
// The fields a parameter read takes; its data length is not read.
using ReadFields = modbus::ModbusFields;

// Where the mode-2 answer goes (ReadTarget): rows 0 to 21 by their own read button, rows 5 to 13
// by the voltage buttons, and the two raw PT100 fields of the temperature calibration.
inline constexpr std::int16_t kVoltageTargetBase = 24; // cmdREADV(k) sets 24 + k
inline constexpr std::int16_t kTargetRA = 33;          // txtRA, the high reference point
inline constexpr std::int16_t kTargetRB = 34;          // txtRB, the low reference point

// Whether a number names one of the 22 rows.
bool isRowIndex(int row);

// The ReadTarget of each read button.
std::int16_t rowTarget(int row);
std::int16_t voltageTarget(int k);

// How far past the start register a read asks: row + 2 for cmdREAD(row); the largest and the
// smallest voltage for the first two voltage buttons and the voltage reading for the others.
int rowReadOffset(int row);
int voltageReadOffset(int k);

// Bytes 0 to 5 of a one-register read of start + offset. A byte that cannot be formed from its
// field stays as it was (0 in a fresh frame).
void fillSingleReadFrame(const ReadFields& fields, int registerOffset, modbus::Frame& frame);

// The text a row shows for a register value (after the sign rule where the caller applies it).
QString rowText(int row, int value);
// A row's register as the read-all shows it, the one reading of a register outside the window's
// single-read field: the sign rule on the rows the read-all decodes (0 to 9) but row 1, the plain
// value on every other row.
int readAllValue(int row, std::uint16_t value);
QString readAllText(int row, std::uint16_t value);

// The decoded mode-2 answer: which field gets which text.
enum class Field
{
    Row,
    RA,
    RB
};
struct SingleReadText
{
    Field field = Field::Row;
    int row = 0; // for Field::Row
    QString text;
};
// Nothing when the target names no field or the answer does not hold bytes 3 and 4.
std::optional<SingleReadText> decodeSingleRead(const QByteArray& answer, int readTarget);

// The register value a row's field text is written as: the number in single precision, checked
// against -65535..65535 before scaling, scaled in single precision, clamped at 65535, rounded half
// to even; -35535..-1 travel as the value plus 65536. Nothing when the text is refused.
std::optional<std::uint16_t> registerValueToWrite(int row, const QString& valueText);
// Whether that rule clamped the text's scaled value at 65535: what goes out is less than was typed.
bool writeIsClamped(int row, const QString& valueText);
// The bounds of that rule. The lowest: it goes out as value + 65536, which stays above the
// read-all's sign bound, so the read-all shows it back as the same number.
inline constexpr int kWriteBound = 65535;
inline constexpr int kLowestWritten = -35535;

// A write request, or why it is refused.
using WriteRequest = kinds::Result<modbus::Frame, kinds::Refusal>;
// The write of a row: function 6 to register row + 2 at the station typed; refused when the value
// cannot be written or the station's integer part is not 1 to 255 (0 would reach every sensor).
WriteRequest buildWrite(int row, const QString& valueText, const QString& stationText);

// Bytes 0 to 5 of the read-all request: 20 registers from register 2, whatever the start register.
inline constexpr std::uint8_t kReadAllFirstRegister = 2;
inline constexpr std::uint8_t kReadAllCount = 20;
void fillReadAllFrame(const ReadFields& fields, modbus::Frame& frame);

// What one read-all answer changes: a new text for rows 0 to 9, and which rows turn black.
struct ReadAllDisplay
{
    std::array<std::optional<QString>, kRowCount> texts{};
    std::array<bool, kRowCount> blackened{};
};
// Decodes the pairs the byte count announces from index 3; a pair that did not arrive changes no
// text, and no byte past the end of the answer is read.
ReadAllDisplay decodeReadAll(const QByteArray& answer, const QString& startRegisterText);

} // namespace params
