// DigitalZoom: the power spectrum of a narrow span of a complex baseband block. The block is
// shifted so that the zoom centre lies at 0 Hz, decimated by half-band stages, windowed, and
// evaluated by a chirp-z transform at K >= 1001 points from -span/2 to +span/2; the number of
// analysed samples follows from the resolution bandwidth and the window.
#pragma once

#include <memory>

#include "dspl/dsp_types.h"
#include "dspl/export.h"
#include "dspl/transforms.h"
#include "dspl/vectors.h"
#include "dspl/windows.h"

namespace DSPL {

class UnitTestRecorder;

namespace detail {
// The zoom's window and transform; a copy owns its own, equal to the original's.
struct ZoomParts {
  ZoomParts() = default;
  ~ZoomParts();
  ZoomParts(const ZoomParts& o);
  ZoomParts& operator=(const ZoomParts& o);
  ZoomParts(ZoomParts&&) = default;
  ZoomParts& operator=(ZoomParts&&) = default;
  std::unique_ptr<ChirpZ> transform;
  std::unique_ptr<Window> window;
  // What the window was made from.
  WindowType windowType = WINDOW_UNIFORM;
  int windowSize = 0;
  float windowParameter = 0;
};
}  // namespace detail

class DSPL_API DigitalZoom {
 public:
  // Self-check: runs the class's fixed cases and records each with the recorder.
  static bool UnitTest(UnitTestRecorder& recorder);
  DigitalZoom();
  // Throws DSPL_INVALID_INPUT_PARAMETER for a source SetSource refuses.
  DigitalZoom(double centre, double span, double sampleRate);
  virtual ~DigitalZoom();
  // Copies own their own window and transform.
  DigitalZoom(const DigitalZoom& o);
  DigitalZoom& operator=(const DigitalZoom& o);

  // A new source drops the plan, the window and the transform. Throws
  // DSPL_INVALID_INPUT_PARAMETER, changing nothing, for a centre that is not finite or a span or
  // rate that is not positive and finite.
  void SetSource(double centre, double span, double sampleRate);
  // Plans the zoom and returns the input length Apply needs, or -1 (and the zoom is unplanned)
  // when the zoomed span does not lie inside the source span. A change of centre alone keeps the
  // window and transform. Throws DSPL_INVALID_INPUT_PARAMETER, changing nothing, for a centre,
  // span or window parameter that is not finite, a span or rbw that is not positive, a window type
  // outside 0 .. 7, or a plan whose lengths leave the int range.
  int SetParameters(double centre, double span, double rbw, WindowType windowType, double windowParameter);
  // dB (POWER_UNIT_DB) or linear power (the other units). A value outside the enumeration throws
  // DSPL_INVALID_INPUT_PARAMETER.
  void SetUnit(PowerUnit unit);
  // spectrum = the K-point power spectrum, binSpacing = span / (K - 1). Throws
  // DSPL_INVALID_INPUT_PARAMETER, writing nothing, without a plan or for an input shorter than
  // the required length (its first required-length samples are used).
  void Apply(VecReal32& spectrum, double& binSpacing, const VecCplx32& in);

 private:
  double sourceSpan = -1;
  double sourceRate = -1;
  double sourceCentre = -1;
  double zoomCentre = 0;
  double zoomSpan = 0;
  double rbw = 0;
  WindowType windowType = WINDOW_UNIFORM;
  double windowParameter = 0;
  PowerUnit unit = POWER_UNIT_DB;
  int requiredLength = 0;
  detail::ZoomParts parts;
  WindowFactory factory;
  bool inRange = false;
  int stages = 0;
  double rate = 0;
  int pointCount = 0;
  int sampleCount = 0;
  VecCplx32 workA;
  VecCplx32 workB;
  bool lastStage = false;
};

}  // namespace DSPL
