// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/points_page.h"

#include "core/numbers/number_rules.h"
#include "window/assistant/course_state.h"
#include "window/assistant/page_parts.h"
#include "window/assistant/trend_view.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace window::assistant {

// Takes the course's points one after another, each with a reference and a captured mean.
// selectPoint() makes a point current and starts its sampling; the samples arrive through the base
// class, whose updateState() enables the capture button once the reading is stable and the
// reference is a number. captureNow(), by the button or automatically, hands the reference to the
// engine, refreshes the table and selects the next point without a value. The points live in the
// engine's session, so the engine has to exist before the page is initialized.
PointsPage::PointsPage(CourseState& course) : ReadingPage(course)
{
    setTitle(tr("标定点"));
    setSubTitle(tr("把探头放入参考介质，输入参考值，等读数稳定后按\"采集\"。点表中的一点可以重新采集。"));
    auto* layout = new QVBoxLayout(this);
    m_referenceWarning = new QLabel;
    m_referenceWarning->setObjectName(QStringLiteral("referenceWarning"));
    m_referenceWarning->setStyleSheet(QStringLiteral("color: #c00000"));
    m_referenceWarning->setWordWrap(true);
    layout->addWidget(m_referenceWarning);
    m_pointTable = makeTable(QStringLiteral("pointTable"), {tr("点"), tr("参考值"), tr("平均值"), tr("波动"),
                                                            tr("读数次数"), tr("标定前读数")});
    m_pointTable->setMaximumHeight(190);
    layout->addWidget(m_pointTable);
    // selectRow() in selectPoint() does not emit cellClicked, so choosing a point in code does not
    // come back here.
    connect(m_pointTable, &QTableWidget::cellClicked, this, [this](int row, int) { selectPoint(row); });

    m_pointTitle = new QLabel;
    m_pointTitle->setObjectName(QStringLiteral("pointTitle"));
    layout->addWidget(m_pointTitle);
    auto* row = new QHBoxLayout;
    m_reference = new QLineEdit;
    m_reference->setObjectName(QStringLiteral("reference"));
    row->addWidget(new QLabel(tr("参考值：")));
    row->addWidget(m_reference);
    m_capture = new QPushButton(tr("采集"));
    m_capture->setObjectName(QStringLiteral("capture"));
    row->addWidget(m_capture);
    layout->addLayout(row);
    m_live = new QLabel;
    m_live->setObjectName(QStringLiteral("live"));
    layout->addWidget(m_live);
    m_stability = new QLabel;
    m_stability->setObjectName(QStringLiteral("stability"));
    layout->addWidget(m_stability);
    m_sameRaw = new QLabel;
    m_sameRaw->setObjectName(QStringLiteral("sameRaw"));
    m_sameRaw->setStyleSheet(QStringLiteral("color: #c00000"));
    m_sameRaw->setWordWrap(true);
    layout->addWidget(m_sameRaw);
    m_trend = new TrendView;
    layout->addWidget(m_trend, 1);
    connect(m_reference, &QLineEdit::textChanged, this, [this] { updateState(); });
    // textEdited comes only from typing, while textChanged also follows setText(); selectPoint()
    // therefore calls followReference() itself.
    connect(m_reference, &QLineEdit::textEdited, this,
            [this] { m_course.followReference(referenceInEffect()); });
    connect(m_capture, &QPushButton::clicked, this, &PointsPage::captureNow);
}

void PointsPage::initializePage()
{
    calib::AssistantEngine& engine = *m_course.engine;
    engine.setPhase(calib::AssistantEngine::Phase::AsFound);
    m_sameRaw->clear();
    // Said before the first capture: a point taken against an instrument past its date counts for
    // nothing in an audit.
    const calib::Session& s = engine.session();
    m_referenceWarning->setText(calib::referenceOverdue(s, QDate::currentDate())
                                    ? tr("参考仪器的校准有效期已过（%1）：请先确认参考仪器。")
                                          .arg(s.referenceDue.toString(Qt::ISODate))
                                    : QString());
    const int count = calib::pointCount(engine.course());
    m_pointTable->setRowCount(count);
    for (int k = 0; k < count; ++k)
        showPointRow(k);
    // Finds the first point without a value, or the last point if all have theirs: with six points
    // and the first three taken it stops at index 3, with all six taken at index 5.
    int first = 0;
    while (first < count - 1 && !s.points[static_cast<std::size_t>(first)].value.isEmpty())
        ++first;
    selectPoint(first);
}

void PointsPage::cleanupPage()
{
    m_course.engine->stopSampling();
}

// Next ends the sampling here, Back in cleanupPage(). On a return to this page a click on a table
// row starts it again.
bool PointsPage::validatePage()
{
    m_course.engine->stopSampling();
    return true;
}

bool PointsPage::isComplete() const
{
    return m_course.engine && m_course.engine->allCaptured();
}

bool PointsPage::readyToCapture() const
{
    // The usual reference shown as placeholder counts too, so a point can be captured with the
    // field left empty.
    return num::isNumber(referenceInEffect());
}

void PointsPage::showPointRow(int k)
{
    const calib::AssistantEngine& engine = *m_course.engine;
    const calib::CalibrationPoint& p = engine.session().points[static_cast<std::size_t>(k)];
    QString label = QString::number(k + 1);
    if (engine.course() == calib::Course::Pt100)
        label = k == 0 ? tr("低温点") : tr("高温点");
    setCell(m_pointTable, k, 0, label);
    setCell(m_pointTable, k, 1, p.reference);
    // Mean, spread and found are optional, and the count of readings is shown only with a mean, so
    // a value not there yet is a blank cell and not a zero.
    setCell(m_pointTable, k, 2, p.mean ? number(*p.mean, 2) : QString());
    setCell(m_pointTable, k, 3, p.spread ? number(*p.spread, 2) : QString());
    setCell(m_pointTable, k, 4, p.mean ? QString::number(p.readings) : QString());
    setCell(m_pointTable, k, 5, p.found ? number(*p.found, 2) : QString());
}

QString PointsPage::referenceInEffect() const
{
    const QString typed = m_reference->text().trimmed();
    return typed.isEmpty() ? m_reference->placeholderText() : typed;
}

void PointsPage::selectPoint(int point)
{
    calib::AssistantEngine& engine = *m_course.engine;
    m_point = point;
    m_pointTable->selectRow(point);
    const bool pt100 = engine.course() == calib::Course::Pt100;
    const QString unit = pt100 ? tr("电阻 (Ω)") : tr("水分 (%)");
    const QString name = pt100 ? (point == 0 ? tr("低温点") : tr("高温点")) : tr("第%1点").arg(point + 1);
    m_pointTitle->setText(tr("%1：参考%2").arg(name, unit));
    m_reference->setPlaceholderText(calib::usualReference(engine.course(), point));
    m_reference->setText(engine.session().points[static_cast<std::size_t>(point)].reference);
    m_reference->setFocus();
    m_course.active = this;
    m_trend->clear();
    m_live->setText(tr("原始值：-"));
    // The simulated probe moves before the sampling starts, so that no reading is asked for while
    // it is still in the last reference. updateState() comes last because it judges the engine's
    // window and does nothing unless this page is the active one.
    m_course.followReference(referenceInEffect());
    engine.startSampling(point);
    updateState();
}

void PointsPage::captureNow()
{
    calib::AssistantEngine& engine = *m_course.engine;
    const int point = m_point;
    if (!engine.capture(referenceInEffect()))
        return;
    // The same raw value as an earlier point: most likely the probe is still in the last
    // reference. Said at once, not first by the computation.
    if (const auto same = engine.sameRawAs(point)) {
        const auto& points = engine.session().points;
        m_sameRaw->setText(
            tr("注意：第%1点的原始值 %2 与第%3点的 %4 相差不超过波动上限 %5，探头是否已放入新的参考？")
                .arg(point + 1)
                .arg(points[static_cast<std::size_t>(point)].value)
                .arg(*same + 1)
                .arg(points[static_cast<std::size_t>(*same)].value)
                .arg(number(engine.stabilitySettings().bound, 1)));
    } else {
        // selectPoint() leaves the warning standing, so it stays visible while the next point is
        // read, until a later capture or a new start of the page clears it.
        m_sameRaw->clear();
    }
    showPointRow(point);
    emit completeChanged();
    // On to the next point not taken yet; once all are, the readings stop.
    const int count = calib::pointCount(engine.course());
    for (int k = 1; k <= count; ++k) {
        // Goes round from the point after this one: with six points and index 4 just taken, the
        // order is 5, 0, 1, 2, 3, 4.
        const int next = (point + k) % count;
        if (engine.session().points[static_cast<std::size_t>(next)].value.isEmpty()) {
            selectPoint(next);
            return;
        }
    }
    m_trend->clear();
    m_stability->setText(tr("所有点已采集。可以点表中的一点重新采集，或按\"下一步\"计算。"));
    m_stability->setStyleSheet(QString());
    // This also holds off automatic capture, which onSampled() ties to the button. Clicking a row
    // leads through selectPoint() to updateState(), which can enable it again.
    m_capture->setEnabled(false);
}

} // namespace window::assistant
