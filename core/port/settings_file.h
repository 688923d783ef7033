// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The port settings file comm.set: one line "port,rate" ended by CR LF.

#include "core/kinds/file_error.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

namespace port {

struct PortSetting
{
    std::int16_t port = 0;
    std::int16_t rate = 0;
    bool operator==(const PortSetting& other) const { return port == other.port && rate == other.rate; }
};

// Reads the first two decimal integers: spaces and line breaks before a number are skipped, a
// number ends at a comma, a space or a line end. Nothing when either is missing or outside 16 bits.
std::optional<PortSetting> parseSettings(const QByteArray& content);

// The exact bytes written for a setting: "4,9600\r\n".
QByteArray formatSettings(const PortSetting& setting);

// The settings file in the given folder.
QString settingsPath(const QString& folder);

// Reads the file; nothing when it is missing, unreadable, not a plain file or malformed.
std::optional<PortSetting> loadSettings(const QString& path);

// Replaces the file whole and atomically (a failure part-way leaves the previous file intact);
// where the folder cannot take a temporary file but the file itself is writable, in place
// (writeInPlace). A temporary file an earlier save left behind is removed first.
kinds::FileError saveSettings(const QString& path, const PortSetting& setting);

// Writes `bytes` over the file's start, cuts it to their length and syncs it: never empty, and
// never without a whole line, at any instant.
kinds::FileError writeInPlace(const QString& path, const QByteArray& bytes);

} // namespace port
