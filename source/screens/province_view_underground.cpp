// The province window's underground actions: which province they are for,
// the sub-window's frame refresh and the handlers that post the
// underground's commands for the shown province or every selected one that
// qualifies. In the staged setup the one button builds or destroys an
// underground for setup points instead.

#include "screens/province_view.h"

#include "application/in_game_idler.h"
#include "commands/rebel_commands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/window.h"
#include "map/building.h"
#include "map/map_lookups.h"
#include "map/province.h"
#include "map/selectable.h"
#include "net/session.h"
#include "rules/defines.h"
#include "screens/province_view_figures.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
// Keeps the underground panel in step with the game and turns its clicks into commands.
// UpdateUnderground picks the province the panel stands for and ShowUndergroundPanel sets its
// buttons, icons and figures from it. The handlers check their conditions again before posting,
// for the shown province when at most one object is selected and otherwise for each selected
// province that qualifies. The mission frame is the state shared between refresh and clicks: the
// refresh reads it from the province, and a click steps it before PostMission sends it. In the
// staged setup, posts go through the setup hooks instead of the session.
CProvince* SelectedProvince(CSelectable* object)
{
    return object != nullptr && object->GetSelectableType() == CSelectable::TYPE_PROVINCE
               ? dynamic_cast<CProvince*>(object)
               : nullptr;
}

// Needs a standing underground as well as a matching owner, so an owner tag without an underground
// does not count.
bool IsRunBy(const CProvince& province, const CCountryTag& country)
{
    return province.HasUnderGround() && province.GetUndergroundOwner().GetIndex() == country.GetIndex();
}

void SwitchButton(CWindow* window, const char* name, bool enabled)
{
    auto* button = window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
    if (button == nullptr)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

// Works in both directions, hiding the element when shown is false. It calls Show or Hide only on
// a real change, and a missing element is ignored.
void ShowIfHidden(CWindow* window, const char* name, bool shown)
{
    CGuiObject* element = window != nullptr ? window->FindElement(name) : nullptr;
    if (element == nullptr || element->IsVisible() == shown)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}
} // namespace

// Chooses the province that the panel describes, or null when the panel should be hidden. With
// several objects selected, the first province in selection order that qualifies stands for all of
// them; otherwise it is the province the window shows.
CProvince* CProvinceView::GetUndergroundProvince() const
{
    const CCountry* player = GetPlayer();
    if (player == nullptr)
        return nullptr;
    const bool setup = Setup().IsActive();
    const CCountryTag tag = player->GetTag();
    if (m_Shell.GetSelectionCount() > 1)
    {
        for (CSelectable* object : m_Shell.GetSelection())
        {
            CProvince* province = SelectedProvince(object);
            if (province == nullptr)
                continue;
            const bool supported = player->CanSupportUndergroundIn(*province, false);
            // Support alone is enough in the setup, where an underground may still have to be
            // built. Outside it an underground must already stand, run by the player or in a
            // province the player can support.
            if ((setup && supported) || IsRunBy(*province, tag) || (province->HasUnderGround() && supported))
                return province;
        }
        return nullptr;
    }
    CProvince* shown = GetProvince();
    if (shown == nullptr)
        return nullptr;
    const bool supported = player->CanSupportUndergroundIn(*shown, false);
    if (setup)
        return supported ? shown : nullptr;
    return shown->HasUnderGround() && (IsRunBy(*shown, tag) || supported) ? shown : nullptr;
}

// With several objects selected the argument is not used: one selected province that passes is
// enough to enable the button. The test is the same as in OnSpawnPartisan, so an enabled button
// has at least one command to post; change both together.
bool CProvinceView::CanSpawnPartisans(const CProvince& province) const
{
    const CCountry* player = GetPlayer();
    if (player == nullptr)
        return false;
    if (m_Shell.GetSelectionCount() <= 1)
        return player->CanSpawnPartisans(province);
    for (CSelectable* object : m_Shell.GetSelection())
        if (const CProvince* selected = SelectedProvince(object))
            if (IsRunBy(*selected, player->GetTag()) && player->CanSpawnPartisans(*selected))
                return true;
    return false;
}

// Follows CanSpawnPartisans with the rule for spreading, and has to match OnSpawnUnderground in
// the same way.
bool CProvinceView::CanSpawnUnderground(const CProvince& province) const
{
    const CCountry* player = GetPlayer();
    if (player == nullptr)
        return false;
    if (m_Shell.GetSelectionCount() <= 1)
        return player->CanSpreadUnderground(province);
    for (CSelectable* object : m_Shell.GetSelection())
        if (const CProvince* selected = SelectedProvince(object))
            if (IsRunBy(*selected, player->GetTag()) && player->CanSpreadUnderground(*selected))
                return true;
    return false;
}

void CProvinceView::UpdateUnderground()
{
    CWindow* panel = FindSubWindow(UNDERGROUND);
    CProvince* province = GetUndergroundProvince();
    // The setup button is hidden separately from the panel, so both have to be handled when there
    // is no province to act on.
    if (panel == nullptr || province == nullptr)
    {
        if (panel != nullptr && panel->IsVisible())
            panel->Hide();
        SetCgmButtonVisible(false);
        return;
    }
    ShowUndergroundPanel(*province);
}

// Must be called through UpdateUnderground or after the same checks, because the sub-window is
// looked up again here and used without a null test.
void CProvinceView::ShowUndergroundPanel(const CProvince& province)
{
    CWindow* panel = FindSubWindow(UNDERGROUND);
    const bool setup = Setup().IsActive();
    const CCountryTag player = m_Shell.GetPlayerTag();
    // The panel is opened only while the province window itself is visible, so a refresh in the
    // background does not bring it up alone.
    if (m_Window->IsVisible() && !panel->IsVisible())
        panel->Show();
    SwitchButton(panel, "spawn_partisan", !setup && CanSpawnPartisans(province));
    SwitchButton(panel, "spawn_underground", !setup && CanSpawnUnderground(province));
    // Icon states count from 0 and frames from 1, hence the subtraction: a strength of 455 is 46
    // percent, frame 47 and state 46. The setup shows an empty gauge.
    if (CIcon* status = panel->FindIcon("underground_status"))
        status->SetState(setup ? 0 : GetPercentageFrame(GetStrengthPercent(province.GetUndergroundLevel().GetRaw())) - 1);
    // Both factors are thousandths and are scaled back one by one: a suppression of 20000 with a
    // chance of 500 gives 20 times 0.5, shown as 10%.
    const double suppression = static_cast<double>(province.GetTotalSuppression().GetRaw()) / 1000.0 *
                               (static_cast<double>(CDefines::GetInstance()
                                                        .Get(EMilitaryDefine::UNDERGROUND_DETECT_CHANCE)
                                                        .GetRaw()) /
                                1000.0);
    char figure[32];
    std::snprintf(figure, sizeof figure, "%.0f", suppression);
    SetElementText(*panel, "text_supression", std::string("\xA7Y") + figure + "%\xA7W");
    // Each refresh takes the frame from the province again, so the next click steps on from the
    // action in force. The action is clamped to 0 to 2 to stay within the three frames, and
    // without an underground the frame is 3, none.
    m_MissionFrame = province.HasUnderGround() ? std::clamp(province.GetUnderGroundAction(), 0, 2) + 1 : 3;
    if (CIcon* mission = panel->FindIcon("underground_mission"))
    {
        mission->SetState(m_MissionFrame - 1);
        if (province.GetUndergroundOwner().GetIndex() != player.GetIndex())
            mission->Disable();
    }
    const CCountry* country = GetPlayer();
    // The setup button has two uses: destroying an underground the player runs, or building one
    // where none stands and the player can give support. Another country's underground allows
    // neither.
    const bool offered = setup && country != nullptr &&
                         (IsRunBy(province, player) ||
                          (!province.HasUnderGround() && country->CanSupportUndergroundIn(province, false)));
    if (offered)
    {
        if (m_CgmButton != nullptr && !m_CgmButton->IsVisible())
            m_CgmButton->Show();
        SetButtonLabel(m_CgmButton, GetLocalisedText(province.HasUnderGround() ? "DESTROY" : "BUILD"));
        ShowIfHidden(panel, "spawn_underground", false);
        ShowIfHidden(panel, "spawn_partisan", false);
    }
    else
    {
        ShowIfHidden(panel, "spawn_underground", true);
        ShowIfHidden(panel, "spawn_partisan", true);
    }
    if (m_CgmButton != nullptr)
    {
        // Once the local player has confirmed the setup, the button is locked so that the
        // confirmed state cannot be changed from here.
        if (setup && Setup().HasLocalPlayerConfirmed())
            m_CgmButton->Disable();
        else
            m_CgmButton->Enable();
    }
}

// Changes nothing in the province itself: each qualifying province gets its own command, which is
// handed over to the session. Without a session or a player the click does nothing.
void CProvinceView::OnSpawnPartisan()
{
    CSession* session = m_Shell.GetSession();
    const CCountry* player = GetPlayer();
    if (session == nullptr || player == nullptr)
        return;
    if (m_Shell.GetSelectionCount() <= 1)
    {
        if (const CProvince* province = GetProvince(); province != nullptr && player->CanSpawnPartisans(*province))
            session->PostCommand(std::make_unique<CSpawnPartisanCommand>(province->GetProvinceID()));
        return;
    }
    // Provinces that do not qualify are passed over silently, so a mixed selection still acts
    // wherever it can.
    for (CSelectable* object : m_Shell.GetSelection())
        if (const CProvince* province = SelectedProvince(object))
            if (IsRunBy(*province, player->GetTag()) && player->CanSpawnPartisans(*province))
                session->PostCommand(std::make_unique<CSpawnPartisanCommand>(province->GetProvinceID()));
}

// The same course as OnSpawnPartisan, with the rule and the command for spreading.
void CProvinceView::OnSpawnUnderground()
{
    CSession* session = m_Shell.GetSession();
    const CCountry* player = GetPlayer();
    if (session == nullptr || player == nullptr)
        return;
    if (m_Shell.GetSelectionCount() <= 1)
    {
        if (const CProvince* province = GetProvince(); province != nullptr && player->CanSpreadUnderground(*province))
            session->PostCommand(std::make_unique<CSpawnUndergroundCommand>(province->GetProvinceID()));
        return;
    }
    for (CSelectable* object : m_Shell.GetSelection())
        if (const CProvince* province = SelectedProvince(object))
            if (IsRunBy(*province, player->GetTag()) && player->CanSpreadUnderground(*province))
                session->PostCommand(std::make_unique<CSpawnUndergroundCommand>(province->GetProvinceID()));
}

void CProvinceView::OnMissionNext()
{
    m_MissionFrame = GetNextMissionFrame(m_MissionFrame);
    PostMission();
}

void CProvinceView::OnMissionPrevious(CButton*)
{
    m_MissionFrame = GetPreviousMissionFrame(m_MissionFrame);
    PostMission();
}

// Expects m_MissionFrame to have been stepped already. The icon is set first, so the click shows
// at once without waiting for the command to take effect.
void CProvinceView::PostMission()
{
    if (CWindow* panel = FindSubWindow(UNDERGROUND))
        if (CIcon* mission = panel->FindIcon("underground_mission"))
            mission->SetState(m_MissionFrame - 1);
    CSession* session = m_Shell.GetSession();
    if (session == nullptr)
        return;
    // Commands count actions from 0 and the button counts frames from 1: a step forward from frame
    // 3 wraps to 1 and sends action 0.
    const int action = m_MissionFrame - 1;
    const CCountryTag player = m_Shell.GetPlayerTag();
    if (m_Shell.GetSelectionCount() <= 1)
    {
        if (const CProvince* province = GetProvince())
            session->PostCommand(std::make_unique<CChangeUndergroundMission>(province->GetProvinceID(), action));
        return;
    }
    // All provinces the player runs receive the same action, whatever each was doing before.
    for (CSelectable* object : m_Shell.GetSelection())
        if (const CProvince* province = SelectedProvince(object); province != nullptr && IsRunBy(*province, player))
            session->PostCommand(std::make_unique<CChangeUndergroundMission>(province->GetProvinceID(), action));
}

// Decides for each province on its own whether to build or destroy, so one click on a mixed
// selection can do both.
void CProvinceView::OnCgmUndergroundBuild()
{
    IProvinceSetupHooks& setup = Setup();
    const CCountry* player = GetPlayer();
    if (!setup.IsActive() || player == nullptr)
        return;
    const CBuilding& underground = CBuildingDataBase::GetInstance().GetUnderground();
    const std::int64_t cost = setup.GetLevelCost(underground) / 1000;
    // A local running budget, so that the posts of one click are weighed against each other. With
    // 12 points and a cost of 5, the first two of three provinces are built, leaving 2, and the
    // third is skipped.
    std::int64_t budget = setup.GetPoints();
    std::vector<CProvince*> provinces;
    if (m_Shell.GetSelectionCount() <= 1)
    {
        if (CProvince* province = GetProvince())
            provinces.push_back(province);
    }
    else
        for (CSelectable* object : m_Shell.GetSelection())
            if (CProvince* province = SelectedProvince(object))
                provinces.push_back(province);
    for (const CProvince* province : provinces)
    {
        if (!province->HasUnderGround())
        {
            if (!player->CanSupportUndergroundIn(*province, false) || budget < cost)
                continue;
            budget -= cost;
            setup.PostSetUnderground(player->GetTag(), province->GetProvinceID(), true);
        }
        else if (IsRunBy(*province, player->GetTag()) && setup.MayRemove(underground))
        {
            // The refund counts at once, so a province later in the selection may be paid for by
            // one destroyed earlier; the selection order can therefore change the outcome.
            budget += cost;
            setup.PostSetUnderground(player->GetTag(), province->GetProvinceID(), false);
        }
    }
}
