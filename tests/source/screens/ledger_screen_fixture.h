#pragma once
// The statistics ledger's tests on a generated world: the ledger's interface
// files, a human player on this machine with the given country, the
// remembered sorts cleared, and a game screen to open the ledger on.

#include "application/in_game_idler.h"
#include "frontend/connect_request.h"
#include "gamestate/human_player.h"
#include "screens/ledger/statistics_ledger.h"
#include "worldgen/ledger_military_writer.h"
#include "worldgen/ledger_writer.h"

#include "screen_world_fixture.h"

#include <memory>
#include <string>
#include <vector>

class LedgerScreenTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {LEDGER_GUI_PATH, LEDGER_MILITARY_GUI_PATH}; }

    // The player, the cleared sorts and the game screen; called by a
    // suite's SetUp once its world is ready.
    void PlayAs(const CCountryTag& player)
    {
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(player);
        for (int page = 0; page < CStatisticsLedger::PAGE_COUNT; ++page)
            State().SetLedgerSlot(page, "", false);
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
    }
    void TearDown() override
    {
        m_Ledger.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    CStatisticsLedger& OpenLedger(int page)
    {
        m_Ledger.reset();
        m_Ledger = std::make_unique<CStatisticsLedger>(*m_Shell, m_Gui.get(), m_Graphics.get(), nullptr, page,
                                                       CStatisticsLedger::TOP_COLOUR_TYPE);
        m_Ledger->Show();
        return *m_Ledger;
    }

    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CStatisticsLedger> m_Ledger;
};
