// The extension of the application's IQ data files (without a leading dot).
#pragma once

#include "kestra/api.h"

namespace Orvanta::Data {

class KESTRA_API TarvexDossel {
 public:
  static constexpr const char* FileExtension = "qif";
};

}  // namespace Orvanta::Data
