// The live AI strategy computed on a generated world: every country's at the
// start of play, alike on every run, the static record, and the two effects
// that steer a strategy.

#include "ai/ai_strategy.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/strategic_resource_access.h"
#include "decision_world_fixture.h"
#include "institutions/faction.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "persistence/keywords.h"
#include "rules/strategic_resource.h"
#include "rules/value_records.h"
#include "script/effect.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "support/command_streams.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// Gives the tests a way to compare strategies as text and to run script effects on a country. The
// strategies are already computed when a test begins; a test changes the world or a country's
// event and hard records, calls Recalculate and looks at the live record again.
class AIStrategyTinyWorldTest : public DecisionWorldTest
{
protected:
    // Writes the record out as script text, so that one string comparison covers whatever the
    // strategy saves.
    static std::string Text(const CAIStrategy& strategy)
    {
        CByteBuffer buffer;
        {
            // The inner block closes and destroys the writer before the buffer is read, so no
            // output is still pending.
            CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
            writer.WriteObjectMember(TOKEN_ai, strategy);
            writer.Close();
        }
        return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
    }
    // Covers only these two lists, so a change elsewhere in the strategy does not count. The bar
    // ends each list and keeps them apart: AAA with 5 as a threat gives "AAA 5 | | ", as a rival
    // "| AAA 5 | ".
    static std::string ThreatsAndRivals(const CAIStrategy& strategy)
    {
        std::string text;
        for (const auto* list : {&strategy.GetThreats(), &strategy.GetRivals()})
        {
            for (const CAIStrategy::SGoal& goal : *list)
                text += goal.m_Country.ToString() + " " + std::to_string(goal.m_Value) + " ";
            text += "| ";
        }
        return text;
    }
    // Parses the text as effects and executes them with the country as the scope, as if a script
    // had run there.
    static void Run(const std::string& effect, CCountry& country)
    {
        CEffect root;
        root.Read(*script_test::MakeTextReader(effect));
        CEventScope scope = ScopeOf(country);
        root.Execute(scope, 0);
    }
};
} // namespace

TEST_P(AIStrategyTinyWorldTest, EveryCountryIsComputedAtTheStartAndAgainAlike)
{
    // Without this check an empty world would pass, since the loops below would have nothing to
    // test.
    ASSERT_FALSE(Existing().empty());
    for (CCountry* country : Existing())
    {
        const CAIStrategy& strategy = country->GetAIStrategy();
        SCOPED_TRACE(country->GetTag().ToString());
        ASSERT_TRUE(strategy.IsInitialised());
        // The two bounds rely on the militarist being the first personality of the enumeration and
        // the balanced one the last.
        EXPECT_GE(strategy.GetPersonality(), CAIGoals::AI_MILITARIST);
        EXPECT_LE(strategy.GetPersonality(), CAIGoals::AI_BALANCED);
        // A raw value of 1000 is one, so the three shares must add up to exactly the whole, with
        // nothing lost to rounding: 500 + 300 + 200 passes, 333 three times does not.
        EXPECT_EQ((strategy.GetLandShare() + strategy.GetAirShare() + strategy.GetNavalShare()).GetRaw(), 1000);
        EXPECT_GE(strategy.GetMaxSubUnits(), 1);
        EXPECT_EQ(strategy.GetLastEvaluation(), State().GetDate());
        // The capital is always defended, and nothing is wanted of ourselves.
        if (const CProvince* capital = country->GetCapitalLocation(); capital != nullptr &&
                                                                      capital->GetController() == country->GetTag())
            EXPECT_GE(strategy.GetDefendValue(capital->GetProvinceID()), 200);
        EXPECT_EQ(strategy.GetThreat(country->GetTag()), 0);
        // A country's own puppet must not be listed as a threat. Both conditions have to hold, the
        // overlord being this country and the puppet status itself.
        for (const CAIStrategy::SGoal& goal : strategy.GetThreats())
            EXPECT_FALSE(goal.m_Country.GetCountry()->GetOverlord() == country->GetTag() &&
                         goal.m_Country.GetCountry()->IsPuppet());
    }
    // Computed again on the same world, the records are the same.
    for (CCountry* country : Existing())
    {
        const std::string before = Text(country->GetAIStrategy());
        // The date and the world are unchanged, so a difference would mean that the calculation
        // builds on its own earlier result instead of starting afresh.
        country->GetAIStrategy().Recalculate();
        EXPECT_EQ(Text(country->GetAIStrategy()), before) << country->GetTag().ToString();
    }
    EXPECT_TRUE(DataErrorLines().empty()) << LogText();
}

namespace
{
class AIStrategyConquestWorldTest : public DecisionWorldTest
{
};
} // namespace

// With no merged goals and no hints, the conquest goals are the land
// resource provinces of others in the areas bordering the country, of an
// enemy unless the country is militarist, 50 each, in id order up to the
// limit.
TEST_P(AIStrategyConquestWorldTest, ConquestGoalsAreTheResourceProvincesOfTheBorderingAreas)
{
    // Every other province gets a resource, the resources in turn.
    CStrategicResourceDataBase& resources = CStrategicResourceDataBase::GetInstance();
    // Entry 0 is left out of the hand-out below, so at least two entries are needed; with one,
    // kinds would be zero and the remainder a division by zero.
    ASSERT_GT(resources.GetCount(), 1);
    const int kinds = resources.GetCount() - 1;
    // Only even ids get a resource. With five kinds, province 6 gives 3 % 5 = 3 and takes entry 4,
    // while province 10 gives 5 % 5 = 0 and takes entry 1.
    for (CProvince* province : State().GetProvinces())
        if (province != nullptr && province->GetProvinceID() % 2 == 0)
            province->SetStrategicResource(*resources.GetAt(1 + province->GetProvinceID() / 2 % kinds));
    // The resources were set on the provinces directly, so the lists by resource are rebuilt
    // before the strategies and the loop below use them.
    State().GetStrategicResourceAccess().RebuildStrategicResourceProvinces(State().GetProvinces());
    // Counts the expected goals over the countries, so the test cannot pass by comparing empty
    // lists alone.
    std::size_t named = 0;
    for (CCountry* country : Existing())
    {
        const CCountryTag& tag = country->GetTag();
        SCOPED_TRACE(tag.ToString());
        // Both records are merged into the live strategy when it is recalculated, so they are
        // emptied before that call.
        country->GetHardAIStrategy().Clear(false);
        country->GetEventAIStrategy().Clear(false);
        // A human's country collects no hints.
        State().SetController(tag.GetIndex(), CGameState::CONTROLLER_REMOTE_HUMAN);
        CAIStrategy& strategy = country->GetAIStrategy();
        strategy.Recalculate();
        // The personality is read after the recalculation, which may change it, and it decides
        // both the limit and whether peaceful owners are fair targets.
        const bool militarist = strategy.GetPersonality() == CAIGoals::AI_MILITARIST;
        const int limit = militarist ? CAIStrategy::MAX_CONQUER_MILITARIST : CAIStrategy::MAX_CONQUER;
        std::vector<std::string> expected;
        for (const CProvince* province : State().GetStrategicResourceAccess().GetLandResourceProvincesById())
        {
            const CCountryTag& owner = province->GetOwner();
            // Land already controlled by the country is no goal even if another owns it. Once the
            // list is full the remaining provinces are passed over, so the lowest ids are the ones
            // kept.
            if (!owner.IsValid() || owner == tag || province->GetController() == tag ||
                !(militarist || country->IsEnemy(owner)) || !province->GetOwnerArea().BordersCountry(tag) ||
                !province->GetStrategicResource().IsValid() || expected.size() == static_cast<std::size_t>(limit))
                continue;
            expected.push_back(std::to_string(province->GetProvinceID()) + " 50");
        }
        std::vector<std::string> goals;
        for (const CAIStrategy::SProvinceGoal& goal : strategy.GetConquer())
            goals.push_back(std::to_string(goal.m_Province) + " " + std::to_string(goal.m_Value));
        // Comparing ordered lists of text checks the provinces, their values and their order at
        // once.
        EXPECT_EQ(goals, expected);
        named += expected.size();
    }
    EXPECT_GT(named, 0u);
}

// Recalculating a static strategy still merges the event and hard records, but leaves out what
// would be computed from the world. The live record was already filled at the start of play, so
// the empty lists below show that the old goals were dropped too.
TEST_P(AIStrategyTinyWorldTest, AStaticStrategyKeepsOnlyMergedGoals)
{
    CCountry& country = *Existing().front();
    CCountry& other = *Existing().back();
    // The first and last country are the same one in a world with a single country, and a goal
    // against oneself would prove nothing.
    ASSERT_NE(&country, &other);
    CAIStrategy& live = country.GetAIStrategy();
    // One value goes into each record, so the checks below show that both are merged.
    country.GetEventAIStrategy().AddAntagonize(77, other.GetTag());
    country.GetHardAIStrategy().SetPersonality(CAIGoals::AI_INDUSTRIALIST);
    live.SetStatic(true);
    live.Recalculate();
    EXPECT_EQ(live.GetPersonality(), CAIGoals::AI_INDUSTRIALIST);
    EXPECT_EQ(live.GetAntagonism(other.GetTag()), 77);
    EXPECT_EQ(live.GetAntagonize().size(), 1u);
    EXPECT_TRUE(live.GetThreats().empty());
    EXPECT_TRUE(live.GetDefend().empty());
    // The event record's personality goes before the hard one's.
    country.GetEventAIStrategy().SetPersonality(CAIGoals::AI_DIPLOMAT);
    // The setter changes only the event record; the live strategy takes it over in this call.
    live.Recalculate();
    EXPECT_EQ(live.GetPersonality(), CAIGoals::AI_DIPLOMAT);
}

TEST_P(AIStrategyTinyWorldTest, TheTwoEffectsSteerTheStrategy)
{
    CCountry& country = *Existing().front();
    CCountry& other = *Existing().back();
    const std::string tag = other.GetTag().ToString();
    CAIStrategy& event = country.GetEventAIStrategy();
    event.SetPersonality(CAIGoals::AI_MILITARIST);
    // The effect is expected to write to the event record and also to bring the live strategy up
    // to date, so no Recalculate follows here.
    Run("add_ai_strategy = { befriend = { id = \"" + tag + "\" value = 900 } }", country);
    // Without a personality the event record keeps its own; the live one is
    // computed again with the new goal.
    EXPECT_EQ(event.GetPersonality(), CAIGoals::AI_MILITARIST);
    EXPECT_EQ(event.GetFriendliness(other.GetTag()), 900);
    EXPECT_EQ(country.GetAIStrategy().GetPersonality(), CAIGoals::AI_MILITARIST);
    EXPECT_GT(country.GetAIStrategy().GetFriendliness(other.GetTag()), 0);
    // The second effect names a personality, which replaces the militarist set above, and its
    // value is added to the goal already there: 900 + 100 = 1000.
    Run("add_ai_strategy = { personality = capital befriend = { id = \"" + tag + "\" value = 100 } }", country);
    EXPECT_EQ(event.GetPersonality(), CAIGoals::AI_INDUSTRIALIST);
    EXPECT_EQ(event.GetFriendliness(other.GetTag()), 1000);

    Run("fixed_ai_strategy = yes", country);
    EXPECT_TRUE(country.GetAIStrategy().IsStatic());
    Run("fixed_ai_strategy = no", country);
    EXPECT_FALSE(country.GetAIStrategy().IsStatic());
}

TEST_P(AIStrategyTinyWorldTest, ReadinessAndForceWithoutAFront)
{
    CCountry& country = *Existing().front();
    const CAIStrategy& strategy = country.GetAIStrategy();
    // No area of ours borders the null country: nothing needed, ready.
    CCountryWarTargetValue target;
    // A default tag stands for no country, and the war is due on the current date, so no waiting
    // time is left to excuse a wrong answer.
    target.m_Country = CCountryTag();
    target.m_Date = State().GetDate();
    EXPECT_TRUE(strategy.IsReadyForWar(CCountryTag(), target));
    EXPECT_EQ(strategy.GetAreaForceRequirement(nullptr, false), 0);
    EXPECT_EQ(strategy.GetAreaForceRequirement(&GetNullOwnerArea(), true), 0);
    // Capped, no area calls for more than ten.
    for (const COwnerArea* area : country.GetOwnerAreas())
    {
        // The second argument lifts the cap, so the number with it may be higher but never lower:
        // a need of 14 would read 10 with the cap and 14 without.
        const int wanted = strategy.GetAreaForceRequirement(area, false);
        EXPECT_GE(wanted, 0);
        EXPECT_LE(wanted, 10);
        EXPECT_GE(strategy.GetAreaForceRequirement(area, true), wanted);
    }
}

// Another country's regiments weigh in the threats and rivals where its
// threat or rivalry can count: as a neighbour or within the country's reach;
// an army raised far beyond it changes neither list.
TEST_P(AIStrategyTinyWorldTest, ForcesWeighInOnlyFromNeighboursAndWithinReach)
{
    // The two counters show at the end that some army did change a list and some neighbour was
    // tested; otherwise the checks inside the conditions might never have run.
    int weighed = 0;
    int threatened = 0;
    for (CCountry* other : Existing())
    {
        std::vector<std::string> before;
        // The lists before the army exists, in the order of Existing(), taken anew for each army's
        // owner.
        for (CCountry* country : Existing())
            before.push_back(ThreatsAndRivals(country->GetAIStrategy()));
        // The army gets its id, owner and regiments while still held here; only then does it pass
        // to the country, and the reference from Add is kept to delete it later.
        std::unique_ptr<CUnit> army = CUnit::Create(LEVEL_DIVISION);
        army->RegisterId(CUnit::TakeNewId());
        army->SetOwner(other->GetTag());
        for (int i = 0; i < 60; ++i)
        {
            auto regiment = std::make_unique<CRegiment>();
            regiment->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
            army->AddSubUnit(std::move(regiment));
        }
        CUnit& added = other->GetUnits().Add(std::move(army));
        std::size_t at = 0;
        for (CCountry* country : Existing())
        {
            // The position advances before the owner is skipped, so that it stays in step with the
            // lists stored in before.
            const std::size_t index = at++;
            if (country == other)
                continue;
            country->GetAIStrategy().Recalculate();
            const bool changed = ThreatsAndRivals(country->GetAIStrategy()) != before[index];
            const int provinces = country->GetNumberOfOwnedProvinces();
            // The reach is 28 for each owned province, at most 1200, with a raw 1000 to the unit.
            // Ten provinces reach 280; 42 reach 1176, and from 43 on the cap holds, as 28 * 43 =
            // 1204.
            const CFixedPoint reach = CFixedPoint::FromRaw(1000 * std::min(28 * provinces, 1200));
            const bool inReach = country->GetDiplomaticDistance(other->GetTag()) <= reach;
            // Asked from both sides, so being a neighbour in either country's view is enough.
            const bool neighbour = country->IsNeighbour(other->GetTag().GetIndex()) ||
                                   other->IsNeighbour(country->GetTag().GetIndex());
            SCOPED_TRACE(country->GetTag().ToString() + " of " + other->GetTag().ToString());
            // The check works one way only: out of reach the lists must stay as they were, but
            // within reach they are allowed to stay the same too.
            if (!neighbour && !inReach)
                EXPECT_FALSE(changed);
            // A neighbour with such an army threatens, near or far.
            const CFaction& faction = country->GetFaction();
            // Membership is asked only of a valid faction. Allies and the country's own puppets
            // are exempt from the threat check that follows.
            const bool ally = faction.IsValid() && faction.IsMember(other->GetTag());
            const bool puppet = other->GetOverlord() == country->GetTag() && other->IsPuppet();
            if (other->IsNeighbour(country->GetTag().GetIndex()) && !ally && !puppet)
            {
                EXPECT_GT(country->GetAIStrategy().GetThreat(other->GetTag()), 0);
                ++threatened;
            }
            weighed += changed ? 1 : 0;
        }
        // Taking the army away and computing the strategies again restores the starting state;
        // otherwise the next pass would compare against lists that still count this army. The
        // reference added is dead from here on.
        other->GetUnits().Delete(added);
        for (CCountry* country : Existing())
            country->GetAIStrategy().Recalculate();
    }
    EXPECT_GT(weighed, 0);
    EXPECT_GT(threatened, 0);
}

namespace
{
// Starts the same tiny world at peace. The tests of the base fixture are not repeated for it,
// since a parameterised test belongs to the fixture it names.
class AIStrategyTinyPeaceWorldTest : public AIStrategyTinyWorldTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }
};
} // namespace

// A war target outlives the recalculation while the computer could declare
// its war, for conquest.
TEST_P(AIStrategyTinyPeaceWorldTest, AWarTargetLastsWhileItsWarCouldBeDeclared)
{
    int keptTargets = 0;
    for (CCountry* country : Existing())
        for (CCountry* other : Existing())
        {
            if (country == other)
                continue;
            // A missing relation ends the test here, because its war status is read below.
            const CDiplomacyStatus* status = country->GetRelation(other->GetTag().GetIndex());
            ASSERT_NE(status, nullptr);
            CAIStrategy& strategy = country->GetAIStrategy();
            strategy.PrepareWar(other->GetTag(), 2.0f);
            // Preparing a war need not yield a target, so what was made is noted before the
            // recalculation. A target that was made must survive unless the two are already at
            // war, and one that was not made must not appear.
            const bool made = strategy.GetWarTarget(other->GetTag().GetIndex()) != nullptr;
            strategy.Recalculate();
            const bool kept = strategy.GetWarTarget(other->GetTag().GetIndex()) != nullptr;
            SCOPED_TRACE(country->GetTag().ToString() + " on " + other->GetTag().ToString());
            EXPECT_EQ(kept, made && !status->HasWar());
            keptTargets += kept ? 1 : 0;
            // The target is withdrawn so that it does not weigh in when the same country is
            // recalculated for the next pair.
            strategy.CancelPrepareWar(other->GetTag());
        }
    EXPECT_GT(keptTargets, 0);
}

// Each parameterised fixture needs a line of its own here, the derived one included, or its tests
// would not run.
INSTANTIATE_TEST_SUITE_P(Tiny, AIStrategyTinyWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Tiny, AIStrategyTinyPeaceWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
INSTANTIATE_TEST_SUITE_P(Default, AIStrategyConquestWorldTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
