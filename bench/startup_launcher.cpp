// SPDX-License-Identifier: GPL-3.0-or-later
// bench_startup: start-up to the last pixel of the first complete paint, as the X server sees it.
//   bench_startup [--runs N] --program NAME "COMMAND ARGS..." [--program NAME "COMMAND ..."]...
// Watches the X server on $DISPLAY (XDamage): every new top-level window gets a damage object
// that reports each rectangle drawn into it. A run ends when the mapped window has had every one
// of its pixels drawn; its time is from spawning the program to that rectangle. The programs take
// turns, so that a noisy moment falls on all of them alike; each is killed once measured.

#include "bench/stats.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Program
{
    std::string name;
    std::vector<std::string> argv;
    std::vector<double> ms;
    int failed = 0;
};

// A top-level window and the pixels drawn into it so far.
struct Window
{
    int width = 0;
    int height = 0;
    bool mapped = false;
    std::vector<unsigned char> drawn;
    long drawnCount = 0;

    void resize(int w, int h)
    {
        if (w == width && h == height)
            return;
        width = w;
        height = h;
        drawn.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0);
        drawnCount = 0;
    }
    void mark(const xcb_rectangle_t& r)
    {
        const int x1 = std::min<int>(width, r.x + r.width);
        const int y1 = std::min<int>(height, r.y + r.height);
        for (int y = std::max<int>(0, r.y); y < y1; ++y) {
            unsigned char* row = drawn.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
            for (int x = std::max<int>(0, r.x); x < x1; ++x) {
                if (!row[x]) {
                    row[x] = 1;
                    ++drawnCount;
                }
            }
        }
    }
    bool complete() const { return mapped && width > 0 && drawnCount == static_cast<long>(width) * height; }
};

class DamageWatch
{
public:
    bool connect()
    {
        m_conn = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_conn))
            return false;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
        const xcb_query_extension_reply_t* ext = xcb_get_extension_data(m_conn, &xcb_damage_id);
        if (!ext || !ext->present)
            return false;
        m_damageEvent = ext->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(m_conn, xcb_damage_query_version(m_conn, 1, 1), nullptr));
        const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_conn, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_conn);
        return true;
    }

    // Milliseconds from spawning the program to its first complete paint.
    std::optional<double> timeOnce(const std::vector<std::string>& command)
    {
        m_windows.clear();
        drain();
        std::vector<char*> argv;
        for (const auto& s : command)
            argv.push_back(const_cast<char*>(s.c_str()));
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const std::int64_t spawned = bench::nowNanos();
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (rc != 0)
            return std::nullopt;
        // Once every pixel is drawn, the rest of the same burst of drawing still belongs to the
        // first paint: the run ends with the last rectangle that follows within kBurstGap.
        constexpr std::int64_t kBurstGap = 3000000;
        std::int64_t completedAt = 0;
        std::int64_t lastDrawnAt = 0;
        const std::int64_t deadline = spawned + 20000000000LL;
        for (;;) {
            const std::int64_t now = bench::nowNanos();
            if (now >= deadline || (completedAt != 0 && now - lastDrawnAt >= kBurstGap))
                break;
            const std::int64_t waitNs = completedAt != 0 ? lastDrawnAt + kBurstGap - now : 100000000;
            pollfd p{xcb_get_file_descriptor(m_conn), POLLIN, 0};
            ::poll(&p, 1, static_cast<int>((waitNs + 999999) / 1000000));
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_conn)) {
                const Drawn drawn = handle(event);
                const std::int64_t at = bench::nowNanos();
                if (drawn != Drawn::Nothing && (completedAt != 0 || drawn == Drawn::Completed)) {
                    if (completedAt == 0)
                        completedAt = at;
                    lastDrawnAt = at;
                }
                free(event);
            }
            if (xcb_connection_has_error(m_conn))
                break;
        }
        std::optional<double> result;
        if (completedAt != 0)
            result = static_cast<double>(lastDrawnAt - spawned) / 1e6;
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        return result;
    }

private:
    void drain()
    {
        xcb_aux_sync();
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_conn))
            free(event);
    }
    void xcb_aux_sync() { free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr)); }

    enum class Drawn
    {
        Nothing,
        Some,
        Completed // every pixel of a mapped window has now been drawn
    };

    Drawn handle(const xcb_generic_event_t* event)
    {
        const int type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            if (e->parent != m_root)
                return Drawn::Nothing;
            const xcb_damage_damage_t damage = xcb_generate_id(m_conn);
            xcb_damage_create(m_conn, damage, e->window, XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
            xcb_flush(m_conn);
            m_windows[e->window].resize(e->width, e->height);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            if (auto it = m_windows.find(e->window); it != m_windows.end())
                it->second.resize(e->width, e->height);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (auto it = m_windows.find(e->window); it != m_windows.end()) {
                it->second.mapped = true;
                return it->second.complete() ? Drawn::Completed : Drawn::Nothing;
            }
        } else if (type == m_damageEvent) {
            const auto* e = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            if (auto it = m_windows.find(e->drawable); it != m_windows.end()) {
                it->second.mark(e->area);
                return it->second.complete() ? Drawn::Completed : Drawn::Some;
            }
        }
        return Drawn::Nothing;
    }

    xcb_connection_t* m_conn = nullptr;
    xcb_window_t m_root = 0;
    int m_damageEvent = -1;
    std::map<xcb_window_t, Window> m_windows;
};

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    int runs = 10;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc)
            runs = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--program") && i + 2 < argc) {
            programs.push_back({argv[i + 1], words(argv[i + 2]), {}, 0});
            i += 2;
        } else {
            programs.clear();
            break;
        }
    }
    if (programs.empty() || runs < 1) {
        std::fprintf(stderr, "usage: bench_startup [--runs N] --program NAME \"COMMAND ARGS...\" ...\n");
        return 2;
    }
    DamageWatch watch;
    if (!watch.connect()) {
        std::fprintf(stderr, "bench_startup: no X server with the DAMAGE extension on $DISPLAY\n");
        return 1;
    }
    // One unrecorded run of each first: the files are then in the page cache for all alike.
    for (Program& p : programs)
        watch.timeOnce(p.argv);
    for (int r = 0; r < runs; ++r) {
        for (Program& p : programs) {
            if (const auto ms = watch.timeOnce(p.argv))
                p.ms.push_back(*ms);
            else
                ++p.failed;
        }
    }
    int failed = 0;
    for (const Program& p : programs) {
        bench::printSummary("startup", bench::summarize(p.ms),
                            "kind=" + p.name + " unit=ms failed=" + std::to_string(p.failed));
        failed += p.failed;
    }
    return failed == 0 ? 0 : 1;
}
