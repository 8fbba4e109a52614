// Display and input-level commands of the basic command set that do something of their own.
#pragma once

#include "solvane/handlers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// The open measurement windows of the selected analysis chain, in its order, each as the short
// form of its measurement mnemonic in capitals.
void selectAllActiveMeasurementQuery(HandlerContext& c);
// The input reference level of the selected analysis (":INPut:RLEVel" and ":INPut:MLEVel").
void setRefLevel(HandlerContext& c);
void queryRefLevel(HandlerContext& c);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
