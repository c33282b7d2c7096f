// The order-of-battle rows: filling, selecting, the presses that start drags,
// the drag feedback and the tooltip that sums the branch.

#include "screens/oob/oob_unit_entry.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/labelled_button.h"
#include "gui/overlapping_elements_box.h"
#include "gui/sprite_button.h"
#include "gui/tooltip.h"
#include "gui/window.h"
#include "graphics/2d_object.h"
#include "institutions/leader.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "screens/oob/oob_browser.h"
#include "screens/unitpanel/leader_assignment_panel.h"
#include "screens/unitpanel/unit_view.h"
#include "text/localised_text.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace
{
constexpr const char* NAMED_ICON = "\xA3";
constexpr const char* YELLOW = "\xA7Y";
constexpr const char* WHITE = "\xA7W";
constexpr const char* GREEN = "\xA7G";
constexpr const char* RED = "\xA7R";
// The literal is split because a hex escape takes every hex digit that follows it: in "\xA7b" the
// b would become part of the number. Y, W, G and R are no hex digits, so the other colour codes
// need no split.
constexpr const char* NORMAL = "\xA7" "b";
constexpr std::size_t SHOWN_SUB_UNITS = 5;
// The intel level from which a counter shows the unit's type.
constexpr int TYPE_INTEL_LEVEL = 3;
// Indexed by the level that CountDescendantsByLevel clamps to 0 to 7, so the order of the keys is
// the order of the levels. A new level needs a key here as well as a larger OOB_LEVEL_COUNT.
constexpr const char* LEVEL_LABELS[OOB_LEVEL_COUNT] = {
    "", "NUM_GROUPS", "NUM_ARMIES", "NUM_CORPS", "NUM_DIVISONS", "NUM_SHIPS", "NUM_WINGS", "NUM_UNKNOWNS"};

// A window without the named box is passed over, so one fill routine can serve windows whose
// layouts differ. The two icon helpers below do the same.
void SetText(const CWindow& window, const char* name, const std::string& text)
{
    if (CGuiTextBox* box = window.FindTextBox(name))
        box->SetText(text);
}

// The icon shows the state (frame - 1) and is shown.
void ShowIconState(const CWindow& window, const char* name, int state)
{
    if (CIcon* icon = window.FindIcon(name))
    {
        icon->SetState(state);
        icon->Show();
    }
}

void ShowIconSprite(const CWindow& window, const char* name, const std::string& sprite)
{
    if (CIcon* icon = window.FindIcon(name))
    {
        icon->ReplaceSprite(sprite);
        icon->Show();
    }
}

// Acts only when the state really changes. This runs every frame for shown rows, and a needless
// Enable or Disable would be a state change that ends the look set by SetButtonFrame.
void SetDisabled(CButton* button, bool disabled)
{
    if (button == nullptr || button->IsDisabled() == disabled)
        return;
    if (disabled)
        button->Disable();
    else
        button->Enable();
}

// The eight level labels, localised once for the run.
const std::vector<std::string>& LevelLabels()
{
    // Built on the first call, so the texts must be loadable by then; later calls return the same
    // vector. An empty key is not looked up and gives an empty label, which keeps the indices in
    // step with LEVEL_LABELS.
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> made;
        for (const char* key : LEVEL_LABELS)
            made.push_back(*key != '\0' ? GetLocalisedText(key) : std::string());
        return made;
    }();
    return labels;
}

bool IsLocalPlayers(const CUnit& unit)
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && unit.GetOwner() == state->GetLocalTag();
}

bool IsRealLeader(const CLeader& leader)
{
    return leader.IsValid();
}

// The leader's unit may take the row unit's leader in his place.
bool CanSwapInto(const CLeader& leader, const CUnit& target)
{
    // A target without a real leader has nobody to move, so the swap is free. Otherwise the
    // displaced leader must fit the unit the new one leaves, and a leader who has no unit offers
    // no such place and is refused.
    const CLeader& current = target.GetLeader();
    if (!IsRealLeader(current))
        return true;
    const CUnit* left = leader.GetUnit();
    return left != nullptr && left->CanAssignLeader(false, current);
}
} // namespace

namespace oob_rows
{
// The look lasts until the button's next state change; the browser sets it
// after the interface's update every frame.
void SetButtonFrame(CGuiObject* button, int frame)
{
    // Both casts give null for a null button or another kind of widget, and the call then does
    // nothing.
    C2dObject* drawn = nullptr;
    if (auto* labelled = dynamic_cast<CLabelledButton*>(button))
        drawn = labelled->GetDrawingObject();
    else if (auto* sprite = dynamic_cast<CSpriteButton*>(button))
        drawn = sprite->GetSprite();
    if (drawn != nullptr)
        drawn->SetFrame(static_cast<std::uint16_t>(frame));
}

// Returns 0 when there is no drawing object to ask; this differs from every real frame, since
// those count from 1.
int GetButtonFrame(const CGuiObject* button)
{
    const C2dObject* drawn = nullptr;
    if (const auto* labelled = dynamic_cast<const CLabelledButton*>(button))
        drawn = labelled->GetDrawingObject();
    else if (const auto* sprite = dynamic_cast<const CSpriteButton*>(button))
        drawn = sprite->GetSprite();
    return drawn != nullptr ? drawn->GetFrame() : 0;
}

// With seven sub-units the text holds five icons and then "..."; with exactly five it holds the
// icons alone.
std::string SubUnitIcons(const CUnit& unit)
{
    std::string text;
    const auto& subUnits = unit.GetSubUnits();
    for (std::size_t i = 0; i < subUnits.size() && i < SHOWN_SUB_UNITS; ++i)
        text += NAMED_ICON + subUnits[i]->GetType().GetKey() + " ";
    if (subUnits.size() > SHOWN_SUB_UNITS)
        text += "...";
    return text;
}

std::string CounterSprite(const CUnit& unit)
{
    // The test for an empty unit also guards the front() below, which must not be called on an
    // empty list.
    const bool known = unit.GetIntelLevel() >= TYPE_INTEL_LEVEL && !unit.GetSubUnits().empty();
    return std::string("GFX_counter_") + (known ? unit.GetSubUnits().front()->GetType().GetKey() : "unknown");
}

int SizeState(const CUnit& unit)
{
    return unit_view_figures::GetSizeCode(unit);
}

// Multiplies before it divides, in 64 bits, so the fraction is not lost and the product cannot
// overflow. A raw strength of 24500 against a maximum of 30000 gives 245000 / 30000, which is cut
// to 8; 33000 would give 11 and is clamped to 10.
int StrengthTenths(const CSubUnit& subUnit)
{
    const std::int64_t maximum = subUnit.GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    // A type without a maximum strength would divide by zero; it counts as 0.
    if (maximum <= 0)
        return 0;
    // An over-strength brigade still shows the full mark: the strip ends at 10.
    const std::int64_t tenths = std::int64_t{subUnit.GetStrength().GetRaw()} * 10 / maximum;
    return static_cast<int>(std::clamp<std::int64_t>(tenths, 0, 10));
}

// Builds the leader's line (only for a real leader), the name, the location, and then one line per
// sub-unit type present. The location line is added even when the unit has no location, so the
// text keeps its shape.
std::string UnitSummary(const CUnit& unit)
{
    std::string text;
    const CLeader& leader = unit.GetLeader();
    if (IsRealLeader(leader))
        text += YELLOW + leader.GetName() + WHITE + "\n";
    text += unit.GetName() + "\n";
    text += (unit.GetLocation() != nullptr ? unit.GetLocation()->GetName() : std::string()) + "\n";
    std::vector<int> counts;
    unit.CountSubUnitsByType(counts);
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    for (int index = 0; index < static_cast<int>(counts.size()); ++index)
    {
        if (counts[static_cast<std::size_t>(index)] <= 0)
            continue;
        const CSubUnitDefinition& type = types.GetByIndex(index);
        text += std::to_string(counts[static_cast<std::size_t>(index)]) + " " + NAMED_ICON + type.GetKey() + " ";
        // The vector's index is the type's index in the database, so this inner pass collects the
        // sub-units of that type. Two of them at 8 and 10 tenths add "{08{10". Types without a
        // maximum strength are counted but get no mark.
        for (const auto& subUnit : unit.GetSubUnits())
            if (subUnit->GetType().GetIndex() == index &&
                subUnit->GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw() > 0)
            {
                char mark[8];
                // StrengthTenths stays within 0 to 10, so a mark is three characters and a
                // terminator and fits the buffer.
                std::snprintf(mark, sizeof(mark), "{%02d", StrengthTenths(*subUnit));
                text += mark;
            }
        text += "\n";
    }
    return text;
}

std::string CommandSummary(const CUnit& unit)
{
    std::string text = GetLocalisedText("OOB_UNDER_COMMAND");
    // The braces matter: CountDescendantsByLevel only adds to the counters, so they must start at
    // zero.
    TLevelCounts levels{};
    CountDescendantsByLevel(unit, levels);
    const std::vector<std::string>& labels = LevelLabels();
    for (int level = 0; level < OOB_LEVEL_COUNT; ++level)
        if (levels[static_cast<std::size_t>(level)] > 0)
            text += std::to_string(levels[static_cast<std::size_t>(level)]) + " " +
                    labels[static_cast<std::size_t>(level)] + "\n";
    text += "\n";
    std::vector<int> counts;
    unit.AddSubUnitsByTypeInTree(counts);
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    for (int index = 0; index < static_cast<int>(counts.size()); ++index)
        if (counts[static_cast<std::size_t>(index)] > 0)
            text += std::to_string(counts[static_cast<std::size_t>(index)]) + " " + NAMED_ICON +
                    types.GetByIndex(index).GetKey() + "  ";
    return text;
}
} // namespace oob_rows

// Walks the tree depth first and adds to what the caller passes in. Two children with three
// children each give a total of eight. A level outside the range is counted in the nearest slot,
// so -1 lands in 0 and 9 in 7, and the index never leaves the array.
void CountDescendantsByLevel(const CUnit& unit, TLevelCounts& counts)
{
    for (const CUnit* child : unit.GetChildren())
    {
        const int level = std::clamp(child->GetLevel(), 0, OOB_LEVEL_COUNT - 1);
        ++counts[static_cast<std::size_t>(level)];
        CountDescendantsByLevel(*child, counts);
    }
}

void FillOOBUnitEntry(CInGameIdler& shell, CWindow& entry, const CUnit& unit)
{
    SetText(entry, "unit_name", unit.GetName());
    SetText(entry, "unit_info", oob_rows::SubUnitIcons(unit));
    ShowLeaderPortrait(shell, entry.FindIcon(COOBUnitEntry::LEADER_PHOTO), unit.GetLeader());
    ShowIconSprite(entry, "counter_type", oob_rows::CounterSprite(unit));
    ShowIconState(entry, "counter_size", oob_rows::SizeState(unit));
}

// Uses the same widgets as FillOOBUnitEntry. The info text is emptied, the size mark reset and the
// portrait hidden, because a window that showed a unit before would otherwise keep that unit's
// values.
void FillOOBSubUnitEntry(CWindow& entry, const CSubUnit& subUnit)
{
    SetText(entry, "unit_name", subUnit.GetName());
    SetText(entry, "unit_info", "");
    ShowIconSprite(entry, "counter_type", "GFX_counter_" + subUnit.GetType().GetKey());
    ShowIconState(entry, "counter_size", 0);
    if (CIcon* photo = entry.FindIcon(COOBUnitEntry::LEADER_PHOTO))
        photo->Hide();
}

void FillOOBLeaderEntry(CInGameIdler& shell, CWindow& window, const CLeader& leader)
{
    SetText(window, "leader_name", leader.GetRankText() + " " + leader.GetName());
    // The clamp keeps the state within the five frames 1 to 5, whatever rank the leader has.
    ShowIconState(window, "leader_rank", std::clamp(leader.GetRank(), 0, 4));
    ShowLeaderPortrait(shell, window.FindIcon(COOBUnitEntry::LEADER_PHOTO), leader);
    // The progress is a fraction in thousandths, and multiplying it by 100 turns it into per cent
    // in the same scale: a raw 375 becomes 37500, which is 37.5 per cent.
    std::string info = GetLocalisedText("LEADER_SKILL") + " " + YELLOW + std::to_string(leader.GetSkill()) + NORMAL +
                       " " + GetLocalisedText("LEADER_XP") + " " + YELLOW +
                       ThousandthsToString(leader.GetExperienceProgress().GetRaw() * 100, 2) + "%";
    const CUnit* unit = leader.GetUnit();
    // Only a leader who holds a naval or air unit gets the command size line, since the limit is
    // asked for that very unit. It is green when his rank suffices and red when it does not.
    if (unit != nullptr && (unit->IsNaval() || unit->IsAir()))
        info += std::string("\n") + NORMAL + " " + GetLocalisedText("LEADER_COMMAND_SIZE") + " " +
                (unit->HasLeaderOfSufficientRank() ? GREEN : RED) +
                std::to_string(leader.GetMaxCommandSize(*unit)) + " " +
                GetLocalisedText(unit->IsNaval() ? "SHIPS_LABEL" : "PLANES_LABEL");
    SetText(window, "leader_info", info);
    if (COverlappingElementsBox* traits = window.FindOverlappingElementsBox("leader_traits"))
    {
        FillTraitBox(shell, traits, leader);
        traits->Show();
    }
}

// The handlers are set before the glues are added as observers, so no event can meet an unset one.
// A window without the inner entry ends the set-up early and leaves the widget pointers null,
// which the other methods check for. The widgets hold the addresses of the glue members, so a row
// must stay where it was built.
COOBUnitEntry::COOBUnitEntry(CInGameIdler& shell, COOBBrowser& browser, int pane)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), COOBBrowser::UNIT_ENTRY_TYPE), m_Browser(browser),
      m_Shell(shell), m_ExpandGlue(this), m_DragGlue(this), m_PhotoGlue(this), m_Pane(pane)
{
    m_ExpandGlue.m_OnClick = &COOBUnitEntry::OnExpandClicked;
    m_DragGlue.m_OnClick = &COOBUnitEntry::OnSelectClicked;
    m_DragGlue.m_OnPress = &COOBUnitEntry::OnDragPressed;
    m_PhotoGlue.m_OnClick = &COOBUnitEntry::OnSelectClicked;
    m_PhotoGlue.m_OnPress = &COOBUnitEntry::OnLeaderPressed;
    m_Entry = m_Window != nullptr ? m_Window->FindWindow(ACTUAL_ENTRY) : nullptr;
    if (m_Entry == nullptr)
        return;
    m_ExpandButton = dynamic_cast<CButton*>(m_Entry->FindButton(EXPAND_BUTTON));
    m_DragButton = dynamic_cast<CButton*>(m_Entry->FindButton(DRAG_BUTTON));
    m_LeaderPhoto = m_Entry->FindIcon(LEADER_PHOTO);
    if (m_ExpandButton != nullptr)
    {
        m_ExpandButton->AddObserver(&m_ExpandGlue);
        m_Entry->RaiseChild(EXPAND_BUTTON);
    }
    if (m_DragButton != nullptr)
        m_DragButton->AddObserver(&m_DragGlue);
    if (m_LeaderPhoto != nullptr)
        m_LeaderPhoto->AddObserver(&m_PhotoGlue);
}

// Takes the glues off their widgets while they still exist: the members are destroyed right after
// this body, and a widget left with such a pointer would call into freed memory.
COOBUnitEntry::~COOBUnitEntry()
{
    if (m_ExpandButton != nullptr)
        m_ExpandButton->RemoveObserver(&m_ExpandGlue);
    if (m_DragButton != nullptr)
        m_DragButton->RemoveObserver(&m_DragGlue);
    if (m_LeaderPhoto != nullptr)
        m_LeaderPhoto->RemoveObserver(&m_PhotoGlue);
}

CUnit* COOBUnitEntry::GetUnit()
{
    return m_Unit.Get();
}

// Only records the unit and the depth. The widgets change at the next Fill, so several calls
// before the next frame cost a single fill.
void COOBUnitEntry::SetUnit(CUnit* unit, int depth)
{
    m_Refill = true;
    m_Depth = depth;
    m_Unit = CRef<CUnit>(unit);
}

// Keeps the depth, so the row stays at its indent.
void COOBUnitEntry::RefreshUnit(CUnit& unit)
{
    m_Refill = true;
    m_Unit = CRef<CUnit>(&unit);
}

void COOBUnitEntry::Fill()
{
    // Cleared before the early return, so a row without an entry window does not try again every
    // frame.
    m_Refill = false;
    const CUnit* unit = m_Unit.Get();
    if (m_Entry == nullptr)
        return;
    const SGuiPoint at = m_Entry->GetLayoutPosition();
    // Depth 3 puts the entry 48 pixels to the right; the vertical place comes from the layout and
    // is kept. The position is set from the depth and not added to, so repeated fills do not push
    // the row further.
    m_Entry->SetPosition({static_cast<std::int16_t>(m_Depth * INDENT), at.m_Y});
    // The counter and the texts over the handle let its presses through.
    for (const char* name : {"counter_type", "counter_size"})
        if (CIcon* icon = m_Entry->FindIcon(name))
            icon->SetCollisionLevel(COOBUnitEntry::MOUSE_TRANSPARENT);
    for (const char* name : {"unit_name", "unit_info"})
        if (CGuiTextBox* text = m_Entry->FindTextBox(name))
            text->SetCollisionLevel(COOBUnitEntry::MOUSE_TRANSPARENT);
    if (unit != nullptr)
        FillOOBUnitEntry(m_Shell, *m_Entry, *unit);
}

// The handle's sprite stands where it is drawn; the row's corner lies its
// place in the entry and the entry's indent before it.
SGuiPoint COOBUnitEntry::GetScreenCorner() const
{
    if (m_DragButton == nullptr || m_Entry == nullptr)
        return {};
    const SGuiPoint handle = m_DragButton->GetPosition();
    const SGuiPoint inHandle = m_DragButton->GetLayoutPosition();
    const SGuiPoint inEntry = m_Entry->GetLayoutPosition();
    // With the handle drawn at (300, 200), lying at (40, 4) in an entry that itself lies at (32,
    // 0), the corner is (228, 196).
    return {static_cast<std::int16_t>(handle.m_X - inHandle.m_X - inEntry.m_X),
            static_cast<std::int16_t>(handle.m_Y - inHandle.m_Y - inEntry.m_Y)};
}

// The borders are outside: a corner at 228 and a width of 100 accept x from 229 to 327. The handle
// is checked first because GetScreenCorner has no real corner to give without it.
bool COOBUnitEntry::ContainsPoint(int x, int y) const
{
    if (m_Window == nullptr || m_DragButton == nullptr)
        return false;
    const SGuiPoint at = GetScreenCorner();
    const SGuiPoint size = m_Window->GetSize();
    return at.m_X < x && x < at.m_X + size.m_X && at.m_Y < y && y < at.m_Y + size.m_Y;
}

void COOBUnitEntry::UpdateFrame(int x, int y, CUnit* unit, CSubUnit* subUnit, CLeader* leader, const CUnit* selected,
                                float seconds)
{
    // Comes first, so that the indent and the collision levels are in place before the point is
    // tested against the row.
    if (m_Refill)
        Fill();
    CUnit* target = m_Unit.Get();
    const bool inside = ContainsPoint(x, y);
    // A payload ends the frame's work here even when the row's unit is gone, so the selection mark
    // below is drawn only when nothing is dragged.
    if (unit != nullptr)
    {
        if (target != nullptr)
            UpdateUnitDragFeedback(*target, *unit, inside, seconds);
        return;
    }
    if (subUnit != nullptr)
    {
        if (target != nullptr)
            UpdateSubUnitDragFeedback(*target, *subUnit, inside, seconds);
        return;
    }
    if (leader != nullptr)
    {
        if (target != nullptr)
            UpdateLeaderDragFeedback(*target, *leader, inside, seconds);
        return;
    }
    // Undoes the disabling that a refused drag left behind. It must precede the frame, as a state
    // change would wipe the frame again. The null test below keeps a row whose unit is gone from
    // matching an empty selection.
    SetDisabled(m_DragButton, false);
    oob_rows::SetButtonFrame(m_DragButton, target != nullptr && target == selected ? HIGHLIGHT_FRAME : NORMAL_FRAME);
    m_HoverTime = 0.0f;
}

// Disables but never enables; a caller that needs the handle enabled does that itself. The frame
// is set last so that it survives the state change.
void COOBUnitEntry::Mark(bool highlighted, bool disabled)
{
    if (disabled)
        SetDisabled(m_DragButton, true);
    oob_rows::SetButtonFrame(m_DragButton, highlighted ? HIGHLIGHT_FRAME : NORMAL_FRAME);
}

// The branch opens once the hover has lasted past the limit.
void COOBUnitEntry::ExpandAfterHover(float seconds)
{
    // With steps of 0.25 seconds the fourth reaches 1.0, which is not yet past the limit, and the
    // fifth opens the branch. The time then restarts from zero.
    m_HoverTime += seconds;
    if (m_HoverTime <= HOVER_SECONDS)
        return;
    m_HoverTime = 0.0f;
    CUnit* unit = m_Unit.Get();
    CListBox* list = m_Browser.GetList(m_Pane);
    // The call is a toggle, so without this test a long hover over an open branch would close it.
    if (unit != nullptr && list != nullptr && !m_Browser.IsExpanded(*unit, *list))
        m_Browser.ToggleExpand(*unit, m_Pane);
}

// Leaving the row sets the time to zero, so only an unbroken hover counts.
void COOBUnitEntry::UpdateHover(bool inside, float seconds)
{
    if (inside)
        ExpandAfterHover(seconds);
    else
        m_HoverTime = 0.0f;
}

void COOBUnitEntry::UpdateUnitDragFeedback(CUnit& target, CUnit& unit, bool inside, float seconds)
{
    // A row that refuses the unit returns before the hover is counted, so it does not open under a
    // unit drag. The other two payloads count the hover first.
    if (!target.CanAttachChild(unit, false))
    {
        Mark(false, true);
        return;
    }
    if (inside)
    {
        Mark(true, false);
        ExpandAfterHover(seconds);
        return;
    }
    SetDisabled(m_DragButton, false);
    Mark(false, false);
    m_HoverTime = 0.0f;
}

void COOBUnitEntry::UpdateSubUnitDragFeedback(CUnit& target, CSubUnit& subUnit, bool inside, float seconds)
{
    // Counted before the row is judged, so a row that refuses the brigade can still open and show
    // children that may take it.
    UpdateHover(inside, seconds);
    const CCountry* owner = target.GetOwner().GetCountry();
    // Refused when the brigade already belongs to this unit, when the owner has no country, or
    // when that country does not allow the move. The second test also protects the call in the
    // third.
    if (subUnit.GetUnit() == &target || owner == nullptr || !owner->CanAttachSubUnit(target, subUnit, true))
        Mark(false, true);
    else
        Mark(inside, false);
}

void COOBUnitEntry::UpdateLeaderDragFeedback(CUnit& target, CLeader& leader, bool inside, float seconds)
{
    UpdateHover(inside, seconds);
    // The leader must not already lead this unit, the unit must accept him, and the present leader
    // must be able to take his old place.
    const bool accepts =
        leader.GetUnit() != &target && target.CanAssignLeader(false, leader) && CanSwapInto(leader, target);
    if (accepts)
        Mark(inside, false);
    else
        Mark(false, true);
}

void COOBUnitEntry::OnExpandClicked()
{
    if (CUnit* unit = m_Unit.Get())
        m_Browser.ToggleExpand(*unit, m_Pane);
}

// Serves a click on the handle and on the portrait alike. Units of other countries, and rows whose
// unit is gone, ignore it.
void COOBUnitEntry::OnSelectClicked()
{
    CUnit* unit = m_Unit.Get();
    if (unit == nullptr || m_Unit.GetId().GetType() == 0xFFFE || !IsLocalPlayers(*unit))
        return;
    if (unit->IsSelected())
        m_Shell.RemoveFromSelection(*unit);
    // Switched off for the whole change of selection and back on at the end; a return added in
    // between would leave it off.
    m_Browser.SetFocusFollow(false);
    m_Shell.ClearSelection();
    m_Shell.ReturnToMap();
    m_Shell.AddToSelection(*unit);
    // A unit without a location is still selected, but the map does not move.
    if (const CProvince* location = unit->GetLocation())
        m_Shell.CentreOnProvinceById(location->GetProvinceID());
    m_Browser.SetFocusFollow(true);
}

void COOBUnitEntry::OnDragPressed()
{
    // The drag begins on the press and not on the click, and a locked unit panel blocks it, as it
    // does the leader drag.
    if (!m_Shell.IsUnitPanelLocked())
        m_Browser.BeginUnitDrag(m_Unit.Get(), nullptr);
}

void COOBUnitEntry::OnLeaderPressed()
{
    if (m_Shell.IsUnitPanelLocked())
        return;
    if (CUnit* unit = m_Unit.Get())
        m_Browser.BeginLeaderDrag(&unit->GetLeader());
}

bool COOBUnitEntry::GetTooltip(const CGuiObject* element, STooltip& tooltip)
{
    CUnit* unit = m_Unit.Get();
    // The portrait lies inside the row, so it must be tested before the general case or it would
    // show the unit's summary. The null test keeps a null element from matching a missing
    // portrait.
    if (element != nullptr && element == m_LeaderPhoto)
    {
        if (unit != nullptr && IsRealLeader(unit->GetLeader()))
            tooltip.m_Texts[0] = unit->GetLeader().GetTooltip();
        return true;
    }
    // The result tells whether the element belongs to this row, not whether there is a text: an
    // own element whose unit is gone still returns true.
    if (!ContainsObject(element))
        return false;
    if (unit != nullptr)
    {
        tooltip.m_Texts[0] += oob_rows::UnitSummary(*unit);
        tooltip.m_Texts[1] += oob_rows::CommandSummary(*unit);
    }
    return true;
}
