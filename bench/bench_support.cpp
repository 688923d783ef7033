#include "bench/bench_support.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <numeric>
#include <sys/resource.h>

namespace bench {

std::int64_t nowNanos()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

Summary summarize(std::vector<double> samples)
{
    Summary s;
    if (samples.empty())
        return s;
    std::sort(samples.begin(), samples.end());
    const auto rank = [&samples](double p) {
        const auto k = static_cast<std::size_t>(std::ceil(p * static_cast<double>(samples.size())));
        return samples[std::min(samples.size() - 1, k == 0 ? 0 : k - 1)];
    };
    s.count = samples.size();
    s.median = rank(0.5);
    s.p99 = rank(0.99);
    s.mean = std::accumulate(samples.begin(), samples.end(), 0.0) / static_cast<double>(samples.size());
    s.min = samples.front();
    s.max = samples.back();
    return s;
}

void printResult(const std::string& name, const Summary& s, const std::string& unit, const std::string& extra)
{
    std::printf("RESULT %s n=%zu median=%.3f p99=%.3f mean=%.3f min=%.3f max=%.3f unit=%s%s%s\n",
                name.c_str(), s.count, s.median, s.p99, s.mean, s.min, s.max, unit.c_str(),
                extra.empty() ? "" : " ", extra.c_str());
    std::fflush(stdout);
}

namespace {

long statusKb(const char* key)
{
    std::ifstream in("/proc/self/status");
    std::string word;
    while (in >> word) {
        if (word == key) {
            long kb = 0;
            in >> kb;
            return kb;
        }
    }
    return -1;
}

} // namespace

long residentKb()
{
    return statusKb("VmRSS:");
}

long peakResidentKb()
{
    return statusKb("VmHWM:");
}

double processCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

ToolUnderTest::ToolUnderTest(const std::string& device, int rate, int port)
{
    QFile settings(m_dir.filePath(QStringLiteral("comm.set")));
    if (settings.open(QIODevice::WriteOnly))
        settings.write(QStringLiteral("%1,%2\r\n").arg(port).arg(rate).toLatin1());
    settings.close();
    qputenv(qPrintable(QStringLiteral("TR58H61_COM%1").arg(port)), QByteArray::fromStdString(device));
    setMessageSink([this](const Message& m) { m_messages.push_back(m); });
    m_tool = std::make_unique<ToolApp>(m_dir.path());
}

ToolUnderTest::~ToolUnderTest()
{
    m_tool.reset();
    setMessageSink({});
}

bool ToolUnderTest::start()
{
    m_tool->start();
    return m_tool->comm().portOpen() && m_tool->vars().PortReady && m_messages.empty();
}

} // namespace bench
