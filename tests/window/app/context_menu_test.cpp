// SPDX-License-Identifier: GPL-3.0-or-later
// The window's right-click menu: where it opens, what an entry runs, and texts that follow.

#include "window/app/context_menu.h"
#include "window_harness.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

using window::ContextMenu;

// Checks the window's right-click menu with real clicks on an active window. The first test goes
// through a table of controls and asks whether the menu that opens is the tool's or the control's
// own. The others add entries whose texts come from functions, open the menu on a label, and check
// what runs and what is shown. Menus are closed, or seen to be hidden, before a test opens another
// or ends.
class ContextMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void opensWhereNoControlTakesTheClick_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPoint>("at"); // null: the control's centre
        QTest::addColumn<bool>("ours");
        // The window's own background at its top-left corner, outside every group; a panel's
        // corner, beside the read-outs.
        QTest::newRow("window") << QStringLiteral("frmMain") << QPoint(3, 3) << true;
        // A null point makes rightClick take the control's centre.
        QTest::newRow("group frame") << QStringLiteral("Frame10") << QPoint() << true;
        QTest::newRow("label") << QStringLiteral("Label3") << QPoint() << true;
        QTest::newRow("read-out panel") << QStringLiteral("PictureShow") << QPoint(5, 5) << true;
        QTest::newRow("button") << QStringLiteral("cmdCom") << QPoint() << true;
        // A text box keeps its own edit menu (copy, paste).
        QTest::newRow("text box") << QStringLiteral("txtStationID") << QPoint() << false;
    }

    void opensWhereNoControlTakesTheClick()
    {
        QFETCH(QString, control);
        QFETCH(QPoint, at);
        QFETCH(bool, ours);
        WindowHarness w;
        QVERIFY(w.activate());
        w.tool().contextMenu().addAction([] { return QStringLiteral("Entry"); }, [] {});
        QWidget* window = w.ui().frmMain;
        // findChild looks only below a widget, so frmMain itself has to be recognised by its name.
        QWidget* target = control == window->objectName() ? window : window->findChild<QWidget*>(control);
        QVERIFY(target);
        QMenu* menu = rightClick(target, at);
        QVERIFY(menu);
        // Some menu must open in each row; the pointer tells whose it is. For the text box it has
        // to be a different one.
        QCOMPARE(menu == &w.tool().contextMenu().menu(), ours);
        menu->close();
    }

    void anEntryRunsWhatItWasGiven()
    {
        WindowHarness w;
        QVERIFY(w.activate());
        ContextMenu& contextMenu = w.tool().contextMenu();
        // Filled through references by both entries, so it shows which of them ran, how often and
        // in what order.
        QStringList ran;
        contextMenu.addAction([] { return QStringLiteral("First"); },
                              [&ran] { ran << QStringLiteral("first"); });
        contextMenu.addSeparator();
        contextMenu.addAction([] { return QStringLiteral("Second"); },
                              [&ran] { ran << QStringLiteral("second"); });
        QMenu* menu = rightClick(w.ui().frmMain->findChild<QLabel*>(QStringLiteral("Label3")));
        QVERIFY(menu);
        // The second entry is chosen, past a separator, so that running the first or both would
        // show in the list.
        QVERIFY(chooseFromMenu(menu, QStringLiteral("Second")));
        QTRY_VERIFY(!menu->isVisible());
        QCOMPARE(ran, QStringList{QStringLiteral("second")});
    }

    void textsAndChecksAreSetAsTheMenuOpens()
    {
        WindowHarness w;
        QVERIFY(w.activate());
        ContextMenu& contextMenu = w.tool().contextMenu();
        // Text and check state are captured by reference: the entry sees later changes without
        // being added again.
        QString text = QStringLiteral("Before");
        QAction* entry = contextMenu.addAction([&text] { return text; }, [] {});
        entry->setCheckable(true);
        bool checked = false;
        contextMenu.beforeShow([&checked, entry] { entry->setChecked(checked); });
        QLabel* label = w.ui().frmMain->findChild<QLabel*>(QStringLiteral("Label3"));

        QMenu* menu = rightClick(label);
        QVERIFY(menu);
        QCOMPARE(entry->text(), QStringLiteral("Before"));
        QVERIFY(!entry->isChecked());
        menu->close();
        // The old menu has to be gone first, or the next rightClick could find it still open and
        // return it without a new opening.
        QTRY_VERIFY(!menu->isVisible());

        // Changed while the menu is closed, so the new values can appear only if text and check
        // are fetched at the next opening.
        text = QStringLiteral("After");
        checked = true;
        menu = rightClick(label);
        QVERIFY(menu);
        QCOMPARE(entry->text(), QStringLiteral("After"));
        QVERIFY(entry->isChecked());
        menu->close();
    }
};

// Makes the QApplication that widgets and menus need, then runs the slots.
QTEST_MAIN(ContextMenuTest)
#include "context_menu_test.moc"
