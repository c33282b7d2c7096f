// Undeclared wars: every pair linked whatever the order, coverage by region.

#include "diplomacy/undeclared_war.h"

#include "diplomacy_fixture.h"
#include "map/region.h"

namespace
{
using namespace diplomacy_test;
using UndeclaredWarTest = CDiplomacyTest;
} // namespace

// The tests build undeclared wars from script text or by direct calls, then check the war's own
// lists against the links seen through the fixture's Status and Country lookups. A link holds the
// address of the local war object, so both tests call Empty before that object goes out of scope.
// The first test covers parsing, linking and unlinking; the second covers where such a war
// applies.
TEST_F(UndeclaredWarTest, EveryPairIsLinkedWhateverTheOrder)
{
    CUndeclaredWar war;
    // A country named twice, on either side, is dropped: it would be at war
    // with itself or linked twice.
    Read(war,
         "defender = FRA defender = ENG attacker = GER attacker = XYZ attacker = ITA region = nowhere\n"
         "attacker = FRA defender = GER defender = ENG",
         CStream::TYPE_TEXT);
    // GER and ITA remain as attackers, FRA and ENG as defenders.
    EXPECT_EQ(war.GetAttackers().size(), 2u);
    EXPECT_EQ(war.GetDefenders().size(), 2u);
    EXPECT_EQ(Status("FRA", "FRA").GetUndeclaredWar(), nullptr);
    EXPECT_EQ(Status("GER", "GER").GetUndeclaredWar(), nullptr);
    for (const char* attacker : {"GER", "ITA"})
        for (const char* defender : {"FRA", "ENG"})
        {
            EXPECT_EQ(Status(attacker, defender).GetUndeclaredWar(), &war) << attacker << defender;
            EXPECT_EQ(Status(defender, attacker).GetUndeclaredWar(), &war) << attacker << defender;
        }
    EXPECT_EQ(Status("GER", "ITA").GetUndeclaredWar(), nullptr);
    EXPECT_TRUE(Country("FRA").IsInUndeclaredWar());
    EXPECT_EQ(Country("FRA").GetUndeclaredWarWith().size(), 2u);
    // Five entries are rejected with one line each: XYZ, the region nowhere, and the repeated FRA,
    // GER and ENG.
    EXPECT_EQ(ErrorLines().size(), 5u);

    // Removing a country not on the side still unlinks it.
    war.RemoveAttacker(Tag("ENG"));
    war.RemoveDefender(Tag("ENG"));
    EXPECT_EQ(Status("GER", "ENG").GetUndeclaredWar(), nullptr);
    war.Empty();
    EXPECT_TRUE(war.GetAttackers().empty() && war.GetDefenders().empty());
    EXPECT_EQ(Status("ITA", "FRA").GetUndeclaredWar(), nullptr);
    EXPECT_FALSE(Country("ITA").IsInUndeclaredWar());
}

TEST_F(UndeclaredWarTest, CoverageByRegion)
{
    CRegion north("north", 100);
    CRegion south("south", 100);
    Read(north, "1 2", CStream::TYPE_TEXT);
    Read(south, "2 3", CStream::TYPE_TEXT);
    CProvince inNorth(1);
    inNorth.AddRegion(&north);
    CProvince inSouth(3);
    inSouth.AddRegion(&south);
    CProvince between(4);

    CUndeclaredWar war;
    war.AddAttacker(Tag("GER"));
    war.AddDefender(Tag("SOV"));
    // With no region added yet, the war covers nothing, even though both sides are set.
    EXPECT_FALSE(war.CoversProvince(inNorth));
    war.AddRegion(north);
    war.AddRegion(south);
    // Province 2 lies in both regions and is listed twice, so the list is a plain concatenation
    // and its size is not a count of distinct provinces.
    EXPECT_EQ(war.GetProvinces(), (std::vector<int>{1, 2, 2, 3}));
    EXPECT_TRUE(war.CoversProvince(inNorth) && war.CoversProvince(inSouth));
    EXPECT_FALSE(war.CoversProvince(between));

    EXPECT_TRUE(Country("GER").IsAtWarWith(Tag("SOV"), &inNorth));
    EXPECT_FALSE(Country("GER").IsAtWarWith(Tag("SOV"), &between));
    // Without a province there is no place to test for coverage, so the two countries do not count
    // as at war.
    EXPECT_FALSE(Country("GER").IsAtWarWith(Tag("SOV"), nullptr));
    war.Empty();
}
