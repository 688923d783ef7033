// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/window_layout.h"

#include "core/params/register_map.h"
#include "window/main/control_binding.h"
#include "window/main/lamp.h"

using window::kLampOwnTip;

namespace window::layout {

namespace {

// Lays out the main window as data: one flat list of control definitions with place, size, text
// and style. build() fills a Table through add(), whose returned index is what later entries name
// as their container, so a container has to be added before its contents. Parameter rows take
// their wording from the register map, so the screen and the map share one source. take() then
// moves the finished list out, and controlTable() keeps it for the life of the program. The order
// of entries matters twice: for the container indexes and for which of two overlapping controls is
// in front.
constexpr const char* kLampTip = kLampOwnTip;

// The caption label of each parameter row, by row. The labels are numbered in the order they were
// placed, not by row; the moisture points (rows 14 to 19) have none.
constexpr const char* kCaptionLabels[params::kRowCount] = {
    "lblsetValue(0)", "lblsetValue(1)",  "lblsetValue(2)",  "lblsetValue(3)",  "lblsetValue(13)",
    "lblsetValue(4)", "lblsetValue(5)",  "lblsetValue(6)",  "lblsetValue(7)",  "lblsetValue(8)",
    "lblsetValue(9)", "lblsetValue(10)", "lblsetValue(11)", "lblsetValue(12)", nullptr,
    nullptr,          nullptr,           nullptr,           nullptr,           nullptr,
    "lblAlarm(0)",    "lblAlarm(1)"};

// Gives nullptr for rows 14 to 19, so a caller has to know that the row has a caption label.
const char* captionLabel(const params::RegisterRow& row)
{
    // The row number is used as an index unchecked and has to lie between 0 and kRowCount - 1. Row
    // 4 gives lblsetValue(13) and row 5 gives lblsetValue(4).
    return kCaptionLabels[row.row];
}

// The table as it is built: each control names its container by the index add() gave it.
class Table
{
public:
    // Appends one definition and returns its index for use as a container. Positions are relative
    // to the container. For a Kind::Line the last four numbers are its two end points, not a width
    // and a height.
    int add(Kind kind, const Name& name, int container, int left, int top, int width, int height,
            const char* text = "", unsigned style = Plain, const char* toolTip = nullptr)
    {
        // The values are matched to ControlDef's members by position, so their order has to follow
        // that struct. The translation context is not among them; addCaption sets it afterwards.
        m_defs.push_back(
            {kind, name.text, name.binding, container, left, top, width, height, text, style, toolTip});
        // The index of the entry just pushed. Entries are only appended, so an index handed out
        // earlier stays right in the finished list.
        return static_cast<int>(m_defs.size()) - 1;
    }

    // A parameter row's caption, whose text is the register map's.
    void addCaption(const params::RegisterRow& row, int container, int left, int top, int width)
    {
        // The row needs a label name of its own, which the moisture points lack; they go through
        // addParameterRow alone.
        add(Kind::Label, captionLabel(row), container, left, top, width, 255, row.caption);
        // Changes the entry add() has just pushed, so nothing may be added in between. The
        // register map's captions are translated under "Registers", the same context their
        // tooltips carry in kExplained.
        m_defs.back().context = "Registers";
    }

    // Empties the table by moving its list out, so it has to be the last call on it.
    std::vector<ControlDef> take() { return std::move(m_defs); }

private:
    // An entry's position here is its identity: inserting or removing in the middle would shift
    // the container numbers that later entries hold.
    std::vector<ControlDef> m_defs;
};

// One parameter row: field, read and write buttons.
void addParameterRow(Table& t, const params::RegisterRow& row, int container, int top, int fieldLeft,
                     int readLeft, int writeLeft)
{
    // Field, read button and write button all carry the parameter's row number as their array
    // index, wherever on the window the row is placed.
    t.add(Kind::TextBox, CONTROL_AT(txtsetValue, row.row), container, fieldLeft, top, 800, 270,
          row.designText, Centred);
    // The two buttons take separate left positions, because the moisture points have them to the
    // left of the field and the other rows to the right.
    t.add(Kind::Button, CONTROL_AT(cmdREAD, row.row), container, readLeft, top, 600, 255,
          QT_TRANSLATE_NOOP("MainWindow", "读出"));
    //: A parameter row's button that writes the field's value into the sensor's register.
    t.add(Kind::Button, CONTROL_AT(cmdSet, row.row), container, writeLeft, top, 600, 255,
          QT_TRANSLATE_NOOP("MainWindow", "设置"));
}

// The longer words behind a translation's short caption, shown as the control's tooltip: a
// translation gives them with the disambiguation "tooltip". The window's own Chinese has none, so
// its controls get no tooltip they did not have.
[[maybe_unused]] constexpr struct
{
    // QT_TRANSLATE_NOOP3 expands to a braced pair of text and disambiguation, which these two
    // members receive; the context serves only the tool that collects texts. The text has to match
    // the control's caption exactly, inner spaces included, or the tooltip's translation belongs
    // to no caption.
    const char* source;
    const char* comment;
} kExplained[] = {
    QT_TRANSLATE_NOOP3("MainWindow", "设备地址", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "功 能 码", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "超始地址", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "数据长度", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "水  分", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "温  度", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "单次", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "循环", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "发送命令:", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "接收命令:", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "保存设置", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "执行", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "读地址", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "读出", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "设置", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "读电压", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "计 算 系 数", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "计算参数", "tooltip"),
    QT_TRANSLATE_NOOP3("MainWindow", "参数复位", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "缩放系数1", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "缩放系数2", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "缩放系数3", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "缩放系数4", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "缩放系数5", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "电压最大值", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "电压最小值", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "%,空气中电压", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "%,湿土电压", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "%,超湿土电压", "tooltip"),
    QT_TRANSLATE_NOOP3("Registers", "%,饱和土电压", "tooltip"),
};

// Adds the groups from top to bottom, each followed by its contents. A new control belongs after
// its container and after whatever it has to cover.
std::vector<ControlDef> build()
{
    Table t;
    // Added first, so the window has index 0; it is the one entry without a container.
    const int window = t.add(Kind::Window, CONTROL(frmMain), kNoContainer, 0, 0, 14955, 11010,
                             QT_TRANSLATE_NOOP("MainWindow", "TR58H61体积比水分温度传感器"));

    // MODBUS设置
    const int frame10 = t.add(Kind::Group, "Frame10", window, 120, 120, 6375, 735,
                              QT_TRANSLATE_NOOP("MainWindow", "MODBUS设置"));
    t.add(Kind::Label, "Label8(0)", frame10, 120, 360, 855, 255, QT_TRANSLATE_NOOP("MainWindow", "设备地址"));
    // The label before it reaches from 120 to 975 while this field starts at 840. Being added
    // later, the field lies in front and covers the label's empty end; the other three pairs in
    // this group overlap the same way.
    t.add(Kind::TextBox, CONTROL(txtStationID), frame10, 840, 360, 495, 270, "2", Centred);
    t.add(Kind::Label, "Label8(3)", frame10, 1560, 360, 855, 255,
          QT_TRANSLATE_NOOP("MainWindow", "功 能 码"));
    t.add(Kind::TextBox, CONTROL(txtFunID), frame10, 2280, 360, 495, 270, "3", Centred);
    t.add(Kind::Label, "Label8(1)", frame10, 2880, 360, 855, 255,
          QT_TRANSLATE_NOOP("MainWindow", "超始地址"));
    t.add(Kind::TextBox, CONTROL(txtStartID), frame10, 3600, 360, 495, 270, "0", Centred);
    t.add(Kind::Label, "Label8(2)", frame10, 4320, 360, 735, 255,
          QT_TRANSLATE_NOOP("MainWindow", "数据长度"));
    t.add(Kind::TextBox, CONTROL(txtDataLength), frame10, 5040, 360, 495, 270, "2", Centred);

    // 观察窗
    const int frame2 =
        t.add(Kind::Group, "Frame2", window, 120, 960, 6375, 4935, QT_TRANSLATE_NOOP("MainWindow", "观察窗"));
    const int frame6 = t.add(Kind::Group, "Frame6", frame2, 120, 240, 5895, 615,
                             QT_TRANSLATE_NOOP("MainWindow", "运行状态指示"));
    // Positions add up through the nesting: a lamp at 360 in this panel lies 120 + 120 + 120 + 360
    // = 720 from the window's left edge, frame borders aside.
    const int picture2 = t.add(Kind::BorderlessPanel, "Picture2", frame6, 120, 240, 900, 255);
    // Back to front: the last one created is in front when the window opens.
    t.add(Kind::Image, CONTROL(imgNotConnected), picture2, 360, 0, 225, 240, "", Plain, kLampTip);
    // All three lamps start at 360, 0, and the first is 15 units narrower, so either later one
    // spans its whole area. Moving one means moving all three.
    t.add(Kind::Image, CONTROL(ImgYellow), picture2, 360, 0, 240, 240, "", Plain, kLampTip);
    t.add(Kind::Image, CONTROL(imgConnected), picture2, 360, 0, 240, 240, "", Plain, kLampTip);
    // No caption stands beside this figure or the next one; the tooltip is what tells them apart.
    t.add(Kind::Label, CONTROL(lblErrCounter), frame6, 1200, 240, 855, 255, "0", Centred,
          QT_TRANSLATE_NOOP("MainWindow", "误码率"));
    t.add(Kind::Line, "Line1(0)", frame6, 2160, 240, 2040, 480);
    t.add(Kind::Label, CONTROL(lblCounter), frame6, 2280, 240, 735, 255, "0", Centred,
          QT_TRANSLATE_NOOP("MainWindow", "测试统计"));

    const int pictureShow = t.add(Kind::Panel, CONTROL(PictureShow), frame2, 120, 960, 5895, 2535);
    t.add(Kind::Label, "lblDanWei(2)", pictureShow, 480, 360, 1455, 495,
          QT_TRANSLATE_NOOP("MainWindow", "水  分"), Size18 | Transparent);
    t.add(Kind::TextBox, CONTROL_AT(txtValue, 0), pictureShow, 2520, 360, 1935, 420, "0", Size15 | Centred);
    // The unit signs carry no translation mark, unlike the words beside them, so they are not
    // collected for translation.
    t.add(Kind::Label, "lblDanWei(0)", pictureShow, 4560, 360, 495, 375, "%", Size18 | Transparent | RedText);
    t.add(Kind::Label, "lblDanWei(1)", pictureShow, 480, 1200, 1335, 495,
          QT_TRANSLATE_NOOP("MainWindow", "温  度"), Size18 | Transparent);
    t.add(Kind::TextBox, CONTROL_AT(txtValue, 1), pictureShow, 2520, 1200, 1935, 420, "0", Size15 | Centred);
    t.add(Kind::Label, "lblDanWei(3)", pictureShow, 4560, 1200, 495, 495, "℃",
          Size18 | Transparent | RedText);
    // Below the panel's lower edge: they exist but the panel clips them.
    t.add(Kind::Label, "lblDanWei(10)", pictureShow, 5400, 2880, 495, 495, "",
          Size18 | Transparent | RedText);
    t.add(Kind::Label, "lblDanWei(5)", pictureShow, 240, 3240, 3015, 495,
          QT_TRANSLATE_NOOP("MainWindow", "水分量程缩放系数"), Size18 | Transparent);
    // This field at 3240 and the next at 3840 start below the panel's height of 2535. They are the
    // table's only entries for txtValue 2 and 3; without them those indexes would have no
    // definition.
    t.add(Kind::TextBox, CONTROL_AT(txtValue, 2), pictureShow, 3240, 3240, 1935, 420, "0", Size15 | Centred);
    t.add(Kind::Label, "lblDanWei(7)", pictureShow, 240, 3960, 2535, 735,
          QT_TRANSLATE_NOOP("MainWindow", "气     压"), Size18 | Transparent);
    t.add(Kind::TextBox, CONTROL_AT(txtValue, 3), pictureShow, 1800, 3840, 2895, 780, "0", Size15 | Centred);
    t.add(Kind::Label, "lblDanWei(4)", pictureShow, 6240, 6000, 495, 495, "", Size18 | Transparent | RedText);

    t.add(Kind::Label, "Label8(4)", frame2, 3360, 3720, 1215, 255,
          QT_TRANSLATE_NOOP("MainWindow", "定时时长(ms)"));
    // In milliseconds, as the label says: the design's 1000 is one second.
    t.add(Kind::TextBox, CONTROL(txtTimerSet), frame2, 4800, 3720, 615, 270, "1000");
    t.add(Kind::Button, CONTROL(comDoOnce), frame2, 840, 4080, 1440, 600,
          QT_TRANSLATE_NOOP("MainWindow", "单次"), Bold | Size14);
    t.add(Kind::Button, CONTROL(cmdOneM), frame2, 2760, 4080, 1560, 600,
          QT_TRANSLATE_NOOP("MainWindow", "循环"), Bold | Size14);
    t.add(Kind::Button, CONTROL(cmdStopOnce), frame2, 4680, 4080, 1320, 600,
          QT_TRANSLATE_NOOP("MainWindow", "停止"), Bold | Size14);

    // 二次开发命令观察窗口
    const int frame1 = t.add(Kind::Group, "Frame1", window, 120, 6000, 6375, 1575,
                             QT_TRANSLATE_NOOP("MainWindow", "二次开发命令观察窗口"));
    t.add(Kind::Label, "Label1(0)", frame1, 120, 240, 855, 255, QT_TRANSLATE_NOOP("MainWindow", "发送命令:"));
    t.add(Kind::TextBox, CONTROL(txtCommand), frame1, 960, 240, 4575, 315);
    t.add(Kind::Label, "Label7", frame1, 120, 600, 855, 255, QT_TRANSLATE_NOOP("MainWindow", "接收命令:"));
    t.add(Kind::MultiLineBox, CONTROL(txtState), frame1, 960, 600, 5295, 735);

    // 串口设置
    const int frame5 = t.add(Kind::Group, "Frame5", window, 6720, 120, 8115, 660,
                             QT_TRANSLATE_NOOP("MainWindow", "串口设置"));
    t.add(Kind::Label, "Label3", frame5, 120, 240, 615, 255, QT_TRANSLATE_NOOP("MainWindow", "串口号"));
    // A starting text of the design, not a port known to exist; startUp selects the saved port
    // from comm.set.
    t.add(Kind::ComboBox, CONTROL(Combo1), frame5, 720, 240, 1095, 300, "COM4");
    t.add(Kind::Label, "Label5(2)", frame5, 2040, 240, 615, 255, QT_TRANSLATE_NOOP("MainWindow", "波特率"));
    t.add(Kind::ComboBox, CONTROL(Combo2), frame5, 2640, 240, 1095, 300, "19200");
    t.add(Kind::Button, CONTROL(cmdCom), frame5, 5040, 120, 1095, 375,
          QT_TRANSLATE_NOOP("MainWindow", "保存设置"));

    // 设备地址修改操作. The label runs behind the old-address field so that "改为" follows it.
    const int frame12 = t.add(Kind::Group, "Frame12", window, 6720, 840, 8175, 855,
                              QT_TRANSLATE_NOOP("MainWindow", "设备地址修改操作"));
    // The run of spaces in the caption leaves room for the old-address field, which covers 960 to
    // 1395. The label ends at 240 + 2040 = 2280, exactly where the new-address field begins, so a
    // change to one of the three moves the others.
    t.add(Kind::Label, "Label2(7)", frame12, 240, 240, 2040, 255,
          QT_TRANSLATE_NOOP("MainWindow", "将地址       改为"), HalfWidthSpaces);
    t.add(Kind::TextBox, CONTROL_AT(txtSetID, 0), frame12, 960, 240, 435, 270, "1");
    // The range label keeps the design's words; its tooltip and the new address's say what the
    // window takes (address::kHighestNewAddress) beside Modbus's range (bus::kHighestStation).
    const char* const newAddressRange = QT_TRANSLATE_NOOP(
        "MainWindow", "新地址为 1 到 35：本窗口只接受这些（Modbus 允许 1 到 247，读地址发往 250）");
    // The same text serves this field and the range label, so it is marked for translation once.
    // Its numbers are written out in words and have to be changed by hand along with the two
    // constants.
    t.add(Kind::TextBox, CONTROL_AT(txtSetID, 1), frame12, 2280, 240, 555, 270, "1", Plain, newAddressRange);
    t.add(Kind::Button, CONTROL(cmdChangeID), frame12, 3120, 240, 1095, 375,
          QT_TRANSLATE_NOOP("MainWindow", "执行"));
    t.add(Kind::Button, CONTROL(cmdReadAdd), frame12, 4440, 240, 1095, 375,
          QT_TRANSLATE_NOOP("MainWindow", "读地址"));
    t.add(Kind::Label, "Label2(13)", frame12, 5880, 360, 1815, 255,
          QT_TRANSLATE_NOOP("MainWindow", "地址值范围为：1-249"), RedText, newAddressRange);

    // 土壤水分参数设置
    const int frame7 = t.add(Kind::Group, "Frame7", window, 6720, 1800, 8175, 5775,
                             QT_TRANSLATE_NOOP("MainWindow", "土壤水分参数设置"));
    // Hidden entries are still defined like the rest; they just do not show.
    t.add(Kind::Label, "Label2(0)", frame7, 240, 360, 1575, 255, QT_TRANSLATE_NOOP("MainWindow", "读写参数"),
          Hidden);
    t.add(Kind::Label, "Label2(1)", frame7, 240, 2400, 1575, 255,
          QT_TRANSLATE_NOOP("MainWindow", "实时数据读取"), Hidden);
    // Lines are 360 apart: row 0 at 600, row 13 at 600 + 360 * 13 = 5280. A field there ends at
    // 5550, inside the group's height of 5775.
    const auto rowTop = [](int row) { return 600 + 360 * row; };
    // Splits the register map three ways: ordinary rows with a caption, moisture points beside
    // their voltage row, and the slope and offset rows, which match neither branch and are placed
    // in the temperature group further down.
    for (const params::RegisterRow& row : params::kRegisterMap) {
        if (row.row < params::kFirstPointMoistureRow) {
            // The columns meet without overlap: caption 2400 to 3480, field to 4280, read button
            // 5160 to 5760, write button 5880 to 6480, all left of the dividing line at 6600.
            t.addCaption(row, frame7, 2400, rowTop(row.row), 1080);
            addParameterRow(t, row, frame7, rowTop(row.row), 3480, 5160, 5880);
        } else if (row.row < params::kSlopeRow) {
            // A moisture point shares the line of the point's voltage row.
            const int voltageRow = row.row - params::kFirstPointMoistureRow + params::kFirstPointVoltageRow;
            // The first moisture row lands on the first voltage row's line, the third two lines
            // lower. Its buttons and field fill 120 to 2360, ending just before the voltage row's
            // caption at 2400.
            addParameterRow(t, row, frame7, rowTop(voltageRow), 1560, 120, 840);
        }
    }
    // Here the index counts the buttons from 0, not the parameter rows: button k stands on the
    // line of row kFirstVoltageButtonRow + k.
    for (int k = 0; k < params::kVoltageButtonCount; ++k)
        t.add(Kind::Button, CONTROL_AT(cmdREADV, k), frame7, 6720, rowTop(params::kFirstVoltageButtonRow + k),
              960, 255, QT_TRANSLATE_NOOP("MainWindow", "读电压"), Bold | Size9);
    t.add(Kind::Button, CONTROL(Command2), frame7, 240, 1680, 1575, 375,
          QT_TRANSLATE_NOOP("MainWindow", "读取所有参数"));
    // With Line6 and Line7 as its arms this draws a bracket from 3600 to 5520, open to the left
    // around the fields of rows 8 to 13. Line4 runs from its middle towards the calculate button.
    t.add(Kind::Line, "Line3", frame7, 4440, 3600, 4440, 5520);
    t.add(Kind::Line, "Line4", frame7, 4440, 4440, 4800, 4440);
    t.add(Kind::Line, "Line6", frame7, 4440, 3600, 4320, 3600);
    t.add(Kind::Line, "Line7", frame7, 4440, 5520, 4320, 5520);
    // Only 495 wide but 1335 high: the spaces between the characters let Wrap break the caption
    // into a column.
    t.add(Kind::Button, CONTROL(cmdCalcute), frame7, 4560, 3720, 495, 1335,
          QT_TRANSLATE_NOOP("MainWindow", "计 算 系 数"), Wrap);
    t.add(Kind::Line, "Line5", frame7, 6600, 120, 6600, 5760);

    // 温度两点法校准
    const int frame3 = t.add(Kind::Group, "frame3", window, 120, 7680, 14775, 3255,
                             QT_TRANSLATE_NOOP("MainWindow", "温度两点法校准"));
    t.add(Kind::Label, "Label2(3)", frame3, 120, 720, 615, 255, QT_TRANSLATE_NOOP("MainWindow", "低温点"),
          RedText);
    t.add(Kind::Line, "Line1(2)", frame3, 840, 360, 840, 1320, "", RedText);
    // Adjacent literals join into one string, so the long run of spaces is part of the translation
    // key. The spaces push the closing words along the second line to make room for the RL field.
    t.add(Kind::Label, "Label2(5)", frame3, 960, 360, 5520, 495,
          QT_TRANSLATE_NOOP("MainWindow", "1.将PT100放入低温环境中，比如零度冰水混合物中，用精确的万用"
                                          "                                                             "
                                          "表量出此时的电阻值 RL="),
          Wrap);
    // Lies over the instruction label, which reaches down to 855, and so has to be added after it.
    // 100 is a PT100's nominal resistance in ohms at 0 °C.
    t.add(Kind::TextBox, CONTROL(txtRL), frame3, 3120, 600, 735, 270, "100");
    t.add(Kind::Label, "Label14", frame3, 960, 990, 2400, 255,
          QT_TRANSLATE_NOOP("MainWindow", "2.读出此时的电压参数值 RB="));
    t.add(Kind::TextBox, CONTROL(txtRB), frame3, 3360, 960, 1095, 270, "0");
    // A button, despite the txt in its name; it belongs to the low point, beside RB.
    t.add(Kind::Button, CONTROL(txtRead100), frame3, 4680, 840, 1095, 375,
          QT_TRANSLATE_NOOP("MainWindow", "读电压"));
    t.add(Kind::Label, "Label2(6)", frame3, 120, 2160, 615, 255, QT_TRANSLATE_NOOP("MainWindow", "高温点"),
          RedText);
    t.add(Kind::Line, "Line1(1)", frame3, 840, 1680, 840, 2760, "", RedText);
    t.add(Kind::Label, "Label9", frame3, 960, 1680, 5520, 495,
          QT_TRANSLATE_NOOP("MainWindow",
                            "1.将PT100放入50环境中，用精确万用表量出此时的电阻值"
                            "                                                                       "
                            "RH="),
          Wrap);
    // A PT100's nominal resistance in ohms at 50 °C, the high point named in the instruction
    // above.
    t.add(Kind::TextBox, CONTROL(TXTRH), frame3, 2280, 1920, 735, 270, "119.4");
    t.add(Kind::Label, "Label10", frame3, 960, 2430, 2400, 255,
          QT_TRANSLATE_NOOP("MainWindow", "2.读出此时的电压参数值 RA="));
    t.add(Kind::TextBox, CONTROL(txtRA), frame3, 3360, 2400, 1095, 270, "0");
    // Belongs to the high point, beside RA, although the low point's button has the 100 in its
    // name.
    t.add(Kind::Button, CONTROL(cmdRead0), frame3, 4680, 2400, 1095, 375,
          QT_TRANSLATE_NOOP("MainWindow", "读电压"));
    t.add(Kind::Label, "Label2(4)", frame3, 960, 2880, 5520, 255,
          QT_TRANSLATE_NOOP("MainWindow", "参数校正前一定要先参数复位，再接入标准电阻"), RedText | Hidden);
    t.add(Kind::Line, "Line2", frame3, 6600, 240, 6600, 2880);

    // With RL=100, RH=119.4, RB=100 and RA=120, LA is 19.4 / 20 = 0.97 and OF in the next label is
    // 119.4 - 120 * 0.97 = 3. RA and RB both start as 0, which makes the divisor 0 until two
    // different readings are in.
    t.add(Kind::Label, "Label12", frame3, 6840, 360, 7800, 255,
          QT_TRANSLATE_NOOP("MainWindow", "斜率计算公式：LA=(RH-RL)/(RA-RB)"));
    t.add(Kind::Label, "Label13", frame3, 6840, 720, 7800, 255,
          QT_TRANSLATE_NOOP("MainWindow", "偏移量计算公式：OF=RH-RA*LA"));
    // Fetched by position in the map, while the loop above compares row.row; the two agree only as
    // long as the map is in row order.
    const params::RegisterRow& la = params::kRegisterMap[params::kSlopeRow];
    const params::RegisterRow& of = params::kRegisterMap[params::kOffsetRow];
    t.addCaption(la, frame3, 6840, 1320, 1275);
    addParameterRow(t, la, frame3, 1320, 8160, 9000, 9720);
    // The register holds the slope times 10000: a slope of 0.97 is written as 9700, and the stated
    // range of 5000 to 65530 stands for 0.5 to 6.553.
    t.add(Kind::Label, "Label11(0)", frame3, 6840, 1620, 7800, 420,
          QT_TRANSLATE_NOOP("MainWindow", "此值为10000时，实际系数为1，LA'=LA/10000(值范围为5000-65530)"),
          Wrap);
    t.addCaption(of, frame3, 6840, 2040, 1275);
    // Same columns as the slope row, 720 lower, which leaves room for the slope's two-line note
    // between them.
    addParameterRow(t, of, frame3, 2040, 8160, 9000, 9720);
    t.add(Kind::Label, "Label11(1)", frame3, 6840, 2400, 3840, 255,
          QT_TRANSLATE_NOOP("MainWindow", "值范围为-20000到20000"));
    t.add(Kind::Button, CONTROL(cmdCatalute), frame3, 10800, 2520, 1575, 495,
          QT_TRANSLATE_NOOP("MainWindow", "计算参数"));
    t.add(Kind::Button, CONTROL(Command1), frame3, 12600, 2520, 1455, 495,
          QT_TRANSLATE_NOOP("MainWindow", "参数复位"));

    // Controls without a place of their own.
    t.add(Kind::Timer, CONTROL(Timer2), window, 0, 0, 0, 0);
    // Like the timer it has nothing to draw, hence the zero place and size; the window is its
    // container.
    t.add(Kind::Component, "CommonDialog1", window, 0, 0, 0, 0);
    return t.take();
}

} // namespace

// Built at the first call and kept; later calls return the same list, so references into it stay
// valid. Each container comes before its contents, so a single pass from front to back can create
// the controls.
const std::vector<ControlDef>& controlTable()
{
    static const std::vector<ControlDef> table = build();
    return table;
}

} // namespace window::layout
