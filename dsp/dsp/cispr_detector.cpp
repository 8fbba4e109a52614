/*
 * Weights blocks of values, element by element, with the CISPR quasi-peak, average or peak
 * detector, and chooses bandwidths, time constants and block timing from the frequency.
 * GetHWAcqParameters stores the block time, and block 0 of a quasi-peak run turns it into filter
 * coefficients, so the timing must be set before that block. Apply then takes the blocks in order:
 * block 0 resets the chosen detector's state, and later blocks build on what the member vectors
 * hold.
 */
#include "dspl/cispr_detector.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace DSPL {
namespace {

struct Band {
  double upper;  // the band holds frequencies up to and including this one
  bool upperIncluded;
  double bw, low, high;
  double tc, td, tm;
};

// The rows are searched in order and the first match wins, so the upper limits must rise. At 150
// kHz the first row excludes its limit and the second applies (bw 9000); at 30 MHz the second
// still applies.
constexpr Band kBands[] = {
    {150e3, false, 200, 10, 1000, 0.045, 0.5, 0.16},
    {30e6, true, 9000, 1000, 10000, 0.001, 0.16, 0.16},
    {1e9, true, 120000, 10000, 500000, 0.001, 0.55, 0.1},
    {INFINITY, true, 1e6, 1e5, 1e7, 0.001, 0.55, 0.1},
};

const Band& BandOf(double f) {
  for (const Band& b : kBands)
    if (f < b.upper || (b.upperIncluded && f == b.upper)) return b;
  // Reached when no comparison holds, as for a NaN frequency.
  return kBands[std::size(kBands) - 1];
}

// The share of the charge time constant that one block may last.
constexpr double kChargeShare = 0.34557519963884786;

void ZeroSized(VecReal32& v, int n) {
  v.Resize(n);
  v.SetZero();
}

}  // namespace

CISPRDetector::CISPRDetector(double f) : f(f) {
  GetTimeConstants(tauCharge, tauDischarge, tauMeter, f);
  double bw, low, high;
  Get6dBRange(bw, low, high, f);
  double t;
  int n;
  // The returned time and count are dropped here; the call is made for the block timing it stores.
  GetHWAcqParameters(t, n, f, bw);
}

CISPRDetector::~CISPRDetector() = default;

bool CISPRDetector::IsCISPRDetector(DetectorType d) {
  return d == DETECTOR_CISPR_QUASI_PEAK || d == DETECTOR_CISPR_AVERAGE || d == DETECTOR_CISPR_PEAK;
}

void CISPRDetector::Get6dBRange(double& bw, double& low, double& high, double f) {
  const Band& b = BandOf(f);
  bw = b.bw;
  low = b.low;
  high = b.high;
}

void CISPRDetector::Get6dBBW(double& bw, double& low, double& high, double f, DetectorType d) {
  Get6dBRange(bw, low, high, f);
  // Quasi-peak allows no choice of bandwidth, so the range shrinks to the band's own value.
  if (d == DETECTOR_CISPR_QUASI_PEAK) low = high = bw;
}

void CISPRDetector::GetTimeConstants(double& tc, double& td, double& tm, double f) {
  const Band& b = BandOf(f);
  tc = b.tc;
  td = b.td;
  tm = b.tm;
}

// The block time t is a share of the charge time constant a, but at least c; nd, the time to
// cover, is four discharge time constants b.
void CISPRDetector::EstimateAcqParas(double& t, double& nd, double a, double b, double c) {
  t = a * kChargeShare;
  if (c > t) t = c;
  nd = 4 * b;
}

void CISPRDetector::GetHWAcqParameters(double& time, int& blocks, double newF, double newRbw) {
  f = newF;
  rbw = newRbw;
  GetTimeConstants(tauCharge, tauDischarge, tauMeter, f);
  double nd;
  EstimateAcqParas(time, nd, tauCharge, tauDischarge, window.GetEffectiveRBWScaling() / rbw);
  // Adding 1 before truncating makes the blocks outlast nd. With tauCharge 0.045 and tauDischarge
  // 0.5, time is 0.01555 unless the window needs longer, nd is 2, and 128.6 + 1 gives 129 blocks.
  blocks = static_cast<int>(std::trunc(nd / time + 1));
  blockTime = time;
  blockCount = blocks;
}

void CISPRDetector::GetHWAcqParameters(double& time, int& blocks, double newRbw) {
  GetHWAcqParameters(time, blocks, f, newRbw);
}

void CISPRDetector::GetHWAcqParameters(int& blocks, double newRbw) {
  double time;
  GetHWAcqParameters(time, blocks, f, newRbw);
}

// A one-pole low-pass: y moves towards x by the share 1 - e per block. With dt / tau = 0.3456, e
// is 0.708, so a step from 0 to 1 gives 0.292, then 0.499.
CISPRDetector::Section CISPRDetector::GetQPChargeCoef(double dt, double tau) {
  const float e = static_cast<float>(std::exp(-dt / tau));
  return {1.0f - e, 0.0f, 1.0f, -e};
}

// Fed a constant h from zeroed state, this gives e·h, then e²·h and so on: the b1 term cancels the
// input after the first step, leaving a pure decay.
CISPRDetector::Section CISPRDetector::GetQPDischargeCoef(double dt, double tau) {
  const float e = static_cast<float>(std::exp(-dt / tau));
  return {e, -e, 1.0f, -e};
}

// One step of a first-order section, summed in double and stored as float. The caller owns both
// states, so each element has its own filter.
float CISPRDetector::DoIIR(float& xState, float& yState, const Section& s, float x) {
  const double y =
      static_cast<double>(s.b1) * xState + static_cast<double>(s.b0) * x - static_cast<double>(s.a1) * yState;
  xState = x;
  yState = static_cast<float>(y);
  return yState;
}

void CISPRDetector::QPInit(const VecReal32& in) {
  charge = GetQPChargeCoef(blockTime, tauCharge);
  discharge = GetQPDischargeCoef(blockTime, tauDischarge);
  meter = GetQPChargeCoef(blockTime, tauMeter);
  const int n = in.GetSize();
  for (VecReal32* v :
       {&chargeIn, &chargeOut, &dischargeIn, &dischargeOut, &meter1In, &meter1Out, &meter2In, &meter2Out,
        &lastOutput, &heldValue, &chargeDischargeOutput, &firstMeterOutput, &qpHold, &meterOutput})
    ZeroSized(*v, n);
}

// Each element charges while the input exceeds the last output and otherwise discharges; the
// result passes two equal meter filters in series, and the largest reading since block 0 is
// returned.
void CISPRDetector::ApplyQP(VecReal32& out, const VecReal32& in) {
  const int n = std::min(in.GetSize(), qpHold.GetSize());
  out.Resize(n);
  for (int i = 0; i < n; ++i) {
    const float x = in[i];
    float y;
    if (lastOutput[i] < x) {
      y = DoIIR(chargeIn[i], chargeOut[i], charge, x);
      heldValue[i] = y;
      // Zeroed state makes the next discharge start its decay from the value just held.
      dischargeIn[i] = 0;
      dischargeOut[i] = 0;
    } else {
      y = DoIIR(dischargeIn[i], dischargeOut[i], discharge, heldValue[i]);
      chargeIn[i] = 0;
      // Charging resumes from the decayed level instead of from zero.
      chargeOut[i] = y;
    }
    lastOutput[i] = y;
    chargeDischargeOutput[i] = y;
    const float m1 = DoIIR(meter1In[i], meter1Out[i], meter, y);
    firstMeterOutput[i] = m1;
    const float m = DoIIR(meter2In[i], meter2Out[i], meter, m1);
    meterOutput[i] = m;
    qpHold[i] = std::max(qpHold[i], m);
    out[i] = qpHold[i];
  }
}

void CISPRDetector::Apply(VecReal32& out, const VecReal32& in, int block, int blocks, DetectorType d) {
  switch (d) {
    case DETECTOR_CISPR_QUASI_PEAK:
      if (block == 0) QPInit(in);
      ApplyQP(out, in);
      break;
    case DETECTOR_CISPR_AVERAGE:
      ApplyAverage(out, in, block, blocks);
      break;
    case DETECTOR_CISPR_PEAK:
      if (block == 0) {
        peakHold = in;
      } else {
        // If a later block is shorter, the held values beyond its end stay as they were.
        const int n = std::min(in.GetSize(), peakHold.GetSize());
        for (int i = 0; i < n; ++i) peakHold[i] = std::max(peakHold[i], in[i]);
      }
      out = peakHold;
      break;
    default:
      break;
  }
}

// The running sum is kept in double precision: a float sum of thousands of blocks drifts by several
// parts in 1e5, so that the average of a steady input would not equal the input.
void CISPRDetector::ApplyAverage(VecReal32& out, const VecReal32& in, int block, int blocks) {
  if (block == 0) {
    averageSum.Resize(in.GetSize());
    averageSum.SetZero();
  }
  const int n = std::min(in.GetSize(), averageSum.GetSize());
  for (int i = 0; i < n; ++i) averageSum[i] += in[i];
  // Until the last block the output is the undivided sum: three blocks of 2 give 2, 4, then 6 / 3
  // = 2.
  const double divisor = block == blocks - 1 ? static_cast<float>(blocks) : 1.0;
  out.Resize(averageSum.GetSize());
  for (int i = 0; i < out.GetSize(); ++i) out[i] = static_cast<float>(averageSum[i] / divisor);
}

void CISPRDetector::GetQPBuf(VecReal32& out) const {
  // This is the latest meter reading, which may fall again, unlike the held maximum that ApplyQP
  // returns.
  out = meterOutput;
}

}  // namespace DSPL
