// SPDX-License-Identifier: GPL-3.0-or-later
// The station queue's record decoder, on whatever a crash or a spoilt disk leaves: a record is
// taken only whole and with its CRC, and what it decodes to encodes to the same bytes.

#include "fuzz_require.h"
#include "station/queue_record.h"

using fuzz::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const char* data = reinterpret_cast<const char*>(bytes);
    const station::DecodedRecord record = station::decodeRecord(data, size);
    if (record.kind != station::DecodedRecord::Kind::Ok)
        return 0;
    require(record.size > 8 && record.size <= size && record.size <= station::kLargestRecord);
    const QByteArray again = station::encodeRecord(record.reading);
    require(again == QByteArray(data, static_cast<int>(record.size)));
    return 0;
}
