// DSPUtils: convolution, cross-correlation, window-method FIR design, moving average and
// derivatives. The sums run in the numerics layer, directly or through FFT transforms.
#include <algorithm>
#include <vector>

#include "destination.h"
#include "dspl/dsp_utils.h"
#include "dspl/exception.h"
#include "numerics/convolution.h"
#include "numerics/fir_design.h"

namespace DSPL {
namespace {

// Computes convolutions, correlations, windowed FIR designs, moving means and first differences
// behind thin public overloads. Conv and CrossCorr both end in ConvolveParts, whose overloads pick
// the numerics routine for the element type, while CrossCorr2 sums its lags directly. Conv,
// MovingAverage and Derivative write through Produce, and the correlations finish their sums in
// local storage first, so in all of them the destination may also be a source.
void ConvolveParts(const float* a, int na, const float* b, int nb, float* out) {
  numerics::Convolve(a, na, b, nb, out);
}
void ConvolveParts(const double* a, int na, const double* b, int nb, double* out) {
  numerics::Convolve(a, na, b, nb, out);
}
void ConvolveParts(const Cplx32* a, int na, const Cplx32* b, int nb, Cplx32* out) {
  // Complex arrays are handed over as interleaved real and imaginary floats, while na and nb
  // remain counts of complex elements.
  numerics::ConvolveComplex(reinterpret_cast<const float*>(a), na, reinterpret_cast<const float*>(b), nb,
                            reinterpret_cast<float*>(out));
}

template <class V>
void ConvolveInto(V& dst, const V& a, const V& b) {
  const int na = a.GetSize();
  const int nb = b.GetSize();
  // Without this case an empty input would still ask for na + nb - 1 elements, for example 2 from
  // lengths 0 and 3.
  if (na == 0 || nb == 0) {
    dst.Resize(0);
    return;
  }
  detail::Produce(
      dst, na + nb - 1, [&](auto* out) { ConvolveParts(a.GetPtr(), na, b.GetPtr(), nb, out); }, a, b);
}

// The real overload changes nothing; it lets CorrelateInto serve real and complex vectors with the
// same code.
float Conjugate(float x) {
  return x;
}
Cplx32 Conjugate(Cplx32 z) {
  return {z.re, -z.im};
}

// The correlation as the convolution of a with b reversed and conjugated: lag k is element
// k + nb − 1 of that convolution.
template <class V>
void CorrelateInto(V& dst, const V& a, const V& b) {
  using T = detail::ElementOf<V>;
  const int na = a.GetSize();
  const int nb = b.GetSize();
  const int longer = std::max(na, nb);
  // The output is symmetric about lag 0, which sits at index longer - 1, and the shorter input
  // counts as padded with zeros.
  const int n = longer > 0 ? 2 * longer - 1 : 0;
  // If just one input is empty, conv stays empty and the output is 2 × longer - 1 zeros.
  std::vector<T> conv(na > 0 && nb > 0 ? static_cast<std::size_t>(na + nb - 1) : 0);
  if (!conv.empty()) {
    std::vector<T> reversed(static_cast<std::size_t>(nb));
    const T* y = b.GetPtr();
    for (int j = 0; j < nb; ++j) reversed[static_cast<std::size_t>(j)] = Conjugate(y[nb - 1 - j]);
    ConvolveParts(a.GetPtr(), na, reversed.data(), nb, conv.data());
  }
  // Maps output index m to convolution index m + shift. For na = 4 and nb = 2 the output has 7
  // elements, conv has 5 and shift is -2: outputs 0 and 1 are zero, and lag 0 at m = 3 reads
  // conv[1], which is nb - 1.
  const int shift = nb - longer;
  // Resized only now because dst may be a or b, and both have been read completely by this point.
  dst.Resize(n);
  T* out = dst.GetPtr();
  for (int m = 0; m < n; ++m) {
    const int p = m + shift;
    out[m] = p >= 0 && p < static_cast<int>(conv.size()) ? conv[static_cast<std::size_t>(p)] : T{};
  }
}

template <class V, class T>
void Design(V& taps, int n, numerics::FilterBand band, double low, double high) {
  // A negative n is clamped for the buffer only, since converted to size_t it would be huge; the
  // designer still receives the original n.
  std::vector<double> design(static_cast<std::size_t>(std::max(n, 0)));
  // The design runs in double for both precisions, and a rejected one throws before taps is
  // changed.
  if (!numerics::DesignWindowedSinc(design.data(), n, band, low, high)) {
    throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  }
  taps.Resize(n);
  std::transform(design.begin(), design.end(), taps.GetPtr(), [](double t) { return static_cast<T>(t); });
}

// Centred means of width points; the border points keep the source values.
template <class V>
void MovingMean(V& dst, const V& src, int width) {
  if (width < 1) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  const int n = src.GetSize();
  // first is the number of points before the centre. Width 5 averages i - 2 to i + 2, width 4
  // averages i - 2 to i + 1. With n = 10 the last centres are 7 and 8, whose windows both end at
  // element 9. If width exceeds n, last falls below first and the result is a plain copy.
  const int first = width % 2 == 1 ? (width - 1) / 2 : width / 2;
  const int last = width % 2 == 1 ? n - (width - 1) / 2 - 1 : n - width / 2;
  detail::Produce(
      dst, n,
      [&](auto* out) {
        const auto* in = src.GetPtr();
        std::copy_n(in, n, out);
        for (int i = first; i <= last; ++i) {
          double sum = 0.0;
          // Sums the source rather than out, so means already written do not feed into later ones.
          for (int k = i - first; k < i - first + width; ++k) sum += in[k];
          out[i] = static_cast<detail::ElementOf<V>>(sum / width);
        }
      },
      src);
}

}  // namespace

void DSPUtils::CrossCorr(VecReal32& dst, const VecReal32& a, const VecReal32& b) {
  CorrelateInto(dst, a, b);
}
void DSPUtils::CrossCorr(VecCplx32& dst, const VecCplx32& a, const VecCplx32& b) {
  CorrelateInto(dst, a, b);
}

void DSPUtils::CrossCorr2(VecCplx32& dst, const VecCplx32& a, const VecCplx32& b) {
  const int na = a.GetSize();
  const int nb = b.GetSize();
  // The size dst has on entry selects how many lags are computed, starting at lag 0; dst is not
  // resized. Lags at or beyond a's length stay zero.
  std::vector<Cplx32> lags(static_cast<std::size_t>(dst.GetSize()));
  for (int k = 0; k < dst.GetSize(); ++k) {
    double re = 0.0;
    double im = 0.0;
    for (int n = 0; n < nb && n + k < na; ++n) {
      const Cplx32 x = a[n + k];
      const Cplx32 y = b[n];
      // Adds x times the conjugate of y: for x = 1 + 2i and y = 3 + 4i the real part is 3 + 8 = 11
      // and the imaginary part 6 - 4 = 2.
      re += static_cast<double>(x.re) * y.re + static_cast<double>(x.im) * y.im;
      im += static_cast<double>(x.im) * y.re - static_cast<double>(x.re) * y.im;
    }
    lags[static_cast<std::size_t>(k)] = {static_cast<float>(re), static_cast<float>(im)};
  }
  std::copy(lags.begin(), lags.end(), dst.GetPtr());
}

void DSPUtils::Conv(VecReal32& dst, const VecReal32& a, const VecReal32& b) {
  ConvolveInto(dst, a, b);
}
void DSPUtils::Conv(VecReal64& dst, const VecReal64& a, const VecReal64& b) {
  ConvolveInto(dst, a, b);
}

void DSPUtils::LowPass(VecReal32& taps, float cutoff, int n) {
  // A low-pass has a single band edge, so the second edge is passed as 0.
  Design<VecReal32, float>(taps, n, numerics::FilterBand::LowPass, cutoff, 0.0);
}
void DSPUtils::LowPass(VecReal64& taps, double cutoff, int n) {
  Design<VecReal64, double>(taps, n, numerics::FilterBand::LowPass, cutoff, 0.0);
}
void DSPUtils::HighPass(VecReal32& taps, float cutoff, int n) {
  Design<VecReal32, float>(taps, n, numerics::FilterBand::HighPass, cutoff, 0.0);
}
void DSPUtils::HighPass(VecReal64& taps, double cutoff, int n) {
  Design<VecReal64, double>(taps, n, numerics::FilterBand::HighPass, cutoff, 0.0);
}
void DSPUtils::BandPass(VecReal32& taps, float low, float high, int n) {
  Design<VecReal32, float>(taps, n, numerics::FilterBand::BandPass, low, high);
}
void DSPUtils::BandPass(VecReal64& taps, double low, double high, int n) {
  Design<VecReal64, double>(taps, n, numerics::FilterBand::BandPass, low, high);
}

void DSPUtils::MovingAverage(VecReal32& dst, const VecReal32& src, int width) {
  MovingMean(dst, src, width);
}
void DSPUtils::MovingAverage(VecReal64& dst, const VecReal64& src, int width) {
  MovingMean(dst, src, width);
}

void DSPUtils::Derivative(VecReal32& dst, const VecReal32& src) {
  // The differences are not divided by a sample spacing; a caller that wants a rate has to scale
  // them.
  detail::FirstDifferences(dst, src);
}
void DSPUtils::Derivative(VecReal64& dst, const VecReal64& src) {
  detail::FirstDifferences(dst, src);
}
void DSPUtils::Derivative(VecCplx32& dst, const VecCplx32& src) {
  detail::FirstDifferences(dst, src);
}
void DSPUtils::Derivative(VecCplx64& dst, const VecCplx64& src) {
  detail::FirstDifferences(dst, src);
}

}  // namespace DSPL
