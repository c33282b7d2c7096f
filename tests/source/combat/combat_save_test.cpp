// Battles in saved games: a land and a naval battle read back write the same
// bytes in both forms; a battle saved after five rounds and read with its
// units into a fresh state fights on exactly as the one that was not saved;
// saved sides link their units once and without draws and keep the order of
// their countries, also where a unit changed hands; a bad location fails.

#include "source/combat/combat_fixture.h"

#include "combat/combatant.h"
#include "vfs/stream.h"

using namespace combat_test;

namespace
{
const char* const TACTICS = "tactic_a = { base = 5 aggressiveness = 0.5 attacker = 0.1 countered_by = tactic_b }\n"
                            "tactic_b = { base = 5 aggressiveness = -0.5 defender = 0.1 countered_by = tactic_a }\n"
                            "tactic_c = { base = 3 combat_width = 1 }\n";
} // namespace

class CombatSaveTest : public CombatTest
{
protected:
    // The units of one country under their level keywords.
    std::string WriteUnits(const char* owner)
    {
        return script_test::WriteToMemory(CStream::TYPE_TEXT, [this, owner](CWriter& writer) {
            m_Units.ClearWritten();
            for (CUnit* unit : m_Units.GetTopLevelUnits())
                if (unit->GetOwner() == Tag(owner))
                    writer.WriteObjectMember(CUnit::GetKeywordOfLevel(unit->GetLevel()), *unit);
        });
    }
    void ReadUnits(const std::string& text, const char* owner)
    {
        std::unique_ptr<CReader> reader = script_test::MakeTextReader(text);
        SUnitReading reading;
        reading.m_Units = &m_Units;
        reading.m_FromSave = true;
        while (reader->NextMember())
            CUnit::ReadUnit(reader->GetKey(), *reader, Tag(owner), reading);
        ASSERT_FALSE(reading.m_Refused);
    }
    std::string State(const CCombat& battle)
    {
        return WriteUnits("GER") + WriteUnits("ENG") + WriteBattle(battle, CStream::TYPE_TEXT);
    }
};

TEST_F(CombatSaveTest, ALandAndANavalBattleReadBackWriteTheSameBytes)
{
    DeclareWar();
    LoadTactics(TACTICS);
    CCombat& land = NewTestLandBattle(1);
    land.JoinSide(Division(1, "GER"), true);
    land.JoinSide(Make(LEVEL_DIVISION, 1, "GER", {"infantry_brigade", "armor_brigade"}), true);
    land.JoinSide(Division(1, "ENG"), false);
    land.Begin();
    for (int round = 0; round < 6; ++round)
        ASSERT_FALSE(land.Update());
    ASSERT_NE(land.GetAttacker().GetTactic(), nullptr);
    ASSERT_GT(land.GetDefender().GetLosses().GetRaw(), 0);
    land.GetAttacker().SetModifierFlag(3, true);

    CCombat& naval = NewBattle(CCombat::KIND_NAVAL, 5);
    CUnit& german = Fleet("GER");
    CUnit& english = Fleet("ENG");
    naval.JoinSide(german, true);
    naval.JoinSide(english, false);
    naval.Begin();
    naval.Update();
    naval.GetDefender().AddSunkShip(*english.GetSubUnits().back());

    for (CCombat* battle : {&land, &naval})
        for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        {
            const std::string bytes = WriteBattle(*battle, mode);
            std::unique_ptr<CCombat> copy = battle->GetKind() == CCombat::KIND_LAND
                                                ? std::unique_ptr<CCombat>(new CTestLandCombat())
                                                : CreateCombat(battle->GetKind());
            if (battle->GetKind() == CCombat::KIND_LAND)
                copy->CreateCombatants();
            // The copy links the same units as a second battle of the province.
            ReadBattle(*copy, bytes, mode);
            EXPECT_FALSE(copy->HasReadFailed());
            EXPECT_EQ(WriteBattle(*copy, mode), bytes) << battle->GetKind() << " " << mode;
            EXPECT_TRUE(copy->IsStarted());
            copy.reset();
        }
    EXPECT_NE(WriteBattle(naval, CStream::TYPE_TEXT).find("sunk_ship"), std::string::npos);
    EXPECT_NE(WriteBattle(land, CStream::TYPE_TEXT).find("battle_modifiers"), std::string::npos);
}

// The sums stand as the last choice of tactics made them, also once a side
// has lost its last country; read back, the battle fights with them. A block
// without them (an older save) sums them again.
TEST_F(CombatSaveTest, ABattleReadBackKeepsTheTacticSumsItFoughtWith)
{
    DeclareWar();
    LoadTactics(TACTICS);
    const CCombatTacticDataBase& tactics = CCombatTacticDataBase::GetInstance();
    CCombat& land = NewTestLandBattle(1);
    land.JoinSide(Division(1, "GER"), true);
    CUnit& english = Division(1, "ENG");
    land.JoinSide(english, false);
    land.GetAttacker().SetTactic(&tactics.GetByIndex(3));
    land.GetDefender().SetTactic(&tactics.GetByIndex(3));
    land.UpdateTacticEffects();
    ASSERT_EQ(land.GetTacticEffect(CCombat::EFFECT_COMBAT_WIDTH).GetRaw(), 2000);
    const std::string bothSides = WriteBattle(land, CStream::TYPE_TEXT);
    land.RemoveUnit(english, false);
    ASSERT_TRUE(land.GetDefender().GetCountries().empty());

    const auto readWidth = [](const std::string& bytes, int mode) {
        auto copy = std::make_unique<CTestLandCombat>();
        copy->CreateCombatants();
        ReadBattle(*copy, bytes, mode);
        EXPECT_FALSE(copy->HasReadFailed());
        return copy->GetTacticEffect(CCombat::EFFECT_COMBAT_WIDTH).GetRaw();
    };
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
        EXPECT_EQ(readWidth(WriteBattle(land, mode), mode), 2000) << mode;

    std::string older = bothSides;
    const std::size_t key = older.find("tactic_effects");
    ASSERT_NE(key, std::string::npos);
    older.erase(key, older.find('}', key) + 1 - key);
    EXPECT_EQ(readWidth(older, CStream::TYPE_TEXT), 2000);
}

// A unit that changes hands in a battle (an expeditionary force lent to an
// ally) leaves its side's countries and participants as they were; read back,
// the side must not list its new owner on either.
TEST_F(CombatSaveTest, ASideWhoseUnitChangedHandsReadsBackTheSameBytes)
{
    DeclareWar();
    LoadTactics(TACTICS);
    CCombat& land = NewTestLandBattle(1);
    land.JoinSide(Division(1, "GER"), true);
    CUnit& lent = Division(1, "ENG");
    land.JoinSide(lent, false);
    land.Begin();
    ASSERT_FALSE(land.Update());
    lent.SetOwner(Tag("FRA"));
    ASSERT_FALSE(land.Update());
    const std::vector<CCountryTag> english{Tag("ENG")};
    ASSERT_EQ(land.GetDefender().GetCountries(), english);
    ASSERT_EQ(land.GetDefender().GetParticipants(), english);

    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        const std::string bytes = WriteBattle(land, mode);
        auto copy = std::make_unique<CTestLandCombat>();
        copy->CreateCombatants();
        ReadBattle(*copy, bytes, mode);
        EXPECT_FALSE(copy->HasReadFailed());
        EXPECT_EQ(copy->GetDefender().GetCountries(), english) << mode;
        EXPECT_EQ(copy->GetDefender().GetParticipants(), english) << mode;
        EXPECT_EQ(WriteBattle(*copy, mode), bytes) << mode;
    }
}

// A battle made after the hour's pass has not begun: read back, it waits for
// the next pass to begin it, as the running game's does.
TEST_F(CombatSaveTest, ABattleThatFoughtNoHourIsNotBegunWhenRead)
{
    DeclareWar();
    CCombat& naval = NewBattle(CCombat::KIND_NAVAL, 5);
    naval.JoinSide(Fleet("GER"), true);
    naval.JoinSide(Fleet("ENG"), false);
    ASSERT_FALSE(naval.IsStarted());
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        std::unique_ptr<CCombat> copy = CreateCombat(CCombat::KIND_NAVAL);
        ReadBattle(*copy, WriteBattle(naval, mode), mode);
        EXPECT_FALSE(copy->HasReadFailed());
        EXPECT_FALSE(copy->IsStarted()) << mode;
    }
}

TEST_F(CombatSaveTest, ABattleSavedAfterFiveRoundsFightsOnAsTheOneNotSaved)
{
    DeclareWar();
    LoadTactics(TACTICS);
    auto start = [this]() -> CCombat& {
        CCombat& battle = NewTestLandBattle(2);
        battle.JoinSide(Division(2, "GER"), true);
        battle.JoinSide(Make(LEVEL_DIVISION, 1, "GER", {"infantry_brigade", "armor_brigade"}), true);
        battle.JoinSide(Division(2, "ENG"), false);
        battle.JoinSide(Division(2, "ENG"), false);
        battle.Begin();
        return battle;
    };
    CCombat& straight = start();
    for (int round = 0; round < 5; ++round)
        ASSERT_FALSE(straight.Update());
    const std::string saved = State(straight);
    const std::string germans = WriteUnits("GER");
    const std::string english = WriteUnits("ENG");
    const std::string battleBytes = WriteBattle(straight, CStream::TYPE_TEXT);
    const std::int32_t seed = GetRandomSeed();
    const std::int32_t count = GetRandomCount();
    for (int round = 0; round < 10; ++round)
        ASSERT_FALSE(straight.Update()) << round;
    const std::string expected = State(straight);
    const std::int32_t expectedCount = GetRandomCount();

    // A fresh state: no battle, no unit, the generator as saved.
    m_Battles.clear();
    m_Units.Clear();
    CUnitBattles::GetInstance().Clear();
    Province(2).GetBattles().Clear();
    SetRandomSeed(seed);
    SetRandomCount(count);
    RestoreRandom();
    ReadUnits(germans, "GER");
    ReadUnits(english, "ENG");
    auto loaded = std::make_unique<CTestLandCombat>();
    loaded->CreateCombatants();
    ReadBattle(*loaded, battleBytes, CStream::TYPE_TEXT);
    CCombat& resumed = *loaded;
    m_Battles.push_back(std::move(loaded));
    EXPECT_EQ(GetRandomCount(), count);
    EXPECT_EQ(State(resumed), saved);
    for (CUnit* unit : resumed.GetAttacker().GetUnits())
        EXPECT_TRUE(unit->IsInCombatIn(Province(2)));
    for (int round = 0; round < 10; ++round)
        ASSERT_FALSE(resumed.Update()) << round;
    EXPECT_EQ(State(resumed), expected);
    EXPECT_EQ(GetRandomCount(), expectedCount);
}

// A side's countries are read in their saved order, which its units' order
// need not give; letters of no country are passed over, the list stands even
// where it lacks an owner of a linked unit, and a save without the list lists
// the owners in the units' order.
TEST_F(CombatSaveTest, SavedSideCountriesKeepTheirOrder)
{
    CUnit& english = Division(1, "ENG");
    CUnit& french = Division(1, "FRA");
    const auto unit = [](const CUnit& linked) {
        return "unit = { id = " + std::to_string(linked.GetId().GetId()) +
               " type = " + std::to_string(linked.GetId().GetType()) + " } ";
    };
    const struct
    {
        const char* m_Countries;
        std::vector<const char*> m_Expected;
        bool m_Read;
    } cases[] = {
        {"", {"ENG", "FRA"}, false},
        {"countries = { \"FRA\" \"ENG\" }", {"FRA", "ENG"}, true},
        {"countries = { \"XYZ\" \"FRA\" \"FRA\" }", {"FRA"}, true},
    };
    for (const auto& entry : cases)
    {
        CCombat& battle = *m_Battles.emplace_back(CreateCombat(CCombat::KIND_LAND));
        ReadBattle(battle,
                   "land_combat = { location = 1 day = 1 duration = 1 defender = { " + unit(english) + unit(french) +
                       entry.m_Countries + " } }",
                   CStream::TYPE_TEXT);
        std::vector<CCountryTag> expected;
        for (const char* letters : entry.m_Expected)
            expected.push_back(Tag(letters));
        EXPECT_EQ(battle.GetDefender().GetCountries(), expected) << entry.m_Countries;
        EXPECT_EQ(battle.GetDefender().HasReadCountries(), entry.m_Read) << entry.m_Countries;
        battle.Detach();
    }

    // An empty list is written and read back as empty.
    CCombat& empty = *m_Battles.emplace_back(CreateCombat(CCombat::KIND_LAND));
    ReadBattle(empty, "land_combat = { location = 1 day = 1 duration = 1 defender = { countries = { } } }",
               CStream::TYPE_TEXT);
    for (const int mode : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        CCombat& copy = *m_Battles.emplace_back(CreateCombat(CCombat::KIND_LAND));
        ReadBattle(copy, WriteBattle(empty, mode), mode);
        EXPECT_TRUE(copy.GetDefender().HasReadCountries()) << mode;
        EXPECT_TRUE(copy.GetDefender().GetCountries().empty()) << mode;
    }
}

TEST_F(CombatSaveTest, SavedSidesLinkTheirUnitsOnceAndABadLocationFails)
{
    DeclareWar();
    CUnit& german = Division(1, "GER");
    CUnit& english = Division(1, "ENG");
    CUnit& other = Division(1, "ENG");
    const auto id = [](const CUnit& unit) {
        return "{ id = " + std::to_string(unit.GetId().GetId()) + " type = " + std::to_string(unit.GetId().GetType()) +
               " }";
    };
    const std::string text = "land_combat = { location = 1 day = 3 duration = 4\n"
                             "attacker = { dice = 2 unit = " + id(german) + " unit = " + id(german) +
                             " unit = { id = 999 type = 41 } front = " + id(german) + " reserves = " + id(german) +
                             " front = " + id(english) + " }\n"
                             "defender = { dice = 4 unit = " + id(english) + " unit = " + id(german) +
                             " unit = " + id(other) + " }\n"
                             "ended = yes }\n";
    const int draws = GetRandomCount();
    CCombat& battle = *m_Battles.emplace_back(CreateCombat(CCombat::KIND_LAND));
    ReadBattle(battle, text, CStream::TYPE_TEXT);
    EXPECT_EQ(GetRandomCount(), draws);
    EXPECT_EQ(battle.GetAttacker().GetUnits().GetSize(), 1);
    EXPECT_EQ(battle.GetDefender().GetUnits().GetSize(), 2);
    const auto& attacker = static_cast<const CLandCombatant&>(battle.GetAttacker());
    EXPECT_EQ(attacker.GetFront(), (std::vector<CUnit*>{&german}));
    EXPECT_TRUE(attacker.GetReserves().empty());
    EXPECT_TRUE(attacker.IsDeployed());
    // The defender saved no lines: it is deployed again.
    EXPECT_TRUE(static_cast<const CLandCombatant&>(battle.GetDefender()).IsDeployed());
    EXPECT_TRUE(battle.IsEnded());
    EXPECT_EQ(battle.GetDay(), 3);
    EXPECT_EQ(Province(1).GetBattles().GetSize(), 1);
    EXPECT_TRUE(german.IsInCombat());
    EXPECT_FALSE(battle.HasReadFailed());

    // A battle that has fought no hour has not begun: it deploys when it
    // begins, so a save written before then reads back without lines.
    CUnit& waiting = Division(1, "GER");
    CCombat& fresh = *m_Battles.emplace_back(CreateCombat(CCombat::KIND_LAND));
    ReadBattle(fresh, "land_combat = { location = 1 day = 0 duration = 0 attacker = { unit = " + id(waiting) + " } }",
               CStream::TYPE_TEXT);
    const auto& waitingSide = static_cast<const CLandCombatant&>(fresh.GetAttacker());
    EXPECT_FALSE(fresh.IsStarted());
    EXPECT_FALSE(waitingSide.IsDeployed());
    EXPECT_TRUE(waitingSide.GetFront().empty());

    CCombat& bad = *m_Battles.emplace_back(CreateCombat(CCombat::KIND_LAND));
    ReadBattle(bad, "land_combat = { location = 4000 day = 0 duration = 0 }", CStream::TYPE_TEXT);
    EXPECT_TRUE(bad.HasReadFailed());
}
