// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// tr58h61-cli report: one session of a calibration record as a printable HTML file.

#include "cli/cli_options.h"

namespace cli {

class Output;

ExitStatus runReport(const Options& options, Output& output);

} // namespace cli
