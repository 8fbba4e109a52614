// Signal-level helpers: trace detectors, magnitude, power and phase conversions, phase wrapping
// and unwrapping, resampling by integer factors, frequency shifting, correlation and
// convolution, window-method FIR design, moving average, derivative and integral, least-squares
// fits, test signals, the FFT shift and the gain normalisation of hardware coefficient sets.
//
// The rules of MathUtils hold here too: a destination comes first, is resized to the result
// length and may be one of the sources; offsets and lengths are the caller's.
#pragma once

#include "dspl/dsp_types.h"
#include "dspl/export.h"
#include "dspl/matrices.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API DSPUtils {
 public:
  DSPUtils() = delete;

  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);

  // Maximum over mean (a plain ratio).
  static float PeakToAve(const VecReal32& v);
  // Every element times cos(phase) + j sin(phase), the two factors rounded to float.
  static void RotatePhase(VecCplx32& v, float phase);
  // √(Σ|x|²), accumulated in double.
  static float Norm(const VecReal32& v);
  static double Norm(const VecCplx32& v);
  static double Norm(const VecCplx64& v);

  // Magnitude, power and phase.
  static void Mag(VecReal32& dst, const VecCplx32& z);
  static void Mag(VecReal64& dst, const VecCplx64& z);
  // √(re² + im²) over re's length.
  static void Mag(VecReal32& dst, const VecReal32& re, const VecReal32& im);
  static void MagSqr(VecReal32& dst, const VecCplx32& z);
  static void MagSqr(VecReal64& dst, const VecCplx64& z);
  // 10 log10(|z|² + 1e-40): MagSqr, the in-place MathUtils::Log10, times 10.
  static void MagdB(VecReal32& dst, const VecCplx32& z);
  static void MagdB(VecReal64& dst, const VecCplx64& z);
  // atan2(im, re).
  static void Phase(VecReal32& dst, const VecCplx32& z);
  static void Phase(VecReal64& dst, const VecCplx64& z);
  static void CartToPolar(VecReal32& magnitude, VecReal32& phase, const VecCplx32& z);
  // magnitude (cos phase + j sin phase) over magnitude's length.
  static void PolarToCart(VecCplx32& z, const VecReal32& magnitude, const VecReal32& phase);

  // Wraps every angle into [−π, π].
  static void MapPhase(VecReal32& v);
  static void MapPhase(VecReal64& v);
  // Unwraps in place forward from start (against reference) and backward from start. The period
  // must be positive and finite (else DSPL_INVALID_INPUT_PARAMETER); an empty vector is left as
  // it is.
  static void Unwrap(VecReal32& v, int start, float reference, float period);
  static void Unwrap(VecReal64& v, int start, double reference, double period);
  // Unwraps from the first element, one period per step; an empty source gives an empty dst.
  static void Unwrap(VecReal32& dst, const VecReal32& src, float period);
  static void Unwrap(VecReal64& dst, const VecReal64& src, double period);

  // Least squares. The straight line y ≈ slope x + intercept over x's length.
  static void LinearLeastSquareFit(float& slope, float& intercept, const VecReal32& x, const VecReal32& y);
  static void LinearLeastSquareFit(double& slope, double& intercept, const VecReal64& x, const VecReal64& y);
  // The same fit and residual[i] = y[i] − (slope x[i] + intercept) over y's length.
  static void LinearLeastSquareFit(double& slope, double& intercept, VecReal64& residual, const VecReal64& x,
                                   const VecReal64& y);
  // coefficients = (aᵀa)⁻¹ aᵀ y; DSPL_SINGULAR_MATRIX when aᵀa is singular.
  static void LinearLeastSquareFit(MatReal64& coefficients, const MatReal64& y, const MatReal64& a);

  // v linearly interpolated at a fractional index (0 <= position < n, n >= 2); the last segment
  // is continued past the last point.
  static float GetArbPointValue(const VecReal32& v, double position);
  // The integral, in double, of v's linear interpolant with unit spacing from `from` to `to`
  // (0 <= from <= to < n); nothing is added beyond the last point.
  static double Integrate(const VecReal32& v, double from, double to);
  // Centred moving mean of width points (width >= 1, else DSPL_INVALID_INPUT_PARAMETER); points
  // without a full window keep the source values.
  static void MovingAverage(VecReal32& dst, const VecReal32& src, int width);
  static void MovingAverage(VecReal64& dst, const VecReal64& src, int width);

  // Resampling by integer factors (factor >= 1 and 0 <= phase < factor, else
  // DSPL_INVALID_INPUT_PARAMETER). Downsample keeps src[k factor + phase].
  static void Downsample(VecReal32& dst, const VecReal32& src, int factor, int phase = 0);
  static void Downsample(VecReal64& dst, const VecReal64& src, int factor, int phase = 0);
  static void Downsample(VecCplx32& dst, const VecCplx32& src, int factor, int phase = 0);
  static void Downsample(VecCplx64& dst, const VecCplx64& src, int factor, int phase = 0);
  // dst[k factor + phase] = src[k], zeros elsewhere.
  static void Upsample(VecReal32& dst, const VecReal32& src, int factor, int phase = 0);
  static void Upsample(VecReal64& dst, const VecReal64& src, int factor, int phase = 0);
  static void Upsample(VecCplx32& dst, const VecCplx32& src, int factor, int phase = 0);
  static void Upsample(VecCplx64& dst, const VecCplx64& src, int factor, int phase = 0);
  // Every element repeated count times in a row (count >= 0).
  static void Duplicate(VecReal32& dst, const VecReal32& src, int count);
  static void Duplicate(VecReal64& dst, const VecReal64& src, int count);
  static void Duplicate(VecCplx32& dst, const VecCplx32& src, int count);
  static void Duplicate(VecCplx64& dst, const VecCplx64& src, int count);

  // Test signals. v[i] = offset + slope i for i < n.
  static void Ramp(VecReal32& v, int n, float offset, float slope);
  static void Ramp(VecReal64& v, int n, double offset, double slope);
  // n uniform values in [low, high] from the documented generator of the numerics layer, seeded
  // with the address of v (so the same vector object gives the same values every time).
  static void Rand(VecReal32& v, int n, float low, float high);
  // The same generator driven by seed, which holds the advanced state afterwards.
  static void Rand(VecReal32& v, unsigned int& seed, int n, float low, float high);

  // Running sums; the float form rounds after every addition.
  static void CumSum(VecReal32& dst, const VecReal32& src);
  static void CumSum(VecReal64& dst, const VecReal64& src);
  // With h = ⌈n/2⌉: src[h .. n−1] followed by src[0 .. h−1].
  static void FFTShift(VecReal32& dst, const VecReal32& src);
  static void FFTShift(VecReal64& dst, const VecReal64& src);
  static void FFTShift(VecInt32& dst, const VecInt32& src);

  // Multiplies v by the unit tone exp(±j (2π frequency i + phase)) (+ when up).
  static void ShiftFreq(VecCplx32& v, float frequency, float phase, bool up);
  // dst = exp(+j (2π frequency i + phase)) src[i].
  static void ShiftFreq(VecCplx32& dst, const VecCplx32& src, float frequency, float phase);

  // Full cross-correlation over lags −(L−1) .. L−1, L the longer length: dst[m] = Σ a[n + k]
  // conj(b[n]) with k = m − (L − 1), samples outside either vector taken as zero.
  static void CrossCorr(VecReal32& dst, const VecReal32& a, const VecReal32& b);
  static void CrossCorr(VecCplx32& dst, const VecCplx32& a, const VecCplx32& b);
  // The lags 0 .. dst.size − 1 of the same correlation into dst's present length.
  static void CrossCorr2(VecCplx32& dst, const VecCplx32& a, const VecCplx32& b);
  // Full linear convolution, a.size + b.size − 1 values (empty when either input is): directly
  // for short inputs, through FFT transforms for long ones, both computed in double.
  static void Conv(VecReal32& dst, const VecReal32& a, const VecReal32& b);
  static void Conv(VecReal64& dst, const VecReal64& a, const VecReal64& b);

  // n Hamming-windowed taps, cut-offs as fractions of the sampling rate, unit gain at 0
  // (low-pass), at half the sampling rate (high-pass) or at the band centre (band-pass),
  // designed in double. n < 5, a cut-off outside (0, 0.5), low >= high or a high-pass with an
  // even n throw DSPL_INVALID_INPUT_PARAMETER.
  static void LowPass(VecReal32& taps, float cutoff, int n);
  static void LowPass(VecReal64& taps, double cutoff, int n);
  static void HighPass(VecReal32& taps, float cutoff, int n);
  static void HighPass(VecReal64& taps, double cutoff, int n);
  static void BandPass(VecReal32& taps, float low, float high, int n);
  static void BandPass(VecReal64& taps, double low, double high, int n);

  // dst[i] = src[i + 1] − src[i], n − 1 values (none for an empty source).
  static void Derivative(VecReal32& dst, const VecReal32& src);
  static void Derivative(VecReal64& dst, const VecReal64& src);
  static void Derivative(VecCplx32& dst, const VecCplx32& src);
  static void Derivative(VecCplx64& dst, const VecCplx64& src);

  // Folds consecutive groups of n points into one (n >= 1): average (and CISPR average), peak
  // (and CISPR peak), minimum, peak and minimum (two values a group), rms or the first point of
  // each group; a trailing partial group is dropped. Fewer points than n give an empty dst; the
  // CISPR quasi-peak and unknown types leave dst untouched.
  static void Detect(VecReal32& dst, const VecReal32& src, int n, DetectorType type);
  // dst[i] = a[i] when b[i] < a[i], else b[i], over a's length.
  static void Max(VecReal32& dst, const VecReal32& a, const VecReal32& b);
  static void Max(VecReal64& dst, const VecReal64& a, const VecReal64& b);

  // taps = coefficients over their peak, scaled so that their sum (or the magnitude of their sum
  // after a shift to frequency) is a power of two, which gain reports.
  static void GetFPGAGain(VecReal32& taps, float& gain, const VecReal32& coefficients);
  static void GetFPGAGain(VecReal32& taps, float& gain, const VecReal32& coefficients, float frequency);
};

}  // namespace DSPL
