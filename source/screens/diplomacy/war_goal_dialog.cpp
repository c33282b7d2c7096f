// The war-goal dialog of a declaration of war or an added goal.

#include "screens/diplomacy/war_goal_dialog.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/war_goal.h"
#include "diplomacy/war_goal_base_action.h"
#include "diplomacy/war_goal_choices.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/region.h"

#include <utility>

namespace
{
// Walks the player through choosing a war goal and posts the action that carries it. A type picked
// in the setup window starts a new goal in the request and leads to the country list, to the state
// list or straight back; each further pick is written into that same goal. Update reads the goal
// to set the text and the agree button, so the selection methods need not touch either. ShowOnly
// switches between the three subwindows. Rows call back into the dialog through stored functions,
// so the destructor deletes them.
const CWarGoalBaseAction* AsGoalAction(const CDiplomaticAction& action)
{
    return dynamic_cast<const CWarGoalBaseAction*>(&action);
}
} // namespace

CWarGoalChoiceItem::CWarGoalChoiceItem(CInGameIdler& shell, const char* windowType, const char* buttonName,
                                       const std::string& label, std::function<void()> choose)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), windowType), m_Choose(std::move(choose)),
      m_Glue(this)
{
    m_Glue.m_OnClick = &CWarGoalChoiceItem::Select;
    if (m_Window == nullptr)
        return;
    m_Button = dynamic_cast<CButton*>(m_Window->FindButton(buttonName));
    if (m_Button == nullptr)
        return;
    m_Button->AddObserver(&m_Glue);
    SetButtonLabel(m_Button, label);
}

CWarGoalChoiceItem::~CWarGoalChoiceItem()
{
    Detach();
}

void CWarGoalChoiceItem::DestroyWindow()
{
    // The button is let go before the base class destroys the window it was found in. The
    // destructor's later Detach then finds a null pointer and does nothing.
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CWarGoalChoiceItem::Detach()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    m_Button = nullptr;
}

// The choice may rebuild the list holding this row: nothing of the row is
// touched after it.
void CWarGoalChoiceItem::Select()
{
    // The local copy keeps the callable alive for the whole call. Run straight from m_Choose, it
    // would be destroyed while executing if the choice deleted this row.
    const std::function<void()> choose = m_Choose;
    choose();
}

CWarGoalDialog::CWarGoalDialog(CInGameIdler& shell, const CDiplomaticAction& action, CDiplomacyView& view)
    : CDiplomaticRequestDialog(shell, action, view, WINDOW_TYPE), m_CancelGlue(this)
{
    m_CancelGlue.m_OnClick = &CWarGoalDialog::CancelSelection;
    if (GetWindow() == nullptr || AsGoalAction(GetRequest()) == nullptr)
        return;
    // This has to follow the type test above, since SetWarGoal casts the request to
    // CWarGoalBaseAction without checking.
    SetWarGoal(CWarGoal());
    // Both cancel buttons share one glue and so one handler. Those found are recorded in
    // m_CancelButtons, which is what Detach walks to remove the glue again.
    for (const char* name : {STATE_WINDOW, COUNTRY_WINDOW})
        if (CWindow* window = FindSubWindow(name))
            if (auto* cancel = dynamic_cast<CButton*>(window->FindButton(CANCEL_BUTTON)))
            {
                cancel->AddObserver(&m_CancelGlue);
                m_CancelButtons.push_back(cancel);
            }
    FillWarGoalList();
}

CWarGoalDialog::~CWarGoalDialog()
{
    // The cancel buttons are released and the rows deleted while the dialog's members and window
    // still exist.
    Detach();
    for (const auto& [window, list] : {std::pair{SETUP_WINDOW, GOAL_LIST}, std::pair{STATE_WINDOW, STATE_LIST},
                                       std::pair{COUNTRY_WINDOW, COUNTRY_LIST}})
        if (CListBox* box = FindList(window, list))
            box->DeleteAllRows();
}

void CWarGoalDialog::Detach()
{
    for (CButton* button : m_CancelButtons)
        button->RemoveObserver(&m_CancelGlue);
    m_CancelButtons.clear();
}

CWindow* CWarGoalDialog::FindSubWindow(const char* name) const
{
    return GetWindow() != nullptr ? GetWindow()->FindWindow(name) : nullptr;
}

CListBox* CWarGoalDialog::FindList(const char* window, const char* list) const
{
    CWindow* sub = FindSubWindow(window);
    return sub != nullptr ? sub->FindListBox(list) : nullptr;
}

const CWarGoalBaseAction& CWarGoalDialog::GetGoalAction() const
{
    // The cast is unchecked: callers rely on AsGoalAction having accepted the request.
    return static_cast<const CWarGoalBaseAction&>(GetRequest());
}

CWarGoalBaseAction& CWarGoalDialog::GetMutableGoalAction()
{
    return static_cast<CWarGoalBaseAction&>(GetMutableRequest());
}

const CWarGoal& CWarGoalDialog::GetWarGoal() const
{
    return GetGoalAction().GetWarGoal();
}

void CWarGoalDialog::SetWarGoal(const CWarGoal& goal)
{
    GetMutableGoalAction().SetWarGoal(goal);
}

void CWarGoalDialog::ShowOnly(const char* shown) const
{
    // This compares pointers, not text, so the argument must be one of the class's window
    // constants. A null pointer matches none of them and hides all three.
    for (const char* name : {SETUP_WINDOW, STATE_WINDOW, COUNTRY_WINDOW})
        SetElementShown(FindSubWindow(name), name == shown);
}

void CWarGoalDialog::FillWarGoalList()
{
    ShowOnly(SETUP_WINDOW);
    CListBox* list = FindList(SETUP_WINDOW, GOAL_LIST);
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    // A type gets a row only if it may be listed for this action; the rows take the dialog itself
    // as the chooser to call back.
    for (const auto& type : CCasusBelliTypeDataBase::GetInstance().GetTypes())
        if (type != nullptr && CWarGoalChoices::IsListable(*type, GetGoalAction()))
            list->AddRow(new CGoalEntry(GetRequest().GetRecipient(), GetShell(), *type, *this), false);
    list->Relayout();
}

// A running tutorial hears of the pick as an interface event.
void CWarGoalDialog::SelectCasusBelliType(const CCasusBelliType& type)
{
    if (GetShell().IsTutorialRunning())
        GetShell().DoTutorialAction(TUTORIAL_EVENT_PREFIX + type.GetName(), {}, {}, 0);
    // The goal is built anew from the type, so a country or region chosen under an earlier type is
    // dropped.
    SetWarGoal(CWarGoal(type, GetRequest().GetActor(), GetRequest().GetRecipient()));
    // Countries are asked for before regions. A type with both goes to the country list here, and
    // SelectCountry then opens the state list; a type with regions alone goes there directly, and
    // one with neither is complete at once.
    if (!type.GetAllowedCountries().IsEmpty())
        OpenCountryList();
    else if (!type.GetAllowedRegions().IsEmpty())
        OpenStateList();
    else
        ShowOnly(SETUP_WINDOW);
}

void CWarGoalDialog::OpenCountryList()
{
    // The windows stay hidden while the rows are replaced, and the country window appears once the
    // list is laid out.
    ShowOnly(nullptr);
    CListBox* list = FindList(COUNTRY_WINDOW, COUNTRY_LIST);
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    const CWarGoal goal = GetWarGoal();
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        // Empty entries, the tag with index 0 and tags that are not real are passed over before
        // the goal's own rule is asked.
        if (country == nullptr || country->GetTag().GetIndex() == 0 || !country->GetTag().IsReal() ||
            !CWarGoalChoices::AllowsCountry(goal.GetType(), goal, country->GetTag()))
            continue;
        // The tag is captured by value, because the row calls the function long after this
        // iteration has ended.
        const CCountryTag tag = country->GetTag();
        list->AddRow(new CWarGoalChoiceItem(GetShell(), CWarGoalChoiceItem::COUNTRY_WINDOW_TYPE,
                                            CWarGoalChoiceItem::COUNTRY_BUTTON, tag.GetName(),
                                            [this, tag] { SelectCountry(tag); }),
                     false);
    }
    list->Relayout();
    ShowOnly(COUNTRY_WINDOW);
}

void CWarGoalDialog::OpenStateList()
{
    ShowOnly(nullptr);
    CListBox* list = FindList(STATE_WINDOW, STATE_LIST);
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    // The goal passed here already holds any country picked just before. Each row keeps a pointer
    // to its region, so the regions must outlive the list's rows.
    for (const CRegion* region : CWarGoalChoices::SelectableRegions(GetWarGoal(), true))
        list->AddRow(new CWarGoalChoiceItem(GetShell(), CWarGoalChoiceItem::STATE_WINDOW_TYPE,
                                            CWarGoalChoiceItem::STATE_BUTTON, region->GetName(),
                                            [this, region] { SelectRegion(*region); }),
                     false);
    list->Relayout();
    ShowOnly(STATE_WINDOW);
}

void CWarGoalDialog::SelectCountry(const CCountryTag& country)
{
    CWarGoal goal = GetWarGoal();
    goal.SetCountry(country);
    // The goal is stored before the state list opens, because OpenStateList reads it back from the
    // request to find the regions.
    SetWarGoal(goal);
    if (!goal.GetType().GetAllowedRegions().IsEmpty())
        OpenStateList();
    else
        ShowOnly(SETUP_WINDOW);
}

void CWarGoalDialog::SelectRegion(const CRegion& region)
{
    CWarGoal goal = GetWarGoal();
    goal.SetRegion(&region);
    SetWarGoal(goal);
    ShowOnly(SETUP_WINDOW);
}

void CWarGoalDialog::CancelSelection()
{
    // Cancelling drops the type as well as the half-made choice, so the player starts again from
    // the list of types.
    SetWarGoal(CWarGoal());
    ShowOnly(SETUP_WINDOW);
}

bool CWarGoalDialog::Update()
{
    if (GetWindow() != nullptr && AsGoalAction(GetRequest()) != nullptr)
    {
        SetDescription(GetWarGoal().GetSetupText());
        // Both tests are needed: the first asks about the goal alone, the second about the action
        // as a whole.
        EnableAgree(GetWarGoal().IsValid() && IsPossible());
    }
    return CDiplomaticRequestDialog::Update();
}

// The goal's type is tested again: the state may have moved since the pick.
void CWarGoalDialog::Agree()
{
    if (GetWarGoal().IsValid() && IsPossible())
        Post();
    Close();
}

void CWarGoalDialog::Decline()
{
    RebuildShownActions();
    Close();
}

bool CWarGoalDialog::IsStillValid() const
{
    return AsGoalAction(GetRequest()) != nullptr && IsNewestRequest();
}
