// A land battle of twelve divisions a side, with the generated world's
// infantry and defines, fought to its end from a fixed seed: it ends within
// days, and the same battle saved halfway and read into a fresh state ends
// with the same units, battle and draws.

#include "source/combat/combat_fixture.h"

#include "combat/combatant.h"
#include "valkenrathlib/persistence/lua_fixture.h"
#include "vfs/stream.h"
#include "worldgen/defines_writer.h"

#include <lua.hpp>

using namespace combat_test;

namespace
{
constexpr int DIVISIONS = 12;
// 720 hours: the cap makes a battle that does not end fail the test instead of hanging it.
constexpr int HOUR_LIMIT = 24 * 30;
} // namespace

// Fights one battle with generated defines three ways: straight through, again up to a save
// halfway and on to its end, and from that save in emptied registries. The runs share the global
// unit, battle and random state, so each must put that state in place before it starts. The
// resumed run has to match the second one in text and in the number of draws.
class LandBattleEndTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        // The generated world's infantry brigade.
        WriteReal(m_Base / "units" / "types.txt",
                  "infantry_brigade = { type = land max_strength = 10 default_organisation = 30 default_morale = 0.3 "
                  "soft_attack = 3 hard_attack = 0.5 defensiveness = 6 toughness = 6 softness = 1 maximum_speed = 4 "
                  "combat_width = 1 }\n");
        CSubUnitDataBase::GetInstance().Load(nullptr, nullptr);
        CLuaState state;
        ASSERT_EQ(luaL_dostring(state.Get(), BuildAutoexecLua().c_str()), LUA_OK);
        // The generated values go into a separate object first, so that only the military group of
        // the global defines is replaced.
        CDefines generated;
        CDefines::LoadFromLua(generated, state.Get());
        const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
        m_SavedMilitary.assign(military.begin(), military.end());
        const std::span<const std::int32_t> values = generated.GetGroup(CDefines::GROUP_MILITARY);
        std::copy(values.begin(), values.end(), military.begin());
        DeclareWar();
    }
    void TearDown() override
    {
        const std::span<std::int32_t> military = CDefines::GetInstance().GetGroup(CDefines::GROUP_MILITARY);
        // Copies nothing if SetUp stopped before the old values were saved.
        std::copy(m_SavedMilitary.begin(), m_SavedMilitary.end(), military.begin());
        CombatTest::TearDown();
    }
    std::string WriteUnits(const char* owner)
    {
        return script_test::WriteToMemory(CStream::TYPE_TEXT, [this, owner](CWriter& writer) {
            // The units are written several times in one test, so the record of those already
            // written is cleared before each pass.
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
        // One string holds both owners' units and the battle, so a single comparison covers them
        // all.
        return WriteUnits("GER") + WriteUnits("ENG") + WriteBattle(battle, CStream::TYPE_TEXT);
    }
    CCombat& Start()
    {
        // Units are made and joined in a fixed order, which the runs need in order to give the
        // same units the same draws.
        CCombat& battle = NewBattle(CCombat::KIND_LAND, 2);
        for (int i = 0; i < DIVISIONS; ++i)
            battle.JoinSide(Make(LEVEL_DIVISION, 1, "GER", {"infantry_brigade", "infantry_brigade"}), true);
        for (int i = 0; i < DIVISIONS; ++i)
            battle.JoinSide(Make(LEVEL_DIVISION, 2, "ENG", {"infantry_brigade", "infantry_brigade"}), false);
        battle.Begin();
        return battle;
    }
    // Rounds until the battle is over; the hours fought.
    static int FightToTheEnd(CCombat& battle)
    {
        // Update returns true in the hour that ends the battle, and the loop does not count that
        // hour; hence the 1 added below. A battle over at its first update gives 1, one that
        // reaches the limit gives 721.
        int hours = 0;
        while (hours < HOUR_LIMIT && !battle.Update())
            ++hours;
        return hours + 1;
    }

    std::vector<std::int32_t> m_SavedMilitary;
};

TEST_F(LandBattleEndTest, TwelveDivisionsASideEndWithinDaysAndASaveHalfwayFightsOnAlike)
{
    CCombat& straight = Start();
    const auto& attacker = static_cast<const CLandCombatant&>(straight.GetAttacker());
    EXPECT_FALSE(attacker.GetFront().empty());
    EXPECT_FALSE(attacker.GetReserves().empty());
    const int hours = FightToTheEnd(straight);
    EXPECT_GE(hours, 24);
    EXPECT_LE(hours, 96);
    EXPECT_TRUE(straight.IsEnded());

    // Again from the same seed, saved halfway.
    m_Battles.clear();
    m_Units.Clear();
    CUnitBattles::GetInstance().Clear();
    Province(2).GetBattles().Clear();
    SetRandomSeed(1234);
    SetRandomCount(0);
    RestoreRandom();
    // Unit numbering starts again at 1, so the new divisions get the numbers of a fresh start.
    CUnit::SetCounter(1);
    m_Services.m_Ends.clear();
    CCombat& first = Start();
    // The battle must still be running at the save. With 49 hours, 24 are fought here and 25
    // remain, which is hours - hours / 2.
    for (int round = 0; round < hours / 2; ++round)
        ASSERT_FALSE(first.Update()) << round;
    const std::string germans = WriteUnits("GER");
    const std::string english = WriteUnits("ENG");
    const std::string battleBytes = WriteBattle(first, CStream::TYPE_TEXT);
    // Seed and draw count are taken at the same moment as the texts; without them the resumed
    // battle would draw other numbers.
    const std::int32_t seed = GetRandomSeed();
    const std::int32_t count = GetRandomCount();
    EXPECT_EQ(FightToTheEnd(first), hours - hours / 2);
    const std::string expected = State(first);
    const std::int32_t expectedCount = GetRandomCount();

    m_Battles.clear();
    m_Units.Clear();
    CUnitBattles::GetInstance().Clear();
    Province(2).GetBattles().Clear();
    SetRandomSeed(seed);
    SetRandomCount(count);
    RestoreRandom();
    // The units exist again before the battle is read, so that its sides have units to refer to.
    ReadUnits(germans, "GER");
    ReadUnits(english, "ENG");
    // Neither JoinSide nor Begin is called: the sides and the progress of the battle come from the
    // text alone.
    CCombat& resumed = *m_Battles.emplace_back(CreateCombat(CCombat::KIND_LAND));
    ReadBattle(resumed, battleBytes, CStream::TYPE_TEXT);
    EXPECT_EQ(FightToTheEnd(resumed), hours - hours / 2);
    EXPECT_EQ(State(resumed), expected);
    // An equal count also shows a surplus or missing draw that left no trace in the written state.
    EXPECT_EQ(GetRandomCount(), expectedCount);
}
