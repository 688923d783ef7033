// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the assistant's pages share in one course: the engine of the session under way, the port
// lent to it, where the session is recorded, and how the writing went.

#include "core/calib/assistant_engine.h"
#include "core/calib/calib_report.h"
#include "window/assistant/assistant_context.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace window::assistant {

class PortLease;
class ReadingPage;

class CourseState : public QObject
{
    Q_OBJECT

public:
    explicit CourseState(const AssistantContext& context);
    ~CourseState() override;

    // Appends the session to the record once, with its outcome and message.
    void record(calib::Outcome outcome, const QString& message);
    // One line onto the record file, if one is named; false, after recordFailed, when it fails.
    bool appendToRecord(const QString& line);
    // The outcome of a course that ends now: calibrated once written and read back, else the
    // failure or abandoned.
    calib::Outcome endingOutcome() const;
    // As if each row had been read: the main window's fields show what the sensor holds now.
    void showInMainWindow();
    // Moves a simulated probe into `reference`, where the tool rehearses a course.
    void followReference(const QString& reference);

    QString transactionText(const modbus::Transaction& t) const;
    QString failureText(const calib::StepFailure& failure) const;
    // The main window's own words for a computation that stopped.
    QString computationMessage() const;

    AssistantContext context;
    // The setup page's record file as typed, and the report's language.
    std::function<QString()> recordPath;
    std::function<calib::ReportLanguage()> language;
    std::unique_ptr<PortLease> lease;
    std::unique_ptr<calib::AssistantEngine> engine;
    ReadingPage* active = nullptr; // the page whose point is being read
    bool recorded = false;
    bool writingStarted = false;
    bool writingEnded = false;
    std::optional<calib::Outcome> failure;
    QString failureMessage;

signals:
    // The record could not be opened or written: `error` says which and why.
    void recordFailed(const QString& error);
};

} // namespace window::assistant
