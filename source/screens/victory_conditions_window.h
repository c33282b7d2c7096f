#pragma once
// The victory-conditions window of the running game: the conditions of the
// player's faction, each marked when fulfilled, the background of that
// faction, and for each of the three factions its fulfilled conditions over
// the number each faction has, as a text and a bar. The rows follow the
// player's faction every frame; the bars and the marks once a game day. A
// row's info icon describes its condition.

#include "gui/listbox_item.h"
#include "screens/shell_list_window.h"

#include <string>
#include <vector>

class C3dObjectGroup;
class CFaction;
class CGui;
class CGuiObject;
class CIcon;
class CInGameIdler;
class CVictoryCondition;

// Appends the description of the condition's trigger, in a scope of no
// country: the in-game window and the setup's choice both show it.
void DescribeVictoryCondition(const CVictoryCondition& condition, std::string& text);

class CVictoryConditionItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "vc_entry";
    static constexpr int FULFILLED_FRAME = 2;
    static constexpr int OPEN_FRAME = 1;

    CVictoryConditionItem(CGui* gui, C3dObjectGroup* parent);

    // Shows the condition's name and redraws the background.
    void Set(const CVictoryCondition& condition);
    // The background follows the condition's fulfilled flag when it changed.
    void UpdateBackground();
    // Only the info icon belongs to the row for the tooltip dispatch.
    bool ContainsObject(const CGuiObject* object) const override;

    const CVictoryCondition* GetCondition() const { return m_Condition; }
    CIcon* GetInfo() const { return m_Info; }

private:
    const CVictoryCondition* m_Condition = nullptr;
    CIcon* m_Info = nullptr;
    bool m_ShownFulfilled = false;
};

class CVictoryConditionsView : public CShellListWindow
{
public:
    static constexpr const char* WINDOW_TYPE = "vc_window";
    static constexpr const char* LIST = "vc_list";
    static constexpr const char* FACTIONS[] = {"axis", "allies", "comintern"};

    // Built hidden from the window type of that name.
    CVictoryConditionsView(CInGameIdler& shell, std::string windowType);

    // Once a frame while open: the rows of a new faction, then the daily
    // bars and marks.
    void Update();
    void RebuildRows();
    // The faction's text and bar; nothing for a faction the database does
    // not know.
    void UpdateFactionProgress(const std::string& factionTag);
    // Appends the condition of the row whose info icon is the element;
    // false when no row owns it.
    bool GetTooltip(const CGuiObject* element, std::string& text) const;

    // The next update shows the rows of the player's faction anew.
    void ClearShownFaction() { m_ShownFaction = nullptr; }
    const CFaction* GetShownFaction() const { return m_ShownFaction; }
    int GetLastDay() const { return m_LastDay; }

    std::vector<CVictoryConditionItem*> GetRows() const { return RowsOf<CVictoryConditionItem>(); }

private:
    // The new window starts without rows: the shown faction is forgotten, so
    // that an open window fills again at its next update.
    void ForgetShown() override;
    void OnBuilt() override;
    void ShowBackgroundOf(const std::string& factionTag);
    void ShowIcon(const char* name, bool shown) const;

    const CFaction* m_ShownFaction = nullptr;
    int m_LastDay = -1;
};
