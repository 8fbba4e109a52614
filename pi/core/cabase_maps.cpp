// The mnemonic maps that CABase holds for the shared operations and the basic command set, and
// the conversions between mnemonics and application values.
#include "solvane/cabase.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

// In these maps the mnemonic stands first and the application's value name second. MappedValueName
// goes from left to right and GetStringFromEnum from right to left, so value names must stay
// unique within a map for the answer to be unambiguous.
const EnumMappings CABase::MapTraceSelection{
    {"TRACE1", "Trace1"}, {"TRACE2", "Trace2"}, {"TRACE3", "Trace3"}, {"TRACE4", "Trace4"},
    {"TRACE5", "Trace5"}, {"TRACE6", "Trace6"}, {"TRACE7", "Trace7"}, {"TRACE8", "Trace8"},
};

const EnumMappings CABase::MapMarkerMode{{"ABSolute", "Absolute"}, {"DELTa", "Delta"}};

// The two sides are not spellings of one another here: TRIGGER stands for TriggerPoint. Convert
// through the map rather than by adjusting the text.
const EnumMappings CABase::MapTimingReference{{"ACQSTART", "AcquisitionStart"}, {"TRIGGER", "TriggerPoint"}};

// Several value names differ by a single letter, such as dBuV, dBmV and dBV, so take care to keep
// each beside its own mnemonic.
const EnumMappings CABase::MapPowerUnits{
    {"DBM", "dBm"},
    {"DBV", "dBV"},
    {"VOLTs", "Volts"},
    {"WATTs", "Watts"},
    {"DBUW", "dBuW"},
    {"DBW", "dBW"},
    {"DBUV", "dBuV"},
    {"DBMV", "dBmV"},
    {"DBUA", "dBuA"},
    {"DBUV_M", "dBuVPerMeter"},
    {"DBUA_M", "dBuAPerMeter"},
    {"AMPS", "Amps"},
};

const EnumMappings CABase::MapSpectrumTime{{"INDependent", "Independent"}, {"COMMon", "Common"}};

// CYAN and BCYan are separate entries with separate values, Cyan and BinaryCyan.
const EnumMappings CABase::MapColors{
    {"RED", "Red"},           {"GREen", "Green"},      {"BLUe", "Blue"},
    {"CYAN", "Cyan"},         {"BCYan", "BinaryCyan"}, {"YELLow", "Yellow"},
    {"MAGenta", "Magenta"},   {"GRAY", "Gray"},        {"TEMPerature", "Temperature"},
    {"SPECtral", "Spectral"},
};

// Measurement windows: the measurement identifier followed by "|0".
const EnumMappings CABase::MapMeasurements{
    {"SPECtrum", "specan|0"},
    {"LMSA", "lmsa|0"},
    {"PHVTime", "phaseVsTime|0"},
    {"FVTime", "frequencyVsTime|0"},
    {"IQVTime", "iqVsTime|0"},
    {"MAGVTime", "magVsTime|0"},
    {"TOVerview", "timeoverview|0"},
    {"SGRAM", "spectrogram|0"},
    {"ACPower", "acpr|0"},
    {"MCPower", "mcpr|0"},
    {"CCDF", "ccdf|0"},
    {"AM", "amDemod|0"},
    {"FM", "fmDemod|0"},
    {"PM", "pmDemod|0"},
    {"CONSte", "constellation|0"},
    {"PERRor", "phaseErrorVsTime|0"},
    {"MERRor", "magnitudeErrorVsTime|0"},
    {"EVM", "evmVsTime|0"},
    {"SIGNalqual", "signalquality|0"},
    {"STABle", "symboltable|0"},
    {"EDIagram", "eyeDiagram|0"},
    {"TDIagram", "trellisDiagram|0"},
    {"DIQVtime", "gpddIqVsTime|0"},
    {"FDVTime", "freqDevVsTime|0"},
    {"RESult", "pulseresultstable|0"},
    {"TRACe", "pulsetrace|0"},
    {"STATistics", "pulsestatistics|0"},
    {"OBW", "obw|0"},
    {"SPURious", "spurious|0"},
    {"PNOise", "phaseNoise|0"},
};

std::string CABase::MappedValueName(const EnumMappings& map, std::string_view mnemonic) {
  auto name = map.Map.GetItem(mnemonic);
  if (!name) throw std::invalid_argument("Invalid enumeration value " + std::string(mnemonic));
  return *name;
}

// The opposite direction leaves a failed lookup to the caller: it has no throw of its own, and the
// optional must be tested before use.
std::optional<std::string> CABase::GetStringFromEnum(const EnumMappings& map, std::string_view valueName) {
  return map.Map.GetKey(valueName, true);
}

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
