// Undergrounds on a generated world: where a country may run them, their
// daily step, partisans and spreading, and a saved game that keeps them.

#include "country/country.h"

#include "commands/command_registry.h"
#include "commands/rebel_commands.h"
#include "gamestate/human_player.h"
#include "support/command_streams.h"

#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "map/building.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "rules/modifier_key.h"
#include "tools/worldgen/loaded_world_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace
{
class UndergroundWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override { CIdRegistry::GetInstance().SetMachineId(0, 1); }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        BuildOwnerAreas();
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel() &&
                country->Exists())
                m_Countries.push_back(country);
        ASSERT_GE(m_Countries.size(), 2u);
        for (CProvince* province : State().GetProvinces())
            if (province != nullptr && IsLandProvince(*province) && province->GetUndergroundBuilding() != nullptr &&
                &province->GetOwnerArea() != &GetNullOwnerArea())
                m_Land.push_back(province);
        ASSERT_GE(m_Land.size(), 4u);
        m_Saved.assign(Military().begin(), Military().end());
    }
    void TearDown() override
    {
        std::copy(m_Saved.begin(), m_Saved.end(), Military().begin());
        for (CCountry* a : m_Countries)
            for (CCountry* b : m_Countries)
                if (CDiplomacyStatus* status = a->GetRelation(b->GetTag().GetIndex()); status != nullptr && a != b)
                    if (status->GetWar() == &m_War)
                        status->SetWar(nullptr);
        ClearOwnerAreas();
        LoadedWorldTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static std::span<std::int32_t> Military() { return CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY); }
    static void SetDefine(EMilitaryDefine define, std::int32_t raw) { Military()[static_cast<std::size_t>(define)] = raw; }
    void AtWar(CCountry& a, CCountry& b)
    {
        a.GetRelation(b.GetTag().GetIndex())->SetWar(&m_War);
        b.GetRelation(a.GetTag().GetIndex())->SetWar(&m_War);
    }
    CCountry& Runner() const { return *m_Countries[0]; }
    CCountry& Occupier() const { return *m_Countries[1]; }
    // The province owned by the runner, held by its enemy, with an
    // underground of the level and strength run by the runner.
    void Occupy(CProvince& province, std::int32_t level, std::int32_t strength)
    {
        province.ChangeOwner(Runner().GetTag());
        province.ChangeController(Occupier().GetTag());
        province.SetBuildingLevel(CBuildingDataBase::GetInstance().GetUnderground(), CFixedPoint::FromRaw(level),
                                  false);
        province.GetUndergroundBuilding()->SetSizes(CFixedPoint::FromRaw(strength), CFixedPoint::FromRaw(level));
        province.SetUndergroundOwner(Runner().GetTag());
        Runner().AddUnderground(province);
    }
    static std::int32_t Strength(const CProvince& province)
    {
        return province.GetUndergroundBuilding()->GetCurrentSize().GetRaw();
    }
    static std::vector<int> Ids(const std::vector<CProvince*>& provinces)
    {
        std::vector<int> ids;
        for (const CProvince* province : provinces)
            ids.push_back(province->GetProvinceID());
        return ids;
    }

    CWar m_War;
    std::vector<CCountry*> m_Countries;
    std::vector<CProvince*> m_Land;
    std::vector<std::int32_t> m_Saved;
};

// Support needs an enemy controller and a friendly owner; a country that is
// not major supports only its own provinces.
TEST_P(UndergroundWorldTest, SupportNeedsAnEnemyHolderAndOwnLandForAMinor)
{
    CProvince& province = *m_Land[0];
    province.ChangeOwner(Runner().GetTag());
    province.ChangeController(Occupier().GetTag());
    EXPECT_FALSE(Runner().CanSupportUndergroundIn(province, true)) << "at peace";
    AtWar(Runner(), Occupier());
    EXPECT_TRUE(Runner().CanSupportUndergroundIn(province, true));
    EXPECT_FALSE(Occupier().CanSupportUndergroundIn(province, true)) << "the holder itself";

    Occupy(province, 2000, 500);
    EXPECT_FALSE(Runner().CanSupportUndergroundIn(province, true)) << "one there already";
    EXPECT_TRUE(Runner().CanSupportUndergroundIn(province, false));

    // Someone else's province held by the enemy: only a major may help.
    CProvince& other = *m_Land[1];
    CCountry* third = m_Countries.size() > 2 ? m_Countries[2] : nullptr;
    if (third != nullptr)
    {
        other.ChangeOwner(third->GetTag());
        other.ChangeController(Occupier().GetTag());
        const int ic = Runner().GetMaxIC();
        // Not flagged major, a country of more than 100 base IC helps too.
        Runner().SetMaxIC(100);
        if (!Runner().IsMajor())
        {
            EXPECT_FALSE(Runner().CanSupportUndergroundIn(other, true)) << "a minor of 100 base IC";
            Runner().SetMaxIC(101);
            EXPECT_TRUE(Runner().CanSupportUndergroundIn(other, true)) << "101 base IC";
        }
        Runner().SetMaxIC(ic);
    }
}

// The target is fixed for the same candidates: no draw is made. A province
// of too little infrastructure weighs 0, and weights of 0 alone give none.
TEST_P(UndergroundWorldTest, TheTargetIsFixedAndWeighsInfrastructure)
{
    AtWar(Runner(), Occupier());
    for (int i = 0; i < 3; ++i)
    {
        CProvince& province = *m_Land[static_cast<std::size_t>(i)];
        province.ChangeOwner(Runner().GetTag());
        province.ChangeController(Occupier().GetTag());
        province.GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint::FromRaw(10));
    }
    EXPECT_EQ(Runner().GetRandomUnderGroundTarget(), 0);

    m_Land[1]->GetModifier().SetValue(MODIFIER_INFRASTRUCTURE, CFixedPoint::FromRaw(1000));
    const std::int32_t draws = GetRandomCount();
    EXPECT_EQ(Runner().GetRandomUnderGroundTarget(), m_Land[1]->GetProvinceID());
    EXPECT_EQ(Runner().GetRandomUnderGroundTarget(), m_Land[1]->GetProvinceID());
    EXPECT_EQ(GetRandomCount(), draws);
}

// The list stays in province-id order however the undergrounds come, holds
// each once, and is the same when rebuilt from the provinces.
TEST_P(UndergroundWorldTest, TheListKeepsProvinceIdOrder)
{
    AtWar(Runner(), Occupier());
    std::vector<CProvince*> three = {m_Land[2], m_Land[0], m_Land[1]};
    for (CProvince* province : three)
        Occupy(*province, 1000, 100);
    Runner().AddUnderground(*m_Land[0]);
    std::vector<int> expected = Ids(three);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Ids(Runner().GetUndergrounds()), expected);
    Runner().RebuildUndergrounds();
    EXPECT_EQ(Ids(Runner().GetUndergrounds()), expected);
    Runner().RemoveUnderground(expected[1]);
    EXPECT_EQ(Ids(Runner().GetUndergrounds()), (std::vector<int>{expected[0], expected[2]}));
}

// With no garrison the detection chance rounds to 0 and never finds the
// underground, yet one draw is made for it; it grows to its level at most;
// a freed province loses its underground without a word.
TEST_P(UndergroundWorldTest, TheDailyStepGrowsDrawsAndDropsFreedProvinces)
{
    AtWar(Runner(), Occupier());
    SetDefine(EMilitaryDefine::UNDERGROUND_STRENGTH_GAIN, 300);
    SetDefine(EMilitaryDefine::UNDERGROUND_DETECT_CHANCE, 1000000);
    CProvince& held = *m_Land[0];
    CProvince& freed = *m_Land[1];
    Occupy(held, 1000, 800);
    Occupy(freed, 1000, 100);
    freed.ChangeController(Runner().GetTag());
    freed.SetUndergroundOwner(Runner().GetTag());
    freed.GetUndergroundBuilding()->SetSizes(CFixedPoint::FromRaw(100), CFixedPoint::FromRaw(1000));
    Runner().AddUnderground(freed);
    held.SetUnderGroundAction(UNDERGROUND_ACTION_NONE);
    ASSERT_EQ(held.GetTotalSuppression().GetRaw(), 0);

    const std::int32_t draws = GetRandomCount();
    Runner().UpdateUndergrounds();
    EXPECT_EQ(GetRandomCount() - draws, 2);
    EXPECT_EQ(Strength(held), 1000) << "never above the level";
    EXPECT_EQ(Ids(Runner().GetUndergrounds()), std::vector<int>{held.GetProvinceID()});
    EXPECT_FALSE(freed.HasUnderGround());
    EXPECT_FALSE(freed.GetUndergroundOwner().IsValid());
}

// The partisan order asks for the limit (equal passes, but is not ready for
// a rising); the always-spawn switch passes any strength; raising partisans
// spends the limit, never below 0.
TEST_P(UndergroundWorldTest, PartisansAtTheLimitAndWithTheSwitch)
{
    AtWar(Runner(), Occupier());
    SetDefine(EMilitaryDefine::SPAWN_PARTISAN_LIMIT, 500);
    SetDefine(EMilitaryDefine::UNDERGROUND_SPAWN_STRENGTH, 400);
    CProvince& province = *m_Land[0];
    Occupy(province, 2000, 500);
    EXPECT_TRUE(Runner().CanSpawnPartisans(province));
    Runner().SetGovernmentInExileFlag(true);
    EXPECT_FALSE(Runner().CanRiseUndergrounds()) << "equal is not ready";
    Runner().SetGovernmentInExileFlag(false);
    Runner().SpawnPartisans(province);
    EXPECT_EQ(Strength(province), 0);
    EXPECT_FALSE(Runner().CanSpawnPartisans(province));

    State().GetGamePlaySettings().SetAlwaysSpawnPartisans(true);
    EXPECT_TRUE(Runner().CanSpawnPartisans(province));
    Runner().SpawnPartisans(province);
    EXPECT_EQ(Strength(province), 0);
    State().GetGamePlaySettings().SetAlwaysSpawnPartisans(false);
    EXPECT_FALSE(Runner().CanSpawnPartisans(*m_Land[1])) << "not in the list";
}

// The commands as peers send them: only the machine that runs the
// underground's country may use it, and only with the strength the limit
// asks; a full revolt needs more than the limit, the switch only the host.
TEST_P(UndergroundWorldTest, CommandsCheckTheirSenderAndTheLimit)
{
    RegisterCommandPrototypes();
    AtWar(Runner(), Occupier());
    SetDefine(EMilitaryDefine::SPAWN_PARTISAN_LIMIT, 50000);
    SetDefine(EMilitaryDefine::SPAWN_UNDERGROUND_LIMIT, 60000);
    SetDefine(EMilitaryDefine::UNDERGROUND_SPAWN_STRENGTH, 400);
    CProvince& province = *m_Land[0];
    Occupy(province, 100000, 50000);
    CHumanPlayer player("Anna", 2, false);
    player.SetCountry(Runner().GetTag());
    State().AddHumanPlayer(player);
    const std::string id = std::to_string(province.GetProvinceID());
    const auto send = [](const std::string& text, int sender) {
        const std::unique_ptr<CCommand> command = ReadCommandBytes(text, CStream::TYPE_TEXT, "peer");
        if (command == nullptr)
            return false;
        command->SetSender(sender);
        if (!command->IsValid())
            return false;
        command->Execute();
        return true;
    };
    const std::uint64_t before = State().GetStateHash();
    for (const auto& [text, sender] : std::vector<std::pair<std::string, int>>{
             {"spawn_partisan={ province=" + id + " }", 3},
             {"spawn_partisan={ province=" + id + " }", CCommand::HOST_MACHINE_ID},
             {"spawn_underground={ province=" + id + " }", 2},
             {"spawn_partisan={ province=0 }", 2},
             {"spawn_partisan={ province=-1 }", 2},
             {"spawn_partisan={ province=999999 }", 2},
             {"change_underground_action={ type=3 target=" + id + " }", 2},
             {"change_underground_action={ type=-1 target=" + id + " }", 2},
             {"change_underground_action={ type=1 target=" + id + " }", 3},
             {"spawn_full_revolt={ country=\"" + Runner().GetTag().ToString() + "\" }", 2},
             {"alwayspartisants={ value=yes }", 2},
         })
        EXPECT_FALSE(send(text, sender)) << text << " from " << sender;
    EXPECT_EQ(State().GetStateHash(), before);

    // Exactly the limit: the exile's full revolt passes it by, the spawn
    // command takes it.
    Runner().SetGovernmentInExile(true);
    const std::string revolt = "spawn_full_revolt={ country=\"" + Runner().GetTag().ToString() + "\" }";
    ASSERT_TRUE(send(revolt, 2));
    EXPECT_EQ(Strength(province), 50000);
    ASSERT_TRUE(send("change_underground_action={ type=0 target=" + id + " }", 2));
    EXPECT_EQ(province.GetUnderGroundAction(), UNDERGROUND_ACTION_PARTISAN);
    ASSERT_TRUE(send("spawn_partisan={ province=" + id + " }", 2));
    EXPECT_EQ(Strength(province), 0);
    EXPECT_FALSE(send("spawn_partisan={ province=" + id + " }", 2)) << "spent";

    // The host's switch lets the spent underground rise again, on every peer alike.
    ASSERT_TRUE(send("alwayspartisants={ value=yes }", CCommand::HOST_MACHINE_ID));
    EXPECT_TRUE(State().GetGamePlaySettings().IsAlwaysSpawnPartisans());
    EXPECT_TRUE(send("spawn_partisan={ province=" + id + " }", 2));
    ASSERT_TRUE(send("alwayspartisants={ value=no }", CCommand::HOST_MACHINE_ID));
    Runner().SetGovernmentInExile(false);
    State().GetHumanPlayers().clear();
}

// Spreading founds an underground in a neighbour of the same owner only,
// never doubles one, and costs the spread limit.
TEST_P(UndergroundWorldTest, SpreadingStaysWithTheOwner)
{
    AtWar(Runner(), Occupier());
    SetDefine(EMilitaryDefine::SPAWN_UNDERGROUND_LIMIT, 300);
    SetDefine(EMilitaryDefine::UNDERGROUND_SPAWN_STRENGTH, 200);
    CProvince* centre = nullptr;
    for (CProvince* province : m_Land)
        if (province->GetTemplate()->GetAdjacencies().size() >= 2)
        {
            centre = province;
            break;
        }
    ASSERT_NE(centre, nullptr);
    // Every neighbour belongs to someone else: nothing spreads, nothing is spent.
    for (const SAdjacency& adjacency : centre->GetTemplate()->GetAdjacencies())
        if (CProvince* neighbour = State().GetProvince(adjacency.m_Neighbour))
            neighbour->ChangeOwner(Occupier().GetTag());
    Occupy(*centre, 2000, 1000);
    centre->SpreadUnderground();
    EXPECT_EQ(Strength(*centre), 1000);
    EXPECT_EQ(Runner().GetUndergrounds().size(), 1u);

    CProvince* neighbour = State().GetProvince(centre->GetTemplate()->GetAdjacencies().front().m_Neighbour);
    ASSERT_NE(neighbour, nullptr);
    neighbour->ChangeOwner(Runner().GetTag());
    centre->SpreadUnderground();
    EXPECT_EQ(Strength(*centre), 700);
    EXPECT_TRUE(neighbour->HasUnderGround());
    EXPECT_EQ(Strength(*neighbour), 200);
    EXPECT_EQ(neighbour->GetUndergroundOwner(), Runner().GetTag());
    EXPECT_EQ(Runner().GetUndergrounds().size(), 2u);
    centre->SpreadUnderground();
    EXPECT_EQ(Strength(*centre), 700) << "no second underground in the neighbour";
}

// A province with an underground loads and writes again alike in both forms,
// and the game read from the save holds the running game's list.
TEST_P(UndergroundWorldTest, ASaveKeepsTheUndergrounds)
{
    Occupy(*m_Land[2], 2000, 700);
    Occupy(*m_Land[0], 1000, 300);
    m_Land[2]->SetUnderGroundAction(UNDERGROUND_ACTION_SPREAD);
    const std::vector<int> running = Ids(Runner().GetUndergrounds());
    const int tag = Runner().GetTag().GetIndex();
    for (const bool binary : {false, true})
    {
        const std::vector<std::uint8_t> first = State().WriteSavedGame(binary);
        std::string error;
        ASSERT_TRUE(State().LoadSavedGameBytes(first, "undergrounds", error)) << error;
        EXPECT_EQ(State().WriteSavedGame(binary), first) << binary;
        EXPECT_EQ(Ids(State().GetCountry(tag)->GetUndergrounds()), running) << binary;
        const CProvince& loaded = *State().GetProvince(m_Land[2]->GetProvinceID());
        EXPECT_EQ(loaded.GetUnderGroundAction(), UNDERGROUND_ACTION_SPREAD) << binary;
        EXPECT_EQ(Strength(loaded), 700) << binary;
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, UndergroundWorldTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
