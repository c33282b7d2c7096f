// The triggered-modifiers window and its rows.

#include "screens/triggered_modifiers_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "rules/date.h"
#include "rules/triggered_modifier.h"
#include "script/event_scope.h"
#include "script/trigger.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace
{
// Keeps one row for each triggered modifier that may concern the player's country and shows
// whether it is active and how many of its conditions hold. Update runs each frame but goes on to
// Refresh only when the window is visible and the day has changed. Refresh gathers the modifiers,
// fits the number of rows to them and gives each row its modifier by position. Rows are reused, so
// a row rewrites its name, icon and effects only when it receives a different modifier. The
// tooltip is formed from the row's modifier when it is asked for.
constexpr const char* MODIFIERS_SCOPE = "modifier_window";

std::string MetOverTotal(int met, int total)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d / %d", met, total);
    return buffer;
}

const CCountry* LocalPlayerCountry()
{
    const CCountryTag& tag = CCurrentGameState::Get().GetLocalTag();
    // Index 0 stands for no country, so callers get null and have to check for it.
    return tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
}

CEventScope PlayerScope(const CCountry& country)
{
    CEventScope scope(0, nullptr);
    scope.SetCountry(country.GetTag());
    return scope;
}
} // namespace

int ProgressBarFrame(int met, int total)
{
    // This also keeps the division below from dividing by zero.
    if (total < 1)
        return 1;
    // The product is widened first so that a large count cannot overflow. Two of three conditions
    // give 66 after truncation and so frame 67; all three give frame 101.
    const long long percent = static_cast<long long>(met) * 100 / total;
    return static_cast<int>(std::clamp<long long>(percent, 0, 100)) + 1;
}

int DayOfYearForRefresh(int hours)
{
    // 9'600 hours after the calendar's start is day 400, which gives 35. Equal results can be 365
    // days apart, so the value only serves to notice that the day changed.
    const int days = (hours - COrvDate::YEAR_ZERO_HOURS) / 24;
    return days % 365;
}

CTriggeredModifierItem::CTriggeredModifierItem(CGui* gui, C3dObjectGroup* parent)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE)
{
    if (m_Window == nullptr)
        return;
    m_Window->SetTooltipScope(MODIFIERS_SCOPE);
    m_Background = m_Window->FindIcon("modifier_entry_bg");
    m_Progress = m_Window->FindIcon("modifier_progress");
    m_Info = m_Window->FindIcon("modifier_info");
}

void CTriggeredModifierItem::Set(const CEventScope& scope, const CTriggeredModifier& modifier, bool active)
{
    // Compared by address: the row keeps a pointer and not a copy, so the modifier must outlive
    // its use by the row. The active state and the count below are brought up to date on every
    // call, as they change while the modifier stays the same.
    if (&modifier != m_Modifier)
        ShowModifier(modifier);
    ShowActive(active);
    int met = 0;
    int total = 0;
    modifier.GetTrigger().CountTrue(scope, met, total);
    if (m_Window != nullptr)
        SetElementText(*m_Window, "modifier_status", MetOverTotal(met, total));
    if (m_Progress != nullptr)
        m_Progress->SetObjectParameter(ProgressBarFrame(met, total));
}

void CTriggeredModifierItem::ShowModifier(const CTriggeredModifier& modifier)
{
    m_Modifier = &modifier;
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, "modifier_name", modifier.GetName());
    if (CIcon* strip = m_Window->FindIcon("modifier_strip"))
        strip->SetObjectParameter(modifier.GetIcon());
    SetElementText(*m_Window, "modifier_effect", modifier.GetTooltip());
}

// The background is disabled exactly while the modifier is inactive and
// drawn in the matching state. The strip's frame is the modifier's icon, so
// it keeps it: a state frame there would show another modifier's icon.
void CTriggeredModifierItem::ShowActive(bool active)
{
    // Returns when the background already matches: for an active modifier, IsDisabled() is false
    // and so is !active. The frame is thus set only when the state flips.
    if (m_Background == nullptr || m_Background->IsDisabled() == !active)
        return;
    if (active)
        m_Background->Enable();
    else
        m_Background->Disable();
    m_Background->SetObjectParameter(active ? ACTIVE_FRAME : INACTIVE_FRAME);
}

bool CTriggeredModifierItem::ContainsObject(const CGuiObject* object) const
{
    return object != nullptr && object == m_Info;
}

void CTriggeredModifierItem::GetTooltipText(std::string& text) const
{
    const CCountry* country = LocalPlayerCountry();
    // The caller's text is left as it was in this case, though the view's GetTooltip still reports
    // that the row owns the element.
    if (m_Modifier == nullptr || country == nullptr)
        return;
    text = m_Modifier->GetTrigger().GetListDescription(PlayerScope(*country), false, 0);
}

CTriggeredModifiersView::CTriggeredModifiersView(CInGameIdler& shell, std::string windowType)
    : CShellListWindow(shell, std::move(windowType), LIST, MODIFIERS_SCOPE)
{
    Build();
}

void CTriggeredModifiersView::Update()
{
    if (!IsVisible() || CCurrentGameState::Get().GetLocalTag().GetIndex() == 0)
        return;
    const int day = DayOfYearForRefresh(CCurrentGameState::Get().GetDate().GetHours());
    // The day is remembered only while the window is visible, so a window opened again on the same
    // day does not refresh here unless SetLastDay(-1) was called.
    if (day == m_LastDay)
        return;
    m_LastDay = day;
    Refresh();
}

void CTriggeredModifiersView::Refresh()
{
    const CCountry* country = LocalPlayerCountry();
    if (country == nullptr || GetList() == nullptr)
        return;
    std::vector<const CTriggeredModifier*> concerning;
    for (const CTriggeredModifier* modifier : CTriggeredModifierDataBase::GetInstance().GetEntries())
        if (modifier != nullptr && modifier->IsPotential(country->GetTag()))
            concerning.push_back(modifier);
    ResizeList(static_cast<int>(concerning.size()));
    const CEventScope scope = PlayerScope(*country);
    const std::vector<const CStaticModifier*>& active = country->GetActiveTriggeredModifiers();
    // Fetched after ResizeList, since resizing can add or remove rows and an earlier list could
    // hold pointers to rows that are gone.
    const std::vector<CTriggeredModifierItem*> rows = GetRows();
    for (std::size_t index = 0; index < rows.size() && index < concerning.size(); ++index)
    {
        const CTriggeredModifier* modifier = concerning[index];
        // The country's list holds the active modifiers by address, so the same object must be
        // found there; an equal name would not count.
        const bool isActive = std::find(active.begin(), active.end(), modifier) != active.end();
        rows[index]->Set(scope, *modifier, isActive);
    }
}

void CTriggeredModifiersView::ResizeList(int count)
{
    CListBox* list = GetList();
    // With an unchanged count the list is neither hidden nor laid out again, and the existing rows
    // simply take their new contents.
    if (list->GetRowCount() == count)
        return;
    list->Hide();
    ResizeRows<CTriggeredModifierItem>(count);
    list->Relayout();
    list->Show();
}

bool CTriggeredModifiersView::GetTooltip(const CGuiObject* element, std::string& text) const
{
    if (element == nullptr || !IsVisible())
        return false;
    for (const CTriggeredModifierItem* row : GetRows())
        if (row->ContainsObject(element))
        {
            row->GetTooltipText(text);
            return true;
        }
    return false;
}
