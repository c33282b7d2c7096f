// The diplomacy screen: its layout, reload, show and close, the frame's
// update, the trade box, the automation lock and the diplomatic changes.

#include "screens/diplomacy/diplomacy_view.h"

#include "application/in_game_idler.h"
#include "commands/set_automation_command.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "gamestate/human_player.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/progress_bar.h"
#include "gui/window.h"
#include "map/province.h"
#include "map/selectable.h"
#include "net/session.h"
#include "rules/defines.h"
#include "screens/diplomacy/diplomacy_filter_windows.h"
#include "screens/diplomacy/request_dialogs.h"
#include "screens/stagedsetup/staged_setup_diplo_slider.h"
#include "stagedsetup/staged_setup_manager.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace
{
// Runs the diplomacy screen around one selected country, m_Selected, which the panel, the action
// list and the drift list follow. Layout finds the widgets and attaches the observers, Show picks
// the country and fills the lists, and Update refreshes what may change from frame to frame.
// Requests made from within a row wait in m_PendingSelection until the next Update. The widgets
// hold plain pointers to the view's glues, so Reload and the destructor unbind them before the
// window goes. During staged setup the trade box, the resource sorts and the action and decision
// lists are hidden.
struct SViewButton
{
    const char* m_Holder;
    const char* m_Name;
    void (CDiplomacyView::*m_OnClick)();
};

// The holders: null for the screen's window, else a sub-window of it; the
// relation list's sorts stand in the relation window of the panel.
constexpr SViewButton BUTTON_BINDINGS[] = {
    {CDiplomacyView::ALIGNMENT, "majors_button", &CDiplomacyView::ShowMajors},
    {CDiplomacyView::ALIGNMENT, "neighbours_button", &CDiplomacyView::ShowNeighbours},
    {CDiplomacyView::ALIGNMENT, "unaligned_button", &CDiplomacyView::ShowUnaligned},
    {CDiplomacyView::ALIGNMENT, "self_button", &CDiplomacyView::ShowSelf},
    {CDiplomacyView::ALIGNMENT, "all_button", &CDiplomacyView::ShowAll},
    {CDiplomacyView::INFO, "toggle_diploview_button_goals", &CDiplomacyView::ShowGoalLists},
    {CDiplomacyView::INFO, "toggle_diploview_button_country", &CDiplomacyView::ShowStatusList},
    {CDiplomacyView::INFO, "toggle_diploview_button_relation", &CDiplomacyView::ShowRelationList},
    {CDiplomacyView::RELATION_WINDOW, "sortby_nation_button", &CDiplomacyView::OnSortByNationPressed},
    {CDiplomacyView::RELATION_WINDOW, "sortby_relation_button", &CDiplomacyView::OnSortByRelationPressed},
    {nullptr, "sortby_name_button", &CDiplomacyView::SortByName},
    {nullptr, "sortby_threat_button", &CDiplomacyView::SortByThreat},
    {nullptr, "sortby_energy_button", &CDiplomacyView::SortByEnergy},
    {nullptr, "sortby_metal_button", &CDiplomacyView::SortByMetal},
    {nullptr, "sortby_raremet_button", &CDiplomacyView::SortByRareMaterials},
    {nullptr, "sortby_oil_button", &CDiplomacyView::SortByOil},
    {nullptr, "sortby_supplies_button", &CDiplomacyView::SortBySupplies},
    {nullptr, "sortby_fuel_button", &CDiplomacyView::SortByFuel},
    {nullptr, "sortby_money_button", &CDiplomacyView::SortByMoney},
};

// The sorts that Update hides during staged setup; those by name and by threat are not among them
// and stay.
constexpr const char* RESOURCE_SORTS[] = {"sortby_energy_button", "sortby_metal_button", "sortby_raremet_button",
                                          "sortby_oil_button",    "sortby_supplies_button", "sortby_fuel_button",
                                          "sortby_money_button"};

// A layout may make the same control a button or an icon. The button is preferred, and an icon can
// be returned because it is usable as a CButton. Null when the holder is missing or has neither.
CButton* FindClickable(const CWindow* window, const char* name)
{
    if (window == nullptr)
        return nullptr;
    if (auto* button = dynamic_cast<CButton*>(window->FindButton(name)))
        return button;
    return window->FindIcon(name);
}

// This machine's player record; null without one.
const CHumanPlayer* FindLocalPlayer(const CInGameIdler& shell)
{
    // The player is matched by the session's machine id, so without a session there is nothing to
    // match and the result is null.
    const CSession* session = shell.GetSession();
    if (session == nullptr)
        return nullptr;
    for (const CHumanPlayer& player : CCurrentGameState::Get().GetHumanPlayers())
        if (player.GetId() == session->GetMachineId())
            return &player;
    return nullptr;
}

bool IsStagedSetupActive()
{
    return CStagedSetupManager::GetInstance().IsActive();
}
} // namespace

namespace diplomacy_view
{
// The division drops the fraction towards zero: 1999 reads "1", -1999 reads "-1" and -500 reads
// "0".
std::string RelationText(int relationRaw)
{
    return std::to_string(relationRaw / 1000);
}

// The bar runs down as the level rises: a raw 0 gives 100, 250 gives 75 and 1000 gives 0; higher
// levels can go below 0. The product is formed in 64 bits because a hundredfold raw value may not
// fit in an int.
int SurrenderBarValue(int surrenderRaw)
{
    return static_cast<int>((100000 - static_cast<std::int64_t>(surrenderRaw) * 100) / 1000);
}

// Whole units are taken before multiplying by 24, so 7000 gives 168 hours and 1500 gives 24, not
// 36. A negative interval gives 0.
int AlignmentRefreshHours(int intervalRaw)
{
    return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(intervalRaw) / 1000 * 24, 0,
                                                     std::numeric_limits<std::int32_t>::max()));
}

// The sum is formed in 64 bits and capped at the highest int, so a late hour cannot wrap round to
// a negative one. Hour 100 with an interval of 7000 gives 268.
int NextAlignmentRefresh(int hour, int intervalRaw)
{
    return static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(hour) + AlignmentRefreshHours(intervalRaw),
                                                   std::numeric_limits<std::int32_t>::max()));
}
} // namespace diplomacy_view

CDiplomacyView::CDiplomacyView(CInGameIdler& shell)
    : CCountryView(shell, WINDOW_TYPE, BACKGROUND_TYPE, AUTOMATION_INDEX), m_Selected(shell.GetPlayerTag()),
      m_TradeGlue(this), m_MarkerGlue(this), m_MemberGlue(this),
      m_RequestDialog(std::make_shared<CRequestDialogHandle>()), m_LeaveGlue(this)
{
    // The handlers are set before Layout, which already attaches the trade glue to its box.
    m_LeaveGlue.m_OnClick = &CDiplomacyView::OnLeaveFactionPressed;
    m_TradeGlue.m_OnChanged = &CDiplomacyView::OnTradeAutomationToggled;
    m_MarkerGlue.m_OnButtonClicked = &CDiplomacyView::OnAlignmentMarkerPressed;
    m_MemberGlue.m_OnButtonClicked = &CDiplomacyView::OnFactionMemberPressed;
    Layout();
    Hide();
}

CDiplomacyView::~CDiplomacyView()
{
    // The rows and bindings are cleared in the body, while the view's members and the base's
    // window still exist: rows refer back to the view, and detaching needs both the widget and the
    // glue.
    DestroyStagedSetupControls();
    ClearAlignmentMarkers();
    if (CListBox* status = FindInfoList(STATUS_LIST))
        status->DeleteAllRows();
    if (CListBox* drift = GetDriftList())
        drift->DeleteAllRows();
    DeleteGoalRows();
    for (CListBox* list : {GetActionList(), GetDecisionList()})
        if (list != nullptr)
            list->DeleteAllRows();
    ClearFactionWindows();
    UnbindButtons();
}

// The goal boxes delete their rows only when told.
void CDiplomacyView::DeleteGoalRows() const
{
    if (CWindow* goals = FindInfoWindow(GOAL_WINDOW))
        for (const char* name : {GOALS_BY, GOALS_AT})
            if (COverlappingElementsBox* box = goals->FindOverlappingElementsBox(name))
                box->DeleteAll();
}

CWindow* CDiplomacyView::GetInfo() const
{
    return GetWindow() != nullptr ? GetWindow()->FindWindow(INFO) : nullptr;
}

CListBox* CDiplomacyView::GetCountryListBox() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(COUNTRY_LIST) : nullptr;
}

CListBox* CDiplomacyView::GetDriftList() const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(DRIFT_LIST) : nullptr;
}

CWindow* CDiplomacyView::FindInfoWindow(const char* name) const
{
    CWindow* info = GetInfo();
    return info != nullptr ? info->FindWindow(name) : nullptr;
}

// The status list in the panel; the relation list in its window.
CListBox* CDiplomacyView::FindInfoList(const char* name) const
{
    // Compared by characters, so a name from any source works. The relation list sits one window
    // deeper than the other lists of the panel.
    if (std::string_view(name) == RELATION_LIST)
    {
        CWindow* relations = FindInfoWindow(RELATION_WINDOW);
        return relations != nullptr ? relations->FindListBox(name) : nullptr;
    }
    CWindow* info = GetInfo();
    return info != nullptr ? info->FindListBox(name) : nullptr;
}

// Can be run again on the same window, since it first drops the bindings of the previous run. It
// returns false when the faction windows cannot be built, and then the buttons and the trade box
// remain unbound.
bool CDiplomacyView::Layout()
{
    UnbindButtons();
    ClearFactionWindows();
    if (!BuildFactionWindows())
        return false;
    RefreshFactionBoxes(false);
    BuildContinentButtons();
    BindButtons();
    if (CListBox* list = GetCountryListBox())
    {
        list->SetSingleChoice(true);
        list->SetScrollbarAutoHide(false);
    }
    m_TradeBox = GetWindow() != nullptr ? GetWindow()->FindCheckBox(TRADE_BOX) : nullptr;
    if (m_TradeBox != nullptr)
        m_TradeBox->AddObserver(&m_TradeGlue);
    RefreshCountryHeader();
    BuildStagedSetupControls();
    ApplyScope();
    return true;
}

void CDiplomacyView::ScopeWindow(CWindow* window)
{
    if (window != nullptr)
        window->SetTooltipScope(SCOPE);
}

void CDiplomacyView::ApplyScope() const
{
    if (CWindow* window = GetWindow())
        window->SetTooltipScope(SCOPE);
}

void CDiplomacyView::BindButtons()
{
    CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    for (const SViewButton& binding : BUTTON_BINDINGS)
    {
        const CWindow* holder = window;
        // This compares addresses, not characters, so a table entry must use the RELATION_WINDOW
        // constant itself. Such an entry is looked up through the panel; the other holders are
        // searched for from the screen's window.
        if (binding.m_Holder == RELATION_WINDOW)
            holder = FindInfoWindow(RELATION_WINDOW);
        else if (binding.m_Holder != nullptr)
            holder = window->FindWindow(binding.m_Holder);
        CButton* element = FindClickable(holder, binding.m_Name);
        // A control the layout does not have is passed over, and the rest are still bound.
        if (element == nullptr)
            continue;
        // Each glue has its own heap allocation, so the address given to the element stays valid
        // when the pointer moves into m_Glues and when that vector grows.
        auto glue = std::make_unique<CButtonObserverGlue<CDiplomacyView>>(this);
        glue->m_OnClick = binding.m_OnClick;
        element->AddObserver(glue.get());
        m_Glues.push_back({element, std::move(glue)});
    }
}

void CDiplomacyView::UnbindButtons()
{
    // The elements must still be alive here, so this has to run before their window is replaced.
    // The glues are freed only after the elements have let go of them.
    for (auto& [element, glue] : m_Glues)
        element->RemoveObserver(glue.get());
    m_Glues.clear();
    if (m_TradeBox != nullptr)
        m_TradeBox->RemoveObserver(&m_TradeGlue);
    // Cleared so that a repeated call does nothing and UpdateTradeBox skips the box until Layout
    // finds it again.
    m_TradeBox = nullptr;
}

// Whatever is tied to the old widgets is taken down before the base reload and built again only if
// that succeeds. The country rows are rebuilt even when Layout fails, but the result is true only
// if both steps worked. m_Reloading stays set for the whole exchange, including the Hide at its
// start.
bool CDiplomacyView::Reload()
{
    m_Reloading = true;
    Hide();
    ClearAlignmentMarkers();
    DeleteGoalRows();
    ClearFactionWindows();
    UnbindButtons();
    const bool reloaded = CCountryView::Reload();
    bool laidOut = false;
    if (reloaded)
    {
        RefreshAlignment();
        laidOut = Layout();
        RebuildCountryRows();
    }
    m_Reloading = false;
    return reloaded && laidOut;
}

void CDiplomacyView::Show()
{
    m_RequestDialog->Clear();
    // A single selected province with an owner makes that owner the shown country; owner index 0
    // counts as none. With any other selection the country shown last time is kept.
    if (GetShell().GetSelectionCount() == 1)
        if (const auto* province = dynamic_cast<const CProvince*>(GetShell().GetSelectedObject());
            province != nullptr && province->GetOwner().GetIndex() != 0)
            m_Selected = province->GetOwner();
    RememberSelection();
    // The list is filled only when empty, so a filter chosen earlier survives closing and opening
    // the screen.
    if (m_Countries.empty())
        ShowAll();
    CCountryView::Show();
    RefreshAlignment();
    RefreshFactionBoxes(false);
    if (CListBox* list = GetCountryListBox())
        list->Show();
    // Selected again even if unchanged, because the game may have moved on while the screen was
    // closed and Update does nothing then.
    SelectCountry(m_Selected);
    RebuildDecisionList();
    const bool staged = IsStagedSetupActive();
    for (const char* name : {ACTION_LIST, DECISION_LIST})
        if (CListBox* list = GetWindow() != nullptr ? GetWindow()->FindListBox(name) : nullptr)
            SetElementShown(list, !staged);
    BuildStagedSetupControls();
    ApplyScope();
}

// The last unit of the shell's selection; an earlier choice stays when the
// selection holds none.
void CDiplomacyView::RememberSelection()
{
    for (CSelectable* object : GetShell().GetSelection())
        if (object != nullptr && CSelectable::IsUnitType(object->GetSelectableType()))
            if (auto* unit = dynamic_cast<CUnit*>(object))
                m_RememberedUnit = CRef<CUnit>(unit);
}

void CDiplomacyView::OnClose()
{
    m_RequestDialog->Clear();
    ClearAlignmentMarkers();
    DestroyStagedSetupControls();
    // Otherwise a request left from before the close would change the country on the first Update
    // after the next opening.
    m_HasPendingSelection = false;
}

void CDiplomacyView::Update()
{
    if (!IsOpen())
        return;
    // Handled before the rest so that this frame's refreshes already use the new country. It waits
    // until now because selecting deletes the drift row whose press asked for it.
    if (m_HasPendingSelection)
    {
        // The flag is cleared before the call, so a request raised during the selection is kept
        // for the next frame.
        m_HasPendingSelection = false;
        SelectCountry(m_PendingSelection);
    }
    RefreshFactionBoxes(false);
    RefreshDriftList();
    const int hour = CCurrentGameState::Get().GetDate().GetHours();
    // The comparison is strict: with the next refresh at 268, the markers are renewed from hour
    // 269 on. The interval is read anew each time, so a changed define takes effect from the next
    // refresh.
    if (hour > m_NextAlignmentRefresh)
    {
        RefreshAlignment();
        const int interval = CDefines::GetInstance().Get(EAlignmentDefine::ALIGNMENT_INTERVAL).GetRaw();
        m_NextAlignmentRefresh = diplomacy_view::NextAlignmentRefresh(hour, interval);
    }
    PruneCountryList();
    if (CWindow* info = GetInfo())
        if (CIcon* bar = info->FindIcon("surrender_progress"))
            if (auto* progress = dynamic_cast<CProgressBar*>(bar->GetDrawingObject()))
            {
                const CCountry* selected = m_Selected.GetCountry();
                // A tag that resolves to no country counts as level 0, which shows a full bar.
                progress->SetProgress(
                    diplomacy_view::SurrenderBarValue(selected != nullptr ? selected->GetSurrenderLevel().GetRaw() : 0));
            }
    if (const CCountry* selected = m_Selected.GetCountry())
    {
        // The status panel is refreshed only when the threat from the most threatening country
        // differs from m_LastHighestThreat, not on every frame. A missing relation counts as 0.
        const CDiplomacyStatus* status = selected->GetRelation(selected->GetHighestThreat().GetIndex());
        const int threat = status != nullptr ? status->GetThreat().GetRaw() : 0;
        if (threat != m_LastHighestThreat)
            RefreshStatusPanel();
    }
    UpdateTradeBox();
    UpdateActionAndDecisionRows();
    const bool staged = IsStagedSetupActive();
    for (const char* name : RESOURCE_SORTS)
        SetElementShown(FindClickable(GetWindow(), name), !staged);
    UpdateStagedSetupControls();
}

// Checked while the computer runs the screen's area or the player's own
// flag is set; a box the player just pressed keeps its mark until the
// command has run.
void CDiplomacyView::UpdateTradeBox() const
{
    if (m_TradeBox == nullptr)
        return;
    // The window needs no null test of its own: m_TradeBox is set only when Layout found it in a
    // window, and UnbindButtons clears it before a reload.
    CGuiObject* label = GetWindow()->FindInstantTextBox(TRADE_LABEL);
    const bool staged = IsStagedSetupActive();
    SetElementShown(m_TradeBox, !staged);
    SetElementShown(label, !staged);
    if (staged)
        return;
    const CHumanPlayer* player = FindLocalPlayer(GetShell());
    const bool automated = player != nullptr && (player->GetAutomation(AUTOMATION_INDEX) == 1 || player->IsTradeAutomated());
    // The silent setters matter because this runs on every frame: a change reported to m_TradeGlue
    // would post an automation command.
    if (automated)
        m_TradeBox->SetCheckedSilently();
    else
        m_TradeBox->ResetSilently();
}

// The flag is saved and read by the daily trade, so it changes on every
// machine alike through the command.
void CDiplomacyView::OnTradeAutomationToggled(CCheckBox*)
{
    const CHumanPlayer* player = FindLocalPlayer(GetShell());
    CSession* session = GetShell().GetSession();
    if (player == nullptr || session == nullptr)
        return;
    // The new value is the opposite of the player's stored flag, not the mark on the box: a set
    // flag sends 0, a clear one 1. The flag itself is not touched here.
    session->PostCommand(std::make_unique<CSetAutomationCommand>(
        CSetAutomationCommand::ForField(CSetAutomationCommand::FIELD_TRADE, player->IsTradeAutomated() ? 0 : 1)));
}

// Under the computer only the actions and decisions lock; the rest of the
// screen stays usable.
void CDiplomacyView::ApplyAutomationLock()
{
    CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    // The window as a whole is enabled first, and only then are the two lists set, so their lock
    // is the last word.
    window->SetEnabled(true);
    const bool computer = ReadAutomation() == 1;
    for (const char* name : {ACTION_LIST, DECISION_LIST})
        if (CListBox* list = window->FindListBox(name))
            list->SetEnabled(!computer);
}

bool CDiplomacyView::ShowsCountry(const CCountryTag& country) const
{
    return country.GetIndex() == m_Selected.GetIndex();
}

void CDiplomacyView::RefreshForCountry(const CCountryTag& country, bool reset)
{
    OnCountryDiplomacyChanged(country, reset);
}

// A closed screen ignores the change, since Show refreshes these parts on opening. An open one
// reacts only to the player's country or the selected one, and rebuilds the action list only for
// the latter. With reset set, the faction sliders are reset after the boxes have been refreshed.
void CDiplomacyView::OnCountryDiplomacyChanged(const CCountryTag& country, bool reset)
{
    if (!IsOpen())
        return;
    const int index = country.GetIndex();
    if (index != GetShell().GetPlayerTag().GetIndex() && index != m_Selected.GetIndex())
        return;
    if (index == m_Selected.GetIndex())
        RebuildActionList(country);
    RefreshStagedSetupControls();
    RefreshAlignment();
    RefreshStatusPanel();
    RefreshFactionBoxes(true);
    if (reset)
        ResetFactionSliders();
}

bool CDiplomacyView::IsInStagedSetup()
{
    return IsStagedSetupActive();
}

std::size_t CDiplomacyView::GetFactionBoxCount() const
{
    return m_FactionBoxes.size();
}

CWindow* CDiplomacyView::GetFactionBoxWindow(std::size_t index) const
{
    // An index past the end gives null instead of reading outside the list.
    return index < m_FactionBoxes.size() ? m_FactionBoxes[index]->GetWindow() : nullptr;
}

std::size_t CDiplomacyView::GetContinentButtonCount() const
{
    return m_ContinentButtons.size();
}
