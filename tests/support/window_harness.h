// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool's window against a simulated sensor on a pseudo-terminal: comm.set in a folder of the
// test's own, COM<n> pointed at the simulator, and every message box recorded instead of shown.

#include "sim/simulated_sensor.h"
#include "window/app/tool_app.h"
#include "window/main/controls.h"
#include "window/main/message_box.h"

#include <QPoint>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct HarnessOptions
{
    int port = 1; // the COM number the saved settings name, and the simulator answers on
    int rate = 9600;
    bool writeSettings = true; // false: start without comm.set
    bool startSensor = true;
    std::string device;        // when set, COM<n> opens this instead of the simulator's line
    bool startTool = true;     // false: the test writes comm.set itself and calls tool().start()
    QString settingsSubfolder; // when set, comm.set's folder inside the test's own (not created)
    QString settingsFolder;    // when set, comm.set's folder, wherever it is
    sim::Options sensor{};
    // Whether start-up opens the network line remembered for the user (off: the test's own
    // XDG_CONFIG_HOME may not be set, and a developer's own choice must not reach the tests).
    bool rememberedNetworkLine = false;
};

// Options of a harness whose comm.set holds this port and rate.
HarnessOptions savedAs(int port, int rate);

// A file's bytes, empty when it cannot be read.
QByteArray fileBytes(const QString& path);

// Right-clicks `widget` at `at` (its centre when null) as the operator does, and gives the popup
// menu that opened, or nullptr when none did.
class QMenu* rightClick(QWidget* widget, QPoint at = QPoint());
// Clicks the entry of an open menu that shows `text`; false when the menu has no such entry.
bool chooseFromMenu(QMenu* menu, const QString& text);

class WindowHarness
{
public:
    explicit WindowHarness(HarnessOptions options = {});
    ~WindowHarness();

    window::ToolApp& tool() { return *m_tool; }
    const window::Controls& ui() const { return m_tool->controls(); }
    port::FormVars& vars() { return m_tool->vars(); }
    sim::SimulatedSensor& sensor() { return *m_sensor; }
    // The folder that holds comm.set.
    QString folder() const;
    QString settingsFile() const;

    // Messages shown since start or since the last takeMessages().
    const std::vector<window::Message>& messages() const { return m_messages; }
    std::vector<window::Message> takeMessages();
    // Texts of the messages, for short comparisons.
    QStringList messageTexts() const;

    // Runs the event loop until the condition holds or the time is up; true when it held.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 3000);
    // The marker after which a test looks for what did not happen: sends a follow-up read to the
    // sensor through the request cycle and waits until its answer is handled. By then everything
    // the tool wrote before has reached the sensor (its requestsSeen() counts it, and one more),
    // and every event queued before the answer has run. A closed port is opened again. Its answer
    // goes to no decoder, so no field changes; the echo, the dump, the lamp and RecvCount do.
    bool awaitFollowUp(int timeoutMs = 3000);

    // Makes the window the active one, so that focus moves as it does on a desktop.
    bool activate();
    // Types over a field's text as the operator does: a click into the field, then the keys.
    void typeInto(class QLineEdit* field, const QString& text);

    // Chooses COM<n> in the port list as the operator would.
    void choosePort(int n);
    // Clicks a button and lets its request be answered (waits until the lamp turns or the time is up).
    void click(class QPushButton* button);
    // Clicks and waits for the next answer to be handled (RecvCount rising).
    bool clickAndAwaitAnswer(class QPushButton* button, int timeoutMs = 3000);

private:
    QTemporaryDir m_dir;
    HarnessOptions m_options;
    std::unique_ptr<sim::SimulatedSensor> m_sensor;
    std::unique_ptr<window::ToolApp> m_tool;
    std::vector<window::Message> m_messages;
    QByteArray m_envName;
};
