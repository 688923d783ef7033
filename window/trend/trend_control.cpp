// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/trend/trend_control.h"

#include "core/trend/trend_recorder.h"
#include "window/trend/trend_window.h"

#include <QDateTime>

namespace window {

// Makes the recorder and its window together on the first open, in that order because the window
// refers to the recorder.
TrendControl::TrendControl(measure::ReadingFeed& feed) : m_feed(feed) {}

// Members go in reverse order: the window before the recorder it refers to.
TrendControl::~TrendControl() = default;

void TrendControl::open()
{
    if (!m_recorder) {
        m_recorder = std::make_unique<trend::TrendRecorder>(m_feed);
        m_window = std::make_unique<TrendWindow>(*m_recorder, QDateTime::currentMSecsSinceEpoch());
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

} // namespace window
