// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/config_fault.h"

#include "core/text/translated.h"

#include <QtGlobal>

namespace station {

namespace {

struct ProblemText
{
    ConfigProblem problem;
    const char* text;
};

constexpr ProblemText kTexts[] = {
    {ConfigProblem::CannotOpen, QT_TRANSLATE_NOOP("StationConfig", "cannot read it: %1")},
    {ConfigProblem::TooLarge, QT_TRANSLATE_NOOP("StationConfig", "larger than 4 MiB")},
    {ConfigProblem::NotYaml, QT_TRANSLATE_NOOP("StationConfig", "not YAML: %1")},
    {ConfigProblem::Empty, QT_TRANSLATE_NOOP("StationConfig", "the file is empty")},
    {ConfigProblem::NotAMap, QT_TRANSLATE_NOOP("StationConfig", "%1 must be a map of keys, not %2")},
    {ConfigProblem::KeyNotPlain, QT_TRANSLATE_NOOP("StationConfig", "a key of %1 must be a plain name")},
    {ConfigProblem::KeyTwice, QT_TRANSLATE_NOOP("StationConfig", "\"%1\" is given twice in %2")},
    {ConfigProblem::UnknownKey, QT_TRANSLATE_NOOP("StationConfig", "unknown key \"%1\" in %2")},
    {ConfigProblem::NotAValue, QT_TRANSLATE_NOOP("StationConfig", "\"%1\" must be a value, not %2")},
    {ConfigProblem::EmptyValue, QT_TRANSLATE_NOOP("StationConfig", "\"%1\" must not be empty")},
    {ConfigProblem::HoldsNul, QT_TRANSLATE_NOOP("StationConfig", "\"%1\" holds a NUL character")},
    {ConfigProblem::NotWholeNumber,
     QT_TRANSLATE_NOOP("StationConfig", "\"%1\" must be a whole number from %2 to %3, not \"%4\"")},
    {ConfigProblem::NotNumber,
     QT_TRANSLATE_NOOP("StationConfig", "\"%1\" must be a number from %2 to %3, not \"%4\"")},
    {ConfigProblem::NotTrueOrFalse,
     QT_TRANSLATE_NOOP("StationConfig", "\"%1\" must be true or false, not \"%2\"")},
    {ConfigProblem::NameTooLong, QT_TRANSLATE_NOOP("StationConfig", "\"%1\" is longer than 64 characters")},
    {ConfigProblem::NotAName,
     QT_TRANSLATE_NOOP("StationConfig", "\"%1\" may hold only letters, digits, - and _, not \"%2\"")},
    {ConfigProblem::HostPortBrackets,
     QT_TRANSLATE_NOOP("StationConfig",
                       "\"%1\" must be host:port (an IPv6 address in brackets), not \"%2\"")},
    {ConfigProblem::HostPortOneColon,
     QT_TRANSLATE_NOOP("StationConfig", "\"%1\" must be host:port (one colon before the port), not \"%2\"")},
    {ConfigProblem::HostPortNoHost,
     QT_TRANSLATE_NOOP("StationConfig", "\"%1\" must be host:port (no host), not \"%2\"")},
    {ConfigProblem::HostPortBadHost,
     QT_TRANSLATE_NOOP("StationConfig", "\"%1\" must be host:port (a host name or address), not \"%2\"")},
    {ConfigProblem::HostPortPort,
     QT_TRANSLATE_NOOP("StationConfig",
                       "\"%1\" must be host:port (the port a number from 1 to 65535), not \"%2\"")},
    {ConfigProblem::NotATopic,
     QT_TRANSLATE_NOOP(
         "StationConfig",
         "\"%1\" must be a topic without + or #, empty levels or a / at either end, not \"%2\"")},
    {ConfigProblem::NotAbsolutePath,
     QT_TRANSLATE_NOOP("StationConfig", "\"%1\" must be an absolute path, not \"%2\"")},
    {ConfigProblem::TlsNeedsCertAndKey,
     QT_TRANSLATE_NOOP("StationConfig", "\"tls\" needs both cert_file and key_file, or neither")},
    {ConfigProblem::PasswordInFile,
     QT_TRANSLATE_NOOP("StationConfig", "a password is not kept in this file: give password_file, a file "
                                        "only the service's user may read")},
    {ConfigProblem::PasswordNeedsUsername,
     QT_TRANSLATE_NOOP("StationConfig", "\"password_file\" needs a username")},
    {ConfigProblem::StationItem,
     QT_TRANSLATE_NOOP("StationConfig", "each of \"stations\" must be a station or a range")},
    {ConfigProblem::StationNotInList,
     QT_TRANSLATE_NOOP("StationConfig",
                       "\"stations\": \"%1\" is neither a station (1 to 247) nor a range A-B")},
    {ConfigProblem::StationRangeDownward,
     QT_TRANSLATE_NOOP("StationConfig", "\"stations\": the range \"%1\" runs downwards")},
    {ConfigProblem::StationTwice,
     QT_TRANSLATE_NOOP("StationConfig", "\"stations\": station %1 is listed twice")},
    {ConfigProblem::LinesNotList, QT_TRANSLATE_NOOP("StationConfig", "\"lines\" must be a list of lines")},
    {ConfigProblem::LineNeedsName, QT_TRANSLATE_NOOP("StationConfig", "a line needs a name")},
    {ConfigProblem::LineNeedsDevice,
     QT_TRANSLATE_NOOP("StationConfig",
                       "line \"%1\" needs either device (a serial device) or tcp (host:port)")},
    {ConfigProblem::LineNeedsStations,
     QT_TRANSLATE_NOOP("StationConfig", "line \"%1\" needs stations, as \"1-8\"")},
    {ConfigProblem::LineNameTwice, QT_TRANSLATE_NOOP("StationConfig", "two lines are named \"%1\"")},
    {ConfigProblem::LineEndpointTwice, QT_TRANSLATE_NOOP("StationConfig", "two lines use %1")},
    {ConfigProblem::NeedsName, QT_TRANSLATE_NOOP("StationConfig", "the file needs a name for the station")},
    {ConfigProblem::NeedsLines, QT_TRANSLATE_NOOP("StationConfig", "the file needs lines")},
    {ConfigProblem::ListenNotAddress,
     QT_TRANSLATE_NOOP("StationConfig",
                       "\"%1\" must be an IP address and port, such as 127.0.0.1:%2, not a name")},
    {ConfigProblem::NeedsListen, QT_TRANSLATE_NOOP("StationConfig", "\"%1\" needs listen (host:port)")},
    {ConfigProblem::AllowItem,
     QT_TRANSLATE_NOOP("StationConfig", "\"allow\" lists networks such as 192.168.1.0/24")},
    {ConfigProblem::AllowNotNetwork,
     QT_TRANSLATE_NOOP("StationConfig", "\"%1\" is no network (such as 192.168.1.0/24 or fd00::/8)")},
    {ConfigProblem::InfluxUrl,
     QT_TRANSLATE_NOOP("StationConfig", "\"url\" must be InfluxDB's address, such as http://127.0.0.1:8086 "
                                        "(no user or password in it), not \"%1\"")},
    {ConfigProblem::InfluxNeedsUrl, QT_TRANSLATE_NOOP("StationConfig", "\"influxdb\" needs url")},
    {ConfigProblem::InfluxNeedsUsername,
     QT_TRANSLATE_NOOP("StationConfig", "\"influxdb\" has a password_file but no username")},
    {ConfigProblem::WordTheFile, QT_TRANSLATE_NOOP("StationConfig", "the file")},
    {ConfigProblem::WordALine, QT_TRANSLATE_NOOP("StationConfig", "a line")},
    {ConfigProblem::WordKey, QT_TRANSLATE_NOOP("StationConfig", "\"%1\"")},
    {ConfigProblem::WordAMap, QT_TRANSLATE_NOOP("StationConfig", "a map")},
    {ConfigProblem::WordAList, QT_TRANSLATE_NOOP("StationConfig", "a list")},
    {ConfigProblem::WordEmpty, QT_TRANSLATE_NOOP("StationConfig", "empty")},
    {ConfigProblem::WordAValue, QT_TRANSLATE_NOOP("StationConfig", "a value")},
};

} // namespace

QString configProblemText(ConfigProblem problem, const QStringList& d)
{
    for (const ProblemText& row : kTexts) {
        if (row.problem != problem)
            continue;
        const QString t = text::translated("StationConfig", row.text);
        // All at once: a value in the file with a '%' in it is never taken for a place of its own.
        switch (d.size()) {
        case 0:
            return t;
        case 1:
            return t.arg(d[0]);
        case 2:
            return t.arg(d[0], d[1]);
        case 3:
            return t.arg(d[0], d[1], d[2]);
        default:
            return t.arg(d[0], d[1], d[2], d.value(3));
        }
    }
    return QString();
}

QString configFaultText(const ConfigFault& fault)
{
    const QString what = configProblemText(fault.problem, fault.details);
    if (fault.line <= 0)
        return QStringLiteral("%1: %2").arg(fault.file, what);
    return QStringLiteral("%1:%2:%3: %4")
        .arg(fault.file, QString::number(fault.line), QString::number(fault.column), what);
}

} // namespace station
