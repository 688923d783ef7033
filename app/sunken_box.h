// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text boxes drawn as the classic controls were: a two-pixel sunken border, flat and without
// anti-aliasing, in place of the style's rounded frame. The frame was the largest part of
// repainting a read-out whose value changed.

#include <QLineEdit>
#include <QPlainTextEdit>

class QPainter;

// The two-pixel sunken border along the inside edge of `box`: dark above and to the left, light
// below and to the right.
void paintSunkenBorder(QPainter& painter, const QRect& box);

// A single-line text box: white, with the sunken border.
class TextBox : public QLineEdit
{
public:
    // Numbers need no shaping rules: skipped, they draw the same glyphs at the same places for a
    // fraction of the cost of every changed text. Other text keeps them, for its kerning.
    enum class Content
    {
        Numbers,
        Text
    };

    TextBox(const QString& text, Content content, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A multi-line text box with the sunken border around its text and scroll bar. Its text is shaped
// once, when it is laid out, not again at every paint.
class DumpBox : public QPlainTextEdit
{
public:
    explicit DumpBox(const QString& text, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
};
