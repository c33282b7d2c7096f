// Convoy raids fought on the battle tests' map: a fleet beating a convoy
// (ships sunk from the strength lost, the convoy's counts and its owner's
// record, the stand-in fleet gone with its ships, the province's date and the
// history), an air raider's naval bombing beside its own bombing, and the
// queue fought in the order of the raiders' identities, passing over raids
// that no longer hold.

#include "source/combat/combat_fixture.h"

#include "combat/combat_history.h"
#include "combat/combat_manager.h"
#include "combat/convoy_battle.h"
#include "country/convoy.h"
#include "gamestate/current_game_state.h"
#include "institutions/strategic_warfare.h"
#include "orders/order.h"

using namespace combat_test;

namespace
{
class CConvoyServices : public CRecordingServices
{
public:
    void RecordConvoyAttack(const CCountryTag& attacker, const CConvoy&, int transportsSunk,
                            const CCombatant*) const override
    {
        m_Attacks.emplace_back(attacker, transportsSunk);
    }
    mutable std::vector<std::pair<CCountryTag, int>> m_Attacks;
};
} // namespace

class ConvoyBattleTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 }\n"
                  "raider = { type = naval max_strength = 100 maximum_speed = 10 convoy_attack = 100 sea_attack = 1 "
                  "hull = 1 distance = 10 positioning = 0.5 priority = 10 surface_detection = 50 "
                  "default_organisation = 50 }\n"
                  "destroyer = { type = naval max_strength = 100 maximum_speed = 10 sea_attack = 1 hull = 1 "
                  "distance = 10 priority = 10 default_organisation = 50 }\n"
                  "transport_ship = { type = naval transport = yes max_strength = 100 maximum_speed = 10 hull = 1 "
                  "distance = 10 priority = 10 default_organisation = 50 }\n"
                  "naval_bomber = { type = air is_bomber = yes max_strength = 100 maximum_speed = 300 sea_attack = 10 "
                  "surface_detection = 50 default_organisation = 50 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        for (const auto& [define, raw] : m_Defines)
            SetMilitary(define, raw);
        SetCombatServices(&m_Convoys);
        CCurrentGameState::SetInstance(nullptr);
        CCurrentGameState::Get().SetCountries(CCountryDataBase::GetInstance().GetCountries());
        // The game state installs its own services: the test's clock again.
        SetUnitServices(&m_Clock);
        CCombatManager::SetCurrent(&m_Manager);
        DeclareWar("GER", "ENG");
        DeclareWar("FRA", "ENG");
    }
    void TearDown() override
    {
        CCombatManager::SetCurrent(nullptr);
        m_Manager.Clear();
        Province(5).ClearConvoys();
        CCurrentGameState::SetInstance(nullptr);
        for (const auto& entry : m_Defines)
            SetMilitary(entry.first, 0);
        CombatTest::TearDown();
    }
    // An English convoy passing through the sea province; without a route
    // its fleet has a ship per escort and per transport.
    CConvoy& Convoy(int escorts, int transports)
    {
        CConvoy& convoy = Tag("ENG").GetCountry()->AddConvoy(std::make_unique<CConvoy>(Tag("ENG")));
        convoy.SetEscorts(escorts);
        convoy.SetTransports(transports);
        Province(5).AddConvoy(&convoy);
        return convoy;
    }
    static CStrategicImpactList& Impacts() { return Tag("ENG").GetCountry()->GetStrategicWarfare().GetConvoyImpacts(); }
    static int EnglishUnits() { return static_cast<int>(Tag("ENG").GetCountry()->GetUnits().GetUnits().size()); }
    int UnitsAtSea() const
    {
        int count = 0;
        for (const CList<CUnit*>::CNode* node = Province(5).GetUnits().GetHead(); node != nullptr; node = node->GetNext())
            count += node->IsRemoved() ? 0 : 1;
        return count;
    }
    std::vector<const CCombatHistoryEntry*> History() const
    {
        std::vector<const CCombatHistoryEntry*> entries;
        for (const CCombatHistoryEntry* entry : m_Manager.GetHistory().GetEntries())
            entries.push_back(entry);
        return entries;
    }

    CConvoyServices m_Convoys;
    CCombatManager m_Manager;
    const std::vector<std::pair<EMilitaryDefine, int>> m_Defines = {
        {EMilitaryDefine::STRAT_CONVOY_DAMAGE, 1500},
        {EMilitaryDefine::NAVAL_COMBAT_ORG_DICE_SIZE, 4000},
        {EMilitaryDefine::NAVAL_COMBAT_STR_DICE_SIZE, 100000},
        {EMilitaryDefine::NAVAL_COMBAT_STR_DAMAGE_MODIFIER, 1000},
        {EMilitaryDefine::NAVAL_COMBAT_ORG_DAMAGE_MODIFIER, 100},
        {EMilitaryDefine::EXP_GAIN_NAVAL, 1000},
        {EMilitaryDefine::EXP_GAIN_CONVOY_MODIFIER, 1000},
        {EMilitaryDefine::EXP_GAIN_DIV, 1000},
        {EMilitaryDefine::EXP_GAIN_LEADER, 1000},
        {EMilitaryDefine::BOMB_SHIP_DAMAGE_MODIFIER, 5000},
    };
};

// Two raiders with a convoy attack of 100 sink the whole stand-in fleet of a
// destroyer and eight transport ships: 800.000 strength lost by transports
// are 16 sunk, 100.000 by the destroyer 2, the convoy loses all it has, and
// its owner books (16 + 2) x 1.500 halved for the escort (at 100 IC an
// impact counts as given).
TEST_F(ConvoyBattleTest, FleetRaidBeatingAConvoy)
{
    Tag("ENG").GetCountry()->SetTotalIC(100);
    CConvoy& convoy = Convoy(1, 8);
    CUnit& raider = Make(LEVEL_NAVY, 5, "GER", {"raider", "raider"});
    CLeader& admiral = Lead(raider, 2, 1);
    // The hook only queues: nothing is fought before the step's end.
    ASSERT_TRUE(raider.RaidConvoys());
    EXPECT_EQ(EnglishUnits(), 0);
    EXPECT_EQ(convoy.GetTransports(), 8);
    EXPECT_TRUE(History().empty());
    EXPECT_FALSE(m_Manager.GetConvoyRaids().IsEmpty());

    m_Manager.FightConvoyRaids();
    EXPECT_TRUE(m_Manager.GetConvoyRaids().IsEmpty());
    ASSERT_EQ(m_Convoys.m_Attacks.size(), 1u);
    EXPECT_EQ(m_Convoys.m_Attacks[0], std::make_pair(Tag("GER"), 16));
    EXPECT_EQ(convoy.GetTransports(), 0);
    EXPECT_EQ(convoy.GetEscorts(), 0);
    ASSERT_EQ(Impacts().GetImpacts().size(), 1u);
    EXPECT_EQ(Impacts().GetImpacts()[0].m_Value.GetRaw(), 13500);
    EXPECT_EQ(Impacts().GetImpacts()[0].m_Date, m_Clock.m_Date);
    EXPECT_EQ(Province(5).GetLastConvoyAttack(), m_Clock.m_Date);

    // The stand-in fleet and its ships are gone: none kept among the sunk.
    EXPECT_EQ(EnglishUnits(), 0);
    EXPECT_EQ(UnitsAtSea(), 1);
    EXPECT_TRUE(CCurrentGameState::Get().GetSunkShips().empty());

    const std::vector<const CCombatHistoryEntry*> history = History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]->GetKind(), CCombat::KIND_NAVAL);
    EXPECT_TRUE(history[0]->IsConvoy());
    EXPECT_EQ(history[0]->GetAttacker(), Tag("GER"));
    EXPECT_EQ(history[0]->GetDefender(), Tag("ENG"));
    EXPECT_EQ(history[0]->GetLocation(), 5);

    // The raider left the battle and its admiral gained experience while
    // the convoy still had ships.
    EXPECT_FALSE(CCombatUnitOwners().IsInCombat(raider));
    EXPECT_EQ(raider.GetSubUnitCount(), 2);
    EXPECT_GT(admiral.GetCurrentExperience().GetRaw(), 0);
}

// An air raider fights a naval bombing, five times its sea attack against the
// escort; its own bombing steps aside and comes back.
TEST_F(ConvoyBattleTest, AirRaiderFightsANavalBombing)
{
    CConvoy& convoy = Convoy(0, 4);
    CUnit& raider = Make(LEVEL_AIR, 5, "GER", {"naval_bomber", "naval_bomber"});
    raider.SetOrder(COrder::Create(TOKEN_air_convoy_raid, &raider, &Province(5)));
    CCombat& own = NewBattle(CCombat::KIND_NAVAL_BOMBING, 5);
    own.JoinSide(raider, true);

    ASSERT_TRUE(raider.RaidConvoys());
    m_Manager.FightConvoyRaids();
    const std::vector<const CCombatHistoryEntry*> history = History();
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]->GetKind(), CCombat::KIND_NAVAL_BOMBING);
    EXPECT_TRUE(history[0]->IsConvoy());
    EXPECT_EQ(CUnitBattles::GetInstance().GetBombing(raider), &own);
    EXPECT_TRUE(CUnitBattles::GetInstance().GetBattles(raider).empty());
    ASSERT_EQ(m_Convoys.m_Attacks.size(), 1u);
    EXPECT_GE(m_Convoys.m_Attacks[0].second, 1);
    EXPECT_EQ(convoy.GetTransports(), 4 - std::min(4, m_Convoys.m_Attacks[0].second));
    // No escort: the damage is not halved.
    ASSERT_EQ(Impacts().GetImpacts().size(), 1u);
    EXPECT_GT(Impacts().GetImpacts()[0].m_Value.GetRaw(), 0);
    EXPECT_EQ(EnglishUnits(), 0);
    EXPECT_EQ(UnitsAtSea(), 1);
    EXPECT_TRUE(CCurrentGameState::Get().GetSunkShips().empty());
}

// Raids are fought in the order of the raiders' identities, whatever the
// order they were queued in; a raid whose convoy no longer passes there or
// whose raider is gone is passed over.
TEST_F(ConvoyBattleTest, QueuedRaidsFightInIdentityOrder)
{
    CUnit& first = Make(LEVEL_NAVY, 5, "GER", {"raider"});
    CUnit& second = Make(LEVEL_NAVY, 5, "FRA", {"raider"});
    CUnit& gone = Make(LEVEL_NAVY, 5, "FRA", {"raider"});
    CConvoy& a = Convoy(0, 5);
    CConvoy& b = Convoy(0, 5);
    CConvoy& passedBy = Convoy(0, 5);
    CConvoyRaidQueue& queue = m_Manager.GetConvoyRaids();
    queue.Queue(second, b, CFixedPoint(1));
    queue.Queue(first, passedBy, CFixedPoint(1));
    queue.Queue(gone, a, CFixedPoint(1));
    queue.Queue(first, a, CFixedPoint(1));
    Province(5).RemoveConvoy(&passedBy);
    m_Units.Delete(gone);

    m_Manager.FightConvoyRaids();
    ASSERT_EQ(m_Convoys.m_Attacks.size(), 2u);
    EXPECT_EQ(m_Convoys.m_Attacks[0].first, Tag("GER"));
    EXPECT_EQ(m_Convoys.m_Attacks[1].first, Tag("FRA"));
    EXPECT_EQ(passedBy.GetTransports(), 5);
    EXPECT_LT(a.GetTransports(), 5);
    EXPECT_LT(b.GetTransports(), 5);
    EXPECT_EQ(History().size(), 2u);
    EXPECT_EQ(EnglishUnits(), 0);
}

// The game's hour fights the raids its units' step queued, after the unit pass.
TEST_F(ConvoyBattleTest, TheHourFightsTheQueuedRaids)
{
    CCombatManager::SetCurrent(nullptr);
    CCurrentGameState& state = CCurrentGameState::Get();
    CConvoy& convoy = Convoy(0, 4);
    CUnit& raider = Make(LEVEL_NAVY, 5, "GER", {"raider"});
    ASSERT_TRUE(raider.RaidConvoys());
    EXPECT_FALSE(state.GetCombatManager().GetConvoyRaids().IsEmpty());
    state.HourlyTick(state.GetChecksums());
    SetUnitServices(&m_Clock);
    EXPECT_TRUE(state.GetCombatManager().GetConvoyRaids().IsEmpty());
    EXPECT_EQ(state.GetCombatManager().GetHistory().GetEntries().GetSize(), 1);
    EXPECT_LT(convoy.GetTransports(), 4);
    EXPECT_EQ(EnglishUnits(), 0);
}
