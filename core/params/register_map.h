// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sensor's 22 configuration rows: which register each row writes, its caption and design text,
// how the operator's number is scaled into register units and how a register is shown.

#include <QtGlobal>
#include <array>
#include <cstdint>

namespace params {

enum class Shown
{
    ThreeDecimals,
    Integer,
    OneDecimal
};

struct RegisterRow
{
    int row;
    int registerWritten; // row + 2
    const char* caption; // nullptr for the moisture points, rows 14 to 19; translated as "Registers"
    const char* designText;
    int scale; // the operator's unit times scale gives register units
    Shown shown;
};

inline constexpr int kRowCount = 22;

// What the rows hold. Rows 0 to 4 are the five segment coefficients of the moisture curve; the
// curve's six points keep their voltage in rows 8 to 13 and their moisture in rows 14 to 19; rows
// 20 and 21 are the slope LA and offset OF of the PT100 line.
inline constexpr int kFirstCoefficientRow = 0;
inline constexpr int kFirstPointVoltageRow = 8;
inline constexpr int kFirstPointMoistureRow = 14;
inline constexpr int kPointCount = 6;
inline constexpr int kSlopeRow = 20;
inline constexpr int kOffsetRow = 21;
// Rows 5 to 13 each have a voltage read button, cmdREADV(row - 5), that reads into the row.
inline constexpr int kFirstVoltageButtonRow = 5;
inline constexpr int kVoltageButtonCount = 9;

// The sensor's raw readings, this many registers after the start register: the PT100 element
// (both reference-point reads), the largest and smallest voltage seen, and the present voltage.
inline constexpr int kRawPt100Offset = 24;
inline constexpr int kLargestVoltageOffset = 27;
inline constexpr int kSmallestVoltageOffset = 28;
inline constexpr int kVoltageReadingOffset = 29;
// The raw readings as register numbers (start register 0), in the order above.
inline constexpr std::array<int, 4> kRawRegisters = {kRawPt100Offset, kLargestVoltageOffset,
                                                     kSmallestVoltageOffset, kVoltageReadingOffset};

// The register each row writes; the rows' registers follow one another.
inline constexpr int kFirstRowRegister = 2;
inline constexpr int kLastRowRegister = kFirstRowRegister + kRowCount - 1;
inline constexpr int registerOfRow(int row)
{
    return row + kFirstRowRegister;
}
inline constexpr int rowOfRegister(int reg)
{
    return reg - kFirstRowRegister;
}
inline constexpr bool isRowRegister(int reg)
{
    return reg >= kFirstRowRegister && reg <= kLastRowRegister;
}

inline constexpr std::array<RegisterRow, kRowCount> kRegisterMap = {{
    {0, 2, QT_TRANSLATE_NOOP("Registers", "缩放系数1"), "1.0000", 1000, Shown::ThreeDecimals},
    {1, 3, QT_TRANSLATE_NOOP("Registers", "缩放系数2"), "0.00", 1000, Shown::ThreeDecimals},
    {2, 4, QT_TRANSLATE_NOOP("Registers", "缩放系数3"), "100", 1000, Shown::ThreeDecimals},
    {3, 5, QT_TRANSLATE_NOOP("Registers", "缩放系数4"), "0", 1000, Shown::ThreeDecimals},
    {4, 6, QT_TRANSLATE_NOOP("Registers", "缩放系数5"), "1", 1000, Shown::ThreeDecimals},
    {5, 7, QT_TRANSLATE_NOOP("Registers", "电压最大值"), "1", 1, Shown::Integer},
    {6, 8, QT_TRANSLATE_NOOP("Registers", "电压最小值"), "0", 1, Shown::Integer},
    {7, 9, QT_TRANSLATE_NOOP("Registers", "电压值"), "0", 1, Shown::Integer},
    {8, 10, QT_TRANSLATE_NOOP("Registers", "%,空气中电压"), "0", 1, Shown::Integer},
    {9, 11, QT_TRANSLATE_NOOP("Registers", "%,湿土电压"), "168", 1, Shown::Integer},
    {10, 12, QT_TRANSLATE_NOOP("Registers", "%,超湿土电压"), "268", 1, Shown::Integer},
    {11, 13, QT_TRANSLATE_NOOP("Registers", "%,饱和土电压"), "322", 1, Shown::Integer},
    {12, 14, QT_TRANSLATE_NOOP("Registers", "%,饱和土电压"), "384", 1, Shown::Integer},
    {13, 15, QT_TRANSLATE_NOOP("Registers", "%,饱和土电压"), "394", 1, Shown::Integer},
    {14, 16, nullptr, "0", 10, Shown::OneDecimal},
    {15, 17, nullptr, "21.7", 10, Shown::OneDecimal},
    {16, 18, nullptr, "34.2", 10, Shown::OneDecimal},
    {17, 19, nullptr, "40", 10, Shown::OneDecimal},
    {18, 20, nullptr, "93.4", 10, Shown::OneDecimal},
    {19, 21, nullptr, "100", 10, Shown::OneDecimal},
    {20, 22, QT_TRANSLATE_NOOP("Registers", "斜率   LA="), "19617", 1, Shown::Integer},
    {21, 23, QT_TRANSLATE_NOOP("Registers", "偏移量 OF="), "8688", 1, Shown::Integer},
}};
static_assert(kRegisterMap[0].registerWritten == kFirstRowRegister &&
              kRegisterMap[kRowCount - 1].registerWritten == kLastRowRegister);

} // namespace params
