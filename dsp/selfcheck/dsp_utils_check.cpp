// The self-check of DSPUtils: resampling, test signals, running sums, magnitude and phase,
// norms, spectrum reordering, unwrapping, line fitting, phase rotation and frequency shift,
// correlation and convolution, FIR prototypes, derivatives, moving average, the block detectors
// and the gain of hardware coefficient sets.
#include <algorithm>
#include <cmath>

#include "check_support.h"
#include "dspl/dsp_utils.h"

namespace DSPL {
namespace {

using detail::CheckCase;
using detail::IsNear;
using detail::kTolerance32;
using detail::kTolerance64;
using detail::MakeVector;

// Runs a table of independent cases, each of which feeds a short fixed input to one or two
// DSPUtils routines and compares the output with values that can be worked out by hand. The inputs
// come from small builder functions that return a fresh vector on each call, so a case that works
// in place cannot disturb another. RunCases walks the table in order and records each result under
// its name; the cases share no state.
constexpr float kTwoPi = 6.2831855f;

VecReal32 X() {
  return MakeVector<VecReal32>({1, 2, 3, 4, 5});
}

// Sample k is k + kj, on the diagonal of the plane, so its magnitude is k·√2 and its phase is π/4
// for every sample but the first, which is zero.
VecCplx32 Z() {
  return MakeVector<VecCplx32>({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
}

// The detector input: two groups of three.
VecReal32 S() {
  return MakeVector<VecReal32>({0, 2, 1, 0.1f, 0.2f, 0.3f});
}

// i·√2 with the single-precision root.
VecReal32 ExpectedMagnitude() {
  VecReal32 v(5);
  for (int i = 0; i < 5; ++i) {
    v[i] = static_cast<float>(i) * std::sqrt(2.f);
  }
  return v;
}

// atan(1) is π/4. The zero sample has no direction of its own, and its phase is expected to be 0.
VecReal32 ExpectedPhase() {
  const float quarter = std::atan(1.f);
  return MakeVector<VecReal32>({0, quarter, quarter, quarter, quarter});
}

// With factor 2 and phase 1, input k lands at index 2k + 1 and the even indices are filled with
// zeros.
bool UpsamplesAtPhaseOne() {
  VecReal32 dst;
  DSPUtils::Upsample(dst, X(), 2, 1);
  return dst.IsEqual(MakeVector<VecReal32>({0, 1, 0, 2, 0, 3, 0, 4, 0, 5}), kTolerance32);
}

// Indices 1 and 3 are kept. The next one would be 5, past the end of the five samples, so only two
// values come out.
bool DownsamplesAtPhaseOne() {
  VecReal32 dst;
  DSPUtils::Downsample(dst, X(), 2, 1);
  return dst.IsEqual(MakeVector<VecReal32>({2, 4}), kTolerance32);
}

// Downsampling at phase 1 reads indices 1, 3, 5, 7 and 9 of the doubled vector, which are the
// second copies of 1 to 5.
bool DuplicateThenDownsampleRestores() {
  VecReal32 doubled;
  VecReal32 restored;
  DSPUtils::Duplicate(doubled, X(), 2);
  DSPUtils::Downsample(restored, doubled, 2, 1);
  return restored.IsEqual(X(), kTolerance32);
}

bool RampSteps() {
  VecReal32 dst;
  DSPUtils::Ramp(dst, 3, -1, 2);
  return dst.IsEqual(MakeVector<VecReal32>({-1, 1, 3}), kTolerance32);
}

// The values are not predictable here, so only the count and the range are tested, with both
// bounds allowed.
bool RandWithinBounds() {
  VecReal32 r;
  DSPUtils::Rand(r, 5, 0, 1);
  bool inside = r.GetSize() == 5;
  for (int i = 0; i < r.GetSize(); ++i) {
    inside = inside && r[i] >= 0 && r[i] <= 1;
  }
  return inside;
}

bool RandRepeatsWithItsSeed() {
  VecReal32 first;
  VecReal32 second;
  unsigned int seed = 0;
  DSPUtils::Rand(first, seed, 5, 0, 1);
  // The seed is set back so that the second call starts from the same value even if the first one
  // changed it.
  seed = 0;
  DSPUtils::Rand(second, seed, 5, 0, 1);
  // The sizes are tested first because std::equal reads five elements from both pointers.
  return first.GetSize() == 5 && second.GetSize() == 5 &&
         std::equal(first.GetPtr(), first.GetPtr() + 5, second.GetPtr());
}

bool CumSumRuns() {
  VecReal32 dst;
  DSPUtils::CumSum(dst, MakeVector<VecReal32>({1, 2, 3}));
  return dst.IsEqual(MakeVector<VecReal32>({1, 3, 6}), kTolerance32);
}

bool MagOfDiagonal() {
  VecReal32 dst;
  DSPUtils::Mag(dst, Z());
  return dst.IsEqual(ExpectedMagnitude(), kTolerance32);
}

bool MagSqrOfDiagonal() {
  VecReal32 dst;
  DSPUtils::MagSqr(dst, Z());
  return dst.IsEqual(MakeVector<VecReal32>({0, 2, 8, 18, 32}), kTolerance32);
}

// The peak is 5 and the mean is 15 / 5 = 3, which gives 5 / 3.
bool PeakToAveRatio() {
  return IsNear(DSPUtils::PeakToAve(X()), 1.6666666, kTolerance32);
}

// The squares 1 + 4 + 9 + 16 + 25 add up to 55, and √55 is about 7.4162.
bool NormOfReal() {
  return IsNear(DSPUtils::Norm(X()), 7.4161978, kTolerance32);
}

// The squared magnitudes 0 + 2 + 8 + 18 + 32 add up to 60, and √60 is about 7.746.
bool NormOfComplex() {
  return IsNear(DSPUtils::Norm(Z()), 7.745966, kTolerance32);
}

bool FFTShiftSwapsHalves() {
  VecInt32 dst;
  DSPUtils::FFTShift(dst, MakeVector<VecInt32>({0, 1, 2, 3, 4, 5}));
  return dst.IsEqual(MakeVector<VecInt32>({3, 4, 5, 0, 1, 2}), 0);
}

bool CartToPolarOfDiagonal() {
  VecReal32 magnitude;
  VecReal32 phase;
  DSPUtils::CartToPolar(magnitude, phase, Z());
  const bool magnitudePasses = magnitude.IsEqual(ExpectedMagnitude(), kTolerance32);
  const bool phasePasses = phase.IsEqual(ExpectedPhase(), kTolerance32);
  return magnitudePasses && phasePasses;
}

// The first sample comes back as zero whatever its phase, since its magnitude is 0.
bool PolarToCartRestores() {
  VecReal32 magnitude;
  VecReal32 phase;
  DSPUtils::CartToPolar(magnitude, phase, Z());
  VecCplx32 dst;
  DSPUtils::PolarToCart(dst, magnitude, phase);
  return dst.IsEqual(Z(), kTolerance32);
}

bool PhaseOfDiagonal() {
  VecReal32 dst;
  DSPUtils::Phase(dst, Z());
  return dst.IsEqual(ExpectedPhase(), kTolerance32);
}

VecReal32 WrappedPhase() {
  return MakeVector<VecReal32>({-2, -1.8f, 1.7f, 1.9f, 2.2f});
}

// The step from −1.8 to 1.7 is 3.5, more than π, so one turn is taken off from there on: 1.7 −
// 6.2831855 = −4.5831855. The later steps are small and keep the same offset.
VecReal32 UnwrappedPhase() {
  return MakeVector<VecReal32>({-2, -1.8f, -4.583185f, -4.3831854f, -4.083185f});
}

bool UnwrapsFromTheStart() {
  VecReal32 dst;
  DSPUtils::Unwrap(dst, WrappedPhase(), kTwoPi);
  return dst.IsEqual(UnwrappedPhase(), kTolerance32);
}

// The overload that works in place. The reference −1.8 equals the value at index 1, so that sample
// needs no correction and the result matches the run from the start.
bool UnwrapsFromAReference() {
  VecReal32 p = WrappedPhase();
  DSPUtils::Unwrap(p, 1, -1.8f, kTwoPi);
  return p.IsEqual(UnwrappedPhase(), kTolerance32);
}

// The points lie exactly on y = 1.01x − 1: x = 1 gives 0.01 and x = 5 gives 4.05.
bool FitsALine() {
  float slope = 0;
  float intercept = 0;
  DSPUtils::LinearLeastSquareFit(slope, intercept, X(),
                                 MakeVector<VecReal32>({0.01f, 1.02f, 2.03f, 3.04f, 4.05f}));
  return IsNear(slope, 1.01, kTolerance32) && IsNear(intercept, -1, kTolerance32);
}

// The two angles are π/4 and 7π/4, which together make a full turn of 2π.
bool FullTurnRestores() {
  VecCplx32 v = Z();
  DSPUtils::RotatePhase(v, 0.7853982f);
  DSPUtils::RotatePhase(v, 5.4977875f);
  return v.IsEqual(Z(), kTolerance32);
}

// Sample k is turned by π + k·π/2. For k = 1 that is a factor of −j, and (1 + j)·(−j) = 1 − j; for
// k = 2 it is a full turn, so 2 + 2j stays as it is.
bool ShiftsByAQuarterOfTheRate() {
  VecCplx32 dst;
  DSPUtils::ShiftFreq(dst, Z(), 0.25f, 3.1415927f);
  return dst.IsEqual(MakeVector<VecCplx32>({{0, 0}, {1, -1}, {2, 2}, {-3, 3}, {-4, -4}}), kTolerance32);
}

// The output has 2·3 − 1 = 5 lags, as if the shorter input were padded with a zero, which explains
// the leading 0. The largest value is 2·2 + 3·3 = 13.
bool CorrelatesLongerWithShorter() {
  VecReal32 dst;
  DSPUtils::CrossCorr(dst, MakeVector<VecReal32>({1, 2, 3}), MakeVector<VecReal32>({2, 3}));
  return dst.IsEqual(MakeVector<VecReal32>({0, 3, 8, 13, 6}), kTolerance32);
}

// Swapping the operands reverses the order of the lags.
bool CorrelatesShorterWithLonger() {
  VecReal32 dst;
  DSPUtils::CrossCorr(dst, MakeVector<VecReal32>({2, 3}), MakeVector<VecReal32>({1, 2, 3}));
  return dst.IsEqual(MakeVector<VecReal32>({6, 13, 8, 3, 0}), kTolerance32);
}

// The second operand is the one conjugated: the first lag is (2 + 3j)·(3 − 3j) = 15 + 3j.
// Conjugating the first operand instead would flip the sign of the imaginary parts.
bool CorrelatesWithTheConjugate() {
  VecCplx32 dst;
  DSPUtils::CrossCorr(dst, MakeVector<VecCplx32>({{2, 3}, {1, 1}}),
                      MakeVector<VecCplx32>({{1, 1}, {2, 2}, {3, 3}}));
  return dst.IsEqual(MakeVector<VecCplx32>({{15, 3}, {16, 2}, {9, 1}, {2, 0}, {0, 0}}), kTolerance32);
}

// Checks that the order of the operands does not matter and that the length is 3 + 2 − 1 = 4.
template <class V>
bool ConvolutionCommutes(float tolerance) {
  V u;
  V v;
  DSPUtils::Conv(u, MakeVector<V>({1, 2, 3}), MakeVector<V>({2, 3}));
  DSPUtils::Conv(v, MakeVector<V>({2, 3}), MakeVector<V>({1, 2, 3}));
  return u.GetSize() == 4 && u.IsEqual(v, tolerance);
}

// The centre tap of an 81-tap design.
template <class Design>
bool CentreTapIs(Design design, double expected) {
  VecReal32 taps;
  design(taps);
  return taps.GetSize() == 81 && IsNear(taps[40], expected, kTolerance32);
}

// Each output is the next sample minus the current one, so four samples give three: −3.5 − 0.6 =
// −4.1 comes first. The inputs are float literals even for double vectors, and their rounding
// calls for a tolerance much wider than kTolerance64.
template <class V>
bool DifferencesOfReal(float tolerance) {
  V dst;
  DSPUtils::Derivative(dst, MakeVector<V>({0.6f, -3.5f, 4.3f, 9.3f}));
  return dst.IsEqual(MakeVector<V>({-4.1f, 7.8f, 5}), tolerance);
}

template <class V>
bool DifferencesOfComplex(float tolerance) {
  V dst;
  DSPUtils::Derivative(dst, MakeVector<V>({{0.6f, 2.4f}, {-3.5f, 0.9f}, {4.3f, -8.5f}, {9.3f, 1.2f}}));
  return dst.IsEqual(MakeVector<V>({{-4.1f, -1.5f}, {7.8f, -9.4f}, {5, 9.7f}}), tolerance);
}

// The mean of k − 1, k and k + 1 is k, so a ramp passes unchanged. The ends must hold too: a
// one-sided mean at the start would give (0 + 1) / 2 = 0.5 instead of 0.
bool MovingAverageKeepsARamp() {
  VecReal64 ramp;
  DSPUtils::Ramp(ramp, 8, 0, 1);
  VecReal64 dst;
  DSPUtils::MovingAverage(dst, ramp, 3);
  return dst.IsEqual(ramp, kTolerance64);
}

bool DetectorGives(DetectorType type, const VecReal32& expected) {
  VecReal32 dst;
  DSPUtils::Detect(dst, S(), 3, type);
  return dst.IsEqual(expected, kTolerance32);
}

// Without a reference frequency the gain is the plain sum of the coefficients, 1 + 1 = 2.
bool GainOfPlainCoefficients() {
  const VecReal32 coefficients = MakeVector<VecReal32>({1, 1, 0, 0});
  VecReal32 dst;
  float gain = 0;
  DSPUtils::GetFPGAGain(dst, gain, coefficients);
  return dst.IsEqual(coefficients, kTolerance32) && IsNear(gain, 2, kTolerance32);
}

// The coefficients sum to 0, but at a quarter of the rate, tap 1 contributes −j and tap 7,
// negated, contributes −j as well, so the magnitude is 2.
bool GainAtAReferenceFrequency() {
  const VecReal32 coefficients = MakeVector<VecReal32>({0, 1, 0, 0, 0, 0, 0, -1});
  VecReal32 dst;
  float gain = 0;
  DSPUtils::GetFPGAGain(dst, gain, coefficients, 0.25f);
  return dst.IsEqual(coefficients, kTolerance32) && IsNear(gain, 2, kTolerance32);
}

// The order here is the order of the records. Lambdas without captures convert to the plain
// function pointer of CheckCase and bind the template types and arguments. The ideal centre taps
// are 2·0.4 = 0.8 for the low-pass, 1 − 0.8 = 0.2 for the high-pass and 2·(0.3 − 0.2) = 0.2 for
// the band-pass; the expected values differ slightly from these.
constexpr CheckCase kCases[] = {
    {"Upsample", &UpsamplesAtPhaseOne},
    {"Downsample", &DownsamplesAtPhaseOne},
    {"Duplicate", &DuplicateThenDownsampleRestores},
    {"Ramp", &RampSteps},
    {"Rand", &RandWithinBounds},
    {"Rand--Seed", &RandRepeatsWithItsSeed},
    {"CumSum", &CumSumRuns},
    {"Mag", &MagOfDiagonal},
    {"MagSqr", &MagSqrOfDiagonal},
    {"PeakToAve", &PeakToAveRatio},
    {"Norm(Real32)", &NormOfReal},
    {"Norm(Cplx32)", &NormOfComplex},
    {"FFTShift(VecInt32)", &FFTShiftSwapsHalves},
    {"CartToPolar", &CartToPolarOfDiagonal},
    {"PolarToCart", &PolarToCartRestores},
    {"Phase", &PhaseOfDiagonal},
    {"Unwrap", &UnwrapsFromTheStart},
    {"Unwrap with Ref", &UnwrapsFromAReference},
    {"LinearLeastSquareFit", &FitsALine},
    {"RotatePhase", &FullTurnRestores},
    {"ShiftFreq", &ShiftsByAQuarterOfTheRate},
    {"Xcorr Real #1", &CorrelatesLongerWithShorter},
    {"Xcorr Real #2", &CorrelatesShorterWithLonger},
    {"Xcorr Cplx", &CorrelatesWithTheConjugate},
    {"Conv Real", [] { return ConvolutionCommutes<VecReal32>(kTolerance32); }},
    {"Conv Real64", [] { return ConvolutionCommutes<VecReal64>(kTolerance64); }},
    {"LowPass",
     [] { return CentreTapIs([](VecReal32& h) { DSPUtils::LowPass(h, 0.4f, 81); }, 0.8001638650894165); }},
    {"HighPass",
     [] { return CentreTapIs([](VecReal32& h) { DSPUtils::HighPass(h, 0.4f, 81); }, 0.2003549486398697); }},
    {"BandPass",
     [] {
       return CentreTapIs([](VecReal32& h) { DSPUtils::BandPass(h, 0.2f, 0.3f, 81); }, 0.2004866749048233);
     }},
    {"Derivative VecReal32", [] { return DifferencesOfReal<VecReal32>(kTolerance32); }},
    {"Derivative VecReal64", [] { return DifferencesOfReal<VecReal64>(1e-6f); }},
    {"Derivative VecCplx32", [] { return DifferencesOfComplex<VecCplx32>(kTolerance32); }},
    {"Derivative VecCplx64", [] { return DifferencesOfComplex<VecCplx64>(1e-6f); }},
    {"Moving Average", &MovingAverageKeepsARamp},
    {"Detector-Ave",
     [] {
       return DetectorGives(DETECTOR_AVERAGE, MakeVector<VecReal32>({1, 0.2f}));
     }},
    {"Detector-Max",
     [] {
       return DetectorGives(DETECTOR_PEAK, MakeVector<VecReal32>({2, 0.3f}));
     }},
    {"Detector-Min",
     [] {
       return DetectorGives(DETECTOR_MINIMUM, MakeVector<VecReal32>({0, 0.1f}));
     }},
    {"Detector-MaxMin",
     [] {
       // Two values come out per block, the peak before the minimum, so the result is twice as
       // long as for the other detectors.
       return DetectorGives(DETECTOR_PEAK_AND_MINIMUM, MakeVector<VecReal32>({2, 0, 0.3f, 0.1f}));
     }},
    {"Detector-Rms",
     [] {
       // √((0 + 4 + 1) / 3) is about 1.291 and √((0.01 + 0.04 + 0.09) / 3) is about 0.216.
       return DetectorGives(DETECTOR_RMS, MakeVector<VecReal32>({1.2909944f, 0.2160247f}));
     }},
    {"Detector-Sample",
     [] {
       // The first sample of each block is taken.
       return DetectorGives(DETECTOR_SAMPLE, MakeVector<VecReal32>({0, 0.1f}));
     }},
    {"GetFPGAGain w/o refFreq", &GainOfPlainCoefficients},
    {"GetFPGAGain with refFreq", &GainAtAReferenceFrequency},
};

}  // namespace

bool DSPUtils::UnitTest(UnitTestRecorder& recorder) {
  detail::RunCases(recorder, "DSPUtils", kCases);
  return true;
}

}  // namespace DSPL
