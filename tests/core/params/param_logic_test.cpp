// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the parameter reads, writes and the read-all, the scaling of a written value, and
// the decoding of single-register and read-all answers, as tables. Expected CRC bytes come from a
// separate CRC-16/MODBUS computation in Python, not from the tool's own Crc16.

#include "core/modbus/modbus_fields.h"
#include "core/params/param_logic.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <ostream>

using params::Field;
using params::ReadFields;

namespace {

// The source strings are UTF-8, and the refusal messages are Chinese, so a Latin-1 conversion
// would garble them.
QString u(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The defaults describe an ordinary read from station 1, so a case names only the fields it
// changes. The fourth member is left empty.
ReadFields fields(const char* station = "1", const char* function = "3", const char* start = "0")
{
    return ReadFields{u(station), u(function), u(start), QString()};
}

// Builds the read for one table row. With start 0, row r asks for register r + 2: row 0 reads
// register 2 and row 21 reads register 23, or 0x17. Sealing comes last because the CRC covers the
// bytes filled in before it.
modbus::Frame rowRead(int row, const ReadFields& f = fields())
{
    modbus::Frame frame{};
    params::fillSingleReadFrame(f, params::rowReadOffset(row), frame);
    modbus::sealFrame(frame);
    return frame;
}

// Works like rowRead but takes its offset from voltageReadOffset. The cases below expect register
// 27 for k = 0, 28 for k = 1, and 29 for both k = 2 and k = 8.
modbus::Frame voltageRead(int k, const ReadFields& f = fields())
{
    modbus::Frame frame{};
    params::fillSingleReadFrame(f, params::voltageReadOffset(k), frame);
    modbus::sealFrame(frame);
    return frame;
}

// buildWrite returns a frame that is already sealed, so nothing is sealed here. A refused request
// turns into an all-zero frame, which matches none of the expected echoes and so fails the test.
modbus::Frame write(int row, const char* value, const char* station = "1")
{
    const params::WriteRequest request = params::buildWrite(row, u(value), u(station));
    return request ? *request : modbus::Frame{};
}

// Takes no row, since the request has a fixed range: the cases expect register 2 and count 0x14,
// that is 20, even when a start is typed.
modbus::Frame readAll(const ReadFields& f = fields())
{
    modbus::Frame frame{};
    params::fillReadAllFrame(f, frame);
    modbus::sealFrame(frame);
    return frame;
}

// A read answer carrying the given registers, with a placeholder CRC the tool never checks.
QByteArray readAnswer(std::initializer_list<int> registers)
{
    QByteArray answer;
    // The third byte is the byte count, two per register. It is a single byte, so the list may
    // hold at most 127 registers.
    answer.append(char(1)).append(char(3)).append(char(2 * registers.size()));
    // Registers travel high byte first: 1000 is 0x03E8 and is appended as 03 E8.
    for (int value : registers)
        answer.append(char(value >> 8)).append(char(value & 0xFF));
    return answer.append(char(0)).append(char(0));
}

// --- frames -------------------------------------------------------------------------------

struct FrameCase
{
    // Also used as the suffix of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    // A function instead of a finished frame, so the frame is built while its test runs and not
    // when the table is set up.
    std::function<modbus::Frame()> build;
    const char* echo;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FrameCase.
// Failures then show the case's name instead of raw bytes.
void PrintTo(const FrameCase& c, std::ostream* out)
{
    *out << c.name;
}

class Frames : public testing::TestWithParam<FrameCase>
{
};

TEST_P(Frames, MatchTheSensorsExamples)
{
    // Comparing the echo text covers all eight bytes at once, CRC included, and shows a mismatch
    // in readable form.
    EXPECT_EQ(modbus::echoText(GetParam().build()), u(GetParam().echo));
}

// Station and function are rounded differently: 255.9 is cut to station FF, while 3.5 goes to the
// even function 4. A station that is no number leaves its byte at 0 and the read is still built.
// In writes the row sets the scale: 100 in row 19 is sent as 1000, or 03 E8, while 100 in row 2
// would be 100000 and is held at FF FF. The negative -20000 goes out as 45536, or B1 E0.
INSTANTIATE_TEST_SUITE_P(
    Table, Frames,
    testing::Values(
        FrameCase{"Read0", [] { return rowRead(0); }, "01 03 00 02 00 01 25 CA "},
        FrameCase{"Read21", [] { return rowRead(21); }, "01 03 00 17 00 01 34 0E "},
        // The start register moves the read, not the write.
        FrameCase{"Read0Start1", [] { return rowRead(0, fields("1", "3", "1")); },
                  "01 03 00 03 00 01 74 0A "},
        // Fractions of the start are added before rounding down: 0.9 + 2 gives register 2.
        FrameCase{"Read0Start09", [] { return rowRead(0, fields("1", "3", "0.9")); },
                  "01 03 00 02 00 01 25 CA "},
        // Register 240 + 23 does not fit its byte, which stays 0.
        FrameCase{"Read21Start240", [] { return rowRead(21, fields("1", "3", "240")); },
                  "01 03 00 00 00 01 84 0A "},
        // A read sends whatever function code is typed, rounded half to even.
        FrameCase{"ReadFunction4", [] { return rowRead(0, fields("1", "4")); }, "01 04 00 02 00 01 90 0A "},
        FrameCase{"ReadFunction35", [] { return rowRead(0, fields("1", "3.5")); },
                  "01 04 00 02 00 01 90 0A "},
        FrameCase{"ReadStationNotNumber", [] { return rowRead(0, fields("x")); }, "00 03 00 02 00 01 24 1B "},
        FrameCase{"Voltage0", [] { return voltageRead(0); }, "01 03 00 1B 00 01 F4 0D "},
        FrameCase{"Voltage1", [] { return voltageRead(1); }, "01 03 00 1C 00 01 45 CC "},
        FrameCase{"Voltage2", [] { return voltageRead(2); }, "01 03 00 1D 00 01 14 0C "},
        FrameCase{"Voltage8", [] { return voltageRead(8); }, "01 03 00 1D 00 01 14 0C "},
        FrameCase{"WriteRow0", [] { return write(0, "1.0000"); }, "01 06 00 02 03 E8 28 B4 "},
        FrameCase{"WriteRow2Clamped", [] { return write(2, "100"); }, "01 06 00 04 FF FF C9 BB "},
        FrameCase{"WriteRow19", [] { return write(19, "100"); }, "01 06 00 15 03 E8 98 B0 "},
        FrameCase{"WriteRow20", [] { return write(20, "19617"); }, "01 06 00 16 4C A1 9D 76 "},
        FrameCase{"WriteRow5Largest", [] { return write(5, "65535"); }, "01 06 00 07 FF FF 39 BB "},
        FrameCase{"WriteHalf", [] { return write(5, "0.5"); }, "01 06 00 07 00 00 38 0B "},
        FrameCase{"WriteOneAndHalf", [] { return write(5, "1.5"); }, "01 06 00 07 00 02 B9 CA "},
        FrameCase{"WriteTwoAndHalf", [] { return write(5, "2.5"); }, "01 06 00 07 00 02 B9 CA "},
        FrameCase{"WriteNegativeOffset", [] { return write(21, "-20000"); }, "01 06 00 17 B1 E0 4C 16 "},
        FrameCase{"WriteLowestNegative", [] { return write(21, "-35535"); }, "01 06 00 17 75 31 DE 8A "},
        FrameCase{"WriteNegativeScaled", [] { return write(0, "-1"); }, "01 06 00 02 FC 18 69 00 "},
        // Scaled in single precision, half to even.
        FrameCase{"WriteRow0HalfOfOne", [] { return write(0, "0.0005"); }, "01 06 00 02 00 00 28 0A "},
        FrameCase{"WriteRow0Top", [] { return write(0, "65.5345"); }, "01 06 00 02 FF FE E8 7A "},
        FrameCase{"WriteRow14Top", [] { return write(14, "6553.45"); }, "01 06 00 10 FF FE 48 7F "},
        FrameCase{"ReadAll", [] { return readAll(); }, "01 03 00 02 00 14 E4 05 "},
        FrameCase{"ReadAllStart5", [] { return readAll(fields("1", "3", "5")); }, "01 03 00 02 00 14 E4 05 "},
        FrameCase{"ReadAllStation255", [] { return readAll(fields("255.9")); }, "FF 03 00 02 00 14 F1 DB "}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

// --- the value a write sends --------------------------------------------------------------

struct WriteValueCase
{
    int row;
    const char* text;
    // An int, so that it can hold every register value up to 65535 as well as the -1.
    int expected; // -1: refused
};

void PrintTo(const WriteValueCase& c, std::ostream* out)
{
    *out << "row " << c.row << " \"" << c.text << '"';
}

class WriteValues : public testing::TestWithParam<WriteValueCase>
{
};

// Checks the number alone, before any frame is built, so a failure here points to the scaling or
// the limits and not to the frame layout.
TEST_P(WriteValues, ScaleClampRoundAndRefuse)
{
    const WriteValueCase c = GetParam();
    const auto value = params::registerValueToWrite(c.row, u(c.text));
    if (c.expected < 0) {
        // gtest evaluates the streamed part only when the check fails, which is exactly when a
        // value exists to be dereferenced.
        EXPECT_FALSE(value.has_value()) << *value;
    } else {
        ASSERT_TRUE(value.has_value());
        EXPECT_EQ(*value, c.expected);
    }
}

// The scale is 1000 for rows 0 and 2, 10 for rows 14, 15 and 19, and 1 for rows 5 and 21. The
// upper limit applies to the typed number: 65535 in row 0 passes and is clamped after scaling,
// 65536 is refused. The lower limit applies to the scaled result: -35.536 in row 0 becomes -35536
// and is refused. Near 65535 singles lie 1/256 apart, which is why 65535.001 collapses to 65535
// and 65535.01 does not.
INSTANTIATE_TEST_SUITE_P(
    Table, WriteValues,
    testing::Values(
        WriteValueCase{0, "1.0000", 1000}, WriteValueCase{0, "0.001", 1}, WriteValueCase{0, "65.535", 65535},
        WriteValueCase{2, "100", 65535},   // clamped after scaling
        WriteValueCase{0, "65535", 65535}, // the bound is checked before scaling
        WriteValueCase{0, "65536", -1}, WriteValueCase{14, "93.4", 934}, WriteValueCase{15, "21.7", 217},
        WriteValueCase{19, "100", 1000}, WriteValueCase{14, "0.25", 2}, // 2.5 goes to the even neighbour
        WriteValueCase{5, "65535", 65535}, WriteValueCase{5, "65536", -1}, WriteValueCase{5, "-65536", -1},
        // In single precision 65535.001 is 65535 and passes; 65535.01 stays above it.
        WriteValueCase{5, "65535.001", 65535}, WriteValueCase{5, "65535.01", -1}, WriteValueCase{5, "0.5", 0},
        WriteValueCase{5, "1.5", 2}, WriteValueCase{5, "2.5", 2}, WriteValueCase{5, "-0.5", 0},
        WriteValueCase{5, " 7 ", 7}, WriteValueCase{5, "1e3", 1000},
        // Negative values travel as value + 65536 down to -35535.
        WriteValueCase{21, "-1", 65535}, WriteValueCase{21, "-20000", 45536},
        WriteValueCase{21, "-35535", 30001}, WriteValueCase{21, "-35536", -1},
        WriteValueCase{21, "-65535", -1}, WriteValueCase{0, "-0.001", 65535},
        WriteValueCase{0, "-35.536", -1}, WriteValueCase{5, "", -1}, WriteValueCase{5, "abc", -1},
        WriteValueCase{5, "1,5", -1}, WriteValueCase{5, "1e300", -1},
        // The product is held in single precision: taken in double from the single-precision
        // number, these would give 1, 65535, -35535 and 65535.
        WriteValueCase{0, "0.0005", 0}, WriteValueCase{0, "65.5345", 65534},
        WriteValueCase{0, "-35.5355", -1}, WriteValueCase{14, "6553.45", 65534}));

// Value and station are kept as typed text, because the refusal depends on how they parse.
struct WriteRefusalCase
{
    const char* value;
    const char* station;
    const char* message;
};

void PrintTo(const WriteRefusalCase& c, std::ostream* out)
{
    *out << "value \"" << c.value << "\" station \"" << c.station << '"';
}

class WriteRefusals : public testing::TestWithParam<WriteRefusalCase>
{
};

TEST_P(WriteRefusals, BuildNoFrame)
{
    const WriteRefusalCase c = GetParam();
    // Row 5 has scale 1, so a value is refused for what was typed and not for what scaling made of
    // it.
    const params::WriteRequest request = params::buildWrite(5, u(c.value), u(c.station));
    EXPECT_FALSE(request.ok());
    // Goes through the refusal's kind to the text the operator sees, so the test ties both
    // together.
    EXPECT_EQ(kinds::refusalText(request.kind()), u(c.message));
}

// The station is rounded down before it is checked, so 0.9 and 1e-9 both become 0 and are refused
// like a typed 0, while -0.5 becomes -1. The value has one message for all its faults, whether
// empty, too large or no number.
INSTANTIATE_TEST_SUITE_P(Table, WriteRefusals,
                         testing::Values(WriteRefusalCase{"", "1", "你输入的值有误!"},
                                         WriteRefusalCase{"70000", "1", "你输入的值有误!"},
                                         // The value is checked before the station.
                                         WriteRefusalCase{"x", "x", "你输入的值有误!"},
                                         WriteRefusalCase{"1", "", "你输入的设备地址格式有误!"},
                                         WriteRefusalCase{"1", "x", "你输入的设备地址格式有误!"},
                                         WriteRefusalCase{"1", "256", "你输入的设备地址格式有误!"},
                                         WriteRefusalCase{"1", "-0.5", "你输入的设备地址格式有误!"},
                                         // Station 0 is every sensor on the bus.
                                         WriteRefusalCase{"1", "0", "你输入的设备地址格式有误!"},
                                         WriteRefusalCase{"1", "-0", "你输入的设备地址格式有误!"},
                                         WriteRefusalCase{"1", "0.9", "你输入的设备地址格式有误!"},
                                         WriteRefusalCase{"1", "1e-9", "你输入的设备地址格式有误!"}));

// --- single-register answers --------------------------------------------------------------

struct SingleReadCase
{
    // Tells which read the answer belongs to. Targets 0 to 21 in the table stand for the row of
    // the same number; 24, 26 and 32 lead to rows 5, 7 and 13, which is the target minus 19; 33
    // and 34 lead to RA and RB.
    int target;
    int value;
    Field field;
    // Compared only when field is Field::Row; the 0 in the other cases is a filler.
    int row;
    const char* text; // nullptr: no field changes
};

void PrintTo(const SingleReadCase& c, std::ostream* out)
{
    *out << "target " << c.target << " value " << c.value;
}

class SingleReads : public testing::TestWithParam<SingleReadCase>
{
};

TEST_P(SingleReads, LandInTheTargetsField)
{
    const SingleReadCase c = GetParam();
    // The answer carries exactly one register, so the target alone decides the field and the
    // number of decimals.
    const auto decoded = params::decodeSingleRead(readAnswer({c.value}), c.target);
    // A null text means that nothing may be decoded. The return keeps the checks below from
    // dereferencing an empty result.
    if (!c.text) {
        EXPECT_FALSE(decoded.has_value());
        return;
    }
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(decoded->field, c.field);
    if (c.field == Field::Row) {
        EXPECT_EQ(decoded->row, c.row);
    }
    EXPECT_EQ(decoded->text, u(c.text));
}

// The same register value reads differently by row: 934 is 0.934 in row 2, 93.4 in row 14 and 934
// in row 8. Targets 22 and 23, and -1 and 35 beyond the two ends, belong to no field.
INSTANTIATE_TEST_SUITE_P(
    Table, SingleReads,
    testing::Values(
        SingleReadCase{0, 1000, Field::Row, 0, "1.000"}, SingleReadCase{0, 5, Field::Row, 0, "0.005"},
        SingleReadCase{2, 934, Field::Row, 2, "0.934"}, SingleReadCase{4, 65535, Field::Row, 4, "65.535"},
        SingleReadCase{8, 934, Field::Row, 8, "934"}, SingleReadCase{14, 934, Field::Row, 14, "93.4"},
        SingleReadCase{19, 0, Field::Row, 19, "0.0"},
        // Never signed: 65535 is not -1 here.
        SingleReadCase{21, 65535, Field::Row, 21, "65535"}, SingleReadCase{1, 65535, Field::Row, 1, "65.535"},
        SingleReadCase{20, 19617, Field::Row, 20, "19617"}, SingleReadCase{24, 812, Field::Row, 5, "812"},
        SingleReadCase{26, 40000, Field::Row, 7, "40000"}, SingleReadCase{32, 7, Field::Row, 13, "7"},
        SingleReadCase{33, 1234, Field::RA, 0, "1234"}, SingleReadCase{34, 65535, Field::RB, 0, "65535"},
        SingleReadCase{22, 1, Field::Row, 0, nullptr}, SingleReadCase{23, 1, Field::Row, 0, nullptr},
        SingleReadCase{35, 1, Field::Row, 0, nullptr}, SingleReadCase{-1, 1, Field::Row, 0, nullptr}));

TEST(SingleReads, AnswerWithoutTheRegisterChangesNothing)
{
    // The byte count promises two bytes but only one follows, so there is no complete register.
    // The explicit length of 4 sets the size without relying on a terminator.
    EXPECT_FALSE(params::decodeSingleRead(QByteArray("\x01\x03\x02\x03", 4), 0).has_value());
}

// --- read-all answers ---------------------------------------------------------------------

// Twenty registers 2 to 21: a recognisable value per position unless given.
QByteArray readAllAnswer(std::initializer_list<std::pair<int, int>> overrides = {})
{
    std::array<int, 20> regs{};
    // Position j holds 100 + j, so a text shows which position it came from: 0.103 in row 3 can
    // only be position 3.
    for (int j = 0; j < 20; ++j)
        regs[static_cast<std::size_t>(j)] = 100 + j;
    // The overrides are keyed by position, not by register number; position 0 is register 2.
    for (const auto& [j, value] : overrides)
        regs[static_cast<std::size_t>(j)] = value;
    QByteArray answer;
    // 40 is the byte count of twenty registers.
    answer.append(char(1)).append(char(3)).append(char(40));
    for (int value : regs)
        answer.append(char(value >> 8)).append(char(value & 0xFF));
    return answer.append(char(0)).append(char(0));
}

// Wraps the expected text in an optional, so that it compares directly with an entry of texts,
// where empty means the row is left alone.
std::optional<QString> text(const char* utf8)
{
    return u(utf8);
}

TEST(ReadAll, FillsRowsZeroToNineWithTheSignRuleAndBlackensTwenty)
{
    // With start 0, position j lands in row j. Values above 30000 are taken as negative by
    // subtracting 65536: 30001 becomes -35535, the lowest value a write accepts, while 30000 stays
    // as it is. In row 0 the sign comes before the scaling, so 65535 becomes -1 and then -0.001.
    const auto display = params::decodeReadAll(
        readAllAnswer({{0, 65535}, {1, 65535}, {2, 1000}, {5, 30000}, {6, 30001}}), u("0"));
    EXPECT_EQ(display.texts[0], text("-0.001"));
    EXPECT_EQ(display.texts[1], text("65.535")); // row 1 is never made negative
    EXPECT_EQ(display.texts[2], text("1.000"));
    EXPECT_EQ(display.texts[3], text("0.103"));
    EXPECT_EQ(display.texts[5], text("30000"));
    EXPECT_EQ(display.texts[6], text("-35535"));
    EXPECT_EQ(display.texts[9], text("109"));
    // The answer holds values for rows 10 to 19 too, but these get no text; they are only
    // blackened, as the next loop checks.
    for (int row = 10; row < params::kRowCount; ++row)
        EXPECT_FALSE(display.texts[static_cast<std::size_t>(row)].has_value()) << row;
    for (int row = 0; row < params::kRowCount; ++row)
        EXPECT_EQ(display.blackened[static_cast<std::size_t>(row)], row < 20) << row;
}

// offset is the number of rows by which the values move down. The typed start is cut to an integer
// first, so 2.9 acts like 2, and from there each further start moves them by two rows: 3 gives 4
// and 6 gives 10.
struct OffsetCase
{
    const char* start;
    double offset;
    int firstRow; // the first of rows 0 to 9 that gets a value
};

void PrintTo(const OffsetCase& c, std::ostream* out)
{
    *out << "start \"" << c.start << '"';
}

class ReadAllOffsets : public testing::TestWithParam<OffsetCase>
{
};

TEST_P(ReadAllOffsets, MoveTheValuesAlongTheRows)
{
    const OffsetCase c = GetParam();
    // The offset is checked on its own first, so that a wrong text below can be told apart from a
    // wrong offset.
    EXPECT_EQ(modbus::answerOffset(u(c.start)), c.offset);
    const auto display = params::decodeReadAll(readAllAnswer(), u(c.start));
    for (int row = 0; row <= 9; ++row) {
        const auto& shown = display.texts[static_cast<std::size_t>(row)];
        // Rows above the first value have no position in the answer and must stay empty, not show
        // a zero.
        if (row < c.firstRow) {
            EXPECT_FALSE(shown.has_value()) << row;
            continue;
        }
        // Row r shows position r - offset. With start 2, row 2 shows position 0, or 100; with
        // start -1 the offset is -4, so row 0 shows position 4, or 104.
        const int value = 100 + row - static_cast<int>(c.offset);
        // rowText supplies the expected format, so this test checks only where values land. None
        // of them comes near 30001, so the sign rule plays no part.
        EXPECT_EQ(shown, params::rowText(row, value)) << row;
    }
    // The offset moves the texts but not the blackening, which still runs from the first row to
    // the twentieth.
    EXPECT_TRUE(display.blackened[0] && display.blackened[19]);
}

INSTANTIATE_TEST_SUITE_P(Table, ReadAllOffsets,
                         testing::Values(OffsetCase{"0", 0, 0}, OffsetCase{"1", 0, 0}, OffsetCase{"x", 0, 0},
                                         OffsetCase{"2", 2, 2}, OffsetCase{"2.9", 2, 2},
                                         OffsetCase{"3", 4, 4},
                                         OffsetCase{"6", 10, 10},   // nothing lands in rows 0 to 9
                                         OffsetCase{"-1", -4, 0})); // register 6 reaches row 0

TEST(ReadAll, ReadsOnlyThePairsTheByteCountAnnouncesAndThatArrived)
{
    // Byte count 4: two pairs, whatever else follows.
    QByteArray countFour = readAnswer({1000, 2000, 3000});
    // Lowers the count from 6 to 4 while the third pair stays in the answer, so 3000 must be
    // ignored although it arrived.
    countFour[2] = 4;
    const auto two = params::decodeReadAll(countFour, u("0"));
    EXPECT_EQ(two.texts[0], text("1.000"));
    EXPECT_EQ(two.texts[1], text("2.000"));
    EXPECT_FALSE(two.texts[2].has_value());
    // Blackening follows the two announced pairs as well: it reaches row 1 and stops before row 2.
    EXPECT_TRUE(two.blackened[1]);
    EXPECT_FALSE(two.blackened[2]);

    // Byte count 40 but only three pairs arrived: the missing pairs change no text.
    QByteArray cut = readAllAnswer().left(3 + 6);
    // Three header bytes and six data bytes are left, so positions 0 to 2 are whole. Row 2 still
    // gets 102 as 0.102, and row 3 gets nothing.
    const auto shortAnswer = params::decodeReadAll(cut, u("0"));
    EXPECT_EQ(shortAnswer.texts[2], text("0.102"));
    EXPECT_FALSE(shortAnswer.texts[3].has_value());

    // With only two bytes there is not even a byte count to read, and the result must still be a
    // display without texts.
    EXPECT_FALSE(params::decodeReadAll(QByteArray("\x01\x03", 2), u("0")).texts[0].has_value());
}

} // namespace
