// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement commands: poll reads moisture and temperature of one station, once or timed;
// voltage reads the raw registers a calibration is computed from.
#include "cli/commands.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/logging/row_format.h"
#include "core/measure/poll_schedule.h"
#include "core/params/param_logic.h"
#include "core/params/register_map.h"
#include "core/port/serial_device.h"
#include "core/text/translated.h"

#include <QDateTime>
#include <QElapsedTimer>

namespace cli {

namespace {

// The window's read target and register offset of each raw register: the PT100 as the low
// reference point's read, the voltages as the voltage buttons read them.
struct VoltageRead
{
    int target;
    int offset;
};
std::optional<VoltageRead> voltageRead(int reg)
{
    if (reg == params::kRawPt100Offset)
        return VoltageRead{params::kTargetRB, params::kRawPt100Offset};
    for (int k = 0; k < 3; ++k) {
        if (reg == params::voltageReadOffset(k))
            return VoltageRead{params::voltageTarget(k), params::voltageReadOffset(k)};
    }
    return std::nullopt;
}

} // namespace

ExitStatus poll(Session& session)
{
    Options& options = session.options();
    Output& out = session.out();
    ExitStatus status = ExitStatus::Ok;
    const int count = options.count;
    const bool showProgress = count > 1;
    QElapsedTimer clock;
    clock.start();
    measure::PollSchedule schedule(options.intervalMs);
    for (int k = 0; count == 0 || k < count; ++k) {
        if (k > 0 && !session.pause(schedule.nextDue() - clock.elapsed()))
            break;
        if (session.interrupted())
            break;
        schedule.pollStarted(clock.elapsed());
        ExitStatus pollStatus = ExitStatus::Ok;
        const auto values = session.pollStation(options.station, pollStatus);
        if (values) {
            const QDateTime now = QDateTime::currentDateTimeUtc();
            const QString time = logging::timestampText(now);
            out.row(logging::pollCells(now, options.station, values->first, values->second),
                    time + QStringLiteral("  station ") + QString::number(options.station) +
                        QStringLiteral("  moisture ") + values->first + QStringLiteral(" %  temperature ") +
                        values->second + QString::fromUtf8(" ℃"));
            if (out.failed())
                break;
        } else if (session.interrupted()) {
            break;
        } else {
            keepFirst(status, pollStatus);
            // A timed poll goes on: the polls while the device is gone go unanswered.
            if (session.lastTransaction() == modbus::Transaction::Status::LineLost) {
                if (!Session::outlastsLoss(options))
                    break;
                // The wait for the device runs on the event loop, also at interval 0.
                schedule.notBefore(clock.elapsed() + port::DeviceWatch::kRetryMs);
            }
        }
        if (showProgress)
            out.progress(text::translated("CommandLine", "poll %1/%2").arg(k + 1).arg(count));
    }
    out.endProgress();
    return status;
}

ExitStatus voltage(Session& session)
{
    Options& options = session.options();
    Output& out = session.out();
    ExitStatus status = ExitStatus::Ok;
    for (const int reg : options.registers) {
        const auto how = voltageRead(reg);
        if (!how)
            return ExitStatus::Usage; // the options admit only the raw registers
        const auto answer = session.readRegister(reg, how->offset, status);
        if (!answer)
            return status;
        const QString shown = params::decodeSingleRead(*answer, how->target)->text;
        out.row({numberCell("register", reg), textCell("value", shown)},
                QStringLiteral("register %1: %2").arg(reg).arg(shown));
    }
    return status;
}

} // namespace cli
