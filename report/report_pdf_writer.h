// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of a session as a PDF: the core's HTML laid out by Qt's text document on A4, each
// page with "page N of M" at its foot.

#include "core/calib/calib_report.h"

#include <QString>

namespace report {

// False, with the reason, when the file cannot be written; a file is written whole or not at all.
bool writeReportPdf(const calib::Session& session, calib::ReportLanguage language, const QString& path,
                    QString& error);

} // namespace report
