/*
 * Checks how CFile and CAtomicFile read and write through the mounted folders, comparing their
 * results with the bytes really on disc. Input is put into the real folders with WriteReal, and
 * output is read back from the user folder with ReadReal. A block around a written file closes it
 * before its final bytes are compared. Failures show as CFileException and, for names that are not
 * logs, as a line in m_Log.
 */
#include "platform/exception.h"
#include "vfs/atomic_file.h"
#include "vfs/byte_buffer.h"
#include "vfs/file.h"
#include "vfs_fixture.h"

#include <physfs.h>

#include <functional>

using VfsFileTest = VfsTest;

TEST_F(VfsFileTest, TextModeWritesNewlinesAsCarriageReturnAndNewline)
{
    MountStandard();
    {
        CFile text(CStream::TYPE_TEXT, "out/text.txt", true);
        // In text mode the count is of bytes written, not of characters given: 3 characters make 4
        // bytes.
        EXPECT_EQ(text.WriteString("a\nb"), 4u);
        CFile binary(CStream::TYPE_BINARY, "out/binary.bin", true);
        EXPECT_EQ(binary.WriteString("a\nb"), 3u);
        EXPECT_EQ(binary.WriteLong(0x01020304), 4u);
        EXPECT_EQ(binary.WriteByte(0xFF), 1u);
        EXPECT_EQ(binary.Write("z", 1), 1u);
        EXPECT_EQ(binary.GetRealFolder(), m_User.string());
    }
    EXPECT_EQ(ReadReal(m_User / "out" / "text.txt"), "\x61\x0D\x0A\x62");
    // 3 bytes of text, 4 of the long with its lowest byte first, 1 for the byte and 1 for the z
    // make 9.
    EXPECT_EQ(ReadReal(m_User / "out" / "binary.bin"), std::string("a\nb\x04\x03\x02\x01\xFFz", 9));
}

TEST_F(VfsFileTest, GetCharReportsTheEndDistinctlyAndCountsLines)
{
    // The literal is split because a is a hex digit and would be read as part of the escape.
    WriteReal(m_Base / "chars.txt", "\xFF" "a\n");
    MountStandard();
    CFile file(CStream::TYPE_TEXT, "chars.txt", false);
    // The byte comes back as 255, not as a sign-extended char, which keeps it apart from
    // END_OF_STREAM.
    EXPECT_EQ(file.GetChar(), 0xFF);
    EXPECT_EQ(file.GetChar(), 'a');
    EXPECT_EQ(file.GetChar(), '\n');
    EXPECT_EQ(file.GetLine(), 1);
    // All 3 bytes are read, yet HasMore stays true until a GetChar has met the end. The line
    // number lags too: it goes to 2 only with the call after the newline.
    EXPECT_TRUE(file.HasMore());
    EXPECT_EQ(file.GetChar(), CStream::END_OF_STREAM);
    EXPECT_EQ(file.GetLine(), 2);
    EXPECT_FALSE(file.HasMore());
    // The end pushed back is delivered again.
    file.SetPushBack(true);
    EXPECT_EQ(file.GetChar(), CStream::END_OF_STREAM);
    EXPECT_TRUE(file.Rewind());
    EXPECT_TRUE(file.HasMore());
    EXPECT_EQ(file.GetChar(), 0xFF);
}

TEST_F(VfsFileTest, ShortReadsFail)
{
    WriteReal(m_Base / "short.bin", "abc");
    MountStandard();
    CFile file(CStream::TYPE_BINARY, "short.bin", false);
    EXPECT_EQ(file.GetLength(), 3);
    char bytes[4] = {};
    try
    {
        file.Read(bytes, 4);
        ADD_FAILURE() << "a short read succeeded";
    }
    catch (const CFileException& exception)
    {
        EXPECT_FALSE(exception.GetDescription().empty());
        // The exception names the source file that threw it; file_test.cpp would not match this
        // text.
        EXPECT_EQ(exception.GetSourceFile().find("file.cpp") != std::string::npos, true);
    }

    // ReadAll from the middle of the file gets fewer bytes than the length.
    ASSERT_TRUE(file.Rewind());
    EXPECT_EQ(file.GetChar(), 'a');
    CByteBuffer buffer;
    // The call fails, yet the 2 bytes it got stay in the buffer, so a caller must go by the result
    // and not by the size.
    EXPECT_FALSE(file.ReadAll(buffer));
    EXPECT_EQ(buffer.GetSize(), 2u);

    ASSERT_TRUE(file.Rewind());
    EXPECT_TRUE(file.ReadAll(buffer));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize()), "abc");
    EXPECT_TRUE(file.Rewind());
    EXPECT_TRUE(file.Read(bytes, 3));
    // The file is at its end here, and asking for no bytes still succeeds.
    EXPECT_TRUE(file.Read(bytes, 0));
}

TEST_F(VfsFileTest, ChecksumOfAbcAndOfTheEmptyFile)
{
    WriteReal(m_Base / "abc.txt", "abc");
    WriteReal(m_Base / "empty.txt", "");
    // 255 bytes of 0xFF drive s1 above the modulus many times.
    WriteReal(m_Base / "ones.bin", std::string(300, '\xFF'));
    MountStandard();
    CFile abc(CStream::TYPE_BINARY, "abc.txt", false);
    // s1 sums the bytes and s2 sums the values of s1: 97, 195, 294 give s1 = 294 and s2 = 586, and
    // 294 * 65536 + 586 = 19268170. The repeated call shows that the sum does not depend on where
    // the last one stopped.
    EXPECT_EQ(abc.Checksum(-1), 19268170u);
    EXPECT_EQ(abc.Checksum(-1), 19268170u);
    // A limit of 1 takes in the first byte only, so both sums are 97; -1 takes the whole file.
    EXPECT_EQ(abc.Checksum(1), 97u * 65536u + 97u);
    CFile empty(CStream::TYPE_BINARY, "empty.txt", false);
    EXPECT_EQ(empty.Checksum(-1), 0u);

    std::uint32_t s1 = 0, s2 = 0;
    for (int i = 0; i < 300; ++i)
    {
        s1 += 255;
        // The test is for greater, not equal: after 257 bytes s1 is exactly 65535 and stays, and
        // the next byte makes it 65790, which folds to 255. One subtraction is enough, as neither
        // sum can pass 2 * 65535.
        if (s1 > 65535)
            s1 -= 65535;
        s2 += s1;
        if (s2 > 65535)
            s2 -= 65535;
    }
    CFile ones(CStream::TYPE_BINARY, "ones.bin", false);
    EXPECT_EQ(ones.Checksum(-1), s1 * 65536u + s2);
}

TEST_F(VfsFileTest, WriteModesTruncateUnlessAskedToAppend)
{
    MountStandard();
    {
        CFile file(CStream::TYPE_BINARY, "log/mode.txt", true);
        file.WriteString("first");
    }
    const struct
    {
        const char* mode;
        // Each row starts from the file the one before left, so their order matters. Only modes
        // with a plus append: "+" keeps "first", "a" and "" start afresh, and "w+" adds to the "
        // second" already there.
        const char* expected;
    } cases[] = {{"+", "first second"}, {"a", " second"}, {"", " second"}, {"w+", " second second"}};
    for (const auto& c : cases)
    {
        {
            CFile file(CStream::TYPE_BINARY, "log/mode.txt", true, c.mode);
            file.WriteString(" second");
        }
        EXPECT_EQ(ReadReal(m_User / "log" / "mode.txt"), c.expected) << c.mode;
    }
}

TEST_F(VfsFileTest, OpeningFailuresThrowAndLogUnlessTheFileIsALog)
{
    MountStandard();
    EXPECT_THROW(CFile(CStream::TYPE_BINARY, "map/cache.bin", false), CFileException);
    EXPECT_TRUE(Logged("Could not open file: map/cache.bin"));
    try
    {
        CFile file(CStream::TYPE_BINARY, "missing.bin", false);
    }
    catch (const CFileException& exception)
    {
        EXPECT_EQ(exception.GetDescription(), "Could not open file: missing.bin");
    }

    // Without a write folder nothing can be opened for writing.
    CVirtualFileSystem::Shutdown();
    ASSERT_TRUE(CVirtualFileSystem::Initialise());
    // Cleared so that the check for an empty log sees only the two .log files, which throw without
    // logging.
    m_Log.clear();
    EXPECT_THROW(CFile(CStream::TYPE_TEXT, "logs/game.log", true), CFileException);
    EXPECT_THROW(CFile(CStream::TYPE_TEXT, "missing.log", false), CFileException);
    EXPECT_TRUE(m_Log.empty());
    try
    {
        CFile file(CStream::TYPE_TEXT, "save games/a.txt", true);
    }
    catch (const CFileException& exception)
    {
        // rfind with position 0 tests only the start, so the cause that follows may be any text.
        EXPECT_EQ(exception.GetDescription().rfind("Could not open file: save games/a.txt, error: ", 0), 0u);
        EXPECT_TRUE(Logged(exception.GetDescription()));
    }
}

TEST_F(VfsFileTest, PathsOutsideTheFileSystemAreRefused)
{
    // This file lies beside the base folder, so ../secret.txt would find it if a path could climb
    // out.
    WriteReal(m_Root / "secret.txt", "secret");
    WriteReal(m_Base / "gfx" / "a.txt", "a");
    MountStandard();
    EXPECT_TRUE(CFile::Exists("gfx\\a.txt"));
    EXPECT_TRUE(CFile::Exists("gfx//./a.txt"));
    EXPECT_TRUE(CFile::Exists("gfx"));
    EXPECT_FALSE(CFile::Exists(""));
    // The last path has 11 bytes with a zero after gfx/a.txt. Cut at that zero it would name an
    // existing file, so the whole string has to be judged.
    for (const std::string& path : std::vector<std::string>{"../secret.txt", "gfx/../../secret.txt", "/etc/passwd", "\\etc\\passwd",
                                   "C:/secret.txt", "..", std::string("gfx/a.txt\0x", 11)})
    {
        EXPECT_FALSE(CFile::Exists(path)) << path;
        EXPECT_THROW(CFile(CStream::TYPE_BINARY, path, false), CFileException) << path;
        EXPECT_THROW(CFile(CStream::TYPE_BINARY, path, true), CFileException) << path;
    }
    CFile file(CStream::TYPE_BINARY, "gfx\\a.txt", false);
    // GetPath gives the path as it was passed in, not the normalised one.
    EXPECT_EQ(file.GetPath(), "gfx\\a.txt");
    EXPECT_EQ(file.GetChar(), 'a');
}

TEST_F(VfsFileTest, AtomicFileReplacesTheOldFileOnlyOnCommit)
{
    WriteReal(m_User / "settings.txt", "old");
    MountStandard();
    {
        CAtomicFile file(CStream::TYPE_TEXT, "settings.txt");
        file.WriteString("new\n");
        EXPECT_EQ(ReadReal(m_User / "settings.txt"), "old");
        EXPECT_TRUE(std::filesystem::exists(m_User / "settings.txt.tmp"));
        // Abandoned: the old file stays and the temporary file goes.
    }
    EXPECT_EQ(ReadReal(m_User / "settings.txt"), "old");
    EXPECT_FALSE(std::filesystem::exists(m_User / "settings.txt.tmp"));
    {
        CAtomicFile file(CStream::TYPE_TEXT, "settings.txt");
        file.WriteString("new\n");
        file.Commit();
        EXPECT_THROW(file.WriteString("late"), CFileException);
        EXPECT_THROW(file.Commit(), CFileException);
    }
    EXPECT_EQ(ReadReal(m_User / "settings.txt"), "new\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_User / "settings.txt.tmp"));

    // A new file in a new folder.
    {
        CAtomicFile file(CStream::TYPE_BINARY, "save games/one.kvnr");
        file.SetLargeBuffer();
        file.WriteString("save\n");
        file.Commit();
    }
    EXPECT_EQ(ReadReal(m_User / "save games" / "one.kvnr"), "save\n");
}

TEST_F(VfsFileTest, AtomicFileRemovesWhatAnInterruptedWriteLeft)
{
    WriteReal(m_Root / "elsewhere.txt", "untouched");
    WriteReal(m_User / "settings.txt", "old");
    // A file longer than the new text, a link that must not be written through, and a folder. Each
    // round needs the temporary name free again, as creating the link fails where something
    // exists.
    const std::function<void()> leftovers[] = {
        [this] { WriteReal(m_User / "settings.txt.tmp", std::string(4096, 'x')); },
        [this] { std::filesystem::create_symlink(m_Root / "elsewhere.txt", m_User / "settings.txt.tmp"); },
        [this] { std::filesystem::create_directory(m_User / "settings.txt.tmp"); },
    };
    MountStandard();
    int index = 0;
    for (const auto& leave : leftovers)
    {
        leave();
        {
            CAtomicFile file(CStream::TYPE_BINARY, "settings.txt");
            // The number makes each round's text differ, so the result of an earlier round cannot
            // pass for this one.
            file.WriteString("new " + std::to_string(index));
            file.Commit();
        }
        EXPECT_EQ(ReadReal(m_User / "settings.txt"), "new " + std::to_string(index));
        // symlink_status looks at the link itself, so a link left behind is found even if its
        // target is gone.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(m_User / "settings.txt.tmp"))) << index;
        ++index;
    }
    EXPECT_EQ(ReadReal(m_Root / "elsewhere.txt"), "untouched");
}
