// The spurious search of the RF analysis ("spurious"): up to 20 frequency ranges, each with its
// filter, detector, thresholds and limit mask; the carrier used as power reference; the spurs
// found, the limit test's verdict and the spectrum.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "ristel/api.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {

// What every measurement range has: whether it is searched and its frequencies.
class RISTEL_API IMeasurementRange {
 public:
  virtual ~IMeasurementRange();
  virtual std::shared_ptr<Kestra::Shared::IBooleanParameter> Enabled() = 0;
  virtual std::shared_ptr<Kestra::Shared::INumericParameter> StartFrequency() = 0;
  virtual std::shared_ptr<Kestra::Shared::INumericParameter> StopFrequency() = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious {

namespace Shared = Kestra::Shared;

// The most ranges a search has.
inline constexpr std::size_t kMaximumRanges = 20;

// Member names of the enumerated parameters (FilterShape, Detector and CarrierDetector hold
// member names of the Filter and DetectorType enumerations).
inline constexpr const char* kWhichLimitsNames[] = {"Shaded", "Line", "Off"};
inline constexpr const char* kWhichRangesNames[] = {"Multi", "Single"};
inline constexpr const char* kLimitTypeNames[] = {"Absolute", "Relative", "AbsAndRel", "AbsOrRel", "Off"};
inline constexpr const char* kWhichSpursNames[] = {"All", "OverLimitOnly"};
inline constexpr const char* kPowerReferenceNames[] = {"Carrier", "Manual", "None"};
inline constexpr const char* kTracePointsNames[] = {"Points801", "Points2401", "Points4001", "Points8001",
                                                    "Points10401"};
inline constexpr const char* kTraceProcessingNames[] = {"MaxHold", "Average", "None"};
inline constexpr const char* kSignalPathNames[] = {"Auto", "MaximizeDynamicRange", "MinimizeNoise",
                                                   "MinimizeSweep"};

class RISTEL_API ISpuriousScaleParameters {
 public:
  virtual ~ISpuriousScaleParameters();
  // Writing true rescales that axis.
  virtual std::shared_ptr<Shared::IBooleanParameter> FrequencyAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> LogFrequencyDisplay() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FrequencyStart() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FrequencyStop() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TopOfGraph() = 0;
};

// The one trace of the search: held or averaged over several sweeps.
class RISTEL_API ISpuriousTraceParameters : public Shared::IProcessedTraceParameters {
 public:
  ~ISpuriousTraceParameters() override;
  virtual std::shared_ptr<Shared::IBooleanParameter> FreezeInView() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> MultiTraceProcessing() = 0;
};

// One range of the search. The limits are lines from the range's start to its stop frequency.
class RISTEL_API ISpuriousMeasurementRange : public IMeasurementRange {
 public:
  ~ISpuriousMeasurementRange() override;
  virtual std::shared_ptr<Shared::IEnumParameterBase> FilterShape() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> Detector() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FilterBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VideoBandwidth() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VideoBandwidthEnable() = 0;
  // A peak counts as a spur when it lies above the threshold and rises by the excursion.
  virtual std::shared_ptr<Shared::INumericParameter> SpurAbsoluteThreshold() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> SpurExcursion() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> AbsoluteLimitStart() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> AbsoluteLimitStop() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> RelativeLimitStart() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> RelativeLimitStop() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> LimitTypeSelection() = 0;
};

// The range table.
class RISTEL_API ISpuriousMeasurementRangeCollection {
 public:
  virtual ~ISpuriousMeasurementRangeCollection();
  virtual std::size_t Count() const = 0;
  // Range `index + 1`; null beyond the table.
  virtual std::shared_ptr<ISpuriousMeasurementRange> Item(std::size_t index) = 0;
  // The numbers (from 1) of the enabled ranges whose frequencies overlap another enabled range;
  // `conflicts` tells whether there are any. Null when the table cannot be checked.
  virtual std::optional<std::vector<int>> CheckForFrequencyConflicts(bool& conflicts) = 0;
  // The table as the application's CSV form; a file that cannot be read or written, or a table
  // that is not one, throws and leaves the ranges as they were.
  virtual void LoadCSV(const std::string& path) = 0;
  virtual void SaveCSV(const std::string& path) = 0;
};

class RISTEL_API ISpuriousParameters {
 public:
  virtual ~ISpuriousParameters();
  virtual std::shared_ptr<ISpuriousScaleParameters> Scale() = 0;
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> ShowLimits() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> WhichRanges() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> SignalPath() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> IncludeSpurs() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> PowerReference() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> CarrierDetector() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> NumberTracePoints() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> SpurNumber() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ReferencePowerLevel() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> CarrierFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> CarrierChannelWidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> CarrierResolutionBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> CarrierIntegrationBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> CarrierThreshold() = 0;
  // Writing true clears the results.
  virtual std::shared_ptr<Shared::IBooleanParameter> Reset() = 0;
  virtual std::shared_ptr<ISpuriousTraceParameters> TraceParameters() = 0;
  virtual std::shared_ptr<ISpuriousMeasurementRangeCollection> Ranges() = 0;
};

// The verdict of the limit test: 0 when every spur lies within its range's limits, any other
// value when one does not.
class RISTEL_API ILimitTestResult {
 public:
  virtual ~ILimitTestResult();
  virtual int Value() const = 0;
};

// One spur found: the range it lies in (its number as text) and its figures.
class RISTEL_API ISpurious {
 public:
  virtual ~ISpurious();
  virtual std::string Range() const = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Frequency() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> RelativeFrequency() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakAbsoluteAmplitude() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakRelativeAmplitude() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> LimitAtPeakAbsolute() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> LimitAtPeakRelative() = 0;
  virtual bool ViolatesLimits() const = 0;
};

// The spurs of the latest search, in frequency order.
class RISTEL_API ISpurii {
 public:
  virtual ~ISpurii();
  virtual std::size_t Count() const = 0;
  // Spur `n`, from 1; null outside 1 to Count().
  virtual std::shared_ptr<ISpurious> Item(std::size_t n) = 0;
};

class RISTEL_API ISpuriousResults {
 public:
  virtual ~ISpuriousResults();
  virtual std::shared_ptr<ILimitTestResult> LimitTestResult() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> ReferencePower() = 0;
  virtual std::shared_ptr<ISpurii> SpurCollection() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Waveform() = 0;
};

// Analysis() is the analysis's system parameters (an IPelvaneAnalysisParameters).
class RISTEL_API ISpuriousMeasurement : public Shared::IMeasurement {
 public:
  ~ISpuriousMeasurement() override;
  virtual std::shared_ptr<ISpuriousParameters> Parameters() = 0;
  virtual std::shared_ptr<ISpuriousResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious
