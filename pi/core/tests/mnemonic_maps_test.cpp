// Mnemonic maps: prefix matching in insertion order, short-form answers, the runtime's mnemonic
// list built from the keys, and the core's own maps.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "solvane/cabase.h"
#include "solvane/mnemonic_maps.h"
#include "solvane_testing/solvane_testing.h"
#include "srun/enumdto.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::CABase;
using Orvanta::RF::Kestra::PiNativeWrapperdll::EnumMappings;
using Orvanta::RF::Kestra::PiNativeWrapperdll::EnumMember;
using Orvanta::RF::Kestra::PiNativeWrapperdll::StringMapping;
using solvane_testing::ParameterList;

// A row for looking up a value by mnemonic. Key and value are both nullopt when no key should
// match.
struct ItemCase {
  const EnumMappings* map;
  std::string text;
  std::optional<std::string> key;
  std::optional<std::string> value;
};

class MapItem : public testing::TestWithParam<ItemCase> {};

TEST_P(MapItem, FindsTheFirstKeyThatTheTextAbbreviatesIgnoringCase) {
  const ItemCase& c = GetParam();
  std::optional<std::string> key;
  // GetItem also reports which key matched through its second argument; that argument stays empty
  // when nothing matches.
  EXPECT_EQ(c.map->Map.GetItem(c.text, key), c.value);
  EXPECT_EQ(key, c.key);
}

// The order of the rows decides between several candidates: "dbuv" abbreviates both DBUV and
// DBUV_M and takes DBUV, which comes first, while "DBUV_" fits only DBUV_M. An empty text
// abbreviates any key, so it yields the first row, ABSolute.
INSTANTIATE_TEST_SUITE_P(
    CoreMaps, MapItem,
    testing::Values(ItemCase{&CABase::MapPowerUnits, "dbuv", "DBUV", "dBuV"},
                    ItemCase{&CABase::MapPowerUnits, "DBUV_", "DBUV_M", "dBuVPerMeter"},
                    ItemCase{&CABase::MapPowerUnits, "volts", "VOLTs", "Volts"},
                    ItemCase{&CABase::MapTraceSelection, "tr", "TRACE1", "Trace1"},
                    ItemCase{&CABase::MapTraceSelection, "TRACE7", "TRACE7", "Trace7"},
                    ItemCase{&CABase::MapMarkerMode, "ABS", "ABSolute", "Absolute"},
                    ItemCase{&CABase::MapMarkerMode, "", "ABSolute", "Absolute"},
                    // A key shorter than the text never matches.
                    ItemCase{&CABase::MapMarkerMode, "ABSOLUTES", std::nullopt, std::nullopt},
                    ItemCase{&CABase::MapMarkerMode, "REL", std::nullopt, std::nullopt},
                    ItemCase{&CABase::MapMeasurements, "spec", "SPECtrum", "specan|0"},
                    ItemCase{&CABase::MapMeasurements, "PNOISE", "PNOise", "phaseNoise|0"}));

struct KeyCase {
  const EnumMappings* map;
  std::string value;
  bool shortForm;
  std::optional<std::string> key;
};

class MapKey : public testing::TestWithParam<KeyCase> {};

TEST_P(MapKey, AnswersTheKeyOfTheFirstEqualValue) {
  const KeyCase& c = GetParam();
  // The reverse lookup compares values exactly, unlike the lookup by key: "Delta" is found but
  // "delta" gives nullopt.
  EXPECT_EQ(c.map->Map.GetKey(c.value, c.shortForm), c.key);
}

// The short form leaves out the lower-case tail, so DELTa becomes DELT. Keys without lower-case
// letters, such as DBUV_M and TRACE8, are answered whole.
INSTANTIATE_TEST_SUITE_P(CoreMaps, MapKey,
                         testing::Values(KeyCase{&CABase::MapMarkerMode, "Delta", true, "DELT"},
                                         KeyCase{&CABase::MapMarkerMode, "Delta", false, "DELTa"},
                                         KeyCase{&CABase::MapMarkerMode, "delta", true, std::nullopt},
                                         KeyCase{&CABase::MapPowerUnits, "dBuVPerMeter", true, "DBUV_M"},
                                         KeyCase{&CABase::MapTraceSelection, "Trace8", true, "TRACE8"},
                                         KeyCase{&CABase::MapColors, "Temperature", true, "TEMP"},
                                         KeyCase{&CABase::MapMeasurements, "obw|0", true, "OBW"}));

TEST(StringMapping, RefusesADuplicateKeyAndKeepsTheFirstPair) {
  StringMapping map;
  map.Add("ABSolute", "Absolute");
  EXPECT_THROW(map.Add("ABSolute", "Other"), std::invalid_argument);
  // The refused Add must leave the map as it was: still one pair, with the first value.
  EXPECT_EQ(map.Items().size(), 1u);
  EXPECT_EQ(map.GetItem("ABS"), "Absolute");
  // Keys compare exactly: another spelling is another key.
  map.Add("ABSOLUTE", "Other");
  EXPECT_EQ(map.Items().size(), 2u);
}

TEST(EnumMappings, AMapWithoutRowsHasNoMnemonicList) {
  EnumMappings map;
  map.FinishedAdds();
  // With no rows the list stays null even after FinishedAdds, so code that uses a list has to
  // allow for that or make sure there are rows.
  EXPECT_EQ(map.EnumList, nullptr);
}

TEST(EnumMappings, BuildsTheRuntimeListFromTheKeysInOrder) {
  EnumMappings map;
  map.Add("INDependent", "Independent");
  map.Add("COMMon", "Common");
  // The list is built here from the keys added so far, so this call belongs after the last Add.
  map.FinishedAdds();
  ASSERT_NE(map.EnumList, nullptr);
  ASSERT_EQ(map.EnumList->count(), 2);
  // The list holds the whole key in upper case, not its short form.
  EXPECT_STREQ(map.EnumList->definition(0).text(), "INDEPENDENT");
  EXPECT_STREQ(map.EnumList->definition(1).text(), "COMMON");
  // A map's list lives as long as the process; this local one gives its creator's use back.
  map.EnumList->dropUse();
}

// Every core map's list accepts every key as a parameter of a real enumeration object, and the
// received text finds its row again.
TEST(EnumMappings, EveryCoreMnemonicParsesThroughItsMapsList) {
  for (const EnumMappings* map :
       {&CABase::MapTraceSelection, &CABase::MapMarkerMode, &CABase::MapTimingReference,
        &CABase::MapPowerUnits, &CABase::MapSpectrumTime, &CABase::MapColors, &CABase::MapMeasurements}) {
    // ASSERT is needed because the following lines dereference the list.
    ASSERT_NE(map->EnumList, nullptr);
    ASSERT_EQ(map->EnumList->count(), static_cast<int>(map->Map.Items().size()));
    for (const auto& [key, value] : map->Map.Items()) {
      ParameterList list;
      list.Add(std::make_unique<EnumDTO>(map->EnumList, nullptr), key);
      // This also guards the row order. Matching takes the first key that the text abbreviates, so
      // if DBUV_M stood before DBUV, the text "DBUV" would find the wrong row.
      EXPECT_EQ(map->Map.GetItem(CABase::CA.InputEnum(list.get())), value) << key;
    }
  }
}

// A query's answer can be sent back: the short form of each key parses through the map's list
// and finds its row again, digits inside or after the upper-case part included.
TEST(EnumMappings, EveryShortFormParsesBackToItsRow) {
  // A map built from an initializer list has its mnemonic list ready, without a call of
  // FinishedAdds.
  const EnumMappings map{{"BH4B", "BlackmanHarris_4B"},
                         {"MIL6db", "MIL6dB"},
                         {"P4001", "Points4001"},
                         {"DBUV_M", "dBuVPerMeter"},
                         {"ABSolute", "Absolute"}};
  // The digit goes together with the lower-case letters after it, so the short form is MIL and not
  // MIL6.
  EXPECT_EQ(map.Map.GetKey("MIL6dB", true), "MIL");
  for (const auto& [key, value] : map.Map.Items()) {
    const std::optional<std::string> answer = map.Map.GetKey(value, true);
    ASSERT_TRUE(answer.has_value()) << key;
    ParameterList list;
    list.Add(std::make_unique<EnumDTO>(map.EnumList, nullptr), *answer);
    EXPECT_EQ(map.Map.GetItem(CABase::CA.InputEnum(list.get())), value) << key << " answered as " << *answer;
  }
  // Given back only after the loop, since each EnumDTO made there uses the list; the parameter
  // lists holding them are gone by now.
  map.EnumList->dropUse();
}

TEST(EnumMappings, CoreMapsHoldTheirRowsInOrder) {
  EXPECT_EQ(CABase::MapTraceSelection.Map.Items().size(), 8u);
  EXPECT_EQ(CABase::MapPowerUnits.Map.Items().size(), 12u);
  EXPECT_EQ(CABase::MapColors.Map.Items().size(), 10u);
  const auto& measurements = CABase::MapMeasurements.Map.Items();
  ASSERT_EQ(measurements.size(), 30u);
  EXPECT_EQ(measurements.front(), std::make_pair(std::string("SPECtrum"), std::string("specan|0")));
  // Checks a row inside the table besides the first and the last, so a row inserted or moved
  // before it is noticed. The order is part of the behaviour, because the first matching key wins.
  EXPECT_EQ(measurements[24], std::make_pair(std::string("RESult"), std::string("pulseresultstable|0")));
  EXPECT_EQ(measurements.back(), std::make_pair(std::string("PNOise"), std::string("phaseNoise|0")));
}

enum class Mode { Absolute, Delta };
// The names are the values of the map, not its mnemonics. "delt" is resolved in two steps: it
// abbreviates DELTa, whose value "Delta" then selects Mode::Delta.
constexpr EnumMember<Mode> kModes[] = {{"Absolute", Mode::Absolute}, {"Delta", Mode::Delta}};

TEST(EnumMappings, ConvertsBetweenMnemonicsAndEnumerationMembers) {
  EXPECT_EQ(CABase::GetEnumFromString(kModes, CABase::MapMarkerMode, "delt"), Mode::Delta);
  EXPECT_THROW(CABase::GetEnumFromString(kModes, CABase::MapMarkerMode, "REL"), std::invalid_argument);
  // The two failures differ. "REL" matches no key of its map, while "COMM" does match one in
  // MapSpectrumTime, but the value found there has no member in kModes.
  EXPECT_THROW(CABase::GetEnumFromString(kModes, CABase::MapSpectrumTime, "COMM"), std::invalid_argument);
  EXPECT_EQ(CABase::GetStringFromEnum(CABase::MapMarkerMode, "Absolute"), "ABS");
  // In this direction an unknown value gives nullopt instead of an exception.
  EXPECT_EQ(CABase::GetStringFromEnum(CABase::MapMarkerMode, "Relative"), std::nullopt);
}

TEST(ApplicationNameMappings, TheFirstMappingOfANameWins) {
  CABase::CA.AddApplicationNameMapping("TESTANALysis", "FirstAnalysis");
  // A repeated name is ignored here without an exception, unlike StringMapping::Add. CABase::CA is
  // shared by the whole process and keeps the mapping after the test, so the name should be one
  // that no other test uses.
  CABase::CA.AddApplicationNameMapping("TESTANALysis", "SecondAnalysis");
  EXPECT_EQ(CABase::CA.ApplicationNameMappings().GetItem("TESTANAL"), "FirstAnalysis");
}

}  // namespace
