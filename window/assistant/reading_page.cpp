// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/reading_page.h"

#include "window/assistant/course_state.h"
#include "window/assistant/page_parts.h"
#include "window/assistant/trend_view.h"

#include <QLabel>
#include <QPushButton>

namespace window::assistant {

// Shows the readings of the point under way and decides when it can be captured. Each sample goes
// to the trend, then updateState() judges the engine's stability window and sets the capture
// button. The derived page creates the widgets, adds its own condition in readyToCapture() and
// does the capturing in captureNow().
ReadingPage::ReadingPage(CourseState& course) : m_course(course) {}

void ReadingPage::onSampled(double value)
{
    m_trend->add(value);
    updateState();
    const calib::AssistantEngine& engine = *m_course.engine;
    QString live = tr("原始值：%1").arg(number(value, 0));
    if (const auto reported = engine.reportedMean())
        live += engine.course() == calib::Course::Moisture ? tr("，读数 %1 %").arg(number(*reported, 1))
                                                           : tr("，读数 %1 ℃").arg(number(*reported, 1));
    m_live->setText(live);
    // Takes off the red that a failed sample put on.
    m_live->setStyleSheet(QString());
    // Comes last because captureNow() may move on to another point. The button's state, set by
    // updateState() above, already stands for a stable reading and a page ready to capture.
    if (engine.stabilitySettings().autoCapture && m_capture->isEnabled())
        captureNow();
}

void ReadingPage::onSampleFailed(const modbus::Transaction& t)
{
    m_live->setText(tr("原始值：%1").arg(m_course.transactionText(t)));
    m_live->setStyleSheet(QStringLiteral("color: #c00000"));
    updateState();
}

void ReadingPage::updateState()
{
    // A page that is not being read, whose reference field may still change, must not be redrawn
    // from another page's readings.
    if (!m_course.engine || m_course.active != this)
        return;
    const calib::AssistantEngine& engine = *m_course.engine;
    const calib::StabilityWindow& w = engine.window();
    const bool stable = w.stable();
    const auto& s = engine.stabilitySettings();
    m_trend->setBand(w.mean(), s.bound, stable);
    if (!w.spread())
        m_stability->setText(tr("等待读数……"));
    else if (stable)
        m_stability->setText(tr("稳定：最近 %1 个读数的波动 %2，平均 %3")
                                 .arg(w.count())
                                 .arg(number(*w.spread(), 1), number(*w.mean(), 2)));
    else
        m_stability->setText(tr("未稳定：最近 %1 个读数的波动 %2（需要至少 %3 个读数，波动不超过 %4）")
                                 .arg(w.count())
                                 .arg(number(*w.spread(), 1))
                                 .arg(s.minReadings)
                                 .arg(number(s.bound, 1)));
    m_stability->setStyleSheet(stable ? QStringLiteral("color: #007000") : QStringLiteral("color: #a06000"));
    m_capture->setEnabled(stable && readyToCapture());
}

} // namespace window::assistant
