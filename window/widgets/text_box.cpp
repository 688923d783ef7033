// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/widgets/text_box.h"

#include "window/widgets/sunken_border.h"

#include <QPaintEvent>
#include <QPainter>

namespace window::widgets {

TextBox::TextBox(const QString& text, Content content, QWidget* parent) : QLineEdit(text, parent)
{
    // Without a frame the line edit fills itself with its base colour and draws its text a margin
    // in from the edge; the border is then painted over the edge.
    setFrame(false);
    setTextMargins(1, 1, 1, 1);
    // Every pixel is painted here: nothing behind the box needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (content == Content::Numbers) {
        QFont numbers = font();
        numbers.setStyleStrategy(QFont::PreferNoShaping);
        setFont(numbers);
    }
}

void TextBox::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter painter(this);
    paintSunkenBorder(painter, rect());
}

} // namespace window::widgets
