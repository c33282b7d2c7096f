// The diplomacy screen's country list with its filters and sorts, the
// continent buttons, the faction boxes and sort windows, and the alignment
// triangle's markers.

#include "screens/diplomacy/diplomacy_view.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/progress_bar.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "map/continent.h"
#include "map/province.h"
#include "platform/log.h"
#include "screens/continent_buttons.h"
#include "screens/country_list_order.h"
#include "screens/diplomacy/diplomacy_country_item.h"
#include "screens/diplomacy/diplomacy_filter_windows.h"
#include "screens/diplomacy/diplomacy_rows.h"

#include <algorithm>
#include <cstdint>

namespace
{
// Adding two 16-bit coordinates gives an int, which the braces accept only once it is cast back. A
// point (100, 40) advanced by (0, 60) gives (100, 100).
SGuiPoint Advance(SGuiPoint point, SGuiPoint step)
{
    return {static_cast<std::int16_t>(point.m_X + step.m_X), static_cast<std::int16_t>(point.m_Y + step.m_Y)};
}

// Null and index 0 are ruled out before the country itself is asked, so callers may pass entries
// of the country vector or the result of GetCountry() without testing them first.
bool Exists(const CCountry* country)
{
    return country != nullptr && country->GetTag().GetIndex() != 0 && country->Exists();
}

// The order of the items is kept; only their sort values are dropped.
std::list<CCountryTag> TagsOf(const std::list<SCountryItem>& items)
{
    std::list<CCountryTag> tags;
    for (const SCountryItem& item : items)
        tags.push_back(item.m_Tag);
    return tags;
}

// Byte-wise by the localised names, equal names in the order they came.
std::list<CCountryTag> ByNameAscending(const std::vector<CCountryTag>& tags)
{
    // The two flags are descending and by name, in that order. Every item carries the same 0.0f,
    // so the value cannot influence the order.
    std::list<SCountryItem> items;
    for (const CCountryTag& tag : tags)
        InsertSortedCountry({tag, 0.0f}, items, {false, true});
    return TagsOf(items);
}

// The raw fixed-point balance. A tag without a country counts as 0 and so sorts between the
// countries with a surplus and those with a deficit.
int DailyBalanceOf(const CCountryTag& tag, int goods)
{
    const CCountry* country = tag.GetCountry();
    return country != nullptr ? country->GetDailyBalance(goods).GetRaw() : 0;
}
} // namespace

namespace diplomacy_view
{
// Gives the order in which RefreshAlignment() places the markers, with one country moved to the
// end: the selected one, or the player when nobody else is selected. With A, B and C listed, B
// selected and A the player, the result is A, C, B.
std::vector<CCountryTag> PlanAlignmentMarkers(const std::list<CCountryTag>& listed, const CCountryTag& selected,
                                              const CCountryTag& player)
{
    std::vector<CCountryTag> markers;
    // Index 0 means that no country is selected, and a selected player needs no separate case;
    // both fall back to the player's tag.
    const bool selectedLast = selected.GetIndex() != 0 && selected.GetIndex() != player.GetIndex();
    const CCountryTag& last = selectedLast ? selected : player;
    for (const CCountryTag& tag : listed)
        if (tag.GetIndex() != last.GetIndex())
            markers.push_back(tag);
    // This is added whether or not the tag was listed, so the selected country or the player is
    // planned even when the current filter leaves it out. The loop skipped it, which keeps it from
    // appearing twice.
    markers.push_back(last);
    return markers;
}
} // namespace diplomacy_view

// Filters -------------------------------------------------------------------

void CDiplomacyView::ReplaceCountryList(std::list<CCountryTag> countries)
{
    // The rows and the markers are both built from m_Countries, so it has to be replaced before
    // either is refreshed. Every filter below ends here.
    m_Countries = std::move(countries);
    RebuildCountryRows();
    RefreshAlignment();
}

// The majors come in the order of the game's country vector. ShowNeighbours() and ShowUnaligned()
// likewise keep the order of their source, while the filters that use ByNameAscending() sort.
void CDiplomacyView::ShowMajors()
{
    std::list<CCountryTag> countries;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (Exists(country) && country->IsMajor())
            countries.push_back(country->GetTag());
    ReplaceCountryList(std::move(countries));
}

void CDiplomacyView::ShowNeighbours()
{
    std::list<CCountryTag> countries;
    // The neighbours are those of the player, not of the selected country. Without a player
    // country the list is still replaced, by an empty one.
    if (const CCountry* player = GetShell().GetPlayerTag().GetCountry())
        for (const CCountryTag& neighbour : player->GetNeighbours())
            if (Exists(neighbour.GetCountry()))
                countries.push_back(neighbour);
    ReplaceCountryList(std::move(countries));
}

void CDiplomacyView::ShowUnaligned()
{
    std::list<CCountryTag> countries;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (Exists(country) && !country->GetFaction().IsValid())
            countries.push_back(country->GetTag());
    ReplaceCountryList(std::move(countries));
}

void CDiplomacyView::ShowSelf()
{
    // The tag is copied into the list now. SelectCountry() does not touch m_Countries, so choosing
    // another country later does not change the row shown by this filter.
    ReplaceCountryList({m_Selected});
}

void CDiplomacyView::ShowAll()
{
    std::vector<CCountryTag> tags;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
        if (Exists(country))
            tags.push_back(country->GetTag());
    ReplaceCountryList(ByNameAscending(tags));
}

// A null faction gives an empty list instead of leaving the previous one in place.
void CDiplomacyView::ShowFaction(const CFaction* faction)
{
    std::vector<CCountryTag> tags;
    if (faction != nullptr)
        for (auto node = faction->GetMembers().GetHead(); node != nullptr; node = node->GetNext())
            if (Exists(node->GetValue().GetCountry()))
                tags.push_back(node->GetValue());
    ReplaceCountryList(ByNameAscending(tags));
}

void CDiplomacyView::ShowContinent(const CContinent* continent)
{
    std::vector<CCountryTag> tags;
    for (const CCountry* country : CCurrentGameState::Get().GetCountries())
    {
        // A country belongs to the continent of its capital alone, wherever its other provinces
        // lie. One without a capital appears under no continent.
        const CProvince* capital = Exists(country) ? country->GetCapitalLocation() : nullptr;
        // The test for a null continent is needed: without it, a null argument would match any
        // capital whose own continent is null.
        if (continent != nullptr && capital != nullptr && capital->GetContinent() == continent)
            tags.push_back(country->GetTag());
    }
    ReplaceCountryList(ByNameAscending(tags));
}

// Rows and sorts ------------------------------------------------------------

void CDiplomacyView::RebuildCountryRows()
{
    CListBox* list = GetCountryListBox();
    if (list == nullptr)
        return;
    // The list is hidden while its rows are replaced and comes back only if the screen is open, so
    // a filter applied to a closed screen does not bring the list up.
    list->Hide();
    FillCountryRows(m_Countries);
    if (IsOpen())
    {
        list->Show();
        ApplyScope();
    }
}

// Replaces the rows without touching m_Countries. The sorts rely on this: they change only what is
// displayed, and each new sort starts again from the order the filter produced.
void CDiplomacyView::FillCountryRows(const std::list<CCountryTag>& countries)
{
    CListBox* list = GetCountryListBox();
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    // The old scroll position belonged to the rows just deleted, so a new filter or sort starts at
    // the top.
    list->SetScrollPosition(0.0f);
    for (const CCountryTag& tag : countries)
        list->AddRow(Scoped(new CDiplomacyCountryItem(GetShell(), tag, *this)), false);
    list->Relayout();
}

void CDiplomacyView::SortByName()
{
    // All three country sorts flip this one flag, so the direction carries over between columns.
    // If it is false, sorting by name runs descending, and sorting by threat straight afterwards
    // runs ascending.
    m_SortDescending = !m_SortDescending;
    std::list<SCountryItem> items;
    for (const CCountryTag& tag : m_Countries)
        InsertSortedCountry({tag, 0.0f}, items, {m_SortDescending, true});
    FillCountryRows(TagsOf(items));
    if (IsOpen())
    {
        GetCountryListBox()->Show();
        ApplyScope();
    }
}

void CDiplomacyView::SortByThreat()
{
    m_SortDescending = !m_SortDescending;
    std::list<CCountryTag> sorted;
    // The comparison is given the player's tag, not the selected country's, so choosing another
    // country does not alter the order asked for.
    for (const CCountryTag& tag : m_Countries)
        InsertSortedByThreat(tag, sorted, {GetShell().GetPlayerTag(), m_SortDescending});
    FillCountryRows(sorted);
    if (IsOpen())
    {
        GetCountryListBox()->Show();
        ApplyScope();
    }
}

// Equal balances keep the country list's order in both directions.
void CDiplomacyView::SortByResource(int goods)
{
    m_SortDescending = !m_SortDescending;
    const bool descending = m_SortDescending;
    std::list<CCountryTag> sorted;
    for (const CCountryTag& tag : m_Countries)
    {
        const int balance = DailyBalanceOf(tag, goods);
        // The predicate says whether the new tag goes before an existing one. Being strict, it is
        // false for equal balances, so a later tag lands behind its equals. Descending with
        // balances 5, 8, 5: the 8 goes before the first 5, and the second 5 goes to the end.
        InsertOrdered(tag, sorted, [descending, balance, goods](const CCountryTag& existing) {
            const int other = DailyBalanceOf(existing, goods);
            return descending ? other < balance : balance < other;
        });
    }
    FillCountryRows(sorted);
    if (IsOpen())
    {
        GetCountryListBox()->Show();
        ApplyScope();
    }
}

// The rows whose country lost its last province leave the list.
void CDiplomacyView::PruneCountryList()
{
    CListBox* list = GetCountryListBox();
    if (list == nullptr)
        return;
    // The tags are collected first and acted on after the loop, because RebuildCountryRows()
    // deletes the very rows being walked here.
    std::vector<CCountryTag> gone;
    for (CStandardlistboxItem* option : list->GetOptions())
        if (auto* row = dynamic_cast<CDiplomacyCountryItem*>(option); row != nullptr && row->IsShown())
            if (!row->RefreshResourceIcons())
                gone.push_back(row->GetCountry());
    // Leaving here keeps the scroll position and the current sort. A rebuild resets both, since it
    // fills the rows from m_Countries from the top.
    if (gone.empty())
        return;
    for (const CCountryTag& tag : gone)
        if (auto it = std::find(m_Countries.begin(), m_Countries.end(), tag); it != m_Countries.end())
            m_Countries.erase(it);
    RebuildCountryRows();
    RefreshAlignment();
}

// "lake" and "greenland" get no button; the others keep the number of
// their place in the map's list.
void CDiplomacyView::BuildContinentButtons()
{
    CGui* gui = GetShell().GetGui();
    CWindow* window = GetWindow();
    if (gui == nullptr || window == nullptr)
        return;
    // New buttons are appended to those already held, so ClearFactionWindows(), which empties this
    // vector, has to come before a second build.
    for (const SContinentButton& made : AddContinentButtons(*gui, *window, CONTINENT_BUTTON_TYPE, CONTINENT_BUTTON_PREFIX,
                                                            {"continent_offset", "continent_start", "continent_end"}))
        m_ContinentButtons.push_back(std::make_unique<CDiplomacyContinentButton>(made.m_Button, *this, made.m_Continent));
}

// Factions ------------------------------------------------------------------

void CDiplomacyView::ClearFactionWindows()
{
    // The member rows are deleted first, while the boxes that hold them can still be reached
    // through m_FactionBoxes.
    for (const std::unique_ptr<CDiplomacyFactionWindow>& box : m_FactionBoxes)
        if (box->GetWindow() != nullptr)
            if (auto* members = box->GetWindow()->FindOverlappingElementsBox(MEMBER_BOX))
                members->DeleteAll();
    m_ContinentButtons.clear();
    // These entries hold plain pointers to symbols obtained from the sort windows' wrappers, so
    // they go before the wrappers do.
    m_FactionSortButtons.clear();
    m_FactionSortWindows.clear();
    m_FactionBoxes.clear();
    // The window's added elements, among them the boxes and sort windows, are killed last, after
    // the wrappers that refer to them are gone.
    if (CWindow* window = GetWindow())
        window->KillAddedElements();
}

// A box or sort window that cannot be made ends the layout.
bool CDiplomacyView::BuildFactionWindows()
{
    CGui* gui = GetShell().GetGui();
    CWindow* window = GetWindow();
    if (gui == nullptr || window == nullptr)
        return false;
    // The position moves by one step for each box made: a start of (20, 100) and a step of (200,
    // 0) put the third box at (420, 100). On failure, whatever was already built stays until
    // ClearFactionWindows() is called.
    SGuiPoint position = GetGuiPosition(gui, "faction_start");
    const SGuiPoint step = GetGuiPosition(gui, "faction_offset");
    const std::vector<CFaction*>& factions = CCurrentGameState::Get().GetFactions();
    for (const CFaction* faction : factions)
    {
        CWindow* box = gui->CreateWindowIn(FACTION_BOX_TYPE, GetShell().GetRootWindow());
        if (box == nullptr)
        {
            LOG(LOG_CATEGORY_GAME) << "No faction box for " << faction->GetTag() << std::endl;
            return false;
        }
        m_FactionBoxes.push_back(std::make_unique<CDiplomacyFactionWindow>(box, *this, faction));
        box->SetPosition(position);
        position = Advance(position, step);
        if (CIcon* symbol = box->FindIcon("faction_symbol_button"))
            symbol->SetObjectParameter(faction->GetIcon());
        SetElementText(*box, "name", faction->GetName());
        window->AddElement(faction->GetTag(), box);
    }
    SGuiPoint sortPosition = GetGuiPosition(gui, "diplomacy_sort_faction_start");
    const SGuiPoint sortStep = GetGuiPosition(gui, "diplomacy_sort_faction_offset");
    for (const CFaction* faction : factions)
    {
        // Every faction gets a box above, but only a valid one gets a sort window. The skip comes
        // before the position advances, so it leaves no gap in the row.
        if (!faction->IsValid())
            continue;
        CWindow* sort = gui->CreateWindowIn(FACTION_SORT_TYPE, GetShell().GetRootWindow());
        if (sort == nullptr)
        {
            LOG(LOG_CATEGORY_GAME) << "No faction sort window for " << faction->GetTag() << std::endl;
            return false;
        }
        // The reference into the vector stays good for the rest of this pass, because nothing more
        // is added to the vector until the next faction.
        auto& entry = m_FactionSortWindows.emplace_back(std::make_unique<CDiplomacyFactionWindow>(sort, *this, faction));
        sort->SetPosition(sortPosition);
        sortPosition = Advance(sortPosition, sortStep);
        if (auto* button = dynamic_cast<CLabelledButton*>(entry->GetSymbol()))
        {
            button->ChangeSpriteType(FACTION_SPRITE_PREFIX + faction->GetTag());
            button->SetLabel(faction->GetName(), nullptr);
        }
        m_FactionSortButtons.push_back({entry->GetSymbol(), faction});
        // The suffix keeps this name apart from the faction's box, which was added to the same
        // window under the bare tag.
        window->AddElement(faction->GetTag() + "_sort", sort);
    }
    return true;
}

// A box is rebuilt once for any number of membership changes since the
// last frame; each new row takes the screen's scope as it is added.
bool CDiplomacyView::RefreshFactionBoxes(bool force)
{
    CGui* gui = GetShell().GetGui();
    CWindow* window = GetWindow();
    if (window == nullptr)
        return false;
    SGuiPoint position = GetGuiPosition(gui, "faction_start");
    const SGuiPoint step = GetGuiPosition(gui, "faction_offset");
    for (const std::unique_ptr<CDiplomacyFactionWindow>& box : m_FactionBoxes)
    {
        // The wrapper hands out a const faction, but its changed flag has to be cleared below.
        auto* faction = const_cast<CFaction*>(box->GetFaction());
        if (CIcon* progress = box->GetWindow()->FindIcon("victory_progress"))
            if (auto* bar = dynamic_cast<CProgressBar*>(progress->GetDrawingObject()))
                bar->SetProgress(faction->GetWorldSharePercent().GetRaw() / 1000);
        // The flag must be read before the next line clears it, or the change would be missed.
        bool rebuild = faction->HasChanged() || m_Reloading || force;
        faction->SetChanged(false);
        CWindow* sub = box->GetWindow();
        COverlappingElementsBox* members = sub != nullptr ? sub->FindOverlappingElementsBox(MEMBER_BOX) : nullptr;
        if (members == nullptr)
            return false;
        // A row is added for each member, so differing counts reveal a change in membership even
        // when the flag was not set.
        if (!rebuild)
            rebuild = members->Count() != faction->GetNumberOfMembers();
        if (rebuild)
        {
            ++m_FactionBoxRebuilds;
            sub->SetPosition(position);
            members->DeleteAll();
            for (auto node = faction->GetMembers().GetHead(); node != nullptr; node = node->GetNext())
                AddFactionMemberRow(*members, node->GetValue());
            members->Relayout();
        }
        // The slot advances for boxes that were not rebuilt too; otherwise a rebuilt box further
        // along would be moved onto an earlier one's place.
        position = Advance(position, step);
    }
    return true;
}

void CDiplomacyView::AddFactionMemberRow(COverlappingElementsBox& box, const CCountryTag& tag)
{
    // Whether the member is about to leave is read at this moment and handed to the row as it is
    // made.
    auto* row = Scoped(new CFactionMemberRow(GetShell(), tag, m_MemberGlue, IsLeavingFactionInStage(tag)));
    box.Append(row, false);
    if (box.IsVisible())
        row->Show();
}

// Finds the row whose flag is this very element, compared by address. A null element is refused
// first because it would otherwise match a row that has no flag.
CStandardlistboxItem* CDiplomacyView::FindFactionMemberRow(const CGuiObject* element) const
{
    if (element == nullptr)
        return nullptr;
    for (const std::unique_ptr<CDiplomacyFactionWindow>& box : m_FactionBoxes)
    {
        CWindow* sub = box->GetWindow();
        COverlappingElementsBox* members = sub != nullptr ? sub->FindOverlappingElementsBox(MEMBER_BOX) : nullptr;
        if (members == nullptr)
            return nullptr;
        for (CStandardlistboxItem* option : members->GetRows())
            if (auto* row = dynamic_cast<CFactionMemberRow*>(option); row != nullptr && row->GetFlag() == element)
                return row;
    }
    return nullptr;
}

// Alignment -----------------------------------------------------------------

void CDiplomacyView::RefreshAlignment()
{
    // Markers are not moved or reused: all of them are dropped and placed again, in the planned
    // order.
    ClearAlignmentMarkers();
    for (const CCountryTag& tag :
         diplomacy_view::PlanAlignmentMarkers(m_Countries, m_Selected, GetShell().GetPlayerTag()))
        PlaceAlignmentMarker(tag);
}

void CDiplomacyView::ClearAlignmentMarkers()
{
    CWindow* alignment = GetWindow() != nullptr ? GetWindow()->FindWindow(ALIGNMENT) : nullptr;
    // The window forgets the markers before they are killed below, so it is not left holding
    // pointers to them.
    if (alignment != nullptr)
        alignment->ForgetAddedElements();
    for (auto& [tag, marker] : m_Markers)
    {
        // The glue stops observing while the marker still exists. The list of plain pointers is
        // then emptied so that no press can be matched against a dead marker.
        marker->RemoveObserver(&m_MarkerGlue);
        marker->Hide();
        marker->Kill();
    }
    m_Markers.clear();
}

void CDiplomacyView::PlaceAlignmentMarker(const CCountryTag& tag)
{
    CGui* gui = GetShell().GetGui();
    CWindow* alignment = GetWindow() != nullptr ? GetWindow()->FindWindow(ALIGNMENT) : nullptr;
    const CCountry* country = tag.GetCountry();
    // A tag without a country, such as a player tag that names none, gets no marker.
    if (gui == nullptr || alignment == nullptr || country == nullptr)
        return;
    CIcon* marker = gui->CreateIcon(MARKER_TYPE, 0);
    if (marker == nullptr)
        return;
    marker->SetCountryIndex(tag.GetIndex());
    marker->AddObserver(&m_MarkerGlue);
    const SGuiPoint origin = GetGuiPosition(gui, "alignment_origo");
    // The alignment is in thousandths and is added to the origin as whole units, cut towards zero.
    // With an origin x of 150, a raw x of -35500 becomes -35 and the marker sits at 115.
    marker->SetLayoutPosition({static_cast<std::int16_t>(origin.m_X + country->GetAlignment().GetX().GetRaw() / 1000),
                               static_cast<std::int16_t>(origin.m_Y + country->GetAlignment().GetY().GetRaw() / 1000)});
    // SelectCountry() raises a marker by this same name, so the suffix must stay identical in both
    // places.
    alignment->AddElement(tag.ToString() + "_aligner", marker);
    if (IsOpen())
        marker->Show();
    else
        marker->Hide();
    // Only markers that were really created are recorded. OnAlignmentMarkerPressed() uses these
    // pairs to turn a pressed marker back into its country.
    m_Markers.push_back({tag, marker});
}
