// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/assistant_dialog.h"

#include "window/assistant/as_found_page.h"
#include "window/assistant/as_left_page.h"
#include "window/assistant/course_state.h"
#include "window/assistant/points_page.h"
#include "window/assistant/port_lease.h"
#include "window/assistant/results_page.h"
#include "window/assistant/setup_page.h"
#include "window/assistant/write_page.h"
#include "window/main/controls.h"

namespace window::assistant {

// Runs one calibration as a wizard, from setup to the as-left check, and routes what the session's
// engine reports to the page it concerns. The pages share one CourseState, which owns the engine
// and the port lease. The constructor makes the pages and wires them to that state; when the setup
// page starts a session, connectEngine() hooks up the new engine. Both onFailed() and done() can
// put the session on record, and the first of them to do so counts.
AssistantDialog::AssistantDialog(const AssistantContext& context, QWidget* parent)
    : QWizard(parent), m_course(std::make_unique<CourseState>(context))
{
    setObjectName(QStringLiteral("calibrationAssistant"));
    setWindowTitle(tr("标定向导"));
    setWizardStyle(QWizard::ClassicStyle);
    setOption(QWizard::NoBackButtonOnLastPage, false);
    CourseState& course = *m_course;
    // Inside the class the enumerators of Page hide the page classes of the same names, hence the
    // full qualification. setPage() below makes the wizard the pages' owner.
    m_setup = new window::assistant::SetupPage(course);
    m_asFound = new window::assistant::AsFoundPage(course);
    m_points = new window::assistant::PointsPage(course);
    m_results = new window::assistant::ResultsPage(course);
    m_write = new window::assistant::WritePage(course);
    m_asLeft = new window::assistant::AsLeftPage(course);
    // By default QWizard goes on to the next higher id, so the order of the Page enum is the order
    // of the course.
    setPage(SetupPage, m_setup);
    setPage(AsFoundPage, m_asFound);
    setPage(PointsPage, m_points);
    setPage(ResultsPage, m_results);
    setPage(WritePage, m_write);
    setPage(AsLeftPage, m_asLeft);
    course.recordPath = [setup = m_setup] { return setup->recordPath(); };
    course.language = [setup = m_setup] { return setup->reportLanguage(); };
    connect(&course, &CourseState::recordFailed, m_write, &window::assistant::WritePage::addRecordError);
    connect(m_setup, &window::assistant::SetupPage::sessionStarted, this, &AssistantDialog::connectEngine);
    // Once written, the course only goes on: the values before are gone from the sensor.
    setOption(QWizard::DisabledBackButtonOnLastPage, true);
    setButtonText(QWizard::NextButton, tr("下一步 >"));
    setButtonText(QWizard::BackButton, tr("< 上一步"));
    setButtonText(QWizard::FinishButton, tr("完成"));
    setButtonText(QWizard::CancelButton, tr("取消"));
    resize(820, 720);
}

// Records a session whose dialog is destroyed without done(), as when its parent window goes. The
// pages are still alive here, so recordPath() can ask the setup page. The engine goes before the
// lease, so that the window's polling does not resume while it exists.
AssistantDialog::~AssistantDialog()
{
    if (!m_course->recorded && m_course->engine)
        m_course->record(m_course->endingOutcome(), m_course->failureMessage);
    m_course->engine.reset();
    m_course->lease.reset();
}

calib::AssistantEngine* AssistantDialog::engine()
{
    return m_course->engine.get();
}

bool AssistantDialog::recorded() const
{
    return m_course->recorded;
}

void AssistantDialog::connectEngine()
{
    calib::AssistantEngine* engine = m_course->engine.get();
    CourseState* course = m_course.get();
    connect(engine, &calib::AssistantEngine::asFoundRead, m_asFound,
            &window::assistant::AsFoundPage::showAsFound);
    // The page is looked up at each sample, so one connection serves whichever reading page is
    // active; with none active the value is dropped.
    connect(engine, &calib::AssistantEngine::sampled, this, [course](double value) {
        if (course->active)
            course->active->onSampled(value);
    });
    connect(engine, &calib::AssistantEngine::sampleFailed, this, [course](const modbus::Transaction& t) {
        if (course->active)
            course->active->onSampleFailed(t);
    });
    connect(engine, &calib::AssistantEngine::registerWritten, m_write,
            &window::assistant::WritePage::onRegisterWritten);
    connect(engine, &calib::AssistantEngine::verified, m_write, &window::assistant::WritePage::onVerified);
    connect(engine, &calib::AssistantEngine::verificationReading, m_write,
            &window::assistant::WritePage::showVerificationReading);
    connect(engine, &calib::AssistantEngine::failed, this, &AssistantDialog::onFailed);
}

void AssistantDialog::onFailed(const calib::StepFailure& f)
{
    const QString text = m_course->failureText(f);
    // A failed as-found read is only shown. It leaves failure, writingEnded and the record alone,
    // so the session can still be recorded with a later outcome.
    if (currentId() == AsFoundPage) {
        m_asFound->showFailure(text);
        return;
    }
    using K = calib::StepFailure::Kind;
    m_course->failure = f.kind == K::ReadBackDiffers ? calib::Outcome::ReadBackDiffers
                        : f.kind == K::Refused       ? calib::Outcome::Refused
                        : f.kind == K::NotComputed   ? calib::Outcome::NotComputed
                                                     : calib::Outcome::Failed;
    m_course->failureMessage = text;
    m_write->showFailure(text);
    // What reached the sensor is shown in the main window all the same.
    m_course->showInMainWindow();
    // With failure set as well, endingOutcome() gives that failure, not Calibrated.
    m_course->writingEnded = true;
    m_course->record(*m_course->failure, text);
    emit m_write->completeChanged();
}

void AssistantDialog::done(int result)
{
    if (m_course->engine) {
        // Closed before the end: nothing more goes out, and the session is kept as abandoned.
        if (!m_course->recorded) {
            // Written and read back, the as-left check cut short: calibrated all the same.
            const calib::Outcome outcome = m_course->endingOutcome();
            m_course->engine->abandon();
            m_course->record(outcome, m_course->failureMessage);
        }
        m_course->engine->stopSampling();
    }
    m_course->lease.reset();
    QWizard::done(result);
}

AssistantDialog* openAssistant(const AssistantContext& context)
{
    // The dialog deletes itself once closed, so the returned pointer is good only until then.
    // show() returns at once, and what the context refers to has to outlive the dialog.
    auto* dialog = new AssistantDialog(context, context.ui.frmMain);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->show();
    return dialog;
}

} // namespace window::assistant
