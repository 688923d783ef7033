#pragma once
// A pseudo-terminal whose far end the test drives byte by byte: for answers no sensor would give.

#include <QByteArray>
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
    // Bytes the tool sent, waiting up to `timeoutMs` for the first and briefly for more.
    QByteArray readSent(int timeoutMs = 1000);
    void send(const QByteArray& bytes);
    // Closes the far end: the tool sees the line gone.
    void hangUp();

private:
    int m_master = -1;
    std::string m_slavePath;
};
