// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which language the window speaks: --language for one run, else the operator's choice from the
// right-click menu, remembered in a small settings file of the tool's own (never in comm.set),
// else the desktop's.

#include "core/text/language.h"

#include <QString>
#include <optional>

namespace window {

// $XDG_CONFIG_HOME/tr58h61/tr58h61-tool.conf.
QString toolSettingsPath();

std::optional<text::Language> rememberedLanguage(const QString& path);
bool rememberLanguage(const QString& path, text::Language language);

// The language a start uses, loaded.
text::Language startLanguage(std::optional<text::Language> commandLine, const QString& settingsPath);

} // namespace window
