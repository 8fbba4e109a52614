// The IS-95 measurement and reference filters, whose taps are stored tables (one per
// oversampling ratio of 2, 4, 8 or 16 samples per chip), and the C4FM reverse shaping filter,
// designed in the frequency domain.
#pragma once

#include "dspl/export.h"
#include "dspl/fir_filter.h"

namespace DSPL {

class UnitTestRecorder;

// The table of one oversampling ratio: taps, count and delay ((count − 1)/2).
struct IS95Table {
  const float* taps;
  int count;
  int delay;
};

// Applies its real taps by block convolution. The ratio is round(samplingRate/rate); rates must
// be positive and finite (else DSPL_INVALID_INPUT_PARAMETER). GetOversamplingRatio reports the
// ratio of the last design, 0 before any.
class DSPL_API IS95Filter : public FIRBaseFilter {
 public:
  ~IS95Filter() override;
  using FIRBaseFilter::SetParameters;
  // The table's tap count for the ratio, 0 for a ratio without a table.
  int GetRecommendedTapSize(float samplingRate, float rate, float parameter) override;
  // The table of round(samplingRate/rate); tapCount and parameter are not used.
  void SetParameters(float samplingRate, float rate, float parameter, int tapCount) override;
  // The taps become the table of the ratio; a ratio other than 2, 4, 8 or 16 throws
  // DSPL_INVALID_INPUT_PARAMETER and leaves the filter unchanged.
  void SetParameters(int ratio);
  int GetOversamplingRatio() const { return oversamplingRatio; }

 protected:
  // tables: the ratios 2, 4, 8 and 16 in turn.
  IS95Filter(FIRFilterTypeTag type, const IS95Table* tables);

 private:
  const IS95Table* Find(int ratio) const;

  const IS95Table* tables;
  int oversamplingRatio = 0;
};

class DSPL_API IS95TXMeasurementFilter : public IS95Filter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  IS95TXMeasurementFilter();
};

class DSPL_API IS95TXEQMeasurementFilter : public IS95Filter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  IS95TXEQMeasurementFilter();
};

class DSPL_API IS95ReferenceFilter : public IS95Filter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  IS95ReferenceFilter();
};

// k·sinc(f/4800 Hz) up to the first null at the symbol rate and 0 beyond (the frequency axis
// scaled so that the symbol rate reads 4800 Hz; k the oversampling), brought to n taps by an
// inverse FFT and divided by the rounded oversampling. Rates must be positive and finite with
// at least half a sample per symbol, and 1 <= tapCount <= 2^24 (else
// DSPL_INVALID_INPUT_PARAMETER).
class DSPL_API C4FMReverseShapingFilter : public FIRBaseFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  C4FMReverseShapingFilter();
  ~C4FMReverseShapingFilter() override;
  // trunc(20·samplingRate/rate) = t: 1 for t < 3, else the smallest power of two p >= t less 1.
  int GetRecommendedTapSize(float samplingRate, float rate, float parameter) override;
  void SetParameters(float samplingRate, float rate, float parameter, int tapCount) override;

  float GetRoleoff() const { return 0.0f; }
  float GetSamplingRate() const { return samplingRate; }
  float GetSymbolRate() const { return symbolRate; }

 private:
  static void C4FMFilterTap(VecReal32& taps, float symbolPeriod, float samplePeriod, int tapCount);

  float samplingRate = 0.0f;
  float symbolRate = 0.0f;
};

}  // namespace DSPL
