// The filter stage: applies the correction response and the measurement filter to a record,
// and resamples it by an integer factor with band-limited interpolation.
#pragma once

namespace varnok {

enum FilterMode : unsigned {
  kResampleOnly = 0x0,
  kApplyCorrection = 0x1,   // when correction is on
  kApplyMeasurement = 0x2,  // when a measurement filter is designed
  kWriteBack = 0x4,         // the filtered record replaces i (and q when given)
  kNoPoll = 0x100,          // do not poll the running flag after each block
};

inline constexpr int kMaxFilterFactor = 16;

// Filters count samples of (i, q); q may be null (a real record). factor 0 or 1: no resampling;
// 2..16: count * factor samples. Output goes to outI/outQ (either may be null) when the factor
// is 1 or more, and back into i/q with kWriteBack. Without kWriteBack and a factor of 0 nothing
// is asked for and nothing is done. Returns 0, or -1 for a null i, a negative count or a factor
// outside 0..16.
int filterStage(double* i, double* q, unsigned mode, int factor, int count, double* outI, double* outQ);

}  // namespace varnok
