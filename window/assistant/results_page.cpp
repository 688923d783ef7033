// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/results_page.h"

#include "core/params/param_logic.h"
#include "core/params/register_map.h"
#include "window/assistant/course_state.h"
#include "window/assistant/page_parts.h"

#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace window::assistant {

namespace {

// Runs the course's computation when the page is shown and lists each computed register beside its
// value from before calibration, with the difference between them. The course's engine must exist
// by then, as initializePage() uses it unchecked, while isComplete() also copes without one and
// lets the wizard go on only after a computation that succeeded. A register with no earlier value
// still gets its row, with the before and difference cells empty.
std::optional<std::uint16_t> valueOf(const std::vector<calib::RegisterValue>& values, int reg)
{
    for (const auto& v : values) {
        if (v.reg == reg)
            return v.value;
    }
    return std::nullopt;
}

} // namespace

ResultsPage::ResultsPage(CourseState& course) : m_course(course)
{
    setTitle(tr("计算结果"));
    setSubTitle(tr("与主窗口的\"计算\"按钮相同的计算。左边是标定前的值，右边是新值。"));
    auto* layout = new QVBoxLayout(this);
    m_resultTable = makeTable(QStringLiteral("resultTable"),
                              {tr("寄存器"), tr("名称"), tr("标定前"), tr("新值"), tr("差值")});
    layout->addWidget(m_resultTable);
    m_resultMessage = new QLabel;
    m_resultMessage->setObjectName(QStringLiteral("resultMessage"));
    m_resultMessage->setStyleSheet(QStringLiteral("color: #c00000"));
    m_resultMessage->setWordWrap(true);
    layout->addWidget(m_resultMessage);
}

bool ResultsPage::isComplete() const
{
    return m_course.engine && m_course.engine->computation().ok();
}

void ResultsPage::initializePage()
{
    const calib::Computation& c = m_course.engine->compute();
    const calib::ReportLanguage language = m_course.language();
    // Emptied first, so that coming back to the page does not leave rows of a longer, earlier
    // result below the new ones.
    m_resultTable->setRowCount(0);
    m_resultMessage->setText(c.ok() ? QString() : m_course.computationMessage());
    const auto& found = m_course.engine->session().asFound;
    for (int i = 0; i < static_cast<int>(c.values.size()); ++i) {
        const calib::ComputedValue& v = c.values[static_cast<std::size_t>(i)];
        // Nothing when the session has no as-found values at all, or when they lack this register.
        const auto before = found ? valueOf(*found, v.reg) : std::nullopt;
        setCell(m_resultTable, i, 0, QString::number(v.reg));
        setCell(m_resultTable, i, 1, calib::registerName(v.reg, language));
        setCell(m_resultTable, i, 2, before ? calib::registerText(v.reg, *before) : QString());
        setCell(m_resultTable, i, 3, v.text);
        QString difference;
        if (before && v.value) {
            const int row = params::rowOfRegister(v.reg);
            const double scale = params::kRegisterMap[static_cast<std::size_t>(row)].scale;
            // Between the numbers as shown: 65535 in a coefficient is -0.001, not 65.535.
            const double d = static_cast<double>(params::readAllValue(row, *v.value) -
                                                 params::readAllValue(row, *before)) /
                             scale;
            // As many decimals as the scale has zeros for 1000 and 10, none for other scales. With
            // scale 1000, 65535 before and 12 now are -1 and 12, so the cell shows 13 / 1000 =
            // 0.013.
            difference = QString::number(d, 'f', scale == 1000 ? 3 : scale == 10 ? 1 : 0);
        }
        setCell(m_resultTable, i, 4, difference);
    }
    m_resultTable->resizeColumnsToContents();
    // The wizard asks isComplete() again on this signal; without it the Next button would keep the
    // state from before the computation.
    emit completeChanged();
}

} // namespace window::assistant
