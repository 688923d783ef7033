// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One run of tr58h61-cli on an open line: what every command shares (the checked master and its
// counters, the output, the record, Ctrl+C) and the requests they all make. The commands
// themselves are free functions, one file per family (commands.h).

#include "cli/cli_options.h"
#include "core/kinds/file_error.h"
#include "core/logging/row_format.h"
#include "core/modbus/checked_master.h"
#include "core/modbus/line_statistics.h"
#include "core/params/param_logic.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

class QEventLoop;
class QIODevice;
namespace calib {
class RecordFile;
}

namespace cli {

class Output;

class Session
{
public:
    // `line` is null for a command that sends nothing (a calibration without --write);
    // `record` is null without --record.
    Session(const Options& options, Output& output, QIODevice* line, calib::RecordFile* record);
    ~Session();

    ExitStatus run();
    // How the line was opened, for the messages ("COM1 (/dev/ttyS0)").
    void setLineName(const QString& name) { m_lineName = name; }

    // Ends the command at the next answer or time-out (Ctrl+C); called on the event thread.
    void interrupt();
    // The line went away, and (for a timed poll, which goes on) came back.
    void lineLost(const QString& reason);
    void lineReturned();
    // Whether the command goes on through a lost line, waiting for it to come back.
    static bool outlastsLoss(const Options& options);

    // What the commands use.
    // A copy of the options: a list of stations is gone through one station at a time.
    Options& options() { return m_options; }
    Output& out() { return m_out; }
    modbus::CheckedMaster& master() { return *m_master; }
    QIODevice* line() const { return m_line; }
    const QString& lineName() const { return m_lineName; }
    bool interrupted() const { return m_interrupted; }

    // Sends the frame and reports a failure; the answer when it came.
    std::optional<QByteArray> request(const modbus::Expectation& expectation, const QString& what,
                                      const QString& who, ExitStatus& status);
    // Reads one register as the window's single read does; the answer when it came.
    std::optional<QByteArray> readRegister(int reg, int registerOffset, ExitStatus& status);
    // Polls a station; the moisture and temperature texts. `quiet` leaves a silence unsaid.
    std::optional<std::pair<QString, QString>> pollStation(std::uint8_t station, ExitStatus& status,
                                                           bool quiet = false);
    // The status of the last request, and for a command that sends its own.
    modbus::Transaction::Status lastTransaction() const { return m_lastTransaction; }
    void noteTransaction(modbus::Transaction::Status status) { m_lastTransaction = status; }
    // A failed request in words: "no answer from station 1 to the poll (3 attempts, ...)".
    QString failure(const QString& what, const QString& who, const modbus::Transaction& transaction) const;
    // Says the message on standard error and keeps it as the last, for the record.
    void fail(const QString& message);
    const QString& lastMessage() const { return m_lastMessage; }
    // Sets the rate of a serial line; a device server keeps the rate it is set to.
    bool setRate(int baud);

    // Waits, running the event loop; false when interrupted.
    bool pause(qint64 ms);
    // Runs the loop until it quits; Ctrl+C quits it too. False when interrupted.
    bool runInterruptibly(QEventLoop& loop);

    bool hasRecord() const { return m_record != nullptr; }
    // Appends a line to the record, when there is one. After a failure the record counts as failed.
    kinds::FileError appendToRecord(const QString& line);
    bool recordFailed() const { return m_recordFailed; }

private:
    ExitStatus runCommand();

    Options m_options;
    QIODevice* m_line = nullptr;
    Output& m_out;
    calib::RecordFile* m_record;
    bool m_recordFailed = false;
    QString m_lineName;

    std::unique_ptr<modbus::CheckedMaster> m_master;
    modbus::LineCounters m_counters; // said on standard error as the run ends
    QEventLoop* m_pauseLoop = nullptr;
    bool m_interrupted = false;
    QString m_lastMessage; // for the record
    modbus::Transaction::Status m_lastTransaction = modbus::Transaction::Status::Answered;
};

// The first failure decides a run's status.
void keepFirst(ExitStatus& status, ExitStatus failure);
// "station 1", as the messages name the sensor asked.
QString stationWho(std::uint8_t station);
// The window's Modbus fields as it starts, for the station: function 3, start register 0.
params::ReadFields readFields(const QString& stationText);
// The window's single read of a register, from those fields.
modbus::Frame singleReadFrame(const QString& stationText, int registerOffset);
// A cell of a row: a number, or a text.
logging::Cell numberCell(const char* name, long long value);
logging::Cell textCell(const char* name, const QString& value);

} // namespace cli
