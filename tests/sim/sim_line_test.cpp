// SPDX-License-Identifier: GPL-3.0-or-later
// The simulator's line behaviour as a master sees it on the pseudo-terminal.

#include "sim_master.h"

#include "sim/model.h"
#include "sim/serial_line.h"
#include "sim/simulated_sensor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using simtest::Bytes;
using simtest::Master;
using simtest::readRequest;
using simtest::withCrc;
using simtest::writeRequest;

namespace {

class Line : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(sensor.start());
        master = std::make_unique<Master>(sensor.devicePath());
        ASSERT_TRUE(master->isOpen());
    }

    // The well-formed read answer for the sensor's present registers.
    Bytes expectedRead(std::uint8_t address, int first, int count) const
    {
        Bytes a{address, 3, std::uint8_t(2 * count)};
        for (int r = first; r < first + count; ++r) {
            a.push_back(std::uint8_t(sensor.readRegister(r) >> 8));
            a.push_back(std::uint8_t(sensor.readRegister(r)));
        }
        return withCrc(a);
    }

    // Exactly `answer` arrives, nothing after it: anything more would come before the answer to
    // a follow-up read through the any-address, which counts as one more request and answer.
    void expectOnly(const Bytes& answer)
    {
        EXPECT_EQ(master->receive(answer.size()), answer);
        const std::uint8_t own = sensor.address();
        EXPECT_EQ(master->transact(readRequest(250, 0, 1), 7), withCrc({own, 3, 2, 0, own}));
    }

    sim::SimulatedSensor sensor;
    std::unique_ptr<Master> master;
};

// A program killed while it held a line leaves its lock file behind, and the line's number goes to
// the next pair opened: the simulator's new line is one whose name no lock file claims, as the tool
// could not open it otherwise. A lock of a process that is gone is removed; one of a living
// process stays, and its name is passed over. The locks are written in a folder of this test's own
// (its TMPDIR), where no other program looks.
class NewLine : public testing::TestWithParam<bool>
{
};

TEST_P(NewLine, TakesNoNameALockClaims)
{
    const bool holderLives = GetParam();
    pid_t holder = ::getpid();
    if (!holderLives) {
        holder = ::fork();
        if (holder == 0)
            ::_exit(0);
        ::waitpid(holder, nullptr, 0);
    }
    char folder[] = "/tmp/sim-line-locks-XXXXXX";
    ASSERT_NE(::mkdtemp(folder), nullptr);
    ASSERT_EQ(::setenv("TMPDIR", folder, 1), 0);
    const int probe = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(probe, 0);
    char name[256];
    ASSERT_EQ(::ptsname_r(probe, name, sizeof name), 0);
    const std::string prefix = "/dev/pts/";
    ASSERT_EQ(std::string(name).rfind(prefix, 0), 0u);
    // The number just taken and the next ones: the first a new pair would get once it is free.
    const int first = std::atoi(name + prefix.size());
    std::map<std::string, std::string> locks; // device, its lock file
    for (int n = first; n < first + 8; ++n) {
        const std::string lock = std::string(folder) + "/LCK..pts_" + std::to_string(n);
        locks[prefix + std::to_string(n)] = lock;
        if (FILE* file = std::fopen(lock.c_str(), "w")) {
            std::fprintf(file, "%10d\n", static_cast<int>(holder));
            std::fclose(file);
        }
    }
    ::close(probe); // free again, as a killed program's line is

    const sim::OpenedLine line = sim::openPseudoTerminal();
    EXPECT_GE(line.fd, 0) << line.error;
    if (locks.count(line.path)) {
        EXPECT_NE(::access(locks[line.path].c_str(), F_OK), 0) << line.path << " taken with its lock";
    }
    for (const auto& [device, lock] : locks) {
        if (holderLives || device != line.path) {
            EXPECT_EQ(::access(lock.c_str(), F_OK), 0) << "removed: " << lock;
        }
    }
    if (line.fd >= 0)
        ::close(line.fd);
    for (const auto& entry : locks)
        ::unlink(entry.second.c_str());
    ::rmdir(folder);
}

INSTANTIATE_TEST_SUITE_P(Holder, NewLine, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "Living" : "Gone");
});

TEST(Crc16, MatchesFramesFromAnIndependentImplementation)
{
    // CRCs as libmodbus appends them to the same requests.
    const struct
    {
        Bytes body;
        std::uint8_t lo, hi;
    } cases[] = {
        {{0x01, 0x03, 0x00, 0x00, 0x00, 0x02}, 0xC4, 0x0B},
        {{0xFA, 0x03, 0x00, 0x00, 0x00, 0x01}, 0x91, 0x81},
        {{0x01, 0x06, 0x0B, 0x00, 0x00, 0x05}, 0x4B, 0xED},
        {{0x01, 0x06, 0x00, 0x16, 0x4E, 0x20}, 0x5C, 0x76},
        {{0x07, 0x03, 0x00, 0x18, 0x00, 0x06}, 0x45, 0xA9},
        {{0x11, 0x04, 0x00, 0x01, 0x00, 0x03}, 0xE3, 0x5B},
    };
    for (const auto& c : cases) {
        const std::uint16_t crc = sim::crc16(c.body.data(), c.body.size());
        EXPECT_EQ(crc & 0xFF, c.lo);
        EXPECT_EQ(crc >> 8, c.hi);
        Bytes frame = c.body;
        frame.push_back(c.lo);
        frame.push_back(c.hi);
        EXPECT_TRUE(sim::crcValid(frame.data(), frame.size()));
        frame[2] ^= 1;
        EXPECT_FALSE(sim::crcValid(frame.data(), frame.size()));
    }
}

TEST_F(Line, PowerOnConfigurationIsTheDesignValues)
{
    const std::uint16_t design[] = {1000, 0,   65535, 0, 1000, 1,   0,   0,   0,    168,   268,
                                    322,  384, 394,   0, 217,  342, 400, 934, 1000, 19617, 8688};
    Bytes body{1, 3, 44};
    for (std::uint16_t v : design) {
        body.push_back(std::uint8_t(v >> 8));
        body.push_back(std::uint8_t(v));
    }
    EXPECT_EQ(master->transact(readRequest(1, 2, 22), 49), withCrc(body));
    EXPECT_EQ(master->transact(readRequest(1, 25, 2), 9), withCrc({1, 3, 4, 0, 0, 0, 0}));
}

TEST_F(Line, ReadsAnyRangeOfTheRegisterSpace)
{
    sensor.setMoisture(37.0);
    sensor.setTemperature(21.5);
    const struct
    {
        int first, count;
    } cases[] = {{0, 2}, {0, 1}, {1, 1}, {2, 22}, {24, 6}, {29, 1}, {0, 30}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "first " << c.first << " count " << c.count);
        const Bytes expected = expectedRead(1, c.first, c.count);
        EXPECT_EQ(master->transact(readRequest(1, c.first, c.count), expected.size()), expected);
    }
}

TEST_F(Line, WriteEchoesAndIsReadBack)
{
    const struct
    {
        int reg, value;
    } cases[] = {{2, 1234}, {6, 0}, {10, 65535}, {21, 999}, {22, 20000}, {23, 0xFF38}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reg);
        const Bytes request = writeRequest(1, c.reg, c.value);
        EXPECT_EQ(master->transact(request, 8), request);
        EXPECT_EQ(sensor.readRegister(c.reg), c.value);
        EXPECT_EQ(master->transact(readRequest(1, c.reg, 1), 7),
                  withCrc({1, 3, 2, std::uint8_t(c.value >> 8), std::uint8_t(c.value)}));
    }
}

TEST_F(Line, IgnoresCorruptAndForeignFrames)
{
    Bytes badCrc = readRequest(1, 0, 2);
    badCrc.back() ^= 0x40;
    const struct
    {
        const char* what;
        Bytes request;
        std::size_t counted;
    } cases[] = {
        {"bad CRC", badCrc, 0},
        {"other address", readRequest(2, 0, 2), 1},
        {"broadcast read", readRequest(0, 2, 1), 1},
        {"any-address read of two", readRequest(250, 0, 2), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = sensor.requestsSeen();
        // Sent together with a good request: only the good one may be answered.
        Bytes both = c.request;
        const Bytes good = readRequest(1, 2, 1);
        both.insert(both.end(), good.begin(), good.end());
        master->send(both);
        expectOnly(expectedRead(1, 2, 1));
        EXPECT_EQ(sensor.requestsSeen() - before, c.counted + 2);
    }
    EXPECT_EQ(sensor.readRegister(2), 1000);
}

TEST_F(Line, BroadcastWritesAreCarriedOutWithoutAnAnswer)
{
    // Each broadcast is followed by a read of the register it wrote: that read's answer is the
    // only thing to arrive, and it shows what the broadcast did.
    const struct
    {
        const char* what;
        Bytes broadcast;
        int reg;
        std::uint16_t value;
        std::uint8_t address; // the sensor's address afterwards
    } cases[] = {
        {"parameter write", writeRequest(0, 2, 7), 2, 7, 1},
        {"write of LA", writeRequest(0, 22, 20000), 22, 20000, 1},
        {"write of a computed register", writeRequest(0, 0, 5), 2, 7, 1},
        {"write of an address out of range", writeRequest(0, 0x0B00, 248), 22, 20000, 1},
        {"address change", writeRequest(0, 0x0B00, 9), 22, 20000, 9},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::size_t before = sensor.requestsSeen();
        Bytes both = c.broadcast;
        const Bytes marker = readRequest(c.address, c.reg, 1);
        both.insert(both.end(), marker.begin(), marker.end());
        master->send(both);
        expectOnly(withCrc({c.address, 3, 2, std::uint8_t(c.value >> 8), std::uint8_t(c.value)}));
        EXPECT_EQ(sensor.requestsSeen() - before, 3u);
        EXPECT_EQ(sensor.address(), c.address);
    }
    EXPECT_EQ(sensor.answersSent(), 2 * std::size(cases));
}

TEST_F(Line, FindsFramesInTheByteStream)
{
    const Bytes a = readRequest(1, 0, 2), b = readRequest(1, 22, 2);
    Bytes backToBack = a;
    backToBack.insert(backToBack.end(), b.begin(), b.end());
    Bytes afterGarbage{0x00, 0x13, 0xFF};
    afterGarbage.insert(afterGarbage.end(), a.begin(), a.end());

    Bytes twoAnswers = expectedRead(1, 0, 2);
    const Bytes second = expectedRead(1, 22, 2);
    twoAnswers.insert(twoAnswers.end(), second.begin(), second.end());

    EXPECT_EQ(master->transact(backToBack, twoAnswers.size()), twoAnswers);
    EXPECT_EQ(master->transact(afterGarbage, 9), expectedRead(1, 0, 2));

    // A request split across two writes is joined.
    master->send(Bytes(a.begin(), a.begin() + 3));
    EXPECT_EQ(master->transact(Bytes(a.begin() + 3, a.end()), 9), expectedRead(1, 0, 2));

    // A fragment left alone long enough is dropped at the silence and does not spoil the next one.
    master->send(Bytes(b.begin(), b.begin() + 5));
    EXPECT_TRUE(master->drain().empty());
    EXPECT_EQ(master->transact(a, 9), expectedRead(1, 0, 2));
}

TEST_F(Line, AddressChangeAnswersSixBytesThenServesTheNewAddress)
{
    master->send(writeRequest(1, 0x0B00, 5));
    expectOnly(withCrc({5, 6, 1, 5}));
    EXPECT_EQ(sensor.address(), 5);

    // The old address is not answered: the next bytes are the answer at the new one.
    master->send(readRequest(1, 0, 2));
    EXPECT_EQ(master->transact(readRequest(5, 0, 2), 9), expectedRead(5, 0, 2));

    // Through the any-address too, for a sensor whose address is not known.
    master->send(writeRequest(250, 0x0B00, 9));
    expectOnly(withCrc({9, 6, 1, 9}));
    EXPECT_EQ(master->transact(readRequest(250, 0, 1), 7), withCrc({9, 3, 2, 0, 9}));
}

TEST_F(Line, AMovedExceptionSpoilsOnlyTheAddressChangeWhichIsMadeAllTheSame)
{
    sensor.setFault(sim::Fault::MovedException, 1);
    EXPECT_EQ(master->transact(readRequest(1, 0, 2), 9), expectedRead(1, 0, 2)); // not counted
    master->send(writeRequest(1, 0x0B00, 5));
    expectOnly(withCrc({5, 0x86, 4}));
    EXPECT_EQ(sensor.address(), 5);
    master->send(writeRequest(5, 0x0B00, 6));
    expectOnly(withCrc({6, 6, 1, 6}));
}

TEST_F(Line, EachFaultSpoilsOnlyTheAnswersItWasSetFor)
{
    const Bytes request = readRequest(1, 0, 2);
    const Bytes normal = expectedRead(1, 0, 2);
    Bytes truncated(normal.begin(), normal.begin() + 4);
    Bytes badCrc = normal;
    badCrc.back() ^= 0xFF;
    Bytes extra = normal;
    extra.insert(extra.end(), {0x00, 0xFF, 0x5A});
    Bytes shortCount(normal.begin(), normal.end() - 2);
    shortCount[2] = 8;
    shortCount = withCrc(Bytes(shortCount.begin(), shortCount.end()));
    Bytes wrongStation(normal.begin(), normal.end() - 2);
    wrongStation[0] = 2;
    wrongStation = withCrc(wrongStation);

    const struct
    {
        sim::Fault fault;
        Bytes answer; // empty: checked below by property
    } cases[] = {
        {sim::Fault::NoAnswer, {}},
        {sim::Fault::Truncated, truncated},
        {sim::Fault::BadCrc, badCrc},
        {sim::Fault::Garbage, {}},
        {sim::Fault::ExtraBytes, extra},
        {sim::Fault::Pieces, normal},
        {sim::Fault::ShortCount, shortCount},
        {sim::Fault::Exception, withCrc({1, 0x83, 4})},
        {sim::Fault::WrongStation, wrongStation},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.fault));
        const std::size_t answered = sensor.answersSent();
        sensor.setFault(c.fault, 1);
        master->send(request);
        if (c.fault == sim::Fault::Garbage) {
            const Bytes got = master->receive(normal.size());
            EXPECT_EQ(got.size(), normal.size());
            EXPECT_NE(got, normal);
        } else {
            EXPECT_EQ(master->receive(c.answer.size()), c.answer);
        }
        // Stray bytes of the spoilt answer would show up in front of this one.
        EXPECT_EQ(master->transact(request, normal.size()), normal);
        EXPECT_EQ(sensor.answersSent() - answered, c.fault == sim::Fault::NoAnswer ? 1u : 2u);
    }

    // A count below zero lasts until cleared.
    sensor.setFault(sim::Fault::Exception);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(master->transact(request, 5), withCrc({1, 0x83, 4}));
    sensor.setFault(sim::Fault::None);
    EXPECT_EQ(master->transact(request, normal.size()), normal);
}

TEST(LineLink, CloseLineAndReopenKeepTheLinkOnAWorkingLine)
{
    char dir[] = "/tmp/tr58h61-sim-XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string link = std::string(dir) + "/sensor";
    {
        sim::Options options;
        options.linkPath = link;
        sim::SimulatedSensor sensor(options);
        ASSERT_TRUE(sensor.start());
        EXPECT_EQ(sensor.devicePath(), link);
        const std::string firstSlave = sensor.slavePath();

        Master first(link);
        ASSERT_TRUE(first.isOpen());
        EXPECT_EQ(first.transact(readRequest(1, 2, 1), 7), withCrc({1, 3, 2, 0x03, 0xE8}));

        sensor.setFault(sim::Fault::CloseLine, 1);
        first.send(readRequest(1, 2, 1));
        EXPECT_TRUE(first.drain().empty());
        EXPECT_TRUE(first.hungUp());

        ASSERT_TRUE(sensor.reopen());
        EXPECT_NE(sensor.slavePath(), firstSlave);
        auto second = std::make_unique<Master>(link);
        ASSERT_TRUE(second->isOpen());
        EXPECT_EQ(second->transact(readRequest(1, 2, 1), 7), withCrc({1, 3, 2, 0x03, 0xE8}));

        // A master may close and open the line again while the sensor runs.
        second = std::make_unique<Master>(link);
        EXPECT_EQ(second->transact(readRequest(1, 2, 1), 7), withCrc({1, 3, 2, 0x03, 0xE8}));

        sensor.stop();
        EXPECT_FALSE(sensor.running());
        second->drain(50);
        EXPECT_TRUE(second->hungUp());
        EXPECT_NE(::access(link.c_str(), F_OK), 0);
    }
    ::rmdir(dir);
}

TEST_F(Line, LineRateEmulationStillAnswersWholeFrames)
{
    sensor.setLineRate(19200, 500);
    const Bytes a = readRequest(1, 0, 30);
    EXPECT_EQ(master->transact(a, 65), expectedRead(1, 0, 30));
    EXPECT_EQ(sensor.answersSent(), 1u);
}

} // namespace
