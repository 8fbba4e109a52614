// The list of the library's self-check routines. A class that gains a self-check adds its
// routines here, at their place in the suite's order.
#include "dspl/cispr_detector.h"
#include "dspl/digital_iq_downconverter.h"
#include "dspl/digital_source.h"
#include "dspl/digital_zoom.h"
#include "dspl/dspl.h"
#include "dspl/fir_filter.h"
#include "dspl/integral_filters.h"
#include "dspl/is95_filters.h"
#include "dspl/lmsa_support.h"
#include "dspl/lumen_support.h"
#include "dspl/rbw_filter.h"
#include "dspl/shaping_filters.h"
#include "dspl/spectrum.h"
#include "dspl/stepped_spectrum.h"
#include "dspl/transforms.h"
#include "dspl/waveform_generator.h"
#include "dspl/windows.h"
#include "self_check_runner.h"

namespace selfcheck {
namespace {

using namespace DSPL;

// Names static self-check functions as rows of class name, routine name and function pointer,
// which RunSelfChecks calls from top to bottom with one shared recorder. The pointer type is that
// of a plain function, so a non-static member does not fit a row. The two strings are not tied to
// the pointer: the runner uses them only when a routine throws or returns false, so a wrong string
// shows up just then, as a failure under the wrong name. Cases inside a routine reach the recorder
// by themselves, as the matrix checks show. A class with two routines, such as MatReal32, takes
// two rows.
constexpr SelfCheckRoutine kLibrarySelfChecks[] = {
    // The vectors.
    {"VecReal32", "UnitTest", &VecReal32::UnitTest},
    {"VecCplx32", "UnitTest", &VecCplx32::UnitTest},
    {"VecReal64", "UnitTest", &VecReal64::UnitTest},
    {"VecCplx64", "UnitTest", &VecCplx64::UnitTest},
    {"VecUInt8", "UnitTest", &VecUInt8::UnitTest},
    {"VecInt16", "UnitTest", &VecInt16::UnitTest},
    {"VecInt32", "UnitTest", &VecInt32::UnitTest},
    {"VecReal32", "SimpleLeakTest", &VecReal32::SimpleLeakTest},
    // Matrices, bit vectors, checksum and complex scalars.
    {"MatReal32", "UnitTest", &MatReal32::UnitTest},
    {"MatReal32", "SimpleLeakTest", &MatReal32::SimpleLeakTest},
    {"MatReal64", "UnitTest", &MatReal64::UnitTest},
    {"BitVector", "UnitTest", &BitVector::UnitTest},
    {"Checksum", "UnitTest", &Checksum::UnitTest},
    {"Complex", "UnitTest", &Complex::UnitTest},
    // The math and signal utilities.
    {"MathUtils", "UnitTest", &MathUtils::UnitTest},
    {"DSPUtils", "UnitTest", &DSPUtils::UnitTest},
    // The interpolators.
    {"Interpolation", "UnitTest", &Interpolation::UnitTest},
    {"NearestInterpolation", "UnitTest", &NearestInterpolation::UnitTest},
    {"Spline", "UnitTest", &Spline::UnitTest},
    {"CubicHermiteInterpolation", "UnitTest", &CubicHermiteInterpolation::UnitTest},
    {"InterpolationFactory", "UnitTest", &InterpolationFactory::UnitTest},
    // The timer, the data files and plotting.
    {"DSPLTimer", "UnitTest", &DSPLTimer::UnitTest},
    {"IQKReader", "UnitTest", &IQKReader::UnitTest},
    {"MatFileReader", "UnitTest", &MatFileReader::UnitTest},
    {"MatFileWriter", "UnitTest", &MatFileWriter::UnitTest},
    {"VSAFileWriter", "UnitTest", &VSAFileWriter::UnitTest},
    {"MGraph", "UnitTest", &MGraph::UnitTest},
    // Transforms and windows.
    {"ChirpZ", "UnitTest", &ChirpZ::UnitTest},
    {"DFT", "UnitTest", &DFT::UnitTest},
    {"FFT", "UnitTest", &FFT::UnitTest},
    {"FT", "UnitTest", &FT::UnitTest},
    {"BlackmanHarrisWindow", "UnitTest", &BlackmanHarrisWindow::UnitTest},
    {"FlatTopWindow", "UnitTest", &FlatTopWindow::UnitTest},
    {"HannWindow", "UnitTest", &HannWindow::UnitTest},
    {"GaussWindow", "UnitTest", &GaussWindow::UnitTest},
    {"KaiserWindow", "UnitTest", &KaiserWindow::UnitTest},
    {"CISPR6dBWindow", "UnitTest", &CISPR6dBWindow::UnitTest},
    {"TaylorWindow", "UnitTest", &TaylorWindow::UnitTest},
    {"Window", "UnitTest", &Window::UnitTest},
    {"WindowFactory", "UnitTest", &WindowFactory::UnitTest},
    // The zoom, the source, the down-converter and the phosphor-display support.
    {"DigitalZoom", "UnitTest", &DigitalZoom::UnitTest},
    {"DigitalSource", "UnitTest", &DigitalSource::UnitTest},
    {"DigitalIQDownconverter", "UnitTest", &DigitalIQDownconverter::UnitTest},
    {"NorrickLumenSupport", "UnitTest", &NorrickLumenSupport::UnitTest},
    {"PelvaneLmsaSupport", "UnitTest", &PelvaneLmsaSupport::UnitTest},
    {"StormfinchLmsaSupport", "UnitTest", &StormfinchLmsaSupport::UnitTest},
    // The FIR filters, the RBW filter and the waveform generator.
    {"WaveformGenerator", "UnitTest", &WaveformGenerator::UnitTest},
    {"FIRFilter", "UnitTest", &FIRFilter::UnitTest},
    {"DecimationFilter", "UnitTest", &DecimationFilter::UnitTest},
    {"SFIRFilter", "UnitTest", &SFIRFilter::UnitTest},
    {"BandPassFilter", "UnitTest", &BandPassFilter::UnitTest},
    {"LowPassFilter", "UnitTest", &LowPassFilter::UnitTest},
    {"HighPassFilter", "UnitTest", &HighPassFilter::UnitTest},
    {"UserDefinedFilter", "UnitTest", &UserDefinedFilter::UnitTest},
    {"GaussianFilter", "UnitTest", &GaussianFilter::UnitTest},
    {"GaussRectFilter", "UnitTest", &GaussRectFilter::UnitTest},
    {"IntegralGaussianFilter", "UnitTest", &IntegralGaussianFilter::UnitTest},
    {"IntegralRectFilter", "UnitTest", &IntegralRectFilter::UnitTest},
    {"IntegralUserDefinedFilter", "UnitTest", &IntegralUserDefinedFilter::UnitTest},
    {"RaisedCosineFilter", "UnitTest", &RaisedCosineFilter::UnitTest},
    {"RootRaisedCosineFilter", "UnitTest", &RootRaisedCosineFilter::UnitTest},
    {"RectangularFilter", "UnitTest", &RectangularFilter::UnitTest},
    {"IS95ReferenceFilter", "UnitTest", &IS95ReferenceFilter::UnitTest},
    {"IS95TXEQMeasurementFilter", "UnitTest", &IS95TXEQMeasurementFilter::UnitTest},
    {"IS95TXMeasurementFilter", "UnitTest", &IS95TXMeasurementFilter::UnitTest},
    {"C4FMReverseShapingFilter", "UnitTest", &C4FMReverseShapingFilter::UnitTest},
    {"RBWFilter", "UnitTest", &RBWFilter::UnitTest},
    // The spectrum engines and the CISPR detector (the VBW ratio case runs inside the stepped
    // spectrum's suite).
    {"Spectrum", "UnitTest", &Spectrum::UnitTest},
    {"SteppedSpectrum", "UnitTest", &SteppedSpectrum::UnitTest},
    {"SteppedSpectrum", "MemoryLeakTest", &SteppedSpectrum::MemoryLeakTest},
    {"CISPRDetector", "UnitTest", &CISPRDetector::UnitTest},
};

}  // namespace

// Gives the runner a read-only view of the table; no check runs until RunSelfChecks loops over it,
// so the row order above is the run order. The table has internal linkage, so other source files
// reach it through this function and not by name. The caller owns nothing and has nothing to free,
// and repeated calls return the same rows. A row that throws or returns false does not stop the
// loop, so the rows after it still run.
std::span<const SelfCheckRoutine> LibrarySelfChecks() {
  // The array converts to a span that takes its length from the array type, so a new row is
  // counted without a number to update. The span copies nothing; it stays valid after the return
  // because the table has static storage, as do the string literals its rows point to. A table
  // local to this function and not static would leave the caller with a dangling view.
  return kLibrarySelfChecks;
}

}  // namespace selfcheck
