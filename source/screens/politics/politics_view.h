#pragma once
// CPoliticsView: the politics screen, country screen 3. It shows the
// player's government and ruling ideology, the popularity and organisation
// of the parties, the cabinet with a chooser of the ministers each post may
// take, the law of every law group with a chooser and a confirmation, the
// policy towards each occupied enemy, the strategic-warfare tallies, the
// mobilisation and revolt buttons, and the lists of the countries the
// player may release as puppets or restore from exile.
//
// The screen reads the game every frame it is open and changes it only by
// posting commands with the player's tag, read afresh; it keeps laws,
// policies, ministers and posts (definitions) and country tags. A puppet
// creation or a liberation agreed to keeps its button off until it took
// effect, the country is no longer offered, or the command ran or was
// refused.

#include "gui/observers.h"
#include "net/session.h"
#include "persistence/country_tag.h"
#include "screens/country_view.h"

#include <memory>
#include <utility>
#include <vector>

class CButton;
class CGovernmentPosition;
class CLaw;
class CLawGroup;
class CListBox;
class CMinister;
class CMinisterItem;
class CPieChart;
class CPoliticsRow;

class CPoliticsView : public CCountryView
{
public:
    static constexpr const char* WINDOW_TYPE = "country_politics";
    static constexpr const char* BACKGROUND_TYPE = "topcolor_politics";
    static constexpr int AUTOMATION_INDEX = 3;
    static constexpr const char* SCOPE = "politics_view";
    static constexpr const char* MINISTER_LIST_1 = "minister_list1";
    static constexpr const char* MINISTER_LIST_2 = "minister_list2";
    static constexpr const char* LAW_LIST = "laws_listbox";
    static constexpr const char* POLICY_LIST = "policies_listbox";
    static constexpr const char* LEGEND = "political_legend";
    static constexpr const char* CHART = "political_popularity_chart";
    static constexpr const char* ORG_CHART = "org_chart";
    static constexpr const char* WARFARE = "strat_warfare";
    static constexpr const char* MINISTER_CHOOSER = "minister_select_win";
    static constexpr const char* LAW_CHOOSER = "law_selection_window";
    static constexpr const char* POLICY_CHOOSER = "policy_selection_window";
    static constexpr const char* PUPPET_SELECT = "puppet_select";
    static constexpr const char* LIBERATE_SELECT = "liberate_select";
    static constexpr const char* CREATE_PUPPET = "create_puppet";
    static constexpr const char* LIBERATE = "liberate_country";
    static constexpr const char* MOBILIZE = "mobilize";
    static constexpr const char* DEMOBILIZE = "demobilize";
    static constexpr const char* REVOLT = "revolt";

    explicit CPoliticsView(CInGameIdler& shell);
    ~CPoliticsView() override;

    bool Reload() override;
    void Show() override;
    void Update() override;
    STooltip GetTooltip(const CGuiObject* element) const override;

    void OnMobilize();
    void OnDemobilize();
    void OnRevolt();
    void OnBack() { Show(); }
    void OpenPuppetList();
    void OpenLiberationList();

    void OpenMinisterChooser(const CGovernmentPosition& position);
    void CloseMinisterChooser();
    void AppointMinister(const CGovernmentPosition& position, const CMinister& minister);
    void OpenLawChooser(const CLawGroup& group);
    void CloseLawChooser();
    void OpenPolicyChooser(const CCountryTag& target);
    void ClosePolicyChooser();
    // The confirmations the choosers' rows open.
    void AskLawChange(const CLaw& law);
    void AskPuppetCreation(const CCountryTag& target);
    void AskLiberation(const CCountryTag& target);

    // The confirmations' agreement: the mark keeps the button off.
    void SetPendingPuppet(const CCountryTag& target);
    void SetPendingLiberation(const CCountryTag& target);
    const CCountryTag& GetPendingPuppet() const { return m_PendingPuppet; }
    const CCountryTag& GetPendingLiberation() const { return m_PendingLiberation; }

    CWindow* FindSubWindow(const char* name) const;
    CListBox* FindList(const char* window, const char* name) const;
    CButton* FindViewButton(const char* name) const;
    CPieChart* GetPopularityChart() const { return m_Chart; }

private:
    void BuildElements();
    void BindButtons();
    void UnbindButtons();
    void ListenToCommands();
    void OnCommandDone(const CCommand& command);
    void BuildCabinetLists();
    void RefreshMinisterRows() const;
    void RebuildLawList();
    bool LawsChanged() const;
    void RebuildPolicyList();
    void HideSubWindows() const;
    void ShowFactionIcon() const;
    void UpdateButtons();
    void UpdateWarfare() const;
    void UpdatePendingMarks();
    STooltip GetButtonTooltip(const std::string& name) const;
    STooltip GetRowTooltip(const CGuiObject* element) const;

    // The header and the charts (politics_charts.cpp).
    void UpdateGovernmentHeader() const;
    void BuildPopularityLegend() const;
    void BindPopularityChart();
    void UpdatePopularityChart() const;
    void UpdateOrganisationChart() const;
    STooltip GetChartTooltip() const;
    STooltip GetOrganisationTooltip(const CGuiObject* element) const;
    STooltip GetRulingIdeologyTooltip() const;

    std::vector<std::pair<CButton*, std::unique_ptr<CButtonObserverGlue<CPoliticsView>>>> m_Glues;
    CCountryTag m_PendingPuppet;
    CCountryTag m_PendingLiberation;
    CPieChart* m_Chart = nullptr;
    std::shared_ptr<CSession::SCommandListener> m_Listener;
};
