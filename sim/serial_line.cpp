// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/serial_line.h"

// termios2 instead of <termios.h>: the classic interface has codes for a fixed list of rates
// only, without 14400. The two headers cannot be included together.
#include <asm/termbits.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>
#include <vector>

namespace sim {

namespace {

// The classic codes, set beside the rate itself so that a reader of the classic interface sees the
// rate too; any other rate goes as BOTHER.
tcflag_t rateCode(unsigned baud)
{
    static const struct
    {
        unsigned baud;
        tcflag_t code;
    } codes[] = {{1200, B1200},       {2400, B2400},       {4800, B4800},       {9600, B9600},
                 {19200, B19200},     {38400, B38400},     {57600, B57600},     {115200, B115200},
                 {230400, B230400},   {460800, B460800},   {500000, B500000},   {576000, B576000},
                 {921600, B921600},   {1000000, B1000000}, {1500000, B1500000}, {2000000, B2000000},
                 {3000000, B3000000}, {4000000, B4000000}};
    for (const auto& c : codes)
        if (c.baud == baud)
            return c.code;
    return BOTHER;
}

// `what` and why; callers take errno into `err` first, as building the text may change it.
std::string reason(int err, const std::string& what)
{
    return what + ": " + std::strerror(err);
}

// 8N1, raw, no flow control, at `baud` unless 0; false with the reason when the driver refuses or
// runs at another rate than asked.
bool setLine(int fd, int baud, const std::string& path, std::string& error)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0) {
        const int err = errno;
        error = reason(err, "cannot read the settings of " + path);
        return false;
    }
    // What cfmakeraw() does, and no software or hardware flow control, one stop bit.
    t.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON | IXOFF | IXANY | INPCK);
    t.c_oflag &= ~OPOST;
    t.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    t.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    t.c_cflag |= CS8 | CLOCAL | CREAD; // CLOCAL: an RS-485 adapter has no carrier line
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
    const unsigned rate = static_cast<unsigned>(baud);
    if (baud > 0) {
        // The input rate follows the output rate when its own field is 0.
        t.c_cflag &= ~(CBAUD | (CBAUD << IBSHIFT));
        t.c_cflag |= rateCode(rate);
        t.c_ispeed = rate;
        t.c_ospeed = rate;
    }
    if (::ioctl(fd, TCSETS2, &t) != 0) {
        const int err = errno;
        error = reason(err, "cannot set " + path + " to " + std::to_string(baud) + " baud 8N1");
        return false;
    }
    // A driver may round the rate to what its clock divides into; beyond 2 % a UART misreads bytes.
    termios2 back{};
    if (baud > 0 && ::ioctl(fd, TCGETS2, &back) == 0 &&
        (back.c_ospeed * 50 < rate * 49 || back.c_ospeed * 50 > rate * 51)) {
        error = path + " runs at " + std::to_string(back.c_ospeed) + " baud, not " + std::to_string(baud);
        return false;
    }
    return true;
}

// The pid a UUCP-style lock file names: the ASCII form of Qt, minicom and the UUCP tools (the
// first line), or the older tools' binary int; 0 when it names none that can be read.
long lockPid(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOCTTY);
    if (fd < 0)
        return 0;
    char bytes[64] = {};
    const ssize_t n = ::read(fd, bytes, sizeof bytes - 1);
    ::close(fd);
    if (n == static_cast<ssize_t>(sizeof(int)) && bytes[n - 1] != '\n') {
        int binary = 0;
        std::memcpy(&binary, bytes, sizeof binary);
        return binary > 0 ? binary : 0;
    }
    char* end = nullptr;
    const long pid = std::strtol(bytes, &end, 10);
    return end != bytes && (*end == '\n' || *end == '\0') && pid > 0 ? pid : 0;
}

// Whether a lock file names `device`, in any folder a serial program keeps them. A new pair's
// name can have no lock of its own: a lock whose process is gone is one a killed program left for
// the number's last pair, and it is removed where this user may. One that names a living process
// (perhaps the pid reused since), or none, stays: this name is passed over.
bool claimed(std::string device)
{
    if (device.rfind("/dev/", 0) == 0)
        device.erase(0, 5);
    for (char& c : device)
        if (c == '/')
            c = '_';
    std::vector<std::string> folders{"/var/lock", "/etc/locks", "/var/spool/locks", "/var/spool/uucp",
                                     "/tmp",      "/var/tmp",   "/run/lock"};
    if (const char* tmp = std::getenv("TMPDIR"); tmp && *tmp)
        folders.emplace_back(tmp);
    std::vector<std::string> left; // locks of processes that are gone
    for (const std::string& folder : folders) {
        const std::string lock = folder + "/LCK.." + device;
        if (::access(lock.c_str(), F_OK) != 0)
            continue;
        const long pid = lockPid(lock);
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            return true;
        left.push_back(lock);
    }
    for (const std::string& lock : left)
        if (::unlink(lock.c_str()) != 0 && errno != ENOENT)
            return true;
    return false;
}

} // namespace

int openUnclaimedPseudoTerminal(int flags, std::string& slavePath)
{
    // A claimed pair is kept open while the next is made, so that the next gets another number.
    std::vector<int> passedOver;
    int fd = -1;
    int err = EBUSY; // every name tried was claimed
    for (int tries = 0; tries < 256 && fd < 0; ++tries) {
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | flags);
        char name[256];
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 ||
            ::ptsname_r(master, name, sizeof name) != 0) {
            err = errno;
            if (master >= 0)
                ::close(master);
            break;
        }
        if (claimed(name)) {
            passedOver.push_back(master);
        } else {
            fd = master;
            slavePath = name;
        }
    }
    for (const int master : passedOver)
        ::close(master);
    if (fd < 0)
        errno = err;
    return fd;
}

OpenedLine openPseudoTerminal()
{
    OpenedLine line;
    std::string slavePath;
    const int fd = openUnclaimedPseudoTerminal(0, slavePath);
    if (fd < 0) {
        const int err = errno;
        line.error = reason(err, "cannot open a pseudo-terminal");
        return line;
    }
    const char* name = slavePath.c_str();
    // The slave side set raw, so a master sees the bytes as sent; the setting outlives this
    // descriptor. Not kept open: a master's close then flushes the line as on a real port.
    const int slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave < 0) {
        const int err = errno;
        line.error = reason(err, std::string("cannot open ") + name);
        ::close(fd);
        return line;
    }
    const bool set = setLine(slave, 0, name, line.error);
    ::close(slave);
    if (!set) {
        ::close(fd);
        return line;
    }
    line.fd = fd;
    line.path = name;
    return line;
}

OpenedLine openSerialDevice(const std::string& path, int baud)
{
    OpenedLine line;
    // Non-blocking: until CLOCAL is set, the open of a line without carrier would wait for one.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int err = errno;
        line.error = reason(err, "cannot open " + path);
        return line;
    }
    // Something else than a terminal (a FIFO, a socket) has no line settings.
    if (::isatty(fd) && !setLine(fd, baud, path, line.error)) {
        ::close(fd);
        return line;
    }
    line.fd = fd;
    line.path = path;
    return line;
}

int lineRate(int fd)
{
    termios2 t{};
    if (::ioctl(fd, TCGETS2, &t) != 0)
        return 0;
    return static_cast<int>(t.c_ispeed);
}

} // namespace sim
