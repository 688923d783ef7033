// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text colours the decoders set on the fields they fill.

class QLineEdit;

namespace window {

// Black text; a field already black is left alone, so a steady poll does not restyle it each time.
void setTextBlack(QLineEdit* edit);

} // namespace window
