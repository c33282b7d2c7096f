#pragma once
// The in-game screens: the panels around the map that show the game and
// change it by posting commands through the shell.
//
// CTopBar: the strip across the top of the in-game screen. It shows the
// player's country at a glance (flag, name, the stock of every goods,
// industrial capacity, dissent, national unity, influence, manpower,
// officers, spies), the date and the game speed, and holds the buttons of
// the country screens, the ledger, the strategic-warfare window, the
// outliner, the menu, the pause and the speed. It builds its window from the
// GUI type "topbar" and builds it again whenever the file that defines the
// type is read again, keeping the last shown date and country and the
// strategic-warfare window across rebuilds. Elements the window lacks are
// passed over. The bar only reads the game; its buttons act through the
// shell.

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "gui/reloadable.h"
#include "persistence/country_tag.h"
#include "rules/date.h"
#include "screens/top_bar_panels.h"

#include <memory>
#include <string>

class CCountry;
class CGuiObject;
class CIcon;
class CInGameIdler;
class CWindow;

class CTopBar : public CReloadableInterface
{
public:
    static constexpr const char* WINDOW_TYPE = "topbar";
    // Hour, day, month's name and year: "14:00 1, February 1936".
    static constexpr const char* DATE_FORMAT = "h :00 w d , w mw w y";
    // The pause background's text while paused, and while running.
    static constexpr const char* PAUSED_TEXT_KEY = "PAUSE_RESUME";
    static constexpr const char* RUNNING_TEXT_KEY = "FE_PAUSED_TEXT";
    // The pause background shows frame 1 while paused, 2 while running; the
    // speed indicator frame 1 while paused, the speed + 2 while running.
    static constexpr int PAUSED_FRAME = 1;
    static constexpr int RUNNING_FRAME = 2;
    // The outliner button's frames.
    static constexpr int OUTLINER_CLOSED_FRAME = 1;
    static constexpr int OUTLINER_OPEN_FRAME = 2;
    // The tooltip scope of the window and of every element in it.
    static constexpr const char* TOOLTIP_SCOPE = "topbar";
    // The icon behind the bar's elements that shows the player's country
    // skin stretched over the screen, and the sprite type the picture is
    // drawn with.
    static constexpr const char* SKIN_ICON = "topbar_bg";
    static constexpr const char* SKIN_SPRITE = "GFX_topbar_bg";

    // Registers for the reload of the file that defines "topbar" and builds
    // the window, hidden. Without a GUI, or without the type, the bar has no
    // window and changes nothing on the screen. The makers give the outliner
    // (at every build) and the strategic-warfare window (once).
    explicit CTopBar(CInGameIdler& shell, STopBarPanelMakers makers = {});
    // Destroys the window and unregisters.
    ~CTopBar() override;
    CTopBar(const CTopBar&) = delete;
    CTopBar& operator=(const CTopBar&) = delete;

    // Builds the window anew: its buttons attached (the five country screens
    // but the theatre not during a tutorial, the speed buttons only where
    // this machine may change the speed, disabled elsewhere; the
    // strategic-warfare button disabled in a scenario of listed countries;
    // the side bars' buttons bound by the shell), a new outliner, shown or
    // hidden as the old one was, the pause background's frame and text set.
    bool Reload() override;
    // Shows the window, then brings the outliner in line.
    void Show();
    void Hide();
    // The frame's refresh: every figure of the player's country, the date
    // when it changed, the flag and the name when the player's country
    // changed, the speed indicator and the outliner; in a scenario of listed
    // countries the country-screen and ledger buttons disabled.
    void Update();
    // Only the pause background's frame; its text is set by Reload.
    void UpdatePauseBackground();
    // The tooltip of an element of the bar (the scope "topbar"), and of an
    // element of the outliner it owns.
    STooltip GetTooltip(const CGuiObject* element) const;
    STooltip GetOutlinerTooltip(const CGuiObject* element) const;

    // The outliner opened or closed, its button's frame following.
    void ToggleOutliner();
    // The outliner refreshed while open, closed while a full-screen panel
    // (a country screen, the ledger) is open and brought back when the bar
    // closed it; nothing without an outliner.
    void SyncOutliner();
    // The outliner makes its rows anew at its next refresh; nothing without one.
    void RequestOutlinerRebuild() const;
    // The skin picture at the path is shown behind the bar, stretched over
    // the screen, at every build from now on; the mouse passes through it
    // to the map. The empty path shows the window's own background again.
    void ShowSkin(const std::string& path);
    const std::string& GetSkin() const { return m_Skin; }
    // The skin stretched over the screen again after its size changed.
    void FollowScreenSize() const;
    // The icon that shows the skin; null without one.
    CIcon* GetSkinIcon() const;

    CWindow* GetWindow() const { return m_Window; }
    ITopBarOutliner* GetOutliner() const { return m_Outliner.get(); }
    IStratWarfareWindow* GetStratWarfareWindow() const { return m_StratWarfare.get(); }
    const COrvDate& GetLastShownDate() const { return m_LastShownDate; }
    const CCountryTag& GetLastShownTag() const { return m_LastShownTag; }

private:
    void AttachButton(const char* name, CButtonObserver& glue) const;
    void DetachButton(const char* name, CButtonObserver& glue) const;
    void DisableButton(const char* name) const;
    CIcon* FindIcon(const char* name) const;
    void SetText(const char* name, const std::string& text) const;
    void ShowPauseState(bool withText) const;
    void ApplySkin() const;
    void AttachCountryScreenButtons();
    void MakeOutliner();
    void SetOutlinerFrame(int frame) const;
    void UpdateDate();
    void UpdateCountry();
    void UpdateFigures(const CCountry& country) const;
    void UpdateSpeedIndicator() const;
    void DisableButtonsOutOfScenario() const;
    bool IsFullScreenPanelOpen() const;

    // The click handlers.
    void TogglePause();
    void IncreaseSpeed();
    void DecreaseSpeed();
    void ToggleMenu();
    void ToggleDiplomacy();
    void ToggleProduction();
    void ToggleTechnology();
    void TogglePolitics();
    void ToggleIntelligence();
    void ToggleTheatre();
    void ToggleStatistics();
    void ToggleStratWarfare();

    CInGameIdler& m_Shell;
    CReloadDispatcher m_Reload;
    CWindow* m_Window = nullptr;
    // Both start null, so that the first update writes the date, the flag
    // and the name.
    COrvDate m_LastShownDate = COrvDate::FromHours(COrvDate::YEAR_ZERO_HOURS);
    CCountryTag m_LastShownTag;
    CButtonObserverGlue<CTopBar> m_MenuGlue;
    CButtonObserverGlue<CTopBar> m_PauseGlue;
    CButtonObserverGlue<CTopBar> m_SpeedUpGlue;
    CButtonObserverGlue<CTopBar> m_SpeedDownGlue;
    CButtonObserverGlue<CTopBar> m_DiplomacyGlue;
    CButtonObserverGlue<CTopBar> m_ProductionGlue;
    CButtonObserverGlue<CTopBar> m_TechnologyGlue;
    CButtonObserverGlue<CTopBar> m_PoliticsGlue;
    CButtonObserverGlue<CTopBar> m_IntelligenceGlue;
    CButtonObserverGlue<CTopBar> m_TheatreGlue;
    CButtonObserverGlue<CTopBar> m_StatisticsGlue;
    CButtonObserverGlue<CTopBar> m_StratWarfareGlue;
    CButtonObserverGlue<CTopBar> m_OutlinerGlue;
    STopBarPanelMakers m_Makers;
    std::unique_ptr<ITopBarOutliner> m_Outliner;
    // Set while the outliner is closed because a full-screen panel is open.
    bool m_OutlinerAutoHidden = false;
    std::unique_ptr<IStratWarfareWindow> m_StratWarfare;
    std::string m_Skin;
};
