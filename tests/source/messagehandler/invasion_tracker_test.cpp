// The warning of enemy landings, watched through a recording shell: one
// message per enemy with every province threatened, enemies in index order,
// no repeat for a known course, a re-path holding back the warning, a new
// local country dropping the entries, and land owned but not held.

#include "source/orders/land_fixture.h"

#include "gamestate/current_game_state.h"
#include "messagehandler/invasion_tracker.h"
#include "messagehandler/message_handler.h"
#include "source/messagehandler/recording_shell.h"

namespace
{
class InvasionTrackerTest : public LandOrderTest
{
protected:
    void SetUp() override
    {
        LandOrderTest::SetUp();
        CCurrentGameState::SetInstance(nullptr);
        State().SetLocalTag(Ger());
        State().SetInGameIdler(&m_Shell);
        CMessageHandler::SetInstance(new CMessageHandler);
        CMessageHandler::GetInstance().ReadMessageTypes(script_test::MakeTextReader("INVADEDUS = { log = yes }"));
        DeclareWar(Ger(), Eng());
        DeclareWar(Ger(), Fra());
        DeclareWar(Eng(), Fra());
    }
    void TearDown() override
    {
        m_Units.Clear();
        CMessageHandler::SetInstance(nullptr);
        CCurrentGameState::SetInstance(nullptr);
        LandOrderTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }
    static CInvasionTracker& Tracker() { return State().GetInvasionTracker(); }
    // An army of the owner at sea, heading ashore onto the province.
    CUnit& Landing(const CCountryTag& owner, int province)
    {
        CUnit& army = Division(5, owner);
        army.SetPath({province}, true);
        return army;
    }
    std::vector<std::string> Warnings() const
    {
        std::vector<std::string> lines;
        for (const auto& message : m_Shell.m_Logged)
            lines.push_back(message->GetCountry().ToString() + " " + message->GetTextValue("ENEMY") + ": " +
                            message->GetTextValue("PROV"));
        return lines;
    }

    CRecordingShell m_Shell;
};
} // namespace

TEST_F(InvasionTrackerTest, OneWarningPerEnemyInIndexOrder)
{
    Landing(Fra(), 3);
    Landing(Eng(), 1);
    Landing(Eng(), 2);
    Landing(Eng(), 1);
    Tracker().Update();
    const std::vector<std::string> warnings = Warnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].substr(0, 4), "ENG ") << warnings[0];
    EXPECT_EQ(warnings[1].substr(0, 4), "FRA ") << warnings[1];
    const std::string both = m_Shell.m_Logged[0]->GetTextValue("PROV");
    EXPECT_NE(both.find(Province(1).GetName()), std::string::npos) << both;
    EXPECT_NE(both.find(Province(2).GetName()), std::string::npos) << both;
    EXPECT_EQ(both.find(Province(1).GetName()), both.rfind(Province(1).GetName())) << "each province once";
    EXPECT_EQ(m_Shell.m_Logged[0]->GetProvince(), &Province(1));
    EXPECT_EQ(m_Shell.m_Logged[0]->GetSecondCountry(), Ger());
    EXPECT_EQ(m_Shell.m_Logged[0]->GetTextValue("COUNTRY"), Ger().GetCountry()->GetName());

    Tracker().Update();
    EXPECT_EQ(m_Shell.m_Logged.size(), 2u) << "no new landing";
}

TEST_F(InvasionTrackerTest, KnownCoursesAndRePaths)
{
    CUnit& first = Landing(Eng(), 1);
    Tracker().Update();
    ASSERT_EQ(m_Shell.m_Logged.size(), 1u);
    // The same course set again raises nothing.
    first.SetPath({1}, true);
    Tracker().Update();
    EXPECT_EQ(m_Shell.m_Logged.size(), 1u);

    // A new landing, then a new path for a listed invader in the same hour:
    // the pending warning is not shown.
    CUnit& second = Landing(Eng(), 3);
    EXPECT_TRUE(Tracker().IsPending(Eng().GetIndex()));
    first.SetPath({2}, true);
    EXPECT_FALSE(Tracker().IsPending(Eng().GetIndex()));
    Tracker().Update();
    EXPECT_EQ(m_Shell.m_Logged.size(), 1u);
    EXPECT_EQ(Tracker().GetUnits(Eng().GetIndex()), (std::vector<CUnit*>{&first, &second}));

    // Units that stop landing leave the list; the entry stays for the next.
    first.CancelMovement(false);
    second.CancelMovement(false);
    Tracker().Update();
    EXPECT_TRUE(Tracker().GetUnits(Eng().GetIndex()).empty());
    Landing(Eng(), 2);
    Tracker().Update();
    EXPECT_EQ(m_Shell.m_Logged.size(), 2u);
}

TEST_F(InvasionTrackerTest, ANewLocalCountryDropsTheEntries)
{
    Tracker().Update();
    Landing(Eng(), 1);
    ASSERT_EQ(Tracker().GetUnits(Eng().GetIndex()).size(), 1u);
    State().SetLocalTag(Fra());
    Tracker().Update();
    EXPECT_TRUE(Tracker().GetUnits(Eng().GetIndex()).empty());
    EXPECT_TRUE(m_Shell.m_Logged.empty());
}

TEST_F(InvasionTrackerTest, LandOwnedButNotHeldIsNotInvaded)
{
    Province(4).ChangeController(Fra());
    CUnit& army = Landing(Eng(), 4);
    EXPECT_TRUE(army.IsAmphibiousLanding(false));
    EXPECT_FALSE(CInvasionTracker::IsInvader(army));
    Tracker().Update();
    EXPECT_TRUE(m_Shell.m_Logged.empty());
}
