// What the spurious-search handlers share: the measurement's identifier, the suffix keywords, the
// mnemonic maps, and the lookups of its parameters, results, analysis, ranges and spurs.
#pragma once

#include <memory>

#include "kestra/pelvane.h"
#include "ristel/spurious.h"
#include "solvane/handlers.h"
#include "solvane/mnemonic_maps.h"
#include "srun/eeinfo.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious {

namespace Shared = Kestra::Shared;

class SpuriousGlobals {
 public:
  using EnumMappings = Kestra::PiNativeWrapperdll::EnumMappings;

  static constexpr const char* MeasurementId = "spurious";
  // Keyword of the marker number (":CALCulate:SPURious:MARKer<n>..."), the range number
  // ("[:SENSe]:SPURious:RANGe<n>..."), the spur number (":FETCh:SPURious:SPUR<n>...") and the
  // trace number (":TRACe<n>:SPURious...").
  static constexpr int MarkerKeyword = 2;
  static constexpr int RangeKeyword = 2;
  static constexpr int SpurKeyword = 2;
  static constexpr int TraceKeyword = 0;
  // The save action of the range table's files.
  static constexpr int RangeTableSaveAction = 4;

  static const EnumMappings MapWhichLimits;
  static const EnumMappings MapWhichRanges;
  static const EnumMappings MapRangeFilter;
  static const EnumMappings MapRangeDetection;
  static const EnumMappings MapRangeLimitType;
  static const EnumMappings MapWhichSpurs;
  static const EnumMappings MapPowerReference;
  static const EnumMappings MapCarrierDetection;
  static const EnumMappings MapTracePoints;
  static const EnumMappings MapTraceProcessing;
  static const EnumMappings MapSignalPathOptimization;

  // The running search; null when there is none (CABase has set 200 "Measurement not running")
  // or when it is of another kind.
  static std::shared_ptr<Spurious::ISpuriousMeasurement> GetMeasurement(ParseStatusSrun& status);
  // Null with 200 "Unable to access measurement" without the measurement, and "Unable to access
  // parameter", "Unable to access results" or "Unable to access system parameters" without the
  // part asked for.
  static std::shared_ptr<Spurious::ISpuriousParameters> GetParameters(ParseStatusSrun& status);
  static std::shared_ptr<Spurious::ISpuriousResults> GetResults(ParseStatusSrun& status);
  static std::shared_ptr<Pelvane::IPelvaneAnalysisParameters> GetAnalysisParameters(ParseStatusSrun& status);
  // Range n (from 1) of the table; 200 "Invalid range number" beyond the table.
  static std::shared_ptr<Spurious::ISpuriousMeasurementRange> GetRange(ParseStatusSrun& status, unsigned n);
  // Spur n (from 1) of the latest search; null without an error of its own beyond the spurs found.
  static std::shared_ptr<Spurious::ISpurious> GetSpur(ParseStatusSrun& status, unsigned n);

  // Verifiers: the range suffix of keyword `keyword` lies in 1 to 20; the trace suffix is 1; the
  // spur suffix lies in 1 to the number of spurs found (none found: every suffix is refused). Each
  // is 130 "Invalid header suffix" otherwise; without results the lookup's error stands.
  static void verifyRangeSuffix(Kestra::PiNativeWrapperdll::HandlerContext& c, int keyword);
  static void verifyHeaderTraces(Kestra::PiNativeWrapperdll::HandlerContext& c, int keyword);
  static void verifyHeaderSpur(Kestra::PiNativeWrapperdll::HandlerContext& c, int keyword);
};

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious
