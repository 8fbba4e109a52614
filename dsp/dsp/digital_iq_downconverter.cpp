#include "dspl/digital_iq_downconverter.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "numerics/kaiser.h"

namespace DSPL {
namespace {

constexpr double kMinusTwoPi = -6.28318530717958;
constexpr double kPiSingle = 3.1415927410125732;
constexpr double kKaiserBeta = 6.0;
constexpr double kUsableBandwidth = 0.8;
// The longest filter: 20·M + 1 taps must stay within 0x7FFFFFF, so M stays below 2^23.
constexpr int kMaxFilterLength = 0x7FFFFFF;
constexpr double kLargestDecimationBound = 8388608.0;  // 2^23
constexpr double kLargestMinSpanDecimation = 6710886.0;
// The oscillator is computed afresh from its index every kAnchorSpacing samples and, between
// anchors, by one exact-angle rotation from a table: the phase never accumulates an error.
constexpr int kAnchorSpacing = 256;
// Input mixed ahead of the outputs at a time (at least; a long filter mixes L samples ahead).
constexpr int kMixBlock = 4096;

void Refuse() {
  throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

bool IsPositiveFinite(double x) {
  return std::isfinite(x) && x > 0;
}

// The largest power of two not above d (0 for d = 0).
std::int64_t LargestPowerOfTwoNotAbove(std::int64_t d) {
  std::int64_t p = 1;
  for (; d > 0; d /= 2) p *= 2;
  return p / 2;
}

struct Design {
  std::int64_t decimation;
  int filterLength;
  double outRate;
  double inCount;
  double delay;
};

Design Choose(double centre, double inRate, double span, int outCount) {
  if (!std::isfinite(centre) || !IsPositiveFinite(inRate) || !IsPositiveFinite(span) || outCount <= 0)
    Refuse();
  const double ratio = inRate / (span / kUsableBandwidth);
  if (!(ratio >= 1.0) || ratio >= kLargestDecimationBound) Refuse();
  Design d{};
  d.decimation = LargestPowerOfTwoNotAbove(static_cast<std::int64_t>(std::floor(ratio)));
  const std::int64_t length = 20 * d.decimation + 1;
  if (length > kMaxFilterLength) Refuse();
  d.filterLength = static_cast<int>(length);
  d.outRate = inRate / static_cast<double>(d.decimation);
  d.inCount = static_cast<double>(d.decimation) * outCount + (length - 1);
  d.delay = static_cast<double>(length - 1) / 2;
  return d;
}

// The input count as an int; a count beyond the int range (a long output at a narrow span) is
// reported as the largest int, which no single block can reach anyway.
int ReportedCount(double count) {
  return count >= INT_MAX ? INT_MAX : static_cast<int>(count);
}

using Lanes = float __attribute__((vector_size(32)));
using LaneOrder = int __attribute__((vector_size(32)));

// Lanes picked from the 16 of a and b (b's lanes numbered 8 … 15), in the compiler's own terms.
#if defined(__clang__)
#define PICK_LANES(a, b, ...) __builtin_shufflevector(a, b, __VA_ARGS__)
#else
#define PICK_LANES(a, b, ...) __builtin_shuffle(a, b, LaneOrder{__VA_ARGS__})
#endif

// Vectors travel by reference only: by value, their passing convention would differ between the
// instruction sets that the filter is compiled for.
void Accumulate(Lanes& sum, const float* h, const float* forward, const float* backward) {
  Lanes taps, ahead, behind;
  std::memcpy(&taps, h, sizeof taps);
  std::memcpy(&ahead, forward, sizeof ahead);
  std::memcpy(&behind, backward, sizeof behind);
  sum += taps * (PICK_LANES(behind, behind, 7, 6, 5, 4, 3, 2, 1, 0) + ahead);
}

// The lane sums of i0 + i1 and of q0 + q1, reduced together in a fixed order.
void SumLanes(const Lanes& i0, const Lanes& i1, const Lanes& q0, const Lanes& q1, float& i, float& q) {
  const Lanes a = i0 + i1;
  const Lanes b = q0 + q1;
  const Lanes halves =
      PICK_LANES(a, b, 0, 1, 2, 3, 8, 9, 10, 11) + PICK_LANES(a, b, 4, 5, 6, 7, 12, 13, 14, 15);
  const Lanes quarters = halves + PICK_LANES(halves, halves, 2, 3, 0, 1, 6, 7, 4, 5);
  const Lanes eighths = quarters + PICK_LANES(quarters, quarters, 1, 0, 3, 2, 5, 4, 7, 6);
  i = eighths[0];
  q = eighths[4];
}

#undef PICK_LANES

// The symmetric filter h over the L-sample windows wi and wq: Σ h[t]·(w[L−1−t] + w[t]) over the
// tap pairs plus h[c]·w[c] at the centre c = (L − 1)/2. Partial sums are kept per tap index
// modulo 16 (then modulo 8 and a fixed-order tail), so the result depends only on the window's
// contents.
__attribute__((target_clones("avx2", "default"))) void SymmetricFilter(const float* h, const float* wi,
                                                                       const float* wq, int length,
                                                                       float* result) {
  const int pairs = (length - 1) / 2;
  const int blocks16 = pairs / 16;
  const bool block8 = pairs % 16 >= 8;
  const int tailStart = 16 * blocks16 + (block8 ? 8 : 0);
  float tailI = 0;
  float tailQ = 0;
  for (int t = pairs - 1; t >= tailStart; --t) {
    tailI += h[t] * (wi[length - 1 - t] + wi[t]);
    tailQ += h[t] * (wq[length - 1 - t] + wq[t]);
  }
  Lanes i0{}, i1{}, q0{}, q1{};
  if (block8) {
    const int t = 16 * blocks16;
    Accumulate(i0, h + t, wi + t, wi + length - 8 - t);
    Accumulate(q0, h + t, wq + t, wq + length - 8 - t);
  }
  for (int t = 16 * (blocks16 - 1); t >= 0; t -= 16) {
    Accumulate(i1, h + t + 8, wi + t + 8, wi + length - 16 - t);
    Accumulate(q1, h + t + 8, wq + t + 8, wq + length - 16 - t);
    Accumulate(i0, h + t, wi + t, wi + length - 8 - t);
    Accumulate(q0, h + t, wq + t, wq + length - 8 - t);
  }
  float sumI, sumQ;
  SumLanes(i0, i1, q0, q1, sumI, sumQ);
  result[0] = sumI + tailI + h[pairs] * wi[pairs];
  result[1] = sumQ + tailQ + h[pairs] * wq[pairs];
}

// The oscillator from anchor (c0, s0) on, rotated by the table's angles, times the input.
__attribute__((target_clones("avx2", "default"))) void Mix(const float* x, int n, const double* cosTable,
                                                           const double* sinTable, double c0, double s0,
                                                           float* i, float* q) {
  for (int j = 0; j < n; ++j) {
    const float c = static_cast<float>(c0 * cosTable[j] - s0 * sinTable[j]);
    const float s = static_cast<float>(s0 * cosTable[j] + c0 * sinTable[j]);
    i[j] = c * x[j];
    q[j] = s * x[j];
  }
}

}  // namespace

DigitalIQDownconverter::DigitalIQDownconverter() = default;

DigitalIQDownconverter::~DigitalIQDownconverter() = default;

DigitalIQDownconverter::DigitalIQDownconverter(const DigitalIQDownconverter& o) = default;

DigitalIQDownconverter& DigitalIQDownconverter::operator=(const DigitalIQDownconverter& o) = default;

void DigitalIQDownconverter::SetParameters(double& outRateOut, int& inCountOut, double& delayOut,
                                           double newCentre, double newInRate, double newSpan,
                                           int newOutCount, bool queryOnly) {
  const bool unchanged =
      newCentre == centre && newInRate == inRate && newSpan == span && newOutCount == outCount;
  if (!queryOnly && unchanged) {
    outRateOut = outRate;
    inCountOut = ReportedCount(inCount);
    delayOut = delay;
    return;
  }
  const Design d = Choose(newCentre, newInRate, newSpan, newOutCount);
  outRateOut = d.outRate;
  inCountOut = ReportedCount(d.inCount);
  delayOut = d.delay;
  if (queryOnly) return;
  ready = false;
  centre = newCentre;
  outCount = newOutCount;
  inRate = newInRate;
  decimation = d.decimation;
  span = newSpan;
  outRate = d.outRate;
  inCount = d.inCount;
  delay = d.delay;
  filterLength = d.filterLength;
  DesignFilter();
  DesignOscillator();
  Flush();
  ready = true;
}

void DigitalIQDownconverter::DesignFilter() {
  const int n = filterLength;
  const int centreTap = (n - 1) / 2;
  const double alpha = static_cast<float>(2 * (kKaiserBeta / (n - 1)));
  const double c = centreTap;
  const double scale = numerics::BesselI0(alpha * c);
  const float tapSpacing = static_cast<float>(kPiSingle / static_cast<double>(decimation));
  taps.Resize(n);
  float* h = taps.GetPtr();
  double sum = 0;
  for (int i = 0; i <= centreTap; ++i) {
    const double offset = i - c;
    const float window =
        static_cast<float>(numerics::BesselI0(alpha * std::sqrt(c * c - offset * offset)) / scale);
    const float x = static_cast<float>(offset) * tapSpacing;
    const float sinc = x == 0.0f ? 1.0f : static_cast<float>(std::sin(static_cast<double>(x)) / x);
    h[i] = h[n - 1 - i] = sinc * window;
    sum += i == centreTap ? h[i] : 2.0 * h[i];
  }
  const float halfSum = static_cast<float>(sum / 2);
  for (int i = 0; i < n; ++i) h[i] /= halfSum;
}

void DigitalIQDownconverter::DesignOscillator() {
  omega = centre * kMinusTwoPi / inRate;
  anchor = {-1, 1.0, 0.0};
  oscillatorCos.Resize(kAnchorSpacing);
  oscillatorSin.Resize(kAnchorSpacing);
  for (int k = 0; k < kAnchorSpacing; ++k) {
    oscillatorCos[k] = std::cos(k * omega);
    oscillatorSin[k] = std::sin(k * omega);
  }
}

void DigitalIQDownconverter::Flush() {
  Flush(0);
}

void DigitalIQDownconverter::Flush(std::int64_t firstSample) {
  if (inRate < 0) return;
  written = firstSample;
  oscillatorIndex = firstSample + static_cast<std::int64_t>(delay);
  anchorOffset = static_cast<int>(oscillatorIndex % kAnchorSpacing);
  primed = false;
  lineFill = 0;
  nextWindow = 0;
  lineCapacity = filterLength - 1 + std::max(filterLength, kMixBlock);
  lineI.Resize(lineCapacity);
  lineQ.Resize(lineCapacity);
}

void DigitalIQDownconverter::RequestAbort() {
  abortRequested.value.store(true, std::memory_order_relaxed);
}

double DigitalIQDownconverter::GetMinRequiredSpan(double rate) {
  if (!IsPositiveFinite(rate)) Refuse();
  return rate / kLargestMinSpanDecimation * kUsableBandwidth;
}

DSPLErrorCodeTag DigitalIQDownconverter::Apply(VecCplx32& out, const VecReal32& in) {
  abortRequested.value.store(false, std::memory_order_relaxed);
  try {
    ApplyInternal(out, in);
  } catch (const DSPLException& e) {
    return e.code;
  }
  return DSPL_NO_ERROR;
}

void DigitalIQDownconverter::Feed(const float* in, int count) {
  while (count > 0) {
    const int n = std::min(count, kAnchorSpacing - anchorOffset);
    const std::int64_t anchorIndex = oscillatorIndex - anchorOffset;
    if (anchorIndex != anchor.index) {
      const double phase = static_cast<double>(anchorIndex) * omega;
      anchor = {anchorIndex, std::cos(phase), std::sin(phase)};
    }
    Mix(in, n, oscillatorCos.GetPtr() + anchorOffset, oscillatorSin.GetPtr() + anchorOffset, anchor.cos,
        anchor.sin, lineI.GetPtr() + lineFill, lineQ.GetPtr() + lineFill);
    in += n;
    count -= n;
    lineFill += n;
    written += n;
    oscillatorIndex += n;
    anchorOffset += n;
    if (anchorOffset == kAnchorSpacing) anchorOffset = 0;
  }
}

void DigitalIQDownconverter::Compact() {
  for (VecReal32* line : {&lineI, &lineQ})
    std::copy(line->GetPtr() + nextWindow, line->GetPtr() + lineFill, line->GetPtr());
  lineFill -= nextWindow;
  nextWindow = 0;
}

Cplx32 DigitalIQDownconverter::FilterOutput() const {
  float sums[2];
  SymmetricFilter(taps.GetPtr(), lineI.GetPtr() + nextWindow, lineQ.GetPtr() + nextWindow, filterLength,
                  sums);
  return {sums[0], sums[1]};
}

void DigitalIQDownconverter::ApplyInternal(VecCplx32& out, const VecReal32& in) {
  if (!ready) Refuse();
  const int size = in.GetSize();
  // The first output needs a whole filter of samples (an abort may have left some mixed in).
  if (!primed && std::int64_t{lineFill} + size < filterLength) Refuse();
  const int step = static_cast<int>(decimation);
  // At most size/M + 1 outputs, unless an abort left more mixed samples waiting than a filter's
  // worth: then one for each window start that the block completes.
  const std::int64_t completed = (std::int64_t{lineFill} + size - filterLength - nextWindow) / step + 1;
  out.Resize(static_cast<int>(std::max<std::int64_t>(size / step + 1, completed)));
  const float* x = in.GetPtr();
  int k = 0;
  for (int position = 0; position < size;) {
    if (lineFill == lineCapacity) Compact();
    const int n = std::min(lineCapacity - lineFill, size - position);
    Feed(x + position, n);
    position += n;
    while (nextWindow + filterLength <= lineFill) {
      if (abortRequested.value.load(std::memory_order_relaxed)) throw DSPLException(DSPL_ABORT);
      if (k >= out.GetSize()) Refuse();
      out[k++] = FilterOutput();
      nextWindow += step;
      primed = true;
    }
  }
  out.Truncate(0, k);
}

}  // namespace DSPL
