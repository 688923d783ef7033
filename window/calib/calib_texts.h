// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window says when a calibration stops: the text of each kind of outcome, in one place.

#include "core/calib/calib_math.h"

#include <QString>

namespace window::calibration {

// Empty when the computation went through.
QString moistureText(const calib::MoistureOutcome& outcome);
QString temperatureText(const calib::TemperatureOutcome& outcome);

} // namespace window::calibration
