// TEAM NOTE (remove this line when you fill this file): first read /tmp/common_brief.md - the team rules, the APIs, how to build, test and commit.
#include "measure/measure_handlers.h"

#include "modbus/handler_context.h"

namespace measure {

void registerDecoders(HandlerContext& /*ctx*/)
{
}

void onDoOnce(HandlerContext& /*ctx*/)
{
}

void onStartPolling(HandlerContext& /*ctx*/)
{
}

void onStopPolling(HandlerContext& /*ctx*/)
{
}

void onTick(HandlerContext& /*ctx*/)
{
}


} // namespace measure
