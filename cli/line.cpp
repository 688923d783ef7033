// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/line.h"

#include "core/port/host_port.h"
#include "core/port/ms_comm.h"
#include "core/port/serial_device.h"
#include "core/port/tcp_line.h"
#include "core/text/translated.h"

#include <QFileInfo>
#include <QSerialPort>

namespace cli {

namespace {

// `name` is how the operator named the line: "COM1" for a port number, empty for a path.
OpenedLine openSerial(const QString& path, const QString& name, int baud)
{
    OpenedLine line;
    line.name = name.isEmpty() ? path : QStringLiteral("%1 (%2)").arg(name, path);
    line.path = path;
    auto port = std::make_unique<QSerialPort>();
    // The window's open: by the device the name resolves to, 8N1 at the rate (a pseudo-terminal or
    // an adapter may refuse a rate; the line still works at its own).
    port::LineSettings settings;
    settings.baud = baud;
    const port::PortOpenFailure failure = port::openSerialDevice(*port, path, settings);
    if (failure.failed()) {
        // The window's reasoning: the operating system's reason, and for a device the user may
        // not open, the group to join.
        // A path the operator typed is what to check; the environment variable names a port.
        const QString why =
            name.isEmpty() && failure.cause == port::PortOpenFailure::Cause::Missing
                ? failure.device + QStringLiteral(": ") + failure.reason + QLatin1Char('\n') +
                      text::translated("CommandLine",
                                       "No such device: check the path, or plug the adapter in.")
                : failure.text();
        line.error = name.isEmpty() ? text::translated("CommandLine", "cannot open %1").arg(why)
                                    : text::translated("CommandLine", "cannot open %1: %2").arg(name, why);
        return line;
    }
    line.device = std::move(port);
    return line;
}

OpenedLine openTcp(const QString& host, std::uint16_t tcpPort, int connectTimeoutMs)
{
    OpenedLine line;
    line.name = port::HostPort{host, tcpPort}.name();
    port::TcpLine::ConnectFailure failure;
    auto socket = port::TcpLine::connectTo(host, tcpPort, connectTimeoutMs, failure);
    if (!socket) {
        const QString reason =
            failure.timedOut
                ? text::translated("CommandLine", "no connection within %1 ms").arg(connectTimeoutMs)
                : failure.reason;
        line.error = text::translated("CommandLine", "cannot connect to %1: %2").arg(line.name, reason);
        return line;
    }
    line.device = std::move(socket);
    return line;
}

} // namespace

QString devicePath(const QString& typed)
{
    // A name with a slash is a path, as the shell takes it; a bare name is a device under /dev.
    if (typed.contains(QLatin1Char('/')))
        return typed.startsWith(QLatin1Char('/')) ? typed : QFileInfo(typed).absoluteFilePath();
    return QStringLiteral("/dev/") + typed;
}

OpenedLine openLine(const LineChoice& choice, int baud, int connectTimeoutMs)
{
    switch (choice.kind) {
    case LineKind::Port:
        return openSerial(port::MSComm::devicePath(choice.port), QStringLiteral("COM%1").arg(choice.port),
                          baud);
    case LineKind::Device:
        return openSerial(devicePath(choice.device), QString(), baud);
    case LineKind::Tcp:
        return openTcp(choice.host, choice.tcpPort, connectTimeoutMs);
    }
    return {};
}

void watchForLoss(QIODevice& device, const QString& path, QObject* context,
                  std::function<void(const QString& reason)> lost, std::function<void()> returned)
{
    if (auto* port = qobject_cast<QSerialPort*>(&device)) {
        // The window's rule: only a vanished device ends the line. A write the line cannot take
        // now is lost like a frame on a noisy bus; the time-out and the retry deal with it.
        auto* watch = new port::DeviceWatch(*port, context);
        watch->watch(path, port::LineSettings{static_cast<int>(port->baudRate()), port->parity(),
                                              port->dataBits(), port->stopBits()});
        watch->setAwaitReturn(static_cast<bool>(returned));
        QObject::connect(watch, &port::DeviceWatch::lost, context, [lost](const QString& reason) {
            lost(text::translated("CommandLine", "the port was lost: %1").arg(reason));
        });
        if (returned)
            QObject::connect(watch, &port::DeviceWatch::returned, context, returned);
        return;
    }
    if (auto* socket = qobject_cast<port::TcpLine*>(&device)) {
        QObject::connect(socket, &port::TcpLine::disconnected, context, [lost] {
            lost(text::translated("CommandLine", "the device server closed the connection"));
        });
        QObject::connect(socket, &port::TcpLine::failed, context, [lost](const QString& reason) {
            lost(text::translated("CommandLine", "the connection failed: %1").arg(reason));
        });
    }
}

} // namespace cli
