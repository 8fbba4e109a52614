/*
 * Computes the spectrum of a narrow band within a complex recording: shift to the centre,
 * half-band decimation, window, chirp-z transform, then power in dB or linear. SetSource comes
 * first, then SetParameters, which builds the window and transform and returns the input length
 * that Apply requires. The two work buffers are shared by the steps of Apply, so one object cannot
 * run two calls at once.
 */
#include "dspl/digital_zoom.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "dspl/dsp_utils.h"
#include "dspl/exception.h"
#include "half_band.h"

namespace DSPL {
namespace {

constexpr double kEdgeTolerance = 1e-6;
constexpr int kMinPoints = 1001;
constexpr int kMinSamples = 2;

[[noreturn]] void Refuse() {
  throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

bool IsPositiveFinite(double x) {
  return std::isfinite(x) && x > 0;
}

// trunc(x), at least low; refused beyond the int range.
int TruncatedCount(double x, int low) {
  // The negated comparison also refuses NaN, and it must precede the cast, which is undefined for
  // values beyond int.
  const double count = std::trunc(x);
  if (!(count <= INT_MAX)) Refuse();
  return std::max(static_cast<int>(count), low);
}

// The k points run from -span/2 to +span/2 with both ends included, hence the k - 1: 10 MHz over
// 1001 points gives steps of 10 kHz.
std::unique_ptr<ChirpZ> MakeTransform(int n, double rate, int k, double span) {
  return std::make_unique<ChirpZ>(n, static_cast<float>(rate), k, static_cast<float>(-span / 2),
                                  static_cast<float>(span / (k - 1)), false);
}

}  // namespace

DigitalZoom::DigitalZoom() = default;

DigitalZoom::DigitalZoom(double centre, double span, double sampleRate) {
  SetSource(centre, span, sampleRate);
}

DigitalZoom::~DigitalZoom() = default;

DigitalZoom::DigitalZoom(const DigitalZoom& o) = default;
DigitalZoom& DigitalZoom::operator=(const DigitalZoom& o) = default;

namespace detail {

ZoomParts::~ZoomParts() = default;

// The transform is copied directly, but the window is held through its base class, so the copy
// makes a new one from the stored type, size and parameter. Those three must therefore match the
// window at all times.
ZoomParts::ZoomParts(const ZoomParts& o)
    : windowType(o.windowType), windowSize(o.windowSize), windowParameter(o.windowParameter) {
  if (o.transform) transform = std::make_unique<ChirpZ>(*o.transform);
  if (o.window) {
    WindowFactory factory;
    window.reset(factory.MakeWindow(windowType));
    factory.SetParameters(window.get(), windowSize, windowParameter);
  }
}

ZoomParts& ZoomParts::operator=(const ZoomParts& o) {
  if (this != &o) {
    // Copying into a local first means that a throw leaves this object as it was.
    ZoomParts copy(o);
    transform = std::move(copy.transform);
    window = std::move(copy.window);
    windowType = o.windowType;
    windowSize = o.windowSize;
    windowParameter = o.windowParameter;
  }
  return *this;
}

}  // namespace detail

void DigitalZoom::SetSource(double centre, double span, double sampleRate) {
  if (!std::isfinite(centre) || !IsPositiveFinite(span) || !IsPositiveFinite(sampleRate)) Refuse();
  if (centre == sourceCentre && span == sourceSpan && sampleRate == sourceRate) return;
  sourceCentre = centre;
  sourceSpan = span;
  sourceRate = sampleRate;
  inRange = false;
  lastStage = false;
  zoomCentre = 0;
  zoomSpan = 0;
  rbw = 0;
  // A new source also puts the unit back to dB, so SetUnit has to be called after SetSource.
  unit = POWER_UNIT_DB;
  requiredLength = 0;
  parts = detail::ZoomParts();
}

int DigitalZoom::SetParameters(double centre, double span, double rbw, WindowType windowType,
                               double windowParameter) {
  if (!std::isfinite(centre) || !IsPositiveFinite(span) || !IsPositiveFinite(rbw) ||
      windowType < WINDOW_UNIFORM || windowType > WINDOW_KAISER || !std::isfinite(windowParameter))
    Refuse();
  // The tolerance lets a zoom that touches the source's edge pass despite rounding. Outside the
  // source the result is -1 and Apply refuses, but the built parts stay for a later call.
  inRange = centre - span / 2 + kEdgeTolerance >= sourceCentre - sourceSpan / 2 &&
            centre + span / 2 <= sourceCentre + sourceSpan / 2 + kEdgeTolerance;
  if (!inRange) return -1;
  // With just the centre changed nothing is rebuilt, because Apply derives its shift from
  // zoomCentre on each call.
  if (parts.window && span == zoomSpan && rbw == this->rbw && windowType == this->windowType &&
      windowParameter == this->windowParameter) {
    zoomCentre = centre;
    return requiredLength;
  }
  const detail::HalfBandPlan plan = detail::PlanHalfBand(sourceRate, sourceSpan, span);
  WindowFactory newFactory = factory;
  std::unique_ptr<Window> newWindow(newFactory.MakeWindow(windowType));
  // The window is made before its size is known because its bandwidth scaling determines n; adding
  // 0.5 rounds to the nearest count.
  const int n = TruncatedCount(plan.rate / rbw * newWindow->GetEffectiveRBWScaling() + 0.5, kMinSamples);
  // One point per rbw plus the closing end, but at least 1001: 10 MHz at 100 kHz would give 101
  // and is raised to 1001.
  const int k = TruncatedCount(span / rbw + 1.0, kMinPoints);
  const long long required = detail::RequiredInputLength(n, plan);
  if (required < 0) Refuse();
  detail::ZoomParts newParts;
  newParts.windowType = windowType;
  newParts.windowSize = n;
  // The rounded value is stored and also used to set up the window, so a copy rebuilds the same
  // window.
  newParts.windowParameter = static_cast<float>(windowParameter);
  newFactory.SetParameters(newWindow.get(), n, newParts.windowParameter);
  newParts.window = std::move(newWindow);
  newParts.transform = MakeTransform(n, plan.rate, k, span);

  // The members change from here on, after the length check and the building of the new parts, so
  // a failure above keeps the earlier window, transform and counts.
  factory = newFactory;
  parts = std::move(newParts);
  stages = plan.stages;
  lastStage = plan.lastStage;
  rate = plan.rate;
  sampleCount = n;
  pointCount = k;
  requiredLength = static_cast<int>(required);
  this->windowType = windowType;
  this->windowParameter = windowParameter;
  zoomCentre = centre;
  zoomSpan = span;
  this->rbw = rbw;
  return requiredLength;
}

void DigitalZoom::SetUnit(PowerUnit unit) {
  if (unit < POWER_UNIT_DB || unit > POWER_UNIT_LINEAR) Refuse();
  this->unit = unit;
}

void DigitalZoom::Apply(VecReal32& spectrum, double& binSpacing, const VecCplx32& in) {
  if (!inRange || !parts.transform || in.GetSize() < requiredLength) Refuse();
  double d = (sourceCentre - zoomCentre) / sourceRate;
  // A negative shift gains one whole cycle per sample, which leaves the samples unchanged: -0.04
  // becomes 0.96.
  if (d < 0) d += 1;
  // Samples beyond requiredLength are ignored, so the decimated length follows the plan and not
  // the size of the input.
  detail::Shift(workA, in, requiredLength, d);
  detail::Decimate(workA, workB, {stages, lastStage, rate});
  // The buffers swap roles: the decimated samples in workA are windowed into workB, whose
  // transform then overwrites workA.
  parts.window->Apply(workB, workA);
  parts.transform->Apply(workA, workB);
  if (unit == POWER_UNIT_DB) {
    DSPUtils::MagdB(spectrum, workA);
  } else {
    DSPUtils::MagSqr(spectrum, workA);
  }
  binSpacing = zoomSpan / (spectrum.GetSize() - 1);
}

}  // namespace DSPL
