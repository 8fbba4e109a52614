#include "dspl/transforms.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "dspl/exception.h"
#include "numerics/elementwise.h"
#include "numerics/transforms.h"

namespace DSPL {

using numerics::Transform;
using numerics::TransformKind;

namespace {

bool IsScalingFlag(int flag) {
  return flag == FT_DIV_FWD_BY_N || flag == FT_DIV_INV_BY_N || flag == FT_DIV_BY_SQRTN ||
         flag == FT_NODIV_BY_ANY;
}

// The forward and inverse transforms that serve one plan kind.
struct KindTransforms {
  TransformKind forward;
  TransformKind inverse;
};

KindTransforms TransformsOf(FTType kind) {
  switch (kind) {
    case FT_REAL_32F:
      return {TransformKind::RealForward32, TransformKind::RealInverse32};
    case FT_CPLX_32F:
      return {TransformKind::ComplexForward32, TransformKind::ComplexInverse32};
    case FT_REAL_64F:
      return {TransformKind::RealForward64, TransformKind::RealInverse64};
    case FT_CPLX_64F:
      return {TransformKind::ComplexForward64, TransformKind::ComplexInverse64};
    default:
      throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  }
}

// Fills bins n/2+1 .. n-1 of a spectrum whose bins 0 .. n/2 hold the transform of a real signal.
template <class C>
void CompleteConjugateSymmetric(C* bins, int n) {
  for (int k = n / 2 + 1; k < n; ++k) bins[k] = {bins[n - k].re, -bins[n - k].im};
}

template <class T>
void Multiply(T* data, int scalars, T factor) {
  for (int i = 0; i < scalars; ++i) data[i] *= factor;
}

}  // namespace

struct FT::CacheEntry {
  int flag;
  DSPLAlgorithm algorithm;
  FTType kind;
  int length;
  CacheEntry* next;
  const Transform* forward;
  const Transform* inverse;
};

FT::FT() : algorithm(DSPL_ALG_HINT_FAST), flag(FT_DIV_INV_BY_N) {}

FT::FT(int flag, DSPLAlgorithm hint) : algorithm(hint), flag(flag) {
  if (!IsScalingFlag(flag)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

FT::~FT() {
  ClearCache();
}

FT::FT(const FT& o) : algorithm(o.algorithm), flag(o.flag) {}

FT& FT::operator=(const FT& o) {
  if (this != &o) {
    ClearCache();
    algorithm = o.algorithm;
    flag = o.flag;
  }
  return *this;
}

void FT::ClearCache() {
  while (cache) {
    CacheEntry* next = cache->next;
    delete cache;
    cache = next;
  }
}

int FT::CachedPlans() const {
  int count = 0;
  for (const CacheEntry* e = cache; e; e = e->next) ++count;
  return count;
}

const FT::CacheEntry& FT::GetSpec(int length, FTType kind) {
  for (const CacheEntry* e = cache; e; e = e->next)
    if (e->flag == flag && e->algorithm == algorithm && e->kind == kind && e->length == length) return *e;
  const KindTransforms t = TransformsOf(kind);
  cache = new CacheEntry{flag,
                         algorithm,
                         kind,
                         length,
                         cache,
                         &Transform::Get(t.forward, length),
                         &Transform::Get(t.inverse, length)};
  return *cache;
}

void FT::Scale(float* data, int scalars, int length, bool forward) const {
  if (flag == FT_DIV_BY_SQRTN)
    Multiply(data, scalars, static_cast<float>(1.0 / std::sqrt(static_cast<double>(length))));
  else if ((forward && flag == FT_DIV_FWD_BY_N) || (!forward && flag == FT_DIV_INV_BY_N))
    Multiply(data, scalars, 1.0f / static_cast<float>(length));
}

void FT::Scale(double* data, int scalars, int length, bool forward) const {
  if (flag == FT_DIV_BY_SQRTN)
    Multiply(data, scalars, 1.0 / std::sqrt(static_cast<double>(length)));
  else if ((forward && flag == FT_DIV_FWD_BY_N) || (!forward && flag == FT_DIV_INV_BY_N))
    Multiply(data, scalars, 1.0 / static_cast<double>(length));
}

void FT::Forward(VecCplx32& dst, const VecCplx32& src) {
  const int n = src.GetSize();
  dst.Resize(n);
  if (n == 0) return;
  GetSpec(n, FT_CPLX_32F).forward->Execute(src.GetPtr(), dst.GetPtr());
  Scale(&dst.GetPtr()->re, 2 * n, n, true);
}

void FT::Inverse(VecCplx32& dst, const VecCplx32& src) {
  const int n = src.GetSize();
  dst.Resize(n);
  if (n == 0) return;
  GetSpec(n, FT_CPLX_32F).inverse->Execute(src.GetPtr(), dst.GetPtr());
  Scale(&dst.GetPtr()->re, 2 * n, n, false);
}

void FT::Forward(VecCplx64& dst, const VecCplx64& src) {
  const int n = src.GetSize();
  dst.Resize(n);
  if (n == 0) return;
  GetSpec(n, FT_CPLX_64F).forward->Execute(src.GetPtr(), dst.GetPtr());
  Scale(&dst.GetPtr()->re, 2 * n, n, true);
}

void FT::Inverse(VecCplx64& dst, const VecCplx64& src) {
  const int n = src.GetSize();
  dst.Resize(n);
  if (n == 0) return;
  GetSpec(n, FT_CPLX_64F).inverse->Execute(src.GetPtr(), dst.GetPtr());
  Scale(&dst.GetPtr()->re, 2 * n, n, false);
}

void FT::Forward(VecCplx32& dst, const VecReal32& src) {
  const int n = src.GetSize();
  dst.Resize(n);
  if (n == 0) return;
  GetSpec(n, FT_REAL_32F).forward->Execute(src.GetPtr(), dst.GetPtr());
  CompleteConjugateSymmetric(dst.GetPtr(), n);
  Scale(&dst.GetPtr()->re, 2 * n, n, true);
}

void FT::Forward(VecCplx64& dst, const VecReal64& src) {
  const int n = src.GetSize();
  dst.Resize(n);
  if (n == 0) return;
  GetSpec(n, FT_REAL_64F).forward->Execute(src.GetPtr(), dst.GetPtr());
  CompleteConjugateSymmetric(dst.GetPtr(), n);
  Scale(&dst.GetPtr()->re, 2 * n, n, true);
}

void FT::Inverse(VecReal32& dst, const VecCplx32& src) {
  const int n = src.GetSize();
  dst.Resize(n);
  if (n == 0) return;
  GetSpec(n, FT_REAL_32F).inverse->Execute(src.GetPtr(), dst.GetPtr());
  Scale(dst.GetPtr(), n, n, false);
}

void FT::Inverse(VecReal64& dst, const VecCplx64& src) {
  const int n = src.GetSize();
  dst.Resize(n);
  if (n == 0) return;
  GetSpec(n, FT_REAL_64F).inverse->Execute(src.GetPtr(), dst.GetPtr());
  Scale(dst.GetPtr(), n, n, false);
}

namespace {

// Runs a fixed-length complex single-precision transform; the inverse is divided by the length.
void RunFixed(const Transform& t, VecCplx32& dst, const VecCplx32& src, bool divide) {
  const int n = t.Length();
  if (src.GetSize() < n) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  if (&dst == &src) {
    t.Execute(dst.GetPtr(), dst.GetPtr());
  } else {
    dst.Resize(src.GetSize());
    t.Execute(src.GetPtr(), dst.GetPtr());
  }
  if (divide) Multiply(&dst.GetPtr()->re, 2 * n, 1.0f / static_cast<float>(n));
}

}  // namespace

FFT::FFT(int order) : order(order), length(0), forward(nullptr), inverse(nullptr) {
  if (order < 0 || order > 30) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  length = 1 << order;
  forward = &Transform::Get(TransformKind::ComplexForward32, length);
  inverse = &Transform::Get(TransformKind::ComplexInverse32, length);
}

void FFT::Forward(VecCplx32& dst, const VecCplx32& src) const {
  RunFixed(*forward, dst, src, false);
}
void FFT::Inverse(VecCplx32& dst, const VecCplx32& src) const {
  RunFixed(*inverse, dst, src, true);
}

DFT::DFT(int length) : length(length), forward(nullptr), inverse(nullptr) {
  if (length < 1) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  forward = &Transform::Get(TransformKind::ComplexForward32, length);
  inverse = &Transform::Get(TransformKind::ComplexInverse32, length);
}

void DFT::Forward(VecCplx32& dst, const VecCplx32& src) const {
  RunFixed(*forward, dst, src, false);
}
void DFT::Inverse(VecCplx32& dst, const VecCplx32& src) const {
  RunFixed(*inverse, dst, src, true);
}

namespace {

// 2*pi as the single-precision value, carried in double.
constexpr double kTwoPiSingle = 6.2831854820251465;

constexpr std::int64_t kLongestTransform = std::int64_t{1} << 30;

// The smallest length not below n (1 <= n <= 2^30) with no prime factor above 5. FFTW transforms
// such lengths about as fast per element as powers of two, and one lies much closer above n than
// the next power of two does (5400 against 8192 for n = 5397).
int SmoothLength(std::int64_t n) {
  std::int64_t best = std::bit_ceil(static_cast<std::uint64_t>(n));
  for (std::int64_t fives = 1; fives < best; fives *= 5)
    for (std::int64_t odd = fives; odd < best; odd *= 3) {
      std::int64_t length = odd;
      while (length < n) length *= 2;
      best = std::min(best, length);
    }
  return static_cast<int>(best);
}

template <class C>
C Phasor(double phase, double sign) {
  using T = decltype(C::re);
  return {static_cast<T>(std::cos(phase)), static_cast<T>(sign * std::sin(phase))};
}

// out[i] = a[i] * b[i]; out may be a or b. The vectorised kernels form the same products.
void MultiplyInto(Cplx32* out, const Cplx32* a, const Cplx32* b, int n) {
  numerics::Kernels().complexMultiply(&a->re, &b->re, &out->re, n);
}
void MultiplyInto(Cplx64* out, const Cplx64* a, const Cplx64* b, int n) {
  numerics::Kernels().complexMultiply64(&a->re, &b->re, &out->re, n);
}

}  // namespace

ChirpZ::ChirpZ(int N, double sampleRate, int K, double startFrequency, double frequencyStep,
               bool doublePrecision)
    : N(N), K(K), L(0), M(0), N2(0), precision(doublePrecision), ft(FT_NODIV_BY_ANY, DSPL_ALG_HINT_ACCURATE) {
  if (N < 1 || K < 1 || !(sampleRate > 0)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  // Lengths formed in 64 bits before any is used: the chirp length N + max(N, K) - 1, which is at
  // least the convolution length N + K - 1, must not pass the longest transform, 2^30.
  const std::int64_t span = std::int64_t{N} + K - 1;
  const std::int64_t chirp = std::int64_t{N} + std::max(N, K) - 1;
  if (chirp > kLongestTransform) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  L = static_cast<int>(std::bit_ceil(static_cast<std::uint64_t>(span)));
  // Double precision transforms at the closer length of factors 2, 3 and 5. Single precision keeps
  // the power of two, which FFTW's single-precision transforms favour at the stepped spectrum's
  // short lengths (512 against 480).
  M = doublePrecision ? SmoothLength(span) : L;
  N2 = static_cast<int>(chirp);
  const double theta = kTwoPiSingle * frequencyStep / sampleRate;
  const double omega0 = kTwoPiSingle * startFrequency / sampleRate;
  if (precision)
    Prepare(c64, theta, omega0);
  else
    Prepare(c32, theta, omega0);
}

template <class Vec>
void ChirpZ::Prepare(Chirps<Vec>& c, double theta, double omega0) {
  using C = std::remove_reference_t<decltype(*c.a.GetPtr())>;
  c.h.Resize(N2);
  c.a.Resize(N);
  c.g.Resize(M);
  c.y.Resize(M);
  c.Y.Resize(M);
  // The input's zero padding, which the out-of-place forward transform leaves as it is.
  std::fill(c.y.GetPtr() + N, c.y.GetPtr() + M, C{0, 0});
  for (int i = 0; i < std::max(N2, M); ++i) {
    const double t = static_cast<double>(i) - (N - 1);
    const double phi = 0.5 * theta * t * t;
    if (i < N2) c.h[i] = Phasor<C>(phi, -1);
    if (i < M) c.g[i] = Phasor<C>(phi, +1);
  }
  // The inverse transform's division by M is made in G (exact when M is a power of two): Run's
  // inverse is left unscaled.
  ft.Forward(c.G, c.g);
  const auto scale = static_cast<decltype(C::re)>(1.0 / M);
  for (int i = 0; i < M; ++i) c.G[i] = {c.G[i].re * scale, c.G[i].im * scale};
  for (int n = 0; n < N; ++n) {
    const double psi = 0.5 * theta * n * n + omega0 * n;
    c.a[n] = Phasor<C>(psi, -1);
  }
}

template <class Vec, class C>
void ChirpZ::Convolve(Chirps<Vec>& c, Vec& out, const C* in) {
  MultiplyInto(c.y.GetPtr(), in, c.a.GetPtr(), N);
  ft.Forward(c.Y, c.y);
  MultiplyInto(c.Y.GetPtr(), c.Y.GetPtr(), c.G.GetPtr(), M);
  ft.Inverse(out, c.Y);
}

template <class Vec>
void ChirpZ::Run(Chirps<Vec>& c, Vec& out, const Vec& in) {
  if (c.a.GetSize() != N || in.GetSize() < N) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  out.Resize(L);  // the block of L elements, of which the transform fills the first M
  Convolve(c, out, in.GetPtr());
  MultiplyInto(out.GetPtr() + (N - 1), out.GetPtr() + (N - 1), c.h.GetPtr() + (N - 1), K);
  out.Truncate(N - 1, K);
}

void ChirpZ::FoldWindow(const VecReal32& w) {
  if (c32.a.GetSize() != N || w.GetSize() != N) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  for (int n = 0; n < N; ++n) c32.a[n] = {c32.a[n].re * w[n], c32.a[n].im * w[n]};
}

const Cplx32* ChirpZ::Unrotated(const Cplx32* in) {
  if (c32.a.GetSize() != N) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  Convolve(c32, c32.convolved, in);
  return c32.convolved.GetPtr() + (N - 1);
}

void ChirpZ::Apply(VecCplx32& out, const VecCplx32& in) {
  Run(c32, out, in);
}
void ChirpZ::Apply(VecCplx64& out, const VecCplx64& in) {
  Run(c64, out, in);
}

}  // namespace DSPL
