// SPDX-License-Identifier: GPL-3.0-or-later
#include "assistant/report_pdf.h"

#include "logging/safe_file.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

#include <cstring>

namespace assistant {

bool writeReportPdf(const calib::Session& session, calib::ReportLanguage language, const QString& path,
                    QString& error)
{
    // Made in memory, then put in place by a rename: whole or not at all, and never written
    // through a link at the name.
    QByteArray pdf;
    QBuffer file(&pdf);
    file.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setResolution(300);
        writer.setTitle(calib::reportHtml(session, language)
                            .section(QStringLiteral("<title>"), 1)
                            .section(QStringLiteral("</title>"), 0, 0));
        writer.setCreator(QStringLiteral("tr58h61-tool"));
        QTextDocument document;
        document.setHtml(calib::reportHtml(session, language));
        document.print(&writer);
    }
    file.close();
    if (const int reason = logging::replaceFile(path, pdf)) {
        error = QString::fromLocal8Bit(std::strerror(reason));
        return false;
    }
    return true;
}

} // namespace assistant
