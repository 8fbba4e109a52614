// The general-purpose digital demodulation analysis ("GPDD"): the demodulation settings that all
// its measurements share, and the symbol table measurement ("symboltable") with its results.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "measurements/api.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis {

namespace Shared = Kestra::Shared;

// Member names of the enumerations of the shared settings, in the application's order.
inline constexpr const char* kGPTimeUnitsNames[] = {"Seconds", "Symbols"};
inline constexpr const char* kGPMeasBWModeNames[] = {"Auto", "Manual", "LinkToSpan"};
inline constexpr const char* kGPEVMNormalizationNames[] = {"RMSSymbolMagnitude", "MaxSymbolMagnitude"};
inline constexpr const char* kGPFilterTypeNames[] = {
    "None",         "RootRaisedCosine", "RaisedCosine", "Gaussian", "Rectangular",
    "IS95TXEQ_MEA", "IS95TX_MEA",       "IS95Ref",      "HalfSine", "SOQPSK_MIL",
    "SOQPSK_ARTM",  "SBPSK_MIL",        "C4FM_P25",     "User1",    "User2",
    "User3",        "UserOther"};
inline constexpr const char* kGPModulationTypeNames[] = {"QPSK",
                                                         "EightPSK",
                                                         "D8PSK",
                                                         "PIOverFourDQPSK",
                                                         "PIOverTwoDBPSK",
                                                         "BPSK",
                                                         "SBPSK",
                                                         "OQPSK",
                                                         "SOQPSK",
                                                         "QAM16",
                                                         "QAM32",
                                                         "QAM64",
                                                         "QAM128",
                                                         "QAM256",
                                                         "MSK_HP",
                                                         "DQPSK",
                                                         "FSK2",
                                                         "FSK4",
                                                         "FSK8",
                                                         "FSK16",
                                                         "CPM",
                                                         "C4FM"};
inline constexpr const char* kGPSymbolCodingNames[] = {"None", "Differential"};
inline constexpr const char* kGPPointsPerSymbolNames[] = {"One", "Two", "Four", "Eight"};
inline constexpr const char* kGPBurstModeNames[] = {"On", "Off"};
inline constexpr const char* kGPSymbolReadoutNames[] = {"Binary", "Hex"};
inline constexpr const char* kGPFSKDecodingFormatNames[] = {"NRZ", "Manchester", "Miller"};
inline constexpr const char* kGPSymbolPositionTypeNames[] = {"PulseCenter", "PulseEnd"};

// The sync word: an array of 16-bit symbols whose length the client chooses.
class MOVRANE_API IGPSyncWordParameter : public Shared::IArrayParameter {
 public:
  ~IGPSyncWordParameter() override;
  // Replaces the whole word; the verdict tells whether it was taken.
  virtual Shared::SetVal SetValue(const Shared::KestraArray<std::int16_t>& symbols) = 0;
};

// The user symbol map: whether it is used, the file it came from, and the file name that a
// remote command hands the application to load (loading it enables the map).
class MOVRANE_API IGPUserSymbolMapParameters {
 public:
  virtual ~IGPUserSymbolMapParameters();
  virtual std::shared_ptr<Shared::IBooleanParameter> UserInputSymbolMapUse() = 0;
  virtual std::shared_ptr<Shared::IStringParameter> UserInputSymbolMapFilename() = 0;
  virtual std::shared_ptr<Shared::IStringParameter> UserInputSymbolMapFilenameForPIMMEMory() = 0;
};

// One user-defined filter, loaded from the file its name gives.
class MOVRANE_API IGPUserFilter {
 public:
  virtual ~IGPUserFilter();
  virtual std::shared_ptr<Shared::IStringParameter> FileName() = 0;
};

class MOVRANE_API IGPUserFilters {
 public:
  virtual ~IGPUserFilters();
  virtual std::shared_ptr<IGPUserFilter> UserMeasFilter1() = 0;
  virtual std::shared_ptr<IGPUserFilter> UserMeasFilter2() = 0;
  virtual std::shared_ptr<IGPUserFilter> UserMeasFilter3() = 0;
  virtual std::shared_ptr<IGPUserFilter> UserMeasFilterOther() = 0;
  virtual std::shared_ptr<IGPUserFilter> UserRefFilter1() = 0;
  virtual std::shared_ptr<IGPUserFilter> UserRefFilter2() = 0;
  virtual std::shared_ptr<IGPUserFilter> UserRefFilter3() = 0;
  virtual std::shared_ptr<IGPUserFilter> UserRefFilterOther() = 0;
};

// The demodulation settings that every measurement of the analysis shares.
class MOVRANE_API IGPDigitalDemodParameters {
 public:
  virtual ~IGPDigitalDemodParameters();
  // Display
  virtual std::shared_ptr<Shared::IEnumParameterBase> SymbolReadout() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TimeScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TimeOffset() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ResetTimeScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> DiagramHorizontalScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ResetDiagramHorizontalScale() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> TimeUnits() = 0;
  // Analysis and symbols
  virtual std::shared_ptr<Shared::INumericParameter> AnalysisLengthRequested() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> AnalysisLengthActual() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> PointsPerSymbol() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> FSKSymbolTimingSearch() = 0;
  virtual std::shared_ptr<IGPUserSymbolMapParameters> UserSymbolMapParameters() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> SymbolPositionLocation() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> RemoveQOffset() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> BurstMode() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> BurstThreshold() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> SymbolCoding() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> EVMNormalization() = 0;
  // Filters
  virtual std::shared_ptr<Shared::IEnumParameterBase> MeasurementFilter() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> ReferenceFilter() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FilterParameter() = 0;
  virtual std::shared_ptr<IGPUserFilters> UserFilters() = 0;
  // Carrier and modulation
  virtual std::shared_ptr<Shared::INumericParameter> ManualFrequencyError() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> ModulationType() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> SymbolRate() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> SyncWordEntry() = 0;
  virtual std::shared_ptr<IGPSyncWordParameter> SyncWord() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> SwapIQ() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> FSKDecodingFormat() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FSKFrequencyDeviation() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> CPMModulationIndexNumber() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementBW() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> MeasurementBWSelection() = 0;
  // Sets the settings of a named wireless standard without starting an acquisition; false when
  // the application knows no such standard.
  virtual bool PresetWirelessStandardWithoutFire(const std::string& standard) = 0;
};

// What every measurement of the analysis is: the shared settings are never null.
class MOVRANE_API IGPDigitalDemodMeasurementBase : public Shared::IMeasurement {
 public:
  ~IGPDigitalDemodMeasurementBase() override;
  virtual std::shared_ptr<IGPDigitalDemodParameters> SharedParameters() = 0;
};

// The symbol table: the decided symbols and where the sync word was found.
class MOVRANE_API ISymbolTableResults {
 public:
  virtual ~ISymbolTableResults();
  // One point per symbol, its value as Y.
  virtual std::shared_ptr<Shared::IWaveformResult> Symbols() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> SyncWordLength() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> SyncWordPosition() = 0;
};

class MOVRANE_API ISymbolTableMeasurement : public IGPDigitalDemodMeasurementBase {
 public:
  ~ISymbolTableMeasurement() override;
  virtual std::shared_ptr<ISymbolTableResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis
