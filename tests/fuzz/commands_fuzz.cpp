// Fuzzes the commands as they arrive from other machines: the first byte of
// the input says whether the rest is one command packet or the kept-command
// list of a game-state message. Whatever was read is written again; reading
// that must give the same commands, written the same.

#include "commands/command_registry.h"
#include "fuzz_input.h"
#include "net/net_message.h"
#include "persistence/keyword_table.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
std::string Bytes(const CByteBuffer& buffer)
{
    return std::string(reinterpret_cast<const char*>(buffer.GetData()), buffer.GetSize());
}

void CheckPacket(const std::uint8_t* data, std::size_t size)
{
    const auto command = ReadCommandPacket(data, size, "peer");
    if (!command)
        return;
    const CByteBuffer written = WriteCommandPacket(*command);
    const auto again = ReadCommandPacket(written.GetData(), written.GetSize(), "peer");
    if (!again)
    {
        std::fprintf(stderr, "%s\n", fuzz::WriteText([&command](CWriter& writer) {
                                        writer.WriteObjectMember(command->GetType(), *command);
                                    }).c_str());
        fuzz::Require(false, "A written command packet reads again");
    }
    fuzz::RequireSame(Bytes(written), Bytes(WriteCommandPacket(*again)), "The packets written before and after a reread");
}

void CheckKeptList(const std::uint8_t* data, std::size_t size)
{
    CCommandList commands;
    if (!ReadKeptCommandList(CByteBuffer(data, size), "joining", commands))
    {
        fuzz::Require(commands.empty(), "A list cut short leaves the list as it was");
        return;
    }
    const CByteBuffer written = WriteKeptCommandList(commands);
    CCommandList again;
    if (!ReadKeptCommandList(written, "joining", again))
    {
        std::fprintf(stderr, "%s\n", fuzz::WriteText([&commands](CWriter& writer) {
                                        WriteCommandList(writer, commands);
                                    }).c_str());
        fuzz::Require(false, "A written kept-command list reads again");
    }
    fuzz::RequireSame(Bytes(written), Bytes(WriteKeptCommandList(again)), "The lists written before and after a reread");
}

void WriteSeed(const std::filesystem::path& path, char selector, const CByteBuffer& bytes)
{
    std::ofstream(path, std::ios::binary) << selector << Bytes(bytes);
}

// A packet of every command class as its prototype stands, and one list of
// them all.
void WriteSeeds(const std::filesystem::path& folder)
{
    CCommandList all;
    for (const int token : GetCommandTypeTokens())
        if (const CCommand* prototype = CommandPrototypes::Find(token))
        {
            all.push_back(prototype->Clone("seed"));
            WriteSeed(folder / (GetTokenText(token) + std::string(".packet")), 0, WriteCommandPacket(*all.back()));
        }
    WriteSeed(folder / "all.list", 1, WriteKeptCommandList(all));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterCommandPrototypes();
    fuzz::WriteSeedsWhenAsked(WriteSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return -1;
    if (data[0] % 2 == 0)
        CheckPacket(data + 1, size - 1);
    else
        CheckKeptList(data + 1, size - 1);
    return 0;
}
