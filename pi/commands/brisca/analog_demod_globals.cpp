// The analog demodulation command set's mnemonic maps.
#include "analog_demod_globals.h"

namespace Orvanta::RF::Pelvane::GPAnalogDemod {

// Four of these tables pair a remote mnemonic, its short form in capitals, with the value name the
// application uses; this one pairs each measurement with its window name.
const EnumMappings GPAnalogDemodGlobal::MapGPAnalogDemod{
    {"AM", "amDemod|0"}, {"FM", "fmDemod|0"}, {"PM", "pmDemod|0"}};

const EnumMappings AMFMPMGlobals::MapCarrierAmplitudeDetect{{"AVERage", "Average"}, {"MEDian", "Median"}};
// NDECimate and NEVerdecimate both stand for NoLimit, so the value alone does not tell which
// mnemonic was sent.
const EnumMappings AMFMPMGlobals::MapMaxTracePoints{{"ONEK", "OneK"},
                                                    {"TENK", "TenK"},
                                                    {"HUNDredk", "OneHundredK"},
                                                    {"NDECimate", "NoLimit"},
                                                    {"NEVerdecimate", "NoLimit"}};
const EnumMappings AMFMPMGlobals::MapTraceDetection{
    {"AVERage", "Average"}, {"POSitive", "PositivePeak"}, {"NEGative", "NegativePeak"}};
const EnumMappings AMFMPMGlobals::MapTraceProcessing{{"NORMal", "None"}};

}  // namespace Orvanta::RF::Pelvane::GPAnalogDemod
