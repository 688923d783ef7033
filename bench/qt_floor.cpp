// SPDX-License-Identifier: GPL-3.0-or-later
// A program on Qt Core that makes its application object and ends: the floor under the command
// line's start-up, beside a libmodbus program that does a whole read.

#include <QCoreApplication>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    return 0;
}
