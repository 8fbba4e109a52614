/*
 * Runs a record block by block through overlap-add with the chosen frequency responses, upsampling
 * it on the way. filterStage picks the responses from the mode bits and the filter block, then
 * starts the stream, pushes the blocks and finishes it, while the sink spreads the stream's
 * segments over the output arrays and, for write-back, the input arrays. With no response and no
 * resampling the stream is skipped and the record is at most copied.
 */
#include "filter_stage.h"

#include <algorithm>

#include "filter_block.h"
#include "overlap_add.h"

namespace varnok {

namespace {

// Writes finished segments back into the record (sub-sample 0) and into the output arrays.
class RecordSink final : public SegmentSink {
 public:
  RecordSink(double* i, double* q, double* outI, double* outQ) : i_(i), q_(q), outI_(outI), outQ_(outQ) {}

  void accept(const OutputSegment& s) override {
    const long first = s.firstTime;
    const long fine = static_cast<long>(s.times) * s.factor;
    if (outI_) std::copy(s.re, s.re + fine, outI_ + first * s.factor);
    if (outQ_) std::copy(s.im, s.im + fine, outQ_ + first * s.factor);
    // Every factor-th fine sample falls on an original instant: with factor 4 and firstTime 10, t
    // = 1 writes re[4] to i_[11], while the fine output starts at index 40.
    for (int t = 0; t < s.times; ++t) {
      if (i_) i_[first + t] = s.re[t * s.factor];
      if (q_) q_[first + t] = s.im[t * s.factor];
    }
  }

 private:
  double* i_;
  double* q_;
  double* outI_;
  double* outQ_;
};

ResponseSet selectResponses(unsigned mode) {
  const FilterBlock& block = filterBlock();
  ResponseSet responses;
  if ((mode & kApplyCorrection) && block.correction.on)
    responses.add(block.correction.re, block.correction.im);
  if ((mode & kApplyMeasurement) && block.measurement.shape) {
    responses.add(block.measurement.re, block.measurement.im);
  }
  return responses;
}

void copyRecord(const double* i, const double* q, int count, double* outI, double* outQ) {
  if (outI) std::copy(i, i + count, outI);
  if (outQ) {
    if (q) {
      std::copy(q, q + count, outQ);
    } else {
      std::fill(outQ, outQ + count, 0.0);
    }
  }
}

}  // namespace

int filterStage(double* i, double* q, unsigned mode, int factor, int count, double* outI, double* outQ) {
  if (!(mode & kWriteBack) && factor <= 0) return 0;
  if (!i || count < 0 || factor < 0 || factor > kMaxFilterFactor) return -1;
  // Must precede the selection, or a changed design rate would leave the old response in use.
  redesignMeasurementFilter();
  const ResponseSet responses = selectResponses(mode);
  // Factor 0 asks for write-back alone, so the outputs are dropped and the stream runs at factor
  // 1.
  if (factor == 0) outI = outQ = nullptr;
  if (responses.count == 0 && factor <= 1) {
    copyRecord(i, q, count, outI, outQ);
    return 0;
  }
  const int f = std::max(factor, 1);
  RecordSink sink((mode & kWriteBack) ? i : nullptr, (mode & kWriteBack) ? q : nullptr, outI, outQ);
  OverlapAdd& stream = overlapAdd();
  stream.start(responses, f, count, !(mode & kNoPoll));
  for (int start = 0; start < count; start += kBlockInput) {
    const int c = std::min(kBlockInput, count - start);
    stream.push(i + start, q ? q + start : nullptr, c, sink);
  }
  stream.finish(sink);
  return 0;
}

}  // namespace varnok
