#pragma once
// The choice of a faction's victory conditions on the game setup screen: a
// window over the setup with one row per condition of the player's faction,
// each with a toggle, the count chosen against the number the faction must
// choose, and accept and cancel. Accept brings the choice to that number and
// posts it; every machine takes it when the command executes.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "gui/reloadable.h"

#include <cstdint>
#include <string>
#include <vector>

class C3dObjectGroup;
class CCheckBox;
class CCountry;
class CFaction;
class CFrontEnd;
class CGui;
class CGuiObject;
class CGuiTextBox;
class CIcon;
class CListBox;
class CVictoryCondition;
class CWindow;

// One condition: its toggle ("active", pressed while chosen), its name and
// the row's background. The row keeps the condition's name rather than the
// condition, which a new start may replace while the list is open.
class CSelectVictoryConditionItem : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "condition_entry";

    CSelectVictoryConditionItem(CGui* gui, C3dObjectGroup* parent, const CVictoryCondition& condition);

    // The toggle, the name and the background.
    bool ContainsObject(const CGuiObject* object) const override;

    const std::string& GetConditionName() const { return m_ConditionName; }
    CCheckBox* GetToggle() const { return m_Active; }
    bool IsActive() const;

private:
    std::string m_ConditionName;
    CCheckBox* m_Active = nullptr;
    CGuiTextBox* m_Name = nullptr;
    CIcon* m_Background = nullptr;
};

class CSelectVictoryConditionsView : public CReloadableInterface
{
public:
    static constexpr const char* LIST = "conditions_list";

    // The window is built hidden from the window type of that name.
    CSelectVictoryConditionsView(CFrontEnd& owner, std::string windowType);
    ~CSelectVictoryConditionsView() override;
    CSelectVictoryConditionsView(const CSelectVictoryConditionsView&) = delete;
    CSelectVictoryConditionsView& operator=(const CSelectVictoryConditionsView&) = delete;

    // Builds the window again, open and filled when the old one was open.
    bool Reload() override;

    // Shows the window in front and fills the list.
    void Open();
    // The rows of the player's faction's conditions, toggled as chosen, and
    // the faction's header.
    void Fill();
    // The player's country is its faction's leader, or any member when the
    // scenario in play names its own victory conditions.
    bool CanChoose() const;
    // Once a frame while the window is visible: closes when the player may
    // no longer choose, refills for a new faction and shows the count.
    void Update();
    // Appends the element's tooltip: the accept button's warning while the
    // count is off, a row's condition's trigger.
    void GetTooltip(const CGuiObject* element, std::string& text) const;
    int CountChosen() const;
    // Posts the pressed conditions, brought to the number to choose, and
    // closes.
    void OnAccept();
    // Cancel: the rows keep their toggles until the list is filled again.
    void OnCancel() { Hide(); }
    void Hide();

    bool IsVisible() const;
    CWindow* GetWindow() const { return m_Window; }
    CListBox* GetList() const { return m_List; }
    const CFaction* GetFaction() const { return m_Faction; }
    std::vector<CSelectVictoryConditionItem*> GetRows() const;

private:
    void AttachButtons(bool attach);
    void DestroyWindow();
    const CSelectVictoryConditionItem* FindRowOf(const CGuiObject* element) const;
    const CVictoryCondition* FindCondition(const CFaction& faction, const std::string& name) const;
    static const CCountry* GetPlayerCountry();
    static std::int32_t ClockSeed();

    CFrontEnd& m_Owner;
    CWindow* m_Window = nullptr;
    CListBox* m_List = nullptr;
    const CFaction* m_Faction = nullptr;
    std::string m_WindowType;
    CButtonObserverGlue<CSelectVictoryConditionsView> m_AcceptGlue;
    CButtonObserverGlue<CSelectVictoryConditionsView> m_CancelGlue;
    CReloadDispatcher m_Reload;
};
