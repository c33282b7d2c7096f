// Fuzzes the large-file transfer as a receiving machine meets it: a run of
// command packets from other machines (the start of a transfer, its chunks,
// the receivers' reports), each read, stamped with the sender the input
// names, checked and run when valid. No handler may take more than the
// transfer announced, nor a sender more handlers than its share.

#include "commands/command_registry.h"
#include "fuzz_input.h"
#include "net/largefile_commands.h"
#include "net/largefile_handler.h"
#include "net/net_message.h"
#include "persistence/keywords.h"

#include <fstream>
#include <string>
#include <vector>

namespace
{
// Each packet: a sender byte (machines 2 to 5, never the host), a two-byte
// little-endian length and that many bytes.
void AppendPacket(std::string& input, int sender, const CCommand& command)
{
    const CByteBuffer packet = WriteCommandPacket(command);
    input.push_back(static_cast<char>(sender));
    input.push_back(static_cast<char>(packet.GetSize() & 0xFF));
    input.push_back(static_cast<char>(packet.GetSize() >> 8));
    input.append(reinterpret_cast<const char*>(packet.GetData()), packet.GetSize());
}

void WriteLargefileSeeds(const std::filesystem::path& folder)
{
    const CID handler(CID::RUN_TIME_TYPE_BASE + 2, 7);
    std::string transfer;
    AppendPacket(transfer, 0, CStartFileTransfer(3, handler, 1, "game.kvnr", CLargefileHandler::TYPE_CHUNKS, 0, 0, 2500));
    for (int chunk = 0; chunk < 3; ++chunk)
    {
        const std::vector<std::uint8_t> bytes(chunk < 2 ? 1024 : 452, static_cast<std::uint8_t>('a' + chunk));
        AppendPacket(transfer, 0, CSendChunkCommand(CByteBuffer(bytes.data(), bytes.size()), handler));
    }
    AppendPacket(transfer, 1, CChunkReceivedCommand(3, 1.0, true));
    std::ofstream(folder / "transfer.packets", std::ios::binary) << transfer;
    std::string crowded;
    for (int i = 0; i < 6; ++i)
        AppendPacket(crowded, 0, CStartFileTransfer(1, CID(CID::RUN_TIME_TYPE_BASE + 2, 20 + i), 0, "s.kvnr",
                                                    CLargefileHandler::TYPE_CHUNKS, 0, 0));
    AppendPacket(crowded, 1, CStartFileTransfer(2, handler, 0, "../x.kvnr", CLargefileHandler::TYPE_TCP, 1634, 9));
    std::ofstream(folder / "crowded.packets", std::ios::binary) << crowded;
}

void CheckHandlers()
{
    for (const auto& handler : CLargefileHandler::GetUnclaimed())
    {
        fuzz::Require(handler->GetReceived() <= handler->GetTotal(), "A handler takes no more chunks than announced");
        fuzz::Require(handler->GetBlob() == nullptr ||
                          handler->GetBlob()->GetSize() <=
                              static_cast<std::size_t>(handler->GetTotal()) * CLargefileHandler::CHUNK_BYTES,
                      "A blob holds no more than its chunks");
    }
    for (int sender = 2; sender <= 5; ++sender)
        fuzz::Require(CLargefileHandler::CountHandlersOf(sender) <= CLargefileHandler::MAX_HANDLERS_PER_SENDER,
                      "No sender has more than its share of handlers");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    RegisterCommandPrototypes();
    fuzz::WriteSeedsWhenAsked(WriteLargefileSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::size_t at = 0;
    while (at + 3 <= size)
    {
        const int sender = 2 + data[at] % 4;
        const std::size_t length = data[at + 1] | static_cast<std::size_t>(data[at + 2]) << 8;
        at += 3;
        if (at + length > size)
            break;
        std::unique_ptr<CCommand> command = ReadCommandPacket(data + at, length, "fuzz");
        at += length;
        // Only the transfer's own commands: the others need a game.
        if (!command || (command->GetType() != TOKEN_starttransfer && command->GetType() != TOKEN_sendchunk &&
                         command->GetType() != TOKEN_chunkreceived))
            continue;
        command->SetSender(sender);
        if (command->IsValid())
            command->Execute();
        CheckHandlers();
    }
    CLargefileHandler::ClearUnclaimed();
    return 0;
}
