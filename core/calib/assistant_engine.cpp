// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calib/assistant_engine.h"

#include "core/modbus/frame.h"
#include "core/modbus/modbus_fields.h"
#include "core/numbers/number_rules.h"

#include <QDateTime>

#include <cmath>

namespace calib {

namespace {

// The configuration registers are read where they are written, whatever start register the
// window's measurement uses, with the function that reads holding registers.
constexpr std::uint8_t kReadHolding = 3;
constexpr std::uint8_t kFirstMeasured = 0; // moisture, then temperature
constexpr std::uint8_t kMeasuredCount = 2;

std::uint8_t stationOf(const params::ReadFields& fields)
{
    return num::byteFromIntegerPart(fields.stationId).value_or(0);
}

} // namespace

AssistantEngine::AssistantEngine(QIODevice& line, modbus::MasterSettings master, params::ReadFields fields,
                                 Course course, QObject* parent)
    : QObject(parent), m_master(line, master), m_fields(std::move(fields))
{
    qRegisterMetaType<calib::StepFailure>();
    m_session.course = course;
    m_session.started = QDateTime::currentDateTimeUtc();
    m_session.station = stationOf(m_fields);
    m_session.baud = master.baud;
    // Sized once here: capture() and setPoint() index into the points without growing them, so a
    // valid point number runs from 0 to pointCount() - 1.
    m_session.points.resize(static_cast<std::size_t>(pointCount(course)));
    m_clock.start();
    m_sampleTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_sampleTimer, &QTimer::timeout, this, &AssistantEngine::sampleOnce);
    setStabilitySettings(StabilitySettings{});
}

AssistantEngine::~AssistantEngine()
{
    // No callback may reach a half-destroyed engine.
    ++m_generation;
    m_master.cancelAll();
}

// Both windows are rebuilt from the same sanitized settings, so readings gathered so far are
// dropped. The settings kept may differ from those passed in; the getter returns the ones in
// force.
void AssistantEngine::setStabilitySettings(const StabilitySettings& settings)
{
    m_settings = sanitized(settings);
    m_window = StabilityWindow(m_settings);
    m_reported = StabilityWindow(m_settings);
    m_wasStable = false;
    m_sampleTimer.setInterval(m_settings.intervalMs);
}

modbus::Frame AssistantEngine::rawReadFrame() const
{
    modbus::Frame frame{};
    params::fillSingleReadFrame(m_fields, rawRegisterOffset(m_session.course), frame);
    modbus::sealFrame(frame);
    return frame;
}

// Registers must stay within 0 to 255 here: the number goes into a single byte, and the cast would
// turn 256 into 0.
modbus::Frame AssistantEngine::registerReadFrame(int reg) const
{
    return modbus::readFrame(stationOf(m_fields), kReadHolding, static_cast<std::uint8_t>(reg), 1);
}

// The step is set to Idle before the signal, so a slot that asks for step() or starts another one
// finds the engine free. The generation is left alone: a caller that still has requests queued has
// to raise it first, as readAsFound() does.
void AssistantEngine::fail(StepFailure failure)
{
    m_sampleTimer.stop();
    m_step = Step::Idle;
    emit failed(failure);
}

// Queues one read per register at once and lets the master work through them. The answers gather
// in a vector shared by the callbacks, and the session gets it only when the last one is in, so a
// failure half way leaves the session's as-found values as they were.
void AssistantEngine::readAsFound()
{
    m_step = Step::ReadingAsFound;
    const int generation = ++m_generation;
    auto values = std::make_shared<std::vector<RegisterValue>>();
    const std::vector<int> regs = courseRegisters(m_session.course);
    for (int reg : regs) {
        m_master.send(modbus::expectRegisters(registerReadFrame(reg)),
                      [this, generation, values, reg, count = regs.size()](const modbus::Transaction& t) {
                          if (generation != m_generation)
                              return;
                          if (t.status != modbus::Transaction::Status::Answered) {
                              ++m_generation; // the reads after it are of no use now
                              fail({StepFailure::Kind::NoAnswer, reg, t});
                              return;
                          }
                          // A Modbus read answer has station, function and byte count in bytes 0
                          // to 2, so the first register starts at byte 3. The dereference relies
                          // on the check for Answered above.
                          values->push_back({reg, *modbus::registerAt(t.answer, 3)});
                          if (values->size() == count) {
                              m_session.asFound = *values;
                              m_step = Step::Idle;
                              emit asFoundRead();
                          }
                      });
    }
}

void AssistantEngine::startSampling(int point)
{
    if (point < 0 || point >= pointCount(m_session.course))
        return;
    m_point = point;
    m_window.clear();
    m_reported.clear();
    m_wasStable = false;
    m_step = Step::Sampling;
    // Raising the generation makes a late answer for the previous point return early. That answer
    // then does not clear m_sampleOut, so the flag is cleared here; left set, it would hold back
    // the samples that follow.
    ++m_generation;
    m_sampleOut = false;
    sampleOnce();
    m_sampleTimer.start();
}

void AssistantEngine::stopSampling()
{
    m_sampleTimer.stop();
    if (m_step == Step::Sampling)
        m_step = Step::Idle;
    ++m_generation;
    m_sampleOut = false;
}

// One sample is two reads in a row, the raw value and then what the sensor reports; m_sampleOut
// covers both, so a tick that falls between them sends nothing. The raw value joins the window
// with the first answer, but sampled() waits until the second request has ended, answered or not.
void AssistantEngine::sampleOnce()
{
    // A slow answer is not overtaken: the next read waits for the next tick after it.
    if (m_sampleOut || m_step != Step::Sampling)
        return;
    m_sampleOut = true;
    const int generation = m_generation;
    m_master.send(modbus::expectRegisters(rawReadFrame()), [this, generation](const modbus::Transaction& t) {
        if (generation != m_generation)
            return;
        m_sampleOut = false;
        if (t.status != modbus::Transaction::Status::Answered) {
            // One lost reading: the window simply has one fewer, and ages all the same.
            m_window.expire(m_clock.elapsed());
            if (m_wasStable && !m_window.stable()) {
                m_wasStable = false;
                emit stableChanged(false);
            }
            emit sampleFailed(t);
            return;
        }
        const double value = *modbus::registerAt(t.answer, 3);
        m_window.add(m_clock.elapsed(), value);
        // What the sensor makes of it, read at once after: the reading as found or as left.
        m_sampleOut = true;
        const std::uint8_t station = stationOf(m_fields);
        const modbus::Frame poll = modbus::readFrame(station, kReadHolding, kFirstMeasured, kMeasuredCount);
        m_master.send(
            modbus::expectRegisters(poll), [this, generation, station, value](const modbus::Transaction& r) {
                if (generation != m_generation)
                    return;
                m_sampleOut = false;
                if (r.status == modbus::Transaction::Status::Answered) {
                    const measure::Reading reading = measure::decodeReading(
                        r.answer, QStringLiteral("0"), station, QDateTime::currentDateTimeUtc());
                    const auto reported =
                        m_session.course == Course::Moisture ? reading.moisture : reading.temperature;
                    if (reported)
                        m_reported.add(m_clock.elapsed(), *reported);
                }
                // Aged even when this poll brought nothing, so old reports do not outlive the
                // window while polls fail.
                m_reported.expire(m_clock.elapsed());
                emit sampled(value);
                const bool stable = m_window.stable();
                if (stable != m_wasStable) {
                    m_wasStable = stable;
                    emit stableChanged(stable);
                }
            });
    });
}

std::optional<double> AssistantEngine::reportedMean() const
{
    return m_reported.mean();
}

// Returns the lowest index among the other points whose raw value lies within the bound, the bound
// itself included. With a bound of 3, raw values 812 and 809 match and 812 and 808 do not. A
// measured mean is preferred to the typed text; a point with neither is passed over.
std::optional<int> AssistantEngine::sameRawAs(int point) const
{
    const auto rawOf = [this](int k) -> std::optional<double> {
        const CalibrationPoint& p = m_session.points[static_cast<std::size_t>(k)];
        if (p.mean)
            return p.mean;
        return num::parseNumber(p.value);
    };
    if (point < 0 || point >= static_cast<int>(m_session.points.size()))
        return std::nullopt;
    const auto raw = rawOf(point);
    if (!raw)
        return std::nullopt;
    for (int k = 0; k < static_cast<int>(m_session.points.size()); ++k) {
        if (k == point)
            continue;
        const auto other = rawOf(k);
        if (other && std::fabs(*other - *raw) <= m_settings.bound)
            return k;
    }
    return std::nullopt;
}

// Stability is judged on the raw window in both phases; the phase decides what is stored. As left,
// the reported mean is added to a point that keeps its other values. As found, the whole point is
// replaced, so what it held before is gone.
bool AssistantEngine::capture(const QString& reference)
{
    // Time has passed since the last sample, so both windows are aged first; otherwise readings
    // past their age could still make the window count as stable.
    m_window.expire(m_clock.elapsed());
    m_reported.expire(m_clock.elapsed());
    if (m_point < 0 || !m_window.stable())
        return false;
    if (m_phase == Phase::AsLeft) {
        if (!m_reported.mean())
            return false;
        const int point = m_point;
        m_session.points[static_cast<std::size_t>(point)].left = m_reported.mean();
        stopSampling();
        m_window.clear();
        m_reported.clear();
        emit captured(point);
        return true;
    }
    CalibrationPoint p;
    p.reference = reference.trimmed();
    p.mean = m_window.mean();
    p.spread = m_window.spread();
    p.readings = m_window.count();
    p.value = capturedValueText(*p.mean);
    p.found = m_reported.mean();
    const int point = m_point;
    m_session.points[static_cast<std::size_t>(point)] = p;
    stopSampling();
    m_window.clear();
    m_reported.clear();
    emit captured(point);
    return true;
}

void AssistantEngine::setPoint(int point, const CalibrationPoint& value)
{
    if (point >= 0 && point < pointCount(m_session.course))
        m_session.points[static_cast<std::size_t>(point)] = value;
}

bool AssistantEngine::allCaptured() const
{
    for (const CalibrationPoint& p : m_session.points) {
        if (p.value.isEmpty())
            return false;
    }
    return true;
}

// The result is kept because writeAndVerify() writes from it without computing again: after a
// point changes, compute() has to run before the next write, or the old values go out.
const Computation& AssistantEngine::compute()
{
    m_computation = calib::compute(m_session.course, m_session.points);
    m_session.computed = m_computation.values;
    return m_computation;
}

// Both checks come before the first request, so one value that cannot be written stops the whole
// set, and the sensor is not left with a mix of old and new registers.
void AssistantEngine::writeAndVerify(int verifyReadings)
{
    if (!m_computation.ok()) {
        StepFailure f;
        f.kind = StepFailure::Kind::NotComputed;
        fail(f);
        return;
    }
    m_plan = planWrites(m_computation, m_fields.stationId);
    if (!m_plan.ok()) {
        StepFailure f;
        f.kind = StepFailure::Kind::Refused;
        f.reg = *m_plan.refusedRegister;
        f.refusal = m_plan.refusal;
        fail(f);
        return;
    }
    m_session.written.clear();
    m_session.readBack.clear();
    m_session.verification.reset();
    // At least one verification reading is taken, even for a count of 0 or less.
    m_verifyTotal = std::max(1, verifyReadings);
    m_nextWrite = 0;
    m_step = Step::Writing;
    ++m_generation;
    writeNext();
}

// Runs the plan one register at a time: write, echo, read back, compare, next. Each request is
// sent from the answer to the one before, so a failure leaves nothing queued and the registers
// after it untouched. When the index passes the end of the plan, verification begins.
void AssistantEngine::writeNext()
{
    if (m_nextWrite >= m_plan.writes.size()) {
        emit written();
        m_step = Step::Verifying;
        m_verifyLeft = m_verifyTotal;
        m_verifyReadings.clear();
        m_verifyRaw.clear();
        verifyNext();
        return;
    }
    const PlannedWrite w = m_plan.writes[m_nextWrite];
    const int generation = m_generation;
    m_master.send(modbus::expectEcho(w.frame), [this, generation, w](const modbus::Transaction& t) {
        if (generation != m_generation)
            return;
        if (t.status != modbus::Transaction::Status::Answered) {
            fail({StepFailure::Kind::NoAnswer, w.reg, t});
            return;
        }
        // Noted at the echo, before the read-back is known: the report uses this list to tell that
        // the as-found value no longer stands for this register, even if the read-back fails.
        m_session.written.push_back({w.reg, w.value});
        m_master.send(modbus::expectRegisters(registerReadFrame(w.reg)),
                      [this, generation, w](const modbus::Transaction& r) {
                          if (generation != m_generation)
                              return;
                          if (r.status != modbus::Transaction::Status::Answered) {
                              fail({StepFailure::Kind::NoAnswer, w.reg, r});
                              return;
                          }
                          const std::uint16_t back = *modbus::registerAt(r.answer, 3);
                          m_session.readBack.push_back({w.reg, back});
                          emit registerWritten(w.reg, w.value, back);
                          if (back != w.value) {
                              StepFailure f;
                              f.kind = StepFailure::Kind::ReadBackDiffers;
                              f.reg = w.reg;
                              f.expected = w.value;
                              f.readBack = back;
                              fail(f);
                              return;
                          }
                          ++m_nextWrite;
                          writeNext();
                      });
    });
}

// Takes one reading per call and counts down; the call that finds the count at 0 averages and
// finishes. With three readings of which two hold a moisture, 20.0 and 20.4, readings is 3 and
// moisture is 40.4 / 2 = 20.2. A quantity that no reading held stays unset, which also avoids
// dividing by zero.
void AssistantEngine::verifyNext()
{
    if (m_verifyLeft <= 0) {
        Verification v;
        v.readings = static_cast<int>(m_verifyReadings.size());
        double moisture = 0, temperature = 0, raw = 0;
        int nm = 0, nt = 0;
        for (const measure::Reading& r : m_verifyReadings) {
            if (r.moisture) {
                moisture += *r.moisture;
                ++nm;
            }
            if (r.temperature) {
                temperature += *r.temperature;
                ++nt;
            }
        }
        for (double x : m_verifyRaw)
            raw += x;
        if (nm > 0)
            v.moisture = moisture / nm;
        if (nt > 0)
            v.temperature = temperature / nt;
        if (!m_verifyRaw.empty())
            v.raw = raw / static_cast<double>(m_verifyRaw.size());
        m_session.verification = v;
        m_step = Step::Idle;
        emit verified();
        return;
    }
    --m_verifyLeft;
    const int generation = m_generation;
    const std::uint8_t station = stationOf(m_fields);
    const modbus::Frame poll = modbus::readFrame(station, kReadHolding, kFirstMeasured, kMeasuredCount);
    m_master.send(modbus::expectRegisters(poll), [this, generation, station](const modbus::Transaction& t) {
        if (generation != m_generation)
            return;
        if (t.status != modbus::Transaction::Status::Answered) {
            fail({StepFailure::Kind::NoAnswer, kFirstMeasured, t});
            return;
        }
        const measure::Reading reading =
            measure::decodeReading(t.answer, QStringLiteral("0"), station, QDateTime::currentDateTimeUtc());
        m_verifyReadings.push_back(reading);
        emit verificationReading(reading);
        m_master.send(
            modbus::expectRegisters(rawReadFrame()), [this, generation](const modbus::Transaction& r) {
                if (generation != m_generation)
                    return;
                if (r.status == modbus::Transaction::Status::Answered)
                    m_verifyRaw.push_back(*modbus::registerAt(r.answer, 3));
                // The next reading after the interval, as a person would watch it.
                QTimer::singleShot(m_verifyLeft > 0 ? m_settings.intervalMs : 0, this, [this, generation] {
                    // The wait is a timer and not a request, so cancelAll() does not stop it; the
                    // generation is checked again because abandon() may have come in between.
                    if (generation == m_generation)
                        verifyNext();
                });
            });
    });
}

// The generation is raised before the cancel, so a callback set off by cancelAll() returns early
// and neither reports a failure nor sends the next request. The finish time and outcome replace
// whatever the session held.
void AssistantEngine::abandon()
{
    m_sampleTimer.stop();
    ++m_generation;
    m_master.cancelAll();
    m_step = Step::Idle;
    m_session.finished = QDateTime::currentDateTimeUtc();
    m_session.outcome = Outcome::Abandoned;
}

} // namespace calib
