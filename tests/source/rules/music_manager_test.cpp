/*
 * Feeds song scripts from memory to the music manager and checks what it keeps, what it logs and
 * which song it picks for a given seed. The fixture records the log lines, so that they can be
 * compared along with the returned values. Picks depend on earlier ones, because the manager bars
 * recent songs; the order of calls matters, and a test that needs a fresh history builds its own
 * manager. The folder test goes through the virtual file system instead of a memory stream.
 */
#include "rules/music_manager.h"

#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/log.h"
#include "script/event_scope.h"
#include "support/recording_logger.h"
#include "support/temp_folder.h"
#include "vfs/byte_buffer.h"
#include "vfs/memory_stream.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace
{
std::unique_ptr<CReader> MakeReader(const std::string& text, const std::string& path = "music/songs.txt")
{
    auto* stream = new CMemoryStream(new CByteBuffer(text.data(), text.size()), CStream::TYPE_TEXT, true);
    stream->SetPath(path);
    return std::make_unique<CReader>(CReader::UNNAMED_SESSION, new CTextLexer(stream, true));
}

// count songs song0.mp3 .. with the same chance.
std::string Songs(int count, const std::string& chance = "factor = 1")
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "song = { name = \"song" + std::to_string(i) + ".mp3\" chance = { " + chance + " } }\n";
    return text;
}

class MusicManagerTest : public ::testing::Test
{
protected:
    // The logger writes into m_Log, a member of the fixture, so TearDown has to reset logging
    // before that vector is destroyed.
    void SetUp() override { SetLogger(new CRecordingLogger(&m_Log)); }
    void TearDown() override { ResetLogging(); }

    bool Logged(unsigned category, const std::string& text) const
    {
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category && line.m_Text == text + "\n")
                return true;
        return false;
    }

    int CountLogged(unsigned category) const
    {
        int count = 0;
        for (const SLoggedLine& line : m_Log)
            count += line.m_Category == category ? 1 : 0;
        return count;
    }

    // Call i uses the seed firstSeed + i, which makes a run repeatable. The picks go through the
    // shared m_Manager and so add to its recent songs.
    std::vector<std::string> Choose(int times, int firstSeed = 1)
    {
        std::vector<std::string> chosen;
        for (int i = 0; i < times; ++i)
            chosen.push_back(m_Manager.ChooseNextSong(m_Scope, firstSeed + i));
        return chosen;
    }

    std::vector<SLoggedLine> m_Log;
    CMusicManager m_Manager;
    CEventScope m_Scope{0, nullptr};
};
} // namespace

TEST_F(MusicManagerTest, ReadsSongsAndSkipsWhatIsNotASong)
{
    m_Manager.Load(MakeReader("title = { name = \"x.mp3\" }\n"
                              "song = { name = \"march.mp3\" tempo = fast chance = { months = 2 } }\n"
                              "volume = 3\n"
                              "song = { name = winter.mp3 chance = { years = 1 modifier = { factor = 0.5 } "
                              "modifier = { factor = 2 war = yes } } }\n"
                              "song = { name = \"odd.mp3\" chance = { weeks = 2 days = 4 } }\n"));
    ASSERT_EQ(m_Manager.GetSongCount(), 3);
    // Read without error.
    EXPECT_EQ(CountLogged(LOG_CATEGORY_VALKENRATH_ERROR), 0);
    EXPECT_EQ(m_Manager.GetSong(0)->GetName(), "march.mp3");
    // Durations are turned into days: 2 months give 2 x 30 = 60, and the year below gives 365.
    EXPECT_EQ(m_Manager.GetSong(0)->GetChance().GetBase(), 60);
    EXPECT_EQ(m_Manager.GetSong(1)->GetName(), "winter.mp3");
    EXPECT_EQ(m_Manager.GetSong(1)->GetChance().GetBase(), 365);
    // The unknown key weeks adds nothing and does not spoil the block, so days = 4 alone remains.
    EXPECT_EQ(m_Manager.GetSong(2)->GetChance().GetBase(), 4);
    EXPECT_EQ(m_Manager.GetSong(3), nullptr);

    // The scope's country is at peace: only the first modifier applies, 365 x 0.5.
    EXPECT_EQ(m_Manager.GetSong(1)->GetChance().GetValue(m_Scope), CFixedPoint::FromRaw(182500));
    // The factor of a modifier is not counted among its conditions, which leaves war = yes as the
    // one child.
    EXPECT_EQ(m_Manager.GetSong(1)->GetChance().GetModifiers()[1]->GetChildren().size(), 1u);

    EXPECT_TRUE(Logged(LOG_CATEGORY_ERROR, "unknown command 'weeks' for MTTH in file music/songs.txt - line 5"));
    EXPECT_EQ(CountLogged(LOG_CATEGORY_ERROR), 1);
    EXPECT_TRUE(Logged(LOG_CATEGORY_SETUP, "Loaded 3 songs."));

    // Each file adds to the songs already read.
    m_Manager.Load(MakeReader(Songs(2)));
    EXPECT_TRUE(Logged(LOG_CATEGORY_SETUP, "Loaded 5 songs."));
}

// A rejected song is logged and left out while reading goes on: of seven songs six fail, the one
// without a name included, and fine.mp3 is kept.
TEST_F(MusicManagerTest, SongNamesMustBePlainFileNames)
{
    m_Manager.Load(MakeReader("song = { name = \"../../etc/passwd\" chance = { factor = 1 } }\n"
                              "song = { name = \"/tmp/x.mp3\" chance = { factor = 1 } }\n"
                              "song = { name = \"sub/x.mp3\" chance = { factor = 1 } }\n"
                              "song = { name = \"c:x.mp3\" chance = { factor = 1 } }\n"
                              "song = { name = \"..\" chance = { factor = 1 } }\n"
                              "song = { chance = { factor = 1 } }\n"
                              "song = { name = \"fine.mp3\" chance = { factor = 1 } }\n"));
    ASSERT_EQ(m_Manager.GetSongCount(), 1);
    EXPECT_EQ(m_Manager.GetSong(0)->GetName(), "fine.mp3");
    EXPECT_EQ(CountLogged(LOG_CATEGORY_ERROR), 6);
    EXPECT_TRUE(Logged(LOG_CATEGORY_ERROR,
                       "Song with invalid file name \"../../etc/passwd\" in file music/songs.txt - line 1"));
    EXPECT_EQ(m_Manager.ChooseNextSong(m_Scope, 1), "music/fine.mp3");

    // Besides path separators, the check turns down an empty name, a single dot, the tab and the
    // non-ASCII byte 0xE9.
    const struct
    {
        const char* m_Name;
        bool m_Valid;
    } names[] = {{"a.mp3", true}, {"with space.mp3", true}, {"", false}, {".", false},
                 {"a\\b.mp3", false}, {"a\tb", false}, {"\xE9t\xE9.mp3", false}};
    for (const auto& c : names)
        EXPECT_EQ(CSong::IsValidName(c.m_Name), c.m_Valid) << c.m_Name;
}

// From the seventh choice on, six recent songs are barred and one candidate is left, the song
// heard seven choices ago. The seed then has no influence, which is why the order can be checked
// exactly.
TEST_F(MusicManagerTest, SevenSongsRepeatWithPeriodSeven)
{
    m_Manager.Load(MakeReader(Songs(7)));
    const std::vector<std::string> chosen = Choose(21);
    for (int i = 0; i + 7 <= 21; ++i)
    {
        const std::set<std::string> window(chosen.begin() + i, chosen.begin() + i + 7);
        EXPECT_EQ(window.size(), 7u) << i;
        // Six songs and one empty choice would also make seven distinct strings, so the size alone
        // does not prove that each call returned a song.
        EXPECT_EQ(window.count(""), 0u);
    }
    for (int i = 7; i < 21; ++i)
        EXPECT_EQ(chosen[static_cast<std::size_t>(i)], chosen[static_cast<std::size_t>(i - 7)]) << i;
}

// The seventh call finds all six names in the recent list and returns an empty string, yet the
// list shrinks to 6 - 1 = 5. The next call therefore has one candidate, the song chosen first,
// whatever the seed.
TEST_F(MusicManagerTest, SixSongsPauseOnceThenTheOldestComesBack)
{
    m_Manager.Load(MakeReader(Songs(6)));
    const std::vector<std::string> chosen = Choose(7);
    EXPECT_EQ(std::set<std::string>(chosen.begin(), chosen.begin() + 6).size(), 6u);
    EXPECT_EQ(chosen[6], "");
    // The empty choice still dropped the oldest entry.
    EXPECT_EQ(m_Manager.GetRecentSongs().GetSize(), 5);
    EXPECT_EQ(m_Manager.ChooseNextSong(m_Scope, 99), chosen[0]);
}

// With five songs the recent list stops at five names, too short for an empty choice to drop one,
// so no song becomes free again.
TEST_F(MusicManagerTest, FiveSongsOrFewerEndInSilence)
{
    for (const int count : {1, 5})
    {
        CMusicManager manager;
        manager.Load(MakeReader(Songs(count)));
        std::set<std::string> chosen;
        for (int i = 0; i < count; ++i)
            chosen.insert(manager.ChooseNextSong(m_Scope, i));
        EXPECT_EQ(chosen.size(), static_cast<std::size_t>(count));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(manager.ChooseNextSong(m_Scope, 100 + i), "") << count;
    }
    CMusicManager empty;
    EXPECT_EQ(empty.ChooseNextSong(m_Scope), "");
}

TEST_F(MusicManagerTest, WeightDecidesTheChoice)
{
    // A zero or negative weight is never chosen; a weight more than 9/5 of every
    // other always wins, whatever the draws.
    m_Manager.Load(MakeReader("song = { name = \"never.mp3\" chance = { factor = 0 } }\n"
                              "song = { name = \"minus.mp3\" chance = { factor = -5 } }\n"
                              "song = { name = \"cut.mp3\" chance = { factor = 100 modifier = { factor = 0 } } }\n"
                              "song = { name = \"light.mp3\" chance = { factor = 1 } }\n"
                              "song = { name = \"heavy.mp3\" chance = { factor = 10 } }\n"));
    // The seed varies while 10 stays far above 9/5 x 1 = 1.8, so heavy.mp3 must win each time. The
    // manager is rebuilt per seed because a first choice would bar heavy.mp3 from the second.
    for (int seed = 0; seed < 20; ++seed)
    {
        CMusicManager manager;
        manager.Load(MakeReader("song = { name = \"light.mp3\" chance = { factor = 1 } }\n"
                                "song = { name = \"heavy.mp3\" chance = { factor = 10 } }\n"));
        EXPECT_EQ(manager.ChooseNextSong(m_Scope, seed), "music/heavy.mp3") << seed;
    }
    // Once both songs with a positive weight are recent, the answer is empty; the three others do
    // not serve as a fallback.
    EXPECT_EQ(Choose(4), (std::vector<std::string>{"music/heavy.mp3", "music/light.mp3", "", ""}));
}

TEST_F(MusicManagerTest, TheInstanceIsMadeOnFirstUse)
{
    CMusicManager::SetInstance(nullptr);
    CMusicManager* manager = CMusicManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->GetSongCount(), 0);
    EXPECT_EQ(CMusicManager::GetInstance(), manager);
    CMusicManager::SetInstance(std::make_unique<CMusicManager>());
    EXPECT_NE(CMusicManager::GetInstance(), nullptr);
    CMusicManager::SetInstance(nullptr);
}

TEST_F(MusicManagerTest, LoadsEverySongFileOfTheMusicFolder)
{
    const CTempFolder folder("music_manager");
    ASSERT_TRUE(folder.IsMade());
    const std::filesystem::path root = folder.GetPath();
    std::filesystem::create_directories(root / "base/music");
    std::filesystem::create_directories(root / "edition");
    // b.txt is written first, yet its song comes second below, since the files are read in name
    // order. song.mp3 holds script text to show that its extension keeps it out.
    std::ofstream(root / "base/music/b.txt") << Songs(1);
    std::ofstream(root / "base/music/a.txt") << "song = { name = \"first.mp3\" chance = { factor = 1 } }\n";
    std::ofstream(root / "base/music/song.mp3") << "song = { name = \"not_read.mp3\" }";
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    CVirtualFileSystem::MountBaseFolders((root / "base").string(), (root / "edition").string());

    m_Manager.LoadSongFiles();
    // Shut down ahead of the checks, because a failing ASSERT leaves the function at once and
    // would skip it.
    CVirtualFileSystem::Shutdown();

    ASSERT_EQ(m_Manager.GetSongCount(), 2);
    EXPECT_EQ(m_Manager.GetSong(0)->GetName(), "first.mp3");
    EXPECT_EQ(m_Manager.GetSong(1)->GetName(), "song0.mp3");
    // The count is a running total logged after each file: 1 after a.txt, then 2.
    EXPECT_TRUE(Logged(LOG_CATEGORY_SETUP, "Loaded 1 songs."));
    EXPECT_TRUE(Logged(LOG_CATEGORY_SETUP, "Loaded 2 songs."));
}
