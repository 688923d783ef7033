// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report_command.h"

#include "calib/calib_report.h"
#include "calib/calib_session.h"
#include "cli/output.h"
#include "logging/safe_file.h"
#include "text/translated.h"

#include <QLocale>

#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace cli {

namespace {

calib::ReportLanguage languageOf(const Options& options)
{
    if (const auto named = calib::reportLanguageNamed(options.reportLanguage))
        return *named;
    return QLocale().language() == QLocale::Chinese ? calib::ReportLanguage::Chinese
                                                    : calib::ReportLanguage::English;
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

ExitStatus runReport(const Options& options, Output& output)
{
    // "-" names standard input; any other name a regular file: a FIFO or a device could hold the
    // report for ever, or feed it without end.
    const bool standardInput = options.reportRecord == QLatin1String("-");
    const logging::BoundedRead read =
        standardInput ? logging::readBoundedFrom(STDIN_FILENO, logging::kLargestRecord)
                      : logging::readBounded(options.reportRecord, logging::kLargestRecord);
    QString refusal;
    switch (read.kind) {
    case logging::BoundedRead::Kind::Read:
        break;
    case logging::BoundedRead::Kind::Failed:
        refusal = errnoText(read.error);
        break;
    case logging::BoundedRead::Kind::NotRegular:
        refusal = text::translated("CommandLine", "it is no regular file (a FIFO or a device); '-' reads "
                                                  "standard input");
        break;
    case logging::BoundedRead::Kind::TooLarge:
        refusal = text::translated("CommandLine", "it holds %1 bytes, more than the %2 a record may hold")
                      .arg(read.size)
                      .arg(logging::kLargestRecord);
        break;
    }
    if (!refusal.isEmpty()) {
        output.message(text::translated("CommandLine", "report: cannot read the record %1: %2")
                           .arg(options.reportRecord, refusal));
        return ExitStatus::Usage;
    }
    const calib::RecordContents record = calib::readRecordText(read.bytes);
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
    // Whole or not at all: a report half written looks like a report. A link at the name is
    // replaced, never written through.
    if (const int error = logging::replaceFile(options.reportOutput, html)) {
        output.message(text::translated("CommandLine", "report: cannot write %1: %2")
                           .arg(options.reportOutput, errnoText(error)));
        return ExitStatus::Usage;
    }
    return ExitStatus::Ok;
}

} // namespace cli
