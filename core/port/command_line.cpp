// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/port/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>

namespace port {

#ifndef TR58H61_VERSION
#error "TR58H61_VERSION must name the project's version"
#endif

namespace {

// Turns the program's arguments into a ToolCommandLine that tells the caller either to print
// something and leave or which choices to run with. The options are declared first, the help text
// is built from them, and then the arguments are parsed. Help is answered before version, and both
// before the usage checks, so a bad value beside --help still shows the help. Language and address
// values are tested with the same functions that later convert them, so what passes the checks
// also fills the result.
const QString kProgram = QStringLiteral("tr58h61-tool");

// The options every Qt program takes (-platform, -style, ...): accepted, left out of the help,
// and left in place for the GUI application to read.
void acceptQtOptions(QCommandLineParser& parser)
{
    // These need a value name so that the parser takes the next word with them. Declared as a
    // plain flag, -platform would leave "offscreen" behind as a positional argument, which
    // parseToolCommandLine refuses.
    const char* const withValue[] = {"platform",        "platformpluginpath",
                                     "platformtheme",   "plugin",
                                     "qwindowgeometry", "qwindowicon",
                                     "qwindowtitle",    "display",
                                     "style",           "stylesheet",
                                     "session",         "name",
                                     "title",           "visual"};
    // No value name here: a word after one of these stays an argument of its own.
    const char* const flags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};
    for (const char* name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char* name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

} // namespace

QString toolVersionText()
{
    return kProgram + QLatin1Char(' ') + QStringLiteral(TR58H61_VERSION);
}

ToolCommandLine parseToolCommandLine(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Commissioning and calibration of the TR58H61 soil-moisture and PT100 temperature\n"
                       "sensor on an RS-485 line (Modbus RTU)."));
    // Qt's own options are written with one dash (-platform offscreen).
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // With single-dash words read as long options, -h still works as a one-letter name, but -hv is
    // looked up as one option called "hv" and not as -h with -v.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help and exit."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the version and exit."));
    const QCommandLineOption simulate(
        QStringLiteral("simulate"),
        QStringLiteral("Run against a built-in simulated sensor on a pseudo-terminal, polling."));
    const QCommandLineOption wander(
        QStringLiteral("wander"),
        QStringLiteral("With --simulate: moisture and temperature move slowly, with a little noise."));
    const QCommandLineOption trend(QStringLiteral("trend"),
                                   QStringLiteral("Open the trend window at start-up."));
    const QCommandLineOption log(
        QStringLiteral("log"),
        QStringLiteral("Append every answered poll to FILE: CSV, or JSON lines for a name ending in .jsonl."),
        QStringLiteral("FILE"));
    const QCommandLineOption assistant(
        QStringLiteral("assistant"),
        QStringLiteral("Open the calibration assistant over the window once it has started."));
    const QCommandLineOption language(
        QStringLiteral("language"),
        // Qt wraps an option's text to the terminal's width itself: no line breaks of its own.
        QStringLiteral("Speak LANGUAGE for this run: zh (Chinese) or en (English). Without it the window "
                       "speaks the language last chosen from its right-click menu, or else the desktop's: "
                       "Chinese for Chinese and the C locale, English otherwise."),
        QStringLiteral("LANGUAGE"));
    const QCommandLineOption tcp(
        QStringLiteral("tcp"),
        QStringLiteral("Poll through an RS-485 device server or the field station's RTU-over-TCP front at "
                       "HOST:PORT (an IPv6 address in brackets, [::1]:4001) instead of the serial port, for "
                       "this run."),
        QStringLiteral("HOST:PORT"));
    // The help lists options in the order they are added, and helpText() knows just those added
    // before it is called, so a new option belongs above that call.
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(simulate);
    parser.addOption(assistant);
    parser.addOption(language);
    parser.addOption(wander);
    parser.addOption(trend);
    parser.addOption(log);
    parser.addOption(tcp);
    acceptQtOptions(parser);

    // Without an application object Qt cannot know the program's name.
    QString usage = parser.helpText();
    usage.replace(QStringLiteral("<executable_name>"), kProgram);

    ToolCommandLine result;
    // parse() reports failure through its return value, where process() would print and end the
    // program itself. It takes the first entry as the program's name, and fails on an unknown
    // option or a missing value.
    const bool parsed = parser.parse(arguments);
    // An unknown option beside --help makes parsing fail, so that ends as a usage error with
    // status 2 and not as help.
    if (parsed && parser.isSet(help)) {
        result.exit = true;
        result.output = usage;
        return result;
    }
    if (parsed && parser.isSet(version)) {
        result.exit = true;
        result.output = toolVersionText() + QLatin1Char('\n');
        return result;
    }
    // The first problem found is the one reported. The failed parse comes first because the later
    // tests rely on what the parser read; a malformed --tcp value is named before its clash with
    // --simulate.
    QString error;
    if (!parsed)
        error = parser.errorText();
    else if (!parser.positionalArguments().isEmpty())
        error = QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst());
    else if (parser.isSet(language) && !text::languageNamed(parser.value(language)))
        error = QStringLiteral("Unknown language '%1': zh or en.").arg(parser.value(language));
    else if (parser.isSet(tcp) && !parseHostPort(parser.value(tcp)))
        error = QStringLiteral("--tcp '%1' is not HOST:PORT with a port from 1 to 65535 (an IPv6 address "
                               "in brackets, [::1]:4001).")
                    .arg(parser.value(tcp));
    else if (parser.isSet(tcp) && parser.isSet(simulate))
        error = QStringLiteral("--tcp and --simulate exclude each other.");
    if (!error.isEmpty()) {
        result.exit = true;
        result.exitStatus = 2;
        result.errors = kProgram + QStringLiteral(": ") + error + QLatin1Char('\n') + usage;
        return result;
    }
    // Past this point the values have been accepted. The optional language and tcp stay empty when
    // their option is absent, which is how the caller tells "not given" from a choice.
    result.simulate = parser.isSet(simulate);
    result.assistant = parser.isSet(assistant);
    if (parser.isSet(language))
        result.language = text::languageNamed(parser.value(language));
    result.wander = parser.isSet(wander);
    result.trend = parser.isSet(trend);
    // value() gives an empty string when --log is absent, so an empty name means no log; if the
    // option is repeated, the last one counts.
    result.logFile = parser.value(log);
    if (parser.isSet(tcp))
        result.tcp = parseHostPort(parser.value(tcp));
    return result;
}

} // namespace port
