// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's controls as one plain struct. Handlers reach the window only through this.
// Control arrays are arrays indexed as the window indexes them. The window's table binds every
// member (window_layout.cpp); a member it does not bind stops the window at construction.

#include "core/params/register_map.h"

#include <QtCore/qnamespace.h>

#include <array>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QWidget;

namespace window {

// The item role of a port entry whose port failed to open: the reason, shown as its tooltip in
// place of the device until the next attempt.
inline constexpr int kOpenFailureRole = Qt::UserRole + 1;
// The port list's entry of an RTU-over-TCP line holds its HOST:PORT here; a COM entry holds none.
inline constexpr int kNetworkLineRole = Qt::UserRole + 2;

struct Controls
{
    QWidget* frmMain = nullptr;

    // MODBUS设置
    QLineEdit* txtStationID = nullptr;
    QLineEdit* txtFunID = nullptr;
    QLineEdit* txtStartID = nullptr;
    QLineEdit* txtDataLength = nullptr;

    // 串口设置
    QComboBox* Combo1 = nullptr;
    QComboBox* Combo2 = nullptr;
    QPushButton* cmdCom = nullptr;

    // 观察窗
    QFrame* PictureShow = nullptr;
    QLabel* imgConnected = nullptr;
    QLabel* ImgYellow = nullptr;
    QLabel* imgNotConnected = nullptr;
    QLabel* lblErrCounter = nullptr;
    QLabel* lblCounter = nullptr;
    std::array<QLineEdit*, 4> txtValue{};
    QLineEdit* txtTimerSet = nullptr;
    QPushButton* comDoOnce = nullptr;
    QPushButton* cmdOneM = nullptr;
    QPushButton* cmdStopOnce = nullptr;
    QTimer* Timer2 = nullptr;

    // 二次开发命令观察窗口
    QLineEdit* txtCommand = nullptr;
    QPlainTextEdit* txtState = nullptr;

    // 设备地址修改操作
    std::array<QLineEdit*, 2> txtSetID{};
    QPushButton* cmdChangeID = nullptr;
    QPushButton* cmdReadAdd = nullptr;

    // 土壤水分参数设置 and the two temperature rows
    std::array<QLineEdit*, params::kRowCount> txtsetValue{};
    std::array<QPushButton*, params::kRowCount> cmdREAD{};
    std::array<QPushButton*, params::kRowCount> cmdSet{};
    std::array<QPushButton*, params::kVoltageButtonCount> cmdREADV{};
    QPushButton* Command2 = nullptr;
    QPushButton* cmdCalcute = nullptr;

    // 温度两点法校准
    QLineEdit* txtRL = nullptr;
    QLineEdit* txtRB = nullptr;
    QLineEdit* TXTRH = nullptr;
    QLineEdit* txtRA = nullptr;
    QPushButton* txtRead100 = nullptr;
    QPushButton* cmdRead0 = nullptr;
    QPushButton* cmdCatalute = nullptr;
    QPushButton* Command1 = nullptr;
};

} // namespace window
