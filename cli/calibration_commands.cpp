// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration commands: calibrate moisture computes the five moisture-curve coefficients from
// six points, calibrate pt100 the slope LA and offset OF from two; with --write each result is
// written and read back, and --record keeps the run: the registers as found, each write before
// the next, and the outcome.
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/calib/calib_math.h"
#include "core/calib/calib_session.h"
#include "core/calib/record_file.h"
#include "core/kinds/refusal.h"
#include "core/modbus/answer_check.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"
#include "core/port/host_port.h"
#include "core/text/translated.h"

#include <QDateTime>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace cli {

namespace {

// The line as the record names it.
QString lineName(const LineChoice& line)
{
    // Port 3 becomes "COM3", a device keeps its path as given, and a TCP line takes the name
    // HostPort builds from host and port. describeCalibration() falls back on this name only while
    // the session has none of its own.
    switch (line.kind) {
    case LineKind::Port:
        return QStringLiteral("COM%1").arg(line.port);
    case LineKind::Device:
        return line.device;
    case LineKind::Tcp:
        return port::HostPort{line.host, line.tcpPort}.name();
    }
    return QString();
}

// The words go into the record's "status" field beside the numeric exit status. They are plain
// literals rather than translated texts, so a record reads the same whatever language the program
// runs in.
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

// Why a calibration stopped, in the command line's words. The segment stopped at lies between
// point coefficients.size() and the next (points counted from 1 here, as typed).
QString moistureFailureText(const calib::MoistureOutcome& outcome)
{
    // The number of coefficients already computed tells where the calculation stopped. With two of
    // them done, point is 3 and the message names points 3 and 4. BadNumber does not use it: that
    // failure carries its own point index, counted from 0.
    const int point = static_cast<int>(outcome.coefficients.size()) + 1;
    switch (outcome.failure) {
    case calib::Failure::BadNumber:
        return text::translated("CommandLine", "the %1 of point %2 is not a number")
            .arg(outcome.field == calib::PointValue::Moisture ? text::translated("CommandLine", "moisture")
                                                              : text::translated("CommandLine", "voltage"))
            .arg(outcome.point + 1);
    case calib::Failure::ZeroDivisor:
        return text::translated("CommandLine", "points %1 and %2 have the same voltage")
            .arg(point)
            .arg(point + 1);
    case calib::Failure::Overflow:
        // A segment and its coefficient share their number, so point fills both %1 and %2: with no
        // coefficient done, coefficient 1 overflows at points 1 and 2.
        return text::translated("CommandLine", "coefficient %1 overflows: look at points %2 and %3")
            .arg(point)
            .arg(point)
            .arg(point + 1);
    case calib::Failure::None:
        break;
    }
    return QString();
}

// Names the option at fault instead of a point number, because the two points come from --low and
// --high. Failure::None gives an empty text; calibratePt100() asks only after it has seen a
// failure.
QString temperatureFailureText(const calib::TemperatureOutcome& outcome)
{
    switch (outcome.failure) {
    case calib::Failure::BadNumber: {
        // Two yes-or-no questions tell the four fields apart: which point, and which half of it.
        // LowRaw is low but no resistance, so the text reads "the raw value of --low is not a
        // number".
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

// A result checked and ready to be written. Every result is checked before the first is written,
// so a refused one leaves the sensor as it was.
struct PlannedWrite
{
    int reg;
    QString value;
    // Kept from the check and sent as it is, so what was checked is what goes out.
    modbus::Frame frame;
    // The 16-bit value inside the frame, which the read-back is compared with; value above is the
    // text shown to the user.
    std::uint16_t written;
};

// One calibration: its points and results, and what its record keeps of it.
class CalibrationRun
{
public:
    // The run id and the start time are fixed here, before anything is read or sent, and tie the
    // run's record lines together. One object therefore stands for one run. The options and the
    // output are references obtained from the session, which must outlive the object.
    explicit CalibrationRun(Session& session)
        : m_session(session), m_options(session.options()), m_out(session.out())
    {
        m_calibration.run = calib::newRunId();
        m_calibration.started = QDateTime::currentDateTimeUtc();
    }

    ExitStatus calibrateMoisture();
    ExitStatus calibratePt100();

private:
    // Without --write shows the results; with it checks every result, keeps the registers as
    // found, then writes each and reads it back.
    ExitStatus writeResults(const std::vector<std::pair<int, QString>>& results);
    ExitStatus showResults(const std::vector<std::pair<int, QString>>& results);
    // The writes of the results; none (with the message given) when one cannot be written.
    std::optional<std::vector<PlannedWrite>> planWrites(const std::vector<std::pair<int, QString>>& results);
    // Writes each in turn until one fails; false when the record could not keep a write.
    bool writePlanned(const std::vector<PlannedWrite>& plan, ExitStatus& status, calib::Outcome& outcome);
    // Reads the registers a calibration is about to write, for the record.
    bool readAsFound(const std::vector<int>& registers, ExitStatus& status);
    // The record's lines; false (with the message given) when one could not be written.
    bool appendRecord(ExitStatus status, calib::Outcome outcome, const QString& message);
    bool recordStart();
    bool appendLine(const QString& line);
    // The record's and the report's facts from the options: the probe, the reference, the room.
    void describeCalibration();
    // Says so when the reference instrument's calibration is past due, before anything is sent.
    void warnOfOverdueReference();

    Session& m_session;
    const Options& m_options;
    Output& m_out;
    calib::Session m_calibration; // what the record keeps of a calibration
};

// A failure is reported here with the file's path and the reason, so a caller that gets false adds
// only what it means for the sensor.
bool CalibrationRun::appendLine(const QString& line)
{
    const kinds::FileError failure = m_session.appendToRecord(line);
    if (failure)
        return true;
    m_session.fail(recordFailureText(failure));
    return false;
}

// Copies the options afresh at each call and can be repeated freely: it runs before the overdue
// check and again before the started and the final line. What the run gathers itself, such as
// points, registers and outcome, is not touched.
void CalibrationRun::describeCalibration()
{
    calib::Session& s = m_calibration;
    s.station = m_options.station;
    s.baud = m_options.baud;
    s.lineSettings = QStringLiteral("%1,N,8,1").arg(m_options.baud);
    // The session's own name for the line wins; the one made from the options stands in while the
    // session's is empty.
    s.port = m_session.lineName().isEmpty() ? lineName(m_options.line) : m_session.lineName();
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

// Both calibrations call this first. The check works on m_calibration, so the options have to be
// copied into it beforehand. The due date is held against the day the run started, in UTC. It only
// warns, and the calibration goes on.
void CalibrationRun::warnOfOverdueReference()
{
    describeCalibration();
    if (calib::referenceOverdue(m_calibration, m_calibration.started.date()))
        m_out.message(
            text::translated("CommandLine", "warning: the reference instrument's calibration was due on %1")
                .arg(m_options.referenceDue.toString(Qt::ISODate)));
}

// Appends the line that opens a run which is about to write. Without a record there is nothing to
// do, and that counts as success.
bool CalibrationRun::recordStart()
{
    if (!m_session.hasRecord())
        return true;
    describeCalibration();
    QJsonObject object = calib::recordObject(m_calibration);
    // insert() replaces a key that is already there, so "unfinished" stands in place of any
    // outcome the object was built with. If the run ends without its final line, this is what the
    // record is left saying.
    object.insert(QStringLiteral("event"), QStringLiteral("started"));
    object.insert(QStringLiteral("outcome"), QStringLiteral("unfinished"));
    return appendLine(calib::recordLine(object));
}

bool CalibrationRun::appendRecord(ExitStatus status, calib::Outcome outcome, const QString& message)
{
    if (!m_session.hasRecord())
        return true;
    calib::Session& s = m_calibration;
    s.finished = QDateTime::currentDateTimeUtc();
    describeCalibration();
    // An interruption turns a failed, refused or merely computed run into an abandoned one. An
    // outcome of Calibrated means that all the writes went through, so it stands even when the
    // interruption came after the last of them.
    s.outcome = m_session.interrupted() && outcome != calib::Outcome::Calibrated ? calib::Outcome::Abandoned
                                                                                 : outcome;
    s.message = message;
    // The record's own format, with the exit status a script saw beside it.
    QJsonObject object = calib::recordObject(s);
    object.insert(QStringLiteral("status"), statusWord(status));
    object.insert(QStringLiteral("exit"), static_cast<int>(status));
    return appendLine(calib::recordLine(object));
}

// Asks for the registers one at a time and stops at the first without a valid answer. asFound is
// set only after the last read, so the record does not show a partial set.
bool CalibrationRun::readAsFound(const std::vector<int>& registers, ExitStatus& status)
{
    std::vector<calib::RegisterValue> found;
    for (int reg : registers) {
        const auto answer =
            m_session.request(modbus::expectRegisters(singleReadFrame(m_options.stationText, reg)),
                              text::translated("CommandLine", "the read of register %1 as found").arg(reg),
                              stationWho(m_options.station), status);
        if (!answer)
            return false;
        // The data of a Modbus read answer starts at offset 3, after the station, the function and
        // the byte count.
        found.push_back({reg, *modbus::registerAt(*answer, 3)});
    }
    m_calibration.asFound = found;
    return true;
}

ExitStatus CalibrationRun::writeResults(const std::vector<std::pair<int, QString>>& results)
{
    // Each result is kept as text beside the number it would be written as. This comes before the
    // branch on --write, so a run that only shows its results records them too.
    m_calibration.computed.clear();
    for (const auto& [reg, value] : results)
        m_calibration.computed.push_back(
            {reg, value, params::registerValueToWrite(params::rowOfRegister(reg), value)});
    if (!m_options.write)
        return showResults(results);

    const std::optional<std::vector<PlannedWrite>> plan = planWrites(results);
    // planWrites() has already given the message and tried the record line, so only the exit
    // status is left to return.
    if (!plan)
        return ExitStatus::Usage;
    ExitStatus status = ExitStatus::Ok;
    // What the sensor held is kept before anything of it changes.
    std::vector<int> registers;
    for (const PlannedWrite& p : *plan)
        registers.push_back(p.reg);
    if (!readAsFound(registers, status)) {
        // This is the run's only line in the record, as the started line comes later. If the
        // record failed as well, that decides the exit status instead of the failed read.
        appendRecord(status, calib::Outcome::Failed, m_session.lastMessage());
        return m_session.recordFailed() ? ExitStatus::RecordFailed : status;
    }
    // The record shows the run before the sensor changes: a run killed half-way is in it.
    if (!recordStart()) {
        m_session.fail(text::translated("CommandLine", "%1: nothing was written to the sensor")
                           .arg(commandName(m_options.command)));
        return ExitStatus::RecordFailed;
    }
    // Calibrated is the assumption to begin with; writePlanned() changes it, together with status,
    // at the first thing that goes wrong.
    calib::Outcome outcome = calib::Outcome::Calibrated;
    // False means that the record failed, so no final line is tried. A failure at the sensor
    // returns true and is told through status and outcome, which the final line then keeps.
    if (!writePlanned(*plan, status, outcome))
        return ExitStatus::RecordFailed;
    if (!appendRecord(status, outcome, status == ExitStatus::Ok ? QString() : m_session.lastMessage()))
        return ExitStatus::RecordFailed;
    return status;
}

// Closes the record with the outcome Computed, which tells such a run from one that wrote to the
// sensor. The rows are out before the record is tried, so a record failure changes the exit status
// but not what was shown.
ExitStatus CalibrationRun::showResults(const std::vector<std::pair<int, QString>>& results)
{
    for (const auto& [reg, value] : results)
        m_out.row({numberCell("register", reg), textCell("value", value)},
                  QStringLiteral("register %1: %2").arg(reg).arg(value));
    if (!appendRecord(ExitStatus::Ok, calib::Outcome::Computed, QString()))
        return ExitStatus::RecordFailed;
    return ExitStatus::Ok;
}

// Builds every frame before any is sent and gives up at the first refusal, adding a Refused line
// to the record. The plan keeps the order of the results, which is the order they are written in.
std::optional<std::vector<PlannedWrite>>
CalibrationRun::planWrites(const std::vector<std::pair<int, QString>>& results)
{
    std::vector<PlannedWrite> plan;
    for (const auto& [reg, value] : results) {
        const params::WriteRequest request =
            params::buildWrite(params::rowOfRegister(reg), value, m_options.stationText);
        if (!request) {
            const QString message =
                text::translated("CommandLine", "%1: the result %2 for register %3 cannot be written: %4")
                    .arg(commandName(m_options.command), value)
                    .arg(reg)
                    .arg(kinds::refusalText(request.kind()));
            m_session.fail(message);
            appendRecord(ExitStatus::Usage, calib::Outcome::Refused, message);
            return std::nullopt;
        }
        // In a request that writes one register the value sits at offset 4, after the station, the
        // function and two bytes of register address. For a result of 1.000 sent as 1000 these
        // bytes are 03 E8.
        plan.push_back({reg, value, *request, *modbus::registerAt(modbus::frameBytes(*request), 4)});
    }
    return plan;
}

bool CalibrationRun::writePlanned(const std::vector<PlannedWrite>& plan, ExitStatus& status,
                                  calib::Outcome& outcome)
{
    for (const PlannedWrite& p : plan) {
        // Looked at before each write. Registers written so far stay as they are, and returning
        // true lets writeResults() add the final line.
        if (m_session.interrupted()) {
            keepFirst(status, ExitStatus::NoAnswer);
            m_session.fail(text::translated("CommandLine", "interrupted"));
            outcome = calib::Outcome::Abandoned;
            return true;
        }
        const WriteResult result =
            writeAndReadBack(m_session, params::rowOfRegister(p.reg), p.frame, p.written);
        // An echo means the sensor took the write, so the register counts as written even if
        // reading it back fails. The readBack list can therefore be shorter than the written one.
        if (result.echoed) {
            m_calibration.written.push_back({p.reg, p.written});
            // On disk before the next write.
            const auto readBack =
                result.readBack ? std::optional<std::uint16_t>(result.readValue) : std::nullopt;
            if (m_session.hasRecord() &&
                !appendLine(calib::writtenLine(m_calibration.run, {p.reg, p.written}, readBack))) {
                m_session.fail(
                    text::translated(
                        "CommandLine",
                        "%1: stopped after register %2, the sensor holds what was written up to it")
                        .arg(commandName(m_options.command))
                        .arg(p.reg));
                return false;
            }
        }
        // The row is shown even when the value read differs from the one written; the status check
        // below then ends the run.
        if (result.readBack) {
            m_calibration.readBack.push_back({p.reg, result.readValue});
            m_out.row({numberCell("register", p.reg), textCell("value", p.value),
                       numberCell("written", p.written), textCell("read", result.readText)},
                      QStringLiteral("register %1: %2, wrote %3, reads back %4")
                          .arg(p.reg)
                          .arg(p.value)
                          .arg(p.written)
                          .arg(result.readText));
        }
        // The first failure ends the writing, so the registers after it keep what they held.
        if (result.status != ExitStatus::Ok) {
            keepFirst(status, result.status);
            // ReadBackDiffers is for a register that was read and holds another value. Any other
            // cause of a status but Ok is recorded as Failed.
            outcome = result.readBack && result.readValue != p.written ? calib::Outcome::ReadBackDiffers
                                                                       : calib::Outcome::Failed;
            return true;
        }
    }
    return true;
}

// The points are stored as typed before anything is computed, so the record of a failed
// calculation still shows what it was given.
ExitStatus CalibrationRun::calibrateMoisture()
{
    warnOfOverdueReference();
    m_calibration.course = calib::Course::Moisture;
    m_calibration.points.clear();
    for (int k = 0; k < kMoisturePoints; ++k) {
        calib::CalibrationPoint point;
        // The reference is the known moisture at the point, the value the sensor's raw voltage
        // there.
        point.reference = m_options.moistureTexts[static_cast<std::size_t>(k)];
        point.value = m_options.voltageTexts[static_cast<std::size_t>(k)];
        m_calibration.points.push_back(point);
    }

    const calib::MoistureOutcome outcome =
        calib::moistureCoefficients(m_options.moistureTexts, m_options.voltageTexts);
    if (outcome.failure != calib::Failure::None) {
        // Both texts go into one arg() call, which fills the placeholders together: a "%2" inside
        // the typed points is left as it stands.
        const QString message = text::translated("CommandLine", "calibrate moisture --points '%1': %2")
                                    .arg(m_options.pointsText, moistureFailureText(outcome));
        m_session.fail(message);
        appendRecord(ExitStatus::Usage, calib::Outcome::NotComputed, message);
        return ExitStatus::Usage;
    }
    std::vector<std::pair<int, QString>> results;
    // Coefficient i belongs to the i-th row after the first coefficient row, so the order of the
    // calculation's results decides the registers.
    for (int i = 0; i < outcome.coefficients.size(); ++i)
        results.emplace_back(params::registerOfRow(params::kFirstCoefficientRow + i),
                             outcome.coefficients[i]);
    return writeResults(results);
}

// Takes the same path as the moisture curve with two points, low before high. The slope is passed
// ahead of the offset, so it is read, written and read back first.
ExitStatus CalibrationRun::calibratePt100()
{
    warnOfOverdueReference();
    m_calibration.course = calib::Course::Pt100;
    m_calibration.points.clear();
    for (const auto& [resistance, raw] : {std::pair(m_options.lowResistance, m_options.lowRaw),
                                          std::pair(m_options.highResistance, m_options.highRaw)}) {
        calib::CalibrationPoint point;
        point.reference = resistance;
        point.value = raw;
        m_calibration.points.push_back(point);
    }
    const calib::TemperatureOutcome outcome = calib::temperatureCalibration(
        m_options.lowResistance, m_options.lowRaw, m_options.highResistance, m_options.highRaw);
    if (outcome.failure != calib::Failure::None) {
        const QString message =
            text::translated("CommandLine", "calibrate pt100 --low '%1' --high '%2': %3")
                .arg(m_options.lowText, m_options.highText, temperatureFailureText(outcome));
        m_session.fail(message);
        appendRecord(ExitStatus::Usage, calib::Outcome::NotComputed, message);
        return ExitStatus::Usage;
    }
    const int slopeRegister = params::registerOfRow(params::kSlopeRow);
    const int offsetRegister = params::registerOfRow(params::kOffsetRow);
    return writeResults({{slopeRegister, outcome.slopeText}, {offsetRegister, outcome.offsetText}});
}

} // namespace

// Any kind of failure other than Open is told as a failure to write.
QString recordFailureText(const kinds::FileError& failure)
{
    const QString reason = kinds::fileErrorReason(failure);
    if (failure.kind == kinds::FileError::Kind::Open)
        return text::translated("CommandLine", "cannot open the record %1: %2").arg(failure.path, reason);
    return text::translated("CommandLine", "cannot write the record %1: %2").arg(failure.path, reason);
}

// A fresh CalibrationRun for each call gives every calibration its own run id and start time, with
// nothing carried over from an earlier one.
ExitStatus calibrateMoisture(Session& session)
{
    return CalibrationRun(session).calibrateMoisture();
}

ExitStatus calibratePt100(Session& session)
{
    return CalibrationRun(session).calibratePt100();
}

} // namespace cli
