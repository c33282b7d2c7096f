// The lobby server's state: users, channels, games and the logins.

#include "lobby/metaserver_application.h"

#include "lobby/ladder_calculator.h"
#include "lobby/ladder_rating.h"
#include "lobby/lobby_answers.h"
#include "lobby/lobby_command.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_handlers.h"
#include "lobby/lobby_password.h"
#include "lobby/lobby_store.h"
#include "lobby/lobby_user_rows.h"
#include "lobby/lobby_values.h"
#include "lobby/login_checker.h"
#include "lobby/metaserver_channel.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "persistence/id_registry.h"
#include "platform/exception.h"
#include "platform/log.h"

#include <algorithm>
#include <iostream>

namespace
{
// The lobby's login results.
constexpr int LOGIN_STORE_FAILED = 0;
// The protocol has no answer for a server too busy to check a login: the
// store failure's, after which the client's login window stays as it was
// and the player may try again, unlike "wrong password".
constexpr int LOGIN_BUSY = LOGIN_STORE_FAILED;
constexpr int LOGIN_WRONG_PASSWORD = 2;
constexpr int LOGIN_UNKNOWN_USER = 3;
constexpr int LOGIN_BANNED = 5;
constexpr int LOGIN_ALREADY_IN = 6;
// The row passed: the hash check is next.
constexpr int LOGIN_CHECK_HASH = -1;

// The rate maps are swept for full buckets this often.
constexpr std::chrono::seconds RATE_EXPIRY_INTERVAL{1};
constexpr int REFUSAL_LINES_A_SECOND = 5;
// Logins whose hash checks wait at most; more are answered at once.
constexpr std::size_t MAX_PENDING_LOGINS = 256;

template <class TKey>
void ExpireFullBuckets(std::unordered_map<TKey, CRateBucket>& buckets, const CRateBucket::SLimits& limits,
                       CMetaserverApplication::CClock::time_point now)
{
    std::erase_if(buckets, [&limits, now](const auto& entry) { return entry.second.IsFull(limits, now); });
}

void LogStoreFailure(const std::string& what, const CDatabaseException& exception)
{
    LOG(LOG_CATEGORY_METASERVER) << what << ": " << exception.GetText() << std::endl;
}
} // namespace

CMetaserverApplication::CMetaserverApplication(CLobbyStore& store, SSettings settings)
    : m_Store(store), m_Settings(std::move(settings)),
      m_Checker(std::make_unique<CLoginChecker>(m_Settings.m_LoginWorkers))
{
    RegisterId(LobbyIdentities::SERVER_APPLICATION);
    // A client refuses a longer message of the day.
    if (m_Settings.m_MessageOfTheDay.size() > LobbyValues::MAX_CHAT_BYTES)
    {
        LOG(LOG_CATEGORY_METASERVER) << "The message of the day is cut to " << LobbyValues::MAX_CHAT_BYTES << " bytes"
                                     << std::endl;
        m_Settings.m_MessageOfTheDay.resize(LobbyValues::MAX_CHAT_BYTES);
    }
}

CMetaserverApplication::~CMetaserverApplication()
{
    m_Checker.reset();
    while (!m_Users.empty())
        RemoveUser(*m_Users.back());
    UnregisterId();
}

CMetaserverApplication* CMetaserverApplication::Find()
{
    return dynamic_cast<CMetaserverApplication*>(
        CIdRegistry::GetInstance().FindById(LobbyIdentities::SERVER_APPLICATION));
}

void CMetaserverApplication::Post(std::unique_ptr<CCommand> command) const
{
    if (CSession* session = CSession::FindSession(METASERVER_SESSION_NAME))
        session->PostCommand(std::move(command));
}

void CMetaserverApplication::PostToEach(std::unique_ptr<CCommand> command,
                                        const std::vector<CMetaserverUser*>& users) const
{
    CSession* session = CSession::FindSession(METASERVER_SESSION_NAME);
    if (session == nullptr)
        return;
    std::vector<CSessionEndpoint::STarget> targets;
    targets.reserve(users.size());
    for (const CMetaserverUser* user : users)
        targets.push_back({user->GetAddress(), user->GetPort()});
    session->GetEndpoint().PostToEach(std::move(command), targets);
}

bool CMetaserverApplication::AddUser(std::unique_ptr<CMetaserverUser> user)
{
    if (FindUser(user->GetName()) != nullptr || FindUserOfMachine(user->GetMachineId()) != nullptr)
        return false;
    user->MarkRegistered();
    m_UsersByName[user->GetName()] = user.get();
    m_UsersByMachine[user->GetMachineId()] = user.get();
    m_Users.push_back(std::move(user));
    return true;
}

void CMetaserverApplication::RemoveUser(CMetaserverUser& user)
{
    const auto found = std::find_if(m_Users.begin(), m_Users.end(),
                                    [&user](const std::unique_ptr<CMetaserverUser>& entry) { return entry.get() == &user; });
    if (found == m_Users.end())
        return;
    std::unique_ptr<CMetaserverUser> ending = std::move(*found);
    m_Users.erase(found);
    m_UsersByName.erase(user.GetName());
    m_UsersByMachine.erase(user.GetMachineId());
    m_Searches.erase(&user);
    ending.reset();
}

void CMetaserverApplication::Logout(CMetaserverUser* user)
{
    if (user == nullptr)
        return;
    const std::string name = user->GetName();
    try
    {
        m_Store.SetLoggedIn(name, false);
    }
    catch (const CDatabaseException& exception)
    {
        LogStoreFailure("Failed to reset the idle time of " + name, exception);
    }
    std::cout << "User " << name << " logged out." << std::endl;
    // The session's end deletes its unlaunched games with their stored
    // games first; the announced game goes after.
    RemoveUser(*user);
    RemoveGamesCreatedBy(name);
}

void CMetaserverApplication::LogoutEveryone()
{
    while (!m_Users.empty())
        Logout(m_Users.back().get());
}

CMetaserverUser* CMetaserverApplication::FindUser(const std::string& name) const
{
    const auto found = m_UsersByName.find(name);
    return found == m_UsersByName.end() ? nullptr : found->second;
}

CMetaserverUser* CMetaserverApplication::FindUserById(int id) const
{
    for (const auto& user : m_Users)
        if (user->GetId() == id)
            return user.get();
    return nullptr;
}

CMetaserverUser* CMetaserverApplication::FindUserOfMachine(int machineId) const
{
    const auto found = m_UsersByMachine.find(machineId);
    return found == m_UsersByMachine.end() ? nullptr : found->second;
}

CMetaserverUser* CMetaserverApplication::Admit(const CVerifiedCommand& request)
{
    CMetaserverUser* user = FindUserOfMachine(request.GetSender());
    if (user == nullptr)
        return Refuse(request, "no session on its connection"), nullptr;
    if (user->GetAddress() != request.GetTargetAddress() || user->GetPort() != request.GetTargetPort())
        return Refuse(request, "another address than its session's"), nullptr;
    if (request.HasCredentials() && (request.GetVerifiedUser() != user->GetName() ||
                                     !LobbyPassword::EqualInConstantTime(request.GetVerifiedPassword(),
                                                                         user->GetPassword())))
        return Refuse(request, "credentials other than its session's"), nullptr;
    if (!request.NamesOnlyUser(user->GetName(), static_cast<std::uint32_t>(user->GetId())))
        return Refuse(request, "it names another user than its session's"), nullptr;
    if (request.NeedsAdministrator() && !user->IsAdministrator())
        return Refuse(request, "its session is no administrator's"), nullptr;
    user->Touch(CClock::now());
    return user;
}

void CMetaserverApplication::Refuse(const CVerifiedCommand& request, const std::string& reason)
{
    const CClock::time_point now = CClock::now();
    if (now - m_RefusalWindow >= std::chrono::seconds(1))
    {
        m_RefusalWindow = now;
        m_RefusalLines = 0;
    }
    if (m_RefusalLines >= REFUSAL_LINES_A_SECOND)
    {
        ++m_MutedRefusals;
        return;
    }
    ++m_RefusalLines;
    auto line = LOG(LOG_CATEGORY_METASERVER);
    line << "Request " << request.GetType() << " of machine " << request.GetSender() << " refused: " << reason;
    if (m_MutedRefusals > 0)
        line << " (" << m_MutedRefusals << " more refused)";
    line << std::endl;
    m_MutedRefusals = 0;
}

bool CMetaserverApplication::MaySearch(CMetaserverUser& user)
{
    return m_Searches[&user].Take(m_Settings.m_SearchLimits, CClock::now());
}

void CMetaserverApplication::AnswerLogin(const SLoginRequest& login, int result) const
{
    if (login.m_Answered)
        Post(std::make_unique<CLoginResponse>(login.m_Address, login.m_Port, login.m_LoginClient, result, 0u, 0));
}

bool CMetaserverApplication::IsLoginWithinRate(const SLoginRequest& login)
{
    const CClock::time_point now = CClock::now();
    // A refused address spends nothing of the name's allowance: logins from
    // one address cannot use up the names of others.
    if (!m_LoginsByAddress[login.m_Address].Take(m_Settings.m_LoginLimits, now))
        return false;
    return m_LoginsByName[login.m_Name].Take(m_Settings.m_LoginLimits, now);
}

void CMetaserverApplication::ExpireRateEntries(CClock::time_point now)
{
    if (now - m_LastRateExpiry < RATE_EXPIRY_INTERVAL)
        return;
    m_LastRateExpiry = now;
    ExpireFullBuckets(m_LoginsByAddress, m_Settings.m_LoginLimits, now);
    ExpireFullBuckets(m_LoginsByName, m_Settings.m_LoginLimits, now);
}

std::unordered_set<int> CMetaserverApplication::GetMachinesWithPendingLogins() const
{
    std::unordered_set<int> machines;
    for (const auto& entry : m_PendingLogins)
        machines.insert(entry.second.m_Request.m_MachineId);
    return machines;
}

void CMetaserverApplication::BeginLogin(const SLoginRequest& login)
{
    if (const std::string fault = LobbyValues::UserNameFault(login.m_Name); !fault.empty())
    {
        LOG(LOG_CATEGORY_METASERVER) << "Login of \"" << LobbyValues::Printable(login.m_Name)
                                     << "\" refused: " << fault << std::endl;
        return AnswerLogin(login, LOGIN_UNKNOWN_USER);
    }
    if (m_PendingLogins.size() >= MAX_PENDING_LOGINS)
    {
        LOG(LOG_CATEGORY_METASERVER) << "Login of " << login.m_Name << " while " << MAX_PENDING_LOGINS
                                     << " wait: busy" << std::endl;
        return AnswerLogin(login, LOGIN_BUSY);
    }
    if (!IsLoginWithinRate(login))
    {
        LOG(LOG_CATEGORY_METASERVER) << "Login of " << login.m_Name << " over the rate" << std::endl;
        return AnswerLogin(login, LOGIN_BUSY);
    }
    if (FindUser(login.m_Name) != nullptr || FindUserOfMachine(login.m_MachineId) != nullptr)
        return AnswerLogin(login, LOGIN_ALREADY_IN);
    SPendingLogin pending{login, 0, 0, std::string()};
    std::string hash;
    const int result = CheckUserRow(login, pending, hash);
    if (result != LOGIN_CHECK_HASH)
        return AnswerLogin(login, result);
    const std::uint64_t ticket = m_NextTicket++;
    m_PendingLogins.emplace(ticket, std::move(pending));
    m_Checker->Submit(ticket, login.m_Password, std::move(hash));
}

int CMetaserverApplication::CheckUserRow(const SLoginRequest& login, SPendingLogin& pending, std::string& hash)
{
    CQueryResult found;
    try
    {
        found = m_Store.FindUser(login.m_Name);
    }
    catch (const CDatabaseException& exception)
    {
        LOG(LOG_CATEGORY_METASERVER) << "Executing exception: " << exception.GetText() << std::endl;
        return LOGIN_STORE_FAILED;
    }
    if (found.GetRowCount() == 0)
        return LOGIN_UNKNOWN_USER;
    const SUserColumns columns = SUserColumns::Of(m_Store.IsDefaultLayout());
    const CQueryResult::CRow row = found.GetFirstRow();
    if (row.at(columns.m_Name) != login.m_Name)
        return LOGIN_UNKNOWN_USER;
    if (row.at(columns.m_IdleTime) == "1")
        return LOGIN_ALREADY_IN;
    if (row.at(columns.m_Status) == "ban")
        return LOGIN_BANNED;
    hash = row.at(columns.m_Password);
    if (!LobbyPassword::IsHash(hash))
    {
        LOG(LOG_CATEGORY_METASERVER) << "The password of " << login.m_Name << " waits for its migration"
                                     << std::endl;
        return LOGIN_WRONG_PASSWORD;
    }
    pending.m_Id = LobbyValues::ToInt(row.at(0));
    pending.m_Type = LobbyUserTypeCode(row.at(columns.m_Type));
    if (columns.m_Salt >= 0)
        pending.m_Salt = row.at(static_cast<std::size_t>(columns.m_Salt));
    return LOGIN_CHECK_HASH;
}

void CMetaserverApplication::ApplyFinishedLogins()
{
    for (const CLoginChecker::SResult& result : m_Checker->TakeFinished())
    {
        const auto found = m_PendingLogins.find(result.m_Ticket);
        if (found == m_PendingLogins.end())
            continue;
        const SPendingLogin pending = std::move(found->second);
        m_PendingLogins.erase(found);
        const SLoginRequest& login = pending.m_Request;
        if (!result.m_Passed)
            AnswerLogin(login, LOGIN_WRONG_PASSWORD);
        else if (FindUser(login.m_Name) != nullptr || FindUserOfMachine(login.m_MachineId) != nullptr)
            AnswerLogin(login, LOGIN_ALREADY_IN);
        else
            FinishLogin(pending);
    }
}

void CMetaserverApplication::FinishLogin(const SPendingLogin& pending)
{
    const SLoginRequest& login = pending.m_Request;
    try
    {
        m_Store.SetLoggedIn(login.m_Name, true);
    }
    catch (const CDatabaseException& exception)
    {
        LogStoreFailure("Failed to set the idle time of " + login.m_Name, exception);
    }
    CMetaserverUser::SIdentity identity{login.m_Name, login.m_Password, pending.m_Id,      login.m_Address,
                                        login.m_Port, login.m_MachineId, pending.m_Salt, pending.m_Type};
    AddUser(std::make_unique<CMetaserverUser>(*this, std::move(identity)));
    LOG(LOG_CATEGORY_METASERVER) << "User " << login.m_Name << " logged in." << std::endl;
    if (!login.m_Answered)
        return;
    CountLogin(pending);
    Post(std::make_unique<CLoginResponse>(login.m_Address, login.m_Port, login.m_LoginClient, 1,
                                          static_cast<std::uint32_t>(pending.m_Id), pending.m_Type));
    Post(std::make_unique<CMessageOfTheDay>(login.m_Address, login.m_Port, m_Settings.m_MessageOfTheDay));
}

void CMetaserverApplication::CountLogin(const SPendingLogin& pending)
{
    try
    {
        m_Store.CountLogin(pending.m_Request.m_Name);
    }
    catch (const CDatabaseException& exception)
    {
        LogStoreFailure("Failed to count the login of " + pending.m_Request.m_Name, exception);
    }
}

void CMetaserverApplication::EndLostSessions(const std::vector<int>& lostMachines)
{
    for (const int machineId : lostMachines)
    {
        std::erase_if(m_PendingLogins,
                      [machineId](const auto& entry) { return entry.second.m_Request.m_MachineId == machineId; });
        Logout(FindUserOfMachine(machineId));
    }
}

void CMetaserverApplication::EndIdleSessions(CClock::time_point now)
{
    ExpireRateEntries(now);
    std::vector<CMetaserverUser*> idle;
    for (const auto& user : m_Users)
        if (now - user->GetLastSeen() > m_Settings.m_IdleTimeout)
            idle.push_back(user.get());
    for (CMetaserverUser* user : idle)
    {
        LOG(LOG_CATEGORY_METASERVER) << "The session of " << user->GetName() << " went silent" << std::endl;
        Logout(user);
    }
}

CMetaserverChannel* CMetaserverApplication::FindChannel(const std::string& name) const
{
    for (const auto& channel : m_Channels)
        if (channel->m_Name == name)
            return channel.get();
    return nullptr;
}

void CMetaserverApplication::AddChannel(std::unique_ptr<CMetaserverChannel> channel)
{
    m_Channels.push_back(std::move(channel));
}

std::vector<const CMetaserverChannel*> CMetaserverApplication::GetChannels() const
{
    std::vector<const CMetaserverChannel*> channels;
    for (const auto& channel : m_Channels)
        channels.push_back(channel.get());
    return channels;
}

CMetaserverChannel* CMetaserverApplication::MakeUserChannel(const std::string& name)
{
    const auto made = std::count_if(m_Channels.begin(), m_Channels.end(),
                                    [](const auto& channel) { return channel->m_UserMade; });
    if (made >= m_Settings.m_ChannelLimit)
        return nullptr;
    auto channel = std::make_unique<CMetaserverChannel>(name, 0, std::string());
    channel->m_UserMade = true;
    m_Channels.push_back(std::move(channel));
    return m_Channels.back().get();
}

void CMetaserverApplication::OnChannelLeft(CMetaserverChannel& channel)
{
    if (channel.m_UserMade && channel.GetMembers().empty())
        std::erase_if(m_Channels, [&channel](const auto& entry) { return entry.get() == &channel; });
}

void CMetaserverApplication::AddGame(std::unique_ptr<CLobbyGameInfo> game)
{
    const std::string creator = game->m_Creator;
    std::erase_if(m_Games, [&creator](const auto& entry) { return entry.first == creator; });
    m_Games.emplace_back(creator, std::move(game));
    m_ListedGamesStale = true;
}

CLobbyGameInfo* CMetaserverApplication::FindGame(const std::string& creator)
{
    for (const auto& [name, game] : m_Games)
        if (name == creator)
        {
            m_ListedGamesStale = true;
            return game.get();
        }
    return nullptr;
}

std::vector<const CLobbyGameInfo*> CMetaserverApplication::GetGamesShownTo(const std::string& name)
{
    RefreshListedGames();
    std::vector<const CLobbyGameInfo*> shown;
    shown.reserve(m_Games.size());
    for (std::size_t at = 0; at < m_Games.size(); ++at)
        shown.push_back(m_Games[at].first == name ? m_Games[at].second.get() : m_ListedGames[at].get());
    return shown;
}

void CMetaserverApplication::RefreshListedGames()
{
    if (!m_ListedGamesStale)
        return;
    m_ListedGames.clear();
    for (const auto& entry : m_Games)
    {
        const CLobbyGameInfo& game = *entry.second;
        m_ListedGames.push_back(std::make_unique<CLobbyGameInfo>(game));
        m_ListedGames.back()->m_Password = LobbyGamePasswordVerifier(game.m_Identity, game.m_Password);
    }
    m_ListedGamesStale = false;
}

std::vector<const CLobbyGameInfo*> CMetaserverApplication::GetGames() const
{
    std::vector<const CLobbyGameInfo*> games;
    for (const auto& entry : m_Games)
        games.push_back(entry.second.get());
    return games;
}

void CMetaserverApplication::RemoveGamesCreatedBy(const std::string& creator)
{
    if (std::none_of(m_Games.begin(), m_Games.end(), [&creator](const auto& entry) { return entry.first == creator; }))
        return;
    try
    {
        m_Store.RemoveCreatedGamesOf(creator);
    }
    catch (const CDatabaseException& exception)
    {
        LogStoreFailure("Failed to remove games created by " + creator, exception);
    }
    std::erase_if(m_Games, [&creator](const auto& entry) { return entry.first == creator; });
    m_ListedGamesStale = true;
}

void CMetaserverApplication::QueueLadderCalculation(std::unique_ptr<CLadderCalculator> calculator)
{
    m_LadderQueue.push_back(std::move(calculator));
}

void CMetaserverApplication::RateLadderGames()
{
    while (!m_LadderQueue.empty())
    {
        const std::unique_ptr<CLadderCalculator> calculator = std::move(m_LadderQueue.front());
        m_LadderQueue.pop_front();
        try
        {
            LadderRating::CScores before;
            for (const auto& entry : LadderRating::ResultsOf(*calculator))
            {
                const CQueryResult row = m_Store.GetLadderRow(entry.first);
                if (row.GetRowCount() > 0)
                    before[entry.first] = LobbyValues::ToInt(row.GetField(0, 6));
            }
            for (const auto& [id, score] : LadderRating::Rate(*calculator, before))
                m_Store.SetLadderScore(id, score);
        }
        catch (const CDatabaseException& exception)
        {
            LogStoreFailure("Failed to rate the ladder game won by " + std::to_string(calculator->m_Winner), exception);
        }
    }
}
