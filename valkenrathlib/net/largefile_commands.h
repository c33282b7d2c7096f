#pragma once
// The commands of the large-file transfer: starttransfer announces a
// transfer to its receiver, sendchunk carries one chunk of a type-0 transfer
// to it (both targeted, asynchronous), and chunkreceived tells every machine
// how far a receiver has come. Each writes the base members first and its
// own after them.

#include "net/command.h"
#include "persistence/id.h"
#include "persistence/keywords.h"
#include "vfs/byte_buffer.h"

#include <cstdint>
#include <string>

class CStartFileTransfer : public TCommand<CStartFileTransfer, TOKEN_starttransfer, true>
{
public:
    CStartFileTransfer() = default;
    CStartFileTransfer(int size, const CID& handler, int data, std::string name, int type, std::uint16_t port,
                       std::uint32_t key, int fileSize = -1);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // A new handler of the sender's own run-time type, a sound size and name;
    // type 1 only from the host; no more than the sender's share of handlers.
    bool IsValid() const override;
    // Makes the receiving handler and hands it to the listener.
    void Execute() override;
    // The class is kept, but a transfer sent to one machine is not: a
    // player's transfer to the host would otherwise put every chunk into the
    // host's list for later joiners.
    bool IsKeptForSynch() const override { return !IsTargetAsynchronous(); }

    int GetSize() const { return m_Size; }
    const CID& GetHandler() const { return m_Handler; }
    const std::string& GetName() const { return m_Name; }
    int GetTransferType() const { return m_TransferType; }
    std::uint16_t GetPort() const { return m_Port; }
    std::uint32_t GetKey() const { return m_Key; }
    int GetFileSize() const { return m_FileSize; }

private:
    int m_Size = -1;
    CID m_Handler;
    int m_Data = 0;
    std::string m_Name;
    int m_TransferType = 0;
    std::uint16_t m_Port = 0;
    std::uint32_t m_Key = 0;
    int m_FileSize = -1;
};

class CSendChunkCommand : public TCommand<CSendChunkCommand, TOKEN_sendchunk, true>
{
public:
    CSendChunkCommand() = default;
    CSendChunkCommand(const CByteBuffer& chunk, const CID& handler);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // 1 to 1,024 bytes for a type-0 handler that the sender made.
    bool IsValid() const override;
    void Execute() override;
    // As for the start of a transfer.
    bool IsKeptForSynch() const override { return !IsTargetAsynchronous(); }

    const CByteBuffer& GetChunk() const { return m_Chunk; }
    const CID& GetHandler() const { return m_Handler; }

private:
    CByteBuffer m_Chunk;
    CID m_Handler;
};

class CChunkReceivedCommand : public TCommand<CChunkReceivedCommand, TOKEN_chunkreceived, false>
{
public:
    static constexpr int FULL = 1000;

    CChunkReceivedCommand() = default;
    // The fraction is carried in thousandths, rounded.
    CChunkReceivedCommand(int user, double fraction, bool done);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // The sender reports for itself, 0 to 1,000 thousandths.
    bool IsValid() const override;
    void Execute() override;

    int GetUser() const { return m_User; }
    int GetUp() const { return m_Up; }
    bool IsDone() const { return m_Done; }

private:
    int m_User = -1;
    int m_Up = 0;
    bool m_Done = false;
};
