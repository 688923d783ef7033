// SPDX-License-Identifier: GPL-3.0-or-later
// The fronts' sections of the station's file, and their allow lists as a client meets them.

#include "station/config.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::string withLine(const std::string& lineKeys)
{
    return "name: gh\nlines:\n  - name: bus1\n    device: /dev/ttyUSB0\n    stations: \"1-4\"\n" + lineKeys;
}

TEST(FrontConfig, FrontsAreOffUnlessGiven)
{
    const auto outcome = station::parseConfig(withLine(""), QStringLiteral("station.yaml"));
    ASSERT_TRUE(outcome.config) << outcome.error.toStdString();
    EXPECT_FALSE(outcome.config->lines[0].fronts.modbusTcp);
    EXPECT_FALSE(outcome.config->lines[0].fronts.rtuOverTcp);
}

TEST(FrontConfig, ReadsBothFronts)
{
    // One front is written as an inline map and the other as an indented block, so both YAML
    // styles are covered.
    const auto outcome =
        station::parseConfig(withLine("    modbus_tcp: {listen: \"0.0.0.0:1502\", max_clients: 3, "
                                      "writes: true, allow: [192.168.1.0/24, \"fd00::/8\"]}\n"
                                      "    rtu_over_tcp:\n      listen: \"[::1]:4001\"\n"),
                             QStringLiteral("station.yaml"));
    ASSERT_TRUE(outcome.config) << outcome.error.toStdString();
    const station::LineFronts& fronts = outcome.config->lines[0].fronts;
    // Fatal because the checks below reach through modbusTcp, which is empty when the section was
    // not read.
    ASSERT_TRUE(fronts.modbusTcp);
    EXPECT_EQ(fronts.modbusTcp->host, QStringLiteral("0.0.0.0"));
    EXPECT_EQ(fronts.modbusTcp->port, 1502);
    EXPECT_EQ(fronts.modbusTcp->maxClients, 3);
    EXPECT_TRUE(fronts.modbusTcp->writes);
    ASSERT_TRUE(fronts.rtuOverTcp);
    EXPECT_EQ(fronts.rtuOverTcp->protocol, station::FrontSettings::Protocol::RtuOverTcp);
    // The brackets only separate an IPv6 address from its port: "[::1]:4001" gives host ::1
    // without them.
    EXPECT_EQ(fronts.rtuOverTcp->host, QStringLiteral("::1"));
    EXPECT_FALSE(fronts.rtuOverTcp->writes) << "writes are refused unless asked for";
}

TEST(FrontConfig, ReadsTheMetricsSection)
{
    // Without indentation, metrics belongs to the whole station, so it is looked up in
    // config->fronts and not in a line's fronts. Its allow is a single value here, accepted as
    // well as a list.
    const auto outcome =
        station::parseConfig(withLine("metrics:\n  listen: \"127.0.0.1:9108\"\n  allow: 10.0.0.0/8\n"),
                             QStringLiteral("station.yaml"));
    ASSERT_TRUE(outcome.config) << outcome.error.toStdString();
    ASSERT_TRUE(outcome.config->fronts.metrics);
    EXPECT_EQ(outcome.config->fronts.metrics->port, 9108);
    const auto broken =
        station::parseConfig(withLine("metrics: {allow: 10.0.0.0/8}\n"), QStringLiteral("station.yaml"));
    ASSERT_FALSE(broken.config);
    EXPECT_TRUE(broken.error.contains(QLatin1String("needs listen"))) << broken.error.toStdString();
}

// One faulty section and its refusal. The keys double as the trace text, so no separate case name
// is needed.
struct Broken
{
    const char* keys;
    // Stops after the line number, leaving the column open.
    const char* place;
    const char* says;
};

TEST(FrontConfig, RefusesBrokenSections)
{
    const std::vector<Broken> rows = {
        {"    modbus_tcp: {max_clients: 3}\n", "station.yaml:6:", "needs listen"},
        {"    modbus_tcp: {listen: \"localhost:1502\"}\n", "station.yaml:6:", "not a name"},
        {"    modbus_tcp: {listen: \"127.0.0.1:1502\", allow: [10.0.0.0/33]}\n",
         "station.yaml:6:", "is no network"},
        {"    modbus_tcp: {listen: \"127.0.0.1:1502\", allow: [example.org]}\n",
         "station.yaml:6:", "is no network"},
        {"    modbus_tcp: {listen: \"127.0.0.1:1502\", max_clients: 0}\n", "station.yaml:6:", "max_clients"},
        {"    rtu_over_tcp: {listen: \"127.0.0.1:4001\", write: true}\n",
         "station.yaml:6:", "unknown key \"write\""},
    };
    for (const Broken& row : rows) {
        SCOPED_TRACE(row.keys);
        const auto outcome = station::parseConfig(withLine(row.keys), QStringLiteral("station.yaml"));
        // All rows share one test, so a text that is wrongly accepted ends the loop and the rows
        // after it are not tried.
        ASSERT_FALSE(outcome.config);
        EXPECT_TRUE(outcome.error.startsWith(QLatin1String(row.place))) << outcome.error.toStdString();
        EXPECT_TRUE(outcome.error.contains(QLatin1String(row.says))) << outcome.error.toStdString();
    }
}

sockaddr_storage addressOf(const char* text)
{
    sockaddr_storage storage{};
    if (std::strchr(text, ':')) {
        auto& v6 = reinterpret_cast<sockaddr_in6&>(storage);
        v6.sin6_family = AF_INET6;
        ::inet_pton(AF_INET6, text, &v6.sin6_addr);
    } else {
        auto& v4 = reinterpret_cast<sockaddr_in&>(storage);
        v4.sin_family = AF_INET;
        ::inet_pton(AF_INET, text, &v4.sin_addr);
    }
    return storage;
}

TEST(ClientAllow, ServesTheNetworksListed)
{
    QString error;
    const auto allow =
        station::ClientAllow::parse({QStringLiteral("192.168.1.0/24"), QStringLiteral("10.1.2.3"),
                                     QStringLiteral("fd00::/8"), QStringLiteral("::1")},
                                    error);
    ASSERT_TRUE(allow) << error.toStdString();
    // Built without any networks, this list admits the machine's own addresses: in the rows below
    // 127.x.x.x and ::1 pass, the others do not.
    const station::ClientAllow local;
    const struct
    {
        const char* client;
        // Expected answer of the list with the four entries.
        bool listed;
        // Expected answer of the default list.
        bool machine;
    } rows[] = {
        {"192.168.1.77", true, false},
        {"192.168.2.1", false, false},
        {"10.1.2.3", true, false},
        {"10.1.2.4", false, false},
        {"fd12:3456::1", true, false},
        {"fe80::1", false, false},
        {"::1", true, true},
        {"127.0.0.1", false, true},
        {"127.3.4.5", false, true},
        {"::ffff:192.168.1.9", true, false},
        {"::ffff:127.0.0.1", false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.client);
        const sockaddr_storage address = addressOf(row.client);
        EXPECT_EQ(allow->allows(reinterpret_cast<const sockaddr*>(&address)), row.listed);
        EXPECT_EQ(local.allows(reinterpret_cast<const sockaddr*>(&address)), row.machine);
    }
}

} // namespace
