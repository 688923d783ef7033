// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trend window and the calibration assistant are drawn with Qt Charts, which the window's
// first paint does not need. They are a module of their own (tr58h61-charts.so), loaded when one of
// them is first opened; a program that links them in (a test) takes them from itself instead.

#include <QString>
#include <memory>

namespace window {

class TrendControl;

class ToolApp;

// What the module gives the window: the trend (its ring filling from the first opening) and the
// assistant.
class LaterParts
{
public:
    virtual ~LaterParts() = default;
    virtual TrendControl& trend() = 0;
    virtual void openTrend() = 0;
    virtual void openAssistant() = 0;
};

// Loads the module on first use (once a process) and makes its parts for `tool`; null, and the
// reason in `error`, where it cannot be loaded.
std::unique_ptr<LaterParts> makeLaterParts(ToolApp& tool, QString& error);

} // namespace window

// The module's one entry.
extern "C" window::LaterParts* tr58h61_make_later_parts(window::ToolApp& tool);
