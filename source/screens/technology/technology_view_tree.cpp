// The technology screen's folder tabs, tree and categories, the research
// queue kept in step with the country, and starting or stopping research.

#include "screens/technology/technology_view.h"

#include "application/in_game_idler.h"
#include "commands/research_commands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/list_box.h"
#include "gui/position_type.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/window.h"
#include "graphics/2d_object.h"
#include "institutions/technology.h"
#include "net/session.h"
#include "screens/technology/current_research_entry.h"
#include "screens/technology/tech_category_entries.h"
#include "screens/technology/tech_tree_entry.h"
#include "screens/technology/technology_elements.h"

#include <cmath>

namespace
{
// Fills the screen's panels from the technology database and keeps the queue's rows equal to the
// country's research queue. A tab click finds its folder through the key stored as the tab's
// tooltip scope, sets m_SelectedFolder and rebuilds the tree with that folder's technologies
// alone. The queue takes another path: CheckResearchRows compares the rows with the live entries
// and has RebuildResearchList correct them when they differ. ToggleResearch only posts a command,
// so the rows follow once the country's queue has changed.
constexpr int SELECTED_TAB_FRAME = 2;
constexpr int TAB_FRAME = 1;

// A position type of the name relative to the panel of the screen; false
// without one.
bool PlaceInPanel(const CGui* gui, const std::string& name, SGuiPoint origin, CWindow& window)
{
    // The cast also rejects a type of this name that is not a position type; the window then keeps
    // its position.
    const auto* type = gui != nullptr ? dynamic_cast<const CPositionType*>(gui->FindType(name)) : nullptr;
    if (type == nullptr)
        return false;
    window.SetPosition({static_cast<std::int16_t>(origin.m_X + type->GetPosition().m_X),
                        static_cast<std::int16_t>(origin.m_Y + type->GetPosition().m_Y)});
    return true;
}

// Starts one past the given index, because the caller has already compared that row. Null means
// that no later row shows the technology.
CCurrentResearchEntry* FindLaterRow(const CListBox::TRows& rows, std::size_t after, const CTechnology* technology)
{
    for (std::size_t index = after + 1; index < rows.size(); ++index)
        if (auto* row = dynamic_cast<CCurrentResearchEntry*>(rows[index]); row != nullptr && &row->GetTechnology() == technology)
            return row;
    return nullptr;
}

// Null for a row of another kind. Since LiveQueue holds no null, such a row never matches a queue
// entry and is pushed back or deleted by the sync.
const CTechnology* RowTechnology(const CStandardlistboxItem* row)
{
    const auto* entry = dynamic_cast<const CCurrentResearchEntry*>(row);
    return entry != nullptr ? &entry->GetTechnology() : nullptr;
}

// Entries marked as removed are still in the country's queue, so they are filtered out here; both
// the comparison and the sync must use this same list, or they would disagree without end.
std::vector<const CTechnology*> LiveQueue(const CCountry& country)
{
    std::vector<const CTechnology*> queue;
    for (const SResearchEntry& entry : country.GetResearchQueue())
        if (!entry.m_Removed && entry.m_Technology != nullptr)
            queue.push_back(entry.m_Technology);
    return queue;
}
} // namespace

// Attaches or detaches one shared glue on the tabs of all valid folders. Folders without a tab are
// passed over and cannot become the first selection.
void CTechnologyView::BindFolderTabs(bool attach)
{
    CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    for (const CTechnologyFolder* folder : GetTechnologies().GetFolders())
    {
        if (folder == nullptr || !folder->IsValid())
            continue;
        auto* tab = dynamic_cast<CButton*>(window->FindButton(TAB_PREFIX + folder->GetKey()));
        if (tab == nullptr)
            continue;
        if (!attach)
        {
            tab->RemoveObserver(&m_FolderGlue);
            continue;
        }
        tab->AddObserver(&m_FolderGlue);
        // OnFolderTab reads this key back to learn which folder was clicked, so it is more than
        // tooltip data.
        tab->SetTooltipScope(folder->GetKey());
        // The first folder that has a tab becomes the selection, unless one was chosen before.
        if (m_SelectedFolder == nullptr)
            m_SelectedFolder = folder;
    }
}

void CTechnologyView::UpdateFolderTabs() const
{
    CWindow* window = GetWindow();
    for (const CTechnologyFolder* folder : GetTechnologies().GetFolders())
    {
        if (folder == nullptr || !folder->IsValid())
            continue;
        // Compared by address, so m_SelectedFolder must point into the same database.
        const bool selected = folder == m_SelectedFolder;
        technology_elements::SetShown(window, (BACKDROP_PREFIX + folder->GetKey()).c_str(), selected);
        auto* tab = dynamic_cast<CSpriteButton*>(window->FindButton(TAB_PREFIX + folder->GetKey()));
        if (C2dObject* sprite = tab != nullptr ? tab->GetSprite() : nullptr)
            sprite->SetFrame(static_cast<std::uint16_t>(selected ? SELECTED_TAB_FRAME : TAB_FRAME));
    }
}

void CTechnologyView::OnFolderTab(CButton* button)
{
    if (button == nullptr)
        return;
    if (const CTechnologyFolder* folder = GetTechnologies().FindFolder(button->GetTooltipScope()))
        SelectFolder(*folder);
}

// Rebuilds the tree but leaves the tab frames and backdrops to UpdateFolderTabs.
void CTechnologyView::SelectFolder(const CTechnologyFolder& folder)
{
    m_SelectedFolder = &folder;
    RebuildTechnologyTree();
}

// Adds the panel's layout position to the window's: a window at (100, 50) with a panel at (20, 30)
// gives (120, 80). Entry windows are placed from this sum.
SGuiPoint CTechnologyView::GetPanelOrigin(const char* name) const
{
    const SGuiPoint outer = GetWindow() != nullptr ? GetWindow()->GetLayoutPosition() : SGuiPoint{};
    const CWindow* panel = FindPanel(name);
    const SGuiPoint inner = panel != nullptr ? panel->GetLayoutPosition() : SGuiPoint{};
    return {static_cast<std::int16_t>(outer.m_X + inner.m_X), static_cast<std::int16_t>(outer.m_Y + inner.m_Y)};
}

void CTechnologyView::ClearTreeEntries()
{
    // The panel was given plain pointers to the entries' windows, so it has to forget them before
    // the entries are destroyed.
    if (CWindow* tree = FindPanel(TREE))
        tree->ForgetAddedElements();
    m_TreeEntries.clear();
}

void CTechnologyView::ClearCategoryEntries()
{
    // Same order as for the tree: the panel lets go first, then the entries are destroyed.
    if (CWindow* categories = FindPanel(CATEGORIES))
        categories->ForgetAddedElements();
    m_CategoryEntries.clear();
}

void CTechnologyView::RebuildTechnologyTree()
{
    CInGameIdler& shell = GetShell();
    const CTechnologyDataBase& database = GetTechnologies();
    // Old category entries go before new ones are added under the same "_position" names.
    ClearCategoryEntries();
    CWindow* categories = FindPanel(CATEGORIES);
    for (const CTechnologyCategory* category : database.GetCategories())
    {
        if (category == nullptr || !category->IsValid())
            continue;
        auto entry = std::make_unique<CTechCategorySkillEntry>(shell, *category);
        const std::string place = category->GetKey() + "_position";
        if (CWindow* window = entry->GetWindow())
        {
            window->SetTooltipScope(TOOLTIP_SCOPE);
            PlaceInPanel(shell.GetGui(), place, GetPanelOrigin(CATEGORIES), *window);
            if (categories != nullptr)
                categories->AddWindow(place, window);
            // A new window is shown here only if its panel is already visible; otherwise it waits
            // for the panel.
            if (categories != nullptr && categories->IsVisible())
                window->Show();
        }
        m_CategoryEntries.push_back(std::move(entry));
    }
    // The categories stay hidden while the details are open.
    if (!m_DetailsOpen && categories != nullptr)
        categories->Show();
    ClearTreeEntries();
    CWindow* tree = FindPanel(TREE);
    for (const CTechnology* technology : database.GetTechnologyList())
    {
        // Only the selected folder's technologies get entries; with no folder selected the tree
        // stays empty.
        if (technology == nullptr || !technology->IsValid() || &technology->GetFolder() != m_SelectedFolder)
            continue;
        auto entry = std::make_unique<CTechTreeEntry>(*this, shell, *technology);
        const std::string place = technology->GetKey() + "_position";
        if (CWindow* window = entry->GetWindow())
        {
            // A technology without a position type, or without a tree panel to join, keeps its
            // entry but has its window hidden. Categories are treated differently: they join their
            // panel even when no position is found.
            if (PlaceInPanel(shell.GetGui(), place, GetPanelOrigin(TREE), *window) && tree != nullptr)
                tree->AddWindow(place, window);
            else
                window->Hide();
        }
        m_TreeEntries.push_back(std::move(entry));
    }
}

void CTechnologyView::RebuildResearchList()
{
    CListBox* list = FindQueue();
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    // Read before the sync, since changing the rows can move the scroll.
    const float position = list->GetScrollPosition();
    SyncResearchRows(*list, *country);
    // Rounds to the nearest thousandth: 0.4567 becomes 457.2 after the shift and scaling, and so
    // 0.457. Positions of -1 or less are not restored.
    if (list->GetScrollbar() != nullptr && position > -1.0f)
        list->SetScrollPosition(std::floor((position + 0.0005f) * 1000.0f) / 1000.0f);
    // Comes after the sync so that newly created rows are covered as well.
    EnableRowBackgrounds();
}

void CTechnologyView::EnableRowBackgrounds() const
{
    const CListBox* list = FindQueue();
    if (list == nullptr)
        return;
    // The window test is repeated for each name because a row may have no window.
    for (const CStandardlistboxItem* row : list->GetOptions())
        for (const char* name : CCurrentResearchEntry::BACKGROUNDS)
            if (CGuiObject* button = row->GetWindow() != nullptr ? row->GetWindow()->FindButton(name) : nullptr)
                button->SetEnabled(true);
}

// Rows of technologies that stay are kept and moved into place, so that
// their windows and the scroll survive a reorder.
void CTechnologyView::SyncResearchRows(CListBox& list, const CCountry& country)
{
    // Rows before current already match the queue entries before next. With rows A, B, C and queue
    // C, A, D, C is moved before A, A matches, and a new D goes in before B; the rows are then C,
    // A, D, B, and B is deleted as surplus.
    const std::vector<const CTechnology*> queue = LiveQueue(country);
    std::size_t next = 0;
    std::size_t current = 0;
    while (current < list.GetOptions().size() && next < queue.size())
    {
        const CListBox::TRows& rows = list.GetOptions();
        CStandardlistboxItem* row = rows[current];
        if (RowTechnology(row) == queue[next])
        {
            ++current;
            ++next;
            continue;
        }
        CCurrentResearchEntry* moved = FindLaterRow(rows, current, queue[next]);
        // The row is inserted again just below, so it must be taken out without being destroyed.
        if (moved != nullptr)
            list.RemoveRow(moved, false);
        else
            moved = new CCurrentResearchEntry(GetShell(), *queue[next], *this);
        list.InsertRowBefore(moved, row);
        ++current;
        ++next;
    }
    if (next >= queue.size())
    {
        // The queue is used up, so whatever starts at current has no entry left.
        if (current < list.GetOptions().size())
            list.DeleteRowsFrom(list.GetOptions()[current]);
    }
    else
        for (int appended = 0; next < queue.size() && appended < MAX_SYNCED_ROWS; ++next, ++appended)
            list.AddRow(new CCurrentResearchEntry(GetShell(), *queue[next], *this), false);
    list.Relayout();
}

void CTechnologyView::CheckResearchRows()
{
    CListBox* list = FindQueue();
    const CCountry* country = GetCountry();
    if (list == nullptr || country == nullptr)
        return;
    const std::vector<const CTechnology*> queue = LiveQueue(*country);
    // Differing counts settle the matter, so the row by row comparison, and with it the refresh,
    // is skipped.
    bool differ = static_cast<std::size_t>(list->GetRowCount()) != queue.size();
    if (!differ)
    {
        const CListBox::TRows& rows = list->GetOptions();
        for (std::size_t index = 0; index < rows.size() && index < queue.size(); ++index)
        {
            // Stands before the comparison so that every row is refreshed, even after a difference
            // has been found.
            rows[index]->Refresh();
            differ = differ || RowTechnology(rows[index]) != queue[index];
        }
    }
    if (differ)
        RebuildResearchList();
}

void CTechnologyView::ToggleResearch(const CTechnology* technology)
{
    const CCountry* country = GetCountry();
    CSession* session = GetShell().GetSession();
    if (technology == nullptr || country == nullptr || session == nullptr)
        return;
    const CCountryTag player = GetShell().GetPlayerTag();
    // Stopping is tried first and needs no CanResearch test, so a queued technology can be taken
    // out even if it could not be started now.
    if (IsQueued(*country, *technology))
        session->PostCommand(std::make_unique<CStopResearchCommand>(player, technology));
    else if (technology->CanResearch(player, -1))
        session->PostCommand(std::make_unique<CStartResearchCommand>(player, technology));
}
