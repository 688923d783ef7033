// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/line_texts.h"

#include "core/port/serial_device.h"
#include "core/text/translated.h"

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace window::linetext {

namespace {

// lupdate files a bare tr() under the name of its namespace: the same context here.
QString tr(const char* source)
{
    return text::translated("window::linetext", source);
}

// Who runs the window, as usermod names them.
QString userName()
{
#ifndef Q_OS_WIN
    // The effective user is looked up, and a user without a passwd entry gives null and falls
    // through to the environment.
    if (const passwd* user = ::getpwuid(::geteuid()))
        return QString::fromLocal8Bit(user->pw_name);
#endif
    // With USER unset the text holds "$USER" itself, which a shell fills in when the command is
    // pasted.
    return qEnvironmentVariable("USER", QStringLiteral("$USER"));
}

} // namespace

QString echoingAdapter()
{
    return tr("串口适配器会送回它发出的每个字节（回显）：回显已略去，只显示应答。");
}

QString lastAnswerAt(const QDateTime& time)
{
    return tr("设备已断开，这是 %1 的最后一次应答").arg(time.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
}

QString openFailureAdvice(const port::PortOpenFailure& failure)
{
    // Gives, say, "/dev/ttyUSB0: reason" and a line break, so the remedy starts on its own line.
    const QString head = failure.device + QStringLiteral(": ") + failure.reason + QLatin1Char('\n');
    switch (failure.cause) {
    case port::PortOpenFailure::Cause::NoPermission:
        // Both names go into one arg() call: with two chained calls, a "%2" inside the group's
        // name would be taken for the second place.
        return head + tr("没有使用该串口的权限：串口设备属于用户组 %1。请管理员执行\n"
                         "sudo usermod -aG %1 %2\n然后重新登录。")
                          .arg(failure.group, userName());
    case port::PortOpenFailure::Cause::InUse:
        return head + (failure.holder.isEmpty()
                           ? tr("串口正被另一个程序使用：请关闭该程序，然后重新选择串口。")
                           : tr("串口正被 %1 使用：请关闭它，然后重新选择串口。").arg(failure.holder));
    case port::PortOpenFailure::Cause::Missing:
        return head + tr("找不到该串口设备：请插上串口适配器，然后重新选择串口。");
    case port::PortOpenFailure::Cause::StaleLock:
        // The lock file's path stands in two places, and a single arg() fills every %1.
        return head + tr("锁文件 %1 是一个已不存在的进程留下的：管理员可以删除它（sudo rm %1），"
                         "然后重新选择串口。")
                          .arg(failure.lockFile);
    case port::PortOpenFailure::Cause::Unreachable:
        return head + tr("网络线路连不上：请确认站点服务或设备服务器正在运行，主机和端口无误。"
                         "线路一旦应答，窗口就会重新连接。");
    case port::PortOpenFailure::Cause::Other:
        // No remedy is known for this cause, so the text ends after the reason.
        return head;
    case port::PortOpenFailure::Cause::None:
        break;
    }
    // Reached for None, where head is dropped as well: callers get an empty text, not a bare ": ".
    return {};
}

QString noPortChosen(const QList<port::SerialDeviceEntry>& devices)
{
    QStringList present;
    // An entry without a COM number, 0 or less, is named by its device alone.
    for (const port::SerialDeviceEntry& entry : devices)
        present << (entry.comPort > 0 ? QStringLiteral("COM%1 (%2)").arg(entry.comPort).arg(entry.device)
                                      : entry.device);
    const QString what = tr("没有选择串口：请在列表中选择适配器的串口。") + QLatin1Char('\n');
    if (present.isEmpty())
        return what + tr("这台计算机上没有串口设备：请插上串口适配器。");
    //: Followed by the serial ports, "COM1 (/dev/ttyUSB0), COM2 (/dev/ttyS1)"
    return what + tr("现有的串口：%1").arg(present.join(QStringLiteral(", ")));
}

QString portClosedAdvice(bool portChosen, const port::PortOpenFailure& failure)
{
    // The devices are listed afresh only when no port is chosen, so the text names what is plugged
    // in at that moment.
    return portChosen ? openFailureAdvice(failure) : noPortChosen(port::listSerialDevices());
}

} // namespace window::linetext
