// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration assistant's pure parts: when a reading counts as settled, what a session's
// points give, the record line and back, and the report made from it.

#include "core/calib/calib_report.h"
#include "core/calib/calib_session.h"
#include "core/calib/stability.h"
#include "qt_printers.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using calib::Course;
using calib::Outcome;

// A reading every 500 ms: a probe settling from 400 towards 300, then noise of one unit around it.
struct StabilityCase
{
    // Goes into the generated test's name, so it has to be unique among the cases and hold only
    // letters, digits or underscores, as GoogleTest asks of parameter names.
    const char* name;
    std::vector<double> values;
    calib::StabilitySettings settings;
    int firstStableAt; // index of the first reading after which the window is stable; -1 never
    double meanThen;   // the window's mean at that reading
};

// The interval is fixed at 500 ms because the tests here feed readings at i * 500. At that spacing
// a window of W ms holds at most W / 500 + 1 readings, since a reading exactly W old still counts:
// 2000 ms gives five, 1000 ms gives three.
calib::StabilitySettings settings(int n, int windowMs, double bound)
{
    calib::StabilitySettings s;
    s.intervalMs = 500;
    s.minReadings = n;
    s.windowMs = windowMs;
    s.bound = bound;
    return s;
}

// Empty on purpose: it only carries the parameter. The plain TESTs that share the name Stability
// do not derive from it, and the parameterized ones are listed under the KnownSequences prefix, so
// the two kinds do not clash.
class Stability : public testing::TestWithParam<StabilityCase>
{
};

TEST_P(Stability, SettlesAtTheFirstWindowWithinTheBound)
{
    const StabilityCase& c = GetParam();
    calib::StabilityWindow window(c.settings);
    int firstStable = -1;
    double mean = 0;
    for (int i = 0; i < static_cast<int>(c.values.size()); ++i) {
        window.add(i * 500, c.values[static_cast<std::size_t>(i)]);
        // Only the first stable reading is kept, so a sequence that is disturbed later still
        // reports where it first settled. The outlier case relies on this: it is stable at index
        // 2, and the 320 at index 4 does not change the answer.
        if (window.stable() && firstStable < 0) {
            firstStable = i;
            mean = *window.mean();
        }
    }
    EXPECT_EQ(firstStable, c.firstStableAt);
    // A case that expects -1 has no mean to compare; its meanThen is a filler 0.
    if (c.firstStableAt >= 0) {
        EXPECT_NEAR(mean, c.meanThen, 1e-9);
    }
}

// In the settling case index 9 still fails, because its window reaches back to 303.125 and spreads
// 3.125 over a bound of 2; one reading later the window runs from 301.5 to 300 and spreads 1.5. In
// the case with too few readings the values are identical, but N is 6 and 2 s never holds more
// than five, so count alone keeps it unstable.
INSTANTIATE_TEST_SUITE_P(
    KnownSequences, Stability,
    testing::Values(
        // Drifting down by halves, then noise: 2 s back holds five readings, and the first five
        // within 2 of each other end at index 10 (301.5 to 301).
        StabilityCase{"settling",
                      {400, 350, 325, 312.5, 306.25, 303.125, 301.5, 300.75, 300.5, 300, 301, 300},
                      settings(4, 2000, 2.0),
                      10,
                      (301.5 + 300.75 + 300.5 + 300 + 301) / 5},
        // 2 s back holds five readings; with N 4 the spread of all five counts.
        StabilityCase{"holdsStillFromTheStart", {300, 301, 300, 301, 300}, settings(4, 2000, 1.0), 3, 300.5},
        StabilityCase{
            "spreadJustOverTheBound", {300, 302.5, 300, 302.5, 300, 302.5}, settings(4, 2000, 2.0), -1, 0},
        StabilityCase{"boundIsInclusive", {300, 302, 300, 302}, settings(4, 2000, 2.0), 3, 301},
        StabilityCase{"tooFewReadingsInTheWindow", {300, 300, 300, 300, 300}, settings(6, 2000, 2.0), -1, 0},
        // One outlier keeps the point unstable until it has left the 2 s window (4 readings later).
        StabilityCase{"outlierLeavesTheWindow",
                      {300, 300, 300, 300, 320, 300, 300, 300, 300, 300},
                      settings(3, 1000, 1.0),
                      2,
                      300}),
    [](const testing::TestParamInfo<StabilityCase>& info) { return std::string(info.param.name); });

TEST(Stability, AnOutlierCountsUntilItIsOlderThanTheWindow)
{
    // Three readings 500 ms apart span exactly the 1000 ms window, so the minimum of three is met
    // only while none is missing.
    calib::StabilityWindow window(settings(3, 1000, 1.0));
    for (int i = 0; i < 3; ++i)
        window.add(i * 500, 300);
    ASSERT_TRUE(window.stable());
    window.add(1500, 320);
    EXPECT_FALSE(window.stable());
    // At 1500 the window holds the readings from 500, 1000 and 1500, so the spread is 320 - 300 =
    // 20, far over the bound of 1.
    EXPECT_EQ(*window.spread(), 20);
    window.add(2000, 300);
    window.add(2500, 300);
    EXPECT_FALSE(window.stable()) << "1000 ms back from 2500 still holds the outlier at 1500";
    // At 3000 the window begins at 2000, which drops the 320 taken at 1500 and leaves three equal
    // readings.
    window.add(3000, 300);
    EXPECT_TRUE(window.stable());
    EXPECT_EQ(window.count(), 3);
    // No reading comes for a while: the old ones leave the window all the same.
    window.expire(3900);
    // At 3900 the window begins at 2900, so only the reading from 3000 is left. One reading has no
    // spread to speak of, but it is below the minimum of three, hence not stable.
    EXPECT_EQ(window.count(), 1);
    EXPECT_FALSE(window.stable());
    window.clear();
    EXPECT_FALSE(window.stable());
    // An emptied window gives no mean at all rather than 0, which a caller could take for a real
    // reading.
    EXPECT_FALSE(window.mean().has_value());
}

TEST(Stability, SettingsAPersonTypesAreKeptMeaningful)
{
    // Each field is set outside its useful range: a zero interval, no readings, a window of 10 ms
    // and a negative bound.
    calib::StabilitySettings typed;
    typed.intervalMs = 0;
    typed.minReadings = 0;
    typed.windowMs = 10;
    typed.bound = -3;
    const calib::StabilitySettings s = calib::sanitized(typed);
    EXPECT_GE(s.intervalMs, 50);
    EXPECT_GE(s.minReadings, 2);
    // The window is checked against the corrected interval, not the typed one: an interval raised
    // to at least 50 ms has to pull the typed 10 ms window up with it.
    EXPECT_GE(s.windowMs, s.intervalMs);
    // A negative bound could never be met. Zero still can, because the bound is inclusive:
    // readings that are all equal pass.
    EXPECT_EQ(s.bound, 0);
}

// Builds points from pairs of reference first, raw value second, both kept as the text a person
// would type. Mean and spread stay empty and the reading count 0, as for a point entered by hand;
// tests that need a captured point fill these in afterwards.
std::vector<calib::CalibrationPoint> points(const std::vector<std::pair<const char*, const char*>>& texts)
{
    std::vector<calib::CalibrationPoint> result;
    for (const auto& [reference, value] : texts)
        result.push_back(
            {QString::fromUtf8(reference), QString::fromUtf8(value), std::nullopt, std::nullopt, 0});
    return result;
}

TEST(Session, CapturedMeansAreTakenAsTheWholeRawValueASingleReadShows)
{
    EXPECT_EQ(calib::capturedValueText(283.4), QStringLiteral("283"));
    EXPECT_EQ(calib::capturedValueText(283.5), QStringLiteral("284"));
    // An exact half goes to the even neighbour: 283.5 gives 284, but 282.5 gives 282 and not 283.
    EXPECT_EQ(calib::capturedValueText(282.5), QStringLiteral("282"));
}

// Each coefficient is the slope between two neighbouring points, in tenths of a percent per raw
// unit. The first is (217 - 0) / (168 - 0) = 1.291667, held in the register times 1000 and rounded
// as 1292. The fifth is (1000 - 934) / (394 - 384) = 6.6.
TEST(Session, AMoistureCourseWritesTheCoefficientsAndThePointsItRunsThrough)
{
    const calib::Computation c = calib::compute(
        Course::Moisture,
        points(
            {{"0", "0"}, {"21.7", "168"}, {"34.2", "268"}, {"40", "322"}, {"93.4", "384"}, {"100", "394"}}));
    ASSERT_TRUE(c.ok());
    std::vector<int> regs;
    for (const auto& v : c.values)
        regs.push_back(v.reg);
    // The order matters as much as the set: the checks below pick values by index and count on
    // index 6 being register 11 and index 12 being register 17.
    EXPECT_EQ(regs, calib::courseRegisters(Course::Moisture));
    EXPECT_EQ(c.values[0].text, QStringLiteral("1.291667"));
    EXPECT_EQ(c.values[0].value, 1292);
    EXPECT_EQ(c.values[4].text, QStringLiteral("6.6"));
    EXPECT_EQ(c.values[6].text, QStringLiteral("168")); // register 11, the second point's voltage
    EXPECT_EQ(c.values[12].value, 217);                 // register 17, its moisture in tenths
}

// The line through both points has slope (119.4 - 100) / (1770 - 800) = 0.02, stored times 1000000
// as 20000, and offset 100 - 800 * 0.02 = 84, stored times 100 as 8400.
TEST(Session, APt100CourseWritesSlopeAndOffset)
{
    const calib::Computation c = calib::compute(Course::Pt100, points({{"100", "800"}, {"119.4", "1770"}}));
    ASSERT_TRUE(c.ok());
    ASSERT_EQ(c.values.size(), 2u);
    EXPECT_EQ(c.values[0].reg, 22);
    EXPECT_EQ(c.values[0].value, 20000);
    EXPECT_EQ(c.values[1].reg, 23);
    EXPECT_EQ(c.values[1].value, 8400);
}

TEST(Session, AResultThatCannotBeWrittenRefusesTheWholePlan)
{
    // A slope of 0.1 ohm per unit is 100000 in the register: beyond a register.
    const calib::Computation c = calib::compute(Course::Pt100, points({{"100", "0"}, {"200", "1000"}}));
    // The computation itself succeeds; the range of a 16-bit register, at most 65535, is only
    // applied when the writes are planned.
    ASSERT_TRUE(c.ok());
    const calib::WritePlan plan = calib::planWrites(c, QStringLiteral("1"));
    EXPECT_FALSE(plan.ok());
    EXPECT_EQ(plan.refusedRegister, 22);
    // The offset of 100 would fit as 10000, yet it is not planned either: a new offset beside an
    // old slope would leave the probe with a line that belongs to neither calibration.
    EXPECT_TRUE(plan.writes.empty());
    const calib::WritePlan good = calib::planWrites(
        calib::compute(Course::Pt100, points({{"100", "800"}, {"119.4", "1770"}})), QStringLiteral("7"));
    ASSERT_TRUE(good.ok());
    // The "7" passed as text arrives as the number 7 in the first byte of the frame.
    EXPECT_EQ(good.writes[0].frame[0], 7);
    EXPECT_EQ(good.writes[1].value, 8400);
}

// The baseline most record and report tests start from. Its parts agree with each other: register
// 23 was written as 8400 and reads back 8401, which is what the outcome and the message say. A
// test that changes one part may have to change the others too. No run id is set.
calib::Session fullSession()
{
    calib::Session s;
    s.course = Course::Pt100;
    s.started = QDateTime(QDate(2026, 12, 31), QTime(16, 4, 33, 250), Qt::UTC);
    s.finished = s.started.addSecs(600);
    s.station = 7;
    s.port = QStringLiteral("COM1 (/dev/ttyUSB0)");
    s.baud = 9600;
    // Holds non-ASCII letters, an ampersand and angle brackets, so one name tests both the UTF-8
    // round trip of the record and the escaping in the report.
    s.operatorName = QStringLiteral("李工 & <Smith>");
    s.instrument = QStringLiteral("Fluke 87V #1234");
    s.program = QStringLiteral("tr58h61-tool");
    s.points = points({{"100", "800"}, {"119.4", "1770"}});
    // Only the first point gets a mean, spread and count. The second stays without, so that tests
    // can see an absent value come back absent.
    s.points[0].mean = 800.25;
    s.points[0].spread = 1;
    s.points[0].readings = 8;
    s.asFound = std::vector<calib::RegisterValue>{{22, 19617}, {23, 8688}};
    // Computed from s.points, so the points have to be set before this line.
    s.computed = calib::compute(Course::Pt100, s.points).values;
    s.written = {{22, 20000}, {23, 8400}};
    s.readBack = {{22, 20000}, {23, 8401}};
    s.verification = calib::Verification{std::nullopt, 20.3, 1461.5, 5};
    s.outcome = Outcome::ReadBackDiffers;
    s.message = QStringLiteral("register 23 reads back 8401 after 8400 was written");
    return s;
}

TEST(Record, ALineReadsBackAsTheSessionItWasWrittenFrom)
{
    const calib::Session s = fullSession();
    const QString line = calib::recordLine(s);
    // The record file is split at newlines, so a line break inside a session would cut it into two
    // unreadable pieces.
    EXPECT_FALSE(line.contains(QLatin1Char('\n')));
    const auto back = calib::parseRecordLine(line.toUtf8());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->course, s.course);
    EXPECT_EQ(back->started, s.started);
    EXPECT_EQ(back->station, 7);
    EXPECT_EQ(back->operatorName, s.operatorName);
    EXPECT_EQ(back->instrument, s.instrument);
    ASSERT_EQ(back->points.size(), 2u);
    // Compared exactly, not within a tolerance: the JSON text must carry enough digits to give
    // back the same double.
    EXPECT_EQ(back->points[0].mean, 800.25);
    EXPECT_EQ(back->points[0].readings, 8);
    EXPECT_FALSE(back->points[1].mean.has_value());
    ASSERT_TRUE(back->asFound.has_value());
    EXPECT_EQ(back->asFound->at(0).value, 19617);
    EXPECT_EQ(back->computed.size(), 2u);
    EXPECT_EQ(back->readBack.at(1).value, 8401);
    ASSERT_TRUE(back->verification.has_value());
    EXPECT_EQ(back->verification->temperature, 20.3);
    EXPECT_FALSE(back->verification->moisture.has_value());
    EXPECT_EQ(back->outcome, Outcome::ReadBackDiffers);
    EXPECT_EQ(back->message, s.message);

    // Looks at the raw JSON as well, because a key or wording changed in both writer and parser
    // would still pass the round trip above while files already on disk stopped reading. The time
    // is pinned to UTC with its milliseconds.
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    EXPECT_EQ(o.value(QStringLiteral("outcome")).toString(), QStringLiteral("read back differs"));
    EXPECT_EQ(o.value(QStringLiteral("time")).toString(), QStringLiteral("2026-12-31T16:04:33.250Z"));
}

TEST(Record, AFileKeepsItsSessionsInOrderAndSkipsWhatIsNoSession)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.jsonl"));
    // Neither session has a run id, and the two must still come back as two and not be merged into
    // one.
    calib::Session first = fullSession();
    calib::Session second = fullSession();
    second.course = Course::Moisture;
    second.outcome = Outcome::Abandoned;
    {
        // The inner scope closes the file, which flushes it, before readRecord opens the same
        // path.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(calib::recordLine(first).toUtf8() + "\n");
        file.write("{\"event\":\"something else\"}\n\nnot json at all\n");
        file.write(calib::recordLine(second).toUtf8() + "\n");
    }
    const calib::RecordContents contents = calib::readRecord(path);
    EXPECT_TRUE(contents.error.isEmpty());
    ASSERT_EQ(contents.sessions.size(), 2u);
    EXPECT_EQ(contents.sessions[0].course, Course::Pt100);
    EXPECT_EQ(contents.sessions[1].outcome, Outcome::Abandoned);
    // The foreign event and the text that is not JSON count as skipped; the empty line between
    // them does not.
    EXPECT_EQ(contents.skippedLines, 2);
    EXPECT_FALSE(calib::readRecord(dir.filePath(QStringLiteral("missing"))).error.isEmpty());
}

// The lines of a run make one session: its start with what was found, each register as written,
// and its end; a run that never ended reads back as abandoned with what it had written.
TEST(Record, TheLinesOfARunMakeOneSession)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("record.jsonl"));
    calib::Session ended = fullSession();
    ended.run = calib::newRunId();
    ended.outcome = Outcome::Calibrated;
    calib::Session killed = fullSession();
    killed.run = calib::newRunId();
    // Emptied so that whatever the unfinished session shows as written or read back can only come
    // from its own written line.
    killed.written.clear();
    killed.readBack.clear();
    EXPECT_NE(ended.run, killed.run);
    // Turns a whole session into the line that opens a run. Inserting an existing key replaces its
    // value, so the session's own outcome gives way to "unfinished".
    auto started = [](const calib::Session& s) {
        QJsonObject o = calib::recordObject(s);
        o.insert(QStringLiteral("event"), QStringLiteral("started"));
        o.insert(QStringLiteral("outcome"), QStringLiteral("unfinished"));
        return calib::recordLine(o).toUtf8() + "\n";
    };
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(started(ended));
        file.write(started(killed));
        // The two runs are interleaved here, the killed one's register before the ended one's, so
        // lines can only be matched to their session by run id, not by standing next to each
        // other.
        file.write(calib::writtenLine(killed.run, {22, 20000}, std::uint16_t(20000)).toUtf8() + "\n");
        file.write(calib::writtenLine(ended.run, {22, 20000}, std::nullopt).toUtf8() + "\n");
        file.write(calib::recordLine(ended).toUtf8() + "\n");
    }
    const calib::RecordContents contents = calib::readRecord(path);
    ASSERT_EQ(contents.sessions.size(), 2u);
    EXPECT_EQ(contents.skippedLines, 0);
    // Sessions come in the order of their start lines, although the ended run's last line is the
    // last in the file.
    EXPECT_EQ(contents.sessions[0].run, ended.run);
    EXPECT_EQ(contents.sessions[0].outcome, Outcome::Calibrated);
    // Only register 22 has a written line of its own, while the end line lists 22 and 23. The size
    // must be 2: 1 would mean the end was ignored, 3 that it was added to the earlier line.
    EXPECT_EQ(contents.sessions[0].written.size(), ended.written.size()) << "the end holds the whole run";
    const calib::Session& unfinished = contents.sessions[1];
    EXPECT_EQ(unfinished.outcome, Outcome::Abandoned);
    ASSERT_TRUE(unfinished.asFound.has_value());
    ASSERT_EQ(unfinished.written.size(), 1u);
    EXPECT_EQ(unfinished.written[0].reg, 22);
    EXPECT_EQ(unfinished.written[0].value, 20000);
    // The written line carried the value read back, 20000, so it gives one entry here as well; a
    // line made with nullopt has none to give.
    ASSERT_EQ(unfinished.readBack.size(), 1u);
}

// What a certificate names goes to the record and comes back; a reader of today skips the new
// keys, and a line without them reads as before.
TEST(Record, TheCertificatesFieldsReadBack)
{
    calib::Session s = fullSession();
    s.probeSerial = QStringLiteral("PR-0042");
    s.probeTag = QStringLiteral("T-3");
    s.site = QStringLiteral("North yard");
    s.job = QStringLiteral("JOB-7");
    s.referenceSerial = QStringLiteral("SN-9");
    s.referenceCertificate = QStringLiteral("CAL-118");
    s.referenceDue = QDate(2026, 1, 1);
    s.ambientTemperature = 21.5;
    s.ambientHumidity = 48;
    s.tolerance = 0.2;
    // Indexes from 0, deliberately not ascending, so that sorting them on the way would show.
    s.asLeftPoints = {1, 0};
    s.points[0].found = 6.61;
    s.points[0].left = 0.03;
    s.points[1].left = 50.5;
    const auto back = calib::parseRecordLine(calib::recordLine(s).toUtf8());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->probeSerial, s.probeSerial);
    EXPECT_EQ(back->probeTag, s.probeTag);
    EXPECT_EQ(back->site, s.site);
    EXPECT_EQ(back->job, s.job);
    EXPECT_EQ(back->referenceSerial, s.referenceSerial);
    EXPECT_EQ(back->referenceCertificate, s.referenceCertificate);
    EXPECT_EQ(back->referenceDue, s.referenceDue);
    EXPECT_EQ(back->ambientTemperature, s.ambientTemperature);
    EXPECT_EQ(back->ambientHumidity, s.ambientHumidity);
    EXPECT_EQ(back->tolerance, s.tolerance);
    EXPECT_EQ(back->asLeftPoints, s.asLeftPoints);
    EXPECT_EQ(back->points[0].found, 6.61);
    EXPECT_EQ(back->points[1].left, 50.5);
    // The old keys keep their meaning: the registers as found stay under "as_found".
    const QJsonObject o = QJsonDocument::fromJson(calib::recordLine(s).toUtf8()).object();
    EXPECT_TRUE(o.value(QStringLiteral("as_found")).isArray());
    EXPECT_EQ(o.value(QStringLiteral("reference_due")).toString(), QStringLiteral("2026-01-01"));
    // A session without the certificate's fields must come back with them unset, not as 0 or a
    // default date: a tolerance of 0 would fail nearly every point.
    const auto plain = calib::parseRecordLine(calib::recordLine(fullSession()).toUtf8());
    EXPECT_FALSE(plain->tolerance.has_value());
    EXPECT_FALSE(plain->referenceDue.isValid());
    EXPECT_TRUE(plain->asLeftPoints.empty());
}

// The errors and the verdict: the PT100's reference is a resistance, its reading a temperature.
TEST(Verdict, ErrorsAgainstTheReferenceAndTheTolerance)
{
    calib::Session s = fullSession(); // 100 Ω and 119.4 Ω
    EXPECT_EQ(calib::courseVerdict(s), calib::Verdict::NotJudged);
    s.points[0].found = 6.6;
    s.points[0].left = 0.1;
    s.points[1].left = 50.3;
    // 100 Ω is 0 °C for a PT100, so the error equals the reading itself.
    EXPECT_NEAR(*calib::foundError(s, 0), 6.6, 1e-9);
    EXPECT_NEAR(*calib::leftError(s, 0), 0.1, 1e-9);
    EXPECT_NEAR(calib::pt100Celsius(119.397), 50.0, 1e-3); // IEC 60751
    // Checks the conversion below 0 °C too. The bound is wider because a resistance given to 0.01
    // Ω does not fix the temperature to a thousandth of a degree.
    EXPECT_NEAR(calib::pt100Celsius(92.16), -20.0, 1e-2);
    EXPECT_EQ(calib::courseVerdict(s), calib::Verdict::NotJudged) << "no tolerance";
    s.tolerance = 0.5;
    // The found error of 6.6 is far beyond 0.5 and the point still passes: the verdict rests on
    // the reading as left, not as found.
    EXPECT_EQ(calib::pointVerdict(s, 0), calib::Verdict::Pass);
    EXPECT_EQ(calib::pointVerdict(s, 1), calib::Verdict::Pass);
    EXPECT_EQ(calib::courseVerdict(s), calib::Verdict::Pass);
    s.tolerance = 0.1; // the bound itself passes
    EXPECT_EQ(calib::pointVerdict(s, 0), calib::Verdict::Pass);
    // 119.4 Ω is about 50.01 °C, so 50.3 is off by about 0.29: inside the earlier 0.5, outside
    // 0.1. One failed point is enough to fail the course.
    EXPECT_EQ(calib::pointVerdict(s, 1), calib::Verdict::Fail);
    EXPECT_EQ(calib::courseVerdict(s), calib::Verdict::Fail);
    s.points[1].left.reset(); // a point not re-measured is not judged
    EXPECT_EQ(calib::courseVerdict(s), calib::Verdict::Pass);

    s.referenceDue = QDate(2026, 12, 31);
    // The due date itself still counts as in date; the reference is overdue from the day after.
    EXPECT_FALSE(calib::referenceOverdue(s, QDate(2026, 12, 31)));
    EXPECT_TRUE(calib::referenceOverdue(s, QDate(2027, 1, 1)));
}

// A register shows as read-all shows it: coefficient 3 holding 65535 is -0.001 in the report, and
// its raw value stays beside it in the record.
TEST(Record, ARegisterReadsAsReadAllShowsIt)
{
    calib::Session s = fullSession();
    s.course = Course::Moisture;
    // Register 4 comes first because the JSON check below reads element 0.
    s.asFound = std::vector<calib::RegisterValue>{{4, 65535}, {3, 65535}, {12, 65535}};
    // Taken as a signed 16-bit number 65535 is -1, and divided by 1000 it is -0.001. The same bits
    // in register 3 are unsigned and give 65.535, and register 12 is shown unscaled.
    EXPECT_EQ(calib::registerText(4, 65535), QStringLiteral("-0.001"));
    EXPECT_EQ(calib::registerText(3, 65535), QStringLiteral("65.535")); // register 3 keeps no sign
    EXPECT_EQ(calib::registerText(12, 65535), QStringLiteral("65535"));
    const QJsonObject o = QJsonDocument::fromJson(calib::recordLine(s).toUtf8()).object();
    const QJsonObject found = o.value(QStringLiteral("as_found")).toArray().at(0).toObject();
    EXPECT_EQ(found.value(QStringLiteral("value")).toInt(), 65535);
    EXPECT_EQ(found.value(QStringLiteral("text")).toString(), QStringLiteral("-0.001"));
    EXPECT_TRUE(calib::reportHtml(s, calib::ReportLanguage::English).contains(QStringLiteral("-0.001")));
}

struct ReportCase
{
    calib::ReportLanguage language;
    // Plain UTF-8 strings, so that a failed check can print the missing text as it is.
    std::vector<const char*> texts;
};

class Report : public testing::TestWithParam<ReportCase>
{
};

TEST_P(Report, HoldsEveryPointBothColumnsAndTheReadingAfter)
{
    const QString html = calib::reportHtml(fullSession(), GetParam().language);
    for (const char* text : GetParam().texts)
        EXPECT_TRUE(html.contains(QString::fromUtf8(text))) << text;
    // The operator's name is text, not markup.
    EXPECT_TRUE(html.contains(QStringLiteral("李工 &amp; &lt;Smith&gt;")));
    // The escaped form being present does not rule out a second, unescaped copy elsewhere in the
    // page, so that is checked separately.
    EXPECT_FALSE(html.contains(QStringLiteral("<Smith>")));
    // Numbers read the same in both languages. The list covers a captured mean, typed values,
    // registers as found, written and read back, and the temperature measured afterwards.
    for (const char* value : {"800.25", "1770", "119.4", "19617", "8688", "20000", "8401", "20.3"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(value))) << value;
}

// Laid out as a certificate: the probe, the reference, the conditions, the table of errors
// with the verdict, and two lines to sign.
TEST(Report, FollowsACalibrationCertificate)
{
    calib::Session s = fullSession();
    s.probeSerial = QStringLiteral("PR-0042");
    // Nearly a year before the session starts, which is what brings up the "past due when
    // calibrating" note.
    s.referenceDue = QDate(2026, 1, 1);
    s.started = QDateTime(QDate(2026, 12, 31), QTime(12, 0), QTimeZone::utc());
    s.ambientHumidity = 48;
    s.tolerance = 0.2;
    // Index 0 here is point 1 for the reader: the report counts from one, in "point(s) 1 only" as
    // in its Chinese counterpart.
    s.asLeftPoints = {0};
    s.points[0].found = 6.61;
    s.points[0].left = 0.03;
    const QString en = calib::reportHtml(s, calib::ReportLanguage::English);
    for (const char* text :
         {"Identification", "PR-0042", "Reference standard", "2026-01-01", "past due when calibrating",
          "48 %RH", "Results at the reference points", "+6.61", "+0.03", "± 0.2", "Pass", "point(s) 1 only",
          "Coefficients: before and after", "Calibrated by", "Checked by"})
        EXPECT_TRUE(en.contains(QString::fromUtf8(text))) << text;
    const QString zh = calib::reportHtml(s, calib::ReportLanguage::Chinese);
    for (const char* text :
         {"标识", "参考标准", "环境条件与时间", "各参考点的结果", "允差", "合格", "第 1 点复测", "审核人"})
        EXPECT_TRUE(zh.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(calib::pageFooter(2, 3, calib::ReportLanguage::English), QStringLiteral("Page 2 of 3"));
    EXPECT_EQ(calib::pageFooter(2, 3, calib::ReportLanguage::Chinese), QString::fromUtf8("第 2 页，共 3 页"));
}

// The expected wordings follow from fullSession: its outcome gives the read-back sentence, its
// PT100 course the names of slope and offset. The report shows the start time to the second,
// without the 250 ms the record keeps. With no name generator the cases are numbered, 0 for
// Chinese and 1 for English.
INSTANTIATE_TEST_SUITE_P(BothLanguages, Report,
                         testing::Values(ReportCase{calib::ReportLanguage::Chinese,
                                                    {"传感器标定报告", "标定前", "标定后", "标定后读数",
                                                     "签名", "读回值与写入值不符", "斜率 LA",
                                                     "Fluke 87V #1234", "2026-12-31 16:04:33 UTC"}},
                                         ReportCase{calib::ReportLanguage::English,
                                                    {"Sensor calibration report", "As found", "As left",
                                                     "Reading after calibration", "Signature",
                                                     "A value read back differently", "Offset OF",
                                                     "COM1 (/dev/ttyUSB0)"}}));

} // namespace
