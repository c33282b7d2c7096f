// The guarantee, access, pact, alliance, war and vassal effects.

#include "diplomatic_effect_fixture.h"

#include "diplomacy/relation.h"
#include "script/diplomatic_relation_effects.h"

using namespace diplomatic_effect_test;

namespace
{
// Runs the effects from GER's scope, with ENG as the usual target, and compares the described
// text, the status on both sides and the number of relations. The count shows what a status alone
// can't: whether a relation was replaced, doubled or left behind. Where an effect has nothing to
// do, its text is empty and its run changes nothing. Relations that must exist beforehand are put
// in place directly with Add.
class DiplomaticRelationEffects : public CDiplomaticEffectTest
{
protected:
    // Builds the expected text for GER acting on ENG: the effect's word, then the two names joined
    // by ">".
    static std::string Pair(const char* text) { return std::string(text) + " " + Name("GER") + ">" + Name("ENG"); }
};

TEST_F(DiplomaticRelationEffects, OwnGuaranteeReplacesTheTargetsAndIsMadeOnce)
{
    Add<CGuarantee>("ENG", "GER");
    // The guarantee in place is ENG's for GER. GER can end only one it gives itself, so there is
    // nothing to describe and the guarantee survives the run.
    EXPECT_EQ(Describe("end_guarantee = ENG"), "");
    Run("end_guarantee = ENG");
    EXPECT_TRUE(Status("GER", "ENG").IsGuaranteed());

    // Counted while ENG's guarantee still stands, so an equal count after GER gives its own means
    // that one took the other's place.
    const int relations = RelationCount();
    EXPECT_EQ(Describe("guarantee = ENG"), Pair("guarantee"));
    Run("guarantee = ENG");
    EXPECT_TRUE(Status("GER", "ENG").IsGuaranting());
    EXPECT_TRUE(Status("ENG", "GER").IsGuaranteed());
    EXPECT_EQ(RelationCount(), relations);
    EXPECT_EQ(Describe("guarantee = ENG"), "");
    Run("guarantee = ENG");
    EXPECT_EQ(RelationCount(), relations);

    EXPECT_EQ(Describe("end_guarantee = ENG"), Pair("end guarantee"));
    Run("end_guarantee = ENG");
    EXPECT_EQ(Status("GER", "ENG").GetGuarantee(), nullptr);
    EXPECT_EQ(RelationCount(), relations - 1);
}

TEST_F(DiplomaticRelationEffects, MilitaryAccessIsOneSided)
{
    EXPECT_EQ(Describe("end_military_access = ENG"), "");
    Run("military_access = ENG");
    EXPECT_TRUE(Status("GER", "ENG").HasMilitaryAccess());
    // Access for GER in ENG gives ENG none in return.
    EXPECT_FALSE(Status("ENG", "GER").HasMilitaryAccess());
    EXPECT_EQ(Describe("military_access = ENG"), "");
    // Revoked from the other side, nothing changes.
    m_Scope.SetCountry(Tag("ENG"));
    Run("end_military_access = GER");
    EXPECT_TRUE(Status("GER", "ENG").HasMilitaryAccess());
    m_Scope.SetCountry(Tag("GER"));
    EXPECT_EQ(Describe("end_military_access = ENG"), Pair("revoke"));
    Run("end_military_access = ENG");
    EXPECT_FALSE(Status("GER", "ENG").HasMilitaryAccess());
}

TEST_F(DiplomaticRelationEffects, PactsAndAlliancesBeginAndEnd)
{
    const int relations = RelationCount();
    EXPECT_EQ(Describe("non_aggression_pact = ENG"), Pair("pact"));
    Run("non_aggression_pact = ENG");
    Run("non_aggression_pact = ENG");
    EXPECT_TRUE(Status("ENG", "GER").HasNap());
    // The pact was run twice, yet only one relation was added.
    EXPECT_EQ(RelationCount(), relations + 1);
    EXPECT_EQ(Status("GER", "ENG").GetPact()->GetStartDate(), State().GetDate());
    EXPECT_EQ(Describe("end_non_aggression_pact = ENG"), Pair("end pact"));
    Run("end_non_aggression_pact = ENG");
    EXPECT_FALSE(Status("ENG", "GER").HasNap());
    EXPECT_EQ(Describe("end_non_aggression_pact = ENG"), "");

    EXPECT_EQ(Describe("leave_alliance = ENG"), "");
    Add<CAlliance>("ENG", "GER");
    EXPECT_EQ(Describe("leave_alliance = ENG"), Pair("leave"));
    Run("leave_alliance = ENG");
    EXPECT_FALSE(Status("GER", "ENG").HasAlliance());
    EXPECT_FALSE(Status("ENG", "GER").HasAlliance());
    // Back at the count from the start, so neither the pact nor the alliance left a relation
    // behind.
    EXPECT_EQ(RelationCount(), relations);
}

TEST_F(DiplomaticRelationEffects, EndWarTakesOutTheTargetAndItsFightingVassals)
{
    MakePuppet("ENG", "FRA");
    // ITA is a vassal of ENG too but stays out of the war, so the effect meets one vassal that
    // fights and one that does not.
    MakePuppet("ENG", "ITA");
    // The list of vassals is filled here and not by making the puppets, so it has to come before
    // the size is checked.
    Country("ENG").UpdateRelationsAndLists();
    ASSERT_EQ(Country("ENG").GetVassals().size(), 2U);
    CWar* war = new CWar;
    State().AddActiveWar(war);
    war->AddAttacker(false, false, Tag("GER"));
    war->AddAttacker(false, false, Tag("SOV"));
    war->AddDefender(false, false, Tag("ENG"));
    war->AddDefender(false, false, Tag("FRA"));
    // Joining a side does not bring the countries' war status up to date, so this follows once
    // both sides are complete.
    for (const char* tag : {"GER", "SOV", "ENG", "FRA"})
        Country(tag).UpdateWarStatus(false, false);

    EXPECT_EQ(Describe("end_war = ENG"), Pair("end war"));
    Run("end_war = ENG");
    // Only the target's side is emptied; GER and its ally SOV stay listed as attackers.
    EXPECT_EQ(Letters(war->GetAttackers()), (std::vector<std::string>{"GER", "SOV"}));
    EXPECT_TRUE(war->GetDefenders().empty());
    EXPECT_FALSE(Status("GER", "ENG").HasWar());
    EXPECT_FALSE(Status("GER", "FRA").HasWar());
    // No history entry records the leaving.
    EXPECT_EQ(war->GetStartDate().GetYear(), 1);
    EXPECT_EQ(Describe("end_war = ENG"), "");
}

TEST_F(DiplomaticRelationEffects, VassalOnlyOfACountryWithLandAndNotYetOurs)
{
    // Without land ITA can't become a vassal, so the effect has neither a text nor a result.
    TakeLand("ITA");
    EXPECT_EQ(Describe("create_vassal = ITA"), "");
    Run("create_vassal = ITA");
    EXPECT_EQ(Status("GER", "ITA").GetDependency(), nullptr);

    EXPECT_EQ(Describe("create_vassal = ENG"), Pair("vassal"));
    Run("create_vassal = ENG");
    EXPECT_TRUE(Status("GER", "ENG").IsOverlord());
    // Once ENG is GER's vassal the same effect has nothing left to do.
    EXPECT_EQ(Describe("create_vassal = ENG"), "");
}

TEST_F(DiplomaticRelationEffects, NeitherTheNullCountryNorTheScopesOwnIsATarget)
{
    const int relations = RelationCount();
    for (const char* keyword : {"guarantee", "military_access", "non_aggression_pact", "create_vassal", "end_war",
                                "leave_alliance", "end_guarantee", "end_military_access", "end_non_aggression_pact"})
        for (const char* target : {"GER", "XYZ", "this"})
        {
            const std::string text = std::string(keyword) + " = " + target;
            EXPECT_EQ(Describe(text), "") << text;
            Run(text);
        }
    EXPECT_EQ(RelationCount(), relations);
    // Access is read from the status itself, so the number of relations is not enough; index 0 is
    // the status towards the null country.
    EXPECT_FALSE(Country("GER").GetRelation(0)->HasMilitaryAccess());
    EXPECT_FALSE(Country("GER").GetRelation(Tag("GER").GetIndex())->HasMilitaryAccess());
}
} // namespace
