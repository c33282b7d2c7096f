// The leader choice of one unit and its leader rows.

#include "screens/unitpanel/leader_assignment_panel.h"

#include "application/element_tooltips.h"
#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "graphics/graphics.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/overlapping_elements_box.h"
#include "gui/window.h"
#include "institutions/leader.h"
#include "institutions/trait_gain_tracker.h"
#include "net/session.h"
#include "screens/unitpanel/trait_entry.h"
#include "screens/unitpanel/unit_panel_confirmations.h"
#include "unitcommands/leader_commands.h"
#include "units/traits.h"
#include "units/unit.h"
#include "vfs/file.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>

namespace
{
// Shared by every panel for the whole run of the program.
int g_SortMode = CLeaderAssignmentPanel::SORT_NAME;
// SortBy and ResetSort alone write the two sort values, and RebuildLeaderList reads them. An order
// picked in one panel therefore carries over to the next one opened, while a list already built
// keeps its rows until its own next rebuild.
bool g_SortReversed = false;

constexpr const char* LEADER_LIST = "leaderlist";

// KIND_OTHER falls to the default and takes a leader of any type.
bool FitsKind(const CLeader& leader, int kind)
{
    switch (kind)
    {
    case CLeaderAssignmentPanel::KIND_LAND: return leader.GetType() == CLeader::TYPE_LAND;
    case CLeaderAssignmentPanel::KIND_SEA: return leader.GetType() == CLeader::TYPE_SEA;
    case CLeaderAssignmentPanel::KIND_AIR: return leader.GetType() == CLeader::TYPE_AIR;
    default: return true;
    }
}

// One switched-on trait is enough: a leader whose first trait is off and second is on passes. A
// leader without traits is looked up under the null trait, so the filter holds an entry of its own
// for him.
bool PassesFilter(const CLeader& leader, const CTraitFlags& filter)
{
    const auto isOn = [&filter](const CTrait* trait) {
        // A trait with no entry in the filter counts as off.
        const auto found = filter.find(trait);
        return found != filter.end() && found->second;
    };
    if (leader.GetTraits().empty())
        return isOn(&CNullTrait::GetInstance());
    return std::any_of(leader.GetTraits().begin(), leader.GetTraits().end(), isOn);
}

// Whether a comes before b by the mode; equal keys keep the country's order
// (the sort is stable), so that rows do not change places at every rebuild.
bool ComesBefore(const CLeader* a, const CLeader* b, int mode)
{
    // Names run upwards and the three number modes downwards, so skill 5 comes before skill 3. The
    // comparisons are strict because std::stable_sort needs two equal leaders to answer false both
    // ways round.
    switch (mode)
    {
    case CLeaderAssignmentPanel::SORT_SKILL: return a->GetSkill() > b->GetSkill();
    case CLeaderAssignmentPanel::SORT_TRAITS: return a->GetTraits().size() > b->GetTraits().size();
    case CLeaderAssignmentPanel::SORT_RANK: return a->GetRank() > b->GetRank();
    default: return a->GetName() < b->GetName();
    }
}

const char* GetEntryWindowType(const CLeader& leader)
{
    switch (leader.GetType())
    {
    case CLeader::TYPE_SEA: return "leader_entry_naval";
    case CLeader::TYPE_AIR: return "leader_entry_air";
    default: return "leader_entry_land";
    }
}

std::string GetTraitsToGainText(const CLeader& leader)
{
    // A missing tracker and a tracker with an empty text are one case: there is no trait to gain.
    const CTraitGainTracker* tracker = leader.FindTracker();
    const std::string progress = tracker != nullptr ? tracker->GetProgressText() : std::string();
    if (progress.empty())
        return ElementTooltips::Render("NO_TRAIT_TO_GAIN_DESC");
    return ElementTooltips::Render("TO_GAIN_TRAITS_DESC") + "\n" + progress;
}

STooltip TraitTooltip(const CGuiObject& element)
{
    const CTrait& trait = CTraitEntry::FindTrait(element);
    STooltip tooltip;
    tooltip.m_Texts[0] = trait.GetName();
    tooltip.m_Texts[1] = trait.GetTooltip();
    return tooltip;
}

void SetText(CWindow* window, const char* name, const std::string& text)
{
    // The box is written only when its text differs. A null window or a missing box is passed
    // over, so callers need no test of their own.
    if (CGuiTextBox* box = window != nullptr ? window->FindTextBox(name) : nullptr)
        if (box->GetShownText() != text)
            box->SetText(text);
}

CButton* FindButton(CWindow* window, const char* name)
{
    // The cast gives null for an element that is found but is no CButton, and callers treat that
    // like a missing button.
    return window != nullptr ? dynamic_cast<CButton*>(window->FindButton(name)) : nullptr;
}

void SetEnabled(CButton* button, bool enabled)
{
    // The button already has the wanted state when IsDisabled differs from enabled, for example
    // disabled true and enabled false. Only a real change gets past this test.
    if (button == nullptr || button->IsDisabled() != enabled)
        return;
    if (enabled)
        button->Enable();
    else
        button->Disable();
}

// The rank icon's frame is the rank; rank 0 shows nothing.
void ShowRank(CWindow* window, const char* name, int rank)
{
    CIcon* icon = window != nullptr ? window->FindIcon(name) : nullptr;
    if (icon == nullptr)
        return;
    if (rank <= 0)
    {
        icon->Hide();
        return;
    }
    // Frames count from 0 and ranks from 1, so rank 3 is frame 2.
    if (icon->GetState() != rank - 1)
        icon->SetState(rank - 1);
    // In a hidden window the frame is set but the icon is not shown. The Update methods call this
    // again, and the icon comes up with the first call that finds the window visible.
    if (window->IsVisible())
        icon->Show();
}

CSession* SessionOf(const CInGameIdler& shell)
{
    return shell.GetSession();
}

// The null test matters when a lookup by name found nothing: without it a null element would match
// the missing one.
bool SameElement(const CGuiObject* element, const CGuiObject* named)
{
    return element != nullptr && element == named;
}
} // namespace

// The picture name becomes a path: "abc" gives "gfx/pictures/portraits/abc.tga". When the picture
// can't be used the icon keeps the image it had, but it is still shown.
void ShowLeaderPortrait(CInGameIdler& shell, CIcon* photo, const CLeader& leader)
{
    CGraphics* graphics = shell.GetGui() != nullptr ? shell.GetGui()->GetGraphics() : nullptr;
    if (photo == nullptr || graphics == nullptr)
        return;
    const std::string& picture = leader.GetPicture();
    const std::string texture = CLeaderAssignmentPanel::PORTRAIT_FOLDER + picture + ".tga";
    // The name is tested first, so the file lookup runs only for a plain name, one that can't lead
    // out of the portrait folder.
    if (CVirtualFileSystem::IsPlainName(picture) && CFile::Exists(texture))
        photo->ReplaceObject(
            graphics->CreateAnimated2dObject(CLeaderAssignmentPanel::PORTRAIT_SPRITE, texture, nullptr));
    photo->Show();
}

void FillTraitBox(CInGameIdler& shell, COverlappingElementsBox* box, const CLeader& leader)
{
    if (box == nullptr)
        return;
    box->DeleteAll();
    for (const CTrait* trait : leader.GetTraits())
        box->Append(new CTraitEntry(shell, *trait), false);
    // The rows are appended first and laid out once here, after the last of them.
    box->Relayout();
}

// Name, skill, traits and portrait are filled in here once, and Update later renews only the rank
// and the assign button. The id is kept beside the reference so that RebuildLeaderList can match
// the row without reaching for the leader.
CLeaderAssignmentEntry::CLeaderAssignmentEntry(CLeaderAssignmentPanel& panel, CInGameIdler& shell, CLeader& leader,
                                               CUnit& unit, const std::string& windowType)
    : CStandardlistboxItem(shell.GetGui(), shell.GetRootWindow(), windowType), m_Leader(&leader),
      m_LeaderId(leader.GetId()), m_Unit(&unit), m_Panel(panel), m_Shell(shell), m_PromoteGlue(this),
      m_DemoteGlue(this), m_AssignGlue(this)
{
    if (m_Window == nullptr)
        return;
    SetText(m_Window, "leader_name", leader.GetName());
    SetText(m_Window, "leader_skill", std::to_string(leader.GetSkill()));
    ShowRank(m_Window, "leader_rank", leader.GetRank());
    // The handlers are set before Connect hands the glues to the buttons, so no click can meet a
    // glue without one.
    m_PromoteGlue.m_OnClick = &CLeaderAssignmentEntry::OnPromote;
    m_DemoteGlue.m_OnClick = &CLeaderAssignmentEntry::OnDemote;
    m_AssignGlue.m_OnClick = &CLeaderAssignmentEntry::OnAssign;
    Connect("promote", m_PromoteGlue, true);
    Connect("demote", m_DemoteGlue, true);
    Connect("leader_button", m_AssignGlue, true);
    SetEnabled(FindButton(m_Window, "leader_button"), unit.CanAssignLeader(true, leader));
    FillTraitBox(shell, m_Window->FindOverlappingElementsBox("leader_traits"), leader);
    ShowLeaderPortrait(shell, m_Window->FindIcon("photo"), leader);
}

// The buttons hold plain pointers to glues that are members of this row, so they are detached
// before those members go. Connect looks each button up again by name, which needs the window to
// be still there.
CLeaderAssignmentEntry::~CLeaderAssignmentEntry()
{
    if (m_Window == nullptr)
        return;
    Connect("promote", m_PromoteGlue, false);
    Connect("demote", m_DemoteGlue, false);
    Connect("leader_button", m_AssignGlue, false);
    if (COverlappingElementsBox* traits = m_Window->FindOverlappingElementsBox("leader_traits"))
        traits->DeleteAll();
}

CLeader* CLeaderAssignmentEntry::GetLeader() const
{
    return m_Leader.Get();
}

void CLeaderAssignmentEntry::Connect(const char* name, CButtonObserverGlue<CLeaderAssignmentEntry>& glue, bool attach)
{
    CButton* button = FindButton(m_Window, name);
    if (button == nullptr)
        return;
    if (attach)
        button->AddObserver(&glue);
    else
        button->RemoveObserver(&glue);
}

void CLeaderAssignmentEntry::Update()
{
    // The references are asked anew at each update, since the leader or the unit may be gone while
    // the row still stands. The row then stays as it last looked.
    const CLeader* leader = m_Leader.Get();
    const CUnit* unit = m_Unit.Get();
    if (leader == nullptr || unit == nullptr || m_Window == nullptr)
        return;
    ShowRank(m_Window, "leader_rank", leader->GetRank());
    SetEnabled(FindButton(m_Window, "leader_button"), unit->CanAssignLeader(true, *leader));
}

// A row whose unit or leader is gone still posts: the command's own test
// decides.
void CLeaderAssignmentEntry::OnAssign()
{
    CUnit* unit = m_Unit.Get();
    // Only the leader may be null here, and he is passed on as null. The command takes the unit by
    // reference, so without a unit or a session nothing is posted.
    if (CSession* session = SessionOf(m_Shell); session != nullptr && unit != nullptr)
        session->PostCommand(std::make_unique<CAssignLeaderCommand>(*unit, m_Leader.Get(), true));
    // Close only hides the windows and deletes no rows, so this row and its glue outlive the click
    // that is still running in them.
    m_Panel.Close();
}

// The panel stays open, unlike after an assignment. The new rank appears through Update once the
// command has run, but the row keeps its place until the list is rebuilt, even when the sort is by
// rank.
void CLeaderAssignmentEntry::OnPromote()
{
    if (CLeader* leader = m_Leader.Get(); leader != nullptr && SessionOf(m_Shell) != nullptr)
        SessionOf(m_Shell)->PostCommand(std::make_unique<CPromoteLeaderCommand>(*leader, false, 1));
}

void CLeaderAssignmentEntry::OnDemote()
{
    // The second argument is the direction: true demotes, false promotes.
    if (CLeader* leader = m_Leader.Get(); leader != nullptr && SessionOf(m_Shell) != nullptr)
        SessionOf(m_Shell)->PostCommand(std::make_unique<CPromoteLeaderCommand>(*leader, true, 1));
}

// The order of the steps matters: the window must exist before its buttons are bound and filled,
// and the filter must be loaded before the list is built from it. The main window is shown last,
// when everything in it is in place.
CLeaderAssignmentPanel::CLeaderAssignmentPanel(CUnit& unit, CInGameIdler& shell)
    : m_Unit(&unit), m_Shell(shell), m_LeaderKind(GetLeaderKind(unit)), m_AutoAssignGlue(this)
{
    // GetLeader returns a reference even for a unit without a leader, so IsValid decides. The
    // reference is set only here and does not follow a later change of the unit's leader.
    if (unit.GetLeader().IsValid())
        m_CurrentLeader = CRef<CLeader>(&unit.GetLeader());
    if (shell.GetGui() != nullptr)
        m_Window = shell.GetGui()->CreateWindowIn(WINDOW_TYPE, shell.GetRootWindow());
    BindButtons(true);
    ShowCurrentLeader(unit);
    if (CCheckBox* box = m_Window != nullptr ? m_Window->FindCheckBox("auto_assign") : nullptr)
    {
        // BindButtons has already attached the observer, so the box is set silently. A
        // notification would post a toggle and flip the player's automation just by opening the
        // panel.
        const CCountry* player = CCurrentGameState::Get().GetLocalTag().GetCountry();
        if (player != nullptr && player->GetAutomation(AUTOMATION_ASSIGN_LEADERS))
            box->SetCheckedSilently();
        else
            box->ResetSilently();
    }
    // The filter window is made before the filter is loaded, because LoadTraitFilter ends by
    // showing the states in it.
    m_FilterWindow = std::make_unique<CTraitFilterWindow>(shell, *this, m_LeaderKind);
    LoadTraitFilter();
    RebuildLeaderList();
    m_FilterWindow->Hide();
    if (m_Window != nullptr)
    {
        m_Window->Show();
        m_Window->BringToFront();
    }
}

// The filter is saved here as well as in Close, so a panel that goes without having been closed
// keeps its choices too.
CLeaderAssignmentPanel::~CLeaderAssignmentPanel()
{
    SaveTraitFilter();
    // The filter window was given a reference to this panel, so it goes first, also when the main
    // window was never created.
    m_FilterWindow.reset();
    if (m_Window == nullptr)
        return;
    // The buttons point to glues owned by m_Glues and must let go of them while the window can
    // still be searched by name.
    BindButtons(false);
    if (CListBox* list = GetLeaderList())
        list->DeleteAllRows();
    // The trait rows are emptied out while the window that holds their box still exists.
    if (COverlappingElementsBox* traits = m_Window->FindOverlappingElementsBox("selected_leader_traits"))
        traits->DeleteAll();
    m_Window->Hide();
    m_Window->Destroy();
}

// Called once with true by the constructor and once with false by the destructor. The table pairs
// each button name with its click handler, and its order is also the order of m_Glues.
void CLeaderAssignmentPanel::BindButtons(bool attach)
{
    if (m_Window == nullptr)
        return;
    using FHandler = void (CLeaderAssignmentPanel::*)();
    static const std::pair<const char*, FHandler> HANDLERS[] = {
        {"back_button", &CLeaderAssignmentPanel::OnBack},
        {"noleader_button", &CLeaderAssignmentPanel::OnNoLeader},
        {"removeall_button", &CLeaderAssignmentPanel::OnRemoveAll},
        {"promote", &CLeaderAssignmentPanel::OnPromote},
        {"demote", &CLeaderAssignmentPanel::OnDemote},
        {"sort_name", &CLeaderAssignmentPanel::OnSortByName},
        {"sort_skill", &CLeaderAssignmentPanel::OnSortBySkill},
        {"sort_traits", &CLeaderAssignmentPanel::OnSortByTraits},
        {"sort_rank", &CLeaderAssignmentPanel::OnSortByRank},
        {"filter_traits", &CLeaderAssignmentPanel::ToggleTraitFilterWindow},
    };
    if (attach)
        for (const auto& [name, handler] : HANDLERS)
        {
            auto glue = std::make_unique<CButtonObserverGlue<CLeaderAssignmentPanel>>(this);
            glue->m_OnClick = handler;
            // Only the filter button also listens to the right button, which turns every trait on.
            if (handler == &CLeaderAssignmentPanel::ToggleTraitFilterWindow)
                glue->m_OnRightClicked = &CLeaderAssignmentPanel::OnFilterTraitsSecondary;
            if (CButton* button = FindButton(m_Window, name))
                button->AddObserver(glue.get());
            // The glue is stored even when its button was not found. Detaching pairs m_Glues[n]
            // with HANDLERS[n], so skipping one would shift all later pairs.
            m_Glues.push_back(std::move(glue));
        }
    else
        for (std::size_t n = 0; n < m_Glues.size() && n < std::size(HANDLERS); ++n)
            if (CButton* button = FindButton(m_Window, HANDLERS[n].first))
                button->RemoveObserver(m_Glues[n].get());
    if (CCheckBox* box = m_Window->FindCheckBox("auto_assign"))
    {
        // Checking and unchecking lead to the same handler, because the command is a toggle.
        m_AutoAssignGlue.m_OnCheck = &CLeaderAssignmentPanel::OnAutoAssign;
        m_AutoAssignGlue.m_OnUncheck = &CLeaderAssignmentPanel::OnAutoAssign;
        if (attach)
            box->AddObserver(&m_AutoAssignGlue);
        else
            box->RemoveObserver(&m_AutoAssignGlue);
    }
}

// Fills the head of the panel from the leader the unit has at opening. A unit without one still
// gives a leader object, whose name, skill and traits are shown, while the promotion buttons are
// switched off.
void CLeaderAssignmentPanel::ShowCurrentLeader(const CUnit& unit)
{
    if (m_Window == nullptr)
        return;
    const CLeader& leader = unit.GetLeader();
    SetText(m_Window, "selected_leader_name", leader.GetName());
    SetText(m_Window, "selected_leader_skill", std::to_string(leader.GetSkill()));
    FillTraitBox(m_Shell, m_Window->FindOverlappingElementsBox("selected_leader_traits"), leader);
    const bool real = leader.IsValid();
    if (real)
        ShowLeaderPortrait(m_Shell, m_Window->FindIcon("selected_photo"), leader);
    SetEnabled(FindButton(m_Window, "promote"), real);
    SetEnabled(FindButton(m_Window, "demote"), real);
    if (real)
        ShowRank(m_Window, "selected_leader_rank", leader.GetRank());
    else
        ShowRequiredRank(unit);
}

// A leaderless army shows the rank its level asks for; any other leaderless
// unit shows none.
void CLeaderAssignmentPanel::ShowRequiredRank(const CUnit& unit) const
{
    // An army of level 1 shows rank 4, one of level 4 shows rank 1. From level 5 on the result is
    // 0 or less, which ShowRank turns into a hidden icon.
    const int rank = unit.IsLand() ? 5 - unit.GetLevel() : 0;
    ShowRank(m_Window, "selected_leader_rank", rank);
}

CUnit* CLeaderAssignmentPanel::GetUnit() const
{
    return m_Unit.Get();
}

CLeader* CLeaderAssignmentPanel::GetCurrentLeader() const
{
    return m_CurrentLeader.Get();
}

// The tests run in order, so a unit that answers to air is never asked about land or sea.
int CLeaderAssignmentPanel::GetLeaderKind(const CUnit& unit)
{
    if (unit.IsAir())
        return KIND_AIR;
    if (unit.IsLand())
        return KIND_LAND;
    return unit.IsNaval() ? KIND_SEA : KIND_OTHER;
}

// Collects, sorts and then turns the list round if asked. It reads nothing from a panel, so unit,
// filter and order all come from the caller. A unit whose owner has no country gives an empty
// list.
std::vector<CLeader*> CLeaderAssignmentPanel::ListLeaders(const CUnit& unit, const CTraitFlags& filter, int mode,
                                                          bool reverse)
{
    std::vector<CLeader*> leaders;
    const CCountry* owner = unit.GetOwner().GetCountry();
    if (owner == nullptr)
        return leaders;
    const int kind = GetLeaderKind(unit);
    // Leaders of rank 0 are left out, and so are those who lead another unit. The unit's own
    // leader stays in, provided he fits the kind and the filter.
    for (CLeader* leader : owner->GetLeaders())
        if (leader != nullptr && leader->GetRank() != 0 && FitsKind(*leader, kind) &&
            (leader->GetUnit() == nullptr || leader->GetUnit() == &unit) && PassesFilter(*leader, filter))
            leaders.push_back(leader);
    std::stable_sort(leaders.begin(), leaders.end(),
                     [mode](const CLeader* a, const CLeader* b) { return ComesBefore(a, b, mode); });
    // Turning the finished list round also turns leaders with equal keys: with equal skills, the
    // one later in the country's order now comes first.
    if (reverse)
        std::reverse(leaders.begin(), leaders.end());
    return leaders;
}

int CLeaderAssignmentPanel::GetSortMode()
{
    return g_SortMode;
}

bool CLeaderAssignmentPanel::IsSortReversed()
{
    return g_SortReversed;
}

void CLeaderAssignmentPanel::ResetSort()
{
    g_SortMode = SORT_NAME;
    g_SortReversed = false;
}

CListBox* CLeaderAssignmentPanel::GetLeaderList() const
{
    return m_Window != nullptr ? m_Window->FindListBox(LEADER_LIST) : nullptr;
}

bool CLeaderAssignmentPanel::IsWindowVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

bool CLeaderAssignmentPanel::IsTraitOn(const CTrait& trait) const
{
    const auto found = m_Filter.find(&trait);
    return found != m_Filter.end() && found->second;
}

// Renews ranks and assign buttons but adds, drops and moves no rows; that is left to
// RebuildLeaderList. When the leader taken at opening is gone, the head falls back to the required
// rank.
void CLeaderAssignmentPanel::Update()
{
    const CUnit* unit = m_Unit.Get();
    if (m_Window == nullptr || unit == nullptr)
        return;
    if (const CLeader* leader = GetCurrentLeader(); leader != nullptr && leader->IsValid())
        ShowRank(m_Window, "selected_leader_rank", leader->GetRank());
    else
        ShowRequiredRank(*unit);
    if (CListBox* list = GetLeaderList())
        for (CStandardlistboxItem* row : list->GetOptions())
            row->Update();
    // Asked after the refresh, and only for a visible window, so a panel already hidden is not
    // closed and saved again at every update.
    if (IsWindowVisible() && m_Shell.IsUnitPanelLocked())
        Close();
}

// Turns the present rows into the wanted list in place, so that rows of leaders who stay are kept
// instead of built anew. With rows 1 2 3 and wanted leaders 3 1, row 3 is moved before row 1, row
// 1 then fits, and row 2 is left at the end and deleted.
void CLeaderAssignmentPanel::RebuildLeaderList()
{
    CUnit* unit = m_Unit.Get();
    CListBox* list = GetLeaderList();
    if (unit == nullptr || list == nullptr)
        return;
    const std::vector<CLeader*> leaders = ListLeaders(*unit, m_Filter, g_SortMode, g_SortReversed);
    for (std::size_t at = 0; at < leaders.size(); ++at)
    {
        const CListBox::TRows& rows = list->GetOptions();
        CStandardlistboxItem* here = at < rows.size() ? rows[at] : nullptr;
        // Rows are matched by the stored id, which works even when a row's leader is gone.
        const auto shows = [&leaders, at](const CStandardlistboxItem* row) {
            const auto* entry = dynamic_cast<const CLeaderAssignmentEntry*>(row);
            return entry != nullptr && entry->GetLeaderId() == leaders[at]->GetId();
        };
        if (here != nullptr && shows(here))
            continue;
        // Everything before this position is already right, so the search starts here. The min
        // keeps the start within the rows when the list is shorter than the position.
        const auto later = std::find_if(rows.begin() + static_cast<std::ptrdiff_t>(std::min(at, rows.size())),
                                        rows.end(), shows);
        CStandardlistboxItem* row = nullptr;
        if (later != rows.end())
        {
            // The pointer is taken before the removal, which makes the iterator unusable. The row
            // is put back below, so it has to survive being removed.
            row = *later;
            list->RemoveRow(row, false);
        }
        else
            row = new CLeaderAssignmentEntry(*this, m_Shell, *leaders[at], *unit, GetEntryWindowType(*leaders[at]));
        if (here != nullptr)
            list->InsertRowBefore(row, here);
        else
            list->AddRow(row, false);
    }
    // The first rows now match the wanted leaders one by one, so whatever follows them is surplus.
    // The count is tested first because with no surplus there is no row at that index.
    if (static_cast<std::size_t>(list->GetRowCount()) > leaders.size())
        list->DeleteRowsFrom(list->GetOptions()[leaders.size()]);
    list->Relayout();
}

void CLeaderAssignmentPanel::LoadTraitFilter()
{
    // Old entries are dropped first, so none survives that the stored filter doesn't name. Units
    // of no kind have no stored filter and start with every trait of the database on.
    m_Filter.clear();
    if (m_LeaderKind == KIND_OTHER)
        for (const CTrait* trait : CTraitDataBase::GetInstance().GetEntries())
            m_Filter[trait] = true;
    else
        CCurrentGameState::Get().RestoreTraitFilter(m_Filter, m_LeaderKind);
    ShowFilterStates();
}

// Units of no kind store nothing: their filter starts with every trait.
void CLeaderAssignmentPanel::SaveTraitFilter()
{
    if (m_LeaderKind != KIND_OTHER)
        CCurrentGameState::Get().StoreTraitFilter(m_LeaderKind, m_Filter);
}

void CLeaderAssignmentPanel::ShowFilterStates()
{
    if (m_FilterWindow != nullptr)
        m_FilterWindow->ShowStates();
}

void CLeaderAssignmentPanel::SelectAllTraitFilters()
{
    for (const CTrait* trait : CTraitDataBase::GetInstance().GetEntries())
        m_Filter[trait] = true;
    ShowFilterStates();
    RebuildLeaderList();
}

// Changes one entry and does not tell the filter window, unlike the two methods that change many
// traits at once and show the states again.
void CLeaderAssignmentPanel::SetTraitFilter(const CTrait& trait, bool on)
{
    m_Filter[&trait] = on;
    RebuildLeaderList();
}

// Works as a switch. With three traits on, choosing the first leaves only that one on; choosing it
// again finds no other on and turns all three back on.
void CLeaderAssignmentPanel::SoloTraitFilter(const CTrait& trait)
{
    // This has to be known before the loop starts to overwrite the same entries.
    const bool othersOn = std::any_of(m_Filter.begin(), m_Filter.end(), [&trait](const auto& entry) {
        return entry.first != &trait && entry.second;
    });
    for (auto& entry : m_Filter)
        entry.second = !othersOn || entry.first == &trait;
    // The loop reaches only entries that exist, so a trait not yet in the filter is added here.
    if (othersOn)
        m_Filter[&trait] = true;
    ShowFilterStates();
    RebuildLeaderList();
}

void CLeaderAssignmentPanel::ToggleTraitFilterWindow()
{
    if (m_FilterWindow == nullptr)
        return;
    if (m_FilterWindow->IsVisible())
        m_FilterWindow->Hide();
    else
        m_FilterWindow->Show();
}

// Hides the windows but destroys nothing, because it runs inside click handlers of the panel's own
// buttons and rows.
void CLeaderAssignmentPanel::Close()
{
    SaveTraitFilter();
    if (m_FilterWindow != nullptr)
        m_FilterWindow->Hide();
    if (m_Window != nullptr)
        m_Window->Hide();
}

void CLeaderAssignmentPanel::OnBack()
{
    Close();
}

// A null leader in the assign command leaves the unit without one.
void CLeaderAssignmentPanel::OnNoLeader()
{
    CUnit* unit = m_Unit.Get();
    if (unit != nullptr && m_Shell.GetSession() != nullptr)
        m_Shell.GetSession()->PostCommand(
            std::make_unique<CAssignLeaderCommand>(*unit, nullptr, true));
    Close();
}

// Nothing is removed here. The confirmation is handed to the shell and gets no reference to this
// panel, so it does not depend on the panel that closes now.
void CLeaderAssignmentPanel::OnRemoveAll()
{
    if (m_Shell.GetGui() != nullptr)
        m_Shell.AddUpdateable(new CConfirmRemoveAll(m_Shell, *m_Shell.GetGui()));
    Close();
}

// Acts on the leader taken at opening; with none, or without a session, nothing is posted. The
// flag is false for a promotion and true for a demotion.
void CLeaderAssignmentPanel::PostPromotion(bool upper)
{
    CLeader* leader = GetCurrentLeader();
    if (leader != nullptr && leader->IsValid() && m_Shell.GetSession() != nullptr)
        m_Shell.GetSession()->PostCommand(std::make_unique<CPromoteLeaderCommand>(*leader, upper, 1));
}

void CLeaderAssignmentPanel::OnPromote()
{
    PostPromotion(false);
}

void CLeaderAssignmentPanel::OnDemote()
{
    PostPromotion(true);
}

// From name, unreversed, a click on name reverses the list; a click on skill then sorts by skill
// unreversed, and a second one reverses that.
void CLeaderAssignmentPanel::SortBy(int mode)
{
    // The old mode is compared before it is overwritten; after that the two would always be equal.
    g_SortReversed = g_SortMode == mode && !g_SortReversed;
    g_SortMode = mode;
    RebuildLeaderList();
}

void CLeaderAssignmentPanel::OnFilterTraitsSecondary(CButton*)
{
    SelectAllTraitFilters();
}

// The command names the local player's country and not the unit, so the box acts for the whole
// country.
void CLeaderAssignmentPanel::OnAutoAssign()
{
    if (m_Shell.GetSession() != nullptr)
        m_Shell.GetSession()->PostCommand(
            std::make_unique<CToggleAutoAssignLeadersCommand>(CCurrentGameState::Get().GetLocalTag()));
}

// A hidden filter window owns nothing, so its elements count only while it is open.
bool CLeaderAssignmentPanel::OwnsElement(const CGuiObject* element) const
{
    if (element == nullptr)
        return false;
    if (m_Window != nullptr && (m_Window == element || m_Window->IsSame(element)))
        return true;
    return m_FilterWindow != nullptr && m_FilterWindow->IsVisible() && m_FilterWindow->Contains(element);
}

// Looks in three places in turn: the open filter window, the rows of the list, then the head of
// the panel. The rows come before the head because both use the names "gaintrait_info" and
// "trait_icon".
STooltip CLeaderAssignmentPanel::GetTooltip(const CGuiObject* element) const
{
    if (element == nullptr)
        return {};
    if (m_FilterWindow != nullptr && m_FilterWindow->IsVisible() && m_FilterWindow->Contains(element))
    {
        STooltip tooltip;
        const CTraitFilterEntry* row = m_FilterWindow->FindRow(element);
        if (row != nullptr && row->GetWindow() != nullptr &&
            SameElement(element, row->GetWindow()->FindCheckBox("background")))
        {
            tooltip.m_Texts[0] = row->GetTrait().GetTooltip();
            tooltip.m_Texts[1] = ElementTooltips::Render("TRAIT_FILTER_ENTRY_DESC");
        }
        // Inside the filter window the search ends even with an empty tooltip, so that nothing of
        // the panel answers for it.
        return tooltip;
    }
    STooltip tooltip = GetRowTooltip(element);
    if (!tooltip.m_Texts[0].empty() || !tooltip.m_Texts[1].empty())
        return tooltip;
    tooltip = STooltip();
    const std::string& name = element->GetName();
    const CLeader* current = GetCurrentLeader();
    // The null leader stands in when there is no current one, so the texts below can be asked for
    // without a test.
    const CLeader& leader = current != nullptr ? *current : CNullLeader::GetInstance();
    if (name == "gaintrait_info")
        tooltip.m_Texts[0] = GetTraitsToGainText(leader);
    else if (name == "selected_photo")
        tooltip.m_Texts[0] = leader.GetTooltip();
    else if (name == "trait_icon")
        return TraitTooltip(*element);
    else if (name == "filter_traits")
        tooltip.m_Texts[0] = ElementTooltips::Render("TRAIT_FILTER_DESC");
    return tooltip;
}

// The first row that contains the element answers for it. An empty result means that no row had a
// text, and GetTooltip then goes on to the head of the panel.
STooltip CLeaderAssignmentPanel::GetRowTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    const CListBox* list = GetLeaderList();
    if (list == nullptr)
        return tooltip;
    for (const CStandardlistboxItem* row : list->GetOptions())
    {
        if (!row->ContainsObject(element))
            continue;
        const auto* entry = dynamic_cast<const CLeaderAssignmentEntry*>(row);
        const CLeader* leader = entry != nullptr ? entry->GetLeader() : nullptr;
        if (leader == nullptr)
            return tooltip;
        const std::string& name = element->GetName();
        if (name == "gaintrait_info")
            tooltip.m_Texts[0] = GetTraitsToGainText(*leader);
        else if (name == "trait_icon")
            return TraitTooltip(*element);
        else if (name == "photo")
            tooltip.m_Texts[0] = leader->GetTooltip();
        return tooltip;
    }
    return tooltip;
}
