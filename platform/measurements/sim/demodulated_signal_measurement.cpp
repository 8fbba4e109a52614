// The simulated demodulated signal displays, their settings and the traces they take from the
// demodulation.
#include <algorithm>
#include <utility>
#include <vector>

#include "measurements/sim/demodulated_signal.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

// Turns a demodulation result into the traces of the signal-against-time displays and keeps the
// settings of those displays. The measurement template passes each result to its results object,
// which cuts the analysed symbols out of the whole record and replaces the main trace, the Q trace
// and the frequency error. Settings and results are separate objects named below the measurement,
// and the interface getters answer null while the control reports the full name of the object as
// missing.
SimSignalVsTimeParameters::SimSignalVsTimeParameters(std::shared_ptr<SimControl> control, std::string name,
                                                     double verticalScale, double largestScale)
    : SimObject(control, name),
      verticalScale_(std::make_shared<SimNumericParameter>(control, name + ".VerticalScale", verticalScale,
                                                           largestScale * 1e-9, largestScale)),
      verticalOffset_(std::make_shared<SimNumericParameter>(control, name + ".VerticalOffset", 0.0,
                                                            -largestScale, largestScale)),
      verticalAutoScale_(std::make_shared<SimBooleanParameter>(control, name + ".VerticalAutoScale", false)),
      graph_(std::make_shared<Kestra::Simulation::SimGraphParameters>(control, name + ".Graph")),
      iTrace_(std::make_shared<Kestra::Simulation::SimTraceParameters>(control, name + ".ITrace")),
      qTrace_(std::make_shared<Kestra::Simulation::SimTraceParameters>(control, name + ".QTrace")) {}

// The control is asked on every call, so a name can go missing or come back between two calls
// while the object behind it lives on with its value.
template <class T>
std::shared_ptr<T> SimSignalVsTimeParameters::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}

std::shared_ptr<Shared::INumericParameter> SimSignalVsTimeParameters::VerticalScale() {
  return Unless(verticalScale_);
}
std::shared_ptr<Shared::INumericParameter> SimSignalVsTimeParameters::VerticalOffset() {
  return Unless(verticalOffset_);
}
std::shared_ptr<Shared::IBooleanParameter> SimSignalVsTimeParameters::VerticalAutoScale() {
  return Unless(verticalAutoScale_);
}
std::shared_ptr<Shared::IGraphParameters> SimSignalVsTimeParameters::Graph() {
  return Unless(graph_);
}
std::shared_ptr<Shared::ITraceParameters> SimSignalVsTimeParameters::ITrace() {
  return Unless(iTrace_);
}
std::shared_ptr<Shared::ITraceParameters> SimSignalVsTimeParameters::QTrace() {
  return Unless(qTrace_);
}

SimSignalVsTimeResults::SimSignalVsTimeResults(std::shared_ptr<SimControl> control, std::string name)
    : SimObject(control, name),
      resultTrace_(std::make_shared<SimWaveformResult>(control, name + ".ResultTrace")),
      qTrace_(std::make_shared<SimWaveformResult>(control, name + ".QTrace")),
      frequencyError_(std::make_shared<SimScalarResult>(control, name + ".FrequencyError")) {}

template <class T>
std::shared_ptr<T> SimSignalVsTimeResults::Unless(const std::shared_ptr<T>& object) const {
  return Control().IsMissing(object->Name()) ? nullptr : object;
}

std::shared_ptr<Shared::IWaveformResult> SimSignalVsTimeResults::ResultTrace() {
  return Unless(resultTrace_);
}
std::shared_ptr<Shared::IScalarResult> SimSignalVsTimeResults::FrequencyError() {
  return Unless(frequencyError_);
}
// Shares its object with ResultTrace, so marking the name ending in ".ResultTrace" as missing
// hides both getters.
std::shared_ptr<Shared::IWaveformResult> SimSignalVsTimeResults::ITrace() {
  return Unless(resultTrace_);
}
std::shared_ptr<Shared::IWaveformResult> SimSignalVsTimeResults::QTrace() {
  return Unless(qTrace_);
}

// Replaces the traces with the part of the record that holds the analysed symbols. With
// firstSymbol 34, 1000 symbols and 8 samples per symbol it takes samples 34 to 8033. A result
// without samples or symbols gives an empty range, which clears the traces.
void SimSignalVsTimeResults::Produce(const DemodulationResult& result, bool frequencyDeviation) {
  const auto count = static_cast<long long>(result.samples.size());
  const auto first = std::clamp(static_cast<long long>(result.firstSymbol), 0LL, count);
  // The lower bound is first, not 0, so the range can be empty but never reversed; clamping first
  // to count beforehand keeps these bounds in order.
  const auto last = std::clamp(
      first + static_cast<long long>(result.quality.symbols) * result.samplesPerSymbol, first, count);
  std::vector<Shared::WaveformPoint> main, q;
  for (long long n = first; n < last; ++n) {
    // Time counts from the first analysed symbol, not from the start of the record: sample first +
    // 16 lies 16 sample intervals after zero.
    const double time = static_cast<double>(n - first) * result.sampleInterval;
    const auto sample = static_cast<std::size_t>(n);
    // Indexing the deviation by sample relies on ReadResults storing one frequency value for each
    // sample.
    const auto value = static_cast<float>(frequencyDeviation ? result.frequencyDeviation[sample]
                                                             : result.samples[sample].real());
    const auto quadrature = static_cast<float>(result.samples[sample].imag());
    main.push_back({time, value, value});
    // For a frequency display q stays empty, and setting it below still replaces the Q trace of an
    // earlier result.
    if (!frequencyDeviation) q.push_back({time, quadrature, quadrature});
  }
  resultTrace_->Set(std::move(main));
  qTrace_->Set(std::move(q));
  frequencyError_->Set(result.quality.frequencyError, result.valid ? 1 : 0);
}

// Base depends on Kind, so the template keyword is needed for the compiler to read Start as a
// template; the argument tells it which concrete class is meant.
template <class Kind>
std::shared_ptr<SimSignalVsTimeMeasurement<Kind>> SimSignalVsTimeMeasurement<Kind>::Start(
    Kestra::Simulation::SimSystem& system, Kestra::Simulation::SimAnalysis& analysis,
    long long completionDelayMilliseconds) {
  return Base::template Start<SimSignalVsTimeMeasurement>(system, analysis, completionDelayMilliseconds);
}

// The control and the name are copied into Base, not moved, because the two members initialised
// after it still need them.
template <class Kind>
SimSignalVsTimeMeasurement<Kind>::SimSignalVsTimeMeasurement(
    std::shared_ptr<SimControl> control, std::string name,
    std::shared_ptr<Kestra::Simulation::SimAnalysisParameters> analysis,
    std::shared_ptr<SimDemodulation> demodulation)
    : Base(control, name, Kind::kIdentifier, std::move(analysis), std::move(demodulation)),
      parameters_(std::make_shared<SimSignalVsTimeParameters>(control, name + ".Parameters",
                                                              Kind::kVerticalScale, Kind::kLargestScale)),
      results_(std::make_shared<SimSignalVsTimeResults>(control, name + ".Results")) {}

template <class Kind>
std::shared_ptr<ISignalVsTimeParameters> SimSignalVsTimeMeasurement<Kind>::Parameters() {
  return this->Control().IsMissing(parameters_->Name()) ? nullptr : parameters_;
}
template <class Kind>
std::shared_ptr<ISignalVsTimeResults> SimSignalVsTimeMeasurement<Kind>::Results() {
  return this->Control().IsMissing(results_->Name()) ? nullptr : results_;
}
// Gives the concrete object even while its name is marked missing, unlike Parameters.
template <class Kind>
std::shared_ptr<SimSignalVsTimeParameters> SimSignalVsTimeMeasurement<Kind>::SimParameters() const {
  return parameters_;
}
template <class Kind>
std::shared_ptr<SimSignalVsTimeResults> SimSignalVsTimeMeasurement<Kind>::SimResults() const {
  return results_;
}
template <class Kind>
void SimSignalVsTimeMeasurement<Kind>::Produce(const DemodulationResult& result) {
  results_->Produce(result, Kind::kFrequencyDeviation);
}

// The member bodies are in a source file, so other units can link only the kinds instantiated
// here; a further kind needs its own line.
template class SimSignalVsTimeMeasurement<IQVsTime>;
template class SimSignalVsTimeMeasurement<FreqDevVsTime>;

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
