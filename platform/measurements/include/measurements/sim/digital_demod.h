// The simulated digital demodulation analysis: the shared demodulation settings with their ranges
// and verdicts (through the object model's simulated parameters), and the symbol table
// measurement whose results each acquisition round of its analysis produces.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "measurements/digital_demod.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

using Kestra::Simulation::SimBooleanParameter;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimEnumParameter;
using Kestra::Simulation::SimNumericParameter;
using Kestra::Simulation::SimObject;
using Kestra::Simulation::SimScalarResult;
using Kestra::Simulation::SimStringParameter;
using Kestra::Simulation::SimWaveformResult;

// The sync word "<name>": up to kMaxSymbols symbols; a longer word is AboveMaximum.
class MOVRANE_API SimGPSyncWordParameter final : public Kestra::Simulation::SimParameterBase,
                                                 public IGPSyncWordParameter {
 public:
  static constexpr std::size_t kMaxSymbols = 4096;

  SimGPSyncWordParameter(std::shared_ptr<SimControl> control, std::string name,
                         std::vector<std::int16_t> symbols);
  Shared::Event<Shared::IParameter*>& ValueChanged() override;
  std::size_t Count() const override;
  Shared::KestraArray<std::int16_t> GetValue() const override;
  Shared::SetVal SetValueElement(std::size_t index, std::int16_t value) override;
  Shared::SetVal SetValue(const Shared::KestraArray<std::int16_t>& symbols) override;
  void KeepAsInitial() override;
  void RestoreInitial() override;

 private:
  std::vector<std::int16_t> symbols_, initial_;
  Shared::Event<Shared::IParameter*> changed_;
};

// A file name handed over for loading (UserInputSymbolMapFilenameForPIMMEMory) becomes the map's
// file, and the map is used.
class MOVRANE_API SimGPUserSymbolMapParameters final : public SimObject, public IGPUserSymbolMapParameters {
 public:
  SimGPUserSymbolMapParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IBooleanParameter> UserInputSymbolMapUse() override;
  std::shared_ptr<Shared::IStringParameter> UserInputSymbolMapFilename() override;
  std::shared_ptr<Shared::IStringParameter> UserInputSymbolMapFilenameForPIMMEMory() override;

 private:
  std::shared_ptr<SimBooleanParameter> use_;
  std::shared_ptr<SimStringParameter> fileName_, fileNameToLoad_;
};

class MOVRANE_API SimGPUserFilter final : public SimObject, public IGPUserFilter {
 public:
  SimGPUserFilter(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IStringParameter> FileName() override;

 private:
  std::shared_ptr<SimStringParameter> fileName_;
};

// "<name>.UserMeasFilter1" ... "<name>.UserRefFilterOther".
class MOVRANE_API SimGPUserFilters final : public SimObject, public IGPUserFilters {
 public:
  SimGPUserFilters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<IGPUserFilter> UserMeasFilter1() override;
  std::shared_ptr<IGPUserFilter> UserMeasFilter2() override;
  std::shared_ptr<IGPUserFilter> UserMeasFilter3() override;
  std::shared_ptr<IGPUserFilter> UserMeasFilterOther() override;
  std::shared_ptr<IGPUserFilter> UserRefFilter1() override;
  std::shared_ptr<IGPUserFilter> UserRefFilter2() override;
  std::shared_ptr<IGPUserFilter> UserRefFilter3() override;
  std::shared_ptr<IGPUserFilter> UserRefFilterOther() override;

 private:
  // Measurement filters 1, 2, 3, other, then reference filters 1, 2, 3, other.
  std::shared_ptr<SimGPUserFilter> filters_[8];
};

// "<measurement>.SharedParameters"; every setting is named "<name>.<Member>".
class MOVRANE_API SimGPDigitalDemodParameters final : public SimObject, public IGPDigitalDemodParameters {
 public:
  // The standards that PresetWirelessStandardWithoutFire knows.
  static const std::vector<std::string>& WirelessStandards();

  SimGPDigitalDemodParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IEnumParameterBase> SymbolReadout() override;
  std::shared_ptr<Shared::INumericParameter> TimeScale() override;
  std::shared_ptr<Shared::INumericParameter> TimeOffset() override;
  std::shared_ptr<Shared::IBooleanParameter> ResetTimeScale() override;
  std::shared_ptr<Shared::INumericParameter> DiagramHorizontalScale() override;
  std::shared_ptr<Shared::IBooleanParameter> ResetDiagramHorizontalScale() override;
  std::shared_ptr<Shared::IEnumParameterBase> TimeUnits() override;
  std::shared_ptr<Shared::INumericParameter> AnalysisLengthRequested() override;
  std::shared_ptr<Shared::INumericParameter> AnalysisLengthActual() override;
  std::shared_ptr<Shared::IEnumParameterBase> PointsPerSymbol() override;
  std::shared_ptr<Shared::IBooleanParameter> FSKSymbolTimingSearch() override;
  std::shared_ptr<IGPUserSymbolMapParameters> UserSymbolMapParameters() override;
  std::shared_ptr<Shared::IEnumParameterBase> SymbolPositionLocation() override;
  std::shared_ptr<Shared::IBooleanParameter> RemoveQOffset() override;
  std::shared_ptr<Shared::IEnumParameterBase> BurstMode() override;
  std::shared_ptr<Shared::INumericParameter> BurstThreshold() override;
  std::shared_ptr<Shared::IEnumParameterBase> SymbolCoding() override;
  std::shared_ptr<Shared::IEnumParameterBase> EVMNormalization() override;
  std::shared_ptr<Shared::IEnumParameterBase> MeasurementFilter() override;
  std::shared_ptr<Shared::IEnumParameterBase> ReferenceFilter() override;
  std::shared_ptr<Shared::INumericParameter> FilterParameter() override;
  std::shared_ptr<IGPUserFilters> UserFilters() override;
  std::shared_ptr<Shared::INumericParameter> ManualFrequencyError() override;
  std::shared_ptr<Shared::IEnumParameterBase> ModulationType() override;
  std::shared_ptr<Shared::INumericParameter> SymbolRate() override;
  std::shared_ptr<Shared::IBooleanParameter> SyncWordEntry() override;
  std::shared_ptr<IGPSyncWordParameter> SyncWord() override;
  std::shared_ptr<Shared::IBooleanParameter> SwapIQ() override;
  std::shared_ptr<Shared::IEnumParameterBase> FSKDecodingFormat() override;
  std::shared_ptr<Shared::INumericParameter> FSKFrequencyDeviation() override;
  std::shared_ptr<Shared::INumericParameter> CPMModulationIndexNumber() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementBW() override;
  std::shared_ptr<Shared::IEnumParameterBase> MeasurementBWSelection() override;
  bool PresetWirelessStandardWithoutFire(const std::string& standard) override;

  std::shared_ptr<SimGPSyncWordParameter> SimSyncWord() const;
  std::shared_ptr<SimGPUserFilters> SimUserFilters() const;

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const;

  std::shared_ptr<SimEnumParameter> symbolReadout_, timeUnits_, pointsPerSymbol_, symbolPosition_, burstMode_,
      symbolCoding_, evmNormalization_, measurementFilter_, referenceFilter_, modulationType_, fskDecoding_,
      measurementBWSelection_;
  std::shared_ptr<SimNumericParameter> timeScale_, timeOffset_, diagramScale_, analysisLengthRequested_,
      analysisLengthActual_, burstThreshold_, filterParameter_, frequencyError_, symbolRate_, fskDeviation_,
      modulationIndex_, measurementBW_;
  std::shared_ptr<SimBooleanParameter> resetTimeScale_, resetDiagramScale_, timingSearch_, removeQOffset_,
      syncWordEntry_, swapIQ_;
  std::shared_ptr<SimGPUserSymbolMapParameters> symbolMap_;
  std::shared_ptr<SimGPUserFilters> userFilters_;
  std::shared_ptr<SimGPSyncWordParameter> syncWord_;
};

// "<measurement>.Results"; empty and invalid until the first acquisition.
class MOVRANE_API SimSymbolTableResults final : public SimObject, public ISymbolTableResults {
 public:
  SimSymbolTableResults(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IWaveformResult> Symbols() override;
  std::shared_ptr<Shared::IScalarResult> SyncWordLength() override;
  std::shared_ptr<Shared::IScalarResult> SyncWordPosition() override;

  // The symbols of acquisition `round`: the analysis length's count of symbols, each a value
  // below the modulation's symbol count that moves with the round; with sync-word entry on, the
  // sync word is found at the round's position (modulo the length).
  void Produce(int round, IGPDigitalDemodParameters& parameters);

 private:
  std::shared_ptr<SimWaveformResult> symbols_;
  std::shared_ptr<SimScalarResult> syncWordLength_, syncWordPosition_;
};

// The symbol table measurement "symboltable", named "<analysis>.symboltable"; its settings are
// those that the analysis's digital demodulation measurements share.
class SimDemodulation;

// What every simulated measurement of a digital demodulation analysis offers: the demodulation
// (shared settings and engine results) it reads.
class MOVRANE_API SimDemodulationReader {
 public:
  virtual ~SimDemodulationReader();
  virtual std::shared_ptr<SimDemodulation> Demodulation() const = 0;
};

class MOVRANE_API SimSymbolTableMeasurement final
    : public Kestra::Simulation::SimMeasurementOf<ISymbolTableMeasurement>,
      public SimDemodulationReader {
 public:
  static constexpr const char* kIdentifier = "symboltable";

  // Runs the measurement in `analysis` of `system` and opens its window "symboltable|0". The
  // analysis gains the result collection "symboltable", which completes
  // `completionDelayMilliseconds` into each round, after this measurement produced its results.
  static std::shared_ptr<SimSymbolTableMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                          Kestra::Simulation::SimAnalysis& analysis,
                                                          long long completionDelayMilliseconds = 20);

  std::shared_ptr<IGPDigitalDemodParameters> SharedParameters() override;
  std::shared_ptr<ISymbolTableResults> Results() override;
  std::shared_ptr<SimDemodulation> Demodulation() const override;

  std::shared_ptr<SimGPDigitalDemodParameters> SimParameters() const;
  std::shared_ptr<SimSymbolTableResults> SimResults() const;

 private:
  SimSymbolTableMeasurement(std::shared_ptr<SimControl> control, std::string name,
                            std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
                            std::shared_ptr<SimDemodulation> demodulation);
  void Produce();

  std::shared_ptr<SimDemodulation> demodulation_;
  std::shared_ptr<SimGPDigitalDemodParameters> parameters_;
  std::shared_ptr<SimSymbolTableResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
