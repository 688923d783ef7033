#pragma once
// The sensor's 22 configuration rows: which register each row writes, its caption and design text,
// how the operator's number is scaled into register units and how a register is shown.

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
    int registerWritten;     // row + 2
    const char* captionName; // the caption label's control name, or nullptr for rows 14 to 19
    const char* caption;
    const char* designText;
    int scale; // the operator's unit times scale gives register units
    Shown shown;
};

inline constexpr int kRowCount = 22;

inline constexpr std::array<RegisterRow, kRowCount> kRegisterMap = {{
    {0, 2, "lblsetValue(0)", "缩放系数1", "1.0000", 1000, Shown::ThreeDecimals},
    {1, 3, "lblsetValue(1)", "缩放系数2", "0.00", 1000, Shown::ThreeDecimals},
    {2, 4, "lblsetValue(2)", "缩放系数3", "100", 1000, Shown::ThreeDecimals},
    {3, 5, "lblsetValue(3)", "缩放系数4", "0", 1000, Shown::ThreeDecimals},
    {4, 6, "lblsetValue(13)", "缩放系数5", "1", 1000, Shown::ThreeDecimals},
    {5, 7, "lblsetValue(4)", "电压最大值", "1", 1, Shown::Integer},
    {6, 8, "lblsetValue(5)", "电压最小值", "0", 1, Shown::Integer},
    {7, 9, "lblsetValue(6)", "电压值", "0", 1, Shown::Integer},
    {8, 10, "lblsetValue(7)", "%,空气中电压", "0", 1, Shown::Integer},
    {9, 11, "lblsetValue(8)", "%,湿土电压", "168", 1, Shown::Integer},
    {10, 12, "lblsetValue(9)", "%,超湿土电压", "268", 1, Shown::Integer},
    {11, 13, "lblsetValue(10)", "%,饱和土电压", "322", 1, Shown::Integer},
    {12, 14, "lblsetValue(11)", "%,饱和土电压", "384", 1, Shown::Integer},
    {13, 15, "lblsetValue(12)", "%,饱和土电压", "394", 1, Shown::Integer},
    {14, 16, nullptr, nullptr, "0", 10, Shown::OneDecimal},
    {15, 17, nullptr, nullptr, "21.7", 10, Shown::OneDecimal},
    {16, 18, nullptr, nullptr, "34.2", 10, Shown::OneDecimal},
    {17, 19, nullptr, nullptr, "40", 10, Shown::OneDecimal},
    {18, 20, nullptr, nullptr, "93.4", 10, Shown::OneDecimal},
    {19, 21, nullptr, nullptr, "100", 10, Shown::OneDecimal},
    {20, 22, "lblAlarm(0)", "斜率   LA=", "19617", 1, Shown::Integer},
    {21, 23, "lblAlarm(1)", "偏移量 OF=", "8688", 1, Shown::Integer},
}};

} // namespace params
