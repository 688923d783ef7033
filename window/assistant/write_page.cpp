// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/write_page.h"

#include "core/calib/calib_session.h"
#include "core/measure/reading.h"
#include "window/assistant/course_state.h"
#include "window/assistant/page_parts.h"

#include <QAbstractButton>
#include <QJsonObject>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWizard>

namespace window::assistant {

// Writes the computed values to the sensor when the button is pressed and shows the progress the
// engine's run brings. startWriting() puts a start entry in the record, if a record file is set,
// and then hands over to the engine. onRegisterWritten() adds a table row and a record line for a
// register, and onVerified() shows the final readings and completes the page. The flags
// writingStarted and writingEnded live in the shared course, so they outlast a visit to this page
// and are reset by the setup page.
WritePage::WritePage(CourseState& course) : m_course(course)
{
    setTitle(tr("写入与验证"));
    setSubTitle(tr("按\"写入\"把新值写入传感器，每个值写后读回比较；然后显示标定后的读数。"));
    auto* layout = new QVBoxLayout(this);
    m_write = new QPushButton(tr("写入"));
    m_write->setObjectName(QStringLiteral("write"));
    layout->addWidget(m_write, 0, Qt::AlignLeft);
    m_writeTable =
        makeTable(QStringLiteral("writeTable"), {tr("寄存器"), tr("名称"), tr("写入"), tr("读回")});
    layout->addWidget(m_writeTable);
    m_writeState = new QLabel;
    m_writeState->setObjectName(QStringLiteral("writeState"));
    m_writeState->setWordWrap(true);
    layout->addWidget(m_writeState);
    m_verification = new QLabel;
    m_verification->setObjectName(QStringLiteral("verification"));
    layout->addWidget(m_verification);
    connect(m_write, &QPushButton::clicked, this, &WritePage::startWriting);
}

void WritePage::initializePage()
{
    m_writeTable->setRowCount(0);
    m_writeState->clear();
    m_verification->clear();
    // Stays off on a return to the page once writing has begun, so a session is not written twice.
    m_write->setEnabled(!m_course.writingStarted);
}

bool WritePage::isComplete() const
{
    return m_course.writingEnded;
}

void WritePage::startWriting()
{
    m_writeState->setText(tr("正在写入……"));
    // The record shows the run before the sensor changes, and each register as it is written: a
    // tool killed half-way leaves a run that reads as abandoned with what it wrote.
    calib::Session& s = m_course.engine->session();
    // Without a record file no run id is made here, and onRegisterWritten() then records nothing
    // either.
    if (!m_course.recordPath().trimmed().isEmpty()) {
        s.run = calib::newRunId();
        QJsonObject started = calib::recordObject(s);
        // insert() replaces a key that is already there, so these two hold whatever recordObject()
        // put in.
        started.insert(QStringLiteral("event"), QStringLiteral("started"));
        started.insert(QStringLiteral("outcome"), QStringLiteral("unfinished"));
        if (!m_course.appendToRecord(calib::recordLine(started))) {
            // The id is dropped again because no start entry carries it. Nothing has been written
            // and the button is still enabled, so the operator can try again.
            s.run.clear();
            m_writeState->setText(m_writeState->text() + QLatin1Char('\n') + tr("未写入传感器。"));
            return;
        }
    }
    m_course.writingStarted = true;
    m_write->setEnabled(false);
    // Going back to the setup page and on again would replace the engine while it is writing.
    wizard()->button(QWizard::BackButton)->setEnabled(false);
    m_course.engine->writeAndVerify();
}

void WritePage::onRegisterWritten(int reg, std::uint16_t value, std::uint16_t readBack)
{
    // The run id ties this line to the start entry; an empty one means the run is not being
    // recorded.
    const QString run = m_course.engine->session().run;
    if (!run.isEmpty())
        m_course.appendToRecord(calib::writtenLine(run, {reg, value}, readBack));
    // Read once, before the first cell is set, so that all four cells land in the same row.
    const int row = m_writeTable->rowCount();
    setCell(m_writeTable, row, 0, QString::number(reg));
    setCell(m_writeTable, row, 1, calib::registerName(reg, m_course.language()));
    setCell(m_writeTable, row, 2, calib::registerText(reg, value));
    setCell(m_writeTable, row, 3, calib::registerText(reg, readBack));
    m_writeTable->scrollToBottom();
}

// Ends a run in which all registers read back as written. The averaged readings are optional as a
// whole and one by one; a missing one shows as a dash.
void WritePage::onVerified()
{
    m_course.showInMainWindow();
    const auto& v = m_course.engine->session().verification;
    m_writeState->setText(tr("全部写入并读回一致。"));
    if (v)
        m_verification->setText(tr("标定后读数（%1 次平均）：水分 %2 %，温度 %3 ℃，原始值 %4")
                                    .arg(v->readings)
                                    .arg(v->moisture ? number(*v->moisture, 1) : QStringLiteral("-"),
                                         v->temperature ? number(*v->temperature, 1) : QStringLiteral("-"),
                                         v->raw ? number(*v->raw, 1) : QStringLiteral("-")));
    // Set before the signal, since the wizard answers it by calling isComplete(), which returns
    // this flag.
    m_course.writingEnded = true;
    // Recorded once the points are checked as left, or when the assistant closes before.
    emit completeChanged();
}

// Shows a single reading in the label that onVerified() fills with the averages.
void WritePage::showVerificationReading(const measure::Reading& r)
{
    m_verification->setText(tr("标定后读数：水分 %1 %，温度 %2 ℃")
                                .arg(r.moisture ? number(*r.moisture, 1) : QStringLiteral("-"),
                                     r.temperature ? number(*r.temperature, 1) : QStringLiteral("-")));
}

// Replaces the state text and turns it red, but leaves writingEnded alone, so a failure does not
// complete the page.
void WritePage::showFailure(const QString& text)
{
    m_writeState->setText(tr("失败：") + text);
    m_writeState->setStyleSheet(QStringLiteral("color: #c00000"));
}

// Appended, so the state or failure already shown stays readable.
void WritePage::addRecordError(const QString& error)
{
    m_writeState->setText(m_writeState->text() + QLatin1Char('\n') + error);
}

} // namespace window::assistant
