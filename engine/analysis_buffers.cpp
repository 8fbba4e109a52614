/*
 * Holds the one buffer set and signal descriptor that all callers share.
 */
#include "analysis_buffers.h"

namespace varnok {

namespace {
SignalBuffers theBuffers;
AnalysisSignal theSignal;
}  // namespace

SignalBuffers& signalBuffers() {
  return theBuffers;
}
AnalysisSignal& analysisSignal() {
  return theSignal;
}

}  // namespace varnok
