// The fog of war a country lifts over others until a date: set, replaced
// (a shorter lift shortens it), expired by the monthly update, and read by
// the "remove_fow" condition's country.

#include "country/country.h"

#include "source/diplomacy/diplomacy_fixture.h"

#include <limits>

namespace
{
using namespace diplomacy_test;
using CountryFogTest = CDiplomacyTest;
} // namespace

TEST_F(CountryFogTest, LiftsEndAtTheirDateAndAreReplaced)
{
    CCountry& germany = Country("GER");
    const CCountryTag england = Tag("ENG");
    EXPECT_FALSE(germany.IsFoWRemovedFor(england));
    germany.RemoveFoWFor(england, 3);
    EXPECT_TRUE(germany.IsFoWRemovedFor(england));
    EXPECT_FALSE(germany.IsFoWRemovedFor(Tag("SOV")));
    EXPECT_EQ(germany.GetRemoveFog().GetSize(), 1);

    // A shorter lift replaces the longer one.
    germany.RemoveFoWFor(england, 1);
    EXPECT_EQ(germany.GetRemoveFog().GetSize(), 1);
    State().SetDate(COrvDate("1936.2.15.0"));
    EXPECT_FALSE(germany.IsFoWRemovedFor(england));
    germany.ExpireFoWRemovals();
    EXPECT_EQ(germany.GetRemoveFog().GetSize(), 0);

    // Months past the calendar's end saturate instead of wrapping.
    germany.RemoveFoWFor(england, std::numeric_limits<int>::max());
    EXPECT_TRUE(germany.IsFoWRemovedFor(england));
    germany.ExpireFoWRemovals();
    EXPECT_EQ(germany.GetRemoveFog().GetSize(), 1);
}
