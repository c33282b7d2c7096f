#pragma once
// The triggered-modifiers window: the modifiers whose "potential" holds for
// the player's country, active or not, with their effects and how many of
// their conditions are met. It refreshes at most once a game day while it
// is open; the shell forces a refresh when it opens the window. A row's info
// icon describes the modifier's conditions.

#include "gui/listbox_item.h"
#include "screens/shell_list_window.h"

#include <string>
#include <vector>

class C3dObjectGroup;
class CEventScope;
class CGui;
class CGuiObject;
class CIcon;
class CInGameIdler;
class CTriggeredModifier;

// The frame of a progress bar that shows the share of met over total: the
// bars' frames count from 1, frame p + 1 showing p percent, the share kept
// to 0 to 100 percent; frame 1 when there is no total.
int ProgressBarFrame(int met, int total);

// The day of the year the daily windows refresh by: days since the calendar's
// start, modulo 365.
int DayOfYearForRefresh(int hours);

class CTriggeredModifierItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "modifier_entry";
    static constexpr int ACTIVE_FRAME = 1;
    static constexpr int INACTIVE_FRAME = 4;

    CTriggeredModifierItem(CGui* gui, C3dObjectGroup* parent);

    // Shows the modifier: its name, icon and effects when it is new to the
    // row, its active state, and its met conditions in the scope.
    void Set(const CEventScope& scope, const CTriggeredModifier& modifier, bool active);
    // Only the info icon belongs to the row for the tooltip dispatch.
    bool ContainsObject(const CGuiObject* object) const override;
    // The modifier's conditions described for the player's country; nothing
    // without a modifier or a player's country.
    void GetTooltipText(std::string& text) const;

    const CTriggeredModifier* GetModifier() const { return m_Modifier; }
    CIcon* GetBackground() const { return m_Background; }
    CIcon* GetInfo() const { return m_Info; }

private:
    void ShowModifier(const CTriggeredModifier& modifier);
    void ShowActive(bool active);

    const CTriggeredModifier* m_Modifier = nullptr;
    CIcon* m_Background = nullptr;
    CIcon* m_Progress = nullptr;
    CIcon* m_Info = nullptr;
};

class CTriggeredModifiersView : public CShellListWindow
{
public:
    static constexpr const char* WINDOW_TYPE = "modifier_window";
    static constexpr const char* LIST = "modifier_list";

    // Built hidden from the window type of that name.
    CTriggeredModifiersView(CInGameIdler& shell, std::string windowType);

    // Once a frame: refreshes when the window is open and the day changed.
    void Update();
    // The rows of the modifiers that concern the player's country, in the
    // database's order.
    void Refresh();
    // The description of the conditions of the row whose info icon is the
    // element; false when no row owns it.
    bool GetTooltip(const CGuiObject* element, std::string& text) const;

    // -1 forces the next Update to refresh.
    void SetLastDay(int day) { m_LastDay = day; }
    int GetLastDay() const { return m_LastDay; }

    std::vector<CTriggeredModifierItem*> GetRows() const { return RowsOf<CTriggeredModifierItem>(); }

private:
    // The new window starts empty; the next update fills it.
    void ForgetShown() override { m_LastDay = -1; }
    void ResizeList(int count);

    int m_LastDay = -1;
};
