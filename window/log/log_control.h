// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Logging from the window: every answered poll of the reading feed appended to a file the
// operator names, until stopped or until a write fails (then one message; polling goes on).

#include "core/logging/reading_log.h"

#include <QObject>
#include <QString>

namespace measure {
class ReadingFeed;
struct Reading;
} // namespace measure

namespace window {

class LogControl : public QObject
{
    Q_OBJECT

public:
    explicit LogControl(measure::ReadingFeed& feed);

    // Starts logging to `path` (after any log before it ends); false, after its message, when the
    // file cannot be opened.
    bool start(const QString& path);
    void stop();
    bool isLogging() const { return m_log.isOpen(); }
    QString path() const { return m_log.path(); }

    // The menu entry's text: "记录到文件…", with the file's name while logging.
    QString menuText() const;

signals:
    // Logging ended: stopped, or a write failed.
    void ended();

private:
    void onReading(const measure::Reading& reading);

    logging::ReadingLog m_log;
};

} // namespace window
