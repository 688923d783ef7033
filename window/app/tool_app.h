// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one wiring place: builds the window, the port and the request cycle, runs start-up and
// connects every event of the window to its subsystem's handler.

#include "core/measure/reading.h"
#include "core/modbus/line_statistics.h"
#include "core/modbus/request_cycle.h"
#include "core/port/form_vars.h"
#include "core/port/ms_comm.h"
#include "window/app/context_menu.h"
#include "window/app/later_parts.h"
#include "window/main/cycle_display.h"
#include "window/main/frm_main.h"
#include "window/main/handler_context.h"
#include "window/main/port_settings.h"

#include <QString>
#include <memory>

class QScrollArea;

namespace window {

class LogControl;
class TrendControl;

class StatsWindow;

class ToolApp
{
public:
    // `settingsFolder` holds comm.set (settingsFolderFor the executable's folder, or a test's own).
    explicit ToolApp(const QString& settingsFolder);
    ~ToolApp();

    ToolApp(const ToolApp&) = delete;
    ToolApp& operator=(const ToolApp&) = delete;

    // Runs start-up, then shows the window, inside a scroll area where it does not fit the screen.
    void start();

    FrmMain& window() { return *m_window; }
    const Controls& controls() const { return m_window->controls(); }
    port::FormVars& vars() { return m_vars; }
    port::MSComm& comm() { return *m_comm; }
    HandlerContext& context() { return m_context; }
    // Every answered poll, as numbers, for whatever else listens (a log, a trend).
    measure::ReadingFeed& readings() { return m_readings; }
    PortContext& portContext() { return m_portContext; }
    // The window's right-click menu, where features beside the window add their entries.
    ContextMenu& contextMenu() { return m_contextMenu; }
    // The trend window and the log, both fed by the readings. The trend comes with the module that
    // holds it, loaded here if it is not yet.
    TrendControl& trend();
    LogControl& log() { return *m_log; }
    // The trend window and the calibration assistant, opened from their module (loaded the first
    // time); nothing opens, and the reason is written to the error output, without it.
    void openTrend();
    void openAssistant();
    // The line's statistics, counted since start (or the last reset) whether shown or not.
    void openStatistics();

private:
    void connectEvents();
    void addMenuEntries();
    LaterParts* later();

    std::unique_ptr<FrmMain> m_window;
    port::MSComm* m_comm = nullptr; // owned by the window, like the other components on it
    port::FormVars m_vars;
    CycleDisplay m_cycleDisplay;
    modbus::RequestCycle m_cycle;
    measure::ReadingFeed m_readings;
    HandlerContext m_context;
    PortContext m_portContext;
    ContextMenu m_contextMenu;
    std::unique_ptr<LogControl> m_log;
    modbus::LineCounters m_lineCounters;
    std::unique_ptr<StatsWindow> m_statistics; // made when first opened
    std::unique_ptr<LaterParts> m_later;       // the trend and the assistant, once first opened
    std::unique_ptr<QScrollArea> m_scroller;   // holds the window while it is larger than the screen
};

} // namespace window
