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
#include "map/convoy_list_edits.h"
#include "map/id_marks.h"
#include "map/map.h"
#include "map/map_lookups.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "platform/prefetch.h"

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

COwnerArea::COwnerArea() : m_Stamp(++s_AreaStamp), m_Serial(s_AreaSerial++)
{
    NoteAreaChangedForGroups(*this);
}

COwnerArea::COwnerArea(SNullArea) : m_Stamp(++s_AreaStamp), m_Serial(s_AreaSerial++)
{
}

void COwnerArea::MarkChanged()
{
    m_Stamp.store(++s_AreaStamp, std::memory_order_relaxed);
    // Read first: the flag stays raised, mostly, and workers share the line.
    if (m_AccessAreaGroup != nullptr && !m_AccessAreaGroup->IsChoiceStale())
        m_AccessAreaGroup->SetChoiceStale(true);
}

namespace
{
constexpr int HELD_BITS = 64;
constexpr std::uint64_t HELD_BY_EVERY = std::uint64_t{1} << (HELD_BITS - 1);
} // namespace

void COwnerArea::NoteHeldBy(int countryIndex) const
{
    const bool known = countryIndex >= 0 && countryIndex < HELD_WORDS * HELD_BITS - 1;
    std::atomic<std::uint64_t>& word = m_HeldBy[known ? countryIndex / HELD_BITS : HELD_WORDS - 1];
    const std::uint64_t bit = known ? std::uint64_t{1} << (countryIndex % HELD_BITS) : HELD_BY_EVERY;
    // Read first: the mark is mostly set, and workers share the line.
    if ((word.load(std::memory_order_relaxed) & bit) == 0)
        word.fetch_or(bit, std::memory_order_relaxed);
}

bool COwnerArea::MayBeHeldBy(int countryIndex) const
{
    if ((m_HeldBy[HELD_WORDS - 1].load(std::memory_order_relaxed) & HELD_BY_EVERY) != 0)
        return true;
    if (countryIndex < 0 || countryIndex >= HELD_WORDS * HELD_BITS - 1)
        return false;
    const std::uint64_t bit = std::uint64_t{1} << (countryIndex % HELD_BITS);
    return (m_HeldBy[countryIndex / HELD_BITS].load(std::memory_order_relaxed) & bit) != 0;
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
                if (MayBeHeldBy(country->GetTag().GetIndex()))
                    country->GetAIStrategy().RemoveOwnerAreaFromTheatres(*this);
            }
    // So do the AI objects' area lists, before anything can follow the pointer.
    if (const CCurrentGameState* state = CCurrentGameState::Peek())
        for (COrvAI* ai : state->GetAIs())
            if (MayBeHeldBy(ai->GetIndex()))
                ai->ForgetArea(*this);
    if (m_OwnerAreaGroup != nullptr)
        RemoveAreaFromOwnerGroup(m_OwnerAreaGroup, *this);
    if (m_AccessAreaGroup != nullptr)
        RemoveAreaFromAccessGroup(m_AccessAreaGroup, *this);
    ForgetAreaForGroups(*this);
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
    if (std::find(m_DepartingConvoys.begin(), m_DepartingConvoys.end(), &convoy) != m_DepartingConvoys.end())
        return;
    m_DepartingConvoys.push_back(&convoy);
    CConvoyListEdits::NoteAreaList();
}

void COwnerArea::AddArrivingConvoy(CConvoy& convoy)
{
    if (std::find(m_ArrivingConvoys.begin(), m_ArrivingConvoys.end(), &convoy) != m_ArrivingConvoys.end())
        return;
    m_ArrivingConvoys.push_back(&convoy);
    CConvoyListEdits::NoteAreaList();
}

void COwnerArea::RemoveConvoy(const CConvoy& convoy)
{
    if (std::erase(m_DepartingConvoys, &convoy) + std::erase(m_ArrivingConvoys, &convoy) > 0)
        CConvoyListEdits::NoteAreaList();
}

void COwnerArea::ClearConvoys()
{
    if (m_DepartingConvoys.empty() && m_ArrivingConvoys.empty())
        return;
    m_DepartingConvoys.clear();
    m_ArrivingConvoys.clear();
    CConvoyListEdits::NoteAreaList();
}

bool COwnerArea::InsertProvince(CProvince& province)
{
    const auto place = std::lower_bound(m_Provinces.begin(), m_Provinces.end(), &province,
                                        [](const CProvince* a, const CProvince* b) {
                                            return a->GetProvinceID() < b->GetProvinceID();
                                        });
    if (place != m_Provinces.end() && *place == &province)
        return false;
    NoteJoiningProvince(province);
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
    UpdateFlagsIfChanged(ControllerCapitalOf(*this));
}

void COwnerArea::UpdateFlagsIfChanged(int controllerCapital)
{
    if (m_FlagsStamp != GetStamp() || m_FlagsCapital != controllerCapital)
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

namespace
{
// The sections of one cut in the order they were opened. A section merged
// into an earlier one is closed and points at the section that took it.
class CSectionCut
{
public:
    CSectionCut(const CCountryTag& tag, const CFrontHostility& hostility)
        : m_Tag(tag), m_Country(tag.GetCountry()), m_Hostility(hostility)
    {
        s_Sections.Begin();
        s_Asked.Begin();
        s_Hostile.Begin();
    }

    void Place(CProvince& province)
    {
        CCountryTag enemy;
        const bool front = ClassifyAndFindBeside(province, enemy);
        CollectTouched(front, enemy);
        if (m_Touched.empty())
        {
            Open(province, front, enemy);
            return;
        }
        // The earliest section takes the later ones, the latest first, then
        // the province.
        const int first = m_Touched.front();
        CAreaBorder& survivor = *m_Sections[static_cast<std::size_t>(first)].m_Border;
        for (std::size_t k = m_Touched.size() - 1; k > 0; --k)
        {
            SSection& taken = m_Sections[static_cast<std::size_t>(m_Touched[k])];
            std::vector<CProvince*>& provinces = survivor.GetProvinces();
            provinces.insert(provinces.end(), taken.m_Border->GetProvinces().begin(),
                             taken.m_Border->GetProvinces().end());
            survivor.SetFront(survivor.IsFront() || taken.m_Border->IsFront());
            taken.m_Border.reset();
            taken.m_Into = first;
        }
        survivor.GetProvinces().push_back(&province);
        s_Sections.Set(IdOf(province), first);
    }

    // The open sections in the order they were opened.
    void TakeSections(std::vector<std::unique_ptr<CAreaBorder>>& fronts)
    {
        for (SSection& section : m_Sections)
            if (section.m_Border != nullptr)
                fronts.push_back(std::move(section.m_Border));
    }

private:
    struct SSection
    {
        std::unique_ptr<CAreaBorder> m_Border;
        int m_Into;
    };

    // One walk over the province's records finds the open sections beside it
    // and classifies it. The local enemy is the last foreign controller met
    // that is hostile, or met while the one held is not; the walk stops
    // classifying at the first country at war with the tag's, or the rebels,
    // which makes the province a front. A neighbour's template, far from its
    // province in memory, is read only for a neighbour that may count.
    bool ClassifyAndFindBeside(const CProvince& province, CCountryTag& enemy)
    {
        m_Beside.clear();
        const int own = province.GetController().GetIndex();
        bool front = false;
        for (const SAdjacency& record : province.GetTemplate()->GetAdjacencies())
        {
            if (record.m_Type == ADJACENCY_IMPASSABLE)
                continue;
            const CProvince* neighbour = FindMapProvince(record.m_Neighbour);
            if (neighbour == nullptr)
                continue;
            const int placed = SectionOf(*neighbour);
            const CCountryTag& holder = neighbour->GetController();
            const bool classifies = !front && holder.GetIndex() != own;
            if ((placed < 0 && !classifies) || !neighbour->GetTemplate()->IsInPlay())
                continue;
            if (placed >= 0)
                m_Beside.push_back(FindOpen(placed));
            if (!classifies || !neighbour->GetTemplate()->IsLand())
                continue;
            if (!enemy.IsValid() || (m_Country != nullptr && (IsHostile(holder) || !IsHostile(enemy))))
                enemy = holder;
            front = holder.GetIndex() != m_Tag.GetIndex() &&
                    ((m_Country != nullptr && m_Country->IsAtWarWith(holder, nullptr)) || holder.IsRebel() ||
                     m_Tag.IsRebel());
        }
        return front;
    }

    // The hostility test reads nothing a cut changes: each controller is
    // asked once.
    bool IsHostile(const CCountryTag& holder)
    {
        const int index = holder.GetIndex();
        if (index < 0)
            return m_Hostility.IsEnemy(*m_Country, holder);
        const auto id = static_cast<std::size_t>(index);
        if (s_Asked.Mark(id) && m_Hostility.IsEnemy(*m_Country, holder))
            s_Hostile.Mark(id);
        return s_Hostile.IsMarked(id);
    }

    // The open sections beside the province that it may join, in the order
    // they were opened: both fronts, or the same local enemy.
    void CollectTouched(bool front, const CCountryTag& enemy)
    {
        m_Touched.clear();
        for (const int open : m_Beside)
        {
            const CAreaBorder& candidate = *m_Sections[static_cast<std::size_t>(open)].m_Border;
            if (!((front && candidate.IsFront()) || candidate.GetLocalEnemy().GetIndex() == enemy.GetIndex()))
                continue;
            if (std::find(m_Touched.begin(), m_Touched.end(), open) == m_Touched.end())
                m_Touched.push_back(open);
        }
        std::sort(m_Touched.begin(), m_Touched.end());
    }

    void Open(CProvince& province, bool front, const CCountryTag& enemy)
    {
        auto added = std::make_unique<CAreaBorder>();
        added->GetProvinces().push_back(&province);
        added->SetFront(front);
        added->SetLocalEnemy(enemy);
        const int index = static_cast<int>(m_Sections.size());
        m_Sections.push_back(SSection{std::move(added), index});
        s_Sections.Set(IdOf(province), index);
    }

    static std::size_t IdOf(const CProvince& province) { return static_cast<std::size_t>(province.GetProvinceID()); }
    // The section a province of this cut went into; -1 for one not put
    // into a section yet.
    static int SectionOf(const CProvince& province)
    {
        const int* section = s_Sections.Find(IdOf(province));
        return section != nullptr ? *section : -1;
    }

    // The open section a section went into, halving the paths on the way.
    int FindOpen(int index)
    {
        while (m_Sections[static_cast<std::size_t>(index)].m_Into != index)
        {
            SSection& section = m_Sections[static_cast<std::size_t>(index)];
            section.m_Into = m_Sections[static_cast<std::size_t>(section.m_Into)].m_Into;
            index = section.m_Into;
        }
        return index;
    }

    // The section each province of a cut went into, by province id.
    static inline thread_local CIdValues<int> s_Sections;
    static inline thread_local CIdMarks s_Asked;
    static inline thread_local CIdMarks s_Hostile;
    const CCountryTag& m_Tag;
    const CCountry* m_Country;
    const CFrontHostility& m_Hostility;
    std::vector<SSection> m_Sections;
    std::vector<int> m_Beside;
    std::vector<int> m_Touched;
};

// Asks the cache early for what placing a province reads, which lies far
// apart in memory: three provinces ahead its template's list of records,
// two ahead the records, one ahead the neighbours they lead to.
void PrefetchCutAhead(const std::vector<CProvince*>& order, std::size_t index)
{
    if (index + 3 < order.size())
        PrefetchBlock(&order[index + 3]->GetTemplate()->GetAdjacencies());
    if (index + 2 < order.size())
    {
        const std::vector<SAdjacency>& records = order[index + 2]->GetTemplate()->GetAdjacencies();
        PrefetchBlock(records.data(), records.size() * sizeof(SAdjacency));
    }
    if (index + 1 < order.size())
        for (const SAdjacency& record : order[index + 1]->GetTemplate()->GetAdjacencies())
            if (const CProvince* neighbour = FindMapProvince(record.m_Neighbour))
            {
                PrefetchBlock(neighbour);
                PrefetchBlock(&neighbour->GetController());
            }
}

// The area the section's provinces touch most often; ties go to the area of
// the lowest province id, no area at all to the null area.
const COwnerArea* MostTouchedArea(const CAreaBorder& section, const COwnerArea& self)
{
    std::vector<COwnerArea::SNeighbourLink> counts;
    // Records in a row mostly meet the same area: its count is tried first.
    std::size_t last = 0;
    for (const CProvince* province : section.GetProvinces())
        for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
        {
            if (record.m_Type == ADJACENCY_IMPASSABLE)
                continue;
            const CProvince* neighbour = FindMapProvince(record.m_Neighbour);
            if (neighbour == nullptr)
                continue;
            COwnerArea& faced = neighbour->GetOwnerArea();
            if (!faced.IsValid() || &faced == &self || !neighbour->GetTemplate()->IsInPlay())
                continue;
            if (last >= counts.size() || counts[last].m_Area != &faced)
            {
                last = static_cast<std::size_t>(
                    std::find_if(counts.begin(), counts.end(),
                                 [&faced](const COwnerArea::SNeighbourLink& link) { return link.m_Area == &faced; }) -
                    counts.begin());
                if (last == counts.size())
                    counts.push_back(COwnerArea::SNeighbourLink{&faced, 0});
            }
            ++counts[last].m_Count;
        }
    std::sort(counts.begin(), counts.end(), [](const COwnerArea::SNeighbourLink& a, const COwnerArea::SNeighbourLink& b) {
        return a.m_Area->GetFirstProvinceId() < b.m_Area->GetFirstProvinceId();
    });
    const COwnerArea* best = &GetNullOwnerArea();
    int bestCount = 0;
    for (const COwnerArea::SNeighbourLink& count : counts)
        if (count.m_Count > bestCount)
        {
            bestCount = count.m_Count;
            best = count.m_Area;
        }
    return best;
}

// Fronts facing the same area become one, kept in the place of the last of
// them; it lists its own provinces, then those of the one before, which
// already took the ones before it.
void JoinFrontsFacingOneArea(std::vector<std::unique_ptr<CAreaBorder>>& fronts)
{
    struct SJoined
    {
        const COwnerArea* m_Faced;
        std::size_t m_Place;
    };
    std::vector<SJoined> latest;
    bool joined = false;
    for (std::size_t index = 0; index < fronts.size(); ++index)
    {
        CAreaBorder& section = *fronts[index];
        if (!section.IsFront())
            continue;
        const auto held = std::find_if(latest.begin(), latest.end(), [&section](const SJoined& entry) {
            return entry.m_Faced == section.GetFacedArea();
        });
        if (held == latest.end())
        {
            latest.push_back(SJoined{section.GetFacedArea(), index});
            continue;
        }
        std::unique_ptr<CAreaBorder>& earlier = fronts[held->m_Place];
        section.GetProvinces().insert(section.GetProvinces().end(), earlier->GetProvinces().begin(),
                                      earlier->GetProvinces().end());
        earlier.reset();
        held->m_Place = index;
        joined = true;
    }
    if (joined)
        std::erase(fronts, nullptr);
}
} // namespace

// Land sections cut by the local enemy and the war state against the
// country: a front province is one facing a country at war with it. Each
// province joins the sections beside it that it may join, which become one.
void COwnerArea::GetFronts(std::vector<std::unique_ptr<CAreaBorder>>& fronts, const CCountryTag& tag) const
{
    fronts.clear();
    CSectionCut cut(tag, *s_Hostility);
    thread_local std::vector<CProvince*> order;
    order.clear();
    for (const auto& section : m_LandBorders)
        order.insert(order.end(), section->GetProvinces().begin(), section->GetProvinces().end());
    for (std::size_t index = 0; index < order.size(); ++index)
    {
        PrefetchCutAhead(order, index);
        cut.Place(*order[index]);
    }
    cut.TakeSections(fronts);
    for (const auto& section : fronts)
        if (section->IsFront())
            section->SetFacedArea(MostTouchedArea(*section, *this));
    JoinFrontsFacingOneArea(fronts);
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
