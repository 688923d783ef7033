// SPDX-License-Identifier: GPL-3.0-or-later
// A line of a calibration record, whatever it holds, and the report made from it; the bytes as a
// whole record, its runs' lines folded into sessions, and the check of its hash chain.

#include "core/calib/calib_report.h"
#include "core/calib/calib_session.h"
#include "core/calib/record_chain.h"
#include "fuzz_input.h"
#include "fuzz_require.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray line(reinterpret_cast<const char*>(bytes), static_cast<int>(size));
    const auto session = calib::parseRecordLine(line);
    if (session) {
        // What was read is written back as a line that reads the same.
        const QString again = calib::recordLine(*session);
        const auto reread = calib::parseRecordLine(again.toUtf8());
        fuzz::require(reread.has_value() && calib::recordLine(*reread) == again);
        fuzz::require(!calib::reportHtml(*session, calib::ReportLanguage::English).isEmpty());
    }
    const calib::RecordContents record = calib::readRecordText(line);
    fuzz::require(static_cast<int>(record.sessions.size()) + record.skippedLines <= line.count('\n') + 1);
    fuzz::require(record.sessionLines.size() == record.sessions.size());
    // The check names sessions as the reader counts them, with lines inside the text.
    const calib::RecordCheck check = calib::verifyRecordText(line);
    fuzz::require(check.sessions.size() == record.sessions.size());
    for (const calib::SessionCheck& s : check.sessions)
        fuzz::require(s.firstLine >= 1 && s.firstLine <= s.lastLine && s.lastLine <= line.count('\n') + 1);
    // Whatever the line before it, a line chained by the writer checks intact after it.
    if (session && !line.contains('\n')) {
        const QByteArray chained = calib::chainedLine(calib::recordLine(*session).toUtf8(), line);
        const calib::RecordCheck two = calib::verifyRecordText(line + '\n' + chained + '\n');
        fuzz::require(!two.sessions.empty() && two.sessions.back().intact());
    }
    return 0;
}
