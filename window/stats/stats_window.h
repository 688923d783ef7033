// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The line's statistics in a window of its own: how the window's requests ended (answered,
// time-outs, CRC errors, exceptions, answers from another station, echoes) and the response time's
// median and 99th percentile, counted as the command line and the station count theirs. It follows
// the line while it is shown and costs the polling nothing while it is not.

#include <QDialog>
#include <QTimer>
#include <array>

class QEvent;
class QLabel;
class QPushButton;

namespace modbus {
class RequestCycle;
struct LineCounters;
} // namespace modbus

namespace window {

class StatsWindow : public QDialog
{
    Q_OBJECT

public:
    // `counters` counts what `cycle` reports; both stay the caller's.
    StatsWindow(modbus::RequestCycle& cycle, modbus::LineCounters& counters, QWidget* parent = nullptr);
    ~StatsWindow() override;

    // Shows the counts as they are now.
    void refresh();
    // Starts the counts again from nothing.
    void reset();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    enum Row
    {
        Requests,
        Answered,
        Timeouts,
        CrcErrors,
        Exceptions,
        ForeignAnswers,
        Echoes,
        Median,
        Percentile99,
        RowCount
    };

    void retranslate();

    modbus::RequestCycle& m_cycle;
    modbus::LineCounters& m_counters;
    std::array<QLabel*, RowCount> m_captions{};
    std::array<QLabel*, RowCount> m_values{};
    QPushButton* m_reset = nullptr;
    QTimer m_refreshTimer;
};

} // namespace window
