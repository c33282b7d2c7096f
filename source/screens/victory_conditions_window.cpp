// The victory-conditions window of the running game and its rows.

#include "screens/victory_conditions_window.h"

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
#include "institutions/faction.h"
#include "institutions/ideology.h"
#include "institutions/victory_conditions.h"
#include "screens/triggered_modifiers_view.h"
#include "script/event_scope.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <cstdio>
#include <utility>

namespace
{
constexpr const char* GOALS_SCOPE = "vc_window";

// Pairs a faction's tag with the icon that forms its background. The table also decides which
// factions get a list at all, through IsNamedFaction; the progress bars use the separate FACTIONS
// array, so a further faction needs an entry in both.
struct SFactionBackground
{
    const char* m_Faction;
    const char* m_Background;
};
constexpr SFactionBackground BACKGROUNDS[] = {
    {"allies", "vc_bg_allies"}, {"axis", "vc_bg_axis"}, {"comintern", "vc_bg_com"}};

// The player's country, or null while the local tag has index 0; callers then leave the window
// unchanged.
const CCountry* GoalsPlayerCountry()
{
    const CCountryTag& tag = CCurrentGameState::Get().GetLocalTag();
    return tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
}

bool IsNamedFaction(const std::string& tag)
{
    for (const SFactionBackground& entry : BACKGROUNDS)
        if (tag == entry.m_Faction)
            return true;
    return false;
}
} // namespace

void DescribeVictoryCondition(const CVictoryCondition& condition, std::string& text)
{
    text += condition.GetTrigger().GetListDescription(CEventScope(0, nullptr), false, 0);
}

CVictoryConditionItem::CVictoryConditionItem(CGui* gui, C3dObjectGroup* parent)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE)
{
    // Without a window m_Info stays null, and ContainsObject then claims no element.
    if (m_Window == nullptr)
        return;
    m_Window->SetTooltipScope(GOALS_SCOPE);
    m_Info = m_Window->FindIcon("vc_info");
}

void CVictoryConditionItem::Set(const CVictoryCondition& condition)
{
    // Only the address is kept, so the condition must outlive the row or be replaced by another
    // Set.
    m_Condition = &condition;
    if (m_Window != nullptr)
        SetElementText(*m_Window, "vc_name", CLocalisedText(condition.GetName()).Format(GetCurrentTextFormat()));
    // The mark is set to the opposite of the truth so that UpdateBackground sees a change and
    // draws. For a fulfilled condition it becomes false here, differs from true below, and the
    // icon gets frame 2.
    m_ShownFulfilled = !condition.IsFulfilled();
    UpdateBackground();
}

void CVictoryConditionItem::UpdateBackground()
{
    // Rows are asked once a day; an unchanged flag ends the call before the icon is looked up.
    if (m_Condition == nullptr || m_Condition->IsFulfilled() == m_ShownFulfilled)
        return;
    m_ShownFulfilled = m_Condition->IsFulfilled();
    if (CIcon* background = m_Window != nullptr ? m_Window->FindIcon("vc_entry_bg") : nullptr)
        background->SetObjectParameter(m_ShownFulfilled ? FULFILLED_FRAME : OPEN_FRAME);
}

bool CVictoryConditionItem::ContainsObject(const CGuiObject* object) const
{
    return object != nullptr && object == m_Info;
}

CVictoryConditionsView::CVictoryConditionsView(CInGameIdler& shell, std::string windowType)
    : CShellListWindow(shell, std::move(windowType), LIST, GOALS_SCOPE)
{
    // Build runs here and not in the base constructor, where virtual calls would not yet reach
    // this class's OnBuilt and ForgetShown.
    Build();
}

void CVictoryConditionsView::ForgetShown()
{
    // Both marks go back to their starting values, so the next Update redraws the bars as well as
    // the rows.
    m_LastDay = -1;
    m_ShownFaction = nullptr;
}

void CVictoryConditionsView::OnBuilt()
{
    // No faction is known yet, so every background starts hidden; Update shows the right one.
    for (const SFactionBackground& entry : BACKGROUNDS)
        ShowIcon(entry.m_Background, false);
}

void CVictoryConditionsView::ShowIcon(const char* name, bool shown) const
{
    CIcon* element = GetWindow() != nullptr ? GetWindow()->FindIcon(name) : nullptr;
    if (element == nullptr)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

void CVictoryConditionsView::ShowBackgroundOf(const std::string& factionTag)
{
    // One pass shows the matching icon and hides the others, so a tag missing from the table
    // leaves no background visible.
    for (const SFactionBackground& entry : BACKGROUNDS)
        ShowIcon(entry.m_Background, factionTag == entry.m_Faction);
}

// A country outside the three factions shows no list and forgets the shown
// faction, so that joining again, even the same faction, brings the rows back.
void CVictoryConditionsView::Update()
{
    const CCountry* country = GoalsPlayerCountry();
    // A closed window leaves m_LastDay alone, so one reopened on a later day catches up at its
    // first update.
    if (!IsVisible() || country == nullptr)
        return;
    const CFaction& faction = country->GetFaction();
    // Factions are compared by address. RebuildRows records the new one, so a named faction enters
    // this branch once per change; for a country outside the three the mark stays null and the
    // branch runs at each update.
    if (&faction != m_ShownFaction)
    {
        ShowBackgroundOf(faction.GetTag());
        if (!faction.IsValid() || !IsNamedFaction(faction.GetTag()))
        {
            m_ShownFaction = nullptr;
            if (GetList() != nullptr)
                GetList()->Hide();
        }
        else
        {
            RebuildRows();
            if (GetList() != nullptr)
                GetList()->Show();
        }
    }
    const int day = DayOfYearForRefresh(CCurrentGameState::Get().GetDate().GetHours());
    // Rows rebuilt above already drew their backgrounds in Set, so returning here on the same day
    // leaves none of them out of date.
    if (day == m_LastDay)
        return;
    m_LastDay = day;
    for (const char* factionTag : FACTIONS)
        UpdateFactionProgress(factionTag);
    for (CVictoryConditionItem* row : GetRows())
        row->UpdateBackground();
}

void CVictoryConditionsView::RebuildRows()
{
    const CCountry* country = GoalsPlayerCountry();
    if (GetList() == nullptr || country == nullptr)
        return;
    GetList()->Hide();
    // Recorded before the lookup, so a faction the manager does not know is not tried again every
    // frame.
    m_ShownFaction = &country->GetFaction();
    const CVictoryConditionManager& manager = CCurrentGameState::Get().GetVictoryConditions();
    if (const int index = manager.FindFaction(*m_ShownFaction); index >= 0)
    {
        const auto& conditions = manager.GetConditions(index);
        const int count = static_cast<int>(conditions.size());
        ResizeRows<CVictoryConditionItem>(count);
        // Fetched after the resize, since the row set may have changed. The loop below is bounded
        // by both sizes, in case fewer rows than conditions could be made.
        const std::vector<CVictoryConditionItem*> rows = GetRows();
        for (std::size_t position = 0; position < rows.size() && position < conditions.size(); ++position)
            rows[position]->Set(*conditions[position]);
        GetList()->Relayout();
    }
    GetList()->Show();
}

void CVictoryConditionsView::UpdateFactionProgress(const std::string& factionTag)
{
    const CFaction& faction = CIdeologyDataBase::GetInstance().GetFaction(factionTag);
    if (!faction.IsValid() || GetWindow() == nullptr)
        return;
    const CVictoryConditionManager& manager = CCurrentGameState::Get().GetVictoryConditions();
    const int fulfilled = manager.CountFulfilled(faction);
    const int total = manager.GetNumberToChoose();
    char buffer[32];
    // Two ints take at most 11 characters each; with the separator and the terminator that is 26,
    // within the 32 of the buffer.
    std::snprintf(buffer, sizeof buffer, "%d / %d", fulfilled, total);
    // Element names are built from the tag: "axis" gives vc_axis_progress_text for the text and
    // vc_axis_progress for the bar.
    SetElementText(*GetWindow(), "vc_" + factionTag + "_progress_text", buffer);
    if (CIcon* bar = GetWindow()->FindIcon("vc_" + factionTag + "_progress"))
        bar->SetObjectParameter(ProgressBarFrame(fulfilled, total));
}

bool CVictoryConditionsView::GetTooltip(const CGuiObject* element, std::string& text) const
{
    if (element == nullptr || !IsVisible())
        return false;
    for (const CVictoryConditionItem* row : GetRows())
        if (row->ContainsObject(element))
        {
            // A row without a condition still owns its icon: the answer is true and the text stays
            // as it was.
            if (row->GetCondition() != nullptr)
                DescribeVictoryCondition(*row->GetCondition(), text);
            return true;
        }
    return false;
}
