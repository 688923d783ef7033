// SPDX-License-Identifier: GPL-3.0-or-later
// The port and baud lists choose an entry only when one is chosen: from the drop-down, with the
// arrow keys while the list has the focus, or by code. Typing, moving on (a click elsewhere, Tab,
// Enter) and the wheel choose nothing, run no handler and open no port.

#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "core/port/settings_file.h"
#include "window_harness.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>

using window::Controls;

namespace {

QComboBox* list(const Controls& ui, const QString& name)
{
    return name == QLatin1String("Combo1") ? ui.Combo1 : ui.Combo2;
}

// A wheel notch over the middle of a widget, delivered to whatever lies under the pointer there,
// as the window system does.
void turnWheelOver(QWidget* widget, int notches)
{
    const QPoint local = widget->rect().center();
    QWidget* window = widget->window();
    const QPoint inWindow = widget->mapTo(window, local);
    QWidget* under = window->childAt(inWindow);
    QVERIFY(under);
    const QPointF position = under->mapFrom(window, inWindow);
    QWheelEvent event(position, widget->mapToGlobal(local), QPoint(), QPoint(0, -120 * notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event); // from the window system: it travels up to the list
    qApp->notify(under, &event); // as QTest delivers its mouse events: sendEvent would unmark it
}

} // namespace

class PortListsTest : public QObject
{
    Q_OBJECT

private slots:
    void typingThenMovingOnChoosesNothing_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("moveOn"); // click, tab or enter
        for (const char* moveOn : {"click", "tab", "enter"}) {
            QTest::addRow("Combo1 COM5, %s", moveOn) << "Combo1"
                                                     << "COM5" << moveOn;
            QTest::addRow("Combo1 com5, %s", moveOn) << "Combo1"
                                                     << "com5" << moveOn;
            QTest::addRow("Combo2 9600, %s", moveOn) << "Combo2"
                                                     << "9600" << moveOn;
        }
    }
    void typingThenMovingOnChoosesNothing()
    {
        QFETCH(QString, listName);
        QFETCH(QString, typed);
        QFETCH(QString, moveOn);
        WindowHarness w(savedAs(1, 19200));
        // COM5 names a device that exists, so a wrongly chosen entry would really open it.
        qputenv("TR58H61_COM5", QByteArray::fromStdString(w.sensor().devicePath()));
        const auto unset = qScopeGuard([] { qunsetenv("TR58H61_COM5"); });
        QVERIFY(w.activate());
        QComboBox* combo = list(w.ui(), listName);
        QSignalSpy activated(combo, &QComboBox::activated);
        QSignalSpy indexChanged(combo, &QComboBox::currentIndexChanged);
        const int sensorRequests = int(w.sensor().requestsSeen());
        const std::int32_t notified = w.vars().RecvCount;

        w.typeInto(combo->lineEdit(), typed);
        QVERIFY(combo->hasFocus());
        if (moveOn == QLatin1String("click")) {
            // A button takes the focus on the press, before its click: the poll goes out.
            QTest::mouseClick(w.ui().comDoOnce, Qt::LeftButton);
            QVERIFY(w.ui().comDoOnce->hasFocus());
        } else if (moveOn == QLatin1String("tab")) {
            QTest::keyClick(combo->lineEdit(), Qt::Key_Tab);
            QVERIFY(!combo->hasFocus());
        } else {
            QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
        }
        if (moveOn == QLatin1String("click"))
            QVERIFY(w.waitFor([&] { return w.vars().RecvCount > notified; })); // the poll's answer
        QVERIFY(w.awaitFollowUp());

        QCOMPARE(activated.count(), 0);
        QCOMPARE(indexChanged.count(), 0);
        QCOMPARE(combo->currentIndex(), -1);
        QCOMPARE(combo->currentText(), typed);
        // The port chosen before is still the one open, and requests still go there.
        QCOMPARE(w.tool().comm().commPort(), 1);
        QVERIFY(w.tool().comm().portOpen());
        QCOMPARE(int(w.vars().CommNum), 1);
        // The poll, when a click sent one, then the follow-up.
        QCOMPARE(int(w.sensor().requestsSeen()), sensorRequests + (moveOn == QLatin1String("click") ? 2 : 1));

        // Save takes only a chosen entry: a typed port asks for one, a typed rate is never used.
        w.takeMessages();
        QTest::mouseClick(w.ui().cmdCom, Qt::LeftButton);
        if (listName == QLatin1String("Combo1")) {
            QCOMPARE(w.messageTexts(), QStringList{QStringLiteral("请选择端口")});
            QCOMPARE(fileBytes(w.settingsFile()), QByteArray("1,19200\r\n"));
        } else {
            QCOMPARE(w.messageTexts(), QStringList{QStringLiteral("串口设置保存成功")});
            QCOMPARE(fileBytes(w.settingsFile()), QByteArray("1,4800\r\n"));
        }
    }

    void wheelNeverChangesTheChoice_data()
    {
        QTest::addColumn<QString>("listName");
        QTest::newRow("Combo1") << "Combo1";
        QTest::newRow("Combo2") << "Combo2";
    }
    void wheelNeverChangesTheChoice()
    {
        QFETCH(QString, listName);
        WindowHarness w(savedAs(1, 9600));
        qputenv("TR58H61_COM2", QByteArray::fromStdString(w.sensor().devicePath()));
        const auto unset = qScopeGuard([] { qunsetenv("TR58H61_COM2"); });
        QVERIFY(w.activate());
        QTest::mouseClick(w.ui().txtStationID, Qt::LeftButton); // the focus is elsewhere
        QComboBox* combo = list(w.ui(), listName);
        QVERIFY(!combo->hasFocus());
        const int chosen = combo->currentIndex();
        QVERIFY(chosen >= 0);
        QSignalSpy activated(combo, &QComboBox::activated);
        QSignalSpy indexChanged(combo, &QComboBox::currentIndexChanged);

        turnWheelOver(combo, 1);
        turnWheelOver(combo, -1);
        turnWheelOver(combo, 1);
        QVERIFY(w.awaitFollowUp());

        QCOMPARE(combo->currentIndex(), chosen);
        QCOMPARE(activated.count(), 0);
        QCOMPARE(indexChanged.count(), 0);
        QCOMPARE(w.tool().comm().commPort(), 1);
        QVERIFY(w.tool().comm().portOpen());
        QVERIFY(w.messages().empty());
    }

    // The keys that do choose: an arrow on the focused port list opens the next port at once.
    void arrowKeysOnTheFocusedListChoose()
    {
        WindowHarness w(savedAs(1, 9600));
        qputenv("TR58H61_COM2", QByteArray::fromStdString(w.sensor().devicePath()));
        const auto unset = qScopeGuard([] { qunsetenv("TR58H61_COM2"); });
        QVERIFY(w.activate());
        QTest::mouseClick(w.ui().Combo1->lineEdit(), Qt::LeftButton);
        QVERIFY(w.ui().Combo1->hasFocus());
        QSignalSpy activated(w.ui().Combo1, &QComboBox::activated);

        QTest::keyClick(w.ui().Combo1->lineEdit(), Qt::Key_Down);
        QCOMPARE(activated.count(), 1);
        QCOMPARE(w.ui().Combo1->currentIndex(), 1);
        QCOMPARE(w.tool().comm().commPort(), 2);
        QVERIFY(w.tool().comm().portOpen());
        QCOMPARE(int(w.vars().CommNum), 2);
        QVERIFY(w.clickAndAwaitAnswer(w.ui().comDoOnce));
    }
};

QTEST_MAIN(PortListsTest)
#include "port_lists_test.moc"
