// The intelligence and resource effects.

#include "province_effect_fixture.h"

#include "institutions/spy_presence.h"
#include "institutions/technology.h"
#include "rules/defines.h"
#include "rules/strategic_resource.h"
#include "script/intel_effects.h"

using namespace province_effect_test;

namespace
{
// Puts GER's effects into a world where ENG holds provinces 1 to 5, with two practical categories
// and two resources. Effects run through the base's Run and Describe, and the tests then look at
// the spy levels, unit intel, abilities or province resources they changed.
class IntelEffects : public ProvinceEffectTest
{
protected:
    void LoadDefinitions() override
    {
        GetTechnologies().LoadStructure(script_test::MakeTextReader(
            "folders = { land_folder }\npractical = { infantry_practical armour_practical }\ntheoretical = { }\n"));
        // Whatever resources an earlier test loaded are dropped first, so that oil and rubber are
        // the only ones.
        CStrategicResourceDataBase::SetInstance(nullptr);
        LoadStrategicResources(CStrategicResourceDataBase::GetInstance(),
                               script_test::MakeTextReader("oil = { } rubber = { }"));
    }
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        SetTexts({{"ADD_SPIES_EFFECT", "+$VAL$ in $TARGET$"},
                  {"REMOVE_SPIES_EFFECT", "-$VAL$ in $TARGET$"},
                  {"LOCAL_INTEL_BOOST", "Eyes on $PROVINCE$"},
                  {"ADD_PRACTICAL_EFFECT", "+$VAL$ $TARGET$"},
                  {"REDUCE_PRACTICAL_EFFECT", "-$VAL$ $TARGET$"},
                  {"EFF_STRAT_RES", "Finds $WHICH$"},
                  {"EFF_NO_MORE_RES", "Runs dry"}});
        // ENG becomes the holder of the provinces, which makes it the target when modify_spies
        // names none and the owner of the units that can be seen.
        for (int id = 1; id <= 5; ++id)
            Hold(id, "ENG");
        // Defines are stored in thousandths: 30500 is 30.5, and 10000 below is the upper limit of
        // 10 for an ability.
        SetCountryDefine(ECountryDefine::SPY_MILITARY_INTEL_LOCAL_TIME_BASE, 30500);
        SetCountryDefine(ECountryDefine::MAX_TECH_ABILITY, 10000);
    }
    void TearDown() override
    {
        // The defines belong to the whole process, so both are put back to 0 and do not leak into
        // other tests.
        SetCountryDefine(ECountryDefine::SPY_MILITARY_INTEL_LOCAL_TIME_BASE, 0);
        SetCountryDefine(ECountryDefine::MAX_TECH_ABILITY, 0);
        ProvinceEffectTest::TearDown();
        CTechnologyDataBase::DeleteInstance();
        CStrategicResourceDataBase::SetInstance(nullptr);
    }
    static void SetCountryDefine(ECountryDefine define, int raw)
    {
        // The enum value is the index into the country group, and the raw number is written in
        // place without scaling.
        CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY)[static_cast<std::size_t>(define)] = raw;
    }
    // Levels are kept per direction: the holder's presence in the target, found by the target's
    // index. The result is a reference, so SetLevel changes the world itself.
    static CSpyPresence& Spies(const char* holder, const char* target)
    {
        return *Country(holder).GetSpyPresence(Tag(target).GetIndex());
    }
};

TEST_F(IntelEffects, SpiesStayBetweenNoneAndTen)
{
    Spies("GER", "SOV").SetLevel(CFixedPoint(8));
    Run("modify_spies = { target = SOV value = 3 }");
    // 8 + 3 = 11 is held at 10, which is 10000 raw. Below, 5 - 20 = -15 is held at 0.
    EXPECT_EQ(Spies("GER", "SOV").GetLevel().GetRaw(), 10000);
    Spies("GER", "SOV").SetLevel(CFixedPoint(5));
    Run("modify_spies = { target = SOV value = -20 }");
    EXPECT_EQ(Spies("GER", "SOV").GetLevel().GetRaw(), 0);
    // The product is taken in 64 bits before the limits.
    Run("modify_spies = { target = SOV value = 2147483647 }");
    EXPECT_EQ(Spies("GER", "SOV").GetLevel().GetRaw(), 10000);

    EXPECT_EQ(Describe("modify_spies = { target = SOV value = 0 }"), "");
    EXPECT_EQ(Describe("modify_spies = { target = SOV value = -2 }"), "-2 in Soviet Union");
    // Without a target the controller of the scope's province is spied on.
    EXPECT_EQ(Describe("modify_spies = { value = 2 }"), "+2 in England");
    Run("modify_spies = { value = 2 }");
    EXPECT_EQ(Spies("GER", "ENG").GetLevel().GetRaw(), 2000);
}

TEST_F(IntelEffects, LocalIntelReachesTheControllersUnitsWithinTheRadius)
{
    std::vector<CUnit*> units;
    for (int id = 1; id <= 5; ++id)
        units.push_back(&Make(LEVEL_DIVISION, id, {"infantry_brigade"}, "ENG"));
    // A second unit in province 4 shows that the effect reaches more than one unit in a province.
    CUnit& second = Make(LEVEL_DIVISION, 4, {"infantry_brigade"}, "ENG");
    // The intelligence goes to the from country, so SOV is the one that gets to see ENG's units.
    m_Scope.SetFromCountry(Tag("SOV"));
    EXPECT_EQ(Describe("local_intel_boost = 50"), "Eyes on Alpha");
    Run("local_intel_boost = 50");
    const int sov = Tag("SOV").GetIndex();
    // 16 x 153 = 2,448 reaches Charlie and, across the seam, Delta; 16 x 157 = 2,512 misses Bravo and Echo.
    for (int id = 1; id <= 5; ++id)
    {
        SCOPED_TRACE(id);
        // The radius 50 is compared as a square, 50 x 50 = 2,500. 2,448 lies within it and 2,512
        // does not. Province 1 is the centre.
        const bool reached = id == 1 || id == 3 || id == 4;
        // The time of 30.5 arrives as 30. The parentheses around the choice keep the commas inside
        // the braces from splitting the macro's arguments.
        EXPECT_EQ(units[static_cast<std::size_t>(id - 1)]->GetCountryIntel(),
                  (reached ? std::vector<SCountryIntel>{{sov, 30, 8}} : std::vector<SCountryIntel>{}));
    }
    EXPECT_EQ(second.GetCountryIntel(), (std::vector<SCountryIntel>{{sov, 30, 8}}));
    // One update for each unit seen.
    EXPECT_EQ(State().GetProvinceUpdates(), (std::vector<int>{1, 3, 4, 4}));
    EXPECT_EQ(Province(3).GetSquaredDistance(Province(1)), 16 * 153);
    EXPECT_EQ(Province(2).GetSquaredDistance(Province(1)), 16 * 157);

    // Without a from country nothing is seen.
    m_Scope.SetFromCountry(CCountryTag());
    EXPECT_EQ(Describe("local_intel_boost = 100"), "");
    Run("local_intel_boost = 100");
    // The unit in province 2 was out of reach before. A radius of 100 gives 10,000 and would cover
    // its 2,512, so an empty list shows that nothing was done.
    EXPECT_TRUE(units[1]->GetCountryIntel().empty());
}

TEST_F(IntelEffects, PracticalStartsFromTheStrongerPartner)
{
    const CTechnologyCategory& infantry = *GetTechnologies().FindCategory("infantry_practical");
    Country("GER").SetAbility(infantry.GetIndex(), CFixedPoint(2));
    Country("ENG").SetAbility(infantry.GetIndex(), CFixedPoint(4));
    Country("GER").SetAbilitySource(infantry.GetIndex(), Tag("ENG"));
    Run("practical = { technology_group = infantry_practical value = 5 }");
    // The start is the larger of GER's own 2 and the 4 of ENG, its ability source: 4 + 5 = 9.
    // Starting from its own level would give 7. The result is stored as GER's own.
    EXPECT_EQ(Country("GER").GetOwnAbility(infantry.GetIndex()).GetRaw(), 9000);
    Run("practical = { technology_group = infantry_practical value = 5 }");
    // 9 + 5 = 14 is held at the maximum of 10, and 10 - 30 below is held at 0.
    EXPECT_EQ(Country("GER").GetOwnAbility(infantry.GetIndex()).GetRaw(), 10000);
    Run("practical = { technology_group = infantry_practical value = -30 }");
    EXPECT_EQ(Country("GER").GetOwnAbility(infantry.GetIndex()).GetRaw(), 0);

    EXPECT_EQ(Describe("practical = { technology_group = infantry_practical value = -1.5 }"),
              "-1.5 " + infantry.GetName());
    EXPECT_EQ(Describe("practical = { technology_group = infantry_practical value = 0 }"), "");
    // Without a valid category the effect is logged and does nothing.
    m_Log.clear();
    // land_folder exists, but as a folder and not as a category. The warning comes from reading
    // alone, and the same root is kept to show that running and describing it have no result.
    const auto root = ReadRoot("practical = { technology_group = land_folder value = 5 }");
    EXPECT_EQ(Warnings().size(), 1u);
    root->Execute(m_Scope, 0);
    EXPECT_EQ(root->GetListDescription(m_Scope, 0, "", 0), "");
}

TEST_F(IntelEffects, StrategicResourcesComeAndGo)
{
    // The lists of provinces per resource start afresh, so the list compared below can hold
    // province 1 alone.
    State().GetStrategicResourceAccess().Reset();
    const CStrategicResource& oil = *CStrategicResourceDataBase::GetInstance().FindByName("oil");
    EXPECT_EQ(Describe("strategic_resource = oil"), "Finds " + oil.GetName());
    Run("strategic_resource = oil");
    // Addresses are compared: the province refers to the database's own entry, not to a copy of
    // it.
    EXPECT_EQ(&Province(1).GetStrategicResource(), &oil);
    EXPECT_EQ(State().GetStrategicResourceAccess().GetResourceProvinces(oil.GetIndex()),
              std::vector<CProvince*>{&Province(1)});

    EXPECT_EQ(Describe("strategic_resource = none"), "Runs dry");
    Run("strategic_resource = none");
    EXPECT_EQ(&Province(1).GetStrategicResource(), &CNullStrategicResource::GetInstance());
    // The lists of the other resources are checked too, so a province left behind under any index
    // would be found.
    for (int resource = 0; resource < State().GetStrategicResourceAccess().GetResourceCount(); ++resource)
        EXPECT_TRUE(State().GetStrategicResourceAccess().GetResourceProvinces(resource).empty()) << resource;

    m_Log.clear();
    Run("strategic_resource = unobtainium");
    // Unlike the condition of the same keyword, the effect reports a name that no resource bears.
    // The province keeps what it had, here the null resource.
    EXPECT_EQ(Warnings().size(), 1u);
    EXPECT_EQ(&Province(1).GetStrategicResource(), &CNullStrategicResource::GetInstance());
}
} // namespace
