// The OQPSK analyser. Offset QPSK carries I at one half-symbol instant and Q at the next, so the
// analyser works on a half-symbol grid: its own burst search, frequency acquisition from the
// fourth power of the signal, a joint search of the half-symbol timing and the carrier phase,
// decisions, the reference waveform and a fine fit of timing, phase, frequency and origin.
#include "oqpsk_analyser.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>

#include "analyser_access.h"
#include "analysis_buffers.h"
#include "engine_limits.h"
#include "fft.h"
#include "filter_block.h"
#include "filter_stage.h"
#include "natural_spline.h"
#include "reference_synthesis.h"
#include "run_control.h"
#include "sample_ops.h"
#include "scratch_arena.h"

namespace varnok {

namespace {

using Complex = std::complex<double>;

// How much the searches score: the grid's first round over the first symbols and the fine
// timing at a subset of its offsets, or every round over all symbols and at every offset.
enum class OqpskSearch { Subsets, Exhaustive };

constexpr int kNoBurst = 10;
constexpr int kMinSymbols = 15;
constexpr int kMinScalingHalfSymbols = 48;
constexpr double kNeverSetThreshold = 0.1;  // power ratio to the smoothed peak

struct Region {
  int start;
  int end;  // exclusive
};

int largestPowerOfTwoNotAbove(int n) {
  int p = 1;
  while (p * 2 <= n) p *= 2;
  return p;
}

// Runs of the smoothed power above a fraction of its peak. Returns 10 when detection is on and
// no run lies wholly inside the window, else 0 with the burst in `burst`.
int findBurst(const double* i, const double* q, int count, double sps, Region window, Region& burst) {
  const analyser::BurstMode mode = analyser::burstMode();
  burst = {0, count};
  if (mode.enable == 0) {
    analyser::setBurstResult(0);
    return 0;
  }
  const bool enabled = mode.enable == 1;
  const double ratio = enabled ? mode.threshold * mode.threshold : kNeverSetThreshold;
  if (enabled) analyser::setBurstResult(0);
  ScratchScope scope;
  double* power = scratch().take<double>(count);
  double* smooth = scratch().take<double>(count);
  for (int n = 0; n < count; ++n) power[n] = i[n] * i[n] + q[n] * q[n];
  const int span = std::max(static_cast<int>(2.0 * sps), 1);
  double sum = 0.0;
  double peak = 0.0;
  for (int n = 0; n < count + span / 2; ++n) {
    if (n < count) sum += power[n];
    if (n - span >= 0) sum -= power[n - span];
    const int centre = n - span / 2;
    if (centre >= 0 && centre < count) {
      smooth[centre] = sum / span;
      peak = std::max(peak, smooth[centre]);
    }
  }
  const double limit = peak * ratio;
  for (int n = 0; n < count;) {
    if (!(smooth[n] > limit)) {
      ++n;
      continue;
    }
    Region run{n, n};
    while (n < count && smooth[n] > limit) ++n;
    run.end = n;
    n += span;
    if (enabled) {
      if (run.start < window.start) continue;
      if (run.start > window.start && run.end < window.end) {
        burst = run;
        return 0;
      }
      break;
    }
    if (run.end >= window.start) {
      burst = run;
      return 0;
    }
  }
  if (!enabled) return 0;
  analyser::setBurstResult(kNoBurst);
  return kNoBurst;
}

// Radians per symbol of the band of the burst (the largest power over the signal bandwidth).
double coarseFrequency(const double* i, const double* q, Region burst, double sps, bool halfSine) {
  const int length = burst.end - burst.start;
  int n = std::max(largestPowerOfTwoNotAbove(length / 2), 4096);
  if (n > length) n = largestPowerOfTwoNotAbove(length);
  n = std::min(n, kFftMaxSize);
  if (n < kFftMinSize) return 0.0;
  ScratchScope scope;
  double* re = scratch().take<double>(n);
  double* im = scratch().take<double>(n);
  const int taper = std::max(n / 8, 1);
  for (int k = 0; k < n; ++k) {
    const int edge = std::min(k, n - 1 - k);
    const double w = edge < taper ? 0.5 - 0.5 * std::cos(M_PI * edge / taper) : 1.0;
    re[k] = i[burst.start + k] * w;
    im[k] = q[burst.start + k] * w;
  }
  fft(n, re, im);
  for (int k = 0; k < n; ++k) re[k] = re[k] * re[k] + im[k] * im[k];
  int half = static_cast<int>(std::ceil(n / sps));
  if (!halfSine) half /= 2;
  double band = 0.0;
  for (int k = -half; k <= half; ++k) band += re[(k + n) % n];
  double best = band;
  int bestShift = 0;
  for (int shift = 1; shift < n; ++shift) {
    band += re[(shift + half + n) % n] - re[(shift - half - 1 + n) % n];
    if (band > best) {
      best = band;
      bestShift = shift;
    }
  }
  const int signedShift = bestShift >= n / 2 ? bestShift - n : bestShift;
  return signedShift * 2.0 * M_PI / n * sps;
}

// Running mixes of the fourth-power signal down by several frequencies at once (nu bins of an
// n-point grid), one rotor per frequency. The products are written out in real arithmetic: the
// complex product's own form checks every result for NaN, which costs more than the product.
// Every mix does the same operations on its own values, so one pass over the signal serves them
// all and the mixes run side by side in the vector registers.
struct LineMixes {
  static constexpr int kMost = 96;
  int count = 0;
  alignas(32) double stepRe[kMost];
  alignas(32) double stepIm[kMost];
  alignas(32) double rotorRe[kMost];
  alignas(32) double rotorIm[kMost];
  alignas(32) double sumRe[kMost];
  alignas(32) double sumIm[kMost];

  void add(double nu, int n) {
    const Complex step = std::polar(1.0, -2.0 * M_PI * nu / n);
    stepRe[count] = step.real();
    stepIm[count] = step.imag();
    rotorRe[count] = 1.0;
    rotorIm[count] = 0.0;
    sumRe[count] = sumIm[count] = 0.0;
    ++count;
  }

  // The rotors brought back to unit size.
  void normalise() {
    for (int m = 0; m < count; ++m) {
      const double size = std::abs(Complex(rotorRe[m], rotorIm[m]));
      rotorRe[m] /= size;
      rotorIm[m] /= size;
    }
  }

  // The squared magnitude of mix m's mean over the given number of values.
  double power(int m, int values) const {
    return std::norm(Complex(sumRe[m], sumIm[m]) / static_cast<double>(values));
  }
};

// Adds y[from..to) to every mix.
__attribute__((target_clones("avx2", "default"))) void advanceMixes(const Complex* y, int from, int to,
                                                                    LineMixes& mixes) {
  const int count = mixes.count;
  const double* __restrict stepRe = mixes.stepRe;
  const double* __restrict stepIm = mixes.stepIm;
  double* __restrict rotorRe = mixes.rotorRe;
  double* __restrict rotorIm = mixes.rotorIm;
  double* __restrict sumRe = mixes.sumRe;
  double* __restrict sumIm = mixes.sumIm;
  for (int k = from; k < to; ++k) {
    const double a = y[k].real();
    const double b = y[k].imag();
    for (int m = 0; m < count; ++m) {
      sumRe[m] += a * rotorRe[m] - b * rotorIm[m];
      sumIm[m] += a * rotorIm[m] + b * rotorRe[m];
      const double re = rotorRe[m] * stepRe[m] - rotorIm[m] * stepIm[m];
      rotorIm[m] = rotorRe[m] * stepIm[m] + rotorIm[m] * stepRe[m];
      rotorRe[m] = re;
    }
  }
}

// The mixes over count values of y, the rotors normalised after every 1,024 values.
void runMixes(const Complex* y, int count, LineMixes& mixes) {
  constexpr int kNormaliseEvery = 1024;
  for (int from = 0; from < count; from += kNormaliseEvery) {
    const int to = std::min(from + kNormaliseEvery, count);
    advanceMixes(y, from, to, mixes);
    if (to - from == kNormaliseEvery) mixes.normalise();
  }
}

// Each of the candidates nu = centre + j step, j from -15 to 15, scored by the power of the
// carrier line at nu and of the symbol-rate lines t bins beside it; returns the best.
double bestLine(const Complex* y, int count, double centre, double step, double t, int n) {
  LineMixes mixes;
  for (int j = -15; j <= 15; ++j) {
    const double nu = centre + j * step;
    mixes.add(nu, n);
    mixes.add(nu - t, n);
    mixes.add(nu + t, n);
  }
  runMixes(y, count, mixes);
  double bestValue = -1.0;
  double best = centre;
  for (int j = -15; j <= 15; ++j) {
    const int m = 3 * (j + 15);
    const double value = mixes.power(m, count) + mixes.power(m + 1, count) + mixes.power(m + 2, count);
    if (value > bestValue) {
      bestValue = value;
      best = centre + j * step;
    }
  }
  return best;
}

// Fine frequency (radians per symbol) from the spectral lines of the fourth power: the carrier
// line at 4f and the symbol-rate lines beside it.
double fineFrequency(const double* i, const double* q, Region burst, double sps) {
  const int length = burst.end - burst.start;
  int n = std::max(largestPowerOfTwoNotAbove(length / 4), 16384);
  if (n > length) n = largestPowerOfTwoNotAbove(length);
  n = std::min(n, kFftMaxSize);
  if (n < kFftMinSize) return 0.0;
  ScratchScope scope;
  Complex* y = scratch().take<Complex>(length);
  for (int k = 0; k < length; ++k) {
    const Complex x(i[burst.start + k], q[burst.start + k]);
    const double m = std::abs(x);
    y[k] = m > 0.0 ? std::pow(x / m, 4) * m : 0.0;
  }
  double* re = scratch().take<double>(n);
  double* im = scratch().take<double>(n);
  for (int k = 0; k < n; ++k) {
    re[k] = y[k].real();
    im[k] = y[k].imag();
  }
  fft(n, re, im);
  for (int k = 0; k < n; ++k) re[k] = re[k] * re[k] + im[k] * im[k];
  const double t = 2.0 * n / sps;
  const int side = static_cast<int>(std::lround(t));
  const int reach = static_cast<int>(std::min(n / 8.0 - 1.0, t / 2.0));
  auto power = [&](int bin) { return re[((bin % n) + n) % n]; };
  double bestScore = -1.0;
  double best = 0.0;
  for (int c = -reach; c <= reach; ++c) {
    const double score = std::max(power(c), 0.95 * (power(c - side) + power(c + side)));
    if (score > bestScore) {
      bestScore = score;
      best = c;
    }
  }
  for (double step = 1.0 / 16.0; step > 1.0 / 65536.0; step /= 16.0) {
    best = bestLine(y, length, best, step, t, n);
    poll();
  }
  return sps * best * 2.0 * M_PI / (4.0 * n);
}

// Splines of a record's I and Q, sampled at any instant.
class RecordSplines {
 public:
  RecordSplines(const double* i, const double* q, int count) : i_(i), q_(q), count_(count) {
    ci_ = scratch().take<double>(count);
    cq_ = scratch().take<double>(count);
    splinePairSetUp(i, q, count, ci_, cq_);
  }
  Complex at(double t) const { return {splineValue(i_, ci_, count_, t), splineValue(q_, cq_, count_, t)}; }

 private:
  const double* i_;
  const double* q_;
  int count_;
  double* ci_;
  double* cq_;
};

// The offset-QPSK grid: I at t + k sps, Q at t + k sps + sps/2, with the carrier phase removed.
struct Grid {
  double timing;
  double phase;
};

// The record at the on instants of one timing: I read at t + k sps, Q at t + k sps + sps/2.
struct OnInstants {
  double* forIRe;
  double* forIIm;
  double* forQRe;
  double* forQIm;
  int symbols;
};

void sampleOnInstants(const RecordSplines& s, double timing, double sps, const OnInstants& on) {
  for (int k = 0; k < on.symbols; ++k) {
    const Complex forI = s.at(timing + k * sps);
    const Complex forQ = s.at(timing + k * sps + sps / 2.0);
    on.forIRe[k] = forI.real();
    on.forIIm[k] = forI.imag();
    on.forQRe[k] = forQ.real();
    on.forQIm[k] = forQ.imag();
  }
}

// The most phases one timing of the grid search scores.
constexpr int kMostPhases = 32;

// The sums behind the grid cost of every phase whose turn is (c[b], s[b]): of |I| and |Q| and
// of their squares, over the real part of forI and the imaginary part of forQ, each turned by
// the phase. The phases' sums run side by side, each in the order of the symbols.
__attribute__((target_clones("avx2", "default"))) void gridSums(const OnInstants& on, const double* c,
                                                                const double* s, int phases, double* sumAbs,
                                                                double* sumSquare) {
  const double* __restrict forIRe = on.forIRe;
  const double* __restrict forIIm = on.forIIm;
  const double* __restrict forQRe = on.forQRe;
  const double* __restrict forQIm = on.forQIm;
  double* __restrict absolute = sumAbs;
  double* __restrict square = sumSquare;
  for (int b = 0; b < phases; ++b) absolute[b] = square[b] = 0.0;
  for (int k = 0; k < on.symbols; ++k) {
    const double iRe = forIRe[k];
    const double iIm = forIIm[k];
    const double qRe = forQRe[k];
    const double qIm = forQIm[k];
    for (int b = 0; b < phases; ++b) {
      const double x = std::fabs(iRe * c[b] - iIm * s[b]);
      const double y = std::fabs(qRe * s[b] + qIm * c[b]);
      absolute[b] += x + y;
      square[b] += x * x + y * y;
    }
  }
}

// The grid cost of each of the phases at one timing: the spread of |I| and |Q| relative to
// their power, 0 when every on-instant value has one magnitude, large at the zero crossings
// between them.
void gridCosts(const OnInstants& on, const double* phase, int phases, double* cost) {
  alignas(32) double c[kMostPhases];
  alignas(32) double s[kMostPhases];
  alignas(32) double sumAbs[kMostPhases];
  alignas(32) double sumSquare[kMostPhases];
  for (int b = 0; b < phases; ++b) {
    const Complex turn = std::polar(1.0, -phase[b]);
    c[b] = turn.real();
    s[b] = turn.imag();
  }
  gridSums(on, c, s, phases, sumAbs, sumSquare);
  for (int b = 0; b < phases; ++b) {
    const double r = sumAbs[b] / (2.0 * on.symbols);
    const double power = sumSquare[b] / (2.0 * on.symbols);
    cost[b] = power > 0.0 ? 1.0 - r * r / power : 1.0;
  }
}

// The first symbols that the first, widest round of the timing and phase search scores.
constexpr int kCoarseGridSymbols = 4096;

// Joint search of timing and phase in three rounds of shrinking steps, the first over the first
// coarseSymbols symbols, the finer ones, each around the best before it (which is one of its
// candidates), over all. The record is sampled once per timing and scored at every phase from
// those samples.
Grid searchGrid(const RecordSplines& s, double start, double sps, int symbols, int coarseSymbols) {
  ScratchScope scope;
  OnInstants on{scratch().take<double>(symbols), scratch().take<double>(symbols),
                scratch().take<double>(symbols), scratch().take<double>(symbols),
                std::min(symbols, coarseSymbols)};
  Grid best{start, 0.0};
  double timeStep = sps / 2.0 / 16.0;
  double phaseStep = M_PI / 2.0 / 32.0;
  int timeCount = 33;
  int phaseCount = kMostPhases;
  for (int round = 0; round < 3; ++round) {
    const Grid centre = best;
    double phases[kMostPhases];
    for (int b = 0; b < phaseCount; ++b)
      phases[b] = round == 0 ? b * phaseStep : centre.phase + (b - phaseCount / 2) * phaseStep;
    double bestCost = HUGE_VAL;
    for (int a = 0; a < timeCount; ++a) {
      const double t = round == 0 ? start + a * timeStep : centre.timing + (a - timeCount / 2) * timeStep;
      sampleOnInstants(s, t, sps, on);
      double costs[kMostPhases];
      gridCosts(on, phases, phaseCount, costs);
      for (int b = 0; b < phaseCount; ++b) {
        if (costs[b] < bestCost) {
          bestCost = costs[b];
          best = {t, phases[b]};
        }
      }
      poll();
    }
    timeStep /= 8.0;
    phaseStep /= 8.0;
    timeCount = phaseCount = 17;
    on.symbols = symbols;
  }
  return best;
}

struct Fit {
  double phase;
  double frequency;  // radians per half symbol
  double error;
  Complex origin;
};

// Half-symbol samples, real and imaginary parts apart.
struct HalfSymbols {
  double* re;
  double* im;
};

HalfSymbols takeHalfSymbols(int n) {
  return {scratch().take<double>(n), scratch().take<double>(n)};
}

double power(const HalfSymbols& h, int k) {
  return h.re[k] * h.re[k] + h.im[k] * h.im[k];
}

// Least-squares phase and frequency of the measured half-symbol samples against the reference.
// The complex products are written out in real arithmetic: their own form checks every result
// for NaN, which costs more than the product.
Fit fitAgainst(const HalfSymbols& m, const HalfSymbols& r, int n, bool withFrequency) {
  double sw = 0.0, swk = 0.0, swe = 0.0, previous = 0.0;
  double* e = scratch().take<double>(n);
  for (int k = 0; k < n; ++k) {
    // The angle of m times the conjugate of r.
    double d = std::atan2(m.im[k] * r.re[k] - m.re[k] * r.im[k], m.re[k] * r.re[k] + m.im[k] * r.im[k]);
    if (k > 0) d += 2.0 * M_PI * std::round((previous - d) / (2.0 * M_PI));
    e[k] = previous = d;
    const double w = power(m, k);
    sw += w;
    swk += w * k;
    swe += w * d;
  }
  Fit fit{0.0, 0.0, HUGE_VAL, 0.0};
  if (!(sw > 0.0)) return fit;
  const double centre = swk / sw;
  if (withFrequency) {
    double num = 0.0, den = 0.0;
    for (int k = 0; k < n; ++k) {
      const double w = power(m, k);
      num += w * (k - centre) * e[k];
      den += w * (k - centre) * (k - centre);
    }
    fit.frequency = den > 0.0 ? num / den : 0.0;
  }
  fit.phase = swe / sw - fit.frequency * centre;
  // The measured samples with the fitted carrier removed, turned once for both sums.
  const HalfSymbols turned = takeHalfSymbols(n);
  double originRe = 0.0;
  double originIm = 0.0;
  for (int k = 0; k < n; ++k) {
    double s = 0.0;
    double c = 0.0;
    sincos(-(fit.phase + k * fit.frequency), &s, &c);
    turned.re[k] = m.re[k] * c - m.im[k] * s;
    turned.im[k] = m.re[k] * s + m.im[k] * c;
    originRe += turned.re[k] - r.re[k];
    originIm += turned.im[k] - r.im[k];
  }
  fit.origin = Complex(originRe, originIm) / static_cast<double>(n);
  const double oRe = fit.origin.real();
  const double oIm = fit.origin.imag();
  double error = 0.0;
  for (int k = 0; k < n; ++k) {
    const double dRe = turned.re[k] - oRe - r.re[k];
    const double dIm = turned.im[k] - oIm - r.im[k];
    error += dRe * dRe + dIm * dIm;
  }
  fit.error = error / n;
  return fit;
}

class OqpskAnalysis {
 public:
  OqpskAnalysis(double* i, double* q, double* refI, double* refQ, int count, OqpskSearch search)
      : i_(i), q_(q), refI_(refI), refQ_(refQ), count_(count), search_(search) {}

  int run() {
    const double interval = analyser::samplingInterval();
    const double period = analyser::symbolPeriod();
    sps_ = period / interval;
    const FilterShape* reference = filterBlock().reference.shape;
    halfSine_ = reference && std::strcmp(reference->name, "half sine") == 0;
    window_ = {std::max(analyser::windowStart(), 0), analyser::windowEnd()};
    if (window_.end > count_ || window_.end - window_.start > count_) return -1;
    if (!(sps_ >= 2.0) || count_ > kMaxRecord) return -1;
    if (!enoughSymbols((window_.end - window_.start) / sps_)) return -1;
    Region burst{};
    const int found = findBurst(i_, q_, count_, sps_, window_, burst);
    if (found != 0) return found;
    poll();
    acquireFrequency(burst);
    poll();
    check(filterStage(i_, q_, kApplyMeasurement | kWriteBack, 0, count_, nullptr, nullptr));
    poll();
    return synchronise(burst);
  }

 private:
  static void check(int result) {
    if (result < 0) throw AnalysisFailed{};
  }

  static int tooFewSymbols() {
    analyser::setDataLengthStatus(-1);
    analyser::setSymbolCount(-1);
    return -1;
  }

  static bool enoughSymbols(double symbols) {
    return static_cast<int>(symbols) > kMinSymbols || tooFewSymbols() == 0;
  }

  void acquireFrequency(Region burst) {
    if (analyser::maximumFrequencyError() == 0.0) return;
    const double coarse = coarseFrequency(i_, q_, burst, sps_, halfSine_);
    if (coarse != 0.0) mix(i_, q_, count_, 0.0, coarse / sps_);
    const double fine = fineFrequency(i_, q_, burst, sps_);
    if (fine != 0.0) mix(i_, q_, count_, 0.0, fine / sps_);
    frequency_ = coarse + fine;
  }

  int synchronise(Region burst) {
    ScratchScope scope;
    const RecordSplines splines(i_, q_, count_);
    const int first = std::max(burst.start, window_.start);
    const int last = std::min(burst.end, window_.end);
    const int symbols = static_cast<int>((last - first - sps_) / sps_);
    if (!enoughSymbols(symbols)) return -1;
    const int coarseSymbols = search_ == OqpskSearch::Exhaustive ? symbols : kCoarseGridSymbols;
    const Grid grid = searchGrid(splines, first, sps_, symbols, coarseSymbols);
    int* decisionsI = scratch().take<int>(symbols);
    int* decisionsQ = scratch().take<int>(symbols);
    decide(splines, grid, symbols, decisionsI, decisionsQ);
    if (2 * symbols < kMinScalingHalfSymbols) return tooFewSymbols();
    return finish(splines, grid, symbols, decisionsI, decisionsQ);
  }

  void decide(const RecordSplines& s, Grid g, int symbols, int* di, int* dq) const {
    const Complex turn = std::polar(1.0, -g.phase);
    for (int k = 0; k < symbols; ++k) {
      di[k] = (s.at(g.timing + k * sps_) * turn).real() >= 0.0 ? 1 : -1;
      dq[k] = (s.at(g.timing + k * sps_ + sps_ / 2.0) * turn).imag() >= 0.0 ? 1 : -1;
    }
  }

  // The reference waveform of the decisions over the whole record, Q half a symbol later.
  void synthesise(Grid g, int symbols, const int* di, const int* dq, double* outI, double* outQ) {
    double* values = scratch().take<double>(symbols);
    for (int k = 0; k < symbols; ++k) values[k] = di[k];
    check(synthesiseAtInstants(values, nullptr, -g.timing, 1, symbols, outI, nullptr, count_));
    for (int k = 0; k < symbols; ++k) values[k] = dq[k];
    check(synthesiseAtInstants(values, nullptr, -(g.timing + sps_ / 2.0), 1, symbols, outQ, nullptr, count_));
  }

  // The measured splines are those of the record that the grid search used.
  int finish(const RecordSplines& measured, Grid grid, int symbols, const int* di, const int* dq) {
    double* waveI = scratch().take<double>(count_);
    double* waveQ = scratch().take<double>(count_);
    synthesise(grid, symbols, di, dq, waveI, waveQ);
    double bestOffset = 0.0;
    const Fit best = fineTiming(measured, grid, symbols, waveI, waveQ, bestOffset);
    const double halfStep = sps_ / 2.0;
    const double fPerSample = best.frequency / halfStep;
    frequency_ += fPerSample * sps_;
    // The caller's record with the fitted carrier and the origin removed.
    mix(i_, q_, count_, best.phase - bestOffset * fPerSample, fPerSample);
    subtractOrigin(i_, q_, count_, best.origin.real(), best.origin.imag());
    return fitWindow(bestOffset, symbols, di, dq, waveI, waveQ, best);
  }

  // Fine timing against the reference waveform: offsets of 2^-9 samples; the window moves while
  // the best lies at an end. Its splines are released before the window fit takes its own.
  Fit fineTiming(const RecordSplines& measured, Grid grid, int symbols, const double* waveI,
                 const double* waveQ, double& bestOffset) {
    ScratchScope scope;
    const RecordSplines reference(waveI, waveQ, count_);
    const int half = 2 * symbols;
    const HalfSymbols m = takeHalfSymbols(half);
    const HalfSymbols r = takeHalfSymbols(half);
    const bool withFrequency = analyser::maximumFrequencyError() != 0.0;
    const double halfStep = sps_ / 2.0;
    double centre = grid.timing;
    Fit best{0.0, 0.0, HUGE_VAL, 0.0};
    for (int h = 0; h < half; ++h) {
      const Complex value = reference.at(grid.timing + h * halfStep);
      r.re[h] = value.real();
      r.im[h] = value.imag();
    }
    // The window's offsets j * 2^-9 samples, j from -16 to 16: every fourth, then those around
    // the best of them; an exhaustive search scores all 33. The fit error is smooth in the
    // offset, so these find the lowest of all 33.
    const int coarseStep = search_ == OqpskSearch::Exhaustive ? 1 : 4;
    for (int moves = 0; moves <= static_cast<int>(4.0 * sps_); ++moves) {
      Fit windowBest{0.0, 0.0, HUGE_VAL, 0.0};
      int windowIndex = 0;
      const auto consider = [&](int j) {
        for (int h = 0; h < half; ++h) {
          const Complex value = measured.at(centre + j * std::ldexp(1.0, -9) + h * halfStep);
          m.re[h] = value.real();
          m.im[h] = value.imag();
        }
        ScratchScope fitScope;
        const Fit fit = fitAgainst(m, r, half, withFrequency);
        if (fit.error < windowBest.error) {
          windowBest = fit;
          windowIndex = j;
        }
      };
      for (int j = -16; j <= 16; j += coarseStep) consider(j);
      if (coarseStep > 1) {
        const int coarse = windowIndex;
        for (int j = std::max(coarse - 3, -16); j <= std::min(coarse + 3, 16); ++j) {
          if (j % coarseStep != 0) consider(j);
        }
      }
      int bestIndex = -1;
      if (windowBest.error < best.error) {
        best = windowBest;
        bestOffset = centre + windowIndex * std::ldexp(1.0, -9);
        bestIndex = windowIndex;
      }
      poll();
      if (bestIndex != -16 && bestIndex != 16) break;
      centre += (bestIndex < 0 ? -31.0 : 31.0) * std::ldexp(1.0, -9);
    }
    return best;
  }

  int fitWindow(double timing, int symbols, const int* di, const int* dq, double* waveI, double* waveQ,
                const Fit& fit) {
    ScratchScope scope;
    const RecordSplines corrected(i_, q_, count_);
    int first = 0;
    while (first < symbols && timing + first * sps_ < window_.start) ++first;
    int last = symbols;
    while (last > first && timing + last * sps_ > window_.end) --last;
    const int n = last - first;
    if (!enoughSymbols(n)) return -1;
    double* mi = scratch().take<double>(n);
    double* mq = scratch().take<double>(n);
    double measured = 0.0;
    for (int k = 0; k < n; ++k) {
      const double t = timing + (first + k) * sps_;
      mi[k] = corrected.at(t).real();
      mq[k] = corrected.at(t + sps_ / 2.0).imag();
      measured += mi[k] * mi[k] + mq[k] * mq[k];
    }
    const double amplitude = std::sqrt(measured / (2.0 * n));
    double* ri = scratch().take<double>(n);
    double* rq = scratch().take<double>(n);
    for (int k = 0; k < n; ++k) {
      ri[k] = amplitude * di[first + k];
      rq[k] = amplitude * dq[first + k];
    }
    // The reference waveform at the measured amplitude, where the caller asked for it.
    double peak = 0.0;
    for (int k = 0; k < count_; ++k) peak = std::max(peak, std::fabs(waveI[k]));
    if (refI_ && refQ_) {
      const double scale = peak > 0.0 ? amplitude / peak : 0.0;
      for (int k = 0; k < count_; ++k) {
        refI_[k] = waveI[k] * scale;
        refQ_[k] = waveQ[k] * scale;
      }
    }
    analyser::setSymbolCount(n);
    analyser::setDataLengthStatus(0);
    analyser::setTimingOffset((timing + first * sps_) / sps_);
    analyser::setFrequencyError(frequency_ / sps_ / (2.0 * M_PI * analyser::samplingInterval()));
    analyser::setOriginOffset(fit.origin.real(), fit.origin.imag());
    analyser::setSymbolAmplitude(amplitude * std::sqrt(2.0));
    analyser::setSymbols(mi, mq, ri, rq);
    return 0;
  }

  double* i_;
  double* q_;
  double* refI_;
  double* refQ_;
  int count_;
  OqpskSearch search_;
  double sps_ = 0.0;
  bool halfSine_ = false;
  Region window_{};
  double frequency_ = 0.0;  // radians per symbol removed from the record
};

}  // namespace

int oqpskAnalyser(double* i, double* q, double* refI, double* refQ, int count) {
  return OqpskAnalysis(i, q, refI, refQ, count, OqpskSearch::Subsets).run();
}

int exhaustiveOqpskAnalyser(double* i, double* q, double* refI, double* refQ, int count) {
  return OqpskAnalysis(i, q, refI, refQ, count, OqpskSearch::Exhaustive).run();
}

}  // namespace varnok
