// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A single-line text box drawn as the classic control was: a two-pixel sunken border in place of
// the style's rounded frame. The frame was the largest part of repainting a read-out whose value
// changed.

#include <QLineEdit>

namespace window::widgets {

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

} // namespace window::widgets
