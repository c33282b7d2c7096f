#pragma once
// The game screen of the in-game shell: the menu bar with the message log
// and chat windows, the chat list and its buffer, the in-game menu, the
// multi-unit panel, the map corner's sprites with the minimap, the strip of
// diplomatic message icons and the console. It is built in two halves as a
// game is entered, rebuilt in part when the menu bar's file is read again,
// and takes everything it built down with it. The GUI owns the windows; the
// screen keeps them to find and destroy them. Every button is attached to its
// handler on the shell.

#include "gui/observers.h"

#include <memory>
#include <vector>

class CButton;
class CChatBuffer;
class CCheckBox;
class CConsole;
class CIcon;
class CInGameIdler;
class CListBox;
class COrvGui;
class COrvMinimap;
class CScrollbar;
class CWindow;

class CInGameScreen
{
public:
    // The six message categories, in the order of the shell's filter.
    static constexpr const char* CATEGORY_BOXES[6] = {"messagecat_combat",    "messagecat_diplomacy",
                                                       "messagecat_units",     "messagecat_provinces",
                                                       "messagecat_events",    "messagecat_others"};
    static constexpr int CHAT_LIST_LINES = 10;

    CInGameScreen(CInGameIdler& idler, COrvGui& gui);
    // Destroys every window the screen built.
    ~CInGameScreen();
    CInGameScreen(const CInGameScreen&) = delete;
    CInGameScreen& operator=(const CInGameScreen&) = delete;

    // Before the intelligence update: the chat buffer, the menu bar and its
    // buttons, the chat list, the menu, the multi-unit panel, the corner
    // sprites, the diplomatic message icons' window and the console; the
    // message log ends closed.
    void BuildFirstHalf();
    // After it: the message categories from the settings' filter (which the
    // shell's filter takes), the message log refilled and the skins.
    void BuildSecondHalf(std::vector<int>& categoryFilter);
    // The menu bar's file was read again: the menu bar, the chat list and the
    // corner sprites are built anew, every button attached again.
    void Rebuild();

    CWindow* GetMenuBar() const { return m_MenuBar; }
    CWindow* GetMessageLogWindow() const;
    CWindow* GetChatWindow() const;
    CButton* GetOpenLogButton() const;
    CListBox* GetChatList() const { return m_ChatList; }
    CWindow* GetMenu() const { return m_Menu; }
    CWindow* GetMultiUnitPanel() const { return m_MultiUnitPanel; }
    CWindow* GetUpgradeAllWindow() const { return m_UpgradeAllWindow; }
    CScrollbar* GetMultiUnitSlider() const { return m_MultiUnitSlider; }
    CWindow* GetDiplomaticIconsWindow() const { return m_DiplomaticIcons; }
    CIcon* GetMenuBackground() const { return m_MenuBackground; }
    CIcon* GetMinimapBackground() const { return m_MinimapBackground; }
    COrvMinimap* GetMinimap() const { return m_Minimap; }
    CIcon* GetMinimapOverlay() const { return m_MinimapOverlay; }
    CChatBuffer* GetChatBuffer() const { return m_ChatBuffer.get(); }
    CConsole* GetConsole() const { return m_Console.get(); }

    // The minimap's overlay shows the game's hour of the day.
    void ShowHourOnOverlay();
    // The "upgrade_all" button back at frame 1 and its window hidden.
    void CloseUpgradeAllWindow();
    // The "upgrade_all" button's frame, from 1: 2 while its window is open.
    void SetUpgradeAllFrame(int frame);
    // The window's button switched on or off, only when it is in the other
    // state.
    static void SwitchButton(const CWindow* window, const char* name, bool on);

private:
    void BuildChatBuffer();
    void BuildMenuBar();
    void BuildChatList();
    void AttachMenuBarButtons();
    void AttachLogAndChatButtons();
    void BuildMenu();
    void BuildMultiUnitPanel();
    void BuildCornerSprites();
    void DestroyCornerSprites();
    void DestroyMenuBarAndChatList();
    void AttachButton(CWindow* window, const char* name, CButtonObserver& glue) const;
    void AttachCheckBox(CWindow* window, const char* name, CCheckBoxObserver& glue) const;
    void SetCategoryBoxes(const std::vector<int>& categoryFilter) const;

    CInGameIdler& m_Idler;
    COrvGui& m_Gui;

    std::unique_ptr<CChatBuffer> m_ChatBuffer;
    std::unique_ptr<CConsole> m_Console;
    CWindow* m_MenuBar = nullptr;
    CListBox* m_ChatList = nullptr;
    CWindow* m_Menu = nullptr;
    CWindow* m_MultiUnitPanel = nullptr;
    CWindow* m_UpgradeAllWindow = nullptr;
    CScrollbar* m_MultiUnitSlider = nullptr;
    CWindow* m_DiplomaticIcons = nullptr;
    CIcon* m_MenuBackground = nullptr;
    CIcon* m_MinimapBackground = nullptr;
    COrvMinimap* m_Minimap = nullptr;
    CIcon* m_MinimapOverlay = nullptr;

    // The menu bar's buttons.
    CButtonObserverGlue<CInGameIdler> m_GotoGlue;
    CButtonObserverGlue<CInGameIdler> m_CapitalGlue;
    CButtonObserverGlue<CInGameIdler> m_GoalsGlue;
    CButtonObserverGlue<CInGameIdler> m_PlansOpenGlue;
    CButtonObserverGlue<CInGameIdler> m_PlansToggleGlue;
    CButtonObserverGlue<CInGameIdler> m_ModifiersGlue;
    CButtonObserverGlue<CInGameIdler> m_MapModeGlue;
    CButtonObserverGlue<CInGameIdler> m_ZoomInGlue;
    CButtonObserverGlue<CInGameIdler> m_ZoomOutGlue;
    // The message log's two buttons share one glue.
    CButtonObserverGlue<CInGameIdler> m_MessageLogGlue;
    CButtonObserverGlue<CInGameIdler> m_ChatCloseGlue;
    CButtonObserverGlue<CInGameIdler> m_ChatAlliesGlue;
    CButtonObserverGlue<CInGameIdler> m_ChatNoneGlue;
    CButtonObserverGlue<CInGameIdler> m_ChatEnemiesGlue;
    CButtonObserverGlue<CInGameIdler> m_ChatAllGlue;
    // The in-game menu's and the multi-unit panel's buttons, each told which
    // button was clicked.
    CButtonObserverGlue<CInGameIdler> m_MenuGlue;
    CButtonObserverGlue<CInGameIdler> m_MultiUnitGlue;
    CButtonObserverGlue<CInGameIdler> m_MultiUnitCloseGlue;
    CCheckBoxObserverGlue<CInGameIdler> m_MultiUnitBoxGlue;
    CCheckBoxObserverGlue<CInGameIdler> m_CategoryCheckedGlue;
    CCheckBoxObserverGlue<CInGameIdler> m_CategoryUncheckedGlue;
};
