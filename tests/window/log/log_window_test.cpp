// SPDX-License-Identifier: GPL-3.0-or-later
// Logging from the window: the rows a log gets for the readings the read-outs show, single and
// timed polls, both formats; polls without an answer; a write that fails; the menu entries; and
// the tool killed while it logs.

#include "core/logging/reading_log.h"
#include "core/logging/row_format.h"
#include "core/measure/reading.h"
#include "lock_files.h"
#include "window/log/log_control.h"
#include "window/main/file_choice.h"
#include "window_harness.h"

#include <QAction>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

using window::FileQuestion;
using window::LogControl;
using window::setFileChooser;

namespace {

const QString kLogEntry = QStringLiteral("记录到文件…");
const QString kStopEntry = QStringLiteral("停止记录");

// What the read-outs showed for one reading, and when it was taken.
struct Shown
{
    QString time;
    QString moisture;
    QString temperature;
};

// One row of a log file, CSV or JSON lines.
struct Row
{
    QString time;
    QString station;
    QString moisture;
    QString temperature;
};

std::vector<Row> rowsOf(const QString& path, bool& wellFormed)
{
    wellFormed = true;
    const QByteArray bytes = fileBytes(path);
    std::vector<Row> rows;
    if (bytes.isEmpty())
        return rows;
    if (!bytes.endsWith('\n'))
        wellFormed = false;
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast();
    const bool json = path.endsWith(QStringLiteral(".jsonl"));
    if (!json) {
        if (lines.isEmpty() || lines.takeFirst() != "time,station,moisture,temperature")
            wellFormed = false;
    }
    for (const QByteArray& line : lines) {
        if (json) {
            QJsonParseError error;
            const QJsonObject o = QJsonDocument::fromJson(line, &error).object();
            if (error.error != QJsonParseError::NoError || o.keys().size() != 4)
                wellFormed = false;
            rows.push_back(Row{o.value(QStringLiteral("time")).toString(),
                               QString::number(o.value(QStringLiteral("station")).toInt()),
                               o.value(QStringLiteral("moisture")).toString(),
                               o.value(QStringLiteral("temperature")).toString()});
        } else {
            const QStringList cells = QString::fromUtf8(line).split(QLatin1Char(','));
            if (cells.size() != 4) {
                wellFormed = false;
                continue;
            }
            rows.push_back(Row{cells[0], cells[1], cells[2], cells[3]});
        }
    }
    return rows;
}

QLabel* background(WindowHarness& w)
{
    return w.ui().frmMain->findChild<QLabel*>(QStringLiteral("Label3"));
}

QAction* entry(QMenu* menu, const QString& startingWith)
{
    for (QAction* action : menu->actions())
        if (action->text().startsWith(startingWith))
            return action;
    return nullptr;
}

// Starts logging to `path` from the right-click menu, the file dialog answered with `path`.
bool logFromMenu(WindowHarness& w, const QString& path)
{
    setFileChooser([path](const FileQuestion&) { return path; });
    QMenu* menu = rightClick(background(w));
    if (!menu)
        return false;
    QAction* start = entry(menu, kLogEntry);
    if (!start)
        return false;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(start).center());
    setFileChooser({});
    return QTest::qWaitFor([menu] { return !menu->isVisible(); });
}

bool stopFromMenu(WindowHarness& w)
{
    QMenu* menu = rightClick(background(w));
    return menu && chooseFromMenu(menu, kStopEntry) && QTest::qWaitFor([menu] { return !menu->isVisible(); });
}

} // namespace

class LogWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void rowsEqualTheReadouts_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("timed");
        QTest::addColumn<int>("lost"); // answers the sensor swallows, spread over the polls
        QTest::newRow("csv, single polls") << "run.csv" << false << 0;
        QTest::newRow("json lines, single polls") << "run.jsonl" << false << 0;
        QTest::newRow("csv, timed polls") << "run.csv" << true << 0;
        QTest::newRow("json lines, timed polls") << "run.jsonl" << true << 0;
        QTest::newRow("csv, timed polls, answers lost") << "run.csv" << true << 3;
        QTest::newRow("json lines, timed polls, answers lost") << "run.jsonl" << true << 3;
    }

    void rowsEqualTheReadouts()
    {
        QFETCH(QString, file);
        QFETCH(bool, timed);
        QFETCH(int, lost);
        WindowHarness w;
        QVERIFY(w.activate());
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        QVERIFY(logFromMenu(w, path));
        QVERIFY(w.tool().log().isLogging());

        // After each reading (the read-outs are up by then), what they show, and the sensor moves on.
        constexpr int kReadings = 12;
        std::vector<Shown> shown;
        int lostToGo = lost;
        measure::ReadingFeed& feed = w.tool().readings();
        QSignalSpy sent(&feed, &measure::ReadingFeed::pollSent);
        const auto connection =
            QObject::connect(&feed, &measure::ReadingFeed::readingDecoded, [&](const measure::Reading& r) {
                shown.push_back(Shown{logging::timestampText(r.time), w.ui().txtValue[0]->text(),
                                      w.ui().txtValue[1]->text()});
                const int k = static_cast<int>(shown.size());
                w.sensor().setMoisture(18.0 + 0.5 * k);
                w.sensor().setTemperature(-8.0 + 3.3 * k);
                if (lostToGo > 0 && k % 3 == 0) {
                    w.sensor().setFault(sim::Fault::NoAnswer, 1);
                    --lostToGo;
                }
            });
        if (timed) {
            w.ui().txtTimerSet->setText(QStringLiteral("100"));
            w.ui().cmdOneM->click();
            QVERIFY(
                w.waitFor([&] { return shown.size() >= std::size_t(kReadings) && lostToGo == 0; }, 20000));
            w.ui().cmdStopOnce->click();
        } else {
            for (int k = 0; k < kReadings; ++k)
                QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
        }
        QVERIFY(w.awaitFollowUp(5000)); // the last answer is in
        QObject::disconnect(connection);
        QVERIFY(stopFromMenu(w));
        QVERIFY(!w.tool().log().isLogging());

        bool wellFormed = false;
        const std::vector<Row> rows = rowsOf(path, wellFormed);
        QVERIFY(wellFormed);
        QCOMPARE(rows.size(), shown.size());
        QSet<QString> moistures; // the values change from reading to reading
        for (std::size_t k = 0; k < rows.size(); ++k) {
            QCOMPARE(rows[k].time, shown[k].time);
            QCOMPARE(rows[k].station, QStringLiteral("1"));
            QCOMPARE(rows[k].moisture, shown[k].moisture);
            QCOMPARE(rows[k].temperature, shown[k].temperature);
            moistures << rows[k].moisture + QLatin1Char('/') + rows[k].temperature;
        }
        QVERIFY2(moistures.size() > kReadings / 2, qPrintable(QStringList(moistures.values()).join(' ')));
        // Every poll that got no answer is missing from the log, and only those.
        QCOMPARE(sent.count(), static_cast<int>(rows.size()) + lost);
        QVERIFY(w.messages().empty());
    }

    void theMenuShowsTheLogAndStopsIt()
    {
        WindowHarness w;
        QVERIFY(w.activate());
        QTemporaryDir dir;
        QMenu* menu = rightClick(background(w));
        QVERIFY(menu);
        QVERIFY(entry(menu, kLogEntry));
        QCOMPARE(entry(menu, kLogEntry)->text(), kLogEntry);
        QVERIFY(!entry(menu, kLogEntry)->isChecked());
        QVERIFY(!entry(menu, kStopEntry)->isEnabled());
        menu->close();
        QTRY_VERIFY(!menu->isVisible());

        // The file dialog cancelled: nothing starts.
        QVERIFY(logFromMenu(w, QString()));
        QVERIFY(!w.tool().log().isLogging());

        QVERIFY(logFromMenu(w, dir.filePath(QStringLiteral("night.csv"))));
        menu = rightClick(background(w));
        QVERIFY(menu);
        QCOMPARE(entry(menu, kLogEntry)->text(), kLogEntry + QStringLiteral(" (night.csv)"));
        QVERIFY(entry(menu, kLogEntry)->isChecked());
        QVERIFY(entry(menu, kStopEntry)->isEnabled());
        menu->close();
        QTRY_VERIFY(!menu->isVisible());

        QVERIFY(stopFromMenu(w));
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce)); // after the stop: no row
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("night.csv"))),
                 QByteArray("time,station,moisture,temperature\n"));
        menu = rightClick(background(w));
        QVERIFY(menu);
        QVERIFY(!entry(menu, kLogEntry)->isChecked());
        QCOMPARE(entry(menu, kLogEntry)->text(), kLogEntry);
        menu->close();
    }

    void aFailedWriteEndsLoggingWithOneMessage_data()
    {
        QTest::addColumn<QString>("file"); // in the test's folder; "/" for an absolute path
        QTest::addColumn<QString>("message");
        // The device of a full disk: a JSON-lines log opens (it has no header), its lines fail.
        QTest::newRow("disk full while logging")
            << "full.jsonl" << QStringLiteral("记录文件 %1 写入失败：No space left on device。记录已停止。");
        // A CSV log writes its header first, which fails at once.
        QTest::newRow("disk full at the header")
            << "full.csv" << QStringLiteral("无法打开记录文件 %1：No space left on device");
        QTest::newRow("no such folder")
            << "gone/run.csv" << QStringLiteral("无法打开记录文件 %1：No such file or directory");
    }

    void aFailedWriteEndsLoggingWithOneMessage()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        WindowHarness w;
        QVERIFY(w.activate());
        QTemporaryDir dir;
        const QString path = dir.filePath(file);
        if (file.startsWith(QStringLiteral("full")))
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), path));

        w.ui().txtTimerSet->setText(QStringLiteral("100"));
        w.ui().cmdOneM->click();
        QSignalSpy readings(&w.tool().readings(), &measure::ReadingFeed::readingDecoded);
        QVERIFY(readings.wait(5000));
        QSignalSpy ended(&w.tool().log(), &LogControl::ended);
        QVERIFY(logFromMenu(w, path));
        QTRY_COMPARE(w.messages().size(), std::size_t(1));
        QCOMPARE(w.messages().front().text, message.arg(path));
        QVERIFY(!w.tool().log().isLogging());

        // Polling goes on, and no second message comes.
        const int before = readings.count();
        QVERIFY(w.waitFor([&] { return readings.count() >= before + 10; }, 10000));
        QCOMPARE(w.messages().size(), std::size_t(1));
        QVERIFY(ended.count() <= 1);
        w.ui().cmdStopOnce->click();
    }

    // A log whose file loses its name while it runs (its folder removed, another file put in its
    // place) would go on into a file nobody can open: it ends as a failed write does.
    void aLogWhoseFileLosesItsNameEndsWithOneMessage_data()
    {
        QTest::addColumn<bool>("folderRemoved"); // else another file renamed over it
        QTest::newRow("folder removed") << true;
        QTest::newRow("file replaced") << false;
    }

    void aLogWhoseFileLosesItsNameEndsWithOneMessage()
    {
        QFETCH(bool, folderRemoved);
        WindowHarness w;
        QVERIFY(w.activate());
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(folder));
        const QString path = folder + QStringLiteral("/run.csv");
        w.ui().txtTimerSet->setText(QStringLiteral("100"));
        w.ui().cmdOneM->click();
        QSignalSpy readings(&w.tool().readings(), &measure::ReadingFeed::readingDecoded);
        QVERIFY(readings.wait(5000));
        QVERIFY(logFromMenu(w, path));
        // The header and a line of readings are in before the name goes.
        const qint64 header = logging::csvHeader().size() + 1;
        QVERIFY(w.waitFor([&] { return QFileInfo(path).size() > header; }));
        if (folderRemoved) {
            QVERIFY(QDir(folder).removeRecursively());
        } else {
            const QString other = folder + QStringLiteral("/other.csv");
            QFile file(other);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);
        }
        QTRY_COMPARE(w.messages().size(), std::size_t(1));
        QCOMPARE(w.messages().front().text,
                 QStringLiteral("记录文件 %1 写入失败：No such file or directory。记录已停止。").arg(path));
        QVERIFY(!w.tool().log().isLogging());
        const int before = readings.count();
        QVERIFY(w.waitFor([&] { return readings.count() >= before + 5; }, 10000));
        QCOMPARE(w.messages().size(), std::size_t(1));
        w.ui().cmdStopOnce->click();
    }

    void aKilledToolLeavesOnlyWholeLines()
    {
        // The tool logs its simulated sensor; killed at random moments, again and again, into the
        // same file. Every line that is there is whole, and the header comes once.
        QTemporaryDir home;
        const QString path = home.filePath(QStringLiteral("run.csv"));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("HOME"), home.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        const QRegularExpression wholeRow(QStringLiteral(
            "^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3}Z,1,-?\\d+\\.\\d,-?\\d+\\.\\d$"));
        int rowsBefore = 0;
        for (int round = 0; round < 6; ++round) {
            QProcess tool;
            tool.setProcessEnvironment(env);
            tool.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            tool.start(
                QStringLiteral(TR58H61_TOOL),
                {QStringLiteral("--simulate"), QStringLiteral("--wander"), QStringLiteral("--log"), path});
            QVERIFY(tool.waitForStarted());
            // Once this run has written its first row, the kill comes at any moment of the next
            // two and a half polls.
            QVERIFY(QTest::qWaitFor([&] { return fileBytes(path).count('\n') > rowsBefore + 1; }, 15000));
            QTest::qWait(static_cast<int>(QRandomGenerator::global()->bounded(2500)));
            const qint64 toolPid = tool.processId();
            ::kill(static_cast<pid_t>(toolPid), SIGKILL);
            QVERIFY(tool.waitForFinished());
            removeLocksOf(toolPid); // its simulated sensor's line
            QCOMPARE(tool.exitStatus(), QProcess::CrashExit);

            const QByteArray bytes = fileBytes(path);
            QVERIFY(bytes.endsWith('\n'));
            QList<QByteArray> lines = bytes.split('\n');
            lines.removeLast();
            QCOMPARE(lines.front(), QByteArray("time,station,moisture,temperature"));
            for (int k = 1; k < lines.size(); ++k)
                QVERIFY2(wholeRow.match(QString::fromUtf8(lines[k])).hasMatch(), lines[k].constData());
            QVERIFY(lines.size() - 1 > rowsBefore);
            rowsBefore = static_cast<int>(lines.size()) - 1;
        }
    }
};

QTEST_MAIN(LogWindowTest)
#include "log_window_test.moc"
