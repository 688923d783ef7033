// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/as_found_page.h"

#include "window/assistant/course_state.h"
#include "window/assistant/page_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace window::assistant {

// Reads the registers through the course's engine as soon as the page is entered and keeps the
// wizard from going on until the session holds their values. The outcome comes back through
// showAsFound() or showFailure(), which are called from outside the page. After a failure the
// button starts the same read again.
AsFoundPage::AsFoundPage(CourseState& course) : m_course(course)
{
    setTitle(tr("标定前的参数"));
    setSubTitle(tr("先读出标定会改变的寄存器，记作标定前的值。"));
    auto* layout = new QVBoxLayout(this);
    m_asFoundTable = makeTable(QStringLiteral("asFoundTable"), {tr("寄存器"), tr("名称"), tr("标定前")});
    layout->addWidget(m_asFoundTable);
    m_asFoundState = new QLabel;
    m_asFoundState->setObjectName(QStringLiteral("asFoundState"));
    m_asFoundState->setWordWrap(true);
    layout->addWidget(m_asFoundState);
    m_readAgain = new QPushButton(tr("重新读取"));
    m_readAgain->setObjectName(QStringLiteral("readAgain"));
    m_readAgain->setVisible(false);
    layout->addWidget(m_readAgain, 0, Qt::AlignLeft);
    connect(m_readAgain, &QPushButton::clicked, this, [this] {
        m_readAgain->setVisible(false);
        m_asFoundState->setText(tr("正在读取……"));
        m_course.engine->readAsFound();
    });
}

// Runs again when the page is entered anew, so rows and messages of an earlier read are cleared
// before the new one starts.
void AsFoundPage::initializePage()
{
    m_asFoundTable->setRowCount(0);
    m_asFoundState->setText(tr("正在读取……"));
    m_readAgain->setVisible(false);
    m_course.engine->readAsFound();
}

// A course with no engine yet counts as incomplete.
bool AsFoundPage::isComplete() const
{
    return m_course.engine && m_course.engine->session().asFound.has_value();
}

// Call only once the session has its as-found values: the optional is dereferenced without a
// check.
void AsFoundPage::showAsFound()
{
    const calib::ReportLanguage language = m_course.language();
    const auto& found = *m_course.engine->session().asFound;
    m_asFoundTable->setRowCount(0);
    for (int i = 0; i < static_cast<int>(found.size()); ++i) {
        const calib::RegisterValue& v = found[static_cast<std::size_t>(i)];
        setCell(m_asFoundTable, i, 0, QString::number(v.reg));
        setCell(m_asFoundTable, i, 1, calib::registerName(v.reg, language));
        setCell(m_asFoundTable, i, 2, calib::registerText(v.reg, v.value));
    }
    m_asFoundTable->resizeColumnsToContents();
    m_asFoundState->setText(tr("已读出 %1 个寄存器。").arg(found.size()));
    // Makes QWizard ask isComplete() again, which enables its Next button.
    emit completeChanged();
}

// The button is hidden whenever a read begins and appears only here.
void AsFoundPage::showFailure(const QString& text)
{
    m_asFoundState->setText(tr("读取失败：") + text);
    m_readAgain->setVisible(true);
}

} // namespace window::assistant
