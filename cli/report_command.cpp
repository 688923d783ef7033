// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/report_command.h"

#include "cli/output.h"
#include "core/calib/calib_report.h"
#include "core/calib/calib_session.h"
#include "core/calib/record_chain.h"
#include "core/logging/safe_file.h"
#include "core/text/translated.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>

#include <cstdio>
#include <unistd.h>

namespace cli {

namespace {

// A language named in the options wins over the locale. Both the HTML report and the PDF writer's
// language argument come from here, so the two forms agree.
calib::ReportLanguage languageOf(const Options& options)
{
    if (const auto named = calib::reportLanguageNamed(options.reportLanguage))
        return *named;
    // Any locale language other than Chinese gives an English report.
    return QLocale().language() == QLocale::Chinese ? calib::ReportLanguage::Chinese
                                                    : calib::ReportLanguage::English;
}

// Only the ending decides, in either case, so "run.PDF" goes to the PDF writer. A name such as
// "run.pdf.html" or the "-" of standard output gives HTML.
bool isPdfName(const QString& path)
{
    return path.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive);
}

// The PDF is laid out by a program of its own, which loads Qt Gui: this one starts without it.
QString pdfWriterProgram()
{
    const QString name = QStringLiteral("tr58h61-report-pdf");
    const QDir here(QCoreApplication::applicationDirPath());
    // Installed in the package's own folder; in a build, in the folder beside the program's.
    for (const QString& candidate : {here.filePath(QStringLiteral("../report/") + name), here.filePath(name),
                                     QStringLiteral(TR58H61_LIBEXEC_DIR "/") + name}) {
        // The candidates are tried in order and the first executable file wins, so a writer near
        // this program is preferred to the one in the configured folder. A directory of that name
        // is passed over.
        const QFileInfo info(candidate);
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    // The empty string means that no candidate fits. writePdf tests for it before it starts a
    // process.
    return QString();
}

// Hands the job to the writer program and waits for it. The session number counts from 1 and has
// been checked against the record by runReport; the record itself goes through the writer's
// standard input.
ExitStatus writePdf(const Options& options, const QByteArray& record, int session, Output& output)
{
    const QString program = pdfWriterProgram();
    if (program.isEmpty()) {
        output.message(
            text::translated("CommandLine", "report: cannot write %1: the PDF writer %2 is missing")
                .arg(options.reportOutput, QStringLiteral("tr58h61-report-pdf")));
        return ExitStatus::Usage;
    }
    QProcess writer;
    // Starting from the system's environment keeps the user's other settings, and a platform the
    // user has chosen for Qt is left alone. The environment has to be set before start() to reach
    // the new process.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Laid out without a display: a station has none.
    if (!environment.contains(QStringLiteral("QT_QPA_PLATFORM")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    writer.setProcessEnvironment(environment);
    // The arguments are the session number, the language, "-" for the record on standard input,
    // and the output. The output path is made absolute, so it doesn't depend on the folder the
    // writer works in.
    writer.start(program, {QString::number(session),
                           languageOf(options) == calib::ReportLanguage::Chinese ? QStringLiteral("zh")
                                                                                 : QStringLiteral("en"),
                           QStringLiteral("-"), QFileInfo(options.reportOutput).absoluteFilePath()});
    // The record as it was read here, so the writer opens no file of the user's but its output.
    writer.write(record);
    // Closing the channel gives the writer its end of input once the record is through. Without it
    // a writer reading to the end would wait for more, and the wait below has no time limit.
    writer.closeWriteChannel();
    // The -1 means no time limit, since a long record may take a while to lay out. The result is
    // also false when the program could not be started.
    const bool ended = writer.waitForFinished(-1);
    // A crash can leave an exit code that means nothing, so the normal exit is checked before the
    // code.
    if (ended && writer.exitStatus() == QProcess::NormalExit && writer.exitCode() == 0)
        return ExitStatus::Ok;
    // The writer's own reason, without what Qt says on the way.
    QString reason = writer.errorString();
    for (const QByteArray& line : writer.readAllStandardError().split('\n')) {
        // The prefix is 20 characters long, so "tr58h61-report-pdf: disk full" leaves "disk full".
        // With several such lines the last one is kept, and with none the process's own error text
        // stands.
        if (line.startsWith("tr58h61-report-pdf: "))
            reason = QString::fromLocal8Bit(line.mid(20));
    }
    output.message(
        text::translated("CommandLine", "report: cannot write %1: %2").arg(options.reportOutput, reason));
    return ExitStatus::Usage;
}

// Which line of which run no longer is what the tool wrote.
ExitStatus verifyRecord(const Options& options, const QByteArray& bytes, Output& output)
{
    // Every session is reported before the status is decided, so one damaged run doesn't hide the
    // state of those after it.
    const calib::RecordCheck check = calib::verifyRecordText(bytes);
    // Joins line numbers for people to read: 12 and 15 become "12, 15", and an empty list becomes
    // an empty string.
    auto lines = [](const std::vector<int>& numbers) {
        QStringList list;
        for (int n : numbers)
            list << QString::number(n);
        return list.join(QStringLiteral(", "));
    };
    for (const calib::SessionCheck& s : check.sessions) {
        const QString who = text::translated("CommandLine", "session %1 (lines %2 to %3)")
                                .arg(s.session)
                                .arg(s.firstLine)
                                .arg(s.lastLine);
        QString verdict;
        // The verdict names one finding, with changed lines ahead of breaks in the chain and those
        // ahead of a missing chain. The row's cells still carry both line lists, whichever was
        // named.
        if (!s.changedLines.empty())
            verdict = text::translated("CommandLine", "changed: line %1 is not as written")
                          .arg(lines(s.changedLines));
        else if (!s.brokenLines.empty())
            verdict =
                text::translated("CommandLine", "cut: a line before line %1 was taken out, put in or changed")
                    .arg(lines(s.brokenLines));
        else if (s.unchained)
            verdict =
                text::translated("CommandLine", "not chained: written before the record chained its lines");
        else
            verdict = text::translated("CommandLine", "intact");
        // An unfinished run adds to the verdict without replacing it, so a run can read as intact
        // and abandoned at once.
        if (!s.finished)
            verdict += text::translated("CommandLine", "; abandoned: the run has no finished line");
        // The last field of a cell tells text from bare values, as in numberCell and textCell. The
        // line lists are text because they may hold several numbers or none.
        output.row({Cell{QStringLiteral("session"), QString::number(s.session), false},
                    Cell{QStringLiteral("first_line"), QString::number(s.firstLine), false},
                    Cell{QStringLiteral("last_line"), QString::number(s.lastLine), false},
                    Cell{QStringLiteral("run"), s.run, true},
                    Cell{QStringLiteral("intact"),
                         s.intact() ? QStringLiteral("true") : QStringLiteral("false"), false},
                    Cell{QStringLiteral("finished"),
                         s.finished ? QStringLiteral("true") : QStringLiteral("false"), false},
                    Cell{QStringLiteral("changed"), lines(s.changedLines), true},
                    Cell{QStringLiteral("cut_before"), lines(s.brokenLines), true}},
                   who + QStringLiteral(": ") + verdict);
    }
    // These lines are listed apart from the sessions, so they appear as a message and not in a
    // row.
    if (!check.strayChanged.empty())
        output.message(text::translated("CommandLine", "report: line %1 of %2 is no record line any more")
                           .arg(lines(check.strayChanged), options.reportRecord));
    // The exit status rests on the check of the whole record and not on the wording of the single
    // verdicts.
    if (check.intact())
        return ExitStatus::Ok;
    output.message(text::translated("CommandLine", "report: the record %1 was changed after it was written")
                       .arg(options.reportRecord));
    return ExitStatus::Refused;
}

} // namespace

// Reads the record in full, then either verifies it or picks one session and writes it as PDF or
// HTML. None of this needs a Modbus master, so Session can run it without a line.
ExitStatus runReport(const Options& options, Output& output)
{
    // "-" names standard input; any other name a regular file: a FIFO or a device could hold the
    // report for ever, or feed it without end.
    const bool standardInput = options.reportRecord == QLatin1String("-");
    // Both ways of reading carry the same size limit, so piped input can't fill the memory any
    // more than a file can.
    const logging::BoundedRead read =
        standardInput ? logging::readBoundedFrom(STDIN_FILENO, logging::kLargestRecord)
                      : logging::readBounded(options.reportRecord, logging::kLargestRecord);
    QString refusal;
    switch (read.kind) {
    case logging::BoundedRead::Kind::Read:
        break;
    case logging::BoundedRead::Kind::Failed:
        refusal = kinds::fileErrorReason(read.failure);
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
    // Verification works on the raw bytes and comes before the search for sessions, so a record in
    // which no session can be found is still checked.
    if (options.verify)
        return verifyRecord(options, read.bytes, output);
    const calib::RecordContents record = calib::readRecordText(read.bytes);
    const int count = static_cast<int>(record.sessions.size());
    if (count == 0) {
        output.message(text::translated("CommandLine", "report: the record %1 holds no calibration session")
                           .arg(options.reportRecord));
        return ExitStatus::Usage;
    }
    // Session 0 stands for the last one in the record. With three sessions, 0 becomes 3, 2 stays
    // 2, and 4 is refused below.
    const int number = options.reportSession == 0 ? count : options.reportSession;
    if (number > count) {
        output.message(
            text::translated("CommandLine", "report: --session %1, but the record %2 holds %3 session(s)")
                .arg(number)
                .arg(options.reportRecord)
                .arg(count));
        return ExitStatus::Usage;
    }
    // The writer gets the complete record and the number, not the session already parsed here.
    if (isPdfName(options.reportOutput))
        return writePdf(options, read.bytes, number, output);
    // Session numbers start at 1 and the vector at 0, so session 3 is element 2.
    const QByteArray html =
        calib::reportHtml(record.sessions[static_cast<std::size_t>(number - 1)], languageOf(options))
            .toUtf8();
    if (options.reportOutput == QLatin1String("-")) {
        std::fwrite(html.constData(), 1, static_cast<std::size_t>(html.size()), stdout);
        // Flushing hands the buffered bytes on before the command reports its end.
        std::fflush(stdout);
        return ExitStatus::Ok;
    }
    // Whole or not at all: a report half written looks like a report. A link at the name is
    // replaced, never written through.
    if (const kinds::FileError failure = logging::replaceFile(options.reportOutput, html); !failure) {
        output.message(text::translated("CommandLine", "report: cannot write %1: %2")
                           .arg(options.reportOutput, kinds::fileErrorReason(failure)));
        return ExitStatus::Usage;
    }
    return ExitStatus::Ok;
}

} // namespace cli
