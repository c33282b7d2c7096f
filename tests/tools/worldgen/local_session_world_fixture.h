#pragma once
// A loaded world played through a local session: this machine's identity
// and the command classes filed before the load, a session of the local mode
// made after it, and a view without a screen that carries the session as
// the current view. Subclasses add their own steps around these.

#include "commands/command_registry.h"
#include "gamestate/current_game_state.h"
#include "loaded_world_fixture.h"
#include "persistence/id_registry.h"
#include "support/local_session.h"
#include "support/test_screen.h"

#include <memory>

class LocalSessionWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override
    {
        CIdRegistry::GetInstance().SetMachineId(0, 1);
        RegisterCommandPrototypes();
    }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Session = MakeLocalSession();
        m_View.SetSession(m_Session.get());
        CTestScreen::SetCurrent(&m_View);
    }
    void TearDown() override
    {
        CGameState::SetThreadSetting(0);
        CTestScreen::SetCurrent(nullptr);
        m_Session.reset();
        LoadedWorldTest::TearDown();
    }

    static CCurrentGameState& State() { return CCurrentGameState::Get(); }

    std::unique_ptr<CSession> m_Session;
    CTestScreen m_View;
};
