// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/text_colour.h"

#include <QLineEdit>
#include <QPalette>

namespace window {

// Blackens a field's text through its palette, returning before setPalette when the palette's text
// colour already equals black.
void setTextBlack(QLineEdit* edit)
{
    QPalette palette = edit->palette();
    if (palette.color(QPalette::Text) == QColor(Qt::black))
        return;
    palette.setColor(QPalette::Text, Qt::black);
    edit->setPalette(palette);
}

} // namespace window
