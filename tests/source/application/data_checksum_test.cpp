// The data checksum: the file sum's worked examples, which files of the
// folder table count, and the base and mod parts by the folders' modes.

#include "gamestate/data_checksum.h"

#include "files/version.h"
#include "persistence/persistent.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "rules/directory_settings.h"
#include "valkenrathlib/vfs/vfs_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace
{
// The folder tests write files with known contents and add up GetStringChecksum of those contents.
// Only the first test pins the arithmetic itself; the others pin which files count.
class DataChecksumTest : public VfsTest
{
protected:
    void TearDown() override
    {
        // The settings instance outlives a test, so it is cleared here to keep one test's settings
        // from reaching the next.
        CDirectorySettings::SetInstance(nullptr);
        VfsTest::TearDown();
    }

    // The folder sums of the settings, without the version's name.
    static std::uint32_t FolderSum(const CDirectorySettings& settings)
    {
        CVersion version;
        AddDataFolderChecksums(version, settings);
        return static_cast<std::uint32_t>(version.GetData());
    }
    bool HasLine(const std::string& text) const
    {
        // Logged lines keep their newline and must match in full, so callers pass the text without
        // it.
        for (const SLoggedLine& line : m_Log)
            if (line.m_Category == LOG_CATEGORY_SETUP && line.m_Text == text + "\n")
                return true;
        return false;
    }
    std::unique_ptr<CDirectorySettings> ModSettings(const std::string& text)
    {
        // The name "m" ties the settings to the folder mod/m. Each call rewrites the file and
        // fills a fresh object, so modes do not pile up between calls.
        WriteReal(m_Base / "modfile.txt", "name = \"m\"\n" + text);
        auto settings = std::make_unique<CDirectorySettings>();
        EXPECT_TRUE(ReadPersistentFile("modfile.txt", *settings));
        return settings;
    }
};

TEST_F(DataChecksumTest, TheFileSumsWorkedExamples)
{
    WriteReal(m_Base / "abc.txt", "abc");
    WriteReal(m_Base / "high.txt", std::string(257, '\xFF'));
    MountStandard();
    // The high half is the byte sum, 97 + 98 + 99 = 294; the low half adds the running sums, 97 +
    // 195 + 294 = 586.
    EXPECT_EQ(GetFileChecksum("abc.txt"), 294u * 65536u + 586u);
    EXPECT_EQ(GetStringChecksum("abc"), 294u * 65536u + 586u);
    // The bytes sum to 257 * 255 = 65535 and the running sums to 129 * 65535. Both halves must
    // read 0xFFFF, whereas plain 16-bit wrapping would leave 0xFF7F in the low one.
    EXPECT_EQ(GetFileChecksum("high.txt"), 0xFFFFFFFFu);
}

TEST_F(DataChecksumTest, TheTableSumsItsFoldersAndSkipsTheRest)
{
    WriteReal(m_Base / "common" / "a.txt", "abc");
    WriteReal(m_Base / "common" / "countries" / "c.txt", "cc");
    WriteReal(m_Base / "history" / "provinces" / "north" / "1.txt", "p");
    WriteReal(m_Base / "map" / "default.map", "map");
    WriteReal(m_Base / "battleplans" / "sub" / "plan.pln", "plan");
    MountStandard();
    const CDirectorySettings settings;
    const std::uint32_t sum = FolderSum(settings);
    // File sums are simply added modulo 2^32, so the order in which files are visited does not
    // matter.
    EXPECT_EQ(sum, static_cast<std::uint32_t>(GetStringChecksum("") + GetStringChecksum("abc") +
                                              GetStringChecksum("cc") + GetStringChecksum("p") +
                                              GetStringChecksum("map") + GetStringChecksum("plan")));

    // A capitalised extension, an empty file, other folders and ".svn"
    // folders leave the sum as it was.
    WriteReal(m_Base / "common" / "B.TXT", "capital");
    WriteReal(m_Base / "common" / "empty.txt", "");
    // A direct subfolder of common is not walked, although common/countries counts above.
    WriteReal(m_Base / "common" / "sub" / "deep.txt", "not listed");
    WriteReal(m_Base / "history" / "provinces" / ".svn" / "x.txt", "svn");
    WriteReal(m_Base / "cgm" / ".svn" / "y.txt", "svn");
    WriteReal(m_Base / "battleplans" / ".svn" / "z.pln", "svn");
    WriteReal(m_Base / "localisation" / "t.txt", "not a checksum folder");
    EXPECT_EQ(FolderSum(settings), sum);

    // The version's name is summed too, and the start-up logs the result.
    CVersion version("abc");
    CNullClock clock;
    CreateDataChecksum(version, clock, nullptr);
    EXPECT_EQ(static_cast<std::uint32_t>(version.GetData()), sum + GetStringChecksum("abc"));
    EXPECT_TRUE(HasLine("Checksum is " + version.GetVersionText() + "    " + std::to_string(version.GetData())));
    EXPECT_TRUE(HasLine("Testversion 4(settings)"));
}

TEST_F(DataChecksumTest, AModReplacesOrExtendsTheBaseParts)
{
    WriteReal(m_Base / "common" / "a.txt", "base");
    WriteReal(m_Base / "events" / "e.txt", "event");
    WriteReal(m_Base / "mod" / "m" / "common" / "a.txt", "mod");
    WriteReal(m_Base / "mod" / "m" / "events" / "e.txt", "modevent");
    MountStandard();
    const std::uint32_t base = GetStringChecksum("base");
    const std::uint32_t event = GetStringChecksum("event");
    const std::uint32_t mod = GetStringChecksum("mod");
    const std::uint32_t modEvent = GetStringChecksum("modevent");
    // The mod's events file stays out because its settings give events no mode.
    EXPECT_EQ(FolderSum(*ModSettings("replace = common\n")), mod + event);
    // Extending counts both files named a.txt; replacing drops the base event.
    EXPECT_EQ(FolderSum(*ModSettings("extend = common\nreplace = events\n")), base + mod + modEvent);
    // Default settings name no mod, so mod/m is ignored although it is on disk.
    EXPECT_EQ(FolderSum(CDirectorySettings()), base + event);
}
} // namespace
