// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/port/host_port.h"

namespace {

// Splits a typed HOST:PORT at the colon before the port, checks the host's characters and the
// port's range, and reports the first problem met. HostPort::name() writes the form parseHostPort
// reads, with brackets exactly when the host contains a colon, so a parsed value can be named and
// read back as an equal one.
bool isNameCharacter(char16_t u)
{
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-' ||
           u == '.' || u == '_';
}

bool isHexDigit(char16_t u)
{
    return (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F') || (u >= '0' && u <= '9');
}

// A host name (letters, digits, '-', '.', '_'), an IPv4 address, or inside brackets an IPv6 address
// with its zone ("fe80::1%eth0"). Nothing else reaches the resolver.
bool hostCharactersFit(const QString& host, bool bracketed)
{
    // 253 characters is the longest a domain name can be when written out.
    if (host.size() > 253 || host.startsWith(QLatin1Char('-')))
        return false;
    if (!bracketed) {
        for (const QChar c : host)
            if (!isNameCharacter(c.unicode()))
                return false;
        return true;
    }
    const qsizetype zone = host.indexOf(QLatin1Char('%'));
    const QString address = zone < 0 ? host : host.left(zone);
    if (!address.contains(QLatin1Char(':')) || (zone >= 0 && zone + 1 == host.size()))
        return false;
    for (const QChar c : address)
        if (!isHexDigit(c.unicode()) && c != QLatin1Char(':') && c != QLatin1Char('.'))
            return false;
    // Without a zone the address is the whole host, so mid() starts past the end and yields
    // nothing to check.
    for (const QChar c : host.mid(address.size() + 1))
        if (!isNameCharacter(c.unicode()))
            return false;
    return true;
}

} // namespace

QString HostPort::name() const
{
    // One pass of arg(): a zone such as "%1x" in the host must not be taken as a place marker.
    return host.contains(QLatin1Char(':')) ? QStringLiteral("[%1]:%2").arg(host, QString::number(port))
                                           : QStringLiteral("%1:%2").arg(host, QString::number(port));
}

std::optional<HostPort> parseHostPort(const QString& text, HostPortProblem* problem)
{
    const auto refuse = [problem](HostPortProblem why) {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QString host;
    QString port;
    const bool bracketed = text.startsWith(QLatin1Char('['));
    if (bracketed) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return refuse(HostPortProblem::Brackets);
        // "[::1]" ends at the bracket and lacks a colon; "[::1]x:4001" has something else there
        // and counts as a bracket problem.
        if (close + 1 >= text.size() || text[close + 1] != QLatin1Char(':'))
            return refuse(close + 1 >= text.size() ? HostPortProblem::NoColon : HostPortProblem::Brackets);
        host = text.mid(1, close - 1);
        port = text.mid(close + 2);
    } else {
        const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
        if (colon < 0)
            return refuse(HostPortProblem::NoColon);
        host = text.left(colon);
        port = text.mid(colon + 1);
        // "::1:4001" splits at its last colon into "::1" and "4001"; the colon left in the host
        // shows an IPv6 address without brackets.
        if (host.contains(QLatin1Char(':')) || host.contains(QLatin1Char(']')))
            return refuse(HostPortProblem::Brackets);
    }
    if (host.isEmpty())
        return refuse(HostPortProblem::NoHost);
    if (!hostCharactersFit(host, bracketed))
        return refuse(HostPortProblem::BadHost);
    // Checked digit by digit because toInt() would also accept a sign or spaces. Five digits
    // always fit an int, so 99999 converts and then fails the range test; an empty port becomes 0
    // and fails there too.
    bool digits = !port.isEmpty() && port.size() <= 5;
    for (const QChar c : port)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    const int number = digits ? port.toInt() : 0;
    if (number < 1 || number > 65535)
        return refuse(HostPortProblem::Port);
    if (problem)
        *problem = HostPortProblem::None;
    return HostPort{host, static_cast<std::uint16_t>(number)};
}
