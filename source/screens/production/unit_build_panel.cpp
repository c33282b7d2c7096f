// The build panels' shared frame: window and bindings, the sorted list,
// the totals with their texts, mark and buttons, and the unit orders.

#include "screens/production/unit_build_panel.h"

#include "application/in_game_idler.h"
#include "commands/unit_construction_commands.h"
#include "country/country.h"
#include "country/historical_model.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "gui/button.h"
#include "gui/gui.h"
#include "gui/gui_text_box.h"
#include "gui/icon.h"
#include "gui/instant_text_box.h"
#include "gui/labelled_button.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/technology_status.h"
#include "net/session.h"
#include "input/keyboard.h"
#include "institutions/technology.h"
#include "screens/production/build_runs.h"
#include "screens/production/build_sort.h"
#include "screens/production/panel_window.h"
#include "screens/production/staged_setup_costs.h"
#include "text/localised_text.h"
#include "units/brigade_construction_definition.h"
#include "units/subunit.h"
#include "units/subunit_database.h"

#include <list>
#include <map>

namespace
{
// Runs a build panel from click to order: a sort button swaps the comparator and refills the list,
// the run buttons step the counts held in m_Runs, and Update turns the selected type and those
// counts into totals, texts, marks and button states. The totals are shared between the steps of
// Update: ResetTotals clears them, AddUnitCosts adds the price of one unit, and ShowOrder
// multiplies them in place, so each step has to run once and in that order. Derived panels supply
// the filter, the rows and the statistics area through virtual methods. Orders leave as commands
// posted to the session.
constexpr const char* ON_COMPLETE_ICON = "on_complete_icon";
constexpr const char* ON_COMPLETE_IMPACT = "on_complete_impact";
// The section sign as the single byte 0xA7, which starts a colour code in GetModelLabel. Written
// as a character in a UTF-8 source it would become two bytes.
constexpr char COLOUR = '\xA7';

} // namespace

namespace
{
bool IsRunButton(const std::string& name)
{
    for (const char* button : build_figures::RUN_BUTTONS)
        if (name == button)
            return true;
    return false;
}

// Picks the concrete class by the type's kind, naval first, then air; whatever is neither becomes
// a regiment. The caller owns the result.
std::unique_ptr<CSubUnit> MakeScratchSubUnit(const CSubUnitDefinition& type)
{
    if (type.IsNaval())
        return std::make_unique<CShip>();
    if (type.IsAir())
        return std::make_unique<CWing>();
    return std::make_unique<CRegiment>();
}
} // namespace

// The columns are kept by reference, so the vector must outlive the panel. Nothing is bound here:
// Bind calls the virtual BindOwnElements, which during this constructor would still reach the
// empty base version, so the derived constructor calls Attach instead.
CUnitBuildPanel::CUnitBuildPanel(CInGameIdler& shell, std::string windowType, const std::vector<SSortColumn>& columns,
                                 bool directions)
    : m_Shell(shell), m_Panel(shell, std::move(windowType), *this), m_Columns(columns), m_HasDirections(directions),
      m_Directions(columns.size(), false), m_SortGlue(this), m_Runs(std::make_unique<CBuildRuns>()),
      m_Comparator(std::make_unique<CPrioComparator>(false)), m_Staged(std::make_unique<CStagedSetupCosts>())
{
    const std::pair<const char*, void (CUnitBuildPanel::*)()> clicks[] = {
        {"accept", &CUnitBuildPanel::OnAcceptClicked}, {"cancel", &CUnitBuildPanel::CloseBuildPanel}};
    for (const auto& [name, onClick] : clicks)
    {
        // Bind hands out the addresses of these glues, so m_Buttons must not grow or shrink once
        // the panel is attached; a reallocation would leave the buttons with dangling observers.
        m_Buttons.push_back({name, CButtonObserverGlue<CUnitBuildPanel>(this)});
        m_Buttons.back().m_Glue.m_OnClick = onClick;
    }
    using FStep = void (CUnitBuildPanel::*)();
    // Matched to RUN_BUTTONS by position: the order here has to follow that table, and a name
    // added there needs a step here.
    const FStep steps[] = {&CUnitBuildPanel::OnParallelMinus, &CUnitBuildPanel::OnParallelPlus,
                           &CUnitBuildPanel::OnSerialMinus, &CUnitBuildPanel::OnSerialPlus};
    for (std::size_t index = 0; index < std::size(build_figures::RUN_BUTTONS); ++index)
    {
        m_Buttons.push_back({build_figures::RUN_BUTTONS[index], CButtonObserverGlue<CUnitBuildPanel>(this)});
        // The run buttons act on press rather than on click, and the release is passed on to
        // m_Runs as well.
        m_Buttons.back().m_Glue.m_OnPress = steps[index];
        m_Buttons.back().m_Glue.m_OnRelease = &CUnitBuildPanel::OnStepReleased;
    }
    m_SortGlue.m_OnButtonClicked = &CUnitBuildPanel::OnSort;
}

// The derived panels bind their own elements and run the first Update.
CUnitBuildPanel::~CUnitBuildPanel()
{
    // The glues are still alive in this body, so the buttons let go of them before the members are
    // destroyed. The derived part is already gone, so BindOwnElements reaches the empty base
    // version here; a derived panel releases its own elements in its own destructor.
    Bind(false);
}

// Attaches or releases every observer by looking the buttons up by name in the current window.
// Without a window it does nothing.
void CUnitBuildPanel::Bind(bool attach)
{
    const CWindow* window = GetWindow();
    if (window == nullptr)
        return;
    for (const SSortColumn& column : m_Columns)
        BindButton(window, column.m_Button, &m_SortGlue, attach);
    for (SBinding& binding : m_Buttons)
        BindButton(window, binding.m_Name, &binding.m_Glue, attach);
    BindOwnElements(attach);
}

bool CUnitBuildPanel::Reload()
{
    Hide();
    // The release must come before Rebuild, since Bind finds the buttons through the window that
    // is about to be replaced. The panel stays hidden afterwards until Show is called.
    Bind(false);
    m_Panel.Rebuild();
    Bind(true);
    return true;
}

void CUnitBuildPanel::Show()
{
    // Makes a selected type count as stale, so the next Update fills its statistics area again
    // even if the selection has not changed.
    m_Shown = nullptr;
    m_Panel.Show();
    RefreshList();
}

void CUnitBuildPanel::Hide()
{
    m_Panel.Hide();
}

bool CUnitBuildPanel::IsVisible() const
{
    return m_Panel.IsVisible();
}

CCountry* CUnitBuildPanel::GetCountry() const
{
    return m_Shell.GetPlayerTag().GetCountry();
}

CWindow* CUnitBuildPanel::GetSelectedWindow() const
{
    return GetWindow() != nullptr ? GetWindow()->FindWindow(GetSelectedWindowName()) : nullptr;
}

CListBox* CUnitBuildPanel::FindList(const char* name) const
{
    return GetWindow() != nullptr ? GetWindow()->FindListBox(name) : nullptr;
}

void CUnitBuildPanel::SetClock(std::unique_ptr<CClock> clock)
{
    m_Runs->SetClock(std::move(clock));
}

void CUnitBuildPanel::SetStagedSetupCosts(std::unique_ptr<CStagedSetupCosts> costs)
{
    // A null argument is ignored, so m_Staged always points to an object and is used elsewhere
    // without a test.
    if (costs != nullptr)
        m_Staged = std::move(costs);
}

void CUnitBuildPanel::CloseBuildPanel()
{
    // Hide is called through the lambda as a virtual method, so a derived panel's own Hide runs.
    CloseProductionPanel(m_Shell, m_Staged->IsActive(), [this] { Hide(); });
}

bool CUnitBuildPanel::IsCtrlDown() const
{
    return IsControlHeld(m_Shell);
}

void CloseProductionPanel(CInGameIdler& shell, bool staged, const std::function<void()>& hide)
{
    if (staged)
    {
        hide();
        shell.CloseCountryView(CInGameIdler::PRODUCTION_SCREEN);
        return;
    }
    shell.RefreshCountryView(true);
    hide();
}

bool IsControlHeld(const CInGameIdler& shell)
{
    // Without a GUI or keyboard the key counts as not held.
    const CKeyboard* keyboard = shell.GetGui() != nullptr ? shell.GetGui()->GetKeyboard() : nullptr;
    return keyboard != nullptr && keyboard->IsControlDown();
}

void CUnitBuildPanel::OnSerialPlus()
{
    // The sign gives the direction of the step; the control key is read at the moment of the step
    // and handed on with it.
    m_Runs->StepSerial(1, IsCtrlDown());
}

void CUnitBuildPanel::OnSerialMinus()
{
    m_Runs->StepSerial(-1, IsCtrlDown());
}

void CUnitBuildPanel::OnParallelPlus()
{
    m_Runs->StepParallel(1, IsCtrlDown());
}

void CUnitBuildPanel::OnParallelMinus()
{
    m_Runs->StepParallel(-1, IsCtrlDown());
}

void CUnitBuildPanel::OnStepReleased()
{
    m_Runs->OnStepReleased();
}

// The result points into m_Columns itself, which OnSort needs to work out the column's index.
const SSortColumn* CUnitBuildPanel::FindColumn(const std::string& button) const
{
    for (const SSortColumn& column : m_Columns)
        if (button == column.m_Button)
            return &column;
    return nullptr;
}

// One glue serves all column buttons, so the button's name tells which column was clicked. An
// unknown or null button keeps the comparator and just refills the list.
void CUnitBuildPanel::OnSort(CButton* button)
{
    const SSortColumn* column = button != nullptr ? FindColumn(button->GetName()) : nullptr;
    if (column != nullptr)
    {
        bool reversed = false;
        if (m_HasDirections)
        {
            // The distance from the start of the vector is the index: the third column gives 2.
            const auto index = static_cast<std::size_t>(column - m_Columns.data());
            reversed = m_Directions[index];
            // Each column keeps its own flag, flipped after use. Clicking A, B and A again sorts
            // by A with false, by B with false, then by A with true.
            m_Directions[index] = !reversed;
        }
        m_Comparator = column->m_Make(reversed);
    }
    RefreshList();
}

void CUnitBuildPanel::RefreshList()
{
    CListBox* list = FindList("queue");
    const CCountry* country = GetCountry();
    if (list == nullptr)
        return;
    // The rows go before the country is tested, so a panel without a country shows an empty list
    // rather than old rows.
    list->DeleteAllRows();
    if (country == nullptr)
        return;
    const auto listed = [this](const CSubUnitDefinition& type) { return IsListed(type); };
    for (const CSubUnitDefinition* type : OrderBuildableTypes(*country, listed, *m_Comparator))
        list->AddRow(MakeRow(*type), false);
    list->Relayout();
}

std::vector<const CSubUnitDefinition*> OrderBuildableTypes(const CCountry& country,
                                                           const std::function<bool(const CSubUnitDefinition&)>& takes,
                                                           const CBuildSortInterface& comparator)
{
    const CSubUnitDataBase& database = CSubUnitDataBase::GetInstance();
    // Owns the country's version of each type while sorting. The list below holds plain pointers
    // to these objects; they stay valid when the vector grows because only the unique_ptrs move.
    std::vector<std::unique_ptr<CSubUnitDefinition>> effective;
    std::list<const CSubUnitDefinition*> ordered;
    for (const CSubUnitDefinition* type : database.GetTypes())
    {
        // The null test has to come first, as the other tests use the type. A type of which the
        // country can build fewer than one more is left out.
        if (type == nullptr || !takes(*type) || !type->IsBuildable() || country.CountMaxUnitsStillBuildable(*type) < 1)
            continue;
        effective.push_back(std::make_unique<CSubUnitDefinition>());
        country.GetEffectiveSubUnitDefinition(*type, *effective.back());
        InsertSorted(ordered, *effective.back(), comparator);
    }
    std::vector<const CSubUnitDefinition*> types;
    // The effective copies die on return, so each is traded for the database's own type with the
    // same key. A key the database does not know is dropped.
    for (const CSubUnitDefinition* entry : ordered)
        if (const CSubUnitDefinition* type = database.FindByName(entry->GetKey()))
            types.push_back(type);
    return types;
}

// Builds a temporary sub-unit, sets its upgrade levels, recalculates it and copies out the
// figures. With null levels the country's technology decides; otherwise levels are taken by
// position in the upgrade list.
CUnitBuildPanel::SEffectiveType CUnitBuildPanel::MakeEffectiveType(const CCountry& country,
                                                                   const CSubUnitDefinition& type,
                                                                   const std::vector<int>* levels)
{
    SEffectiveType effective;
    effective.m_SubUnit = MakeScratchSubUnit(type);
    effective.m_SubUnit->SetOwner(country.GetTag());
    effective.m_SubUnit->SetDefinition(type);
    std::size_t index = 0;
    for (SSubUnitUpgrade& upgrade : effective.m_SubUnit->GetUpgrades())
    {
        if (levels != nullptr)
            upgrade.m_Level = index < levels->size() ? (*levels)[index] : upgrade.m_Level;
        else if (upgrade.m_Technology != nullptr)
            upgrade.m_Level = country.GetTechnologyStatus().GetLevel(*upgrade.m_Technology);
        effective.m_LevelSum += upgrade.m_Level;
        ++index;
    }
    // Has to follow the loop, because the figures copied below depend on the levels just written.
    effective.m_SubUnit->RecalculateStats(false);
    effective.m_Type = std::make_unique<CSubUnitDefinition>();
    effective.m_SubUnit->GetType().CopyTo(*effective.m_Type);
    return effective;
}

std::string CUnitBuildPanel::GetModelLabel(const CCountry& country, const CSubUnit& subUnit)
{
    const CHistoricalModelDataBase* models = country.GetHistoricalModels(subUnit.GetType().GetIndex());
    const CHistoricalModel* nearest = models != nullptr ? models->FindNearestModel(subUnit) : nullptr;
    if (nearest == nullptr)
        return std::string();
    // models cannot be null here, since nearest was found through it. The two lookups are compared
    // by address: a nearest model that is not also the exact one gets the "+*" mark.
    const bool exact = models->FindExactModel(subUnit) == nearest;
    return std::string("(") + COLOUR + "Y" + nearest->GetName() + (exact ? "" : "+*") + COLOUR + "W)\n";
}

void CUnitBuildPanel::ResetTotals()
{
    m_ManpowerTotal = CFixedPoint();
    m_ICTotal = CFixedPoint();
    m_BuildTime = 0;
    m_Saturated = false;
    // A minus step may have left a count below 1; raising it here keeps ShowOrder from multiplying
    // the totals by less than 1.
    m_Runs->RaiseToOne();
}

// Adds to both totals, so several calls between two resets sum up, but the build time is replaced
// rather than added. The staged setup takes its prices from m_Staged and sets no build time.
void CUnitBuildPanel::AddUnitCosts(const CCountry& country, const SEffectiveType& effective, bool staged, bool reserve)
{
    const CSubUnitDefinition& type = *effective.m_Type;
    CFixedPoint manpower;
    CFixedPoint ic;
    if (staged)
    {
        ic = m_Staged->GetUnitICCost(country.GetTag(), type, effective.m_LevelSum);
        manpower = m_Staged->GetUnitManpowerCost(country.GetTag(), type);
    }
    else
    {
        manpower = country.GetBuildCostMP(type, reserve);
        ic = country.GetBuildCostIC(type, effective.m_LevelSum, reserve);
        const int days = country.GetBuildTime(type, effective.m_LevelSum);
        // Kept in thousandths of a day, so 90 days become 90000. Widening before the
        // multiplication avoids int overflow.
        if (days > 0)
            m_BuildTime = std::int64_t{days} * 1000;
    }
    // The factor 1 changes nothing in the sum but passes it through the same routine as the
    // products in ShowOrder, with m_Saturated as the shared flag.
    m_ManpowerTotal = build_figures::Multiply(1, CFixedPoint::FromRaw(m_ManpowerTotal.GetRaw() + manpower.GetRaw()),
                                              &m_Saturated);
    AddICTotal(ic);
}

void CUnitBuildPanel::ShowOnCompletion(const CSubUnitDefinition& type) const
{
    const CTechnologyCategory& category = type.GetOnCompletion();
    const std::string key = category.GetKey();
    CIcon* icon = GetWindow() != nullptr ? GetWindow()->FindIcon(ON_COMPLETE_ICON) : nullptr;
    const CGraphics* graphics = m_Shell.GetGraphics();
    // The sprite is swapped only if its type exists; otherwise the icon keeps the one it had.
    if (icon != nullptr && graphics != nullptr && graphics->GetTypes().FindSpriteType("icon_" + key) != nullptr)
        icon->ReplaceSprite("icon_" + key);
    for (const char* name : {ON_COMPLETE_ICON, ON_COMPLETE_IMPACT})
        if (CGuiObject* element = FindWindowElement(GetWindow(), name))
            element->SetTooltipScope(key);
    SetText(ON_COMPLETE_IMPACT, "+" + FixedToStringTrimmed(type.GetStatistic(STAT_COMPLETION_SIZE).GetRaw()));
}

// Turns the figures of one unit into those of the order and writes them back into the totals, so a
// second call without a reset would multiply twice.
void CUnitBuildPanel::ShowOrder(const CCountry& country, bool staged)
{
    using namespace build_figures;
    const int serial = m_Runs->GetSerial();
    const int parallel = m_Runs->GetParallel();
    ShowElement(ON_COMPLETE_ICON, !staged);
    ShowElement(ON_COMPLETE_IMPACT, !staged);
    std::int64_t units = parallel;
    if (!staged)
    {
        m_BuildTime *= serial;
        // Serial runs follow one another, so they lengthen the time and add manpower but not IC.
        // With 3 serial and 2 parallel runs of a unit costing 5 IC, 1 manpower and 90 days, the
        // order shows 10 IC, 6 manpower and 270 days. The staged setup counts parallel runs only.
        units = std::int64_t{serial} * parallel;
    }
    m_ICTotal = Multiply(parallel, m_ICTotal, &m_Saturated);
    m_ManpowerTotal = Multiply(units, m_ManpowerTotal, &m_Saturated);
    SetText("ic_cost_value", ThousandthsToString(m_ICTotal.GetRaw(), 2));
    SetText("mp_cost_value", ThousandthsToString(m_ManpowerTotal.GetRaw(), 2));
    ShowElement("build_time_label", !staged);
    ShowElement("build_time_value", !staged);
    SetText("ic_cost_label", GetLocalisedText(staged ? "CGM_IC_COST" : "PW_IC_COST"));
    if (!staged)
        SetText("build_time_value", FormatBuildDays(m_BuildTime / 1000));
    // The uneven spellings of these names are lookup keys and must match the names of the window's
    // elements.
    SetText("paralell_value", std::to_string(parallel));
    ShowElement("serial_value", !staged);
    ShowElement("serial_label", !staged);
    SetText("paralell_label", GetLocalisedText(staged ? GetStagedRunsKey() : "PW_PARALELL"));
    if (!staged)
        SetText("serial_value", std::to_string(serial));
    EColourMark mark = MARK_GREEN;
    // The division drops the fraction: a total of 10.9 IC has the raw value 10900 and is compared
    // as 10, so a remaining budget of 10 is green and 9 is red.
    if (staged)
        mark = m_Staged->GetRemainingBudget(country.GetTag()) < m_ICTotal.GetRaw() / 1000 ? MARK_RED : MARK_GREEN;
    else
        mark = ChooseColourMark(GetFreeProductionIC(country), m_ICTotal);
    // Visits every mark, so the one shown in the last frame is hidden when the colour changes.
    for (int index = MARK_RED; index <= MARK_GREEN; ++index)
        ShowElement(COLOUR_MARKS[index], index == mark);
    EnableButton("parallel_minus", CBuildRuns::CanLower(parallel));
    EnableButton("parallell_plus", CBuildRuns::CanRaise(parallel));
    EnableButton("serial_minus", !staged && CBuildRuns::CanLower(serial));
    EnableButton("serial_plus", !staged && CBuildRuns::CanRaise(serial));
}

// A total that had to be saturated is no order any machine would take.
void CUnitBuildPanel::ApplyAcceptRule(const CCountry& country, bool staged)
{
    SetText("accept", GetLocalisedText(staged ? "BUILD" : "START_PRODUCTION"));
    // Outside the staged setup a lack of free IC only colours the mark; it is manpower, saturation
    // or a missing selection that blocks the order here.
    bool allowed = m_Selected != nullptr && !m_Saturated && m_ManpowerTotal <= country.GetManpower();
    if (staged && m_Staged->GetRemainingBudget(country.GetTag()) < m_ICTotal.GetRaw() / 1000)
        allowed = false;
    // The panel's own condition is asked only when the shared ones hold.
    EnableButton("accept", allowed && AllowsOrder(country));
}

void CUnitBuildPanel::Update()
{
    const bool staged = m_Staged->IsActive();
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    // At this point the totals are still those left by the last Update, since ResetTotals has not
    // run yet.
    if (!TestsAcceptAfterTotals())
        ApplyAcceptRule(*country, staged);
    ResetTotals();
    if (m_Selected != nullptr)
    {
        // Worked out anew every frame, so costs follow the country's current levels, while the
        // statistics area below is refilled only when the shown type is stale.
        const SEffectiveType effective = MakeEffectiveType(*country, *m_Selected);
        AddUnitCosts(*country, effective, staged, IsReserve());
        if (IsShownStale())
        {
            MarkShown();
            ShowSelection(*country, effective);
            ShowOnCompletion(*m_Selected);
        }
    }
    else
        ClearSelection();
    ShowOrder(*country, staged);
    if (TestsAcceptAfterTotals())
        ApplyAcceptRule(*country, staged);
}

void CUnitBuildPanel::PostUnitCommands(const CSubUnitDefinition& type, bool reserve)
{
    m_Runs->RaiseToOne();
    const CCountry* country = GetCountry();
    CSession* session = m_Shell.GetSession();
    if (country == nullptr || session == nullptr)
        return;
    const bool staged = m_Staged->IsActive();
    const std::vector<const CSubUnitDefinition*> types = {&type};
    // Each parallel run becomes a command of its own that carries the serial count: 2 parallel and
    // 3 serial runs post two commands of 3 each.
    for (int run = 0; run < m_Runs->GetParallel(); ++run)
        session->PostCommand(std::make_unique<CConstructUnitCommand>(types, country->GetActingCapital(),
                                                                     m_Runs->GetSerial(), reserve, staged,
                                                                     country->GetTag(), CCountryTag(), CID()));
}

// Run buttons share one text; a column button gets two, made from its key with the endings _IRO
// and _DRO. Other elements get an empty tooltip.
STooltip CUnitBuildPanel::GetTooltip(const CGuiObject* element) const
{
    STooltip tooltip;
    if (element == nullptr)
        return tooltip;
    const std::string& name = element->GetName();
    if (IsRunButton(name))
        tooltip.m_Texts[0] = GetLocalisedTextWithParameter("NUM", "BUILD_ADD_REM_BUNDLE", "10");
    else if (const SSortColumn* column = FindColumn(name))
    {
        tooltip.m_Texts[0] = GetLocalisedText(std::string(column->m_TooltipKey) + "_IRO");
        tooltip.m_Texts[1] = GetLocalisedText(std::string(column->m_TooltipKey) + "_DRO");
    }
    return tooltip;
}

// Tries the kinds of element in turn and fills the first that has the name. A missing name, or a
// button that is not a labelled one, is passed over silently, because dynamic_cast gives null for
// both.
void CUnitBuildPanel::SetTextIn(CWindow* window, const char* name, const std::string& text)
{
    if (window == nullptr)
        return;
    if (CGuiTextBox* box = window->FindTextBox(name))
        box->SetText(text);
    else if (CInstantTextBox* instant = window->FindInstantTextBox(name))
        instant->SetText(text);
    else if (auto* label = dynamic_cast<CLabelledButton*>(window->FindButton(name)))
        label->SetLabel(text, nullptr);
}

void CUnitBuildPanel::SetText(const char* name, const std::string& text) const
{
    SetTextIn(GetWindow(), name, text);
}

void CUnitBuildPanel::ShowElement(const char* name, bool shown) const
{
    ShowPanelElement(GetWindow(), name, shown);
}

void CUnitBuildPanel::EnableButton(const char* name, bool enabled) const
{
    EnablePanelButton(GetWindow(), name, enabled);
}
