// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/assistant/report_pdf.h"

#include "report/report_pdf_writer.h"

namespace window::assistant {

bool writeReportPdf(const calib::Session& session, calib::ReportLanguage language, const QString& path,
                    QString& error)
{
    // The same document the command line's `report -o FILE.pdf` makes.
    return report::writeReportPdf(session, language, path, error);
}

} // namespace window::assistant
