/*
 * Measures a spectrum over a span that may be wider than one acquisition, by splitting it into
 * tunings and joining their results into one trace. Init plans the tunings, the sample counts and
 * the chirp-z transform, and the calls that follow rely on that plan. For each tuning, Apply goes
 * from samples to trace points in one call, while Apply1 yields the bins and Apply2 or Apply3
 * detects them. R bins form a fine point and U fine points form a trace point. Groups that
 * straddle two tunings are carried over in members, so steps have to run upwards from 0.
 */
#include "dspl/stepped_spectrum.h"

#include <algorithm>
#include <cmath>

#include "dspl/dsp_utils.h"
#include "dspl/exception.h"
#include "dspl/math_utils.h"
#include "numerics/elementwise.h"

namespace DSPL {
namespace {

// Halves go up for the positive values used here: 2.5 gives 3 and 2.4 gives 2.
int Rounded(double x) {
  return static_cast<int>(std::trunc(x + 0.5));
}
int CeilToInt(double x) {
  return static_cast<int>(std::trunc(std::ceil(x)));
}
// Rounds to single precision but returns a double, so the later arithmetic starts from the float
// value. Near 1 GHz that means a grid of 64 Hz.
double Single(double x) {
  return static_cast<float>(x);
}

// src must not point into dst, since dst is resized before the copy; callers go through a scratch
// vector where the two would coincide.
void Assign(VecReal32& dst, const float* src, int count) {
  dst.Resize(count);
  std::copy(src, src + count, dst.GetPtr());
}

// dst = the detected groups of n values of src[0 .. count-1] (DSPUtils::Detect: a trailing partial
// group is dropped); with finishEdge that partial group is detected as one more group.
void Detect(VecReal32& dst, VecReal32& scratch, const float* src, int count, int n, DetectorType d,
            bool finishEdge) {
  // Peak-and-minimum is kept out of this shortcut and goes through DSPUtils::Detect even for
  // groups of one.
  if (n == 1 && d != DETECTOR_PEAK_AND_MINIMUM) {  // every value is its own group
    Assign(dst, src, count);
    return;
  }
  Assign(scratch, src, count);
  DSPUtils::Detect(dst, scratch, n, d);
  // An input shorter than one group has no edge to finish: 10 values in groups of 4 leave a rest
  // of 2, but 3 values give a rest of 0.
  const int rest = count >= n ? count % n : 0;
  if (!finishEdge || rest < 1) return;
  VecReal32 edge;
  Assign(scratch, src + count - rest, rest);
  DSPUtils::Detect(edge, scratch, rest, d);
  const int start = dst.GetSize();
  // The groups found so far are set aside, so the result does not depend on Resize keeping the old
  // contents.
  VecReal32 head(dst);
  dst.Resize(start + edge.GetSize());
  std::copy(head.GetPtr(), head.GetPtr() + start, dst.GetPtr());
  std::copy(edge.GetPtr(), edge.GetPtr() + edge.GetSize(), dst.GetPtr() + start);
}

// dst = a followed by b; dst may be neither.
void Concatenate(VecReal32& dst, const VecReal32& a, const VecReal32& b) {
  dst.Resize(a.GetSize() + b.GetSize());
  std::copy(a.GetPtr(), a.GetPtr() + a.GetSize(), dst.GetPtr());
  std::copy(b.GetPtr(), b.GetPtr() + b.GetSize(), dst.GetPtr() + a.GetSize());
}

// dst = the peak magnitude of each group of n bins of z[0 .. count-1] (a trailing partial group
// dropped, or with finishEdge taken as one more group), as Detect gives it from the bins'
// magnitudes.
void PeakMagnitudes(VecReal32& dst, const Cplx32* z, int count, int n, bool finishEdge) {
  // The kernels read the bins as interleaved floats, real part then imaginary part, starting at
  // the address of the first real part.
  const numerics::ElementwiseKernels& kernels = numerics::Kernels();
  if (n == 1) {  // every bin is its own group
    dst.Resize(count);
    kernels.magnitude(&z->re, dst.GetPtr(), count);
    return;
  }
  const int groups = count / n;
  // As in Detect, a rest counts only when at least one full group precedes it.
  const int rest = finishEdge && groups > 0 ? count % n : 0;
  dst.Resize(groups + (rest > 0 ? 1 : 0));
  kernels.groupPeakMagnitudes(&z->re, groups, n, dst.GetPtr());
  if (rest > 0) kernels.groupPeakMagnitudes(&z[count - rest].re, 1, rest, dst.GetPtr() + groups);
}

template <class Vec>
void CopyTable(Vec& dst, const Vec& src) {
  dst.Resize(src.GetSize());
  std::copy(src.GetPtr(), src.GetPtr() + src.GetSize(), dst.GetPtr());
}

}  // namespace

// Decides whether Init may keep its plan, so a new field in Parameters that influences planning
// has to be compared here too. The comparison is exact, without tolerance.
bool SteppedSpectrum::Parameters::EqualApartFromCentre(const Parameters& o) const {
  return span == o.span && rbw == o.rbw && vbw == o.vbw && windowType == o.windowType &&
         numPoints == o.numPoints && acqSpan == o.acqSpan && sampleRate == o.sampleRate &&
         cisprBlocks == o.cisprBlocks && acqLength == o.acqLength && detector == o.detector &&
         tablesOnly == o.tablesOnly;
}

SteppedSpectrum::SteppedSpectrum() = default;
SteppedSpectrum::~SteppedSpectrum() = default;

void SteppedSpectrum::OwnedWindow::Make(WindowFactory& factory, WindowType windowType) {
  type = windowType;
  w.reset(factory.MakeWindow(windowType));
  if (!w) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

// Builds a fresh window from the remembered type instead of sharing the object, then gives it the
// same length. An empty source leaves this one empty, and a window that has no size yet stays
// unsized.
void SteppedSpectrum::OwnedWindow::CopyFrom(const OwnedWindow& o) {
  type = o.type;
  w.reset();
  if (!o.w) return;
  WindowFactory factory;
  w.reset(factory.MakeWindow(type));
  if (o.w->GetSize() > 0) w->SetParameters(o.w->GetSize());
}

void SteppedSpectrum::Init(VecReal64& tuningFrequencies, VecReal64& tuningSpans, VecInt32& tuningLengths,
                           VecInt32& tuningPoints, double& actualRbw, double span, double centerFrequency,
                           double rbw, WindowType windowType, int numPoints, double acqSpan,
                           double sampleRate, int acqLength, DetectorType detector, bool tablesOnly,
                           double vbw) {
  // This overload discards the extra value and passes 0 CISPR blocks, which leaves the block count
  // to the CISPR detector.
  double extra = 0;
  Init(tuningFrequencies, tuningSpans, tuningLengths, tuningPoints, actualRbw, extra, span, centerFrequency,
       rbw, windowType, numPoints, acqSpan, sampleRate, acqLength, detector, tablesOnly, vbw, 0);
}

void SteppedSpectrum::Init(VecReal64& tuningFrequencies, VecReal64& tuningSpans, VecInt32& tuningLengths,
                           VecInt32& tuningPoints, double& actualRbw, double& extra, double span,
                           double centerFrequency, double rbw, WindowType windowType, int numPoints,
                           double acqSpan, double sampleRate, int acqLength, DetectorType detector,
                           bool tablesOnly, double vbw, int cisprBlocks) {
  // The negated comparisons also reject NaN. At least two points are needed because the point
  // spacing divides by numPoints - 1.
  if (windowType < WINDOW_UNIFORM || windowType > WINDOW_KAISER || !(rbw > 0) || !(acqSpan > 0) ||
      !(sampleRate > 0) || !(span > 0) || numPoints < 2 || acqLength < 0)
    throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  const Parameters requested{span,    centerFrequency, rbw,         vbw,       windowType, numPoints,
                             acqSpan, sampleRate,      cisprBlocks, acqLength, detector,   tablesOnly};
  const bool sameApartFromCentre = planValid && requested.EqualApartFromCentre(stored);
  // With a single tuning the transform works on offsets from the centre, starting at -span / 2, so
  // a move of the centre only changes the one tuning frequency and the chirp is kept.
  if (sameApartFromCentre && span <= acqSpan && centerFrequency != stored.centerFrequency) {
    stored.centerFrequency = centerFrequency;
    frequencies[0] = centerFrequency;
    CopyTablesOut(tuningFrequencies, tuningSpans, tuningLengths, tuningPoints);
    return;
  }
  if (!(sameApartFromCentre && centerFrequency == stored.centerFrequency)) {
    // Plan and its helpers read the request from stored, so it has to be assigned first.
    stored = requested;
    Plan(actualRbw, extra);
  }
  CopyTablesOut(tuningFrequencies, tuningSpans, tuningLengths, tuningPoints);
  // Set only after planning has succeeded. Plan clears the flag at its start, so a plan cut short
  // by an exception is not reused; a plan with tables only is not reused either.
  if (!stored.tablesOnly) planValid = true;
}

void SteppedSpectrum::Plan(double& actualRbw, double& extra) {
  planValid = false;
  R = U = 1;
  multiBlock = vbwAveraging = false;
  window.reset();
  chirpz.reset();
  cispr.reset();
  if (stored.span <= stored.acqSpan)
    PlanSingleTuning(actualRbw, extra);
  else
    PlanSeveralTunings(actualRbw, extra);
  lengths.Resize(Tunings());
  // A requested acquisition length applies to each tuning as it stands; 0 selects the computed
  // count Nb.
  for (int i = 0; i < Tunings(); ++i) lengths[i] = stored.acqLength != 0 ? stored.acqLength : Nb;
}

void SteppedSpectrum::PlanSingleTuning(double& actualRbw, double& extra) {
  const double S = stored.span, A = stored.acqSpan;
  const int P = stored.numPoints;
  W = S;
  frequencies.Resize(1);
  spans.Resize(1);
  points.Resize(1);
  frequencies[0] = stored.centerFrequency;
  spans[0] = A;
  points[0] = P;
  MakeWindowAndSampleCounts(actualRbw, extra);
  K = P;
  // Number of bins needed to cover the span at the transform's resolution. With N = 1000, S = 50
  // MHz, A = 100 MHz and P = 201, M is 501, R becomes 3 and 603 bins are computed, three for each
  // trace point.
  const int M = CeilToInt(N * S / A) + 1;
  if (M > P) R = CeilToInt(static_cast<double>(M) / P);
  Mprime = R * P;
  MakeTransformAndDetector(-S / 2, S / (Mprime - 1));
}

void SteppedSpectrum::PlanSeveralTunings(double& actualRbw, double& extra) {
  const double S = stored.span, A = stored.acqSpan, fc = stored.centerFrequency;
  const int P = stored.numPoints;
  double df = S / (P - 1);
  K = static_cast<int>(std::trunc(A / df)) + 1;
  int Pprime = P;
  // Too few points per tuning, so each trace point is split into U finer ones until a tuning holds
  // at least 7. With S = 1000 MHz, A = 45 MHz and P = 101, K is 5 and Q is 135, so U goes from 2
  // to 3; 303 fine points then give K = 14.
  if (K < 7) {
    const int Q = CeilToInt(S / (A / 6)) + 1;
    U = CeilToInt(static_cast<double>(Q) / P);
    // An odd U keeps U * P odd whenever P is odd, so the points left for the two edge tunings
    // divide evenly below.
    if (U % 2 == 0) ++U;
    Pprime = U * P;
    df = S / (Pprime - 1);
    K = static_cast<int>(std::trunc(A / df)) + 1;
    uCarry.Resize(4 * U);
    uCarry.Resize(0);
  }
  // An odd K puts a point on the tuning's centre and makes K - 1 even.
  if (K % 2 == 0) --K;
  W = df * (K - 1);
  // The span exceeds W here, so T is odd and at least 3, with the middle tuning on the centre
  // frequency. For S = 100 MHz and W = 40 MHz it is 3.
  const int T = 2 * CeilToInt((S - W) / (2 * W)) + 1;
  frequencies.Resize(T);
  spans.Resize(T);
  points.Resize(T);
  MakeWindowAndSampleCounts(actualRbw, extra);
  const int M = CeilToInt(N * W / A) + 1;
  if (M > K) R = CeilToInt(static_cast<double>(M) / K);
  // K points are K - 1 intervals of R bins plus the closing bin, which coincides with the first
  // bin of the next inner tuning.
  Mprime = (K - 1) * R + 1;
  MakeTransformAndDetector(Single(-W / 2), Single(W) / (Mprime - 1));

  const int h = (T - 1) / 2;
  for (int i = 0; i < T; ++i) {
    spans[i] = Single(A);
    frequencies[i] = fc + Single((i - h) * W);
    points[i] = K - 1;
  }
  // The outer tunings are pulled inwards after the loop so that their outer edges meet the ends of
  // the span. With S = 100 MHz and W = 40 MHz they sit 30 MHz from the centre instead of 40.
  frequencies[0] = Single((fc - S / 2) + W / 2);
  frequencies[T - 1] = Single((fc + S / 2) - W / 2);
  // The edges share what the inner tunings leave, and the last one also takes the end point. For
  // 101 points and K = 41 the three tunings get 30, 40 and 31.
  const int E = (Pprime - (T - 2) * (K - 1) - 1) / 2;
  points[0] = E;
  points[T - 1] = E + 1;
}

// Derives the transform length N from the resolution bandwidth and Nb from the video bandwidth,
// then reconciles both with a requested length. A longer request means separate blocks without a
// video bandwidth and averaging with one; a request of at most N shortens the transform and so
// widens the bandwidth.
void SteppedSpectrum::MakeWindowAndSampleCounts(double& actualRbw, double& extra) {
  window.Make(factory, stored.windowType);
  const double g = window->GetEffectiveRBWScaling();
  const double fs = stored.sampleRate, B = stored.rbw, V = stored.vbw;
  const int L = stored.acqLength;
  N = Rounded(fs / B * g);
  int count = N;
  if (V > 0) {
    count = vbwModel.GetSamples(V / B, N);
    if (count > N) vbwAveraging = true;
  }
  // Recomputed because N was rounded: a ratio of 3.33 gives N = 3 and a bandwidth about 11 percent
  // wider than requested.
  actualRbw = g * fs / N;
  if (L != 0 && L != count && !stored.tablesOnly) {
    if (L > count && V == 0) {
      multiBlock = true;
      vbwAveraging = false;
      extra = 0;
    } else if (L > count && V > 0) {
      multiBlock = false;
      vbwAveraging = true;
      extra = 0;
    } else if (L > N) {
      if (V > 0) {
        vbwAveraging = true;
        extra = 0;
      }
    } else {
      N = L;
      actualRbw = g * fs / L;
      vbwAveraging = false;
      extra = 0;
      count = L;
    }
  }
  Nb = count;
}

void SteppedSpectrum::MakeTransformAndDetector(double f0, double fstep) {
  if (stored.tablesOnly) return;
  // The window needs its length before its coefficients are read and folded into the chirp.
  window->SetParameters(N);
  chirpz.reset(new ChirpZ(N, stored.sampleRate, Mprime, f0, fstep, false));
  VecReal32 coefficients;
  window->GetCoefficients(coefficients);
  chirpz->FoldWindow(coefficients);
  if (stored.windowType == WINDOW_CISPR_6DB) {
    cispr.reset(new CISPRDetector(stored.centerFrequency));
    cispr->GetHWAcqParameters(cisprCount, stored.rbw);
    // A positive block count from the caller replaces the one the detector proposed.
    if (stored.cisprBlocks > 0) cisprCount = stored.cisprBlocks;
  }
}

void SteppedSpectrum::CopyTablesOut(VecReal64& tuningFrequencies, VecReal64& tuningSpans,
                                    VecInt32& tuningLengths, VecInt32& tuningPoints) {
  CopyTable(tuningFrequencies, frequencies);
  CopyTable(tuningLengths, lengths);
  CopyTable(tuningSpans, spans);
  tuningPoints.Resize(points.GetSize());
  // The table counts trace points, while points counts fine ones. Remainders move to the next
  // tuning, as they do in Apply: with U = 3, fine counts of 4, 5 and 3 become 1, 2 and 1.
  int carry = 0;
  for (int i = 0; i < points.GetSize(); ++i) {
    carry += points[i];
    tuningPoints[i] = carry / U;
    carry %= U;
  }
}

double SteppedSpectrum::GetNoiseMarkerCorrection() const {
  if (!window || N == 0) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  // Converts the noise power in a bin to a bandwidth of 1 Hz: a noise bandwidth of 1000 Hz gives
  // -30 dB.
  return -10.0 * std::log10(window->GetENBW() * stored.sampleRate / N);
}

void SteppedSpectrum::MagnitudeOfBlock(const Cplx32* samples, VecReal32& out, bool power) {
  // The transform windows its input itself (its chirp holds the window).
  const Cplx32* bins = chirpz->Unrotated(samples);
  out.Resize(Mprime);
  const numerics::ElementwiseKernels& kernels = numerics::Kernels();
  (power ? kernels.power : kernels.magnitude)(&bins->re, out.GetPtr(), Mprime);
}

// Leaves the result in accumulator when there are several blocks, otherwise in stepSpectrum, and
// returns the number of values held per bin. Samples beyond the last whole block are dropped in
// the first case; without averaging, the single-block case uses just the first N.
int SteppedSpectrum::StepSpectrum(const VecCplx32& iq) {
  if (!chirpz || iq.GetSize() < N) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  if (multiBlock) {
    const int blocks = iq.GetSize() / Nb;
    accumulator.Resize(Mprime * blocks);
    for (int b = 0; b < blocks; ++b) {
      MagnitudeOfBlock(iq.GetPtr() + static_cast<size_t>(b) * Nb, blockMagnitude, false);
      // The blocks of one bin lie side by side, so Detect with groups of that many values reduces
      // over time. With 3 blocks, bin 1 occupies indices 3 to 5.
      for (int k = 0; k < Mprime; ++k) accumulator[k * blocks + b] = blockMagnitude[k];
    }
    return blocks;
  }
  if (vbwAveraging) {
    const int size = iq.GetSize();
    const int nb = CeilToInt(static_cast<double>(size) / N);
    int offset = 0;
    for (int b = 0; b < nb; ++b) {
      MagnitudeOfBlock(iq.GetPtr() + offset, blockMagnitude, true);
      if (b == 0) {
        accumulator.Resize(Mprime);
        accumulator.SetZero();
      }
      for (int k = 0; k < Mprime; ++k) accumulator[k] += blockMagnitude[k];
      // The last block is moved back to end on the last sample, overlapping the one before. For
      // 2500 samples and N = 1000 the blocks start at 0, 1000 and 1500.
      offset = (b == nb - 2) ? size - N : offset + N;
    }
    const float count = static_cast<float>(nb);
    stepSpectrum.Resize(Mprime);
    // Power is averaged and the root taken afterwards, so the result is an RMS magnitude.
    for (int k = 0; k < Mprime; ++k) stepSpectrum[k] = std::sqrt(accumulator[k] / count);
    return 1;
  }
  MagnitudeOfBlock(iq.GetPtr(), stepSpectrum, false);
  return 1;
}

void SteppedSpectrum::ConvertUnit(VecReal32& out, VecReal32& in, float factor) const {
  const int n = in.GetSize();
  if (n == 0) {
    out.Resize(0);
    return;
  }
  if (unit != POWER_UNIT_DB && unit != POWER_UNIT_DB_PLUS_10) {
    Assign(out, in.GetPtr(), n);
    return;
  }
  // The logarithm and its scaling in double precision, rounded once: the dB of a magnitude
  // (20·log10) and of its power (10·log10) then agree to the last place of the float.
  constexpr float kTiny = 1e-40f;
  out.Resize(n);
  // Changes the input in place, so callers pass a working vector they no longer need. The offset
  // gives a zero magnitude about -800 dB at factor 20 instead of minus infinity.
  for (int i = 0; i < n; ++i) in[i] += kTiny;
  numerics::Kernels().scaledLog10(in.GetPtr(), out.GetPtr(), n, factor);
  if (unit == POWER_UNIT_DB_PLUS_10)
    for (int i = 0; i < n; ++i) out[i] += 10.0f;
}

SteppedSpectrum::BinRange SteppedSpectrum::DetectedRange(int count, int step) const {
  const int T = Tunings();
  if (T == 1) return {0, count, false};
  if (step == 0) return {0, std::min(count, points[0] * R), false};
  if (step == T - 1) {
    // Counted back from the upper end: 31 points at R = 25 take 751 bins, which are 30 full groups
    // and the end bin as a group of its own. That single bin is why finishEdge is set.
    const int c = std::min(count, (points[T - 1] - 1) * R + 1);
    return {count - c, c, true};
  }
  // The last bin of an inner step lies in the overlap with the next tuning.
  return {0, std::min(count, (K - 1) * R), false};
}

void SteppedSpectrum::Apply(VecReal32& trace, const VecCplx32& iq, int step) {
  const DetectorType d = stored.detector;
  if (d == DETECTOR_CISPR_QUASI_PEAK) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  // A new sweep must not inherit fine points from the one before.
  if (step == 0) uCarry.Resize(0);
  if (!multiBlock && !vbwAveraging && (d == DETECTOR_PEAK || d == DETECTOR_CISPR_PEAK)) {
    // The peaks straight from the bins: one square root per group instead of one per bin.
    if (!chirpz || iq.GetSize() < N) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
    // This path bypasses StepSpectrum, hence its own check of the transform and the sample count
    // above.
    const BinRange range = DetectedRange(Mprime, step);
    PeakMagnitudes(detected, chirpz->Unrotated(iq.GetPtr()) + range.start, range.count, R, range.finishEdge);
  } else {
    const int blocks = StepSpectrum(iq);
    if (multiBlock)
      Detect(stepSpectrum, detectScratch, accumulator.GetPtr(), accumulator.GetSize(), blocks, d, false);
    const BinRange range = DetectedRange(stepSpectrum.GetSize(), step);
    Detect(detected, detectScratch, stepSpectrum.GetPtr() + range.start, range.count, R, d, range.finishEdge);
  }
  if (U > 1) {
    // The values carried from the last step lead this step's into groups of U; a partial group
    // at the end is carried on.
    Concatenate(remainder, uCarry, detected);
    // With U = 3, one carried value and seven new ones give two trace points and leave two values
    // for the next step.
    const int keep = remainder.GetSize() % U;
    Assign(uCarry, remainder.GetPtr() + remainder.GetSize() - keep, keep);
    if (remainder.GetSize() < U) {
      trace.Resize(0);
      return;
    }
    DSPUtils::Detect(detected, remainder, U, d);
  }
  ConvertUnit(trace, detected, 20.0f);
}

// Returns the bins before any detection, so that Apply2 can be run on them with a chosen detector.
// It also records blocksPerStep, which Apply2 needs, so it has to come first.
void SteppedSpectrum::Apply1(VecReal32& spectrum, const VecCplx32& iq, int step) {
  if (step == 0) lastStep = -1;
  const int blocks = StepSpectrum(iq);
  blocksPerStep = multiBlock ? blocks : 1;
  const VecReal32& all = multiBlock ? accumulator : stepSpectrum;
  const int count = all.GetSize();
  const int T = Tunings();
  int start = 0, length = count;
  if (T == 1) {
  } else if (step == 0) {
    length = std::min(count, points[0] * R * blocksPerStep);
  } else if (step == T - 1) {
    // With several blocks the last step is passed on whole, and Apply2 trims it once the blocks
    // have been reduced.
    if (!multiBlock) {
      length = std::min(count, (points[T - 1] - 1) * R + 1);
      start = count - length;
    }
  } else {
    // Drops the overlap bin at the upper end, which takes up one value per block.
    length = std::max(0, count - blocksPerStep);
  }
  Assign(spectrum, all.GetPtr() + start, length);
}

// Detects on squared magnitudes, hence the factor 10 for decibels. Calling it again for the same
// step starts from the same carried values, so a step can be redone with another detector without
// disturbing the next one.
void SteppedSpectrum::Apply2(VecReal32& trace, const VecReal32& spectrum, int step, DetectorType detector) {
  const DetectorType d = CISPRDetector::IsCISPRDetector(detector) ? DETECTOR_PEAK : detector;
  // Init compares this field, so a detector changed here can make the next Init plan anew.
  stored.detector = d;
  const int T = Tunings();
  squared.Resize(spectrum.GetSize());
  for (int i = 0; i < spectrum.GetSize(); ++i) squared[i] = spectrum[i] * spectrum[i];
  VecReal32& p = multiBlock ? detected : squared;
  if (multiBlock) {
    Detect(detected, detectScratch, squared.GetPtr(), squared.GetSize(), blocksPerStep, d, false);
    if (step == T - 1 && T > 1) {
      int c = (points[step] - 1) * R + 1;
      if (d == DETECTOR_PEAK_AND_MINIMUM && blocksPerStep > 1) c *= 2;
      c = std::min(c, detected.GetSize());
      // The tail goes through remainder because source and destination are the same vector.
      Assign(remainder, detected.GetPtr() + detected.GetSize() - c, c);
      Assign(detected, remainder.GetPtr(), c);
    }
  }
  const bool newStep = step != lastStep;
  VecReal32& work = workSequence;
  if (step == 0) {
    // A repeated step 0 keeps the carry already prepared for step 1.
    if (lastStep != 0) nextCarry.Resize(0);
    Assign(work, p.GetPtr(), p.GetSize());
  } else {
    Concatenate(work, newStep ? nextCarry : savedCarry, p);
  }
  Detect(selection, detectScratch, work.GetPtr(), work.GetSize(), R, d, true);
  if (U != 1) {
    Assign(remainder, selection.GetPtr(), selection.GetSize());
    Detect(selection, detectScratch, remainder.GetPtr(), remainder.GetSize(), U, d, false);
  }
  ConvertUnit(trace, selection, 10.0f);
  if (newStep) {
    Assign(savedCarry, nextCarry.GetPtr(), nextCarry.GetSize());
    // The carry holds values from before the grouping by R and U. With R = 5 and U = 3, 40 values
    // give two trace points from the first 30 and carry 10.
    const int rest = work.GetSize() % (U * R);
    if (step < T - 1 && rest > 0)
      Assign(nextCarry, work.GetPtr() + work.GetSize() - rest, rest);
    else
      nextCarry.Resize(0);
  }
  lastStep = step;
}

void SteppedSpectrum::Apply3(VecReal32& trace, const VecReal32& spectrum, int, int block,
                             DetectorType detector) {
  // The detector exists only after a full plan with the CISPR 6 dB window; tables alone do not
  // create it.
  if (!cispr) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  cispr->Apply(trace, spectrum, block, cisprCount, detector);
}

}  // namespace DSPL
