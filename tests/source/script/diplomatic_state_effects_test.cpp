// The casus belli, relation, alliance and fog effects.

#include "diplomatic_effect_fixture.h"

#include "rules/value_records.h"
#include "diplomacy/relation.h"
#include "script/diplomatic_state_effects.h"

using namespace diplomatic_effect_test;

namespace
{
// Runs the effects from GER's scope or through a switch of scope, and checks which side of a pair
// of countries receives the result. Describe is compared with Run because the two may differ: a
// text can shorten a value that the run applies in full. Cases with the scope's own country or the
// null country as target must leave everything as it was.
class DiplomaticStateEffects : public CDiplomaticEffectTest
{
protected:
    // Counts what the holder has against the target, so swapping the arguments asks about the
    // other side.
    static int CasusBelli(const char* holder, const char* target) { return Status(holder, target).GetCasusBelli().GetSize(); }
};

TEST_F(DiplomaticStateEffects, CasusBelliGoesToTheScopeOrFromTheTargetThroughASwitch)
{
    // An event of GER switched to SOV: "this" stays GER.
    Run("SOV = { casus_belli = this }");
    // The switch makes SOV the scope while "this" remains GER, so "casus_belli" gives SOV one
    // against GER. "add_casus_belli" turns it round, and GER then gets one against SOV.
    EXPECT_EQ(CasusBelli("SOV", "GER"), 1);
    EXPECT_EQ(CasusBelli("GER", "SOV"), 0);
    Run("SOV = { add_casus_belli = this }");
    EXPECT_EQ(CasusBelli("GER", "SOV"), 1);

    EXPECT_EQ(Describe("casus_belli = ENG"), "cb on " + Yellow("ENG"));
    // In this text the target comes first, as the one who receives the casus belli.
    EXPECT_EQ(Describe("add_casus_belli = ENG"), Yellow("ENG") + " cb on " + Yellow("GER"));
}

TEST_F(DiplomaticStateEffects, NoCasusBelliAgainstItselfOrTheNullCountry)
{
    const int relations = RelationCount();
    for (const char* text : {"casus_belli = GER", "add_casus_belli = GER", "casus_belli = XYZ", "add_casus_belli = XYZ",
                             "casus_belli = this"})
    {
        Run(text);
        EXPECT_EQ(Describe(text), "") << text;
    }
    EXPECT_EQ(RelationCount(), relations);
    // A casus belli is held by the status, so the number of relations would not reveal one against
    // the null country.
    EXPECT_EQ(Country("GER").GetRelation(0)->GetCasusBelli().GetSize(), 0);
}

TEST_F(DiplomaticStateEffects, RelationStopsAtTheMaximumOnBothSides)
{
    // Starting at 100, the further 250 would lead past the maximum, and the checks expect exactly
    // the maximum on both sides.
    Country("GER").ChangeRelation(Tag("ENG"), CFixedPoint(100));
    Run("relation = { who = ENG value = 250 }");
    EXPECT_EQ(Status("GER", "ENG").GetValue().GetRaw(), CDiplomacyStatus::MAX_VALUE_RAW);
    EXPECT_EQ(Status("ENG", "GER").GetValue().GetRaw(), CDiplomacyStatus::MAX_VALUE_RAW);
    Run("relation = { who = ENG value = -12.5 }");
    // The run applies the fraction: 12.5 points are 12500 raw.
    EXPECT_EQ(Status("ENG", "GER").GetValue().GetRaw(), CDiplomacyStatus::MAX_VALUE_RAW - 12500);
    // Without a "who" nobody is touched, also not the null country.
    Run("relation = { value = 50 }");
    EXPECT_EQ(Country("GER").GetRelation(0)->GetValue().GetRaw(), 0);
    Run("relation = { who = GER value = 50 }");
    EXPECT_EQ(Country("GER").GetRelation(Tag("GER").GetIndex())->GetValue().GetRaw(), 0);
}

TEST_F(DiplomaticStateEffects, RelationTextIsShortForThePlayer)
{
    // With GER as the player's country the text leaves out its name; once SOV is the player, GER
    // is named in front.
    State().SetLocalTag(Tag("GER"));
    EXPECT_EQ(Describe("relation = { who = ENG value = 250 }"), "with " + Name("ENG") + " \xA7G" "250\xA7W");
    // The text cuts towards zero, -12.5 to -12. The colour follows the sign: G for a gain, R for a
    // loss, Y for zero.
    EXPECT_EQ(Describe("relation = { who = ENG value = -12.5 }"), "with " + Name("ENG") + " \xA7R-12\xA7W");
    EXPECT_EQ(Describe("relation = { who = ENG value = 0 }"), "with " + Name("ENG") + " \xA7Y" "0\xA7W");
    State().SetLocalTag(Tag("SOV"));
    EXPECT_EQ(Describe("relation = { who = ENG value = 3 }"),
              Name("GER") + " with " + Name("ENG") + " \xA7G" "3\xA7W");
    EXPECT_EQ(Describe("relation = { who = GER value = 3 }"), "");
}

TEST_F(DiplomaticStateEffects, AllianceIsMadeAtOnceAndAnExistingOneDescribesNothing)
{
    const CFixedPoint influence = Influence("GER");
    EXPECT_EQ(Describe("create_alliance = ENG"), "ally " + Name("ENG"));
    Run("create_alliance = ENG");
    EXPECT_TRUE(Status("GER", "ENG").HasAlliance());
    EXPECT_TRUE(Status("ENG", "GER").HasAlliance());
    // Unchanged influence shows that the effect makes the alliance without charging GER for it.
    EXPECT_EQ(Influence("GER"), influence);
    EXPECT_EQ(Describe("create_alliance = ENG"), "");
    const int relations = RelationCount();
    Run("create_alliance = GER");
    EXPECT_EQ(Describe("create_alliance = GER"), "");
    EXPECT_EQ(RelationCount(), relations);
}

TEST_F(DiplomaticStateEffects, FogLiftsAgainFromTheSecondRun)
{
    // An event of ENG, switched to GER: the root (ENG) sees through GER's fog.
    CEventScope root(0, nullptr);
    root.SetCountry(Tag("ENG"));
    RunIn("GER = { remove_fow = 6 }", root);
    // Forty days pass, fewer than the six months of the first run, so its entry is still in force
    // when the second run comes.
    AdvanceHours(24 * 40);
    RunIn("GER = { remove_fow = 6 }", root);
    const CList<CCountryDate*>& fog = Country("GER").GetRemoveFog();
    // The second run renews the entry for ENG; it does not add another beside it.
    ASSERT_EQ(fog.GetSize(), 1);
    COrvDate end = State().GetDate();
    end.AddMonths(6);
    // The end is counted from the day of the second run: the months still left from the first are
    // not added on top.
    EXPECT_EQ(fog.GetHead()->GetValue()->m_Date, end);
    EXPECT_TRUE(Country("GER").IsFoWRemovedFor(Tag("ENG")));
    // Its own fog lifts for nobody.
    m_Scope.SetCountry(Tag("ENG"));
    // Root and scope are both ENG here, so viewer and owner of the fog are the same country.
    EXPECT_EQ(DescribeIn("remove_fow = 6", root), "");
    RunIn("remove_fow = 6", root);
    EXPECT_TRUE(Country("ENG").GetRemoveFog().IsEmpty());
}

} // namespace
