// The yardstick for start-up: the same Qt, one empty window of the tool's size shown. With
// --label the window also shows one line of text, which loads the font database as any window
// with text must.

#include "bench/startup_probe.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstring>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(997, 734); // the tool's client area at 96 dpi
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        new QLabel(QStringLiteral("水  分"), &window);
    FirstPaintProbe probe(&window);
    window.show();
    return QApplication::exec();
}
