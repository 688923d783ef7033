// SPDX-License-Identifier: GPL-3.0-or-later
// What the window says about the line beyond its fixed texts: an adapter that echoes, a device
// that went away, and why a port did not open and what to do. Each text is said here only, in
// the window's language (Qt's translation, the Chinese being the source).
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

struct PortOpenFailure;
struct SerialDeviceEntry;

namespace window::linetext {

// The lamps' tooltip line on a line that hands back every byte sent.
QString echoingAdapter();
// A read-out's tooltip while its device is gone: when its last value came.
QString lastAnswerAt(const QDateTime& time);
// The informative text under "打开串口出错，请确定串口是否已被占用": the reason and the remedy;
// empty when nothing is known.
QString openFailureAdvice(const PortOpenFailure& failure);
// The same place when no port is chosen in the list: what to do, and which ports the list opens.
QString noPortChosen(const QList<SerialDeviceEntry>& devices);
// Whichever of the two applies to a closed port, for every place that finds it closed.
QString portClosedAdvice(bool portChosen, const PortOpenFailure& failure);

} // namespace window::linetext
