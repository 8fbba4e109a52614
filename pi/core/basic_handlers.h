// The hand-written handlers of the basic command set: those that do something of their own.
// Every other header of the set is served by a handler shape of solvane/handler_shapes.h.
#pragma once

#include "solvane/handlers.h"

using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;

// :SYSTem:PRESet: the application's system is preset (when there is one); always a success.
void rstCA2(HandlerContext& c);

// The error-queue queries: they read the command processor's status handler directly.
void querySystErr(HandlerContext& c);
void querySystErrAll(HandlerContext& c);
void querySystErrCode(HandlerContext& c);
void querySystErrCodeAll(HandlerContext& c);
void querySystErrCount(HandlerContext& c);
