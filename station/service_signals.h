// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGINT and SIGHUP taken from a signalfd on the event thread: a service reloads on every
// SIGHUP, however many come, and ends on the first SIGTERM.

#include <QObject>

class QSocketNotifier;

namespace station {

class ServiceSignals : public QObject
{
    Q_OBJECT

public:
    explicit ServiceSignals(QObject* parent = nullptr);
    ~ServiceSignals() override;
    bool isActive() const { return m_fd >= 0; }

signals:
    void reload();
    void terminate(int signalNumber);

private:
    void onReadable();

    int m_fd = -1;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace station
