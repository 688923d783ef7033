// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the sensor answers, apart from any line: one request frame and the sensor's model in, the
// answer bytes (or silence) out, with what the request does to the model.
//
// Besides function 3 on registers 0..29 and function 6 on registers 2..23 the sensor knows:
//  - address 250: a one-register read is answered by any sensor from its own address as
//    [own, 0x03, 0x02, 0x00, own, CRC]; the tool reads the address from byte 0.
//  - function 6 to register 0x0B00 with a value 1..247 changes the address. The answer is six
//    bytes from the new address: [new, 0x06, 0x01, new, CRC]; the tool reads byte 3. Also
//    accepted through address 250. Any other value gets exception 3.
//  - a write-protected sensor answers a parameter write with exception 4 and keeps the value;
//    it still takes an address change.
//  - address 0, the broadcast: a write is carried out as if addressed to the sensor, and never
//    answered, whether it succeeded or not; a read is ignored.
// Other requests on address 250, frames for another address and frames with a bad CRC go
// unanswered.

#include "sim/model.h"

#include <cstddef>
#include <cstdint>
#include <optional>

namespace sim {

constexpr std::uint8_t kBroadcastAddress = 0;
constexpr std::uint8_t kAnyAddress = 250; // answered by whatever address the sensor has
// The addresses a sensor may have, Modbus's; the simulator's options take the same.
constexpr int kLowestAddress = 1;
constexpr int kHighestAddress = 247;
constexpr std::uint16_t kAddressRegister = 0x0B00;

// Modbus exception codes the sensor answers with.
namespace exception {
constexpr std::uint8_t IllegalFunction = 1;
constexpr std::uint8_t IllegalDataAddress = 2;
constexpr std::uint8_t IllegalDataValue = 3;
constexpr std::uint8_t DeviceFailure = 4;
} // namespace exception

// Carries out one frame, CRC included, and returns the answer; nothing when the sensor stays
// silent. A write changes `model` (also a broadcast one, which is never answered).
std::optional<Bytes> answerRequest(SensorModel& model, const std::uint8_t* frame, std::size_t size);

// The five-byte exception answer to `function`.
Bytes exceptionAnswer(std::uint8_t address, std::uint8_t function, std::uint8_t code);
// Appends the CRC, low byte first.
void appendCrc(Bytes& frame);

} // namespace sim
