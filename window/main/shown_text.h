// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Texts the tool puts into its controls at every poll, changed only as far as they change.

class QLineEdit;
class QPlainTextEdit;
class QString;

namespace window {

// Sets a text box's text, unless it already shows exactly that. Setting the same text would lay it
// out and repaint the whole box again, and it does so for the echo at every poll; it would also
// take away a selection or an edit history the operator has made, so such a box is set all the same.
void showText(QLineEdit* edit, const QString& text);

// Replaces the whole text of a multi-line box, and with it the operator's edit history, as
// setPlainText does. A box of one paragraph at the top has its paragraph's text replaced in place;
// a fresh document would be built and laid out from nothing.
void showPlainText(QPlainTextEdit* box, const QString& text);

} // namespace window
