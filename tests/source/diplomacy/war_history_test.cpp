// War history: the entries of a war file and their exact undo, the wars
// of the history folder turning active and inactive as the history moves,
// and their hand-over to the running game.

#include "diplomacy/war.h"

#include "diplomacy_fixture.h"
#include "gamestate/history_database.h"
#include "support/temp_folder.h"

#include <filesystem>
#include <fstream>

namespace
{
using namespace diplomacy_test;

class WarHistoryTest : public CDiplomacyTest
{
protected:
    void SetUp() override
    {
        CDiplomacyTest::SetUp();
        CHistoryDataBase::SetInstance(nullptr);
        CDefines::GetInstance().Read(*Reader("start_date = \"1936.1.1\""));
    }
    void TearDown() override
    {
        // The statuses forget the historical wars before they are deleted.
        State().Reset();
        CHistoryDataBase::SetInstance(nullptr);
        CDiplomacyTest::TearDown();
    }

    static std::vector<std::string> Letters(const std::vector<CCountryTag>& side)
    {
        std::vector<std::string> letters;
        for (const CCountryTag& tag : side)
            letters.push_back(tag.ToString());
        return letters;
    }
    static COrvDate Date(const char* text) { return COrvDate(text); }
};

// A join of a country on the side already changes nothing, and neither does
// its undo; a leave of a country not on the side is undone without adding
// it. The goals a leave took away, the last war stamped on the statuses and
// the date of the next war goal all come back with the undo.
TEST_F(WarHistoryTest, EntriesUndoExactlyWhatTheyChanged)
{
    CWar war;
    war.GetHistory().Read(*Reader("name = \"Western War\"\n"
                                  "1939.9.1 = { add_attacker = GER add_defender = FRA\n"
                                  "  war_goal = { casus_belli = always_ok actor = GER receiver = FRA } }\n"
                                  "1939.10.1 = { add_attacker = GER rem_defender = ITA }\n"
                                  "1940.1.1 = { war_goal = { casus_belli = always_ok actor = FRA receiver = GER }\n"
                                  "  rem_attacker = GER }\n"));
    ASSERT_EQ(war.GetHistory().GetEntryCount(), 8);
    SetDiplomacyDefine(EDiplomacyDefine::WARGOAL_ADD_COOLDOWN, 3000);
    const COrvDate lastWar("1935.6.1");
    Status("GER", "FRA").SetLastWar(lastWar);

    const struct
    {
        const char* m_To;
        std::vector<std::string> m_Attackers;
        std::vector<std::string> m_Defenders;
        std::size_t m_GermanGoals;
        std::size_t m_FrenchGoals;
        const char* m_NextGermanGoal;
    } moves[] = {
        {"1939.9.1", {"GER"}, {"FRA"}, 1, 0, "1936.4.1"},  {"1939.11.1", {"GER"}, {"FRA"}, 1, 0, "1936.4.1"},
        {"1940.2.1", {}, {"FRA"}, 0, 0, "1936.4.1"},       {"1939.11.1", {"GER"}, {"FRA"}, 1, 0, "1936.4.1"},
        {"1939.9.15", {"GER"}, {"FRA"}, 1, 0, "1936.4.1"}, {"1939.1.1", {}, {}, 0, 0, "1.1.1"},
    };
    COrvDate from("1939.1.1");
    for (const auto& move : moves)
    {
        SCOPED_TRACE(move.m_To);
        war.GetHistory().ExecuteBetween(from, Date(move.m_To));
        from = Date(move.m_To);
        EXPECT_EQ(Letters(war.GetAttackers()), move.m_Attackers);
        EXPECT_EQ(Letters(war.GetDefenders()), move.m_Defenders);
        EXPECT_EQ(war.GetWarGoals(Tag("GER")).size(), move.m_GermanGoals);
        EXPECT_EQ(war.GetWarGoals(Tag("FRA")).size(), move.m_FrenchGoals);
        EXPECT_EQ(Status("GER", "FRA").GetNextWargoalDate(), Date(move.m_NextGermanGoal));
        EXPECT_EQ(Status("GER", "FRA").HasWar(), !move.m_Attackers.empty());
    }
    // Not even the empty goal list the leave of ITA made is left.
    EXPECT_TRUE(war.GetAllWarGoals().empty());
    EXPECT_EQ(Status("GER", "FRA").GetLastWar(), lastWar);
    EXPECT_EQ(Status("FRA", "GER").GetLastWar(), DEFAULT_DATE);
    EXPECT_EQ(Status("FRA", "GER").GetNextWargoalDate(), DEFAULT_DATE);
    EXPECT_EQ(war.GetName(), "");
}

// The wars of the history folder: a war whose sides join on 1939.9.1 turns
// active when the history passes that date and inactive again before it; a
// defender that leaves later comes back between the dates; names change at
// their dates; tags of no country and goals of no type are logged and kept.
TEST_F(WarHistoryTest, HistoricalWarsTurnActiveAndPassToTheGame)
{
    CTempFolder folder("war_history");
    ASSERT_TRUE(folder.IsMade());
    const auto write = [&folder](const std::string& name, const std::string& text) {
        const std::filesystem::path file = folder.GetPath() / "history/wars" / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << text;
    };
    write("a.txt", "name = \"Western War\"\nlimited_war = YES\n"
                   "1939.9.1 = { add_attacker = GER add_defender = FRA add_defender = ENG\n"
                   "  war_goal = { casus_belli = always_ok actor = GER receiver = FRA } }\n"
                   "1940.1.1 = { name = \"Great War\" }\n1940.6.1 = { rem_defender = ENG }\n");
    write("b.txt", "name = \"Old War\"\n1930.1.1 = { add_attacker = SOV add_defender = ITA }\n"
                   "1935.1.1 = { rem_attacker = SOV }\n");
    write("c.txt", "name = \"Later War\"\n1941.1.1 = { add_attacker = ITA add_defender = SOV }\n");
    write("d.txt", "name = \"Broken War\"\nadd_attacker = XYZ peace = yes\n"
                   "war_goal = { casus_belli = nothing actor = GER receiver = FRA }\n");
    ASSERT_TRUE(CVirtualFileSystem::Mount(folder.GetPath().string()));
    CHistoryDataBase& database = CHistoryDataBase::GetInstance();
    database.Load();
    // After the lines of the countries without history files.
    const std::vector<std::string> errors = ErrorLines();
    ASSERT_GE(errors.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(errors.end() - 2, errors.end()),
              (std::vector<std::string>{"Unknown countrytag for XYZ add_attacker in Broken War\n",
                                        "Non-valid wargoal " + CWarGoal().GetTypeName() + " in Broken War\n"}));
    const std::vector<std::string> setup = LogLines(LOG_CATEGORY_SETUP);
    EXPECT_NE(std::find(setup.begin(), setup.end(), "History loaded for #history/wars/a.txt entries = 8\n"),
              setup.end());
    ASSERT_EQ(database.GetInactiveWars().size(), 4u);
    EXPECT_EQ(database.GetWarIndex().GetEntryCount(), 18);
    CWar& western = *database.GetInactiveWars()[0];
    const CWar& old = *database.GetInactiveWars()[1];
    EXPECT_EQ(western.GetStartDate(), Date("1939.9.1"));
    EXPECT_EQ(western.GetEndDate(), Date("1940.6.1"));
    ClearLog();

    database.MoveToDate(Date("2.1.1"), Date("-1.1.1"));
    database.MoveToDate(Date("1936.1.1"), Date("2.1.1"));
    EXPECT_TRUE(database.GetActiveWars().empty());
    EXPECT_EQ(old.GetName(), "Old War");
    EXPECT_EQ(Letters(old.GetDefenders()), (std::vector<std::string>{"ITA"}));
    const struct
    {
        const char* m_From;
        const char* m_To;
        bool m_Active;
        const char* m_Name;
        std::vector<std::string> m_Defenders;
    } moves[] = {
        {"1936.1.1", "1939.8.31", false, "Western War", {}},
        {"1939.8.31", "1939.9.1", true, "Western War", {"FRA", "ENG"}},
        {"1939.9.1", "1940.7.1", true, "Great War", {"FRA"}},
        {"1940.7.1", "1940.3.1", true, "Great War", {"FRA", "ENG"}},
        {"1940.3.1", "1939.6.1", false, "Western War", {}},
        {"1939.6.1", "1940.3.1", true, "Great War", {"FRA", "ENG"}},
    };
    for (const auto& move : moves)
    {
        SCOPED_TRACE(std::string(move.m_From) + " to " + move.m_To);
        database.MoveToDate(Date(move.m_To), Date(move.m_From));
        ASSERT_EQ(database.GetActiveWars().size(), move.m_Active ? 1u : 0u);
        EXPECT_EQ(database.GetInactiveWars().size(), move.m_Active ? 3u : 4u);
        EXPECT_EQ(western.GetName(), move.m_Name);
        EXPECT_TRUE(western.IsLimited());
        EXPECT_EQ(Letters(western.GetDefenders()), move.m_Defenders);
        EXPECT_EQ(Status("ENG", "GER").GetWar(), move.m_Defenders.size() == 2 ? &western : nullptr);
    }
    EXPECT_TRUE(ErrorLines().empty());

    // The active war passes without the history it has not lived yet, the
    // old and the broken war as previous wars; the later war stays.
    State().SetDate(Date("1940.3.1"));
    database.MoveHistoryToGameState(Date("1940.3.1"));
    ASSERT_EQ(State().GetActiveWars().GetSize(), 1);
    EXPECT_EQ(State().GetActiveWars().GetHead()->GetValue(), &western);
    EXPECT_EQ(western.GetHistory().GetEntryCount(), 7);
    EXPECT_EQ(western.GetEndDate(), Date("1940.1.1"));
    ASSERT_EQ(State().GetPreviousWars().GetSize(), 2);
    EXPECT_EQ(State().GetPreviousWars().GetHead()->GetValue(), &old);
    EXPECT_TRUE(database.GetActiveWars().empty());
    ASSERT_EQ(database.GetInactiveWars().size(), 1u);
    EXPECT_EQ(database.GetInactiveWars()[0]->GetName(), "Later War");
    EXPECT_EQ(database.GetWarIndex().GetEntryCount(), 3);

    // The war keeps its history through a save: the same bytes again, the
    // same start date, the countries at war again.
    for (const int mode : {static_cast<int>(CStream::TYPE_TEXT), static_cast<int>(CStream::TYPE_BINARY)})
    {
        const std::string first = Write(western, mode);
        CWar read;
        Read(read, first, mode);
        EXPECT_EQ(Write(read, mode), first) << mode;
        EXPECT_EQ(read.GetStartDate(), Date("1939.9.1")) << mode;
        EXPECT_EQ(read.GetHistory().GetEntryCount(), 7) << mode;
        EXPECT_EQ(Status("ENG", "GER").GetWar(), &read) << mode;
        read.RemoveDefender(false, Tag("ENG"));
        read.RemoveDefender(false, Tag("FRA"));
    }
    EXPECT_TRUE(ErrorLines().empty());
}
} // namespace
