// The stance rows of the unit panel and their choice lists.

#include "screens/unitpanel/unit_stance_entry.h"

#include "ai/ai_unit.h"
#include "ai/ai_unit_automation.h"
#include "application/in_game_idler.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "net/session.h"
#include "orders/unit_plan.h"
#include "screens/unitpanel/unit_row_figures.h"
#include "unitcommands/plan_commands.h"
#include "units/unit.h"

#include <memory>

namespace
{
// Names the button both in the row's window and in the window of each choice.
constexpr const char* STANCE_BUTTON = "stance";
// The further plan values that the stance commands leave unchanged.
constexpr std::int32_t KEEP_POWER = -1000;
} // namespace

namespace unit_rows
{
int GetStanceCount(EStanceArm arm)
{
    // Air and naval share one count; the popup numbers its choices from 0 up to one less than
    // this.
    return arm == EStanceArm::LAND ? static_cast<int>(LAND_STANCE_COUNT) : static_cast<int>(SUPPORT_STANCE_COUNT);
}

std::string GetStanceName(EStanceArm arm, int stance)
{
    switch (arm)
    {
    case EStanceArm::LAND:
        return CUnitPlan::GetStanceName(stance);
    case EStanceArm::AIR:
        return CUnitPlan::GetAirStanceName(stance);
    case EStanceArm::NAVAL:
        return CUnitPlan::GetNavalStanceName(stance);
    }
    // Reached only with a value outside the enum, since each arm returns from the switch.
    return std::string();
}

std::string GetStanceDescription(EStanceArm arm, int stance)
{
    switch (arm)
    {
    case EStanceArm::LAND:
        return CUnitPlan::GetStanceDescription(stance);
    case EStanceArm::AIR:
        return CUnitPlan::GetAirStanceDescription(stance);
    case EStanceArm::NAVAL:
        return CUnitPlan::GetNavalStanceDescription(stance);
    }
    return std::string();
}
} // namespace unit_rows

// Refills the shared window on every opening. Rows left from an earlier opening, perhaps for
// another arm, have to go first, and the window is shown only once its list is complete. Without a
// list it is shown as it is.
CStanceChoicePopup::CStanceChoicePopup(CInGameIdler& shell, CUnitStanceEntry& row, CWindow& popup) : m_Popup(popup)
{
    if (CListBox* list = popup.FindListBox("list"))
    {
        list->DeleteAllRows();
        for (int stance = 0; stance < unit_rows::GetStanceCount(row.GetArm()); ++stance)
        {
            CStanceChangeEntry* choice = nullptr;
            if (row.GetArm() == EStanceArm::AIR)
                choice = new CAirStanceChangeEntry(shell, stance, row);
            else if (row.GetArm() == EStanceArm::NAVAL)
                choice = new CNavalStanceChangeEntry(shell, stance, row);
            else
                choice = new CStanceChangeEntry(shell, stance, row);
            list->AddRow(choice, false);
        }
        list->Relayout();
    }
    popup.Show();
}

CUnitStanceEntry::CUnitStanceEntry(CInGameIdler& shell, CUnit& unit, CWindow* popup)
    : CUnitStanceEntry(shell, unit, popup, EStanceArm::LAND)
{
}

// The arm is fixed here for the row's life and decides what is shown and where a choice goes. The
// popup is a plain pointer that may be null and is not owned.
CUnitStanceEntry::CUnitStanceEntry(CInGameIdler& shell, CUnit& unit, CWindow* popup, EStanceArm arm)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_StanceGlue(this), m_Unit(&unit), m_Popup(popup), m_Arm(arm)
{
    // The handler is set before the glue is attached to the button, so no click finds it without
    // one.
    m_StanceGlue.m_OnClick = &CUnitStanceEntry::OnStanceButton;
    if (CButton* button = FindButton(STANCE_BUTTON))
        button->AddObserver(&m_StanceGlue);
    if (m_Window != nullptr)
        m_Window->Show();
    if (m_Popup != nullptr)
        m_Popup->Hide();
    Refresh();
}

CUnitStanceEntry::~CUnitStanceEntry()
{
    // Choices hold a reference to this row, so the list is closed before the row goes away.
    CloseChoices();
    // The glue is a member and dies with the row, so the button must let go of it here.
    if (CButton* button = FindButton(STANCE_BUTTON))
        button->RemoveObserver(&m_StanceGlue);
}

int CUnitStanceEntry::GetShownStance(const CUnit& unit) const
{
    const CUnitPlan& plan = unit.GetPlan();
    switch (m_Arm)
    {
    case EStanceArm::AIR:
        return plan.GetAirStance();
    case EStanceArm::NAVAL:
        return plan.GetNavalStance();
    case EStanceArm::LAND:
        break;
    }
    // The land case breaks out of the switch to end here.
    return plan.GetStance();
}

void CUnitStanceEntry::Refresh()
{
    // When the unit no longer resolves, the row keeps its last text and button state.
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    SetElementText(STANCE_BUTTON, unit_rows::GetStanceName(m_Arm, GetShownStance(*unit)));
    // Only an agent above the unit locks the button; the unit's own agent leaves the choice open.
    EnableButton(STANCE_BUTTON, !unit_rows::IsParentAutomated(*unit));
}

STooltip CUnitStanceEntry::GetTooltip(const CGuiObject*) const
{
    STooltip tooltip;
    if (const CUnit* unit = m_Unit.Get())
        tooltip.m_Texts[0] = unit_rows::GetStanceDescription(m_Arm, GetShownStance(*unit));
    return tooltip;
}

void CUnitStanceEntry::OnStanceButton()
{
    if (m_Popup == nullptr)
        return;
    // The old and the new popup object use the same window, so the old one is hidden before the
    // new one is built. Hiding it afterwards would also hide the fresh list.
    if (m_Choices != nullptr)
    {
        m_Choices->GetWindow().Hide();
        m_Choices.reset();
    }
    m_Choices = std::make_unique<CStanceChoicePopup>(GetShell(), *this, *m_Popup);
}

void CUnitStanceEntry::ChooseStance(int stance)
{
    if (CUnit* unit = m_Unit.Get())
    {
        if (m_Arm == EStanceArm::LAND)
        {
            // A land choice needs the unit's own agent; without one, nothing is changed and the
            // list just closes.
            if (CAIUnit* agent = unit_rows::GetOwnAgent(*unit))
                ai_unit_automation::SetLandStance(*agent, stance);
        }
        else if (CSession* session = GetShell().GetSession())
        {
            const bool air = m_Arm == EStanceArm::AIR;
            // The command carries all the plan's attributes at once, so those not chosen get their
            // keep values. Stance 2 on an air row sends the keep value for land, 2 for air and the
            // keep value for naval; a naval row swaps the last two.
            session->PostCommand(std::make_unique<CSetPlanAttributesCommand>(
                *unit, CSetPlanAttributesCommand::KEEP_STANCE,
                air ? stance : CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE,
                air ? CSetPlanAttributesCommand::KEEP_SUPPORT_STANCE : stance, CFixedPoint::FromRaw(KEEP_POWER),
                CFixedPoint::FromRaw(KEEP_POWER)));
        }
    }
    CloseChoices();
}

void CUnitStanceEntry::CloseChoices()
{
    // May be called with nothing open. It hides the window and drops the popup object but leaves
    // the list's rows in place until the next opening, so the choice whose click led here is not
    // deleted inside its own handler.
    if (m_Choices != nullptr)
    {
        m_Choices->GetWindow().Hide();
        m_Choices.reset();
    }
    if (m_Popup != nullptr)
        m_Popup->Hide();
}

CStanceChangeEntry::CStanceChangeEntry(CInGameIdler& shell, int stance, CUnitStanceEntry& row)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), WINDOW_TYPE), m_ChoiceGlue(this), m_Row(row),
      m_Stance(stance)
{
    m_ChoiceGlue.m_OnClick = &CStanceChangeEntry::OnClick;
    if (m_Window == nullptr)
        return;
    // The cast to the labelled type is needed for SetLabel. If the button is missing or of another
    // type, the choice gets neither a text nor a click handler.
    auto* button = dynamic_cast<CLabelledButton*>(m_Window->FindButton(STANCE_BUTTON));
    if (button == nullptr)
        return;
    button->AddObserver(&m_ChoiceGlue);
    button->SetLabel(unit_rows::GetStanceName(row.GetArm(), stance), nullptr);
}

CStanceChangeEntry::~CStanceChangeEntry()
{
    // Detaches the glue before it is destroyed with this entry.
    if (m_Window != nullptr)
        if (auto* button = dynamic_cast<CButton*>(m_Window->FindButton(STANCE_BUTTON)))
            button->RemoveObserver(&m_ChoiceGlue);
}

void CStanceChangeEntry::OnClick()
{
    // The row applies the stance according to its arm and then closes the list this choice stands
    // in.
    m_Row.ChooseStance(m_Stance);
}
