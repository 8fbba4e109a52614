/*
 * Moves a narrower band of a complex recording to the centre and lowers its sample rate by
 * half-band stages. SetSource describes the recording, SetParameters then plans the stages and
 * returns the input length needed, and Apply shifts, decimates and copies out. A new source
 * invalidates the plan, so SetParameters must follow it before Apply.
 */
#include "dspl/digital_source.h"

#include <cmath>

#include "dspl/exception.h"
#include "dspl/math_utils.h"
#include "half_band.h"

namespace DSPL {
namespace {

constexpr double kUsableBandwidth = 0.8;
// Above 1, a double's fractional part is either 0 or at least 2^-52, so this amounts to an exact
// test.
constexpr double kWholeNumberTolerance = 1e-40;

[[noreturn]] void Refuse() {
  throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

bool IsPositiveFinite(double x) {
  return std::isfinite(x) && x > 0;
}

}  // namespace

DigitalSource::DigitalSource() = default;
DigitalSource::~DigitalSource() = default;

void DigitalSource::SetSource(double centre, double span, double sampleRate) {
  if (!std::isfinite(centre) || !IsPositiveFinite(span) || !IsPositiveFinite(sampleRate)) Refuse();
  if (centre == sourceCentre && span == sourceSpan && sampleRate == sourceRate) return;
  sourceCentre = centre;
  sourceSpan = span;
  sourceRate = sampleRate;
  lastStage = false;
  // The -1 makes Apply refuse until SetParameters succeeds, and the zero outSpan matches no valid
  // span, which forces a new plan.
  requiredLength = -1;
  outCentre = 0;
  outSpan = 0;
}

int DigitalSource::SetParameters(double centre, double span) {
  if (sourceRate <= 0 || !std::isfinite(centre) || !IsPositiveFinite(span)) Refuse();
  if (span == sourceSpan) {
    outRate = sourceRate;
    stages = 0;
    lastStage = false;
    requiredLength = 0;
  } else if (span != outSpan) {
    // The plan depends on the span but not on the centre, so retuning at an unchanged span skips
    // this branch.
    const detail::HalfBandPlan plan = detail::PlanHalfBand(sourceRate, sourceSpan, span);
    const long long required = detail::RequiredInputLength(0, plan);
    if (required < 0) Refuse();
    stages = plan.stages;
    lastStage = plan.lastStage;
    outRate = plan.rate;
    requiredLength = static_cast<int>(required);
  }
  outCentre = centre;
  outSpan = span;
  return requiredLength;
}

void DigitalSource::Apply(VecCplx32& out, const VecCplx32& in) {
  if (requiredLength < 0 || in.GetSize() < requiredLength) Refuse();
  // The shift in cycles per sample, brought into 0 to 1; whole cycles change nothing. From 1 GHz
  // to 1.01 GHz at 50 MHz, -0.2 becomes 0.8.
  double d = (sourceCentre - outCentre) / sourceRate;
  d -= std::trunc(d);
  if (d < 0) d += 1;
  if (d > 1) d -= 1;
  detail::Shift(workA, in, in.GetSize(), d);
  detail::Decimate(workA, workB, {stages, lastStage, outRate});
  MathUtils::Copy(out, workA.GetSize(), workA, 0);
}

void DigitalSource::GetOutputParameters(double& rate, int& outLength, int inLength) const {
  if (inLength < 0) Refuse();
  // Follows the length through the same stages that Apply runs: each halves it, rounding down, and
  // loses the filter's half.
  int length = inLength;
  for (int i = 0; i < stages; ++i) length = (length >> 1) - detail::kHalfBand27.half;
  if (lastStage) length = (length >> 1) - detail::kHalfBand51.half;
  rate = outRate;
  outLength = length;
}

int DigitalSource::GetRequiredOrigDataLen(int n) const {
  const long long required = n < 0 ? -1 : detail::RequiredInputLength(n, {stages, lastStage, outRate});
  if (required < 0) Refuse();
  return static_cast<int>(required);
}

double DigitalSource::GetMaxSpanLimit(double x) const {
  if (!IsPositiveFinite(x)) Refuse();
  const double r = sourceRate / x;
  if (!(r > 1)) return sourceSpan;
  double p = 1;
  while (p < r) p *= 2;
  // A fractional ratio steps back one power of two. At 50 MHz, x = 20 MHz gives r = 2.5, p = 4,
  // then 2, so the limit is 20 MHz.
  if (std::fabs(r - std::trunc(r)) > kWholeNumberTolerance) p /= 2;
  return p > 1 ? kUsableBandwidth * sourceRate / p : sourceSpan;
}

}  // namespace DSPL
