// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fuzz targets' one check, plain C++ so that the Qt-free ones use it too.

namespace fuzz {

// Stops the fuzzer on a broken promise: the fuzzer reports the input that got here.
inline void require(bool promise)
{
    if (!promise)
        __builtin_trap();
}

} // namespace fuzz
