// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A course rehearsed on the built-in simulated sensor (tr58h61-tool --simulate): the calibration
// assistant says which reference its present point asks for, and whoever started the simulated
// sensor moves its probe there. Kept in the window, beside the program that owns the sensor, so
// the assistant, loaded later, reaches the one the program set.

#include "core/calib/calib_session.h"

#include <functional>

namespace window {

using ReferenceFollower = std::function<void(calib::Course course, double reference)>;

// None by default: a real probe is moved by a person.
void setReferenceFollower(ReferenceFollower follower);
const ReferenceFollower& referenceFollower();

} // namespace window
