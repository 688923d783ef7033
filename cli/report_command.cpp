// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report_command.h"

#include "calib/calib_report.h"
#include "calib/calib_session.h"
#include "cli/output.h"
#include "text/translated.h"

#include <QFile>
#include <QLocale>
#include <QSaveFile>

#include <cstdio>

namespace cli {

namespace {

calib::ReportLanguage languageOf(const Options& options)
{
    if (const auto named = calib::reportLanguageNamed(options.reportLanguage))
        return *named;
    return QLocale().language() == QLocale::Chinese ? calib::ReportLanguage::Chinese
                                                    : calib::ReportLanguage::English;
}

} // namespace

ExitStatus runReport(const Options& options, Output& output)
{
    const calib::RecordContents record = calib::readRecord(options.reportRecord);
    if (!record.error.isEmpty()) {
        output.message(text::translated("CommandLine", "report: cannot read the record %1: %2")
                           .arg(options.reportRecord, record.error));
        return ExitStatus::Usage;
    }
    const int count = static_cast<int>(record.sessions.size());
    if (count == 0) {
        output.message(text::translated("CommandLine", "report: the record %1 holds no calibration session")
                           .arg(options.reportRecord));
        return ExitStatus::Usage;
    }
    const int number = options.reportSession == 0 ? count : options.reportSession;
    if (number > count) {
        output.message(
            text::translated("CommandLine", "report: --session %1, but the record %2 holds %3 session(s)")
                .arg(number)
                .arg(options.reportRecord)
                .arg(count));
        return ExitStatus::Usage;
    }
    const QByteArray html =
        calib::reportHtml(record.sessions[static_cast<std::size_t>(number - 1)], languageOf(options))
            .toUtf8();
    if (options.reportOutput == QLatin1String("-")) {
        std::fwrite(html.constData(), 1, static_cast<std::size_t>(html.size()), stdout);
        std::fflush(stdout);
        return ExitStatus::Ok;
    }
    // Whole or not at all: a report half written looks like a report.
    QSaveFile file(options.reportOutput);
    if (!file.open(QIODevice::WriteOnly) || file.write(html) != html.size() || !file.commit()) {
        output.message(text::translated("CommandLine", "report: cannot write %1: %2")
                           .arg(options.reportOutput, file.errorString()));
        return ExitStatus::Usage;
    }
    return ExitStatus::Ok;
}

} // namespace cli
