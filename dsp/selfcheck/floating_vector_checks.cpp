// The self-checks of the four floating-point vectors, written once over the vector kind: the
// same reference data and cases, each kind running the cases that apply to it, in one order.
#include <array>
#include <cmath>
#include <type_traits>

#include "dspl/checksum.h"
#include "dspl/unit_test_recorder.h"
#include "dspl/vectors.h"
#include "temporary_file.h"

namespace DSPL {
namespace {

// Runs one battery of vector checks for four element kinds, with the differences held in
// compile-time traits and tables. A check object builds the constant reference vector, keeps a
// working copy c_ beside it, and sends each outcome to the recorder. Copy and assignment are
// checked while c_ still equals the reference. The arithmetic table then drives c_ through a chain
// in which one case starts from the result of the last, so its order matters. The round-trip cases
// that follow read only the reference, so rounding left in c_ cannot reach them.
struct Pair {
  double re;
  double im;
};
using Values = std::array<Pair, 5>;

// The reference: real parts a, imaginary parts a rotated by one place (real kinds use the real
// parts only).
constexpr Values kReference = {{{0.92, 0.93}, {0.73, 0.92}, {0.17, 0.73}, {0.4, 0.17}, {0.93, 0.4}}};
// Each part of kReference plus 0.5. The complex kinds can share this table because their operand
// is 0.5 + 0.5j, which shifts both parts alike.
constexpr Values kPlusHalf = {{{1.42, 1.43}, {1.23, 1.42}, {0.67, 1.23}, {0.9, 0.67}, {1.43, 0.9}}};
constexpr Values kMinusHalf = {{{0.42, 0.43}, {0.23, 0.42}, {-0.33, 0.23}, {-0.1, -0.33}, {0.43, -0.1}}};
// Divided and multiplied by 0.5 (real kinds) and by 0.5 + 0.5j (complex kinds).
constexpr Values kRealQuotient = {{{1.84, 0}, {1.46, 0}, {0.34, 0}, {0.8, 0}, {1.86, 0}}};
// The imaginary zeros here are placeholders: MakeElement drops them for the real kinds.
constexpr Values kRealProduct = {{{0.46, 0}, {0.365, 0}, {0.085, 0}, {0.2, 0}, {0.465, 0}}};
// Dividing by 0.5 + 0.5j turns (re, im) into (re + im, im - re): 0.92 + 0.93j gives 1.85 + 0.01j.
constexpr Values kComplexQuotient = {{{1.85, 0.01}, {1.65, 0.19}, {0.9, 0.56}, {0.57, -0.23}, {1.33, -0.53}}};
// Multiplying by 0.5 + 0.5j gives ((re - im) / 2, (re + im) / 2): 0.92 + 0.93j becomes -0.005 +
// 0.925j.
constexpr Values kComplexProduct = {
    {{-0.005, 0.925}, {-0.095, 0.825}, {-0.28, 0.45}, {0.115, 0.285}, {0.265, 0.665}}};

// 0.92 + 0.73 + 0.17 + 0.4 + 0.93. The imaginary parts are the same five numbers in another order,
// so one constant serves both parts.
constexpr double kSum = 3.15;
constexpr double kMean = 0.63;
// Taken over the raw bytes of the single-precision complex reference, so it has no tolerance: any
// change to kReference that alters a stored float calls for a new value.
constexpr unsigned int kComplexReferenceCRC = 0xABF74045;

// What differs between the four kinds. Other, the kind of the other precision, is given only to
// the kinds that run the mixed-precision copy case.
template <class V>
struct Kind;

// The primary template has no definition, so a further vector kind needs its own specialization
// before its class name or tolerance can be used.
template <>
struct Kind<VecReal32> {
  using Other = VecReal64;
  static constexpr const char* kClassName = "VecReal32";
  static constexpr const char* kDumpFile = "Vec32RealTest.dat";
  static constexpr const char* kCopyMixed = "Copy Mixed";
  static constexpr float kTolerance = 9e-6f;
  static constexpr bool kMaxWithWindow = true;
  static constexpr bool kMinWithWindow = true;
  // Sample deviation, dividing by n - 1: the squared differences from 0.63 add up to 0.4486, and
  // the root of 0.4486 / 4 is about 0.334888.
  static constexpr float kStdDev = 0.3348880112171173f;
};

template <>
struct Kind<VecReal64> {
  static constexpr const char* kClassName = "VecReal64";
  static constexpr const char* kDumpFile = "Vec64RealTest.dat";
  // Held as a float even for double elements; Near widens it to the element's precision before
  // comparing.
  static constexpr float kTolerance = 1e-14f;
  static constexpr bool kMaxWithWindow = true;
  static constexpr bool kMinWithWindow = false;
  // Written to 14 decimals, which keeps its own rounding error below the 1e-14 tolerance.
  static constexpr double kStdDev = 0.33488804099281;
};

template <>
struct Kind<VecCplx32> {
  using Other = VecCplx64;
  static constexpr const char* kClassName = "VecCplx32";
  static constexpr const char* kDumpFile = "Vec32CplxTest.dat";
  static constexpr const char* kCopyMixed = "Copy mixed";
  static constexpr float kTolerance = 9e-6f;
  static constexpr bool kMaxWithWindow = false;
  static constexpr bool kMinWithWindow = false;
};

template <>
struct Kind<VecCplx64> {
  static constexpr const char* kClassName = "VecCplx64";
  static constexpr const char* kDumpFile = "Vec64CplxTest.dat";
  static constexpr float kTolerance = 1e-14f;
  static constexpr bool kMaxWithWindow = false;
  static constexpr bool kMinWithWindow = false;
};

// Takes the element type from indexing a const vector and strips the reference and const, so the
// vector classes need not publish an element typedef.
template <class V>
using Element = std::remove_cvref_t<decltype(std::declval<const V&>()[0])>;

template <class V>
constexpr bool kIsComplex = !std::is_floating_point_v<Element<V>>;

// The type of one part: the element itself for the real kinds.
template <class T>
struct Part {
  using type = T;
};

// Chosen only when T has a member re. Naming decltype(T::re) directly for float or double would
// not compile, hence the constrained specialization.
template <class T>
requires requires {
  T::re;
}
struct Part<T> {
  using type = decltype(T::re);
};

// Tests for the nested type Other, so leaving it out of a Kind switches the mixed-precision case
// off at compile time.
template <class V>
constexpr bool kHasCopyMixed = requires {
  typename Kind<V>::Other;
};

template <class T>
T MakeElement(Pair p) {
  if constexpr (std::is_floating_point_v<T>) {
    return static_cast<T>(p.re);
  } else {
    using R = decltype(T::re);
    // The casts are needed because brace initialization rejects the narrowing from double to
    // float.
    return T{static_cast<R>(p.re), static_cast<R>(p.im)};
  }
}

template <class V>
V MakeVector(const Values& values) {
  V v(static_cast<int>(values.size()));
  for (int i = 0; i < v.GetSize(); ++i) {
    v[i] = MakeElement<Element<V>>(values[static_cast<std::size_t>(i)]);
  }
  return v;
}

enum class Operation {
  kAddVector,
  kSubScalar,
  kSubVector,
  kAddScalar,
  kDivVector,
  kMulScalar,
  kMulVector,
  kDivScalar
};

// The arithmetic cases: each changes c in turn; each "const" case undoes the case before it.
struct ArithmeticCase {
  // The two expectations are references, so a constexpr table of these cases can bind only to
  // objects with static storage, such as the constants above.
  const char* name;
  Operation operation;
  const Values& realExpected;
  const Values& complexExpected;
};

// For the first real element the chain runs 0.92, 1.42, 0.92, 0.42, 0.92, 1.84, 0.92, 0.46, 0.92.
// Since c_ is not reset between cases, a wrong operator can also fail the cases after it, and a
// moved row needs new expectations.
constexpr ArithmeticCase kArithmeticCases[] = {
    {"+=", Operation::kAddVector, kPlusHalf, kPlusHalf},
    {"-= const", Operation::kSubScalar, kReference, kReference},
    {"-=", Operation::kSubVector, kMinusHalf, kMinusHalf},
    {"+= const", Operation::kAddScalar, kReference, kReference},
    {"/=", Operation::kDivVector, kRealQuotient, kComplexQuotient},
    {"*= const", Operation::kMulScalar, kReference, kReference},
    {"*=", Operation::kMulVector, kRealProduct, kComplexProduct},
    {"/= const", Operation::kDivScalar, kReference, kReference},
};

template <class V>
class FloatingVectorCheck {
 public:
  using T = Element<V>;
  using R = typename Part<T>::type;

  explicit FloatingVectorCheck(UnitTestRecorder& recorder) : recorder_(recorder), c_(reference_) {}

  void Run() {
    if constexpr (std::is_same_v<V, VecCplx32>) {
      // 40 bytes are five elements of two 4-byte floats.
      Record("ComputeCRC32", Checksum::ComputeCRC32(40, reference_.GetPtr(), 0) == kComplexReferenceCRC);
    }
    if constexpr (kHasCopyMixed<V>) {
      // Converts to the other precision and back. Both kinds that define Other are single
      // precision, so the trip goes through double, which holds each float exactly.
      Record(Kind<V>::kCopyMixed, V(typename Kind<V>::Other(reference_)).IsEqual(reference_, kTolerance));
    }
    Record("Truncate", Truncated());
    Record("Max", Extreme(true));
    if constexpr (Kind<V>::kMaxWithWindow) {
      Record("Max with window", WindowExtreme(true, 1));
    }
    Record("Min", Extreme(false));
    if constexpr (Kind<V>::kMinWithWindow) {
      Record("Min with window", WindowExtreme(false, 2));
    }
    Record("Sum", MatchesSum(reference_.Sum(), kSum));
    Record("Mean", MatchesSum(reference_.Mean(), kMean));
    if constexpr (!kIsComplex<V>) {
      Record("Std", Near(reference_.StdDev(), Kind<V>::kStdDev));
    }
    Record("copy", c_.IsEqual(reference_, kTolerance));
    Record("=", Assigned());
    for (const ArithmeticCase& arithmetic : kArithmeticCases) {
      Apply(arithmetic.operation);
      const Values& expected = kIsComplex<V> ? arithmetic.complexExpected : arithmetic.realExpected;
      // The expected vector is built from double constants in the element's own precision, so
      // single-precision kinds compare against values rounded the same way.
      Record(arithmetic.name, c_.IsEqual(MakeVector<V>(expected), kTolerance));
    }
    if constexpr (kIsComplex<V>) {
      Record("Import/Export Interleave", InterleavedRoundTrip());
    }
    Record("Import/Export", ArrayRoundTrip());
    if constexpr (kIsComplex<V>) {
      Record("GetReal/GetImag", PartsRotated());
    }
    Record("Import/Dump", DumpRoundTrip());
  }

 private:
  static constexpr float kTolerance = Kind<V>::kTolerance;
  static constexpr int kCount = static_cast<int>(kReference.size());

  void Record(const char* testName, bool passed) {
    recorder_.AddTestRecord(Kind<V>::kClassName, testName, passed);
  }

  // Within the tolerance, the difference taken in the element's precision.
  static bool Near(R value, R expected) { return std::fabs(value - expected) < static_cast<R>(kTolerance); }

  // A complex sum also needs its imaginary part exactly equal to its real part.
  static bool MatchesSum(const T& value, double expected) {
    if constexpr (kIsComplex<V>) {
      return Near(value.re, static_cast<R>(expected)) && value.im == value.re;
    } else {
      return Near(value, static_cast<R>(expected));
    }
  }

  bool Truncated() const {
    // Truncate changes the vector it is called on, so it works on a copy; the two elements kept
    // are 0.17 and 0.4.
    V truncated(reference_);
    truncated.Truncate(2, 2);
    V expected(2);
    expected[0] = reference_[2];
    expected[1] = reference_[3];
    return truncated.IsEqual(expected, kTolerance);
  }

  // The real extremes are elements 4 (max) and 2 (min); by magnitude 0 and 3.
  bool Extreme(bool max) const {
    // Squared magnitudes are about 1.71, 1.38, 0.56, 0.19 and 1.02, which puts the complex maximum
    // at 0 and the minimum at 3.
    const int expectedIndex = kIsComplex<V> ? (max ? 0 : 3) : (max ? 4 : 2);
    T value{};
    // Starts at an impossible index, so a call that leaves it unset fails the case.
    int index = -1;
    T single{};
    if (max) {
      reference_.Max(value, index);
      single = reference_.Max();
    } else {
      reference_.Min(value, index);
      single = reference_.Min();
    }
    return value == single && value == reference_[expectedIndex] && index == expectedIndex;
  }

  // Over elements 1 to 3; the index counts from element 0.
  bool WindowExtreme(bool max, int expectedIndex) const {
    // The window holds 0.73, 0.17 and 0.4, so the maximum is at index 1 and the minimum at 2. An
    // index counted from the window's start would be 0 or 1 and would fail.
    T value{};
    int index = -1;
    T single{};
    if (max) {
      reference_.Max(value, index, 1, 3);
      single = reference_.Max(1, 3);
    } else {
      reference_.Min(value, index, 1, 3);
      single = reference_.Min(1, 3);
    }
    return value == reference_[expectedIndex] && index == expectedIndex && single == value;
  }

  bool Assigned() const {
    // Starts from a default-constructed vector, so the assignment has to bring the size as well as
    // the values.
    V assigned;
    assigned = c_;
    return assigned.IsEqual(c_, kTolerance) && c_.IsEqual(assigned, kTolerance);
  }

  void Apply(Operation operation) {
    // Becomes 0.5 for real elements and 0.5 + 0.5j for complex ones. The vector h repeats the same
    // operand, which is why a scalar case can undo the vector case before it.
    const T half = MakeElement<T>({0.5, 0.5});
    V h(kCount);
    for (int i = 0; i < kCount; ++i) {
      h[i] = half;
    }
    switch (operation) {
      case Operation::kAddVector:
        c_ += h;
        break;
      case Operation::kSubScalar:
        c_ -= half;
        break;
      case Operation::kSubVector:
        c_ -= h;
        break;
      case Operation::kAddScalar:
        c_ += half;
        break;
      case Operation::kDivVector:
        c_ /= h;
        break;
      case Operation::kMulScalar:
        c_ *= half;
        break;
      case Operation::kMulVector:
        c_ *= h;
        break;
      case Operation::kDivScalar:
        c_ /= half;
        break;
    }
  }

  bool InterleavedRoundTrip() const {
    // Two reals per element make ten slots, while the count passed to Export and Import is the
    // five complex elements.
    std::array<R, 2 * kCount> parts{};
    reference_.Export(parts.data(), kCount);
    V imported;
    imported.Import(static_cast<const R*>(parts.data()), kCount);
    return imported.IsEqual(reference_, kTolerance);
  }

  bool ArrayRoundTrip() const {
    V imported;
    if constexpr (kIsComplex<V>) {
      std::array<R, kCount> re{};
      std::array<R, kCount> im{};
      reference_.Export(re.data(), im.data(), kCount);
      imported.Import(static_cast<const R*>(re.data()), static_cast<const R*>(im.data()), kCount);
    } else {
      std::array<T, kCount> values{};
      reference_.Export(values.data(), kCount);
      imported.Import(static_cast<const T*>(values.data()), kCount);
    }
    return imported.IsEqual(reference_, kTolerance);
  }

  // The imaginary parts are the real parts rotated by one place.
  bool PartsRotated() const {
    using RealVec = std::conditional_t<std::is_same_v<R, float>, VecReal32, VecReal64>;
    // Both vectors get their full size before GetReal and GetImag fill them.
    RealVec re(kCount);
    RealVec im(kCount);
    reference_.GetReal(re);
    reference_.GetImag(im);
    // Exact comparison is right here, as both sides come from the same constant cast to the same
    // type: 0.92 for the first pair and 0.93 for the wrap-around.
    return im[1] == re[0] && im[0] == re[4];
  }

  // Through an indexed text file in the current directory, removed afterwards.
  bool DumpRoundTrip() const {
    // The object must stay in scope until the import is done, because the file goes away with it.
    // The text also has to carry enough digits to return within the kind's tolerance.
    const detail::TemporaryFile file(Kind<V>::kDumpFile);
    reference_.Dump(file.Name(), false);
    V imported;
    imported.Import(file.Name(), true);
    return imported.IsEqual(reference_, kTolerance);
  }

  UnitTestRecorder& recorder_;
  // Must stay declared before c_: members are initialized in declaration order, and c_ is copied
  // from this one.
  const V reference_ = MakeVector<V>(kReference);
  V c_;
};

template <class V>
bool RunFloatingVectorCheck(UnitTestRecorder& recorder) {
  FloatingVectorCheck<V>(recorder).Run();
  // Means only that the checks ran; failed cases show up in the recorder, not in the return value.
  return true;
}

}  // namespace

bool VecReal32::UnitTest(UnitTestRecorder& recorder) {
  return RunFloatingVectorCheck<VecReal32>(recorder);
}
bool VecCplx32::UnitTest(UnitTestRecorder& recorder) {
  return RunFloatingVectorCheck<VecCplx32>(recorder);
}
bool VecReal64::UnitTest(UnitTestRecorder& recorder) {
  return RunFloatingVectorCheck<VecReal64>(recorder);
}
bool VecCplx64::UnitTest(UnitTestRecorder& recorder) {
  return RunFloatingVectorCheck<VecCplx64>(recorder);
}

// Allocates 1000 elements and shrinks to none. It records nothing, so the recorder is left unnamed
// and the result carries no verdict.
bool VecReal32::SimpleLeakTest(UnitTestRecorder&) {
  VecReal32 probe(1000);
  probe.Resize(0);
  return true;
}

}  // namespace DSPL
