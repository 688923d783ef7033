// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the argument parser reads from the option and command tables: the bounds it checks a
// value against (the same ones the help states), and the look-ups of an option or a command.

#include "cli/cli_options.h"
#include "core/bus/station_list.h"

#include <QString>
#include <optional>

namespace cli {

// Modbus gives a sensor an address from 1 to 247, and the window and the simulator take the same.
inline constexpr int kHighestStation = bus::kHighestStation;
inline constexpr int kHighestPort = 255;
inline constexpr int kLowestScanAddress = bus::kLowestStation;
inline constexpr int kHighestScanAddress = bus::kHighestStation;
inline constexpr int kLongestWaitMs = 24 * 3600 * 1000;
inline constexpr int kMostRetries = 100;
inline constexpr int kMostPolls = 2000000000;

// "24, 27, 28 and 29": the raw registers voltage reads.
QString rawRegisterList();
// "2 to 23": the parameter registers.
QString rowRange();

// Whether the command takes the option.
bool takes(const OptionSpec& option, Command command);
// The option's row by its name or short name; null for none.
const OptionSpec* findOption(const QString& name);
// The command a name stands for, as typed on the command line and as its help is asked for;
// "calibrate" takes its kind from the next word.
std::optional<Command> commandFromName(const QString& name, const QString& kind);
// The help of the named command ("calibrate --help" shows both kinds), or the program's.
QString helpFor(const QString& name, const QString& kind);

} // namespace cli
