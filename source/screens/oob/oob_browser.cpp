// The order-of-battle browser's window, buttons, life cycle, frame update,
// queues and tooltips.

#include "screens/oob/oob_browser.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/2d_object.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/fixed_window.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/list_box.h"
#include "gui/scrollbar.h"
#include "gui/sprite_button.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "input/mouse.h"
#include "screens/oob/oob_unit_entry.h"
#include "screens/theatre_forces.h"
#include "text/localised_text.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <functional>
#include <utility>

namespace
{
// Runs a main pane and an optional split pane that list the country's units as rows, with buttons
// answered through observer glues. OnReload builds the windows and DestroyWindows takes them down,
// while the rows live in pools that the browser owns and the ghost windows stand apart from both.
// Changes to units are only queued; Show brings a filled main list up to date and Update applies
// the queues to both lists before it clears them. Each Update then settles the collapse buttons,
// the drag and the visible rows, in that order, and does nothing while the browser is closed.
constexpr const char* COLLAPSE_BUTTON = "collapse_button";
constexpr const char* EXPAND_ALL_BUTTON = "uncollapse_button";
constexpr const char* FOCUS_BUTTON = "focus_button";
constexpr const char* THEATRE_BUTTON = "theatre_forces_button";
constexpr const char* SPLIT_BUTTON = "split_button";
constexpr const char* MATCH_BUTTON = "match_views_button";
constexpr const char* LIST = "list";

// The result is null for a missing window, a missing name or an element that is not a CButton, so
// callers need a single check.
CButton* FindButtonIn(const CWindow* window, const char* name)
{
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

void ShowElement(CWindow* window, const char* name, bool shown)
{
    // Show and Hide are called only on a real change, so this can run every frame.
    CGuiObject* element = window != nullptr ? window->FindButton(name) : nullptr;
    if (element == nullptr || element->IsVisible() == shown)
        return;
    if (shown)
        element->Show();
    else
        element->Hide();
}

// The window, its background and everything in it let the mouse through.
void MakeMouseTransparent(CGuiObject& object)
{
    object.SetCollisionLevel(COOBUnitEntry::MOUSE_TRANSPARENT);
    auto* window = dynamic_cast<CFixedWindow*>(&object);
    if (window == nullptr)
        return;
    // The background is handled apart from the child list, and the recursion goes on only through
    // fixed windows; any other element just gets its own level set.
    if (CGuiObject* background = window->GetBackground())
        background->SetCollisionLevel(COOBUnitEntry::MOUSE_TRANSPARENT);
    for (CGuiObject* child : window->GetChildList())
        if (child != nullptr)
            MakeMouseTransparent(*child);
}

// Null means that there is no game or the local tag has no country; QueueOnce treats that as a
// reason to rebuild.
const COwnedUnits* LocalUnits()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    const CCountry* country = state != nullptr ? state->GetLocalTag().GetCountry() : nullptr;
    return country != nullptr ? &country->GetUnits() : nullptr;
}
} // namespace

COOBBrowser::COOBBrowser(CInGameIdler& shell)
    : m_Shell(shell), m_CollapseMainGlue(this), m_ExpandMainGlue(this), m_CollapseSplitGlue(this),
      m_ExpandSplitGlue(this), m_FocusMainGlue(this), m_FocusSplitGlue(this), m_TheatreGlue(this), m_SplitGlue(this),
      m_MatchGlue(this)
{
    // The handlers are set before OnReload below, which attaches the glues to the buttons.
    m_CollapseMainGlue.m_OnClick = &COOBBrowser::OnCollapseMain;
    m_ExpandMainGlue.m_OnClick = &COOBBrowser::OnExpandMain;
    m_CollapseSplitGlue.m_OnClick = &COOBBrowser::OnCollapseSplit;
    m_ExpandSplitGlue.m_OnClick = &COOBBrowser::OnExpandSplit;
    m_FocusMainGlue.m_OnClick = &COOBBrowser::OnFocusMain;
    m_FocusSplitGlue.m_OnClick = &COOBBrowser::OnFocusSplit;
    m_TheatreGlue.m_OnClick = &COOBBrowser::OnTheatreForces;
    m_SplitGlue.m_OnClick = &COOBBrowser::OnSplit;
    m_MatchGlue.m_OnClick = &COOBBrowser::OnMatchViews;
    RegisterForReload(GUI_FILE, this);
    OnReload();
    if (CGui* gui = m_Shell.GetGui())
    {
        // The ghosts are made in the root window and not in the main one, so DestroyWindows leaves
        // them alone and a reload keeps them.
        m_UnitGhost = gui->CreateWindowIn(UNIT_ENTRY_TYPE, m_Shell.GetRootWindow());
        m_LeaderGhost = gui->CreateWindowIn(LEADER_ENTRY_TYPE, m_Shell.GetRootWindow());
    }
    // Either ghost may be null when there is no GUI or its window could not be made. Being
    // transparent, a ghost does not hide from the mouse what lies beneath it.
    for (CWindow* ghost : {m_UnitGhost, m_LeaderGhost})
        if (ghost != nullptr)
            MakeMouseTransparent(*ghost);
    Hide();
}

COOBBrowser::~COOBBrowser()
{
    // The order counts: no reload may start once teardown begins, and DestroyWindows empties the
    // lists before the rows they point to are deleted.
    UnregisterForReload();
    DestroyWindows();
    for (CWindow* ghost : {m_UnitGhost, m_LeaderGhost})
        if (ghost != nullptr)
            ghost->Destroy();
    for (std::vector<COOBUnitEntry*>& pool : m_Pools)
        for (COOBUnitEntry* row : pool)
            delete row;
}

// The lists give their rows back before they go: the browser owns them.
void COOBBrowser::DestroyWindows()
{
    for (int pane = 0; pane < PANE_COUNT; ++pane)
        if (CListBox* list = GetList(pane))
        {
            for (CStandardlistboxItem* row : list->GetOptions())
                row->HideObject();
            list->RemoveAllRows();
            // The count of rows in use falls to zero with the emptied list, but the row objects
            // are not deleted here; the destructor does that through m_Pools.
            m_InUse[static_cast<std::size_t>(pane)] = 0;
        }
    // The buttons are looked up by name in the windows, so the glues must come off before the
    // windows are destroyed and the pointers cleared.
    UnhookButtons();
    if (m_MainWindow != nullptr)
    {
        m_MainWindow->Hide();
        m_MainWindow->Destroy();
    }
    m_MainWindow = nullptr;
    // The split window was found inside the main one, so it gets no Destroy of its own; its
    // pointer is only forgotten, like those to the lists and the button.
    m_SplitWindow = nullptr;
    m_MainList = nullptr;
    m_SplitList = nullptr;
    m_SplitButton = nullptr;
}

bool COOBBrowser::OnReload()
{
    // The old windows go first, so the same function serves the first build in the constructor and
    // each later reload.
    DestroyWindows();
    CGui* gui = m_Shell.GetGui();
    m_MainWindow = gui != nullptr ? gui->CreateWindowIn(WINDOW_TYPE, m_Shell.GetRootWindow()) : nullptr;
    if (m_MainWindow == nullptr)
        return false;
    m_MainList = m_MainWindow->FindListBox(LIST);
    m_SplitWindow = m_MainWindow->FindWindow(SPLIT_WINDOW);
    // Both panes name their list alike, so the split list is looked up in the split window.
    // Without that window it stays null, and the code using it tests for that.
    m_SplitList = m_SplitWindow != nullptr ? m_SplitWindow->FindListBox(LIST) : nullptr;
    if (m_SplitWindow != nullptr)
        m_SplitWindow->Hide();
    m_SplitButton = m_MainWindow->FindButton(SPLIT_BUTTON);
    HookButtons();
    // A reload while the browser is closed must not make the new window pop up.
    if (!m_Open)
        m_MainWindow->Hide();
    return true;
}

// Each button of the two windows with the glue that answers it.
void COOBBrowser::ForEachButton(const std::function<void(CButton&, CButtonObserverGlue<COOBBrowser>&)>& visit)
{
    // The two windows use the same names for collapse, expand and focus, so each has its own table
    // and its own glues. HookButtons and UnhookButtons both walk these tables, which means a
    // button added here is attached and detached alike. Names that a window lacks are skipped.
    const std::pair<const char*, CButtonObserverGlue<COOBBrowser>*> main[] = {
        {COLLAPSE_BUTTON, &m_CollapseMainGlue}, {EXPAND_ALL_BUTTON, &m_ExpandMainGlue},
        {FOCUS_BUTTON, &m_FocusMainGlue},       {THEATRE_BUTTON, &m_TheatreGlue},
        {SPLIT_BUTTON, &m_SplitGlue}};
    const std::pair<const char*, CButtonObserverGlue<COOBBrowser>*> split[] = {
        {COLLAPSE_BUTTON, &m_CollapseSplitGlue}, {EXPAND_ALL_BUTTON, &m_ExpandSplitGlue},
        {MATCH_BUTTON, &m_MatchGlue},            {FOCUS_BUTTON, &m_FocusSplitGlue}};
    for (const auto& [name, glue] : main)
        if (CButton* button = FindButtonIn(m_MainWindow, name))
            visit(*button, *glue);
    for (const auto& [name, glue] : split)
        if (CButton* button = FindButtonIn(m_SplitWindow, name))
            visit(*button, *glue);
}

void COOBBrowser::HookButtons()
{
    ForEachButton([](CButton& button, CButtonObserverGlue<COOBBrowser>& glue) { button.AddObserver(&glue); });
}

void COOBBrowser::UnhookButtons()
{
    ForEachButton([](CButton& button, CButtonObserverGlue<COOBBrowser>& glue) { button.RemoveObserver(&glue); });
}

void COOBBrowser::Show()
{
    // The flag is set even when there is no window, so a later successful reload leaves its window
    // unhidden.
    m_Open = true;
    if (m_MainList != nullptr)
    {
        // Rows kept from the last time are brought up to date instead of built anew. The queues
        // are not cleared here, because the split list still needs them at the next Update.
        if (m_MainList->GetRowCount() > 0)
            ApplyQueues(*m_MainList);
        else
            BuildTopLevel(*m_MainList);
    }
    if (m_MainWindow == nullptr)
        return;
    if (CGuiTextBox* label = m_MainWindow->FindTextBox("oob_label"))
    {
        const CCurrentGameState* state = CCurrentGameState::Peek();
        // Without a running game the label is still set, with an empty adjective.
        const std::string adjective = state != nullptr ? state->GetLocalTag().GetAdjective() : std::string();
        label->SetText(GetLocalisedTextWithParameter("COUNTRY_ADJ", "OOB_LABEL", adjective));
    }
    LayOut();
}

// The window takes the screen's height but for the margin; the lists grow
// or shrink by as much.
void COOBBrowser::LayOut()
{
    // The caller must have checked m_MainWindow. The shell's graphics are preferred and the GUI's
    // are the fallback; with neither, the screen height counts as 0.
    const CGraphics* graphics = m_Shell.GetGraphics();
    if (graphics == nullptr && m_Shell.GetGui() != nullptr)
        graphics = m_Shell.GetGui()->GetGraphics();
    const int screenHeight = graphics != nullptr ? graphics->GetScreenHeight() : 0;
    const SGuiPoint size = m_MainWindow->GetSize();
    const int height = std::max(screenHeight - HEIGHT_MARGIN, 0);
    // The growth must be measured before the window is resized. A window 600 high that is to be
    // 900 gives 300, so a list 500 high becomes 800; a smaller screen gives a negative growth and
    // shrinks the lists. Once the window has the right height, the growth is 0.
    const int grow = height - size.m_Y;
    for (CListBox* list : {m_MainList, m_SplitList})
        if (list != nullptr)
            list->SetVisibleHeight(list->GetSize().m_Y + grow);
    const SGuiPoint laidOut{size.m_X, static_cast<std::int16_t>(height)};
    m_MainWindow->SetSize(laidOut);
    if (m_SplitWindow != nullptr)
        m_SplitWindow->SetSize(laidOut);
    m_MainWindow->Show();
    // Opening the browser always starts with the split pane closed, even if it was open before.
    if (m_SplitWindow != nullptr)
        m_SplitWindow->Hide();
}

void COOBBrowser::Hide()
{
    for (CWindow* window : {m_MainWindow, m_UnitGhost, m_LeaderGhost})
        if (window != nullptr)
            window->Hide();
    // An unfinished drag is dropped with its ghosts. The lists keep their rows, which lets the
    // next Show reuse them.
    ResetDrag();
    m_Open = false;
}

bool COOBBrowser::IsSplitShown() const
{
    return m_SplitWindow != nullptr && m_SplitWindow->IsVisible();
}

int COOBBrowser::GetWidth() const
{
    if (m_MainWindow == nullptr)
        return 0;
    // The split pane counts only while it is visible: 300 and 280 give 580 when it is open and 300
    // when it is not.
    const int split = IsSplitShown() ? m_SplitWindow->GetSize().m_X : 0;
    return m_MainWindow->GetSize().m_X + split;
}

int COOBBrowser::GetLeft() const
{
    return m_MainWindow != nullptr ? m_MainWindow->GetLayoutPosition().m_X : 0;
}

void COOBBrowser::SetLeft(int x)
{
    // Only the horizontal position changes; the vertical one is read back and passed on.
    if (m_MainWindow != nullptr)
        m_MainWindow->SetPosition({static_cast<std::int16_t>(x), m_MainWindow->GetLayoutPosition().m_Y});
}

void COOBBrowser::Update(const CMouse* mouse, float seconds)
{
    if (mouse == nullptr)
    {
        // The cast picks the SPointer overload; a bare nullptr would fit both overloads and not
        // compile.
        Update(static_cast<const SPointer*>(nullptr), seconds);
        return;
    }
    const SMousePoint at = mouse->GetPosition();
    const SPointer pointer{at.m_X, at.m_Y, mouse->IsLeftDown()};
    Update(&pointer, seconds);
}

void COOBBrowser::Update(const SPointer* pointer, float seconds)
{
    if (!m_Open)
        return;
    if (CButton* theatre = FindButtonIn(m_MainWindow, THEATRE_BUTTON))
    {
        // The button follows the shell's lock each frame, but is touched only when its state
        // differs.
        const bool locked = m_Shell.IsUnitPanelLocked();
        if (locked != theatre->IsDisabled())
            locked ? theatre->Disable() : theatre->Enable();
    }
    oob_rows::SetButtonFrame(m_SplitButton,
                             IsSplitShown() ? COOBUnitEntry::HIGHLIGHT_FRAME : COOBUnitEntry::NORMAL_FRAME);
    // Both lists get the changes, the hidden split list included. The queues may be cleared only
    // after this loop, or the second list would miss them.
    for (CListBox* list : {m_MainList, m_SplitList})
        if (list != nullptr)
            ApplyQueues(*list);
    ClearQueues();
    UpdateCollapseButtons(MAIN_PANE);
    UpdateCollapseButtons(SPLIT_PANE);
    // Without a pointer the queues and buttons are still up to date; only the drag and the rows'
    // own updates are left out.
    if (pointer == nullptr)
        return;
    SPayload payload;
    // The drag runs before the rows, since it fills the payload that each row is given in the same
    // frame.
    UpdateDrag(*pointer, seconds, payload);
    for (int pane = 0; pane < PANE_COUNT; ++pane)
    {
        CListBox* list = GetList(pane);
        if (list == nullptr || (pane == SPLIT_PANE && !IsSplitShown()))
            continue;
        UpdateRows(*list, *pointer, payload, seconds);
        // This follows UpdateRows because a hover there may open a row, which changes what the
        // buttons must show.
        UpdateExpandButtons(*list);
    }
}

void COOBBrowser::UpdateRows(CListBox& list, const SPointer& pointer, const SPayload& payload, float seconds)
{
    // The selection is null when nothing is selected or the selected object is not a unit.
    const CUnit* selected = dynamic_cast<const CUnit*>(m_Shell.GetSelectedObject());
    const int first = GetFirstVisibleRow(list);
    // The range is cut at the list's end: from row 5 with 10 visible and 12 in all, it covers rows
    // 5 to 11.
    const int last = std::min(list.GetRowCount(), first + list.GetVisibleRowCount());
    // A hover may open a row and so change the list under the walk: each
    // step takes the row at its index again.
    for (int index = first; index < std::min(list.GetRowCount(), last); ++index)
    {
        COOBUnitEntry* row = GetRow(list, index);
        if (!row->IsShown())
            row->ShowObject();
        row->UpdateFrame(pointer.m_X, pointer.m_Y, payload.m_Unit, payload.m_SubUnit, payload.m_Leader, selected,
                         seconds);
    }
}

void COOBBrowser::UpdateExpandButtons(CListBox& list)
{
    const int first = GetFirstVisibleRow(list);
    const int last = std::min(list.GetRowCount(), first + list.GetVisibleRowCount());
    for (int index = first; index < last; ++index)
    {
        COOBUnitEntry* row = GetRow(list, index);
        CButton* expand = row->GetExpandButton();
        const CUnit* unit = row->GetUnit();
        if (expand == nullptr || unit == nullptr)
            continue;
        // Rows form a flat list in which a unit's children follow it at a greater depth. With
        // depths 0, 1, 1, 0 only the first row counts as expanded; the last row never does, having
        // no successor.
        const bool expanded = index + 1 < list.GetRowCount() && GetRow(list, index + 1)->GetDepth() > row->GetDepth();
        oob_rows::SetButtonFrame(expand, expanded ? COOBUnitEntry::HIGHLIGHT_FRAME : COOBUnitEntry::NORMAL_FRAME);
        // The button is shown by whether the unit has children, not by whether they are listed, so
        // a closed parent can still be opened.
        const bool parent = !unit->GetChildren().empty();
        if (parent != expand->IsVisible())
            parent ? expand->Show() : expand->Hide();
    }
}

void COOBBrowser::UpdateCollapseButtons(int pane)
{
    CWindow* window = pane == SPLIT_PANE ? m_SplitWindow : m_MainWindow;
    const CListBox* list = GetList(pane);
    if (window == nullptr || list == nullptr || !window->IsVisible())
        return;
    bool deeper = false;
    for (CStandardlistboxItem* row : list->GetOptions())
        deeper = deeper || static_cast<COOBUnitEntry*>(row)->GetDepth() > 0;
    // One row below the top level is enough to offer collapsing; otherwise expanding is offered.
    // The two buttons are never wanted at the same time.
    ShowElement(window, COLLAPSE_BUTTON, deeper);
    ShowElement(window, EXPAND_ALL_BUTTON, !deeper);
}

bool COOBBrowser::GetTooltip(const CGuiObject* element, STooltip& tooltip) const
{
    if (element == nullptr)
        return false;
    // The name alone is not enough, since another element could bear it; the pointer must also be
    // this window's button.
    if (element->GetName() == THEATRE_BUTTON && m_MainWindow != nullptr &&
        element == m_MainWindow->FindButton(THEATRE_BUTTON))
    {
        tooltip.m_Texts[0] = GetLocalisedText("THEATRE_ASSIGN_TROOPS_DESC");
        return true;
    }
    for (int pane : {SPLIT_PANE, MAIN_PANE})
    {
        const CListBox* list = GetList(pane);
        if (list == nullptr || (pane == SPLIT_PANE && !IsSplitShown()))
            continue;
        // Only the rows in view are asked, and the first that knows the element fills the tooltip.
        const int first = GetFirstVisibleRow(*list);
        const int last = std::min(list->GetRowCount(), first + list->GetVisibleRowCount());
        for (int index = first; index < last; ++index)
            if (GetRow(*list, index)->GetTooltip(element, tooltip))
                return true;
    }
    return false;
}

// Each unit waits once in a queue; a queue longer than the country's units
// would only grow through the game while the browser stays closed, so the
// panes are built again instead.
void COOBBrowser::QueueOnce(std::vector<CRef<CUnit>>& queue, const CUnit& unit)
{
    // Once both panes are marked for rebuilding, single units need no queueing, because the
    // rebuild covers them.
    if (m_RebuildPane[MAIN_PANE] && m_RebuildPane[SPLIT_PANE])
        return;
    const CID& id = unit.GetId();
    // Units are matched by id, so a unit reported many times between two updates takes one place.
    if (std::any_of(queue.begin(), queue.end(), [&id](const CRef<CUnit>& queued) { return queued.GetId() == id; }))
        return;
    const COwnedUnits* units = LocalUnits();
    // With 3 units in the country and 3 already queued, a further one with a new id tips the
    // balance: both queues are emptied and both panes marked. A missing country has the same
    // effect.
    if (units == nullptr || static_cast<int>(queue.size()) >= units->GetCount())
    {
        ClearQueues();
        m_RebuildPane.fill(true);
        return;
    }
    queue.emplace_back(const_cast<CUnit*>(&unit));
}

void COOBBrowser::QueueUnitRefresh(const CUnit& unit)
{
    QueueOnce(m_RefreshQueue, unit);
}

// The two queues are separate, so the same unit may wait in both.
void COOBBrowser::QueueUnitReparent(const CUnit& unit)
{
    QueueOnce(m_ReparentQueue, unit);
}

void COOBBrowser::ClearQueues()
{
    m_RefreshQueue.clear();
    m_ReparentQueue.clear();
}

void COOBBrowser::OnFocusMain()
{
    // A selection that is not a unit leaves the pane as it is.
    if (const CUnit* unit = dynamic_cast<const CUnit*>(m_Shell.GetSelectedObject()))
        FocusUnit(m_MainList, unit);
}

void COOBBrowser::OnFocusSplit()
{
    if (const CUnit* unit = dynamic_cast<const CUnit*>(m_Shell.GetSelectedObject()))
        FocusUnit(m_SplitList, unit);
}

// The button toggles the pane. On opening, the lists are matched before the window is shown, so
// the split pane does not appear with its old rows.
void COOBBrowser::OnSplit()
{
    if (m_SplitWindow == nullptr)
        return;
    if (m_SplitWindow->IsVisible())
    {
        m_SplitWindow->Hide();
        return;
    }
    if (m_MainList != nullptr && m_SplitList != nullptr)
        CopyPane(*m_MainList, *m_SplitList);
    m_SplitWindow->Show();
}

void COOBBrowser::OnMatchViews()
{
    // This is the same copy that OnSplit makes, but it leaves the split window's visibility alone.
    if (m_MainList != nullptr && m_SplitList != nullptr)
        CopyPane(*m_MainList, *m_SplitList);
}

void COOBBrowser::OnTheatreForces()
{
    // The lock is tested again because Update disables the button only once a frame, and a press
    // may come between the lock and that update.
    if (m_Shell.IsUnitPanelLocked())
        return;
    if (const CCurrentGameState* state = CCurrentGameState::Peek())
        theatre_forces::AttachToHeadquarters(*state, state->GetLocalTag().GetIndex());
}
