// The command log's file: what a run writes reads back as the same entries,
// each command whole with its sender; a line that is no entry is reported
// with its line and passed over, and the lines after it are still read.

#include "gamestate/command_log.h"

#include "commands/clock_commands.h"
#include "commands/command_registry.h"
#include "persistence/id_registry.h"
#include "support/command_streams.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Gives each test its own temporary folder and the command prototypes, which must be registered
// before a logged packet can be turned back into a command.
class CommandLogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
        ASSERT_TRUE(m_Folder.IsMade());
    }
    std::string Path() const { return (m_Folder.GetPath() / "run.commands").string(); }

    CTempFolder m_Folder{"command_log"};
};

TEST_F(CommandLogTest, AWrittenLogReadsBackAsItsEntries)
{
    CPauseGame pause("Player", true);
    // Set to a chosen number so the test can see that the sender travels with the command through
    // the file.
    pause.SetSender(3);
    {
        // The inner scope ends the log's life before the file is read, so all three entries are on
        // disk by then.
        CCommandLog log;
        ASSERT_TRUE(log.Open(Path()));
        log.NoteAIPass(10);
        log.NoteUpdate(10);
        log.NoteCommand(11, pause);
    }
    std::vector<CCommandLog::SEntry> entries;
    std::string errors;
    ASSERT_TRUE(CCommandLog::Read(Path(), entries, errors)) << errors;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].m_Kind, CCommandLog::EKind::AI_PASS);
    EXPECT_EQ(entries[0].m_Hour, 10);
    EXPECT_EQ(entries[1].m_Kind, CCommandLog::EKind::UPDATE);
    EXPECT_EQ(entries[2].m_Kind, CCommandLog::EKind::COMMAND);
    EXPECT_EQ(entries[2].m_Hour, 11);
    const std::unique_ptr<CCommand> again = CCommandLog::MakeCommand(entries[2]);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->GetSender(), 3);
    // The rebuilt command is a separate object, so the two are compared by the text they write.
    EXPECT_EQ(WriteCommandText(*again), WriteCommandText(pause));
}

TEST_F(CommandLogTest, LinesThatAreNoEntriesAreReportedAndPassedOver)
{
    CCommandLog log;
    ASSERT_TRUE(log.Open(Path()));
    log.NoteAIPass(5);
    log.Close();
    {
        std::ofstream file(Path(), std::ios::app);
        // Nine bad lines, numbered 2 to 10: among them a missing and a negative hour, a word too
        // many, a digit that is not hexadecimal, an odd number of digits and an empty line.
        for (const char* bad : {"ai", "ai -1", "ai 5 extra", "command 5 1", "command 5 1 0g", "command 5 1 abc",
                                "command 5 70000 00", "update", ""})
            file << bad << "\n";
        file << "ai 6\n";
    }
    std::vector<CCommandLog::SEntry> entries;
    std::string errors;
    // False says that some line failed, not that nothing was read: the good entries are still
    // delivered.
    EXPECT_FALSE(CCommandLog::Read(Path(), entries, errors));
    ASSERT_EQ(entries.size(), 2u) << "the lines around the bad ones are read";
    EXPECT_EQ(entries[1].m_Hour, 6);
    for (int line = 2; line <= 10; ++line)
        EXPECT_NE(errors.find("line " + std::to_string(line) + ":"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("line 11:"), std::string::npos) << errors;

    CCommandLog::SEntry garbage;
    garbage.m_Packet = {1, 2, 3};
    EXPECT_EQ(CCommandLog::MakeCommand(garbage), nullptr) << "a packet of no command";
    // A file that cannot be opened gives false as well.
    EXPECT_FALSE(CCommandLog::Read(Path() + ".missing", entries, errors));
}
} // namespace
