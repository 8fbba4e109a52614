// Chooses a designed FIR filter by kind or by text key.
#pragma once

#include "dspl/export.h"
#include "dspl/fir_filter.h"

namespace DSPL {

class DSPL_API FIRFilterFactory {
 public:
  FIRFilterFactory() = default;
  FIRFilterFactory(const FIRFilterFactory&) = default;
  FIRFilterFactory& operator=(const FIRFilterFactory&) = default;
  virtual ~FIRFilterFactory();

  // A new filter of the kind, without taps, owned by the caller (delete through the base); null
  // for a kind without a class (0, 5, 7 to 11, anything outside 0 .. 23).
  FIRBaseFilter* MakeFilter(FIRFilterTypeTag type);
  // The kind of a text key ("ROOT_NYQUIST", "RAISED_COSINE", "IS95_REF", ...), compared exactly;
  // any other key, or none, throws DSPL_INVALID_INPUT_PARAMETER.
  static FIRFilterTypeTag toEnumFIRFilterType(const char* key);
};

}  // namespace DSPL
