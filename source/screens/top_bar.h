#pragma once
// The in-game screens: the panels around the map that show the game and
// change it by posting commands through the shell.
//
// CTopBar: the strip across the top of the in-game screen. It shows the
// player's flag and name, the date and the game speed, and holds the pause,
// speed and menu buttons. It builds its window from the GUI type "topbar"
// and builds it again whenever the file that defines the type is read again,
// keeping the last shown date and country across rebuilds. Elements the
// window lacks are passed over.

#include "gui/observers.h"
#include "gui/tooltip.h"
#include "gui/reloadable.h"
#include "persistence/country_tag.h"
#include "rules/date.h"

#include <string>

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

    // Registers for the reload of the file that defines "topbar" and builds
    // the window, hidden. Without a GUI, or without the type, the bar has no
    // window and changes nothing on the screen.
    explicit CTopBar(CInGameIdler& shell);
    // Destroys the window and unregisters.
    ~CTopBar() override;
    CTopBar(const CTopBar&) = delete;
    CTopBar& operator=(const CTopBar&) = delete;

    // Builds the window anew: its buttons attached (the speed buttons only
    // where this machine may change the speed, disabled elsewhere), shown or
    // hidden as the old one was, the pause background's frame and text set.
    bool Reload() override;
    void Show();
    void Hide();
    // The frame's refresh: the date when it changed, the flag and the name
    // when the player's country changed, and the speed indicator.
    void Update();
    // Only the pause background's frame; its text is set by Reload.
    void UpdatePauseBackground();
    // The tooltip of an element of the bar (the scope "topbar"), and of an
    // element of the outliner it owns.
    STooltip GetTooltip(const CGuiObject* element) const;
    STooltip GetOutlinerTooltip(const CGuiObject* element) const;

    CWindow* GetWindow() const { return m_Window; }
    const COrvDate& GetLastShownDate() const { return m_LastShownDate; }
    const CCountryTag& GetLastShownTag() const { return m_LastShownTag; }

private:
    void AttachButton(const char* name, CButtonObserver& glue) const;
    void DisableButton(const char* name) const;
    CIcon* FindIcon(const char* name) const;
    void SetText(const char* name, const std::string& text) const;
    void ShowPauseState(bool withText) const;
    void UpdateDate();
    void UpdateCountry();
    void UpdateSpeedIndicator() const;

    // The click handlers.
    void TogglePause();
    void IncreaseSpeed();
    void DecreaseSpeed();
    void ToggleMenu();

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
};
