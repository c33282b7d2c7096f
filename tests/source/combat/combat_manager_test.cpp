// The combat manager on the battle fixture: the list order and the hourly
// pass, arrivals that join, start or take, the end after peace, the sighting
// test's early answers, the history, the saved block and the status marker.

#include "source/combat/combat_fixture.h"

#include "combat/battle_report.h"
#include "combat/combat_history.h"
#include "combat/combat_manager.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "maths/state_hash.h"
#include "orders/air_order.h"
#include "rules/defines.h"
#include "units/unit_kinds.h"

using namespace combat_test;

namespace
{
// A land battle that records the order of its rounds; a bombing when asked.
class COrderedBattle : public CTestLandCombat
{
public:
    // The vector belongs to the test and is shared by its battles, so it must outlive the pass
    // that fills it.
    COrderedBattle(std::vector<int>* rounds, int number, bool bombing)
        : m_Rounds(rounds), m_Number(number), m_Bombing(bombing)
    {
    }
    bool IsBombing() const override { return m_Bombing; }
    // Replaces the whole round with a note of the number: nothing fights, and returning false
    // leaves the battle in the manager's list.
    bool Update() override
    {
        m_Rounds->push_back(m_Number);
        return false;
    }

private:
    std::vector<int>* m_Rounds;
    int m_Number;
    bool m_Bombing;
};

// A battle whose round ends another battle of the manager, as an on-action
// making peace would.
class CEndingBattle : public CTestLandCombat
{
public:
    // The victim is held as a reference to the test's pointer, so the test can choose it after
    // both battles have been built.
    CEndingBattle(CCombatManager& manager, CCombat*& victim) : m_Manager(manager), m_Victim(victim) {}
    bool Update() override
    {
        if (m_Victim != nullptr)
            m_Manager.EndCombat(*m_Victim);
        // Clearing the shared pointer keeps a later round from ending the same battle twice.
        m_Victim = nullptr;
        return false;
    }

private:
    CCombatManager& m_Manager;
    CCombat*& m_Victim;
};

// Stands in for the message display and keeps two parallel lists, the message type's name and its
// PROV text, with "?" for a message without a type.
class CShownProvincesOutlet : public CBattleReportOutlet
{
public:
    void Show(CMessage message, bool, bool) const override
    {
        m_Shown.push_back(message.GetType() != nullptr ? message.GetType()->GetName() : std::string("?"));
        m_Province.push_back(message.GetTextValue("PROV"));
    }
    // On-actions are swallowed, so no script effect can disturb a test.
    void FireOnAction(std::string_view, const CEventScope&) const override {}
    mutable std::vector<std::string> m_Shown;
    mutable std::vector<std::string> m_Province;
};

// Treats every country as led by a human. Tests install it as a local object in place of m_Clock,
// so they must put m_Clock back before it goes out of scope.
class CHumanClock : public CUnitClock
{
public:
    bool IsComputerControlled(const CCountry&) const override { return false; }
};

class CNoFog : public CProvinceGameView
{
public:
    bool IsFogOfWar() const override { return false; }
};
} // namespace

// Adds a current combat manager and a message recorder to the battle fixture. Provinces 1 and 2
// belong to GER, 3 and 4 to ENG, while FRA holds nothing and serves as the bystander.
class CombatManagerTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        CCombatManager::SetCurrent(&m_Manager);
        SetBattleReportOutlet(&m_Outlet);
        for (int id = 1; id <= 4; ++id)
        {
            const char* holder = id <= 2 ? "GER" : "ENG";
            // Owner and controller are both set. The arrival tests then watch the controller,
            // which is what a conquest changes.
            Province(id).ChangeOwner(Tag(holder));
            Province(id).ChangeController(Tag(holder));
        }
    }
    void TearDown() override
    {
        // The manager's battles refer to units in the country lists, so they are cleared before
        // those lists, and the base class deletes the countries last.
        m_Manager.Clear();
        for (const char* tag : {"GER", "ENG"})
            Tag(tag).GetCountry()->GetUnits().Clear();
        SetBattleReportOutlet(nullptr);
        SetProvinceGameView(nullptr);
        CCombatManager::SetCurrent(nullptr);
        CombatTest::TearDown();
    }
    // A division kept in its country's unit list, as a running game keeps it.
    CUnit& CountryDivision(int location, const char* owner)
    {
        // The steps are those of Make, but the unit ends up in the country's list, so TearDown
        // here frees it rather than m_Units.
        std::unique_ptr<CUnit> unit = CUnit::Create(LEVEL_DIVISION);
        unit->SetOwner(Tag(owner));
        unit->RegisterId(CUnit::TakeNewId());
        std::unique_ptr<CSubUnit> subUnit = CSubUnit::Create(TOKEN_regiment);
        subUnit->SetDefinition(*CSubUnitDataBase::GetInstance().FindByName("infantry_brigade"));
        subUnit->SetStrength(subUnit->GetMaxStrength(false, false));
        subUnit->SetOrganisation(CFixedPoint(50));
        subUnit->RegisterId(CUnit::TakeNewId());
        subUnit->SetName("infantry " + std::to_string(subUnit->GetId().GetId()));
        unit->AddSubUnit(std::move(subUnit));
        unit->RecalculateStats(true);
        unit->SetLocation(&Province(location));
        return Tag(owner).GetCountry()->GetUnits().Add(std::move(unit));
    }
    // Counts the manager's own battles. Those made with NewTestLandBattle are kept by the fixture
    // and do not appear here.
    int CountBattles() const { return m_Manager.GetBattles().GetSize(); }

    CCombatManager m_Manager;
    CShownProvincesOutlet m_Outlet;
};

TEST_F(CombatManagerTest, BombingsRunFirstNewestFirstAndBattlesOldestFirst)
{
    std::vector<int> rounds;
    const struct
    {
        int m_Number;
        // Bombings carry negative numbers, and the two kinds are added alternately, so the
        // expected order cannot come from the order of adding.
        bool m_Bombing;
    } made[] = {{1, false}, {-1, true}, {2, false}, {-2, true}, {3, false}};
    for (const auto& entry : made)
    {
        // The test never deletes the battle: from AddCombat on it belongs to the manager.
        auto* battle = new COrderedBattle(&rounds, entry.m_Number, entry.m_Bombing);
        battle->CreateCombatants();
        battle->SetLocation(&Province(1));
        m_Manager.AddCombat(*battle);
    }
    m_Manager.Update();
    // Added as 1, -1, 2, -2, 3. The later bombing -2 runs before -1, and the battles follow in the
    // order they were added.
    EXPECT_EQ(rounds, (std::vector<int>{-2, -1, 1, 2, 3}));
}

TEST_F(CombatManagerTest, ABattleEndedByAnotherDuringThePassIsPassedOver)
{
    std::vector<int> rounds;
    CCombat* victim = nullptr;
    auto* first = new CEndingBattle(m_Manager, victim);
    auto* second = new COrderedBattle(&rounds, 2, false);
    for (CCombat* battle : {static_cast<CCombat*>(first), static_cast<CCombat*>(second)})
    {
        battle->CreateCombatants();
        battle->SetLocation(&Province(1));
        m_Manager.AddCombat(*battle);
    }
    // Set only now that both battles are in the manager. The first battle sees the change because
    // it holds a reference to this variable.
    victim = second;
    m_Manager.Update();
    // The second battle was in the list when the pass began, yet its round never ran: the first
    // one ended it, which leaves one battle and one history entry.
    EXPECT_TRUE(rounds.empty());
    EXPECT_EQ(CountBattles(), 1);
    EXPECT_EQ(m_Manager.GetHistory().GetEntries().GetSize(), 1);
}

TEST_F(CombatManagerTest, AnArmyTakesAnEmptyEnemyProvinceAtOnceAndTheLoserIsTold)
{
    DeclareWar();
    CUnit& german = Division(3, "GER");
    struct
    {
        const char* m_Player;
        // The number of messages expected when this country is the local player: the loser is told
        // once, a third country hears nothing.
        size_t m_Messages;
    } cases[] = {{"ENG", 1}, {"FRA", 0}};
    for (const auto& entry : cases)
    {
        m_Outlet.m_Shown.clear();
        // The previous case left GER in control, so the province is handed back. Otherwise the
        // second arrival would change nothing and its zero would prove nothing.
        Province(3).ChangeController(Tag("ENG"));
        m_Clock.m_Player = Tag(entry.m_Player);
        m_Manager.HandleUnitArrival(german, Province(3));
        EXPECT_EQ(Province(3).GetController(), Tag("GER")) << entry.m_Player;
        EXPECT_EQ(m_Outlet.m_Shown.size(), entry.m_Messages) << entry.m_Player;
        // No English unit stands there, so the province falls without a battle.
        EXPECT_EQ(CountBattles(), 0);
    }
    // No change, no message.
    m_Outlet.m_Shown.clear();
    m_Clock.m_Player = Tag("GER");
    // GER already controls the province, so this arrival is the case without a change.
    m_Manager.HandleUnitArrival(german, Province(3));
    EXPECT_TRUE(m_Outlet.m_Shown.empty());
}

TEST_F(CombatManagerTest, FleetsAndAirNeverTakeAProvince)
{
    DeclareWar();
    // The province is hostile and empty, the very situation in which a division would take it.
    CUnit& wing = Wing(3, "GER");
    m_Manager.HandleUnitArrival(wing, Province(3));
    CUnit& fleet = Fleet("GER");
    m_Manager.HandleUnitArrival(fleet, Province(5));
    EXPECT_EQ(Province(3).GetController(), Tag("ENG"));
    EXPECT_EQ(CountBattles(), 0);
}

TEST_F(CombatManagerTest, AHostileArmyIsFoughtAndThePeaceEndsTheBattle)
{
    DeclareWar();
    // The English unit is placed without an arrival. Only the German one is reported, and that
    // makes it the attacker.
    CUnit& english = CountryDivision(3, "ENG");
    CUnit& german = CountryDivision(3, "GER");
    m_Manager.HandleUnitArrival(german, Province(3));
    ASSERT_EQ(CountBattles(), 1);
    CCombat& battle = *m_Manager.GetBattles().GetHead()->GetValue();
    EXPECT_TRUE(battle.GetAttacker().HasUnit(german));
    EXPECT_TRUE(battle.GetDefender().HasUnit(english));
    // A defended province does not change hands when the enemy arrives. The battle is created at
    // once but waits for the manager's next pass to start.
    EXPECT_EQ(Province(3).GetController(), Tag("ENG"));
    EXPECT_FALSE(battle.IsStarted());
    // A second arrival joins nothing new.
    m_Manager.HandleUnitArrival(german, Province(3));
    EXPECT_EQ(CountBattles(), 1);

    m_Manager.Update();
    EXPECT_TRUE(battle.IsStarted());
    // The pass that starts the battle also counts as its first hour.
    EXPECT_EQ(battle.GetDuration(), 1);

    // Peace is made by clearing both relations by hand. Nothing ends the battle until the manager
    // is asked to look at the country's combats.
    Tag("GER").GetCountry()->GetRelation(Tag("ENG").GetIndex())->SetWar(nullptr);
    Tag("ENG").GetCountry()->GetRelation(Tag("GER").GetIndex())->SetWar(nullptr);
    m_Manager.EndCountryCombats(Tag("GER").GetCountry());
    EXPECT_EQ(CountBattles(), 0);
    EXPECT_EQ(Province(3).GetBattles().GetSize(), 0);
    // The end must reach three places besides the history: the manager's list, the province's list
    // and the record of which battles a unit is in.
    EXPECT_TRUE(CUnitBattles::GetInstance().GetBattles(german).empty());
    ASSERT_EQ(m_Manager.GetHistory().GetEntries().GetSize(), 1);
    // The battle has left the manager, so these checks read the history entry and no longer use
    // the reference to the battle.
    const CCombatHistoryEntry& entry = *m_Manager.GetHistory().GetEntries().GetHead()->GetValue();
    EXPECT_EQ(entry.GetKind(), 1);
    EXPECT_EQ(entry.GetLocation(), 3);
    EXPECT_EQ(entry.GetAttacker(), Tag("GER"));
    EXPECT_EQ(entry.GetDefender(), Tag("ENG"));
    // At peace nobody takes the province.
    EXPECT_EQ(Province(3).GetController(), Tag("ENG"));
}

// A change of war status flags the country's units that stand where it may
// no longer enter; a unit that may enter keeps its mark, and other
// countries' units wait for their own change.
TEST_F(CombatManagerTest, AtPeaceTheUnitsLeftOnTheFormerEnemysLandAreMarkedOutsideAccess)
{
    // Each province keeps a defender, so that no army takes one.
    CUnit& invader = CountryDivision(3, "GER");
    CUnit& defender = CountryDivision(3, "ENG");
    // Two units stand on their own land and two on the other side's, which lets one call show both
    // who is marked and who is left alone.
    CUnit& home = CountryDivision(1, "GER");
    CUnit& english = CountryDivision(1, "ENG");
    DeclareWar();
    CCountry& germany = *Tag("GER").GetCountry();
    // Called by hand because SetWar only sets the relation. During the war the invader may stand
    // in province 3, so nothing is marked.
    germany.OnWarStatusChanged();
    for (const CUnit* unit : {&invader, &defender, &home, &english})
        EXPECT_FALSE(unit->IsOutsideAccess());

    Tag("GER").GetCountry()->GetRelation(Tag("ENG").GetIndex())->SetWar(nullptr);
    Tag("ENG").GetCountry()->GetRelation(Tag("GER").GetIndex())->SetWar(nullptr);
    germany.OnWarStatusChanged();
    EXPECT_EQ(Province(3).GetController(), Tag("ENG"));
    EXPECT_TRUE(invader.IsOutsideAccess());
    // The English unit in province 1 is on foreign land too, but the call was Germany's and covers
    // German units only.
    for (const CUnit* unit : {&defender, &home, &english})
        EXPECT_FALSE(unit->IsOutsideAccess());

    DeclareWar();
    germany.OnWarStatusChanged();
    // The call sets marks and does not lift them: the invader may enter again, yet it stays
    // marked.
    EXPECT_TRUE(invader.IsOutsideAccess());
}

TEST_F(CombatManagerTest, AnAirUnitThatSeeksNoAirCombatStartsNoAirBattle)
{
    DeclareWar();
    Wing(3, "ENG");
    // Neither wing has an order, so being hostile and in the same province is not enough for an
    // air battle.
    CUnit& german = Wing(3, "GER");
    m_Manager.HandleUnitArrival(german, Province(3));
    EXPECT_EQ(CountBattles(), 0);
}

// A province holds one bombing. A second wing bombing the same province
// joins it when the bombing takes it; when it does not (the struck side has
// no unit to be an enemy of), the wing stays outside rather than starting a
// second bombing, which a saved game would give back in another order.
TEST_F(CombatManagerTest, AProvinceHoldsOneBombing)
{
    DeclareWar();
    // Makes a wing with a bombing order for province 3. The order's current target is set as well,
    // because the order alone does not put the wing over it.
    const auto bomber = [this] {
        CUnit& wing = Wing(3, "GER");
        wing.SetOrder(COrder::Create(TOKEN_strategic_bomb, &wing, &Province(3)));
        // Over its target.
        static_cast<CAirOrder&>(wing.GetOrderForChange()).SetCurrentTarget(&Province(3));
        return &wing;
    };
    CUnit* first = bomber();
    m_Manager.HandleUnitArrival(*first, Province(3));
    // No English unit is present: a bombing needs no defender to start.
    ASSERT_EQ(CountBattles(), 1);
    CCombat* bombing = m_Manager.GetBattles().GetHead()->GetValue();
    ASSERT_EQ(bombing->GetKind(), CCombat::KIND_GROUND_BOMBING);
    EXPECT_EQ(Province(3).GetCurrentBattle(), bombing);

    CUnit* second = bomber();
    m_Manager.HandleUnitArrival(*second, Province(3));
    EXPECT_EQ(CountBattles(), 1);
    // The count alone could hide a wing that had joined, so its own record is checked as well.
    EXPECT_EQ(CUnitBattles::GetInstance().GetBombing(*second), nullptr);
    EXPECT_EQ(Province(3).GetCurrentBattle(), bombing);

    // Once it is over the province may be bombed again.
    m_Manager.EndCombat(*bombing);
    // The old bombing is gone, so the one counted here is new, started by a wing still over the
    // target. The check asks only for a battle, not for a different address, because a freed
    // address may be used again.
    EXPECT_EQ(CountBattles(), 1);
    EXPECT_NE(Province(3).GetCurrentBattle(), nullptr);
}

TEST_F(CombatManagerTest, CanInterceptAFightingTargetOrWithoutFogTakesNoDraw)
{
    DeclareWar();
    CHumanClock human;
    SetUnitServices(&human);
    CUnit& hunter = Fleet("GER");
    CUnit& target = Fleet("ENG");
    CUnit& other = Fleet("ENG");
    CCombat& battle = NewTestLandBattle(5);
    // Both ships are English. The second merely gives the battle a unit on its other side.
    battle.JoinSide(target, false);
    battle.JoinSide(other, true);
    const int before = GetRandomCount();
    EXPECT_TRUE(m_Manager.CanIntercept(hunter, target));
    // An unchanged count shows that the answer came before any draw. A needless draw would shift
    // the results of all later ones.
    EXPECT_EQ(GetRandomCount(), before);
    // Taking the target out of its battle leaves the missing fog as the only reason for the next
    // yes.
    battle.Detach();

    CNoFog noFog;
    SetProvinceGameView(&noFog);
    EXPECT_TRUE(m_Manager.CanIntercept(hunter, target));
    EXPECT_EQ(GetRandomCount(), before);
    SetUnitServices(&m_Clock);
}

// A fleet that left a battle looks for no other until its hours at sea run
// out, before any draw; an air unit has no such wait. The hours are part of
// the state every machine compares.
TEST_F(CombatManagerTest, AFleetFreshFromABattleSightsNothingUntilItsHoursAtSeaRunOut)
{
    DeclareWar();
    CHumanClock human;
    SetUnitServices(&human);
    CUnit& hunter = Fleet("GER");
    CUnit& target = Fleet("ENG");
    CUnit& other = Fleet("ENG");
    CUnit& wing = Wing(5, "GER");
    CCombat& battle = NewTestLandBattle(5);
    battle.JoinSide(target, false);
    battle.JoinSide(other, true);
    const auto hashOf = [](const CUnit& unit) {
        CStateHash hash;
        unit.Hash(hash);
        return hash.Get();
    };
    // The hash of a fleet with no hours at sea, the reference for both comparisons below.
    const std::uint64_t idle = hashOf(hunter);
    hunter.StopAttacking(false);
    const int hours = hunter.AsNavy()->GetAtSea();
    ASSERT_GE(hours, 1);
    ASSERT_LE(hours, 15);
    EXPECT_NE(hashOf(hunter), idle);
    // Read after StopAttacking, so that draws made there are not counted against CanIntercept.
    const int before = GetRandomCount();
    // Tries the full wait and its last hour: with 1 hour left the fleet is still blocked, and at 0
    // it is free.
    for (const int left : {hours, 1})
    {
        hunter.AsNavy()->SetAtSea(left);
        EXPECT_FALSE(m_Manager.CanIntercept(hunter, target)) << left;
        // The target is already fighting, so the wing finds it without a draw. This shows that the
        // hunter's refusal comes from its hours and not from the target.
        EXPECT_TRUE(m_Manager.CanIntercept(wing, target)) << left;
    }
    hunter.AsNavy()->SetAtSea(0);
    EXPECT_TRUE(m_Manager.CanIntercept(hunter, target));
    EXPECT_EQ(GetRandomCount(), before);
    // With the hours back at 0 the hash matches again, so they are the only hashed state that
    // leaving the battle changed.
    EXPECT_EQ(hashOf(hunter), idle);
    battle.Detach();
    SetUnitServices(&m_Clock);
}

// A convoy attacked today or yesterday where the target fleet lies makes it
// easier to find, by the define's factor; an older attack changes nothing.
TEST_F(CombatManagerTest, ARecentConvoyAttackHelpsToFindTheFleet)
{
    // Ships that see a little: a sighting depends on the factor alone.
    WriteReal(m_Base / "units" / "types.txt",
              "spotter = { type = naval max_strength = 100 maximum_speed = 10 sea_attack = 1 hull = 1 distance = 10 "
              "priority = 10 surface_detection = 1 default_organisation = 50 }\n");
    // The file has been rewritten, so the types are loaded again before any unit uses them. Make
    // would not find the spotter otherwise.
    CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
    DeclareWar();
    CHumanClock human;
    SetUnitServices(&human);
    CUnit& hunter = Make(LEVEL_NAVY, 5, "GER", {"spotter"});
    CUnit& target = Make(LEVEL_NAVY, 5, "ENG", {"spotter"});
    // A reference into the live table: assigning to it changes what the manager reads. TearDown
    // does not reset this define, so the test restores it at the end.
    std::int32_t& factor = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY)[static_cast<std::size_t>(
        EMilitaryDefine::NAVAL_INTERCEPTION_AFTER_ATTACK_FACTOR)];
    const std::int32_t saved = factor;
    const auto sightings = [&](int daysAgo, std::int32_t value) {
        factor = value;
        Province(5).SetLastConvoyAttack(COrvDate::FromHours(human.m_Date.GetHours() - daysAgo * 24));
        // Each call replays the same draws, so two results can differ only through the factor or
        // the age of the attack. The 20 trials within a call run on through one sequence.
        SetRandomSeed(99);
        SetRandomCount(0);
        RestoreRandom();
        std::vector<bool> seen;
        for (int trial = 0; trial < 20; ++trial)
            seen.push_back(m_Manager.CanIntercept(hunter, target));
        return seen;
    };
    const std::vector<bool> always(20, true);
    const std::vector<bool> never(20, false);
    // Today and yesterday both count. A huge factor finds the fleet in all 20 trials and a factor
    // of 0 in none.
    for (const int daysAgo : {0, 1})
    {
        EXPECT_EQ(sightings(daysAgo, 100000000), always) << daysAgo;
        EXPECT_EQ(sightings(daysAgo, 0), never) << daysAgo;
    }
    // At two days the factor must have no effect, so the extreme values have to give exactly the
    // sightings of an ordinary 1000.
    EXPECT_EQ(sightings(2, 100000000), sightings(2, 1000));
    EXPECT_EQ(sightings(2, 0), sightings(2, 1000));
    factor = saved;
    SetUnitServices(&m_Clock);
}

TEST_F(CombatManagerTest, HistoryKeepsAWeekAndDropsTheFuture)
{
    CCombatHistory history;
    CCombat& battle = NewTestLandBattle(3);
    const COrvDate made("1940.5.10.6");
    history.AddEntry(battle, made);
    // A week is 7 * 24 = 168 hours and the limit is inclusive: at 168 the entry stays, at 169 it
    // goes.
    history.Purge(COrvDate::FromHours(made.GetHours() + 168));
    EXPECT_EQ(history.GetEntries().GetSize(), 1);
    history.Purge(COrvDate::FromHours(made.GetHours() + 169));
    EXPECT_EQ(history.GetEntries().GetSize(), 0);

    history.AddEntry(battle, made);
    // The purge date lies one hour before the entry's own, so the entry is in the future and is
    // dropped, however recent it is.
    history.Purge(COrvDate::FromHours(made.GetHours() - 1));
    EXPECT_EQ(history.GetEntries().GetSize(), 0);

    const std::string empty = script_test::WriteToMemory(CStream::TYPE_TEXT, [&history](CWriter& writer) {
        writer.WriteObjectMember(TOKEN_history, history);
    });
    // The search starts at position 8, past the block's own 7-letter key, so a match would mean
    // that an inner list was written for an empty history.
    EXPECT_EQ(empty.find("history", 8), std::string::npos) << empty;
}

TEST_F(CombatManagerTest, HistoryEntriesConcernTheirSidesAndTheirEnemies)
{
    DeclareWar();
    CUnit& german = Division(3, "GER");
    CUnit& english = Division(3, "ENG");
    CCombat& battle = NewTestLandBattle(3);
    battle.JoinSide(german, true);
    battle.JoinSide(english, false);
    const CCombatHistoryEntry entry(battle, COrvDate("1940.5.10.6"));
    // The entry is questioned after the units have left the battle, so it must rely on what it
    // kept when it was made.
    battle.Detach();
    const struct
    {
        const char* m_Country;
        bool m_Concerned;
    } cases[] = {{"GER", true}, {"ENG", true}, {"FRA", false}};
    for (const auto& c : cases)
        EXPECT_EQ(entry.ConcernsCountry(Tag(c.m_Country).GetIndex()), c.m_Concerned) << c.m_Country;
    // FRA at war with ENG counts the defender as its enemy.
    DeclareWar("FRA", "ENG");
    // The same entry answered no for FRA above. The relation is therefore looked up when asked,
    // not fixed when the entry is made.
    EXPECT_TRUE(entry.ConcernsCountry(Tag("FRA").GetIndex()));
}

TEST_F(CombatManagerTest, TheCombatBlockWithHistoryRoundTripsInTextAndBinary)
{
    DeclareWar();
    Division(3, "ENG");
    CUnit& german = Division(3, "GER");
    m_Manager.HandleUnitArrival(german, Province(3));
    m_Manager.Update();
    ASSERT_EQ(CountBattles(), 1);
    CCombat& ended = NewTestLandBattle(4);
    // The entry is made from a battle the manager does not hold, so the list and the history are
    // filled independently.
    m_Manager.GetHistory().AddEntry(ended, COrvDate("1940.5.10.6"));
    m_Manager.SetLastBattleFigures({1, 2, 3, 4, 5, 6});
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const auto write = [this, mode] {
            return script_test::WriteToMemory(mode, [this](CWriter& writer) {
                writer.WriteObjectMember(TOKEN_combat, m_Manager);
            });
        };
        // The binary round writes what the text round has read back, so anything lost in the first
        // would also be missing in the second.
        const std::string bytes = write();
        m_Manager.Clear();
        // Clear must also take the battle out of the province. Otherwise reading it back would
        // leave two there instead of one.
        EXPECT_EQ(Province(3).GetBattles().GetSize(), 0);
        std::unique_ptr<CReader> reader = MakeReader(bytes, mode);
        ASSERT_TRUE(reader->NextMember());
        reader->ReadBlock(m_Manager);
        EXPECT_EQ(CountBattles(), 1);
        EXPECT_EQ(Province(3).GetBattles().GetSize(), 1);
        EXPECT_TRUE(m_Manager.HasReadLastBattle());
        EXPECT_EQ(m_Manager.GetLastBattleFigures()[5], 6);
        // Writing again and comparing the bytes covers the members that have no check of their
        // own.
        EXPECT_EQ(write(), bytes) << mode;
    }
}

TEST_F(CombatManagerTest, SavedHistoryEntriesOutsideTheTablesAreDropped)
{
    // The check is installed before the read because it is applied to entries as they come in.
    // Here it accepts kinds 1 to 6 and locations 1 to 5.
    m_Manager.GetHistory().SetEntryCheck([](const CCombatHistoryEntry& entry) {
        return entry.GetKind() >= 1 && entry.GetKind() <= 6 && entry.GetLocation() >= 1 && entry.GetLocation() <= 5;
    });
    // The first entry passes the check despite its unknown tag, which reads as "---". The second
    // fails on type 7 and the third on location 99, so one entry remains and two lines are logged.
    std::unique_ptr<CReader> reader = MakeReader(
        "combat = { history = { history = { { location = 3 type = 1 attacker = \"XYZ\" } { location = 3 type = 7 } "
        "{ location = 99 type = 2 } } } }",
        CStream::TYPE_TEXT);
    ASSERT_TRUE(reader->NextMember());
    reader->ReadBlock(m_Manager);
    ASSERT_EQ(m_Manager.GetHistory().GetEntries().GetSize(), 1);
    EXPECT_EQ(m_Manager.GetHistory().GetEntries().GetHead()->GetValue()->GetAttacker().ToString(), "---");
    EXPECT_EQ(CountLogged("Combat history: an entry"), 2);
}

TEST_F(CombatManagerTest, StatusMarkerFramesAndPercent)
{
    const struct
    {
        int m_Share;
        bool m_Defends;
        // Frames 0 and 2 swap with the side: a share of 661 gives the defender 2 and the attacker
        // 0, while 330 gives the reverse. At 660 both still see the middle frame 1.
        int m_Frame;
    } cases[] = {{660, true, 1}, {660, false, 1}, {661, true, 2}, {661, false, 0}, {330, true, 0}, {330, false, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(GetStatusMarkerFrame(c.m_Share, c.m_Defends), c.m_Frame) << c.m_Share << " " << c.m_Defends;
    // The share is in thousandths and the percent is cut, not rounded: 667 gives 66, not 67.
    EXPECT_EQ(GetStatusMarkerPercent(667), 66);
}
