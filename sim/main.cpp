// SPDX-License-Identifier: GPL-3.0-or-later
// tr58h61-sim: a simulated TR58H61, or several on one line, on a pseudo-terminal (or an existing
// device) for trying the tool without hardware, and with --fault for meeting a misbehaving sensor.
// Prints the path a master opens, then serves until SIGINT or SIGTERM. SIGUSR1 and the lines of
// a control FIFO swap the sensors on the line, as a production line puts one after another on.

#include "sim/options.h"
#include "sim/simulated_sensor.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string addressList(const std::vector<sim::SensorSetup>& sensors)
{
    if (sensors.empty())
        return "no sensor";
    std::string text = sensors.size() == 1 ? "a sensor at " : std::to_string(sensors.size()) + " sensors at ";
    for (std::size_t i = 0; i < sensors.size(); ++i)
        text += (i ? "," : "") + std::to_string(sensors[i].address);
    return text;
}

// Carries out one control line; reports on standard error what is now on the line.
void control(sim::SimulatedSensor& line, const sim::ProgramSetup& setup, const std::string& text)
{
    sim::ControlCommand command;
    std::string error;
    if (!sim::parseControlLine(text, command, error)) {
        std::fprintf(stderr, "tr58h61-sim: control: '%s': %s\n", text.c_str(), error.c_str());
        return;
    }
    switch (command.kind) {
    case sim::ControlCommand::Kind::Leave:
        line.replaceSensors({});
        std::fprintf(stderr, "tr58h61-sim: the sensors left the line\n");
        break;
    case sim::ControlCommand::Kind::Add:
        for (const sim::SensorSetup& s : command.sensors)
            line.addSensor(s);
        std::fprintf(stderr, "tr58h61-sim: added %s\n", addressList(command.sensors).c_str());
        break;
    case sim::ControlCommand::Kind::Swap: {
        const std::vector<sim::SensorSetup>& next = command.sensors.empty() ? setup.sensors : command.sensors;
        line.replaceSensors(next);
        std::fprintf(stderr, "tr58h61-sim: swapped: %s on the line\n", addressList(next).c_str());
        break;
    }
    }
}

// A FIFO at `path`, opened so that it never reads as ended while no writer has it open.
int openControl(const std::string& path)
{
    struct stat st
    {
    };
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISFIFO(st.st_mode)) {
            std::fprintf(stderr, "tr58h61-sim: --control %s: exists and is no FIFO\n", path.c_str());
            return -1;
        }
    } else if (::mkfifo(path.c_str(), 0600) != 0) {
        std::fprintf(stderr, "tr58h61-sim: --control %s: %s\n", path.c_str(), std::strerror(errno));
        return -1;
    }
    const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        std::fprintf(stderr, "tr58h61-sim: --control %s: %s\n", path.c_str(), std::strerror(errno));
    return fd;
}

} // namespace

int main(int argc, char** argv)
{
    sim::ProgramSetup setup;
    std::string error;
    if (!sim::parseProgramArguments(std::vector<std::string>(argv + 1, argv + argc), setup, error)) {
        std::fprintf(stderr, "tr58h61-sim: %s\nTry 'tr58h61-sim --help'.\n", error.c_str());
        return 2;
    }
    if (setup.help) {
        std::fputs(sim::helpText().c_str(), stdout);
        return 0;
    }
    if (setup.version) {
        std::printf("tr58h61-sim %s\n", TR58H61_VERSION);
        return 0;
    }

    // Blocked before the worker starts so it inherits the mask and the signals come to the
    // signalfd. Default dispositions first: a shell starts background jobs with SIGINT ignored,
    // and an ignored signal is never delivered.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGUSR1, SIG_DFL);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    const int signalFd = ::signalfd(-1, &signals, SFD_CLOEXEC);
    if (signalFd < 0) {
        std::fprintf(stderr, "tr58h61-sim: signalfd: %s\n", std::strerror(errno));
        return 1;
    }

    sim::Options options = setup.line;
    options.address = setup.sensors.front().address;
    sim::SimulatedSensor line(options);
    line.replaceSensors(setup.sensors);

    const int controlFd = setup.controlPath.empty() ? -1 : openControl(setup.controlPath);
    if (!setup.controlPath.empty() && controlFd < 0)
        return 1;

    const bool started = setup.device.empty() ? line.start() : line.startOnDevice(setup.device);
    if (!started) {
        std::fprintf(stderr, "tr58h61-sim: %s\n", line.startError().c_str());
        if (controlFd >= 0)
            ::unlink(setup.controlPath.c_str());
        return 1;
    }
    std::printf("%s\n", line.devicePath().c_str());
    std::fflush(stdout);

    std::string pending; // a control line still without its newline
    for (;;) {
        pollfd p[2] = {{signalFd, POLLIN, 0}, {controlFd, POLLIN, 0}};
        if (::poll(p, controlFd >= 0 ? 2 : 1, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        if (p[0].revents & POLLIN) {
            signalfd_siginfo info{};
            if (::read(signalFd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
                if (info.ssi_signo != SIGUSR1)
                    break;
                control(line, setup, "swap");
            }
        }
        if (controlFd >= 0 && (p[1].revents & POLLIN)) {
            char chunk[512];
            const ssize_t n = ::read(controlFd, chunk, sizeof chunk);
            if (n > 0)
                pending.append(chunk, static_cast<std::size_t>(n));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                const std::string text = pending.substr(0, end);
                pending.erase(0, end + 1);
                if (text.find_first_not_of(" \t\r") != std::string::npos)
                    control(line, setup, text);
            }
            if (pending.size() > 4096)
                pending.clear(); // no line is that long: drop the junk
        }
    }
    line.stop();
    if (controlFd >= 0) {
        ::close(controlFd);
        ::unlink(setup.controlPath.c_str());
    }
    return 0;
}
