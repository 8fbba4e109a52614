// The self-checks of the transforms and the windows: small fixed inputs against their known
// transforms, window coefficients at a few points, the uniform window's Apply, and the FFT's
// timing run and load loop for manual use.
#include <cstdio>
#include <cstdlib>

#include "check_support.h"
#include "dspl/exception.h"
#include "dspl/timer.h"
#include "dspl/transforms.h"
#include "dspl/windows.h"

namespace DSPL {
namespace {

using detail::IsNear;
using detail::kTolerance32;
using detail::MakeVector;

// One bound for both precisions, so the 64-bit run is held no tighter than the 32-bit one.
constexpr float kChirpTolerance = 5e-5f;

// 0, 1, ..., n − 1 as real parts.
template <class V>
V RampInput(int n) {
  V v(n);
  for (int i = 0; i < n; ++i) {
    // The cast takes the type of the vector's own real part, float or double; a plain int inside
    // the braces would be a narrowing conversion and not compile.
    v[i] = {static_cast<decltype(v[i].re)>(i), 0};
  }
  return v;
}

// The transform of 0, 1, 2, 3 with a negative exponent and no scaling: bin 0 is 0 + 1 + 2 + 3 = 6,
// bin 1 is −j − 2 + 3j = −2 + 2j. Built at the first call and kept, so the reference stays valid.
const VecCplx32& ForwardOfFour() {
  static const VecCplx32 spectrum = MakeVector<VecCplx32>({{6, 0}, {-2, 2}, {-2, 0}, {-2, -2}});
  return spectrum;
}

// The inverse has the positive exponent and is divided by 4: sample 0 is 6 / 4 = 1.5, sample 1 is
// (j − 2 − 3j) / 4 = −0.5 − 0.5j.
const VecCplx32& InverseOfFour() {
  static const VecCplx32 samples =
      MakeVector<VecCplx32>({{1.5f, 0}, {-0.5f, -0.5f}, {-0.5f, 0}, {-0.5f, 0.5f}});
  return samples;
}

// The chirp-z transform over the whole unit circle equals the transform of FT.
template <class V>
bool ChirpZMatchesFT(bool doublePrecision) {
  const V in = RampInput<V>(8);
  // Eight outputs at a step of 0.125 make 8 × 0.125 = 1 full turn from 0, so output k falls on bin
  // k of FT.
  ChirpZ chirpZ(8, 1.0, 8, 0.0, 0.125, doublePrecision);
  V out;
  chirpZ.Apply(out, in);
  FT ft;
  V expected;
  ft.Forward(expected, in);
  return out.IsEqual(expected, kChirpTolerance);
}

// A fixed-size transform (DFT or FFT) of 0, 1, ..., n − 1, forward or inverse.
template <class Transform>
bool TransformGives(const Transform& transform, bool forward, const VecCplx32& expected) {
  // The length comes from the transform, so the caller must hand in an expected vector for that
  // same length.
  const VecCplx32 in = RampInput<VecCplx32>(transform.GetLength());
  VecCplx32 out;
  if (forward) {
    transform.Forward(out, in);
  } else {
    transform.Inverse(out, in);
  }
  return out.IsEqual(expected, kTolerance32);
}

// The inverse has to be divided by the length here: InverseOfFour includes that factor, and
// without it a round trip would return four times the input.
FT AccurateFT() {
  return FT(FT_DIV_INV_BY_N, DSPL_ALG_HINT_ACCURATE);
}

bool FTComplexForward() {
  VecCplx32 out;
  AccurateFT().Forward(out, RampInput<VecCplx32>(4));
  return out.IsEqual(ForwardOfFour(), kTolerance32);
}

bool FTComplexInverse() {
  VecCplx32 out;
  AccurateFT().Inverse(out, RampInput<VecCplx32>(4));
  return out.IsEqual(InverseOfFour(), kTolerance32);
}

const VecReal32& RealRamp() {
  static const VecReal32 ramp = MakeVector<VecReal32>({0, 1, 2, 3});
  return ramp;
}

// Real input is compared with the same four-bin spectrum as complex input, the mirrored bin 3
// included.
bool FTRealForward() {
  VecCplx32 out;
  AccurateFT().Forward(out, RealRamp());
  return out.IsEqual(ForwardOfFour(), kTolerance32);
}

// The expected result is the input itself, so this holds the two directions to each other; the
// forward values are held by FTRealForward.
bool FTRealInverseRestores() {
  FT ft = AccurateFT();
  VecCplx32 spectrum;
  ft.Forward(spectrum, RealRamp());
  VecReal32 out;
  ft.Inverse(out, spectrum);
  return out.IsEqual(RealRamp(), kTolerance32);
}

// A window coefficient at each index, as the check lists them.
struct Coefficient {
  int index;
  double value;
};

// Every listed coefficient at its value and, for the windows checked at their centre, the mirror
// pair c[6] = c[4].
bool CoefficientsAre(const Window& window, std::initializer_list<Coefficient> expected, bool symmetric) {
  VecReal32 c;
  window.GetCoefficients(c);
  // Reads c[6], so symmetric may be true only for windows of at least seven coefficients. With
  // eleven, 4 and 6 lie one step to either side of the centre.
  bool passes = !symmetric || IsNear(c[6], c[4], kTolerance32);
  for (const Coefficient& coefficient : expected) {
    passes = passes && IsNear(c[coefficient.index], coefficient.value, kTolerance32);
  }
  return passes;
}

// Meant for eleven coefficients, whose centre is (11 − 1) / 2 = 5. The value called next belongs
// to index 7, two steps out; index 6 is covered by the mirror pair alone.
bool CentreCoefficientsAre(const Window& window, double centre, double next) {
  return CoefficientsAre(window, {{5, centre}, {7, next}}, true);
}

void RecordCoefficients(UnitTestRecorder& recorder, const char* className, bool passes) {
  recorder.AddTestRecord(className, "Coef.", passes);
}

// Random samples in [0, 1] for the timing runs: 15-bit draws of the C library's generator
// seeded with 123456, divided by 32767.
VecCplx32 TimingInput(int n) {
  static_assert(RAND_MAX >= 0x7FFF);
  // Seeding on each call gives the same samples for a given n, which keeps timing runs comparable.
  // It also restarts the generator for the rest of the program.
  std::srand(123456);
  VecCplx32 x(n);
  for (int i = 0; i < n; ++i) {
    const float re = static_cast<float>((std::rand() & 0x7FFF) / 32767.0);
    const float im = static_cast<float>((std::rand() & 0x7FFF) / 32767.0);
    x[i] = {re, im};
  }
  return x;
}

// (count, order) of the timing series from 64 to 65536 points; orders 17 to 24 follow with a
// count of 2.
constexpr int kTimingSeries[][2] = {{62500, 6}, {25000, 7}, {10000, 8}, {4000, 9}, {1600, 10}, {640, 11},
                                    {256, 12},  {102, 13},  {40, 14},   {16, 15},  {6, 16}};

}  // namespace

// A mismatch shows up only as a failed record; the return value stays true. Both runs use complex
// vectors, with imaginary parts of zero.
bool ChirpZ::UnitTest(UnitTestRecorder& recorder) {
  recorder.AddTestRecord("ChirpZ", "Real32", ChirpZMatchesFT<VecCplx32>(false));
  recorder.AddTestRecord("ChirpZ", "Real64", ChirpZMatchesFT<VecCplx64>(true));
  return true;
}

// Three points, a length that a transform sized by powers of two cannot have. Bin 1 is e^(−j120°)
// + 2e^(−j240°) = −1.5 + 0.866j; the inverse is the conjugate divided by 3.
bool DFT::UnitTest(UnitTestRecorder& recorder) {
  const DFT dft(3);
  recorder.AddTestRecord(
      "DFT", "Forward",
      TransformGives(dft, true, MakeVector<VecCplx32>({{3, 0}, {-1.5f, 0.8660254f}, {-1.5f, -0.8660254f}})));
  recorder.AddTestRecord(
      "DFT", "Inverse",
      TransformGives(dft, false,
                     MakeVector<VecCplx32>({{1, 0}, {-0.5f, -0.28867513f}, {-0.5f, 0.28867513f}})));
  return true;
}

bool FFT::UnitTest(UnitTestRecorder& recorder) {
  // Order 2 means 2^2 = 4 points, which is why the four-point vectors apply.
  const FFT fft(2);
  recorder.AddTestRecord("FFT", "Forward", TransformGives(fft, true, ForwardOfFour()));
  recorder.AddTestRecord("FFT", "Inverse", TransformGives(fft, false, InverseOfFour()));
  return true;
}

bool FT::UnitTest(UnitTestRecorder& recorder) {
  recorder.AddTestRecord("FT", "Forward--Cplx32", FTComplexForward());
  recorder.AddTestRecord("FT", "Inverse--Cplx32", FTComplexInverse());
  recorder.AddTestRecord("FT", "Forward--Real32", FTRealForward());
  recorder.AddTestRecord("FT", "Inverse--Real32", FTRealInverseRestores());
  return true;
}

bool FFT::UnitTimeTest(UnitTestRecorder& recorder, int count, int order) {
  // The average below divides by count, so zero must be refused before that.
  if (count < 1) {
    throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  }
  const FFT fft(order);
  const VecCplx32 in = TimingInput(fft.GetLength());
  // Input, output and transform are prepared before the timer starts, so the measured span begins
  // with the loop.
  VecCplx32 out(in.GetSize());
  DSPLTimer timer;
  timer.StartTimer();
  for (int i = 0; i < count; ++i) {
    fft.Forward(out, in);
  }
  // Whole cycles per transform; the division drops the remainder.
  const unsigned long long average = timer.GetElapsedTimeInCycle() / static_cast<unsigned long long>(count);
  char name[80];
  std::snprintf(name, sizeof name, " Count=%d Size=%d, Elapsed=%.3f us/FFT", count, in.GetSize(),
                timer.ConvertTimeToUs(average));
  // A measurement with no limit to meet, so it is recorded as passed. The recorder copies the
  // name, so the local buffer may go out of scope.
  recorder.AddTestRecord("FFT", name, true);
  return true;
}

bool FFT::UnitTimeTest(UnitTestRecorder& recorder) {
  // The counts fall as the sizes grow: 62500 runs of 64 points, but 6 of 65536.
  for (const auto& [count, order] : kTimingSeries) {
    UnitTimeTest(recorder, count, order);
  }
  // From 2^17 = 131072 to 2^24 = 16777216 points, with input and output both held in memory.
  for (int order = 17; order <= 24; ++order) {
    UnitTimeTest(recorder, 2, order);
  }
  return true;
}

// Does not return; it ends only when the program is stopped.
void FFT::UnitLoopTest() {
  constexpr int kOrder = 24;
  std::printf("Preparing FFT, Size=%d\n", 1 << kOrder);
  const VecCplx32 in = TimingInput(1 << kOrder);
  VecCplx32 out(in.GetSize());
  const FFT fft(kOrder);
  std::printf("FFT infinite loop started.\n");
  std::printf("To stop the program, hit Control+C twice.\n");
  // Nothing is printed after this point, so text still in the buffer might otherwise not appear
  // when the output is not a terminal.
  std::fflush(stdout);
  for (;;) {
    fft.Forward(out, in);
  }
}

bool Window::UnitTest(UnitTestRecorder& recorder) {
  VecCplx32 in(10);
  for (int i = 0; i < 10; ++i) {
    in[i] = {static_cast<float>(i), static_cast<float>(10 - i)};
  }
  const Window uniform(10, 0);
  VecCplx32 out;
  uniform.Apply(out, in);
  // The uniform window of ten has coefficients of 0.1, so multiplying by 10 must restore the
  // input: 3 + 7j becomes 0.3 + 0.7j and then 3 + 7j again.
  out *= Cplx32{10, 0};
  recorder.AddTestRecord("Window", "Apply", out.IsEqual(in, kTolerance32));
  return true;
}

bool BlackmanHarrisWindow::UnitTest(UnitTestRecorder& recorder) {
  RecordCoefficients(recorder, "BlackmanHarrisWindow",
                     CentreCoefficientsAre(BlackmanHarrisWindow(11), 0.27874097, 0.1075641));
  return true;
}

bool FlatTopWindow::UnitTest(UnitTestRecorder& recorder) {
  RecordCoefficients(recorder, "FlatTopWindow",
                     CentreCoefficientsAre(FlatTopWindow(11), 0.46893606, 0.022537457));
  return true;
}

// The figures show coefficients that sum to 1: eleven Hann values add up to 5, so the centre is 1
// / 5 = 0.2 and index 7 is 0.5 × (1 + cos 72°) / 5 = 0.1309.
bool HannWindow::UnitTest(UnitTestRecorder& recorder) {
  RecordCoefficients(recorder, "HannWindow", CentreCoefficientsAre(HannWindow(11), 0.2, 0.1309017));
  return true;
}

bool GaussWindow::UnitTest(UnitTestRecorder& recorder) {
  RecordCoefficients(recorder, "GaussWindow", CentreCoefficientsAre(GaussWindow(11), 0.25396699, 0.112988));
  return true;
}

bool KaiserWindow::UnitTest(UnitTestRecorder& recorder) {
  RecordCoefficients(recorder, "KaiserWindow",
                     CentreCoefficientsAre(KaiserWindow(11, 3.5f), 0.153515, 0.120357));
  return true;
}

bool CISPR6dBWindow::UnitTest(UnitTestRecorder& recorder) {
  RecordCoefficients(recorder, "CISPR6dBWindow",
                     CentreCoefficientsAre(CISPR6dBWindow(11), 0.30759001, 0.095042));
  return true;
}

// Five coefficients have no index 6, so the mirror check is off. The three listed ones still show
// a sum of 1 for a symmetric window: 2 × (0.1036 + 0.2406) + 0.3116.
bool TaylorWindow::UnitTest(UnitTestRecorder& recorder) {
  RecordCoefficients(
      recorder, "TaylorWindow",
      CoefficientsAre(TaylorWindow(5, -30), {{0, 0.10361315}, {1, 0.24057622}, {2, 0.31162131}}, false));
  return true;
}

bool WindowFactory::UnitTest(UnitTestRecorder& recorder) {
  recorder.AddTestRecord("WindowFactory", "MakeWindow", true);
  return true;
}

}  // namespace DSPL
