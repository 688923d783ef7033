// SPDX-License-Identifier: GPL-3.0-or-later
#include "station/options.h"

#include "core/text/translated.h"
#include "station/config.h"

namespace station {

// Turns the command line into a ProgramOptions value and supplies the help text. The parser goes
// through the arguments once, left to right: help, version and the first error end it at once,
// while the other options are noted and the loop goes on, so a later --status replaces an earlier
// --check-config. Nothing here prints or exits; the outcome is in `action` and `error`. The list
// must not hold the program's own name, which would be refused as an unknown argument.
ProgramOptions parseProgramOptions(const QStringList& arguments)
{
    ProgramOptions options;
    options.configPath = QString::fromLatin1(kDefaultConfigPath);
    const auto fail = [&](const QString& why) {
        options.action = ProgramOptions::Action::UsageError;
        options.error = why;
        return options;
    };
    for (int k = 0; k < arguments.size(); ++k) {
        const QString& arg = arguments[k];
        if (arg == QLatin1String("--config")) {
            if (k + 1 >= arguments.size() || arguments[k + 1].isEmpty())
                return fail(text::translated("Station", "--config needs a file"));
            // Taken as it stands, even when it looks like an option: `--config --status` names a
            // file called --status.
            options.configPath = arguments[++k];
        } else if (arg.startsWith(QLatin1String("--config="))) {
            // 9 is the length of `--config=`.
            options.configPath = arg.mid(9);
            if (options.configPath.isEmpty())
                return fail(text::translated("Station", "--config needs a file"));
        } else if (arg == QLatin1String("--check-config")) {
            options.action = ProgramOptions::Action::CheckConfig;
        } else if (arg == QLatin1String("--status")) {
            options.action = ProgramOptions::Action::Status;
        } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            options.action = ProgramOptions::Action::Help;
            return options;
        } else if (arg == QLatin1String("--version")) {
            options.action = ProgramOptions::Action::Version;
            return options;
        } else {
            return fail(text::translated("Station", "unknown argument \"%1\"").arg(arg));
        }
    }
    return options;
}

// The default path is spelled out in the text, so it has to change together with
// kDefaultConfigPath.
QString usageText()
{
    return text::translated(
        "Station",
        "Usage: tr58h61-station [--config FILE] [--check-config | --status]\n"
        "Polls every TR58H61 sensor on every line of the configuration and publishes the readings\n"
        "to an MQTT broker, with Home Assistant discovery; a reading is kept on disk until the\n"
        "broker has it.\n"
        "\n"
        "  --config FILE    the configuration (default /etc/tr58h61/station.yaml)\n"
        "  --check-config   say what is wrong with the file and where; exit 2, or 0 when it is fine\n"
        "  --status         print the running service's counters per station\n"
        "  --help, --version\n"
        "\n"
        "SIGHUP reads the file again; SIGTERM ends the service. See tr58h61-station(1).\n");
}

} // namespace station
