// The designed filters whose taps come from a formula: the Nyquist pulses (raised cosine, root
// raised cosine), the Gaussian shapes (Gaussian, rectangle convolved with a Gaussian), the ideal
// rectangular-spectrum filter and the window-method low-, high- and band-pass filters.
//
// The pulse designs sample their pulse on a grid of n taps centred on the middle tap,
// t_i = −(n − 1) Ts/2 + i Ts with Ts = 1/samplingRate, and scale it to unit area in continuous
// time (no normalisation after the fact), so the taps sum to about 1 when they span the pulse.
// Every SetParameters checks its arguments first: rates and cut-offs must be positive and
// finite, the tap count at least 1, a roll-off within [0, 1] and a BT positive and finite, else
// DSPL_INVALID_INPUT_PARAMETER with the filter unchanged. The delay is (tapCount − 1)/2.
#pragma once

#include "dspl/export.h"
#include "dspl/fir_filter.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

// Sampling rate, symbol rate and one shape parameter (the roll-off α, or the BT of a Gaussian);
// samplingRate/symbolRate is the oversampling. The recommendation is K/p′ symbol periods of
// samples, p′ the parameter but at least 0.001 (single precision), made odd.
class DSPL_API PulseShapingFilter : public FIRBaseFilter {
 public:
  ~PulseShapingFilter() override;
  // Rates positive and finite and a result within the int range, else
  // DSPL_INVALID_INPUT_PARAMETER; computed in double from the float arguments.
  int GetRecommendedTapSize(float samplingRate, float rate, float parameter) override;
  void SetParameters(float samplingRate, float rate, float parameter, int tapCount) override;

  float GetSamplingRate() const { return samplingRate; }
  float GetSymbolRate() const { return symbolRate; }
  float GetRoleoff() const { return roleoff; }

 protected:
  PulseShapingFilter(FIRFilterTypeTag type, double symbolsPerParameter);
  // Whether the shape parameter is acceptable.
  virtual bool IsValidParameter(float parameter) const = 0;
  // taps = the pulse at the instants t (seconds), scaled, for sample period Ts and symbol
  // period T.
  virtual void Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float parameter) const = 0;

 private:
  double symbolsPerParameter;
  float samplingRate = 0.0f;
  float symbolRate = 0.0f;
  float roleoff = 0.0f;
};

class DSPL_API RaisedCosineFilter : public PulseShapingFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  RaisedCosineFilter();

 protected:
  bool IsValidParameter(float alpha) const override;
  void Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float alpha) const override;
};

class DSPL_API RootRaisedCosineFilter : public PulseShapingFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  RootRaisedCosineFilter();

 protected:
  bool IsValidParameter(float alpha) const override;
  void Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float alpha) const override;
};

class DSPL_API GaussianFilter : public PulseShapingFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  GaussianFilter();

 protected:
  bool IsValidParameter(float bt) const override;
  void Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float bt) const override;
};

// The rectangle of one symbol convolved with a Gaussian of standard deviation
// √(ln 2)/(2π BT) symbols. Its type reads FILTER_INTEGRAL_GAUSSIAN (19), as the factory's
// callers expect, although the factory makes it for 4 and 21; it answers IsIntegralFilter().
class DSPL_API GaussRectFilter : public PulseShapingFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  GaussRectFilter();
  bool IsIntegralFilter() override { return true; }

 protected:
  bool IsValidParameter(float bt) const override;
  void Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float bt) const override;
};

// Sampling rate and one cut-off frequency; the virtual SetParameters passes its first, second and
// fourth arguments to the three-argument form. No tap count is recommended (0).
class DSPL_API CutoffFilter : public FIRBaseFilter {
 public:
  ~CutoffFilter() override;
  using FIRBaseFilter::SetParameters;
  int GetRecommendedTapSize(float samplingRate, float rate, float parameter) override;
  void SetParameters(float samplingRate, float rate, float parameter, int tapCount) override;
  void SetParameters(float samplingRate, float cutoff, int tapCount);

  float GetSamplingRate() const { return samplingRate; }
  float GetCutoffFrequency() const { return cutoffFrequency; }

 protected:
  explicit CutoffFilter(FIRFilterTypeTag type);
  // n taps for the cut-off; throws DSPL_INVALID_INPUT_PARAMETER, writing nothing, outside the
  // design's domain.
  virtual void Design(VecReal32& taps, float samplingRate, float cutoff, int n) const = 0;

 private:
  float samplingRate = 0.0f;
  float cutoffFrequency = 0.0f;
};

// The ideal filter flat for |f| < cutoff/2: Ts·cutoff·sinc(π·cutoff·t). Recommends
// 10·samplingRate/rate taps, made odd.
class DSPL_API RectangularFilter : public CutoffFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  RectangularFilter();
  int GetRecommendedTapSize(float samplingRate, float rate, float parameter) override;

 protected:
  void Design(VecReal32& taps, float samplingRate, float cutoff, int n) const override;
};

// Hamming-windowed low-pass of unit gain at 0 Hz (n >= 5, cut-off below half the sampling rate).
class DSPL_API LowPassFilter : public CutoffFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  LowPassFilter();

 protected:
  void Design(VecReal32& taps, float samplingRate, float cutoff, int n) const override;
};

// Hamming-windowed high-pass of unit gain at half the sampling rate; an odd n >= 5 only.
class DSPL_API HighPassFilter : public CutoffFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  HighPassFilter();

 protected:
  void Design(VecReal32& taps, float samplingRate, float cutoff, int n) const override;
};

// Hamming-windowed band-pass of unit gain at the band centre; the rate argument is the low
// cut-off and the parameter the high one (low < high < samplingRate/2, n >= 5). No tap count is
// recommended (0).
class DSPL_API BandPassFilter : public FIRBaseFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  BandPassFilter();
  ~BandPassFilter() override;
  int GetRecommendedTapSize(float samplingRate, float rate, float parameter) override;
  void SetParameters(float samplingRate, float lowCutoff, float highCutoff, int tapCount) override;

  float GetSamplingRate() const { return samplingRate; }
  float GetLowCutoffFrequency() const { return lowCutoff; }
  float GetHighCutoffFrequency() const { return highCutoff; }

 private:
  float samplingRate = 0.0f;
  float lowCutoff = 0.0f;
  float highCutoff = 0.0f;
};

}  // namespace DSPL
