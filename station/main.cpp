// SPDX-License-Identifier: GPL-3.0-or-later
// tr58h61-station: the field station. Reads its configuration and runs the service over the core;
// everything else is the station's library.

#include "core/text/language.h"
#include "core/text/translated.h"
#include "station/config.h"
#include "station/fronts.h"
#include "station/journal.h"
#include "station/options.h"
#include "station/service.h"
#include "station/service_signals.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// Parses the command line, answers the actions that need no running service, and otherwise builds
// the service and its fronts and hands control to Qt's event loop. The exit code tells the
// outcomes apart: 2 for bad arguments or a configuration that does not load, 1 when the status
// cannot be read or the start fails. Signals are connected only once both parts have started, and
// lead to a reload, or to a stop followed by quit.
void printTo(std::FILE* to, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), to);
    std::fflush(to);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Before any thread is made, so that the signals reach the event thread alone.
    station::ServiceSignals serviceSignals;
    // The words of the terminal's (or the service's) language, as the command line speaks.
    text::useLanguage(text::commandLineLanguage());
    QStringList arguments = QCoreApplication::arguments();
    // The first entry is the program's own name, which the option parser is not given.
    arguments.removeFirst();
    const station::ProgramOptions options = station::parseProgramOptions(arguments);
    switch (options.action) {
    case station::ProgramOptions::Action::Help:
        printTo(stdout, station::usageText());
        return 0;
    case station::ProgramOptions::Action::Version:
        printTo(stdout, QStringLiteral("tr58h61-station " TR58H61_VERSION "\n"));
        return 0;
    case station::ProgramOptions::Action::UsageError:
        printTo(stderr, text::translated("Station", "tr58h61-station: %1\nSee tr58h61-station --help.\n")
                            .arg(options.error));
        return 2;
    // CheckConfig and Status pass through here too, as both need the configuration loaded below.
    default:
        break;
    }
    const station::ConfigOutcome loaded = station::loadConfig(options.configPath);
    if (!loaded.config) {
        printTo(stderr, loaded.error + QLatin1Char('\n'));
        return 2;
    }
    // Loading was the whole check: a configuration that fails it has already ended with 2.
    if (options.action == station::ProgramOptions::Action::CheckConfig)
        return 0;
    if (options.action == station::ProgramOptions::Action::Status) {
        QString text;
        QString error;
        if (!station::statusText(station::stateFolderFor(*loaded.config), text, error)) {
            printTo(stderr, QStringLiteral("tr58h61-station: %1\n").arg(error));
            return 1;
        }
        printTo(stdout, text);
        return 0;
    }

    station::Service service(options.configPath, *loaded.config);
    // Declared after the service, so it is destroyed before the service it refers to.
    station::Fronts fronts(service);
    QString error;
    // The fronts are started only when the service has started, so error holds the reason of the
    // one that failed.
    if (!service.start(error) || !fronts.start(error)) {
        station::logLine(station::Priority::Error,
                         text::translated("Station", "cannot start: %1").arg(error));
        return 1;
    }
    QObject::connect(&serviceSignals, &station::ServiceSignals::reload, &service, &station::Service::reload);
    QObject::connect(&serviceSignals, &station::ServiceSignals::terminate, &app, [&](int) {
        service.stop();
        app.quit();
    });
    return app.exec();
}
