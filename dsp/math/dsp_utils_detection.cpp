// DSPUtils: the group detectors, the element-wise maximum, peak-to-average, norms and the gain
// normalisation of hardware coefficient sets.
#include <algorithm>
#include <cmath>

#include "destination.h"
#include "dspl/dsp_utils.h"
#include "dspl/exception.h"
#include "dspl/math_utils.h"

namespace DSPL {
namespace {

// One value (or two) per group of n points, written by fold(group, out).
template <class Fold>
void FoldGroups(VecReal32& dst, const VecReal32& src, int n, int valuesPerGroup, Fold fold) {
  // Points that do not fill a last group are ignored: 10 points with n = 4 give 2 groups and leave
  // 2 out. n must be at least 1, which Detect ensures.
  const int groups = src.GetSize() / n;
  detail::Produce(
      dst, groups * valuesPerGroup,
      [&](float* out) {
        const float* in = src.GetPtr();
        for (int k = 0; k < groups; ++k)
          fold(in + static_cast<std::ptrdiff_t>(k) * n, out + k * valuesPerGroup);
      },
      src);
}

double SumOf(const float* x, int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += x[i];
  return sum;
}

// Each sample is widened before it is multiplied, so squares beyond the float range do not
// overflow.
double SumOfSquares(const float* x, int n) {
  double sum = 0.0;
  for (int i = 0; i < n; ++i) sum += static_cast<double>(x[i]) * x[i];
  return sum;
}

// The first largest (smallest) of n values, as std::max_element (min_element) finds it, in a
// loop without branches.
float LargestOf(const float* x, int n) {
  // Needs at least one value. A later NaN compares false and is skipped, while a NaN in front
  // stays.
  float m = x[0];
  for (int i = 1; i < n; ++i) m = m < x[i] ? x[i] : m;
  return m;
}

float SmallestOf(const float* x, int n) {
  float m = x[0];
  for (int i = 1; i < n; ++i) m = x[i] < m ? x[i] : m;
  return m;
}

// The CISPR types share the folds of the plain average and peak. For the points 3 and 4 the
// average is 3.5 and the RMS is the root of 25 / 2, about 3.54. A type without a case leaves dst
// untouched.
void FoldByType(VecReal32& dst, const VecReal32& src, int n, DetectorType type) {
  switch (type) {
    case DETECTOR_AVERAGE:
    case DETECTOR_CISPR_AVERAGE:
      FoldGroups(dst, src, n, 1,
                 [n](const float* g, float* out) { *out = static_cast<float>(SumOf(g, n) / n); });
      return;
    case DETECTOR_PEAK:
    case DETECTOR_CISPR_PEAK:
      FoldGroups(dst, src, n, 1, [n](const float* g, float* out) { *out = LargestOf(g, n); });
      return;
    case DETECTOR_MINIMUM:
      FoldGroups(dst, src, n, 1, [n](const float* g, float* out) { *out = SmallestOf(g, n); });
      return;
    case DETECTOR_PEAK_AND_MINIMUM:
      // The results are interleaved: group k writes its maximum to element 2k and its minimum to
      // 2k + 1.
      FoldGroups(dst, src, n, 2, [n](const float* g, float* out) {
        out[0] = LargestOf(g, n);
        out[1] = SmallestOf(g, n);
      });
      return;
    case DETECTOR_RMS:
      FoldGroups(dst, src, n, 1, [n](const float* g, float* out) {
        *out = static_cast<float>(std::sqrt(SumOfSquares(g, n) / n));
      });
      return;
    case DETECTOR_SAMPLE:
      FoldGroups(dst, src, n, 1, [](const float* g, float* out) { *out = *g; });
      return;
    default:
      return;
  }
}

// P = the power of two NextPowOf2(⌈s⌉) as a float.
float PowerOfTwoAbove(float s) {
  return static_cast<float>(MathUtils::NextPowOf2(static_cast<int>(std::ceil(s))));
}

// taps = coefficients over their peak.
void NormaliseToPeak(VecReal32& taps, const VecReal32& coefficients) {
  // The peak is read before any output is written, since taps may be the same vector as
  // coefficients.
  const float peak = coefficients.Max();
  detail::MapInto(taps, coefficients, [peak](float c) { return c / peak; });
}

}  // namespace

void DSPUtils::Detect(VecReal32& dst, const VecReal32& src, int n, DetectorType type) {
  if (n < 1) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  // Fewer points than one group give an empty result, not an error.
  if (src.GetSize() < n) {
    dst.Resize(0);
  } else if (n == 1) {
    // With n = 1 each point is a group of its own and is taken over as it is; the pair detector
    // still owes two values per point.
    if (type == DETECTOR_PEAK_AND_MINIMUM) {
      Duplicate(dst, src, 2);
    } else if (&dst != &src) {
      dst = src;
    }
  } else {
    FoldByType(dst, src, n, type);
  }
}

void DSPUtils::Max(VecReal32& dst, const VecReal32& a, const VecReal32& b) {
  // The length comes from a, so b needs at least as many elements. When either value is NaN the
  // comparison is false and b's value is taken.
  detail::ZipInto(dst, a, b, [](float x, float y) { return y < x ? x : y; });
}

void DSPUtils::Max(VecReal64& dst, const VecReal64& a, const VecReal64& b) {
  detail::ZipInto(dst, a, b, [](double x, double y) { return y < x ? x : y; });
}

float DSPUtils::PeakToAve(const VecReal32& v) {
  return v.Max() / v.Mean();
}

float DSPUtils::Norm(const VecReal32& v) {
  return static_cast<float>(std::sqrt(SumOfSquares(v.GetPtr(), v.GetSize())));
}

double DSPUtils::Norm(const VecCplx32& v) {
  // The squared magnitude of a complex value is the sum of its squared parts, so the pairs are
  // read as 2 × size floats: the single value 3 + 4i gives 5.
  return std::sqrt(SumOfSquares(reinterpret_cast<const float*>(v.GetPtr()), 2 * v.GetSize()));
}

double DSPUtils::Norm(const VecCplx64& v) {
  const double* parts = reinterpret_cast<const double*>(v.GetPtr());
  double sum = 0.0;
  for (int i = 0; i < 2 * v.GetSize(); ++i) sum += parts[i] * parts[i];
  return std::sqrt(sum);
}

// Splits the gain at zero frequency into a power of two and taps that sum to it. Coefficients 1,
// 2, 2 become 0.5, 1, 1 with s = 2.5; with p = 4 the gain is 2 and the factor 2 / 2.5 = 0.8 turns
// the taps into 0.4, 0.8, 0.8. A sum that is already the power p needs no scaling.
void DSPUtils::GetFPGAGain(VecReal32& taps, float& gain, const VecReal32& coefficients) {
  NormaliseToPeak(taps, coefficients);
  const float s = taps.Sum();
  const float p = PowerOfTwoAbove(s);
  if (p == s) {
    gain = p;
    return;
  }
  gain = p / 2;
  taps *= gain / s;
}

void DSPUtils::GetFPGAGain(VecReal32& taps, float& gain, const VecReal32& coefficients, float frequency) {
  NormaliseToPeak(taps, coefficients);
  // The shift is applied to a complex copy used only to measure s; the taps that are returned stay
  // real.
  VecCplx32 shifted(taps);
  ShiftFreq(shifted, frequency, 0.0f, true);
  const float s = Complex::Mag(shifted.Sum());
  const float p = PowerOfTwoAbove(s);
  if (p == s) {
    gain = p;
    return;
  }
  gain = p / 2;
  float k = gain / s;
  // A factor above 1 would lift the peak tap over 1, so a power of two moves from k into the gain.
  // With s = 0.3 and gain = 0.5, k is about 1.67; q = 2 leaves k near 0.83 and gain 0.25, and k ×
  // s still equals the gain.
  if (k > 1) {
    const float q = PowerOfTwoAbove(k);
    k /= q;
    gain /= q;
  }
  taps *= k;
}

}  // namespace DSPL
