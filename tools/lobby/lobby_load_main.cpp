// korvane-lobby-load --clients N [--seconds S] [--spoof] [--server PATH]:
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

#include "lobby_load_client.h"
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
#include "vfs/byte_buffer.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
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

struct SOptions
{
    int m_Clients = 50;
    double m_Seconds = 20.0;
    bool m_Spoof = false;
    std::string m_Server;
};

// What one run leaves to compare with another.
struct SOutcome
{
    bool m_Ran = false;
    std::vector<std::string> m_Store;
    std::vector<std::string> m_Lists;
    std::map<std::string, int> m_Forged;
    std::size_t m_AnsweredForgeries = 0;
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
          m_Server(options.m_Server, m_Folder, m_Port), m_Pool(PollingThreadsFor(options.m_Clients))
    {
    }

    SOutcome Run()
    {
        SOutcome outcome;
        LobbyLoadStore::MakeUsers(m_Folder + "/lobby.db", m_Options.m_Clients);
        std::string error;
        if (!m_Server.Start(error))
            return std::cerr << "korvane-lobby-load: " << error << std::endl, outcome;
        if (!ConnectAndLogIn())
            return outcome;
        JoinChannel();
        AnnounceAndJoinGames();
        Launch();
        if (m_Forge)
            Forge(outcome);
        ReportResults();
        Steady();
        outcome.m_Lists = SnapshotLists();
        LogOut();
        outcome.m_Ran = true;
        PrintFigures();
        outcome.m_Store = LobbyLoadStore::Dump(m_Folder + "/lobby.db");
        return outcome;
    }

private:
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
            const std::string save = "save of " + std::to_string(host);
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
    void Steady()
    {
        JoinChannel();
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
        for (const auto& client : m_Clients)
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
                  << " logins/s)" << std::endl;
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
        }
        std::cout << "  server RSS " << m_RssKilobytes << " kB, peak " << m_PeakKilobytes << " kB, exit "
                  << m_ServerExit << std::endl;
    }

    const SOptions& m_Options;
    std::string m_Folder;
    bool m_Forge;
    std::uint16_t m_Port;
    CLoadServer m_Server;
    CLoadPool m_Pool;
    std::vector<std::unique_ptr<CLoadClient>> m_Clients;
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
        else if (word == "--clients" && hasValue)
            options.m_Clients = std::atoi(argv[++i]);
        else if (word == "--seconds" && hasValue)
            options.m_Seconds = std::atof(argv[++i]);
        else if (word == "--server" && hasValue)
            options.m_Server = argv[++i];
        else
            return false;
    }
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
        std::cerr << "usage: korvane-lobby-load --clients N [--seconds S] [--spoof] [--server PATH]" << std::endl;
        return 2;
    }
    if (!RaiseFileLimit(options.m_Clients))
        return 1;
    RegisterLobbyCommandPrototypes();
    const SOutcome plain = RunIn(options, false);
    if (!plain.m_Ran)
        return 1;
    if (!options.m_Spoof)
        return 0;
    const SOutcome forged = RunIn(options, true);
    if (!forged.m_Ran)
        return 1;
    return CompareSpoofing(plain, forged);
}
