// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/no_display.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace window {

namespace {

// While the watch is on, messages pass through onMessage: a fatal one ends the program with
// advice, the rest go on to the handler kept here. The two public calls form a pair, since the
// second puts back what the first saved.
QtMessageHandler previous = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type != QtFatalMsg) {
        if (previous)
            previous(type, context, message);
        return;
    }
    // The window system found no display (the only fatal message of the platform's start-up).
    std::fputs("tr58h61-tool: no display found. The window needs a graphical session: start it from "
               "the desktop, log in with  ssh -X  (or  -Y), set DISPLAY to a running X server, or "
               "run it under  xvfb-run tr58h61-tool  on a machine without a screen.\n",
               stderr);
    std::fflush(stderr);
    // Leaves without destructors or exit handlers, hence the flush before it.
    std::_Exit(1);
}

} // namespace

void watchForNoDisplay()
{
    previous = qInstallMessageHandler(onMessage);
}

void stopWatchingForNoDisplay()
{
    qInstallMessageHandler(previous);
    previous = nullptr;
}

} // namespace window
