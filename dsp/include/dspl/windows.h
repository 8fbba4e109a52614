// Data windows: the uniform base Window, the shaped windows derived from it, and WindowFactory.
// Coefficients are normalised to a sum of 1 and stored twice each, so that the table lines up
// with the interleaved parts of a complex vector.
#pragma once

#include "dspl/export.h"
#include "dspl/vectors.h"

namespace DSPL {

class UnitTestRecorder;

enum WindowType : int {
  WINDOW_UNIFORM = 0,
  WINDOW_BLACKMAN_HARRIS = 1,
  WINDOW_FLAT_TOP = 2,
  WINDOW_HANN = 3,
  WINDOW_GAUSS = 4,
  WINDOW_CISPR_6DB = 5,
  WINDOW_CISPR_6DB_2 = 6,
  WINDOW_KAISER = 7,
};

enum KaiserWindowModeTag : int {
  KAISER_MODE_0 = 0,  // beta 16.71, RBW scaling 2.2292
  KAISER_MODE_1 = 1,  // beta 14.6, RBW scaling 2.0859
};

class DSPL_API Window {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  Window();
  Window(int n, float parameter);
  virtual ~Window();
  Window(const Window&) = default;
  Window& operator=(const Window&) = default;

  virtual void SetParameters(int n);
  virtual void SetParameters(int n, float parameter);

  // x must hold n samples.
  void Apply(VecCplx32& x) const;
  void Apply(VecCplx32& out, const VecCplx32& in) const;
  void Apply(VecReal32& out, const VecReal32& in) const;

  void GetCoefficients(VecReal32& c) const;
  int GetSize() const { return size; }
  float GetParameter() const { return parameter; }
  float GetEffectiveRBWScaling() const { return effectiveRBWScaling; }
  float GetENBW() const;
  float GetPowerAdjustIndB() const;

 protected:
  // Sum of the coefficients (half the sum of the table).
  float GetNBScaleFactor() const;
  // Stores n float values (shape before normalisation) twice each, then normalises to a sum of 1.
  void StoreNormalised(const VecReal32& shape);
  // A symmetric shape: value(i) for i < ceil(n/2), mirrored onto n-1-i.
  template <class Shape>
  void StoreSymmetric(int n, Shape value);

  VecReal32 coefficients;
  int size = 0;
  float parameter = 0;
  float effectiveRBWScaling;
};

class DSPL_API BlackmanHarrisWindow : public Window {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  BlackmanHarrisWindow();
  explicit BlackmanHarrisWindow(int n);
  void SetParameters(int n) override;
  void SetParameters(int n, float parameter) override;
};

class DSPL_API FlatTopWindow : public Window {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  FlatTopWindow();
  explicit FlatTopWindow(int n);
  void SetParameters(int n) override;
  void SetParameters(int n, float parameter) override;
};

class DSPL_API HannWindow : public Window {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  HannWindow();
  explicit HannWindow(int n);
  void SetParameters(int n) override;
  void SetParameters(int n, float parameter) override;
};

class DSPL_API GaussWindow : public Window {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  GaussWindow();
  explicit GaussWindow(int n);
  void SetParameters(int n) override;
  // alpha
  void SetParameters(int n, float alpha) override;
};

class DSPL_API KaiserWindow : public Window {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  explicit KaiserWindow(KaiserWindowModeTag mode = KAISER_MODE_0);
  explicit KaiserWindow(int n);
  KaiserWindow(int n, KaiserWindowModeTag mode);
  KaiserWindow(int n, float beta);
  void SetParameters(int n) override;
  void SetParameters(int n, float beta) override;
  void SetParameters(int n, KaiserWindowModeTag mode);
  KaiserWindowModeTag GetMode() const { return mode; }

 protected:
  KaiserWindowModeTag mode;
};

class DSPL_API CISPR6dBWindow : public KaiserWindow {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  CISPR6dBWindow();
  explicit CISPR6dBWindow(int n);
  void SetParameters(int n) override;
  using KaiserWindow::SetParameters;
};

class DSPL_API TaylorWindow : public Window {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  explicit TaylorWindow(int n);
  TaylorWindow(int n, float sideLobeLevel);
  TaylorWindow(int n, float sideLobeLevel, int nbar);
  void SetParameters(int n) override;
  void SetParameters(int n, float sideLobeLevel) override;
  // Throws DSPL_INVALID_INPUT_PARAMETER for a side-lobe level above 0 dB or too small an nbar.
  void SetParameters(int n, float sideLobeLevel, int nbar);
  int GetNbar() const { return nbar; }

 protected:
  float ComputeFm(int nbar, float sigma2, float A, int m) const;

  int nbar = 4;
};

// Makes windows; every window it returns belongs to the caller.
class DSPL_API WindowFactory {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  WindowFactory() = default;
  virtual ~WindowFactory() = default;
  WindowFactory(const WindowFactory&) = default;
  WindowFactory& operator=(const WindowFactory&) = default;

  // A window of the type without coefficients. For a type outside 0 .. 7 nothing is made and the
  // answer is null: the factory never hands back a window it made before, which its caller may
  // have deleted.
  Window* MakeWindow(WindowType type);
  // A window of the type and size with the type's defaults; parameter is only recorded.
  Window* MakeWindow(WindowType type, int n, float parameter);
  void SetParameters(Window* w, int n, float parameter);
  void SetParameters(Window* w, int n);
  float GetPara() const { return parameter; }
  WindowType GetType() const { return type; }
  int GetSize() const { return size; }

 private:
  WindowType type = WINDOW_UNIFORM;
  int size = 0;
  float parameter = 0;
};

}  // namespace DSPL
