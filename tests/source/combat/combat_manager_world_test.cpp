// Battles on the tiny world: two neighbours at war with armies of both in a
// border province and one army in an empty enemy province. Ten days give the
// same hourly hashes and save with one worker thread and with four, and a
// game saved mid-battle and read into a fresh game fights the battle to the
// same end and history as the straight run. The army sent on from the empty
// province marches as the serial walk has it when the unit step takes its
// speed from the intent pass, and when that intent is made wrongly. A unit
// the walk passes by as quiet would have changed nothing in its step.

#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combatant.h"
#include "commands/command_registry.h"
#include "country/country.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "net/session.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "support/test_screen.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_hour_intent.h"
#include "units/unit_owners.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
class CombatManagerWorldTest : public LocalSessionWorldTest
{
protected:
    void SetUp() override
    {
        LocalSessionWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        SetUnitOwners(&GetCombatManagerOwners());
    }
    void TearDown() override
    {
        if (CCurrentGameState* state = CCurrentGameState::Peek())
            state->Reset();
        CUnitHourIntents::SetEnabled(true);
        CUnitHourIntents::SetMispredictedUnit(nullptr);
        SetUnitOwners(nullptr);
        LocalSessionWorldTest::TearDown();
    }
    static bool IsLand(const CProvince* province)
    {
        return province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
               province->GetTemplate()->IsLand();
    }

    static CUnit& Make(CCountry& country, const CSubUnitDefinition& type, CProvince& where, int count,
                       int level = LEVEL_DIVISION, int subUnitToken = TOKEN_regiment)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(country.GetTag());
        unit->RegisterId(CUnit::TakeNewId());
        for (int i = 0; i < count; ++i)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(subUnitToken);
            subUnit->SetDefinition(type);
            subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
            subUnit->SetOrganisation(subUnit->GetMaxOrganisation(true, true));
            subUnit->RegisterId(CUnit::TakeNewId());
            subUnit->SetName("regiment " + std::to_string(subUnit->GetId().GetId()));
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->RecalculateStats(true);
        unit->SetSupplies(CFixedPoint(1));
        unit->SetFuel(CFixedPoint(1));
        unit->SetName(country.GetTag().ToString() + " " + std::to_string(unit->GetId().GetId()));
        unit->SetLocation(&where);
        return country.GetUnits().Add(std::move(unit));
    }

    // The fixture's game before its first hour.
    void StartBattleGame()
    {
        CCurrentGameState::SetInstance(nullptr);
        ASSERT_TRUE(State().SetUpAtStart(""));
        SetUnitOwners(&GetCombatManagerOwners());
        CUnit::SetCounter(1);
        SetRandomSeed(4242);
        SetRandomCount(0);
        RestoreRandom();
        State().RefreshChecksums();
        State().SetDate(COrvDate("1936.1.1"));
        // A border province a of X next to b of Y, and c of Y bordering neither.
        CProvince* a = nullptr;
        CProvince* b = nullptr;
        CProvince* c = nullptr;
        for (CProvince* province : State().GetProvinces())
        {
            if (!IsLand(province) || a != nullptr)
                continue;
            for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
                if (CProvince* other = State().GetProvince(adjacency.m_Neighbour); IsLand(other) && other != province)
                {
                    a = province;
                    b = other;
                    break;
                }
        }
        ASSERT_NE(a, nullptr);
        for (CProvince* province : State().GetProvinces())
            if (IsLand(province) && province != a && province != b &&
                !province->GetTemplate()->IsAdjacentTo(a->GetProvinceID()) &&
                !province->GetTemplate()->IsAdjacentTo(b->GetProvinceID()))
            {
                c = province;
                break;
            }
        ASSERT_NE(c, nullptr);
        std::vector<CCountry*> countries;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel())
                countries.push_back(country);
        ASSERT_GE(countries.size(), 2u);
        CCountry& x = *countries[0];
        CCountry& y = *countries[1];
        a->ChangeOwner(x.GetTag());
        a->ChangeController(x.GetTag());
        for (CProvince* province : {b, c})
        {
            province->ChangeOwner(y.GetTag());
            province->ChangeController(y.GetTag());
        }
        State().SetLocalTag(y.GetTag());
        auto* war = new CWar;
        State().AddActiveWar(war);
        war->AddAttacker(false, false, x.GetTag());
        war->AddDefender(false, false, y.GetTag());
        x.UpdateWarStatus(false, false);
        y.UpdateWarStatus(false, false);

        const CSubUnitDefinition* land = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
        ASSERT_NE(land, nullptr);
        for (int i = 0; i < 6; ++i)
        {
            Make(y, *land, *b, 3);
            Make(x, *land, *b, 3);
        }
        Make(x, *land, *c, 1);
        m_Contested = b;
        m_Empty = c;
        m_Attacker = x.GetTag();
        State().SetSpeed(CGameState::FASTEST_SPEED);
    }
    void Run(int hours, std::vector<std::uint64_t>& hashes)
    {
        const std::size_t wanted = hashes.size() + static_cast<std::size_t>(hours);
        while (hashes.size() < wanted)
        {
            const std::int32_t before = State().GetDate().GetHours();
            State().AdvanceClock(0.016f);
            m_Session->Update();
            if (State().GetDate().GetHours() != before)
                hashes.push_back(State().GetStateHash());
        }
    }
    // The saved game's "combat" block.
    static std::string CombatBlock(const std::string& save)
    {
        const std::size_t start = save.find("\ncombat=");
        return start == std::string::npos ? std::string() : save.substr(start, save.find("\nactive_war=", start) - start);
    }
    static std::string Save()
    {
        const std::vector<std::uint8_t> bytes = State().WriteSavedGame(false);
        return std::string(bytes.begin(), bytes.end());
    }

    // The attacker's army in the empty province, sent on through two more
    // of the defender's provinces: it marches for days, taking each.
    CUnit& SendMarcherOn()
    {
        CUnit* marcher = nullptr;
        for (CUnit* unit : m_Empty->GetUnits())
            if (unit->GetOwner() == m_Attacker)
                marcher = unit;
        EXPECT_NE(marcher, nullptr);
        std::vector<int> path;
        const CProvince* from = m_Empty;
        while (path.size() < 2)
        {
            const CProvince* next = nullptr;
            for (const SAdjacency& adjacency : from->GetTemplate()->GetAdjacencies())
                if (CProvince* other = State().GetProvince(adjacency.m_Neighbour);
                    IsLand(other) && other != m_Empty && other != m_Contested &&
                    std::find(path.begin(), path.end(), other->GetProvinceID()) == path.end())
                {
                    next = other;
                    break;
                }
            if (next == nullptr)
                break;
            path.push_back(next->GetProvinceID());
            from = next;
        }
        EXPECT_FALSE(path.empty());
        marcher->SetPath(path, true);
        return *marcher;
    }

    CProvince* m_Contested = nullptr;
    CProvince* m_Empty = nullptr;
    CCountryTag m_Attacker;
};
} // namespace

TEST_P(CombatManagerWorldTest, OneThreadAndFourFightTheSameBattles)
{
    std::vector<std::uint64_t> hashes[2];
    std::string saves[2];
    const int settings[2] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(settings[run]);
        StartBattleGame();
        if (HasFatalFailure())
            return;
        Run(24, hashes[run]);
        // The empty province was taken on the first day; the border one is fought over.
        EXPECT_EQ(m_Empty->GetController(), m_Attacker);
        EXPECT_GE(State().GetCombatManager().GetBattles().GetSize() +
                      State().GetCombatManager().GetHistory().GetEntries().GetSize(),
                  1);
        Run(9 * 24, hashes[run]);
        saves[run] = Save();
    }
    ASSERT_EQ(hashes[0].size(), hashes[1].size());
    for (std::size_t hour = 0; hour < hashes[0].size(); ++hour)
        ASSERT_EQ(hashes[0][hour], hashes[1][hour]) << hour;
    EXPECT_EQ(saves[0], saves[1]);
}

TEST_P(CombatManagerWorldTest, AGameSavedMidBattleEndsAsTheStraightRun)
{
    std::vector<std::uint64_t> straight;
    StartBattleGame();
    if (HasFatalFailure())
        return;
    // Both games are taken up as the shell takes them up.
    State().EnterGame();
    // The border battle is decided in its fourth hour: saved two hours in.
    Run(2, straight);
    EXPECT_FALSE(State().GetCombatManager().GetBattles().IsEmpty());
    const std::string midBattle = Save();
    Run(22, straight);
    const std::string dayOne = CombatBlock(Save());
    EXPECT_NE(dayOne.find("end_date"), std::string::npos) << dayOne;
    Run(9 * 24, straight);
    const std::string expected = Save();

    StartBattleGame();
    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(midBattle.begin(), midBattle.end()), "mid_battle", error))
        << error;
    State().EnterGame();
    EXPECT_EQ(CombatBlock(Save()), CombatBlock(midBattle));
    EXPECT_EQ(State().GetCombatManager().GetBattles().GetSize(), 1);
    std::vector<std::uint64_t> loaded;
    Run(22, loaded);
    EXPECT_EQ(CombatBlock(Save()), dayOne);
    Run(9 * 24, loaded);
    // The battle and the history end as the straight run's. (The rest of the
    // save is not compared: a load loses a country's dated modifiers, which
    // is not the battles' doing.)
    EXPECT_EQ(CombatBlock(Save()), CombatBlock(expected));
    EXPECT_EQ(loaded.size() + 2, straight.size());
}

// The marching army's intent holds while nothing it was read from changes,
// and goes stale with each of its readings.
TEST_P(CombatManagerWorldTest, AnIntentGoesStaleWithWhatItWasReadFrom)
{
    StartBattleGame();
    if (HasFatalFailure())
        return;
    CUnit& marcher = SendMarcherOn();
    if (HasFatalFailure())
        return;
    CCountry& owner = *m_Attacker.GetCountry();
    std::unique_ptr<CUnit> made = CUnit::Create(LEVEL_CORPS);
    made->SetOwner(m_Attacker);
    made->RegisterId(CUnit::TakeNewId());
    made->SetLocation(m_Empty);
    CUnit& corps = owner.GetUnits().Add(std::move(made));
    marcher.AttachTo(corps);
    ASSERT_EQ(marcher.GetParent(), &corps);
    const std::vector<int> path = marcher.GetPath();

    const struct
    {
        const char* m_Change;
        std::function<void()> m_Apply;
    } changes[] = {
        {"nothing", [] {}},
        {"fuel", [&] { marcher.SetFuel(CFixedPoint::FromRaw(marcher.GetFuel().GetRaw() / 2)); }},
        {"path", [&] { marcher.SetPath({m_Contested->GetProvinceID()}, true); }},
        {"retreat", [&] { marcher.SetRetreating(!marcher.IsRetreating()); }},
        {"access", [&] { marcher.SetOutsideAccess(!marcher.IsOutsideAccess()); }},
        {"place", [&] { marcher.SetLocation(m_Contested); }},
        {"headquarters' place", [&] { corps.SetLocation(m_Contested); }},
        {"headquarters", [&] { marcher.RemoveFromParent(false); }},
        {"next hour", [&] { State().SetDate(COrvDate("1936.1.1.2")); }},
    };
    for (const auto& change : changes)
    {
        marcher.SetLocation(m_Empty);
        corps.SetLocation(m_Empty);
        marcher.SetPath(path, true);
        marcher.SetRetreating(false);
        marcher.SetOutsideAccess(false);
        marcher.SetFuel(CFixedPoint(1));
        marcher.AttachTo(corps);
        State().SetDate(COrvDate("1936.1.1"));
        marcher.PrepareHourIntent();
        change.m_Apply();
        EXPECT_EQ(marcher.IsHourIntentFresh(), std::string(change.m_Change) == "nothing") << change.m_Change;
    }
}

// The marching army's first intent is made wrongly: the step finds it stale
// and works the speed out again, and the days end as the serial walk's, as
// they do with every intent taken.
TEST_P(CombatManagerWorldTest, AMispredictedUnitIsSteppedAsTheSerialWalkSteps)
{
    enum EMode
    {
        SERIAL,
        INTENTS,
        MISPREDICTED,
        MODE_COUNT
    };
    std::vector<std::uint64_t> hashes[MODE_COUNT];
    std::string saves[MODE_COUNT];
    CUnitHourIntents::SCounts counts[MODE_COUNT];
    // Where the army stood at the end, 0 when it is gone.
    int places[MODE_COUNT] = {};
    for (int mode = 0; mode < MODE_COUNT; ++mode)
    {
        CGameState::SetThreadSetting(mode == SERIAL ? 1 : 4);
        StartBattleGame();
        if (HasFatalFailure())
            return;
        CUnit& marcher = SendMarcherOn();
        const CID marcherId = marcher.GetId();
        CUnitHourIntents::SetEnabled(mode != SERIAL);
        CUnitHourIntents::SetMispredictedUnit(mode == MISPREDICTED ? &marcher : nullptr);
        CUnitHourIntents::ResetCounts();
        Run(1, hashes[mode]);
        CUnitHourIntents::SetMispredictedUnit(nullptr);
        Run(3 * 24 - 1, hashes[mode]);
        const auto* last = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(marcherId));
        places[mode] = last != nullptr && last->GetLocation() != nullptr ? last->GetLocation()->GetProvinceID() : 0;
        counts[mode] = CUnitHourIntents::GetCounts();
        saves[mode] = Save();
    }
    // The army marched on: its speed decided the hours.
    EXPECT_NE(places[SERIAL], m_Empty->GetProvinceID());
    EXPECT_EQ(counts[SERIAL].m_Taken + counts[SERIAL].m_Redone + counts[SERIAL].m_PassedBy, 0u);
    EXPECT_GE(counts[INTENTS].m_Taken, 1u);
    EXPECT_GE(counts[MISPREDICTED].m_Redone, counts[INTENTS].m_Redone + 1);
    EXPECT_GE(counts[INTENTS].m_Writers, 1u);
    for (int mode = INTENTS; mode < MODE_COUNT; ++mode)
    {
        ASSERT_EQ(hashes[mode].size(), hashes[SERIAL].size());
        for (std::size_t hour = 0; hour < hashes[SERIAL].size(); ++hour)
            ASSERT_EQ(hashes[mode][hour], hashes[SERIAL][hour]) << mode << " " << hour;
        EXPECT_EQ(saves[mode], saves[SERIAL]) << mode;
        EXPECT_EQ(places[mode], places[SERIAL]) << mode;
    }
}

// The walk passes by the units whose step would change nothing: for each
// unit it calls quiet, the step changes nothing the game's hash holds. The
// armies of both sides in the contested province, the one sent on its way
// and an army whose attack delay runs down are stepped, as is every unit
// while the intents are off.
TEST_P(CombatManagerWorldTest, AUnitPassedByAsQuietWouldChangeNothingInItsStep)
{
    CGameState::SetThreadSetting(1);
    StartBattleGame();
    if (HasFatalFailure())
        return;
    CUnit& marcher = SendMarcherOn();
    std::vector<std::uint64_t> hashes;
    Run(1, hashes);
    // An army of the defender where no unit is, away from the marcher's way.
    CProvince* home = nullptr;
    for (CProvince* province : State().GetProvinces())
        if (IsLand(province) && province->GetUnits().IsEmpty() &&
            std::find(marcher.GetPath().begin(), marcher.GetPath().end(), province->GetProvinceID()) ==
                marcher.GetPath().end())
            home = province;
    ASSERT_NE(home, nullptr);
    CCountry* defender = m_Contested->GetController().GetCountry();
    ASSERT_NE(defender, nullptr);
    Make(*defender, *CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"), *home, 2);
    Run(2, hashes);
    std::vector<CUnit*> units;
    for (CCountry* country : State().GetCountries())
        if (country != nullptr)
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                units.push_back(unit.get());
    int quiet = 0;
    for (CUnit* unit : units)
    {
        if (!unit->IsQuietHour())
            continue;
        ++quiet;
        const std::uint64_t before = State().GetStateHash();
        unit->HourlyUpdate();
        ASSERT_EQ(State().GetStateHash(), before) << unit->GetName();
    }
    EXPECT_GE(quiet, 1);
    for (CUnit* unit : m_Contested->GetUnits())
        EXPECT_FALSE(unit->IsQuietHour()) << unit->GetName();
    if (marcher.GetLocation() != nullptr && marcher.HasPath())
        EXPECT_FALSE(marcher.IsQuietHour());
    for (CUnit* unit : units)
        if (unit->IsQuietHour() && unit->AsArmy() != nullptr)
        {
            unit->SetAttackDelayValue(CFixedPoint(1));
            EXPECT_FALSE(unit->IsQuietHour());
            unit->SetAttackDelayValue(CFixedPoint());
            CUnitHourIntents::SetEnabled(false);
            EXPECT_FALSE(unit->IsQuietHour());
            CUnitHourIntents::SetEnabled(true);
            // An order without a target plans no path: the order alone
            // keeps the unit from being passed by, until it is taken back.
            unit->SetOrder(COrder::Create(TOKEN_move_order, unit, nullptr));
            ASSERT_TRUE(unit->GetOrder().IsAssigned());
            ASSERT_FALSE(unit->HasPath());
            EXPECT_FALSE(unit->IsQuietHour());
            unit->SetOrder(nullptr);
            EXPECT_TRUE(unit->IsQuietHour());
            break;
        }
}

// An enemy fleet in the strait's sea closes the crossing to an army: the army
// stops on the shore in its first hour whether its step was worked out in
// the step or taken from its intent.
TEST_P(CombatManagerWorldTest, AStraitAnEnemyFleetHoldsStaysClosedToAnIntent)
{
    for (const bool intents : {false, true})
    {
        CGameState::SetThreadSetting(intents ? 4 : 1);
        StartBattleGame();
        if (HasFatalFailure())
            return;
        CProvince* shore = nullptr;
        CProvince* across = nullptr;
        CProvince* sea = nullptr;
        for (CProvince* province : State().GetProvinces())
        {
            if (!IsLand(province) || province == m_Contested || province == m_Empty || shore != nullptr)
                continue;
            for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
            {
                CProvince* other = State().GetProvince(record.m_Neighbour);
                CProvince* through = record.m_Through != 0 ? State().GetProvince(record.m_Through) : nullptr;
                if (record.m_Type == ADJACENCY_SEA && through != nullptr && !IsLand(through) && IsLand(other) &&
                    other != m_Contested && other != m_Empty)
                {
                    shore = province;
                    across = other;
                    sea = through;
                    break;
                }
            }
        }
        if (shore == nullptr)
            GTEST_SKIP() << "the world has no strait between two land provinces";
        CCountry& x = *m_Attacker.GetCountry();
        CCountry* y = m_Contested->GetController().GetCountry();
        ASSERT_NE(y, nullptr);
        for (CProvince* province : {shore, across})
        {
            province->ChangeOwner(x.GetTag());
            province->ChangeController(x.GetTag());
        }
        const CSubUnitDefinition* land = CSubUnitDataBase::GetInstance().FindByName("infantry_brigade");
        const CSubUnitDefinition* ship = nullptr;
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
            ship = ship == nullptr && type->IsNaval() ? type : ship;
        ASSERT_NE(land, nullptr);
        ASSERT_NE(ship, nullptr);
        Make(*y, *ship, *sea, 1, LEVEL_NAVY, TOKEN_ship);
        CUnit& army = Make(x, *land, *shore, 1);
        army.SetPath({across->GetProvinceID()}, true);
        CUnitHourIntents::SetEnabled(intents);
        CUnitHourIntents::ResetCounts();
        std::vector<std::uint64_t> hashes;
        Run(1, hashes);
        EXPECT_EQ(army.GetLocation(), shore) << intents;
        EXPECT_TRUE(army.GetPath().empty()) << intents;
        EXPECT_EQ(CUnitHourIntents::GetCounts().m_Taken >= 1, intents);
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, CombatManagerWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
