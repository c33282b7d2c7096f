#pragma once
// A user logged in on the lobby server: who it is, the connection it logged
// in from (address, port and machine id: every request of the session must
// come from it), its type, when it last passed the check, and its channel.
// Everything sent to the user goes to its connection.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCommand;
class CLobbyGameInfo;
class CMetaserverApplication;
class CMetaserverChannel;

class CMetaserverUser
{
public:
    using CClock = std::chrono::steady_clock;

    struct SIdentity
    {
        std::string m_Name;
        // The digest the client logged in with.
        std::string m_Password;
        int m_Id = 0;
        std::uint32_t m_Address = 0;
        std::uint16_t m_Port = 0;
        int m_MachineId = 0;
        std::string m_Salt;
        // 0 normal, 1 the maker's staff, 2 administrator.
        int m_Type = 0;
    };

    CMetaserverUser(CMetaserverApplication& application, SIdentity identity);
    // The end of the session: it leaves its channel and releases its games.
    ~CMetaserverUser();
    CMetaserverUser(const CMetaserverUser&) = delete;
    CMetaserverUser& operator=(const CMetaserverUser&) = delete;

    const std::string& GetName() const { return m_Identity.m_Name; }
    const std::string& GetPassword() const { return m_Identity.m_Password; }
    int GetId() const { return m_Identity.m_Id; }
    std::uint32_t GetAddress() const { return m_Identity.m_Address; }
    std::uint16_t GetPort() const { return m_Identity.m_Port; }
    int GetMachineId() const { return m_Identity.m_MachineId; }
    int GetType() const { return m_Identity.m_Type; }
    bool IsAdministrator() const { return m_Identity.m_Type == 2; }
    CMetaserverChannel* GetChannel() const { return m_Channel; }

    // The application keeps the session: only then does its end leave its
    // channel and release its games.
    void MarkRegistered() { m_Registered = true; }

    // A request of the session passed the check.
    void Touch(CClock::time_point now) { m_LastSeen = now; }
    CClock::time_point GetLastSeen() const { return m_LastSeen; }

    // Posts the command to this user's connection.
    void Send(std::unique_ptr<CCommand> command) const;
    // Posts the targeted command to the connection of each user.
    void SendToEach(std::unique_ptr<CCommand> command, const std::vector<CMetaserverUser*>& users) const;
    // Joins with the password, leaving the channel the user was in; a wrong
    // password tells the user alone and changes nothing.
    bool JoinChannel(CMetaserverChannel& channel, const std::string& password);
    // A typed line: "/join" (or "/Join", "/J", "/j") joins or makes a
    // channel, another command is refused in a channel, any other line goes
    // to the user's channel.
    void HandleChatLine(const std::string& line);
    void Say(CMetaserverChannel& channel, const std::string& line);
    // Leaves the channel and becomes a player of the game.
    void EnterGame(CLobbyGameInfo& game);
    // The end of a session: the creator's unlaunched games go, the running
    // ones are saved (default layout only).
    void ReleaseGames(const std::string& name);

private:
    void SendNotice(const std::string& text) const;
    void JoinOrMakeChannel(const std::string& name, const std::string& password);
    void LeaveChannel();

    CMetaserverApplication& m_Application;
    SIdentity m_Identity;
    CClock::time_point m_LastSeen = CClock::now();
    CMetaserverChannel* m_Channel = nullptr;
    bool m_Registered = false;
};
