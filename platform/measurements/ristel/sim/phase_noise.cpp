// The simulated phase-noise measurement: its settings, and results computed for each acquisition
// round from a carrier whose phase noise falls by 20 dB a decade down to a white floor.
#include "ristel/sim/phase_noise.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <vector>

namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise::Simulation {

namespace {

constexpr double kCarrierPower = -5.0;    // dBm
// Scales a sine of the round number, so the power stays between -5.05 and -4.95 dBm.
constexpr double kRipple = 0.05;          // dB by which the carrier power moves from round to round
constexpr double kFrequencyError = 12.5;  // Hz
// The sloping part at 1 kHz. It meets kNoiseFloor 65 dB lower, at 20 dB a decade 3.25 decades
// further, near 1.78 MHz.
constexpr double kNoiseAt1kHz = -85.0;    // dBc/Hz
constexpr double kNoiseFloor = -150.0;    // dBc/Hz
constexpr double kRandomShare = 0.95;     // of the total jitter
// Applied both upwards and downwards, so maximum and minimum lie 2 dB apart.
constexpr double kPeakSpread = 1.0;       // dB between the peaks and the curve
// A hundred equal steps on the logarithmic axis: from 1 kHz to 10 MHz, four decades, that is 25
// steps a decade.
constexpr std::size_t kCurvePoints = 101;
// Finer than the plotted curve, as the trapezoid rule gets closer to the integral with narrower
// steps.
constexpr std::size_t kIntegrationPoints = 400;

// Copies a range of C strings into the vector of strings that a choice setting takes.
std::vector<std::string> Names(const char* const* begin, const char* const* end) {
  return {begin, end};
}

// The single-sideband phase noise at `offset` hertz from the carrier, in dBc/Hz.
double NoiseAt(double offset) {
  // Squaring the frequency ratio gives the 20 dB a decade: at 10 kHz it is 0.01, so -85 becomes
  // -105 dBc/Hz. `offset` must be above zero; the frequency settings have a minimum of 1 Hz.
  const double slope = std::pow(10.0, kNoiseAt1kHz / 10.0) * std::pow(1e3 / offset, 2.0);
  // Slope and floor add as powers, not in dB, so the curve bends smoothly into the floor. At 1
  // MHz, -145 and -150 together give about -143.8 dBc/Hz.
  return 10.0 * std::log10(slope + std::pow(10.0, kNoiseFloor / 10.0));
}

// `count` offsets spaced evenly on a logarithmic axis from `start` to `stop`.
std::vector<double> LogOffsets(double start, double stop, std::size_t count) {
  // `count` must be at least 2, since it is divided by count - 1, and `start` above zero for the
  // logarithm. From 1 kHz to 10 MHz with five points this gives 1 kHz, 10 kHz, 100 kHz, 1 MHz and
  // 10 MHz. Equal limits give the same offset `count` times.
  std::vector<double> offsets;
  const double first = std::log10(start), last = std::log10(stop);
  for (std::size_t i = 0; i < count; ++i)
    offsets.push_back(std::pow(10.0, first + (last - first) * static_cast<double>(i) / (count - 1.0)));
  return offsets;
}

// The integral from `start` to `stop` of weight(f) times the phase-noise density (rad²/Hz), by
// the trapezoid rule over logarithmic offsets; both sidebands.
template <class Weight>
double Integrated(double start, double stop, Weight weight) {
  // Logarithmic spacing puts narrow steps at low offsets, where the noise is steepest and
  // contributes most to the phase.
  const auto offsets = LogOffsets(start, stop, kIntegrationPoints);
  double sum = 0.0;
  for (std::size_t i = 1; i < offsets.size(); ++i) {
    const double a = offsets[i - 1], b = offsets[i];
    // The density has to be linear before it is weighted and summed, so the dB value is converted
    // back to a power ratio.
    const double fa = weight(a) * std::pow(10.0, NoiseAt(a) / 10.0);
    const double fb = weight(b) * std::pow(10.0, NoiseAt(b) / 10.0);
    // Mean height times width. The widths are in hertz and grow with the offset, so b - a cannot
    // be replaced by one constant step. With equal limits each width is zero, and so is the
    // integral.
    sum += (fa + fb) / 2.0 * (b - a);
  }
  // NoiseAt gives one sideband; the other carries the same noise.
  return 2.0 * sum;
}

// The curve of a trace: moving average over SmoothingCount points when smoothing is on, the peaks
// kPeakSpread apart when the detector takes both.
std::vector<Shared::WaveformPoint> Curve(const std::vector<double>& offsets, SimPhaseNoiseTrace& trace) {
  // The points are computed first, then smoothed if asked, and the detector's spread is added
  // last, so smoothing does not touch the spread.
  std::vector<double> levels;
  std::transform(offsets.begin(), offsets.end(), std::back_inserter(levels), NoiseAt);
  if (trace.FlagOf("SmoothingEnable")) {
    // Points taken on each side of the centre, truncated: a count of 5 gives 2 on each side, five
    // in all, and a count of 1 gives 0, which leaves the curve as it is. An even count such as 4
    // also gives 2 and so averages five points.
    const auto half = static_cast<std::ptrdiff_t>(std::max(1.0, trace.NumberOf("SmoothingCount")) / 2.0);
    std::vector<double> smoothed;
    const auto size = static_cast<std::ptrdiff_t>(levels.size());
    for (std::ptrdiff_t i = 0; i < size; ++i) {
      // The window is cut off at the ends of the curve instead of reading outside it: with two
      // points on each side, the first point averages three. Signed types are needed because i -
      // half can be negative.
      const auto from = std::max<std::ptrdiff_t>(0, i - half), to = std::min(size, i + half + 1);
      double sum = 0.0;
      for (auto k = from; k < to; ++k) sum += levels[static_cast<std::size_t>(k)];
      // Divides by the number of points really summed, so the ends are not pulled towards zero.
      // The mean is of dB values, not of powers.
      smoothed.push_back(sum / static_cast<double>(to - from));
    }
    // Replaced after the whole pass, so each average is formed from unsmoothed neighbours.
    levels = std::move(smoothed);
  }
  // Just the second detection name spreads the curve; otherwise maximum and minimum are equal.
  // With the spread, a level of -105 dBc/Hz becomes -104 and -106.
  const double spread = trace.ChoiceOf("Detection") == kDetectionNames[1] ? kPeakSpread : 0.0;
  std::vector<Shared::WaveformPoint> points;
  for (std::size_t i = 0; i < offsets.size(); ++i)
    points.push_back(
        {offsets[i], static_cast<float>(levels[i] + spread), static_cast<float>(levels[i] - spread)});
  return points;
}

}  // namespace

// Each numeric row gives a name, the default, the lowest and the highest value; each flag a name
// and its default. The accessors below find settings by these strings, so a name must be changed
// in both places.
SimPhaseNoiseScale::SimPhaseNoiseScale(std::shared_ptr<SimControl> control, std::string name)
    : SimSettings(control, name,
                  {{"DisplayStart", 1e3, 1.0, 100e6},
                   {"DisplayStop", 10e6, 1.0, 100e6},
                   {"VerticalScale", 100.0, 1.0, 200.0},
                   {"TopOfGraph", -60.0, -200.0, 50.0},
                   {"dBPerDiv", 10.0, 0.1, 20.0}},
                  {{"HorizontalResetScale", false}, {"VerticalAutoScale", false}}) {}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseScale::HorizontalResetScale() {
  return Boolean("HorizontalResetScale");
}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseScale::VerticalAutoScale() {
  return Boolean("VerticalAutoScale");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseScale::DisplayStart() {
  return Numeric("DisplayStart");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseScale::DisplayStop() {
  return Numeric("DisplayStop");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseScale::VerticalScale() {
  return Numeric("VerticalScale");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseScale::TopOfGraph() {
  return Numeric("TopOfGraph");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseScale::dBPerDiv() {
  return Numeric("dBPerDiv");
}

// `enabled` sets both Enable and Active, so a trace starts either shown and active or neither.
// Curve reads SmoothingEnable, SmoothingCount and Detection by the names given here.
SimPhaseNoiseTrace::SimPhaseNoiseTrace(std::shared_ptr<SimControl> control, std::string name, bool enabled)
    : SimSettings(control, name, {{"SmoothingCount", 5.0, 1.0, 101.0}},
                  {{"Enable", enabled},
                   {"Active", enabled},
                   {"FreezeInView", false},
                   {"ShowSavedTrace", false},
                   {"SmoothingEnable", false},
                   {"ResetProcessing", false}},
                  {{"Detection", Names(std::begin(kDetectionNames), std::end(kDetectionNames)), "Average"}}) {
}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseTrace::Enable() {
  return Boolean("Enable");
}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseTrace::Active() {
  return Boolean("Active");
}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseTrace::FreezeInView() {
  return Boolean("FreezeInView");
}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseTrace::ShowSavedTrace() {
  return Boolean("ShowSavedTrace");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseTrace::SmoothingCount() {
  return Numeric("SmoothingCount");
}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseTrace::SmoothingEnable() {
  return Boolean("SmoothingEnable");
}
std::shared_ptr<Shared::IEnumParameterBase> SimPhaseNoiseTrace::Detection() {
  return Choice("Detection");
}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseTrace::ResetProcessing() {
  return Boolean("ResetProcessing");
}

// Trace1 starts enabled and active, Trace2 neither.
SimPhaseNoiseTraces::SimPhaseNoiseTraces(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      trace1_(std::make_shared<SimPhaseNoiseTrace>(control, name + ".Trace1", true)),
      trace2_(std::make_shared<SimPhaseNoiseTrace>(control, name + ".Trace2", false)) {}
std::shared_ptr<IPhaseNoiseTraceParameters> SimPhaseNoiseTraces::Trace1() {
  return Control().IsMissing(trace1_->Name()) ? nullptr : trace1_;
}
std::shared_ptr<IPhaseNoiseTraceParameters> SimPhaseNoiseTraces::Trace2() {
  return Control().IsMissing(trace2_->Name()) ? nullptr : trace2_;
}
// The concrete trace, without the check for a missing object, for Produce to read its settings. 1
// selects Trace1; any other number gives Trace2.
std::shared_ptr<SimPhaseNoiseTrace> SimPhaseNoiseTraces::SimTrace(int n) const {
  return n == 1 ? trace1_ : trace2_;
}

// The plotted range and the integration range are separate settings: by default the curve covers 1
// kHz to 10 MHz, while jitter and residual FM are integrated from 10 kHz to 1 MHz.
SimPhaseNoiseParameters::SimPhaseNoiseParameters(std::shared_ptr<SimControl> control, std::string name)
    : SimSettings(control, name,
                  {{"AveragingCount", 10.0, 1.0, 10000.0},
                   {"MeasurementFrequencyStart", 1e3, 1.0, 100e6},
                   {"MeasurementFrequencyStop", 10e6, 1.0, 100e6},
                   {"IntegrationFrequencyStart", 10e3, 1.0, 100e6},
                   {"IntegrationFrequencyStop", 1e6, 1.0, 100e6},
                   {"CarrierThreshold", -40.0, -200.0, 30.0}},
                  {{"Reset", false}, {"AveragingEnable", false}, {"TrackCarrierFrequency", true}},
                  {{"Optimization", Names(std::begin(kOptimizationNames), std::end(kOptimizationNames)),
                    "DynamicRange"}}),
      scale_(std::make_shared<SimPhaseNoiseScale>(control, name + ".Scale")),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      traces_(std::make_shared<SimPhaseNoiseTraces>(control, name + ".Traces")) {}

template <class T>
std::shared_ptr<T> SimPhaseNoiseParameters::Unless(const std::shared_ptr<T>& object) const {
  // Asked on each call, so an object reported missing turns to null for callers at once, while the
  // member itself stays in place.
  return Control().IsMissing(object->Name()) ? nullptr : object;
}
std::shared_ptr<IPhaseNoiseScaleParameters> SimPhaseNoiseParameters::Scale() {
  return Unless(scale_);
}
std::shared_ptr<Shared::IGraphParameters> SimPhaseNoiseParameters::Graph() {
  return Unless(graph_);
}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseParameters::Reset() {
  return Boolean("Reset");
}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseParameters::AveragingEnable() {
  return Boolean("AveragingEnable");
}
std::shared_ptr<Shared::IBooleanParameter> SimPhaseNoiseParameters::TrackCarrierFrequency() {
  return Boolean("TrackCarrierFrequency");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseParameters::AveragingCount() {
  return Numeric("AveragingCount");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseParameters::MeasurementFrequencyStart() {
  return Numeric("MeasurementFrequencyStart");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseParameters::MeasurementFrequencyStop() {
  return Numeric("MeasurementFrequencyStop");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseParameters::IntegrationFrequencyStart() {
  return Numeric("IntegrationFrequencyStart");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseParameters::IntegrationFrequencyStop() {
  return Numeric("IntegrationFrequencyStop");
}
std::shared_ptr<Shared::INumericParameter> SimPhaseNoiseParameters::CarrierThreshold() {
  return Numeric("CarrierThreshold");
}
std::shared_ptr<Shared::IEnumParameterBase> SimPhaseNoiseParameters::Optimization() {
  return Choice("Optimization");
}
std::shared_ptr<IPhaseNoiseTraces> SimPhaseNoiseParameters::Traces() {
  return Unless(traces_);
}
std::shared_ptr<SimPhaseNoiseTraces> SimPhaseNoiseParameters::SimTraces() const {
  return traces_;
}

SimPhaseNoiseResults::SimPhaseNoiseResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      carrierPower_(std::make_shared<SimScalarResult>(control, name + ".CarrierPower")),
      frequencyError_(std::make_shared<SimScalarResult>(control, name + ".FrequencyError")),
      phaseNoise_(std::make_shared<SimScalarResult>(control, name + ".PhaseNoise")),
      totalJitter_(std::make_shared<SimScalarResult>(control, name + ".TotalJitter")),
      randomJitter_(std::make_shared<SimScalarResult>(control, name + ".RandomJitter")),
      residualFM_(std::make_shared<SimScalarResult>(control, name + ".ResidualFM")),
      trace1_(std::make_shared<SimWaveformResult>(control, name + ".Trace1")),
      trace2_(std::make_shared<SimWaveformResult>(control, name + ".Trace2")) {
  // The list holds copies of the shared pointers, which still point to the same results, so each
  // scalar really starts at 0 before the first round.
  for (const auto& result :
       {carrierPower_, frequencyError_, phaseNoise_, totalJitter_, randomJitter_, residualFM_})
    result->Set(0.0, 0);
}

template <class T>
std::shared_ptr<T> SimPhaseNoiseResults::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}
std::shared_ptr<Shared::IScalarResult> SimPhaseNoiseResults::CarrierPower() {
  return Unless(carrierPower_);
}
std::shared_ptr<Shared::IScalarResult> SimPhaseNoiseResults::FrequencyError() {
  return Unless(frequencyError_);
}
std::shared_ptr<Shared::IScalarResult> SimPhaseNoiseResults::PhaseNoise() {
  return Unless(phaseNoise_);
}
std::shared_ptr<Shared::IScalarResult> SimPhaseNoiseResults::TotalJitter() {
  return Unless(totalJitter_);
}
std::shared_ptr<Shared::IScalarResult> SimPhaseNoiseResults::RandomJitter() {
  return Unless(randomJitter_);
}
std::shared_ptr<Shared::IScalarResult> SimPhaseNoiseResults::ResidualFM() {
  return Unless(residualFM_);
}
std::shared_ptr<Shared::IWaveformResult> SimPhaseNoiseResults::Trace1() {
  return Unless(trace1_);
}
std::shared_ptr<Shared::IWaveformResult> SimPhaseNoiseResults::Trace2() {
  return Unless(trace2_);
}

// Computes one round from the current settings. The round number moves just the carrier power; the
// other scalars and the curves change when the settings do.
void SimPhaseNoiseResults::Produce(int round, const SimPhaseNoiseParameters& parameters) {
  const double start = parameters.NumberOf("IntegrationFrequencyStart");
  // A stop below the start is raised to it. The integrals then become 0; reversed limits would
  // make them negative and the square roots below would give NaN.
  const double stop = std::max(start, parameters.NumberOf("IntegrationFrequencyStop"));
  // With a weight of 1 the integral is the phase variance in rad². The default range gives about
  // 6.3e-7, an rms phase of about 0.00079 rad.
  const double phaseVariance = Integrated(start, stop, [](double) { return 1.0; });
  // Frequency is the rate of change of phase, so weighting by f² turns phase noise into frequency
  // variance in Hz².
  const double frequencyVariance = Integrated(start, stop, [](double f) { return f * f; });
  // The rms phase divided by the carrier's angular frequency gives the jitter as a time in
  // seconds.
  const double totalJitter =
      std::sqrt(phaseVariance) / (2.0 * std::numbers::pi * SimPhaseNoiseMeasurement::kCarrierFrequency);
  carrierPower_->Set(kCarrierPower + kRipple * std::sin(static_cast<double>(round)));
  frequencyError_->Set(kFrequencyError);
  // The rms phase in degrees, about 0.045 with the default range.
  phaseNoise_->Set(std::sqrt(phaseVariance) * 180.0 / std::numbers::pi);
  totalJitter_->Set(totalJitter);
  // A fixed share of the total, so the random jitter cannot exceed it.
  randomJitter_->Set(kRandomShare * totalJitter);
  // The rms frequency deviation in hertz, about 83 with the default range.
  residualFM_->Set(std::sqrt(frequencyVariance));
  const double plotStart = parameters.NumberOf("MeasurementFrequencyStart");
  // The plotted range gets the same protection against a stop below the start; all points then
  // fall on the start.
  const auto offsets = LogOffsets(
      plotStart, std::max(plotStart, parameters.NumberOf("MeasurementFrequencyStop")), kCurvePoints);
  // Both traces use the same offsets, so they differ only through their own smoothing and
  // detection settings.
  trace1_->Set(Curve(offsets, *parameters.SimTraces()->SimTrace(1)));
  trace2_->Set(Curve(offsets, *parameters.SimTraces()->SimTrace(2)));
}

// Builds the measurement under the analysis's name, connects Produce to a results collection added
// to the analysis parameters, and joins the analysis once that connection exists.
std::shared_ptr<SimPhaseNoiseMeasurement> SimPhaseNoiseMeasurement::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimPhaseNoiseMeasurement> measurement(new SimPhaseNoiseMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  measurement->rounds_.Follow(
      parameters->AddResultsCollection(kIdentifier, true, completionDelayMilliseconds), measurement,
      &SimPhaseNoiseMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

SimPhaseNoiseMeasurement::SimPhaseNoiseMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimMeasurementOf(control, name, kIdentifier, analysis),
      parameters_(std::make_shared<SimPhaseNoiseParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimPhaseNoiseResults>(control, name + ".Results")) {}

std::shared_ptr<IPhaseNoiseParameters> SimPhaseNoiseMeasurement::Parameters() {
  return Control().IsMissing(parameters_->Name()) ? nullptr : parameters_;
}
std::shared_ptr<IPhaseNoiseResults> SimPhaseNoiseMeasurement::Results() {
  return Control().IsMissing(results_->Name()) ? nullptr : results_;
}
// Gives the settings without the IsMissing check that Parameters makes, so they can be reached
// even while the control reports them missing.
std::shared_ptr<SimPhaseNoiseParameters> SimPhaseNoiseMeasurement::SimParameters() const {
  return parameters_;
}

// Passes the concrete settings, which Produce reads by name with NumberOf and SimTraces rather
// than through the accessors that can return null.
void SimPhaseNoiseMeasurement::Produce() {
  results_->Produce(rounds_.Next(), *parameters_);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::PhaseNoise::Simulation
