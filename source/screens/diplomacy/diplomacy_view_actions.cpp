// The diplomacy screen's lists of the actions towards the selected country
// and of the player's diplomatic decisions.

#include "screens/diplomacy/diplomacy_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/diplomatic_action.h"
#include "gui/element_texts.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/decision_entry.h"
#include "screens/diplomacy/diplomatic_action_item.h"
#include "script/decision.h"
#include "script/event_scope.h"

#include <deque>

// Fills the two lists, keeps their rows current and answers their tooltips. Proposals come from
// the player's CCountry for a given tag, decisions from the diplomatic group of the decision
// database, tested in an event scope set to the player's country. Both rebuilds apply the
// computer's lock after adding rows and hide their list during the staged setup. No row pointer is
// kept between calls, since updates and tooltips walk the lists' current options.
CListBox* CDiplomacyView::GetActionList() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(ACTION_LIST) : nullptr;
}

CListBox* CDiplomacyView::GetDecisionList() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(DECISION_LIST) : nullptr;
}

// Under the computer's control the automation lock keeps the list disabled.
void CDiplomacyView::EnableActionList()
{
    if (ReadAutomation() == 1)
        return;
    if (CListBox* list = GetActionList())
        list->SetEnabled(true);
}

// The list hands its state to the rows it holds, not to those added later.
void CDiplomacyView::KeepComputerLock(CListBox& list) const
{
    if (ReadAutomation() == 1)
        list.SetEnabled(false);
}

// Compares position by position, so the same proposals in another order count as different. An
// empty list matches an empty set of actions.
bool CDiplomacyView::ActionRowsShow(const CListBox& list,
                                    const std::vector<std::unique_ptr<CDiplomaticAction>>& actions) const
{
    const std::vector<CStandardlistboxItem*>& rows = list.GetOptions();
    if (rows.size() != actions.size())
        return false;
    for (std::size_t n = 0; n < rows.size(); ++n)
    {
        // A row of another type fails the cast and forces a rebuild.
        const auto* row = dynamic_cast<const CDiplomaticActionItem*>(rows[n]);
        if (row == nullptr || !row->Shows(*actions[n]))
            return false;
    }
    return true;
}

void CDiplomacyView::RebuildActionList(const CCountryTag& tag)
{
    EnableActionList();
    CListBox* list = GetActionList();
    if (list == nullptr)
        return;
    const CCountry* player = GetShell().GetPlayerTag().GetCountry();
    std::vector<std::unique_ptr<CDiplomaticAction>> actions;
    // Without a player country the set stays empty, so rows left from before are deleted below.
    if (player != nullptr)
        actions = player->GetPossibleDiplomaticActions(tag);
    if (ActionRowsShow(*list, actions))
    {
        for (CStandardlistboxItem* row : list->GetOptions())
            row->Update();
    }
    else
    {
        // Read before the rows are deleted and put back only after Relayout has dealt with the new
        // ones.
        const float scroll = list->GetScrollPosition();
        list->DeleteAllRows();
        for (const std::unique_ptr<CDiplomaticAction>& action : actions)
            list->AddRow(Scoped(new CDiplomaticActionItem(GetShell(), *action, *this)), false);
        list->Relayout();
        list->SetScrollPosition(scroll);
    }
    // Must follow the additions: EnableActionList only skips enabling under the computer's
    // control, so new rows would miss the disabled state.
    KeepComputerLock(*list);
    if (GetWindow() != nullptr && !GetWindow()->IsVisible())
        list->Hide();
    ApplyScope();
    // This only hides; nothing in this method shows the list again, whereas RebuildDecisionList
    // sets its list's visibility either way.
    if (IsInStagedSetup())
        list->Hide();
}

void CDiplomacyView::RebuildDecisionList()
{
    CListBox* list = GetDecisionList();
    if (list == nullptr)
        return;
    CEventScope scope(0, nullptr);
    scope.SetCountry(GetShell().GetPlayerTag());
    // Rebuilt on every call, with no comparison of rows and no scroll restored.
    list->DeleteAllRows();
    std::deque<const CDecision*> order;
    for (const std::unique_ptr<CDecision>& decision : CDecisionDataBase::GetInstance().GetDiplomatic().GetDecisions())
    {
        if (!decision->IsPotential(scope))
            continue;
        // Allowed decisions go to the front, which reverses them, while the others keep database
        // order. With A, B, C, D all potential and only B and D allowed, the rows read D, B, A, C.
        if (decision->IsAllowed(scope))
            order.push_front(decision.get());
        else
            order.push_back(decision.get());
    }
    for (const CDecision* decision : order)
        list->AddRow(Scoped(new CDecisionEntry(GetShell().GetGui(), GetShell().GetRootWindow(), list, *decision,
                                               CDecisionEntry::WINDOW_TYPE, scope)),
                     false);
    list->Relayout();
    KeepComputerLock(*list);
    SetElementShown(list, !IsInStagedSetup());
}

void CDiplomacyView::UpdateActionAndDecisionRows() const
{
    if (CListBox* actions = GetActionList())
        for (CStandardlistboxItem* row : actions->GetOptions())
            row->Update();
    // Decision rows are refreshed only while their list is visible, action rows even when hidden.
    if (CListBox* decisions = GetDecisionList(); decisions != nullptr && decisions->IsVisible())
        for (CStandardlistboxItem* row : decisions->GetOptions())
            row->Update();
}

// The first row owning the element decides the answer, and the earlier tooltip passes through when
// none does. A decision row also receives the element.
STooltip CDiplomacyView::GetActionOrDecisionTooltip(const CGuiObject& element, const STooltip& earlier) const
{
    if (const CListBox* actions = GetActionList())
        for (const CStandardlistboxItem* option : actions->GetOptions())
            if (const auto* row = dynamic_cast<const CDiplomaticActionItem*>(option);
                row != nullptr && row->OwnsElement(&element))
                return row->GetTooltip();
    if (const CListBox* decisions = GetDecisionList())
        for (const CStandardlistboxItem* option : decisions->GetOptions())
            if (const auto* row = dynamic_cast<const CDecisionEntry*>(option); row != nullptr && row->OwnsElement(&element))
                return row->GetTooltip(&element);
    return earlier;
}
