// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/answer.h"

#include "sim/crc16.h"

namespace sim {

namespace {

constexpr std::size_t kRequestSize = 8; // every function-3 and function-6 request
constexpr int kMaxReadCount = 125;

} // namespace

void appendCrc(Bytes& frame)
{
    const std::uint16_t crc = crc16(frame.data(), frame.size());
    frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
    frame.push_back(static_cast<std::uint8_t>(crc >> 8));
}

Bytes exceptionAnswer(std::uint8_t address, std::uint8_t function, std::uint8_t code)
{
    Bytes f{address, static_cast<std::uint8_t>(function | 0x80), code};
    appendCrc(f);
    return f;
}

namespace {

Bytes readAnswer(const SensorModel& model, int first, int count)
{
    if (count == 0 || count > kMaxReadCount || first + count > kRegisterCount)
        return exceptionAnswer(model.address, 3, exception::IllegalDataAddress);
    Bytes a{model.address, 3, static_cast<std::uint8_t>(2 * count)};
    for (int r = first; r < first + count; ++r) {
        const std::uint16_t v = model.read(r);
        a.push_back(static_cast<std::uint8_t>(v >> 8));
        a.push_back(static_cast<std::uint8_t>(v & 0xFF));
    }
    appendCrc(a);
    return a;
}

Bytes writeAnswer(SensorModel& model, const std::uint8_t* request, int reg, int value)
{
    if (reg == kAddressRegister) {
        if (value < kLowestAddress || value > kHighestAddress)
            return exceptionAnswer(model.address, 6, exception::IllegalDataValue);
        model.address = static_cast<std::uint8_t>(value);
        // Six bytes, the new address both first and in byte 3: [new, 6, 1, new, CRC].
        Bytes a{model.address, 6, 1, model.address};
        appendCrc(a);
        return a;
    }
    if (reg < reg::FirstConfig || reg > reg::LastConfig)
        return exceptionAnswer(model.address, 6, exception::IllegalDataAddress);
    if (model.writeProtected)
        return exceptionAnswer(model.address, 6, exception::DeviceFailure);
    model.store(reg, static_cast<std::uint16_t>(value));
    return Bytes(request, request + kRequestSize); // the echo
}

} // namespace

std::optional<Bytes> answerRequest(SensorModel& model, const std::uint8_t* f, std::size_t size)
{
    if (size < 4 || !crcValid(f, size))
        return std::nullopt;
    const std::uint8_t to = f[0];
    if (to != model.address && to != kAnyAddress && to != kBroadcastAddress)
        return std::nullopt;
    const std::uint8_t function = f[1];
    const bool standard = size == kRequestSize && (function == 3 || function == 6);
    const int first = standard ? (f[2] << 8) | f[3] : 0;
    const int value = standard ? (f[4] << 8) | f[5] : 0;

    if (to == kAnyAddress) {
        // Address 250 lets the tool find a sensor of unknown address: a one-register read
        // answers [own address, 3, 2, 0, own address, CRC] (the tool takes byte 0). The
        // address change is accepted too; anything else on 250 goes unanswered.
        if (standard && function == 3 && value == 1) {
            Bytes a{model.address, 3, 2, 0, model.address};
            appendCrc(a);
            return a;
        }
        if (!(standard && function == 6 && first == kAddressRegister))
            return std::nullopt;
    }
    if (to == kBroadcastAddress) {
        // A broadcast write is carried out by every sensor and answered by none; nothing else is
        // broadcast.
        if (standard && function == 6)
            writeAnswer(model, f, first, value);
        return std::nullopt;
    }
    if (!standard)
        return exceptionAnswer(model.address, function, exception::IllegalFunction);
    return function == 3 ? readAnswer(model, first, value) : writeAnswer(model, f, first, value);
}

} // namespace sim
