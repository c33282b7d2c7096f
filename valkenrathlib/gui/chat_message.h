#pragma once
// Chat message records: what one chat line carries from the machine where it
// was written to every machine of a game, the game setup or the lobby, where
// it is shown as one line of text. A system message is a notice of the system
// itself; a standard message has a sender; a personal message adds the
// recipients' user names and whether every user was chosen; a country chat
// message adds the sender's country (its index and name).

#include "persistence/persistent.h"

#include <memory>
#include <string>
#include <vector>

class CChatMessage : public CPersistent
{
public:
    CChatMessage() = default;
    explicit CChatMessage(std::string message) : m_Message(std::move(message)) {}

    // message = "text"
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    virtual int GetType() const = 0;
    virtual std::unique_ptr<CChatMessage> Clone() const = 0;
    // The line shown; 0xA7 "Y" and 0xA7 "!" colour the sender's name.
    virtual std::string GetText() const { return m_Message; }

    // An empty record of the kind that reading a chat command makes for the
    // key: a system message reads back as a standard message without user;
    // null for any other key.
    static std::unique_ptr<CChatMessage> Create(int token);

    const std::string& GetMessage() const { return m_Message; }
    void SetMessage(std::string message) { m_Message = std::move(message); }
    // The sender's user name; records without one have none.
    virtual const std::string& GetUser() const;
    virtual void SetUser(std::string) {}

private:
    std::string m_Message;
};

class CMessageString : public CChatMessage
{
public:
    using CChatMessage::CChatMessage;
    int GetType() const override;
    std::unique_ptr<CChatMessage> Clone() const override;
};

class CStandardChatMessage : public CChatMessage
{
public:
    CStandardChatMessage() = default;
    CStandardChatMessage(std::string message, std::string user);

    // message, then user when there is one.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    int GetType() const override;
    std::unique_ptr<CChatMessage> Clone() const override;
    std::string GetText() const override;
    const std::string& GetUser() const override { return m_User; }
    void SetUser(std::string user) override { m_User = std::move(user); }

private:
    std::string m_User;
};

class CPersonalChatMessage : public CChatMessage
{
public:
    CPersonalChatMessage() = default;
    CPersonalChatMessage(std::string message, std::vector<std::string> users, std::string user, bool allUsers);

    // message, alluserlist, user when there is one, one userslist per name.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    int GetType() const override;
    std::unique_ptr<CChatMessage> Clone() const override;
    std::string GetText() const override;
    const std::string& GetUser() const override { return m_User; }
    void SetUser(std::string user) override { m_User = std::move(user); }
    bool IsForAllUsers() const { return m_AllUsers; }
    const std::vector<std::string>& GetUsers() const { return m_Users; }

private:
    bool m_AllUsers = false;
    std::string m_User;
    std::vector<std::string> m_Users;
};

class CCountryChatMessage : public CPersonalChatMessage
{
public:
    static constexpr int NO_IDENTITY = -1;

    CCountryChatMessage() = default;
    CCountryChatMessage(std::string message, std::vector<std::string> users, std::string user, bool allUsers,
                        int identity, std::string name);

    // The personal message's members, then identity and name.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    int GetType() const override;
    std::unique_ptr<CChatMessage> Clone() const override;
    std::string GetText() const override;
    int GetIdentity() const { return m_Identity; }
    const std::string& GetName() const { return m_Name; }
    void SetCountry(int identity, std::string name);

private:
    int m_Identity = NO_IDENTITY;
    std::string m_Name;
};
