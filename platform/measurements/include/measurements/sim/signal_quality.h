// The simulated signal quality measurement: each round's figures are those of the analysis's
// demodulation (one run of the modulation engine shared with the other measurements).
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "measurements/signal_quality.h"
#include "measurements/sim/demodulation.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

// "<collection>.Deviation<i>" with its results ".Max", ".Min", ".Avg".
class MOVRANE_API SimFSKSymbolDeviation final : public SimObject, public IFSKSymbolDeviation {
 public:
  // The three figures enter here and the class declares no setter, so a different deviation needs
  // a new object.
  SimFSKSymbolDeviation(const std::shared_ptr<SimControl>& control, const std::string& name,
                        const LevelDeviation& deviation);
  std::shared_ptr<Shared::IScalarResult> Max() override;
  std::shared_ptr<Shared::IScalarResult> Min() override;
  std::shared_ptr<Shared::IScalarResult> Avg() override;

 private:
  std::shared_ptr<SimScalarResult> max_, min_, avg_;
};

// "<results>.FSKSymbolDeviationCollection": the levels of the latest round; a deviation scripted
// missing is answered as null.
class MOVRANE_API SimFSKSymbolDeviationCollection final : public SimObject,
                                                          public IFSKSymbolDeviationCollection {
 public:
  using SimObject::SimObject;
  std::size_t Count() const override;
  // The returned pointer shares ownership, so a caller may go on reading an element after Set has
  // replaced the list. No lock spans two calls: an index checked against Count can be out of date
  // by the time Item runs.
  std::shared_ptr<IFSKSymbolDeviation> Item(std::size_t index) override;
  void Set(const std::vector<LevelDeviation>& levels);

 private:
  // Mutable so that the const Count can lock it too; it guards deviations_, which Set changes
  // while others may be reading.
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<SimFSKSymbolDeviation>> deviations_;
};

// "<measurement>.Results": every figure "<name>.<Member>"; invalid until the first round, and the
// figures that do not apply to the modulation (FSK or not) stay invalid.
class MOVRANE_API SimSignalQualityResults final : public SimObject, public ISignalQualityResults {
 public:
  // The figures in the order of the measurement's result selector (0 to 31, no figure 11).
  enum Figure {
    // No enumerator has an explicit value, so position is the number: this one is 0 and kRHO is 5.
    // Inserting, removing or reordering a line shifts all those after it away from the selector's
    // numbering.
    kFrequencyError,
    kFSKFrequencyDeviation,
    kGainImbalance,
    kQuadratureError,
    kCurrentAverage,
    kRHO,
    kCarrierFeedthrough,
    kRMSEVM,
    kRMSEVMDB,
    kRMSOffsetEVM,
    kRMSOffsetEVMDB,
    // Holds place 11, between kRMSOffsetEVMDB (10) and kRMSMERDB (12). Without it each later
    // figure would move down by one, and kFSKSymbolTimingError would be 30 instead of 31.
    kUnused,
    kRMSMERDB,
    kRMSMagnitudeError,
    kRMSMagnitudeErrorDB,
    kRMSPhaseError,
    kRMSFSKError,
    kPeakEVM,
    kPeakEVMDB,
    kPeakEVMLocation,
    kPeakOffsetEVM,
    kPeakOffsetEVMDB,
    kPeakOffsetEVMLocation,
    kPeakMagnitudeError,
    kPeakMagnitudeErrorDB,
    kPeakMagnitudeErrorLocation,
    kPeakPhaseError,
    kPeakPhaseErrorLocation,
    kPeakFSKError,
    kNumberSymbols,
    kFSKCalculatedSymbolRate,
    kFSKSymbolTimingError,
    // One past the last figure, so 32: the length of figures_, with the unused place counted. It
    // is a size and not a valid index.
    kFigures
  };

  SimSignalQualityResults(std::shared_ptr<SimControl> control, std::string name);
  // The scalar accessors follow the order of Figure, with none for kUnused, which leaves 31 of
  // them for 32 places.
  std::shared_ptr<Shared::IScalarResult> FrequencyError() override;
  std::shared_ptr<Shared::IScalarResult> FSKFrequencyDeviation() override;
  std::shared_ptr<Shared::IScalarResult> GainImbalance() override;
  std::shared_ptr<Shared::IScalarResult> QuadratureError() override;
  std::shared_ptr<Shared::IScalarResult> CurrentAverage() override;
  std::shared_ptr<Shared::IScalarResult> RHO() override;
  std::shared_ptr<Shared::IScalarResult> CarrierFeedthrough() override;
  std::shared_ptr<Shared::IScalarResult> RMSEVM() override;
  std::shared_ptr<Shared::IScalarResult> RMSEVMDB() override;
  std::shared_ptr<Shared::IScalarResult> RMSOffsetEVM() override;
  std::shared_ptr<Shared::IScalarResult> RMSOffsetEVMDB() override;
  std::shared_ptr<Shared::IScalarResult> RMSMERDB() override;
  std::shared_ptr<Shared::IScalarResult> RMSMagnitudeError() override;
  std::shared_ptr<Shared::IScalarResult> RMSMagnitudeErrorDB() override;
  std::shared_ptr<Shared::IScalarResult> RMSPhaseError() override;
  std::shared_ptr<Shared::IScalarResult> RMSFSKError() override;
  std::shared_ptr<Shared::IScalarResult> PeakEVM() override;
  std::shared_ptr<Shared::IScalarResult> PeakEVMDB() override;
  std::shared_ptr<Shared::IScalarResult> PeakEVMLocation() override;
  std::shared_ptr<Shared::IScalarResult> PeakOffsetEVM() override;
  std::shared_ptr<Shared::IScalarResult> PeakOffsetEVMDB() override;
  std::shared_ptr<Shared::IScalarResult> PeakOffsetEVMLocation() override;
  std::shared_ptr<Shared::IScalarResult> PeakMagnitudeError() override;
  std::shared_ptr<Shared::IScalarResult> PeakMagnitudeErrorDB() override;
  std::shared_ptr<Shared::IScalarResult> PeakMagnitudeErrorLocation() override;
  std::shared_ptr<Shared::IScalarResult> PeakPhaseError() override;
  std::shared_ptr<Shared::IScalarResult> PeakPhaseErrorLocation() override;
  std::shared_ptr<Shared::IScalarResult> PeakFSKError() override;
  std::shared_ptr<Shared::IScalarResult> NumberSymbols() override;
  std::shared_ptr<Shared::IScalarResult> FSKCalculatedSymbolRate() override;
  std::shared_ptr<Shared::IScalarResult> FSKSymbolTimingError() override;
  std::shared_ptr<IFSKSymbolDeviationCollection> FSKSymbolDeviationCollection() override;

  // Gives the concrete result where the accessors give the interface. `figure` must be below
  // kFigures, as it stands for a place in figures_.
  std::shared_ptr<SimScalarResult> Result(Figure figure) const;
  // Takes the demodulation as const because other measurements share the same run and must find it
  // unchanged.
  void Produce(const DemodulationResult& result);

 private:
  // Typed as the interface, so an accessor can return its answer directly.
  std::shared_ptr<Shared::IScalarResult> Unless(Figure figure) const;

  // Indexed by Figure, so the array and the enumeration must change together.
  std::shared_ptr<SimScalarResult> figures_[kFigures];
  std::shared_ptr<SimFSKSymbolDeviationCollection> deviations_;
};

// The signal quality measurement "signalquality", named "<analysis>.signalquality".
class MOVRANE_API SimSignalQualityMeasurement final : public SimDemodMeasurement<ISignalQualityMeasurement> {
 public:
  static constexpr const char* kIdentifier = "signalquality";

  // The constructor is private, so outside code obtains a measurement through this function. The
  // delay is in milliseconds.
  static std::shared_ptr<SimSignalQualityMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                            Kestra::Simulation::SimAnalysis& analysis,
                                                            long long completionDelayMilliseconds = 20);
  std::shared_ptr<ISignalQualityResults> Results() override;
  std::shared_ptr<SimSignalQualityResults> SimResults() const;

 private:
  // Lets this one instantiation of the base reach the private constructor; friendship is not
  // inherited, so other classes derived from it gain nothing.
  friend class SimDemodMeasurement<ISignalQualityMeasurement>;
  SimSignalQualityMeasurement(std::shared_ptr<SimControl> control, std::string name,
                              std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
                              std::shared_ptr<SimDemodulation> demodulation);
  // Private here, yet a virtual call made through the base still arrives, since access is checked
  // against the static type of the call.
  void Produce(const DemodulationResult& result) override;

  // Kept as the concrete type, so SimResults needs no cast while Results converts to the interface
  // implicitly.
  std::shared_ptr<SimSignalQualityResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
