/*
 * Checks the enumeration tables against a separately written list of members. The list drives both
 * the lookups in each table and the comparison of complete tables, while further tests cover the
 * typed helpers and the inputs they must refuse. A new enumerator therefore needs an entry both in
 * its table and in the list here.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ombrel/ombrel.h"

namespace {

using Orvanta::RF::Pelvane::DSPLWrapper::EnumMember;
using Orvanta::RF::Pelvane::DSPLWrapper::EnumTable;
using Orvanta::RF::Pelvane::DSPLWrapper::FromDisplayText;
using Orvanta::RF::Pelvane::DSPLWrapper::FromName;
using Orvanta::RF::Pelvane::DSPLWrapper::MemberOf;
using Orvanta::RF::Pelvane::DSPLWrapper::TableOf;
using Orvanta::RF::Pelvane::GPRFAnalysis::ACPR::ACPRFilterType;
using Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::DetectorType;
using Orvanta::RF::Pelvane::GPRFAnalysis::Spurious::Filter;

// One expected member, kept with its table so that members of different enumerations fit in one
// array.
struct MemberCase {
  const EnumTable* table;
  int enumerator;  // the C++ enumerator, as an int
  int value;
  const char* name;
  const char* displayText;
};

// Deduces the table from the enumerator's type. Keeping its address is valid because the tables
// have static lifetime.
template <class E>
MemberCase Case(E enumerator, int value, const char* name, const char* displayText) {
  return {&TableOf<E>(), static_cast<int>(enumerator), value, name, displayText};
}

// Within an enumeration the entries must follow the table's order, since the order is compared
// too.
const MemberCase kMembers[] = {
    Case(ACPRFilterType::None, 0, "None", "None"),
    Case(ACPRFilterType::RootRaisedCosine, 1, "RootRaisedCosine", "Root-raised Cosine"),
    Case(Filter::RBW, 0, "RBW", "RBW"),
    Case(Filter::MIL6dB, 1, "MIL6dB", "-6dB RBW (MIL)"),
    Case(Filter::CISPR, 2, "CISPR", "CISPR"),
    Case(DetectorType::Average, 0, "Average", "Avg (VRMS)"),
    Case(DetectorType::PlusPeak, 1, "PlusPeak", "+Peak"),
    Case(DetectorType::QuasiPeak, 6, "QuasiPeak", "CISPR QPk"),
    Case(DetectorType::CISPRAvg, 7, "CISPRAvg", "CISPR Avg"),
    Case(DetectorType::CISPRPeak, 8, "CISPRPeak", "CISPR +Pk"),
};

TEST(GprfEnumerations, EveryMemberIsFoundByValueNameAndDisplayText) {
  for (const MemberCase& c : kMembers) {
    SCOPED_TRACE(c.name);
    // Compares the C++ enumerator with the listed number, which the table must hold as well.
    EXPECT_EQ(c.enumerator, c.value);
    // All three lookups must lead to the same complete member, so a text attached to the wrong
    // value is noticed.
    for (const EnumMember* found :
         {c.table->ByValue(c.value), c.table->ByName(c.name), c.table->ByDisplayText(c.displayText)}) {
      // Stops the test before a missing member is dereferenced.
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->value, c.value);
      EXPECT_EQ(found->name, c.name);
      EXPECT_EQ(found->displayText, c.displayText);
    }
  }
}

TEST(GprfEnumerations, TablesHoldOnlyTheListedMembersInOrder) {
  std::map<const EnumTable*, std::vector<std::string>> listed;
  // Grouping by table address keeps the names of each enumeration together, in listed order.
  for (const MemberCase& c : kMembers) listed[c.table].push_back(c.name);
  // Three enumerations are listed, so two of them sharing a table would fail here.
  ASSERT_EQ(listed.size(), 3u);
  for (const auto& [table, names] : listed) {
    std::vector<std::string> held;
    for (const EnumMember& m : table->Members()) held.emplace_back(m.name);
    // Comparing whole lists also catches a table member that is absent from the list.
    EXPECT_EQ(held, names);
  }
}

TEST(GprfEnumerations, TypedLookupsConvertBetweenEnumeratorsAndTexts) {
  EXPECT_EQ(FromName<DetectorType>("QuasiPeak"), DetectorType::QuasiPeak);
  EXPECT_EQ(FromName<Filter>("MIL6dB"), Filter::MIL6dB);
  EXPECT_EQ(FromDisplayText<ACPRFilterType>("Root-raised Cosine"), ACPRFilterType::RootRaisedCosine);
  EXPECT_EQ(FromDisplayText<DetectorType>("CISPR +Pk"), DetectorType::CISPRPeak);
  // Asserted first because the next line dereferences the result.
  ASSERT_NE(MemberOf(DetectorType::CISPRAvg), nullptr);
  EXPECT_EQ(MemberOf(DetectorType::CISPRAvg)->name, "CISPRAvg");
  EXPECT_EQ(MemberOf(Filter::MIL6dB)->displayText, "-6dB RBW (MIL)");
}

TEST(GprfEnumerations, LookupsRejectWhatIsNoMember) {
  EXPECT_EQ(FromName<DetectorType>("pluspeak"), std::nullopt);  // names match case
  EXPECT_EQ(FromName<DetectorType>("Peak"), std::nullopt);      // another enumeration's member
  EXPECT_EQ(FromName<Filter>("Avg (VRMS)"), std::nullopt);      // a display text is no name
  EXPECT_EQ(FromName<ACPRFilterType>(""), std::nullopt);
  EXPECT_EQ(FromDisplayText<DetectorType>("PlusPeak"), std::nullopt);  // a name is no display text
  EXPECT_EQ(MemberOf(static_cast<DetectorType>(3)), nullptr);          // a gap between the values
  // The cast is valid because the enumeration has int as its fixed underlying type, so values
  // without an enumerator can reach the lookup.
  EXPECT_EQ(MemberOf(static_cast<Filter>(-1)), nullptr);
}

}  // namespace
