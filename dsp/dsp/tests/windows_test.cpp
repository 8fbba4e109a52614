/*
 * Checks window coefficients against reference values, then the noise bandwidth, the parameters
 * and the resolution bandwidth scaling that go with each design. Windows are sized at construction
 * or through SetParameters and then read with GetCoefficients or used through Apply. Refused
 * Taylor designs are tested both at construction and on a live object, where the state left behind
 * matters too. The factory test covers ownership: the caller deletes what MakeWindow returns.
 */
#include "dspl/windows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>

#include "dsp_testing/dsp_testing.h"

namespace DSPL {
namespace {

// Owns one window together with two of its expected coefficients. The unique_ptr makes the struct
// move-only.
struct Coefficients {
  const char* name;
  std::unique_ptr<Window> window;
  float centre;  // coefficient 5 of an 11-point window
  float index7;
};

// Filled by push_back because an initializer list would have to copy its elements, which the
// unique_ptr member forbids.
std::vector<Coefficients> ElevenPointWindows() {
  std::vector<Coefficients> v;
  v.push_back({"Blackman-Harris", std::make_unique<BlackmanHarrisWindow>(11), 0.27874097f, 0.1075641f});
  v.push_back({"flat-top", std::make_unique<FlatTopWindow>(11), 0.46893606f, 0.022537457f});
  v.push_back({"Hann", std::make_unique<HannWindow>(11), 0.2f, 0.1309017f});
  v.push_back({"Gauss", std::make_unique<GaussWindow>(11), 0.25396699f, 0.112988f});
  v.push_back({"Kaiser beta 3.5", std::make_unique<KaiserWindow>(11, 3.5f), 0.153515f, 0.120357f});
  v.push_back({"CISPR 6 dB", std::make_unique<CISPR6dBWindow>(11), 0.30759001f, 0.095042f});
  return v;
}

// The coefficients are normalised to unit sum. For Hann the raw values add up to 5, so the centre
// is 1 / 5 = 0.2 and index 7 is 0.6545 / 5 = 0.1309.
TEST(Windows, ElevenPointCoefficientsSymmetryAndUnitSum) {
  for (const auto& c : ElevenPointWindows()) {
    SCOPED_TRACE(c.name);
    VecReal32 w;
    c.window->GetCoefficients(w);
    ASSERT_EQ(w.GetSize(), 11);
    EXPECT_NEAR(w[5], c.centre, 9e-6);
    EXPECT_NEAR(w[7], c.index7, 9e-6);
    EXPECT_NEAR(w[6], w[4], 9e-6);
    double sum = 0;
    for (int i = 0; i < 11; ++i) sum += w[i];
    EXPECT_NEAR(sum, 1.0, 1e-6);
  }
}

TEST(Windows, TaylorCoefficientsAndRefusedDesigns) {
  TaylorWindow taylor(5);
  VecReal32 w;
  taylor.GetCoefficients(w);
  // Three values fix the five-point window, as the other two mirror them: 2 * (0.10361 + 0.24058)
  // + 0.31162 = 1.
  EXPECT_NEAR(w[0], 0.10361315f, 9e-6);
  EXPECT_NEAR(w[1], 0.24057622f, 9e-6);
  EXPECT_NEAR(w[2], 0.31162131f, 9e-6);
  EXPECT_EQ(taylor.GetEffectiveRBWScaling(), 0.0f);
  EXPECT_EQ(TaylorWindow(5, -30.0f).GetEffectiveRBWScaling(), 0.89f);

  EXPECT_DSPL_THROW(TaylorWindow(5, 3.0f), DSPL_INVALID_INPUT_PARAMETER);       // above 0 dB
  EXPECT_DSPL_THROW(TaylorWindow(5, -30.0f, 3), DSPL_INVALID_INPUT_PARAMETER);  // nbar below 2A^2 + 0.5
  TaylorWindow recovered(5);
  // The object is valid before this call, and the refusal does not roll it back: the new size and
  // nbar remain, as the checks below require.
  EXPECT_DSPL_THROW(recovered.SetParameters(7, -30.0f, 2), DSPL_INVALID_INPUT_PARAMETER);
  recovered.GetCoefficients(w);  // left sized and filled with ones, parameters recorded
  EXPECT_EQ(w.GetSize(), 7);
  EXPECT_EQ(w[3], 1.0f);
  EXPECT_EQ(recovered.GetNbar(), 2);
}

// Each of the ten weights is 1 / 10, so Apply turns element 3, {3, -3}, into {0.3, -0.3}. Equal
// weights give a noise bandwidth of one bin and thus a power adjustment of 0 dB.
TEST(Windows, UniformWindowDividesAndHasUnitNoiseBandwidth) {
  Window uniform(10, 0);
  VecCplx32 x(10);
  for (int i = 0; i < 10; ++i) x[i] = {static_cast<float>(i), -static_cast<float>(i)};
  VecCplx32 out;
  uniform.Apply(out, x);
  for (int i = 0; i < 10; ++i) {
    EXPECT_FLOAT_EQ(out[i].re, i / 10.0f);
    EXPECT_FLOAT_EQ(out[i].im, -i / 10.0f);
  }
  EXPECT_FLOAT_EQ(uniform.GetENBW(), 1.0f);
  EXPECT_NEAR(uniform.GetPowerAdjustIndB(), 0.0f, 1e-6);
  EXPECT_EQ(uniform.GetEffectiveRBWScaling(), 0.89f);
  // Hann: ENBW 1.5 bins for a long window.
  EXPECT_NEAR(HannWindow(4096).GetENBW(), 1.5f, 1e-3);
}

// A Kaiser window built without a beta takes both beta and scaling from its mode, while one built
// with an explicit beta reports 0.89. The exact comparisons work because the values are stored
// constants.
TEST(Windows, ParametersAndScalingFactorsFollowTheMode) {
  KaiserWindow k0(64);
  EXPECT_EQ(k0.GetParameter(), 16.71f);
  EXPECT_EQ(k0.GetEffectiveRBWScaling(), 2.2292f);
  KaiserWindow k1(64, KAISER_MODE_1);
  EXPECT_EQ(k1.GetParameter(), 14.6f);
  EXPECT_EQ(k1.GetEffectiveRBWScaling(), 2.0859f);
  k1.SetParameters(64, 5.0f);  // explicit beta leaves mode and scaling alone
  EXPECT_EQ(k1.GetMode(), KAISER_MODE_1);
  EXPECT_EQ(k1.GetEffectiveRBWScaling(), 2.0859f);
  EXPECT_EQ(KaiserWindow(64, 5.0f).GetEffectiveRBWScaling(), 0.89f);
  CISPR6dBWindow cispr(64);
  EXPECT_EQ(cispr.GetParameter(), 14.6f);
  EXPECT_EQ(cispr.GetEffectiveRBWScaling(), 2.9405f);
  EXPECT_EQ(GaussWindow(16).GetParameter(), 3.5f);
  EXPECT_EQ(GaussWindow().GetEffectiveRBWScaling(), 1.86f);
}

TEST(WindowFactory, MakesEveryTypeAndNeverReturnsAnEarlierWindow) {
  WindowFactory factory;
  // Indexed by the numeric value of WindowType, so the order must follow the enum.
  const float scalings[] = {0.89f, 1.9f, 3.77f, 1.44f, 1.86f, 2.9405f, 2.9405f, 2.2292f};
  for (int type = 0; type <= 7; ++type) {
    std::unique_ptr<Window> w(factory.MakeWindow(static_cast<WindowType>(type), 32, 1.25f));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetSize(), 32);
    EXPECT_EQ(w->GetEffectiveRBWScaling(), scalings[type]) << type;
    EXPECT_EQ(factory.GetPara(), 1.25f);
    // Without a size the window comes back empty, even though the factory has just made one of 32
    // points.
    std::unique_ptr<Window> bare(factory.MakeWindow(static_cast<WindowType>(type)));
    EXPECT_EQ(bare->GetSize(), 0);
  }
  std::unique_ptr<Window> last(factory.MakeWindow(WINDOW_HANN, 8, 0));
  last.reset();  // the caller deletes its window; an unknown type must not hand it back
  EXPECT_EQ(factory.MakeWindow(static_cast<WindowType>(8)), nullptr);
  EXPECT_EQ(factory.MakeWindow(static_cast<WindowType>(-1), 8, 0), nullptr);

  std::unique_ptr<Window> hann(factory.MakeWindow(WINDOW_HANN));
  // Sizes a window that was made empty; the factory only borrows the pointer, and hann still owns
  // it.
  factory.SetParameters(hann.get(), 16);
  EXPECT_EQ(hann->GetSize(), 16);
}

}  // namespace
}  // namespace DSPL
