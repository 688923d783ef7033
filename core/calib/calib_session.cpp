// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calib/calib_session.h"

#include "core/logging/row_format.h"
#include "core/modbus/frame.h"
#include "core/numbers/number_rules.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUuid>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace calib {

namespace {

// Derives calibration registers from a session's points, plans their writes as frames, and keeps
// sessions as JSON lines that can be read back. compute turns the points' texts into register
// texts and values, and planWrites builds the write requests from those texts. Errors and verdicts
// are worked out on demand from the points and the tolerance, and are not stored. recordObject and
// sessionFromRecord are the two directions of one format and share the key helpers and the outcome
// table. readRecordText joins the lines of a run by its id, so an interrupted run still yields a
// session.
constexpr int kMoisturePoints = params::kPointCount;
constexpr int kPt100Points = 2;

QString courseName(Course course)
{
    return course == Course::Moisture ? QStringLiteral("moisture") : QStringLiteral("pt100");
}

std::optional<Course> courseNamed(const QString& name)
{
    if (name == QLatin1String("moisture"))
        return Course::Moisture;
    if (name == QLatin1String("pt100"))
        return Course::Pt100;
    return std::nullopt;
}

// Read in both directions, by outcomeName and outcomeNamed. The names stand in saved records:
// after a rename, older lines no longer match and sessionFromRecord falls back to its guess from
// "status".
const struct
{
    Outcome outcome;
    const char* name;
} kOutcomeNames[] = {
    {Outcome::Calibrated, "calibrated"},
    {Outcome::Computed, "computed"},
    {Outcome::ReadBackDiffers, "read back differs"},
    {Outcome::NotComputed, "not computed"},
    {Outcome::Refused, "refused"},
    {Outcome::Failed, "failed"},
    {Outcome::Abandoned, "abandoned"},
};

// The text is for people reading the record; registersFrom takes back only the register and the
// value.
QJsonArray registerArray(const std::vector<RegisterValue>& values, bool withText)
{
    QJsonArray array;
    for (const RegisterValue& v : values) {
        QJsonObject o{{QStringLiteral("register"), v.reg}, {QStringLiteral("value"), v.value}};
        if (withText)
            o.insert(QStringLiteral("text"), registerText(v.reg, v.value));
        array.append(o);
    }
    return array;
}

// Anything that is not an array gives an empty list, and a bad entry is dropped without losing the
// others.
std::vector<RegisterValue> registersFrom(const QJsonValue& value)
{
    std::vector<RegisterValue> values;
    for (const QJsonValue& item : value.toArray()) {
        const QJsonObject o = item.toObject();
        // The default of -1 marks a missing or non-numeric field, so that it is not taken for
        // register 0 or value 0.
        const int reg = o.value(QStringLiteral("register")).toInt(-1);
        const int v = o.value(QStringLiteral("value")).toInt(-1);
        if (reg < 0 || v < 0 || v > 0xFFFF)
            continue;
        values.push_back({reg, static_cast<std::uint16_t>(v)});
    }
    return values;
}

// Keeps "not recorded" apart from a recorded 0: a missing key, a null or a number given as a
// string yields no value.
std::optional<double> numberIn(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (!v.isDouble())
        return std::nullopt;
    return v.toDouble();
}

// An unset value leaves its key out altogether, which numberIn reads back as unset.
void putNumber(QJsonObject& o, const char* key, const std::optional<double>& value)
{
    if (value)
        o.insert(QLatin1String(key), *value);
}

void putText(QJsonObject& o, const char* key, const QString& value)
{
    if (!value.isEmpty())
        o.insert(QLatin1String(key), value);
}

// Point texts keep the names the command line's points have always had in the record.
const char* referenceKey(Course course)
{
    // Writing and reading both go through this key and the one below, so the course must be known
    // before a point can be read.
    return course == Course::Moisture ? "moisture" : "resistance";
}
const char* valueKey(Course course)
{
    return course == Course::Moisture ? "voltage" : "raw";
}

} // namespace

double pt100Celsius(double ohms)
{
    // IEC 60751: R = R0 (1 + A t + B t²), and below 0 ℃ the C term, by Newton from the quadratic.
    constexpr double kR0 = 100.0, kA = 3.9083e-3, kB = -5.775e-7, kC = -4.183e-12;
    // Above about 761 ohms the discriminant would turn negative; the clamp keeps the square root
    // defined, and t then stays at the top of the parabola.
    const double disc = std::max(0.0, kA * kA - 4.0 * kB * (1.0 - ohms / kR0));
    // kB is negative, so this root is the one that passes through 0 at 100 ohms: there disc is
    // kA², and -kA + kA is 0. 119.4 ohms gives about 50.01.
    double t = (-kA + std::sqrt(disc)) / (2.0 * kB);
    // From 100 ohms up the quadratic is already the answer and the loop does not run. Below, its
    // root is the starting guess, and the count bounds the work if the steps do not shrink.
    for (int i = 0; i < 20 && ohms < kR0; ++i) {
        const double r = kR0 * (1.0 + kA * t + kB * t * t + kC * (t - 100.0) * t * t * t);
        // The derivative of r above by t; a change to one formula needs the same change in the
        // other.
        const double slope = kR0 * (kA + 2.0 * kB * t + kC * (4.0 * t * t * t - 300.0 * t * t));
        const double step = (r - ohms) / slope;
        t -= step;
        if (std::fabs(step) < 1e-9)
            break;
    }
    return t;
}

// A moisture reference is taken as the reading itself, while a PT100 reference is a resistance and
// is converted to ℃, so errors come out in the unit of the sensor's reading.
std::optional<double> referenceReading(Course course, const QString& reference)
{
    const auto value = num::parseNumber(reference);
    if (!value)
        return std::nullopt;
    return course == Course::Moisture ? *value : pt100Celsius(*value);
}

QString usualReference(Course course, int point)
{
    // Ice water and 50 ℃, as the resistances of an IEC 60751 PT100.
    static const char* const kPt100[] = {"100", "119.4"};
    static const char* const kMoisture[] = {"0", "10", "20", "30", "40", "50"};
    // The one bounds check for both tables, so each needs at least pointCount entries for its
    // course.
    if (point < 0 || point >= pointCount(course))
        return QString();
    return QString::fromLatin1(course == Course::Pt100 ? kPt100[point] : kMoisture[point]);
}

namespace {

std::optional<double> errorOf(const Session& s, int point,
                              const std::optional<double> CalibrationPoint::*reading)
{
    if (point < 0 || point >= static_cast<int>(s.points.size()))
        return std::nullopt;
    const CalibrationPoint& p = s.points[static_cast<std::size_t>(point)];
    const auto reference = referenceReading(s.course, p.reference);
    if (!(p.*reading) || !reference)
        return std::nullopt;
    return *(p.*reading) - *reference;
}

} // namespace

std::optional<double> foundError(const Session& session, int point)
{
    return errorOf(session, point, &CalibrationPoint::found);
}

std::optional<double> leftError(const Session& session, int point)
{
    return errorOf(session, point, &CalibrationPoint::left);
}

Verdict pointVerdict(const Session& session, int point)
{
    // Judged on the reading after calibration; the error as found has no influence on the verdict.
    const auto error = leftError(session, point);
    // Without a tolerance nothing can pass or fail. With one, the small margin below matters: 20.3
    // against 20 comes out as 0.3000000000000007, which would otherwise miss a tolerance of 0.3.
    if (!error || !session.tolerance)
        return Verdict::NotJudged;
    // A reading shown to a tenth passes at the bound itself, whatever the binary fraction says.
    return std::fabs(*error) <= *session.tolerance + 1e-9 ? Verdict::Pass : Verdict::Fail;
}

// One failed point decides the course. Points not judged do not hold back a pass, so a pass means
// that at least one point was judged and none failed. With no points, or none judged, the course
// stays not judged.
Verdict courseVerdict(const Session& session)
{
    Verdict verdict = Verdict::NotJudged;
    for (int k = 0; k < static_cast<int>(session.points.size()); ++k) {
        const Verdict v = pointVerdict(session, k);
        if (v == Verdict::Fail)
            return Verdict::Fail;
        if (v == Verdict::Pass)
            verdict = Verdict::Pass;
    }
    return verdict;
}

// The due day itself still counts as in date, and a session without a due date is not overdue.
bool referenceOverdue(const Session& session, const QDate& day)
{
    return session.referenceDue.isValid() && session.referenceDue < day;
}

int pointCount(Course course)
{
    return course == Course::Moisture ? kMoisturePoints : kPt100Points;
}

// Lists the registers in the order in which compute adds their values: for moisture the
// coefficients, the point voltages, then the point moistures; for PT100 the slope, then the
// offset.
std::vector<int> courseRegisters(Course course)
{
    std::vector<int> regs;
    if (course == Course::Pt100)
        return {params::registerOfRow(params::kSlopeRow), params::registerOfRow(params::kOffsetRow)};
    // There is one coefficient fewer than there are points.
    for (int i = 0; i < kMoisturePoints - 1; ++i)
        regs.push_back(params::registerOfRow(params::kFirstCoefficientRow + i));
    for (int k = 0; k < kMoisturePoints; ++k)
        regs.push_back(params::registerOfRow(params::kFirstPointVoltageRow + k));
    for (int k = 0; k < kMoisturePoints; ++k)
        regs.push_back(params::registerOfRow(params::kFirstPointMoistureRow + k));
    return regs;
}

int rawRegisterOffset(Course course)
{
    return course == Course::Moisture ? params::kVoltageReadingOffset : params::kRawPt100Offset;
}

QString capturedValueText(double mean)
{
    return num::integerText(num::roundHalfEven(mean));
}

QString registerText(int reg, std::uint16_t value)
{
    // A register outside the parameter rows has no display format to apply, so it is shown as a
    // plain integer.
    if (!params::isRowRegister(reg))
        return num::integerText(value);
    return params::readAllText(params::rowOfRegister(reg), value);
}

// An empty value list means that nothing could be computed. The moisture or temperature member may
// be set even then, as it holds what the calculation returned.
Computation compute(Course course, const std::vector<CalibrationPoint>& points)
{
    Computation result;
    // Also guards the fixed indexing below, which reads pointCount entries without further checks.
    if (static_cast<int>(points.size()) != pointCount(course))
        return result;
    // Keeps the text beside the register value: planWrites encodes from the text, and the record
    // stores both.
    auto add = [&result](int row, const QString& text) {
        result.values.push_back({params::registerOfRow(row), text, params::registerValueToWrite(row, text)});
    };
    if (course == Course::Moisture) {
        std::array<QString, kMoisturePoints> moisture, voltage;
        for (int k = 0; k < kMoisturePoints; ++k) {
            moisture[static_cast<std::size_t>(k)] = points[static_cast<std::size_t>(k)].reference;
            voltage[static_cast<std::size_t>(k)] = points[static_cast<std::size_t>(k)].value;
        }
        result.moisture = moistureCoefficients(moisture, voltage);
        // An incomplete set of coefficients adds no values at all, so the sensor is not given new
        // points with only part of their curve.
        if (result.moisture->coefficients.size() != kMoisturePoints - 1)
            return result;
        for (int i = 0; i < kMoisturePoints - 1; ++i)
            add(params::kFirstCoefficientRow + i, result.moisture->coefficients[i]);
        // The points go to the sensor too: its curve runs through them.
        for (int k = 0; k < kMoisturePoints; ++k)
            add(params::kFirstPointVoltageRow + k, voltage[static_cast<std::size_t>(k)]);
        for (int k = 0; k < kMoisturePoints; ++k)
            add(params::kFirstPointMoistureRow + k, moisture[static_cast<std::size_t>(k)]);
        return result;
    }
    // The low point is RL at RB, the high point RH at RA.
    result.temperature =
        temperatureCalibration(points[0].reference, points[0].value, points[1].reference, points[1].value);
    // An empty slope text stands for no result; returning here keeps an offset from being written
    // without its slope.
    if (result.temperature->slopeText.isEmpty())
        return result;
    add(params::kSlopeRow, result.temperature->slopeText);
    add(params::kOffsetRow, result.temperature->offsetText);
    return result;
}

// All or nothing: the first refused value clears the writes gathered so far and names its
// register, so a caller cannot start on a partial set. A computation without values gives an empty
// plan with no refusal.
WritePlan planWrites(const Computation& computation, const QString& stationText)
{
    WritePlan plan;
    for (const ComputedValue& v : computation.values) {
        const params::WriteRequest request =
            params::buildWrite(params::rowOfRegister(v.reg), v.text, stationText);
        if (!request) {
            plan.refusedRegister = v.reg;
            plan.refusal = request.kind();
            plan.writes.clear();
            return plan;
        }
        const modbus::Frame frame = *request;
        // In a Modbus single register write, bytes 4 and 5 carry the value, high byte first: 0x01
        // and 0xF4 make 500. Taking it from the frame makes the planned value the one that is
        // sent.
        plan.writes.push_back({v.reg, v.text, static_cast<std::uint16_t>(frame[4] << 8 | frame[5]), frame});
    }
    return plan;
}

QString outcomeName(Outcome outcome)
{
    for (const auto& entry : kOutcomeNames) {
        if (entry.outcome == outcome)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

std::optional<Outcome> outcomeNamed(const QString& name)
{
    for (const auto& entry : kOutcomeNames) {
        if (name == QLatin1String(entry.name))
            return entry.outcome;
    }
    return std::nullopt;
}

// A key added here must also be read in sessionFromRecord, or it is lost when a record is loaded.
QJsonObject recordObject(const Session& s)
{
    QJsonObject o;
    o.insert(QStringLiteral("record"), QStringLiteral("tr58h61 calibration"));
    // A session without a run id gets neither key, and readRecordText then takes its line as a
    // session of its own.
    if (!s.run.isEmpty()) {
        o.insert(QStringLiteral("run"), s.run);
        o.insert(QStringLiteral("event"), QStringLiteral("finished"));
    }
    o.insert(QStringLiteral("time"), logging::timestampText(s.started));
    if (s.finished.isValid())
        o.insert(QStringLiteral("finished"), logging::timestampText(s.finished));
    o.insert(QStringLiteral("command"), QStringLiteral("calibrate ") + courseName(s.course));
    o.insert(QStringLiteral("course"), courseName(s.course));
    o.insert(QStringLiteral("station"), s.station);
    o.insert(QStringLiteral("port"), s.port);
    o.insert(QStringLiteral("baud"), s.baud);
    o.insert(QStringLiteral("line"), s.lineSettings);
    o.insert(QStringLiteral("operator"), s.operatorName);
    o.insert(QStringLiteral("instrument"), s.instrument);
    o.insert(QStringLiteral("program"), s.program);
    // What a certificate names, each only when known, so older readers meet only keys they skip.
    putText(o, "probe_serial", s.probeSerial);
    putText(o, "probe_tag", s.probeTag);
    putText(o, "site", s.site);
    putText(o, "job", s.job);
    putText(o, "reference_serial", s.referenceSerial);
    putText(o, "reference_certificate", s.referenceCertificate);
    if (s.referenceDue.isValid())
        o.insert(QStringLiteral("reference_due"), s.referenceDue.toString(Qt::ISODate));
    putNumber(o, "ambient_temperature", s.ambientTemperature);
    putNumber(o, "ambient_humidity", s.ambientHumidity);
    putNumber(o, "tolerance", s.tolerance);
    if (!s.asLeftPoints.empty()) {
        QJsonArray left;
        // Points count from 1 in the record and from 0 in memory; sessionFromRecord subtracts the
        // 1 again.
        for (int k : s.asLeftPoints)
            left.append(k + 1);
        o.insert(QStringLiteral("as_left_points"), left);
    }

    QJsonArray points;
    for (int k = 0; k < static_cast<int>(s.points.size()); ++k) {
        const CalibrationPoint& p = s.points[static_cast<std::size_t>(k)];
        QJsonObject po{{QLatin1String(referenceKey(s.course)), p.reference},
                       {QLatin1String(valueKey(s.course)), p.value}};
        // Not read back: the order in the array decides which point is low, and compute relies on
        // low coming first.
        if (s.course == Course::Pt100)
            po.insert(QStringLiteral("point"), k == 0 ? QStringLiteral("low") : QStringLiteral("high"));
        // The spread and the number of readings describe the mean, so they are left out with it.
        if (p.mean) {
            putNumber(po, "mean", p.mean);
            putNumber(po, "spread", p.spread);
            po.insert(QStringLiteral("readings"), p.readings);
        }
        putNumber(po, "found", p.found);
        putNumber(po, "left", p.left);
        points.append(po);
    }
    o.insert(QStringLiteral("points"), points);
    // Null says that the registers were not read, an empty array that the list was empty;
    // sessionFromRecord tells them apart by isArray.
    if (s.asFound)
        o.insert(QStringLiteral("as_found"), registerArray(*s.asFound, true));
    else
        o.insert(QStringLiteral("as_found"), QJsonValue());
    QJsonArray results;
    for (const ComputedValue& v : s.computed) {
        QJsonObject r{{QStringLiteral("register"), v.reg}, {QStringLiteral("value"), v.text}};
        // A text that has no register value is still recorded, without this key.
        if (v.value)
            r.insert(QStringLiteral("register_value"), *v.value);
        results.append(r);
    }
    o.insert(QStringLiteral("results"), results);
    o.insert(QStringLiteral("written"), registerArray(s.written, false));
    o.insert(QStringLiteral("read_back"), registerArray(s.readBack, true));
    if (s.verification) {
        QJsonObject v;
        putNumber(v, "moisture", s.verification->moisture);
        putNumber(v, "temperature", s.verification->temperature);
        putNumber(v, "raw", s.verification->raw);
        v.insert(QStringLiteral("readings"), s.verification->readings);
        o.insert(QStringLiteral("verification"), v);
    }
    o.insert(QStringLiteral("outcome"), outcomeName(s.outcome));
    if (!s.message.isEmpty())
        o.insert(QStringLiteral("message"), s.message);
    return o;
}

QString recordLine(const QJsonObject& object)
{
    // The compact form holds no line breaks, and JSON escapes those inside strings, so one record
    // stays one line. readRecordText splits on line breaks and depends on it.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QString recordLine(const Session& session)
{
    return recordLine(recordObject(session));
}

QString newRunId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// One line for a single written register, tied to its session by the run id alone. It has to come
// after a line that opened the run, or readRecordText skips it. Without a read back value the
// "read" key is absent.
QString writtenLine(const QString& run, const RegisterValue& written, std::optional<std::uint16_t> readBack)
{
    QJsonObject o;
    o.insert(QStringLiteral("run"), run);
    o.insert(QStringLiteral("event"), QStringLiteral("written"));
    o.insert(QStringLiteral("time"), logging::timestampText(QDateTime::currentDateTimeUtc()));
    o.insert(QStringLiteral("register"), written.reg);
    o.insert(QStringLiteral("value"), written.value);
    if (readBack)
        o.insert(QStringLiteral("read"), *readBack);
    return recordLine(o);
}

// Only an unknown course rejects the record, since the point keys depend on it; other missing
// fields become empty, unset or the session's defaults. The run id is not taken from here:
// readRecordText sets it.
std::optional<Session> sessionFromRecord(const QJsonObject& o)
{
    // The command line's records name their course in "command" only.
    QString course = o.value(QStringLiteral("course")).toString();
    // "calibrate moisture" gives "moisture", the part after the first space.
    if (course.isEmpty())
        course = o.value(QStringLiteral("command")).toString().section(QLatin1Char(' '), 1);
    const auto parsedCourse = courseNamed(course);
    if (!parsedCourse)
        return std::nullopt;
    Session s;
    s.course = *parsedCourse;
    s.started = QDateTime::fromString(o.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    s.finished = QDateTime::fromString(o.value(QStringLiteral("finished")).toString(), Qt::ISODateWithMs);
    // The session's own default is passed as the fallback, so a record without the key keeps it.
    s.station = o.value(QStringLiteral("station")).toInt(s.station);
    s.port = o.value(QStringLiteral("port")).toString();
    s.baud = o.value(QStringLiteral("baud")).toInt(s.baud);
    s.lineSettings = o.value(QStringLiteral("line")).toString(s.lineSettings);
    s.operatorName = o.value(QStringLiteral("operator")).toString();
    s.instrument = o.value(QStringLiteral("instrument")).toString();
    s.program = o.value(QStringLiteral("program")).toString();
    s.probeSerial = o.value(QStringLiteral("probe_serial")).toString();
    s.probeTag = o.value(QStringLiteral("probe_tag")).toString();
    s.site = o.value(QStringLiteral("site")).toString();
    s.job = o.value(QStringLiteral("job")).toString();
    s.referenceSerial = o.value(QStringLiteral("reference_serial")).toString();
    s.referenceCertificate = o.value(QStringLiteral("reference_certificate")).toString();
    s.referenceDue = QDate::fromString(o.value(QStringLiteral("reference_due")).toString(), Qt::ISODate);
    s.ambientTemperature = numberIn(o, "ambient_temperature");
    s.ambientHumidity = numberIn(o, "ambient_humidity");
    s.tolerance = numberIn(o, "tolerance");
    for (const QJsonValue& item : o.value(QStringLiteral("as_left_points")).toArray()) {
        // A missing or non-numeric entry becomes 0 and then -1, which the range check drops.
        // Repeated points are kept once, in the order of their first mention.
        const int k = item.toInt(0) - 1;
        if (k >= 0 && k < pointCount(s.course) &&
            std::find(s.asLeftPoints.begin(), s.asLeftPoints.end(), k) == s.asLeftPoints.end())
            s.asLeftPoints.push_back(k);
    }
    // The number of points is not checked here; compute refuses a count that does not fit the
    // course.
    for (const QJsonValue& item : o.value(QStringLiteral("points")).toArray()) {
        const QJsonObject po = item.toObject();
        CalibrationPoint p;
        p.reference = po.value(QLatin1String(referenceKey(s.course))).toString();
        p.value = po.value(QLatin1String(valueKey(s.course))).toString();
        p.mean = numberIn(po, "mean");
        p.spread = numberIn(po, "spread");
        p.readings = po.value(QStringLiteral("readings")).toInt();
        p.found = numberIn(po, "found");
        p.left = numberIn(po, "left");
        s.points.push_back(p);
    }
    if (o.value(QStringLiteral("as_found")).isArray())
        s.asFound = registersFrom(o.value(QStringLiteral("as_found")));
    for (const QJsonValue& item : o.value(QStringLiteral("results")).toArray()) {
        const QJsonObject r = item.toObject();
        ComputedValue v{r.value(QStringLiteral("register")).toInt(),
                        r.value(QStringLiteral("value")).toString(), std::nullopt};
        // A missing value and one that does not fit 16 bits both leave the register value unset,
        // while the text is kept.
        const int written = r.value(QStringLiteral("register_value")).toInt(-1);
        if (written >= 0 && written <= 0xFFFF)
            v.value = static_cast<std::uint16_t>(written);
        s.computed.push_back(v);
    }
    s.written = registersFrom(o.value(QStringLiteral("written")));
    s.readBack = registersFrom(o.value(QStringLiteral("read_back")));
    if (o.value(QStringLiteral("verification")).isObject()) {
        const QJsonObject v = o.value(QStringLiteral("verification")).toObject();
        s.verification = Verification{numberIn(v, "moisture"), numberIn(v, "temperature"), numberIn(v, "raw"),
                                      v.value(QStringLiteral("readings")).toInt()};
    }
    // A command line record before outcomes were named says "ok" for a calibration that went through.
    const QString outcome = o.value(QStringLiteral("outcome")).toString();
    // A known outcome name wins over "status". With "ok" alone, a record that lists written
    // registers counts as calibrated and one without as computed; whatever is left counts as
    // failed.
    if (const auto named = outcomeNamed(outcome))
        s.outcome = *named;
    else if (o.value(QStringLiteral("status")).toString() == QLatin1String("ok"))
        s.outcome = s.written.empty() ? Outcome::Computed : Outcome::Calibrated;
    else
        s.outcome = Outcome::Failed;
    s.message = o.value(QStringLiteral("message")).toString();
    return s;
}

std::optional<Session> parseRecordLine(const QByteArray& line)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return sessionFromRecord(document.object());
}

// The error text is set only when the file cannot be opened; lines that cannot be used are
// reported through the skipped list instead.
RecordContents readRecord(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        RecordContents contents;
        contents.error = file.errorString();
        return contents;
    }
    return readRecordText(file.readAll());
}

RecordContents readRecordText(const QByteArray& text)
{
    RecordContents contents;
    std::map<QString, std::size_t> runs; // a run's session in `sessions`
    int number = 0;
    // Holds the line counter by reference, so each call notes the line being read at that moment.
    auto skip = [&contents, &number] {
        ++contents.skippedLines;
        contents.skipped.push_back(number);
    };
    for (const QByteArray& raw : text.split('\n')) {
        // Counted before blank lines are passed over, so the numbers match the lines of the text,
        // starting at 1.
        ++number;
        // Trimming also removes the carriage return of a Windows line ending.
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Malformed JSON gives an empty object, which has no course and is skipped below, so one
        // damaged line does not end the reading.
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        const QString run = o.value(QStringLiteral("run")).toString();
        const QString event = o.value(QStringLiteral("event")).toString();
        // Empty run ids are not put into the map, so a line without one finds nothing here.
        const auto known = runs.find(run);
        if (!run.isEmpty() && event == QLatin1String("written")) {
            // Such a line names no course, so no session can be made from it alone.
            if (known == runs.end()) {
                skip();
                continue;
            }
            // sessionLines runs parallel to sessions: the same index holds the line numbers that
            // made up that session.
            contents.sessionLines[known->second].push_back(number);
            Session& s = contents.sessions[known->second];
            const int reg = o.value(QStringLiteral("register")).toInt();
            s.written.push_back({reg, static_cast<std::uint16_t>(o.value(QStringLiteral("value")).toInt())});
            if (o.value(QStringLiteral("read")).isDouble())
                s.readBack.push_back(
                    {reg, static_cast<std::uint16_t>(o.value(QStringLiteral("read")).toInt())});
            continue;
        }
        auto session = sessionFromRecord(o);
        if (!session) {
            skip();
            continue;
        }
        session->run = run;
        if (event == QLatin1String("started"))
            session->outcome = Outcome::Abandoned; // until its finished line says otherwise
        // A later whole line of a known run replaces the session in place, so it keeps its
        // position and its index in the map stays valid.
        if (!run.isEmpty() && known != runs.end()) {
            // The finished line carries the whole session; what the written lines added is in it.
            contents.sessions[known->second] = std::move(*session);
            contents.sessionLines[known->second].push_back(number);
        } else {
            // The size before the push below is the index the new session will get, so this has to
            // come first.
            if (!run.isEmpty())
                runs[run] = contents.sessions.size();
            contents.sessions.push_back(std::move(*session));
            contents.sessionLines.push_back({number});
        }
    }
    return contents;
}

} // namespace calib
