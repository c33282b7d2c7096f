// The game setup's decisions apart from its window: the can-start test with
// the play button's tooltip, the shields' row, the start date's clamp and the
// world-year label's date; and the saved-game rows' titles and heads.

#include "gamesetup/game_setup_rules.h"
#include "gamesetup/start_list_rows.h"

#include "platform/log.h"
#include "rules/scenario.h"
#include "source/rules/country_lookup_fixture.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace
{
// Tests the setup's decisions on plain values, then the reading of saved-game heads on real files.
// A start choice and a list of player standings go into the can-start test, which answers yes or
// no and fills in a reason; the tooltip is chosen from the same standings. The head tests write
// small saves into a temporary folder mounted in the virtual file system and read them back, with
// the log captured so that warnings can be checked.
const SPlayerStanding PLAYABLE{true, true, "Germany", true, 1, "Anna"};
const SPlayerStanding NO_COUNTRY{false, false, "", true, 2, "Bert"};
// A country is chosen here but cannot be played, so the tooltip names it; NO_COUNTRY has no name
// to give.
const SPlayerStanding NO_LAND{true, false, "England", true, 3, "Cara"};
// Playable, but without the saved game chosen for the start.
const SPlayerStanding NO_SAVE{true, true, "Italy", false, 4, "Dora"};

// The other fields keep their defaults, which stand for a machine with authority, no special
// start, no transfer and no victory window.
SStartChoice OnList(EStartList list)
{
    SStartChoice choice;
    choice.m_VisibleList = list;
    return choice;
}
} // namespace

// Each visible list against each kind of start, on the machine with authority.
TEST(GameSetupRules, TheVisibleListDecidesWhichStartMayBePlayed)
{
    // BOOKMARK sets none of the three flags below: a plain bookmark start is what remains when no
    // other kind is marked.
    enum EStart
    {
        BOOKMARK,
        STAGED,
        SCENARIO,
        SAVED,
    };
    const struct
    {
        EStartList m_List;
        EStart m_Start;
        const char* m_Reason;  // empty: play may start
    } cases[] = {
        {EStartList::BOOKMARKS, BOOKMARK, ""},
        {EStartList::BOOKMARKS, STAGED, "CANT_START_REASON_SELECT_BOOKMARK"},
        {EStartList::BOOKMARKS, SCENARIO, "CANT_START_REASON_SELECT_BOOKMARK"},
        {EStartList::BOOKMARKS, SAVED, "CANT_START_REASON_SELECT_BOOKMARK"},
        {EStartList::CGM_BOOKMARKS, BOOKMARK, "CANT_START_REASON_SELECT_CGM"},
        {EStartList::CGM_BOOKMARKS, STAGED, ""},
        {EStartList::SCENARIOS, BOOKMARK, "CANT_START_REASON_SELECT_SCENARIO"},
        {EStartList::SCENARIOS, SCENARIO, ""},
        {EStartList::SAVE_GAMES, BOOKMARK, "CANT_START_REASON_SELECT_SAVE_GAME"},
        {EStartList::SAVE_GAMES, SAVED, ""},
        {EStartList::NONE, BOOKMARK, ""},
        {EStartList::NONE, SAVED, ""},
    };
    for (const auto& test : cases)
    {
        SStartChoice choice = OnList(test.m_List);
        choice.m_StagedSetupStart = test.m_Start == STAGED;
        choice.m_ScenarioSelected = test.m_Start == SCENARIO;
        choice.m_SavedGameStart = test.m_Start == SAVED;
        // The old text must be overwritten on success too, or a stale reason would stay beside a
        // start that is allowed.
        std::string reason = "stale";
        EXPECT_EQ(CheckCanStart(choice, {PLAYABLE}, &reason), std::string(test.m_Reason).empty())
            << static_cast<int>(test.m_List) << " " << test.m_Start;
        EXPECT_EQ(reason, test.m_Reason) << static_cast<int>(test.m_List) << " " << test.m_Start;
    }
}

TEST(GameSetupRules, PlayersATransferAndTheVictoryWindowStopPlayWithoutAReason)
{
    SStartChoice pending = OnList(EStartList::BOOKMARKS);
    pending.m_TransferPending = true;
    SStartChoice victory = OnList(EStartList::BOOKMARKS);
    victory.m_VictoryWindowOpen = true;
    // With the flag set the list itself raises no objection, so the refusal in the last case comes
    // from NO_SAVE alone.
    SStartChoice saved = OnList(EStartList::SAVE_GAMES);
    saved.m_SavedGameStart = true;
    const struct
    {
        SStartChoice m_Choice;
        std::vector<SPlayerStanding> m_Players;
    } cases[] = {
        {pending, {PLAYABLE}},
        {victory, {PLAYABLE}},
        {OnList(EStartList::BOOKMARKS), {}},
        {OnList(EStartList::BOOKMARKS), {PLAYABLE, NO_COUNTRY}},
        {OnList(EStartList::BOOKMARKS), {NO_LAND, PLAYABLE}},
        {saved, {PLAYABLE, NO_SAVE}},
    };
    for (const auto& test : cases)
    {
        std::string reason = "stale";
        EXPECT_FALSE(CheckCanStart(test.m_Choice, test.m_Players, &reason));
        EXPECT_EQ(reason, "");
    }
}

// A client may start whatever list is shown once every player can play; the
// button itself stays off unless the lobby is reopened (the screen's part).
TEST(GameSetupRules, AMachineWithoutAuthorityPassesOnThePlayersAlone)
{
    SStartChoice choice = OnList(EStartList::SCENARIOS);
    // No scenario is selected, which would stop a machine with authority; without it the list is
    // not judged.
    choice.m_Authority = false;
    std::string reason;
    EXPECT_TRUE(CheckCanStart(choice, {PLAYABLE, PLAYABLE}, &reason));
    EXPECT_EQ(reason, "");
    // The reason is optional: a null pointer asks for the bare answer.
    EXPECT_FALSE(CheckCanStart(choice, {PLAYABLE, NO_COUNTRY}, nullptr));
    EXPECT_FALSE(CheckCanStart(choice, {NO_SAVE, PLAYABLE}, nullptr));
}

TEST(GameSetupRules, ThePlayTooltipNamesTheFirstProblem)
{
    // A missing or unplayable country outranks a missing save, whatever the order of the players.
    // Among country problems the first player decides: NO_LAND before NO_COUNTRY gives NOT_EXIST,
    // the reverse gives NOT_SELECT. The caller's own reason shows when no player has a problem and
    // company is not needed.
    const struct
    {
        std::vector<SPlayerStanding> m_Players;
        bool m_SinglePlayer;
        SSetupText m_Expected;
    } cases[] = {
        // The host alone: the test itself passes, the tooltip asks for company.
        {{PLAYABLE}, false, {"MP_FEW_PLAYERS", ""}},
        {{}, false, {"MP_FEW_PLAYERS", ""}},
        {{PLAYABLE}, true, {"REASON", ""}},
        {{NO_COUNTRY}, true, {"NOT_SELECT", ""}},
        {{PLAYABLE, NO_LAND, NO_COUNTRY}, false, {"NOT_EXIST", "England"}},
        {{NO_COUNTRY, NO_LAND}, false, {"NOT_SELECT", ""}},
        // Countries come first; then the first player without the saved game.
        {{PLAYABLE, NO_SAVE, NO_LAND}, false, {"NOT_EXIST", "England"}},
        {{PLAYABLE, NO_SAVE}, false, {"CANT_START_REASON_SAVE_NOT_HELD", "Dora"}},
        {{NO_SAVE}, true, {"CANT_START_REASON_SAVE_NOT_HELD", "Dora"}},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ChoosePlayTooltip(test.m_Players, test.m_SinglePlayer, "REASON"), test.m_Expected)
            << test.m_Expected.m_Key;
}

TEST(GameSetupRules, TheShieldRowIsCentredWithItsHalfStepTruncatedTowardZero)
{
    EXPECT_EQ(FirstShieldX(10, 1024, 60, 4), 10 + 512 - 120);
    // The whole row is halved, not one step: -3 x 5 = -15, and -15 / 2 truncates to -7, so the row
    // starts at 519. Rounding down would give -8 and 520; halving the step first would give 517.
    EXPECT_EQ(FirstShieldX(0, 1024, -3, 5), 512 + 7);
    EXPECT_EQ(FirstShieldX(0, 1024, 60, 0), 512);
}

TEST(GameSetupRules, StartDatesAreClampedToTheDefinesAndTheYearLabelReadsTheCalendar)
{
    const COrvDate earliest("1936.1.1");
    const COrvDate latest("1953.12.31");
    EXPECT_EQ(ClampStartDate(COrvDate("1930.5.1"), earliest, latest), earliest);
    EXPECT_EQ(ClampStartDate(COrvDate("1960.1.1"), earliest, latest), latest);
    EXPECT_EQ(ClampStartDate(COrvDate("1939.9.1"), earliest, latest), COrvDate("1939.9.1"));

    // Day 400 after year 0 begins: year 1, 5 February.
    const COrvDate day400 = COrvDate::FromHours(CGregorianDate::YEAR_ZERO_HOURS + 24 * 400);
    // Year 0 takes 365 of the 400 days and January 31 of the remaining 35, leaving day index 4.
    // Months and days count from zero, hence month 1 for February and the + 1 on the day.
    EXPECT_EQ(day400.GetYear(), 1);
    EXPECT_EQ(day400.GetMonthOfYear(), 1);
    EXPECT_EQ(day400.GetDayOfMonth() + 1, 5);
}

TEST(SavedGameRows, TheTitleIsCutBeforeTheFirstExtension)
{
    // The dot belongs to the extension, so "oddkvnr" stays whole. A name that is nothing but the
    // extension gives an empty title.
    const struct
    {
        const char* m_File;
        const char* m_Title;
    } cases[] = {
        {"Germany 1939.kvnr", "Germany 1939"},
        {"oddkvnr", "oddkvnr"},
        {"twice.kvnr.kvnr", "twice"},
        {".kvnr", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(CutSavedGameTitle(test.m_File), test.m_Title);
}

// Gives the head tests a folder that is both written to and read from through the virtual file
// system, one known scenario and a captured log. The folder and the log lines are members, so they
// outlive TearDown, which shuts down what uses them.
class SavedGameHeads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_Folder.GetPath().string()));
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
        SetLogger(new CRecordingLogger(&m_Lines));
        CScenarioList::GetInstance().AddScenario(new CScenario("barbarossa"));
    }
    void TearDown() override
    {
        CScenarioList::Delete();
        ResetLogging();
        CVirtualFileSystem::Shutdown();
    }

    SSavedGameHead Read(const std::string& text)
    {
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the file is read. A further call replaces the contents.
        std::ofstream(m_Folder.GetPath() / "head.kvnr", std::ios::binary) << text;
        return ReadSavedGameHead("head.kvnr");
    }
    bool Logged(const std::string& text) const
    {
        for (const SLoggedLine& line : m_Lines)
            if (line.m_Text.find(text) != std::string::npos)
                return true;
        return false;
    }

    CTempFolder m_Folder{"saved_game_heads"};
    CTestCountries m_Countries;
    std::vector<SLoggedLine> m_Lines;
};

TEST_F(SavedGameHeads, TheDateComesFirstWhateverItsKeyThenTheScenarioAndThePlayer)
{
    SSavedGameHead head = Read("date = \"1939.9.1.12\"\nscenario = \"barbarossa\"\nplayer = \"ENG\"\nrest = 1\n");
    EXPECT_TRUE(head.m_DateRead);
    EXPECT_EQ(head.m_Date, COrvDate("1939.9.1.12"));
    EXPECT_EQ(head.m_Scenario, "barbarossa");
    EXPECT_EQ(head.m_Player.ToString(), "ENG");

    // The first member is taken as the date under another key as well, and the player may follow
    // directly when there is no scenario.
    head = Read("when = \"1941.6.22\"\nplayer = \"SOV\"\n");
    EXPECT_EQ(head.m_Date, COrvDate("1941.6.22"));
    EXPECT_EQ(head.m_Scenario, "");
    EXPECT_EQ(head.m_Player.ToString(), "SOV");

    // The player is read only where it stands second or after the scenario.
    head = Read("date = \"1936.1.1\"\nsomething = 3\nplayer = \"GER\"\n");
    // The unrelated second member ends the search, so the tag keeps index 0.
    EXPECT_EQ(head.m_Player.GetIndex(), 0);
}

TEST_F(SavedGameHeads, AnUnknownScenarioIsLoggedAndDropped)
{
    // Dropping the name does not stop the reading: the player after it still arrives.
    const SSavedGameHead head = Read("date = \"1939.1.1\"\nscenario = \"atlantis\"\nplayer = \"GER\"\n");
    EXPECT_EQ(head.m_Scenario, "");
    EXPECT_EQ(head.m_Player.ToString(), "GER");
    EXPECT_TRUE(Logged("loading scenario that doesnt exist: atlantis"));
}

TEST_F(SavedGameHeads, WhatCannotBeReadKeepsItsInitialValue)
{
    const SSavedGameHead missing = ReadSavedGameHead("no such.kvnr");
    EXPECT_FALSE(missing.m_DateRead);
    EXPECT_EQ(missing.m_Player.GetIndex(), 0);

    // The date was complete before the broken player value, so it survives the failure.
    const SSavedGameHead broken = Read("date = \"1940.1.1\"\nplayer = { { {");
    EXPECT_TRUE(broken.m_DateRead);
    EXPECT_EQ(broken.m_Date, COrvDate("1940.1.1"));
    EXPECT_EQ(broken.m_Player.GetIndex(), 0);

    EXPECT_FALSE(Read("").m_DateRead);
}

// UTF-8 names on disc are listed in the code page of the game's texts; a
// name that is no UTF-8, or holds a letter the code page lacks, is left out.
TEST_F(SavedGameHeads, TheListingNamesSavesInTheCodePageAndSkipsWhatItCannotName)
{
    const std::filesystem::path saves = m_Folder.GetPath() / "save games";
    std::filesystem::create_directories(saves);
    // The two bytes of the accented letter become the single byte E9 in the listing. A bare E9
    // followed by a dot is not valid UTF-8, and the letter C5 82 has no place in the code page.
    for (const char* name : {"plain.kvnr", "caf\xc3\xa9.kvnr", "notes.txt", "raw\xe9.kvnr", "\xc5\x82odz.kvnr"})
        std::ofstream(saves / name) << "date = \"1936.1.1\"\n";
    std::vector<std::string> listed = ListSavedGames();
    // A folder is walked in no fixed order, so the names are sorted before the comparison.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, (std::vector<std::string>{"caf\xe9.kvnr", "plain.kvnr"}));
    EXPECT_TRUE(Logged("Invalid filename found: raw\xe9.kvnr"));
    EXPECT_TRUE(Logged("Invalid filename found: \xc5\x82odz.kvnr"));
    EXPECT_TRUE(ReadSavedGameHead(GetSavedGameFolder() + "/caf\xe9.kvnr").m_DateRead) << "the listed name opens";
}
