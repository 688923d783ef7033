// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The trend beside the main window: its ring starts filling when it is first opened and goes on
// while it is closed, so that opening it again shows every reading since the first opening.

#include <cstdint>
#include <memory>

namespace measure {
class ReadingFeed;
}
namespace trend {
class TrendRecorder;
}
namespace window {

class TrendWindow;

class TrendControl
{
public:
    explicit TrendControl(measure::ReadingFeed& feed);
    ~TrendControl();

    // Shows the trend window (made, and its recording started, the first time) and raises it.
    void open();
    // Null until first opened.
    TrendWindow* window() { return m_window.get(); }
    const trend::TrendRecorder* recorder() const { return m_recorder.get(); }

private:
    measure::ReadingFeed& m_feed;
    std::unique_ptr<trend::TrendRecorder> m_recorder;
    std::unique_ptr<TrendWindow> m_window;
};

} // namespace window
