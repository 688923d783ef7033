// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tool set up against a device path as an operator would have it (comm.set, COM1).

#include "window/app/tool_app.h"
#include "window/main/message_box.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>
#include <vector>

namespace bench {

// The tool with comm.set "<port>,<rate>" in a folder of its own and COM<port> pointing at
// `device`; message boxes are counted instead of shown, since a modal box would stall a run.
class ToolUnderTest
{
public:
    ToolUnderTest(const std::string& device, int rate, int port = 1);
    ~ToolUnderTest();

    window::ToolApp& tool() { return *m_tool; }
    const window::Controls& ui() const { return m_tool->controls(); }
    // Runs start-up and shows the window; true when the port came up open and ready.
    bool start();
    int messagesShown() const { return static_cast<int>(m_messages.size()); }
    QString lastMessage() const { return m_messages.empty() ? QString() : m_messages.back().text; }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<window::ToolApp> m_tool;
    std::vector<window::Message> m_messages;
};

} // namespace bench
