#pragma once
// The in-game menu: the window "menu" with its main panel and the sub-screens
// it opens (the save window, the message settings, the settings screen). It
// pauses a game of one machine while it is open and lets it run again when
// it closes, unless the game was paused before it opened.

class CInGameIdler;
class CWindow;

class CInGameMenu
{
public:
    static constexpr const char* MAIN_PANEL = "menu_panel";
    static constexpr const char* SAVE_WINDOW = "menu_save";
    static constexpr const char* MESSAGE_SETTINGS = "menu_message_settings";

    // The window is the GUI's; null gives a menu that never opens.
    CInGameMenu(CInGameIdler& shell, CWindow* window);

    // Opens the menu on its main panel, or steps back when it is open.
    void Toggle(bool bringToFront);
    // Closes the open sub-screen, back to the main panel, or else the menu.
    void CloseLevel(bool bringToFront);
    // The menu on its main panel, whatever was open.
    void ReturnToMainPanel();
    // Every sub-window hidden and the one named shown, the menu open.
    void ShowOnly(const char* subWindow);

    bool IsOpen() const;
    bool IsSubScreenOpen() const;
    bool WasPaused() const { return m_WasPaused; }
    CWindow* GetWindow() const { return m_Window; }

private:
    // The main panel shown; the pause is taken only by an opening, never by
    // a step back from a sub-screen, or the pause the menu took would count
    // as the player's.
    void Open(bool bringToFront, bool takePause);
    void Close();
    bool IsSubWindowVisible(const char* name) const;

    CInGameIdler& m_Shell;
    CWindow* m_Window;
    // Whether the game was paused when the menu opened; true until it first
    // opens, so that a close no opening preceded lets nothing run.
    bool m_WasPaused = true;
};
