#pragma once
// CProductionView: the production screen of the player's country, country
// screen 1. It shows the goods with their stock and the day's balance, the
// nuclear stock, IC, transports and escorts with those on order, the
// strategic resources held, the IC sliders with their automation, the
// auto-deployment choice and the build queue. It changes the game only by
// posting commands: the IC distribution and the lend-lease shares at most
// once a second while they changed, the slider locks, the automation level and the auto-deployment
// entry (CSetAutomationCommand), the queue's moves and cancels.
//
// The brigade, air and ship build panels open in the place of the screen's
// window, one at a time, and the convoy, escort and building buttons open
// the build confirmation; the screen updates the open one every frame. The
// division designer takes the same place. The convoy details, the convoy
// settings and the lend-lease panel open beside the window. The need,
// convoy and trade lists follow the country: rebuilt when their rows no
// longer match it, their rows refreshed every frame.

#include "screens/country_view.h"

#include "gui/observers.h"
#include "maths/mersenne_twister.h"
#include "persistence/country_tag.h"

#include <memory>
#include <string>
#include <vector>

class CAirBuilder;
class CBrigadeBuilder;
class CButton;
class CCheckBox;
class CConfirmBuild;
class CConvoyDetails;
class CConvoySettings;
class CTradeRoute;
class CDivisionDesigner;
class CShipBuilder;
class CUnitBuildPanel;
class CClock;
class CConvoy;
class CCountry;
class CBuilding;
class CLendLeaseDistribution;
class CListBox;
class CProductionSliders;

class CProductionView : public CCountryView
{
public:
    static constexpr const char* WINDOW_TYPE = "country_production";
    static constexpr const char* BACKGROUND_TYPE = "topcolor_production";
    static constexpr int AUTOMATION_ENTRY = 1;
    static constexpr int AUTO_DEPLOYMENT_ENTRY = 6;
    static constexpr const char* BUILD_QUEUE = "build_queue";
    static constexpr const char* AI_NEED_QUEUE = "ai_need_queue";
    static constexpr const char* CONVOY_QUEUE = "convoy_queue";
    static constexpr const char* TRADE_LIST = "trade_list";
    static constexpr const char* STRATEGIC_RESOURCES = "strat_resources";
    static constexpr const char* STRATEGIC_RESOURCE_ROW = "production_strat_resource";
    static constexpr const char* STRATEGIC_RESOURCE_ICON = "strat_icon_in_prod";
    static constexpr const char* AUTO_DEPLOYMENT_BOX = "auto_deployment_checkbox";
    static constexpr const char* AUTOMATION_TEXT = "slider_automation_setting";
    static constexpr int SLIDER_LEVEL_COUNT = 4;
    // Frames during which the sliders follow the country after the
    // automation changed.
    static constexpr int REPLACE_FRAMES = 2;
    static constexpr double POST_INTERVAL = 1.0;

    explicit CProductionView(CInGameIdler& shell);
    ~CProductionView() override;

    bool Reload() override;
    void Show() override;
    bool IsOpen() const override;
    void Invalidate() override { m_SoftShow = true; }
    void Hide() override;
    void OnClose() override;
    void Update() override;
    STooltip GetTooltip(const CGuiObject* element) const override;
    void ShowBuildPanel(int tab) override;
    void ApplyAutomationLock() override;

    // The panel slots: the designer and the builders fill them.
    void OpenDivisionDesigner();
    void OpenAirBuilder();
    void OpenBrigadeBuilder();
    void OpenShipBuilder();
    void OnBuildConvoy();
    void OnBuildEscort();
    void OnBuildBuilding(CButton* button);
    void OnConvoySettings();
    // The lend-lease panel beside the open screen; nothing while it is closed.
    void OpenLendLeaseWindow();

    void OnAssignTheatres();
    void OnAutoDeployment();
    // The automation level: left one up (0, 1, 2, 3, 0), right one down.
    void OnAutomationNext();
    void OnAutomationPrevious();
    void RefreshAutomationText();

    // The texts of the goods, nukes, IC and ships.
    void RefreshFigures();
    void SyncBuildQueue();
    void RebuildAINeedList();
    void RebuildConvoyList();
    void RebuildTradeList();

    CProductionSliders& GetSliders() const { return *m_Sliders; }
    CBrigadeBuilder& GetBrigadeBuilder() const { return *m_BrigadeBuilder; }
    CAirBuilder& GetAirBuilder() const { return *m_AirBuilder; }
    CShipBuilder& GetShipBuilder() const { return *m_ShipBuilder; }
    CLendLeaseDistribution& GetLendLease() const { return *m_LendLease; }
    CDivisionDesigner& GetDivisionDesigner() const { return *m_DivisionDesigner; }
    CConvoyDetails& GetConvoyDetails() const { return *m_ConvoyDetails; }
    CConvoySettings& GetConvoySettings() const { return *m_ConvoySettings; }
    // Null while no confirmation is open.
    CConfirmBuild* GetConfirmBuild() const { return m_ConfirmBuild.get(); }
    // The visible unit build panel, in the order the screen updates them; null for none.
    CUnitBuildPanel* FindOpenPanel() const;
    CListBox* FindList(const char* name) const;
    // The clock the posting paces itself by (the tests step their own).
    void SetClock(std::unique_ptr<CClock> clock);
    int GetReplaceCountdown() const { return m_ReplaceCountdown; }
    // The generator the automation's script draws from: the screen's own.
    const CMersenneTwister& GetScriptRandom() const { return m_ScriptRandom; }

    // The localised text of an automation level; empty outside 0 to 3.
    static std::string GetSliderLevelText(int level);
    // The level after a step: up wraps 3 to 0, down wraps 0 to 3.
    static int StepSliderLevel(int level, int step);
    // The player's agreements with every other country, in country order.
    static std::vector<const CTradeRoute*> CollectAgreements(const CCountry& country);
    // The rows of the country's convoys and of one lend-lease convoy to it
    // per partner that sends one.
    static std::vector<CConvoy*> CollectConvoyRows(const CCountry& country);
    // A "needs" text with each "£key" turned into the sub-unit's name and
    // each comma into a new line.
    static std::string ExpandNeedsText(const std::string& text);

private:
    void BindElements(bool attach);
    void BindBuildingButtons(bool attach);
    void RebuildSliders();
    void ClosePanels();
    void OpenPanel(CUnitBuildPanel& panel);
    // Every panel closed and the screen's window and sliders hidden.
    void ClearPanelSlot();
    bool IsPanelOpen() const;
    void OpenConfirmation(int kind, const CBuilding* building);
    // True while a panel or the confirmation takes the screen's updates.
    bool UpdatePanels();
    void ShowStrategicResources();
    void RefreshButtons(const CCountry& country);
    void RefreshAutoDeploymentBox();
    void StepAutomation(int step);
    void OnAutoDeploymentBox(CCheckBox*) { OnAutoDeployment(); }
    void PostIfDue();
    void CommitChanges();
    void FollowPlayerCountry();
    int ReadSliderLevel() const;
    CCountry* GetCountry() const;
    STooltip GetSliderTooltip(const CGuiObject& element) const;
    void UpdateLists();
    void DeleteListRows();
    void RefreshAINeedList();
    void RefreshTradeList();
    void RefreshConvoyList();
    bool TradeRowsMatch(const CCountry& country) const;
    const STooltip* FindPanelTooltip(const CGuiObject* element, STooltip& tooltip) const;
    STooltip GetElementTooltip(const CGuiObject& element, const CCountry& country) const;
    STooltip GetRowTooltip(const CGuiObject& element) const;

    std::unique_ptr<CProductionSliders> m_Sliders;
    std::unique_ptr<CShipBuilder> m_ShipBuilder;
    std::unique_ptr<CAirBuilder> m_AirBuilder;
    std::unique_ptr<CBrigadeBuilder> m_BrigadeBuilder;
    std::unique_ptr<CDivisionDesigner> m_DivisionDesigner;
    std::unique_ptr<CConfirmBuild> m_ConfirmBuild;
    std::unique_ptr<CLendLeaseDistribution> m_LendLease;
    std::unique_ptr<CConvoyDetails> m_ConvoyDetails;
    std::unique_ptr<CConvoySettings> m_ConvoySettings;
    std::unique_ptr<CClock> m_Clock;
    CMersenneTwister m_ScriptRandom;
    CCheckBoxObserverGlue<CProductionView> m_AutoDeploymentGlue;
    struct SButtonBinding;
    std::vector<SButtonBinding> m_Buttons;
    CButtonObserverGlue<CProductionView> m_BuildingGlue;
    CCountryTag m_PlayerTag;
    double m_LastPostTime = 0.0;
    int m_ReplaceCountdown = 0;
    bool m_LendLeaseChanged = false;
    bool m_SoftShow = false;
    bool m_Open = false;
};
