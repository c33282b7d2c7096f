#pragma once
// The order-of-battle browser: the local player's units as an indented tree
// in a main pane and an optional split pane, each a list box of pooled rows
// in pre-order (a row's subtree is the run of deeper rows after it). From it
// the player selects and centres units, opens and closes branches, and drags
// units, sub-units and leaders onto rows, which posts the attach, transfer
// and leader commands. The unit commands tell it what changed through two
// queues, applied while it is open; it never writes the game itself.

#include "gui/observers.h"
#include "gui/reloadable.h"
#include "persistence/ref.h"

#include <array>
#include <functional>
#include <vector>

class CButton;
class CDropAndAssignUnitDeploymentCallback;
class CGuiObject;
class CInGameIdler;
class CLeader;
class CListBox;
class CMouse;
class COOBUnitEntry;
class CStandardlistboxItem;
class CSubUnit;
class CUnit;
class CWindow;
struct STooltip;

class COOBBrowser : public CReloadableInterface, public CReloadDispatcher
{
public:
    static constexpr const char* GUI_FILE = "oobbrowser";
    static constexpr const char* WINDOW_TYPE = "oobbrowser";
    static constexpr const char* SPLIT_WINDOW = "split_window";
    static constexpr const char* UNIT_ENTRY_TYPE = "oob_unit_entry";
    static constexpr const char* LEADER_ENTRY_TYPE = "oob_leader_entry";
    static constexpr int MAIN_PANE = 0;
    static constexpr int SPLIT_PANE = 1;
    static constexpr int PANE_COUNT = 2;
    // The window leaves this many pixels of the screen's height free.
    static constexpr int HEIGHT_MARGIN = 260;
    // The mouse moves farther than this from the press before a drag starts.
    static constexpr int DRAG_THRESHOLD = 2;
    // The levels of the unit hierarchy; a path to a unit is no longer.
    static constexpr int MAX_DEPTH = 8;

    enum EDragState : int
    {
        DRAG_IDLE = 0,
        DRAG_ARMED = 1,
        DRAG_PRESSED = 2,
        DRAG_DRAGGING = 3,
    };

    // What one frame's update reads of the mouse.
    struct SPointer
    {
        int m_X = 0;
        int m_Y = 0;
        bool m_LeftDown = false;
    };

    // Builds the windows and the two drag ghosts, hidden.
    explicit COOBBrowser(CInGameIdler& shell);
    ~COOBBrowser() override;
    COOBBrowser(const COOBBrowser&) = delete;
    COOBBrowser& operator=(const COOBBrowser&) = delete;

    bool Reload() override { return OnReload(); }
    bool OnReload();

    void Show();
    void Hide();
    bool IsOpen() const { return m_Open; }
    // The frame's work: the queues, the buttons, the drag and the rows.
    void Update(const CMouse* mouse, float seconds);
    void Update(const SPointer* pointer, float seconds);
    // The main window's width, and the split window's beside it when shown.
    int GetWidth() const;
    int GetLeft() const;
    void SetLeft(int x);
    bool GetTooltip(const CGuiObject* element, STooltip& tooltip) const;

    // The unit commands' changes of the local player's units. Each unit is
    // queued once; a queue longer than the country's units gives way to a
    // rebuild of both panes.
    void QueueUnitRefresh(const CUnit& unit);
    void QueueUnitReparent(const CUnit& unit);
    std::size_t GetRefreshQueueSize() const { return m_RefreshQueue.size(); }
    std::size_t GetReparentQueueSize() const { return m_ReparentQueue.size(); }

    // Drags that end here; null resets the drag.
    void BeginUnitDrag(CUnit* unit, CDropAndAssignUnitDeploymentCallback* callback);
    void BeginSubUnitDrag(CSubUnit* subUnit, CDropAndAssignUnitDeploymentCallback* callback);
    void BeginLeaderDrag(CLeader* leader);
    void ResetDrag();
    int GetDragState() const { return m_DragState; }

    // The tree (oob_browser_tree.cpp).
    COOBUnitEntry* AcquireRow(int pane);
    void ReleaseRow(int pane, COOBUnitEntry* row);
    void ClearPane(int pane);
    void BuildTopLevel(CListBox& list);
    void CollapseAll(int pane);
    void ExpandAll(int pane);
    bool IsExpanded(const CUnit& unit, const CListBox& list) const;
    void ToggleExpand(const CUnit& unit, int pane);
    void ExpandPathTo(const CUnit& unit, int pane);
    void FocusUnit(CListBox* list, const CUnit* unit);
    void CopyPane(CListBox& source, CListBox& destination);
    void RelocateUnitRow(CListBox& list, CUnit& unit);
    void ApplyQueues(CListBox& list);
    void ClearQueues();
    // The index of the first row shown.
    int GetFirstVisibleRow(const CListBox& list) const;
    COOBUnitEntry* GetRow(const CListBox& list, int index) const;
    int FindRowIndex(const CUnit& unit, const CListBox& list) const;

    // The drop on one pane at the point (oob_browser_drag.cpp); true when a
    // row stood under it.
    bool DropOnList(CListBox& list, CUnit* unit, CSubUnit* subUnit, CLeader* leader, int x, int y);
    void AutoScroll(int pane, float seconds, int x, int y);

    CInGameIdler& GetShell() const { return m_Shell; }
    CWindow* GetMainWindow() const { return m_MainWindow; }
    CWindow* GetSplitWindow() const { return m_SplitWindow; }
    CWindow* GetUnitGhost() const { return m_UnitGhost; }
    CWindow* GetLeaderGhost() const { return m_LeaderGhost; }
    CListBox* GetList(int pane) const { return pane == SPLIT_PANE ? m_SplitList : m_MainList; }
    int GetPane(const CListBox& list) const { return &list == m_SplitList ? SPLIT_PANE : MAIN_PANE; }
    bool IsSplitShown() const;
    void SetFocusFollow(bool follow) { m_FocusFollow = follow; }
    bool IsFocusFollowing() const { return m_FocusFollow; }
    std::size_t GetPoolSize(int pane) const { return m_Pools[static_cast<std::size_t>(pane)].size(); }
    int GetInUse(int pane) const { return m_InUse[static_cast<std::size_t>(pane)]; }
    CDropAndAssignUnitDeploymentCallback* GetDeploymentCallback() const { return m_Callback; }

    // The buttons.
    void OnCollapseMain() { CollapseAll(MAIN_PANE); }
    void OnExpandMain() { ExpandAll(MAIN_PANE); }
    void OnCollapseSplit() { CollapseAll(SPLIT_PANE); }
    void OnExpandSplit() { ExpandAll(SPLIT_PANE); }
    void OnFocusMain();
    void OnFocusSplit();
    void OnTheatreForces();
    void OnSplit();
    void OnMatchViews();

private:
    struct SPayload
    {
        CUnit* m_Unit = nullptr;
        CSubUnit* m_SubUnit = nullptr;
        CLeader* m_Leader = nullptr;
        bool Any() const { return m_Unit != nullptr || m_SubUnit != nullptr || m_Leader != nullptr; }
    };

    void ForEachButton(const std::function<void(CButton&, CButtonObserverGlue<COOBBrowser>&)>& visit);
    void HookButtons();
    void UnhookButtons();
    void DestroyWindows();
    void LayOut();
    void UpdateCollapseButtons(int pane);
    void UpdateDrag(const SPointer& pointer, float seconds, SPayload& payload);
    void UpdateGhosts(const SPointer& pointer, const SPayload& payload);
    void UpdateRows(CListBox& list, const SPointer& pointer, const SPayload& payload, float seconds);
    void UpdateExpandButtons(CListBox& list);
    void AddChildren(const CUnit& unit, int depth, CStandardlistboxItem* before, CListBox& list);
    void AddDescendants(const CUnit& unit, int depth, CStandardlistboxItem* before, CListBox& list, int level);
    void RemoveSubtreeRows(int depth, int from, CListBox& list);
    void InsertRow(CListBox& list, COOBUnitEntry* row, CStandardlistboxItem* before);
    bool ExpandPathTo(const CUnit& unit, int pane, int level);
    bool IsUnitSelected(const CUnit& unit) const;
    void QueueOnce(std::vector<CRef<CUnit>>& queue, const CUnit& unit);
    void DropUnit(CUnit& target, CUnit& unit);
    void DropSubUnit(CUnit& target, CSubUnit& subUnit);
    void DropLeader(CUnit& target, CLeader& leader);

    CRef<CUnit> m_DraggedUnit;
    CRef<CSubUnit> m_DraggedSubUnit;
    CRef<CLeader> m_DraggedLeader;
    CDropAndAssignUnitDeploymentCallback* m_Callback = nullptr;
    int m_DragState = DRAG_IDLE;
    int m_PressX = 0;
    int m_PressY = 0;
    std::array<std::vector<COOBUnitEntry*>, PANE_COUNT> m_Pools;
    std::array<int, PANE_COUNT> m_InUse{};
    CWindow* m_MainWindow = nullptr;
    CWindow* m_SplitWindow = nullptr;
    CWindow* m_UnitGhost = nullptr;
    CWindow* m_LeaderGhost = nullptr;
    CListBox* m_MainList = nullptr;
    CListBox* m_SplitList = nullptr;
    CInGameIdler& m_Shell;
    bool m_Open = false;
    bool m_FocusFollow = true;
    // Set when a queue outgrew the country's units: both panes are built
    // again at their next application of the queues.
    std::array<bool, PANE_COUNT> m_RebuildPane{};
    std::vector<CRef<CUnit>> m_RefreshQueue;
    std::vector<CRef<CUnit>> m_ReparentQueue;
    std::array<float, PANE_COUNT> m_AutoScroll{};
    CGuiObject* m_SplitButton = nullptr;
    CButtonObserverGlue<COOBBrowser> m_CollapseMainGlue;
    CButtonObserverGlue<COOBBrowser> m_ExpandMainGlue;
    CButtonObserverGlue<COOBBrowser> m_CollapseSplitGlue;
    CButtonObserverGlue<COOBBrowser> m_ExpandSplitGlue;
    CButtonObserverGlue<COOBBrowser> m_FocusMainGlue;
    CButtonObserverGlue<COOBBrowser> m_FocusSplitGlue;
    CButtonObserverGlue<COOBBrowser> m_TheatreGlue;
    CButtonObserverGlue<COOBBrowser> m_SplitGlue;
    CButtonObserverGlue<COOBBrowser> m_MatchGlue;
};
