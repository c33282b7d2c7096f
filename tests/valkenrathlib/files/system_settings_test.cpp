/*
 * Writes settings files into a real user folder, loads them through CSystemSettings and checks the
 * values, the error log, the list of read problems and the bytes that Save puts back. Two kinds of
 * bad input run through the tests: a number out of range is brought into range, while a value or
 * brace that cannot be read is an error that resets the volumes, speeds and pause flag. The report
 * of machine facts and the gui block are tested at the end on their own, without the fixture.
 * Tests that need a file place it before Load, and those that look at the result on disk call Save
 * first.
 */
#include "files/system_settings.h"
#include "platform/exception.h"
#include "valkenrathlib/vfs/vfs_fixture.h"
#include "support/command_streams.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace
{
// The bytes of a text file as the text mode writes them.
std::string WithCarriageReturns(const std::string& text)
{
    std::string bytes;
    for (const char c : text)
    {
        // The '\r' goes in front of the '\n', so "a\n" becomes 'a', '\r', '\n'. A text that
        // already held "\r\n" would get a second '\r', so pass it plain newlines.
        if (c == '\n')
            bytes += '\r';
        bytes += c;
    }
    return bytes;
}

// Gives each test a mounted file system and direct access to settings.txt on disk, so that input
// and output are checked without going through the class under test.
class SystemSettingsTest : public VfsTest
{
protected:
    void SetUp() override
    {
        VfsTest::SetUp();
        MountStandard();
    }

    void WriteSettingsFile(const std::string& text) { WriteReal(m_User / "settings.txt", text); }
    // The bytes come back as stored, '\r' included, which is why the expected text has to pass
    // through WithCarriageReturns.
    std::string ReadSettingsFile() const { return ReadReal(m_User / "settings.txt"); }

    // Picks the texts of one category in the order they were logged; tests rely on that order when
    // they look at a line by its index.
    std::vector<std::string> LoggedLines(unsigned category) const
    {
        std::vector<std::string> lines;
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == category)
                lines.push_back(line.m_Text);
        return lines;
    }
};
} // namespace

TEST_F(SystemSettingsTest, MissingKeysKeepTheirDefaultsAndTheFileIsWrittenInOrder)
{
    // One key is enough: whatever else the getters and the saved file show must come from the
    // defaults.
    WriteSettingsFile("master_volume = 30\n");
    // The size given here is the default resolution. The file names none, so 1280 and 1024 turn up
    // again as x and y in the saved text.
    CSystemSettings settings(1280, 1024);
    settings.Load("settings.txt");
    EXPECT_EQ(settings.GetMasterVolume(), 30.0f);
    EXPECT_EQ(settings.GetSoundFxVolume(), 100.0f);
    EXPECT_EQ(settings.GetAmbientVolume(), 50.0f);
    EXPECT_EQ(settings.GetMouseSpeed(), 50.0f);
    EXPECT_TRUE(settings.GetPauseOnEvent());
    EXPECT_EQ(settings.GetLanguage(), 1);

    settings.Save();
    // The whole text is compared, so a new key, another order or a changed number format fails
    // here. Floats have six decimals, the size block is followed by an empty line, and
    // pause_on_event and has_set_language are absent because they have the values that are not
    // written.
    EXPECT_EQ(ReadSettingsFile(), WithCarriageReturns("gui=\n"
                                                      "{\n"
                                                      "\tlanguage=l_english\n"
                                                      "}\n"
                                                      "graphics=\n"
                                                      "{\n"
                                                      "\tsize=\n"
                                                      "\t{\n"
                                                      "\t\tx=1280\n"
                                                      "\t\ty=1024\n"
                                                      "\t}\n"
                                                      "\n"
                                                      "\trefreshRate=60\n"
                                                      "\tfullScreen=yes\n"
                                                      "\tshadows=no\n"
                                                      "\tshadowSize=2048\n"
                                                      "\tmulti_sampling=0\n"
                                                      "\tanisotropic_filtering=0\n"
                                                      "\tgamma=50.000000\n"
                                                      "}\n"
                                                      "sound_fx_volume=100.000000\n"
                                                      "music_volume=100.000000\n"
                                                      "scroll_speed=50.000000\n"
                                                      "camera_rotation_speed=50.000000\n"
                                                      "zoom_speed=50.000000\n"
                                                      "mouse_speed=50.000000\n"
                                                      "master_volume=30.000000\n"
                                                      "ambient_volume=50.000000\n"));
    // Nothing of the temporary file is left behind.
    EXPECT_FALSE(std::filesystem::exists(m_User / "settings.txt.tmp"));
}

TEST_F(SystemSettingsTest, WriteReadWriteGivesTheSameBytes)
{
    // The values below differ from the defaults the first test shows, so a key that is lost in
    // writing or reading changes the second file or one of the getters.
    CSystemSettings settings(1600, 900);
    ASSERT_TRUE(settings.SetLanguage(12));
    settings.GetGuiSettings().m_HasSetLanguage = true;
    CGraphicsSettings& graphics = settings.GetGraphics();
    graphics.SetRefreshRate(75);
    graphics.SetFullScreen(false);
    graphics.SetShadows(true);
    graphics.SetShadowSize(1024);
    graphics.SetMultiSampling(4);
    graphics.SetAnisotropicFiltering(8);
    graphics.SetGamma(62.5f);
    graphics.SetVerticalSync(false);
    graphics.SetDebugMonitor(true);
    // Minus one is a value the master volume may hold: it passes the setter and comes back from
    // the file unchanged, unlike the sound_fx_volume of -5 in a later test, which is raised to 0.
    settings.SetMasterVolume(-1.0f);
    settings.SetSoundFxVolume(12.25f);
    settings.SetMusicVolume(0.0f);
    // Six decimals are enough for this one: the nearest float is written as 33.333332, and floats
    // near 33 lie about 0.0000038 apart, so reading those digits finds the same float and the
    // second file has the same text.
    settings.SetAmbientVolume(33.333333f);
    settings.SetScrollSpeed(5.0f);
    settings.SetCameraRotationSpeed(99.5f);
    settings.SetZoomSpeed(1.0f);
    settings.SetMouseSpeed(75.0f);
    settings.SetPauseOnEvent(false);
    settings.Save();
    const std::string first = ReadSettingsFile();

    // Made with another size, so that 1600 by 900 can only have come from the file.
    CSystemSettings copy(1024, 768);
    copy.Load("settings.txt");
    EXPECT_EQ(copy.GetLanguage(), 12);
    EXPECT_TRUE(copy.GetGuiSettings().m_HasSetLanguage);
    EXPECT_EQ(copy.GetGraphics().GetWidth(), 1600);
    EXPECT_EQ(copy.GetGraphics().GetHeight(), 900);
    EXPECT_TRUE(copy.GetGraphics().IsDebugMonitor());
    EXPECT_FALSE(copy.GetGraphics().IsVerticalSync());
    EXPECT_EQ(copy.GetMasterVolume(), -1.0f);
    EXPECT_EQ(copy.GetSoundFxVolume(), 12.25f);
    EXPECT_FALSE(copy.GetPauseOnEvent());
    copy.Save();
    // Equal bytes also cover the fields without a check of their own, such as the gamma and the
    // speeds.
    EXPECT_EQ(ReadSettingsFile(), first);
    EXPECT_NE(first.find("pause_on_event=no"), std::string::npos);
    EXPECT_NE(first.find("language=l_russian"), std::string::npos);
    EXPECT_NE(first.find("has_set_language=yes"), std::string::npos);
}

TEST_F(SystemSettingsTest, PauseOnEventIsWrittenOnlyWhenOff)
{
    // An explicit yes and an empty file must end alike, with the flag on and no key in the saved
    // file.
    const struct
    {
        const char* file;
        bool pause;
    } cases[] = {{"pause_on_event = no", false}, {"pause_on_event = yes", true}, {"", true}};
    for (const auto& c : cases)
    {
        WriteSettingsFile(c.file);
        CSystemSettings settings(1024, 768);
        settings.Load("settings.txt");
        EXPECT_EQ(settings.GetPauseOnEvent(), c.pause) << c.file;
        settings.Save();
        // Compares the presence of the key with the opposite of the flag: for "no" both sides are
        // true, for the other two both are false.
        EXPECT_EQ(ReadSettingsFile().find("pause_on_event") != std::string::npos, !c.pause) << c.file;
    }
}

TEST_F(SystemSettingsTest, AnErrorResetsOnlyTheVolumesSpeedsAndPauseFlag)
{
    // The one unreadable value is "gamma = oops". It stands between good keys, and volumes come
    // both before and after the block, so the test sees what the error takes with it and what it
    // spares.
    WriteSettingsFile("gui = { language = l_german }\n"
                      "master_volume = 30\n"
                      "pause_on_event = no\n"
                      "graphics = { shadowSize = 1000 gamma = oops refreshRate = 85 }\n"
                      "music_volume = 20\n");
    CSystemSettings settings(1024, 768);
    settings.Load("settings.txt");
    EXPECT_EQ(settings.GetLanguage(), 3);
    // The size is raised to a power of two, from 1000 to 1024. This is a correction and not the
    // error of this test.
    EXPECT_EQ(settings.GetGraphics().GetShadowSize(), 1024);
    // refreshRate follows the bad gamma in the same block, so reading has gone on after the error.
    EXPECT_EQ(settings.GetGraphics().GetRefreshRate(), 85);
    EXPECT_EQ(settings.GetGraphics().GetGamma(), 50.0f);
    // The file says 30 here and 20 for the music. Both are dropped, although one was read before
    // the error and the other after it, so the reset has to come once reading is over.
    EXPECT_EQ(settings.GetMasterVolume(), 100.0f);
    EXPECT_EQ(settings.GetMusicVolume(), 100.0f);
    EXPECT_TRUE(settings.GetPauseOnEvent());
    // The block's error, then the reset it causes.
    const std::vector<std::string> errors = LoggedLines(LOG_CATEGORY_VALKENRATH_ERROR);
    // An assertion that ends the test, because errors[1] is read next.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("back at their defaults"), std::string::npos) << errors[1];
}

// Keys of other versions are no errors (nothing is reset) but the player
// is told of them: the next save drops them.
TEST_F(SystemSettingsTest, UnknownKeysAreSkippedAndNoted)
{
    // The unknown block holds a nested block and a name that is known at the top level. Skipping
    // must count the braces and stop at the block's own end, or the gui block after it would not
    // be found.
    WriteSettingsFile("old_key = 5\n"
                      "older = { a = 1 { b } music_volume = 1 }\n"
                      "gui = { font = { x = 1 } language = l_finnish colour = red }\n"
                      "music_volume = 20\n");
    CSystemSettings settings(1024, 768);
    settings.Load("settings.txt");
    EXPECT_EQ(settings.GetMusicVolume(), 20.0f);
    EXPECT_EQ(settings.GetLanguage(), 13);
    EXPECT_TRUE(LoggedLines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
    // The two unknown top-level keys are noted once each. Nothing is noted for the contents of
    // "older", nor for font and colour inside the gui block.
    EXPECT_EQ(settings.TakeReadProblems(),
              (std::vector<std::string>{"settings.txt, line 1: Unknown key token: old_key",
                                        "settings.txt, line 2: Unknown key token: older"}));
}

// A "}" that closes no block is an error and the keys after it are read;
// every problem is given once, with its line and token; the next save keeps
// the file it could not read beside the new one.
TEST_F(SystemSettingsTest, AStrayBraceIsAnErrorAndTheKeysAfterItAreRead)
{
    // Kept in a variable because the copy made by Save is later compared with exactly this text.
    const std::string text = "master_volume = 30\n}\nmusic_volume = 20\nscroll_speed = 500\n";
    WriteSettingsFile(text);
    CSystemSettings settings(1024, 768);
    settings.Load("settings.txt");
    EXPECT_EQ(settings.GetMusicVolume(), 100.0f) << "an error resets the volumes";
    const std::vector<std::string> problems = settings.TakeReadProblems();
    EXPECT_EQ(problems, (std::vector<std::string>{"settings.txt, line 4: Out of range token: 500",
                                                  "settings.txt, line 2: Malformed token: }"}));
    // Taking the problems empties the list, so a caller that needs them twice has to keep its
    // copy.
    EXPECT_TRUE(settings.TakeReadProblems().empty()) << "told once";
    const std::vector<std::string> errors = LoggedLines(LOG_CATEGORY_VALKENRATH_ERROR);
    // Searches all errors for the brace, since the log also holds the line about the reset and
    // this test does not fix their order.
    const bool named = std::any_of(errors.begin(), errors.end(), [](const std::string& line) {
        return line.find("Malformed token: }, near line: 2") != std::string::npos;
    });
    EXPECT_TRUE(named) << ::testing::PrintToString(errors);

    settings.Save();
    // The kept file has the plain newlines of the input, so it is the original bytes and not a
    // rewritten form.
    EXPECT_EQ(ReadReal(m_User / "settings.txt.unread"), text);
    EXPECT_NE(ReadSettingsFile().find("music_volume"), std::string::npos);
    // Kept once: a later save leaves the kept file alone.
    WriteReal(m_User / "settings.txt.unread", "older");
    // "older" stands in for a file kept earlier. A second copy would replace it with other text.
    settings.Save();
    EXPECT_EQ(ReadReal(m_User / "settings.txt.unread"), "older");
}

TEST_F(SystemSettingsTest, HostileValuesAreBroughtIntoRange)
{
    // Each value can be read or ignored without an error, so no reset follows and the results
    // below are the corrected values themselves. The sound volume shows it: 0 is neither the -5 of
    // the file nor the default of 100.
    WriteSettingsFile("master_volume = 1e30\n"
                      "sound_fx_volume = -5\n"
                      "music_volume = nan\n"
                      "ambient_volume = inf\n"
                      "scroll_speed = -1e30\n"
                      "mouse_speed = 1000\n"
                      "gui = { language = l_klingon }\n"
                      "graphics = { size = { x = 100 y = 99999 } refreshRate = -1 shadowSize = 3000 "
                      "multi_sampling = 64 anisotropic_filtering = -3 gamma = 1e9 adapter = 7 }\n");
    CSystemSettings settings(1024, 768);
    settings.Load("settings.txt");
    EXPECT_EQ(settings.GetMasterVolume(), 100.0f);
    EXPECT_EQ(settings.GetSoundFxVolume(), 0.0f);
    EXPECT_EQ(settings.GetMusicVolume(), 100.0f);
    // Infinity is not cut to the upper limit of 100 but leaves the default of 50. For the music
    // volume the default and the limit are both 100, so only this line tells the two apart.
    EXPECT_EQ(settings.GetAmbientVolume(), 50.0f);
    EXPECT_EQ(settings.GetScrollSpeed(), 0.0f);
    EXPECT_EQ(settings.GetMouseSpeed(), 100.0f);
    // An unknown language keyword keeps the language as it was, here 1 for English.
    EXPECT_EQ(settings.GetLanguage(), 1);
    const CGraphicsSettings& graphics = settings.GetGraphics();
    EXPECT_EQ(graphics.GetWidth(), 1024);
    EXPECT_EQ(graphics.GetHeight(), CGraphicsSettings::MAX_SIZE);
    // Cut to the lower limit of 0, not set back to the default of 60.
    EXPECT_EQ(graphics.GetRefreshRate(), 0);
    // 3000 is nearer to 2048, but the size goes up to the next power of two, 4096.
    EXPECT_EQ(graphics.GetShadowSize(), 4096);
    EXPECT_EQ(graphics.GetMultiSampling(), 16);
    EXPECT_EQ(graphics.GetAnisotropicFiltering(), 0);
    EXPECT_EQ(graphics.GetGamma(), 100.0f);
    // No display names adapter 7; the check after reading corrects it.
    EXPECT_EQ(graphics.GetAdapter(), 0);
    const std::vector<std::string> errors = LoggedLines(LOG_CATEGORY_VALKENRATH_ERROR);
    // The list has exactly one entry: the width that was too small is the only correction here
    // that is logged as an error.
    EXPECT_EQ(errors, std::vector<std::string>{"Resolution width to low. Setting it to 1024.\n"});
}

TEST_F(SystemSettingsTest, MissingFileLeavesTheDefaultsAndABadNameIsRefused)
{
    CSystemSettings settings(1024, 768);
    settings.Load("absent.txt");
    // A file that does not exist still gives its name to the settings; only a refused name is
    // replaced.
    EXPECT_EQ(settings.GetFileName(), "absent.txt");
    EXPECT_EQ(settings.GetMasterVolume(), 100.0f);
    EXPECT_TRUE(LoggedLines(LOG_CATEGORY_VALKENRATH_ERROR).empty());

    // Holds a volume unlike the default, so a read of this file would show as 10 in place of 100.
    WriteReal(m_Root / "outside.txt", "master_volume = 10\n");
    // One name for each refused form: a step to the parent folder, an absolute path, a subfolder
    // and a drive prefix. A name must be a plain file name.
    for (const char* name : {"../outside.txt", "/etc/passwd", "sub/settings.txt", "C:settings.txt"})
    {
        CSystemSettings refused(1024, 768);
        refused.Load(name);
        EXPECT_EQ(refused.GetFileName(), CSystemSettings::DEFAULT_FILE_NAME) << name;
        EXPECT_EQ(refused.GetMasterVolume(), 100.0f) << name;
    }
}

TEST_F(SystemSettingsTest, SavingWithoutAWriteFolderThrows)
{
    // Starting the file system afresh drops the folders that SetUp mounted, which leaves Save
    // without a place to write.
    CVirtualFileSystem::Shutdown();
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    CSystemSettings settings(1024, 768);
    EXPECT_THROW(settings.Save(), CFileException);
}

TEST_F(SystemSettingsTest, InstalledSettingsGiveTheTextFormat)
{
    EXPECT_EQ(GetCurrentTextFormat().m_Language, CTextFormat::LANGUAGE_ENGLISH);
    {
        CSystemSettings settings(1024, 768);
        // After this the current text format follows the object: the language set next shows at
        // once, without a second install.
        settings.InstallTextSettings();
        ASSERT_TRUE(settings.SetLanguage(7));
        EXPECT_EQ(GetCurrentTextFormat().m_Language, 7);
        // 0 and 14 lie just outside the languages 1 to 13. A refused number returns false and
        // leaves the earlier choice of 7 in place.
        EXPECT_FALSE(settings.SetLanguage(0));
        EXPECT_FALSE(settings.SetLanguage(14));
        EXPECT_EQ(settings.GetLanguage(), 7);
    }
    // The settings object has been destroyed at the end of the scope, and the current format is
    // English again.
    EXPECT_EQ(GetCurrentTextFormat().m_Language, CTextFormat::LANGUAGE_ENGLISH);
}

TEST_F(SystemSettingsTest, LoadingLogsTheSystemReport)
{
    CSystemSettings settings(1024, 768);
    // This test writes no settings file, so the report does not depend on one being there.
    settings.Load("settings.txt");
    const std::vector<std::string> lines = LoggedLines(LOG_CATEGORY_KERNEL_RELEASE);
    // Five lines are needed for the indices below; more may follow.
    ASSERT_GE(lines.size(), 5u);
    // rfind with position 0 tests whether the line starts with the text. The numbers behind it
    // depend on the machine and are left unchecked.
    EXPECT_EQ(lines[0].rfind("System memory:   ", 0), 0u);
    EXPECT_EQ(lines[1].rfind("CPU speed:       ", 0), 0u);
    EXPECT_EQ(lines[2].rfind("Number of processors: ", 0), 0u);
    EXPECT_EQ(lines[3].rfind("CPU type: ", 0), 0u);
    EXPECT_EQ(lines[4].rfind("OS: Linux ", 0), 0u) << lines[4];
    EXPECT_NE(lines[4].find("    Build: "), std::string::npos);
}

TEST(SystemReport, LinesFromTheFacts)
{
    EXPECT_EQ(CSystemSettings::GetReportedMemoryMegabytes(2147483648u), 2048u);
    // 1000000000 bytes are about 953.7 MB, and the report says 960: the size is rounded up to a
    // coarser step than one megabyte. Exact sizes such as 2048 stay as they are.
    EXPECT_EQ(CSystemSettings::GetReportedMemoryMegabytes(1000000000u), 960u);
    EXPECT_EQ(CSystemSettings::GetReportedMemoryMegabytes(0), 0u);
    // Memories beyond 4 GB are counted whole.
    EXPECT_EQ(CSystemSettings::GetReportedMemoryMegabytes(34359738368u), 32768u);

    // Filled in by hand, so that the lines can be compared in full on whatever machine the test
    // runs.
    SSystemFacts facts;
    facts.m_TotalMemory = 2147483648u;
    facts.m_CpuSpeed = 2400;
    facts.m_ProcessorCount = 8;
    facts.m_Machine = "x86_64";
    facts.m_HasOsVersion = true;
    facts.m_OsName = "Linux";
    facts.m_OsRelease = "6.1.0-18-amd64";
    // Only the low 16 bits are reported as the build: 0x10001 gives 1.
    facts.m_OsBuild = 0x10001;
    EXPECT_EQ(CSystemSettings::FormatSystemReport(facts),
              (std::vector<std::string>{"System memory:   2048MB", "CPU speed:       2400MHz",
                                        "Number of processors: 8", "CPU type: x64",
                                        "OS: Linux 6.1.0-18-amd64    Build: 1"}));

    const struct
    {
        const char* machine;
        const char* line;
    } types[] = {{"i686", "CPU type: x86"}, {"x86_64", "CPU type: x64"}, {"ia64", "CPU type: Intel Itanium"},
                 {"aarch64", "CPU type: Unknown"}, {"", "CPU type: Unknown"}};
    // Without an OS version the last line is left out, so the report has four lines and the CPU
    // type is the last one.
    facts.m_HasOsVersion = false;
    for (const auto& type : types)
    {
        facts.m_Machine = type.machine;
        const std::vector<std::string> lines = CSystemSettings::FormatSystemReport(facts);
        ASSERT_EQ(lines.size(), 4u);
        EXPECT_EQ(lines[3], type.line);
    }
}

TEST(SystemReport, ThisMachineIsLinux)
{
    // Real values of the machine running the test, so the checks ask only for what has to hold on
    // a Linux system.
    const SSystemFacts facts = CSystemSettings::GatherSystemFacts();
    EXPECT_TRUE(facts.m_HasOsVersion);
    EXPECT_EQ(facts.m_OsName, "Linux");
    EXPECT_FALSE(facts.m_OsRelease.empty());
    EXPECT_GT(facts.m_TotalMemory, 0u);
    EXPECT_GE(facts.m_ProcessorCount, 1);
}

TEST(GuiSettingsBlock, ReadsAndWritesTheLanguageByKeyword)
{
    const auto read = [](const std::string& block) {
        CGuiSettings settings;
        // Starts at 3 so that a language which could not be read is seen to stay at 3.
        settings.m_Format.m_Language = 3;
        const std::unique_ptr<CReader> reader = MakeCommandReader("gui = {" + block + "}", CStream::TYPE_TEXT, "t");
        // The reader has to step onto the gui key before its block can be read. EXPECT is used
        // because ASSERT cannot stand in a lambda that returns a value.
        EXPECT_TRUE(reader->NextMember());
        reader->ReadBlock(settings);
        return settings;
    };
    const auto write = [](const CGuiSettings& settings) {
        CByteBuffer buffer;
        {
            // The writer lives in a scope of its own, closed and gone before the buffer is turned
            // into a string.
            CWriter writer(new CMemoryStream(&buffer, CStream::TYPE_TEXT, false, true), true);
            settings.WriteMembers(writer);
            writer.Close();
        }
        return std::string(buffer.GetBytes().begin(), buffer.GetBytes().end());
    };
    // The keyword is l_portugese in both directions. Files hold this spelling, so changing it on
    // one side would lose language 11.
    const CGuiSettings portuguese = read(" language = l_portugese ");
    EXPECT_EQ(portuguese.m_Format.m_Language, 11);
    EXPECT_FALSE(portuguese.m_HasSetLanguage);
    const std::string written = write(portuguese);
    EXPECT_NE(written.find("language=l_portugese"), std::string::npos) << written;
    EXPECT_EQ(written.find("has_set_language"), std::string::npos) << "a false flag is not written";

    EXPECT_EQ(read(" language = klingon ").m_Format.m_Language, 3) << "not a language: kept";
    EXPECT_TRUE(read(" has_set_language = yes other = 5 ").m_HasSetLanguage);
    CGuiSettings outside;
    // 14 has no keyword, so the key is left out. The search would also find has_set_language,
    // which therefore must be absent too.
    outside.m_Format.m_Language = 14;
    EXPECT_EQ(write(outside).find("language"), std::string::npos);
}
