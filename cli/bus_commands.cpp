// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of several sensors: a list of stations polled on one bus, the one sensor found at
// any rate, and the production line's commissioning loop from a recipe. The core decides; this
// file words its outcomes and keeps the record.

#include "core/bus/commission.h"

#include "cli/commands.h"
#include "cli/output.h"
#include "core/bus/find.h"
#include "core/bus/recipe.h"
#include "core/bus/station_list.h"
#include "core/calib/record_file.h"
#include "core/logging/safe_file.h"
#include "core/measure/poll_schedule.h"
#include "core/port/ms_comm.h"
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

Cell numberCell(const char* name, long long value)
{
    return Cell{QString::fromLatin1(name), QString::number(value), false};
}

Cell textCell(const char* name, const QString& value)
{
    return Cell{QString::fromLatin1(name), value, true};
}

Cell rawCell(const char* name, const QString& json)
{
    return Cell{QString::fromLatin1(name), json, false};
}

QString jsonList(const QStringList& items)
{
    return QLatin1Char('[') + items.join(QLatin1Char(',')) + QLatin1Char(']');
}

QString rateList(const std::vector<int>& rates)
{
    QStringList items;
    for (const int r : rates)
        items << QString::number(r);
    return items.join(QStringLiteral(", "));
}

void keepFirstFailure(ExitStatus& status, ExitStatus failure)
{
    if (status == ExitStatus::Ok)
        status = failure;
}

ExitStatus statusOf(const modbus::Transaction& t)
{
    return t.status == Status::Exception ? ExitStatus::Refused : ExitStatus::NoAnswer;
}

QString recipeText(const bus::RecipeOutcome& outcome)
{
    using Kind = bus::RecipeOutcome::Kind;
    const QString range = QStringLiteral("%1 to %2").arg(bus::kLowestStation).arg(bus::kHighestStation);
    switch (outcome.kind) {
    case Kind::Ok:
        break;
    case Kind::TooLarge:
        return QStringLiteral("is larger than %1 bytes: no recipe is").arg(bus::kLargestRecipe);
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

QString reading(const std::optional<double>& value, int decimals)
{
    return value ? QString::number(*value, 'f', decimals) : QStringLiteral("-");
}

} // namespace

bool loadRecipe(Options& options, QString& error)
{
    QFile file(options.recipePath);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("commission: cannot read the recipe %1: %2")
                    .arg(options.recipePath, file.errorString());
        return false;
    }
    const QByteArray json = file.read(bus::kLargestRecipe + 1);
    const bus::RecipeOutcome outcome = bus::parseRecipe(json, MSComm::supportsRate);
    if (!outcome.recipe) {
        error = QStringLiteral("commission: the recipe %1 ").arg(options.recipePath) + recipeText(outcome);
        return false;
    }
    options.recipe = *outcome.recipe;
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

bool Session::setRate(int baud)
{
    auto* port = qobject_cast<QSerialPort*>(m_line);
    if (!port)
        return baud == m_options.baud; // a device server keeps the rate it is set to
    return port->setBaudRate(baud);
}

ExitStatus Session::forEachStation(ExitStatus (Session::*command)())
{
    if (m_options.stations.empty())
        return (this->*command)();
    ExitStatus status = ExitStatus::Ok;
    for (const std::uint8_t station : m_options.stations) {
        m_options.station = station;
        m_options.stationText = QString::number(station);
        m_out.setLead({numberCell("station", station)}, QStringLiteral("station %1: ").arg(station));
        keepFirstFailure(status, (this->*command)());
        if (m_interrupted || m_lastTransaction == Status::LineLost)
            break;
    }
    m_out.setLead({}, QString());
    return status;
}

ExitStatus Session::pollBus()
{
    ExitStatus status = ExitStatus::Ok;
    const int count = m_options.count;
    // By default the engine keeps the silence between frames, from the answer's last byte.
    const int gapMs = std::max(0, m_options.gapMs);
    std::vector<std::uint8_t> asked = m_options.stations;
    std::map<int, int> missed; // rounds in a row without an answer
    QElapsedTimer clock;
    clock.start();
    measure::PollSchedule schedule(m_options.intervalMs);
    bool first = true;
    for (int k = 0; (count == 0 || k < count) && !asked.empty(); ++k) {
        if (k > 0 && !pause(schedule.nextDue() - clock.elapsed()))
            break;
        schedule.pollStarted(clock.elapsed());
        QString line = logging::timestampText(QDateTime::currentDateTimeUtc());
        std::vector<std::uint8_t> dropped;
        for (const std::uint8_t station : asked) {
            // A longer silence asked for between the last answer (or time-out) and this request.
            if (!first && gapMs > 0 && !pause(gapMs))
                break;
            first = false;
            ExitStatus pollStatus = ExitStatus::Ok;
            const auto values = pollStation(station, pollStatus);
            if (m_interrupted)
                break;
            if (values) {
                missed[station] = 0;
                m_out.rowData(logging::pollCells(QDateTime::currentDateTimeUtc(), station, values->first,
                                                 values->second));
                line += QStringLiteral("  station %1 ").arg(station) + values->first + QStringLiteral(" % ") +
                        values->second + QString::fromUtf8(" ℃");
                continue;
            }
            keepFirstFailure(status, pollStatus);
            line += QStringLiteral("  station %1 -").arg(station);
            if (m_lastTransaction == Status::LineLost)
                break;
            if (m_options.dropAfter > 0 && ++missed[station] >= m_options.dropAfter) {
                m_out.message(
                    text::translated("CommandLine", "station %1 did not answer in %2 rounds: no longer asked")
                        .arg(station)
                        .arg(m_options.dropAfter));
                dropped.push_back(station);
            }
        }
        if (m_interrupted || m_lastTransaction == Status::LineLost)
            break;
        m_out.text(line);
        if (m_out.failed())
            break; // nobody reads the rows any more
        for (const std::uint8_t station : dropped)
            asked.erase(std::find(asked.begin(), asked.end(), station));
        if (count > 1)
            m_out.progress(QStringLiteral("round %1/%2").arg(k + 1).arg(count));
    }
    m_out.endProgress();
    return status;
}

ExitStatus Session::find()
{
    // A device server keeps the rate it is set to: over TCP only the --baud is asked for.
    const std::vector<int> rates = !m_options.bauds.empty()             ? m_options.bauds
                                   : qobject_cast<QSerialPort*>(m_line) ? bus::kFindRates
                                                                        : std::vector<int>{m_options.baud};
    const bus::FindOutcome found =
        bus::findSensor(*m_master, rates, [this](int rate) { return setRate(rate); });
    using Kind = bus::FindOutcome::Kind;
    switch (found.kind) {
    case Kind::Found:
        m_out.row({numberCell("address", found.address), numberCell("baud", found.baud)},
                  QStringLiteral("address %1 at %2 Bd").arg(found.address).arg(found.baud));
        return ExitStatus::Ok;
    case Kind::Garbled:
        fail(
            text::translated("CommandLine",
                             "the address read (to address 250) at %1 Bd was answered garbled: more than one "
                             "sensor on the line?")
                .arg(found.baud));
        return ExitStatus::NoAnswer;
    case Kind::Nothing:
        fail(text::translated("CommandLine", "no sensor answered the address read (to address 250) at %1 Bd")
                 .arg(rateList(rates)));
        return ExitStatus::NoAnswer;
    case Kind::RateRefused:
        fail(text::translated("CommandLine", "the line cannot be set to %1 Bd").arg(found.baud));
        return ExitStatus::PortFailed;
    case Kind::LineLost:
        fail(found.attempts.back().transaction.lineError);
        return ExitStatus::NoAnswer;
    case Kind::Interrupted:
        fail(text::translated("CommandLine", "interrupted"));
        return ExitStatus::NoAnswer;
    }
    return ExitStatus::NoAnswer;
}

ExitStatus Session::scanRates()
{
    bool found = false;
    for (const int rate : m_options.bauds) {
        if (m_interrupted)
            break;
        if (!setRate(rate)) {
            fail(text::translated("CommandLine", "the line cannot be set to %1 Bd").arg(rate));
            return ExitStatus::PortFailed;
        }
        modbus::MasterSettings settings = m_master->settings();
        settings.baud = rate;
        m_master->setSettings(settings);
        m_out.setLead({numberCell("baud", rate)}, QStringLiteral("%1 Bd: ").arg(rate));
        found = scan() == ExitStatus::Ok || found;
        if (m_lastTransaction == Status::LineLost)
            break;
    }
    m_out.setLead({}, QString());
    return found ? ExitStatus::Ok : ExitStatus::NoAnswer;
}

bool Session::waitForEnter()
{
    m_out.message(
        text::translated("CommandLine", "put the next sensor on the line and press Enter (Ctrl+C ends)"));
    QSocketNotifier notifier(STDIN_FILENO, QSocketNotifier::Read);
    QEventLoop loop;
    bool next = false;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        char chunk[256];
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
    if (m_interrupted)
        return false;
    m_pauseLoop = &loop;
    loop.exec();
    m_pauseLoop = nullptr;
    return next && !m_interrupted;
}

bool Session::waitForNextSensor(bus::Commissioner& commissioner, int lastAddress)
{
    // The last sensor has left once the line falls silent or another address answers; a clean
    // answer after that is the next sensor (a garbled one, two sensors at once, is waited out).
    bool left = lastAddress == 0;
    m_out.progress(QStringLiteral("waiting for the next sensor"));
    for (;;) {
        const bus::LineLookOutcome look = commissioner.look();
        if (look.look == bus::LineLook::Interrupted || look.look == bus::LineLook::LineLost || m_interrupted)
            break;
        left = left || look.look == bus::LineLook::Empty ||
               (look.look == bus::LineLook::Answer && look.address != lastAddress);
        if (left && look.look == bus::LineLook::Answer) {
            m_out.endProgress();
            return true;
        }
        if (!pause(kLookIntervalMs))
            break;
    }
    m_out.endProgress();
    return false;
}

ExitStatus Session::commission()
{
    if (!m_options.recipe) {
        fail(text::translated("CommandLine", "commission: the recipe was not read"));
        return ExitStatus::Usage;
    }
    const bus::Recipe& recipe = *m_options.recipe;
    // The addresses given out before; a record that is no regular file (a device) holds none.
    const logging::BoundedRead earlier = logging::readBounded(m_options.recordPath, logging::kLargestRecord);
    if (earlier.kind == logging::BoundedRead::Kind::TooLarge ||
        (earlier.kind == logging::BoundedRead::Kind::Failed && earlier.error != ENOENT)) {
        fail(text::translated("CommandLine", "the record: %1")
                 .arg(earlier.kind == logging::BoundedRead::Kind::TooLarge
                          ? text::translated("CommandLine",
                                             "it holds %1 bytes, more than the %2 a record may hold")
                                .arg(earlier.size)
                                .arg(logging::kLargestRecord)
                          : QString::fromLocal8Bit(std::strerror(earlier.error))));
        return ExitStatus::RecordFailed;
    }
    const QByteArray& recordText = earlier.bytes;
    bus::Commissioner commissioner(*m_master, recipe, bus::takenAddresses(recordText));
    commissioner.setJournal(
        [this](const bus::AddressChangeNote& note) { return appendCommissionLine(bus::noteObject(note)); });
    if (!checkUnfinished(commissioner, recordText))
        return ExitStatus::RecordFailed;

    ExitStatus status = ExitStatus::Ok;
    int passed = 0, failed = 0;
    if (m_options.autoNext && !waitForNextSensor(commissioner, 0))
        return status;
    for (;;) {
        const bus::CommissionOutcome outcome = commissioner.commissionOne();
        const ExitStatus sensorStatus = recordAndReport(outcome);
        if (sensorStatus == ExitStatus::RecordFailed)
            return sensorStatus; // the record could not be written: no sensor goes without its line
        keepFirstFailure(status, sensorStatus);
        (outcome.passed ? passed : failed) += 1;
        if (m_interrupted || m_options.once || m_out.failed())
            break;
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

bool Session::appendCommissionLine(const QJsonObject& fields)
{
    if (!m_record)
        return true;
    QJsonObject object = fields;
    object.insert(QStringLiteral("time"), logging::timestampText(QDateTime::currentDateTimeUtc()));
    object.insert(QStringLiteral("command"), QStringLiteral("commission"));
    object.insert(QStringLiteral("recipe"), m_options.recipePath);
    const kinds::FileError failure =
        m_record->append(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
    if (failure)
        return true;
    fail(text::translated("CommandLine", "the record: %1").arg(recordFailureText(failure)));
    m_recordFailed = true;
    return false;
}

bool Session::checkUnfinished(bus::Commissioner& commissioner, const QByteArray& record)
{
    for (const bus::UnfinishedChange& change : bus::unfinishedChanges(record)) {
        const bus::ChangeCheck found = commissioner.check(change);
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
        m_out.message(text::translated("CommandLine", what).arg(change.oldAddress).arg(change.target));
        if (!appendCommissionLine(bus::checkObject(change, found)))
            return false;
        if (m_interrupted)
            break;
    }
    return true;
}

ExitStatus Session::recordAndReport(const bus::CommissionOutcome& o)
{
    using Step = bus::CommissionStep;
    using Failure = bus::CommissionFailure;
    const bus::Recipe& recipe = *m_options.recipe;
    const std::uint8_t at = o.newAddress ? *o.newAddress : o.oldAddress;
    const QString who = QStringLiteral("station %1").arg(at);
    const auto transactionText = [&](const QString& what, const QString& whom) {
        return failure(what, whom, o.transaction);
    };

    QString reason;
    ExitStatus status = ExitStatus::Ok;
    if (!o.passed) {
        status = o.failure == Failure::Transaction ? statusOf(o.transaction) : ExitStatus::Refused;
        const QString reg = QStringLiteral("register %1").arg(o.failedRegister);
        switch (o.failure) {
        case Failure::None:
            break;
        case Failure::Transaction:
            switch (o.step) {
            case Step::Find:
                reason =
                    o.transaction.status == Status::NoAnswer
                        ? QStringLiteral("no sensor answered the address read (to address 250) at %1 Bd")
                              .arg(o.baud)
                        : transactionText(QStringLiteral("the address read"), QStringLiteral("the sensor"));
                break;
            case Step::ChooseAddress:
                reason =
                    transactionText(QStringLiteral("the poll of a new address"), QStringLiteral("the line"));
                break;
            case Step::ChangeAddress:
                reason = transactionText(QStringLiteral("the address change"),
                                         QStringLiteral("station %1").arg(o.oldAddress));
                if (o.newAddress) // it moved in spite of what it answered
                    reason += text::translated("CommandLine", ", yet it answers at %1").arg(*o.newAddress);
                break;
            case Step::Confirm:
                reason = QStringLiteral("it took the change, but: ") +
                         transactionText(QStringLiteral("the poll"), who);
                break;
            case Step::ReadAsFound:
                reason = transactionText(QStringLiteral("the read of ") + reg, who);
                break;
            case Step::Write:
                reason = transactionText(QStringLiteral("the write of ") + reg, who);
                break;
            case Step::ReadBack:
                reason = transactionText(QStringLiteral("the read-back of ") + reg, who);
                break;
            case Step::Poll:
            case Step::Verify:
            case Step::Done:
                reason = transactionText(QStringLiteral("the poll"), who);
                break;
            }
            break;
        case Failure::Garbled:
            status = ExitStatus::NoAnswer;
            reason =
                QStringLiteral("the address read (to address 250) was answered garbled: more than one sensor "
                               "on the line?");
            break;
        case Failure::AddressInUse:
            reason = QStringLiteral("address %1 answers on the line already").arg(recipe.address);
            break;
        case Failure::NoFreeAddress:
            reason = QStringLiteral("no address from %1 to %2 is free")
                         .arg(recipe.nextFreeFrom)
                         .arg(bus::kHighestStation);
            break;
        case Failure::WrongAddress:
            reason = QStringLiteral("station %1 answered the address change with address %2")
                         .arg(o.oldAddress)
                         .arg(o.reported);
            break;
        case Failure::EchoDiffers:
            reason =
                QStringLiteral("%1 echoed the write of %2 with the value %3").arg(who, reg).arg(o.reported);
            break;
        case Failure::ReadBackDiffers:
            reason = QStringLiteral("%1 of %2 reads back otherwise than written").arg(reg, who);
            break;
        case Failure::RecordFailed:
            status = ExitStatus::RecordFailed;
            reason = text::translated("CommandLine", "the record could not be written");
            break;
        case Failure::OutOfLimits: {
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
            reason = out.join(QStringLiteral("; "));
            break;
        }
        }
    }

    QStringList asFound, written, readBack;
    for (const bus::ParameterResult& p : o.parameters) {
        if (p.asFound)
            asFound << logging::jsonObject({numberCell("register", p.reg), numberCell("value", *p.asFound)});
        if (p.written)
            written << logging::jsonObject(
                {numberCell("register", p.reg), textCell("text", p.text), numberCell("value", *p.written)});
        if (p.readBack)
            readBack << logging::jsonObject(
                {numberCell("register", p.reg), numberCell("value", *p.readBack)});
    }
    const QString time = logging::timestampText(QDateTime::currentDateTimeUtc());
    const QString oldText = o.oldAddress ? QString::number(o.oldAddress) : QString();
    const QString newText = o.newAddress ? QString::number(*o.newAddress) : QString();
    const QString readingJson =
        o.moisture || o.temperature
            ? logging::jsonObject(
                  {rawCell("moisture", o.moisture ? QString::number(*o.moisture) : QString()),
                   rawCell("temperature", o.temperature ? QString::number(*o.temperature) : QString())})
            : QString();
    const QString result = o.passed ? QStringLiteral("pass") : QStringLiteral("fail");
    std::vector<Cell> line{textCell("time", time),
                           textCell("command", QStringLiteral("commission")),
                           textCell("recipe", m_options.recipePath),
                           numberCell("baud", o.baud),
                           rawCell("old_address", oldText),
                           rawCell("new_address", newText),
                           rawCell("as_found", jsonList(asFound)),
                           rawCell("written", jsonList(written)),
                           rawCell("read_back", jsonList(readBack)),
                           rawCell("reading", readingJson),
                           textCell("result", result)};
    if (!o.passed)
        line.push_back(textCell("reason", reason));
    if (m_record && !m_recordFailed) {
        if (const kinds::FileError failure = m_record->append(logging::jsonObject(line)); !failure) {
            fail(text::translated("CommandLine", "the record: %1").arg(recordFailureText(failure)));
            m_recordFailed = true;
        }
    }

    QString sentence =
        o.oldAddress ? QStringLiteral("sensor at %1").arg(o.oldAddress) : QStringLiteral("no sensor");
    if (o.newAddress && *o.newAddress != o.oldAddress)
        sentence += QStringLiteral(", now at %1").arg(*o.newAddress);
    sentence += QStringLiteral(": ") + result;
    if (o.passed)
        sentence += QStringLiteral(", moisture %1 %, temperature %2 ")
                        .arg(reading(o.moisture, 1), reading(o.temperature, 1)) +
                    QString::fromUtf8("℃");
    else
        sentence += QStringLiteral(": ") + reason;
    m_out.row({textCell("time", time), rawCell("old_address", oldText), rawCell("new_address", newText),
               textCell("result", result), textCell("reason", reason)},
              sentence);
    return m_recordFailed ? ExitStatus::RecordFailed : status;
}

} // namespace cli
