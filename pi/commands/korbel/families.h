// The registration functions of the measurement display command set, one per family.
#pragma once

class ParseTreeSrun;
class PTErrorSrun;

namespace Orvanta::RF::Pelvane::Measurements {

void gpibAmpVsTimeCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);
void gpibSpecanCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);
void gpibLMSACmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);
void gpibSignalVsTimeCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);
void gpibOverviewsCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);
void gpibSpectrogramCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);
void gpibGeneralMeasCmds(ParseTreeSrun* tree, int package, PTErrorSrun* error);

// The families in the order the plug-in hands them to the host.
using RegistrationFunction = void (*)(ParseTreeSrun*, int, PTErrorSrun*);
inline constexpr RegistrationFunction KorbelFamilies[] = {
    gpibAmpVsTimeCmds,   gpibSpecanCmds,      gpibLMSACmds,       gpibSignalVsTimeCmds,
    gpibOverviewsCmds,   gpibSpectrogramCmds, gpibGeneralMeasCmds};

}  // namespace Orvanta::RF::Pelvane::Measurements
