// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The right-click menu's choice of language, beside the window's other entries.

#include <QString>

namespace window {

class ContextMenu;

// The entries 中文 and English, the one in use checked: a choice switches the window at once and
// is remembered in `settingsPath`.
void addLanguageEntries(ContextMenu& menu, const QString& settingsPath);

} // namespace window
