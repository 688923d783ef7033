// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The right-click menu's way to the network: "通过网络连接…" and its dialog.

#include <QString>

class QWidget;

namespace window {

class ContextMenu;
struct PortContext;

// Adds "通过网络连接…" to `menu`: its dialog opens over `parent`, and a choice there opens the line
// (or the serial port) through `port` and is remembered in `settingsPath`.
void addNetworkEntry(ContextMenu& menu, PortContext& port, QWidget* parent, const QString& settingsPath);

} // namespace window
