// DigitalIQDownconverter: real samples of an intermediate frequency to complex baseband. The input
// is mixed with an oscillator at the centre frequency, low-pass filtered by a Kaiser(6)-windowed
// sinc of 20 M + 1 taps (summing to 2) and decimated by M, the largest power of two not above
// 0.8 fs / span. Consecutive Apply calls continue one stream: delay lines, oscillator phase and
// decimation phase carry over, so a stream split into blocks of any sizes gives the same output.
#pragma once

#include <atomic>
#include <cstdint>

#include "dspl/exception.h"
#include "dspl/export.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API DigitalIQDownconverter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  DigitalIQDownconverter();
  virtual ~DigitalIQDownconverter();
  DigitalIQDownconverter(const DigitalIQDownconverter& o);
  DigitalIQDownconverter& operator=(const DigitalIQDownconverter& o);

  // Chooses M for the span and reports the output rate fs/M, the input count M·outCount + L − 1
  // that gives outCount outputs, and the filter delay 10·M (input samples). Unless queryOnly, the
  // set-up is stored, the filter designed and the stream restarted; a call with the stored values
  // only reports them and keeps the stream. Throws DSPL_INVALID_INPUT_PARAMETER, changing nothing,
  // for a centre that is not finite, a rate or span that is not positive and finite, a span above
  // 0.8·inRate (M would be 0), a span so small that M reaches 2^23 (the filter-length limit), an
  // outCount that is not positive. An input count beyond the int range is reported as INT_MAX.
  void SetParameters(double& outRate, int& inCount, double& delay, double centre, double inRate, double span,
                     int outCount, bool queryOnly);

  // Processes one block of the stream and returns DSPL_NO_ERROR; out holds the outputs it
  // completed. DSPL_INVALID_INPUT_PARAMETER, before anything is written, when no filter has been
  // designed or when the first block after a restart is shorter than the filter; DSPL_ABORT when
  // RequestAbort was called while the block ran (the samples consumed so far stay in the stream).
  DSPLErrorCodeTag Apply(VecCplx32& out, const VecReal32& in);
  // Asks a running Apply, from any thread, to stop before its next output sample.
  void RequestAbort();
  // Restarts the stream: the delay lines are empty and the oscillator index is the filter delay.
  void Flush();

  // inRate/6710886·0.8: the smallest span whose decimation factor keeps the filter within its
  // length limit. A rate that is not positive and finite throws DSPL_INVALID_INPUT_PARAMETER.
  static double GetMinRequiredSpan(double inRate);

 protected:
  // Restarts the stream with its sample counters at firstSample: the oscillator index starts at
  // firstSample plus the filter delay. Flush() is Flush(0).
  void Flush(std::int64_t firstSample);

 private:
  void ApplyInternal(VecCplx32& out, const VecReal32& in);
  void DesignFilter();
  void DesignOscillator();
  // Mixes count input samples from in onto the end of the delay lines, advancing the counters.
  void Feed(const float* in, int count);
  // Moves the samples still needed to the front of the delay lines.
  void Compact();
  Cplx32 FilterOutput() const;

  double outRate = 0;
  double inCount = 0;
  double delay = 0;
  double centre = -1;
  double inRate = -1;
  double span = -1;
  int outCount = -1;
  int filterLength = 0;
  std::int64_t decimation = 0;
  // Capacity of each delay line: L − 1 samples kept plus a block mixed ahead.
  int lineCapacity = 0;
  // Radians per input sample.
  double omega = 0;
  VecReal32 taps;
  // cos and sin of k·omega for k below the oscillator's anchor spacing.
  VecReal64 oscillatorCos;
  VecReal64 oscillatorSin;
  // The oscillator at the last anchor index used (a multiple of the anchor spacing; −1: none).
  struct Anchor {
    std::int64_t index;
    double cos;
    double sin;
  };
  Anchor anchor{-1, 1.0, 0.0};
  // Stream state, counted in 64 bits so that long streams neither wrap nor jump in phase.
  std::int64_t written = 0;
  std::int64_t oscillatorIndex = 0;
  // oscillatorIndex mod the anchor spacing, kept so that no sample needs a division.
  int anchorOffset = 0;
  bool primed = false;
  // The delay lines: the mixed samples from the oldest one a pending output needs, contiguous.
  // Blocks of input are mixed in ahead of the outputs; when a line is full, its last (at most
  // L − 1) samples move to the front.
  VecReal32 lineI;
  VecReal32 lineQ;
  int lineFill = 0;
  // Where the window of the next output starts.
  int nextWindow = 0;
  // The one member that another thread touches; copies take its current value.
  struct AbortFlag {
    AbortFlag() = default;
    AbortFlag(const AbortFlag& o) : value(o.value.load(std::memory_order_relaxed)) {}
    AbortFlag& operator=(const AbortFlag& o) {
      value.store(o.value.load(std::memory_order_relaxed), std::memory_order_relaxed);
      return *this;
    }
    std::atomic<bool> value{false};
  };
  AbortFlag abortRequested;
  bool ready = false;
};

}  // namespace DSPL
