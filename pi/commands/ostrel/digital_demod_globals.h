// What the digital demodulation handlers share: the largest sync word, the mnemonic maps (values
// are the members of the application's enumerations), and the lookups of the shared
// demodulation settings and of the symbol table measurement.
#pragma once

#include <memory>

#include "measurements/digital_demod.h"
#include "solvane/cabase.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"

namespace DigitalDemodAnalysis {

namespace Shared = Orvanta::RF::Kestra::Shared;
using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::EnumMappings;
using Orvanta::RF::Kestra::PiNativeWrapperdll::HandlerContext;
using Orvanta::RF::Kestra::PiNativeWrapperdll::MemberOf;
using Orvanta::RF::Kestra::PiNativeWrapperdll::Required;
using Orvanta::RF::Kestra::PiNativeWrapperdll::ResultQuery;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IGPDigitalDemodMeasurementBase;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IGPDigitalDemodParameters;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IGPUserFilter;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IGPUserFilters;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::IGPUserSymbolMapParameters;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::ISymbolTableMeasurement;
using Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::ISymbolTableResults;

class GPDemodGlobals {
 public:
  // The largest sync word, in symbols; each travels as a 4-byte word.
  static constexpr int MaxSyncWordLength = 1056;
  static constexpr int SyncWordBytes = 4 * MaxSyncWordLength;
  // Keyword of the user filter number in ":MMEMory:DDEMod:LOAD:FILTer:...:USER?".
  static constexpr int UserFilterKeyword = 5;

  static const EnumMappings MapTimeUnits;
  static const EnumMappings MapMeasBWMode;
  static const EnumMappings MapGPEVMNormalization;
  static const EnumMappings MapGPFilterType;
  static const EnumMappings MapGPModulationType;
  static const EnumMappings MapGPSymbolCoding;
  static const EnumMappings MapPointsPerSymbol;
  static const EnumMappings MapBurstDetect;
  static const EnumMappings MapGPSymbolReadout;
  static const EnumMappings MapGPFSKDecodingFormat;
  static const EnumMappings MapGPSymbolPointLocationType;
  // The analysis's measurement windows: keys to "<measurement identifier>|0".
  static const EnumMappings MapMeasurements;

  // The shared settings of the first running digital demodulation measurement of the selected
  // analysis; 200 "DDEM measurement not running" and null when none runs.
  static std::shared_ptr<IGPDigitalDemodParameters> GetGPDDAnalysis(ParseStatusSrun& status);
  // The running "symboltable" measurement; 200 "Unable to get measurement" and null otherwise.
  static std::shared_ptr<ISymbolTableMeasurement> GetSTABLEMeasurement(ParseStatusSrun& status);
};

}  // namespace DigitalDemodAnalysis
