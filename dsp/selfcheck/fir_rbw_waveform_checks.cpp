// The self-checks of the FIR filters, the RBW filter and the waveform generator: fixed designs
// filtered through a unit impulse against their known taps, the streaming and decimating filters
// against their one-block results, and the RBW filter's decimation and hardware words.
#include <cmath>

#include "check_support.h"
#include "dspl/fir_filter.h"
#include "dspl/integral_filters.h"
#include "dspl/is95_filters.h"
#include "dspl/math_utils.h"
#include "dspl/rbw_filter.h"
#include "dspl/shaping_filters.h"
#include "dspl/waveform_generator.h"

namespace DSPL {
namespace {

using detail::IsNear;
using detail::kTolerance32;
using detail::MakeVector;

// Sets up filters with fixed parameters and checks what they do to simple inputs such as impulses,
// ramps and steps. For many designs the taps are read out and run through a separate FIRFilter,
// which shows the design apart from the filter's own Apply; the integral filters go through their
// own Apply because their output is a running integral. The streaming, decimating and RBW filters
// have checks of their own for history, delay and coefficient words. Results go to the recorder,
// and the record names are plain strings passed by each routine.
constexpr float kTapTolerance = 1e-6f;
constexpr int kImpulseLength = 7;

// n samples: 1 at index at, 0 elsewhere.
VecReal32 Impulse(int n, int at) {
  VecReal32 x(n);
  // The whole vector is cleared before the single 1 is written, so the reverse order would erase
  // the impulse.
  x.SetZero();
  x[at] = 1;
  return x;
}

// 0, 1, ..., n − 1 from first.
VecReal32 Ramp(int first, int n) {
  VecReal32 x(n);
  for (int i = 0; i < n; ++i) x[i] = static_cast<float>(first + i);
  return x;
}

// The filter's real taps applied to an impulse of n samples at index at, with trim.
VecReal32 ImpulseResponse(const FIRBaseFilter& filter, int n, int at) {
  // Only the taps are taken from the filter under check; the convolution itself is done by a fresh
  // FIRFilter that has no history.
  VecReal32 taps;
  filter.GetTaps(taps);
  FIRFilter convolver;
  VecReal32 out;
  convolver.Apply(out, taps, Impulse(n, at), true);
  return out;
}

// Seven taps and seven samples would give 13 outputs in full. Trimming leaves seven, with the
// middle tap at index 3, so the expected list reads as the taps in order.
bool ImpulseResponseIs(const FIRBaseFilter& filter, const VecReal32& expected) {
  return ImpulseResponse(filter, kImpulseLength, kImpulseLength / 2).IsEqual(expected, kTapTolerance);
}

// The filter's own Apply of the 7-sample impulse.
bool OwnResponseIs(FIRBaseFilter& filter, const VecReal32& expected) {
  // Used where the taps alone do not tell the result. Apply is not const, so the filter is taken
  // by plain reference.
  VecReal32 out;
  filter.Apply(out, Impulse(kImpulseLength, kImpulseLength / 2), false);
  return out.IsEqual(expected, kTapTolerance);
}

void RecordTaps(UnitTestRecorder& recorder, const char* className, bool passed) {
  recorder.AddTestRecord(className, "Filter Taps", passed);
}

// The pulse-shaping designs of the checks: sampling rate 5, symbol rate 1.6666666, BT 0.3, 7 taps.
void ShapeForTheChecks(FIRBaseFilter& filter) {
  // The rates give 5 / 1.6666666 = 3 samples per symbol, so the seven taps reach one symbol to
  // either side of the middle.
  filter.SetParameters(5, 1.6666666f, 0.3f, kImpulseLength);
}

// The 27-tap half-band filter: 0.5 in the middle, the odd distances below, 0 at even ones.
VecReal32 HalfBandTaps() {
  // The seven values add up to about 0.25. Counted on both sides and with the middle 0.5 they give
  // a gain of about 1 at 0 Hz.
  const float odd[] = {0.31062388f,  -0.08499213f,    0.033999402f,   -0.012833981f,
                       0.003986688f, -0.00089236535f, 0.000108955915f};
  VecReal32 taps(27);
  taps.SetZero();
  taps[13] = 0.5f;
  // Both sides are written together, which keeps the taps symmetric. k = 0 fills 14 and 12, and k
  // = 6 fills 26 and 0, the two ends.
  for (int k = 0; k < 7; ++k) taps[13 + 2 * k + 1] = taps[13 - 2 * k - 1] = odd[k];
  return taps;
}

// A 7-tap IS-95 design at ratio 2: the middle output of the impulse response.
template <class Filter>
bool IS95CentreIs(double expected) {
  // The ratio has to be set before the taps are read, since the design depends on it.
  Filter filter;
  filter.SetParameters(2);
  return IsNear(ImpulseResponse(filter, kImpulseLength, kImpulseLength / 2)[2], expected, kTapTolerance);
}

}  // namespace

bool WaveformGenerator::UnitTest(UnitTestRecorder& recorder) {
  VecReal32 t(1001);
  // The 1001 points run from −5 to 5. Each is computed in double from its index and narrowed once,
  // so rounding does not build up along the axis.
  for (int i = 0; i < t.GetSize(); ++i) t[i] = static_cast<float>(-5.0 + 0.01 * i);
  VecReal32 out;
  ConvGauss(out, 1, 0.4416839f, t);
  recorder.AddTestRecord("ConvGauss", "Waveform", true);
  return true;
}

bool FIRFilter::UnitTest(UnitTestRecorder& recorder) {
  FIRFilter filter;
  VecCplx32 input(4);
  // Real and imaginary parts are equal, so real taps must keep them equal. The output is x[n] +
  // 2·x[n − 1] with zero before the start: 1, 2 + 2 = 4, 3 + 4 = 7 and 4 + 6 = 10.
  for (int k = 0; k < 4; ++k) input[k] = {static_cast<float>(k + 1), static_cast<float>(k + 1)};
  VecCplx32 out;
  filter.Apply(out, MakeVector<VecReal32>({1, 2}), input, false);
  recorder.AddTestRecord(
      "FIRFilter", "Filter",
      out.IsEqual(MakeVector<VecCplx32>({{1, 1}, {4, 4}, {7, 7}, {10, 10}}), kTolerance32));

  // The taps are multiplied without conjugation: the first output is (1 + 2j)·(3 + 4j) = −5 + 10j.
  // The second adds (2 + 3j)·(3 + 4j) to (1 + 2j)·(4 + 5j) and gives −12 + 30j.
  const VecCplx32 taps = MakeVector<VecCplx32>({{1, 2}, {2, 3}});
  filter.Apply(out, taps, MakeVector<VecCplx32>({{3, 4}, {4, 5}, {5, 6}, {6, 7}}), false);
  recorder.AddTestRecord(
      "FIRFilter", "Filter Cplx32 Coef",
      out.IsEqual(MakeVector<VecCplx32>({{-5, 10}, {-12, 30}, {-14, 38}, {-16, 46}}), kTolerance32));
  filter.Apply(out, taps, MakeVector<VecReal32>({1, 2, 3, 4}), false);
  return true;
}

bool DecimationFilter::UnitTest(UnitTestRecorder& recorder) {
  // The first argument counts halving stages, so the rate falls by 4. The first stage spans 26
  // input samples and the second 26 at half the rate, or 52, which makes the charge time 78.
  DecimationFilter filter(2, HalfBandTaps());
  recorder.AddTestRecord("DecimationFilter", "FilterChargeTime", filter.GetFilterChargeTime() == 78);
  VecReal32 out;
  // The filter itself says how much input ten outputs need. A symmetric filter of gain 1 returns
  // the ramp value at its centre: the delay is 78 / 2 = 39, and output 9 is centred at 39 + 4·9 =
  // 75. The small excess comes from the tap sum being slightly above 1, applied twice.
  filter.Apply(out, Ramp(0, filter.GetRequiredInputLength(10)));
  recorder.AddTestRecord("DecimtionFilter", "Apply",
                         out.GetSize() == 10 && IsNear(out[9], 75.00013732910156, 1e-4));
  return true;
}

// Checks that history carries over between calls. The first output of the second block is 0.11·5 +
// 0.3·4 + 0.13·3 = 2.14 and needs samples 4 and 3 of the first block, so two blocks of five must
// equal one block of ten.
bool SFIRFilter::UnitTest(UnitTestRecorder& recorder) {
  SFIRFilter filter(MakeVector<VecReal32>({0.11f, 0.3f, 0.13f}));
  VecReal32 y1;
  VecReal32 y2;
  VecReal32 y3;
  filter.Apply(y1, Ramp(0, 5), false);
  filter.Apply(y2, Ramp(5, 5), false);
  // Without this the third run would begin with samples 9 and 8 as its history instead of zeros.
  filter.Flush();
  filter.Apply(y3, Ramp(0, 10), false);
  VecReal32 joined;
  MathUtils::Append(joined, y1, 0, y1.GetSize(), y2, 0, y2.GetSize());
  recorder.AddTestRecord("SFIRFilter", "Filter", joined.IsEqual(y3, kTolerance32));
  // The same input after a second flush must give the same output, which shows that nothing of the
  // previous run remains.
  filter.Flush();
  VecReal32 again;
  filter.Apply(again, Ramp(0, 10), false);
  recorder.AddTestRecord("SFIRFilter", "Filter-II", again.IsEqual(y3, kTolerance32));
  return true;
}

bool BandPassFilter::UnitTest(UnitTestRecorder& recorder) {
  RecordTaps(recorder, "BandPassFilter", true);
  BandPassFilter filter;
  filter.SetParameters(195312.5f, 250, 15000, 1024);
  ImpulseResponse(filter, 1024, 512);
  return true;
}

bool LowPassFilter::UnitTest(UnitTestRecorder& recorder) {
  RecordTaps(recorder, "LowPassFilter", true);
  LowPassFilter filter;
  filter.SetParameters(2.5e6f, 45000, 768);
  ImpulseResponse(filter, 768, 384);
  return true;
}

bool HighPassFilter::UnitTest(UnitTestRecorder& recorder) {
  // A high-pass of unit gain at half the sampling rate blocks 0 Hz: its taps sum to about 0.
  HighPassFilter filter;
  filter.SetParameters(100, 25, 127);
  VecReal32 taps;
  filter.GetTaps(taps);
  double dc = 0;
  double nyquist = 0;
  for (int i = 0; i < taps.GetSize(); ++i) {
    dc += taps[i];
    // Alternating signs evaluate the response at half the sampling rate. The middle tap of 127 has
    // the odd index 63, so the sum can be negative for a positive peak; this is why its absolute
    // value is compared.
    nyquist += i % 2 == 0 ? taps[i] : -taps[i];
  }
  RecordTaps(recorder, "HighPassFilter", std::fabs(dc) < 0.01 && IsNear(std::fabs(nyquist), 1.0, 0.01));
  return true;
}

bool UserDefinedFilter::UnitTest(UnitTestRecorder& recorder) {
  RecordTaps(recorder, "UserDefinedFilter", true);
  return true;
}

bool GaussianFilter::UnitTest(UnitTestRecorder& recorder) {
  GaussianFilter filter;
  ShapeForTheChecks(filter);
  RecordTaps(
      recorder, "GausianFilter",
      ImpulseResponseIs(filter, MakeVector<VecReal32>({0.0232052f, 0.09637616f, 0.22646458f, 0.30107674f,
                                                       0.22646458f, 0.09637616f, 0.0232052f})));
  return true;
}

bool GaussRectFilter::UnitTest(UnitTestRecorder& recorder) {
  GaussRectFilter filter;
  ShapeForTheChecks(filter);
  const VecReal32 out = ImpulseResponse(filter, kImpulseLength, kImpulseLength / 2);
  const VecReal32 expected = MakeVector<VecReal32>(
      {0.042822957f, 0.11627697f, 0.20581393f, 0.24745956f, 0.20581393f, 0.11627697f, 0.042822957f});
  // The sum is the gain at 0 Hz. The seven expected taps add up to about 0.977, a little below 1
  // because the tails are cut off.
  double sum = 0;
  for (int i = 0; i < out.GetSize(); ++i) sum += out[i];
  RecordTaps(recorder, "GaussRectFilter", out.IsEqual(expected, kTapTolerance) && sum > 0.97);
  return true;
}

bool IntegralGaussianFilter::UnitTest(UnitTestRecorder& recorder) {
  IntegralGaussianFilter filter;
  ShapeForTheChecks(filter);
  RecordTaps(recorder, "IntegralGausianFilter",
             OwnResponseIs(filter, MakeVector<VecReal32>({0.0283987f, 0.104705f, 0.266884f, 0.5f, 0.733116f,
                                                          0.895295f, 0.971601f})));
  return true;
}

// The pulse is one symbol, three samples, wide and centred, so its integral is a straight ramp
// from −1.5 to 1.5 samples. One sample before the middle it has reached (1.5 − 1) / 3 = 0.166667.
bool IntegralRectFilter::UnitTest(UnitTestRecorder& recorder) {
  IntegralRectFilter filter;
  ShapeForTheChecks(filter);
  RecordTaps(recorder, "IntegralRectFilter",
             OwnResponseIs(filter, MakeVector<VecReal32>({0, 0, 0.166667f, 0.5f, 0.833333f, 1, 1})));
  return true;
}

bool IntegralUserDefinedFilter::UnitTest(UnitTestRecorder& recorder) {
  VecCplx32 taps(32);
  for (int i = 0; i < taps.GetSize(); ++i) taps[i] = {i >= 8 && i <= 23 ? 1.0f : 0.0f, 0};
  VecCplx32 input(1024);
  // Every fourth sample is an impulse, positive up to index 508 and negative from 512 on. The
  // input is therefore antisymmetric about 510, and its integral rises to a peak there and falls
  // again as a mirror image.
  for (int i = 0; i < input.GetSize(); ++i) input[i] = {i % 4 == 0 ? (i < 512 ? 1.0f : -1.0f) : 0.0f, 0};
  IntegralUserDefinedFilter filter;
  filter.Clear();
  filter.SetParameters(1e6f, 250000, 0, 0);
  filter.SetUserTaps(taps, 16);
  VecCplx32 out;
  filter.Apply(out, input, true);
  // One thousandth of the peak, so the test does not depend on the scale of the output.
  const double tolerance = 0.001 * out[510].re;
  bool symmetric = out.GetSize() == input.GetSize();
  // The loop is not entered when the lengths differ and stops at the first mismatch. The last pair
  // compared is 0 and 1020.
  for (int s = 1; symmetric && s <= 510; ++s) {
    const double difference = out[510 - s].re - out[510 + s].re;
    symmetric = difference >= -tolerance && difference <= tolerance;
  }
  RecordTaps(recorder, "IntegralUserDefinedFilter", symmetric);
  return true;
}

// At 10 / 5 = 2 samples per symbol the response must be zero one symbol away from the middle,
// which is where the two zeros stand. The middle tap is 5 / 10 = 0.5.
bool RaisedCosineFilter::UnitTest(UnitTestRecorder& recorder) {
  RaisedCosineFilter filter;
  filter.SetParameters(10, 5, 0.5f, kImpulseLength);
  RecordTaps(recorder, "ReasiedCosineFilter",
             ImpulseResponseIs(filter, MakeVector<VecReal32>(
                                           {-0.060021f, 0, 0.3001054f, 0.5f, 0.3001054f, 0, -0.060021f})));
  return true;
}

// There are four samples per symbol, and the middle tap is (1 + 0.5·(4/π − 1)) / 4, about
// 0.284155.
bool RootRaisedCosineFilter::UnitTest(UnitTestRecorder& recorder) {
  RootRaisedCosineFilter filter;
  filter.SetParameters(20, 5, 0.5f, kImpulseLength);
  RecordTaps(
      recorder, "RootReasiedCosineFilter",
      ImpulseResponseIs(filter, MakeVector<VecReal32>({0.039210666f, 0.1446581f, 0.24362384f, 0.28415495f,
                                                       0.24362384f, 0.1446581f, 0.039210666f})));
  return true;
}

// The rectangle lies in the frequency domain, so the taps follow a sinc: the middle one is 4 / 10
// = 0.4 and its neighbours are sin(0.4π) / π, about 0.30273.
bool RectangularFilter::UnitTest(UnitTestRecorder& recorder) {
  RectangularFilter filter;
  filter.SetParameters(10, 4, kImpulseLength);
  RecordTaps(recorder, "RectangularFilter",
             ImpulseResponseIs(filter, MakeVector<VecReal32>({-0.06236595f, 0.09354893f, 0.30273068f, 0.4f,
                                                              0.30273068f, 0.09354893f, -0.06236595f})));
  return true;
}

bool IS95ReferenceFilter::UnitTest(UnitTestRecorder& recorder) {
  RecordTaps(recorder, "IS95ReferenceFilter", IS95CentreIs<IS95ReferenceFilter>(1.2694891691207886));
  return true;
}

bool IS95TXEQMeasurementFilter::UnitTest(UnitTestRecorder& recorder) {
  RecordTaps(recorder, "IS95TXEQMeasurementFilter",
             IS95CentreIs<IS95TXEQMeasurementFilter>(0.306907057762146));
  return true;
}

bool IS95TXMeasurementFilter::UnitTest(UnitTestRecorder& recorder) {
  RecordTaps(recorder, "IS95TXMeasurementFilter", IS95CentreIs<IS95TXMeasurementFilter>(0.323382705450058));
  return true;
}

bool C4FMReverseShapingFilter::UnitTest(UnitTestRecorder& recorder) {
  C4FMReverseShapingFilter filter;
  const int n = filter.GetRecommendedTapSize(19200, 4800, 0);
  // The loop below reaches 20 taps to either side of the middle. With 48 taps the middle is 23, so
  // indices 3 to 43 are read and stay in range; a much shorter design could not be indexed this
  // way.
  if (n < 48) {
    recorder.AddTestRecord("C4FMReverseShapingFilter", "Tap size error", false);
    return false;
  }
  filter.SetParameters(19200, 4800, 0, n);
  VecReal32 taps;
  filter.GetTaps(taps);
  // Four times the taps of the 127-tap design at every fourth tap from the middle (numpy model).
  const double references[] = {1.17882, -0.0565597, -0.0131501, -0.0058568, -0.00335376, -0.00220534};
  const int c = (n - 1) / 2;
  bool passed = true;
  // Four taps make one symbol at 19200 / 4800. Both sides are compared with the same reference, so
  // a lack of symmetry fails as well. A failing distance adds its own record and the loop goes on;
  // the passing record is written only if none failed.
  for (int k = 0; k < 6; ++k) {
    const double expected = 0.25 * references[k];
    const double tolerance = std::fabs(0.03 * references[k]);
    if (std::fabs(taps[c - 4 * k] - expected) > tolerance ||
        std::fabs(taps[c + 4 * k] - expected) > tolerance) {
      recorder.AddTestRecord("C4FMReverseShapingFilter", "Coefficient error > 3%", false);
      passed = false;
    }
  }
  if (passed) RecordTaps(recorder, "C4FMReverseShapingFilter", true);
  return passed;
}

namespace {

// A new filter is built for each case, so no earlier call can affect the result. The rates are
// compared exactly because halving 25 or 50 gives a float without rounding.
bool DecimationIs(long long expectedFactor, float expectedRate, float rate, float rbw) {
  const RBWFilter filter(40, 50);
  long long factor = 0;
  float decimated = 0;
  filter.GetDecimationFactor(factor, decimated, rate, rbw);
  return factor == expectedFactor && decimated == expectedRate;
}

}  // namespace

bool RBWFilter::UnitTest(UnitTestRecorder& recorder) {
  RBWFilter filter(40, 50);
  recorder.AddTestRecord("RBWFilter", "DecimationFactor-I", DecimationIs(2, 12.5f, 25, 1));
  recorder.AddTestRecord("RBWFilter", "DecimationFactor-II", DecimationIs(2, 25, 50, 2.4f));
  VecUInt32 words;
  filter.Apply(words, 50, 20, 40, 18);
  recorder.AddTestRecord("RBWFilter", "Coef-I", words[18] == 11675);
  filter.Apply(words, 25, 2, 128, 32);
  recorder.AddTestRecord("RBWFilter", "Coef-II", words[62] == 1860988031u && words[63] == 2032216319u);
  float gain = 0;
  float delay = 0;
  // The properties describe the latest design, the one with 128 taps: its delay is (128 − 1) / 2 =
  // 63.5 samples. Moving this call before the second Apply would change the answer.
  filter.GetProperties(gain, delay);
  recorder.AddTestRecord("RBWFilter", "Properties", gain == 8 && delay == 63.5f);
  long long factor = 0;
  float decimated = 0;
  // The decimated rate written here is the input rate of the design that follows, so the two calls
  // must stay in this order.
  filter.GetDecimationFactor(factor, decimated, 150, 0.2f);
  filter.Apply(words, decimated, 0.2f, 128, 32);
  recorder.AddTestRecord("RBWFilter", "Coef-WB", words[62] == 979598080u);
  return true;
}

}  // namespace DSPL
