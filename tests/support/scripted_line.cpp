// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_line.h"

#include "sealed.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>

// `hex` must hold at least six bytes, such as "010300000001"; only the first six are used, and
// sealFrame completes the frame from them.
modbus::Frame frameOf(const char* hex)
{
    const QByteArray bytes = QByteArray::fromHex(hex);
    modbus::Frame frame{};
    for (int i = 0; i < 6; ++i)
        frame[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bytes[i]);
    modbus::sealFrame(frame);
    return frame;
}

Reply silent()
{
    return {};
}

Reply at(int afterMs, QByteArray bytes)
{
    return Reply{{{afterMs, std::move(bytes)}}};
}

FakeLine::FakeLine(QByteArray held) : m_pending(std::move(held))
{
    open(QIODevice::ReadWrite);
}

// With nothing pending this returns 0, which tells QIODevice that no data is there for now, where
// -1 would mean an error or the end.
qint64 FakeLine::readData(char* data, qint64 maxSize)
{
    const qint64 n = std::min<qint64>(maxSize, m_pending.size());
    std::copy(m_pending.constBegin(), m_pending.constBegin() + n, data);
    m_pending.remove(0, static_cast<int>(n));
    return n;
}

void FakeLine::receiveLater(int afterMs, QByteArray bytes)
{
    // With `this` as the context object, a timer still running when the line is destroyed never
    // fires.
    QTimer::singleShot(afterMs, Qt::PreciseTimer, this, [this, bytes = std::move(bytes)] {
        m_pending += bytes;
        // Runs before the signal, so whatever the hook does is done by the time a reader reacts.
        received();
        emit readyRead();
    });
}

ScriptedLine::ScriptedLine(std::deque<Reply> script, QByteArray held)
    : FakeLine(std::move(held)), m_script(std::move(script))
{
    m_clock.start();
}

// Each write counts as one request and takes one reply off the script. A reply marked
// untilNextRequest is kept in m_held and goes out when the following request is written, as a late
// answer to the earlier one. Once the script is empty, requests are still recorded but get no new
// reply.
qint64 ScriptedLine::writeData(const char* data, qint64 size)
{
    m_written.emplace_back(data, static_cast<int>(size));
    m_writtenAt.push_back(m_clock.nsecsElapsed());
    deliver(m_held);
    // Cleared so that a held reply is delivered only once; the empty one has no pieces to send.
    m_held = Reply{};
    if (!m_script.empty()) {
        const Reply reply = m_script.front();
        m_script.pop_front();
        if (reply.untilNextRequest)
            m_held = reply;
        else
            deliver(reply);
    }
    return size;
}

void ScriptedLine::deliver(const Reply& reply)
{
    // Every delay counts from this moment, not from the piece before: pieces at 10 and 30 ms
    // arrive 20 ms apart.
    for (const auto& piece : reply.pieces)
        receiveLater(piece.afterMs, piece.bytes);
}

qint64 LateSensorLine::writeData(const char* data, qint64 size)
{
    // Only an eight-byte request with function code 3 is answered; others are accepted in silence.
    if (size == 8 && data[1] == 3) {
        // High byte first: 1 and 2 give 258. The casts keep bytes from 0x80 up from turning
        // negative where char is signed.
        const int reg = static_cast<std::uint8_t>(data[2]) * 256 + static_cast<std::uint8_t>(data[3]);
        const std::uint16_t value = valueOf(reg);
        // Padded to four digits because the answer announces two data bytes: 26 becomes "001a",
        // giving "010302001a" before sealing.
        const QByteArray head = QByteArray("010302") + QByteArray::number(value, 16).rightJustified(4, '0');
        receiveLater(m_lateMs, sealed(head.constData()));
    }
    return size;
}

const char* doorName(Door door)
{
    return door == Door::Blocking ? "Blocking" : "NonBlocking";
}

Requester::Requester(Door door, QIODevice& line, modbus::MasterSettings settings) : m_door(door)
{
    // Just one of the two masters is made, so every method has to branch on m_door before touching
    // either.
    if (door == Door::Blocking)
        m_blocking = std::make_unique<modbus::CheckedMaster>(line, settings);
    else
        m_nonBlocking = std::make_unique<modbus::AsyncMaster>(line, settings);
}

Requester::~Requester() = default;

namespace {

// Runs the event loop until `ended` is true, at most ten seconds.
void runUntil(const bool& ended)
{
    QElapsedTimer clock;
    clock.start();
    while (!ended && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
}

} // namespace

modbus::Transaction Requester::transact(const modbus::Expectation& expectation)
{
    if (m_door == Door::Blocking)
        return m_blocking->transact(expectation);
    modbus::Transaction result;
    bool ended = false;
    // The callback only stores the result. It may run inside send() or later from the event loop:
    // `ended` is tested before the first wait, so both work.
    m_nonBlocking->send(expectation, [&](const modbus::Transaction& t) {
        result = t;
        ended = true;
    });
    // If the time runs out first, the caller gets a default-constructed Transaction.
    runUntil(ended);
    return result;
}

void Requester::settle()
{
    if (m_door == Door::Blocking) {
        m_blocking->settle();
        return;
    }
    bool ended = false;
    m_nonBlocking->settle([&ended] { ended = true; });
    runUntil(ended);
}
