// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The serial lock files of a program the test killed: one killed with SIGKILL cannot remove its
// own, and its pseudo-terminal's number goes to the next pair any test on the machine opens.

#include <QtGlobal>

// Removes every lock file, in any folder the serial programs keep them, that names process `pid`.
// Call it once the process has ended, so that nothing of it can still be writing one.
void removeLocksOf(qint64 pid);
