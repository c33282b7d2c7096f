#pragma once
// The right-click menu of the front end and of the game screen: a window of
// the type "rightClickMenu" whose list box "options" holds the menu's rows.
// Its owner fills the rows each time the menu is asked for; the menu shows
// only when two rows or more are there (a close row is then added), sizes
// itself to its rows and keeps to the screen. Once a frame, after the GUI's
// dispatch, the owner lets the rows refresh: a chosen row closes the menu,
// and a chosen reload runs then, outside the handler of the row's button.

#include "input/mouse.h"

#include <string>

class C3dObjectGroup;
class CGui;
class CListBox;
class CWindow;

class CRightClickMenu
{
public:
    static constexpr const char* WINDOW_TYPE = "rightClickMenu";
    static constexpr const char* OPTIONS = "options";
    static constexpr const char* SPACER_TYPE = "empty_right_click_entry";
    static constexpr int EDGE_GAP = 10;
    static constexpr int EXTRA_WIDTH = 20;
    static constexpr int EXTRA_HEIGHT = 7;
    static constexpr int EXTRA_HEIGHT_OF_THREE = 14;

    // Makes the window, hidden, under the group; its rows are made under it too.
    CRightClickMenu(CGui& gui, C3dObjectGroup* parent);
    // Destroys the window with its rows.
    ~CRightClickMenu();
    CRightClickMenu(const CRightClickMenu&) = delete;
    CRightClickMenu& operator=(const CRightClickMenu&) = delete;

    // Empties the rows.
    void Clear();
    void AddSpacer();
    // A row that reads the interface file again.
    void AddReload(const std::string& fileName);
    // Shows the menu when it holds two rows or more (with a close row added
    // and the list sized to the rows); otherwise hides it. True when shown.
    bool Open();
    // Places the menu at the mouse, left of it or above it where it would
    // reach past the screen's right or bottom edge.
    void PlaceAt(SMousePoint mouse, int screenWidth, int screenHeight);
    // The rows' frame; see the file's comment.
    void Update();
    void Hide();
    bool IsShown() const;
    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetOptions() const;
    int GetRowCount() const;

    static SMousePoint Place(SMousePoint mouse, int rowWidth, int rowHeight, int rows, int screenWidth,
                             int screenHeight);

private:
    CGui& m_Gui;
    C3dObjectGroup* m_Parent;
    CWindow* m_Window = nullptr;
};
