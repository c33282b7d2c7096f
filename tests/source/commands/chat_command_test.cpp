// Chat buffers, the chat command and the chat message records.

#include "commands/chat_command.h"

#include "command_fixture.h"
#include "commands/chat_buffer.h"
#include "gui/chat_message.h"
#include "gamestate/human_player.h"
#include "persistence/keywords.h"
#include "support/command_streams.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// The type comes first and the id second. The commands spelled out as text in the tests below name
// the same buffer as id = 40 type = 22 and must change together with this constant.
constexpr CID BUFFER_ID{22, 40};

// Notes the text of each record at the moment the buffer tells it, so the tests see the sender's
// name and the text as the command left them, not as the record was made.
class CRecordLog : public CChatMessageObserver
{
public:
    void OnChatMessage(const CChatMessage& record) override { m_Texts.push_back(record.GetText()); }
    std::vector<std::string> m_Texts;
};

class ChatCommandTest : public CommandFixture
{
protected:
    void SetUp() override
    {
        CommandFixture::SetUp();
        m_Buffer = std::make_unique<CChatBuffer>(BUFFER_ID, nullptr);
        m_Buffer->AddObserver(&m_Log);
    }
    void TearDown() override
    {
        // The log has to leave the buffer before either goes. As a later member it is destroyed
        // before the buffer, which would otherwise still hold a pointer to it.
        m_Buffer->RemoveObserver(&m_Log);
        m_Buffer.reset();
        CommandFixture::TearDown();
    }

    // The command written in the form and read back.
    static std::unique_ptr<CChatCommand> RoundTrip(const CChatCommand& command, int form)
    {
        std::unique_ptr<CCommand> read = ReadCommandBytes(WriteCommandBytes(command, form), form);
        auto* chat = dynamic_cast<CChatCommand*>(read.get());
        // Only after the cast has succeeded is ownership moved to the typed pointer. If another
        // class came back, the first pointer still owns the object and frees it on return.
        if (chat == nullptr)
            return nullptr;
        read.release();
        return std::unique_ptr<CChatCommand>(chat);
    }
    // Wraps a record in a command aimed at the fixture's buffer.
    std::unique_ptr<CChatCommand> Command(std::unique_ptr<CChatMessage> record)
    {
        return std::make_unique<CChatCommand>(std::move(record), *m_Buffer);
    }

    std::unique_ptr<CChatBuffer> m_Buffer;
    CRecordLog m_Log;
};
} // namespace

TEST_F(ChatCommandTest, LinesAreSeparatedBySingleNewlinesUpTo250Characters)
{
    m_Buffer->AddLine("first");
    // The newline is put before a line that follows another one, so a single line has none and the
    // text never ends in one.
    EXPECT_EQ(m_Buffer->GetTextBuffer().GetText(), "first");
    m_Buffer->AddLine("second");
    EXPECT_EQ(m_Buffer->GetTextBuffer().GetText(), "first\nsecond");

    // A text of 250 characters leaves no room for another line. The new line is then left out
    // whole: neither a part of it nor the newline is added.
    CChatBuffer full(CID(22, 41), nullptr);
    full.AddLine(std::string(250, 'x'));
    full.AddLine("more");
    EXPECT_EQ(full.GetTextBuffer().GetText(), std::string(250, 'x'));
}

TEST_F(ChatCommandTest, EachExecutionStoresAndTellsOneClone)
{
    std::unique_ptr<CChatCommand> command = Command(std::make_unique<CMessageString>("Anna joined"));
    ASSERT_TRUE(Run(*command));
    // Running the same command twice must give two separate records. Each run stores a clone, so
    // the stored objects differ from each other and from the command's own record.
    ASSERT_TRUE(Run(*command));
    ASSERT_EQ(m_Buffer->GetMessages().size(), 2u);
    EXPECT_NE(m_Buffer->GetMessages()[0].get(), m_Buffer->GetMessages()[1].get());
    EXPECT_NE(m_Buffer->GetMessages()[0].get(), command->GetRecord());
    EXPECT_EQ(m_Log.m_Texts, (std::vector<std::string>{"Anna joined", "Anna joined"}));

    // A command without a record must survive cloning: the clone has a null record too and is then
    // refused by the check.
    std::unique_ptr<CCommand> empty = CChatCommand().Clone("");
    EXPECT_EQ(dynamic_cast<CChatCommand&>(*empty).GetRecord(), nullptr);
    EXPECT_FALSE(empty->IsValid()) << "no target";
    CChatCommand lost(std::make_unique<CMessageString>("x"), *m_Buffer);
    // The command outlives its buffer here. It must notice that its target is gone, and executing
    // it without the check, as done below, must do nothing instead of using a dead buffer.
    m_Buffer.reset();
    EXPECT_FALSE(lost.IsValid());
    lost.Execute();
    // TearDown calls the buffer without testing for null, so the test has to put a new one in its
    // place, with the log attached.
    m_Buffer = std::make_unique<CChatBuffer>(BUFFER_ID, nullptr);
    m_Buffer->AddObserver(&m_Log);
}

TEST_F(ChatCommandTest, RecordsRoundTripInBothForms)
{
    for (const int form : {CStream::TYPE_TEXT, CStream::TYPE_BINARY})
    {
        // The users are deliberately out of order: c, a, b must come back as they were given, so
        // neither writing nor reading may sort the list.
        const CChatCommand personal(std::make_unique<CPersonalChatMessage>(
                                        "hi", std::vector<std::string>{"c", "a", "b"}, "Anna", true),
                                    *m_Buffer);
        std::unique_ptr<CChatCommand> read = RoundTrip(personal, form);
        ASSERT_NE(read, nullptr) << form;
        EXPECT_EQ(WriteCommandBytes(*read, form), WriteCommandBytes(personal, form));
        const auto* record = dynamic_cast<const CPersonalChatMessage*>(read->GetRecord());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->GetUsers(), (std::vector<std::string>{"c", "a", "b"}));
        EXPECT_EQ(read->GetTargetId(), BUFFER_ID);
        EXPECT_TRUE(read->IsValid());

        // A system message reads back as a standard message without user.
        const CChatCommand system(std::make_unique<CMessageString>("Bert left"), *m_Buffer);
        read = RoundTrip(system, form);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetRecord()->GetType(), TOKEN_standardchatmessage);
        EXPECT_EQ(read->GetRecord()->GetText(), "Bert left");

        const CChatCommand country(std::make_unique<CCountryChatMessage>("go", std::vector<std::string>{"b"}, "Anna",
                                                                          false, 7, "Germany"),
                                   *m_Buffer);
        read = RoundTrip(country, form);
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(WriteCommandBytes(*read, form), WriteCommandBytes(country, form));
    }
    // The order of the keys matters for reading: a key that follows the record makes the command
    // invalid, so the writer must put the target before the record.
    const std::string text = WriteCommandText(CChatCommand(std::make_unique<CStandardChatMessage>("x", ""), *m_Buffer));
    EXPECT_EQ(text.find("user"), std::string::npos) << "an empty user writes no key";
    EXPECT_LT(text.find("chatbuffer"), text.find("standardchatmessage")) << "the record comes last";
}

TEST_F(ChatCommandTest, ReadsIdentitiesInEveryIntegerForm)
{
    // Identities are read with the base taken from the prefix: 0x10 is hexadecimal and 020 octal,
    // and both give 16 like the plain decimal. A leading minus is accepted as well.
    const struct
    {
        const char* m_Value;
        int m_Identity;
    } cases[] = {{"16", 16}, {"0x10", 16}, {"020", 16}, {"-1", -1}};
    for (const auto& c : cases)
    {
        const std::string text = std::string("chatmessage = { chatbuffer = { id = 40 type = 22 } countrychat = { "
                                             "message = \"m\" identity = ") +
                                 c.m_Value + " name = \"n\" } }";
        std::unique_ptr<CCommand> read = ReadCommandBytes(text, CStream::TYPE_TEXT);
        auto* command = dynamic_cast<CChatCommand*>(read.get());
        ASSERT_NE(command, nullptr) << c.m_Value;
        const auto* record = dynamic_cast<const CCountryChatMessage*>(command->GetRecord());
        ASSERT_NE(record, nullptr) << c.m_Value;
        EXPECT_EQ(record->GetIdentity(), c.m_Identity) << c.m_Value;
    }
}

TEST_F(ChatCommandTest, AKeyAfterTheRecordRefusesTheCommand)
{
    const std::string text = "chatmessage = { chatbuffer = { id = 40 type = 22 } standardchatmessage = { message = "
                             "\"first\" } systemmessage = { message = \"second\" } }";
    std::unique_ptr<CCommand> read = ReadCommandBytes(text, CStream::TYPE_TEXT);
    ASSERT_NE(read, nullptr);
    // The sender is the host, which may send notices, so the refusal can only come from the second
    // record after the first.
    read->SetSender(CCommand::HOST_MACHINE_ID);
    EXPECT_FALSE(read->IsValid());

    // The rule holds for the keys shared by all commands too: a tick stamp after the record also
    // refuses the command.
    const std::string baseKeyAfter = "chatmessage = { chatbuffer = { id = 40 type = 22 } standardchatmessage = { "
                                     "message = \"first\" } tickstamp = 3 }";
    read = ReadCommandBytes(baseKeyAfter, CStream::TYPE_TEXT);
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(read->IsValid());
}

TEST_F(ChatCommandTest, DisplayTexts)
{
    using V = std::vector<std::string>;
    // An empty user gives the bare text. A standard message colours the name, starting with the
    // bytes A7 Y and ending with A7 and an exclamation mark. Personal messages use "> ", with a
    // star when the flag is true. A country message without a country name looks like a personal
    // one; with a name it adds the country in brackets, and there the star marks a false flag.
    const struct
    {
        std::unique_ptr<CChatMessage> m_Record;
        const char* m_Text;
    } cases[] = {
        {std::make_unique<CMessageString>("notice"), "notice"},
        {std::make_unique<CStandardChatMessage>("hi", ""), "hi"},
        {std::make_unique<CStandardChatMessage>("hi", "Anna"), "\xA7YAnna\xA7!: hi"},
        {std::make_unique<CPersonalChatMessage>("hi", V{"b"}, "", false), "hi"},
        {std::make_unique<CPersonalChatMessage>("hi", V{"b"}, "Anna", false), "Anna> hi"},
        {std::make_unique<CPersonalChatMessage>("hi", V{"b"}, "Anna", true), "Anna*> hi"},
        {std::make_unique<CCountryChatMessage>("hi", V{}, "Anna", true, 3, ""), "Anna*> hi"},
        {std::make_unique<CCountryChatMessage>("hi", V{}, "Anna", false, 3, "Ger"), "Anna (Ger)*: hi"},
        {std::make_unique<CCountryChatMessage>("hi", V{}, "Anna", true, 3, "Ger"), "Anna (Ger): hi"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.m_Record->GetText(), c.m_Text);
}

TEST_F(ChatCommandTest, TheSenderComesFromTheMachineSlotNotThePayload)
{
    // Machine 2 becomes Anna's, so whatever name a record claims, a message from that machine must
    // be shown under hers.
    State().AddHumanPlayer(CHumanPlayer("Anna", 2, false));
    std::unique_ptr<CChatCommand> forged =
        Command(std::make_unique<CStandardChatMessage>("I am \xA7Rthe host\xA3", "Host"));
    // The record claims to come from "Host" and carries a colour code and an A3 byte. After the
    // run the name is Anna's, and the code with its letter and the A3 byte are gone from the text.
    ASSERT_TRUE(Run(*forged, 2));
    EXPECT_EQ(m_Log.m_Texts.back(), "\xA7YAnna\xA7!: I am the host");

    // A notice without a user is the host's alone; from a peer it names the peer.
    ASSERT_TRUE(Run(*Command(std::make_unique<CMessageString>("Server restarts")), 2));
    EXPECT_EQ(m_Log.m_Texts.back(), "\xA7YAnna\xA7!: Server restarts");
    ASSERT_TRUE(Run(*Command(std::make_unique<CMessageString>("Anna joined"))));
    EXPECT_EQ(m_Log.m_Texts.back(), "Anna joined");

    // The country comes from the sender's player, not from the record.
    ASSERT_TRUE(Run(*Command(std::make_unique<CCountryChatMessage>("go", std::vector<std::string>{}, "Bert", false, 9,
                                                                   "Fake")),
                    2));
    // With no country of her own the false name "Fake" is dropped, not kept, and the message takes
    // the form without a country; the flag is false, so there is no star.
    EXPECT_EQ(m_Log.m_Texts.back(), "Anna> go") << "Anna leads no country";
}

TEST_F(ChatCommandTest, TheHistoryKeepsTheNewestRecordsUpToItsLimit)
{
    EXPECT_EQ(m_Buffer->GetHistoryLimit(), 500u);
    m_Buffer->SetHistoryLimit(3);
    // Five records against a limit of 3: "0" and "1" are dropped from the front, and "2", "3" and
    // "4" remain. Observers still hear of all five, since dropping old records does not undo the
    // telling.
    for (int i = 0; i < 5; ++i)
        m_Buffer->AddMessage(CMessageString(std::to_string(i)));
    ASSERT_EQ(m_Buffer->GetMessages().size(), 3u);
    EXPECT_EQ(m_Buffer->GetMessages().front()->GetText(), "2");
    EXPECT_EQ(m_Buffer->GetMessages().back()->GetText(), "4");
    EXPECT_EQ(m_Log.m_Texts.size(), 5u) << "every record is told";
    // Lowering the limit trims the history at once. A limit of 0 still keeps one record, so the
    // newest message stays available.
    m_Buffer->SetHistoryLimit(0);
    EXPECT_EQ(m_Buffer->GetMessages().size(), 1u);
}

TEST_F(ChatCommandTest, WrittenLinesLoseTheirEscapeBytes)
{
    // Both the text and the user name are stripped: the colour code goes together with its letter,
    // and the newline and the A3 byte go as well, leaving "Anna> red". A newline that stayed would
    // let one message pose as two lines.
    CChatBuffer::CWriteToChatBuffer line(BUFFER_ID, "\xA7Rred\n", "An\xA3na");
    ASSERT_TRUE(Run(line));
    EXPECT_EQ(m_Buffer->GetTextBuffer().GetText(), "Anna> red");
}
