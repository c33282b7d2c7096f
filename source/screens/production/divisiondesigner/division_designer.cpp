// The division designer: window and bindings, the brigade list with its
// rows, the templates, the run counters and the orders it posts.

#include "screens/production/divisiondesigner/division_designer.h"

#include "application/in_game_idler.h"
#include "commands/record_commands.h"
#include "commands/unit_construction_commands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/gui.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "net/session.h"
#include "platform/clock.h"
#include "screens/production/build_runs.h"
#include "screens/production/build_sort.h"
#include "screens/production/divisiondesigner/brigade_picker.h"
#include "screens/production/divisiondesigner/selected_brigade_entry.h"
#include "screens/production/panel_window.h"
#include "screens/production/staged_setup_costs.h"
#include "screens/production/unit_build_panel.h"
#include "text/localised_text.h"
#include "units/brigade_construction_definition.h"
#include "units/division_template.h"
#include "units/subunit_definition.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace
{
// Buttons are numbered from one and templates from zero: index 0 gives the suffix "1".
std::string TemplateButtonName(int index)
{
    return CDivisionDesigner::TEMPLATE_BUTTON + std::to_string(index + 1);
}

// A whole decimal number, or -1.
int ReadTemplateIndex(const std::string& scope)
{
    // The entire scope must be the number: "3" gives 3, while "3a", an empty scope or a number too
    // large for int gives -1. "-2" does parse as -2, so callers still pass the result through
    // IsTemplateIndex.
    int index = -1;
    const char* end = scope.data() + scope.size();
    const auto [last, error] = std::from_chars(scope.data(), end, index);
    return error == std::errc() && last == end && !scope.empty() ? index : -1;
}

// Copies the pointers in list order for the calls that take a vector; the definitions themselves
// are not copied.
std::vector<const CSubUnitDefinition*> ToVector(const std::list<const CSubUnitDefinition*>& brigades)
{
    return std::vector<const CSubUnitDefinition*>(brigades.begin(), brigades.end());
}
} // namespace

CDivisionDesigner::CDivisionDesigner(CInGameIdler& shell, const std::string& windowType)
    : m_Shell(shell), m_Panel(shell, windowType, *this), m_TemplateGlue(this), m_ReservesGlue(this),
      m_Runs(std::make_unique<CBuildRuns>()), m_Staged(std::make_unique<CStagedSetupCosts>())
{
    const std::pair<const char*, void (CDivisionDesigner::*)()> clicks[] = {
        {"accept", &CDivisionDesigner::OnAccept},
        {"cancel", &CDivisionDesigner::CloseBuildPanel},
        {"save_template", &CDivisionDesigner::OnSaveTemplate}};
    // All entries are added before Bind(true) below, which registers the address of each glue with
    // its button. An entry added later would stay unbound until the next Reload.
    for (const auto& [name, onClick] : clicks)
    {
        m_Buttons.push_back({name, CButtonObserverGlue<CDivisionDesigner>(this)});
        m_Buttons.back().m_Glue.m_OnClick = onClick;
    }
    using FStep = void (CDivisionDesigner::*)();
    // Pairs by position with build_figures::RUN_BUTTONS, whose length drives the loop: there must
    // be a step here for every name there, in the same order.
    const FStep steps[] = {&CDivisionDesigner::OnParallelMinus, &CDivisionDesigner::OnParallelPlus,
                           &CDivisionDesigner::OnSerialMinus, &CDivisionDesigner::OnSerialPlus};
    for (std::size_t index = 0; index < std::size(build_figures::RUN_BUTTONS); ++index)
    {
        m_Buttons.push_back({build_figures::RUN_BUTTONS[index], CButtonObserverGlue<CDivisionDesigner>(this)});
        // The run buttons act on press, not on click, and report the release too, so that
        // CBuildRuns learns when a step has ended.
        m_Buttons.back().m_Glue.m_OnPress = steps[index];
        m_Buttons.back().m_Glue.m_OnRelease = &CDivisionDesigner::OnStepReleased;
    }
    m_TemplateGlue.m_OnButtonClicked = &CDivisionDesigner::OnTemplateButton;
    m_ReservesGlue.m_OnChanged = &CDivisionDesigner::OnReservesBox;
    Bind(true);
    // Show and Hide use the picker without a null check, so it has to exist before either can be
    // called.
    m_Picker = std::make_unique<CBrigadePicker>(shell, PICKER_TYPE, *this);
    Update();
}

CDivisionDesigner::~CDivisionDesigner()
{
    // The picker goes first because it holds a reference to this designer. The glues are then
    // taken off while they and the window still exist.
    m_Picker.reset();
    Bind(false);
}

void CDivisionDesigner::Bind(bool attach)
{
    CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    for (SBinding& binding : m_Buttons)
        BindButton(window, binding.m_Name, &binding.m_Glue, attach);
    if (CCheckBox* box = window->FindCheckBox("as_reserves"))
    {
        if (attach)
            box->AddObserver(&m_ReservesGlue);
        else
            box->RemoveObserver(&m_ReservesGlue);
    }
    BindTemplateButtons(attach);
}

// Each of the country's first templates on its button, which carries the
// template's index as its scope.
void CDivisionDesigner::BindTemplateButtons(bool attach)
{
    CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    // The glue is taken off every slot first, whatever was bound before. If the last country had
    // three templates and this one has two, the third button must stop reacting, and the first two
    // must not get the observer twice.
    for (int index = 0; index < TEMPLATE_SLOTS; ++index)
        BindButton(window, TemplateButtonName(index), &m_TemplateGlue, false);
    // With no country these values stay, so the next Show finds a different index and binds the
    // buttons once a country is there.
    m_BoundCountry = -1;
    m_BoundTemplates = 0;
    const CCountry* country = GetCountry();
    if (!attach || country == nullptr)
        return;
    const auto& templates = country->GetSavedTemplates();
    const int count = std::min(static_cast<int>(templates.size()), TEMPLATE_SLOTS);
    for (int index = 0; index < count; ++index)
        if (auto* button = dynamic_cast<CButton*>(GetWindow()->FindButton(TemplateButtonName(index))))
        {
            button->AddObserver(&m_TemplateGlue);
            // The name goes on the button's own label, or on the label laid over it.
            const std::string name = TemplateButtonName(index);
            const std::string text = templates[static_cast<std::size_t>(index)]->GetDisplayName();
            CUnitBuildPanel::SetTextIn(GetWindow(), name.c_str(), text);
            CUnitBuildPanel::SetTextIn(GetWindow(), (name + "_label").c_str(), text);
            // OnTemplateButton reads this index back from the button, since one glue serves all
            // the template buttons.
            button->SetTooltipScope(std::to_string(index));
        }
    m_BoundCountry = country->GetTag().GetIndex();
    m_BoundTemplates = count;
}

bool CDivisionDesigner::Reload()
{
    Hide();
    // The observers must leave the old window before Rebuild replaces it. The chosen brigades live
    // in m_Brigades, not in the rows, so they survive, and Update refills the new list when its
    // row count differs. The picker is only hidden here, not rebuilt.
    Bind(false);
    m_Panel.Rebuild();
    Bind(true);
    return true;
}

void CDivisionDesigner::Show()
{
    // The template buttons are bound again only if the player's country has changed since they
    // were last bound.
    const CCountry* country = GetCountry();
    if (country != nullptr && country->GetTag().GetIndex() != m_BoundCountry)
        BindTemplateButtons(true);
    RecalculateStats();
    m_Panel.Show();
    m_Picker->Show();
}

void CDivisionDesigner::Hide()
{
    m_Panel.Hide();
    m_Picker->Hide();
}

bool CDivisionDesigner::IsVisible() const
{
    return m_Panel.IsVisible();
}

CCountry* CDivisionDesigner::GetCountry() const
{
    return m_Shell.GetPlayerTag().GetCountry();
}

CListBox* CDivisionDesigner::FindList(const char* name) const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(name) : nullptr;
}

bool CDivisionDesigner::IsReserve() const
{
    // Without a window or the box, divisions are not built as reserves.
    const CCheckBox* box = GetWindow() != nullptr ? GetWindow()->FindCheckBox("as_reserves") : nullptr;
    return box != nullptr && box->IsChecked();
}

void CDivisionDesigner::SetClock(std::unique_ptr<CClock> clock)
{
    m_Runs->SetClock(std::move(clock));
}

void CDivisionDesigner::SetStagedSetupCosts(std::unique_ptr<CStagedSetupCosts> costs)
{
    // A null argument keeps the present object, because m_Staged is used everywhere without a
    // check.
    if (costs != nullptr)
        m_Staged = std::move(costs);
}

void CDivisionDesigner::CloseBuildPanel()
{
    // Hide is handed over as a callback, with the staged state, so that CloseProductionPanel
    // settles how the closing goes.
    CloseProductionPanel(m_Shell, m_Staged->IsActive(), [this] { Hide(); });
}

bool CDivisionDesigner::IsCtrlDown() const
{
    return IsControlHeld(m_Shell);
}

void CDivisionDesigner::OnSerialPlus()
{
    m_Runs->StepSerial(1, IsCtrlDown());
    RecalculateStats();
}

void CDivisionDesigner::OnSerialMinus()
{
    m_Runs->StepSerial(-1, IsCtrlDown());
    RecalculateStats();
}

void CDivisionDesigner::OnParallelPlus()
{
    m_Runs->StepParallel(1, IsCtrlDown());
    RecalculateStats();
}

void CDivisionDesigner::OnParallelMinus()
{
    m_Runs->StepParallel(-1, IsCtrlDown());
    RecalculateStats();
}

void CDivisionDesigner::OnStepReleased()
{
    m_Runs->OnStepReleased();
}

bool CDivisionDesigner::IsTemplateIndex(int index) const
{
    // The index must lie within both the buttons and the country's templates: with two templates
    // only 0 and 1 pass. A true result also means that the country is not null, on which
    // OnSaveTemplate relies.
    const CCountry* country = GetCountry();
    return country != nullptr && index >= 0 && index < TEMPLATE_SLOTS &&
           index < static_cast<int>(country->GetSavedTemplates().size());
}

// A scope that names no template of the country leaves the list alone.
void CDivisionDesigner::OnTemplateButton(CButton* button)
{
    const int index = button != nullptr ? ReadTemplateIndex(button->GetTooltipScope()) : -1;
    if (!IsTemplateIndex(index))
        return;
    // LoadTemplate appends to the list, so without this the template's brigades would be added to
    // those already chosen. It comes after the check so that a bad index loses nothing.
    m_Brigades.clear();
    LoadTemplate(index);
}

void CDivisionDesigner::LoadTemplate(int index)
{
    const CCountry* country = GetCountry();
    if (!IsTemplateIndex(index))
        return;
    // Null types are dropped because the rows and OnSaveTemplate dereference every entry. The
    // template's own order is kept; only AddBrigade inserts in sorted order.
    for (const CSubUnitDefinition* type : country->GetSavedTemplates()[static_cast<std::size_t>(index)]->GetTypes())
        if (type != nullptr)
            m_Brigades.push_back(type);
    m_SelectedTemplate = index;
    RebuildBrigadeQueue();
    RecalculateStats();
}

// The command carries the brigades; the template keeps its name.
void CDivisionDesigner::OnSaveTemplate()
{
    const CCountry* country = GetCountry();
    CSession* session = m_Shell.GetSession();
    if (session == nullptr || !IsTemplateIndex(m_SelectedTemplate))
        return;
    // Works on a copy: the country's own template is not touched here, and the change travels in
    // the posted command. Copying keeps all but the types, which are replaced by the current
    // brigades.
    CDivisionTemplate saved(*country->GetSavedTemplates()[static_cast<std::size_t>(m_SelectedTemplate)]);
    saved.ClearTypes();
    for (const CSubUnitDefinition* type : m_Brigades)
        saved.AddType(*type);
    session->PostCommand(std::make_unique<CChangeTemplateCommand>(country->GetTag(), m_SelectedTemplate, saved));
}

void CDivisionDesigner::AddBrigade(const CSubUnitDefinition* type)
{
    const CCountry* country = GetCountry();
    // With a limit of 5, a fifth brigade is taken and a sixth ignored without a message.
    if (country == nullptr || static_cast<int>(m_Brigades.size()) >= country->GetMaxSubUnitsInUnit() || type == nullptr)
        return;
    // A new brigade goes to its place by priority rather than to the end, so the order of the
    // clicks does not matter between types that differ in it.
    InsertSorted(m_Brigades, *type, CPrioComparator(false));
    RebuildBrigadeQueue();
    RecalculateStats();
}

void CDivisionDesigner::RemoveBrigade(const CSubUnitDefinition& type)
{
    // Types are compared by address and only the first match goes: removing A from A, A, B leaves
    // A, B. The rows are not rebuilt here, as that would delete a row that is still in the middle
    // of this call; Update notices the differing count and rebuilds them.
    const auto found = std::find(m_Brigades.begin(), m_Brigades.end(), &type);
    if (found != m_Brigades.end())
        m_Brigades.erase(found);
    RecalculateStats();
}

void CDivisionDesigner::RebuildBrigadeQueue()
{
    CListBox* queue = FindList(BRIGADE_QUEUE);
    if (queue == nullptr)
        return;
    queue->DeleteAllRows();
    for (const CSubUnitDefinition* type : m_Brigades)
        queue->AddRow(new CSelectedBrigadeEntry(m_Shell, *type, *this), false);
    queue->Relayout();
}

void CDivisionDesigner::OnAccept()
{
    // Raised before the loop below, which would post nothing for a parallel count of zero.
    m_Runs->RaiseToOne();
    const CCountry* country = GetCountry();
    CSession* session = m_Shell.GetSession();
    if (country != nullptr && session != nullptr)
    {
        const std::vector<const CSubUnitDefinition*> types = ToVector(m_Brigades);
        // One command goes out for each parallel line, and each carries the full serial count: 3
        // parallel and 4 serial post three commands of 4, for 12 divisions, the product
        // ApplyAcceptRule checks.
        for (int line = 0; line < m_Runs->GetParallel(); ++line)
            session->PostCommand(std::make_unique<CConstructUnitCommand>(types, country->GetCapital(),
                                                                         m_Runs->GetSerial(), IsReserve(),
                                                                         m_Staged->IsActive(), country->GetTag(),
                                                                         CCountryTag(), CID()));
    }
    // The panel closes even if there was no country or session to post for.
    CloseBuildPanel();
}

void CDivisionDesigner::Update()
{
    m_Runs->RaiseToOne();
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    const bool staged = m_Staged->IsActive();
    // Saving overwrites the selected template, so the button shows only when there is one.
    ShowElement("save_template", m_SelectedTemplate >= 0);
    RefreshTemplateFrames(*country);
    // Only the counts are compared, so a change that leaves the number of brigades equal would go
    // unseen. That is why LoadTemplate and AddBrigade rebuild the rows themselves.
    if (const CListBox* queue = FindList(BRIGADE_QUEUE); queue != nullptr && queue->GetOptions().size() != m_Brigades.size())
        RebuildBrigadeQueue();
    ApplyAcceptRule(*country, staged);
    SetFrame("total_sof", 1);
    RefreshRuns(staged);
}

void CDivisionDesigner::RefreshTemplateFrames(const CCountry& country) const
{
    const int count = std::min(static_cast<int>(country.GetSavedTemplates().size()), TEMPLATE_SLOTS);
    // Frame 2 marks the selected template and frame 1 the others; buttons beyond the country's
    // templates are left as they are.
    for (int index = 0; index < count; ++index)
        SetFrame(TemplateButtonName(index).c_str(), index == m_SelectedTemplate ? 2 : 1);
}

void CDivisionDesigner::ApplyAcceptRule(const CCountry& country, bool staged) const
{
    const std::string label = GetLocalisedText(staged ? "BUILD" : "START_PRODUCTION");
    SetText("accept", label);
    SetText("accept_label", label);
    // Multiplied in 64 bits and then capped: 50000 by 50000 is 2500000000, which would overflow an
    // int and so is passed on as 2147483647.
    const std::int64_t divisions = std::int64_t{m_Runs->GetSerial()} * m_Runs->GetParallel();
    const int count = static_cast<int>(std::min<std::int64_t>(divisions, std::numeric_limits<int>::max()));
    bool allowed = country.CanBuildDivisionTemplate(ToVector(m_Brigades), count) &&
                   m_ManpowerCost <= country.GetManpower();
    // A staged build must also fit the remaining budget. The raw cost is divided by 1000 first: a
    // raw cost of 12000 counts as 12, so a budget of 12 passes and one of 11 does not.
    if (staged && m_Staged->GetRemainingBudget(country.GetTag()) < m_ICCost.GetRaw() / 1000)
        allowed = false;
    EnableButton("accept", allowed);
}

void CDivisionDesigner::RefreshRuns(bool staged) const
{
    const int serial = m_Runs->GetSerial();
    const int parallel = m_Runs->GetParallel();
    SetText("paralell_value", std::to_string(parallel));
    // In staged mode the serial controls are hidden and disabled, and the parallel counter is
    // relabelled as the number of divisions to build.
    ShowElement("serial_value", !staged);
    ShowElement("serial_label", !staged);
    SetText("paralell_label", GetLocalisedText(staged ? "DIVISIONS_TO_BUILD" : "PW_PARALELL"));
    ShowElement("on_complete_box", !staged);
    if (!staged)
        SetText("serial_value", std::to_string(serial));
    // The names are lookup keys and must match the window's elements letter by letter, including
    // the differing spellings of "paralell_value", "parallel_minus" and "parallell_plus".
    EnableButton("parallel_minus", CBuildRuns::CanLower(parallel));
    EnableButton("parallell_plus", CBuildRuns::CanRaise(parallel));
    EnableButton("serial_minus", !staged && CBuildRuns::CanLower(serial));
    EnableButton("serial_plus", !staged && CBuildRuns::CanRaise(serial));
}

void CDivisionDesigner::SetText(const char* name, const std::string& text) const
{
    CUnitBuildPanel::SetTextIn(GetWindow(), name, text);
}

void CDivisionDesigner::ShowElement(const char* name, bool shown) const
{
    ShowPanelElement(GetWindow(), name, shown);
}

void CDivisionDesigner::EnableButton(const char* name, bool enabled) const
{
    EnablePanelButton(GetWindow(), name, enabled);
}

void CDivisionDesigner::SetFrame(const char* name, int frame) const
{
    SetPanelFrame(GetWindow(), name, frame);
}
