// The orders, needs and battle rows of the unit panel.

#include "screens/unitpanel/current_orders_entry.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "combat/battle_texts.h"
#include "combat/combat.h"
#include "combat/combatant.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_state.h"
#include "gui/icon.h"
#include "gui/window.h"
#include "net/session.h"
#include "orders/order.h"
#include "orders/unit_plan.h"
#include "persistence/keywords.h"
#include "screens/unitpanel/unit_row_figures.h"
#include "unitcommands/move_commands.h"
#include "unitcommands/order_commands.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <memory>

namespace
{
// Fills the panel rows for a unit's orders, its wanted sub-units and its battles, and turns clicks
// into commands or selection changes. Cancelling does not alter the unit here but posts a command
// to the session, while a click on a battle works on the shell's selection and map. The rows reach
// their unit through a reference that they test for null at each use. The battle is held as a bare
// pointer, so refreshing, selecting and the tooltip first go through GetCurrentBattle.
constexpr const char* CANCEL_BUTTON = "cancel_order_button";
constexpr const char* BATTLE_SELECT_BUTTON = "select";

bool IsRealOrder(const COrder& order)
{
    // A unit hands out an order object even when it has none, so the absence of an order is told
    // by its type and not by null.
    return order.GetType() != TOKEN_none;
}

bool HasListLength(const std::vector<int>& counts)
{
    // Position i in the counts stands for sub-unit type i, so equal lengths keep each GetByIndex
    // call below within range.
    return static_cast<int>(counts.size()) == CSubUnitDataBase::GetInstance().GetTypeCount();
}

void SetFlag(CIcon* flag, const CCombatant& side)
{
    // The first country stands for the whole side; a side without countries leaves the flag as it
    // was.
    if (flag != nullptr && !side.GetCountries().empty())
        flag->SetCountryIndex(side.GetCountries().front().GetIndex());
}
} // namespace

namespace unit_rows
{
std::string FormatNeeds(const std::vector<int>& counts)
{
    std::string list;
    if (HasListLength(counts))
        for (std::size_t i = 0; i < counts.size(); ++i)
        {
            if (counts[i] <= 0)
                continue;
            if (!list.empty())
                list += ", ";
            // The last literal is split because a hex escape takes in every hex digit that
            // follows: written together, the "b" would become part of the escape.
            list += std::to_string(counts[i]) + " \xA7W\xA3" +
                    CSubUnitDataBase::GetInstance().GetByIndex(static_cast<int>(i)).GetKey() + "\xA7" "b";
        }
    // Reached with an empty list both when no count is above 0 and when the length does not match.
    // Counts of 0, 2 and 1 for three types would instead list 2 of the second and 1 of the third.
    if (list.empty())
        return ElementTooltips::Render("WE_NEED") + " " + ElementTooltips::Render("TRADE_NOTHING");
    return ElementTooltips::Render("WE_NEED") + ": " + list;
}

std::string FormatNeedsTooltip(const std::vector<int>& counts)
{
    std::string text = ElementTooltips::Render("AGENT_NEED_DESC") + ":\n";
    // On a length mismatch the tooltip is the heading line alone.
    if (!HasListLength(counts))
        return text;
    for (std::size_t i = 0; i < counts.size(); ++i)
        if (counts[i] > 0)
            text += std::to_string(counts[i]) + " " +
                    CSubUnitDataBase::GetInstance().GetByIndex(static_cast<int>(i)).GetName() + "\n";
    return text;
}
} // namespace unit_rows

CCurrentOrdersEntry::CCurrentOrdersEntry(CInGameIdler& shell, CUnit& unit)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_CancelGlue(this), m_Unit(&unit)
{
    // The handler is set before the observer is attached below, so a click cannot meet an unset
    // handler.
    m_CancelGlue.m_OnClick = &CCurrentOrdersEntry::OnCancelOrder;
    Refresh();
    if (CButton* button = FindButton(CANCEL_BUTTON))
        button->AddObserver(&m_CancelGlue);
}

CCurrentOrdersEntry::~CCurrentOrdersEntry()
{
    if (CButton* button = FindButton(CANCEL_BUTTON))
        button->RemoveObserver(&m_CancelGlue);
}

void CCurrentOrdersEntry::Refresh()
{
    if (const CUnit* unit = m_Unit.Get())
        SetElementText("orders", unit_rows::GetOrdersText(*unit));
}

void CCurrentOrdersEntry::OnCancelOrder()
{
    CUnit* unit = m_Unit.Get();
    CSession* session = GetShell().GetSession();
    if (unit == nullptr || session == nullptr)
        return;
    const COrder& order = unit->GetOrder();
    if (IsRealOrder(order))
    {
        // An order that cannot be cancelled ends the click here, so it does not fall through to
        // stopping the unit's movement.
        if (!order.CanBeCancelled())
            return;
        const COrvDate& today = CCurrentGameState::Get().GetDate();
        session->PostCommand(std::make_unique<CSetOrderCommand>(CID(), *unit, TOKEN_none, 1, today, today));
        return;
    }
    // Without a real order the click stops movement, but only for an army that has a path and is
    // not retreating.
    if (unit->AsArmy() != nullptr && !unit->GetPath().empty() && !unit->IsRetreating())
        session->PostCommand(std::make_unique<CCancelMovementCommand>(*unit));
}

STooltip CCurrentOrdersEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CUnit* unit = m_Unit.Get();
    if (unit == nullptr)
        return tooltip;
    const COrder& order = unit->GetOrder();
    // The refusal text needs a real order that cannot be cancelled; without an order the button
    // keeps its usual text, since it may still stop movement.
    if (IsElement(element, CANCEL_BUTTON))
        tooltip.m_Texts[0] = ElementTooltips::Render(IsRealOrder(order) && !order.CanBeCancelled()
                                                         ? "non_cancellable_order_desc"
                                                         : "CANCEL_CURRENT_ORDER");
    else if (IsRealOrder(order))
        tooltip.m_Texts[0] = order.GetDescription();
    return tooltip;
}

// Unlike the other two rows, this one does not refresh itself on construction; its text arrives
// with the first Refresh.
CDesiredAssetsEntry::CDesiredAssetsEntry(CInGameIdler& shell, CUnit& unit)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_Unit(&unit)
{
}

const std::vector<int>* CDesiredAssetsEntry::GetNeeds() const
{
    const CUnit* unit = m_Unit.Get();
    // Points into the unit's own plan, so the callers use it at once and do not store it.
    return unit != nullptr ? &unit->GetPlan().GetForces() : nullptr;
}

void CDesiredAssetsEntry::Refresh()
{
    if (const std::vector<int>* needs = GetNeeds())
        SetElementText("desired", unit_rows::FormatNeeds(*needs));
}

STooltip CDesiredAssetsEntry::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const std::vector<int>* needs = GetNeeds();
    if (needs != nullptr && IsElement(element, "desired"))
        tooltip.m_Texts[0] = unit_rows::FormatNeedsTooltip(*needs);
    return tooltip;
}

CCombatEntry::CCombatEntry(CInGameIdler& shell, CUnit& unit, CCombat& battle)
    : CUnitViewBaseEntry(shell, WINDOW_TYPE), m_SelectGlue(this), m_Unit(&unit), m_Battle(&battle)
{
    m_SelectGlue.m_OnClick = &CCombatEntry::Select;
    Refresh();
    if (CIcon* progress = FindIcon("progress"))
        progress->SetShowBlocked(false);
    if (CButton* button = FindButton(BATTLE_SELECT_BUTTON))
        button->AddObserver(&m_SelectGlue);
    if (m_Window != nullptr)
        m_Window->Show();
}

CCombatEntry::~CCombatEntry()
{
    if (CButton* button = FindButton(BATTLE_SELECT_BUTTON))
        button->RemoveObserver(&m_SelectGlue);
}

CCombat* CCombatEntry::GetCurrentBattle() const
{
    const CUnit* unit = m_Unit.Get();
    // The unit is asked whether the pointer is still current before anything here reads through
    // it; a lost unit also yields null, because nothing can then vouch for the battle.
    return unit != nullptr && unit_rows::IsBattleCurrent(*unit, m_Battle) ? m_Battle : nullptr;
}

void CCombatEntry::Refresh()
{
    const CCombat* battle = GetCurrentBattle();
    // Once the battle is no longer current, the row keeps the name, progress and flags it last
    // showed.
    if (battle == nullptr)
        return;
    SetElementText("desc", battle->GetName());
    CFixedPoint share;
    // The share comes back through the argument, and its raw value is turned into a percentage for
    // the progress icon.
    battle->GetAttackerShare(share);
    if (CIcon* progress = FindIcon("progress"))
        progress->SetValue(static_cast<float>(unit_rows::GetProgressPercentage(share.GetRaw())));
    SetFlag(FindIcon("attacker_flag"), battle->GetAttacker());
    SetFlag(FindIcon("defender_flag"), battle->GetDefender());
}

void CCombatEntry::Select()
{
    // Both are fetched before the selection changes, so a click on a row whose battle has ended
    // leaves the selection alone.
    CCombat* battle = GetCurrentBattle();
    CUnit* unit = m_Unit.Get();
    if (battle == nullptr || unit == nullptr)
        return;
    CInGameIdler& shell = GetShell();
    shell.RememberSelection(nullptr);
    if (!battle->IsSelected())
        shell.AddToSelection(*battle);
    // A battle without a location is still selected, but the map stays where it is.
    if (CProvince* location = battle->GetLocation())
        shell.CentreOnProvince(*location);
    // With Control held, a land unit's children are selected after the battle.
    if (shell.IsControlKeyDown() && unit->IsLand())
        unit_rows::SelectAllChildren(shell, *unit);
}

STooltip CCombatEntry::GetTooltip(const CGuiObject*) const
{
    STooltip tooltip;
    const CCombat* battle = GetCurrentBattle();
    if (battle == nullptr)
        return tooltip;
    // The element is ignored, so the whole row shows the same text: attackers, the dividing line,
    // then defenders, with bombing targets appended when the battle is a bombing.
    tooltip.m_Texts[0] = GetUnitAttackInfoText(battle->GetAttacker().GetUnits(), true) + "\n" +
                         ElementTooltips::Render("COMB_TT_VS") + "\n" +
                         GetUnitAttackInfoText(battle->GetDefender().GetUnits(), true);
    if (battle->IsBombing())
        tooltip.m_Texts[0] += GetBombingTargetsText(*battle);
    return tooltip;
}
