// SFIRFilter and DecimationFilter: streaming FIR filtering on the numerics layer's FIR state,
// and the cascade of filter-and-halve stages built from it.
#include <algorithm>
#include <climits>

#include "dspl/dsp_utils.h"
#include "dspl/exception.h"
#include "dspl/fir_filter.h"
#include "numerics/fir_kernel.h"

namespace DSPL {
namespace {

constexpr int kMostStages = 24;

void Require(bool condition) {
  if (!condition) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

// out = in filtered through state (out may be in); with trim the charging transient of
// tapCount − 1 samples leaves the view.
void FilterPart(numerics::FirState& state, int tapCount, VecReal32& out, const VecReal32& in, bool trim) {
  const int n = in.GetSize();
  if (&out != &in) out.Resize(n);
  state.Filter(in.GetPtr(), out.GetPtr(), n);
  // A block shorter than the transient becomes empty. The trim happens on each call that asks for
  // it, even when the state already holds history from an earlier block, so a continuous stream
  // must pass false after its first block.
  if (trim) out.ShiftLeft(std::min(tapCount - 1, n));
}

}  // namespace

SFIRFilter::SFIRFilter(const VecReal32& taps) {
  Require(taps.GetSize() > 0);
  Init(taps);
}

SFIRFilter::~SFIRFilter() = default;

// The states are cloned, delay lines included, so the copy continues from the same point in the
// stream and then runs independently.
SFIRFilter::SFIRFilter(const SFIRFilter& o)
    : initialDelayRe(o.initialDelayRe),
      initialDelayIm(o.initialDelayIm),
      stateRe(std::make_unique<numerics::FirState>(*o.stateRe)),
      stateIm(std::make_unique<numerics::FirState>(*o.stateIm)),
      tapCount(o.tapCount),
      workRe(o.workRe),
      workIm(o.workIm) {}

SFIRFilter& SFIRFilter::operator=(const SFIRFilter& o) {
  if (this != &o) {
    initialDelayRe = o.initialDelayRe;
    initialDelayIm = o.initialDelayIm;
    stateRe = std::make_unique<numerics::FirState>(*o.stateRe);
    stateIm = std::make_unique<numerics::FirState>(*o.stateIm);
    tapCount = o.tapCount;
    workRe = o.workRe;
    workIm = o.workIm;
  }
  return *this;
}

// Both states use the same taps but have their own history, one for the real and one for the
// imaginary part. The zeroed initial delay vectors are kept because Flush loads them again.
void SFIRFilter::Init(const VecReal32& newTaps) {
  tapCount = newTaps.GetSize();
  initialDelayRe.Resize(tapCount);
  initialDelayRe.SetZero();
  initialDelayIm.Resize(tapCount);
  initialDelayIm.SetZero();
  stateRe = std::make_unique<numerics::FirState>(newTaps.GetPtr(), tapCount, initialDelayRe.GetPtr());
  stateIm = std::make_unique<numerics::FirState>(newTaps.GetPtr(), tapCount, initialDelayIm.GetPtr());
}

void SFIRFilter::ApplyRe(VecReal32& x, bool trim) {
  FilterPart(*stateRe, tapCount, x, x, trim);
}
void SFIRFilter::ApplyRe(VecReal32& out, const VecReal32& in, bool trim) {
  FilterPart(*stateRe, tapCount, out, in, trim);
}
void SFIRFilter::ApplyIm(VecReal32& x, bool trim) {
  FilterPart(*stateIm, tapCount, x, x, trim);
}
void SFIRFilter::ApplyIm(VecReal32& out, const VecReal32& in, bool trim) {
  FilterPart(*stateIm, tapCount, out, in, trim);
}

// Real data runs through stateRe, the state that complex data uses for its real part, so switching
// between the two without Flush carries history over.
void SFIRFilter::Apply(VecReal32& x, bool trim) {
  ApplyRe(x, trim);
}

void SFIRFilter::Apply(VecReal32& out, const VecReal32& in, bool trim) {
  ApplyRe(out, in, trim);
}

void SFIRFilter::Apply(VecCplx32& x, bool trim) {
  Apply(x, x, trim);
}

void SFIRFilter::Apply(VecCplx32& out, const VecCplx32& in, bool trim) {
  const int n = in.GetSize();
  // Both parts are copied out before out is written, which lets out be the same vector as in. They
  // are filtered untrimmed and the joined result is trimmed once.
  in.GetReal(workRe);
  in.GetImag(workIm);
  ApplyRe(workRe, false);
  ApplyIm(workIm, false);
  out.Import(workRe, workIm);
  if (trim) out.ShiftLeft(std::min(tapCount - 1, n));
}

void SFIRFilter::Flush() {
  stateRe->SetDelayLine(initialDelayRe.GetPtr());
  stateIm->SetDelayLine(initialDelayIm.GetPtr());
}

void SFIRFilter::GetFilterState(VecReal32& re) const {
  re.Resize(tapCount);
  stateRe->GetDelayLine(re.GetPtr());
}

void SFIRFilter::SetFilterState(const VecReal32& re) {
  Require(re.GetSize() == tapCount);
  stateRe->SetDelayLine(re.GetPtr());
}

void SFIRFilter::GetFilterState(VecReal32& re, VecReal32& im) const {
  GetFilterState(re);
  im.Resize(tapCount);
  stateIm->GetDelayLine(im.GetPtr());
}

void SFIRFilter::SetFilterState(const VecReal32& re, const VecReal32& im) {
  // Both sizes are checked first, so a mismatch leaves both delay lines unchanged.
  Require(re.GetSize() == tapCount && im.GetSize() == tapCount);
  stateRe->SetDelayLine(re.GetPtr());
  stateIm->SetDelayLine(im.GetPtr());
}

DecimationFilter::DecimationFilter(int stageCount, const VecReal32& taps)
    : tapCount(taps.GetSize()), stageCount(stageCount) {
  // Must come before reserve, where a negative count would turn into a huge size.
  Require(stageCount >= 0 && stageCount <= kMostStages && tapCount > 0);
  stages.reserve(static_cast<std::size_t>(stageCount));
  for (int i = 0; i < stageCount; ++i) stages.emplace_back(taps);
}

DecimationFilter::~DecimationFilter() = default;
DecimationFilter::DecimationFilter(const DecimationFilter& o) = default;
DecimationFilter& DecimationFilter::operator=(const DecimationFilter& o) = default;

int DecimationFilter::GetRequiredInputLength(int outputLength) const {
  Require(outputLength >= 0);
  const long long half = (tapCount - 1) / 2;
  long long length = outputLength;
  // Works back from the last stage: each one drops tapCount - 1 samples and then halves the rest.
  // With 11 taps, two stages and 100 outputs, the lengths are 210 and then 430; going forward, 430
  // becomes 420, 210, 200 and 100. The limit is tested in each round, so the 64-bit value cannot
  // overflow.
  for (int i = 0; i < stageCount; ++i) {
    length = (length + half) * 2;
    Require(length <= INT_MAX);
  }
  return static_cast<int>(length);
}

template <class V>
void DecimationFilter::Cascade(V& out, const V& in, V& stageOut, V& work) {
  work.Import(in.GetPtr(), in.GetSize());
  for (SFIRFilter& stage : stages) {
    // Trimming drops the first tapCount - 1 outputs, the ones that still depend on earlier input,
    // so each block gives a result of its own and is not joined to the one before. Callers size
    // the block with GetRequiredInputLength.
    stage.Apply(stageOut, work, true);
    // Too short a block yields an empty result, and the later stages do not see it.
    if (stageOut.GetSize() < 2) {
      out.Resize(0);
      return;
    }
    DSPUtils::Downsample(work, stageOut, 2);
  }
  out.Import(work.GetPtr(), work.GetSize());
}

// The real and complex forms have separate work vectors but run through the same stages.
void DecimationFilter::Apply(VecReal32& out, const VecReal32& in) {
  Cascade(out, in, stageOutRe, workRe);
}

void DecimationFilter::Apply(VecCplx32& out, const VecCplx32& in) {
  Cascade(out, in, stageOutCplx, workCplx);
}

void DecimationFilter::Flush() {
  for (SFIRFilter& stage : stages) stage.Flush();
}

}  // namespace DSPL
