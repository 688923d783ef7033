// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends a Qt program normally on SIGTERM, SIGINT and SIGHUP (a kill, Ctrl+C, a closed terminal or
// a desktop log-out): the signal is carried to the event thread through a self-pipe, so the
// program closes what it holds there (the serial port and its lock file) and leaves its loop.
// Qt Core only; the window and the command line share it.

#include <QObject>

class QSocketNotifier;

namespace port {

class QuitSignals : public QObject
{
    Q_OBJECT

public:
    // Installs the handlers; one instance at a time. With `quitLoop`, the application's event
    // loop is asked to quit right after `received` has been emitted.
    explicit QuitSignals(bool quitLoop = true, QObject* parent = nullptr);
    // Restores the handlers that were there before.
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // Whether the handlers are in place (false when the pipe could not be made).
    bool isActive() const { return m_notifier != nullptr; }

signals:
    // On the event thread, once per arriving signal. A second signal of the same kind while the
    // program is still ending ends it at once, as if no handler were installed.
    void received(int signalNumber);

private:
    void onPipeReadable();

    QSocketNotifier* m_notifier = nullptr;
    bool m_quitLoop = true;
    int m_received = 0;
};

} // namespace port
