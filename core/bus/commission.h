// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Commissioning one sensor after another from a recipe: find the sensor, give it a free address,
// confirm it there, write each parameter with read-back, check its first reading. Each step goes
// through the checked master; a sensor that fails a step is left as far as it got.

#include "core/bus/find.h"
#include "core/bus/recipe.h"
#include "core/modbus/checked_master.h"

#include <QByteArray>
#include <QJsonObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace bus {

// Where a sensor's commissioning stopped, in the order of the steps.
enum class CommissionStep
{
    Find,          // the address read to 250
    ChooseAddress, // the new address must be silent (and, from next_free_from, not in the record)
    ReadAsFound,   // at the address it was found at: what the record knows the sensor by
    ChangeAddress,
    Confirm, // the poll at the new address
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
    RecordFailed,    // the journal could not note the address change (before it: nothing was sent)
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

// What the record is told around an address change, so that no end of the run can give the
// address out again: `Before` goes to the disk before the change is sent, `After` once the poll
// at the new address has told where the sensor is.
struct AddressChangeNote
{
    enum class Moment
    {
        Before,
        After,
    };
    Moment moment = Moment::Before;
    std::uint8_t oldAddress = 0;
    std::uint8_t target = 0;
    int baud = 0;
    std::vector<ParameterResult> asFound; // the sensor as read at `oldAddress`: what tells it apart
    modbus::Transaction change;           // After: how the change was answered
    bool answersAtTarget = false;         // After: the sensor answered the poll at `target`
};
// The record line of a note, without the time and the run's own fields: "event" ("address
// change" before, "address change outcome" after), "old_address", "target", "baud", before
// "as_found" (a list of {"register", "value"}), and
// "new_address" (before: the target, so that every reader counts it taken; after: the target when
// the sensor answers there, else null) and after "answer" (answered, exception, no answer, ...).
QJsonObject noteObject(const AddressChangeNote& note);

// Notes one moment on the disk; false when it cannot (then the change is not sent, or the run
// stops after it).
using AddressChangeJournal = std::function<bool(const AddressChangeNote&)>;

// An address change a record shows begun and never followed by its outcome: the run ended in
// between (a kill, a full disk, a lost line).
struct UnfinishedChange
{
    int oldAddress = 0;
    int target = 0;
};
// The record's address changes without an outcome: a "before" line with no later line naming
// the same "target".
std::vector<UnfinishedChange> unfinishedChanges(const QByteArray& record);

// Where a poll finds the sensor of an unfinished change.
enum class ChangeCheck
{
    Answers, // a sensor answers at the target
    Silent,  // nothing answers there
    Unclear, // a garbled answer, or the line failed
};
// The line a later run adds once it has polled an unfinished change's target: "event" "address
// change checked", "old_address", "target", "found" (answers, silent, unclear).
QJsonObject checkObject(const UnfinishedChange& change, ChangeCheck found);

class Commissioner
{
public:
    // The line is set to the recipe's rate by the caller; `taken` the addresses given out before.
    Commissioner(modbus::CheckedMaster& master, Recipe recipe, std::set<int> taken);

    // Commissions the one sensor on the line.
    CommissionOutcome commissionOne();
    // One address read to 250: who is on the line.
    LineLookOutcome look();
    // The journal every address change is noted in; without one none is noted.
    void setJournal(AddressChangeJournal journal) { m_journal = std::move(journal); }
    // One poll at an unfinished change's target; the address stays taken whatever it finds.
    ChangeCheck check(const UnfinishedChange& change);

    const std::set<int>& taken() const { return m_taken; }

private:
    // Whether nothing answers a poll at `address`; the failing transaction otherwise in `t`.
    bool silentAt(std::uint8_t address, modbus::Transaction& t);
    std::optional<QByteArray> ask(const modbus::Expectation& expectation, CommissionOutcome& outcome,
                                  CommissionStep step);
    bool chooseAddress(CommissionOutcome& outcome, std::uint8_t& target);
    bool readAsFound(CommissionOutcome& outcome);
    bool changeAddress(CommissionOutcome& outcome, std::uint8_t target);
    bool note(AddressChangeNote note, CommissionOutcome& outcome);
    bool writeParameters(CommissionOutcome& outcome);
    bool pollAndVerify(CommissionOutcome& outcome);

    modbus::CheckedMaster& m_master;
    Recipe m_recipe;
    std::set<int> m_taken;
    AddressChangeJournal m_journal;
};

} // namespace bus
