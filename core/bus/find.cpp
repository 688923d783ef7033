// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bus/find.h"

#include "core/address/address_logic.h"
#include "core/bus/station_list.h"

namespace bus {

// Asks for the sensor's address once at each rate in turn and stops at the first answer holding an
// address in 1..247, at a rate the line refuses, or at an interrupt or lost line. Other attempts
// only leave a trace: the first rate where something came decides, after the last rate, between
// Garbled and Nothing. The test for that counts a bad CRC, a malformed or exception answer, and
// stray or partial bytes, so plain silence is told apart from noise.
bool somethingCame(const modbus::Transaction& t)
{
    using Status = modbus::Transaction::Status;
    return t.status == Status::BadCrc || t.status == Status::Malformed || t.status == Status::Exception ||
           t.strayBytes > 0 || t.partialBytes > 0;
}

FindOutcome findSensor(modbus::CheckedMaster& master, const std::vector<int>& rates,
                       const std::function<bool(int rate)>& setRate)
{
    using Status = modbus::Transaction::Status;
    FindOutcome outcome;
    int garbledAt = 0;
    modbus::Expectation expectation = modbus::expectRegisters(address::readAddressFrame());
    expectation.anyStation = true; // answered from the sensor's own address
    for (const int rate : rates) {
        if (!setRate(rate)) {
            outcome.kind = FindOutcome::Kind::RateRefused;
            outcome.baud = rate;
            return outcome;
        }
        // Only the rate and the retries change; both stay in the master after the return.
        modbus::MasterSettings settings = master.settings();
        settings.baud = rate;
        settings.retries = 0; // one attempt a rate: a sensor at another rate hears only noise
        master.setSettings(settings);
        const modbus::Transaction t = master.transact(expectation);
        // Stored before the status is judged, so an interrupted attempt is listed too; a refused
        // rate is not.
        outcome.attempts.push_back({rate, t});
        if (t.status == Status::Interrupted || t.status == Status::LineLost) {
            outcome.kind = t.status == Status::Interrupted ? FindOutcome::Kind::Interrupted
                                                           : FindOutcome::Kind::LineLost;
            outcome.baud = rate;
            return outcome;
        }
        if (t.status == Status::Answered) {
            // Without the cast a signed char would turn 0xF7 into -9 instead of 247.
            const int address = static_cast<std::uint8_t>(t.answer.at(address::kReadAnswerByte));
            // Only byte 0 is the sensor's to hold its address; 0 and 248 up are no sensor's.
            const bool clean = address >= kLowestStation && address <= kHighestStation;
            if (clean) {
                outcome.kind = FindOutcome::Kind::Found;
                outcome.baud = rate;
                outcome.address = static_cast<std::uint8_t>(address);
                return outcome;
            }
        }
        // An answer with an address outside 1..247 falls through to here. The first rate is kept:
        // with noise at 9600 and 14400, 9600 is reported.
        if (garbledAt == 0 && (t.status == Status::Answered || somethingCame(t)))
            garbledAt = rate;
    }
    outcome.kind = garbledAt != 0 ? FindOutcome::Kind::Garbled : FindOutcome::Kind::Nothing;
    outcome.baud = garbledAt;
    return outcome;
}

} // namespace bus
