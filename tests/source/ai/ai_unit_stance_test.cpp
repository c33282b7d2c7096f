// A military agent's stance, set down its whole tree of agents, and the
// attack axis of its unit, on the map of the front fixture. The commands
// posted are named in a word each and executed as the host would.

#include "source/ai/ai_unit_front_fixture.h"

#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "net/command.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ai_unit_stance_test
{
class AIUnitStanceTest : public ai_unit_front_fixture::AIUnitFrontTest
{
protected:
    void SetUp() override
    {
        AIUnitFrontTest::SetUp();
        m_Labels[m_Headquarters->GetId().GetId()] = "hq";
    }

    // A child agent of the parent, holding a new headquarters named so.
    CAIUnit& Child(CAIUnit& parent, const std::string& label)
    {
        CUnit& unit = Make(LEVEL_DIVISION, 3, Ger());
        m_Labels[unit.GetId().GetId()] = label;
        auto* child = new CAIUnit(*m_AI, Ger());
        child->AttachUnit(unit);
        parent.AddChild(child);
        child->SetParent(&parent);
        return *child;
    }
    void Aim(const std::vector<int>& area, const std::vector<int>& objectives, int stance)
    {
        m_Agent->m_OperationsArea = Provinces(area);
        std::vector<CObjective> listed;
        for (int id : objectives)
            listed.emplace_back(id, 10, 0, false);
        m_Headquarters->GetPlan().SetObjectives(listed);
        m_Headquarters->GetPlan().SetStance(stance);
    }
    // The commands posted since the last take, executed: "stance(unit)" and
    // "axis(unit)"; the rest are left out.
    std::string Take()
    {
        return TakePosted([this](const CCommand& command) -> std::string {
            if (const auto* stance = dynamic_cast<const CSetPlanAttributesCommand*>(&command))
                return "stance(" + m_Labels[stance->GetUnitId().GetId()] + ")";
            if (const auto* axis = dynamic_cast<const CSetPlanAxisCommand*>(&command))
                return "axis(" + m_Labels[axis->GetUnitId().GetId()] + ")";
            return "-";
        });
    }
    static std::string Words(const std::string& taken)
    {
        std::string words;
        std::size_t start = 0;
        while (start < taken.size())
        {
            std::size_t end = taken.find(' ', start);
            if (end == std::string::npos)
                end = taken.size();
            const std::string word = taken.substr(start, end - start);
            if (word != "-")
                words += (words.empty() ? "" : " ") + word;
            start = end + 1;
        }
        return words;
    }
    const std::vector<int>& Axis() const { return m_Headquarters->GetPlan().GetPath(); }

    std::map<std::uint32_t, std::string> m_Labels;
};

TEST_F(AIUnitStanceTest, AStanceGoesDownTheTreeOneCommandPerUnitParentFirstDepthFirst)
{
    CAIUnit& first = Child(*m_Agent, "first");
    CAIUnit& below = Child(first, "below");
    CAIUnit& second = Child(*m_Agent, "second");
    Take();
    CArmy& division = Division(4);
    division.SetAIFrontLine(true);
    m_Agent->m_FrontDivisions = {&division};
    m_Agent->m_Reclassify = false;
    m_Headquarters->GetPlan().SetAirStance(1);

    m_Agent->SetStance(STANCE_ATTACK);
    EXPECT_EQ(Words(Take()), "stance(hq) stance(first) stance(below) stance(second)");
    for (const CAIUnit* agent : {m_Agent.get(), &first, &below, &second})
    {
        EXPECT_TRUE(agent->m_StanceSet);
        EXPECT_EQ(agent->GetUnit()->GetPlan().GetStance(), STANCE_ATTACK);
    }
    // Only the land stance changes.
    EXPECT_EQ(m_Headquarters->GetPlan().GetAirStance(), 1);
    // The front line is picked again on the next tick.
    EXPECT_FALSE(division.IsAIFrontLine());
    EXPECT_TRUE(m_Agent->m_FrontDivisions.empty());
    EXPECT_TRUE(m_Agent->m_Reclassify);
}

TEST_F(AIUnitStanceTest, TheNewStanceGivesTheAxisBeforeItsCommandHasRun)
{
    Aim({3}, {1}, STANCE_DEFEND);
    m_Agent->SetStance(STANCE_BLITZ);
    EXPECT_EQ(Words(Take()), "stance(hq) axis(hq)");
    EXPECT_EQ(Axis(), (std::vector<int>{FRA_PROVINCE, 1}));

    m_Agent->SetStance(STANCE_WITHDRAW);
    EXPECT_EQ(Words(Take()), "stance(hq) axis(hq)");
    EXPECT_TRUE(Axis().empty());
}

TEST_F(AIUnitStanceTest, TheAxisRunsFromTheNearestFrontProvinceToTheFirstOfTheNearestObjectives)
{
    const struct
    {
        const char* m_Name;
        std::vector<int> m_Area;
        std::vector<int> m_Objectives;
        std::vector<int> m_Axis;
    } cases[] = {
        // 2 and b stand equally far from a.
        {"equal distances: the objective listed first", {10}, {FRA_PROVINCE, 11}, {FRA_PROVINCE}},
        {"the other listed first", {10}, {11, FRA_PROVINCE}, {11}},
        {"the nearer objective", {11}, {8, 10}, {10}},
        // 8 lies nearer to a than to b: through FRA's 2.
        {"the nearer front province", {11, 10}, {8}, {FRA_PROVINCE, 8}},
        // No land path leads onto the ground of a country at war.
        {"an enemy's province", {11}, {12}, {}},
        {"no objective", {11}, {}, {}},
    };
    for (const auto& c : cases)
    {
        Aim(c.m_Area, c.m_Objectives, STANCE_ATTACK);
        m_Agent->UpdatePlanAxis();
        Take();
        EXPECT_EQ(Axis(), c.m_Axis) << c.m_Name;
    }
}

TEST_F(AIUnitStanceTest, AnAxisHeldInAnyOrderPostsNothingAndOtherStancesClearIt)
{
    const struct
    {
        const char* m_Name;
        int m_Stance;
        std::vector<int> m_Held;
        std::vector<int> m_Held2;
        bool m_Posts;
    } cases[] = {
        {"the same path", STANCE_ATTACK, {FRA_PROVINCE, 1}, {}, false},
        {"the same provinces in another order", STANCE_ATTACK, {1, FRA_PROVINCE}, {}, false},
        {"a shorter path", STANCE_ATTACK, {1}, {}, true},
        {"a second axis", STANCE_ATTACK, {FRA_PROVINCE, 1}, {4}, true},
        {"defending with an axis", STANCE_DEFEND, {FRA_PROVINCE, 1}, {}, true},
        {"defending without one", STANCE_DEFEND, {}, {}, false},
    };
    for (const auto& c : cases)
    {
        Aim({3}, {1}, c.m_Stance);
        m_Headquarters->GetPlan().SetPath(c.m_Held);
        m_Headquarters->GetPlan().SetPath2(c.m_Held2);
        EXPECT_EQ(m_Agent->UpdatePlanAxis(), c.m_Posts) << c.m_Name;
        EXPECT_EQ(Words(Take()), c.m_Posts ? "axis(hq)" : "") << c.m_Name;
        EXPECT_TRUE(m_Headquarters->GetPlan().GetPath2().empty() || !c.m_Posts) << c.m_Name;
    }
}

TEST_F(AIUnitStanceTest, NoAxisForThePlayersCountryOrAnInnerTheatreAgent)
{
    Aim({3}, {1}, STANCE_ATTACK);
    // The local player's country: the AI only serves it, even for the
    // headquarters it handed over.
    m_Headquarters->GetPlan().SetHQReorgAllowed(true);
    m_AI->SetInControl(false);
    EXPECT_FALSE(m_Agent->UpdatePlanAxis());
    EXPECT_FALSE(m_Agent->m_StanceSet);
    m_Agent->SetStance(STANCE_ATTACK);
    EXPECT_EQ(Words(Take()), "stance(hq)");
    EXPECT_TRUE(Axis().empty());

    // A theatre headquarters whose agent runs a theatre under another agent.
    m_AI->SetInControl(true);
    CUnit& theatreHeadquarters = Make(LEVEL_THEATRE, 3, Ger());
    m_Labels[theatreHeadquarters.GetId().GetId()] = "theatre";
    auto* inner = new CAIUnit(*m_AI, Ger());
    inner->AttachUnit(theatreHeadquarters);
    inner->SetTheatreId(CID(CTheatre::ID_TYPE, 3));
    m_Agent->AddChild(inner);
    inner->SetParent(m_Agent.get());
    inner->m_OperationsArea = Provinces({3});
    theatreHeadquarters.GetPlan().SetObjectives({CObjective(1, 10, 0, false)});
    theatreHeadquarters.GetPlan().SetStance(STANCE_ATTACK);
    Take();
    EXPECT_FALSE(inner->UpdatePlanAxis());
    // Without its parent it plans its axis.
    m_Agent->DetachChild(inner);
    inner->SetParent(nullptr);
    EXPECT_TRUE(inner->UpdatePlanAxis());
    EXPECT_EQ(Words(Take()), "axis(theatre)");
    delete inner;
}
} // namespace ai_unit_stance_test
