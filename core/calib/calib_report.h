// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printable report of one calibration session, as HTML on Qt Core alone: the command line
// writes it to a file, the assistant lays the same text out as a PDF. A title, the sensor and the
// line, the points, the registers as found and as left side by side, the reading after, the time
// and the operator, and a line to sign.

#include "calib/calib_session.h"

#include <QString>

namespace calib {

// The report is a document handed over: its language is chosen for it, whatever the window runs in.
enum class ReportLanguage
{
    Chinese,
    English,
};
// "zh" and "en".
std::optional<ReportLanguage> reportLanguageNamed(const QString& code);

QString reportHtml(const Session& session, ReportLanguage language);

// What a register is called in the report: "缩放系数1", "Point 3 voltage", ...
QString registerName(int reg, ReportLanguage language);

} // namespace calib
