/*
 * Filters a stream of samples block by block in the frequency domain and can raise its rate by a
 * whole factor. Each pushed block is zero-padded, transformed, multiplied by the responses and
 * brought back once per sub-sample shift; its first half is joined to the tail kept from the block
 * before and handed to the sink. A stream runs as start, then pushes, then finish, which hands
 * over the last tail. The work buffers and the shift table are shared by the whole process, so
 * streams cannot be interleaved.
 */
#include "overlap_add.h"

#include <algorithm>
#include <cmath>
#include <complex>

#include "fft.h"
#include "run_control.h"

namespace varnok {

namespace {

constexpr int kN = kResponseSize;
constexpr int kLead = kMaxTap;  // zeros before the block's input
constexpr int kFine = kN * kMaxStreamFactor;

// e^(jk*theta) per bin, theta = 2*pi / (2048 * factor): advances a block by 1/factor sample.
struct DelayTable {
  int factor = 0;
  double stepRe[kN];
  double stepIm[kN];

  void build(int f) {
    // The table is rebuilt only when the factor changes; the initial 0 marks it as not yet built.
    if (f == factor) return;
    factor = f;
    const double theta = 2.0 * M_PI / (static_cast<double>(kN) * f);
    for (int bin = 0; bin < kN; ++bin) {
      // The upper bins stand for negative frequencies: of 2048 bins, bin 2047 is k = -1. A
      // fractional shift needs the signed k, since k and k + 2048 give different turns.
      const int k = bin < kN / 2 ? bin : bin - kN;
      const std::complex<double> step = std::polar(1.0, k * theta);
      stepRe[bin] = step.real();
      stepIm[bin] = step.imag();
    }
  }
};

struct BlockBuffers {
  double spectrumRe[kN];
  double spectrumIm[kN];
  double outputRe[kN];
  double outputIm[kN];
  double fineRe[kFine];  // the block output, sub-samples interleaved
  double fineIm[kFine];
  double pendingRe[kFine / 2];  // the second half of the previous block's output
  double pendingIm[kFine / 2];
};

// Holds one factor at a time. advanceSpectrum and interpolateShortRecord rebuild it too, so
// calling them with another factor between two pushes would spoil that stream's sub-samples.
DelayTable delayTable;
BlockBuffers buffers;
OverlapAdd theOverlapAdd;

// The block's c samples after kLead zeros, zeros after them; im may be null (zeros).
void placeBlock(const double* re, const double* im, int c, double* outRe, double* outIm) {
  // Both arrays are rewritten in full because they still hold the previous block's values.
  std::fill(outRe, outRe + kLead, 0.0);
  std::copy(re, re + c, outRe + kLead);
  std::fill(outRe + kLead + c, outRe + kN, 0.0);
  std::fill(outIm, outIm + kLead, 0.0);
  if (im) {
    std::copy(im, im + c, outIm + kLead);
  } else {
    std::fill(outIm + kLead, outIm + kLead + c, 0.0);
  }
  std::fill(outIm + kLead + c, outIm + kN, 0.0);
}

void loadSpectrum(const double* re, const double* im, int c, const ResponseSet& responses) {
  placeBlock(re, im, c, buffers.spectrumRe, buffers.spectrumIm);
  fft(kN, buffers.spectrumRe, buffers.spectrumIm);
  for (int r = 0; r < responses.count; ++r)
    multiplySpectrum(buffers.spectrumRe, buffers.spectrumIm, responses.re[r], responses.im[r]);
}

// Sub-sample copy j of the block into outputRe/outputIm: copy j-1 advanced by 1/factor sample.
// Copy 0 is the block itself; the spectrum is turned in place for the next copy.
void nextCopy(int j) {
  // The turns accumulate, so copies must be made in the order j = 0, 1, 2 and so on, and the
  // inverse transform has to leave the spectrum intact.
  if (j > 0) multiplySpectrum(buffers.spectrumRe, buffers.spectrumIm, delayTable.stepRe, delayTable.stepIm);
  fftCopy(-kN, buffers.spectrumRe, buffers.spectrumIm, buffers.outputRe, buffers.outputIm);
}

// Copy 0 of a block that no response filters: the block itself, without a transform.
void unfilteredCopy(const double* re, const double* im, int c) {
  placeBlock(re, im, c, buffers.outputRe, buffers.outputIm);
}

void transformBlock(const double* re, const double* im, int c, const ResponseSet& responses, int factor) {
  loadSpectrum(re, im, c, responses);
  for (int j = 0; j < factor; ++j) {
    if (j == 0 && responses.count == 0) {
      unfilteredCopy(re, im, c);
    } else {
      nextCopy(j);
    }
    for (int p = 0; p < kN; ++p) {
      // With factor 4, position 3 of copy 2 lands at index 14.
      buffers.fineRe[p * factor + j] = buffers.outputRe[p];
      buffers.fineIm[p * factor + j] = buffers.outputIm[p];
    }
  }
}

}  // namespace

OverlapAdd& overlapAdd() {
  return theOverlapAdd;
}

void OverlapAdd::start(const ResponseSet& responses, int factor, long limit, bool pollEachBlock) {
  responses_ = responses;
  factor_ = factor;
  limit_ = limit;
  poll_ = pollEachBlock;
  blocks_ = 0;
  // Factor 1 makes only copy 0, which needs no shift.
  if (factor > 1) delayTable.build(factor);
}

void multiplySpectrum(double* __restrict re, double* __restrict im, const double* __restrict byRe,
                      const double* __restrict byIm) {
  for (int bin = 0; bin < kN; ++bin) {
    // Both parts are read first, as re[bin] is overwritten before im[bin] is computed.
    const double a = re[bin];
    const double b = im[bin];
    re[bin] = a * byRe[bin] - b * byIm[bin];
    im[bin] = a * byIm[bin] + b * byRe[bin];
  }
}

void advanceSpectrum(double* re, double* im, int factor) {
  delayTable.build(factor);
  multiplySpectrum(re, im, delayTable.stepRe, delayTable.stepIm);
}

// Block times are counted in steps of kBlockInput, so only the last block may be shorter.
void OverlapAdd::push(const double* re, const double* im, int c, SegmentSink& sink) {
  transformBlock(re, im, c, responses_, factor_);
  const int half = kBlockInput * factor_;
  const long blockStart = blocks_ * kBlockInput;
  if (blocks_ == 0) {
    // Position p lies at time p - kLead, so the positions before kLead precede the record and are
    // dropped.
    emit(0, kLead, buffers.fineRe + kLead * factor_, buffers.fineIm + kLead * factor_, sink);
  } else {
    for (int k = 0; k < half; ++k) {
      buffers.fineRe[k] += buffers.pendingRe[k];
      buffers.fineIm[k] += buffers.pendingIm[k];
    }
    emit(blockStart - kLead, kBlockInput, buffers.fineRe, buffers.fineIm, sink);
  }
  std::copy(buffers.fineRe + half, buffers.fineRe + 2 * half, buffers.pendingRe);
  std::copy(buffers.fineIm + half, buffers.fineIm + 2 * half, buffers.pendingIm);
  ++blocks_;
  if (poll_) poll();
}

void OverlapAdd::finish(SegmentSink& sink) {
  if (blocks_ == 0) return;
  // This start matches the pushes only while kBlockInput is twice kLead. With 1024 and 512, two
  // blocks emit 0 to 511 and 512 to 1535, and the tail starts at 1536.
  const long pendingStart = (blocks_ - 1) * kBlockInput + kLead;
  emit(pendingStart, kBlockInput, buffers.pendingRe, buffers.pendingIm, sink);
}

// Emits the instants [firstTime, firstTime + times), cut at the limit.
void OverlapAdd::emit(long firstTime, int times, const double* re, const double* im,
                      SegmentSink& sink) const {
  const long end = std::min(limit_, firstTime + times);
  // A segment wholly past the limit never reaches the sink. With limit 700, a segment of 1024
  // instants from 512 is cut to 188.
  if (end <= firstTime) return;
  sink.accept({firstTime, static_cast<int>(end - firstTime), factor_, re, im});
}

// The record must fit in one block after the lead, as no tail is carried over; the outputs need
// count * factor values.
void interpolateShortRecord(const double* re, const double* im, int count, int factor, double* outRe,
                            double* outIm) {
  delayTable.build(factor);
  loadSpectrum(re, im, count, ResponseSet{});
  for (int j = 0; j < factor; ++j) {
    nextCopy(j);
    for (int n = 0; n < count; ++n) {
      outRe[n * factor + j] = buffers.outputRe[kLead + n];
      outIm[n * factor + j] = buffers.outputIm[kLead + n];
    }
  }
}

}  // namespace varnok
