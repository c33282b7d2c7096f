/*
 * Sets up a running game with an open diplomacy screen and gives tests the means to pick countries
 * and technology fields, press action rows and read the resulting dialogs and log. Setup goes from
 * game state to shell to view, since each is built on the one before, and teardown goes the other
 * way. The sharing cost is process-wide state, so it is saved and put back around each test.
 * Searches for a country, a row or a dialog give null when nothing fits, so a test asserts the
 * result before using it.
 */
#pragma once
// The diplomacy screen on the tiny generated world, built from its interface
// on the recording device, with its request dialogs: the player is the first
// country that owns a province, on the first day of 1936, sharing costing
// influence as in the generated defines.

#include "screens/diplomacy/diplomacy_view.h"

#include "screen_world_fixture.h"
#include "worldgen/request_dialogs_writer.h"

#include "application/in_game_idler.h"
#include "application/orv_dialog.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/declare_war_action.h"
#include "diplomacy/diplomatic_action_command.h"
#include "diplomacy/expeditionary_force_action.h"
#include "diplomacy/licence_technology_action.h"
#include "diplomacy/nap_action.h"
#include "diplomacy/share_technology_action.h"
#include "diplomacy/trade_action.h"
#include "frontend/connect_request.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/technology.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "screens/continent_buttons.h"
#include "screens/decision_entry.h"
#include "screens/diplomacy/diplomatic_action_item.h"
#include "screens/diplomacy/diplomatic_request_dialog.h"
#include "screens/diplomacy/expeditionary_force_dialog.h"
#include "screens/diplomacy/licence_request_dialog.h"
#include "screens/diplomacy/request_dialogs.h"
#include "screens/diplomacy/share_technology_dialog.h"
#include "screens/diplomacy/trade_request_dialog.h"
#include "screens/diplomacy/war_goal_dialog.h"
#include "script/decision.h"
#include "support/temp_folder.h"
#include "vfs/virtual_file_system.h"
#include "worldgen/diplomacy_screen_writer.h"
#include "worldgen/espionage_writer.h"
#include "worldgen/menu_bar_writer.h"
#include "worldgen/panel_widget_writer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>


class DiplomacyActionsFixture : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override
    {
        return {MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH, DIPLOMACY_SCREEN_GUI_PATH, PANEL_WIDGET_GUI_PATH,
                REQUEST_DIALOGS_GUI_PATH};
    }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A fatal assertion in the base setup only leaves that function, so without this check the
        // code below would run on a half-built world.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(Player().GetTag());
        State().SetDate(COrvDate("1936.1.1.12"));
        // Sharing costs influence, as in the generated defines.
        ShareCost() = 2000;
        // The view keeps working through this shell, so the shell and its session must be in place
        // before the view is built.
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
        m_View = std::make_unique<CDiplomacyView>(*m_Shell);
        m_View->Show();
    }
    void TearDown() override
    {
        // Runs even when setup stopped early; the saved value dates from construction, so there is
        // always one to restore.
        ShareCost() = m_SavedCost;
        // The view goes before the shell it was built on, and both go before the base takes down
        // the world.
        m_View.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    // Returns a reference into the shared defines, so assigning to it changes the cost for all
    // code that reads them. The number is the raw fixed-point value.
    static std::int32_t& ShareCost()
    {
        return CDefines::GetInstance().GetGroup(
            CDefines::GROUP_DIPLOMACY)[static_cast<std::size_t>(EDiplomacyDefine::SHARE_TECH_INFLUENCE_COST)];
    }

    static std::vector<CCountry*> Landed() { return LandedCountries(); }
    // Looked up afresh on each call, so a test that changes who owns land can change the player.
    // At least one country must own a province.
    static CCountry& Player() { return *Landed().front(); }
    // A member of the player's faction.
    static CCountry* Ally()
    {
        // Factions are compared by address. A player without a valid faction has no ally, even if
        // another country returns the same faction object.
        for (CCountry* country : Landed())
            if (country != &Player() && Player().GetFaction().IsValid() &&
                &country->GetFaction() == &Player().GetFaction())
                return country;
        return nullptr;
    }
    // A landed country outside the player's faction.
    static CCountry* Stranger()
    {
        for (CCountry* country : Landed())
            if (country != &Player() && &country->GetFaction() != &Player().GetFaction())
                return country;
        return nullptr;
    }
    // Counts from 0 over valid theoretical categories only: for nth 1 the first match lowers it to
    // 0 and the second is returned. With too few matches it falls back to category 0, which may
    // not be theoretical.
    static const CTechnologyCategory& Theory(int nth)
    {
        const CTechnologyDataBase& technologies = CTechnologyDataBase::GetInstance();
        for (int index = 0; index < technologies.GetCategoryCount(); ++index)
            if (technologies.GetCategory(index)->IsValid() && technologies.GetCategory(index)->IsTheoretical() &&
                nth-- == 0)
                return *technologies.GetCategory(index);
        return *technologies.GetCategory(0);
    }
    static const CTechnologyCategory& Practice()
    {
        const CTechnologyDataBase& technologies = CTechnologyDataBase::GetInstance();
        for (int index = 0; index < technologies.GetCategoryCount(); ++index)
            if (technologies.GetCategory(index)->IsValid() && !technologies.GetCategory(index)->IsTheoretical())
                return *technologies.GetCategory(index);
        return *technologies.GetCategory(0);
    }

    // The pointers belong to the list and last until it is rebuilt; tests compare them to see
    // whether rows were kept.
    std::vector<CDiplomaticActionItem*> ActionRows() const
    {
        std::vector<CDiplomaticActionItem*> rows;
        for (CStandardlistboxItem* row : m_View->GetActionList()->GetOptions())
            rows.push_back(dynamic_cast<CDiplomaticActionItem*>(row));
        return rows;
    }
    // The value separates the two forms of one action: for sharing, true proposes it and false
    // cancels it.
    CDiplomaticActionItem* RowOf(int type, bool value) const
    {
        for (CDiplomaticActionItem* row : ActionRows())
            if (row->GetAction().GetActionType() == type && row->GetAction().GetValue() == value)
                return row;
        return nullptr;
    }
    CShareTechnologyDialog* OpenShareDialog() const
    {
        CDiplomaticActionItem* share = RowOf(TOKEN_share_technology, true);
        if (share == nullptr)
            return nullptr;
        const std::size_t before = m_Shell->GetUpdateables().size();
        share->Select();
        // An earlier dialog may still be last in the list, so only growth proves that this press
        // opened one.
        if (m_Shell->GetUpdateables().size() == before)
            return nullptr;
        return dynamic_cast<CShareTechnologyDialog*>(m_Shell->GetUpdateables().back().m_Updateable);
    }
    static std::vector<CCategoryItem*> CategoryRows(const CShareTechnologyDialog& dialog)
    {
        std::vector<CCategoryItem*> rows;
        for (CStandardlistboxItem* row : dialog.GetList()->GetOptions())
            rows.push_back(dynamic_cast<CCategoryItem*>(row));
        return rows;
    }
    // Counts matching lines in the whole collected log, so a test clears the log first to count
    // from a given point.
    int LogLinesWith(const std::string& piece) const
    {
        return static_cast<int>(std::count_if(m_Log.begin(), m_Log.end(), [&piece](const SWorldLogLine& line) {
            return line.m_Text.find(piece) != std::string::npos;
        }));
    }
    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CDiplomacyView> m_View;
    // Initialised at construction, before setup overwrites the cost.
    int m_SavedCost = ShareCost();
};

