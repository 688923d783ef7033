#include "calib/calib_handlers.h"

#include "modbus/handler_context.h"

namespace calib {

void onCalcute(HandlerContext& /*ctx*/)
{
}

void onCatalute(HandlerContext& /*ctx*/)
{
}

void onReset(HandlerContext& /*ctx*/)
{
}

void onReadLow(HandlerContext& /*ctx*/)
{
}

void onReadHigh(HandlerContext& /*ctx*/)
{
}


} // namespace calib
