// The IS-95 table filters and the C4FM reverse shaping filter.
#include "dspl/is95_filters.h"

#include <cmath>
#include <iterator>

#include "dspl/transforms.h"
#include "filter_design.h"

namespace DSPL {
namespace {

#include "is95_tables.inc"

using detail::IsPositiveFinite;
using detail::RequireDesign;

// The array type supplies the tap count, so a table cannot disagree with its length; the delay is
// the index of the middle tap.
template <std::size_t N>
constexpr IS95Table TableOf(const float (&taps)[N]) {
  return {taps, static_cast<int>(N), static_cast<int>((N - 1) / 2)};
}

// The position in this list selects the entry in each table array below, so all four lists must
// keep the same order and length.
constexpr int kRatios[] = {2, 4, 8, 16};
constexpr IS95Table kReferenceTables[] = {TableOf(kReference2), TableOf(kReference4), TableOf(kReference8),
                                          TableOf(kReference16)};
constexpr IS95Table kTransmitTables[] = {TableOf(kTransmit2), TableOf(kTransmit4), TableOf(kTransmit8),
                                         TableOf(kTransmit16)};
constexpr IS95Table kEqualisedTables[] = {TableOf(kEqualised2), TableOf(kEqualised4), TableOf(kEqualised8),
                                          TableOf(kEqualised16)};

constexpr double kC4FMSymbolRate = 4800.0;
constexpr int kLongestC4FM = 1 << 24;

int RatioOf(float samplingRate, float rate) {
  RequireDesign(IsPositiveFinite(samplingRate) && IsPositiveFinite(rate));
  // Rounds to the nearest whole ratio: 7.9 becomes 8.
  const double ratio = std::trunc(static_cast<double>(samplingRate) / rate + 0.5);
  // A ratio above 16 becomes 0, which matches no table; this also keeps huge values away from the
  // cast.
  return ratio <= kRatios[std::size(kRatios) - 1] ? static_cast<int>(ratio) : 0;
}

}  // namespace

// The array is held by pointer, so it must outlive the filter and have an entry for each supported
// ratio.
IS95Filter::IS95Filter(FIRFilterTypeTag filterType, const IS95Table* filterTables) : tables(filterTables) {
  type = filterType;
}

IS95Filter::~IS95Filter() = default;

const IS95Table* IS95Filter::Find(int ratio) const {
  for (std::size_t i = 0; i < std::size(kRatios); ++i) {
    if (kRatios[i] == ratio) return &tables[i];
  }
  return nullptr;
}

// An unsupported ratio is answered with 0 here, whereas SetParameters throws for it.
int IS95Filter::GetRecommendedTapSize(float samplingRate, float rate, float) {
  const IS95Table* table = Find(RatioOf(samplingRate, rate));
  return table != nullptr ? table->count : 0;
}

// The tables fix both shape and length, so the parameter and the requested count are ignored.
void IS95Filter::SetParameters(float samplingRate, float rate, float, int) {
  SetParameters(RatioOf(samplingRate, rate));
}

// Finds the table before touching any member, so a refused ratio leaves the old taps. The ratio is
// recorded, but not the rates it came from.
void IS95Filter::SetParameters(int ratio) {
  const IS95Table* table = Find(ratio);
  RequireDesign(table != nullptr);
  realTaps.Import(table->taps, table->count);
  tapCount = table->count;
  delay = static_cast<float>(table->delay);
  oversamplingRatio = ratio;
}

IS95TXMeasurementFilter::IS95TXMeasurementFilter()
    : IS95Filter(FILTER_IS95_TX_MEASUREMENT, kTransmitTables) {}

IS95TXEQMeasurementFilter::IS95TXEQMeasurementFilter()
    : IS95Filter(FILTER_IS95_TX_EQ_MEASUREMENT, kEqualisedTables) {}

IS95ReferenceFilter::IS95ReferenceFilter() : IS95Filter(FILTER_IS95_REFERENCE, kReferenceTables) {}

C4FMReverseShapingFilter::C4FMReverseShapingFilter() {
  type = FILTER_C4FM_REVERSE_SHAPING;
}

C4FMReverseShapingFilter::~C4FMReverseShapingFilter() = default;

int C4FMReverseShapingFilter::GetRecommendedTapSize(float newSamplingRate, float rate, float) {
  RequireDesign(IsPositiveFinite(newSamplingRate) && IsPositiveFinite(rate));
  // Twenty symbols are the starting length. At 10 samples per symbol t is 200, p grows to 256 and
  // the answer is 255, which C4FMFilterTap serves with a transform of length 256.
  const double t = std::trunc(20.0 * newSamplingRate / rate);
  if (t < 3) return 1;
  RequireDesign(t <= kLongestC4FM);
  int p = 2;
  while (p < t) p *= 2;
  return p - 1;
}

void C4FMReverseShapingFilter::SetParameters(float newSamplingRate, float rate, float, int newTapCount) {
  RequireDesign(IsPositiveFinite(newSamplingRate) && IsPositiveFinite(rate) && newTapCount >= 1 &&
                newTapCount <= kLongestC4FM);
  const float T = detail::PeriodOf(rate);
  const float Ts = detail::PeriodOf(newSamplingRate);
  // The rounded ratio later divides the taps, so it must be at least 1. The periods are tested as
  // well because the reciprocal of a tiny rate can overflow to infinity.
  RequireDesign(IsPositiveFinite(T) && IsPositiveFinite(Ts) &&
                std::trunc(T / static_cast<double>(Ts) + 0.5) >= 1);
  // The design goes into a local vector, so an exception leaves the present filter intact.
  VecReal32 taps;
  C4FMFilterTap(taps, T, Ts, newTapCount);
  samplingRate = newSamplingRate;
  symbolRate = rate;
  tapCount = newTapCount;
  realTaps.Import(taps.GetPtr(), taps.GetSize());
  delay = (newTapCount - 1) * 0.5f;
}

void C4FMReverseShapingFilter::C4FMFilterTap(VecReal32& taps, float symbolPeriod, float samplePeriod, int n) {
  const double k = static_cast<double>(symbolPeriod) / samplePeriod;
  int length = 2;
  int order = 1;
  // Keeps length equal to 2 to the power of order while finding the shortest transform that holds
  // n taps.
  while (length < n) {
    length *= 2;
    ++order;
  }
  // Bin spacing on a scale where the symbol rate is 4800: 10 samples per symbol and length 256
  // give 187.5.
  const double step = k * kC4FMSymbolRate / length;
  VecCplx32 spectrum(length);
  spectrum.SetZero();
  // Bin 0 is set directly, since the formula would divide zero by zero; the limit of sin(u)/u is
  // 1.
  spectrum[0] = {static_cast<float>(k), 0.0f};
  double f = 0.0;
  for (int i = 1; i < length / 2; ++i) {
    f += step;
    // The response ends at its first null and later bins stay zero. With a spacing of 187.5, bin
    // 25 is the last one filled.
    if (f >= kC4FMSymbolRate) break;
    const double u = M_PI * f / kC4FMSymbolRate;
    const float value = static_cast<float>(k * std::sin(u) / u);
    spectrum[i] = {value, 0.0f};
    // Equal real values at mirrored bins make the inverse transform real and symmetric, so reading
    // just the real parts below is enough.
    spectrum[length - i] = {value, 0.0f};
  }
  VecCplx32 x;
  FFT(order).Inverse(x, spectrum);
  taps.Resize(n);
  taps.SetZero();
  const int c = (n - 1) / 2;
  const auto rounded = static_cast<float>(std::trunc(k + 0.5));
  taps[c] = x[0].re / rounded;
  // Negative times sit at the end of the transform output, hence length − i. The loop stops before
  // c, so with 255 taps the outermost ones, 0 and 254, remain zero.
  for (int i = 1; i < c; ++i) {
    taps[c + i] = x[i].re / rounded;
    taps[c - i] = x[length - i].re / rounded;
  }
}

}  // namespace DSPL
