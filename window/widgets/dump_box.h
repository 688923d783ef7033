// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPlainTextEdit>

namespace widgets {

// A multi-line text box with the sunken border around its text and scroll bar. Its text is shaped
// once, when it is laid out, not again at every paint.
class DumpBox : public QPlainTextEdit
{
public:
    explicit DumpBox(const QString& text, QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
};

} // namespace widgets
