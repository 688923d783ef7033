/*
 * Builds the main window's table of controls once and hands out that same table afterwards.
 * controlTable() runs build() on its first call; build() appends one entry per control, through a
 * small lambda for single controls and through addParameterRow() for the field and two buttons of
 * a register row. Entries hold bare pointers, so names made at run time go into a store that is
 * never trimmed. The order of the appends is part of the result, since it decides which container
 * exists first and which of two overlapping controls lies in front.
 */
#include "app/window_layout.h"

#include "params/register_map.h"

#include <deque>
#include <string>

namespace layout {

namespace {

// Generated names ("txtsetValue(3)") need storage that outlives the table.
const char* keep(std::string text)
{
    // A deque leaves its elements in place when it grows at the end, so pointers already handed
    // out stay valid; a vector would move the strings, and short ones may keep their characters
    // inside the object. The store is constructed while build() runs, before the table in
    // controlTable() is complete, so at exit it is destroyed after that table.
    static std::deque<std::string> store;
    store.push_back(std::move(text));
    return store.back().c_str();
}

// For example, "cmdREAD" and 14 give "cmdREAD(14)". Each call stores a new string, even for a name
// made before, so this suits a table built once, not repeated lookups.
const char* indexed(const char* base, int index)
{
    return keep(std::string(base) + "(" + std::to_string(index) + ")");
}

constexpr const char* kLampTip = "数据采集通讯状态指示";

// The caption label of each parameter row, by row. The labels are numbered in the order they were
// placed, not by row; the moisture points (rows 14 to 19) have none.
constexpr const char* kCaptionLabels[params::kRowCount] = {
    "lblsetValue(0)", "lblsetValue(1)",  "lblsetValue(2)",  "lblsetValue(3)",  "lblsetValue(13)",
    "lblsetValue(4)", "lblsetValue(5)",  "lblsetValue(6)",  "lblsetValue(7)",  "lblsetValue(8)",
    "lblsetValue(9)", "lblsetValue(10)", "lblsetValue(11)", "lblsetValue(12)", nullptr,
    nullptr,          nullptr,           nullptr,           nullptr,           nullptr,
    "lblAlarm(0)",    "lblAlarm(1)"};

// Null for rows 14 to 19. The index is the entry's row field, not its position in the map, and is
// not range-checked: row 4 gives "lblsetValue(13)" and row 5 gives "lblsetValue(4)".
const char* captionLabel(const params::RegisterRow& row)
{
    return kCaptionLabels[row.row];
}

// One parameter row: caption label (when it has one), field, read and write buttons.
void addParameterRow(std::vector<ControlDef>& t, const params::RegisterRow& row, const char* parent, int top,
                     int fieldLeft, int readLeft, int writeLeft)
{
    // The caller adds the caption label itself; only the field and the two buttons are pushed
    // here. All three carry the row number as their index, so row 5 gives txtsetValue(5),
    // cmdREAD(5) and cmdSet(5).
    t.push_back({Kind::TextBox, indexed("txtsetValue", row.row), parent, fieldLeft, top, 800, 270,
                 row.designText, Centred, nullptr});
    t.push_back(
        {Kind::Button, indexed("cmdREAD", row.row), parent, readLeft, top, 600, 255, "读出", Plain, nullptr});
    t.push_back(
        {Kind::Button, indexed("cmdSet", row.row), parent, writeLeft, top, 600, 255, "设置", Plain, nullptr});
}

std::vector<ControlDef> build()
{
    std::vector<ControlDef> t;
    // Positions count from the container's corner, not the window's: frame3 lies at top 7680 while
    // its first label has top 720. The strings are kept as pointers, so pass literals or text that
    // lives as long as the table.
    auto add = [&t](Kind kind, const char* name, const char* parent, int left, int top, int width, int height,
                    const char* text = "", unsigned style = Plain, const char* tip = nullptr) {
        t.push_back({kind, name, parent, left, top, width, height, text, style, tip});
    };

    // MODBUS设置
    add(Kind::Group, "Frame10", "frmMain", 120, 120, 6375, 735, "MODBUS设置");
    // The label ends at 120 + 855 = 975, beyond the field's left edge at 840. The field is added
    // after it and so covers the overlap; the other three pairs in this frame rely on the same
    // order.
    add(Kind::Label, "Label8(0)", "Frame10", 120, 360, 855, 255, "设备地址");
    add(Kind::TextBox, "txtStationID", "Frame10", 840, 360, 495, 270, "2", Centred);
    add(Kind::Label, "Label8(3)", "Frame10", 1560, 360, 855, 255, "功 能 码");
    add(Kind::TextBox, "txtFunID", "Frame10", 2280, 360, 495, 270, "3", Centred);
    add(Kind::Label, "Label8(1)", "Frame10", 2880, 360, 855, 255, "超始地址");
    add(Kind::TextBox, "txtStartID", "Frame10", 3600, 360, 495, 270, "0", Centred);
    add(Kind::Label, "Label8(2)", "Frame10", 4320, 360, 735, 255, "数据长度");
    add(Kind::TextBox, "txtDataLength", "Frame10", 5040, 360, 495, 270, "2", Centred);

    // 观察窗
    add(Kind::Group, "Frame2", "frmMain", 120, 960, 6375, 4935, "观察窗");
    add(Kind::Group, "Frame6", "Frame2", 120, 240, 5895, 615, "运行状态指示");
    add(Kind::BorderlessPanel, "Picture2", "Frame6", 120, 240, 900, 255);
    // Back to front: the last one created is in front when the window opens.
    add(Kind::Image, "imgNotConnected", "Picture2", 360, 0, 225, 240, "", Plain, kLampTip);
    add(Kind::Image, "ImgYellow", "Picture2", 360, 0, 240, 240, "", Plain, kLampTip);
    add(Kind::Image, "imgConnected", "Picture2", 360, 0, 240, 240, "", Plain, kLampTip);
    add(Kind::Label, "lblErrCounter", "Frame6", 1200, 240, 855, 255, "0", Centred, "误码率");
    // The last two numbers are an end point, not a size: the line leans from (2160, 240) to (2040,
    // 480), a slash between the two counters.
    add(Kind::Line, "Line1(0)", "Frame6", 2160, 240, 2040, 480);
    add(Kind::Label, "lblCounter", "Frame6", 2280, 240, 735, 255, "0", Centred, "测试统计");

    add(Kind::Panel, "PictureShow", "Frame2", 120, 960, 5895, 2535);
    add(Kind::Label, "lblDanWei(2)", "PictureShow", 480, 360, 1455, 495, "水  分", Size18);
    add(Kind::TextBox, "txtValue(0)", "PictureShow", 2520, 360, 1935, 420, "0", Size15 | Centred);
    add(Kind::Label, "lblDanWei(0)", "PictureShow", 4560, 360, 495, 375, "%", Size18 | RedText);
    add(Kind::Label, "lblDanWei(1)", "PictureShow", 480, 1200, 1335, 495, "温  度", Size18);
    add(Kind::TextBox, "txtValue(1)", "PictureShow", 2520, 1200, 1935, 420, "0", Size15 | Centred);
    add(Kind::Label, "lblDanWei(3)", "PictureShow", 4560, 1200, 495, 495, "℃", Size18 | RedText);
    // Below the panel's lower edge: they exist but the panel clips them.
    add(Kind::Label, "lblDanWei(10)", "PictureShow", 5400, 2880, 495, 495, "", Size18 | RedText);
    add(Kind::Label, "lblDanWei(5)", "PictureShow", 240, 3240, 3015, 495, "水分量程缩放系数", Size18);
    add(Kind::TextBox, "txtValue(2)", "PictureShow", 3240, 3240, 1935, 420, "0", Size15 | Centred);
    add(Kind::Label, "lblDanWei(7)", "PictureShow", 240, 3960, 2535, 735, "气     压", Size18);
    add(Kind::TextBox, "txtValue(3)", "PictureShow", 1800, 3840, 2895, 780, "0", Size15 | Centred);
    // Outside the panel on both axes: 6240 is past its width of 5895, and 6000 past its height of
    // 2535.
    add(Kind::Label, "lblDanWei(4)", "PictureShow", 6240, 6000, 495, 495, "", Size18 | RedText);

    add(Kind::Label, "Label8(4)", "Frame2", 3360, 3720, 1215, 255, "定时时长(ms)");
    add(Kind::TextBox, "txtTimerSet", "Frame2", 4800, 3720, 615, 270, "1000");
    add(Kind::Button, "comDoOnce", "Frame2", 840, 4080, 1440, 600, "单次", Bold | Size14);
    add(Kind::Button, "cmdOneM", "Frame2", 2760, 4080, 1560, 600, "循环", Bold | Size14);
    add(Kind::Button, "cmdStopOnce", "Frame2", 4680, 4080, 1320, 600, "停止", Bold | Size14);

    // 二次开发命令观察窗口
    add(Kind::Group, "Frame1", "frmMain", 120, 6000, 6375, 1575, "二次开发命令观察窗口");
    add(Kind::Label, "Label1(0)", "Frame1", 120, 240, 855, 255, "发送命令:");
    add(Kind::TextBox, "txtCommand", "Frame1", 960, 240, 4575, 315);
    add(Kind::Label, "Label7", "Frame1", 120, 600, 855, 255, "接收命令:");
    add(Kind::MultiLineBox, "txtState", "Frame1", 960, 600, 5295, 735);

    // 串口设置
    add(Kind::Group, "Frame5", "frmMain", 6720, 120, 8115, 660, "串口设置");
    add(Kind::Label, "Label3", "Frame5", 120, 240, 615, 255, "串口号");
    add(Kind::ComboBox, "Combo1", "Frame5", 720, 240, 1095, 300, "COM4");
    add(Kind::Label, "Label5(2)", "Frame5", 2040, 240, 615, 255, "波特率");
    add(Kind::ComboBox, "Combo2", "Frame5", 2640, 240, 1095, 300, "19200");
    add(Kind::Button, "cmdCom", "Frame5", 5040, 120, 1095, 375, "保存设置");

    // 设备地址修改操作. The label runs behind the old-address field so that "改为" follows it.
    add(Kind::Group, "Frame12", "frmMain", 6720, 840, 8175, 855, "设备地址修改操作");
    add(Kind::Label, "Label2(7)", "Frame12", 240, 240, 2040, 255, "将地址       改为", HalfWidthSpaces);
    add(Kind::TextBox, "txtSetID(0)", "Frame12", 960, 240, 435, 270, "1");
    add(Kind::TextBox, "txtSetID(1)", "Frame12", 2280, 240, 555, 270, "1");
    add(Kind::Button, "cmdChangeID", "Frame12", 3120, 240, 1095, 375, "执行");
    add(Kind::Button, "cmdReadAdd", "Frame12", 4440, 240, 1095, 375, "读地址");
    add(Kind::Label, "Label2(13)", "Frame12", 5880, 360, 1815, 255, "地址值范围为：1-249", RedText);

    // 土壤水分参数设置
    add(Kind::Group, "Frame7", "frmMain", 6720, 1800, 8175, 5775, "土壤水分参数设置");
    add(Kind::Label, "Label2(0)", "Frame7", 240, 360, 1575, 255, "读写参数", Hidden);
    add(Kind::Label, "Label2(1)", "Frame7", 240, 2400, 1575, 255, "实时数据读取", Hidden);
    // Rows 20 and 21 match neither branch; they are added to frame3 further down. Row 14 gets top
    // 600 + 360 * 8 = 3480, the line of row 8, and its field ends at 1560 + 800 = 2360, just short
    // of that row's caption at 2400.
    for (const params::RegisterRow& row : params::kRegisterMap) {
        if (row.row <= 13) {
            const int top = 600 + 360 * row.row;
            add(Kind::Label, captionLabel(row), "Frame7", 2400, top, 1080, 255, row.caption);
            addParameterRow(t, row, "Frame7", top, 3480, 5160, 5880);
        } else if (row.row <= 19) {
            // A moisture point shares the line of its voltage row (row - 6).
            addParameterRow(t, row, "Frame7", 600 + 360 * (row.row - 6), 1560, 120, 840);
        }
    }
    // The index counts from 0 while the place follows row 5 + k: cmdREADV(0) stands at 2400 beside
    // txtsetValue(5), and cmdREADV(8) at 5280 beside txtsetValue(13).
    for (int k = 0; k < 9; ++k)
        add(Kind::Button, indexed("cmdREADV", k), "Frame7", 6720, 600 + 360 * (5 + k), 960, 255, "读电压",
            Bold | Size9);
    add(Kind::Button, "Command2", "Frame7", 240, 1680, 1575, 375, "读取所有参数");
    // Line3, Line6 and Line7 form a bracket beside the fields of rows 8 to 13, and Line4 leads
    // from it to the cmdCalcute button. Line4 ends at 4800, under the button that starts at 4560,
    // so the button has to come later. If the row spacing changes, these fixed numbers must
    // follow.
    add(Kind::Line, "Line3", "Frame7", 4440, 3600, 4440, 5520);
    add(Kind::Line, "Line4", "Frame7", 4440, 4440, 4800, 4440);
    add(Kind::Line, "Line6", "Frame7", 4440, 3600, 4320, 3600);
    add(Kind::Line, "Line7", "Frame7", 4440, 5520, 4320, 5520);
    // The spaces in the text give the wrap a break point after each character, so it can run
    // downwards in a button only 495 wide.
    add(Kind::Button, "cmdCalcute", "Frame7", 4560, 3720, 495, 1335, "计 算 系 数", Wrap);
    add(Kind::Line, "Line5", "Frame7", 6600, 120, 6600, 5760);

    // 温度两点法校准
    add(Kind::Group, "frame3", "frmMain", 120, 7680, 14775, 3255, "温度两点法校准");
    add(Kind::Label, "Label2(3)", "frame3", 120, 720, 615, 255, "低温点", RedText);
    add(Kind::Line, "Line1(2)", "frame3", 840, 360, 840, 1320, "", RedText);
    // The run of spaces lets the wrap push the rest of the sentence to the second line, about
    // level with the txtRL field at top 600. Changing the text or the width can part "RL=" from
    // its field.
    add(Kind::Label, "Label2(5)", "frame3", 960, 360, 5520, 495,
        "1.将PT100放入低温环境中，比如零度冰水混合物中，用精确的万用"
        "                                                             "
        "表量出此时的电阻值 RL=",
        Wrap);
    add(Kind::TextBox, "txtRL", "frame3", 3120, 600, 735, 270, "100");
    add(Kind::Label, "Label14", "frame3", 960, 990, 2400, 255, "2.读出此时的电压参数值 RB=");
    add(Kind::TextBox, "txtRB", "frame3", 3360, 960, 1095, 270, "0");
    // A button, despite the prefix of its name.
    add(Kind::Button, "txtRead100", "frame3", 4680, 840, 1095, 375, "读电压");
    add(Kind::Label, "Label2(6)", "frame3", 120, 2160, 615, 255, "高温点", RedText);
    add(Kind::Line, "Line1(1)", "frame3", 840, 1680, 840, 2760, "", RedText);
    add(Kind::Label, "Label9", "frame3", 960, 1680, 5520, 495,
        "1.将PT100放入50环境中，用精确万用表量出此时的电阻值"
        "                                                                       "
        "RH=",
        Wrap);
    add(Kind::TextBox, "TXTRH", "frame3", 2280, 1920, 735, 270, "119.4");
    add(Kind::Label, "Label10", "frame3", 960, 2430, 2400, 255, "2.读出此时的电压参数值 RA=");
    add(Kind::TextBox, "txtRA", "frame3", 3360, 2400, 1095, 270, "0");
    add(Kind::Button, "cmdRead0", "frame3", 4680, 2400, 1095, 375, "读电压");
    add(Kind::Label, "Label2(4)", "frame3", 960, 2880, 5520, 255,
        "参数校正前一定要先参数复位，再接入标准电阻", RedText | Hidden);
    add(Kind::Line, "Line2", "frame3", 6600, 240, 6600, 2880);

    // Display text only; nothing in this table calculates it. With the design values RL=100 and
    // RH=119.4 and example readings RB=10 and RA=30, LA is 19.4 / 20 = 0.97 and OF is 119.4 - 30 *
    // 0.97 = 90.3.
    add(Kind::Label, "Label12", "frame3", 6840, 360, 7800, 255, "斜率计算公式：LA=(RH-RL)/(RA-RB)");
    add(Kind::Label, "Label13", "frame3", 6840, 720, 7800, 255, "偏移量计算公式：OF=RH-RA*LA");
    // Picked by position, whereas control names come from the row field, so entries 20 and 21 of
    // the map must be rows 20 and 21.
    const params::RegisterRow& la = params::kRegisterMap[20];
    const params::RegisterRow& of = params::kRegisterMap[21];
    add(Kind::Label, captionLabel(la), "frame3", 6840, 1320, 1275, 255, la.caption);
    addParameterRow(t, la, "frame3", 1320, 8160, 9000, 9720);
    // Fills the space between the field above, which ends at 1590, and the next row at 2040; a
    // taller label would run into that row.
    add(Kind::Label, "Label11(0)", "frame3", 6840, 1620, 7800, 420,
        "此值为10000时，实际系数为1，LA'=LA/10000(值范围为5000-65530)", Wrap);
    add(Kind::Label, captionLabel(of), "frame3", 6840, 2040, 1275, 255, of.caption);
    addParameterRow(t, of, "frame3", 2040, 8160, 9000, 9720);
    add(Kind::Label, "Label11(1)", "frame3", 6840, 2400, 3840, 255, "值范围为-20000到20000");
    add(Kind::Button, "cmdCatalute", "frame3", 10800, 2520, 1575, 495, "计算参数");
    add(Kind::Button, "Command1", "frame3", 12600, 2520, 1455, 495, "参数复位");
    return t;
}

} // namespace

const std::vector<ControlDef>& controlTable()
{
    // Initialised on the first call, which the language makes safe across threads. The table is
    // const afterwards, so references to its entries stay valid until exit.
    static const std::vector<ControlDef> table = build();
    return table;
}

} // namespace layout
