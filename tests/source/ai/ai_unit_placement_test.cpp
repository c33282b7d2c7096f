// Where a military agent keeps its headquarters and divisions: the return to
// the anchor, the fall-back from losing defences, the strength ratio along
// the front, the anchor and gathering choices and the counts at the front
// entries. The map, one pixel a province above a sea (9):
//
//     . 1 2 3 4 5 6 7 .      GER holds 1, 8 (its rear) and 3, 4, a, b (its
//     . 8 2 a b c d e .      front); FRA the tall 2 between them, fighting
//     9 9 9 9 9 9 9 9 9      beside GER; ENG 5, 6, 7, c, d, e, at war with GER.

#include "ai/ai_unit.h"
#include "ai/front_entry.h"
#include "ai/orv_ai.h"
#include "combat/combat_kinds.h"
#include "combat/combatant.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "map/adjacency.h"
#include "map/province_template.h"
#include "net/command.h"
#include "orders/unit_plan.h"
#include "rules/modifier_key.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "unitcommands/move_commands.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ai_unit_placement_test
{
constexpr int SEA = 9;
constexpr int GER_PROVINCES[] = {1, 8, 3, 4, 10, 11};
constexpr int ENG_PROVINCES[] = {5, 6, 7, 12, 13, 14};
constexpr int FRA_PROVINCE = 2;

// A land battle whose balance and length the test sets.
class CScriptedBattle : public CLandCombat
{
public:
    void GetAttackerShare(CFixedPoint& share) const override { share = CFixedPoint::FromRaw(m_Share); }
    int m_Share = 800;
};

class AIUnitPlacementTest : public MapCoreTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        SHandMap map = SHandMap::FromRows({".1234567.", ".82abcde.", "999999999"}, 15);
        map.m_Sea = {SEA};
        WriteMap(map);
        Load();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 softness = 1 "
                  "maximum_speed = 4 combat_width = 1 }\n"
                  "hq_brigade = { type = land max_strength = 10 default_organisation = 30 softness = 1 "
                  "maximum_speed = 8 radio_strength = 1 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } "
                                        "FRA = { color = { 3 3 3 } }"));
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
                country->InitRelations();
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CUnit::SetCounter(1);
        RegisterCommandPrototypes();
        CCurrentGameState::SetInstance(nullptr);
        SetUnitServices(&m_Clock);
        SetUnitOwners(&m_Owners);
        for (int id : GER_PROVINCES)
            Give(id, Ger());
        for (int id : ENG_PROVINCES)
            Give(id, Eng());
        Give(FRA_PROVINCE, Fra());
        BuildOwnerAreas();
        Relation(Ger(), Eng()).SetWar(&m_War);
        Relation(Eng(), Ger()).SetWar(&m_War);
        Relation(Ger(), Fra()).SetFightingTogether(true);
        Relation(Fra(), Ger()).SetFightingTogether(true);
        OpenCall(Ger());
        m_Headquarters = &Make(LEVEL_CORPS, 4, Ger(), "hq_brigade");
        m_Agent = std::make_unique<CAIUnit>(*m_AI, Ger());
        m_Agent->AttachUnit(*m_Headquarters);
        Posted();
    }
    void TearDown() override
    {
        m_Agent.reset();
        CloseCall();
        for (int id = 1; id <= 14; ++id)
            if (id != SEA)
                Province(id).GetBattles().Clear();
        m_Battles.clear();
        for (const char* tag : {"GER", "ENG", "FRA"})
            CCountryDataBase::GetInstance().GetTag(tag).GetCountry()->GetUnits().Clear();
        ClearOwnerAreas();
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        CCountryDataBase::DeleteInstance();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
        DeleteModifierKeys();
    }

    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    static CCountryTag Fra() { return CCountryDataBase::GetInstance().GetTag("FRA"); }
    static CDiplomacyStatus& Relation(const CCountryTag& from, const CCountryTag& to)
    {
        return *from.GetCountry()->GetRelation(to.GetIndex());
    }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    std::vector<CProvince*> Provinces(const std::vector<int>& ids) const
    {
        std::vector<CProvince*> provinces;
        for (int id : ids)
            provinces.push_back(&Province(id));
        return provinces;
    }
    // Held, with roads (0.500).
    void Give(int id, const CCountryTag& tag)
    {
        Province(id).ChangeOwner(tag);
        Province(id).ChangeController(tag);
        Province(id).SetMaxInfrastructure(CFixedPoint(1));
        SetModifier(id, MODIFIER_INFRASTRUCTURE, 500);
    }
    void SetModifier(int id, int modifier, int raw)
    {
        Province(id).GetModifier().GrowToKeyCount();
        Province(id).GetModifier().SetValue(modifier, CFixedPoint::FromRaw(raw));
    }
    // Both directions of the border between the two provinces become the type.
    void SetBorder(int a, int b, EAdjacencyType type)
    {
        for (auto [from, to] : {std::pair{a, b}, std::pair{b, a}})
            for (SAdjacency& adjacency : Province(from).GetTemplate()->GetAdjacencies())
                if (adjacency.m_Neighbour == to)
                    adjacency.m_Type = type;
    }

    CUnit& Make(int level, int location, const CCountryTag& owner, const char* type = "infantry_brigade")
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(owner);
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
        subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(type));
        subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
        subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
        unit->AddSubUnit(std::move(subUnit));
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return owner.GetCountry()->AddUnit(std::move(unit));
    }
    CArmy& Division(int location, const CCountryTag& owner = Ger())
    {
        return *Make(LEVEL_DIVISION, location, owner).AsArmy();
    }

    // A land battle in the province of the length in hours, the units defending.
    CScriptedBattle& Battle(int province, int hours, int share, const std::vector<CUnit*>& defenders)
    {
        auto battle = std::make_unique<CScriptedBattle>();
        battle->CreateCombatants();
        battle->m_Share = share;
        std::unique_ptr<CReader> reader = script_test::MakeTextReader("duration = " + std::to_string(hours));
        reader->NextMember();
        battle->ReadMember(*reader, reader->GetKey());
        for (CUnit* unit : defenders)
            battle->GetDefender().AddUnit(*unit);
        Province(province).AddBattle(battle.get());
        return *m_Battles.emplace_back(std::move(battle));
    }

    CCommandList Posted()
    {
        CCommandList posted;
        m_Outbox.Flush(posted);
        m_Outbox.Reset(1);
        return posted;
    }
    // The posted moves as "unit>province", the units named by their place in the list.
    std::vector<std::string> PostedMoves(const std::vector<CUnit*>& units)
    {
        std::vector<std::string> moves;
        for (const auto& command : Posted())
        {
            const auto* move = dynamic_cast<const CMoveCommand*>(command.get());
            if (move == nullptr)
            {
                moves.emplace_back("other");
                continue;
            }
            std::string name = "?";
            for (std::size_t i = 0; i < units.size(); ++i)
                if (move->GetUnit().GetId() == units[i]->GetId())
                    name = std::to_string(i);
            moves.push_back(name + ">" + std::to_string(move->GetProvince()));
        }
        return moves;
    }

    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CWar m_War;
    std::vector<std::unique_ptr<CScriptedBattle>> m_Battles;
    CUnit* m_Headquarters = nullptr;
    std::unique_ptr<CAIUnit> m_Agent;
};

TEST_F(AIUnitPlacementTest, TheHeadquartersGoesBackToItsAnchorUnlessThereOrOnItsWay)
{
    const struct
    {
        const char* m_Case;
        int m_Anchor;
        int m_Destination;
        bool m_Fighting;
        bool m_Moved;
    } cases[] = {
        {"elsewhere", 3, 0, false, true},
        {"at the anchor", 4, 0, false, false},
        {"on its way", 3, 3, false, false},
        {"in a battle", 3, 0, true, false},
        {"no anchor", 0, 0, false, false},
    };
    for (const auto& c : cases)
    {
        m_Headquarters->SetAIDestination(c.m_Destination);
        m_Agent->m_AnchorProvince = c.m_Anchor != 0 ? &Province(c.m_Anchor) : nullptr;
        m_Owners.m_Fighting.clear();
        if (c.m_Fighting)
            m_Owners.m_Fighting.insert(m_Headquarters);
        EXPECT_EQ(m_Agent->ReturnToAnchor(), c.m_Moved) << c.m_Case;
        EXPECT_EQ(PostedMoves({m_Headquarters}), c.m_Moved ? std::vector<std::string>{"0>3"}
                                                           : std::vector<std::string>{})
            << c.m_Case;
        if (c.m_Moved)
            EXPECT_EQ(m_Headquarters->GetAIDestination(), 3);
    }
}

TEST_F(AIUnitPlacementTest, LosingDefencesFallBackOnlyWhenLongLostAndGivenUp)
{
    // 4 is attacked from ENG's 5; its neighbours are GER's 3 (inside the
    // operations area) and b (outside it): b is the only place to go.
    CUnit& first = Division(4);
    CUnit& second = Division(4);
    const std::vector<CUnit*> units = {&first, &second};
    m_Agent->m_Offensive = true;
    m_Agent->m_OperationsArea = Provinces({4, 3});
    const struct
    {
        const char* m_Case;
        int m_Stance;
        int m_Hours;
        int m_Share;
        std::vector<std::string> m_Moves;
    } cases[] = {
        {"defending, 11 hours", 2, 11, 800, {}},
        {"defending, 12 hours", 2, 12, 800, {"1>11"}},
        {"attacking, 12 hours", 3, 12, 800, {}},
        {"attacking, 25 hours", 3, 25, 800, {"1>11"}},
        {"blitz, 24 hours", 4, 24, 800, {}},
        {"blitz, 25 hours", 4, 25, 800, {"1>11"}},
        {"share 0.7 is no loss", 2, 30, 700, {}},
        {"share 0.701", 2, 30, 701, {"1>11"}},
        {"share -1 is no loss", 2, 30, -1, {}},
    };
    for (const auto& c : cases)
    {
        m_Headquarters->GetPlan().SetStance(c.m_Stance);
        for (CUnit* unit : units)
            unit->SetAIDestination(0);
        m_Agent->m_RunDaily = false;
        Province(4).GetBattles().Clear();
        Battle(4, c.m_Hours, c.m_Share, units);
        EXPECT_FALSE(m_Agent->WithdrawFromLosingDefences());
        EXPECT_EQ(PostedMoves(units), c.m_Moves) << c.m_Case;
        EXPECT_EQ(m_Agent->m_RunDaily, !c.m_Moves.empty()) << c.m_Case;
    }
}

TEST_F(AIUnitPlacementTest, CapitalsStrongFortsCrossingsAndReliefKeepTheDefenders)
{
    CUnit& first = Division(4);
    CUnit& second = Division(4);
    const std::vector<CUnit*> units = {&first, &second};
    m_Agent->m_Offensive = true;
    m_Agent->m_OperationsArea = Provinces({4, 3});
    m_Headquarters->GetPlan().SetStance(2);
    Battle(4, 30, 900, units);
    const auto withdraw = [&]() {
        for (CUnit* unit : units)
            unit->SetAIDestination(0);
        m_Agent->WithdrawFromLosingDefences();
        return PostedMoves(units);
    };
    ASSERT_EQ(withdraw(), (std::vector<std::string>{"1>11"}));

    Ger().GetCountry()->SetActingCapital(4);
    EXPECT_TRUE(withdraw().empty()) << "a capital";
    Ger().GetCountry()->SetActingCapital(1);

    // The capital beside the battle draws the first defender and makes the
    // withdrawal urgent; b takes the other.
    Ger().GetCountry()->SetActingCapital(3);
    EXPECT_EQ(withdraw(), (std::vector<std::string>{"1>3", "0>11"})) << "capital next door";
    Ger().GetCountry()->SetActingCapital(1);

    SetModifier(4, MODIFIER_FORT_LEVEL, 3000);
    EXPECT_TRUE(withdraw().empty()) << "fort 3";
    SetModifier(4, MODIFIER_FORT_LEVEL, 2999);
    EXPECT_EQ(withdraw(), (std::vector<std::string>{"1>11"})) << "fort 2";

    SetBorder(4, 5, ADJACENCY_RIVER);
    EXPECT_TRUE(withdraw().empty()) << "ENG across the river";
    SetBorder(4, 5, ADJACENCY_NONE);

    // FRA's army in b is on its way in: its path leads there next (its AI's
    // own note of the destination is not read from ours).
    CUnit& relief = Division(11, Fra());
    relief.SetAIDestination(4);
    EXPECT_EQ(withdraw(), (std::vector<std::string>{"1>11"})) << "only noted by FRA's AI";
    relief.SetPath({4}, true);
    EXPECT_TRUE(withdraw().empty()) << "relief coming";
    relief.SetPath({}, true);
    EXPECT_EQ(withdraw(), (std::vector<std::string>{"1>11"}));
}

TEST_F(AIUnitPlacementTest, OnlyInsideFallbacksSendEveryDefenderAndNoneTwice)
{
    // 3 (fort 1) and b both lie inside: a pass sends one defender to each,
    // the last first; the third follows in the next pass.
    CUnit& first = Division(4);
    CUnit& second = Division(4);
    CUnit& third = Division(4);
    const std::vector<CUnit*> units = {&first, &second, &third};
    m_Agent->m_Offensive = true;
    m_Agent->m_OperationsArea = Provinces({4, 3, 11});
    SetModifier(3, MODIFIER_FORT_LEVEL, 1000);
    m_Headquarters->GetPlan().SetStance(2);
    // Two lost battles in 4 share the defenders: each moves once.
    Battle(4, 30, 900, units);
    Battle(4, 30, 900, units);
    m_Agent->WithdrawFromLosingDefences();
    EXPECT_EQ(PostedMoves(units), (std::vector<std::string>{"2>3", "1>11", "0>3"}));

    // An ally's defenders and busy ones are not ordered.
    for (CUnit* unit : units)
        unit->SetAIDestination(0);
    Province(4).GetBattles().Clear();
    first.SetAIDestination(8);
    CUnit& french = Division(4, Fra());
    Battle(4, 30, 900, {&first, &second, &french});
    m_Agent->WithdrawFromLosingDefences();
    EXPECT_EQ(PostedMoves(units), (std::vector<std::string>{"1>3"}));
}

TEST_F(AIUnitPlacementTest, TheStrengthRatioSetsHeldExposedEntriesAgainstTheReserves)
{
    // 4 and b face ENG's six-province area; 3 faces none.
    const auto entries = [this](const std::vector<int>& ids) {
        m_Agent->m_WithdrawEntries.clear();
        for (int id : ids)
        {
            auto entry = std::make_unique<SFrontEntry>();
            entry->m_Province = &Province(id);
            m_Agent->m_WithdrawEntries.push_back(std::move(entry));
        }
    };
    CArmy& reserve = Division(1);
    reserve.AttachTo(*m_Headquarters);
    const struct
    {
        const char* m_Case;
        std::vector<int> m_Entries;
        int m_Reserves;
        float m_Ratio;
    } cases[] = {
        {"no entries", {}, 1, 0.0F},
        {"nothing exposed", {3}, 0, 1.0F},
        {"no reserves", {4, 11}, 0, 0.0F},
        // The headquarters in 4 commands a unit: no division; FRA's in b is one.
        {"one of two held, one reserve", {4, 11}, 1, 1.0F},
        {"one of two held, two reserves", {4, 11}, 2, 0.5F},
    };
    Division(11, Fra());
    m_Headquarters->GetPlan().SetStance(0);
    for (const auto& c : cases)
    {
        entries(c.m_Entries);
        m_Agent->m_ReserveDivisions.assign(static_cast<std::size_t>(c.m_Reserves), &reserve);
        EXPECT_FLOAT_EQ(CAIUnit::ComputeStrengthRatio(*m_Agent), c.m_Ratio) << c.m_Case;
    }

    // In an attacking stance the attack entries count instead.
    m_Headquarters->GetPlan().SetStance(3);
    EXPECT_FLOAT_EQ(CAIUnit::ComputeStrengthRatio(*m_Agent), 0.0F);
}

TEST_F(AIUnitPlacementTest, EntriesCountDivisionsStandingAndComingButNotLeaving)
{
    std::vector<std::unique_ptr<SFrontEntry>> entries;
    for (int id : {4, 3})
    {
        entries.push_back(std::make_unique<SFrontEntry>());
        entries.back()->m_Province = &Province(id);
    }
    CArmy& standing = Division(4);
    CArmy& attacking = Division(4);
    attacking.SetAIDestination(5);
    CArmy& leaving = Division(4);
    leaving.SetAIDestination(3);
    CArmy& coming = Division(8);
    coming.SetAIDestination(3);
    CArmy& corps = *Make(LEVEL_CORPS, 4, Ger()).AsArmy();
    const std::vector<CArmy*> armies = {&standing, &attacking, &leaving, &coming, &corps};
    CAIUnit::CountEntryDivisions(*m_Agent, armies, entries, false, false);
    // 4: the one standing and the one attacking from it; 3: the one coming
    // (the one leaving 4 for 3 stops at 4, the first entry it meets).
    EXPECT_EQ(entries[0]->m_Assigned, 2);
    EXPECT_EQ(entries[0]->m_Present, 2);
    EXPECT_EQ(entries[1]->m_Assigned, 1);
    EXPECT_EQ(entries[1]->m_Present, 0);

    for (auto& entry : entries)
        entry->m_Assigned = entry->m_Present = 0;
    CAIUnit::CountEntryDivisions(*m_Agent, armies, entries, true, false);
    EXPECT_EQ(entries[0]->m_Present, 3) << "any level counts the corps";

    int counted = 0;
    int present = 0;
    CAIUnit::CountUnitsAtProvince(armies, *m_Agent, Province(3), counted, present);
    EXPECT_EQ(counted, 2);
    EXPECT_EQ(present, 0);
    // An idle allied army standing in 3 counts there; the counters add up.
    Division(3, Fra());
    CAIUnit::CountUnitsAtProvince(armies, *m_Agent, Province(3), counted, present);
    EXPECT_EQ(counted, 5);
    EXPECT_EQ(present, 1);
}

TEST_F(AIUnitPlacementTest, TheAnchorAvoidsCrowdedProvinces)
{
    // Without a theatre the candidates are GER's front area (3, 4, a, b),
    // the operations area 4.
    m_Headquarters->GetPlan().SetOpsArea({4});
    m_Agent->m_OperationsArea = Provinces({4});
    CProvince* first = CAIUnit::ChooseAnchorProvince(*m_Agent, LEVEL_CORPS);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, &Province(4)) << "the operations area itself weighs little";
    for (int i = 0; i < 15; ++i)
        Division(first->GetProvinceID());
    CProvince* second = CAIUnit::ChooseAnchorProvince(*m_Agent, LEVEL_CORPS);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);

    // Without an operations area the headquarters gathers with its divisions.
    m_Headquarters->GetPlan().SetOpsArea({});
    CUnit& child = Division(10);
    child.AttachTo(*m_Headquarters);
    CProvince* gathering = CAIUnit::ChooseAnchorProvince(*m_Agent);
    ASSERT_NE(gathering, nullptr);
    EXPECT_EQ(gathering->GetOwnerArea().IsValid(), true);
    EXPECT_EQ(gathering, CAIUnit::ChooseGatheringProvince(*m_Agent, *m_Headquarters));
}
TEST_F(AIUnitPlacementTest, TheHeadquartersGathersNearItsMovingDivisions)
{
    // The division in a moves, the one in b holds: only a counts. The
    // headquarters' own 4 (diagonal to a) wins by its bonus until its roads fail.
    CUnit& moving = Division(10);
    moving.AttachTo(*m_Headquarters);
    CUnit& holding = Division(11);
    holding.AttachTo(*m_Headquarters);
    holding.SetAIHoldingPosition(true);
    EXPECT_EQ(CAIUnit::ChooseGatheringProvince(*m_Agent, *m_Headquarters), &Province(4));
    SetModifier(4, MODIFIER_INFRASTRUCTURE, 199);
    SetModifier(11, MODIFIER_INFRASTRUCTURE, 199);
    EXPECT_EQ(CAIUnit::ChooseGatheringProvince(*m_Agent, *m_Headquarters), &Province(3));
    // Nowhere with roads: it stays where it is.
    SetModifier(3, MODIFIER_INFRASTRUCTURE, 199);
    EXPECT_EQ(CAIUnit::ChooseGatheringProvince(*m_Agent, *m_Headquarters), &Province(4));

    // On its way out of its access, it keeps going.
    m_Headquarters->SetAIDestination(1);
    m_Headquarters->SetOutsideAccess(true);
    EXPECT_EQ(CAIUnit::ChooseGatheringProvince(*m_Agent, *m_Headquarters), &Province(1));
}
} // namespace ai_unit_placement_test
