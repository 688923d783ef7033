// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The report of a session as a PDF: the core's HTML laid out by Qt's text document, A4.

#include "core/calib/calib_report.h"

#include <QString>

namespace window::assistant {

// False, with the reason, when the file cannot be written.
bool writeReportPdf(const calib::Session& session, calib::ReportLanguage language, const QString& path,
                    QString& error);

} // namespace window::assistant
