// The intelligence screen's country list: its filters, sorts and rows.

#include "screens/espionage/espionage_view.h"

#include "application/in_game_idler.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/province.h"
#include "screens/espionage/espionage_country_item.h"

// Turns a choice of sort or filter into the rows of the country list. m_List holds the choice and
// returns the tags in order, and each path ends in FillCountryList, which rebuilds the rows from
// them. The filters change the set first and then call Resort, so the sort chosen earlier still
// holds.
void CEspionageView::SortBy(EEspionageSort sort)
{
    FillCountryList(m_List.Sort(sort, GetShell().GetPlayerTag()));
}

void CEspionageView::FilterBy(EEspionageFilter filter)
{
    const CCountryTag player = GetShell().GetPlayerTag();
    m_List.Filter(filter, player, m_Target);
    FillCountryList(m_List.Resort(player));
}

// A single selected province of another country makes that country the
// target.
void CEspionageView::ShowAllCountries()
{
    FilterBy(EEspionageFilter::ALL);
    FollowProvinceSelection();
}

// Anything but one selected province with an owner leaves the target as it is; an owner of index 0
// counts as none.
void CEspionageView::FollowProvinceSelection()
{
    if (GetShell().GetSelectionCount() != 1)
        return;
    const auto* province = dynamic_cast<const CProvince*>(GetShell().GetSelectedObject());
    if (province != nullptr && province->GetOwner().GetIndex() != 0)
        SelectTarget(province->GetOwner());
}

void CEspionageView::FilterByFaction(const CFaction* faction)
{
    const CCountryTag player = GetShell().GetPlayerTag();
    m_List.FilterByFaction(faction, player);
    FillCountryList(m_List.Resort(player));
}

void CEspionageView::FilterByContinent(const CContinent* continent)
{
    const CCountryTag player = GetShell().GetPlayerTag();
    m_List.FilterByContinent(continent, player);
    FillCountryList(m_List.Resort(player));
}

void CEspionageView::FillCountryList(const std::list<CCountryTag>& countries)
{
    CListBox* list = GetCountryListBox();
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    // Rebuilding makes new priority buttons, so the automation's lock has to be put on them again
    // here.
    const bool locked = ReadAutomation() == 1;
    for (const CCountryTag& tag : countries)
    {
        auto* row = new CEspionageCountryItem(GetShell(), tag, *this);
        list->AddRow(row, false);
        if (CIcon* priority = row->GetPriorityButton(); priority != nullptr && locked)
            priority->SetEnabled(false);
    }
    // A closed screen still gets its rows; only the layout and the tooltip scopes are left out.
    if (!IsOpen())
        return;
    list->Relayout();
    list->SetTooltipScope(SCOPE);
    for (CStandardlistboxItem* row : list->GetOptions())
        if (CWindow* window = row->GetWindow())
            window->SetTooltipScope(SCOPE);
}

void CEspionageView::RefreshCountryRows() const
{
    if (CListBox* list = GetCountryListBox())
        for (CStandardlistboxItem* row : list->GetOptions())
            if (auto* country = dynamic_cast<CEspionageCountryItem*>(row))
                country->Refresh();
}
