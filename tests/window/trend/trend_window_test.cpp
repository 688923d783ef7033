// SPDX-License-Identifier: GPL-3.0-or-later
// The trend window against the simulated sensor: opened from the menu or its shortcut, it gets
// every reading through the reading feed and every poll that went unanswered as a gap; its span
// statistics and latest values; pause; closing and opening again; export as CSV and PNG.

#include "core/measure/reading.h"
#include "core/text/language.h"
#include "core/trend/trend_recorder.h"
#include "window/log/log_control.h"
#include "window/main/file_choice.h"
#include "window/trend/trend_control.h"
#include "window/trend/trend_window.h"
#include "window_harness.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using trend::Series;
using window::FileQuestion;
using window::setFileChooser;
using window::TrendWindow;

namespace {

QLabel* background(WindowHarness& w)
{
    return w.ui().frmMain->findChild<QLabel*>(QStringLiteral("Label3"));
}

bool openFromMenu(WindowHarness& w)
{
    QMenu* menu = rightClick(background(w));
    return menu && chooseFromMenu(menu, QStringLiteral("趋势图…")) && QTest::qWaitFor([&w] {
               return w.tool().trend().window() && w.tool().trend().window()->isVisible();
           });
}

// The number after `label` in a statistics text ("最小 12.3").
double after(const QString& text, const QString& label, int nth)
{
    const QRegularExpression number(QRegularExpression::escape(label) + QStringLiteral(" (-?\\d+\\.\\d)"));
    auto it = number.globalMatch(text);
    for (int k = 0; it.hasNext(); ++k) {
        const auto match = it.next();
        if (k == nth)
            return match.captured(1).toDouble();
    }
    return qQNaN();
}

struct Fixture
{
    WindowHarness w;
    std::vector<measure::Reading> readings;
    std::vector<QString> moistureShown;
    int lostToGo = 0;
    QMetaObject::Connection connection;

    Fixture()
    {
        // After each reading, the sensor moves on; now and then it swallows the next answer.
        connection = QObject::connect(&w.tool().readings(), &measure::ReadingFeed::readingDecoded,
                                      [this](const measure::Reading& r) {
                                          readings.push_back(r);
                                          moistureShown.push_back(w.ui().txtValue[0]->text());
                                          const int k = static_cast<int>(readings.size());
                                          w.sensor().setMoisture(20.0 + (k % 9) * 2.9);
                                          w.sensor().setTemperature(10.0 + (k % 5) * 1.7);
                                          if (lostToGo > 0 && k % 4 == 0) {
                                              w.sensor().setFault(sim::Fault::NoAnswer, 1);
                                              --lostToGo;
                                          }
                                      });
    }
    ~Fixture() { QObject::disconnect(connection); }

    TrendWindow* trend() { return w.tool().trend().window(); }
    const trend::ReadingRing& ring() { return w.tool().trend().recorder()->ring(); }

    bool pollTimed(std::size_t count)
    {
        w.ui().txtTimerSet->setText(QStringLiteral("50"));
        w.ui().cmdOneM->click();
        const bool got = w.waitFor([&] { return readings.size() >= count && lostToGo == 0; }, 20000);
        w.ui().cmdStopOnce->click();
        return got && w.awaitFollowUp(5000);
    }
};

} // namespace

class TrendWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { text::useLanguage(text::Language::Chinese); }

    void getsEveryReadingAndEveryGap_data()
    {
        QTest::addColumn<bool>("byShortcut");
        QTest::newRow("from the menu") << false;
        QTest::newRow("by Ctrl+T") << true;
    }

    void getsEveryReadingAndEveryGap()
    {
        QFETCH(bool, byShortcut);
        Fixture f;
        QVERIFY(f.w.activate());
        if (byShortcut) {
            QTest::keyClick(f.w.ui().frmMain, Qt::Key_T, Qt::ControlModifier);
            QTRY_VERIFY(f.trend() && f.trend()->isVisible());
        } else {
            QVERIFY(openFromMenu(f.w));
        }
        QSignalSpy sent(&f.w.tool().readings(), &measure::ReadingFeed::pollSent);
        f.lostToGo = 4;
        QVERIFY(f.pollTimed(40));

        // Every reading, in order, and the polls without an answer as gaps between them.
        std::vector<const trend::Sample*> answered;
        std::vector<std::int64_t> gaps;
        for (std::size_t i = 0; i < f.ring().size(); ++i) {
            const trend::Sample& s = f.ring().at(i);
            if (s.present)
                answered.push_back(&s);
            else
                gaps.push_back(s.ms);
        }
        QCOMPARE(answered.size(), f.readings.size());
        for (std::size_t k = 0; k < answered.size(); ++k) {
            QCOMPARE(answered[k]->ms, f.readings[k].time.toMSecsSinceEpoch());
            QCOMPARE(answered[k]->value[0], static_cast<float>(*f.readings[k].moisture));
            QCOMPARE(answered[k]->value[1], static_cast<float>(*f.readings[k].temperature));
        }
        QCOMPARE(gaps.size(), std::size_t(4));
        // The last poll may still be waiting for its answer; every other one is in the ring.
        QVERIFY(sent.count() - static_cast<int>(answered.size() + gaps.size()) <= 1);

        // No drawn line goes through a gap.
        TrendWindow* t = f.trend();
        t->redraw();
        for (const Series series : {Series::Moisture, Series::Temperature}) {
            const auto lines = t->drawnLines(series);
            QVERIFY(lines.size() >= 2);
            for (const auto& line : lines)
                for (std::size_t k = 1; k < line.size(); ++k)
                    for (const std::int64_t gap : gaps)
                        QVERIFY(!(line[k - 1].x() < gap && gap < line[k].x()));
        }

        // The statistics of the span, the minute just past: every reading.
        double lowest = 1e9, highest = -1e9, sum = 0;
        for (const measure::Reading& r : f.readings) {
            lowest = std::min(lowest, *r.moisture);
            highest = std::max(highest, *r.moisture);
            sum += *r.moisture;
        }
        const QString statistics = t->findChild<QLabel*>(QStringLiteral("trendStatistics"))->text();
        QCOMPARE(after(statistics, QStringLiteral("最小"), 0), lowest);
        QCOMPARE(after(statistics, QStringLiteral("最大"), 0), highest);
        QVERIFY(qAbs(after(statistics, QStringLiteral("平均"), 0) - sum / f.readings.size()) <= 0.051);
        // The latest values, as the read-outs show them.
        QCOMPARE(t->findChild<QLabel*>(QStringLiteral("trendLatest"))->text(),
                 QStringLiteral("水分 %1 %  温度 %2 ℃")
                     .arg(f.w.ui().txtValue[0]->text(), f.w.ui().txtValue[1]->text()));
        t->close();
    }

    void closingChangesNothingAndOpeningAgainKeepsTheReadings()
    {
        Fixture f;
        QVERIFY(f.w.activate());
        QVERIFY(f.w.clickAndAwaitAnswer(f.w.ui().comDoOnce));
        const QImage before = f.w.ui().frmMain->grab().toImage();
        QVERIFY(openFromMenu(f.w));
        QVERIFY(f.w.clickAndAwaitAnswer(f.w.ui().comDoOnce));
        QVERIFY(f.w.clickAndAwaitAnswer(f.w.ui().comDoOnce));
        const QImage whileOpen = f.w.ui().frmMain->grab().toImage();
        f.trend()->close();
        QTRY_VERIFY(!f.trend()->isVisible());
        // The read-outs are as they were while the trend was open; the window is as it was.
        QCOMPARE(f.w.ui().frmMain->grab().toImage(), whileOpen);
        QCOMPARE(before.size(), whileOpen.size());

        // Closed, the trend still keeps every reading; open again, it shows them.
        QVERIFY(f.w.clickAndAwaitAnswer(f.w.ui().comDoOnce));
        QVERIFY(f.w.clickAndAwaitAnswer(f.w.ui().comDoOnce));
        QSignalSpy redrawn(f.trend(), &TrendWindow::redrawn);
        QVERIFY(openFromMenu(f.w));
        QVERIFY(redrawn.count() >= 1);
        QCOMPARE(f.ring().size(), std::size_t(4));
        QCOMPARE(f.ring().at(0).ms, f.readings[1].time.toMSecsSinceEpoch());
        f.trend()->setSpan(TrendWindow::Span::Everything);
        QVERIFY(f.trend()->spanFromMs() <= f.ring().at(0).ms);
        // Each reading is drawn: a point in the middle of its column, and the plot is fifty columns
        // wide at least. Readings close in time share a column, however many points that makes.
        auto* axis = qobject_cast<QDateTimeAxis*>(f.trend()
                                                      ->findChild<QChartView*>(QStringLiteral("trendChart"))
                                                      ->chart()
                                                      ->axes(Qt::Horizontal)
                                                      .value(0));
        QVERIFY(axis);
        const double column =
            static_cast<double>(axis->max().toMSecsSinceEpoch() - axis->min().toMSecsSinceEpoch()) / 50;
        const auto lines = f.trend()->drawnLines(Series::Moisture);
        for (std::size_t k = 0; k < f.ring().size(); ++k) {
            const double ms = static_cast<double>(f.ring().at(k).ms);
            bool drawn = false;
            for (const auto& line : lines)
                for (const QPointF& p : line)
                    drawn = drawn || qAbs(p.x() - ms) <= column;
            QVERIFY2(drawn, qPrintable(QString::number(k)));
        }
        f.trend()->close();
    }

    void pauseHoldsTheDrawingWhilePollingGoesOn()
    {
        Fixture f;
        QVERIFY(f.w.activate());
        QVERIFY(openFromMenu(f.w));
        TrendWindow* t = f.trend();
        f.w.ui().txtTimerSet->setText(QStringLiteral("50"));
        f.w.ui().cmdOneM->click();
        QVERIFY(f.w.waitFor([&] { return f.readings.size() >= 5; }));
        t->findChild<QPushButton*>(QStringLiteral("trendPause"))->click();
        QVERIFY(t->isPaused());
        const auto held = t->drawnLines(Series::Moisture);
        const std::size_t ringThen = f.ring().size();
        QSignalSpy redrawn(t, &TrendWindow::redrawn);
        // Readings keep coming for more than two redraw periods; the drawing stays.
        QVERIFY(f.w.waitFor([&] { return f.ring().size() >= ringThen + 2 * TrendWindow::kRedrawMs / 50; },
                            15000));
        QCOMPARE(redrawn.count(), 0);
        QCOMPARE(t->drawnLines(Series::Moisture), held);
        t->findChild<QPushButton*>(QStringLiteral("trendPause"))->click();
        QVERIFY(!t->isPaused());
        QVERIFY(redrawn.count() >= 1 || redrawn.wait(2000));
        const auto resumed = t->drawnLines(Series::Moisture);
        QVERIFY(!resumed.empty());
        QVERIFY(resumed.back().back().x() > held.back().back().x());
        f.w.ui().cmdStopOnce->click();
        t->close();
    }

    void exportsTheSpanAsTheLogAndTheChartAsPng()
    {
        Fixture f;
        QVERIFY(f.w.activate());
        QTemporaryDir dir;
        const QString logPath = dir.filePath(QStringLiteral("log.csv"));
        QVERIFY(openFromMenu(f.w));
        QVERIFY(f.w.tool().log().start(logPath));
        f.lostToGo = 1;
        QVERIFY(f.pollTimed(8));
        f.w.tool().log().stop();

        TrendWindow* t = f.trend();
        QString asked;
        setFileChooser([&](const FileQuestion& q) {
            asked = q.suggested;
            return dir.filePath(q.suggested);
        });
        t->findChild<QPushButton*>(QStringLiteral("trendExportCsv"))->click();
        t->findChild<QPushButton*>(QStringLiteral("trendExportPng"))->click();
        setFileChooser({});
        QCOMPARE(asked, QStringLiteral("trend.png"));
        // The span's readings, line for line as the log has them.
        QCOMPARE(fileBytes(dir.filePath(QStringLiteral("trend.csv"))), fileBytes(logPath));
        QCOMPARE(fileBytes(logPath).count('\n'), static_cast<int>(f.readings.size()) + 1);
        const QImage png(dir.filePath(QStringLiteral("trend.png")));
        QVERIFY(!png.isNull());
        QCOMPARE(png.size(), t->findChild<QWidget*>(QStringLiteral("trendChart"))->size() *
                                 t->findChild<QWidget*>(QStringLiteral("trendChart"))->devicePixelRatioF());
        QVERIFY(f.w.messages().empty());
        t->close();
    }

    void followsTheLanguageChosenWhileOpen()
    {
        Fixture f;
        QVERIFY(f.w.activate());
        QVERIFY(openFromMenu(f.w));
        TrendWindow* t = f.trend();
        QCOMPARE(t->windowTitle(), QStringLiteral("趋势图"));
        text::useLanguage(text::Language::English);
        QTRY_COMPARE(t->windowTitle(), QStringLiteral("Trend"));
        QCOMPARE(t->findChild<QPushButton*>(QStringLiteral("trendPause"))->text(), QStringLiteral("Pause"));
        QCOMPARE(t->findChild<QComboBox*>(QStringLiteral("trendSpan"))->itemText(0),
                 QStringLiteral("Last minute"));
        text::useLanguage(text::Language::Chinese);
        QTRY_COMPARE(t->windowTitle(), QStringLiteral("趋势图"));
        QCOMPARE(t->findChild<QComboBox*>(QStringLiteral("trendSpan"))->currentText(),
                 QStringLiteral("最近5分钟"));
        t->close();
    }

    // The span list shows every span whole, in the language it opened in and in the one chosen
    // while it is open; the time axis ticks on round times of the clock.
    void showsEachSpanWholeAndTicksOnRoundTimes()
    {
        Fixture f;
        QVERIFY(f.w.activate());
        QVERIFY(openFromMenu(f.w));
        TrendWindow* t = f.trend();
        auto* spans = t->findChild<QComboBox*>(QStringLiteral("trendSpan"));
        const auto fieldWidth = [spans] {
            QStyleOptionComboBox option;
            option.initFrom(spans);
            option.editable = spans->isEditable();
            return spans->style()
                ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, spans)
                .width();
        };
        for (const text::Language language : {text::Language::Chinese, text::Language::English}) {
            text::useLanguage(language);
            QTRY_COMPARE(spans->itemText(1), language == text::Language::English
                                                 ? QStringLiteral("Last 5 minutes")
                                                 : QStringLiteral("最近5分钟"));
            for (int k = 0; k < spans->count(); ++k)
                QTRY_VERIFY2(spans->fontMetrics().horizontalAdvance(spans->itemText(k)) <= fieldWidth(),
                             qPrintable(spans->itemText(k)));
        }
        auto* axis = qobject_cast<QDateTimeAxis*>(
            t->findChild<QChartView*>(QStringLiteral("trendChart"))->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        for (const TrendWindow::Span span : {TrendWindow::Span::Minute, TrendWindow::Span::FiveMinutes,
                                             TrendWindow::Span::Hour, TrendWindow::Span::Everything}) {
            t->setSpan(span);
            const qint64 from = axis->min().toMSecsSinceEpoch() + axis->min().offsetFromUtc() * 1000;
            const qint64 to = axis->max().toMSecsSinceEpoch() + axis->max().offsetFromUtc() * 1000;
            const qint64 step = (to - from) / (axis->tickCount() - 1);
            QVERIFY2(step >= 1000 && step % 1000 == 0 && from % step == 0,
                     qPrintable(axis->min().toString(QStringLiteral("HH:mm:ss.zzz"))));
        }
        t->close();
    }
};

QTEST_MAIN(TrendWindowTest)
#include "trend_window_test.moc"
