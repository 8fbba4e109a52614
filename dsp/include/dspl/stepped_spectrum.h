// SteppedSpectrum: a trace of P points over a span around a centre frequency with a given RBW,
// window, detector and optional VBW, also when the span is wider than one acquisition: the plan
// steps the acquisition across the span (tunings), each tuning's zoomed spectrum comes from a
// chirp-z transform, and the segments are stitched into one trace.
#pragma once

#include <memory>

#include "dspl/cispr_detector.h"
#include "dspl/dsp_types.h"
#include "dspl/export.h"
#include "dspl/transforms.h"
#include "dspl/vectors.h"
#include "dspl/video_bandwidth.h"
#include "dspl/windows.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API SteppedSpectrum {
 public:
  // Self-check of the sweep cases; runs TestVBW first. Returns true.
  static bool UnitTest(UnitTestRecorder& recorder);
  // The VBW ratio case; returns false by design, its outcome is the record.
  static bool TestVBW(UnitTestRecorder& recorder);
  // A 13 GHz sweep of 501 tunings of a 2^21-point chirp-z, to be watched for leaks. Returns true.
  static bool MemoryLeakTest(UnitTestRecorder& recorder);
  // n samples of a unit complex tone of f cycles per sample.
  static void GenCW(VecCplx32& out, double f, int n);
  // n samples of complex noise, both parts uniform in [-0.5, 0.5], the same sequence every call.
  static void GenNoise(VecCplx32& out, int n);
  SteppedSpectrum();
  virtual ~SteppedSpectrum();
  // Copies own their window, chirp-z transform and CISPR detector.
  SteppedSpectrum(const SteppedSpectrum&) = default;
  SteppedSpectrum& operator=(const SteppedSpectrum&) = default;

  // Plans a sweep; the first six arguments are outputs. Re-plans only when a parameter changed.
  // Throws DSPL_INVALID_INPUT_PARAMETER for a window type outside 0 .. 7 or parameters that the
  // formulas cannot use (non-positive RBW, acquisition span or sample rate, fewer than 2 points).
  void Init(VecReal64& tuningFrequencies, VecReal64& tuningSpans, VecInt32& tuningLengths,
            VecInt32& tuningPoints, double& actualRbw, double& extra, double span, double centerFrequency,
            double rbw, WindowType windowType, int numPoints, double acqSpan, double sampleRate,
            int acqLength, DetectorType detector, bool tablesOnly, double vbw, int cisprBlocks);
  void Init(VecReal64& tuningFrequencies, VecReal64& tuningSpans, VecInt32& tuningLengths,
            VecInt32& tuningPoints, double& actualRbw, double span, double centerFrequency, double rbw,
            WindowType windowType, int numPoints, double acqSpan, double sampleRate, int acqLength,
            DetectorType detector, bool tablesOnly, double vbw);

  int GetCISPRAcqNum() const { return cisprCount; }
  void GetUpsampleRate(int& r, int& u) const {
    r = R;
    u = U;
  }
  double GetNoiseMarkerCorrection() const;
  void SetUnit(PowerUnit unit) { this->unit = unit; }

  // Processing of step 0 .. T-1 of a sweep. iq must hold the samples the tuning-lengths table asks
  // for (at least N; 8005 otherwise); the plan must have been made without tablesOnly.
  void Apply(VecReal32& trace, const VecCplx32& iq, int step);
  void Apply1(VecReal32& spectrum, const VecCplx32& iq, int step);
  void Apply2(VecReal32& trace, const VecReal32& spectrum, int step, DetectorType detector);
  // Needs a plan that made a CISPR detector (window type 5); 8005 otherwise.
  void Apply3(VecReal32& trace, const VecReal32& spectrum, int step, int block, DetectorType detector);

 private:
  struct Parameters {
    double span = 0, centerFrequency = 0, rbw = 0, vbw = 0;
    WindowType windowType = WINDOW_BLACKMAN_HARRIS;
    int numPoints = 0;
    double acqSpan = 0, sampleRate = 0;
    int cisprBlocks = 0, acqLength = 0;
    DetectorType detector = DETECTOR_PEAK;
    bool tablesOnly = false;
    bool EqualApartFromCentre(const Parameters& o) const;
  };

  void Plan(double& actualRbw, double& extra);
  void PlanSingleTuning(double& actualRbw, double& extra);
  void PlanSeveralTunings(double& actualRbw, double& extra);
  void MakeWindowAndSampleCounts(double& actualRbw, double& extra);
  void MakeTransformAndDetector(double f0, double fstep);
  void CopyTablesOut(VecReal64& tuningFrequencies, VecReal64& tuningSpans, VecInt32& tuningLengths,
                     VecInt32& tuningPoints);
  int Tunings() const { return frequencies.GetSize(); }

  // The bins of a step's spectrum of count bins that Apply detects into trace points, and whether
  // a trailing partial group is detected too.
  struct BinRange {
    int start, count;
    bool finishEdge;
  };
  BinRange DetectedRange(int count, int step) const;
  // The spectrum of one step: the block matrix (multi-block, returns the block count) or M' bins.
  int StepSpectrum(const VecCplx32& iq);
  void MagnitudeOfBlock(const Cplx32* samples, VecReal32& out, bool power);
  void ConvertUnit(VecReal32& out, VecReal32& in, float factor) const;

  // An owned object that copies deeply (null stays null).
  template <class T>
  class Owned {
   public:
    Owned() = default;
    Owned(const Owned& o) : p(o.p ? std::make_unique<T>(*o.p) : nullptr) {}
    Owned& operator=(const Owned& o) {
      if (this != &o) p = o.p ? std::make_unique<T>(*o.p) : nullptr;
      return *this;
    }
    T* operator->() const { return p.get(); }
    explicit operator bool() const { return p != nullptr; }
    void reset(T* t = nullptr) { p.reset(t); }

   private:
    std::unique_ptr<T> p;
  };

  // The plan's window; a copy is made afresh by the factory (same type and length).
  class OwnedWindow {
   public:
    OwnedWindow() = default;
    OwnedWindow(const OwnedWindow& o) { CopyFrom(o); }
    OwnedWindow& operator=(const OwnedWindow& o) {
      if (this != &o) CopyFrom(o);
      return *this;
    }
    void Make(WindowFactory& factory, WindowType type);
    Window* operator->() const { return w.get(); }
    explicit operator bool() const { return w != nullptr; }
    void reset() { w.reset(); }

   private:
    void CopyFrom(const OwnedWindow& o);
    WindowType type = WINDOW_UNIFORM;
    std::unique_ptr<Window> w;
  };

  OwnedWindow window;
  Owned<ChirpZ> chirpz;
  Owned<CISPRDetector> cispr;
  VideoBandwidth vbwModel;
  PowerUnit unit = POWER_UNIT_DB;
  Parameters stored;
  VecReal64 frequencies, spans;
  VecInt32 lengths, points;
  WindowFactory factory;

  double W = 0;
  int K = 0;
  int R = 1;
  int U = 1;
  bool multiBlock = false;
  bool vbwAveraging = false;
  int N = 0;
  int Nb = 0;
  int Mprime = 0;
  int cisprCount = 0;
  bool planValid = false;

  VecReal32 blockMagnitude, stepSpectrum, accumulator, squared;
  VecReal32 selection, detected, remainder;
  VecReal32 uCarry, nextCarry, savedCarry, workSequence, detectScratch;
  int lastStep = -1;
  int blocksPerStep = 1;
};

}  // namespace DSPL
