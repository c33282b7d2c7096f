#pragma once
// A row of the order-of-battle browser: one unit of the tree with its name,
// up to five sub-unit icons, its leader's portrait, its counter and a size
// mark, indented by its depth. Its handle selects the unit and starts a unit
// drag, its portrait a leader drag; while a drag lasts the handle tells
// whether the row takes the payload. The fill routines also draw the
// browser's drag ghosts and the side bars' rows.

#include "gui/gui_object.h"
#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/ref.h"

#include <array>
#include <string>

class CButton;
class CGuiObject;
class CIcon;
class CInGameIdler;
class CLeader;
class COOBBrowser;
class CSubUnit;
class CUnit;
class CWindow;
struct STooltip;

class COOBUnitEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* ACTUAL_ENTRY = "oob_actual_entry";
    static constexpr const char* EXPAND_BUTTON = "expand_button";
    static constexpr const char* DRAG_BUTTON = "drag_button";
    static constexpr const char* LEADER_PHOTO = "leader_photo";
    // Each level of the tree indents its rows by this many pixels.
    static constexpr int INDENT = 16;
    // Frames of the handle and the expand button.
    static constexpr int NORMAL_FRAME = 1;
    static constexpr int HIGHLIGHT_FRAME = 2;
    // A collision level below -1 keeps a widget from ever being under the mouse.
    static constexpr int MOUSE_TRANSPARENT = -2;
    // A hover longer than this opens a collapsed row under a drag.
    static constexpr float HOVER_SECONDS = 1.0f;

    COOBUnitEntry(CInGameIdler& shell, COOBBrowser& browser, int pane);
    ~COOBUnitEntry() override;
    COOBUnitEntry(const COOBUnitEntry&) = delete;
    COOBUnitEntry& operator=(const COOBUnitEntry&) = delete;

    void SetUnit(CUnit* unit, int depth);
    // Points the row at the unit again (after a change) and marks it for a fill.
    void RefreshUnit(CUnit& unit);
    void Fill();
    // The frame's work of a shown row: the fill when marked, then the drag
    // feedback for the payload (unit, else sub-unit, else leader), or the
    // selection mark without one.
    void UpdateFrame(int x, int y, CUnit* unit, CSubUnit* subUnit, CLeader* leader, const CUnit* selected,
                     float seconds);
    bool ContainsPoint(int x, int y) const;
    // The row window's corner on the screen, where its handle was drawn last.
    SGuiPoint GetScreenCorner() const;
    bool GetTooltip(const CGuiObject* element, STooltip& tooltip);

    // The unit, resolved again; null once it is gone.
    CUnit* GetUnit();
    const CRef<CUnit>& GetUnitRef() const { return m_Unit; }
    int GetDepth() const { return m_Depth; }
    void SetTreeDepth(int depth) { m_Depth = depth; }
    bool NeedsFill() const { return m_Refill; }
    float GetHoverTime() const { return m_HoverTime; }
    int GetPane() const { return m_Pane; }
    CWindow* GetEntryWindow() const { return m_Entry; }
    CButton* GetExpandButton() const { return m_ExpandButton; }
    CButton* GetDragButton() const { return m_DragButton; }
    CIcon* GetLeaderPhoto() const { return m_LeaderPhoto; }

    void OnExpandClicked();
    void OnSelectClicked();
    void OnDragPressed();
    void OnLeaderPressed();

private:
    void UpdateUnitDragFeedback(CUnit& target, CUnit& unit, bool inside, float seconds);
    void UpdateSubUnitDragFeedback(CUnit& target, CSubUnit& subUnit, bool inside, float seconds);
    void UpdateLeaderDragFeedback(CUnit& target, CLeader& leader, bool inside, float seconds);
    void UpdateHover(bool inside, float seconds);
    void ExpandAfterHover(float seconds);
    void Mark(bool highlighted, bool disabled);

    CRef<CUnit> m_Unit;
    COOBBrowser& m_Browser;
    CInGameIdler& m_Shell;
    CWindow* m_Entry = nullptr;
    CButton* m_ExpandButton = nullptr;
    CButton* m_DragButton = nullptr;
    CIcon* m_LeaderPhoto = nullptr;
    CButtonObserverGlue<COOBUnitEntry> m_ExpandGlue;
    CButtonObserverGlue<COOBUnitEntry> m_DragGlue;
    CButtonObserverGlue<COOBUnitEntry> m_PhotoGlue;
    int m_Depth = 0;
    bool m_Refill = false;
    float m_HoverTime = 0.0f;
    int m_Pane = 0;
};

// The fill routines of a unit entry window (a row's "oob_actual_entry" or a
// ghost) and of a leader entry window.
void FillOOBUnitEntry(CInGameIdler& shell, CWindow& entry, const CUnit& unit);
void FillOOBSubUnitEntry(CWindow& entry, const CSubUnit& subUnit);
void FillOOBLeaderEntry(CInGameIdler& shell, CWindow& window, const CLeader& leader);

// The levels of the unit hierarchy, theatre to the data's other level.
inline constexpr int OOB_LEVEL_COUNT = 8;
using TLevelCounts = std::array<int, OOB_LEVEL_COUNT>;
// Adds one per descendant of the unit (not the unit) at its level.
void CountDescendantsByLevel(const CUnit& unit, TLevelCounts& counts);

namespace oob_rows
{
// A button's shown frame (from 1), whichever kind of button it is.
void SetButtonFrame(CGuiObject* button, int frame);
int GetButtonFrame(const CGuiObject* button);
// "£type " for each of the first five sub-units, "..." after a sixth.
std::string SubUnitIcons(const CUnit& unit);
// The sprite of the unit's counter: its first sub-unit's type when the
// local player sees enough of it, "unknown" otherwise.
std::string CounterSprite(const CUnit& unit);
// The size mark's state (frame - 1) for the unit's level.
int SizeState(const CUnit& unit);
// The strength in tenths of the type's maximum, 0 to 10.
int StrengthTenths(const CSubUnit& subUnit);
// The tooltip's two texts.
std::string UnitSummary(const CUnit& unit);
std::string CommandSummary(const CUnit& unit);
} // namespace oob_rows
