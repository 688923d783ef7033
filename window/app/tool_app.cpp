// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/app/tool_app.h"

#include "core/text/translated.h"
#include "window/address/address_handlers.h"
#include "window/app/language_entries.h"
#include "window/app/network_entry.h"
#include "window/calib/calib_handlers.h"
#include "window/log/log_control.h"
#include "window/main/controls.h"
#include "window/main/file_choice.h"
#include "window/main/language_choice.h"
#include "window/main/screen_fit.h"
#include "window/measure/measure_handlers.h"
#include "window/network/network_choice.h"
#include "window/params/params_handlers.h"
#include "window/stats/stats_window.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

namespace window {

namespace {

// Builds the whole tool around one window and joins its signals to the handlers. The constructor
// makes the port, the request cycle and the two contexts, registers the decoders, and then
// connects the events and fills the right-click menu. The handlers share state through those
// contexts, which hold references to the tool's own members, so the tool must stay in place while
// the window lives. Running start() afterwards settles which network line to open, runs start-up
// and shows the window. The trend, the assistant and the statistics are made when first asked for.
port::MSComm* makePort(QObject* owner)
{
    auto* comm = new port::MSComm(owner);
    comm->setObjectName(QStringLiteral("MSComm1"));
    return comm;
}

} // namespace

// Members are built in the order the class declares them, whatever the order here: the window
// comes first because the port and the controls are taken from it, and the readings come before
// the context that refers to them. Moving a declaration can leave a reference to something not yet
// built.
ToolApp::ToolApp(const QString& settingsFolder)
    : m_window(std::make_unique<FrmMain>()), m_comm(makePort(m_window.get())),
      m_cycleDisplay(m_window->controls(), *m_comm),
      m_cycle(m_vars, *m_comm, m_cycleDisplay), m_context{m_window->controls(), m_vars, *m_comm, m_cycle,
                                                          m_readings},
      m_portContext{m_window->controls(), m_vars, *m_comm, settingsFolder}, m_contextMenu(*m_window),
      m_log(std::make_unique<LogControl>(m_readings))
{
    measuring::registerDecoders(m_context);
    parameters::registerDecoders(m_context);
    addressing::registerDecoders(m_context);
    // Counting hangs on the cycle, not on the statistics window, so transactions are counted
    // before that window exists.
    m_cycle.onFinished([this](const modbus::Transaction& t) { m_lineCounters.add(t); });
    connectEvents();
    addMenuEntries();
}

// The scroll area is declared last and so destroyed first, and a QScrollArea deletes the widget it
// holds. Without taking the window out, it would be deleted there and again by m_window.
ToolApp::~ToolApp()
{
    // The window is the tool's own, not the scroll area's.
    if (m_scroller)
        m_scroller->takeWidget();
}

// A failed load leaves m_later null, so the next call tries again and warns again; after a success
// the same parts are returned.
LaterParts* ToolApp::later()
{
    if (!m_later) {
        QString error;
        m_later = makeLaterParts(*this, error);
        if (!m_later)
            qWarning("tr58h61-tool: the trend and the assistant could not be loaded: %s", qPrintable(error));
    }
    return m_later.get();
}

// A reference cannot say that there is no trend, so a failed load ends the program here, where
// openTrend() just does nothing. Call this only where the module is known to load.
TrendControl& ToolApp::trend()
{
    LaterParts* parts = later();
    if (!parts)
        qFatal("tr58h61-tool: no trend without its module");
    return parts->trend();
}

void ToolApp::openTrend()
{
    if (LaterParts* parts = later())
        parts->openTrend();
}

void ToolApp::openAssistant()
{
    if (LaterParts* parts = later())
        parts->openAssistant();
}

void ToolApp::openStatistics()
{
    if (!m_statistics)
        m_statistics = std::make_unique<StatsWindow>(m_cycle, m_lineCounters);
    // For a window already open behind others, show() changes nothing; raising and activating
    // bring it to the front.
    m_statistics->show();
    m_statistics->raise();
    m_statistics->activateWindow();
}

void ToolApp::start()
{
    // A line already set, as main does from the command line, wins over the remembered one. The
    // simulated run clears useRememberedNetworkLine so that a stored line cannot take the place of
    // its port.
    if (!m_portContext.startNetworkLine && m_portContext.useRememberedNetworkLine)
        m_portContext.startNetworkLine = rememberedNetworkLine(toolSettingsPath());
    startUp(m_portContext);
    // Shown last, after start-up has run. The result may be null, which the destructor checks for.
    m_scroller = showFitted(*m_window);
}

void ToolApp::connectEvents()
{
    const Controls& ui = m_window->controls();
    HandlerContext* ctx = &m_context;
    PortContext* port = &m_portContext;
    // No receiver object is given, so each connection lasts as long as its button.
    auto onClick = [](QPushButton* button, auto handler) {
        QObject::connect(button, &QPushButton::clicked, handler);
    };

    // `activated` is the operator's choice, also of the entry already shown; start-up's own
    // selection calls the handler itself.
    QObject::connect(ui.Combo1, &QComboBox::activated, [port](int entry) {
        // QComboBox does not emit `activated` for setCurrentIndex, so a selection made in code
        // neither runs this handler nor alters the remembered line.
        onPortChosen(*port);
        // The operator's choice of a line is the one the next start opens.
        rememberNetworkLine(toolSettingsPath(), networkLineOfEntry(port->ui, entry));
    });
    onClick(ui.cmdCom, [port] { onSaveSettings(*port); });
    QObject::connect(m_window.get(), &FrmMain::textsSet, [port] { showPortTexts(*port); });
    addLanguageEntries(m_contextMenu, toolSettingsPath());
    m_contextMenu.addSeparator();
    QAction* assistant = m_contextMenu.addAction([] { return text::translated("ContextMenu", "标定向导…"); },
                                                 [this] { openAssistant(); });
    assistant->setObjectName(QStringLiteral("calibrationAssistant"));
    addNetworkEntry(m_contextMenu, m_portContext, m_window.get(), toolSettingsPath());
    QObject::connect(m_comm, &port::MSComm::echoFound, [port] { showPortTexts(*port); });
    QObject::connect(m_comm, &port::MSComm::OnComm, [this] {
        // Only a receive event stamps the time of the last answer, but the cycle is told of every
        // event.
        if (m_comm->commEvent() == port::MSComm::comEvReceive)
            m_portContext.lastAnswer = QDateTime::currentDateTime();
        m_cycle.onComm();
    });
    QObject::connect(m_comm, &port::MSComm::portLost, [port] { onPortLost(*port); });
    QObject::connect(m_comm, &port::MSComm::portReturned, [port] { onPortReturned(*port); });

    onClick(ui.comDoOnce, [ctx] { measuring::onDoOnce(*ctx); });
    onClick(ui.cmdOneM, [ctx] { measuring::onStartPolling(*ctx); });
    onClick(ui.cmdStopOnce, [ctx] { measuring::onStopPolling(*ctx); });
    QObject::connect(ui.Timer2, &QTimer::timeout, [ctx] { measuring::onTick(*ctx); });

    // Each lambda copies its row number, so one handler serves all the rows. The read and write
    // buttons are indexed by the same row, so both need at least as many entries as txtsetValue.
    for (int row = 0; row < static_cast<int>(ui.txtsetValue.size()); ++row) {
        onClick(ui.cmdREAD[row], [ctx, row] { parameters::onRead(*ctx, row); });
        onClick(ui.cmdSet[row], [ctx, row] { parameters::onWrite(*ctx, row); });
    }
    for (int k = 0; k < static_cast<int>(ui.cmdREADV.size()); ++k)
        onClick(ui.cmdREADV[k], [ctx, k] { parameters::onReadVoltage(*ctx, k); });
    onClick(ui.Command2, [ctx] { parameters::onReadAll(*ctx); });

    onClick(ui.cmdReadAdd, [ctx] { addressing::onReadAddress(*ctx); });
    onClick(ui.cmdChangeID, [ctx] { addressing::onChangeAddress(*ctx); });

    onClick(ui.cmdCalcute, [ctx] { calibration::onComputeCoefficients(*ctx); });
    onClick(ui.cmdCatalute, [ctx] { calibration::onComputeSlopeAndOffset(*ctx); });
    onClick(ui.Command1, [ctx] { calibration::onReset(*ctx); });
    onClick(ui.txtRead100, [ctx] { calibration::onReadLow(*ctx); });
    onClick(ui.cmdRead0, [ctx] { calibration::onReadHigh(*ctx); });
}

void ToolApp::addMenuEntries()
{
    // Returns a function rather than a text, so the translation is looked up whenever the menu
    // asks. Only the pointer is kept, so `source` must be a string literal.
    const auto text = [](const char* source) {
        return [source] { return QCoreApplication::translate("ToolApp", source); };
    };
    m_contextMenu.addSeparator();
    QAction* trend =
        m_contextMenu.addAction(text(QT_TRANSLATE_NOOP("ToolApp", "趋势图…")), [this] { openTrend(); });
    // The shortcut works on the main window without opening the menu.
    trend->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    trend->setShortcutContext(Qt::WindowShortcut);
    // Qt matches a window shortcut through the widgets its action belongs to, so the action is
    // added to the main window as well as to the menu.
    m_window->addAction(trend);

    LogControl* log = m_log.get();
    QWidget* window = m_window.get();
    QAction* start = m_contextMenu.addAction(
        [log] { return log->menuText(); },
        [log, window] {
            const QString path = chooseFileToWrite(
                window,
                FileQuestion{
                    QCoreApplication::translate("ToolApp", "记录到文件"), QStringLiteral("readings.csv"),
                    QCoreApplication::translate("ToolApp", "CSV (*.csv);;JSON lines (*.jsonl)"), true});
            // An empty path leaves the log as it is.
            if (!path.isEmpty())
                log->start(path);
        });
    // Qt flips the mark of a checkable action on every click, even if no file is then chosen; the
    // beforeShow function below sets it right from the log.
    start->setCheckable(true);
    QAction* stop =
        m_contextMenu.addAction(text(QT_TRANSLATE_NOOP("ToolApp", "停止记录")), [log] { log->stop(); });
    m_contextMenu.addSeparator();
    QAction* statistics = m_contextMenu.addAction(text(QT_TRANSLATE_NOOP("ToolApp", "线路统计…")),
                                                  [this] { openStatistics(); });
    statistics->setObjectName(QStringLiteral("lineStatistics"));
    // The log is asked each time instead of keeping a flag here, because logging can also start
    // outside this menu, as main does for a log file named on the command line.
    m_contextMenu.beforeShow([log, start, stop] {
        start->setChecked(log->isLogging());
        stop->setEnabled(log->isLogging());
    });
}

} // namespace window
