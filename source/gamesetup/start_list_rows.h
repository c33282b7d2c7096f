#pragma once
// The rows of the game setup's start lists: a start bookmark (of either
// half), a scenario and a saved game. A press never changes the setup
// itself: it posts the command every machine executes, and the rows' frames
// follow the screen's state in their refresh.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/country_tag.h"
#include "rules/date.h"

#include <string>
#include <vector>

class C3dObjectGroup;
class CBookmark;
class CButton;
class CCheckBox;
class CGameSetup;
class CGui;
class CGuiObject;
class CScenario;

class CWindow;

// Shows frame (from 1) on a picture button of the setup; other elements
// keep theirs.
void SetElementFrame(CGuiObject* element, int frame);
// The window's button of that name, a picture button (icon) included; null
// without a window or such an element.
CButton* FindPressable(const CWindow* window, const char* name);
// The row window's background, which lies under the whole row; null without one.
CButton* FindRowBackground(const CWindow* window);

class CBookmarkEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "bookmark_entry";

    CBookmarkEntry(CGui* gui, C3dObjectGroup* parent, const CBookmark& bookmark, CGameSetup& screen, bool stagedSetup);
    ~CBookmarkEntry() override;
    CBookmarkEntry(const CBookmarkEntry&) = delete;
    CBookmarkEntry& operator=(const CBookmarkEntry&) = delete;

    void OnPress();
    // Frame 2 while the screen's start is this bookmark of this half.
    void Refresh() override;
    // A client's rows: the button shows the disabled state and takes no press.
    void Disable();

    const CBookmark& GetBookmark() const { return m_Bookmark; }

private:
    const CBookmark& m_Bookmark;
    CButton* m_Button = nullptr;
    // The picture clicks; the rest of the row, its texts included, lies on
    // the window's background, a drag handle that tells of the press alone.
    CButton* m_Background = nullptr;
    CButtonObserverGlue<CBookmarkEntry> m_Glue;
    CButtonObserverGlue<CBookmarkEntry> m_RowGlue;
    CGameSetup& m_Screen;
    bool m_StagedSetup;
};

class CScenarioEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "scenario_entry";

    CScenarioEntry(CGui* gui, C3dObjectGroup* parent, const CScenario& scenario, CGameSetup& screen);
    ~CScenarioEntry() override;
    CScenarioEntry(const CScenarioEntry&) = delete;
    CScenarioEntry& operator=(const CScenarioEntry&) = delete;

    // Posts the choice of the scenario and, when the local player holds a
    // country the scenario does not list, the scenario's first country.
    void OnPress();
    void Refresh() override;

private:
    const CScenario& m_Scenario;
    CButton* m_Button = nullptr;
    CButton* m_Background = nullptr;
    CButtonObserverGlue<CScenarioEntry> m_Glue;
    CButtonObserverGlue<CScenarioEntry> m_RowGlue;
    CGameSetup& m_Screen;
};

// What the head of a saved game names: its first member's value as a date,
// a scenario that the scenario list holds, and the player's country.
struct SSavedGameHead
{
    COrvDate m_Date = DEFAULT_DATE;
    bool m_DateRead = false;
    std::string m_Scenario;
    CCountryTag m_Player;
};

// The title of a saved game: its file name before the first ".kvnr".
std::string CutSavedGameTitle(const std::string& fileName);
// "save games", or the mod's "mod/<name>/save games".
std::string GetSavedGameFolder();
// The saved games of the folder, newest first, named in the code page of the
// game's texts; a file the listing cannot name is left out (and logged).
std::vector<std::string> ListSavedGames();
// Reads at most the first three members of the file. What could not be read
// (no file, a broken head) keeps its initial value.
SSavedGameHead ReadSavedGameHead(const std::string& path);

class CSavegameItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "savegameentry";

    CSavegameItem(CGui* gui, C3dObjectGroup* parent, std::string fileName, CGameSetup& screen);
    ~CSavegameItem() override;
    CSavegameItem(const CSavegameItem&) = delete;
    CSavegameItem& operator=(const CSavegameItem&) = delete;

    // The shield's press: a selected row picks its country; another row only
    // checks its box, which selects it.
    void Select() override;
    void SetSelected(bool selected) override { m_RowSelected = selected; }
    bool IsSelected() const override { return m_RowSelected; }

    const std::string& GetFileName() const { return m_FileName; }
    const SSavedGameHead& GetHead() const { return m_Head; }
    CCheckBox* GetCheckBox() const;

private:
    void OnShield() { Select(); }
    // A press on the row, its name and date included, checks its box.
    void OnRowPressed();

    std::string m_FileName;
    SSavedGameHead m_Head;
    CGameSetup& m_Screen;
    CButtonObserverGlue<CSavegameItem> m_Glue;
    CButtonObserverGlue<CSavegameItem> m_RowGlue;
    CButton* m_Shield = nullptr;
    CButton* m_Background = nullptr;
    bool m_RowSelected = false;
};
