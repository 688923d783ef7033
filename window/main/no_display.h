// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Without a display Qt gives up with a hint to reinstall the application and aborts. The window
// says instead that no display was found and how to get one, and ends with status 1.

namespace window {

// Watches the window system's start-up: call just before the application object is made, and
// stop just after.
void watchForNoDisplay();
void stopWatchingForNoDisplay();

} // namespace window
