// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The hash chain of a calibration record: each line carries the SHA-256 of the line before it in
// the file ("prev") and the SHA-256 of itself up to that point ("sha256"), so that a line edited
// after the fact no longer matches itself, and a line taken out or put in breaks the chain at the
// line after it. A run's first line chains to the last line of the run before.

#include <QByteArray>
#include <QString>
#include <vector>

namespace calib {

// `line` (one compact JSON object, no newline) with its links to `previous` (the file's last
// line as it stands, without its newline; empty for the first line of a file) and to itself.
QByteArray chainedLine(const QByteArray& line, const QByteArray& previous);

// How one line of a record stands in the chain.
enum class LineCheck
{
    Intact,    // it matches itself and the line before it
    Unchained, // written before the record chained its lines (no links)
    Changed,   // it no longer matches itself: edited after it was written
    Broken,    // it matches itself but not the line before it: a line before it was taken out,
               // put in or changed
};

// The check of a record, session by session as `readRecordText` numbers them.
struct SessionCheck
{
    int session = 0; // 1 the first
    QString run;     // empty for a session of one line
    int firstLine = 0;
    int lastLine = 0;
    bool finished = true;          // false for a run without its finished line (abandoned)
    std::vector<int> changedLines; // line numbers, from 1
    std::vector<int> brokenLines;  // the chain breaks before each of these
    bool unchained = false;        // some of its lines carry no links
    bool intact() const { return changedLines.empty() && brokenLines.empty(); }
};
struct RecordCheck
{
    std::vector<SessionCheck> sessions;
    // Lines that belong to no session (no record line, or not one any more), and whether each
    // is in the chain.
    std::vector<int> strayLines;
    std::vector<int> strayChanged;
    bool intact() const;
};
RecordCheck verifyRecordText(const QByteArray& text);

} // namespace calib
