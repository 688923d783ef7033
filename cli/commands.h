// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The commands of tr58h61-cli, by family, each in a file of its own: each builds its frames with
// the core's frame builders, sends them through the session's checked master and turns the
// answers into the window's texts with the core's decoders. The report is report_command.h.

#include "cli/cli_options.h"
#include "core/kinds/file_error.h"
#include "core/modbus/frame.h"

#include <QString>
#include <cstdint>

namespace cli {

class Session;

// measure_commands.cpp: poll (one station) and voltage.
ExitStatus poll(Session& session);
ExitStatus voltage(Session& session);

// parameter_commands.cpp: read, write, read-all.
ExitStatus readParameters(Session& session);
ExitStatus writeParameter(Session& session);
ExitStatus readAll(Session& session);
// A register written and read back, as write and the calibrations write.
struct WriteResult
{
    ExitStatus status = ExitStatus::Ok;
    bool echoed = false;
    bool readBack = false;
    std::uint16_t readValue = 0;
    QString readText;
};
WriteResult writeAndReadBack(Session& session, int row, const modbus::Frame& frame, std::uint16_t written);

// address_commands.cpp: address, set-address.
ExitStatus readAddress(Session& session);
ExitStatus setAddress(Session& session);

// calibration_commands.cpp: calibrate moisture, calibrate pt100, and their record.
ExitStatus calibrateMoisture(Session& session);
ExitStatus calibratePt100(Session& session);
// What went wrong with the record, in the user's language.
QString recordFailureText(const kinds::FileError& failure);

// bus_commands.cpp: several stations on one bus, the sensors and the serial devices there, and
// a production line's loop.
// The command once, or for each station of --station's list in turn.
ExitStatus forEachStation(Session& session, ExitStatus (*command)(Session&));
ExitStatus pollBus(Session& session);
ExitStatus scan(Session& session);
ExitStatus scanRates(Session& session);
ExitStatus find(Session& session);
ExitStatus ports(Session& session);
ExitStatus commission(Session& session);
// Reads the recipe of `commission` into the options: its rate, and its record unless --record
// names one. False with the message when the recipe is wrong or no record is named.
bool loadRecipe(Options& options, QString& error);

} // namespace cli
