// The fog of war a country lifts over others until a date: set, replaced
// (a shorter lift shortens it), hashed, expired by the monthly update, and read by
// the "remove_fow" condition's country.

#include "country/country.h"

#include "maths/state_hash.h"
#include "source/diplomacy/diplomacy_fixture.h"

#include <cstdint>

#include <limits>

namespace
{
using namespace diplomacy_test;
using CountryFogTest = CDiplomacyTest;

std::uint64_t HashOf(const CCountry& country)
{
    CStateHash hash;
    country.Hash(hash);
    return hash.Get();
}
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

    // A shorter lift replaces the longer one; the state hash sees each lift.
    const std::uint64_t longer = HashOf(germany);
    germany.RemoveFoWFor(england, 1);
    EXPECT_NE(HashOf(germany), longer);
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
