// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A two-wire RS-485 adapter that hears itself: a pseudo-terminal the tool opens, whose far end
// hands every byte the tool sends straight back to it, then passes it on to a device (the
// simulated sensor's line), and passes that device's answers to the tool.

#include <string>
#include <thread>

class EchoRelay
{
public:
    // Opens the pair and `device`, and starts relaying; ok() tells whether it worked. With
    // `echoedBytes` at 0 or above, only that many bytes are echoed, as by an adapter whose echo
    // fails after its first requests.
    explicit EchoRelay(const std::string& device, long echoedBytes = -1);
    ~EchoRelay();

    EchoRelay(const EchoRelay&) = delete;
    EchoRelay& operator=(const EchoRelay&) = delete;

    bool ok() const { return m_worker.joinable(); }
    // The device the tool opens.
    std::string devicePath() const { return m_slavePath; }

private:
    void run();

    long m_echoLeft = -1; // below 0: every byte
    int m_master = -1;
    int m_device = -1;
    int m_wake[2] = {-1, -1};
    std::string m_slavePath;
    std::thread m_worker;
};
