// korvane-sim as host and joining machines over 127.0.0.1, on the tiny world:
// the machines stay in step with the computer playing (hashes, saves and
// executed commands compared), a machine joins the running game and plays
// on in step from its first hour, a machine whose state is changed behind
// the commands' back is found within the hour, dumped everywhere at the same
// ping and sent away (the host ends out of step), and a machine with other
// data is refused. Every process is bounded by --timeout, and the test stops
// only the processes it started, by their pids.

#include "tools/worldgen/generated_world_fixture.h"
#include "tools/sim/sim_process.h"
#include "support/free_port.h"
#include "support/read_file.h"
#include "worldgen/map_generator.h"
#include "worldgen/world_generator.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr const char* TIMEOUT = "--timeout 240";

// The lines of the text.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The save without its player line.
std::string WithoutPlayer(const std::string& save)
{
    return std::regex_replace(save, std::regex("\nplayer=\"[A-Z0-9]*\"\n"), "\n");
}

// The value of the output's line "key: value", empty when none.
std::string Value(const std::string& output, const std::string& key)
{
    for (const std::string& line : Lines(output))
        if (line.rfind(key + ": ", 0) == 0)
            return line.substr(key.size() + 2);
    return std::string();
}

class NetworkSimTest : public ::testing::Test
{
protected:
    virtual EWorldSize GetWorldSize() const { return EWorldSize::TINY; }
    void SetUp() override
    {
        const SGeneratedWorld& world = GetGeneratedWorld(GetWorldSize());
        ASSERT_TRUE(world.m_Written) << world.m_Error;
        m_Data = world.m_Folder / "data";
        m_Work = MakeTemporaryFolder("network_sim_test");
        ASSERT_FALSE(m_Work.empty());
        m_Port = FindFreeUdpPort();
        ASSERT_GT(m_Port, 0);
    }
    void TearDown() override
    {
        std::error_code error;
        if (!m_Work.empty() && !HasFailure())
            std::filesystem::remove_all(m_Work, error);
    }

    std::string Data() const { return "--data '" + m_Data.string() + "' "; }
    std::string Path(const std::string& name) const { return "'" + (m_Work / name).string() + "'"; }
    std::string Output(const std::string& name) const { return ReadFile(m_Work / (name + ".out")); }
    std::string File(const std::string& name) const { return ReadFile(m_Work / name); }
    std::string Host() const { return "--host 127.0.0.1:" + std::to_string(m_Port) + " --tcp-port 0 "; }
    std::string Join() const { return "--join 127.0.0.1:" + std::to_string(m_Port) + " "; }
    // The files each machine writes, named after it.
    std::string Outputs(const std::string& name) const
    {
        return " --save " + Path(name + ".sav") + " --hash-every-hour " + Path(name + ".hashes") + " " + TIMEOUT;
    }
    std::unique_ptr<CSimProcess> Start(const std::string& name, const std::string& arguments) const
    {
        return std::make_unique<CSimProcess>(m_Work, name, Data() + arguments + Outputs(name));
    }
    // The host, once it serves.
    std::unique_ptr<CSimProcess> StartHost(const std::string& arguments) const
    {
        auto host = Start("host", Host() + arguments);
        EXPECT_TRUE(WaitForText("host.out", "hosting on")) << Output("host");
        return host;
    }
    // Waits until the file has the lines, or the time is up.
    bool WaitForLines(const std::string& name, std::size_t lines) const
    {
        return WaitFor([&] { return Lines(File(name)).size() >= lines; });
    }
    bool WaitForText(const std::string& name, const std::string& text) const
    {
        return WaitFor([&] { return File(name).find(text) != std::string::npos; });
    }
    template <class TDone>
    static bool WaitFor(const TDone& done)
    {
        for (int i = 0; i < 2400; ++i)
        {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Every machine ran the commands that the machine posted, all of them,
    // or refused them alike (the rules repeat their orders until they run),
    // or the host refused them on arrival and no machine ran them.
    void ExpectPostedCommandsRan(const std::string& machine, int machineId, const std::vector<std::string>& machines)
    {
        const std::string posted = Value(Output(machine), "commands posted");
        ASSERT_FALSE(posted.empty()) << Output(machine);
        const std::string from = "from machine " + std::to_string(machineId);
        const long long dropped = std::atoll(Value(Output("host"), "dropped on arrival " + from).c_str());
        for (const std::string& other : machines)
            EXPECT_EQ(std::atoll(Value(Output(other), "executed " + from).c_str()) +
                          std::atoll(Value(Output(other), "refused " + from).c_str()) + dropped,
                      std::atoll(posted.c_str()))
                << machine << " as seen by " << other;
    }

    std::filesystem::path m_Data;
    std::filesystem::path m_Work;
    int m_Port = 0;
};

TEST_F(NetworkSimTest, TwoMachinesStayInStepWithTheComputerPlaying)
{
    auto host = StartHost("--days 30 --clients 1 --name anna --country GER");
    auto client = Start("client", Join() + "--name bert --country ENG --client-orders");
    ASSERT_EQ(client->Wait(), 0) << Output("client");
    ASSERT_EQ(host->Wait(), 0) << Output("host");

    const std::string hashes = File("host.hashes");
    EXPECT_EQ(Lines(hashes).size(), 30u * 24u);
    EXPECT_EQ(File("client.hashes"), hashes);
    const std::string save = File("host.sav");
    EXPECT_NE(save.find("player=\"GER\""), std::string::npos);
    EXPECT_NE(File("client.sav").find("player=\"ENG\""), std::string::npos);
    EXPECT_EQ(WithoutPlayer(File("client.sav")), WithoutPlayer(save));
    // Both players' war-loss sets, kept alike on both machines.
    const std::size_t losses = save.find("\nstrategic_warfare=\n{\nplayer=");
    ASSERT_NE(losses, std::string::npos);
    EXPECT_NE(save.find("\nplayer=\"GER\"\nmachineid=", losses), std::string::npos);
    EXPECT_NE(save.find("\nplayer=\"ENG\"\nmachineid=", losses), std::string::npos);
    const std::string clientSave = File("client.sav");
    ASSERT_NE(clientSave.find("\nstrategic_warfare=\n{\nplayer="), std::string::npos);
    EXPECT_EQ(clientSave.substr(clientSave.find("\nstrategic_warfare=\n{\nplayer=")), save.substr(losses));
    for (const char* key : {"commands executed", "command digest", "last hash"})
    {
        EXPECT_FALSE(Value(Output("host"), key).empty()) << key;
        EXPECT_EQ(Value(Output("client"), key), Value(Output("host"), key)) << key;
    }
    ExpectPostedCommandsRan("client", 2, {"host", "client"});
    EXPECT_EQ(Value(Output("host"), "desyncs seen"), "0");
    EXPECT_FALSE(Value(Output("host"), "join transfer seconds").empty());
}

// The client's player locks a slider and hands the sliders to the computer
// at level 2 through the commands the production screen posts: every
// machine holds the lock and the level alike, and the hours agree.
TEST_F(NetworkSimTest, APlayersSliderLockAndAutomationKeepTheMachinesInStep)
{
    auto host = StartHost("--days 10 --clients 1 --name anna --country GER");
    auto client = Start("client", Join() + "--name bert --country ENG --slider-orders");
    ASSERT_EQ(client->Wait(), 0) << Output("client");
    ASSERT_EQ(host->Wait(), 0) << Output("host");

    const std::string hashes = File("host.hashes");
    EXPECT_EQ(Lines(hashes).size(), 10u * 24u);
    EXPECT_EQ(File("client.hashes"), hashes);
    EXPECT_EQ(WithoutPlayer(File("client.sav")), WithoutPlayer(File("host.sav")));
    // Both saves hold the client's lock of its last slider, with the
    // locks of every player's country.
    for (const char* machine : {"host.sav", "client.sav"})
    {
        const std::string save = File(machine);
        EXPECT_TRUE(std::regex_search(save, std::regex(R"(slider_locks\s*=\s*\{[^}]*1)"))) << machine;
        std::size_t locks = 0;
        for (std::size_t at = save.find("slider_locks"); at != std::string::npos; at = save.find("slider_locks", at + 1))
            ++locks;
        EXPECT_EQ(locks, 2u) << machine;
    }
    ExpectPostedCommandsRan("client", 2, {"host", "client"});
    EXPECT_EQ(Value(Output("host"), "desyncs seen"), "0");
}

TEST_F(NetworkSimTest, TheHostsConsoleCheatChangesEveryMachineAlikeAndAClientsIsRefused)
{
    auto host = StartHost("--days 2 --clients 1 --name anna --country GER --console 'money 250'");
    auto client = Start("client", Join() + "--name bert --country ENG --console 'money 5'");
    ASSERT_EQ(client->Wait(), 0) << Output("client");
    ASSERT_EQ(host->Wait(), 0) << Output("host");

    EXPECT_NE(Output("host").find("\nconsole: Added 250 money.\n"), std::string::npos) << Output("host");
    EXPECT_NE(Output("client").find("\nconsole error: No cheats in MP\n"), std::string::npos) << Output("client");
    EXPECT_EQ(File("client.hashes"), File("host.hashes"));
    EXPECT_EQ(WithoutPlayer(File("client.sav")), WithoutPlayer(File("host.sav")));
}

TEST_F(NetworkSimTest, TheHostsFogOfWarSwitchTurnsItOffOnEveryMachine)
{
    auto host = StartHost("--days 1 --clients 1 --name anna --country GER --console 'debug fow'");
    auto client = Start("client", Join() + "--name bert --country ENG");
    ASSERT_EQ(client->Wait(), 0) << Output("client");
    ASSERT_EQ(host->Wait(), 0) << Output("host");

    EXPECT_NE(Output("host").find("\nconsole: Fog of war turned OFF\n"), std::string::npos) << Output("host");
    EXPECT_EQ(Value(Output("host"), "fog of war"), "off");
    EXPECT_EQ(Value(Output("client"), "fog of war"), "off");
    EXPECT_EQ(File("client.hashes"), File("host.hashes"));
}

TEST_F(NetworkSimTest, AMachineJoinsTheRunningGameAndPlaysOnInStep)
{
    auto host = StartHost("--days 30 --clients 1 --test-await-join 10 --name anna --country GER");
    auto first = Start("first", Join() + "--name bert --country ENG --client-orders");
    ASSERT_TRUE(WaitForLines("host.hashes", 10 * 24)) << Output("host");
    auto late = Start("late", Join() + "--name cleo --country SOV --client-orders");
    ASSERT_EQ(late->Wait(), 0) << Output("late");
    ASSERT_EQ(first->Wait(), 0) << Output("first");
    ASSERT_EQ(host->Wait(), 0) << Output("host");

    const std::vector<std::string> hostHashes = Lines(File("host.hashes"));
    const std::vector<std::string> lateHashes = Lines(File("late.hashes"));
    ASSERT_FALSE(lateHashes.empty());
    ASSERT_EQ(hostHashes.size(), 30u * 24u);
    // It came in on the tenth day, and from its first hour on it hashes as
    // the host.
    EXPECT_EQ(lateHashes.size(), 20u * 24u);
    const auto firstHour = std::find(hostHashes.begin(), hostHashes.end(), lateHashes.front());
    ASSERT_NE(firstHour, hostHashes.end());
    EXPECT_EQ(std::vector<std::string>(firstHour, hostHashes.end()), lateHashes);
    EXPECT_EQ(File("first.hashes"), File("host.hashes"));
    EXPECT_EQ(WithoutPlayer(File("late.sav")), WithoutPlayer(File("host.sav")));
    EXPECT_EQ(WithoutPlayer(File("first.sav")), WithoutPlayer(File("host.sav")));
    ExpectPostedCommandsRan("late", 3, {"host", "first", "late"});
    ExpectPostedCommandsRan("first", 2, {"host", "first"});
}

// A machine that asks to join under the name of a player whose machine is in
// the game finds it taken in the host's game, says so and ends refused; the
// host's game goes on for a machine that joins under its own name. Machines
// without names take "player" and their machine ids, and end cleanly.
TEST_F(NetworkSimTest, ATakenNameIsRefusedAndMachinesWithoutNamesPlayToTheEnd)
{
    auto host = StartHost("--days 4 --clients 1 --test-await-join 2 --name anna --country GER");
    auto first = Start("first", Join() + "--name bert --country ENG");
    ASSERT_TRUE(WaitForLines("host.hashes", 2 * 24)) << Output("host");
    auto twin = Start("twin", Join() + "--name bert --country SOV");
    EXPECT_EQ(twin->Wait(), 4) << Output("twin");
    EXPECT_NE(Output("twin").find("the name bert is taken"), std::string::npos) << Output("twin");
    auto late = Start("late", Join() + "--name cleo --country SOV");
    ASSERT_EQ(late->Wait(), 0) << Output("late");
    ASSERT_EQ(first->Wait(), 0) << Output("first");
    ASSERT_EQ(host->Wait(), 0) << Output("host");
    EXPECT_EQ(File("first.hashes"), File("host.hashes"));
    EXPECT_EQ(WithoutPlayer(File("late.sav")), WithoutPlayer(File("host.sav")));

    host = StartHost("--days 3 --clients 2");
    auto one = Start("one", Join());
    auto two = Start("two", Join());
    ASSERT_EQ(one->Wait(), 0) << Output("one");
    ASSERT_EQ(two->Wait(), 0) << Output("two");
    ASSERT_EQ(host->Wait(), 0) << Output("host");
    EXPECT_EQ(File("one.hashes"), File("host.hashes"));
    EXPECT_EQ(File("two.hashes"), File("host.hashes"));
    const std::string log = File("user_host/logs/system.log");
    EXPECT_NE(log.find("Player player2 (machine 2) has arrived"), std::string::npos) << log;
    EXPECT_NE(log.find("Player player3 (machine 3) has arrived"), std::string::npos) << log;
    EXPECT_EQ(WithoutPlayer(File("two.sav")), WithoutPlayer(File("host.sav")));
}

TEST_F(NetworkSimTest, AMachineOutOfStepIsFoundDumpedEverywhereAndSentAway)
{
    auto host = StartHost("--days 2 --clients 2 --name anna --country GER");
    auto astray = Start("astray", Join() + "--name bert --country ENG --test-desync 5");
    // The machines join in turn: the one astray is machine 2.
    ASSERT_TRUE(WaitForText("astray.out", "join seconds:")) << Output("astray");
    auto steady = Start("steady", Join() + "--name cleo --country SOV");
    EXPECT_EQ(astray->Wait(), 3) << Output("astray");
    ASSERT_EQ(steady->Wait(), 0) << Output("steady");
    ASSERT_EQ(host->Wait(), 3) << Output("host");

    const std::string hostOutput = Output("host");
    EXPECT_NE(hostOutput.find("1 machine fell out of step with the host"), std::string::npos) << hostOutput;
    // Once, however many of its pings were on the way when it was sent away.
    ASSERT_EQ(Value(hostOutput, "desyncs seen"), "1") << hostOutput;
    const std::vector<std::string> lines = Lines(hostOutput);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.rfind("desync: ", 0) == 0; }),
              1)
        << hostOutput;
    const std::string desync = Value(hostOutput, "desync");
    std::smatch match;
    ASSERT_TRUE(std::regex_match(desync, match, std::regex("machine (\\d+) hour (\\d+)"))) << desync;
    EXPECT_EQ(match[1], "2");
    const std::string machine = match[1];
    const std::string hour = match[2];
    const std::string dump = ".sav.desync-" + hour + ".m" + machine;
    const std::string hostDump = File("host" + dump);
    ASSERT_FALSE(hostDump.empty());
    EXPECT_EQ(WithoutPlayer(File("steady" + dump)), WithoutPlayer(hostDump));
    // The machine astray differs in the value changed, and nothing else.
    std::string astrayDump = WithoutPlayer(File("astray" + dump));
    const std::string changed = "\nkorvane_sim_desync_test=yes";
    const std::size_t at = astrayDump.find(changed);
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(astrayDump.erase(at, changed.size()), WithoutPlayer(hostDump));
    // It was found in the hour after the change.
    EXPECT_NE(Output("astray").find("out of step"), std::string::npos);
    EXPECT_GE(Lines(File("astray.hashes")).size(), 6u);
    // The host sent it away and played on.
    EXPECT_EQ(Lines(File("host.hashes")).size(), 2u * 24u);
    EXPECT_EQ(File("steady.hashes"), File("host.hashes"));
}

// A client posts 6,000 valid orders in one tick: it sends no more than its
// outgoing bound, the host takes the machine's burst and refuses the rest
// before any machine runs them, a line a second, and the game plays its days
// with every machine in step and no machine sent away.
TEST_F(NetworkSimTest, AMachinesBurstOfCommandsIsRefusedAndTheGamePlaysOnInStep)
{
    constexpr int FLOOD = 6000;
    auto host = StartHost("--days 4 --clients 2 --name anna --country GER");
    auto flooder = Start("flooder", Join() + "--name bert --country ENG --test-flood " + std::to_string(FLOOD));
    ASSERT_TRUE(WaitForText("flooder.out", "join seconds:")) << Output("flooder");
    auto steady = Start("steady", Join() + "--name cleo --country SOV --client-orders");
    ASSERT_EQ(flooder->Wait(), 0) << Output("flooder");
    ASSERT_EQ(steady->Wait(), 0) << Output("steady");
    ASSERT_EQ(host->Wait(), 0) << Output("host");

    EXPECT_NE(Output("flooder").find("flood posted: " + std::to_string(FLOOD) + " orders"), std::string::npos) << Output("flooder");
    const std::string hashes = File("host.hashes");
    EXPECT_EQ(Lines(hashes).size(), 4u * 24u);
    for (const std::string machine : {"flooder", "steady"})
    {
        EXPECT_EQ(File(machine + ".hashes"), hashes) << machine;
        for (const char* key : {"commands executed", "command digest"})
            EXPECT_EQ(Value(Output(machine), key), Value(Output("host"), key)) << machine << " " << key;
    }
    EXPECT_EQ(Value(Output("flooder"), "executed from machine 2"), Value(Output("host"), "executed from machine 2"));
    const long long ran = std::atoll(Value(Output("host"), "executed from machine 2").c_str());
    EXPECT_GT(ran, 0);
    EXPECT_LT(ran, FLOOD / 4);
    ExpectPostedCommandsRan("steady", 3, {"host", "flooder", "steady"});
    EXPECT_EQ(Output("host").find("machine lost"), std::string::npos) << Output("host");

    const std::string hostLog = File("user_host/logs/system.log");
    const std::vector<std::string> lines = Lines(hostLog);
    const auto refusals = std::count_if(lines.begin(), lines.end(),
                                        [](const std::string& line) { return line.find("Refused from") != std::string::npos; });
    EXPECT_NE(hostLog.find("over the machine's command rate"), std::string::npos) << hostLog;
    const double seconds = std::atof(Value(Output("host"), "wall seconds").c_str());
    EXPECT_LE(refusals, 1 + static_cast<long>(seconds)) << hostLog;
    EXPECT_EQ(hostLog.find("kicked"), std::string::npos) << hostLog;
    EXPECT_NE(File("user_flooder/logs/system.log").find("commands waiting to go out"), std::string::npos);
}

// The machines of a larger world with the computer playing every country
// but the players'.
class WorldNetworkSimTest : public NetworkSimTest, public ::testing::WithParamInterface<EWorldSize>
{
protected:
    EWorldSize GetWorldSize() const override { return GetParam(); }
};

TEST_P(WorldNetworkSimTest, ThreeMachinesStayInStepWithTheComputerPlaying)
{
    constexpr int DAYS = 10;
    auto host = StartHost("--days " + std::to_string(DAYS) + " --clients 2 --name anna --country GER");
    auto first = Start("first", Join() + "--name bert --country ENG --client-orders");
    ASSERT_TRUE(WaitForText("first.out", "join seconds:")) << Output("first");
    auto second = Start("second", Join() + "--name cleo --country SOV --client-orders");
    ASSERT_EQ(first->Wait(), 0) << Output("first");
    ASSERT_EQ(second->Wait(), 0) << Output("second");
    ASSERT_EQ(host->Wait(), 0) << Output("host");

    const std::string hashes = File("host.hashes");
    EXPECT_EQ(Lines(hashes).size(), static_cast<std::size_t>(DAYS) * 24u);
    const std::string save = WithoutPlayer(File("host.sav"));
    for (const std::string machine : {"first", "second"})
    {
        EXPECT_EQ(File(machine + ".hashes"), hashes) << machine;
        EXPECT_EQ(WithoutPlayer(File(machine + ".sav")), save) << machine;
        for (const char* key : {"commands executed", "command digest", "last hash"})
            EXPECT_EQ(Value(Output(machine), key), Value(Output("host"), key)) << machine << " " << key;
    }
    EXPECT_EQ(Value(Output("host"), "desyncs seen"), "0");
    // The computer played: the host sent the orders of its countries.
    EXPECT_GT(std::atoll(Value(Output("host"), "executed from machine 1").c_str()), 1000) << Output("host");
    // The second took the first's player and country up with the game.
    ExpectPostedCommandsRan("first", 2, {"host", "first"});
    ExpectPostedCommandsRan("second", 3, {"host", "first", "second"});
}

// A machine that joins in the middle of the war takes up every battle, unit
// and figure the host's computer players left, and plays on in step.
TEST_P(WorldNetworkSimTest, AMachineJoinsTheRunningGameAndPlaysOnInStep)
{
    constexpr int DAYS = 10;
    constexpr int JOIN_DAY = 5;
    auto host = StartHost("--days " + std::to_string(DAYS) + " --clients 1 --test-await-join " +
                          std::to_string(JOIN_DAY) + " --name anna --country GER");
    auto first = Start("first", Join() + "--name bert --country ENG --client-orders");
    ASSERT_TRUE(WaitForLines("host.hashes", JOIN_DAY * 24)) << Output("host");
    auto late = Start("late", Join() + "--name cleo --country SOV --client-orders");
    ASSERT_EQ(late->Wait(), 0) << Output("late");
    ASSERT_EQ(first->Wait(), 0) << Output("first");
    ASSERT_EQ(host->Wait(), 0) << Output("host");

    const std::vector<std::string> hostHashes = Lines(File("host.hashes"));
    const std::vector<std::string> lateHashes = Lines(File("late.hashes"));
    ASSERT_EQ(lateHashes.size(), static_cast<std::size_t>(DAYS - JOIN_DAY) * 24u);
    EXPECT_TRUE(std::equal(lateHashes.begin(), lateHashes.end(), hostHashes.end() - lateHashes.size()));
    EXPECT_EQ(File("first.hashes"), File("host.hashes"));
    EXPECT_EQ(WithoutPlayer(File("late.sav")), WithoutPlayer(File("host.sav")));
    EXPECT_EQ(Value(Output("host"), "desyncs seen"), "0");
}

// A month into the war a machine joins and a player whose machine vanished
// on the first day comes back under its name (while the game runs on, so
// some days later): both take the host's game up and play in step to the
// end, to the host's save.
TEST_P(WorldNetworkSimTest, AMachineJoiningAtDayThirtyAndOneComingBackPlayOnInStep)
{
    constexpr int DAYS = 60;
    constexpr int JOIN_DAY = 30;
    auto host = StartHost("--days " + std::to_string(DAYS) + " --clients 1 --test-await-join " +
                          std::to_string(JOIN_DAY) + " --name anna --country GER");
    auto first = Start("first", Join() + "--name bert --country ENG --client-orders");
    ASSERT_TRUE(WaitForLines("host.hashes", 24)) << Output("host");
    kill(first->GetPid(), SIGKILL);
    first->Wait();
    ASSERT_TRUE(WaitForText("host.out", "machine lost: 2")) << Output("host");
    ASSERT_TRUE(WaitForLines("host.hashes", JOIN_DAY * 24)) << Output("host");
    auto late = Start("late", Join() + "--name cleo --country SOV --client-orders");
    ASSERT_TRUE(WaitForText("late.out", "join seconds:")) << Output("late");
    auto back = Start("back", Join() + "--name bert --client-orders");
    ASSERT_EQ(back->Wait(), 0) << Output("back");
    ASSERT_EQ(late->Wait(), 0) << Output("late");
    ASSERT_EQ(host->Wait(), 0) << Output("host");

    const std::vector<std::string> hostHashes = Lines(File("host.hashes"));
    ASSERT_EQ(hostHashes.size(), static_cast<std::size_t>(DAYS) * 24u);
    const std::string save = WithoutPlayer(File("host.sav"));
    for (const std::string machine : {"late", "back"})
    {
        const std::vector<std::string> hashes = Lines(File(machine + ".hashes"));
        ASSERT_GE(hashes.size(), 10u * 24u) << machine;
        EXPECT_TRUE(std::equal(hashes.begin(), hashes.end(), hostHashes.end() - hashes.size())) << machine;
        EXPECT_EQ(WithoutPlayer(File(machine + ".sav")), save) << machine;
    }
    EXPECT_EQ(Value(Output("host"), "desyncs seen"), "0");
}

// The client's player sends the diplomacy screen's requests: a trade, a
// lent unit, a licence and a war goal. The generated world's neutrality
// bars every declaration of war, so the goal is added to a war the client
// fights, in a game saved once the wait for a new goal has passed. The
// host's computer answers the proposals; every machine runs the requests
// and the answers alike, and the hours and saves agree.
TEST_P(WorldNetworkSimTest, AClientsDiplomacyRequestsRunAlikeOnEveryMachine)
{
    auto start = Start("start", "--days 0");
    ASSERT_EQ(start->Wait(), 0) << Output("start");
    const std::string waited =
        std::regex_replace(File("start.sav"), std::regex("next_wargoal_date=\"[0-9.]*\""), "next_wargoal_date=\"1935.12.1.0\"");
    {
        std::ofstream file(m_Work / "waited.sav", std::ios::binary);
        file << waited;
    }
    auto host = StartHost("--load " + Path("waited.sav") + " --days 2 --clients 1 --name anna --country GER");
    auto client = Start("client", Join() + "--name bert --country ENG --diplomacy-requests");
    ASSERT_EQ(client->Wait(), 0) << Output("client");
    ASSERT_EQ(host->Wait(), 0) << Output("host");

    std::vector<std::string> kinds;
    for (const std::string& line : Lines(Output("client")))
        if (line.rfind("diplomacy request: ", 0) == 0)
            kinds.push_back(line.substr(19, line.find(' ', 19) - 19));
    EXPECT_EQ(kinds, (std::vector<std::string>{"trade", "expedition", "licence", "add_war_goal"})) << Output("client");
    EXPECT_EQ(Value(Output("host"), "refused from machine 2"), "") << "the requests pass on the host";
    const std::string hashes = File("host.hashes");
    EXPECT_EQ(Lines(hashes).size(), 2u * 24u);
    EXPECT_EQ(File("client.hashes"), hashes);
    EXPECT_EQ(WithoutPlayer(File("client.sav")), WithoutPlayer(File("host.sav")));
    ExpectPostedCommandsRan("client", 2, {"host", "client"});
    EXPECT_EQ(Value(Output("host"), "desyncs seen"), "0");
}

INSTANTIATE_TEST_SUITE_P(Default, WorldNetworkSimTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);

TEST_F(NetworkSimTest, AMachineWithOtherDataIsRefused)
{
    const std::filesystem::path other = m_Work / "other";
    std::string error;
    ASSERT_TRUE(WriteWorldFiles(BuildWorldFiles(GenerateWorldMap(2, EWorldSize::TINY)), other.string(), &error))
        << error;
    auto host = StartHost("--days 1 --clients 1");
    CSimProcess stranger(m_Work, "stranger", "--data '" + other.string() + "' " + Join() + TIMEOUT);
    EXPECT_EQ(stranger.Wait(), 4) << Output("stranger");
    EXPECT_NE(Output("stranger").find("other data"), std::string::npos) << Output("stranger");
}

TEST_F(NetworkSimTest, NetworkArgumentsAreChecked)
{
    const struct
    {
        const char* m_Name;
        std::string m_Arguments;
        const char* m_Message;
    } cases[] = {
        {"noport", "--host 127.0.0.1: --days 1", "bad value for --host"},
        {"joinport0", "--join 127.0.0.1:0", "bad value for --join"},
        {"joindays", Join() + "--days 3", "no --days or --load"},
        {"hours", Host() + "--days 1 --hours 2", "run on one machine only"},
        {"country", Host() + "--days 1 --country XYZ", "no country XYZ"},
    };
    for (const auto& c : cases)
    {
        CSimProcess process(m_Work, c.m_Name, Data() + c.m_Arguments + " " + TIMEOUT);
        EXPECT_EQ(process.Wait(), 2) << c.m_Name << ": " << Output(c.m_Name);
        EXPECT_NE(Output(c.m_Name).find(c.m_Message), std::string::npos) << c.m_Name << ": " << Output(c.m_Name);
    }
}
} // namespace
