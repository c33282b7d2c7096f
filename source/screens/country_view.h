#pragma once
// CCountryView: what the six full-screen country screens share. It owns the
// screen's window and the background window behind it, both built hidden
// under the shell's root window from their GUI types and built again when
// the window type's file is read again; the close button; the two arrows
// that hand the screen's area of the country to the computer or take it
// back, with the text box that names the current choice; and the picture of
// the player's country behind the screen. The screens built on it add their
// contents and their frame's update.
//
// The arrows change the game only by posting CSetAutomationCommand; the
// text and the lock follow the player's record, so they change when the
// command has run and the shell shows the screen again.

#include "gui/observers.h"
#include "gui/reloadable.h"
#include "gui/tooltip.h"

#include <array>
#include <string>

class CCountryTag;
class CGuiObject;
class CHumanPlayer;
class CInGameIdler;
class CWindow;

// The localised name of an automation value: "OPT_NORMAL" for 0 (the player
// runs the area), "OPT_AICONTROL" for 1 (the computer does); empty for any
// other value.
std::string GetAutomationText(int value);

class CCountryView : public CReloadableInterface
{
public:
    static constexpr const char* CLOSE_BUTTON = "close_button";
    static constexpr const char* LEFT_ARROW = "mode_arrow_left";
    static constexpr const char* RIGHT_ARROW = "mode_arrow_right";
    static constexpr const char* AUTOMATION_TEXT = "automation_setting";
    static constexpr const char* SKIN_ICON = "bg_countryskin";
    static constexpr const char* SKIN_SPRITE = "GFX_country_bg";
    // The skin of a country: this prefix, the country's tag, ".dds".
    static constexpr const char* SKIN_PREFIX = "gfx/interface/skins/country_bg_";
    static constexpr const char* NORMAL_TEXT_KEY = "OPT_NORMAL";
    static constexpr const char* AI_CONTROL_TEXT_KEY = "OPT_AICONTROL";

    // Registers for the reload of the file that defines the window type and
    // builds both windows hidden, the buttons attached and the automation
    // choice shown. automationIndex: the entry of the player's automation
    // list the screen shows and changes.
    CCountryView(CInGameIdler& shell, std::string windowType, std::string backgroundType, int automationIndex);
    // Destroys the window, then the background window, and unregisters.
    ~CCountryView() override;
    CCountryView(const CCountryView&) = delete;
    CCountryView& operator=(const CCountryView&) = delete;

    // Both windows built anew and hidden, the buttons attached again, the
    // automation choice and the skin shown on the new window. True.
    bool Reload() override;
    // The background window, then the window; then the automation choice.
    virtual void Show();
    // Marks the screen's contents for a rebuild; nothing in the base.
    virtual void Invalidate() {}
    // The window, then the background window.
    virtual void Hide();
    // The shell closes the screen; the screens close their own sub-windows.
    virtual void OnClose() {}
    // What the close button does: the shell closes the open screen; nothing
    // while pinned or with no screen open.
    void Close();
    // The frame's update while the screen is open.
    virtual void Update() = 0;
    virtual bool IsOpen() const;
    // The background window, then the window, to the top of the drawing order.
    virtual void BringToFront();
    // The skin of the player's country into the skin icon, when a file of it
    // exists; otherwise the icon keeps its picture.
    virtual void RefreshSkin();
    virtual STooltip GetTooltip(const CGuiObject* element) const;
    // What the shell asks of one screen, nothing in the base: the production
    // screen's build panel of the tab (0 to 3), the technology screen's
    // selected entry refreshed, and whether the diplomacy screen shows the
    // country, with its parts refreshed for a change of it (reset: the
    // staged setup's stage was undone).
    virtual void ShowBuildPanel(int /*tab*/) {}
    virtual void RefreshSelectedEntry() {}
    virtual bool ShowsCountry(const CCountryTag& /*country*/) const { return false; }
    virtual void RefreshForCountry(const CCountryTag& /*country*/, bool /*reset*/) {}
    // The choice of the player's record in the text box, and the lock; the
    // arrows and the close button stay usable.
    virtual void UpdateAutomation();
    // The left arrow: the next value (0, 1, 0); the right arrow: the one
    // before (1, 0, 1). A value outside 0 and 1 is posted by neither: the
    // screen is only refreshed and shown again.
    virtual void NextAutomation();
    virtual void PreviousAutomation();
    // The window and every element in it disabled while the computer runs
    // the screen's area (its entry is 1), enabled otherwise.
    virtual void ApplyAutomationLock();

    // While pinned, the close button does nothing.
    void SetPinned(bool pinned) { m_Pinned = pinned; }
    bool IsPinned() const { return m_Pinned; }

    CWindow* GetWindow() const { return m_Window; }
    CWindow* GetBackgroundWindow() const { return m_BackgroundWindow; }
    int GetAutomationIndex() const { return m_AutomationIndex; }
    // The skin path shown last; empty while the icon keeps its own picture.
    const std::string& GetShownSkin() const { return m_ShownSkin; }
    // The skin path of the player's country; empty for a tag that names no file.
    std::string GetSkinPath() const;

protected:
    CInGameIdler& GetShell() const { return m_Shell; }
    // The screen's entry of this machine's player's automation list; 0
    // without a player or outside the list.
    int ReadAutomation() const;
    // The record of this machine's player; null without a session or one.
    const CHumanPlayer* FindSessionPlayer() const;

private:
    void OnCloseButton();
    void StepAutomation(int step);
    // Posts the value to the player's record; false when it is no value of
    // an entry, or the screen's entry is none.
    bool PostAutomation(int value) const;
    void RefreshAndReopen();
    void BuildWindows();
    void DestroyWindows();
    void AttachButtons();
    void DetachButtons();
    void EnableButton(const char* name) const;
    void ShowSkin(const std::string& path);

    CButtonObserverGlue<CCountryView> m_LeftArrowGlue;
    CButtonObserverGlue<CCountryView> m_RightArrowGlue;
    int m_AutomationIndex;
    CButtonObserverGlue<CCountryView> m_CloseGlue;
    CWindow* m_Window = nullptr;
    CWindow* m_BackgroundWindow = nullptr;
    CInGameIdler& m_Shell;
    CReloadDispatcher m_Reload;
    std::string m_WindowType;
    std::string m_BackgroundType;
    std::string m_ShownSkin;
    bool m_Pinned = false;
};

// A country screen with nothing of its own: the base alone, for a screen
// number that has no view of its own (every screen of the game has one).
class CBareCountryView : public CCountryView
{
public:
    using CCountryView::CCountryView;
    void Update() override {}
};

// The six country screens in the order of the shell's list (the shell's
// screen numbers): their window and background types and the automation
// entry each shows. The espionage and the theatre screens share entry 4.
struct SCountryScreen
{
    int m_Screen;
    const char* m_WindowType;
    const char* m_BackgroundType;
    int m_AutomationIndex;
};
inline constexpr int COUNTRY_SCREEN_TABLE_SIZE = 6;
const std::array<SCountryScreen, COUNTRY_SCREEN_TABLE_SIZE>& GetCountryScreens();
