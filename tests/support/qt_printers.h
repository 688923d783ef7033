// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Readable GoogleTest failure output for Qt values: every GoogleTest program that compares QString
// or QByteArray includes this, and no test prints them its own way.

#include <QByteArray>
#include <QString>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << bytes.toHex(' ').toStdString();
}
