// SPDX-License-Identifier: GPL-3.0-or-later
// tr58h61-cli: the sensor's commissioning, logging and calibration from a terminal or a script,
// with the window's frames, decoders, number rules and calibration math, and every answer checked.

#include "cli/cli_options.h"
#include "cli/commands.h"
#include "cli/line.h"
#include "cli/output.h"
#include "cli/session.h"
#include "core/calib/record_file.h"
#include "core/port/quit_signals.h"
#include "core/text/language.h"
#include "core/text/translated.h"

#include <QCoreApplication>
#include <QStringList>
#include <QSysInfo>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// A TCP device server gets this long to accept the connection, or the time-out if longer.
constexpr int kConnectTimeoutMs = 5000;

void printTo(std::FILE* to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

bool sendsNothing(const cli::Options& options)
{
    const bool calibrate =
        options.command == cli::Command::CalibrateMoisture || options.command == cli::Command::CalibratePt100;
    return (calibrate && !options.write) || options.command == cli::Command::Report ||
           options.command == cli::Command::Ports;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // The window's messages, which the core hands out, in the terminal's language too.
    text::useLanguage(text::commandLineLanguage());
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();

    const cli::ParseOutcome parsed = cli::parseArguments(arguments);
    switch (parsed.kind) {
    case cli::ParseOutcome::Kind::Help:
    case cli::ParseOutcome::Kind::Version:
        printTo(stdout, parsed.text);
        return 0;
    case cli::ParseOutcome::Kind::Error: {
        const QString help =
            parsed.helpCommand.isEmpty()
                ? QStringLiteral("tr58h61-cli --help")
                : QStringLiteral("tr58h61-cli ") + parsed.helpCommand + QStringLiteral(" --help");
        printTo(stderr, QStringLiteral("tr58h61-cli: ") + parsed.text + QLatin1Char('\n') +
                            text::translated("CommandLine", "Try '%1'.").arg(help) + QLatin1Char('\n'));
        return static_cast<int>(cli::ExitStatus::Usage);
    }
    case cli::ParseOutcome::Kind::Run:
        break;
    }

    cli::Options options = parsed.options;
    cli::Output output(options.format, stdout, stderr, ::isatty(STDERR_FILENO) == 1);
    // A recipe names the rate the line opens at and the record; it is read before either opens.
    if (options.command == cli::Command::Commission) {
        QString error;
        if (!cli::loadRecipe(options, error)) {
            output.message(error);
            return static_cast<int>(cli::ExitStatus::Usage);
        }
    }

    // The record is opened before anything is sent: a run that cannot keep its certificate
    // does not start.
    calib::RecordFile record;
    if (!options.recordPath.isEmpty()) {
        if (const kinds::FileError failure = record.open(options.recordPath); !failure) {
            output.message(QStringLiteral("--record: ") + cli::recordFailureText(failure));
            return static_cast<int>(cli::ExitStatus::RecordFailed);
        }
    }

    cli::OpenedLine line;
    if (!sendsNothing(options)) {
        line = cli::openLine(options.line, options.baud, std::max(kConnectTimeoutMs, options.timeoutMs));
        if (!line.device) {
            output.message(line.error);
            return static_cast<int>(cli::ExitStatus::PortFailed);
        }
        output.setInfluxTags(QSysInfo::machineHostName(), line.name, options.station,
                             options.influxPrecision);
    }

    cli::Session session(options, output, line.device.get(), record.isOpen() ? &record : nullptr);
    session.setLineName(line.name);
    // The line was opened first, so it closes after the session is gone: a socket's closing
    // "disconnected" must not reach the session then. The watch goes first.
    QObject lossWatch;
    if (line.device)
        cli::watchForLoss(
            *line.device, line.path, &lossWatch,
            [&session](const QString& reason) { session.lineLost(reason); },
            cli::Session::outlastsLoss(options)
                ? std::function<void()>([&session] { session.lineReturned(); })
                : std::function<void()>());
    // Ctrl+C, a kill or a closed terminal ends the command at its next answer or time-out, with
    // what it printed so far intact; a second one ends the program at once.
    // A report sends nothing and writes its file by one rename at its end: a signal ends it at
    // once, even in the middle of a read of standard input.
    std::optional<port::QuitSignals> quitSignals;
    if (options.command != cli::Command::Report) {
        quitSignals.emplace(false);
        QObject::connect(&*quitSignals, &port::QuitSignals::received, [&session] { session.interrupt(); });
    }
    return static_cast<int>(session.run());
}
