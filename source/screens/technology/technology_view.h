#pragma once
// CTechnologyView: the technology screen of the player's country, country
// screen 2. It divides the country's leadership over officers, diplomacy,
// espionage and research with four linked sliders, shows the folders as
// tabs with the selected folder's tree, the categories with the player's
// skill in each, the research queue, and a technology's details with the
// button that starts or stops its research; and it carries the technology
// automation mode (0 by hand, 1 the computer runs research and leadership,
// 2 research, 3 leadership).
//
// It changes the game only by posting commands: the division at most once a
// second while the player moves a slider (and once more on closing when a
// slider was moved since), research started, stopped and reordered, and
// the automation mode (CSetAutomationCommand), which every machine stores
// in the sender's record.

#include "screens/country_view.h"

#include "gui/observers.h"

#include <memory>
#include <string>
#include <vector>

class CButton;
class CClock;
class CCommand;
class CCountry;
class CCurrentResearchEntry;
class CLeadershipSliders;
class CListBox;
class CTechCategorySkillEntry;
class CTechnology;
class CTechnologyFolder;
class CTechTreeEntry;

class CTechnologyView : public CCountryView
{
public:
    static constexpr const char* WINDOW_TYPE = "country_technology";
    static constexpr const char* BACKGROUND_TYPE = "topcolor_technology";
    static constexpr const char* SLIDER_WINDOW_TYPE = "country_leadership_sliders";
    static constexpr int AUTOMATION_ENTRY = 2;
    static constexpr int MODE_COUNT = 4;
    static constexpr const char* TOOLTIP_SCOPE = "technology_view";
    static constexpr const char* TAB_PREFIX = "techtree_";
    static constexpr const char* BACKDROP_PREFIX = "bg_tech_";
    static constexpr const char* QUEUE = "current_research";
    static constexpr const char* CATEGORIES = "tech_categories";
    static constexpr const char* TREE = "tech_tree";
    static constexpr const char* DETAILS = "tech_details";
    static constexpr const char* LEADERSHIP_LABEL = "leader_ship_label";
    static constexpr const char* RESEARCH_LABEL = "current_research_label";
    static constexpr double POST_INTERVAL = 1.0;
    static constexpr int MAX_SYNCED_ROWS = 128;

    explicit CTechnologyView(CInGameIdler& shell);
    ~CTechnologyView() override;

    bool Reload() override;
    void Show() override;
    // The next show keeps the sliders and the details panel.
    void Invalidate() override { m_KeepState = true; }
    void Hide() override;
    // The tree's and the categories' entries, the sliders and the staged
    // buttons stand over the screen's window: they come to the front with it.
    void BringToFront() override;
    void OnClose() override;
    void Update() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    // The details of the shown technology filled again.
    void RefreshSelectedEntry() override;
    void UpdateAutomation() override;
    void NextAutomation() override;
    void PreviousAutomation() override;
    void ApplyAutomationLock() override;

    // Folders, tree and queue (technology_view_tree.cpp).
    void OnFolderTab(CButton* button);
    void SelectFolder(const CTechnologyFolder& folder);
    void RebuildTechnologyTree();
    void RebuildResearchList();
    // Stops a queued technology, starts one the player may research; else
    // nothing.
    void ToggleResearch(const CTechnology* technology);

    // The details panel (technology_view_details.cpp).
    void ShowTechnologyDetails(const CTechnology& technology);
    void OnStartButton();
    void OnCloseDetails();

    // Leadership (technology_view_sliders.cpp): posts the division unless
    // the computer runs it; nothing without a shown leadership.
    void SendLeadershipDistribution();

    // The staged setup's technology buttons (technology_view_staged.cpp):
    // while the mode runs, one level more, one less, back to the stage's
    // start and clear all, beside the details panel, placed relative to the
    // screen's centre; they post the staged setup's commands for the shown
    // technology and are disabled once the local player has confirmed.
    static constexpr const char* STAGED_PLUS_TYPE = "cgm_tech_plus";
    static constexpr const char* STAGED_MINUS_TYPE = "cgm_tech_minus";
    static constexpr const char* STAGED_RESET_TYPE = "cgm_tech_reset";
    static constexpr const char* STAGED_CLEAR_ALL_TYPE = "cgm_tech_clear_all";
    void CreateStagedButtons();
    void DestroyStagedButtons();
    void UpdateStagedButtons();
    void OnStagedPlus();
    void OnStagedMinus();
    void OnStagedReset();
    void OnStagedClearAll();
    // The days the next level of the technology takes at one leadership
    // point, green when the stage's points left cover them, "?" in red when
    // no progress is possible.
    std::string GetStagedCostText(const CTechnology& technology) const;
    CButton* GetStagedPlus() const { return m_StagedPlus; }
    CButton* GetStagedMinus() const { return m_StagedMinus; }
    CButton* GetStagedReset() const { return m_StagedReset; }
    CButton* GetStagedClearAll() const { return m_StagedClearAll; }

    // The clock the posting paces itself by (the tests step their own).
    void SetClock(std::unique_ptr<CClock> clock);
    // The automation mode of this machine's player; 0 without one.
    int ReadMode() const;
    // The mode after a step: left up (3 wraps to 0), right down (0 to 3).
    static int StepMode(int mode, int step);
    // The localised text of a mode; empty outside 0 to 3.
    static std::string GetModeText(int mode);

    CLeadershipSliders& GetSliders() const { return *m_Sliders; }
    CWindow* GetSliderWindow() const { return m_SliderWindow; }
    const CTechnologyFolder* GetSelectedFolder() const { return m_SelectedFolder; }
    const CTechnology* GetShownTechnology() const { return m_ShownTechnology; }
    bool IsDetailsOpen() const { return m_DetailsOpen; }
    const std::vector<std::unique_ptr<CTechTreeEntry>>& GetTreeEntries() const { return m_TreeEntries; }
    const std::vector<std::unique_ptr<CTechCategorySkillEntry>>& GetCategoryEntries() const
    {
        return m_CategoryEntries;
    }
    CListBox* FindQueue() const;
    CWindow* FindPanel(const char* name) const;
    // Where the sub-window of the name stands on the screen.
    SGuiPoint GetPanelOrigin(const char* name) const;
    CCountry* GetCountry() const;

private:
    void BuildLayout();
    void BindButtons(bool attach);
    void BindFolderTabs(bool attach);
    void ClearTreeEntries();
    void ClearCategoryEntries();
    void UpdateFolderTabs() const;
    void SyncResearchRows(CListBox& list, const CCountry& country);
    void CheckResearchRows();
    void EnableRowBackgrounds() const;
    void StepAutomation(int step);
    void ApplySliderLock(int mode) const;
    void UpdateLeadership();
    void PaceLeadershipCommand();
    void UpdateStartButton();
    std::string GetLeadershipTooltip(const CCountry& country) const;
    STooltip GetSliderTooltip(const CGuiObject& element) const;
    STooltip GetDetailsTooltip(const CGuiObject& element) const;
    STooltip GetEntryTooltip(const CGuiObject& element) const;
    STooltip GetStagedTooltip(const CGuiObject& element) const;
    CButton* CreateStagedButton(const char* type, CButtonObserverGlue<CTechnologyView>& glue, SGuiPoint offset);
    void PostStaged(std::unique_ptr<CCommand> command) const;
    void BringStagedButtonsToFront() const;

    std::unique_ptr<CLeadershipSliders> m_Sliders;
    std::unique_ptr<CClock> m_Clock;
    CButtonObserverGlue<CTechnologyView> m_FolderGlue;
    CButtonObserverGlue<CTechnologyView> m_StartGlue;
    CButtonObserverGlue<CTechnologyView> m_CloseDetailsGlue;
    CButtonObserverGlue<CTechnologyView> m_StagedPlusGlue;
    CButtonObserverGlue<CTechnologyView> m_StagedMinusGlue;
    CButtonObserverGlue<CTechnologyView> m_StagedResetGlue;
    CButtonObserverGlue<CTechnologyView> m_StagedClearAllGlue;
    CButton* m_StagedPlus = nullptr;
    CButton* m_StagedMinus = nullptr;
    CButton* m_StagedReset = nullptr;
    CButton* m_StagedClearAll = nullptr;
    std::vector<std::unique_ptr<CTechTreeEntry>> m_TreeEntries;
    std::vector<std::unique_ptr<CTechCategorySkillEntry>> m_CategoryEntries;
    CWindow* m_SliderWindow = nullptr;
    const CTechnologyFolder* m_SelectedFolder = nullptr;
    const CTechnology* m_ShownTechnology = nullptr;
    double m_LastSendTime = 0.0;
    bool m_KeepState = false;
    // Shown since the player last closed the screen: only then does a
    // refresh keep what the screen shows.
    bool m_Shown = false;
    bool m_DetailsOpen = false;
    bool m_StartLabel = true;
};
