// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Splits a fuzzer's bytes into the field texts a decoder or check reads and the answer bytes.

#include "fuzz_require.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>

namespace fuzz {

// A field text of up to `maxBytes` bytes, read as UTF-8 (invalid sequences become replacement
// characters, as they would on the way into a text box).
inline QString fieldText(FuzzedDataProvider& data, std::size_t maxBytes = 32)
{
    return QString::fromStdString(data.ConsumeRandomLengthString(maxBytes));
}

// The rest of the input as the bytes of one answer.
inline QByteArray answerBytes(FuzzedDataProvider& data)
{
    const std::string rest = data.ConsumeRemainingBytesAsString();
    return QByteArray(rest.data(), static_cast<int>(rest.size()));
}

} // namespace fuzz
