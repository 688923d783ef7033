// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A pseudo-terminal whose far end the test drives byte by byte: for answers no sensor would give.

#include <QByteArray>
#include <functional>
#include <string>

class RawLine
{
public:
    RawLine();  // opens the pair; ok() tells whether it worked
    ~RawLine(); // closes the far end

    RawLine(const RawLine&) = delete;
    RawLine& operator=(const RawLine&) = delete;

    bool ok() const { return m_master >= 0; }
    // The device the tool opens.
    std::string devicePath() const { return m_slavePath; }
    // The next request the tool sent: eight bytes, or fewer when the time is up.
    QByteArray readFrame(int timeoutMs = 3000);
    // The bytes the tool sent up to and including `end`, or those that came before the time was up.
    QByteArray readUntil(const QByteArray& end, int timeoutMs = 3000);
    void send(const QByteArray& bytes);
    // Closes the far end: the tool sees the line gone.
    void hangUp();

private:
    // Reads while `wanted` asks for more bytes (at most that many at once) and the time lasts.
    QByteArray collect(const std::function<qsizetype(const QByteArray&)>& wanted, int timeoutMs);

    int m_master = -1;
    std::string m_slavePath;
};
