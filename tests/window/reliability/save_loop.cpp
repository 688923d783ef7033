// SPDX-License-Identifier: GPL-3.0-or-later
// Saves comm.set over and over until killed, so a test can kill it in the middle of a save.
// "function": through saveSettings; "button": through the window's save button.
// After the first save it writes one byte to stdout, so the killer knows the loop is running.

#include "core/port/settings_file.h"
#include "settings_values.h"
#include "window/app/tool_app.h"
#include "window/main/controls.h"
#include "window/main/message_box.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <cstring>
#include <unistd.h>

using window::Controls;
using window::Message;
using window::setMessageSink;
using window::ToolApp;

namespace {

void announce()
{
    const char ready = 'r';
    (void)!::write(STDOUT_FILENO, &ready, 1);
}

int saveThroughFunction(const QString& path)
{
    for (unsigned i = 0;; ++i) {
        port::saveSettings(path, reliability::writtenSetting(i));
        if (i == 0)
            announce();
    }
}

int saveThroughButton(int argc, char** argv, const QString& folder)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Every port maps to a device that is not there: the save still writes the file.
    for (int port = 1; port <= 16; ++port)
        qputenv(QStringLiteral("TR58H61_COM%1").arg(port).toLatin1().constData(), "/nonexistent/tty");
    QApplication app(argc, argv);
    setMessageSink([](const Message&) {});
    ToolApp tool(folder);
    tool.start();
    const Controls& ui = tool.controls();
    for (unsigned i = 0;; ++i) {
        const port::PortSetting setting = reliability::writtenSetting(i);
        ui.Combo1->setCurrentIndex(setting.port - 1);
        ui.Combo2->setCurrentIndex(reliability::rateIndex(setting.rate));
        ui.cmdCom->click();
        if (i == 0)
            announce();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const QString folder = QString::fromLocal8Bit(argv[2]);
    if (std::strcmp(argv[1], "function") == 0)
        return saveThroughFunction(port::settingsPath(folder));
    if (std::strcmp(argv[1], "button") == 0)
        return saveThroughButton(argc, argv, folder);
    return 2;
}
