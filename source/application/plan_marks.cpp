// The marks of the player's plans on the map.

#include "application/plan_marks.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/path_arrow.h"
#include "application/unit_map_graphics.h"
#include "country/country.h"
#include "graphics/3d_object_group.h"
#include "graphics/graphics.h"
#include "graphics/map_text_types.h"
#include "graphics/object_type_tables.h"
#include "map/map.h"
#include "map/province.h"
#include "map/province_template.h"
#include "mapobjects/front_manager.h"
#include "mapobjects/map_label.h"
#include "mapobjects/unit_arrow.h"
#include "orders/unit_plan.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

namespace
{
// Objectives come from saves and commands: an index the map has no province
// for is passed over.
bool IsObjectiveProvince(int id)
{
    // Without a map no objective counts as valid, so none is marked.
    const CMap* map = CMap::GetInstance();
    return id > 0 && map != nullptr && map->GetProvinceTemplate(id) != nullptr;
}
} // namespace

CPlanMarks::CPlanMarks(CGraphicalMap* map, CGraphics* graphics) : m_pMap(map), m_pGraphics(graphics)
{
}

CPlanMarks::~CPlanMarks()
{
    // Takes the marks off the map, which must therefore still exist when this object is destroyed.
    Clear();
}

bool CPlanMarks::IsUnderPlan(const CUnit& unit)
{
    // The unit's own plan counts as well as that of any unit above it, so a subordinate without a
    // plan is still under one.
    for (const CUnit* above = &unit; above != nullptr; above = above->GetParent())
        if (above->GetPlan().IsActive())
            return true;
    return false;
}

bool CPlanMarks::DrawsAxis(const CUnit& unit)
{
    const CArmy* army = unit.AsArmy();
    return army != nullptr && army->ComputeDisplayType() == AXIS_ARMY_CLASS;
}

// Replaces the shown marks with those for the selected unit. A unit under no plan only gets its
// counter state; otherwise the fronts, objectives and axes of all the player's units under a plan
// are shown, with the selected unit's in the own variant.
void CPlanMarks::Show(const CUnit* unit, const CCountryTag& player)
{
    // Clearing comes before the checks, so a null unit, an invalid player or a foreign unit simply
    // removes the old marks.
    Clear();
    if (unit == nullptr || !player.IsValid() || unit->GetOwner() != player)
        return;
    if (!IsUnderPlan(*unit))
    {
        MarkCounters(*unit, UNPLANNED_COUNTER_STATE);
        return;
    }
    MarkCounters(*unit, PLANNED_COUNTER_STATE);
    const CCountry* country = player.GetCountry();
    if (country == nullptr)
        return;
    // Being under a plan lets a unit in, but ShowUnitMarks reads the unit's own plan, so one
    // covered only by a superior may add nothing.
    for (const std::unique_ptr<CUnit>& planned : country->GetUnits().GetUnits())
        if (planned != nullptr && IsUnderPlan(*planned))
            ShowUnitMarks(*planned, planned.get() == unit);
}

void CPlanMarks::ShowUnitMarks(const CUnit& unit, bool own)
{
    const CUnitPlan& plan = unit.GetPlan();
    if (!plan.GetOpsArea().empty())
        ShowFront(unit);
    for (const CObjective& objective : plan.GetObjectives())
        if (IsObjectiveProvince(objective.GetProvince()))
            ShowObjective(objective.GetProvince(), own);
    if (DrawsAxis(unit) && !plan.GetPath().empty())
    {
        // Two arrows of the same axis, one over the other.
        ShowAxis(unit, own);
        ShowAxis(unit, own);
    }
}

void CPlanMarks::ShowFront(const CUnit& unit)
{
    if (CFrontManager* fronts = RequireFronts())
    {
        fronts->BuildFront(unit);
        // The id is noted only once a front manager exists, because Clear uses this list to remove
        // the fronts again.
        m_FrontUnits.push_back(unit.GetId());
    }
}

void CPlanMarks::ShowObjective(int province, bool own)
{
    // The mark is recorded first and filled in through the reference, which stays valid because
    // nothing is appended before this method ends. A province without a map entry keeps its record
    // but gets no marker or label.
    SObjectiveMark& mark = m_Objectives.emplace_back();
    mark.m_Province = province;
    mark.m_Variant = own ? OWN_VARIANT : OTHER_VARIANT;
    mark.m_LabelType = own ? OWN_LABEL : OTHER_LABEL;
    CGraphicalProvince* entry = m_pMap != nullptr ? m_pMap->FindEntry(province) : nullptr;
    if (entry == nullptr)
        return;
    if (C3dObject* marker = m_pMap->RequireObjectiveMarker(*entry))
    {
        marker->SetFrameOverride(static_cast<std::int16_t>(mark.m_Variant));
        marker->Show();
    }
    MakeLabel(mark);
}

// The label of the type with the province's name, a little above the
// province's anchor.
void CPlanMarks::MakeLabel(SObjectiveMark& mark)
{
    CGraphicalProvince* entry = m_pMap->FindEntry(mark.m_Province);
    CGraphics& graphics = m_pMap->GetGraphics();
    // A missing type, or one of another kind, leaves the mark without a label, and RemoveLabel
    // then passes over it.
    auto* type = dynamic_cast<CAnimatedMapTextType*>(graphics.GetTypes().Find3dType(mark.m_LabelType));
    if (entry == nullptr || type == nullptr)
        return;
    const std::string name = entry->m_pProvince != nullptr ? entry->m_pProvince->GetName() : std::string();
    auto* label = new CMapLabel(graphics, type, type->GetTextBlock(), name, LABEL_SIZE, LABEL_LINES);
    m_pMap->GetGroup(CGraphicalMap::TEXT_GROUP).AddObject(label);
    m_pMap->PlaceObjectInProvince(*entry, *label, true);
    m_pMap->SetRedraw();
    label->Show();
    mark.m_pLabel = label;
    // The sequence is kept beside the pointer because the label may be deleted along with its
    // group, after which it could no longer be asked for it.
    mark.m_LabelSequence = label->GetCreationSequence();
}

void CPlanMarks::ShowAxis(const CUnit& unit, bool own)
{
    SAxisArrow& axis = m_AxisArrows.emplace_back();
    axis.m_Type = own ? OWN_AXIS_ARROW : OTHER_AXIS_ARROW;
    axis.m_Path = unit.GetPlan().GetPath();
    if (m_pMap == nullptr)
        return;
    // Null when the path has no known province or the type is missing; the record stays and
    // CPathArrow::Remove ignores the null.
    axis.m_pArrow = CPathArrow::Build(axis.m_Path, axis.m_Type, CGraphicalMap::AXIS_ARROW_GROUP, *m_pMap);
    if (axis.m_pArrow != nullptr)
        axis.m_Sequence = axis.m_pArrow->GetCreationSequence();
}

void CPlanMarks::MarkCounters(const CUnit& unit, std::uint16_t state)
{
    // Remembered even without a map, so that Clear knows whether there is a state to reset.
    m_CounterState = state;
    if (m_pMap != nullptr && m_pMap->GetUnitGraphics() != nullptr)
        m_pMap->GetUnitGraphics()->SetPlanState(&unit, state);
}

// Works on whatever has been recorded, so it may be called at any time, also twice in a row. Map
// objects go first, since the lists hold the pointers and sequences needed to find them, and the
// lists are emptied last.
void CPlanMarks::Clear()
{
    if (m_pMap != nullptr)
    {
        m_pMap->HideObjectiveMarkers();
        for (const SObjectiveMark& mark : m_Objectives)
            RemoveLabel(mark);
        for (const SAxisArrow& axis : m_AxisArrows)
            CPathArrow::Remove(*m_pMap, axis.m_pArrow, axis.m_Sequence, CGraphicalMap::AXIS_ARROW_GROUP);
        if (m_CounterState != 0 && m_pMap->GetUnitGraphics() != nullptr)
            m_pMap->GetUnitGraphics()->SetPlanState(nullptr, 0);
    }
    // Fronts are removed outside the map check because they belong to the manager, which is kept
    // for the next Show.
    if (m_Fronts != nullptr)
        for (const CID& unit : m_FrontUnits)
            m_Fronts->RemoveFront(unit);
    m_Objectives.clear();
    m_AxisArrows.clear();
    m_FrontUnits.clear();
    m_CounterState = 0;
}

// A label its group no longer holds went with the group's objects.
void CPlanMarks::RemoveLabel(const SObjectiveMark& mark)
{
    if (mark.m_pLabel == nullptr)
        return;
    C3dObjectGroup& group = m_pMap->GetGroup(CGraphicalMap::TEXT_GROUP);
    // The sequence finds the entry and the address confirms it, so a stale pointer is never
    // dereferenced.
    const auto held = group.GetObjects().find(mark.m_LabelSequence);
    if (held == group.GetObjects().end() || held->second != mark.m_pLabel)
        return;
    mark.m_pLabel->Hide();
    m_pMap->GetGraphics().DeleteObject(mark.m_pLabel, &group);
    m_pMap->SetRedraw();
}

CFrontManager* CPlanMarks::RequireFronts()
{
    // The manager is made on first need and only with a map and a device. Until then the result is
    // null, the front is left out, and the next call tries again.
    if (m_Fronts == nullptr && m_pMap != nullptr && m_pGraphics != nullptr && m_pGraphics->GetDevice() != nullptr)
    {
        m_Fronts = std::make_unique<CFrontManager>();
        m_Fronts->Initialise(*m_pGraphics);
    }
    return m_Fronts.get();
}

bool CPlanMarks::ReloadFronts()
{
    // Only a manager that already exists is initialised again; false means there was nothing to
    // reload.
    if (m_Fronts == nullptr || m_pGraphics == nullptr)
        return false;
    m_Fronts->Initialise(*m_pGraphics);
    return true;
}

void CPlanMarks::DrawFronts(const SVector2& cameraPoint)
{
    if (m_Fronts != nullptr)
        m_Fronts->Draw(cameraPoint);
}
