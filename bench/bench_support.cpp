// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/bench_support.h"

#include <QFile>

using window::Message;
using window::setMessageSink;
using window::ToolApp;

namespace bench {

ToolUnderTest::ToolUnderTest(const std::string& device, int rate, int port)
{
    QFile settings(m_dir.filePath(QStringLiteral("comm.set")));
    if (settings.open(QIODevice::WriteOnly))
        settings.write(QStringLiteral("%1,%2\r\n").arg(port).arg(rate).toLatin1());
    // Closed before the tool is constructed, so the settings are written out by then.
    settings.close();
    qputenv(qPrintable(QStringLiteral("TR58H61_COM%1").arg(port)), QByteArray::fromStdString(device));
    // Installed before the tool exists, so messages raised during its construction are recorded
    // too.
    setMessageSink([this](const Message& m) { m_messages.push_back(m); });
    m_tool = std::make_unique<ToolApp>(m_dir.path());
}

ToolUnderTest::~ToolUnderTest()
{
    // The tool goes first, while the sink and m_messages can still take its messages; the sink
    // captures this and must not outlive it.
    m_tool.reset();
    setMessageSink({});
}

bool ToolUnderTest::start()
{
    m_tool->start();
    return m_tool->comm().portOpen() && m_tool->vars().PortReady && m_messages.empty();
}

} // namespace bench
