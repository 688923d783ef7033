// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the command-line benchmarks share: a microsecond clock, sample statistics, child processes
// whose output the bench reads, and the load average to print beside each result.

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench {

inline double nowUs()
{
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

inline double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// A child process with its standard output on a pipe the bench reads; its messages are dropped.
struct Child
{
    pid_t pid = -1;
    int out = -1;
};

inline Child spawn(const std::vector<std::string>& words)
{
    std::vector<std::string> copy = words;
    std::vector<char*> argv;
    for (auto& w : copy)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    int fds[2];
    Child child;
    if (::pipe(fds) != 0)
        return child;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    child.out = fds[0];
    return child;
}

// Waits for the child (after a Ctrl+C when `interrupt`) and closes its pipe.
inline void reap(Child& child, bool interrupt)
{
    if (child.pid > 0) {
        if (interrupt)
            ::kill(child.pid, SIGINT);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
    }
    if (child.out >= 0)
        ::close(child.out);
    child = Child{};
}

// The first three fields of /proc/loadavg: 1, 5 and 15 minutes.
inline std::string loadAverage()
{
    char text[128] = {};
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        if (!std::fgets(text, sizeof text, f))
            text[0] = 0;
        std::fclose(f);
    }
    std::string s(text);
    std::size_t cut = 0;
    for (int field = 0; field < 3 && cut != std::string::npos; ++field)
        cut = s.find(' ', cut + 1);
    return s.substr(0, cut);
}

} // namespace bench
