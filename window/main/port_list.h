// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port list's tooltip rule, said once.

class QComboBox;

namespace window {

// An entry whose port failed to open shows why (kOpenFailureRole); any other the device it opens
// and what that device is: its /dev/serial/by-id name and the adapter, where known.
void showPortEntryTips(QComboBox* ports);

} // namespace window
