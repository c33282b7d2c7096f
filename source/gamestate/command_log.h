#pragma once
// The log of a game as this machine ran it: every command it executed, with
// the game hour it ran at, its sender and its packet (the bytes the network
// carries), where each of the session's updates began (what the game posts
// while one runs, the next runs) and where the computer's pass ran. The
// headless driver replays such a log on the saved game the run began from
// and plays the same game. The log is the machine's own record: it is no
// part of the game's state, its hash or its save.
//
// One line an entry:
//   ai HOUR
//   update HOUR
//   command HOUR SENDER HEX-PACKET
// The hour is the game's once the entry ran.

#include "net/session.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

class CCommand;

class CCommandLog
{
public:
    enum class EKind
    {
        COMMAND,
        AI_PASS,
        UPDATE,
    };
    struct SEntry
    {
        EKind m_Kind = EKind::COMMAND;
        std::int32_t m_Hour = 0;
        int m_Sender = 0;
        std::vector<std::uint8_t> m_Packet;
    };

    CCommandLog() = default;
    ~CCommandLog();
    CCommandLog(const CCommandLog&) = delete;
    CCommandLog& operator=(const CCommandLog&) = delete;

    // Starts a new log in the file; false when it cannot be written.
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_File != nullptr; }
    // From now on the commands the session executes are written, each
    // update's first one after the update's line, until another session is
    // listened to or the log closes.
    void Listen(CSession& session);
    void NoteCommand(std::int32_t hour, const CCommand& command);
    void NoteAIPass(std::int32_t hour);
    void NoteUpdate(std::int32_t hour);

    // The entries of a log file. A line that is no entry is reported in the
    // errors with its file and line and passed over; false when the file
    // cannot be read or a line was passed over.
    static bool Read(const std::string& path, std::vector<SEntry>& entries, std::string& errors);
    // The command of an entry read anew from its packet, its sender set;
    // null (logged) for a packet that holds no command.
    static std::unique_ptr<CCommand> MakeCommand(const SEntry& entry);

private:
    void NoteMark(const char* kind, std::int32_t hour);

    std::FILE* m_File = nullptr;
    std::shared_ptr<CSession::SCommandListener> m_Listener;
    // The session's network tick of the update that ran the last command.
    int m_LastUpdate = -1;
    // The game's hour when the last entry was written.
    std::int32_t m_LastHour = 0;
};

// The log the window program writes of its games, when its start-up opened
// one (--command-log FILE), or a test did.
CCommandLog& GetProgramCommandLog();
