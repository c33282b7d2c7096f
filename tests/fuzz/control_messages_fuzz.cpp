// Fuzzes the control messages between machines: any bytes as a message of
// the control channel. The header encodes back to the same bytes; the payload
// of a version message is read as the version record and that of a
// game-state message as the kept commands, and what was read is written and
// read again to the same.

#include "commands/command_registry.h"
#include "files/version.h"
#include "fuzz_input.h"
#include "net/net_message.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
// Builds the string from pointer and size, so zero bytes inside a message are kept and compared
// too.
std::string Bytes(const CByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

// A payload that does not read as a record is simply refused. One that does need not equal the
// written form byte for byte: only what was read from it has to survive the round trip.
void CheckVersion(const CByteBuffer& payload)
{
    CVersion version;
    if (!ReadVersionRecord(payload, version))
        return;
    const CByteBuffer written = WriteVersionRecord(version);
    CVersion again;
    fuzz::Require(ReadVersionRecord(written, again), "A written version record reads again");
    fuzz::Require(CVersion::IsEqual(version, again), "The version record read again is the same");
    // Compares the bytes as well, so the check does not rest on IsEqual alone.
    fuzz::RequireSame(Bytes(written), Bytes(WriteVersionRecord(again)), "The records written before and after a reread");
}

void CheckGameState(const CByteBuffer& payload)
{
    CCommandList commands;
    if (!ReadKeptCommandList(payload, "joining", commands))
        return;
    // This is a whole message with its header, so it has to be decoded before its payload can be
    // read as commands.
    const CByteBuffer message = MakeGameStateMessage(commands);
    SControlMessage again;
    fuzz::Require(DecodeControlMessage(message.GetData(), message.GetSize(), again), "A game-state message decodes");
    CCommandList read;
    fuzz::Require(ReadKeptCommandList(again.m_Payload, "joining", read), "Its commands read again");
    // Only the counts are compared, not the commands' contents.
    fuzz::Require(read.size() == commands.size(), "The same number of commands");
}

void WriteSeeds(const std::filesystem::path& folder)
{
    CVersion version("Korvane");
    const auto write = [&folder](const char* name, const CByteBuffer& bytes) {
        std::ofstream(folder / name, std::ios::binary) << Bytes(bytes);
    };
    write("version.msg", EncodeControlMessage(MESSAGE_VERSION_INFO, 0, WriteVersionRecord(version)));
    write("heartbeat.msg", EncodeControlMessage(MESSAGE_TICK_HEARTBEAT, 120));
    write("joined.msg", EncodeControlMessage(MESSAGE_MACHINE_JOINED, 3));
    CCommandList commands;
    // Takes the first four tokens that have a prototype; with six such tokens, the last two are
    // passed over.
    for (const int token : GetCommandTypeTokens())
        if (const CCommand* prototype = CommandPrototypes::Find(token); prototype && commands.size() < 4)
            commands.push_back(prototype->Clone("seed"));
    write("game_state.msg", MakeGameStateMessage(commands));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterCommandPrototypes();
    // Must follow the registration, as the game-state seed is cloned from the registered
    // prototypes.
    fuzz::WriteSeedsWhenAsked(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    SControlMessage message;
    if (!DecodeControlMessage(data, size, message))
    {
        // Whatever its type or value, an input of at least the header's size must decode.
        fuzz::Require(size < CONTROL_HEADER_SIZE, "Only a short message fails to decode");
        return 0;
    }
    // Compared with the whole input, so the decoded message must account for every byte. Types
    // without a payload check below are still held to this.
    const CByteBuffer encoded = EncodeControlMessage(message.m_Type, message.m_Value, message.m_Payload);
    fuzz::RequireSame(Bytes(encoded), std::string(reinterpret_cast<const char*>(data), size),
                      "The message encoded again");
    if (message.m_Type == MESSAGE_VERSION_INFO)
        CheckVersion(message.m_Payload);
    else if (message.m_Type == MESSAGE_GAME_STATE)
        CheckGameState(message.m_Payload);
    return 0;
}
