// The diplomatic relation conditions: war and peace, truces, alliances,
// guarantees, pacts, access, vassals, relation values, neighbours and exile.

#include "script/diplomatic_relation_triggers.h"

#include "diplomacy/relation.h"
#include "diplomacy/undeclared_war.h"
#include "diplomacy_trigger_fixture.h"
#include "recording_goals.h"
#include "source/script/colour_letters.h"

#include <gtest/gtest.h>

namespace
{
// Checks the conditions in three ways: whether they hold in a given scope, which text they show,
// and which goals they hand to an AI. Each test prepares its relations first and then walks a
// table in which a row is one condition with its expected result. Negation is passed in separately
// for texts and goals, so a row can combine a "no" in the script with a NOT around it.
class DiplomaticRelationTriggersTest : public CDiplomacyTriggerTest
{
};

} // namespace

TEST_F(DiplomaticRelationTriggersTest, Relations)
{
    StartWar("GER", "ENG");
    Add("GER", "SOV", new CAlliance);
    // GER guarantees ITA.
    Add("GER", "ITA", new CGuarantee);
    Add("GER", "FRA", new CNap);
    Status("GER", "ITA").SetMilitaryAccess(true);
    Status("GER", "FRA").SetValue(CFixedPoint(50));
    // A raw value counts thousandths, so this is 49.999, just short of the 50 that a row below
    // asks for; rounding up would make that row hold.
    Status("GER", "SOV").SetValue(CFixedPoint::FromRaw(49999));
    // A last war dated today is what makes the truce with ITA hold below.
    Status("GER", "ITA").SetLastWar(State().GetDate());
    // The status is given the address of this local object, so it has to live until the last case
    // has run.
    CUndeclaredWar undeclared;
    Status("GER", "SOV").SetUndeclaredWar(&undeclared);
    Add("GER", "ITA", new CVassal);
    // ITA's own record of its overlord is brought up to date only after the relation has been
    // added.
    Country("ITA").UpdateOverlord();
    // The flag is set on ENG's side only. "neighbour = ENG" holds for GER and "neighbour = GER"
    // fails for ENG, so the condition asks the named country about the scope's country.
    Country("ENG").SetNeighbour(Tag("GER").GetIndex(), true, true);
    Country("FRA").SetGovernmentInExileFlag(true);

    const CEventScope& england = CountryScope("ENG");
    const CEventScope& italy = CountryScope("ITA");
    const CEventScope& france = CountryScope("FRA");
    const CEventScope& rebels = CountryScope("REB");

    // Numbers are met by that many or more: SOV's 49.999 satisfies -20 but not 50. In "relation"
    // 50.9 is cut to 50, which FRA's 50 meets, while 51 is out of reach. "num_of_allies = this" is
    // read as 0 and so holds even for ITA, which has no ally. The unknown tag XYZ ends up as the
    // null country, which the rebels fight like any other.
    const struct { const char* condition; const CEventScope* scope; bool holds; } cases[] = {
        {"war = yes", &m_Scope, true},
        {"war = no", &italy, true},
        {"war_with = ENG", &m_Scope, true},
        {"war_with = ENG", &england, false},
        {"war_with = GER", &england, true},
        {"war_with = FRA", &m_Scope, false},
        // The rebels fight everyone but themselves; no one fights itself.
        {"war_with = REB", &m_Scope, true},
        {"war_with = REB", &italy, true},
        {"war_with = REB", &rebels, false},
        {"war_with = GER", &m_Scope, false},
        {"war_with = XYZ", &rebels, true},
        {"undeclared_war_with = SOV", &m_Scope, true},
        {"undeclared_war_with = ENG", &m_Scope, false},
        {"truce_with = ITA", &m_Scope, true},
        {"truce_with = ENG", &m_Scope, false},
        {"alliance_with = SOV", &m_Scope, true},
        {"alliance_with = FRA", &m_Scope, false},
        // Only the guarantor guarantees.
        {"guarantee = ITA", &m_Scope, true},
        {"guarantee = GER", &italy, false},
        {"non_aggression_pact = FRA", &m_Scope, true},
        {"military_access = ITA", &m_Scope, true},
        {"military_access = FRA", &m_Scope, false},
        {"vassal_of = GER", &italy, true},
        {"vassal_of = GER", &france, false},
        {"vassal_of = FRA", &italy, false},
        {"is_subject = yes", &italy, true},
        {"is_subject = no", &m_Scope, true},
        // Whole points: 50 holds at 50.000, a fraction is cut, an empty
        // block compares the status towards the null country with 0.
        {"relation = { who = FRA value = 50 }", &m_Scope, true},
        {"relation = { who = FRA value = 50.9 }", &m_Scope, true},
        {"relation = { who = FRA value = 51 }", &m_Scope, false},
        {"relation = { who = SOV value = 50 }", &m_Scope, false},
        {"relation = { who = SOV value = -20 }", &m_Scope, true},
        {"relation = { }", &m_Scope, true},
        {"num_of_allies = 0", &italy, true},
        {"num_of_allies = this", &italy, true},
        {"num_of_allies = 1", &italy, false},
        {"num_of_vassals = 0", &m_Scope, true},
        {"neighbour = ENG", &m_Scope, true},
        {"neighbour = GER", &england, false},
        {"government_in_exile = yes", &france, true},
        {"government_in_exile = no", &m_Scope, true},
        // GER has no candidate: "no" tests as "yes".
        {"can_create_vassals = yes", &m_Scope, false},
        {"can_create_vassals = no", &m_Scope, false},
        {"is_possible_vassal = ITA", &m_Scope, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HoldsIn(c.condition, *c.scope), c.holds)
            << c.condition << " in " << c.scope->GetCountry().ToString();

    // Allies and vassals counted by the day's lists.
    Country("GER").UpdateRelationsAndLists();
    EXPECT_TRUE(HoldsIn("num_of_allies = 1", m_Scope));
    EXPECT_TRUE(HoldsIn("num_of_vassals = 1", m_Scope));
    // One vassal meets 1 but not 2, which shows that the number is a lower bound.
    EXPECT_FALSE(HoldsIn("num_of_vassals = 2", m_Scope));
}

TEST_F(DiplomaticRelationTriggersTest, Texts)
{
    // A copy, so that m_Scope keeps its own root. FRA is set before MakeRoot, and "from" in the
    // rows below then resolves to it.
    CEventScope fromFrance = m_Scope;
    fromFrance.SetFromCountry(Tag("FRA"));
    fromFrance.MakeRoot();
    const std::string france = Tag("FRA").GetName();
    const std::string germany = Tag("GER").GetName();
    const std::string italy = Tag("ITA").GetName();
    // A "no" in the script and a negation cancel out: "war = no" negated gives ATWAR, and "war =
    // yes" negated gives ATPEACE. "can_create_vassals" ignores its value, so its "no" gives the
    // plain text and only the negation changes it. Relation values are shown as whole points, 50.5
    // as 50, and a negative one keeps its sign.
    const struct { const char* condition; bool negated; std::string text; } cases[] = {
        {"war = no", true, "ATWAR\n"},
        {"war = yes", true, "ATPEACE\n"},
        {"war = yes", false, "ATWAR\n"},
        {"war_with = from", false, std::string("IS_AT_WAR_WITH") + Y + france + W + "\n"},
        {"war_with = from", true, std::string("IS_AT_PEACE_WITH") + Y + france + W + "\n"},
        {"vassal_of = from", false, std::string("IS_VASSAL_OF") + Y + france + W + "\n"},
        {"undeclared_war_with = ITA", false, std::string("IS_AT_UNDECLARED_WAR_WITH") + Y + italy + W + "\n"},
        {"alliance_with = ITA", true, std::string("HAVE_N0T_ALLIANCE_WITH") + Y + italy + W + "\n"},
        {"is_subject = no", false, "IS_NOT_SUBJECT\n"},
        {"can_create_vassals = no", false, "CAN_CREATE_VASSAL\n"},
        {"can_create_vassals = yes", true, "CANT_CREATE_VASSAL\n"},
        {"is_possible_vassal = ITA", true, std::string(Y) + italy + W + "IS_NOT_A_POSSIBLE_VASSAL\n"},
        {"num_of_allies = 3", false, std::string("HAVE_MORE_ALLIES_THAN") + Y + "3" + W + "\n"},
        {"num_of_vassals = 2", true, std::string("HAVE_LESS_VASSALS_THAN") + Y + "2" + W + "\n"},
        {"neighbour = from", false, std::string("IS_NEIGHBOUR_WITH") + Y + france + W + "\n"},
        {"government_in_exile = yes", true, std::string(Y) + germany + " " + W + "IS_NOT_IN_EXILE\n"},
        {"government_in_exile = no", true, std::string(Y) + germany + " " + W + "IS_IN_EXILE\n"},
        {"relation = { who = from value = 50.5 }", false,
         std::string(Y) + germany + W + " HAVE_DIPLOMATIC_RELATION " + Y + "50" + W + " WITHG " + Y + france + W +
             "\n"},
        {"relation = { who = ITA value = -5 }", true,
         std::string(Y) + germany + W + " HAVE_LESS_DIPLOMATIC_RELATION " + Y + "-5" + W + " WITHL " + Y + italy + W +
             "\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Leaf(*ReadCondition(c.condition)).GetDescription(fromFrance, c.negated, 0), c.text)
            << c.condition << (c.negated ? " negated" : "");
}

TEST_F(DiplomaticRelationTriggersTest, Goals)
{
    // ITA is made a vassal before the table runs, so "vassal_of = GER" is already fulfilled for it
    // and calls for no goals.
    Add("GER", "ITA", new CVassal);
    Country("ITA").UpdateOverlord();
    const CEventScope& england = CountryScope("ENG");
    const CEventScope& france = CountryScope("FRA");
    const CEventScope& italy = CountryScope("ITA");
    using Goals = std::vector<std::string>;
    // "scope" is the country the condition is tested in, "strategy" the country whose AI collects
    // the goals. The goals are compared as a list, so their order counts as well. A country that
    // is neither named nor in the scope gets none. A negated "relation" asks to antagonise instead
    // of befriend, whereas a negated "vassal_of" or "war_with" asks for nothing, and "vassal_of"
    // speaks only to the overlord to be.
    const struct { const char* condition; const CEventScope* scope; const char* strategy; int personality;
                   bool negated; Goals goals; } cases[] = {
        // The named country's strategy befriends the scope country, and
        // antagonises it the less; the signs swap under a NOT.
        {"alliance_with = GER", &england, "GER", CAIGoals::AI_BALANCED, false,
         {"befriend ENG 600", "antagonize ENG -600"}},
        {"alliance_with = GER", &england, "GER", CAIGoals::AI_BALANCED, true,
         {"befriend ENG -600", "antagonize ENG 600"}},
        {"alliance_with = GER", &england, "ENG", CAIGoals::AI_BALANCED, false,
         {"befriend GER 600", "antagonize GER -600"}},
        {"alliance_with = GER", &england, "SOV", CAIGoals::AI_BALANCED, false, {}},
        {"relation = { who = GER value = 10 }", &england, "GER", CAIGoals::AI_BALANCED, false, {"befriend ENG 600"}},
        {"relation = { who = GER value = 10 }", &england, "GER", CAIGoals::AI_BALANCED, true, {"antagonize ENG 600"}},
        {"relation = { who = GER value = 10 }", &england, "ITA", CAIGoals::AI_BALANCED, false, {}},
        // A diplomat courts its vassal to be; others take it by force.
        {"vassal_of = GER", &france, "GER", CAIGoals::AI_DIPLOMAT, false,
         {"vassal FRA 600", "antagonize FRA -600", "befriend FRA 600"}},
        {"vassal_of = GER", &france, "GER", CAIGoals::AI_MILITARIST, false,
         {"vassal FRA 600", "antagonize FRA 600", "befriend FRA -600"}},
        {"vassal_of = GER", &france, "GER", CAIGoals::AI_BALANCED, true, {}},
        {"vassal_of = GER", &italy, "GER", CAIGoals::AI_BALANCED, false, {}},
        {"vassal_of = GER", &france, "FRA", CAIGoals::AI_BALANCED, false, {}},
        {"war_with = ENG", &m_Scope, "ENG", CAIGoals::AI_BALANCED, false, {"antagonize GER 600"}},
        {"war_with = ENG", &m_Scope, "GER", CAIGoals::AI_BALANCED, false, {"antagonize ENG 600"}},
        {"war_with = ENG", &m_Scope, "GER", CAIGoals::AI_BALANCED, true, {}},
        {"undeclared_war_with = ENG", &m_Scope, "GER", CAIGoals::AI_BALANCED, false, {"antagonize ENG 600"}},
        {"war_with = ENG", &m_Scope, "SOV", CAIGoals::AI_BALANCED, false, {}},
    };
    for (const auto& c : cases)
    {
        // A new recorder for each row keeps the goals of one case out of the next.
        CRecordingGoals goals(Tag(c.strategy), c.personality);
        // The weight of 600 passed here is the amount in every expected goal, with its sign turned
        // where the goal works the other way.
        Leaf(*ReadCondition(c.condition)).CollectAIGoals(goals, *c.scope, c.negated, 600);
        EXPECT_EQ(goals.m_Goals, c.goals) << c.condition << " for " << c.strategy << (c.negated ? " negated" : "");
    }
}
