// korvane-sim machines that vanish (kill -9) in the middle of a game over
// 127.0.0.1, on the tiny world: the host lets a silent machine go within the
// network's silence time (10 s) and plays on in step with the machine that
// stayed, and a machine whose host vanished stops with the code of a lost
// host instead of hanging. The test stops only the processes it started, by
// their pids.

#include "tools/worldgen/generated_world_fixture.h"
#include "tools/sim/sim_process.h"
#include "support/free_port.h"
#include "support/read_file.h"

#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace
{
constexpr const char* RUN_TIMEOUT = "--timeout 240";
// The silence time and what a loaded test machine may add to it.
constexpr double NOTICE_SECONDS = 15.0;
// How far the host may run ahead of its slowest client.
constexpr std::size_t HOST_LEAD_HOURS = 48;

class CVanishingSim : public CSimProcess
{
public:
    using CSimProcess::CSimProcess;
    // Gone at once, without a word to anyone.
    void Vanish()
    {
        kill(GetPid(), SIGKILL);
        Wait();
    }
};

class VanishingMachineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const SGeneratedWorld& world = GetGeneratedWorld(EWorldSize::TINY);
        ASSERT_TRUE(world.m_Written) << world.m_Error;
        m_Data = world.m_Folder / "data";
        m_Work = MakeTemporaryFolder("vanishing_machine_test");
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

    std::string Output(const std::string& name) const { return ReadFile(m_Work / (name + ".out")); }
    std::string File(const std::string& name) const { return ReadFile(m_Work / name); }
    std::size_t HashLines(const std::string& name) const { return SplitLines(File(name + ".hashes")).size(); }
    std::unique_ptr<CVanishingSim> Start(const std::string& name, const std::string& arguments) const
    {
        const std::string outputs = " --hash-every-hour '" + (m_Work / (name + ".hashes")).string() + "' " + RUN_TIMEOUT;
        return std::make_unique<CVanishingSim>(m_Work, name, "--data '" + m_Data.string() + "' " + arguments + outputs);
    }
    std::unique_ptr<CVanishingSim> StartHost(const std::string& arguments) const
    {
        auto host = Start("host", "--host 127.0.0.1:" + std::to_string(m_Port) + " --tcp-port 0 " + arguments);
        EXPECT_TRUE(WaitFor([&] { return Output("host").find("hosting on") != std::string::npos; }, 120.0))
            << Output("host");
        return host;
    }
    std::unique_ptr<CVanishingSim> Join(const std::string& name, const std::string& arguments) const
    {
        return Start(name, "--join 127.0.0.1:" + std::to_string(m_Port) + " " + arguments);
    }
    static bool WaitFor(const std::function<bool()>& done, double seconds)
    {
        const auto start = std::chrono::steady_clock::now();
        while (!done())
        {
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > seconds)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

    std::filesystem::path m_Data;
    std::filesystem::path m_Work;
    int m_Port = 0;
};

TEST_F(VanishingMachineTest, TheHostPlaysOnWithinSecondsOfAClientsVanishing)
{
    auto host = StartHost("--days 6 --clients 2 --name anna --country GER");
    auto vanishing = Join("vanishing", "--name bert --country ENG");
    // The machines join in turn: the one that vanishes is machine 2.
    ASSERT_TRUE(WaitFor([&] { return Output("vanishing").find("join seconds:") != std::string::npos; }, 120.0))
        << Output("vanishing");
    auto steady = Join("steady", "--name cleo --country SOV");
    ASSERT_TRUE(WaitFor([&] { return HashLines("vanishing") >= 24; }, 120.0)) << Output("vanishing");
    vanishing->Vanish();
    const std::size_t hoursAtVanishing = HashLines("vanishing");

    // The host lets the machine go within the silence time, and then runs
    // past the hours it may run ahead of it, which it could not reach while
    // it waited for the machine.
    ASSERT_TRUE(WaitFor([&] { return Output("host").find("\nmachine lost: 2 at ") != std::string::npos; },
                        NOTICE_SECONDS))
        << Output("host");
    ASSERT_TRUE(WaitFor([&] { return HashLines("host") > hoursAtVanishing + HOST_LEAD_HOURS + 12; }, 120.0))
        << "the host is still at hour " << HashLines("host") << ", the machine vanished at " << hoursAtVanishing;
    ASSERT_EQ(steady->Wait(), 0) << Output("steady");
    ASSERT_EQ(host->Wait(), 0) << Output("host");
    EXPECT_EQ(HashLines("host"), 6u * 24u);
    EXPECT_EQ(File("steady.hashes"), File("host.hashes"));
    EXPECT_EQ(OutputValue(Output("host"), "desyncs seen"), "0");
}

TEST_F(VanishingMachineTest, AClientStopsWithinSecondsOfItsHostsVanishing)
{
    auto host = StartHost("--days 6 --clients 1 --name anna --country GER");
    auto client = Join("client", "--name bert --country ENG");
    ASSERT_TRUE(WaitFor([&] { return HashLines("client") >= 24; }, 120.0)) << Output("client");
    host->Vanish();

    ASSERT_TRUE(WaitFor([&] { return client->HasExited(); }, NOTICE_SECONDS)) << Output("client");
    EXPECT_EQ(client->Wait(), 4) << Output("client");
    EXPECT_NE(Output("client").find("the connection to the host was lost"), std::string::npos) << Output("client");
}
} // namespace
