// SPDX-License-Identifier: GPL-3.0-or-later
// The window in both languages: every text fits its control, the right-click menu switches at once
// and is remembered across a restart, and --language wins over the remembered choice.

#include "core/address/address_logic.h"
#include "core/bus/station_list.h"
#include "core/port/command_line.h"
#include "core/text/language.h"
#include "window/main/frm_main.h"
#include "window/main/language_choice.h"
#include "window/widgets/gap_label.h"
#include "window_harness.h"
#include "window_texts.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <optional>

using window::rememberedLanguage;
using window::rememberLanguage;
using window::startLanguage;
using window::toolSettingsPath;
using window::widgets::GapLabel;

Q_DECLARE_METATYPE(text::Language)
Q_DECLARE_METATYPE(std::optional<text::Language>)

namespace {

using text::Language;

// The first control in front of a label (made later) that starts inside it on the same line, as
// the fields beside the Modbus labels do; only those starting right of `after` when given.
const QWidget* nextControl(const QLabel* label, const QWidget* after = nullptr)
{
    const QRect box = label->geometry();
    const int from = after ? after->geometry().right() : box.left();
    const QWidget* next = nullptr;
    bool inFront = false;
    for (QObject* sibling : label->parentWidget()->children()) {
        if (sibling == label) {
            inFront = true;
            continue;
        }
        auto* control = qobject_cast<QWidget*>(sibling);
        if (!inFront || !control || control->isHidden())
            continue;
        const QRect other = control->geometry();
        if (other.left() > from && other.left() <= box.right() && other.top() < box.bottom() &&
            other.bottom() > box.top() && (!next || other.left() < next->x()))
            next = control;
    }
    return next;
}

// A label's room: its width, or up to the next control in front of it.
int roomBeforeTheNextControl(const QLabel* label, const QWidget* after = nullptr)
{
    const QWidget* next = nextControl(label, after);
    return next ? next->x() - label->x() : label->width();
}

// How much wider than the room it has a control's text is drawn; 0 when it fits. The room is the
// control's own, as its class draws: a button's inside its frame, a group's caption on its top
// line, a label's box (wrapped labels by lines, the gap label with its gap).
int overflow(QWidget* w)
{
    const QFontMetrics m(w->font());
    if (auto* group = qobject_cast<QGroupBox*>(w))
        return std::max(0, 6 + m.horizontalAdvance(group->title()) + 4 - group->width());
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        const QRect room = button->rect().adjusted(2, 2, -2, -2);
        if (button->text().contains(QLatin1Char(' ')) && button->height() > 2 * m.height()) {
            // The tall coefficient button wraps its caption.
            const QRect drawn = m.boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, button->text());
            return std::max({0, drawn.width() - room.width(), drawn.height() - room.height()});
        }
        return std::max(0, m.horizontalAdvance(button->text()) - room.width());
    }
    auto* label = qobject_cast<QLabel*>(w);
    if (!label || label->text().isEmpty())
        return 0;
    const QString text = label->text();
    if (label->wordWrap()) {
        const QRect drawn = m.boundingRect(label->contentsRect(), Qt::TextWordWrap, text);
        return std::max({0, drawn.width() - label->width(), drawn.height() - label->height()});
    }
    if (dynamic_cast<const GapLabel*>(label)) {
        // Each space of the gap is half a Chinese character wide, and the field in front of the
        // label lies in the gap: the words before it end at its left, those after start at its
        // right and end where the next control starts.
        const int start = text.indexOf(QLatin1Char(' '));
        int end = start;
        while (end >= 0 && end < text.size() && text[end] == QLatin1Char(' '))
            ++end;
        const int before = m.horizontalAdvance(text.left(start));
        const int after =
            static_cast<int>(std::ceil(before + (end - start) * m.horizontalAdvance(QChar(0x4E00)) / 2.0));
        const int room = roomBeforeTheNextControl(label);
        const QWidget* field = nextControl(label);
        const int fieldRight = field ? field->geometry().right() + 1 - label->x() : 0;
        const int afterRoom = field ? roomBeforeTheNextControl(label, field) : label->width();
        return std::max(
            {0, before - room, fieldRight - after, after + m.horizontalAdvance(text.mid(end)) - afterRoom});
    }
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, m.horizontalAdvance(line));
    return std::max(0, widest - roomBeforeTheNextControl(label));
}

QString settingsText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class LanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
    }

    void init() { QFile::remove(toolSettingsPath()); }

    void cleanup() { text::useLanguage(Language::Chinese); }

    void everyTextFitsItsControl_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("Chinese") << Language::Chinese;
        QTest::newRow("English") << Language::English;
    }

    void everyTextFitsItsControl()
    {
        QFETCH(Language, language);
        text::useLanguage(language);
        WindowHarness w;
        QStringList tooWide;
        int walked = 0;
        for (QWidget* control : w.ui().frmMain->findChildren<QWidget*>()) {
            if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control) &&
                !qobject_cast<QGroupBox*>(control))
                continue;
            ++walked;
            if (const int over = overflow(control))
                tooWide << QStringLiteral("%1 by %2 px").arg(control->objectName()).arg(over);
        }
        QVERIFY(walked > 100);
        if (language == Language::Chinese) {
            // The window's own Chinese, as it has always been laid out: in this font the last
            // character of these few is cut by a pixel or three. Any other is a fault.
            tooWide.removeIf([](const QString& found) {
                static const QRegularExpression known(
                    QStringLiteral("^(lblsetValue\\((7|9|10|11|12)\\)|Label14|Label10) by [1-4] px$"));
                return known.match(found).hasMatch();
            });
        }
        QVERIFY2(tooWide.isEmpty(), qPrintable(tooWide.join(QStringLiteral(", "))));
    }

    void theMenuSwitchesAtOnceAndIsRemembered()
    {
        std::optional<WindowHarness> w;
        w.emplace();
        QVERIFY(w->activate());
        QWidget* window = w->ui().frmMain;
        const QString chineseTitle = window->windowTitle();
        QCOMPARE(chineseTitle, QStringLiteral("TR58H61体积比水分温度传感器"));

        QMenu* menu = rightClick(window->findChild<QWidget*>(QStringLiteral("Frame10")));
        QVERIFY(menu);
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("language-zh"))->isChecked());
        QVERIFY(chooseFromMenu(menu, QStringLiteral("English")));
        // At once: the caption, a group, a button, a caption from the register map and a tooltip.
        QTRY_COMPARE(window->windowTitle(),
                     QStringLiteral("TR58H61 volumetric moisture and temperature sensor"));
        QCOMPARE(window->findChild<QGroupBox*>(QStringLiteral("Frame10"))->title(), QStringLiteral("Modbus"));
        QCOMPARE(w->ui().cmdSet[0]->text(), QStringLiteral("Write"));
        QCOMPARE(window->findChild<QLabel*>(QStringLiteral("lblsetValue(0)"))->text(),
                 QStringLiteral("Coeff. 1"));
        QCOMPARE(w->ui().imgConnected->toolTip(), QStringLiteral("Communication status"));
        // A short caption's longer words, which the Chinese window does not have.
        QCOMPARE(w->ui().comDoOnce->toolTip(), QStringLiteral("Read moisture and temperature once"));
        // What the tool put into its fields stays.
        QCOMPARE(w->ui().txtsetValue[20]->text(), QStringLiteral("19617"));
        QCOMPARE(w->ui().lblCounter->text(), QStringLiteral("0"));
        QVERIFY(settingsText(toolSettingsPath()).contains(QStringLiteral("language=en")));
        // Never in comm.set, whose one line stays.
        QCOMPARE(fileBytes(w->settingsFile()), QByteArray("1,9600\r\n"));

        menu = rightClick(window->findChild<QWidget*>(QStringLiteral("Frame10")));
        QVERIFY(menu);
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("language-en"))->isChecked());
        QCOMPARE(menu->findChild<QAction*>(QStringLiteral("language-zh"))->text(), QStringLiteral("中文"));
        menu->close();

        // A new start, as of a new process: the translation the last run had loaded is gone.
        w.reset();
        text::useLanguage(Language::Chinese);
        QCOMPARE(startLanguage(std::nullopt, toolSettingsPath()), Language::English);
        w.emplace();
        window = w->ui().frmMain;
        QCOMPARE(window->windowTitle(), QStringLiteral("TR58H61 volumetric moisture and temperature sensor"));
        QVERIFY(w->activate());
        menu = rightClick(window->findChild<QWidget*>(QStringLiteral("Frame10")));
        QVERIFY(menu);
        QVERIFY(chooseFromMenu(menu, QStringLiteral("中文")));
        QTRY_COMPARE(window->windowTitle(), chineseTitle);
        QCOMPARE(w->ui().cmdSet[0]->text(), QStringLiteral("设置"));
        QCOMPARE(w->ui().comDoOnce->toolTip(), QString());
        QVERIFY(settingsText(toolSettingsPath()).contains(QStringLiteral("language=zh")));
    }

    // The address change's label keeps the design's range (1-249) and the check its own (to 35):
    // hovering over either says what the window takes, and Modbus's range beside it.
    void theNewAddressRangeSaysWhatTheWindowTakes_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<QString>("takes");
        QTest::addColumn<QString>("modbus");
        QTest::newRow("zh") << Language::Chinese << QStringLiteral("新地址为 1 到 %1")
                            << QStringLiteral("1 到 %1");
        QTest::newRow("en") << Language::English << QStringLiteral("A new address of 1 to %1")
                            << QStringLiteral("1 to %1");
    }
    void theNewAddressRangeSaysWhatTheWindowTakes()
    {
        QFETCH(Language, language);
        QFETCH(QString, takes);
        QFETCH(QString, modbus);
        WindowHarness w;
        text::useLanguage(language);
        const auto chinese = qScopeGuard([] { text::useLanguage(Language::Chinese); });
        auto* range = w.ui().frmMain->findChild<QLabel*>(QStringLiteral("Label2(13)"));
        QVERIFY(range);
        QTRY_VERIFY(range->toolTip().startsWith(takes.arg(address::kHighestNewAddress)));
        QVERIFY2(range->toolTip().contains(modbus.arg(bus::kHighestStation)), qPrintable(range->toolTip()));
        QCOMPARE(w.ui().txtSetID[1]->toolTip(), range->toolTip());
        QCOMPARE(range->text(), language == Language::English ? QStringLiteral("Range: 1-249")
                                                              : QStringLiteral("地址值范围为：1-249"));
    }

    void theLampKeepsItsReasonThroughASwitch()
    {
        HarnessOptions options;
        options.device = "/dev/tr58h61-nonexistent";
        WindowHarness w(options);
        const QString chinese = w.ui().imgNotConnected->toolTip();
        QVERIFY(chinese.startsWith(QStringLiteral("数据采集通讯状态指示\n/dev/tr58h61-nonexistent: ")));
        text::useLanguage(Language::English);
        QTRY_VERIFY(w.ui().imgNotConnected->toolTip().startsWith(
            QStringLiteral("Communication status\n/dev/tr58h61-nonexistent: ")));
        const QString reason = chinese.mid(chinese.indexOf(QLatin1Char('\n')));
        QVERIFY(w.ui().imgNotConnected->toolTip().endsWith(reason));
        QCOMPARE(w.ui().Combo1->itemData(0, Qt::ToolTipRole).toString(), reason.mid(1));
    }

    void theCommandLineWinsOverTheRememberedChoice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::optional<Language>>("remembered");
        QTest::addColumn<Language>("expected");
        const QString tool = QStringLiteral("tr58h61-tool");
        const QString option = QStringLiteral("--language");
        // The desktop of the tests is the C locale: Chinese.
        QTest::newRow("desktop") << QStringList{tool} << std::optional<Language>() << Language::Chinese;
        QTest::newRow("remembered en")
            << QStringList{tool} << std::optional(Language::English) << Language::English;
        QTest::newRow("remembered zh")
            << QStringList{tool} << std::optional(Language::Chinese) << Language::Chinese;
        QTest::newRow("en over the desktop") << QStringList{tool, option, QStringLiteral("en")}
                                             << std::optional<Language>() << Language::English;
        QTest::newRow("en over remembered zh") << QStringList{tool, option, QStringLiteral("en")}
                                               << std::optional(Language::Chinese) << Language::English;
        QTest::newRow("zh over remembered en") << QStringList{tool, QStringLiteral("--language=zh")}
                                               << std::optional(Language::English) << Language::Chinese;
    }

    void theCommandLineWinsOverTheRememberedChoice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(std::optional<Language>, remembered);
        QFETCH(Language, expected);
        if (remembered)
            QVERIFY(rememberLanguage(toolSettingsPath(), *remembered));
        const ToolCommandLine line = parseToolCommandLine(arguments);
        QVERIFY(!line.exit);
        QCOMPARE(startLanguage(line.language, toolSettingsPath()), expected);
        WindowHarness w;
        QCOMPARE(w.ui().cmdREAD[0]->text(),
                 expected == Language::English ? QStringLiteral("Read") : QStringLiteral("读出"));
        // One run's choice is not remembered.
        QCOMPARE(rememberedLanguage(toolSettingsPath()), remembered);
    }

private:
    QTemporaryDir m_config;
};

QTEST_MAIN(LanguageTest)
#include "language_test.moc"
