// A theatre: its lists and its provinces' identities, its saved block, its
// fronts computed from its owner areas and reordered into chains, and what it
// answers of the map: distances, the headquarters province and the areas it
// fights for.

#include "units/theatre.h"

#include "combat/combat.h"
#include "country/country.h"
#include "institutions/faction.h"
#include "map/adjacency.h"
#include "map/id_marks.h"
#include "map/area_border.h"
#include "map/area_group.h"
#include "map/map.h"
#include "map/map_lookups.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "maths/state_hash.h"
#include "persistence/id_registry.h"
#include "persistence/keywords.h"
#include "persistence/persistent_list.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "units/unit.h"
#include "units/unit_kinds.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <map>
#include <utility>

namespace
{
// Marks on provinces for one walk, by province identity. Each use keeps its
// own table per thread, as the computer's ticks may rebuild theatres side by
// side.
class CProvinceMarks
{
public:
    // Must run before each walk: the tables live as long as their thread and still hold the marks
    // of the walk before.
    void Begin()
    {
        m_Outside.clear();
        m_Marks.Begin();
    }
    // True when the province was not marked yet; it is marked now.
    bool Mark(const CProvince& province)
    {
        const int id = province.GetProvinceID();
        // Identities from zero up index the table; a negative one can't, so such a province is
        // kept by address in a list that is searched linearly.
        if (id >= 0)
            return m_Marks.Mark(static_cast<std::size_t>(id));
        if (IsMarked(province))
            return false;
        m_Outside.push_back(&province);
        return true;
    }
    bool IsMarked(const CProvince& province) const
    {
        const int id = province.GetProvinceID();
        if (id < 0)
            return std::find(m_Outside.begin(), m_Outside.end(), &province) != m_Outside.end();
        return m_Marks.IsMarked(static_cast<std::size_t>(id));
    }
    void Unmark(const CProvince& province)
    {
        const int id = province.GetProvinceID();
        if (id < 0)
            std::erase(m_Outside, &province);
        else
            m_Marks.Unmark(static_cast<std::size_t>(id));
    }

private:
    CIdMarks m_Marks;
    // Provinces whose identity indexes no table entry.
    std::vector<const CProvince*> m_Outside;
};

void Erase(std::vector<CProvince*>& list, const CProvince& province)
{
    // Removes every occurrence, which matters because AppendToAll does not test for duplicates.
    std::erase(list, &province);
}

bool Holds(const std::vector<CProvince*>& list, const CProvince& province)
{
    return std::find(list.begin(), list.end(), &province) != list.end();
}

std::vector<int> IdsOf(const std::vector<CProvince*>& provinces)
{
    std::vector<int> ids;
    ids.reserve(provinces.size());
    for (const CProvince* province : provinces)
        ids.push_back(province->GetProvinceID());
    return ids;
}

// The ids of a saved list that name provinces of the map; the others are
// logged and dropped.
void ReadProvinceIds(CReader& reader, std::vector<int>& ids)
{
    // The whole list is read before it is filtered. Ids are appended to what the caller passes in,
    // and the order in the block is kept.
    std::vector<int> read;
    ReadIntVector(reader, read);
    for (int id : read)
    {
        if (FindMapProvince(id) == nullptr)
        {
            LOG(LOG_CATEGORY_ERROR) << "Theatre names province " << id << ", which the map does not have; dropped in "
                                    << reader.GetPath() << " # " << reader.GetLine() << std::endl;
            continue;
        }
        ids.push_back(id);
    }
}
} // namespace

CTheatre* FindTheatreById(const CID& id)
{
    // A theatre a command added carries a run-time identity.
    const bool theatreType = id.GetType() == CTheatre::ID_TYPE || id.GetType() > CID::RUN_TIME_TYPE_BASE;
    if (!theatreType || !CIdRegistry::GetInstance().IsInitialised())
        return nullptr;
    // A run-time type does not tell the class of the object, so the cast decides whether it is a
    // theatre; anything else gives null.
    return dynamic_cast<CTheatre*>(CIdRegistry::GetInstance().FindById(id));
}

CTheatre::CTheatre(const CCountryTag& country) : m_Country(country)
{
}

CTheatre::~CTheatre() = default;

CUnit* CTheatre::GetUnit() const
{
    // The unit is kept as an identity and looked up at each call, so callers must expect null even
    // when one was set.
    if (m_Unit.IsNull() || !CIdRegistry::GetInstance().IsInitialised())
        return nullptr;
    return dynamic_cast<CUnit*>(CIdRegistry::GetInstance().FindById(m_Unit));
}

bool CTheatre::Contains(const CProvince& province) const
{
    return Holds(m_AllProvinces, province);
}

// A province bears the identity of one theatre, and the last stamp wins. A theatre can therefore
// still list a province that bears another's identity, which is why ClaimControlled, RebuildFronts
// and DropProvince compare the stamp.
void CTheatre::Stamp(CProvince& province)
{
    province.SetTheatre(GetId());
}

void CTheatre::Unstamp(CProvince& province)
{
    province.SetTheatre(CID());
}

void CTheatre::AppendToAll(CProvince& province)
{
    m_AllProvinces.push_back(&province);
}

// Adds to both lists without looking for the province first; JoinProvince is the variant that
// tests.
void CTheatre::AddProvince(CProvince& province)
{
    m_Provinces.push_back(&province);
    AppendToAll(province);
    Stamp(province);
}

void CTheatre::AddProvinces(const std::vector<CProvince*>& provinces)
{
    for (CProvince* province : provinces)
        AddProvince(*province);
}

// A key province is only marked as important: it is neither stamped nor added to the other lists.
void CTheatre::AddKeyProvince(CProvince& province)
{
    m_KeyProvinces.push_back(&province);
}

void CTheatre::AddKeyProvinces(const std::vector<CProvince*>& provinces)
{
    m_KeyProvinces.insert(m_KeyProvinces.end(), provinces.begin(), provinces.end());
}

// Takes the province out of the lists and clears its stamp but leaves the fronts alone.
// RemoveProvinceEverywhere does the reverse, clearing the fronts and keeping the stamp.
void CTheatre::RemoveProvince(CProvince& province)
{
    Erase(m_Provinces, province);
    Erase(m_AllProvinces, province);
    Erase(m_KeyProvinces, province);
    Unstamp(province);
}

void CTheatre::RemoveProvinceEverywhere(CProvince& province)
{
    // A front may be left empty by this; DropProvince is the caller that also discards such
    // fronts.
    for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
        Erase(front->GetProvinces(), province);
    Erase(m_Provinces, province);
    Erase(m_KeyProvinces, province);
    Erase(m_AllProvinces, province);
}

// Takes ownership of the front, stamps its provinces and lists them among all provinces, but not
// in m_Provinces. A null front is ignored.
void CTheatre::AddFront(std::unique_ptr<CAreaBorder> front, bool reorder)
{
    if (front == nullptr)
        return;
    // The chains are formed first, because the loop below copies the front's order into
    // m_AllProvinces.
    if (reorder)
        Reorder(*front);
    for (CProvince* province : front->GetProvinces())
    {
        Stamp(*province);
        AppendToAll(*province);
    }
    // Must come before the move, which leaves the pointer null.
    NoteHeld(front->GetFacedArea());
    m_Fronts.push_back(std::move(front));
}

// Hands the front back to the caller, or null when the theatre does not hold it. Its provinces
// lose their stamp but stay in m_AllProvinces.
std::unique_ptr<CAreaBorder> CTheatre::RemoveFront(const CAreaBorder& front)
{
    const auto found = std::find_if(m_Fronts.begin(), m_Fronts.end(),
                                    [&front](const auto& held) { return held.get() == &front; });
    if (found == m_Fronts.end())
        return nullptr;
    std::unique_ptr<CAreaBorder> removed = std::move(*found);
    m_Fronts.erase(found);
    for (CProvince* province : removed->GetProvinces())
        Unstamp(*province);
    return removed;
}

// Takes over the fronts of the other theatre, which is left without them, and copies its lists.
// The provinces end up stamped with this theatre; its own identity, country and unit stay as they
// were.
void CTheatre::CopyFrom(CTheatre& other)
{
    // Copying a theatre onto itself would empty the very lists it is about to read.
    if (&other == this)
        return;
    m_Hot = other.m_Hot;
    m_Fronts.clear();
    m_Provinces.clear();
    m_KeyProvinces.clear();
    m_AllProvinces.clear();
    std::vector<std::unique_ptr<CAreaBorder>> moved = std::move(other.m_Fronts);
    other.m_Fronts.clear();
    // The fronts go in before the other provinces so that theirs lead m_AllProvinces. They were
    // put in order earlier, so they are not reordered.
    for (std::unique_ptr<CAreaBorder>& front : moved)
        AddFront(std::move(front), false);
    AddProvinces(other.m_Provinces);
    AddKeyProvinces(other.m_KeyProvinces);
    m_Areas.clear();
    for (COwnerArea* area : other.m_Areas)
        if (area != nullptr)
        {
            m_Areas.push_back(area);
            NoteHeld(area);
        }
    m_NavalBases = other.m_NavalBases;
    m_Weight = other.m_Weight;
}

void CTheatre::ClaimControlled(int countryIndex)
{
    // The stamps are renewed before the key provinces are filtered, since the filter keeps only
    // those that bear this theatre's identity.
    for (CProvince* province : m_AllProvinces)
        if (province->GetController().GetIndex() == countryIndex)
            Stamp(*province);
    std::erase_if(m_KeyProvinces, [this](const CProvince* province) { return province->GetTheatre() != GetId(); });
}

// The list and the fronts hold plain pointers to the area, so both must let go of it before it is
// destroyed. The fronts themselves stay, facing no area.
void CTheatre::ForgetArea(const COwnerArea& area)
{
    std::erase(m_Areas, &area);
    for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
        if (front->GetFacedArea() == &area)
            front->SetFacedArea(nullptr);
}

// Differs from AddFront in that the provinces also join m_Provinces, and that none is listed
// twice.
void CTheatre::TakeBorder(std::unique_ptr<CAreaBorder> border, bool reorder)
{
    if (border == nullptr)
        return;
    if (reorder)
        Reorder(*border);
    for (CProvince* province : border->GetProvinces())
        JoinProvince(*province);
    NoteHeld(border->GetFacedArea());
    m_Fronts.push_back(std::move(border));
}

// Can be repeated for the same province without effect, as each list is searched before it is
// extended.
void CTheatre::JoinProvince(CProvince& province)
{
    Stamp(province);
    if (!Holds(m_Provinces, province))
        m_Provinces.push_back(&province);
    if (!Holds(m_AllProvinces, province))
        AppendToAll(province);
}

// The caller becomes the owner of the fronts; their provinces keep their stamps and their places
// in the lists.
std::vector<std::unique_ptr<CAreaBorder>> CTheatre::ReleaseFronts()
{
    std::vector<std::unique_ptr<CAreaBorder>> fronts = std::move(m_Fronts);
    m_Fronts.clear();
    return fronts;
}

void CTheatre::DropProvince(CProvince& province)
{
    RemoveProvinceEverywhere(province);
    std::erase_if(m_Fronts, [](const std::unique_ptr<CAreaBorder>& front) { return front->GetProvinces().empty(); });
    // Another theatre may have stamped the province in the meantime, and its stamp must survive.
    if (province.GetTheatre() == GetId())
        Unstamp(province);
}

// Puts all provinces in the order of the fronts, then the province list, then the rest, each once.
// With a front of 5, 2, a province list of 2, 7 and all provinces 7, 9, 5, 2, the new order is 5,
// 2, 7, 9 and the province list becomes 2, 7, 5, 9.
void CTheatre::NormaliseOrder()
{
    thread_local CProvinceMarks seen;
    // A table of its own is needed because the first one already holds the fronts' provinces and
    // can't tell whether m_Provinces lists them.
    thread_local CProvinceMarks listed;
    std::vector<CProvince*> ordered;
    ordered.reserve(m_AllProvinces.size());
    seen.Begin();
    for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
        for (CProvince* province : front->GetProvinces())
            if (seen.Mark(*province))
                ordered.push_back(province);
    listed.Begin();
    for (CProvince* province : m_Provinces)
    {
        listed.Mark(*province);
        if (seen.Mark(*province))
            ordered.push_back(province);
    }
    for (CProvince* province : m_AllProvinces)
        if (seen.Mark(*province))
            ordered.push_back(province);
    // A province only a front held joins the province list, which the saved
    // block carries.
    for (CProvince* province : ordered)
        if (!listed.IsMarked(*province))
            m_Provinces.push_back(province);
    m_AllProvinces = std::move(ordered);
    // Comes last, as the order of the areas and of equal naval bases follows m_AllProvinces.
    RebuildAreas();
}

void CTheatre::Hash(CStateHash& hash) const
{
    const auto addProvinces = [&hash](const std::vector<CProvince*>& provinces) {
        // The length goes in ahead of the ids so that provinces moved from the end of one list to
        // the start of the next change the hash.
        hash.AddInt(static_cast<int>(provinces.size()));
        for (const CProvince* province : provinces)
            hash.AddInt(province->GetProvinceID());
    };
    hash.AddPair(static_cast<int>(GetId().GetType()), static_cast<int>(GetId().GetId()));
    hash.AddPair(static_cast<int>(m_Unit.GetType()), static_cast<int>(m_Unit.GetId()));
    hash.AddInt(m_Hot ? 1 : 0);
    hash.AddInt(m_Weight.GetRaw());
    addProvinces(m_Provinces);
    addProvinces(m_KeyProvinces);
    hash.AddInt(static_cast<int>(m_Fronts.size()));
    for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
    {
        addProvinces(front->GetProvinces());
        // The two flags share one number: a front at sea gives 3, a plain land border 0.
        hash.AddPair(front->GetLocalEnemy().GetIndex(), (front->IsFront() ? 1 : 0) + (front->IsSea() ? 2 : 0));
    }
}

// Empty lists and a zero weight are left out of the block. All provinces, areas and naval bases
// are not written either; the first is put together again from the fronts and the province list by
// TakeReadLists.
void CTheatre::WriteMembers(CWriter& writer) const
{
    CReferenceObject::WriteMembers(writer);
    for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
        writer.WriteObjectMember(TOKEN_front, *front);
    if (!m_Provinces.empty())
        WriteIntVector(writer, TOKEN_provinces, IdsOf(m_Provinces));
    if (!m_KeyProvinces.empty())
        WriteIntVector(writer, TOKEN_key, IdsOf(m_KeyProvinces));
    writer.WriteMemberName(TOKEN_unit);
    writer.WriteId(m_Unit);
    writer.WriteStringMember(TOKEN_country, m_Country.GetLetters());
    writer.WriteBool(TOKEN_hot, m_Hot);
    if (m_Weight.GetRaw() != 0)
        writer.WriteInt(TOKEN_value, m_Weight.GetRaw());
}

// Fronts, province lists and country are held in m_Read and reach no province until FinishRead or
// Install takes them. The unit, the weight and the hot flag are set at once.
bool CTheatre::ReadMember(CReader& reader, int token)
{
    if (m_Read == nullptr)
        m_Read = std::make_unique<SReadState>();
    switch (token)
    {
    case TOKEN_id: return CReferenceObject::ReadMember(reader, token);
    case TOKEN_front:
    {
        auto front = std::make_unique<CAreaBorder>();
        reader.ReadBlock(*front);
        // Each front has a block of its own, so they add up, while a repeated province list
        // replaces the one before.
        m_Read->m_Fronts.push_back(std::move(front));
        return true;
    }
    case TOKEN_provinces:
        m_Read->m_Provinces.clear();
        ReadProvinceIds(reader, m_Read->m_Provinces);
        return true;
    case TOKEN_key:
        m_Read->m_KeyProvinces.clear();
        ReadProvinceIds(reader, m_Read->m_KeyProvinces);
        return true;
    case TOKEN_unit: reader.ReadId(m_Unit); return true;
    case TOKEN_value:
    {
        int importance = 0;
        reader.ReadInt(importance);
        m_Weight = CFixedPoint::FromRaw(importance);
        return true;
    }
    case TOKEN_country:
    {
        std::string letters;
        reader.ReadString(letters);
        m_Read->m_Country = CCountryTag::FromText(letters);
        m_Read->m_CountryRead = true;
        m_Read->m_CountryKnown = m_Read->m_Country.IsValid();
        return true;
    }
    case TOKEN_hot:
    {
        bool hot = false;
        reader.ReadBool(hot);
        m_Hot = hot;
        return true;
    }
    default: return false;
    }
}

// Accepts or refuses a theatre once its block is read. Every check comes before the identity is
// registered and before any province is touched, so a refused theatre leaves no trace on the map.
bool CTheatre::FinishRead(const CCountryTag& owner)
{
    // Moved into a local, so a refusal drops the read lists with it.
    std::unique_ptr<SReadState> read = std::move(m_Read);
    if (read == nullptr)
        read = std::make_unique<SReadState>();
    const CID id = GetId();
    const auto refuse = [&](const char* reason) {
        LOG(LOG_CATEGORY_ERROR) << "Theatre " << id.GetType() << ":" << id.GetId() << " of " << owner.ToString()
                                << " refused: " << reason << std::endl;
        return false;
    };
    // A theatre a command added carries an identity of its sender's block.
    if ((id.GetType() != ID_TYPE && id.GetType() <= CID::RUN_TIME_TYPE_BASE) || id.GetId() == 0 ||
        id.GetId() > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return refuse("its identity is no theatre's");
    if (CIdRegistry::GetInstance().IsInitialised() && CIdRegistry::GetInstance().FindById(id) != nullptr)
        return refuse("its identity is taken");
    if (!read->m_CountryKnown)
        return refuse("its country is unknown");
    // A block that names no country is not refused here; it takes the owner's.
    if (read->m_CountryRead && read->m_Country != owner)
        return refuse("it belongs to another country");
    m_Country = owner;
    RegisterId(id);
    // Put back because TakeReadLists consumes it from the member.
    m_Read = std::move(read);
    TakeReadLists();
    // The stamps need the full list of provinces and the notes need the fronts, so both follow the
    // reading of the lists.
    StampAll();
    NoteAllHeld();
    return true;
}

// Turns the ids and fronts held since reading into province pointers, without stamping them. A
// second call finds m_Read empty and does nothing.
void CTheatre::TakeReadLists()
{
    if (m_Read == nullptr)
        return;
    SReadState read = std::move(*m_Read);
    m_Read.reset();
    if (read.m_CountryRead && read.m_CountryKnown)
        m_Country = read.m_Country;
    const CID id = GetId();

    // A province belongs to one front at most, and is listed once among the
    // provinces (which may also hold front provinces); all provinces hold
    // each once, the fronts' first, as a rebuild leaves them.
    std::vector<const CProvince*> inFronts;
    // Logs and refuses a province already in the list it is given, comparing by address.
    const auto firstTime = [&id](std::vector<const CProvince*>& seen, const CProvince& province) {
        if (std::find(seen.begin(), seen.end(), &province) != seen.end())
        {
            LOG(LOG_CATEGORY_ERROR) << "Theatre " << id.GetId() << " names province " << province.GetProvinceID()
                                    << " twice; dropped" << std::endl;
            return false;
        }
        seen.push_back(&province);
        return true;
    };
    for (std::unique_ptr<CAreaBorder>& front : read.m_Fronts)
    {
        // One list serves all fronts, so a province named by two of them stays with the first. A
        // front that loses its last province this way is dropped.
        std::erase_if(front->GetProvinces(),
                      [&](const CProvince* province) { return !firstTime(inFronts, *province); });
        if (!front->GetProvinces().empty())
        {
            for (CProvince* province : front->GetProvinces())
                AppendToAll(*province);
            m_Fronts.push_back(std::move(front));
        }
    }
    // Separate from the fronts' list, since a province may rightly appear both in a front and
    // here.
    std::vector<const CProvince*> listed;
    for (int provinceId : read.m_Provinces)
    {
        CProvince* province = FindMapProvince(provinceId);
        if (province == nullptr || !firstTime(listed, *province))
            continue;
        m_Provinces.push_back(province);
        // A front may have listed the province already.
        if (!Holds(m_AllProvinces, *province))
            AppendToAll(*province);
    }
    // Repeated key provinces are dropped without a log entry.
    for (int provinceId : read.m_KeyProvinces)
        if (CProvince* province = FindMapProvince(provinceId);
            province != nullptr && !Holds(m_KeyProvinces, *province))
            AddKeyProvince(*province);
}

// Tells the area which country holds it. Null is accepted because ForgetArea leaves fronts that
// face no area.
void CTheatre::NoteHeld(const COwnerArea* area) const
{
    if (area != nullptr)
        area->NoteHeldBy(m_Country.GetIndex());
}

void CTheatre::NoteAllHeld() const
{
    for (const COwnerArea* area : m_Areas)
        NoteHeld(area);
    for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
        NoteHeld(front->GetFacedArea());
}

void CTheatre::StampAll()
{
    for (CProvince* province : m_AllProvinces)
        Stamp(*province);
}

// Puts the theatre into play under a given owner and identity, without the checks of FinishRead.
// It also works when nothing was read.
void CTheatre::Install(const CCountryTag& owner, const CID& id)
{
    TakeReadLists();
    m_Country = owner;
    // Comes before StampAll, which writes the theatre's identity into the provinces.
    RegisterId(id);
    StampAll();
    NoteAllHeld();
}

namespace
{
// The provinces of a reorder still to be put back, in the front's order.
class CWorkingSet
{
public:
    // One working set at a time per thread: it marks the provinces it holds.
    explicit CWorkingSet(std::vector<CProvince*> provinces) : m_Order(std::move(provinces))
    {
        // The count rises only for a province not yet marked, so a duplicate in the list can't
        // keep the set from ever becoming empty.
        s_Held.Begin();
        for (const CProvince* province : m_Order)
            if (s_Held.Mark(*province))
                ++m_Count;
    }
    bool IsEmpty() const { return m_Count == 0; }
    bool Holds(const CProvince* province) const { return s_Held.IsMarked(*province); }
    void Take(const CProvince* province)
    {
        // A province that has already left must not be counted down again, or the unsigned count
        // would wrap.
        if (!s_Held.IsMarked(*province))
            return;
        s_Held.Unmark(*province);
        --m_Count;
    }
    // The provinces still held, in order.
    template <class FVisit>
    void ForEach(FVisit visit) const
    {
        // The order itself is never shortened; a province that was taken is skipped by its mark.
        // The visitor returns true to stop.
        for (CProvince* province : m_Order)
            if (Holds(province) && visit(*province))
                return;
    }

private:
    // Shared by all sets of the thread: building a second one while the first is in use would wipe
    // the marks of the first.
    static inline thread_local CProvinceMarks s_Held;
    std::vector<CProvince*> m_Order;
    std::size_t m_Count = 0;
};

// A neighbour that a chain may run to from the province: through a record
// other than an impassable one, in play, in the same owner area and still in
// the working set.
CProvince* ChainNeighbour(const CProvince& from, const SAdjacency& record, const CWorkingSet& working)
{
    if (record.m_Type == ADJACENCY_IMPASSABLE)
        return nullptr;
    // The working set is asked first: most neighbours are not in it, and a
    // neighbour's template lies far from its province in memory.
    CProvince* neighbour = FindMapProvince(record.m_Neighbour);
    // Owner areas are compared by address, so a chain does not cross from one area into another.
    if (neighbour == nullptr || !working.Holds(neighbour) || &neighbour->GetOwnerArea() != &from.GetOwnerArea())
        return nullptr;
    const CProvinceTemplate* definition = neighbour->GetTemplate();
    return definition != nullptr && definition->IsInPlay() ? neighbour : nullptr;
}

// The province of the working set with the fewest chain neighbours, the first
// on a tie; a province with fewer than two ends the search.
CProvince* ChooseChainStart(const CWorkingSet& working)
{
    // Starting at an end keeps a line in order. Of A, B, C in a row, A has one neighbour and gives
    // A, B, C, while starting at B would give B, A, C.
    CProvince* first = nullptr;
    CProvince* best = nullptr;
    int fewest = 100;
    working.ForEach([&](CProvince& province) {
        if (first == nullptr)
            first = &province;
        int count = 0;
        // The template is used without a test, because Reorder has already set aside the provinces
        // that lack one.
        for (const SAdjacency& record : province.GetTemplate()->GetAdjacencies())
            if (ChainNeighbour(province, record, working) != nullptr)
                ++count;
        // Equal counts are passed over, so the earlier province wins a tie.
        if (count >= fewest)
            return false;
        best = &province;
        fewest = count;
        // With one neighbour or none the province is an end or stands alone, and no better start
        // can follow.
        return count < 2;
    });
    // A province with a hundred neighbours or more still starts a chain.
    return best != nullptr ? best : first;
}

// Depth first from the start, each province in the order the recursive walk
// would reach it; the walk keeps its own stack, so a front of any length is
// safe. Every province reached leaves the working set for the chain.
void FloodFill(CProvince& start, CWorkingSet& working, std::vector<CProvince*>& chain)
{
    struct SFrame
    {
        CProvince* m_Province;
        // The next adjacency record to try, so that a province goes on where it left off once a
        // branch is finished.
        std::size_t m_Next;
    };
    std::vector<SFrame> stack;
    const auto enter = [&](CProvince& province) {
        // Taken out before the walk goes on, so a ring of provinces can't enter the same one
        // twice.
        working.Take(&province);
        chain.push_back(&province);
        stack.push_back({&province, 0});
    };
    enter(start);
    while (!stack.empty())
    {
        CProvince* top = stack.back().m_Province;
        const auto& records = top->GetTemplate()->GetAdjacencies();
        // The index is advanced before a neighbour is entered, since pushing a frame may move the
        // stack in memory.
        const std::size_t next = stack.back().m_Next++;
        if (next >= records.size())
        {
            stack.pop_back();
            continue;
        }
        if (CProvince* neighbour = ChainNeighbour(*top, records[next], working))
            enter(*neighbour);
    }
}
} // namespace

// Rewrites the front as a series of chains, one after another, so that its first and last province
// can be treated as its ends. FrontsMeet depends on this order.
void CTheatre::Reorder(CAreaBorder& front)
{
    std::vector<CProvince*> given = std::move(front.GetProvinces());
    front.GetProvinces().clear();
    // A province without a template has no neighbours: it stands alone.
    std::erase_if(given, [&front](CProvince* province) {
        if (province->GetTemplate() != nullptr)
            return false;
        front.GetProvinces().push_back(province);
        return true;
    });
    CWorkingSet working(std::move(given));
    // Each pass takes at least the start itself out of the set, so the loop ends, and the set is
    // not empty when a start is chosen.
    while (!working.IsEmpty())
        FloodFill(*ChooseChainStart(working), working, front.GetProvinces());
}

// Computes the fronts anew from m_Areas, which must be up to date. The province list is left
// alone, and the hot flag is set again from the result.
void CTheatre::RebuildFronts()
{
    m_Hot = false;
    m_Fronts.clear();
    // The fronts' provinces come first among all provinces, then the others
    // in their order, as a theatre read from a save lists them.
    std::vector<CProvince*> others = std::move(m_AllProvinces);
    m_AllProvinces.clear();
    thread_local CProvinceMarks inFronts;
    inFronts.Begin();
    for (COwnerArea* area : m_Areas)
    {
        if (area == nullptr || area->IsEmpty())
            continue;
        std::vector<std::unique_ptr<CAreaBorder>> borders;
        area->GetFronts(borders, m_Country);
        for (std::unique_ptr<CAreaBorder>& border : borders)
        {
            std::vector<CProvince*>& provinces = border->GetProvinces();
            // An area may be shared with other theatres, so only provinces stamped with this one
            // stay in the border.
            std::erase_if(provinces, [this](const CProvince* province) { return province->GetTheatre() != GetId(); });
            // Marked before the border is moved into m_Fronts, as the reference is needed here.
            for (const CProvince* province : provinces)
                inFronts.Mark(*province);
            if (provinces.empty())
                continue;
            // Asked before the move below, which leaves the pointer null.
            const bool front = border->IsFront();
            AddFront(std::move(border), true);
            // A mere border is kept among the fronts but does not make the theatre hot.
            if (front)
                m_Hot = true;
        }
    }
    for (CProvince* province : others)
        if (!inFronts.IsMarked(*province))
            m_AllProvinces.push_back(province);
}

// Lists each valid area once, in the order its first province appears, and the naval bases from
// the highest level down.
void CTheatre::RebuildAreas()
{
    m_Areas.clear();
    m_NavalBases.clear();
    // Runs parallel to m_NavalBases. With levels 5, 3, 3, 1 a new base of level 3 goes to index 3
    // in both lists.
    std::vector<int> levels;
    for (CProvince* province : m_AllProvinces)
    {
        COwnerArea& area = province->GetOwnerArea();
        if (area.IsValid() && std::find(m_Areas.begin(), m_Areas.end(), &area) == m_Areas.end())
        {
            m_Areas.push_back(&area);
            NoteHeld(&area);
        }
        const CProvinceBuilding* base = province->GetNavalBaseBuilding();
        // The size is cut to whole levels: 2.700 counts as 2, and a base below 1.000 is not
        // listed.
        const int level = base != nullptr ? base->GetCurrentSize().GetRaw() / 1000 : 0;
        if (level < 1 || std::find(m_NavalBases.begin(), m_NavalBases.end(), province) != m_NavalBases.end())
            continue;
        // Behind every base of the same or a higher level.
        const auto place = std::find_if(levels.begin(), levels.end(), [level](int held) { return held < level; });
        // The index is taken before the insertion, which makes the iterator invalid.
        const auto at = place - levels.begin();
        levels.insert(place, level);
        m_NavalBases.insert(m_NavalBases.begin() + at, province);
    }
}

// The first area wins a tie. Areas without provinces are passed over, and the null area is
// returned when nothing is left, so the reference is always usable.
COwnerArea& CTheatre::GetLargestArea() const
{
    COwnerArea* largest = nullptr;
    for (COwnerArea* area : m_Areas)
        if (area != nullptr && area->GetProvinceCount() > 0 &&
            (largest == nullptr || area->GetProvinceCount() > largest->GetProvinceCount()))
            largest = area;
    return largest != nullptr ? *largest : GetNullOwnerArea();
}

namespace
{
std::int64_t RootOf(std::int64_t square)
{
    if (square <= 1)
        return square;
    // Newton's method in whole numbers, rounded down. For 10 the root goes 5, 3, then 3 again,
    // which ends it. No floating point is involved, so the result does not vary between machines.
    std::int64_t root = square / 2;
    for (;;)
    {
        const std::int64_t next = (root + square / root) / 2;
        if (next >= root)
            return root;
        root = next;
    }
}

// Sixteen times the squared distance of the two points, in 64 bits.
std::int64_t DistanceSquared(int x1, int y1, int x2, int y2, int mapWidth)
{
    std::int64_t dx = std::abs(static_cast<std::int64_t>(x1) - x2);
    const std::int64_t dy = static_cast<std::int64_t>(y1) - y2;
    // The map is closed from east to west, so the shorter way round counts: on a width of 1000,
    // 950 and 50 are 100 apart. North and south do not join.
    if (dx > mapWidth / 2)
        dx = mapWidth - dx;
    // The factor makes the root four times the distance, which keeps quarters in whole numbers: 3
    // and 4 apart give 400, whose root is 20.
    return 16 * (dx * dx + dy * dy);
}

std::int64_t ProvinceDistanceSquared(const CProvince& a, const CProvince& b)
{
    const CProvinceTemplate* first = a.GetTemplate();
    const CProvinceTemplate* second = b.GetTemplate();
    const CMap* map = CMap::GetInstance();
    if (first == nullptr || second == nullptr || map == nullptr)
        return 0;
    return DistanceSquared(first->GetCentreX(), first->GetCentreY(), second->GetCentreX(), second->GetCentreY(),
                           map->GetWidth());
}

bool InPlay(const CProvince& province)
{
    return province.GetTemplate() != nullptr && province.GetTemplate()->IsInPlay();
}

// The neighbours in play, through every record but an impassable one unless
// impassable ones are asked for.
template <class FVisit>
void ForEachNeighbour(const CProvince& province, bool withImpassable, FVisit visit)
{
    if (province.GetTemplate() == nullptr)
        return;
    for (const SAdjacency& record : province.GetTemplate()->GetAdjacencies())
    {
        if (!withImpassable && record.m_Type == ADJACENCY_IMPASSABLE)
            continue;
        CProvince* neighbour = FindMapProvince(record.m_Neighbour);
        // The visitor returns true to stop the walk. It gets only neighbours in play, so it may
        // use their template without a test.
        if (neighbour != nullptr && InPlay(*neighbour) && visit(*neighbour))
            return;
    }
}

bool HasNeighbourIn(const CProvince& province, const std::vector<CProvince*>& list)
{
    bool found = false;
    ForEachNeighbour(province, false, [&](const CProvince& neighbour) {
        found = std::find(list.begin(), list.end(), &neighbour) != list.end();
        return found;
    });
    return found;
}

bool IsEnemyUnitOf(const CUnit& unit, const CCountryTag& country)
{
    const CCountryTag& owner = unit.GetOwner();
    // Tested first, so that a rebel country does not see its own units as enemies.
    if (owner == country)
        return false;
    if (owner.IsRebel() || country.IsRebel())
        return true;
    const CCountry* theatreCountry = country.GetCountry();
    // A country that can't be found is at war with nobody, except where rebels are concerned.
    return theatreCountry != nullptr && theatreCountry->IsAtWarWith(owner, nullptr);
}

// An enemy land unit, or an enemy fleet with units aboard, stands in it.
bool HoldsEnemyForce(const CProvince& province, const CCountryTag& country)
{
    for (const CUnit* unit : province.GetUnits())
    {
        if (unit == nullptr || !IsEnemyUnitOf(*unit, country))
            continue;
        if (unit->IsLand())
            return true;
        // A fleet without units aboard is no threat to land.
        if (const CNavy* navy = unit->AsNavy(); navy != nullptr && !navy->GetCarriedUnits().empty())
            return true;
    }
    return false;
}

bool IsFrontProvince(const std::vector<std::unique_ptr<CAreaBorder>>& fronts, const CProvince& province)
{
    for (const std::unique_ptr<CAreaBorder>& front : fronts)
        if (front->Contains(province))
            return true;
    return false;
}

bool AreEnds(const CAreaBorder& front, const CProvince& province)
{
    const auto& provinces = front.GetProvinces();
    // Relies on the chain order that Reorder gives; in an unordered front the first and last
    // province mean nothing.
    return !provinces.empty() && (provinces.front() == &province || provinces.back() == &province);
}

// Both countries stand in real factions, and not in the same one.
bool InOtherFactions(const CCountryTag& a, const CCountryTag& b)
{
    const CCountry* first = a.GetCountry();
    const CCountry* second = b.GetCountry();
    // Factions are compared by address. A country without a valid faction is not in another one,
    // so the answer is false.
    return first != nullptr && second != nullptr && first->GetFaction().IsValid() &&
           second->GetFaction().IsValid() && &first->GetFaction() != &second->GetFaction();
}
} // namespace

int GetTheatreDistance(int x1, int y1, int x2, int y2, int mapWidth)
{
    // The result is in quarter units, four times the distance on the map, and is capped to fit an
    // int.
    return static_cast<int>(std::min<std::int64_t>(RootOf(DistanceSquared(x1, y1, x2, y2, mapWidth)), INT32_MAX));
}

bool CTheatre::IsHostile(const CCountryTag& other) const
{
    const CCountry* country = m_Country.GetCountry();
    return country != nullptr && GetFrontHostility().IsEnemy(*country, other);
}

bool CTheatre::BordersProvince(const CProvince& province) const
{
    return HasNeighbourIn(province, m_AllProvinces);
}

int CTheatre::DistanceTo(const CTheatre& other) const
{
    // The search starts at the square of the limit, so the answer is capped there, and it is the
    // limit itself when either theatre has no provinces.
    std::int64_t least = std::int64_t{MAX_THEATRE_DISTANCE} * MAX_THEATRE_DISTANCE;
    for (const CProvince* mine : m_AllProvinces)
        for (const CProvince* theirs : other.m_AllProvinces)
            least = std::min(least, ProvinceDistanceSquared(*mine, *theirs));
    // Squares are compared throughout and only the least one needs a root.
    return static_cast<int>(RootOf(least));
}

int CTheatre::DistanceToFront(const CProvince& province) const
{
    // As in DistanceTo, a theatre without fronts answers with the limit.
    std::int64_t least = std::int64_t{MAX_FRONT_DISTANCE} * MAX_FRONT_DISTANCE;
    for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
        for (const CProvince* held : front->GetProvinces())
            least = std::min(least, ProvinceDistanceSquared(province, *held));
    return static_cast<int>(RootOf(least));
}

// Two theatres are linked when they share an owner area, or else when this theatre's unit can
// reach the place where the other's unit stands. The second test runs one way only, so swapping
// the two may change the answer.
bool CTheatre::IsLinkedTo(const CTheatre& other) const
{
    for (const COwnerArea* area : m_Areas)
        if (std::find(other.m_Areas.begin(), other.m_Areas.end(), area) != other.m_Areas.end())
            return true;
    const CUnit* mine = GetUnit();
    const CUnit* theirs = other.GetUnit();
    if (mine == nullptr || theirs == nullptr || theirs->GetLocation() == nullptr)
        return false;
    return theirs->GetLocation()->CanBeReachedBy(*mine, true, true);
}

// True when an end of a hostile front here touches an end of a hostile front there. Provinces in
// the middle of a front are not considered.
bool CTheatre::FrontsMeet(const CTheatre& other) const
{
    for (const std::unique_ptr<CAreaBorder>& mine : m_Fronts)
    {
        if (mine->GetProvinces().empty() || !IsHostile(mine->GetLocalEnemy()))
            continue;
        for (const std::unique_ptr<CAreaBorder>& theirs : other.m_Fronts)
        {
            if (theirs->GetProvinces().empty() || !IsHostile(theirs->GetLocalEnemy()))
                continue;
            // A front of one province is both ends at once and is simply tested twice.
            for (const CProvince* end : {theirs->GetProvinces().front(), theirs->GetProvinces().back()})
            {
                bool meets = false;
                ForEachNeighbour(*end, false, [&](const CProvince& neighbour) {
                    meets = AreEnds(*mine, neighbour);
                    return meets;
                });
                if (meets)
                    return true;
            }
        }
    }
    return false;
}

std::vector<CCountryTag> CTheatre::GetFrontEnemies() const
{
    std::vector<CCountryTag> enemies;
    for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
    {
        const CCountryTag& enemy = front->GetLocalEnemy();
        // Each enemy is listed once, in the order of the fronts.
        if (IsHostile(enemy) && std::find(enemies.begin(), enemies.end(), enemy) == enemies.end())
            enemies.push_back(enemy);
    }
    return enemies;
}

bool CTheatre::IsHeadquartersCandidate(const CProvince& province) const
{
    // Infrastructure is compared raw, so at least 0.200 is needed.
    if (province.GetInfrastructure().GetRaw() < 200 || !InPlay(province) || province.GetTheatre() != GetId())
        return false;
    bool threatened = false;
    // Impassable neighbours count here as well, so an enemy force behind an impassable border also
    // rules the province out.
    ForEachNeighbour(province, true, [&](const CProvince& neighbour) {
        threatened = HoldsEnemyForce(neighbour, m_Country);
        return threatened;
    });
    return !threatened && !province.HasBattleOfKind(CCombat::KIND_LAND);
}

// The lower the score, the better the place. It starts as the gap between the average distance to
// the front provinces and the wanted distance, and is then multiplied or divided for the
// surroundings.
int CTheatre::ScoreHeadquartersCandidate(const CProvince& province) const
{
    const CMap* map = CMap::GetInstance();
    std::int64_t sum = 0;
    std::int64_t count = 0;
    for (const std::unique_ptr<CAreaBorder>& front : m_Fronts)
        for (const CProvince* held : front->GetProvinces())
        {
            if (map != nullptr && province.GetTemplate() != nullptr && held->GetTemplate() != nullptr)
                sum += map->GetDistance(*province.GetTemplate(), *held->GetTemplate());
            ++count;
        }
    // Without front provinces the average is 0, so the score is the best
    // distance itself.
    const std::int64_t average = count > 0 ? sum * 1000 / count / 1000 : 0;
    // A gap of 120 becomes 480 beside a front, 960 if a neighbour is also held by another country,
    // and 320 if the province is the capital.
    std::int64_t score = std::abs(average - HEADQUARTERS_FRONT_DISTANCE);
    bool besideFront = false;
    bool besideOther = false;
    ForEachNeighbour(province, false, [&](const CProvince& neighbour) {
        besideFront = besideFront || IsFrontProvince(m_Fronts, neighbour);
        besideOther = besideOther || (neighbour.GetTemplate()->IsLand() &&
                                      neighbour.GetController().GetIndex() != province.GetController().GetIndex());
        // Returns false for every neighbour, because both flags need the full walk.
        return false;
    });
    if (besideFront)
        score *= 4;
    if (besideOther)
        score *= 2;
    const CCountry* controller = province.GetController().GetCountry();
    if (controller != nullptr && controller->GetCapital() == province.GetProvinceID())
        score /= 3;
    if (IsFrontProvince(m_Fronts, province))
        score *= 100;
    // Capped at the value ChooseHeadquartersProvince starts from, so a score that reaches the cap
    // is not chosen.
    return static_cast<int>(std::min<std::int64_t>(score, NO_HEADQUARTERS_SCORE));
}

CProvince* CTheatre::ChooseHeadquartersProvince() const
{
    CProvince* best = nullptr;
    int lowest = NO_HEADQUARTERS_SCORE;
    for (CProvince* province : m_AllProvinces)
    {
        if (!IsHeadquartersCandidate(*province))
            continue;
        const int score = ScoreHeadquartersCandidate(*province);
        // Strictly lower, so the first province in m_AllProvinces wins a tie. Null is returned
        // when no candidate stays below the cap.
        if (score < lowest)
        {
            lowest = score;
            best = province;
        }
    }
    return best;
}

// An area of the theatre's own country belongs at once. For another country's area, the areas of
// its group are taken step by step, and the answer is whether this one is among them.
bool CTheatre::IsAreaOfTheatre(const COwnerArea& area) const
{
    if (area.GetOwnerTag() == m_Country && m_Country.IsValid())
        return true;
    const CAreaGroup* group = area.GetOwnerAreaGroup();
    if (group == nullptr)
        return false;
    // Per area of the group: the theatre most of its bordering provinces of
    // the theatre's country belong to, and whether any borders it at all.
    const auto bordering = [this](const COwnerArea& candidate, bool& bordersCountry) {
        // Sorted by identity, so with the strict comparison below the lowest identity wins a tie
        // and the outcome does not depend on the order of the walk.
        std::map<std::uint32_t, int> counts;
        bordersCountry = false;
        for (const std::unique_ptr<CAreaBorder>& section : candidate.GetLandBorders())
            for (const CProvince* province : section->GetProvinces())
                ForEachNeighbour(*province, false, [&](const CProvince& neighbour) {
                    if (neighbour.GetTemplate()->IsLand() && neighbour.GetController() == m_Country)
                    {
                        bordersCountry = true;
                        if (neighbour.GetTheatre().GetType() == ID_TYPE)
                            ++counts[neighbour.GetTheatre().GetId()];
                    }
                    return false;
                });
        // Zero means that no theatre was counted; FinishRead refuses that number as an identity.
        std::uint32_t best = 0;
        int most = 0;
        for (const auto& [theatre, count] : counts)
            if (count > most)
            {
                best = theatre;
                most = count;
            }
        return best;
    };
    std::int64_t groupProvinces = 0;
    for (const COwnerArea* member : group->GetAreas())
        if (member != nullptr && member->IsValid())
            groupProvinces += member->GetProvinceCount();
    // Grows over several passes. If the group lists an inner area before a bordering one, the
    // first pass skips the inner area and takes the bordering one, and the second pass takes the
    // inner area.
    std::vector<const COwnerArea*> taken;
    for (;;)
    {
        bool grown = false;
        for (const COwnerArea* member : group->GetAreas())
        {
            if (member == nullptr || std::find(taken.begin(), taken.end(), member) != taken.end())
                continue;
            const CCountryTag controller = member->GetOwnerTag();
            // The country's own areas were answered above, and those of a country in another
            // faction are left out.
            if (controller == m_Country || InOtherFactions(controller, m_Country))
                continue;
            bool bordersCountry = false;
            const std::uint32_t most = bordering(*member, bordersCountry);
            // An area is taken when this theatre has the most contact with it, or when it does not
            // touch the country at all and something has already been taken. The second case
            // carries the claim on to the areas behind the border.
            if ((most != 0 && most == GetId().GetId()) || (!bordersCountry && !taken.empty()))
            {
                taken.push_back(member);
                grown = true;
            }
        }
        // Ends when a pass adds nothing, or when as many areas are taken as the group has
        // provinces.
        if (!grown || groupProvinces <= static_cast<std::int64_t>(taken.size()))
            break;
    }
    return std::find(taken.begin(), taken.end(), &area) != taken.end();
}

// Unlike GetLargestArea this also returns an area without provinces, if no larger one is held.
COwnerArea& CTheatre::GetMainOwnerArea() const
{
    COwnerArea* main = nullptr;
    for (COwnerArea* area : m_Areas)
        if (main == nullptr || area->GetProvinceCount() > main->GetProvinceCount())
            main = area;
    return main != nullptr ? *main : GetNullOwnerArea();
}
