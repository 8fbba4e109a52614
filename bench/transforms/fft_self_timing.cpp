// The FFT's own timing series and load loop, for manual runs (never from CI):
//   fft_self_timing          the series of sizes from 64 to 2^24 points, logged by the recorder
//   fft_self_timing COUNT ORDER   COUNT transforms of 2^ORDER points
//   fft_self_timing --loop   transforms of 2^24 points until the process is interrupted
#include <cstdlib>
#include <cstring>

#include "dspl/exception.h"
#include "dspl/transforms.h"
#include "dspl/unit_test_recorder.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--loop") == 0) {
    DSPL::FFT::UnitLoopTest();
  }
  DSPL::UnitTestRecorder recorder;
  try {
    if (argc == 3) {
      DSPL::FFT::UnitTimeTest(recorder, std::atoi(argv[1]), std::atoi(argv[2]));
    } else {
      DSPL::FFT::UnitTimeTest(recorder);
    }
  } catch (const DSPL::DSPLException& exception) {
    exception.Report();
    return 1;
  }
  recorder.DisplaySummary();
  return 0;
}
