// SPDX-License-Identifier: GPL-3.0-or-later
#include "line_settings_probe.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace simtest {

// Reads, spoils or re-rates a terminal with the termios2 ioctls. Both writers fetch the current
// settings first and change only the bits they name, and a failed ioctl makes the function return
// false.
bool readLineSettings(int fd, LineSettings& s)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return false;
    s.inputBaud = t.c_ispeed;
    s.outputBaud = t.c_ospeed;
    s.eightBits = (t.c_cflag & CSIZE) == CS8;
    s.parity = t.c_cflag & PARENB;
    s.twoStopBits = t.c_cflag & CSTOPB;
    s.rtsCts = t.c_cflag & CRTSCTS;
    s.xonXoff = t.c_iflag & (IXON | IXOFF);
    s.canonical = t.c_lflag & (ICANON | ECHO | ISIG);
    s.outputProcessing = t.c_oflag & OPOST;
    return true;
}

bool spoilLineSettings(int fd, unsigned baud)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return false;
    // CSIZE is a field of several bits, so CS7 or-ed onto a standing CS8 would still read as CS8.
    t.c_cflag &= ~(CSIZE | CBAUD | (CBAUD << IBSHIFT));
    t.c_cflag |= CS7 | PARENB | CSTOPB | CRTSCTS | BOTHER;
    t.c_ispeed = t.c_ospeed = baud;
    t.c_iflag |= IXON | IXOFF | ICRNL;
    t.c_lflag |= ICANON | ECHO | ISIG;
    t.c_oflag |= OPOST | ONLCR;
    return ::ioctl(fd, TCSETS2, &t) == 0;
}

bool setLineRate(int fd, unsigned baud)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return false;
    t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
    // BOTHER in both rate fields makes the kernel take the numbers from c_ospeed and c_ispeed.
    t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
    t.c_ispeed = t.c_ospeed = baud;
    return ::ioctl(fd, TCSETS2, &t) == 0;
}

} // namespace simtest
