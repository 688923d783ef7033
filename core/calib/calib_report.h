// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The printable report of one calibration session, as HTML on Qt Core alone: the command line
// writes it to a file, the PDF writer lays the same text out. It follows a calibration
// certificate: the probe and the job, the reference instrument, the conditions, a table of the
// points (reference, as found, error, as left, error, tolerance, verdict) and the verdict, the
// raw points, the registers before and after, the reading after, and lines to sign.

#include "core/calib/calib_session.h"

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
// The report's title, and the foot line of page `page` of `pages`.
QString reportTitle(ReportLanguage language);
QString pageFooter(int page, int pages, ReportLanguage language);

// What a register is called in the report: "缩放系数1", "Point 3 voltage", ...
QString registerName(int reg, ReportLanguage language);

} // namespace calib
