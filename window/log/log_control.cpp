// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/log/log_control.h"

#include "core/measure/reading.h"
#include "window/main/message_box.h"

#include <QDir>
#include <QFileInfo>
#include <QTimer>

namespace window {

LogControl::LogControl(measure::ReadingFeed& feed)
{
    connect(&feed, &measure::ReadingFeed::readingDecoded, this, &LogControl::onReading);
}

bool LogControl::start(const QString& path)
{
    // The running log ends before the new path is tried, so listeners get ended() for it whatever
    // comes of the new one.
    if (isLogging())
        stop();
    if (const kinds::FileError failure = m_log.open(path); !failure) {
        showMessage(tr("无法打开记录文件 %1：%2")
                        .arg(QDir::toNativeSeparators(path), kinds::fileErrorReason(failure)));
        return false;
    }
    return true;
}

void LogControl::stop()
{
    // Without this check a second stop() would announce the end of a log that is already closed.
    if (!isLogging())
        return;
    m_log.close();
    emit ended();
}

QString LogControl::menuText() const
{
    const QString text = tr("记录到文件…");
    if (!isLogging())
        return text;
    // Both values go in with one arg() call, so a "%1" inside the file's name is not taken for a
    // marker.
    return QStringLiteral("%1 (%2)").arg(text, QFileInfo(m_log.path()).fileName());
}

void LogControl::onReading(const measure::Reading& reading)
{
    if (!isLogging())
        return;
    const kinds::FileError failure = m_log.append(reading);
    if (failure)
        return;
    // Copied before stop() closes the log, so the message does not depend on what the closed log
    // still reports.
    const QString path = m_log.path();
    stop();
    // The reading is handed out while its answer is handled: the box, whose event loop runs the
    // polls on, comes up once that is over.
    const QString text = tr("记录文件 %1 写入失败：%2。记录已停止。")
                             .arg(QDir::toNativeSeparators(path), kinds::fileErrorReason(failure));
    // The text is captured by value because this call has returned by then; `this` as context
    // drops the message if the object is gone.
    QTimer::singleShot(0, this, [text] { showMessage(text); });
}

} // namespace window
