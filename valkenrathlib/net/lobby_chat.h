#pragma once
// What the chat commands ask of the lobby chat: the process-wide chat that
// exists while a chat window is open. The chat itself (its users, channels,
// display and slash commands) lives with the lobby; without one, every chat
// command does nothing. Each operation is told the machine the command came
// from, so that the chat can refuse what one machine may not do for another.

#include <string>
#include <vector>

class CSession;

class CLobbyChat
{
public:
    struct SChannel
    {
        std::string m_Name;
        std::vector<int> m_Members;
        int m_Id = -1;
    };
    // What a synchronisation carries: users in order, channels in order and
    // the shared counter.
    struct SState
    {
        std::vector<std::string> m_UserNames;
        std::vector<int> m_UserIds;
        std::vector<SChannel> m_Channels;
        int m_Counter = 0;
    };

    virtual ~CLobbyChat();

    // The channel that the chat window shows: the first channel whose id is
    // the current one, else the first channel; null while the lobby server
    // has reported none, and every chat action then does nothing.
    static const SChannel* GetCurrentChannel(const std::vector<SChannel>& channels, int currentId);

    // The open chat, or null.
    static CLobbyChat* GetInstance();
    // Set by the chat as it opens, cleared (null) as it closes; not owned.
    static void SetInstance(CLobbyChat* chat);

    // The chat's session; null when it has none.
    virtual CSession* GetSession() const = 0;
    // Shows the line to this machine's user when it is the sender, the
    // receiver of a private message (channel -1) or a member of the channel.
    virtual void ShowMessage(int sender, int user, const std::string& text, int channel, int color, bool timeStamp,
                             int receiver) = 0;
    // Adds the user, making the name unique when it is taken.
    virtual void AddUser(int sender, int user, const std::string& name) = 0;
    // Removes the user from every channel and from the users.
    virtual void RemoveUser(int sender, int user) = 0;
    virtual bool HasChannel(int channel) const = 0;
    virtual void AddUserToChannel(int sender, int user, int channel) = 0;
    // banUser: who removed the user; the user's own id when it left.
    virtual void RemoveUserFromChannel(int sender, int user, int channel, int banUser) = 0;
    // Creates the channel under the next channel id and answers it.
    virtual int CreateChannel(int sender, const std::string& name, const std::vector<int>& members) = 0;
    // Synchronisation.
    virtual int GetUserCount() const = 0;
    virtual int GetChannelCount() const = 0;
    virtual void AddChannel(int sender, const SChannel& channel) = 0;
    // Stores the counter, marks the chat synchronised and refreshes it.
    virtual void SetSynchronised(int sender, int counter) = 0;
    virtual SState GetState() const = 0;
};
