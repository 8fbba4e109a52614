// The search and limit commands: switch the limit search of the selected analysis on, choose the
// result it watches and the operation, the scalar limit or the mask file, what happens on a match,
// and read the outcome.
#pragma once

#include <string>

class CPSrun;
class DriverSrun;
class DTOListSrun;
class HeaderSrun;
class ParseStatusSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// The action on a match that a header addresses (the wrappers pass it).
enum class FeedType { BEEP = 0, SACQuire = 1, SDATa = 2, SPICture = 3, STRace = 4 };

void enableSearch(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void enableSearchQry(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                     ParseStatusSrun& status);
void matchFeed(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status,
               FeedType feed);
void matchFeedQry(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                  ParseStatusSrun& status, FeedType feed);
void searchOperation(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void searchOperationQry(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                        ParseStatusSrun& status);
// The source whose result name equals the second text and whose measurement name begins with the
// first three characters of the first text (both compared in capitals).
void selectFeed(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void selectFeedQry(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                   ParseStatusSrun& status);
// Loads (load true) or stores the limit mask of the selected mask operation.
void loadLimitMask(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status,
                   bool load);
void setScalarLimit(CPSrun*, DTOListSrun* parameters, DriverSrun*, HeaderSrun&, ParseStatusSrun& status);
void scalarLimitQry(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
                    ParseStatusSrun& status);
void failQry(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
             ParseStatusSrun& status);
void reportQry(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
               ParseStatusSrun& status);
void pointsQry(CPSrun*, DTOListSrun*, DTOListSrun* responses, DriverSrun*, HeaderSrun&,
               ParseStatusSrun& status);

// One match of the report: "%e, %e" of its begin and end, with exponents of at least three
// digits (1.000000e+006).
std::string SearchMatchText(double begin, double end);

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
