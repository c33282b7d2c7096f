// A military agent's front operations: how many divisions hold and how many
// are free, the capital's allowance, holders sent to the front records and
// front divisions spread over the outer ring. The map, one pixel a province
// above a sea (9):
//
//     . 1 2 3 4 5 .      GER holds 1, 2, 3, 6, 7, 8; ENG, at war with it,
//     . 6 7 8 a b .      holds 4, 5, a, b.
//     9 9 9 9 9 9 9

#include "ai/ai_script_context.h"
#include "ai/ai_strategy.h"
#include "ai/ai_target.h"
#include "ai/ai_unit.h"
#include "ai/front_entry.h"
#include "ai/orv_ai.h"
#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "gamestate/pass_outbox.h"
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "map/adjacency.h"
#include "map/province_template.h"
#include "net/command.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "rules/scenario.h"
#include "source/ai/ai_call_harness.h"
#include "source/orders/land_fixture.h"
#include "units/unit_kinds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ai_unit_front_operations_test
{
// Drives a military agent's front operations on a small fixed map and checks what it decides and
// what it orders. The fixture builds countries, a war, owner areas and a corps agent, and the
// tests then fill the agent's lists of divisions, targets and ring provinces by hand. From there a
// test calls one step, such as the holding split, the filling of front records or the spreading of
// front divisions, or the run that chains them. Results are read from the split, from each army's
// AI destination and from the number of commands posted.
constexpr int SEA = 9;
constexpr int GER_PROVINCES[] = {1, 2, 3, 6, 7, 8};
constexpr int ENG_PROVINCES[] = {4, 5, 10, 11};

// The unit services and unit owners point at members of this fixture, and databases, game state
// and modifier keys are global, so TearDown has to undo whatever SetUp installs.
class AIFrontOperationsTest : public MapCoreTest, protected CAICallHarness
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        DeleteModifierKeys();
        RegisterModifierKeys();
        SHandMap map = SHandMap::FromRows({".......", ".12345.", ".678ab.", "9999999", "......."}, 15);
        map.m_Sea = {SEA};
        WriteMap(map);
        Load();
        // The four types share strength 10 and organisation 30, so a share set by SetCondition
        // means the same for each of them. The file has to be on disk before the unit database
        // loads.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 6 }\n"
                  "garrison_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 2 }\n"
                  "militia_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 4 }\n"
                  "armor_brigade = { type = land max_strength = 10 default_organisation = 30 maximum_speed = 8 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CIdeologyDataBase::GetInstance().Load(
            script_test::MakeTextReader("democracy = { faction = { tag = allies } liberal = { } }\n"));
        CCountryDataBase::GetInstance().Load(
            script_test::MakeTextReader("GER = { color = { 1 1 1 } } ENG = { color = { 2 2 2 } } "
                                        "FRA = { color = { 3 3 3 } }"));
        // Runs once all three countries exist, because SetWar looks up each side's relation by the
        // other country's index. The list can hold null slots.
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
        // Areas follow ownership, so they are built after the last province is handed out. A test
        // that gives ground away later must clear and rebuild them.
        BuildOwnerAreas();
        SetWar(true);
        OpenCall(Ger());
        m_Headquarters = &Make(LEVEL_CORPS, 1, Ger(), "");
        m_Agent = std::make_unique<CAIUnit>(*m_AI, Ger());
        m_Agent->AttachUnit(*m_Headquarters);
        // Drops whatever the setup posted, so that a test's count starts at zero.
        TakePosted();
    }
    void TearDown() override
    {
        // The agent holds plain pointers to units that m_Units owns, so it goes before the units
        // are cleared.
        m_Agent.reset();
        CloseCall();
        m_Units.Clear();
        ClearOwnerAreas();
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->SetScenario(nullptr);
        CCurrentGameState::SetInstance(nullptr);
        // The clock and the owners are fixture members, so the global pointers to them must not
        // outlive the test.
        SetUnitOwners(nullptr);
        SetUnitServices(nullptr);
        CCountryDataBase::DeleteInstance();
        CIdeologyDataBase::GetInstance().Clear();
        CSubUnitDataBase::DeleteInstance();
        MapCoreTest::TearDown();
        DeleteModifierKeys();
    }

    static CCountryTag Ger() { return CCountryDataBase::GetInstance().GetTag("GER"); }
    static CCountryTag Eng() { return CCountryDataBase::GetInstance().GetTag("ENG"); }
    void SetWar(bool atWar)
    {
        CWar* war = atWar ? &m_War : nullptr;
        Ger().GetCountry()->GetRelation(Eng().GetIndex())->SetWar(war);
        Eng().GetCountry()->GetRelation(Ger().GetIndex())->SetWar(war);
    }
    CProvince& Province(int id) const { return *m_Map->GetProvince(id); }
    // Leaves the province with 500 thousandths of infrastructure under a maximum of 1. Owner areas
    // are not refreshed here.
    void Give(int id, const CCountryTag& tag)
    {
        Province(id).ChangeOwner(tag);
        Province(id).ChangeController(tag);
        Province(id).SetMaxInfrastructure(CFixedPoint(1));
        SetModifier(id, MODIFIER_INFRASTRUCTURE, 500);
    }
    void SetModifier(int id, int modifier, int raw)
    {
        // The value is stored under a key index, so the table is first grown to cover the
        // registered keys.
        Province(id).GetModifier().GrowToKeyCount();
        Province(id).GetModifier().SetValue(modifier, CFixedPoint::FromRaw(raw));
    }
    // Changes one direction only, the link as seen from the first province. The new type stays in
    // the template until it is set again.
    void SetAdjacencyType(int from, int to, EAdjacencyType type)
    {
        for (SAdjacency& adjacency : Province(from).GetTemplate()->GetAdjacencies())
            if (adjacency.m_Neighbour == to)
                adjacency.m_Type = type;
    }

    // A unit with one brigade of the type (none for an empty name), at full
    // strength and organisation.
    CUnit& Make(int level, int location, const CCountryTag& owner, const std::string& brigade)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(owner);
        if (!brigade.empty())
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
            subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName(brigade));
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            subUnit->SetOrganisation(subUnit->GetMaxOrganisation(false, false));
            unit->AddSubUnit(std::move(subUnit));
        }
        // Comes after the brigade is added, so the unit's figures include it. A headquarters
        // passes through here with no brigade at all.
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        unit->RegisterId(CUnit::TakeNewId());
        return m_Units.Add(std::move(unit));
    }
    // The default owner is looked up at each call, not once, so it is valid whenever the country
    // database is loaded.
    CArmy& Division(int location, const std::string& brigade = "infantry_brigade", const CCountryTag& owner = Ger())
    {
        return *Make(LEVEL_DIVISION, location, owner, brigade).AsArmy();
    }
    // Strength and organisation at the share (thousandths) of their maximum.
    static void SetCondition(CArmy& army, int thousandths)
    {
        for (const std::unique_ptr<CSubUnit>& subUnit : army.GetSubUnits())
        {
            // Raw values are thousandths and the division comes first: a maximum of 10 is raw
            // 10000, so 310 gives 10 * 310 = 3100, or 3.1. A maximum that is not a whole number
            // would lose its fraction.
            subUnit->SetStrength(CFixedPoint::FromRaw(subUnit->GetMaxStrength(false, false).GetRaw() / 1000 * thousandths));
            subUnit->SetOrganisation(
                CFixedPoint::FromRaw(subUnit->GetMaxOrganisation(false, false).GetRaw() / 1000 * thousandths));
        }
    }
    // Puts the target straight into the agent's list, so a test picks provinces and weights itself
    // and no target search has to run.
    void AddTarget(int province, float score)
    {
        auto target = std::make_unique<SAITarget>();
        target->m_Province = &Province(province);
        target->m_Weight = score;
        m_Agent->m_Targets.push_back(std::move(target));
    }
    static std::unique_ptr<SFrontEntry> Record(CProvince& province, float weight)
    {
        auto entry = std::make_unique<SFrontEntry>();
        entry->m_Province = &province;
        entry->m_Weight = weight;
        return entry;
    }
    void AddAttackEntry(int province)
    {
        m_Agent->m_AttackEntries.push_back(Record(Province(province), 10.0F));
        m_Agent->m_AttackIndex[province] = m_Agent->m_AttackEntries.back().get();
    }
    // The commands posted since the last take, executed, counted.
    int TakePosted()
    {
        int count = 0;
        // The qualified name is needed: this method hides the harness's one of the same name,
        // which takes a callback.
        CAICallHarness::TakePosted([&count](const CCommand&) {
            ++count;
            return std::string();
        });
        return count;
    }
    std::vector<int> Provinces(const std::vector<CArmy*>& armies) const
    {
        std::vector<int> ids;
        for (const CArmy* army : armies)
            ids.push_back(army->GetLocation()->GetProvinceID());
        return ids;
    }

    CLandClock m_Clock;
    CBattleOwners m_Owners;
    CWar m_War;
    COwnedUnits m_Units;
    CUnit* m_Headquarters = nullptr;
    // Declared after m_Units, so it would be destroyed before the units even without the reset in
    // TearDown.
    std::unique_ptr<CAIUnit> m_Agent;
};

TEST_F(AIFrontOperationsTest, TheCapitalAllowanceFollowsLeadershipAndTheCapitalsBorder)
{
    // The capital at 1 shares its area with the front against ENG.
    Ger().GetCountry()->SetActingCapital(1);
    // Thirty divisions make the shares easy to read: the expected 6, 10 and 15 are a fifth, a
    // third and a half of them.
    for (int i = 0; i < 30; ++i)
        m_Agent->m_Divisions.push_back(&Division(1));
    EXPECT_EQ(m_Agent->GetCapitalAllowance(), 6);
    // The contested front is taken off the allowance: 6 - 4 = 2. It is set back to 0 below so that
    // it does not lower the peacetime figure.
    m_Agent->m_ContestedFront = 4;
    EXPECT_EQ(m_Agent->GetCapitalAllowance(), 2);

    m_Agent->m_ContestedFront = 0;
    SetWar(false);
    EXPECT_EQ(m_Agent->GetCapitalAllowance(), 10);

    CFaction& allies = CIdeologyDataBase::GetInstance().GetFaction("allies");
    ASSERT_TRUE(allies.IsValid());
    Ger().GetCountry()->JoinFaction(&allies, false, false);
    SetWar(true);
    // GER is the only member to have joined, and the last figure depends on its leading the
    // faction, so the test stops here if it does not.
    ASSERT_TRUE(Ger().GetCountry()->IsFactionLeader());
    EXPECT_EQ(m_Agent->GetCapitalAllowance(), 15);
}

TEST_F(AIFrontOperationsTest, TheSplitSizesHoldersAndFreeDivisionsByEntriesAndEnemies)
{
    // Hold and free add up to the divisions in each case. In the third, the 14 - 10 = 4 divisions
    // cut from the free ones return to the holders, which makes 1 + 4 = 5.
    const struct
    {
        const char* m_Name;
        int m_Divisions;
        int m_Entries;
        int m_Targets;
        int m_Enemies;
        int m_Hold;
        int m_Free;
    } cases[] = {
        {"no entries: all hold", 6, 0, 3, 2, 6, 0},
        // d = max(1, 2e) = 4 (the enemy area is small), e = 4: h = min(6 - 4, 3).
        {"enemies at the border", 6, 2, 3, 2, 2, 4},
        // One record: h = 1, f = 14 is cut to 10 per entry.
        {"free beyond ten per entry", 15, 1, 1, 0, 5, 10},
        {"no targets: all but garrisons free", 6, 2, 0, 0, 0, 6},
    };
    for (const auto& c : cases)
    {
        m_Agent->m_Divisions.clear();
        m_Agent->m_Targets.clear();
        // The enemy divisions of a case are placed on this province, the only one on the agent's
        // border list.
        m_Agent->m_BorderProvinces = {&Province(4)};
        for (int i = 0; i < c.m_Divisions; ++i)
            m_Agent->m_Divisions.push_back(&Division(1));
        for (int i = 0; i < c.m_Targets; ++i)
            AddTarget(GER_PROVINCES[i + 1], 30.0F);
        for (int i = 0; i < c.m_Enemies; ++i)
            Division(4, "infantry_brigade", Eng());
        CAIUnit::SHoldingSplit split;
        m_Agent->SelectHoldingDivisions(split, c.m_Entries);
        EXPECT_EQ(split.m_Hold, c.m_Hold) << c.m_Name;
        EXPECT_EQ(split.m_Free, c.m_Free) << c.m_Name;
        EXPECT_EQ(split.m_Front.size(), static_cast<std::size_t>(c.m_Targets)) << c.m_Name;
        // Units live until TearDown, so the enemies of this case are moved off the border province
        // before the next one places its own.
        for (const std::unique_ptr<CUnit>& unit : m_Units.GetUnits())
            if (unit->GetLocation() == &Province(4))
                unit->SetLocation(&Province(5));
    }
}

TEST_F(AIFrontOperationsTest, OnARestrictedMapATenthOfTheHoldersHold)
{
    // There are neither targets nor entries here. Having no entries decides first: all 25 hold,
    // although a lack of targets alone would free them.
    for (int i = 0; i < 25; ++i)
        m_Agent->m_Divisions.push_back(&Division(1));
    CAIUnit::SHoldingSplit whole;
    m_Agent->SelectHoldingDivisions(whole, 0);
    EXPECT_EQ(whole.m_Hold, 25);
    EXPECT_EQ(whole.m_Free, 0);

    CScenario scenario("A");
    // With a scenario set the map counts as restricted: 25 / 10 is cut to 2 holders and the other
    // 23 are free. The scenario is a local, so the state must let go of it before the test
    // returns.
    CCurrentGameState::Get().SetScenario(&scenario);
    CAIUnit::SHoldingSplit restricted;
    m_Agent->SelectHoldingDivisions(restricted, 0);
    EXPECT_EQ(restricted.m_Hold, 2);
    EXPECT_EQ(restricted.m_Free, 23);
    CCurrentGameState::Get().SetScenario(nullptr);
}

TEST_F(AIFrontOperationsTest, TheFrontTakesOwnTargetsOfTwentyAndKeyProvincesOfTheArea)
{
    // Outside the operations area only owner and weight count: 2 passes with 60 and 6 with exactly
    // 20, while 3 misses by one and 4 is ENG's despite the highest weight.
    AddTarget(2, 60.0F);
    AddTarget(3, 19.0F);
    AddTarget(4, 80.0F);
    AddTarget(6, 20.0F);
    AddTarget(7, 25.0F);
    AddTarget(8, 25.0F);
    // 7 lies in the area without points or its own supply; 8 is its own source.
    m_Agent->m_OperationsArea = {&Province(7), &Province(8)};
    Province(8).SetSupplySource(8);
    CAIUnit::SHoldingSplit split;
    m_Agent->SelectHoldingDivisions(split, 1);
    std::vector<int> front;
    for (const std::unique_ptr<SFrontEntry>& entry : split.m_Front)
        front.push_back(entry->m_Province->GetProvinceID());
    EXPECT_EQ(front, (std::vector<int>{2, 6, 8}));
}

TEST_F(AIFrontOperationsTest, HoldersKeepTheirMarkOnOwnGroundAndTheWeakestLeaveOnAFullLandMass)
{
    CArmy& garrison = Division(1, "garrison_brigade");
    CArmy& abroad = Division(4);
    CArmy& atFront = Division(3);
    CArmy& militia = Division(2, "militia_brigade");
    abroad.SetAIHoldingPosition(true);
    atFront.SetAIHoldingPosition(true);
    militia.SetAIHoldingPosition(true);
    // The division on ENG's ground drops out first and loses its mark. Three candidates are then
    // left for two records, so one more has to go.
    m_Agent->m_Divisions = {&garrison, &abroad, &atFront, &militia};
    // Two records: the garrison (1.0) is weaker than the holder at 3 (30)
    // and the militia (1001).
    AddTarget(3, 30.0F);
    AddTarget(6, 30.0F);
    CAIUnit::SHoldingSplit split;
    m_Agent->SelectHoldingDivisions(split, 0);
    EXPECT_FALSE(abroad.IsAIHoldingPosition());
    EXPECT_FALSE(garrison.IsAIHoldingPosition());
    EXPECT_EQ(split.m_Holders, (std::vector<CArmy*>{&atFront, &militia}));
    // The hold figure is the share of all four divisions, not the length of the holder list, which
    // the two records limit to 2.
    EXPECT_EQ(split.m_Hold, 4);
}

TEST_F(AIFrontOperationsTest, AnOffensiveLandMassShortOfHoldersTakesNoArmour)
{
    CArmy& armour = Division(1, "armor_brigade");
    CArmy& infantry = Division(2);
    // The armour stands first in the list, so taking divisions in list order would pick it. With
    // no marks set beforehand, the one holder has to be newly chosen.
    m_Agent->m_Divisions = {&armour, &infantry};
    m_Agent->m_Offensive = true;
    AddTarget(3, 30.0F);
    CAIUnit::SHoldingSplit split;
    m_Agent->SelectHoldingDivisions(split, 0);
    EXPECT_EQ(split.m_Holders, (std::vector<CArmy*>{&infantry}));
    EXPECT_TRUE(infantry.IsAIHoldingPosition());
    EXPECT_FALSE(armour.IsAIHoldingPosition());
}

TEST_F(AIFrontOperationsTest, TheNearestHolderFillsEachRecordAndAFilledRecordKeepsItsOwn)
{
    CArmy& rear = Division(1);
    CArmy& near = Division(2);
    std::vector<std::unique_ptr<SFrontEntry>> front;
    // Record order matters: the division at 2 is the nearer one to both 3 and 8, and goes to 3
    // because that record is filled first. With two holders for two records each takes one.
    front.push_back(Record(Province(3), 30.0F));
    front.push_back(Record(Province(8), 30.0F));
    EXPECT_TRUE(m_Agent->ReinforceFronts({&rear, &near}, front, 2));
    // Destinations are checked before the commands are taken and run, so they must already be set
    // when the move is ordered.
    EXPECT_EQ(near.GetAIDestination(), 3);
    EXPECT_EQ(rear.GetAIDestination(), 8);
    EXPECT_EQ(front[0]->m_Assigned, 1);
    EXPECT_EQ(front[1]->m_Assigned, 1);
    EXPECT_EQ(TakePosted(), 2);
}

TEST_F(AIFrontOperationsTest, AHolderThatMayNotLeaveStaysAndNoRecordMeansNoMove)
{
    // Province 11 touches only ENG's ground and the sea, so it becomes a GER area of its own, cut
    // off from 3. The areas are rebuilt to reflect that.
    Give(11, Ger());
    ClearOwnerAreas();
    BuildOwnerAreas();
    const struct
    {
        const char* m_Name;
        int m_Location;
        bool m_Threatened;
        bool m_Moves;
    } cases[] = {
        {"from its own area", 2, false, true},
        {"on enemy ground", 4, false, false},
        {"from an own area outside the theatre", 11, false, false},
        {"from a threatened province", 2, true, false},
    };
    for (const auto& c : cases)
    {
        CArmy& holder = Division(c.m_Location);
        // The theatre lists ENG's area alone. Standing inside it does not free the holder at 4,
        // while the one at 2 may go to 3 because both lie in the same area.
        m_Agent->m_TheatreAreas = {&Province(4).GetOwnerArea()};
        m_Agent->m_ThreatenedProvinces.Clear();
        if (c.m_Threatened)
            m_Agent->m_ThreatenedProvinces.AddTail(&Province(c.m_Location));
        std::vector<std::unique_ptr<SFrontEntry>> front;
        front.push_back(Record(Province(3), 30.0F));
        EXPECT_EQ(m_Agent->ReinforceFronts({&holder}, front, 1), c.m_Moves) << c.m_Name;
        EXPECT_EQ(holder.GetAIDestination() == 3, c.m_Moves) << c.m_Name;
        // Empties the queue after each case, so the zero expected at the end speaks for the idle
        // division only.
        TakePosted();
        holder.SetLocation(&Province(5));
    }

    // Holders to place, but no record to place them on.
    CArmy& idle = Division(2);
    std::vector<std::unique_ptr<SFrontEntry>> none;
    EXPECT_FALSE(m_Agent->ReinforceFronts({&idle}, none, 1));
    EXPECT_EQ(TakePosted(), 0);
}

TEST_F(AIFrontOperationsTest, TheStackingLimitHalvesTheInversePenaltyAndCapsTheQuota)
{
    // This is a reference into the global defines, so each write changes the rule for the whole
    // program. The original value must be put back before the test ends.
    auto& penalty = CDefines::GetInstance().GetGroup(
        CDefines::GROUP_MILITARY)[static_cast<std::size_t>(EMilitaryDefine::BASE_STACKING_PENALTY)];
    const std::int32_t original = penalty;
    const struct
    {
        int m_PenaltyRaw;
        int m_Limit;
    } cases[] = {{-50, 10}, {-30, 17}, {-40, 12}, {-200, 2}, {-1000, 0}, {0, 20}, {100, 20}};
    // The limit is 1000 / penalty / 2, with halves rounded to even: 30 gives 16.67 and so 17, 40
    // gives 12.5 and so 12, 1000 gives 0.5 and so 0. A penalty of zero or above gives 20.
    for (const auto& c : cases)
    {
        penalty = c.m_PenaltyRaw;
        EXPECT_EQ(CAIUnit::GetStackingLimit(), c.m_Limit) << c.m_PenaltyRaw;
    }

    // Three holders for one record, but two to a province.
    penalty = -250;
    std::vector<CArmy*> holders = {&Division(1), &Division(2), &Division(6)};
    std::vector<std::unique_ptr<SFrontEntry>> front;
    front.push_back(Record(Province(3), 30.0F));
    EXPECT_TRUE(m_Agent->ReinforceFronts(holders, front, 3));
    penalty = original;
    EXPECT_EQ(front[0]->m_Assigned, 2);
    EXPECT_EQ(TakePosted(), 2);
    // 6 is the farthest from 3.
    EXPECT_EQ(holders[2]->GetAIDestination(), 0);
}

TEST_F(AIFrontOperationsTest, AProvinceWantsATenthOfItsRoadsInFrontDivisions)
{
    const struct
    {
        int m_Infrastructure;
        int m_Local;
        int m_Wanted;
    } cases[] = {
        {1000, 0, 10}, {250, 0, 2}, {350, 0, 4}, {500, 500, 8}, {1000, 500, 10}, {5, 0, 0}, {0, 0, 0},
    };
    // The figures fit ten times the infrastructure, halves to even: 250 gives 2.5 and so 2, 350
    // gives 3.5 and so 4. A local bonus of 500 lifts 500 to 750, hence 8, but cannot lift 1000
    // past the maximum of 1.
    for (const auto& c : cases)
    {
        SetModifier(1, MODIFIER_INFRASTRUCTURE, c.m_Infrastructure);
        SetModifier(1, MODIFIER_LOCAL_INFRASTRUCTURE, c.m_Local);
        EXPECT_EQ(CAIUnit::GetDesiredFrontDivisions(Province(1)), c.m_Wanted)
            << c.m_Infrastructure << " " << c.m_Local;
    }
}

TEST_F(AIFrontOperationsTest, AFitFrontDivisionHoldsBehindARiverOrAgainstManyAndOtherwiseSpreads)
{
    // The cases pin two limits. Condition must lie above 300 thousandths to count as fit, and two
    // enemies hold back a division that stands alone but not one with a partner.
    const struct
    {
        const char* m_Name;
        int m_Condition;
        bool m_River;
        int m_Enemies;
        int m_Partners;
        bool m_Moves;
    } cases[] = {
        {"fit behind a river", 310, true, 0, 0, false},
        {"worn behind a river", 300, true, 0, 0, true},
        {"fit in the open", 310, false, 0, 0, true},
        {"fit and alone against two", 310, false, 2, 0, false},
        {"fit beside one partner against two", 310, false, 2, 1, true},
    };
    m_Agent->m_OuterRing = {&Province(1), &Province(6)};
    for (const auto& c : cases)
    {
        // Set in every case, since the river would otherwise stay in the template. Only the link
        // out of 3, where the division stands, is changed.
        SetAdjacencyType(3, 4, c.m_River ? ADJACENCY_RIVER : ADJACENCY_NONE);
        std::vector<CArmy*> placed;
        for (int i = 0; i < c.m_Enemies; ++i)
            placed.push_back(&Division(4, "infantry_brigade", Eng()));
        for (int i = 0; i < c.m_Partners; ++i)
            placed.push_back(&Division(3));
        CArmy& division = Division(3);
        SetCondition(division, c.m_Condition);
        // The partners are left off this list: they count as company at 3 but get no orders
        // themselves.
        m_Agent->m_FrontDivisions = {&division};
        EXPECT_EQ(m_Agent->SpreadFrontDivisions(), c.m_Moves) << c.m_Name;
        // 2 lies nearer to 3 than 1 or 6 do, but is no ring province.
        EXPECT_EQ(division.GetAIDestination(), c.m_Moves ? 1 : 0) << c.m_Name;
        TakePosted();
        placed.push_back(&division);
        // Clears 3 and 4 of this case's divisions, which would otherwise count as partners or
        // enemies in the next.
        for (CArmy* army : placed)
            army->SetLocation(&Province(5));
    }
}

TEST_F(AIFrontOperationsTest, TheChainEndsAtTheFirstStepThatMoves)
{
    CArmy& reserve = Division(1);
    CArmy& line = Division(8);
    m_Agent->m_Divisions = {&reserve};
    m_Agent->m_FrontDivisions = {&line};
    m_Agent->m_OuterRing = {&Province(6)};
    AddTarget(3, 30.0F);

    // Without entries every division holds: the reserve fills the record
    // at 3, and the front line is not spread in the same run.
    m_Agent->m_RunDaily = true;
    EXPECT_TRUE(m_Agent->RunFrontOperations());
    EXPECT_TRUE(reserve.IsAIHoldingPosition());
    EXPECT_EQ(reserve.GetAIDestination(), 3);
    EXPECT_EQ(line.GetAIDestination(), 0);
    EXPECT_FALSE(m_Agent->m_RunDaily);
    EXPECT_EQ(TakePosted(), 1);

    // No target to hold: the front line spreads.
    m_Agent->m_Targets.clear();
    // The reserve still counts as a holder, but there is no record to fill, so that step reports
    // no move and the chain goes on to the spreading.
    EXPECT_TRUE(m_Agent->RunFrontOperations());
    EXPECT_EQ(line.GetAIDestination(), 6);
}

TEST_F(AIFrontOperationsTest, AProvinceListedTwiceIsFoundByItsFirstEntry)
{
    // The list is not thinned: three provinces give three entries, two of them for 3. The index
    // has to keep the first of these, where a plain overwrite would leave it pointing at the last.
    m_Agent->m_OperationsArea = {&Province(3), &Province(8), &Province(3)};
    CAIUnit::BuildAttackEntries(*m_Agent);
    ASSERT_EQ(m_Agent->m_AttackEntries.size(), 3U);
    // Using at() makes a missing key throw, where the bracket operator would quietly add an empty
    // entry.
    EXPECT_EQ(m_Agent->m_AttackIndex.at(3), m_Agent->m_AttackEntries[0].get());
}
} // namespace ai_unit_front_operations_test
