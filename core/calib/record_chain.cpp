// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/calib/record_chain.h"

#include "core/calib/calib_session.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace calib {

namespace {

// The links are put at the end of the line as text, so a check needs no JSON writer that
// formats numbers exactly as the one that wrote the line.
const QByteArray kPrevKey = QByteArrayLiteral(",\"prev\":\"");
const QByteArray kSelfKey = QByteArrayLiteral(",\"sha256\":\"");
constexpr int kHexLength = 64;

QByteArray sha256Hex(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

bool isHex(const QByteArray& text)
{
    return text.size() == kHexLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// The part of `line` before a trailing `key` HEX `"}`, and the HEX; nothing when it does not end so.
bool splitLink(const QByteArray& line, const QByteArray& key, QByteArray& before, QByteArray& hex)
{
    const int tail = key.size() + kHexLength + 2; // the hex, then "}
    if (line.size() < tail + 1 || !line.endsWith("\"}"))
        return false;
    const int at = line.size() - tail;
    if (line.mid(at, key.size()) != key)
        return false;
    hex = line.mid(at + key.size(), kHexLength);
    before = line.left(at) + '}';
    return isHex(hex);
}

LineCheck checkLine(const QByteArray& line, const QByteArray& previous)
{
    QByteArray body, self;
    if (!splitLink(line, kSelfKey, body, self)) {
        // A line with a link to its predecessor but none to itself had its end cut or edited.
        return line.contains(kPrevKey) || line.contains(kSelfKey) ? LineCheck::Changed : LineCheck::Unchained;
    }
    if (sha256Hex(body) != self)
        return LineCheck::Changed;
    QByteArray content, prev;
    if (!splitLink(body, kPrevKey, content, prev))
        return LineCheck::Changed;
    return prev == sha256Hex(previous) ? LineCheck::Intact : LineCheck::Broken;
}

} // namespace

QByteArray chainedLine(const QByteArray& line, const QByteArray& previous)
{
    QByteArray linked = line;
    if (!linked.endsWith('}'))
        return linked;
    linked.chop(1);
    linked += kPrevKey + sha256Hex(previous) + "\"}";
    const QByteArray self = sha256Hex(linked);
    linked.chop(1);
    linked += kSelfKey + self + "\"}";
    return linked;
}

bool RecordCheck::intact() const
{
    if (!strayChanged.empty())
        return false;
    return std::all_of(sessions.begin(), sessions.end(), [](const SessionCheck& s) { return s.intact(); });
}

RecordCheck verifyRecordText(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    const RecordContents contents = readRecordText(text);
    // Each line against itself and the line before it, numbered from 1.
    std::vector<LineCheck> checks(static_cast<std::size_t>(lines.size()) + 1, LineCheck::Unchained);
    for (int i = 0; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            checks[static_cast<std::size_t>(i) + 1] =
                checkLine(lines[i], i > 0 ? lines[i - 1] : QByteArray());
    }
    // The line after an edited one breaks with it: the edit is the one to name.
    for (std::size_t n = 2; n < checks.size(); ++n) {
        if (checks[n] == LineCheck::Broken && checks[n - 1] == LineCheck::Changed)
            checks[n] = LineCheck::Intact;
    }
    RecordCheck record;
    for (std::size_t k = 0; k < contents.sessions.size(); ++k) {
        SessionCheck s;
        s.session = static_cast<int>(k) + 1;
        s.run = contents.sessions[k].run;
        const std::vector<int>& numbers = contents.sessionLines[k];
        s.firstLine = numbers.front();
        s.lastLine = numbers.back();
        s.finished = s.run.isEmpty();
        for (int n : numbers) {
            const QJsonObject o = QJsonDocument::fromJson(lines[n - 1].trimmed()).object();
            if (o.value(QStringLiteral("event")).toString() == QLatin1String("finished"))
                s.finished = true;
            switch (checks[static_cast<std::size_t>(n)]) {
            case LineCheck::Intact:
                break;
            case LineCheck::Unchained:
                s.unchained = true;
                break;
            case LineCheck::Changed:
                s.changedLines.push_back(n);
                break;
            case LineCheck::Broken:
                s.brokenLines.push_back(n);
                break;
            }
        }
        record.sessions.push_back(s);
    }
    for (int n : contents.skipped) {
        record.strayLines.push_back(n);
        if (checks[static_cast<std::size_t>(n)] == LineCheck::Changed ||
            checks[static_cast<std::size_t>(n)] == LineCheck::Broken)
            record.strayChanged.push_back(n);
    }
    return record;
}

} // namespace calib
