#pragma once
// The staged setup on the province fixture: GER held by players 1 and 3
// (this machine is player 1, the host), ENG by player 2, SOV by no one; the
// mode started, in stage 0.

#include "source/script/province_effect_fixture.h"

#include "commands/command_registry.h"
#include "gamestate/human_player.h"
#include "gamestate/session_door.h"
#include "messagehandler/message_handler.h"
#include "net/command.h"
#include "net/session.h"
#include "stagedsetup/staged_setup_manager.h"
#include "support/local_session.h"

#include <memory>
#include <string>

namespace staged_setup_test
{
constexpr int HOST_PLAYER = CCommand::HOST_MACHINE_ID;
constexpr int ENGLISH_PLAYER = 2;
constexpr int SECOND_GERMAN_PLAYER = 3;

class StagedSetupTest : public province_effect_test::ProvinceEffectTest
{
protected:
    void SetUp() override
    {
        ProvinceEffectTest::SetUp();
        RegisterCommandPrototypes();
        m_Session = MakeLocalSession();
        m_Held = std::make_unique<CHeldSession>(m_Session.get());
        AddPlayer("Anna", HOST_PLAYER, "GER");
        AddPlayer("Bert", ENGLISH_PLAYER, "ENG");
        AddPlayer("Carl", SECOND_GERMAN_PLAYER, "GER");
        Manager().Reset();
        m_MessagesEnabled = CMessageHandler::GetInstance().IsEnabled();
    }
    void TearDown() override
    {
        Manager().Reset();
        CMessageHandler::GetInstance().SetEnabled(m_MessagesEnabled);
        m_Held.reset();
        m_Session.reset();
        ProvinceEffectTest::TearDown();
    }

    static CStagedSetupManager& Manager() { return CStagedSetupManager::GetInstance(); }
    void AddPlayer(const std::string& name, int id, const char* country)
    {
        CHumanPlayer player(name, id, false);
        player.SetCountry(Tag(country));
        State().AddHumanPlayer(player);
    }
    // The mode started from the settings file (none by default), in stage 0.
    static void StartMode(const std::string& settings = std::string())
    {
        Manager().SetActive(true);
        Manager().Start(settings);
    }
    // Validated as from the sender and, when valid, executed.
    static bool Run(CCommand& command, int sender)
    {
        command.SetSender(sender);
        if (!command.IsValid())
            return false;
        command.Execute();
        return true;
    }
    // The text written under the path of the virtual file system.
    void WriteData(const std::string& path, const std::string& text) const { WriteReal(m_Base / path, text); }

    std::unique_ptr<CSession> m_Session;
    std::unique_ptr<CHeldSession> m_Held;
    bool m_MessagesEnabled = true;
};
} // namespace staged_setup_test
