// The basic command set's shared state: the mnemonic maps of its display, external-correction
// and data-saving settings, and of its search operations.
#pragma once

#include "solvane/mnemonic_maps.h"

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

class AppGlobals {
 public:
  static const EnumMappings MapColorSchemes;
  static const EnumMappings MapExternalCorrectionType;
  static const EnumMappings MapExternalCorrectionInterpolation;
  static const EnumMappings MapSaveDataRecords;
  static const EnumMappings MapSaveDataTime;
};

class SearchGlobals {
 public:
  static const EnumMappings MapSearchScalarOperation;
};

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
