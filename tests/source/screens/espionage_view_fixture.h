/*
 * Builds a generated world with a human player and a shell, and gives the tests short ways to
 * change the game and to read the view. The country helpers look the game up afresh at each call,
 * so they follow changes of ownership. The row and icon helpers read through m_View and need
 * MakeView or OpenView first. A click on the view only posts a command to the session; the game
 * changes when RunLastPosted executes it.
 */
#pragma once
// The intelligence screen on a small generated world, the player the first
// country that owns a province: the shell, the view made or opened, the
// player's presence in a country, and the commands the view posted.

#include "screen_world_fixture.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "frontend/connect_request.h"
#include "gamestate/human_player.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/spy_presence.h"
#include "map/province.h"
#include "net/session.h"
#include "net/session_endpoint.h"
#include "rules/defines.h"
#include "screens/espionage/espionage_country_item.h"
#include "screens/espionage/espionage_view.h"
#include "worldgen/espionage_writer.h"
#include "worldgen/menu_bar_writer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

class EspionageViewTest : public ScreenWorldTest
{
protected:
    std::vector<std::string> GetGuiFiles() const override { return {MENU_BAR_GUI_PATH, ESPIONAGE_GUI_PATH}; }

    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        // A fatal assertion in the base class returns from that function alone, so without this
        // check the set-up would go on with a world that was not made.
        if (HasFatalFailure())
            return;
        NewGameFromHistory();
        State().AddHumanPlayer(CHumanPlayer("Local", m_Session->GetMachineId(), false));
        State().SetLocalTag(PlayerCountry().GetTag());
        m_Shell = std::make_unique<CInGameIdler>(nullptr, m_Gui.get(), nullptr, false, SConnectRequest());
        m_Shell->SetSession(m_Session.get());
        // The group is a view of the live values, which tests write through, so a copy is kept for
        // TearDown.
        const auto defines = CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY);
        m_SavedDefines.assign(defines.begin(), defines.end());
    }
    void TearDown() override
    {
        // The defines are shared by the whole process and would carry over into the next test. The
        // copy is empty when SetUp stopped early.
        if (!m_SavedDefines.empty())
            std::copy(m_SavedDefines.begin(), m_SavedDefines.end(),
                      CDefines::GetInstance().GetGroup(CDefines::GROUP_COUNTRY).begin());
        // The view was built on the shell, and the shell holds raw pointers to the session and the
        // GUI, so each goes before what it uses.
        m_View.reset();
        m_Shell.reset();
        ScreenWorldTest::TearDown();
    }

    // The first country that owns a province.
    static CCountry& PlayerCountry()
    {
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->GetTag().GetIndex() != 0 && country->GetTag().IsReal() && country->Exists())
                return *country;
        // Without a match the country at position 1 stands in, so the caller gets a country that
        // may own nothing.
        return *State().GetCountries().at(1);
    }
    static CCountryTag PlayerTag() { return PlayerCountry().GetTag(); }
    // The other countries that own a province, by index.
    static std::vector<CCountry*> Others()
    {
        // Made anew at each call: after TakeProvinces the emptied country is missing and later
        // positions shift.
        std::vector<CCountry*> others;
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country->Exists() && country != &PlayerCountry())
                others.push_back(country);
        return others;
    }
    static void SetThreat(const CCountry& country, int raw)
    {
        // Raw values are thousandths, so 5000 is a threat of 5. It is stored in the player's
        // relation to the country.
        PlayerCountry().GetRelation(country.GetTag().GetIndex())->SetThreat(CFixedPoint::FromRaw(raw));
    }
    static void SetAllThreats(int raw)
    {
        // Countries without provinces are set too, unlike in Others.
        for (CCountry* country : State().GetCountries())
            if (country != nullptr && country != &PlayerCountry())
                SetThreat(*country, raw);
    }
    static CSpyPresence& PresenceIn(const CCountry& country)
    {
        // The player's spies in that country. Its spies in the player's country are in its own
        // presence, under the player's index.
        return *PlayerCountry().GetSpyPresence(country.GetTag().GetIndex());
    }
    // The country's provinces handed to another, so that it owns none.
    static void TakeProvinces(CCountry& from, const CCountry& to)
    {
        // Gathered first, since changing an owner alters the list being walked.
        std::vector<CProvince*> provinces;
        for (CProvince* province : from.GetOwnedProvinces())
            provinces.push_back(province);
        for (CProvince* province : provinces)
            province->ChangeOwner(to.GetTag());
    }

    CEspionageView& MakeView()
    {
        // The old view goes before the new one is built, so two never share the shell. References
        // to the old one dangle.
        m_View.reset();
        m_View = std::make_unique<CEspionageView>(*m_Shell);
        return *m_View;
    }
    CEspionageView& OpenView()
    {
        CEspionageView& view = MakeView();
        view.Show();
        return view;
    }
    std::vector<CCountryTag> ListedRows() const
    {
        std::vector<CCountryTag> tags;
        // A row of another type throws here, where RowOf passes over it.
        for (CStandardlistboxItem* row : m_View->GetCountryListBox()->GetOptions())
            tags.push_back(dynamic_cast<CEspionageCountryItem&>(*row).GetCountry());
        return tags;
    }
    CEspionageCountryItem* RowOf(const CCountryTag& tag) const
    {
        for (CStandardlistboxItem* row : m_View->GetCountryListBox()->GetOptions())
            if (auto* item = dynamic_cast<CEspionageCountryItem*>(row); item != nullptr && item->GetCountry() == tag)
                return item;
        return nullptr;
    }
    CIcon* OwnPriority() const { return m_View->GetOwnInfo()->FindIcon(CEspionageView::OWN_PRIORITY); }
    CIcon* TargetPriority() const { return m_View->GetTargetInfo()->FindIcon(CEspionageView::TARGET_PRIORITY); }
    // Runs the last command posted, as the session would on every machine.
    bool RunLastPosted() const
    {
        // The copy leaves the queue as it was, so a count no higher than at the last run means
        // nothing new was posted. After two clicks and one run, only the second command has been
        // executed.
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        if (commands.size() <= m_RunCount)
            return false;
        m_RunCount = commands.size();
        commands.back()->Execute();
        return true;
    }
    std::size_t PostedCount() const
    {
        // Commands that RunLastPosted has executed still count.
        CCommandList commands;
        m_Session->GetEndpoint().CopyWaitingCommands(commands);
        return commands.size();
    }

    std::unique_ptr<CInGameIdler> m_Shell;
    std::unique_ptr<CEspionageView> m_View;
    std::vector<std::int32_t> m_SavedDefines;
    mutable std::size_t m_RunCount = 0;
};
