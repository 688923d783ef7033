// Start-up, side by side: spawns the tool's start-up program and the bare Qt window program (also
// with one label) in turn, each run timed from just before the spawn to the first paint the child reports.
//   bench_startup --tool PATH --bare PATH [--runs N]
// The tool's comm.set names COM1 at 9600, and COM1 is a simulated sensor started here.

#include "bench/bench_support.h"
#include "sim/simulated_sensor.h"

#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Milliseconds from spawn to the child's first paint, or nothing when it did not report one.
std::optional<double> timeOnce(const std::vector<std::string>& command)
{
    int out[2];
    if (pipe(out) != 0)
        return std::nullopt;
    std::vector<char*> argv;
    for (const auto& s : command)
        argv.push_back(const_cast<char*>(s.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    const std::int64_t spawned = bench::nowNanos();
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (rc != 0) {
        close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto at = text.find("SHOWN ");
    if (at == std::string::npos)
        return std::nullopt;
    const long long shown = std::atoll(text.c_str() + at + 6);
    return static_cast<double>(shown - spawned) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    std::string tool, bare;
    int runs = 30;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--tool"))
            tool = argv[i + 1];
        else if (!std::strcmp(argv[i], "--bare"))
            bare = argv[i + 1];
        else if (!std::strcmp(argv[i], "--runs"))
            runs = std::atoi(argv[i + 1]);
    }
    if (tool.empty() || bare.empty() || runs < 1) {
        std::fprintf(stderr, "usage: bench_startup --tool PATH --bare PATH [--runs N]\n");
        return 2;
    }

    sim::SimulatedSensor sensor;
    if (!sensor.start()) {
        std::fprintf(stderr, "no pseudo-terminal for the simulated sensor\n");
        return 1;
    }
    QTemporaryDir dir;
    QFile settings(dir.filePath(QStringLiteral("comm.set")));
    if (!settings.open(QIODevice::WriteOnly))
        return 1;
    settings.write("1,9600\r\n");
    settings.close();
    setenv("TR58H61_COM1", sensor.devicePath().c_str(), 1);
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::string platform = getenv("QT_QPA_PLATFORM");

    const std::vector<std::string> toolCommand{tool, dir.path().toStdString()};
    const std::vector<std::string> bareCommand{bare};
    const std::vector<std::string> labelCommand{bare, "--label"};
    // One unrecorded run of each first: the files are then in the page cache for all alike.
    timeOnce(toolCommand);
    timeOnce(bareCommand);
    timeOnce(labelCommand);
    std::vector<double> toolMs, bareMs, labelMs;
    int failed = 0;
    for (int r = 0; r < runs; ++r) {
        // Alternating, so that a noisy moment falls on both programs.
        if (const auto ms = timeOnce(toolCommand))
            toolMs.push_back(*ms);
        else
            ++failed;
        if (const auto ms = timeOnce(bareCommand))
            bareMs.push_back(*ms);
        else
            ++failed;
        if (const auto ms = timeOnce(labelCommand))
            labelMs.push_back(*ms);
        else
            ++failed;
    }
    const auto toolS = bench::summarize(toolMs);
    const auto bareS = bench::summarize(bareMs);
    bench::printResult("startup.tool." + platform, toolS, "ms");
    const auto labelS = bench::summarize(labelMs);
    bench::printResult("startup.bare." + platform, bareS, "ms");
    bench::printResult("startup.bare_text." + platform, labelS, "ms");
    std::printf("RATIO startup.tool/bare_text.%s median=%.3f p99=%.3f\n", platform.c_str(),
                toolS.median / labelS.median, toolS.p99 / labelS.p99);
    std::printf("RATIO startup.tool/bare.%s median=%.3f p99=%.3f failed=%d\n", platform.c_str(),
                toolS.median / bareS.median, toolS.p99 / bareS.p99, failed);
    return failed == 0 ? 0 : 1;
}
