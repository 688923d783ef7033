// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/request_framer.h"

#include "sim/crc16.h"

namespace sim {

namespace {

constexpr std::size_t kRequestSize = 8;  // every function-3 and function-6 request
constexpr std::size_t kMaxPending = 512; // bound on garbage kept while looking for a frame
constexpr std::size_t kMinFrame = 4;     // address, function, CRC

} // namespace

std::vector<Bytes> RequestFramer::add(const std::uint8_t* data, std::size_t size)
{
    m_pending.insert(m_pending.end(), data, data + size);
    std::vector<Bytes> frames;
    std::size_t pos = 0;
    while (m_pending.size() - pos >= kRequestSize) {
        const auto start = m_pending.begin() + static_cast<long>(pos);
        if (crcValid(&*start, kRequestSize)) {
            frames.emplace_back(start, start + kRequestSize);
            // Drops the frame together with the bytes skipped before it: with three stray bytes in
            // front, eleven go. The erase invalidates start, so the frame is copied out first.
            m_pending.erase(m_pending.begin(), start + kRequestSize);
            pos = 0;
        } else {
            ++pos;
        }
    }
    // Up to the bound, bytes that matched nothing stay, since silence() may still find them to be
    // one longer frame.
    if (m_pending.size() > kMaxPending)
        m_pending.erase(m_pending.begin(), m_pending.end() - static_cast<long>(kRequestSize));
    return frames;
}

std::optional<Bytes> RequestFramer::silence()
{
    std::optional<Bytes> frame;
    // Exactly eight bytes have already failed the CRC test in add(), so that length is left out.
    if (m_pending.size() >= kMinFrame && m_pending.size() != kRequestSize &&
        crcValid(m_pending.data(), m_pending.size()))
        frame = m_pending;
    m_pending.clear();
    return frame;
}

} // namespace sim
