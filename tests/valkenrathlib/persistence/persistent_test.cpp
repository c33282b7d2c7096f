/*
 * Checks how persistent blocks are read, how their errors are gathered and logged, and how whole
 * files are read and replaced. Reading hands each key to ReadMember, passes over unknown ones and,
 * when a block ends, either logs that block's errors as one line or calls PostRead. A small
 * recursive block class records the values and counts those calls. The first tests read from
 * memory, while the file tests mount a temporary folder in the virtual file system and look at the
 * real files beside it.
 */
#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "platform/exception.h"
#include "script_test_support.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

using namespace script_test;

namespace
{
// Knows value and level; counts its PostRead calls; reads nested blocks of
// its own kind under "data".
class CBlock : public CPersistent
{
public:
    bool ReadMember(CReader& reader, int token) override
    {
        switch (token)
        {
        case TOKEN_value: reader.ReadInt(m_Value); return true;
        case TOKEN_level: reader.ReadFixedPoint(m_Level); return true;
        // The child is added first and then read in place. The reference stays valid during the
        // read because deeper blocks grow the child's own vector, not this one.
        case TOKEN_data: reader.ReadBlock(m_Children.emplace_back()); return true;
        default: return false;
        }
    }
    // Value and level are written even when zero. Each child gets its own data key, so the key
    // repeats and reading it again appends another child.
    void WriteMembers(CWriter& writer) const override
    {
        writer.WriteInt(TOKEN_value, m_Value);
        writer.WriteFixedPoint(m_Level, TOKEN_level);
        for (const CBlock& child : m_Children)
            writer.WriteObjectMember(TOKEN_data, child);
    }
    void PostRead() override { ++m_PostReads; }

    int m_Value = 0;
    CFixedPoint m_Level;
    // A vector may be declared here with the class still incomplete; a plain CBlock member could
    // not.
    std::vector<CBlock> m_Children;
    // Stays 0 when the block had an error of its own. It is not written to the output.
    int m_PostReads = 0;
};

class PersistentTest : public LoggedTest
{
protected:
    // The error lines of the block reader.
    std::vector<std::string> ErrorLines() const
    {
        std::vector<std::string> lines;
        for (const SLogged& line : m_Log)
            if (line.m_Category == LOG_CATEGORY_VALKENRATH_ERROR)
                lines.push_back(line.m_Text);
        return lines;
    }

    // The text is read as the top level of a file, without braces. Messages name it "memory.txt".
    void ReadText(const std::string& text, CPersistent& object)
    {
        auto reader = MakeTextReader(text);
        object.Read(*reader);
    }
};
} // namespace

TEST_F(PersistentTest, OneLogLinePerBlockWithErrors)
{
    const struct
    {
        const char* name;
        const char* text;
        std::vector<std::string> lines;
        // One call for a block without errors, even an empty one, and none after an error.
        int postReads;
    } cases[] = {
        {"an unknown key", "value = 1\nfoo = 2\nlevel = 1.5\n",
         {"Error: \"Unexpected token: foo, near line: 2\n\" in file: \"memory.txt\" near line: 4\n"}, 0},
        {"two malformed values", "value = x\nlevel = y\n",
         {"Error: \"Malformed token: x, near line: 1\nMalformed token: y, near line: 2\n\" in file: \"memory.txt\" near line: 3\n"}, 0},
        {"an unknown block", "foo = { a = { b = 1 } }\nvalue = 3",
         {"Error: \"Unexpected token: foo, near line: 1\n\" in file: \"memory.txt\" near line: 2\n"}, 0},
        {"no errors", "value = 3", {}, 1},
        {"an empty input", "", {}, 1},
    };
    for (const auto& c : cases)
    {
        // The cases share one fixture, so lines from the case before must go first.
        m_Log.clear();
        CBlock block;
        ReadText(c.text, block);
        EXPECT_EQ(ErrorLines(), c.lines) << c.name;
        EXPECT_EQ(block.m_PostReads, c.postReads) << c.name;
        // Reading went on after the errors.
        if (std::string(c.text).find("value = 3") != std::string::npos)
        {
            EXPECT_EQ(block.m_Value, 3) << c.name;
        }
    }
}

TEST_F(PersistentTest, ANestedErrorIsReportedByItsOwnBlock)
{
    CBlock block;
    ReadText("data = {\n\tvalue = 1\n\tbad = 2\n}\nvalue = 5\n", block);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0], "Error: \"Unexpected token: bad, near line: 3\n\" in file: \"memory.txt\" near line: 4\n");
    ASSERT_EQ(block.m_Children.size(), 1u);
    EXPECT_EQ(block.m_Children[0].m_Value, 1);
    EXPECT_EQ(block.m_Children[0].m_PostReads, 0);
    // The enclosing block had no error of its own.
    EXPECT_EQ(block.m_PostReads, 1);
    EXPECT_EQ(block.m_Value, 5);
}

TEST_F(PersistentTest, TheBaseClassKnowsNoKey)
{
    // The base class can be used by itself and accepts no key. Block b is passed over whole, so
    // the c inside it gives no error of its own.
    CPersistent object;
    ReadText("a = 1\nb = { c = 2 }\n", object);
    ASSERT_EQ(ErrorLines().size(), 1u);
    // Searching backwards from position 0 can match just at the start, which makes this a prefix
    // test that ignores the file name and closing line.
    EXPECT_EQ(ErrorLines()[0].rfind("Error: \"Unexpected token: a, near line: 1\nUnexpected token: b, near line: 2\n\"", 0), 0u);
    EXPECT_EQ(object.GetKeywordToken(), TOKEN_none);
}

TEST_F(PersistentTest, ABlockWhereAValueBelongsDoesNotEndTheEnclosingBlock)
{
    CBlock block;
    // The block { 1 2 } stands where an integer belongs. If its brace were taken as the end of
    // data, level = 2 would land in the outer block; instead the child must hold it, as raw 2000.
    ReadText("data = { value = { 1 2 } level = 2 }\nvalue = 5\n", block);
    ASSERT_EQ(block.m_Children.size(), 1u);
    EXPECT_EQ(block.m_Children[0].m_Level.GetRaw(), 2000);
    EXPECT_EQ(block.m_Value, 5);
    EXPECT_EQ(ErrorLines().size(), 1u);
}

namespace
{
class PersistentFileTest : public PersistentTest
{
protected:
    // The file system must be initialised before a folder can be mounted, and the folder must
    // exist by then. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        PersistentTest::SetUp();
        ASSERT_TRUE(m_TempFolder.IsMade());
        m_Folder = m_TempFolder.GetPath();
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_Folder.string()));
    }

    void TearDown() override
    {
        // The file system is shut down while the temporary folder still exists, since the
        // fixture's members are destroyed after TearDown.
        CVirtualFileSystem::Shutdown();
        PersistentTest::TearDown();
    }

    void WriteReal(const std::string& name, const std::string& bytes)
    {
        // Binary mode keeps line endings exactly as given; the same mode in ReadReal lets a test
        // see CR LF.
        std::ofstream out(m_Folder / name, std::ios::binary);
        out << bytes;
    }

    std::string ReadReal(const std::string& name)
    {
        std::ifstream in(m_Folder / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    CTempFolder m_TempFolder{"persistent_test"};
    std::filesystem::path m_Folder;
};

class CThrowsWhileWriting : public CPersistent
{
public:
    void WriteMembers(CWriter& writer) const override
    {
        // One member is written before the throw, so the failure comes when output has already
        // begun.
        writer.WriteInt(TOKEN_value, 1);
        throw std::runtime_error("disc full");
    }
};
} // namespace

TEST_F(PersistentFileTest, AFileWithErrorsIsReadOnAndLoggedWithFileAndLine)
{
    WriteReal("units.txt", "value = 2\n"
                           "data = {\n"
                           "\tvalue = seven\n"
                           "\tlevel = 1.25\n"
                           "\tmystery = { deep = { deeper = 1 } }\n"
                           "}\n"
                           "level = 3\n");
    CBlock block;
    // The result covers nested blocks too: it is false here although the outer block had no error
    // of its own and still gets its PostRead call.
    EXPECT_FALSE(ReadPersistentFile("units.txt", block));
    EXPECT_EQ(block.m_Value, 2);
    EXPECT_EQ(block.m_Level.GetRaw(), 3000);
    ASSERT_EQ(block.m_Children.size(), 1u);
    EXPECT_EQ(block.m_Children[0].m_Level.GetRaw(), 1250);
    ASSERT_EQ(ErrorLines().size(), 1u);
    EXPECT_EQ(ErrorLines()[0],
              "Error: \"Malformed token: seven, near line: 3\nUnexpected token: mystery, near line: 5\n\" in file: "
              "\"units.txt\" near line: 6\n");
    EXPECT_EQ(block.m_PostReads, 1);
}

TEST_F(PersistentFileTest, WriteAndReadAFile)
{
    CBlock block;
    block.m_Value = 7;
    block.m_Level = CFixedPoint::FromRaw(-500);
    block.m_Children.resize(1);
    block.m_Children[0].m_Value = 8;
    // The test makes no saves folder itself, so the write has to provide it.
    ASSERT_TRUE(WritePersistentFile("saves/block.txt", block));
    // A file's members are unindented and the members of its blocks indented
    // by one tab; the file's newlines are CR LF.
    EXPECT_EQ(ReadReal("saves/block.txt"),
              "value=7\r\nlevel=-0.500\r\ndata=\r\n{\r\n\tvalue=8\r\n\tlevel=0.000\r\n}\r\n");
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "saves/block.txt.tmp"));

    CBlock copy;
    EXPECT_TRUE(ReadPersistentFile("saves/block.txt", copy));
    EXPECT_EQ(copy.m_Value, 7);
    EXPECT_EQ(copy.m_Level.GetRaw(), -500);
    ASSERT_EQ(copy.m_Children.size(), 1u);
}

TEST_F(PersistentFileTest, AFailedWriteLeavesTheOldFile)
{
    WriteReal("settings.txt", "value=1\n");
    // The exception must reach the caller, with the old contents untouched and no .tmp file left
    // behind.
    EXPECT_THROW(WritePersistentFile("settings.txt", CThrowsWhileWriting()), std::runtime_error);
    EXPECT_EQ(ReadReal("settings.txt"), "value=1\n");
    EXPECT_FALSE(std::filesystem::exists(m_Folder / "settings.txt.tmp"));
}

TEST_F(PersistentFileTest, AMissingFileIsReportedNotThrown)
{
    CBlock block;
    // ReadPersistentFile reports a missing file as false and never gets as far as PostRead,
    // whereas constructing the lexer directly throws.
    EXPECT_FALSE(ReadPersistentFile("missing.txt", block));
    EXPECT_EQ(block.m_PostReads, 0);
    EXPECT_THROW(CTextLexer("missing.txt"), CFileException);
}
