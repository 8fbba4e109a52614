// Block FFT convolution (overlap-add) with optional band-limited resampling by an integer
// factor: the engine behind the filter stage and the reference syntheses.
#pragma once

#include "engine_limits.h"

namespace varnok {

inline constexpr int kBlockInput = kResponseSize / 2;  // new input samples per block
inline constexpr int kMaxStreamFactor = 32;

// Up to two responses by which every block spectrum is multiplied, in order.
struct ResponseSet {
  const double* re[2];
  const double* im[2];
  int count = 0;

  void add(const double* responseRe, const double* responseIm) {
    re[count] = responseRe;
    im[count] = responseIm;
    ++count;
  }
};

// Finished output: `times` consecutive input-rate instants from firstTime, each carrying
// `factor` interleaved sub-samples (sub-sample j lies j/factor of an input sample later).
struct OutputSegment {
  long firstTime;
  int times;
  int factor;
  const double* re;
  const double* im;
};

class SegmentSink {
 public:
  virtual void accept(const OutputSegment& segment) = 0;

 protected:
  ~SegmentSink() = default;
};

// Streams a record through the block convolution. Each block takes 1024 new samples, 512 zeros
// before them and zeros after; responses have taps -512..511, so the block output is the exact
// linear convolution of the block, aligned with the input (tap 0 has no delay). A finished
// segment never reaches past 512 samples after the start of the block just read, so a sink may
// overwrite input that has been read.
class OverlapAdd {
 public:
  // factor 1..32; output instants at or beyond limit are not emitted.
  void start(const ResponseSet& responses, int factor, long limit, bool pollEachBlock);
  // The next block of c <= 1024 samples; im may be null (a real record).
  void push(const double* re, const double* im, int c, SegmentSink& sink);
  // Emits what the last block left pending.
  void finish(SegmentSink& sink);

 private:
  void emit(long firstTime, int times, const double* re, const double* im, SegmentSink& sink) const;

  ResponseSet responses_;
  int factor_ = 1;
  long limit_ = 0;
  bool poll_ = false;
  long blocks_ = 0;
};

OverlapAdd& overlapAdd();

// The 2048-bin spectrum (re, im) multiplied bin by bin by (byRe, byIm), in place; the arrays
// are separate.
void multiplySpectrum(double* re, double* im, const double* byRe, const double* byIm);

// A 2048-bin spectrum turned so that its sequence is advanced by 1/factor sample, in place.
void advanceSpectrum(double* re, double* im, int factor);

// Band-limited interpolation by any factor >= 2 of a record of at most 1024 samples (one
// block, no filter): out holds count * factor samples. im may be null.
void interpolateShortRecord(const double* re, const double* im, int count, int factor, double* outRe,
                            double* outIm);

}  // namespace varnok
