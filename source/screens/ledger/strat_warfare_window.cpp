// The strategic-warfare window and its rows.

#include "screens/ledger/strat_warfare_window.h"

#include "application/in_game_idler.h"
#include "country/country.h"
#include "country/country_database.h"
#include "gamestate/current_game_state.h"
#include "gamestate/game_state.h"
#include "gamestate/strat_warfare_statistics.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "rules/date_text.h"
#include "screens/battle_plan_entry.h"
#include "screens/ledger/strat_warfare_charts.h"
#include "text/localised_text.h"

#include <algorithm>
#include <utility>

namespace
{
// Keeps the rows in step with the war records and feeds the chart drawing from their selection.
// RefreshList notices changed records and RebuildRows replaces the rows, carrying the selection
// over by enemy index. Clicks arrive through observer glues, change the tab, the time scale or the
// selection, and end in RedrawCharts, which gathers all three into a fresh SChartSource. The
// selection lives in the rows, so it has to change before a redraw. Buttons are bound after
// building and released before their pointers are dropped.
constexpr const char* TOOLTIP_SCOPE = "topbar";
constexpr const char* SELECT_BUTTONS[] = {"select_all", "select_present", "select_none"};
constexpr int ACTIVE_FRAME = 1;
constexpr int INACTIVE_FRAME = 2;

struct SChartTooltip
{
    int m_Tab;
    const char* m_Chart;
    const char* m_Key;
};
// GetTooltip looks a name up in the current tab's sub-window, so m_Tab has to be the index of the
// tab whose sub-window holds that icon.
constexpr SChartTooltip CHART_TOOLTIPS[] = {
    {0, "linechart_our_convoy_ic", "SWM_TOOLTIP_NAVAL_OUR_CONVOYS"},
    {0, "linechart_our_enemy_ic", "SWM_TOOLTIP_NAVAL_OUR_ATTACKERS"},
    {0, "linechart_our_convoy_cargo", "SWM_TOOLTIP_NAVAL_OUR_CARGO"},
    {0, "linechart_their_convoy_ic", "SWM_TOOLTIP_NAVAL_THEIR_CONVOYS"},
    {0, "linechart_their_enemy_ic", "SWM_TOOLTIP_NAVAL_THEIR_ATTACKERS"},
    {0, "linechart_their_convoy_cargo", "SWM_TOOLTIP_NAVAL_THEIR_CARGO"},
    {1, "linechart_our_bombers", "SWM_TOOLTIP_AIR_OUR_BOMBERS"},
    {1, "linechart_our_province", "SWM_TOOLTIP_AIR_OUR_PROVINCE"},
    {1, "linechart_their_bombers", "SWM_TOOLTIP_AIR_THEIR_BOMBERS"},
    {1, "linechart_their_province", "SWM_TOOLTIP_AIR_THEIR_PROVINCE"},
    {2, "linechart_ic_loss_to_us", "SWM_TOOLTIP_LAND_IC_US"},
    {2, "linechart_ic_loss_to_them", "SWM_TOOLTIP_LAND_IC_THEM"},
    {2, "linechart_man_loss_to_us", "SWM_TOOLTIP_LAND_MAN_US"},
    {2, "linechart_man_loss_to_them", "SWM_TOOLTIP_LAND_MAN_THEM"},
};

template <class TGlue>
void Bind(CButton* button, TGlue& glue, bool attach)
{
    if (button == nullptr)
        return;
    if (attach)
        button->AddObserver(&glue);
    else
        button->RemoveObserver(&glue);
}

// Ongoing wars first, then by enemy: equal rows keep their places.
bool ShowsBefore(const CStratWarfareRecord* first, const CStratWarfareRecord* second)
{
    // Ongoing 12, ended 3 and ongoing 7 come out as 7, 12, 3.
    if (first->IsEnded() != second->IsEnded())
        return !first->IsEnded();
    return first->GetEnemy().GetIndex() < second->GetEnemy().GetIndex();
}
} // namespace

CStratWarfareEntry::CStratWarfareEntry(CStratWarfareWindow& owner, CGui* gui, C3dObjectGroup* parent,
                                       const CStratWarfareRecord& record)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_Owner(owner), m_Enemy(record.GetEnemy()), m_CheckGlue(this)
{
    m_CheckGlue.m_OnCheck = &CStratWarfareEntry::OnCheck;
    m_CheckGlue.m_OnUncheck = &CStratWarfareEntry::OnUncheck;
    if (m_Window == nullptr)
        return;
    m_Present = m_Window->FindCheckBox("background_button_present");
    m_Past = m_Window->FindCheckBox("background_button_past");
    // Both boxes are observed from the start, because the visible one changes when the war ends.
    for (CCheckBox* box : {m_Present, m_Past})
        if (box != nullptr)
            box->AddObserver(&m_CheckGlue);
    SetElementText(*m_Window, "country", m_Enemy.GetName());
    const CCountry* enemy = CCountryDataBase::GetInstance().GetCountryByIndex(m_Enemy.GetIndex());
    if (CIcon* colour = m_Window->FindIcon("color_icon"); colour != nullptr && enemy != nullptr)
        colour->SetColour(enemy->GetColor());
    if (CIcon* flag = m_Window->FindIcon("country_flag"))
        flag->SetCountryIndex(m_Enemy.GetIndex());
    ShowRecord(record);
}

CCheckBox* CStratWarfareEntry::GetVisibleButton() const
{
    return m_Ended ? m_Past : m_Present;
}

// Changes the box and not the row's selection, so the two must be set together. Telling the
// observers would lead back into OnCheck or OnUncheck and redraw once more.
void CStratWarfareEntry::ShowChecked(bool checked) const
{
    if (CCheckBox* box = GetVisibleButton())
        box->SetCheckedSilently(checked);
}

void CStratWarfareEntry::ShowRecord(const CStratWarfareRecord& record)
{
    const bool wasEnded = m_Ended;
    m_Ended = record.IsEnded();
    // A changed state makes the other box the visible one. Both are reset so that the one going
    // out of use keeps no old check; ShowChecked below then sets the new one from the selection.
    // m_Ended starts false, so a row built for an ended war passes here too.
    if (wasEnded != m_Ended)
        for (CCheckBox* box : {m_Present, m_Past})
            if (box != nullptr)
                box->ResetSilently();
    if (m_Past != nullptr && m_Present != nullptr && IsShown())
    {
        if (m_Ended)
        {
            m_Past->Show();
            m_Present->Hide();
        }
        else
        {
            m_Present->Show();
            m_Past->Hide();
        }
    }
    ShowChecked(IsSelected());
    if (m_Window == nullptr)
        return;
    SetElementText(*m_Window, "date_begin",
                   GetLocalisedTextWithParameter("DATE", "SWM_RECORDS_BEGIN_DATE", ToLongText(record.GetStartDate())));
    const std::string end =
        m_Ended ? ToLongText(record.GetEndDate()) : GetLocalisedText("SWM_RECORDS_TODAY");
    SetElementText(*m_Window, "date_end", GetLocalisedTextWithParameter("DATE", "SWM_RECORDS_END_DATE", end));
}

void CStratWarfareEntry::SetSelected(bool selected)
{
    // The base call goes first, because RedrawCharts asks the rows which of them are selected.
    CStandardlistboxItem::SetSelected(selected);
    ShowChecked(selected);
    m_Owner.RedrawCharts();
}

void CStratWarfareEntry::Refresh()
{
    if (const CStratWarfareRecord* record = m_Owner.FindRecord(GetEnemyIndex()))
        ShowRecord(*record);
}

void CStratWarfareEntry::ShowObject()
{
    // The base call goes first: ShowRecord swaps the two boxes only while IsShown is true, and
    // this refresh makes up for a swap skipped while the row was hidden.
    CStandardlistboxItem::ShowObject();
    Refresh();
}

void CStratWarfareEntry::OnCheck()
{
    Select();
    ShowChecked(true);
    m_Owner.RedrawCharts();
}

void CStratWarfareEntry::OnUncheck()
{
    Deselect();
    ShowChecked(false);
    m_Owner.RedrawCharts();
}

CStratWarfareWindow::CStratWarfareWindow(CInGameIdler& shell)
    : CShellListWindow(shell, WINDOW_TYPE, LIST, TOOLTIP_SCOPE), m_TabGlue(this), m_DurationGlue(this),
      m_SelectAllGlue(this), m_SelectPresentGlue(this), m_SelectNoneGlue(this), m_LastRedraw(YEAR_BEFORE_ZERO_DATE)
{
    // The callbacks are set before Build so that they are ready once buttons are bound. Build is
    // called here and not from a base constructor, where virtual calls would not reach this
    // class's overrides.
    m_TabGlue.m_OnButtonClicked = &CStratWarfareWindow::OnTab;
    m_DurationGlue.m_OnButtonClicked = &CStratWarfareWindow::OnDuration;
    m_SelectAllGlue.m_OnClick = &CStratWarfareWindow::SelectAll;
    m_SelectPresentGlue.m_OnClick = &CStratWarfareWindow::SelectPresent;
    m_SelectNoneGlue.m_OnClick = &CStratWarfareWindow::SelectNone;
    Build();
}

CStratWarfareWindow::~CStratWarfareWindow()
{
    // The buttons were given the addresses of glue members, which end with this object.
    BindButtons(false);
}

void CStratWarfareWindow::ForgetShown()
{
    // Detaching needs the button pointers, so it comes before they are cleared. With
    // m_ShownEnemies empty, the next RefreshList sees a difference as soon as there are records.
    // m_ShownOnce stays set, so Show does not select the ongoing wars again after a rebuild.
    BindButtons(false);
    m_TabButtons.fill(nullptr);
    m_DurationButtons.fill(nullptr);
    m_SelectButtons.fill(nullptr);
    m_SubWindows.fill(nullptr);
    m_ShownEnemies.clear();
}

void CStratWarfareWindow::OnBuilt()
{
    CWindow* window = GetWindow();
    // One loop serves tabs, sub-windows, time scales and select buttons, as there are three of
    // each. The user value is the index OnTab and OnDuration read back. Time scale names count
    // from 1: index 0 is duration_1.
    for (int i = 0; i < TABS; ++i)
    {
        m_TabButtons[i] = dynamic_cast<CButton*>(window->FindButton(TAB_BUTTONS[i]));
        if (m_TabButtons[i] != nullptr)
            m_TabButtons[i]->SetUserValue(i);
        m_SubWindows[i] = window->FindWindow(SUB_WINDOWS[i]);
        if (m_SubWindows[i] != nullptr)
            m_SubWindows[i]->Hide();
        m_DurationButtons[i] = dynamic_cast<CButton*>(window->FindButton("duration_" + std::to_string(i + 1)));
        if (m_DurationButtons[i] != nullptr)
            m_DurationButtons[i]->SetUserValue(i);
        m_SelectButtons[i] = dynamic_cast<CButton*>(window->FindButton(SELECT_BUTTONS[i]));
    }
    if (CListBox* list = GetList())
        list->SetSingleChoice(false);
    BindButtons(true);
    m_Duration = 0;
    ShowDurationFrames();
    // Draws the tab that was current before the build, since m_Tab returns to 0 only afterwards;
    // in a new window both calls draw tab 0.
    RedrawCharts();
    m_Tab = 0;
    SetTabStates();
    RedrawCharts();
}

void CStratWarfareWindow::BindButtons(bool attach)
{
    // Tab buttons share one glue and time scale buttons another, told apart by user value. The
    // select buttons have a glue each, so the indices below must follow the order of
    // SELECT_BUTTONS.
    for (int i = 0; i < TABS; ++i)
    {
        Bind(m_TabButtons[i], m_TabGlue, attach);
        Bind(m_DurationButtons[i], m_DurationGlue, attach);
    }
    Bind(m_SelectButtons[0], m_SelectAllGlue, attach);
    Bind(m_SelectButtons[1], m_SelectPresentGlue, attach);
    Bind(m_SelectButtons[2], m_SelectNoneGlue, attach);
}

void CStratWarfareWindow::ShowInFront()
{
    Show();
    Relayout();
}

void CStratWarfareWindow::Show()
{
    if (GetWindow() == nullptr)
        return;
    // Read before the base call shows the window, when the answer is still known.
    const bool wasHidden = !IsVisible();
    CShellListWindow::Show();
    SetTabStates();
    if (!m_ShownOnce)
    {
        m_ShownOnce = true;
        // RefreshList creates the rows that SelectPresent works on, so this order matters.
        RefreshList();
        SelectPresent();
    }
    if (wasHidden)
        Update(true);
}

void CStratWarfareWindow::Relayout()
{
    if (CListBox* list = GetList())
        list->Relayout();
}

bool CStratWarfareWindow::OwnsElement(const CGuiObject* element) const
{
    return element != nullptr && GetWindow() != nullptr && GetWindow()->IsSame(element);
}

void CStratWarfareWindow::SetTabStates()
{
    for (int i = 0; i < TABS; ++i)
    {
        // The current tab gets frame 2 and the others frame 1, the reverse of the time scale
        // buttons.
        ShowButtonFrame(m_TabButtons[i], i == m_Tab ? INACTIVE_FRAME : ACTIVE_FRAME);
        CWindow* sub = m_SubWindows[i];
        if (sub == nullptr || sub->IsVisible() == (i == m_Tab))
            continue;
        if (i == m_Tab)
            sub->Show();
        else
            sub->Hide();
    }
}

void CStratWarfareWindow::ShowDurationFrames()
{
    for (int i = 0; i < TABS; ++i)
        ShowButtonFrame(m_DurationButtons[i], i == m_Duration ? ACTIVE_FRAME : INACTIVE_FRAME);
}

void CStratWarfareWindow::OnTab(CButton* button)
{
    SelectTab(button->GetUserValue());
}

void CStratWarfareWindow::OnDuration(CButton* button)
{
    SelectDuration(button->GetUserValue());
}

void CStratWarfareWindow::SelectTab(int tab)
{
    m_Tab = std::clamp(tab, 0, TABS - 1);
    SetTabStates();
    RedrawCharts();
}

void CStratWarfareWindow::SelectDuration(int duration)
{
    // TABS also bounds the time scale: 5 becomes 2 and -1 becomes 0. This keeps the charts'
    // description keys and containers on the same scale.
    m_Duration = std::clamp(duration, 0, TABS - 1);
    ShowDurationFrames();
    RedrawCharts();
}

void CStratWarfareWindow::SelectAll()
{
    for (CStratWarfareEntry* row : GetRows())
        if (!row->IsSelected())
        {
            row->Select();
            row->ShowChecked(true);
        }
    RedrawCharts();
}

void CStratWarfareWindow::SelectPresent()
{
    // Rows already in the wanted state are skipped: a selected ended war is deselected, an
    // unselected ongoing one is selected. The call after the loop draws the final selection.
    for (CStratWarfareEntry* row : GetRows())
    {
        if (row->IsSelected() && row->IsEnded())
        {
            row->Deselect();
            row->ShowChecked(false);
            RedrawCharts();
        }
        else if (!row->IsSelected() && !row->IsEnded())
        {
            row->Select();
            row->ShowChecked(true);
        }
    }
    RedrawCharts();
}

void CStratWarfareWindow::SelectNone()
{
    for (CStratWarfareEntry* row : GetRows())
        if (row->IsSelected())
        {
            row->Deselect();
            row->ShowChecked(false);
            RedrawCharts();
        }
    // With nothing selected the charts show flat lines, totals of zero and maxima of 0.01.
    RedrawCharts();
}

void CStratWarfareWindow::Update(bool force)
{
    if (GetWindow() == nullptr)
        return;
    // Comes before the rows are read, as it can replace them all. Hidden rows are skipped below
    // and catch up in ShowObject.
    RefreshList();
    for (CStratWarfareEntry* row : GetRows())
        if (row->IsShown())
            row->Refresh();
    const COrvDate& today = CCurrentGameState::Get().GetDate();
    // Only the hour number is compared: going from 14 to 15 redraws, further updates within 15 do
    // not. Redraws made by clicks leave m_LastRedraw alone.
    if (!force && today.GetHour() == m_LastRedraw.GetHour())
        return;
    m_LastRedraw = today;
    RedrawCharts();
}

// Looked up at each use and not stored, so a change of local player is followed. Null gives no
// rows and flat charts.
const CStratWarfareSet* CStratWarfareWindow::FindPlayerSet() const
{
    const CCountryTag& player = CCurrentGameState::Get().GetLocalTag();
    return CCurrentGameState::Get().GetStratWarfareStatistics().FindSet(player.GetIndex());
}

const CStratWarfareRecord* CStratWarfareWindow::FindRecord(int enemyIndex) const
{
    const CStratWarfareSet* set = FindPlayerSet();
    if (set == nullptr)
        return nullptr;
    const auto found = set->GetRecords().find(enemyIndex);
    return found != set->GetRecords().end() ? &found->second : nullptr;
}

void CStratWarfareWindow::RefreshList()
{
    CStratWarfareStatistics& statistics = CCurrentGameState::Get().GetStratWarfareStatistics();
    std::vector<int> enemies;
    if (const CStratWarfareSet* set = FindPlayerSet())
        for (const auto& [enemy, record] : set->GetRecords())
            enemies.push_back(enemy);
    // Both lists are in the record map's order, not in row order, so they compare directly. The
    // flag covers changes that leave the same enemies.
    if (enemies == m_ShownEnemies && !statistics.IsChanged())
        return;
    statistics.SetChanged(false);
    RebuildRows(std::move(enemies));
}

void CStratWarfareWindow::RebuildRows(std::vector<int> enemies)
{
    CListBox* list = GetList();
    if (list == nullptr)
        return;
    // The rows hold the selection, so it is read before they are deleted and restored by enemy
    // index at the end. With 3 and 7 selected and new enemies 3 and 9, only 3 is selected again.
    const std::vector<int> selected = GetSelectedEnemies();
    list->DeleteAllRows();
    m_ShownEnemies = std::move(enemies);
    std::vector<const CStratWarfareRecord*> records;
    for (const int enemy : m_ShownEnemies)
        if (const CStratWarfareRecord* record = FindRecord(enemy))
            records.push_back(record);
    std::sort(records.begin(), records.end(), ShowsBefore);
    for (const CStratWarfareRecord* record : records)
        list->AddRow(new CStratWarfareEntry(*this, m_Shell.GetGui(), m_Shell.GetRootWindow(), *record), false);
    list->SetScrollPosition(0.0f);
    list->Relayout();
    for (CStratWarfareEntry* row : GetRows())
        if (std::find(selected.begin(), selected.end(), row->GetEnemyIndex()) != selected.end())
        {
            row->Select();
            row->ShowChecked(true);
        }
}

std::vector<int> CStratWarfareWindow::GetSelectedEnemies() const
{
    std::vector<int> selected;
    for (const CStratWarfareEntry* row : GetRows())
        if (row->IsSelected())
            selected.push_back(row->GetEnemyIndex());
    return selected;
}

CWindow* CStratWarfareWindow::GetSubWindow(int tab) const
{
    // Null for a tab out of range and for a sub-window not found while building; RedrawCharts and
    // GetTooltip both stop on it.
    return tab >= 0 && tab < TABS ? m_SubWindows[static_cast<std::size_t>(tab)] : nullptr;
}

void CStratWarfareWindow::RedrawCharts()
{
    const CWindow* sub = GetSubWindow(m_Tab);
    if (sub == nullptr)
        return;
    strat_warfare_charts::SChartSource source;
    source.m_Set = FindPlayerSet();
    source.m_Selected = GetSelectedEnemies();
    source.m_Tab = m_Tab;
    source.m_Duration = m_Duration;
    strat_warfare_charts::RedrawCharts(*sub, source);
}

STooltip CStratWarfareWindow::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr || GetWindow() == nullptr)
        return tooltip;
    // Tab buttons answer whichever tab is open, charts only for the open one. An element that
    // matches neither gets the empty tooltip.
    for (int i = 0; i < TABS; ++i)
        if (m_TabButtons[i] != nullptr && m_TabButtons[i]->IsSame(element))
        {
            tooltip.m_Texts[0] = GetLocalisedText(TAB_TOOLTIPS[i]);
            return tooltip;
        }
    const CWindow* sub = GetSubWindow(m_Tab);
    if (sub == nullptr)
        return tooltip;
    for (const SChartTooltip& chart : CHART_TOOLTIPS)
        if (chart.m_Tab == m_Tab)
            if (const CIcon* icon = sub->FindIcon(chart.m_Chart); icon != nullptr && icon->IsSame(element))
            {
                tooltip.m_Texts[0] = GetLocalisedText(chart.m_Key);
                return tooltip;
            }
    return tooltip;
}
