/*
 * Builds repeatable I/Q test signals with known answers. The symbol and level generators feed one
 * of three modulators, which puts symbol 0 at the lead guard plus the timing offset, writes a
 * clean waveform and last hands it to impair. impair does not measure the waveform: its noise
 * rests on the symbol power passed in, so a change of amplitude must change that argument too.
 * Random generators are seeded afresh in each call, so equal arguments give equal records.
 */
#include "testing/engine/synthetic_records.h"

#include <cmath>
#include <random>

namespace engine_testing {

namespace {

constexpr int kPulseSpan = 16;  // symbols on each side of a root-raised-cosine pulse

// Root-raised-cosine pulse at t symbol periods; its autocorrelation is 1 at 0 and 0 at the
// other symbol instants.
double rootRaisedCosine(double t, double beta) {
  const double eps = 1e-9;
  // The general formula is 0/0 here and at |t| = 1/(4 beta), which is 1 for beta = 0.25, so both
  // return their limits; beta = 0 has no second such point.
  if (std::fabs(t) < eps) return 1.0 - beta + 4.0 * beta / M_PI;
  if (beta > 0.0 && std::fabs(std::fabs(t) - 1.0 / (4.0 * beta)) < eps) {
    return beta / std::sqrt(2.0) *
           ((1.0 + 2.0 / M_PI) * std::sin(M_PI / (4.0 * beta)) +
            (1.0 - 2.0 / M_PI) * std::cos(M_PI / (4.0 * beta)));
  }
  const double num = std::sin(M_PI * t * (1.0 - beta)) + 4.0 * beta * t * std::cos(M_PI * t * (1.0 + beta));
  const double den = M_PI * t * (1.0 - 16.0 * beta * beta * t * t);
  return num / den;
}

int recordLength(int symbols, const RecordFormat& format) {
  return (symbols + format.leadSymbols + format.trailSymbols) * format.samplesPerSymbol;
}

// Origin, carrier offset and noise applied to a clean baseband record.
void impair(SyntheticRecord& record, const RecordFormat& format, const Impairments& impairments,
            double symbolPower) {
  std::mt19937 generator(impairments.seed);
  const double noisePower = symbolPower * format.samplesPerSymbol * std::pow(10.0, -impairments.snrDb / 10.0);
  std::normal_distribution<double> noise(0.0, std::sqrt(noisePower / 2.0));
  const double ts = format.sampleInterval();
  for (std::size_t n = 0; n < record.i.size(); ++n) {
    const Complex x = Complex(record.i[n], record.q[n]) + impairments.origin;
    // The angle counts from sample 0, not from the first symbol: 1 kHz at 800 kHz sampling adds
    // 0.45 degrees a sample, 14.4 by sample 32.
    const double angle =
        2.0 * M_PI * impairments.frequencyOffset * ts * static_cast<double>(n) + impairments.phaseOffset;
    const Complex y = x * std::polar(1.0, angle) + Complex(noise(generator), noise(generator));
    record.i[n] = y.real();
    record.q[n] = y.imag();
  }
}

double meanPower(const std::vector<Complex>& symbols) {
  double sum = 0.0;
  for (const Complex& s : symbols) sum += std::norm(s);
  return symbols.empty() ? 0.0 : sum / static_cast<double>(symbols.size());
}

}  // namespace

std::vector<Complex> randomSymbols(const std::vector<Complex>& constellation, int count, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<std::size_t> pick(0, constellation.size() - 1);
  std::vector<Complex> symbols(static_cast<std::size_t>(count));
  for (Complex& s : symbols) s = constellation[pick(generator)];
  return symbols;
}

std::vector<Complex> pskConstellation(int levels, double rotation) {
  std::vector<Complex> points;
  for (int k = 0; k < levels; ++k) points.push_back(std::polar(1.0, rotation + 2.0 * M_PI * k / levels));
  return points;
}

std::vector<Complex> qamConstellation(int axisLevels) {
  std::vector<Complex> points;
  // axisLevels = 2 gives -3, -1, 1, 3 on each axis, 16 points of mean power 10; nothing is
  // normalised.
  for (int a = 0; a < 2 * axisLevels; ++a) {
    for (int b = 0; b < 2 * axisLevels; ++b)
      points.emplace_back(2 * a - (2 * axisLevels - 1), 2 * b - (2 * axisLevels - 1));
  }
  return points;
}

std::vector<Complex> rotatingSymbols(const std::vector<Complex>& symbols, double turn) {
  std::vector<Complex> turned(symbols);
  for (std::size_t k = 0; k < turned.size(); ++k) turned[k] *= std::polar(1.0, turn * static_cast<double>(k));
  return turned;
}

SyntheticRecord linearRecord(const std::vector<Complex>& symbols, double beta, const RecordFormat& format,
                             const Impairments& impairments) {
  SyntheticRecord record;
  const int n = recordLength(static_cast<int>(symbols.size()), format);
  const int sps = format.samplesPerSymbol;
  record.i.assign(n, 0.0);
  record.q.assign(n, 0.0);
  record.symbols = symbols;
  record.firstInstant = format.leadSymbols * sps + impairments.timingOffset;
  for (std::size_t k = 0; k < symbols.size(); ++k) {
    const double instant = record.firstInstant + static_cast<double>(k) * sps;
    // The pulse reaches 16 symbols, further than the default guards of 4, so clamping cuts the
    // tails at the record's ends.
    const int first = std::max(0, static_cast<int>(instant) - kPulseSpan * sps);
    const int last = std::min(n - 1, static_cast<int>(instant) + kPulseSpan * sps);
    for (int s = first; s <= last; ++s) {
      const double p = rootRaisedCosine((s - instant) / sps, beta);
      record.i[s] += symbols[k].real() * p;
      record.q[s] += symbols[k].imag() * p;
    }
  }
  // Pulse energy per sample: the root-raised-cosine pulse sampled sps times per symbol.
  for (int s = 0; s < n; ++s) {
    record.i[s] /= sps;
    record.q[s] /= sps;
  }
  // Dividing the samples by sps divided their power by its square. With sps 8, unit symbols and 20
  // dB the noise is 0.00125 a sample; a filter with the unscaled pulse raises it by 8 to 0.01, 20
  // dB below the symbols.
  impair(record, format, impairments, meanPower(symbols) / (static_cast<double>(sps) * sps));
  return record;
}

SyntheticRecord offsetQpskRecord(const std::vector<Complex>& symbols, const RecordFormat& format,
                                 const Impairments& impairments) {
  SyntheticRecord record;
  const int n = recordLength(static_cast<int>(symbols.size()), format);
  const int sps = format.samplesPerSymbol;
  record.i.assign(n, 0.0);
  record.q.assign(n, 0.0);
  record.symbols = symbols;
  record.firstInstant = format.leadSymbols * sps + impairments.timingOffset;
  for (int s = 0; s < n; ++s) {
    const double t = (s - record.firstInstant) / sps;  // symbols
    for (int component = 0; component < 2; ++component) {
      const double shifted = t - 0.5 * component;
      const long k = std::lround(shifted);
      if (k < 0 || k >= static_cast<long>(symbols.size())) continue;
      const double pulse = std::cos(M_PI * (shifted - static_cast<double>(k)));
      (component == 0 ? record.i[s] : record.q[s]) +=
          (component == 0 ? symbols[k].real() : symbols[k].imag()) * pulse;
    }
  }
  // cos squared averages one half, hence half the symbol power.
  impair(record, format, impairments, meanPower(symbols) / 2.0);
  return record;
}

std::vector<int> randomLevels(int levelCount, int count, std::uint32_t seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> pick(0, levelCount - 1);
  std::vector<int> levels(static_cast<std::size_t>(count));
  for (int& level : levels) level = 2 * pick(generator) - (levelCount - 1);
  return levels;
}

SyntheticRecord frequencyRecord(const std::vector<int>& levels, double deviation, double bt,
                                const RecordFormat& format, const Impairments& impairments) {
  SyntheticRecord record;
  const int n = recordLength(static_cast<int>(levels.size()), format);
  const int sps = format.samplesPerSymbol;
  record.i.assign(n, 0.0);
  record.q.assign(n, 0.0);
  for (int level : levels) record.symbols.emplace_back(level, 0.0);
  record.firstInstant = format.leadSymbols * sps + impairments.timingOffset;
  int top = 1;
  // top starts at 1, so all-zero levels do not divide by zero. deviation belongs to the largest
  // level present: among 1 and -3, level 1 gets a third of it.
  for (int level : levels) top = std::max(top, std::abs(level));
  const double k = bt > 0.0 ? M_PI * bt * std::sqrt(2.0 / std::log(2.0)) : 0.0;
  // Unit-height frequency pulse at t symbol periods from the symbol centre.
  auto pulse = [&](double t) {
    // At an edge both neighbours give half, so the frequency there is their mean.
    if (k == 0.0) return std::fabs(t) < 0.5 ? 1.0 : (std::fabs(t) == 0.5 ? 0.5 : 0.0);
    return 0.5 * (std::erf(k * (t + 0.5)) - std::erf(k * (t - 0.5)));
  };
  auto frequency = [&](double sample) {
    const double t = (sample - record.firstInstant) / sps;
    double f = 0.0;
    const long centre = std::lround(t);
    // Gaussian tails reach into nearby symbols; at bt = 0.3 a pulse more than four symbols away
    // adds nothing a double can show.
    for (long j = centre - 4; j <= centre + 4; ++j) {
      if (j < 0 || j >= static_cast<long>(levels.size())) continue;
      f += levels[j] * pulse(t - static_cast<double>(j));
    }
    return f * deviation / top;
  };
  const double ts = format.sampleInterval();
  double phase = 0.0;
  for (int s = 0; s < n; ++s) {
    // Taken before the phase advances, so sample 0 has phase 0. The guards keep a carrier of
    // constant amplitude rather than silence.
    record.i[s] = std::cos(phase);
    record.q[s] = std::sin(phase);
    // The frequency integrated over the sample interval, so that pulse edges between samples
    // keep their place.
    constexpr int kSteps = 32;
    double integral = 0.0;
    for (int step = 0; step < kSteps; ++step) integral += frequency(s + (step + 0.5) / kSteps);
    // 25 kHz at 800 kHz sampling turns the phase by 11.25 degrees a sample, 90 over an 8-sample
    // symbol.
    phase += 2.0 * M_PI * ts * integral / kSteps;
  }
  impair(record, format, impairments, 1.0 / format.samplesPerSymbol);
  return record;
}

}  // namespace engine_testing
