// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated sensor's receiver and answers: bytes from a line in chunks, cut into requests,
// each carried out and answered, the answer spoilt by a fault the input picks.

#include "fuzz_require.h"
#include "sim/answer.h"
#include "sim/crc16.h"
#include "sim/fault.h"
#include "sim/request_framer.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <random>

using fuzz::require;

// Feeds the input in chunks to one framer and takes each frame it gives through the sensor model
// and then the fault. Framer and model last for the whole input, so a request may be spread over
// several chunks. The fault plan is drawn once, before the first chunk.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    sim::SensorModel model;
    model.address = data.ConsumeIntegralInRange<std::uint8_t>(1, 247);
    sim::FaultPlan plan;
    // The draw stops at Slow, so a fault numbered above it would never be picked.
    plan.fault =
        static_cast<sim::Fault>(data.ConsumeIntegralInRange<int>(0, static_cast<int>(sim::Fault::Slow)));
    plan.exceptionCode = data.ConsumeIntegralInRange<std::uint8_t>(1, 255);
    plan.wrongStation = data.ConsumeIntegralInRange<int>(-1, 255);
    // The fixed seed makes an input spoil its answers the same way on every run, so a failure can
    // be repeated.
    std::mt19937 rng(1);

    sim::RequestFramer framer;
    while (data.remaining_bytes() > 0) {
        const std::vector<std::uint8_t> chunk =
            data.ConsumeBytes<std::uint8_t>(data.ConsumeIntegralInRange<std::size_t>(0, 40));
        std::vector<sim::Bytes> frames = framer.add(chunk.data(), chunk.size());
        // A frame ended by silence goes behind those the chunk completed, which keeps the requests
        // in order.
        if (data.ConsumeBool())
            if (auto frame = framer.silence())
                frames.push_back(*frame);
        for (const sim::Bytes& frame : frames) {
            require(sim::crcValid(frame.data(), frame.size()));
            const auto answer = sim::answerRequest(model, frame.data(), frame.size());
            // Stands before the skip below, so a request that gets no answer is held to it too.
            require(model.address >= 1 && model.address <= 247);
            if (!answer)
                continue;
            require(answer->size() >= 5 && sim::crcValid(answer->data(), answer->size()));
            require((*answer)[0] == model.address);
            const sim::Reply reply = sim::spoilAnswer(*answer, plan, rng);
            require(plan.fault != sim::Fault::None || reply.bytes == *answer);
            require(reply.bytes.size() <= answer->size() + 3);
        }
    }
    return 0;
}
