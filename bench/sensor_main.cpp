// SPDX-License-Identifier: GPL-3.0-or-later
// bench_sensor: the simulated sensor in a process of its own, so that its CPU is no master's, with
// readings that keep changing as a real probe's do: every answer carries a new moisture and
// temperature, so each poll re-lays out the read-outs it shows.
//   bench_sensor [--baud N]
// With --baud the line is emulated: each request is answered after the wire time of request and
// answer, ten bit times a byte, and the 3.5 character times of silence that end each of the two
// frames. Prints the device path a master opens, then serves until SIGTERM or SIGINT.

#include "sim/simulated_sensor.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

std::atomic<bool> g_stop{false};

void onSignal(int)
{
    g_stop = true;
}

} // namespace

int main(int argc, char** argv)
{
    int baud = 0;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--baud") && i + 1 < argc) {
            baud = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: bench_sensor [--baud N]\n");
            return 2;
        }
    }
    sim::Options options;
    options.baud = baud;
    // The simulator spends the bytes' wire time itself; the two frame-end silences are added here.
    options.turnaroundMicros = baud > 0 ? 2 * 35 * 1000000 / baud : 0;
    sim::SimulatedSensor sensor(options);
    if (!sensor.start()) {
        std::fprintf(stderr, "bench_sensor: no pseudo-terminal\n");
        return 1;
    }
    std::signal(SIGTERM, onSignal);
    std::signal(SIGINT, onSignal);
    std::printf("%s\n", sensor.devicePath().c_str());
    std::fflush(stdout);

    // A slow sweep of both readings, one step per answer sent.
    std::size_t answered = sensor.answersSent();
    int step = 0;
    while (!g_stop) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (sensor.answersSent() == answered)
            continue;
        answered = sensor.answersSent();
        ++step;
        sensor.setMoisture(10.0 + (step % 400) * 0.1);
        sensor.setTemperature(15.0 + (step % 150) * 0.1);
    }
    sensor.stop();
    return 0;
}
