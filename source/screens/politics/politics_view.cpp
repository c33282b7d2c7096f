// The politics screen: its elements, show, reload, the frame's update, the
// choosers, the confirmations, the command buttons and the tooltips.

#include "screens/politics/politics_view.h"

#include "application/in_game_idler.h"
#include "commands/government_commands.h"
#include "commands/minister_law_commands.h"
#include "commands/rebel_commands.h"
#include "commands/vassal_commands.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/government_position.h"
#include "institutions/law.h"
#include "institutions/minister.h"
#include "institutions/occupation_policy.h"
#include "institutions/strategic_warfare.h"
#include "map/province.h"
#include "rules/defines.h"
#include "screens/minister_item.h"
#include "screens/politics/politics_dialogs.h"
#include "screens/politics/politics_elements.h"
#include "screens/politics/politics_figures.h"
#include "screens/politics/politics_rows.h"
#include "screens/top_bar_figures.h"
#include "text/localised_text.h"

#include <algorithm>
#include <string_view>

namespace
{
// Runs the politics screen: a table binds its buttons to view methods, Show resets and refills the
// lists, and Update refreshes what can change from frame to frame. Choices travel from a row to
// the view, then to a command or a confirmation dialog, and the result is read back from the game
// on a later frame. Releasing a puppet and liberating a country also leave a pending mark that
// holds their button off until the outcome is known. Observers are tied to the window's elements,
// so they must be removed before the window is reloaded or destroyed.
struct SViewButton
{
    // Null means the view's own window; otherwise this names the sub-window to search.
    const char* m_Window;
    const char* m_Name;
    void (CPoliticsView::*m_OnClick)();
};

// The window column is needed because names repeat: both selection windows have a "back_button"
// and the three choosers a "cancel". An element the layout lacks is skipped when the table is
// bound.
constexpr SViewButton BUTTON_BINDINGS[] = {
    {nullptr, CPoliticsView::CREATE_PUPPET, &CPoliticsView::OpenPuppetList},
    {nullptr, CPoliticsView::LIBERATE, &CPoliticsView::OpenLiberationList},
    {nullptr, CPoliticsView::MOBILIZE, &CPoliticsView::OnMobilize},
    {nullptr, CPoliticsView::DEMOBILIZE, &CPoliticsView::OnDemobilize},
    {nullptr, CPoliticsView::REVOLT, &CPoliticsView::OnRevolt},
    {CPoliticsView::PUPPET_SELECT, "back_button", &CPoliticsView::OnBack},
    {CPoliticsView::LIBERATE_SELECT, "back_button", &CPoliticsView::OnBack},
    {CPoliticsView::MINISTER_CHOOSER, "cancel", &CPoliticsView::CloseMinisterChooser},
    {CPoliticsView::LAW_CHOOSER, "cancel", &CPoliticsView::CloseLawChooser},
    {CPoliticsView::POLICY_CHOOSER, "cancel", &CPoliticsView::ClosePolicyChooser},
};

// The windows Show closes. The warfare window is also looked up as a sub-window but is not listed,
// as its figures belong to the screen's normal state.
constexpr const char* SUB_WINDOWS[] = {CPoliticsView::MINISTER_CHOOSER, CPoliticsView::LAW_CHOOSER,
                                       CPoliticsView::POLICY_CHOOSER, CPoliticsView::PUPPET_SELECT,
                                       CPoliticsView::LIBERATE_SELECT};


std::string Render(const char* key)
{
    return top_bar_figures::RenderText(CLocalisedText(key));
}

// An omitted second text stays empty. GetTooltip takes two empty texts to mean that there was no
// match.
STooltip Texts(std::string first, std::string second = std::string())
{
    STooltip tooltip;
    tooltip.m_Texts[0] = std::move(first);
    tooltip.m_Texts[1] = std::move(second);
    return tooltip;
}


void SetShown(CButton* button, bool shown)
{
    if (button != nullptr)
        SetElementShown(button, shown);
}


// The first row that contains the element ends the search. If that row is of another type than
// TRow the result is null, just as when no row matches.
template <typename TRow> TRow* RowOf(const CListBox* list, const CGuiObject* element)
{
    if (list == nullptr || element == nullptr)
        return nullptr;
    for (CStandardlistboxItem* row : list->GetOptions())
        if (row != nullptr && row->ContainsObject(element))
            return dynamic_cast<TRow*>(row);
    return nullptr;
}

bool OffersCountry(const std::vector<CCountryTag>& offered, const CCountryTag& tag)
{
    return std::find(offered.begin(), offered.end(), tag) != offered.end();
}
} // namespace

// The base class makes the window first, so the elements can be looked up here. The view starts
// hidden and listens to the session only once it is set up.
CPoliticsView::CPoliticsView(CInGameIdler& shell) : CCountryView(shell, WINDOW_TYPE, BACKGROUND_TYPE, AUTOMATION_INDEX)
{
    BuildElements();
    BindPopularityChart();
    UpdateOrganisationChart();
    BuildPopularityLegend();
    Hide();
    ListenToCommands();
}

CPoliticsView::~CPoliticsView()
{
    // The glues die with this object's members, before the base class is destroyed, so the
    // elements must forget them here or they would keep dangling pointers.
    UnbindButtons();
}

// The session tells of every puppet creation and liberation that ran or
// was refused: either ends the mark of the one this screen posted.
void CPoliticsView::ListenToCommands()
{
    CSession* session = GetShell().GetSession();
    // Without a session no outcome is reported, and a mark then ends only through the checks in
    // UpdatePendingMarks.
    if (session == nullptr)
        return;
    m_Listener = std::make_shared<CSession::SCommandListener>();
    // The handler holds a bare pointer to the view, so it must not be called once the view is
    // gone.
    m_Listener->m_Executed = [this](const CCommand& command) { OnCommandDone(command); };
    // A refused command must clear the mark too, or the button would stay off although nothing is
    // under way.
    m_Listener->m_Refused = m_Listener->m_Executed;
    session->AddCommandListener(m_Listener);
}

// Clears a pending mark when the reported command is the one it stands for. In both commands the
// from side is the country brought back and the to side is the one that asked. This does not
// depend on the screen being open, unlike the checks in Update.
void CPoliticsView::OnCommandDone(const CCommand& command)
{
    const CCountryTag player = GetShell().GetPlayerTag();
    if (const auto* vassal = dynamic_cast<const CCreateVassalCommand*>(&command))
    {
        // Both sides must match: another country's command, or one for a different target, leaves
        // the mark alone. The empty tag means that nothing is pending.
        if (vassal->GetFrom() == m_PendingPuppet && vassal->GetTo() == player)
            m_PendingPuppet = CCountryTag();
    }
    else if (const auto* liberation = dynamic_cast<const CLiberateCountryCommand*>(&command))
    {
        if (liberation->GetFrom() == m_PendingLiberation && liberation->GetTo() == player)
            m_PendingLiberation = CCountryTag();
    }
}

// Null covers a missing main window as well as a missing sub-window, so callers need a single
// check.
CWindow* CPoliticsView::FindSubWindow(const char* name) const
{
    return GetWindow() != nullptr ? GetWindow()->FindWindow(name) : nullptr;
}

// A null window name searches the main window, the same convention as in the button table.
CListBox* CPoliticsView::FindList(const char* window, const char* name) const
{
    const CWindow* holder = window == nullptr ? GetWindow() : FindSubWindow(window);
    return holder != nullptr ? holder->FindListBox(name) : nullptr;
}

CButton* CPoliticsView::FindViewButton(const char* name) const
{
    return politics::FindClickable(GetWindow(), name);
}

void CPoliticsView::BuildElements()
{
    // Removing old bindings first keeps a repeated call from registering a second observer, which
    // would make one click act twice. After Reload has already unbound them, this finds nothing to
    // do.
    UnbindButtons();
    BindButtons();
    BuildCabinetLists();
}

void CPoliticsView::BindButtons()
{
    for (const SViewButton& binding : BUTTON_BINDINGS)
    {
        const CWindow* holder = binding.m_Window == nullptr ? GetWindow() : FindSubWindow(binding.m_Window);
        CButton* element = politics::FindClickable(holder, binding.m_Name);
        if (element == nullptr)
            continue;
        auto glue = std::make_unique<CButtonObserverGlue<CPoliticsView>>(this);
        glue->m_OnClick = binding.m_OnClick;
        element->AddObserver(glue.get());
        // The element is stored beside its glue so that UnbindButtons can undo exactly this
        // pairing. The glue lives on the heap, so the address the element holds stays the same
        // when the vector grows or the pointer is moved.
        m_Glues.push_back({element, std::move(glue)});
    }
}

// The elements are dereferenced, so they must still exist: call this before their window goes.
// Only after the observers are removed may clear() destroy the glues.
void CPoliticsView::UnbindButtons()
{
    for (auto& [element, glue] : m_Glues)
        element->RemoveObserver(glue.get());
    m_Glues.clear();
}

// Everything that points into the old window is dropped before the base class reloads: first the
// observers, then the chart pointer. If the reload fails, the view is left unbound and without a
// chart. The session listener is not tied to the window, so it is kept and must not be added again
// here.
bool CPoliticsView::Reload()
{
    Hide();
    UnbindButtons();
    m_Chart = nullptr;
    const bool reloaded = CCountryView::Reload();
    if (reloaded)
    {
        BuildElements();
        BindPopularityChart();
        UpdateOrganisationChart();
        BuildPopularityLegend();
    }
    return reloaded;
}

// Opens the screen and also returns an open one to its starting state, which is how the puppet and
// liberation questions use it. Choosers close, the cabinet returns, and the law and policy lists
// are built anew from the game.
void CPoliticsView::Show()
{
    CCountryView::Show();
    RefreshMinisterRows();
    UpdatePopularityChart();
    UpdateOrganisationChart();
    // This comes after the base class has shown the window, so that a chooser left open earlier
    // does not appear with it.
    HideSubWindows();
    // OpenMinisterChooser hides both cabinet lists, so they have to be shown again in case the
    // screen was left with that chooser open.
    if (CListBox* first = FindList(nullptr, MINISTER_LIST_1))
        first->Show();
    if (CListBox* second = FindList(nullptr, MINISTER_LIST_2))
        second->Show();
    UpdateGovernmentHeader();
    RebuildLawList();
    RebuildPolicyList();
    ShowFactionIcon();
    if (CWindow* window = GetWindow())
        window->SetTooltipScope(SCOPE);
}

void CPoliticsView::HideSubWindows() const
{
    for (const char* name : SUB_WINDOWS)
        if (CWindow* window = FindSubWindow(name))
            window->Hide();
}

void CPoliticsView::ShowFactionIcon() const
{
    CIcon* icon = GetWindow() != nullptr ? GetWindow()->FindIcon("faction_symbol_icon") : nullptr;
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (icon == nullptr)
        return;
    // No player and no faction are treated alike: the icon is hidden and marked as hidden.
    if (player == nullptr || !player->GetFaction().IsValid())
    {
        icon->HideAndFlag();
        icon->Hide();
        return;
    }
    // The hidden mark of an earlier call without a faction has to go before the icon is shown
    // again.
    icon->ClearHiddenFlag();
    icon->SetObjectParameter(player->GetFaction().GetIcon());
    icon->Show();
}

// Positions 1 to the half go to the first list, the rest to the second.
void CPoliticsView::BuildCabinetLists()
{
    CListBox* first = FindList(nullptr, MINISTER_LIST_1);
    CListBox* second = FindList(nullptr, MINISTER_LIST_2);
    for (CListBox* list : {first, second})
        if (list != nullptr)
            list->DeleteAllRows();
    const CGovernmentPositionDataBase& positions = CGovernmentPositionDataBase::GetInstance();
    const int count = positions.GetCount();
    const int half = politics::LastPositionOfFirstList(count);
    // Position 0 gets no row; the real positions start at 1.
    for (int index = 1; index < count; ++index)
    {
        CListBox* list = index <= half ? first : second;
        CGovernmentPosition* position = positions.GetAt(index);
        if (list == nullptr || position == nullptr)
            continue;
        // The null minister marks a row that stands for the post itself, whereas the chooser's
        // rows are each given a minister. The list holds the row from here on; no other pointer to
        // it is kept.
        list->AddRow(new CMinisterItem(GetShell().GetGui(), GetShell().GetRootWindow(), "minister_entry", &GetShell(),
                                       this, *position, nullptr, true),
                     true);
    }
}

void CPoliticsView::RefreshMinisterRows() const
{
    for (const char* name : {MINISTER_LIST_1, MINISTER_LIST_2})
        if (CListBox* list = FindList(nullptr, name))
            for (CStandardlistboxItem* row : list->GetOptions())
                row->Refresh();
}

// Lists the candidates for one post in place of the cabinet. The window, list and player are
// checked before anything is hidden, so an early return leaves the cabinet on screen. Hiding the
// first cabinet list also tells Update to stop refreshing the cabinet rows meanwhile.
void CPoliticsView::OpenMinisterChooser(const CGovernmentPosition& position)
{
    CWindow* chooser = FindSubWindow(MINISTER_CHOOSER);
    CListBox* list = FindList(MINISTER_CHOOSER, "minister_list_select_new");
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (chooser == nullptr || list == nullptr || player == nullptr)
        return;
    for (const char* name : {MINISTER_LIST_1, MINISTER_LIST_2})
        if (CListBox* cabinet = FindList(nullptr, name))
            cabinet->Hide();
    SetElementText(*chooser, "minister_position", position.GetName());
    list->DeleteAllRows();
    for (const CMinister* minister : politics::EligibleMinisters(*player, position))
    {
        auto* row = new CMinisterItem(GetShell().GetGui(), GetShell().GetRootWindow(), "minister_select_entry",
                                      &GetShell(), this, position, minister, false);
        // Update refreshes only the cabinet's rows, so a chooser row has to be filled here, before
        // it is added.
        row->Refresh();
        list->AddRow(row, true);
    }
    chooser->Show();
}

// The cabinet lists come back even if the chooser is missing, since this is the counterpart of the
// hiding in OpenMinisterChooser.
void CPoliticsView::CloseMinisterChooser()
{
    if (CWindow* chooser = FindSubWindow(MINISTER_CHOOSER))
        chooser->Hide();
    for (const char* name : {MINISTER_LIST_1, MINISTER_LIST_2})
        if (CListBox* cabinet = FindList(nullptr, name))
            cabinet->Show();
}

void CPoliticsView::AppointMinister(const CGovernmentPosition& position, const CMinister& minister)
{
    // The casts are there because the command takes non-const pointers; nothing is changed here.
    // The new holder appears when a later refresh of the cabinet rows finds the command carried
    // out.
    if (CSession* session = GetShell().GetSession())
        session->PostCommand(std::make_unique<CChangeMinisterCommand>(
            GetShell().GetPlayerTag(), const_cast<CMinister*>(&minister), const_cast<CGovernmentPosition*>(&position)));
    CloseMinisterChooser();
}

void CPoliticsView::RebuildLawList()
{
    CListBox* list = FindList(nullptr, LAW_LIST);
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    const int groups = static_cast<int>(CLawDataBase::GetInstance().GetGroups().size());
    // Group 0 is skipped. The player test sits in the loop condition, so without a player the list
    // is emptied and still shown.
    for (int index = 1; player != nullptr && index < groups; ++index)
        list->AddRow(new CLawEntry(GetShell(), *this, player->GetLaw(index)), true);
    list->Show();
}

// Compares the laws the rows were built with against the laws in force, so that Update replaces
// the rows only after a real change. One differing row is enough. A list without rows reports no
// change, so it fills again only through Show.
bool CPoliticsView::LawsChanged() const
{
    const CListBox* list = FindList(nullptr, LAW_LIST);
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (list == nullptr || player == nullptr)
        return false;
    for (const CStandardlistboxItem* row : list->GetOptions())
        if (const auto* entry = dynamic_cast<const CLawEntry*>(row))
        {
            const CLawGroup* group = entry->GetLaw().GetGroup();
            // Laws are compared by address, and a law without a group cannot be looked up, so it
            // is passed over.
            if (group != nullptr && &player->GetLaw(group->GetIndex()) != &entry->GetLaw())
                return true;
        }
    return false;
}

void CPoliticsView::OpenLawChooser(const CLawGroup& group)
{
    CWindow* chooser = FindSubWindow(LAW_CHOOSER);
    CListBox* list = FindList(LAW_CHOOSER, "law_list");
    if (chooser == nullptr || list == nullptr)
        return;
    // The rows fix cost, indicator and button state when they are made, so each opening builds
    // them again from the current values.
    list->DeleteAllRows();
    for (const CLaw* law : group)
        if (law != nullptr)
            list->AddRow(new CPossibleLawEntry(GetShell(), *this, *law), true);
    SetElementText(*chooser, "category", group.GetName());
    chooser->Show();
}

void CPoliticsView::CloseLawChooser()
{
    if (CWindow* chooser = FindSubWindow(LAW_CHOOSER))
        chooser->Hide();
}

void CPoliticsView::AskLawChange(const CLaw& law)
{
    // The dialog keeps a reference to the law, which must therefore outlive it. The law chooser
    // stays open behind the question, since nothing is decided yet.
    GetShell().AddUpdateable(new CLawChangeConfirmDialog(GetShell(), *this, law));
}

// The enemies, in country order, of which the player holds a province.
void CPoliticsView::RebuildPolicyList()
{
    CListBox* list = FindList(nullptr, POLICY_LIST);
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    // The empty vector stands in for a missing player, so the loop body may use the player without
    // a check.
    for (const CCountry* country : player != nullptr ? CCurrentGameState::Get().GetCountries()
                                                     : std::vector<CCountry*>())
    {
        // The plain checks come first, so the search through provinces runs only for enemies that
        // still own land.
        if (country == nullptr || country == player || country->GetNumberOfOwnedProvinces() == 0 ||
            !country->IsEnemy(player->GetTag()))
            continue;
        const CList<CProvince*>& owned = country->GetOwnedProvinces();
        // One province under the player's control is enough. Membership is settled here; Update
        // refreshes the rows' texts but neither adds nor drops a row.
        if (std::any_of(owned.begin(), owned.end(),
                        [player](const CProvince* province) { return province->GetController() == player->GetTag(); }))
            list->AddRow(new CPolicyEntry(GetShell(), *this, country->GetTag()), true);
    }
    list->Show();
}

void CPoliticsView::OpenPolicyChooser(const CCountryTag& target)
{
    CWindow* chooser = FindSubWindow(POLICY_CHOOSER);
    CListBox* list = FindList(POLICY_CHOOSER, "policy_list");
    if (chooser == nullptr || list == nullptr)
        return;
    // The policy chooser, the puppet list and the liberation list exclude one another, so each one
    // closes the other two when it opens.
    for (const char* name : {LIBERATE_SELECT, PUPPET_SELECT})
        if (CWindow* window = FindSubWindow(name))
            window->Hide();
    // This empties the chooser's own list and not the screen's policy list, whose row is the one
    // that was pressed and supplies the target.
    list->DeleteAllRows();
    SetElementText(*chooser, "category", target.GetName());
    for (const COccupationPolicy* policy : COccupationPolicyDataBase::GetInstance().GetEntries())
        if (policy != nullptr && policy->IsValid())
            list->AddRow(new CPossiblePolicyEntry(GetShell(), *this, *policy, target), true);
    chooser->Show();
}

void CPoliticsView::ClosePolicyChooser()
{
    if (CWindow* chooser = FindSubWindow(POLICY_CHOOSER))
        chooser->Hide();
}

// Fills the list from the puppets the game offers at this moment, so a country that dropped out
// since the last opening is gone. The checks come before anything is hidden or shown, so an
// incomplete layout or a missing player changes nothing.
void CPoliticsView::OpenPuppetList()
{
    const CCountry* player = politics::PlayerCountry(GetShell());
    CWindow* select = FindSubWindow(PUPPET_SELECT);
    CListBox* list = FindList(PUPPET_SELECT, "select_list");
    if (player == nullptr || select == nullptr || list == nullptr)
        return;
    for (const char* name : {POLICY_CHOOSER, LIBERATE_SELECT})
        if (CWindow* window = FindSubWindow(name))
            window->Hide();
    select->Show();
    // The list is hidden while its rows are replaced and shown again when it is complete.
    list->Hide();
    list->DeleteAllRows();
    for (const CCountryTag& target : player->GetPossiblePuppets())
        list->AddRow(new CPuppetEntry(GetShell(), *this, target), true);
    list->Show();
}

void CPoliticsView::OpenLiberationList()
{
    const CCountry* player = politics::PlayerCountry(GetShell());
    CWindow* select = FindSubWindow(LIBERATE_SELECT);
    CListBox* list = FindList(LIBERATE_SELECT, "select_list");
    if (player == nullptr || select == nullptr || list == nullptr)
        return;
    for (const char* name : {POLICY_CHOOSER, PUPPET_SELECT})
        if (CWindow* window = FindSubWindow(name))
            window->Hide();
    select->Show();
    list->Hide();
    list->DeleteAllRows();
    // The game decides who is offered; no further filter is applied here. The same offer is
    // checked again in UpdatePendingMarks.
    for (const CCountryTag& target : player->GetPossibleLiberations())
        list->AddRow(new CLiberateEntry(GetShell(), *this, target), true);
    list->Show();
}

// The list goes with Show; the row that asked is gone by then, so it is
// not touched after this.
void CPoliticsView::AskPuppetCreation(const CCountryTag& target)
{
    auto* dialog = new CPuppetCreationDialogDialogue(GetShell(), *this, target);
    GetShell().AddUpdateable(dialog);
    // Show closes the selection window through HideSubWindows. It runs after the dialog exists, so
    // the dialog has to be brought to the front again afterwards.
    Show();
    dialog->BringToFront();
}

void CPoliticsView::AskLiberation(const CCountryTag& target)
{
    auto* dialog = new CLiberateCreationDialogDialogue(GetShell(), *this, target);
    GetShell().AddUpdateable(dialog);
    Show();
    // Raised last for the same reason as the puppet question: Show has just put up the screen
    // again.
    dialog->BringToFront();
}

// Remembers the country whose release is under way. The button goes off at once instead of at the
// next Update, which closes the gap in which a second release could be asked for.
void CPoliticsView::SetPendingPuppet(const CCountryTag& target)
{
    m_PendingPuppet = target;
    politics::SetButtonEnabled(FindViewButton(CREATE_PUPPET), false);
}

void CPoliticsView::SetPendingLiberation(const CCountryTag& target)
{
    m_PendingLiberation = target;
    // UpdatePendingMarks sets this button again on each frame, so the mark, not this call, is what
    // keeps it off.
    politics::SetButtonEnabled(FindViewButton(LIBERATE), false);
}

void CPoliticsView::OnMobilize()
{
    // Only the command is posted. The buttons change places when UpdateButtons sees the country's
    // own mobilisation state change, so a refused command leaves them as they were.
    if (CSession* session = GetShell().GetSession())
        session->PostCommand(std::make_unique<CToggleMobilizationCommand>(GetShell().GetPlayerTag(), true));
}

void CPoliticsView::OnDemobilize()
{
    if (CSession* session = GetShell().GetSession())
        session->PostCommand(std::make_unique<CToggleMobilizationCommand>(GetShell().GetPlayerTag(), false));
}

void CPoliticsView::OnRevolt()
{
    if (CSession* session = GetShell().GetSession())
        session->PostCommand(std::make_unique<CSpawnFullRevoltCommand>(GetShell().GetPlayerTag()));
}

// Does its work only while the screen is open. Laws are brought up to date before the buttons, the
// warfare figures and the pending marks, each of which reads the game afresh.
void CPoliticsView::Update()
{
    if (!IsOpen())
        return;
    const CListBox* first = FindList(nullptr, MINISTER_LIST_1);
    // The first list stands for both, as they are hidden and shown together; while the minister
    // chooser is open the cabinet rows are left alone.
    if (first != nullptr && first->IsVisible())
        RefreshMinisterRows();
    if (LawsChanged())
        RebuildLawList();
    if (CListBox* policies = FindList(nullptr, POLICY_LIST))
        for (CStandardlistboxItem* row : policies->GetOptions())
            row->Refresh();
    UpdateButtons();
    UpdateWarfare();
    UpdatePendingMarks();
}

// Sets which of the three buttons are shown and which can be pressed. An exiled government gets
// the revolt button alone. Otherwise the mobilisation state picks one of the other two, and war
// disables both.
void CPoliticsView::UpdateButtons()
{
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (player == nullptr)
        return;
    CButton* mobilize = FindViewButton(MOBILIZE);
    CButton* demobilize = FindViewButton(DEMOBILIZE);
    CButton* revolt = FindViewButton(REVOLT);
    if (player->IsGovernmentInExile())
    {
        SetShown(mobilize, false);
        SetShown(demobilize, false);
        SetShown(revolt, true);
        politics::SetButtonEnabled(revolt, player->CanRiseUndergrounds());
        // Leaving here keeps the lines below from hiding the revolt button and showing a
        // mobilisation button again.
        return;
    }
    SetShown(revolt, false);
    SetShown(mobilize, !player->IsMobilized());
    SetShown(demobilize, player->IsMobilized());
    politics::SetButtonEnabled(mobilize, !player->IsAtWar());
    politics::SetButtonEnabled(demobilize, !player->IsAtWar());
}

// Writes the three tallies as coloured texts. It is called on each frame the screen is open, so
// the figures follow the game without an event.
void CPoliticsView::UpdateWarfare() const
{
    const CWindow* warfare = FindSubWindow(WARFARE);
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (warfare == nullptr || player == nullptr)
        return;
    const CStrategicWarfare& tallies = player->GetStrategicWarfare();
    SetElementText(*warfare, "convoys_val", politics::FormatWarfareValue(tallies.GetConvoyImpact().GetRaw()));
    SetElementText(*warfare, "allies_val", politics::FormatWarfareValue(tallies.GetAlliesImpact().GetRaw()));
    SetElementText(*warfare, "bombs_val", politics::FormatWarfareValue(tallies.GetBombingImpact().GetRaw()));
}

// A mark ends with its effect, once the country is no longer offered, or
// when its command ran or was refused (OnCommandDone); the button stays
// off for the frame in which a mark was set.
void CPoliticsView::UpdatePendingMarks()
{
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (player == nullptr)
        return;
    const std::vector<CCountryTag> puppets = player->GetPossiblePuppets();
    // The mark is read before it may be cleared, and the button uses this earlier value. If a mark
    // is found settled in this frame, the button still stays off, and the next Update turns it on
    // if a puppet is offered.
    const bool puppetMarked = m_PendingPuppet.IsValid();
    if (puppetMarked)
    {
        const CCountry* target = m_PendingPuppet.GetCountry();
        // Owning a province shows that the release took effect. Dropping out of the offer ends the
        // mark too, as the country can then no longer be released.
        if (target == nullptr || target->GetNumberOfOwnedProvinces() > 0 || !OffersCountry(puppets, m_PendingPuppet))
            m_PendingPuppet = CCountryTag();
    }
    politics::SetButtonEnabled(FindViewButton(CREATE_PUPPET), !puppetMarked && !puppets.empty());

    const std::vector<CCountryTag> exiles = player->GetPossibleLiberations();
    const bool liberationMarked = m_PendingLiberation.IsValid();
    if (liberationMarked)
    {
        const CCountry* target = m_PendingLiberation.GetCountry();
        // The exile state is tested here instead of owned provinces, because an exiled government
        // may still own some. Once it has ended, the liberation is done.
        if (target == nullptr || !target->IsGovernmentInExile() || !OffersCountry(exiles, m_PendingLiberation))
            m_PendingLiberation = CCountryTag();
    }
    politics::SetButtonEnabled(FindViewButton(LIBERATE), !liberationMarked && !exiles.empty());
}

// Goes from the particular to the general: the chart and the ruling ideology by name, then the
// other named elements, and last the rows, which need a search through the lists.
STooltip CPoliticsView::GetTooltip(const CGuiObject* element) const
{
    if (element == nullptr)
        return STooltip();
    const std::string& name = element->GetName();
    if (name == CHART)
        return GetChartTooltip();
    if (name == "ruling_ideology_icon")
        return GetRulingIdeologyTooltip();
    STooltip tooltip = GetButtonTooltip(name);
    // Both texts must be empty to go on. A known name with nothing to say, such as the faction
    // icon without a faction, therefore also falls through to the rows.
    if (!tooltip.m_Texts[0].empty() || !tooltip.m_Texts[1].empty())
        return tooltip;
    return GetRowTooltip(element);
}

STooltip CPoliticsView::GetButtonTooltip(const std::string& name) const
{
    const CCountry* player = politics::PlayerCountry(GetShell());
    if (player == nullptr)
        return STooltip();
    // The icons explain a tally with fixed texts, while the values take their text from the tally
    // itself.
    const CStrategicWarfare& tallies = player->GetStrategicWarfare();
    if (name == "convoys_icon")
        return Texts(Render("POL_SW_CON_IRO"), Render("POL_SW_CON_DRO"));
    if (name == "convoys_val")
        return Texts(tallies.GetConvoyText());
    if (name == "allies_icon")
        return Texts(Render("POL_SW_ALL_IRO"), Render("POL_SW_ALL_DRO"));
    if (name == "allies_val")
        return Texts(tallies.GetAlliesText());
    if (name == "bombs_icon")
        return Texts(Render("POL_SW_BOM_IRO"), Render("POL_SW_BOM_DRO"));
    if (name == "bombs_val")
        return Texts(tallies.GetBombingText());
    if (name == LIBERATE)
        return Texts(politics::LiberationTooltip(*player));
    if (name == CREATE_PUPPET)
        return Texts(Render(player->GetPossiblePuppets().empty() ? "POL_PUPPET_NO" : "POL_PUPPET_YES"));
    if (name == MOBILIZE)
    {
        // The button is off during a war, so the tooltip gives that reason instead of the effects.
        if (player->IsAtWar())
            return Texts(Render("POL_MOBILIZE_WAR_IRO"));
        CLocalisedText days("POL_MOBILIZE_DRO_V2");
        // The define is stored in thousandths and the division cuts it to whole days: 30500 would
        // show as 30.
        days.SetParameter("DAYS", static_cast<std::int32_t>(
                                      CDefines::GetInstance().Get(ECountryDefine::MOBILIZATION_BONUS_DAYS).GetRaw() / 1000));
        CLocalisedText manpower("POL_MOBILIZE_DRO_V3");
        // The need is worked out across all reserve brigades each time the tooltip is asked for,
        // so it reflects their current strength.
        manpower.SetParameter("MP", ThousandthsToString(top_bar_figures::SaturatedInt32(
                                                            politics::MobilizationManpower(*player)),
                                                        1));
        return Texts(Render("POL_MOBILIZE_IRO"),
                     top_bar_figures::RenderText(days) + top_bar_figures::RenderText(manpower));
    }
    if (name == DEMOBILIZE)
        return player->IsAtWar() ? Texts(Render("POL_DEMOBILIZE_WAR_IRO"))
                                 : Texts(Render("POL_DEMOBILIZE_IRO"), Render("POL_DEMOBILIZE_DRO"));
    if (name == REVOLT)
        return Texts(player->GetUndergroundRiseTooltip());
    if (name == "faction_symbol_icon")
    {
        const CFaction& faction = player->GetFaction();
        if (!faction.IsValid())
            return STooltip();
        // The description is looked up under the faction's tag with "_desc" added.
        return Texts(faction.GetName(), GetLocalisedText(faction.GetTag() + "_desc"));
    }
    return STooltip();
}

// The first of: an organisation icon, a cabinet row, a law row, a policy
// row, a row of the law chooser, a row of the policy chooser.
STooltip CPoliticsView::GetRowTooltip(const CGuiObject* element) const
{
    // Only the first text is tested here, so an organisation tooltip has to fill it to be used.
    if (STooltip organisation = GetOrganisationTooltip(element); !organisation.m_Texts[0].empty())
        return organisation;
    for (const char* name : {MINISTER_LIST_1, MINISTER_LIST_2})
        if (const CMinisterItem* row = RowOf<CMinisterItem>(FindList(nullptr, name), element))
            return row->GetTooltip(element);
    // A null window means the main window, as in FindList. The puppet and liberation lists are not
    // searched, because their rows define no tooltip of their own.
    const std::pair<const char*, const char*> lists[] = {
        {nullptr, LAW_LIST}, {nullptr, POLICY_LIST}, {LAW_CHOOSER, "law_list"}, {POLICY_CHOOSER, "policy_list"}};
    for (const auto& [window, name] : lists)
        if (const CPoliticsRow* row = RowOf<CPoliticsRow>(FindList(window, name), element))
            return row->GetTooltip(element);
    // Chooser rows are of the same type as cabinet rows but sit in another list, so they need a
    // search of their own.
    if (const CMinisterItem* row = RowOf<CMinisterItem>(FindList(MINISTER_CHOOSER, "minister_list_select_new"), element))
        return row->GetTooltip(element);
    return STooltip();
}
