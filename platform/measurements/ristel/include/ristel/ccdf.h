// The CCDF measurement of the RF analysis ("ccdf"): how often the signal's power exceeds its
// average by a given level. Its display with three traces, the measurement bandwidth and time,
// the read-outs and the results: the summary figures and the curves.
#pragma once

#include <memory>

#include "kestra/analysis.h"
#include "kestra/parameters.h"
#include "kestra/results.h"
#include "kestra/traces.h"
#include "ristel/api.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF {

namespace Shared = Kestra::Shared;

// How long the measurement accumulates: one acquisition, a total time, or without end.
enum class MeasurementTimeMethodType : int { Single = 0, TotalTime = 1, Continuous = 2 };
// Member names of the MeasTimeMethodType parameter, in the order of the values above.
inline constexpr const char* kMeasurementTimeMethodNames[] = {"Single", "TotalTime", "Continuous"};

// The unit types the results are held in: the average power in dBm, the probability of the
// average power in percent, the peak-to-average ratio and the tabular levels in dB above the
// average power.
inline constexpr int kUnitDbm = 3;
inline constexpr int kUnitDecibel = 14;
inline constexpr int kUnitPercent = 17;

// A trace of the display: shown, active (the one the read-outs use), frozen, and whether its
// saved copy is shown.
class RISTEL_API ICCDFTraceParameters : public Shared::ITraceParameters,
                                        public Shared::ISavableTraceParameters {
 public:
  ~ICCDFTraceParameters() override;
};

// Trace1 the latest curve, Trace2 the curve accumulated since the last reset, Trace3 the
// Gaussian reference curve.
class RISTEL_API ICCDFTraces {
 public:
  virtual ~ICCDFTraces();
  virtual std::shared_ptr<ICCDFTraceParameters> Trace1() = 0;
  virtual std::shared_ptr<ICCDFTraceParameters> Trace2() = 0;
  virtual std::shared_ptr<ICCDFTraceParameters> Trace3() = 0;
};

// ReadoutX is a probability (percent) on the active trace; MeasTimeMethodType holds a member
// name of kMeasurementTimeMethodNames; TotalTime (seconds) applies to TotalTime only; writing
// true to ResetAccumulating restarts the accumulation.
class RISTEL_API ICCDFParameters {
 public:
  virtual ~ICCDFParameters();
  virtual std::shared_ptr<Shared::IGraphParameters> Graph() = 0;
  virtual std::shared_ptr<ICCDFTraces> Traces() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> ReadoutX() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> MeasurementBandwidth() = 0;
  virtual std::shared_ptr<Shared::INumericParameter> TotalTime() = 0;
  virtual std::shared_ptr<Shared::IEnumParameterBase> MeasTimeMethodType() = 0;
  virtual std::shared_ptr<Shared::IBooleanParameter> ResetAccumulating() = 0;
};

// The latest results. ResultsAreValid is false until an acquisition produced them. ReadoutY is
// the level (dB above the average power) at which the active trace reaches ReadoutX. The curves
// give per point the level (x, dB) and the probability (y, percent) that the power exceeds the
// average by that level; TracePercent is the curve a client asked for last.
class RISTEL_API ICCDFResults {
 public:
  virtual ~ICCDFResults();
  virtual std::shared_ptr<Shared::IBooleanParameter> ResultsAreValid() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> AveragePower() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> AveragePercent() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> PeakToAverage() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Tabular10Percent() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Tabular1Percent() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Tabular0Point1Percent() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Tabular0Point01Percent() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Tabular0Point001Percent() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> Tabular0Point0001Percent() = 0;
  virtual std::shared_ptr<Shared::IScalarResult> ReadoutY() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace1() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace2() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> Trace3() = 0;
  virtual std::shared_ptr<Shared::IWaveformResult> TracePercent() = 0;
};

class RISTEL_API ICCDFMeasurement : public Shared::IMeasurement {
 public:
  ~ICCDFMeasurement() override;
  virtual std::shared_ptr<ICCDFParameters> Parameters() = 0;
  virtual std::shared_ptr<ICCDFResults> Results() = 0;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF
