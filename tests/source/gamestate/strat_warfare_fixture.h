#pragma once
// The fixture of the war-loss statistics tests: the battle tests' world
// (GER, ENG and FRA, a few unit types) with the live game state holding the
// countries, and the game's start and end dates set for a test.

#include "source/combat/combat_fixture.h"

#include "gamestate/current_game_state.h"
#include "gamestate/strat_warfare_statistics.h"
#include "persistence/reader.h"
#include "persistence/writer.h"

#include <memory>
#include <string>

namespace strat_warfare_test
{
using combat_test::CombatTest;

constexpr int LAND = CStratWarfareRecord::CATEGORY_LAND;
constexpr std::int64_t ONE = CFixedPoint64::ONE;

// The game's start and end dates for the test, put back afterwards.
class CGameDates
{
public:
    CGameDates(const char* start, const char* end)
        : m_Start(CDefines::GetInstance().GetStartDate().ToString()), m_End(CDefines::GetInstance().GetEndDate().ToString())
    {
        Set(start, end);
    }
    ~CGameDates() { Set(m_Start.c_str(), m_End.c_str()); }

private:
    static void Set(const char* start, const char* end)
    {
        CDefines::GetInstance().Read(
            *script_test::MakeTextReader(std::string("start_date = \"") + start + "\" end_date = \"" + end + "\""));
    }
    std::string m_Start;
    std::string m_End;
};

// The battle tests' world with the live game state holding the countries,
// GER played by player 1.
class StratWarfareTest : public CombatTest
{
protected:
    void SetUp() override
    {
        CombatTest::SetUp();
        if (HasFatalFailure())
            return;
        CCurrentGameState::SetInstance(nullptr);
        State().SetCountries(CCountryDataBase::GetInstance().GetCountries());
        State().SetDate(COrvDate("1940.5.10"));
    }
    void TearDown() override
    {
        CCurrentGameState::SetInstance(nullptr);
        CombatTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static CStratWarfareStatistics& Statistics() { return State().GetStratWarfareStatistics(); }
    static void Play(const char* country, int id, bool primary = true)
    {
        CHumanPlayer player("p" + std::to_string(id), id, false);
        player.SetCountry(Tag(country));
        player.SetPrimaryLocal(primary);
        State().AddHumanPlayer(player);
    }
    static void MakePeace(const char* a = "GER", const char* b = "ENG")
    {
        Tag(a).GetCountry()->GetRelation(Tag(b).GetIndex())->SetWar(nullptr);
        Tag(b).GetCountry()->GetRelation(Tag(a).GetIndex())->SetWar(nullptr);
    }
    // GER's set with a record against the enemy, opened today.
    static CStratWarfareSet& GermanSet(const char* enemy = "ENG")
    {
        CStratWarfareSet* set = Statistics().FindSet(Tag("GER").GetIndex());
        if (set == nullptr)
            set = &Statistics().GetSets().emplace(Tag("GER").GetIndex(), CStratWarfareSet(Tag("GER"), 1)).first->second;
        if (enemy != nullptr && !set->HasRecord(Tag(enemy).GetIndex()))
            set->Open(Tag(enemy), State().GetDate());
        return *set;
    }
    static void NextDay()
    {
        COrvDate date = State().GetDate();
        date.AddDays(1);
        State().SetDate(date);
        Statistics().DailyUpdate(State());
    }
    static std::string WriteBlock(const CStratWarfareStatistics& statistics, int mode)
    {
        return script_test::WriteToMemory(mode, [&statistics](CWriter& writer) {
            writer.WriteMemberName(TOKEN_strategic_warfare);
            writer.BeginBlock();
            statistics.Write(writer);
            writer.EndBlock();
        });
    }
    static void ReadBlock(CStratWarfareStatistics& statistics, const std::string& bytes, int mode)
    {
        std::unique_ptr<CReader> reader = MakeReader(bytes, mode);
        ASSERT_TRUE(reader->NextMember());
        statistics.Clear();
        statistics.Read(*reader, State().GetDate());
    }
};

} // namespace strat_warfare_test
