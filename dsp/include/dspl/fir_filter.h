// Finite-impulse-response filtering: the block convolver, the base of the designed filters, the
// streaming filter with its delay line and the cascade of decimating stages.
#pragma once

#include <memory>
#include <vector>

#include "dspl/export.h"
#include "dspl/vectors.h"

namespace numerics {
class FirKernel;
class FirState;
}  // namespace numerics

namespace DSPL {

class UnitTestRecorder;

// The kinds of designed filter; FIRFilterFactory makes them.
enum FIRFilterTypeTag : int {
  FILTER_NONE = 0,
  FILTER_ROOT_RAISED_COSINE = 1,
  FILTER_RAISED_COSINE = 2,
  FILTER_GAUSSIAN = 3,
  FILTER_GAUSS_RECT = 4,
  FILTER_HALF_SINE = 5,
  FILTER_RECTANGULAR = 6,
  FILTER_EDGE = 7,
  FILTER_IS95_TX_MEASUREMENT = 12,
  FILTER_IS95_TX_EQ_MEASUREMENT = 13,
  FILTER_IS95_REFERENCE = 14,
  FILTER_C4FM_REVERSE_SHAPING = 15,
  FILTER_LOW_PASS = 16,
  FILTER_HIGH_PASS = 17,
  FILTER_BAND_PASS = 18,
  FILTER_INTEGRAL_GAUSSIAN = 19,
  FILTER_INTEGRAL_RECT = 20,
  FILTER_GAUSS_RECT_INTEGRAL = 21,
  FILTER_USER_DEFINED = 22,
  FILTER_INTEGRAL_USER_DEFINED = 23,
};

// Filters one whole block at a time from zero initial conditions. With n input samples and L
// taps, out receives n samples of the full convolution (L + n − 1 values): without trim the first
// n (the causal output), with trim the n from index L/2 (the delay of an odd-length symmetric
// filter removed); the view of out starts that far into its block. Sums run in double, directly
// or by FFT blocks, whichever is cheaper. Empty taps throw DSPL_INVALID_INPUT_PARAMETER before
// out is touched; an empty input gives an empty out. out may be the input vector. Repeated
// blocks of the same size allocate nothing.
class DSPL_API FIRFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  FIRFilter();
  ~FIRFilter();
  FIRFilter(const FIRFilter& o);
  FIRFilter& operator=(const FIRFilter& o);

  void Apply(VecReal32& out, const VecReal32& taps, const VecReal32& in, bool trim);
  void Apply(VecCplx32& out, const VecReal32& taps, const VecCplx32& in, bool trim);
  void Apply(VecCplx64& out, const VecReal64& taps, const VecCplx64& in, bool trim);
  void Apply(VecCplx32& out, const VecCplx32& taps, const VecCplx32& in, bool trim);
  void Apply(VecCplx32& out, const VecCplx32& taps, const VecReal32& in, bool trim);

 private:
  // The window of the full convolution of the kernel's taps with in, into result (n values).
  template <class V>
  void Window(numerics::FirKernel& kernel, V& result, const V& in, int tapCount, bool trim);

  // Parts of the samples and taps and the convolutions of the parts, reused between calls.
  struct Scratch {
    VecReal32 inRe;
    VecReal32 inIm;
    VecReal32 convRe;
    VecReal32 convIm;
    VecReal64 inRe64;
    VecReal64 inIm64;
    VecReal64 convRe64;
    VecReal64 convIm64;
    VecReal32 tapsRe;
    VecReal32 tapsIm;
    VecReal32 product;
  };

  Scratch scratch;
  std::unique_ptr<numerics::FirKernel> realKernel;
  std::unique_ptr<numerics::FirKernel> imagKernel;
};

// The base of the designed filters: the taps a subclass designs, the delay they imply, and a
// block convolver of its own to apply them. Apply before any design throws
// DSPL_INVALID_INPUT_PARAMETER (there are no taps).
class DSPL_API FIRBaseFilter {
 public:
  FIRBaseFilter();
  virtual ~FIRBaseFilter();
  // Copies type, tap count, taps, delay and time shift; each object keeps its own convolver.
  FIRBaseFilter(const FIRBaseFilter& o);
  FIRBaseFilter& operator=(const FIRBaseFilter& o);

  virtual int GetRecommendedTapSize(float samplingRate, float rate, float parameter) = 0;
  virtual void SetParameters(float samplingRate, float rate, float parameter, int tapCount) = 0;
  // Real samples through the complex taps.
  virtual void Apply(VecCplx32& out, const VecReal32& in, bool trim);
  // Complex samples through the complex taps when IsComplexFilter(), else the real taps.
  virtual void Apply(VecCplx32& out, const VecCplx32& in, bool trim);
  // Real samples through the real taps.
  virtual void Apply(VecReal32& out, const VecReal32& in, bool trim);
  virtual bool IsIntegralFilter() { return false; }
  virtual bool IsComplexFilter() { return false; }
  // A finite number of seconds, else DSPL_INVALID_INPUT_PARAMETER.
  virtual void SetTimeShift(float seconds);

  float GetDelay() const { return delay; }
  void GetTaps(VecReal32& taps) const;
  void GetTaps(VecCplx32& taps) const;
  FIRFilterTypeTag GetType() const { return type; }
  int GetNofTaps() const { return tapCount; }

 protected:
  FIRFilter convolver;
  FIRFilterTypeTag type = FILTER_NONE;
  int tapCount = 0;
  VecReal32 realTaps;
  VecCplx32 complexTaps;
  float delay = 0.0f;
  float timeShift = 0.0f;
};

// A streaming filter: its delay line carries over from call to call, so that a signal filtered
// in consecutive blocks gives the result of one block; Flush starts a new signal. With trim, the
// first tap count − 1 outputs of every call (the charging transient) are dropped from the view;
// a call of fewer samples gives an empty result. The state advances by every input sample
// either way. Empty taps throw DSPL_INVALID_INPUT_PARAMETER. Calls of a size already seen
// allocate nothing.
class DSPL_API SFIRFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  explicit SFIRFilter(const VecReal32& taps);
  ~SFIRFilter();
  // Copies own two states with the same taps and delay lines.
  SFIRFilter(const SFIRFilter& o);
  SFIRFilter& operator=(const SFIRFilter& o);

  void Apply(VecReal32& x, bool trim);
  void Apply(VecReal32& out, const VecReal32& in, bool trim);
  // Real parts through the real-part state, imaginary parts through the imaginary-part state.
  void Apply(VecCplx32& x, bool trim);
  void Apply(VecCplx32& out, const VecCplx32& in, bool trim);
  // Both delay lines back to zero.
  void Flush();

  int GetNofTaps() const { return tapCount; }

 private:
  void Init(const VecReal32& taps);
  void ApplyRe(VecReal32& x, bool trim);
  void ApplyRe(VecReal32& out, const VecReal32& in, bool trim);
  void ApplyIm(VecReal32& x, bool trim);
  void ApplyIm(VecReal32& out, const VecReal32& in, bool trim);
  // The delay lines: tap-count samples, oldest first.
  void GetFilterState(VecReal32& re) const;
  void SetFilterState(const VecReal32& re);
  void GetFilterState(VecReal32& re, VecReal32& im) const;
  void SetFilterState(const VecReal32& re, const VecReal32& im);

  VecReal32 initialDelayRe;
  VecReal32 initialDelayIm;
  std::unique_ptr<numerics::FirState> stateRe;
  std::unique_ptr<numerics::FirState> stateIm;
  int tapCount = 0;
  VecReal32 workRe;
  VecReal32 workIm;
};

// A cascade of identical streaming stages, each followed by a decimation by 2. Every stage trims
// its charging transient in every call and the decimation starts again at the first sample of
// each call, so one call filters one block: consecutive calls do not continue one signal, even
// though the stages keep their delay lines until Flush. An input of GetRequiredInputLength(m)
// samples gives m outputs; a stage output of fewer than 2 samples gives an empty out.
// stageCount must lie in 0 .. 24 and the taps must not be empty (else
// DSPL_INVALID_INPUT_PARAMETER); 0 stages copy the input.
class DSPL_API DecimationFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  DecimationFilter(int stageCount, const VecReal32& taps);
  ~DecimationFilter();
  DecimationFilter(const DecimationFilter& o);
  DecimationFilter& operator=(const DecimationFilter& o);

  // outputLength >= 0 and a result within the int range, else DSPL_INVALID_INPUT_PARAMETER.
  int GetRequiredInputLength(int outputLength) const;
  int GetFilterChargeTime() const { return GetRequiredInputLength(0); }

  void Apply(VecReal32& out, const VecReal32& in);
  void Apply(VecCplx32& out, const VecCplx32& in);
  void Flush();

 private:
  template <class V>
  void Cascade(V& out, const V& in, V& stageOut, V& work);

  std::vector<SFIRFilter> stages;
  int tapCount;
  int stageCount;
  VecReal32 stageOutRe;
  VecReal32 workRe;
  VecCplx32 stageOutCplx;
  VecCplx32 workCplx;
};

}  // namespace DSPL
