// Results of the simulated symbol displays, derived each round from the demodulated signal.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <utility>

#include "measurements/sim/demod_displays.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

namespace {

// Turns the demodulation result of a round into what the symbol displays show: constellation
// points, folded eye and trellis traces, and error traces with their figures. Each results class
// has a Produce that takes the same SimDemodRound and overwrites result objects made once in its
// constructor, so pointers handed out earlier stay current. Scalar figures go through SetFigure,
// which marks them invalid when the round has no demodulation, while traces are simply built from
// whatever samples the result holds. Constellation results also write values onto the markers, if
// the round carries any.
constexpr double kDegreesPerRadian = 180.0 / std::numbers::pi;
constexpr double kInvalid = Shared::WaveformValue::InvalidValue;
// Compared by exact spelling with the entries of kGPModulationTypeNames in IsFSK, so a name has to
// be written the same way in both tables.
constexpr const char* kFSKModulations[] = {"FSK2", "FSK4", "FSK8", "FSK16", "C4FM"};

bool IsFSKModulation(const std::string& modulation) {
  return std::find(std::begin(kFSKModulations), std::end(kFSKModulations), modulation) !=
         std::end(kFSKModulations);
}

// The scalar result carries a modulation as its position in the name table. An unknown name yields
// the table's size, one past the last valid index, which IsFSK then rejects.
double ModulationIndex(const std::string& modulation) {
  const auto found = std::find_if(std::begin(kGPModulationTypeNames), std::end(kGPModulationTypeNames),
                                  [&](const char* name) { return modulation == name; });
  return static_cast<double>(std::distance(std::begin(kGPModulationTypeNames), found));
}

// A figure of a round, invalid when the round has no demodulation.
void SetFigure(SimScalarResult& scalar, const DemodulationResult& result, double value) {
  if (result.valid) {
    scalar.Set(value);
  } else {
    // The explicit second argument of 0 goes with the invalid value here and in the constructors;
    // a valid figure leaves it at its default.
    scalar.Set(kInvalid, 0);
  }
}

// The analysed part of the signal's values at each place of a fold over `span` samples, from the
// first symbol instant on: the highest as Y maximum, the lowest as Y minimum; X in symbols.
template <class Value>
std::vector<Shared::WaveformPoint> Fold(const DemodulationResult& result, std::size_t span, Value value) {
  const auto count = static_cast<long long>(result.samples.size());
  // Signed arithmetic lets a negative first symbol position be clamped to 0 instead of wrapping to
  // a huge index. The cast drops the fraction, so 3.6 starts at sample 3.
  const auto first = std::clamp(static_cast<long long>(result.firstSymbol), 0LL, count);
  // The lower bound is first, so zero symbols give an empty range. With first = 3, 100 symbols and
  // 4 samples per symbol, last is 403 when there are at least that many samples. Widening to long
  // long before multiplying avoids int overflow.
  const auto last = std::clamp(
      first + static_cast<long long>(result.quality.symbols) * result.samplesPerSymbol, first, count);
  // A span of 0 would make the inner loop below run without advancing. It also stands for zero
  // samples per symbol, so the division for X isn't reached in that case.
  if (span == 0 || first == last) return {};
  const auto begin = static_cast<std::size_t>(first), end = static_cast<std::size_t>(last);
  // One place more than the span closes the right edge of the diagram. For a span of 8 there are 9
  // places, X running from 0 to 2 symbols at 4 samples per symbol. Place 8 covers the same samples
  // as place 0 except the first. A short range yields fewer places, so that every place has at
  // least one sample.
  const std::size_t places = std::min(span + 1, end - begin);
  std::vector<Shared::WaveformPoint> points;
  points.reserve(places);
  for (std::size_t place = 0; place < places; ++place) {
    // Seeding both extremes with the first sample means a place visited once has equal maximum and
    // minimum.
    auto highest = static_cast<float>(value(result, begin + place)), lowest = highest;
    for (std::size_t i = begin + place + span; i < end; i += span) {
      highest = std::max(highest, static_cast<float>(value(result, i)));
      lowest = std::min(lowest, static_cast<float>(value(result, i)));
    }
    points.push_back({static_cast<double>(place) / result.samplesPerSymbol, highest, lowest});
  }
  return points;
}

double InPhase(const DemodulationResult& result, std::size_t i) {
  return result.samples[i].real();
}
double Quadrature(const DemodulationResult& result, std::size_t i) {
  return result.samples[i].imag();
}
// Fold limits the index by the number of samples, so the deviations have to reach as far as the
// samples do.
double Deviation(const DemodulationResult& result, std::size_t i) {
  return result.frequencyDeviation[i];
}
// The angle lies between -180 and 180 degrees and isn't unwrapped, so a phase crossing 180 jumps
// to the other edge of the trellis.
double PhaseDegrees(const DemodulationResult& result, std::size_t i) {
  return std::arg(result.samples[i]) * kDegreesPerRadian;
}

// The frequency deviation at the instant of a symbol.
double DeviationAt(const DemodulationResult& result, std::size_t symbol) {
  // The floor picks the same starting sample as Fold for non-negative positions. With a first
  // symbol at 3.6 and 4 samples per symbol, symbol 10 is read at 3 + 40 = 43.
  const double at = std::floor(result.firstSymbol) + static_cast<double>(symbol) * result.samplesPerSymbol;
  // The negated comparison also catches NaN, which would otherwise reach the cast to an index.
  if (!(at >= 0.0) || at >= static_cast<double>(result.frequencyDeviation.size())) return kInvalid;
  return result.frequencyDeviation[static_cast<std::size_t>(at)];
}

// The value of each symbol: the rank of its reference point among the round's reference points,
// ordered by phase, then by magnitude.
std::vector<int> SymbolValues(const std::vector<Complex>& reference) {
  std::vector<Complex> distinct;
  // Points closer than this count as one reference point, which absorbs rounding differences
  // between repeated symbols.
  constexpr double kSame = 1e-6;
  for (const Complex& point : reference)
    if (std::none_of(distinct.begin(), distinct.end(),
                     [&](const Complex& d) { return std::abs(d - point) < kSame; }))
      distinct.push_back(point);
  // Moves the angle from the range around zero into 0 to 2π, so the ordering starts at the
  // positive real axis. A point at -45 degrees sorts as 315.
  const auto phase = [](const Complex& point) {
    const double turn = std::arg(point);
    return turn < 0.0 ? turn + 2.0 * std::numbers::pi : turn;
  };
  // Four points at 45, 135, 225 and 315 degrees rank 0, 1, 2 and 3. The ranks depend on which
  // points occur in the round: without the one at 135, the point at 225 becomes 1.
  std::sort(distinct.begin(), distinct.end(), [&](const Complex& a, const Complex& b) {
    return phase(a) != phase(b) ? phase(a) < phase(b) : std::abs(a) < std::abs(b);
  });
  std::vector<int> values;
  values.reserve(reference.size());
  for (const Complex& point : reference) {
    // A finite point is found here, because the first pass either added it or skipped it for a
    // near neighbour already in the list.
    const auto found = std::find_if(distinct.begin(), distinct.end(),
                                    [&](const Complex& d) { return std::abs(d - point) < kSame; });
    values.push_back(static_cast<int>(found - distinct.begin()));
  }
  return values;
}

// The constellation's extended marker results at the symbol whose number is the marker's time.
void MarkConstellation(const DemodulationResult& result, Kestra::Simulation::SimMarkers& markers) {
  using Extension = ConstellationMeasurementMarkerExtension;
  // Without symbols there is nothing to mark, and size() - 1 below would wrap around.
  if (result.measured.empty()) return;
  // Computed once for the round, since ranking walks the whole reference. It is indexed by
  // measured symbol later, so the reference has to be at least as long as the measured points.
  const std::vector<int> values = SymbolValues(result.reference);
  const double last = static_cast<double>(result.measured.size() - 1);
  for (int m = 0; m < markers.Count(); ++m) {
    const auto view = markers.Marker(m)->View(Constellation::kIdentifier);
    const double x = view->XEntry(Shared::MarkerX::Time)->XValue();
    // A non-finite marker time falls back to symbol 0, as NaN would pass through the clamp. With
    // 100 symbols, a time of 4.6 selects symbol 5 and 250 selects symbol 99.
    const auto symbol =
        static_cast<std::size_t>(std::clamp(std::round(std::isfinite(x) ? x : 0.0), 0.0, last));
    const Complex point = result.measured[symbol];
    auto extension = std::make_shared<Kestra::Simulation::SimMarkerExtension>();
    extension->SetResult(Extension::MagnitudeExtendedResult::name, std::abs(point), 0.0);
    extension->SetResult(Extension::PhaseExtendedResult::name, std::arg(point) * kDegreesPerRadian, 0.0);
    // Holds the invalid value when the symbol's instant lies outside the deviation samples.
    extension->SetResult(Extension::FrequencyExtendedResult::name, DeviationAt(result, symbol), 0.0);
    extension->SetResult(Extension::SymbolNumberExtendedResult::name, static_cast<double>(symbol), 0.0);
    extension->SetResult(Extension::SymbolExtendedResult::name, values[symbol], 0.0);
    view->SetExtension(std::move(extension));
  }
}

}  // namespace

// These three tables of member pointers let a single class, SimErrorVsTimeResults, serve the three
// error displays. The order is the per-symbol values, then RMS, peak and peak location; the last
// three share a type, so a swap would still compile.
const SymbolError kErrorVectorMagnitude{&DemodulationResult::evm, &ModulationQuality::rmsEvm,
                                        &ModulationQuality::peakEvm, &ModulationQuality::peakEvmLocation};
const SymbolError kPhaseError{&DemodulationResult::phaseError, &ModulationQuality::rmsPhaseError,
                              &ModulationQuality::peakPhaseError, &ModulationQuality::peakPhaseErrorLocation};
const SymbolError kMagnitudeError{&DemodulationResult::magnitudeError, &ModulationQuality::rmsMagnitudeError,
                                  &ModulationQuality::peakMagnitudeError,
                                  &ModulationQuality::peakMagnitudeErrorLocation};

SimConstellationResults::SimConstellationResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      constellation_(std::make_shared<SimWaveformResult>(control, name + ".Constellation")),
      modulationType_(std::make_shared<SimScalarResult>(control, name + ".ModulationType")),
      rms_(std::make_shared<SimScalarResult>(control, name + ".RMS")),
      peak_(std::make_shared<SimScalarResult>(control, name + ".Peak")),
      peakLocation_(std::make_shared<SimScalarResult>(control, name + ".PeakLocation")),
      frequencyError_(std::make_shared<SimScalarResult>(control, name + ".FrequencyError")),
      deviations_(std::make_shared<SimFSKSymbolDeviationCollection>(control,
                                                                    name + ".FSKSymbolDeviationCollection")) {
  // Index 0, the first name in the table, stands in until a valid round arrives.
  modulationType_->Set(ModulationIndex(kGPModulationTypeNames[0]));
  for (const auto& scalar : {rms_, peak_, peakLocation_, frequencyError_}) scalar->Set(kInvalid, 0);
}

std::shared_ptr<Shared::IWaveformResult> SimConstellationResults::Constellation() {
  return constellation_;
}
std::shared_ptr<Shared::IScalarResult> SimConstellationResults::ModulationType() {
  return modulationType_;
}
// Takes a double because the ModulationType scalar delivers one, and floors it, so 2.7 is treated
// as 2. The negated range test turns NaN, negative values and the not-found index into false
// before the table is read.
bool SimConstellationResults::IsFSK(double modulationType) const {
  const double index = std::floor(modulationType);
  if (!(index >= 0.0 && index < static_cast<double>(std::size(kGPModulationTypeNames)))) return false;
  return IsFSKModulation(kGPModulationTypeNames[static_cast<std::size_t>(index)]);
}
std::shared_ptr<IFSKSymbolDeviationCollection> SimConstellationResults::FSKSymbolDeviationCollection() {
  return deviations_;
}
std::shared_ptr<Shared::IScalarResult> SimConstellationResults::RMS() {
  return rms_;
}
std::shared_ptr<Shared::IScalarResult> SimConstellationResults::Peak() {
  return peak_;
}
std::shared_ptr<Shared::IScalarResult> SimConstellationResults::PeakLocation() {
  return peakLocation_;
}
std::shared_ptr<Shared::IScalarResult> SimConstellationResults::FrequencyError() {
  return frequencyError_;
}

void SimConstellationResults::Produce(const SimDemodRound& round) {
  const DemodulationResult& result = round.result;
  std::vector<Shared::WaveformPoint> points;
  points.reserve(result.measured.size());
  // A constellation point uses X for the symbol number, Y maximum for the in-phase part and Y
  // minimum for the quadrature part. The two Y fields aren't ordered here, so the minimum can
  // exceed the maximum.
  for (std::size_t i = 0; i < result.measured.size(); ++i)
    points.push_back({static_cast<double>(i), static_cast<float>(result.measured[i].real()),
                      static_cast<float>(result.measured[i].imag())});
  constellation_->Set(std::move(points));
  modulationType_->Set(ModulationIndex(result.valid ? result.modulation : kGPModulationTypeNames[0]));
  deviations_->Set(result.levels);
  const ModulationQuality& quality = result.quality;
  SetFigure(*rms_, result, quality.rmsEvm);
  SetFigure(*peak_, result, quality.peakEvm);
  SetFigure(*peakLocation_, result, quality.peakEvmLocation);
  SetFigure(*frequencyError_, result, quality.frequencyError);
  // The round's marker pointer may be null, in which case the points and figures are still
  // updated.
  if (round.markers) MarkConstellation(result, *round.markers);
}

// The trellis flag only decides what ResultTrace returns; Produce fills the same four traces for
// both kinds of diagram.
SimDiagramResults::SimDiagramResults(std::shared_ptr<SimControl> control, std::string name, bool trellis)
    : SimObject(control, name),
      trellis_(trellis),
      iTrace_(std::make_shared<SimWaveformResult>(control, name + ".ITrace")),
      qTrace_(std::make_shared<SimWaveformResult>(control, name + ".QTrace")),
      deviationTrace_(std::make_shared<SimWaveformResult>(control, name + ".FreqDevTrace")),
      phaseTrace_(std::make_shared<SimWaveformResult>(control, name + ".ResultTrace")),
      frequencyError_(std::make_shared<SimScalarResult>(control, name + ".FrequencyError")) {
  frequencyError_->Set(kInvalid, 0);
}

std::shared_ptr<Shared::IWaveformResult> SimDiagramResults::ResultTrace() {
  return trellis_ ? phaseTrace_ : iTrace_;
}
std::shared_ptr<Shared::IScalarResult> SimDiagramResults::FrequencyError() {
  return frequencyError_;
}
std::shared_ptr<Shared::IWaveformResult> SimDiagramResults::ITrace() {
  return iTrace_;
}
std::shared_ptr<Shared::IWaveformResult> SimDiagramResults::QTrace() {
  return qTrace_;
}
std::shared_ptr<Shared::IWaveformResult> SimDiagramResults::FreqDevTrace() {
  return deviationTrace_;
}

void SimDiagramResults::Produce(const SimDemodRound& round) {
  const DemodulationResult& result = round.result;
  const auto scale = round.shared.DiagramHorizontalScale();
  // A setting that is null counts as 2 symbols. Otherwise the value is cut to whole symbols and
  // held between 1 and 16, so 2.9 gives 2, 0.5 gives 1 and 40 gives 16.
  const double symbols = std::clamp(std::floor(scale ? scale->Value() : 2.0), 1.0, 16.0);
  // A negative sample count becomes 0 before the unsigned cast, and Fold answers a zero span with
  // an empty trace.
  const auto span =
      static_cast<std::size_t>(symbols) * static_cast<std::size_t>(std::max(result.samplesPerSymbol, 0));
  iTrace_->Set(Fold(result, span, InPhase));
  qTrace_->Set(Fold(result, span, Quadrature));
  deviationTrace_->Set(Fold(result, span, Deviation));
  phaseTrace_->Set(Fold(result, span, PhaseDegrees));
  SetFigure(*frequencyError_, result, result.quality.frequencyError);
}

SimErrorVsTimeResults::SimErrorVsTimeResults(std::shared_ptr<SimControl> control, std::string name,
                                             const SymbolError& error)
    : SimObject(control, name),
      error_(error),
      trace_(std::make_shared<SimWaveformResult>(control, name + ".Trace")),
      rms_(std::make_shared<SimScalarResult>(control, name + ".RMS")),
      peak_(std::make_shared<SimScalarResult>(control, name + ".Peak")),
      peakLocation_(std::make_shared<SimScalarResult>(control, name + ".PeakLocation")),
      frequencyError_(std::make_shared<SimScalarResult>(control, name + ".FrequencyError")) {
  for (const auto& scalar : {rms_, peak_, peakLocation_, frequencyError_}) scalar->Set(kInvalid, 0);
}

std::shared_ptr<Shared::IWaveformResult> SimErrorVsTimeResults::Trace() {
  return trace_;
}
std::shared_ptr<Shared::IScalarResult> SimErrorVsTimeResults::RMS() {
  return rms_;
}
std::shared_ptr<Shared::IScalarResult> SimErrorVsTimeResults::Peak() {
  return peak_;
}
std::shared_ptr<Shared::IScalarResult> SimErrorVsTimeResults::PeakLocation() {
  return peakLocation_;
}
std::shared_ptr<Shared::IScalarResult> SimErrorVsTimeResults::FrequencyError() {
  return frequencyError_;
}

void SimErrorVsTimeResults::Produce(const SimDemodRound& round) {
  const DemodulationResult& result = round.result;
  // Member access binds tighter than the pointer-to-member operator, so error_.values is read
  // first and then applied to the result.
  const std::vector<double>& errors = result.*error_.values;
  std::vector<Shared::WaveformPoint> points;
  points.reserve(errors.size());
  for (std::size_t i = 0; i < errors.size(); ++i) {
    const auto error = static_cast<float>(errors[i]);
    // X is the symbol index. Maximum and minimum are equal because each symbol has a single error
    // value.
    points.push_back({static_cast<double>(i), error, error});
  }
  trace_->Set(std::move(points));
  const ModulationQuality& quality = result.quality;
  SetFigure(*rms_, result, quality.*error_.rms);
  SetFigure(*peak_, result, quality.*error_.peak);
  SetFigure(*peakLocation_, result, quality.*error_.peakLocation);
  SetFigure(*frequencyError_, result, quality.frequencyError);
}

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
