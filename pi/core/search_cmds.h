// The search and limit commands: switch the limit search of the selected analysis on, choose the
// result it watches and the operation, the scalar limit or the mask file, what happens on a match,
// and read the outcome.
#pragma once

#include <string>

#include "solvane/handlers.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// The action on a match that a header addresses (the wrappers pass it).
void searchOperation(HandlerContext& c);
void searchOperationQry(HandlerContext& c);
// The source whose result name equals the second text and whose measurement name begins with the
// first three characters of the first text (both compared in capitals).
void selectFeed(HandlerContext& c);
void selectFeedQry(HandlerContext& c);
// Loads (load true) or stores the limit mask of the selected mask operation.
void loadLimitMask(HandlerContext& c, bool load);
void setScalarLimit(HandlerContext& c);
void scalarLimitQry(HandlerContext& c);
void failQry(HandlerContext& c);
void reportQry(HandlerContext& c);
void pointsQry(HandlerContext& c);

// One match of the report: "%e, %e" of its begin and end, with exponents of at least three
// digits (1.000000e+006).
std::string SearchMatchText(double begin, double end);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
