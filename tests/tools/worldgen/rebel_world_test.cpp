// Rebels in the tiny world's new game: the types load, the history's rising
// founds a faction on the first day, factions raise and name armies, judge
// friends, keep and hand back provinces, save and load, and refuse hostile
// blocks; risings choose their type and faction; the daily and monthly
// passes; and days run alike at one and four threads and across a save.

#include "area_world_fixture.h"

#include "combat/combat_manager.h"
#include "gamestate/new_game.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "map/adjacency.h"
#include "map/rebel_faction.h"
#include "map/rebel_type.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type.h"
#include "orders/order.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/writer.h"
#include "rules/directory_settings.h"
#include "rules/modifier_key.h"
#include "source/messagehandler/recording_shell.h"
#include "text/text_database.h"
#include "text/text_format.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/unit.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <string>
#include <vector>

using script_test::WriteToMemory;

namespace
{
class RebelWorldTest : public OwnerAreaWorldTest
{
protected:
    // The rebels' targets and friends are chosen among countries at peace;
    // the cases make their own wars.
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }

    void SetUp() override
    {
        OwnerAreaWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(
            CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH));
        // The text reader's report of the tables' last empty row is not ours.
        m_Log.clear();
    }
    void TearDown() override
    {
        CTextDatabase::SetInstance(nullptr);
        CTestScreen::SetCurrent(nullptr);
        State().SetInGameIdler(nullptr);
        CMessageHandler::SetInstance(nullptr);
        State().SetLocalTag(CCountryTag());
        OwnerAreaWorldTest::TearDown();
    }

    static CRebelType& Type(const char* name)
    {
        CRebelType* type = CRebelTypeDataBase::GetInstance().Find(name);
        EXPECT_NE(type, nullptr) << name;
        return *type;
    }

    // A land province in play of the country that is not its capital and
    // holds no unit.
    static CProvince* QuietProvince(const CCountry& country, int skip = 0)
    {
        for (CProvince* province : country.GetOwnedProvinces())
            if (province != nullptr && IsLandInPlay(*province) && province->GetProvinceID() != country.GetCapital() &&
                province->GetUnits().IsEmpty() && province->GetOwnerArea().IsValid() &&
                province->GetController() == province->GetOwner() && skip-- == 0)
                return province;
        return nullptr;
    }

    // Another land province of the country, units or not.
    static CProvince* OtherProvince(const CCountry& country, const CProvince* besides)
    {
        for (CProvince* province : country.GetOwnedProvinces())
            if (province != nullptr && province != besides && IsLandInPlay(*province) &&
                province->GetOwnerArea().IsValid())
                return province;
        return nullptr;
    }

    static std::vector<CCountry*> Landed()
    {
        std::vector<CCountry*> landed;
        for (CCountry* country : Countries())
            if (country->Exists())
                landed.push_back(country);
        return landed;
    }

    static CRebelFaction& Found(const CRebelType& type, CProvince& province, int regiments = 1)
    {
        CRebelFaction* faction = State().CreateRebelFaction(&type, &province, regiments, false, CCountryTag());
        EXPECT_NE(faction, nullptr);
        return *faction;
    }

    static void RunDays(int days)
    {
        for (int hour = 0; hour < days * COrvDate::HOURS_PER_DAY; ++hour)
            State().HourlyTick(State().GetChecksums());
    }

    CRecordingShell& ListenToMessages()
    {
        CTestScreen::SetCurrent(&m_Shell);
        State().SetInGameIdler(&m_Shell);
        CMessageHandler::SetInstance(new CMessageHandler);
        CMessageHandler::GetInstance().LoadMessageTypeFiles();
        return m_Shell;
    }

    CRecordingShell m_Shell;
};

// The world's types load in file order, and the history's rising founded a
// faction of plain rebels with an army on the first day, without an error.
TEST_P(RebelWorldTest, TheHistorysRisingFoundsAFaction)
{
    const CRebelTypeDataBase& types = CRebelTypeDataBase::GetInstance();
    ASSERT_EQ(types.GetCount(), 6);
    EXPECT_EQ(types.GetTypes().front()->GetName(), "nationalist_rebels");
    EXPECT_TRUE(types.Find("partisans")->IsTriggeredOnly());
    EXPECT_TRUE(types.Find("nationalist_rebels")->IsNationArea());
    EXPECT_EQ(types.Find("communist_rebels")->GetUnit()->GetKey(), "infantry_brigade");
    EXPECT_EQ(types.Find("communist_rebels")->GetTitle(), "Communists");

    ASSERT_EQ(State().GetRebelFactions().size(), 1u);
    const CRebelFaction& faction = *State().GetRebelFactions().front();
    EXPECT_EQ(faction.GetType(), types.Find("peasant_rebels"));
    EXPECT_EQ(faction.GetId().GetType(), CRebelFaction::ID_TYPE);
    ASSERT_NE(faction.GetHomeProvince(), nullptr);
    EXPECT_EQ(faction.GetCountryTag(), faction.GetHomeProvince()->GetOwner());
    ASSERT_EQ(faction.GetTargets().size(), 1u);
    EXPECT_EQ(faction.GetTargets().front(), faction.GetHomeProvince()->GetOwner());
    const std::vector<CUnit*> units = faction.GetUnits();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units.front()->GetOwner().ToString(), "REB");
    EXPECT_EQ(units.front()->GetLocation(), faction.GetHomeProvince());
    // Named before the texts were loaded here: the keys stand in.
    EXPECT_EQ(units.front()->GetName(), "1ST peasant_rebels_army");
    EXPECT_EQ(Errors(), "");
}

// 0 regiments raise nothing, 9 raise 4, -2 raise 1; army names count on,
// skipping a number one of the faction's own armies bears; the 11th to the
// 13th take "th".
TEST_P(RebelWorldTest, ArmiesAndTheirNames)
{
    CCountry& country = *Landed().front();
    CProvince* province = QuietProvince(country);
    ASSERT_NE(province, nullptr);
    CRebelFaction& faction = Found(Type("fascist_rebels"), *province, 0);
    EXPECT_TRUE(faction.GetArmies().empty());
    EXPECT_TRUE(faction.SpawnArmy(*province, 0, false, CCountryTag()).IsNull());
    const CID nine = faction.SpawnArmy(*province, 9, false, CCountryTag());
    const CID minus = faction.SpawnArmy(*province, -2, false, CCountryTag());
    const auto unitOf = [](const CID& id) { return dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(id)); };
    ASSERT_NE(unitOf(nine), nullptr);
    ASSERT_NE(unitOf(minus), nullptr);
    EXPECT_EQ(unitOf(nine)->GetSubUnitCount(), 4);
    EXPECT_EQ(unitOf(minus)->GetSubUnitCount(), 1);
    EXPECT_EQ(nine.GetType(), CRebelFaction::ID_TYPE);
    EXPECT_EQ(unitOf(nine)->GetSubUnits().front()->GetId().GetType(), CRebelFaction::ID_TYPE);
    EXPECT_EQ(unitOf(nine)->GetName(), "1st Blackshirt Legion");
    EXPECT_EQ(unitOf(minus)->GetName(), "2nd Blackshirt Legion");
    // Regiment names are unique within the faction.
    std::set<std::string> regiments;
    for (const CUnit* unit : faction.GetUnits())
        for (const auto& regiment : unit->GetSubUnits())
            EXPECT_TRUE(regiments.insert(regiment->GetName()).second) << regiment->GetName();
    // A number an army of the faction bears is skipped.
    unitOf(minus)->SetName("3rd Blackshirt Legion");
    EXPECT_EQ(faction.MakeArmyName(), "2nd Blackshirt Legion");
    faction.SpawnArmy(*province, 1, false, CCountryTag());
    EXPECT_EQ(faction.MakeArmyName(), "4th Blackshirt Legion");
    for (int n = 5; n <= 12; ++n)
        faction.SpawnArmy(*province, 1, false, CCountryTag());
    std::vector<std::string> names;
    for (const CUnit* unit : faction.GetUnits())
        names.push_back(unit->GetName());
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[1], "3rd Blackshirt Legion");
    EXPECT_EQ(names[2], "2nd Blackshirt Legion");
    EXPECT_EQ(names[3], "4th Blackshirt Legion");
    EXPECT_EQ(names[10], "11th Blackshirt Legion");
    faction.SpawnArmy(*province, 1, false, CCountryTag());
    EXPECT_EQ(faction.GetUnits().back()->GetName(), "12th Blackshirt Legion");
    EXPECT_EQ(faction.MakeArmyName(), "13th Blackshirt Legion");
    // Another faction's names do not count.
    CProvince* other = QuietProvince(*Landed().back());
    ASSERT_NE(other, nullptr);
    CRebelFaction& second = Found(Type("fascist_rebels"), *other, 1);
    ASSERT_NE(&second, &faction);
    EXPECT_EQ(second.GetUnits().front()->GetName(), "1st Blackshirt Legion");
}

// Targets are kept by country index; a faction without targets counts every
// country as friendly and may take no province.
TEST_P(RebelWorldTest, TargetsAndFriends)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 2u);
    CRebelFaction faction;
    CProvince* province = QuietProvince(*landed[0]);
    ASSERT_NE(province, nullptr);
    EXPECT_TRUE(faction.IsFriendly(landed[0]->GetTag()));
    EXPECT_FALSE(faction.IsValidTarget(*province));
    faction.AddTarget(landed[0]->GetTag());
    faction.AddTarget(CCountryTag("XYZ", landed[0]->GetTag().GetIndex()));
    faction.AddTarget(landed[1]->GetTag());
    ASSERT_EQ(faction.GetTargets().size(), 2u);
    EXPECT_EQ(faction.GetTargets()[0].ToString(), landed[0]->GetTag().ToString());
    EXPECT_FALSE(faction.IsFriendly(landed[0]->GetTag()));
    EXPECT_TRUE(faction.IsValidTarget(*province));
    // At peace with the targets: no friend.
    ASSERT_GE(landed.size(), 3u);
    EXPECT_FALSE(faction.IsFriendly(landed[2]->GetTag()));
    MakeWar(*landed[2], *landed[0]);
    EXPECT_FALSE(faction.IsFriendly(landed[2]->GetTag()));
    MakeWar(*landed[2], *landed[1]);
    EXPECT_TRUE(faction.IsFriendly(landed[2]->GetTag()));
}

// The controller's player hears of the rising, the player whose partisans
// rose hears of them, a third player hears nothing.
TEST_P(RebelWorldTest, RisingMessagesGoToTheConcernedPlayerOnly)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 3u);
    CRecordingShell& shell = ListenToMessages();
    CProvince* province = QuietProvince(*landed[0]);
    ASSERT_NE(province, nullptr);
    const struct
    {
        const CCountry* local;
        bool partisans;
        const char* type;
    } cases[] = {
        {landed[0], false, "REVOLT"},
        {landed[1], true, "PARTISANS"},
        {landed[2], false, nullptr},
    };
    for (const auto& c : cases)
    {
        State().SetLocalTag(c.local->GetTag());
        shell.m_Logged.clear();
        if (c.partisans)
            State().CreateRebelFaction(&Type("partisans"), province, 1, true, landed[1]->GetTag());
        else
            State().CreateRebelFaction(&Type("fascist_rebels"), province, 1, false, CCountryTag());
        if (c.type == nullptr)
        {
            EXPECT_TRUE(shell.m_Logged.empty());
            continue;
        }
        ASSERT_EQ(shell.m_Logged.size(), 1u) << c.type;
        EXPECT_EQ(shell.m_Logged[0]->GetType()->GetName(), c.type);
        EXPECT_EQ(shell.m_Logged[0]->GetTextValue("PROV"), province->GetName());
    }
    // The partisans' army belongs to the country they rose for.
    const CRebelFaction& partisans = *State().GetRebelFactions()[State().GetRebelFactions().size() - 2];
    EXPECT_EQ(partisans.GetCountryTag(), landed[1]->GetTag());
    EXPECT_EQ(partisans.GetUnits().front()->GetOwner(), landed[1]->GetTag());
}

// The end of a faction removes its armies and hands its provinces back to
// their owners without a history entry.
TEST_P(RebelWorldTest, TheEndHandsBackWithoutHistory)
{
    CCountry& country = *Landed().front();
    CProvince* province = QuietProvince(country);
    ASSERT_NE(province, nullptr);
    CRebelFaction& faction = Found(Type("communist_rebels"), *province, 2);
    const CCountryTag rebels = CCountryTag::FromText("REB");
    province->ChangeController(rebels, State().GetDate(), false, false, false);
    ASSERT_EQ(faction.GetProvinces(), std::vector<int>{province->GetProvinceID()});
    const std::size_t entries = province->GetHistory().GetEntries().size();
    const CID army = faction.GetArmies().front();
    faction.End();
    EXPECT_EQ(province->GetController(), province->GetOwner());
    EXPECT_EQ(province->GetHistory().GetEntries().size(), entries);
    EXPECT_TRUE(faction.GetProvinces().empty());
    EXPECT_TRUE(faction.GetArmies().empty());
    EXPECT_EQ(CIdRegistry::GetInstance().FindById(army), nullptr);
}

// A faction's block round-trips in text and binary; a block naming no type
// or a province outside the map fails the load and leaves nothing behind.
TEST_P(RebelWorldTest, SaveBlocksRoundTripAndHostileOnesFail)
{
    CCountry& country = *Landed().front();
    CProvince* province = QuietProvince(country);
    ASSERT_NE(province, nullptr);
    CRebelFaction& faction = Found(Type("separatist_rebels"), *province, 2);
    faction.AddTarget(Landed().back()->GetTag());
    // The load replaces the faction: keep its identity.
    const CID id = faction.GetId();
    const std::string before = WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) {
        for (const auto& made : State().GetRebelFactions())
            writer.WriteObjectMember(TOKEN_rebel_faction, *made);
    });
    for (const bool binary : {false, true})
    {
        const std::vector<std::uint8_t> save = State().WriteSavedGame(binary);
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(save, "rebels", error)) << error;
        const std::string after = WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) {
            for (const auto& made : State().GetRebelFactions())
                writer.WriteObjectMember(TOKEN_rebel_faction, *made);
        });
        EXPECT_EQ(after, before) << binary;
        EXPECT_NE(State().FindRebelFactionById(id), nullptr);
    }

    std::vector<std::uint8_t> save = State().WriteSavedGame(false);
    std::string saved(save.begin(), save.end());
    const std::size_t count = State().GetRebelFactions().size();
    const struct
    {
        const char* block;
    } hostile[] = {
        {"rebel_faction = { id = { id = 9000 type = 39 } type = \"no_such_rebels\" province = 1 }\n"},
        {"rebel_faction = { id = { id = 9001 type = 39 } type = \"peasant_rebels\" province = 999999 }\n"},
        {"rebel_faction = { id = { id = 9002 type = 39 } type = \"peasant_rebels\" province = 1 provinces = { 1 "
         "-4 } }\n"},
    };
    for (const auto& h : hostile)
    {
        std::string bad = saved + h.block;
        std::string error;
        EXPECT_FALSE(State().LoadSavedGameBytes(std::vector<std::uint8_t>(bad.begin(), bad.end()), "bad", error))
            << h.block;
        EXPECT_EQ(State().GetRebelFactions().size(), count) << h.block;
        EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(39, 9000)), nullptr);
        EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(39, 9001)), nullptr);
        EXPECT_EQ(CIdRegistry::GetInstance().FindById(CID(39, 9002)), nullptr);
    }
}

// Risings: a triggered-only type only with the tag; a province the rebels
// hold keeps its faction's type; plain rebels reinforce their faction and
// take the new controller as a target, separatists found a new one; a
// rising of 0 regiments raises 1.
TEST_P(RebelWorldTest, RisingsChooseTypeAndFaction)
{
    const std::vector<CCountry*> landed = Landed();
    CProvince* first = QuietProvince(*landed[0]);
    CProvince* second = OtherProvince(*landed[0], first);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    const CRebelTypeDataBase& types = CRebelTypeDataBase::GetInstance();
    EXPECT_NE(ChooseRebelType(types, *first, false, CCountryTag()), types.Find("partisans"));
    EXPECT_EQ(ChooseRebelType(types, *first, true, landed[1]->GetTag()), types.Find("partisans"));

    const std::size_t before = State().GetRebelFactions().size();
    first->StartRevolt(&Type("communist_rebels"), 0, false, CCountryTag());
    ASSERT_EQ(State().GetRebelFactions().size(), before + 1);
    CRebelFaction& plain = *State().GetRebelFactions().back();
    EXPECT_EQ(plain.GetUnits().back()->GetSubUnitCount(), 1);
    EXPECT_EQ(first->GetBaseRevoltRisk().GetRaw(), 0);
    second->StartRevolt(&Type("communist_rebels"), 2, false, CCountryTag());
    EXPECT_EQ(State().GetRebelFactions().size(), before + 1);
    EXPECT_EQ(plain.GetArmies().size(), 2u);

    second->StartRevolt(&Type("separatist_rebels"), 1, false, CCountryTag());
    second->StartRevolt(&Type("separatist_rebels"), 1, false, CCountryTag());
    EXPECT_EQ(State().GetRebelFactions().size(), before + 3);

    // The rebels hold the first province: its rising is of their type.
    first->ChangeController(CCountryTag::FromText("REB"), State().GetDate(), false, false, false);
    EXPECT_EQ(ChooseRebelType(types, *first, false, CCountryTag()), plain.GetType());
    EXPECT_EQ(State().FindRebelFactionOfProvince(first->GetProvinceID()), &plain);
}

// The daily revolt step against fixed draws: every controlled province
// draws once, and a second time when the first falls below 20 x its risk
// (of 10000 for a human, of 20000 for a computer); a second draw that is a
// multiple of 365 starts a rising. Risk 10.000 passes below 200.
TEST_P(RebelWorldTest, TheDailyRevoltStep)
{
    CCountry& country = *Landed().front();
    CProvince* target = QuietProvince(country);
    ASSERT_NE(target, nullptr);
    // Risk 10.000 through the minimum: the stored risk counts only where an
    // enemy holds the province.
    target->GetModifier().SetValue(MODIFIER_MINIMUM_REVOLT_RISK, CFixedPoint(10));
    std::vector<std::int64_t> chances;
    std::size_t at = 0;
    for (CProvince* province : country.GetControlledProvinces())
    {
        if (province == target)
            at = chances.size();
        const std::int64_t risk = std::max<std::int64_t>(
            province->GetRevoltRisk().GetRaw(),
            std::max(province->GetModifier().GetValue(MODIFIER_MINIMUM_REVOLT_RISK).GetRaw(), 0));
        chances.push_back(province->GetOwnerArea().IsValid() ? (risk * 20 + 500) / 1000 : -1);
    }
    ASSERT_EQ(chances[at], 200);
    State().SetGameRunning(true);
    for (const bool human : {false, true})
    {
        const std::uint32_t divisor = human ? 10000 : 20000;
        State().SetController(country.GetTag().GetIndex(),
                              human ? CGameState::CONTROLLER_LOCAL_HUMAN : CGameState::CONTROLLER_AI);
        for (const bool rises : {true, false})
        {
            // A seed under which only the target passes its first draw, and
            // its second draw is (or is not) a multiple of 365.
            std::int32_t seed = 0;
            for (bool found = false; !found;)
            {
                ++seed;
                SetRandomSeed(seed);
                SetRandomCount(0);
                RestoreRandom();
                found = true;
                for (std::size_t n = 0; n < chances.size() && found; ++n)
                {
                    if (chances[n] < 0)
                        continue;
                    const bool passes = static_cast<std::uint32_t>(GetRandom()) % divisor < chances[n];
                    if (passes != (n == at))
                        found = false;
                    else if (passes)
                        found = (static_cast<std::uint32_t>(GetRandom()) % 365 == 0) == rises;
                }
            }
            SetRandomSeed(seed);
            SetRandomCount(0);
            RestoreRandom();
            // A rising founds a faction or reinforces one: either way an army.
            const auto armies = [] {
                std::size_t count = 0;
                for (const auto& faction : State().GetRebelFactions())
                    count += faction->GetArmies().size();
                return count;
            };
            const std::size_t before = armies();
            country.CheckRevolts();
            EXPECT_EQ(armies() > before, rises) << human << rises;
        }
    }
    State().SetGameRunning(false);
    // Not while the game is not running.
    const std::int32_t draws = GetRandomCount();
    country.CheckRevolts();
    EXPECT_EQ(GetRandomCount(), draws);
}

// The daily pass: an army with a path is left alone; a weakened army of a
// smart, reinforcing type finds no target and stays where it may take the
// province; a faction with neither armies nor provinces ends and goes.
TEST_P(RebelWorldTest, TheDailyPass)
{
    CProvince* home = QuietProvince(*Landed().front());
    ASSERT_NE(home, nullptr);
    CRebelFaction& faction = Found(Type("communist_rebels"), *home, 2);
    CUnit* army = faction.GetUnits().front();
    const std::vector<int> path{home->GetTemplate()->GetAdjacencies().front().m_Neighbour};
    army->SetPath(path, true);
    std::int32_t draws = GetRandomCount();
    faction.DailyUpdate();
    EXPECT_EQ(army->GetPath(), path);
    EXPECT_EQ(GetRandomCount(), draws);
    army->CancelMovement(true);

    // 65.9 % of full strength: no target, and the home province may be taken.
    for (const auto& regiment : army->GetSubUnits())
        regiment->SetStrength(CFixedPoint::FromRaw(regiment->GetMaxStrength(false, false).GetRaw() * 659 / 1000));
    EXPECT_EQ(faction.ChooseMoveTarget(*army), nullptr);
    faction.DailyUpdate();
    EXPECT_TRUE(army->GetPath().empty());
    EXPECT_EQ(army->GetLocation(), home);
    EXPECT_FALSE(faction.IsDead());
    // At 66.0 % it looks for a target again.
    for (const auto& regiment : army->GetSubUnits())
        regiment->SetStrength(CFixedPoint::FromRaw(regiment->GetMaxStrength(false, false).GetRaw() * 660 / 1000));
    EXPECT_NE(faction.ChooseMoveTarget(*army), nullptr);

    // With neither armies nor provinces the faction ends and is deleted.
    State().DestroyUnit(*army, false, true);
    for (CUnit* unit : faction.GetUnits())
        State().DestroyUnit(*unit, false, true);
    const CID id = faction.GetId();
    State().UpdateRebelFactionsDaily();
    EXPECT_EQ(State().FindRebelFactionById(id), nullptr);
}

// Rebels that rose against an occupier hand the province they took back to
// its owner, with a history entry, once the owner fights the occupier.
TEST_P(RebelWorldTest, HandBackToAnOwnerAtWarWithTheTargets)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 2u);
    CProvince* province = QuietProvince(*landed[0]);
    ASSERT_NE(province, nullptr);
    province->ChangeController(landed[1]->GetTag(), State().GetDate(), false, false, true);
    CRebelFaction& faction = Found(Type("fascist_rebels"), *province, 1);
    ASSERT_EQ(faction.GetTargets().size(), 1u);
    EXPECT_EQ(faction.GetTargets().front(), landed[1]->GetTag());
    province->ChangeController(CCountryTag::FromText("REB"), State().GetDate(), false, false, false);
    ASSERT_EQ(faction.GetProvinces().size(), 1u);
    faction.DailyUpdate();
    EXPECT_EQ(province->GetController().ToString(), "REB");

    MakeWar(*landed[0], *landed[1]);
    const std::size_t entries = province->GetHistory().GetEntries().size();
    faction.DailyUpdate();
    EXPECT_EQ(province->GetController(), landed[0]->GetTag());
    EXPECT_EQ(province->GetHistory().GetEntries().size(), entries + 1);
    EXPECT_TRUE(faction.GetProvinces().empty());
}

// The same hand-back needs no day of the faction: one of its armies standing
// in the province hands it over at its next arrival (every hour), and keeps
// it while the owner is no friend.
TEST_P(RebelWorldTest, AnArmyInTheProvinceHandsItBackAtOnce)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 2u);
    CProvince* province = QuietProvince(*landed[0]);
    ASSERT_NE(province, nullptr);
    province->ChangeController(landed[1]->GetTag(), State().GetDate(), false, false, true);
    CRebelFaction& faction = Found(Type("fascist_rebels"), *province, 1);
    province->ChangeController(CCountryTag::FromText("REB"), State().GetDate(), false, false, false);
    const std::vector<CUnit*> armies = faction.GetUnits();
    ASSERT_EQ(armies.size(), 1u);
    ASSERT_EQ(armies.front()->GetLocation(), province);
    CCombatManager& combat = State().GetCombatManager();
    combat.HandleUnitArrival(*armies.front(), *province);
    EXPECT_EQ(province->GetController().ToString(), "REB");

    MakeWar(*landed[0], *landed[1]);
    combat.HandleUnitArrival(*armies.front(), *province);
    EXPECT_EQ(province->GetController(), landed[0]->GetTag());
    EXPECT_TRUE(faction.GetProvinces().empty());
}

// The country rebels would free: a country without land that has the
// province as its historical capital (301000) before one that has it only
// as a core (201000), before one whose capital is next door (1000).
TEST_P(RebelWorldTest, TheCountryToFree)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 3u);
    CCountry& keeper = *landed[0];
    CCountry& cored = *landed[1];
    CCountry& capitalled = *landed[2];
    const int capital = capitalled.GetHistoricalCapital();
    ASSERT_NE(capital, 0);
    for (CCountry* country : {&cored, &capitalled})
    {
        std::vector<CProvince*> owned;
        for (CProvince* province : country->GetOwnedProvinces())
            owned.push_back(province);
        for (CProvince* province : owned)
            province->ChangeOwnerAndController(keeper.GetTag(), State().GetDate(), false, true, true);
        ASSERT_EQ(country->GetNumberOfOwnedProvinces(), 0);
    }
    CProvince& seat = *State().GetProvince(capital);
    CProvince* next = nullptr;
    for (const SAdjacency& record : seat.GetTemplate()->GetAdjacencies())
        if (CProvince* around = State().GetProvince(record.m_Neighbour);
            around != nullptr && IsLandInPlay(*around) && around->GetOwnerArea().IsValid() &&
            around->GetProvinceID() != cored.GetHistoricalCapital())
            next = around;
    ASSERT_NE(next, nullptr);
    for (CProvince* province : {&seat, next})
        for (const CCountryTag& core : std::vector<CCountryTag>(province->GetCores().begin(), province->GetCores().end()))
            if (core != keeper.GetTag())
                province->RemoveCore(core);
    const CRebelType& nationalists = Type("nationalist_rebels");
    const CRebelType& plain = Type("communist_rebels");
    EXPECT_FALSE(plain.GetIndependenceTag(&seat).IsValid());
    EXPECT_EQ(nationalists.GetIndependenceTag(&seat), capitalled.GetTag());
    EXPECT_EQ(nationalists.GetIndependenceTag(next), capitalled.GetTag());
    seat.AddCore(cored.GetTag());
    next->AddCore(cored.GetTag());
    // The capital outweighs the core; the core outweighs the neighbour.
    EXPECT_EQ(nationalists.GetIndependenceTag(&seat), capitalled.GetTag());
    EXPECT_EQ(nationalists.GetIndependenceTag(next), cored.GetTag());
    seat.AddCore(capitalled.GetTag());
    EXPECT_EQ(nationalists.GetIndependenceTag(&seat), capitalled.GetTag());
    // A rising there founds a faction that would free the country; the
    // theatre headquarters play put there steps aside to the capital.
    if (CProvince* capital = State().GetProvince(keeper.GetCapital()))
    {
        std::vector<CUnit*> standing;
        for (CUnit* unit : seat.GetUnits())
            standing.push_back(unit);
        for (CUnit* unit : standing)
            unit->SetLocation(capital);
    }
    CRebelFaction& faction = Found(nationalists, seat, 1);
    EXPECT_EQ(faction.GetIndependence(), capitalled.GetTag());
    if (seat.GetProvinceID() == keeper.GetCapital())
        return;
    // The rebels took the province; won by force, it breaks away with one
    // revolutionary war against its former owner, and the faction ends.
    ASSERT_EQ(seat.GetController().ToString(), "REB");
    EXPECT_EQ(faction.GetDemandedProvinces(), std::vector<CProvince*>{&seat});
    const int wars = State().GetActiveWars().GetSize();
    EXPECT_TRUE(faction.GainIndependence(CCountryTag()));
    EXPECT_EQ(seat.GetOwner(), capitalled.GetTag());
    EXPECT_EQ(seat.GetController(), capitalled.GetTag());
    EXPECT_TRUE(faction.IsDead());
    ASSERT_EQ(State().GetActiveWars().GetSize(), wars + 1);
    const CWar& war = *State().GetActiveWars().GetTail()->GetValue();
    EXPECT_TRUE(war.IsRevolutionary());
    EXPECT_TRUE(war.IsAttacker(capitalled.GetTag()));
    EXPECT_TRUE(war.IsDefender(keeper.GetTag()));
    EXPECT_EQ(faction.GetUnits().size(), 0u);
    EXPECT_FALSE(faction.GainIndependence(CCountryTag()));
}

// Defection waits for the delay: a province taken this month stops the
// month's pass, so one held for years behind it waits too; once the delay
// has passed both go to the first other core that owns land, with the
// rebel army standing there.
TEST_P(RebelWorldTest, DefectionWaitsForTheDelay)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 2u);
    // The recent one without units (the faction's army rises there), the old
    // one without rebels; neither the capital; of the first country that has
    // both.
    CCountry* ownerCountry = nullptr;
    CProvince* recentProvince = nullptr;
    CProvince* oldProvince = nullptr;
    for (CCountry* candidate : landed)
    {
        recentProvince = nullptr;
        oldProvince = nullptr;
        for (CProvince* province : candidate->GetOwnedProvinces())
        {
            if (!IsLandInPlay(*province) || !province->GetOwnerArea().IsValid() ||
                province->GetProvinceID() == candidate->GetCapital() || province->GetController() != candidate->GetTag())
                continue;
            bool rebelsThere = false;
            for (const CUnit* unit : province->GetUnits())
                rebelsThere = rebelsThere || unit->GetOwner().IsRebel();
            if (recentProvince == nullptr && province->GetUnits().IsEmpty())
                recentProvince = province;
            else if (oldProvince == nullptr && !rebelsThere)
                oldProvince = province;
        }
        if (recentProvince != nullptr && oldProvince != nullptr)
        {
            ownerCountry = candidate;
            break;
        }
    }
    ASSERT_NE(ownerCountry, nullptr);
    CCountry& owner = *ownerCountry;
    CCountry& receiver = *(landed[0] == ownerCountry ? landed[1] : landed[0]);
    CProvince& recent = *recentProvince;
    CProvince& old = *oldProvince;
    recent.AddCore(receiver.GetTag());
    old.AddCore(receiver.GetTag());
    const CRebelType& separatists = Type("separatist_rebels");
    ASSERT_EQ(separatists.GetDefectDelay(), 12);
    CRebelFaction& faction = Found(separatists, recent, 1);
    EXPECT_EQ(faction.GetDefectionTarget(recent), receiver.GetTag());
    const CCountryTag rebels = CCountryTag::FromText("REB");
    const COrvDate today = State().GetDate();
    recent.ChangeController(rebels, today, true, false, false);
    old.ChangeController(rebels, COrvDate("1930.1.1"), true, false, false);
    faction.AddProvince(old.GetProvinceID());
    ASSERT_EQ(faction.GetProvinces(), (std::vector<int>{recent.GetProvinceID(), old.GetProvinceID()}));

    faction.MonthlyUpdate();
    EXPECT_EQ(recent.GetOwner(), owner.GetTag());
    EXPECT_EQ(old.GetOwner(), owner.GetTag());

    COrvDate later = today;
    later.AddMonths(12);
    State().SetDate(later);
    const CID army = faction.GetArmies().front();
    faction.MonthlyUpdate();
    EXPECT_EQ(recent.GetOwner(), receiver.GetTag());
    EXPECT_EQ(old.GetController(), receiver.GetTag());
    EXPECT_TRUE(faction.GetProvinces().empty());
    EXPECT_FALSE(faction.HasUnit(army));
    const auto* unit = dynamic_cast<const CUnit*>(CIdRegistry::GetInstance().FindById(army));
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->GetOwner(), receiver.GetTag());
    State().SetDate(today);
}

// Independence granted: the provinces change hands with a truce and a core,
// the released country catches up in technology (never above the maximum,
// never down), and gets a 3-brigade army where the province has industry.
TEST_P(RebelWorldTest, GrantIndependence)
{
    const std::vector<CCountry*> landed = Landed();
    ASSERT_GE(landed.size(), 2u);
    CCountry& oppressor = *landed[0];
    CCountry& released = *landed[1];
    CProvince* industrial = QuietProvince(oppressor);
    CProvince* rural = OtherProvince(oppressor, industrial);
    ASSERT_NE(industrial, nullptr);
    ASSERT_NE(rural, nullptr);
    ASSERT_TRUE(industrial->GetModifier().SetValue(MODIFIER_IC, CFixedPoint(3)));
    ASSERT_TRUE(rural->GetModifier().SetValue(MODIFIER_IC, CFixedPoint()));
    const std::vector<CTechnology*>& technologies = GetTechnologies().GetTechnologyList();
    ASSERT_GE(technologies.size(), 2u);
    CTechnology& behind = *technologies[0];
    CTechnology& ahead = *technologies[1];
    const int top = behind.GetMaxLevel();
    oppressor.GetTechnologyStatus().SetLevel(behind, top, false);
    released.GetTechnologyStatus().SetLevel(behind, 0, false);
    oppressor.GetTechnologyStatus().SetLevel(ahead, 0, false);
    released.GetTechnologyStatus().SetLevel(ahead, 1, false);
    const std::size_t units = released.GetUnits().GetUnits().size();
    const std::uint32_t first = static_cast<std::uint32_t>(CUnit::GetCounter());

    CRebelFaction::GrantIndependence({industrial, rural}, released.GetTag());
    EXPECT_EQ(industrial->GetOwner(), released.GetTag());
    EXPECT_EQ(rural->GetController(), released.GetTag());
    EXPECT_TRUE(industrial->HasCore(released.GetTag()));
    EXPECT_EQ(released.GetTechnologyStatus().GetLevel(behind), top);
    EXPECT_EQ(released.GetTechnologyStatus().GetLevel(ahead), 1);
    EXPECT_EQ(released.GetRelation(oppressor.GetTag().GetIndex())->GetLastWar().GetHours() + 24,
              State().GetDate().GetHours());
    // One army per released province with industry (the change of owner
    // rebuilds the modifiers, so the test reads them afterwards).
    std::size_t armies = 0;
    for (const CProvince* province : {industrial, rural})
    {
        const bool industry = province->GetModifier().GetValue(MODIFIER_IC).GetRaw() > 0;
        int here = 0;
        for (const auto& unit : released.GetUnits().GetUnits())
            if (unit->GetLocation() == province && unit->GetId().GetId() >= first)
            {
                ++here;
                EXPECT_EQ(unit->GetSubUnitCount(), 3);
                EXPECT_EQ(unit->GetSubUnits().front()->GetType().GetKey(), "infantry_brigade");
                EXPECT_EQ(unit->GetId().GetType(), CUnit::ID_TYPE);
            }
        EXPECT_EQ(here, industry ? 1 : 0) << province->GetProvinceID();
        armies += static_cast<std::size_t>(here);
    }
    EXPECT_EQ(released.GetUnits().GetUnits().size(), units + armies);
    EXPECT_GT(armies, 0u);
    // With too few unit identities left for an army and its brigades, none is
    // raised rather than one sharing an identity.
    const std::int32_t counter = CUnit::GetCounter();
    const std::int32_t end = std::numeric_limits<std::int32_t>::max() - 3;
    CUnit::SetCounter(end);
    CRebelFaction::GrantIndependence({industrial}, released.GetTag());
    EXPECT_EQ(released.GetUnits().GetUnits().size(), units + armies);
    EXPECT_EQ(CUnit::GetCounter(), end);
    CUnit::SetCounter(counter);
    // Nothing for an empty list.
    CRebelFaction::GrantIndependence({}, released.GetTag());
}

// Days run alike with one and four worker threads, and a game saved on day
// 30 and taken up again goes on as the one that ran on.
TEST_P(RebelWorldTest, DaysAgreeAcrossThreadsAndSaves)
{
    constexpr int DAYS = 30;
    std::uint64_t hashes[2] = {};
    std::vector<std::uint8_t> ends[2];
    std::vector<std::uint8_t> save;
    const int threads[] = {1, 4};
    for (int run = 0; run < 2; ++run)
    {
        CGameState::SetThreadSetting(threads[run]);
        ResetObjectCounters();
        SetRandomSeed(17);
        SetRandomCount(0);
        RestoreRandom();
        State().ResetForNewGame();
        State().EnterGame();
        ASSERT_EQ(State().GetRebelFactions().size(), 1u);
        // The history's peasants hold their province; a rising of rebels
        // that march puts an army on the move.
        CProvince* province = QuietProvince(*Landed().front());
        ASSERT_NE(province, nullptr);
        Found(Type("communist_rebels"), *province, 2);
        State().RefreshChecksums();
        RunDays(DAYS);
        if (run == 0)
            save = State().WriteSavedGame(false);
        RunDays(DAYS);
        hashes[run] = State().GetStateHash();
        ends[run] = State().WriteSavedGame(false);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
    EXPECT_TRUE(ends[0] == ends[1]);
    // The rising's army marched.
    EXPECT_NE(std::string(save.begin(), save.end()).find("previous="), std::string::npos);

    std::string error;
    ASSERT_TRUE(State().LoadSavedGameBytes(save, "rebels", error)) << error;
    State().EnterGame();
    RunDays(DAYS);
    EXPECT_EQ(State().GetStateHash(), hashes[1]);
    EXPECT_TRUE(State().WriteSavedGame(false) == ends[1]);
    EXPECT_EQ(Errors(), "");
}

INSTANTIATE_TEST_SUITE_P(Worlds, RebelWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
