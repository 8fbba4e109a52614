// The result stage of the PSK, QAM, MSK and GMSK families: timing, residual frequency, phase,
// origin offset and scale of the measured symbols against the reference symbols.
#include <algorithm>
#include <cmath>

#include "analysis_context.h"
#include "reference_regeneration.h"
#include "run_control.h"
#include "sample_ops.h"
#include "scratch_arena.h"
#include "statistics.h"
#include "symbol_sampling.h"

namespace varnok {

namespace {

constexpr double kNoFit = 1e30;
constexpr int kMinFitSymbols = 8;
constexpr int kPositions = 15;

struct Fit {
  double phase;
  double frequency;  // radians per symbol
  double error;
};

// Sum of the squared distances of the measured symbols, turned by -(phi + k * f), from the
// reference. The turn advances by one rotation per symbol, as the record's mix does.
double turnedError(const double* mi, const double* mq, const double* ri, const double* rq, int n, double phi,
                   double f) {
  double c = std::cos(phi);
  double s = std::sin(phi);
  const double stepC = std::cos(f);
  const double stepS = std::sin(f);
  double error = 0.0;
  for (int k = 0; k < n; ++k) {
    const double di = c * mi[k] + s * mq[k] - ri[k];
    const double dq = c * mq[k] - s * mi[k] - rq[k];
    error += di * di + dq * dq;
    const double nextC = c * stepC - s * stepS;
    s = c * stepS + s * stepC;
    c = nextC;
  }
  return error;
}

// atan2(y, x). The differences of measured and reference symbols are mostly small angles, for
// which the odd series of atan(y / x) up to the 17th power is exact to below half a unit in
// the last place (|y / x| <= 1/8); others take the library's atan2.
double phaseDifference(double y, double x) {
  if (!(x > 0.0) || !(std::fabs(y) <= 0.125 * x)) return std::atan2(y, x);
  const double t = y / x;
  const double u = t * t;
  const double series =
      -1.0 / 3.0 +
      u * (1.0 / 5.0 + u * (-1.0 / 7.0 +
                            u * (1.0 / 9.0 + u * (-1.0 / 11.0 +
                                                  u * (1.0 / 13.0 + u * (-1.0 / 15.0 + u * (1.0 / 17.0)))))));
  return t + t * (u * series);
}

// Least-squares line through the unwrapped phase differences of measured against reference,
// weighted by the measured power; the error is the mean squared distance after removing it.
Fit fitPhaseAndFrequency(const double* mi, const double* mq, const double* ri, const double* rq, int n) {
  int skipped = 0;
  while (skipped < n && mi[skipped] == 0.0 && mq[skipped] == 0.0) ++skipped;
  if (n - skipped < kMinFitSymbols) return {0.0, 0.0, kNoFit};
  double previous = 0.0;
  double sumW = 0.0;
  double sumWK = 0.0;
  double sumWE = 0.0;
  ScratchScope scope;
  double* e = scratch().take<double>(n);
  for (int k = skipped; k < n; ++k) {
    double d = phaseDifference(mq[k] * ri[k] - mi[k] * rq[k], mi[k] * ri[k] + mq[k] * rq[k]);
    // Well within half a turn of the previous difference the rounded turn count is 0.
    if (k > skipped && std::fabs(previous - d) > 3.0)
      d += 2.0 * M_PI * std::round((previous - d) / (2.0 * M_PI));
    e[k] = d;
    previous = d;
    const double w = mi[k] * mi[k] + mq[k] * mq[k];
    sumW += w;
    sumWK += w * k;
    sumWE += w * d;
  }
  if (!(sumW > 0.0)) return {0.0, 0.0, kNoFit};
  const double centre = sumWK / sumW;
  double f = 0.0;
  if (settings().maximumFrequencyError > 0.0) {
    double num = 0.0;
    double den = 0.0;
    for (int k = skipped; k < n; ++k) {
      const double w = mi[k] * mi[k] + mq[k] * mq[k];
      num += w * (k - centre) * e[k];
      den += w * (k - centre) * (k - centre);
    }
    f = den > 0.0 ? num / den : 0.0;
  }
  const double phi = sumWE / sumW - f * centre;
  return {phi, f, turnedError(mi, mq, ri, rq, n, phi, f) / n};
}

void scaleBy(double* i, double* q, int n, double factor) {
  for (int k = 0; k < n; ++k) {
    i[k] *= factor;
    q[k] *= factor;
  }
}

struct Candidate {
  double timing;
  Fit fit;
  double originI;
  double originQ;
  double scale;
};

// One timing position: fit, then up to three rounds of origin removal and refit.
class PositionFit {
 public:
  PositionFit(int n, double* work) : n_(n) {
    mi_ = work;
    mq_ = work + n;
    ci_ = work + 2 * n;
    cq_ = work + 3 * n;
  }

  Candidate evaluate(double timing, double& scale) {
    AnalysisContext& ctx = context();
    double* ri = ctx.referenceSymbolI;
    double* rq = ctx.referenceSymbolQ;
    sampleSplined(timing, mi_, mq_, n_);
    const double h = rootMeanSquare(mi_, mq_, n_);
    if (scale > 0.0) scaleBy(ri, rq, n_, h / scale);
    scale = h;
    Candidate result{timing, fitPhaseAndFrequency(mi_, mq_, ri, rq, n_), 0.0, 0.0, scale};
    for (int round = 0; round < 3 && result.fit.error < kNoFit; ++round) {
      std::copy(mi_, mi_ + n_, ci_);
      std::copy(mq_, mq_ + n_, cq_);
      mix(ci_, cq_, n_, result.fit.phase, result.fit.frequency);
      double oi = 0.0;
      double oq = 0.0;
      for (int k = 0; k < n_; ++k) {
        oi += ci_[k] - result.originI - ri[k];
        oq += cq_[k] - result.originQ - rq[k];
      }
      oi /= n_;
      oq /= n_;
      result.originI += oi;
      result.originQ += oq;
      for (int k = 0; k < n_; ++k) {
        ci_[k] -= result.originI;
        cq_[k] -= result.originQ;
      }
      const double measured = rootMeanSquare(ci_, cq_, n_);
      if (scale > 0.0) scaleBy(ri, rq, n_, measured / scale);
      scale = measured;
      result.scale = scale;
      if (oi * oi + oq * oq < 1e-10 * h * scale) break;
      const Fit refit = fitPhaseAndFrequency(ci_, cq_, ri, rq, n_);
      if (!(refit.error < result.fit.error)) break;
      result.fit = {result.fit.phase + refit.phase, result.fit.frequency + refit.frequency, refit.error};
    }
    return result;
  }

 private:
  int n_;
  double* mi_;
  double* mq_;
  double* ci_;
  double* cq_;
};

// The timing positions of one round: centre + (j - kPositions / 2) * step, each fitted at most
// once, and the lowest of those fitted.
class Round {
 public:
  Round(PositionFit& position, double& scale, double centre, double step)
      : position_(position), scale_(scale), centre_(centre), step_(step) {}

  double error(int j) {
    if (!fitted_[j]) {
      candidates_[j] = position_.evaluate(centre_ + (j - kPositions / 2) * step_, scale_);
      fitted_[j] = true;
      poll();
    }
    return candidates_[j].fit.error;
  }

  const Candidate& candidate(int j) const { return candidates_[j]; }

  // The first fitted position of the lowest error.
  const Candidate& lowest() const {
    int best = -1;
    for (int j = 0; j < kPositions; ++j) {
      if (fitted_[j] && (best < 0 || candidates_[j].fit.error < candidates_[best].fit.error)) best = j;
    }
    return candidates_[best];
  }

 private:
  PositionFit& position_;
  double& scale_;
  double centre_;
  double step_;
  Candidate candidates_[kPositions];
  bool fitted_[kPositions] = {};
};

// Each round is kRoundRatio times finer than the one before.
constexpr double kFirstStep = 0.05 / 8.0;
constexpr int kRounds = 3;
constexpr int kRoundRatio = 8;

void keepIfLower(Candidate& best, const Candidate& candidate) {
  if (candidate.fit.error < best.fit.error) best = candidate;
}

// Every position of every round fitted over all symbols.
void fitEveryPosition(Candidate& best, PositionFit& position, double& scale) {
  double step = kFirstStep;
  for (int r = 0; r < kRounds; ++r, step /= kRoundRatio) {
    Round round(position, scale, best.timing, step);
    for (int j = 0; j < kPositions; ++j) {
      round.error(j);
      keepIfLower(best, round.candidate(j));
    }
  }
}

// Descends from start to the position whose neighbours both fit worse, fitting those
// neighbours; over a round's short span the error has one minimum, which this finds.
int descend(Round& round, int start) {
  int at = start;
  int direction = at > 0 && round.error(at - 1) < round.error(at) ? -1 : 1;
  while (at + direction >= 0 && at + direction < kPositions && round.error(at + direction) < round.error(at))
    at += direction;
  if (at > 0) round.error(at - 1);
  if (at + 1 < kPositions) round.error(at + 1);
  return at;
}

// Where the next, kRoundRatio times finer round starts its descent: the vertex of the parabola
// through the lowest position and its neighbours.
int nextStart(Round& round, int at) {
  if (at <= 0 || at + 1 >= kPositions) return kPositions / 2;
  const double left = round.error(at - 1);
  const double middle = round.error(at);
  const double right = round.error(at + 1);
  const double curvature = left - 2.0 * middle + right;
  if (!(curvature > 0.0)) return kPositions / 2;
  const double vertex = 0.5 * (left - right) / curvature;
  return std::clamp(kPositions / 2 + static_cast<int>(std::lround(kRoundRatio * vertex)), 0, kPositions - 1);
}

// The rounds of fitEveryPosition, each fitting only the positions its descent visits.
void descendEachRound(Candidate& best, PositionFit& position, double& scale) {
  double step = kFirstStep;
  int start = kPositions / 2;
  for (int r = 0; r < kRounds; ++r, step /= kRoundRatio) {
    Round round(position, scale, best.timing, step);
    const int at = descend(round, start);
    keepIfLower(best, round.lowest());
    start = nextStart(round, at);
  }
}

using TimingRounds = void (*)(Candidate& best, PositionFit& position, double& scale);

double refineAgainstReference(TimingRounds rounds) {
  AnalysisContext& ctx = context();
  const int n = std::clamp(ctx.symbolCount, 0, kMaxSymbols);
  if (n <= 0) return 1.0;
  ScratchScope scope;
  const double a = rootMeanSquare(ctx.referenceSymbolI, ctx.referenceSymbolQ, n);
  double scale = a;
  PositionFit position(n, scratch().take<double>(4 * n));
  Candidate best{ctx.timingOffset, {0.0, 0.0, kNoFit}, 0.0, 0.0, a};
  rounds(best, position, scale);
  double* mi = ctx.measuredSymbolI;
  double* mq = ctx.measuredSymbolQ;
  sampleSplined(best.timing, mi, mq, n);
  if (best.fit.error < kNoFit) {
    mix(mi, mq, n, best.fit.phase, best.fit.frequency);
    for (int k = 0; k < n; ++k) {
      mi[k] -= best.originI;
      mq[k] -= best.originQ;
    }
    ctx.timingOffset = best.timing;
    ctx.frequencyError = best.fit.frequency;
    ctx.phaseOffset = best.fit.phase;
    ctx.originOffsetI = best.originI;
    ctx.originOffsetQ = best.originQ;
  }
  const double measured = rootMeanSquare(mi, mq, n);
  const double reference = rootMeanSquare(ctx.referenceSymbolI, ctx.referenceSymbolQ, n);
  if (reference > 0.0) scaleBy(ctx.referenceSymbolI, ctx.referenceSymbolQ, n, measured / reference);
  return a > 0.0 ? measured / a : 1.0;
}

}  // namespace

double resultStage() {
  return refineAgainstReference(descendEachRound);
}

double exhaustiveResultStage() {
  return refineAgainstReference(fitEveryPosition);
}

}  // namespace varnok
