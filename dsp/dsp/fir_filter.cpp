// FIRFilter and FIRBaseFilter: block convolution of one block from zero initial conditions,
// through the numerics layer's FIR kernels.
#include "dspl/fir_filter.h"

#include <cmath>

#include "dspl/exception.h"
#include "numerics/fir_kernel.h"

namespace DSPL {
namespace {

template <class V>
void RequireTaps(const V& taps) {
  // With zero taps the full length would be n − 1, one less than the n values Window writes.
  if (taps.GetSize() == 0) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

}  // namespace

// Complex taps need their real and imaginary parts loaded at the same time, hence two kernels;
// real taps use just the first.
FIRFilter::FIRFilter()
    : realKernel(std::make_unique<numerics::FirKernel>()),
      imagKernel(std::make_unique<numerics::FirKernel>()) {}

FIRFilter::~FIRFilter() = default;

// The kernels are cloned, not shared, because each Apply loads new taps into them and would
// otherwise disturb the other filter.
FIRFilter::FIRFilter(const FIRFilter& o)
    : scratch(o.scratch),
      realKernel(std::make_unique<numerics::FirKernel>(*o.realKernel)),
      imagKernel(std::make_unique<numerics::FirKernel>(*o.imagKernel)) {}

FIRFilter& FIRFilter::operator=(const FIRFilter& o) {
  if (this != &o) {
    scratch = o.scratch;
    *realKernel = *o.realKernel;
    *imagKernel = *o.imagKernel;
  }
  return *this;
}

// The full convolution has L + n − 1 values; the n visible ones start at L/2 with trim. Only
// those are computed, in place in a block of the full length whose view is then narrowed.
template <class V>
void FIRFilter::Window(numerics::FirKernel& kernel, V& result, const V& in, int tapCount, bool trim) {
  const int n = in.GetSize();
  // With 5 inputs and 3 taps the full result has 7 values: trim keeps indices 1 to 5, which lines
  // the output up with the middle tap, and no trim keeps 0 to 4. The remaining values are dropped
  // in both cases.
  const int offset = trim ? tapCount / 2 : 0;
  // Leaving early matters because the full length would still be tapCount − 1 although no value is
  // visible.
  if (n == 0) {
    result.Resize(0);
    return;
  }
  // The result is resized and written while the input is still needed, so the two must be
  // different vectors.
  result.Resize(n + tapCount - 1);
  kernel.Run(in.GetPtr(), n, offset, n, result.GetPtr() + offset);
  result.Truncate(offset, n);
}

void FIRFilter::Apply(VecReal32& out, const VecReal32& taps, const VecReal32& in, bool trim) {
  RequireTaps(taps);
  realKernel->SetTaps(taps.GetPtr(), taps.GetSize());
  // Filtering in place would overwrite samples that later outputs still read, so the input is
  // first moved to scratch storage.
  if (&out == &in) {
    scratch.inRe.Import(in.GetPtr(), in.GetSize());
    Window(*realKernel, out, scratch.inRe, taps.GetSize(), trim);
    return;
  }
  Window(*realKernel, out, in, taps.GetSize(), trim);
}

void FIRFilter::Apply(VecCplx32& out, const VecReal32& taps, const VecCplx32& in, bool trim) {
  RequireTaps(taps);
  realKernel->SetTaps(taps.GetPtr(), taps.GetSize());
  // Real taps act on the two parts separately, so one loaded kernel serves both runs. Output is
  // written after both are done, which lets out and in be the same vector.
  in.GetReal(scratch.inRe);
  in.GetImag(scratch.inIm);
  Window(*realKernel, scratch.convRe, scratch.inRe, taps.GetSize(), trim);
  Window(*realKernel, scratch.convIm, scratch.inIm, taps.GetSize(), trim);
  out.Import(scratch.convRe, scratch.convIm);
}

void FIRFilter::Apply(VecCplx64& out, const VecReal64& taps, const VecCplx64& in, bool trim) {
  RequireTaps(taps);
  realKernel->SetTaps(taps.GetPtr(), taps.GetSize());
  in.GetReal(scratch.inRe64);
  in.GetImag(scratch.inIm64);
  Window(*realKernel, scratch.convRe64, scratch.inRe64, taps.GetSize(), trim);
  Window(*realKernel, scratch.convIm64, scratch.inIm64, taps.GetSize(), trim);
  out.Import(scratch.convRe64, scratch.convIm64);
}

// (a + jb) ∗ (c + jd) = (a∗c − b∗d) + j(a∗d + b∗c).
void FIRFilter::Apply(VecCplx32& out, const VecCplx32& taps, const VecCplx32& in, bool trim) {
  RequireTaps(taps);
  const int tapCount = taps.GetSize();
  taps.GetReal(scratch.tapsRe);
  taps.GetImag(scratch.tapsIm);
  realKernel->SetTaps(scratch.tapsRe.GetPtr(), tapCount);
  imagKernel->SetTaps(scratch.tapsIm.GetPtr(), tapCount);
  in.GetReal(scratch.inRe);
  in.GetImag(scratch.inIm);
  Window(*realKernel, scratch.convRe, scratch.inRe, tapCount, trim);
  Window(*imagKernel, scratch.product, scratch.inIm, tapCount, trim);
  // The product buffer holds b∗d here and is reused for b∗c below, so it must be consumed before
  // the next Window call on it.
  scratch.convRe.Sub(scratch.product);
  Window(*realKernel, scratch.convIm, scratch.inIm, tapCount, trim);
  Window(*imagKernel, scratch.product, scratch.inRe, tapCount, trim);
  scratch.convIm.Add(scratch.product);
  out.Import(scratch.convRe, scratch.convIm);
}

// A real input has no cross terms, so two convolutions are enough, one for each part of the taps.
// They read the input directly, as a real vector cannot be the complex output.
void FIRFilter::Apply(VecCplx32& out, const VecCplx32& taps, const VecReal32& in, bool trim) {
  RequireTaps(taps);
  const int tapCount = taps.GetSize();
  taps.GetReal(scratch.tapsRe);
  taps.GetImag(scratch.tapsIm);
  realKernel->SetTaps(scratch.tapsRe.GetPtr(), tapCount);
  imagKernel->SetTaps(scratch.tapsIm.GetPtr(), tapCount);
  Window(*realKernel, scratch.convRe, in, tapCount, trim);
  Window(*imagKernel, scratch.convIm, in, tapCount, trim);
  out.Import(scratch.convRe, scratch.convIm);
}

FIRBaseFilter::FIRBaseFilter() = default;

FIRBaseFilter::~FIRBaseFilter() = default;

// The convolver is left out and starts fresh in the copy. Nothing is lost, since each Apply loads
// the taps again before running and the scratch vectors carry no state between blocks.
FIRBaseFilter::FIRBaseFilter(const FIRBaseFilter& o)
    : type(o.type),
      tapCount(o.tapCount),
      realTaps(o.realTaps),
      complexTaps(o.complexTaps),
      delay(o.delay),
      timeShift(o.timeShift) {}

FIRBaseFilter& FIRBaseFilter::operator=(const FIRBaseFilter& o) {
  if (this != &o) {
    type = o.type;
    tapCount = o.tapCount;
    realTaps = o.realTaps;
    complexTaps = o.complexTaps;
    delay = o.delay;
    timeShift = o.timeShift;
  }
  return *this;
}

// A complex result from real input uses the complex taps without asking IsComplexFilter; if that
// set is empty, the convolver throws.
void FIRBaseFilter::Apply(VecCplx32& out, const VecReal32& in, bool trim) {
  convolver.Apply(out, complexTaps, in, trim);
}

void FIRBaseFilter::Apply(VecCplx32& out, const VecCplx32& in, bool trim) {
  if (IsComplexFilter()) {
    convolver.Apply(out, complexTaps, in, trim);
  } else {
    convolver.Apply(out, realTaps, in, trim);
  }
}

void FIRBaseFilter::Apply(VecReal32& out, const VecReal32& in, bool trim) {
  convolver.Apply(out, realTaps, in, trim);
}

void FIRBaseFilter::SetTimeShift(float seconds) {
  // The test comes before the assignment, so a rejected NaN or infinity leaves the former shift in
  // place.
  if (!std::isfinite(seconds)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  timeShift = seconds;
}

void FIRBaseFilter::GetTaps(VecReal32& taps) const {
  taps.Import(realTaps.GetPtr(), realTaps.GetSize());
}

void FIRBaseFilter::GetTaps(VecCplx32& taps) const {
  taps.Import(complexTaps.GetPtr(), complexTaps.GetSize());
}

}  // namespace DSPL
