// korvane-lobby-load --clients N [--seconds S] [--spoof] [--faults] [--server PATH]
// [--postgresql CONNINFO] [--restart-database CMD]:
// runs N lobby clients in this process against a lobby server started as a
// child on loopback, over a temporary SQLite store of N users. Each client
// logs in, joins GENERAL, one in ten announces a game that the next nine
// join, the host launches it and reports a result; then for S seconds each
// chats and keeps alive every 10 s and lists the games every 30 s. It prints
// per request kind the count, p50, p99 and lost answers, the statements per
// request, the server's memory and its loop turns. With --spoof a run
// without forgeries comes first; the second sends every request forged as
// well, and the tool fails when a forgery was answered or the store or the
// server's lists differ from the first run's.
//
// --faults adds, while the clients run, 4,000 connections from one address
// that never log in (every client must still log in and be answered), a ban,
// and a SIGKILL of the server, which starts again on the same store: the
// store must hold the same rows (a large saved game among them) and a new
// client of every user logs in. --postgresql CONNINFO runs the server on a
// schema of the run's own in that database; --restart-database CMD runs the
// command halfway through the steady phase, after which half the clients
// log in again and must be answered. The last line tells what was tried and
// whether it held, and the exit code is 0 only when it did.

#include "lobby_load_client.h"
#include "lobby_load_flood.h"
#include "lobby_load_pool.h"
#include "lobby_load_server.h"
#include "lobby_load_store.h"

#include "lobby/lobby_answers.h"
#include "lobby/lobby_commands.h"
#include "lobby/lobby_game_info.h"
#include "lobby/lobby_handlers.h"
#include "lobby/lobby_requests.h"
#include "lobby/lobby_user_info.h"
#include "lobby/metaserver_channel.h"
#include "platform/exception.h"
#include "vfs/byte_buffer.h"

#include <arpa/inet.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <future>
#include <iomanip>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
using CClock = std::chrono::steady_clock;

constexpr int GROUP = 10;
constexpr std::size_t OUTSTANDING_LOGINS = 128;
constexpr double CHAT_SECONDS = 10.0;
constexpr double LIST_SECONDS = 30.0;
constexpr int SPARE_FILES = 64;
constexpr int CLIENTS_A_THREAD = 250;
constexpr int MAX_POLLING_THREADS = 4;

// The flood's connections, from an address no client uses, and the limit
// of connections an address holds that the server is given.
constexpr int FLOOD_CONNECTIONS = 4000;
constexpr int CONNECTIONS_PER_ADDRESS = 16;
// The first host's saved game in a run with faults: far above the command
// bound, so that it travels as a large request.
constexpr std::size_t LARGE_SAVE_BYTES = 300 * 1024;

struct SOptions
{
    int m_Clients = 50;
    double m_Seconds = 20.0;
    bool m_Spoof = false;
    bool m_Faults = false;
    std::string m_Server;
    std::string m_PostgresInfo;
    std::string m_RestartDatabase;
};

// What one run leaves to compare with another.
struct SOutcome
{
    bool m_Ran = false;
    std::vector<std::string> m_Store;
    std::vector<std::string> m_Lists;
    std::map<std::string, int> m_Forged;
    std::size_t m_AnsweredForgeries = 0;
    // What the faults tried and whether all of it held.
    std::vector<std::string> m_Tried;
    std::vector<std::string> m_Failed;
};

std::string KindName(int token)
{
    static const std::map<int, std::string> names = {
        {CRequestLogin::TYPE, "login"},         {CLogout::TYPE, "logout"},
        {CLobbyRequest::TYPE, "list"},          {CJoinChannel::TYPE, "joinchannel"},
        {CSendChatMessage::TYPE, "chat"},       {CAnnounceGame::TYPE, "announce"},
        {CRemoveGame::TYPE, "removegame"},      {CJoinGame::TYPE, "joingame"},
        {CLaunchGame::TYPE, "launch"},          {CKeepAlive::TYPE, "keepalive"},
        {CUpdateGame::TYPE, "updategame"},      {CFindUser::TYPE, "finduser"},
        {CBanUser::TYPE, "banuser"},            {CUpdateGameStatus::TYPE, "updategamestatus"},
        {CRequestStartOwn::TYPE, "requeststartown"}, {CChangeOwner::TYPE, "changeowner"},
        {CRequestUsersGames::TYPE, "requestusersgames"}, {CRequestGame::TYPE, "requestgame"},
    };
    const auto found = names.find(token);
    return found == names.end() ? std::to_string(token) : found->second;
}

// A polling thread for every few hundred clients, at most four.
int PollingThreadsFor(int clients)
{
    return std::clamp(clients / CLIENTS_A_THREAD, 1, MAX_POLLING_THREADS);
}

double Percentile(std::vector<double> values, double share)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size()));
    return values[std::min(at, values.size() - 1)];
}

class CLoadRun
{
public:
    CLoadRun(const SOptions& options, std::string folder, bool forge)
        : m_Options(options), m_Folder(std::move(folder)), m_Forge(forge),
          m_Port(static_cast<std::uint16_t>(20000 + getpid() % 20000 + (forge ? 1 : 0))),
          m_Store(MakeStore(options, m_Folder, forge)),
          m_Server(options.m_Server, m_Folder, m_Port, StoreLines(m_Store)), m_Pool(PollingThreadsFor(options.m_Clients))
    {
    }

    ~CLoadRun()
    {
        try
        {
            LobbyLoadStore::Drop(m_Store);
        }
        catch (const CDatabaseException& exception)
        {
            std::cerr << "korvane-lobby-load: " << exception.GetText() << std::endl;
        }
    }

    SOutcome Run()
    {
        SOutcome outcome;
        try
        {
            RunSteps(outcome);
        }
        catch (const CDatabaseException& exception)
        {
            std::cerr << "korvane-lobby-load: " << exception.GetText() << std::endl;
            outcome.m_Ran = false;
        }
        return outcome;
    }

private:
    static SLoadStore MakeStore(const SOptions& options, const std::string& folder, bool forge)
    {
        SLoadStore store;
        store.m_SqlitePath = folder + "/lobby.db";
        store.m_PostgresInfo = options.m_PostgresInfo;
        store.m_Schema = "korvane_load_" + std::to_string(getpid()) + (forge ? "_forged" : "");
        return store;
    }

    static std::string StoreLines(const SLoadStore& store)
    {
        std::string lines = "connections_per_address = " + std::to_string(CONNECTIONS_PER_ADDRESS) + "\n";
        if (store.IsPostgres())
            return lines + "backend = \"postgresql\"\nconninfo = \"" + store.GetServerInfo() + "\"\n";
        return lines + "database = \"lobby.db\"\n";
    }

    void RunSteps(SOutcome& outcome)
    {
        LobbyLoadStore::MakeUsers(m_Store, m_Options.m_Clients, m_Options.m_Faults);
        std::string error;
        if (!m_Server.Start(error))
        {
            std::cerr << "korvane-lobby-load: " << error << std::endl;
            return;
        }
        if (m_Options.m_Faults)
            StartFlood(outcome);
        if (!ConnectAndLogIn())
            return;
        if (m_Options.m_Faults)
        {
            m_Flood->Poll();
            m_FloodHeldAtLogin = m_Flood->GetConnected();
            CheckLogins(outcome, "during the flood", -1);
        }
        JoinChannel();
        AnnounceAndJoinGames();
        Launch();
        if (m_Forge)
            Forge(outcome);
        ReportResults();
        Steady(outcome);
        if (m_Options.m_Faults)
        {
            StopFlood(outcome);
            Ban(outcome);
        }
        outcome.m_Lists = SnapshotLists();
        if (m_Options.m_Faults && !KillAndRestart(outcome))
            return;
        LogOut();
        outcome.m_Ran = true;
        PrintFigures();
        outcome.m_Store = LobbyLoadStore::Dump(m_Store);
        if (m_Options.m_Faults)
            CheckStoredGames(outcome);
        if (m_Options.m_Faults || !m_Options.m_RestartDatabase.empty())
            CheckNothingLost(outcome);
    }

    void Fail(SOutcome& outcome, const std::string& what)
    {
        std::cout << "  FAILED: " << what << std::endl;
        outcome.m_Failed.push_back(what);
    }

    void StartFlood(SOutcome& outcome)
    {
        m_Flood = std::make_unique<CLoadFlood>(htonl(0x7FFE0001u), m_Port, FLOOD_CONNECTIONS);
        outcome.m_Tried.push_back(std::to_string(FLOOD_CONNECTIONS) + " connections from 127.254.0.1");
        if (!m_Flood->IsUsable())
            Fail(outcome, "the flood could not bind 127.254.0.1");
    }

    void StopFlood(SOutcome& outcome)
    {
        m_Flood->Poll();
        std::cout << "  flood: " << m_Flood->GetConnects() << " of " << FLOOD_CONNECTIONS
                  << " connections made, " << m_FloodHeldAtLogin << " still open when the logins ended, "
                  << m_Flood->GetConnected() << " at the end (limit " << CONNECTIONS_PER_ADDRESS
                  << ", none logs in)" << std::endl;
        if (m_Flood->GetConnected() > CONNECTIONS_PER_ADDRESS)
            Fail(outcome, "the flood held " + std::to_string(m_Flood->GetConnected()) + " connections");
        m_Flood.reset();
    }

    // Every client logged in (the banned one, when there is one, told so).
    void CheckLogins(SOutcome& outcome, const std::string& when, int banned)
    {
        int passed = 0;
        for (int i = 0; i < Count(); ++i)
            passed += Client(i).m_LoginResult == (i == banned ? 5 : 1) ? 1 : 0;
        std::cout << "  logins " << when << ": " << passed << " of " << Count() << " as expected" << std::endl;
        if (passed != Count())
            Fail(outcome, std::to_string(Count() - passed) + " logins " + when + " went wrong");
    }

    // An administrator bans the last client that hosts nothing.
    void Ban(SOutcome& outcome)
    {
        m_Banned = IsHost(Count() - 1) ? Count() - 2 : Count() - 1;
        if (m_Banned <= 0)
            return;
        outcome.m_Tried.push_back("a ban");
        CLoadClient& administrator = Client(0);
        administrator.SendTimed(CBanUser(Client(m_Banned).m_Name, true), "ban", CFindUserResponse::TYPE);
        AwaitAnswers(Budget());
    }

    // The server is killed and started again on the same store: everything
    // it stored is there, and a new client for every user logs in.
    bool KillAndRestart(SOutcome& outcome)
    {
        outcome.m_Tried.push_back("a SIGKILL and a restart");
        AwaitAnswers(Budget());
        const std::vector<std::string> before = LobbyLoadStore::Dump(m_Store);
        m_Server.Kill();
        for (auto& client : m_Clients)
            m_Retired.push_back(std::move(client));
        m_Clients.clear();
        std::string error;
        if (!m_Server.Start(error))
        {
            Fail(outcome, "the server did not start again: " + error);
            return false;
        }
        const std::vector<std::string> after = LobbyLoadStore::Dump(m_Store);
        std::cout << "  store before the kill: " << before.size() << " rows, after the restart: " << after.size()
                  << std::endl;
        if (before != after)
            Fail(outcome, "the store changed over the kill");
        m_StoredGames = before;
        if (!ConnectAndLogIn())
        {
            Fail(outcome, "the logins after the restart did not end");
            return false;
        }
        CheckLogins(outcome, "after the restart", m_Banned);
        return true;
    }

    void CheckNothingLost(SOutcome& outcome)
    {
        std::size_t lost = 0;
        for (const auto* clients : {&m_Retired, &m_Clients})
            for (const auto& client : *clients)
                for (const auto& entry : client->GetLost())
                    lost += entry.second;
        if (lost > 0)
            Fail(outcome, std::to_string(lost) + " answers lost");
    }

    void CheckStoredGames(SOutcome& outcome)
    {
        const std::string prefix = "stored " + Client(0).m_Name + " ";
        const auto found = std::find_if(m_StoredGames.begin(), m_StoredGames.end(),
                                        [&prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; });
        const std::size_t base64 = (LARGE_SAVE_BYTES + 2) / 3 * 4;
        if (found == m_StoredGames.end() || found->size() < prefix.size() + base64)
            Fail(outcome, "the large saved game of " + std::to_string(LARGE_SAVE_BYTES) + " bytes was not stored");
    }

    // Half the clients that host nothing log out and in again once the
    // database is back: every one is answered.
    void LogInAgain(SOutcome& outcome)
    {
        std::vector<int> again;
        for (int i = 1; i < Count(); ++i)
            if (!IsHost(i) && i % 2 == 1)
                again.push_back(i);
        for (const int i : again)
        {
            CLoadClient& client = Client(i);
            client.ClearAnswers();
            client.m_LoginResult = -1;
            client.Send(CLogout(client.m_Name, client.m_Password, client.m_Name));
            client.SendTimed(CRequestLogin(client.m_Name, client.m_Password, LobbyIdentities::LOGIN_HANDLER),
                             "relogin", CLoginResponse::TYPE);
            PumpAll();
        }
        AwaitAnswers(Budget());
        int passed = 0;
        for (const int i : again)
            for (const auto& answer : Client(i).GetAnswers())
                if (const auto* login = dynamic_cast<const CLoginResponse*>(answer.get()); login && login->m_Result == 1)
                    ++passed;
        std::cout << "  logins again after the database restart: " << passed << " of " << again.size() << std::endl;
        if (passed != static_cast<int>(again.size()))
            Fail(outcome, std::to_string(again.size() - passed) + " logins after the database restart failed");
        // Back in the channel, as before.
        for (const int i : again)
            Client(i).SendTimed(CJoinChannel(Client(i).m_Name, Client(i).m_Password, Client(i).m_UserId, "GENERAL",
                                             LobbyIdentities::CHANNEL_HANDLER, ""),
                                "joinchannel", CChannelUserList::TYPE);
        AwaitAnswers(Budget());
    }

    // The database restart runs beside the clients.
    void StartDatabaseRestart(SOutcome& outcome)
    {
        outcome.m_Tried.push_back("a database restart");
        std::cout << "  restarting the database: " << m_Options.m_RestartDatabase << std::endl;
        m_Restart = std::async(std::launch::async, [command = m_Options.m_RestartDatabase] {
            return std::system(command.c_str());
        });
    }

    void FinishDatabaseRestart(SOutcome& outcome)
    {
        while (m_Restart.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready)
            PumpAll();
        const int status = m_Restart.get();
        if (status != 0)
            Fail(outcome, "the database restart command ended with " + std::to_string(status));
        LogInAgain(outcome);
    }

    CLoadClient& Client(int i) { return *m_Clients[static_cast<std::size_t>(i)]; }
    int Count() const { return static_cast<int>(m_Clients.size()); }
    static bool IsHost(int i) { return i % GROUP == 0; }
    static int HostOf(int i) { return i - i % GROUP; }
    int OtherHost(int i) const
    {
        const int groups = (m_Options.m_Clients + GROUP - 1) / GROUP;
        return (HostOf(i) / GROUP + 1) % groups * GROUP;
    }
    static std::string GamePassword(int host) { return "g" + std::to_string(host); }

    void PumpAll()
    {
        if (m_Flood)
            m_Flood->Poll();
        m_Pool.RunPass(m_Clients.size(), [this](std::size_t at) { m_Clients[at]->Poll(); });
    }
    bool PumpUntil(const std::function<bool()>& done, double seconds)
    {
        const auto start = CClock::now();
        while (!done())
        {
            if (std::chrono::duration<double>(CClock::now() - start).count() > seconds)
                return false;
            PumpAll();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }
    void PumpFor(double seconds) { PumpUntil([] { return false; }, seconds); }
    std::size_t Pending() const
    {
        std::size_t pending = 0;
        for (const auto& client : m_Clients)
            pending += client->GetPendingCount();
        return pending;
    }
    bool AwaitAnswers(double seconds) { return PumpUntil([this] { return Pending() == 0; }, seconds); }
    double Budget() const { return 10.0 + m_Options.m_Clients / 50.0; }

    bool ConnectAndLogIn()
    {
        for (int i = 0; i < m_Options.m_Clients; ++i)
        {
            m_Clients.push_back(std::make_unique<CLoadClient>(i, m_Port));
            if (!m_Clients.back()->IsUsable())
                return std::cerr << "korvane-lobby-load: client " << i << " cannot bind" << std::endl, false;
            m_Clients.back()->m_Name = "load" + std::to_string(i);
            m_Clients.back()->m_Password = "pw" + std::to_string(i);
        }
        const auto start = CClock::now();
        std::vector<int> stage(m_Clients.size(), 0);
        int done = 0;
        m_OutstandingLogins = 0;
        while (done < Count())
        {
            if (std::chrono::duration<double>(CClock::now() - start).count() > 5 * Budget())
                return std::cerr << "korvane-lobby-load: " << done << " of " << Count() << " logged in" << std::endl,
                       false;
            PumpAll();
            for (int i = 0; i < Count(); ++i)
                done += Advance(i, stage[static_cast<std::size_t>(i)]);
        }
        m_LoginSeconds = std::chrono::duration<double>(CClock::now() - start).count();
        return true;
    }

    // One step of a client's connection and login; 1 when it ended.
    int Advance(int i, int& stage)
    {
        CLoadClient& client = Client(i);
        if (stage == 0 && client.IsConnected())
            client.RequestId(), stage = 1;
        else if (stage == 1 && client.IsJoined() && m_OutstandingLogins < OUTSTANDING_LOGINS)
        {
            ++m_OutstandingLogins;
            client.SendTimed(CRequestLogin(client.m_Name, client.m_Password, LobbyIdentities::LOGIN_HANDLER), "login",
                             CLoginResponse::TYPE);
            stage = 2;
        }
        else if (stage == 2 && client.GetPendingCount() == 0)
        {
            for (const auto& answer : client.GetAnswers())
                if (const auto* login = dynamic_cast<const CLoginResponse*>(answer.get()))
                    client.m_LoginResult = login->m_Result, client.m_UserId = login->m_UserId;
            stage = 3;
            --m_OutstandingLogins;
            return 1;
        }
        return 0;
    }

    // Ramped like the logins: each join is told to every member.
    void JoinChannel()
    {
        const auto start = CClock::now();
        for (const auto& client : m_Clients)
        {
            while (Pending() >= OUTSTANDING_LOGINS &&
                   std::chrono::duration<double>(CClock::now() - start).count() < Budget())
                PumpAll();
            client->SendTimed(CJoinChannel(client->m_Name, client->m_Password, client->m_UserId, "GENERAL",
                                           LobbyIdentities::CHANNEL_HANDLER, ""),
                              "joinchannel", CChannelUserList::TYPE);
        }
        AwaitAnswers(Budget());
    }

    void AnnounceAndJoinGames()
    {
        for (int i = 0; i < Count(); i += GROUP)
        {
            CLobbyGameInfo game;
            game.m_Name = "game" + std::to_string(i);
            game.m_Password = GamePassword(i);
            game.m_Ladder = true;
            game.m_Port = 4000;
            Client(i).SendTimed(CAnnounceGame(Client(i).m_Name, Client(i).m_Password, &game, true), "announce",
                                CAnnounceDone::TYPE);
        }
        AwaitAnswers(Budget());
        for (int i = 0; i < Count(); i += GROUP)
            for (const auto& answer : Client(i).GetAnswers())
                if (const auto* done = dynamic_cast<const CAnnounceDone*>(answer.get()))
                    m_GameIds[i] = done->m_Game.m_Identity;
        for (int i = 0; i < Count(); ++i)
            if (!IsHost(i))
                Client(i).Send(CJoinGame(Client(i).m_Name, Client(i).m_Password, Client(HostOf(i)).m_Name,
                                         GamePassword(HostOf(i)), true));
        Settle();
    }

    // Every request sent so far has run: each client's list request comes back.
    void Settle()
    {
        for (const auto& client : m_Clients)
            client->SendTimed(CLobbyRequest(client->m_Name, client->m_Password, CLobbyRequest::CHANNELS), "channellist",
                              CChannelListReply::TYPE);
        AwaitAnswers(Budget());
    }

    void Launch()
    {
        for (const auto& [host, id] : m_GameIds)
        {
            std::string save = "save of " + std::to_string(host);
            if (host == 0 && m_Options.m_Faults)
                for (std::size_t at = save.size(); at < LARGE_SAVE_BYTES; ++at)
                    save += static_cast<char>('a' + at * 7919 % 26);
            Client(host).SendTimed(CLaunchGame(Client(host).m_Name, Client(host).m_Password,
                                               std::make_shared<CByteBuffer>(save.data(), save.size()), id),
                                   "launch", CGameLaunched::TYPE);
        }
        AwaitAnswers(Budget());
    }

    void ReportResults()
    {
        for (const auto& [host, id] : m_GameIds)
        {
            std::vector<std::string> drawn;
            if (host + 1 < Count())
                drawn.push_back(Client(host + 1).m_Name);
            Client(host).Send(CUpdateGameStatus(Client(host).m_Name, Client(host).m_Password, 2, id,
                                                Client(host).m_Name, drawn));
        }
        Settle();
    }

    int GameOf(int host) const
    {
        const auto found = m_GameIds.find(host);
        return found == m_GameIds.end() ? 0 : found->second;
    }

    // Every request forged, from every client; none may be answered.
    void Forge(SOutcome& outcome)
    {
        AwaitAnswers(Budget());
        for (const auto& client : m_Clients)
            client->ClearAnswers();
        for (int i = 0; i < Count(); ++i)
            SendForgeries(i, outcome.m_Forged);
        PumpFor(1.0 + m_Options.m_Clients / 500.0);
        for (const auto& client : m_Clients)
            outcome.m_AnsweredForgeries += client->GetReceivedCount();
        for (const auto& client : m_Clients)
            client->ClearAnswers();
    }

    void SendForgeries(int i, std::map<std::string, int>& forged)
    {
        CLoadClient& self = Client(i);
        const CLoadClient& victim = Client((i + 1) % Count());
        const int other = OtherHost(i);
        const int otherGame = GameOf(other);
        const std::string& name = self.m_Name;
        const std::string& password = self.m_Password;
        CLobbyGameInfo record;
        record.m_Identity = otherGame;
        const std::string save = "forged";
        const auto data = std::make_shared<CByteBuffer>(save.data(), save.size());
        const auto send = [&](const std::string& kind, const CCommand& command) {
            self.Send(command);
            ++forged[kind];
        };
        send("logout of another name", CLogout(name, password, victim.m_Name));
        send("channel join for another id",
             CJoinChannel(name, password, victim.m_UserId, "GENERAL", LobbyIdentities::CHANNEL_HANDLER, ""));
        send("chat for another id", CSendChatMessage(name, password, "/join Forged", victim.m_UserId));
        send("another connection's digest", CLobbyRequest(victim.m_Name, victim.m_Password, CLobbyRequest::USERS));
        send("search with another's digest", CFindUser(victim.m_Name, victim.m_Password, name, 0));
        send("ban from no administrator", CBanUser(victim.m_Name, true));
        if (other == HostOf(i))
            return;
        const std::string& otherName = Client(other).m_Name;
        send("removal of another's game", CRemoveGame(name, password, otherName));
        send("join with a wrong password", CJoinGame(name, password, otherName, "wrong", true));
        send("launch of another's game", CLaunchGame(name, password, data, otherGame));
        send("update of another's game", CUpdateGame(name, password, data, otherGame));
        send("result of another's game", CUpdateGameStatus(name, password, 2, otherGame, name, {}));
        send("owner change of another's game", CChangeOwner(name, password, name, static_cast<std::uint32_t>(otherGame)));
        send("fetch of a game not played", CRequestGame(name, password, record));
        send("start of a game not played", CRequestStartOwn(name, password, record));
    }

    // Back from their games, the players chat in the channel again.
    // The channel's join notices, one to every member for every join, have
    // all arrived: nothing came for a while. Steady chat is timed after them.
    void AwaitQuiet()
    {
        const auto start = CClock::now();
        auto quietSince = start;
        std::size_t seen = 0;
        while (CClock::now() - quietSince < std::chrono::milliseconds(300) &&
               std::chrono::duration<double>(CClock::now() - start).count() < Budget())
        {
            PumpAll();
            std::size_t received = 0;
            for (const auto& client : m_Clients)
                received += client->GetReceivedCount();
            if (received != seen)
                seen = received, quietSince = CClock::now();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        m_QuietSeconds = std::chrono::duration<double>(quietSince - start).count();
    }

    void Steady(SOutcome& outcome)
    {
        JoinChannel();
        AwaitQuiet();
        bool restarting = false;
        const auto start = CClock::now();
        const double n = static_cast<double>(Count());
        std::vector<double> nextChat, nextAlive, nextList;
        for (int i = 0; i < Count(); ++i)
        {
            nextChat.push_back(CHAT_SECONDS * i / n);
            nextAlive.push_back(CHAT_SECONDS * (i / n + 0.5));
            nextList.push_back(LIST_SECONDS * i / n);
        }
        std::vector<int> lines(m_Clients.size(), 0);
        double now = 0.0;
        while ((now = std::chrono::duration<double>(CClock::now() - start).count()) < m_Options.m_Seconds)
        {
            if (!restarting && !m_Options.m_RestartDatabase.empty() && now >= m_Options.m_Seconds / 2)
                StartDatabaseRestart(outcome), restarting = true;
            PumpAll();
            for (int i = 0; i < Count(); ++i)
            {
                CLoadClient& client = Client(i);
                const auto at = static_cast<std::size_t>(i);
                if (now >= nextChat[at])
                {
                    const std::string line = "line " + std::to_string(i) + "-" + std::to_string(lines[at]++);
                    client.SendChat(CSendChatMessage(client.m_Name, client.m_Password, line, client.m_UserId), line);
                    nextChat[at] += CHAT_SECONDS;
                }
                if (now >= nextAlive[at])
                    client.Send(CKeepAlive(client.m_Name, client.m_Password)), nextAlive[at] += CHAT_SECONDS;
                if (now >= nextList[at])
                {
                    client.SendTimed(CLobbyRequest(client.m_Name, client.m_Password, CLobbyRequest::GAMES), "list",
                                     CGameListReply::TYPE);
                    nextList[at] += LIST_SECONDS;
                }
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        AwaitAnswers(Budget());
        if (restarting)
            FinishDatabaseRestart(outcome);
        m_RssKilobytes = m_Server.ReadStatusKilobytes("VmRSS");
        m_PeakKilobytes = m_Server.ReadStatusKilobytes("VmHWM");
    }

    // The server's game, user and channel lists as client 0 receives them.
    std::vector<std::string> SnapshotLists()
    {
        CLoadClient& client = Client(0);
        client.ClearAnswers();
        client.SendTimed(CLobbyRequest(client.m_Name, client.m_Password, CLobbyRequest::GAMES), "snapshot",
                         CGameListReply::TYPE);
        client.SendTimed(CLobbyRequest(client.m_Name, client.m_Password, CLobbyRequest::USERS), "snapshot",
                         CAllUserList::TYPE);
        client.SendTimed(CLobbyRequest(client.m_Name, client.m_Password, CLobbyRequest::CHANNELS), "snapshot",
                         CChannelListReply::TYPE);
        AwaitAnswers(Budget());
        std::vector<std::string> lines;
        for (const auto& answer : client.GetAnswers())
            AppendListLines(*answer, lines);
        std::sort(lines.begin(), lines.end());
        return lines;
    }

    static void AppendListLines(const CCommand& answer, std::vector<std::string>& lines)
    {
        if (const auto* games = dynamic_cast<const CGameListReply*>(&answer))
            for (const CLobbyGameInfo* game : games->m_Games.Get())
            {
                std::string line = "game " + game->m_Creator + " " + game->m_Name + " " +
                                   std::to_string(game->m_Status) + " " + game->m_Password;
                for (const std::string& user : game->m_Users)
                    line += " " + user;
                lines.push_back(line);
            }
        if (const auto* users = dynamic_cast<const CAllUserList*>(&answer))
            for (const CLobbyUserInfo& user : users->m_Users)
                lines.push_back("user " + user.m_Name + " " + std::to_string(user.m_Status));
        if (const auto* channels = dynamic_cast<const CChannelListReply*>(&answer))
            for (const CMetaserverChannel* channel : channels->m_Channels.Get())
                lines.push_back("channel " + channel->m_Name);
    }

    void LogOut()
    {
        for (const auto& client : m_Clients)
            client->Send(CLogout(client->m_Name, client->m_Password, client->m_Name));
        PumpFor(0.5);
        m_ServerExit = m_Server.Stop();
    }

    void PrintFigures() const
    {
        std::map<std::string, std::vector<double>> latencies;
        std::map<std::string, std::size_t> lost;
        int loggedIn = 0;
        std::vector<const CLoadClient*> every;
        for (const auto& client : m_Retired)
            every.push_back(client.get());
        for (const auto& client : m_Clients)
            every.push_back(client.get());
        for (const CLoadClient* client : every)
        {
            for (const auto& [kind, values] : client->GetLatencies())
                latencies[kind].insert(latencies[kind].end(), values.begin(), values.end());
            for (const auto& [kind, count] : client->GetLost())
                lost[kind] += count, latencies[kind];
            loggedIn += client->m_LoginResult == 1 ? 1 : 0;
        }
        std::cout << std::fixed << std::setprecision(2);
        std::cout << (m_Forge ? "run with forgeries" : "run") << ": " << Count() << " clients, " << loggedIn
                  << " logged in in " << m_LoginSeconds << " s (" << loggedIn / std::max(m_LoginSeconds, 1e-9)
                  << " logins/s); the join notices before the steady phase took " << m_QuietSeconds << " s"
                  << std::endl;
        for (const auto& [kind, values] : latencies)
            std::cout << "  " << std::left << std::setw(12) << kind << " count " << values.size() << " p50 "
                      << Percentile(values, 0.5) << " ms p99 " << Percentile(values, 0.99) << " ms lost "
                      << lost[kind] << std::endl;
        PrintServerFigures();
    }

    void PrintServerFigures() const
    {
        std::istringstream output(m_Server.ReadOutput());
        std::string line;
        while (std::getline(output, line))
        {
            std::istringstream words(line);
            std::string word, statements;
            int token = 0;
            std::uint64_t requests = 0, count = 0;
            if (line.rfind("requests ", 0) == 0 && (words >> word >> token >> requests >> statements >> count))
                std::cout << "  server " << std::left << std::setw(18) << KindName(token) << " requests " << requests
                          << " statements/request " << (requests ? static_cast<double>(count) / requests : 0.0)
                          << std::endl;
            else if (line.rfind("turns ", 0) == 0)
                std::cout << "  server loop " << line << std::endl;
            else if (line.rfind("failed requests ", 0) == 0)
                std::cout << "  server " << line << std::endl;
        }
        std::cout << "  server RSS " << m_RssKilobytes << " kB, peak " << m_PeakKilobytes << " kB, exit "
                  << m_ServerExit << std::endl;
    }

    const SOptions& m_Options;
    std::string m_Folder;
    bool m_Forge;
    std::uint16_t m_Port;
    SLoadStore m_Store;
    CLoadServer m_Server;
    CLoadPool m_Pool;
    std::vector<std::unique_ptr<CLoadClient>> m_Clients;
    // The clients of the server before its kill, kept for their figures.
    std::vector<std::unique_ptr<CLoadClient>> m_Retired;
    std::unique_ptr<CLoadFlood> m_Flood;
    std::future<int> m_Restart;
    std::vector<std::string> m_StoredGames;
    int m_Banned = -1;
    int m_FloodHeldAtLogin = 0;
    double m_QuietSeconds = 0.0;
    std::map<int, int> m_GameIds;
    std::size_t m_OutstandingLogins = 0;
    double m_LoginSeconds = 0.0;
    long m_RssKilobytes = -1;
    long m_PeakKilobytes = -1;
    int m_ServerExit = -1;
};

bool RaiseFileLimit(int clients)
{
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    const rlim_t needed = static_cast<rlim_t>(clients) + SPARE_FILES;
    if (limit.rlim_cur >= needed)
        return true;
    std::cerr << "korvane-lobby-load: " << clients << " clients need " << needed << " open files; the hard limit is "
              << limit.rlim_max << std::endl;
    return false;
}

std::string DefaultServer(const char* self)
{
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return ((error ? std::filesystem::path(self) : exe).parent_path() / "korvane-lobby").string();
}

bool ReadOptions(int argc, char** argv, SOptions& options)
{
    options.m_Server = DefaultServer(argv[0]);
    for (int i = 1; i < argc; ++i)
    {
        const std::string word = argv[i];
        const bool hasValue = i + 1 < argc;
        if (word == "--spoof")
            options.m_Spoof = true;
        else if (word == "--faults")
            options.m_Faults = true;
        else if (word == "--postgresql" && hasValue)
            options.m_PostgresInfo = argv[++i];
        else if (word == "--restart-database" && hasValue)
            options.m_RestartDatabase = argv[++i];
        else if (word == "--clients" && hasValue)
            options.m_Clients = std::atoi(argv[++i]);
        else if (word == "--seconds" && hasValue)
            options.m_Seconds = std::atof(argv[++i]);
        else if (word == "--server" && hasValue)
            options.m_Server = argv[++i];
        else
            return false;
    }
    // A URI form cannot take the schema's search path.
    if (!options.m_PostgresInfo.empty() && options.m_PostgresInfo.find("://") != std::string::npos)
        return false;
    return options.m_Clients > 0 && options.m_Seconds >= 0.0;
}

std::string MakeFolder()
{
    char pattern[] = "/tmp/korvane-lobby-load.XXXXXX";
    return mkdtemp(pattern) == nullptr ? std::string() : std::string(pattern);
}

SOutcome RunIn(const SOptions& options, bool forge)
{
    const std::string folder = MakeFolder();
    if (folder.empty())
        return SOutcome();
    SOutcome outcome = CLoadRun(options, folder, forge).Run();
    std::filesystem::remove_all(folder);
    return outcome;
}

// Lines of one that the other lacks, at most a few.
void PrintDifference(const char* what, const std::vector<std::string>& plain, const std::vector<std::string>& forged)
{
    if (plain == forged)
        return;
    std::cout << "  the " << what << " differ:" << std::endl;
    int shown = 0;
    for (const std::string& line : forged)
        if (std::find(plain.begin(), plain.end(), line) == plain.end() && shown++ < 10)
            std::cout << "    + " << line << std::endl;
    for (const std::string& line : plain)
        if (std::find(forged.begin(), forged.end(), line) == forged.end() && shown++ < 20)
            std::cout << "    - " << line << std::endl;
}

// The last line: what was tried and whether it held.
int ReportFaults(const SOutcome& outcome)
{
    std::string tried;
    for (const std::string& what : outcome.m_Tried)
        tried += (tried.empty() ? "" : ", ") + what;
    const bool held = outcome.m_Ran && outcome.m_Failed.empty();
    std::string failed;
    for (const std::string& what : outcome.m_Failed)
        failed += (failed.empty() ? "" : "; ") + what;
    if (!outcome.m_Ran && failed.empty())
        failed = "the run did not finish";
    std::cout << "faults: tried " << (tried.empty() ? "nothing" : tried) << "; "
              << (held ? "all held: every client logged in and was answered, the store kept every account, ban, "
                         "stored game and result"
                       : "FAILED: " + failed)
              << std::endl;
    return held ? 0 : 1;
}

int CompareSpoofing(const SOutcome& plain, const SOutcome& forged)
{
    std::cout << "forgeries sent, per kind:" << std::endl;
    for (const auto& [kind, count] : forged.m_Forged)
        std::cout << "  " << kind << ": " << count << std::endl;
    std::cout << "answers to forgeries: " << forged.m_AnsweredForgeries << std::endl;
    PrintDifference("stores", plain.m_Store, forged.m_Store);
    PrintDifference("server's lists", plain.m_Lists, forged.m_Lists);
    const bool clean =
        forged.m_AnsweredForgeries == 0 && plain.m_Store == forged.m_Store && plain.m_Lists == forged.m_Lists;
    std::cout << (clean ? "spoofing: no forgery was answered or changed anything" : "spoofing: FORGERIES HAD EFFECT")
              << std::endl;
    return clean ? 0 : 1;
}
} // namespace

int main(int argc, char** argv)
{
    SOptions options;
    if (!ReadOptions(argc, argv, options))
    {
        std::cerr << "usage: korvane-lobby-load --clients N [--seconds S] [--spoof] [--faults] [--server PATH]"
                     " [--postgresql CONNINFO] [--restart-database CMD]\n"
                     "  CONNINFO is a PostgreSQL connection string of key=value words" << std::endl;
        return 2;
    }
    // The clients of the killed server stay open beside the new ones.
    if (!RaiseFileLimit(options.m_Faults ? 2 * options.m_Clients : options.m_Clients))
        return 1;
    RegisterLobbyCommandPrototypes();
    const SOutcome plain = RunIn(options, false);
    if (!options.m_Faults && !options.m_RestartDatabase.empty() && plain.m_Ran)
        return ReportFaults(plain);
    if (options.m_Faults)
        return ReportFaults(plain);
    if (!plain.m_Ran)
        return 1;
    if (!options.m_Spoof)
        return 0;
    const SOutcome forged = RunIn(options, true);
    if (!forged.m_Ran)
        return 1;
    return CompareSpoofing(plain, forged);
}
