// RBWFilter: the resolution-bandwidth filter of a hardware filter stage. A 40-point window used as
// a low-pass FIR whose width follows the RBW: a Gaussian window for the wide RBWs at the native
// rate, a Kaiser window otherwise; for the hardware it is scaled to a power-of-two gain and
// quantised to signed fixed-point words.
//
// Rates and RBWs must be positive and finite, and an RBW of a design at most GetMaxRBW(rate);
// designs take at least 40 taps and words of 2 to 32 bits. Anything else throws 8005 before an
// output or the kept design changes.
#pragma once

#include "dspl/export.h"
#include "dspl/vectors.h"
#include "dspl/windows.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API RBWFilter {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  // firstRate is only kept; samplingRate is the native rate of the data.
  RBWFilter(float firstRate, float samplingRate);
  virtual ~RBWFilter();
  RBWFilter(const RBWFilter&) = default;
  RBWFilter& operator=(const RBWFilter&) = default;

  // 0.4 times the sampling rate.
  float GetMaxRBW() const;
  // 0.4 times the sampling rate when rate is the sampling rate, else 0.1 times rate.
  float GetMaxRBW(float rate) const;
  static double GetMaxRBW(double rate);
  static double GetMaxRBW(double rate, double nativeRate);

  // The smallest power of two D that brings 0.05 * rate / D below rbw (at the native rate; at
  // another rate to rbw or below), and decimatedRate = rate / D. At the native rate an RBW above
  // 0.05 times that rate needs no decimation. A factor above 2^62 would be needed: 8005.
  void GetDecimationFactor(long long& factor, float& decimatedRate, float rate, float rbw) const;
  static void GetDecimationFactor(long long& factor, double& decimatedRate, double rate, double rbw,
                                  double nativeRate);
  static void GetDecimationFactor(long long& factor, double& decimatedRate, double rate, double rbw);

  // The real design: the 40 window values in the middle of tapCount taps.
  void Apply(VecReal32& coefficients, float rate, float rbw, int tapCount);
  // The hardware design: the real design with its peak at 1 and its sum at a power of two,
  // quantised to bits-bit two's complement words.
  void Apply(VecUInt32& words, float rate, float rbw, int tapCount, int bits);
  // Gain and delay of the last hardware design.
  void GetProperties(float& gain, float& delay) const;

  // A pass-through of tapCount (at least 1) taps: 1 and then zeros.
  void GetDefaultCoef(VecReal32& coefficients, int tapCount) const;
  // The pass-through quantised; it replaces the kept hardware coefficients.
  void GetDefaultCoef(VecUInt32& words, int tapCount, int bits);
  void GetDefaultProperties(float& gain, float& delay) const;

 private:
  float GetKaiserPara(float r) const;
  float GetGaussPara(float r) const;
  void CheckDesign(float rate, float rbw, int tapCount) const;
  void Design(VecReal32& coefficients, float rate, float rbw, int tapCount);
  void GetFPGAGain(VecReal32& out, float& gain, const VecReal32& coefficients) const;
  void QuantCoef(VecUInt32& words, const VecReal32& coefficients, int bits) const;

  float firstRate;
  float samplingRate;
  int tapCount = 0;
  VecReal32 hardwareCoefficients;
  VecReal32 placedCoefficients;
  VecReal32 windowCoefficients;
  GaussWindow gaussWindow;
  KaiserWindow kaiserWindow;
  float hardwareGain = 1;
};

}  // namespace DSPL
