#pragma once

#include <type_traits>

#include "ombrel/enum_table.h"
#include "ombrel/ombrel_api.h"

// Value types of parameters of the general-purpose RF analyses. Their names, values and
// display texts live in tables (see gprf_enumerations.cpp), reached through the lookups of
// enum_table.h.

namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR {

enum class ACPRFilterType : int { None = 0, RootRaisedCosine = 1 };

OMBREL_API const DSPLWrapper::EnumTable& MembersOf(std::type_identity<ACPRFilterType>);

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::ACPR

namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious {

// Filter shape of a spurious search range.
enum class Filter : int { RBW = 0, MIL6dB = 1, CISPR = 2 };

// Detector of a spurious search range and of the carrier measurement.
enum class DetectorType : int { Average = 0, PlusPeak = 1, QuasiPeak = 6, CISPRAvg = 7, CISPRPeak = 8 };

OMBREL_API const DSPLWrapper::EnumTable& MembersOf(std::type_identity<Filter>);
OMBREL_API const DSPLWrapper::EnumTable& MembersOf(std::type_identity<DetectorType>);

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis::Spurious
