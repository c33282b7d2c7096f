/*
 * Tests what commands have in common: reading their base members, cloning, lookup by token,
 * reading a list and checking reserved ids. The input is text in the form key = { ... }, which a
 * reader goes through member by member. In a list, the token of a key picks the prototype, and the
 * new command then reads its own block. Small probe commands carry a value that shows which block
 * was read, and log lines are kept for the tests to search.
 */
#include "net/command.h"

#include "persistence/id_registry.h"
#include "persistence/reference_object.h"
#include "probe_command.h"
#include "support/command_streams.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
// The logger is given a pointer to m_Lines, so TearDown has to put logging back before the
// fixture's members are destroyed.
class CommandTest : public ::testing::Test
{
protected:
    void SetUp() override { SetLogger(new CRecordingLogger(&m_Lines)); }
    void TearDown() override { ResetLogging(); }

    bool Logged(const std::string& text) const
    {
        return std::any_of(m_Lines.begin(), m_Lines.end(),
                           [&](const SLoggedLine& line) { return line.m_Text.find(text) != std::string::npos; });
    }

    CProbePrototypes m_Prototypes;
    std::vector<SLoggedLine> m_Lines;
};

std::unique_ptr<CProbeCommand> ReadProbe(const std::string& text, CReader** errors = nullptr)
{
    // Static so that the pointer handed out through errors stays valid after the return; the next
    // call replaces the reader and ends that.
    static std::unique_ptr<CReader> reader;
    reader = MakeCommandReader(text, CStream::TYPE_TEXT, "source.txt");
    auto command = std::make_unique<CProbeCommand>();
    // Moves onto the key x, so that Read starts at its block.
    reader->NextMember();
    command->Read(*reader);
    if (errors != nullptr)
        *errors = reader.get();
    return command;
}
} // namespace

TEST_F(CommandTest, BaseMembersAsConstructedAndAsRead)
{
    const CProbeCommand made(3);
    EXPECT_EQ(made.GetTickStamp(), 0xFFFF);
    EXPECT_EQ(made.GetIdentity(), 0u);
    EXPECT_FALSE(made.IsTargetAsynchronous());
    EXPECT_TRUE(made.GetSourceName().empty());

    const struct
    {
        const char* stamp;
        int expected;
        // The stamp keeps 16 bits: 70000 - 65536 = 4464. A stamp that is no number reads as 0 and
        // marks an error, yet the identity after it is still read.
        bool error;
    } cases[] = {{"70000", 4464, false}, {"12", 12, false}, {"abc", 0, true}};
    for (const auto& c : cases)
    {
        CReader* reader = nullptr;
        const auto command = ReadProbe(std::string("x = { tickstamp = ") + c.stamp + " identity = 7 }", &reader);
        EXPECT_EQ(command->GetTickStamp(), c.expected) << c.stamp;
        EXPECT_EQ(command->GetIdentity(), 7u);
        EXPECT_EQ(reader->HasErrors(), c.error) << c.stamp;
        EXPECT_EQ(command->GetSourceName(), "source.txt");
    }
}

TEST_F(CommandTest, UnknownKeysAreSilentAndCopiesKeepAllButTheSource)
{
    CReader* reader = nullptr;
    const auto command = ReadProbe("x = { strange = { a = { b = 1 } } value = 4 istargetasynchronous = yes machine = 3 }",
                                   &reader);
    EXPECT_FALSE(reader->HasErrors());
    EXPECT_EQ(command->GetValue(), 4);
    EXPECT_TRUE(command->IsTargetAsynchronous());
    EXPECT_EQ(command->GetSender(), 3);

    const auto clone = command->Clone("ignored");
    EXPECT_TRUE(clone->GetSourceName().empty());
    EXPECT_EQ(clone->GetSender(), 3);
    EXPECT_TRUE(clone->IsTargetAsynchronous());
    EXPECT_EQ(static_cast<CProbeCommand&>(*clone).GetValue(), 4);
}

TEST_F(CommandTest, TokensOneBucketApartAreToldApart)
{
    // Two types in one bucket make Find tell them apart by the token itself; with different
    // buckets the next two lines would not test that.
    EXPECT_EQ(CommandPrototypes::GetBucket(CProbeCommand::TYPE), CommandPrototypes::GetBucket(CProbeTwinCommand::TYPE));
    EXPECT_EQ(CommandPrototypes::Find(CProbeCommand::TYPE)->GetType(), CProbeCommand::TYPE);
    EXPECT_EQ(CommandPrototypes::Find(CProbeTwinCommand::TYPE)->GetType(), CProbeTwinCommand::TYPE);
    // A token is registered once.
    EXPECT_FALSE(CommandPrototypes::Register(std::make_unique<CProbeCommand>()));

    const auto reader = MakeCommandReader("", CStream::TYPE_TEXT, "stream");
    EXPECT_EQ(CreateCommand(*reader, CProbeTwinCommand::TYPE)->GetType(), CProbeTwinCommand::TYPE);
    EXPECT_EQ(CreateCommand(*reader, TOKEN_y), nullptr);
    EXPECT_TRUE(Logged("Couldn't find command " + std::to_string(TOKEN_y)));
}

TEST_F(CommandTest, ACommandListGoesOnPastAnUnknownCommand)
{
    // The unknown command's block holds a probe's keyword: it must not be
    // taken for a command.
    const auto reader = MakeCommandReader("x = { value = 1 } y = { x = { value = 9 } other = 2 } success = { value = 2 } } "
                                          "x = { value = 3 }",
                                          CStream::TYPE_TEXT, "list");
    CCommandList list;
    CCommandFactory factory;
    ReadCommandList(*reader, list, factory);
    // The whole y block is skipped, with its inner x, and reading goes on at success, whose block
    // gives the twin probe with value 2.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(static_cast<CProbeCommand&>(*list[0]).GetValue(), 1);
    EXPECT_EQ(static_cast<CProbeTwinCommand&>(*list[1]).GetValue(), 2);
    // The closing brace was taken; what follows it is left.
    reader->NextMember();
    EXPECT_EQ(reader->GetKey(), TOKEN_x);

    const auto empty = MakeCommandReader("} x = { }", CStream::TYPE_TEXT, "empty");
    ReadCommandList(*empty, list, factory);
    // The brace ends the list at once; the count stays 2 because the list is added to, not
    // cleared.
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(CommandTest, ReservedIdentitiesBelongToTheSender)
{
    class CReserving : public CProbeCommand
    {
    public:
        using CProbeCommand::CProbeCommand;
        bool Check(const CID& first, std::uint32_t count) const { return AreReservedIdsValid(first, count); }
    };
    CReserving command(1);
    command.SetSender(2);
    // The type of a reserved id is the base plus the machine that owns it, here sender 2. A count
    // of 0 passes even with another machine's type.
    const std::uint32_t ownType = CID::RUN_TIME_TYPE_BASE + 2;
    EXPECT_TRUE(command.Check(CID(ownType, 1000000), 3));
    EXPECT_TRUE(command.Check(CID(CID::RUN_TIME_TYPE_BASE + 5, 1), 0));
    EXPECT_FALSE(command.Check(CID(CID::RUN_TIME_TYPE_BASE + 1, 1000000), 3));
    EXPECT_FALSE(command.Check(CID(10, 1000000), 1));

    CIdRegistry& registry = CIdRegistry::GetInstance();
    // The registry is one shared instance, so an earlier test in the same process may have set it
    // up already.
    if (!registry.IsInitialised())
        registry.SetMachineId(0, 0);
    CReferenceObject taken;
    // The id 2000001 is now taken: three ids from 1999999 would reach it, while two end at
    // 2000000.
    taken.RegisterId(CID(ownType, 2000001));
    ASSERT_TRUE(taken.IsRegistered());
    EXPECT_FALSE(command.Check(CID(ownType, 1999999), 3));
    EXPECT_TRUE(command.Check(CID(ownType, 1999999), 2));
}
