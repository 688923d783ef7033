// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The calibration assistant without its window: reads what the sensor holds, samples a point's
// raw value until it settles, captures it, computes with the calibration math, writes each result
// with a read-back, and polls the reading after. Every request goes through one non-blocking
// master, one at a time; the engine reports steps and numbers, its window says them in words.

#include "core/calib/calib_session.h"
#include "core/calib/stability.h"
#include "core/measure/reading.h"
#include "core/modbus/async_master.h"
#include "core/params/param_logic.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

class QIODevice;

namespace calib {

// Why a step stopped.
struct StepFailure
{
    enum class Kind
    {
        None,
        NoAnswer,        // `transaction` says how the request ended
        ReadBackDiffers, // `reg` read back as `readBack`, not `expected`
        Refused,         // `reg` cannot be written (`refusal`); nothing was written
        NotComputed,     // the math refused the points (the computation says why)
    };
    Kind kind = Kind::None;
    int reg = 0;
    modbus::Transaction transaction;
    std::uint16_t expected = 0;
    std::uint16_t readBack = 0;
    kinds::Refusal refusal{};
};

class AssistantEngine : public QObject
{
    Q_OBJECT

public:
    enum class Step
    {
        Idle,
        ReadingAsFound,
        Sampling,
        Writing,
        Verifying,
    };

    // `fields` are the main window's Modbus fields: the raw reads are its "读电压" requests.
    AssistantEngine(QIODevice& line, modbus::MasterSettings master, params::ReadFields fields, Course course,
                    QObject* parent = nullptr);
    ~AssistantEngine() override;

    Session& session() { return m_session; }
    const Session& session() const { return m_session; }
    Course course() const { return m_session.course; }
    Step step() const { return m_step; }

    void setStabilitySettings(const StabilitySettings& settings);
    const StabilitySettings& stabilitySettings() const { return m_settings; }

    // Reads the course's registers; asFoundRead() when all are in, failed() when one is not.
    void readAsFound();

    // Which reading a capture takes: the point before any write (as found: the raw value for the
    // computation, and what the sensor reported), or after the writes (as left: what it reports).
    enum class Phase
    {
        AsFound,
        AsLeft,
    };
    void setPhase(Phase phase) { m_phase = phase; }
    Phase phase() const { return m_phase; }

    // Reads point k's raw value, and what the sensor reports, at the interval until
    // stopSampling(); the window starts afresh.
    void startSampling(int point);
    void stopSampling();
    int sampledPoint() const { return m_point; }
    const StabilityWindow& window() const { return m_window; }
    // Takes the window's mean as point k with the reference typed, as found; as left, the mean of
    // what the sensor reported over the window. False while it is not stable.
    bool capture(const QString& reference);
    // What the sensor reported over the window (% or ℃), the mean; nothing before a report.
    std::optional<double> reportedMean() const;
    // An earlier point (from 0) whose raw value lies within the stability bound of point k's: the
    // probe was likely not moved into the new reference.
    std::optional<int> sameRawAs(int point) const;
    // A point typed as a whole (the command line's points, or a test's).
    void setPoint(int point, const CalibrationPoint& value);
    bool allCaptured() const;

    // The math on the captured points; the session's computed values follow it.
    const Computation& compute();
    const Computation& computation() const { return m_computation; }

    // Checks every value, writes each with read-back, then polls `verifyReadings` times.
    void writeAndVerify(int verifyReadings = 5);

    // The operator closed the assistant: whatever is under way ends, nothing more is sent.
    void abandon();

signals:
    void asFoundRead();
    void sampled(double value);
    // A read of the point's raw value went unanswered (or the line is gone); sampling goes on.
    void sampleFailed(const modbus::Transaction& transaction);
    void stableChanged(bool stable);
    void captured(int point);
    void registerWritten(int reg, std::uint16_t value, std::uint16_t readBack);
    void written();
    void verificationReading(const measure::Reading& reading);
    void verified();
    void failed(const calib::StepFailure& failure);

private:
    void sampleOnce();
    void writeNext();
    void verifyNext();
    void fail(StepFailure failure);
    modbus::Frame rawReadFrame() const;
    modbus::Frame registerReadFrame(int reg) const;

    modbus::AsyncMaster m_master;
    params::ReadFields m_fields;
    Session m_session;
    StabilitySettings m_settings;
    StabilityWindow m_window;
    StabilityWindow m_reported; // what the sensor reported, over the same window
    Phase m_phase = Phase::AsFound;
    Step m_step = Step::Idle;
    int m_point = -1;
    bool m_wasStable = false;
    bool m_sampleOut = false;
    QTimer m_sampleTimer;
    QElapsedTimer m_clock;
    Computation m_computation;
    WritePlan m_plan;
    std::size_t m_nextWrite = 0;
    int m_verifyLeft = 0;
    int m_verifyTotal = 0;
    std::vector<measure::Reading> m_verifyReadings;
    std::vector<double> m_verifyRaw;
    int m_generation = 0; // answers of an abandoned step are dropped
};

} // namespace calib

Q_DECLARE_METATYPE(calib::StepFailure)
