// The simulated CCDF measurement: its signal model, settings, traces, results and acquisition.
#include <algorithm>
#include <cmath>
#include <optional>

#include "../../sim/settings.h"
#include "ristel/sim/ccdf.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF::Simulation {

namespace {

namespace Sim = Measurements::Simulation;
using Shared::WaveformPoint;

constexpr double kAveragePower = -10.0;  // dBm
// Moved by kCrestRipple, the limit stays between 9.8 and 10.2 dB.
constexpr double kCrestFactor = 10.0;    // dB above the average power that the signal never exceeds
constexpr double kRipple = 0.05;         // dB by which the average power moves from round to round
constexpr double kCrestRipple = 0.2;     // dB by which the crest factor moves from round to round
// The probabilities (percent) of the six tabular levels.
constexpr double kTabularPercent[] = {10.0, 1.0, 0.1, 0.01, 0.001, 0.0001};

// The grid runs from 0 dB to kLevelSpan with both ends counted, hence the + 1. Rounding instead of
// truncating keeps a quotient that lands just below a whole number from losing the last point: a
// span of 20 with a step of 0.1 would give 201 points.
std::size_t LevelCount() {
  return static_cast<std::size_t>(std::lround(kLevelSpan / kLevelStep)) + 1;
}

// Multiplying the index by the step, rather than adding the step repeatedly, keeps rounding errors
// from building up along the axis. The signal and the Gaussian reference both take their x values
// from here, so their curves share one grid.
double Level(std::size_t index) {
  return kLevelStep * static_cast<double>(index);
}

// The probability (percent) that a Gaussian signal's power exceeds its average by `level` dB:
// its power is exponentially distributed.
double GaussianPercent(double level) {
  // The inner power turns dB into a ratio to the average. At 0 dB the ratio is 1 and the result
  // 100/e, about 36.8 percent; at 10 dB the ratio is 10 and the result about 0.0045 percent.
  return 100.0 * std::exp(-std::pow(10.0, level / 10.0));
}

// The level (dB) that a Gaussian signal exceeds with probability `percent`.
double GaussianLevel(double percent) {
  // Inverse of GaussianPercent: 10 percent gives ln(10) = 2.303, or 3.62 dB, and 0.0001 percent
  // gives 11.40 dB. `percent` must lie strictly between 0 and 100, since at either end a logarithm
  // has no finite value.
  return 10.0 * std::log10(std::log(100.0 / percent));
}

// Pairs levels with probabilities and stops at the shorter vector. Each point carries the same
// value as its maximum and minimum, because these curves are single lines without a spread.
std::vector<WaveformPoint> Curve(const std::vector<float>& x, const std::vector<float>& y) {
  std::vector<WaveformPoint> points;
  for (std::size_t i = 0; i < x.size() && i < y.size(); ++i) points.push_back({x[i], y[i], y[i]});
  return points;
}

// The level at which the curve falls to `percent`, or nothing when it never does.
std::optional<double> LevelAt(const Shared::IWaveform& curve, double percent) {
  // Starts at the second point because each step looks at a pair; a curve with fewer than two
  // points gives nothing.
  for (std::size_t i = 1; i < curve.Count(); ++i) {
    const auto before = curve.Point(i - 1), after = curve.Point(i);
    // Accepts a pair when the curve comes down through `percent` between its points. Flat pairs
    // are skipped as well, which keeps the division below from having a zero divisor.
    if (before.yMaximum < percent || after.yMaximum > percent || before.yMaximum == after.yMaximum) continue;
    // Linear interpolation: between 2 percent at 8 dB and 1 percent at 9 dB, a request for 1.5
    // percent gives 8 + (-0.5) * 1 / (-1) = 8.5 dB.
    return before.x + (percent - before.yMaximum) * (after.x - before.x) / (after.yMaximum - before.yMaximum);
  }
  // Reached, for example, when 50 percent is asked of a curve that already starts at 36.8 percent.
  return std::nullopt;
}

}  // namespace

// Builds one round's raw results. The round number is the sole input and there is no random part,
// so the same round gives the same block again.
DSPLWrapper::CCDFResultsBlk SimulatedSignal(int round) {
  const double crest = kCrestFactor + kCrestRipple * std::sin(static_cast<double>(round));
  DSPLWrapper::CCDFResultsBlk block;
  block.avePwr = static_cast<float>(kAveragePower + kRipple * std::sin(static_cast<double>(round)));
  // The share of time above the average itself, about 36.8 percent, the same in each round.
  block.avePwrProb = static_cast<float>(GaussianPercent(0.0));
  block.peak2AveRatio = static_cast<float>(crest);
  // Levels above the crest factor are cut to it, as the signal does not go higher. In round 0,
  // with a crest of 10 dB, the first four levels are about 3.62, 6.63, 8.39 and 9.64 dB, while
  // 10.61 and 11.40 both become 10. The order of kTabularPercent fixes the order of the results.
  for (const double percent : kTabularPercent)
    block.tabularResults.push_back(static_cast<float>(std::min(GaussianLevel(percent), crest)));
  for (std::size_t i = 0; i < LevelCount(); ++i) {
    block.xData.push_back(static_cast<float>(Level(i)));
    // From the crest factor on, the probability is exactly zero, so the curve drops from the
    // Gaussian value to 0 within one grid step.
    block.yData.push_back(Level(i) < crest ? static_cast<float>(GaussianPercent(Level(i))) : 0.0f);
  }
  return block;
}

// The same formula and grid as the signal but without the crest limit, so the two curves coincide
// below the crest and part from there on.
DSPLWrapper::CCDFGaussRefBlk GaussianReference() {
  DSPLWrapper::CCDFGaussRefBlk block;
  for (std::size_t i = 0; i < LevelCount(); ++i) {
    block.xData.push_back(static_cast<float>(Level(i)));
    block.yData.push_back(static_cast<float>(GaussianPercent(Level(i))));
  }
  return block;
}

SimCCDFTrace::SimCCDFTrace(std::shared_ptr<SimControl> control, std::string name, bool enabled, bool active)
    : SimObject(control, name),
      enable_(Sim::Boolean(control, name + ".Enable", enabled)),
      active_(Sim::Boolean(control, name + ".Active", active)),
      freeze_(Sim::Boolean(control, name + ".FreezeInView", false)),
      showSaved_(Sim::Boolean(control, name + ".ShowSavedTrace", false)) {}

std::shared_ptr<Shared::IBooleanParameter> SimCCDFTrace::Enable() {
  return enable_;
}
std::shared_ptr<Shared::IBooleanParameter> SimCCDFTrace::Active() {
  return active_;
}
std::shared_ptr<Shared::IBooleanParameter> SimCCDFTrace::FreezeInView() {
  return freeze_;
}
std::shared_ptr<Shared::IBooleanParameter> SimCCDFTrace::ShowSavedTrace() {
  return showSaved_;
}
// Gives the concrete parameter, on which SimCCDFTraces can watch changes and assign values.
std::shared_ptr<SimBooleanParameter> SimCCDFTrace::SimActive() const {
  return active_;
}

// Keeps at most one trace active after an activation, like a group of radio buttons. At the start
// Trace1 is the active one, and Trace1 and Trace3 are enabled while Trace2 is not.
SimCCDFTraces::SimCCDFTraces(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name) {
  for (std::size_t i = 0; i < 3; ++i) {
    traces_.push_back(
        std::make_shared<SimCCDFTrace>(control, name + ".Trace" + std::to_string(i + 1), i != 1, i == 0));
    // Tokens are stored in the same order as the traces, which the destructor relies on to pair
    // them. The handler captures `this` and so must be removed before the object goes.
    tokens_.push_back(
        traces_[i]->SimActive()->ValueChanged().Add([this, i](Shared::IParameter*) { Activated(i); }));
  }
}

// The parameters are shared and may outlive this object; a handler left on one of them would call
// into a destroyed object.
SimCCDFTraces::~SimCCDFTraces() {
  for (std::size_t i = 0; i < traces_.size(); ++i) traces_[i]->SimActive()->ValueChanged().Remove(tokens_[i]);
}

std::shared_ptr<ICCDFTraceParameters> SimCCDFTraces::Trace1() {
  return traces_[0];
}
std::shared_ptr<ICCDFTraceParameters> SimCCDFTraces::Trace2() {
  return traces_[1];
}
std::shared_ptr<ICCDFTraceParameters> SimCCDFTraces::Trace3() {
  return traces_[2];
}

// Returns a number from 1 to 3, not an index. When no trace is active, as after switching off the
// active one, Trace1 stands in.
int SimCCDFTraces::ActiveTrace() const {
  for (std::size_t i = 0; i < traces_.size(); ++i)
    if (traces_[i]->SimActive()->Value()) return static_cast<int>(i) + 1;
  return 1;
}

void SimCCDFTraces::Activated(std::size_t index) {
  // A change to false ends here. Switching the others off below therefore cannot cascade, and
  // switching off the active trace does not choose a successor.
  if (!traces_[index]->SimActive()->Value()) return;
  for (std::size_t i = 0; i < traces_.size(); ++i)
    if (i != index) traces_[i]->SimActive()->Assign(false);
}

SimCCDFParameters::SimCCDFParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      traces_(std::make_shared<SimCCDFTraces>(control, name + ".Traces")),
      readoutX_(Sim::Numeric(control, name + ".ReadoutX", 1.0, 0.0001, 100.0)),
      bandwidth_(Sim::Numeric(control, name + ".MeasurementBandwidth", 10e6, 1e3, 40e6)),
      totalTime_(Sim::Numeric(control, name + ".TotalTime", 1.0, 1e-3, 100.0)),
      method_(Sim::Enumeration(control, name + ".MeasTimeMethodType", kMeasurementTimeMethodNames,
                               kMeasurementTimeMethodNames[0])),
      reset_(Sim::Boolean(control, name + ".ResetAccumulating", false)) {}

std::shared_ptr<Shared::IGraphParameters> SimCCDFParameters::Graph() {
  return Unless(graph_);
}
std::shared_ptr<ICCDFTraces> SimCCDFParameters::Traces() {
  return Unless(traces_);
}
// A probability in percent, despite the X in its name: ReadoutY looks up the level at which the
// active curve falls to it.
std::shared_ptr<Shared::INumericParameter> SimCCDFParameters::ReadoutX() {
  return Unless(readoutX_);
}
std::shared_ptr<Shared::INumericParameter> SimCCDFParameters::MeasurementBandwidth() {
  return Unless(bandwidth_);
}
std::shared_ptr<Shared::INumericParameter> SimCCDFParameters::TotalTime() {
  return Unless(totalTime_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimCCDFParameters::MeasTimeMethodType() {
  return Unless(method_);
}
std::shared_ptr<Shared::IBooleanParameter> SimCCDFParameters::ResetAccumulating() {
  return Unless(reset_);
}
// The concrete traces, handed out directly so that ReadoutY can ask which one is active.
std::shared_ptr<SimCCDFTraces> SimCCDFParameters::SimTraces() const {
  return traces_;
}

// Reads the request and clears it in one go, so one request restarts the accumulation in one round
// rather than in each later one.
bool SimCCDFParameters::TakeResetRequest() {
  if (!reset_->Value()) return false;
  reset_->Assign(false);
  return true;
}

// Holds a reference to the parameters, not a share in them, so they must live as long as these
// results are read. SimCCDFMeasurement owns both.
SimCCDFResults::SimCCDFResults(std::shared_ptr<SimControl> control, std::string name,
                               SimCCDFParameters& parameters)
    : SimObject(control, name),
      parameters_(parameters),
      valid_(Sim::Boolean(control, name + ".ResultsAreValid", false)),
      averagePower_(Scalar("AveragePower", kUnitDbm)),
      averagePercent_(Scalar("AveragePercent", kUnitPercent)),
      peakToAverage_(Scalar("PeakToAverage", kUnitDecibel)),
      trace1_(std::make_shared<SimWaveformResult>(control, name + ".Trace1")),
      trace2_(std::make_shared<SimWaveformResult>(control, name + ".Trace2")),
      trace3_(std::make_shared<SimWaveformResult>(control, name + ".Trace3")),
      tracePercent_(std::make_shared<SimWaveformResult>(control, name + ".TracePercent")) {
  // The order must match kTabularPercent: Produce fills the entries by index, and the tabular
  // accessors read them by fixed index, 0 for 10 percent up to 5 for 0.0001 percent.
  for (const char* member : {"Tabular10Percent", "Tabular1Percent", "Tabular0Point1Percent",
                             "Tabular0Point01Percent", "Tabular0Point001Percent", "Tabular0Point0001Percent"})
    tabular_.push_back(Scalar(member, kUnitDecibel));
}

// Used in the initializer list above, which works because it needs just the name and control of
// the SimObject base, already constructed by then.
std::shared_ptr<SimScalarResult> SimCCDFResults::Scalar(const std::string& member, int unitType) {
  auto result = std::make_shared<SimScalarResult>(SharedControl(), Name() + "." + member);
  result->Set(0.0, 0);
  result->SetUnitType(unitType);
  return result;
}

std::shared_ptr<Shared::IBooleanParameter> SimCCDFResults::ResultsAreValid() {
  return Unless(valid_);
}
std::shared_ptr<Shared::IScalarResult> SimCCDFResults::AveragePower() {
  return Unless(averagePower_);
}
std::shared_ptr<Shared::IScalarResult> SimCCDFResults::AveragePercent() {
  return Unless(averagePercent_);
}
std::shared_ptr<Shared::IScalarResult> SimCCDFResults::PeakToAverage() {
  return Unless(peakToAverage_);
}
std::shared_ptr<Shared::IScalarResult> SimCCDFResults::Tabular10Percent() {
  return Unless(tabular_[0]);
}
std::shared_ptr<Shared::IScalarResult> SimCCDFResults::Tabular1Percent() {
  return Unless(tabular_[1]);
}
std::shared_ptr<Shared::IScalarResult> SimCCDFResults::Tabular0Point1Percent() {
  return Unless(tabular_[2]);
}
std::shared_ptr<Shared::IScalarResult> SimCCDFResults::Tabular0Point01Percent() {
  return Unless(tabular_[3]);
}
std::shared_ptr<Shared::IScalarResult> SimCCDFResults::Tabular0Point001Percent() {
  return Unless(tabular_[4]);
}
std::shared_ptr<Shared::IScalarResult> SimCCDFResults::Tabular0Point0001Percent() {
  return Unless(tabular_[5]);
}

// Computed anew on each call from the active trace's latest curve and the current ReadoutX. The
// returned object is a snapshot: later rounds do not update it. Its value is a level in dB.
std::shared_ptr<Shared::IScalarResult> SimCCDFResults::ReadoutY() {
  auto readout = Scalar("ReadoutY", kUnitDecibel);
  if (Control().IsMissing(readout->Name())) return nullptr;
  const std::shared_ptr<SimWaveformResult> curves[] = {trace1_, trace2_, trace3_};
  // ActiveTrace counts from 1, the array from 0.
  const auto curve = curves[parameters_.SimTraces()->ActiveTrace() - 1]->GetValue();
  // When the curve does not cross the requested probability, the readout keeps the 0 it was
  // created with. On the Gaussian reference, 1 percent reads about 6.63 dB.
  if (const auto level = LevelAt(*curve, parameters_.ReadoutX()->Value())) readout->Set(*level);
  return readout;
}

std::shared_ptr<Shared::IWaveformResult> SimCCDFResults::Trace1() {
  return Unless(trace1_);
}
std::shared_ptr<Shared::IWaveformResult> SimCCDFResults::Trace2() {
  return Unless(trace2_);
}
std::shared_ptr<Shared::IWaveformResult> SimCCDFResults::Trace3() {
  return Unless(trace3_);
}
std::shared_ptr<Shared::IWaveformResult> SimCCDFResults::TracePercent() {
  return Unless(tracePercent_);
}

// Fills the results from one round: scalars and Trace1 from this round alone, Trace2 from the mean
// of the rounds since the last restart, Trace3 from the reference.
void SimCCDFResults::Produce(int round, const bool restart) {
  const auto block = SimulatedSignal(round);
  averagePower_->Set(block.avePwr);
  averagePercent_->Set(block.avePwrProb);
  peakToAverage_->Set(block.peak2AveRatio);
  for (std::size_t p = 0; p < tabular_.size(); ++p)
    tabular_[p]->Set(block.SixFactoryPointIndB(static_cast<int>(p)));
  trace1_->Set(Curve(block.xData, block.yData));
  std::vector<float> mean;
  {
    // The lock covers the sums and the round count, which must change together. The mean is copied
    // out so that Trace2 can be set after the lock is released.
    std::lock_guard lock(mutex_);
    // Starts over on request, and also when the sums do not match the curve's length, as when they
    // are still empty.
    if (restart || accumulated_.size() != block.yData.size()) {
      accumulated_.assign(block.yData.size(), 0.0);
      accumulatedRounds_ = 0;
    }
    // Counted before the division below, so the divisor is at least 1.
    ++accumulatedRounds_;
    for (std::size_t i = 0; i < accumulated_.size(); ++i) {
      // Levels between 9.8 and 10.2 dB can lie below the crest in one round and above it in
      // another, where they add 0. The mean curve therefore rolls off there instead of dropping in
      // one step like Trace1.
      accumulated_[i] += block.yData[i];
      mean.push_back(static_cast<float>(accumulated_[i] / accumulatedRounds_));
    }
  }
  trace2_->Set(Curve(block.xData, mean));
  const auto reference = GaussianReference();
  trace3_->Set(Curve(reference.xData, reference.yData));
  // Set last, once the scalars and curves of this round are in place.
  valid_->Assign(true);
}

// Creates the measurement, ties its Produce to the results collection and then lets it join the
// analysis. The collection is followed before joining, so the measurement is already connected
// when it becomes part of the analysis.
std::shared_ptr<SimCCDFMeasurement> SimCCDFMeasurement::Start(Kestra::Simulation::SimSystem& system,
                                                              Kestra::Simulation::SimAnalysis& analysis,
                                                              long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimCCDFMeasurement> measurement(new SimCCDFMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  measurement->rounds_.Follow(Sim::DisplayCollection(*parameters, kIdentifier, completionDelayMilliseconds),
                              measurement, &SimCCDFMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

// results_ is built from *parameters_, so parameters_ must be declared before it in the class:
// members are constructed in declaration order, whatever the order of this list.
SimCCDFMeasurement::SimCCDFMeasurement(std::shared_ptr<SimControl> control, std::string name,
                                       std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimMeasurementOf(control, name, kIdentifier, analysis),
      parameters_(std::make_shared<SimCCDFParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimCCDFResults>(control, name + ".Results", *parameters_)) {}

std::shared_ptr<ICCDFParameters> SimCCDFMeasurement::Parameters() {
  return Control().IsMissing(parameters_->Name()) ? nullptr : parameters_;
}
std::shared_ptr<ICCDFResults> SimCCDFMeasurement::Results() {
  return Control().IsMissing(results_->Name()) ? nullptr : results_;
}
std::shared_ptr<SimCCDFParameters> SimCCDFMeasurement::SimParameters() const {
  return parameters_;
}

// The reset request is taken here, when a round is produced, so a reset set between rounds takes
// effect with the next one.
void SimCCDFMeasurement::Produce() {
  results_->Produce(rounds_.Next(), parameters_->TakeResetRequest());
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::CCDF::Simulation
