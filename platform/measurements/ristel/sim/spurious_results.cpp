// The simulated spurious search's results, found for each acquisition round in a simulated signal,
// and the measurement that produces them.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "ristel/sim/spurious.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::Simulation {

namespace {

// Generates the outcome of a simulated spurious search from a fixed carrier, four fixed peaks and
// a noise floor, with no signal processing behind it. Start ties a measurement to the results
// collection of an analysis and hands over its Produce, which passes the next round number and the
// current parameters to the results object. That object tests each peak against the searched
// ranges, then sets the limit verdict, reference power and trace, and last swaps in a new spur
// collection. The swap and its reader share one mutex, while the other result objects live as long
// as the results and are updated in place.
constexpr double kCarrierPower = -10.0;  // dBm, at the carrier frequency
constexpr double kNoiseFloor = -90.0;    // dBm
// Multiplied by the sine of the round number, so a round is repeatable but differs from its
// neighbours: round 1 gives 0.05 * 0.841 = 0.042 dB and a carrier of -9.958 dBm.
constexpr double kRipple = 0.05;         // dB by which the levels move from round to round

// The peaks of the simulated signal besides the carrier: frequency (Hz) and level (dBm).
struct SignalPeak {
  double frequency, level;
};
// The order here is the order of the spurs in a result. Against the noise floor the peaks stand
// 28, 15, 42 and 32 dB high, which is what the excursion setting is compared with.
constexpr SignalPeak kSignalPeaks[] = {{1.05e9, -62.0}, {1.2e9, -75.0}, {2.1e9, -48.0}, {3.2e9, -58.0}};

// The limit line of a range at `frequency`, from its value at the start to that at the stop.
double LimitAt(const SimSpuriousRange& range, const char* start, const char* stop, double frequency) {
  const double from = range.NumberOf("StartFrequency"), to = range.NumberOf("StopFrequency");
  // A range of zero width would divide by zero, so it takes the start value. With limits of -50 at
  // 1 GHz and -40 at 2 GHz, 1.2 GHz has a share of 0.2 and a limit of -48.
  const double share = to > from ? (frequency - from) / (to - from) : 0.0;
  return range.NumberOf(start) + (range.NumberOf(stop) - range.NumberOf(start)) * share;
}

// A limit type not named here, such as "Off", never violates, whatever the levels are.
bool Violates(const std::string& limitType, bool aboveAbsolute, bool aboveRelative) {
  if (limitType == "Absolute") return aboveAbsolute;
  if (limitType == "Relative") return aboveRelative;
  if (limitType == "AbsAndRel") return aboveAbsolute && aboveRelative;
  if (limitType == "AbsOrRel") return aboveAbsolute || aboveRelative;
  return false;
}

// Both ends count as inside, so a peak on the border of two adjoining ranges is held by both;
// Produce then settles for the first that accepts it.
bool Holds(const SimSpuriousRange& range, double frequency) {
  return range.NumberOf("StartFrequency") <= frequency && frequency <= range.NumberOf("StopFrequency");
}

// The ranges searched: the enabled ones, or the first enabled one alone for a single-range search.
std::vector<std::pair<std::size_t, std::shared_ptr<SimSpuriousRange>>> Searched(
    const SimSpuriousParameters& parameters) {
  std::vector<std::pair<std::size_t, std::shared_ptr<SimSpuriousRange>>> searched;
  const auto ranges = parameters.SimRanges()->Ranges();
  for (std::size_t i = 0; i < ranges.size(); ++i) {
    if (!ranges[i]->FlagOf("Enabled")) continue;
    // The number is the one-based position in the whole table, disabled ranges included: if only
    // the second range is enabled, it is still reported as 2.
    searched.emplace_back(i + 1, ranges[i]);
    if (parameters.ChoiceOf("WhichRanges") == kWhichRangesNames[1]) break;
  }
  return searched;
}

// With any other choice the reference is 0, which makes the relative amplitude of a spur equal to
// its absolute level.
double ReferenceOf(const SimSpuriousParameters& parameters, double carrier) {
  const std::string reference = parameters.ChoiceOf("PowerReference");
  if (reference == "Carrier") return carrier;
  if (reference == "Manual") return parameters.NumberOf("ReferencePowerLevel");
  return 0.0;
}

// The spectrum over the searched ranges in the trace points set: the noise floor with the
// carrier and the peaks at the points nearest to them.
std::vector<Shared::WaveformPoint> Spectrum(const SimSpuriousParameters& parameters, double carrier,
                                            double ripple) {
  const auto searched = Searched(parameters);
  if (searched.empty()) return {};
  // The trace is one continuous sweep from the lowest start to the highest stop, so gaps between
  // the searched ranges are drawn too.
  double start = searched.front().second->NumberOf("StartFrequency"), stop = start;
  for (const auto& [number, range] : searched) {
    start = std::min(start, range->NumberOf("StartFrequency"));
    stop = std::max(stop, range->NumberOf("StopFrequency"));
  }
  const std::string points = parameters.ChoiceOf("NumberTracePoints");
  // The choice is a word followed by the count, so cutting off "Points" turns "Points801" into
  // 801. The count must be at least 2, since the step divides by count - 1.
  const auto count = static_cast<std::size_t>(std::stoul(points.substr(std::string("Points").size())));
  const double step = (stop - start) / static_cast<double>(count - 1);
  std::vector<Shared::WaveformPoint> trace;
  for (std::size_t i = 0; i < count; ++i) {
    const double x = start + step * static_cast<double>(i);
    trace.push_back({x, static_cast<float>(kNoiseFloor), static_cast<float>(kNoiseFloor)});
  }
  auto mark = [&](double frequency, double level) {
    // This check keeps the index below within the trace: a frequency from start to stop rounds to
    // 0 up to count - 1. It also avoids dividing by a zero step when all searched ranges are a
    // single frequency.
    if (frequency < start || frequency > stop || step <= 0.0) return;
    // For a sweep of 500 MHz to 3.5 GHz in 801 points the step is 3.75 MHz, so the peak at 1.05
    // GHz lies 146.67 steps in and is drawn at point 147, 1051.25 MHz.
    auto& point = trace[static_cast<std::size_t>(std::lround((frequency - start) / step))];
    point.yMaximum = point.yMinimum = static_cast<float>(level);
  };
  // The carrier passed in already contains the ripple, unlike the peak levels, which get it added
  // here.
  mark(parameters.NumberOf("CarrierFrequency"), carrier);
  for (const auto& peak : kSignalPeaks) mark(peak.frequency, peak.level + ripple);
  return trace;
}

std::shared_ptr<SimScalarResult> Scalar(const std::shared_ptr<SimControl>& control, const std::string& name,
                                        double value) {
  auto result = std::make_shared<SimScalarResult>(control, name);
  result->Set(value);
  return result;
}

}  // namespace

// The figures are fixed at construction, and a new round builds new spurs, so a caller holding an
// older spur keeps its values. The control and name are copied into the base because the
// initialisers after it still use them.
SimSpur::SimSpur(std::shared_ptr<SimControl> control, std::string name, const SimSpurFigures& figures)
    : SimObject(control, name),
      range_(std::to_string(figures.range)),
      frequency_(Scalar(control, name + ".Frequency", figures.frequency)),
      relativeFrequency_(Scalar(control, name + ".RelativeFrequency", figures.relativeFrequency)),
      absoluteAmplitude_(Scalar(control, name + ".PeakAbsoluteAmplitude", figures.absoluteAmplitude)),
      relativeAmplitude_(Scalar(control, name + ".PeakRelativeAmplitude", figures.relativeAmplitude)),
      absoluteLimit_(Scalar(control, name + ".LimitAtPeakAbsolute", figures.absoluteLimit)),
      relativeLimit_(Scalar(control, name + ".LimitAtPeakRelative", figures.relativeLimit)),
      violates_(figures.violates) {}
std::string SimSpur::Range() const {
  return range_;
}
std::shared_ptr<Shared::IScalarResult> SimSpur::Frequency() {
  return frequency_;
}
std::shared_ptr<Shared::IScalarResult> SimSpur::RelativeFrequency() {
  return relativeFrequency_;
}
std::shared_ptr<Shared::IScalarResult> SimSpur::PeakAbsoluteAmplitude() {
  return absoluteAmplitude_;
}
std::shared_ptr<Shared::IScalarResult> SimSpur::PeakRelativeAmplitude() {
  return relativeAmplitude_;
}
std::shared_ptr<Shared::IScalarResult> SimSpur::LimitAtPeakAbsolute() {
  return absoluteLimit_;
}
std::shared_ptr<Shared::IScalarResult> SimSpur::LimitAtPeakRelative() {
  return relativeLimit_;
}
bool SimSpur::ViolatesLimits() const {
  return violates_;
}

SimSpurs::SimSpurs(std::vector<std::shared_ptr<SimSpur>> spurs) : spurs_(std::move(spurs)) {}
std::size_t SimSpurs::Count() const {
  return spurs_.size();
}
// Positions count from 1. Testing n >= 1 first keeps 0 from wrapping round in n - 1; 0 and
// anything past the count give null.
std::shared_ptr<ISpurious> SimSpurs::Item(std::size_t n) {
  return n >= 1 && n <= spurs_.size() ? spurs_[n - 1] : nullptr;
}

int SimLimitTestResult::Value() const {
  return value_.load();
}
void SimLimitTestResult::Set(int value) {
  value_.store(value);
}

// The spur collection starts out empty rather than null, so it can be read before the first round.
SimSpuriousResults::SimSpuriousResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      limitTest_(std::make_shared<SimLimitTestResult>()),
      referencePower_(std::make_shared<SimScalarResult>(control, name + ".ReferencePower")),
      waveform_(std::make_shared<SimWaveformResult>(control, name + ".Waveform")),
      spurs_(std::make_shared<SimSpurs>(std::vector<std::shared_ptr<SimSpur>>{})) {
  referencePower_->Set(0.0, 0);
}

// The control can declare a result missing by its full name, and the getter then returns null; the
// same holds for the other getters of this class.
std::shared_ptr<ILimitTestResult> SimSpuriousResults::LimitTestResult() {
  return Control().IsMissing(Name() + ".LimitTestResult") ? nullptr : limitTest_;
}
std::shared_ptr<Shared::IScalarResult> SimSpuriousResults::ReferencePower() {
  return Control().IsMissing(referencePower_->Name()) ? nullptr : referencePower_;
}
std::shared_ptr<ISpurii> SimSpuriousResults::SpurCollection() {
  if (Control().IsMissing(Name() + ".SpurCollection")) return nullptr;
  // Produce replaces this pointer under the same mutex. The lock covers only the copy of the
  // pointer: a collection is complete before it is published, so the caller can read it unlocked.
  std::lock_guard lock(mutex_);
  return spurs_;
}
std::shared_ptr<Shared::IWaveformResult> SimSpuriousResults::Waveform() {
  return Control().IsMissing(waveform_->Name()) ? nullptr : waveform_;
}

void SimSpuriousResults::Produce(int round, const SimSpuriousParameters& parameters) {
  const double ripple = kRipple * std::sin(static_cast<double>(round));
  const double carrier = kCarrierPower + ripple;
  const double reference = ReferenceOf(parameters, carrier);
  const double carrierFrequency = parameters.NumberOf("CarrierFrequency");
  const double carrierHalfWidth = parameters.NumberOf("CarrierChannelWidth") / 2.0;
  const bool overLimitOnly = parameters.ChoiceOf("IncludeSpurs") == kWhichSpursNames[1];
  std::vector<std::shared_ptr<SimSpur>> spurs;
  bool failed = false;
  for (const auto& peak : kSignalPeaks) {
    // A peak within half the channel width of the carrier, edge included, counts as part of the
    // carrier. With a carrier at 1 GHz, a width of 100 MHz just swallows the peak at 1.05 GHz.
    if (std::abs(peak.frequency - carrierFrequency) <= carrierHalfWidth) continue;
    for (const auto& [number, range] : Searched(parameters)) {
      const double level = peak.level + ripple;
      // The level must lie strictly above the threshold, but an excursion exactly met is enough.
      // The -75 dBm peak passes a threshold of -80 with an excursion of 6, as it stands 15 dB
      // above the floor. A range that refuses the peak leaves it to the later ranges.
      if (!Holds(*range, peak.frequency) || level <= range->NumberOf("SpurAbsoluteThreshold") ||
          level - kNoiseFloor < range->NumberOf("SpurExcursion"))
        continue;
      SimSpurFigures figures{number,
                             peak.frequency,
                             peak.frequency - carrierFrequency,
                             level,
                             level - reference,
                             LimitAt(*range, "AbsoluteLimitStart", "AbsoluteLimitStop", peak.frequency),
                             LimitAt(*range, "RelativeLimitStart", "RelativeLimitStop", peak.frequency),
                             false};
      // The verdict is filled in after the struct because it needs the limits interpolated there.
      // A level exactly on its limit does not violate it.
      figures.violates = Violates(range->ChoiceOf("LimitTypeSelection"), level > figures.absoluteLimit,
                                  figures.relativeAmplitude > figures.relativeLimit);
      failed = failed || figures.violates;
      // Names count only the listed spurs, so the name ending in ".Spur2" belongs to Item(2) even
      // when a peak before it was left out.
      if (!overLimitOnly || figures.violates)
        spurs.push_back(std::make_shared<SimSpur>(
            SharedControl(), Name() + ".Spur" + std::to_string(spurs.size() + 1), figures));
      // The first range that accepts a peak ends its search, even if the spur was then left out
      // for keeping its limits, so overlapping ranges cannot report one peak twice.
      break;
    }
  }
  limitTest_->Set(failed ? 1 : 0);
  referencePower_->Set(reference);
  waveform_->Set(Spectrum(parameters, carrier, ripple));
  // Taken only once the new list is finished, so readers wait for no more than the exchange of the
  // pointer.
  std::lock_guard lock(mutex_);
  spurs_ = std::make_shared<SimSpurs>(std::move(spurs));
}

std::shared_ptr<SimSpuriousMeasurement> SimSpuriousMeasurement::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  auto parameters = analysis.Parameters();
  std::shared_ptr<SimSpuriousMeasurement> measurement(new SimSpuriousMeasurement(
      parameters->SharedControl(), analysis.SimObject::Name() + "." + kIdentifier, parameters));
  // Follow receives the measurement itself along with the member to call, so the object must exist
  // before this step; the identifier ties the collection and the joined measurement together.
  measurement->rounds_.Follow(
      parameters->AddResultsCollection(kIdentifier, true, completionDelayMilliseconds), measurement,
      &SimSpuriousMeasurement::Produce);
  return Kestra::Simulation::JoinAnalysis(system, analysis, measurement, kIdentifier);
}

SimSpuriousMeasurement::SimSpuriousMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis)
    : SimMeasurementOf(control, name, kIdentifier, analysis),
      parameters_(std::make_shared<SimSpuriousParameters>(control, name + ".Parameters")),
      results_(std::make_shared<SimSpuriousResults>(control, name + ".Results")) {}

std::shared_ptr<ISpuriousParameters> SimSpuriousMeasurement::Parameters() {
  return Control().IsMissing(parameters_->Name()) ? nullptr : parameters_;
}
std::shared_ptr<ISpuriousResults> SimSpuriousMeasurement::Results() {
  return Control().IsMissing(results_->Name()) ? nullptr : results_;
}
// Gives the concrete parameters without asking the control, so they can be reached even while
// Parameters() answers null.
std::shared_ptr<SimSpuriousParameters> SimSpuriousMeasurement::SimParameters() const {
  return parameters_;
}

void SimSpuriousMeasurement::Produce() {
  // The settings are read when the round is produced, so a change made between two acquisitions
  // shows in the second.
  results_->Produce(rounds_.Next(), *parameters_);
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::Simulation
