// SPDX-License-Identifier: GPL-3.0-or-later
// The calibration assistant against the simulated sensor, whose raw readings settle towards the
// moisture and resistance it is given, with noise: both courses from the first page to the PDF,
// the results beside the main window's own computation, and the record of sessions that were
// finished, abandoned, or met a value that read back otherwise.

#include "core/calib/calib_report.h"
#include "core/calib/calib_session.h"
#include "core/calib/record_chain.h"
#include "core/params/param_logic.h"
#include "sim/model.h"
#include "window/app/context_menu.h"
#include "window/assistant/assistant_dialog.h"
#include "window/assistant/trend_view.h"
#include "window/main/reference_follower.h"
#include "window_harness.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using window::Controls;
using window::assistant::AssistantDialog;

namespace {

template <typename T> T* child(QWidget* dialog, const char* name)
{
    return dialog->findChild<T*>(QString::fromLatin1(name));
}

QString cellText(QTableWidget* table, int row, int column)
{
    const QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QString();
}

// The sensor's raw values settle over 0.3 s with a unit of noise, as a probe in soil does.
void settleLikeAProbe(sim::SimulatedSensor& sensor)
{
    sensor.changeSensor(0, [](sim::SensorModel& m) { m.settling = {0.3, 1.0}; });
}

struct Run
{
    QProcess::ExitStatus status;
    int code;
    QByteArray out;
};
Run run(const QString& program, const QStringList& arguments)
{
    QProcess p;
    p.start(program, arguments);
    p.waitForFinished(60000);
    return {p.exitStatus(), p.exitCode(), p.readAllStandardOutput()};
}

} // namespace

class AssistantTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_config;
    QString m_record;

    // Opens the assistant from the window's right-click menu, as the technician does.
    AssistantDialog* open(WindowHarness& w)
    {
        if (!w.activate())
            return nullptr;
        QMenu* menu = rightClick(w.ui().frmMain, QPoint(3, 3));
        if (!menu || !chooseFromMenu(menu, QString::fromUtf8("标定向导…")))
            return nullptr;
        AssistantDialog* dialog = nullptr;
        w.waitFor([&] {
            dialog = w.ui().frmMain->findChild<AssistantDialog*>();
            return dialog && dialog->isVisible();
        });
        return dialog;
    }

    // The first page filled in: the course, who, with what, where the record goes, quick settings.
    static void setUp(AssistantDialog* d, bool pt100)
    {
        child<QRadioButton>(d, pt100 ? "coursePt100" : "courseMoisture")->setChecked(true);
        child<QLineEdit>(d, "operatorName")->setText(QStringLiteral("Wang"));
        child<QLineEdit>(d, "instrument")->setText(QStringLiteral("TDR reference 42"));
        child<QSpinBox>(d, "interval")->setValue(100);
        child<QSpinBox>(d, "minReadings")->setValue(10);
        child<QDoubleSpinBox>(d, "windowSeconds")->setValue(2.0);
        child<QDoubleSpinBox>(d, "bound")->setValue(2.0);
        child<QLineEdit>(d, "tolerance")->setText(QStringLiteral("0.5"));
    }

    static bool next(AssistantDialog* d)
    {
        QAbstractButton* button = d->button(QWizard::NextButton);
        if (!QTest::qWaitFor([&] { return button->isEnabled() && button->isVisible(); }, 5000))
            return false;
        const int before = d->currentId();
        QTest::mouseClick(button, Qt::LeftButton);
        return QTest::qWaitFor([&] { return d->currentId() != before; }, 5000);
    }

    // Moves the probe, types the reference and captures once the point is stable.
    static bool takePoint(WindowHarness& w, AssistantDialog* d, const std::function<void()>& move,
                          const QString& reference)
    {
        move();
        QLineEdit* field = child<QLineEdit>(d, "reference");
        field->clear();
        QTest::keyClicks(field, reference);
        QPushButton* capture = child<QPushButton>(d, "capture");
        // The probe was just moved: the readings of before leave the window first.
        if (!w.waitFor([&] { return capture->isEnabled(); }, 15000))
            return false;
        QTest::mouseClick(capture, Qt::LeftButton);
        return true;
    }

    static bool writeAndVerify(WindowHarness& w, AssistantDialog* d)
    {
        QTest::mouseClick(child<QPushButton>(d, "write"), Qt::LeftButton);
        return w.waitFor([&] { return d->button(QWizard::NextButton)->isEnabled(); }, 20000);
    }

    // The as-left check: the probe back into each reference, captured once stable.
    static bool takeLeftPoints(WindowHarness& w, AssistantDialog* d,
                               const std::vector<std::function<void()>>& moves)
    {
        QPushButton* capture = child<QPushButton>(d, "leftCapture");
        for (const auto& move : moves) {
            if (move)
                move();
            if (!w.waitFor([&] { return capture->isEnabled(); }, 15000))
                return false;
            QTest::mouseClick(capture, Qt::LeftButton);
        }
        return w.waitFor([&] { return d->button(QWizard::FinishButton)->isEnabled(); }, 5000);
    }

    // Text of a PDF, as pdftotext reads it.
    static QString pdfText(const QString& pdf)
    {
        const Run text =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        return text.code == 0 ? QString::fromUtf8(text.out) : QString();
    }

    std::vector<calib::Session> recorded() const { return calib::readRecord(m_record).sessions; }

    // What the sensor reports after `move`, once its raw value has settled: the mean of twenty
    // readings (signed), as a technician reads a noisy probe.
    static double settledReading(WindowHarness& w, const std::function<void()>& move, int reg)
    {
        move();
        // Settled once the raw value stays within its noise of where it goes.
        const int target = reg == sim::reg::Moisture ? sim::reg::RawVoltage : sim::reg::RawPt100;
        const int goal = reg == sim::reg::Moisture ? sim::rawVoltageForMoisture(w.sensor().moisture())
                                                   : sim::rawPt100ForResistance(w.sensor().resistance());
        int inside = 0;
        w.waitFor(
            [&] {
                inside = std::abs(w.sensor().readRegister(target) - goal) <= 1 ? inside + 1 : 0;
                return inside >= 50;
            },
            10000);
        double sum = 0;
        for (int i = 0; i < 20; ++i)
            sum += static_cast<std::int16_t>(w.sensor().readRegister(reg));
        return sum / 20;
    }

private slots:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        m_record = m_config.filePath(QStringLiteral("calibrations.jsonl"));
    }

    void init() { QFile::remove(m_record); }

    void opensOverTheWindowAndLendsThePortBack()
    {
        WindowHarness w;
        QVERIFY(w.activate());
        QTest::mouseClick(w.ui().cmdOneM, Qt::LeftButton);
        QVERIFY(w.ui().Timer2->isActive());
        AssistantDialog* d = open(w);
        QVERIFY(d);
        QVERIFY(d->isModal() || d->windowModality() != Qt::NonModal);
        child<QLineEdit>(d, "recordPath")->setText(m_record);
        setUp(d, false);
        child<QLineEdit>(d, "site")->setText(QStringLiteral("Yard 2"));
        child<QLineEdit>(d, "probeSerial")->setText(QStringLiteral("PR-1"));
        QVERIFY(next(d));
        // While the assistant talks to the sensor the window's polling rests.
        QVERIFY(!w.ui().Timer2->isActive());
        QVERIFY(w.waitFor([&] { return d->button(QWizard::NextButton)->isEnabled(); }));
        QPointer<AssistantDialog> alive(d);
        d->reject();
        QVERIFY(w.waitFor([&] { return alive.isNull(); }));
        QVERIFY(w.ui().Timer2->isActive());
        // The window's own requests are answered again.
        QVERIFY(w.awaitFollowUp());
        // The record file is remembered for the next time, and so is who calibrates with what,
        // but not the probe: the next course is another probe's.
        WindowHarness again;
        AssistantDialog* second = open(again);
        QVERIFY(second);
        QCOMPARE(child<QLineEdit>(second, "recordPath")->text(), m_record);
        QCOMPARE(child<QLineEdit>(second, "operatorName")->text(), QStringLiteral("Wang"));
        QCOMPARE(child<QLineEdit>(second, "site")->text(), QStringLiteral("Yard 2"));
        QCOMPARE(child<QLineEdit>(second, "tolerance")->text(), QStringLiteral("0.5"));
        QVERIFY(child<QLineEdit>(second, "probeSerial")->text().isEmpty());
        second->reject();
    }

    void aMoistureCourseEndsWithTheSensorReadingTheReferences()
    {
        WindowHarness w;
        settleLikeAProbe(w.sensor());
        const std::array<std::uint16_t, sim::kRegisterCount> before = sim::powerOnRegisters();
        AssistantDialog* d = open(w);
        QVERIFY(d);
        child<QLineEdit>(d, "recordPath")->setText(m_record);
        setUp(d, false);
        QVERIFY(next(d));
        QTableWidget* asFound = child<QTableWidget>(d, "asFoundTable");
        QVERIFY(w.waitFor([&] { return asFound->rowCount() == 17; }));
        QCOMPARE(cellText(asFound, 0, 2), QStringLiteral("1.000")); // register 2, as the sensor holds it
        QVERIFY(next(d));

        // Soil from dry to wet, where one raw unit of the simulated probe is at most 0.1 % (it
        // flattens above): the sensor's points are whole raw units, so no calibration reads a
        // moisture more finely than that.
        const std::array<double, 6> references{0, 6, 12, 18, 24, 30};
        for (double m : references)
            QVERIFY2(takePoint(
                         w, d, [&] { w.sensor().setMoisture(m); }, QString::number(m)),
                     qPrintable(QString::number(m)));
        QVERIFY(next(d));
        QTableWidget* results = child<QTableWidget>(d, "resultTable");
        QCOMPARE(results->rowCount(), 17);
        QCOMPARE(cellText(results, 0, 2), QStringLiteral("1.000")); // as found beside the new value
        QVERIFY(next(d));
        // Nothing has been written before the press.
        QCOMPARE(w.sensor().readRegister(2), before[2]);
        QVERIFY(writeAndVerify(w, d));
        QVERIFY2(child<QLabel>(d, "verification")->text().contains(QString::fromUtf8("水分")),
                 qPrintable(child<QLabel>(d, "writeState")->text()));
        QVERIFY(next(d));
        std::vector<std::function<void()>> back;
        for (double m : references)
            back.push_back([&w, m] { w.sensor().setMoisture(m); });
        QVERIFY(takeLeftPoints(w, d, back));

        // The main window's fields show what the sensor holds now, as a read would.
        const calib::Session session = recorded().at(0);
        QCOMPARE(w.ui().txtsetValue[0]->text(), params::rowText(0, w.sensor().readRegister(2)));
        QCOMPARE(w.ui().txtsetValue[15]->text(), QStringLiteral("6.0"));
        QCOMPARE(session.outcome, calib::Outcome::Calibrated);
        QCOMPARE(session.readBack.size(), 17u);
        QVERIFY(session.asFound.has_value());
        for (const calib::RegisterValue& v : *session.asFound)
            QCOMPARE(v.value, before[static_cast<std::size_t>(v.reg)]);
        QCOMPARE(session.points.size(), 6u);
        QVERIFY(session.points[2].readings >= 10);
        QCOMPARE(session.operatorName, QStringLiteral("Wang"));
        // Each point as found (the factory curve) and as left (the new one, on the reference).
        QCOMPARE(session.asLeftPoints.size(), 6u);
        for (int k = 0; k < 6; ++k) {
            const calib::CalibrationPoint& p = session.points[static_cast<std::size_t>(k)];
            QVERIFY2(p.found && p.left, qPrintable(QString::number(k)));
            QVERIFY2(std::abs(*calib::leftError(session, k)) <= 0.15,
                     qPrintable(QStringLiteral("point %1 as left %2").arg(k).arg(*p.left)));
        }
        QVERIFY(std::abs(*calib::foundError(session, 5)) > 1); // the factory curve reads 30 % otherwise
        QCOMPARE(calib::courseVerdict(session), calib::Verdict::Pass);
        d->accept();

        // The sensor now reads each reference within one display step (0.1 %).
        for (double m : references) {
            const double tenths = settledReading(
                w, [&] { w.sensor().setMoisture(m); }, sim::reg::Moisture);
            QVERIFY2(std::abs(tenths - m * 10) <= 1,
                     qPrintable(QStringLiteral("%1 % reads %2").arg(m).arg(tenths)));
        }
    }

    void aPt100CourseEndsWithTheSensorReadingTheReferencesAndAReport()
    {
        WindowHarness w;
        settleLikeAProbe(w.sensor());
        AssistantDialog* d = open(w);
        QVERIFY(d);
        child<QLineEdit>(d, "recordPath")->setText(m_record);
        setUp(d, true);
        child<QComboBox>(d, "reportLanguage")->setCurrentIndex(1);
        QVERIFY(next(d));
        QVERIFY(next(d));
        QVERIFY(takePoint(
            w, d, [&] { w.sensor().setResistance(100.0); }, QStringLiteral("100")));
        QVERIFY(takePoint(
            w, d, [&] { w.sensor().setResistance(119.4); }, QStringLiteral("119.4")));
        QVERIFY(next(d));
        QVERIFY(next(d));
        QVERIFY(writeAndVerify(w, d));
        QVERIFY(next(d));
        QVERIFY(takeLeftPoints(
            w, d, {[&] { w.sensor().setResistance(100.0); }, [&] { w.sensor().setResistance(119.4); }}));
        QCOMPARE(recorded().at(0).outcome, calib::Outcome::Calibrated);
        // The run's lines as it went: its start before the first write, each register written,
        // its end; chained, so the record proves itself.
        {
            QFile file(m_record);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            QCOMPARE(text.count("\"event\":\"started\""), 1);
            QCOMPARE(text.count("\"event\":\"written\""), 2);
            QCOMPARE(text.count("\"event\":\"finished\""), 1);
            const calib::RecordCheck check = calib::verifyRecordText(text);
            QCOMPARE(check.sessions.size(), 1u);
            QVERIFY(check.intact() && check.sessions[0].finished);
        }

        const QString pdf = m_config.filePath(QStringLiteral("report.pdf"));
        child<QLineEdit>(d, "pdfPath")->setText(pdf);
        QTest::mouseClick(child<QPushButton>(d, "savePdf"), Qt::LeftButton);
        QVERIFY(QFile::exists(pdf));
        const Run info = run(QStringLiteral("pdfinfo"), {pdf});
        QCOMPARE(info.code, 0);
        QVERIFY2(QRegularExpression(QStringLiteral("Pages:\\s+[1-9]"))
                     .match(QString::fromUtf8(info.out))
                     .hasMatch(),
                 info.out.constData());
        const Run text = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        QCOMPARE(text.code, 0);
        const QString words = QString::fromUtf8(text.out);
        for (const char* expected :
             {"Sensor calibration report", "As found", "As left", "119.4", "19617", "Wang"})
            QVERIFY2(words.contains(QString::fromUtf8(expected)), expected);
        d->accept();

        // Within one display step (0.1 ℃) at both references.
        for (const double ohms : {100.0, 119.4}) {
            const double tenths = settledReading(
                w, [&] { w.sensor().setResistance(ohms); }, sim::reg::Temperature);
            const double expected = sim::pt100Temperature(ohms) * 10;
            QVERIFY2(
                std::abs(tenths - expected) <= 1,
                qPrintable(QStringLiteral("%1 ohm reads %2, not %3").arg(ohms).arg(tenths).arg(expected)));
        }
    }

    // A course rehearsed on the simulated sensor, as `tr58h61-tool --simulate` runs it: the probe
    // follows the reference each point asks for, the operator only confirms, and the report holds
    // every field of the certificate, in the language chosen.
    void aRehearsedCourseEndsInACertificate_data()
    {
        QTest::addColumn<bool>("pt100");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("pt100 in English") << true << QStringLiteral("en")
                                          << QStringList{"Sensor calibration report",
                                                         "PR-0042",
                                                         "North yard",
                                                         "JOB-7",
                                                         "Fluke 1524",
                                                         "SN-9",
                                                         "CAL-2026-118",
                                                         "2026-01-01",
                                                         "past due",
                                                         "21.5",
                                                         "48 %RH",
                                                         "Results at the",
                                                         "As found",
                                                         "As left",
                                                         "Tolerance",
                                                         "Pass",
                                                         "Verdict of the calibration",
                                                         "every reference point",
                                                         "before and after",
                                                         "Checked by",
                                                         "Page 1 of"};
        QTest::newRow("moisture in Chinese")
            << false << QStringLiteral("zh")
            << QStringList{"传感器标定报告", "PR-0042",        "North yard",   "JOB-7",
                           "Fluke 1524",     "CAL-2026-118",   "标定时已过期", "环境温度",
                           "标定前读数",     "标定后读数",     "允差",         "合格",
                           "结论",           "第 1, 6 点复测", "审核人",       "第 1 页"};
    }

    void aRehearsedCourseEndsInACertificate()
    {
        QFETCH(bool, pt100);
        QFETCH(QString, language);
        QFETCH(QStringList, expected);
        WindowHarness w;
        sim::SimulatedSensor& sensor = w.sensor();
        // The follower ends with the test's sensor, whatever the test's outcome.
        struct Unfollow
        {
            ~Unfollow() { window::setReferenceFollower(nullptr); }
        } unfollow;
        window::setReferenceFollower([&sensor](calib::Course course, double reference) {
            sensor.changeSensor(0, [course, reference](sim::SensorModel& m) {
                m.settling = {0.3, 0.4};
                course == calib::Course::Moisture ? m.setMoisture(reference) : m.setResistance(reference);
            });
        });
        AssistantDialog* d = open(w);
        QVERIFY(d);
        child<QLineEdit>(d, "recordPath")->setText(m_record);
        setUp(d, pt100);
        child<QComboBox>(d, "reportLanguage")->setCurrentIndex(language == QLatin1String("en") ? 1 : 0);
        child<QLineEdit>(d, "probeSerial")->setText(QStringLiteral("PR-0042"));
        child<QLineEdit>(d, "probeTag")->setText(QStringLiteral("T-3"));
        child<QLineEdit>(d, "site")->setText(QStringLiteral("North yard"));
        child<QLineEdit>(d, "job")->setText(QStringLiteral("JOB-7"));
        child<QLineEdit>(d, "instrument")->setText(QStringLiteral("Fluke 1524"));
        child<QLineEdit>(d, "referenceSerial")->setText(QStringLiteral("SN-9"));
        child<QLineEdit>(d, "referenceCertificate")->setText(QStringLiteral("CAL-2026-118"));
        child<QLineEdit>(d, "referenceDue")->setText(QStringLiteral("2026-01-01"));
        child<QLineEdit>(d, "ambientTemperature")->setText(QStringLiteral("21.5"));
        child<QLineEdit>(d, "ambientHumidity")->setText(QStringLiteral("48"));
        if (!pt100)
            child<QComboBox>(d, "asLeftPoints")->setCurrentIndex(1); // the first and the last point
        child<QCheckBox>(d, "autoCapture")->setChecked(true);
        QVERIFY(!child<QLabel>(d, "setupWarning")->text().isEmpty()); // the due date is past
        QVERIFY(next(d));
        QVERIFY(next(d));
        // Warned before the first capture.
        QVERIFY(child<QLabel>(d, "referenceWarning")->text().contains(QStringLiteral("2026-01-01")));
        // Every point taken by itself, the probe in the reference offered.
        QVERIFY(w.waitFor([&] { return d->button(QWizard::NextButton)->isEnabled(); }, 60000));
        QVERIFY2(child<QLabel>(d, "sameRaw")->text().isEmpty(),
                 qPrintable(child<QLabel>(d, "sameRaw")->text()));
        QVERIFY(next(d));
        QVERIFY(next(d));
        QVERIFY(writeAndVerify(w, d));
        QVERIFY(next(d));
        QVERIFY(w.waitFor([&] { return d->button(QWizard::FinishButton)->isEnabled(); }, 60000));
        QVERIFY(
            child<QLabel>(d, "courseVerdict")->text().contains(pt100 ? "Pass" : QString::fromUtf8("合格")) ||
            child<QLabel>(d, "courseVerdict")->text().contains(QString::fromUtf8("合格")));

        const calib::Session session = recorded().at(0);
        QCOMPARE(session.probeSerial, QStringLiteral("PR-0042"));
        QCOMPARE(session.referenceDue, QDate(2026, 1, 1));
        QCOMPARE(session.tolerance, std::optional<double>(0.5));
        QCOMPARE(session.asLeftPoints.size(), 2u); // both PT100 points, or the first and last of six
        QCOMPARE(calib::courseVerdict(session), calib::Verdict::Pass);
        for (int k : session.asLeftPoints)
            QVERIFY(session.points[static_cast<std::size_t>(k)].left.has_value());

        const QString pdf = m_config.filePath(QStringLiteral("rehearsal-%1-%2.pdf").arg(pt100).arg(language));
        child<QLineEdit>(d, "pdfPath")->setText(pdf);
        QTest::mouseClick(child<QPushButton>(d, "savePdf"), Qt::LeftButton);
        const QString words = pdfText(pdf);
        for (const QString& e : expected)
            QVERIFY2(words.contains(e), qPrintable(e + QStringLiteral(" not in\n") + words));
        d->accept();
        // Kept for a look at the pages when asked.
        if (const QByteArray keep = qgetenv("TR58H61_KEEP_REPORTS"); !keep.isEmpty()) {
            const QString folder = QString::fromLocal8Bit(keep) + QLatin1Char('/');
            QFile::copy(pdf, folder + QFileInfo(pdf).fileName());
            QFile::copy(m_record, folder + QFileInfo(pdf).completeBaseName() + QStringLiteral(".jsonl"));
        }
    }

    // Two points with one raw value: the probe was not moved. Said on the point page at once.
    void aSecondCaptureOfTheSameRawValueIsFlagged()
    {
        WindowHarness w;
        AssistantDialog* d = open(w);
        QVERIFY(d);
        setUp(d, true);
        QVERIFY(next(d));
        QVERIFY(next(d));
        QVERIFY(takePoint(
            w, d, [&] { w.sensor().setResistance(100.0); }, QStringLiteral("100")));
        QLabel* flag = child<QLabel>(d, "sameRaw");
        QVERIFY(flag->text().isEmpty());
        QVERIFY(takePoint(
            w, d, [] {}, QStringLiteral("119.4")));
        QVERIFY2(flag->text().contains(QStringLiteral("2")) && flag->text().contains(QStringLiteral("1")),
                 qPrintable(flag->text()));
        d->reject();
    }

    // The assistant computes what the main window's calibration buttons compute from fields that
    // hold the same points, and stops with the same words.
    void resultsAreTheMainWindowsComputation_data()
    {
        QTest::addColumn<bool>("pt100");
        QTest::addColumn<QStringList>("references");
        QTest::addColumn<QStringList>("values");
        QTest::newRow("design points") << false << QStringList{"0", "21.7", "34.2", "40", "93.4", "100"}
                                       << QStringList{"0", "168", "268", "322", "384", "394"};
        QTest::newRow("capped at 65.5") << false << QStringList{"0", "100", "100", "100", "100", "100"}
                                        << QStringList{"0", "10", "20", "30", "40", "50"};
        QTest::newRow("zero divisor") << false << QStringList{"0", "21.7", "34.2", "40", "93.4", "100"}
                                      << QStringList{"0", "168", "268", "268", "384", "394"};
        QTest::newRow("overflow") << false << QStringList{"-1e308", "1e308", "34.2", "40", "93.4", "100"}
                                  << QStringList{"0", "168", "268", "322", "384", "394"};
        QTest::newRow("pt100") << true << QStringList{"100", "119.4"} << QStringList{"800", "1770"};
        QTest::newRow("pt100 zero divisor")
            << true << QStringList{"100", "119.4"} << QStringList{"800", "800"};
        QTest::newRow("pt100 overflow") << true << QStringList{"-1e308", "1e308"} << QStringList{"0", "1"};
    }

    void resultsAreTheMainWindowsComputation()
    {
        QFETCH(bool, pt100);
        QFETCH(QStringList, references);
        QFETCH(QStringList, values);
        WindowHarness w;
        AssistantDialog* d = open(w);
        QVERIFY(d);
        setUp(d, pt100);
        QVERIFY(next(d));
        QVERIFY(next(d));
        for (int k = 0; k < references.size(); ++k)
            d->engine()->setPoint(k, {references[k], values[k], std::nullopt, std::nullopt, 0});
        d->engine()->stopSampling();
        d->next();
        QCOMPARE(d->currentId(), int(AssistantDialog::ResultsPage));
        QTableWidget* results = child<QTableWidget>(d, "resultTable");
        const QString message = child<QLabel>(d, "resultMessage")->text();

        // The same points typed into the main window's fields, and its button pressed.
        const Controls& ui = w.ui();
        QStringList windowResults;
        if (pt100) {
            ui.txtRL->setText(references[0]);
            ui.txtRB->setText(values[0]);
            ui.TXTRH->setText(references[1]);
            ui.txtRA->setText(values[1]);
            ui.txtsetValue[20]->setText(QStringLiteral("untouched"));
            QTest::mouseClick(ui.cmdCatalute, Qt::LeftButton);
            windowResults << ui.txtsetValue[20]->text() << ui.txtsetValue[21]->text();
        } else {
            for (int k = 0; k < 6; ++k) {
                ui.txtsetValue[static_cast<std::size_t>(14 + k)]->setText(references[k]);
                ui.txtsetValue[static_cast<std::size_t>(8 + k)]->setText(values[k]);
            }
            for (int i = 0; i < 5; ++i)
                ui.txtsetValue[static_cast<std::size_t>(i)]->setText(QStringLiteral("untouched"));
            QTest::mouseClick(ui.cmdCalcute, Qt::LeftButton);
            for (int i = 0; i < 5; ++i)
                windowResults << ui.txtsetValue[static_cast<std::size_t>(i)]->text();
        }
        const QStringList shown = w.messageTexts();
        if (shown.isEmpty()) {
            QVERIFY(message.isEmpty());
            QVERIFY(d->button(QWizard::NextButton)->isEnabled());
            for (int i = 0; i < windowResults.size(); ++i)
                QCOMPARE(cellText(results, i, 3), windowResults[i]);
        } else {
            // Stopped: the same message, and nothing to write.
            QCOMPARE(message, shown.last());
            QVERIFY(!d->button(QWizard::NextButton)->isEnabled());
            QCOMPARE(results->rowCount(), 0);
        }
        d->reject();
    }

    void anAbandonedSessionIsRecordedAndWritesNothing()
    {
        WindowHarness w;
        AssistantDialog* d = open(w);
        QVERIFY(d);
        child<QLineEdit>(d, "recordPath")->setText(m_record);
        setUp(d, false);
        QVERIFY(next(d));
        QVERIFY(next(d));
        QVERIFY(takePoint(
            w, d, [&] { w.sensor().setMoisture(10); }, QStringLiteral("10")));
        const int requests = static_cast<int>(w.sensor().requestsSeen());
        QPointer<AssistantDialog> alive(d);
        QTest::mouseClick(d->button(QWizard::CancelButton), Qt::LeftButton);
        QVERIFY(w.waitFor([&] { return alive.isNull(); }));
        const std::vector<calib::Session> sessions = recorded();
        QCOMPARE(sessions.size(), 1u);
        QCOMPARE(sessions[0].outcome, calib::Outcome::Abandoned);
        QVERIFY(sessions[0].asFound.has_value());
        QCOMPARE(sessions[0].points[0].reference, QStringLiteral("10"));
        QVERIFY(sessions[0].written.empty());
        for (int reg = sim::reg::FirstConfig; reg <= sim::reg::LastConfig; ++reg)
            QCOMPARE(w.sensor().readRegister(reg), sim::powerOnRegisters()[static_cast<std::size_t>(reg)]);
        // No request of the assistant follows its end.
        QVERIFY(w.awaitFollowUp());
        QCOMPARE(static_cast<int>(w.sensor().requestsSeen()), requests + 1);
    }

    // A sensor that stops answering while a point is read: the page says so, the readings of
    // before age out of the window so the point cannot be captured from them, and once the
    // sensor answers again the point is taken as usual.
    void aSensorThatStopsAnsweringHoldsThePoint()
    {
        WindowHarness w;
        AssistantDialog* d = open(w);
        QVERIFY(d);
        setUp(d, false);
        QVERIFY(next(d));
        QVERIFY(next(d));
        QLineEdit* reference = child<QLineEdit>(d, "reference");
        QTest::keyClicks(reference, QStringLiteral("12"));
        QPushButton* capture = child<QPushButton>(d, "capture");
        QVERIFY(w.waitFor([&] { return capture->isEnabled(); }, 10000));
        w.sensor().setFault(sim::Fault::NoAnswer);
        QLabel* live = child<QLabel>(d, "live");
        QVERIFY(w.waitFor([&] { return !capture->isEnabled(); }, 15000));
        QVERIFY2(live->text().contains(QString::fromUtf8("无应答")), qPrintable(live->text()));
        w.sensor().setFault(sim::Fault::None);
        QVERIFY(w.waitFor([&] { return capture->isEnabled(); }, 15000));
        QTest::mouseClick(capture, Qt::LeftButton);
        QCOMPARE(d->engine()->session().points[0].reference, QStringLiteral("12"));
        d->reject();
    }

    void aValueThatReadsBackOtherwiseStopsTheWritesAndIsReported()
    {
        WindowHarness w;
        // A firmware that keeps LA at 5000 or above; these references give a slope of about 100.
        w.sensor().changeSensor(0, [](sim::SensorModel& m) { m.keepsSlopeInRange = true; });
        AssistantDialog* d = open(w);
        QVERIFY(d);
        child<QLineEdit>(d, "recordPath")->setText(m_record);
        setUp(d, true);
        QVERIFY(next(d));
        QVERIFY(next(d));
        QVERIFY(takePoint(
            w, d, [&] { w.sensor().setResistance(100.0); }, QStringLiteral("100")));
        QVERIFY(takePoint(
            w, d, [&] { w.sensor().setResistance(119.4); }, QStringLiteral("100.1")));
        QVERIFY(next(d));
        QVERIFY(next(d));
        QVERIFY(writeAndVerify(w, d));
        QVERIFY(next(d));
        // Nothing to check as left after writes that stopped.
        QVERIFY(w.waitFor([&] { return d->button(QWizard::FinishButton)->isEnabled(); }));
        const QString state = child<QLabel>(d, "writeState")->text();
        QVERIFY2(state.contains(QStringLiteral("22")) && state.contains(QStringLiteral("5000")),
                 qPrintable(state));
        QCOMPARE(w.ui().txtsetValue[20]->text(), QStringLiteral("5000"));
        // The offset was never written: the writes stop at the first difference.
        QCOMPARE(w.sensor().readRegister(23), sim::powerOnRegisters()[23]);
        const calib::Session session = recorded().at(0);
        QCOMPARE(session.outcome, calib::Outcome::ReadBackDiffers);
        QCOMPARE(session.readBack.size(), 1u);
        QCOMPARE(session.readBack[0].value, 5000);
        QVERIFY(session.written[0].value < 5000);
        const QString html = calib::reportHtml(session, calib::ReportLanguage::English);
        QVERIFY(html.contains(QStringLiteral("A value read back differently")));
        QVERIFY(html.contains(QStringLiteral("5000")));
        d->accept();
        QCOMPARE(recorded().size(), 1u);
    }

    // With no port chosen (a first start, no adapter) the assistant cannot begin, and says why
    // and what to do as the window's closed-port message does.
    void withNoPortChosenTheAssistantSaysWhatToDo()
    {
        HarnessOptions options;
        options.writeSettings = false;
        options.startTool = false;
        WindowHarness w(options);
        QTemporaryDir noAdapters;
        w.tool().portContext().byIdFolder = noAdapters.path();
        w.tool().start();
        AssistantDialog* d = open(w);
        QVERIFY(d);
        setUp(d, false);
        QTest::mouseClick(d->button(QWizard::NextButton), Qt::LeftButton);
        const QString said = child<QLabel>(d, "setupError")->text();
        QVERIFY2(said.startsWith(QStringLiteral(
                     "打开串口出错，请确定串口是否已被占用\n没有选择串口：请在列表中选择适配器的串口。")),
                 qPrintable(said));
        QCOMPARE(d->currentId(), 0);
        d->reject();
    }

    // The small trend of a point's raw readings shows its scale: the raw values of its top and
    // bottom edge, written at its left, around every reading shown.
    void theSmallTrendShowsItsScale()
    {
        window::assistant::TrendView view;
        view.resize(320, 90);
        QVERIFY(!view.scale());
        for (const double raw : {1000.0, 1001.0, 1003.0})
            view.add(raw);
        const auto scale = view.scale();
        QVERIFY(scale && scale->first <= 1000 && scale->second >= 1003);
        const QImage image = view.grab().toImage();
        const QColor text = view.palette().text().color();
        int written = 0; // pixels of the text's colour in the strip left of the plot
        for (int y = 4; y < image.height() - 4; ++y)
            for (int x = 4; x < view.fontMetrics().horizontalAdvance(QStringLiteral("1000.0")); ++x)
                written += (image.pixelColor(x, y).lightness() < 128) == (text.lightness() < 128) ? 1 : 0;
        QVERIFY(written > 10);
    }
};

QTEST_MAIN(AssistantTest)
#include "assistant_test.moc"
