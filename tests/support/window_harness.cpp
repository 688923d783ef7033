// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_harness.h"

#include "core/modbus/request_cycle.h"
#include "core/port/settings_file.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

using window::Message;
using window::setMessageSink;
using window::ToolApp;

// Runs the tool's window against a simulated sensor and drives it as an operator would. The
// constructor keeps an order: message sink, sensor, the environment variable holding the sensor's
// device, comm.set, then the tool, started last so that it finds the rest ready. The waiting
// methods run the event loop, and an answer counts as handled once RecvCount has changed. The free
// functions work on menus, options and files and need no harness.
WindowHarness::WindowHarness(HarnessOptions options) : m_options(options)
{
    setMessageSink([this](const Message& message) { m_messages.push_back(message); });
    m_sensor = std::make_unique<sim::SimulatedSensor>(options.sensor);
    if (options.startSensor && !m_sensor->start())
        qFatal("no pseudo-terminal for the simulated sensor");
    // Port 3 gives TR58H61_COM3. The name is a member because the destructor has to unset the same
    // variable.
    m_envName = QStringLiteral("TR58H61_COM%1").arg(options.port).toLatin1();
    const std::string device = options.device.empty() ? m_sensor->devicePath() : options.device;
    qputenv(m_envName.constData(), QByteArray::fromStdString(device));
    if (options.writeSettings)
        port::saveSettings(settingsFile(), port::PortSetting{static_cast<std::int16_t>(options.port),
                                                             static_cast<std::int16_t>(options.rate)});
    m_tool = std::make_unique<ToolApp>(folder());
    // No adapter of the machine's is chosen by a first start: a test names its own.
    m_tool->portContext().byIdFolder = m_dir.filePath(QStringLiteral("no-adapters"));
    m_tool->portContext().useRememberedNetworkLine = options.rememberedNetworkLine;
    if (options.startTool)
        m_tool->start();
}

WindowHarness::~WindowHarness()
{
    // The tool goes before the sensor it talks to, and both go while the sink still points at a
    // live harness.
    m_tool.reset();
    m_sensor.reset();
    qunsetenv(m_envName.constData());
    // The sink captured this harness; left in place, a later message would be pushed into a
    // destroyed vector.
    setMessageSink({});
}

QMenu* rightClick(QWidget* widget, QPoint at)
{
    // QPoint(0, 0) counts as null too, so the very corner cannot be asked for; a test takes a
    // point such as (3, 3).
    if (at.isNull())
        at = widget->rect().center();
    // Through the window system, as a real click comes: only that way does it become a
    // context-menu event.
    QWidget* topLevel = widget->window();
    // A window larger than the screen lies in a scroll area: the operator scrolls to the place first.
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto* scroller = qobject_cast<QScrollArea*>(up)) {
            scroller->ensureVisible(widget->mapTo(scroller->widget(), at).x(),
                                    widget->mapTo(scroller->widget(), at).y());
            break;
        }
    }
    // Mapped after the scrolling, which shifts the widget inside its window; a position taken
    // earlier could miss it.
    QTest::mouseClick(topLevel->windowHandle(), Qt::RightButton, Qt::NoModifier, widget->mapTo(topLevel, at));
    const auto open = [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->isVisible() ? menu : nullptr;
    };
    if (!QTest::qWaitFor([&open] { return open() != nullptr; }, 1000))
        return nullptr;
    return open();
}

// The text must match exactly, and the first entry that shows it is clicked in the middle of its
// rectangle.
bool chooseFromMenu(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions()) {
        if (action->text() != text)
            continue;
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
        return true;
    }
    return false;
}

// settingsFolder wins over settingsSubfolder; with both empty, comm.set lies in the temporary
// folder itself.
QString WindowHarness::folder() const
{
    if (!m_options.settingsFolder.isEmpty())
        return m_options.settingsFolder;
    return m_options.settingsSubfolder.isEmpty() ? m_dir.path() : m_dir.filePath(m_options.settingsSubfolder);
}

QString WindowHarness::settingsFile() const
{
    return port::settingsPath(folder());
}

std::vector<Message> WindowHarness::takeMessages()
{
    std::vector<Message> taken;
    // The swap leaves the record empty, so the next call gives only what was shown after this one.
    taken.swap(m_messages);
    return taken;
}

QStringList WindowHarness::messageTexts() const
{
    QStringList texts;
    for (const Message& message : m_messages)
        texts << message.text;
    return texts;
}

bool WindowHarness::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool WindowHarness::awaitFollowUp(int timeoutMs)
{
    port::MSComm& comm = m_tool->comm();
    if (!comm.portOpen() && !comm.setPortOpen(true))
        return false;
    modbus::RequestCycle& cycle = m_tool->context().cycle;
    const std::uint8_t station = m_sensor->address();
    // Taken before the request goes out, so that its answer is seen as a change however soon it
    // comes.
    const std::int32_t before = vars().RecvCount;
    cycle.beginRead();
    // A read of register 0 in the write's response mode, which has no decoder: no field changes.
    const bool sent = cycle.sendRead(modbus::Mode::Write, [station](modbus::Frame& frame) {
        // For station 5 the request begins 05 03 00 00 00 01: function 3, one register. Bytes 2 to
        // 4 are not set here and must already be zero.
        frame[0] = station;
        frame[1] = 3;
        frame[5] = 1;
    });
    return sent && waitFor([&] { return vars().RecvCount != before; }, timeoutMs);
}

void WindowHarness::choosePort(int n)
{
    ui().Combo1->setCurrentIndex(n - 1);
    // Qt emits activated only for a user's choice, so setCurrentIndex alone would not reach its
    // handlers. The list counts from 0: COM1 is entry 0.
    emit ui().Combo1->activated(n - 1);
}

bool WindowHarness::clickAndAwaitAnswer(QPushButton* button, int timeoutMs)
{
    const std::int32_t before = vars().RecvCount;
    button->click();
    return waitFor([&] { return vars().RecvCount != before; }, timeoutMs);
}

// The result is dropped, so a button that brings no answer costs the full default wait and fails
// nothing.
void WindowHarness::click(QPushButton* button)
{
    clickAndAwaitAnswer(button);
}

bool WindowHarness::activate()
{
    QWidget* window = ui().frmMain->window();
    window->activateWindow();
    return QTest::qWaitForWindowActive(window);
}

// The first key replaces the selected text. An empty text presses no key and so leaves the old one
// standing.
void WindowHarness::typeInto(QLineEdit* field, const QString& text)
{
    activate();
    QTest::mouseClick(field, Qt::LeftButton);
    field->selectAll();
    QTest::keyClicks(field, text);
}

HarnessOptions savedAs(int port, int rate)
{
    HarnessOptions options;
    options.port = port;
    options.rate = rate;
    return options;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
