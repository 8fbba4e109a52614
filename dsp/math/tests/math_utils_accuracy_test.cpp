// Accuracy of the element-wise functions against long double references over a table of inputs
// that includes zeros, subnormals, negative and large values: the float forms must be correctly
// rounded (within half a unit in the last place, allowing for the double evaluation's own error),
// the double forms within one unit in the last place (53 correct bits).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "dsp_testing/dsp_testing.h"
#include "dspl/dsp_utils.h"
#include "dspl/math_utils.h"

namespace {

using namespace DSPL;

using Reference = std::function<long double(long double)>;

// Ties the float and double overloads of one library function to a single long double reference,
// so both table-driven tests walk the same rows. The overloads are wrapped in lambdas because a
// bare overloaded name does not tell std::function which one to take.
struct Function {
  const char* name;
  std::function<void(VecReal32&, const VecReal32&)> single;
  std::function<void(VecReal64&, const VecReal64&)> wide;
  Reference reference;
};

// The distance of value from the reference in units of the last place of T at the reference.
template <class T>
long double UlpError(T value, long double reference) {
  // The reference is first rounded to T, and the gap to the next larger magnitude serves as the
  // unit. For T = float and a reference of 1 the unit is 2^-23, so a value of 1 + 2^-23 scores 1.
  // At a reference of zero the gap is the smallest subnormal, so the division still has a nonzero
  // divisor. The reference must be finite in T; ExpectAccurate sorts out the other cases before
  // calling.
  const T rounded = static_cast<T>(reference);
  const T next = std::nextafter(std::fabs(rounded), std::numeric_limits<T>::infinity());
  const long double ulp = static_cast<long double>(next) - std::fabs(static_cast<long double>(rounded));
  return std::fabs(static_cast<long double>(value) - reference) / ulp;
}

template <class T>
void ExpectAccurate(const char* name, T input, T value, long double reference, long double bound) {
  // NaN has to be handled first, since every ordered comparison with it is false and an error
  // bound could not be met. The logarithms of negative inputs and their powers of 2.5 end up here.
  if (std::isnan(reference)) {
    EXPECT_TRUE(std::isnan(value)) << name << "(" << input << ") = " << value;
  } else if (std::isinf(static_cast<T>(reference))) {
    // The test is on the reference after conversion to T, not on the long double itself: 10^100 is
    // finite as a double but infinite as a float. Equality also fixes the sign, so Ln(0) must give
    // minus infinity.
    EXPECT_EQ(value, static_cast<T>(reference)) << name << "(" << input << ")";
  } else {
    EXPECT_LE(UlpError(value, reference), bound) << name << "(" << input << ") = " << value;
  }
}

template <class V, class T>
V VectorOf(const std::vector<T>& values) {
  // The vector is created at its final size and then filled by index; an empty list gives an empty
  // vector and no iterations.
  V v(static_cast<int>(values.size()));
  for (int i = 0; i < v.GetSize(); ++i) v[i] = values[static_cast<std::size_t>(i)];
  return v;
}

// Inputs for every function: zeros, subnormals, small, moderate, negative and large values.
const std::vector<double> kInputs = {0.0,  -0.0,  1e-45, 1e-40, -3e-42, 1e-310, 1e-20, 0.001, 0.1,  0.5,
                                     0.7,  1.0,   1.5,   2.0,   3.0,    7.25,   10.0,  -0.1,  -0.5, -1.0,
                                     -2.5, -10.0, 30.5,  -44.0, 88.0,   100.0,  1e5,   1e10,  3e38, -3e38};

// Trigonometric references lose accuracy for huge arguments: those stay below 1e5.
const std::vector<double> kTrigInputs = {0.0,  -0.0, 1e-45, 1e-40, 1e-310, 1e-20, 0.001,     0.1,
                                         0.5,  0.7,  1.0,   1.5,   2.0,    3.0,   3.1415927, 7.25,
                                         -0.1, -1.0, -2.5,  -10.0, 100.0,  1e5};

// The exponent 2.5f is exact in binary, so the 2.5L in the reference is the same number and adds
// no error of its own. A new row is picked up by both precision tests, and its reference must stay
// accurate over the whole of kInputs unless IsTrigonometric selects the smaller table.
const Function kFunctions[] = {
    {"Cos", [](VecReal32& d, const VecReal32& s) { MathUtils::Cos(d, s); },
     [](VecReal64& d, const VecReal64& s) { MathUtils::Cos(d, s); }, [](long double x) { return cosl(x); }},
    {"Sin", [](VecReal32& d, const VecReal32& s) { MathUtils::Sin(d, s); },
     [](VecReal64& d, const VecReal64& s) { MathUtils::Sin(d, s); }, [](long double x) { return sinl(x); }},
    {"Atan", [](VecReal32& d, const VecReal32& s) { MathUtils::Atan(d, s); },
     [](VecReal64& d, const VecReal64& s) { MathUtils::Atan(d, s); }, [](long double x) { return atanl(x); }},
    {"Log10", [](VecReal32& d, const VecReal32& s) { MathUtils::Log10(d, s); },
     [](VecReal64& d, const VecReal64& s) { MathUtils::Log10(d, s); },
     [](long double x) { return log10l(x); }},
    {"Ln", [](VecReal32& d, const VecReal32& s) { MathUtils::Ln(d, s); },
     [](VecReal64& d, const VecReal64& s) { MathUtils::Ln(d, s); }, [](long double x) { return logl(x); }},
    {"Pow10", [](VecReal32& d, const VecReal32& s) { MathUtils::Pow10(d, s); },
     [](VecReal64& d, const VecReal64& s) { MathUtils::Pow10(d, s); },
     [](long double x) { return powl(10.0L, x); }},
    {"Pow", [](VecReal32& d, const VecReal32& s) { MathUtils::Pow(d, s, 2.5f); },
     [](VecReal64& d, const VecReal64& s) { MathUtils::Pow(d, s, 2.5f); },
     [](long double x) { return powl(x, 2.5L); }},
    {"Erf", [](VecReal32& d, const VecReal32& s) { MathUtils::Erf(d, s); },
     [](VecReal64& d, const VecReal64& s) { MathUtils::Erf(d, s); }, [](long double x) { return erfl(x); }},
    {"Exp", [](VecReal32& d, const VecReal32& s) { MathUtils::Exp(d, s); },
     [](VecReal64& d, const VecReal64& s) { MathUtils::Exp(d, s); }, [](long double x) { return expl(x); }},
    {"Sqrt", [](VecReal32& d, const VecReal32& s) { MathUtils::Sqrt(d, s); },
     [](VecReal64& d, const VecReal64& s) { MathUtils::Sqrt(d, s); }, [](long double x) { return sqrtl(x); }},
};

// Atan is left out because its argument needs no reduction by a multiple of π, so it can take the
// full input table. The parameter is a std::string so that == compares characters; on two const
// char* it would compare addresses.
bool IsTrigonometric(const std::string& name) {
  return name == "Cos" || name == "Sin";
}

TEST(MathUtilsAccuracy, SinglePrecisionFunctionsAreCorrectlyRounded) {
  for (const Function& f : kFunctions) {
    const std::vector<double>& inputs = IsTrigonometric(f.name) ? kTrigInputs : kInputs;
    // Narrowing changes some inputs: 1e-310 becomes 0 and 1e-45 becomes the smallest float
    // subnormal, while 3e38 stays finite.
    std::vector<float> values(inputs.begin(), inputs.end());
    const VecReal32 x = VectorOf<VecReal32>(values);
    // The result starts empty, so the function under test has to size it. The size assertion ends
    // the test before the loop could index past a short result.
    VecReal32 y;
    f.single(y, x);
    ASSERT_EQ(y.GetSize(), x.GetSize()) << f.name;
    for (int i = 0; i < x.GetSize(); ++i) {
      // The reference is evaluated at x[i], the narrowed float, not at the table's double, so
      // rounding the input does not count as an error of the function. The extra 0.0001 covers
      // results first computed in double and then rounded to float.
      ExpectAccurate(f.name, x[i], y[i], f.reference(x[i]), 0.5001L);
    }
  }
}

TEST(MathUtilsAccuracy, DoublePrecisionFunctionsHave53CorrectBits) {
  for (const Function& f : kFunctions) {
    const std::vector<double>& inputs = IsTrigonometric(f.name) ? kTrigInputs : kInputs;
    const VecReal64 x = VectorOf<VecReal64>(inputs);
    VecReal64 y;
    f.wide(y, x);
    ASSERT_EQ(y.GetSize(), x.GetSize()) << f.name;
    for (int i = 0; i < x.GetSize(); ++i) {
      ExpectAccurate(f.name, x[i], y[i], f.reference(x[i]), 1.0L);
    }
  }
}

TEST(MathUtilsAccuracy, TwoArgumentAndComplexFunctions) {
  // The pairs are read by index as (y, x). They cover both axes, a subnormal angle from 1e-40 over
  // 1, and the negative zero over -1, whose angle is -π and not π. The pair (-3e38, 1e-30) would
  // overflow the magnitude if its squares were summed in float.
  const std::vector<float> ys = {0.f, 1.f, -1.f, 1e-40f, -3e38f, 0.5f, -0.f};
  const std::vector<float> xs = {1.f, 0.f, -2.f, 1.f, 1e-30f, -0.25f, -1.f};
  VecReal32 angle;
  MathUtils::Atan2(angle, VectorOf<VecReal32>(ys), VectorOf<VecReal32>(xs));
  // The same pairs become re = x and im = y, so the phase from CartToPolar shares its reference
  // with Atan2.
  VecCplx32 z(static_cast<int>(ys.size()));
  for (int i = 0; i < z.GetSize(); ++i)
    z[i] = {xs[static_cast<std::size_t>(i)], ys[static_cast<std::size_t>(i)]};
  VecReal32 magnitude;
  VecReal32 phase;
  DSPUtils::CartToPolar(magnitude, phase, z);
  for (int i = 0; i < z.GetSize(); ++i) {
    const long double re = z[i].re;
    const long double im = z[i].im;
    // The printed input is only the y of the pair; it identifies the pair in a failure message and
    // plays no part in the error.
    ExpectAccurate("Atan2", ys[static_cast<std::size_t>(i)], angle[i], atan2l(im, re), 0.5001L);
    ExpectAccurate("Phase", ys[static_cast<std::size_t>(i)], phase[i], atan2l(im, re), 0.5001L);
    ExpectAccurate("Mag", ys[static_cast<std::size_t>(i)], magnitude[i], hypotl(re, im), 0.5001L);
  }
  VecCplx32 e;
  MathUtils::Expj(e, VectorOf<VecReal32>(std::vector<float>(kTrigInputs.begin(), kTrigInputs.end())));
  for (int i = 0; i < e.GetSize(); ++i) {
    // The cast gives the reference the same rounded argument that Expj received. Near π this
    // matters: the float nearest 3.1415927 has a sine of about -8.7e-8, the double about -4.6e-8.
    const long double x = static_cast<float>(kTrigInputs[static_cast<std::size_t>(i)]);
    ExpectAccurate("Expj.re", static_cast<float>(x), e[i].re, cosl(x), 0.5001L);
    ExpectAccurate("Expj.im", static_cast<float>(x), e[i].im, sinl(x), 0.5001L);
  }
}

}  // namespace
