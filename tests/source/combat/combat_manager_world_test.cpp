// Battles on the tiny world: two neighbours at war with armies of both in a
// border province and one army in an empty enemy province. Ten days give the
// same hourly hashes and save with one worker thread and with four, and a
// game saved mid-battle and read into a fresh game fights the battle to the
// same end and history as the straight run.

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
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "support/test_screen.h"
#include "tools/worldgen/local_session_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_owners.h"

#include <gtest/gtest.h>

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
        SetUnitOwners(nullptr);
        LocalSessionWorldTest::TearDown();
    }
    static bool IsLand(const CProvince* province)
    {
        return province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr &&
               province->GetTemplate()->IsLand();
    }

    static CUnit& Make(CCountry& country, const CSubUnitDefinition& type, CProvince& where, int count)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->SetOwner(country.GetTag());
        unit->RegisterId(CUnit::TakeNewId());
        for (int i = 0; i < count; ++i)
        {
            std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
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

INSTANTIATE_TEST_SUITE_P(Worlds, CombatManagerWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
