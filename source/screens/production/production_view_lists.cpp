// The production screen's need, convoy and trade lists: when their rows are
// made again and when they are only refreshed.

#include "screens/production/production_view.h"

#include "application/in_game_idler.h"
#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/trade_route.h"
#include "gamestate/current_game_state.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "screens/ledger/lend_lease_distribution.h"
#include "screens/production/ai_need_entry.h"
#include "screens/production/convoy_details.h"
#include "screens/production/convoy_entry.h"
#include "screens/production/convoy_settings.h"
#include "screens/production/trade_item.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
constexpr const char* LIST_TOOLTIP_SCOPE = "production_view";

// Clears and fills the list, keeping the player's place in it.
template <class FFill>
void RebuildKeepingPlace(CListBox& list, FFill fill)
{
    // The position is read before the rows go and put back only after fill has added the new ones,
    // so it applies to the finished list.
    const float position = list.GetScrollPosition();
    list.DeleteAllRows();
    fill();
    // Any position above -1 is put back, 0 included; at -1 or below the list stays where fill left
    // it.
    if (position > -1.0f)
        list.SetScrollPosition(position);
}

// Callers pass a row made on the spot and keep no pointer to it, so after this call it is reached
// only through the list. A row without a window is still added, just without the tooltip scope.
void AddScopedRow(CListBox& list, CStandardlistboxItem* row)
{
    if (CWindow* window = row->GetWindow())
        window->SetTooltipScope(LIST_TOOLTIP_SCOPE);
    list.AddRow(row, true);
}

// Returns the partner's first lend-lease convoy whose target has the receiver's tag index, or null
// when there is none. Further convoys from the same partner to the same receiver are not looked
// at, and the convoy stays owned by the partner.
const CConvoy* FindLendLeaseConvoyTo(const CCountry& partner, const CCountry& receiver)
{
    for (const std::unique_ptr<CConvoy>& convoy : partner.GetConvoys())
        if (convoy->IsLendLease() && convoy->GetLendLeaseTarget().GetIndex() == receiver.GetTag().GetIndex())
            return convoy.get();
    return nullptr;
}
} // namespace

// The order is that of the game's country list and, within it, of each relation's routes.
// RebuildTradeList, TradeRowsMatch and RefreshTradeList pair row and agreement by index, so all
// three have to take their order from here.
std::vector<const CTradeRoute*> CProductionView::CollectAgreements(const CCountry& country)
{
    std::vector<const CTradeRoute*> agreements;
    for (const CCountry* other : CCurrentGameState::Get().GetCountries())
    {
        if (other == nullptr || other == &country)
            continue;
        if (const CDiplomacyStatus* status = country.GetRelation(other->GetTag().GetIndex()))
            for (const CTradeRoute* route : status->GetTradeRoutes())
                agreements.push_back(route);
    }
    return agreements;
}

// The country's own convoys come first, then at most one lend-lease convoy from each other
// country: 4 own convoys and 2 partners sending aid give 6 rows. The pointers are borrowed, and
// the countries keep the convoys.
std::vector<CConvoy*> CProductionView::CollectConvoyRows(const CCountry& country)
{
    std::vector<CConvoy*> rows;
    for (const std::unique_ptr<CConvoy>& convoy : country.GetConvoys())
        rows.push_back(convoy.get());
    // The search hands back a const convoy while the rows need a changeable one. The cast is valid
    // because the countries hold their convoys as non-const objects.
    for (const CCountry* other : CCurrentGameState::Get().GetCountries())
        if (other != nullptr && other != &country)
            if (const CConvoy* convoy = FindLendLeaseConvoyTo(*other, country))
                rows.push_back(const_cast<CConvoy*>(convoy));
    return rows;
}

// Makes one row per headquarters found. RefreshAINeedList compares the row count with the same
// search, so a row added or left out here would have the list made again on each update.
void CProductionView::RebuildAINeedList()
{
    CListBox* list = FindList(AI_NEED_QUEUE);
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    RebuildKeepingPlace(*list, [&] {
        for (CUnit* unit : CAINeedEntry::FindWantingHeadquarters(*country))
            AddScopedRow(*list, new CAINeedEntry(GetShell(), *unit));
    });
}

// Takes its rows from CollectConvoyRows, which RefreshConvoyList also counts. Each row is given
// the details panel by reference, so m_ConvoyDetails has to exist before the first call.
void CProductionView::RebuildConvoyList()
{
    CListBox* list = FindList(CONVOY_QUEUE);
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    RebuildKeepingPlace(*list, [&] {
        for (CConvoy* convoy : CollectConvoyRows(*country))
            AddScopedRow(*list, new CConvoyEntry(GetShell(), *m_ConvoyDetails, *convoy));
    });
}

void CProductionView::RebuildTradeList()
{
    CListBox* list = FindList(TRADE_LIST);
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    RebuildKeepingPlace(*list, [&] {
        for (const CTradeRoute* agreement : CollectAgreements(*country))
            AddScopedRow(*list, new CTradeItem(GetShell(), *agreement));
    });
    list->SetTooltipScope(LIST_TOOLTIP_SCOPE);
}

// While a panel takes the screen's place none of this runs.
void CProductionView::UpdateLists()
{
    // Either list is shown again if it was hidden while the country view is open; a list that
    // cannot be found is passed over.
    for (const char* name : {BUILD_QUEUE, AI_NEED_QUEUE})
        if (CListBox* list = FindList(name); list != nullptr && !list->IsVisible() && CCountryView::IsOpen())
            list->Show();
    RefreshAINeedList();
    SyncBuildQueue();
    RefreshTradeList();
    RefreshConvoyList();
    // The three panels are updated only while visible. Their pointers are used without a null
    // test, so the panels must be made before the first update.
    if (m_ConvoySettings->IsVisible())
        m_ConvoySettings->Update();
    if (m_ConvoyDetails->IsVisible())
        m_ConvoyDetails->Update();
    if (m_LendLease->IsVisible())
        m_LendLease->Update();
}

void CProductionView::RefreshAINeedList()
{
    CListBox* list = FindList(AI_NEED_QUEUE);
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    // Only the counts are compared: 3 rows against 4 headquarters make the list again, equal
    // counts refresh the rows in place.
    if (static_cast<std::size_t>(list->GetRowCount()) != CAINeedEntry::FindWantingHeadquarters(*country).size())
    {
        RebuildAINeedList();
        return;
    }
    for (CStandardlistboxItem* row : list->GetOptions())
        row->Refresh();
}

// The rows hold copies: an agreement ended, or ended while another began,
// makes the rows differ from the country's agreements, and the list is
// made again before any row is refreshed.
bool CProductionView::TradeRowsMatch(const CCountry& country) const
{
    // The list is used without a null test here, because RefreshTradeList returns early when it is
    // not found.
    const CListBox* list = FindList(TRADE_LIST);
    const std::vector<const CTradeRoute*> agreements = CollectAgreements(country);
    const CListBox::TRows& rows = list->GetOptions();
    if (rows.size() != agreements.size())
        return false;
    // Row and agreement are compared place by place, so the same deals in another order also count
    // as a difference.
    for (std::size_t index = 0; index < rows.size(); ++index)
    {
        const auto* row = dynamic_cast<const CTradeItem*>(rows[index]);
        if (row == nullptr || !row->GetAgreement().IsSameDeal(*agreements[index]))
            return false;
    }
    return true;
}

void CProductionView::RefreshTradeList()
{
    CListBox* list = FindList(TRADE_LIST);
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    if (!TradeRowsMatch(*country))
        RebuildTradeList();
    // Collected after the possible rebuild, so that row and agreement at one index belong to the
    // same deal. Each row is then pointed at the country's current route before it is refreshed.
    const std::vector<const CTradeRoute*> agreements = CollectAgreements(*country);
    const CListBox::TRows& rows = list->GetOptions();
    for (std::size_t index = 0; index < rows.size(); ++index)
    {
        if (auto* row = dynamic_cast<CTradeItem*>(rows[index]); row != nullptr && index < agreements.size())
            row->Follow(*agreements[index]);
        rows[index]->Refresh();
    }
}

void CProductionView::RefreshConvoyList()
{
    CListBox* list = FindList(CONVOY_QUEUE);
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    if (static_cast<std::size_t>(list->GetRowCount()) != CollectConvoyRows(*country).size())
        RebuildConvoyList();
    // Rows out of sight, or without a window, are skipped and catch up on a later update once they
    // are visible.
    for (CStandardlistboxItem* row : list->GetOptions())
        if (row->GetWindow() != nullptr && row->GetWindow()->IsVisible())
            row->Refresh();
}
