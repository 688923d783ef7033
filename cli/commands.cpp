// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/measure/poll_schedule.h"
#include "core/port/host_port.h"

#include "cli/output.h"
#include "cli/report_command.h"
#include "core/address/address_logic.h"
#include "core/calib/calib_math.h"
#include "core/calib/calib_session.h"
#include "core/calib/record_file.h"
#include "core/measure/poll_logic.h"
#include "core/modbus/answer_check.h"
#include "core/modbus/frame.h"
#include "core/numbers/number_rules.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"
#include "core/port/serial_device.h"
#include "core/text/translated.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace cli {

namespace {

// The window's Modbus fields as it starts: function 3, start register 0, two registers.
const char* const kFunctionText = "3";
// The same start text serves two ends: readFields() builds the single reads from it, and
// pollStation() hands it to the decoder so that a poll's answer is read from register 0.
const char* const kStartText = measure::kMeasurementStartText;

// The read-all's rows that its own decoder fills; the later ones are shown as a single read.

// The answer to a poll is read as the window reads it with start register 0.
enum Channel
{
    // The values are indices into PollDisplay::texts, so they must follow the order of the
    // registers in the poll's answer.
    Moisture = 0,
    Temperature = 1
};

// Rows and register numbers are different counts: kRegisterMap and most of the params functions
// take the row, while messages and output name the register.
int rowOf(int reg)
{
    return params::rowOfRegister(reg);
}

QString text(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The station stays text up to here because the frame is filled under the number rules for typed
// fields.
params::ReadFields readFields(const QString& stationText)
{
    return params::ReadFields{stationText, text(kFunctionText), text(kStartText), QString()};
}

// Sealing must come last, as the CRC of an RTU frame covers all the bytes before it. The start
// field is 0, so a caller that holds only a register number, such as readAsFound(), can pass it as
// the offset.
modbus::Frame singleReadFrame(const QString& stationText, int registerOffset)
{
    modbus::Frame frame{};
    params::fillSingleReadFrame(readFields(stationText), registerOffset, frame);
    modbus::sealFrame(frame);
    return frame;
}

// The window's read target and register offset of each raw register: the PT100 as the low
// reference point's read, the voltages as the voltage buttons read them.
struct VoltageRead
{
    int target;
    int offset;
};
// The offset says what to ask for, the target how decodeSingleRead() turns the answer into text. A
// register that is none of the four raw ones gives nullopt, which voltage() turns into a usage
// error.
std::optional<VoltageRead> voltageRead(int reg)
{
    if (reg == params::kRawPt100Offset)
        return VoltageRead{params::kTargetRB, params::kRawPt100Offset};
    for (int k = 0; k < 3; ++k) {
        if (reg == params::voltageReadOffset(k))
            return VoltageRead{params::voltageTarget(k), params::voltageReadOffset(k)};
    }
    return std::nullopt;
}

// The last member tells numbers from text: false here, true in textCell().
Cell number(const char* name, long long value)
{
    return Cell{QString::fromLatin1(name), QString::number(value), false};
}

Cell textCell(const char* name, const QString& value)
{
    return Cell{QString::fromLatin1(name), value, true};
}

// The line as the record names it.
QString lineName(const LineChoice& line)
{
    switch (line.kind) {
    case LineKind::Port:
        return QStringLiteral("COM%1").arg(line.port);
    case LineKind::Device:
        return line.device;
    case LineKind::Tcp:
        return HostPort{line.host, line.tcpPort}.name();
    }
    return QString();
}

// Names the sensor inside a sentence; failure() and the callers' messages put it where their
// wording needs it.
QString stationWho(std::uint8_t station)
{
    return text::translated("CommandLine", "station %1").arg(station);
}

// These words go untranslated into the record's "status" field, so a record reads the same
// whatever language the operator works in.
QString statusWord(ExitStatus status)
{
    switch (status) {
    case ExitStatus::Ok:
        return QStringLiteral("ok");
    case ExitStatus::NoAnswer:
        return QStringLiteral("no valid answer");
    case ExitStatus::Usage:
        return QStringLiteral("usage error");
    case ExitStatus::Refused:
        return QStringLiteral("refused");
    case ExitStatus::PortFailed:
        return QStringLiteral("port failed");
    case ExitStatus::RecordFailed:
        return QStringLiteral("record failed");
    case ExitStatus::OutputFailed:
        return QStringLiteral("output failed");
    case ExitStatus::Clamped:
        return QStringLiteral("clamped");
    }
    return QString();
}

// What a row takes: from the lowest register value a write carries, in the row's units, to the
// bound on the typed number; above the largest register value a scaled value is clamped.
QString writeRange(int row)
{
    // Dividing a register value by the scale gives the number an operator types. With scale 10 and
    // a bound B, numbers up to B are accepted, but those above B/10 are written as B/10.
    const int scale = params::kRegisterMap[static_cast<std::size_t>(row)].scale;
    QString range = text::translated("CommandLine", "register %1 takes values from %2 to %3")
                        .arg(params::registerOfRow(row))
                        .arg(QString::number(static_cast<double>(params::kLowestWritten) / scale, 'g', 10))
                        .arg(params::kWriteBound);
    // With scale 1 the bound on the typed number and the largest register value are the same, so
    // nothing can be clamped and the remark is left out.
    if (scale > 1)
        range += text::translated("CommandLine", ", and writes those above %1 as %1")
                     .arg(QString::number(static_cast<double>(params::kWriteBound) / scale, 'g', 10));
    return range;
}

// Why a calibration stopped, in the command line's words. The segment stopped at lies between
// point coefficients.size() and the next (points counted from 1 here, as typed).
QString moistureFailureText(const calib::MoistureOutcome& outcome)
{
    // One coefficient is finished per segment. If two are there, the third failed, which lies
    // between points 3 and 4, so point is 3.
    const int point = static_cast<int>(outcome.coefficients.size()) + 1;
    switch (outcome.failure) {
    // A bad number is found by its own index, outcome.point, which counts from 0; the segment
    // number above does not apply to it.
    case calib::Failure::BadNumber:
        return text::translated("CommandLine", "the %1 of point %2 is not a number")
            .arg(outcome.field == calib::PointValue::Moisture ? text::translated("CommandLine", "moisture")
                                                              : text::translated("CommandLine", "voltage"))
            .arg(outcome.point + 1);
    case calib::Failure::ZeroDivisor:
        return text::translated("CommandLine", "points %1 and %2 have the same voltage")
            .arg(point)
            .arg(point + 1);
    // Coefficient n belongs to the segment from point n to point n + 1, so the same number names
    // the coefficient and its left point.
    case calib::Failure::Overflow:
        return text::translated("CommandLine", "coefficient %1 overflows: look at points %2 and %3")
            .arg(point)
            .arg(point)
            .arg(point + 1);
    case calib::Failure::None:
        break;
    }
    return QString();
}

// An empty text comes back only when nothing failed; calibratePt100() asks for the text after it
// has seen a failure.
QString temperatureFailureText(const calib::TemperatureOutcome& outcome)
{
    switch (outcome.failure) {
    case calib::Failure::BadNumber: {
        // Two yes-or-no questions sort the four fields: which point, and which of its two values.
        // HighRaw answers no to both, which gives "the raw value of --high is not a number".
        const bool low =
            outcome.field == calib::LineField::LowResistance || outcome.field == calib::LineField::LowRaw;
        const bool resistance = outcome.field == calib::LineField::LowResistance ||
                                outcome.field == calib::LineField::HighResistance;
        return text::translated("CommandLine", "the %1 of --%2 is not a number")
            .arg(resistance ? text::translated("CommandLine", "resistance")
                            : text::translated("CommandLine", "raw value"),
                 low ? QStringLiteral("low") : QStringLiteral("high"));
    }
    case calib::Failure::ZeroDivisor:
        return text::translated("CommandLine", "the raw value of --high must lie above that of --low");
    case calib::Failure::Overflow:
        return outcome.overflowed == calib::LineValue::Slope
                   ? text::translated("CommandLine", "the slope LA overflows: look at both points")
                   : text::translated("CommandLine", "the offset OF overflows: look at the high point");
    case calib::Failure::None:
        break;
    }
    return QString();
}

// The line's statistics as a run ends, as mbpoll gives its summary: three lines on standard
// error, the data on standard output untouched.
QString statisticsText(const modbus::LineCounters& c, const QString& lineName)
{
    // The arg() overload that fills several places at once takes only strings, so the 64-bit
    // counters are turned into text first.
    const auto n = [](std::uint64_t v) { return QString::number(v); };
    return text::translated("CommandLine", "--- %1 statistics ---").arg(lineName) + QLatin1Char('\n') +
           text::translated("CommandLine", "%1 requests: answered %2, time-outs %3, CRC errors %4, "
                                           "exceptions %5, other stations %6, echoes %7")
               .arg(n(c.requests), n(c.answered), n(c.timeouts), n(c.crcErrors), n(c.exceptions),
                    n(c.foreignAnswers), n(c.echoes)) +
           QLatin1Char('\n') +
           text::translated("CommandLine", "response time: median %1 ms, 99th percentile %2 ms")
               .arg(num::millisecondsText(c.responseQuantileUs(0.5)),
                    num::millisecondsText(c.responseQuantileUs(0.99)));
}

// The first failure decides a run's status.
void keepFirst(ExitStatus& status, ExitStatus failure)
{
    // Only Ok is ever replaced: a run that meets NoAnswer and later Refused ends as NoAnswer.
    if (status == ExitStatus::Ok)
        status = failure;
}

} // namespace

// A null line is allowed for commands that send nothing, such as ports and report. m_master then
// stays empty, and since the methods that send a request use it without asking, they must not be
// run on such a session.
Session::Session(const Options& options, Output& output, QIODevice* line, calib::RecordFile* record)
    : m_options(options), m_line(line), m_out(output), m_record(record)
{
    // Set before the return for a null line, so that each session has them. The run id ties
    // together the record lines one calibration writes, and the start date is what the reference's
    // due date is compared with.
    m_calibration.run = calib::newRunId();
    m_calibration.started = QDateTime::currentDateTimeUtc();
    if (!line)
        return;
    modbus::MasterSettings settings;
    settings.baud = options.baud;
    settings.timeoutMs = options.timeoutMs;
    // A scan asks each address once unless told otherwise: most addresses have no sensor.
    settings.retries = options.command == Command::Scan && !options.retriesGiven ? 0 : options.retries;
    m_master = std::make_unique<modbus::CheckedMaster>(*line, settings);
    // Every finished transaction is counted here, whichever method began it, so the statistics at
    // the end also include quiet polls whose failures print nothing. The connection has no context
    // object and ends with m_master, which the session owns.
    QObject::connect(m_master.get(), &modbus::CheckedMaster::transactionFinished,
                     [this](const modbus::Transaction& t) { m_counters.add(t); });
    if (options.verbose) {
        QObject::connect(m_master.get(), &modbus::CheckedMaster::requestSent,
                         [this](const modbus::Frame& frame) {
                             m_out.trace(QStringLiteral("-> ") + modbus::echoText(frame));
                         });
        QObject::connect(
            m_master.get(), &modbus::CheckedMaster::bytesReceived,
            [this](const QByteArray& bytes) { m_out.trace(QStringLiteral("<-") + modbus::dumpText(bytes)); });
    }
}

Session::~Session() = default;

// Called while run() is still on the stack, from an event loop it is waiting in. The flag is set
// first because the loops that wake up look at it: the master gives up its transaction, pause()
// returns false, and the command ends at its next check.
void Session::interrupt()
{
    m_interrupted = true;
    if (m_master)
        m_master->interrupt();
    // The pointer is set only while pause() is waiting; at other times there is no loop to end.
    if (m_pauseLoop)
        m_pauseLoop->quit();
}

// A session without a line has no master to tell, so this and lineReturned() do nothing there.
void Session::lineLost(const QString& reason)
{
    if (m_master)
        m_master->lineLost(reason);
}

void Session::lineReturned()
{
    if (m_master)
        m_master->lineReturned();
}

// Tells a repeated poll from everything else: count 0 or 5 on a device path gives true, count 1
// gives false, and so does any count over TCP. poll() uses it to go on or stop, pollStation() to
// choose the message.
bool Session::outlastsLoss(const Options& options)
{
    // A serial device comes back at its path; a closed connection is not dialled again.
    return options.command == Command::Poll && options.count != 1 && options.line.kind != LineKind::Tcp;
}

// Returns false when the run was interrupted, before the wait or during it, so a caller can leave
// its loop on the result alone. A wait that is already over returns at once: due at 3000 ms with
// 3200 ms gone asks for -200 ms.
bool Session::pause(qint64 ms)
{
    if (m_interrupted)
        return false;
    if (ms <= 0)
        return true;
    // A nested event loop rather than a sleep: signals, timers and the interruption are still
    // handled while the command waits.
    QEventLoop loop;
    m_pauseLoop = &loop;
    // A coarse timer may be off by 5 percent, half a second at an interval of 10 seconds; the
    // precise type keeps to milliseconds.
    QTimer::singleShot(static_cast<int>(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
    // Cleared before the local loop is destroyed, or a later interrupt() would call quit() on an
    // object that is gone.
    m_pauseLoop = nullptr;
    // The timer and interrupt() both end the loop in the same way; only the flag tells which it
    // was.
    return !m_interrupted;
}

// Besides printing, it keeps the text: writeResults() puts the last message into the record as the
// reason a calibration stopped. A later call replaces an earlier one, so the message meant for the
// record must come last.
void Session::fail(const QString& message)
{
    m_lastMessage = message;
    m_out.message(message);
}

// Only builds the sentence; printing and the exit status are left to the caller. An answered
// transaction gives an empty text.
QString Session::failure(const QString& what, const QString& who, const modbus::Transaction& t) const
{
    using Status = modbus::Transaction::Status;
    switch (t.status) {
    case Status::Exception:
        // The three strings go in together as %1 to %3, then the last arg() fills the lowest place
        // still open, %4.
        return text::translated("CommandLine", "%1 refused %2: %3 (exception %4)")
            .arg(who, what, modbus::exceptionName(t.exceptionCode))
            .arg(t.exceptionCode);
    case Status::NoAnswer: {
        QString message =
            text::translated("CommandLine", "no answer from %1 to %2 (%3 attempts, time-out %4 ms)")
                .arg(who, what)
                .arg(t.attempts)
                .arg(t.timeoutMs);
        // Bytes that belong to no answer and an answer cut short are counted apart, and one
        // message can report both, so these are two separate tests.
        if (t.strayBytes > 0)
            message +=
                text::translated("CommandLine",
                                 "; %1 bytes came that were no answer to it (another station, or noise)")
                    .arg(t.strayBytes);
        if (t.partialBytes > 0)
            message += text::translated("CommandLine", "; an answer stopped short after %1 bytes")
                           .arg(t.partialBytes);
        // COM1 may have become /dev/ttyS0: say where nothing answered.
        if (!m_lineName.isEmpty())
            message += QStringLiteral(" on ") + m_lineName;
        return message;
    }
    case Status::BadCrc:
        return text::translated("CommandLine", "the answer from %1 to %2 had a bad CRC (%3 attempts)")
            .arg(who, what)
            .arg(t.attempts);
    case Status::Malformed:
        // The ambiguous case has the status Malformed too, so it must be tested first; the general
        // text would blame a single frame for not fitting.
        if (t.ambiguous)
            return text::translated("CommandLine",
                                    "two answers from %1 to %2 came that cannot be told apart (one is "
                                    "the late answer of an earlier request)")
                .arg(who, what);
        return text::translated("CommandLine", "%1 answered %2 with a frame that does not fit it:%3")
            .arg(who, what, modbus::dumpText(t.answer));
    case Status::LineLost:
        // The loss concerns the line and not one station or request, so its own reason is given
        // without who and what.
        return t.lineError;
    case Status::Interrupted:
        return text::translated("CommandLine", "interrupted");
    case Status::Answered:
        break;
    }
    return QString();
}

// The common way to one checked answer. On success the whole frame comes back and status is left
// alone; on failure the message is already printed and status changed, so the caller has only to
// return.
std::optional<QByteArray> Session::request(const modbus::Expectation& expectation, const QString& what,
                                           const QString& who, ExitStatus& status)
{
    const modbus::Transaction t = m_master->transact(expectation);
    // Kept because nullopt does not say why there is no answer; poll() and scan() need to tell a
    // lost line from a silent sensor.
    m_lastTransaction = t.status;
    if (t.status == modbus::Transaction::Status::Answered)
        return t.answer;
    fail(failure(what, who, t));
    // Only an exception proves that the sensor is there and refuses. Time-outs, bad CRCs, a lost
    // line and an interruption all count as NoAnswer.
    keepFirst(status, t.status == modbus::Transaction::Status::Exception ? ExitStatus::Refused
                                                                         : ExitStatus::NoAnswer);
    return std::nullopt;
}

// Gives moisture and temperature as display texts. With quiet set, plain silence prints nothing,
// but a bad CRC, an exception or a malformed frame is still reported, and status changes either
// way.
std::optional<std::pair<QString, QString>> Session::pollStation(std::uint8_t station, ExitStatus& status,
                                                                bool quiet)
{
    const modbus::Frame frame = measure::measurementPollFrame(QString::number(station));
    const modbus::Transaction t = m_master->transact(modbus::expectRegisters(frame));
    m_lastTransaction = t.status;
    if (t.status != modbus::Transaction::Status::Answered) {
        // Tested before the general message, because a poll that goes on after the loss has to say
        // so; failure() would give the bare reason.
        if (t.status == modbus::Transaction::Status::LineLost && outlastsLoss(m_options))
            fail(text::translated("CommandLine", "no answer to the poll: %1; polling goes on when it is back")
                     .arg(t.lineError));
        else if (!quiet || t.status != modbus::Transaction::Status::NoAnswer)
            fail(failure(text::translated("CommandLine", "the poll"), stationWho(station), t));
        keepFirst(status, t.status == modbus::Transaction::Status::Exception ? ExitStatus::Refused
                                                                             : ExitStatus::NoAnswer);
        return std::nullopt;
    }
    // Only an answer that has passed expectRegisters() gets here, and the two dereferences below
    // count on both values being present.
    const measure::PollDisplay display = measure::decodePollAnswer(t.answer, text(kStartText));
    return std::make_pair(*display.texts[Moisture], *display.texts[Temperature]);
}

ExitStatus Session::run()
{
    // The command's own rows and messages come first, then the line is settled, then the
    // statistics are printed, so the figures cover all the requests of the run.
    const ExitStatus status = runCommand();
    // Whoever uses the line next must not get the late answers of a request retried here.
    if (m_master)
        m_master->settle();
    // A run cut by its output failing (a full disk, a reader gone) says only that.
    if (m_counters.requests > 0 && !m_out.failed())
        m_out.trace(statisticsText(m_counters, m_lineName));
    // Failed output changes the status only of a run that was otherwise fine. One that already
    // ended with Refused or NoAnswer keeps that, as the earlier cause.
    if (m_out.failed() && status == ExitStatus::Ok)
        return ExitStatus::OutputFailed;
    return status;
}

ExitStatus Session::runCommand()
{
    // An empty stations list means one station as typed, and an empty bauds list for a scan means
    // the one rate of the line; otherwise the variant for several takes over.
    switch (m_options.command) {
    case Command::Poll:
        return m_options.stations.empty() ? poll() : pollBus();
    case Command::Read:
        // read(), readAll() and voltage() take the text of the station for the frame and its
        // number for the messages, both from m_options. Whoever runs them for several stations
        // must keep the two in step.
        return forEachStation(&Session::read);
    case Command::Write:
        return write();
    case Command::ReadAll:
        return forEachStation(&Session::readAll);
    case Command::Voltage:
        return forEachStation(&Session::voltage);
    case Command::Address:
        return address();
    case Command::SetAddress:
        return setAddress();
    case Command::Scan:
        return m_options.bauds.empty() ? scan() : scanRates();
    case Command::CalibrateMoisture:
        return calibrateMoisture();
    case Command::CalibratePt100:
        return calibratePt100();
    case Command::Report:
        return runReport(m_options, m_out);
    case Command::Find:
        return find();
    case Command::Commission:
        return commission();
    case Command::Ports:
        return ports();
    }
    // Not reached for any of the enumerators above; it gives a value outside them a defined
    // result.
    return ExitStatus::Usage;
}

// Sends nothing, so it works without a line. An empty list of devices prints no rows and still
// counts as Ok.
ExitStatus Session::ports()
{
    for (const SerialDeviceEntry& entry : listSerialDevices()) {
        // A device with no COM number gets an empty cell in the structured output and a "-" in the
        // text, where a blank would shift the columns.
        const QString port = entry.comPort > 0 ? QStringLiteral("COM%1").arg(entry.comPort) : QString();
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
        // All six cells are given even when empty, so each row has the same columns; the text form
        // leaves out what the device does not tell.
        m_out.row({textCell("port", port), textCell("device", entry.device), textCell("by-id", entry.byId),
                   textCell("manufacturer", entry.manufacturer), textCell("product", entry.product),
                   textCell("serial", entry.serialNumber)},
                  text.join(QStringLiteral("  ")));
    }
    return ExitStatus::Ok;
}

// Failed polls do not end the run. The first failure is kept as the status while later polls go
// on, so a run with one time-out among good answers still ends as NoAnswer.
ExitStatus Session::poll()
{
    ExitStatus status = ExitStatus::Ok;
    const int count = m_options.count;
    // A single poll needs no progress, and an endless one (count 0) has no total to show.
    const bool showProgress = count > 1;
    // Intervals are measured on an elapsed timer and not by the time of day, so setting the system
    // clock does not upset the schedule; the timestamps of the rows come from the UTC clock.
    QElapsedTimer clock;
    clock.start();
    measure::PollSchedule schedule(m_options.intervalMs);
    for (int k = 0; count == 0 || k < count; ++k) {
        // The first poll goes out at once. Later ones wait for the time that is left, and an
        // interruption during the wait ends the run.
        if (k > 0 && !pause(schedule.nextDue() - clock.elapsed()))
            break;
        // Needed for the first round, which skips pause() and would otherwise send a request after
        // an interruption.
        if (m_interrupted)
            break;
        // The start is noted before the request goes out, so the wait for the answer is not part
        // of that reading.
        schedule.pollStarted(clock.elapsed());
        // A status for this poll alone. It joins the run's status only when the poll was not
        // interrupted, so stopping an endless poll by hand does not turn a good run into NoAnswer.
        ExitStatus pollStatus = ExitStatus::Ok;
        const auto values = pollStation(m_options.station, pollStatus);
        if (values) {
            // Taken once for both forms of the row, so that the cells and the text carry the same
            // time.
            const QDateTime now = QDateTime::currentDateTimeUtc();
            const QString time = logging::timestampText(now);
            m_out.row(logging::pollCells(now, m_options.station, values->first, values->second),
                      time + QStringLiteral("  station ") + QString::number(m_options.station) +
                          QStringLiteral("  moisture ") + values->first + QStringLiteral(" %  temperature ") +
                          values->second + QString::fromUtf8(" ℃"));
            // Nobody can see further rows, so polling stops; run() then turns an otherwise good
            // status into OutputFailed.
            if (m_out.failed())
                break;
        } else if (m_interrupted) {
            break;
        } else {
            keepFirst(status, pollStatus);
            // A timed poll goes on: the polls while the device is gone go unanswered.
            if (m_lastTransaction == modbus::Transaction::Status::LineLost) {
                // Without a device that can come back at its path, each further poll would fail in
                // the same way.
                if (!outlastsLoss(m_options))
                    break;
                // The wait for the device runs on the event loop, also at interval 0.
                schedule.notBefore(clock.elapsed() + DeviceWatch::kRetryMs);
            }
        }
        if (showProgress)
            m_out.progress(text::translated("CommandLine", "poll %1/%2").arg(k + 1).arg(count));
    }
    // All the ways out of the loop come through here, so the progress line is closed before
    // anything else is printed.
    m_out.endProgress();
    return status;
}

// One request for each register, in the order given. The first failure ends the command, and the
// rows printed before it stand.
ExitStatus Session::read()
{
    ExitStatus status = ExitStatus::Ok;
    for (const int reg : m_options.registers) {
        const int row = rowOf(reg);
        const modbus::Frame frame = singleReadFrame(m_options.stationText, params::rowReadOffset(row));
        const auto answer = request(modbus::expectRegisters(frame),
                                    text::translated("CommandLine", "the read of register %1").arg(reg),
                                    stationWho(m_options.station), status);
        if (!answer)
            return status;
        // As the read-all shows it, so that a register reads as one number wherever it is read.
        const std::uint16_t raw = *modbus::registerAt(*answer, 3);
        const QString shown = params::readAllText(row, raw);
        m_out.row({number("register", reg), textCell("value", shown), number("raw", raw)},
                  QStringLiteral("register %1: %2").arg(reg).arg(shown));
        if (m_out.failed())
            break;
    }
    return status;
}

// The result tells how far the exchange came: echoed once the write was answered, readBack once
// the register was read again. readValue and readText mean something only with readBack set.
Session::WriteResult Session::writeAndReadBack(int row, const modbus::Frame& frame, std::uint16_t written)
{
    WriteResult result;
    const int reg = params::registerOfRow(row);
    const QString who = stationWho(m_options.station);
    const auto echo =
        request(modbus::expectEcho(frame),
                text::translated("CommandLine", "the write of register %1").arg(reg), who, result.status);
    if (!echo)
        return result;
    // Set before the echoed value is compared: even with a wrong value in the echo the sensor has
    // taken a write, and writeResults() must record it.
    result.echoed = true;
    // In the echo of a single-register write the value starts at byte 4, after station, function
    // and the two bytes of the register number.
    const auto echoedValue = modbus::registerAt(*echo, 4);
    // The left side is an optional, so a missing value also counts as different; the message then
    // shows 0 for it.
    if (echoedValue != written) {
        fail(text::translated("CommandLine", "%1 echoed the write of register %2 with the value %3, not %4")
                 .arg(who)
                 .arg(reg)
                 .arg(echoedValue.value_or(0))
                 .arg(written));
        result.status = ExitStatus::Refused;
        return result;
    }
    // The echo only repeats the request. What the register now holds is known only from a fresh
    // read.
    const modbus::Frame readBack = singleReadFrame(m_options.stationText, params::rowReadOffset(row));
    const auto answer =
        request(modbus::expectRegisters(readBack),
                text::translated("CommandLine", "the read-back of register %1").arg(reg), who, result.status);
    if (!answer)
        return result;
    result.readBack = true;
    // In the answer to a read the first register starts at byte 3, after station, function and
    // byte count.
    result.readValue = *modbus::registerAt(*answer, 3);
    result.readText = params::decodeSingleRead(*answer, params::rowTarget(row))->text;
    // readBack stays true here, which lets writeResults() tell a differing value from a read that
    // failed.
    if (result.readValue != written) {
        fail(text::translated("CommandLine", "register %1 of %2 reads back %3 after %4 was written")
                 .arg(reg)
                 .arg(who)
                 .arg(result.readValue)
                 .arg(written));
        result.status = ExitStatus::Refused;
    }
    return result;
}

ExitStatus Session::write()
{
    const int reg = m_options.registers.front();
    const int row = rowOf(reg);
    // Checks the typed value and builds the frame in one step. A refused value ends the command
    // before anything is sent, with the range the register takes in the message.
    const params::WriteRequest planned = params::buildWrite(row, m_options.valueText, m_options.stationText);
    if (!planned) {
        fail(text::translated("CommandLine", "write: VALUE '%1' cannot be written to register %2: %3 (%4)")
                 .arg(m_options.valueText)
                 .arg(reg)
                 .arg(kinds::refusalText(planned.kind()), writeRange(row)));
        return ExitStatus::Usage;
    }
    // Taken from the finished frame and not from the typed text, so scaling and clamping are
    // already in it: with scale 10, a typed 12.3 is compared as 123.
    const std::uint16_t written = *modbus::registerAt(modbus::frameBytes(*planned), 4);
    const WriteResult result = writeAndReadBack(row, *planned, written);
    // The row is shown even when the value read back differs, so the output has both numbers
    // beside the error message.
    if (result.readBack) {
        m_out.row({number("register", reg), textCell("value", m_options.valueText),
                   number("written", written), textCell("read", result.readText)},
                  QStringLiteral("register %1: wrote %2, reads back %3")
                      .arg(reg)
                      .arg(written)
                      .arg(result.readText));
    }
    // Looked at only after the write and the read-back agree: Clamped means that the sensor holds
    // the value, if not the one typed. A real failure keeps its own status.
    if (result.status == ExitStatus::Ok && params::writeIsClamped(row, m_options.valueText)) {
        fail(text::translated("CommandLine", "write: VALUE '%1' is above what register %2 holds: it was "
                                             "written as %3, the largest value")
                 .arg(m_options.valueText)
                 .arg(reg)
                 .arg(params::rowText(row, written)));
        return ExitStatus::Clamped;
    }
    return result.status;
}

// All rows come from a single request, so either the whole answer is shown or nothing.
ExitStatus Session::readAll()
{
    ExitStatus status = ExitStatus::Ok;
    modbus::Frame frame{};
    params::fillReadAllFrame(readFields(m_options.stationText), frame);
    modbus::sealFrame(frame);
    const auto answer =
        request(modbus::expectRegisters(frame), text::translated("CommandLine", "the read-all"),
                stationWho(m_options.station), status);
    if (!answer)
        return status;
    const auto registers = modbus::announcedRegisters(*answer);
    if (m_options.recipeFormat)
        return writeRecipe(registers);
    // The registers follow each other without a gap from kReadAllFirstRegister, so the position in
    // the answer is also the row.
    for (int row = 0; row < static_cast<int>(registers.size()); ++row) {
        const int reg = params::kReadAllFirstRegister + row;
        const std::uint16_t raw = *registers[static_cast<std::size_t>(row)];
        const QString shown = params::readAllText(row, raw);
        m_out.row({number("register", reg), textCell("value", shown), number("raw", raw)},
                  QStringLiteral("register %1: %2").arg(reg).arg(shown));
    }
    return status;
}

// The JSON is printed only at the very end. A failed read on the way returns early, so no half
// recipe can reach a file.
ExitStatus Session::writeRecipe(const std::vector<std::optional<std::uint16_t>>& registers)
{
    // Each value as read-all shows it, which the recipe's write turns back into the same register.
    QJsonObject parameters;
    // Bounded by both counts, since the answer may hold more registers than the map has rows; a
    // register without a value is left out.
    for (int row = 0; row < static_cast<int>(registers.size()) && row < params::kRowCount; ++row) {
        if (registers[static_cast<std::size_t>(row)])
            parameters.insert(QString::number(params::registerOfRow(row)),
                              params::readAllText(row, *registers[static_cast<std::size_t>(row)]));
    }
    // The read-all stops short of the PT100's slope and offset: each is read on its own.
    ExitStatus status = ExitStatus::Ok;
    // Starts where the answer ended, so no row is read twice, and does nothing if the answer
    // covered the whole map.
    for (int row = static_cast<int>(registers.size()); row < params::kRowCount; ++row) {
        const int reg = params::registerOfRow(row);
        const auto answer = request(modbus::expectRegisters(singleReadFrame(m_options.stationText, reg)),
                                    text::translated("CommandLine", "the read of register %1").arg(reg),
                                    stationWho(m_options.station), status);
        if (!answer)
            return status;
        parameters.insert(QString::number(reg), params::readAllText(row, *modbus::registerAt(*answer, 3)));
    }
    // The rate is the one this run talked to the sensor with, not a value read from it.
    QJsonObject recipe{{QStringLiteral("baud"), m_options.baud}, {QStringLiteral("parameters"), parameters}};
    // The replacement keeps its own address unless the old one's is asked for.
    recipe.insert(QStringLiteral("address"),
                  m_options.withAddress ? QJsonValue(m_options.station) : QJsonValue(bus::kKeepAddress));
    // toJson() ends indented text with a line break, which trimmed() takes away.
    m_out.text(QString::fromUtf8(QJsonDocument(recipe).toJson(QJsonDocument::Indented)).trimmed());
    return status;
}

ExitStatus Session::voltage()
{
    ExitStatus status = ExitStatus::Ok;
    for (const int reg : m_options.registers) {
        const auto how = voltageRead(reg);
        if (!how)
            return ExitStatus::Usage; // the options admit only the raw registers
        const modbus::Frame frame = singleReadFrame(m_options.stationText, how->offset);
        const auto answer = request(modbus::expectRegisters(frame),
                                    text::translated("CommandLine", "the read of register %1").arg(reg),
                                    stationWho(m_options.station), status);
        if (!answer)
            return status;
        // The target picks the conversion, so the same raw number reads differently as a PT100
        // value or a voltage.
        const QString shown = params::decodeSingleRead(*answer, how->target)->text;
        m_out.row({number("register", reg), textCell("value", shown)},
                  QStringLiteral("register %1: %2").arg(reg).arg(shown));
    }
    return status;
}

// Asks the sensor for its address without knowing it, so the --station option plays no part, and
// the answer's sender cannot be predicted.
ExitStatus Session::address()
{
    ExitStatus status = ExitStatus::Ok;
    modbus::Expectation expectation = modbus::expectRegisters(address::readAddressFrame());
    expectation.anyStation = true; // the sensor answers from its own address
    const auto answer =
        request(expectation, text::translated("CommandLine", "the address read (to address 250)"),
                text::translated("CommandLine", "the sensor"), status);
    if (!answer)
        return status;
    const QString found = *address::addressText(*answer, address::kReadAnswerByte);
    // The broadcast address and the asking address are no sensor's own.
    const int claimed = found.toInt();
    // toInt() gives 0 for a text that is no number, so such an answer ends here too.
    if (claimed == 0 || claimed == address::kReadAddress) {
        fail(text::translated(
                 "CommandLine",
                 "the sensor answered the address read with address %1, which is no sensor's address")
                 .arg(claimed));
        return ExitStatus::NoAnswer;
    }
    // The address comes as text but is marked as a number, as in the rows that number() builds.
    m_out.row({Cell{QStringLiteral("address"), found, false}}, QStringLiteral("address ") + found);
    return status;
}

ExitStatus Session::setAddress()
{
    // Both addresses are checked as typed before anything is sent, so a refused one leaves the
    // sensor where it is.
    const address::ChangeCheck check =
        address::checkAddressChange(m_options.stationText, m_options.newAddressText);
    if (!check) {
        fail(text::translated("CommandLine", "set-address: NEW '%1' is refused for station %2: %3")
                 .arg(m_options.newAddressText)
                 .arg(m_options.station)
                 .arg(kinds::refusalText(check.kind())));
        return ExitStatus::Usage;
    }
    const address::AddressChange change = *check;
    ExitStatus status = ExitStatus::Ok;
    const modbus::Frame frame = address::changeAddressFrame(change);
    const modbus::Expectation expectation = modbus::expectAddressChange(frame);
    // After an unclear answer (none, a bad CRC, a frame that fits nothing) the sensor may well
    // have moved: the new address is asked first, and only then the change tried again.
    const int attempts = m_options.retries + 1;
    modbus::Transaction t;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        // Repeating is the loop's work, hence the 0 for the master: a blind repeat would go to an
        // address the sensor may already have left.
        t = m_master->transact(expectation, 0);
        m_lastTransaction = t.status;
        // An exception, a lost line or an interruption is a clear end, as is an answer, and leaves
        // the loop. The other three leave open whether the sensor took the change.
        const bool unclear = t.status == modbus::Transaction::Status::NoAnswer ||
                             t.status == modbus::Transaction::Status::BadCrc ||
                             t.status == modbus::Transaction::Status::Malformed;
        if (!unclear)
            break;
        ExitStatus ignored = ExitStatus::Ok;
        // Silence at the new address is expected if the change was lost, so it is not reported and
        // does not touch the status. With 2 retries the order is change, poll, change, poll,
        // change, poll.
        if (pollStation(change.newAddress, ignored, true)) {
            m_out.row(
                {number("station", change.oldAddress), number("address", change.newAddress)},
                QStringLiteral("station %1 is now station %2").arg(change.oldAddress).arg(change.newAddress));
            return ExitStatus::Ok;
        }
    }
    if (t.status != modbus::Transaction::Status::Answered) {
        // Each transaction counted only its own try. The texts that show the number, for silence
        // and a bad CRC, are reached only after the whole loop, so the total is right for them.
        t.attempts = attempts;
        fail(
            failure(text::translated("CommandLine", "the address change"), stationWho(change.oldAddress), t));
        return t.status == modbus::Transaction::Status::Exception ? ExitStatus::Refused
                                                                  : ExitStatus::NoAnswer;
    }
    const std::optional<QByteArray> answer = t.answer;
    // The sensor's own answer carries the new address in byte 3; an echo carries the request's.
    const int reportedAt = answer->size() == static_cast<int>(frame.size()) ? 5 : address::kChangeAnswerByte;
    // An answer as long as the request is taken for an echo. There the address is the low byte of
    // the value, byte 5, as bytes 4 and 5 hold the value with its high byte first.
    const QString reported = *address::addressText(*answer, reportedAt);
    if (reported != QString::number(change.newAddress)) {
        fail(text::translated("CommandLine", "%1 answered the address change with address %2, not %3")
                 .arg(stationWho(change.oldAddress), reported)
                 .arg(change.newAddress));
        return ExitStatus::Refused;
    }
    // The answer came from the old address; only a poll at the new one shows that the sensor
    // really listens there.
    if (!pollStation(change.newAddress, status)) {
        fail(text::translated("CommandLine", "station %1 took the change, but no sensor answers a poll at %2")
                 .arg(change.oldAddress)
                 .arg(change.newAddress));
        return ExitStatus::NoAnswer;
    }
    m_out.row({number("station", change.oldAddress), number("address", change.newAddress)},
              QStringLiteral("station %1 is now station %2").arg(change.oldAddress).arg(change.newAddress));
    return ExitStatus::Ok;
}

ExitStatus Session::scan()
{
    int found = 0;
    // Both ends are asked, so 10 to 20 makes 11 stations.
    const int total = m_options.to - m_options.from + 1;
    // Counted in an int and narrowed only for the call: an 8-bit counter would wrap to 0 after 255
    // and never pass that upper end.
    for (int station = m_options.from; station <= m_options.to && !m_interrupted; ++station) {
        m_out.progress(text::translated("CommandLine", "scan: station %1 (%2 of %3), %4 found")
                           .arg(station)
                           .arg(station - m_options.from + 1)
                           .arg(total)
                           .arg(found));
        // A station that does not answer is a normal result here, so single failures do not decide
        // the scan's status; only the number found does.
        ExitStatus ignored = ExitStatus::Ok;
        const auto values = pollStation(static_cast<std::uint8_t>(station), ignored, true);
        // Ends the scan even if sensors were found before: the remaining addresses could not be
        // asked, and Ok would make the list look complete.
        if (m_lastTransaction == modbus::Transaction::Status::LineLost)
            return ExitStatus::NoAnswer;
        if (!values)
            continue;
        ++found;
        m_out.row({number("station", station), textCell("moisture", values->first),
                   textCell("temperature", values->second)},
                  QStringLiteral("station %1: moisture %2 %, temperature %3")
                          .arg(station)
                          .arg(values->first, values->second) +
                      QString::fromUtf8(" ℃"));
    }
    m_out.endProgress();
    if (found > 0)
        return ExitStatus::Ok;
    // After an interruption part of the range was never asked, so the message that no sensor
    // answered there would be untrue.
    if (!m_interrupted)
        fail(text::translated("CommandLine", "scan: no sensor answered at addresses %1 to %2")
                 .arg(m_options.from)
                 .arg(m_options.to));
    return ExitStatus::NoAnswer;
}

// Both failures end in the same exit status, so only this text tells the operator whether the
// record could not be opened or not be written.
QString recordFailureText(const kinds::FileError& failure)
{
    const QString reason = kinds::fileErrorReason(failure);
    if (failure.kind == kinds::FileError::Kind::Open)
        return text::translated("CommandLine", "cannot open the record %1: %2").arg(failure.path, reason);
    return text::translated("CommandLine", "cannot write the record %1: %2").arg(failure.path, reason);
}

// Without a record there is nothing to lose, so that counts as success and callers can test the
// result without asking whether a record is kept.
bool Session::appendLine(const QString& line)
{
    if (!m_record)
        return true;
    const kinds::FileError failure = m_record->append(line);
    if (failure)
        return true;
    fail(recordFailureText(failure));
    // Outlives the call: writeResults() looks at it where another failure is already being
    // recorded.
    m_recordFailed = true;
    return false;
}

// Copies the options into the calibration and touches neither points nor results, so it can run
// before each record line without harm.
void Session::describeCalibration()
{
    calib::Session& s = m_calibration;
    s.station = m_options.station;
    s.baud = m_options.baud;
    // Gives for instance "9600,N,8,1": rate, no parity, 8 data bits, 1 stop bit.
    s.lineSettings = QStringLiteral("%1,N,8,1").arg(m_options.baud);
    s.port = m_lineName.isEmpty() ? lineName(m_options.line) : m_lineName;
    s.program = QStringLiteral("tr58h61-cli");
    s.probeSerial = m_options.probeSerial;
    s.probeTag = m_options.probeTag;
    s.site = m_options.site;
    s.job = m_options.job;
    s.operatorName = m_options.operatorName;
    s.instrument = m_options.reference;
    s.referenceSerial = m_options.referenceSerial;
    s.referenceCertificate = m_options.referenceCertificate;
    s.referenceDue = m_options.referenceDue;
    s.ambientTemperature = m_options.ambientTemperature;
    s.ambientHumidity = m_options.ambientHumidity;
    s.tolerance = m_options.tolerance;
}

// The description must be filled in first, since the due date is compared from m_calibration. This
// only warns: it prints with message() and not fail(), so neither the status nor the text kept for
// the record changes.
void Session::warnOfOverdueReference()
{
    describeCalibration();
    if (calib::referenceOverdue(m_calibration, m_calibration.started.date()))
        m_out.message(
            text::translated("CommandLine", "warning: the reference instrument's calibration was due on %1")
                .arg(m_options.referenceDue.toString(Qt::ISODate)));
}

bool Session::recordStart()
{
    if (!m_record)
        return true;
    describeCalibration();
    QJsonObject object = calib::recordObject(m_calibration);
    // insert() replaces a key that is already there, so the line says "unfinished" whatever
    // outcome the calibration holds at this moment. If the run dies, this line remains as the
    // trace of it.
    object.insert(QStringLiteral("event"), QStringLiteral("started"));
    object.insert(QStringLiteral("outcome"), QStringLiteral("unfinished"));
    return appendLine(calib::recordLine(object));
}

bool Session::appendRecord(ExitStatus status, calib::Outcome outcome, const QString& message)
{
    if (!m_record)
        return true;
    calib::Session& s = m_calibration;
    // Set before the object is built, so the closing line carries the end time.
    s.finished = QDateTime::currentDateTimeUtc();
    describeCalibration();
    // An interruption makes a write or read fail, and the record should then say Abandoned and not
    // Failed. Only a calibration that was carried through keeps its outcome when the interruption
    // comes late.
    s.outcome = m_interrupted && outcome != calib::Outcome::Calibrated ? calib::Outcome::Abandoned : outcome;
    s.message = message;
    // The record's own format, with the exit status a script saw beside it.
    QJsonObject object = calib::recordObject(s);
    // Word and number go together, such as "refused" and 3.
    object.insert(QStringLiteral("status"), statusWord(status));
    object.insert(QStringLiteral("exit"), static_cast<int>(status));
    return appendLine(calib::recordLine(object));
}

// All or nothing: the values go into the calibration only when each register was read, so the
// record never shows a partial state as what was found.
bool Session::readAsFound(const std::vector<int>& registers, ExitStatus& status)
{
    std::vector<calib::RegisterValue> found;
    for (int reg : registers) {
        const auto answer =
            request(modbus::expectRegisters(singleReadFrame(m_options.stationText, reg)),
                    text::translated("CommandLine", "the read of register %1 as found").arg(reg),
                    stationWho(m_options.station), status);
        if (!answer)
            return false;
        found.push_back({reg, *modbus::registerAt(*answer, 3)});
    }
    m_calibration.asFound = found;
    return true;
}

// Without --write the results are only shown and recorded. With it the order is fixed: check all,
// read what the sensor holds, record the start, then write and read back one register at a time.
ExitStatus Session::writeResults(const std::vector<std::pair<int, QString>>& results)
{
    m_calibration.computed.clear();
    // Each result is kept as text and as the register value it would be written as, also when
    // nothing is written.
    for (const auto& [reg, value] : results)
        m_calibration.computed.push_back({reg, value, params::registerValueToWrite(rowOf(reg), value)});

    if (!m_options.write) {
        for (const auto& [reg, value] : results)
            m_out.row({number("register", reg), textCell("value", value)},
                      QStringLiteral("register %1: %2").arg(reg).arg(value));
        if (!appendRecord(ExitStatus::Ok, calib::Outcome::Computed, QString()))
            return ExitStatus::RecordFailed;
        return ExitStatus::Ok;
    }

    // Every result is checked before the first is written, so a refused one leaves the sensor
    // as it was.
    struct Planned
    {
        // The frame that passed the check is kept and later sent as it is, with the value it
        // carries to compare the read-back with.
        int reg;
        QString value;
        modbus::Frame frame;
        std::uint16_t written;
    };
    std::vector<Planned> plan;
    for (const auto& [reg, value] : results) {
        const params::WriteRequest request = params::buildWrite(rowOf(reg), value, m_options.stationText);
        if (!request) {
            const QString message =
                text::translated("CommandLine", "%1: the result %2 for register %3 cannot be written: %4")
                    .arg(commandName(m_options.command), value)
                    .arg(reg)
                    .arg(kinds::refusalText(request.kind()));
            fail(message);
            // The refusal decides the status whether or not the record takes this line; a failing
            // record prints its own message.
            appendRecord(ExitStatus::Usage, calib::Outcome::Refused, message);
            return ExitStatus::Usage;
        }
        plan.push_back({reg, value, *request, *modbus::registerAt(modbus::frameBytes(*request), 4)});
    }

    ExitStatus status = ExitStatus::Ok;
    // What the sensor held is kept before anything of it changes.
    std::vector<int> registers;
    for (const Planned& p : plan)
        registers.push_back(p.reg);
    if (!readAsFound(registers, status)) {
        appendRecord(status, calib::Outcome::Failed, m_lastMessage);
        // Read after appendRecord(), which may itself have failed; the loss of the record then
        // outranks the failed read.
        return m_recordFailed ? ExitStatus::RecordFailed : status;
    }
    // The record shows the run before the sensor changes: a run killed half-way is in it.
    if (!recordStart()) {
        // Up to here the sensor has only been read, so this message holds true.
        fail(text::translated("CommandLine", "%1: nothing was written to the sensor")
                 .arg(commandName(m_options.command)));
        return ExitStatus::RecordFailed;
    }

    calib::Outcome outcome = calib::Outcome::Calibrated;
    for (const Planned& p : plan) {
        // Asked between two writes, never within one. Registers already written keep their new
        // values, and the record has a line for each.
        if (m_interrupted) {
            keepFirst(status, ExitStatus::NoAnswer);
            fail(text::translated("CommandLine", "interrupted"));
            outcome = calib::Outcome::Abandoned;
            break;
        }
        const WriteResult result = writeAndReadBack(rowOf(p.reg), p.frame, p.written);
        // The echo decides and not the read-back: once a write was answered the sensor may have
        // changed, and the record must show it even if reading it again failed.
        if (result.echoed) {
            m_calibration.written.push_back({p.reg, p.written});
            // On disk before the next write.
            const auto readBack =
                result.readBack ? std::optional<std::uint16_t>(result.readValue) : std::nullopt;
            if (m_record &&
                !appendLine(calib::writtenLine(m_calibration.run, {p.reg, p.written}, readBack))) {
                fail(text::translated(
                         "CommandLine",
                         "%1: stopped after register %2, the sensor holds what was written up to it")
                         .arg(commandName(m_options.command))
                         .arg(p.reg));
                // Returns without a closing line, as the record has just failed to take one.
                return ExitStatus::RecordFailed;
            }
        }
        if (result.readBack) {
            m_calibration.readBack.push_back({p.reg, result.readValue});
            m_out.row({number("register", p.reg), textCell("value", p.value), number("written", p.written),
                       textCell("read", result.readText)},
                      QStringLiteral("register %1: %2, wrote %3, reads back %4")
                          .arg(p.reg)
                          .arg(p.value)
                          .arg(p.written)
                          .arg(result.readText));
        }
        if (result.status != ExitStatus::Ok) {
            keepFirst(status, result.status);
            // A value that was read and differs is told apart from an exchange that broke off. A
            // wrong echo has no read-back and so counts as Failed.
            outcome = result.readBack && result.readValue != p.written ? calib::Outcome::ReadBackDiffers
                                                                       : calib::Outcome::Failed;
            break;
        }
    }
    // A closing line that cannot be written changes the status even of a run whose writes all
    // succeeded, because the record is then incomplete.
    if (!appendRecord(status, outcome, status == ExitStatus::Ok ? QString() : m_lastMessage))
        return ExitStatus::RecordFailed;
    return status;
}

ExitStatus Session::calibrateMoisture()
{
    // Called first because it also fills in the probe, the site and the reference for the lines
    // recorded later.
    warnOfOverdueReference();
    m_calibration.course = calib::Course::Moisture;
    m_calibration.points.clear();
    // The points are stored as typed and before the calculation, so a run that fails on a bad
    // number is recorded with the input that caused it.
    for (int k = 0; k < kMoisturePoints; ++k) {
        calib::CalibrationPoint point;
        point.reference = m_options.moistureTexts[static_cast<std::size_t>(k)];
        point.value = m_options.voltageTexts[static_cast<std::size_t>(k)];
        m_calibration.points.push_back(point);
    }

    const calib::MoistureOutcome outcome =
        calib::moistureCoefficients(m_options.moistureTexts, m_options.voltageTexts);
    if (outcome.failure != calib::Failure::None) {
        const QString message = text::translated("CommandLine", "calibrate moisture --points '%1': %2")
                                    .arg(m_options.pointsText, moistureFailureText(outcome));
        fail(message);
        appendRecord(ExitStatus::Usage, calib::Outcome::NotComputed, message);
        return ExitStatus::Usage;
    }
    std::vector<std::pair<int, QString>> results;
    // Coefficient i goes to the row i places after the first coefficient's row, so the order of
    // the segments is the order of the registers.
    for (int i = 0; i < outcome.coefficients.size(); ++i)
        results.emplace_back(params::registerOfRow(params::kFirstCoefficientRow + i),
                             outcome.coefficients[i]);
    return writeResults(results);
}

ExitStatus Session::calibratePt100()
{
    warnOfOverdueReference();
    m_calibration.course = calib::Course::Pt100;
    m_calibration.points.clear();
    // Low point first, then high, each with the resistance as reference and the raw reading as
    // value, the same roles as percent and voltage in the moisture course.
    for (const auto& [resistance, raw] : {std::pair(m_options.lowResistance, m_options.lowRaw),
                                          std::pair(m_options.highResistance, m_options.highRaw)}) {
        calib::CalibrationPoint point;
        point.reference = resistance;
        point.value = raw;
        m_calibration.points.push_back(point);
    }
    const calib::TemperatureOutcome outcome = calib::temperatureCalibration(
        m_options.lowResistance, m_options.lowRaw, m_options.highResistance, m_options.highRaw);
    // Nothing has been sent so far, so input that cannot be computed ends as a usage error with
    // the sensor unchanged.
    if (outcome.failure != calib::Failure::None) {
        const QString message =
            text::translated("CommandLine", "calibrate pt100 --low '%1' --high '%2': %3")
                .arg(m_options.lowText, m_options.highText, temperatureFailureText(outcome));
        fail(message);
        appendRecord(ExitStatus::Usage, calib::Outcome::NotComputed, message);
        return ExitStatus::Usage;
    }
    const int slopeRegister = params::registerOfRow(params::kSlopeRow);
    const int offsetRegister = params::registerOfRow(params::kOffsetRow);
    // The slope is written before the offset. The two belong together, and if the run stops
    // between them the record shows which one the sensor has taken.
    return writeResults({{slopeRegister, outcome.slopeText}, {offsetRegister, outcome.offsetText}});
}

} // namespace cli
