/*
 * Checks the game's own part of the settings: map options, autosave interval, outliner, message
 * categories, debug saves and server address. The tests read small pieces of text into a settings
 * object or write the object and look at the text. A read changes only what its keys name, so
 * several reads on one object build on each other, and tests that need the defaults make a new
 * object. The counter scale and the settings instance are shared beyond a single object. The last
 * test goes through real files and therefore needs the mounted file system.
 */
#include "rules/game_settings.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "valkenrathlib/vfs/vfs_fixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <vector>

using namespace script_test;

namespace
{
// Copies the list into a standard vector, so that a whole list is compared at once and printed
// when it differs.
std::vector<int> ToVector(const CList<int>& list)
{
    return std::vector<int>(list.begin(), list.end());
}

// The object is not reset first; members that the text does not name keep their values.
void ReadText(const std::string& text, CPersistent& object)
{
    auto reader = MakeTextReader(text);
    object.Read(*reader);
}

// Writes the members without a block around them, so the result can be given straight back to
// ReadText.
std::string WriteText(const CPersistent& object)
{
    return WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { object.WriteMembers(writer); });
}

// The object as a block, so that its members are written at the indentation
// that a file gives them: none for its own, a tab for those of nested blocks.
std::string WriteBlockText(const CPersistent& object)
{
    return WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { object.Write(writer); });
}

// The keys of the lines with the given indentation, in order.
std::vector<std::string> KeysAtDepth(const std::string& text, std::size_t tabs)
{
    std::vector<std::string> keys;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
    {
        // The position of the first character that is no tab equals the number of leading tabs. In
        // a line of two tabs and "renderTrees=no" it is 2 and the equals sign is at 13, so the key
        // is the 11 characters between. Closing braces and list values have no equals sign and are
        // skipped.
        const std::size_t start = line.find_first_not_of('\t');
        const std::size_t equals = line.find('=');
        if (start == tabs && equals != std::string::npos)
            keys.push_back(line.substr(start, equals - start));
    }
    return keys;
}

class GameSettingsTest : public LoggedTest
{
};
} // namespace

TEST_F(GameSettingsTest, AFileWithoutTheGameKeysKeepsTheDefaults)
{
    CSettings settings(1024, 768);
    // One unrelated key is read, so all values below except the volume at the end must come from
    // the defaults.
    ReadText("master_volume = 30", settings);
    const CMapRenderingOptions& map = settings.GetMapRenderingOptions();
    EXPECT_TRUE(map.m_RenderTrees);
    EXPECT_TRUE(map.m_Waves);
    EXPECT_TRUE(map.m_RenderHierarchy);
    EXPECT_TRUE(map.m_UnitsOnMap);
    EXPECT_FALSE(map.m_SimpleWater);
    EXPECT_EQ(map.m_LayerMask, 0xFFFFu);
    EXPECT_EQ(map.m_CounterDistance, 100.0f);
    EXPECT_EQ(settings.GetAutosave(), CSettings::INTERVAL_YEARLY);
    EXPECT_EQ(ToVector(settings.GetOutliner()), (std::vector<int>{10, 4, 5, 6}));
    EXPECT_EQ(settings.GetCategories(), (std::array<std::int32_t, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(settings.IsSimple());
    EXPECT_FALSE(settings.UseLegacyCamera());
    EXPECT_EQ(settings.GetDebugSaves(), 0);
    EXPECT_EQ(settings.GetServerAddress(), CSettings::DEFAULT_SERVER_ADDRESS);
    EXPECT_EQ(settings.GetMasterVolume(), 30.0f);
}

TEST_F(GameSettingsTest, KeysAreWrittenInOrder)
{
    CSettings settings(1024, 768);
    settings.SetPauseOnEvent(false);
    const std::string text = WriteBlockText(settings);
    // Keys of nested blocks are indented further and do not appear here. The comparison covers the
    // order as well, so a new key has to be entered at the place where it is written.
    EXPECT_EQ(KeysAtDepth(text, 0),
              (std::vector<std::string>{"gui", "graphics", "sound_fx_volume", "music_volume", "scroll_speed",
                                        "camera_rotation_speed", "zoom_speed", "mouse_speed", "master_volume",
                                        "ambient_volume", "pause_on_event", "mapRenderingOptions", "lastplayer",
                                        "lasthost", "serveradress", "debug_saves", "autosave", "simple",
                                        "use_legacy_camera", "categories", "outliner"}));
    EXPECT_EQ(KeysAtDepth(WriteBlockText(settings.GetMapRenderingOptions()), 0),
              (std::vector<std::string>{"renderTrees", "onmap", "simpleWater", "alwaysCounters", "counter_distance",
                                        "waves", "counter_scale", "render_hierarchy", "show_unit_names"}));
    // The interval is saved as its quoted name, not its number, and the scale with six decimals.
    EXPECT_NE(text.find("autosave=\"YEARLY\""), std::string::npos);
    EXPECT_NE(text.find("counter_scale=1.000000"), std::string::npos);

    // An empty outliner list is left out, so it comes back as the default.
    settings.GetOutliner().RemoveAll();
    const std::string withoutOutliner = WriteText(settings);
    EXPECT_EQ(withoutOutliner.find("outliner"), std::string::npos);
    // A new object is needed: the first one's list was emptied, and a text without the key would
    // leave it empty.
    CSettings reread(1024, 768);
    ReadText(withoutOutliner, reread);
    EXPECT_EQ(ToVector(reread.GetOutliner()), (std::vector<int>{10, 4, 5, 6}));
}

TEST_F(GameSettingsTest, LayerMaskFollowsTreesAndUnits)
{
    // Trees own bit 0 of the mask and units bit 6. Clearing them from 0xFFFF gives 0xFFFE and
    // 0xFFBF, and clearing both gives 0xFFBE. The other bits stay set.
    const struct
    {
        const char* text;
        std::uint32_t mask;
    } cases[] = {
        {"mapRenderingOptions = { renderTrees = no }", 0xFFFE},
        {"mapRenderingOptions = { onmap = no }", 0xFFBF},
        {"mapRenderingOptions = { onmap = no renderTrees = no }", 0xFFBE},
        // The mask agrees with the options even when the block has errors.
        {"mapRenderingOptions = { renderTrees = no waves = maybe }", 0xFFFE},
        {"mapRenderingOptions = { renderTrees = yes unknown = { 1 2 } }", 0xFFFF},
    };
    for (const auto& c : cases)
    {
        CSettings settings(1024, 768);
        ReadText(c.text, settings);
        EXPECT_EQ(settings.GetMapRenderingOptions().m_LayerMask, c.mask) << c.text;
    }
}

TEST_F(GameSettingsTest, IntervalTexts)
{
    // The position of a text is its interval number, so the conversion is checked in both
    // directions.
    const char* const texts[] = {"NEVER", "WEEKLY", "MONTHLY", "HALFYEAR", "YEARLY", "FIVE_YEAR"};
    for (int interval = 0; interval < 6; ++interval)
    {
        EXPECT_STREQ(CSettings::IntervalToString(interval), texts[interval]);
        EXPECT_EQ(CSettings::StringToInterval(texts[interval]), interval);
    }
    // Numbers outside 0 to 5 give an empty text, not null. In the other direction, an unknown text
    // gives -1, and case matters.
    EXPECT_STREQ(CSettings::IntervalToString(-1), "");
    EXPECT_STREQ(CSettings::IntervalToString(6), "");
    EXPECT_EQ(CSettings::StringToInterval("monthly"), -1);
    EXPECT_EQ(CSettings::StringToInterval(""), -1);

    const struct
    {
        const char* text;
        std::int32_t interval;
    } cases[] = {
        {"autosave = \"MONTHLY\"", 2},
        {"autosave = FIVE_YEAR", 5},
        // A text that names no interval gives the default; an empty one changes nothing.
        {"autosave = monthly", 4},
        {"autosave = \"\"", 0},
    };
    for (const auto& c : cases)
    {
        CSettings settings(1024, 768);
        // Starting from NEVER, which is 0, tells the two odd cases apart: the unknown text moves
        // the value to the default 4, while the empty text leaves it at 0.
        settings.SetAutosave(CSettings::INTERVAL_NEVER);
        ReadText(c.text, settings);
        EXPECT_EQ(settings.GetAutosave(), c.interval) << c.text;
    }
}

TEST_F(GameSettingsTest, CategoriesOutlinerDebugSavesAndServer)
{
    CSettings settings(1024, 768);
    // Only the first six of the eight numbers are kept.
    ReadText("categories = { 1 2 3 4 5 6 7 8 }", settings);
    EXPECT_EQ(settings.GetCategories(), (std::array<std::int32_t, 6>{1, 2, 3, 4, 5, 6}));
    // A short list fills the places from the front; the last two keep 5 and 6 from the read
    // before.
    ReadText("categories = { 9 9 9 9 }", settings);
    EXPECT_EQ(settings.GetCategories(), (std::array<std::int32_t, 6>{9, 9, 9, 9, 5, 6}));

    // The list that is read replaces the old one; the default entries are gone.
    ReadText("outliner = { 3 1 }", settings);
    EXPECT_EQ(ToVector(settings.GetOutliner()), (std::vector<int>{3, 1}));

    // Leading digits count and the rest is ignored, so 12abc gives 12. Text without digits and
    // negative numbers give 0, and a number too large for the type stops at INT_MAX.
    const struct
    {
        const char* text;
        std::int32_t months;
    } saves[] = {
        {"debug_saves = 12abc", 12}, {"debug_saves = \"3\"", 3}, {"debug_saves = abc", 0},
        {"debug_saves = -5", 0},     {"debug_saves = 99999999999", INT_MAX},
    };
    for (const auto& c : saves)
    {
        // No case expects 7, so a value that the read left untouched would show.
        settings.SetDebugSaves(7);
        ReadText(c.text, settings);
        EXPECT_EQ(settings.GetDebugSaves(), c.months) << c.text;
    }

    ReadText("serveradress = \"lobby.example.org\"", settings);
    EXPECT_EQ(settings.GetServerAddress(), "lobby.example.org");
    // Reading localhost leaves the address from the previous read in place.
    ReadText("serveradress = localhost", settings);
    EXPECT_EQ(settings.GetServerAddress(), "lobby.example.org");

    // The lobby server's port may follow the address; an address whose port
    // is no port changes nothing.
    EXPECT_EQ(settings.GetLobbyPort(), CSettings::DEFAULT_LOBBY_PORT);
    // The text is split at the colon into address and port, and joined again on writing.
    ReadText("serveradress = \"10.0.0.7:1700\"", settings);
    EXPECT_EQ(settings.GetServerAddress(), "10.0.0.7");
    EXPECT_EQ(settings.GetLobbyPort(), 1700);
    EXPECT_NE(WriteText(settings).find("serveradress=\"10.0.0.7:1700\""), std::string::npos) << WriteText(settings);
    // Covers an empty port, 0, one more than the largest port 65535, trailing letters and a
    // missing address. The address in the first four differs from the one held, so taking over
    // just the address would show.
    for (const char* bad : {"\"10.0.0.8:\"", "\"10.0.0.8:0\"", "\"10.0.0.8:65536\"", "\"10.0.0.8:17x\"", "\":1700\""})
    {
        ReadText(std::string("serveradress = ") + bad, settings);
        EXPECT_EQ(settings.GetServerAddress(), "10.0.0.7") << bad;
        EXPECT_EQ(settings.GetLobbyPort(), 1700) << bad;
    }
    // An address without a port also sets the port back to its default, and a default port is not
    // written.
    ReadText("serveradress = \"lobby.example.org\"", settings);
    EXPECT_EQ(settings.GetLobbyPort(), CSettings::DEFAULT_LOBBY_PORT);
    EXPECT_NE(WriteText(settings).find("serveradress=\"lobby.example.org\""), std::string::npos);
}

TEST_F(GameSettingsTest, CounterScaleIsSharedAndKeptInRange)
{
    CSettings settings(1024, 768);
    EXPECT_EQ(GetGlobalCounterScale(), 1.0f);
    // The scale is read back through the global function, not from the settings object. The
    // distance of 9000 is cut to its upper limit of 500.
    ReadText("mapRenderingOptions = { counter_scale = 1.5 counter_distance = 9000 }", settings);
    EXPECT_EQ(GetGlobalCounterScale(), 1.5f);
    EXPECT_EQ(settings.GetMapRenderingOptions().m_CounterDistance, 500.0f);
    // A negative scale becomes 0. Comparisons with nan are false, so limits alone need not catch
    // it; the distance returns to its default of 100.
    ReadText("mapRenderingOptions = { counter_scale = -3 counter_distance = nan }", settings);
    EXPECT_EQ(GetGlobalCounterScale(), 0.0f);
    EXPECT_EQ(settings.GetMapRenderingOptions().m_CounterDistance, 100.0f);
}

TEST_F(GameSettingsTest, TheInstanceGivesTheTextFormat)
{
    CSettings& settings = CSettings::GetInstance();
    EXPECT_EQ(&settings, &CSettings::GetInstance());
    ASSERT_TRUE(settings.SetLanguage(2));
    EXPECT_EQ(GetCurrentTextFormat().m_Language, 2);
    EXPECT_EQ(settings.GetTextFormat(), CTextFormat(2, 0, 0, 0));
    // The instance outlives this test, so the language is put back to English.
    ASSERT_TRUE(settings.SetLanguage(CTextFormat::LANGUAGE_ENGLISH));
    EXPECT_EQ(settings.GetModName(), "");
}

using GameSettingsFileTest = VfsTest;

TEST_F(GameSettingsFileTest, SaveLoadSaveGivesTheSameBytes)
{
    MountStandard();
    CSettings settings(1280, 720);
    // This is a reference into the settings, so the assignments below change what is saved. Many
    // of the values differ from the defaults, so that one lost on the way shows in the copy.
    CMapRenderingOptions& map = settings.GetMapRenderingOptions();
    map.m_RenderTrees = false;
    map.m_SimpleWater = true;
    map.m_Waves = false;
    map.m_RenderHierarchy = false;
    map.m_ShowUnitNames = true;
    map.m_UnitsOnMap = false;
    map.m_AlwaysCounters = true;
    map.m_CounterDistance = 250.5f;
    map.m_CounterScale = 0.75f;
    // The quotes inside the name must survive being written within a quoted text.
    settings.SetLastPlayer("Player \"One\"");
    settings.SetLastHost("10.0.0.2");
    settings.SetServerAddress("lobby.example.org");
    settings.SetDebugSaves(3);
    settings.SetAutosave(CSettings::INTERVAL_HALFYEAR);
    settings.SetSimple(false);
    settings.SetUseLegacyCamera(true);
    // A negative number and the largest 32-bit number test the ends of the range.
    settings.GetCategories() = {1, -2, 3, 0x7FFFFFFF, 5, 6};
    settings.GetOutliner().RemoveAll();
    settings.GetOutliner().AddTail(2);
    settings.SetLanguage(5);
    settings.SetPauseOnEvent(false);
    settings.Save();
    const std::string first = ReadReal(m_User / "settings.txt");

    // The copy is made with other numbers than the first object, so it does not start out equal to
    // it.
    CSettings copy(1024, 768);
    copy.Load("settings.txt");
    EXPECT_EQ(copy.GetLastPlayer(), "Player \"One\"");
    EXPECT_EQ(copy.GetAutosave(), CSettings::INTERVAL_HALFYEAR);
    // The mask has no key of its own in the file. It is derived again on loading: trees and units
    // are both off, so bits 0 and 6 are clear.
    EXPECT_EQ(copy.GetMapRenderingOptions().m_LayerMask, 0xFFBEu);
    EXPECT_EQ(copy.GetCategories(), settings.GetCategories());
    EXPECT_EQ(ToVector(copy.GetOutliner()), std::vector<int>{2});
    EXPECT_EQ(copy.GetLanguage(), 5);
    // This overwrites the same file, which is why the first bytes were read into a string before.
    copy.Save();
    EXPECT_EQ(ReadReal(m_User / "settings.txt"), first);
}
