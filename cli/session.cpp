// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/session.h"

#include "cli/commands.h"
#include "cli/output.h"
#include "cli/report_command.h"
#include "core/calib/record_file.h"
#include "core/measure/poll_logic.h"
#include "core/modbus/answer_check.h"
#include "core/numbers/number_rules.h"
#include "core/params/param_logic.h"
#include "core/text/translated.h"

#include <QDateTime>
#include <QEventLoop>
#include <QSerialPort>
#include <QTimer>

namespace cli {

namespace {

// The window's Modbus fields as it starts: function 3, start register 0, two registers.
const char* const kFunctionText = "3";
// The same start text goes into the read fields and into the decoding of a poll's answer, so both
// count from the same register.
const char* const kStartText = measure::kMeasurementStartText;

// The answer to a poll is read as the window reads it with start register 0.
enum Channel
{
    // These are positions in the texts that decodePollAnswer returns, so their values must follow
    // the order of the registers in the answer.
    Moisture = 0,
    Temperature = 1
};

// The line's statistics as a run ends, as mbpoll gives its summary: three lines on standard
// error, the data on standard output untouched.
QString statisticsText(const modbus::LineCounters& c, const QString& lineName)
{
    // Turning the counters into strings first lets one arg() call fill all seven places in a
    // single pass.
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

} // namespace

// Keeps the earliest failure of a command that goes on after errors: NoAnswer followed by Refused
// stays NoAnswer. A status must therefore start as Ok for a failure to be recorded.
void keepFirst(ExitStatus& status, ExitStatus failure)
{
    if (status == ExitStatus::Ok)
        status = failure;
}

QString stationWho(std::uint8_t station)
{
    return text::translated("CommandLine", "station %1").arg(station);
}

// Only the station varies between reads. The function and the start register are fixed here, so
// the frames built from these fields differ in nothing else unless the caller passes more, as
// singleReadFrame does with its offset.
params::ReadFields readFields(const QString& stationText)
{
    return params::ReadFields{stationText, QString::fromUtf8(kFunctionText), QString::fromUtf8(kStartText),
                              QString()};
}

// The frame starts zeroed, is filled, and is sealed last. A change to its bytes after sealing
// would no longer match the checksum.
modbus::Frame singleReadFrame(const QString& stationText, int registerOffset)
{
    modbus::Frame frame{};
    params::fillSingleReadFrame(readFields(stationText), registerOffset, frame);
    modbus::sealFrame(frame);
    return frame;
}

// The false marks the value as a bare number and not as text, although it is carried as a string
// like the others.
logging::Cell numberCell(const char* name, long long value)
{
    return logging::Cell{QString::fromLatin1(name), QString::number(value), false};
}

logging::Cell textCell(const char* name, const QString& value)
{
    return logging::Cell{QString::fromLatin1(name), value, true};
}

// The line and the record may both be null. Without a line no master is created, so only commands
// that send no request can run, such as the report.
Session::Session(const Options& options, Output& output, QIODevice* line, calib::RecordFile* record)
    : m_options(options), m_line(line), m_out(output), m_record(record)
{
    if (!line)
        return;
    modbus::MasterSettings settings;
    settings.baud = options.baud;
    settings.timeoutMs = options.timeoutMs;
    // A scan asks each address once unless told otherwise: most addresses have no sensor.
    settings.retries = options.command == Command::Scan && !options.retriesGiven ? 0 : options.retries;
    // The master works on the caller's line by reference, so the line has to outlive it.
    m_master = std::make_unique<modbus::CheckedMaster>(*line, settings);
    // Each finished transaction is counted here, whichever method started it, so the statistics
    // need no help from the commands.
    QObject::connect(m_master.get(), &modbus::CheckedMaster::transactionFinished,
                     [this](const modbus::Transaction& t) { m_counters.add(t); });
    // The trace is connected only on demand. It follows the bytes as they go and come, and so
    // shows repeated attempts that the final transaction sums up as one.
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

void Session::interrupt()
{
    // The flag is set before anything is woken, so code that resumes because of the calls below
    // already finds the session interrupted.
    m_interrupted = true;
    if (m_master)
        m_master->interrupt();
    // The pointer is null except while runInterruptibly is in its loop, so an interrupt at another
    // time has no loop to stop.
    if (m_pauseLoop)
        m_pauseLoop->quit();
}

void Session::lineLost(const QString& reason)
{
    // The loss is passed on to the master, so that a transaction can end with the status LineLost
    // and carry the reason. Without a master there is nothing to tell.
    if (m_master)
        m_master->lineLost(reason);
}

void Session::lineReturned()
{
    if (m_master)
        m_master->lineReturned();
}

// True only for a poll with a count other than 1, since a single poll has nothing to go on with.
// pollStation uses it to choose the message for a lost line.
bool Session::outlastsLoss(const Options& options)
{
    // A serial device comes back at its path; a closed connection is not dialled again.
    return options.command == Command::Poll && options.count != 1 && options.line.kind != LineKind::Tcp;
}

bool Session::pause(qint64 ms)
{
    // The interrupt is tested before the length, so even a pause of zero returns false once the
    // session is interrupted and the caller's loop can end.
    if (m_interrupted)
        return false;
    if (ms <= 0)
        return true;
    QEventLoop loop;
    // The wait runs in an event loop, so line events and an interrupt are still handled meanwhile.
    // The precise timer keeps it to about a millisecond, where Qt's default may be off by five
    // percent.
    QTimer::singleShot(static_cast<int>(ms), Qt::PreciseTimer, &loop, &QEventLoop::quit);
    return runInterruptibly(loop);
}

bool Session::runInterruptibly(QEventLoop& loop)
{
    // Calling quit() on a loop that has not started has no effect, so an interrupt that came
    // earlier has to be caught here. Otherwise the loop would run as if nothing had happened.
    if (m_interrupted)
        return false;
    m_pauseLoop = &loop;
    loop.exec();
    // The loop belongs to the caller and may be gone soon after, so the pointer is cleared as soon
    // as exec() returns.
    m_pauseLoop = nullptr;
    return !m_interrupted;
}

// Only a serial port can change its rate. On another kind of line opened with 9600, asking for
// 9600 succeeds and asking for 19200 returns false.
bool Session::setRate(int baud)
{
    auto* port = qobject_cast<QSerialPort*>(m_line);
    if (!port)
        return baud == m_options.baud; // a device server keeps the rate it is set to
    return port->setBaudRate(baud);
}

// The record is optional: without one nothing is written and a default value goes back, so callers
// need not ask whether a record is kept.
kinds::FileError Session::appendToRecord(const QString& line)
{
    if (!m_record)
        return {};
    const kinds::FileError failure = m_record->append(line);
    if (!failure)
        m_recordFailed = true;
    return failure;
}

// Prints the message and keeps it as the last one. It doesn't touch the exit status, which the
// caller has to set itself.
void Session::fail(const QString& message)
{
    m_lastMessage = message;
    m_out.message(message);
}

// Only composes the text for a transaction that failed. Printing it and choosing the status are
// left to request and pollStation.
QString Session::failure(const QString& what, const QString& who, const modbus::Transaction& t) const
{
    using Status = modbus::Transaction::Status;
    switch (t.status) {
    case Status::Exception:
        // The first arg() call fills the three texts in one pass and leaves %4 for the numeric
        // code.
        return text::translated("CommandLine", "%1 refused %2: %3 (exception %4)")
            .arg(who, what, modbus::exceptionName(t.exceptionCode))
            .arg(t.exceptionCode);
    case Status::NoAnswer: {
        QString message =
            text::translated("CommandLine", "no answer from %1 to %2 (%3 attempts, time-out %4 ms)")
                .arg(who, what)
                .arg(t.attempts)
                .arg(t.timeoutMs);
        // Stray and partial bytes are added separately, since a silent line, a noisy one and an
        // answer cut short point to different causes. Both notes can appear in one message.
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
        // Ambiguity is tested first because it is a special case of a malformed result, and the
        // general text below would show one frame as if it were the only one.
        if (t.ambiguous)
            return text::translated("CommandLine",
                                    "two answers from %1 to %2 came that cannot be told apart (one is "
                                    "the late answer of an earlier request)")
                .arg(who, what);
        return text::translated("CommandLine", "%1 answered %2 with a frame that does not fit it:%3")
            .arg(who, what, modbus::dumpText(t.answer));
    case Status::LineLost:
        return t.lineError;
    case Status::Interrupted:
        return text::translated("CommandLine", "interrupted");
    case Status::Answered:
        // An answered transaction has no failure to describe and leaves the switch for the empty
        // string.
        break;
    }
    return QString();
}

// The register number appears only in a failure's message. What is asked for on the line is
// decided by the offset.
std::optional<QByteArray> Session::readRegister(int reg, int registerOffset, ExitStatus& status)
{
    const modbus::Frame frame = singleReadFrame(m_options.stationText, registerOffset);
    return request(modbus::expectRegisters(frame),
                   text::translated("CommandLine", "the read of register %1").arg(reg),
                   stationWho(m_options.station), status);
}

// Sends one request and returns its answer, or reports the failure and returns nothing. Callers
// therefore only pass the status on and print no second message. It uses the master unchecked, so
// the session must have a line.
std::optional<QByteArray> Session::request(const modbus::Expectation& expectation, const QString& what,
                                           const QString& who, ExitStatus& status)
{
    const modbus::Transaction t = m_master->transact(expectation);
    // Kept for failures too, since the exit status alone can't tell a time-out from a bad CRC or a
    // lost line.
    m_lastTransaction = t.status;
    if (t.status == modbus::Transaction::Status::Answered)
        return t.answer;
    fail(failure(what, who, t));
    // Only an exception counts as Refused, because there the station understood and declined. A
    // time-out, a bad CRC, a misfit frame, a lost line and an interrupt all become NoAnswer.
    keepFirst(status, t.status == modbus::Transaction::Status::Exception ? ExitStatus::Refused
                                                                         : ExitStatus::NoAnswer);
    return std::nullopt;
}

// Polls the station it is given and not the one in the options, so one session can go through
// several. It returns the moisture and temperature texts, or nothing after a failure.
std::optional<std::pair<QString, QString>> Session::pollStation(std::uint8_t station, ExitStatus& status,
                                                                bool quiet)
{
    const modbus::Frame frame = measure::measurementPollFrame(QString::number(station));
    const modbus::Transaction t = m_master->transact(modbus::expectRegisters(frame));
    m_lastTransaction = t.status;
    if (t.status != modbus::Transaction::Status::Answered) {
        // A lost line gets its own wording when the poll is to continue, since the plain error
        // would sound final.
        if (t.status == modbus::Transaction::Status::LineLost && outlastsLoss(m_options))
            fail(text::translated("CommandLine", "no answer to the poll: %1; polling goes on when it is back")
                     .arg(t.lineError));
        else if (!quiet || t.status != modbus::Transaction::Status::NoAnswer)
            fail(failure(text::translated("CommandLine", "the poll"), stationWho(station), t));
        keepFirst(status, t.status == modbus::Transaction::Status::Exception ? ExitStatus::Refused
                                                                             : ExitStatus::NoAnswer);
        return std::nullopt;
    }
    const measure::PollDisplay display = measure::decodePollAnswer(t.answer, QString::fromUtf8(kStartText));
    return std::make_pair(*display.texts[Moisture], *display.texts[Temperature]);
}

// Wraps the command with what must happen after it, in this order: let the line settle, print the
// statistics, then settle the exit status.
ExitStatus Session::run()
{
    const ExitStatus status = runCommand();
    // Whoever uses the line next must not get the late answers of a request retried here.
    if (m_master)
        m_master->settle();
    // A run cut by its output failing (a full disk, a reader gone) says only that.
    if (m_counters.requests > 0 && !m_out.failed())
        m_out.trace(statisticsText(m_counters, m_lineName));
    // A failed output changes the status only if the command itself went well, so an earlier
    // failure on the line isn't covered up.
    if (m_out.failed() && status == ExitStatus::Ok)
        return ExitStatus::OutputFailed;
    return status;
}

ExitStatus Session::runCommand()
{
    switch (m_options.command) {
    case Command::Poll:
        // A list of stations selects the bus poll, and an empty list the poll of the single
        // station in the options.
        return m_options.stations.empty() ? poll(*this) : pollBus(*this);
    case Command::Read:
        // The command is handed over as a function and run through forEachStation, so
        // readParameters itself deals with one station at a time.
        return forEachStation(*this, readParameters);
    case Command::Write:
        return writeParameter(*this);
    case Command::ReadAll:
        return forEachStation(*this, readAll);
    case Command::Voltage:
        return forEachStation(*this, voltage);
    case Command::Address:
        return readAddress(*this);
    case Command::SetAddress:
        return setAddress(*this);
    case Command::Scan:
        // Rates given in the options select the scan over several rates. Without them the scan
        // stays at the rate the line was opened with.
        return m_options.bauds.empty() ? scan(*this) : scanRates(*this);
    case Command::CalibrateMoisture:
        return calibrateMoisture(*this);
    case Command::CalibratePt100:
        return calibratePt100(*this);
    case Command::Report:
        return runReport(m_options, m_out);
    case Command::Find:
        return find(*this);
    case Command::Commission:
        return commission(*this);
    case Command::Ports:
        return ports(*this);
    }
    // Each case above returns, so this is reached only by a command value that has no case.
    return ExitStatus::Usage;
}

} // namespace cli
