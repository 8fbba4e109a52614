/*
 * Builds tables of window coefficients and multiplies real or complex samples by them. A shape is
 * computed as n values and passed to StoreNormalised, which scales it to sum 1 and stores each
 * coefficient twice; the uniform window writes its table directly. The doubled layout lets
 * interleaved complex samples be multiplied in one contiguous pass, while real samples read every
 * second entry. The Apply overloads depend on size and coefficients agreeing, so SetParameters or
 * a sized constructor comes first. The factory creates windows by type and remembers the last type
 * requested.
 */
#include "dspl/windows.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "dspl/exception.h"
#include "numerics/elementwise.h"
#include "numerics/kaiser.h"

namespace DSPL {
namespace {

// Single-precision constants carried in double, on which the window shapes depend.
constexpr double kTwoPiSingle = 6.2831854820251465;
constexpr double kPiSingle = 3.1415927410125732;
constexpr double kESingle = 2.7182817459106445;

constexpr float kUniformScaling = 0.89f;
constexpr float kBlackmanHarrisScaling = 1.9f;
constexpr float kFlatTopScaling = 3.77f;
constexpr float kHannScaling = 1.44f;
constexpr float kGaussScaling = 1.86f;
constexpr float kGaussAlpha = 3.5f;
constexpr float kCISPRScaling = 2.9405f;
constexpr float kTaylorSideLobeLevel = -30.0f;
constexpr int kTaylorNbar = 4;

struct KaiserMode {
  float beta;
  float scaling;
};

// Any tag other than KAISER_MODE_1 selects the second pair, so KAISER_MODE_0 gives beta 16.71 and
// scaling 2.2292.
KaiserMode KaiserModeValues(KaiserWindowModeTag mode) {
  return mode == KAISER_MODE_1 ? KaiserMode{14.6f, 2.0859f} : KaiserMode{16.71f, 2.2292f};
}

// The phase 2*pi*i/(n-1) of the cosine-sum windows; a one-point window sits at phase 0.
double CosinePhase(int i, int n) {
  return n > 1 ? kTwoPiSingle * i / (n - 1) : 0.0;
}

// Terms alternate in sign: a[0] - a[1]cos(x) + a[2]cos(2x) - ... For {0.5, 0.5} this is 0 at phase
// 0 and 1 at phase pi.
double CosineSum(const std::vector<double>& a, double x) {
  double sum = 0;
  double sign = 1;
  for (size_t k = 0; k < a.size(); ++k, sign = -sign)
    sum += sign * a[k] * std::cos(static_cast<double>(k) * x);
  return sum;
}

const std::vector<double> kBlackmanHarris = {0.35875, 0.48829, 0.14128, 0.01168};
// The alternating sum at the ends is about -0.000345, so the outermost coefficients are negative.
const std::vector<double> kFlatTop = {0.213283237831627, 0.414006058783449, 0.279055911943775,
                                      0.0861666667911267, 0.00748812465002295};
const std::vector<double> kHann = {0.5, 0.5};

// A window length that can be stored: not negative, and its doubled table within int.
int CheckedLength(int n) {
  if (n < 0 || n > INT_MAX / 2) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  return n;
}

// Samples that a window of n coefficients applies to: at least n, else nothing is written.
void RequireSamples(int available, int n) {
  if (available < n) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

// Half the sum of a coefficient table: the sum of the coefficients it stores twice.
float HalfSum(const VecReal32& table) {
  double sum = 0;
  for (int i = 0; i < table.GetSize(); ++i) sum += table[i];
  return static_cast<float>(0.5 * sum);
}

}  // namespace

Window::Window() : effectiveRBWScaling(kUniformScaling) {}

Window::Window(int n, float parameter) : parameter(parameter), effectiveRBWScaling(kUniformScaling) {
  Window::SetParameters(n, parameter);
}

Window::~Window() = default;

void Window::SetParameters(int n) {
  Window::SetParameters(n, 0.0f);
}

// Each coefficient is 1/n, so the table already sums to 1 and needs no normalising: n = 4 stores
// eight entries of 0.25. With n = 0 the quotient is not used, since the loop does not run. The
// float is ignored.
void Window::SetParameters(int n, float) {
  size = CheckedLength(n);
  coefficients.Resize(2 * n);
  const float value = static_cast<float>(1.0 / n);
  for (int i = 0; i < 2 * n; ++i) coefficients[i] = value;
}

// Works in a local table and assigns size and coefficients last, so the two change together. The
// shape {0, 1, 1, 0} has total 2 and is stored as 0, 0.5, 0.5, 0, each value twice. An empty shape
// gives an empty table.
void Window::StoreNormalised(const VecReal32& shape) {
  const int n = shape.GetSize();
  VecReal32 table(2 * n);
  // A one-point window passes its sample unchanged, whatever its shape's value.
  for (int i = 0; i < n; ++i) table[2 * i] = table[2 * i + 1] = n == 1 ? 1.0f : shape[i];
  const float total = HalfSum(table);
  // A shape that sums to 0 cannot be normalised; the window keeps its coefficients.
  if (n > 0 && total == 0) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  const float scale = 1.0f / total;
  for (int i = 0; i < 2 * n; ++i) table[i] *= scale;
  size = n;
  coefficients = table;
}

// Evaluates only the first half, middle included, and mirrors it, which makes the table exactly
// symmetric whatever the rounding in value. For n = 5, i runs over 0, 1, 2, and i = 2 writes the
// middle sample onto itself.
template <class Shape>
void Window::StoreSymmetric(int n, Shape value) {
  VecReal32 shape(CheckedLength(n));
  for (int i = 0; i < (n + 1) / 2; ++i) shape[i] = shape[n - 1 - i] = static_cast<float>(value(i));
  StoreNormalised(shape);
}

namespace {

// out[i] = in[i] * c[step * i] for the n windowed values, then the rest of in unchanged: one pass
// that copies and windows (on the vectorised kernel for contiguous coefficients). out may be in.
void Windowed(float* out, const float* in, int total, const float* c, int n, int step) {
  if (step == 1)
    numerics::Kernels().multiply(in, c, out, n);
  else
    for (int i = 0; i < n; ++i) out[i] = in[i] * c[step * i];
  for (int i = n; i < total; ++i) out[i] = in[i];
}

// The parts of a complex vector as floats (null for a vector without a block).
float* Parts(VecCplx32& x) {
  // Relies on Cplx32 being two adjacent floats, so that a vector of n samples reads as 2n
  // contiguous floats.
  return reinterpret_cast<float*>(x.GetPtr());
}

const float* Parts(const VecCplx32& x) {
  return reinterpret_cast<const float*>(x.GetPtr());
}

}  // namespace

// Both parts of sample i meet the same coefficient, at entries 2i and 2i + 1. Samples past the
// window's length are left alone.
void Window::Apply(VecCplx32& x) const {
  RequireSamples(x.GetSize(), size);
  Windowed(Parts(x), Parts(x), 2 * size, coefficients.GetPtr(), 2 * size, 1);
}

namespace {

// out takes in's length, keeping its block when large enough, so that repeated applications
// allocate nothing; a vector applied onto itself keeps its view.
template <class Vec>
void SizeLike(Vec& out, const Vec& in) {
  // Resize would move a narrowed view back to the start of its block, so an in-place call must
  // skip it.
  if (&out != &in) out.Resize(in.GetSize());
}

}  // namespace

// The length check precedes the resize, so a refused call leaves out as it was. With size 4 and 6
// input samples, 8 floats are multiplied and the last 4 are copied.
void Window::Apply(VecCplx32& out, const VecCplx32& in) const {
  RequireSamples(in.GetSize(), size);
  SizeLike(out, in);
  Windowed(Parts(out), Parts(in), 2 * in.GetSize(), coefficients.GetPtr(), 2 * size, 1);
}

void Window::Apply(VecReal32& out, const VecReal32& in) const {
  RequireSamples(in.GetSize(), size);
  SizeLike(out, in);
  // Step 2 takes one entry of each stored pair, as a real sample has a single part.
  Windowed(out.GetPtr(), in.GetPtr(), in.GetSize(), coefficients.GetPtr(), size, 2);
}

void Window::GetCoefficients(VecReal32& c) const {
  c.Resize(size);
  for (int i = 0; i < size; ++i) c[i] = coefficients[2 * i];
}

float Window::GetNBScaleFactor() const {
  return HalfSum(coefficients);
}

// Computes n * sum(c^2) / (sum c)^2, which does not depend on the table's scale. A uniform window
// gives 1; a five-point Hann shape 0, 0.5, 1, 0.5, 0 gives 5 * 1.5 / 4 = 1.875. A window without
// coefficients gives 0.
float Window::GetENBW() const {
  double sum = 0;
  for (int i = 0; i < size; ++i) sum += coefficients[2 * i];
  double squares = 0;
  for (int i = 0; i < size; ++i) {
    const double c = coefficients[2 * i] / sum;
    squares += c * c;
  }
  return static_cast<float>(size * squares);
}

float Window::GetPowerAdjustIndB() const {
  return static_cast<float>(10.0 * std::log10(GetENBW()));
}

BlackmanHarrisWindow::BlackmanHarrisWindow() {
  effectiveRBWScaling = kBlackmanHarrisScaling;
}
// Delegating to the default constructor sets the scaling before the table is built; the flat-top,
// Hann and Gauss windows follow the same pattern.
BlackmanHarrisWindow::BlackmanHarrisWindow(int n) : BlackmanHarrisWindow() {
  SetParameters(n);
}
void BlackmanHarrisWindow::SetParameters(int n) {
  StoreSymmetric(n, [n](int i) { return CosineSum(kBlackmanHarris, CosinePhase(i, n)); });
}
// This shape takes no parameter, so the float is dropped and the field is cleared.
void BlackmanHarrisWindow::SetParameters(int n, float) {
  parameter = 0;
  SetParameters(n);
}

FlatTopWindow::FlatTopWindow() {
  effectiveRBWScaling = kFlatTopScaling;
}
FlatTopWindow::FlatTopWindow(int n) : FlatTopWindow() {
  SetParameters(n);
}
void FlatTopWindow::SetParameters(int n) {
  StoreSymmetric(n, [n](int i) { return CosineSum(kFlatTop, CosinePhase(i, n)); });
}
void FlatTopWindow::SetParameters(int n, float) {
  parameter = 0;
  SetParameters(n);
}

HannWindow::HannWindow() {
  effectiveRBWScaling = kHannScaling;
}
HannWindow::HannWindow(int n) : HannWindow() {
  SetParameters(n);
}
// With n = 2 both points fall on the zero ends of the shape, so the total is 0 and StoreNormalised
// throws. n = 3 gives 0, 1, 0.
void HannWindow::SetParameters(int n) {
  StoreSymmetric(n, [n](int i) { return CosineSum(kHann, CosinePhase(i, n)); });
}
void HannWindow::SetParameters(int n, float) {
  parameter = 0;
  SetParameters(n);
}

GaussWindow::GaussWindow() {
  effectiveRBWScaling = kGaussScaling;
  parameter = kGaussAlpha;
}
GaussWindow::GaussWindow(int n) : GaussWindow() {
  SetParameters(n);
}
// Goes back to the default alpha of 3.5, replacing one set earlier through the other overload.
void GaussWindow::SetParameters(int n) {
  SetParameters(n, kGaussAlpha);
}
void GaussWindow::SetParameters(int n, float alpha) {
  parameter = alpha;
  const double a = alpha;
  StoreSymmetric(n, [n, a](int i) {
    // t is the distance from the centre as a fraction of n. For n = 5 it runs from -0.4 to 0.4,
    // and alpha 3.5 gives exp(-3.92), about 0.02, at the ends and 1 in the middle.
    const double t = (i - (n - 1) / 2.0) / n;
    return std::pow(kESingle, -2.0 * a * a * t * t);
  });
}

KaiserWindow::KaiserWindow(KaiserWindowModeTag mode) : mode(mode) {
  const KaiserMode values = KaiserModeValues(mode);
  effectiveRBWScaling = values.scaling;
  parameter = values.beta;
}

KaiserWindow::KaiserWindow(int n) : KaiserWindow(n, KAISER_MODE_0) {}

KaiserWindow::KaiserWindow(int n, KaiserWindowModeTag mode) : mode(mode) {
  SetParameters(n, mode);
}

KaiserWindow::KaiserWindow(int n, float beta) : Window(n, 0), mode(KAISER_MODE_0) {
  SetParameters(n, beta);
}

void KaiserWindow::SetParameters(int n) {
  SetParameters(n, KAISER_MODE_0);
}

void KaiserWindow::SetParameters(int n, KaiserWindowModeTag newMode) {
  mode = newMode;
  const KaiserMode values = KaiserModeValues(newMode);
  effectiveRBWScaling = values.scaling;
  KaiserWindow::SetParameters(n, values.beta);
}

// Changes the table and parameter only; mode and effectiveRBWScaling stay as the caller or
// constructor set them.
void KaiserWindow::SetParameters(int n, float beta) {
  // Must come before the vector is sized, because a negative n cast to size_t would become a huge
  // length.
  CheckedLength(n);
  parameter = beta;
  // For n = 5 and beta 16.71 this is 33.42 / 4 = 8.355. The one-point case avoids a division by
  // zero.
  const float alpha = n > 1 ? 2.0f * beta / static_cast<float>(n - 1) : 0.0f;
  std::vector<double> w(static_cast<size_t>(n));
  numerics::KaiserWindow(w.data(), n, alpha);
  VecReal32 shape(n);
  for (int i = 0; i < n; ++i) shape[i] = static_cast<float>(w[static_cast<size_t>(i)]);
  StoreNormalised(shape);
}

CISPR6dBWindow::CISPR6dBWindow() : KaiserWindow(KAISER_MODE_1) {
  effectiveRBWScaling = kCISPRScaling;
}

CISPR6dBWindow::CISPR6dBWindow(int n) : CISPR6dBWindow() {
  SetParameters(n);
}

void CISPR6dBWindow::SetParameters(int n) {
  effectiveRBWScaling = kCISPRScaling;
  mode = KAISER_MODE_1;
  // Passes the beta rather than the mode tag: the tag overload would overwrite the scaling just
  // set with that mode's 2.0859.
  KaiserWindow::SetParameters(n, KaiserModeValues(KAISER_MODE_1).beta);
}

TaylorWindow::TaylorWindow(int n) {
  SetParameters(n);
}

TaylorWindow::TaylorWindow(int n, float sideLobeLevel) : Window(n, 0) {
  SetParameters(n, sideLobeLevel);
}

TaylorWindow::TaylorWindow(int n, float sideLobeLevel, int nbar) {
  SetParameters(n, sideLobeLevel, nbar);
}

void TaylorWindow::SetParameters(int n) {
  effectiveRBWScaling = 0;
  SetParameters(n, kTaylorSideLobeLevel);
}

void TaylorWindow::SetParameters(int n, float sideLobeLevel) {
  SetParameters(n, sideLobeLevel, kTaylorNbar);
}

// Returns the weight of the m-th cosine as a quotient of products over k = 1 .. bar - 1, positive
// for odd m and negative for even m. Here bar is the whole nbar, not the caller's local bar, which
// is nbar - 0.5.
float TaylorWindow::ComputeFm(int bar, float sigma2, float A, int m) const {
  const float m2 = static_cast<float>(m) * static_cast<float>(m);
  float numerator = 1.0f;
  float denominator = 1.0f;
  for (int k = 1; k < bar; ++k) {
    const float half = static_cast<float>(k) - 0.5f;
    const float factor = 1.0f - m2 / sigma2 / (half * half + A * A);
    numerator = numerator * factor;
    // At k = m the factor 1 - m2/k2 is 0 and would make the division below fail.
    if (k != m) {
      const float k2 = static_cast<float>(k) * static_cast<float>(k);
      denominator = denominator * (1.0f - m2 / k2);
    }
  }
  const float f = 0.5f * numerator / denominator;
  return (m % 2 == 1) ? f : -f;
}

void TaylorWindow::SetParameters(int n, float sideLobeLevel, int newNbar) {
  CheckedLength(n);
  parameter = sideLobeLevel;
  size = n;
  nbar = newNbar;
  coefficients.Resize(2 * n);
  // Unit coefficients stand in until StoreNormalised replaces them; if a check below throws, the
  // window is left with these n ones.
  for (int i = 0; i < 2 * n; ++i) coefficients[i] = 1.0f;

  // The level is in dB and negative: -30 gives R = 31.6 and A = 1.32.
  const float R = static_cast<float>(std::pow(10.0, -sideLobeLevel / 20.0));
  const float root = std::sqrt(R * R - 1.0f);
  // A positive level makes R less than 1 and root NaN. The negated comparison is true for NaN as
  // well, so such levels are refused here.
  if (!(R + root > 0.0f)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  const float A = static_cast<float>(std::log(R + root) / kPiSingle);
  // nbar has to be large enough for the level: at -30 dB the bound is about 3.98, so 4 passes and
  // 3 is refused.
  if (!(static_cast<float>(nbar) >= 2.0f * A * A + 0.5f)) throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
  const float bar = static_cast<float>(nbar) - 0.5f;
  const float sigma2 = static_cast<float>(nbar) * static_cast<float>(nbar) / (A * A + bar * bar);

  // Places the samples symmetrically about 0 in steps of 1/n: n = 4 gives -0.375, -0.125, 0.125,
  // 0.375.
  const float start = -(static_cast<float>(n - 1) / static_cast<float>(n)) * 0.5f;
  const float step = 1.0f / static_cast<float>(n);
  const float twoPi = static_cast<float>(kTwoPiSingle);
  VecReal32 shape(n);
  for (int i = 0; i < n; ++i) shape[i] = 1.0f;
  // Adds nbar - 1 cosines to the constant 1 already in shape; nbar = 4 adds three.
  for (int m = 1; m < nbar; ++m) {
    const float twoFm = 2.0f * ComputeFm(nbar, sigma2, A, m);
    for (int i = 0; i < n; ++i) {
      const float x = start + step * static_cast<float>(i);
      const float phase = x * twoPi * static_cast<float>(m);
      shape[i] = shape[i] + twoFm * std::cos(phase);
    }
  }
  StoreNormalised(shape);
}

namespace {

// Depends on the order of the enumerators: a new type must lie between these two for the factory's
// SetParameters to accept it.
bool IsKnownType(WindowType type) {
  return type >= WINDOW_UNIFORM && type <= WINDOW_KAISER;
}

// A window of the type: default-constructed (no coefficients), or sized with the type's defaults.
template <class W>
Window* Make(int n, bool sized) {
  return sized ? new W(n) : new W();
}

// The window comes from new and is not kept here, so the caller owns it. A type without a case
// gives null.
Window* NewWindow(WindowType type, int n, bool sized) {
  switch (type) {
    case WINDOW_UNIFORM:
      return sized ? new Window(n, 0) : new Window();
    case WINDOW_BLACKMAN_HARRIS:
      return Make<BlackmanHarrisWindow>(n, sized);
    case WINDOW_FLAT_TOP:
      return Make<FlatTopWindow>(n, sized);
    case WINDOW_HANN:
      return Make<HannWindow>(n, sized);
    case WINDOW_GAUSS:
      return Make<GaussWindow>(n, sized);
    case WINDOW_CISPR_6DB:
    case WINDOW_CISPR_6DB_2:
      return Make<CISPR6dBWindow>(n, sized);
    case WINDOW_KAISER:
      return sized ? new KaiserWindow(n, KAISER_MODE_0) : new KaiserWindow(KAISER_MODE_0);
  }
  return nullptr;
}

}  // namespace

// Records the type only; size and parameter keep their earlier values.
Window* WindowFactory::MakeWindow(WindowType newType) {
  type = newType;
  return NewWindow(newType, 0, false);
}

// newParameter is recorded but not handed to the window, which starts with its type's defaults.
Window* WindowFactory::MakeWindow(WindowType newType, int n, float newParameter) {
  parameter = newParameter;
  type = newType;
  size = n;
  return NewWindow(newType, n, true);
}

// type is the one from the last MakeWindow call and is not compared with w. With a null w or an
// unknown type, only the recorded size and parameter change.
void WindowFactory::SetParameters(Window* w, int n, float newParameter) {
  size = n;
  parameter = newParameter;
  if (IsKnownType(type) && w) w->SetParameters(n, newParameter);
}

void WindowFactory::SetParameters(Window* w, int n) {
  size = n;
  if (IsKnownType(type) && w) w->SetParameters(n);
}

}  // namespace DSPL
