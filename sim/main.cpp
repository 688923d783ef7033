// SPDX-License-Identifier: GPL-3.0-or-later
// tr58h61-sim: a simulated TR58H61 on a pseudo-terminal (or an existing device) for trying the
// tool without hardware, and with --fault for meeting a misbehaving sensor. Prints the path a
// master opens, then serves until SIGINT or SIGTERM.

#include "sim/simulated_sensor.h"

#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <pthread.h>

namespace {

void usage(std::FILE* out)
{
    std::fprintf(out, "usage: tr58h61-sim [--address N] [--baud N] [--turnaround-us N] [--link PATH]\n"
                      "                   [--device PATH] [--moisture P] [--temperature C]\n"
                      "                   [--fault KIND[=VALUE][:N]]...\n"
                      "A simulated TR58H61 sensor answering Modbus RTU. Prints the device a master opens,\n"
                      "then serves until SIGINT or SIGTERM.\n"
                      "  --address N        Modbus address, 1..247 (default 1)\n"
                      "  --baud N           line rate: answers take its wire time; a --device is set to it\n"
                      "  --turnaround-us N  pause before each answer, microseconds\n"
                      "  --link PATH        keep a symlink to the slave device at PATH\n"
                      "  --device PATH      serve an existing serial device instead of a pseudo-terminal,\n"
                      "                     set to 8N1 raw without flow control\n"
                      "  --moisture P       soil moisture, percent (default 25)\n"
                      "  --temperature C    PT100 temperature, degrees Celsius (default 20)\n"
                      "  --fault KIND[=VALUE][:N]\n"
                      "                     spoil every answer with KIND, or the next N answers; given\n"
                      "                     again, the faults take their turns in order\n"
                      "  -h, --help         show this help and exit\n"
                      "  -v, --version      show the version and exit\n"
                      "Fault kinds:\n");
    for (const sim::FaultKind& k : sim::faultKinds()) {
        std::string name = k.name;
        if (k.value)
            name += std::string("[=") + k.value + "]";
        std::fprintf(out, "  %-22s%s\n", name.c_str(), k.meaning);
    }
    std::fprintf(out, "For example --fault no-answer:1 --fault exception=2 loses one answer, then answers\n"
                      "every request with exception 2 (illegal data address).\n");
}

bool parseLong(const char* text, long min, long max, long& out)
{
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < min || v > max)
        return false;
    out = v;
    return true;
}

bool parseDouble(const char* text, double min, double max, double& out)
{
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v) || v < min || v > max)
        return false;
    out = v;
    return true;
}

int bad(const char* option, const char* value)
{
    std::fprintf(stderr, "tr58h61-sim: invalid value for %s: '%s'\n", option, value ? value : "");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    sim::Options options;
    std::string device;
    double moisture = 25.0;
    double temperature = 20.0;
    std::vector<sim::FaultPlan> faults;

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "-h" || arg == "--help") {
            usage(stdout);
            return 0;
        }
        if (arg == "-v" || arg == "--version") {
            std::printf("tr58h61-sim %s\n", TR58H61_VERSION);
            return 0;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        if (arg != "--address" && arg != "--baud" && arg != "--turnaround-us" && arg != "--link" &&
            arg != "--device" && arg != "--moisture" && arg != "--temperature" && arg != "--fault") {
            std::fprintf(stderr, "tr58h61-sim: unknown option '%s'\n", arg.c_str());
            usage(stderr);
            return 2;
        }
        if (!value)
            return bad(arg.c_str(), nullptr);
        ++i;
        long n = 0;
        if (arg == "--address") {
            if (!parseLong(value, 1, 247, n))
                return bad("--address", value);
            options.address = static_cast<std::uint8_t>(n);
        } else if (arg == "--baud") {
            if (!parseLong(value, 0, 4000000, n))
                return bad("--baud", value);
            options.baud = static_cast<int>(n);
        } else if (arg == "--turnaround-us") {
            if (!parseLong(value, 0, 10000000, n))
                return bad("--turnaround-us", value);
            options.turnaroundMicros = static_cast<int>(n);
        } else if (arg == "--link") {
            if (!*value)
                return bad("--link", value);
            options.linkPath = value;
        } else if (arg == "--device") {
            if (!*value)
                return bad("--device", value);
            device = value;
        } else if (arg == "--moisture") {
            if (!parseDouble(value, 0.0, 100.0, moisture))
                return bad("--moisture", value);
        } else if (arg == "--temperature") {
            if (!parseDouble(value, -200.0, 850.0, temperature))
                return bad("--temperature", value);
        } else if (arg == "--fault") {
            sim::FaultPlan plan;
            std::string error;
            if (!sim::parseFaultPlan(value, plan, error)) {
                std::fprintf(stderr, "tr58h61-sim: invalid value for --fault: '%s': %s\n", value,
                             error.c_str());
                return 2;
            }
            if (!faults.empty() && faults.back().count < 0) {
                std::fprintf(
                    stderr, "tr58h61-sim: --fault '%s' never comes: the one before it has no count\n", value);
                return 2;
            }
            faults.push_back(plan);
        }
    }

    // Blocked before the worker starts so it inherits the mask and sigwait() gets the signal.
    // Default dispositions first: a shell starts background jobs with SIGINT ignored, and an
    // ignored signal never reaches sigwait().
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    sim::SimulatedSensor sensor(options);
    sensor.setMoisture(moisture);
    sensor.setTemperature(temperature);
    sensor.setFaults(faults);
    const bool started = device.empty() ? sensor.start() : sensor.startOnDevice(device);
    if (!started) {
        std::fprintf(stderr, "tr58h61-sim: %s\n", sensor.startError().c_str());
        return 1;
    }
    std::printf("%s\n", sensor.devicePath().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    sensor.stop();
    return 0;
}
