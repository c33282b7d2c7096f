#pragma once
// The lobby chat's commands: messages, users and channels kept alike on every
// machine of a session. Each writes its own members and then the base ones,
// is never kept for synchronisation, and does nothing when no chat is open.

#include "net/command.h"
#include "net/lobby_chat.h"
#include "persistence/keywords.h"

#include <string>
#include <vector>

class CChatMessageCommand : public TCommand<CChatMessageCommand, TOKEN_chat_message, false>
{
public:
    CChatMessageCommand() = default;
    // channel -1: a private message from user to receiver.
    CChatMessageCommand(std::string message, int user, int channel, int color, bool timeStamp, int receiver);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return true; }
    void Execute() override;

private:
    std::string m_Message;
    int m_User = -1;
    int m_Channel = -1;
    int m_Color = 0;
    bool m_TimeStamp = true;
    int m_Receiver = -1;
};

class CChatUserJoinedCommand : public TCommand<CChatUserJoinedCommand, TOKEN_chat_user_joined, false>
{
public:
    CChatUserJoinedCommand() = default;
    CChatUserJoinedCommand(std::string name, int user);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return true; }
    void Execute() override;

private:
    std::string m_Name;
    int m_User = -1;
};

class CChatUserLeftCommand : public TCommand<CChatUserLeftCommand, TOKEN_chat_user_left, false>
{
public:
    CChatUserLeftCommand() = default;
    explicit CChatUserLeftCommand(int user);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return true; }
    void Execute() override;

private:
    int m_User = -1;
};

class CChatUserJoinedChannelCommand
    : public TCommand<CChatUserJoinedChannelCommand, TOKEN_chat_user_joined_channel, false>
{
public:
    CChatUserJoinedChannelCommand() = default;
    CChatUserJoinedChannelCommand(int user, int channel);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return true; }
    void Execute() override;

private:
    int m_User = -1;
    int m_Channel = -1;
};

class CChatUserLeftChannelCommand : public TCommand<CChatUserLeftChannelCommand, TOKEN_chat_user_left_channel, false>
{
public:
    CChatUserLeftChannelCommand() = default;
    CChatUserLeftChannelCommand(int user, int channel, int banUser);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return true; }
    void Execute() override;

private:
    int m_User = -1;
    int m_Channel = -1;
    int m_BanUser = -1;
};

class CChatNewChannelCommand : public TCommand<CChatNewChannelCommand, TOKEN_chat_new_channel, false>
{
public:
    CChatNewChannelCommand() = default;
    CChatNewChannelCommand(std::string name, std::vector<int> members);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override { return true; }
    void Execute() override;

private:
    std::string m_Name;
    std::vector<int> m_Members;
};

class CChatSyncCommand : public TCommand<CChatSyncCommand, TOKEN_chat_sync, false>
{
public:
    CChatSyncCommand() = default;
    explicit CChatSyncCommand(CLobbyChat::SState state);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Only the host answers a synchronisation request.
    bool IsValid() const override { return IsSentByHost(); }
    // Adds the users and channels beyond those the chat has; the ones it has
    // are neither compared nor changed.
    void Execute() override;

private:
    CLobbyChat::SState m_State;
};

class CChatRequestSyncCommand : public TCommand<CChatRequestSyncCommand, TOKEN_chat_request_sync, false>
{
public:
    bool IsValid() const override { return true; }
    // On the machine with the session's authority only: posts a chat_sync of
    // the chat's state, which every machine then executes.
    void Execute() override;
};
