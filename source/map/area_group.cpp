// Owner-area and access-area groups: their fills, the global lists, the
// clearing that owns them and the access groups' choice of supply source.

#include "map/area_group.h"

#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "gamestate/phase_times.h"
#include "institutions/faction.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "platform/prefetch.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>

namespace
{
std::vector<CAreaGroup*> s_OwnerGroups;
std::vector<CAreaGroup*> s_AccessGroups;
// Groups are thrown away and built again after every capture: the cleared
// ones wait here, their member lists keeping their room, for the next build.
std::vector<std::unique_ptr<CAreaGroup>> s_SpareGroups;

const std::vector<CCountry*>& Countries()
{
    static const std::vector<CCountry*> none;
    return CCountryDataBase::HasInstance() ? CCountryDataBase::GetInstance().GetCountries() : none;
}

CAreaGroup* TakeGroup()
{
    if (s_SpareGroups.empty())
        return new CAreaGroup();
    CAreaGroup* group = s_SpareGroups.back().release();
    s_SpareGroups.pop_back();
    return group;
}

void ReleaseGroup(CAreaGroup* group)
{
    group->ClearAreas();
    group->GetCountries().clear();
    group->SetSupplySource(0);
    group->SetCollected(false);
    group->SetLostArea(false);
    group->SetBuild(0);
    group->SetTouched(0);
    group->SetChoiceStamp(0);
    group->SetChoiceStale(true);
    s_SpareGroups.emplace_back(group);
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
    void (CCountry::*m_Relist)(const std::vector<CAreaGroup*>&);
    std::vector<CAreaGroup*>* m_Global;
    // The kind's place in the areas' marks and in the tables below.
    int m_Index;
};

const SGroupKind OWNER_KIND{&COwnerArea::GetOwnerAreaGroup, &COwnerArea::SetOwnerAreaGroup,
                            &CCountry::AddOwnerAreaGroup,   &CCountry::RemoveOwnerAreaGroup,
                            &CCountry::GetOwnerAreaGroups,  &CCountry::SetOwnerAreaGroups,
                            &s_OwnerGroups,
                            0};
const SGroupKind ACCESS_KIND{&COwnerArea::GetAccessAreaGroup, &COwnerArea::SetAccessAreaGroup,
                             &CCountry::AddAccessAreaGroup,   &CCountry::RemoveAccessAreaGroup,
                             &CCountry::GetAccessAreaGroups,  &CCountry::SetAccessAreaGroups,
                             &s_AccessGroups,
                             1};
constexpr int KIND_COUNT = 2;

// Each kind numbers its builds. An area marked with the number of the build
// under way (or, between builds, of the next) counts as changed for it: its
// provinces, links or port flag changed since the last build, or what a
// group filled earlier in this build took of it differs from the last build.
std::uint32_t s_BuildNumbers[KIND_COUNT] = {0, 0};
// The kind was built whole and not cleared since.
bool s_Built[KIND_COUNT] = {false, false};

std::uint32_t CurrentBuild(const SGroupKind& kind)
{
    return s_BuildNumbers[kind.m_Index];
}

bool IsMarked(const COwnerArea& area, const SGroupKind& kind)
{
    return area.GetGroupMark(kind.m_Index) == CurrentBuild(kind);
}

// The areas marked for the next build of each kind, each once. An area
// leaves them when it is destroyed.
std::vector<COwnerArea*> s_MarkedForNext[KIND_COUNT];

// Whether the areas' links run both ways alike, so that the areas that
// link to an area are those it links to; taken at the start of each build.
bool s_LinksMutual = false;

// Where a seed stands in the order of the fills: its controller's tag
// index, then its lowest province id. The countries are walked in index
// order and each one's areas by their lowest province ids.
std::uint64_t SeedKey(int country, int province)
{
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(country)) << 32) |
           static_cast<std::uint32_t>(province);
}

std::uint64_t SeedKeyOf(const CAreaGroup& group)
{
    return SeedKey(group.GetSeedCountry(), group.GetSeedProvince());
}

// The seed keys of each kind's list of groups, place by place, and whether
// they rise strictly along it with the countries' list in tag index order:
// then the next build may walk the changed areas alone.
std::vector<std::uint64_t> s_SeedKeys[KIND_COUNT];
bool s_SeedOrdered[KIND_COUNT] = {false, false};
// Taken at each whole build: the countries do not move between them.
bool s_CountriesByIndex = false;

// A build that walks the changed areas alone: the last build's groups and
// their keys, which of them it undoes, and the areas that may seed a group,
// by their keys, lowest first. The seed or kept group it stands at; a group
// not undone whose key lies below is kept, and is not written.
bool s_WalkingChanges = false;
std::vector<CAreaGroup*> s_LastGroups;
std::vector<std::uint64_t> s_LastKeys;
std::vector<char> s_LastUndone;
std::vector<CAreaGroup*> s_Undone;
using CSeed = std::pair<std::uint64_t, COwnerArea*>;
std::vector<CSeed> s_Seeds;
std::uint64_t s_Position = 0;
// The groups that lost an area since the kind's last build.
std::vector<CAreaGroup*> s_LostGroups[KIND_COUNT];

void OfferSeed(COwnerArea& area, std::uint64_t key)
{
    s_Seeds.emplace_back(key, &area);
    std::push_heap(s_Seeds.begin(), s_Seeds.end(), std::greater<>());
}

// The walk over the countries' lists meets the area: its country lists it.
bool IsListed(const COwnerArea& area)
{
    const int index = area.GetOwnerTag().GetIndex();
    const std::vector<CCountry*>& countries = Countries();
    if (index < 0 || static_cast<std::size_t>(index) >= countries.size() ||
        countries[static_cast<std::size_t>(index)] == nullptr)
        return false;
    const std::vector<COwnerArea*>& listed = countries[static_cast<std::size_t>(index)]->GetOwnerAreas();
    const int first = area.GetFirstProvinceId();
    const auto found = std::lower_bound(listed.begin(), listed.end(), first, [](const COwnerArea* a, int id) {
        return a->GetFirstProvinceId() < id;
    });
    for (auto at = found; at != listed.end() && (*at)->GetFirstProvinceId() == first; ++at)
        if (*at == &area)
            return true;
    return false;
}

// An area marked for the build seeds where the walk over the countries'
// lists would meet it: only when its country lists it.
void OfferMarkedSeed(COwnerArea& area)
{
    if (IsListed(area))
        OfferSeed(area, SeedKey(area.GetOwnerTag().GetIndex(), area.GetFirstProvinceId()));
}

// The last build's group is filled again: its members may seed, each where
// the group's order puts it.
void Undo(CAreaGroup& group, const SGroupKind& kind)
{
    group.SetTouched(CurrentBuild(kind));
    if (!s_WalkingChanges)
        return;
    const std::uint64_t key = SeedKeyOf(group);
    const auto at = std::lower_bound(s_LastKeys.begin(), s_LastKeys.end(), key);
    if (at != s_LastKeys.end() && *at == key && s_LastGroups[static_cast<std::size_t>(at - s_LastKeys.begin())] == &group)
        s_LastUndone[static_cast<std::size_t>(at - s_LastKeys.begin())] = 1;
    s_Undone.push_back(&group);
    // A member that changed since is marked, and seeds only where listed.
    for (COwnerArea* area : group.GetAreas())
        if (IsMarked(*area, kind))
            OfferMarkedSeed(*area);
        else
            OfferSeed(*area, SeedKey(area->GetOwnerTag().GetIndex(), area->GetFirstProvinceId()));
}

// A last build's group holding or bordering an area marked in this build is
// touched with the build's number: only such a group may fill otherwise.
// Marks reach the groups as they are made, so a build need not look at the
// members of a group nor at their links to keep it. A walk over the changes
// has kept the groups below where it stands for good.
void Touch(const COwnerArea& area, const SGroupKind& kind)
{
    CAreaGroup* group = (area.*kind.m_Get)();
    if (group == nullptr || group->GetTouched() == CurrentBuild(kind))
        return;
    if (group->GetBuild() == CurrentBuild(kind))
        group->SetTouched(CurrentBuild(kind));
    else if (!s_WalkingChanges || SeedKeyOf(*group) >= s_Position)
        Undo(*group, kind);
}

void TouchAround(const COwnerArea& area, const SGroupKind& kind)
{
    Touch(area, kind);
    for (const COwnerArea::SNeighbourLink& link : area.GetNeighbourLinks())
        Touch(*link.m_Area, kind);
}

void Mark(COwnerArea& area, const SGroupKind& kind)
{
    area.SetGroupMark(kind.m_Index, CurrentBuild(kind));
    if (s_LinksMutual)
        TouchAround(area, kind);
}

bool TakeChangedFacts(COwnerArea& area, const SGroupKind& kind);
void TakeEveryAreasFacts(const SGroupKind& kind);

// The build under way takes over the marks made for it. A build that keeps
// groups walks the changed areas alone where the touches tell it all and the
// last build's list stands in the order of the fills; it takes the list and
// seeds at the marked areas. A marked area whose facts are those the last
// build read changes nothing the build makes, and counts as unchanged where
// its country lists it, as every area the walks seed at is listed.
void StartBuild(const SGroupKind& kind, bool keeping)
{
    ++s_BuildNumbers[kind.m_Index];
    s_LinksMutual = AreOwnerAreaLinksMutual();
    s_WalkingChanges = keeping && s_LinksMutual && s_SeedOrdered[kind.m_Index];
    s_Position = 0;
    s_Seeds.clear();
    s_Undone.clear();
    if (s_WalkingChanges)
    {
        s_LastGroups.swap(*kind.m_Global);
        s_LastKeys.swap(s_SeedKeys[kind.m_Index]);
        s_LastUndone.assign(s_LastGroups.size(), 0);
        for (CAreaGroup* group : s_LostGroups[kind.m_Index])
            if (group->HasLostArea() && group->GetTouched() != CurrentBuild(kind))
                Undo(*group, kind);
    }
    s_LostGroups[kind.m_Index].clear();
    std::vector<COwnerArea*>& marked = s_MarkedForNext[kind.m_Index];
    if (!keeping)
        TakeEveryAreasFacts(kind);
    for (COwnerArea* area : marked)
    {
        const bool forced = area->GetGroupFacts(kind.m_Index).m_ForcedFor == CurrentBuild(kind);
        if (!TakeChangedFacts(*area, kind) && !forced && keeping && s_LinksMutual && IsListed(*area))
        {
            area->SetGroupMark(kind.m_Index, 0);
            continue;
        }
        if (keeping && s_LinksMutual)
        {
            TouchAround(*area, kind);
            if (s_WalkingChanges)
                OfferMarkedSeed(*area);
        }
    }
    marked.clear();
}

void MarkForNextBuild(COwnerArea& area, const SGroupKind& kind)
{
    if (area.GetGroupMark(kind.m_Index) == CurrentBuild(kind) + 1)
        return;
    area.SetGroupMark(kind.m_Index, CurrentBuild(kind) + 1);
    s_MarkedForNext[kind.m_Index].push_back(&area);
}

// Marked for what the groups around it are to do, not for its facts: a group
// that lost its seed, an acting capital that moved.
void ForceForNextBuild(COwnerArea& area, const SGroupKind& kind)
{
    MarkForNextBuild(area, kind);
    area.GetGroupFacts(kind.m_Index).m_ForcedFor = CurrentBuild(kind) + 1;
}

void MarkMembers(const CAreaGroup& group, const SGroupKind& kind)
{
    for (COwnerArea* area : group.GetAreas())
        Mark(*area, kind);
}

bool IsNullOrRebel(const CCountryTag& tag)
{
    return !tag.IsValid() || tag.IsRebel();
}

// Checks what the builds keep without asking against what asking gives,
// counting each that differs.
bool s_CheckKeeps = false;
int s_KeepFaults = 0;

// What a join rule asks of an area's country and the seed, kept for one
// build: diplomacy and overlords stay as they are while the groups fill.
// Indexed by the two countries' tag indices.
class CCountryPairAnswers
{
public:
    void Reset(std::size_t countries)
    {
        m_Countries = countries;
        m_Answers.assign(countries * countries, UNKNOWN);
        m_Asked.clear();
        m_StandsAt = CDiplomacyStatus::GetStandingRevision();
    }

    template <class Ask>
    std::int8_t Get(int country, int seed, Ask ask)
    {
        if (country < 0 || seed < 0 || static_cast<std::size_t>(country) >= m_Countries ||
            static_cast<std::size_t>(seed) >= m_Countries)
            return ask();
        std::int8_t& answer = m_Answers[static_cast<std::size_t>(country) * m_Countries + static_cast<std::size_t>(seed)];
        if (answer == UNKNOWN)
        {
            answer = ask();
            m_Asked.push_back(static_cast<std::size_t>(&answer - m_Answers.data()));
        }
        return answer;
    }

    // Every answer given since the last reset is what the question answers
    // now. False as well when the countries' number has changed. The answers
    // read only the countries' standings: while their revision is the one
    // the answers last stood at, they are not asked again.
    template <class Ask>
    bool AllStand(std::size_t countries, Ask ask)
    {
        if (countries != m_Countries)
            return false;
        const std::uint64_t revision = CDiplomacyStatus::GetStandingRevision();
        if (revision == m_StandsAt && !s_CheckKeeps)
            return true;
        for (const std::size_t index : m_Asked)
            if (ask(static_cast<int>(index / m_Countries), static_cast<int>(index % m_Countries)) != m_Answers[index])
            {
                if (revision == m_StandsAt)
                    ++s_KeepFaults;
                return false;
            }
        m_StandsAt = revision;
        return true;
    }

private:
    static constexpr std::int8_t UNKNOWN = -1;
    std::size_t m_Countries = 0;
    std::uint64_t m_StandsAt = 0;
    std::vector<std::int8_t> m_Answers;
    // The places of the answers given, in the order they were asked.
    std::vector<std::size_t> m_Asked;
};

CCountryPairAnswers s_OwnerJoins;
CCountryPairAnswers s_AccessJoins;

// The country of the tag index, null when there is none.
const CCountry* CountryAt(int index)
{
    const std::vector<CCountry*>& countries = Countries();
    if (index < 0 || static_cast<std::size_t>(index) >= countries.size())
        return nullptr;
    const CCountry* country = countries[static_cast<std::size_t>(index)];
    return country != nullptr && country->GetTag().GetIndex() == index ? country : nullptr;
}

// The owner area of each country's acting capital, null for none, looked up
// once per build: neither moves while the groups fill. Indexed by tag index.
std::vector<const COwnerArea*> s_CapitalAreas;
std::vector<char> s_CapitalAreaKnown;

void ResetCapitalAreas(std::size_t countries)
{
    s_CapitalAreas.assign(countries, nullptr);
    s_CapitalAreaKnown.assign(countries, 0);
}

const COwnerArea* CapitalAreaOf(const CCountryTag& tag)
{
    const CCountry* country = tag.GetCountry();
    const CProvince* capital = country != nullptr ? country->GetActingCapitalLocation() : nullptr;
    return capital != nullptr ? &capital->GetOwnerArea() : nullptr;
}

// What a fill reads of the area itself: its controller, its lowest
// province, its links in order and, for the access groups, whether it is
// port-less and holds its controller's acting capital. Kept for the next
// build; answers whether they differ from those of the last.
bool TakeChangedFacts(COwnerArea& area, const SGroupKind& kind)
{
    COwnerArea::SGroupFacts& facts = area.GetGroupFacts(kind.m_Index);
    const bool access = kind.m_Index == ACCESS_KIND.m_Index;
    const CCountryTag controller = area.GetOwnerTag();
    const int first = area.GetFirstProvinceId();
    const bool portLess = access && area.IsPortLess();
    const bool capitalArea = access && CapitalAreaOf(controller) == &area;
    const std::vector<COwnerArea::SNeighbourLink>& links = area.GetNeighbourLinks();
    bool same = facts.m_Taken && facts.m_Controller == controller.GetIndex() && facts.m_FirstProvince == first &&
                facts.m_PortLess == portLess && facts.m_CapitalArea == capitalArea &&
                facts.m_Links.size() == links.size();
    for (std::size_t i = 0; same && i < links.size(); ++i)
        same = facts.m_Links[i] == links[i].m_Area;
    if (same)
        return false;
    facts.m_Taken = true;
    facts.m_Controller = controller.GetIndex();
    facts.m_FirstProvince = first;
    facts.m_PortLess = portLess;
    facts.m_CapitalArea = capitalArea;
    facts.m_Links.clear();
    for (const COwnerArea::SNeighbourLink& link : links)
        facts.m_Links.push_back(link.m_Area);
    return true;
}

// A whole build reads every listed area.
void TakeEveryAreasFacts(const SGroupKind& kind)
{
    for (CCountry* country : Countries())
        if (country != nullptr)
            for (COwnerArea* area : country->GetOwnerAreas())
                TakeChangedFacts(*area, kind);
}

const COwnerArea* CapitalAreaDuringBuild(const CCountry& country)
{
    const auto index = static_cast<std::size_t>(country.GetTag().GetIndex());
    if (index >= s_CapitalAreas.size())
        return CapitalAreaOf(country.GetTag());
    if (!s_CapitalAreaKnown[index])
    {
        s_CapitalAreas[index] = CapitalAreaOf(country.GetTag());
        s_CapitalAreaKnown[index] = 1;
    }
    return s_CapitalAreas[index];
}

std::int8_t AskOwnerJoin(const CCountry& country, const CCountryTag& seed)
{
    if (country.IsMasterOrPuppetOf(seed))
        return 1;
    const CDiplomacyStatus* status = country.GetRelation(seed.GetIndex());
    return status != nullptr && status->IsFightingWarTogether() && !country.IsEnemy(seed);
}

// An owner-area group takes in the seed's hierarchy and co-belligerents. The
// seed is neither the null tag nor the rebels (the fill asks nothing then).
bool JoinsOwnerGroup(const COwnerArea& area, const CCountryTag& seed)
{
    const CCountryTag owner = area.GetOwnerTag();
    const CCountry* country = owner.GetCountry();
    if (country == nullptr)
        return false;
    return s_OwnerJoins.Get(owner.GetIndex(), seed.GetIndex(),
                            [country, &seed]() { return AskOwnerJoin(*country, seed); }) != 0;
}

// How an area's country stands to the seed of an access-area group.
enum EAccessStanding : std::int8_t
{
    ACCESS_HIERARCHY,
    ACCESS_WAR_PARTNER,
    ACCESS_NONE
};

std::int8_t AskAccessStanding(const CCountry& country, const CCountryTag& seed)
{
    if (country.IsMasterOrPuppetOf(seed))
        return ACCESS_HIERARCHY;
    return country.IsWarPartnerOf(seed) ? ACCESS_WAR_PARTNER : ACCESS_NONE;
}

// An access-area group takes in the seed's hierarchy, and the areas of war
// partners that have no usable port and do not hold the partner's capital.
bool JoinsAccessGroup(const COwnerArea& area, const CCountryTag& seed)
{
    const CCountryTag owner = area.GetOwnerTag();
    const CCountry* country = owner.GetCountry();
    if (country == nullptr)
        return false;
    const std::int8_t standing = s_AccessJoins.Get(owner.GetIndex(), seed.GetIndex(),
                                                   [country, &seed]() { return AskAccessStanding(*country, seed); });
    if (standing == ACCESS_HIERARCHY)
        return true;
    if (standing == ACCESS_NONE || !area.IsPortLess())
        return false;
    return CapitalAreaDuringBuild(*country) != &area;
}

// The group each country was last given during a build, by tag index. A
// group fills whole before the next begins, so a country met again in the
// same fill has it listed already.
std::vector<const CAreaGroup*> s_LastGroupGiven;

// A whole build lists the group with the country at once; a build that
// keeps groups lists it at the end with the countries whose lists change.
void GiveToCountry(CAreaGroup& group, const COwnerArea& area, const SGroupKind& kind, bool keeping)
{
    const CCountryTag owner = area.GetOwnerTag();
    CCountry* country = owner.GetCountry();
    if (country == nullptr)
        return;
    const auto index = static_cast<std::size_t>(owner.GetIndex());
    if (index < s_LastGroupGiven.size())
    {
        if (s_LastGroupGiven[index] == &group)
            return;
        s_LastGroupGiven[index] = &group;
    }
    else if (std::find(group.GetCountries().begin(), group.GetCountries().end(), country) !=
             group.GetCountries().end())
        return;
    group.GetCountries().push_back(country);
    if (!keeping)
        (country->*kind.m_Add)(&group);
}

// What a build that keeps groups knows while it fills one group again: the
// last build's group of the seed when it was seeded there too, and whether
// the seed may stand elsewhere in the order of the fills than it did.
struct SRefill
{
    bool m_Keeping = false;
    CAreaGroup* m_Replacing = nullptr;
    bool m_SeedMoved = false;
};

// An area taken by a group other than the one of the last build from the
// same seed, or by a seed that may have moved, counts as changed; a last
// build's group that loses its seed is undone whole.
void NoteTaken(COwnerArea& area, const SGroupKind& kind, const SRefill& refill)
{
    if (!refill.m_Keeping)
        return;
    CAreaGroup* previous = (area.*kind.m_Get)();
    if (previous == nullptr || previous != refill.m_Replacing || refill.m_SeedMoved)
        Mark(area, kind);
    if (previous != nullptr && previous != refill.m_Replacing && previous->GetBuild() != CurrentBuild(kind) &&
        previous->GetFront() == &area)
        MarkMembers(*previous, kind);
}

void AddMember(CAreaGroup& group, COwnerArea& area, const SGroupKind& kind, const SRefill& refill)
{
    NoteTaken(area, kind, refill);
    (area.*kind.m_Set)(&group);
    GiveToCountry(group, area, kind, refill.m_Keeping);
    group.AddArea(&area);
}

// The group is one of the build under way: made by it, or, in a walk over
// the changes, a last build's group kept below where the walk stands.
bool IsOfThisBuild(const CAreaGroup& group, const SGroupKind& kind)
{
    return group.GetBuild() == CurrentBuild(kind) ||
           (s_WalkingChanges && group.GetBuild() != 0 && group.GetTouched() != CurrentBuild(kind) &&
            SeedKeyOf(group) < s_Position);
}

// Taken by a group of the build under way; a build that keeps groups finds
// the last build's groups in the areas until it reaches them.
bool IsTaken(const COwnerArea& area, const SGroupKind& kind, bool keeping)
{
    const CAreaGroup* group = (area.*kind.m_Get)();
    return group != nullptr && (!keeping || IsOfThisBuild(*group, kind));
}

struct SFillFrame
{
    COwnerArea* m_Area;
    std::size_t m_Link;
};

// Depth first over the neighbour links in link order, as a recursive walk
// would meet them; the member order decides ties of the supply source. A
// seed of the null tag or the rebels takes in nothing. The stack is the
// caller's, kept from one group to the next.
template <class Rule>
void FillGroup(CAreaGroup& group, COwnerArea& seed, const SGroupKind& kind, Rule joins,
               std::vector<SFillFrame>& stack, const SRefill& refill)
{
    const CCountryTag seedTag = seed.GetOwnerTag();
    group.SetSeed(seedTag.GetIndex(), seed.GetFirstProvinceId());
    AddMember(group, seed, kind, refill);
    if (IsNullOrRebel(seedTag))
        return;
    stack.assign(1, SFillFrame{&seed, 0});
    while (!stack.empty())
    {
        SFillFrame& frame = stack.back();
        const auto& links = frame.m_Area->GetNeighbourLinks();
        if (frame.m_Link >= links.size())
        {
            stack.pop_back();
            continue;
        }
        COwnerArea* next = links[frame.m_Link++].m_Area;
        if (IsTaken(*next, kind, refill.m_Keeping) || !joins(*next, seedTag))
            continue;
        AddMember(group, *next, kind, refill);
        stack.push_back(SFillFrame{next, 0});
    }
}

// Every group a country names is among the groups the kind ever built that
// are still alive; the global list holds them all unless a caller built
// without clearing. Each group is deleted once, whichever list names it.
void ClearGroups(const SGroupKind& kind)
{
    s_Built[kind.m_Index] = false;
    s_SeedOrdered[kind.m_Index] = false;
    s_SeedKeys[kind.m_Index].clear();
    s_LostGroups[kind.m_Index].clear();
    static std::vector<CAreaGroup*> groups;
    static std::vector<CAreaGroup*> named;
    groups = *kind.m_Global;
    kind.m_Global->clear();
    for (CAreaGroup* group : groups)
        group->SetCollected(true);
    for (CCountry* country : Countries())
    {
        if (country == nullptr)
            continue;
        for (COwnerArea* area : country->GetOwnerAreas())
            (area->*kind.m_Set)(nullptr);
        named.clear();
        for (CAreaGroup* group : (country->*kind.m_List)())
            named.push_back(group);
        // Dropped in list order, each is found at the head.
        for (CAreaGroup* group : named)
        {
            if (!group->IsCollected())
            {
                group->SetCollected(true);
                groups.push_back(group);
            }
            (country->*kind.m_Remove)(group);
        }
    }
    for (CAreaGroup* group : groups)
    {
        for (COwnerArea* area : group->GetAreas())
            (area->*kind.m_Set)(nullptr);
        ReleaseGroup(group);
    }
}

// Below, with the memory of the last build's choices.
void ChooseOrRecallSupplySource(CAreaGroup& group);
void KeepOrChooseSupplySource(CAreaGroup& group);
void ForgetChoiceOf(const CAreaGroup& group);

// The countries whose lists a build that keeps groups changes: those that
// listed a group it undid and those it lists a new group with. By tag index,
// with the new groups each is given, in the build's order.
std::vector<char> s_RelistedCountries;
std::vector<int> s_RelistedIndices;
std::vector<std::vector<CAreaGroup*>> s_NewGroupsOf;

void NoteRelisted(CAreaGroup& group, bool made)
{
    for (const CCountry* country : group.GetCountries())
    {
        const auto index = static_cast<std::size_t>(country->GetTag().GetIndex());
        if (index >= s_RelistedCountries.size())
        {
            s_RelistedCountries.resize(index + 1, 0);
            s_NewGroupsOf.resize(index + 1);
        }
        if (s_RelistedCountries[index] == 0)
        {
            s_RelistedCountries[index] = 1;
            s_RelistedIndices.push_back(static_cast<int>(index));
        }
        if (made)
            s_NewGroupsOf[index].push_back(&group);
    }
}

bool ListHolds(const CList<CAreaGroup*>& list, const std::vector<CAreaGroup*>& groups)
{
    if (list.GetSize() != static_cast<int>(groups.size()))
        return false;
    std::size_t at = 0;
    for (const CList<CAreaGroup*>::CNode* node = list.GetHead(); node != nullptr; node = node->GetNext())
        if (node->IsRemoved() || node->GetValue() != groups[at++])
            return false;
    return true;
}

// The country of the tag index, wherever the list of countries holds it.
CCountry* FindCountryOfIndex(int index)
{
    if (const CCountry* country = CountryAt(index))
        return const_cast<CCountry*>(country);
    for (CCountry* country : Countries())
        if (country != nullptr && country->GetTag().GetIndex() == index)
            return country;
    return nullptr;
}

// The groups of the build that name the country, in the build's order, as
// the whole list of groups gives them.
void ListNamingGroups(const CCountry& country, const SGroupKind& kind, std::vector<CAreaGroup*>& groups)
{
    groups.clear();
    for (CAreaGroup* group : *kind.m_Global)
    {
        const std::vector<CCountry*>& named = group->GetCountries();
        if (std::find(named.begin(), named.end(), &country) != named.end())
            groups.push_back(group);
    }
}

// The country's groups as the build gives them: the kept groups it listed,
// which keep their order and whom they name, and the new groups that name
// it, each in its place in the build's order.
void GatherNewList(const CCountry& country, const SGroupKind& kind, const std::vector<CAreaGroup*>& made,
                   std::vector<CAreaGroup*>& groups)
{
    groups.clear();
    const CList<CAreaGroup*>& listed = (country.*kind.m_List)();
    for (const CList<CAreaGroup*>::CNode* node = listed.GetHead(); node != nullptr; node = node->GetNext())
        if (!node->IsRemoved() && IsOfThisBuild(*node->GetValue(), kind))
            groups.push_back(node->GetValue());
    if (made.empty())
        return;
    const std::size_t kept = groups.size();
    groups.insert(groups.end(), made.begin(), made.end());
    const auto bySeed = [](const CAreaGroup* a, const CAreaGroup* b) { return SeedKeyOf(*a) < SeedKeyOf(*b); };
    const auto byPlace = [](const CAreaGroup* a, const CAreaGroup* b) { return a->GetPlace() < b->GetPlace(); };
    const auto middle = groups.begin() + static_cast<std::ptrdiff_t>(kept);
    if (s_WalkingChanges)
        std::inplace_merge(groups.begin(), middle, groups.end(), bySeed);
    else
        std::inplace_merge(groups.begin(), middle, groups.end(), byPlace);
}

// The changed countries' lists given the groups again in the build's order,
// as a whole build lists them. Most come out as they were and stay.
void RelistCountries(const SGroupKind& kind)
{
    static std::vector<CAreaGroup*> groups;
    static std::vector<CAreaGroup*> whole;
    for (const int index : s_RelistedIndices)
    {
        const auto at = static_cast<std::size_t>(index);
        if (CCountry* country = FindCountryOfIndex(index))
        {
            GatherNewList(*country, kind, s_NewGroupsOf[at], groups);
            if (s_CheckKeeps)
            {
                ListNamingGroups(*country, kind, whole);
                if (whole != groups)
                    ++s_KeepFaults;
            }
            if (!ListHolds((country->*kind.m_List)(), groups))
                (country->*kind.m_Relist)(groups);
        }
        s_RelistedCountries[at] = 0;
        s_NewGroupsOf[at].clear();
    }
    s_RelistedIndices.clear();
}

// The last build's group, seeded at the area, fills again as it did: it
// lost no area, and neither its members nor the areas they border changed.
bool CanKeepByMarks(const CAreaGroup& group, const COwnerArea& seed, const SGroupKind& kind)
{
    if (group.HasLostArea() || group.GetSeedCountry() != seed.GetOwnerTag().GetIndex() ||
        group.GetSeedProvince() != seed.GetFirstProvinceId())
        return false;
    for (const COwnerArea* area : group.GetAreas())
    {
        if (IsMarked(*area, kind))
            return false;
        for (const COwnerArea::SNeighbourLink& link : area->GetNeighbourLinks())
            if (IsMarked(*link.m_Area, kind))
                return false;
    }
    return true;
}

// With mutual links the touch answers what the marks would: a seed whose
// controller or lowest province changed was marked itself.
bool CanKeep(const CAreaGroup& group, const COwnerArea& seed, const SGroupKind& kind)
{
    if (!s_LinksMutual)
        return CanKeepByMarks(group, seed, kind);
    const bool keep = !group.HasLostArea() && group.GetTouched() != CurrentBuild(kind);
    if (s_CheckKeeps && keep != CanKeepByMarks(group, seed, kind))
        ++s_KeepFaults;
    return keep;
}


// The group filled again from the seed: where what it takes differs from
// what the last build's group of the seed held, the areas count as changed.
template <class Rule>
CAreaGroup* RefillGroup(COwnerArea& seed, CAreaGroup* last, const SGroupKind& kind, Rule joins,
                        std::vector<SFillFrame>& stack)
{
    SRefill refill;
    refill.m_Keeping = true;
    if (last != nullptr && last->GetFront() == &seed)
        refill.m_Replacing = last;
    refill.m_SeedMoved = refill.m_Replacing == nullptr ||
                         refill.m_Replacing->GetSeedCountry() != seed.GetOwnerTag().GetIndex() ||
                         refill.m_Replacing->GetSeedProvince() != seed.GetFirstProvinceId();
    CAreaGroup* group = TakeGroup();
    group->SetBuild(CurrentBuild(kind));
    FillGroup(*group, seed, kind, joins, stack, refill);
    NoteRelisted(*group, true);
    if (refill.m_Replacing != nullptr)
        for (COwnerArea* area : refill.m_Replacing->GetAreas())
            if ((area->*kind.m_Get)() != group)
                Mark(*area, kind);
    return group;
}

// The last build's groups that were not kept: no area points at them any
// more once every area has been reached.
void ReleaseUndone(std::vector<CAreaGroup*>& last, const SGroupKind& kind)
{
    for (CAreaGroup* group : last)
    {
        if (group->GetBuild() == CurrentBuild(kind))
            continue;
        NoteRelisted(*group, false);
        for (COwnerArea* area : group->GetAreas())
            if ((area->*kind.m_Get)() == group)
                (area->*kind.m_Set)(nullptr);
        if (kind.m_Index == ACCESS_KIND.m_Index)
            ForgetChoiceOf(*group);
        ReleaseGroup(group);
    }
    last.clear();
}

// Where a build that keeps groups walks the countries' lists, it meets each
// area: a group is kept where the last build's group seeded there stands,
// and filled again otherwise.
template <class Rule>
CAreaGroup* KeepOrRefill(COwnerArea& area, const SGroupKind& kind, Rule joins, bool chooseSource,
                         std::vector<SFillFrame>& stack)
{
    CAreaGroup* previous = (area.*kind.m_Get)();
    if (previous != nullptr && previous->GetFront() == &area && CanKeep(*previous, area, kind))
    {
        previous->SetBuild(CurrentBuild(kind));
        if (chooseSource)
            KeepOrChooseSupplySource(*previous);
        return previous;
    }
    CAreaGroup* group = RefillGroup(area, previous, kind, joins, stack);
    if (chooseSource)
        ChooseOrRecallSupplySource(*group);
    return group;
}

void AppendGroup(const SGroupKind& kind, CAreaGroup* group, std::uint64_t key)
{
    kind.m_Global->push_back(group);
    s_SeedKeys[kind.m_Index].push_back(key);
}

// Every area of every country, in the order of the fills.
template <class Rule>
void WalkEveryArea(const SGroupKind& kind, Rule joins, bool chooseSource, bool keeping)
{
    static std::vector<SFillFrame> stack;
    const SRefill whole;
    for (CCountry* country : Countries())
    {
        if (country == nullptr)
            continue;
        for (COwnerArea* area : country->GetOwnerAreas())
        {
            if (!area->IsValid() || IsTaken(*area, kind, keeping))
                continue;
            CAreaGroup* group = nullptr;
            if (keeping)
                group = KeepOrRefill(*area, kind, joins, chooseSource, stack);
            else
            {
                group = TakeGroup();
                group->SetBuild(CurrentBuild(kind));
                FillGroup(*group, *area, kind, joins, stack, whole);
                if (chooseSource)
                    ChooseOrRecallSupplySource(*group);
            }
            group->SetPlace(static_cast<std::uint32_t>(kind.m_Global->size()));
            AppendGroup(kind, group, SeedKeyOf(*group));
        }
    }
}

constexpr std::size_t GROUP_AHEAD = 8;

// The last build's groups not undone, merged by their keys with the groups
// the changed areas seed: the order the walk over every area gives. A kept
// group is read only for its choice of supply source.
template <class Rule>
void WalkChanges(const SGroupKind& kind, Rule joins, bool chooseSource)
{
    static std::vector<SFillFrame> stack;
    std::size_t next = 0;
    while (next < s_LastGroups.size() || !s_Seeds.empty())
    {
        if (next < s_LastGroups.size() && (s_Seeds.empty() || s_LastKeys[next] <= s_Seeds.front().first))
        {
            // A kept group is read for its choice: asked a few groups ahead.
            if (chooseSource && next + GROUP_AHEAD < s_LastGroups.size())
                PrefetchBlock(s_LastGroups[next + GROUP_AHEAD]);
            s_Position = s_LastKeys[next];
            if (!s_LastUndone[next])
            {
                CAreaGroup* group = s_LastGroups[next];
                if (s_CheckKeeps && (group->GetFront() == nullptr || !CanKeepByMarks(*group, *group->GetFront(), kind)))
                    ++s_KeepFaults;
                if (chooseSource)
                    KeepOrChooseSupplySource(*group);
                AppendGroup(kind, group, s_Position);
            }
            ++next;
            continue;
        }
        std::pop_heap(s_Seeds.begin(), s_Seeds.end(), std::greater<>());
        const CSeed seed = s_Seeds.back();
        s_Seeds.pop_back();
        s_Position = seed.first;
        const CAreaGroup* holder = (seed.second->*kind.m_Get)();
        // A last build's group not undone holds its seed from its own place.
        if (holder != nullptr && (holder->GetBuild() == CurrentBuild(kind) || holder->GetTouched() != CurrentBuild(kind)))
            continue;
        CAreaGroup* group = RefillGroup(*seed.second, (seed.second->*kind.m_Get)(), kind, joins, stack);
        if (chooseSource)
            ChooseOrRecallSupplySource(*group);
        AppendGroup(kind, group, seed.first);
    }
    // Every last build's group not undone is kept now.
    s_Position = std::numeric_limits<std::uint64_t>::max();
}

// The countries' list is in tag index order.
bool CountriesByIndex()
{
    const std::vector<CCountry*>& countries = Countries();
    for (std::size_t index = 0; index < countries.size(); ++index)
        if (countries[index] != nullptr && countries[index]->GetTag().GetIndex() != static_cast<int>(index))
            return false;
    return true;
}

// A whole build follows a clearing; a build that keeps groups starts from
// the last build's and takes each again where it would fill alike. Both
// give the same groups in the same order.
template <class Rule>
void BuildGroups(const SGroupKind& kind, Rule joins, bool chooseSource, bool keeping)
{
    StartBuild(kind, keeping);
    static std::vector<CAreaGroup*> last;
    last.clear();
    if (keeping && !s_WalkingChanges)
        last.swap(*kind.m_Global);
    kind.m_Global->clear();
    std::vector<std::uint64_t>& keys = s_SeedKeys[kind.m_Index];
    keys.clear();
    if (!keeping)
    {
        (kind.m_Index == OWNER_KIND.m_Index ? s_OwnerJoins : s_AccessJoins).Reset(Countries().size());
        if (kind.m_Index == ACCESS_KIND.m_Index)
            ResetCapitalAreas(Countries().size());
        s_CountriesByIndex = CountriesByIndex();
    }
    s_LastGroupGiven.assign(Countries().size(), nullptr);
    if (s_WalkingChanges)
        WalkChanges(kind, joins, chooseSource);
    else
        WalkEveryArea(kind, joins, chooseSource, keeping);
    if (keeping)
    {
        if (s_WalkingChanges)
            ReleaseUndone(s_Undone, kind);
        else
            ReleaseUndone(last, kind);
        RelistCountries(kind);
    }
    s_LastGroups.clear();
    s_LastKeys.clear();
    s_WalkingChanges = false;
    s_SeedOrdered[kind.m_Index] =
        s_CountriesByIndex && std::adjacent_find(keys.begin(), keys.end(), std::greater_equal<>()) == keys.end();
    s_Built[kind.m_Index] = true;
}

// A group that loses its seed no longer stands where it stood in the order
// of the fills: the next build fills its members again.
void RemoveFromGroup(CAreaGroup* group, COwnerArea& area, const SGroupKind& kind)
{
    const bool seed = group->GetFront() == &area;
    group->RemoveArea(&area);
    const auto& areas = group->GetAreas();
    (area.*kind.m_Set)(nullptr);
    if (!group->HasLostArea())
        s_LostGroups[kind.m_Index].push_back(group);
    group->SetLostArea(true);
    if (seed)
        for (COwnerArea* member : areas)
            ForceForNextBuild(*member, kind);
    if (!areas.empty())
        return;
    // A country lists a group only once the group names it.
    const std::vector<CCountry*>& named = group->GetCountries();
    for (CCountry* country : Countries())
        if (country != nullptr && std::find(named.begin(), named.end(), country) != named.end())
            (country->*kind.m_Remove)(group);
    auto& global = *kind.m_Global;
    const auto at = std::find(global.begin(), global.end(), group);
    if (at != global.end())
    {
        std::vector<std::uint64_t>& keys = s_SeedKeys[kind.m_Index];
        if (keys.size() == global.size())
            keys.erase(keys.begin() + (at - global.begin()));
        global.erase(at);
    }
    std::erase(s_LostGroups[kind.m_Index], group);
    if (kind.m_Index == ACCESS_KIND.m_Index)
        ForgetChoiceOf(*group);
    ReleaseGroup(group);
}

// The owner area of each owner's acting capital, looked up once per run of
// provinces of one owner, which is what the nearby provinces mostly are.
class CCapitalAreas
{
public:
    const COwnerArea* Get(const CCountryTag& owner)
    {
        if (owner.GetIndex() != m_Index)
        {
            m_Index = owner.GetIndex();
            m_Area = CapitalAreaOf(owner);
        }
        return m_Area;
    }

private:
    int m_Index = -1;
    const COwnerArea* m_Area = nullptr;
};

std::int64_t NavalBaseSize(const CProvince& province)
{
    const CProvinceBuilding* navalBase = province.GetNavalBaseBuilding();
    return navalBase != nullptr ? navalBase->GetSize().GetRaw() : 0;
}

// The score of the province before the capital's bonus: its own
// infrastructure and that of the nearby provinces of the group, with the
// province's naval base counted for each of them outside its owner's capital
// area, averaged over the nearby provinces and itself.
std::int64_t BaseSupplyScore(const CProvince& province, const COwnerArea* capitalArea, const CAreaGroup& group,
                             CCapitalAreas& capitalAreas)
{
    const std::int64_t navalBase = NavalBaseSize(province);
    std::int64_t score = province.GetMaxInfrastructure().GetRaw();
    if (&province.GetOwnerArea() != capitalArea)
        score += navalBase;
    const std::vector<CProvince*>& nearby = province.GetNearbyProvinces();
    for (const CProvince* near : nearby)
    {
        const COwnerArea& nearArea = near->GetOwnerArea();
        if (nearArea.GetAccessAreaGroup() != &group || !nearArea.IsValid())
            continue;
        score += near->GetMaxInfrastructure().GetRaw();
        if (navalBase != 0 && &nearArea != capitalAreas.Get(near->GetOwner()))
            score += navalBase;
    }
    return score * 1000 / ((static_cast<std::int64_t>(nearby.size()) + 1) * 1000);
}

// What being its controller's acting capital adds to a province's score.
std::int64_t CapitalBonus(const CProvince& province)
{
    const CCountry* controller = province.GetController().GetCountry();
    if (controller == nullptr || controller->GetActingCapital() != province.GetProvinceID())
        return 0;
    std::int64_t bonus = 2000;
    if (!controller->GetOverlord().IsValid())
        bonus += 1000000;
    const CList<CCountryTag>& members = controller->GetFaction().GetMembers();
    if (!members.IsEmpty() && members.GetHead()->GetValue().GetIndex() == controller->GetTag().GetIndex())
        bonus += 10000000;
    return bonus;
}

// The owner area of the acting capital of the owner of the area's first
// province: inside it a province's naval base does not count.
const COwnerArea* CapitalAreaOfArea(const COwnerArea& area)
{
    return CapitalAreaOf(area.GetProvinces().front()->GetOwner());
}

std::int64_t LargestInfrastructure(const CAreaGroup& group)
{
    std::int64_t largest = 0;
    for (const COwnerArea* area : group.GetAreas())
        for (const CProvince* province : area->GetProvinces())
            largest = std::max<std::int64_t>(largest, province->GetMaxInfrastructure().GetRaw());
    return largest;
}

// No less than BaseSupplyScore: every nearby province of the group adds at
// most the group's largest infrastructure and the province's naval base.
std::int64_t BaseSupplyScoreBound(const CProvince& province, std::int64_t largestInfrastructure)
{
    const std::int64_t navalBase = std::max<std::int64_t>(0, NavalBaseSize(province));
    const auto nearby = static_cast<std::int64_t>(province.GetNearbyProvinces().size());
    const std::int64_t bound = province.GetMaxInfrastructure().GetRaw() + navalBase +
                               nearby * std::max<std::int64_t>(0, largestInfrastructure + navalBase);
    return bound * 1000 / ((nearby + 1) * 1000);
}

// Every province of the group, area by area and province by province, in
// play; the first of the highest score above 0 wins. 0 when none scores. A
// province whose bound cannot pass the best so far is not scored.
int ScoreEveryProvince(const CAreaGroup& group)
{
    CCapitalAreas capitalAreas;
    const std::int64_t largestInfrastructure = LargestInfrastructure(group);
    std::int64_t best = 0;
    int source = 0;
    for (const COwnerArea* area : group.GetAreas())
    {
        if (area->IsEmpty())
            continue;
        const COwnerArea* capitalArea = CapitalAreaOfArea(*area);
        for (const CProvince* province : area->GetProvinces())
        {
            if (!IsProvinceInPlay(*province))
                continue;
            const std::int64_t bonus = CapitalBonus(*province);
            if (BaseSupplyScoreBound(*province, largestInfrastructure) + bonus <= best)
                continue;
            const std::int64_t score = BaseSupplyScore(*province, capitalArea, group, capitalAreas) + bonus;
            if (score > best)
            {
                best = score;
                source = province->GetProvinceID();
            }
        }
    }
    return source;
}

// Only a province that is its controller's acting capital earns a bonus, and
// the provinces of an area share one controller, so each area has at most
// one such province. Answers the first of the best scores among them, 0
// when the group holds none.
int ScoreCapitals(const CAreaGroup& group, std::int64_t& best)
{
    CCapitalAreas capitalAreas;
    best = 0;
    int source = 0;
    for (const COwnerArea* area : group.GetAreas())
    {
        if (area->IsEmpty())
            continue;
        const CCountry* controller = area->GetOwnerTag().GetCountry();
        const CProvince* capital = controller != nullptr ? controller->GetActingCapitalLocation() : nullptr;
        if (capital == nullptr || &capital->GetOwnerArea() != area || !IsProvinceInPlay(*capital))
            continue;
        const std::int64_t score =
            BaseSupplyScore(*capital, CapitalAreaOfArea(*area), group, capitalAreas) + CapitalBonus(*capital);
        if (score > best)
        {
            best = score;
            source = capital->GetProvinceID();
        }
    }
    return source;
}

void StoreSupplySource(const CAreaGroup& group, int source)
{
    for (const COwnerArea* area : group.GetAreas())
        for (CProvince* province : area->GetProvinces())
            province->SetSupplySource(source);
}

// Stores the capital as every member's supply source and answers whether it
// is the choice. Without the bonus no province scores above U, the largest
// infrastructure in the group plus the largest naval base (a score is an
// average of terms of at most that much). So a capital scoring above U wins,
// exactly as the full scan would find it; else the scan decides and stores
// again.
bool StoreCapitalIfItWins(const CAreaGroup& group, int capital, std::int64_t score)
{
    std::int64_t largestInfrastructure = 0;
    std::int64_t largestNavalBase = 0;
    for (const COwnerArea* area : group.GetAreas())
        for (CProvince* province : area->GetProvinces())
        {
            largestInfrastructure =
                std::max<std::int64_t>(largestInfrastructure, province->GetMaxInfrastructure().GetRaw());
            largestNavalBase = std::max(largestNavalBase, NavalBaseSize(*province));
            province->SetSupplySource(capital);
        }
    return score > largestInfrastructure + largestNavalBase;
}

// What a group's choice of supply source reads of a member area and its
// countries beyond the area's stamp: the controller's acting capital, its
// overlord and its faction's leader, and the area of the acting capital of
// the first province's owner.
struct SAreaChoiceKey
{
    std::uint64_t m_Stamp = 0;
    int m_ControllerCapital = 0;
    int m_FactionHead = -1;
    int m_CapitalAreaSerial = -1;
    bool m_ControllerHasOverlord = false;
    bool operator==(const SAreaChoiceKey&) const = default;
};

// What a key reads of one country, as a controller and as the owner of an
// area's first province.
struct SCountryChoiceFacts
{
    int m_Capital = 0;
    int m_FactionHead = -1;
    int m_CapitalAreaSerial = -1;
    bool m_HasCountry = false;
    bool m_HasOverlord = false;
    bool operator==(const SCountryChoiceFacts&) const = default;
};

SCountryChoiceFacts TakeCountryChoiceFacts(const CCountryTag& tag)
{
    SCountryChoiceFacts facts;
    if (const CCountry* country = tag.GetCountry())
    {
        facts.m_HasCountry = true;
        facts.m_Capital = country->GetActingCapital();
        facts.m_HasOverlord = country->GetOverlord().IsValid();
        const CList<CCountryTag>& members = country->GetFaction().GetMembers();
        facts.m_FactionHead = members.IsEmpty() ? -1 : members.GetHead()->GetValue().GetIndex();
    }
    if (const COwnerArea* capitalArea = CapitalAreaOf(tag))
        facts.m_CapitalAreaSerial = capitalArea->GetSerial();
    return facts;
}

// The facts of every country, by tag index, taken at the start of each
// build of the access groups: nothing they read moves while the groups fill
// and choose. The build knows whether any differs from the last build's.
class CCountryChoiceFactTable
{
public:
    // Answers whether every country's facts are those of the last start.
    // The facts lie at the end of chains through records all over memory
    // (the country, its faction and capital province, the capital's area):
    // each link is taken for every country before the next, so that the
    // reads of one link overlap.
    bool Start(std::size_t countries)
    {
        m_Last.swap(m_Facts);
        m_Facts.assign(countries, SCountryChoiceFacts{});
        m_Chains.assign(countries, SChain{});
        for (std::size_t index = 0; index < countries; ++index)
        {
            const CCountry* country = CountryAt(static_cast<int>(index));
            if (country == nullptr && Countries()[index] != nullptr)
                country = FindCountryOfIndex(static_cast<int>(index));
            if (country == nullptr)
                continue;
            if (country->GetTag().GetCountry() == country)
                m_Chains[index].m_Country = country;
            else
                m_Facts[index] = TakeCountryChoiceFacts(country->GetTag());
        }
        for (std::size_t index = 0; index < countries; ++index)
            if (const CCountry* country = m_Chains[index].m_Country)
            {
                SCountryChoiceFacts& facts = m_Facts[index];
                facts.m_HasCountry = true;
                facts.m_Capital = country->GetActingCapital();
                facts.m_HasOverlord = country->GetOverlord().IsValid();
                m_Chains[index].m_Faction = &country->GetFaction();
            }
        const CMap* map = CMap::GetInstance();
        for (std::size_t index = 0; index < countries; ++index)
        {
            SChain& chain = m_Chains[index];
            if (chain.m_Country == nullptr)
                continue;
            const CList<CCountryTag>& members = chain.m_Faction->GetMembers();
            chain.m_Head = members.IsEmpty() ? nullptr : members.GetHead();
            chain.m_Capital = map != nullptr ? map->GetProvince(m_Facts[index].m_Capital) : nullptr;
        }
        for (std::size_t index = 0; index < countries; ++index)
        {
            SChain& chain = m_Chains[index];
            if (chain.m_Country == nullptr)
                continue;
            m_Facts[index].m_FactionHead = chain.m_Head != nullptr ? chain.m_Head->GetValue().GetIndex() : -1;
            chain.m_CapitalArea = chain.m_Capital != nullptr ? &chain.m_Capital->GetOwnerArea() : nullptr;
        }
        for (std::size_t index = 0; index < countries; ++index)
            if (const COwnerArea* area = m_Chains[index].m_CapitalArea)
                m_Facts[index].m_CapitalAreaSerial = area->GetSerial();
        return m_Facts == m_Last;
    }

    SCountryChoiceFacts Get(const CCountryTag& tag) const
    {
        const int index = tag.GetIndex();
        if (index < 0 || static_cast<std::size_t>(index) >= m_Facts.size())
            return TakeCountryChoiceFacts(tag);
        return m_Facts[static_cast<std::size_t>(index)];
    }

private:
    // Where a country's walk to its facts stands, for a country found at
    // its own tag index.
    struct SChain
    {
        const CCountry* m_Country = nullptr;
        const CFaction* m_Faction = nullptr;
        const CList<CCountryTag>::CNode* m_Head = nullptr;
        const CProvince* m_Capital = nullptr;
        const COwnerArea* m_CapitalArea = nullptr;
    };

    std::vector<SCountryChoiceFacts> m_Facts;
    std::vector<SCountryChoiceFacts> m_Last;
    std::vector<SChain> m_Chains;
};

CCountryChoiceFactTable s_ChoiceFacts;

SAreaChoiceKey MakeAreaChoiceKey(const COwnerArea& area)
{
    SAreaChoiceKey key;
    key.m_Stamp = area.GetStamp();
    if (area.IsEmpty())
        return key;
    const CProvince& first = *area.GetProvinces().front();
    const SCountryChoiceFacts controller = s_ChoiceFacts.Get(first.GetController());
    if (controller.m_HasCountry)
    {
        key.m_ControllerCapital = controller.m_Capital;
        key.m_ControllerHasOverlord = controller.m_HasOverlord;
        key.m_FactionHead = controller.m_FactionHead;
    }
    key.m_CapitalAreaSerial = s_ChoiceFacts.Get(first.GetOwner()).m_CapitalAreaSerial;
    return key;
}

// A group's last choice: the keys of its areas in member order when it was
// made, and the source chosen. The same keys give the same choice, with
// every member province already holding it. The group that made or recalled
// it last, and in which build of the access groups.
struct SSupplyChoice
{
    std::vector<SAreaChoiceKey> m_Areas;
    std::uint64_t m_NeighbourRevision = 0;
    int m_Source = 0;
    const CAreaGroup* m_Owner = nullptr;
    std::uint32_t m_Build = 0;
};

// The choices of the living groups, by the stamp of the group's first area
// when the choice was made. A whole build keeps those its groups meet; a
// build that keeps groups drops those of the groups it undoes.
std::unordered_map<std::uint64_t, SSupplyChoice> s_Choices;
using CChoiceNode = std::unordered_map<std::uint64_t, SSupplyChoice>::node_type;
// Entries of choices no longer remembered, kept with their room for the
// next builds' new choices.
std::vector<CChoiceNode> s_SpareChoices;
bool s_CheckChoices = false;
int s_ChoiceFaults = 0;
// The neighbour revision and the countries' facts are those of the last
// build of the access groups: a kept group whose areas' stamps did not move
// may keep its choice without asking.
bool s_ChoicesStand = false;
std::uint64_t s_ChoiceRevision = 0;

std::uint64_t NeighbourRevision()
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr ? map->GetNeighbourRevision() : 0;
}

void MakeAreaChoiceKeys(const CAreaGroup& group, std::vector<SAreaChoiceKey>& keys)
{
    keys.clear();
    for (const COwnerArea* area : group.GetAreas())
        keys.push_back(MakeAreaChoiceKey(*area));
}

// The remembered choice for a group of the same keys; null when the group
// is new or changed.
SSupplyChoice* FindLastChoice(const std::vector<SAreaChoiceKey>& keys)
{
    if (keys.empty())
        return nullptr;
    const auto found = s_Choices.find(keys.front().m_Stamp);
    if (found == s_Choices.end() || found->second.m_NeighbourRevision != NeighbourRevision() ||
        found->second.m_Areas != keys)
        return nullptr;
    return &found->second;
}

// The entry for the stamp, made from a spare one when it is new.
SSupplyChoice& ChoiceAt(std::uint64_t stamp)
{
    const auto found = s_Choices.find(stamp);
    if (found != s_Choices.end())
        return found->second;
    if (s_SpareChoices.empty())
        return s_Choices[stamp];
    CChoiceNode node = std::move(s_SpareChoices.back());
    s_SpareChoices.pop_back();
    node.key() = stamp;
    return s_Choices.insert(std::move(node)).position->second;
}

void SpareChoiceAt(std::uint64_t stamp)
{
    CChoiceNode node = s_Choices.extract(stamp);
    if (!node.empty())
        s_SpareChoices.push_back(std::move(node));
}

// The group's remembered choice is dropped unless a group of the build
// under way took it over.
void ForgetChoiceOf(const CAreaGroup& group)
{
    if (group.GetChoiceStamp() == 0)
        return;
    const auto found = s_Choices.find(group.GetChoiceStamp());
    if (found != s_Choices.end() && found->second.m_Owner == &group)
        SpareChoiceAt(group.GetChoiceStamp());
}

void ClaimChoice(CAreaGroup& group, SSupplyChoice& choice, std::uint64_t stamp)
{
    choice.m_Owner = &group;
    choice.m_Build = s_BuildNumbers[ACCESS_KIND.m_Index];
    if (group.GetChoiceStamp() != stamp)
    {
        ForgetChoiceOf(group);
        group.SetChoiceStamp(stamp);
    }
    group.SetChoiceStale(false);
}

// After a whole build only the choices its groups met are remembered.
void SpareChoicesNotMet()
{
    const std::uint32_t build = s_BuildNumbers[ACCESS_KIND.m_Index];
    for (auto it = s_Choices.begin(); it != s_Choices.end();)
    {
        const auto next = std::next(it);
        if (it->second.m_Build != build)
            s_SpareChoices.push_back(s_Choices.extract(it));
        it = next;
    }
}

// A group kept by a build that keeps groups holds its choice where no
// stamp of its areas moved and neither the neighbour revision nor any
// country's facts did: the keys are those remembered.
bool ChoiceStands(const CAreaGroup& group)
{
    return s_ChoicesStand && !group.IsChoiceStale() && group.GetChoiceStamp() != 0;
}

// Chooses the group's source, or takes the last build's choice where the
// group and all it reads are as they were then.
void ChooseOrRecallSupplySource(CAreaGroup& group)
{
    // The builds run on the game's one hour thread.
    static std::vector<SAreaChoiceKey> keys;
    MakeAreaChoiceKeys(group, keys);
    if (SSupplyChoice* last = FindLastChoice(keys))
    {
        const int recalled = last->m_Source;
        if (!s_CheckChoices)
        {
            group.SetSupplySource(recalled);
            ClaimChoice(group, *last, keys.front().m_Stamp);
            return;
        }
        ChooseAccessGroupSupplySource(group);
        if (group.GetSupplySource() != recalled)
            ++s_ChoiceFaults;
    }
    else
        ChooseAccessGroupSupplySource(group);
    if (group.GetAreas().empty())
        return;
    // The choice's own stores moved the stamps of the areas whose provinces
    // took a new source.
    const std::uint64_t stamp = group.GetAreas().front()->GetStamp();
    SSupplyChoice& choice = ChoiceAt(stamp);
    MakeAreaChoiceKeys(group, choice.m_Areas);
    choice.m_NeighbourRevision = NeighbourRevision();
    choice.m_Source = group.GetSupplySource();
    ClaimChoice(group, choice, stamp);
}

// A kept group's choice, taken again only where something it reads moved.
// With the checks on, a choice held without asking is asked as well.
void KeepOrChooseSupplySource(CAreaGroup& group)
{
    if (!ChoiceStands(group))
    {
        ChooseOrRecallSupplySource(group);
        return;
    }
    if (!s_CheckChoices)
        return;
    static std::vector<SAreaChoiceKey> keys;
    MakeAreaChoiceKeys(group, keys);
    const SSupplyChoice* last = FindLastChoice(keys);
    if (last == nullptr || last->m_Owner != &group || last->m_Source != group.GetSupplySource())
        ++s_ChoiceFaults;
    ChooseOrRecallSupplySource(group);
}
} // namespace

void CAreaGroup::RemoveArea(const COwnerArea* area)
{
    m_Areas.erase(std::remove(m_Areas.begin(), m_Areas.end(), area), m_Areas.end());
    m_Front = m_Areas.empty() ? nullptr : m_Areas.front();
}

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
    BuildGroups(OWNER_KIND, JoinsOwnerGroup, false, false);
}

void ClearAccessAreaGroups()
{
    ClearGroups(ACCESS_KIND);
}

namespace
{
// The areas lie all over memory: each is asked for a few areas ahead.
constexpr std::size_t AREA_AHEAD = 4;

// A country lists the areas it controls, so their controller's acting
// capital is the country's, read once; an emptied area has no controller
// and asks for itself. With the checks on, a listed area controlled by
// another counts a fault.
void UpdateFlagsOfAreas(const CCountry& country)
{
    const int capital = country.GetActingCapital();
    const std::vector<COwnerArea*>& areas = country.GetOwnerAreas();
    for (std::size_t i = 0; i < areas.size(); ++i)
    {
        if (i + AREA_AHEAD < areas.size())
            PrefetchBlock(areas[i + AREA_AHEAD]);
        COwnerArea* area = areas[i];
        if (area->IsEmpty())
        {
            area->UpdateFlagsIfChanged();
            continue;
        }
        if (s_CheckKeeps && area->GetOwnerTag().GetCountry() != &country)
            ++s_KeepFaults;
        area->UpdateFlagsIfChanged(capital);
    }
}

void BuildAccessGroups(bool keeping)
{
    // An area's supply flags read its controller's acting capital, which
    // moves without the area changing. Taken again here, the groups join and
    // choose by the flags that a fresh build of the areas, as a loaded game
    // makes, would give.
    for (CCountry* country : Countries())
        if (country != nullptr)
            UpdateFlagsOfAreas(*country);
    const bool factsStand = s_ChoiceFacts.Start(Countries().size());
    s_ChoicesStand = keeping && factsStand && s_ChoiceRevision == NeighbourRevision();
    BuildGroups(ACCESS_KIND, JoinsAccessGroup, true, keeping);
    if (!keeping)
        SpareChoicesNotMet();
    s_ChoiceRevision = NeighbourRevision();
}

// The last builds' join answers, asked again.
bool JoinAnswersStand()
{
    const std::size_t countries = Countries().size();
    const auto ownerJoin = [](int owner, int seed) -> std::int8_t {
        const CCountry* country = CountryAt(owner);
        const CCountry* seedCountry = CountryAt(seed);
        return country != nullptr && seedCountry != nullptr ? AskOwnerJoin(*country, seedCountry->GetTag()) : -2;
    };
    const auto accessStanding = [](int owner, int seed) -> std::int8_t {
        const CCountry* country = CountryAt(owner);
        const CCountry* seedCountry = CountryAt(seed);
        return country != nullptr && seedCountry != nullptr ? AskAccessStanding(*country, seedCountry->GetTag())
                                                            : -2;
    };
    return s_OwnerJoins.AllStand(countries, ownerJoin) && s_AccessJoins.AllStand(countries, accessStanding);
}

// A country whose acting capital moved to another area changes the access
// joins of both areas, the one it left among the country's own.
void MarkMovedCapitalAreas()
{
    for (std::size_t index = 0; index < s_CapitalAreas.size(); ++index)
    {
        const CCountry* country = CountryAt(static_cast<int>(index));
        if (!s_CapitalAreaKnown[index] || country == nullptr)
            continue;
        const CProvince* capital = country->GetActingCapitalLocation();
        COwnerArea* now = capital != nullptr ? &capital->GetOwnerArea() : nullptr;
        if (now == s_CapitalAreas[index])
            continue;
        for (COwnerArea* area : country->GetOwnerAreas())
            if (area == s_CapitalAreas[index])
                ForceForNextBuild(*area, ACCESS_KIND);
        if (now != nullptr)
            ForceForNextBuild(*now, ACCESS_KIND);
        s_CapitalAreas[index] = now;
    }
}
} // namespace

void BuildAccessAreaGroups()
{
    BuildAccessGroups(false);
}

void SetSupplyChoiceChecks(bool check)
{
    s_CheckChoices = check;
}

int GetSupplyChoiceFaults()
{
    return s_ChoiceFaults;
}

void RebuildAreaGroups()
{
    const CGamePhaseScope phase(EGamePhase::AREA_GROUPS);
    ClearOwnerAreaGroups();
    BuildOwnerAreaGroups();
    ClearAccessAreaGroups();
    BuildAccessAreaGroups();
}

void UpdateAreaGroups()
{
    const CGamePhaseScope phase(EGamePhase::AREA_GROUPS);
    if (!s_Built[OWNER_KIND.m_Index] || !s_Built[ACCESS_KIND.m_Index] || !JoinAnswersStand())
    {
        RebuildAreaGroups();
        return;
    }
    BuildGroups(OWNER_KIND, JoinsOwnerGroup, false, true);
    MarkMovedCapitalAreas();
    BuildAccessGroups(true);
}

void NoteAreaChangedForGroups(COwnerArea& area)
{
    for (const SGroupKind* kind : {&OWNER_KIND, &ACCESS_KIND})
        MarkForNextBuild(area, *kind);
}

void ForgetAreaForGroups(const COwnerArea& area)
{
    for (std::vector<COwnerArea*>& marked : s_MarkedForNext)
        marked.erase(std::remove(marked.begin(), marked.end(), &area), marked.end());
}

void SetGroupKeepChecks(bool check)
{
    s_CheckKeeps = check;
}

int GetGroupKeepFaults()
{
    return s_KeepFaults;
}

void RemoveAreaFromOwnerGroup(CAreaGroup* group, COwnerArea& area)
{
    RemoveFromGroup(group, area, OWNER_KIND);
}

void RemoveAreaFromAccessGroup(CAreaGroup* group, COwnerArea& area)
{
    RemoveFromGroup(group, area, ACCESS_KIND);
}

// The capital of a group's country usually settles the choice at once: only
// when it does not is every province scored.
void ChooseAccessGroupSupplySource(CAreaGroup& group)
{
    group.SetSupplySource(0);
    const auto& areas = group.GetAreas();
    if (areas.empty() || (areas.size() == 1 && !areas.front()->IsSupplyAnchor()))
        return;
    std::int64_t capitalScore = 0;
    const int capital = ScoreCapitals(group, capitalScore);
    if (capital != 0 && StoreCapitalIfItWins(group, capital, capitalScore))
    {
        group.SetSupplySource(capital);
        return;
    }
    const int source = ScoreEveryProvince(group);
    group.SetSupplySource(source);
    if (source != 0)
        StoreSupplySource(group, source);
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
