// The theatre screen: its lists, the panel of the chosen theatre and its
// buttons.

#include "screens/theatres/theatre_view.h"

#include "ai/ai_invasion.h"
#include "ai/invasion_agents.h"
#include "ai/ai_strategy.h"
#include "ai/orv_ai.h"
#include "application/in_game_idler.h"
#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "gui/button.h"
#include "gui/element_texts.h"
#include "gui/icon.h"
#include "gui/list_box.h"
#include "gui/window.h"
#include "map/area_border.h"
#include "map/province.h"
#include "orders/unit_plan.h"
#include "screens/theatres/theatre_build_orders.h"
#include "screens/theatres/theatre_figures.h"
#include "screens/theatres/theatre_rows.h"
#include "screens/unitpanel/unit_row_figures.h"
#include "text/localised_text.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/theatre.h"
#include "units/unit.h"

namespace
{
// Runs the theatre screen: lists of own and allied theatres, a panel for one of them and a row for
// each of its shown fronts. FillTheatreLists makes the theatre rows and picks a starting
// selection; SelectTheatre just stores an id and raises m_Refresh. Update, which does nothing
// while the screen is closed, finds the theatre to show, compares it and its fronts with what was
// last drawn, and calls RebuildPanel when the flag or a difference asks for it. The panel's build
// button then orders from m_Needs, which ShowNeeds prepares.
const CUnit* FindSelectedHeadquarters(const CInGameIdler& shell)
{
    for (const CUnit* unit : shell.GetSelectedUnits())
        if (unit != nullptr && unit->GetLevel() == LEVEL_THEATRE)
            return unit;
    return nullptr;
}

// Whether some unit of the plan serves in the theatre the headquarters heads.
bool ConcernsTheatre(const CAIAgent& invasion, const CUnit& headquarters)
{
    std::vector<CUnit*> units;
    CollectInvasionUnits(invasion, units);
    const CTheatre* own = headquarters.GetTheatre();
    // Without this test a headquarters with no theatre would match units that have none either.
    if (own == nullptr)
        return false;
    for (const CUnit* unit : units)
        if (unit != nullptr && unit->GetTheatre() == own)
            return true;
    return false;
}
} // namespace

// m_Needs gets one entry per sub-unit type; ShowNeeds and ShowForces take the number of types from
// its size.
CTheatreView::CTheatreView(CInGameIdler& shell)
    : CCountryView(shell, WINDOW_TYPE, BACKGROUND_TYPE, AUTOMATION_INDEX),
      m_Needs(static_cast<std::size_t>(CSubUnitDataBase::GetInstance().GetTypeCount()), 0),
      m_Draws(theatres::MakeLocalDraws()), m_BuildGlue(this), m_GotoGlue(this)
{
    m_BuildGlue.m_OnClick = &CTheatreView::OnBuild;
    m_GotoGlue.m_OnClick = &CTheatreView::OnGoto;
    BindButtons();
    Hide();
}

CTheatreView::~CTheatreView()
{
    UnbindButtons();
}

CWindow* CTheatreView::GetPanel() const
{
    return GetWindow() != nullptr ? GetWindow()->FindWindow(PANEL) : nullptr;
}

CListBox* CTheatreView::FindList(const char* name) const
{
    // The names are compared as text, since two equal literals need not share an address. The area
    // list lives in the panel, the other lists in the window itself.
    if (std::string(name) == AREA_LIST)
        return GetPanel() != nullptr ? GetPanel()->FindListBox(name) : nullptr;
    return GetWindow() != nullptr ? GetWindow()->FindListBox(name) : nullptr;
}

void CTheatreView::BindButtons()
{
    CWindow* panel = GetPanel();
    if (panel == nullptr)
        return;
    m_BuildButton = dynamic_cast<CButton*>(panel->FindButton(BUILD_BUTTON));
    m_GotoButton = dynamic_cast<CButton*>(panel->FindButton(GOTO_BUTTON));
    if (m_BuildButton != nullptr)
        m_BuildButton->AddObserver(&m_BuildGlue);
    if (m_GotoButton != nullptr)
        m_GotoButton->AddObserver(&m_GotoGlue);
}

void CTheatreView::UnbindButtons()
{
    if (m_BuildButton != nullptr)
        m_BuildButton->RemoveObserver(&m_BuildGlue);
    if (m_GotoButton != nullptr)
        m_GotoButton->RemoveObserver(&m_GotoGlue);
    m_BuildButton = nullptr;
    m_GotoButton = nullptr;
}

// The rows go with the old windows' lists.
bool CTheatreView::Reload()
{
    Hide();
    // The observers come off before the base class reloads the window and go onto the buttons
    // found afterwards; the other order would leave the glue on buttons that are gone.
    UnbindButtons();
    const bool reloaded = CCountryView::Reload();
    BindButtons();
    // An empty record differs from that of a theatre with fronts, so the next Update draws the
    // panel again.
    m_ShownFronts.clear();
    if (reloaded)
        FillTheatreLists();
    return reloaded;
}

void CTheatreView::Show()
{
    FillTheatreLists();
    m_Refresh = true;
    // The base Show comes before Update, because Update returns at once while the screen is not
    // open.
    CCountryView::Show();
    Update();
}

void CTheatreView::SelectTheatre(const CID& theatre)
{
    m_Selected = theatre;
    m_Refresh = true;
}

void CTheatreView::FillTheatreLists()
{
    for (const char* name : {OWN_LIST, ALLIED_LIST})
        if (CListBox* list = FindList(name))
            list->DeleteAllRows();
    const CCountry* player = GetShell().GetPlayerTag().GetCountry();
    if (player == nullptr)
        return;
    const CUnit* selectedOnMap = FindSelectedHeadquarters(GetShell());
    // Own theatres go first, so that with nothing chosen yet the selection falls on one of them
    // before an ally's.
    AddTheatreRows(OWN_LIST, *player, selectedOnMap, true);
    for (const CCountryTag& ally : player->GetAllies())
        if (const CCountry* country = ally.GetCountry())
            AddTheatreRows(ALLIED_LIST, *country, nullptr, false);
}

void CTheatreView::AddTheatreRows(const char* name, const CCountry& country, const CUnit* selectedOnMap, bool ownList)
{
    CListBox* list = FindList(name);
    for (const std::unique_ptr<CTheatre>& theatre : country.GetAIStrategy().GetTheatres())
    {
        const CUnit* headquarters = theatre != nullptr ? theatre->GetUnit() : nullptr;
        if (headquarters == nullptr)
            continue;
        if (list != nullptr)
            list->AddRow(new CTheatreEntry(GetShell(), *this, *theatre), true);
        const bool onMap = ownList && headquarters == selectedOnMap;
        // A default id stands for no choice yet, so the first theatre takes it and later ones
        // leave it. A headquarters selected on the map overrides that: with A and B listed and B
        // selected, A is taken first and then B.
        if (onMap || m_Selected == CID())
            SelectTheatre(theatre->GetId());
    }
}

const CTheatre* CTheatreView::FindShownTheatre() const
{
    if (const CTheatre* theatre = FindTheatreById(m_Selected))
        return theatre;
    // The chosen theatre may be gone; the first own row stands in for it, and if that one's
    // theatre is gone too the result is null.
    const CListBox* list = FindList(OWN_LIST);
    if (list == nullptr || list->GetOptions().empty())
        return nullptr;
    const auto* first = dynamic_cast<const CTheatreEntry*>(list->GetOptions().front());
    return first != nullptr ? FindTheatreById(first->GetTheatre()) : nullptr;
}

void CTheatreView::Update()
{
    if (!IsOpen())
        return;
    const CTheatre* theatre = FindShownTheatre();
    // While a refresh is already due the comparison is skipped. Otherwise another theatre, or a
    // front with another enemy or other provinces, asks for a rebuild.
    if (theatre != nullptr && !m_Refresh &&
        (!(theatre->GetId() == m_ShownTheatre) || DescribeFronts(*theatre) != m_ShownFronts))
        m_Refresh = true;
    // The flag is cleared only when there is a theatre to show, so a due refresh waits for one.
    if (theatre != nullptr && m_Refresh)
    {
        m_Refresh = false;
        if (const CUnit* headquarters = theatre->GetUnit())
            RebuildPanel(*theatre, *headquarters);
    }
    RefreshFrontRows();
}

std::vector<std::vector<int>> CTheatreView::DescribeFronts(const CTheatre& theatre)
{
    std::vector<std::vector<int>> fronts;
    for (const std::unique_ptr<CAreaBorder>& front : theatre.GetFronts())
    {
        // One list per front, the index of the country across first: country 7 over provinces 101
        // and 102 gives {7, 101, 102}. A null province leaves a 0, so the positions hold.
        std::vector<int> ids = {front->GetLocalEnemy().GetIndex()};
        for (const CProvince* province : front->GetProvinces())
            ids.push_back(province != nullptr ? province->GetProvinceID() : 0);
        fronts.push_back(std::move(ids));
    }
    return fronts;
}

void CTheatreView::RefreshFrontRows() const
{
    if (const CListBox* list = FindList(AREA_LIST))
        for (CStandardlistboxItem* row : list->GetOptions())
            if (auto* front = dynamic_cast<CAreaEntry*>(row))
                front->Refresh();
}

void CTheatreView::SetPanelText(const char* name, const std::string& text) const
{
    if (const CWindow* panel = GetPanel())
        SetElementText(*panel, name, text);
}

void CTheatreView::EnableBuild(bool enabled) const
{
    if (m_BuildButton == nullptr)
        return;
    if (enabled)
        m_BuildButton->Enable();
    else
        m_BuildButton->Disable();
}

void CTheatreView::RebuildPanel(const CTheatre& theatre, const CUnit& headquarters)
{
    m_ShownTheatre = theatre.GetId();
    m_ShownFronts = DescribeFronts(theatre);
    SetPanelText("title", headquarters.GetName());
    if (CWindow* panel = GetPanel())
        if (CIcon* flag = panel->FindIcon("country_icon"))
            flag->SetCountryIndex(headquarters.GetOwner().GetIndex());
    ShowStances(headquarters);
    ShowNeeds(headquarters);
    ShowForces(theatre, headquarters);
    ShowObjective(headquarters);
    ShowOperations(headquarters);
    FillFronts(theatre);
}

void CTheatreView::ShowStances(const CUnit& headquarters) const
{
    const CUnitPlan& plan = headquarters.GetPlan();
    SetPanelText("land_stance", CUnitPlan::GetStanceName(plan.GetStance()));
    SetPanelText("air_stance", CUnitPlan::GetAirStanceName(plan.GetAirStance()));
    SetPanelText("naval_stance", CUnitPlan::GetNavalStanceName(plan.GetNavalStance()));
}

void CTheatreView::ShowNeeds(const CUnit& headquarters)
{
    const CAIAgent* agent = headquarters.GetAIAgent();
    const std::vector<int>* wanted = agent != nullptr ? agent->GetWantedSubUnits() : nullptr;
    // The needs are read by type index, so a list of another length is treated as no needs at all.
    if (wanted == nullptr || wanted->size() != m_Needs.size())
    {
        SetPanelText("immediate_needs", GetLocalisedText(NO_NEEDS_KEY));
        EnableBuild(false);
        return;
    }
    // A copy, so lowering it and building from it leave the agent's own list as it was.
    m_Needs = *wanted;
    const CCountry* player = GetShell().GetPlayerTag().GetCountry();
    if (player != nullptr)
        theatres::LowerByConstructions(m_Needs, *player, headquarters.GetId());
    // Tested after the lowering, since units in production may cover all that was wanted.
    if (!theatres::HasPositiveCount(m_Needs))
    {
        SetPanelText("immediate_needs", GetLocalisedText(NO_NEEDS_KEY));
        EnableBuild(false);
        return;
    }
    SetPanelText("immediate_needs", theatres::GetForceListText(m_Needs));
    // Ordering is for the player's own theatres; an ally's needs are shown with the button off.
    EnableBuild(headquarters.GetOwner() == GetShell().GetPlayerTag() && theatres::CanOrderUnits(player));
}

void CTheatreView::ShowForces(const CTheatre& theatre, const CUnit& headquarters) const
{
    std::vector<int> counts(m_Needs.size(), 0);
    if (const CCountry* owner = headquarters.GetOwner().GetCountry())
        for (const std::unique_ptr<CUnit>& unit : owner->GetUnits().GetUnits())
        {
            if (unit == nullptr || unit->GetTheatre() != &theatre)
                continue;
            for (const std::unique_ptr<CSubUnit>& subUnit : unit->GetSubUnits())
            {
                // An index outside the counts is skipped; a negative one becomes huge in the cast
                // and fails the same test.
                const auto index = static_cast<std::size_t>(subUnit->GetType().GetIndex());
                if (index < counts.size())
                    ++counts[index];
            }
        }
    SetPanelText("forces", theatres::GetForceListText(counts));
}

void CTheatreView::ShowObjective(const CUnit& headquarters) const
{
    const std::string objective = unit_rows::GetTargetProvincesText(headquarters);
    SetPanelText("objective", objective.empty() ? GetLocalisedText("NO_OBJECTIVES") : objective);
}

// The plans are this machine's AI's: what the screen shows of them is
// this machine's view only.
void CTheatreView::ShowOperations(const CUnit& headquarters) const
{
    std::string text;
    const COrvAI* ai = CCurrentGameState::Get().FindAI(headquarters.GetOwner().GetIndex());
    if (ai != nullptr)
        for (const CList<CAIAgent*>::CNode* node = ai->GetInvasionAgents().GetHead(); node != nullptr;
             node = node->GetNext())
        {
            // A node marked as removed can still be met on the walk and must be passed over;
            // agents that are not invasions fail the cast and are skipped too.
            const auto* invasion = node->IsRemoved() ? nullptr : dynamic_cast<const CAIInvasion*>(node->GetValue());
            if (invasion == nullptr || !ConcernsTheatre(*invasion, headquarters))
                continue;
            // The line names both ends, so a plan without a target or a port is left out. Lines
            // are appended with nothing between them.
            if (invasion->GetTarget() != nullptr && invasion->GetPort() != nullptr)
                text += LocalizeWithTwoParams("THEATRE_INVASION", "TARGET", invasion->GetTarget()->GetName(), "STAGE",
                                              invasion->GetPort()->GetName());
        }
    SetPanelText("current_operation", text.empty() ? GetLocalisedText("NO_INVASION_PLAN") : text);
}

void CTheatreView::FillFronts(const CTheatre& theatre)
{
    CListBox* list = FindList(AREA_LIST);
    if (list == nullptr)
        return;
    list->DeleteAllRows();
    const CCountry* player = GetShell().GetPlayerTag().GetCountry();
    for (const std::unique_ptr<CAreaBorder>& front : theatre.GetFronts())
    {
        // ChooseFrontProvince picks nothing from fewer than 2 provinces, so such a front would
        // give a row with nothing filled in.
        if (front == nullptr || front->GetProvinces().size() < 2)
            continue;
        if (player != nullptr && player->IsFriend(front->GetLocalEnemy(), true))
            continue;
        list->AddRow(new CAreaEntry(GetShell(), *this, theatre, *front), true);
    }
}

void CTheatreView::OnBuild()
{
    // Read again at each click, so manpower gained or spent since the last one counts.
    m_Budget = theatres::GetManpowerBudget(GetShell());
    theatres::BuildFromNeeds(GetShell(), m_Selected, m_Needs, m_Budget, m_Draws);
}

void CTheatreView::OnGoto()
{
    const CTheatre* theatre = FindTheatreById(m_Selected);
    if (theatre == nullptr)
        return;
    CUnit* headquarters = theatre->GetUnit();
    // With a headquarters that cannot be selected the screen just closes; a missing theatre,
    // above, leaves it open.
    if (headquarters != nullptr && headquarters->CanBeSelected())
    {
        CInGameIdler& shell = GetShell();
        if (headquarters->IsSelected())
            shell.RemoveFromSelection(*headquarters);
        // The selection is emptied before the headquarters is added, so it ends as the only unit
        // selected.
        shell.ClearSelection();
        shell.ReturnToMap();
        shell.AddToSelection(*headquarters);
        if (CProvince* location = headquarters->GetLocation())
            shell.CentreOnProvince(*location);
    }
    Close();
}
