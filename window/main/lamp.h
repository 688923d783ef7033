// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The status lamp: three images stacked at one place; the one brought to the front is seen.

struct Controls;

enum class Lamp
{
    Green,
    Yellow,
    Red
};

void bringToFront(const Controls& ui, Lamp lamp);
// Which of the three images is in front now.
Lamp frontLamp(const Controls& ui);
