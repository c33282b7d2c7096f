// Scope-changing triggers: the switch and the iterations over regions,
// neighbouring provinces, owned provinces, neighbouring countries and cores.

#include "script/scope_trigger.h"

#include "combat/combatant.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province_template.h"
#include "map/region.h"
#include "persistence/keywords.h"
#include "script/scope_world.h"
#include "text/localised_text.h"

#include <cctype>

namespace
{
// Id 0 stands for no province, and a missing map gives null as well, so callers need one test for
// both.
const CProvince* FindProvince(int id)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr && id != 0 ? map->GetProvince(id) : nullptr;
}

// Has the same guards as FindProvince but returns the template, which holds the adjacency list
// that ForOwnedNeighbours walks.
const CProvinceTemplate* FindTemplate(int id)
{
    const CMap* map = CMap::GetInstance();
    return map != nullptr && id != 0 ? map->GetProvinceTemplate(id) : nullptr;
}

// The header line of an iterating block: its indentation, at depth 0 its
// mark, then the header text.
std::string BlockHeader(const CTrigger& trigger, const CEventScope& scope, bool negated, int depth)
{
    // Negation touches only the mark, so a nested header reads the same whether or not it is
    // negated.
    std::string text = TriggerIndent(depth);
    if (depth == 0)
        text += trigger.GetMark(scope, negated);
    return text;
}

// Calls visit for each owned neighbour of the province, in adjacency order,
// until it returns true.
template <typename TVisit>
bool ForOwnedNeighbours(int province, TVisit visit)
{
    // A scope without a province arrives here as 0 and gets false, the same answer as a walk in
    // which no visit returned true.
    const CProvinceTemplate* found = FindTemplate(province);
    if (found == nullptr)
        return false;
    for (const SAdjacency& adjacency : found->GetAdjacencies())
    {
        const CProvince* neighbour = FindProvince(adjacency.m_Neighbour);
        // A neighbour without a valid owner is passed over and does not reach the visit, so it can
        // neither satisfy a condition nor add AI goals.
        if (neighbour != nullptr && neighbour->GetOwner().IsValid() && visit(adjacency.m_Neighbour))
            return true;
    }
    return false;
}

// Calls visit for the province's core countries in order until one returns true. False covers
// three cases alike: no such province, no cores, and no visit that accepted.
template <typename TVisit>
bool ForCores(int province, TVisit visit)
{
    const CProvince* found = FindProvince(province);
    if (found == nullptr)
        return false;
    for (const CCountryTag& core : found->GetCores())
    {
        if (visit(core))
            return true;
    }
    return false;
}
} // namespace

bool CContextTrigger::IsTrue(const CEventScope& scope) const
{
    // A switch that finds no target makes the trigger false before its children are asked.
    const CEventScope switched = scope.SwitchScope(m_Target);
    return switched.IsValid() && AreChildrenTrue(switched);
}

void CContextTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    // Without a target nothing is collected, so the strategy stays as it was.
    const CEventScope switched = scope.SwitchScope(m_Target);
    if (switched.IsValid())
        CollectChildGoals(strategy, switched, negated, weight);
}

void CContextTrigger::CountTrue(const CEventScope& scope, int& fulfilled, int& total) const
{
    CountChildren(scope.SwitchScope(m_Target), fulfilled, total);
}

std::string CContextTrigger::GetHeader() const
{
    // A target that names a country directly is settled first; the token's type matters only when
    // there is no valid country.
    if (m_Target.GetCountry().IsValid())
        return m_Target.GetCountry().GetName();
    switch (m_Target.GetToken().GetType())
    {
    case TOKEN_NUMBER:
    {
        // A province the map does not know gives an empty name, like the default case, and the
        // caller still prints its line.
        const CProvince* province = FindProvince(m_Target.GetProvince());
        return province != nullptr ? province->GetName() : std::string();
    }
    case TOKEN_this: return GetLocalisedText("TRIGGER_THIS");
    case TOKEN_from: return GetLocalisedText("TRIGGER_FROM");
    case TOKEN_owner: return GetLocalisedText("TRIGGER_OWNER");
    case TOKEN_controller: return GetLocalisedText("TRIGGER_CONTROLLER");
    case TOKEN_capital_scope: return GetLocalisedText("TRIGGER_CAPITAL");
    case TOKEN_sea_zone: return GetLocalisedText("TRIGGER_SEA_ZONE");
    case TOKEN_overlord: return GetLocalisedText("TRIGGER_OVERLORD");
    case TOKEN_ally: return GetLocalisedText("TRIGGER_ALLY");
    case TOKEN_local_enemy: return GetLocalisedText("TRIGGER_LOCAL_ENEMY");
    default: return std::string();
    }
}

std::string CContextTrigger::GetListDescription(const CEventScope& scope, bool negated, int depth) const
{
    const CEventScope switched = scope.SwitchScope(m_Target);
    std::string text = BlockHeader(*this, scope, negated, depth) + GetHeader();
    // This first rendering at depth 0 serves to count lines. A body with one line break at most is
    // joined to the header; with two or more it is thrown away and rendered again one level
    // deeper.
    std::string body = GetDefaultListDescription(switched, negated, 0);
    std::size_t lines = 0;
    for (char c : body)
        lines += c == '\n' ? 1 : 0;
    // More than one line: the header ends with ":" and the children follow,
    // indented and unmarked.
    if (lines > 1)
        return text + ":\n" + GetDefaultListDescription(switched, negated, depth + 1);
    // The body was rendered at depth 0 and so may begin with a mark of its own, which would land
    // in the middle of the joined line. Both marks are 7 bytes long, so one erase length fits
    // either. A body of 8 bytes or fewer keeps its start.
    const std::string held = "(\xA7G*\xA7W)";
    const std::string failed = "(\xA7R*\xA7W)";
    if (body.size() > 8 && (body.compare(0, held.size(), held) == 0 || body.compare(0, failed.size(), failed) == 0))
        body.erase(0, held.size());
    // Runs after the mark is gone, so the lowered character is the first of the text and not the
    // bracket: "Is at war" continues the header as "is at war". The cast to unsigned char is
    // needed because tolower is undefined for negative values other than EOF.
    if (!body.empty())
        body[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(body[0])));
    return text + " " + body;
}

bool CRegionScopeTrigger::IsTrue(const CEventScope& scope) const
{
    // One province that meets the children is enough and ends the loop. Members are tested whether
    // owned or not, and an empty region gives false.
    for (int province : m_Region.GetProvinceIter())
    {
        if (AreChildrenTrue(WithTarget(scope, province)))
            return true;
    }
    return false;
}

void CRegionScopeTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated,
                                         int weight) const
{
    // Goals are gathered from every province of the region, with no early end as in IsTrue and no
    // test whether the province meets the conditions.
    for (int province : m_Region.GetProvinceIter())
        CollectChildGoals(strategy, WithTarget(scope, province), negated, weight);
}

std::string CRegionScopeTrigger::GetListDescription(const CEventScope& scope, bool negated, int depth) const
{
    // The children are described once for the whole region, so the province is set to 0 instead of
    // to one member. An empty region leaves the scope as it came.
    const bool cleared = m_Region.GetProvinceIter().GetSize() > 0;
    const CEventScope inner = cleared ? WithTarget(scope, 0) : scope;
    return BlockHeader(*this, scope, negated, depth) + m_Region.GetName() + ":\n" +
           GetDefaultListDescription(inner, negated, depth + 1);
}

bool CAnyNeighborProvinceTrigger::IsTrue(const CEventScope& scope) const
{
    // The result of the children is also the signal to stop, so the walk ends at the first owned
    // neighbour that meets them.
    return ForOwnedNeighbours(scope.GetProvince(),
                              [&](int neighbour) { return AreChildrenTrue(WithTarget(scope, neighbour)); });
}

void CAnyNeighborProvinceTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated,
                                                 int weight) const
{
    // Returning false keeps the walk going, so each owned neighbour contributes its goals.
    ForOwnedNeighbours(scope.GetProvince(), [&](int neighbour) {
        CollectChildGoals(strategy, WithTarget(scope, neighbour), negated, weight);
        return false;
    });
}

std::string CAnyNeighborProvinceTrigger::GetListDescription(const CEventScope& scope, bool negated, int depth) const
{
    // The text speaks of no particular neighbour: the children are described in the scope passed
    // in, not in a switched one.
    return BlockHeader(*this, scope, negated, depth) + TriggerIndent(depth) +
           GetLocalisedText("NEIGHBOR_PROVINCE_STARTS") + ":\n" + GetDefaultListDescription(scope, negated, depth + 1);
}

bool CAnyOwnedProvinceTrigger::IsTrue(const CEventScope& scope) const
{
    // CProvinceVisit only points at the lambda. Both are temporaries of this one expression and
    // last until the walk returns; storing the visit in a variable first would leave it pointing
    // at a dead lambda.
    return GetScopeWorld().ForEachOwnedProvince(
        scope.GetCountry(), CProvinceVisit([&](int province) { return AreChildrenTrue(WithTarget(scope, province)); }));
}

void CAnyOwnedProvinceTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated,
                                              int weight) const
{
    // The visit answers false on purpose: true would end the walk at the first owned province and
    // lose the goals of the rest.
    GetScopeWorld().ForEachOwnedProvince(scope.GetCountry(), CProvinceVisit([&](int province) {
                                             CollectChildGoals(strategy, WithTarget(scope, province), negated,
                                                               weight);
                                             return false;
                                         }));
}

std::string CAnyOwnedProvinceTrigger::GetListDescription(const CEventScope& scope, bool negated, int depth) const
{
    // Names the scope's country in brackets, because the provinces meant are those it owns.
    return BlockHeader(*this, scope, negated, depth) + TriggerIndent(depth) + GetLocalisedText("ANY_PROVINCE_STARTS") +
           " (" + scope.GetCountry().GetName() + "):\n" + GetDefaultListDescription(scope, negated, depth + 1);
}

bool CAnyNeighborCountryTrigger::IsTrue(const CEventScope& scope) const
{
    // Neighbours come from the installed scope world, not from map adjacency as for provinces.
    // Before a world is installed the walk finds nothing and the trigger is false.
    return GetScopeWorld().ForEachNeighbour(scope.GetCountry(), CCountryVisit([&](const CCountryTag& neighbour) {
                                                return AreChildrenTrue(WithTarget(scope, neighbour));
                                            }));
}

void CAnyNeighborCountryTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated,
                                                int weight) const
{
    // Each neighbouring country adds its goals in its own scope, as the constant false never ends
    // the walk.
    GetScopeWorld().ForEachNeighbour(scope.GetCountry(), CCountryVisit([&](const CCountryTag& neighbour) {
                                         CollectChildGoals(strategy, WithTarget(scope, neighbour), negated, weight);
                                         return false;
                                     }));
}

std::string CAnyNeighborCountryTrigger::GetListDescription(const CEventScope& scope, bool negated, int depth) const
{
    return BlockHeader(*this, scope, negated, depth) + GetLocalisedText("NEIGHBOR_COUNTRY_STARTS") + ":\n" +
           GetDefaultListDescription(scope, negated, depth + 1);
}

bool CAnyCoreTrigger::IsTrue(const CEventScope& scope) const
{
    // Starts from the scope's province but tests the children with a core country as the target,
    // so conditions inside the block see a country.
    return ForCores(scope.GetProvince(),
                    [&](const CCountryTag& core) { return AreChildrenTrue(WithTarget(scope, core)); });
}

void CAnyCoreTrigger::CollectAIGoals(CAIGoals& strategy, const CEventScope& scope, bool negated, int weight) const
{
    // Again false from each visit, so that all cores of the province are gathered.
    ForCores(scope.GetProvince(), [&](const CCountryTag& core) {
        CollectChildGoals(strategy, WithTarget(scope, core), negated, weight);
        return false;
    });
}

std::string CAnyCoreTrigger::GetListDescription(const CEventScope& scope, bool negated, int depth) const
{
    // As with the other iterating blocks, the children are described in the unswitched scope, one
    // level below the header.
    return BlockHeader(*this, scope, negated, depth) + GetLocalisedText("ANY_CORE_STARTS") + ":\n" +
           GetDefaultListDescription(scope, negated, depth + 1);
}

bool CEnemyScopeTrigger::IsTrue(const CEventScope& scope) const
{
    // The combatant is what ties a scope to a battle; without one there is no other side to test.
    const CCombatant* side = scope.GetCombatant();
    if (side == nullptr)
        return false;
    const CCombatant& enemy = side->GetEnemy();
    // The switch is made on a copy, so the caller's scope keeps its side and country. Whatever
    // else the scope carries stays as it was.
    CEventScope other(scope);
    other.SetCombatant(&enemy);
    // An enemy side without participants gets the null tag; calling front() on the empty list
    // would be undefined.
    other.SetCountry(enemy.GetParticipants().empty() ? CCountryTag() : enemy.GetParticipants().front());
    // The qualified name calls the base test directly. Calling IsTrue unqualified would come back
    // into this override without end.
    return CAndTrigger::IsTrue(other);
}
