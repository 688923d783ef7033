// SPDX-License-Identifier: GPL-3.0-or-later
// tr58h61-report-pdf: one session of a calibration record as a PDF, for `tr58h61-cli report -o
// FILE.pdf`, which has checked its arguments:
//   tr58h61-report-pdf SESSION zh|en - OUTPUT
// with the record's bytes on standard input (as the command line read them, within its bound) and
// OUTPUT absolute, so that it is not taken for one of Qt's own options (as "--session" and
// "-style" are). Status 0 when written; otherwise the reason on standard error and status 2.

#include "core/calib/calib_report.h"
#include "core/calib/calib_session.h"
#include "report/report_pdf_writer.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

int refuse(const QString& why)
{
    std::fprintf(stderr, "tr58h61-report-pdf: %s\n", why.toLocal8Bit().constData());
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    // Ended with the command line that started it: a report stopped is no report written.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() == 1)
        return refuse(QStringLiteral("the command line that started it has ended"));
    QGuiApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 5)
        return refuse(QStringLiteral("usage: tr58h61-report-pdf SESSION zh|en RECORD OUTPUT"));
    bool ok = false;
    const int number = arguments[1].toInt(&ok);
    const auto language = calib::reportLanguageNamed(arguments[2]);
    if (!ok || number < 1 || !language)
        return refuse(QStringLiteral("no session number or language"));
    if (arguments[3] != QLatin1String("-"))
        return refuse(QStringLiteral("the record comes on standard input ('-')"));
    const QString& output = arguments[4];
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return refuse(QStringLiteral("cannot read standard input"));
    const calib::RecordContents record = calib::readRecordText(input.readAll());
    if (number > static_cast<int>(record.sessions.size()))
        return refuse(QStringLiteral("the record holds no session %1").arg(number));
    QString error;
    if (!report::writeReportPdf(record.sessions[static_cast<std::size_t>(number - 1)], *language, output,
                                error))
        return refuse(QStringLiteral("cannot write %1: %2").arg(output, error));
    return 0;
}
