/*
 * Checks the byte layouts that machines exchange: control messages, command packets, the
 * kept-command list and the version record. The tests encode with one function, decode with its
 * counterpart and compare, and several then hand over short or overlong bytes to see them refused.
 * Commands are rebuilt through the registered prototypes, so the fixture registers the probe
 * commands before a test body runs. Two tests take a prototype away for a while to see how its
 * absence is handled.
 */
#include "net/net_message.h"

#include "files/version.h"
#include "probe_command.h"
#include "support/recording_logger.h"

#include <gtest/gtest.h>

namespace
{
class NetMessageTest : public ::testing::Test
{
protected:
    // The recording logger writes through a pointer to m_Lines, which dies with the fixture.
    // TearDown runs before that, so it has to reset logging there.
    void SetUp() override { SetLogger(new CRecordingLogger(&m_Lines)); }
    void TearDown() override { ResetLogging(); }

    CProbePrototypes m_Prototypes;
    std::vector<SLoggedLine> m_Lines;
};

std::vector<std::uint8_t> Bytes(const CByteBuffer& buffer)
{
    return std::vector<std::uint8_t>(buffer.GetBytes().begin(), buffer.GetBytes().end());
}
} // namespace

TEST_F(NetMessageTest, ControlMessagesAreLittleEndianAndShortOnesAreDropped)
{
    CByteBuffer payload;
    payload.Append("ab", 2);
    const CByteBuffer message = EncodeControlMessage(MESSAGE_TICK_RESET, -2, payload);
    // The type comes first, then the value in two's complement, four bytes each with the lowest
    // byte first: -2 is 0xFFFFFFFE and gives FE FF FF FF. The payload follows with no length of
    // its own, so its size is what remains of the message.
    EXPECT_EQ(Bytes(message), (std::vector<std::uint8_t>{4, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 'a', 'b'}));

    SControlMessage decoded;
    ASSERT_TRUE(DecodeControlMessage(message.GetData(), message.GetSize(), decoded));
    EXPECT_EQ(decoded.m_Type, 4u);
    EXPECT_EQ(decoded.m_Value, -2);
    EXPECT_EQ(decoded.m_Payload.GetSize(), 2u);

    // The buffer keeps all its bytes and only the stated size shrinks, so the decoder has to judge
    // by the size it is given.
    for (std::size_t size = 0; size < CONTROL_HEADER_SIZE; ++size)
        EXPECT_FALSE(DecodeControlMessage(message.GetData(), size, decoded)) << size;
    EXPECT_TRUE(WasLogged(m_Lines, LOG_CATEGORY_KERNEL_RELEASE));
}

TEST_F(NetMessageTest, ACommandPacketTakesNoMoreAndNoLessThanOneWholeCommand)
{
    CProbeCommand command(42);
    command.SetIdentity(5);
    const CByteBuffer packet = WriteCommandPacket(command);

    const auto read = ReadCommandPacket(packet.GetData(), packet.GetSize(), "session");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<CProbeCommand&>(*read).GetValue(), 42);
    // The identity travels inside the packet, while the source name is supplied by the reader's
    // last argument.
    EXPECT_EQ(read->GetIdentity(), 5u);
    EXPECT_EQ(read->GetSourceName(), "session");

    // Cut short anywhere, or with bytes behind it, the packet is dropped.
    for (std::size_t size = 0; size < packet.GetSize(); ++size)
        EXPECT_EQ(ReadCommandPacket(packet.GetData(), size, "session"), nullptr) << size;
    // Two complete packets back to back: the first would parse by itself, so the null shows that
    // leftover bytes count as an error.
    CByteBuffer longer = packet;
    longer.Append(packet.GetData(), packet.GetSize());
    EXPECT_EQ(ReadCommandPacket(longer.GetData(), longer.GetSize(), "session"), nullptr);

    // A type without a prototype.
    CommandPrototypes::Remove(CProbeCommand::TYPE);
    // These bytes were read successfully above, so nothing but the absent prototype can cause the
    // null here.
    EXPECT_EQ(ReadCommandPacket(packet.GetData(), packet.GetSize(), "session"), nullptr);
    CommandPrototypes::Register(std::make_unique<CProbeCommand>());
}

TEST_F(NetMessageTest, APacketReadInPlaceIsLeftAsItWasAndHeldToOneWholeCommand)
{
    // The command is marked invalid and still has to be read back: reading a packet does not
    // consult IsValid. The identity 4000000000 lies above 2147483647, so treating it as a signed
    // number would show.
    CProbeCommand command(-2147483647, false);
    command.SetIdentity(4000000000u);
    CByteBuffer packet = WriteCommandPacket(command);
    const std::vector<std::uint8_t> written = Bytes(packet);

    const auto read = ReadCommandPacket(packet, "session");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(static_cast<CProbeCommand&>(*read).GetValue(), -2147483647);
    EXPECT_EQ(read->GetIdentity(), 4000000000u);
    EXPECT_EQ(read->GetSourceName(), "session");
    EXPECT_EQ(Bytes(packet), written);

    // Doubling the packet tests the trailing bytes; the resize then drops the whole second copy
    // and one byte more, which leaves the first command one byte short.
    packet.Append(written.data(), written.size());
    EXPECT_EQ(ReadCommandPacket(packet, "session"), nullptr);
    packet.Resize(written.size() - 1);
    EXPECT_EQ(ReadCommandPacket(packet, "session"), nullptr);
}

TEST_F(NetMessageTest, TheGameStateCarriesTheKeptCommands)
{
    CCommandList none;
    const CByteBuffer empty = MakeGameStateMessage(none);
    // With nothing kept, the message is the bare header: type 18, value 0 and no payload.
    EXPECT_EQ(Bytes(empty), (std::vector<std::uint8_t>{18, 0, 0, 0, 0, 0, 0, 0}));

    CCommandList kept;
    kept.push_back(std::make_unique<CProbeCommand>(1));
    // The twin's class is declared as not kept, yet it has to come through: the message carries
    // whatever the list holds and does not filter by that flag.
    kept.push_back(std::make_unique<CProbeTwinCommand>(2));
    const CByteBuffer message = MakeGameStateMessage(kept);
    SControlMessage decoded;
    ASSERT_TRUE(DecodeControlMessage(message.GetData(), message.GetSize(), decoded));
    EXPECT_EQ(decoded.m_Type, MESSAGE_GAME_STATE);

    CCommandList read;
    ASSERT_TRUE(ReadKeptCommandList(decoded.m_Payload, "joiner", read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->GetType(), CProbeCommand::TYPE);
    EXPECT_EQ(static_cast<CProbeTwinCommand&>(*read[1]).GetValue(), 2);

    // Losing three bytes at the end spoils the whole list: the target stays empty instead of
    // holding the commands before the cut.
    CByteBuffer cut = decoded.m_Payload.GetRange(0, decoded.m_Payload.GetSize() - 3);
    CCommandList partial;
    EXPECT_FALSE(ReadKeptCommandList(cut, "joiner", partial));
    EXPECT_TRUE(partial.empty());
}

// A list of no command known here reads as the empty list, which is
// written as no bytes; those read again as the empty list.
TEST_F(NetMessageTest, AnEmptyKeptListRoundTrips)
{
    CCommandList kept;
    kept.push_back(std::make_unique<CProbeCommand>(1));
    const CByteBuffer payload = WriteKeptCommandList(kept);
    // An unknown type inside a list is passed over and the read still succeeds, unlike a single
    // packet of unknown type, which gives null.
    CommandPrototypes::Remove(CProbeCommand::TYPE);
    CCommandList read;
    EXPECT_TRUE(ReadKeptCommandList(payload, "joiner", read));
    CommandPrototypes::Register(std::make_unique<CProbeCommand>());
    // Asserted only after the prototype is back, because a failing ASSERT leaves the test at once.
    ASSERT_TRUE(read.empty());

    const CByteBuffer written = WriteKeptCommandList(read);
    EXPECT_TRUE(written.IsEmpty());
    CCommandList again;
    EXPECT_TRUE(ReadKeptCommandList(written, "joiner", again));
    EXPECT_TRUE(again.empty());
}

TEST_F(NetMessageTest, TheVersionRecordRoundTrips)
{
    CVersion version("Kvnr v4.02");
    version.SetExecutable(668);
    version.SetData(-5);
    CVersion read;
    ASSERT_TRUE(ReadVersionRecord(WriteVersionRecord(version), read));
    EXPECT_TRUE(CVersion::IsEqual(version, read));
}
