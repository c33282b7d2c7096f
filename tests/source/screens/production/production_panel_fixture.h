/*
 * Sets up a session with one human player on a generated world and lets tests read what a panel
 * posted and what its windows show. SetUp adds the player before tying him to the country at index
 * 1, then builds the shell and joins it to the session. A derived fixture builds its panel on
 * m_Shell after that, and destroys it before calling this TearDown. Nothing here runs a posted
 * command: Posted and PostedCount copy the session's waiting list into m_Commands, so what they
 * report adds up over a test.
 */
#pragma once
// The production screen's panels on the tiny generated world, built from
// the world's interface on the recording device, for a human player of the
// second country: the commands they post, and the texts, visibility and
// state of their elements.

#include "application/in_game_idler.h"
#include "country/country.h"
#include "frontend/connect_request.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/gui_text_box.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "screens/production/staged_setup_costs.h"
#include "screens/production/unit_build_panel.h"
#include "source/screens/screen_world_fixture.h"
#include "worldgen/division_designer_writer.h"
#include "worldgen/gui_writer.h"
#include "worldgen/production_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// A staged setup that runs, with a fixed budget and prices: 4 IC and 1
// manpower a unit, 4 and 1 a brigade of a division.
class CTestStagedSetup final : public CStagedSetupCosts
{
public:
    bool IsActive() const override { return true; }
    // One budget for all countries; the tag is ignored.
    int GetRemainingBudget(const CCountryTag&) const override { return m_Budget; }
    CFixedPoint GetUnitICCost(const CCountryTag&, const CSubUnitDefinition&, int) const override
    {
        return CFixedPoint(4);
    }
    CFixedPoint GetUnitManpowerCost(const CCountryTag&, const CSubUnitDefinition&) const override
    {
        return CFixedPoint(1);
    }
    CFixedPoint GetBrigadeListICCost(const CCountryTag&,
                                     const std::vector<const CSubUnitDefinition*>& brigades) const override
    {
        // Three brigades cost 12 IC, and an empty list costs nothing.
        return CFixedPoint(4 * static_cast<int>(brigades.size()));
    }
    CFixedPoint GetBrigadeListManpower(const CCountryTag&,
                                       const std::vector<const CSubUnitDefinition*>& brigades) const override
    {
        return CFixedPoint(static_cast<int>(brigades.size()));
    }
    // Public and not constant, so that a test can set another budget.
    int m_Budget = 100;
};

class ProductionPanelTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {DIALOG_GUI_PATH, PRODUCTION_GUI_PATH, DIVISION_DESIGNER_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        // The player has to be in the game before FindHumanPlayer looks him up two lines on.
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(State().GetCountries().at(1)->GetTag());
        State().FindHumanPlayer(m_Session->GetMachineId()).SetCountry(State().GetLocalTag());
        Country().SetTotalIC(60);
        Country().SetManpower(CFixedPoint(100000));
        // The shell gets the interface and the session as plain pointers and does not own them.
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
    }
    void TearDown() override
    {
        // Goes before the base TearDown, as it points to the base's interface and session.
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    static CCountry& Country() { return *State().GetCountries().at(1); }

    // Finds the waiting commands of one type, in the order of the waiting list. The pointers lead
    // into m_Commands, so the next call of Posted or PostedCount leaves them dangling; use them
    // before that.
    template <class T>
    std::vector<const T*> Posted() const
    {
        m_Commands.clear();
        m_Session->GetEndpoint().CopyWaitingCommands(m_Commands);
        std::vector<const T*> found;
        for (const std::unique_ptr<CCommand>& command : m_Commands)
            if (const auto* typed = dynamic_cast<const T*>(command.get()))
                found.push_back(typed);
        return found;
    }
    std::size_t PostedCount() const
    {
        m_Commands.clear();
        m_Session->GetEndpoint().CopyWaitingCommands(m_Commands);
        return m_Commands.size();
    }

    // Tries a text box, then a labelled button, then an instant text box. A missing window or
    // element gives a text in angle brackets, so that a failed comparison says what was not found.
    static std::string Text(const CWindow* window, const char* name)
    {
        if (window == nullptr)
            return "<no window>";
        if (const CGuiTextBox* box = window->FindTextBox(name))
            return box->GetShownText();
        // The cast of a null pointer is null, so a name that is no button simply falls through to
        // the next kind.
        if (const auto* label = dynamic_cast<const CLabelledButton*>(window->FindButton(name)))
            return label->GetLabelText();
        if (const CInstantTextBox* text = window->FindInstantTextBox(name))
            return text->GetShownText();
        return "<no " + std::string(name) + ">";
    }
    // An element that does not exist counts as not shown.
    static bool IsShown(const CWindow* window, const char* name)
    {
        const CGuiObject* element = FindWindowElement(window, name);
        return element != nullptr && element->IsVisible();
    }
    // The window must not be null here, unlike in Text. A missing button, or an element of another
    // class, counts as not enabled.
    static bool IsEnabled(const CWindow* window, const char* name)
    {
        const auto* button = dynamic_cast<const CButton*>(window->FindButton(name));
        return button != nullptr && !button->IsDisabled();
    }

    std::unique_ptr<CInGameIdler> m_Shell;
    // Mutable because the const readers above refill it.
    mutable CCommandList m_Commands;
};
