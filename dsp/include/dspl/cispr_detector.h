// CISPRDetector: the quasi-peak, CISPR average and CISPR peak detectors of EMI measurements,
// applied across the blocks of one tuning bin by bin, and the acquisition plan of the CISPR bands.
#pragma once

#include "dspl/dsp_types.h"
#include "dspl/export.h"
#include "dspl/vectors.h"
#include "dspl/windows.h"

namespace DSPL {

class UnitTestRecorder;

class DSPL_API CISPRDetector {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  // Binds the detector to the band of f (Hz) and plans the acquisition for that band's
  // 6 dB bandwidth, so that a quasi-peak measurement always has a block time.
  explicit CISPRDetector(double f = 1e9);
  virtual ~CISPRDetector();
  CISPRDetector(const CISPRDetector&) = default;
  CISPRDetector& operator=(const CISPRDetector&) = default;

  static bool IsCISPRDetector(DetectorType d);
  // Bandwidth and limits of f's band; quasi-peak fixes both limits at the bandwidth.
  static void Get6dBBW(double& bw, double& low, double& high, double f, DetectorType d);

  // Block time and block count for f and rbw; the detector moves to f's band (time constants
  // included) and keeps f, rbw, the block time and the count.
  void GetHWAcqParameters(double& blockTime, int& blocks, double f, double rbw);
  void GetHWAcqParameters(double& blockTime, int& blocks, double rbw);
  void GetHWAcqParameters(int& blocks, double rbw);

  // One block (block = 0 .. blocks-1) of detector d; other detectors leave out as it was.
  void Apply(VecReal32& out, const VecReal32& in, int block, int blocks, DetectorType d);
  // The meter output of the last quasi-peak block, before the hold.
  void GetQPBuf(VecReal32& out) const;

  double GetFrequency() const { return f; }
  double GetBlockTime() const { return blockTime; }
  int GetBlocks() const { return blockCount; }

 private:
  struct Section {
    float b0, b1, a0, a1;
  };

  static void Get6dBRange(double& bw, double& low, double& high, double f);
  static void GetTimeConstants(double& tc, double& td, double& tm, double f);
  static void EstimateAcqParas(double& t, double& nd, double a, double b, double c);
  static Section GetQPChargeCoef(double dt, double tau);
  static Section GetQPDischargeCoef(double dt, double tau);
  static float DoIIR(float& xState, float& yState, const Section& s, float x);
  void QPInit(const VecReal32& in);
  void ApplyQP(VecReal32& out, const VecReal32& in);
  void ApplyAverage(VecReal32& out, const VecReal32& in, int block, int blocks);

  double tauCharge, tauDischarge, tauMeter;
  double f;
  double rbw = 0;
  double blockTime = 0;
  int blockCount = 0;
  VecReal32 peakHold;
  VecReal64 averageSum;
  CISPR6dBWindow window;
  Section charge{}, discharge{}, meter{};
  VecReal32 chargeIn, chargeOut, dischargeIn, dischargeOut;
  VecReal32 meter1In, meter1Out, meter2In, meter2Out;
  VecReal32 lastOutput, heldValue, chargeDischargeOutput, firstMeterOutput, qpHold, meterOutput;
};

}  // namespace DSPL
