// The static signal buffers of an analysis and the signal that its stages read.
#pragma once

#include "engine_limits.h"

namespace varnok {

struct SignalBuffers {
  // Working copies of the caller's arrays: an analysis changes them and hands them back only
  // when it succeeds.
  double recordI[kMaxRecord];
  double recordQ[kMaxRecord];
  double referenceI[kMaxRecord];
  double referenceQ[kMaxRecord];
  // The record oversampled by the analysis factor.
  double oversampledI[kMaxOversampled];
  double oversampledQ[kMaxOversampled];
  // Magnitude and unwrapped phase of a record, and natural-spline coefficients.
  double magnitude[kMaxOversampled + 1];
  double phase[kMaxOversampled + 1];
  double splineA[kMaxOversampled + 1];
  double splineB[kMaxOversampled + 1];
};

SignalBuffers& signalBuffers();

// The signal that synchronisation and symbol sampling read: the record itself (factor 1) or
// the oversampled arrays, count * factor samples.
struct AnalysisSignal {
  const double* i;
  const double* q;
  int factor;
  int count;  // input samples
};

AnalysisSignal& analysisSignal();

}  // namespace varnok
