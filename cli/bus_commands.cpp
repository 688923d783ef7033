// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of the bus and its sensors: a list of stations polled on one bus, the addresses
// (scan) and the rate (find) that answer, the serial devices of the machine (ports), and the
// production line's commissioning loop from a recipe. The core decides; this file words its
// outcomes and keeps the record.

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/bus/commission.h"
#include "core/bus/find.h"
#include "core/bus/recipe.h"
#include "core/bus/station_list.h"
#include "core/logging/safe_file.h"
#include "core/measure/poll_schedule.h"
#include "core/port/ms_comm.h"
#include "core/port/serial_device.h"
#include "core/text/translated.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <map>
#include <unistd.h>

namespace cli {

namespace {

using Status = modbus::Transaction::Status;
using logging::Cell;

// How often --auto asks who is on the line while it waits for the next sensor.
constexpr int kLookIntervalMs = 200;

// For values that are already JSON text: a list, an object, a bare number, or an empty text where
// there is no value. textCell is the one for plain words, so a path or a reason must not come
// through here.
Cell rawCell(const char* name, const QString& json)
{
    return Cell{QString::fromLatin1(name), json, false};
}

// The items are joined as they stand, so each must be finished JSON already: "1" and "2" give
// [1,2]. No items give [], which still parses as a list.
QString jsonList(const QStringList& items)
{
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

// For messages to a person, so with a space after the comma: 4800 and 9600 give "4800, 9600".
QString rateList(const std::vector<int>& rates)
{
    QStringList items;
    for (const int r : rates)
        items << QString::number(r);
    return items.join(QStringLiteral(", "));
}

// An exception is an answer, in which the station refuses the request. The other statuses, a lost
// line among them, count as no answer, so call this for a transaction that failed.
ExitStatus statusOf(const modbus::Transaction& t)
{
    return t.status == Status::Exception ? ExitStatus::Refused : ExitStatus::NoAnswer;
}

// The words follow the recipe's path in loadRecipe's message, so they carry no path and no full
// stop. Ok gives an empty text.
QString recipeText(const bus::RecipeOutcome& outcome)
{
    using Kind = bus::RecipeOutcome::Kind;
    const QString range = QStringLiteral("%1 to %2").arg(bus::kLowestStation).arg(bus::kHighestStation);
    // The switch has no default, so a compiler that warns of unhandled enumerators can point at a
    // new kind that has no words yet.
    switch (outcome.kind) {
    case Kind::Ok:
        break;
    case Kind::TooLarge:
        return QStringLiteral("is larger than %1 bytes: no recipe is").arg(bus::kLargestRecipe);
    // What the offset counts depends on the kind: here it is a byte of the file, for a key named
    // twice it is a line.
    case Kind::NotJson:
        return QStringLiteral("is no JSON: %1 at byte %2").arg(outcome.detail).arg(outcome.offset);
    case Kind::NotAnObject:
        return QStringLiteral("is no JSON object");
    case Kind::KeyTwice:
        return text::translated("CommandLine", "names \"%1\" twice in one object (again on line %2)")
            .arg(outcome.detail)
            .arg(outcome.offset);
    case Kind::UnknownFields:
        return QStringLiteral("has fields it does not know: %1 (a recipe has \"baud\", \"address\", "
                              "\"parameters\", \"verify\" and \"record\")")
            .arg(outcome.detail);
    case Kind::BadBaud:
        return QStringLiteral("\"baud\" is not a rate the port offers (4800, 9600, 14400, 19200, ...)");
    case Kind::NoAddress:
        return QStringLiteral("has no \"address\": a number %1, {\"next_free_from\": N}, or \"keep\"")
            .arg(range);
    case Kind::BadAddress:
        // The range is given once and fills both places, because arg() replaces each occurrence of
        // the lowest-numbered marker.
        return QStringLiteral(
                   "\"address\" is neither an address %1, {\"next_free_from\": N} with N %1, nor \"keep\"")
            .arg(range);
    case Kind::ParametersNoObject:
        return QStringLiteral("\"parameters\" is no object of \"register\": \"value\"");
    case Kind::NotAParameter:
        return QStringLiteral("\"parameters\": \"%1\" is no parameter register (2 to 23)")
            .arg(outcome.detail);
    case Kind::ParameterNotText:
        return QStringLiteral("\"parameters\": the value of register %1 is no string; write it in the "
                              "window's units, such as \"1.000\"")
            .arg(outcome.reg);
    case Kind::ParameterRefused:
        return QStringLiteral("\"parameters\": \"%1\" cannot be written to register %2")
            .arg(outcome.detail)
            .arg(outcome.reg);
    case Kind::ParameterTwice:
        return QStringLiteral("\"parameters\": register %1 is named twice").arg(outcome.reg);
    case Kind::BadVerify:
        return QStringLiteral("\"verify\" is no object of \"moisture\" and \"temperature\"");
    case Kind::BadLimits:
        return QStringLiteral("\"verify\": \"%1\" is not [low, high], two numbers, low not above high")
            .arg(outcome.detail);
    case Kind::BadRecord:
        return QStringLiteral("\"record\" is not the path of a file");
    }
    return QString();
}

// A missing value becomes "-", so a sentence keeps its shape. With one decimal 24.84 gives "24.8";
// the record takes the values unrounded by this function.
QString reading(const std::optional<double>& value, int decimals)
{
    return value ? QString::number(*value, 'f', decimals) : QStringLiteral("-");
}

// What the commissioning of one sensor tells a script.
ExitStatus sensorStatus(const bus::CommissionOutcome& o)
{
    using Failure = bus::CommissionFailure;
    // A pass is settled first, so the failure field is not looked at for a sensor that passed.
    if (o.passed)
        return ExitStatus::Ok;
    switch (o.failure) {
    case Failure::Transaction:
        return statusOf(o.transaction);
    case Failure::Garbled:
        return ExitStatus::NoAnswer;
    case Failure::RecordFailed:
        return ExitStatus::RecordFailed;
    // What lands here are sensors that answered but cannot be accepted, such as an address in use,
    // an echo that differs or a value out of limits, besides a failure of None on a sensor that
    // did not pass.
    default:
        return ExitStatus::Refused;
    }
}

// Why a request of the commissioning failed, by the step it was made for.
QString transactionReason(const Session& session, const bus::CommissionOutcome& o)
{
    using Step = bus::CommissionStep;
    // Once a new address is known the sensor is named by it, as that is where the later steps
    // reach it. The address change itself is the exception below: that request went to the old
    // one.
    const QString who = QStringLiteral("station %1").arg(o.newAddress ? *o.newAddress : o.oldAddress);
    const QString reg = QStringLiteral("register %1").arg(o.failedRegister);
    const auto said = [&](const QString& what, const QString& whom) {
        return session.failure(what, whom, o.transaction);
    };
    switch (o.step) {
    case Step::Find:
        // Silence at this step most likely means that nothing is connected, so it gets its own
        // sentence with the rate. Other failures of the same read take the session's general
        // wording.
        return o.transaction.status == Status::NoAnswer
                   ? QStringLiteral("no sensor answered the address read (to address 250) at %1 Bd")
                         .arg(o.baud)
                   : said(QStringLiteral("the address read"), QStringLiteral("the sensor"));
    case Step::ChooseAddress:
        return said(QStringLiteral("the poll of a new address"), QStringLiteral("the line"));
    case Step::ChangeAddress: {
        QString reason =
            said(QStringLiteral("the address change"), QStringLiteral("station %1").arg(o.oldAddress));
        if (o.newAddress) // it moved in spite of what it answered
            reason += text::translated("CommandLine", ", yet it answers at %1").arg(*o.newAddress);
        return reason;
    }
    case Step::Confirm:
        return QStringLiteral("it took the change, but: ") + said(QStringLiteral("the poll"), who);
    case Step::ReadAsFound:
        return said(QStringLiteral("the read of ") + reg, who);
    case Step::Write:
        return said(QStringLiteral("the write of ") + reg, who);
    case Step::ReadBack:
        return said(QStringLiteral("the read-back of ") + reg, who);
    // These steps share the wording after the switch, which blames the poll of the station.
    case Step::Poll:
    case Step::Verify:
    case Step::Done:
        break;
    }
    return said(QStringLiteral("the poll"), who);
}

// Which of the reading's values lie outside the recipe's limits.
QString outOfLimitsReason(const bus::Recipe& recipe, const bus::CommissionOutcome& o)
{
    // Both values can be out at once, and then both are named, parted by "; ". The limits are
    // dereferenced without a test: a flag for a value must be set only where the recipe has limits
    // for that value.
    QStringList out;
    if (o.moistureOut)
        out << QStringLiteral("moisture %1 % lies outside %2 to %3")
                   .arg(reading(o.moisture, 1))
                   .arg(recipe.moisture->low)
                   .arg(recipe.moisture->high);
    if (o.temperatureOut)
        out << QStringLiteral("temperature %1 ℃ lies outside %2 to %3")
                   .arg(reading(o.temperature, 1))
                   .arg(recipe.temperature->low)
                   .arg(recipe.temperature->high);
    return out.join(QStringLiteral("; "));
}

// Why a sensor failed, for its record line and its verdict.
QString failureReason(const Session& session, const bus::Recipe& recipe, const bus::CommissionOutcome& o)
{
    using Failure = bus::CommissionFailure;
    const QString who = QStringLiteral("station %1").arg(o.newAddress ? *o.newAddress : o.oldAddress);
    const QString reg = QStringLiteral("register %1").arg(o.failedRegister);
    // Transaction and OutOfLimits have details of their own and go to the helpers above. The other
    // cases are worded here from the addresses, the failed register and the reported value.
    switch (o.failure) {
    case Failure::None:
        break;
    case Failure::Transaction:
        return transactionReason(session, o);
    case Failure::Garbled:
        return QStringLiteral(
            "the address read (to address 250) was answered garbled: more than one sensor on the line?");
    case Failure::AddressInUse:
        return QStringLiteral("address %1 answers on the line already").arg(recipe.address);
    case Failure::NoFreeAddress:
        return QStringLiteral("no address from %1 to %2 is free")
            .arg(recipe.nextFreeFrom)
            .arg(bus::kHighestStation);
    case Failure::WrongAddress:
        return QStringLiteral("station %1 answered the address change with address %2")
            .arg(o.oldAddress)
            .arg(o.reported);
    case Failure::EchoDiffers:
        // The two texts go in with one call, which fills %1 and %2 together; the number then takes
        // %3.
        return QStringLiteral("%1 echoed the write of %2 with the value %3").arg(who, reg).arg(o.reported);
    case Failure::ReadBackDiffers:
        return QStringLiteral("%1 of %2 reads back otherwise than written").arg(reg, who);
    case Failure::RecordFailed:
        return text::translated("CommandLine", "the record could not be written");
    case Failure::OutOfLimits:
        return outOfLimitsReason(recipe, o);
    }
    return QString();
}

// The addresses as the record and the CSV give them: empty for none.
QString oldAddressText(const bus::CommissionOutcome& o)
{
    // Address 0 stands for a sensor that was never found and gives an empty text, so the record
    // does not show 0 as if it were a station.
    return o.oldAddress ? QString::number(o.oldAddress) : QString();
}

QString newAddressText(const bus::CommissionOutcome& o)
{
    return o.newAddress ? QString::number(*o.newAddress) : QString();
}

// The registers as found, written and read back, each a JSON list of the record line.
std::array<QString, 3> parameterLists(const bus::CommissionOutcome& o)
{
    // The three values of a parameter are optional one by one, so a sensor that failed halfway
    // shows how far it got. If register 4 was read as 100 and written with 200 but not read back,
    // it appears in the first two lists and is absent from the third.
    QStringList asFound, written, readBack;
    for (const bus::ParameterResult& p : o.parameters) {
        if (p.asFound)
            asFound << logging::jsonObject({numberCell("register", p.reg), numberCell("value", *p.asFound)});
        // The written entry also keeps the recipe's own text beside the register's number, so a
        // reader of the record can compare the two.
        if (p.written)
            written << logging::jsonObject(
                {numberCell("register", p.reg), textCell("text", p.text), numberCell("value", *p.written)});
        if (p.readBack)
            readBack << logging::jsonObject(
                {numberCell("register", p.reg), numberCell("value", *p.readBack)});
    }
    return {jsonList(asFound), jsonList(written), jsonList(readBack)};
}

// The sensor's line of the record.
std::vector<logging::Cell> recordCells(const bus::CommissionOutcome& o, const QString& recipePath,
                                       const QString& time, const QString& result, const QString& reason)
{
    // One value is enough for a reading: the object then has both keys, and the missing one is
    // left empty. Without either value the whole cell is empty.
    const QString readingJson =
        o.moisture || o.temperature
            ? logging::jsonObject(
                  {rawCell("moisture", o.moisture ? QString::number(*o.moisture) : QString()),
                   rawCell("temperature", o.temperature ? QString::number(*o.temperature) : QString())})
            : QString();
    // The order of the names must match the order in which parameterLists returns its array. All
    // three are QString, so a swap would compile and put the values under the wrong keys.
    const auto [asFound, written, readBack] = parameterLists(o);
    std::vector<logging::Cell> line{textCell("time", time),
                                    textCell("command", QStringLiteral("commission")),
                                    textCell("recipe", recipePath),
                                    numberCell("baud", o.baud),
                                    rawCell("old_address", oldAddressText(o)),
                                    rawCell("new_address", newAddressText(o)),
                                    rawCell("as_found", asFound),
                                    rawCell("written", written),
                                    rawCell("read_back", readBack),
                                    rawCell("reading", readingJson),
                                    textCell("result", result)};
    // A passed sensor's line has no "reason" key at all, unlike the output row, where the cell is
    // there but empty.
    if (!o.passed)
        line.push_back(textCell("reason", reason));
    return line;
}

// "sensor at 1, now at 7: pass, moisture 40.0 %, temperature 24.8 ℃"
QString verdict(const bus::CommissionOutcome& o, const QString& result, const QString& reason)
{
    // Without an old address the sentence begins "no sensor", as in "no sensor: fail: no sensor
    // answered the address read ...".
    QString sentence =
        o.oldAddress ? QStringLiteral("sensor at %1").arg(o.oldAddress) : QStringLiteral("no sensor");
    // A sensor that kept its address is named once: old 7 and new 7 give "sensor at 7: pass",
    // without "now at 7".
    if (o.newAddress && *o.newAddress != o.oldAddress)
        sentence += QStringLiteral(", now at %1").arg(*o.newAddress);
    sentence += QStringLiteral(": ") + result;
    if (o.passed)
        return sentence +
               QStringLiteral(", moisture %1 %, temperature %2 ")
                   .arg(reading(o.moisture, 1), reading(o.temperature, 1)) +
               QString::fromUtf8("℃");
    return sentence + QStringLiteral(": ") + reason;
}

// A production line's loop: sensor after sensor given its address and parameters, each with
// its line in the record and its verdict.
class CommissionRun
{
public:
    // The options and the output are references into the session, so the session must outlive the
    // run.
    explicit CommissionRun(Session& session)
        : m_session(session), m_options(session.options()), m_out(session.out())
    {
    }

    ExitStatus commission();

private:
    // True when Enter was pressed, false when the input ended or the wait was interrupted.
    bool waitForEnter();
    // True when a sensor is there to be commissioned, false when the wait was interrupted or the
    // line was lost. A lastAddress of 0 means that no earlier sensor has to leave first.
    bool waitForNextSensor(bus::Commissioner& commissioner, int lastAddress);
    // Writes the sensor's line to the record before its row goes to the output, and returns what
    // the sensor counts for in the exit status.
    ExitStatus recordAndReport(const bus::CommissionOutcome& outcome);
    // One commissioning line of the record, with the time, the command and the recipe before it.
    bool appendCommissionLine(const QJsonObject& fields);
    // Polls where each address change the record left without its outcome went, and says so.
    bool checkUnfinished(bus::Commissioner& commissioner, const QByteArray& record);

    Session& m_session;
    const Options& m_options;
    Output& m_out;
};

bool CommissionRun::waitForEnter()
{
    m_out.message(
        text::translated("CommandLine", "put the next sensor on the line and press Enter (Ctrl+C ends)"));
    // The input is watched from inside the event loop, because a blocking read here would keep the
    // loop from running and an interruption from ending the wait.
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QEventLoop loop;
    bool next = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        char chunk[256];
        // One call takes up to 256 bytes, whatever was typed. Text without a line end leaves the
        // loop waiting, and several line ends in one chunk count as a single Enter, so an
        // impatient second press that arrives with the first does not start another sensor.
        const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
        if (n <= 0) { // the end of the input: nobody is there to press Enter
            loop.quit();
            return;
        }
        if (std::memchr(chunk, '\n', static_cast<std::size_t>(n))) {
            next = true;
            loop.quit();
        }
    });
    // The left side runs the loop, and "next" is set during that run, so the two must stay in this
    // order.
    return m_session.runInterruptibly(loop) && next;
}

bool CommissionRun::waitForNextSensor(bus::Commissioner& commissioner, int lastAddress)
{
    // The last sensor has left once the line falls silent or another address answers; a clean
    // answer after that is the next sensor (a garbled one, two sensors at once, is waited out).
    bool left = lastAddress == 0;
    m_out.progress(QStringLiteral("waiting for the next sensor"));
    for (;;) {
        // Suppose the last sensor was at 7. Answers from 7 keep the loop waiting; an empty line
        // sets "left", and a later answer counts as the next sensor even if it comes from 7 again.
        // An answer from 1 does both in the same look.
        const bus::LineLookOutcome look = commissioner.look();
        if (look.look == bus::LineLook::Interrupted || look.look == bus::LineLook::LineLost ||
            m_session.interrupted())
            break;
        // Once set, "left" stays set, so garbled looks while the next sensor is being connected do
        // not undo it. A garbled look does not set it either, as it does not show that the last
        // sensor has gone.
        left = left || look.look == bus::LineLook::Empty ||
               (look.look == bus::LineLook::Answer && look.address != lastAddress);
        if (left && look.look == bus::LineLook::Answer) {
            m_out.endProgress();
            return true;
        }
        if (!m_session.pause(kLookIntervalMs))
            break;
    }
    m_out.endProgress();
    return false;
}

ExitStatus CommissionRun::commission()
{
    if (!m_options.recipe) {
        m_session.fail(text::translated("CommandLine", "commission: the recipe was not read"));
        return ExitStatus::Usage;
    }
    const bus::Recipe& recipe = *m_options.recipe;
    // The addresses given out before; a record that is no regular file (a device) holds none.
    const logging::BoundedRead earlier = logging::readBounded(m_options.recordPath, logging::kLargestRecord);
    if (earlier.kind == logging::BoundedRead::Kind::TooLarge ||
        (earlier.kind == logging::BoundedRead::Kind::Failed && earlier.failure.error != ENOENT)) {
        m_session.fail(
            text::translated("CommandLine", "the record: %1")
                .arg(earlier.kind == logging::BoundedRead::Kind::TooLarge
                         ? text::translated("CommandLine",
                                            "it holds %1 bytes, more than the %2 a record may hold")
                               .arg(earlier.size)
                               .arg(logging::kLargestRecord)
                         : kinds::fileErrorReason(earlier.failure)));
        return ExitStatus::RecordFailed;
    }
    const QByteArray& recordText = earlier.bytes;
    // The addresses in the earlier record are handed over as taken. A sensor that has since left
    // the line cannot answer a poll, so the record is what can tell that its address was given
    // away.
    bus::Commissioner commissioner(m_session.master(), recipe, bus::takenAddresses(recordText));
    // The commissioner reports address changes through this callback, which appends them to the
    // same record. The callback returns false when the note could not be written. It captures this
    // run, which outlives the commissioner.
    commissioner.setJournal(
        [this](const bus::AddressChangeNote& note) { return appendCommissionLine(bus::noteObject(note)); });
    // This comes before the first sensor is handled, while the notes of an earlier run are still
    // the open ones. It fails only if its own finding could not be recorded.
    if (!checkUnfinished(commissioner, recordText))
        return ExitStatus::RecordFailed;

    ExitStatus status = ExitStatus::Ok;
    int passed = 0, failed = 0;
    // With --auto the first sensor is waited for as well. Without it, the sensor already on the
    // line is taken at once and Enter is asked for from the second one on. An interrupted first
    // wait ends with Ok and without the summary, as nothing was commissioned.
    if (m_options.autoNext && !waitForNextSensor(commissioner, 0))
        return status;
    for (;;) {
        const bus::CommissionOutcome outcome = commissioner.commissionOne();
        const ExitStatus sensorStatus = recordAndReport(outcome);
        if (sensorStatus == ExitStatus::RecordFailed)
            return sensorStatus; // the record could not be written: no sensor goes without its line
        keepFirst(status, sensorStatus);
        (outcome.passed ? passed : failed) += 1;
        // The stop is tested after the sensor has been recorded and counted, so an interruption
        // still leaves that sensor in the record and in the totals.
        if (m_session.interrupted() || m_options.once || m_out.failed())
            break;
        // The address at which the sensor answers now, which is what waitForNextSensor must see
        // disappear. If no sensor was found this is 0, and the next clean answer is accepted
        // straight away.
        const int last = outcome.newAddress ? *outcome.newAddress : outcome.oldAddress;
        if (!(m_options.autoNext ? waitForNextSensor(commissioner, last) : waitForEnter()))
            break;
    }
    // A count in brackets reads right for one sensor as for many, in either language.
    m_out.message(text::translated("CommandLine", "sensors commissioned: %1 (%2 passed, %3 failed)")
                      .arg(passed + failed)
                      .arg(passed)
                      .arg(failed));
    return status;
}

bool CommissionRun::appendCommissionLine(const QJsonObject& fields)
{
    // No record is no failure: the callers go on as if the line had been written.
    if (!m_session.hasRecord())
        return true;
    QJsonObject object = fields;
    // insert() replaces a key that is there already, so these three win over fields of the same
    // name. QJsonObject sorts its keys by name, so the order of these calls does not show in the
    // line.
    object.insert(QStringLiteral("time"), logging::timestampText(QDateTime::currentDateTimeUtc()));
    object.insert(QStringLiteral("command"), QStringLiteral("commission"));
    object.insert(QStringLiteral("recipe"), m_options.recipePath);
    // The compact form has no line breaks, which keeps one entry on one line of the record.
    const kinds::FileError failure =
        m_session.appendToRecord(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    if (failure)
        return true;
    m_session.fail(text::translated("CommandLine", "the record: %1").arg(recordFailureText(failure)));
    return false;
}

bool CommissionRun::checkUnfinished(bus::Commissioner& commissioner, const QByteArray& record)
{
    for (const bus::UnfinishedChange& change : bus::unfinishedChanges(record)) {
        const bus::ChangeCheck found = commissioner.check(change);
        // The macro marks the texts for the translation tools, which cannot see them in the later
        // call, where the text is a variable. The context must be the same in both places or the
        // lookup finds nothing.
        const char* what =
            found == bus::ChangeCheck::Answers
                ? QT_TRANSLATE_NOOP("CommandLine", "the record holds an address change from %1 to %2 without "
                                                   "its outcome: a sensor answers at %2; %2 stays taken")
            : found == bus::ChangeCheck::Silent
                ? QT_TRANSLATE_NOOP("CommandLine", "the record holds an address change from %1 to %2 without "
                                                   "its outcome: nothing answers at %2 (the sensor has left "
                                                   "the line, or kept its address); %2 stays taken")
                : QT_TRANSLATE_NOOP("CommandLine", "the record holds an address change from %1 to %2 without "
                                                   "its outcome: the poll at %2 was not answered cleanly; %2 "
                                                   "stays taken");
        // The first arg() fills %1 with the old address; the second fills each %2 with the target,
        // which the sentences name more than once.
        m_out.message(text::translated("CommandLine", what).arg(change.oldAddress).arg(change.target));
        // The finding is recorded before the interruption is tested, so a poll that was made also
        // leaves its line.
        if (!appendCommissionLine(bus::checkObject(change, found)))
            return false;
        if (m_session.interrupted())
            break;
    }
    // An interruption is no failure of the record, so it too returns true, and the changes not yet
    // polled stay as they are.
    return true;
}

ExitStatus CommissionRun::recordAndReport(const bus::CommissionOutcome& o)
{
    // The recipe is dereferenced without a test because commission() returns early when there is
    // none.
    const QString reason = o.passed ? QString() : failureReason(m_session, *m_options.recipe, o);
    const QString time = logging::timestampText(QDateTime::currentDateTimeUtc());
    const QString result = o.passed ? QStringLiteral("pass") : QStringLiteral("fail");
    // The record may have failed already while the sensor was being commissioned, through the
    // callback that notes address changes. Nothing more is appended then.
    if (m_session.hasRecord() && !m_session.recordFailed()) {
        const kinds::FileError failure = m_session.appendToRecord(
            logging::jsonObject(recordCells(o, m_options.recipePath, time, result, reason)));
        if (!failure)
            m_session.fail(text::translated("CommandLine", "the record: %1").arg(recordFailureText(failure)));
    }
    // The row goes out even if the record failed, so the operator still sees what became of this
    // sensor. It carries the same time as the record line, so the two can be matched.
    m_out.row({textCell("time", time), rawCell("old_address", oldAddressText(o)),
               rawCell("new_address", newAddressText(o)), textCell("result", result),
               textCell("reason", reason)},
              verdict(o, result, reason));
    // A failed record outranks the sensor's own result, even a pass, and makes commission() stop.
    return m_session.recordFailed() ? ExitStatus::RecordFailed : sensorStatus(o);
}

} // namespace

// Fills in the options from the recipe and returns false with the words in error. It does not roll
// back: when the record path is what is missing, the recipe and its rate are already in the
// options.
bool loadRecipe(Options& options, QString& error)
{
    QFile file(options.recipePath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("commission: cannot read the recipe %1: %2")
                    .arg(options.recipePath, file.errorString());
        return false;
    }
    // One byte more than the limit is asked for, so a file that is too large can be told from one
    // of exactly the largest size without reading the rest of it.
    const QByteArray json = file.read(bus::kLargestRecipe + 1);
    // The parser is given the port's own test of a rate, so a recipe is judged by what this port
    // can be set to.
    const bus::RecipeOutcome outcome = bus::parseRecipe(json, port::MSComm::supportsRate);
    if (!outcome.recipe) {
        error = QStringLiteral("commission: the recipe %1 ").arg(options.recipePath) + recipeText(outcome);
        return false;
    }
    options.recipe = *outcome.recipe;
    // The recipe's rate replaces the one in the options, while a record path in the options wins
    // over the recipe's.
    options.baud = outcome.recipe->baud;
    if (options.recordPath.isEmpty())
        options.recordPath = outcome.recipe->recordPath;
    if (options.recordPath.isEmpty()) {
        error = QStringLiteral("commission: the recipe names no \"record\", and no --record is given: every "
                               "sensor needs its line");
        return false;
    }
    return true;
}

ExitStatus forEachStation(Session& session, ExitStatus (*command)(Session&))
{
    Options& options = session.options();
    Output& out = session.out();
    // Without a list the command runs once with the options as they are, and the rows get no
    // station in front.
    if (options.stations.empty())
        return command(session);
    ExitStatus status = ExitStatus::Ok;
    for (const std::uint8_t station : options.stations) {
        // The command takes its station from the options, so both forms are set before each call.
        // They keep the last station's values afterwards.
        options.station = station;
        options.stationText = QString::number(station);
        out.setLead({numberCell("station", station)}, QStringLiteral("station %1: ").arg(station));
        keepFirst(status, command(session));
        // A lost line ends the list, since the remaining stations share it. A station that just
        // does not answer does not: the next one is still asked.
        if (session.interrupted() || session.lastTransaction() == Status::LineLost)
            break;
    }
    // The lead belongs to the output and not to the command, so it is taken off again before
    // anything else is written.
    out.setLead({}, QString());
    return status;
}

ExitStatus pollBus(Session& session)
{
    Options& options = session.options();
    Output& out = session.out();
    ExitStatus status = ExitStatus::Ok;
    const int count = options.count;
    // By default the engine keeps the silence between frames, from the answer's last byte.
    const int gapMs = std::max(0, options.gapMs);
    // A copy, so that dropping a silent station leaves the list in the options whole.
    std::vector<std::uint8_t> asked = options.stations;
    std::map<int, int> missed; // rounds in a row without an answer
    QElapsedTimer clock;
    clock.start();
    // The schedule works on the times of this clock: it is told when a round starts and says when
    // the next is due. The pause is the due time less the time gone by, so the time spent polling
    // is not added to the interval.
    measure::PollSchedule schedule(options.intervalMs);
    bool first = true;
    // A count of 0 polls without end. The loop also stops when the last station has been dropped.
    for (int k = 0; (count == 0 || k < count) && !asked.empty(); ++k) {
        if (k > 0 && !session.pause(schedule.nextDue() - clock.elapsed()))
            break;
        schedule.pollStarted(clock.elapsed());
        // Each round builds one line of text for all the stations asked, while the data rows go
        // out one by one as the answers arrive.
        QString line = logging::timestampText(QDateTime::currentDateTimeUtc());
        std::vector<std::uint8_t> dropped;
        for (const std::uint8_t station : asked) {
            // A longer silence asked for between the last answer (or time-out) and this request.
            if (!first && gapMs > 0 && !session.pause(gapMs))
                break;
            // Cleared once for the whole run, not once a round, so the silence asked for is also
            // kept between the last station of a round and the first of the next.
            first = false;
            ExitStatus pollStatus = ExitStatus::Ok;
            const auto values = session.pollStation(station, pollStatus);
            if (session.interrupted())
                break;
            if (values) {
                // An answer starts the count afresh. With a limit of 3, two misses, an answer and
                // two more misses keep the station; a third miss in a row drops it.
                missed[station] = 0;
                out.rowData(logging::pollCells(QDateTime::currentDateTimeUtc(), station, values->first,
                                               values->second));
                line += QStringLiteral("  station %1 ").arg(station) + values->first + QStringLiteral(" % ") +
                        values->second + QString::fromUtf8(" ℃");
                continue;
            }
            keepFirst(status, pollStatus);
            line += QStringLiteral("  station %1 -").arg(station);
            if (session.lastTransaction() == Status::LineLost)
                break;
            // The count goes up inside the condition, so without a limit nothing is counted.
            if (options.dropAfter > 0 && ++missed[station] >= options.dropAfter) {
                out.message(
                    text::translated("CommandLine", "station %1 did not answer in %2 rounds: no longer asked")
                        .arg(station)
                        .arg(options.dropAfter));
                dropped.push_back(station);
            }
        }
        // The inner breaks leave just the round, so the reason is tested again here. The
        // unfinished line of text is not printed, though the data rows already given stay.
        if (session.interrupted() || session.lastTransaction() == Status::LineLost)
            break;
        out.text(line);
        if (out.failed())
            break; // nobody reads the rows any more
        // Dropped stations are removed after the round, because erasing from the vector while the
        // loop above walks it would invalidate its iterators.
        for (const std::uint8_t station : dropped)
            asked.erase(std::find(asked.begin(), asked.end(), station));
        // An endless poll has no total to show, and a single round needs no progress.
        if (count > 1)
            out.progress(QStringLiteral("round %1/%2").arg(k + 1).arg(count));
    }
    out.endProgress();
    return status;
}

ExitStatus scan(Session& session)
{
    Options& options = session.options();
    Output& out = session.out();
    int found = 0;
    // Both ends are included: from 1 to 10 is 10 stations.
    const int total = options.to - options.from + 1;
    // The counter is an int and is narrowed only for the call: an 8-bit counter would wrap from
    // 255 to 0 and never pass an upper end of 255.
    for (int station = options.from; station <= options.to && !session.interrupted(); ++station) {
        out.progress(text::translated("CommandLine", "scan: station %1 (%2 of %3), %4 found")
                         .arg(station)
                         .arg(station - options.from + 1)
                         .arg(total)
                         .arg(found));
        // Silence is the normal case in a scan, so the status of a single poll is set aside; what
        // counts is whether any station answered.
        ExitStatus ignored = ExitStatus::Ok;
        const auto values = session.pollStation(static_cast<std::uint8_t>(station), ignored, true);
        if (session.lastTransaction() == modbus::Transaction::Status::LineLost)
            return ExitStatus::NoAnswer;
        if (!values)
            continue;
        ++found;
        out.row({numberCell("station", station), textCell("moisture", values->first),
                 textCell("temperature", values->second)},
                QStringLiteral("station %1: moisture %2 %, temperature %3")
                        .arg(station)
                        .arg(values->first, values->second) +
                    QString::fromUtf8(" ℃"));
    }
    out.endProgress();
    if (found > 0)
        return ExitStatus::Ok;
    // An interrupted scan did not ask all the addresses, so it does not claim that none answered.
    // The exit status is the same.
    if (!session.interrupted())
        session.fail(text::translated("CommandLine", "scan: no sensor answered at addresses %1 to %2")
                         .arg(options.from)
                         .arg(options.to));
    return ExitStatus::NoAnswer;
}

ExitStatus find(Session& session)
{
    Options& options = session.options();
    Output& out = session.out();
    // A device server keeps the rate it is set to: over TCP only the --baud is asked for.
    const std::vector<int> rates = !options.bauds.empty() ? options.bauds
                                   : qobject_cast<QSerialPort*>(session.line())
                                       ? bus::kFindRates
                                       : std::vector<int>{options.baud};
    // The search sets the line's rate itself through the callback, so the line may be left at
    // another rate than it was opened with.
    const bus::FindOutcome found =
        bus::findSensor(session.master(), rates, [&session](int rate) { return session.setRate(rate); });
    using Kind = bus::FindOutcome::Kind;
    switch (found.kind) {
    case Kind::Found:
        out.row({numberCell("address", found.address), numberCell("baud", found.baud)},
                QStringLiteral("address %1 at %2 Bd").arg(found.address).arg(found.baud));
        return ExitStatus::Ok;
    case Kind::Garbled:
        session.fail(
            text::translated("CommandLine",
                             "the address read (to address 250) at %1 Bd was answered garbled: more than one "
                             "sensor on the line?")
                .arg(found.baud));
        return ExitStatus::NoAnswer;
    case Kind::Nothing:
        session.fail(
            text::translated("CommandLine", "no sensor answered the address read (to address 250) at %1 Bd")
                .arg(rateList(rates)));
        return ExitStatus::NoAnswer;
    case Kind::RateRefused:
        session.fail(text::translated("CommandLine", "the line cannot be set to %1 Bd").arg(found.baud));
        return ExitStatus::PortFailed;
    case Kind::LineLost:
        // The line's own error text is in the last attempt, so this kind of outcome must come with
        // at least one attempt.
        session.fail(found.attempts.back().transaction.lineError);
        return ExitStatus::NoAnswer;
    case Kind::Interrupted:
        session.fail(text::translated("CommandLine", "interrupted"));
        return ExitStatus::NoAnswer;
    }
    return ExitStatus::NoAnswer;
}

ExitStatus scanRates(Session& session)
{
    Options& options = session.options();
    Output& out = session.out();
    bool found = false;
    for (const int rate : options.bauds) {
        if (session.interrupted())
            break;
        // A rate the line refuses ends the command even if an earlier rate found sensors; their
        // rows are out already.
        if (!session.setRate(rate)) {
            session.fail(text::translated("CommandLine", "the line cannot be set to %1 Bd").arg(rate));
            return ExitStatus::PortFailed;
        }
        // The master keeps a rate in its settings apart from the line's, so both are changed
        // before the scan. The other settings are carried over.
        modbus::MasterSettings settings = session.master().settings();
        settings.baud = rate;
        session.master().setSettings(settings);
        out.setLead({numberCell("baud", rate)}, QStringLiteral("%1 Bd: ").arg(rate));
        // The scan stands on the left on purpose: with "found" first, the || would skip the scan
        // at the remaining rates once one had succeeded.
        found = scan(session) == ExitStatus::Ok || found;
        if (session.lastTransaction() == Status::LineLost)
            break;
    }
    out.setLead({}, QString());
    return found ? ExitStatus::Ok : ExitStatus::NoAnswer;
}

ExitStatus ports(Session& session)
{
    Output& out = session.out();
    for (const port::SerialDeviceEntry& entry : port::listSerialDevices()) {
        // A device without a COM number has an empty cell in the data and a "-" in the text, where
        // the dash holds the column.
        const QString port = entry.comPort > 0 ? QStringLiteral("COM%1").arg(entry.comPort) : QString();
        // The parts that describe the adapter are gathered without the empty ones, so the text has
        // no stray gaps. The data row keeps its six cells in any case.
        QStringList adapter;
        for (const QString& part : {entry.manufacturer, entry.product})
            if (!part.isEmpty())
                adapter << part;
        if (!entry.serialNumber.isEmpty())
            adapter << QStringLiteral("serial ") + entry.serialNumber;
        QStringList text{port.isEmpty() ? QStringLiteral("-") : port, entry.device};
        if (!entry.byId.isEmpty())
            text << entry.byId;
        if (!adapter.isEmpty())
            text << adapter.join(QLatin1Char(' '));
        out.row({textCell("port", port), textCell("device", entry.device), textCell("by-id", entry.byId),
                 textCell("manufacturer", entry.manufacturer), textCell("product", entry.product),
                 textCell("serial", entry.serialNumber)},
                text.join(QStringLiteral("  ")));
    }
    // A machine without serial devices is no error: the list is just empty.
    return ExitStatus::Ok;
}

ExitStatus commission(Session& session)
{
    // The run lives for this one call; what must last beyond it is in the record.
    return CommissionRun(session).commission();
}

} // namespace cli
