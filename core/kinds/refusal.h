// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Why a request built from the operator's fields was refused before anything was sent.

#include <QString>

namespace kinds {

enum class Refusal
{
    StationFormat,       // the station (device address) is no number, or no station a write may reach
    FunctionCodeFormat,  // the function code is no number
    DataLengthFormat,    // the register count is no number
    StartRegisterFormat, // the start register is no number
    DataLengthRange,     // the register count is outside 1 to 7
    IntervalFormat,      // the polling interval is no number
    IntervalRange,       // the polling interval is outside its range
    ValueFormat,         // the value to write is no number, or none the register can hold
    OldAddressFormat,    // the address to change from is no number, or no byte
    NewAddressFormat,    // the address to change to is no number
    ZeroAddress,         // either address is 0, or the new one is negative
    NewAddressTooHigh,   // the new address is above the highest a sensor takes
};

// The text the operator reads, in the language of the translations installed. The source texts
// are the window's own, exactly as it has always shown them.
QString refusalText(Refusal refusal);

} // namespace kinds
