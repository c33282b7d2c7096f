// A rogue machine against a korvane-sim host and one honest korvane-sim
// client on the tiny world. The rogue speaks the protocol through the codec,
// so it sends what no endpoint sends: commands only the host may give, forged
// senders, orders for a country and a unit it does not control, the host's
// own control messages, garbled and oversized packets, a side door to the
// honest client, bad joins, and at last a ping with a false state hash. Every
// row is refused and logged, and the honest machines play on in step: their
// hashes agree for every hour and no command of the rogue's ran but those for
// its own player and country.

#include "commands/clock_commands.h"
#include "commands/command_registry.h"
#include "commands/convoy_commands.h"
#include "commands/game_room.h"
#include "commands/distribution_commands.h"
#include "commands/minister_law_commands.h"
#include "commands/player_commands.h"
#include "commands/setup_commands.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/human_player.h"
#include "gamestate/new_game.h"
#include "institutions/law.h"
#include "map/province.h"
#include "map/province_template.h"
#include "net/largefile_commands.h"
#include "net/net_message.h"
#include "net/net_transport.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "support/child_process.h"
#include "support/command_streams.h"
#include "support/free_port.h"
#include "support/read_file.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "unitcommands/move_commands.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr std::uint32_t LOOPBACK = 0x0100007F; // 127.0.0.1 as the transport holds it
// The host's clock starts once the honest client and the rogue have both
// arrived; from then on it waits for the rogue's pings, which never come, so
// the game lasts until the rogue is sent away at the end of the table.
constexpr int DAYS = 10;

bool WaitFor(const std::function<bool()>& done, int seconds = 240)
{
    for (int i = 0; i < seconds * 10; ++i)
    {
        if (done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// The UDP ports of the sockets that the process holds, from /proc.
std::set<std::uint16_t> FindUdpPortsOf(pid_t pid)
{
    std::set<std::string> inodes;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(fds, error))
    {
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (target.rfind("socket:[", 0) == 0)
            inodes.insert(target.substr(8, target.size() - 9));
    }
    std::set<std::uint16_t> ports;
    std::ifstream table("/proc/net/udp");
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line))
    {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (inodes.count(inode) > 0 && local.size() > 9)
            ports.insert(static_cast<std::uint16_t>(std::stoul(local.substr(9), nullptr, 16)));
    }
    return ports;
}

// The rogue: a transport of its own and the codec.
class CRoguePeer
{
public:
    bool Connect(std::uint16_t port, double seconds = 10.0)
    {
        std::string error;
        SNetTransportOptions options;
        options.m_PeerSlots = 2;
        m_Transport = MakeEnetTransport(options, error);
        if (!m_Transport)
            return false;
        m_Peer = m_Transport->Connect(LOOPBACK, port);
        return m_Peer >= 0 && PumpUntil([this] { return m_Connected; }, seconds);
    }
    void SendControl(std::uint32_t type, std::int32_t value, const CByteBuffer& payload = CByteBuffer())
    {
        const CByteBuffer message = EncodeControlMessage(type, value, payload);
        SendRaw(CONTROL_CHANNEL, message.GetData(), message.GetSize());
    }
    int SendRaw(int channel, const std::uint8_t* bytes, std::size_t size)
    {
        const int result = m_Transport->Send(m_Peer, channel, bytes, size);
        m_Transport->Flush();
        return result;
    }
    void SendCommand(const CCommand& command)
    {
        const CByteBuffer packet = WriteCommandPacket(command);
        SendRaw(COMMAND_CHANNEL, packet.GetData(), packet.GetSize());
    }
    // Serves the transport for the seconds. The rogue's player never
    // answers the host's pings: the host's clock waits for a player that
    // lags, so the game cannot end before the table is done.
    void Pump(double seconds)
    {
        PumpUntil([] { return false; }, seconds);
    }
    bool PumpUntil(const std::function<bool()>& done, double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < end)
        {
            SNetEvent event;
            while (m_Transport->Service(5, event) > 0)
                Handle(event);
            KeepAlive();
        }
        return done();
    }

    // Asks the host for its version and asks for a machine id with it: the
    // rogue needs no data of the game's to pass for a copy of it.
    bool Join()
    {
        SendControl(MESSAGE_VERSION_REQUEST, 0);
        if (!PumpUntil([this] { return !m_HostVersion.IsEmpty(); }, 30.0))
            return false;
        SendControl(MESSAGE_CONNECTION_REQUEST, 0, m_HostVersion);
        return PumpUntil([this] { return m_MachineId > 0; }, 30.0);
    }
    int GetMachineId() const { return m_MachineId; }
    bool IsDisconnected() const { return m_Disconnected; }
    bool WasKicked() const { return m_Kicked; }
    int GetLegitimateCount() const { return m_Legitimate; }
    std::int32_t GetLatestHostDate() const { return m_HostDate; }
    const std::optional<SHourHash>& GetLatestHostHash() const { return m_HostHash; }
    // A command the rogue's machine may send, and that runs.
    void SendLegitimate(const CCommand& command)
    {
        ++m_Legitimate;
        SendCommand(command);
    }

private:
    // As every machine with a machine id does: the host lets a silent one go.
    void KeepAlive()
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_MachineId == 0 || m_Disconnected || now - m_LastKeepAlive < std::chrono::seconds(1))
            return;
        m_LastKeepAlive = now;
        SendControl(MESSAGE_KEEP_ALIVE, 0);
    }
    void Handle(const SNetEvent& event)
    {
        if (event.m_Kind == SNetEvent::CONNECT)
            m_Connected = true;
        else if (event.m_Kind == SNetEvent::DISCONNECT)
            m_Disconnected = true;
        else if (event.m_Kind == SNetEvent::RECEIVE && event.m_Channel == CONTROL_CHANNEL)
        {
            SControlMessage message;
            if (!DecodeControlMessage(event.m_Packet.GetData(), event.m_Packet.GetSize(), message))
                return;
            if (message.m_Type == MESSAGE_MACHINE_ID_ASSIGNED)
                m_MachineId = message.m_Value;
            if (message.m_Type == MESSAGE_VERSION_INFO)
                m_HostVersion = message.m_Payload;
            if (message.m_Type == MESSAGE_MACHINE_KICKED && message.m_Value == m_MachineId)
                m_Kicked = true;
        }
        else if (event.m_Kind == SNetEvent::RECEIVE && event.m_Channel == COMMAND_CHANNEL)
        {
            std::unique_ptr<CCommand> command =
                ReadCommandPacket(event.m_Packet.GetData(), event.m_Packet.GetSize(), "rogue");
            auto* ping = dynamic_cast<CClientPingCommand*>(command.get());
            if (ping == nullptr || command->GetSender() != CCommand::HOST_MACHINE_ID)
                return;
            m_HostDate = ping->GetDate();
            if (ping->GetHourHash())
                m_HostHash = ping->GetHourHash();
        }
    }

    std::unique_ptr<CNetTransport> m_Transport;
    int m_Peer = -1;
    bool m_Connected = false;
    bool m_Disconnected = false;
    bool m_Kicked = false;
    int m_MachineId = 0;
    int m_Legitimate = 0;
    std::int32_t m_HostDate = 0;
    std::optional<SHourHash> m_HostHash;
    CByteBuffer m_HostVersion;
    std::chrono::steady_clock::time_point m_LastKeepAlive{};
};

// The country's first division told to march to a neighbouring province the
// country holds, as its player's machine posts the order; null when no
// division of the country can.
std::unique_ptr<CMoveCommand> MakeMarch(const CCountryTag& country)
{
    CCountry* owner = country.GetCountry();
    if (owner == nullptr)
        return nullptr;
    for (const std::unique_ptr<CUnit>& unit : owner->GetUnits().GetUnits())
    {
        const CProvince* location = unit->GetLocation();
        if (unit->GetLevel() != LEVEL_DIVISION || location == nullptr || location->GetTemplate() == nullptr)
            continue;
        for (const SAdjacency& record : location->GetTemplate()->GetAdjacencies())
        {
            const CProvince* next = CUnit::FindProvince(record.m_Neighbour);
            if (next != nullptr && next->GetController() == country && next->CanBeReachedBy(*unit, false, false))
                return std::make_unique<CMoveCommand>(*unit, record.m_Neighbour, true, false, false);
        }
    }
    return nullptr;
}

// A law the country may take and does not hold; null when it holds every
// law it may take.
CLaw* FindLawToTake(const CCountryTag& country)
{
    const CCountry* holder = country.GetCountry();
    if (holder == nullptr)
        return nullptr;
    for (CLaw* law : CLawDataBase::GetInstance().GetLawList())
    {
        const CLawGroup* group = law != nullptr && law->IsValid() ? law->GetGroup() : nullptr;
        if (group != nullptr && group->IsValid() && &holder->GetLaw(group->GetIndex()) != law && law->ValidFor(country))
            return law;
    }
    return nullptr;
}

// Orders for the new game the host starts: a march of a division of the
// rogue's own country, and a march of a division and a change of law of the
// honest player's country.
struct SPlannedOrders
{
    std::unique_ptr<CMoveCommand> m_OwnMarch;
    std::unique_ptr<CMoveCommand> m_OtherMarch;
    CLaw* m_OtherLaw = nullptr;
    std::unique_ptr<CChangeLawCommand> m_OtherLawChange;
};

class RoguePeerTest : public LoadedWorldTest
{
protected:
    // At peace, so that no battle takes the honest player's division whose
    // stand the test checks.
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }
    // As the game sets up before its databases: the order of battle of a new
    // game needs the defines.
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 0);
        CDefines::LoadFromLua(CDefines::GetInstance());
    }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The rogue reads what the host relays.
        RegisterCommandPrototypes();
        m_Work = MakeTemporaryFolder("rogue_peer_test");
        ASSERT_FALSE(m_Work.empty());
        m_Port = FindFreeUdpPort();
        ASSERT_GT(m_Port, 0);
    }
    void TearDown() override
    {
        std::error_code error;
        if (!m_Work.empty() && !HasFailure())
            std::filesystem::remove_all(m_Work, error);
        LoadedWorldTest::TearDown();
    }

    std::unique_ptr<CChildProcess> Start(const std::string& name, const std::string& arguments) const
    {
        const std::string command = "'" + std::string(KORVANE_SIM_PATH) + "' --userdir '" +
                                    (m_Work / ("user_" + name)).string() + "' --data '" + m_DataFolder.string() +
                                    "' " + arguments + " --save '" + (m_Work / (name + ".sav")).string() +
                                    "' --hash-every-hour '" + (m_Work / (name + ".hashes")).string() +
                                    "' --timeout 400";
        return std::make_unique<CChildProcess>(command, m_Work / (name + ".out"));
    }
    std::string File(const std::string& name) const { return ReadFile(m_Work / name); }
    std::string Output(const std::string& name) const { return File(name + ".out"); }
    std::string SystemLog(const std::string& name) const { return File("user_" + name + "/logs/system.log"); }

    CCountryTag Tag(const char* letters) const { return CCountryDataBase::GetInstance().GetTag(letters); }

    // The new game the host starts, here too, so that the rogue can name its
    // units. The orders for the honest player's country would run if that
    // player's machine sent them: the host may refuse them for their sender
    // alone.
    SPlannedOrders PlanOrders(const CCountryTag& own, const CCountryTag& honest, int rogueId, int honestId)
    {
        EXPECT_TRUE(StartNewGame(nullptr));
        CCurrentGameState::Get().EnterGame();
        SPlannedOrders orders{MakeMarch(own), MakeMarch(honest), FindLawToTake(honest), nullptr};
        EXPECT_TRUE(orders.m_OwnMarch && orders.m_OtherMarch && orders.m_OtherLaw);
        if (!orders.m_OwnMarch || !orders.m_OtherMarch || !orders.m_OtherLaw)
            return orders;
        orders.m_OtherLawChange = std::make_unique<CChangeLawCommand>(
            orders.m_OtherLaw, orders.m_OtherLaw->GetGroup(), false, false, honest);
        for (const auto& [country, machine] : {std::pair(own, rogueId), std::pair(honest, honestId)})
        {
            CHumanPlayer player("player" + std::to_string(machine), machine, false);
            player.SetCountry(country);
            CCurrentGameState::Get().AddHumanPlayer(player);
        }
        for (CCommand* other : {static_cast<CCommand*>(orders.m_OtherMarch.get()),
                                static_cast<CCommand*>(orders.m_OtherLawChange.get())})
        {
            other->SetSender(honestId);
            EXPECT_TRUE(other->IsValid()) << other->GetType();
            other->SetSender(rogueId);
            EXPECT_FALSE(other->IsValid()) << other->GetType();
        }
        orders.m_OwnMarch->SetSender(rogueId);
        EXPECT_TRUE(orders.m_OwnMarch->IsValid());
        return orders;
    }
    // The host's saved game, loaded here.
    bool LoadHostSave()
    {
        const std::string save = File("host.sav");
        std::string error;
        const bool loaded = CCurrentGameState::Get().LoadSavedGameBytes(
            std::vector<std::uint8_t>(save.begin(), save.end()), "host.sav", error);
        EXPECT_TRUE(loaded) << error;
        return loaded;
    }

    std::filesystem::path m_Work;
    int m_Port = 0;
};

// The country's convoy order with the identities of the block set to the
// given type and first id, through its text form.
std::unique_ptr<CCommand> MakeConvoyWithIds(const CCountryTag& country, std::uint32_t type, std::uint32_t first)
{
    const std::string text = WriteCommandText(CConstructConvoyCommand(1, false, country));
    const std::string changed =
        std::regex_replace(text, std::regex("id\\s*=\\s*\\{\\s*id\\s*=\\s*\\d+\\s*type\\s*=\\s*\\d+\\s*\\}"),
                           "id = { id = " + std::to_string(first) + " type = " + std::to_string(type) + " }");
    EXPECT_NE(changed, text);
    return ReadCommandBytes(changed, CStream::TYPE_TEXT);
}

// The host logs a few refusals of a peer a second: each class of refusal
// starts a second of its own, so that its line shows.
void SendRefusedRows(CRoguePeer& rogue, const CCountryTag& own, const CCountryTag& other,
                     const SPlannedOrders& orders, int honestId)
{
    const auto nextClass = [&rogue] { rogue.Pump(1.1); };
    // Only the host keeps time, draws the seed, sets the speed and quits;
    // then the same with the host's slot written in the payload.
    for (const bool forged : {false, true})
    {
        std::vector<std::unique_ptr<CCommand>> commands;
        commands.push_back(std::make_unique<CHourlyTickCommand>());
        commands.push_back(std::make_unique<CSetRandomSeed>(12345, 7));
        commands.push_back(std::make_unique<CIncreaseGameSpeedCommand>());
        commands.push_back(std::make_unique<CQuit>());
        for (auto& command : commands)
        {
            if (forged)
                command->SetSender(CCommand::HOST_MACHINE_ID);
            rogue.SendCommand(*command);
        }
        nextClass();
    }
    // Another country's sliders and production.
    rogue.SendCommand(CChangeLeadershipCommand(0.1f, 0.1f, 0.1f, 0.7f, other));
    rogue.SendCommand(CChangeInvestmentCommand(0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, other));
    rogue.SendCommand(*MakeConvoyWithIds(other, CID::RUN_TIME_TYPE_BASE + rogue.GetMachineId(), 700));
    nextClass();
    // A law of the honest player's country changed and its division
    // marched; the same march for a division of the rogue's own runs.
    rogue.SendLegitimate(*orders.m_OwnMarch);
    rogue.SendCommand(*orders.m_OtherMarch);
    nextClass();
    rogue.SendCommand(*orders.m_OtherLawChange);
    nextClass();
    // Identities of the host's type; then of its own type, the second time
    // already registered by the first.
    rogue.SendCommand(*MakeConvoyWithIds(own, CID::RUN_TIME_TYPE_BASE + CCommand::HOST_MACHINE_ID, 800));
    rogue.SendLegitimate(*MakeConvoyWithIds(own, CID::RUN_TIME_TYPE_BASE + rogue.GetMachineId(), 900));
    rogue.Pump(0.5);
    rogue.SendCommand(*MakeConvoyWithIds(own, CID::RUN_TIME_TYPE_BASE + rogue.GetMachineId(), 900));
    nextClass();
    // The host's answers, sent to the host.
    for (const std::uint32_t type : {0u, 2u, 4u, 15u, 18u, 19u, 21u, 25u})
        rogue.SendControl(type, rogue.GetMachineId());
    // Another player's ping and another player's entry.
    rogue.SendCommand(CClientPingCommand(rogue.GetLatestHostDate(), honestId));
    rogue.SendCommand(CAddPlayer("intruder", honestId, true, false));
    // A pick of its player's own in the running game, where no lobby stands.
    rogue.SendCommand(CSetCountryControllerCommand(own, CCountryTag(), rogue.GetMachineId()));
    // Another machine's transfer progress, and transfers named out of the
    // folder or larger than any.
    rogue.SendCommand(CChunkReceivedCommand(honestId, 0.5, false));
    const std::uint32_t ownType = CID::RUN_TIME_TYPE_BASE + rogue.GetMachineId();
    rogue.SendCommand(CStartFileTransfer(10, CID(ownType, 1000), 0, "../../x", 0, 0, 0));
    rogue.SendCommand(CStartFileTransfer(0x7FFFFFFF, CID(ownType, 1001), 0, "x", 1, 0, 0));
    nextClass();
    // Its own country's sliders, flagged for one machine alone.
    CChangeLeadershipCommand asynchronous(0.4f, 0.2f, 0.2f, 0.2f, own);
    asynchronous.SetTargetAsynchronous(true);
    rogue.SendCommand(asynchronous);
    nextClass();

    // Garbled: random bytes on both channels, a control message of 3 bytes,
    // an unknown type token, a command cut short, bytes after a command and
    // a command of 100 KiB.
    std::mt19937 random(5);
    for (const int channel : {COMMAND_CHANNEL, CONTROL_CHANNEL})
        for (int i = 0; i < 20; ++i)
        {
            std::vector<std::uint8_t> bytes(1 + random() % 64);
            for (std::uint8_t& byte : bytes)
                byte = static_cast<std::uint8_t>(random());
            rogue.SendRaw(channel, bytes.data(), bytes.size());
        }
    nextClass();
    const std::uint8_t shortControl[] = {8, 0, 0};
    rogue.SendRaw(CONTROL_CHANNEL, shortControl, sizeof(shortControl));
    nextClass();
    const CByteBuffer good = WriteCommandPacket(CChangeLeadershipCommand(0.4f, 0.2f, 0.2f, 0.2f, own));
    std::vector<std::uint8_t> unknown(good.GetData(), good.GetData() + good.GetSize());
    unknown[0] = 0xFE;
    unknown[1] = 0x7F;
    rogue.SendRaw(COMMAND_CHANNEL, unknown.data(), unknown.size());
    rogue.SendRaw(COMMAND_CHANNEL, good.GetData(), good.GetSize() - 3);
    std::vector<std::uint8_t> trailing(good.GetData(), good.GetData() + good.GetSize());
    trailing.insert(trailing.end(), {1, 2, 3, 4});
    rogue.SendRaw(COMMAND_CHANNEL, trailing.data(), trailing.size());
    nextClass();
    std::vector<std::uint8_t> huge(good.GetData(), good.GetData() + good.GetSize());
    huge.resize(100 * 1024, 0x20);
    rogue.SendRaw(COMMAND_CHANNEL, huge.data(), huge.size());
    // The transport has two channels: a fifth never leaves the rogue.
    EXPECT_LT(rogue.SendRaw(5, good.GetData(), good.GetSize()), 0);
    nextClass();
    // A hot-join request with a name of 10 KB.
    rogue.SendControl(MESSAGE_HOT_JOIN_REQUEST, 0, WriteStringPayload(std::string(10 * 1024, 'n')));
    nextClass();
}

TEST_P(RoguePeerTest, EveryAttackIsRefusedAndTheHonestMachinesPlayOnInStep)
{
    // The orders are planned on the same new game before the host starts:
    // once the honest client has joined, the host's clock runs until the
    // rogue takes a player.
    const CCountryTag own = Tag("SOV");
    const CCountryTag other = Tag("GER");
    ASSERT_TRUE(own.IsValid());
    ASSERT_TRUE(other.IsValid());
    const int rogueId = 3;
    const int honestId = 2;
    const CCountryTag honestCountry = Tag("ENG");
    const SPlannedOrders orders = PlanOrders(own, honestCountry, rogueId, honestId);
    ASSERT_FALSE(HasFailure());
    const CID otherUnit = orders.m_OtherMarch->GetUnit().GetId();
    const CID ownUnit = orders.m_OwnMarch->GetUnit().GetId();
    auto host = Start("host", "--host 127.0.0.1:" + std::to_string(m_Port) + " --tcp-port 0 --days " +
                                  std::to_string(DAYS) + " --clients 2 --name anna --country GER");
    ASSERT_TRUE(WaitFor([&] { return Output("host").find("hosting on") != std::string::npos; })) << Output("host");
    auto honest = Start("honest", "--join 127.0.0.1:" + std::to_string(m_Port) +
                                      " --name bert --country ENG --client-orders");
    ASSERT_TRUE(WaitFor([&] { return Output("honest").find("join seconds:") != std::string::npos; }))
        << Output("honest");

    // A hot-join request before the rogue has a machine id.
    CRoguePeer early;
    ASSERT_TRUE(early.Connect(static_cast<std::uint16_t>(m_Port)));
    early.SendControl(MESSAGE_HOT_JOIN_REQUEST, 0, WriteStringPayload("early"));
    early.Pump(0.5);

    // The rogue joins as a machine, takes a player and a country, and says
    // it has arrived: the host's clock starts, and since the rogue's player
    // never pings, it soon runs an hour only now and then.
    CRoguePeer rogue;
    ASSERT_TRUE(rogue.Connect(static_cast<std::uint16_t>(m_Port)));
    ASSERT_TRUE(rogue.Join());
    ASSERT_EQ(rogue.GetMachineId(), rogueId);
    rogue.SendLegitimate(CAddPlayer("rogue", rogueId, true, false));
    rogue.SendLegitimate(CSetCountryControllerCommand(own, CCountryTag(), rogueId));
    rogue.SendLegitimate(CPlayerConnected("rogue", rogueId, true, CGameRoom::FIXED_ID));
    // The host's pings tell the date and a state hash the machines keep.
    ASSERT_TRUE(rogue.PumpUntil([&] { return rogue.GetLatestHostHash().has_value(); }, 60.0));
    rogue.Pump(1.0);
    SendRefusedRows(rogue, own, other, orders, honestId);

    // The side door: the honest client takes nothing from a peer that is not
    // its host.
    const std::set<std::uint16_t> honestPorts = FindUdpPortsOf(honest->GetPid());
    EXPECT_FALSE(honestPorts.empty());
    for (const std::uint16_t port : honestPorts)
    {
        CRoguePeer side;
        if (side.Connect(port, 3.0))
        {
            side.SendCommand(CChangeLeadershipCommand(0.1f, 0.1f, 0.1f, 0.7f, honestCountry));
            side.Pump(0.5);
        }
        rogue.Pump(0.1);
    }

    // A flood: 10,000 commands in a second, and more; beyond the burst they
    // are dropped, and a machine that stays over the rate is sent away.
    CRoguePeer flooder;
    ASSERT_TRUE(flooder.Connect(static_cast<std::uint16_t>(m_Port)));
    ASSERT_TRUE(flooder.Join());
    const CByteBuffer tick = WriteCommandPacket(CHourlyTickCommand());
    const auto floodStart = std::chrono::steady_clock::now();
    // 2,000 every 50 ms, for at most 40 seconds.
    for (int step = 0; step < 800 && !flooder.WasKicked() && !flooder.IsDisconnected(); ++step)
    {
        for (int i = 0; i < 2000; ++i)
            flooder.SendRaw(COMMAND_CHANNEL, tick.GetData(), tick.GetSize());
        flooder.PumpUntil([&] { return flooder.WasKicked() || flooder.IsDisconnected(); }, 0.03);
        rogue.Pump(0.02);
    }
    EXPECT_TRUE(flooder.WasKicked() || flooder.IsDisconnected());
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - floodStart).count(), 9.0);

    // A false state hash: every machine dumps once and the rogue is sent away.
    ASSERT_TRUE(rogue.GetLatestHostHash());
    SHourHash falseHash = *rogue.GetLatestHostHash();
    falseHash.m_Hash ^= 1;
    rogue.SendLegitimate(CClientPingCommand(rogue.GetLatestHostDate(), rogueId, falseHash));
    EXPECT_TRUE(rogue.PumpUntil([&] { return rogue.WasKicked() || rogue.IsDisconnected(); }, 60.0));

    ASSERT_EQ(honest->Wait(), 0) << Output("honest");
    // The rogue's false hash put one machine out of step.
    ASSERT_EQ(host->Wait(), 3) << Output("host");

    // The game shows none of the rogue's doing: its date advanced by the
    // host's ticks alone, and of the rogue's commands only its player's ran.
    const std::string hashes = File("host.hashes");
    EXPECT_EQ(SplitLines(hashes).size(), static_cast<std::size_t>(DAYS * 24));
    EXPECT_EQ(File("honest.hashes"), hashes);
    EXPECT_EQ(SaveWithoutPlayer(File("honest.sav")), SaveWithoutPlayer(File("host.sav")));
    const std::string ran = std::to_string(rogue.GetLegitimateCount());
    EXPECT_EQ(OutputValue(Output("host"), "executed from machine " + std::to_string(rogueId)), ran) << Output("host");
    EXPECT_EQ(OutputValue(Output("honest"), "executed from machine " + std::to_string(rogueId)), ran);
    for (const char* key : {"commands executed", "command digest", "last hash"})
        EXPECT_EQ(OutputValue(Output("honest"), key), OutputValue(Output("host"), key)) << key;
    EXPECT_EQ(OutputValue(Output("host"), "desyncs seen"), "1") << Output("host");
    // Each machine dumps its state once, for the rogue's hour.
    for (const char* machine : {"host", "honest"})
    {
        const std::string output = Output(machine);
        std::size_t dumps = 0;
        for (std::size_t at = output.find("desync dump:"); at != std::string::npos;
             at = output.find("desync dump:", at + 1))
            ++dumps;
        EXPECT_EQ(dumps, 1u) << machine;
        EXPECT_NE(output.find("desync dump: machine " + std::to_string(rogueId)), std::string::npos) << machine;
    }

    // The honest player's country holds none of the rogue's law and its
    // division stands where the game began, with no path; the rogue's own
    // division marched. (The saves of both machines are equal.)
    ASSERT_TRUE(LoadHostSave());
    ASSERT_NE(honestCountry.GetCountry(), nullptr);
    EXPECT_NE(&honestCountry.GetCountry()->GetLaw(orders.m_OtherLaw->GetGroup()->GetIndex()), orders.m_OtherLaw);
    const CUnit* standing = FindObjectById(otherUnit);
    ASSERT_NE(standing, nullptr);
    ASSERT_NE(standing->GetLocation(), nullptr);
    EXPECT_EQ(standing->GetLocation()->GetProvinceID(), orders.m_OtherMarch->GetLocation());
    EXPECT_FALSE(standing->HasPath());
    const CUnit* marched = FindObjectById(ownUnit);
    ASSERT_NE(marched, nullptr);
    ASSERT_NE(marched->GetLocation(), nullptr);
    const int goal = orders.m_OwnMarch->GetProvince();
    EXPECT_TRUE(marched->GetLocation()->GetProvinceID() == goal ||
                (marched->HasPath() && marched->GetPath().back() == goal));

    // Each refusal has its line.
    const std::string hostLog = SystemLog("host");
    for (const char* line : {"COMMAND LOST!", "Unknown message received", "a malformed command",
                             "a targeted asynchronous command", "a command of 102400 bytes",
                             "a control message cut short", "without a machine id", "a control payload of"})
        EXPECT_NE(hostLog.find(line), std::string::npos) << line;
    for (const int type : {CMoveCommand::TYPE, CChangeLawCommand::TYPE})
        EXPECT_NE(hostLog.find("COMMAND LOST! " + std::to_string(type) + ";"), std::string::npos) << type;
    EXPECT_NE(SystemLog("honest").find("an incoming connection"), std::string::npos);
    // The refusals' own lines are rate-limited, so on a loaded machine the
    // other floods may have used their share: the kick's line tells the rate
    // as well.
    EXPECT_TRUE(hostLog.find("over the packet rate") != std::string::npos ||
                hostLog.find("over the machine's command rate") != std::string::npos ||
                hostLog.find("stayed over the command rate") != std::string::npos);
    // Over the packet rate and the machine's command rate alike: whichever
    // stretch lasted the kick time first sent it away.
    EXPECT_TRUE(hostLog.find("stayed over the packet rate: kicked") != std::string::npos ||
                hostLog.find("stayed over the command rate: kicked") != std::string::npos)
        << hostLog;
    // Rate-limited: the flood of refusals left a few lines a second.
    std::size_t refusals = 0;
    for (std::size_t at = hostLog.find("Refused from"); at != std::string::npos; at = hostLog.find("Refused from", at + 1))
        ++refusals;
    EXPECT_LT(refusals, 1000u);
}

INSTANTIATE_TEST_SUITE_P(Worlds, RoguePeerTest, ::testing::Values(EWorldSize::TINY), WorldSizeTestName);
} // namespace
