// SPDX-License-Identifier: GPL-3.0-or-later
// Commissioning sensors one after another from a recipe, with the sensors swapped on the line as
// a production line swaps them.

#include "bus_line.h"
#include "core/bus/commission.h"

#include <ostream>

namespace {

using bustest::sensorAt;
using Step = bus::CommissionStep;
using Failure = bus::CommissionFailure;

// The fixed address is left unset, so the commissioner searches upwards from the given one. The
// order of the parameters matters: tests look results up by position, with register 2 first.
bus::Recipe nextFreeRecipe(int from)
{
    bus::Recipe r;
    r.nextFreeFrom = from;
    // A negative value goes out as the value plus 65536; LA and OF as they are, so that the
    // temperature stays within the limits.
    r.parameters = {{2, QStringLiteral("1.234")},
                    {3, QStringLiteral("-0.001")},
                    {22, QStringLiteral("19617")},
                    {23, QStringLiteral("8688")}};
    r.moisture = bus::ReadingLimits{0, 100};
    r.temperature = bus::ReadingLimits{-20, 60};
    return r;
}

// A sensor that misses the address read to 250 and answers from then on: one the read does not
// find, at an address a poll finds taken.
sim::SensorSetup quietAtFirst(std::uint8_t address)
{
    sim::SensorSetup s = sensorAt(address);
    sim::FaultPlan plan;
    plan.fault = sim::Fault::NoAnswer;
    // One miss is enough to hide the sensor from the address read, and it is used up by then, so
    // the later poll of its address is answered.
    plan.count = 1;
    s.faults = {plan};
    return s;
}

class Commission : public bustest::BusLine
{
};

// The search starts at 10, which is already given out, so the first sensor gets 11. The second
// finds 12 answering and gets 13, and the rest follow on from there.
TEST_F(Commission, FiveSwappedSensorsTakeDistinctFreeAddressesAndOneRefusalIsLeftWhereItGot)
{
    // 10 was given out in an earlier run; a sensor at 12, which misses each address read, answers
    // polls on the line throughout.
    bus::Commissioner commissioner(*master, nextFreeRecipe(10), {10});
    const sim::SensorSetup foreign = quietAtFirst(12);
    const int expected[] = {11, 13, 14, 15, 16};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        sim::SensorSetup fresh = sensorAt(1);
        fresh.writeProtected = k == 2;
        // Swapping in the setups anew each round gives the sensor at 12 its one miss again. The
        // order fixes the indexes used below: 0 is the sensor at 12, 1 the fresh one.
        line.replaceSensors({foreign, fresh});
        const bus::CommissionOutcome o = commissioner.commissionOne();
        EXPECT_EQ(o.oldAddress, 1);
        ASSERT_TRUE(o.newAddress);
        EXPECT_EQ(*o.newAddress, expected[k]);
        const sim::SensorModel sensor = line.sensorModel(1);
        // This holds for the write-protected sensor too: the address change goes through, and only
        // the parameter writes that follow are refused. It therefore ends up at 14 with its old
        // parameters.
        EXPECT_EQ(sensor.address, expected[k]);
        ASSERT_EQ(o.parameters.size(), 4u);
        EXPECT_EQ(o.parameters[0].asFound, 1000);
        // Values with three decimals go out as whole thousandths: 1.234 is planned as 1234, and
        // -0.001 becomes -1, which is sent as 65536 - 1 = 65535.
        EXPECT_EQ(o.parameters[0].planned, 1234);
        EXPECT_EQ(o.parameters[1].asFound, 0);
        EXPECT_EQ(o.parameters[1].planned, 65535);
        if (k == 2) {
            EXPECT_FALSE(o.passed);
            EXPECT_EQ(o.step, Step::Write);
            EXPECT_EQ(o.failure, Failure::Transaction);
            EXPECT_EQ(o.transaction.status, modbus::Transaction::Status::Exception);
            EXPECT_EQ(o.transaction.exceptionCode, 4);
            EXPECT_EQ(o.failedRegister, 2);
            // Nothing counts as written after the exception on the first parameter, and the
            // sensor's register 2 still holds the 1000 it was found with.
            EXPECT_FALSE(o.parameters[0].written);
            EXPECT_EQ(sensor.registers[2], 1000);
            continue;
        }
        EXPECT_TRUE(o.passed);
        EXPECT_EQ(o.step, Step::Done);
        // Three places must agree for each parameter: what the outcome says was written, what was
        // read back, and what the simulated sensor really holds.
        for (const bus::ParameterResult& p : o.parameters) {
            EXPECT_EQ(p.written, p.planned) << p.reg;
            EXPECT_EQ(p.readBack, p.planned) << p.reg;
            EXPECT_EQ(sensor.registers[static_cast<std::size_t>(p.reg)], p.planned) << p.reg;
        }
        ASSERT_TRUE(o.moisture && o.temperature);
        EXPECT_EQ(line.sensorModel(0).address, 12); // the other sensor was never touched
    }
    // 14 stays taken although its sensor failed, because that sensor now lives there. 12 is
    // missing because it was found by polling and not given out by this commissioner.
    EXPECT_EQ(commissioner.taken(), (std::set<int>{10, 11, 13, 14, 15, 16}));
}

struct StopCase
{
    const char* name;
    std::vector<sim::SensorSetup> sensors;
    int fixedAddress; // 0: next free from 20
    std::optional<bus::ReadingLimits> moisture;
    Step step;
    Failure failure;
    // True means that the outcome names a new address, even if a later step failed or the sensor
    // had that address from the start.
    bool changed; // the sensor took its new address
};

// GoogleTest finds this by argument lookup and prints the case's name instead of its raw bytes.
// The cases below are instantiated without a name generator, so this is what identifies a failing
// one.
void PrintTo(const StopCase& c, std::ostream* out)
{
    *out << c.name;
}

class CommissionStops : public bustest::BusLine, public ::testing::WithParamInterface<StopCase>
{
};

TEST_P(CommissionStops, AtTheStepThatFailsWithItsReason)
{
    const StopCase& c = GetParam();
    line.replaceSensors(c.sensors);
    bus::Recipe recipe = nextFreeRecipe(20);
    if (c.fixedAddress != 0) {
        // A fixed address replaces the search, so the start of the search is cleared along with
        // it.
        recipe.nextFreeFrom = 0;
        recipe.address = c.fixedAddress;
    }
    // This overwrites the recipe's 0 to 100 in each case; an empty value leaves moisture without
    // limits, while the temperature limits stay.
    recipe.moisture = c.moisture;
    bus::Commissioner commissioner(*master, recipe, {});
    const bus::CommissionOutcome o = commissioner.commissionOne();
    EXPECT_EQ(o.passed, c.step == Step::Done);
    EXPECT_EQ(o.step, c.step);
    EXPECT_EQ(o.failure, c.failure);
    EXPECT_EQ(o.newAddress.has_value(), c.changed);
}

// The count keeps its default here, unlike in quietAtFirst: after a single miss, a retry by the
// master could still find the sensor.
sim::SensorSetup silent()
{
    sim::SensorSetup s = sensorAt(1);
    sim::FaultPlan plan;
    plan.fault = sim::Fault::NoAnswer;
    s.faults = {plan};
    return s;
}

// Two sensors both answer the read to 250, so their answers collide and count as garbled, not as
// silence. Address 7 is refused when another sensor answers there, but accepted when the sensor
// being commissioned already has it. Readings are checked last, so a sensor out of limits has
// already moved to its new address.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommissionStops,
    ::testing::Values(
        StopCase{"NoSensor", {}, 0, std::nullopt, Step::Find, Failure::Transaction, false},
        StopCase{"SilentSensor", {silent()}, 0, std::nullopt, Step::Find, Failure::Transaction, false},
        StopCase{
            "TwoSensors", {sensorAt(1), sensorAt(2)}, 0, std::nullopt, Step::Find, Failure::Garbled, false},
        StopCase{"FixedAddressInUse",
                 {sensorAt(1), quietAtFirst(7)},
                 7,
                 std::nullopt,
                 Step::ChooseAddress,
                 Failure::AddressInUse,
                 false},
        StopCase{"FixedAddressItHas", {sensorAt(7)}, 7, std::nullopt, Step::Done, Failure::None, true},
        StopCase{"ReadingOutOfLimits",
                 {sensorAt(1)},
                 0,
                 bus::ReadingLimits{60, 100},
                 Step::Verify,
                 Failure::OutOfLimits,
                 true}));

// The journal around each address change, as the record keeps it: what it was told, and where the
// sensor was each time.
struct Journal
{
    std::vector<bus::AddressChangeNote> notes;
    std::vector<int> sensorAt; // the sensor's address when each note came
    bool refuse = false;       // a full disk
};

TEST_F(Commission, TheChangeIsNotedBeforeItIsSentAndItsOutcomeAfter)
{
    line.replaceSensors({sensorAt(1)});
    bus::Commissioner commissioner(*master, nextFreeRecipe(10), {});
    Journal journal;
    // The callback runs inside commissionOne, so the address it reads from the simulator is the
    // one at the moment of the note. Returning true lets the change go ahead.
    commissioner.setJournal([&](const bus::AddressChangeNote& n) {
        journal.notes.push_back(n);
        journal.sensorAt.push_back(line.sensorModel(0).address);
        return true;
    });
    const bus::CommissionOutcome o = commissioner.commissionOne();
    EXPECT_TRUE(o.passed);
    ASSERT_EQ(journal.notes.size(), 2u);
    EXPECT_EQ(journal.notes[0].moment, bus::AddressChangeNote::Moment::Before);
    // At the first note the sensor is still at 1, so the note came before the frame was sent; at
    // the second it has moved to 10.
    EXPECT_EQ(journal.sensorAt, (std::vector<int>{1, 10}));
    EXPECT_EQ(journal.notes[0].target, 10);
    ASSERT_EQ(journal.notes[0].asFound.size(), 4u) << "the sensor as read before it moves";
    EXPECT_EQ(journal.notes[0].asFound[0].asFound, 1000);
    EXPECT_TRUE(journal.notes[1].answersAtTarget);
    const QJsonObject before = bus::noteObject(journal.notes[0]);
    // The note made beforehand already carries the target as new_address, so takenAddresses counts
    // it even if the run ends before the outcome is noted.
    EXPECT_EQ(before.value(QStringLiteral("new_address")).toInt(), 10);
    EXPECT_EQ(before.value(QStringLiteral("old_address")).toInt(), 1);
}

TEST_F(Commission, AJournalThatCannotNoteTheChangeStopsItBeforeItIsSent)
{
    line.replaceSensors({sensorAt(1)});
    bus::Commissioner commissioner(*master, nextFreeRecipe(10), {});
    commissioner.setJournal([](const bus::AddressChangeNote&) { return false; });
    const bus::CommissionOutcome o = commissioner.commissionOne();
    EXPECT_FALSE(o.passed);
    EXPECT_EQ(o.step, Step::ChangeAddress);
    EXPECT_EQ(o.failure, Failure::RecordFailed);
    EXPECT_FALSE(o.newAddress);
    // The simulator confirms that no change went out: the sensor is still at its old address.
    EXPECT_EQ(line.sensorModel(0).address, 1);
}

TEST_F(Commission, ASensorThatRefusesTheChangeAndMovesKeepsItsAddressTaken)
{
    sim::SensorSetup odd = sensorAt(1);
    sim::FaultPlan plan;
    // The sensor answers the change with an exception but moves all the same, so the answer alone
    // does not tell where it is.
    plan.fault = sim::Fault::MovedException;
    plan.count = 1;
    odd.faults = {plan};
    line.replaceSensors({odd});
    bus::Commissioner commissioner(*master, nextFreeRecipe(10), {});
    std::vector<bus::AddressChangeNote> notes;
    commissioner.setJournal([&](const bus::AddressChangeNote& n) {
        notes.push_back(n);
        return true;
    });
    const bus::CommissionOutcome o = commissioner.commissionOne();
    EXPECT_FALSE(o.passed);
    EXPECT_EQ(o.step, Step::ChangeAddress);
    EXPECT_EQ(o.transaction.status, modbus::Transaction::Status::Exception);
    ASSERT_TRUE(o.newAddress) << "it answers at its new address";
    EXPECT_EQ(*o.newAddress, 10);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(bus::noteObject(notes[1]).value(QStringLiteral("new_address")).toInt(), 10);
    // If 10 were freed because of the exception, the next sensor would be sent to an address that
    // is in use.
    EXPECT_EQ(commissioner.taken(), (std::set<int>{10}));

    // The next sensor gets the next address.
    line.replaceSensors({sensorAt(1)});
    // An empty optional compares unequal to 11, so a run without a new address fails here without
    // being dereferenced.
    EXPECT_EQ(commissioner.commissionOne().newAddress, 11);
}

TEST(UnfinishedChanges, AreTheChangesBegunWithoutALaterLineOnTheirTarget)
{
    // Target 10 is closed by its outcome and 12 by its later check; 11 has neither and stays open.
    // The line for 13 is cut off, as by a killed run, and counts neither as open nor as taken.
    const QByteArray record =
        "{\"event\":\"address change\",\"old_address\":1,\"target\":10,\"new_address\":10}\n"
        "{\"event\":\"address change outcome\",\"old_address\":1,\"target\":10}\n"
        "{\"event\":\"address change\",\"old_address\":1,\"target\":11,\"new_address\":11}\n"
        "{\"event\":\"address change\",\"old_address\":3,\"target\":12,\"new_address\":12}\n"
        "{\"event\":\"address change checked\",\"old_address\":3,\"target\":12}\n"
        "{\"event\":\"address change\",\"old_address\":1,\"target\":13,\"new_";
    const std::vector<bus::UnfinishedChange> open = bus::unfinishedChanges(record);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].oldAddress, 1);
    EXPECT_EQ(open[0].target, 11);
    EXPECT_EQ(bus::takenAddresses(record), (std::set<int>{10, 11, 12}));
}

TEST_F(Commission, ACheckOfAnUnfinishedChangeTellsWhereTheSensorIs)
{
    line.replaceSensors({sensorAt(10)});
    bus::Commissioner commissioner(*master, nextFreeRecipe(10), {});
    EXPECT_EQ(commissioner.check({1, 10}), bus::ChangeCheck::Answers);
    EXPECT_EQ(commissioner.check({1, 11}), bus::ChangeCheck::Silent);
    // The silent target stays taken as well: no answer at 11 does not prove that no sensor has
    // that address.
    EXPECT_EQ(commissioner.taken(), (std::set<int>{10, 11}));
}

TEST(TakenAddresses, AreEveryNewAddressInTheRecordPassingOverCutLines)
{
    const QByteArray record = "{\"new_address\": 10, \"result\": \"pass\"}\n"
                              "{\"new_address\": null, \"result\": \"fail\"}\n"
                              "{\"new_address\": 14, \"result\": \"fail\"}\n"
                              "not json\n"
                              "{\"new_address\": 300}\n"
                              "{\"new_address\": 2.5}\n"
                              "{\"new_address\": 12, \"res";
    // 10 and 14 count whatever their result. The null, the 300 that is no possible address, the
    // fraction 2.5, the line that is not JSON and the cut line with 12 are passed over without
    // ending the scan.
    EXPECT_EQ(bus::takenAddresses(record), (std::set<int>{10, 14}));
    EXPECT_TRUE(bus::takenAddresses(QByteArray()).empty());
}

} // namespace
