#pragma once
// What the benchmark programs share: a monotonic clock, sample statistics, the process's memory,
// and the tool set up against a device path as an operator would have it (comm.set, COM1).

#include "app/message_box.h"
#include "app/tool_app.h"

#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// CLOCK_MONOTONIC in nanoseconds: the same clock in every process, so a launcher and its child
// can compare their readings.
std::int64_t nowNanos();

struct Summary
{
    std::size_t count = 0;
    double median = 0;
    double p99 = 0;
    double mean = 0;
    double min = 0;
    double max = 0;
};
// Nearest-rank percentiles of the samples (any unit).
Summary summarize(std::vector<double> samples);

// One machine-readable result line: "RESULT <name> <key>=<value> ...", picked up by run.sh.
void printResult(const std::string& name, const Summary& s, const std::string& unit,
                 const std::string& extra = {});

// Resident set now and at its peak, kilobytes, from /proc/self/status.
long residentKb();
long peakResidentKb();
// User plus system CPU time of the whole process so far, seconds.
double processCpuSeconds();

// The tool with comm.set "<port>,<rate>" in a folder of its own and COM<port> pointing at
// `device`; message boxes are counted instead of shown, since a modal box would stall a run.
class ToolUnderTest
{
public:
    ToolUnderTest(const std::string& device, int rate, int port = 1);
    ~ToolUnderTest();

    ToolApp& tool() { return *m_tool; }
    const Controls& ui() const { return m_tool->controls(); }
    // Runs start-up and shows the window; true when the port came up open and ready.
    bool start();
    int messagesShown() const { return static_cast<int>(m_messages.size()); }
    QString lastMessage() const { return m_messages.empty() ? QString() : m_messages.back().text; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<ToolApp> m_tool;
    std::vector<Message> m_messages;
};

} // namespace bench
