// The diplomacy screen's action rows.

#include "screens/diplomacy/diplomatic_action_item.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "diplomacy/diplomatic_action.h"
#include "diplomacy/casus_belli_type.h"
#include "diplomacy/share_technology_action.h"
#include "diplomacy/war_goal_base_action.h"
#include "diplomacy/war_goal_choices.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "screens/diplomacy/request_dialogs.h"
#include "screens/diplomacy/war_goal_dialog.h"

namespace
{
// Decides whether an action may be proposed right now and keeps a list row's button in step with
// the answer. CanProposeNow judges an action as it stands, except for a research share or war goal
// whose detail is still open, which is judged on trial copies. A row clones its action, watches
// its button through m_Glue and lets Update switch the button when the answer changes. A press
// returns through the glue to Select, which opens the request dialog. The glue has to leave the
// button before either of them is destroyed, so the destructor and DestroyWindow both go through
// Detach.
bool PassesAsItStands(const CDiplomaticAction& action)
{
    if (!action.IsValid() || !action.KeepsStandingRules() || !action.IsSelectable())
        return false;
    if (!action.NeedsDiplomat())
        return true;
    // An actor without a country object has no diplomat to wait for, so the action passes.
    const CCountry* actor = action.GetActor().GetCountry();
    return actor == nullptr || !actor->HasDiplomatEnroute(action.GetRecipient());
}

// Sharing names its field only in its dialog: until then it is possible
// when some field would make it so.
bool CanShareSomeField(const CShareTechnologyAction& share)
{
    const CTechnologyDataBase& technologies = CTechnologyDataBase::GetInstance();
    // The trials run on one clone, so the caller's action keeps its open field; each pass
    // overwrites the field set by the last. The cast relies on Clone keeping the class.
    std::unique_ptr<CDiplomaticAction> copy = share.Clone();
    auto& field = static_cast<CShareTechnologyAction&>(*copy);
    for (int index = 0; index < technologies.GetCategoryCount(); ++index)
    {
        field.SetTechnology(technologies.GetCategory(index));
        if (PassesAsItStands(field))
            return true;
    }
    return false;
}
// A war goal is picked in its dialog: until then the action is possible
// when the dialog would offer a type and the actor may choose the action.
bool CanPickSomeGoal(const CWarGoalBaseAction& action)
{
    for (const auto& type : CCasusBelliTypeDataBase::GetInstance().GetTypes())
        if (type != nullptr && CWarGoalChoices::IsListable(*type, action))
        {
            std::unique_ptr<CDiplomaticAction> copy = action.Clone();
            static_cast<CWarGoalBaseAction&>(*copy).SetWarGoal(
                CWarGoal(*type, action.GetActor(), action.GetRecipient()));
            // The first listable type settles the answer; later types are not tried.
            return copy->IsSelectable();
        }
    return false;
}
} // namespace

bool CanProposeNow(const CDiplomaticAction& action)
{
    // Only a share with its value set and no field yet takes this path; once a field is set, the
    // plain test applies.
    if (const auto* share = dynamic_cast<const CShareTechnologyAction*>(&action);
        share != nullptr && share->GetValue() && share->GetTechnology() == nullptr)
        return CanShareSomeField(*share);
    if (const auto* goal = dynamic_cast<const CWarGoalBaseAction*>(&action);
        goal != nullptr && !goal->GetWarGoal().GetType().IsDefined())
        return CanPickSomeGoal(*goal);
    return PassesAsItStands(action);
}

// Details picked in a dialog are not compared: two shares of different fields between the same
// countries count as one proposal.
bool ShowsSameProposal(const CDiplomaticAction& shown, const CDiplomaticAction& possible)
{
    return shown.GetActionType() == possible.GetActionType() && shown.IsOffer() == possible.IsOffer() &&
           shown.GetValue() == possible.GetValue() &&
           shown.GetRecipient().GetIndex() == possible.GetRecipient().GetIndex() &&
           shown.GetActor().GetIndex() == possible.GetActor().GetIndex();
}

CDiplomaticActionItem::CDiplomaticActionItem(CInGameIdler& shell, const CDiplomaticAction& action,
                                             CDiplomacyView& view)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_Action(action.Clone()),
      m_View(view), m_Glue(this)
{
    // The callback is set before the glue is added to the button, so no press can meet an unset
    // one.
    m_Glue.m_OnClick = &CDiplomaticActionItem::OnPressed;
    if (m_Window == nullptr)
        return;
    m_Button = dynamic_cast<CButton*>(m_Window->FindButton(BUTTON));
    if (m_Button != nullptr)
    {
        SetButtonLabel(m_Button, m_Action->GetTitle());
        m_Button->AddObserver(&m_Glue);
    }
    // Gives the button its right state at once instead of at the list's next update.
    Update();
}

CDiplomaticActionItem::~CDiplomaticActionItem()
{
    Detach();
}

void CDiplomaticActionItem::DestroyWindow()
{
    // Detaches while the button still exists; the base call then takes the window down. The
    // destructor's later Detach finds a null button and does nothing.
    Detach();
    CStandardlistboxItem::DestroyWindow();
}

void CDiplomaticActionItem::Detach()
{
    if (m_Button != nullptr)
        m_Button->RemoveObserver(&m_Glue);
    m_Button = nullptr;
}

void CDiplomaticActionItem::Select()
{
    OpenRequestDialog(*m_Action, m_View);
}

void CDiplomaticActionItem::Update()
{
    if (m_Button == nullptr)
        return;
    const bool possible = CanProposeNow(*m_Action);
    // The button is touched only when its state differs from the answer, so repeated updates with
    // the same answer change nothing.
    if (possible && m_Button->IsDisabled())
        m_Button->Enable();
    else if (!possible && !m_Button->IsDisabled())
        m_Button->Disable();
}

bool CDiplomaticActionItem::OwnsElement(const CGuiObject* element) const
{
    // Without the null test, a null element would match a row that has no button.
    return element != nullptr && element == m_Button;
}

STooltip CDiplomaticActionItem::GetTooltip() const
{
    STooltip tooltip;
    tooltip.m_Texts[0] = m_Action->CanDo();
    return tooltip;
}

bool CDiplomaticActionItem::Shows(const CDiplomaticAction& action) const
{
    return ShowsSameProposal(*m_Action, action);
}
