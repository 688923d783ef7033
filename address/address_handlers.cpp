#include "address/address_handlers.h"

#include "modbus/handler_context.h"

namespace address {

void registerDecoders(HandlerContext& /*ctx*/)
{
}

void onReadAddress(HandlerContext& /*ctx*/)
{
}

void onChangeAddress(HandlerContext& /*ctx*/)
{
}


} // namespace address
