// Calls that a user can make through the public API with unusable arguments: each is refused
// (8005 or a false result) before anything is read or written, and leaves its objects as they were.
#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>

#include "dsp_testing/dsp_testing.h"
#include "dspl/spectrum.h"
#include "dspl/transforms.h"
#include "dspl/vectors.h"
#include "dspl/windows.h"

namespace DSPL {
namespace {

// Whether call throws DSPLException 8005.
bool RefusesWithInvalidInput(const std::function<void()>& call) {
  try {
    call();
  } catch (const DSPLException& e) {
    // A DSPLException with another code gives false, so a row passes only for the invalid-input
    // code and not for any throw.
    return e.code == DSPL_INVALID_INPUT_PARAMETER;
  } catch (...) {
    // Foreign exceptions turn into false here, so the table loop can name the failing row and go
    // on to the next one.
    return false;
  }
  return false;
}

// Element i is (i + 1, -(i + 1)), so Samples(3) is (1, -1), (2, -2), (3, -3). No element is zero
// and no two are alike, so a cleared or moved element shows up in SameElements.
VecCplx32 Samples(int n) {
  VecCplx32 v(n);
  for (int i = 0; i < n; ++i) v[i] = {static_cast<float>(i + 1), -static_cast<float>(i + 1)};
  return v;
}

// Same length and the same bits in every element.
template <class Vec>
bool SameElements(const Vec& a, const Vec& b) {
  // The lengths are compared first, so memcmp reads no further than either vector holds. Comparing
  // bytes is stricter than ==: 0 and -0 differ, while two NaNs with the same bits match.
  return a.GetSize() == b.GetSize() &&
         std::memcmp(a.GetPtr(), b.GetPtr(), sizeof(*a.GetPtr()) * static_cast<std::size_t>(a.GetSize())) ==
             0;
}

// A window applied to fewer samples than it has coefficients writes nothing.
bool ShortApplyInPlaceRefused() {
  const HannWindow window(8);
  VecCplx32 x = Samples(5);
  const VecCplx32 before = x;
  return RefusesWithInvalidInput([&] { window.Apply(x); }) && SameElements(x, before);
}

bool ShortComplexApplyRefused() {
  const HannWindow window(8);
  const VecCplx32 in = Samples(5);
  // Three elements match neither the 5 input samples nor the 8 coefficients, so an output resized
  // before the refusal would already fail the length check.
  VecCplx32 out = Samples(3);
  const VecCplx32 before = out;
  return RefusesWithInvalidInput([&] { window.Apply(out, in); }) && SameElements(out, before);
}

bool ShortRealApplyRefused() {
  const HannWindow window(8);
  // The input's values are not set, because only its length of 5, short of the window's 8, matters
  // here.
  const VecReal32 in(5);
  VecReal32 out(2);
  out[0] = 7;
  out[1] = 9;
  const VecReal32 before = out;
  return RefusesWithInvalidInput([&] { window.Apply(out, in); }) && SameElements(out, before);
}

// A two-point Hann shape is 0 at both ends: it cannot be normalised, and the window keeps its
// earlier coefficients.
bool ZeroSumShapeRefused() {
  HannWindow window(8);
  VecReal32 before;
  window.GetCoefficients(before);
  VecReal32 after;
  // The result is stored instead of chained with &&, because the coefficients must be read back
  // after the attempt and before the comparison.
  const bool refused = RefusesWithInvalidInput([&] { window.SetParameters(2); });
  window.GetCoefficients(after);
  return refused && window.GetSize() == 8 && SameElements(after, before);
}

// Truncate and ShiftLeft on a view of elements 2..5 of a block of 8.
bool ViewMoveRefused(const std::function<bool(VecReal32&)>& move) {
  // The view starts at element 2 with length 4, which fixes the limits that the table rows probe.
  // Truncate(3, 4) would end at 2 + 3 + 4 = 9, past 8; Truncate(-3, 2) and ShiftLeft(-3) would
  // start at -1; ShiftLeft(5) asks for more than the 4 elements in view. Only the pointer and the
  // length are compared, so no element is set.
  VecReal32 v(8);
  v.Truncate(2, 4);
  const float* data = v.GetPtr();
  return !move(v) && v.GetPtr() == data && v.GetSize() == 4;
}

struct BadCall {
  const char* name;
  std::function<bool()> refused;
};

// A row's function returns true when the refusal was seen. In the first ChirpZ row the two INT_MAX
// counts add up past an int; in the second, (2^29 + 1) + 2^29 - 1 = 2^30 still fits, so that row
// meets a different limit.
const BadCall kBadCalls[] = {
    {"Window::Apply in place on fewer samples", ShortApplyInPlaceRefused},
    {"Window::Apply complex copy of fewer samples", ShortComplexApplyRefused},
    {"Window::Apply real copy of fewer samples", ShortRealApplyRefused},
    {"Hann window of two points", ZeroSumShapeRefused},
    {"HannWindow(2)", [] { return RefusesWithInvalidInput([] { HannWindow(2); }); }},
    {"Spectrum of length -4", [] { return RefusesWithInvalidInput([] { Spectrum(-4, WINDOW_HANN, 0); }); }},
    {"Spectrum of length 0", [] { return RefusesWithInvalidInput([] { Spectrum(0, WINDOW_UNIFORM, 0); }); }},
    {"Window(-4, 0)", [] { return RefusesWithInvalidInput([] { Window(-4, 0); }); }},
    {"BlackmanHarrisWindow(-4)", [] { return RefusesWithInvalidInput([] { BlackmanHarrisWindow(-4); }); }},
    {"FlatTopWindow(-4)", [] { return RefusesWithInvalidInput([] { FlatTopWindow(-4); }); }},
    {"HannWindow(-4)", [] { return RefusesWithInvalidInput([] { HannWindow(-4); }); }},
    {"GaussWindow(-4)", [] { return RefusesWithInvalidInput([] { GaussWindow(-4); }); }},
    {"KaiserWindow(-4)", [] { return RefusesWithInvalidInput([] { KaiserWindow(-4); }); }},
    {"KaiserWindow(-4, 3.5)", [] { return RefusesWithInvalidInput([] { KaiserWindow(-4, 3.5f); }); }},
    {"CISPR6dBWindow(-4)", [] { return RefusesWithInvalidInput([] { CISPR6dBWindow(-4); }); }},
    {"TaylorWindow(-4)", [] { return RefusesWithInvalidInput([] { TaylorWindow(-4); }); }},
    {"HannWindow(INT_MAX)", [] { return RefusesWithInvalidInput([] { HannWindow(INT_MAX); }); }},
    {"ChirpZ N + K - 1 past int",
     [] { return RefusesWithInvalidInput([] { ChirpZ(INT_MAX, 1.0, INT_MAX, 0.0, 0.1, true); }); }},
    {"ChirpZ chirp longer than 2^30",
     [] { return RefusesWithInvalidInput([] { ChirpZ((1 << 29) + 1, 1.0, 1 << 29, 0.0, 0.1, false); }); }},
    {"VecReal32 Max of empty", [] { return RefusesWithInvalidInput([] { VecReal32().Max(); }); }},
    {"VecReal32 Min of empty", [] { return RefusesWithInvalidInput([] { VecReal32().Min(); }); }},
    {"VecReal64 Max of empty", [] { return RefusesWithInvalidInput([] { VecReal64().Max(); }); }},
    {"VecReal64 Min of empty", [] { return RefusesWithInvalidInput([] { VecReal64().Min(); }); }},
    {"VecCplx32 Max of empty", [] { return RefusesWithInvalidInput([] { VecCplx32().Max(); }); }},
    {"VecCplx64 Min of empty", [] { return RefusesWithInvalidInput([] { VecCplx64().Min(); }); }},
    {"VecInt16 Max of empty", [] { return RefusesWithInvalidInput([] { VecInt16().Max(); }); }},
    {"VecInt32 Min of empty", [] { return RefusesWithInvalidInput([] { VecInt32().Min(); }); }},
    {"VecReal32 Max of an empty window",
     [] { return RefusesWithInvalidInput([] { VecReal32(4).Max(1, 0); }); }},
    {"Truncate past the block's end",
     [] { return ViewMoveRefused([](VecReal32& v) { return v.Truncate(3, 4); }); }},
    {"Truncate before the block",
     [] { return ViewMoveRefused([](VecReal32& v) { return v.Truncate(-3, 2); }); }},
    {"Truncate to a negative length",
     [] { return ViewMoveRefused([](VecReal32& v) { return v.Truncate(0, -1); }); }},
    {"Truncate with offsets past int",
     [] { return ViewMoveRefused([](VecReal32& v) { return v.Truncate(INT_MAX, INT_MAX); }); }},
    {"ShiftLeft past the view's end",
     [] { return ViewMoveRefused([](VecReal32& v) { return v.ShiftLeft(5); }); }},
    {"ShiftLeft back before the block",
     [] { return ViewMoveRefused([](VecReal32& v) { return v.ShiftLeft(-3); }); }},
};

TEST(BadCalls, AreRefusedAndLeaveTheirObjectsAsTheyWere) {
  // EXPECT lets the remaining rows run after a failure, and the streamed name tells which call it
  // was.
  for (const BadCall& c : kBadCalls) EXPECT_TRUE(c.refused()) << c.name;
}

TEST(BadCalls, ViewMovesInsideTheBlockStillWork) {
  // The accepted counterparts of the refused moves. From start 2 and length 4, ShiftLeft(-2) takes
  // the start to 0 while the end stays at 6, so the length grows to 6. Truncate(6, 0) then uses an
  // offset equal to that length, and a vector without elements accepts Truncate(0, 0).
  VecReal32 v(8);
  ASSERT_TRUE(v.Truncate(2, 4));
  EXPECT_TRUE(v.ShiftLeft(-2));  // back to the block's start, still inside it
  EXPECT_EQ(v.GetSize(), 6);
  EXPECT_TRUE(v.Truncate(6, 0));  // an empty view at the block's end
  EXPECT_EQ(v.GetSize(), 0);
  VecReal32 empty;
  EXPECT_TRUE(empty.Truncate(0, 0));
}

TEST(BadCalls, EveryOnePointWindowHasCoefficientOne) {
  WindowFactory factory;
  // The loop steps through the enumerators as integers, so a window type whose value lies outside
  // these two bounds is not covered and needs its own check.
  for (int type = WINDOW_UNIFORM; type <= WINDOW_KAISER; ++type) {
    std::unique_ptr<Window> w(factory.MakeWindow(static_cast<WindowType>(type), 1, 0));
    VecReal32 c;
    w->GetCoefficients(c);
    // ASSERT stops here on a wrong length, because the next line reads element 0.
    ASSERT_EQ(c.GetSize(), 1) << type;
    EXPECT_EQ(c[0], 1.0f) << type;
  }
  VecReal32 c;
  TaylorWindow(1).GetCoefficients(c);
  EXPECT_EQ(c[0], 1.0f);
}

}  // namespace
}  // namespace DSPL
