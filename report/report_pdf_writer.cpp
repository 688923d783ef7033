// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/report_pdf_writer.h"

#include "core/logging/safe_file.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextDocument>

namespace report {

namespace {

constexpr int kResolution = 300; // dots per inch
constexpr double kMarginMm = 15;

} // namespace

bool writeReportPdf(const calib::Session& session, calib::ReportLanguage language, const QString& path,
                    QString& error)
{
    // Made in memory, then put in place by a rename: whole or not at all, and never written
    // through a link at the name.
    QByteArray pdf;
    QBuffer file(&pdf);
    file.open(QIODevice::WriteOnly);
    const QString html = calib::reportHtml(session, language);
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter);
        writer.setResolution(kResolution);
        writer.setTitle(calib::reportTitle(language));
        writer.setCreator(QStringLiteral("tr58h61-tool"));

        QTextDocument document;
        document.setHtml(html);
        // Laid out at the printer's resolution: the page is the printable area less a foot line.
        QPainter painter(&writer);
        const QRect page = painter.viewport();
        const int foot = kResolution / 4; // a quarter inch for "page N of M"
        document.documentLayout()->setPaintDevice(&writer);
        document.setPageSize(QSizeF(page.width(), page.height() - foot));
        const int pages = document.pageCount();
        QFont footFont = document.defaultFont();
        for (int n = 0; n < pages; ++n) {
            if (n > 0)
                writer.newPage();
            painter.save();
            const QRectF clip(0, n * document.pageSize().height(), page.width(),
                              document.pageSize().height());
            painter.translate(0, -clip.top());
            document.drawContents(&painter, clip);
            painter.restore();
            painter.setFont(footFont);
            painter.drawText(QRect(0, page.height() - foot, page.width(), foot),
                             Qt::AlignRight | Qt::AlignBottom, calib::pageFooter(n + 1, pages, language));
        }
        painter.end();
    }
    file.close();
    if (const kinds::FileError failure = logging::replaceFile(path, pdf); !failure) {
        error = kinds::fileErrorReason(failure);
        return false;
    }
    return true;
}

} // namespace report
