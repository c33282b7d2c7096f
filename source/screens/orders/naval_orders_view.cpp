// The fleets' order dialog.

#include "screens/orders/naval_orders_view.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "country/convoy.h"
#include "gamestate/current_game_state.h"
#include "gui/gui_object.h"
#include "map/province.h"
#include "net/session.h"
#include "orders/convoy_orders.h"
#include "orders/order.h"
#include "persistence/keyword_table.h"
#include "persistence/keywords.h"
#include "unitcommands/order_commands.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_base.h"
#include "units/unit_kinds.h"

#include <algorithm>

namespace
{
// The constructor tries these types in this sequence, before the escort rows. A type for which
// COrder::Create returns null gets no row.
constexpr int NAVAL_ORDERS[] = {TOKEN_move_order, TOKEN_rebase,      TOKEN_reserves,    TOKEN_patrol,   TOKEN_intercept,
                                TOKEN_sortie,     TOKEN_convoy_raid, TOKEN_transport, TOKEN_invasion};

bool IsPlayerConvoy(const CConvoy& convoy, const CCountryTag& player)
{
    // A lend-lease convoy counts for the country it is sent to as well as for its owner, so either
    // one gets an escort row for it.
    return convoy.GetOwner() == player || (convoy.IsLendLease() && convoy.GetLendLeaseTarget() == player);
}

// The fixed-point number without the zeros that end its decimals.
std::string TrimmedFixed(CFixedPoint value)
{
    std::string text = value.ToString();
    // "2.500" becomes "2.5". "300.000" becomes "300." here and then "300" once the point is
    // dropped below. The point is what stops the loop before it reaches the zeros of the whole
    // part.
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

} // namespace

// Rows must exist before PreSelect can choose one and before SetStance and SetPriority write to
// their orders, so the steps below keep that sequence. m_Opened holds the game date at
// construction, and OnAccept passes that date to every command, however long the dialog stays
// open.
CNavalOrdersView::CNavalOrdersView(CInGameIdler& shell, CUnit& unit, CProvince& target)
    : COrdersView(shell, unit, target, WINDOW_TYPE), m_Opened(CCurrentGameState::Get().GetDate())
{
    const std::pair<const char*, void (CNavalOrdersView::*)()> buttons[] = {
        {"accept", &CNavalOrdersView::OnAccept},
        {"cancel", &CNavalOrdersView::OnCancel},
        {"decrease_stance_button", &CNavalOrdersView::OnDecreaseStance},
        {"increase_stance_button", &CNavalOrdersView::OnIncreaseStance},
        {"decrease_priority_button", &CNavalOrdersView::OnDecreasePriority},
        {"increase_priority_button", &CNavalOrdersView::OnIncreasePriority},
    };
    // Each button is given the address of its glue, so the vector must not reallocate while the
    // loop runs. Reserving room for the whole table keeps the earlier addresses valid; a button
    // added to the table is covered by std::size.
    m_Glues.reserve(std::size(buttons));
    for (const auto& [name, handler] : buttons)
    {
        m_Glues.emplace_back(this);
        m_Glues.back().m_OnClick = handler;
        BindButton(name, m_Glues.back());
    }
    bool moveValid = false;
    for (const int type : NAVAL_ORDERS)
    {
        const bool valid = AddOrderRow(COrder::Create(type, &unit, &target));
        moveValid = moveValid || (valid && type == TOKEN_move_order);
    }
    AddEscortRows();
    PreSelect(moveValid);
    // Called directly so that the preview matches the selection whether or not SelectRow notified
    // the radio observer.
    OnRowChanged();
    SetStance(m_Stance);
    SetPriority(m_Priority);
    Open();
}

// Defined here, where orders/order.h is included, because destroying m_Preview needs the complete
// COrder type.
CNavalOrdersView::~CNavalOrdersView() = default;

// The order passed in belongs to the row and is made for the dialog's own unit. Validity is judged
// on a separate probe for each selected unit, and one refusal makes the row unusable for all: with
// one fleet in range and another out of range, the result is false.
bool CNavalOrdersView::AddOrderRow(std::unique_ptr<COrder> order, CConvoy* convoy)
{
    if (order == nullptr)
        return false;
    bool valid = true;
    for (CUnit* unit : GetSelectedUnits())
    {
        // COrder::Create takes no convoy, so an escort probe has to be constructed directly with
        // the one its row is for.
        std::unique_ptr<COrder> probe = convoy != nullptr ? std::make_unique<CConvoyEscortOrder>(unit, m_Target, *convoy)
                                                          : COrder::Create(order->GetType(), unit, m_Target);
        if (probe == nullptr)
        {
            valid = false;
            continue;
        }
        // A rebase is exempt from the range test but must still pass IsValid like the other
        // orders.
        const bool inRange = order->GetType() == TOKEN_rebase || probe->IsInRangeOfBase(*unit, m_Target->GetProvinceID());
        valid = valid && inRange && probe->IsValid();
    }
    // Only the bare type keyword is kept, so several valid escort rows add the same keyword again,
    // which the lookup tolerates. The type has to be read before the order is moved into AddRow.
    if (valid)
        m_ValidOrders.push_back(GetTokenText(order->GetType()));
    return AddRow(std::move(order), valid);
}

void CNavalOrdersView::AddEscortRows()
{
    const CCountryTag player = m_Shell.GetPlayerTag();
    for (CConvoy* convoy : m_Target->GetConvoys())
        if (convoy != nullptr && IsPlayerConvoy(*convoy, player))
            AddOrderRow(std::make_unique<CConvoyEscortOrder>(GetUnit(), m_Target, *convoy), convoy);
}

bool CNavalOrdersView::IsValidOrder(const std::string& keyword) const
{
    // Expects the bare keyword; a row name that carries a "*type*id" part does not match.
    return std::find(m_ValidOrders.begin(), m_ValidOrders.end(), keyword) != m_ValidOrders.end();
}

// A friendly port with a naval base takes the fleet home, or its troops on
// to land; only an order valid for the whole selection is chosen.
void CNavalOrdersView::PreSelect(bool moveValid)
{
    const CUnit& unit = *GetUnit();
    // Rebase must be valid even when the choice will be transport. A loaded fleet whose transport
    // order is not valid is not sent to rebase instead; it falls through to the move order below.
    if (MayBaseIn(unit, *m_Target) && !IsOwnerAtWarWith(unit, *m_Target) && HasBuildingLevel(m_Target->GetNavalBaseBuilding()) &&
        IsValidOrder("rebase"))
    {
        const char* choice = CarriesUnits(unit) ? "transport" : "rebase";
        if (IsValidOrder(choice))
        {
            SelectRow(choice);
            return;
        }
    }
    // If the move is not valid either, nothing is selected and Update keeps the accept button
    // disabled until the player picks a usable row.
    if (moveValid)
        SelectRow("move_order");
}

void CNavalOrdersView::OnRowChanged()
{
    // Dropped first, so that an empty selection or a unit that no longer exists leaves no preview
    // instead of the previous row's.
    m_Preview.reset();
    if (GetUnit() != nullptr && !GetSelectedName().empty())
        m_Preview = COrder::Create(ParseOrderEntryName(GetSelectedName()).m_Type, GetUnit(), m_Target);
}

void CNavalOrdersView::SetStance(int stance)
{
    m_Stance = stance;
    // Every naval row gets the stance, not just the selected one, so changing rows keeps it.
    // Orders of other kinds are left alone.
    for (const std::unique_ptr<COrder>& order : GetRowOrders())
        if (order->IsNavalOrder())
            order->SetStance(stance);
    SetText("stance_value", StanceText(stance));
}

void CNavalOrdersView::SetPriority(int priority)
{
    m_Priority = priority;
    for (const std::unique_ptr<COrder>& order : GetRowOrders())
        if (order->IsNavalOrder())
            order->SetPriority(priority);
    SetText("priority_value", std::to_string(priority));
}

bool CNavalOrdersView::Update()
{
    EnableButton("accept", IsSelectionValid());
    return IsOpen();
}

void CNavalOrdersView::OnAccept()
{
    CSession* session = m_Shell.GetSession();
    // The checks are repeated here because the unit or the selection may have changed since the
    // last Update. If one fails nothing is posted, yet the dialog still closes.
    if (GetUnit() != nullptr && IsSelectionValid() && session != nullptr)
    {
        const SOrderEntry entry = ParseOrderEntryName(GetSelectedName());
        // The selection may also hold land or air units, which get no command. For an order
        // without a target object entry.m_Target stays null.
        for (CUnit* unit : GetSelectedUnits())
            if (unit->IsNaval())
            {
                auto command = std::make_unique<CSetOrderCommand>(entry.m_Target, *unit, entry.m_Type,
                                                                  m_Target->GetProvinceID(), m_Opened, DEFAULT_DATE);
                command->SetStance(m_Stance);
                session->PostCommand(std::move(command));
            }
    }
    Close();
}

STooltip CNavalOrdersView::GetTooltip(const CGuiObject* element) const
{
    if (element == nullptr)
        return STooltip();
    const std::string& name = element->GetName();
    STooltip tooltip;
    // The accept button explains itself only while it is disabled. Elements matched by name are
    // tried first, and the row search runs for what remains.
    if (name == "accept" && !IsButtonEnabled("accept"))
        tooltip.m_Texts[0] = ElementTooltips::Render("OV_NO_VALID_ORDER");
    else if (IsNamedOneOf(name, {"stance_label", "stance_value", "decrease_stance_button", "increase_stance_button"}))
        tooltip.m_Texts[0] = ElementTooltips::Render("OV_STANCE");
    else if (IsNamedOneOf(name, {"priority_label", "priority_value", "decrease_priority_button", "increase_priority_button"}))
        tooltip.m_Texts[0] = ElementTooltips::Render("OV_PRIO");
    else if (const std::string row = FindRowNameOf(element); !row.empty())
        tooltip = RowTooltip(row);
    return tooltip;
}

STooltip CNavalOrdersView::RowTooltip(const std::string& name) const
{
    STooltip tooltip;
    const int type = ParseOrderEntryName(name).m_Type;
    tooltip.m_Texts[0] = COrder::GetOrderDescription(COrder::GetOrderIndex(type));
    CUnit* unit = GetUnit();
    const std::unique_ptr<COrder> probe = unit != nullptr ? COrder::Create(type, unit, m_Target) : nullptr;
    // In range, or with no probe to ask, the description is the whole tooltip. The test also
    // guarantees below that the unit is not null, since a probe exists only for a live unit.
    if (probe == nullptr || probe->IsInRangeOfBase(*unit, m_Target->GetProvinceID()))
        return tooltip;
    const CProvince* base = unit->GetBase() != nullptr ? unit->GetBase()->GetProvince() : nullptr;
    // A unit without a base, or whose base has no province, shows a distance of zero.
    const CFixedPoint distance = base != nullptr ? m_Target->GetNavalDistance(base->GetProvinceID()) : CFixedPoint();
    tooltip.m_Texts[1] = ElementTooltips::Render(
        "OUT_OF_RANGE", {{"MYRANGE", ThousandthsToString(unit->GetStatistics().GetStatistic(STAT_RANGE).GetRaw(), 1)},
                         {"RANGE", TrimmedFixed(distance)}});
    return tooltip;
}
