#pragma once
// The save window, the sub-window "menu_save" of the in-game menu: the saved
// games of the save folder newest first, a name proposed from the player's
// country and the date, and the save under the name typed or picked. An
// existing file is written over only once the player agreed.

#include "gui/observers.h"

#include <string>
#include <vector>

class CButton;
class CEditBox;
class CGui;
class CInGameIdler;
class CInGameMenu;
class CListBox;
class CWindow;

class CSaveGameWindow
{
public:
    static constexpr const char* ROW_TYPE = "save_game_entry";
    static constexpr const char* ROW_BUTTON = "game";

    // The menu's window holds "menu_save"; without it the window does nothing.
    CSaveGameWindow(CInGameIdler& shell, CGui& gui, CInGameMenu& menu);
    // The rows go while the list still stands.
    ~CSaveGameWindow();
    CSaveGameWindow(const CSaveGameWindow&) = delete;
    CSaveGameWindow& operator=(const CSaveGameWindow&) = delete;

    // Lists the saved games, proposes the name and shows the window over the
    // menu.
    void Open();
    // A row's name, without its extension, becomes the name to save under.
    void OnRowClicked(CButton* button);
    // Saves under the typed name, or asks first when a saved game has it; an
    // empty name or one that cannot be a file is refused with a notice that
    // says why. Return typed into the name box does the same.
    void OnSave();
    // Typing that the full name box did not take: a notice says so.
    void OnNameCut();

    // The names the rows show, in order.
    std::vector<std::string> GetRowNames() const;
    // The name to save under, as the edit box holds it.
    std::string GetTypedName() const;
    void SetTypedName(const std::string& name);

private:
    CWindow* GetWindow() const;
    CListBox* GetList() const;
    CEditBox* GetNameBox() const;
    void FillList();
    void ShowNotice(const char* key, const std::string& name, const std::string& character);

    CInGameIdler& m_Shell;
    CGui& m_Gui;
    CInGameMenu& m_Menu;
    CButtonObserverGlue<CSaveGameWindow> m_RowGlue;
    // Return in the name box saves, as the save button does; typing cut
    // short by the box's limits shows a notice.
    CTextBufferObserverGlue<CSaveGameWindow> m_EnterGlue;
    bool m_SettingName = false;
};
