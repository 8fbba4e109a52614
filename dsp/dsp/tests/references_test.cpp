// Transforms and windows against numpy/scipy references (fixtures/make_references.py).
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "dsp_testing/fixture.h"
#include "dspl/transforms.h"
#include "dspl/windows.h"

namespace DSPL {
namespace {

// The function-local static is parsed on first use and lives until the program ends, so references
// into it stay valid across tests.
const dsp_testing::Fixture& References() {
  static const dsp_testing::Fixture refs{DSPL_TEST_DIR "/fixtures/references.txt"};
  return refs;
}

// The stored results belong to this exact signal and length, so its constants have to change
// together with the generator script. In the ramp 0.25 * i is already a double, so dividing by n
// does not truncate.
VecCplx32 TestSignal(int n) {
  VecCplx32 x(n);
  for (int i = 0; i < n; ++i)
    x[i] = {static_cast<float>(std::sin(0.37 * i) + 0.25 * i / n), static_cast<float>(std::cos(1.3 * i))};
  return x;
}

void ExpectMatches(const VecCplx32& got, const std::string& name, double tol) {
  // Records interleave real and imaginary parts: 23 outputs need 46 numbers, and output i sits at
  // 2 * i and 2 * i + 1.
  const std::vector<double>& want = References()[name];
  ASSERT_EQ(2 * got.GetSize(), static_cast<int>(want.size())) << name;
  for (int i = 0; i < got.GetSize(); ++i) {
    EXPECT_NEAR(got[i].re, want[2 * i], tol) << name << " " << i;
    EXPECT_NEAR(got[i].im, want[2 * i + 1], tol) << name << " " << i;
  }
}

TEST(References, TransformsMatchNumpyAndScipy) {
  const VecCplx32 x = TestSignal(23);
  FT ft;
  VecCplx32 y;
  ft.Forward(y, x);
  ExpectMatches(y, "fft23", 2e-5);
  // The inverse is applied to x rather than to the spectrum, so this is no round trip. Its limit
  // is ten times tighter, as numpy's inverse divides by the length.
  ft.Inverse(y, x);
  ExpectMatches(y, "ifft23", 2e-6);
  VecReal32 re;
  re.Resize(23);
  for (int i = 0; i < 23; ++i) re[i] = x[i].re;
  ft.Forward(y, re);
  ExpectMatches(y, "rfft23", 2e-5);
  DFT dft(23);
  dft.Forward(y, x);
  ExpectMatches(y, "fft23", 2e-5);

  ChirpZ czt(23, 1.0, 9, 0.11, 0.013, false);
  czt.Apply(y, x);
  ExpectMatches(y, "czt23", 5e-5);
  VecCplx64 x64(x), y64;
  // The last argument selects double precision; the same record is then met ten times more
  // closely.
  ChirpZ czt64(23, 1.0, 9, 0.11, 0.013, true);
  czt64.Apply(y64, x64);
  VecCplx32 y32(y64);
  ExpectMatches(y32, "czt23", 5e-6);
}

TEST(References, WindowsMatchScipy) {
  struct Case {
    const char* name;
    std::unique_ptr<Window> window;
  };
  Case cases[] = {{"hann31", std::make_unique<HannWindow>(31)},
                  {"blackmanharris31", std::make_unique<BlackmanHarrisWindow>(31)},
                  {"flattop31", std::make_unique<FlatTopWindow>(31)},
                  {"gauss31", std::make_unique<GaussWindow>(31)},
                  {"kaiser31", std::make_unique<KaiserWindow>(31)}};
  for (const Case& c : cases) {
    const std::vector<double>& want = References()[c.name];
    VecReal32 w;
    c.window->GetCoefficients(w);
    ASSERT_EQ(w.GetSize(), static_cast<int>(want.size()));
    // The limit has an absolute floor and a relative part: 1e-7 near zero, 1.1e-6 at a coefficient
    // of 1.
    for (int i = 0; i < w.GetSize(); ++i)
      EXPECT_NEAR(w[i], want[i], 1e-7 + 1e-6 * std::fabs(want[i])) << c.name << i;
  }
}

}  // namespace
}  // namespace DSPL
