// The external correction commands: the flat external gain, the correction type and the three
// correction tables of the selected analysis's input (the table number is the suffix of the
// keyword EDIT), their settings and points, loaded from and stored to CSV files.
#pragma once

#include <memory>

#include "kestra/pelvane.h"

#include "solvane/handlers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Keyword index of EDIT in the ":INPut" headers and in the ":MMEMory" headers.
void setExtType(HandlerContext& c);
// The table's points: pairs of numbers, each pair one element.
void setExtEditArray(HandlerContext& c);
void loadExtEditArray(HandlerContext& c);
void saveExtEditArray(HandlerContext& c);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
