// SPDX-License-Identifier: GPL-3.0-or-later
// The window as it opens: controls, texts, places, the lamp, and what the panel clips.

#include "window/main/frm_main.h"
#include "window/main/lamp.h"
#include "window/main/message_box.h"
#include "window_harness.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

using window::bringToFront;
using window::Controls;
using window::FrmMain;
using window::frontLamp;
using window::Lamp;
using window::MessageIcon;
using window::showMessage;

// Checks what the window shows before anything is measured, and the display rules that need no
// request: fixed places, read-outs clipped by the panel, the lamp image in front, device names in
// the port list and the default caption of a message. The cases open the tool through a
// WindowHarness, except captionsAndPlaces, which builds a bare FrmMain and finds its controls by
// object name. Expected places are pixel rectangles relative to the control's parent.
class WindowTest : public QObject
{
    Q_OBJECT

private slots:
    void windowItself()
    {
        WindowHarness w;
        QWidget* window = w.ui().frmMain;
        QCOMPARE(window->objectName(), QStringLiteral("frmMain"));
        QCOMPARE(window->windowTitle(), QStringLiteral("TR58H61体积比水分温度传感器"));
        // At 15 twips to the pixel, 14955 / 15 = 997 and 11010 / 15 = 734.
        QCOMPARE(window->size(), QSize(997, 734)); // 14955 x 11010 twips
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        // Minimising is offered and maximising is not, which goes with the fixed places that
        // resizingMovesNothing checks.
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!window->windowIcon().isNull());
    }

    void controlsAsTheWindowOpens()
    {
        WindowHarness w;
        const Controls& ui = w.ui();
        // The lamp is green before any answer has come, so green at this point says nothing about
        // a sensor.
        QCOMPARE(frontLamp(ui), Lamp::Green);
        QCOMPARE(ui.lblErrCounter->text(), QStringLiteral("0"));
        QCOMPARE(ui.lblCounter->text(), QStringLiteral("0"));
        QCOMPARE(ui.lblErrCounter->toolTip(), QStringLiteral("误码率"));
        QCOMPARE(ui.lblCounter->toolTip(), QStringLiteral("测试统计"));
        for (QLineEdit* readOut : ui.txtValue)
            QCOMPARE(readOut->text(), QStringLiteral("0"));
        // This field and the next three make up the default poll: station 1, function 3, start 0,
        // two registers. On the line it is the frame 01 03 00 00 00 02 C4 0B.
        QCOMPARE(ui.txtStationID->text(), QStringLiteral("1"));
        QCOMPARE(ui.txtFunID->text(), QStringLiteral("3"));
        QCOMPARE(ui.txtStartID->text(), QStringLiteral("0"));
        QCOMPARE(ui.txtDataLength->text(), QStringLiteral("2"));
        QCOMPARE(ui.txtTimerSet->text(), QStringLiteral("1000"));
        QCOMPARE(ui.txtSetID[0]->text(), QStringLiteral("1"));
        QCOMPARE(ui.txtSetID[1]->text(), QStringLiteral("1"));
        QCOMPARE(ui.txtsetValue[0]->text(), QStringLiteral("1.0000"));
        QCOMPARE(ui.txtsetValue[15]->text(), QStringLiteral("21.7"));
        QCOMPARE(ui.txtsetValue[20]->text(), QStringLiteral("19617"));
        QCOMPARE(ui.txtsetValue[21]->text(), QStringLiteral("8688"));
        QCOMPARE(ui.TXTRH->text(), QStringLiteral("119.4"));
        QCOMPARE(ui.txtCommand->text(), QString());
        QCOMPARE(ui.txtState->toPlainText(), QString());
        // The 1000 in txtTimerSet is only a proposal. The timer keeps interval 0 until a start of
        // timed polling is accepted.
        QVERIFY(!ui.Timer2->isActive());
        QCOMPARE(ui.Timer2->interval(), 0);

        QCOMPARE(ui.Combo1->count(), 16);
        // Index and port number differ by one, from COM1 at 0 to COM16 at 15. Start-up and the
        // choice of a port depend on this order, so an entry put in between would shift the ports
        // after it.
        QCOMPARE(ui.Combo1->itemText(0), QStringLiteral("COM1"));
        QCOMPARE(ui.Combo1->itemText(15), QStringLiteral("COM16"));
        QStringList rates;
        for (int i = 0; i < ui.Combo2->count(); ++i)
            rates << ui.Combo2->itemText(i);
        // The outer parentheses keep the commas of the list from being read as further macro
        // arguments.
        QCOMPARE(rates, (QStringList{"4800", "9600", "14400", "19200"}));
        QVERIFY(ui.Combo1->isEditable() && ui.Combo2->isEditable());
    }

    void captionsAndPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("pixels");
        // The first text is the object name, and the brackets in names such as cmdREAD(3) are part
        // of it. A renamed control fails the lookup before its text or place is compared.
        QTest::newRow("Frame10") << "Frame10"
                                 << "MODBUS设置" << QRect(8, 8, 425, 49);
        QTest::newRow("Frame7") << "Frame7"
                                << "土壤水分参数设置" << QRect(448, 120, 545, 385);
        QTest::newRow("frame3") << "frame3"
                                << "温度两点法校准" << QRect(8, 512, 985, 217);
        QTest::newRow("comDoOnce") << "comDoOnce"
                                   << "单次" << QRect(56, 272, 96, 40);
        QTest::newRow("cmdCom") << "cmdCom"
                                << "保存设置" << QRect(336, 8, 73, 25);
        QTest::newRow("cmdREAD(3)") << "cmdREAD(3)"
                                    << "读出" << QRect(344, 112, 40, 17);
        QTest::newRow("cmdSet(14)") << "cmdSet(14)"
                                    << "设置" << QRect(56, 232, 40, 17);
        QTest::newRow("txtsetValue(19)") << "txtsetValue(19)"
                                         << "100" << QRect(104, 352, 53, 18);
        QTest::newRow("cmdREADV(0)") << "cmdREADV(0)"
                                     << "读电压" << QRect(448, 160, 64, 17);
        QTest::newRow("lblsetValue(13)") << "lblsetValue(13)"
                                         << "缩放系数5" << QRect(160, 136, 72, 17);
        QTest::newRow("cmdChangeID") << "cmdChangeID"
                                     << "执行" << QRect(208, 16, 73, 25);
        QTest::newRow("Label2(13)") << "Label2(13)"
                                    << "地址值范围为：1-249" << QRect(392, 24, 121, 17);
        QTest::newRow("txtRead100") << "txtRead100"
                                    << "读电压" << QRect(312, 56, 73, 25);
        QTest::newRow("cmdCatalute") << "cmdCatalute"
                                     << "计算参数" << QRect(720, 168, 105, 33);
        QTest::newRow("lblAlarm(0)") << "lblAlarm(0)"
                                     << "斜率   LA=" << QRect(456, 88, 85, 17);
    }
    void captionsAndPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QRect, pixels);
        // The bare window is enough, since these texts and places are there without a port,
        // settings or a sensor.
        FrmMain window;
        QWidget* control = window.findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        // Each control type keeps its text under another property. A type not handled below leaves
        // this empty, and the comparison then fails, because no row expects an empty text.
        QString shown;
        if (auto* group = qobject_cast<QGroupBox*>(control))
            shown = group->title();
        else if (auto* button = qobject_cast<QPushButton*>(control))
            shown = button->text();
        else if (auto* label = qobject_cast<QLabel*>(control))
            shown = label->text();
        else if (auto* edit = qobject_cast<QLineEdit*>(control))
            shown = edit->text();
        QCOMPARE(shown, text);
        QCOMPARE(control->geometry(), pixels);
    }

    void panelShowsOnlyMoistureAndTemperature()
    {
        WindowHarness w;
        // rect() starts at 0,0 in the panel's own coordinates, the same coordinates in which its
        // children report their geometry().
        const QRect panel = w.ui().PictureShow->rect();
        QVERIFY(panel.contains(w.ui().txtValue[0]->geometry()));
        QVERIFY(panel.contains(w.ui().txtValue[1]->geometry()));
        // Not being contained would not be enough, since a part could still show; no pixel may
        // overlap. The clipped read-outs still receive values when a poll asks for them.
        QVERIFY(!panel.intersects(w.ui().txtValue[2]->geometry()));
        QVERIFY(!panel.intersects(w.ui().txtValue[3]->geometry()));
        // isVisibleTo tells whether a label would show once the window does, so the answer does
        // not depend on the window being on the screen.
        for (const char* hidden : {"Label2(0)", "Label2(1)", "Label2(4)"})
            QVERIFY(!w.ui()
                         .frmMain->findChild<QWidget*>(QString::fromLatin1(hidden))
                         ->isVisibleTo(w.ui().frmMain));
    }

    void lampShowsTheImageBroughtForward()
    {
        WindowHarness w;
        // Red comes twice with Green between, so an image that was in front before and then
        // covered has to come forward again.
        for (Lamp lamp : {Lamp::Yellow, Lamp::Red, Lamp::Green, Lamp::Red}) {
            bringToFront(w.ui(), lamp);
            QCOMPARE(frontLamp(w.ui()), lamp);
        }
        QCOMPARE(w.ui().imgNotConnected->toolTip(), QStringLiteral("数据采集通讯状态指示"));
    }

    void resizingMovesNothing()
    {
        WindowHarness w;
        // The top-level window: frmMain itself, or the scroll area that holds it on a small screen.
        QWidget* window = w.ui().frmMain->window();
        const QRect before = w.ui().cmdCalcute->geometry();
        // As the window system resizes it: the new size reaches the window as an event.
        // (The window system may hold a window to what its screen allows: it only has to change.)
        for (const QSize size : {QSize(1400, 900), QSize(300, 200)}) {
            // Taken anew in each round, because the screen may have allowed a size other than the
            // one asked for.
            const QSize previous = window->size();
            window->windowHandle()->resize(size);
            // The new size arrives as an event. Comparing the button's place at once could pass
            // before the window had been resized at all.
            QTRY_VERIFY(window->size() != previous);
            QCOMPARE(w.ui().cmdCalcute->geometry(), before);
        }
    }

    void portEntriesNameTheirDevicesWhenTheListOpens()
    {
        WindowHarness w;
        QComboBox* ports = w.ui().Combo1;
        // Entry 0 is COM1, the port the harness connects to the sensor.
        QCOMPARE(ports->itemData(0, Qt::ToolTipRole).toString(),
                 QString::fromStdString(w.sensor().devicePath()));
        // Set after the window has opened, so the tooltip can show this path only if the devices
        // are looked up again when the list opens.
        qputenv("TR58H61_COM3", "/dev/plugged-in-later");
        ports->showPopup();
        QCOMPARE(ports->itemData(2, Qt::ToolTipRole).toString(), QStringLiteral("/dev/plugged-in-later"));
        ports->hidePopup();
        qunsetenv("TR58H61_COM3");
    }

    void aLongTextShowsItsBeginning()
    {
        WindowHarness w;
        QLineEdit* field = w.ui().txtsetValue[0];
        field->setText(QStringLiteral("1.291667"));
        // setText leaves the cursor at the end, and a field too narrow for its text would then
        // show the tail. With the cursor at 0 the leading digits, which matter most, are in view.
        QCOMPARE(field->cursorPosition(), 0);
    }

    void messagesDefaultToTheApplicationTitle()
    {
        WindowHarness w;
        showMessage(QStringLiteral("x"));
        // Only the text was passed, so the caption and the icon are defaults. The caption differs
        // from the window's own title, which windowItself checks.
        QCOMPARE(w.messages().back().caption, QStringLiteral("PX4719E土壤水分温度传感器工具软件"));
        QVERIFY(w.messages().back().icon == MessageIcon::None);
    }
};

// With widgets in use this macro creates the QApplication before the cases run; a widget made
// earlier, as a static object for example, would abort the program.
QTEST_MAIN(WindowTest)
#include "window_test.moc"
