// The victory-condition window of the game setup and its rows.

#include "gamesetup/victory_conditions_view.h"

#include "application/element_tooltips.h"

#include "commands/record_commands.h"
#include "country/country.h"
#include "frontend/front_end.h"
#include "gamesetup/start_list_rows.h"
#include "gamestate/current_game_state.h"
#include "gamestate/session_door.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/element_texts.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/gui_type.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/faction.h"
#include "institutions/victory_conditions.h"
#include "net/session.h"
#include "rules/scenario.h"
#include "screens/victory_conditions_window.h"
#include "text/localised_text.h"
#include "text/text_format.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

namespace
{
// Lets the player tick victory conditions for their country's faction and sends the result to the
// session as one command. Fill builds a row per condition; from then on the check boxes alone hold
// the choice until OnAccept reads them. Update hides the window while choosing is not allowed,
// refills it when the faction changes and keeps the count current. Rows and the condition objects
// are linked by name through FindCondition. The window can be rebuilt at any time by Reload, which
// goes through DestroyWindow first.
constexpr char COLOUR_CODE = '\xA7';

std::string TypeSourceFile(CGui* gui, const std::string& windowType)
{
    // Falls back to the general interface file when the type is unknown, so the reload
    // registration gets a file name either way.
    const CGuiType* type = gui != nullptr ? gui->FindType(windowType) : nullptr;
    return type != nullptr ? type->GetSourceFile() : std::string(CFrontEnd::INTERFACE_FILE);
}

// "chosen / required", the chosen number in red while the two differ.
std::string FormatCount(int chosen, int required)
{
    char buffer[64];
    // Choosing 2 of 3 puts the colour code and R before the 2 and the code and W after it, so only
    // that number is red; 3 of 3 is plain "3 / 3".
    if (chosen == required)
        std::snprintf(buffer, sizeof buffer, "%d / %d", chosen, required);
    else
        std::snprintf(buffer, sizeof buffer, "%cR%d%cW / %d", COLOUR_CODE, chosen, COLOUR_CODE, required);
    return buffer;
}
} // namespace

// The row copies the condition's name and keeps no pointer to the condition. A missing window or
// check box leaves the pointers null, and the row then counts as not active.
CSelectVictoryConditionItem::CSelectVictoryConditionItem(CGui* gui, C3dObjectGroup* parent,
                                                         const CVictoryCondition& condition)
    : CStandardlistboxItem(gui, parent, WINDOW_TYPE), m_ConditionName(condition.GetName())
{
    if (m_Window == nullptr)
        return;
    m_Window->SetTooltipScope(ElementTooltips::SETUP_SCOPE);
    m_Name = m_Window->FindTextBox("name");
    m_Active = m_Window->FindCheckBox("active");
    m_Background = m_Window->FindIcon("background");
    SetElementText(*m_Window, "name", GetLocalisedText(condition.GetName()));
    if (m_Active == nullptr)
        return;
    // The condition's state only sets the starting tick; later clicks change the box and leave the
    // condition alone.
    if (condition.IsChosen())
        m_Active->SetCheckedSilently();
    else
        m_Active->ResetSilently();
}

bool CSelectVictoryConditionItem::ContainsObject(const CGuiObject* object) const
{
    // The null test comes first because a missing element is stored as null and would otherwise
    // match a null object.
    return object != nullptr && (object == m_Active || object == m_Name || object == m_Background);
}

bool CSelectVictoryConditionItem::IsActive() const
{
    return m_Active != nullptr && m_Active->IsChecked();
}

CSelectVictoryConditionsView::CSelectVictoryConditionsView(CFrontEnd& owner, std::string windowType)
    : m_Owner(owner), m_WindowType(std::move(windowType)), m_AcceptGlue(this), m_CancelGlue(this)
{
    m_AcceptGlue.m_OnClick = &CSelectVictoryConditionsView::OnAccept;
    m_CancelGlue.m_OnClick = &CSelectVictoryConditionsView::OnCancel;
    // The type's source file is looked up before the first Reload, which also creates the window.
    // As no window exists yet, that call leaves the new one hidden.
    m_Reload.RegisterForReload(TypeSourceFile(owner.GetGui(), m_WindowType), this);
    Reload();
}

CSelectVictoryConditionsView::~CSelectVictoryConditionsView()
{
    DestroyWindow();
}

// The new window is shown only when the old one was, and then filled: a
// window the type shows would stand empty over whatever screen is current.
bool CSelectVictoryConditionsView::Reload()
{
    // Must be asked before DestroyWindow, which clears m_Window and would make the answer false.
    const bool shown = IsVisible();
    DestroyWindow();
    CGui* gui = m_Owner.GetGui();
    // A missing type leaves the view without a window; the other methods test for that, and a
    // later reload may create it.
    if (gui == nullptr || gui->FindType(m_WindowType) == nullptr)
        return true;
    m_Window = gui->CreateWindowIn(m_WindowType, m_Owner.GetObjectGroup());
    if (m_Window != nullptr)
        m_Window->SetTooltipScope(ElementTooltips::SETUP_SCOPE);
    if (m_Window == nullptr)
        return true;
    m_List = m_Window->FindListBox(LIST);
    // Each new window has new buttons, so the glues are attached again on every reload.
    AttachButtons(true);
    if (shown)
        Open();
    else
        Hide();
    return true;
}

// The rows let go of their windows while the list still holds them.
void CSelectVictoryConditionsView::DestroyWindow()
{
    if (m_Window == nullptr)
        return;
    if (m_List != nullptr)
        m_List->DeleteAllRows();
    // The buttons are found by name through m_Window, so this has to come before the window is
    // destroyed and the pointer cleared.
    AttachButtons(false);
    m_Window->Hide();
    m_Window->Destroy();
    m_Window = nullptr;
    m_List = nullptr;
}

// One table serves both directions, so a button added to it is detached as well as attached.
// Buttons the window lacks are skipped.
void CSelectVictoryConditionsView::AttachButtons(bool attach)
{
    const std::pair<const char*, CButtonObserver*> bindings[] = {{"accept_button", &m_AcceptGlue},
                                                                 {"cancel_button", &m_CancelGlue}};
    for (const auto& [name, glue] : bindings)
        if (CButton* button = FindPressable(m_Window, name))
        {
            if (attach)
                button->AddObserver(glue);
            else
                button->RemoveObserver(glue);
        }
}

bool CSelectVictoryConditionsView::IsVisible() const
{
    return m_Window != nullptr && m_Window->IsVisible();
}

void CSelectVictoryConditionsView::Hide()
{
    if (m_Window != nullptr)
        m_Window->Hide();
}

// Opening always refills the list, so ticks that were not accepted are replaced by the conditions'
// own state.
void CSelectVictoryConditionsView::Open()
{
    if (m_Window == nullptr)
        return;
    m_Window->Show();
    m_Window->BringToFront();
    Fill();
}

const CCountry* CSelectVictoryConditionsView::GetPlayerCountry()
{
    // Index 0 means that this machine holds no country; callers get null for it.
    const CCountryTag& tag = CCurrentGameState::Get().GetLocalTag();
    return tag.GetIndex() != 0 ? tag.GetCountry() : nullptr;
}

void CSelectVictoryConditionsView::Fill()
{
    if (m_Window == nullptr || m_List == nullptr)
        return;
    // Old rows go even when there is no country, so none of another faction's conditions remain.
    // Pointers from an earlier GetRows are dead after this.
    m_List->DeleteAllRows();
    if (const CCountry* country = GetPlayerCountry())
    {
        const CFaction& faction = country->GetFaction();
        // Remembered so that Update can notice a change of faction and GetTooltip can look up the
        // conditions the rows were built from.
        m_Faction = &faction;
        const CVictoryConditionManager& manager = CCurrentGameState::Get().GetVictoryConditions();
        // A negative index means the manager has no entry for the faction; the list then stays
        // empty but the heading still names the faction.
        if (const int index = manager.FindFaction(faction); index >= 0)
        {
            for (const auto& condition : manager.GetConditions(index))
                m_List->AddRow(new CSelectVictoryConditionItem(m_Owner.GetGui(), m_Owner.GetObjectGroup(), *condition),
                               false);
            m_List->RefreshRows();
        }
        SetElementText(*m_Window, "vclobby_label",
                       GetLocalisedTextWithParameter("FACTION", "VC_FACTION_HEADER", faction.GetName()));
    }
    m_List->Relayout();
}

// The country must be in a valid faction. Its leader may always choose; another member may do so
// only when the scenario brings victory conditions of its own.
bool CSelectVictoryConditionsView::CanChoose() const
{
    const CCountry* country = GetPlayerCountry();
    if (country == nullptr || !country->GetFaction().IsValid())
        return false;
    const CCurrentGameState& state = CCurrentGameState::Get();
    if (country->GetFaction().GetFactionLeader() == state.GetLocalTag())
        return true;
    return state.GetScenario() != nullptr && !state.GetScenario()->GetVictoryConditions().empty();
}

void CSelectVictoryConditionsView::Update()
{
    if (!CanChoose())
    {
        Hide();
        return;
    }
    const CCountry* country = GetPlayerCountry();
    if (country == nullptr)
        return;
    // Compared by address with the faction of the last Fill. A difference reopens the window,
    // which shows it and discards the ticks made for the former faction.
    if (&country->GetFaction() != m_Faction)
    {
        Hide();
        Open();
    }
    // Counted from the boxes, so the text follows each click before anything is accepted.
    if (m_Window != nullptr)
        SetElementText(*m_Window, "info",
                       FormatCount(CountChosen(), CCurrentGameState::Get().GetVictoryConditions().GetNumberToChoose()));
}

// The list stores rows by their base type, so the cast picks out this view's own and skips others.
// The pointers stay owned by the list and are good only until its next refill.
std::vector<CSelectVictoryConditionItem*> CSelectVictoryConditionsView::GetRows() const
{
    std::vector<CSelectVictoryConditionItem*> rows;
    if (m_List != nullptr)
        for (CStandardlistboxItem* option : m_List->GetOptions())
            if (auto* row = dynamic_cast<CSelectVictoryConditionItem*>(option))
                rows.push_back(row);
    return rows;
}

int CSelectVictoryConditionsView::CountChosen() const
{
    int chosen = 0;
    for (const CSelectVictoryConditionItem* row : GetRows())
        if (row->IsActive())
            ++chosen;
    return chosen;
}

const CSelectVictoryConditionItem* CSelectVictoryConditionsView::FindRowOf(const CGuiObject* element) const
{
    for (const CSelectVictoryConditionItem* row : GetRows())
        if (row->ContainsObject(element))
            return row;
    return nullptr;
}

// Null means the faction has no entry or no condition of that name. The result belongs to the
// manager and must not be kept or deleted by the caller.
const CVictoryCondition* CSelectVictoryConditionsView::FindCondition(const CFaction& faction,
                                                                     const std::string& name) const
{
    const CVictoryConditionManager& manager = CCurrentGameState::Get().GetVictoryConditions();
    const int index = manager.FindFaction(faction);
    if (index < 0)
        return nullptr;
    for (const auto& condition : manager.GetConditions(index))
        if (condition->GetName() == name)
            return condition.get();
    return nullptr;
}

void CSelectVictoryConditionsView::GetTooltip(const CGuiObject* element, std::string& text) const
{
    if (element == nullptr || !IsVisible() || !m_Window->IsSame(element))
        return;
    if (element->GetName() == "accept_button")
    {
        const int chosen = CountChosen();
        const int required = CCurrentGameState::Get().GetVictoryConditions().GetNumberToChoose();
        // With the right number chosen the button needs no warning, and the text is left as it
        // came.
        if (chosen == required)
            return;
        CLocalisedText warning("VC_ACCEPT_DISABLED");
        warning.SetParameter("NUM", chosen);
        warning.SetParameter("TOTAL", required);
        text += warning.Format(GetCurrentTextFormat());
        return;
    }
    // The tooltip works for the row's name, box and background alike. An element outside the rows
    // finds no condition and adds nothing.
    const CSelectVictoryConditionItem* row = FindRowOf(element);
    const CVictoryCondition* condition =
        row != nullptr && m_Faction != nullptr ? FindCondition(*m_Faction, row->GetConditionName()) : nullptr;
    if (condition != nullptr)
        DescribeVictoryCondition(*condition, text);
}

// The draws that complete or trim the choice are this machine's: they reach
// the others as the command's list.
std::int32_t CSelectVictoryConditionsView::ClockSeed()
{
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // Folds the high half into the low one before the cut to 32 bits, so both affect the seed: a
    // high half of 5 and a low half of 3 give 6.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

void CSelectVictoryConditionsView::OnAccept()
{
    const CCountry* country = GetPlayerCountry();
    if (country == nullptr || !country->GetFaction().IsValid())
    {
        Hide();
        return;
    }
    const CFaction& faction = country->GetFaction();
    CVictoryConditionManager::CChoices choices;
    // Ticked names are looked up in the country's present faction, so a row left from another
    // faction drops out unless that faction has a condition of the same name.
    for (const CSelectVictoryConditionItem* row : GetRows())
        if (row->IsActive())
            if (const CVictoryCondition* condition = FindCondition(faction, row->GetConditionName()))
                choices.emplace_back(condition->GetName(), condition->GetDate().ToString());
    // Changes choices in place, so it must run before the command is built. The seed differs
    // between machines; sending only the finished list spares them from repeating the draw.
    CCurrentGameState::Get().GetVictoryConditions().AdjustSelection(choices, faction, ClockSeed());
    // Without a session nothing is sent, yet the window still closes.
    if (CSession* session = GetGameSession())
        session->PostCommand(CChooseVictoryConditionsCommand::FromChoices(&faction, choices));
    Hide();
}
