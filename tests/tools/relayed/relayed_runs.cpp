// Machines that play through a bad network: korvane-sim as host and as
// clients on the tiny world (and the default one), every client's traffic
// through one lossy UDP relay (drop 3 % or 5 %, duplicate 2 %, reorder 5 %,
// delay 0 to 30 ms). The
// machines must end in step: every exit code 0, equal hashes for every hour,
// equal saves but for the player, equal digests, every client's posted
// commands executed on every machine, and every impairment seen by the
// relay. The driver records the pids of what it starts, bounds each process
// by a time-out, stops only those processes, and prints the outputs of a
// failed run. KORVANE_RELAYED_YEAR_DAYS shortens the year runs.

#include "support/child_process.h"
#include "support/free_port.h"
#include "support/read_file.h"
#include "tools/worldgen/generated_world_fixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int YEAR_DAYS = 365;
// Each process's time-out; the relay lives a little longer than the machines.
constexpr int PROCESS_SECONDS = 840;
constexpr int RELAY_SECONDS = PROCESS_SECONDS + 30;

int GetYearDays()
{
    const char* days = std::getenv("KORVANE_RELAYED_YEAR_DAYS");
    const int value = days != nullptr ? std::atoi(days) : 0;
    return value > 0 && value <= YEAR_DAYS ? value : YEAR_DAYS;
}

class RelayedRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Work = MakeTemporaryFolder("relayed_run_test");
        ASSERT_FALSE(m_Work.empty());
        m_HostPort = FindFreeUdpPort();
        m_RelayPort = FindFreeUdpPort();
        ASSERT_GT(m_HostPort, 0);
        ASSERT_GT(m_RelayPort, 0);
        ASSERT_NE(m_HostPort, m_RelayPort);
    }
    void TearDown() override
    {
        // A failed run keeps its outputs as the test's output.
        if (HasFailure())
            for (const std::string& name : m_Names)
                std::printf("---- %s ----\n%s\n", name.c_str(), Output(name).c_str());
        std::error_code error;
        if (!m_Work.empty())
            std::filesystem::remove_all(m_Work, error);
    }

    std::string File(const std::string& name) const { return ReadFile(m_Work / name); }
    std::string Output(const std::string& name) const { return File(name + ".out"); }

    std::unique_ptr<CChildProcess> StartSim(const std::string& name, const std::string& arguments)
    {
        m_Names.push_back(name);
        const std::string command = "'" + std::string(KORVANE_SIM_PATH) + "' --userdir '" +
                                    (m_Work / ("user_" + name)).string() + "' --data '" + m_Data.string() + "' " +
                                    arguments + " --save '" + (m_Work / (name + ".sav")).string() +
                                    "' --hash-every-hour '" + (m_Work / (name + ".hashes")).string() +
                                    "' --timeout " + std::to_string(PROCESS_SECONDS);
        return std::make_unique<CChildProcess>(command, m_Work / (name + ".out"));
    }
    std::unique_ptr<CChildProcess> StartRelay(const std::string& drop)
    {
        m_Names.push_back("relay");
        const std::string command = "'" + std::string(KORVANE_UDP_RELAY_PATH) + "' --listen 127.0.0.1:" +
                                    std::to_string(m_RelayPort) + " --forward 127.0.0.1:" +
                                    std::to_string(m_HostPort) +
                                    " --seed 122 --drop " + drop + " --duplicate 0.02 --reorder 0.05 --delay-ms 0-30"
                                    " --lifetime " +
                                    std::to_string(RELAY_SECONDS) + " --stats '" + (m_Work / "relay.stats").string() +
                                    "'";
        return std::make_unique<CChildProcess>(command, m_Work / "relay.out");
    }
    static bool WaitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < PROCESS_SECONDS * 10; ++i)
        {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    static void WaitForAll(std::vector<std::unique_ptr<CChildProcess>>& processes)
    {
        while (true)
        {
            bool running = false;
            for (const auto& process : processes)
            {
                if (!process->HasExited())
                    running = true;
                else if (process->Wait() != 0)
                {
                    for (const auto& other : processes)
                        other->Terminate();
                    return;
                }
            }
            if (!running)
                return;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }

    // The host and the clients through the relay for the days, the relay
    // dropping the share of datagrams; client i (machine i + 2) plays the
    // i-th country and posts its orders. The tiny world has three countries:
    // with three clients the host plays none.
    void Run(int clients, int days, EWorldSize size = EWorldSize::TINY, const std::string& drop = "0.03")
    {
        static const char* const COUNTRIES[] = {"ENG", "SOV", "GER"};
        ASSERT_LE(clients, 3);
        const SGeneratedWorld& world = GetGeneratedWorld(size);
        ASSERT_TRUE(world.m_Written) << world.m_Error;
        m_Data = world.m_Folder / "data";
        const auto start = std::chrono::steady_clock::now();
        auto relay = StartRelay(drop);
        auto host = StartSim("host", "--host 127.0.0.1:" + std::to_string(m_HostPort) + " --tcp-port 0 --days " +
                                         std::to_string(days) + " --clients " + std::to_string(clients) +
                                         " --name anna" + (clients < 3 ? " --country GER" : ""));
        ASSERT_TRUE(WaitFor([&] { return Output("host").find("hosting on") != std::string::npos || host->HasExited(); }));
        ASSERT_FALSE(host->HasExited());
        std::vector<std::unique_ptr<CChildProcess>> machines;
        for (int i = 0; i < clients; ++i)
        {
            const std::string name = "client" + std::to_string(i + 2);
            machines.push_back(StartSim(name, "--join 127.0.0.1:" + std::to_string(m_RelayPort) + " --name player" +
                                                  std::to_string(i + 2) + " --country " + COUNTRIES[i] +
                                                  " --client-orders"));
            // One at a time, so that client i is machine i + 2.
            const auto joined = [&] { return Output(name).find("join seconds:") != std::string::npos; };
            WaitFor([&] { return joined() || machines.back()->HasExited() || host->HasExited(); });
            ASSERT_TRUE(joined()) << name;
        }
        // A machine that fails ends the run: the others are stopped rather
        // than left to their time-outs.
        machines.push_back(std::move(host));
        WaitForAll(machines);
        for (int i = 0; i < clients; ++i)
            EXPECT_EQ(machines[i]->Wait(), 0) << "client" << i + 2;
        EXPECT_EQ(machines.back()->Wait(), 0) << "host";
        relay->Terminate();
        EXPECT_EQ(relay->Wait(), 0) << "relay";
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("wall seconds: %.1f\n", seconds);
        std::printf("host hours per second: %s\n", OutputValue(Output("host"), "hours per second").c_str());
        std::printf("client lag hours largest: %s\n",
                    OutputValue(Output("host"), "client lag hours largest").c_str());
        std::printf("relay:\n%s", File("relay.stats").c_str());
        ExpectInStep(clients, days);
    }

    void ExpectInStep(int clients, int days)
    {
        const std::string hashes = File("host.hashes");
        EXPECT_EQ(SplitLines(hashes).size(), static_cast<std::size_t>(days) * 24u);
        const std::string save = SaveWithoutPlayer(File("host.sav"));
        EXPECT_FALSE(save.empty());
        std::vector<std::string> machines = {"host"};
        for (int i = 0; i < clients; ++i)
            machines.push_back("client" + std::to_string(i + 2));
        for (const std::string& machine : machines)
        {
            EXPECT_EQ(File(machine + ".hashes"), hashes) << machine;
            EXPECT_EQ(SaveWithoutPlayer(File(machine + ".sav")), save) << machine;
            for (const char* key : {"commands executed", "command digest", "last hash"})
            {
                EXPECT_FALSE(OutputValue(Output(machine), key).empty()) << machine << " " << key;
                EXPECT_EQ(OutputValue(Output(machine), key), OutputValue(Output("host"), key)) << machine << " " << key;
            }
        }
        // Not one command lost: what each client posted ran, or was refused
        // as the rules' repeated orders may be, on the host and on every
        // machine that was there before it (a machine that joined later took
        // the first commands up with the game), or the host refused it on
        // arrival (an answer late for what it answered), and so did no machine.
        for (int i = 0; i < clients; ++i)
        {
            const std::string client = "client" + std::to_string(i + 2);
            const std::string posted = OutputValue(Output(client), "commands posted");
            EXPECT_FALSE(posted.empty()) << client;
            const std::string from = "from machine " + std::to_string(i + 2);
            const long long dropped = std::atoll(OutputValue(Output("host"), "dropped on arrival " + from).c_str());
            for (int seer = 0; seer <= i + 1; ++seer)
            {
                const std::string& seen = Output(machines[seer]);
                EXPECT_EQ(std::atoll(OutputValue(seen, "executed " + from).c_str()) +
                              std::atoll(OutputValue(seen, "refused " + from).c_str()) + dropped,
                          std::atoll(posted.c_str()))
                    << client << " as seen by " << machines[seer];
            }
        }
        EXPECT_EQ(OutputValue(Output("host"), "desyncs seen"), "0");
        // The network was bad: every impairment happened.
        const std::string stats = File("relay.stats");
        for (const char* key : {"dropped", "duplicated", "reordered", "delayed"})
        {
            const std::size_t at = stats.find(std::string(key) + "=");
            ASSERT_NE(at, std::string::npos) << key;
            EXPECT_GT(std::atoll(stats.c_str() + at + std::string(key).size() + 1), 0) << key;
        }
    }

    std::filesystem::path m_Data;
    std::filesystem::path m_Work;
    int m_HostPort = 0;
    int m_RelayPort = 0;
    std::vector<std::string> m_Names;
};

TEST_F(RelayedRunTest, ThirtyDaysOfTwoMachines)
{
    Run(1, 30);
}

// The default world with the computer playing its many countries, through
// a worse network.
TEST_F(RelayedRunTest, TenDaysOfTwoMachinesOnTheDefaultWorld)
{
    Run(1, 10, EWorldSize::DEFAULT, "0.05");
}

TEST_F(RelayedRunTest, YearOfTwoMachines)
{
    Run(1, GetYearDays());
}

TEST_F(RelayedRunTest, YearOfFourMachines)
{
    Run(3, GetYearDays());
}
} // namespace
