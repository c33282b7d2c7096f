#pragma once
// The multi-channel chat of a running multiplayer game, without its window:
// the users, the channels with their lines, the typed lines and slash
// commands. Every machine changes it only when a chat command executes, and
// it refuses what one machine may not do for another; a window reads it.

#include "net/lobby_chat.h"

#include <array>
#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

class CChannelChat : public CLobbyChat
{
public:
    // The sender of local lines, which are never sent.
    static constexpr int SYSTEM_USER = -1;
    static constexpr int GENERAL_CHANNEL = 0;
    static constexpr int PERMANENT_CHANNELS = 5;
    // Bounds that keep a peer from growing the chat without end.
    static constexpr std::size_t MAX_CHANNELS = 64;
    static constexpr std::size_t MAX_CHANNEL_LINES = 500;
    static constexpr std::size_t MAX_HISTORY = 100;

    enum ELineKind
    {
        LINE_TYPED,
        LINE_ERROR,
        LINE_NOTICE,
        LINE_ACTION,
        LINE_WHISPER,
    };

    // A shown line and who spoke it: SYSTEM_USER for the chat's own notices
    // and errors.
    struct SChatLine
    {
        std::string m_Text;
        int m_Sender = -1;
    };
    struct SUser
    {
        int m_Id = -1;
        std::string m_Name;
    };
    struct SChatChannel
    {
        std::string m_Name;
        // The first member operates the channel.
        std::vector<int> m_Members;
        bool m_Permanent = false;
        int m_Id = -1;
        std::deque<SChatLine> m_Lines;
        bool m_Unread = false;

        bool HasMember(int user) const;
        // Not permanent and the user is its first member.
        bool IsOperatedBy(int user) const;
    };
    // The time stamp of a line, "[%H:%M]" of the local clock unless a test
    // sets another.
    using FTimeStamp = std::function<std::string()>;

    // session: where the chat's commands go; may be null. The faction
    // channels take ids 1 to 4 after the general channel. The chat is the
    // instance the chat commands reach until it goes.
    CChannelChat(CSession* session, const std::array<std::string, 4>& factionChannels);
    ~CChannelChat() override;
    CChannelChat(const CChannelChat&) = delete;
    CChannelChat& operator=(const CChannelChat&) = delete;

    // Every text key the chat shows.
    static const std::vector<const char*>& GetTextKeys();

    // A finished input line: a typed line or a slash command. A blank line
    // sends nothing.
    void SendLine(const std::string& input);
    // A slash command run as typed, without entering the sent lines (a
    // window's buttons run their commands so).
    void RunCommand(const std::string& line);
    // The whisper's sender to answer, or -1.
    int GetLastWhisperSender() const { return m_LastWhisperSender; }
    // How many whispers to this user arrived: a window that is collapsed
    // tells the player of a new one.
    int GetWhispersReceived() const { return m_WhispersReceived; }
    // Backspace in an empty input: "/reply " once per whisper answered.
    std::string TakeReplyPrefill();
    // Up (+1) or Down (-1) through the sent lines; empty at the newest end.
    std::string StepHistory(int step);
    // The name of the first command or user that begins with the input's
    // last word, completed; the input as it was when none does.
    std::string Complete(const std::string& input) const;

    void SetOwnId(int user) { m_OwnId = user; }
    int GetOwnId() const { return m_OwnId; }
    bool IsSynchronised() const { return m_Synchronised; }
    const std::vector<SUser>& GetUsers() const { return m_Users; }
    const std::vector<SChatChannel>& GetChannels() const { return m_Channels; }
    // The channel of the id; the first channel when the id is unknown.
    const SChatChannel& GetChannel(int id) const;
    const SChatChannel& GetCurrentChannel() const { return GetChannel(m_CurrentChannel); }
    int GetCurrentChannelId() const { return m_CurrentChannel; }
    // Makes the channel current and clears its unread flag; nothing when
    // this user is no member of it.
    void SelectChannel(int id);
    // The window's own mark of a channel that has lines its user has not
    // seen; no change is announced.
    void SetUnread(int id, bool unread);
    // The channels this user belongs to, in order.
    std::vector<int> GetOwnChannels() const;
    std::string GetUserName(int user) const;
    // Exact, else ignoring case; -1 when nobody is called so.
    int FindUser(const std::string& name) const;
    void SetTimeStamp(FTimeStamp stamp) { m_TimeStamp = std::move(stamp); }
    // Called after every change the window shows.
    void SetChangeHook(std::function<void()> hook) { m_ChangeHook = std::move(hook); }

    CSession* GetSession() const override { return m_Session; }
    void ShowMessage(int sender, int user, const std::string& text, int channel, int color, bool timeStamp,
                     int receiver) override;
    void AddUser(int sender, int user, const std::string& name) override;
    void RemoveUser(int sender, int user) override;
    bool HasChannel(int channel) const override;
    void AddUserToChannel(int sender, int user, int channel) override;
    void RemoveUserFromChannel(int sender, int user, int channel, int banUser) override;
    int CreateChannel(int sender, const std::string& name, const std::vector<int>& members) override;
    int GetUserCount() const override { return static_cast<int>(m_Users.size()); }
    int GetChannelCount() const override { return static_cast<int>(m_Channels.size()); }
    void AddChannel(int sender, const SChannel& channel) override;
    void SetSynchronised(int sender, int counter) override;
    SState GetState() const override;

private:
    struct SSlashCommand
    {
        const char* m_Name;
        void (CChannelChat::*m_Handler)(const std::string& argument);
    };

    SChatChannel* FindChannel(int id);
    const SChatChannel* FindChannel(int id) const;
    bool HasUser(int user) const;
    void Changed() const;
    void AddLine(SChatChannel& channel, std::string line, int sender = SYSTEM_USER);
    void AddLocalLine(int kind, const std::string& text, bool timeStamp);
    std::string FormLine(int user, const std::string& text, int kind, bool timeStamp, bool whisper,
                         int receiver) const;
    void JoinChannel(SChatChannel& channel, int user);
    void LeaveChannel(SChatChannel& channel, int user, const std::string& notice);
    void EraseEmptyChannel(int id);

    void RunSlashCommand(const std::string& line);
    void Post(const std::string& text, int channel, int kind, bool timeStamp, int receiver) const;
    void Whisper(int receiver, const std::string& text);
    void Slap(const std::string& argument);
    void Me(const std::string& argument);
    void WhisperCommand(const std::string& argument);
    void Reply(const std::string& argument);
    void Invite(const std::string& argument);
    void Create(const std::string& argument);
    void Kick(const std::string& argument);
    void Roll(const std::string& argument);
    void Help(const std::string& argument);

    static const std::vector<SSlashCommand>& GetSlashCommands();

    CSession* m_Session = nullptr;
    int m_OwnId = -1;
    std::vector<SUser> m_Users;
    std::vector<SChatChannel> m_Channels;
    int m_CurrentChannel = GENERAL_CHANNEL;
    bool m_Synchronised = false;
    int m_NextChannelId = 0;
    std::deque<std::string> m_History;
    int m_HistoryPosition = -1;
    int m_LastWhisperSender = -1;
    int m_WhispersReceived = 0;
    bool m_ReplyPrefilled = false;
    FTimeStamp m_TimeStamp;
    std::function<void()> m_ChangeHook;
};
