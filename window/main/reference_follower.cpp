// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/main/reference_follower.h"

namespace window {

namespace {

// Keeps one process-wide callback in a function-local static, built on first use; the setter moves
// a new one in and the getter hands out a reference.
ReferenceFollower& follower()
{
    static ReferenceFollower theFollower;
    return theFollower;
}

} // namespace

void setReferenceFollower(ReferenceFollower f)
{
    follower() = std::move(f);
}

const ReferenceFollower& referenceFollower()
{
    return follower();
}

} // namespace window
