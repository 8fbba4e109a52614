// The self-checks of the block spectrum, the stepped spectrum and the CISPR detector: a ramp's
// spectrum against its known bins, a series of sweep plans whose tables and traces are checked
// (the two-stage processing against the one-stage trace of the same samples), and the quasi-peak
// detector on a pulsed input.
#include <cmath>
#include <vector>

#include "check_support.h"
#include "dspl/cispr_detector.h"
#include "dspl/digital_source.h"
#include "dspl/dsp_utils.h"
#include "dspl/math_utils.h"
#include "dspl/spectrum.h"
#include "dspl/stepped_spectrum.h"
#include "dspl/video_bandwidth.h"

namespace DSPL {
namespace {

using detail::IsNear;
using detail::kTolerance32;
using detail::MakeVector;

// Drives the spectrum engines with synthetic signals and records whether sizes, levels and tables
// come out as expected. The sweep cases share one SweepState and run in table order: a case edits
// the plan, Plan turns it into per-tuning tables, and a sample source makes one block per tuning
// from those tables. RunOneStage keeps both the blocks and the trace, so that a later case can
// send the same blocks through Apply1 and Apply2 and compare. A case therefore depends on the
// plan, samples and trace left by those before it. The plain spectrum and the CISPR detector are
// checked apart from that state.
constexpr float kMethodTolerance = 1e-4f;
constexpr float kLevelTolerance = 0.01f;
// Lies about 1.7e-7 above 2π. GenCW computes its phase in double, so this constant is the one
// single-precision rounding in the phase.
constexpr double kTwoPiSingle = 6.2831854820251465;  // 2π rounded to single precision

// Feeds the real ramp 0 to 6 through a Blackman-Harris spectrum of the odd size 7 and compares the
// first two bins with fixed values.
bool SpectrumSizeSeven() {
  Spectrum spectrum(7, WINDOW_BLACKMAN_HARRIS, 0);
  VecCplx32 ramp(7);
  for (int i = 0; i < 7; ++i) ramp[i] = {static_cast<float>(i), 0};
  VecReal32 bins;
  spectrum.Apply(bins, ramp);
  return IsNear(bins[0], -12.994478225708008, kTolerance32) &&
         IsNear(bins[1], 0.20782308280467987, kTolerance32);
}

// A plan of the sweep cases; each case changes some fields of the plan before it.
struct SweepPlan {
  // Several cases assign a whole plan by position, so the order of these fields is part of those
  // lists. A list that stops at the VBW leaves cisprBlocks at 0.
  double span = 0, centre = 0, rbw = 0;
  WindowType window = WINDOW_UNIFORM;
  int points = 0;
  double acqSpan = 0, sampleRate = 0;
  int acqLength = 0;
  DetectorType detector = DETECTOR_PEAK;
  double vbw = 0;
  int cisprBlocks = 0;
};

// Outputs of Init: the four vectors are indexed by tuning, and the sample sources and size checks
// read them at the step they work on.
struct SweepTables {
  VecReal64 frequencies, spans;
  VecInt32 lengths, points;
  double actualRbw = 0;
  // Written by the 18-argument Init alone; no case reads it.
  double extra = 0;
  int Tunings() const { return frequencies.GetSize(); }
  int TotalPoints() const { return static_cast<int>(points.Sum()); }
};

// One object through all the sweep cases, with the plan, its tables, the samples of the last
// one-stage run and its trace.
struct SweepState {
  // Reused across the cases without being rebuilt, so the cases also check that a new Init fully
  // replaces the plan before it.
  SteppedSpectrum spectrum;
  SweepPlan plan;
  SweepTables tables;
  std::vector<VecCplx32> samples;
  VecReal32 trace;
  // The block count that CisprPeakAverage reads back from the engine for CisprLimitedBlocks; the
  // plan's field of the same name is the override sent to Init.
  int cisprBlocks = 0;

  // The 16-argument plan, or the 18-argument one with the CISPR override when extended.
  void Plan(bool tablesOnly = false, bool extended = false) {
    SweepTables& t = tables;
    const SweepPlan& p = plan;
    // The shorter call drops plan.cisprBlocks and leaves tables.extra as it was, so a case that
    // sets a block override must ask for the extended form.
    if (extended) {
      spectrum.Init(t.frequencies, t.spans, t.lengths, t.points, t.actualRbw, t.extra, p.span, p.centre,
                    p.rbw, p.window, p.points, p.acqSpan, p.sampleRate, p.acqLength, p.detector, tablesOnly,
                    p.vbw, p.cisprBlocks);
    } else {
      spectrum.Init(t.frequencies, t.spans, t.lengths, t.points, t.actualRbw, p.span, p.centre, p.rbw,
                    p.window, p.points, p.acqSpan, p.sampleRate, p.acqLength, p.detector, tablesOnly, p.vbw);
    }
  }
};

// Joins into a separate vector because trace is itself an input of the join. The whole trace is
// copied at every call.
void AppendTo(VecReal32& trace, const VecReal32& segment) {
  VecReal32 joined;
  MathUtils::Append(joined, trace, segment);
  trace = joined;
}

// The samples of one tuning of a sweep.
using SampleSource = VecCplx32 (*)(const SweepState& state, int step);

// At 0.002 cycles per sample a period is 500 samples; at 50 MHz the tone lies 100 kHz above the
// tuning's centre. The phase starts at 0 again in every tuning.
VecCplx32 ToneOfTuningLength(const SweepState& state, int step) {
  VecCplx32 x;
  SteppedSpectrum::GenCW(x, 0.002, state.tables.lengths[step]);
  return x;
}

// Serves the cases that check sizes and not levels.
VecCplx32 ZerosOfTuningLength(const SweepState& state, int step) {
  VecCplx32 x(state.tables.lengths[step]);
  x.SetZero();
  return x;
}

// GenNoise restarts its seed, so tunings of equal length get the same block.
VecCplx32 NoiseOfTuningLength(const SweepState& state, int step) {
  VecCplx32 x;
  SteppedSpectrum::GenNoise(x, state.tables.lengths[step]);
  return x;
}

// The one-stage trace of every tuning, concatenated; the samples are kept for the two-stage rerun.
void RunOneStage(SweepState& state, SampleSource source) {
  // Both results are emptied first, so nothing of an earlier plan mixes with this run. The tables
  // must come from a Plan call that was not tables-only, since Apply follows.
  state.samples.clear();
  state.trace.Resize(0);
  for (int step = 0; step < state.tables.Tunings(); ++step) {
    state.samples.push_back(source(state, step));
    VecReal32 segment;
    state.spectrum.Apply(segment, state.samples.back(), step);
    AppendTo(state.trace, segment);
  }
}

// Apply1 of every tuning, then the Apply2 calls as (step, detector) pairs; of every step the last
// segment made with the plan's detector (calls with other detectors check that a change of
// detector in between leaves the step's result alone), concatenated.
struct Stage2Call {
  int step;
  DetectorType detector;
};

// The number of tunings comes from the kept samples and not from the tables, so the samples must
// have been made under the current plan.
VecReal32 RunTwoStages(SweepState& state, const std::vector<Stage2Call>& calls) {
  const int tunings = static_cast<int>(state.samples.size());
  std::vector<VecReal32> spectra(tunings);
  std::vector<VecReal32> segments(tunings);
  // Every first stage runs before any second stage, so Apply2 must work for a step that was not
  // the last one through Apply1.
  for (int step = 0; step < tunings; ++step) state.spectrum.Apply1(spectra[step], state.samples[step], step);
  VecReal32 otherDetector;
  for (const Stage2Call& call : calls) {
    // A repeated call with the plan's detector overwrites the step's segment; results of other
    // detectors land in a scratch vector, where their size does not matter.
    VecReal32& out = call.detector == state.plan.detector ? segments[call.step] : otherDetector;
    state.spectrum.Apply2(out, spectra[call.step], call.step, call.detector);
  }
  VecReal32 trace;
  for (const VecReal32& segment : segments) {
    AppendTo(trace, segment);
  }
  return trace;
}

// Apply2 of every step with the given detectors in turn.
std::vector<Stage2Call> EveryStep(const SweepState& state, std::initializer_list<DetectorType> detectors) {
  // The detectors vary fastest: two steps with RMS and peak give (0, RMS), (0, peak), (1, RMS),
  // (1, peak).
  std::vector<Stage2Call> calls;
  for (int step = 0; step < static_cast<int>(state.samples.size()); ++step)
    for (DetectorType d : detectors) calls.push_back({step, d});
  return calls;
}

// The list must contain the plan's detector, or no segment is filled. The reference is the trace
// of the last RunOneStage, so that case must come just before.
bool TwoStagesMatch(SweepState& state, std::initializer_list<DetectorType> detectors, float tolerance) {
  return RunTwoStages(state, EveryStep(state, detectors)).IsEqual(state.trace, tolerance);
}

// Per tuning a block through Apply1 and Apply2 with one detector: the segments, and whether each
// has its tuning's points.
bool RunPerTuning(SweepState& state, SampleSource source, DetectorType detector, VecReal32& trace,
                  VecReal32& lastSegment) {
  // Unlike RunTwoStages, this finishes both stages of a tuning before the next one, and it leaves
  // state.samples and state.trace untouched. lastSegment ends as the segment of the final tuning.
  bool sizesMatch = true;
  trace.Resize(0);
  for (int step = 0; step < state.tables.Tunings(); ++step) {
    VecReal32 spectrum;
    state.spectrum.Apply1(spectrum, source(state, step), step);
    state.spectrum.Apply2(lastSegment, spectrum, step, detector);
    sizesMatch = sizesMatch && lastSegment.GetSize() == state.tables.points[step];
    AppendTo(trace, lastSegment);
  }
  return sizesMatch;
}

// The size tests come first, so element 0 is read only when it exists.
bool OneTuningAt(const SweepTables& t, double frequency) {
  return t.frequencies.GetSize() == 1 && t.spans.GetSize() == 1 && t.lengths.GetSize() == 1 &&
         IsNear(t.spans[0], 36e6, kTolerance32) && IsNear(t.frequencies[0], frequency, kTolerance32);
}

bool SingleTuning(SweepState& s) {
  // The 10 MHz span fits in one 36 MHz acquisition. Acquisition length 0 leaves the choice of
  // length to Init.
  s.plan = {10e6, 5e9, 100e3, WINDOW_FLAT_TOP, 1001, 36e6, 50e6, 0, DETECTOR_PEAK, 0};
  s.Plan();
  RunOneStage(s, &ToneOfTuningLength);
  // 10 MHz over 1001 points is 10 kHz per point, so the tone 100 kHz above the centre lies 10
  // points past point 500; amplitude 1 reads 0 dB.
  return OneTuningAt(s.tables, 5e9) && IsNear(s.trace[510], 0, kLevelTolerance);
}

// Runs RMS before peak on the same stage-one spectrum, so a second stage that altered its input or
// kept state would spoil the peak trace.
bool SingleTuningMethodIII(SweepState& s) {
  return TwoStagesMatch(s, {DETECTOR_RMS, DETECTOR_PEAK}, kMethodTolerance);
}

// Changes the centre alone and processes nothing; the samples and trace of SingleTuning stay in
// place.
bool FrequencySteppingOnly(SweepState& s) {
  s.plan.centre = 6e9;
  s.Plan();
  return OneTuningAt(s.tables, 6e9);
}

bool SingleTuningMaxMin(SweepState& s) {
  s.plan.span = 30e6;
  s.plan.points = 101;
  s.plan.detector = DETECTOR_PEAK_AND_MINIMUM;
  s.Plan();
  RunOneStage(s, &ToneOfTuningLength);
  // The peak cases after this one, with the same span and points, find the tone at index 50; index
  // 100 = 2 × 50 fits a trace with two values per point.
  return s.trace.GetSize() > 100 && IsNear(s.trace[100], 0, kLevelTolerance);
}

// A one-stage run of the 0.002 tone of acquisition length n: the RBW, the length and the trace size.
bool ShortAcquisition(SweepState& s, int n, double rbw, int tracePoints, int levelPoint) {
  // A negative levelPoint or tracePoints turns that test off. The length test requires Init to
  // keep the requested n as it is.
  s.plan.acqLength = n;
  s.Plan();
  RunOneStage(s, &ToneOfTuningLength);
  const bool levelOk = levelPoint < 0 || IsNear(s.trace[levelPoint], 0, kLevelTolerance);
  return IsNear(s.tables.actualRbw, rbw, 0.1) && s.tables.lengths[0] == n && levelOk &&
         (tracePoints < 0 || s.trace.GetSize() == tracePoints);
}

// At 50 MHz, 1000 samples give bins of 50 kHz, and 188.5 kHz is 3.77 of them. The requested 100
// kHz would need 1885 samples, so the actual RBW comes out wider. Setting the peak detector again
// undoes the max/min case.
bool SingleNotToskI(SweepState& s) {
  s.plan.detector = DETECTOR_PEAK;
  return ShortAcquisition(s, 1000, 188500, -1, 50);
}

bool SingleNotToskIMethodIII(SweepState& s) {
  return TwoStagesMatch(s, {DETECTOR_RMS, DETECTOR_PEAK}, kTolerance32);
}

// 10000 samples exceed the 1885 that 100 kHz needs, so the actual RBW is the requested one. At 300
// kHz per point the 100 kHz tone still falls nearest to the centre point 50.
bool SingleNotToskII(SweepState& s) {
  return ShortAcquisition(s, 10000, 100000, -1, 50);
}

bool SingleNotToskIIMethodIII(SweepState& s) {
  return TwoStagesMatch(s, {DETECTOR_RMS, DETECTOR_PEAK}, kMethodTolerance);
}

// 100 MHz no longer fits one 36 MHz acquisition. The tone repeats at the same offset in every
// tuning, so the trace size is checked and no level is.
bool MultiNotToskI(SweepState& s) {
  s.plan.span = 100e6;
  return ShortAcquisition(s, 1000, 188500, 101, -1);
}

bool MultiNotToskIMethodIII(SweepState& s) {
  // Puts the other detector after peak, then before it, then repeats peak. The steps 0 to 2 are
  // written out, so the plan must give three tunings.
  const std::vector<Stage2Call> calls = {{0, DETECTOR_PEAK}, {0, DETECTOR_RMS},  {1, DETECTOR_RMS},
                                         {1, DETECTOR_PEAK}, {2, DETECTOR_PEAK}, {2, DETECTOR_PEAK}};
  return RunTwoStages(s, calls).IsEqual(s.trace, kTolerance32);
}

bool MultiNotToskII(SweepState& s) {
  return ShortAcquisition(s, 10000, 100000, 101, -1);
}

// Names no sweep of its own: it checks whichever one-stage case ran just before it in the table.
bool PeakMethodIII(SweepState& s) {
  return TwoStagesMatch(s, {DETECTOR_PEAK}, kTolerance32);
}

bool PeakMethodIIIWithin1e4(SweepState& s) {
  return TwoStagesMatch(s, {DETECTOR_PEAK}, kMethodTolerance);
}

// Three 36 MHz tunings at 968, 1000 and 1032 MHz reach from 950 to 1050 MHz, exactly the 100 MHz
// span, with neighbours overlapping by 4 MHz. The 501 points must survive the stitching without a
// gap or a double.
bool MultiTuning1(SweepState& s) {
  s.plan.span = 100e6;
  s.plan.centre = 1e9;
  s.plan.rbw = 1e6;
  s.plan.points = 501;
  s.plan.acqLength = 10000;
  s.Plan();
  RunOneStage(s, &ToneOfTuningLength);
  const SweepTables& t = s.tables;
  return t.frequencies.GetSize() == 3 && t.spans.GetSize() == 3 && t.lengths.GetSize() == 3 &&
         IsNear(t.spans[0], 36e6, kTolerance32) && IsNear(t.frequencies[0], 968e6, kTolerance32) &&
         IsNear(t.frequencies[2], 1032e6, kTolerance32) && s.trace.GetSize() == 501;
}

// The span is no whole multiple of the acquisition span, and a point step is about 208.2 kHz, so
// rounding at the seams would show in the trace size.
bool MultiTuning2(SweepState& s) {
  s.plan.span = 107e6;
  s.plan.rbw = 997e3;
  s.plan.points = 515;
  s.Plan();
  RunOneStage(s, &ToneOfTuningLength);
  return s.trace.GetSize() == 515;
}

// Five tones at 50 MHz around 1 GHz, narrowed to the tuning by the digital source.
VecCplx32 FiveTonesThroughTheSource(const SweepState& state, int step) {
  struct Tone {
    double amplitude, offset;
  };
  constexpr Tone kTones[] = {{1, 0}, {0.5, -5e6}, {0.25, 10e6}, {0.1, -15e6}, {0.01, 18e6}};
  constexpr double kRate = 50e6;
  DigitalSource source;
  source.SetSource(1e9, 36e6, kRate);
  // The tuning is set before the length is asked for, so that the answer is for this tuning's
  // centre and span.
  source.SetParameters(state.tables.frequencies[step], state.tables.spans[step]);
  const int n = source.GetRequiredOrigDataLen(state.tables.lengths[step]);
  VecCplx32 wideband(n);
  for (int k = 0; k < n; ++k) {
    double re = 0, im = 0;
    for (const Tone& tone : kTones) {
      // An offset of 10 MHz at 50 MHz advances 0.2 cycle per sample; a negative offset turns the
      // other way. The sum stays in double until it is stored.
      const double phase = 2 * M_PI * tone.offset / kRate * k;
      re += tone.amplitude * std::cos(phase);
      im += tone.amplitude * std::sin(phase);
    }
    wideband[k] = {static_cast<float>(re), static_cast<float>(im)};
  }
  VecCplx32 out;
  source.Apply(out, wideband);
  return out;
}

// 50 MHz over 1001 points puts 1 GHz at point 500, where the strongest tone has amplitude 1 and so
// reads 0 dB.
bool MultiTuning3(SweepState& s) {
  s.plan.span = 50e6;
  s.plan.rbw = 50e3;
  s.plan.points = 1001;
  s.Plan();
  RunOneStage(s, &FiveTonesThroughTheSource);
  return s.trace.GetSize() > 500 && IsNear(s.trace[500], 0, 0.008);
}

// A tone of amplitude 2 at 0.0128 cycles per sample.
VecCplx32 DoubleTone(const SweepState& state, int step) {
  // At the 781250 Hz rate of its case the tone lies 10 kHz above the centre; amplitude 2 is
  // 20·log10(2), about 6.02 dB.
  VecCplx32 x;
  SteppedSpectrum::GenCW(x, 0.0128, state.tables.lengths[step]);
  x *= Cplx32{2, 0};
  return x;
}

// The points lie 1.25 MHz apart while a tuning covers 300 kHz, so a tuning holds at most one
// point.
bool OneMegahertzSpan(SweepState& s) {
  s.plan = {1e9, 1e9, 30e3, s.plan.window, 801, 300e3, 781250, 0, DETECTOR_PEAK, 0};
  s.Plan();
  VecReal32 firsts;
  int total = 0;
  s.samples.clear();
  for (int step = 0; step < s.tables.Tunings(); ++step) {
    s.samples.push_back(DoubleTone(s, step));
    VecReal32 segment;
    s.spectrum.Apply(segment, s.samples.back(), step);
    total += segment.GetSize();
    // A segment may be empty, and then it has no element 0 to read.
    if (segment.GetSize() > 0) AppendTo(firsts, MakeVector<VecReal32>({segment[0]}));
  }
  VecReal32 expected(801);
  MathUtils::Set(expected, 6.0261125564575195f);
  return total == 801 && s.tables.TotalPoints() == 801 && firsts.IsEqual(expected, kTolerance32);
}

// OneMegahertzSpan keeps its samples but does not write state.trace, which still belongs to an
// earlier case, so the size is compared and not the values.
bool OneMegahertzSpanMethodIII(SweepState& s) {
  return RunTwoStages(s, EveryStep(s, {DETECTOR_PEAK_AND_MINIMUM, DETECTOR_RMS, DETECTOR_PEAK})).GetSize() ==
         801;
}

bool WideSpan(SweepState& s) {
  s.plan.rbw = 10e6;
  s.plan.acqSpan = 40e6;
  s.plan.sampleRate = 50e6;
  s.Plan();
  return s.tables.TotalPoints() == 801;
}

// Covering 167 MHz with 1.25 MHz acquisitions takes at least 134 tunings; the expected 151 leave
// room for overlap.
bool StitchUpsample(SweepState& s) {
  s.plan.span = 167e6;
  s.plan.centre = 4.04e9;
  s.plan.rbw = 1e6;
  s.plan.window = WINDOW_BLACKMAN_HARRIS;
  s.plan.acqSpan = 1.25e6;
  s.plan.sampleRate = 1.5625e6;
  s.Plan();
  return s.tables.Tunings() == 151;
}

// I and Q uniform in [0, 1), one seed running on through the sweep.
VecReal32 StitchUpsampleLastSegment(SweepState& s, bool& sizesMatch) {
  // Declared outside the loop so that the noise runs on from tuning to tuning. Seeding inside it,
  // or drawing Q before I, would change the last segment that StitchUpsampleTraceValue compares.
  unsigned int seed = 0;
  sizesMatch = true;
  VecReal32 segment;
  for (int step = 0; step < s.tables.Tunings(); ++step) {
    const int n = s.tables.lengths[step];
    VecReal32 re, im;
    DSPUtils::Rand(re, seed, n, 0, 1);
    DSPUtils::Rand(im, seed, n, 0, 1);
    VecCplx32 x;
    x.Import(re, im);
    VecReal32 spectrum;
    s.spectrum.Apply1(spectrum, x, step);
    s.spectrum.Apply2(segment, spectrum, step, DETECTOR_PEAK);
    sizesMatch = sizesMatch && segment.GetSize() == s.tables.points[step];
  }
  return segment;
}

bool StitchUpsampleTraceOutput(SweepState& s) {
  bool sizesMatch = false;
  // Stores just the last tuning's segment in the shared trace, for the value case that follows.
  s.trace = StitchUpsampleLastSegment(s, sizesMatch);
  return sizesMatch;
}

bool StitchUpsampleTraceValue(SweepState& s) {
  const VecReal32 expected = MakeVector<VecReal32>(
      {-3.3217587471008301f, -5.3054194450378418f, -5.3059535026550293f, -5.3071260452270508f});
  return s.trace.IsEqual(expected, kTolerance32);
}

// A block of n samples, each (0, 1).
VecCplx32 ImaginaryUnits(int n) {
  VecCplx32 x(n);
  for (int i = 0; i < n; ++i) x[i] = {0, 1};
  return x;
}

bool WidebandII(SweepState& s) {
  s.plan.span = 8.6e9;
  s.plan.centre = 2e9;
  s.plan.window = WINDOW_KAISER;
  s.plan.acqSpan = 59.3e6;
  s.plan.sampleRate = 80e6;
  s.Plan(true);
  // Taken once, because the tables are filled again inside the loop.
  const int tunings = s.tables.Tunings();
  bool sizesMatch = true;
  for (int step = 0; step < tunings; ++step) {
    // Plans again before every step, twice for tables only and once in full, so a step must work
    // right after a fresh Init. The length of 176 set in the first pass stays in the plan for the
    // later ones.
    s.Plan(true);
    s.Plan(true);
    s.plan.acqLength = 176;
    s.Plan();
    VecReal32 spectrum, segment;
    s.spectrum.Apply1(spectrum, ImaginaryUnits(s.tables.lengths[step]), step);
    for (DetectorType d : {DETECTOR_MINIMUM, DETECTOR_PEAK, DETECTOR_AVERAGE}) {
      s.spectrum.Apply2(segment, spectrum, step, d);
      sizesMatch = sizesMatch && segment.GetSize() == s.tables.points[step];
    }
  }
  return sizesMatch && tunings == 151;
}

// Of the 60.2649 dB, 60 is 10·log10 of the 1 MHz RBW. The acquisition length returns to 0 to undo
// the 176 of WidebandII.
bool NoiseMarker(SweepState& s) {
  s.plan.centre = 5e9;
  s.plan.acqLength = 0;
  s.Plan();
  return IsNear(s.spectrum.GetNoiseMarkerCorrection(), -60.2649, 0.0002);
}

bool StitchedSpectrogram(SweepState& s) {
  s.Plan(true);
  s.Plan(true);
  // The full plan comes last, since the processing needs more than the tables.
  s.Plan();
  VecReal32 trace, segment;
  const bool sizesMatch = RunPerTuning(s, &ZerosOfTuningLength, DETECTOR_PEAK, trace, segment);
  return sizesMatch && s.tables.TotalPoints() == 801 && s.tables.Tunings() == 151;
}

// The zero blocks of every tuning through Apply1 and Apply2, or through Apply.
int TracePoints(SweepState& s, bool oneStage) {
  s.Plan();
  // The one-stage branch also replaces state.samples and state.trace; the other branch leaves them
  // alone.
  if (oneStage) {
    RunOneStage(s, &ZerosOfTuningLength);
    return s.trace.GetSize();
  }
  VecReal32 trace, segment;
  RunPerTuning(s, &ZerosOfTuningLength, DETECTOR_PEAK, trace, segment);
  return trace.GetSize();
}

bool MultipleAcqSpans(SweepState& s) {
  s.plan.span = 176.5e6;
  s.plan.centre = 200e6;
  s.plan.rbw = 100e3;
  s.plan.acqSpan = 35.3e6;
  s.plan.sampleRate = 50e6;
  // TracePoints stands first because it makes the plan whose tables TotalPoints then sums. The
  // span is exactly five acquisitions of 35.3 MHz.
  return TracePoints(s, false) == 801 && s.tables.TotalPoints() == 801;
}

bool MultipleAcqSpansMethodI(SweepState& s) {
  return TracePoints(s, true) == 801;
}

bool MultipleAcqSpansUpsample(SweepState& s) {
  // Leaves 21 points for five tunings, 8.825 MHz apart, far wider than the 100 kHz RBW.
  s.plan.points = 21;
  return TracePoints(s, false) == 21;
}

bool MultipleAcqSpansUpsampleMethodI(SweepState& s) {
  s.plan.points = 21;
  return TracePoints(s, true) == 21;
}

bool Spectrogram(SweepState& s) {
  s.plan.span = 150e6;
  s.plan.centre = 1e9;
  s.plan.window = WINDOW_BLACKMAN_HARRIS;
  s.plan.points = 801;
  s.plan.acqSpan = 15e6;
  s.plan.sampleRate = 25e6;
  s.Plan(true);
  // Set after the tables-only plan, so the full plan runs with a given length. It stays at 475 for
  // the CISPR cases.
  s.plan.acqLength = 475;
  s.plan.detector = DETECTOR_SAMPLE;
  s.Plan();
  VecReal32 trace, segment;
  RunPerTuning(s, &ZerosOfTuningLength, DETECTOR_SAMPLE, trace, segment);
  return trace.GetSize() == 801;
}

// One block of the 0.1 tone: its peak trace, then the CISPR peak and average traces of the
// plan's CISPR block count.
bool CisprPeakAndAverageAgree(SweepState& s, bool peakMatchesPlain) {
  VecCplx32 x;
  SteppedSpectrum::GenCW(x, 0.1, s.tables.lengths[0]);
  VecReal32 spectrum, plain;
  s.spectrum.Apply1(spectrum, x, 0);
  s.spectrum.Apply2(plain, spectrum, 0, DETECTOR_PEAK);
  VecReal32 peakHold, averageHold;
  // Each block carries the same tone, so holding the peak and averaging over the blocks must end
  // in the same trace. Apply3 gathers the blocks into the two holds by block index, and Apply2
  // turns each finished hold into a trace.
  for (int block = 0; block < s.spectrum.GetCISPRAcqNum(); ++block) {
    s.spectrum.Apply1(spectrum, x, 0);
    s.spectrum.Apply3(peakHold, spectrum, 0, block, DETECTOR_CISPR_PEAK);
    s.spectrum.Apply3(averageHold, spectrum, 0, block, DETECTOR_CISPR_AVERAGE);
  }
  VecReal32 peak, average;
  s.spectrum.Apply2(peak, peakHold, 0, DETECTOR_CISPR_PEAK);
  s.spectrum.Apply2(average, averageHold, 0, DETECTOR_CISPR_AVERAGE);
  return (!peakMatchesPlain || plain.IsEqual(peak, kTolerance32)) && peak.IsEqual(average, kTolerance32);
}

bool CisprPeakAverage(SweepState& s) {
  // The spectrogram's acquisition length of 475 samples stays.
  s.plan = {4e6, 500e6, 120e3, WINDOW_CISPR_6DB, 801, 5e6, 6.25e6, s.plan.acqLength, DETECTOR_CISPR_PEAK, 0};
  s.Plan();
  // Must be saved here, because the next case plans with fewer blocks.
  s.cisprBlocks = s.spectrum.GetCISPRAcqNum();
  return CisprPeakAndAverageAgree(s, true);
}

bool CisprLimitedBlocks(SweepState& s) {
  // Relies on CisprPeakAverage having run and found more than 5000 blocks.
  s.plan.cisprBlocks = s.cisprBlocks - 5000;
  s.Plan(false, true);
  return CisprPeakAndAverageAgree(s, false);
}

bool VbwNoise(SweepState& s) {
  // The natural acquisition length again, which the VBW lengthens to 5212 samples.
  s.plan = {4e6, 500e6, 10e3, WINDOW_KAISER, 8001, 5e6, 6.25e6, 0, DETECTOR_AVERAGE, 1e3};
  s.Plan();
  VecReal32 trace, segment;
  RunPerTuning(s, &NoiseOfTuningLength, DETECTOR_AVERAGE, trace, segment);
  // The value can be fixed because GenNoise gives the same block on every run.
  return s.tables.lengths[0] == 5212 && IsNear(trace[0], -38.190006256103516, kMethodTolerance);
}

// An 18-argument plan of acquisition length n (twice the tables-only tuning length when n is 0)
// with a noise block of that length: the trace's size.
int NoiseTracePoints(SweepState& s, double vbw, int n) {
  s.plan.vbw = vbw;
  // Length 0 first, so that the tables-only plan reports the natural length; a natural length of
  // 5212 would be doubled to 10424 samples. A length left by the previous case would distort that.
  s.plan.acqLength = 0;
  s.Plan(true, true);
  s.plan.acqLength = n > 0 ? n : 2 * s.tables.lengths[0];
  s.Plan(false, true);
  VecReal32 trace, segment;
  RunPerTuning(s, &NoiseOfTuningLength, s.plan.detector, trace, segment);
  return trace.GetSize();
}

// The five cases from here vary the block length and the VBW and expect 8001 points each time: the
// trace size must not depend on the amount of data.
bool VbwMoreData(SweepState& s) {
  return NoiseTracePoints(s, 1e3, 0) == 8001;
}
bool VbwLessDataI(SweepState& s) {
  return NoiseTracePoints(s, 1e3, 1000) == 8001;
}
bool VbwLessDataII(SweepState& s) {
  return NoiseTracePoints(s, 1e3, 2000) == 8001;
}
bool RbwMoreData(SweepState& s) {
  return NoiseTracePoints(s, 0, 0) == 8001;
}
bool RbwLessData(SweepState& s) {
  return NoiseTracePoints(s, 0, 1000) == 8001;
}

// Uses its own state, so the shared plan plays no part. The points are 25 kHz apart, so the last
// tuning's 1801 points cover 45 MHz of the 200 MHz.
bool VbwStitched(SweepState&) {
  SweepState wide;
  wide.plan = {200e6, 500e6, 10e3, WINDOW_KAISER, 8001, 110e6, 150e6, 0, DETECTOR_PEAK, 10e3};
  wide.Plan(true);
  wide.Plan();
  VecReal32 trace, segment;
  RunPerTuning(wide, &NoiseOfTuningLength, DETECTOR_PEAK, trace, segment);
  return segment.GetSize() == 1801;
}

struct SweepCase {
  const char* name;
  bool (*passes)(SweepState& state);
};

// The order is part of the checks: a Method III row replays the samples of the row before it, and
// most plans change only some fields. Moving or inserting a row changes what the later ones test.
constexpr SweepCase kSweepCases[] = {
    {"Single Tuning", &SingleTuning},
    {"single Tuning (Method III)", &SingleTuningMethodIII},
    {"Frequency stepping only", &FrequencySteppingOnly},
    {"Single Tuning-Max/Min", &SingleTuningMaxMin},
    {"Single -Not Tosk I", &SingleNotToskI},
    {"single -Not Tosk I (Method III)", &SingleNotToskIMethodIII},
    {"Single -Not Tosk II", &SingleNotToskII},
    {"single -Not Tosk II (Method III)", &SingleNotToskIIMethodIII},
    {"Multi -Not Tosk I", &MultiNotToskI},
    {"Multi -Not Tosk I(Method III)", &MultiNotToskIMethodIII},
    {"Multi -Not Tosk II", &MultiNotToskII},
    {"Multi -Not Tosk II(Method III)", &PeakMethodIII},
    {"Multi-Tuning-1", &MultiTuning1},
    {"Multi-Tuning-1(Method III)", &PeakMethodIIIWithin1e4},
    {"Multi-Tuning-2", &MultiTuning2},
    {"Multi-Tuning-2(Method III)", &PeakMethodIIIWithin1e4},
    {"Multi-Tuning-3", &MultiTuning3},
    {"Multi-Tuning-3(Method III)", &PeakMethodIIIWithin1e4},
    {"1MHz Span", &OneMegahertzSpan},
    {"1MHz Span( Method III)", &OneMegahertzSpanMethodIII},
    {"Wide Span", &WideSpan},
    {"Stitch Upsample", &StitchUpsample},
    {"Stitch Upsample-Trace output", &StitchUpsampleTraceOutput},
    {"Stitch Upsample-Trace output, value", &StitchUpsampleTraceValue},
    {"Wideband II", &WidebandII},
    {"Noise Marker", &NoiseMarker},
    {"Stitched Spectrogram", &StitchedSpectrogram},
    {"Multiple AcqSpans", &MultipleAcqSpans},
    {"Multiple AcqSpans (method I)", &MultipleAcqSpansMethodI},
    {"Multiple AcqSpans-SitchedUpSample", &MultipleAcqSpansUpsample},
    {"Multiple AcqSpans-SitchedUpSample (method I)", &MultipleAcqSpansUpsampleMethodI},
    {"Spectrogram", &Spectrogram},
    {"CISPR Peak/Ave", &CisprPeakAverage},
    {"CISPR limited Acq Blocks", &CisprLimitedBlocks},
    {"VBW Noise", &VbwNoise},
    {"VBW More Data", &VbwMoreData},
    {"VBW less Data-I", &VbwLessDataI},
    {"VBW less Data-II", &VbwLessDataII},
    {"RBW More Data", &RbwMoreData},
    {"RBW less Data", &RbwLessData},
    {"VBW+Stitched", &VbwStitched},
};

// The 1 GHz detector's quasi-peak output for 6000 blocks of a pulsed input (1.0 for the first
// 200 of every 1000 blocks, 0.1 otherwise): out[0] and the meter outputs of bins 0 and 9.
struct QuasiPeakRun {
  // Parallel vectors with one entry per block, indexed by block number.
  std::vector<float> output, meterFirst, meterLast;
};

QuasiPeakRun RunQuasiPeak() {
  constexpr int kBlocks = 6000;
  CISPRDetector detector(1e9);
  VecReal32 high(10), low(10), out, meter;
  MathUtils::Set(high, 1.0f);
  MathUtils::Set(low, 0.1f);
  QuasiPeakRun run;
  for (int k = 0; k < kBlocks; ++k) {
    // Blocks 0 to 199, 1000 to 1199 and so on are high. All ten bins get equal input, which is
    // what lets the meters of bins 0 and 9 be compared.
    detector.Apply(out, k % 1000 < 200 ? high : low, k, kBlocks, DETECTOR_CISPR_QUASI_PEAK);
    detector.GetQPBuf(meter);
    run.output.push_back(out[0]);
    run.meterFirst.push_back(meter[0]);
    run.meterLast.push_back(meter[9]);
  }
  return run;
}

bool MetersAgree(const QuasiPeakRun& run) {
  for (size_t k = 0; k < run.meterFirst.size(); ++k)
    if (!IsNear(run.meterFirst[k], run.meterLast[k], kTolerance32)) return false;
  return true;
}

}  // namespace

// A failed case reaches the recorder through its own record; returning false as well would make
// the runner add a second failure.
bool Spectrum::UnitTest(UnitTestRecorder& recorder) {
  recorder.AddTestRecord("Spectrum", "Size=7", SpectrumSizeSeven());
  return true;
}

void SteppedSpectrum::GenCW(VecCplx32& out, double f, int n) {
  out.Resize(n);
  for (int k = 0; k < n; ++k) {
    // The phase is computed afresh from k instead of being summed up, so rounding does not build
    // up over long blocks. With f = 0.1 a cycle takes 10 samples.
    const double phase = k * (f * kTwoPiSingle);
    out[k] = {static_cast<float>(std::cos(phase)), static_cast<float>(std::sin(phase))};
  }
}

void SteppedSpectrum::GenNoise(VecCplx32& out, int n) {
  unsigned int seed = 0;
  VecReal32 re, im;
  DSPUtils::Rand(re, seed, n, -0.5f, 0.5f);
  DSPUtils::Rand(im, seed, n, -0.5f, 0.5f);
  out.Import(re, im);
}

bool SteppedSpectrum::TestVBW(UnitTestRecorder& recorder) {
  recorder.AddTestRecord("SteppedSpectrum", "VBW Ratio",
                         IsNear(VideoBandwidth().GetSamples(1.0), 1.0537, 1e-4));
  return false;
}

bool SteppedSpectrum::UnitTest(UnitTestRecorder& recorder) {
  TestVBW(recorder);
  SweepState state;
  // An exception in one case leaves this loop, so the cases after it do not run; the runner
  // records it under the routine's name.
  for (const SweepCase& check : kSweepCases)
    recorder.AddTestRecord("SteppedSpectrum", check.name, check.passes(state));
  return true;
}

bool SteppedSpectrum::MemoryLeakTest(UnitTestRecorder& recorder) {
  SweepState s;
  // The final 1 is the CISPR block count, which reaches Init only through the extended plan below.
  // The 13 GHz span needs at least 407 tunings of 32 MHz.
  s.plan = {13e9, 7.5e9, 100, WINDOW_KAISER, 801, 32e6, 50e6, 1114600, DETECTOR_PEAK, 0, 1};
  s.Plan(false, true);
  recorder.AddTestRecord("SteppedSpectrum", "13GHz Span", s.tables.TotalPoints() == 801);
  // One block of the first tuning's length serves all tunings, so a block of over a million
  // samples is allocated once. The traces are dropped; the loop exists to exercise both stages.
  VecCplx32 zeros(s.tables.lengths[0]);
  zeros.SetZero();
  for (int step = 0; step < s.tables.Tunings(); ++step) {
    VecReal32 spectrum, segment;
    s.spectrum.Apply1(spectrum, zeros, step);
    s.spectrum.Apply2(segment, spectrum, step, DETECTOR_PEAK);
  }
  return true;
}

bool CISPRDetector::UnitTest(UnitTestRecorder& recorder) {
  constexpr char kClass[] = "CISPRDetector";
  double bw = 0, low = 0, high = 0;
  Get6dBBW(bw, low, high, 1e9, DETECTOR_CISPR_QUASI_PEAK);
  recorder.AddTestRecord(kClass, "6dB bandwidth", bw == 120000);
  CISPRDetector detector(1e9);
  double blockTime = 0;
  int blocks = 0;
  detector.GetHWAcqParameters(blockTime, blocks, 1e9, 120000);
  recorder.AddTestRecord(kClass, "H/W info ", blocks == 6367);
  const QuasiPeakRun run = RunQuasiPeak();
  recorder.AddTestRecord(kClass, "QP #1", MetersAgree(run));
  // Block 1000 opens the second pulse. Block 3600 lies in the low part of the fourth period, 400
  // blocks after its pulse, yet reads 0.86 against an input of 0.1: the output decays slowly.
  recorder.AddTestRecord(kClass, "QP #2",
                         IsNear(run.output[1000], 0.6920899748802185, 1e-5) &&
                             IsNear(run.output[3600], 0.8600999712944031, 1e-5));
  return true;
}

}  // namespace DSPL
