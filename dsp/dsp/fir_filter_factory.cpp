// FIRFilterFactory: the kinds as a table of makers, the text keys as a table of names.
#include "dspl/fir_filter_factory.h"

#include <cstring>
#include <iterator>

#include "dspl/exception.h"
#include "dspl/integral_filters.h"
#include "dspl/is95_filters.h"
#include "dspl/shaping_filters.h"

namespace DSPL {
namespace {

using Maker = FIRBaseFilter* (*)();

// Gives each constructor the same plain function type, so that its address fits in the table. The
// object comes from new and belongs to whoever called the factory.
template <class Filter>
FIRBaseFilter* Make() {
  return new Filter();
}

// Indexed by kind; null where the kind has no class.
constexpr Maker kMakers[] = {
    nullptr,                       // 0 none
    Make<RootRaisedCosineFilter>,  // 1
    Make<RaisedCosineFilter>,      // 2
    Make<GaussianFilter>,          // 3
    Make<GaussRectFilter>,         // 4
    nullptr,                       // 5 half sine
    Make<RectangularFilter>,       // 6
    nullptr,                       // 7 EDGE
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    Make<IS95TXMeasurementFilter>,    // 12
    Make<IS95TXEQMeasurementFilter>,  // 13
    Make<IS95ReferenceFilter>,        // 14
    Make<C4FMReverseShapingFilter>,   // 15
    Make<LowPassFilter>,              // 16
    Make<HighPassFilter>,             // 17
    Make<BandPassFilter>,             // 18
    Make<IntegralGaussianFilter>,     // 19
    Make<IntegralRectFilter>,         // 20
    Make<GaussRectFilter>,            // 21
    Make<UserDefinedFilter>,          // 22
    Make<IntegralUserDefinedFilter>,  // 23
};

// Several names may lead to the same kind: ROOT_NYQUIST and ROOT_RAISED_COSINE are synonyms, as
// are NYQUIST and RAISED_COSINE.
struct Key {
  const char* name;
  FIRFilterTypeTag type;
};

// In the order they are compared.
constexpr Key kKeys[] = {
    {"FILTER_NONE", FILTER_NONE},
    {"ROOT_NYQUIST", FILTER_ROOT_RAISED_COSINE},
    {"ROOT_RAISED_COSINE", FILTER_ROOT_RAISED_COSINE},
    {"NYQUIST", FILTER_RAISED_COSINE},
    {"RAISED_COSINE", FILTER_RAISED_COSINE},
    {"GAUSSIAN", FILTER_GAUSSIAN},
    {"HALF_SINE", FILTER_HALF_SINE},
    {"RECTANGULAR", FILTER_RECTANGULAR},
    {"EDGE", FILTER_EDGE},
    {"IS95TX_MEA", FILTER_IS95_TX_MEASUREMENT},
    {"IS95TXEQ_MEA", FILTER_IS95_TX_EQ_MEASUREMENT},
    {"IS95_REF", FILTER_IS95_REFERENCE},
    {"C4FM_REV_SH", FILTER_C4FM_REVERSE_SHAPING},
};

}  // namespace

FIRFilterFactory::~FIRFilterFactory() = default;

FIRBaseFilter* FIRFilterFactory::MakeFilter(FIRFilterTypeTag type) {
  // The unsigned cast turns a negative tag into a very large index, so a single comparison covers
  // both ends of the table.
  const auto index = static_cast<unsigned>(type);
  // The range test must stay first, because it guards the table read. Kinds without a class give
  // null, not an exception, so callers have to check the result.
  if (index >= std::size(kMakers) || kMakers[index] == nullptr) return nullptr;
  // The maker receives no arguments, so kinds 4 and 21 yield identically constructed objects.
  return kMakers[index]();
}

FIRFilterTypeTag FIRFilterFactory::toEnumFIRFilterType(const char* key) {
  if (key != nullptr) {
    for (const Key& k : kKeys) {
      // The match is exact and case-sensitive. HALF_SINE and EDGE are accepted names even though
      // their table entries have no maker.
      if (std::strcmp(k.name, key) == 0) return k.type;
    }
  }
  // Null and unknown keys both end here, so this lookup throws where MakeFilter would return null.
  throw DSPLException(DSPL_INVALID_INPUT_PARAMETER);
}

}  // namespace DSPL
