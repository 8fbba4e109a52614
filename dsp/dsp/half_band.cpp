/*
 * Lowers the rate of a complex signal by powers of two with symmetric half-band filters.
 * PlanHalfBand chooses the stages, RequiredInputLength works backwards from the wanted output
 * length, Shift fills the first work vector, and Decimate runs the stages back and forth between
 * two vectors. The length and the run must use the same plan, or the output count will not match.
 */
#include "half_band.h"

#include <climits>
#include <cmath>
#include <utility>

#include "dspl/dsp_utils.h"
#include "dspl/math_utils.h"

namespace DSPL::detail {
namespace {

// ln 2 rounded to single precision (slightly above ln 2): exact powers of two fall one stage short.
constexpr double kLn2Single = 0.69314718246459961;
constexpr double kLastStageSpanRatio = 0.4;

// Runs the table's stage from in into out.
template <int Taps>
void RunStage(VecCplx32& out, const VecCplx32& in, const HalfBandTable<Taps>& table) {
  Decimator2(out, in, table.taps, table.coefs.data());
}

}  // namespace

void Decimator2(VecCplx32& out, const VecCplx32& in, int taps, const float* coefs) {
  const int h = (taps - 1) / 2;
  // For 27 taps this gives 7 pairs, the last at distance 13, which equals h; 51 taps give 13
  // pairs.
  const int pairs = ((taps + 1) / 2 + 1) / 2;
  // With 27 taps, 46 inputs give (46 − 26 + 1) >> 1 = 10 outputs, matching RequiredInputLength,
  // where (10 + 13) · 2 = 46.
  const int count = (in.GetSize() - 2 * h + 1) >> 1;
  out.Resize(count);
  const Cplx32* x = in.GetPtr();
  Cplx32* y = out.GetPtr();
  for (int j = 0; j < count; ++j) {
    const Cplx32* centre = x + h + 2 * j;
    float re = coefs[0] * centre[0].re;
    float im = coefs[0] * centre[0].im;
    for (int m = 1; m <= pairs; ++m) {
      const int d = 2 * m - 1;
      re += coefs[m] * (centre[-d].re + centre[d].re);
      im += coefs[m] * (centre[-d].im + centre[d].im);
    }
    y[j] = {re, im};
  }
}

HalfBandPlan PlanHalfBand(double sourceRate, double sourceSpan, double span) {
  HalfBandPlan plan;
  // A rate of 12 and a span of 1 give trunc(2.58) = 2 stages and a rate of 3; as 1/3 is at most
  // 0.4, the last stage may halve it to 1.5.
  const double octaves = std::trunc(std::log(sourceRate / span * 0.5) / kLn2Single);
  plan.stages = octaves > 0 ? static_cast<int>(std::fmin(octaves, INT_MAX)) : 0;
  plan.rate = sourceRate / MathUtils::Pow2(plan.stages);
  plan.lastStage = span != sourceSpan && span / plan.rate <= kLastStageSpanRatio;
  if (plan.lastStage) plan.rate /= 2;
  return plan;
}

long long RequiredInputLength(long long n, const HalfBandPlan& plan) {
  long long r = plan.lastStage ? (kHalfBand51.half + n) * 2 : n;
  for (int i = 0; i < plan.stages && r <= INT_MAX; ++i) r = (r + kHalfBand27.half) * 2;
  return r <= INT_MAX ? r : -1;
}

void Shift(VecCplx32& a, const VecCplx32& in, int n, double d) {
  MathUtils::Copy(a, n, in, 0);
  DSPUtils::ShiftFreq(a, static_cast<float>(d), 0.0f, true);
}

void Decimate(VecCplx32& a, VecCplx32& b, const HalfBandPlan& plan) {
  VecCplx32* from = &a;
  VecCplx32* to = &b;
  for (int i = 0; i < plan.stages; ++i) {
    RunStage(*to, *from, kHalfBand27);
    std::swap(from, to);
  }
  if (plan.lastStage) {
    RunStage(*to, *from, kHalfBand51);
    std::swap(from, to);
  }
  // An odd number of passes ends in b and needs this copy; an even number already ends in a.
  if (from != &a) MathUtils::Copy(a, from->GetSize(), *from, 0);
}

}  // namespace DSPL::detail
