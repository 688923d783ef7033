// SPDX-License-Identifier: GPL-3.0-or-later
// The window on real screens at real scales, under Xvfb: where it fits it is shown as it always
// was; where it does not (125 %, 150 %, 200 % on a laptop screen) it sits in a scroll area of the
// available area with its top-left corner on the screen, and every control can be scrolled into
// view and clicked where it shows. The test runs itself again under xvfb-run for each screen.

#include "programs.h"
#include "window/main/window_layout.h"
#include "window_harness.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

namespace {

const QSize kClientSize(997, 734); // 14955 x 11010 twips

// Whether a control can be seen at all in the window: some lie outside their panel by design.
bool shownByDesign(QWidget* control, QWidget* frmMain)
{
    for (QWidget* w = control; w && w != frmMain; w = w->parentWidget()) {
        if (!w->isVisibleTo(w->parentWidget()) || !w->parentWidget()->rect().contains(w->geometry()))
            return false;
    }
    return true;
}

// The control itself or one of its parts (the line edit of a list) is what lies at a point.
bool isOrHolds(QWidget* control, QWidget* found)
{
    for (QWidget* w = found; w; w = w->parentWidget())
        if (w == control)
            return true;
    return false;
}

} // namespace

class ScreenFitTest : public QObject
{
    Q_OBJECT

private slots:
    void everyControlCanBeReached_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1366x768 at 100 %") << "1366x768"
                                           << "1" << false;
        QTest::newRow("1366x768 at 125 %") << "1366x768"
                                           << "1.25" << true;
        QTest::newRow("1366x768 at 150 %") << "1366x768"
                                           << "1.5" << true;
        QTest::newRow("1366x768 at 200 %") << "1366x768"
                                           << "2" << true;
        QTest::newRow("1920x1080 at 100 %") << "1920x1080"
                                            << "1" << false;
        QTest::newRow("1920x1080 at 125 %") << "1920x1080"
                                            << "1.25" << false;
        QTest::newRow("1920x1080 at 150 %") << "1920x1080"
                                            << "1.5" << true;
        QTest::newRow("1920x1080 at 200 %") << "1920x1080"
                                            << "2" << true;
    }
    void everyControlCanBeReached()
    {
        QFETCH(QString, screen);
        QFETCH(QString, scale);
        QFETCH(bool, scrolls);
        if (qEnvironmentVariableIsSet("TR58H61_TEST_ON_SCREEN")) {
            onTheScreen(scrolls);
            return;
        }
        const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfbRun.isEmpty())
            QSKIP("xvfb-run is not installed (Debian's xvfb): no X display to test on");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TR58H61_TEST_ON_SCREEN"), QStringLiteral("1"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), scale);
        ProgramOptions options;
        options.environment = env;
        options.mergeChannels = true;
        options.timeoutMs = 120000;
        const ProgramRun run = runProgram(
            xvfbRun,
            {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 %1x24").arg(screen),
             QCoreApplication::applicationFilePath(),
             QStringLiteral("everyControlCanBeReached:") + QString::fromUtf8(QTest::currentDataTag())},
            options);
        const QByteArray output = run.out;
        QVERIFY2(run.finished && run.exitCode == 0, output.constData());
        QVERIFY2(output.contains("Totals: 3 passed, 0 failed"), output.constData());
    }

private:
    void onTheScreen(bool scrolls)
    {
        WindowHarness w;
        QWidget* frmMain = w.ui().frmMain;
        QWidget* window = frmMain->window();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect available = window->screen()->availableGeometry();
        const QString screenshots = qEnvironmentVariable("TR58H61_SCREENSHOTS");

        // The layout inside never changes; the caption is the window's own.
        QCOMPARE(frmMain->objectName(), QStringLiteral("frmMain"));
        QCOMPARE(frmMain->size(), kClientSize);
        QCOMPARE(window->windowTitle(), QStringLiteral("TR58H61体积比水分温度传感器"));
        // Nothing runs off the screen, the title bar included.
        QTRY_VERIFY2(available.contains(window->frameGeometry()),
                     qPrintable(QStringLiteral("window at %1,%2 of %3x%4 on %5x%6")
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())
                                    .arg(available.width())
                                    .arg(available.height())));
        auto* scroller = qobject_cast<QScrollArea*>(window);
        if (!scrolls) {
            QCOMPARE(window, frmMain);
            QVERIFY(qAbs(window->geometry().center().x() - available.center().x()) <= 1);
            QVERIFY(qAbs(window->geometry().center().y() - available.center().y()) <= 1);
        } else {
            QVERIFY(scroller);
            QTRY_COMPARE(window->frameGeometry(), available);
        }
        if (!screenshots.isEmpty())
            window->screen()->grabWindow(0).save(screenshots +
                                                 QStringLiteral("/%1.png").arg(QTest::currentDataTag()));

        // Each control that shows by design is brought into view and is what lies on the screen
        // at its middle; a button clicked there is clicked.
        int buttons = 0;
        for (const window::layout::ControlDef& def : window::layout::controlTable()) {
            if (def.kind != window::layout::Kind::Button && def.kind != window::layout::Kind::TextBox &&
                def.kind != window::layout::Kind::ComboBox)
                continue;
            auto* control = frmMain->findChild<QWidget*>(QString::fromUtf8(def.name));
            QVERIFY(control);
            if (!shownByDesign(control, frmMain))
                continue;
            if (scroller) {
                // The whole control, as the operator scrolls to it (ensureWidgetVisible would
                // only bring a field's text cursor into view).
                const QRect place(control->mapTo(frmMain, QPoint()), control->size());
                scroller->ensureVisible(place.center().x(), place.center().y(), place.width() / 2,
                                        place.height() / 2);
            }
            QCoreApplication::processEvents();
            const QPoint middle = control->mapToGlobal(control->rect().center());
            QVERIFY2(available.contains(middle),
                     qPrintable(QStringLiteral("%1 at %2,%3 in %4x%5; %6")
                                    .arg(def.name)
                                    .arg(middle.x())
                                    .arg(middle.y())
                                    .arg(available.width())
                                    .arg(available.height())
                                    .arg(scroller ? scroller->verticalScrollBar()->value() : -1)));
            QVERIFY2(isOrHolds(control, QApplication::widgetAt(middle)), def.name);
            if (auto* button = qobject_cast<QPushButton*>(control)) {
                QSignalSpy clicked(button, &QPushButton::clicked);
                QTest::mouseClick(button, Qt::LeftButton);
                QCOMPARE(clicked.count(), 1);
                ++buttons;
            }
        }
        QVERIFY(buttons > 60);
        w.ui().cmdStopOnce->click();
    }
};

QTEST_MAIN(ScreenFitTest)
#include "screen_fit_test.moc"
