// The basic command set's maps: every row parses through its map's list and finds its value.
#include <gtest/gtest.h>

#include "app_globals.h"
#include "srun/enumdto.h"

namespace {

using Orvanta::RF::Kestra::PiNativeWrapperdll::AppGlobals;
using Orvanta::RF::Kestra::PiNativeWrapperdll::EnumMappings;
using Orvanta::RF::Kestra::PiNativeWrapperdll::SearchGlobals;

// One map with its expected row count and one probe: received is looked up to give value, and
// value is looked up in reverse to give shortForm. For the colour schemes, blizzard finds Light,
// and Light gives BLIZ.
struct MapCase {
  const EnumMappings* map;
  std::size_t rows;
  const char* received;
  const char* value;
  const char* shortForm;
};

class BasicSetMap : public testing::TestWithParam<MapCase> {};

TEST_P(BasicSetMap, HoldsItsRowsAndAnswersTheShortForm) {
  const MapCase& c = GetParam();
  // An assertion, because the next line reads through the pointer.
  ASSERT_NE(c.map->EnumList, nullptr);
  EXPECT_EQ(c.map->EnumList->count(), static_cast<int>(c.rows));
  EXPECT_EQ(c.map->Map.Items().size(), c.rows);
  // Some probes arrive in lower case or in the long form, such as LENGTH for the row whose short
  // form is LENG, so the lookup must accept both.
  EXPECT_EQ(c.map->Map.GetItem(c.received), c.value);
  EXPECT_EQ(c.map->Map.GetKey(c.value, true), c.shortForm);
}

INSTANTIATE_TEST_SUITE_P(
    Maps, BasicSetMap,
    testing::Values(MapCase{&AppGlobals::MapColorSchemes, 3, "blizzard", "Light", "BLIZ"},
                    MapCase{&AppGlobals::MapExternalCorrectionType, 2, "TRAC", "Trace", "TRAC"},
                    MapCase{&AppGlobals::MapExternalCorrectionInterpolation, 2, "log", "Logarithmic", "LOG"},
                    MapCase{&AppGlobals::MapSaveDataRecords, 4, "sel", "SelectedFromHistory", "SEL"},
                    MapCase{&AppGlobals::MapSaveDataTime, 2, "LENGTH", "Selection", "LENG"},
                    MapCase{&SearchGlobals::MapSearchScalarOperation, 4, "omas", "OutsideMask", "OMAS"}));

}  // namespace
