// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bus/commission.h"

#include "core/address/address_logic.h"
#include "core/bus/station_list.h"
#include "core/measure/poll_logic.h"
#include "core/measure/reading.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>

#include <algorithm>

namespace bus {

namespace {

using Status = modbus::Transaction::Status;

// The window's Modbus fields as it starts: function 3, start register 0, two registers.
const QString kFunction = QStringLiteral("3");
// The poll frame and the decoding of its answer in pollAndVerify both use this start; they must
// agree, or the values would be taken from the wrong registers.
const QString kStart = QStringLiteral("0");
const QString kPollLength = QStringLiteral("2");

QString stationText(std::uint8_t station)
{
    return QString::number(station);
}

// Sealed last, because a Modbus CRC is computed over the finished bytes; a field set afterwards
// would make the frame invalid.
modbus::Frame pollFrame(std::uint8_t station)
{
    modbus::Frame frame{};
    measure::fillPollFrame(measure::PollFields{stationText(station), kFunction, kStart, kPollLength}, frame);
    modbus::sealFrame(frame);
    return frame;
}

modbus::Frame readFrame(std::uint8_t station, int reg)
{
    modbus::Frame frame{};
    params::fillSingleReadFrame(params::ReadFields{stationText(station), kFunction, kStart, QString()},
                                params::rowReadOffset(params::rowOfRegister(reg)), frame);
    modbus::sealFrame(frame);
    return frame;
}

// The request goes to address 250, but a sensor replies with its own address, say 7, in byte 0.
// anyStation allows for that difference between the station asked and the one answering.
modbus::Expectation addressRead()
{
    modbus::Expectation expectation = modbus::expectRegisters(address::readAddressFrame());
    expectation.anyStation = true;
    return expectation;
}

} // namespace

namespace {

const QString kEvent = QStringLiteral("event");
const QString kTarget = QStringLiteral("target");
const QString kOldAddress = QStringLiteral("old_address");
const QString kNewAddress = QStringLiteral("new_address");
// The event that opens a change. unfinishedChanges compares with this exact text, so altering it
// would leave open changes in existing records unseen.
const QString kBefore = QStringLiteral("address change");

QString answerWord(Status status)
{
    switch (status) {
    case Status::Answered:
        return QStringLiteral("answered");
    case Status::Exception:
        return QStringLiteral("exception");
    case Status::NoAnswer:
        return QStringLiteral("no answer");
    case Status::BadCrc:
        return QStringLiteral("bad crc");
    case Status::Malformed:
        return QStringLiteral("malformed");
    case Status::LineLost:
        return QStringLiteral("line lost");
    case Status::Interrupted:
        return QStringLiteral("interrupted");
    }
    return QString();
}

// Accepts a JSON number that is whole and within the station range: 7.5, the text "7", null and a
// missing key give nothing. The range is tested before the cast, as converting a double too large
// for int is undefined.
std::optional<int> addressIn(const QJsonObject& object, const QString& name)
{
    const QJsonValue v = object.value(name);
    if (!v.isDouble())
        return std::nullopt;
    const double a = v.toDouble();
    if (a < kLowestStation || a > kHighestStation || a != static_cast<int>(a))
        return std::nullopt;
    return static_cast<int>(a);
}

} // namespace

// Collects addresses from the announcement of a change as well as its outcome, so an address stays
// reserved even when a run ended before the outcome was known. Empty or broken lines parse to an
// empty object and add nothing.
std::set<int> takenAddresses(const QByteArray& record)
{
    std::set<int> taken;
    for (const QByteArray& line : record.split('\n')) {
        if (const std::optional<int> a = addressIn(QJsonDocument::fromJson(line).object(), kNewAddress))
            taken.insert(*a);
    }
    return taken;
}

QJsonObject noteObject(const AddressChangeNote& note)
{
    const bool before = note.moment == AddressChangeNote::Moment::Before;
    QJsonObject object{{kEvent, before ? kBefore : QStringLiteral("address change outcome")},
                       {kOldAddress, note.oldAddress},
                       {kTarget, note.target},
                       {QStringLiteral("baud"), note.baud}};
    if (before) {
        QJsonArray found;
        for (const ParameterResult& p : note.asFound)
            if (p.asFound)
                found.append(
                    QJsonObject{{QStringLiteral("register"), p.reg}, {QStringLiteral("value"), *p.asFound}});
        object.insert(QStringLiteral("as_found"), found);
        object.insert(kNewAddress, note.target);
    } else {
        object.insert(QStringLiteral("answer"), answerWord(note.change.status));
        object.insert(kNewAddress, note.answersAtTarget ? QJsonValue(note.target) : QJsonValue());
    }
    return object;
}

// The line names the target under an event other than the announcement, so unfinishedChanges
// regards the change as settled by it, even when the word is unclear.
QJsonObject checkObject(const UnfinishedChange& change, ChangeCheck found)
{
    const QString word = found == ChangeCheck::Answers  ? QStringLiteral("answers")
                         : found == ChangeCheck::Silent ? QStringLiteral("silent")
                                                        : QStringLiteral("unclear");
    return QJsonObject{{kEvent, QStringLiteral("address change checked")},
                       {kOldAddress, change.oldAddress},
                       {kTarget, change.target},
                       {QStringLiteral("found"), word}};
}

// Replays the record from its first line. With announcements for 12 and 14 and then an outcome for
// 12, the list ends as 14 alone. Lines without a valid target change nothing.
std::vector<UnfinishedChange> unfinishedChanges(const QByteArray& record)
{
    std::vector<UnfinishedChange> open;
    for (const QByteArray& line : record.split('\n')) {
        const QJsonObject object = QJsonDocument::fromJson(line).object();
        const std::optional<int> target = addressIn(object, kTarget);
        if (!target)
            continue;
        // Any later line about the same target settles the change; a newer change to it opens it again.
        open.erase(std::remove_if(open.begin(), open.end(),
                                  [&](const UnfinishedChange& c) { return c.target == *target; }),
                   open.end());
        if (object.value(kEvent).toString() == kBefore)
            open.push_back(UnfinishedChange{addressIn(object, kOldAddress).value_or(0), *target});
    }
    return open;
}

// The master is held by reference and must outlive this object. The taken set grows with each
// change sent or checked, so later sensors of the same run avoid those addresses.
Commissioner::Commissioner(modbus::CheckedMaster& master, Recipe recipe, std::set<int> taken)
    : m_master(master), m_recipe(std::move(recipe)), m_taken(std::move(taken))
{
}

// An exception reply counts as a failure here, like silence. On success the outcome is left
// untouched, so callers can chain requests and return as soon as one gives nothing.
std::optional<QByteArray> Commissioner::ask(const modbus::Expectation& expectation,
                                            CommissionOutcome& outcome, CommissionStep step)
{
    const modbus::Transaction t = m_master.transact(expectation);
    if (t.status == Status::Answered)
        return t.answer;
    outcome.step = step;
    outcome.failure = CommissionFailure::Transaction;
    outcome.transaction = t;
    return std::nullopt;
}

// Sends just the address read and changes nothing on the sensor. Bytes without a valid answer, as
// when two sensors reply at once, count as Garbled rather than Empty.
LineLookOutcome Commissioner::look()
{
    const modbus::Transaction t = m_master.transact(addressRead());
    LineLookOutcome outcome;
    if (t.status == Status::Interrupted)
        outcome.look = LineLook::Interrupted;
    else if (t.status == Status::LineLost)
        outcome.look = LineLook::LineLost;
    else if (t.status == Status::Answered) {
        const int address = static_cast<std::uint8_t>(t.answer.at(address::kReadAnswerByte));
        outcome.look =
            address >= kLowestStation && address <= kHighestStation ? LineLook::Answer : LineLook::Garbled;
        outcome.address = static_cast<std::uint8_t>(address);
    } else {
        outcome.look = somethingCame(t) ? LineLook::Garbled : LineLook::Empty;
    }
    return outcome;
}

// A damaged or refused reply also shows that someone is there, so it is not silence. The
// transaction is handed back so that the caller can tell an occupied address from an interruption
// or a lost line.
bool Commissioner::silentAt(std::uint8_t address, modbus::Transaction& t)
{
    t = m_master.transact(modbus::expectRegisters(pollFrame(address)));
    return t.status == Status::NoAnswer && !somethingCame(t);
}

// Finds an address without changing anything on the sensor. A fixed address gives a loop of one
// pass. Otherwise, starting from 5 with 5 taken and the sensor itself at 6, both are skipped
// unpolled, and 7 is chosen if it stays silent, else 8 is tried.
bool Commissioner::chooseAddress(CommissionOutcome& outcome, std::uint8_t& target)
{
    if (m_recipe.keepAddress) {
        target = outcome.oldAddress; // nothing to change
        return true;
    }
    const bool fixed = m_recipe.address != 0;
    const int first = fixed ? m_recipe.address : m_recipe.nextFreeFrom;
    const int last = fixed ? m_recipe.address : kHighestStation;
    for (int candidate = first; candidate <= last; ++candidate) {
        if (fixed && candidate == outcome.oldAddress) {
            target = outcome.oldAddress; // it has it already: nothing to change
            return true;
        }
        if (!fixed && (m_taken.count(candidate) || candidate == outcome.oldAddress))
            continue;
        modbus::Transaction t;
        if (silentAt(static_cast<std::uint8_t>(candidate), t)) {
            target = static_cast<std::uint8_t>(candidate);
            return true;
        }
        // After an interruption or a lost line the poll says nothing about the address, so the
        // search stops instead of going on to the next.
        if (t.status == Status::Interrupted || t.status == Status::LineLost) {
            outcome.step = CommissionStep::ChooseAddress;
            outcome.failure = CommissionFailure::Transaction;
            outcome.transaction = t;
            return false;
        }
    }
    outcome.step = CommissionStep::ChooseAddress;
    outcome.failure = fixed ? CommissionFailure::AddressInUse : CommissionFailure::NoFreeAddress;
    return false;
}

// Runs while the sensor still has its old address, so that the values are in the outcome before
// the address change is announced and note can store them with it.
bool Commissioner::readAsFound(CommissionOutcome& outcome)
{
    for (const RecipeParameter& p : m_recipe.parameters) {
        ParameterResult r;
        r.reg = p.reg;
        r.text = p.text;
        r.planned = params::registerValueToWrite(params::rowOfRegister(p.reg), p.text).value_or(0);
        outcome.parameters.push_back(r);
    }
    for (ParameterResult& r : outcome.parameters) {
        // Set ahead of the request so that a failure names its register; cleared once the loop has
        // finished.
        outcome.failedRegister = r.reg;
        const auto found = ask(modbus::expectRegisters(readFrame(outcome.oldAddress, r.reg)), outcome,
                               CommissionStep::ReadAsFound);
        if (!found)
            return false;
        // The data follow station, function and byte count: in 07 03 02 00 2A the register at byte
        // 3 is 42.
        r.asFound = modbus::registerAt(*found, 3);
    }
    outcome.failedRegister = 0;
    return true;
}

// Takes a copy and fills in what the callers leave open. Having no journal counts as success; a
// journal that returns false stops the run with RecordFailed, before the change as well as after
// it.
bool Commissioner::note(AddressChangeNote n, CommissionOutcome& outcome)
{
    n.oldAddress = outcome.oldAddress;
    n.baud = outcome.baud;
    if (n.moment == AddressChangeNote::Moment::Before)
        n.asFound = outcome.parameters;
    if (!m_journal || m_journal(n))
        return true;
    outcome.step = CommissionStep::ChangeAddress;
    outcome.failure = CommissionFailure::RecordFailed;
    return false;
}

// Announces the move, sends it, polls the target and records the outcome, in that order, so a run
// cut off in between leaves an open entry for unfinishedChanges. newAddress is set once the poll
// or a matching answer supports the move, even if a later check here fails.
bool Commissioner::changeAddress(CommissionOutcome& outcome, std::uint8_t target)
{
    if (target == outcome.oldAddress) {
        outcome.newAddress = target;
        return true;
    }
    AddressChangeNote before;
    before.target = target;
    if (!note(before, outcome))
        return false; // nothing was sent: the sensor is where it was
    // From here on the sensor may have moved, whatever the answer says: the address is spoken
    // for, and the record's line says so to every later run.
    m_taken.insert(target);
    const address::AddressChange change{outcome.oldAddress, target};
    const modbus::Frame frame = address::changeAddressFrame(change);
    const modbus::Transaction t = m_master.transact(modbus::expectAddressChange(frame));
    AddressChangeNote after;
    after.moment = AddressChangeNote::Moment::After;
    after.target = target;
    after.change = t;
    // No confirming poll here, as the run is being stopped or the line is gone. The method fails
    // whatever note returns.
    if (t.status == Status::Interrupted || t.status == Status::LineLost) {
        outcome.step = CommissionStep::ChangeAddress;
        outcome.failure = CommissionFailure::Transaction;
        outcome.transaction = t;
        note(after, outcome);
        return false;
    }
    if (t.status == Status::Answered) {
        // The sensor's own answer carries the new address in byte 3; an echo carries the request's.
        const int at = t.answer.size() == static_cast<int>(frame.size()) ? 5 : address::kChangeAnswerByte;
        const int reported = static_cast<std::uint8_t>(t.answer.at(at));
        if (reported != target) {
            outcome.step = CommissionStep::ChangeAddress;
            outcome.failure = CommissionFailure::WrongAddress;
            outcome.reported = reported;
            note(after, outcome);
            return false;
        }
    }
    // After an unclear answer, or a refusal, the sensor may have moved all the same: the poll at
    // the new address tells.
    CommissionOutcome confirm;
    // The poll reports into an outcome of its own, so that its failure does not overwrite the real
    // one before the cause is decided below.
    after.answersAtTarget =
        ask(modbus::expectRegisters(pollFrame(target)), confirm, CommissionStep::Confirm).has_value();
    if (after.answersAtTarget || t.status == Status::Answered)
        outcome.newAddress = target;
    if (!note(after, outcome))
        return false;
    if (t.status == Status::Exception) {
        outcome.step = CommissionStep::ChangeAddress;
        outcome.failure = CommissionFailure::Transaction;
        outcome.transaction = t;
        return false;
    }
    // If the change was acknowledged, the failed poll is the cause to report; if not, the change
    // request itself is. When the acknowledgement was lost but the target answers, the method goes
    // on to success.
    if (!after.answersAtTarget) {
        outcome.step = t.status == Status::Answered ? CommissionStep::Confirm : CommissionStep::ChangeAddress;
        outcome.failure = CommissionFailure::Transaction;
        outcome.transaction = t.status == Status::Answered ? confirm.transaction : t;
        return false;
    }
    return true;
}

ChangeCheck Commissioner::check(const UnfinishedChange& change)
{
    m_taken.insert(change.target);
    const modbus::Transaction t =
        m_master.transact(modbus::expectRegisters(pollFrame(static_cast<std::uint8_t>(change.target))));
    if (t.status == Status::Answered)
        return ChangeCheck::Answers;
    return t.status == Status::NoAnswer && !somethingCame(t) ? ChangeCheck::Silent : ChangeCheck::Unclear;
}

// Needs newAddress, which a successful changeAddress has set. Each parameter is written, compared
// with the echo and read back before the next one is touched, so a failure leaves the following
// ones unwritten.
bool Commissioner::writeParameters(CommissionOutcome& outcome)
{
    const std::uint8_t station = *outcome.newAddress;
    for (ParameterResult& r : outcome.parameters) {
        outcome.failedRegister = r.reg;
        const auto request = params::buildWrite(params::rowOfRegister(r.reg), r.text, stationText(station));
        const auto echo = ask(modbus::expectEcho(*request), outcome, CommissionStep::Write);
        if (!echo)
            return false;
        // The echo repeats the request, with a two-byte register number after station and
        // function, so the value starts at byte 4, not 3 as in a read.
        const auto echoed = modbus::registerAt(*echo, 4);
        if (echoed != r.planned) {
            outcome.step = CommissionStep::Write;
            outcome.failure = CommissionFailure::EchoDiffers;
            outcome.reported = echoed.value_or(0);
            return false;
        }
        r.written = r.planned;
        const auto back =
            ask(modbus::expectRegisters(readFrame(station, r.reg)), outcome, CommissionStep::ReadBack);
        if (!back)
            return false;
        r.readBack = modbus::registerAt(*back, 3);
        if (r.readBack != r.planned) {
            outcome.step = CommissionStep::ReadBack;
            outcome.failure = CommissionFailure::ReadBackDiffers;
            return false;
        }
    }
    outcome.failedRegister = 0;
    return true;
}

bool Commissioner::pollAndVerify(CommissionOutcome& outcome)
{
    const std::uint8_t station = *outcome.newAddress;
    const auto answer = ask(modbus::expectRegisters(pollFrame(station)), outcome, CommissionStep::Poll);
    if (!answer)
        return false;
    const measure::Reading reading =
        measure::decodeReading(*answer, kStart, station, QDateTime::currentDateTimeUtc());
    outcome.moisture = reading.moisture;
    outcome.temperature = reading.temperature;
    // Without limits a value is not judged; with limits a missing value counts as outside. The
    // bounds belong to the range: for 20 to 30, 30 passes and 30.5 fails.
    const auto outside = [](const std::optional<ReadingLimits>& limits, const std::optional<double>& value) {
        return limits && (!value || *value < limits->low || *value > limits->high);
    };
    outcome.moistureOut = outside(m_recipe.moisture, outcome.moisture);
    outcome.temperatureOut = outside(m_recipe.temperature, outcome.temperature);
    if (outcome.moistureOut || outcome.temperatureOut) {
        outcome.step = CommissionStep::Verify;
        outcome.failure = CommissionFailure::OutOfLimits;
        return false;
    }
    return true;
}

// The first failing step ends the run, with step and failure saying where and why; what was
// gathered until then is returned as well.
CommissionOutcome Commissioner::commissionOne()
{
    CommissionOutcome outcome;
    outcome.baud = m_master.settings().baud;
    const modbus::Transaction t = m_master.transact(addressRead());
    if (t.status != Status::Answered) {
        outcome.step = CommissionStep::Find;
        outcome.failure = somethingCame(t) ? CommissionFailure::Garbled : CommissionFailure::Transaction;
        outcome.transaction = t;
        return outcome;
    }
    const int found = static_cast<std::uint8_t>(t.answer.at(address::kReadAnswerByte));
    if (found < kLowestStation || found > kHighestStation) {
        outcome.step = CommissionStep::Find;
        outcome.failure = CommissionFailure::Garbled;
        return outcome;
    }
    outcome.oldAddress = static_cast<std::uint8_t>(found);
    std::uint8_t target = 0;
    // The order matters: the address is chosen and the old values are read before anything is
    // written, and the parameters go to the new address, which is known after changeAddress.
    // Short-circuit evaluation skips the rest after a failure.
    if (!chooseAddress(outcome, target) || !readAsFound(outcome) || !changeAddress(outcome, target) ||
        !writeParameters(outcome) || !pollAndVerify(outcome))
        return outcome;
    outcome.step = CommissionStep::Done;
    outcome.passed = true;
    return outcome;
}

} // namespace bus
