// The tool's start-up as app/main.cpp runs it (settings from the given folder, port opened,
// window shown), ending at the window's first paint.

#include "app/message_box.h"
#include "app/tool_app.h"
#include "bench/startup_probe.h"

#include <QApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup_tool FOLDER\n");
        return 2;
    }
    // A modal box would keep the window from being painted and the run from ending.
    setMessageSink([](const Message& m) { std::fprintf(stderr, "message: %s\n", qPrintable(m.text)); });
    ToolApp tool(QString::fromLocal8Bit(argv[1]));
    FirstPaintProbe probe(&tool.window());
    tool.start();
    return QApplication::exec();
}
