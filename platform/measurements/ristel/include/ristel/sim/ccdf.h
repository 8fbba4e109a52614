// The simulated CCDF measurement "ccdf": its settings with ranges and verdicts, three traces of
// which one is active, and results that each acquisition round of its analysis produces from the
// CCDF result blocks of a noise-like signal clipped at its crest factor.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kestra/event.h"
#include "kestra/sim/analysis.h"
#include "kestra/sim/parameters.h"
#include "kestra/sim/results.h"
#include "kestra/sim/rounds.h"
#include "kestra/sim/system.h"
#include "kestra/sim/traces.h"
#include "ombrel/ccdf_blocks.h"
#include "ristel/ccdf.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF::Simulation {

using Kestra::Simulation::SimBooleanParameter;
using Kestra::Simulation::SimControl;
using Kestra::Simulation::SimEnumParameter;
using Kestra::Simulation::SimNumericParameter;
using Kestra::Simulation::SimObject;
using Kestra::Simulation::SimScalarResult;
using Kestra::Simulation::SimWaveformResult;

// The simulated signal of acquisition `round`: its summary figures and its curve, the levels in
// steps of kLevelStep dB from 0 to kLevelSpan dB above the average power.
inline constexpr double kLevelStep = 0.1;
inline constexpr double kLevelSpan = 12.0;
DSPLWrapper::CCDFResultsBlk RISTEL_API SimulatedSignal(int round);
// The curve of a noise-like (Gaussian) signal on the same levels.
DSPLWrapper::CCDFGaussRefBlk RISTEL_API GaussianReference();

class RISTEL_API SimCCDFTrace final : public SimObject, public ICCDFTraceParameters {
 public:
  SimCCDFTrace(std::shared_ptr<SimControl> control, std::string name, bool enabled, bool active);
  std::shared_ptr<Shared::IBooleanParameter> Enable() override;
  std::shared_ptr<Shared::IBooleanParameter> Active() override;
  std::shared_ptr<Shared::IBooleanParameter> FreezeInView() override;
  std::shared_ptr<Shared::IBooleanParameter> ShowSavedTrace() override;
  std::shared_ptr<SimBooleanParameter> SimActive() const;

 private:
  std::shared_ptr<SimBooleanParameter> enable_, active_, freeze_, showSaved_;
};

// "<parameters>.Traces.Trace<n>"; one trace is active at a time: activating one deactivates the
// others. Trace 1 is active at first.
class RISTEL_API SimCCDFTraces final : public SimObject, public ICCDFTraces {
 public:
  SimCCDFTraces(std::shared_ptr<SimControl> control, std::string name);
  ~SimCCDFTraces() override;
  std::shared_ptr<ICCDFTraceParameters> Trace1() override;
  std::shared_ptr<ICCDFTraceParameters> Trace2() override;
  std::shared_ptr<ICCDFTraceParameters> Trace3() override;
  // 1 to 3.
  int ActiveTrace() const;

 private:
  void Activated(std::size_t index);

  std::vector<std::shared_ptr<SimCCDFTrace>> traces_;
  std::vector<Kestra::Shared::EventToken> tokens_;
};

// "<measurement>.Parameters.<member>"; every member answers null when scripted missing.
class RISTEL_API SimCCDFParameters final : public SimObject, public ICCDFParameters {
 public:
  SimCCDFParameters(std::shared_ptr<SimControl> control, std::string name);
  std::shared_ptr<Shared::IGraphParameters> Graph() override;
  std::shared_ptr<ICCDFTraces> Traces() override;
  std::shared_ptr<Shared::INumericParameter> ReadoutX() override;
  std::shared_ptr<Shared::INumericParameter> MeasurementBandwidth() override;
  std::shared_ptr<Shared::INumericParameter> TotalTime() override;
  std::shared_ptr<Shared::IEnumParameterBase> MeasTimeMethodType() override;
  std::shared_ptr<Shared::IBooleanParameter> ResetAccumulating() override;
  std::shared_ptr<SimCCDFTraces> SimTraces() const;
  // Whether a client wrote true to ResetAccumulating since the last call; clears the request.
  bool TakeResetRequest();

 private:
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const {
    return Control().IsMissing(object->Name()) ? nullptr : object;
  }

  std::shared_ptr<Kestra::Simulation::SimGraphParameters> graph_;
  std::shared_ptr<SimCCDFTraces> traces_;
  std::shared_ptr<SimNumericParameter> readoutX_, bandwidth_, totalTime_;
  std::shared_ptr<SimEnumParameter> method_;
  std::shared_ptr<SimBooleanParameter> reset_;
};

// "<measurement>.Results"; not valid, with invalid scalars and empty curves, until the first
// acquisition. Each scalar is held in its unit type (kUnitDbm, kUnitPercent, kUnitDecibel).
class RISTEL_API SimCCDFResults final : public SimObject, public ICCDFResults {
 public:
  SimCCDFResults(std::shared_ptr<SimControl> control, std::string name, SimCCDFParameters& parameters);
  std::shared_ptr<Shared::IBooleanParameter> ResultsAreValid() override;
  std::shared_ptr<Shared::IScalarResult> AveragePower() override;
  std::shared_ptr<Shared::IScalarResult> AveragePercent() override;
  std::shared_ptr<Shared::IScalarResult> PeakToAverage() override;
  std::shared_ptr<Shared::IScalarResult> Tabular10Percent() override;
  std::shared_ptr<Shared::IScalarResult> Tabular1Percent() override;
  std::shared_ptr<Shared::IScalarResult> Tabular0Point1Percent() override;
  std::shared_ptr<Shared::IScalarResult> Tabular0Point01Percent() override;
  std::shared_ptr<Shared::IScalarResult> Tabular0Point001Percent() override;
  std::shared_ptr<Shared::IScalarResult> Tabular0Point0001Percent() override;
  // Read from the active trace at the current ReadoutX, by linear interpolation between the
  // curve's points; invalid when the curve never falls to ReadoutX.
  std::shared_ptr<Shared::IScalarResult> ReadoutY() override;
  std::shared_ptr<Shared::IWaveformResult> Trace1() override;
  std::shared_ptr<Shared::IWaveformResult> Trace2() override;
  std::shared_ptr<Shared::IWaveformResult> Trace3() override;
  std::shared_ptr<Shared::IWaveformResult> TracePercent() override;

  // The results of acquisition `round`: Trace1 its curve, Trace2 the mean of the curves since
  // the accumulation last restarted (`restart` restarts it with this round), Trace3 the Gaussian
  // reference.
  void Produce(int round, bool restart);

 private:
  std::shared_ptr<SimScalarResult> Scalar(const std::string& member, int unitType);
  template <class T>
  std::shared_ptr<T> Unless(const std::shared_ptr<T>& object) const {
    return Control().IsMissing(object->Name()) ? nullptr : object;
  }

  SimCCDFParameters& parameters_;
  std::shared_ptr<SimBooleanParameter> valid_;
  std::shared_ptr<SimScalarResult> averagePower_, averagePercent_, peakToAverage_;
  std::vector<std::shared_ptr<SimScalarResult>> tabular_;
  std::shared_ptr<SimWaveformResult> trace1_, trace2_, trace3_, tracePercent_;
  std::mutex mutex_;
  std::vector<double> accumulated_;
  int accumulatedRounds_ = 0;
};

// The measurement "ccdf", named "<analysis>.ccdf".
class RISTEL_API SimCCDFMeasurement final : public Kestra::Simulation::SimMeasurementOf<ICCDFMeasurement> {
 public:
  static constexpr const char* kIdentifier = "ccdf";

  // Runs the measurement in `analysis` of `system` and opens its window "ccdf|0" in the
  // analysis's chain. The analysis gains the result collection "ccdf": it completes
  // `completionDelayMilliseconds` into each acquisition round, after this measurement has
  // produced the round's results.
  static std::shared_ptr<SimCCDFMeasurement> Start(Kestra::Simulation::SimSystem& system,
                                                   Kestra::Simulation::SimAnalysis& analysis,
                                                   long long completionDelayMilliseconds = 20);
  std::shared_ptr<ICCDFParameters> Parameters() override;
  std::shared_ptr<ICCDFResults> Results() override;
  std::shared_ptr<SimCCDFParameters> SimParameters() const;

 private:
  SimCCDFMeasurement(std::shared_ptr<SimControl> control, std::string name,
                     std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis);
  void Produce();

  std::shared_ptr<SimCCDFParameters> parameters_;
  std::shared_ptr<SimCCDFResults> results_;
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF::Simulation
