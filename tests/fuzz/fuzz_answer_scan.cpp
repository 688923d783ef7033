// SPDX-License-Identifier: GPL-3.0-or-later
// The checked master's answer scan over any bytes, for a request of each layout: whatever it finds
// lies where it says, with a good CRC, from a station the request accepts.

#include "core/modbus/answer_check.h"
#include "fuzz_input.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    // Six request bytes, the layout and whether any station may answer, then the bytes received.
    const std::vector<std::uint8_t> head = data.ConsumeBytes<std::uint8_t>(8);
    if (head.size() < 8)
        return 0;
    modbus::Frame request{};
    for (std::size_t i = 0; i < 6; ++i)
        request[i] = head[i];
    modbus::sealFrame(request);
    modbus::Expectation expectation;
    switch (head[6] % 3) {
    case 0:
        expectation = modbus::expectRegisters(request);
        break;
    case 1:
        expectation = modbus::expectEcho(request);
        break;
    default:
        expectation = modbus::expectAddressChange(request);
        break;
    }
    expectation.anyStation = (head[7] & 1) != 0;
    const QByteArray received = fuzz::answerBytes(data);

    const modbus::AnswerScan scan = modbus::scanAnswer(received, expectation);
    fuzz::require(scan.skipped >= 0 && scan.skipped <= received.size());
    if (scan.kind == modbus::AnswerScan::Kind::NeedMore) {
        fuzz::require(scan.frame.isEmpty());
        return 0;
    }
    fuzz::require(received.mid(scan.skipped, scan.frame.size()) == scan.frame);
    fuzz::require(scan.frame.size() >= 5);
    const auto* frame = reinterpret_cast<const std::uint8_t*>(scan.frame.constData());
    const modbus::CrcBytes crc = modbus::Crc16(frame, static_cast<int>(scan.frame.size()) - 3);
    fuzz::require(frame[scan.frame.size() - 2] == crc.HiByte && frame[scan.frame.size() - 1] == crc.LoByte);
    fuzz::require(expectation.anyStation || frame[0] == request[0] || frame[0] == expectation.otherStation);
    if (scan.kind == modbus::AnswerScan::Kind::Answer &&
        expectation.layout == modbus::AnswerLayout::Registers)
        fuzz::require(scan.frame.size() == modbus::expectedAnswerLength(expectation));
    modbus::exceptionName(scan.exceptionCode);
    return 0;
}
