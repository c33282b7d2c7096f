// An owner area: its provinces, links, base lists and flags, and the
// questions the supply, the theatres and the computer opponent ask of it.

#include "map/owner_area.h"

#include "ai/ai_strategy.h"
#include "ai/orv_ai.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/current_game_state.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/map_lookups.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"

#include <algorithm>
#include <cstdint>

namespace
{
int s_AreaSerial = 0;
// Buildings may change in the countries' parallel passes.
std::atomic<std::uint64_t> s_AreaStamp{0};

const CFrontHostility s_DefaultHostility;
const CFrontHostility* s_Hostility = &s_DefaultHostility;

constexpr int FAR_AWAY = 1000000;

bool IsNavalBasePort(const CProvince& province)
{
    const CProvinceBuilding* navalBase = province.GetNavalBaseBuilding();
    return province.GetOwner().IsValid() && province.GetPort() != nullptr && navalBase != nullptr &&
           navalBase->GetSize().GetRaw() > 0;
}

int WholeAirBaseSize(const CProvince& province)
{
    const CProvinceBuilding* airBase = province.GetAirBaseBuilding();
    return airBase != nullptr ? airBase->GetSize().GetRaw() / 1000 : 0;
}

// Inserts behind the last entry, from the tail, whose value is at least the
// new one's, so equal values keep their order of insertion.
template <class Value>
void InsertByValue(std::vector<CProvince*>& list, CProvince* province, Value value)
{
    const int own = value(*province);
    auto place = list.end();
    while (place != list.begin() && value(**(place - 1)) < own)
        --place;
    list.insert(place, province);
}

bool IsEnemyOf(const CCountry* country, const CCountryTag& own, const CCountryTag& other)
{
    if (other.IsRebel() || own.IsRebel())
        return true;
    const CDiplomacyStatus* status = country != nullptr ? country->GetRelation(other.GetIndex()) : nullptr;
    return status != nullptr && status->HasWar();
}
} // namespace

CFrontHostility::~CFrontHostility() = default;

bool CFrontHostility::IsEnemy(const CCountry&, const CCountryTag&) const
{
    return false;
}

void SetFrontHostility(const CFrontHostility* hostility)
{
    s_Hostility = hostility != nullptr ? hostility : &s_DefaultHostility;
}

const CFrontHostility& GetFrontHostility()
{
    return *s_Hostility;
}

COwnerArea& GetNullOwnerArea()
{
    static CNullOwnerArea* s_Null = new CNullOwnerArea();
    return *s_Null;
}

bool CanHoldOwnerArea(const CProvince& province)
{
    const CProvinceTemplate* definition = province.GetTemplate();
    return definition != nullptr && definition->IsInPlay() && province.GetMaxInfrastructure().GetRaw() > 100;
}

CProvince* GetPortSeaProvince(const CProvince& province)
{
    const CProvinceTemplate* definition = province.GetTemplate();
    return definition != nullptr && definition->GetPortSeaZone() != 0 ? FindMapProvince(definition->GetPortSeaZone())
                                                                      : nullptr;
}

COwnerArea::COwnerArea() : m_Serial(s_AreaSerial++), m_Stamp(++s_AreaStamp)
{
    NoteAreaChangedForGroups(*this);
}

COwnerArea::COwnerArea(SNullArea) : m_Serial(s_AreaSerial++), m_Stamp(++s_AreaStamp)
{
}

void COwnerArea::MarkChanged()
{
    m_Stamp.store(++s_AreaStamp, std::memory_order_relaxed);
}

COwnerArea::~COwnerArea()
{
    // An emptied area no longer knows its controller, so every country is asked.
    if (CCountryDataBase::HasInstance())
        for (CCountry* country : CCountryDataBase::GetInstance().GetCountries())
            if (country != nullptr)
            {
                country->RemoveOwnerArea(this);
                // The computer opponent's own records drop it with its agents.
                if (WasHeldByTheatre())
                    country->GetAIStrategy().RemoveOwnerAreaFromTheatres(*this);
            }
    // So do the AI objects' area lists, before anything can follow the pointer.
    if (const CCurrentGameState* state = CCurrentGameState::Peek())
        for (COrvAI* ai : state->GetAIs())
            ai->ForgetArea(*this);
    if (m_OwnerAreaGroup != nullptr)
        RemoveAreaFromOwnerGroup(m_OwnerAreaGroup, *this);
    if (m_AccessAreaGroup != nullptr)
        RemoveAreaFromAccessGroup(m_AccessAreaGroup, *this);
}

int COwnerArea::IndexOf(const CProvince& province) const
{
    const auto found = std::lower_bound(m_Provinces.begin(), m_Provinces.end(), &province,
                                        [](const CProvince* a, const CProvince* b) {
                                            return a->GetProvinceID() < b->GetProvinceID();
                                        });
    return found != m_Provinces.end() && *found == &province ? static_cast<int>(found - m_Provinces.begin()) : -1;
}

bool COwnerArea::Contains(const CProvince& province) const
{
    return IndexOf(province) >= 0;
}

void COwnerArea::AddDepartingConvoy(CConvoy& convoy)
{
    if (std::find(m_DepartingConvoys.begin(), m_DepartingConvoys.end(), &convoy) == m_DepartingConvoys.end())
        m_DepartingConvoys.push_back(&convoy);
}

void COwnerArea::AddArrivingConvoy(CConvoy& convoy)
{
    if (std::find(m_ArrivingConvoys.begin(), m_ArrivingConvoys.end(), &convoy) == m_ArrivingConvoys.end())
        m_ArrivingConvoys.push_back(&convoy);
}

void COwnerArea::RemoveConvoy(const CConvoy& convoy)
{
    std::erase(m_DepartingConvoys, &convoy);
    std::erase(m_ArrivingConvoys, &convoy);
}

void COwnerArea::ClearConvoys()
{
    m_DepartingConvoys.clear();
    m_ArrivingConvoys.clear();
}

bool COwnerArea::InsertProvince(CProvince& province)
{
    const auto place = std::lower_bound(m_Provinces.begin(), m_Provinces.end(), &province,
                                        [](const CProvince* a, const CProvince* b) {
                                            return a->GetProvinceID() < b->GetProvinceID();
                                        });
    if (place != m_Provinces.end() && *place == &province)
        return false;
    m_Provinces.insert(place, &province);
    MarkChanged();
    NoteAreaChangedForGroups(*this);
    return true;
}

void COwnerArea::AddProvince(CProvince& province)
{
    InsertProvince(province);
    UpdateBaseLists();
    UpdateFlags();
}

void COwnerArea::RemoveProvince(CProvince& province)
{
    const int index = IndexOf(province);
    if (index >= 0)
    {
        m_Provinces.erase(m_Provinces.begin() + index);
        MarkChanged();
        NoteAreaChangedForGroups(*this);
    }
    UpdateBaseLists();
    UpdateFlags();
}

int COwnerArea::GetFirstProvinceId() const
{
    return m_Provinces.empty() ? 0 : m_Provinces.front()->GetProvinceID();
}

int COwnerArea::GetLinkCount(const COwnerArea& area) const
{
    for (const SNeighbourLink& link : m_Links)
        if (link.m_Area == &area)
            return link.m_Count;
    return 0;
}

void COwnerArea::UpdateBaseLists()
{
    m_NavalBasePorts.clear();
    m_AirBases.clear();
    for (CProvince* province : m_Provinces)
    {
        if (IsNavalBasePort(*province))
            InsertByValue(m_NavalBasePorts, province,
                          [](const CProvince& port) { return port.GetUsableNavalBaseSize().GetRaw(); });
        if (WholeAirBaseSize(*province) > 0)
            InsertByValue(m_AirBases, province, WholeAirBaseSize);
    }
}

namespace
{
int ControllerCapitalOf(const COwnerArea& area)
{
    const CCountry* controller = area.GetOwnerTag().GetCountry();
    return controller != nullptr ? controller->GetActingCapital() : 0;
}
} // namespace

void COwnerArea::UpdateFlagsIfChanged()
{
    if (m_FlagsStamp != GetStamp() || m_FlagsCapital != ControllerCapitalOf(*this))
        UpdateFlags();
}

// The flags read the provinces' owners, ports and buildings, which mark the
// area changed, and the controller's acting capital.
void COwnerArea::UpdateFlags()
{
    m_FlagsStamp = GetStamp();
    m_FlagsCapital = ControllerCapitalOf(*this);
    const bool wasPortLess = m_PortLess;
    UpdateFlagValues();
    if (m_PortLess != wasPortLess)
        NoteAreaChangedForGroups(*this);
}

void COwnerArea::UpdateFlagValues()
{
    m_PortLess = true;
    m_SupplyAnchor = false;
    const CBuilding& industry = CBuildingDataBase::GetInstance().GetIndustry();
    for (const CProvince* province : m_Provinces)
    {
        if (IsNavalBasePort(*province))
        {
            m_PortLess = false;
            m_SupplyAnchor = true;
            return;
        }
        if (m_SupplyAnchor)
            continue;
        const CCountry* controller = province->GetController().GetCountry();
        const CProvince* capital = controller != nullptr ? controller->GetActingCapitalLocation() : nullptr;
        if (capital == nullptr || &capital->GetOwnerArea() != this)
            continue;
        const CProvinceBuilding* building = province->GetBuilding(industry.GetIndex());
        if (building != nullptr && building->GetSize().GetRaw() > 0)
            m_SupplyAnchor = true;
    }
}

CCountryTag COwnerArea::GetOwnerTag() const
{
    return m_Provinces.empty() ? CCountryTag() : m_Provinces.front()->GetController();
}

bool COwnerArea::BordersCountry(const CCountryTag& tag) const
{
    for (const SNeighbourLink& link : m_Links)
        if (link.m_Area->GetOwnerTag().GetIndex() == tag.GetIndex())
            return true;
    return false;
}

bool COwnerArea::BordersEnemy() const
{
    const CCountryTag own = GetOwnerTag();
    const CCountry* country = own.GetCountry();
    for (const SNeighbourLink& link : m_Links)
    {
        const CCountryTag other = link.m_Area->GetOwnerTag();
        if (other.GetIndex() != own.GetIndex() && IsEnemyOf(country, own, other))
            return true;
    }
    return false;
}

int COwnerArea::GetFirstOpenPort() const
{
    for (const CProvince* province : m_Provinces)
        if (!province->IsPortBlockaded() && IsNavalBasePort(*province))
            return province->GetProvinceID();
    return 0;
}

int COwnerArea::GetFirstPort() const
{
    return m_NavalBasePorts.empty() ? 0 : m_NavalBasePorts.front()->GetProvinceID();
}

int COwnerArea::GetDistanceTo(const CProvince& province) const
{
    const CMap* map = CMap::GetInstance();
    int best = FAR_AWAY;
    if (map == nullptr)
        return best;
    for (const CProvince* own : m_Provinces)
        best = std::min(best, map->GetDistance(own->GetProvinceID(), province.GetProvinceID()));
    return best;
}

int COwnerArea::GetPortDistanceTo(const COwnerArea& area) const
{
    const CMap* map = CMap::GetInstance();
    int best = FAR_AWAY;
    if (map == nullptr)
        return best;
    for (const CProvince* own : m_NavalBasePorts)
        for (const CProvince* other : area.m_NavalBasePorts)
            best = std::min(best, map->GetDistance(own->GetProvinceID(), other->GetProvinceID()));
    return best;
}

bool COwnerArea::HasLargeNavalBases() const
{
    if (m_Provinces.empty())
        return false;
    std::int64_t sum = 0;
    for (const CProvince* port : m_NavalBasePorts)
        sum += port->GetNavalBaseBuilding()->GetCurrentSize().GetRaw();
    const std::int64_t count = static_cast<std::int64_t>(m_Provinces.size()) * 1000;
    return sum * 1000 / count > 500;
}

int FindNearestReachableProvince(int provinceId, const COwnerArea& area, const CCountryTag& country)
{
    const CMap* map = CMap::GetInstance();
    const CProvince* province = FindMapProvince(provinceId);
    if (area.GetNavalBasePorts().empty() || provinceId == 0 || map == nullptr || province == nullptr)
        return 0;
    const CProvince* sea = GetPortSeaProvince(*province);
    if (sea == nullptr)
        return 0;
    std::int64_t best = 999999000;
    int winner = 0;
    for (const CProvince* port : area.GetNavalBasePorts())
    {
        const CProvince* portSea = GetPortSeaProvince(*port);
        if (portSea == nullptr || !map->CanCrossBetween(portSea->GetProvinceID(), sea->GetProvinceID(), country))
            continue;
        const std::int64_t distance =
            static_cast<std::int64_t>(map->GetDistance(sea->GetProvinceID(), portSea->GetProvinceID())) * 1000;
        if (distance < best)
        {
            best = distance;
            winner = port->GetProvinceID();
        }
    }
    return winner;
}

// Land sections cut by the local enemy and the war state against the
// country: a front province is one facing a country at war with it.
void COwnerArea::GetFronts(std::vector<std::unique_ptr<CAreaBorder>>& fronts, const CCountryTag& tag) const
{
    fronts.clear();
    const CCountry* country = tag.GetCountry();
    for (const auto& section : m_LandBorders)
    {
        for (CProvince* province : section->GetProvinces())
        {
            CCountryTag enemy;
            bool front = false;
            for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
            {
                if (record.m_Type == ADJACENCY_IMPASSABLE)
                    continue;
                const CProvince* neighbour = FindMapProvince(record.m_Neighbour);
                if (neighbour == nullptr || !neighbour->GetTemplate()->IsInPlay() || !neighbour->GetTemplate()->IsLand())
                    continue;
                const CCountryTag& holder = neighbour->GetController();
                if (holder.GetIndex() == province->GetController().GetIndex())
                    continue;
                if (!enemy.IsValid() ||
                    (country != nullptr && (s_Hostility->IsEnemy(*country, holder) || !s_Hostility->IsEnemy(*country, enemy))))
                    enemy = holder;
                if (holder.GetIndex() != tag.GetIndex() &&
                    ((country != nullptr && country->IsAtWarWith(holder, nullptr)) || holder.IsRebel() || tag.IsRebel()))
                {
                    front = true;
                    break;
                }
            }
            std::vector<CAreaBorder*> touched;
            for (const auto& candidate : fronts)
            {
                if (!((front && candidate->IsFront()) || candidate->GetLocalEnemy().GetIndex() == enemy.GetIndex()))
                    continue;
                for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
                {
                    const CProvince* neighbour = FindMapProvince(record.m_Neighbour);
                    if (record.m_Type != ADJACENCY_IMPASSABLE && neighbour != nullptr &&
                        neighbour->GetTemplate()->IsInPlay() && candidate->Contains(*neighbour))
                    {
                        touched.push_back(candidate.get());
                        break;
                    }
                }
            }
            if (touched.empty())
            {
                auto added = std::make_unique<CAreaBorder>();
                added->GetProvinces().push_back(province);
                added->SetFront(front);
                added->SetLocalEnemy(enemy);
                fronts.push_back(std::move(added));
                continue;
            }
            while (touched.size() > 1)
            {
                CAreaBorder* last = touched.back();
                touched.pop_back();
                CAreaBorder* first = touched.front();
                first->GetProvinces().insert(first->GetProvinces().end(), last->GetProvinces().begin(),
                                             last->GetProvinces().end());
                first->SetFront(first->IsFront() || last->IsFront());
                fronts.erase(std::find_if(fronts.begin(), fronts.end(),
                                          [last](const auto& held) { return held.get() == last; }));
            }
            touched.front()->GetProvinces().push_back(province);
        }
    }

    // Each front faces the area its provinces touch most often; ties go to
    // the area of the lowest province id.
    for (const auto& section : fronts)
    {
        if (!section->IsFront())
            continue;
        std::vector<SNeighbourLink> counts;
        for (const CProvince* province : section->GetProvinces())
        {
            for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
            {
                CProvince* neighbour = FindMapProvince(record.m_Neighbour);
                if (record.m_Type == ADJACENCY_IMPASSABLE || neighbour == nullptr ||
                    !neighbour->GetTemplate()->IsInPlay())
                    continue;
                COwnerArea& faced = neighbour->GetOwnerArea();
                if (!faced.IsValid() || &faced == this)
                    continue;
                auto held = std::find_if(counts.begin(), counts.end(),
                                         [&faced](const SNeighbourLink& link) { return link.m_Area == &faced; });
                if (held == counts.end())
                    counts.push_back(SNeighbourLink{&faced, 1});
                else
                    ++held->m_Count;
            }
        }
        std::sort(counts.begin(), counts.end(), [](const SNeighbourLink& a, const SNeighbourLink& b) {
            return a.m_Area->GetFirstProvinceId() < b.m_Area->GetFirstProvinceId();
        });
        const COwnerArea* best = &GetNullOwnerArea();
        int bestCount = 0;
        for (const SNeighbourLink& count : counts)
        {
            if (count.m_Count > bestCount)
            {
                bestCount = count.m_Count;
                best = count.m_Area;
            }
        }
        section->SetFacedArea(best);
    }
    for (std::size_t index = 0; index < fronts.size();)
    {
        CAreaBorder* section = fronts[index].get();
        CAreaBorder* target = nullptr;
        if (section->IsFront())
            for (const auto& other : fronts)
                if (other.get() != section && other->IsFront() && other->GetFacedArea() == section->GetFacedArea())
                {
                    target = other.get();
                    break;
                }
        if (target == nullptr)
        {
            ++index;
            continue;
        }
        target->GetProvinces().insert(target->GetProvinces().end(), section->GetProvinces().begin(),
                                      section->GetProvinces().end());
        fronts.erase(fronts.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

bool IsEncircled(const CProvince& province, const CCountryTag& country)
{
    const CProvinceTemplate* provinceTemplate = province.GetTemplate();
    if (provinceTemplate == nullptr || !provinceTemplate->IsLand() || provinceTemplate->IsIsland())
        return false;
    const COwnerArea& area = province.GetOwnerArea();
    const CCountry* self = country.GetCountry();
    if (!area.IsValid() || self == nullptr || area.GetNeighbourLinks().size() >= 2)
        return false;
    for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
        if (link.m_Area != nullptr && self->IsFriend(link.m_Area->GetOwnerTag(), false))
            return false;
    return true;
}
