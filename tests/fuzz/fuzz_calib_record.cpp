// SPDX-License-Identifier: GPL-3.0-or-later
// A line of a calibration record, whatever it holds, and the report made from it; and the bytes
// as a whole record, its runs' lines folded into sessions.

#include "calib/calib_report.h"
#include "calib/calib_session.h"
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
    return 0;
}
