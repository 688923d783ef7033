// SPDX-License-Identifier: GPL-3.0-or-later
// The window in the desktop's language, run once for each desktop (tests/window/main/CMakeLists.txt
// sets LANG, LANGUAGE and the language expected): in English not one Chinese character on the
// window, in a tooltip or in a message box; in Chinese every text exactly the window's own.

#include "window/main/language_choice.h"
#include "window/main/window_layout.h"
#include "window_harness.h"
#include "window_texts.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using window::Message;
using window::startLanguage;
using window::toolSettingsPath;

class DesktopLanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void theWindowSpeaksTheDesktopsLanguage()
    {
        const auto expected = text::languageNamed(qEnvironmentVariable("TR58H61_EXPECTED_LANGUAGE"));
        QVERIFY2(expected, "TR58H61_EXPECTED_LANGUAGE names the language this desktop should get");
        QTemporaryDir config; // nothing remembered
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QCOMPARE(startLanguage(std::nullopt, toolSettingsPath()), *expected);

        HarnessOptions options;
        options.device = "/dev/tr58h61-nonexistent"; // the lamp's and the list's tooltips name the reason
        WindowHarness w(options);
        QVERIFY(w.activate());
        // A request on the closed port, and a station address that is no number.
        w.ui().comDoOnce->click();
        w.typeInto(w.ui().txtStationID, QStringLiteral("abc"));
        w.ui().comDoOnce->click();
        QCOMPARE(w.messages().size(), std::size_t{2});

        const std::vector<ShownText> texts = shownTexts(w.ui().frmMain);
        QVERIFY(texts.size() > 150);
        if (*expected == text::Language::English) {
            for (const ShownText& shown : texts)
                QVERIFY2(!hasChinese(shown.text),
                         qPrintable(shown.where + QStringLiteral(": ") + shown.text));
            for (const Message& message : w.messages()) {
                QVERIFY2(!hasChinese(message.text), qPrintable(message.text));
                QVERIFY2(!hasChinese(message.caption), qPrintable(message.caption));
            }
            QCOMPARE(w.messages()[1].text, QStringLiteral("The station address you entered is not valid!"));
            return;
        }
        // Chinese: the texts of the table, and the messages, exactly as the window has always had them.
        QWidget* window = w.ui().frmMain;
        for (const window::layout::ControlDef& def : window::layout::controlTable()) {
            QWidget* control = def.kind == window::layout::Kind::Window
                                   ? window
                                   : window->findChild<QWidget*>(QString::fromUtf8(def.name));
            if (!control)
                continue; // a timer or a component
            const QString design = QString::fromUtf8(def.text ? def.text : "");
            const QString name = QString::fromUtf8(def.name);
            if (def.kind == window::layout::Kind::Window)
                QCOMPARE(control->windowTitle(), design);
            else if (auto* group = qobject_cast<QGroupBox*>(control))
                QCOMPARE(group->title(), design);
            else if (auto* button = qobject_cast<QPushButton*>(control))
                QCOMPARE(button->text(), design);
            else if (auto* label = qobject_cast<QLabel*>(control); label && !def.binding.store)
                QCOMPARE(label->text(), design);
            if (!def.toolTip)
                QCOMPARE(control->toolTip(), QString()); // no tooltip the window never had
            else if (name != QLatin1String("imgNotConnected"))
                QCOMPARE(control->toolTip(), QString::fromUtf8(def.toolTip));
        }
        QVERIFY(w.ui().imgNotConnected->toolTip().startsWith(QStringLiteral("数据采集通讯状态指示\n")));
        QCOMPARE(w.messages()[0].text, QStringLiteral("打开串口出错，请确定串口是否已被占用"));
        QCOMPARE(w.messages()[1].text, QStringLiteral("你输入的设备地址格式有误!"));
        for (const Message& message : w.messages())
            QCOMPARE(message.caption, QStringLiteral("PX4719E土壤水分温度传感器工具软件"));
    }
};

QTEST_MAIN(DesktopLanguageTest)
#include "desktop_language_test.moc"
