#include "params/params_handlers.h"

#include "modbus/handler_context.h"

namespace params {

void registerDecoders(HandlerContext& /*ctx*/)
{
}

void onRead(HandlerContext& /*ctx*/, int /*row*/)
{
}

void onReadVoltage(HandlerContext& /*ctx*/, int /*k*/)
{
}

void onWrite(HandlerContext& /*ctx*/, int /*row*/)
{
}

void onReadAll(HandlerContext& /*ctx*/)
{
}


} // namespace params
