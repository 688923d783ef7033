// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/stats/stats_window.h"

#include "core/modbus/line_statistics.h"
#include "core/modbus/request_cycle.h"
#include "core/numbers/number_rules.h"

#include <QDialogButtonBox>
#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace window {

namespace {

// Often enough to follow a fast poll by eye, rarely enough to cost nothing.
constexpr int kRefreshMs = 250;

// Object names of the value labels, picked by row number in the constructor. The order must follow
// Row, and there must be one name for each row: index 2 is lblTimeouts, as Timeouts is 2.
constexpr const char* kValueNames[] = {"lblRequests",  "lblAnswered",       "lblTimeouts",
                                       "lblCrcErrors", "lblExceptions",     "lblForeignAnswers",
                                       "lblEchoes",    "lblResponseMedian", "lblResponseP99"};

} // namespace

// Keeps references to the cycle and the counters, so both must outlive the window. The timer is
// only set up here; showEvent starts it.
StatsWindow::StatsWindow(modbus::RequestCycle& cycle, modbus::LineCounters& counters, QWidget* parent)
    : QDialog(parent), m_cycle(cycle), m_counters(counters)
{
    setObjectName(QStringLiteral("StatsWindow"));
    setModal(false);
    auto* form = new QFormLayout;
    for (int row = 0; row < RowCount; ++row) {
        m_captions[row] = new QLabel(this);
        m_values[row] = new QLabel(this);
        m_values[row]->setObjectName(QLatin1String(kValueNames[row]));
        m_values[row]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_values[row]->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(m_captions[row], m_values[row]);
    }
    m_reset = new QPushButton(this);
    m_reset->setObjectName(QStringLiteral("cmdReset"));
    // Push buttons in a dialog are auto-default, so without this Enter could press the button and
    // wipe the counts.
    m_reset->setAutoDefault(false);
    connect(m_reset, &QPushButton::clicked, this, &StatsWindow::reset);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_reset, QDialogButtonBox::ResetRole);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);

    m_refreshTimer.setInterval(kRefreshMs);
    connect(&m_refreshTimer, &QTimer::timeout, this, &StatsWindow::refresh);
    // Writes to every caption and to the reset button, so it has to come after all of them are
    // made.
    retranslate();
    refresh();
}

StatsWindow::~StatsWindow() = default;

void StatsWindow::refresh()
{
    // A request whose time-out has passed counts as one now, not when the next request goes out.
    m_cycle.settle();
    const modbus::LineCounters& c = m_counters;
    // In the order of Row from Requests to Echoes, because the loop below uses one index for both.
    // A new count needs its place here, in Row, in the names and in the captions.
    const std::uint64_t counts[] = {c.requests,   c.answered,       c.timeouts, c.crcErrors,
                                    c.exceptions, c.foreignAnswers, c.echoes};
    for (int row = Requests; row <= Echoes; ++row)
        m_values[row]->setText(QString::number(counts[row]));
    // The unit is added only when there is a time; without one, the text millisecondsText gives
    // for nullopt stands alone.
    const auto time = [](std::optional<std::int64_t> us) {
        return us ? tr("%1 ms").arg(num::millisecondsText(us)) : num::millisecondsText(us);
    };
    m_values[Median]->setText(time(c.responseQuantileUs(0.5)));
    m_values[Percentile99]->setText(time(c.responseQuantileUs(0.99)));
}

void StatsWindow::reset()
{
    // Assigns through the reference, so the caller's own counters are cleared, not a copy held by
    // the window.
    m_counters = modbus::LineCounters{};
    refresh();
}

void StatsWindow::retranslate()
{
    setWindowTitle(tr("线路统计"));
    // Indexed by Row like the names and counts, so a caption out of order would label another
    // row's value.
    const QString captions[] = {tr("请求"),    tr("应答"),           tr("超时"),
                                tr("CRC错误"), tr("异常应答"),       tr("其他站号应答"),
                                tr("回波"),    tr("响应时间中位数"), tr("响应时间99%分位")};
    for (int row = 0; row < RowCount; ++row)
        m_captions[row]->setText(captions[row]);
    m_reset->setText(tr("重置"));
    // The median and percentile texts hold the translated unit, so the values are made again too,
    // not just the captions.
    refresh();
}

void StatsWindow::changeEvent(QEvent* event)
{
    // The language chosen from the main window's menu reaches every window.
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QDialog::changeEvent(event);
}

void StatsWindow::showEvent(QShowEvent* event)
{
    // The timer first fires 250 ms after its start; refreshing here keeps old counts from showing
    // until then.
    refresh();
    m_refreshTimer.start();
    QDialog::showEvent(event);
}

void StatsWindow::hideEvent(QHideEvent* event)
{
    // While hidden, the window no longer settles the cycle or updates its labels by timer; the
    // next showEvent catches up at once.
    m_refreshTimer.stop();
    QDialog::hideEvent(event);
}

} // namespace window
