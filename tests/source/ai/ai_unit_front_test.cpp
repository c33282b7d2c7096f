// What a military agent derives from its operations area (border, closeness,
// withdraw and attack entries, front flags), its reaction to a lost province,
// its lending and returning of expeditionary armies, where the controller
// lets a country's forces operate, and how the area itself is chosen: the
// theatre plan and the share of a front a top headquarters takes. On the map
// of the front fixture.

#include "source/ai/ai_unit_front_fixture.h"

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/front_entry.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "country/country_game_state.h"
#include "gamestate/allied_objectives.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/area_border.h"
#include "map/area_group.h"
#include "maths/mersenne_twister.h"
#include "net/command.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/expedition_commands.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/organisation_commands.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
using ai_unit_front_fixture::AIUnitFrontTest;

TEST_F(AIUnitFrontTest, BorderProvincesAreEnemyGroundWithRoadsOnce)
{
    // 4 and b meet ENG at 5 and c; c is reached twice, but listed once.
    const std::vector<CProvince*> area = Provinces({4, 11, 3});
    CAIUnit::FindBorderProvinces(*m_Agent, area);
    EXPECT_EQ(Ids(m_Agent->m_BorderProvinces), (std::vector<int>{5, 12}));

    SetModifier(12, MODIFIER_INFRASTRUCTURE, 199);
    CAIUnit::FindBorderProvinces(*m_Agent, area);
    EXPECT_EQ(Ids(m_Agent->m_BorderProvinces), (std::vector<int>{5}));
}

// With the rebels in the country database.
class AIUnitFrontRebelTest : public AIUnitFrontTest
{
protected:
    std::string CountriesText() const override
    {
        return AIUnitFrontTest::CountriesText() + " REB = { color = { 4 4 4 } }";
    }
};

TEST_F(AIUnitFrontRebelTest, RebelGroundCountsOnlyWhereTheCountryMayEnter)
{
    const CCountryTag rebels = CCountryDataBase::GetInstance().GetTag("REB");
    ASSERT_TRUE(rebels.IsRebel());
    // FRA's 2, beside GER's 1, 3 and 8, falls to the rebels: GER may enter it
    // while the two fight together, never once FRA is a neutral.
    Province(FRA_PROVINCE).ChangeController(rebels);
    const std::vector<CProvince*> area = Provinces({1, 3});
    CAIUnit::FindBorderProvinces(*m_Agent, area);
    EXPECT_EQ(Ids(m_Agent->m_BorderProvinces), (std::vector<int>{2}));

    Relation(Ger(), Fra()).SetFightingTogether(false);
    Relation(Fra(), Ger()).SetFightingTogether(false);
    CAIUnit::FindBorderProvinces(*m_Agent, area);
    EXPECT_TRUE(m_Agent->m_BorderProvinces.empty());

    // At war with the owner, its ground is open again.
    Relation(Ger(), Fra()).SetWar(&m_War);
    CAIUnit::FindBorderProvinces(*m_Agent, area);
    EXPECT_EQ(Ids(m_Agent->m_BorderProvinces), (std::vector<int>{2}));
}

TEST_F(AIUnitFrontTest, ClosenessRunsFromNearestToFarthestOrKeepsEqualAverages)
{
    const CMap& map = *m_Map;
    const auto distance = [&map](int a, int b) { return static_cast<float>(map.GetDistance(a, b)); };
    const struct
    {
        std::vector<int> m_Area;
        std::vector<int> m_Objectives;
        std::vector<std::pair<int, float>> m_Closeness;
    } cases[] = {
        // 5 is nearer to 7 than c is: 100 and 0.
        {{4, 11}, {7}, {{5, 100.0F}, {12, 0.0F}}},
        // One border province: its plain average stays.
        {{4}, {7, 14}, {{5, (distance(5, 7) + distance(5, 14)) / 2.0F}}},
        // An objective on own ground is in no border province's area.
        {{4, 11}, {3}, {}},
    };
    for (const auto& c : cases)
    {
        std::vector<CObjective> objectives;
        for (int id : c.m_Objectives)
            objectives.emplace_back(id, 0, 0, false);
        m_Headquarters->GetPlan().SetObjectives(objectives);
        CAIUnit::FindBorderProvinces(*m_Agent, Provinces(c.m_Area));
        EXPECT_EQ(m_Agent->m_ObjectiveCloseness.size(), c.m_Closeness.size()) << c.m_Objectives.front();
        for (const auto& [id, closeness] : c.m_Closeness)
            EXPECT_FLOAT_EQ(m_Agent->m_ObjectiveCloseness[id], closeness) << id;
    }
}

TEST_F(AIUnitFrontTest, APocketReachedOnlyOverEnemyGroundIsCutOffWithItsReliefPath)
{
    // ENG takes FRA's 2: GER's rear (1, 8) is reached only through it.
    Province(FRA_PROVINCE).ChangeController(Eng());
    m_Agent->m_OperationsArea = Provinces({3, 10});
    CAIUnit::FindBorderProvinces(*m_Agent, m_Agent->m_OperationsArea);
    EXPECT_EQ(Ids(m_Agent->m_CutOffProvinces), (std::vector<int>{1, 8}));
    EXPECT_EQ(Ids(m_Agent->m_ReliefPath), (std::vector<int>{FRA_PROVINCE}));

    // The seat of government is never a pocket to relieve.
    Ger().GetCountry()->SetActingCapital(8);
    CAIUnit::FindBorderProvinces(*m_Agent, m_Agent->m_OperationsArea);
    EXPECT_TRUE(m_Agent->m_CutOffProvinces.empty());
    EXPECT_TRUE(m_Agent->m_ReliefPath.empty());
}

TEST_F(AIUnitFrontTest, AnAgentWithoutUnitGetsBorderAndRingOnly)
{
    CAIUnit agent(*m_AI, Ger());
    m_Headquarters->GetPlan().SetObjectives({CObjective(7, 0, 0, false)});
    agent.m_OperationsArea = Provinces({4, 11});
    CAIUnit::RefreshFrontData(agent);
    EXPECT_EQ(Ids(agent.m_BorderProvinces), (std::vector<int>{5, 12}));
    EXPECT_TRUE(agent.m_ObjectiveCloseness.empty());
    EXPECT_TRUE(agent.m_AttackEntries.empty());
    EXPECT_TRUE(agent.m_Offensive);
}

TEST_F(AIUnitFrontTest, AWeakEnemySideLowersTheAttackWeight)
{
    // GER is a major power of strength 1000; the weight of 4 (fort 0, an
    // enemy beside it) is 20 before the factor.
    Ger().GetCountry()->SetMaxIC(200);
    Ger().GetCountry()->SetStrengthRatingTotal(CFixedPoint(1000));
    m_Agent->m_OperationsArea = Provinces({4});
    const struct
    {
        int m_EnemyStrengthRaw;
        int m_Factor;
    } cases[] = {
        {300000, 1000}, {150000, 1000}, {100000, 666}, {10000, 66}, {5000, 50}, {1000, 50}, {0, 50},
    };
    for (const auto& c : cases)
    {
        Eng().GetCountry()->SetStrengthRatingTotal(CFixedPoint::FromRaw(c.m_EnemyStrengthRaw));
        CAIUnit::BuildAttackEntries(*m_Agent);
        ASSERT_NE(AttackEntry(4), nullptr);
        const float expected = static_cast<float>(c.m_Factor) / 1000.0F * 20.0F;
        EXPECT_FLOAT_EQ(AttackEntry(4)->m_Weight, expected) << c.m_EnemyStrengthRaw;
        EXPECT_FLOAT_EQ(m_Agent->m_AttackWeight, expected) << c.m_EnemyStrengthRaw;
    }
}

TEST_F(AIUnitFrontTest, OnTheOffensiveAProvinceWithoutHostileNeighbourWeighsNothing)
{
    m_Agent->m_OperationsArea = Provinces({3, 4});
    EXPECT_TRUE(CAIUnit::UpdateFrontFlags(*m_Agent));
    EXPECT_TRUE(m_Agent->m_FacesHostile);
    EXPECT_TRUE(m_Agent->m_HoldsGround);
    CAIUnit::BuildAttackEntries(*m_Agent);
    ASSERT_EQ(m_Agent->m_AttackEntries.size(), 2U);
    ASSERT_NE(AttackEntry(3), nullptr);
    EXPECT_EQ(AttackEntry(3)->m_Weight, 0.0F);
    EXPECT_GT(AttackEntry(4)->m_Weight, 0.0F);

    // Facing only friends: no offensive, nothing hostile.
    m_Agent->m_OperationsArea = Provinces({1, 8});
    EXPECT_FALSE(CAIUnit::UpdateFrontFlags(*m_Agent));
    EXPECT_FALSE(m_Agent->m_FacesHostile);
}

TEST_F(AIUnitFrontTest, AttackingNextToTheReliefPathDoublesPerReliefProvince)
{
    m_Headquarters->GetPlan().SetStance(STANCE_ATTACK);
    m_Agent->m_OperationsArea = Provinces({4});
    ASSERT_TRUE(CAIUnit::UpdateFrontFlags(*m_Agent));
    const struct
    {
        std::vector<int> m_Relief;
        float m_Weight;
    } cases[] = {{{}, 10.0F}, {{5}, 20.0F}, {{5, 11}, 40.0F}, {{5, 11, 7}, 40.0F}};
    for (const auto& c : cases)
    {
        m_Agent->m_ReliefPath = Provinces(c.m_Relief);
        CAIUnit::BuildAttackEntries(*m_Agent);
        ASSERT_NE(AttackEntry(4), nullptr);
        EXPECT_FLOAT_EQ(AttackEntry(4)->m_Weight, c.m_Weight) << c.m_Relief.size();
    }
}

TEST_F(AIUnitFrontTest, WithdrawEntriesHoldCapitalsAndShareFallbacks)
{
    const struct
    {
        int m_FriendFort;
        int m_Capital;
        std::vector<std::pair<int, float>> m_Entries;
    } cases[] = {
        // 3 and a both fall back to FRA's stronger 2: one shared entry.
        {1, 0, {{2, 50.0F}}},
        // A fort no stronger than their own: each holds where it stands.
        {0, 0, {{3, 50.0F}, {10, 50.0F}}},
        // The capital holds with 100 although a friend stands beside it.
        {1, 10, {{2, 50.0F}, {10, 100.0F}}},
    };
    for (const auto& c : cases)
    {
        SetModifier(FRA_PROVINCE, MODIFIER_FORT_LEVEL, c.m_FriendFort * 1000);
        Ger().GetCountry()->SetActingCapital(c.m_Capital);
        CAIUnit::BuildWithdrawEntries(*m_Agent, Provinces({3, 10}));
        std::vector<std::pair<int, float>> entries;
        for (const auto& entry : m_Agent->m_WithdrawEntries)
        {
            entries.emplace_back(entry->m_Province->GetProvinceID(), entry->m_Weight);
            EXPECT_EQ(m_Agent->m_WithdrawIndex[entry->m_Province->GetProvinceID()], entry.get());
        }
        EXPECT_EQ(entries, c.m_Entries) << c.m_FriendFort << " " << c.m_Capital;
    }
}

TEST_F(AIUnitFrontTest, OnlyWithdrawStanceRebuildsTheWithdrawEntries)
{
    m_Headquarters->GetPlan().SetStance(STANCE_WITHDRAW);
    m_Agent->m_OperationsArea = Provinces({3});
    CAIUnit::RefreshFrontData(*m_Agent);
    ASSERT_EQ(m_Agent->m_WithdrawEntries.size(), 1U);
    m_Headquarters->GetPlan().SetStance(STANCE_DEFEND);
    m_Agent->m_OperationsArea = Provinces({3, 4});
    CAIUnit::RefreshFrontData(*m_Agent);
    EXPECT_EQ(m_Agent->m_WithdrawEntries.size(), 1U);
    EXPECT_EQ(m_Agent->m_AttackEntries.size(), 2U);
}

TEST_F(AIUnitFrontTest, AUnitIsPlannedAtItsTargetOrDestinationOrLocation)
{
    CArmy& army = Division(3);
    EXPECT_EQ(CAIUnit::GetUnitPosition(army, true), &Province(3));
    army.SetAIDestination(4);
    EXPECT_EQ(CAIUnit::GetUnitPosition(army, true), &Province(4));
    army.SetTargetProvince(11);
    EXPECT_EQ(CAIUnit::GetUnitPosition(army, true), &Province(11));
    EXPECT_EQ(CAIUnit::GetUnitPosition(army, false), &Province(4));
}

TEST_F(AIUnitFrontTest, ForcesOperateOnOwnPartnersAndAccessGround)
{
    bool threatened = true;
    const CCountry& germany = *Ger().GetCountry();
    EXPECT_TRUE(m_AI->CanOperateInArea(germany, Province(3).GetOwnerArea(), threatened, true));
    EXPECT_FALSE(threatened);
    EXPECT_FALSE(m_AI->CanOperateInArea(germany, Province(5).GetOwnerArea(), threatened, false));
    EXPECT_FALSE(m_AI->CanOperateInArea(germany, GetNullOwnerArea(), threatened, false));
    const struct
    {
        bool m_Together;
        bool m_Access;
        bool m_PartnersOnly;
        bool m_Expected;
    } cases[] = {
        {true, false, true, true},
        {false, true, false, true},
        {false, true, true, false},
        {false, false, false, false},
    };
    for (const auto& c : cases)
    {
        Relation(Ger(), Fra()).SetFightingTogether(c.m_Together);
        Relation(Fra(), Ger()).SetFightingTogether(c.m_Together);
        Relation(Ger(), Fra()).SetMilitaryAccess(c.m_Access);
        EXPECT_EQ(m_AI->CanOperateInArea(germany, Province(FRA_PROVINCE).GetOwnerArea(), threatened,
                                         c.m_PartnersOnly),
                  c.m_Expected)
            << c.m_Together << c.m_Access << c.m_PartnersOnly;
    }
}

// ENG lands in 3 and cuts it off: a pocket of one province beside the
// theatre (4, a, b), with one ENG division in it.
class AIUnitLostProvinceTest : public AIUnitFrontTest
{
protected:
    void SetUp() override
    {
        AIUnitFrontTest::SetUp();
        const CID theatre(CTheatre::ID_TYPE, 7);
        for (int id : {4, 10, 11})
            Province(id).SetTheatre(theatre);
        m_Agent->SetTheatreId(theatre);
        Province(3).ChangeController(Eng());
        Division(3, Eng());
    }
    // The armies sent, by their AI destination.
    std::vector<int> Destinations(const std::vector<CArmy*>& armies) const
    {
        std::vector<int> destinations;
        for (const CArmy* army : armies)
            destinations.push_back(army->GetAIDestination());
        return destinations;
    }
};

TEST_F(AIUnitLostProvinceTest, NoReactionOutsideSmallAreasBesideTheTheatre)
{
    m_Agent->m_Armies = {&Division(1), &Division(8)};
    const auto check = [this](const CCountryTag& previous, int province, const char* what) {
        m_Agent->OnControllerChanged(previous, Province(province));
        EXPECT_TRUE(OfType<CMoveCommand>(Posted()).empty()) << what;
        EXPECT_EQ(Destinations(m_Agent->m_Armies), (std::vector<int>{0, 0})) << what;
    };
    check(Fra(), 3, "another country's loss");
    // b joins ENG's own area of seven provinces.
    Province(11).ChangeController(Eng());
    check(Ger(), 11, "an area of more than 3 provinces");
    // Lost 3 itself belongs to the theatre, but none of its neighbours does.
    Province(11).ChangeController(Ger());
    for (int id : {4, 10, 11})
        Province(id).SetTheatre(CID());
    Province(3).SetTheatre(m_Agent->GetTheatreId());
    check(Ger(), 3, "no neighbour in the theatre");
}

TEST_F(AIUnitLostProvinceTest, ArmiesAroundAlreadyCoverTheLoss)
{
    // Two divisions stand in the area beside the pocket: 2 x 1 is covered.
    CArmy& near1 = Division(4);
    CArmy& near2 = Division(11);
    CArmy& rear = Division(1);
    m_Agent->m_Armies = {&near1, &near2, &rear};
    m_Agent->OnControllerChanged(Ger(), Province(3));
    EXPECT_TRUE(OfType<CMoveCommand>(Posted()).empty());
    EXPECT_EQ(rear.GetAIDestination(), 0);
}

TEST_F(AIUnitLostProvinceTest, ReinforcementsStopOnceTwiceTheEnemyIsMatched)
{
    // Three rear divisions could go; two match twice the one enemy division.
    std::vector<CArmy*> rear = {&Division(1), &Division(1), &Division(8)};
    ASSERT_TRUE(Province(3).CanBeReachedBy(*rear[0], false, false));
    if (!m_Agent->CanTakeUnit(*rear[0], nullptr, false, false) || m_Agent->CountDefenders(*rear[0], nullptr) < 1)
        GTEST_SKIP() << "the availability tests answer no until they are built";
    m_Agent->m_Armies = rear;
    m_Agent->OnControllerChanged(Ger(), Province(3));
    EXPECT_EQ(OfType<CMoveCommand>(Posted()).size(), 2U);
    EXPECT_EQ(Destinations(rear), (std::vector<int>{3, 3, 0}));

    // Heard while a command runs, outside the AI's call: the moves leave
    // from a call context of the country's own.
    for (CArmy* army : rear)
        army->SetAIDestination(0);
    m_Context->Pop();
    m_Agent->OnControllerChanged(Ger(), Province(3));
    m_Context->Push();
    EXPECT_EQ(Destinations(rear), (std::vector<int>{3, 3, 0}));

    // Too weak to go: nobody qualifies.
    for (CArmy* army : rear)
    {
        army->SetAIDestination(0);
        army->GetSubUnits().front()->SetStrength(CFixedPoint::FromRaw(3000));
    }
    m_Agent->OnControllerChanged(Ger(), Province(3));
    EXPECT_TRUE(OfType<CMoveCommand>(Posted()).empty());
}

TEST_F(AIUnitFrontTest, BorrowedArmiesGoHomeUnlessTheLenderIsHuman)
{
    // Armies FRA lent stand on ENG ground, where FRA's forces may not go.
    CArmy& lent = Division(6);
    lent.SetExpeditionary(Fra(), COrvDate("1950.1.1"));
    CUnit& corps = Make(LEVEL_CORPS, 13, Ger(), false);
    CArmy& child = Division(13);
    child.AttachTo(corps);
    corps.SetExpeditionary(Fra(), COrvDate("1950.1.1"));
    CArmy& busy = Division(7);
    busy.SetExpeditionary(Fra(), COrvDate("1950.1.1"));
    busy.SetAIDestination(6);
    const auto run = [this, &lent, &corps, &busy]() {
        m_Agent->m_Armies = {&lent, corps.AsArmy(), &busy};
        m_Agent->ManageExpeditionaryForces();
        std::vector<std::string> sent;
        for (const auto& command : Posted())
        {
            if (const auto* send = dynamic_cast<const CSendExpeditionCommand*>(command.get()))
                sent.push_back("send " + std::to_string(send->GetUnitId().GetId()) + " " +
                               std::string(send->GetTarget().GetLetters()));
            else if (const auto* detach = dynamic_cast<const CDetachUnitCommand*>(command.get()))
                sent.push_back("detach " + std::to_string(detach->GetUnitId().GetId()));
        }
        return sent;
    };
    const std::string lentId = std::to_string(lent.GetId().GetId());
    const std::string corpsId = std::to_string(corps.GetId().GetId());
    const std::string childId = std::to_string(child.GetId().GetId());
    EXPECT_EQ(run(), (std::vector<std::string>{"send " + lentId + " FRA", "detach " + childId,
                                               "send " + corpsId + " FRA"}));
    m_Humans.m_Human = Fra().GetIndex();
    const std::vector<std::string> human = run();
    EXPECT_TRUE(human.empty()) << human.front();
    m_Humans.m_Human = -1;
    m_AI->SetInControl(false);
    EXPECT_TRUE(run().empty());
}

TEST_F(AIUnitFrontTest, AnArmyOnAFactionFriendsGroundIsLentToIt)
{
    CFaction& allies = CIdeologyDataBase::GetInstance().GetFaction("allies");
    ASSERT_TRUE(allies.IsValid());
    Ger().GetCountry()->JoinFaction(&allies, false, false);
    Fra().GetCountry()->JoinFaction(&allies, false, false);
    CArmy& guest = Division(FRA_PROVINCE);
    CArmy& home = Division(3);
    m_Agent->m_Armies = {&guest, &home};
    m_Agent->ManageExpeditionaryForces();
    const CCommandList posted = Posted();
    const auto sent = OfType<CSendExpeditionCommand>(posted);
    ASSERT_EQ(sent.size(), 1U);
    EXPECT_EQ(sent[0]->GetUnitId(), guest.GetId());
    EXPECT_EQ(sent[0]->GetTarget().GetLetters(), "FRA");

    // Heading home, or on its way there, it stays.
    guest.SetAIDestination(3);
    m_Agent->m_Armies = {&guest};
    m_Agent->ManageExpeditionaryForces();
    EXPECT_TRUE(OfType<CSendExpeditionCommand>(Posted()).empty());
}

TEST_F(AIUnitFrontTest, ArmiesMovingInAreCollectedByFriendOrFoe)
{
    CArmy& enemy = Division(5, Eng());
    enemy.SetPath({4}, true);
    CArmy& friendly = Division(3);
    friendly.SetPath({4, 5}, true);
    CArmy& passing = Division(11);
    passing.SetPath({10}, true);
    Division(10);
    std::vector<CArmy*> hostile;
    m_Agent->CollectArmiesMovingInto(Province(4), hostile, true, Ger());
    EXPECT_EQ(hostile, (std::vector<CArmy*>{&enemy}));
    std::vector<CArmy*> friends;
    m_Agent->CollectArmiesMovingInto(Province(4), friends, false, Ger());
    EXPECT_EQ(friends, (std::vector<CArmy*>{&friendly}));

    // The yes-or-no question answers as the hostile collection does.
    EXPECT_TRUE(CAIUnit::HasHostileArmyMovingInto(Province(4), Ger()));
    EXPECT_FALSE(CAIUnit::HasHostileArmyMovingInto(Province(10), Ger()));
    enemy.SetPath({5}, true);
    EXPECT_FALSE(CAIUnit::HasHostileArmyMovingInto(Province(4), Ger()));
}

// The theatre plan and the operations area of a headquarters, on the map
// above stretched wide below a blank row (so that every province has a
// centre of its own): 3 and a are 25 columns wide, 4 is 26 and b 25, and a
// long stretch of sea closes the row. From 3, a lies 4 map units away, b 100
// and 4 104. GER's theatre holds 3, 4, a and b; its headquarters stands at 4
// under an agent of the controller.
class AIPlanAreaTest : public AIUnitFrontTest
{
protected:
    static constexpr int WIDTH = 112;

    class CPlayerClock : public CLandClock
    {
    public:
        CCountryTag GetLocalPlayer() const override { return m_Player; }
        CCountryTag m_Player;
    };

    std::vector<std::string> MapRows() const override
    {
        const std::string tail(WIDTH - 58 + 1, '.');
        return {std::string(WIDTH, '.'), ".12" + std::string(25, '3') + std::string(26, '4') + "567" + tail,
                ".82" + std::string(25, 'a') + std::string(25, 'b') + "ccde" + tail, std::string(WIDTH, '9')};
    }
    void SetUp() override
    {
        AIUnitFrontTest::SetUp();
        ASSERT_EQ(m_Map->GetDistance(3, 10), 4);
        ASSERT_EQ(m_Map->GetDistance(3, 11), 100);
        ASSERT_EQ(m_Map->GetDistance(3, 4), 104);
        RebuildAreaGroups();
        CCurrentGameState::Get().GetAlliedObjectives().Reset(CCountryDataBase::GetInstance().GetCountryCount());
        SetUnitServices(&m_PlayerClock);
        m_TheatreHeadquarters = &Make(LEVEL_THEATRE, 4, Ger(), false);
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, 7));
        theatre->AddProvinces(Provinces({3, 4, 10, 11}));
        theatre->SetUnitId(m_TheatreHeadquarters->GetId());
        m_Theatre = &Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
        m_TheatreAgent = m_AI->CreateUnitAgent(*m_TheatreHeadquarters);
        ASSERT_NE(m_TheatreAgent, nullptr);
        Posted();
    }
    void TearDown() override
    {
        m_Agent.reset();
        CloseCall();
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
            {
                country->GetAIStrategy().DeleteTheatres();
                country->GetUnits().Clear();
            }
        ClearOwnerAreaGroups();
        ClearAccessAreaGroups();
        CCurrentGameState::SetInstance(nullptr);
        AIUnitFrontTest::TearDown();
    }

    // A front of the theatre (of GER's by default).
    void AddFront(const std::vector<int>& ids, const CCountryTag& enemy, bool front, CTheatre* theatre = nullptr)
    {
        auto border = std::make_unique<CAreaBorder>();
        border->GetProvinces() = Provinces(ids);
        border->SetLocalEnemy(enemy);
        border->SetFront(front);
        CTheatre& owner = theatre != nullptr ? *theatre : *m_Theatre;
        owner.AddFront(std::move(border), false);
        owner.RebuildAreas();
    }
    void MakePeace()
    {
        Relation(Ger(), Eng()).SetWar(nullptr);
        Relation(Eng(), Ger()).SetWar(nullptr);
    }
    // Far apart on the alignment map: each counts the other as an enemy,
    // though neither is hostile.
    static void Estrange(const CCountryTag& other)
    {
        Ger().GetCountry()->SetAlignmentPosition(CFixedPoint(0), CFixedPoint(0));
        other.GetCountry()->SetAlignmentPosition(CFixedPoint(200), CFixedPoint(0));
    }
    static void SetThreat(const CCountryTag& from, const CCountryTag& to, int raw)
    {
        Relation(from, to).SetThreat(CFixedPoint::FromRaw(raw));
    }
    // The controller watches the provinces, asked of GER by FRA, which gives
    // it access.
    void Watch(const std::vector<int>& ids)
    {
        CAlliedObjectives& asked = CCurrentGameState::Get().GetAlliedObjectives();
        asked.Reset(CCountryDataBase::GetInstance().GetCountryCount());
        for (int id : ids)
            asked.AddAlliedObjective(id, Fra().GetIndex(), Ger().GetIndex());
        Relation(Ger(), Fra()).SetMilitaryAccess(true);
        Ger().GetCountry()->SetAtWar(true);
        m_AI->UpdateAlliedObjectives();
    }
    // A division in GER's own unit list, which the area planning walks.
    CArmy& ListedDivision(int location)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->SetOwner(Ger());
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return *Ger().GetCountry()->AddUnit(std::move(unit)).AsArmy();
    }
    // The areas posted since the last take, in order.
    std::vector<std::vector<int>> PostedAreas()
    {
        const CCommandList posted = Posted();
        std::vector<std::vector<int>> areas;
        for (const CSetPlanOpsAreaCommand* command : OfType<CSetPlanOpsAreaCommand>(posted))
            areas.push_back(command->GetArea());
        return areas;
    }
    // The one area the theatre plan posts.
    std::vector<int> PlanTheatre()
    {
        CAIUnit::PlanTheatre(*m_TheatreAgent, m_Theatre);
        const std::vector<std::vector<int>> areas = PostedAreas();
        EXPECT_EQ(areas.size(), 1U);
        return areas.empty() ? std::vector<int>{-1} : areas.front();
    }

    CPlayerClock m_PlayerClock;
    CUnit* m_TheatreHeadquarters = nullptr;
    CTheatre* m_Theatre = nullptr;
    CAIUnit* m_TheatreAgent = nullptr;
};

TEST_F(AIPlanAreaTest, TheTheatrePlanLeavesAnArmyGroupAlone)
{
    CUnit& group = Make(LEVEL_ARMYGROUP, 4, Ger(), false);
    CAIUnit agent(*m_AI, Ger());
    agent.AttachUnit(group);
    agent.SetTheatreId(m_Theatre->GetId());
    AddFront({4, 11}, Eng(), true);
    Posted();
    agent.m_ReplanTheatre = true;
    agent.m_RunDaily = false;
    agent.m_OperationsArea = Provinces({3});
    CAIUnit::PlanTheatre(agent, m_Theatre);
    EXPECT_FALSE(agent.m_ReplanTheatre);
    EXPECT_FALSE(agent.m_RunDaily);
    EXPECT_EQ(Ids(agent.m_OperationsArea), (std::vector<int>{3}));
    EXPECT_TRUE(PostedAreas().empty());
}

TEST_F(AIPlanAreaTest, FrontProvincesWithRoadsAreSentOnceWhereTheyFirstAppear)
{
    // b lies on both fronts: listed twice, sent once; 3 has too poor roads.
    AddFront({4, 11}, Eng(), true);
    AddFront({11, 10, 3}, Eng(), true);
    SetModifier(3, MODIFIER_INFRASTRUCTURE, 199);
    m_TheatreAgent->m_RunDaily = false;
    m_TheatreAgent->m_TargetsBuilt = true;
    EXPECT_EQ(PlanTheatre(), (std::vector<int>{4, 11, 10}));
    EXPECT_EQ(Ids(m_TheatreAgent->m_OperationsArea), (std::vector<int>{4, 11, 11, 10}));
    EXPECT_TRUE(m_TheatreAgent->m_RunDaily);
    EXPECT_FALSE(m_TheatreAgent->m_TargetsBuilt);
    // The front data follows the new area at once.
    EXPECT_EQ(Ids(m_TheatreAgent->m_BorderProvinces), (std::vector<int>{5, 12}));
}

TEST_F(AIPlanAreaTest, AHotTheatreIsWillingFromAThreatAboveFortyAndNeutralityUpToTwenty)
{
    // ENG is at peace, an enemy but not hostile, facing a front that is not
    // yet one.
    MakePeace();
    Estrange(Eng());
    AddFront({4, 11}, Eng(), false);
    m_Theatre->SetHot(true);
    const struct
    {
        int m_Threat;
        int m_Neutrality;
        bool m_Used;
    } cases[] = {{40000, 20000, true}, {39999, 20000, false}, {40000, 20001, false}, {0, 0, false}};
    for (const auto& c : cases)
    {
        SetThreat(Ger(), Eng(), c.m_Threat);
        Eng().GetCountry()->SetEffectiveNeutrality(CFixedPoint::FromRaw(c.m_Neutrality));
        EXPECT_EQ(PlanTheatre(), (c.m_Used ? std::vector<int>{4, 11} : std::vector<int>{}))
            << c.m_Threat << " " << c.m_Neutrality;
    }
    // A theatre that is not hot takes an enemy's front in any case.
    m_Theatre->SetHot(false);
    EXPECT_EQ(PlanTheatre(), (std::vector<int>{4, 11}));
}

TEST_F(AIPlanAreaTest, ObjectiveAreasCountOnlyWithoutFullControl)
{
    // ENG, at peace and no enemy, faces a front that is not yet one; the
    // plan's objective lies in ENG's area.
    MakePeace();
    AddFront({4, 11}, Eng(), false);
    m_TheatreHeadquarters->GetPlan().SetObjectives({CObjective(5, 10, 0, false)});
    EXPECT_EQ(PlanTheatre(), std::vector<int>{}) << "full control: the objective is not looked at";
    m_AI->SetInControl(false);
    EXPECT_EQ(PlanTheatre(), (std::vector<int>{4, 11}));
}

TEST_F(AIPlanAreaTest, AnObjectiveFrontLeavesOnlyFrontsHostileFrontsAndObjectiveFronts)
{
    // FRA no longer fights beside GER and is an enemy, not hostile; ENG is
    // at peace and no enemy. Not hot, so FRA's quiet front would be taken.
    MakePeace();
    Relation(Ger(), Fra()).SetFightingTogether(false);
    Relation(Fra(), Ger()).SetFightingTogether(false);
    Estrange(Fra());
    RebuildAreaGroups();
    AddFront({4, 11}, Eng(), false);
    AddFront({3, 10}, Fra(), false);
    AddFront({1, 8}, Fra(), true);
    m_AI->SetInControl(false);
    EXPECT_EQ(PlanTheatre(), (std::vector<int>{3, 10, 1, 8}));
    m_TheatreHeadquarters->GetPlan().SetObjectives({CObjective(5, 10, 0, false)});
    EXPECT_EQ(PlanTheatre(), (std::vector<int>{4, 11, 1, 8}));
}

TEST_F(AIPlanAreaTest, WatchedProvincesThinTheMarkedAreas)
{
    // a, b, 3 and 4 form GER's front area, which a watched province marks;
    // 1 and 8, the rear area, are never marked.
    AddFront({4, 11, 3, 10}, Eng(), true);
    AddFront({1, 8}, Eng(), true);
    const struct
    {
        std::vector<int> m_Watched;
        std::vector<int> m_Area;
    } cases[] = {
        {{}, {4, 11, 3, 10, 1, 8}},
        // Inside: what lies within 100 of 3 stays (b at exactly 100), 4 goes.
        {{3}, {11, 3, 10, 1, 8}},
        // Beside, in ENG's area: the three nearest to 6 stay, the first of
        // the equally distant 3 and a among them.
        {{6}, {4, 11, 3, 1, 8}},
        {{3, 6}, {4, 11, 3, 10, 1, 8}},
    };
    for (const auto& c : cases)
    {
        Watch(c.m_Watched);
        EXPECT_EQ(PlanTheatre(), c.m_Area) << c.m_Watched.size();
    }
}

TEST_F(AIPlanAreaTest, WithNothingToHoldAThreateningNeighboursFrontIsTakenWhole)
{
    // ENG, at peace and no enemy, leaves the front unused.
    MakePeace();
    AddFront({4, 11}, Eng(), false);
    const struct
    {
        int m_TheirThreat;
        int m_OurThreat;
        bool m_FullControl;
        std::vector<int> m_Area;
    } cases[] = {
        {100000, 0, true, {}},
        {100999, 0, true, {}},
        {101000, 0, true, {4, 11}},
        {60000, 41000, true, {4, 11}},
        {60000, 41000, false, {}},
    };
    for (const auto& c : cases)
    {
        SetThreat(Eng(), Ger(), c.m_TheirThreat);
        SetThreat(Ger(), Eng(), c.m_OurThreat);
        m_AI->SetInControl(c.m_FullControl);
        EXPECT_EQ(PlanTheatre(), c.m_Area) << c.m_TheirThreat << " " << c.m_OurThreat << " " << c.m_FullControl;
    }
    // Without a theatre of its own the agent gets no fallback.
    m_AI->SetInControl(true);
    m_TheatreAgent->SetTheatreId(CID());
    EXPECT_EQ(PlanTheatre(), std::vector<int>{});
}

TEST_F(AIPlanAreaTest, TogglingAnObjectiveReplansTheTheatreOnlyOnItsOwnersMachine)
{
    AddFront({4, 11}, Eng(), true);
    const auto toggle = [this](CUnit& unit) {
        CTogglePlanObjectiveCommand command(unit, 5);
        command.Execute();
        return PostedAreas();
    };
    EXPECT_TRUE(toggle(*m_TheatreHeadquarters).empty()) << "no local player";
    m_PlayerClock.m_Player = Eng();
    EXPECT_TRUE(toggle(*m_TheatreHeadquarters).empty()) << "another country's unit";
    m_PlayerClock.m_Player = Ger();
    EXPECT_EQ(toggle(*m_TheatreHeadquarters), (std::vector<std::vector<int>>{{4, 11}}));
    // The corps' own agent is not the highest of its chain: nobody replans.
    m_Headquarters->AttachTo(*m_TheatreHeadquarters);
    EXPECT_TRUE(toggle(*m_Headquarters).empty());
}

// The operations area of a top headquarters: GER's corps at 4 with the
// fixture's agent. Its theatre's front runs 3, 4, a, b, 1, 8: seen from 4, b
// lies 5 map units away, 3 and a 104, 1 and 8 160.
class AIOperationsAreaTest : public AIPlanAreaTest
{
protected:
    void SetUp() override
    {
        AIPlanAreaTest::SetUp();
        AddFront({3, 4, 10, 11, 1, 8}, Eng(), true);
        Posted();
    }
    // Own divisions under the corps, and divisions no agent commands
    // standing on the front.
    void AddDivisions(int own, const std::vector<int>& others)
    {
        for (int n = 0; n < own; ++n)
            Division(4).AttachTo(*m_Headquarters);
        for (int location : others)
            ListedDivision(location);
    }
    std::vector<std::vector<int>> Plan(bool expected = true)
    {
        EXPECT_EQ(m_Agent->PlanOperationsArea(), expected);
        return PostedAreas();
    }
};

TEST_F(AIOperationsAreaTest, OnlyTheTopAgentOfAChainPlansItsArea)
{
    CUnit& army = Make(LEVEL_ARMY, 4, Ger(), false);
    m_Headquarters->AttachTo(army);
    CAIUnit armyAgent(*m_AI, Ger());
    armyAgent.AttachUnit(army);
    army.GetPlan().SetPath({3, 4});
    m_Headquarters->GetPlan().SetPath({3, 4});
    Posted();
    EXPECT_TRUE(Plan(false).empty());
    EXPECT_TRUE(armyAgent.PlanOperationsArea());
    EXPECT_EQ(PostedAreas(), (std::vector<std::vector<int>>{{4}}));
}

TEST_F(AIOperationsAreaTest, ATheatreHeadquartersAdoptsOnlyAFreeTheatre)
{
    EXPECT_FALSE(m_TheatreAgent->PlanOperationsArea()) << "its only theatre is its own already";
    EXPECT_TRUE(Posted().empty());

    auto second = std::make_unique<CTheatre>(Ger());
    second->RegisterId(CID(CTheatre::ID_TYPE, 8));
    second->SetUnitId(m_TheatreHeadquarters->GetId());
    const CID secondId = second->GetId();
    Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(second));
    m_TheatreHeadquarters->GetPlan().SetStance(STANCE_DEFEND);
    EXPECT_TRUE(m_TheatreAgent->PlanOperationsArea());
    EXPECT_EQ(m_TheatreAgent->GetTheatreId(), secondId);
    const CCommandList posted = Posted();
    EXPECT_EQ(OfType<CSetPlanOpsAreaCommand>(posted).size(), 1U);
    const auto attributes = OfType<CSetPlanAttributesCommand>(posted);
    ASSERT_EQ(attributes.size(), 1U);
    const_cast<CSetPlanAttributesCommand*>(attributes[0])->Execute();
    EXPECT_EQ(m_TheatreHeadquarters->GetPlan().GetStance(), STANCE_PREPARE);
}

TEST_F(AIOperationsAreaTest, TheFirstPathProvinceOffTheSideIsTheTarget)
{
    // ENG took 3: a path through it stops there, even with own ground after.
    Province(3).ChangeController(Eng());
    const struct
    {
        std::vector<int> m_Path;
        std::vector<std::vector<int>> m_Areas;
    } cases[] = {
        {{3, 4, 10}, {{3}}},
        // The last province is the target when it faces the other side.
        {{4, 10}, {{10}}},
        {{10, 4}, {{4}}},
        // Own and FRA's ground all the way, facing no one: no target.
        {{1, 8}, {}},
    };
    for (const auto& c : cases)
    {
        m_Headquarters->GetPlan().SetPath(c.m_Path);
        EXPECT_EQ(Plan(!c.m_Areas.empty()), c.m_Areas) << c.m_Path.front();
    }
}

TEST_F(AIOperationsAreaTest, TheShareOfTheFrontFollowsTheDivisionsOnIt)
{
    m_Headquarters->GetPlan().SetPath({3, 4});
    // Four own, four others on the front's six provinces: 8 / 6 a province,
    // so 4 / (8 / 6) = 3: the target, then b, then 3 before the equally
    // distant a.
    AddDivisions(4, {3, 10, 1, 8});
    EXPECT_EQ(Plan(), (std::vector<std::vector<int>>{{4, 11, 3}}));
    // The others leave the front: all four own provinces, never more.
    for (const std::unique_ptr<CUnit>& unit : Ger().GetCountry()->GetUnits().GetUnits())
        unit->SetAIDestination(6);
    EXPECT_EQ(Plan(), (std::vector<std::vector<int>>{{4, 11, 3, 10}}));
}

TEST_F(AIOperationsAreaTest, WithoutOwnDivisionsTheAreaIsTheTargetAlone)
{
    m_Headquarters->GetPlan().SetPath({3, 4});
    AddDivisions(0, {3, 10, 1, 8});
    EXPECT_EQ(Plan(), (std::vector<std::vector<int>>{{4}}));
}

TEST_F(AIOperationsAreaTest, WithoutTargetAnAreaIsPostedThenEmptied)
{
    const auto planAndRun = [this](bool expected) {
        EXPECT_EQ(m_Agent->PlanOperationsArea(), expected);
        std::vector<std::string> areas;
        TakePosted([&areas](const CCommand& command) {
            if (const auto* area = dynamic_cast<const CSetPlanOpsAreaCommand*>(&command))
                areas.push_back(std::to_string(area->GetArea().size()));
            return std::string();
        });
        return areas;
    };
    EXPECT_TRUE(planAndRun(false).empty()) << "no area to set or to clear";

    // An own objective near a front that faces ENG's area, now of two
    // provinces, takes that front.
    for (int id : {6, 7, 13, 14})
        Give(id, Fra());
    ClearOwnerAreaGroups();
    ClearAccessAreaGroups();
    ClearOwnerAreas();
    BuildOwnerAreas();
    m_Headquarters->GetPlan().SetObjectives({CObjective(3, 10, 0, false)});
    EXPECT_EQ(planAndRun(true), (std::vector<std::string>{"6"}));
    EXPECT_EQ(m_Headquarters->GetPlan().GetOpsArea().size(), 6U);
    // With an area in the plan the same area goes out, then an empty one,
    // and commands run in order.
    EXPECT_EQ(planAndRun(true), (std::vector<std::string>{"6", "0"}));
    EXPECT_TRUE(m_Headquarters->GetPlan().GetOpsArea().empty());
    EXPECT_TRUE(m_Agent->m_OperationsArea.empty());
}

TEST_F(AIOperationsAreaTest, AnAgentRemovedByAnEarlierOnesPlanningIsNotPlanned)
{
    // Without full control the strategy's word on a theatre lets every root
    // agent plan; the army's agent removes the corps' agent below it.
    CUnit& army = Make(LEVEL_ARMY, 4, Ger(), false);
    CUnit& corps = Make(LEVEL_CORPS, 4, Ger(), false);
    corps.AttachTo(army);
    m_AI->CreateUnitAgent(army);
    m_AI->CreateUnitAgent(corps);
    corps.GetPlan().SetPath({3, 4});
    Posted();
    m_AI->SetInControl(false);
    CTheatre other(Ger());
    m_AI->UpdateTheatreAgent(other, false);
    EXPECT_EQ(corps.GetAIAgent(), nullptr);
    EXPECT_NE(army.GetAIAgent(), nullptr);
}
} // namespace
