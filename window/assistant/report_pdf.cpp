// SPDX-License-Identifier: GPL-3.0-or-later
#include "assistant/report_pdf.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace assistant {

bool writeReportPdf(const calib::Session& session, calib::ReportLanguage language, const QString& path,
                    QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
        return false;
    }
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
    if (file.error() != QFileDevice::NoError) {
        error = file.errorString();
        return false;
    }
    file.close();
    return true;
}

} // namespace assistant
