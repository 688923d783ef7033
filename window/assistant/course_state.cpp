// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/course_state.h"

#include "core/calib/record_file.h"
#include "core/numbers/number_rules.h"
#include "core/params/param_logic.h"
#include "window/assistant/port_lease.h"
#include "window/calib/calib_texts.h"
#include "window/main/controls.h"
#include "window/main/reference_follower.h"

#include <QDateTime>
#include <QLineEdit>

namespace window::assistant {

// Holds what the pages of one session share and turns the engine's results into a record line, an
// outcome and texts for the technician. record() closes the session once and hands its line to
// appendToRecord(), which reports a file error through recordFailed. endingOutcome() judges by
// writingEnded and failure, which the dialog and pages set as the writing goes.
CourseState::CourseState(const AssistantContext& context) : context(context) {}

// Defined here, where PortLease is a complete type, as the unique_ptr needs. Members go in reverse
// order, so the engine is destroyed before the lease.
CourseState::~CourseState() = default;

void CourseState::record(calib::Outcome outcome, const QString& message)
{
    if (recorded || !engine)
        return;
    // Set before the append, so a file that cannot be written is reported once and not tried again
    // at closing.
    recorded = true;
    calib::Session& s = engine->session();
    s.outcome = outcome;
    s.message = message;
    s.finished = QDateTime::currentDateTimeUtc();
    appendToRecord(calib::recordLine(s));
}

bool CourseState::appendToRecord(const QString& line)
{
    const QString path = recordPath().trimmed();
    // Without a file name there is nothing to append, and that counts as success.
    if (path.isEmpty())
        return true;
    calib::RecordFile file;
    kinds::FileError error = file.open(path);
    if (error.ok())
        error = file.append(line);
    if (error.failed()) {
        const QString reason = kinds::fileErrorReason(error);
        emit recordFailed(error.kind == kinds::FileError::Kind::Open
                              ? tr("无法打开标定记录 %1：%2").arg(path, reason)
                              : tr("无法写入标定记录 %1：%2").arg(path, reason));
    }
    return error.ok();
}

calib::Outcome CourseState::endingOutcome() const
{
    // Written through without a failure gives Calibrated, even if the as-left check is cut short.
    // With both writingEnded and failure set, the failure wins; with neither, as when closed at
    // the points, it is Abandoned.
    return writingEnded && !failure ? calib::Outcome::Calibrated
                                    : failure.value_or(calib::Outcome::Abandoned);
}

void CourseState::showInMainWindow()
{
    for (const calib::RegisterValue& v : engine->session().readBack) {
        if (!params::isRowRegister(v.reg))
            continue;
        const int row = params::rowOfRegister(v.reg);
        // The row's own read shows the register unsigned.
        context.ui.txtsetValue[static_cast<std::size_t>(row)]->setText(params::rowText(row, v.value));
    }
}

void CourseState::followReference(const QString& reference)
{
    const window::ReferenceFollower& follow = window::referenceFollower();
    if (!follow || !engine)
        return;
    // A half-typed reference that is no number leaves the probe where it is.
    if (const auto value = num::parseNumber(reference))
        follow(engine->course(), *value);
}

QString CourseState::transactionText(const modbus::Transaction& t) const
{
    using S = modbus::Transaction::Status;
    switch (t.status) {
    case S::Answered:
        return tr("已应答");
    case S::Exception:
        return tr("异常应答 %1").arg(t.exceptionCode);
    case S::NoAnswer:
        return tr("%1 次均无应答").arg(t.attempts);
    case S::BadCrc:
        return tr("CRC 错误");
    case S::Malformed:
        return tr("应答格式不符");
    case S::LineLost:
        return tr("串口已断开");
    case S::Interrupted:
        return tr("已中断");
    }
    return QString();
}

QString CourseState::failureText(const calib::StepFailure& f) const
{
    using K = calib::StepFailure::Kind;
    switch (f.kind) {
    case K::None:
        break;
    case K::NoAnswer:
        return tr("寄存器%1：%2").arg(f.reg).arg(transactionText(f.transaction));
    case K::ReadBackDiffers:
        // The two-string arg() fills %2 and %3 in one pass, so a percent sign in the first text
        // cannot be taken for a place marker.
        return tr("寄存器%1写入 %2，读回 %3，写入已停止")
            .arg(f.reg)
            .arg(calib::registerText(f.reg, f.expected), calib::registerText(f.reg, f.readBack));
    case K::Refused:
        return tr("寄存器%1的新值无法写入，未写入任何值").arg(f.reg);
    case K::NotComputed:
        return computationMessage();
    }
    return QString();
}

QString CourseState::computationMessage() const
{
    const calib::Computation& c = engine->computation();
    if (c.moisture)
        return window::calibration::moistureText(*c.moisture);
    if (c.temperature)
        return window::calibration::temperatureText(*c.temperature);
    return QString();
}

} // namespace window::assistant
