// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status lamp: three images stacked at one place; the one brought to the front is seen.

namespace port {
struct PortOpenFailure;
} // namespace port

#include <QtGlobal>

namespace window {

struct Controls;

// The lamps' own tooltip, before anything is added to it.
inline constexpr const char* kLampOwnTip = QT_TRANSLATE_NOOP("MainWindow", "数据采集通讯状态指示");

enum class Lamp
{
    Green,
    Yellow,
    Red
};

void bringToFront(const Controls& ui, Lamp lamp);
// Which of the three images is in front now.
Lamp frontLamp(const Controls& ui);

// The lamps' tooltips: their own text; on the red one why the port did not open; on all three
// that the adapter echoes what it sends.
void showLampToolTips(const Controls& ui, const port::PortOpenFailure& failure, bool lineEchoes);

} // namespace window
