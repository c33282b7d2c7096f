/*
 * Runs the panel in which the player selects a naval unit type, sets the level of each of its
 * upgrades and orders ships. Update does the recurring work: it fits a preview ship with the
 * chosen levels, adds up the costs and redraws the selection only when the type or a level
 * changed. The levels are kept in m_ChosenLevels by the upgrade's place in the preview, and that
 * same vector goes out with the order in OnAccept. OpenModelSelection offers the levels of one
 * upgrade; ChangeModel stores the pick and drops the preview so that the next Update makes it
 * again.
 */
#include "screens/production/ship_builder.h"

#include "application/in_game_idler.h"
#include "commands/unit_construction_commands.h"
#include "country/country.h"
#include "gui/button.h"
#include "gui/check_box.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "institutions/technology.h"
#include "institutions/technology_status.h"
#include "net/session.h"
#include "screens/production/build_runs.h"
#include "screens/production/build_sort.h"
#include "screens/production/ship_entries.h"
#include "screens/production/staged_setup_costs.h"
#include "units/brigade_construction_definition.h"
#include "units/subunit.h"
#include "units/subunit_database.h"

CShipBuilder::CShipBuilder(CInGameIdler& shell, const std::string& windowType)
    : CUnitBuildPanel(shell, windowType, GetShipSortColumns(), true), m_BackGlue(this), m_CarrierGlue(this)
{
    // Ties the back button to CloseModelSelection. The carrier glue gets no handler here;
    // AddsCarrierAirGroups reads the box's state whenever it is needed.
    m_BackGlue.m_OnClick = &CShipBuilder::CloseModelSelection;
    ShowModelWindow(false);
    Attach();
    if (CCheckBox* box = GetWindow() != nullptr ? GetWindow()->FindCheckBox("add_cag") : nullptr)
        box->SetCheckedSilently();
    Update();
}

// Both glue objects are members of this panel, so they must be taken off the button and the check
// box first, or those would keep pointers to destroyed observers.
CShipBuilder::~CShipBuilder()
{
    BindOwnElements(false);
}

CWindow* CShipBuilder::GetModelWindow() const
{
    CWindow* selected = GetSelectedWindow();
    return selected != nullptr ? selected->FindWindow(MODEL_WINDOW) : nullptr;
}

// Changes only what is visible. Callers set m_ModelSelectionOpen themselves, and Update applies
// that flag again each time, so a window shown without the flag is hidden at the next update.
void CShipBuilder::ShowModelWindow(bool shown) const
{
    if (CWindow* window = GetModelWindow())
    {
        if (shown)
            window->Show();
        else
            window->Hide();
    }
}

// Adding and removing share one path, so both look up the same elements and cannot drift apart.
// Elements the window lacks are passed over.
void CShipBuilder::BindOwnElements(bool attach)
{
    const CWindow* models = GetModelWindow();
    if (auto* back = dynamic_cast<CButton*>(models != nullptr ? models->FindButton("back_button") : nullptr))
    {
        if (attach)
            back->AddObserver(&m_BackGlue);
        else
            back->RemoveObserver(&m_BackGlue);
    }
    if (CCheckBox* box = GetWindow() != nullptr ? GetWindow()->FindCheckBox("add_cag") : nullptr)
    {
        if (attach)
            box->AddObserver(&m_CarrierGlue);
        else
            box->RemoveObserver(&m_CarrierGlue);
    }
}

bool CShipBuilder::Reload()
{
    CUnitBuildPanel::Reload();
    CloseModelSelection();
    return true;
}

// Closing comes first, so the panel does not reappear with the model list of an earlier visit
// still open.
void CShipBuilder::Show()
{
    CloseModelSelection();
    CUnitBuildPanel::Show();
}

bool CShipBuilder::IsListed(const CSubUnitDefinition& type) const
{
    return type.IsNaval();
}

CStandardlistboxItem* CShipBuilder::MakeRow(const CSubUnitDefinition& type)
{
    return new CPossibleShipEntry(GetShell(), type, this);
}

// Takes the first type marked as a carrier air group. When there is none, costs and orders simply
// leave the air groups out.
const CSubUnitDefinition* CShipBuilder::FindCarrierAirGroupType()
{
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        if (type != nullptr && type->IsCag())
            return type;
    return nullptr;
}

// The statistic is held in thousandths: a raw 2500 gives 2 groups, a raw 999 gives none, and zero
// or less gives 0.
int CShipBuilder::CountCarrierAirGroups(const CSubUnitDefinition& type)
{
    const int size = type.GetStatistic(STAT_CARRIER_SIZE).GetRaw();
    return size > 0 ? size / 1000 : 0;
}

bool CShipBuilder::AddsCarrierAirGroups() const
{
    const CCheckBox* box = GetWindow() != nullptr ? GetWindow()->FindCheckBox("add_cag") : nullptr;
    return box != nullptr && box->IsChecked() && GetSelectedType() != nullptr &&
           GetSelectedType()->GetStatistic(STAT_CARRIER_SIZE).GetRaw() > 0;
}

// The preview is kept across frames and made again when the type changed
// or a model was changed; the chosen levels start from the country's
// whenever the shown type was forgotten or another was selected.
CUnitBuildPanel::SEffectiveType CShipBuilder::BuildPreview(const CCountry& country, bool& due)
{
    // A type must be selected before this is called, as Update makes sure. The due flag is only
    // ever raised here, so the caller has to start it at false.
    const CSubUnitDefinition& type = *GetSelectedType();
    if (IsShownStale())
        m_Preview.reset();
    if (m_Preview == nullptr)
    {
        m_Preview = std::make_unique<CShip>();
        m_Preview->SetOwner(country.GetTag());
        m_Preview->SetDefinition(type);
        due = true;
    }
    // Only a stale selection takes the country's levels. When ChangeModel merely dropped the
    // preview, the level it stored survives and goes into the new ship.
    if (IsShownStale())
    {
        m_ChosenLevels = GetBuildableModel(country, type, true);
        due = true;
    }
    SEffectiveType effective;
    std::size_t index = 0;
    for (SSubUnitUpgrade& upgrade : m_Preview->GetUpgrades())
    {
        // Levels and upgrades are paired by place, and an upgrade beyond the chosen levels keeps
        // its own. Chosen levels 2 and 1 with a third upgrade at 0 give a level sum of 3.
        if (index < m_ChosenLevels.size())
            upgrade.m_Level = m_ChosenLevels[index];
        effective.m_LevelSum += upgrade.m_Level;
        ++index;
    }
    // The statistics must be worked out after the levels are set and before the type is copied.
    // The result gets a definition object of its own, apart from the preview.
    m_Preview->RecalculateStats(false);
    effective.m_Type = std::make_unique<CSubUnitDefinition>();
    m_Preview->GetType().CopyTo(*effective.m_Type);
    return effective;
}

// Air groups enter the total only under staged setup. The cost of one group is added once per
// group, so a carrier with a raw size of 2000 adds it twice.
void CShipBuilder::AddCarrierAirGroupCosts(const CCountry& country, bool staged)
{
    const CSubUnitDefinition* group = FindCarrierAirGroupType();
    if (!staged || group == nullptr || !AddsCarrierAirGroups())
        return;
    const SEffectiveType groupType = MakeEffectiveType(country, *group);
    for (int index = 0; index < CountCarrierAirGroups(*GetSelectedType()); ++index)
        AddICTotal(GetStagedSetup().GetUnitICCost(country.GetTag(), *groupType.m_Type, groupType.m_LevelSum));
}

void CShipBuilder::Update()
{
    const bool staged = GetStagedSetup().IsActive();
    const CCountry* country = GetCountry();
    if (country == nullptr)
        return;
    ApplyAcceptRule(*country, staged);
    if (auto* box = GetWindow() != nullptr ? GetWindow()->FindCheckBox("add_cag") : nullptr)
        box->SetEnabled(GetSelectedType() != nullptr && GetSelectedType()->GetStatistic(STAT_CARRIER_SIZE).GetRaw() > 0);
    ShowModelWindow(m_ModelSelectionOpen);
    // The totals are added to on each update, so without this reset they would grow from one call
    // to the next.
    ResetTotals();
    if (GetSelectedType() != nullptr)
    {
        bool due = false;
        const SEffectiveType effective = BuildPreview(*country, due);
        AddUnitCosts(*country, effective, staged, false);
        AddCarrierAirGroupCosts(*country, staged);
        if (due)
        {
            // Comes after BuildPreview, which relies on the stale state to know when to drop the
            // preview and take the country's levels.
            MarkShown();
            ShowSelection(*country, effective);
            ShowOnCompletion(*GetSelectedType());
            ShowElement("on_complete_icon", true);
        }
    }
    else
        ClearSelection();
    ShowOrder(*country, staged);
}

void CShipBuilder::ShowSelection(const CCountry& country, const SEffectiveType& effective)
{
    CWindow* selected = GetSelectedWindow();
    if (selected == nullptr || m_Preview == nullptr)
        return;
    GetShell().ShowShipModel(selected->FindIcon("selected_ship_photo"), country.GetTag().GetTag(),
                             country.GetTag().GetIndex(), *m_Preview);
    std::string label = effective.m_Type->GetName();
    if (const std::string model = GetModelLabel(country, *m_Preview); !model.empty())
        label += " " + model;
    SetTextIn(selected, "selected_ship_label", label);
    if (CListBox* stats = selected->FindListBox("stats_pos"))
    {
        // The list holds a single row for the preview, so the old one is removed before the new
        // one is added.
        stats->DeleteAllRows();
        stats->AddRow(new CSelectedShipEntry(GetShell(), *m_Preview), true);
    }
    ShowModels(country);
}

void CShipBuilder::ShowModels(const CCountry&)
{
    if (CWindow* models = GetModelWindow())
        if (CListBox* list = models->FindListBox("list"))
            list->DeleteAllRows();
    // The selected window is used without a null test because ShowSelection, which calls this, has
    // already returned if it or the preview is absent.
    CListBox* rows = GetSelectedWindow()->FindListBox("models");
    if (rows == nullptr)
        return;
    rows->DeleteAllRows();
    int row = 0;
    for (const SSubUnitUpgrade& upgrade : m_Preview->GetUpgrades())
    {
        if (upgrade.m_Technology != nullptr)
            rows->AddRow(new CCurrentModelEntry(*this, GetShell(), *upgrade.m_Technology, upgrade.m_Level,
                                                *GetSelectedType(), row),
                         false);
        // Counts upgrades without a technology too, although they get no row. The number given to
        // each entry therefore remains a valid index into m_ChosenLevels.
        ++row;
    }
    rows->Relayout();
}

void CShipBuilder::ClearSelection()
{
    CWindow* selected = GetSelectedWindow();
    SetTextIn(selected, "selected_ship_label", std::string());
    if (CListBox* rows = selected != nullptr ? selected->FindListBox("models") : nullptr)
        rows->DeleteAllRows();
}

void CShipBuilder::OpenModelSelection(const CTechnology& technology, int level, int row)
{
    const CCountry* country = GetCountry();
    CWindow* models = GetModelWindow();
    // A row outside the chosen levels is refused, which also covers the time before any type was
    // previewed, when the vector is still empty.
    if (row < 0 || static_cast<std::size_t>(row) >= m_ChosenLevels.size() || country == nullptr ||
        GetSelectedType() == nullptr || models == nullptr)
        return;
    (void)level;
    m_ModelRow = row;
    models->Show();
    SetTextIn(models, "name", technology.GetKey());
    CListBox* list = models->FindListBox("list");
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    const int current = m_ChosenLevels[static_cast<std::size_t>(row)];
    // The country may also use the level of its exile leader if that is higher. With 2 of its own
    // and 4 from the leader, the list offers levels 0 to 4, five rows.
    int highest = country->GetTechnologyStatus().GetLevel(technology);
    if (const CCountry* leader = GetExileLeader(*country))
        highest = std::max(highest, leader->GetTechnologyStatus().GetLevel(technology));
    for (int offered = 0; offered <= highest; ++offered)
        list->AddRow(new CPossibleModelEntry(*this, GetShell(), technology, row, offered, *GetSelectedType(),
                                             offered == current),
                     false);
    list->Relayout();
    // Set last, so that Update keeps the window open only once its list has been filled.
    m_ModelSelectionOpen = true;
}

// An index out of range changes no level but still closes the window. Dropping the preview makes
// the next BuildPreview report a redraw, which brings the new level into the statistics and costs.
void CShipBuilder::ChangeModel(int row, int level)
{
    ShowModelWindow(false);
    if (row >= 0 && static_cast<std::size_t>(row) < m_ChosenLevels.size())
        m_ChosenLevels[static_cast<std::size_t>(row)] = level;
    m_ModelSelectionOpen = false;
    m_Preview.reset();
}

void CShipBuilder::CloseModelSelection()
{
    ShowModelWindow(false);
    m_ModelSelectionOpen = false;
}

void CShipBuilder::OnAccept()
{
    GetRuns().RaiseToOne();
    const CSubUnitDefinition* type = GetSelectedType();
    const CCountry* country = GetCountry();
    CSession* session = GetShell().GetSession();
    if (type != nullptr && country != nullptr && session != nullptr)
    {
        const bool staged = GetStagedSetup().IsActive();
        const CSubUnitDefinition* group = FindCarrierAirGroupType();
        // Stays 0 unless an air group type exists, the box is ticked and the selected ship has
        // room, so the inner loop below then posts nothing.
        const int groups = group != nullptr && AddsCarrierAirGroups() ? CountCarrierAirGroups(*type) : 0;
        const int serial = GetRuns().GetSerial();
        const int province = country->GetActingCapital();
        // Each parallel run posts one ship and then its air groups, all with the same serial count
        // and province. Three runs of a carrier with 2 groups make 3 ship commands and 6 group
        // commands.
        for (int run = 0; run < GetRuns().GetParallel(); ++run)
        {
            session->PostCommand(std::make_unique<CConstructSingleUnitCommand>(*type, province, serial, m_ChosenLevels,
                                                                               staged, country->GetTag(), CID()));
            for (int index = 0; index < groups; ++index)
                session->PostCommand(std::make_unique<CConstructUnitCommand>(
                    std::vector<const CSubUnitDefinition*>{group}, province, serial, false, staged, country->GetTag(),
                    CCountryTag(), CID()));
        }
    }
    // The panel closes even if a missing type, country or session meant that nothing was posted.
    CloseBuildPanel();
}
