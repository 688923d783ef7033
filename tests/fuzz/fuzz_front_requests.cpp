// SPDX-License-Identifier: GPL-3.0-or-later
// The station's TCP fronts: a client's byte stream cut into Modbus TCP and RTU requests, and each
// request judged, as a hostile client would send them.

#include "fuzz_input.h"
#include "station/front_requests.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    FuzzedDataProvider data(bytes, size);
    const bool writes = data.ConsumeBool();
    const std::uint8_t configured = data.ConsumeIntegral<std::uint8_t>();
    const QByteArray stream = fuzz::answerBytes(data);
    const auto hasStation = [configured](std::uint8_t unit) { return unit == configured; };
    for (const bool mbap : {true, false}) {
        QByteArray rest = stream;
        for (;;) {
            const station::FrontScan scan = mbap ? station::scanMbap(rest) : station::scanRtuRequest(rest);
            if (scan.kind != station::FrontScan::Kind::Request)
                break;
            fuzz::require(scan.consumed > 0 && scan.consumed <= rest.size());
            rest.remove(0, scan.consumed);
            const station::FrontVerdict verdict =
                station::judgeRequest(scan.unit, scan.pdu, writes, hasStation);
            // Nothing reaches the line for a station it does not have, and no write unless allowed.
            if (verdict.kind == station::FrontVerdict::Kind::Forward) {
                fuzz::require(scan.unit == configured);
                fuzz::require(writes || !verdict.write);
                fuzz::require(verdict.expectation.request[0] == scan.unit);
            }
        }
    }
    return 0;
}
