// The pulse analysis: the parameter block that all its measurements share, and the results table
// ("pulseresultstable") with one column of results per result type over the detected pulses.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "measurements/api.h"

namespace Orvanta::RF::Pelvane::PulseAnalysis {

namespace Shared = Kestra::Shared;

// The results of one pulse, by the column of the results table that shows them.
enum class PulseResultType : int {
  AvgON,
  PkPower,
  AvgTx,
  Width,
  Rise,
  Fall,
  RepInt,
  RepRate,
  DutyPct,
  DutyRatio,
  Ripple,
  RippleDB,
  Droop,
  DroopDB,
  Overshoot,
  OvershootDB,
  PpPhase,
  PpFreq,
  RMSFreqErr,
  PkFreqErr,
  RMSPhaseErr,
  PkPhaseErr,
  FreqDev,
  PhaseDev,
  IPRSidelobeAmplitude,
  IPRSidelobeOffsetTime,
  Time
};
inline constexpr int kPulseResultTypes = 27;
inline constexpr const char* kPulseResultTypeNames[kPulseResultTypes] = {"AvgON",
                                                                         "PkPower",
                                                                         "AvgTx",
                                                                         "Width",
                                                                         "Rise",
                                                                         "Fall",
                                                                         "RepInt",
                                                                         "RepRate",
                                                                         "DutyPct",
                                                                         "DutyRatio",
                                                                         "Ripple",
                                                                         "RippleDB",
                                                                         "Droop",
                                                                         "DroopDB",
                                                                         "Overshoot",
                                                                         "OvershootDB",
                                                                         "PpPhase",
                                                                         "PpFreq",
                                                                         "RMSFreqErr",
                                                                         "PkFreqErr",
                                                                         "RMSPhaseErr",
                                                                         "PkPhaseErr",
                                                                         "FreqDev",
                                                                         "PhaseDev",
                                                                         "IPRSidelobeAmplitude",
                                                                         "IPRSidelobeOffsetTime",
                                                                         "Time"};

// Member names of the enumerations of the shared parameters, in the enumerations' order.
inline constexpr const char* kPulseSignalTypeNames[] = {"LinearChirp", "CWConstantPhase", "CWChangingPhase",
                                                        "Other"};
inline constexpr const char* kPulseFrequencyOffsetTypeNames[] = {"Auto", "Manual"};
inline constexpr const char* kPulseFiftyPercentLevelNames[] = {"Voltage", "Power"};
inline constexpr const char* kPulseRiseFallNames[] = {"TenNinety", "TwentyEighty"};
inline constexpr const char* kPulsePointLocationMethodNames[] = {"PulseAverageAmplitude", "Independent"};
// Member 2 applies the filter bandwidth, member 1 the measurement bandwidth; any other member is
// the no-filter maximum-bandwidth setting.
inline constexpr const char* kPulseMeasurementFilterNames[] = {"NoFilterMaxBW", "NoFilter", "Gaussian"};
inline constexpr const char* kPulseMeasurementTimeMethodNames[] = {"Absolute", "Relative"};

// Which measurement-time block a measurement-time change applies to.
enum class PulseMeasurementTimeType : int {
  FreqDomain = 0,
  ImpulseResponse = 1,
  Droop = 2,
  Ripple = 3,
  Overshoot = 4
};
inline constexpr const char* kPulseMeasurementTimeTypeNames[] = {"FreqDomain", "ImpulseResponse", "Droop",
                                                                 "Ripple", "Overshoot"};

// One measurement-time block: where in each pulse a result is measured.
class PELGRIN_API IPulseMeasTime {
 public:
  virtual ~IPulseMeasTime();
  // Members kPulseMeasurementTimeMethodNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> TimeMethod() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> RefLevel() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> StartOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> AbsoluteLength() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> RelativeLength() = 0;
};

// The parameter block that every pulse measurement of an analysis shares.
class PELGRIN_API IPulseParameters {
 public:
  virtual ~IPulseParameters();
  // Members kPulseResultTypeNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> ResultType() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> PulseNumber() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> PowerThreshold() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TimeThreshold() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> SignalType() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> FrequencyOffsetType() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ManualFrequencyOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ChirpSlope() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> MeasurementFilter() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementFilterBW() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementBW() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> FiftyPercentLevel() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> PointLocationMethod() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> RiseFall() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> PhaseMeasurementLocation() = 0;
  // Members kPulseMeasurementTimeTypeNames.
  virtual std::shared_ptr<Shared::IEnumParameterBase> MeasTimeType() = 0;
  virtual std::shared_ptr<IPulseMeasTime> FreqDomainMeasTime() = 0;
  virtual std::shared_ptr<IPulseMeasTime> ImpulseResponseMeasTime() = 0;
  virtual std::shared_ptr<IPulseMeasTime> RippleMeasTime() = 0;
  virtual std::shared_ptr<IPulseMeasTime> OvershootMeasTime() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> EnableIPRAmpCorrection() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> IPRKeepOutTime() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> EnableMaxNumberOfPulses() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MaxNumberOfPulses() = 0;
};

// What every pulse measurement has beside its own interface.
class PELGRIN_API IPulseMeasurementBase {
 public:
  virtual ~IPulseMeasurementBase();
  virtual std::shared_ptr<IPulseParameters> SharedParameters() = 0;
};

class PELGRIN_API IResultsTableParameters {
 public:
  virtual ~IResultsTableParameters();
  // Whether the table shows the column of `type`.
  virtual std::shared_ptr<Shared::IBooleanParameter> GetEnableParameter(PulseResultType type) = 0;
};

// The results of each detected pulse.
class PELGRIN_API ISinglePulseResultCollection {
 public:
  virtual ~ISinglePulseResultCollection();
  // The number of pulses whose results the collection holds.
  virtual int Count() const = 0;
  // Null for a pulse index outside 0 to Count() - 1.
  virtual std::shared_ptr<Shared::IScalarResult> GetResult(PulseResultType type, int pulseIndex) = 0;
};

class PELGRIN_API IResultsTableResults {
 public:
  virtual ~IResultsTableResults();
  virtual std::shared_ptr<Shared::INumericParameter> TotalNumOfPulses() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ResultsAreValid() = 0;
  virtual std::shared_ptr<ISinglePulseResultCollection> SinglePulseResultsArray() = 0;
  // The measured carrier frequency.
  virtual std::shared_ptr<Shared::IScalarResult> PulseFrequency() = 0;
};

// The results table; Parameters and Results are never null.
class PELGRIN_API IResultsTableMeasurement : public Shared::IMeasurement {
 public:
  ~IResultsTableMeasurement() override;
  virtual std::shared_ptr<IResultsTableParameters> Parameters() = 0;
  virtual std::shared_ptr<IResultsTableResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::PulseAnalysis
