// SPDX-License-Identifier: GPL-3.0-or-later
// Bad input in every field a handler reads: each text gives the handler's own message, a refused
// request sends nothing, and the window goes on working.

#include "core/port/form_vars.h"
#include "window/main/lamp.h"
#include "window_harness.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <optional>

using window::Controls;

namespace {

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// What a handler does with one text: the message it shows (empty: none) and whether it sends.
struct Reaction
{
    QString message;
    bool sends = false;
};

// A value that is a number (the last three texts below are numbers; the others are not).
using Value = std::optional<double>;

// Sent without a message. kQuiet is neither message nor request, for handlers that only calculate
// or set something in the window.
const Reaction kSends{QString(), true};
const Reaction kQuiet{QString(), false};
// A refusal always pairs its message with no request, which the test then checks by counting what
// reaches the sensor.
Reaction refuse(const char* message)
{
    return {utf8(message), false};
}

// One field as one handler reads it.
struct FieldUse
{
    // Becomes part of the data row's name, so a failure tells which field and which button it was.
    QString name;
    // Field and button are looked up through functions because the table is built before
    // initTestCase creates the window.
    std::function<QLineEdit*(const Controls&)> field;
    std::function<QPushButton*(const Controls&)> button;
    std::function<Reaction(const Value&)> reaction;
    bool changesSensorAddress = false; // a sent change moves the sensor to another address
};

// The Modbus checks shared by the poll and the read-all, for the field under test.
Reaction pollCheck(const char* notNumber, const Value& v)
{
    // Any number passes, even 0.5 or -0: these fields have no range check on this path.
    return v ? kSends : refuse(notNumber);
}

// The count is rounded down before the range check: "5." gives 5 and is sent, while "+.5" and "-0"
// give 0 and are refused with the range message, not the format one.
Reaction lengthCheck(const Value& v)
{
    if (!v)
        return refuse("你输入的数据长度格式有误!");
    const double count = std::floor(*v);
    return count >= 1 && count <= 7 ? kSends : refuse("你输入的数据长度格式有误,正确的值应该为1-7!");
}

// A good interval sends nothing by itself, hence kQuiet. The numbers in typedTexts round down to
// 0, 5 and 0, all under 50, so each of them is refused.
Reaction timerCheck(const Value& v)
{
    if (!v)
        return refuse("你输入的定时时长格式有误，应该为数字，值范围为100-60000!");
    const double ms = std::floor(*v);
    return ms >= 50 && ms <= 60000 ? kQuiet
                                   : refuse("你输入的定时时长格式有误，应该为数字，值范围为50-60000!");
}

// "5." becomes address 5 and is sent. "+.5" rounds down to 0, and -0.0 compares equal to 0, so
// both get the range message.
Reaction addressCheck(const char* notNumber, const Value& v)
{
    if (!v)
        return refuse(notNumber);
    const double address = std::floor(*v);
    if (address == 0)
        return refuse("请指定正确的设备地址，正确值范围为1-35");
    return kSends; // every number typed here that is not zero is 1 to 35
}

// Builds the table of expectations: one entry for each pairing of a field with a button that reads
// it. Each reaction assumes that all other fields hold the texts init() puts there, so a change to
// those start texts can change what is right here.
std::vector<FieldUse> fieldUses()
{
    using Ui = const Controls&;
    std::vector<FieldUse> uses;
    const auto station = [](Ui ui) { return ui.txtStationID; };
    const auto function = [](Ui ui) { return ui.txtFunID; };
    const auto start = [](Ui ui) { return ui.txtStartID; };
    const auto length = [](Ui ui) { return ui.txtDataLength; };
    const auto poll = [](Ui ui) { return ui.comDoOnce; };
    const auto readAll = [](Ui ui) { return ui.Command2; };
    const auto alwaysSends = [](const Value&) { return kSends; }; // a byte not formed goes out as 0

    // The poll and the read-all check the same four fields with the same messages, so both buttons
    // share one set of entries.
    for (const auto& [button, name] : std::vector<std::pair<std::function<QPushButton*(Ui)>, QString>>{
             {poll, "poll"}, {readAll, "read all"}}) {
        uses.push_back({"txtStationID, " + name, station, button,
                        [](const Value& v) { return pollCheck("你输入的设备地址格式有误!", v); }});
        uses.push_back({"txtFunID, " + name, function, button,
                        [](const Value& v) { return pollCheck("你输入的功能码格式有误!", v); }});
        uses.push_back({"txtStartID, " + name, start, button,
                        [](const Value& v) { return pollCheck("你输入的起始地址格式有误!", v); }});
        uses.push_back({"txtDataLength, " + name, length, button, lengthCheck});
    }
    // Unlike the poll, these single reads refuse nothing: even "abc" in the field still leads to
    // one request.
    uses.push_back({"txtStationID, cmdREAD(0)", station, [](Ui ui) { return ui.cmdREAD[0]; }, alwaysSends});
    uses.push_back({"txtFunID, cmdREADV(2)", function, [](Ui ui) { return ui.cmdREADV[2]; }, alwaysSends});
    uses.push_back({"txtStartID, cmdREAD(21)", start, [](Ui ui) { return ui.cmdREAD[21]; }, alwaysSends});
    uses.push_back({"txtStationID, txtRead100", station, [](Ui ui) { return ui.txtRead100; }, alwaysSends});
    uses.push_back({"txtStartID, cmdRead0", start, [](Ui ui) { return ui.cmdRead0; }, alwaysSends});
    uses.push_back({"txtStationID, cmdSet(0)", station, [](Ui ui) { return ui.cmdSet[0]; },
                    // A write goes to one sensor, never to address 0, which every sensor answers to.
                    [](const Value& v) {
                        // Of the numeric texts only "5." gets through, as 5; "+.5" and "-0" round
                        // down to 0.
                        return v && std::floor(*v) >= 1 && std::floor(*v) <= 255
                                   ? kSends
                                   : refuse("你输入的设备地址格式有误!");
                    }});
    uses.push_back({"txtTimerSet, cmdOneM", [](Ui ui) { return ui.txtTimerSet; },
                    [](Ui ui) { return ui.cmdOneM; }, timerCheck});

    // The row is captured by value, since the lambdas run long after this loop has ended. The
    // numeric texts all lie within the rows' bounds, so being a number is enough here.
    for (int row = 0; row < 22; ++row)
        uses.push_back({QStringLiteral("txtsetValue(%1), cmdSet").arg(row),
                        [row](Ui ui) { return ui.txtsetValue[static_cast<std::size_t>(row)]; },
                        [row](Ui ui) { return ui.cmdSet[static_cast<std::size_t>(row)]; },
                        [](const Value& v) { return v ? kSends : refuse("你输入的值有误!"); }});
    // The calculation takes six points, with moisture in rows 14 to 19 and voltage in rows 8 to
    // 13. It sends nothing, so a good value is quiet.
    for (int point = 0; point < 6; ++point) {
        const auto calculate = [](Ui ui) { return ui.cmdCalcute; };
        // The messages count points from 1 while the rows count from 0: point 0 uses rows 14 and 8
        // and is named 第1点.
        const QString pointName = QStringLiteral("第%1点").arg(point + 1);
        uses.push_back(
            {QStringLiteral("txtsetValue(%1), cmdCalcute").arg(14 + point),
             [point](Ui ui) { return ui.txtsetValue[static_cast<std::size_t>(14 + point)]; }, calculate,
             [pointName](const Value& v) {
                 return v ? kQuiet : Reaction{"你输入的" + pointName + utf8("水分值格式有误!"), false};
             }});
        uses.push_back({QStringLiteral("txtsetValue(%1), cmdCalcute").arg(8 + point),
                        [point](Ui ui) { return ui.txtsetValue[static_cast<std::size_t>(8 + point)]; },
                        calculate,
                        [pointName, point](const Value& v) {
                            if (!v)
                                return Reaction{"你输入的" + pointName + utf8("电压值格式有误!"), false};
                            // The point-0 voltage is 0: a second point at 0 leaves no voltage step.
                            return point == 1 && *v == 0 ? refuse("除数不能为零") : kQuiet;
                        }});
    }

    uses.push_back({"txtSetID(0), cmdChangeID", [](Ui ui) { return ui.txtSetID[0]; },
                    [](Ui ui) { return ui.cmdChangeID; },
                    [](const Value& v) { return addressCheck("你输入的原设备地址格式有误!", v); }});
    // Only this entry carries the flag. The old-address field keeps its start text here, so the
    // change reaches the sensor and moves it off address 1.
    uses.push_back({"txtSetID(1), cmdChangeID", [](Ui ui) { return ui.txtSetID[1]; },
                    [](Ui ui) { return ui.cmdChangeID; },
                    [](const Value& v) { return addressCheck("你输入的目标设备地址格式有误!", v); }, true});

    const auto calibrate = [](Ui ui) { return ui.cmdCatalute; };
    // For these first three fields any number will do, because init() sets txtRA to 1000 and that
    // keeps the divisor away from zero.
    uses.push_back({"txtRL, cmdCatalute", [](Ui ui) { return ui.txtRL; }, calibrate,
                    [](const Value& v) { return v ? kQuiet : refuse("你输入的低温点电阻值格式有误!"); }});
    uses.push_back({"txtRB, cmdCatalute", [](Ui ui) { return ui.txtRB; }, calibrate,
                    [](const Value& v) { return v ? kQuiet : refuse("你输入的低温点电压参数值格式有误!"); }});
    uses.push_back({"TXTRH, cmdCatalute", [](Ui ui) { return ui.TXTRH; }, calibrate,
                    [](const Value& v) { return v ? kQuiet : refuse("你输入的高温点电阻值格式有误!"); }});
    // The divisor is the distance between the two reference values. With RB at 0, "+.5" and "5."
    // leave a distance, but "-0" leaves none and gives the division message.
    uses.push_back({"txtRA, cmdCatalute", [](Ui ui) { return ui.txtRA; }, calibrate,
                    [](const Value& v) {
                        if (!v)
                            return refuse("你输入的高温点电压参数值格式有误!");
                        return *v > 0 ? kQuiet : refuse("除数不能为零"); // RB is 0
                    }});
    return uses;
}

// The texts, with the number each stands for when it is one.
struct Typed
{
    const char* name;
    QString text;
    // Empty when the handlers must not accept the text as a number, even if some parser would.
    Value value;
};

std::vector<Typed> typedTexts()
{
    // Several texts are here because common parsers do take them: nan and inf as special doubles,
    // 0x10 and &H10 as hex, and the embedded NUL as 1 if reading stops there. 1e400 and the 100000
    // digits are well formed but too large for a double. -0 keeps its sign, yet compares equal to
    // 0.
    return {
        {"empty", QString(), std::nullopt},
        {"spaces", QStringLiteral("   "), std::nullopt},
        {"letters", QStringLiteral("abc"), std::nullopt},
        {"1e400", QStringLiteral("1e400"), std::nullopt},
        {"-1e400", QStringLiteral("-1e400"), std::nullopt},
        {"nan", QStringLiteral("nan"), std::nullopt},
        {"inf", QStringLiteral("inf"), std::nullopt},
        {"0x10", QStringLiteral("0x10"), std::nullopt},
        {"&H10", QStringLiteral("&H10"), std::nullopt},
        {"1,5", QStringLiteral("1,5"), std::nullopt},
        {"full-width digits", utf8("１２"), std::nullopt},
        {"100000 digits", QString(100000, QLatin1Char('9')), std::nullopt},
        {"embedded NUL", QString(QStringLiteral("1")) + QChar(0) + QStringLiteral("2"), std::nullopt},
        {"+.5", QStringLiteral("+.5"), 0.5},
        {"5.", QStringLiteral("5."), 5.0},
        {"-0", QStringLiteral("-0"), -0.0},
    };
}

} // namespace

// One window serves the whole run, so every row also shows that the bad input of earlier rows did
// no lasting harm. That only works because init() puts the shared state back before each row.
class InputReliabilityTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<WindowHarness> m_window;
    // The texts as they stood before any test touched them. init() restores from here.
    std::map<QLineEdit*, QString> m_startTexts;
    // The data function and the test both index this one table, so an index always means the same
    // entry.
    std::vector<FieldUse> m_uses = fieldUses();

private slots:
    void initTestCase()
    {
        m_window = std::make_unique<WindowHarness>();
        // findChildren searches nested widgets too, so fields inside frames are saved as well.
        for (QLineEdit* edit : m_window->tool().window().findChildren<QLineEdit*>())
            m_startTexts[edit] = edit->text();
    }

    // Qt Test calls this before every data row, and the test calls it again halfway to get a clean
    // window for its closing poll. The timer is stopped first, and txtRA is set after the loop,
    // which would otherwise overwrite it.
    void init()
    {
        m_window->ui().Timer2->stop();
        for (const auto& [edit, text] : m_startTexts)
            edit->setText(text);
        m_window->ui().txtRA->setText(QStringLiteral("1000")); // a usable pair of reference points
        // A row that changes the address could leave the sensor elsewhere, and then polls to
        // address 1 would go unanswered.
        m_window->sensor().setAddress(1);
        m_window->takeMessages();
    }

    void cleanupTestCase() { m_window.reset(); }

    // Crosses every field use with every text: 55 uses by 16 texts make 880 rows. Only the two
    // indices travel in the columns, so the structs need not be known to Qt's type system.
    void everyFieldRefusesOrTakesEveryText_data()
    {
        QTest::addColumn<int>("use");
        QTest::addColumn<int>("typed");
        const std::vector<Typed> texts = typedTexts();
        for (std::size_t u = 0; u < m_uses.size(); ++u)
            for (std::size_t t = 0; t < texts.size(); ++t)
                QTest::addRow("%s, %s", qPrintable(m_uses[u].name), texts[t].name) << int(u) << int(t);
    }
    void everyFieldRefusesOrTakesEveryText()
    {
        QFETCH(int, use);
        QFETCH(int, typed);
        const FieldUse& u = m_uses[static_cast<std::size_t>(use)];
        // Copied, because typedTexts() returns a temporary list and a reference into it would
        // dangle after this line.
        const Typed t = typedTexts()[static_cast<std::size_t>(typed)];
        const Reaction expected = u.reaction(t.value);
        WindowHarness& w = *m_window;
        const Controls& ui = w.ui();
        sim::SimulatedSensor& sensor = w.sensor();

        u.field(ui)->setText(t.text);
        const std::size_t before = sensor.requestsSeen();
        u.button(ui)->click();
        // The whole list is compared, so a second message fails the row just as a missing or wrong
        // one does.
        QCOMPARE(w.messageTexts(),
                 expected.message.isEmpty() ? QStringList() : QStringList{expected.message});
        if (expected.sends) {
            // The request crosses the simulated line after the click returns, so its arrival has
            // to be waited for.
            QVERIFY(w.waitFor([&] { return sensor.requestsSeen() == before + 1; }));
            if (u.changesSensorAddress) {
                // The request may be counted before the sensor has moved. Waiting for the move
                // first keeps a late change from undoing the reset to address 1.
                QVERIFY(w.waitFor([&] { return sensor.address() != 1; }));
                sensor.setAddress(1);
            }
        }
        // No typed number reaches 50, so not even the timer entry may start it.
        QVERIFY(!ui.Timer2->isActive());

        // The window still works: with its fields as they were, a poll is answered. The line keeps
        // order, so anything the click sent reached the sensor before this poll.
        init();
        QVERIFY(w.clickAndAwaitAnswer(ui.comDoOnce));
        // The answer alone does not say which requests have been counted, so the click's request
        // and the poll are both waited for.
        if (expected.sends)
            QVERIFY(w.waitFor([&] { return sensor.requestsSeen() == before + 2; }));
        // A refused or quiet click leaves only the poll, giving before + 1. A request that slipped
        // out in spite of the refusal would make it before + 2 and fail here.
        QCOMPARE(sensor.requestsSeen(), before + (expected.sends ? 2 : 1));
        QVERIFY(w.messages().empty());
    }
};

QTEST_MAIN(InputReliabilityTest)
#include "input_test.moc"
