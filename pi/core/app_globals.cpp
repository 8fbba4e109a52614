// The basic command set's mnemonic maps.
#include "app_globals.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// Each table pairs a SCPI mnemonic with the name of an application enum value. The capitals mark
// the SCPI short form: "BLIZzard" stands for BLIZ or BLIZZARD, and maps to "Light". The tables are
// built during static initialization, so static initializers in other source files must not rely
// on them.
const EnumMappings AppGlobals::MapColorSchemes{
    {"THUNderstorm", "Dark"}, {"BLIZzard", "Light"}, {"CLASsic", "Classic"}};

const EnumMappings AppGlobals::MapExternalCorrectionType{{"DATA", "Data"}, {"TRACe", "Trace"}};

const EnumMappings AppGlobals::MapExternalCorrectionInterpolation{{"LINear", "Linear"},
                                                                  {"LOGarithmic", "Logarithmic"}};

const EnumMappings AppGlobals::MapSaveDataRecords{
    {"ACQuisition", "CurrentAcquisition"},
    {"HISTory", "CurrentInHistory"},
    {"SELected", "SelectedFromHistory"},
    {"ALL", "AllFromHistory"},
};

const EnumMappings AppGlobals::MapSaveDataTime{{"ENTire", "EntireRecord"}, {"LENGth", "Selection"}};

const EnumMappings SearchGlobals::MapSearchScalarOperation{
    {"LT", "LessThan"}, {"GT", "GreaterThan"}, {"IMASk", "InsideMask"}, {"OMASk", "OutsideMask"}};

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
