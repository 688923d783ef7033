// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calibration assistant: a window of its own that walks a technician through a moisture or a
// PT100 calibration. It reads what the sensor holds, waits at each point until the raw reading has
// settled, computes with the main window's calibration math, writes each value with a read-back,
// shows the reading after, appends the session to the record and lays its report out as a PDF.
// It borrows the main window's port for as long as it is open (port_lease.h). Each step is a page
// of its own; the dialog hands them the engine's events.

#include "core/calib/assistant_engine.h"
#include "window/assistant/assistant_context.h"

#include <QWizard>
#include <memory>

namespace window::assistant {

class AsFoundPage;
class AsLeftPage;
class CourseState;
class PointsPage;
class ResultsPage;
class SetupPage;
class WritePage;

class AssistantDialog : public QWizard
{
    Q_OBJECT

public:
    // The pages' ids, in the course's order.
    enum Page
    {
        SetupPage,
        AsFoundPage,
        PointsPage,
        ResultsPage,
        WritePage,
        AsLeftPage,
    };

    explicit AssistantDialog(const AssistantContext& context, QWidget* parent = nullptr);
    ~AssistantDialog() override;

    // The engine of the session under way; null before the first page is left.
    calib::AssistantEngine* engine();
    // Whether the session has gone to the record (or there was no record to go to).
    bool recorded() const;

    void done(int result) override;

private:
    // The new engine's events, to the pages they concern.
    void connectEngine();
    void onFailed(const calib::StepFailure& failure);

    std::unique_ptr<CourseState> m_course;
    window::assistant::SetupPage* m_setup = nullptr;
    window::assistant::AsFoundPage* m_asFound = nullptr;
    window::assistant::PointsPage* m_points = nullptr;
    window::assistant::ResultsPage* m_results = nullptr;
    window::assistant::WritePage* m_write = nullptr;
    window::assistant::AsLeftPage* m_asLeft = nullptr;
};

// Opens the assistant over the tool's main window (modal: the window's own requests wait).
AssistantDialog* openAssistant(const AssistantContext& context);

} // namespace window::assistant
