// The land units' order dialog and its arrival estimate.

#include "screens/orders/land_orders_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/check_box.h"
#include "gui/gui_object.h"
#include "gui/window.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/terrain.h"
#include "net/session.h"
#include "orders/order.h"
#include "orders/path_find.h"
#include "persistence/keywords.h"
#include "rules/defines.h"
#include "screens/date_widget.h"
#include "unitcommands/order_commands.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <cmath>

namespace
{
// Offers move, support attack and strategic redeployment for the selected land units and estimates
// when they would arrive. Speeds, modifiers and path costs are integers in thousandths, and the
// estimate divides the path's cost by a speed adjusted for terrain, weather and a global define.
// Update reads the synchronisation box first and then lets the common arrival hold back the start
// date. Accepting posts one command per eligible unit, with either a start date or a common
// arrival.
constexpr std::int64_t SPEED_ONE = 1000;
constexpr const char* SYNC_BOX = "sync_checkbox";
constexpr const char* MOVE_ORDER = "move_order";

// The sum of the adjacency costs along the path the plain finder gives; 0
// when there is none.
std::int64_t PathDistance(const CUnit& unit, const CProvince& target)
{
    std::vector<int> path;
    const CPathFind finder;
    if (!CPathFind::FindPath(finder, &unit, unit.GetLocation(), &target, path))
        return 0;
    std::int64_t distance = 0;
    const CProvince* from = unit.GetLocation();
    for (const int id : path)
    {
        // The cost belongs to the border between two neighbours, so it is looked up in the
        // province being left. A step without a known adjacency adds nothing, and the walk goes on
        // from the next province.
        const CProvinceTemplate* map = from != nullptr ? from->GetTemplate() : nullptr;
        const int index = map != nullptr ? map->GetAdjacencyIndex(id) : -1;
        if (index >= 0)
            distance += map->GetAdjacencies()[static_cast<std::size_t>(index)].m_Cost;
        from = CUnit::FindProvince(id);
    }
    return distance;
}

// The result is a change in thousandths, so the 0 returned for unknown terrain or an index beyond
// the adjusters leaves the speed as it is.
std::int64_t TerrainMovement(const CUnit& unit, const CProvince& target)
{
    const CTerrain* terrain = target.GetTemplate() != nullptr ? target.GetTemplate()->GetTerrain() : nullptr;
    if (terrain == nullptr)
        return 0;
    const auto& adjusters = unit.GetStatistics().GetTerrainAdjusters();
    const auto index = static_cast<std::size_t>(terrain->GetIndex());
    return index < adjusters.size() ? adjusters[index].GetMovement().GetRaw() : 0;
}
} // namespace

std::optional<COrvDate> EstimateLandArrival(const CUnit& unit, const CProvince& target)
{
    // Widening to 64 bits comes before the multiplication, so the product cannot overflow an int.
    // A speed of 4000 with a terrain change of -200 gives 4000 * 800 / 1000 = 3200, and weather of
    // -100 then lowers it to 2880.
    const std::int64_t base =
        std::int64_t{unit.GetStatistics().GetStatistic(STAT_MAXIMUM_SPEED).GetRaw()} * (SPEED_ONE + TerrainMovement(unit, target)) / SPEED_ONE;
    const std::int64_t weather = target.GetWeather().GetMovementModifier(unit.GetOwner().GetCountry()).GetRaw();
    std::int64_t speed = (SPEED_ONE + weather) * base / SPEED_ONE;
    speed = speed * MilitaryDefine(EMilitaryDefine::LAND_SPEED_MODIFIER).GetRaw() / SPEED_ONE;
    // A unit brought to a standstill has no arrival, and the division below needs a speed above 0.
    if (speed <= 0)
        return std::nullopt;
    const std::int64_t t = PathDistance(unit, target) * SPEED_ONE / speed;
    // Part hours count as whole ones. A path cost of 145000 at speed 2880 gives t = 50347, which
    // is 50.347 hours and becomes 51.
    const auto hours = static_cast<std::int64_t>(std::ceil(static_cast<double>(t) / 1000.0));
    COrvDate arrival = CCurrentGameState::Get().GetDate();
    // The cap keeps a very long march within the range of the int that AddHours is given.
    arrival.AddHours(static_cast<int>(std::min<std::int64_t>(hours + unit.GetAttackDelay().GetTruncated(), INT32_MAX / 4)));
    return arrival;
}

CLandOrdersView::CLandOrdersView(CInGameIdler& shell, CUnit& unit, CProvince& target)
    : COrdersView(shell, unit, target, WINDOW_TYPE), m_AcceptGlue(this), m_CancelGlue(this)
{
    m_AcceptGlue.m_OnClick = &CLandOrdersView::OnAccept;
    m_CancelGlue.m_OnClick = &CLandOrdersView::OnCancel;
    BindButton("accept", m_AcceptGlue);
    BindButton("cancel", m_CancelGlue);
    m_DateWidget = &AddDateWidget(CCurrentGameState::Get().GetDate(), START_POSITION, "start_widget");
    // The three results are stored before any is tested, so that each order gets its row even when
    // an earlier one is valid.
    const bool moveValid = AddOrderRow(COrder::Create(TOKEN_move_order, &unit, &target));
    const bool supportValid = AddOrderRow(COrder::Create(TOKEN_support_attack, &unit, &target));
    const bool redeployValid = AddOrderRow(COrder::Create(TOKEN_strategic_redeployment, &unit, &target));
    // The preselection follows its own ranking, not the row order: support attack comes before a
    // move, and redeployment is the last resort.
    if (supportValid)
        SelectRow("support_attack");
    else if (moveValid)
        SelectRow(MOVE_ORDER);
    else if (redeployValid)
        SelectRow("strategic_redeployment");
    Open();
}

CLandOrdersView::~CLandOrdersView() = default;

// The order passed in belongs to the dialog's unit and ends up in the row. Validity is tested with
// a separate probe for each selected unit, and one failure makes the whole row invalid. An invalid
// order still goes to AddRow, marked as such.
bool CLandOrdersView::AddOrderRow(std::unique_ptr<COrder> order)
{
    if (order == nullptr)
        return false;
    bool valid = true;
    for (CUnit* unit : GetSelectedUnits())
    {
        const std::unique_ptr<COrder> probe = COrder::Create(order->GetType(), unit, m_Target);
        valid = valid && probe != nullptr && probe->IsValid();
    }
    return AddRow(std::move(order), valid);
}

bool CLandOrdersView::IsMoveOrderSelected() const
{
    return GetSelectedName() == MOVE_ORDER;
}

// The slowest unit sets the common date. Units without an estimate are passed over, so arrivals on
// day 10, day 14 and none give day 14.
std::optional<COrvDate> CLandOrdersView::GetSynchronisedArrival() const
{
    std::optional<COrvDate> latest;
    for (const CUnit* unit : GetSelectedUnits())
        if (const std::optional<COrvDate> arrival = EstimateLandArrival(*unit, *m_Target))
            if (!latest || *latest < *arrival)
                latest = arrival;
    return latest;
}

bool CLandOrdersView::Update()
{
    CCheckBox* sync = m_Window != nullptr ? m_Window->FindCheckBox(SYNC_BOX) : nullptr;
    // Read afresh from the box on each call; UpdateSynchronisation may then turn it off again when
    // there is no arrival.
    m_Synchronised = sync != nullptr && sync->IsChecked();
    ShowDayTime(m_DateWidget->m_Date);
    EnableButton("accept", IsSelectionValid());
    UpdateSynchronisation();
    return IsOpen();
}

// A move shows the synchronisation; with it on, the start date cannot lie
// before the common arrival. A selection none of which can move there has
// no arrival: the box is disabled and unchecked.
void CLandOrdersView::UpdateSynchronisation()
{
    CCheckBox* sync = m_Window != nullptr ? m_Window->FindCheckBox(SYNC_BOX) : nullptr;
    CGuiObject* title = m_Window != nullptr ? m_Window->FindElement("sync_title") : nullptr;
    const bool move = IsMoveOrderSelected();
    for (CGuiObject* element : {static_cast<CGuiObject*>(sync), title})
        if (element != nullptr)
        {
            if (move)
                element->Show();
            else
                element->Hide();
        }
    if (!move)
        return;
    const std::optional<COrvDate> arrival = GetSynchronisedArrival();
    if (sync != nullptr)
    {
        if (!arrival && sync->IsChecked())
            sync->ResetSilently();
        if (arrival)
            sync->Activate();
        else
            sync->Deactivate();
    }
    // This also protects the next test, which reads the arrival only if synchronisation is still
    // on.
    m_Synchronised = m_Synchronised && arrival.has_value();
    if (m_Synchronised && m_DateWidget->m_Date < *arrival)
    {
        m_DateWidget->m_Date = *arrival;
        m_DateWidget->Refresh();
    }
}

void CLandOrdersView::OnAccept()
{
    CSession* session = m_Shell.GetSession();
    if (GetUnit() == nullptr || !IsSelectionValid() || session == nullptr)
    {
        Close();
        return;
    }
    const int type = ParseOrderEntryName(GetSelectedName()).m_Type;
    COrvDate start = m_DateWidget->m_Date;
    COrvDate arrival = DEFAULT_DATE;
    // A synchronised move swaps the two dates: the start becomes DEFAULT_DATE and the common
    // arrival is sent instead. If no arrival can be found any more, the start date from the widget
    // is kept.
    if (IsMoveOrderSelected() && m_Synchronised)
        if (const std::optional<COrvDate> common = GetSynchronisedArrival())
        {
            start = DEFAULT_DATE;
            arrival = *common;
        }
    for (CUnit* unit : GetSelectedUnits())
        if (unit->IsLand() && !unit->IsRetreating())
            session->PostCommand(std::make_unique<CSetOrderCommand>(CID(), *unit, type, m_Target->GetProvinceID(), start, arrival));
    Close();
}

STooltip CLandOrdersView::GetTooltip(const CGuiObject* element) const
{
    if (element != nullptr && IsDayTimeElement(element->GetName()))
        return DayTimeTooltip(m_DateWidget->m_Date);
    return STooltip();
}
