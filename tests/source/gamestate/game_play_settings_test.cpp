// Game-play settings: the option list, the written form and the presets file.

#include "gamestate/current_game_state.h"
#include "gamestate/game_play_settings.h"
#include "source/gamestate/records_fixture.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <filesystem>
#include <fstream>

using namespace records_test;

namespace
{
// Checks how game-play settings are parsed from script text, written back, located by mod name and
// loaded into the game state. Most cases work on standalone settings objects, parsing text into a
// copy and comparing the values or the written form. The last test goes through a temporary folder
// mounted in the virtual file system and the global game state instead, so it has to set up and
// shut down what it shares.
class GamePlaySettingsTest : public RecordsTest
{
};

// The settings are taken by value, so the caller's object stays unchanged, and whatever the text
// does not set keeps its starting value.
CGamePlaySettings ReadSettings(const std::string& text, CGamePlaySettings settings = {})
{
    settings.Read(*script_test::MakeTextReader(text));
    return settings;
}
} // namespace

TEST_F(GamePlaySettingsTest, OptionListSetsDifficultyThenArcade)
{
    CGamePlaySettings fresh;
    EXPECT_EQ(fresh.GetDifficulty(), 2);
    EXPECT_EQ(fresh.GetArcade(), 0);

    CGamePlaySettings arcade;
    // Starting from 1 instead of the default 0 tells an omitted option from one set to zero: { 4 }
    // leaves arcade at 1, while { 0 0 9 9 } makes it 0 and ignores the extra numbers.
    arcade.SetArcade(1);
    const struct
    {
        const char* text;
        int difficulty;
        int arcade;
    } cases[] = {
        {"setgameplayoptions = { 4 }", 4, 1},
        {"setgameplayoptions = { }", 2, 1},
        {"setgameplayoptions = { 0 0 9 9 }", 0, 0},
        {"setgameplayoptions = { -3 7 }", -3, 7},
    };
    for (const auto& c : cases)
    {
        const CGamePlaySettings settings = ReadSettings(c.text, arcade);
        EXPECT_EQ(settings.GetDifficulty(), c.difficulty) << c.text;
        EXPECT_EQ(settings.GetArcade(), c.arcade) << c.text;
    }
}

TEST_F(GamePlaySettingsTest, WritesBothValuesAlwaysAndRoundTrips)
{
    CGamePlaySettings settings;
    EXPECT_EQ(Write(TEXT, [&](CWriter& writer) { settings.WriteMembers(writer); }),
              "setgameplayoptions=\n{\n2 0 }\n");
    ExpectMembersRoundTrip(settings);
    settings.SetOptions({4, 1});
    ExpectMembersRoundTrip(settings);
    // The free-diplomacy switch is written only while on.
    settings.SetFreeDiplomacy(true);
    EXPECT_EQ(Write(TEXT, [&](CWriter& writer) { settings.WriteMembers(writer); }),
              "setgameplayoptions=\n{\n4 1 }\nfree_diplomacy=yes\n");
    ExpectMembersRoundTrip(settings);
    EXPECT_TRUE(ReadSettings("free_diplomacy = yes").IsFreeDiplomacy());
    EXPECT_FALSE(CGamePlaySettings().IsFreeDiplomacy());
}

// An empty name selects the file at the root. Any other name becomes one folder under mod/, so
// separators, colons and dot names are refused.
TEST_F(GamePlaySettingsTest, PresetsPathTakesOnlyAPlainModName)
{
    const struct
    {
        const char* mod;
        bool accepted;
        const char* path;
    } cases[] = {
        {"", true, "gameplaysettings.txt"},
        {"my_mod", true, "mod/my_mod/gameplaysettings.txt"},
        {"..", false, ""},
        {"../../etc", false, ""},
        {"a/b", false, ""},
        {"a\\b", false, ""},
        {"/abs", false, ""},
        {"c:mod", false, ""},
        {".", false, ""},
    };
    for (const auto& c : cases)
    {
        std::string path;
        EXPECT_EQ(CGamePlaySettings::GetFilePath(c.mod, path), c.accepted) << c.mod;
        // On refusal only the return value is checked; the path is left unspecified.
        if (c.accepted)
        {
            EXPECT_EQ(path, c.path) << c.mod;
        }
    }
}

TEST_F(GamePlaySettingsTest, PresetsFileIsReadThroughTheGameState)
{
    CTempFolder folder("gameplaysettings_test");
    ASSERT_TRUE(folder.IsMade());
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    ASSERT_TRUE(CVirtualFileSystem::Mount(folder.GetPath().string()));
    // Dropping the old instance makes the next Get() start from default values.
    CCurrentGameState::SetInstance(nullptr);
    CCurrentGameState& state = CCurrentGameState::Get();

    // No file: nothing changes and nothing is reported.
    EXPECT_TRUE(state.ReadGamePlaySettingsFile(""));
    EXPECT_EQ(state.GetGamePlaySettings().GetDifficulty(), 2);

    std::filesystem::create_directories(folder.GetPath() / "mod" / "hard");
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is read.
    std::ofstream(folder.GetPath() / "mod" / "hard" / "gameplaysettings.txt")
        << "date = \"1940.1.1.0\"\nunknown_block = { setgameplayoptions = { 0 0 } }\n"
           "gameplaysettings = { setgameplayoptions = { 4 1 } }\nai_seed = 77\n";
    EXPECT_TRUE(state.ReadGamePlaySettingsFile("hard"));
    EXPECT_EQ(state.GetGamePlaySettings().GetDifficulty(), 4);
    EXPECT_EQ(state.GetGamePlaySettings().GetArcade(), 1);
    EXPECT_TRUE(ErrorLines().empty());
    // The presets' seed is every game's until a game sets its own, which
    // goes with the game.
    state.SetAISeed(5);
    state.Reset();
    EXPECT_EQ(state.GetAISeed(), 77);

    // A refused name returns false, unlike a missing file, which counts as success.
    EXPECT_FALSE(state.ReadGamePlaySettingsFile("../hard"));
    state.Reset();
    CVirtualFileSystem::Shutdown();
}
