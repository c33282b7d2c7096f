// Owner-area and access-area groups: their fills, the global lists, the
// clearing that owns them and the access groups' choice of supply source.

#include "map/area_group.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "institutions/faction.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"

#include <algorithm>
#include <cstdint>

namespace
{
std::vector<CAreaGroup*> s_OwnerGroups;
std::vector<CAreaGroup*> s_AccessGroups;

std::vector<CCountry*> Countries()
{
    return CCountryDataBase::HasInstance() ? CCountryDataBase::GetInstance().GetCountries() : std::vector<CCountry*>();
}

// The kind's operations: which group pointer of an area, and which of the
// country's lists, belong to it.
struct SGroupKind
{
    CAreaGroup* (COwnerArea::*m_Get)() const;
    void (COwnerArea::*m_Set)(CAreaGroup*);
    void (CCountry::*m_Add)(CAreaGroup*);
    void (CCountry::*m_Remove)(CAreaGroup*);
    const CList<CAreaGroup*>& (CCountry::*m_List)() const;
    std::vector<CAreaGroup*>* m_Global;
};

const SGroupKind OWNER_KIND{&COwnerArea::GetOwnerAreaGroup, &COwnerArea::SetOwnerAreaGroup,
                            &CCountry::AddOwnerAreaGroup,   &CCountry::RemoveOwnerAreaGroup,
                            &CCountry::GetOwnerAreaGroups,  &s_OwnerGroups};
const SGroupKind ACCESS_KIND{&COwnerArea::GetAccessAreaGroup, &COwnerArea::SetAccessAreaGroup,
                             &CCountry::AddAccessAreaGroup,   &CCountry::RemoveAccessAreaGroup,
                             &CCountry::GetAccessAreaGroups,  &s_AccessGroups};

bool IsNullOrRebel(const CCountryTag& tag)
{
    return !tag.IsValid() || tag.IsRebel();
}

// An owner-area group takes in the seed's hierarchy and co-belligerents.
bool JoinsOwnerGroup(const COwnerArea& area, const CCountryTag& seed)
{
    const CCountry* country = area.GetOwnerTag().GetCountry();
    if (IsNullOrRebel(seed) || country == nullptr)
        return false;
    if (country->IsMasterOrPuppetOf(seed))
        return true;
    const CDiplomacyStatus* status = country->GetRelation(seed.GetIndex());
    return status != nullptr && status->IsFightingWarTogether() && !country->IsEnemy(seed);
}

// An access-area group takes in the seed's hierarchy, and the areas of war
// partners that have no usable port and do not hold the partner's capital.
bool JoinsAccessGroup(const COwnerArea& area, const CCountryTag& seed)
{
    const CCountry* country = area.GetOwnerTag().GetCountry();
    if (IsNullOrRebel(seed) || country == nullptr)
        return false;
    if (country->IsMasterOrPuppetOf(seed))
        return true;
    const CProvince* capital = country->GetActingCapitalLocation();
    const bool holdsCapital = capital != nullptr && &capital->GetOwnerArea() == &area;
    return area.IsPortLess() && !holdsCapital && country->IsWarPartnerOf(seed);
}

void AddMember(CAreaGroup& group, COwnerArea& area, const SGroupKind& kind)
{
    (area.*kind.m_Set)(&group);
    if (CCountry* country = area.GetOwnerTag().GetCountry())
        (country->*kind.m_Add)(&group);
    group.GetAreas().push_back(&area);
}

// Depth first over the neighbour links in link order, as a recursive walk
// would meet them; the member order decides ties of the supply source.
template <class Rule>
void FillGroup(CAreaGroup& group, COwnerArea& seed, const SGroupKind& kind, Rule joins)
{
    const CCountryTag seedTag = seed.GetOwnerTag();
    struct SFrame
    {
        COwnerArea* m_Area;
        std::size_t m_Link;
    };
    AddMember(group, seed, kind);
    std::vector<SFrame> stack{{&seed, 0}};
    while (!stack.empty())
    {
        SFrame& frame = stack.back();
        const auto& links = frame.m_Area->GetNeighbourLinks();
        if (frame.m_Link >= links.size())
        {
            stack.pop_back();
            continue;
        }
        COwnerArea* next = links[frame.m_Link++].m_Area;
        if ((next->*kind.m_Get)() != nullptr || !joins(*next, seedTag))
            continue;
        AddMember(group, *next, kind);
        stack.push_back(SFrame{next, 0});
    }
}

void ClearGroups(const SGroupKind& kind)
{
    std::vector<CAreaGroup*> groups;
    for (CCountry* country : Countries())
    {
        if (country == nullptr)
            continue;
        for (COwnerArea* area : country->GetOwnerAreas())
            (area->*kind.m_Set)(nullptr);
        for (CAreaGroup* group : (country->*kind.m_List)())
            if (std::find(groups.begin(), groups.end(), group) == groups.end())
                groups.push_back(group);
    }
    // A group the countries no longer name (their reset empties the lists)
    // is still the global list's to delete.
    for (CAreaGroup* group : *kind.m_Global)
        if (std::find(groups.begin(), groups.end(), group) == groups.end())
            groups.push_back(group);
    kind.m_Global->clear();
    for (CAreaGroup* group : groups)
    {
        for (COwnerArea* area : group->GetAreas())
        {
            if (CCountry* country = area->GetOwnerTag().GetCountry())
                (country->*kind.m_Remove)(group);
            (area->*kind.m_Set)(nullptr);
        }
        for (CCountry* country : Countries())
            if (country != nullptr)
                (country->*kind.m_Remove)(group);
        delete group;
    }
}

template <class Rule>
void BuildGroups(const SGroupKind& kind, Rule joins, bool chooseSource)
{
    kind.m_Global->clear();
    for (CCountry* country : Countries())
    {
        if (country == nullptr)
            continue;
        for (COwnerArea* area : country->GetOwnerAreas())
        {
            if ((area->*kind.m_Get)() != nullptr || !area->IsValid())
                continue;
            auto* group = new CAreaGroup();
            FillGroup(*group, *area, kind, joins);
            if (chooseSource)
                ChooseAccessGroupSupplySource(*group);
            kind.m_Global->push_back(group);
        }
    }
}

void RemoveFromGroup(CAreaGroup* group, COwnerArea& area, const SGroupKind& kind)
{
    auto& areas = group->GetAreas();
    areas.erase(std::remove(areas.begin(), areas.end(), &area), areas.end());
    (area.*kind.m_Set)(nullptr);
    if (!areas.empty())
        return;
    for (CCountry* country : Countries())
        if (country != nullptr)
            (country->*kind.m_Remove)(group);
    auto& global = *kind.m_Global;
    global.erase(std::remove(global.begin(), global.end(), group), global.end());
    delete group;
}

const COwnerArea* CapitalAreaOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    const CProvince* capital = country != nullptr ? country->GetActingCapitalLocation() : nullptr;
    return capital != nullptr ? &capital->GetOwnerArea() : nullptr;
}

std::int64_t NavalBaseSize(const CProvince& province)
{
    const CProvinceBuilding* navalBase = province.GetNavalBaseBuilding();
    return navalBase != nullptr ? navalBase->GetSize().GetRaw() : 0;
}

bool IsMember(const CAreaGroup& group, const COwnerArea& area)
{
    return area.GetAccessAreaGroup() == &group;
}

std::int64_t SupplyScore(const CProvince& province, const COwnerArea& area, const CAreaGroup& group)
{
    const COwnerArea* capitalArea = CapitalAreaOf(area.GetProvinces().front()->GetOwner());
    std::int64_t score = province.GetMaxInfrastructure().GetRaw();
    if (&province.GetOwnerArea() != capitalArea)
        score += NavalBaseSize(province);
    const std::vector<CProvince*>& nearby = province.GetNearbyProvinces();
    for (const CProvince* near : nearby)
    {
        const COwnerArea& nearArea = near->GetOwnerArea();
        if (!nearArea.IsValid() || !IsMember(group, nearArea))
            continue;
        score += near->GetMaxInfrastructure().GetRaw();
        if (&nearArea != CapitalAreaOf(near->GetOwner()))
            score += NavalBaseSize(province);
    }
    score = score * 1000 / ((static_cast<std::int64_t>(nearby.size()) + 1) * 1000);
    const CCountry* controller = province.GetController().GetCountry();
    if (controller != nullptr && controller->GetActingCapital() == province.GetProvinceID())
    {
        score += 2000;
        if (!controller->GetOverlord().IsValid())
            score += 1000000;
        const CList<CCountryTag>& members = controller->GetFaction().GetMembers();
        if (!members.IsEmpty() && members.GetHead()->GetValue().GetIndex() == controller->GetTag().GetIndex())
            score += 10000000;
    }
    return score;
}
} // namespace

const std::vector<CAreaGroup*>& GetOwnerAreaGroupList()
{
    return s_OwnerGroups;
}

const std::vector<CAreaGroup*>& GetAccessAreaGroupList()
{
    return s_AccessGroups;
}

void ClearOwnerAreaGroups()
{
    ClearGroups(OWNER_KIND);
}

void BuildOwnerAreaGroups()
{
    BuildGroups(OWNER_KIND, JoinsOwnerGroup, false);
}

void ClearAccessAreaGroups()
{
    ClearGroups(ACCESS_KIND);
}

void BuildAccessAreaGroups()
{
    BuildGroups(ACCESS_KIND, JoinsAccessGroup, true);
}

void RebuildAreaGroups()
{
    ClearOwnerAreaGroups();
    BuildOwnerAreaGroups();
    ClearAccessAreaGroups();
    BuildAccessAreaGroups();
}

void RemoveAreaFromOwnerGroup(CAreaGroup* group, COwnerArea& area)
{
    RemoveFromGroup(group, area, OWNER_KIND);
}

void RemoveAreaFromAccessGroup(CAreaGroup* group, COwnerArea& area)
{
    RemoveFromGroup(group, area, ACCESS_KIND);
}

void ChooseAccessGroupSupplySource(CAreaGroup& group)
{
    group.SetSupplySource(0);
    const auto& areas = group.GetAreas();
    if (areas.empty() || (areas.size() == 1 && !areas.front()->IsSupplyAnchor()))
        return;
    std::int64_t best = 0;
    int source = 0;
    for (const COwnerArea* area : areas)
    {
        if (area->IsEmpty())
            continue;
        for (const CProvince* province : area->GetProvinces())
        {
            if (province->GetTemplate() == nullptr || !province->GetTemplate()->IsInPlay())
                continue;
            const std::int64_t score = SupplyScore(*province, *area, group);
            if (score > best)
            {
                best = score;
                source = province->GetProvinceID();
            }
        }
    }
    group.SetSupplySource(source);
    if (source == 0)
        return;
    for (const COwnerArea* area : areas)
        for (CProvince* province : area->GetProvinces())
            province->SetSupplySource(source);
}

int GetGroupProvinceCount(const CAreaGroup& group)
{
    int count = 0;
    for (const COwnerArea* area : group.GetAreas())
        if (area->IsValid())
            count += area->GetProvinceCount();
    return count;
}

bool GroupBordersEnemy(const CAreaGroup& group)
{
    for (const COwnerArea* area : group.GetAreas())
        if (area->IsValid() && area->BordersEnemy())
            return true;
    return false;
}
