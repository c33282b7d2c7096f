/*
 * Tests CVersion, which holds two numbers, a name and a minimum value, and the checksums that can
 * be added to its data number. Versions are written to memory and read back, compared, and
 * shortened to a text with four letters. The checksum tests first fix the arithmetic on strings,
 * then that of single files, and then use the string results as the expected values for whole
 * folders.
 */
#include "files/version.h"
#include "valkenrathlib/persistence/script_test_support.h"
#include "valkenrathlib/vfs/vfs_fixture.h"

#include <gtest/gtest.h>

#include <climits>

using namespace script_test;

namespace
{
// Writes the members alone, without a key or braces around them, which is the form MakeTextReader
// and Read take back.
std::string WriteText(const CVersion& version)
{
    return WriteToMemory(CStream::TYPE_TEXT, [&](CWriter& writer) { version.WriteMembers(writer); });
}

CVersion MakeVersion(int executable, int data, const std::string& name = "kvnr 1.0")
{
    CVersion version(name);
    version.SetExecutable(executable);
    version.SetData(data);
    return version;
}
} // namespace

TEST(Version, WriteReadWrite)
{
    // A minimum value of 0 is left out of the file and 2500 is written, so the round trip is
    // needed for both.
    for (const int minValue : {0, 2500})
    {
        // A negative number and a name with quotes inside: the sign and the inner quotes must
        // survive writing and reading.
        CVersion version = MakeVersion(668, -667, "kvnr \"1.0\"");
        version.SetMinValue(CFixedPoint::FromRaw(minValue));
        const std::string first = WriteText(version);
        EXPECT_EQ(first.find("minValue") != std::string::npos, minValue > 0) << first;

        CVersion copy;
        auto reader = MakeTextReader(first);
        copy.Read(*reader);
        EXPECT_FALSE(reader->HasErrors());
        EXPECT_TRUE(CVersion::IsEqual(version, copy));
        // Checked on its own because IsEqual does not look at the minimum value.
        EXPECT_EQ(copy.GetMinValue().GetRaw(), minValue);
        EXPECT_EQ(WriteText(copy), first);
    }
    EXPECT_EQ(WriteText(MakeVersion(668, 667)), "executable=668\ndata=667\nname=\"kvnr 1.0\"\n");
}

TEST(Version, NumbersAreCLiteralsAndBadValuesAreReported)
{
    CVersion version;
    // The prefixes decide the base: 0x10 is 16, and 010 is octal and gives 8.
    auto reader = MakeTextReader("executable = 0x10 data = 010 name = \"x\"");
    version.Read(*reader);
    EXPECT_FALSE(reader->HasErrors());
    EXPECT_EQ(version.GetExecutable(), 16);
    EXPECT_EQ(version.GetData(), 8);

    // "abc" is no number and 99999999999 is above the int limit of 2147483647. The same version
    // object is read into again, so the 16 and 8 below show that bad values leave the old ones
    // alone.
    auto bad = MakeTextReader("executable = abc data = 99999999999 date = 1936.1.1");
    version.Read(*bad);
    EXPECT_TRUE(bad->HasErrors());
    EXPECT_EQ(version.GetExecutable(), 16);
    EXPECT_EQ(version.GetData(), 8);
}

TEST(Version, EqualityIgnoresTheMinimumValue)
{
    CVersion a = MakeVersion(1, 2);
    CVersion b = MakeVersion(1, 2);
    b.SetMinValue(CFixedPoint::FromRaw(1000));
    EXPECT_TRUE(CVersion::IsEqual(a, b));
    EXPECT_FALSE(CVersion::IsEqual(a, MakeVersion(1, 3)));
    EXPECT_FALSE(CVersion::IsEqual(a, MakeVersion(2, 2)));
    // The name is compared exactly: a space at its end makes another version.
    EXPECT_FALSE(CVersion::IsEqual(a, MakeVersion(1, 2, "kvnr 1.0 ")));
}

TEST(Version, TextSummarisesTheNumbersInFourLetters)
{
    // The letters fit the sum of both numbers shifted right by 0, 4, 8 and 12 bits, each taken
    // modulo 26 without its sign. For 100 that gives 22, 6, 0 and 0, so WGAA; for -27 it gives 1,
    // 2, 1 and 1, so BCBB, however the sum is split.
    const struct
    {
        int executable;
        int data;
        const char* text;
    } cases[] = {
        {0, 0, "v (AAAA)"},
        {0, 100, "v (WGAA)"},
        {0, -27, "v (BCBB)"},
        {-20, -7, "v (BCBB)"},
        // The sum wraps to INT_MIN.
        {INT_MAX, 1, "v (YIUY)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeVersion(c.executable, c.data, "v").GetVersionText(), c.text) << c.executable << " " << c.data;
}

TEST(Version, StringChecksum)
{
    EXPECT_EQ(GetStringChecksum(""), 0u);
    // The first sum adds the bytes, 97 + 98 = 195, and the second adds up the first sum after each
    // byte, 97 + 195 = 292. The first goes into the upper 16 bits.
    EXPECT_EQ(GetStringChecksum("ab"), (195u << 16) | 292u);
    // Bytes of 128 and above count negative and the sums are not brought back up.
    EXPECT_EQ(GetStringChecksum("\xE9"), static_cast<std::uint32_t>(-23));
    // Such bytes drive the sums below zero without a limit.
    const std::uint64_t n = 10000;
    // Computed modulo 2^64 and then cut to 32 bits, which gives the same bits as a negative sum of
    // -230000.
    const auto s1 = static_cast<std::uint32_t>(0 - 23 * n);
    // The first byte is counted n times in the second sum and the last one once, so -23 is taken
    // n(n+1)/2 = 50005000 times.
    const auto s2 = static_cast<std::uint32_t>(0 - 23 * (n * (n + 1) / 2));
    EXPECT_EQ(GetStringChecksum(std::string(n, '\xE9')), (s1 << 16) | s2);
    // Longer texts take the sums past the 32-bit range, where they wrap (the
    // sanitizer build checks that nothing overflows).
    GetStringChecksum(std::string(1000000, '\xE9'));
}

using VersionFolderTest = VfsTest;

TEST_F(VersionFolderTest, FileChecksums)
{
    WriteReal(m_Base / "data" / "hello.txt", "hello");
    WriteReal(m_Base / "data" / "empty.txt", "");
    MountStandard();
    // An empty name, a missing file and an empty file all give 0, so the result does not tell them
    // apart.
    EXPECT_EQ(GetFileChecksum(""), 0u);
    EXPECT_EQ(GetFileChecksum("data/missing.txt"), 0u);
    EXPECT_EQ(GetFileChecksum("data/empty.txt"), 0u);
    // For bytes below 128 the file and the text fold alike.
    EXPECT_EQ(GetFileChecksum("data/hello.txt"), GetStringChecksum("hello"));
}

TEST_F(VersionFolderTest, FolderChecksumIsStableAndFollowsTheFiles)
{
    WriteReal(m_Base / "data" / "a.txt", "alpha");
    WriteReal(m_Base / "data" / ".hidden.txt", "hidden");
    WriteReal(m_Base / "data" / "skip.csv", "not counted");
    WriteReal(m_Base / "data" / "sub" / "b.txt", "beta");
    WriteReal(m_Base / "data" / "sub" / ".svn", "skipped file");
    WriteReal(m_Base / "data" / ".svn" / "c.txt", "skipped folder");
    MountStandard();

    // Starts the data number at 7 and takes the 7 off again, which shows that the folder checksum
    // is added to the number and does not replace it.
    const auto sum = [](bool recurse) {
        CVersion version;
        version.SetData(7);
        version.AddDirectoryChecksum("data", ".txt", recurse);
        return static_cast<std::uint32_t>(version.GetData()) - 7u;
    };
    // The file sums are simply added, so the order in which the folder is listed does not matter.
    // A leading dot alone does not exclude a file.
    const std::uint32_t top = GetStringChecksum("alpha") + GetStringChecksum("hidden");
    EXPECT_EQ(sum(false), top);
    EXPECT_EQ(sum(true), top + GetStringChecksum("beta"));
    EXPECT_EQ(sum(true), sum(true));

    // Every file without a suffix, ".svn" files still skipped.
    CVersion all;
    // A null suffix lets skip.csv in as well.
    all.AddDirectoryChecksum("data", nullptr, true);
    EXPECT_EQ(static_cast<std::uint32_t>(all.GetData()),
              top + GetStringChecksum("beta") + GetStringChecksum("not counted"));

    // A changed file changes the sum; a copy in the user folder hides the base one.
    const std::uint32_t before = sum(true);
    WriteReal(m_User / "data" / "sub" / "b.txt", "betA");
    EXPECT_NE(sum(true), before);
    // Only "betA" counts for sub/b.txt. The base copy with "beta" is still on disk but adds
    // nothing.
    EXPECT_EQ(sum(true), top + GetStringChecksum("betA"));
}
