// SPDX-License-Identifier: GPL-3.0-or-later
// tr58h61-tool: the commissioning and calibration tool. `--simulate` runs it against a built-in
// simulated sensor on a pseudo-terminal, polling, so that it can be seen working without hardware.

#include "core/measure/reading.h"
#include "core/port/command_line.h"
#include "core/port/ms_comm.h"
#include "core/port/quit_signals.h"
#include "core/port/settings_file.h"
#include "core/port/settings_location.h"
#include "sim/simulated_sensor.h"
#include "window/app/tool_app.h"
#include "window/log/log_control.h"
#include "window/main/controls.h"
#include "window/main/language_choice.h"
#include "window/main/no_display.h"
#include "window/main/reference_follower.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <cstdio>
#include <memory>

using window::Controls;
using window::startLanguage;
using window::stopWatchingForNoDisplay;
using window::ToolApp;
using window::toolSettingsPath;
using window::watchForNoDisplay;

namespace {

// How the simulated probe settles in a rehearsed course: a time constant of a second, and noise
// of under half a raw unit either way, well within the assistant's default bound.
constexpr double kRehearsalSettlingSeconds = 1.0;
constexpr double kRehearsalNoise = 0.4;

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const port::ToolCommandLine commandLine = port::parseToolCommandLine(arguments);
    if (commandLine.exit) {
        std::fputs(commandLine.output.toLocal8Bit().constData(), stdout);
        std::fputs(commandLine.errors.toLocal8Bit().constData(), stderr);
        return commandLine.exitStatus;
    }
    const bool simulate = commandLine.simulate;

    watchForNoDisplay();
    QApplication app(argc, argv);
    stopWatchingForNoDisplay();
    // Lets a Wayland desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("tr58h61-tool"));
    const QString folder = port::settingsFolderFor(QCoreApplication::applicationDirPath());
    startLanguage(commandLine.language, toolSettingsPath());

    std::unique_ptr<sim::SimulatedSensor> sensor;
    int simulatedPort = 1;
    if (simulate) {
        if (const auto saved = port::loadSettings(port::settingsFileToRead(folder));
            saved && saved->port >= 1 && saved->port <= 16)
            simulatedPort = saved->port;
        sensor = std::make_unique<sim::SimulatedSensor>();
        if (!sensor->start()) {
            std::fprintf(stderr, "tr58h61-tool: no pseudo-terminal for the simulated sensor\n");
            return 1;
        }
        sim::SensorSetup steady;
        // The factory curve's reading stays at 40.0 % for soil from 24 % to 29 %: a sensor that
        // wanders does so in soil of 5 %, where the reading follows the soil.
        steady.moisture = commandLine.wander ? 5.0 : 24.0;
        steady.temperature = 18.5;
        steady.wander = commandLine.wander;
        sensor->replaceSensors({steady});
        // A course can be rehearsed: while the assistant is open, the probe goes into the
        // reference its point asks for and settles there as a real one does.
        window::setReferenceFollower([simulated = sensor.get()](calib::Course course, double reference) {
            simulated->changeSensor(0, [course, reference](sim::SensorModel& model) {
                model.settling = {kRehearsalSettlingSeconds, kRehearsalNoise};
                if (course == calib::Course::Moisture)
                    model.setMoisture(reference);
                else
                    model.setResistance(reference);
            });
        });
        // The port list's COM<n> opens whatever this names.
        qputenv(qPrintable(QStringLiteral("TR58H61_COM%1").arg(simulatedPort)), sensor->devicePath().c_str());
        std::printf("Simulated sensor on %s as COM%d\n", sensor->devicePath().c_str(), simulatedPort);
        std::fflush(stdout);
    }

    ToolApp tool(folder);
    // A kill, Ctrl+C or a log-out closes the port, and with it its lock file, and ends the loop.
    port::QuitSignals quitSignals;
    QObject::connect(&quitSignals, &port::QuitSignals::received, [&tool] { tool.comm().setPortOpen(false); });
    if (simulate) {
        tool.portContext().tellNoPortChosen = false; // the simulated sensor's port is chosen below
        tool.portContext().useRememberedNetworkLine = false;
    }
    tool.portContext().startNetworkLine = commandLine.tcp;
    tool.start();

    if (simulate) {
        const Controls& ui = tool.controls();
        if (ui.Combo1->currentIndex() != simulatedPort - 1) {
            // As the operator's choice would, but the line remembered for the next start stays.
            ui.Combo1->setCurrentIndex(simulatedPort - 1);
            window::onPortChosen(tool.portContext());
        }
        ui.cmdOneM->click(); // live readings at the design interval
        // Says once, for whoever started it from a terminal or a script, that the window polls
        // and what its read-outs show.
        QObject::connect(&tool.readings(), &measure::ReadingFeed::readingDecoded, &app,
                         [said = false](const measure::Reading& reading) mutable {
                             if (said)
                                 return;
                             said = true;
                             const auto shown = [&reading](std::size_t k) {
                                 return reading.display.texts[k].value_or(QStringLiteral("-"));
                             };
                             const QString line =
                                 QStringLiteral("The window polls the simulated sensor: %1 %, %2 ℃\n")
                                     .arg(shown(0), shown(1));
                             std::fputs(line.toUtf8().constData(), stdout);
                             std::fflush(stdout);
                         });
    }
    if (commandLine.trend)
        tool.openTrend();
    if (!commandLine.logFile.isEmpty())
        tool.log().start(commandLine.logFile);
    if (commandLine.assistant)
        tool.openAssistant();
    const int status = app.exec();
    if (sensor) {
        const std::size_t answers = sensor->answersSent();
        std::printf("The simulated sensor answered %zu %s\n", answers, answers == 1 ? "request" : "requests");
    }
    return status;
}
