/*
 * Writes files in a temporary folder through CDiscFile and compares their raw bytes, then covers
 * reading back, checksums and failures to open. CBufferedDiscFile is tested on files prepared with
 * the standard library, since it reads but does not write. The fixture installs a system object
 * before a test and takes it away afterwards. Tests that compare raw bytes let the stream go out
 * of scope first, so that its buffered output has reached the disc.
 */
#include "platform/exception.h"
#include "platform/linux_system.h"
#include "support/temp_folder.h"
#include "vfs/byte_buffer.h"
#include "vfs/disc_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
class DiscFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the framework skip the test body, so no test runs without its
        // folder.
        ASSERT_TRUE(m_Folder.IsMade());
        m_Root = m_Folder.GetPath();
        CSystem::SetInstance(std::make_unique<CLinuxSystem>());
    }

    void TearDown() override
    {
        CSystem::SetInstance(nullptr);
    }

    std::string PathOf(const std::string& name) const { return (m_Root / name).string(); }

    // Opens in binary mode, so carriage returns and newlines arrive as they lie on the disc. A
    // file that cannot be opened gives an empty string.
    static std::string ReadReal(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    static void WriteReal(const std::string& path, const std::string& bytes)
    {
        std::ofstream out(path, std::ios::binary);
        out << bytes;
    }

    CTempFolder m_Folder{"disc_file_test"};
    std::filesystem::path m_Root;
};
} // namespace

TEST_F(DiscFileTest, TextModeWritesCarriageReturnBeforeEveryNewline)
{
    {
        CDiscFile text(PathOf("text.txt"), CStream::TYPE_TEXT);
        EXPECT_TRUE(text.IsWriting());
        EXPECT_FALSE(text.IsRaw());
        // WriteString counts the added carriage return: a, CR, LF and b make 4.
        EXPECT_EQ(text.WriteString("a\nb"), 4u);
    }
    EXPECT_EQ(ReadReal(PathOf("text.txt")), "\x61\x0D\x0A\x62");

    // Every write of a text file goes through the translation, as through a
    // text-mode run-time file.
    {
        CDiscFile text(PathOf("bytes.txt"), CStream::TYPE_TEXT);
        EXPECT_EQ(text.WriteByte('\n'), 1u);
        // Write and WriteByte report the bytes they were given, not those stored: 3 here, although
        // x, CR, LF and y reach the disc.
        EXPECT_EQ(text.Write("x\ny", 3), 3u);
    }
    EXPECT_EQ(ReadReal(PathOf("bytes.txt")), "\r\nx\r\ny");

    {
        CDiscFile binary(PathOf("binary.bin"), CStream::TYPE_BINARY);
        EXPECT_TRUE(binary.IsRaw());
        EXPECT_EQ(binary.WriteString("a\nb"), 3u);
        // The low byte goes first. It is 0x0A, the newline value, so this also shows that binary
        // mode puts no carriage return before it.
        EXPECT_EQ(binary.WriteLong(0x0102030A), 4u);
        EXPECT_EQ(binary.WriteByte(0xFF), 1u);
        EXPECT_EQ(binary.Write("z", 1), 1u);
        // Bytes still in the run-time's buffer count in the length.
        EXPECT_EQ(binary.GetLength(), 9);
        EXPECT_NE(binary.GetHandle(), nullptr);
    }
    EXPECT_EQ(ReadReal(PathOf("binary.bin")), std::string("a\nb\x0A\x03\x02\x01\xFFz", 9));
}

TEST_F(DiscFileTest, WideModeStartsWithTheByteOrderMarkAndWritesSignedUnits)
{
    {
        CDiscFile wide(PathOf("wide.txt"), CStream::TYPE_WIDE, "ignored");
        EXPECT_TRUE(wide.IsWide());
        // Three units of two bytes; the byte order mark is not counted.
        EXPECT_EQ(wide.WriteString("A\n\xE9"), 6u);
    }
    // The character 0xE9 is negative as a signed char, so it widens to 0xFFE9 and is stored as E9
    // FF. The literal is split because the A would otherwise be read as another hex digit of \xFE.
    EXPECT_EQ(ReadReal(PathOf("wide.txt")), std::string("\xFF\xFE" "A\0\n\0\xE9\xFF", 8));
}

TEST_F(DiscFileTest, MakesTheFolderChainFirst)
{
    const std::string path = PathOf("one//two/three/file.txt");
    {
        CDiscFile file(path, CStream::TYPE_BINARY);
        file.WriteString("x");
    }
    EXPECT_TRUE(std::filesystem::is_directory(m_Root / "one" / "two" / "three"));
    EXPECT_EQ(ReadReal(path), "x");
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_Root / "one"))
        names.push_back(entry.path().filename().string());
    // The doubled slash counts as one separator and leaves no extra entry in the folder.
    EXPECT_EQ(names, std::vector<std::string>{"two"});
}

TEST_F(DiscFileTest, OpenFailuresThrow)
{
    // A plain file where a folder is needed, so the chain for the blocked path cannot be made.
    WriteReal(PathOf("plain"), "not a folder");
    const std::string blocked = PathOf("plain/file.txt");
    const struct
    {
        std::string path;
        int type;
    } cases[] = {{blocked, CStream::TYPE_BINARY},
                 {blocked, CStream::TYPE_WIDE},
                 {PathOf("fine.txt"), 3},
                 {PathOf("fine.txt"), -1}};
    // The last two cases have a path that could be opened; there the type alone, 3 or -1, causes
    // the exception.
    for (const auto& c : cases)
    {
        try
        {
            CDiscFile file(c.path, c.type);
            ADD_FAILURE() << c.path << " opened as " << c.type;
        }
        catch (const CFileException& exception)
        {
            EXPECT_EQ(exception.GetDescription(), "Could not open file: " + c.path);
        }
    }
    EXPECT_THROW(CBufferedDiscFile(PathOf("missing.txt")), CFileException);
}

TEST_F(DiscFileTest, ReadsBackWhenOpenedForUpdate)
{
    // The "+" opens the file for reading as well as writing; without it, Read throws, as the
    // write-only test shows.
    CDiscFile file(PathOf("update.txt"), CStream::TYPE_BINARY, "+");
    file.WriteString("ab\ncd");
    ASSERT_TRUE(file.Rewind());
    EXPECT_TRUE(file.HasMore());
    EXPECT_EQ(file.GetChar(), 'a');
    // Makes the next GetChar deliver the same character again.
    file.SetPushBack(true);
    EXPECT_EQ(file.GetChar(), 'a');
    EXPECT_EQ(file.GetChar(), 'b');
    EXPECT_EQ(file.GetChar(), '\n');
    EXPECT_EQ(file.GetLine(), 1);
    char bytes[2] = {};
    EXPECT_TRUE(file.Read(bytes, 2));
    EXPECT_EQ(std::string(bytes, 2), "cd");
    EXPECT_EQ(file.GetLine(), 1);
    // The end of the file is a plain false, not an exception.
    EXPECT_FALSE(file.Read(bytes, 1));
    EXPECT_FALSE(file.HasMore());
    EXPECT_EQ(file.GetChar(), CStream::END_OF_STREAM);
    // Meeting the end through GetChar counts as the end of a line, so the counter goes from 1 to
    // 2. The failed Read before it did not move the counter.
    EXPECT_EQ(file.GetLine(), 2);

    ASSERT_TRUE(file.Seek(1));
    CByteBuffer rest;
    // From position 1 just four of the five bytes remain. They are delivered, but the answer is
    // false because the whole length did not arrive.
    EXPECT_FALSE(file.ReadAll(rest));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest.GetData()), rest.GetSize()), "b\ncd");
    ASSERT_TRUE(file.Rewind());
    EXPECT_TRUE(file.ReadAll(rest));
    // Five and not nine bytes: ReadAll replaces what the buffer held.
    EXPECT_EQ(rest.GetSize(), 5u);

    ASSERT_TRUE(file.Rewind());
    std::vector<std::string> lines;
    EXPECT_TRUE(file.ReadLines(lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"ab", "cd"}));
    EXPECT_FALSE(file.Seek(-1));
    EXPECT_TRUE(file.Flush());
}

TEST_F(DiscFileTest, ReadingAWriteOnlyFileIsAnError)
{
    CDiscFile file(PathOf("write_only.bin"), CStream::TYPE_BINARY);
    file.WriteString("abc");
    ASSERT_TRUE(file.Rewind());
    char byte = 0;
    try
    {
        file.Read(&byte, 1);
        ADD_FAILURE() << "a write-only file was read";
    }
    catch (const CFileException& exception)
    {
        EXPECT_EQ(exception.GetDescription(), "Error reading datafile");
    }
}

TEST_F(DiscFileTest, ChecksumStartsAtTheCurrentPosition)
{
    CDiscFile file(PathOf("sum.bin"), CStream::TYPE_BINARY, "+");
    // More than one 1,024-byte block, with sums that pass the modulus.
    file.WriteString("x" + std::string(3000, '\xFF'));
    ASSERT_TRUE(file.Rewind());
    EXPECT_EQ(file.GetChar(), 'x');
    std::uint32_t s1 = 0, s2 = 0;
    // Repeats the checksum with plain loops. Subtracting 65535 once is enough, as neither sum can
    // exceed twice that value. The first sum stands at 65535 after 257 bytes and wraps to 255 at
    // the 258th.
    for (int i = 0; i < 3000; ++i)
    {
        s1 += 255;
        if (s1 > 65535)
            s1 -= 65535;
        s2 += s1;
        if (s2 > 65535)
            s2 -= 65535;
    }
    // -1 means up to the end of the file. The x was already read, so it is not part of the sum.
    EXPECT_EQ(file.Checksum(-1), s1 * 65536u + s2);
    ASSERT_TRUE(file.Rewind());
    // With x as 120, the first sum is 120 + 255 = 375 and the second 120 + 375 = 495.
    EXPECT_EQ(file.Checksum(2), ('x' + 255u) * 65536u + ('x' + 'x' + 255u));
    file.SeekEnd();
    EXPECT_EQ(file.Checksum(-1), 0u);
}

TEST_F(DiscFileTest, BufferedFileRefillsOnceAndThenAnswersTheEnd)
{
    // One byte more than the buffer holds, so the last character needs a second fill.
    std::string bytes(CBufferedDiscFile::BUFFER_SIZE + 1, 'a');
    // Must come back as 255; sign extension would turn it into a negative number that could pass
    // for the end.
    bytes[0] = '\xFF';
    bytes.back() = 'z';
    WriteReal(PathOf("big.txt"), bytes);
    CBufferedDiscFile file(PathOf("big.txt"));
    EXPECT_EQ(file.GetType(), CStream::TYPE_TEXT);
    EXPECT_FALSE(file.IsRaw());
    EXPECT_FALSE(file.IsWriting());
    EXPECT_EQ(file.GetLength(), static_cast<std::int32_t>(bytes.size()));
    std::string delivered;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        EXPECT_TRUE(file.HasMore());
        const int character = file.GetChar();
        ASSERT_NE(character, CStream::END_OF_STREAM) << i;
        delivered += static_cast<char>(character);
    }
    EXPECT_EQ(delivered, bytes);
    EXPECT_FALSE(file.HasMore());
    EXPECT_EQ(file.GetChar(), CStream::END_OF_STREAM);
    EXPECT_EQ(file.GetChar(), CStream::END_OF_STREAM);
    // A read-only stream writes nothing.
    EXPECT_EQ(file.WriteString("x"), 0u);
    EXPECT_EQ(file.GetHandle(), nullptr);

    ASSERT_TRUE(file.Rewind());
    EXPECT_TRUE(file.HasMore());
    EXPECT_EQ(file.GetChar(), 0xFF);
}

TEST_F(DiscFileTest, BufferedFileReadsMixWithCharacters)
{
    WriteReal(PathOf("lines.txt"), "ab\r\ncd\nef");
    CBufferedDiscFile file(PathOf("lines.txt"));
    EXPECT_EQ(file.GetChar(), 'a');
    char bytes[3] = {};
    // Continues right after the character taken by GetChar, not where the last buffer fill ended,
    // and keeps the carriage return.
    EXPECT_TRUE(file.Read(bytes, 3));
    EXPECT_EQ(std::string(bytes, 3), "b\r\n");
    std::vector<std::string> lines;
    EXPECT_TRUE(file.ReadLines(lines));
    // The last line has no newline and is still delivered.
    EXPECT_EQ(lines, (std::vector<std::string>{"cd", "ef"}));
    EXPECT_FALSE(file.Read(bytes, 1));
    EXPECT_EQ(file.GetChar(), CStream::END_OF_STREAM);

    // Offset 7 is the e, as CR and LF count as one byte each. Unlike CDiscFile, ReadAll answers
    // true here from the middle of the file.
    ASSERT_TRUE(file.Seek(7));
    CByteBuffer rest;
    EXPECT_TRUE(file.ReadAll(rest));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(rest.GetData()), rest.GetSize()), "ef");
    ASSERT_TRUE(file.Rewind());
    EXPECT_EQ(file.GetChar(), 'a');
}
