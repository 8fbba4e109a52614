/*
 * Compares the cached FFT transforms with a slow direct sum in long double, for complex and real
 * data in both precisions. Signals are seeded random samples, and errors are held to a tolerance
 * that grows with the length. Further tests cover the cache, which gives one shared object for a
 * kind and length, its first use from several threads at once, and the planner's wisdom written to
 * the user's cache folder. Since transforms stay cached, a test that needs fresh planning must use
 * a length of its own.
 */
#include "numerics/transforms.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace numerics {
namespace {

using Reference = std::vector<std::complex<long double>>;

// The textbook O(n^2) transform in long double, independent of FFTW.
Reference DirectDft(const Reference& x, int sign) {
  const size_t n = x.size();
  Reference y(n);
  const long double pi = 3.141592653589793238462643383279502884L;
  Reference twiddle(n);
  for (size_t i = 0; i < n; ++i) {
    const long double angle = sign * 2 * pi * static_cast<long double>(i) / static_cast<long double>(n);
    twiddle[i] = {std::cos(angle), std::sin(angle)};
  }
  for (size_t k = 0; k < n; ++k) {
    std::complex<long double> sum = 0;
    // The factors repeat with period n, so k * t is reduced to an index into the n stored roots.
    // This keeps the angles within one turn, where the cosine and sine lose no accuracy to large
    // arguments.
    for (size_t t = 0; t < n; ++t) sum += x[t] * twiddle[(k * t) % n];
    y[k] = sum;
  }
  return y;
}

template <typename T>
std::vector<std::complex<T>> RandomSignal(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<T> dist(-1, 1);
  std::vector<std::complex<T>> x(n);
  // Braces evaluate their entries from left to right, so the real part is the first draw and the
  // signal is the same for a given seed.
  for (auto& v : x) v = {dist(gen), dist(gen)};
  return x;
}

template <typename T>
Reference Widen(const std::vector<std::complex<T>>& x) {
  return Reference(x.begin(), x.end());
}

template <typename T>
double MaxError(const std::vector<std::complex<T>>& got, const Reference& want, size_t count) {
  double worst = 0;
  // count may be less than the size of want: a real transform yields only n/2 + 1 bins, while the
  // reference has all n.
  for (size_t i = 0; i < count; ++i)
    worst = std::max(worst, static_cast<double>(std::abs(std::complex<long double>(got[i]) - want[i])));
  return worst;
}

// Relative tolerance: the error of an FFT grows with log n times the epsilon of the type, times the
// norm of the data (about sqrt(n) for unit-sized random samples).
template <typename T>
double Tolerance(int n) {
  // For float and n = 64 this is 8 * 1.19e-7 * 8 * log2(66), about 4.6e-5. The 2 added inside the
  // logarithm keeps the tolerance above zero at n = 1.
  return 8.0 * std::numeric_limits<T>::epsilon() * std::sqrt(static_cast<double>(n)) *
         std::log2(static_cast<double>(n) + 2.0);
}

// Besides powers of two there are lengths with large prime factors, 1393 = 7 * 199 and the prime
// 4099, which an FFT cannot split into small steps.
const int kLengths[] = {1, 2, 3, 4, 7, 8, 64, 100, 1393, 4099};

template <typename T>
void CheckComplex(TransformKind kind, int sign) {
  for (int n : kLengths) {
    SCOPED_TRACE(n);
    const auto x = RandomSignal<T>(n, 7u + static_cast<unsigned>(n));
    const Reference want = DirectDft(Widen(x), sign);
    const Transform& t = Transform::Get(kind, n);

    std::vector<std::complex<T>> out(n);
    t.Execute(x.data(), out.data());
    EXPECT_LT(MaxError(out, want, n), Tolerance<T>(n)) << "out of place";

    auto inPlace = x;
    t.Execute(inPlace.data(), inPlace.data());
    EXPECT_LT(MaxError(inPlace, want, n), Tolerance<T>(n)) << "in place";

    // Arrays shifted by one scalar are not SIMD-aligned and need a plan of their own.
    std::vector<T> raw(2 * n + 1), rawOut(2 * n + 1);
    // Sample i goes to places 1 + 2i and 2 + 2i; the last place is 2n, which is why both arrays
    // hold 2n + 1 scalars.
    for (int i = 0; i < n; ++i) {
      raw[1 + 2 * i] = x[i].real();
      raw[2 + 2 * i] = x[i].imag();
    }
    t.Execute(raw.data() + 1, rawOut.data() + 1);
    std::vector<std::complex<T>> shifted(n);
    for (int i = 0; i < n; ++i) shifted[i] = {rawOut[1 + 2 * i], rawOut[2 + 2 * i]};
    EXPECT_LT(MaxError(shifted, want, n), Tolerance<T>(n)) << "unaligned";
  }
}

TEST(Transforms, ComplexKindsMatchTheDirectTransform) {
  CheckComplex<float>(TransformKind::ComplexForward32, -1);
  // The sign is that of the exponent. The inverse is compared without a division by n, so it must
  // be unnormalised.
  CheckComplex<float>(TransformKind::ComplexInverse32, +1);
  CheckComplex<double>(TransformKind::ComplexForward64, -1);
  CheckComplex<double>(TransformKind::ComplexInverse64, +1);
}

template <typename T>
void CheckRealPair(TransformKind forward, TransformKind inverse) {
  for (int n : kLengths) {
    SCOPED_TRACE(n);
    auto x = RandomSignal<T>(n, 11u + static_cast<unsigned>(n));
    std::vector<T> real(n);
    for (int i = 0; i < n; ++i) real[i] = x[i].real();
    Reference widened(real.begin(), real.end());
    const Reference want = DirectDft(widened, -1);

    // The other bins of a real signal are conjugates of these and are not stored: n = 7 gives 4
    // bins and n = 8 gives 5.
    std::vector<std::complex<T>> half(n / 2 + 1);
    Transform::Get(forward, n).Execute(real.data(), half.data());
    EXPECT_LT(MaxError(half, want, half.size()), Tolerance<T>(n));

    // The inverse reads bins 0 .. n/2, leaves them as they were and is unnormalised.
    const auto spectrum = half;
    std::vector<T> back(n);
    Transform::Get(inverse, n).Execute(half.data(), back.data());
    // FFTW's complex-to-real plans may destroy their input unless told to preserve it, so this has
    // to be checked.
    EXPECT_EQ(half, spectrum);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(back[i] / n, real[i], Tolerance<T>(n)) << i;
  }
}

TEST(Transforms, RealKindsMatchTheDirectTransformAndInvert) {
  CheckRealPair<float>(TransformKind::RealForward32, TransformKind::RealInverse32);
  CheckRealPair<double>(TransformKind::RealForward64, TransformKind::RealInverse64);
}

TEST(Transforms, KnownSmallTransform) {
  const std::vector<std::complex<double>> x = {0, 1, 2, 3};
  std::vector<std::complex<double>> y(4);
  Transform::Get(TransformKind::ComplexForward64, 4).Execute(x.data(), y.data());
  // Bin 1 is 0 + 1(-j) + 2(-1) + 3(j) = -2 + 2j; bin 3 is its conjugate because the input is real.
  const std::vector<std::complex<double>> want = {{6, 0}, {-2, 2}, {-2, 0}, {-2, -2}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(y[i].real(), want[i].real(), 1e-12);
    EXPECT_NEAR(y[i].imag(), want[i].imag(), 1e-12);
  }
}

TEST(Transforms, CacheHandsBackTheSameTransform) {
  const Transform& a = Transform::Get(TransformKind::ComplexForward32, 256);
  // Comparing addresses shows that the object is shared; a change of kind or of length alone must
  // give another one.
  EXPECT_EQ(&a, &Transform::Get(TransformKind::ComplexForward32, 256));
  EXPECT_NE(&a, &Transform::Get(TransformKind::ComplexInverse32, 256));
  EXPECT_NE(&a, &Transform::Get(TransformKind::ComplexForward32, 512));
  EXPECT_EQ(a.Length(), 256);
  EXPECT_EQ(a.Kind(), TransformKind::ComplexForward32);
}

TEST(Transforms, ConcurrentFirstUseFromManyThreads) {
  // 1155 is not among the lengths above, so the threads meet while the transform is still to be
  // made.
  const int n = 3 * 5 * 7 * 11;
  const auto x = RandomSignal<double>(n, 3);
  const Reference want = DirectDft(Widen(x), -1);
  std::vector<std::thread> threads;
  // Sized before the threads start, so each one writes its own element and no lock is needed; the
  // values are read only after the joins.
  std::vector<double> errors(8);
  for (int i = 0; i < 8; ++i) {
    // i is captured by value, because the loop changes it while the threads run.
    threads.emplace_back([&, i] {
      std::vector<std::complex<double>> out(n);
      Transform::Get(TransformKind::ComplexForward64, n).Execute(x.data(), out.data());
      errors[i] = MaxError(out, want, n);
    });
  }
  for (auto& t : threads) t.join();
  for (double e : errors) EXPECT_LT(e, Tolerance<double>(n));
}

// A new plan is measured (its time counted apart) and the planner's wisdom lands in the cache
// folder that the user's environment names, for a later process to reuse.
TEST(Transforms, MeasuredPlansKeepTheirWisdomInTheUserCacheFolder) {
  // A folder of this process's own, so that test runs side by side do not remove each other's.
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("numerics-wisdom-test-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  const char* previous = std::getenv("XDG_CACHE_HOME");
  // The text is copied because the setenv below may invalidate the pointer that getenv returned.
  const std::string saved = previous ? previous : "";
  setenv("XDG_CACHE_HOME", folder.c_str(), 1);

  // Read before Get: a cached transform would add no planning time, and the later comparison needs
  // the growth caused by this plan alone.
  const double before = PlanningSeconds();
  const int n = 2 * 3 * 211;  // a length no other test plans
  const auto x = RandomSignal<double>(n, 9);
  std::vector<std::complex<double>> out(n);
  Transform::Get(TransformKind::ComplexInverse64, n).Execute(x.data(), out.data());
  EXPECT_GT(PlanningSeconds(), before);
  EXPECT_LT(MaxError(out, DirectDft(Widen(x), +1), n), Tolerance<double>(n));
  const std::filesystem::path wisdom = folder / "quorva" / "fftw-wisdom-double";
  ASSERT_TRUE(std::filesystem::exists(wisdom));
  EXPECT_GT(std::filesystem::file_size(wisdom), 0u);

  // previous serves only as a flag here, null meaning that the variable was not set, in which case
  // it is removed again; the old text comes from saved.
  if (previous)
    setenv("XDG_CACHE_HOME", saved.c_str(), 1);
  else
    unsetenv("XDG_CACHE_HOME");
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace numerics
