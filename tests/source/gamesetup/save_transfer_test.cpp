// The saved-game transfer's records apart from the screen: who holds the
// chosen saved game after the machines' reports, and the checksum of the
// bytes sent, which must be the file checksum a receiver takes of them.

#include "gamesetup/save_holders.h"
#include "gamesetup/save_transfer.h"

#include "files/version.h"
#include "support/temp_folder.h"
#include "vfs/byte_buffer.h"
#include "vfs/virtual_file_system.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace
{
constexpr std::int32_t SENT = 0x12345678;
constexpr int ANNA = 7;
constexpr int BERT = 8;

// One step of what a setup hears: the host's expectation, a report, a
// failed transfer, a leaver or a new choice.
struct SStep
{
    enum EKind
    {
        EXPECT,
        REPORT,
        FAIL,
        FORGET,
        CLEAR,
    } m_Kind;
    int m_Player = ANNA;
    bool m_Loaded = true;
    std::int32_t m_Checksum = SENT;
};

SStep Expect() { return {SStep::EXPECT}; }
SStep Loaded(int player, std::int32_t checksum = SENT) { return {SStep::REPORT, player, true, checksum}; }
SStep NotLoaded(int player) { return {SStep::REPORT, player, false, 0}; }
SStep Unreachable(int player) { return {SStep::FAIL, player}; }
SStep Leaves(int player) { return {SStep::FORGET, player}; }
SStep NewChoice() { return {SStep::CLEAR}; }

void Apply(CSaveHolders& holders, const SStep& step)
{
    switch (step.m_Kind)
    {
    case SStep::EXPECT: holders.Expect(step.m_Checksum); return;
    case SStep::REPORT: holders.Report(step.m_Player, step.m_Loaded, step.m_Checksum); return;
    case SStep::FAIL: holders.Fail(step.m_Player); return;
    case SStep::FORGET: holders.Forget(step.m_Player); return;
    case SStep::CLEAR: holders.Clear(); return;
    }
}
} // namespace

TEST(SaveHolders, APlayerHoldsTheGameWhileItsLatestReportIsALoadOfTheBytesSent)
{
    using EHolding = CSaveHolders::EHolding;
    const struct
    {
        const char* m_Case;
        std::vector<SStep> m_Steps;
        EHolding m_Anna;
    } cases[] = {
        {"no report yet", {Expect()}, EHolding::UNKNOWN},
        {"loaded the bytes sent", {Expect(), Loaded(ANNA)}, EHolding::HOLDS},
        {"loaded other bytes", {Expect(), Loaded(ANNA, SENT + 1)}, EHolding::FAILED},
        {"its load failed", {Expect(), NotLoaded(ANNA)}, EHolding::FAILED},
        {"a later load succeeds", {Expect(), NotLoaded(ANNA), Loaded(ANNA)}, EHolding::HOLDS},
        {"a later load fails", {Expect(), Loaded(ANNA), NotLoaded(ANNA)}, EHolding::FAILED},
        {"the transfer to it failed", {Expect(), Unreachable(ANNA)}, EHolding::FAILED},
        {"another player's report", {Expect(), Loaded(BERT), NotLoaded(BERT)}, EHolding::UNKNOWN},
        // A report that comes before the offer is judged once the offer is known.
        {"reported before the offer", {Loaded(ANNA)}, EHolding::UNKNOWN},
        {"then the offer", {Loaded(ANNA), Expect()}, EHolding::HOLDS},
        {"left the setup", {Expect(), Loaded(ANNA), Leaves(ANNA)}, EHolding::UNKNOWN},
        {"a new choice", {Expect(), Loaded(ANNA), NewChoice(), Expect()}, EHolding::UNKNOWN},
    };
    for (const auto& test : cases)
    {
        CSaveHolders holders;
        for (const SStep& step : test.m_Steps)
            Apply(holders, step);
        EXPECT_EQ(holders.GetHolding(ANNA), test.m_Anna) << test.m_Case;
        EXPECT_EQ(holders.Holds(ANNA), test.m_Anna == EHolding::HOLDS) << test.m_Case;
    }
}

TEST(SaveHolders, AReportAnswersWhatThePlayerNowHolds)
{
    CSaveHolders holders;
    holders.Expect(SENT);
    EXPECT_EQ(holders.Report(ANNA, false, 0), CSaveHolders::EHolding::FAILED);
    EXPECT_EQ(holders.Report(ANNA, true, SENT), CSaveHolders::EHolding::HOLDS);
    holders.Clear();
    EXPECT_FALSE(holders.GetExpected().has_value());
}

class SaveChecksum : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.IsMade());
        ASSERT_TRUE(CVirtualFileSystem::Initialise());
        ASSERT_TRUE(CVirtualFileSystem::Mount(m_Folder.GetPath().string()));
    }
    void TearDown() override { CVirtualFileSystem::Shutdown(); }

    CTempFolder m_Folder{"save_checksum"};
};

// Both sums wrap at the modulus only past it; bytes of 128 and above count
// as they are. A receiver compares the two, so they must agree to the bit.
TEST_F(SaveChecksum, TheBytesSentSumAsTheFileOfThem)
{
    const struct
    {
        const char* m_Case;
        std::string m_Bytes;
    } cases[] = {
        {"empty", ""},
        {"text", "date = \"1939.9.1\"\nplayer = \"GER\"\n"},
        {"high bytes", std::string("\xA7Y\xFF\x80\x00\x01", 6)},
        {"sums past the modulus", std::string(70000, '\xFF')},
        {"first sum lands on the modulus", std::string(257, '\xFF')},
    };
    for (const auto& test : cases)
    {
        const std::string name = std::string(test.m_Case) + ".kvnr";
        std::ofstream(m_Folder.GetPath() / name, std::ios::binary) << test.m_Bytes;
        const CByteBuffer bytes(test.m_Bytes.data(), test.m_Bytes.size());
        EXPECT_EQ(GetSaveChecksum(bytes), GetFileChecksum(name)) << test.m_Case;
    }
    EXPECT_NE(GetSaveChecksum(CByteBuffer("ab", 2)), GetSaveChecksum(CByteBuffer("ba", 2)))
        << "the order of the bytes counts";
}
