#pragma once
// Prints the monotonic time of a window's first paint and ends the process: the launcher takes
// the difference to the moment it spawned the process.

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <cstdio>
#include <ctime>
#include <unistd.h>

class FirstPaintProbe : public QObject
{
public:
    explicit FirstPaintProbe(QWidget* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            timespec ts{};
            clock_gettime(CLOCK_MONOTONIC, &ts);
            std::printf("SHOWN %lld\n", static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
            std::fflush(stdout);
            // What happens after the first frame is not start-up; skip the teardown too.
            _exit(0);
        }
        return QObject::eventFilter(watched, event);
    }
};
