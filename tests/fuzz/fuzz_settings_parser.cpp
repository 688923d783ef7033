// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file's content, whatever it holds.

#include "core/port/settings_file.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const QByteArray content(reinterpret_cast<const char*>(bytes), static_cast<int>(size));
    const auto setting = port::parseSettings(content);
    if (setting) {
        // What was read is written back in a form that reads the same.
        const auto again = port::parseSettings(port::formatSettings(*setting));
        fuzz::require(again.has_value() && *again == *setting);
    }
    return 0;
}
