/*
 * Designs the frequency responses of the measurement and reference filters and of the correction,
 * all held in one shared block. A named shape is sampled in time or frequency, limited to a fixed
 * number of taps and stored as FFT bins; the reference also gets a smoothed copy. The block's
 * sampling interval and symbol period must be set before a filter can be designed, and the
 * redesign functions adapt the filters when these change.
 */
#include "filter_block.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "fft.h"
#include "overlap_add.h"

namespace varnok {

namespace {

using Complex = std::complex<double>;

constexpr int kHalf = kResponseSize / 2;
constexpr int kSmoothingSteps = 16;  // shifted copies on each side of the reference pulse
constexpr int kSmoothingSpan = 2 * kSmoothingSteps + 1;

FilterBlock theBlock;

enum class Design { Unknown, Unchanged, Redesigned };

bool blockTimingSet() {
  return theBlock.samplingInterval > 0.0 && theBlock.symbolPeriod > 0.0;
}

double measurementDesignRate() {
  return theBlock.symbolPeriod / theBlock.samplingInterval;
}

// At least 16 points per symbol and a whole number: a ratio of 4.3 gives 16, 20.5 gives 21.
double referenceDesignRate() {
  return std::max(16.0, std::ceil(theBlock.symbolPeriod / theBlock.samplingInterval));
}

// Pulse sampled at k/e symbol periods for taps -512..511, scaled so that the FFT approximates
// the continuous transform of the pulse.
void designTimeDomain(FilterResponse& r, const ShapeInputs& inputs) {
  // The forward FFT divides by kResponseSize, so this scale leaves a factor of 1/e, the tap
  // spacing in symbols, as an integral needs.
  const double e = r.designRate;
  const double scale = kResponseSize / e;
  for (int k = 1; k <= kMaxTap; ++k) {
    const Complex ahead = r.shape->evaluate(k / e, r.parameter, inputs);
    const Complex behind = r.shape->evaluate(-k / e, r.parameter, inputs);
    r.re[k] = ahead.real() * scale;
    r.im[k] = ahead.imag() * scale;
    r.re[kResponseSize - k] = behind.real() * scale;
    r.im[kResponseSize - k] = behind.imag() * scale;
  }
  r.re[0] *= scale;
  r.im[0] *= scale;
  // The loop above also wrote tap +kMaxTap; this clears it together with the middle, while tap
  // -kMaxTap stays.
  std::fill(r.re + kMaxTap, r.re + kResponseSize - kMaxTap, 0.0);
  std::fill(r.im + kMaxTap, r.im + kResponseSize - kMaxTap, 0.0);
  fft(kResponseSize, r.re, r.im);
}

// Response sampled at k*e/2048 symbol rates, then limited to taps -512..511.
void designFrequencyDomain(FilterResponse& r, const ShapeInputs& inputs) {
  const double e = r.designRate;
  for (int k = 1; k < kHalf; ++k) {
    const Complex positive = r.shape->evaluate(k * e / kResponseSize, r.parameter, inputs);
    const Complex negative = r.shape->evaluate(-k * e / kResponseSize, r.parameter, inputs);
    r.re[k] = positive.real();
    r.im[k] = positive.imag();
    r.re[kResponseSize - k] = negative.real();
    r.im[kResponseSize - k] = negative.imag();
  }
  r.re[kHalf] = 0.0;
  r.im[kHalf] = 0.0;
  // The inverse transform does not divide and the forward one does, so the round trip keeps the
  // scale while the taps are cut in between.
  fft(-kResponseSize, r.re, r.im);
  std::fill(r.re + kMaxTap, r.re + kResponseSize - kMaxTap, 0.0);
  std::fill(r.im + kMaxTap, r.im + kResponseSize - kMaxTap, 0.0);
  fft(kResponseSize, r.re, r.im);
}

// Redesigns r only if something relevant changed. A null name keeps the current shape and
// parameter and reacts to a new rate alone; an unknown name clears the shape, after which
// null-name calls do nothing.
Design design(FilterResponse& r, const char* name, double parameter, double rate,
              const UserFilterTable& user) {
  const FilterShape* shape = r.shape;
  if (name) {
    shape = findFilterShape(name);
    if (!shape) {
      r.shape = nullptr;
      return Design::Unknown;
    }
    // A shape that needs the user table cannot be evaluated while it is empty, so the previous
    // response stays in force.
    if ((shape->domain & kReadsUserTable) && user.count == 0) return Design::Unchanged;
    if (shape == r.shape && parameter == r.parameter && rate == r.designRate) return Design::Unchanged;
  } else {
    if (!shape || rate == r.designRate) return Design::Unchanged;
    parameter = r.parameter;
  }
  r.shape = shape;
  r.parameter = parameter;
  r.designRate = rate;
  const ShapeInputs inputs{theBlock.samplingInterval / theBlock.symbolPeriod, &user};
  // Index 0 is tap 0 or bin 0 depending on the domain. It is filled here because both design loops
  // start at 1.
  const Complex centre = shape->evaluate(0.0, parameter, inputs);
  r.re[0] = centre.real();
  r.im[0] = centre.imag();
  if (shape->domain & kTimeDomain) {
    designTimeDomain(r, inputs);
  } else {
    designFrequencyDomain(r, inputs);
  }
  return Design::Redesigned;
}

// e^(jk*theta) per bin in FFT order, theta advancing the pulse by 1/33 symbol at design rate x.
struct SmoothingTable {
  double rate = 0.0;
  Complex step[kResponseSize];

  void build(double x) {
    if (x == rate) return;
    rate = x;
    // One symbol is x taps, so 1/33 symbol is x/33 taps: for x = 16 about 0.485, which a phase
    // slope can express although it is not a whole tap.
    const double theta = x * 2.0 * M_PI / (kResponseSize * kSmoothingSpan);
    for (int bin = 0; bin < kResponseSize; ++bin) {
      // The upper half of the bins holds negative frequencies; without the signed index they would
      // not turn as part of the same shift.
      const int k = bin < kHalf ? bin : bin - kResponseSize;
      step[bin] = std::polar(1.0, k * theta);
    }
  }
};

SmoothingTable smoothingTable;

// Sum of 33 copies of the pulse shifted by -16/33 .. +16/33 symbol, divided by 33.
void smooth(FilterResponse& r) {
  smoothingTable.build(r.designRate);
  for (int bin = 0; bin < kResponseSize; ++bin) {
    const Complex original(r.re[bin], r.im[bin]);
    const Complex turn = smoothingTable.step[bin];
    Complex sum = original;
    Complex advanced = original;
    Complex delayed = original;
    // Repeated multiplication by the turn yields the 16 shifts on each side, so together with the
    // original 33 terms are summed. Bin 0 does not turn and keeps its value.
    for (int s = 0; s < kSmoothingSteps; ++s) {
      advanced *= turn;
      delayed *= std::conj(turn);
      sum += advanced + delayed;
    }
    sum /= static_cast<double>(kSmoothingSpan);
    r.re[bin] = sum.real();
    r.im[bin] = sum.imag();
  }
}

// Scales the reference in place by its design rate, then copies and smooths it, so the copy
// carries the same scale. It must run once per design, as a second run would scale again.
void finishReferenceDesign() {
  FilterResponse& r = theBlock.reference;
  for (int bin = 0; bin < kResponseSize; ++bin) {
    r.re[bin] *= r.designRate;
    r.im[bin] *= r.designRate;
  }
  theBlock.smoothedReference = r;
  smooth(theBlock.smoothedReference);
}

int applyReferenceDesign(const char* name, double parameter) {
  const Design outcome =
      design(theBlock.reference, name, parameter, referenceDesignRate(), theBlock.referenceUser);
  // An unchanged design already carries the scale and has its smoothed copy, so it is not finished
  // again.
  if (outcome == Design::Redesigned) finishReferenceDesign();
  // A cleared reference clears its smoothed copy too, which the MSK and FSK syntheses read.
  if (outcome == Design::Unknown) theBlock.smoothedReference.shape = nullptr;
  return outcome == Design::Unknown ? -1 : 0;
}

// Accepted correction counts: powers of two 64..512, or multiples of 1024 read 1024 points apart.
int correctionPoints(int count) {
  for (int n = 64; n <= 512; n *= 2) {
    if (count == n) return n;
  }
  return (count > 0 && count % 1024 == 0) ? 1024 : 0;
}

}  // namespace

FilterBlock& filterBlock() {
  return theBlock;
}

int setMeasurementFilter(const char* name, double parameter) {
  if (!blockTimingSet()) return -1;
  // A null name from the caller must not reach design as null, which there means keeping the
  // current shape.
  const Design outcome = design(theBlock.measurement, name ? name : "", parameter, measurementDesignRate(),
                                theBlock.measurementUser);
  return outcome == Design::Unknown ? -1 : 0;
}

int setReferenceFilter(const char* name, double parameter) {
  if (!blockTimingSet()) return -1;
  return applyReferenceDesign(name ? name : "", parameter);
}

void redesignMeasurementFilter() {
  if (!blockTimingSet()) return;
  design(theBlock.measurement, nullptr, 0.0, measurementDesignRate(), theBlock.measurementUser);
}

// Often leaves the design alone after a timing change, because the rate is rounded: ratios of 4
// and 10 both give 16.
void redesignReferenceFilter() {
  if (!blockTimingSet()) return;
  applyReferenceDesign(nullptr, 0.0);
}

const FilterResponse& activeReference() {
  return theBlock.useSmoothedReference ? theBlock.smoothedReference : theBlock.reference;
}

int loadUserFilter(UserFilterTable& table, const double* re, const double* im, double step, int count) {
  // Writing the test as !(step > 0.0) also rejects NaN.
  if (!re || count < 1 || count > kResponseSize / 2 || !(step > 0.0) || !std::isfinite(step)) return -1;
  // Integer division, so the table may end just short of full size: 3 points give a factor of 682
  // and 2046 points. The step grows by the same factor.
  const int factor = kResponseSize / count;
  interpolateShortRecord(re, im, count, factor, table.re, table.im);
  table.count = count * factor;
  table.step = step * factor;
  double weighted = 0.0;
  double power = 0.0;
  for (int i = 0; i < table.count; ++i) {
    const double p = table.re[i] * table.re[i] + table.im[i] * table.im[i];
    weighted += i * p;
    power += p;
  }
  // Power-weighted mean index of the interpolated table, or 0 when it holds no power.
  table.centroid = power > 0.0 ? weighted / power : 0.0;
  return 0;
}

int setCorrectionTable(const double* magnitudeDb, const double* phaseDegrees, int count) {
  CorrectionResponse& c = theBlock.correction;
  // Without either table the correction is switched off; with one, the other defaults to unit gain
  // or zero phase.
  if (!magnitudeDb && !phaseDegrees) {
    c.on = false;
    return 0;
  }
  const int n = correctionPoints(count);
  if (n == 0) return -1;
  const int stride = count / n;
  double re[1024];
  double im[1024];
  for (int k = 0; k < n; ++k) {
    const double gain = magnitudeDb ? std::sqrt(std::pow(10.0, magnitudeDb[k * stride] / 10.0)) : 1.0;
    // Stores the reciprocal of the given response: 20 dB is a gain of 10 and becomes 0.1, and the
    // phase is negated below. The factor kResponseSize / n makes up for the final FFT dividing by
    // the full size rather than by n.
    const double d = (static_cast<double>(kResponseSize) / n) / gain;
    const double angle = phaseDegrees ? phaseDegrees[k * stride] * M_PI / 180.0 : 0.0;
    re[k] = d * std::cos(angle);
    im[k] = -d * std::sin(angle);
  }
  fft(-n, re, im);
  std::fill(c.re, c.re + kResponseSize, 0.0);
  std::fill(c.im, c.im + kResponseSize, 0.0);
  // The first half of the taps goes to the start and the second, holding negative times, to the
  // end. The zeros between them make the last FFT interpolate the n points to all bins.
  const int half = n / 2;
  std::copy(re, re + half, c.re);
  std::copy(im, im + half, c.im);
  std::copy(re + half, re + n, c.re + kResponseSize - half);
  std::copy(im + half, im + n, c.im + kResponseSize - half);
  fft(kResponseSize, c.re, c.im);
  c.on = true;
  return 0;
}

}  // namespace varnok
