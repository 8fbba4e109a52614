// The adjacent-channel power measurement of the RF analysis ("acpr") and its multi-carrier
// variant ("mcpr"): settings, the channel list and the power results.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "ristel/api.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR {

namespace Shared = Kestra::Shared;

// Member names of the AverageMode parameter.
inline constexpr const char* kAverageTypeNames[] = {"Off", "TimeDomain", "FreqDomain"};
// Member names of the Optimization parameter.
inline constexpr const char* kOptimizationNames[] = {"OptimizeForRealtimeBW", "OptimizeForDynamicRange"};
// Member names of the NumberTracePoints parameter; the number is the count of trace points.
inline constexpr const char* kTracePointsNames[] = {"Points801", "Points2401", "Points4001", "Points8001",
                                                    "Points10401"};

// The graph switches of the measurement's display.
class RISTEL_API IACPRGraphParameters : public Shared::IGraphParameters {
 public:
  ~IACPRGraphParameters() override;
  virtual std::shared_ptr<Shared::IBooleanParameter> ShowPowerLevelsInGraph() = 0;
};

// One channel of the measurement: a main channel or an adjacent one.
class RISTEL_API IACPRChannelParameters {
 public:
  virtual ~IACPRChannelParameters();
  virtual std::string Name() const = 0;
  virtual bool IsMain() const = 0;
  // A main channel that the reference power leaves out.
  virtual bool Inactive() const = 0;
};

// The channels in the application's order: the lower adjacent channels (farthest first), the
// main channels, the upper adjacent channels (nearest first).
class RISTEL_API IACPRChannelParametersCollection {
 public:
  virtual ~IACPRChannelParametersCollection();
  virtual std::vector<std::shared_ptr<IACPRChannelParameters>> ChannelParameters() = 0;
};

// The settings both variants share. ChannelFilter holds an ACPRFilterType member name.
class RISTEL_API IACPRParameters {
 public:
  virtual ~IACPRParameters();
  virtual std::shared_ptr<Shared::INumericParameter> CenterFrequency() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> Span() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> RBW() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VideoBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> StepSize() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ChipRate() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> RRCRolloff() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> Averages() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FrequencyScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> FrequencyOffset() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> VerticalScale() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TopOfGraph() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VideoBandwidthEnable() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> CorrectForNoiseFloor() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> FrequencyResetScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> FrequencyAutoScale() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> VerticalAutoScale() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> AverageMode() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> Optimization() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> NumberTracePoints() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> ChannelFilter() = 0;
  virtual std::shared_ptr<IACPRGraphParameters> Graph() = 0;
  virtual std::shared_ptr<Shared::ITraceParametersCollection> GenericTraces() = 0;
  virtual std::shared_ptr<IACPRChannelParametersCollection> ChannelParametersCollection() = 0;
};

// The adjacent-channel variant: one main channel and NumberOfPairs adjacent pairs around it.
class RISTEL_API IBasicACPRParameters : public IACPRParameters {
 public:
  ~IBasicACPRParameters() override;
  virtual std::shared_ptr<Shared::INumericParameter> ChannelBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ChannelSpacing() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> NumberOfPairs() = 0;
};

// The multi-carrier variant: MainCount main channels ("M1" ...) and adjacent pairs of their own.
class RISTEL_API IAdvancedACPRParameters : public IACPRParameters {
 public:
  ~IAdvancedACPRParameters() override;
  virtual std::shared_ptr<Shared::INumericParameter> MainBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MainSpacing() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MainCount() = 0;
  // 0: the total of the active main channels; n: main channel n.
  virtual std::shared_ptr<Shared::INumericParameter> ReferenceChannel() = 0;
  // One element per main channel; nonzero marks it inactive.
  virtual std::shared_ptr<Shared::IArrayParameter> InactiveMains() = 0;
  // Adds an adjacent pair `offset` from the outer main channels' centres, `bandwidth` wide.
  virtual Shared::SetVal AddAdjacentPair(double offset, double bandwidth) = 0;
  // Removes the pair that holds the channel of this name ("L2" or "U2": pair 2); Invalid for a
  // name that no adjacent channel has.
  virtual Shared::SetVal DeleteAdjacentPair(const std::string& channelName) = 0;
};

// The latest results; GetChannelPower is null for a name that no channel has.
class RISTEL_API IACPRResults {
 public:
  virtual ~IACPRResults();
  virtual std::shared_ptr<Shared::IScalarResult> ReferencePower() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> GetChannelPower(const std::string& channelName) = 0;
  virtual std::shared_ptr<Shared::IScalarResult> ActualResolutionBandwidth() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> SpectrumTrace() = 0;
};

class RISTEL_API IACPRMeasurement : public Shared::IMeasurement {
 public:
  ~IACPRMeasurement() override;
  virtual std::shared_ptr<IACPRParameters> Parameters() = 0;
  virtual std::shared_ptr<IACPRResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR
