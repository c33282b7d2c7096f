#pragma once
// The lobby server's state, registered under its fixed identity: the users
// logged in (by login order, by name and by connection), the channels, the
// announced games and the ladder games waiting to be rated. It admits each
// request against the session of the connection it came from, runs the
// logins (their hash checks on worker threads) and ends the sessions that
// went silent or lost their connection. Everything but the hash checks runs
// on the thread of the server's loop.

#include "lobby/metaserver_user.h"
#include "net/rate_bucket.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"

#include <chrono>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class CCommand;
class CLadderCalculator;
class CLobbyGameInfo;
class CLobbyStore;
class CLoginChecker;
class CMetaserverChannel;
class CVerifiedCommand;

// The name of the lobby server's session.
constexpr const char* METASERVER_SESSION_NAME = "METASESSION";

class CMetaserverApplication : public CReferenceObject
{
public:
    using CClock = std::chrono::steady_clock;

    struct SSettings
    {
        std::string m_MessageOfTheDay;
        std::chrono::milliseconds m_IdleTimeout{60000};
        // A connection without a logged-in session is sent away after this.
        std::chrono::milliseconds m_LoginTimeout{30000};
        int m_ChannelLimit = 50;
        int m_LoginWorkers = 2;
        // Logins from one address, and for one name: a burst, then so many a second.
        CRateBucket::SLimits m_LoginLimits{10.0, 2.0, 0.0, 0.0};
        // Searches of one session.
        CRateBucket::SLimits m_SearchLimits{10.0, 5.0, 0.0, 0.0};
    };

    // A login as its request asked for it.
    struct SLoginRequest
    {
        std::string m_Name;
        std::string m_Password;
        std::uint32_t m_Address = 0;
        std::uint16_t m_Port = 0;
        int m_MachineId = 0;
        CID m_LoginClient;
        // The in-game login gets no answer.
        bool m_Answered = true;
    };

    // Registers under the fixed identity.
    CMetaserverApplication(CLobbyStore& store, SSettings settings);
    ~CMetaserverApplication() override;

    // The application registered under the fixed identity, or null.
    static CMetaserverApplication* Find();

    CLobbyStore& GetStore() const { return m_Store; }
    const std::string& GetMessageOfTheDay() const { return m_Settings.m_MessageOfTheDay; }
    // Posts on the server's session (to the command's target).
    void Post(std::unique_ptr<CCommand> command) const;
    // The targeted command to each user's connection, written once.
    void PostToEach(std::unique_ptr<CCommand> command, const std::vector<CMetaserverUser*>& users) const;

    // Users. A second session of a name or of a connection is refused: false,
    // and the new session goes without releasing anything.
    bool AddUser(std::unique_ptr<CMetaserverUser> user);
    void RemoveUser(CMetaserverUser& user);
    // Its idle time 0 in the store, the line on the standard output, its
    // announced game and the session go. Null does nothing.
    void Logout(CMetaserverUser* user);
    void LogoutEveryone();
    CMetaserverUser* FindUser(const std::string& name) const;
    CMetaserverUser* FindUserById(int id) const;
    CMetaserverUser* FindUserOfMachine(int machineId) const;
    std::size_t GetUserCount() const { return m_Users.size(); }

    // The session the request may act for, touched; null (refused and
    // logged) when the request does not come from the connection of the
    // session it names, with its digest and naming only its own user.
    CMetaserverUser* Admit(const CVerifiedCommand& request);
    // Logs the refusal of a request, a few lines a second at most.
    void Refuse(const CVerifiedCommand& request, const std::string& reason);
    // A search of the session within its rate.
    bool MaySearch(CMetaserverUser& user);

    // Logins: the store's checks now, the hash check on a worker, the rest
    // when it is finished (ApplyFinishedLogins).
    void BeginLogin(const SLoginRequest& login);
    void ApplyFinishedLogins();
    // Logins whose hash check is still running.
    std::size_t GetPendingLoginCount() const { return m_PendingLogins.size(); }
    // The machines whose logins wait for their hash checks.
    std::unordered_set<int> GetMachinesWithPendingLogins() const;
    std::chrono::milliseconds GetLoginTimeout() const { return m_Settings.m_LoginTimeout; }
    // The login counts of the names and addresses in the rate maps.
    std::size_t GetRateEntryCount() const { return m_LoginsByAddress.size() + m_LoginsByName.size(); }
    // Sessions of lost connections, and those silent past the idle time, end.
    void EndLostSessions(const std::vector<int>& lostMachines);
    void EndIdleSessions(CClock::time_point now);

    // Channels.
    CMetaserverChannel* FindChannel(const std::string& name) const;
    void AddChannel(std::unique_ptr<CMetaserverChannel> channel);
    std::vector<const CMetaserverChannel*> GetChannels() const;
    // A channel of the user's "/join": type 0, no password; null at the cap.
    CMetaserverChannel* MakeUserChannel(const std::string& name);
    // A user-made channel goes with its last member.
    void OnChannelLeft(CMetaserverChannel& channel);

    // Announced games, one per creator. A game found here may be changed by
    // the caller: the listed view is made again at the next list.
    void AddGame(std::unique_ptr<CLobbyGameInfo> game);
    CLobbyGameInfo* FindGame(const std::string& creator);
    std::vector<const CLobbyGameInfo*> GetGames() const;
    void RemoveGamesCreatedBy(const std::string& creator);
    // The game list as the user sees it, in announcement order: the
    // verifier of each game's password, the password of the user's own.
    std::vector<const CLobbyGameInfo*> GetGamesShownTo(const std::string& name);

    void QueueLadderCalculation(std::unique_ptr<CLadderCalculator> calculator);
    std::size_t GetLadderQueueLength() const { return m_LadderQueue.size(); }
    // Rates every queued game in queue order, writes the new scores to the
    // ladder and frees the calculators.
    void RateLadderGames();

private:
    struct SPendingLogin
    {
        SLoginRequest m_Request;
        int m_Id = 0;
        int m_Type = 0;
        std::string m_Salt;
    };

    // The answer to a login that ends before its session is made.
    void AnswerLogin(const SLoginRequest& login, int result) const;
    // Checks the row: 0 when the hash check is to run, else the result.
    int CheckUserRow(const SLoginRequest& login, SPendingLogin& pending, std::string& hash);
    bool IsLoginWithinRate(const SLoginRequest& login);
    // Names and addresses whose buckets are full again hold nothing worth
    // keeping: they go, so the maps stay as small as the recent logins.
    void ExpireRateEntries(CClock::time_point now);
    void FinishLogin(const SPendingLogin& pending);
    void CountLogin(const SPendingLogin& pending);
    void RefreshListedGames();

    CLobbyStore& m_Store;
    SSettings m_Settings;
    std::vector<std::unique_ptr<CMetaserverUser>> m_Users;
    std::unordered_map<std::string, CMetaserverUser*> m_UsersByName;
    std::unordered_map<int, CMetaserverUser*> m_UsersByMachine;
    std::vector<std::unique_ptr<CMetaserverChannel>> m_Channels;
    std::vector<std::pair<std::string, std::unique_ptr<CLobbyGameInfo>>> m_Games;
    // The announced games as anyone but their creator sees them, one for
    // each of m_Games; made again when stale.
    std::vector<std::unique_ptr<CLobbyGameInfo>> m_ListedGames;
    bool m_ListedGamesStale = true;
    std::list<std::unique_ptr<CLadderCalculator>> m_LadderQueue;
    std::map<std::uint64_t, SPendingLogin> m_PendingLogins;
    std::uint64_t m_NextTicket = 1;
    std::unordered_map<std::uint32_t, CRateBucket> m_LoginsByAddress;
    std::unordered_map<std::string, CRateBucket> m_LoginsByName;
    std::unordered_map<const CMetaserverUser*, CRateBucket> m_Searches;
    CClock::time_point m_LastRateExpiry{};
    CClock::time_point m_RefusalWindow{};
    int m_RefusalLines = 0;
    int m_MutedRefusals = 0;
    // Last: its workers stop before the rest goes.
    std::unique_ptr<CLoginChecker> m_Checker;
};
