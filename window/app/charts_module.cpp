// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the module that holds the trend window and the calibration assistant.

#include "window/app/later_parts.h"
#include "window/app/tool_app.h"
#include "window/assistant/assistant_dialog.h"
#include "window/main/controls.h"
#include "window/trend/trend_control.h"

namespace {

class ChartsParts : public window::LaterParts
{
public:
    // Timer2 is dereferenced here, so the tool's controls must exist before the parts are made.
    explicit ChartsParts(window::ToolApp& tool)
        : m_assistant{tool.comm(), *tool.controls().Timer2, tool.controls()}, m_trend(tool.readings())
    {
    }

    window::TrendControl& trend() override { return m_trend; }
    void openTrend() override { m_trend.open(); }
    void openAssistant() override { window::assistant::openAssistant(m_assistant); }

private:
    window::assistant::AssistantContext m_assistant;
    window::TrendControl m_trend;
};

} // namespace

// C linkage keeps the name unmangled, since later_parts.cpp resolves it by that exact string;
// default visibility exports it even where the build hides symbols. Renaming it means changing the
// string and the weak declaration too.
extern "C" __attribute__((visibility("default"))) window::LaterParts*
tr58h61_make_later_parts(window::ToolApp& tool)
{
    // The caller owns the result: makeLaterParts() puts it in a unique_ptr.
    return new ChartsParts(tool);
}
