#pragma once
// CEspionageView: the intelligence screen, country screen 4. It shows the
// player's spies at home ("own_country_info": the figures, the overall
// priority at home and the home missions), the foreign countries
// ("country_listbox", filtered by the plain filters, a faction box or a
// continent button and sorted by the five sort buttons) and the chosen
// target ("country_info": flag, name, faction, the spy count coloured by
// strength, the target priority, the missions there and the coup button
// with the covert points, then what the spies report: the figures blurred
// by the spies' strength, the party chart, the constructions found this
// month or the cabinet, and the research).
//
// The screen reads the game every frame and changes it only by posting
// CChangeSpyPriority, CChangeSpyMission and CPerformCoupCommand with the
// player's tag, read afresh; it keeps country tags, never pointers into
// the game, except the faction and continent of the filter chosen.

#include "gui/observers.h"
#include "persistence/country_tag.h"
#include "screens/country_view.h"
#include "screens/espionage/espionage_country_list.h"

#include <initializer_list>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CContinent;
class CCountry;
class CEspionageFilterButton;
class CFaction;
class CIcon;
class CListBox;
class CPieChart;
namespace espionage
{
class CIntelSource;
struct SIntelReach;
} // namespace espionage

class CEspionageView : public CCountryView
{
public:
    static constexpr const char* WINDOW_TYPE = "country_espionage";
    static constexpr const char* BACKGROUND_TYPE = "topcolor_espionage";
    static constexpr int AUTOMATION_INDEX = 4;
    static constexpr const char* SCOPE = "espionage_view";
    static constexpr const char* COUNTRY_LIST = "country_listbox";
    static constexpr const char* OWN_INFO = "own_country_info";
    static constexpr const char* TARGET_INFO = "country_info";
    static constexpr const char* SECTIONS = "country_info_sections";
    static constexpr const char* OWN_PRIORITY = "own_priority";
    static constexpr const char* TARGET_PRIORITY = "target_priority";
    static constexpr const char* OWN_MISSIONS = "our_spy_missions";
    static constexpr const char* TARGET_MISSIONS = "spy_missions";
    static constexpr const char* COUP_BUTTON = "attempt_coup_button";
    static constexpr const char* FACTION_BOX_TYPE = "espionage_faction_box_window";
    static constexpr const char* CONTINENT_BUTTON_TYPE = "continent_button";
    static constexpr const char* CONTINENT_BUTTON_PREFIX = "cont_button_";
    static constexpr const char* FACTION_SPRITE_PREFIX = "GFX_sort_";

    explicit CEspionageView(CInGameIdler& shell);
    ~CEspionageView() override;

    static constexpr const char* PRODUCTION_LIST = "unit_queue";
    static constexpr const char* MINISTER_LISTS[] = {"minister_list1", "minister_list2"};
    static constexpr const char* RESEARCH_LISTS[] = {"current_research", "top_tech", "weak_tech"};
    static constexpr const char* RESEARCH_ROW_TYPE = "espionage_research_entry";
    static constexpr const char* POPULARITY_CHART = "political_popularity_chart";

    bool Reload() override;
    void Show() override;
    void Update() override;
    void ApplyAutomationLock() override;
    STooltip GetTooltip(const CGuiObject* element) const override;

    // The target becomes the country unless it is the player's own; a
    // chosen target is shown.
    void SelectTarget(const CCountryTag& tag);
    // The target's priority button shows the frame when the country is the target.
    void SyncTargetPriority(const CCountryTag& tag, int frame);

    // The sorts and filters of the list's buttons.
    void OnSortByName() { SortBy(EEspionageSort::NAME); }
    void OnSortByThreat() { SortBy(EEspionageSort::THREAT); }
    void OnSortByCovert() { SortBy(EEspionageSort::COVERT); }
    void OnSortBySpyLevel() { SortBy(EEspionageSort::SPY_LEVEL); }
    void OnSortByPriority() { SortBy(EEspionageSort::PRIORITY); }
    void ShowAllCountries();
    void ShowMajors() { FilterBy(EEspionageFilter::MAJORS); }
    void ShowNeighbours() { FilterBy(EEspionageFilter::NEIGHBOURS); }
    void ShowUnaligned() { FilterBy(EEspionageFilter::UNALIGNED); }
    void FilterByFaction(const CFaction* faction);
    void FilterByContinent(const CContinent* continent);

    void OnRaiseOwnPriority() { StepOverallPriority(OWN_INFO, OWN_PRIORITY, true); }
    void OnLowerOwnPriority(CButton*) { StepOverallPriority(OWN_INFO, OWN_PRIORITY, false); }
    void OnRaiseTargetPriority() { StepOverallPriority(TARGET_INFO, TARGET_PRIORITY, true); }
    void OnLowerTargetPriority(CButton*) { StepOverallPriority(TARGET_INFO, TARGET_PRIORITY, false); }
    void OnAttemptCoup();
    // The sections of the target's constructions found and its cabinet.
    void ShowProductionSection();
    void ShowMinistersSection();
    // The constructions of the target that the spies find this month; the
    // cabinet's lists emptied.
    void FillProductionList();
    // The estimates of the target drawn anew from this month's seed.
    void ShowTargetFigures();
    bool IsShowingMinisters() const { return m_ShowingMinisters; }
    // The tooltip of a figure of the target panel: the estimate the panel
    // shows, nothing when the panel lacks the figure; none for a name that
    // is no figure.
    static std::optional<STooltip> GetEstimateTooltip(const CWindow* info, const std::string& name);

    const CCountryTag& GetTarget() const { return m_Target; }
    const CEspionageCountryList& GetCountryList() const { return m_List; }
    std::size_t GetFactionBoxCount() const;
    std::size_t GetContinentButtonCount() const;
    CWindow* GetOwnInfo() const;
    CWindow* GetTargetInfo() const;
    CListBox* GetCountryListBox() const;

private:
    void Layout();
    void PrepareCountryList() const;
    void BindButtons();
    void UnbindButtons();
    void MakeFactionBoxes();
    void MakeContinentButtons();
    void ClearFilterButtons();
    void ChooseInitialTarget();
    void SortBy(EEspionageSort sort);
    void FilterBy(EEspionageFilter filter);
    void FillCountryList(const std::list<CCountryTag>& countries);
    void ReapplyFilter();
    void FollowProvinceSelection();
    void ShowTarget();
    void UpdateSpyBar();
    void UpdateCoupButton() const;
    void RefreshCountryRows() const;
    void ShowOwnCountry() const;
    void UpdateHomeFigures();
    void BuildMissions(const char* info, const char* list, const CCountryTag& country);
    void RefreshMissions(const char* info, const char* list, const CCountryTag& country);
    void StepOverallPriority(const char* info, const char* button, bool raise);
    void ShowSection(bool production) const;
    void RefillSection();
    void UpdateProductionRows() const;
    void ShowResourceFigures(espionage::CIntelSource& source, const espionage::SIntelReach& reach,
                             const CCountry& target) const;
    void ShowPopularityChart() const;
    void ShowTargetResearch(espionage::CIntelSource& source, const espionage::SIntelReach& reach) const;
    void EmptyLists(const std::initializer_list<const char*>& names) const;
    void AddTextRow(const char* list, const std::string& text) const;
    std::optional<STooltip> GetSpyFigureTooltip(const std::string& name) const;
    STooltip GetFigureTooltip(const CGuiObject& element) const;
    STooltip GetPopularityTooltip() const;
    STooltip GetRowTooltip(const CGuiObject& element) const;
    // The sub-window of that name: the sections stand inside the target's.
    CWindow* FindInfo(const char* info) const;
    CIcon* FindIconIn(const char* info, const char* name) const;
    CListBox* FindListIn(const char* info, const char* name) const;
    int CurrentSpyCount() const;

    std::vector<std::unique_ptr<CEspionageFilterButton>> m_FactionBoxes;
    std::vector<std::unique_ptr<CEspionageFilterButton>> m_ContinentButtons;
    std::vector<std::pair<CButton*, std::unique_ptr<CButtonObserverGlue<CEspionageView>>>> m_Glues;
    CEspionageCountryList m_List;
    CCountryTag m_Target;
    int m_ShownSpyCount = -1;
    int m_LastIntelSeed = -1;
    bool m_ShowingMinisters = false;
};
