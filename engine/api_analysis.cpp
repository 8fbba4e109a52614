// The analysis entry and the stop request of the C interface.
#include "analysis_driver.h"
#include "run_control.h"
#include "scratch_arena.h"
#include "varnok.h"

using namespace varnok;

extern "C" {

int vxaAnalyzeIQData(double* i, double* q, double* refI, double* refQ, int count) {
  if (!i || !q || count < 0) return -1;
  beginAnalysis();
  int result = -1;
  try {
    result = analyseRecord(i, q, refI, refQ, count);
  } catch (const AnalysisAbort&) {
    result = -1;
  }
  endAnalysis();
  scratch().reset();
  return result;
}

int vxaInterrupt(void) {
  return requestStop() ? 0 : -1;
}

}  // extern "C"
