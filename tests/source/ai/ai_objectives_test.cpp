// The working lists of a country's computer opponent: the provinces its
// allies asked it to take, the enemy's naval bases ranked, each theatre
// headquarters' province objectives; and the agents made, removed and ordered
// for single units. The map, one pixel a province above a sea (9):
//
//     5 1 3 . 7 . a b c d e f      GER holds 1 and 2, FRA 5 and 6 beside it,
//     6 2 4 . 8 . . . . . . .      ENG the area 3 4 facing GER, the island
//     9 9 9 9 9 9 9 9 9 9 9 9      7 8 and the long coast a to f. ITA owns
//                                  nothing.

#include "ai/ai_strategy.h"
#include "ai/ai_unit.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/allied_objectives.h"
#include "gamestate/current_game_state.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/area_border.h"
#include "map/building.h"
#include "map/port.h"
#include "map/province_building.h"
#include "net/command.h"
#include "orders/objective.h"
#include "orders/unit_plan.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ai_objectives_test
{
class AIObjectivesTest : public MapCoreTest, protected CAICallHarness
{
protected:
    static constexpr int SEA = 9;
    static constexpr int ENG_CAPITAL = 10;
    static constexpr int FRA_CAPITAL = 5;

    void SetUp() override
    {
        MapCoreTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        CBuildingDataBase::GetInstance().Load(script_test::MakeTextReader(
            "naval_base = { naval_capacity = 1 onmap = yes }\nair_base = { air_capacity = 1 onmap = yes }\n"));
        SHandMap map = SHandMap::FromRows({"513.7.abcdef", "624.8.......", "999999999999"}, 16);
        map.m_Sea = {SEA};
        WriteMap(map);
        Load();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 maximum_speed = 6 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CIdeologyDataBase::GetInstance().Load(
            script_test::MakeTextReader("democracy = { faction = { tag = allies } liberal = { } }\n"));
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } "
                                        "FRA = { color = { 3 3 3 } } ITA = { color = { 4 4 4 } }"));
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        CCurrentGameState::Get().GetAlliedObjectives().Reset(CCountryDataBase::GetInstance().GetCountryCount());
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        for (int id : {1, 2})
            Give(id, Ger());
        for (int id : {3, 4, 7, 8, 10, 11, 12, 13, 14, 15})
            Give(id, Eng());
        for (int id : {5, 6})
            Give(id, Fra());
        for (int id : {7, 8, 10, 12})
            Province(id).SetPort(std::make_unique<CPort>(SEA));
        BuildOwnerAreas();
        OpenCall(Ger());
    }
    void TearDown() override
    {
        CloseCall();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        Ger().GetCountry()->GetUnits().Clear();
        m_Units.Clear();
        ClearOwnerAreas();
        CCurrentGameState::SetInstance(nullptr);
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        CCountryDataBase::DeleteInstance();
        CIdeologyDataBase::GetInstance().Clear();
        CSubUnitDataBase::DeleteInstance();
        CBuildingDataBase::SetInstance(nullptr);
        MapCoreTest::TearDown();
        DeleteModifierKeys();
    }

    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    static CCountryTag Fra() { return CCountryDataBase::GetInstance().GetTag("FRA"); }
    static CCountryTag Ita() { return CCountryDataBase::GetInstance().GetTag("ITA"); }
    static CDiplomacyStatus& Relation(const CCountryTag& from, const CCountryTag& to)
    {
        return *from.GetCountry()->GetRelation(to.GetIndex());
    }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    void Give(int id, const CCountryTag& tag)
    {
        Province(id).ChangeOwner(tag);
        Province(id).ChangeController(tag);
        Province(id).SetMaxInfrastructure(CFixedPoint(1));
        Province(id).GetModifier().GrowToKeyCount();
        Province(id).GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint::FromRaw(500));
    }
    void War(const CCountryTag& a, const CCountryTag& b)
    {
        Relation(a, b).SetWar(&m_War);
        Relation(b, a).SetWar(&m_War);
        a.GetCountry()->UpdateWarStatus(false, true);
        b.GetCountry()->UpdateWarStatus(false, true);
    }
    static void Ask(int province, const CCountryTag& setter, const CCountryTag& ally)
    {
        CCurrentGameState::Get().GetAlliedObjectives().AddAlliedObjective(province, setter.GetIndex(),
                                                                          ally.GetIndex());
    }
    static std::vector<int> Values(const CList<int>& list)
    {
        std::vector<int> values;
        for (const CList<int>::CNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved())
                values.push_back(node->GetValue());
        return values;
    }
    void Bases(int id, int navalSize, int navalCurrent, int airSize, int airCurrent)
    {
        Province(id).GetNavalBaseBuilding()->SetSizes(CFixedPoint(navalCurrent), CFixedPoint(navalSize));
        Province(id).GetAirBaseBuilding()->SetSizes(CFixedPoint(airCurrent), CFixedPoint(airSize));
        Province(id).GetOwnerArea().UpdateBaseLists();
    }

    CUnit& Unit(int level, int location, const CCountryTag& owner = Ger())
    {
        std::unique_ptr<CUnit> made = CUnit::Create(level);
        made->SetOwner(owner);
        made->SetLocation(&Province(location));
        made->RegisterId(CUnit::TakeNewId());
        return owner.GetCountry()->AddUnit(std::move(made));
    }
    CUnit& Division(int location, const CCountryTag& owner)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->SetOwner(owner);
        std::unique_ptr<CSubUnit> brigade = CSubUnit::Create(TOKEN_regiment);
        brigade->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
        brigade->SetStrength(brigade->GetMaxStrength(false, false));
        unit->AddSubUnit(std::move(brigade));
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return m_Units.Add(std::move(unit));
    }
    // A theatre of GER holding the provinces, each a border of its own, with
    // the headquarters standing in the first.
    CTheatre& Theatre(std::uint32_t id, const std::vector<int>& provinces, CUnit& headquarters, bool front = true,
                      const CCountryTag& localEnemy = CCountryTag())
    {
        auto theatre = std::make_unique<CTheatre>(Ger());
        theatre->RegisterId(CID(CTheatre::ID_TYPE, id));
        for (int province : provinces)
        {
            auto border = std::make_unique<CAreaBorder>();
            border->GetProvinces().push_back(&Province(province));
            border->SetFront(front);
            border->SetLocalEnemy(localEnemy);
            theatre->AddFront(std::move(border), false);
        }
        theatre->SetUnitId(headquarters.GetId());
        theatre->SetHot(true);
        return Ger().GetCountry()->GetAIStrategy().AddTheatre(std::move(theatre));
    }
    // The objectives the posted plan commands left with their units, as
    // (province, value) pairs per command; the rest of what was posted is
    // dropped.
    std::vector<std::vector<std::pair<int, int>>> PostedObjectives()
    {
        std::vector<const CUnit*> units;
        TakePosted([&units](const CCommand& command) -> std::string {
            if (const auto* set = dynamic_cast<const CSetPlanObjectivesCommand*>(&command))
                units.push_back(FindObjectById(set->GetUnitId()));
            return "";
        });
        std::vector<std::vector<std::pair<int, int>>> lists;
        for (const CUnit* unit : units)
        {
            std::vector<std::pair<int, int>> list;
            for (const CObjective& objective : unit->GetPlan().GetObjectives())
                list.emplace_back(objective.GetProvince(), objective.GetPriority());
            lists.push_back(list);
        }
        return lists;
    }

    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CWar m_War;
    COwnedUnits m_Units;
};

using CObjectiveList = std::vector<std::pair<int, int>>;
} // namespace ai_objectives_test

using ai_objectives_test::AIObjectivesTest;
using ai_objectives_test::CObjectiveList;

// Faction partners at war come first, then the countries that grant access;
// only the provinces asked of this country count, and none at peace.
TEST_F(AIObjectivesTest, AlliedObjectivesAreWhatWarringPartnersAskOfTheCountry)
{
    CFaction& allies = CIdeologyDataBase::GetInstance().GetFaction("allies");
    Ger().GetCountry()->JoinFaction(&allies, false, false);
    Fra().GetCountry()->JoinFaction(&allies, false, false);
    Relation(Ger(), Ita()).SetMilitaryAccess(true);
    Ask(7, Ita(), Ger());
    Ask(3, Fra(), Ger());
    Ask(4, Fra(), Ita());
    Ask(8, Eng(), Ger());
    Ask(13, Fra(), Ger());

    m_AI->UpdateAlliedObjectives();
    EXPECT_TRUE(Values(m_AI->GetAlliedObjectiveProvinces()).empty()) << "at peace";

    War(Ger(), Eng());
    m_AI->UpdateAlliedObjectives();
    EXPECT_EQ(Values(m_AI->GetAlliedObjectiveProvinces()), (std::vector<int>{7})) << "FRA is not at war";

    Fra().GetCountry()->SetAtWar(true);
    m_AI->UpdateAlliedObjectives();
    EXPECT_EQ(Values(m_AI->GetAlliedObjectiveProvinces()), (std::vector<int>{3, 13, 7}));

    // Both a partner and granting access: its requests are taken once.
    Relation(Ger(), Fra()).SetMilitaryAccess(true);
    m_AI->UpdateAlliedObjectives();
    EXPECT_EQ(Values(m_AI->GetAlliedObjectiveProvinces()), (std::vector<int>{3, 13, 7}));

    Relation(Ger(), Eng()).SetWar(nullptr);
    Relation(Eng(), Ger()).SetWar(nullptr);
    Ger().GetCountry()->UpdateWarStatus(false, true);
    m_AI->UpdateAlliedObjectives();
    EXPECT_TRUE(Values(m_AI->GetAlliedObjectiveProvinces()).empty()) << "at peace again";
}

// ENG stands among the candidates twice (at war and a war target), FRA once
// as a war target. ENG's capital a scores its naval base's whole size and
// its air base's current one; the island's ports score alike; the long
// coast's port c is in an area of 6 provinces and never counts; FRA's
// capital has no base but is its own supply source.
TEST_F(AIObjectivesTest, EnemyBasesRankEnemiesAndWarTargetsBestFirst)
{
    War(Ger(), Eng());
    CAIStrategy& strategy = Ger().GetCountry()->GetAIStrategy();
    strategy.PrepareWar(Fra(), 10.0F);
    strategy.PrepareWar(Eng(), 5.0F);
    Eng().GetCountry()->SetCapital(ENG_CAPITAL);
    Fra().GetCountry()->SetCapital(FRA_CAPITAL);
    Bases(ENG_CAPITAL, 2, 1, 4, 3);
    Bases(7, 1, 1, 0, 0);
    Bases(8, 1, 1, 1, 1);
    Bases(12, 4, 4, 0, 0);
    Province(FRA_CAPITAL).SetSupplySource(FRA_CAPITAL);

    const auto ranked = [this] {
        m_AI->RankEnemyBases();
        std::vector<std::pair<int, float>> bases;
        for (const COrvAI::SEnemyBase& base : m_AI->GetEnemyBases())
            bases.emplace_back(base.m_Province, base.m_Score);
        return bases;
    };
    using CRanked = std::vector<std::pair<int, float>>;
    EXPECT_EQ(ranked(), (CRanked{{5, 1000.0F},
                                 {ENG_CAPITAL, 230.0F},
                                 {ENG_CAPITAL, 230.0F},
                                 {8, 110.0F},
                                 {8, 110.0F},
                                 {7, 100.0F},
                                 {7, 100.0F}}));

    // Land forces in a capital keep it off the list; a capital without
    // bases that draws supply elsewhere scores nothing.
    Division(ENG_CAPITAL, Eng());
    Province(FRA_CAPITAL).SetSupplySource(6);
    EXPECT_EQ(ranked(), (CRanked{{8, 110.0F}, {8, 110.0F}, {7, 100.0F}, {7, 100.0F}}));

    // A living country only.
    strategy.CancelPrepareWar(Eng());
    Relation(Ger(), Ita()).SetWar(&m_War);
    Ger().GetCountry()->UpdateWarStatus(false, true);
    EXPECT_EQ(ranked(), (CRanked{{8, 110.0F}, {7, 100.0F}}));
}

// Both theatres' fronts touch ENG's area 3 4, so both take its provinces:
// 3 is worth its conquest value 50 and, asked by ITA, 100 more; 4 is worth
// its 2 points 20 times. FRA's area beside 1 is no enemy's, whatever it is
// worth, and the sea has no owner area.
TEST_F(AIObjectivesTest, EveryHotTheatreTakesTheEnemyAreasAlongItsFronts)
{
    War(Ger(), Eng());
    CUnit& hqA = Unit(LEVEL_THEATRE, 1);
    CUnit& hqB = Unit(LEVEL_THEATRE, 2);
    Theatre(1, {1}, hqA);
    Theatre(2, {2}, hqB);
    m_AI->CreateUnitAgent(hqA);
    m_AI->CreateUnitAgent(hqB);
    Relation(Ger(), Ita()).SetMilitaryAccess(true);
    Ask(3, Ita(), Ger());
    m_AI->UpdateAlliedObjectives();
    Ger().GetCountry()->GetAIStrategy().AddConquerProvince(3, 50);
    Ger().GetCountry()->GetAIStrategy().AddConquerProvince(5, 70);
    Province(4).SetVictoryPoints(2);
    PostedObjectives();

    m_AI->UpdateTheatreObjectives();
    const CObjectiveList expected{{3, 150}, {4, 40}};
    EXPECT_EQ(PostedObjectives(), (std::vector<CObjectiveList>{expected, expected}));
}

// What the plans hold already is not posted again, in whatever order they
// hold it; one changed value sends the whole list; a cold theatre's list
// empties.
TEST_F(AIObjectivesTest, TheatreObjectivesArePostedOnlyWhenTheyChange)
{
    War(Ger(), Eng());
    CUnit& hq = Unit(LEVEL_THEATRE, 1);
    CTheatre& theatre = Theatre(1, {1}, hq);
    m_AI->CreateUnitAgent(hq);
    Province(3).SetVictoryPoints(1);
    Province(4).SetVictoryPoints(2);
    PostedObjectives();

    m_AI->UpdateTheatreObjectives();
    EXPECT_EQ(PostedObjectives(), (std::vector<CObjectiveList>{{{3, 20}, {4, 40}}}));
    m_AI->UpdateTheatreObjectives();
    EXPECT_TRUE(PostedObjectives().empty()) << "unchanged";

    hq.GetPlan().SetObjectives({CObjective(4, 40, 0, false), CObjective(3, 20, 1, true)});
    m_AI->UpdateTheatreObjectives();
    EXPECT_TRUE(PostedObjectives().empty()) << "the same provinces and values in another order";

    Province(4).SetVictoryPoints(3);
    m_AI->UpdateTheatreObjectives();
    EXPECT_EQ(PostedObjectives(), (std::vector<CObjectiveList>{{{3, 20}, {4, 60}}}));

    // A province worth less than 1 is left out.
    Province(3).SetVictoryPoints(0);
    m_AI->UpdateTheatreObjectives();
    EXPECT_EQ(PostedObjectives(), (std::vector<CObjectiveList>{{{4, 60}}}));

    theatre.SetHot(false);
    m_AI->UpdateTheatreObjectives();
    EXPECT_EQ(PostedObjectives(), (std::vector<CObjectiveList>{{}}));
    m_AI->UpdateTheatreObjectives();
    EXPECT_TRUE(PostedObjectives().empty());
}

// A border that is no front counts only when its local enemy is an enemy;
// an impassable crossing leads nowhere.
TEST_F(AIObjectivesTest, QuietBordersAndImpassableCrossings)
{
    War(Ger(), Eng());
    Province(3).SetVictoryPoints(1);
    struct SCase
    {
        const char* m_Name;
        bool m_Front;
        bool m_EnemyLocal;
        bool m_Impassable;
        std::size_t m_Objectives;
    };
    const SCase cases[] = {
        {"quiet border facing ENG", false, true, false, 1},
        {"quiet border facing FRA", false, false, false, 0},
        {"front across an impassable crossing", true, false, true, 0},
    };
    for (const SCase& check : cases)
    {
        CUnit& hq = Unit(LEVEL_THEATRE, 1);
        Theatre(1, {1}, hq, check.m_Front, check.m_EnemyLocal ? Eng() : Fra());
        for (SAdjacency& adjacency : Province(1).GetTemplate()->GetAdjacencies())
            if (adjacency.m_Neighbour == 3)
                adjacency.m_Type = check.m_Impassable ? ADJACENCY_IMPASSABLE : ADJACENCY_NONE;
        m_AI->CreateUnitAgent(hq);
        hq.GetPlan().SetObjectives({CObjective(6, 1, 0, false)});
        PostedObjectives();
        m_AI->UpdateTheatreObjectives();
        const std::vector<CObjectiveList> posted = PostedObjectives();
        ASSERT_EQ(posted.size(), 1u) << check.m_Name;
        EXPECT_EQ(posted[0].size(), check.m_Objectives) << check.m_Name;
        CloseCall();
        Ger().GetCountry()->GetAIStrategy().DeleteTheatres();
        Ger().GetCountry()->GetUnits().Clear();
        OpenCall(Ger());
    }
}

// A theatre headquarters' agent is bound to its theatre and commands it; a
// unit of another country gets none.
TEST_F(AIObjectivesTest, CreatedAgentsTakeTheirUnitAndATheatreHeadquartersItsTheatre)
{
    CUnit& hq = Unit(LEVEL_THEATRE, 1);
    CUnit& corps = Unit(LEVEL_CORPS, 2);
    const CTheatre& theatre = Theatre(1, {1, 2}, hq);

    CAIUnit* theatreAgent = m_AI->CreateUnitAgent(hq);
    CAIUnit* corpsAgent = m_AI->CreateUnitAgent(corps);
    ASSERT_NE(theatreAgent, nullptr);
    ASSERT_NE(corpsAgent, nullptr);
    EXPECT_EQ(theatreAgent->GetTheatreId(), theatre.GetId());
    EXPECT_TRUE(corpsAgent->GetTheatreId().IsNull());
    EXPECT_EQ(hq.GetAIAgent(), theatreAgent);
    EXPECT_EQ(corps.GetAIAgent(), corpsAgent);
    EXPECT_TRUE(theatreAgent->IsActive());
    EXPECT_FALSE(theatreAgent->GetId().IsNull());
    EXPECT_NE(theatreAgent->GetId(), corpsAgent->GetId());
    EXPECT_EQ(m_AI->GetUnitAgents().GetSize(), 2);

    EXPECT_EQ(m_AI->CreateUnitAgent(Unit(LEVEL_CORPS, 3, Eng())), nullptr);
    EXPECT_EQ(m_AI->GetUnitAgents().GetSize(), 2);
}

// The agents of units under the army go; the army's own agent, the one
// above it and the one beside it stay.
TEST_F(AIObjectivesTest, AgentsUnderAUnitAreRemovedButNotItsOwn)
{
    CUnit& hq = Unit(LEVEL_THEATRE, 1);
    CUnit& army = Unit(LEVEL_ARMY, 1);
    CUnit& corps = Unit(LEVEL_CORPS, 1);
    CUnit& division = Unit(LEVEL_DIVISION, 1);
    CUnit& beside = Unit(LEVEL_CORPS, 2);
    army.AttachTo(hq);
    corps.AttachTo(army);
    division.AttachTo(corps);
    beside.AttachTo(hq);
    for (CUnit* unit : {&hq, &army, &corps, &division, &beside})
        m_AI->CreateUnitAgent(*unit);

    m_AI->RemoveAgentsUnder(army);
    std::vector<const CUnit*> kept;
    for (const CList<CAIAgent*>::CNode* node = m_AI->GetUnitAgents().GetHead(); node != nullptr;
         node = node->GetNext())
        if (!node->IsRemoved())
            kept.push_back(dynamic_cast<const CAIUnit*>(node->GetValue())->GetUnit());
    EXPECT_EQ(kept, (std::vector<const CUnit*>{&hq, &army, &beside}));
    EXPECT_EQ(corps.GetAIAgent(), nullptr);
    EXPECT_EQ(division.GetAIAgent(), nullptr);
}

TEST_F(AIObjectivesTest, ListHasProvinceInArea)
{
    CList<int> provinces;
    provinces.AddTail(7);
    provinces.AddTail(0);
    provinces.AddTail(3);
    EXPECT_TRUE(COrvAI::ListHasProvinceInArea(provinces, Province(4).GetOwnerArea()));
    EXPECT_TRUE(COrvAI::ListHasProvinceInArea(provinces, Province(8).GetOwnerArea()));
    EXPECT_FALSE(COrvAI::ListHasProvinceInArea(provinces, Province(12).GetOwnerArea()));
    EXPECT_FALSE(COrvAI::ListHasProvinceInArea(CList<int>(), Province(4).GetOwnerArea()));
}

// Highest need first: wanted less present, 1,000 less without a front; an
// agent equal to others goes behind them.
TEST_F(AIObjectivesTest, AgentsAreOrderedByForceNeed)
{
    struct SAgent
    {
        const char* m_Name;
        int m_Wanted;
        int m_Present;
        bool m_Front;
    };
    const SAgent made[] = {
        {"A", 10, 2, true}, {"B", 5, 0, true}, {"C", 20, 0, false}, {"D", 8, 0, true}, {"E", 9, 0, true},
    };
    std::vector<std::unique_ptr<CAIUnit>> agents;
    CList<CAIUnit*> order;
    for (const SAgent& entry : made)
    {
        agents.push_back(std::make_unique<CAIUnit>(*m_AI, Ger()));
        agents.back()->m_WantedForce = entry.m_Wanted;
        agents.back()->m_PresentForce = entry.m_Present;
        agents.back()->m_FacesHostile = entry.m_Front;
        COrvAI::InsertAgentByForceNeed(order, *agents.back());
    }
    std::string names;
    for (const CList<CAIUnit*>::CNode* node = order.GetHead(); node != nullptr; node = node->GetNext())
        for (std::size_t i = 0; i < agents.size(); ++i)
            if (agents[i].get() == node->GetValue())
                names += made[i].m_Name;
    EXPECT_EQ(names, "EADBC");
    EXPECT_EQ(COrvAI::GetAgentForceNeed(*agents[2]), -980);
}
