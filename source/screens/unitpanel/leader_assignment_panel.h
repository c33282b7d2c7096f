#pragma once
// The choice of one unit's leader: the current leader with his promotion
// buttons, and the owner's leaders who may take the unit, filtered by their
// traits and sorted four ways; each row assigns, promotes or demotes its
// leader. Every change is posted as a command.

#include "gamestate/trait_filters.h"
#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "gui/tooltip.h"
#include "persistence/ref.h"

#include <memory>
#include <string>
#include <vector>

class CButton;
class CGuiObject;
class CIcon;
class CInGameIdler;
class CLeader;
class CLeaderAssignmentPanel;
class CListBox;
class COverlappingElementsBox;
class CTraitFilterWindow;
class CUnit;
class CWindow;

// A leader of the list: name, skill, rank, traits, portrait and his three
// buttons.
class CLeaderAssignmentEntry : public CStandardlistboxItem
{
public:
    CLeaderAssignmentEntry(CLeaderAssignmentPanel& panel, CInGameIdler& shell, CLeader& leader, CUnit& unit,
                           const std::string& windowType);
    ~CLeaderAssignmentEntry() override;

    // The rank and the assign button follow the leader.
    void Update() override;
    void OnAssign();
    void OnPromote();
    void OnDemote();

    CLeader* GetLeader() const;
    const CID& GetLeaderId() const { return m_LeaderId; }

private:
    void Connect(const char* name, CButtonObserverGlue<CLeaderAssignmentEntry>& glue, bool attach);

    mutable CRef<CLeader> m_Leader;
    CID m_LeaderId;
    mutable CRef<CUnit> m_Unit;
    CLeaderAssignmentPanel& m_Panel;
    CInGameIdler& m_Shell;
    CButtonObserverGlue<CLeaderAssignmentEntry> m_PromoteGlue;
    CButtonObserverGlue<CLeaderAssignmentEntry> m_DemoteGlue;
    CButtonObserverGlue<CLeaderAssignmentEntry> m_AssignGlue;
};

class CLeaderAssignmentPanel
{
public:
    static constexpr const char* WINDOW_TYPE = "leader_selection_panel";
    static constexpr const char* PORTRAIT_SPRITE = "GFX_empty_position";
    static constexpr const char* PORTRAIT_FOLDER = "gfx/pictures/portraits/";
    enum ESortMode : int
    {
        SORT_NAME = 0,
        SORT_SKILL = 1,
        SORT_TRAITS = 2,
        SORT_RANK = 3,
    };
    enum ELeaderKind : int
    {
        KIND_LAND = 0,
        KIND_SEA = 1,
        KIND_AIR = 2,
        KIND_OTHER = 3,
    };

    CLeaderAssignmentPanel(CUnit& unit, CInGameIdler& shell);
    ~CLeaderAssignmentPanel();
    CLeaderAssignmentPanel(const CLeaderAssignmentPanel&) = delete;
    CLeaderAssignmentPanel& operator=(const CLeaderAssignmentPanel&) = delete;

    void Update();
    STooltip GetTooltip(const CGuiObject* element) const;
    bool OwnsElement(const CGuiObject* element) const;
    bool IsWindowVisible() const;

    void RebuildLeaderList();
    void LoadTraitFilter();
    void SaveTraitFilter();
    void SelectAllTraitFilters();
    void SetTraitFilter(const CTrait& trait, bool on);
    void SoloTraitFilter(const CTrait& trait);
    void ToggleTraitFilterWindow();
    // The filter saved and the window hidden: the unit panel lets the panel
    // go at its next update.
    void Close();

    void OnBack();
    void OnNoLeader();
    void OnRemoveAll();
    void OnPromote();
    void OnDemote();
    void OnSortByName() { SortBy(SORT_NAME); }
    void OnSortBySkill() { SortBy(SORT_SKILL); }
    void OnSortByTraits() { SortBy(SORT_TRAITS); }
    void OnSortByRank() { SortBy(SORT_RANK); }
    void OnFilterTraitsSecondary(CButton* button);
    void OnAutoAssign();

    // The kind of leader the unit takes: land for an army, sea for a fleet,
    // air for an air unit, other for the rest.
    static int GetLeaderKind(const CUnit& unit);
    // The owner's leaders the list shows, in their order.
    static std::vector<CLeader*> ListLeaders(const CUnit& unit, const CTraitFlags& filter, int mode, bool reverse);
    // The sort the panels share for the whole run; tests set it back.
    static int GetSortMode();
    static bool IsSortReversed();
    static void ResetSort();

    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetLeaderList() const;
    CTraitFilterWindow* GetFilterWindow() const { return m_FilterWindow.get(); }
    const CTraitFlags& GetTraitFilter() const { return m_Filter; }
    bool IsTraitOn(const CTrait& trait) const;
    CUnit* GetUnit() const;

private:
    void BindButtons(bool attach);
    void ShowCurrentLeader(const CUnit& unit);
    void ShowRequiredRank(const CUnit& unit) const;
    void SortBy(int mode);
    void PostPromotion(bool upper);
    void ShowFilterStates();
    STooltip GetRowTooltip(const CGuiObject* element) const;
    CLeader* GetCurrentLeader() const;

    CWindow* m_Window = nullptr;
    mutable CRef<CUnit> m_Unit;
    CInGameIdler& m_Shell;
    // Null for a unit that had no leader when the panel opened.
    mutable CRef<CLeader> m_CurrentLeader;
    int m_LeaderKind;
    std::unique_ptr<CTraitFilterWindow> m_FilterWindow;
    CTraitFlags m_Filter;
    std::vector<std::unique_ptr<CButtonObserverGlue<CLeaderAssignmentPanel>>> m_Glues;
    CCheckBoxObserverGlue<CLeaderAssignmentPanel> m_AutoAssignGlue;
};

// A leader's portrait into the icon on the portrait frame; nothing when the
// picture is no plain file name or the file is missing.
void ShowLeaderPortrait(CInGameIdler& shell, CIcon* photo, const CLeader& leader);
// The leader's traits as rows of the box, which is emptied first.
void FillTraitBox(CInGameIdler& shell, COverlappingElementsBox* box, const CLeader& leader);
