// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the one sensor on the line by the address read to 250, rate after rate.

#include "bus_line.h"
#include "core/bus/find.h"

#include <ostream>

namespace {

using bustest::sensorAt;
using Kind = bus::FindOutcome::Kind;

// Each test puts simulated sensors on the line of the BusLine fixture, lets findSensor go through
// a list of rates and checks the outcome. The rate change is a callback that returns false for a
// rate the line cannot take. The parameterised test covers a find at several rates; the Find tests
// cover the other endings: silence, garbled answers, a refused rate and an interrupt.
struct FindCase
{
    int baud;
    std::uint8_t address;
};

void PrintTo(const FindCase& c, std::ostream* out)
{
    *out << c.address << " at " << c.baud;
}

class FindAtRate : public bustest::BusLine, public ::testing::WithParamInterface<FindCase>
{
};

TEST_P(FindAtRate, FindsTheSensorAtItsRateAndAddressAndLeavesTheLineThere)
{
    line.replaceSensors({sensorAt(GetParam().address, GetParam().baud)});
    const bus::FindOutcome found =
        bus::findSensor(*master, bus::kFindRates, [this](int rate) { return setRate(rate); });
    ASSERT_EQ(found.kind, Kind::Found);
    EXPECT_EQ(found.baud, GetParam().baud);
    EXPECT_EQ(found.address, GetParam().address);
    // One request a rate up to the one it answers at; the others went unanswered.
    std::size_t at = 0;
    // The case's rate must be in kFindRates, as nothing else ends this loop.
    while (bus::kFindRates[at] != GetParam().baud)
        ++at;
    ASSERT_EQ(found.attempts.size(), at + 1);
    for (std::size_t i = 0; i < at; ++i) {
        EXPECT_EQ(found.attempts[i].transaction.status, modbus::Transaction::Status::NoAnswer);
        // One request means that a silent rate is left without a retry.
        EXPECT_EQ(found.attempts[i].transaction.attempts, 1);
    }
    EXPECT_EQ(port.baudRate(), GetParam().baud);
    EXPECT_EQ(master->settings().baud, GetParam().baud);
}

INSTANTIATE_TEST_SUITE_P(Rates, FindAtRate,
                         ::testing::Values(FindCase{4800, 1}, FindCase{9600, 37}, FindCase{14400, 200},
                                           FindCase{19200, 247}));

class Find : public bustest::BusLine
{
protected:
    bus::FindOutcome find()
    {
        return bus::findSensor(*master, bus::kFindRates, [this](int rate) { return setRate(rate); });
    }
};

TEST_F(Find, ReportsNothingWhenNoRateIsAnsweredAfterOneRequestEach)
{
    line.replaceSensors({});
    const bus::FindOutcome found = find();
    EXPECT_EQ(found.kind, Kind::Nothing);
    EXPECT_EQ(found.attempts.size(), bus::kFindRates.size());
}

// Both sensors answer the same request at 9600, so their answers collide; the outcome still names
// the rate.
TEST_F(Find, ReportsTwoSensorsAtOneRateAsGarbled)
{
    line.replaceSensors({sensorAt(3, 9600), sensorAt(4, 9600)});
    const bus::FindOutcome found = find();
    EXPECT_EQ(found.kind, Kind::Garbled);
    EXPECT_EQ(found.baud, 9600);
}

TEST_F(Find, ALineThatCannotTakeARateSaysWhich)
{
    const bus::FindOutcome found =
        bus::findSensor(*master, bus::kFindRates, [](int rate) { return rate != 14400; });
    EXPECT_EQ(found.kind, Kind::Found); // the sensor hears any rate: found at the first
    // The default sensor would answer at 9600, but the refusal of 14400 before it ends the search.
    const bus::FindOutcome refused =
        bus::findSensor(*master, {14400, 9600}, [](int rate) { return rate != 14400; });
    EXPECT_EQ(refused.kind, Kind::RateRefused);
    EXPECT_EQ(refused.baud, 14400);
}

TEST_F(Find, AnInterruptEndsTheSearch)
{
    line.replaceSensors({});
    // Set before the search begins; the empty line would otherwise give Nothing.
    master->interrupt();
    EXPECT_EQ(find().kind, Kind::Interrupted);
}

} // namespace
