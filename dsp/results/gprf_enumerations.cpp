/*
 * Holds the constant member tables of the RF analysis enumerations and hands them out through
 * MembersOf overloads. The overload is chosen by the type_identity tag, so generic lookups reach
 * the right table from the enumeration type alone.
 */
#include "ombrel/gprf_enumerations.h"

namespace Orvanta::RF::Pelvane::GPRFAnalysis {
namespace {

using DSPLWrapper::EnumMember;
using DSPLWrapper::EnumTable;

// A member without a display text of its own shows its name.
constexpr EnumMember kACPRFilterTypeMembers[] = {
    {0, "None", "None"},
    {1, "RootRaisedCosine", "Root-raised Cosine"},
};

constexpr EnumMember kFilterMembers[] = {
    {0, "RBW", "RBW"},
    {1, "MIL6dB", "-6dB RBW (MIL)"},
    {2, "CISPR", "CISPR"},
};

// The values jump from 1 to 6, so a value is not an index into this array.
constexpr EnumMember kDetectorTypeMembers[] = {
    {0, "Average", "Avg (VRMS)"}, {1, "PlusPeak", "+Peak"},      {6, "QuasiPeak", "CISPR QPk"},
    {7, "CISPRAvg", "CISPR Avg"}, {8, "CISPRPeak", "CISPR +Pk"},
};

// An EnumTable only views its array, which therefore needs static lifetime.
constexpr EnumTable kACPRFilterType{kACPRFilterTypeMembers};
constexpr EnumTable kFilter{kFilterMembers};
constexpr EnumTable kDetectorType{kDetectorTypeMembers};

}  // namespace

const EnumTable& ACPR::MembersOf(std::type_identity<ACPR::ACPRFilterType>) {
  return kACPRFilterType;
}
const EnumTable& Spurious::MembersOf(std::type_identity<Spurious::Filter>) {
  return kFilter;
}
const EnumTable& Spurious::MembersOf(std::type_identity<Spurious::DetectorType>) {
  return kDetectorType;
}

}  // namespace Orvanta::RF::Pelvane::GPRFAnalysis
