// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/translated.h"

#include <QCoreApplication>

namespace text {

// Looks a text up in the installed translators; a null source gives an empty string without a
// lookup.
QString translated(const char* context, const char* source, const char* disambiguation)
{
    if (!source)
        return {};
    return QCoreApplication::translate(context, source, disambiguation);
}

} // namespace text
