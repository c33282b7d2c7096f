// The objectives and power-ratio rows of the unit panel.

#include "screens/unitpanel/objectives_entry.h"

#include "ai/ai_unit.h"
#include "ai/ai_unit_automation.h"
#include "ai/orv_ai.h"
#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_state.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "maths/fixed_point.h"
#include "net/session.h"
#include "orders/unit_plan.h"
#include "screens/unitpanel/unit_row_figures.h"
#include "unitcommands/order_commands.h"
#include "unitcommands/plan_commands.h"
#include "units/theatre.h"
#include "units/unit.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace
{
// Fills two rows of the unit panel, one with the two powers of the unit's plan as bars, the other
// with the switch between automation and player control. Refresh carries the unit's state into the
// elements and picks one of two layouts by whether the unit is automated. Clicks on the
// reorganisation and aggression boxes are posted as commands, while the automation box works on
// the player's AI directly and asks the panel for a rebuild. The slider has no observer: Refresh
// reads its position and posts it when it differs from the unit's setting.
constexpr const char* AUTOMATE_BOX = "automate_checkbox";
constexpr const char* REORG_BOX = "reorg_hq_checkbox";
constexpr const char* AGGRESSION_BOX = "aggression_checkbox";
constexpr const char* SLIDER = "aggression_slider";
constexpr const char* SLIDER_ICONS[] = {"tac_aggro_bg", "tac_aggro_slider_bg"};
// Elements the slider is made of, matched by name in ContainsElement; the icons above are those
// shown and hidden along with it.
constexpr const char* SLIDER_PARTS[] = {"tac_aggro_bg", "aggro_TrackButton", "aggro_SliderButton"};

// The box is set silently because its observers toggle things: a refresh that notified them would
// undo or repeat the player's choice.
void SetChecked(CCheckBox* box, bool checked)
{
    if (box == nullptr || box->IsChecked() == checked)
        return;
    if (checked)
        box->SetCheckedSilently();
    else
        box->ResetSilently();
}

bool HasTheatreProvinces(const CUnit& unit)
{
    const CTheatre* theatre = unit.GetTheatre();
    return theatre != nullptr && !theatre->GetProvinces().empty();
}

// Null without a valid local country, and the automation box then does nothing.
COrvAI* FindPlayerAI()
{
    const CGameState& state = CCurrentGameState::Get();
    const CCountryTag& player = state.GetLocalTag();
    return player.IsValid() ? state.FindAI(player.GetIndex()) : nullptr;
}

std::string PowerLine(const char* key, CFixedPoint power)
{
    // Raw values count thousandths, so a raw 12500 is a power of 12.5.
    return ElementTooltips::Render(key) + ": " + ThousandthsToString(power.GetRaw(), 1);
}
} // namespace

namespace unit_rows
{
// Adding half a thousandth before rounding down gives the nearest step: 0.2996 becomes 300 and
// 0.2994 becomes 299.
std::int32_t ToSliderPosition(float value)
{
    return static_cast<std::int32_t>(std::floor((value + 0.0005f) * 1000.0f));
}

// Refuses any level from LEVEL_DIVISION on, a theatre without provinces, and a unit whose parent
// is automated already. It decides only whether the box can be used, not whether it is checked.
bool MayAutomate(const CUnit& unit)
{
    if (unit.GetLevel() >= LEVEL_DIVISION)
        return false;
    if (unit.GetLevel() == LEVEL_THEATRE && !HasTheatreProvinces(unit))
        return false;
    return !IsParentAutomated(unit);
}

// The first reason that fits wins, so an automated unit reads as automated whatever its level.
const char* GetAutomateKey(const CUnit& unit)
{
    if (IsAutomated(unit))
        return "AUTOMATED";
    if (unit.GetLevel() == LEVEL_DIVISION)
        return "CANT_AUTO_DIVISIONS";
    if (unit.GetLevel() > LEVEL_DIVISION)
        return "ONLY_AUTO_ARMIES";
    if (unit.GetLevel() == LEVEL_THEATRE && !HasTheatreProvinces(unit))
        return "CANT_AUTO_NO_AREA";
    return "PLAYER_CONTROLLED";
}
} // namespace unit_rows

CPowerRatioEntry::CPowerRatioEntry(CInGameIdler& shell, CUnit& unit)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_Unit(&unit)
{
    Refresh();
}

// When the unit is gone the bars keep their last values.
void CPowerRatioEntry::Refresh()
{
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    int ours = 0;
    int theirs = 0;
    // Both powers go in together and come back as two bar values on a common scale.
    unit_rows::ScalePowers(unit->GetPlan().GetOurPower().GetRaw(), unit->GetPlan().GetTheirPower().GetRaw(), ours,
                           theirs);
    if (CIcon* bar = FindIcon("our_power_value"))
        bar->SetValue(static_cast<float>(ours));
    if (CIcon* bar = FindIcon("enemy_power_value"))
        bar->SetValue(static_cast<float>(theirs));
}

STooltip CPowerRatioEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return tooltip;
    if (IsElement(element, "our_power_value"))
        tooltip.m_Texts[0] = PowerLine("OUR_POWER", unit->GetPlan().GetOurPower());
    else if (IsElement(element, "enemy_power_value"))
        tooltip.m_Texts[0] = PowerLine("THEIR_POWER", unit->GetPlan().GetTheirPower());
    return tooltip;
}

// The handlers are set before the glues are attached. The shell is then told which unit's
// objectives to show, or none for a unit the player controls.
CObjectivesEntry::CObjectivesEntry(CInGameIdler& shell, CUnit& unit, CUnitPanelHost& panel)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_AutomateGlue(this), m_ReorgGlue(this), m_AggressionGlue(this),
      m_Unit(&unit), m_Panel(panel)
{
    m_AutomateGlue.m_OnChanged = &CObjectivesEntry::OnAutomateChanged;
    m_ReorgGlue.m_OnChanged = &CObjectivesEntry::OnReorgChanged;
    m_AggressionGlue.m_OnChanged = &CObjectivesEntry::OnAggressionChanged;
    if (CCheckBox* box = FindCheckBox(AUTOMATE_BOX))
        box->AddObserver(&m_AutomateGlue);
    if (CCheckBox* box = FindCheckBox(REORG_BOX))
        box->AddObserver(&m_ReorgGlue);
    if (CCheckBox* box = FindCheckBox(AGGRESSION_BOX))
        box->AddObserver(&m_AggressionGlue);
    if (unit_rows::IsAutomated(unit))
        shell.ShowUnitObjectives(&unit);
    else
    {
        shell.ShowUnitObjectives(nullptr);
        // The slider must stand at the unit's aggression before the first Refresh, which reads it
        // back as the player's choice. Left at its initial position, it could post a change nobody
        // made.
        SetSlider(unit.GetAggression().GetRaw());
    }
    Refresh();
}

// The boxes hold plain pointers to glues that are members of this row, so they are detached before
// the row goes.
CObjectivesEntry::~CObjectivesEntry()
{
    if (CCheckBox* box = FindCheckBox(AUTOMATE_BOX))
        box->RemoveObserver(&m_AutomateGlue);
    if (CCheckBox* box = FindCheckBox(REORG_BOX))
        box->RemoveObserver(&m_ReorgGlue);
    if (CCheckBox* box = FindCheckBox(AGGRESSION_BOX))
        box->RemoveObserver(&m_AggressionGlue);
}

CScrollbar* CObjectivesEntry::GetSlider() const
{
    return m_Window != nullptr ? m_Window->FindScrollbar(SLIDER) : nullptr;
}

void CObjectivesEntry::SetSlider(std::int32_t aggression)
{
    // The raw aggression is turned into a fraction and back into a whole step: 450 becomes 0.45
    // and then 450 again.
    if (CScrollbar* slider = GetSlider())
        slider->SetValue(unit_rows::ToSliderPosition(static_cast<float>(aggression) / 1000.0f), false, false);
}

void CObjectivesEntry::EnableSlider(bool enabled)
{
    // The last state is remembered, so the slider is touched only on a change and not at every
    // refresh.
    if (CScrollbar* slider = GetSlider(); slider != nullptr && enabled != m_SliderEnabled)
        slider->SetEnabled(enabled);
    m_SliderEnabled = enabled;
}

void CObjectivesEntry::Refresh()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return;
    if (unit_rows::IsAutomated(*unit))
        RefreshAutomated(*unit);
    else
        RefreshPlayerControlled(*unit);
    if (CCheckBox* box = FindCheckBox(AUTOMATE_BOX))
    {
        // Comes after the layout, because being usable is separate from being checked: a unit
        // under an automated parent may show the check but can't change it here.
        if (unit_rows::MayAutomate(*unit))
            box->Activate();
        else
            box->Deactivate();
    }
}

// The plan's reorganisation box and the objectives take the place of the aggression controls, so
// the slider is not read and no aggression is posted.
void CObjectivesEntry::RefreshAutomated(const CUnit& unit)
{
    SetChecked(FindCheckBox(AUTOMATE_BOX), true);
    ShowElement(REORG_BOX, true);
    SetChecked(FindCheckBox(REORG_BOX), unit.GetPlan().IsHQReorgAllowed());
    const std::string objectives = unit_rows::GetTargetProvincesText(unit);
    SetElementText("objectives", objectives.empty() ? ElementTooltips::Render("NO_OBJECTIVES")
                                                    : ElementTooltips::Render("OBJECTIVES") + ": " + objectives);
    ShowElement("objectives", true);
    for (const char* name : {AGGRESSION_BOX, SLIDER})
        ShowElement(name, false);
    for (const char* icon : SLIDER_ICONS)
        ShowElement(icon, false);
}

void CObjectivesEntry::RefreshPlayerControlled(CUnit& unit)
{
    SetChecked(FindCheckBox(AUTOMATE_BOX), false);
    ShowElement(REORG_BOX, false);
    ShowElement("objectives", false);
    for (const char* icon : SLIDER_ICONS)
        ShowElement(icon, true);
    for (const char* name : {AGGRESSION_BOX, SLIDER})
        ShowElement(name, true);
    // With aggression off the unit leads: the slider follows its value and is locked. The early
    // return keeps that position from being posted as a choice.
    if (!unit.IsAggressionEnabled())
    {
        SetChecked(FindCheckBox(AGGRESSION_BOX), false);
        SetSlider(unit.GetAggression().GetRaw());
        EnableSlider(false);
        return;
    }
    SetChecked(FindCheckBox(AGGRESSION_BOX), true);
    EnableSlider(true);
    // With aggression on the slider leads. Its scroll value is a fraction, so 0.45 is compared and
    // posted as 450.
    if (const CScrollbar* slider = GetSlider())
        PostAggression(unit, unit_rows::ToSliderPosition(slider->GetScrollValue()));
}

void CObjectivesEntry::PostAggression(CUnit& unit, std::int32_t position)
{
    const std::int32_t value = unit.GetAggressionSetting().GetRaw();
    // Small differences are ignored, so that rounding between slider and setting does not cause a
    // command.
    if (std::abs(position - value) <= SLIDER_TOLERANCE)
        return;
    // A command takes effect later, and refreshes go on until then. With the setting at 300 and
    // the slider at 500 one command goes out; the same pair is not posted again, but a new
    // position or a changed setting is.
    if (m_Posted && m_PostedPosition == position && m_PostedAgainst == value)
        return;
    CSession* session = GetShell().GetSession();
    if (session == nullptr)
        return;
    session->PostCommand(std::make_unique<CSetUnitAggressionCommand>(unit, CFixedPoint::FromRaw(position)));
    // Remembered only once a command was really posted, so a missing session does not block a
    // later try.
    m_Posted = true;
    m_PostedPosition = position;
    m_PostedAgainst = value;
}

// The direction comes from the unit's state and not from the box.
void CObjectivesEntry::OnAutomateChanged(CCheckBox*)
{
    CUnit* unit = m_Unit.Get();
    COrvAI* ai = FindPlayerAI();
    if (unit == nullptr || ai == nullptr)
        return;
    // The automation may sit on another unit than the one clicked, so the agent released is that
    // of the unit found here. If it has no agent of its own, the objectives are still cleared.
    if (CUnit* highest = unit_rows::FindHighestAutomated(*unit))
    {
        if (CAIUnit* agent = unit_rows::GetOwnAgent(*highest))
            ai_unit_automation::ReleaseAgent(*ai, *agent);
        GetShell().ShowUnitObjectives(nullptr);
    }
    else
    {
        ai_unit_automation::AutomateUnit(*ai, *unit);
        GetShell().ShowUnitObjectives(unit);
    }
    // Both directions change which rows and controls apply, so the panel is asked to build them
    // again.
    m_Panel.RequestRebuild();
}

void CObjectivesEntry::OnReorgChanged(CCheckBox*)
{
    CUnit* unit = m_Unit.Get();
    CSession* session = GetShell().GetSession();
    // The new value is the opposite of the plan's and not the state of the box. Until the command
    // has run, Refresh puts the box back to what the plan says.
    if (unit != nullptr && session != nullptr)
        session->PostCommand(
            std::make_unique<CActivateUnitPlanCommand>(*unit, true, !unit->GetPlan().IsHQReorgAllowed()));
}

void CObjectivesEntry::OnAggressionChanged(CCheckBox*)
{
    CUnit* unit = m_Unit.Get();
    CSession* session = GetShell().GetSession();
    // The wish is again taken from the unit, so the box only starts the change and Refresh shows
    // the result.
    if (unit != nullptr && session != nullptr)
        session->PostCommand(std::make_unique<CToggleUnitAggressionCommand>(*unit, !unit->IsAggressionEnabled()));
}

// The slider's parts are matched by name alone before the base class is asked, so that pointing at
// them finds this row.
bool CObjectivesEntry::ContainsElement(const CGuiObject* element) const
{
    if (element != nullptr)
        for (const char* name : SLIDER_PARTS)
            if (element->GetName() == name)
                return true;
    return CUnitViewBaseEntry::ContainsElement(element);
}

STooltip CObjectivesEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr || element == nullptr)
        return tooltip;
    // The names decide the text. The slider's parts share one, which names the level of the unit's
    // present aggression and not the slider's position.
    const std::string& name = element->GetName();
    if (name == "objectives")
    {
        tooltip.m_Texts[0] = unit_rows::GetTargetProvincesList(*unit);
        tooltip.m_Texts[1] = ElementTooltips::Render("OBJECTIVES_DESC");
    }
    else if (name == AGGRESSION_BOX)
        tooltip.m_Texts[0] = ElementTooltips::Render(unit->IsAggressionEnabled() ? "AGGRESSION_ON" : "AGGRESSION_OFF");
    else if (name == "tac_aggro_slider_bg" || name == "tac_aggro_bg" || name == "aggro_TrackButton" ||
             name == "aggro_SliderButton")
        tooltip.m_Texts[0] = ElementTooltips::Render(
            "AGGRESSION_LEVEL",
            {{"STATUS", ElementTooltips::Render(unit_rows::GetAggressionStatusKey(unit->GetAggression().GetRaw()))}});
    else if (name == AUTOMATE_BOX)
    {
        tooltip.m_Texts[0] = ElementTooltips::Render(unit_rows::GetAutomateKey(*unit));
        tooltip.m_Texts[1] = ElementTooltips::Render("AUTOMATED_DESC");
    }
    else if (name == REORG_BOX)
        tooltip.m_Texts[0] = ElementTooltips::Render("ALLOW_HQ_REORG");
    return tooltip;
}
