// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/as_left_page.h"

#include "window/assistant/course_state.h"
#include "window/assistant/page_parts.h"
#include "window/assistant/report_pdf.h"
#include "window/assistant/trend_view.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace window::assistant {

// Takes the points chosen for checking one after another, captures a reading at each and ends with
// the course's verdict and a report. initializePage() selects the first point; captureNow() stores
// a reading through the engine and moves to the next, until finishAsLeft() closes the check and
// lets the wizard finish. The session held by the engine is the shared record: the table, the
// verdicts and the PDF are all drawn from it, while the page keeps just its place in the list of
// points and whether it is done.
AsLeftPage::AsLeftPage(CourseState& course) : ReadingPage(course)
{
    setTitle(tr("标定后复测"));
    setSubTitle(tr("把探头依次放回参考点，读数稳定后按\"采集\"：记下标定后的读数、误差和判定。"));
    auto* layout = new QVBoxLayout(this);
    m_leftTable =
        makeTable(QStringLiteral("leftTable"), {tr("点"), tr("参考值"), tr("标定前读数"), tr("误差"),
                                                tr("标定后读数"), tr("误差"), tr("允差"), tr("判定")});
    m_leftTable->setMaximumHeight(190);
    layout->addWidget(m_leftTable);
    m_leftTitle = new QLabel;
    m_leftTitle->setObjectName(QStringLiteral("leftTitle"));
    layout->addWidget(m_leftTitle);
    auto* row = new QHBoxLayout;
    m_live = new QLabel;
    m_live->setObjectName(QStringLiteral("leftLive"));
    m_capture = new QPushButton(tr("采集"));
    m_capture->setObjectName(QStringLiteral("leftCapture"));
    m_capture->setEnabled(false);
    row->addWidget(m_live, 1);
    row->addWidget(m_capture);
    layout->addLayout(row);
    m_stability = new QLabel;
    m_stability->setObjectName(QStringLiteral("leftStability"));
    layout->addWidget(m_stability);
    m_trend = new TrendView;
    layout->addWidget(m_trend, 1);
    m_courseVerdict = new QLabel;
    m_courseVerdict->setObjectName(QStringLiteral("courseVerdict"));
    m_courseVerdict->setWordWrap(true);
    layout->addWidget(m_courseVerdict);

    auto* pdfRow = new QHBoxLayout;
    m_pdfPath = new QLineEdit;
    m_pdfPath->setObjectName(QStringLiteral("pdfPath"));
    m_savePdf = new QPushButton(tr("保存PDF报告"));
    m_savePdf->setObjectName(QStringLiteral("savePdf"));
    pdfRow->addWidget(new QLabel(tr("报告：")));
    pdfRow->addWidget(m_pdfPath);
    pdfRow->addWidget(m_savePdf);
    layout->addLayout(pdfRow);
    m_pdfState = new QLabel;
    m_pdfState->setObjectName(QStringLiteral("pdfState"));
    layout->addWidget(m_pdfState);
    connect(m_savePdf, &QPushButton::clicked, this, &AsLeftPage::savePdf);
    connect(m_capture, &QPushButton::clicked, this, &AsLeftPage::captureNow);
}

// Sets the page up afresh at each entry, then either starts the first point or, where there is
// nothing to check, goes straight to the end state.
void AsLeftPage::initializePage()
{
    m_pdfState->clear();
    m_courseVerdict->clear();
    const QString record = m_course.recordPath();
    const QString folder = record.isEmpty() ? QDir::homePath() : QFileInfo(record).absolutePath();
    // The report is proposed beside the course's record, or in the home folder where there is no
    // record. A session started on 5 March 2024 at 14:07:09 gives calibration-20240305-140709.pdf.
    m_pdfPath->setText(QDir(folder).filePath(
        QStringLiteral("calibration-%1.pdf")
            .arg(m_course.engine->session().started.toString(QStringLiteral("yyyyMMdd-HHmmss")))));
    showLeftTable();
    const auto& order = m_course.engine->session().asLeftPoints;
    // After writes that stopped there is no new curve to check.
    if (m_course.failure || order.empty()) {
        // Finishing at once sets m_leftDone, without which the wizard could not be completed after
        // a failed write or with no points to check.
        m_leftTitle->setText(m_course.failure ? tr("写入未完成：不复测。") : QString());
        finishAsLeft();
        return;
    }
    m_course.engine->setPhase(calib::AssistantEngine::Phase::AsLeft);
    m_leftIndex = 0;
    m_leftDone = false;
    // No report can be saved until finishAsLeft() enables the button again, so a PDF is not
    // written from a half-checked course.
    m_savePdf->setEnabled(false);
    selectLeftPoint(order.front());
}

bool AsLeftPage::isComplete() const
{
    return m_leftDone;
}

bool AsLeftPage::readyToCapture() const
{
    return m_course.engine->reportedMean().has_value();
}

// The index moves on only after the engine has accepted the capture; a refused one leaves the same
// point selected. Once the last point is done the index equals the list's size, and further calls
// return at once.
void AsLeftPage::captureNow()
{
    const auto& order = m_course.engine->session().asLeftPoints;
    if (m_leftIndex >= order.size() || !m_course.engine->capture(QString()))
        return;
    // Redrawn before the next point is selected, because selectLeftPoint() highlights a row of
    // this table.
    showLeftTable();
    if (++m_leftIndex < order.size())
        selectLeftPoint(order[m_leftIndex]);
    else
        finishAsLeft();
}

// `point` is an index into the session's points, while m_leftIndex is the place in the as-left
// list. With a list of 0 and 2, the second step has point 2 and index 1, and the title reads point
// 3, number 2 of 2.
void AsLeftPage::selectLeftPoint(int point)
{
    const calib::Session& s = m_course.engine->session();
    const QString reference = s.points[static_cast<std::size_t>(point)].reference;
    const QString unit = s.course == calib::Course::Pt100 ? QStringLiteral("Ω") : QStringLiteral("%");
    m_leftTitle->setText(tr("第%1点：把探头放入参考 %2 %3（第 %4 个，共 %5 个）")
                             .arg(point + 1)
                             .arg(reference, unit)
                             .arg(m_leftIndex + 1)
                             .arg(s.asLeftPoints.size()));
    m_course.active = this;
    // The last point's curve and raw value are cleared before sampling starts, so they cannot be
    // taken for readings at this reference.
    m_trend->clear();
    m_live->setText(tr("原始值：-"));
    m_leftTable->selectRow(point);
    m_course.followReference(reference);
    m_course.engine->startSampling(point);
    updateState();
}

QString AsLeftPage::verdictText(calib::Verdict verdict) const
{
    switch (verdict) {
    case calib::Verdict::Pass:
        return tr("合格");
    case calib::Verdict::Fail:
        return tr("不合格");
    case calib::Verdict::NotJudged:
        // Leaves the switch for the return below it. With no default case, a compiler can warn
        // when a new verdict is not handled.
        break;
    }
    return tr("未判定");
}

// Rebuilds every row from the session, including points that are not checked again; values not yet
// known give empty cells.
void AsLeftPage::showLeftTable()
{
    const calib::Session& s = m_course.engine->session();
    const int count = static_cast<int>(s.points.size());
    m_leftTable->setRowCount(count);
    // Puts a plus sign before errors of zero and above, so 0.35 starts with "+"; no error gives an
    // empty text.
    auto signedNumber = [](const std::optional<double>& e) {
        if (!e)
            return QString();
        return (*e >= 0 ? QStringLiteral("+") : QString()) + number(*e, 2);
    };
    for (int k = 0; k < count; ++k) {
        const calib::CalibrationPoint& p = s.points[static_cast<std::size_t>(k)];
        // The resistance course names its rows instead of numbering them: row 0 is the low
        // temperature and any other the high one.
        setCell(m_leftTable, k, 0,
                s.course == calib::Course::Pt100 ? (k == 0 ? tr("低温点") : tr("高温点"))
                                                 : QString::number(k + 1));
        setCell(m_leftTable, k, 1, p.reference);
        setCell(m_leftTable, k, 2, p.found ? number(*p.found, 2) : QString());
        setCell(m_leftTable, k, 3, signedNumber(calib::foundError(s, k)));
        setCell(m_leftTable, k, 4, p.left ? number(*p.left, 2) : QString());
        setCell(m_leftTable, k, 5, signedNumber(calib::leftError(s, k)));
        setCell(m_leftTable, k, 6, s.tolerance ? QStringLiteral("± ") + number(*s.tolerance, 2) : QString());
        // The verdict stays blank until the point has its reading as left, so a point still
        // waiting is not shown as "not judged".
        setCell(m_leftTable, k, 7, p.left ? verdictText(calib::pointVerdict(s, k)) : QString());
    }
    m_leftTable->resizeColumnsToContents();
}

// Reached after the last capture and also straight from initializePage(), when no sampling was
// begun on this page.
void AsLeftPage::finishAsLeft()
{
    m_course.engine->stopSampling();
    m_course.active = nullptr;
    m_capture->setEnabled(false);
    // Must be set before completeChanged is emitted, since the wizard calls isComplete() in answer
    // to it.
    m_leftDone = true;
    const calib::Session& s = m_course.engine->session();
    const calib::Verdict verdict = calib::courseVerdict(s);
    // Without a tolerance there is nothing to judge against, so the text says that instead of
    // giving a verdict.
    m_courseVerdict->setText(s.tolerance ? tr("结论：%1").arg(verdictText(verdict))
                                         : tr("结论：未给出允差，不作判定。"));
    // The empty style for an unjudged course also removes a colour left from an earlier pass
    // through the page.
    m_courseVerdict->setStyleSheet(verdict == calib::Verdict::Fail   ? QStringLiteral("color: #c00000")
                                   : verdict == calib::Verdict::Pass ? QStringLiteral("color: #007000")
                                                                     : QString());
    // A course whose writing failed is not recorded as calibrated, though its report can still be
    // saved.
    if (!m_course.failure)
        m_course.record(calib::Outcome::Calibrated, QString());
    m_savePdf->setEnabled(true);
    emit completeChanged();
}

// Writes to whatever path the field holds now, which the operator may have edited; a failure is
// shown with its reason, and the button can be pressed again.
void AsLeftPage::savePdf()
{
    QString error;
    if (writeReportPdf(m_course.engine->session(), m_course.language(), m_pdfPath->text(), error))
        m_pdfState->setText(tr("报告已保存：%1").arg(QDir::toNativeSeparators(m_pdfPath->text())));
    else
        m_pdfState->setText(tr("报告无法保存：%1").arg(error));
}

} // namespace window::assistant
