// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every text a person reads passes through here, in the language chosen for the run (language.h).
// The tool's own texts are the source texts: Chinese in the window and the core's messages,
// English in the command line. lupdate collects a call as it collects `translate` (the build names
// this function as its alias); a text kept in a table is marked with QT_TRANSLATE_NOOP at its
// place and passed here with the same context.

#include <QString>

namespace text {

// `source` in UTF-8; `disambiguation` tells apart one source text that needs two translations.
QString translated(const char* context, const char* source, const char* disambiguation = nullptr);

} // namespace text
