// A row of the battle plan window.

#include "screens/battle_plan_entry.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/battle_plan.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "graphics/2d_object.h"
#include "gui/window.h"
#include "screens/battle_plan_manager.h"
#include "text/localised_text.h"

// Ties one list row to one plan. The constructor finds the row's elements and hooks the glue
// objects to them, Refresh copies the plan's state into the elements, and the click handlers
// change the plan or the manager and then call Refresh again. The row owns neither the plan nor
// the manager, so refreshing, toggling, reporting a selection and building a tooltip first ask the
// manager whether the rows are still current.
void ShowButtonFrame(CGuiObject* button, int frame)
{
    auto* labelled = dynamic_cast<CLabelledButton*>(button);
    if (labelled != nullptr && labelled->GetDrawingObject() != nullptr)
        labelled->GetDrawingObject()->SetFrameOverride(static_cast<std::int16_t>(frame));
}

namespace
{
// Two-frame buttons: frame 1 on, frame 2 off.
void ShowToggle(CButton* button, bool shown, bool on)
{
    if (button == nullptr)
        return;
    if (!shown)
    {
        button->Hide();
        return;
    }
    button->Show();
    ShowButtonFrame(button, on ? 1 : 2);
}
} // namespace

CBattlePlanEntry::CBattlePlanEntry(CInGameIdler& shell, CBattlePlan& plan, CBattlePlanManager& manager)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Shell(shell), m_Plan(plan),
      m_Manager(manager), m_BackgroundGlue(this), m_VisibilityGlue(this), m_ShareGlue(this)
{
    // Both directions go to one handler because the mark shows whose plan it is, not what was
    // clicked; Refresh puts it back after the click.
    m_BackgroundGlue.m_OnCheck = &CBattlePlanEntry::OnBackground;
    m_BackgroundGlue.m_OnUncheck = &CBattlePlanEntry::OnBackground;
    m_VisibilityGlue.m_OnClick = &CBattlePlanEntry::OnVisibility;
    m_ShareGlue.m_OnClick = &CBattlePlanEntry::OnShare;
    if (m_Window == nullptr)
        return;
    m_Background = m_Window->FindCheckBox("background_button");
    m_Visibility = dynamic_cast<CButton*>(m_Window->FindButton("visibility"));
    m_Share = dynamic_cast<CButton*>(m_Window->FindButton("share_with_allies"));
    if (m_Background != nullptr)
        m_Background->AddObserver(&m_BackgroundGlue);
    if (m_Visibility != nullptr)
        m_Visibility->AddObserver(&m_VisibilityGlue);
    if (m_Share != nullptr)
        m_Share->AddObserver(&m_ShareGlue);
    // The name is written once, here; Refresh only shows or hides its box.
    if (!m_Plan.IsLive())
        SetElementText(*m_Window, "file_path", BareFileName(m_Plan.GetFileName()));
    Refresh();
}

CBattlePlanEntry::~CBattlePlanEntry()
{
    // The glue objects are members, so they must be off the elements before they die. After
    // DestroyWindow the pointers are null and this does nothing.
    LetGoOfElements();
}

void CBattlePlanEntry::DestroyWindow()
{
    // The observers come off first, while the elements still exist.
    LetGoOfElements();
    CStandardlistboxItem::DestroyWindow();
}

void CBattlePlanEntry::LetGoOfElements()
{
    if (m_Background != nullptr)
        m_Background->RemoveObserver(&m_BackgroundGlue);
    if (m_Visibility != nullptr)
        m_Visibility->RemoveObserver(&m_VisibilityGlue);
    if (m_Share != nullptr)
        m_Share->RemoveObserver(&m_ShareGlue);
    m_Background = nullptr;
    m_Visibility = nullptr;
    m_Share = nullptr;
}

std::string CBattlePlanEntry::BareFileName(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
    // Cuts at the first dot, not the last. Without a dot, find gives npos and the whole name
    // stays; ".pln" gives an empty string.
    return last.substr(0, last.find('.'));
}

void CBattlePlanEntry::Refresh()
{
    // Once the rows are out of date the plan behind m_Plan may be destroyed, so the reference is
    // not touched.
    if (m_Window == nullptr || !m_Manager.AreRowsCurrent())
        return;
    const bool own = m_Plan.GetCountry().GetIndex() == m_Shell.GetPlayerTag().GetIndex();
    if (m_Background != nullptr)
    {
        // Set silently, since a notification would reach OnBackground, which calls Refresh again.
        if (own)
            m_Background->SetCheckedSilently();
        else
            m_Background->ResetSilently();
    }
    SetElementText(*m_Window, "title", m_Plan.GetTitle());
    if (CIcon* flag = m_Window->FindIcon("flag"))
        flag->SetCountryIndex(m_Plan.GetCountry().GetIndex());
    ShowToggle(m_Visibility, m_Plan.IsLive(), m_Manager.IsPlanShown(m_Plan));
    const bool shareable = m_Plan.IsLive() && m_Plan.GetCountry().GetIndex() == m_Manager.GetLocalCountry().GetIndex();
    ShowToggle(m_Share, shareable, m_Plan.IsShared());
    if (CGuiObject* file = m_Window->FindTextBox("file_path"))
    {
        if (m_Plan.IsLive())
            file->Hide();
        else
            file->Show();
    }
}

void CBattlePlanEntry::OnVisibility()
{
    if (!m_Manager.AreRowsCurrent() || !m_Plan.IsLive())
        return;
    m_Manager.SetPlanShown(m_Plan, !m_Manager.IsPlanShown(m_Plan));
    Refresh();
}

void CBattlePlanEntry::OnShare()
{
    if (!m_Manager.AreRowsCurrent() || !m_Plan.IsLive() ||
        m_Plan.GetCountry().GetIndex() != m_Manager.GetLocalCountry().GetIndex())
        return;
    m_Plan.SetShared(!m_Plan.IsShared());
    // The mark is what makes SendChangedPlans post the plan.
    m_Plan.SetChanged(true);
    Refresh();
}

void CBattlePlanEntry::OnBackground()
{
    Select();
    Refresh();
}

void CBattlePlanEntry::SetSelected(bool selected)
{
    CStandardlistboxItem::SetSelected(selected);
    // Only a row being chosen is reported; losing the selection is not. The manager calls the base
    // version directly when it wants to mark a row without this report.
    if (selected && m_Manager.AreRowsCurrent())
        m_Manager.OnRowSelected(&m_Plan);
}

std::string CBattlePlanEntry::SharedWithText(const CBattlePlan& plan)
{
    std::string text = GetLocalisedText("BP_SHARED_WITH");
    const CCountry* country = plan.GetCountry().GetCountry();
    // Named so that the reference below outlives the expression; a tag without a country then
    // reads as having no allies.
    const std::vector<CCountryTag> none;
    const std::vector<CCountryTag>& allies = country != nullptr ? country->GetAllies() : none;
    for (const CCountryTag& ally : allies)
        text += "\n- @" + ally.ToString() + " " + ally.GetName();
    // The hex escape ends after A7 because Y and ! are not hex digits; a letter from A to F there
    // would be taken into it.
    if (allies.empty())
        text += "\n- \xA7Y" + GetLocalisedText("NONE") + "\xA7!";
    return text;
}

STooltip CBattlePlanEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr || !m_Manager.AreRowsCurrent())
        return tooltip;
    if (element == m_Share)
    {
        tooltip.m_Texts[0] = GetLocalisedText("BP_TOOLTIP_SHARE_PLAN");
        if (m_Plan.IsShared())
            tooltip.m_Texts[1] = SharedWithText(m_Plan);
    }
    else if (element == m_Visibility)
        tooltip.m_Texts[0] = GetLocalisedText("BP_TOOLTIP_VISIBILITY");
    return tooltip;
}
