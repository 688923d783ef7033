// SPDX-License-Identifier: GPL-3.0-or-later
// bench_qserial: the least a Qt master can cost, for the driver to set beside the tool.
//   bench_qserial label poll|idle ...   polls with QSerialPort and shows its reading in one QLabel:
//                                       the least any window that repaints can cost
//   bench_qserial cleared poll|idle ... the same label, also emptied when the request goes out: two
//                                       changes on screen a poll, as the tool's window has
//   bench_qserial bare poll ...         the same master with no window at all
// Both read registers 0 and 1 of address 1 at each tick of a QTimer. Command line: peer.h.

#include "bench/peer.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QSerialPort>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

class Master : public QObject
{
public:
    Master(const bench::PeerArgs& args, QLabel* label, bool clearAtSend, bench::PollMeasurement& measurement)
        : m_label(label), m_clearAtSend(clearAtSend), m_measurement(measurement)
    {
        m_port.setPortName(QString::fromStdString(args.device));
        m_port.setBaudRate(args.baud);
        m_port.setDataBits(QSerialPort::Data8);
        m_port.setParity(QSerialPort::NoParity);
        m_port.setStopBits(QSerialPort::OneStop);
        QObject::connect(&m_port, &QSerialPort::readyRead, this, [this] { onReadyRead(); });
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(args.intervalMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { onTick(); });
    }

    bool open() { return m_port.open(QIODevice::ReadWrite); }
    void startPolling() { m_timer.start(); }
    long polls() const { return m_polls; }
    long answers() const { return m_answers; }

private:
    void onTick()
    {
        ++m_polls;
        m_tickAt = bench::nowNanos();
        m_buffer.clear();
        static const char request[] = {0x01, 0x03, 0x00, 0x00, 0x00, 0x02, char(0xC4), 0x0B};
        m_port.write(request, sizeof request);
        if (m_clearAtSend)
            m_label->clear();
    }

    void onReadyRead()
    {
        m_buffer += m_port.readAll();
        if (m_buffer.size() < 9)
            return;
        ++m_answers;
        const auto word = [this](int at) {
            return (static_cast<unsigned char>(m_buffer[at]) << 8) |
                   static_cast<unsigned char>(m_buffer[at + 1]);
        };
        if (m_label)
            m_label->setText(
                QStringLiteral("%1 %  %2 ℃").arg(word(3) / 10.0, 0, 'f', 1).arg(word(5) / 10.0, 0, 'f', 1));
        m_buffer.clear();
        m_measurement.addCycle(m_tickAt, bench::nowNanos());
        m_tickAt = 0;
    }

    QSerialPort m_port;
    QTimer m_timer;
    QByteArray m_buffer;
    QLabel* m_label;
    bool m_clearAtSend;
    bench::PollMeasurement& m_measurement;
    std::int64_t m_tickAt = 0;
    long m_polls = 0;
    long m_answers = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const std::string kind = argc < 2 ? "" : argv[1];
    if (kind != "label" && kind != "cleared" && kind != "bare") {
        std::fprintf(stderr, "usage: bench_qserial label|cleared|bare poll|idle --device PATH ...\n");
        return 2;
    }
    const bool withLabel = kind != "bare";
    const bench::PeerArgs args = bench::parsePeerArgs(argc - 1, argv + 1, "bench_qserial label|cleared|bare");
    int qtArgc = 1;
    std::unique_ptr<QCoreApplication> app;
    std::unique_ptr<QLabel> label;
    if (withLabel) {
        app = std::make_unique<QApplication>(qtArgc, argv);
        label = std::make_unique<QLabel>(QStringLiteral("0.0 %  0.0 ℃"));
    } else {
        app = std::make_unique<QCoreApplication>(qtArgc, argv);
    }
    bench::PollMeasurement measurement(kind);
    Master master(args, label.get(), kind == "cleared", measurement);
    if (!master.open()) {
        std::fprintf(stderr, "bench_qserial: cannot open %s\n", args.device.c_str());
        return 1;
    }
    if (label)
        label->show();
    if (args.mode == "idle") {
        // Under a profiler, start-up ends on its own once the window has long been painted.
        if (const int ms = qEnvironmentVariableIntValue("TR58H61_BENCH_EXIT_MS"); ms > 0)
            QTimer::singleShot(ms, [] { QCoreApplication::quit(); });
        return QCoreApplication::exec();
    }

    master.startPolling();
    const int warmupMs = static_cast<int>(args.warmupSeconds * 1000);
    QTimer::singleShot(warmupMs, Qt::PreciseTimer,
                       [&] { measurement.begin(master.polls(), master.answers(), args.callgrind); });
    QTimer::singleShot(warmupMs + static_cast<int>(args.seconds * 1000), Qt::PreciseTimer, [&] {
        measurement.end(master.polls(), master.answers(), args.callgrind);
        QCoreApplication::quit();
    });
    QCoreApplication::exec();
    return measurement.report(args.intervalMs, args.baud) ? 0 : 1;
}
