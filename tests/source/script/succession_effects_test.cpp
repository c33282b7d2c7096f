// The annexation, release and election effects.

#include "diplomatic_effect_fixture.h"

#include "script/succession_effects.h"

using namespace diplomatic_effect_test;

namespace
{
// Adds nothing to the fixture; it only gives these tests their own suite name.
class SuccessionEffects : public CDiplomaticEffectTest
{
};

// Land changes hands only if the scope's country owns it and it is a core of the released country.
// SOV owns no such land, so its release leaves ITA without any.
TEST_F(SuccessionEffects, ReleaseHandsOverOnlyTheCoresTheScopeOwns)
{
    TakeLand("ITA");
    CProvince& ours = AddProvince("GER", "GER", {"ITA"});
    CProvince& theirs = AddProvince("FRA", "FRA", {"ITA"});
    // A country without land is announced; a third country's cores stay.
    m_Scope.SetCountry(Tag("SOV"));
    EXPECT_EQ(Describe("release = ITA"), "release " + Yellow("ITA"));
    Run("release = ITA");
    EXPECT_FALSE(Country("ITA").Exists());
    EXPECT_EQ(theirs.GetOwner(), Tag("FRA"));

    m_Scope.SetCountry(Tag("GER"));
    Run("release = ITA");
    EXPECT_EQ(ours.GetOwner(), Tag("ITA"));
    EXPECT_EQ(theirs.GetOwner(), Tag("FRA"));
    // Now that it owns land its release says nothing, and is still carried out.
    CProvince& more = AddProvince("GER", "GER", {"ITA"});
    // Text and action are decided separately: ITA now owns land, so the text is empty, yet the
    // next Run still hands over the province.
    EXPECT_EQ(Describe("release = ITA"), "");
    Run("release = ITA");
    EXPECT_EQ(more.GetOwner(), Tag("ITA"));
}

TEST_F(SuccessionEffects, ThisInsideASwitchNamesTheRootsCountry)
{
    CProvince& core = AddProvince("SOV", "SOV", {"GER"});
    // The block switches the scope to SOV, but "this" still means GER, so SOV gives up its
    // province to GER.
    Run("SOV = { release = this }");
    EXPECT_EQ(core.GetOwner(), Tag("GER"));
}

TEST_F(SuccessionEffects, NothingIsDoneWithTheNullCountryOrTheScopesOwn)
{
    CProvince& core = AddProvince("GER", "GER", {"GER"});
    // XYZ is no known country and reads as the null one, while GER and "this" are both the scope's
    // own country.
    for (const char* text : {"release = GER", "release = XYZ", "inherit = GER", "inherit = XYZ", "surrender_inherit = this",
                             "do_election = XYZ"})
    {
        EXPECT_EQ(Describe(text), "") << text;
        Run(text);
    }
    EXPECT_EQ(core.GetOwner(), Tag("GER"));
    EXPECT_TRUE(Country("GER").Exists());
    EXPECT_EQ(m_Shell.LoggedTypes().size(), 0U);
}

TEST_F(SuccessionEffects, InheritTakesTheOthersLand)
{
    CProvince& land = AddProvince("ITA", "ITA");
    // Unlike a release, taking over a country is described while that country still owns land.
    EXPECT_EQ(Describe("inherit = ITA"), "inherit " + Yellow("ITA"));
    EXPECT_EQ(Describe("surrender_inherit = ITA"), "surrender " + Yellow("ITA"));
    Run("inherit = ITA");
    EXPECT_EQ(land.GetOwner(), Tag("GER"));
}

TEST_F(SuccessionEffects, ElectionIsDescribedOnlyForACountryWithoutLand)
{
    EXPECT_EQ(Describe("do_election = ENG"), "");
    // Once ENG has lost its land, the same effect gets a text.
    TakeLand("ENG");
    EXPECT_EQ(Describe("do_election = ENG"), "election in " + Yellow("ENG"));
}

TEST_F(SuccessionEffects, OnlyTheLocalPlayersOwnElectionIsAnnounced)
{
    State().SetLocalTag(Tag("GER"));
    Run("do_election = ENG");
    EXPECT_TRUE(m_Shell.LoggedTypes().empty());
    // The election is held and dated even though no message is shown for ENG.
    EXPECT_EQ(Country("ENG").GetLastElection(), State().GetDate());
    Run("do_election = this");
    // "this" is GER, the local player's country, so exactly one message appears.
    EXPECT_EQ(m_Shell.LoggedTypes(), std::vector<std::string>{"ELECTIONRESULTS"});
}
} // namespace
