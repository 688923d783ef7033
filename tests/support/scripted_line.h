// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A byte device that meets each request written with the bytes a script gives for it, now or
// after a pause, so that every way an answer can go wrong is met once; and a door onto the one
// Modbus engine, blocking or not, so that one table of cases runs through both.

#include "core/modbus/async_master.h"
#include "core/modbus/checked_master.h"

#include <QElapsedTimer>
#include <QIODevice>

#include <deque>
#include <memory>
#include <vector>

// A request frame from its first six bytes in hex, its CRC appended.
modbus::Frame frameOf(const char* hex);

// What the line does with one request: pieces of answer, each after its pause.
struct Reply
{
    struct Piece
    {
        int afterMs;
        QByteArray bytes;
    };
    std::vector<Piece> pieces;
    // Held until the next request is written, then given its pauses from there: an answer that
    // comes late, after the master has asked again, whatever the machine's load.
    bool untilNextRequest = false;
};

Reply silent();
Reply at(int afterMs, QByteArray bytes);

// A sequential device whose reader gets what the test has it receive.
class FakeLine : public QIODevice
{
public:
    explicit FakeLine(QByteArray held = QByteArray());

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    // The bytes come in now, `afterMs` from now.
    void receiveLater(int afterMs, QByteArray bytes);
    virtual void received() {}

private:
    QByteArray m_pending;
};

class ScriptedLine : public FakeLine
{
public:
    // `held`: what the line holds already when it is opened (a leftover answer).
    explicit ScriptedLine(std::deque<Reply> script, QByteArray held = QByteArray());

    const std::vector<QByteArray>& written() const { return m_written; }
    // When each request was written, in nanoseconds since the line was made.
    const std::vector<qint64>& writtenAt() const { return m_writtenAt; }
    const std::vector<qint64>& deliveredAt() const { return m_deliveredAt; }

protected:
    qint64 writeData(const char* data, qint64 size) override;
    void received() override { m_deliveredAt.push_back(m_clock.nsecsElapsed()); }

private:
    void deliver(const Reply& reply);

    std::deque<Reply> m_script;
    Reply m_held;
    std::vector<QByteArray> m_written;
    std::vector<qint64> m_writtenAt;
    std::vector<qint64> m_deliveredAt;
    QElapsedTimer m_clock;
};

// A sensor on a line that answers each read of one register with `valueOf(register)`, every
// answer `lateMs` after its request: too late for a short time-out, so that answers overtake.
class LateSensorLine : public FakeLine
{
public:
    explicit LateSensorLine(int lateMs) : m_lateMs(lateMs) {}

    static std::uint16_t valueOf(int reg) { return static_cast<std::uint16_t>(1000 + reg); }

protected:
    qint64 writeData(const char* data, qint64 size) override;

private:
    int m_lateMs;
};

// The one engine through one of its doors.
enum class Door
{
    Blocking,    // CheckedMaster::transact
    NonBlocking, // AsyncMaster::send and its callback
};

const char* doorName(Door door);

class Requester
{
public:
    Requester(Door door, QIODevice& line, modbus::MasterSettings settings);
    ~Requester();

    modbus::Transaction transact(const modbus::Expectation& expectation);
    // Waits until the late answers of earlier requests came or their wait passed.
    void settle();

private:
    Door m_door;
    std::unique_ptr<modbus::CheckedMaster> m_blocking;
    std::unique_ptr<modbus::AsyncMaster> m_nonBlocking;
};
