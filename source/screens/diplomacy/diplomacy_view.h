#pragma once
// CDiplomacyView: the diplomacy screen, country screen 0. Across the top the
// factions' boxes (symbol, name, share of the world and one flag per
// member); below them the alignment triangle with one marker per listed
// country and the five filters, the influence and alignment drift of the
// selected country, the continent buttons and the faction sort windows that
// filter the country list, the nine sorts and the country list itself. On
// the right the selected country: its header, its status figures and three
// panels (status lines, relations sorted by nation or value, war goals),
// then the lists of actions and decisions towards it.
//
// The screen reads the game whenever it draws and keeps country tags,
// object identities and copies, never pointers into the game, apart from
// the factions and continents its filter buttons were made for, which live
// as long as the game. It changes the game only by posting commands: the
// trade box posts the player's trade flag (CSetAutomationCommand). The one
// direct write is the factions' membership-changed mark, a display mark.

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "persistence/country_tag.h"
#include "persistence/ref.h"
#include "screens/country_view.h"

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CButton;
class CCgmDiploSlider;
class CClock;
class CCheckBox;
class CContinent;
class CDiplomacyCountryItem;
class CDiplomacyFactionWindow;
class CDiplomacyContinentButton;
class CDiplomaticAction;
class CFaction;
class CIcon;
class CListBox;
class COverlappingElementsBox;
class CRequestDialogHandle;
class CStandardlistboxItem;
class CUnit;
class CWindow;
struct SGuiPoint;

// The pieces the status panel shows, worked out apart from the window.
namespace diplomacy_view
{
// The whole relation value, truncated towards zero.
std::string RelationText(int relationRaw);
// 100 minus the surrender level (thousandths, 0 to 1000) in whole percent.
int SurrenderBarValue(int surrenderRaw);
// The player's neutrality; towards another country also the highest
// neutrality at which the player may declare war on it, red when above it.
std::string OurNeutralityText(int ourNeutralityRaw, int maximumRaw, bool selectedIsPlayer);
// The wrapped lines of the status text: a line without a colour code
// takes the colour of the last line that set one ("§Y" or else "§W").
std::vector<std::string> CarryLineColours(const std::vector<std::string>& pieces);
// The hours between two redraws of the alignment triangle for an interval
// of thousandths of a day: whole days times 24.
int AlignmentRefreshHours(int intervalRaw);
// The hour after which the triangle is redrawn next; the last hour the date
// holds when the sum would pass it.
int NextAlignmentRefresh(int hour, int intervalRaw);
// The countries whose markers the triangle places, in placing order: the
// listed countries other than the selected one, then the selected country,
// or the player's when the selected is the null country or the player.
std::vector<CCountryTag> PlanAlignmentMarkers(const std::list<CCountryTag>& listed, const CCountryTag& selected,
                                              const CCountryTag& player);
} // namespace diplomacy_view

class CDiplomacyView : public CCountryView
{
public:
    static constexpr const char* WINDOW_TYPE = "country_diplomacy";
    static constexpr const char* BACKGROUND_TYPE = "topcolor_diplomacy";
    static constexpr int AUTOMATION_INDEX = 0;
    static constexpr const char* SCOPE = "diplomacy_view";
    static constexpr const char* COUNTRY_LIST = "country_listbox";
    static constexpr const char* INFO = "country_info";
    static constexpr const char* ALIGNMENT = "alignment";
    static constexpr const char* DRIFT_LIST = "drift_list";
    static constexpr const char* STATUS_LIST = "diplostatus_list";
    static constexpr const char* RELATION_WINDOW = "relation_list_window";
    static constexpr const char* RELATION_LIST = "domestictext_relationlist";
    static constexpr const char* GOAL_WINDOW = "goal_list_window";
    static constexpr const char* GOALS_BY = "goals_by_us";
    static constexpr const char* GOALS_AT = "goals_at_us";
    static constexpr const char* ACTION_LIST = "diploaction_list";
    static constexpr const char* DECISION_LIST = "decisions_listbox";
    static constexpr const char* TRADE_BOX = "trade_automate_checkbox";
    static constexpr const char* TRADE_LABEL = "trade_automate_checkbox_label";
    static constexpr const char* FACTION_BOX_TYPE = "faction_box_window";
    static constexpr const char* FACTION_SORT_TYPE = "diplomacy_faction_sort_window";
    static constexpr const char* MEMBER_BOX = "faction_box";
    static constexpr const char* MARKER_TYPE = "alignment_button";
    static constexpr const char* STATUS_ROW_TYPE = "diplo_status_entry";
    static constexpr const char* CONTINENT_BUTTON_TYPE = "continent_button";
    static constexpr const char* CONTINENT_BUTTON_PREFIX = "cont_button_";
    static constexpr const char* FACTION_SPRITE_PREFIX = "GFX_sort_";
    // The default date: earlier than any game date.
    static constexpr int NO_ALIGNMENT_REFRESH_YET = 43800000;

    explicit CDiplomacyView(CInGameIdler& shell);
    ~CDiplomacyView() override;
    // The request dialogs are built for the screen's shell.
    using CCountryView::GetShell;

    bool Reload() override;
    void Show() override;
    void OnClose() override;
    void Update() override;
    void ApplyAutomationLock() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    bool ShowsCountry(const CCountryTag& country) const override;
    void RefreshForCountry(const CCountryTag& country, bool reset) override;
    // A diplomatic change of the country: the parts that show it redrawn
    // while the screen is open and the country is the player's or the
    // selected one. reset: the staged setup's faction sliders go back to 0.
    void OnCountryDiplomacyChanged(const CCountryTag& country, bool reset);

    // Filters: each replaces the country list, rebuilds its rows and the
    // triangle.
    void ShowMajors();
    void ShowNeighbours();
    void ShowUnaligned();
    void ShowSelf();
    void ShowAll();
    void ShowFaction(const CFaction* faction);
    void ShowContinent(const CContinent* continent);
    // Sorts: every press flips the one direction all nine share.
    void SortByName();
    void SortByThreat();
    void SortByResource(int goods);
    void SortBySupplies() { SortByResource(0); }
    void SortByFuel() { SortByResource(1); }
    void SortByMoney() { SortByResource(2); }
    void SortByOil() { SortByResource(3); }
    void SortByMetal() { SortByResource(4); }
    void SortByEnergy() { SortByResource(5); }
    void SortByRareMaterials() { SortByResource(6); }
    void RebuildCountryRows();

    // The selected country: header, status panel, actions and drift
    // redrawn, the status list shown.
    void SelectCountry(const CCountryTag& tag);
    // A drift row's press: the selection waits for the next frame, after
    // the press that would delete the row has returned.
    void RequestSelection(const CCountryTag& tag);
    void OnAlignmentMarkerPressed(CButton* button);
    void OnFactionMemberPressed(CButton* button);
    bool RefreshCountryHeader();
    void RefreshStatusPanel();
    void RefreshDriftList();
    void ShowStatusList();
    void ShowRelationList();
    void ShowGoalLists();
    void SortRelationsByNation();
    void SortRelationsByValue(bool toggle);
    void OnSortByNationPressed() { SortRelationsByNation(); }
    void OnSortByRelationPressed() { SortRelationsByValue(true); }

    // Faction boxes and the triangle.
    bool RefreshFactionBoxes(bool force);
    void RefreshAlignment();
    void ClearAlignmentMarkers();

    // One row per action the player's country may propose to the country.
    // Rows that show the same proposals in the same order stay and refresh
    // their buttons; otherwise the list is built anew, its scroll kept.
    void RebuildActionList(const CCountryTag& tag);
    // The list enabled unless the computer runs the player's diplomacy.
    void EnableActionList();
    // The diplomatic decisions whose potential holds for the player's
    // country: the allowed ones first, the newest of them on top.
    void RebuildDecisionList();
    CListBox* GetActionList() const;
    CListBox* GetDecisionList() const;
    // The request dialog the action list opened last; the dialog clears it
    // when it goes, and showing or closing the screen forgets it.
    CRequestDialogHandle& GetRequestDialog() const { return *m_RequestDialog; }
    std::weak_ptr<CRequestDialogHandle> GetRequestDialogHandle() const { return m_RequestDialog; }
    // The staged setup's diplomacy controls (diplomacy_view_staged.cpp):
    // while the mode runs and the player's country has an entry, a slider
    // for its neutrality, one per faction for its leaning and the button
    // that leaves or rejoins its faction, placed relative to the screen's
    // centre. They post the staged setup's commands; the faction sliders
    // that moved in a frame make one alignment command.
    static constexpr const char* LEAVE_BUTTON_TYPE = "cgm_leave_faction";
    static constexpr const char* STAGED_BACKGROUND = "cgm_diplo_bg";
    static constexpr double STAGED_POLLING_INTERVAL = 0.25;
    void BuildStagedSetupControls();
    void DestroyStagedSetupControls();
    void RefreshStagedSetupControls();
    void UpdateStagedSetupControls();
    void ResetFactionSliders();
    void OnNeutralityReset();
    void OnNeutralityChanged(int value);
    void OnFactionSliderChanged() { m_FactionSliderMoved = true; }
    void OnLeaveFactionPressed();
    // The faction the country joins when the stage ends; null for none.
    const CFaction* GetStagedFactionIntent(const CCountryTag& tag) const;
    // The country, or for a computer-led one its human overlord, leaves its
    // faction when the stage ends.
    bool IsLeavingFactionInStage(const CCountryTag& tag) const;
    CCgmDiploSlider* GetNeutralitySlider() const { return m_NeutralitySlider.get(); }
    const std::vector<std::unique_ptr<CCgmDiploSlider>>& GetFactionSliders() const { return m_FactionSliders; }
    CButton* GetLeaveButton() const { return m_LeaveButton; }
    // The clocks the sliders poll by, one a slider (the tests step their
    // own); null: the system's timer.
    void SetSliderClocks(std::function<std::unique_ptr<CClock>()> clocks) { m_SliderClocks = std::move(clocks); }
    // Where the staged controls' positions are counted from: the corner of
    // a 1024 x 768 area centred on the screen.
    static SGuiPoint GetStagedBase(int screenWidth, int screenHeight);

    void OnTradeAutomationToggled(CCheckBox* box);

    const CCountryTag& GetSelectedCountry() const { return m_Selected; }
    const std::list<CCountryTag>& GetCountryList() const { return m_Countries; }
    bool GetSortDirection() const { return m_SortDescending; }
    const std::vector<std::pair<CCountryTag, CIcon*>>& GetAlignmentMarkers() const { return m_Markers; }
    const CRef<CUnit>& GetRememberedUnit() const { return m_RememberedUnit; }
    int GetLastHighestThreat() const { return m_LastHighestThreat; }
    int GetNextAlignmentRefresh() const { return m_NextAlignmentRefresh; }
    // How many times a faction box was rebuilt since the view was made.
    int GetFactionBoxRebuilds() const { return m_FactionBoxRebuilds; }
    int GetDriftRebuilds() const { return m_DriftRebuilds; }
    std::size_t GetFactionBoxCount() const;
    // The window of the faction box of the index; null past the last.
    CWindow* GetFactionBoxWindow(std::size_t index) const;
    std::size_t GetContinentButtonCount() const;
    CWindow* GetInfo() const;
    CListBox* GetCountryListBox() const;
    CListBox* FindInfoList(const char* name) const;
    CWindow* FindInfoWindow(const char* name) const;
    CListBox* GetDriftList() const;
    // The member row whose flag is the element, in any faction box.
    CStandardlistboxItem* FindFactionMemberRow(const CGuiObject* element) const;

private:
    bool Layout();
    bool BuildFactionWindows();
    void ClearFactionWindows();
    void BuildContinentButtons();
    void BindButtons();
    void UnbindButtons();
    void AddFactionMemberRow(COverlappingElementsBox& box, const CCountryTag& tag);
    void PlaceAlignmentMarker(const CCountryTag& tag);
    void ReplaceCountryList(std::list<CCountryTag> countries);
    void FillCountryRows(const std::list<CCountryTag>& countries);
    void PruneCountryList();
    void RememberSelection();
    void UpdateTradeBox() const;
    void FillRelationList(bool descending, bool byName);
    void FillGoalLists(CWindow& goals);
    void DeleteGoalRows() const;
    void FillStatusList(const std::string& text);
    CStandardlistboxItem* AddStatusRow(CListBox& list) const;
    void ApplyScope() const;
    // The row, made outside the window, answers its tooltips through the screen.
    template <class TRow>
    TRow* Scoped(TRow* row) const
    {
        ScopeWindow(row->GetWindow());
        return row;
    }
    // A null window is left alone.
    static void ScopeWindow(CWindow* window);
    STooltip GetStagedTooltip(const CGuiObject& element) const;
    STooltip GetFactionMemberTooltip(const CGuiObject& element) const;
    STooltip GetFactionTooltip(const CGuiObject& element, const STooltip& earlier) const;
    STooltip GetNamedTooltip(const CGuiObject& element, const STooltip& earlier) const;
    STooltip GetRowTooltip(const CGuiObject& element, const STooltip& earlier) const;
    STooltip GetFactionIntentionTooltip(const CCountryTag& tag) const;
    STooltip GetActionOrDecisionTooltip(const CGuiObject& element, const STooltip& earlier) const;
    bool ActionRowsShow(const CListBox& list, const std::vector<std::unique_ptr<CDiplomaticAction>>& actions) const;
    void UpdateActionAndDecisionRows() const;
    void KeepComputerLock(CListBox& list) const;
    static bool IsInStagedSetup();
    std::unique_ptr<CCgmDiploSlider> CreateStagedSetupSlider(const std::string& label, int value, bool resettable,
                                                             const std::string& position, SGuiPoint base);

    bool m_Reloading = false;
    int m_NextAlignmentRefresh = NO_ALIGNMENT_REFRESH_YET;
    std::vector<std::pair<CCountryTag, CIcon*>> m_Markers;
    std::list<CCountryTag> m_Countries;
    CCountryTag m_Selected;
    // A drift row's country, selected at the next frame.
    CCountryTag m_PendingSelection;
    bool m_HasPendingSelection = false;
    CCheckBoxObserverGlue<CDiplomacyView> m_TradeGlue;
    CCheckBox* m_TradeBox = nullptr;
    CButtonObserverGlue<CDiplomacyView> m_MarkerGlue;
    CButtonObserverGlue<CDiplomacyView> m_MemberGlue;
    std::vector<std::pair<CButton*, std::unique_ptr<CButtonObserverGlue<CDiplomacyView>>>> m_Glues;
    bool m_RelationValueDescending = true;
    bool m_RelationNationDescending = false;
    bool m_RelationSortByValue = false;
    std::vector<std::unique_ptr<CDiplomacyFactionWindow>> m_FactionBoxes;
    std::vector<std::unique_ptr<CDiplomacyFactionWindow>> m_FactionSortWindows;
    std::vector<std::unique_ptr<CDiplomacyContinentButton>> m_ContinentButtons;
    bool m_SortDescending = false;
    CRef<CUnit> m_RememberedUnit;
    int m_LastHighestThreat = 0;
    std::vector<std::pair<CButton*, const CFaction*>> m_FactionSortButtons;
    // The scroll of the status list is kept while the same country is redrawn.
    CCountryTag m_StatusListCountry;
    int m_FactionBoxRebuilds = 0;
    int m_DriftRebuilds = 0;
    std::shared_ptr<CRequestDialogHandle> m_RequestDialog;
    std::unique_ptr<CCgmDiploSlider> m_NeutralitySlider;
    std::vector<std::unique_ptr<CCgmDiploSlider>> m_FactionSliders;
    CButton* m_LeaveButton = nullptr;
    CButtonObserverGlue<CDiplomacyView> m_LeaveGlue;
    // A faction slider reported a change since the last frame.
    bool m_FactionSliderMoved = false;
    std::function<std::unique_ptr<CClock>()> m_SliderClocks;
};
