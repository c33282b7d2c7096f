// The rows of the selected units and the multi-unit panel around them: rows
// follow the selection, the panel stands beside the open side bar and lists
// the rows that fit with a slider for the rest, and its buttons and boxes
// follow the selection every frame.

#include "application/in_game_idler.h"

#include "application/in_game_screen.h"
#include "application/selected_unit_panels.h"
#include "country/country.h"
#include "stagedsetup/staged_setup_manager.h"
#include "gui/check_box.h"
#include "gui/gui_text_box.h"
#include "gui/scrollbar.h"
#include "gui/window.h"
#include "input/mouse.h"
#include "persistence/ref.h"
#include "gamestate/current_game_state.h"
#include "screens/alerts/alert_manager.h"
#include "screens/side_menu.h"
#include "screens/unitpanel/unit_view.h"
#include "text/localised_text.h"
#include "units/unit.h"

#include <algorithm>

namespace
{
// Keeps the rows of the selected units and the multi-unit panel in step with the selection.
// Opening or removing a view changes the row list and lays it out at once, unless a drag, a box
// selection or a clearing is under way. UpdatePanels repeats the layout and uses the units it
// collects to decide on merging and reorganising. The slider's value picks the first row shown,
// and the wheel changes that value, so both rest on the same count of hidden rows.
// UpdateMultiUnitPanel first settles a pending Shift selection, then refreshes the buttons and
// boxes.
constexpr const char* TRANSPORT_BUTTONS[] = {"load_multiunit", "load_on_air_multiunit", "unmount_multiunit"};
constexpr const char* FLAG_BOXES[] = {"prio_checkbox", "reinf_checkbox", "upgrade_checkbox"};

// A null unit, like one that is neither land nor naval, falls through to the air word.
const char* GetKindWord(const CUnit* unit)
{
    if (unit != nullptr && unit->IsLand())
        return "ARMIES";
    if (unit != nullptr && unit->IsNaval())
        return "NAVIES";
    return "AIRWINGS";
}

// Walks from the unit up through its parents, so a unit without an agent of its own still counts
// when a headquarters above it has one.
bool IsUnderComputerControl(const CUnit& unit)
{
    for (const CUnit* level = &unit; level != nullptr; level = level->GetParent())
        if (level->GetAIAgent() != nullptr)
            return true;
    return false;
}

// A disabled box shows its disabled frame; an enabled one its check state.
void EnableBox(CCheckBox& box, bool enabled)
{
    box.SetEnabled(enabled);
    if (enabled)
        box.Activate();
    else
        box.Deactivate();
}

// The box mirrors the selection here and was not clicked, hence the silent setters. A box that is
// already unchecked is left alone.
void SetBoxChecked(CCheckBox& box, bool checked)
{
    if (checked)
        box.SetCheckedSilently();
    else if (box.IsChecked())
        box.ResetSilently();
}
} // namespace

void CInGameIdler::OpenUnitView(CUnit& unit)
{
    CloseOrdersView();
    if (m_Screen == nullptr || m_Gui == nullptr)
        return;
    if (m_UnitPanels == nullptr)
        m_UnitPanels = std::make_unique<CSelectedUnitPanels>(*this);
    m_UnitPanels->Open(unit);
    // Units arriving in bulk would each trigger a full layout, so it is skipped here; the layout
    // in UpdatePanels places the rows afterwards.
    if (!IsDragSelecting() && !m_SelectingInBox)
        LayoutUnitPanels();
    const std::size_t rows = m_UnitPanels->GetViews().size();
    // Two rows is the step at which the multi-unit panel takes over from the single unit's; a
    // third or later row finds it already shown. The slider starts hidden, and LayoutUnitRows
    // brings it back when the rows do not fit.
    if (rows == 2)
    {
        if (CWindow* panel = m_Screen->GetMultiUnitPanel())
            panel->Show();
        CloseUpgradeAllWindow();
        if (CScrollbar* slider = m_Screen->GetMultiUnitSlider())
            slider->Hide();
    }
    m_UnitPanels->FollowSingleUnit();
    if (rows == 1)
    {
        PlaceOrderOfBattleBrowser();
        PlaceSingleUnitPanel();
    }
    CloseReorganiseWindow();
    ShowUnitCountText();
}

void CInGameIdler::RemoveUnitView(CUnit& unit)
{
    RemoveUnitViewsOf(unit);
}

void CInGameIdler::RemoveUnitViewsOf(const CSelectable& object)
{
    CloseOrdersView();
    if (m_UnitPanels == nullptr)
        return;
    m_UnitPanels->Remove(object);
    if (!m_ClearingSelection)
        LayoutUnitPanels();
    const std::size_t rows = m_UnitPanels->GetViews().size();
    // Counted after the removal: going from two rows to one hides the panel, and with it goes the
    // window for upgrading all.
    if (rows < 2)
    {
        if (CWindow* panel = m_Screen != nullptr ? m_Screen->GetMultiUnitPanel() : nullptr)
            panel->Hide();
        CloseUpgradeAllWindow();
    }
    m_UnitPanels->FollowSingleUnit();
    CloseReorganiseWindow();
    if (rows > 0)
        ShowUnitCountText();
}

// "2 ARMIES": the number of rows and the kind of the first row's unit.
void CInGameIdler::ShowUnitCountText()
{
    CWindow* panel = m_Screen != nullptr ? m_Screen->GetMultiUnitPanel() : nullptr;
    CGuiTextBox* text = panel != nullptr ? panel->FindTextBox("desc") : nullptr;
    if (text == nullptr || m_UnitPanels == nullptr)
        return;
    const auto& views = m_UnitPanels->GetViews();
    const CUnit* first = views.empty() ? nullptr : views.front()->GetUnit();
    text->SetText(std::to_string(views.size()) + " " + GetLocalisedText(GetKindWord(first)));
}

// The width comes from the army side bar and counts only while IsSideBarOpen holds; otherwise the
// panels start at x 0.
int CInGameIdler::GetUnitPanelLeftEdge() const
{
    const CSideMenu* bar = GetSideBar(ARMY_SIDE_BAR);
    return IsSideBarOpen() && bar != nullptr ? bar->GetWidth() : 0;
}

void CInGameIdler::LayoutUnitPanels()
{
    if (m_UnitPanels == nullptr || m_Screen == nullptr)
        return;
    const int left = GetUnitPanelLeftEdge();
    if (CWindow* panel = m_Screen->GetMultiUnitPanel())
        panel->SetPosition({static_cast<std::int16_t>(left), panel->GetLayoutPosition().m_Y});
    const auto& views = m_UnitPanels->GetViews();
    // A lone unit has its own panel, so its row is hidden. With no rows at all the call below
    // merely hides the slider.
    if (views.size() == 1)
        views.front()->HideObject();
    else
        LayoutUnitRows(nullptr, left);
}

void CInGameIdler::LayoutMultiUnitList(std::vector<CUnit*>* list)
{
    LayoutUnitRows(list, GetUnitPanelLeftEdge());
}

// Maps the slider's value onto the rows that do not fit. With 12 rows, room for 8 and a maximum of
// 100, 4 rows are hidden, and a value of 50 gives 50 * 4 / 100 = 2, so the list starts at the
// third row. The division rounds down, and the product is taken in 64 bits so that a large value
// cannot overflow it.
int CInGameIdler::GetFirstShownUnitRow() const
{
    const CScrollbar* slider = m_Screen != nullptr ? m_Screen->GetMultiUnitSlider() : nullptr;
    const int rows = m_UnitPanels != nullptr ? static_cast<int>(m_UnitPanels->GetViews().size()) : 0;
    const int hidden = rows - m_UnitListLayout.m_Rows;
    const std::int64_t maximum = slider != nullptr ? slider->GetRange().m_Max : 0;
    // A slider without a range shows the first rows.
    if (hidden <= 0 || maximum <= 0)
        return 0;
    const std::int64_t first = std::int64_t{slider->GetValueThousandths()} * hidden / maximum;
    return static_cast<int>(std::clamp<std::int64_t>(first, 0, hidden));
}

// Places the rows that fit, hides the others and sizes the slider. When a list is passed, it
// receives the units of the rows shown, from top to bottom; rows scrolled out of view add nothing,
// and neither does a single row, because the method returns before the loop.
void CInGameIdler::LayoutUnitRows(std::vector<CUnit*>* list, int left)
{
    if (m_UnitPanels == nullptr || m_Screen == nullptr)
        return;
    const SUnitListLayout& layout = m_UnitListLayout;
    const auto& views = m_UnitPanels->GetViews();
    const int rows = static_cast<int>(views.size());
    // A negative row count in the layout is treated as no room at all.
    const int fit = std::max(layout.m_Rows, 0);
    CScrollbar* slider = m_Screen->GetMultiUnitSlider();
    CWindow* panel = m_Screen->GetMultiUnitPanel();
    if (slider != nullptr && fit >= rows)
        slider->Hide();
    else if (slider != nullptr && panel != nullptr)
    {
        slider->SetSize(-1, layout.m_OffsetY * fit);
        const int top = panel->GetLayoutPosition().m_Y;
        // The slider's position is relative to the panel, so the panel's top is taken off: a start
        // of 200 under a panel top of 150 gives 50. The left edge is left out as well, since the
        // panel has already been moved there, whereas the rows below add it themselves.
        slider->SetLayoutPosition({layout.m_StartX, static_cast<std::int16_t>(layout.m_StartY - top)});
        if (!slider->IsVisible())
            slider->Show();
    }
    if (rows < 2)
        return;
    const int first = GetFirstShownUnitRow();
    const int x = left + layout.m_OffsetX + layout.m_StartX;
    int y = layout.m_StartY;
    for (int i = 0; i < rows; ++i)
    {
        CUnitView& view = *views[static_cast<std::size_t>(i)];
        // With first at 2 and room for 8, rows 2 to 9 are shown and the rest hidden. Only a shown
        // row advances y, so the first of them always sits at the layout's start.
        if (i < first || i >= first + fit)
        {
            if (view.IsShown())
                view.HideObject();
            continue;
        }
        const SGuiPoint at{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)};
        const SGuiPoint now = view.GetPosition();
        // Rows already in place are not moved again, as this runs over and over.
        if (now.m_X != at.m_X || now.m_Y != at.m_Y)
            view.SetPosition(at);
        y += layout.m_OffsetY;
        // Shown with every element, which refreshes it.
        if (!view.IsShown())
            view.ShowObject();
        else
            view.Update();
        if (list != nullptr)
            if (CUnit* unit = view.GetUnit())
                list->push_back(unit);
    }
}

// Returns true and marks the event handled only when the wheel moved the list. In every other case
// the event stays untouched for others to use.
bool CInGameIdler::ScrollMultiUnitList(SInputEvent& event, SMousePoint mouse)
{
    CScrollbar* slider = m_Screen != nullptr ? m_Screen->GetMultiUnitSlider() : nullptr;
    const CWindow* panel = m_Screen != nullptr ? m_Screen->GetMultiUnitPanel() : nullptr;
    if (slider == nullptr || panel == nullptr || m_UnitPanels == nullptr || !slider->IsVisible() ||
        event.m_Keyboard != 0 || event.m_Button != INPUT_BUTTON_WHEEL)
        return false;
    const int hidden = static_cast<int>(m_UnitPanels->GetViews().size()) - m_UnitListLayout.m_Rows;
    const SGuiPoint corner = panel->GetScreenPosition();
    const SGuiPoint size = panel->GetSize();
    // The rows hang below the panel, so the area that takes the wheel reaches past it by the
    // height of the list. A panel at y 100, 60 high, with 8 rows of 40 ends at 480.
    const int bottom = corner.m_Y + size.m_Y + m_UnitListLayout.m_OffsetY * m_UnitListLayout.m_Rows;
    if (hidden <= 0 || mouse.m_X < corner.m_X || mouse.m_X > corner.m_X + size.m_X || mouse.m_Y < corner.m_Y ||
        mouse.m_Y > bottom)
        return false;
    const CMouse* wheel = event.m_Mouse != nullptr ? event.m_Mouse : GetMouse();
    const std::int64_t delta = wheel != nullptr ? wheel->GetWheelDelta() : 0;
    const SScrollRange& range = slider->GetRange();
    // A wheel step moves the value by one hidden row's share of the range, and a positive delta
    // scrolls up. With a maximum of 100 and 4 hidden rows, a delta of 1 takes 50 down to 25, which
    // puts the second row first. The early return above guarantees that the divisor is not zero.
    const std::int64_t value = slider->GetValueThousandths() - delta * range.m_Max / hidden;
    slider->SetValue(static_cast<std::int32_t>(std::clamp<std::int64_t>(value, range.m_Min, range.m_Max)), false, true);
    event.m_Handled = true;
    return true;
}

// Shift let go: the rows picked with Shift become the selection, of the kind
// of the first one taken.
void CInGameIdler::TakeOverPendingSelection()
{
    // The caller must have checked that m_UnitPanels exists.
    SMarkedUnitPanels& marked = m_UnitPanels->GetMarked();
    if (marked.m_Panels.empty() || !marked.m_Pending || IsShiftKeyDown())
        return;
    // The units are collected as references before anything is cleared, because emptying the
    // selection can remove the very views that the marks point to. Each reference is resolved
    // again before its unit is added.
    std::vector<CRef<CUnit>> taken;
    for (const CUnitView* view : marked.m_Panels)
        if (CUnit* unit = view->GetUnit())
            taken.emplace_back(unit);
    marked.Clear();
    RemoveAllFromSelection();
    for (CRef<CUnit>& reference : taken)
        if (CUnit* unit = reference.Get(); unit != nullptr && CanAddToSelection(*unit))
            AddToSelection(*unit);
}

void CInGameIdler::UpdateMultiUnitPanel()
{
    if (m_UnitPanels != nullptr)
        TakeOverPendingSelection();
    // Runs after the takeover, which may have changed the number of rows tested next.
    UpdateCombatView();
    if (m_UnitPanels != nullptr && m_UnitPanels->GetViews().size() >= 2)
        UpdateMultiUnitElements();
    // UpdatePanels switches the same button under a stricter test, so whichever of the two runs
    // later decides its state.
    if (m_Screen != nullptr)
        CInGameScreen::SwitchButton(m_Screen->GetMultiUnitPanel(), "reorganizebutton", GetSelectionCount() == 2);
}

// Needs the screen and at least one row, since the first view is read without a test; the caller
// asks for two rows.
void CInGameIdler::UpdateMultiUnitElements()
{
    CWindow* panel = m_Screen->GetMultiUnitPanel();
    if (panel == nullptr)
        return;
    const CUnit* first = m_UnitPanels->GetViews().front()->GetUnit();
    // The first row's unit stands for the whole selection when the transport buttons are shown or
    // hidden.
    const bool armies = first != nullptr && first->GetSelectableType() == CSelectable::TYPE_ARMY;
    for (const char* name : TRANSPORT_BUTTONS)
        if (CGuiObject* button = panel->FindButton(name); button != nullptr && button->IsVisible() != armies)
            armies ? button->Show() : button->Hide();
    const bool locked = IsUnitPanelLocked();
    const CStagedSetupManager& setup = CStagedSetupManager::GetInstance();
    const bool commandAllowed = !setup.IsActive() || setup.AllowsOrder(CStagedSetupManager::ORDER_HIGHER_COMMAND);
    CInGameScreen::SwitchButton(panel, "load_multiunit", !locked && FindFleetForSelection() != nullptr);
    CInGameScreen::SwitchButton(panel, "load_on_air_multiunit", !locked && FindAirTransportForSelection() != nullptr);
    CInGameScreen::SwitchButton(panel, "unmount_multiunit", !locked && CountCarriedSelection(nullptr, true, true) > 0);
    CInGameScreen::SwitchButton(panel, "highercomm_multiunit",
                                commandAllowed && !locked && CollectHigherCommandUnits(nullptr) > 0);
    CInGameScreen::SwitchButton(panel, "detach_multiunit", !locked && CountDetachableSelection(nullptr) > 0);
    CInGameScreen::SwitchButton(panel, "disband_multiunit", !locked);
    CInGameScreen::SwitchButton(panel, "upgrade_all", !locked);
    if (locked)
        CloseUpgradeAllWindow();
    // The counts come back in the order of FLAG_BOXES. One unit with the flag is enough to check
    // its box: counts of 2, 0 and 5 check the first and the third.
    int counts[3] = {0, 0, 0};
    CountSelectionFlags(&counts[0], &counts[1], &counts[2]);
    for (int i = 0; i < 3; ++i)
        if (CCheckBox* box = panel->FindCheckBox(FLAG_BOXES[i]))
        {
            EnableBox(*box, !locked);
            SetBoxChecked(*box, counts[i] > 0);
        }
}

void CInGameIdler::UpdatePanels()
{
    if (m_AlertManager != nullptr && !CCurrentGameState::Get().IsStagedSetup())
        m_AlertManager->Update();
    UpdateSideBarsAndCountryView();
    UpdateReorganiseWindow();
    // While the country view is open the rows are not laid out, and the merge and reorganise
    // buttons keep their last state.
    if (IsCountryViewOpen() || m_UnitPanels == nullptr || m_Screen == nullptr)
        return;
    std::vector<CUnit*> units;
    LayoutMultiUnitList(&units);
    const std::vector<const CUnit*> collected(units.begin(), units.end());
    const CCountry* player = GetPlayerTag().GetCountry();
    // One unit under computer control, directly or through a parent, rules out the merge for all
    // of them.
    const bool merge = player != nullptr && player->CanMergeUnits(collected) &&
                       std::none_of(units.begin(), units.end(), [](const CUnit* unit) { return IsUnderComputerControl(*unit); });
    CWindow* panel = m_Screen->GetMultiUnitPanel();
    CInGameScreen::SwitchButton(panel, "mergebutton", merge);
    CInGameScreen::SwitchButton(panel, "reorganizebutton",
                                player != nullptr && collected.size() == 2 && player->CanReorganiseUnits(collected));
}
