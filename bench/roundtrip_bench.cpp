// Round trip of one poll against the simulated sensor, and the poll cycle at emulated line rates,
// with the tool, a libmodbus master and mbpoll taking turns on the same simulator in blocks so that
// the machine's noise falls on all of them alike.
//
//   bench_roundtrip roundtrip [--polls N] [--block N] [--mbpoll-runs N] [--mbpoll PATH]
//   bench_roundtrip linerate [--polls N] [--block N] [--turnaround-us N] [--bauds 4800,9600,19200]

#include "bench/bench_support.h"
#include "sim/simulated_sensor.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <modbus.h>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

struct Args
{
    std::string mode;
    int polls = 5000;
    int block = 250;
    int mbpollRuns = 200;
    std::string mbpoll = "mbpoll";
    int turnaroundMicros = 1000;
    std::vector<int> bauds{4800, 9600, 19200};
};

[[noreturn]] void usage()
{
    std::fprintf(stderr,
                 "usage: bench_roundtrip roundtrip|linerate [--polls N] [--block N] [--mbpoll-runs N]\n"
                 "       [--mbpoll PATH] [--turnaround-us N] [--bauds A,B,...]\n");
    std::exit(2);
}

Args parseArgs(int argc, char** argv)
{
    Args a;
    if (argc < 2)
        usage();
    a.mode = argv[1];
    if (a.mode != "roundtrip" && a.mode != "linerate")
        usage();
    for (int i = 2; i < argc; ++i) {
        const std::string opt = argv[i];
        if (i + 1 >= argc)
            usage();
        const char* value = argv[++i];
        if (opt == "--polls")
            a.polls = std::atoi(value);
        else if (opt == "--block")
            a.block = std::atoi(value);
        else if (opt == "--mbpoll-runs")
            a.mbpollRuns = std::atoi(value);
        else if (opt == "--mbpoll")
            a.mbpoll = value;
        else if (opt == "--turnaround-us")
            a.turnaroundMicros = std::atoi(value);
        else if (opt == "--bauds") {
            a.bauds.clear();
            for (const char* p = value; *p;) {
                a.bauds.push_back(std::atoi(p));
                p = std::strchr(p, ',');
                if (!p)
                    break;
                ++p;
            }
        } else
            usage();
    }
    if (a.polls < 1 || a.block < 2 || a.mbpollRuns < 0)
        usage();
    return a;
}

// Notes when the event loop first hands a socket notification on after a request: from there to
// the end of the receive handler is the tool's own work on the answer.
class WakeWatch : public QObject
{
public:
    void arm() { m_wokeAt = 0; }
    std::int64_t wokeAt() const { return m_wokeAt; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::SockAct && m_wokeAt == 0) {
            const auto* notifier = qobject_cast<QSocketNotifier*>(watched);
            if (notifier && notifier->type() == QSocketNotifier::Read)
                m_wokeAt = bench::nowNanos();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::int64_t m_wokeAt = 0;
};

// The tool polling with "单次", timed from just before the click to the end of the receive
// handler (decoder run, read-outs written): a handler connected after the tool's own runs after it.
class ToolPoller
{
public:
    ToolPoller(const std::string& device, int rate) : m_tool(device, rate)
    {
        QObject::connect(&m_tool.tool().comm(), &MSComm::OnComm,
                         [this] { m_answeredAt = bench::nowNanos(); });
        // Wakes the wait loop now and then so a lost answer cannot hang the run.
        m_wake.setInterval(100);
        m_wake.start();
        QCoreApplication::instance()->installEventFilter(&m_watch);
    }
    ~ToolPoller() { QCoreApplication::instance()->removeEventFilter(&m_watch); }

    bool start() { return m_tool.start(); }
    // A hidden window paints nothing: the difference to a shown one is the repaint in between.
    void setShown(bool shown) { m_tool.tool().window().setVisible(shown); }
    // How long the click itself took: the poll handler up to the request written.
    std::vector<double>& handlerUs() { return m_handlerUs; }
    void pause() { m_tool.tool().comm().setPortOpen(false); }
    bool resume() { return m_tool.tool().comm().setPortOpen(true); }
    QString readout(int k) const { return m_tool.ui().txtValue[static_cast<std::size_t>(k)]->text(); }
    int lost() const { return m_lost; }
    int messages() const { return m_tool.messagesShown(); }

    // Microseconds, or nothing when no answer came within a second.
    std::optional<double> poll()
    {
        const int before = m_tool.tool().vars().RecvCount;
        m_answeredAt = 0;
        const std::int64_t sent = bench::nowNanos();
        m_tool.ui().comDoOnce->click();
        m_handlerUs.push_back(static_cast<double>(bench::nowNanos() - sent) / 1000.0);
        m_watch.arm();
        const std::int64_t deadline = sent + 1000000000LL;
        while (m_answeredAt == 0 && bench::nowNanos() < deadline)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (m_answeredAt == 0 || m_tool.tool().vars().RecvCount != before + 1) {
            ++m_lost;
            return std::nullopt;
        }
        if (m_watch.wokeAt() != 0)
            m_answerUs.push_back(static_cast<double>(m_answeredAt - m_watch.wokeAt()) / 1000.0);
        return static_cast<double>(m_answeredAt - sent) / 1000.0;
    }
    // From the answer's notification reaching the event loop to the read-outs written.
    std::vector<double>& answerUs() { return m_answerUs; }

private:
    bench::ToolUnderTest m_tool;
    QTimer m_wake;
    std::int64_t m_answeredAt = 0;
    int m_lost = 0;
    std::vector<double> m_handlerUs;
    std::vector<double> m_answerUs;
    WakeWatch m_watch;
};

// A libmodbus RTU master reading registers 0 and 1 of address 1.
class LibmodbusPoller
{
public:
    LibmodbusPoller(const std::string& device, int rate) : m_device(device), m_rate(rate) {}
    ~LibmodbusPoller() { pause(); }

    bool resume()
    {
        m_ctx = modbus_new_rtu(m_device.c_str(), m_rate, 'N', 8, 1);
        if (!m_ctx)
            return false;
        modbus_set_slave(m_ctx, 1);
        modbus_set_response_timeout(m_ctx, 1, 0);
        if (modbus_connect(m_ctx) != 0) {
            modbus_free(m_ctx);
            m_ctx = nullptr;
            return false;
        }
        return true;
    }
    void pause()
    {
        if (!m_ctx)
            return;
        modbus_close(m_ctx);
        modbus_free(m_ctx);
        m_ctx = nullptr;
    }
    int lost() const { return m_lost; }
    std::uint16_t last(int k) const { return m_regs[k]; }

    std::optional<double> poll()
    {
        const std::int64_t sent = bench::nowNanos();
        const int rc = modbus_read_registers(m_ctx, 0, 2, m_regs);
        const std::int64_t done = bench::nowNanos();
        if (rc != 2) {
            ++m_lost;
            return std::nullopt;
        }
        return static_cast<double>(done - sent) / 1000.0;
    }

private:
    std::string m_device;
    int m_rate;
    modbus_t* m_ctx = nullptr;
    std::uint16_t m_regs[2] = {0, 0};
    int m_lost = 0;
};

// One mbpoll process reading the same two holding registers (its -r is 1-based), timed from
// spawn to exit: a command-line master pays its start-up on every poll.
std::optional<double> mbpollOnce(const std::string& program, const std::string& device, int rate,
                                 int& failures)
{
    const std::string baud = std::to_string(rate);
    std::vector<std::string> args{program, "-m", "rtu", "-a", "1", "-b", baud, "-P", "none", "-t",
                                  "4",     "-r", "1",   "-c", "2", "-1", "-o", "1",  device};
    std::vector<char*> argv;
    for (auto& s : args)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const std::int64_t start = bench::nowNanos();
    const int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        ++failures;
        return std::nullopt;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const std::int64_t end = bench::nowNanos();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        ++failures;
        return std::nullopt;
    }
    return static_cast<double>(end - start) / 1000.0;
}

// Keeps the slave side of the line open between the masters' turns, so the simulator never sees
// the line hung up (it would then look again only every 10 ms).
class LineKeeper
{
public:
    explicit LineKeeper(const std::string& device)
        : m_fd(::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK))
    {
    }
    ~LineKeeper()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

private:
    int m_fd;
};

template <typename Poller> void runBlock(Poller& poller, int count, std::vector<double>& samples)
{
    // The first poll after the port was opened again is warm-up, not a round trip.
    for (int k = 0; k < count + 1; ++k) {
        const auto us = poller.poll();
        if (us && k > 0)
            samples.push_back(*us);
    }
}

int runRoundTrip(const Args& args)
{
    sim::SimulatedSensor sensor;
    if (!sensor.start()) {
        std::fprintf(stderr, "no pseudo-terminal for the simulated sensor\n");
        return 1;
    }
    sensor.setMoisture(24.0);
    sensor.setTemperature(18.5);
    const std::string device = sensor.devicePath();
    LineKeeper keeper(device);

    ToolPoller tool(device, 9600);
    if (!tool.start()) {
        std::fprintf(stderr, "the tool did not open %s\n", device.c_str());
        return 1;
    }
    LibmodbusPoller master(device, 9600);

    std::vector<double> toolUs, hiddenUs, modbusUs, mbpollUs;
    int mbpollFailures = 0;
    std::vector<double> handlerAll, answerAll;
    const int blocks = (args.polls + args.block - 1) / args.block;
    for (int b = 0; b < blocks; ++b) {
        const int count = std::min(args.block, args.polls - b * args.block);
        if (!tool.resume() && b > 0) {
            std::fprintf(stderr, "the tool could not open the line again\n");
            return 1;
        }
        tool.handlerUs().clear();
        tool.answerUs().clear();
        runBlock(tool, count, toolUs);
        handlerAll.insert(handlerAll.end(), tool.handlerUs().begin(), tool.handlerUs().end());
        answerAll.insert(answerAll.end(), tool.answerUs().begin(), tool.answerUs().end());
        tool.setShown(false);
        runBlock(tool, count, hiddenUs);
        tool.setShown(true);
        tool.pause();

        if (!master.resume()) {
            std::fprintf(stderr, "libmodbus could not open %s: %s\n", device.c_str(), modbus_strerror(errno));
            return 1;
        }
        runBlock(master, count, modbusUs);
        master.pause();

        const int runs = args.mbpollRuns * (b + 1) / blocks - args.mbpollRuns * b / blocks;
        for (int r = 0; r < runs; ++r)
            if (const auto us = mbpollOnce(args.mbpoll, device, 9600, mbpollFailures))
                mbpollUs.push_back(*us);
    }
    tool.resume();

    const auto toolS = bench::summarize(toolUs);
    const auto modbusS = bench::summarize(modbusUs);
    bench::printResult("roundtrip.tool", toolS, "us", "lost=" + std::to_string(tool.lost()));
    bench::printResult("roundtrip.tool.hidden", bench::summarize(hiddenUs), "us");
    bench::printResult("roundtrip.tool.handler", bench::summarize(handlerAll), "us");
    bench::printResult("roundtrip.tool.answer", bench::summarize(answerAll), "us");
    bench::printResult("roundtrip.libmodbus", modbusS, "us", "lost=" + std::to_string(master.lost()));
    if (args.mbpollRuns > 0)
        bench::printResult("roundtrip.mbpoll", bench::summarize(mbpollUs), "us",
                           "failed=" + std::to_string(mbpollFailures));
    std::printf("RATIO roundtrip.tool/libmodbus median=%.3f p99=%.3f\n", toolS.median / modbusS.median,
                toolS.p99 / modbusS.p99);
    std::printf("CHECK tool read-outs \"%s\" \"%s\", libmodbus registers %u %u, messages %d, answers %zu\n",
                qPrintable(tool.readout(0)), qPrintable(tool.readout(1)), master.last(0), master.last(1),
                tool.messages(), sensor.answersSent());
    return tool.lost() == 0 && master.lost() == 0 && tool.messages() == 0 ? 0 : 1;
}

int runLineRate(const Args& args)
{
    int failures = 0;
    for (const int baud : args.bauds) {
        sim::Options options;
        options.baud = baud;
        // The simulator spends the wire time of request and answer plus this turnaround.
        options.turnaroundMicros = args.turnaroundMicros;
        sim::SimulatedSensor sensor(options);
        if (!sensor.start()) {
            std::fprintf(stderr, "no pseudo-terminal for the simulated sensor\n");
            return 1;
        }
        const std::string device = sensor.devicePath();
        LineKeeper keeper(device);
        ToolPoller tool(device, baud);
        if (!tool.start()) {
            std::fprintf(stderr, "the tool did not open %s at %d\n", device.c_str(), baud);
            return 1;
        }
        LibmodbusPoller master(device, baud);

        std::vector<double> toolUs, modbusUs;
        const int blocks = (args.polls + args.block - 1) / args.block;
        for (int b = 0; b < blocks; ++b) {
            const int count = std::min(args.block, args.polls - b * args.block);
            tool.resume();
            runBlock(tool, count, toolUs);
            tool.pause();
            if (!master.resume())
                return 1;
            runBlock(master, count, modbusUs);
            master.pause();
        }

        // Request and answer of a two-register read, ten bit times a byte, and the sensor's pause.
        const double wireUs = (8.0 + 9.0) * 10.0 * 1e6 / baud + args.turnaroundMicros;
        const auto toolS = bench::summarize(toolUs);
        const auto modbusS = bench::summarize(modbusUs);
        const std::string extra = "baud=" + std::to_string(baud) + " wire=" + std::to_string(wireUs);
        bench::printResult("linerate.tool." + std::to_string(baud), toolS, "us",
                           extra + " lost=" + std::to_string(tool.lost()));
        bench::printResult("linerate.tool.answer." + std::to_string(baud), bench::summarize(tool.answerUs()),
                           "us");
        bench::printResult("linerate.libmodbus." + std::to_string(baud), modbusS, "us",
                           extra + " lost=" + std::to_string(master.lost()));
        std::printf("RATIO linerate.tool/wire.%d median=%.4f p99=%.4f\n", baud, toolS.median / wireUs,
                    toolS.p99 / wireUs);
        std::printf("RATIO linerate.libmodbus/wire.%d median=%.4f p99=%.4f\n", baud, modbusS.median / wireUs,
                    modbusS.p99 / wireUs);
        std::fflush(stdout);
        failures += tool.lost() + master.lost() + tool.messages();
    }
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const Args args = parseArgs(argc, argv);
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    return args.mode == "roundtrip" ? runRoundTrip(args) : runLineRate(args);
}
