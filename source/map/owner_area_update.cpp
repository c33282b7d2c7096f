// Building the owner areas from scratch and keeping them current province by
// province: fills, splits, merges, neighbour links and border sections. The
// fills walk explicit stacks and queues, so a large country's area needs no
// deep call stack.

#include "map/owner_area.h"

#include "country/country.h"
#include "country/country_database.h"
#include "map/area_group.h"
#include "map/id_marks.h"
#include "map/lowest_id_sets.h"
#include "map/map.h"
#include "map/map_lookups.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_template.h"
#include "map/region.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <deque>
#include <utility>

namespace
{
bool s_Built = false;

// The joining rule for a province that is to join an area of the tag's index.
bool CanJoin(const CProvince& province, int controllerIndex)
{
    return province.GetController().GetIndex() == controllerIndex && !province.GetOwnerArea().IsValid() &&
           CanHoldOwnerArea(province);
}

const std::vector<SAdjacency>& RecordsOf(const CProvince& province)
{
    static const std::vector<SAdjacency> s_None;
    return province.GetTemplate() != nullptr ? province.GetTemplate()->GetAdjacencies() : s_None;
}

std::vector<CCountry*> GameCountries()
{
    return CCountryDataBase::HasInstance() ? CCountryDataBase::GetInstance().GetCountries() : std::vector<CCountry*>();
}

bool AreSeasConnected(const CProvince* first, const CProvince* second)
{
    if (first == nullptr || second == nullptr)
        return false;
    const CList<CRegion*>& a = first->GetRegions();
    const CList<CRegion*>& b = second->GetRegions();
    if (a.IsEmpty() && b.IsEmpty())
        return true;
    for (CRegion* region : a)
        if (b.Contains(region))
            return true;
    return false;
}

template <class T>
void AddOnce(std::vector<T*>& list, T* value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// Every adjacency record has its record back, as often: then a province's
// records name every record that leads to it, and the links of the areas
// around a province that changed hands follow from its records alone. Taken
// when the areas are built.
bool s_MutualRecords = false;

int CountRecordsTo(const std::vector<SAdjacency>& records, int id)
{
    return static_cast<int>(
        std::count_if(records.begin(), records.end(), [id](const SAdjacency& record) { return record.m_Neighbour == id; }));
}

bool HasMutualRecords()
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return false;
    for (const CMapProvince* province : map->GetProvinces())
    {
        if (province == nullptr)
            continue;
        const std::vector<SAdjacency>& forth = RecordsOf(*province);
        for (const SAdjacency& record : forth)
        {
            const CProvince* neighbour = FindMapProvince(record.m_Neighbour);
            if (neighbour != nullptr && CountRecordsTo(forth, record.m_Neighbour) !=
                                            CountRecordsTo(RecordsOf(*neighbour), province->GetProvinceID()))
                return false;
        }
    }
    return true;
}

// Per province id, what the borders read of a province: whether a land
// province in play of another controller neighbours it, and whether it has
// a port. Taken whole when the areas are built and, the records being
// mutual, kept for the province and its neighbours at every change of
// hands; empty when the records are not mutual.
constexpr std::uint8_t FOREIGN_NEIGHBOUR = 1;
constexpr std::uint8_t PORT = 2;
std::vector<std::uint8_t> s_BorderFacts;

std::uint8_t BorderFactsOf(const CProvince& province)
{
    std::uint8_t facts = province.HasForeignControlledNeighbour() ? FOREIGN_NEIGHBOUR : 0;
    if (province.GetTemplate() != nullptr && province.GetTemplate()->GetPortSeaZone() != 0)
        facts |= PORT;
    return facts;
}

std::uint8_t KnownBorderFacts(const CProvince& province)
{
    const auto id = static_cast<std::size_t>(province.GetProvinceID());
    return id < s_BorderFacts.size() ? s_BorderFacts[id] : BorderFactsOf(province);
}

// Whether the province's facts changed; one the store does not keep counts
// as changed.
bool Refresh(const CProvince& province)
{
    const auto id = static_cast<std::size_t>(province.GetProvinceID());
    if (id >= s_BorderFacts.size())
        return true;
    const std::uint8_t facts = BorderFactsOf(province);
    const bool changed = facts != s_BorderFacts[id];
    s_BorderFacts[id] = facts;
    return changed;
}

// The changed province and those of its neighbours whose facts changed.
// Only their facts may change at a change of hands, and every area holding
// one has its borders drawn again.
std::vector<const CProvince*> RefreshAround(const CProvince& changed)
{
    std::vector<const CProvince*> refreshed;
    if (Refresh(changed))
        refreshed.push_back(&changed);
    for (const SAdjacency& record : RecordsOf(changed))
        if (const CProvince* neighbour = FindMapProvince(record.m_Neighbour))
            if (Refresh(*neighbour))
                refreshed.push_back(neighbour);
    return refreshed;
}

bool HoldsAny(const COwnerArea& area, const std::vector<const CProvince*>& provinces)
{
    return std::any_of(provinces.begin(), provinces.end(),
                       [&area](const CProvince* province) { return &province->GetOwnerArea() == &area; });
}

void TakeBorderFacts()
{
    s_BorderFacts.clear();
    const CMap* map = CMap::GetInstance();
    if (map == nullptr || !s_MutualRecords)
        return;
    for (const CMapProvince* province : map->GetProvinces())
        if (province != nullptr && province->GetProvinceID() >= 0)
        {
            const auto id = static_cast<std::size_t>(province->GetProvinceID());
            if (id >= s_BorderFacts.size())
                s_BorderFacts.resize(id + 1, 0);
            s_BorderFacts[id] = BorderFactsOf(*province);
        }
}

// Per province id, its land mass: two land provinces joined by a chain of
// adjacency records between land provinces share one, the lowest id among
// them. Every link between two areas runs along a record between their
// provinces, so while every province of every area is a land province of
// the map, no chain of links joins areas of two land masses. Taken when the
// areas are built, before they are filled; empty while they are not built.
std::vector<int> s_LandMasses;
// Raised when a province outside the table, or not on land, joins an area,
// or an area or a link would span two land masses: the land masses then
// answer nothing until the next build. Read by the searches of the workers.
std::atomic<bool> s_LandMassesUnsure{false};

// The province's land mass; -1 for one the table does not cover.
int LandMassOf(const CProvince& province)
{
    const int id = province.GetProvinceID();
    if (id < 0 || static_cast<std::size_t>(id) >= s_LandMasses.size() || FindMapProvince(id) != &province)
        return -1;
    return s_LandMasses[static_cast<std::size_t>(id)];
}

// The land mass of the area's provinces; -1 for an empty area or one the
// table does not cover.
int LandMassOf(const COwnerArea& area)
{
    return area.IsEmpty() ? -1 : LandMassOf(*area.GetProvinces().front());
}

void TakeLandMasses()
{
    s_LandMasses.clear();
    s_LandMassesUnsure.store(false, std::memory_order_relaxed);
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    const std::vector<CMapProvince*>& provinces = map->GetProvinces();
    std::vector<char> land(provinces.size(), 0);
    for (std::size_t id = 0; id < provinces.size(); ++id)
    {
        const CMapProvince* province = provinces[id];
        land[id] = province != nullptr && province->GetProvinceID() == static_cast<int>(id) &&
                   province->GetTemplate() != nullptr && province->GetTemplate()->IsLand();
    }
    const auto isLand = [&land](int id) {
        return id >= 0 && static_cast<std::size_t>(id) < land.size() && land[static_cast<std::size_t>(id)] != 0;
    };
    CLowestIdSets sets(provinces.size());
    for (std::size_t id = 0; id < provinces.size(); ++id)
        if (land[id] != 0)
            for (const SAdjacency& record : RecordsOf(*provinces[id]))
                if (isLand(record.m_Neighbour))
                    sets.Join(static_cast<int>(id), record.m_Neighbour);
    // -1 for an id that is no land province of the map.
    std::vector<int> masses(provinces.size(), -1);
    for (std::size_t id = 0; id < provinces.size(); ++id)
        if (land[id] != 0)
            masses[id] = sets.RootOf(static_cast<int>(id));
    s_LandMasses = std::move(masses);
}

// What a province's move from one area to another adds to the link counts:
// each record from it and, the records being mutual, each record towards it.
class CLinkDelta
{
public:
    struct SEntry
    {
        COwnerArea* m_From;
        COwnerArea* m_To;
        int m_Amount;
    };

    // `from` and `to` are null where the province held no area, or its old
    // one is gone with every link towards it.
    void Collect(const CProvince& moved, COwnerArea* from, COwnerArea* to)
    {
        for (const SAdjacency& record : RecordsOf(moved))
        {
            CProvince* neighbour = FindMapProvince(record.m_Neighbour);
            if (neighbour == nullptr || neighbour == &moved || !neighbour->GetOwnerArea().IsValid())
                continue;
            COwnerArea* around = &neighbour->GetOwnerArea();
            if (from != nullptr)
            {
                Add(from, around, -1);
                Add(around, from, -1);
            }
            if (to != nullptr)
            {
                Add(to, around, 1);
                Add(around, to, 1);
            }
        }
    }

    // The area's links as a fresh count would give them, in no order.
    void ApplyTo(COwnerArea& area) const
    {
        NoteAreaChangedForGroups(area);
        for (const SEntry& entry : m_Entries)
            if (entry.m_From == &area && entry.m_Amount != 0)
                area.AdjustNeighbourLink(*entry.m_To, entry.m_Amount);
    }

private:
    void Add(COwnerArea* from, COwnerArea* to, int amount)
    {
        if (from == to)
            return;
        for (SEntry& entry : m_Entries)
            if (entry.m_From == from && entry.m_To == to)
            {
                entry.m_Amount += amount;
                return;
            }
        m_Entries.push_back(SEntry{from, to, amount});
    }

    std::vector<SEntry> m_Entries;
};

// What one change of the upkeep touched: the areas whose provinces changed,
// the areas around them whose links or borders follow, the countries whose
// area lists need their order again.
class CAreaChange
{
public:
    void Touch(COwnerArea* area) { AddOnce(m_Touched, area); }
    void NoteAround(const CProvince& province)
    {
        for (const SAdjacency& record : RecordsOf(province))
            if (CProvince* neighbour = FindMapProvince(record.m_Neighbour))
                if (neighbour->GetOwnerArea().IsValid())
                    AddOnce(m_Bordering, &neighbour->GetOwnerArea());
    }
    void NoteCountry(CCountry* country)
    {
        if (country != nullptr)
            AddOnce(m_Countries, country);
    }
    // The areas the one province left and joined; unless they were split or
    // merged, the links follow from its records.
    void NoteDeparture(COwnerArea* from) { m_From = from; }
    void NoteArrival(COwnerArea* to) { m_To = to; }
    // Areas were split or merged: their links are counted again.
    void NoteReshaped() { m_Reshaped = true; }
    // Nothing may point at the area any more once it is deleted. Where the
    // records are mutual the areas that link to it are those it links to;
    // else every area is asked.
    void Destroy(COwnerArea* area)
    {
        if (!s_MutualRecords || !DropLinksTowards(*area))
            for (CCountry* country : GameCountries())
                if (country != nullptr)
                    for (COwnerArea* other : country->GetOwnerAreas())
                        other->RemoveLink(*area);
        for (COwnerArea* other : m_Touched)
            other->RemoveLink(*area);
        Forget(m_Touched, area);
        Forget(m_Bordering, area);
        if (m_From == area)
            m_From = nullptr;
        delete area;
    }

    // Links, lists, flags and borders of every area concerned, once.
    // `refreshed` are the provinces whose border facts changed.
    void Finish(const CProvince& changed, const std::vector<const CProvince*>& refreshed)
    {
        const bool byDelta = !m_Reshaped && s_MutualRecords;
        CLinkDelta delta;
        if (byDelta)
            delta.Collect(changed, m_From, m_To);
        std::vector<COwnerArea*> linked = m_Bordering;
        for (COwnerArea* area : m_Touched)
        {
            if (byDelta)
                delta.ApplyTo(*area);
            else
                area->UpdateNeighbourLinks();
            area->UpdateBaseLists();
            area->UpdateFlags();
            area->UpdateBorders();
            for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
                AddOnce(linked, link.m_Area);
        }
        for (COwnerArea* area : linked)
            if (std::find(m_Touched.begin(), m_Touched.end(), area) == m_Touched.end())
            {
                if (byDelta)
                    delta.ApplyTo(*area);
                else
                    area->UpdateNeighbourLinks();
            }
        for (COwnerArea* area : m_Touched)
            area->SortNeighbourLinks();
        for (COwnerArea* area : linked)
            area->SortNeighbourLinks();
        // Whether a province lies on a land border depends on its
        // neighbours' controllers: the areas around the province follow.
        // An area that kept its provinces and their facts keeps the borders
        // they were drawn from.
        std::vector<COwnerArea*> around;
        for (const SAdjacency& record : RecordsOf(changed))
            if (CProvince* neighbour = FindMapProvince(record.m_Neighbour))
                if (neighbour->GetOwnerArea().IsValid())
                    AddOnce(around, &neighbour->GetOwnerArea());
        for (COwnerArea* area : around)
            if (std::find(m_Touched.begin(), m_Touched.end(), area) == m_Touched.end() && HoldsAny(*area, refreshed))
                area->UpdateBorders();
        for (CCountry* country : m_Countries)
            country->SortOwnerAreas();
    }

private:
    // The areas the area links to let go of it in the order a walk over
    // every country's list would meet them, so that they note their change
    // in that order. False, with nothing done, where one of them is not in
    // its controller's list.
    static bool DropLinksTowards(const COwnerArea& area)
    {
        const std::vector<COwnerArea::SNeighbourLink>& links = area.GetNeighbourLinks();
        if (links.empty())
            return true;
        if (!CCountryDataBase::HasInstance())
            return false;
        const std::vector<CCountry*>& countries = CCountryDataBase::GetInstance().GetCountries();
        // The upkeep runs on the hour's one thread.
        static std::vector<std::pair<std::uint64_t, COwnerArea*>> linked;
        linked.clear();
        for (const COwnerArea::SNeighbourLink& link : links)
        {
            COwnerArea* other = link.m_Area;
            const int index = other->GetOwnerTag().GetIndex();
            if (index < 0 || static_cast<std::size_t>(index) >= countries.size() ||
                countries[static_cast<std::size_t>(index)] == nullptr ||
                countries[static_cast<std::size_t>(index)]->GetTag().GetIndex() != index)
                return false;
            const std::vector<COwnerArea*>& listed = countries[static_cast<std::size_t>(index)]->GetOwnerAreas();
            const auto at = std::find(listed.begin(), listed.end(), other);
            if (at == listed.end())
                return false;
            const auto place = static_cast<std::uint64_t>(at - listed.begin());
            linked.emplace_back((static_cast<std::uint64_t>(index) << 32) | place, other);
        }
        std::sort(linked.begin(), linked.end());
        for (const auto& [place, other] : linked)
            other->RemoveLink(area);
        return true;
    }

    static void Forget(std::vector<COwnerArea*>& list, COwnerArea* area)
    {
        list.erase(std::remove(list.begin(), list.end(), area), list.end());
    }

    std::vector<COwnerArea*> m_Touched;
    std::vector<COwnerArea*> m_Bordering;
    std::vector<CCountry*> m_Countries;
    COwnerArea* m_From = nullptr;
    COwnerArea* m_To = nullptr;
    bool m_Reshaped = false;
};
} // namespace

void COwnerArea::NoteJoiningProvince(const CProvince& province) const
{
    if (s_LandMasses.empty() || s_LandMassesUnsure.load(std::memory_order_relaxed))
        return;
    const int mass = LandMassOf(province);
    if (mass < 0 || (!m_Provinces.empty() && LandMassOf(*this) != mass))
        s_LandMassesUnsure.store(true, std::memory_order_relaxed);
}

void COwnerArea::NoteNewLink(const COwnerArea& neighbour) const
{
    if (s_LandMasses.empty() || s_LandMassesUnsure.load(std::memory_order_relaxed))
        return;
    const int mass = LandMassOf(*this);
    if (mass < 0 || LandMassOf(neighbour) != mass)
        s_LandMassesUnsure.store(true, std::memory_order_relaxed);
}

void COwnerArea::UpdateNeighbourLinks()
{
    NoteAreaChangedForGroups(*this);
    m_Links.clear();
    // Records in a row mostly meet the same area: its link is tried first.
    std::size_t last = 0;
    for (const CProvince* province : m_Provinces)
    {
        for (const SAdjacency& record : RecordsOf(*province))
        {
            CProvince* neighbour = FindMapProvince(record.m_Neighbour);
            if (neighbour == nullptr)
                continue;
            COwnerArea& area = neighbour->GetOwnerArea();
            if (&area == this || !area.IsValid())
                continue;
            if (last >= m_Links.size() || m_Links[last].m_Area != &area)
                last = FindOrAddLink(area);
            ++m_Links[last].m_Count;
        }
    }
}

std::size_t COwnerArea::FindOrAddLink(COwnerArea& neighbour)
{
    for (std::size_t index = 0; index < m_Links.size(); ++index)
        if (m_Links[index].m_Area == &neighbour)
            return index;
    NoteNewLink(neighbour);
    m_Links.push_back(SNeighbourLink{&neighbour, 0});
    return m_Links.size() - 1;
}

void COwnerArea::AdjustNeighbourLink(COwnerArea& neighbour, int amount)
{
    if (&neighbour == this)
        return;
    NoteAreaChangedForGroups(*this);
    for (auto link = m_Links.begin(); link != m_Links.end(); ++link)
    {
        if (link->m_Area != &neighbour)
            continue;
        link->m_Count += amount;
        if (link->m_Count <= 0)
            m_Links.erase(link);
        return;
    }
    if (amount >= 1)
    {
        NoteNewLink(neighbour);
        m_Links.push_back(SNeighbourLink{&neighbour, amount});
    }
}

void COwnerArea::RemoveLink(const COwnerArea& neighbour)
{
    const auto kept = std::remove_if(m_Links.begin(), m_Links.end(),
                                     [&neighbour](const SNeighbourLink& link) { return link.m_Area == &neighbour; });
    if (kept == m_Links.end())
        return;
    m_Links.erase(kept, m_Links.end());
    NoteAreaChangedForGroups(*this);
}

void COwnerArea::SortNeighbourLinks()
{
    NoteAreaChangedForGroups(*this);
    std::sort(m_Links.begin(), m_Links.end(), [](const SNeighbourLink& a, const SNeighbourLink& b) {
        return a.m_Area->GetFirstProvinceId() < b.m_Area->GetFirstProvinceId();
    });
}

// Depth first over every adjacency record, whatever its type; the visiting
// order does not matter, the provinces are kept in id order.
void COwnerArea::FloodFill(CProvince& province)
{
    ClaimFrom(province, province.GetController());
    UpdateBaseLists();
    UpdateFlags();
}

void COwnerArea::ClaimFrom(CProvince& start, const CCountryTag& tag)
{
    std::vector<CProvince*> stack{&start};
    start.SetOwnerArea(*this);
    InsertProvince(start);
    while (!stack.empty())
    {
        CProvince* province = stack.back();
        stack.pop_back();
        for (const SAdjacency& record : RecordsOf(*province))
        {
            CProvince* neighbour = FindMapProvince(record.m_Neighbour);
            if (neighbour == nullptr || !CanJoin(*neighbour, tag.GetIndex()))
                continue;
            neighbour->SetOwnerArea(*this);
            InsertProvince(*neighbour);
            stack.push_back(neighbour);
        }
    }
}

void COwnerArea::ReleaseProvinces()
{
    for (CProvince* province : m_Provinces)
        province->SetOwnerArea(GetNullOwnerArea());
    m_Provinces.clear();
    m_Links.clear();
    MarkChanged();
    NoteAreaChangedForGroups(*this);
}

void COwnerArea::Absorb(COwnerArea& other)
{
    for (CProvince* province : other.m_Provinces)
    {
        InsertProvince(*province);
        province->SetOwnerArea(*this);
    }
    other.m_Provinces.clear();
    other.MarkChanged();
    NoteAreaChangedForGroups(*this);
    NoteAreaChangedForGroups(other);
    for (const SNeighbourLink& link : other.m_Links)
    {
        if (link.m_Area == this)
            continue;
        AdjustNeighbourLink(*link.m_Area, link.m_Count);
        const int back = link.m_Area->GetLinkCount(other);
        link.m_Area->AdjustNeighbourLink(*this, back);
        link.m_Area->AdjustNeighbourLink(other, -back);
    }
    RemoveLink(other);
    other.m_Links.clear();
    UpdateBaseLists();
    UpdateFlags();
}

std::vector<COwnerArea*> COwnerArea::Split(const CCountryTag& oldTag)
{
    std::vector<COwnerArea*> pieces;
    if (m_Provinces.empty())
        return pieces;
    const std::vector<CProvince*> previous = std::move(m_Provinces);
    m_Provinces.clear();
    MarkChanged();
    NoteAreaChangedForGroups(*this);
    for (CProvince* province : previous)
        province->SetOwnerArea(GetNullOwnerArea());
    ClaimFrom(*previous.front(), oldTag);
    for (CProvince* seed : previous)
    {
        if (seed->GetOwnerArea().IsValid())
            continue;
        auto* piece = new COwnerArea();
        piece->ClaimFrom(*seed, oldTag);
        pieces.push_back(piece);
        if (CCountry* country = oldTag.GetCountry())
            country->AddOwnerArea(piece);
    }
    return pieces;
}

namespace
{
// The provinces already in a section, by id: the upkeep runs on the hour's
// one thread.
CIdMarks s_InLandSection;
CIdMarks s_InSeaSection;
} // namespace

void COwnerArea::UpdateBorders()
{
    m_LandBorders.clear();
    m_SeaBorders.clear();
    s_InLandSection.Begin();
    s_InSeaSection.Begin();
    for (CProvince* member : m_Provinces)
    {
        CProvince& province = *member;
        const auto id = static_cast<std::size_t>(province.GetProvinceID());
        const std::uint8_t facts = KnownBorderFacts(province);
        if (!s_InLandSection.IsMarked(id) && (facts & FOREIGN_NEIGHBOUR) != 0)
        {
            m_LandBorders.push_back(std::make_unique<CAreaBorder>());
            FillBorder(*m_LandBorders.back(), province, s_InLandSection);
        }
        if (!s_InSeaSection.IsMarked(id) && (facts & PORT) != 0)
        {
            m_SeaBorders.push_back(std::make_unique<CAreaBorder>());
            m_SeaBorders.back()->SetSea(true);
            FillBorder(*m_SeaBorders.back(), province, s_InSeaSection);
        }
    }
}

// Depth first in adjacency record order, as a recursive walk would go: a
// frame resumes its records where the walk into a neighbour left them. A
// province pointing at the area is one of its provinces.
void COwnerArea::FillBorder(CAreaBorder& section, CProvince& start, CIdMarks& held)
{
    const bool sea = section.IsSea();
    struct SFrame
    {
        CProvince* m_Province;
        std::size_t m_Record;
    };
    std::vector<SFrame> stack{{&start, 0}};
    held.Mark(static_cast<std::size_t>(start.GetProvinceID()));
    section.GetProvinces().push_back(&start);
    while (!stack.empty())
    {
        SFrame& frame = stack.back();
        const std::vector<SAdjacency>& records = RecordsOf(*frame.m_Province);
        if (frame.m_Record >= records.size())
        {
            stack.pop_back();
            continue;
        }
        const SAdjacency& record = records[frame.m_Record++];
        CProvince* neighbour = FindMapProvince(record.m_Neighbour);
        if (neighbour == nullptr || &neighbour->GetOwnerArea() != this)
            continue;
        const auto id = static_cast<std::size_t>(neighbour->GetProvinceID());
        if (held.IsMarked(id))
            continue;
        if (sea)
        {
            if ((KnownBorderFacts(*neighbour) & PORT) == 0 ||
                !AreSeasConnected(GetPortSeaProvince(*frame.m_Province), GetPortSeaProvince(*neighbour)))
                continue;
        }
        else if ((KnownBorderFacts(*neighbour) & FOREIGN_NEIGHBOUR) == 0)
            continue;
        held.Mark(id);
        section.GetProvinces().push_back(neighbour);
        stack.push_back(SFrame{neighbour, 0});
    }
}

bool AreOwnerAreasBuilt()
{
    return s_Built;
}

bool AreOwnerAreaLinksMutual()
{
    return s_MutualRecords;
}

bool AreOnSeparateLandMasses(const COwnerArea& a, const COwnerArea& b)
{
    if (s_LandMasses.empty() || s_LandMassesUnsure.load(std::memory_order_relaxed))
        return false;
    const int first = LandMassOf(a);
    const int second = LandMassOf(b);
    return first >= 0 && second >= 0 && first != second;
}

void ClearOwnerAreas()
{
    s_Built = false;
    s_BorderFacts.clear();
    s_LandMasses.clear();
    for (CCountry* country : GameCountries())
        if (country != nullptr)
            country->ClearOwnerAreaList();
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
        return;
    for (CMapProvince* province : map->GetProvinces())
    {
        if (province == nullptr || !province->GetOwnerArea().IsValid())
            continue;
        COwnerArea* area = &province->GetOwnerArea();
        area->ReleaseProvinces();
        delete area;
    }
}

void BuildOwnerAreas()
{
    ClearOwnerAreas();
    s_Built = true;
    s_MutualRecords = HasMutualRecords();
    TakeBorderFacts();
    TakeLandMasses();
    const std::vector<CCountry*> countries = GameCountries();
    for (CCountry* country : countries)
    {
        if (country == nullptr)
            continue;
        for (CProvince* province : country->GetControlledProvinces())
        {
            if (!CanHoldOwnerArea(*province) || province->GetOwnerArea().IsValid())
                continue;
            auto* area = new COwnerArea();
            area->FloodFill(*province);
            area->UpdateBorders();
            country->AddOwnerArea(area);
        }
    }
    for (CCountry* country : countries)
        if (country != nullptr)
            for (COwnerArea* area : country->GetOwnerAreas())
                area->UpdateNeighbourLinks();
    for (CCountry* country : countries)
        if (country != nullptr)
            for (COwnerArea* area : country->GetOwnerAreas())
                area->SortNeighbourLinks();
}

void UpdateOwnerAreas(CProvince& province, const CCountryTag& newTag, const CCountryTag& oldTag)
{
    COwnerArea* area = &province.GetOwnerArea();
    if (oldTag.GetIndex() == newTag.GetIndex() && area->IsValid())
        return;
    const std::vector<const CProvince*> refreshed = RefreshAround(province);
    CAreaChange change;
    change.NoteAround(province);

    if (area->IsValid() && oldTag.GetIndex() != 0)
    {
        change.NoteCountry(oldTag.GetCountry());
        area->RemoveProvince(province);
        province.SetOwnerArea(GetNullOwnerArea());
        change.NoteDeparture(area);
        if (area->IsEmpty())
            change.Destroy(area);
        else
        {
            change.Touch(area);
            if (area->GetProvinceCount() > 1)
                for (COwnerArea* piece : area->Split(oldTag))
                {
                    change.Touch(piece);
                    change.NoteReshaped();
                }
        }
    }
    else if (area->IsValid())
        change.NoteReshaped();

    if (newTag.GetIndex() != 0 && CanHoldOwnerArea(province))
    {
        CCountry* country = newTag.GetCountry();
        change.NoteCountry(country);
        COwnerArea* joined = nullptr;
        for (const SAdjacency& record : RecordsOf(province))
        {
            CProvince* neighbour = FindMapProvince(record.m_Neighbour);
            if (neighbour == nullptr || neighbour->GetController().GetIndex() != newTag.GetIndex() ||
                !neighbour->GetOwnerArea().IsValid())
                continue;
            COwnerArea* met = &neighbour->GetOwnerArea();
            if (joined == nullptr)
                joined = met;
            else if (met != joined)
            {
                // The larger absorbs the smaller; on a tie the one met first.
                COwnerArea* survivor = met->GetProvinceCount() > joined->GetProvinceCount() ? met : joined;
                COwnerArea* absorbed = survivor == met ? joined : met;
                survivor->Absorb(*absorbed);
                change.Destroy(absorbed);
                change.NoteReshaped();
                joined = survivor;
            }
        }
        const bool made = joined == nullptr;
        if (made)
            joined = new COwnerArea();
        joined->InsertQuietly(province);
        province.SetOwnerArea(*joined);
        if (made && country != nullptr)
            country->AddOwnerArea(joined);
        change.Touch(joined);
        change.NoteArrival(joined);
    }
    change.Finish(province, refreshed);
}
