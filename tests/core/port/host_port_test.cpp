// SPDX-License-Identifier: GPL-3.0-or-later
// HOST:PORT as the window's dialog, --tcp and the station's configuration read it.

#include "core/port/host_port.h"

#include <gtest/gtest.h>

namespace {

// Runs parseHostPort over a table of texts and checks either the host and port it reads or the
// reason it gives for refusing. A text that is read must also come back unchanged from name(), so
// parsing and printing are held to the same form.
struct Case
{
    const char* text;
    HostPortProblem problem;
    const char* host; // when read
    // Like host, compared only for a text that is read; refused rows fill in "" and 0.
    int port;
};

class HostPortTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(HostPortTest, ReadsOrSaysWhy)
{
    const Case& c = GetParam();
    HostPortProblem problem = HostPortProblem::None;
    const auto line = parseHostPort(QString::fromUtf8(c.text), &problem);
    EXPECT_EQ(problem, c.problem);
    // A value must be there exactly when the problem is None. The test stops on a mismatch.
    ASSERT_EQ(line.has_value(), c.problem == HostPortProblem::None);
    if (line) {
        EXPECT_EQ(line->host, QString::fromUtf8(c.host));
        EXPECT_EQ(line->port, c.port);
        // For IPv6 this means name() puts back the brackets that host lacks: "::1" with 65535
        // becomes "[::1]:65535" again.
        EXPECT_EQ(line->name(), QString::fromUtf8(c.text));
    }
}

// Ports 1 and 65535 are the accepted ends, with 0 and 65536 just outside. "[::1]" counts as having
// no colon, since its colons are all inside the brackets, while "::1:502" is refused because an
// IPv6 address needs them. Brackets do not admit an IPv4 address.
INSTANTIATE_TEST_SUITE_P(
    Table, HostPortTest,
    ::testing::Values(
        Case{"127.0.0.1:4001", HostPortProblem::None, "127.0.0.1", 4001},
        Case{"station-1.farm.example:1", HostPortProblem::None, "station-1.farm.example", 1},
        Case{"[::1]:65535", HostPortProblem::None, "::1", 65535},
        Case{"[fe80::1%eth0]:502", HostPortProblem::None, "fe80::1%eth0", 502},
        Case{"[fe80::e%0th]:2", HostPortProblem::None, "fe80::e%0th", 2},
        Case{"localhost", HostPortProblem::NoColon, "", 0}, Case{"[::1]", HostPortProblem::NoColon, "", 0},
        Case{"::1:502", HostPortProblem::Brackets, "", 0}, Case{"[::1:502", HostPortProblem::Brackets, "", 0},
        Case{"::1]:502", HostPortProblem::Brackets, "", 0},
        Case{"[::1]x:502", HostPortProblem::Brackets, "", 0}, Case{":4001", HostPortProblem::NoHost, "", 0},
        Case{"[]:4001", HostPortProblem::NoHost, "", 0},
        Case{"host;reboot:4001", HostPortProblem::BadHost, "", 0},
        Case{"a b:4001", HostPortProblem::BadHost, "", 0}, Case{"-o:4001", HostPortProblem::BadHost, "", 0},
        Case{"[fe80::zz]:4001", HostPortProblem::BadHost, "", 0},
        Case{"[1.2.3.4]:4001", HostPortProblem::BadHost, "", 0}, Case{"host:0", HostPortProblem::Port, "", 0},
        Case{"host:65536", HostPortProblem::Port, "", 0}, Case{"host:+80", HostPortProblem::Port, "", 0},
        Case{"host:", HostPortProblem::Port, "", 0}, Case{"host:080000", HostPortProblem::Port, "", 0}));

} // namespace
