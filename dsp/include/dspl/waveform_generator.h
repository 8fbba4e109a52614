// Pulse shapes of digital modulation evaluated at given instants: raised cosine, root raised
// cosine, Gaussian, sinc, the rectangle convolved with a Gaussian, and the running integrals of
// that pulse and of the plain rectangle. Every function resizes out to t's length (instants in
// seconds) and writes one value per instant; t may be out.
//
// T is the symbol period (seconds), alpha the roll-off, B a bandwidth (Hz) and sigma the standard
// deviation of the Gaussian relative to T. T, B and sigma must be positive and finite, alpha
// within [0, 1]; anything else throws DSPL_INVALID_INPUT_PARAMETER before out is touched.
#pragma once

#include "dspl/export.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API WaveformGenerator {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  WaveformGenerator() = delete;

  // sinc(πt/T) cos(παt/T) / (1 − (2αt/T)²), 1 at t = 0, finite at 2αt/T = ±1.
  static void RaisedCosinePulse(VecReal32& out, float alpha, float T, const VecReal32& t);
  // (1/√T) [sin(π(1 − α)x) + 4αx cos(π(1 + α)x)] / [πx (1 − (4αx)²)], x = t/T, finite at x = 0
  // and at 4αx = ±1.
  static void RootRaisedCosinePulse(VecReal32& out, float alpha, float T, const VecReal32& t);
  // √(2π/ln 2) B exp(−2π²B²t²/ln 2): unit area.
  static void GaussianPulse(VecReal32& out, float B, const VecReal32& t);
  // 2B sinc(2πBt): the ideal low-pass of cut-off B, unit area.
  static void SincPulse(VecReal32& out, float B, const VecReal32& t);
  // The rectangle of width T and height 1/T convolved with a Gaussian of standard deviation
  // sigma·T: unit area, exactly 0 where |t| >= T/2 + 20 sigma T. Instants are expected in
  // increasing order (the plateaus are found by scanning from both ends).
  static void ConvGauss(VecReal32& out, float T, float sigma, const VecReal32& t);
  // The running integral of ConvGauss: exactly 0 for t <= −(T/2 + 10 sigma T), exactly 1 for
  // t >= T/2 + 10 sigma T, 0.5 at t = 0.
  static void IntegralConvGauss(VecReal32& out, float T, float sigma, const VecReal32& t);
  // The running integral of the rectangle: 0 for t <= −T/2, 1 for t >= T/2, t/T + 0.5 between.
  static void IntegralConvRect(VecReal32& out, float T, const VecReal32& t);
};

}  // namespace DSPL
