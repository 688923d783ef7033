// SPDX-License-Identifier: GPL-3.0-or-later
// The line shared over TCP as its clients meet it: Modbus TCP clients (this test's own, and
// mbpoll) and the command line over the RTU front reach the simulated sensors between the
// station's own polls; refused requests, silent and unknown sensors get their exceptions; hostile
// clients are cut off while every poll of the station's own is still answered right.

#include "shared_line_rig.h"
#include "station/tcp_front.h"

#include <QStandardPaths>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using station::FrontSettings;
using station::TcpFront;

namespace {

using Protocol = FrontSettings::Protocol;

// Turns hex digits into bytes, two digits a byte: "0300000002" becomes the five bytes 03 00 00 00
// 02. fromHex skips characters that are not hex digits, so a typo shortens the request instead of
// failing.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Builds the PDU a right answer to a read of holding registers must have: function 03, the count
// of data bytes, then each register high byte first. Two registers give 03 04 and four data bytes,
// six in all. The values come from the simulator's model, not from the line, so a test compares
// what the front sent with an independent source.
QByteArray registersPdu(rig::SharedLineRig& line, int station, int first, int count)
{
    QByteArray pdu = hex("03");
    pdu.append(static_cast<char>(2 * count));
    for (int r = first; r < first + count; ++r) {
        const std::uint16_t value = line.registerOf(station, r);
        pdu.append(static_cast<char>(value >> 8)).append(static_cast<char>(value & 0xFF));
    }
    return pdu;
}

// Holds one simulated line and the fronts a test opens on it. Rig, fronts and clients share one
// thread, so a front answers only while something turns the event loop, which the rig's waiting
// helpers do.
class FrontTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running. That matters because the rig's
    // constructor returns early when the simulator does not start and leaves `share` null, which
    // open() dereferences.
    void SetUp() override { ASSERT_TRUE(line.started); }

    // Starts a front on the shared line and returns a reference that stays good while further
    // fronts are opened: the vector may move its unique_ptrs, but the fronts stay where they are.
    TcpFront& open(Protocol protocol, std::function<void(FrontSettings&)> adjust = {})
    {
        FrontSettings settings;
        settings.protocol = protocol;
        // Well below the 5000 ms that closedByFront() waits by default. `adjust` runs afterwards,
        // so a test can override this and the protocol.
        settings.partialFrameMs = 300;
        if (adjust)
            adjust(settings);
        fronts.push_back(std::make_unique<TcpFront>(*line.share, settings));
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot stand in a
        // function that returns a reference.
        EXPECT_TRUE(fronts.back()->listen()) << fronts.back()->error().toStdString();
        return *fronts.back();
    }

    // One Modbus TCP request and its answer's PDU (empty when none came).
    static QByteArray ask(rig::Client& client, std::uint8_t unit, const QByteArray& pdu,
                          std::uint16_t transaction = 0xBEEF)
    {
        if (!client.send(station::mbapFrame(transaction, unit, pdu)))
            return {};
        const QByteArray header = client.receive(7);
        if (header.size() < 7)
            return {};
        EXPECT_EQ(header.left(2), station::mbapFrame(transaction, unit, {}).left(2))
            << "the client's transaction id";
        EXPECT_EQ(static_cast<std::uint8_t>(header[6]), unit);
        // The length field counts the unit id as well as the PDU, and the unit id was already
        // taken with the seven header bytes, hence the minus one below. For two registers the
        // length is 7 and the PDU 6 bytes. The casts keep bytes of 0x80 and above from being
        // sign-extended.
        const int length = static_cast<std::uint8_t>(header[4]) << 8 | static_cast<std::uint8_t>(header[5]);
        return client.receive(length - 1);
    }

    rig::SharedLineRig line;
    // Declared after `line` so that the fronts are destroyed first: they were built on the share
    // that the rig owns.
    std::vector<std::unique_ptr<TcpFront>> fronts;
};

// One request and the answer it must get. `writes` picks the front it goes to, the writable or the
// read-only one, and `expected` is a function because register values can be read only from a
// running rig.
struct AnswerRow
{
    const char* name;
    bool writes;
    std::uint8_t unit;
    const char* pdu;
    std::function<QByteArray(rig::SharedLineRig&)> expected;
};

TEST_F(FrontTest, ModbusTcpAnswersAsTheLineDoes)
{
    // An exception answer is the function code with its top bit set, then the exception code: 03
    // refused with 02 gives 83 02. The rig's defaults separate the two kinds of missing sensor:
    // unit 4 is configured but silent and gives 0b, while unit 9 is not configured at all and
    // gives 0a.
    const std::vector<AnswerRow> rows = {
        {"a read of the measurements", false, 2, "0300000002",
         [](auto& l) { return registersPdu(l, 2, 0, 2); }},
        {"a read of configuration registers", false, 3, "0300020004",
         [](auto& l) { return registersPdu(l, 3, 2, 4); }},
        {"the sensor's own exception", false, 1, "0300400001", [](auto&) { return hex("8302"); }},
        {"a sensor that does not answer", false, 4, "0300000002", [](auto&) { return hex("830b"); }},
        {"a unit id with no sensor", false, 9, "0300000002", [](auto&) { return hex("830a"); }},
        {"the broadcast", true, 0, "0600150064", [](auto&) { return hex("860a"); }},
        {"a write without writes", false, 1, "0600150064", [](auto&) { return hex("8601"); }},
        {"a write", true, 1, "0600150064", [](auto&) { return hex("0600150064"); }},
        {"a write of the address register", true, 1, "060b000005", [](auto&) { return hex("8602"); }},
        {"a write of a measurement register", true, 1, "0600000005", [](auto&) { return hex("8602"); }},
        {"several registers written", true, 1, "100015000102000a", [](auto&) { return hex("9001"); }},
        {"a function the sensor lacks", false, 1, "0100000008", [](auto&) { return hex("8101"); }},
        {"no registers asked for", false, 1, "0300000000", [](auto&) { return hex("8303"); }},
        {"a read too short", false, 1, "030000", [](auto&) { return hex("8303"); }},
    };
    TcpFront& readOnly = open(Protocol::ModbusTcp);
    TcpFront& writable = open(Protocol::ModbusTcp, [](FrontSettings& s) { s.writes = true; });
    line.startPolling();
    for (const AnswerRow& row : rows) {
        SCOPED_TRACE(row.name);
        // A new connection for each row, so no leftover bytes or closed socket carries over to the
        // next.
        rig::Client client(row.writes ? writable.port() : readOnly.port());
        EXPECT_EQ(ask(client, row.unit, hex(row.pdu)), row.expected(line));
    }
    // Looks in the simulator's model, since the echoed request alone would not show that the
    // register changed.
    EXPECT_EQ(line.registerOf(1, 0x15), 0x64) << "the write reached the sensor";
    // The rig counts each of its polls that ended, and separately those answered with the right
    // moisture. Equal counts mean that no client request spoiled a poll.
    EXPECT_EQ(line.polls, line.pollsRight);
}

TEST_F(FrontTest, ClientsWaitingTogetherEachGetTheirOwnAnswer)
{
    TcpFront& front = open(Protocol::ModbusTcp);
    line.startPolling();
    std::vector<std::unique_ptr<rig::Client>> clients;
    for (int c = 0; c < 3; ++c)
        clients.push_back(std::make_unique<rig::Client>(front.port()));
    for (int round = 0; round < 5; ++round) {
        // All three requests go out before any answer is read, so they wait for the line together.
        // Each has its own transaction id and unit: client 1 in round 2 sends id 21 to unit 2.
        for (int c = 0; c < 3; ++c) {
            const auto transaction = static_cast<std::uint16_t>(round * 10 + c);
            ASSERT_TRUE(clients[c]->send(
                station::mbapFrame(transaction, static_cast<std::uint8_t>(c + 1), hex("0300000002"))));
        }
        for (int c = 0; c < 3; ++c) {
            // Seven header bytes and six of PDU: function, byte count and two registers.
            const QByteArray answer = clients[c]->receive(7 + 6);
            ASSERT_EQ(answer.size(), 13);
            // The zeros only stand in for the data: the header depends on the PDU's size, not its
            // content, and left(7) drops the rest.
            EXPECT_EQ(answer.left(7),
                      station::mbapFrame(static_cast<std::uint16_t>(round * 10 + c),
                                         static_cast<std::uint8_t>(c + 1), hex("030000000000"))
                          .left(7));
            EXPECT_EQ(answer.mid(7), registersPdu(line, c + 1, 0, 2));
        }
    }
    // A round is three polls, one for each answering sensor, so this waits for at least two
    // rounds' worth before the counts are compared.
    ASSERT_TRUE(rig::spinUntil([&] { return line.polls >= 6; }));
    EXPECT_EQ(line.polls, line.pollsRight);
}

// Raw bytes for a front of the given protocol, sent as they are, without the framing that ask()
// adds.
struct HostileRow
{
    const char* name;
    Protocol protocol;
    QByteArray bytes;
};

// Joins the copies in one buffer, so that they go out back to back without waiting for answers: 64
// Modbus TCP reads of 12 bytes make 768 bytes.
QByteArray repeated(const QByteArray& frame, int times)
{
    QByteArray bytes;
    for (int i = 0; i < times; ++i)
        bytes.append(frame);
    return bytes;
}

TEST_F(FrontTest, HostileClientsAreCutOffAndTheLineGoesOn)
{
    // Twelve bytes: a seven-byte header and a five-byte PDU. The rows cut it at 9, inside the
    // register address, and at 6, just after a length field that announces six more bytes.
    const QByteArray mbapRead = station::mbapFrame(1, 1, hex("0300000002"));
    const QByteArray rtuRead = hex("010300000002c40b");
    const std::vector<HostileRow> rows = {
        {"half a Modbus TCP frame", Protocol::ModbusTcp, mbapRead.left(9)},
        {"half an RTU frame", Protocol::RtuOverTcp, rtuRead.left(5)},
        {"an HTTP request", Protocol::ModbusTcp, "GET / HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"an HTTP request over RTU", Protocol::RtuOverTcp, "GET / HTTP/1.1\r\nHost: x\r\n\r\n"},
        {"another protocol id", Protocol::ModbusTcp, hex("000100070006010300000002")},
        {"a length of zero", Protocol::ModbusTcp, hex("000100000000")},
        {"an RTU frame with a bad CRC", Protocol::RtuOverTcp, hex("010300000002c40c")},
        {"a flood of requests", Protocol::ModbusTcp, repeated(mbapRead, 64)},
        {"a flood of RTU requests", Protocol::RtuOverTcp, repeated(rtuRead, 64)},
        {"a flood of bytes", Protocol::ModbusTcp, mbapRead.left(6) + QByteArray(4096, '\0')},
    };
    TcpFront& modbusTcp = open(Protocol::ModbusTcp);
    TcpFront& rtu = open(Protocol::RtuOverTcp);
    line.startPolling();
    for (const HostileRow& row : rows) {
        SCOPED_TRACE(row.name);
        TcpFront& front = row.protocol == Protocol::ModbusTcp ? modbusTcp : rtu;
        // The rows share two fronts whose counts keep growing, so each row checks for a rise of
        // exactly one.
        const int cutBefore = front.counts().cutOff;
        rig::Client hostile(front.port());
        // The result is not looked at: a front may close while a flood is still being sent, which
        // makes send() return false. The next check decides the row.
        hostile.send(row.bytes);
        EXPECT_TRUE(hostile.closedByFront());
        EXPECT_EQ(front.counts().cutOff, cutBefore + 1);
        // A client beside it is served as before.
        rig::Client good(modbusTcp.port());
        // Goes to the Modbus TCP front even after an RTU row, since both fronts use the same line.
        EXPECT_EQ(ask(good, 2, hex("0300000002")), registersPdu(line, 2, 0, 2));
    }
    EXPECT_EQ(line.polls, line.pollsRight) << "every poll of the station's own answered right";
}

TEST_F(FrontTest, AThousandConnectionsLeaveTheMostClientsAndTheLine)
{
    TcpFront& front = open(Protocol::ModbusTcp, [](FrontSettings& s) { s.maxClients = 5; });
    line.startPolling();
    std::vector<std::unique_ptr<rig::Client>> crowd;
    for (int c = 0; c < 1000; ++c) {
        // The connect does not block, so valid() tells only that a socket was made. The front
        // takes connections in when the event loop turns, which the loop does every 50 clients to
        // keep the queue of pending ones short.
        crowd.push_back(std::make_unique<rig::Client>(front.port()));
        ASSERT_TRUE(crowd.back()->valid());
        if (c % 50 == 0)
            QCoreApplication::processEvents();
    }
    // Every connection must be accounted for, as accepted or as refused for want of room, before
    // the counts below are final.
    ASSERT_TRUE(
        rig::spinUntil([&] { return front.counts().accepted + front.counts().refusedFull == 1000; }, 60000))
        << front.counts().accepted << " accepted, " << front.counts().refusedFull << " refused";
    EXPECT_EQ(front.counts().accepted, 5);
    EXPECT_EQ(front.clientCount(), 5);
    // The first five are served; the others were closed.
    EXPECT_EQ(ask(*crowd[0], 1, hex("0300000002")), registersPdu(line, 1, 0, 2));
    EXPECT_TRUE(crowd[999]->closedByFront());
    crowd.clear();
    // The front learns of the closed sockets only as the event loop turns. Without this wait the
    // late client could find all five places still taken.
    ASSERT_TRUE(rig::spinUntil([&] { return front.clientCount() == 0; }));
    rig::Client late(front.port());
    EXPECT_EQ(ask(late, 3, hex("0300000002")), registersPdu(line, 3, 0, 2));
    EXPECT_EQ(line.polls, line.pollsRight);
}

TEST_F(FrontTest, AClientOutsideTheAllowListIsClosedAtOnce)
{
    QString error;
    const auto elsewhere =
        station::ClientAllow::parse({QStringLiteral("10.0.0.0/8"), QStringLiteral("fd00::/8")}, error);
    ASSERT_TRUE(elsewhere);
    TcpFront& closed = open(Protocol::ModbusTcp, [&](FrontSettings& s) { s.allow = *elsewhere; });
    TcpFront& rtuClosed = open(Protocol::RtuOverTcp, [&](FrontSettings& s) { s.allow = *elsewhere; });
    for (TcpFront* front : {&closed, &rtuClosed}) {
        rig::Client outsider(front->port());
        EXPECT_TRUE(outsider.closedByFront());
        EXPECT_EQ(front->counts().refusedOutside, 1);
        EXPECT_EQ(front->counts().accepted, 0);
    }
    // The machine itself over IPv6, allowed by default.
    TcpFront& v6 = open(Protocol::ModbusTcp, [](FrontSettings& s) { s.host = QStringLiteral("::1"); });
    // The colon in the address makes the client open an IPv6 socket.
    rig::Client local(v6.port(), "::1");
    EXPECT_EQ(ask(local, 1, hex("0300000002")), registersPdu(line, 1, 0, 2));
}

TEST_F(FrontTest, MbpollReadsTheSensorsThroughTheFront)
{
    const QString mbpoll = QStandardPaths::findExecutable(QStringLiteral("mbpoll"));
    if (mbpoll.isEmpty())
        GTEST_SKIP() << "mbpoll is not installed";
    TcpFront& front = open(Protocol::ModbusTcp, [](FrontSettings& s) { s.maxClients = 3; });
    line.startPolling();
    for (int station : {1, 3}) {
        // runServing() turns the event loop while mbpoll runs; a blocking wait would stop the
        // front in this thread from answering it. "-0" counts registers from zero and "-1" polls
        // once, so the program ends by itself.
        const rig::Run run =
            rig::runServing(mbpoll, {"-m", "tcp", "-a", QString::number(station), "-0", "-r", "0", "-c", "2",
                                     "-1", "-p", QString::number(front.port()), "127.0.0.1"});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString() << run.out.toStdString();
        const QString out = QString::fromUtf8(run.out);
        for (int reg : {0, 1}) {
            const auto value = static_cast<std::int16_t>(line.registerOf(station, reg));
            EXPECT_TRUE(out.contains(QStringLiteral("[%1]: \t%2").arg(reg).arg(value)))
                << out.toStdString() << " lacks register " << reg << " = " << value;
        }
    }
    // Station 4 is configured but silent. The front answers with exception 0b, which mbpoll
    // reports in the words looked for below.
    const rig::Run silent = rig::runServing(mbpoll, {"-m", "tcp", "-a", "4", "-0", "-r", "0", "-c", "2", "-1",
                                                     "-p", QString::number(front.port()), "127.0.0.1"});
    EXPECT_NE(silent.exitCode, 0);
    EXPECT_TRUE(QString::fromUtf8(silent.out + silent.err)
                    .contains(QStringLiteral("Target device failed to respond"), Qt::CaseInsensitive))
        << (silent.out + silent.err).toStdString();
    EXPECT_EQ(line.polls, line.pollsRight);
}

TEST_F(FrontTest, TheCommandLineReachesTheSensorsOverTheRtuFront)
{
    TcpFront& front = open(Protocol::RtuOverTcp);
    TcpFront& writable = open(Protocol::RtuOverTcp, [](FrontSettings& s) { s.writes = true; });
    line.startPolling();
    const QString tcp = QStringLiteral("127.0.0.1:%1").arg(front.port());
    const rig::Run poll =
        rig::runServing(TR58H61_CLI_PROGRAM, {"--tcp", tcp, "--station", "2", "poll", "--format", "csv"});
    ASSERT_EQ(poll.exitCode, 0) << poll.err.toStdString();
    // The register holds tenths: 225 would be printed as 22.5. The commas in the search text make
    // it match whole CSV fields, with the station just before the moisture.
    const QString moisture = QString::number(line.registerOf(2, 0) / 10.0, 'f', 1);
    EXPECT_TRUE(QString::fromUtf8(poll.out).contains(QStringLiteral(",2,%1,").arg(moisture)))
        << poll.out.toStdString();

    // No retries, so one unanswered request ends the run. Its exit code 1 differs from the 3 of a
    // refused write below.
    const rig::Run silent =
        rig::runServing(TR58H61_CLI_PROGRAM, {"--tcp", tcp, "--station", "4", "--retries", "0", "poll"});
    EXPECT_EQ(silent.exitCode, 1) << silent.err.toStdString();

    const rig::Run refused =
        rig::runServing(TR58H61_CLI_PROGRAM, {"--tcp", tcp, "--station", "1", "write", "21", "7"});
    EXPECT_EQ(refused.exitCode, 3) << refused.err.toStdString();
    // The same write as the refused one, register 21 set to 7, so only the front's `writes`
    // setting makes the difference.
    const rig::Run written =
        rig::runServing(TR58H61_CLI_PROGRAM, {"--tcp", QStringLiteral("127.0.0.1:%1").arg(writable.port()),
                                              "--station", "1", "write", "21", "7"});
    EXPECT_EQ(written.exitCode, 0) << written.err.toStdString() << written.out.toStdString();
    EXPECT_EQ(line.polls, line.pollsRight);
}

} // namespace
