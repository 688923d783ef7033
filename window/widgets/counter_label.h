// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>
#include <QRawFont>

namespace window::widgets {

// A counter: one centred line of digits on the window's grey, painted by the label itself. A new
// count is drawn where QLabel would draw it, without the rectangle's text layout, the style's item
// drawing and the empty frame, and without a second painter for the background. In a font without
// shaping rules its digits go straight from the font's glyphs and advances to the painter.
class CounterLabel : public QLabel
{
public:
    explicit CounterLabel(const QString& text, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRawFont m_glyphs; // the font's own glyphs, once a count has been drawn in it
};

} // namespace window::widgets
