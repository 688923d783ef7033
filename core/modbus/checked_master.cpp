// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/modbus/checked_master.h"

#include <QEventLoop>
#include <QPointer>

#include <memory>

namespace modbus {

namespace {

// Runs the event loop until `start` has called the function it is given. The function may run
// after this returns (it is then a no-op), and it may run before the loop starts.
void waitFor(const std::function<void(std::function<void()>)>& start)
{
    QEventLoop loop;
    // The flag is on the heap and the loop behind a QPointer because the callback may outlive this
    // call: it then sets a flag nobody reads and finds the pointer null, instead of touching a
    // dead stack frame.
    auto done = std::make_shared<bool>(false);
    QPointer<QEventLoop> running(&loop);
    start([done, running] {
        *done = true;
        if (running)
            running->quit();
    });
    // quit() has no effect on a loop that is not running yet, so entering exec() after the
    // callback has run would wait for a wake-up that has already been spent.
    if (!*done)
        loop.exec();
}

} // namespace

CheckedMaster::CheckedMaster(QIODevice& line, MasterSettings settings, QObject* parent)
    : QObject(parent), m_engine(line, settings)
{
    connect(&m_engine, &AsyncMaster::requestSent, this, &CheckedMaster::requestSent);
    connect(&m_engine, &AsyncMaster::bytesReceived, this, &CheckedMaster::bytesReceived);
    connect(&m_engine, &AsyncMaster::transactionFinished, this, &CheckedMaster::transactionFinished);
}

CheckedMaster::~CheckedMaster() = default;

void CheckedMaster::interrupt()
{
    // Set before the engine ends its requests, so a transact() called by a handler during that is
    // turned away too. Nothing in this class clears it; lineReturned() resets only the lost
    // reason.
    m_interrupted = true;
    m_engine.cancelAll();
}

void CheckedMaster::lineLost(const QString& reason)
{
    // A non-empty reason is also the mark that the line is lost, hence the substitute text for an
    // empty one. The first reason stays until lineReturned().
    if (m_lostReason.isEmpty())
        m_lostReason = reason.isEmpty() ? QStringLiteral("the line was lost") : reason;
    m_engine.endAll(Transaction::Status::LineLost, m_lostReason);
}

void CheckedMaster::settle()
{
    if (m_interrupted || !m_lostReason.isEmpty() || !m_engine.unsettled())
        return;
    waitFor([this](std::function<void()> done) { m_engine.settle(std::move(done)); });
}

Transaction CheckedMaster::transact(const Expectation& expectation)
{
    return transact(expectation, m_engine.settings().retries);
}

Transaction CheckedMaster::transact(const Expectation& expectation, int retries)
{
    Transaction result;
    if (m_interrupted) {
        result.status = Transaction::Status::Interrupted;
        return result;
    }
    if (!m_lostReason.isEmpty()) {
        result.status = Transaction::Status::LineLost;
        result.lineError = m_lostReason;
        return result;
    }
    // The inner callback holds this result by value, through the shared pointer, so a late call
    // still has somewhere to write. The outer lambda may capture by reference because waitFor runs
    // it before returning.
    auto ended = std::make_shared<Transaction>();
    waitFor([&](std::function<void()> done) {
        m_engine.send(expectation, retries, [ended, done](const Transaction& t) {
            *ended = t;
            done();
        });
    });
    return *ended;
}

} // namespace modbus
