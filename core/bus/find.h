// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finding the one sensor on a line whose address and rate were forgotten: the sensor answers an
// address read sent to 250 whatever its own address, so one request at each rate in turn finds it.

#include "core/modbus/checked_master.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace bus {

// The window's four rates, in the order tried.
inline const std::vector<int> kFindRates{4800, 9600, 14400, 19200};

struct FindAttempt
{
    int baud = 0;
    modbus::Transaction transaction;
};

struct FindOutcome
{
    enum class Kind
    {
        Found,       // at `baud`, at `address`
        Garbled,     // something came at `baud` that was no clean answer: more than one sensor?
        Nothing,     // no rate was answered at all
        RateRefused, // the line could not be set to `baud`
        LineLost,
        Interrupted,
    };
    Kind kind = Kind::Nothing;
    int baud = 0;
    std::uint8_t address = 0;
    std::vector<FindAttempt> attempts; // one per rate asked, in order
};

// Asks address 250 once at each rate, with the time-out fitted to the rate, until a clean answer
// from an address 1..247 comes. `setRate` sets the line to a rate; false when it cannot. The
// master's settings are left at the rate found (or the last one tried).
FindOutcome findSensor(modbus::CheckedMaster& master, const std::vector<int>& rates,
                       const std::function<bool(int rate)>& setRate);

// Whether the bytes of a failed transaction show that something answered.
bool somethingCame(const modbus::Transaction& transaction);

} // namespace bus
