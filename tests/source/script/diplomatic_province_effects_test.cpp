// The effects between two countries in a province scope, on a map.

#include "province_effect_fixture.h"

#include "rules/value_records.h"
#include "script/diplomatic_state_effects.h"
#include "script/war_effects.h"

using namespace province_effect_test;

namespace
{
class DiplomaticProvinceEffects : public ProvinceEffectTest
{
protected:
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        SetTexts({{"REMOVE_FOW", "fog of $COUNTRY$ for $MONTHS$"}, {"WAR_EFFECT", "war on $WHO$"}});
        Hold(1, "ENG");
        Hold(2, "SOV", "ENG");
    }
};

TEST_F(DiplomaticProvinceEffects, FogOfTheProvincesOwnerLifts)
{
    EXPECT_EQ(Describe("remove_fow = 2.5"), "fog of England for \xA7Y" "2\xA7W");
    Run("remove_fow = 3");
    EXPECT_TRUE(Country("ENG").IsFoWRemovedFor(Tag("GER")));
    EXPECT_TRUE(Country("GER").GetRemoveFog().IsEmpty());
    // Months beyond reach are held, not wrapped.
    Run("remove_fow = 2147483647");
    EXPECT_GT(Country("ENG").GetRemoveFog().GetHead()->GetValue()->m_Date.GetYear(), 2900);
}

TEST_F(DiplomaticProvinceEffects, WarWithoutATargetFacesTheProvincesController)
{
    m_Scope.SetProvince(2);
    EXPECT_EQ(Describe("war = { }"), "war on \xA7YEngland\xA7W");
    EXPECT_EQ(Describe("war = { target = XYZ }"), "war on \xA7YEngland\xA7W");
    EXPECT_EQ(Describe("war = { target = SOV }"), "war on \xA7YSoviet Union\xA7W");
    // Against the scope's own country, no war.
    Hold(2, "SOV", "GER");
    EXPECT_EQ(Describe("war = { }"), "");
}
} // namespace
