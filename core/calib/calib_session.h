// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One calibration session as numbers: what the sensor held before (as found), the points taken,
// what the calibration math made of them, what was written and read back, the reading after, and
// how it ended. The assistant fills it step by step, the command line at once; both append it to
// the record as one JSON line, and the report is made from that line.

#include "core/calib/calib_math.h"
#include "core/kinds/refusal.h"
#include "core/modbus/frame.h"

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace calib {

enum class Course
{
    Moisture, // six points of moisture against the raw voltage: coefficients and the points
    Pt100,    // two resistances against the raw PT100 value: slope LA and offset OF
};

// Six or two.
int pointCount(Course course);
// The registers a course changes, in the order they are written: the five coefficients and the
// six points (voltage, then moisture), or LA and OF.
std::vector<int> courseRegisters(Course course);
// How far past the start register the raw value of a point is read: the voltage reading, as the
// voltage buttons of the point rows read it, or the PT100's raw value, as its two point buttons.
int rawRegisterOffset(Course course);
// The text the computation takes for a captured mean: the raw value as a single read shows it,
// rounded half to even (the point voltages are registers: they hold whole numbers).
QString capturedValueText(double mean);

struct RegisterValue
{
    int reg = 0;
    std::uint16_t value = 0;
};

// A point: the reference as typed (moisture percent, or ohms) and the raw value the computation
// takes, with the readings it is the mean of when it was captured.
struct CalibrationPoint
{
    QString reference;
    QString value;
    std::optional<double> mean;
    std::optional<double> spread;
    int readings = 0;
    // What the sensor reported at the reference (% or ℃, the mean of the stable window): before
    // anything was written, and after.
    std::optional<double> found{};
    std::optional<double> left{};
};

// The reference of a point in the unit the sensor reports: moisture % as typed, or the
// temperature of a PT100 of the reference's resistance (IEC 60751). Nothing for a text that is
// no number.
std::optional<double> referenceReading(Course course, const QString& reference);
// The temperature of an IEC 60751 PT100 of `ohms`.
double pt100Celsius(double ohms);
// The reference a course's point usually is: ice water and 50 ℃ (as resistances), and six
// moisture points from dry to wet. What the assistant offers, and what a simulated probe
// follows until another is typed.
QString usualReference(Course course, int point);

// A register's new value: the text the main window's field would show after the computation, and
// the register value it is written as (nothing when it cannot be written).
struct ComputedValue
{
    int reg = 0;
    QString text;
    std::optional<std::uint16_t> value;
};

// The calibration math on the points, exactly as the window's calibration buttons compute it from
// fields holding the same texts. `values` is filled only when every segment was computed.
struct Computation
{
    std::vector<ComputedValue> values;
    std::optional<MoistureOutcome> moisture;
    std::optional<TemperatureOutcome> temperature;
    bool ok() const { return !values.empty(); }
};
Computation compute(Course course, const std::vector<CalibrationPoint>& points);

// The writes of a computation, each checked before the first goes out, so that one value that
// cannot be written leaves the sensor as it was.
struct PlannedWrite
{
    int reg = 0;
    QString text;
    std::uint16_t value = 0;
    modbus::Frame frame{};
};
struct WritePlan
{
    std::vector<PlannedWrite> writes;
    // When refused: the first register that cannot be written, and why.
    std::optional<int> refusedRegister;
    kinds::Refusal refusal{};
    bool ok() const { return !refusedRegister.has_value(); }
};
WritePlan planWrites(const Computation& computation, const QString& stationText);

// The reading after calibration: the mean of a few polls.
struct Verification
{
    std::optional<double> moisture;    // %
    std::optional<double> temperature; // ℃
    std::optional<double> raw;         // the course's raw register
    int readings = 0;
};

enum class Outcome
{
    Calibrated,      // written, every value read back as written
    Computed,        // computed and not written (the command line without --write)
    ReadBackDiffers, // a value read back differently; the writes stopped there
    NotComputed,     // the math refused the points
    Refused,         // a result cannot be written; nothing was
    Failed,          // the line failed during the session
    Abandoned,       // the operator closed the assistant before the end
};
QString outcomeName(Outcome outcome); // as the record writes it: "calibrated", ...
std::optional<Outcome> outcomeNamed(const QString& name);

// Pass or fail against the course's tolerance.
enum class Verdict
{
    NotJudged, // no tolerance, or no reading to judge
    Pass,
    Fail,
};

struct Session
{
    Course course = Course::Moisture;
    QDateTime started; // UTC
    QDateTime finished;
    int station = 1;
    QString port; // "COM1 (/dev/ttyUSB0)", "/dev/ttyUSB0", "host:502"
    int baud = 9600;
    QString lineSettings = QStringLiteral("9600,N,8,1");
    QString operatorName;
    QString instrument; // the reference instrument's name
    QString program;    // "tr58h61-tool", "tr58h61-cli"
    // The probe calibrated and the job it is done for.
    QString probeSerial;
    QString probeTag;
    QString site;
    QString job; // customer or job number
    // The reference instrument beside its name.
    QString referenceSerial;
    QString referenceCertificate;
    QDate referenceDue;
    // The conditions in the room.
    std::optional<double> ambientTemperature; // ℃
    std::optional<double> ambientHumidity;    // % relative humidity
    // The largest error a point may read with and pass, in the course's unit (% or ℃).
    std::optional<double> tolerance;
    // The points (from 0) re-measured as left after the writes, in the order walked.
    std::vector<int> asLeftPoints;
    std::vector<CalibrationPoint> points;
    std::optional<std::vector<RegisterValue>> asFound; // nothing when it was not read
    std::vector<ComputedValue> computed;
    std::vector<RegisterValue> written;
    std::vector<RegisterValue> readBack;
    std::optional<Verification> verification;
    Outcome outcome = Outcome::Abandoned;
    QString message; // why it ended as it did, in the front end's words
    // A run that writes the sensor records itself as it goes, each line naming the run: a
    // "started" line (as found, the results and the plan) before the first write, a "written"
    // line for each register written, and the whole session as its "finished" line. A run with
    // no finished line did not end: it reads back as abandoned, with what it had written.
    QString run;
};
// The error of a point's reading as found or as left, against its reference.
std::optional<double> foundError(const Session& session, int point);
std::optional<double> leftError(const Session& session, int point);
// A point passes when its error as left lies within the tolerance.
Verdict pointVerdict(const Session& session, int point);
// The course passes when every point re-measured passes; it fails when one fails.
Verdict courseVerdict(const Session& session);
// Whether the reference instrument's calibration was due before `day`.
bool referenceOverdue(const Session& session, const QDate& day);

// A new run's identifier.
QString newRunId();
// The line that records one register as written and read back in the run.
QString writtenLine(const QString& run, const RegisterValue& written, std::optional<std::uint16_t> readBack);

// The register value as the read-all shows it ("1.292", "21.7", "-0.001" for 65535 in a coefficient).
QString registerText(int reg, std::uint16_t value);

// The record line of a session (one JSON object), and back. Reading takes what a line holds and
// leaves the rest at its defaults; nothing when it is no calibration record at all.
QJsonObject recordObject(const Session& session);
QString recordLine(const Session& session);
QString recordLine(const QJsonObject& object);
std::optional<Session> sessionFromRecord(const QJsonObject& object);
std::optional<Session> parseRecordLine(const QByteArray& line);

// The sessions of a record file, oldest first, with the lines that are not sessions skipped; the
// lines of one run make one session.
struct RecordContents
{
    std::vector<Session> sessions;
    // The line numbers (from 1) each session was read from, and those of the lines skipped.
    std::vector<std::vector<int>> sessionLines;
    std::vector<int> skipped;
    int skippedLines = 0;
    QString error; // the file could not be read
};
RecordContents readRecord(const QString& path);
// The same from the file's bytes.
RecordContents readRecordText(const QByteArray& text);

} // namespace calib
