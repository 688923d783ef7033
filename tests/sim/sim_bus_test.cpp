// SPDX-License-Identifier: GPL-3.0-or-later
// Several simulated sensors on one line, as a master on the pseudo-terminal meets them, and the
// swap of the sensors on the line; the control lines that ask for it.

#include "line_settings_probe.h"
#include "sim_master.h"

#include "sim/options.h"
#include "sim/simulated_sensor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

using simtest::Bytes;
using simtest::Master;
using simtest::readRequest;
using simtest::withCrc;
using simtest::writeRequest;

namespace {

// Puts several sensors on one simulated line and talks to them as a master through the
// pseudo-terminal. The Bus fixture places three sensors, starts the line and then opens the master
// on its device; the tests compare the bytes that come back and also look into the models, and
// some swap the sensors while the line runs. The remaining tests need no line: they check the
// parsers that turn control lines and program arguments into the same SensorSetup values.
sim::SensorSetup at(std::uint8_t address, double moisture = 25.0)
{
    sim::SensorSetup s;
    s.address = address;
    s.moisture = moisture;
    return s;
}

// Answer to a one-register read, high byte first: 1000 is 0x03E8 and goes out as 3, 0xE8.
Bytes registerAnswer(std::uint8_t address, std::uint16_t value)
{
    return withCrc({address, 3, 2, std::uint8_t(value >> 8), std::uint8_t(value)});
}

// Three sensors at 1, 2 and 5 with moisture 0, 10 and 50 %.
class Bus : public ::testing::Test
{
protected:
    // A failed ASSERT in here makes gtest skip the test body, so the tests use master without
    // checking it.
    void SetUp() override
    {
        line.replaceSensors({at(1, 0.0), at(2, 10.0), at(5, 50.0)});
        ASSERT_TRUE(line.start());
        master = std::make_unique<Master>(line.devicePath());
        ASSERT_TRUE(master->isOpen());
    }

    // Takes the position in the list given to replaceSensors, not the address: index 2 is the
    // sensor at 5.
    std::uint16_t moistureOf(std::size_t index) const { return line.sensorModel(index).read(0); }

    sim::SimulatedSensor line;
    // Declared after line and so destroyed before it: the master goes before the device it opened.
    std::unique_ptr<Master> master;
};

TEST_F(Bus, EachSensorAnswersOnlyItsOwnAddressWithItsOwnReading)
{
    // The readings must differ, or the comparisons below could not tell whose value arrived.
    EXPECT_NE(moistureOf(0), moistureOf(1));
    EXPECT_NE(moistureOf(1), moistureOf(2));
    const std::uint8_t addresses[] = {1, 2, 5};
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(int(addresses[i]));
        EXPECT_EQ(master->transact(readRequest(addresses[i], 0, 1), 7),
                  registerAnswer(addresses[i], moistureOf(i)));
    }
    // No sensor at 3: nothing comes, and the next request is answered by its own sensor alone.
    master->send(readRequest(3, 0, 1));
    EXPECT_EQ(master->transact(readRequest(5, 2, 1), 7), registerAnswer(5, 1000));
}

TEST_F(Bus, EachSensorKeepsItsOwnRegisters)
{
    const Bytes write = writeRequest(2, 3, 77);
    // The numbers passed to transact are frame lengths with the CRC: 8 for a write's echo, 7 for a
    // one-register read, 6 for an address change, 5 for an exception.
    EXPECT_EQ(master->transact(write, 8), write);
    EXPECT_EQ(master->transact(readRequest(2, 3, 1), 7), registerAnswer(2, 77));
    EXPECT_EQ(master->transact(readRequest(1, 3, 1), 7), registerAnswer(1, 0));
    EXPECT_EQ(master->transact(readRequest(5, 3, 1), 7), registerAnswer(5, 0));
}

TEST_F(Bus, ABroadcastWriteReachesEverySensorAndNoneAnswers)
{
    master->send(writeRequest(0, 4, 12));
    // An answer to the broadcast would arrive ahead of these bytes and spoil the match. This
    // answer also shows that the line has got past the broadcast before the models are read.
    EXPECT_EQ(master->transact(readRequest(1, 4, 1), 7), registerAnswer(1, 12));
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(line.sensorModel(i).registers[4], 12);
}

TEST_F(Bus, AnAddressReadTo250AnsweredByAllArrivesGarbled)
{
    // Address 250 is met by all three sensors at once. Their answers are equally long, so the
    // overlap still has seven bytes.
    const Bytes got = master->transact(readRequest(250, 0, 1), 7);
    ASSERT_EQ(got.size(), 7u);
    // Three answers on top of each other: no single sensor's, and no good CRC.
    for (std::uint8_t a : {1, 2, 5})
        EXPECT_NE(got, withCrc({a, 3, 2, 0, a}));
    EXPECT_FALSE(sim::crcValid(got.data(), got.size()));
}

TEST_F(Bus, FaultsBelongToTheirSensor)
{
    sim::FaultPlan bad;
    bad.fault = sim::Fault::BadCrc;
    // Position 1 is the sensor at address 2.
    line.setFaults(1, {bad});
    Bytes spoilt = registerAnswer(2, 1000);
    // The fault inverts the last byte only, so address and value are still expected intact.
    spoilt.back() ^= 0xFF;
    EXPECT_EQ(master->transact(readRequest(2, 2, 1), 7), spoilt);
    EXPECT_EQ(master->transact(readRequest(1, 2, 1), 7), registerAnswer(1, 1000));
    EXPECT_EQ(master->transact(readRequest(5, 2, 1), 7), registerAnswer(5, 1000));
}

TEST_F(Bus, ASwapPutsFreshSensorsOnTheLine)
{
    const Bytes write = writeRequest(1, 2, 500);
    ASSERT_EQ(master->transact(write, 8), write);
    master->send(writeRequest(1, 0x0B00, 10));
    ASSERT_EQ(master->receive(6), withCrc({10, 6, 1, 10}));

    line.replaceSensors({at(1)});
    EXPECT_EQ(line.sensorCount(), 1u);
    // The commissioned sensor has left; the new one has the power-on registers.
    master->send(readRequest(10, 2, 1));
    // Matches only if address 10 stayed silent, since its answer would come first. Reading 1000
    // and not the written 500 shows that the registers are fresh.
    EXPECT_EQ(master->transact(readRequest(1, 2, 1), 7), registerAnswer(1, 1000));
    EXPECT_EQ(master->transact(readRequest(250, 0, 1), 7), withCrc({1, 3, 2, 0, 1}));

    line.replaceSensors({});
    // An empty list is allowed and leaves an open line on which nobody answers.
    EXPECT_TRUE(master->transact(readRequest(250, 0, 1), 7).empty());
}

// Exception 4 refuses the parameter and register 2 stays at 1000, while the write to 0x0B00 still
// goes through, so a protected sensor can be given an address.
TEST_F(Bus, AWriteProtectedSensorRefusesParametersButTakesItsAddress)
{
    sim::SensorSetup s = at(1);
    s.writeProtected = true;
    line.replaceSensors({s});
    EXPECT_EQ(master->transact(writeRequest(1, 2, 500), 5), withCrc({1, 0x86, 4}));
    EXPECT_EQ(line.sensorModel(0).registers[2], 1000);
    EXPECT_EQ(master->transact(writeRequest(1, 0x0B00, 7), 6), withCrc({7, 6, 1, 7}));
    EXPECT_EQ(line.sensorModel(0).address, 7);
}

TEST_F(Bus, ASensorWithItsOwnRateHearsOnlyRequestsSentAtIt)
{
    sim::SensorSetup slow = at(1);
    slow.baud = 4800;
    sim::SensorSetup fast = at(2);
    fast.baud = 19200;
    // The sensor at 3 gets no rate of its own and therefore answers at all four rates below.
    line.replaceSensors({slow, fast, at(3)});
    const struct
    {
        unsigned rate;
        std::vector<std::uint8_t> answering;
    } cases[] = {{4800, {1, 3}}, {9600, {3}}, {14400, {3}}, {19200, {2, 3}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rate);
        ASSERT_TRUE(simtest::setLineRate(master->fd(), c.rate));
        for (std::uint8_t a : {1, 2, 3}) {
            const bool hears = std::find(c.answering.begin(), c.answering.end(), a) != c.answering.end();
            master->send(readRequest(a, 2, 1));
            // Silence can only be shown by waiting it out, so the sensors expected to stay quiet
            // get 100 instead of 1000.
            EXPECT_EQ(master->receive(7, hears ? 1000 : 100), hears ? registerAnswer(a, 1000) : Bytes())
                << int(a);
        }
    }
}

struct ControlCase
{
    const char* line;
    bool ok;
    sim::ControlCommand::Kind kind;
    std::vector<int> addresses; // of the sensors it names
};

void PrintTo(const ControlCase& c, std::ostream* out)
{
    *out << "'" << c.line << "'";
}

class ControlLine : public ::testing::TestWithParam<ControlCase>
{
};

// For a refused line only the result and the error text are checked; the kind and addresses in
// such a case are placeholders.
TEST_P(ControlLine, IsParsedOrRefused)
{
    const ControlCase& c = GetParam();
    sim::ControlCommand command;
    std::string error;
    const bool ok = sim::parseControlLine(c.line, command, error);
    ASSERT_EQ(ok, c.ok) << error;
    EXPECT_EQ(error.empty(), ok);
    if (!ok)
        return;
    EXPECT_EQ(command.kind, c.kind);
    std::vector<int> addresses;
    for (const sim::SensorSetup& s : command.sensors)
        addresses.push_back(s.address);
    EXPECT_EQ(addresses, c.addresses);
}

using Kind = sim::ControlCommand::Kind;
// A bare swap empties the line, but any sensor option brings a sensor, at address 1 unless told
// otherwise; a bare add brings one too. --sensors 3 counts upwards from the address, so from 246
// it would reach 248, past the highest address 247, and is refused. So are --baud and --device.
INSTANTIATE_TEST_SUITE_P(
    Lines, ControlLine,
    ::testing::Values(ControlCase{"swap", true, Kind::Swap, {}},
                      ControlCase{"  swap  ", true, Kind::Swap, {}},
                      ControlCase{"swap --address 3", true, Kind::Swap, {3}},
                      ControlCase{"swap --address 3 --address 9 --write-protected", true, Kind::Swap, {3, 9}},
                      ControlCase{"swap --sensors 3", true, Kind::Swap, {1, 2, 3}},
                      ControlCase{"swap --fault exception=4:1", true, Kind::Swap, {1}},
                      ControlCase{"add", true, Kind::Add, {1}},
                      ControlCase{"add --address 4 --moisture 30", true, Kind::Add, {4}},
                      ControlCase{"leave", true, Kind::Leave, {}}, ControlCase{"", false, Kind::Swap, {}},
                      ControlCase{"leave --address 2", false, Kind::Swap, {}},
                      ControlCase{"jump", false, Kind::Swap, {}},
                      ControlCase{"swap --baud 9600", false, Kind::Swap, {}},
                      ControlCase{"swap --device /dev/null", false, Kind::Swap, {}},
                      ControlCase{"swap --address", false, Kind::Swap, {}},
                      ControlCase{"swap --address 0", false, Kind::Swap, {}},
                      ControlCase{"swap --fault bogus", false, Kind::Swap, {}},
                      ControlCase{"swap --sensors 3 --address 246", false, Kind::Swap, {}}));

// Position decides the reach of an option. --moisture stands before the first --address and
// applies to all three sensors; --temperature and --write-protected follow --address 4 and reach
// that sensor alone.
TEST(ProgramOptions, SensorOptionsSetTheSensorOfTheAddressBeforeThemOrEveryOne)
{
    sim::ProgramSetup setup;
    std::string error;
    ASSERT_TRUE(sim::parseProgramArguments({"--moisture", "40", "--address", "3", "--address", "4",
                                            "--temperature", "-5", "--write-protected", "--address", "9"},
                                           setup, error))
        << error;
    ASSERT_EQ(setup.sensors.size(), 3u);
    const int addresses[] = {3, 4, 9};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(setup.sensors[i].address, addresses[i]);
        EXPECT_EQ(setup.sensors[i].moisture, 40.0);
    }
    EXPECT_EQ(setup.sensors[1].temperature, -5.0);
    EXPECT_TRUE(setup.sensors[1].writeProtected);
    EXPECT_EQ(setup.sensors[0].temperature, 20.0);
    EXPECT_FALSE(setup.sensors[2].writeProtected);

    // Reuses the filled setup: three sensors afterwards, at 5, 6 and 7, show that parsing replaces
    // the earlier list instead of adding to it. The fault goes to each of them.
    ASSERT_TRUE(sim::parseProgramArguments({"--address", "5", "--sensors", "3", "--fault", "bad-crc:1"},
                                           setup, error));
    ASSERT_EQ(setup.sensors.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(setup.sensors[i].address, 5 + i);
        ASSERT_EQ(setup.sensors[i].faults.size(), 1u);
    }
    // No arguments at all still give one sensor, at address 1.
    ASSERT_TRUE(sim::parseProgramArguments({}, setup, error));
    ASSERT_EQ(setup.sensors.size(), 1u);
    EXPECT_EQ(setup.sensors[0].address, 1);
}

} // namespace
