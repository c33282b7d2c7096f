// The effects between two countries in a province scope, on a map.

#include "province_effect_fixture.h"

#include "institutions/leader.h"
#include "rules/value_records.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/undeclared_war.h"
#include "script/diplomatic_state_effects.h"
#include "script/release_vassal_effect.h"
#include "script/succession_effects.h"
#include "script/war_effects.h"

using namespace province_effect_test;

namespace
{
// Runs the effects on a small map and checks both the text that Describe gives and the state that
// Run leaves behind. The event scope is a province scope of GER, and SetUp shares the provinces
// out so that owner and controller can be told apart. SetTexts supplies the templates from which
// the expected strings follow. Tests change the scope or the holdings before an effect where a
// case needs it, so the order of steps inside a test matters.
class DiplomaticProvinceEffects : public ProvinceEffectTest
{
protected:
    // The undeclared war tests name these two regions; "nowhere" has to stay out of the list,
    // since one of them relies on it being unknown.
    std::string GetRegions() const override { return "west = { 1 2 3 }\neast = { 4 5 }\n"; }
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        SetTexts({{"REMOVE_FOW", "fog of $COUNTRY$ for $MONTHS$"},
                  {"WAR_EFFECT", "war on $WHO$"},
                  {"KILL_LEADER_EFFECT", "kill $NAME$"},
                  {"RELEASE_VASSAL_EFFECT", "release vassal $TARGET$"},
                  {"ADD_UNDECLARED_REGION_EFFECT", "undeclared in "}});
        // Province 1 belongs wholly to ENG, while province 2 is owned by SOV and controlled by
        // ENG. That split lets a test see which of the two an effect asks for.
        Hold(1, "ENG");
        Hold(2, "SOV", "ENG");
    }
};

TEST_F(DiplomaticProvinceEffects, FogOfTheProvincesOwnerLifts)
{
    // The text cuts the fraction of the months: 2.5 is shown as 2.
    EXPECT_EQ(Describe("remove_fow = 2.5"), "fog of England for \xA7Y" "2\xA7W");
    Run("remove_fow = 3");
    // The entry is kept by the country whose fog lifts and names the one who may see through it,
    // so GER's own list stays empty.
    EXPECT_TRUE(Country("ENG").IsFoWRemovedFor(Tag("GER")));
    EXPECT_TRUE(Country("GER").GetRemoveFog().IsEmpty());
    // Months beyond reach are held, not wrapped.
    Run("remove_fow = 2147483647");
    // The months add up to about 179 million years, so only a late year is asked for and no exact
    // date.
    EXPECT_GT(Country("ENG").GetRemoveFog().GetHead()->GetValue()->m_Date.GetYear(), 2900);
}

TEST_F(DiplomaticProvinceEffects, WarWithoutATargetFacesTheProvincesController)
{
    m_Scope.SetProvince(2);
    // SOV owns province 2 but ENG controls it, so "England" here can only come from the
    // controller.
    EXPECT_EQ(Describe("war = { }"), "war on \xA7YEngland\xA7W");
    // A tag that names no country counts as no target at all and falls back to the controller as
    // well.
    EXPECT_EQ(Describe("war = { target = XYZ }"), "war on \xA7YEngland\xA7W");
    EXPECT_EQ(Describe("war = { target = SOV }"), "war on \xA7YSoviet Union\xA7W");
    // Against the scope's own country, no war.
    Hold(2, "SOV", "GER");
    EXPECT_EQ(Describe("war = { }"), "");
}

TEST_F(DiplomaticProvinceEffects, AKilledLeaderLeavesItsArmyAndTheService)
{
    // The leader lives on the test's stack and is registered by reference: the checks below
    // compare addresses, so it has to outlast them.
    CLeader leader;
    leader.SetName("Kurt Brandt");
    leader.SetCountry(Tag("GER"));
    leader.AssignNewId();
    Country("GER").AddLeader(leader);
    CUnit& army = Make(LEVEL_DIVISION, 1, {"infantry_brigade"});
    army.SetLeader(leader, false, false);
    // The effect names its leader by number alone, so the text can be built only after
    // AssignNewId.
    const std::string kill = "kill_leader = " + std::to_string(leader.GetId().GetId());

    // Another country's event names no leader of its own.
    m_Scope.SetCountry(Tag("ENG"));
    EXPECT_EQ(Describe(kill), "");
    Run(kill);
    EXPECT_EQ(&army.GetLeader(), &leader);

    m_Scope.SetCountry(Tag("GER"));
    EXPECT_EQ(Describe(kill), "kill \xA7YKurt Brandt\xA7W");
    Run(kill);
    // An army without a leader refers to the shared null leader; GetLeader returns a reference and
    // so has no null pointer to give.
    EXPECT_EQ(&army.GetLeader(), &CNullLeader::GetInstance());
    EXPECT_TRUE(Country("GER").GetLeaders().empty());
    EXPECT_FALSE(leader.IsActive());
    // Killing ends the service but does not take the leader out of the registry, so its id still
    // resolves to the same object.
    EXPECT_EQ(CIdRegistry::GetInstance().Find(leader.GetId()), &leader);
    // The second time there is nobody to kill.
    EXPECT_EQ(Describe(kill), "");
    Run(kill);
    EXPECT_TRUE(Country("GER").GetLeaders().empty());
}

TEST_F(DiplomaticProvinceEffects, KillLeaderFindsOnlyALeaderUnderItsId)
{
    // A unit filed under the leaders' identity type is no leader.
    std::unique_ptr<CUnit> impostor = CUnit::Create(LEVEL_DIVISION);
    impostor->RegisterId(CID(CLeader::ID_TYPE, 777));
    // Without this check FindLeader could return null merely because nothing is filed under the
    // id, and the test would prove nothing.
    ASSERT_EQ(CIdRegistry::GetInstance().Find(CID(CLeader::ID_TYPE, 777)), impostor.get());
    CKillLeaderEffect effect;
    effect.ReadValue(CToken("777"));
    // A match of type and number is not enough: the object found must also be a leader.
    EXPECT_EQ(effect.FindLeader(), nullptr);
    EXPECT_EQ(Describe("kill_leader = 777"), "");
    Run("kill_leader = 777");
}

// Adds a map on which core, owner, controller and capital disagree, to show which provinces a
// release hands over.
class ReleaseVassal : public DiplomaticProvinceEffects
{
protected:
    // GER holds 1 (its capital), 2, 3 and 4 (under ENG's control); SOV, without
    // land, has its capital in 2 and cores in 1, 2, 4 and 3, in that order.
    void SetUp() override
    {
        DiplomaticProvinceEffects::SetUp();
        // This takes provinces 1 and 2 back from the holders that the base SetUp gave them.
        for (int id : {1, 2, 3})
            Hold(id, "GER");
        Hold(4, "GER", "ENG");
        Hold(5, "ENG");
        Country("GER").SetCapital(1);
        Country("SOV").SetCapital(2);
        // Province 3 comes after 4 on purpose: 4 is passed over, and a loop that stopped there
        // would leave 3 with GER.
        for (int id : {1, 2, 4, 3})
            Province(id).AddCore(Tag("SOV"));
        m_Scope.SetProvince(0);
    }
    // A status has a direction: it is the holder's view of the target, so both orders are checked
    // where both sides matter.
    static CDiplomacyStatus& Status(const char* holder, const char* target)
    {
        return *Country(holder).GetRelation(Tag(target).GetIndex());
    }
};

TEST_F(ReleaseVassal, TheReleasedCountryGetsTheHeldCoresAndBecomesAVassal)
{
    EXPECT_EQ(Describe("release_vassal = SOV"), "release vassal \xA7YSoviet Union\xA7W");
    Run("release_vassal = SOV");
    // Of SOV's four cores, 1 stays because it is GER's capital and 4 because ENG controls it; 2
    // and 3 change hands.
    EXPECT_EQ(Province(1).GetOwner(), Tag("GER"));
    EXPECT_EQ(Province(2).GetOwner(), Tag("SOV"));
    EXPECT_EQ(Province(3).GetOwner(), Tag("SOV"));
    EXPECT_EQ(Province(4).GetOwner(), Tag("GER"));
    EXPECT_TRUE(Status("GER", "SOV").IsOverlord());
    EXPECT_TRUE(Status("SOV", "GER").IsVassal());
    EXPECT_EQ(&Country("SOV").GetGovernment(), &Country("GER").GetGovernment());
    // Up by 500, held at the most a relation may be.
    EXPECT_EQ(Status("GER", "SOV").GetValue().GetRaw(), CDiplomacyStatus::MAX_VALUE_RAW);
    EXPECT_EQ(Status("SOV", "GER").GetValue().GetRaw(), CDiplomacyStatus::MAX_VALUE_RAW);
    // Both statuses are backed by one relation, so the list grows by one and not by two.
    EXPECT_EQ(State().GetDiplomacy().GetRelations().GetSize(), 1);
}

TEST_F(ReleaseVassal, AnUnknownTagDrawsAsRandomDoes)
{
    for (const char* value : {"random", "XYZ"})
    {
        CReleaseVassalEffect effect;
        effect.ReadValue(CToken(value));
        EXPECT_TRUE(effect.IsRandom()) << value;
    }
    // Describing draws on a copy: the run after it draws as if it had not been.
    const std::uint32_t state = m_Scope.GetRandomStateValue();
    // SOV is the only candidate on this map, so the drawn country is certain whatever the random
    // state.
    EXPECT_EQ(Describe("release_vassal = XYZ"), "release vassal \xA7YSoviet Union\xA7W");
    EXPECT_EQ(m_Scope.GetRandomStateValue(), state);
    Run("release_vassal = XYZ");
    // Even with a single candidate the run uses up a draw.
    EXPECT_NE(m_Scope.GetRandomStateValue(), state);
    EXPECT_TRUE(Status("GER", "SOV").IsOverlord());
    // No one left to release.
    EXPECT_EQ(Describe("release_vassal = random"), "");
}

TEST_F(ReleaseVassal, OnlyAPossiblePuppetIsReleased)
{
    for (const char* text : {"release_vassal = ENG", "release_vassal = GER", "release_vassal = REB"})
    {
        Run(text);
        // Province 2 is SOV's capital and the first core a release would hand over, so it shows
        // whether one took place.
        EXPECT_EQ(Province(2).GetOwner(), Tag("GER")) << text;
    }
    EXPECT_EQ(Describe("release_vassal = GER"), "");
    EXPECT_TRUE(State().GetDiplomacy().GetRelations().IsEmpty());
}

TEST_F(DiplomaticProvinceEffects, UndeclaredWarGrowsByRegionAndIsListedOnce)
{
    Run("undeclared_war = { target = ENG region = west }");
    Run("undeclared_war = { target = ENG region = east }");
    const CList<CUndeclaredWar*>& wars = State().GetUndeclaredWars();
    // This has to stop the test on failure, because the next line takes the head of the list.
    ASSERT_EQ(wars.GetSize(), 1);
    const CUndeclaredWar& war = *wars.GetHead()->GetValue();
    EXPECT_EQ(war.GetRegions().size(), 2U);
    EXPECT_EQ(war.GetAttackers(), std::vector<CCountryTag>{Tag("GER")});
    EXPECT_EQ(war.GetDefenders(), std::vector<CCountryTag>{Tag("ENG")});
    // The war is reached from ENG's side too, as the same object and not a copy.
    EXPECT_EQ(Country("ENG").GetRelation(Tag("GER").GetIndex())->GetUndeclaredWar(), &war);
    // Finding the prefix at position 0 tests only how the text begins; the region's name after it
    // is left open.
    EXPECT_EQ(Describe("undeclared_war = { target = ENG region = east }").rfind("undeclared in ", 0), 0U);
}

TEST_F(DiplomaticProvinceEffects, UndeclaredWarWithoutAKnownRegionDoesNothing)
{
    m_Log.clear();
    for (const char* text : {"undeclared_war = { target = ENG region = nowhere }", "undeclared_war = { target = ENG }",
                             "undeclared_war = { target = GER region = west }"})
    {
        EXPECT_EQ(Describe(text), "") << text;
        Run(text);
    }
    // Describe and Run each look the region up, so the one text with an unknown name is logged
    // twice; a missing region does not add to this count.
    EXPECT_EQ(CountLogged("non-existent region 'nowhere'."), 2);
    EXPECT_TRUE(State().GetUndeclaredWars().IsEmpty());
}
} // namespace
