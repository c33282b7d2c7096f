#pragma once
// CStratWarfareWindow: what the player's wars cost, enemy by enemy. One row
// per war record of the local player's country, ongoing wars first; the
// rows' buttons and "select_all", "select_present" and "select_none" choose
// the enemies the charts show; three tabs switch between the naval, air and
// land losses and three buttons between the days, periods and years. The
// top bar owns it, toggles it with "swm_open" and updates it every frame
// while it is open; the charts are drawn again on every change and once per
// game hour.

#include "gui/listbox_item.h"
#include "gui/observers.h"
#include "persistence/country_tag.h"
#include "rules/date.h"
#include "screens/shell_list_window.h"
#include "screens/top_bar_panels.h"

#include <array>
#include <vector>

class CButton;
class CCheckBox;
class CStratWarfareRecord;
class CStratWarfareSet;
class CStratWarfareWindow;

// A war record's row. It keeps the enemy, never the record: a load or a new
// player replaces the records, and the row looks its record up each time.
class CStratWarfareEntry : public CStandardlistboxItem
{
public:
    static constexpr const char* WINDOW_TYPE = "swm_list_entry";

    CStratWarfareEntry(CStratWarfareWindow& owner, CGui* gui, C3dObjectGroup* parent,
                       const CStratWarfareRecord& record);

    int GetEnemyIndex() const { return m_Enemy.GetIndex(); }
    // The button shown: the past one for an ended war, else the present one.
    CCheckBox* GetVisibleButton() const;
    // The flag and the shown button's check follow each other; the charts
    // are drawn again.
    void SetSelected(bool selected) override;
    // Buttons and dates from the record; without a record the row keeps
    // what it shows.
    void Refresh() override;
    void ShowObject() override;
    bool IsEnded() const { return m_Ended; }

    // The shown button's check, set without telling its observers.
    void ShowChecked(bool checked) const;

private:
    void OnCheck();
    void OnUncheck();
    void ShowRecord(const CStratWarfareRecord& record);

    CStratWarfareWindow& m_Owner;
    CCountryTag m_Enemy;
    CCheckBox* m_Present = nullptr;
    CCheckBox* m_Past = nullptr;
    CCheckBoxObserverGlue<CStratWarfareEntry> m_CheckGlue;
    bool m_Ended = false;
};

class CStratWarfareWindow : public IStratWarfareWindow, public CShellListWindow
{
public:
    static constexpr const char* WINDOW_TYPE = "swm_window";
    static constexpr const char* LIST = "listbox_countries";
    static constexpr const char* TAB_BUTTONS[] = {"tab_naval", "tab_air", "tab_land"};
    static constexpr const char* SUB_WINDOWS[] = {"sub_naval", "sub_air", "sub_land"};
    static constexpr const char* TAB_TOOLTIPS[] = {"SWM_TOOLTIP_TAB_NAVAL", "SWM_TOOLTIP_TAB_AIR",
                                                   "SWM_TOOLTIP_TAB_LAND"};
    static constexpr int TABS = 3;

    explicit CStratWarfareWindow(CInGameIdler& shell);
    ~CStratWarfareWindow() override;

    // The top bar's view of it.
    bool IsOpen() const override { return IsVisible(); }
    void ShowInFront() override;
    void Hide() override { CShellListWindow::Hide(); }
    void Refresh(int) override { Update(false); }
    void Rebuild() override { Reload(); }
    bool ContainsElement(const CGuiObject* element) const override { return OwnsElement(element); }
    STooltip GetTooltip(const CGuiObject* element) const override;

    // The first showing ever selects the ongoing wars; a window that was
    // hidden is updated at once.
    void Show();
    // The rows follow the records; the charts are drawn when forced or when
    // the game hour changed since the last drawing.
    void Update(bool force);
    void Relayout();
    bool OwnsElement(const CGuiObject* element) const;

    void SelectAll();
    void SelectPresent();
    void SelectNone();
    void SelectTab(int tab);
    void SelectDuration(int duration);
    void RedrawCharts();

    int GetTab() const { return m_Tab; }
    int GetDuration() const { return m_Duration; }
    const std::vector<int>& GetShownEnemies() const { return m_ShownEnemies; }
    std::vector<CStratWarfareEntry*> GetRows() const { return RowsOf<CStratWarfareEntry>(); }
    // The enemies of the selected rows in list order.
    std::vector<int> GetSelectedEnemies() const;
    CWindow* GetSubWindow(int tab) const;
    // The local player's record against the enemy; null when there is none.
    const CStratWarfareRecord* FindRecord(int enemyIndex) const;

private:
    void ForgetShown() override;
    void OnBuilt() override;
    void BindButtons(bool attach);
    void SetTabStates();
    void ShowDurationFrames();
    void RefreshList();
    void RebuildRows(std::vector<int> enemies);
    const CStratWarfareSet* FindPlayerSet() const;
    void OnTab(CButton* button);
    void OnDuration(CButton* button);

    CButtonObserverGlue<CStratWarfareWindow> m_TabGlue;
    CButtonObserverGlue<CStratWarfareWindow> m_DurationGlue;
    CButtonObserverGlue<CStratWarfareWindow> m_SelectAllGlue;
    CButtonObserverGlue<CStratWarfareWindow> m_SelectPresentGlue;
    CButtonObserverGlue<CStratWarfareWindow> m_SelectNoneGlue;
    std::array<CButton*, TABS> m_TabButtons{};
    std::array<CButton*, TABS> m_DurationButtons{};
    std::array<CButton*, 3> m_SelectButtons{};
    std::array<CWindow*, TABS> m_SubWindows{};
    std::vector<int> m_ShownEnemies;
    COrvDate m_LastRedraw;
    int m_Tab = 0;
    int m_Duration = 0;
    bool m_ShownOnce = false;
};
