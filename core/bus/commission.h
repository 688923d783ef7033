// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commissioning one sensor after another from a recipe: find the sensor, give it a free address,
// confirm it there, write each parameter with read-back, check its first reading. Each step goes
// through the checked master; a sensor that fails a step is left as far as it got.

#include "bus/find.h"
#include "bus/recipe.h"
#include "modbus/checked_master.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace bus {

// Where a sensor's commissioning stopped, in the order of the steps.
enum class CommissionStep
{
    Find,          // the address read to 250
    ChooseAddress, // the new address must be silent (and, from next_free_from, not in the record)
    ChangeAddress,
    Confirm, // the poll at the new address
    ReadAsFound,
    Write,
    ReadBack,
    Poll,
    Verify,
    Done,
};

enum class CommissionFailure
{
    None,
    Transaction,     // `transaction` says how
    Garbled,         // the address read was answered garbled: more than one sensor on the line
    AddressInUse,    // a fixed address answers on the line already
    NoFreeAddress,   // none from next_free_from to 247 is free
    WrongAddress,    // the change was answered with another address (`reported`)
    EchoDiffers,     // the write was echoed with another value (`reported`)
    ReadBackDiffers, // the register reads back another value
    OutOfLimits,     // the reading lies outside the recipe's limits (which: `moistureOut`, ...)
};

struct ParameterResult
{
    int reg = 0;
    QString text;                         // from the recipe
    std::optional<std::uint16_t> asFound; // before the write
    std::optional<std::uint16_t> written; // when the sensor echoed it
    std::optional<std::uint16_t> readBack;
    std::uint16_t planned = 0; // the value the text is written as
};

struct CommissionOutcome
{
    bool passed = false;
    CommissionStep step = CommissionStep::Find; // the step it stopped at; Done when it passed
    CommissionFailure failure = CommissionFailure::None;
    modbus::Transaction transaction; // the failed one, for CommissionFailure::Transaction
    int failedRegister = 0;          // for the parameter steps
    int reported = 0;                // for WrongAddress and EchoDiffers
    int baud = 0;
    std::uint8_t oldAddress = 0;            // where it was found; 0 when it was not
    std::optional<std::uint8_t> newAddress; // once it has taken its new address
    std::vector<ParameterResult> parameters;
    std::optional<double> moisture; // the reading
    std::optional<double> temperature;
    bool moistureOut = false;
    bool temperatureOut = false;
};

// What is on the line after a sensor, asked at address 250.
enum class LineLook
{
    Empty,   // nothing answered
    Garbled, // bytes came that were no clean answer
    Answer,  // one sensor at `address`
    LineLost,
    Interrupted,
};

struct LineLookOutcome
{
    LineLook look = LineLook::Empty;
    std::uint8_t address = 0;
};

// The addresses a record file has given out: each line's "new_address". Lines that are no JSON
// object (a line cut short) are passed over.
std::set<int> takenAddresses(const QByteArray& record);

class Commissioner
{
public:
    // The line is set to the recipe's rate by the caller; `taken` the addresses given out before.
    Commissioner(modbus::CheckedMaster& master, Recipe recipe, std::set<int> taken);

    // Commissions the one sensor on the line.
    CommissionOutcome commissionOne();
    // One address read to 250: who is on the line.
    LineLookOutcome look();

    const std::set<int>& taken() const { return m_taken; }

private:
    // Whether nothing answers a poll at `address`; the failing transaction otherwise in `t`.
    bool silentAt(std::uint8_t address, modbus::Transaction& t);
    std::optional<QByteArray> ask(const modbus::Expectation& expectation, CommissionOutcome& outcome,
                                  CommissionStep step);
    bool chooseAddress(CommissionOutcome& outcome);
    bool changeAddress(CommissionOutcome& outcome);
    bool parameters(CommissionOutcome& outcome);
    bool pollAndVerify(CommissionOutcome& outcome);

    modbus::CheckedMaster& m_master;
    Recipe m_recipe;
    std::set<int> m_taken;
};

} // namespace bus
