// The simulated occupied-bandwidth measurement: its settings, the carrier's spectrum and the two
// bandwidths computed from it, and its acquisition.
#include <algorithm>
#include <cmath>

#include "../../sim/settings.h"
#include "ristel/sim/obw.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW::Simulation {

namespace {

namespace Sim = Measurements::Simulation;

// A sine of the round number scaled by this, so levels stay within 0.05 dB of kCarrierLevel.
constexpr double kRipple = 0.05;  // dB by which the carrier's level moves from round to round

// Powers can be added in milliwatts but not in dBm: 0 dBm is 1 mW, -30 dBm is 0.001 mW.
double Milliwatts(double dBm) {
  return std::pow(10.0, dBm / 10.0);
}

// The carrier's level at `offset` Hz from its centre.
double CarrierLevel(double offset, double top) {
  // Distance past the edge of the flat top; the absolute value makes the carrier symmetric. Zero
  // or less means the offset is still on the top.
  const double beyond = std::abs(offset) - kCarrierFlatWidth / 2.0;
  if (beyond <= 0.0) return top;
  const double fall = beyond / kCarrierRolloff;
  // The fall grows with the square of the distance: 3 dB at one kCarrierRolloff past the edge, 12
  // dB at two, 27 dB at three, until the noise floor takes over.
  return std::max(kNoiseFloor, top - 3.0 * fall * fall);
}

// Settings can be null, as MeasurementFrequency is once the analysis has gone; `otherwise` then
// stands in and the round can still be computed.
double Value(const std::shared_ptr<Shared::INumericParameter>& parameter, double otherwise) {
  return parameter ? parameter->Value() : otherwise;
}

// Edge positions in Hz and the trace's levels there in dBm.
struct Band {
  double left, leftLevel, right, rightLevel;
};

// The band that holds `percent` of the spectrum's power, the rest left out in equal shares on
// both sides: its edges are the points where those shares are reached.
Band OccupiedBand(const std::vector<Shared::WaveformPoint>& trace, double percent) {
  // The trace must hold at least one point, since both walks below begin by reading an end point.
  double total = 0.0;
  for (const auto& point : trace) total += Milliwatts(point.yMaximum);
  // At 99 percent, the 1 percent left out is split into 0.5 percent of the total on each side.
  const double share = total * (1.0 - percent / 100.0) / 2.0;
  std::size_t left = 0, right = trace.size() - 1;
  // The sum includes the point it stands on and the walk stops once it reaches the share. With ten
  // points of 1 mW and 70 percent, the share is 1.5 mW: point 0 gives 1, point 1 gives 2, so the
  // left edge is point 1, and likewise the right edge is point 8.
  for (double sum = Milliwatts(trace[left].yMaximum); sum < share && left + 1 < trace.size();)
    sum += Milliwatts(trace[++left].yMaximum);
  // Stops at the left edge at the latest, so the bandwidth cannot turn negative.
  for (double sum = Milliwatts(trace[right].yMaximum); sum < share && right > left;)
    sum += Milliwatts(trace[--right].yMaximum);
  // Edges are points of the trace, not interpolated, so they move in steps of the point spacing.
  return {trace[left].x, trace[left].yMaximum, trace[right].x, trace[right].yMaximum};
}

// Where the trace, walking from point `from` by `step`, first falls to `level`: linearly
// interpolated between the two points around it, or the trace's last point when it never does.
double Crossing(const std::vector<Shared::WaveformPoint>& trace, long from, long step, double level) {
  // Signed, because a walk to the left tests index -1 before it stops.
  const long count = static_cast<long>(trace.size());
  for (long i = from; i + step >= 0 && i + step < count; i += step) {
    const auto& inner = trace[static_cast<std::size_t>(i)];
    const auto& outer = trace[static_cast<std::size_t>(i + step)];
    // Passes over points still above the level and takes the first one at or below it. The walk
    // should start above the level: then the inner point is above and the outer one not, and the
    // divisor below cannot be zero.
    if (outer.yMaximum > level) continue;
    // For example, with -30 dBm at 1000 Hz, -34 dBm at 1100 Hz and a level of -33 dBm: 1000 + (-3)
    // * 100 / (-4) = 1075 Hz.
    return inner.x + (level - inner.yMaximum) * (outer.x - inner.x) / (outer.yMaximum - inner.yMaximum);
  }
  return step > 0 ? trace.back().x : trace.front().x;
}

}  // namespace

SimOBWScale::SimOBWScale(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      frequencyScale_(Sim::Numeric(control, name + ".FrequencyScale", 10e6, 100.0, 40e6)),
      frequencyOffset_(Sim::Numeric(control, name + ".FrequencyOffset", 0.0, -20e6, 20e6)),
      verticalScale_(Sim::Numeric(control, name + ".VerticalScale", 100.0, 0.1, 200.0)),
      topOfGraph_(Sim::Numeric(control, name + ".TopOfGraph", 0.0, -170.0, 50.0)),
      frequencyReset_(Sim::Boolean(control, name + ".FrequencyResetScale", false)),
      verticalReset_(Sim::Boolean(control, name + ".VerticalResetScale", false)),
      frequencyAuto_(Sim::Boolean(control, name + ".FrequencyAutoScale", false)),
      verticalAuto_(Sim::Boolean(control, name + ".VerticalAutoScale", false)) {}

std::shared_ptr<Shared::INumericParameter> SimOBWScale::FrequencyScale() {
  return frequencyScale_;
}
std::shared_ptr<Shared::INumericParameter> SimOBWScale::FrequencyOffset() {
  return frequencyOffset_;
}
std::shared_ptr<Shared::INumericParameter> SimOBWScale::VerticalScale() {
  return verticalScale_;
}
std::shared_ptr<Shared::INumericParameter> SimOBWScale::TopOfGraph() {
  return topOfGraph_;
}
std::shared_ptr<Shared::IBooleanParameter> SimOBWScale::FrequencyResetScale() {
  return frequencyReset_;
}
std::shared_ptr<Shared::IBooleanParameter> SimOBWScale::VerticalResetScale() {
  return verticalReset_;
}
std::shared_ptr<Shared::IBooleanParameter> SimOBWScale::FrequencyAutoScale() {
  return frequencyAuto_;
}
std::shared_ptr<Shared::IBooleanParameter> SimOBWScale::VerticalAutoScale() {
  return verticalAuto_;
}

// The object takes the analysis but reaches it through a weak link, locked on each use, so the
// settings do not keep the analysis alive.
SimOBWParameters::SimOBWParameters(std::shared_ptr<SimControl> control, std::string name,
                                   std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimObject(control, name),
      analysis_(analysis),
      scale_(std::make_shared<SimOBWScale>(control, name + ".Scale")),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      selected_(Sim::Enumeration(control, name + ".SelectedBWResult", kSelectedBWResultNames,
                                 kSelectedBWResultNames[0])),
      percent_(Sim::Numeric(control, name + ".PercentPower", 99.0, 1.0, 99.99)),
      xdbLevel_(Sim::Numeric(control, name + ".xDBLevel", 26.0, 0.1, 100.0)),
      averageCount_(Sim::Numeric(control, name + ".AverageCount", 10.0, 1.0, 10000.0)),
      rbw_(Sim::Numeric(control, name + ".RBW", 30e3, 10.0, 10e6)),
      bandwidth_(Sim::Numeric(control, name + ".MeasurementBandwidth", 10e6, 100e3, 40e6)),
      videoBandwidth_(Sim::Numeric(control, name + ".VideoBandwidth", 300e3, 1.0, 10e6)),
      reset_(Sim::Boolean(control, name + ".Reset", false)),
      maxHold_(Sim::Boolean(control, name + ".MaxHoldSpectralData", false)),
      average_(Sim::Boolean(control, name + ".AverageResults", false)),
      videoEnable_(Sim::Boolean(control, name + ".VideoBandwidthEnable", false)) {}

std::shared_ptr<IOBWScaleParameters> SimOBWParameters::Scale() {
  return Unless(scale_);
}
std::shared_ptr<Shared::IGraphParameters> SimOBWParameters::Graph() {
  return Unless(graph_);
}
std::shared_ptr<Shared::IEnumParameterBase> SimOBWParameters::SelectedBWResult() {
  return Unless(selected_);
}
std::shared_ptr<Shared::INumericParameter> SimOBWParameters::PercentPower() {
  return Unless(percent_);
}
std::shared_ptr<Shared::INumericParameter> SimOBWParameters::xDBLevel() {
  return Unless(xdbLevel_);
}
std::shared_ptr<Shared::INumericParameter> SimOBWParameters::AverageCount() {
  return Unless(averageCount_);
}
std::shared_ptr<Shared::INumericParameter> SimOBWParameters::RBW() {
  return Unless(rbw_);
}
std::shared_ptr<Shared::INumericParameter> SimOBWParameters::MeasurementBandwidth() {
  return Unless(bandwidth_);
}
std::shared_ptr<Shared::INumericParameter> SimOBWParameters::VideoBandwidth() {
  return Unless(videoBandwidth_);
}
// Belongs to the analysis, not to this measurement, and is null once the analysis no longer
// exists.
std::shared_ptr<Shared::INumericParameter> SimOBWParameters::MeasurementFrequencyStepsize() {
  const auto analysis = analysis_.lock();
  return analysis ? analysis->MeasurementFrequencyStepSize() : nullptr;
}
// The analysis's own parameter is passed on, so there is one measurement frequency and no copy
// here to keep in step. Null once the analysis is gone, in which case Produce centres the spectrum
// on 0 Hz.
std::shared_ptr<Shared::INumericParameter> SimOBWParameters::MeasurementFrequency() {
  const auto analysis = analysis_.lock();
  return analysis ? analysis->MeasurementFrequency() : nullptr;
}
std::shared_ptr<Shared::IBooleanParameter> SimOBWParameters::Reset() {
  return Unless(reset_);
}
std::shared_ptr<Shared::IBooleanParameter> SimOBWParameters::MaxHoldSpectralData() {
  return Unless(maxHold_);
}
std::shared_ptr<Shared::IBooleanParameter> SimOBWParameters::AverageResults() {
  return Unless(average_);
}
std::shared_ptr<Shared::IBooleanParameter> SimOBWParameters::VideoBandwidthEnable() {
  return Unless(videoEnable_);
}

// One set of eight scalars describing a band, used for both the occupied and the x-dB bandwidth.
// The order of the names must match the order of the values in Set, which assigns by position.
SimBWResult::SimBWResult(std::shared_ptr<SimControl> control, std::string name) : SimObject(control, name) {
  for (const char* member : {"Bandwidth", "ReferencePower", "LeftLevelAbsolute", "LeftLevelRelative",
                             "LeftFrequency", "RightLevelAbsolute", "RightLevelRelative", "RightFrequency"}) {
    members_.push_back(std::make_shared<SimScalarResult>(control, name + "." + member));
    members_.back()->Set(0.0, 0);
  }
}

// Compares full names, so `member` must be spelled as in the constructor. An unknown name gives
// null, and so does a result the control reports as missing.
std::shared_ptr<SimScalarResult> SimBWResult::Member(const std::string& member) const {
  for (const auto& result : members_)
    if (result->Name() == Name() + "." + member)
      return Control().IsMissing(result->Name()) ? nullptr : result;
  return nullptr;
}

std::shared_ptr<Shared::IScalarResult> SimBWResult::Bandwidth() {
  return Member("Bandwidth");
}
std::shared_ptr<Shared::IScalarResult> SimBWResult::ReferencePower() {
  return Member("ReferencePower");
}
std::shared_ptr<Shared::IScalarResult> SimBWResult::LeftLevelAbsolute() {
  return Member("LeftLevelAbsolute");
}
std::shared_ptr<Shared::IScalarResult> SimBWResult::LeftLevelRelative() {
  return Member("LeftLevelRelative");
}
std::shared_ptr<Shared::IScalarResult> SimBWResult::LeftFrequency() {
  return Member("LeftFrequency");
}
std::shared_ptr<Shared::IScalarResult> SimBWResult::RightLevelAbsolute() {
  return Member("RightLevelAbsolute");
}
std::shared_ptr<Shared::IScalarResult> SimBWResult::RightLevelRelative() {
  return Member("RightLevelRelative");
}
std::shared_ptr<Shared::IScalarResult> SimBWResult::RightFrequency() {
  return Member("RightFrequency");
}

// The bandwidth and the two relative levels are derived here; the rest is passed through. With a
// reference of -10 dBm and a left level of -36 dBm, LeftLevelRelative is -26 dB.
void SimBWResult::Set(double reference, double left, double leftLevel, double right, double rightLevel) {
  const double values[] = {right - left,           reference, leftLevel,
                           leftLevel - reference,  left,      rightLevel,
                           rightLevel - reference, right};
  // The array needs one value for each member, in the constructor's order; adding a member means
  // extending both.
  for (std::size_t i = 0; i < members_.size(); ++i) members_[i]->Set(values[i]);
}

SimOBWResults::SimOBWResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      frequencyError_(std::make_shared<SimScalarResult>(control, name + ".FrequencyError")),
      actualRbw_(std::make_shared<SimScalarResult>(control, name + ".ActualResolutionBandwidth")),
      obw_(std::make_shared<SimBWResult>(control, name + ".OBW")),
      xdb_(std::make_shared<SimBWResult>(control, name + ".xDBBW")),
      trace_(std::make_shared<SimWaveformResult>(control, name + ".Trace")) {
  frequencyError_->Set(0.0, 0);
  actualRbw_->Set(0.0, 0);
}

std::shared_ptr<Shared::IScalarResult> SimOBWResults::FrequencyError() {
  return Unless(frequencyError_);
}
std::shared_ptr<IBWResult> SimOBWResults::OBW() {
  return Unless(obw_);
}
std::shared_ptr<IBWResult> SimOBWResults::xDBBW() {
  return Unless(xdb_);
}
std::shared_ptr<Shared::IWaveformResult> SimOBWResults::Trace() {
  return Unless(trace_);
}
std::shared_ptr<Shared::IScalarResult> SimOBWResults::ActualResolutionBandwidth() {
  return Unless(actualRbw_);
}

// Computes one round from the current settings: first the spectrum, then the occupied band, the
// x-dB band and the frequency error from that same trace, so the scalars agree with the curve.
// Nothing is carried over from earlier rounds.
void SimOBWResults::Produce(int round, IOBWParameters& parameters) {
  const double frequency = Value(parameters.MeasurementFrequency(), 0.0);
  const double span = Value(parameters.MeasurementBandwidth(), 10e6);
  const double top = kCarrierLevel + kRipple * std::sin(static_cast<double>(round));
  std::vector<Shared::WaveformPoint> trace;
  std::size_t peak = 0;
  for (std::size_t i = 0; i < kSpectrumPoints; ++i) {
    // Runs from half a span below the frequency to half a span above, both ends included: 1 GHz
    // with a 10 MHz span covers 995 to 1005 MHz. kSpectrumPoints must exceed 1 for the division.
    const double x =
        frequency + span * (static_cast<double>(i) / static_cast<double>(kSpectrumPoints - 1) - 0.5);
    // The carrier is centred kCarrierOffset away from the tuned frequency, which is what
    // FrequencyError picks up below.
    const auto level = static_cast<float>(CarrierLevel(x - frequency - kCarrierOffset, top));
    trace.push_back({x, level, level});
    // Comes after the push so that trace[0] exists in the first pass. The strict comparison keeps
    // the first of several equal points, which on the flat top is its left end.
    if (level > trace[peak].yMaximum) peak = i;
  }
  double total = 0.0;
  for (const auto& point : trace) total += Milliwatts(point.yMaximum);
  // An absent PercentPower falls back to 99, the same as its default setting.
  const Band occupied = OccupiedBand(trace, Value(parameters.PercentPower(), 99.0));
  // The reference of the occupied band is the total power of the trace, converted back to dBm. The
  // x-dB band below refers to the peak instead.
  obw_->Set(10.0 * std::log10(total), occupied.left, occupied.leftLevel, occupied.right, occupied.rightLevel);
  const double peakLevel = trace[peak].yMaximum;
  // At the default 26 dB, a peak of -10 dBm would put both edges at -36 dBm. The setting's minimum
  // of 0.1 dB keeps this level below the peak, as Crossing expects.
  const double edgeLevel = peakLevel - Value(parameters.xDBLevel(), 26.0);
  // Both walks start at the peak and go outwards. Starting at the left end of the flat top does no
  // harm to the walk to the right: the top lies above the level and is passed over.
  xdb_->Set(peakLevel, Crossing(trace, static_cast<long>(peak), -1, edgeLevel), edgeLevel,
            Crossing(trace, static_cast<long>(peak), 1, edgeLevel), edgeLevel);
  // Centre of the occupied band minus the tuned frequency: edges at 999.0 and 1001.2 MHz around
  // 1000 MHz give an error of 0.1 MHz.
  frequencyError_->Set((occupied.left + occupied.right) / 2.0 - frequency);
  actualRbw_->Set(Value(parameters.RBW(), 0.0));
  // Must stay last, because moving the trace empties it and the computations above read it.
  trace_->Set(std::move(trace));
}

// The constructor builds the settings and results; Start then connects Produce to the display
// collection and joins the analysis, in that order.
std::shared_ptr<SimOBWMeasurement> SimOBWMeasurement::Start(Kestra::Simulation::SimSystem& system,
                                                            Kestra::Simulation::SimAnalysis& analysis,
                                                            long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  // The name is the analysis's name plus the identifier, and the settings and results extend it
  // with .Parameters and .Results. The control looks objects up by these names.
  std::shared_ptr<SimOBWMeasurement> measurement(new SimOBWMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  measurement->rounds_.Follow(Sim::DisplayCollection(*parameters, kIdentifier, completionDelayMilliseconds),
                              measurement, &SimOBWMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

// The analysis goes both to the base class and to the settings, which pass on its measurement
// frequency and step size.
SimOBWMeasurement::SimOBWMeasurement(std::shared_ptr<SimControl> control, std::string name,
                                     std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimMeasurementOf(control, name, kIdentifier, analysis),
      parameters_(std::make_shared<SimOBWParameters>(control, name + ".Parameters", analysis)),
      results_(std::make_shared<SimOBWResults>(control, name + ".Results")) {}

std::shared_ptr<IOBWParameters> SimOBWMeasurement::Parameters() {
  return Control().IsMissing(parameters_->Name()) ? nullptr : parameters_;
}
std::shared_ptr<IOBWResults> SimOBWMeasurement::Results() {
  return Control().IsMissing(results_->Name()) ? nullptr : results_;
}

// Settings are read when the round is produced, so a change shows from the next round on.
void SimOBWMeasurement::Produce() {
  results_->Produce(rounds_.Next(), *parameters_);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::OBW::Simulation
