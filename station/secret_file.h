// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A password kept in a file of its own, which only the service may read.

#include <QByteArray>
#include <QString>

namespace station {

// The first line of `path`. Refused, with the reason in `error`, when the file is not a regular
// file or others than its owner and group may read or write it.
bool readSecretFile(const QString& path, QByteArray& secret, QString& error);

} // namespace station
