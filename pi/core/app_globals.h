// The basic command set's shared state: the mnemonic maps of its display, external-correction
// and data-saving settings, and of its search operations.
#pragma once

#include <memory>
#include <string>

#include "kestra/pelvane.h"
#include "kestra/search.h"
#include "solvane/mnemonic_maps.h"

class ParseStatusSrun;

namespace Orvanta::RF::Kestra::PiNativeWrapperdll {

class AppGlobals {
 public:
  static const EnumMappings MapColorSchemes;
  static const EnumMappings MapExternalCorrectionType;
  static const EnumMappings MapExternalCorrectionInterpolation;
  static const EnumMappings MapSaveDataRecords;
  static const EnumMappings MapSaveDataTime;

  // The selected analysis's external corrections; null (with error 200 when the analyzer
  // parameters exist but have none) when missing.
  static std::shared_ptr<Pelvane::IExternalCorrections> GetExternalCorrections(ParseStatusSrun& status);
  // Whether a recalled IQ file is the application's own data file: no extension, or its extension.
  static bool RecallDosselExtensionIsQIF(const std::string& path);
};

class SearchGlobals {
 public:
  static const EnumMappings MapSearchScalarOperation;

  // The selected analysis's search system, and the first node of its current search; null with
  // error 200 when any of them is missing.
  static std::shared_ptr<Shared::ISearchSystem> GetSearchSystem(ParseStatusSrun& status);
  static std::shared_ptr<Shared::ISearchNode> GetSearchNode(ParseStatusSrun& status);
};

}  // namespace Orvanta::RF::Kestra::PiNativeWrapperdll
