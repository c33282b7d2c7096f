// Effects over many targets: their sets, their scope copies and their texts.

#include "script/multiple_target_effects.h"

#include "core/string_helpers.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province_template.h"
#include "map/region.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "script/event_scope.h"
#include "script/scope_world.h"

#include <cstdlib>

namespace
{
const CProvinceTemplate* FindTemplate(int id)
{
    // Id 0 stands for no province, and the map may not exist yet; both end in null here, so
    // callers need a single test.
    const CMap* map = CMap::GetInstance();
    return map != nullptr && id != 0 ? map->GetProvinceTemplate(id) : nullptr;
}

CCountryTag ProvinceControllerOf(int id)
{
    const CMap* map = CMap::GetInstance();
    const CProvince* province = map != nullptr && id != 0 ? map->GetProvince(id) : nullptr;
    // A missing map, id 0 and an unknown province all give the default tag, which the
    // nearby-province walk then weeds out with IsValid.
    return province != nullptr ? province->GetController() : CCountryTag();
}

// The neighbours of the province that pass the filter, in adjacency order;
// none for the scope without a province.
template <typename TFilter>
std::vector<int> Neighbours(int province, TFilter filter)
{
    std::vector<int> found;
    if (const CProvinceTemplate* origin = FindTemplate(province))
    {
        for (const SAdjacency& adjacency : origin->GetAdjacencies())
        {
            // The filter is asked while the list is built, before any child runs. A neighbour that
            // changes hands during the later walk therefore stays in the list, and only the limit
            // is tested again at its turn.
            if (filter(adjacency.m_Neighbour))
                found.push_back(adjacency.m_Neighbour);
        }
    }
    return found;
}

bool IsOwned(int province)
{
    return GetProvinceOwner(province).IsValid();
}

bool IsEmptyLand(int province)
{
    const CProvinceTemplate* found = FindTemplate(province);
    // Land is a property of the map's template while the owner belongs to the running game, so
    // both are asked. Sea zones have to be ruled out here, since having no owner would not tell
    // them from empty land.
    return found != nullptr && found->IsLand() && !GetProvinceOwner(province).IsValid();
}

// Every country of the table by position, the null country included.
std::vector<CCountryTag> AllCountries()
{
    const CScopeWorld& world = GetScopeWorld();
    std::vector<CCountryTag> countries;
    const int count = world.GetCountryCount();
    for (int position = 0; position < count; ++position)
        countries.push_back(world.GetCountryAt(position));
    return countries;
}

// The sets are copied before the walk: the children may change them.
std::vector<int> OwnedProvinces(const CCountryTag& country)
{
    std::vector<int> provinces;
    GetScopeWorld().ForEachOwnedProvince(country, CProvinceVisit([&](int province) {
                                             provinces.push_back(province);
                                             // Returning false keeps the walk going; true would
                                             // end it at this province and leave the list short.
                                             return false;
                                         }));
    return provinces;
}

std::vector<int> ControlledProvinces(const CCountryTag& country)
{
    std::vector<int> provinces;
    GetScopeWorld().ForEachControlledProvince(country, CProvinceVisit([&](int province) {
                                                  provinces.push_back(province);
                                                  return false;
                                              }));
    return provinces;
}

std::vector<CCountryTag> NeighbourCountries(const CCountryTag& country)
{
    std::vector<CCountryTag> neighbours;
    GetScopeWorld().ForEachNeighbour(country, CCountryVisit([&](const CCountryTag& neighbour) {
                                         neighbours.push_back(neighbour);
                                         return false;
                                     }));
    return neighbours;
}

bool OwnsAnyProvince(const CCountryTag& country)
{
    // The visitor answers true at the first province, which stops the walk and becomes its result;
    // a country that owns nothing never calls the visitor and gives false. This spares building
    // the whole list.
    return GetScopeWorld().ForEachOwnedProvince(country, CProvinceVisit([](int) { return true; }));
}

// Each province in a fresh copy of the scope, so that every target starts
// from the same random state.
template <typename TVisit>
void ForEachProvinceFresh(const CEventScope& scope, const std::vector<int>& provinces, const CAndTrigger& limit,
                          TVisit visit)
{
    for (const int province : provinces)
    {
        // The copy is made inside the loop, so nothing a child does to the scope itself, such as
        // moving its generator on, reaches the next target or the caller. Changes to the game do
        // carry over: the limit is tested just before its own visit, so it sees what the children
        // did for earlier provinces.
        CEventScope target(scope);
        target.SetProvince(province);
        if (limit.IsTrue(target))
            visit(target);
    }
}

// Each province in one copy of the scope for the whole walk: what a child
// changes in it (a draw) carries over to the next target.
template <typename TVisit>
void ForEachProvinceShared(const CEventScope& scope, const std::vector<int>& provinces, const CAndTrigger& limit,
                           TVisit visit)
{
    // Made once, outside the loop: moving it inside would restart the random state for each target
    // and change the results of children that draw. The caller's scope still keeps its own
    // province.
    CEventScope target(scope);
    for (const int province : provinces)
    {
        target.SetProvince(province);
        if (limit.IsTrue(target))
            visit(target);
    }
}

// Each country but the scope's own in one copy; the limit is tested first.
template <typename TVisit>
void ForEachOtherCountry(const CEventScope& scope, const std::vector<CCountryTag>& countries,
                         const CAndTrigger& limit, TVisit visit)
{
    // Read from the caller's scope, because the copy's country is overwritten at each step.
    const int own = scope.GetCountry().GetIndex();
    CEventScope target(scope);
    for (const CCountryTag& country : countries)
    {
        target.SetCountry(country);
        // The limit is tested for the scope's own country too, and only the visit is left out.
        // Swapping the two tests would skip that evaluation, and any draw made in it would no
        // longer move the shared copy on for the countries after it.
        if (limit.IsTrue(target) && country.GetIndex() != own)
            visit(target);
    }
}

// Four times the map distance is within the distance; dx wraps at the
// map's east-west seam. 64-bit, so that no distance overflows.
bool IsNear(const CMap& map, const CProvinceTemplate& origin, int province, int distance)
{
    const CProvinceTemplate* other = map.GetProvinceTemplate(province);
    if (other == nullptr)
        return false;
    std::int64_t dx = std::llabs(static_cast<std::int64_t>(origin.GetCentreX()) - other->GetCentreX());
    // The way across the seam is shorter once dx passes half the width. On a map 1000 wide,
    // centres at 10 and 990 are 980 apart directly, which becomes 20.
    if (dx > map.GetWidth() / 2)
        dx = map.GetWidth() - dx;
    const std::int64_t dy = static_cast<std::int64_t>(origin.GetCentreY()) - other->GetCentreY();
    // Both sides are squared to avoid a root, and the factor 4 becomes 16. With dx 3 and dy 4 the
    // map distance is 5, so the left side is 16 x 25 = 400: a distance of 20 gives 400 and is
    // near, 19 gives 361 and is not.
    return 16 * (dx * dx + dy * dy) <= static_cast<std::int64_t>(distance) * distance;
}

// One candidate drawn from the scope's generator; null, drawing nothing,
// when there is none.
template <typename T>
const T* Draw(const CEventScope& scope, const std::vector<T>& candidates)
{
    // Besides leaving the generator untouched, this keeps the remainder below from dividing by
    // zero.
    if (candidates.empty())
        return nullptr;
    // Taken as unsigned so that a negative draw cannot give a negative index: -1 becomes
    // 4294967295, which among 10 candidates picks index 5. A draw of 7 among 3 picks index 1. The
    // result points into the caller's list, which has to outlive its use.
    const auto draw = static_cast<std::uint32_t>(scope.GetSeededRandom());
    return &candidates[draw % candidates.size()];
}

std::string CountryHeader(const CEventScope& target)
{
    return "(" + target.GetCountry().GetName() + "): \n";
}
} // namespace

bool CMultipleTargetEffect::ReadMember(CReader& reader, int keyToken)
{
    if (keyToken == TOKEN_limit)
    {
        reader.ReadBlock(m_Limit);
        return true;
    }
    // The base class gets the keys not handled here, so the limit never ends up among the
    // children.
    return CEffect::ReadMember(reader, keyToken);
}

std::string CMultipleTargetEffect::DescribeFor(const CEventScope& target, int depth, const std::string& merged,
                                               int counter) const
{
    // The qualified name is needed: a virtual call would reach the derived class's override, which
    // walks its targets and calls this method again for each, without end.
    return CEffect::GetListDescription(target, depth, merged, counter);
}

// Defined in this source file and not in the header, so it can be instantiated only for callers
// here; a derived class in another file could not link against it.
template <typename TTarget>
void CMultipleTargetEffect::RunDrawn(CEventScope& scope, const std::vector<TTarget>& candidates, int option) const
{
    if (const TTarget* chosen = Draw(scope, candidates))
    {
        // The copy is made after the draw, so the children go on from the generator's state behind
        // it and do not repeat the number that chose their target.
        CEventScope target = WithTarget(scope, *chosen);
        ExecuteChildren(target, option);
    }
}

template <typename TTarget>
std::string CMultipleTargetEffect::DescribeDrawn(const CEventScope& scope, const std::vector<TTarget>& candidates,
                                                 int depth, const std::string& merged, int counter) const
{
    // Draws in the same way as RunDrawn. The text names the target that Execute will pick only if
    // both start from the same generator state and find the same candidates.
    const TTarget* chosen = Draw(scope, candidates);
    return chosen != nullptr ? DescribeFor(WithTarget(scope, *chosen), depth, merged, counter) : std::string();
}

void CAnyOwnedEffect::Execute(CEventScope& scope, int option) const
{
    // The list of provinces is fixed before the first child runs. If the children run for province
    // 1 give province 3 away, province 3 still gets its turn, provided the limit passes for it
    // then.
    ForEachProvinceFresh(scope, OwnedProvinces(scope.GetCountry()), GetLimit(),
                         [&](CEventScope& target) { ExecuteChildren(target, option); });
}

std::string CAnyOwnedEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                                int counter) const
{
    std::string text;
    // The same walk as in Execute, but no child is carried out, so every limit is tested against
    // the present state and not against what earlier targets would have changed.
    ForEachProvinceFresh(scope, OwnedProvinces(scope.GetCountry()), GetLimit(),
                         [&](CEventScope& target) { text += DescribeFor(target, depth, merged, counter); });
    return text;
}

void CAnyControlledEffect::Execute(CEventScope& scope, int option) const
{
    ForEachProvinceFresh(scope, ControlledProvinces(scope.GetCountry()), GetLimit(),
                         [&](CEventScope& target) { ExecuteChildren(target, option); });
}

std::string CAnyControlledEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                                     int counter) const
{
    std::string text;
    ForEachProvinceFresh(scope, ControlledProvinces(scope.GetCountry()), GetLimit(),
                         [&](CEventScope& target) { text += DescribeFor(target, depth, merged, counter); });
    return text;
}

void CAnyCountryEffect::Execute(CEventScope& scope, int option) const
{
    // Countries without provinces take part here, unlike in the random country form, so a limit
    // has to exclude them where they are not wanted.
    ForEachOtherCountry(scope, AllCountries(), GetLimit(),
                        [&](CEventScope& target) { ExecuteChildren(target, option); });
}

std::string CAnyCountryEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                                  int counter) const
{
    std::string text;
    ForEachOtherCountry(scope, AllCountries(), GetLimit(), [&](CEventScope& target) {
        // The header is added for each passing country, even when its children have nothing to
        // say.
        text += CountryHeader(target) + DescribeFor(target, depth, merged, counter);
    });
    return text;
}

void CAnyNeighborCountryEffect::Execute(CEventScope& scope, int option) const
{
    // Neighbours are gathered for the caller's country once, before the walk puts other countries
    // into the scope copy.
    ForEachOtherCountry(scope, NeighbourCountries(scope.GetCountry()), GetLimit(),
                        [&](CEventScope& target) { ExecuteChildren(target, option); });
}

std::string CAnyNeighborCountryEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                                          int counter) const
{
    std::string text;
    ForEachOtherCountry(scope, NeighbourCountries(scope.GetCountry()), GetLimit(),
                        [&](CEventScope& target) {
                            text += CountryHeader(target) + DescribeFor(target, depth, merged, counter);
                        });
    return text;
}

void CAnyNeighborProvinceEffect::Execute(CEventScope& scope, int option) const
{
    // A scope without a province has no template and so no neighbours, and the walk ends without
    // testing the limit.
    ForEachProvinceShared(scope, Neighbours(scope.GetProvince(), IsOwned), GetLimit(),
                          [&](CEventScope& target) { ExecuteChildren(target, option); });
}

std::string CAnyNeighborProvinceEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                                           int counter) const
{
    std::string text;
    ForEachProvinceShared(scope, Neighbours(scope.GetProvince(), IsOwned), GetLimit(),
                          [&](CEventScope& target) { text += DescribeFor(target, depth, merged, counter); });
    return text;
}

bool CAnyNearbyProvinceEffect::ReadMember(CReader& reader, int keyToken)
{
    if (keyToken == TOKEN_distance)
    {
        reader.ReadInt(m_Distance);
        return true;
    }
    // Keys pass down a chain: "distance" is taken here, "limit" in the class above, and the rest
    // become children. Calling CEffect directly would lose the limit.
    return CMultipleTargetEffect::ReadMember(reader, keyToken);
}

template <typename TVisit>
void CAnyNearbyProvinceEffect::ForEachTarget(const CEventScope& scope, TVisit visit) const
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* origin = FindTemplate(scope.GetProvince());
    // The set belongs to whoever controls the scope's province, who need not be the scope's
    // country. Without a valid controller there is no set to search, and the walk is left out.
    const CCountryTag controller = ProvinceControllerOf(scope.GetProvince());
    if (map == nullptr || origin == nullptr || !controller.IsValid())
        return;
    // Nearness is settled for all provinces before any child runs, so a change of control during
    // the walk does not alter the list.
    std::vector<int> near;
    for (const int province : ControlledProvinces(controller))
    {
        if (IsNear(*map, *origin, province, m_Distance))
            near.push_back(province);
    }
    ForEachProvinceShared(scope, near, GetLimit(), visit);
}

void CAnyNearbyProvinceEffect::Execute(CEventScope& scope, int option) const
{
    ForEachTarget(scope, [&](CEventScope& target) { ExecuteChildren(target, option); });
}

std::string CAnyNearbyProvinceEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                                         int counter) const
{
    std::string text;
    ForEachTarget(scope, [&](CEventScope& target) { text += DescribeFor(target, depth, merged, counter); });
    return text;
}

void CRegionScopeEffect::Execute(CEventScope& scope, int option) const
{
    // Copied into a vector because the shared walk takes one. The region itself is held by
    // reference and has to outlive this effect.
    const std::vector<int> provinces(m_Region.GetProvinceIter().begin(), m_Region.GetProvinceIter().end());
    ForEachProvinceShared(scope, provinces, GetLimit(), [&](CEventScope& target) { ExecuteChildren(target, option); });
}

std::string CRegionScopeEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                                   int counter) const
{
    std::string header = m_Region.GetName() + ": ";
    if (m_Region.GetProvinceIter().GetSize() == 0)
        return header;
    // Described once for the region as a whole: the scope keeps its province, and the limit is not
    // tested for the text, while Execute tests it for each province.
    const std::string text = DescribeFor(scope, depth + 1, merged, counter);
    // One line closed by a line break splits into at most two pieces, so such a text stays on the
    // header's line; more pieces move it below.
    if (SplitString(text, '\n').size() > 2)
        header += "\n";
    return header + text;
}

std::vector<CCountryTag> CRandomCountryEffect::CollectCandidates(const CEventScope& scope) const
{
    std::vector<CCountryTag> candidates;
    for (const CCountryTag& country : AllCountries())
    {
        // The cheap tests come first and spare a scope copy. Skipping the own country before its
        // limit is harmless here, unlike in the shared walk, because each country is tested in a
        // separate copy.
        if (country.GetIndex() == scope.GetCountry().GetIndex() || !OwnsAnyProvince(country))
            continue;
        if (Passes(WithTarget(scope, country)))
            candidates.push_back(country);
    }
    return candidates;
}

void CRandomCountryEffect::Execute(CEventScope& scope, int option) const
{
    // The list is a temporary that lives until RunDrawn returns, so the chosen entry stays valid
    // while the children run.
    RunDrawn(scope, CollectCandidates(scope), option);
}

std::string CRandomCountryEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                                     int counter) const
{
    return DescribeDrawn(scope, CollectCandidates(scope), depth, merged, counter);
}

std::vector<int> CRandomOwnedEffect::CollectCandidates(const CEventScope& scope) const
{
    std::vector<int> candidates;
    // The walk serves as a filter: its visitor only notes the province, and the children wait
    // until one has been drawn.
    ForEachProvinceFresh(scope, OwnedProvinces(scope.GetCountry()), GetLimit(),
                         [&](CEventScope& target) { candidates.push_back(target.GetProvince()); });
    return candidates;
}

void CRandomOwnedEffect::Execute(CEventScope& scope, int option) const
{
    RunDrawn(scope, CollectCandidates(scope), option);
}

std::string CRandomOwnedEffect::GetListDescription(const CEventScope& scope, int depth, std::string merged,
                                                   int counter) const
{
    return DescribeDrawn(scope, CollectCandidates(scope), depth, merged, counter);
}

std::vector<int> CRandomNeighborProvinceEffect::CollectCandidates(const CEventScope& scope) const
{
    std::vector<int> candidates;
    // The limits share one copy of the scope, so a draw in one limit affects the next; the draw
    // that picks the target is made from the scope passed in.
    ForEachProvinceShared(scope, Neighbours(scope.GetProvince(), IsOwned), GetLimit(),
                          [&](CEventScope& target) { candidates.push_back(target.GetProvince()); });
    return candidates;
}

void CRandomNeighborProvinceEffect::Execute(CEventScope& scope, int option) const
{
    RunDrawn(scope, CollectCandidates(scope), option);
}

std::string CRandomNeighborProvinceEffect::GetListDescription(const CEventScope& scope, int depth,
                                                              std::string merged, int counter) const
{
    return DescribeDrawn(scope, CollectCandidates(scope), depth, merged, counter);
}

std::vector<int> CRandomEmptyNeighborProvinceEffect::CollectCandidates(const CEventScope& scope) const
{
    std::vector<int> candidates;
    // Differs from the owned form by its filter alone: a neighbour needs to be land without an
    // owner before its limit is tested.
    ForEachProvinceShared(scope, Neighbours(scope.GetProvince(), IsEmptyLand), GetLimit(),
                          [&](CEventScope& target) { candidates.push_back(target.GetProvince()); });
    return candidates;
}

void CRandomEmptyNeighborProvinceEffect::Execute(CEventScope& scope, int option) const
{
    // With no empty land next to the province, or none that passes the limit, the list is empty
    // and neither a draw nor a child takes place.
    RunDrawn(scope, CollectCandidates(scope), option);
}

std::string CRandomEmptyNeighborProvinceEffect::GetListDescription(const CEventScope& scope, int depth,
                                                                   std::string merged, int counter) const
{
    return DescribeDrawn(scope, CollectCandidates(scope), depth, merged, counter);
}
