// Enumerations shared by the spectrum, detector and utility blocks.
#pragma once

namespace DSPL {

// How the samples of one trace point are folded into one value.
enum DetectorType : int {
  DETECTOR_AVERAGE = 0,
  DETECTOR_PEAK = 1,
  DETECTOR_MINIMUM = 2,
  DETECTOR_PEAK_AND_MINIMUM = 3,
  DETECTOR_RMS = 4,
  DETECTOR_SAMPLE = 5,
  DETECTOR_CISPR_QUASI_PEAK = 6,
  DETECTOR_CISPR_AVERAGE = 7,
  DETECTOR_CISPR_PEAK = 8,
};

// Output unit of a spectrum. Spectrum: 0 dB of magnitude, anything else linear magnitude.
// SteppedSpectrum: 0 dB, 1 dB plus 10, anything else linear.
enum PowerUnit : int {
  POWER_UNIT_DB = 0,
  POWER_UNIT_DB_PLUS_10 = 1,
  POWER_UNIT_LINEAR = 2,
};

}  // namespace DSPL
