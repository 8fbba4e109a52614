// The simulated demodulation: a synthetic record of the selected modulation, analysed by the
// modulation engine, and the modulation quality figures of the engine's symbol decisions.
#include "measurements/sim/demodulation.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <string_view>

#include "testing/engine/synthetic_records.h"
#include "varnok.h"

namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation {

namespace {

namespace records = engine_testing;

// Produces demodulation results from the current settings without a real signal. The modulation
// name picks a plan, the plan shapes a synthetic record whose impairments and seed follow from the
// round number, and the engine analyses that record. The figures are then worked out from the
// measured and reference symbols it returns. The engine calls carry no handle, so set-up, analysis
// and reading run under one lock shared by the whole process. Measurements of one analysis share a
// demodulation object, which starts a new round only when a caller has already seen the latest
// one.
constexpr double kPi = 3.14159265358979323846;
constexpr double kDegrees = 180.0 / kPi;
constexpr int kSamplesPerSymbol = 8;
// These bounds narrow the range of the analysis length setting: a length of 10 still gives 64
// symbols, and 100000 gives 4000.
constexpr double kMinimumSymbols = 64.0;
constexpr double kMaximumSymbols = 4000.0;
// The frequency searches span 2 % of the symbol rate; the records are off by up to 1.2 %.
constexpr double kMaximumFrequencyError = 0.02;

// Selects both the record generator in Synthesise and the filter pair in SetUpEngine, so a new
// shape needs a branch in each.
enum class Shape { Linear, OffsetLinear, Frequency };

// How a modulation of the application is synthesised and which row of the engine analyses it.
struct ModulationPlan {
  // Compared with the value string of the ModulationType setting, so it must match that text
  // exactly.
  std::string_view application;
  // Passed to the engine as it stands; IsFsk also searches this text, so the spelling decides
  // which error figures are worked out.
  const char* engine;
  Shape shape;
  std::vector<Complex> (*constellation)();
  double turnPerSymbol;  // rotation of the constellation from one symbol to the next
  int frequencyLevels;   // frequency shapes: the number of levels
  double bt;             // frequency shapes: Gaussian bandwidth-time of the pulse (0: rectangular)
};

std::vector<Complex> Qpsk() {
  return records::pskConstellation(4, kPi / 4);
}
std::vector<Complex> Psk8() {
  return records::pskConstellation(8, 0.0);
}
std::vector<Complex> Bpsk() {
  return records::pskConstellation(2, 0.0);
}
// The argument is half the number of points a side: 2 gives 4 by 4 points, 4 gives 64 and 8 gives
// 256.
std::vector<Complex> Qam16() {
  return records::qamConstellation(2);
}
std::vector<Complex> Qam64() {
  return records::qamConstellation(4);
}
std::vector<Complex> Qam256() {
  return records::qamConstellation(8);
}
// A cross constellation: the square one of 2 * axisLevels points a side without its corner
// squares of `corner` points a side.
std::vector<Complex> Cross(int axisLevels, int corner) {
  std::vector<Complex> points;
  // The largest coordinate that survives in a corner, for points on odd integers. Cross(3, 1)
  // gives 3, so of the levels 1, 3 and 5 only the four points with 5 on both axes go, and 36
  // become 32. Cross(6, 2) gives 7 and drops 4 points in each corner, so 144 become 128.
  const double edge = 2 * axisLevels - 1 - 2 * corner;
  for (const Complex& point : records::qamConstellation(axisLevels))
    if (std::fabs(point.real()) <= edge || std::fabs(point.imag()) <= edge) points.push_back(point);
  return points;
}
std::vector<Complex> Qam32() {
  return Cross(3, 1);
}
std::vector<Complex> Qam128() {
  return Cross(6, 2);
}
// Fills the constellation column of the frequency rows; Synthesise returns for those before it
// would call it.
std::vector<Complex> None() {
  return {};
}

// Row 0 doubles as the fallback of PlanOf, so QPSK has to stay first. Several application names
// share an engine row, as DQPSK and QPSK do, and are then synthesised alike.
const ModulationPlan kPlans[] = {
    {"QPSK", "QPSK", Shape::Linear, Qpsk, 0.0, 0, 0.0},
    {"EightPSK", "8PSK", Shape::Linear, Psk8, 0.0, 0, 0.0},
    {"D8PSK", "8PSK", Shape::Linear, Psk8, 0.0, 0, 0.0},
    {"PIOverFourDQPSK", "1/4PI_QPSK", Shape::Linear, Qpsk, kPi / 4, 0, 0.0},
    {"PIOverTwoDBPSK", "1/2PI_BPSK", Shape::Linear, Bpsk, kPi / 2, 0, 0.0},
    {"BPSK", "BPSK", Shape::Linear, Bpsk, 0.0, 0, 0.0},
    {"SBPSK", "BPSK", Shape::Linear, Bpsk, 0.0, 0, 0.0},
    {"OQPSK", "OQPSK", Shape::OffsetLinear, Qpsk, 0.0, 0, 0.0},
    {"SOQPSK", "OQPSK", Shape::OffsetLinear, Qpsk, 0.0, 0, 0.0},
    {"QAM16", "16QAM", Shape::Linear, Qam16, 0.0, 0, 0.0},
    {"QAM32", "32QAM", Shape::Linear, Qam32, 0.0, 0, 0.0},
    {"QAM64", "64QAM", Shape::Linear, Qam64, 0.0, 0, 0.0},
    {"QAM128", "128QAM", Shape::Linear, Qam128, 0.0, 0, 0.0},
    {"QAM256", "256QAM", Shape::Linear, Qam256, 0.0, 0, 0.0},
    {"MSK_HP", "MSK", Shape::Frequency, None, 0.0, 2, 0.0},
    {"DQPSK", "QPSK", Shape::Linear, Qpsk, 0.0, 0, 0.0},
    {"FSK2", "FSK", Shape::Frequency, None, 0.0, 2, 0.0},
    {"FSK4", "4FSK", Shape::Frequency, None, 0.0, 4, 0.0},
    {"FSK8", "8FSK", Shape::Frequency, None, 0.0, 8, 0.0},
    {"FSK16", "16FSK", Shape::Frequency, None, 0.0, 16, 0.0},
    {"CPM", "GMSK", Shape::Frequency, None, 0.0, 2, 0.5},
    {"C4FM", "4FSK", Shape::Frequency, None, 0.0, 4, 0.0},
};

// An unknown name, or the empty one NameOf gives for a null parameter, ends up as QPSK. The
// reference points into the static table and stays valid.
const ModulationPlan& PlanOf(const std::string& modulation) {
  for (const ModulationPlan& plan : kPlans)
    if (plan.application == modulation) return plan;
  return kPlans[0];
}

// Separates the FSK rows from MSK and GMSK, which also have the frequency shape but whose engine
// names do not contain "FSK". Those two get IQ symbol errors such as EVM, while C4FM counts as FSK
// through its engine name 4FSK.
bool IsFsk(const ModulationPlan& plan) {
  return plan.shape == Shape::Frequency &&
         std::string_view(plan.engine).find("FSK") != std::string_view::npos;
}

// The peak frequency deviation of the synthetic record: the setting, unless it is automatic; then
// a deviation whose adjacent levels lie 0.4 symbol rates apart (a quarter of the rate for MSK).
double PeakDeviation(const ModulationPlan& plan, IGPDigitalDemodParameters& parameters, double symbolRate) {
  if (!IsFsk(plan)) return symbolRate / 4.0;
  const auto setting = parameters.FSKFrequencyDeviation();
  // A null setting is treated like an automatic one.
  if (setting && !setting->Auto()) return setting->Value();
  // Four levels give 0.6 symbol rates, so they sit at -0.6, -0.2, 0.2 and 0.6; eight give 1.4. The
  // floor of 0.4 takes effect for two levels, where the second term is only 0.2.
  return std::max(0.4, 0.2 * (plan.frequencyLevels - 1)) * symbolRate;
}

// The settings getters return null for a parameter marked missing; the fallback lets a round run
// all the same.
double ValueOr(const std::shared_ptr<Shared::INumericParameter>& parameter, double fallback) {
  return parameter ? parameter->Value() : fallback;
}

std::string NameOf(const std::shared_ptr<Shared::IEnumParameterBase>& parameter) {
  return parameter ? parameter->ValueString() : std::string();
}

// What a round's record carries: a frequency and phase offset that move with the round, a small
// origin offset and noise some 30 dB below the signal.
RecordImpairments ImpairmentsOf(int round, double symbolRate) {
  RecordImpairments impairments;
  // Round 1 gives 0.008 of the symbol rate, round 2 gives 0.012 and round 3 gives 0.004. At 4.096
  // MHz round 1 is off by 32768 Hz. Raising the factor must keep the largest step below
  // kMaximumFrequencyError, or the offset leaves the engine's search range.
  impairments.frequencyOffset = symbolRate * 0.004 * (1 + round % 3);
  impairments.phaseOffset = 0.3 + 0.1 * (round % 5);
  impairments.origin = Complex(0.02, -0.01);
  impairments.snrDb = 30.0 + round % 4;
  return impairments;
}

struct Synthesis {
  records::SyntheticRecord record;
  records::RecordFormat format;
  // In hertz, like the symbol rate it is derived from; it stays 0 for the linear shapes, and
  // SetUpEngine passes it on in either case.
  double peakDeviation = 0.0;
};

// Builds the record for one round. Frequency shapes send random levels at a peak deviation; the
// others send random constellation points, turned from symbol to symbol where the plan asks for
// it.
Synthesis Synthesise(const ModulationPlan& plan, IGPDigitalDemodParameters& parameters, int round,
                     const RecordImpairments& impairments, double symbolRate) {
  Synthesis synthesis;
  synthesis.format.samplesPerSymbol = kSamplesPerSymbol;
  synthesis.format.symbolRate = symbolRate;
  const auto symbols = static_cast<int>(
      std::clamp(ValueOr(parameters.AnalysisLengthActual(), 1000.0), kMinimumSymbols, kMaximumSymbols));
  // Symbols and noise take their seed from the round, so successive rounds get different seeds
  // while a given round gets the same one again.
  const auto seed = static_cast<std::uint32_t>(round);
  records::Impairments applied;
  applied.timingOffset = 2.5;
  applied.frequencyOffset = impairments.frequencyOffset;
  applied.phaseOffset = impairments.phaseOffset;
  applied.snrDb = impairments.snrDb;
  applied.seed = seed;
  if (plan.shape == Shape::Frequency) {
    synthesis.peakDeviation = PeakDeviation(plan, parameters, symbolRate);
    applied.origin = impairments.origin / static_cast<double>(kSamplesPerSymbol);
    synthesis.record = records::frequencyRecord(records::randomLevels(plan.frequencyLevels, symbols, seed),
                                                synthesis.peakDeviation, plan.bt, synthesis.format, applied);
    return synthesis;
  }
  const std::vector<Complex> constellation = plan.constellation();
  double peak = 0.0;
  // The origin offset is given relative to the outermost point, so that it weighs the same for
  // every constellation. For 16QAM with a corner at (3, 3) the peak is 4.243, and 0.02 becomes
  // 0.0106 after the division by 8 in the linear branch.
  for (const Complex& point : constellation) peak = std::max(peak, std::abs(point));
  auto sent = records::randomSymbols(constellation, symbols, seed);
  if (plan.turnPerSymbol != 0.0) sent = records::rotatingSymbols(sent, plan.turnPerSymbol);
  if (plan.shape == Shape::OffsetLinear) {
    applied.origin = impairments.origin * peak;
    synthesis.record = records::offsetQpskRecord(sent, synthesis.format, applied);
  } else {
    applied.origin = impairments.origin * peak / static_cast<double>(kSamplesPerSymbol);
    // Demodulate derives the engine's roll-off with the same fallback and bounds. Change both
    // together, or the engine's filters no longer fit the pulse of the record.
    const double rollOff = std::clamp(ValueOr(parameters.FilterParameter(), 0.35), 0.05, 1.0);
    synthesis.record = records::linearRecord(sent, rollOff, synthesis.format, applied);
  }
  return synthesis;
}

// The engine's set-up for the plan; every setting that persists in the engine is set again.
bool SetUpEngine(const ModulationPlan& plan, const Synthesis& synthesis, double rollOff) {
  // Modulation type, sampling interval and symbol rate decide success: if one is refused,
  // Demodulate gives up before the analysis.
  const records::RecordFormat& format = synthesis.format;
  if (vxaSetModulationType(plan.engine) != 0 || vxaSetSamplingInterval(format.sampleInterval()) != 0 ||
      vxaSetSymbolRate(format.symbolRate) != 0)
    return false;
  vxaSetFrequencyError(0.0);
  vxaSetMaximumFrequencyError(kMaximumFrequencyError * format.symbolRate);
  vxaSetAnalyzeLength(0);
  vxaSetSymbolTimingSearch(0.0);
  vxaSetBurstDetectionMode(0, 0.0);
  vxaSetFrequencyDeviation(synthesis.peakDeviation);
  const int sps = format.samplesPerSymbol;
  // The window skips the lead symbols and then covers the symbols sent: 1000 symbols at 8 samples
  // each make 8000 samples.
  vxaSetAnalysisWindow(format.leadSymbols * sps, static_cast<int>(synthesis.record.symbols.size()) * sps);
  switch (plan.shape) {
    case Shape::Linear:
      // The reference uses the full Nyquist shape because two root Nyquist filters in cascade, one
      // at each end of the link, make one. Both must therefore have the same roll-off.
      vxaSetMeasurementFilter("root nyquist", rollOff);
      vxaSetReferenceFilter("nyquist", rollOff);
      break;
    case Shape::OffsetLinear:
      vxaSetMeasurementFilter("", 0.0);
      vxaSetReferenceFilter("half sine", 0.0);
      break;
    case Shape::Frequency:
      // FSK rows are the ones that get a Gaussian measurement filter, and CPM, the row with a bt
      // above 0, gets the Gaussian reference filter.
      vxaSetMeasurementFilter(IsFsk(plan) ? "gauss" : "", 1.0);
      vxaSetReferenceFilter(plan.bt > 0.0 ? "gauss" : "", plan.bt);
      break;
  }
  return true;
}

struct Peak {
  double rms = 0.0;
  double peak = 0.0;
  int location = 0;
};

// For the values 3 and -4 the RMS is 3.54, the peak 4 and the location 1. The peak loses its sign,
// the first of equal peaks wins, and an empty list gives zeros.
Peak RmsAndPeak(const std::vector<double>& values) {
  Peak result;
  double sum = 0.0;
  for (std::size_t k = 0; k < values.size(); ++k) {
    sum += values[k] * values[k];
    if (std::fabs(values[k]) > result.peak) {
      result.peak = std::fabs(values[k]);
      result.location = static_cast<int>(k);
    }
  }
  result.rms = values.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(values.size()));
  return result;
}

// The magnitude to which the errors are relative: the RMS or the largest reference magnitude.
double Normalisation(const std::vector<Complex>& reference, bool toLargest) {
  double largest = 0.0;
  double power = 0.0;
  for (const Complex& r : reference) {
    largest = std::max(largest, std::abs(r));
    power += std::norm(r);
  }
  // For reference magnitudes 1 and 3 this gives 3, while the RMS below gives 2.236, so the same
  // error reads as a smaller percentage here.
  if (toLargest) return largest;
  return reference.empty() ? 0.0 : std::sqrt(power / static_cast<double>(reference.size()));
}

// The error of every symbol, and the figures of the errors, EVM, MER, rho and the IQ impairments.
void SymbolErrors(DemodulationResult& result, bool toLargest) {
  const double norm = Normalisation(result.reference, toLargest);
  // Written as a negation so that NaN stops here too. The error lists then stay empty and the
  // quality figures keep their initial values.
  if (!(norm > 0.0)) return;
  Complex responseI = 0.0, responseQ = 0.0, correlation = 0.0;
  double powerI = 0.0, powerQ = 0.0, errorPower = 0.0, measuredPower = 0.0, referencePower = 0.0;
  for (std::size_t k = 0; k < result.measured.size(); ++k) {
    const Complex m = result.measured[k];
    const Complex r = result.reference[k];
    result.evm.push_back(100.0 * std::abs(m - r) / norm);
    result.magnitudeError.push_back(100.0 * (std::abs(m) - std::abs(r)) / norm);
    // Taking the angle of the product wraps the difference into half a turn either way: 170
    // degrees measured against -170 gives -20, not 340. A point at zero has no angle and counts as
    // no error.
    result.phaseError.push_back(std::abs(m) > 0.0 && std::abs(r) > 0.0 ? std::arg(m * std::conj(r)) * kDegrees
                                                                       : 0.0);
    // Weighting by one reference axis lets the other axis average out over a balanced
    // constellation. Dividing by the power of the axis later leaves its complex gain.
    responseI += m * r.real();
    responseQ += m * r.imag();
    powerI += r.real() * r.real();
    powerQ += r.imag() * r.imag();
    correlation += m * std::conj(r);
    errorPower += std::norm(m - r);
    measuredPower += std::norm(m);
    referencePower += std::norm(r);
  }
  ModulationQuality& q = result.quality;
  const Peak evm = RmsAndPeak(result.evm);
  const Peak magnitude = RmsAndPeak(result.magnitudeError);
  const Peak phase = RmsAndPeak(result.phaseError);
  q.rmsEvm = evm.rms;
  q.peakEvm = evm.peak;
  q.peakEvmLocation = evm.location;
  q.rmsMagnitudeError = magnitude.rms;
  q.peakMagnitudeError = magnitude.peak;
  q.peakMagnitudeErrorLocation = magnitude.location;
  q.rmsPhaseError = phase.rms;
  q.peakPhaseError = phase.peak;
  q.peakPhaseErrorLocation = phase.location;
  // An error power of one thousandth of the reference power gives 30 dB. An error of exactly zero
  // has no logarithm ratio, so 300 stands in.
  q.merDb = errorPower > 0.0 ? 10.0 * std::log10(referencePower / errorPower) : 300.0;
  // Reaches 1 when the measured points are the reference apart from a common gain and rotation,
  // and falls as noise or distortion grows.
  q.rho = std::norm(correlation) / (measuredPower * referencePower);
  // The responses of the I and Q axes: Q's is I's turned by a quarter turn without impairments.
  const double relativeQ = powerI > 0.0 ? powerQ / powerI : 0.0;
  // A reference lying along I, as BPSK does, has no Q power to divide by; both figures then keep
  // their initial values.
  if (relativeQ > 1e-6) {
    const Complex gainI = responseI / powerI;
    const Complex gainQ = responseQ / powerQ;
    q.gainImbalance = 20.0 * std::log10(std::abs(gainI) / std::abs(gainQ));
    q.quadratureError = std::arg(gainQ / (Complex(0.0, 1.0) * gainI)) * kDegrees;
  }
}

// FSK: the frequency error of every symbol relative to the peak deviation, and the levels found.
void FrequencyErrors(DemodulationResult& result, int levels) {
  double peakDeviation = 0.0;
  vxaGetSymbolFrequency(&peakDeviation);
  result.quality.fskDeviation = peakDeviation;
  // Without a deviation there is nothing to relate the errors to, so the error list and the levels
  // stay empty.
  if (!(peakDeviation > 0.0)) return;
  // For FSK the real parts carry the symbol frequencies. A symbol at 102 kHz against a reference
  // of 100 kHz, with a peak deviation of 100 kHz, is 2 % off.
  for (std::size_t k = 0; k < result.measured.size(); ++k)
    result.fskError.push_back(100.0 * (result.measured[k].real() - result.reference[k].real()) /
                              peakDeviation);
  const Peak error = RmsAndPeak(result.fskError);
  result.quality.rmsFskError = error.rms;
  result.quality.peakFskError = error.peak;
  // Levels are odd steps about the centre: four levels are asked for as -3, -1, 1 and 3. A level
  // the engine does not report is left out, so a position in the list does not always identify the
  // level.
  for (int level = -(levels - 1); level <= levels - 1; level += 2) {
    LevelDeviation deviation;
    if (vxaGetFrequencyDeviation(level, &deviation.minimum, &deviation.maximum, &deviation.mean) == 0)
      result.levels.push_back(deviation);
  }
}

// Divides the phase step between neighbouring samples by the time between them. A quarter turn per
// sample at 8 samples per symbol is twice the symbol rate; steps beyond half a turn cannot be told
// from turns the other way.
std::vector<double> InstantaneousFrequency(const std::vector<Complex>& samples, double sampleInterval) {
  std::vector<double> frequency(samples.size(), 0.0);
  for (std::size_t n = 1; n < samples.size(); ++n)
    frequency[n] = std::arg(samples[n] * std::conj(samples[n - 1])) / (2.0 * kPi * sampleInterval);
  // The first sample has no predecessor and takes its neighbour's value, which avoids a false drop
  // to 0 at the start of the trace.
  if (frequency.size() > 1) frequency[0] = frequency[1];
  return frequency;
}

// Reads the engine's results of the analysis just run.
void ReadResults(DemodulationResult& result, const ModulationPlan& plan,
                 const records::SyntheticRecord& record, bool toLargest) {
  const int symbols = vxaGetDataLength();
  if (symbols <= 0) return;
  std::vector<double> mi(symbols), mq(symbols), ri(symbols), rq(symbols);
  // The engine may hand over fewer symbols than it announced; the number copied counts from here
  // on.
  const int copied = vxaGetSymbolIQ(mi.data(), mq.data(), ri.data(), rq.data(), symbols);
  for (int k = 0; k < copied; ++k) {
    result.measured.emplace_back(mi[k], mq[k]);
    result.reference.emplace_back(ri[k], rq[k]);
  }
  ModulationQuality& q = result.quality;
  q.symbols = copied;
  vxaGetFrequencyError(&q.frequencyError);
  double amplitude = 0.0, originI = 0.0, originQ = 0.0, offset = 0.0, period = 0.0;
  vxaGetSymbolAmplitude(&amplitude);
  vxaGetOriginOffset(&originI, &originQ);
  const double origin = std::hypot(originI, originQ);
  // An origin of one hundredth of the symbol amplitude gives -40 dB; -300 stands for no measurable
  // offset.
  q.originOffset = origin > 0.0 && amplitude > 0.0 ? 20.0 * std::log10(origin / amplitude) : -300.0;
  vxaGetSymbolOffset(&offset);
  // Converts from symbols to samples, so an offset of 4.25 symbols becomes sample 34 of the whole
  // record.
  result.firstSymbol = offset * result.samplesPerSymbol;
  vxaGetSymbolTiming(&period);
  if (period > 0.0) {
    q.calculatedSymbolRate = 1.0 / period;
    q.symbolRateError = 100.0 * (q.calculatedSymbolRate - result.symbolRate) / result.symbolRate;
  }
  // The whole record is kept, lead symbols included, because firstSymbol counts from its first
  // sample.
  for (std::size_t n = 0; n < record.i.size(); ++n) result.samples.emplace_back(record.i[n], record.q[n]);
  result.frequencyDeviation = InstantaneousFrequency(result.samples, result.sampleInterval);
  if (result.frequencySymbols)
    FrequencyErrors(result, plan.frequencyLevels);
  else
    SymbolErrors(result, toLargest);
  result.valid = copied > 0;
}

// One mutex serves all demodulation objects, since they all drive the same engine. Being local to
// the function, it is created on first use without depending on start-up order.
std::mutex& EngineLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace

DemodulationResult Demodulate(IGPDigitalDemodParameters& parameters, int round) {
  DemodulationResult result;
  result.round = round;
  result.modulation = NameOf(parameters.ModulationType());
  const ModulationPlan& plan = PlanOf(result.modulation);
  result.frequencySymbols = IsFsk(plan);
  result.symbolRate = ValueOr(parameters.SymbolRate(), 4.096e6);
  // The round is already set at this point, so even a failed result moves the count on in Next.
  if (!(result.symbolRate > 0.0)) return result;
  result.impairments = ImpairmentsOf(round, result.symbolRate);
  // The record is built before the engine lock is taken, which keeps other analyses waiting only
  // for the engine itself.
  Synthesis synthesis = Synthesise(plan, parameters, round, result.impairments, result.symbolRate);
  result.samplesPerSymbol = synthesis.format.samplesPerSymbol;
  result.sampleInterval = synthesis.format.sampleInterval();
  const bool toLargest = NameOf(parameters.EVMNormalization()) == kGPEVMNormalizationNames[1];
  const double rollOff = std::clamp(ValueOr(parameters.FilterParameter(), 0.35), 0.05, 1.0);
  auto& record = synthesis.record;
  // Held until the results have been read, because another analysis in between would replace the
  // set-up or the results.
  std::lock_guard lock(EngineLock());
  if (!SetUpEngine(plan, synthesis, rollOff)) return result;
  // Output buffers the analysis call needs; the reference symbols used later come from
  // vxaGetSymbolIQ instead.
  std::vector<double> referenceI(record.i.size()), referenceQ(record.q.size());
  if (vxaAnalyzeIQData(record.i.data(), record.q.data(), referenceI.data(), referenceQ.data(),
                       static_cast<int>(record.i.size())) != 0)
    return result;
  ReadResults(result, plan, record, toLargest);
  return result;
}

// Starts with a default result rather than null, so Next and Latest always have an object to
// return.
SimDemodulation::SimDemodulation(std::shared_ptr<SimGPDigitalDemodParameters> parameters)
    : parameters_(std::move(parameters)), latest_(std::make_shared<DemodulationResult>()) {}

// Joins the demodulation of a measurement already in the analysis, so that its displays show the
// same record. Only when none of them reads a demodulation does it create one, with settings of
// its own under the analysis name.
std::shared_ptr<SimDemodulation> SimDemodulation::Of(Kestra::Simulation::SimAnalysis& analysis) {
  if (const auto running = analysis.Measurements()) {
    for (const auto& measurement : *running)
      if (const auto* reader = dynamic_cast<const SimDemodulationReader*>(measurement.get()))
        return reader->Demodulation();
  }
  const auto parameters = analysis.Parameters();
  return std::make_shared<SimDemodulation>(std::make_shared<SimGPDigitalDemodParameters>(
      parameters->SharedControl(), analysis.SimObject::Name() + ".SharedParameters"));
}

std::shared_ptr<SimGPDigitalDemodParameters> SimDemodulation::Parameters() const {
  return parameters_;
}

// consumed holds the round the caller saw last. If two displays are at 3 and the latest is 3, the
// first call runs round 4 and the second receives that same result; the next call with 4 starts
// round 5. A display that falls behind skips straight to the latest round.
std::shared_ptr<const DemodulationResult> SimDemodulation::Next(int& consumed) {
  std::lock_guard lock(mutex_);
  // The new result gets its own object, so a caller still holding an earlier one sees no change.
  // The mutex stays locked during the whole demodulation, and Latest waits for it.
  if (consumed >= latest_->round)
    latest_ = std::make_shared<DemodulationResult>(Demodulate(*parameters_, latest_->round + 1));
  consumed = latest_->round;
  return latest_;
}

std::shared_ptr<const DemodulationResult> SimDemodulation::Latest() const {
  std::lock_guard lock(mutex_);
  return latest_;
}

SimDemodulationReader::~SimDemodulationReader() = default;

}  // namespace Orvanta::RF::Pelvane::GPDigitalDemodAnalysis::Simulation
