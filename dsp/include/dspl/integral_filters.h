// The integral filters, which turn weighted impulses into smooth steps (the phase of a
// continuous-phase modulation), and the user-defined filters, which resample a caller's taps
// to the sampling rate of the data.
#pragma once

#include "dspl/export.h"
#include "dspl/fir_filter.h"
#include "dspl/shaping_filters.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

// Each nonzero input sample contributes a step from 0 to its weight: out[m] = Σ_k in[k]·
// q((m − k)·Ts + time shift), q the step of the subclass; trim is not used. Apply before
// SetParameters throws DSPL_INVALID_INPUT_PARAMETER. Repeats of one size allocate nothing.
class DSPL_API ImpulseIntegralFilter : public PulseShapingFilter {
 public:
  ~ImpulseIntegralFilter() override;
  using FIRBaseFilter::Apply;
  void Apply(VecReal32& out, const VecReal32& in, bool trim) override;
  bool IsIntegralFilter() override { return true; }

 protected:
  ImpulseIntegralFilter(FIRFilterTypeTag type, double symbolsPerParameter);
  // step = q(u) for the designed symbol period.
  virtual void Step(VecReal32& step, const VecReal32& u) const = 0;

 private:
  VecReal32 grid;
  VecReal32 shifted;
  VecReal32 step;
  VecReal32 source;
};

// q = the running integral of a one-symbol rectangle convolved with a Gaussian of BT (the
// Gaussian filter's parameter and recommendation); taps Ts·q on the centred grid.
class DSPL_API IntegralGaussianFilter : public ImpulseIntegralFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  IntegralGaussianFilter();

 protected:
  bool IsValidParameter(float bt) const override;
  void Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float bt) const override;
  void Step(VecReal32& step, const VecReal32& u) const override;
};

// q = the running integral of a one-symbol rectangle; the parameter is not used and the
// recommendation is the rectangular filter's.
class DSPL_API IntegralRectFilter : public ImpulseIntegralFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  IntegralRectFilter();
  int GetRecommendedTapSize(float samplingRate, float rate, float parameter) override;

 protected:
  bool IsValidParameter(float parameter) const override;
  void Design(VecReal32& taps, const VecReal32& t, float Ts, float T, float parameter) const override;
  void Step(VecReal32& step, const VecReal32& u) const override;
};

// Taps given by the caller at their own rate (taps per symbol), resampled to the sampling rate
// of the data (samplingRate/symbolRate samples per symbol) once both the taps and the rates are
// known, and again whenever a rate changes. The designed taps are complex. SetUserTaps needs
// taps and a positive, finite tap rate; SetParameters positive, finite rates and a tap count of
// 0 (keep the designed length) or more (resize to it); else DSPL_INVALID_INPUT_PARAMETER with
// nothing changed.
class DSPL_API ResampledUserFilter : public FIRBaseFilter {
 public:
  ~ResampledUserFilter() override;
  void SetUserTaps(const VecCplx32& taps, float tapRate);
  void SetUserTaps(const VecReal32& taps, float tapRate);
  // The designed tap count (after designing, when user taps are present), else 1023.
  int GetRecommendedTapSize(float samplingRate, float rate, float parameter) override;
  void SetParameters(float samplingRate, float rate, float parameter, int tapCount) override;
  bool IsComplexFilter() override { return hasComplexTaps; }
  // Back to waiting for taps and rates; the user taps are kept.
  void Clear();

  float GetSamplingRate() const { return samplingRate; }
  float GetTapRate() const { return tapRate; }

 protected:
  explicit ResampledUserFilter(FIRFilterTypeTag type);
  // The user taps resampled to samplesPerSymbol; throws DSPL_INVALID_INPUT_PARAMETER, writing
  // nothing, when the result cannot be formed.
  virtual void ComputeResampledFilterTaps(VecCplx32& out, const VecCplx32& userTaps, float tapRate,
                                          float samplesPerSymbol) const = 0;
  // The value that follows the old taps when they are lengthened.
  virtual Cplx32 PaddingAfter(const VecCplx32& taps) const = 0;
  // The middle newCount taps, or the taps centred in newCount with the padding around them.
  void ResizeFilterTaps(VecCplx32& taps, int newCount, int oldCount) const;

 private:
  void Commit(const VecCplx32& designed);

  float samplingRate = 0.0f;
  float symbolRate = 0.0f;
  float tapRate = 0.0f;
  VecCplx32 userTaps;
  bool hasUserTaps = false;
  bool ratesSet = false;
  bool hasComplexTaps = false;
};

// The user taps resampled by sinc interpolation (200 user taps either side of the nearest) and
// divided by the samples per symbol. Applied by block convolution with the complex taps; the
// real-sample, real-output Apply has no real taps to use and throws
// DSPL_INVALID_INPUT_PARAMETER.
class DSPL_API UserDefinedFilter : public ResampledUserFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  UserDefinedFilter();

 protected:
  void ComputeResampledFilterTaps(VecCplx32& out, const VecCplx32& userTaps, float tapRate,
                                  float samplesPerSymbol) const override;
  Cplx32 PaddingAfter(const VecCplx32& taps) const override;
};

// The user taps as a frequency pulse: resampled, convolved with a one-symbol rectangle and
// integrated into a step that ends at magnitude 1. Apply holds each step's final value:
// out[m] = Σ_k in[k]·s(m − k + d) with d = floor(samplingRate·time shift + delay + 0.5), s(i) 0
// before the taps, tap i on them and the last tap beyond; trim is not used.
class DSPL_API IntegralUserDefinedFilter : public ResampledUserFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  IntegralUserDefinedFilter();
  using FIRBaseFilter::Apply;
  void Apply(VecCplx32& out, const VecCplx32& in, bool trim) override;
  void Apply(VecReal32& out, const VecReal32& in, bool trim) override;
  bool IsIntegralFilter() override { return true; }

 protected:
  void ComputeResampledFilterTaps(VecCplx32& out, const VecCplx32& userTaps, float tapRate,
                                  float samplesPerSymbol) const override;
  Cplx32 PaddingAfter(const VecCplx32& taps) const override;

 private:
  template <class VOut, class VIn>
  void Hold(VOut& out, const VIn& in);

  VecCplx32 complexSource;
  VecReal32 realSource;
};

}  // namespace DSPL
