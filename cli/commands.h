// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of tr58h61-cli: each builds its frames with the core's frame builders, sends them
// through the checked master and turns the answers into the window's texts with the core's
// decoders.

#include "cli/cli_options.h"
#include "core/bus/commission.h"
#include "core/calib/calib_session.h"
#include "core/kinds/file_error.h"
#include "core/modbus/checked_master.h"
#include "core/modbus/line_statistics.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class QEventLoop;
class QIODevice;
namespace calib {
class RecordFile;
}

namespace cli {

class Output;

// Reads the recipe of `commission` into the options: its rate, and its record unless --record
// names one. False with the message when the recipe is wrong or no record is named.
bool loadRecipe(Options& options, QString& error);

// What went wrong with the record, in the user's language.
QString recordFailureText(const kinds::FileError& failure);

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

private:
    struct WriteResult
    {
        ExitStatus status = ExitStatus::Ok;
        bool echoed = false;
        bool readBack = false;
        std::uint16_t readValue = 0;
        QString readText;
    };

    ExitStatus runCommand();
    ExitStatus poll();
    ExitStatus ports();
    ExitStatus read();
    ExitStatus write();
    ExitStatus readAll();
    ExitStatus voltage();
    ExitStatus address();
    ExitStatus setAddress();
    ExitStatus scan();
    ExitStatus calibrateMoisture();
    ExitStatus calibratePt100();
    // Several stations on one bus, the one sensor at any rate, a production line's loop.
    ExitStatus forEachStation(ExitStatus (Session::*command)());
    ExitStatus pollBus();
    ExitStatus find();
    ExitStatus scanRates();
    ExitStatus commission();
    bool setRate(int baud);
    bool waitForEnter();
    bool waitForNextSensor(bus::Commissioner& commissioner, int lastAddress);
    ExitStatus recordAndReport(const bus::CommissionOutcome& outcome);
    // One commissioning line of the record, with the time, the command and the recipe before it.
    bool appendCommissionLine(const QJsonObject& fields);
    // Polls where each address change the record left without its outcome went, and says so.
    bool checkUnfinished(bus::Commissioner& commissioner, const QByteArray& record);

    // Sends the frame and reports a failure; the answer when it came.
    std::optional<QByteArray> request(const modbus::Expectation& expectation, const QString& what,
                                      const QString& who, ExitStatus& status);
    // Polls a station; the moisture and temperature texts.
    std::optional<std::pair<QString, QString>> pollStation(std::uint8_t station, ExitStatus& status,
                                                           bool quiet = false);
    WriteResult writeAndReadBack(int row, const modbus::Frame& frame, std::uint16_t written);
    ExitStatus writeResults(const std::vector<std::pair<int, QString>>& results);
    // Reads the registers a calibration is about to write, for the record.
    bool readAsFound(const std::vector<int>& registers, ExitStatus& status);
    // The record's lines; false (with the message given) when one could not be written.
    bool appendRecord(ExitStatus status, calib::Outcome outcome, const QString& message);
    bool recordStart();
    // The record's and the report's facts from the options: the probe, the reference, the room.
    void describeCalibration();
    // Says so when the reference instrument's calibration is past due, before anything is sent.
    void warnOfOverdueReference();
    // read-all --format recipe: the registers read, and the slope and offset, as a recipe.
    ExitStatus writeRecipe(const std::vector<std::optional<std::uint16_t>>& registers);
    bool appendLine(const QString& line);
    // Waits, running the event loop; false when interrupted.
    bool pause(qint64 ms);
    QString failure(const QString& what, const QString& who, const modbus::Transaction& transaction) const;
    void fail(const QString& message);

    Options m_options; // a copy: a list of stations is gone through one station at a time
    QIODevice* m_line = nullptr;
    Output& m_out;
    calib::RecordFile* m_record;
    calib::Session m_calibration; // what the record keeps of a calibration
    bool m_recordFailed = false;
    QString m_lineName;

    std::unique_ptr<modbus::CheckedMaster> m_master;
    modbus::LineCounters m_counters; // said on standard error as the run ends
    QEventLoop* m_pauseLoop = nullptr;
    bool m_interrupted = false;
    QString m_lastMessage; // for the record
    modbus::Transaction::Status m_lastTransaction = modbus::Transaction::Status::Answered;
};

} // namespace cli
