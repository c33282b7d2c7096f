// korvane-sim over the network session: the host and the joining machine.

#include "sim_network.h"

#include "sim_diplomacy_requests.h"

#include "commands/chat_buffer.h"
#include "commands/chat_command.h"
#include "commands/clock_commands.h"
#include "commands/console_cheat_line.h"
#include "commands/distribution_commands.h"
#include "commands/game_room.h"
#include "commands/player_commands.h"
#include "commands/set_automation_command.h"
#include "commands/setup_commands.h"
#include "country/country.h"
#include "country/country_database.h"
#include "files/version.h"
#include "gamestate/current_game_state.h"
#include "gamestate/fog_of_war.h"
#include "gamestate/human_player.h"
#include "gamestate/new_game.h"
#include "gamestate/player_screen.h"
#include "gamestate/session_door.h"
#include "gui/chat_message.h"
#include "maths/state_hash.h"
#include "net/network_settings.h"
#include "net/session.h"
#include "net/session_configuration.h"
#include "net/session_endpoint.h"
#include "persistence/keywords.h"
#include "platform/clock.h"
#include "platform/waiting_step.h"
#include "vfs/byte_buffer.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

namespace
{
constexpr float FRAME_SECONDS = 1.0f;
// A client may fall this many game hours behind before the host waits.
constexpr std::int32_t MOST_LAG_HOURS = 48;
// How long a lagging client's reports may stop before the host runs one more
// hour: a report the host refused with a burst over the rate never comes,
// and the client reports again only when an hour runs.
constexpr double LAG_WAIT_SECONDS = 2.0;
// The wait of each transport service call: the run needs no frame pacing.
constexpr int SERVICE_TIMEOUT_MS = 1;
// How long the host waits, after the quit, for the clients to leave.
constexpr double LEAVING_SECONDS = 10.0;
// How long no client's command must have run before the host's quit: a
// client may post after its last hour's ping (an event's answer), and that
// command may still be on its way.
constexpr double QUIET_SECONDS = 3.0;
constexpr int DISCONNECT_WAIT_MS = 2000;
// The wait before a connection is tried again.
constexpr int CONNECT_RETRY_MS = 500;
// An idle frame (nothing to run) sleeps this long.
constexpr int IDLE_SLEEP_MS = 1;

std::FILE* s_Hashes = nullptr;

// The view of the run: it writes every hour's date and state hash, taken at
// the end of the hour's tick, to the hash file.
class CSimNetView : public CPlayerScreen, public ISessionHolder
{
public:
    CSession* GetSession() const override { return m_Session; }
    void SetSession(CSession* session) { m_Session = session; }

    void OnHourPassed() override
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        const std::optional<SHourHash> hash = state.GetStepWatch().GetLatestOwn();
        if (!hash)
            return;
        ++m_Hours;
        m_LastLine = state.GetDate().ToString() + " " + FormatHash(hash->m_Hash);
        // Line by line: a watcher of the run sees each hour as it ends.
        if (s_Hashes != nullptr)
        {
            std::fprintf(s_Hashes, "%s\n", m_LastLine.c_str());
            std::fflush(s_Hashes);
        }
        if (m_HourHook)
            m_HourHook();
    }
    // Runs at the end of every hour, also of hours that one session update
    // runs in a row.
    void SetHourHook(std::function<void()> hook) { m_HourHook = std::move(hook); }
    static std::string FormatHash(std::uint64_t hash)
    {
        char text[24];
        std::snprintf(text, sizeof(text), "%016" PRIx64, hash);
        return text;
    }
    int GetHours() const { return m_Hours; }
    const std::string& GetLastLine() const { return m_LastLine; }

private:
    CSession* m_Session = nullptr;
    int m_Hours = 0;
    std::string m_LastLine;
    std::function<void()> m_HourHook;
};

// Every command that ran here, as the machines compare them: from the
// clock's first tick, their count and a running hash of identity, type and
// sender; over the whole run, how many each machine sent. Targeted commands
// are one machine's and stay out.
struct SCommandDigest
{
    bool m_ClockStarted = false;
    std::uint64_t m_Count = 0;
    std::uint64_t m_Hash = 0;
    std::map<int, std::uint64_t> m_BySender;
    // What arrived and was refused as invalid, alike on every machine.
    std::map<int, std::uint64_t> m_RefusedBySender;
    // What the host refused on arrival, which no machine ran (the host's only).
    std::map<int, std::uint64_t> m_DroppedBySender;

    void Add(const CCommand& command)
    {
        if (command.IsTargetAsynchronous())
            return;
        ++m_BySender[command.GetSender()];
        m_ClockStarted = m_ClockStarted || command.GetType() == TOKEN_daily_tick;
        if (!m_ClockStarted)
            return;
        ++m_Count;
        m_Hash = CStateHash::Step(m_Hash, command.GetIdentity());
        m_Hash = CStateHash::Step(m_Hash, static_cast<std::uint32_t>(command.GetType()));
        m_Hash = CStateHash::Step(m_Hash, static_cast<std::uint32_t>(command.GetSender()));
    }
    void AddRefused(const CCommand& command)
    {
        if (!command.IsTargetAsynchronous())
            ++m_RefusedBySender[command.GetSender()];
    }
    void AddDropped(const CCommand& command) { ++m_DroppedBySender[command.GetSender()]; }
    void Print() const
    {
        std::printf("commands executed: %" PRIu64 "\n", m_Count);
        std::printf("command digest: %s\n", CSimNetView::FormatHash(m_Hash).c_str());
        for (const auto& [sender, count] : m_BySender)
            std::printf("executed from machine %d: %" PRIu64 "\n", sender, count);
        for (const auto& [sender, count] : m_RefusedBySender)
            std::printf("refused from machine %d: %" PRIu64 "\n", sender, count);
        for (const auto& [sender, count] : m_DroppedBySender)
            std::printf("dropped on arrival from machine %d: %" PRIu64 "\n", sender, count);
    }
};

// What every machine writes when the quit runs: the game at that point of
// the stream, the last hash line and the digest.
struct SEnd
{
    bool m_Quit = false;
    std::vector<std::uint8_t> m_Save;
    std::string m_LastHashLine;
};

int Report(int code, const std::string& message)
{
    std::fprintf(stderr, "korvane-sim: %s\n", message.c_str());
    return code;
}

double Seconds(const CClock& clock, double since)
{
    return clock.GetTime() - since;
}

// The run's pieces that both roles share.
// The game's chat as a machine without a screen hears it: the chat buffer
// under the in-game identity, every line that reaches it printed with its
// sender's country index.
class CPrintedChat : public CChatMessageObserver
{
public:
    CPrintedChat() { m_Buffer.AddObserver(this); }
    ~CPrintedChat() override { m_Buffer.RemoveObserver(this); }
    CPrintedChat(const CPrintedChat&) = delete;
    CPrintedChat& operator=(const CPrintedChat&) = delete;

    void OnChatMessage(const CChatMessage& record) override
    {
        const auto* country = dynamic_cast<const CCountryChatMessage*>(&record);
        const int identity = country != nullptr ? country->GetIdentity() : CCountryChatMessage::NO_IDENTITY;
        std::printf("chat: %s (%d): %s\n", record.GetUser().c_str(), identity, record.GetMessage().c_str());
        std::fflush(stdout);
    }
    // The line to everyone, as the chat window sends a typed line.
    void Send(CSession& session, const std::string& text, const std::string& name, const CCountryTag& country)
    {
        auto record = std::make_unique<CCountryChatMessage>(text, std::vector<std::string>(), name, true,
                                                            country.GetIndex(), country.ToString());
        session.PostCommand(std::make_unique<CChatCommand>(std::move(record), m_Buffer));
    }

private:
    CChatBuffer m_Buffer{CChatBuffer::INGAME_ID, nullptr};
};

class CNetRun
{
public:
    CNetRun(const SNetSimOptions& options, const SNetSimRun& run, CClock& clock)
        : m_Options(options), m_Run(run), m_Clock(clock), m_Start(clock.GetTime()), m_PlayerName(options.m_Name)
    {
    }
    ~CNetRun()
    {
        CPlayerScreen::SetCurrent(nullptr);
        SetSessionHolder(nullptr);
        if (s_Hashes != nullptr)
            std::fclose(s_Hashes);
        s_Hashes = nullptr;
    }

    bool OpenHashes()
    {
        return m_Run.m_HashFile.empty() || (s_Hashes = std::fopen(m_Run.m_HashFile.c_str(), "w")) != nullptr;
    }
    bool IsTimedOut() const { return Seconds(m_Clock, m_Start) > m_Options.m_TimeoutSeconds; }
    double GetElapsed() const { return Seconds(m_Clock, m_Start); }

    void Watch(CSession& session)
    {
        m_View.SetSession(&session);
        CPlayerScreen::SetCurrent(&m_View);
        SetSessionHolder(&m_View);
        session.GetEndpoint().SetServiceTimeout(SERVICE_TIMEOUT_MS);
        session.SetExecutedObserver([this](const CCommand& command) { OnExecuted(command); });
        session.SetRefusedObserver([this](const CCommand& command) { m_Digest.AddRefused(command); });
        session.SetDroppedObserver([this](const CCommand& command) { m_Digest.AddDropped(command); });
        CCurrentGameState::Get().GetStepWatch().SetDumpListener([this](const SDesync& desync, const CByteBuffer& save) {
            WriteDump(desync, save);
        });
    }

    // The country of --country, or the null tag when none was asked for; false
    // for a tag the data does not know.
    bool FindCountry(CCountryTag& tag) const
    {
        if (m_Options.m_Country.empty())
            return true;
        tag = CCountryDataBase::GetInstance().GetTag(m_Options.m_Country);
        return tag.IsValid() && tag.GetIndex() > 0;
    }

    // This machine's player and country, through the session.
    void PostOwnPlayer(CSession& session, const CCountryTag& country) const
    {
        const int id = session.GetMachineId();
        session.PostCommand(std::make_unique<CAddPlayer>(m_PlayerName, id, true, false));
        if (country.GetIndex() > 0)
            session.PostCommand(std::make_unique<CSetCountryControllerCommand>(country, CCountryTag(), id));
    }

    // The end: the save, the last hash line, the digest.
    int Finish() const
    {
        if (!m_Run.m_Save.empty() && !WriteHostFile(m_Run.m_Save, m_End.m_Save))
            return Report(NET_EXIT_ARGUMENTS, "cannot write " + m_Run.m_Save);
        if (s_Hashes != nullptr)
            std::fflush(s_Hashes);
        std::printf("end date: %s\n", CCurrentGameState::Get().GetDate().ToString().c_str());
        std::printf("hours run: %d\n", m_View.GetHours());
        std::printf("fog of war: %s\n", g_bFogOfWar ? "on" : "off");
        std::printf("last hash: %s\n", m_End.m_LastHashLine.c_str());
        if (m_Console != nullptr)
            for (const CConsoleCheatLines::SLine& line : m_Console->GetLines())
                std::printf("console%s: %s\n", line.m_Error ? " error" : "", line.m_Text.c_str());
        m_Digest.Print();
        std::fputs(DescribeReachedWaitingSteps().c_str(), stdout);
        std::printf("wall seconds: %.3f\n", GetElapsed());
        return NET_EXIT_DONE;
    }

    // The --console line, typed once the game reaches a midday; its reply
    // lines (and those of the commands it posted) are printed at the end.
    void TypeConsoleLineOnce()
    {
        if (m_Options.m_ConsoleLine.empty() || m_Console != nullptr ||
            CCurrentGameState::Get().GetDate().GetHours() % 24 < 12)
            return;
        m_Console = std::make_unique<CConsoleCheatLines>();
        m_Console->RunLine(m_Options.m_ConsoleLine);
    }

    // The --chat line, sent once the game reaches a midday.
    void SendChatLineOnce(CSession& session, const CCountryTag& country)
    {
        if (m_Options.m_ChatLine.empty() || m_ChatSent || CCurrentGameState::Get().GetDate().GetHours() % 24 < 12)
            return;
        m_ChatSent = true;
        m_Chat.Send(session, m_Options.m_ChatLine, m_PlayerName, country);
    }

    const SEnd& GetEnd() const { return m_End; }
    CSimNetView& GetView() { return m_View; }
    // When a client's command last ran here, in seconds of the run.
    double GetLastClientCommand() const { return m_LastClientCommand; }
    const CSimNetView& GetView() const { return m_View; }
    const SNetSimOptions& GetOptions() const { return m_Options; }
    // This machine's player: --name, or what a joining machine chose without it.
    const std::string& GetPlayerName() const { return m_PlayerName; }
    void SetPlayerName(std::string name) { m_PlayerName = std::move(name); }
    const SNetSimRun& GetRun() const { return m_Run; }

private:
    void OnExecuted(const CCommand& command)
    {
        m_Digest.Add(command);
        if (command.GetSender() != CCommand::HOST_MACHINE_ID)
            m_LastClientCommand = GetElapsed();
        if (command.GetType() != TOKEN_quit || m_End.m_Quit)
            return;
        m_End.m_Quit = true;
        CByteBuffer save;
        CCurrentGameState::Get().WriteSharedGameInto(save, m_Run.m_Binary);
        m_End.m_Save = save.TakeBytes();
        m_End.m_LastHashLine = m_View.GetLastLine();
    }
    void WriteDump(const SDesync& desync, const CByteBuffer& save) const
    {
        std::printf("desync dump: machine %d hour %d\n", desync.m_MachineId, desync.m_Hour);
        if (m_Run.m_Save.empty())
            return;
        const std::string path = m_Run.m_Save + ".desync-" + std::to_string(desync.m_Hour) + ".m" +
                                 std::to_string(desync.m_MachineId);
        const std::vector<std::uint8_t> bytes(save.GetData(), save.GetData() + save.GetSize());
        if (!WriteHostFile(path, bytes))
            std::fprintf(stderr, "korvane-sim: cannot write %s\n", path.c_str());
    }

    const SNetSimOptions& m_Options;
    const SNetSimRun& m_Run;
    CClock& m_Clock;
    double m_Start;
    std::string m_PlayerName;
    CSimNetView m_View;
    SCommandDigest m_Digest;
    SEnd m_End;
    double m_LastClientCommand = 0.0;
    std::unique_ptr<CConsoleCheatLines> m_Console;
    CPrintedChat m_Chat;
    bool m_ChatSent = false;
};

// The host's watch over its clients' lag: at every hour, how far behind each
// client's last ping is.
struct SLagWatch
{
    double m_Sum = 0.0;
    std::uint64_t m_Samples = 0;
    std::int32_t m_Largest = 0;

    void Sample(std::int32_t lag)
    {
        m_Sum += lag;
        ++m_Samples;
        m_Largest = std::max(m_Largest, lag);
    }
};

// The host: it tells of every machine that leaves while the run goes on
// (one that vanished is let go after the silence time), and ends out of step
// when any machine fell out of step with it.
class CHostRun : public CSessionInfoObserver
{
public:
    CHostRun(CNetRun& run, CSession& session, CGameRoom& room) : m_Run(run), m_Session(session), m_Room(room)
    {
        m_Session.AddObserver(this);
    }
    ~CHostRun() override { m_Session.RemoveObserver(this); }
    CHostRun(const CHostRun&) = delete;
    CHostRun& operator=(const CHostRun&) = delete;

    void OnSessionChanged(int event) override
    {
        if (event != CSession::EVENT_MACHINES_LEFT)
            return;
        const std::string date = CCurrentGameState::Get().GetDate().ToString();
        for (const int machineId : m_Session.TakeLostMachines())
            if (!m_Run.GetEnd().m_Quit)
                std::printf("machine lost: %d at %s\n", machineId, date.c_str());
        std::fflush(stdout);
    }

    int Run()
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        const std::int32_t first = state.GetDate().GetHours();
        m_Target = first + m_Run.GetRun().m_Days * 24;
        double clockStart = -1.0;
        int hoursAtClockStart = 0;
        while (!m_Run.GetEnd().m_Quit)
        {
            if (m_Run.IsTimedOut())
                return Report(NET_EXIT_TIMED_OUT, "the run took longer than its time-out");
            const bool tick = MayTick();
            if (tick)
            {
                if (clockStart < 0.0)
                {
                    clockStart = m_Run.GetElapsed();
                    hoursAtClockStart = m_Run.GetView().GetHours();
                }
                state.RunAIPass();
                state.AdvanceClock(FRAME_SECONDS);
            }
            const std::int32_t before = state.GetDate().GetHours();
            m_Session.Update();
            m_Room.ServeJoiningPlayers();
            KeepLobby();
            if (state.GetDate().GetHours() != before)
            {
                SampleLag();
                m_Run.TypeConsoleLineOnce();
            }
            PostQuitWhenDone();
            if (!tick)
                std::this_thread::sleep_for(std::chrono::milliseconds(IDLE_SLEEP_MS));
        }
        const double ran = m_Run.GetElapsed() - std::max(clockStart, 0.0);
        const int code = m_Run.Finish();
        PrintHostFigures(ran, m_Run.GetView().GetHours() - hoursAtClockStart);
        WaitForClientsToLeave();
        const std::size_t outOfStep = state.GetStepWatch().GetDesyncs().size();
        if (code == NET_EXIT_DONE && outOfStep > 0)
            return Report(NET_EXIT_OUT_OF_STEP, std::to_string(outOfStep) + " machine" + (outOfStep > 1 ? "s" : "") +
                                                    " fell out of step with the host");
        return code;
    }

private:
    // A headless host has no player to press its lobby's start. A machine
    // that asks to join takes its country through the session's lobby: the
    // host reopens it on every machine, as a window host does when it
    // accepts, and starts once nobody is on the way in, so that a program
    // that joined leaves its lobby for the game. The first lobby, open from
    // the host's own start, stands until the clients the host waits for
    // have arrived. Neither changes game state.
    void KeepLobby()
    {
        if (m_PostedLobbyOpen && *m_PostedLobbyOpen == m_Session.IsLobbyOpen())
            m_PostedLobbyOpen.reset();
        if (m_PostedLobbyOpen)
            return;
        if (!m_Session.IsLobbyOpen() && m_Room.GetJoiningCount() > 0)
        {
            m_Session.PostCommand(std::make_unique<CReopenLobby>());
            m_PostedLobbyOpen = true;
            return;
        }
        const bool arrived = m_Room.GetArrivedCount() > m_StartedArrivals;
        if ((!arrived && !m_Session.IsLobbyOpen()) || m_Room.GetJoiningCount() > 0 || m_Room.IsHoldingClock() ||
            m_Room.GetArrivedCount() < m_Run.GetOptions().m_Clients)
            return;
        m_StartedArrivals = m_Room.GetArrivedCount();
        m_Session.PostCommand(std::make_unique<CStartGame>());
        m_PostedLobbyOpen = false;
    }

    std::vector<int> GetClients() const
    {
        std::vector<int> clients;
        for (const int id : m_Session.GetMachineIds())
            if (id != CCommand::HOST_MACHINE_ID)
                clients.push_back(id);
        return clients;
    }

    // The clients' lag in game hours; none for a machine whose player has
    // not arrived.
    std::optional<std::int32_t> GetLag(int machineId) const
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        const CHumanPlayer& player = state.FindHumanPlayer(machineId);
        if (player.IsNull())
            return std::nullopt;
        return state.GetDate().GetHours() - player.GetLastReportedDate().GetHours();
    }

    bool MayTick()
    {
        if (m_QuitPosted || CCurrentGameState::Get().GetDate().GetHours() >= m_Target)
            return false;
        if (m_Room.GetArrivedCount() < m_Run.GetOptions().m_Clients || m_Room.IsHoldingClock())
            return false;
        const int awaitDay = m_Run.GetOptions().m_AwaitJoinDay;
        if (awaitDay >= 0 && CCurrentGameState::Get().GetDate().GetHours() >= m_Target - (m_Run.GetRun().m_Days - awaitDay) * 24 &&
            m_Room.GetArrivedCount() <= m_Run.GetOptions().m_Clients)
            return false;
        return !IsWaitingForLaggingClient();
    }

    // A client far behind holds the clock while it catches up, reporting
    // hour after hour. One whose reports have stopped for the wait (the host
    // refused them with a burst over the rate, and the client reports only
    // when an hour runs) gets one more hour, whose report comes.
    bool IsWaitingForLaggingClient()
    {
        const double now = m_Run.GetElapsed();
        bool waiting = false;
        for (const int client : GetClients())
        {
            const std::optional<std::int32_t> lag = GetLag(client);
            if (!lag || *lag <= MOST_LAG_HOURS)
            {
                m_LastReports.erase(client);
                continue;
            }
            const std::int32_t reported = CCurrentGameState::Get().GetDate().GetHours() - *lag;
            SLastReport& last = m_LastReports[client];
            if (last.m_Hour != reported || last.m_Seconds < 0.0)
                last = {reported, now};
            if (now - last.m_Seconds < LAG_WAIT_SECONDS)
                waiting = true;
            else
                last.m_Seconds = now;
        }
        return waiting;
    }

    void SampleLag()
    {
        for (const int client : GetClients())
            if (const std::optional<std::int32_t> lag = GetLag(client))
                m_Lag.Sample(*lag);
    }

    // After the last hour, once every client has reported it and nobody is
    // on the way in.
    // A client's last hour posts its rules' orders with its report of the
    // hour: the quiet is counted from the last report too.
    void PostQuitWhenDone()
    {
        if (m_QuitPosted || CCurrentGameState::Get().GetDate().GetHours() < m_Target || m_Room.IsHoldingClock() ||
            m_Room.GetJoiningCount() > 0)
            return;
        for (const int client : GetClients())
        {
            const std::optional<std::int32_t> lag = GetLag(client);
            if (!lag || *lag > 0)
            {
                m_CaughtUpAt.reset();
                return;
            }
        }
        const double now = m_Run.GetElapsed();
        if (!m_CaughtUpAt)
            m_CaughtUpAt = now;
        if (now - *m_CaughtUpAt < QUIET_SECONDS || now - m_Run.GetLastClientCommand() < QUIET_SECONDS)
            return;
        m_Session.PostCommand(std::make_unique<CQuit>());
        m_QuitPosted = true;
    }

    void PrintHostFigures(double seconds, int hours) const
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        std::printf("hours per second: %.2f\n", seconds > 0.0 ? hours / seconds : 0.0);
        std::printf("client lag hours mean: %.2f\n", m_Lag.m_Samples > 0 ? m_Lag.m_Sum / m_Lag.m_Samples : 0.0);
        std::printf("client lag hours largest: %d\n", m_Lag.m_Largest);
        const CGameRoom::SJoinTimes& times = m_Room.GetJoinTimes();
        std::printf("join snapshot seconds: %.3f\n", times.m_Snapshot);
        std::printf("join compression seconds: %.3f\n", times.m_Compression);
        std::printf("join transfer seconds: %.3f\n", times.m_Transfer);
        std::printf("join game bytes: %zu compressed: %zu\n", times.m_GameBytes, times.m_CompressedBytes);
        const std::vector<SDesync>& desyncs = state.GetStepWatch().GetDesyncs();
        std::printf("desyncs seen: %zu\n", desyncs.size());
        for (const SDesync& desync : desyncs)
            std::printf("desync: machine %d hour %d\n", desync.m_MachineId, desync.m_Hour);
    }

    // The quit went out; the clients write their ends and leave.
    void WaitForClientsToLeave()
    {
        const double start = m_Run.GetElapsed();
        while (!GetClients().empty() && m_Run.GetElapsed() - start < LEAVING_SECONDS)
        {
            m_Session.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(IDLE_SLEEP_MS));
        }
        m_Session.GetEndpoint().Disconnect(DISCONNECT_WAIT_MS);
    }

    CNetRun& m_Run;
    CSession& m_Session;
    CGameRoom& m_Room;
    std::int32_t m_Target = 0;
    int m_StartedArrivals = 0;
    // The lobby's state a posted reopening or start brings, until it runs.
    std::optional<bool> m_PostedLobbyOpen;
    bool m_QuitPosted = false;
    // When every client had last reported the final hour; none while one lags.
    std::optional<double> m_CaughtUpAt;
    // A lagging client's last reported hour and when it came, by machine.
    struct SLastReport
    {
        std::int32_t m_Hour = 0;
        double m_Seconds = -1.0;
    };
    std::map<int, SLastReport> m_LastReports;
    SLagWatch m_Lag;
};

class CClientRun
{
public:
    CClientRun(CNetRun& run, CSession& session, CGameRoom& room) : m_Run(run), m_Session(session), m_Room(room) {}

    int Run(const CCountryTag& country)
    {
        m_Country = country;
        const double joinStart = m_Run.GetElapsed();
        // A player who comes back finds its record in the host's game: its
        // arrival takes the record and the country over.
        m_Room.SetLoadedHook([this] {
            if (!IsReturning())
                m_Run.PostOwnPlayer(m_Session, m_Country);
        });
        m_Room.SetArrivalCheck(
            [this] { return IsNameTaken() ? "the name " + m_Run.GetPlayerName() + " is taken" : std::string(); });
        // A client far behind runs many hours in one update: the switch is
        // thrown at the end of its hour, not of the update.
        m_Run.GetView().SetHourHook([this] { ThrowDesyncSwitch(); });
        if (const int refused = Join(); refused != NET_EXIT_DONE)
            return refused;
        bool loaded = false;
        while (!m_Run.GetEnd().m_Quit)
        {
            if (m_Run.IsTimedOut())
                return Report(NET_EXIT_TIMED_OUT, "the run took longer than its time-out");
            const int hoursBefore = m_Run.GetView().GetHours();
            m_Session.Update();
            const CGameRoom::EArrival arrival = m_Room.UpdateArrival();
            if (arrival == CGameRoom::EArrival::FAILED)
                return Report(NET_EXIT_REFUSED, m_Room.GetError());
            if (m_Room.WasDeclined() || m_Session.GetState() == CSession::STATE_HOT_JOIN_DECLINED)
                return Report(NET_EXIT_REFUSED, "the host declined to send its game");
            KeepPassive();
            if (!loaded && arrival == CGameRoom::EArrival::LOADED)
            {
                loaded = true;
                PrintJoinFigures(m_Run.GetElapsed() - joinStart);
            }
            if (const int stop = CheckStop(); stop >= 0)
                return stop;
            if (loaded && m_Run.GetView().GetHours() != hoursBefore)
                OnHoursRun();
            if (m_Run.GetView().GetHours() == hoursBefore)
                std::this_thread::sleep_for(std::chrono::milliseconds(IDLE_SLEEP_MS));
        }
        const int code = m_Run.Finish();
        std::printf("commands posted: %" PRIu64 "\n", m_Session.GetPostedCommandCount());
        m_Session.GetEndpoint().Disconnect(DISCONNECT_WAIT_MS);
        return code;
    }

private:
    int Join()
    {
        // A host that is still starting up is asked again, within the run's time.
        while (!m_Session.GetEndpoint().Connect(false, 0))
        {
            if (m_Session.GetState() != CSession::STATE_NOT_CONNECTED || m_Run.IsTimedOut())
                return Report(NET_EXIT_REFUSED, "no connection to the host");
            std::this_thread::sleep_for(std::chrono::milliseconds(CONNECT_RETRY_MS));
        }
        switch (m_Session.GetState())
        {
        case CSession::STATE_VERSION_MISMATCH:
            return Report(NET_EXIT_REFUSED, "refused: the host runs another version or other data (checksum " +
                                                std::to_string(m_Session.GetPeerVersion().GetData()) + ", here " +
                                                std::to_string(m_Session.GetOwnVersion().GetData()) + ")");
        case CSession::STATE_BANNED: return Report(NET_EXIT_REFUSED, "refused: banned by the host");
        case CSession::STATE_SYNCH_DATA_RECEIVED: break;
        default: return Report(NET_EXIT_REFUSED, "refused by the host");
        }
        m_Session.SynchroniseHolding();
        if (!m_Run.GetOptions().m_NameGiven)
        {
            m_Run.SetPlayerName(m_Run.GetPlayerName() + std::to_string(m_Session.GetMachineId()));
            m_Room.SetLocalPlayerName(m_Run.GetPlayerName());
        }
        if (!m_Room.AskToJoin())
            return Report(NET_EXIT_REFUSED, "the request to join could not be sent");
        return NET_EXIT_DONE;
    }

    // A passive player's country is played from no machine: without the
    // local country here its events and its units' rules wait, as for a
    // player who never acts.
    void KeepPassive() const
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        if (m_Run.GetOptions().m_Passive && state.GetLocalTag().IsValid())
            state.SetLocalTag(CCountryTag());
    }

    // The host's game holds a player of this name whose machine is still in
    // the game: the name is another machine's.
    bool IsNameTaken() const
    {
        const std::vector<CHumanPlayer>& players = CCurrentGameState::Get().GetHumanPlayers();
        const std::vector<int>& machines = m_Session.GetMachineIds();
        return std::any_of(players.begin(), players.end(), [this, &machines](const CHumanPlayer& player) {
            return player.GetName() == m_Run.GetPlayerName() && player.GetId() != m_Session.GetMachineId() &&
                   std::find(machines.begin(), machines.end(), player.GetId()) != machines.end();
        });
    }

    bool IsReturning() const
    {
        const std::vector<CHumanPlayer>& players = CCurrentGameState::Get().GetHumanPlayers();
        return std::any_of(players.begin(), players.end(), [this](const CHumanPlayer& player) {
            return player.GetName() == m_Run.GetPlayerName();
        });
    }

    // The exit code when the run must stop here, else -1.
    int CheckStop() const
    {
        const CStepWatch& watch = CCurrentGameState::Get().GetStepWatch();
        if (watch.GetDumpedMachines().count(m_Session.GetMachineId()) > 0)
            return Report(NET_EXIT_OUT_OF_STEP, "this machine is out of step with the keeper of time");
        if (m_Session.GetState() == CSession::STATE_KICKED)
            return watch.IsOutOfStep() ? Report(NET_EXIT_OUT_OF_STEP, "out of step, sent away by the host")
                                       : Report(NET_EXIT_REFUSED, "sent away by the host");
        if (m_Session.WasHostLost() || m_Session.GetState() == CSession::STATE_FAILED)
            return Report(NET_EXIT_REFUSED, "the connection to the host was lost");
        return -1;
    }

    // The client's own doing: one order a day. The
    // order goes at midday: the run ends at the start of a day, and an order
    // posted then could reach the host after its quit and never run.
    void OnHoursRun()
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        const int day = state.GetDate().GetHours() / 24;
        const bool afterMidday = state.GetDate().GetHours() % 24 >= 12;
        m_Run.TypeConsoleLineOnce();
        m_Run.SendChatLineOnce(m_Session, m_Country);
        if (afterMidday)
        {
            PostFloodOnce();
            PostSliderOrdersOnce();
            PostDiplomacyRequestsOnce();
        }
        if (m_Run.GetOptions().m_ClientOrders && m_Country.GetIndex() > 0 && day != m_LastOrderDay && afterMidday)
        {
            m_LastOrderDay = day;
            const bool even = day % 2 == 0;
            m_Session.PostCommand(std::make_unique<CChangeLeadershipCommand>(even ? 0.4f : 0.25f, 0.2f, 0.2f,
                                                                             even ? 0.2f : 0.35f, m_Country));
        }
    }

    void PostSliderOrdersOnce()
    {
        if (!m_Run.GetOptions().m_SliderOrders || m_SliderOrdersPosted || m_Country.GetIndex() <= 0)
            return;
        m_SliderOrdersPosted = true;
        m_Session.PostCommand(std::make_unique<CSetAutomationCommand>(
            CSetAutomationCommand::ForSliderLock(CCountry::PRODUCTION_SLIDER_COUNT - 1, true)));
        m_Session.PostCommand(std::make_unique<CSetAutomationCommand>(
            CSetAutomationCommand::ForField(CSetAutomationCommand::FIELD_SLIDERS, 2)));
    }

    void PostDiplomacyRequestsOnce()
    {
        if (!m_Run.GetOptions().m_DiplomacyRequests || m_DiplomacyRequestsPosted || m_Country.GetIndex() <= 0)
            return;
        m_DiplomacyRequestsPosted = true;
        for (SDiplomacyRequest& request : MakeDiplomacyRequests(m_Country, m_Session.GetMachineId()))
        {
            std::printf("diplomacy request: %s\n", request.m_Told.c_str());
            m_Session.PostCommand(std::move(request.m_Command));
        }
        std::fflush(stdout);
    }

    // The --test-flood burst: valid orders for this machine's own country,
    // all posted in one tick.
    void PostFloodOnce()
    {
        const int count = m_Run.GetOptions().m_FloodCommands;
        if (count <= 0 || m_Flooded || m_Country.GetIndex() <= 0)
            return;
        m_Flooded = true;
        for (int i = 0; i < count; ++i)
            m_Session.PostCommand(std::make_unique<CChangeLeadershipCommand>(0.25f, 0.25f, 0.25f, 0.25f, m_Country));
        std::printf("flood posted: %d orders at %s\n", count, CCurrentGameState::Get().GetDate().ToString().c_str());
        std::fflush(stdout);
    }

    void ThrowDesyncSwitch()
    {
        CCurrentGameState& state = CCurrentGameState::Get();
        const int desyncAfter = m_Run.GetOptions().m_DesyncAfterHours;
        if (desyncAfter >= 0 && !m_Desynced && m_Run.GetView().GetHours() >= desyncAfter)
        {
            m_Desynced = true;
            state.GetGlobalFlags().SetFlag("korvane_sim_desync_test");
            std::printf("desync switch: the flag korvane_sim_desync_test is set at %s\n",
                        state.GetDate().ToString().c_str());
        }
    }

    void PrintJoinFigures(double seconds) const
    {
        const CGameRoom::SJoinTimes& times = m_Room.GetJoinTimes();
        std::printf("join seconds: %.3f\n", seconds);
        std::printf("join transfer seconds: %.3f\n", times.m_Transfer);
        std::printf("join load seconds: %.3f\n", times.m_Load);
        std::printf("join game bytes: %zu compressed: %zu\n", times.m_GameBytes, times.m_CompressedBytes);
        std::fflush(stdout);
    }

    CNetRun& m_Run;
    CSession& m_Session;
    CGameRoom& m_Room;
    CCountryTag m_Country;
    int m_LastOrderDay = -1;
    bool m_Desynced = false;
    bool m_Flooded = false;
    bool m_SliderOrdersPosted = false;
    bool m_DiplomacyRequestsPosted = false;
};

int RunHost(CNetRun& run, const CVersion& version)
{
    const SNetSimOptions& options = run.GetOptions();
    CCurrentGameState& state = CCurrentGameState::Get();
    state.SetMultiplayer(true);
    if (run.GetRun().m_Load.empty())
        StartNewGame(nullptr);
    else
    {
        std::vector<std::uint8_t> bytes;
        if (!ReadHostFile(run.GetRun().m_Load, bytes))
            return Report(NET_EXIT_ARGUMENTS, "cannot read " + run.GetRun().m_Load);
        std::string error;
        if (!state.LoadSavedGameBytes(bytes, run.GetRun().m_Load, error))
            return Report(NET_EXIT_ARGUMENTS, "the saved game " + run.GetRun().m_Load + " failed to load: " + error);
    }
    state.EnterGame();
    CCountryTag country;
    if (!run.FindCountry(country))
        return Report(NET_EXIT_ARGUMENTS, "no country " + options.m_Country);
    if (options.m_TcpPort >= 0)
        SNetworkSettings::Get().m_LargeFileTcpPort = static_cast<std::uint16_t>(options.m_TcpPort);
    CSession session("KorvaneSimHost", options.m_Address, CSessionConfiguration::MODE_HOST, options.m_Port,
                     CSession::INITIAL_PEER_LIMIT, 0, 0, version);
    if (session.GetState() == CSession::STATE_FAILED)
        return Report(NET_EXIT_REFUSED, "cannot host on " + options.m_Address + ":" + std::to_string(options.m_Port));
    run.Watch(session);
    session.SetLobbyOpen(true);
    CGameRoom room(session, options.m_Name);
    state.PostSavedCommands();
    if (!run.GetRun().m_NoAI)
        state.StartAI();
    state.SetSpeed(CGameState::FASTEST_SPEED);
    run.PostOwnPlayer(session, country);
    std::printf("hosting on %s:%d\n", options.m_Address.c_str(), options.m_Port);
    std::fflush(stdout);
    return CHostRun(run, session, room).Run();
}

int RunClient(CNetRun& run, const CVersion& version)
{
    const SNetSimOptions& options = run.GetOptions();
    CCurrentGameState& state = CCurrentGameState::Get();
    state.SetMultiplayer(true);
    CCountryTag country;
    if (!run.FindCountry(country))
        return Report(NET_EXIT_ARGUMENTS, "no country " + options.m_Country);
    CSession session("KorvaneSimClient", options.m_Address, CSessionConfiguration::MODE_CLIENT, options.m_Port,
                     CSession::INITIAL_PEER_LIMIT, 0, 0, version);
    if (session.GetState() == CSession::STATE_FAILED)
        return Report(NET_EXIT_REFUSED, "cannot reach " + options.m_Address + ":" + std::to_string(options.m_Port));
    run.Watch(session);
    session.SetLobbyOpen(true);
    CGameRoom room(session, options.m_Name);
    state.SetSpeed(CGameState::FASTEST_SPEED);
    return CClientRun(run, session, room).Run(country);
}
} // namespace

bool ParseNetAddress(const std::string& text, std::string& address, int& port)
{
    const std::size_t colon = text.rfind(':');
    const std::string portText = colon == std::string::npos ? text : text.substr(colon + 1);
    if (colon != std::string::npos)
        address = text.substr(0, colon);
    if (address.empty() || portText.empty())
        return false;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(portText.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < 0 || value > 65535)
        return false;
    port = static_cast<int>(value);
    return true;
}

int RunNetworkGame(const SNetSimOptions& options, const SNetSimRun& run, const CVersion& version, CClock& clock)
{
    CNetRun netRun(options, run, clock);
    if (!netRun.OpenHashes())
        return Report(NET_EXIT_ARGUMENTS, "cannot write " + run.m_HashFile);
    const int code = options.m_Role == SNetSimOptions::ERole::HOST ? RunHost(netRun, version)
                                                                    : RunClient(netRun, version);
    std::fflush(stdout);
    return code;
}

bool WriteHostFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string temporary = path + ".tmp";
    bool written = false;
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file)
            return false;
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        file.close();
        written = !file.fail();
    }
    std::error_code code;
    if (written)
        std::filesystem::rename(temporary, path, code);
    if (written && !code)
        return true;
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
}

bool ReadHostFile(const std::string& path, std::vector<std::uint8_t>& bytes)
{
    bytes.clear();
    std::error_code code;
    if (!std::filesystem::is_regular_file(path, code))
        return false;
    const std::uintmax_t size = std::filesystem::file_size(path, code);
    if (code || size > MAX_HOST_FILE_BYTES)
        return false;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
    // A file cut short while it was read is not taken as the whole.
    return file.gcount() == static_cast<std::streamsize>(size);
}
