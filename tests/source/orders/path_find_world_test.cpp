// The province searches on generated worlds made hostile on purpose (wars,
// enemy controllers, military access, fleets on the straits, provinces out
// of play): every finder for every kind of unit gives exactly the results of
// the search as first written (arrays cleared per call, the open list a
// sorted linked list), on one thread and on four at once; the country and
// convoy searches give exactly the results of a search over the heap as a
// tree of nodes.

#include "orders/path_find.h"

#include "core/dynamic_heap.h"
#include "orders/province_path_search.h"

#include "country/convoy.h"
#include "country/country.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/war.h"
#include "gamestate/current_game_state.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "persistence/id_registry.h"
#include "rules/defines.h"
#include "support/reference_path_find.h"
#include "tools/worldgen/loaded_world_fixture.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <utility>
#include <thread>
#include <vector>

namespace
{
// The heap as a tree of nodes, reached from the root by the bits of a
// position below its top bit.
struct STreeNode
{
    // The heap orders on this value alone. In the path search it is the cost from the start plus
    // the heuristic to the goal; the heap test fills it with small random numbers to force ties.
    std::int64_t m_Estimate = 0;
    // The sum of the step costs from the start, kept apart from the estimate so that the heuristic
    // of one province is not carried on into the next.
    std::int64_t m_Cost = 0;
    int m_Province = 0;
    // The start has -1, which ends the walk back from the goal.
    int m_Parent = -1;  // index into the search's node list
};

// Holds indices into a node list owned by the caller and compares them by estimate. The cells are
// numbered as in an array heap, the root being 1 and the children of n being 2n and 2n+1, so both
// kinds of heap have the same shape. The order among equal estimates then depends only on where
// the comparisons are strict.
class CTreeHeap
{
public:
    // Only a reference is kept, so the list may still grow after the heap is made, but it must
    // outlive the heap, and a node must be in the list before its index is pushed.
    explicit CTreeHeap(const std::vector<STreeNode>& nodes) : m_Nodes(nodes) {}

    void Push(int value)
    {
        if (m_Count == 0)
        {
            m_Root = std::make_unique<SCell>();
            m_Root->m_Value = value;
            m_Count = m_Top = 1;
            return;
        }
        // The count is raised first because it is also the position of the new cell, whose bits
        // steer the descent. When it reaches the next power of two a new level starts: going from
        // 3 to 4 cells moves m_Top from 2 to 4.
        ++m_Count;
        if (m_Count == m_Top * 2)
            m_Top *= 2;
        // The top bit stands for the root itself, so the walk starts one bit lower. For the fifth
        // cell, binary 101, m_Top is 4: bit 2 is clear, so go left, then bit 1 is set, so the new
        // cell is the right child there.
        Descend(*m_Root, value, m_Top / 2);
    }

    std::optional<int> Pop()
    {
        if (m_Count == 0)
            return std::nullopt;
        // The last cell is taken off before the root is read, so the tree keeps its shape without
        // gaps. Its value is then sifted down from the root. If it was the only cell, it is itself
        // the smallest and the root is already gone.
        const int last = RemoveLast();
        if (m_Count == 0)
            return last;
        const int top = m_Root->m_Value;
        SCell* cell = m_Root.get();
        for (;;)
        {
            // Levels fill from the left, so a cell without a left child has no right child either
            // and is a leaf.
            SCell* child = cell->m_Left.get();
            if (child == nullptr)
                break;
            // The right child is chosen only when it is strictly smaller, so the left one wins a
            // tie. Changing this to less-or-equal would alter the order of equal estimates and
            // with it which of several equally good paths is found.
            if (cell->m_Right != nullptr && Estimate(cell->m_Right->m_Value) < Estimate(child->m_Value))
                child = cell->m_Right.get();
            // The sift stops at an equal child as well, so the moved value stays as high as it
            // can. Until then the children's values move up and the value in hand is written just
            // once, after the loop.
            if (!(Estimate(child->m_Value) < Estimate(last)))
                break;
            cell->m_Value = child->m_Value;
            cell = child;
        }
        cell->m_Value = last;
        return top;
    }

private:
    struct SCell
    {
        int m_Value = 0;
        std::unique_ptr<SCell> m_Left;
        std::unique_ptr<SCell> m_Right;
    };

    std::int64_t Estimate(int value) const { return m_Nodes[static_cast<std::size_t>(value)].m_Estimate; }

    // Walks down to the position named by m_Count, makes the cell there, and sifts the value up
    // while the recursion unwinds. The parents on the way exist already, because the cells before
    // this one were filled in order; only the slot at bit 1 is still empty.
    void Descend(SCell& cell, int value, int bit)
    {
        std::unique_ptr<SCell>& slot = (m_Count & bit) != 0 ? cell.m_Right : cell.m_Left;
        if (bit == 1)
        {
            slot = std::make_unique<SCell>();
            slot->m_Value = value;
        }
        else
            Descend(*slot, value, bit / 2);
        // Runs after the recursive call, so each level sees the value its child ended up with. An
        // equal value does not rise past its parent, which leaves the earlier one in front.
        if (Estimate(slot->m_Value) < Estimate(cell.m_Value))
            std::swap(slot->m_Value, cell.m_Value);
    }

    int RemoveLast()
    {
        // The root has no parent cell to unhook it from, so it is handled on its own. Both
        // counters return to zero, which is the state Push tests for when it makes a new root.
        if (m_Count == 1)
        {
            const int value = m_Root->m_Value;
            m_Root.reset();
            m_Count = m_Top = 0;
            return value;
        }
        SCell* cell = m_Root.get();
        // Stops at the parent of the last cell, since the lowest bit is left for choosing the
        // leaf. With 6 cells, binary 110, the walk goes right on bit 2, and the clear bit 1 then
        // picks the left child.
        for (int bit = m_Top / 2; bit > 1; bit /= 2)
            cell = ((m_Count & bit) != 0 ? cell->m_Right : cell->m_Left).get();
        std::unique_ptr<SCell>& leaf = (m_Count & 1) != 0 ? cell->m_Right : cell->m_Left;
        // The value must be copied out before the reset, which destroys the cell that holds it.
        const int value = leaf->m_Value;
        leaf.reset();
        // Removing the first cell of a level drops the count below m_Top: from 4 to 3 cells, m_Top
        // goes from 4 to 2 and again equals the highest bit of the count.
        if (--m_Count < m_Top)
            m_Top /= 2;
        return value;
    }

    const std::vector<STreeNode>& m_Nodes;
    std::unique_ptr<SCell> m_Root;
    // While the heap holds anything, m_Top is the largest power of two not above m_Count; both are
    // zero when it is empty. Push and RemoveLast have to change them together, or the bit walk
    // leads to the wrong cell.
    int m_Count = 0;
    int m_Top = 0;
};

// The step rule of a country search: nothing when the record does not pass.
using FStep = std::function<std::optional<std::int64_t>(const CProvince&, const SAdjacency&, const CProvince&)>;

// Best-first search with a step rule supplied by the caller. A province is queued the first time a
// step into it passes and is not queued again, even if a cheaper way turns up later, so the result
// depends on the order of the adjacency records and of the heap's ties. On success the path runs
// from the first step to the goal, without the start; on failure it is empty.
bool ReferenceHeapPath(const CProvince& start, const CProvince& goal, const FStep& step, std::vector<int>& path)
{
    path.clear();
    const CMap& map = *CMap::GetInstance();
    std::vector<char> reached(map.GetProvinces().size(), 0);
    std::vector<STreeNode> nodes;
    // A province enters the list at most once, because it is marked as reached when it is pushed,
    // so this room is enough and the list does not move while the search runs.
    nodes.reserve(map.GetProvinces().size() + 1);
    CTreeHeap heap(nodes);
    reached[static_cast<std::size_t>(start.GetProvinceID())] = 1;
    nodes.push_back({0, 0, start.GetProvinceID(), -1});
    heap.Push(0);
    int found = -1;
    while (const std::optional<int> index = heap.Pop())
    {
        // Taken as a copy because the loop below appends to the same list.
        const STreeNode node = nodes[static_cast<std::size_t>(*index)];
        if (node.m_Province == goal.GetProvinceID())
        {
            found = *index;
            break;
        }
        const CProvince& here = *map.GetProvince(node.m_Province);
        for (const SAdjacency& record : here.GetTemplate()->GetAdjacencies())
        {
            const CProvince* neighbour = map.GetProvince(record.m_Neighbour);
            // The null test comes first, so the reached list is not indexed with the number of a
            // province the map does not have.
            if (neighbour == nullptr || reached[static_cast<std::size_t>(record.m_Neighbour)] != 0)
                continue;
            const std::optional<std::int64_t> cost = step(here, record, *neighbour);
            // A refused step leaves the neighbour unmarked, so another province may still lead
            // into it. That differs from a negative cost, which is handled below.
            if (!cost)
                continue;
            if (*cost >= 0)
            {
                const std::int64_t sum = node.m_Cost + *cost;
                nodes.push_back({sum + ReferenceHeuristic(*neighbour, goal), sum, record.m_Neighbour, *index});
                heap.Push(static_cast<int>(nodes.size() - 1));
            }
            // Marked even when the cost was negative and nothing was queued, which closes the
            // neighbour for the rest of the search.
            reached[static_cast<std::size_t>(record.m_Neighbour)] = 1;
        }
    }
    // Walks from the goal back to the start and inserts at the front, which puts the provinces in
    // travelling order. When nothing was found the index is -1 and the loop does not run, leaving
    // the path empty.
    for (int index = found; index >= 0; index = nodes[static_cast<std::size_t>(index)].m_Parent)
        path.insert(path.begin(), nodes[static_cast<std::size_t>(index)].m_Province);
    if (found < 0)
        return false;
    // Drops the start. If the start is the goal, the path held only that one province and ends up
    // empty while the result is still true.
    path.erase(path.begin());
    return true;
}

bool IsLand(const CProvince& province)
{
    return province.GetTemplate()->IsLand();
}

// Applies a factor given in thousandths: a cost of 1500 with the factor 8000 becomes 12000. The
// product is formed in 64 bits and only the result is capped, so large costs end at INT32_MAX
// instead of wrapping.
std::int64_t ScaleDown(std::int64_t cost, std::int64_t factor)
{
    return std::min<std::int64_t>(cost * factor / 1000, INT32_MAX);
}

// The convoy search's rule as the route search is described.
FStep ConvoyRule(const CProvince& start, const CProvince& goal, const CCountryTag& tag)
{
    // Canals are judged for the country holding the start province, not for the country the route
    // is for. The two can differ, since the searches below pick ports whoever controls them.
    const CCountryTag canal = start.GetController();
    const int today = CCurrentGameState::Get().GetDate().GetTotalDays();
    // The goal is held by reference and must outlive the rule, while the tags and the day are
    // copied. The day is read once, so a whole search measures attacks against the same date.
    return [&goal, tag, canal, today](const CProvince& here, const SAdjacency& record,
                                       const CProvince& neighbour) -> std::optional<std::int64_t> {
        const CMap& map = *CMap::GetInstance();
        if (record.m_Type == ADJACENCY_IMPASSABLE)
            return std::nullopt;
        // The goal is excused from these tests because it is normally a port on land. On the way,
        // a province must be water, in play, no lake, and beside at least one other water
        // province.
        if (&neighbour != &goal)
        {
            if (IsLand(neighbour) || !neighbour.GetTemplate()->IsInPlay() || neighbour.GetTemplate()->IsLake())
                return std::nullopt;
            bool water = false;
            for (const SAdjacency& around : neighbour.GetTemplate()->GetAdjacencies())
            {
                const CProvince* p = map.GetProvince(around.m_Neighbour);
                water = water || (p != nullptr && !IsLand(*p));
            }
            if (!water)
                return std::nullopt;
        }
        // Stands outside the block above, so a closed canal is refused even when it is the goal
        // itself.
        if (neighbour.IsCanalClosedFor(canal))
            return std::nullopt;
        std::int64_t cost = record.m_Cost;
        // Looks at the province being left, not the one being entered. An attack today up to four
        // days ago makes the step five times as dear; on the fifth day the cost is normal again.
        if (today - here.GetLastConvoyAttack().GetTotalDays() < 5)
            cost = ScaleDown(cost, 5000);
        const CCountry* country = tag.GetCountry();
        // True when some province beside the one being left is in play and held by a country the
        // route's owner is at war with. Provinces without a valid controller and the owner's own
        // do not count.
        bool enemyShore = false;
        for (const SAdjacency& around : here.GetTemplate()->GetAdjacencies())
        {
            const CProvince* p = map.GetProvince(around.m_Neighbour);
            enemyShore = enemyShore || (p != nullptr && p->GetTemplate()->IsInPlay() && p->GetController().IsValid() &&
                                        !(p->GetController() == tag) && country->IsAtWarWith(p->GetController(), p));
        }
        if (enemyShore)
        {
            // Without a naval base of at least size 1 here, the enemy shore makes the step eight
            // times as dear. An air base counts only on top of such a naval base.
            std::int64_t t = 8000;
            const CProvinceBuilding* naval = here.GetNavalBaseBuilding();
            if (naval != nullptr && naval->GetCurrentSize() >= CFixedPoint(1))
            {
                // With a naval base of raw size 3000 the factor is 13000 + 6000 = 19000, nineteen
                // times the cost. An air base of raw size 2000 adds 5000 + 4000, giving 28000.
                t = 13000 + 2 * std::int64_t{naval->GetCurrentSize().GetRaw()};
                const CProvinceBuilding* air = here.GetAirBaseBuilding();
                if (air != nullptr && air->GetCurrentSize().GetRaw() > 0)
                    t += 5000 + 2 * std::int64_t{air->GetCurrentSize().GetRaw()};
            }
            // Multiplies on top of the attack factor: a cost of 100 after a recent attack is 500,
            // and an enemy shore without a base raises that to 4000.
            cost = ScaleDown(cost, t);
        }
        return cost;
    };
}

FStep CountryRule(const CCountry& country, const CProvince& goal, bool coastal)
{
    // Decided once for the whole search. A land search towards a goal owned by an enemy has each
    // of its steps refused, while a coastal search does not ask who owns the goal.
    const bool open = coastal || !country.IsAtWarWith(goal.GetOwner(), nullptr);
    return [&country, coastal, open](const CProvince& here, const SAdjacency& record,
                                     const CProvince& neighbour) -> std::optional<std::int64_t> {
        // In a coastal search a step may lead into the sea but none leads out of it, so a sea
        // province can only be the last one on the path.
        if (record.m_Type == ADJACENCY_IMPASSABLE || !open || (coastal && !IsLand(here)) ||
            !country.CanEnterProvince(neighbour, true))
            return std::nullopt;
        return record.m_Cost;
    };
}

struct SSearch
{
    // Index into the list in Finder, from 0 to 4.
    int m_Finder;
    const CUnit* m_Unit;
    const CProvince* m_Start;
    const CProvince* m_Goal;
    bool m_KeepStart;
};

struct SResult
{
    bool m_Found;
    std::vector<int> m_Path;
    bool operator==(const SResult&) const = default;
};

// Hands out one shared finder for each index. The objects are function statics, which C++
// initialises once even when several threads arrive together, as the threaded test may do. Tests
// name finders by these numbers, for example 0, 3 and 4 for the fleet basins, so reordering the
// list changes what they check.
const CPathFind& Finder(int index)
{
    static const CPathFind plain;
    static const CSafePathFind safe;
    static const CVerySafePathFind verySafe;
    static const CPlannedPathFind planned;
    static const CSafeNavalPathFind naval;
    static const CPathFind* const finders[] = {&plain, &safe, &verySafe, &planned, &naval};
    return *finders[index];
}

// Called from several threads with the same searches. Each call reads the list and writes only to
// its own results, so the callers share nothing they change here.
std::vector<SResult> RunAll(const std::vector<SSearch>& searches)
{
    std::vector<SResult> results;
    for (const SSearch& search : searches)
    {
        SResult result;
        result.m_Found = CPathFind::FindPath(Finder(search.m_Finder), search.m_Unit, search.m_Start, search.m_Goal,
                                             result.m_Path, search.m_KeepStart);
        results.push_back(std::move(result));
    }
    return results;
}
} // namespace

// Loads a world, enters the game and gives the countries units, then lets the tests spoil it
// through StartWar and MakeHostile. The lists hold plain pointers to objects owned by the game
// state and the countries. The tests draw from one seeded generator in a fixed order, so inserting
// a draw anywhere changes all the random choices after it.
class PathFindWorldTest : public LoadedWorldTest
{
protected:
    void BeforeLoad() override { CIdRegistry::GetInstance().SetMachineId(0, 1); }
    void SetUp() override
    {
        LoadedWorldTest::SetUp();
        // A failed ASSERT in the base class returns only from the base's own SetUp, so this one
        // has to stop by itself before touching a world that may not be loaded.
        if (HasFatalFailure())
            return;
        CCurrentGameState& state = CCurrentGameState::Get();
        // Entering the game builds the owner areas that armies need.
        state.ResetForNewGame();
        state.EnterGame();
        // Rebels and empty slots are left out, so the wars and captures below fall between
        // ordinary countries. Province 0 and provinces without a template are skipped in the same
        // way, which lets the tests use GetTemplate without asking.
        for (CCountry* country : state.GetCountries())
            if (country != nullptr && country->GetTag().IsValid() && !country->GetTag().IsRebel())
                m_Countries.push_back(country);
        for (CProvince* province : state.GetProvinces())
            if (province != nullptr && province->GetProvinceID() > 0 && province->GetTemplate() != nullptr)
                m_Provinces.push_back(province);
        // Three countries are the least the rule tests can work with: one side, its enemy, and one
        // that fights nobody.
        ASSERT_GE(m_Countries.size(), 3u);
        MakeUnits();
        // Also catches a failed ASSERT inside MakeUnits, which returns from that function but not
        // from this one.
        ASSERT_FALSE(m_Armies.empty());
        ASSERT_FALSE(m_Fleets.empty());
        ASSERT_FALSE(m_Airs.empty());
    }

    // Three units of each kind for every country, of one to three sub-units
    // of the world's first type of the kind, armies and air units on land,
    // fleets at sea.
    void MakeUnits()
    {
        const CSubUnitDefinition* land = nullptr;
        const CSubUnitDefinition* naval = nullptr;
        const CSubUnitDefinition* air = nullptr;
        for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        {
            // Keeps the first match: once a type is set, the condition is false and the variable
            // is assigned to itself.
            land = land == nullptr && type->IsLand() ? type : land;
            naval = naval == nullptr && type->IsNaval() ? type : naval;
            air = air == nullptr && type->IsAir() ? type : air;
        }
        ASSERT_TRUE(land != nullptr && naval != nullptr && air != nullptr);
        std::vector<CProvince*> lands;
        std::vector<CProvince*> seas;
        for (CProvince* province : m_Provinces)
            (IsLand(*province) ? lands : seas).push_back(province);
        ASSERT_FALSE(lands.empty() || seas.empty());
        // Counts on across the countries, so units spread over the map. The strides 7, 5 and 3
        // wrap round the lists: with 30 land provinces the seventh army, next = 6, stands in
        // number 42 % 30 = 12.
        std::size_t next = 0;
        for (CCountry* country : m_Countries)
            for (int i = 0; i < 3; ++i, ++next)
            {
                m_Armies.push_back(&Make(*country, LEVEL_DIVISION, *land, *lands[next * 7 % lands.size()], i + 1));
                m_Fleets.push_back(&Make(*country, LEVEL_NAVY, *naval, *seas[next * 5 % seas.size()], i + 1));
                m_Airs.push_back(&Make(*country, LEVEL_AIR, *air, *lands[next * 3 % lands.size()], i + 1));
            }
    }
    // Builds a unit of the given level with the matching class of sub-unit; any level other than
    // navy or air gets regiments. Ownership moves to the country's units, and the returned
    // reference is what the fixture stores as a plain pointer.
    static CUnit& Make(CCountry& country, int level, const CSubUnitDefinition& type, CProvince& where, int count)
    {
        std::unique_ptr<CUnit> unit = CUnit::Create(level);
        unit->SetOwner(country.GetTag());
        for (int i = 0; i < count; ++i)
        {
            std::unique_ptr<CSubUnit> subUnit;
            if (level == LEVEL_NAVY)
                subUnit = std::make_unique<CShip>();
            else if (level == LEVEL_AIR)
                subUnit = std::make_unique<CWing>();
            else
                subUnit = std::make_unique<CRegiment>();
            subUnit->SetDefinition(type);
            unit->AddSubUnit(std::move(subUnit));
        }
        unit->RecalculateStats(false);
        unit->SetLocation(&where);
        return country.GetUnits().Add(std::move(unit));
    }

    void StartWar(CCountry& attacker, CCountry& defender)
    {
        CWar* war = new CWar;
        CCurrentGameState::Get().AddActiveWar(war);
        // Both sides join before either country refreshes its war status, so that each refresh
        // sees the complete war.
        war->AddAttacker(false, false, attacker.GetTag());
        war->AddDefender(false, false, defender.GetTag());
        attacker.UpdateWarStatus(false, false);
        defender.UpdateWarStatus(false, false);
    }

    // Wars between neighbours in the country list, enemy controllers, access,
    // intelligence, fleets moved onto the straits and out to sea, and a few
    // provinces out of play.
    void MakeHostile(std::mt19937& random)
    {
        // Takes pairs and leaves every third country out of these wars: with eight countries the
        // pairs are 0 and 1, 3 and 4, 6 and 7, and countries 2 and 5 stay out. The bound i + 1
        // keeps a last country without a partner from being paired.
        for (std::size_t i = 0; i + 1 < m_Countries.size(); i += 3)
            StartWar(*m_Countries[i], *m_Countries[i + 1]);
        // Gives an index from 0 to size - 1. The size must not be zero, since the subtraction
        // would wrap round to the largest value; that is why the callers check lists that could be
        // empty.
        const auto pick = [&random](std::size_t size) {
            return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
        };
        std::vector<CProvince*> seas;
        std::vector<CProvince*> straits;
        for (CProvince* province : m_Provinces)
        {
            if (!IsLand(*province))
                seas.push_back(province);
            for (const SAdjacency& record : province->GetTemplate()->GetAdjacencies())
                if (record.m_Through != 0)
                    straits.push_back(CMap::GetInstance()->GetProvince(record.m_Through));
        }
        for (CProvince* province : m_Provinces)
        {
            // The draw happens only for land, because the test for land comes first. About one
            // land province in six gets a random controller, which may be the one it already has.
            if (IsLand(*province) && pick(6) == 0)
                province->ChangeController(m_Countries[pick(m_Countries.size())]->GetTag());
            if (pick(40) == 0)
                province->GetTemplate()->SetInPlay(false);
            // Levels 0 to 3, so searches meet both provinces where the unit's owner can see what
            // stands there and provinces where it cannot.
            for (CCountry* country : m_Countries)
                province->SetIntelLevel(country->GetTag(), static_cast<int>(pick(4)));
        }
        for (CCountry* country : m_Countries)
            for (CCountry* other : m_Countries)
                if (CDiplomacyStatus* relation = country->GetRelation(other->GetTag().GetIndex()))
                    relation->SetMilitaryAccess(pick(4) == 0);
        for (CUnit* fleet : m_Fleets)
        {
            // A third of the fleets go to a strait, a third to a random sea, and a third stay
            // where they were made. A fifth of all fleets retreat, which matters because a
            // retreating fleet does not block a strait.
            const int where = static_cast<int>(pick(3));
            if (where == 0 && !straits.empty())
                fleet->SetLocation(straits[pick(straits.size())]);
            else if (where == 1 && !seas.empty())
                fleet->SetLocation(seas[pick(seas.size())]);
            fleet->SetRetreating(pick(5) == 0);
        }
        for (CUnit* army : m_Armies)
            if (pick(4) == 0)
                army->SetSupplies(CFixedPoint());
    }

    std::vector<SSearch> MakeSearches(std::mt19937& random, int count) const
    {
        const auto pick = [&random](std::size_t size) {
            return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
        };
        // The kind changes with each search and the finder after every three, so fifteen searches
        // in a row cover each pair of kind and finder once. Search 7, for example, is a fleet (7 %
        // 3 = 1) with finder 7 / 3 % 5 = 2.
        const std::vector<CUnit*>* kinds[] = {&m_Armies, &m_Fleets, &m_Airs};
        std::vector<SSearch> searches;
        for (int i = 0; i < count; ++i)
        {
            const std::vector<CUnit*>& units = *kinds[i % 3];
            const CUnit* unit = units[pick(units.size())];
            const CProvince* start = pick(2) == 0 ? unit->GetLocation() : m_Provinces[pick(m_Provinces.size())];
            // The elements of a braced list are evaluated from left to right, so the goal is drawn
            // before the choice of keeping the start and the sequence stays repeatable.
            searches.push_back({static_cast<int>(i / 3 % 5), unit, start, m_Provinces[pick(m_Provinces.size())],
                                pick(4) == 0});
        }
        return searches;
    }

    std::vector<CCountry*> m_Countries;
    std::vector<CProvince*> m_Provinces;
    std::vector<CUnit*> m_Armies;
    std::vector<CUnit*> m_Fleets;
    std::vector<CUnit*> m_Airs;
};

TEST_P(PathFindWorldTest, EveryFinderAgreesWithTheSearchAsFirstWritten)
{
    std::mt19937 random(42);
    MakeHostile(random);
    const std::vector<SSearch> searches = MakeSearches(random, GetParam() == EWorldSize::TINY ? 6000 : 1500);
    // All searches run before the first comparison, so whatever an earlier search may leave behind
    // is in place for the later ones, which must still match the reference.
    const std::vector<SResult> results = RunAll(searches);
    int found[5] = {};
    int byKind[3] = {};
    for (std::size_t i = 0; i < searches.size(); ++i)
    {
        const SSearch& search = searches[i];
        SResult expected;
        expected.m_Found = ReferenceFindPath(Finder(search.m_Finder), search.m_Unit, search.m_Start, search.m_Goal,
                                             expected.m_Path, search.m_KeepStart);
        ASSERT_EQ(results[i], expected) << "search " << i << " finder " << search.m_Finder << " from "
                                        << search.m_Start->GetProvinceID() << " to "
                                        << search.m_Goal->GetProvinceID();
        // Paths of a single step or none are not counted, since they would say little about the
        // order in which the search expands provinces.
        found[search.m_Finder] += results[i].m_Found && results[i].m_Path.size() > 1 ? 1 : 0;
        byKind[i % 3] += results[i].m_Found && results[i].m_Path.size() > 1 ? 1 : 0;
    }
    // Every finder and every kind of unit found some paths of more than one step.
    for (const int count : found)
        EXPECT_GT(count, 0);
    for (const int count : byKind)
        EXPECT_GT(count, 0);

    // The same searches on four threads at once give the same results.
    std::vector<std::vector<SResult>> threaded(4);
    // The vector of results is given its full size beforehand, so the element each thread writes
    // to does not move. The checks come after the joins, and the threads only compute.
    std::vector<std::thread> threads;
    for (std::vector<SResult>& out : threaded)
        threads.emplace_back([&out, &searches] { out = RunAll(searches); });
    for (std::thread& thread : threads)
        thread.join();
    for (const std::vector<SResult>& out : threaded)
        EXPECT_TRUE(out == results);
}

// A fleet's goal in another fleet basin than its start is never reached by
// the finders that keep fleets to the port steps, however hostile the map;
// the basins still let through every search that finds its goal.
TEST_P(PathFindWorldTest, FleetsNeverReachAnotherBasin)
{
    std::mt19937 random(7);
    MakeHostile(random);
    const auto pick = [&random](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    // Both counters guard against an empty test: without pairs in different basins, or without any
    // real path, the check inside the loop would hold trivially.
    int apart = 0;
    int reached = 0;
    for (int i = 0; i < 900; ++i)
    {
        const CUnit* fleet = m_Fleets[pick(m_Fleets.size())];
        const CProvince* start = pick(2) == 0 ? fleet->GetLocation() : m_Provinces[pick(m_Provinces.size())];
        const CProvince* goal = m_Provinces[pick(m_Provinces.size())];
        const bool mayReach = CPathFind::CanFleetEverReach(*fleet, *start, *goal);
        apart += mayReach ? 0 : 1;
        // These are the plain, the planned and the naval finder. The other two are left out of the
        // claim.
        for (const int finder : {0, 3, 4})
        {
            std::vector<int> path;
            const bool found = CPathFind::FindPath(Finder(finder), fleet, start, goal, path);
            reached += found && path.size() > 1 ? 1 : 0;
            // Checked in one direction only. A goal that may be reached can still be cut off by
            // closed straits or provinces out of play, so not finding it then is no error.
            if (!mayReach)
                ASSERT_FALSE(found) << "finder " << finder << " from " << start->GetProvinceID() << " to "
                                    << goal->GetProvinceID();
        }
    }
    EXPECT_GT(apart, 0);
    EXPECT_GT(reached, 0);
    // Only fleets are kept to basins.
    EXPECT_TRUE(CPathFind::CanFleetEverReach(*m_Armies.front(), *m_Provinces.front(), *m_Provinces.back()));
}

// Captures between rounds of searches: each round's paths are those of the
// search as first written on the map as it then stands, whichever of the
// searching units' enemies, friends or neutrals takes the provinces.
TEST_P(PathFindWorldTest, SearchesFollowCapturesBetweenRounds)
{
    std::mt19937 random(11);
    MakeHostile(random);
    const auto pick = [&random](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    for (int round = 0; round < 4; ++round)
    {
        // The captures add up from round to round, so anything the search remembers from the
        // previous map would show as a difference. The 300 searches go through each pair of unit
        // kind and finder twenty times.
        for (CProvince* province : m_Provinces)
            if (IsLand(*province) && pick(4) == 0)
                province->ChangeController(m_Countries[pick(m_Countries.size())]->GetTag());
        const std::vector<SSearch> searches = MakeSearches(random, 300);
        const std::vector<SResult> results = RunAll(searches);
        for (std::size_t i = 0; i < searches.size(); ++i)
        {
            const SSearch& search = searches[i];
            SResult expected;
            expected.m_Found = ReferenceFindPath(Finder(search.m_Finder), search.m_Unit, search.m_Start,
                                                 search.m_Goal, expected.m_Path, search.m_KeepStart);
            ASSERT_EQ(results[i], expected) << "round " << round << " search " << i << " finder "
                                            << search.m_Finder;
        }
    }
}

// One unit searches again after its owner's access to every country flips
// and after a war it starts, and, for an army, after its supplies run out or come back: each search answers
// as the map and the unit then stand, not as an earlier search found them.
TEST_P(PathFindWorldTest, SearchesFollowRelationsAndSuppliesBetweenSearches)
{
    std::mt19937 random(31);
    MakeHostile(random);
    const auto pick = [&random](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    // Armies appear twice, so half of the rounds test them; they are the units whose supplies
    // change.
    const std::vector<CUnit*>* kinds[] = {&m_Armies, &m_Armies, &m_Fleets, &m_Airs};
    for (int round = 0; round < 120; ++round)
    {
        const std::vector<CUnit*>& units = *kinds[round % 4];
        CUnit& unit = *units[pick(units.size())];
        CCountry& owner = *unit.GetOwner().GetCountry();
        const int finder = static_cast<int>(pick(5));
        const CProvince* goal = m_Provinces[pick(m_Provinces.size())];
        // The goal, the finder and the unit's place stay the same within a round. Only relations,
        // wars and supplies change between its three searches, so a difference points to something
        // remembered about those.
        for (int search = 0; search < 3; ++search)
        {
            SResult got;
            got.m_Found = CPathFind::FindPath(Finder(finder), &unit, unit.GetLocation(), goal, got.m_Path);
            SResult expected;
            expected.m_Found = ReferenceFindPath(Finder(finder), &unit, unit.GetLocation(), goal, expected.m_Path, false);
            ASSERT_EQ(got, expected) << "round " << round << " search " << search << " finder " << finder;
            // Flips each relation after each search, so the second search sees the opposite access
            // and the third sees that of the first again, though perhaps with a new war or other
            // supplies.
            for (CCountry* other : m_Countries)
                if (CDiplomacyStatus* relation = owner.GetRelation(other->GetTag().GetIndex()))
                    relation->SetMilitaryAccess(!relation->HasMilitaryAccess());
            if (pick(4) == 0)
            {
                CCountry& other = *m_Countries[pick(m_Countries.size())];
                // Skips the owner itself and countries it already fights, so that a call to
                // StartWar really changes something.
                if (&other != &owner && !owner.IsEnemy(other.GetTag()))
                    StartWar(owner, other);
            }
            // The army's second search runs without supplies and its third with them. The last
            // assignment takes them away again, so an army drawn in a later round starts empty.
            if (unit.AsArmy() != nullptr)
                unit.SetSupplies(search % 2 == 0 ? CFixedPoint() : CFixedPoint(1));
        }
    }
}

namespace
{
// Retreating fleets take no army aboard, so that armies keep to land.
void KeepArmiesAshore(const std::vector<CUnit*>& fleets, bool ashore)
{
    for (CUnit* fleet : fleets)
        fleet->SetRetreating(ashore);
}
} // namespace

// Safe army searches ruled out at once on the owner areas: never one that
// the search as first written finds, as captures, wars and access change
// what the armies may enter between rounds and as fleets at sea become able
// to take armies aboard; enough are ruled out to matter.
TEST_P(PathFindWorldTest, SafeArmySearchesRuledOutOnlyWhenNoneCouldReach)
{
    std::mt19937 random(23);
    MakeHostile(random);
    KeepArmiesAshore(m_Fleets, true);
    const auto pick = [&random](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    std::vector<const CProvince*> lands;
    for (const CProvince* province : m_Provinces)
        if (IsLand(*province))
            lands.push_back(province);
    const CVerySafePathFind finder;
    const auto capture = [&] {
        for (CProvince* province : m_Provinces)
            if (IsLand(*province) && pick(5) == 0)
                province->ChangeController(m_Countries[pick(m_Countries.size())]->GetTag());
    };
    const auto reshuffle = [&] {
        StartWar(*m_Countries[pick(m_Countries.size())], *m_Countries[pick(m_Countries.size())]);
        for (CCountry* country : m_Countries)
            for (CCountry* other : m_Countries)
                if (CDiplomacyStatus* relation = country->GetRelation(other->GetTag().GetIndex()))
                    relation->SetMilitaryAccess(pick(3) == 0);
    };
    // One change before each round of 400 searches: nothing, captures, a new war with fresh
    // access, captures again, and last the fleets ready to take armies aboard. The order matters,
    // as the changes pile up and the sea opens only at the end.
    const std::function<void()> changes[] = {[] {}, capture, reshuffle, capture,
                                             [this] { KeepArmiesAshore(m_Fleets, false); }};
    int ruledOut = 0;
    int found = 0;
    for (std::size_t round = 0; round < std::size(changes); ++round)
    {
        changes[round]();
        for (int i = 0; i < 400; ++i)
        {
            const CUnit& army = *m_Armies[pick(m_Armies.size())];
            const CProvince& start = pick(3) == 0 ? *lands[pick(lands.size())] : *army.GetLocation();
            const CProvince& goal = *lands[pick(lands.size())];
            std::vector<int> path;
            std::vector<int> expected;
            const bool reached = ReferenceFindPath(finder, &army, &start, &goal, expected, false);
            // MayReach is asked directly as well as through FindPath, which makes it possible to
            // count how often the early answer applies and to name the round where it is wrong.
            const bool ruled = !finder.MayReach(army, start, goal);
            // Only ruling out a goal that can be reached is an error. A goal that is not ruled out
            // and still not found merely costs a full search.
            ASSERT_FALSE(ruled && reached) << "round " << round << " from " << start.GetProvinceID() << " to "
                                           << goal.GetProvinceID();
            ASSERT_EQ(CPathFind::FindPath(finder, &army, &start, &goal, path), reached);
            ASSERT_EQ(path, expected);
            ruledOut += ruled ? 1 : 0;
            found += reached ? 1 : 0;
        }
    }
    // Without any goals ruled out the test would not exercise the early answer, and without any
    // found it could not show that good goals survive it.
    EXPECT_GT(ruledOut, 0);
    EXPECT_GT(found, 0);
}

// A coastal army's goal ruled out: while checked, the search runs all the
// same and answers as it finds, counted as checked and not as wrong; once a
// fleet of the owner's that could take the army aboard lies beside it, the
// goal is no longer ruled out.
TEST_P(PathFindWorldTest, EarlyAnswerCheckedAndOpenedByShips)
{
    std::mt19937 random(5);
    MakeHostile(random);
    KeepArmiesAshore(m_Fleets, true);
    const CVerySafePathFind finder;
    const CMap& map = *CMap::GetInstance();
    const CUnit* army = nullptr;
    const CProvince* goal = nullptr;
    CProvince* sea = nullptr;
    // Looks for an army beside a sea in play and a land goal it could enter but not get to. Asking
    // CanEnter for the goal means the goal is ruled out for want of a way there, not because it is
    // closed itself. The repeated test of army against null keeps the first match, as the loops do
    // not break.
    for (const CUnit* candidate : m_Armies)
        for (const SAdjacency& record : candidate->GetLocation()->GetTemplate()->GetAdjacencies())
            if (CProvince* beside = map.GetProvince(record.m_Neighbour);
                army == nullptr && beside != nullptr && !IsLand(*beside) &&
                beside->GetTemplate()->IsInPlay())
                for (const CProvince* province : m_Provinces)
                    if (army == nullptr && IsLand(*province) && candidate->CanEnter(*province) &&
                        !finder.MayReach(*candidate, *candidate->GetLocation(), *province))
                    {
                        army = candidate;
                        goal = province;
                        sea = beside;
                    }
    ASSERT_NE(army, nullptr);
    // The counters are static and may already hold counts from earlier searches, so the test
    // compares with their values from just before.
    const std::uint64_t checked = CPathFind::GetCheckedEarlyAnswers();
    const std::uint64_t wrong = CPathFind::GetWrongEarlyAnswers();
    // The 99 shows whether the search empties the path on failure: if it were left alone, the
    // check for an empty path would fail.
    std::vector<int> path{99};
    // The switch is static and would affect later searches too, so it is on for exactly one call.
    CPathFind::SetCheckingEarlyAnswers(true);
    const bool found = CPathFind::FindPath(finder, army, army->GetLocation(), goal, path);
    CPathFind::SetCheckingEarlyAnswers(false);
    EXPECT_FALSE(found);
    EXPECT_TRUE(path.empty());
    EXPECT_EQ(CPathFind::GetCheckedEarlyAnswers(), checked + 1);
    EXPECT_EQ(CPathFind::GetWrongEarlyAnswers(), wrong);

    // MakeUnits gave each country three fleets, so the army's owner has one to move.
    const auto own = std::find_if(m_Fleets.begin(), m_Fleets.end(),
                                  [army](const CUnit* fleet) { return fleet->GetOwner() == army->GetOwner(); });
    ASSERT_NE(own, m_Fleets.end());
    (*own)->SetLocation(sea);
    (*own)->SetRetreating(false);
    ASSERT_TRUE(army->CanEnter(*sea));
    // Being possible is all that is claimed here. Whether the path exists is left to the
    // comparison with the reference, which may find one or not.
    EXPECT_TRUE(finder.MayReach(*army, *army->GetLocation(), *goal));
    std::vector<int> expected;
    EXPECT_EQ(CPathFind::FindPath(finder, army, army->GetLocation(), goal, path),
              ReferenceFindPath(finder, army, army->GetLocation(), goal, expected, false));
    EXPECT_EQ(path, expected);
}

TEST_P(PathFindWorldTest, CountryAndConvoySearchesAgreeWithTheTreeHeap)
{
    std::mt19937 random(7);
    MakeHostile(random);
    const auto pick = [&random](std::size_t size) {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
    };
    std::vector<CProvince*> ports;
    for (CProvince* province : m_Provinces)
        if (IsLand(*province) && province->GetTemplate()->GetPortSeaZone() != 0)
            ports.push_back(province);
    ASSERT_FALSE(ports.empty());
    // Recent attacks on a few sea provinces.
    for (CProvince* province : m_Provinces)
        if (!IsLand(*province) && pick(5) == 0)
            province->SetLastConvoyAttack(CCurrentGameState::Get().GetDate());
    int found[3] = {};
    const int count = GetParam() == EWorldSize::TINY ? 3000 : 900;
    for (int i = 0; i < count; ++i)
    {
        const CCountry& country = *m_Countries[pick(m_Countries.size())];
        // Kind 0 is a land path, 1 a coastal path and 2 a convoy route, taken in turn so that each
        // gets a third of the searches.
        const int kind = i % 3;
        const std::vector<CProvince*>& ends = kind == 2 ? ports : m_Provinces;
        const CProvince& start = *ends[pick(ends.size())];
        const CProvince& goal = *ends[pick(ends.size())];
        std::vector<int> path;
        std::vector<int> expected;
        bool ours = false;
        bool reference = false;
        if (kind == 2)
        {
            ours = CConvoy::FindRoute(start, goal, path, country.GetTag());
            reference = ReferenceHeapPath(start, goal, ConvoyRule(start, goal, country.GetTag()), expected);
        }
        else
        {
            ours = kind == 0 ? CCountry::FindLandPath(country.GetTag(), start, goal, path)
                             : CCountry::FindCoastalPath(country.GetTag(), start, goal, path);
            // The goal is tested ahead of the search because a start equal to the goal is found
            // without a single step, and the step rule would then not be asked at all.
            reference = country.CanEnterProvince(goal, true) &&
                        ReferenceHeapPath(start, goal, CountryRule(country, goal, kind == 1), expected);
        }
        ASSERT_EQ(ours, reference) << "search " << i << " kind " << kind;
        // The paths are compared only on success; for a failed search just the result has to
        // agree.
        if (ours)
            ASSERT_EQ(path, expected) << "search " << i << " kind " << kind;
        found[kind] += ours && path.size() > 1 ? 1 : 0;
    }
    for (const int n : found)
        EXPECT_GT(n, 0);
}

INSTANTIATE_TEST_SUITE_P(Worlds, PathFindWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);

// With many equal estimates, the array heap pops the nodes in exactly the
// order of the tree of nodes: its ties are the tree's.
TEST(ProvincePathHeap, PopsInTheTreeOrderAmongEqualEstimates)
{
    std::mt19937 random(3);
    std::vector<STreeNode> tree;
    std::vector<CProvincePathNode> nodes;
    tree.reserve(4000);
    // Room for one node per step, the most the loop can add. The array heap stores pointers to
    // these nodes, and a reallocation would leave them dangling.
    nodes.reserve(4000);
    CTreeHeap expected(tree);
    CDynamicHeap<CProvincePathNode, &CProvincePathNode::m_Estimate> heap;
    for (int step = 0; step < 4000; ++step)
    {
        // Two steps in three insert, so the heaps grow to hold many nodes. An early pop may meet
        // an empty heap, where both have to answer with nothing.
        if (random() % 3 != 0)
        {
            // Only four different estimates, 0 to 3, so most of the order is decided by ties.
            const auto estimate = static_cast<std::int64_t>(random() % 4);
            tree.push_back({estimate, 0, static_cast<int>(tree.size()), -1});
            // The cost field carries the node's index here. It plays no part in the order and lets
            // the popped node be matched with the index from the tree.
            nodes.push_back({nullptr, estimate, static_cast<std::int64_t>(nodes.size()), nullptr});
            expected.Push(static_cast<int>(tree.size() - 1));
            heap.Insert(&nodes.back());
            continue;
        }
        const std::optional<int> want = expected.Pop();
        const CProvincePathNode* got = heap.Pop();
        ASSERT_EQ(want.has_value(), got != nullptr) << step;
        if (got != nullptr)
            ASSERT_EQ(got->m_Cost, *want) << step;
    }
}

// The default world has land provinces free of units and without ports.
class PathFindRulesTest : public PathFindWorldTest
{
};

// The finders' rules case by case, on records made for the case: X fights
// E; C fights no one.
TEST_P(PathFindRulesTest, FinderRules)
{
    CCountry& x = *m_Countries[0];
    CCountry& e = *m_Countries[1];
    CCountry& c = *m_Countries[2];
    StartWar(x, e);
    std::vector<CProvince*> lands;
    std::vector<CProvince*> seas;
    // Only land without units is taken, so the units made below are the ones that decide the
    // results.
    for (CProvince* province : m_Provinces)
        if (!IsLand(*province))
            seas.push_back(province);
        else if (province->GetOwnerArea().IsValid() && province->GetUnits().IsEmpty())
            lands.push_back(province);
    ASSERT_GE(lands.size(), 3u);
    ASSERT_GE(seas.size(), 2u);
    CProvince& a = *lands[0];
    CProvince& b = *lands[1];
    CProvince& t = *lands[2];
    // All three start in X's hands; the cases below change one controller or unit at a time and
    // often put it back, so their order matters.
    for (CProvince* province : {&a, &b, &t})
        province->ChangeController(x.GetTag());
    const CSubUnitDefinition* land = nullptr;
    const CSubUnitDefinition* air = nullptr;
    const CSubUnitDefinition* naval = nullptr;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
    {
        land = land == nullptr && type->IsLand() ? type : land;
        air = air == nullptr && type->IsAir() ? type : air;
        naval = naval == nullptr && type->IsNaval() ? type : naval;
    }
    CUnit& army = Make(x, LEVEL_DIVISION, *land, a, 1);
    CUnit& plane = Make(x, LEVEL_AIR, *air, a, 1);
    const CPathFind plain;

    // Crossings: a land crossing held by an enemy, a sea crossing holding an
    // enemy fleet that does not retreat; air units fly over.
    const SAdjacency strait{ADJACENCY_SEA, b.GetProvinceID(), t.GetProvinceID(), 1000, 0};
    EXPECT_FALSE(CPathFind::IsCrossingBlocked(strait, &army));
    t.ChangeController(e.GetTag());
    EXPECT_TRUE(CPathFind::IsCrossingBlocked(strait, &army));
    EXPECT_FALSE(CPathFind::IsCrossingBlocked(strait, &plane));
    // A crossed province counts only in a sea record: the same enemy-held province in an ordinary
    // record blocks nothing.
    EXPECT_FALSE(CPathFind::IsCrossingBlocked(SAdjacency{ADJACENCY_NONE, b.GetProvinceID(), t.GetProvinceID(), 0, 0},
                                              &army));
    EXPECT_FALSE(CPathFind::IsCrossingBlocked(strait, nullptr));
    EXPECT_FALSE(plain.CanEnter(army, b, a, b, strait));
    t.ChangeController(c.GetTag());
    EXPECT_FALSE(CPathFind::IsCrossingBlocked(strait, &army));
    CProvince& sea = *seas[0];
    const SAdjacency seaStrait{ADJACENCY_SEA, b.GetProvinceID(), sea.GetProvinceID(), 1000, 0};
    // The units are copied to a list first, because moving one out of the province changes the
    // collection being walked.
    std::vector<CUnit*> present;
    for (CUnit* unit : sea.GetUnits())
        present.push_back(unit);
    for (CUnit* unit : present)
        unit->SetLocation(&b);
    EXPECT_FALSE(CPathFind::IsCrossingBlocked(seaStrait, &army));
    CUnit& friendly = Make(c, LEVEL_NAVY, *naval, sea, 1);
    EXPECT_FALSE(CPathFind::IsCrossingBlocked(seaStrait, &army));
    CUnit& enemy = Make(e, LEVEL_NAVY, *naval, sea, 1);
    EXPECT_TRUE(CPathFind::IsCrossingBlocked(seaStrait, &army));
    enemy.SetRetreating(true);
    EXPECT_FALSE(CPathFind::IsCrossingBlocked(seaStrait, &army));
    // Both fleets go to b, so the cost cases that follow find enemy units there for the
    // intelligence to see.
    enemy.SetLocation(&b);
    friendly.SetLocation(&b);

    // The step's cost: an enemy province a tenth more, double where our
    // intelligence sees units in it.
    const SAdjacency step{ADJACENCY_NONE, b.GetProvinceID(), 0, 1000, 0};
    EXPECT_EQ(plain.GetCost(army, a, step, b), 1000);
    b.ChangeController(e.GetTag());
    b.SetIntelLevel(x.GetTag(), 1);
    // A tenth more: 1000 + 100. At level 1 the units in b do not count yet; at level 2 they do,
    // and the step costs 2 * 1000 instead.
    EXPECT_EQ(plain.GetCost(army, a, step, b), 1100);
    b.SetIntelLevel(x.GetTag(), 2);
    EXPECT_EQ(plain.GetCost(army, a, step, b), 2000);
    const SAdjacency far{ADJACENCY_NONE, b.GetProvinceID(), 0, 2000000000, 0};
    // Doubling 2000000000 gives 4000000000, above the largest 32-bit value of 2147483647, so the
    // cost is expected to stop there.
    EXPECT_EQ(plain.GetCost(army, a, far, b), INT32_MAX);

    // Military access through a country that does not fight our enemy keeps
    // the army from stepping on into the enemy.
    army.SetSupplies(CFixedPoint(1));
    army.SetFuel(CFixedPoint(1));
    a.ChangeController(c.GetTag());
    // The answer without access is only recorded, to show afterwards that taking the access away
    // brings back the same answer.
    const bool without = plain.CanEnter(army, b, a, b, step);
    x.GetRelation(c.GetTag().GetIndex())->SetMilitaryAccess(true);
    EXPECT_FALSE(plain.CanEnter(army, b, a, b, step));
    x.GetRelation(c.GetTag().GetIndex())->SetMilitaryAccess(false);
    EXPECT_EQ(plain.CanEnter(army, b, a, b, step), without);
    a.ChangeController(x.GetTag());

    // The very safe finder keeps an army out of enemy provinces on the way
    // but not out of its goal; the safe one out of stronger enemies.
    const CVerySafePathFind verySafe;
    // The second argument is the goal, the third the province left and the fourth the one entered:
    // here b is a stop on the way to t, and in the next line it is the goal.
    EXPECT_FALSE(verySafe.CanEnter(army, t, a, b, step));
    EXPECT_EQ(verySafe.CanEnter(army, b, a, b, step), plain.CanEnter(army, b, a, b, step));
    b.ChangeController(x.GetTag());
    const CSafePathFind safe;
    ASSERT_TRUE(plain.CanEnter(army, t, a, b, step));
    EXPECT_TRUE(safe.CanEnter(army, t, a, b, step));
    // Three enemy sub-units against the army's one. Since X controls b by now, the very safe
    // finder, which goes by the controller, still lets the army through.
    Make(e, LEVEL_DIVISION, *land, b, 3);
    EXPECT_FALSE(safe.CanEnter(army, t, a, b, step));
    EXPECT_TRUE(safe.CanEnter(army, b, a, b, step));
    EXPECT_TRUE(verySafe.CanEnter(army, t, a, b, step));

    // A start that is the goal: found at once, the start kept only on request.
    std::vector<int> path{99};
    EXPECT_TRUE(CPathFind::FindPath(plain, &army, &a, &a, path));
    EXPECT_TRUE(path.empty());
    EXPECT_TRUE(CPathFind::FindPath(plain, &army, &a, &a, path, true));
    EXPECT_EQ(path, std::vector<int>{a.GetProvinceID()});
    path = {99};
    // Without a unit the search gives up before touching the path, so the 99 stays. Other failed
    // searches leave the path empty.
    EXPECT_FALSE(CPathFind::FindPath(plain, nullptr, &a, &a, path));
    EXPECT_EQ(path, std::vector<int>{99});

    // A fleet in port leaves only into its port's sea; no fleet sails over land.
    CProvince* port = nullptr;
    for (CProvince* province : lands)
        port = port == nullptr && province->GetTemplate()->GetPortSeaZone() != 0 ? province : port;
    ASSERT_NE(port, nullptr);
    CProvince& portSea = *CUnit::FindProvince(port->GetTemplate()->GetPortSeaZone());
    // Any sea but the port's own; at least two seas were asserted above, so there is one.
    CProvince& otherSea = *(seas[0] == &portSea ? seas[1] : seas[0]);
    CUnit& fleet = Make(x, LEVEL_NAVY, *naval, *port, 1);
    const CPlannedPathFind planned;
    const SAdjacency toPortSea{ADJACENCY_NONE, portSea.GetProvinceID(), 0, 1000, 0};
    const SAdjacency toOtherSea{ADJACENCY_NONE, otherSea.GetProvinceID(), 0, 1000, 0};
    EXPECT_TRUE(plain.CanEnter(fleet, otherSea, *port, portSea, toPortSea));
    EXPECT_FALSE(plain.CanEnter(fleet, otherSea, *port, otherSea, toOtherSea));
    EXPECT_FALSE(planned.CanEnter(fleet, otherSea, *port, otherSea, toOtherSea));
    EXPECT_FALSE(plain.CanEnter(fleet, b, a, b, step));
    EXPECT_FALSE(planned.CanEnter(fleet, b, a, b, step));
    EXPECT_FALSE(plain.CanEnter(fleet, b, a, b, SAdjacency{ADJACENCY_IMPASSABLE, b.GetProvinceID(), 0, 0, 0}));
}

// Convoys keep out of lakes and out of canals whose partner an enemy holds.
TEST_P(PathFindRulesTest, ConvoyRoutesAvoidLakesAndClosedCanals)
{
    CCountry& x = *m_Countries[0];
    CCountry& e = *m_Countries[1];
    StartWar(x, e);
    // X holds the ports and the canal's partner, a land province without one.
    std::vector<CProvince*> ports;
    CProvince* blocker = nullptr;
    for (CProvince* province : m_Provinces)
        if (IsLand(*province))
        {
            if (province->GetTemplate()->GetPortSeaZone() != 0)
                ports.push_back(province);
            else
                blocker = province;
            // With the land in X's hands, no shore held by E makes steps dearer or closes a canal
            // until the test asks for it.
            province->ChangeController(x.GetTag());
        }
    ASSERT_NE(blocker, nullptr);
    // The pair of ports whose route crosses the most sea provinces.
    std::vector<int> route;
    const CProvince* from = nullptr;
    const CProvince* to = nullptr;
    for (CProvince* start : ports)
        for (CProvince* goal : ports)
        {
            std::vector<int> path;
            // The path leaves out the start and ends with the goal, so its length less one counts
            // the provinces in between.
            if (start != goal && CConvoy::FindRoute(*start, *goal, path, x.GetTag()) && path.size() > route.size())
            {
                route = path;
                from = start;
                to = goal;
            }
        }
    // With at least three provinces the middle one cannot be the goal: for a length of 3 the index
    // is 1 and the goal is at 2. The goal is a port on land and would not do as a lake or canal.
    ASSERT_GE(route.size(), 3u);
    const int middle = route[route.size() / 2];
    CProvince& inTheWay = *CUnit::FindProvince(middle);
    ASSERT_FALSE(IsLand(inTheWay));
    const auto avoids = [middle](const std::vector<int>& path) {
        return std::find(path.begin(), path.end(), middle) == path.end();
    };

    inTheWay.GetTemplate()->SetLake(true);
    std::vector<int> path;
    // The result is not checked, since the map may offer no second route. In either case the path
    // must not contain the lake.
    CConvoy::FindRoute(*from, *to, path, x.GetTag());
    EXPECT_TRUE(avoids(path));
    inTheWay.GetTemplate()->SetLake(false);

    auto defines = CDefines::GetInstance().GetGroup(CDefines::GROUP_MAP);
    // The defines are shared by the whole program, so the old values are kept and put back at the
    // end. Only EXPECT is used in between, which does not return early and skip that.
    const int suez = defines[static_cast<std::size_t>(EMapDefine::SUEZ)];
    const int suezBlocker = defines[static_cast<std::size_t>(EMapDefine::SUEZ_BLOCKER)];
    defines[static_cast<std::size_t>(EMapDefine::SUEZ)] = middle;
    defines[static_cast<std::size_t>(EMapDefine::SUEZ_BLOCKER)] = blocker->GetProvinceID();
    // While X holds the partner the canal is open, and the route must come out exactly as before,
    // which shows that being a canal costs nothing by itself.
    EXPECT_TRUE(CConvoy::FindRoute(*from, *to, path, x.GetTag()));
    EXPECT_EQ(path, route);
    blocker->ChangeController(e.GetTag());
    CConvoy::FindRoute(*from, *to, path, x.GetTag());
    // The path still held the old route before this call, so the check also needs a search without
    // result to clear it.
    EXPECT_TRUE(avoids(path));
    defines[static_cast<std::size_t>(EMapDefine::SUEZ)] = suez;
    defines[static_cast<std::size_t>(EMapDefine::SUEZ_BLOCKER)] = suezBlocker;
}

namespace
{
// Steps along the map's records, one step from a province into another
// refused, or given a negative cost.
class COneStepFinder : public CPathFind
{
public:
    COneStepFinder(const CProvince& from, const CProvince& to, bool negative)
        : m_From(from), m_To(to), m_Negative(negative)
    {
    }
    bool CanSearch(const CUnit&, const CProvince&, const CProvince&) const override { return true; }
    bool CanEnter(const CUnit&, const CProvince&, const CProvince& current, const CProvince& neighbour,
                  const SAdjacency& record) const override
    {
        return record.m_Type != ADJACENCY_IMPASSABLE && !(!m_Negative && IsTheStep(current, neighbour));
    }
    std::int64_t GetCost(const CUnit&, const CProvince& current, const SAdjacency& record,
                         const CProvince& neighbour) const override
    {
        return m_Negative && IsTheStep(current, neighbour) ? -1 : record.m_Cost;
    }

private:
    bool IsTheStep(const CProvince& current, const CProvince& neighbour) const
    {
        // Compares addresses, which works because the provinces passed in come from the same map
        // the search walks. The step counts in one direction only.
        return &current == &m_From && &neighbour == &m_To;
    }

    const CProvince& m_From;
    const CProvince& m_To;
    bool m_Negative;
};

bool IsOpenStep(const CProvince& from, const CProvince& to)
{
    const int index = from.GetTemplate()->GetAdjacencyIndex(to.GetProvinceID());
    // A negative index means that there is no record from one province to the other.
    return index >= 0 &&
           from.GetTemplate()->GetAdjacencies()[static_cast<std::size_t>(index)].m_Type != ADJACENCY_IMPASSABLE;
}
} // namespace

// A refused step leaves its neighbour to be reached another way; a negative
// cost closes it for good.
TEST_P(PathFindRulesTest, RefusedStepsAndNegativeCosts)
{
    // A start next to the goal with a third province next to both.
    const CMap& map = *CMap::GetInstance();
    const CProvince* start = nullptr;
    const CProvince* goal = nullptr;
    for (const CProvince* province : m_Provinces)
        for (const SAdjacency& first : province->GetTemplate()->GetAdjacencies())
            for (const SAdjacency& second : province->GetTemplate()->GetAdjacencies())
            {
                const CProvince* g = map.GetProvince(first.m_Neighbour);
                const CProvince* m = map.GetProvince(second.m_Neighbour);
                // Needs a direct step to the goal and a detour over a third province with an open
                // step into it. The test of start against null keeps the first match, as the loops
                // run on.
                if (start == nullptr && g != nullptr && m != nullptr && g != m && g->GetTemplate()->IsInPlay() &&
                    m->GetTemplate()->IsInPlay() && first.m_Type != ADJACENCY_IMPASSABLE &&
                    second.m_Type != ADJACENCY_IMPASSABLE && IsOpenStep(*m, *g))
                {
                    start = province;
                    goal = g;
                }
            }
    ASSERT_NE(start, nullptr);
    const CUnit* unit = m_Airs.front();
    std::vector<int> path;
    // No step is refused here; it shows that the goal can be reached at all before the direct step
    // is taken away.
    ASSERT_TRUE(CPathFind::FindPath(COneStepFinder(*start, *start, false), unit, start, goal, path));
    ASSERT_TRUE(CPathFind::FindPath(COneStepFinder(*start, *goal, false), unit, start, goal, path));
    // With the direct step refused the path must go round, so it has at least two provinces.
    EXPECT_GE(path.size(), 2u);
    EXPECT_EQ(path.back(), goal->GetProvinceID());
    // The start is expanded first and its negative step marks the goal as closed, so the detour
    // that worked a moment ago no longer helps.
    EXPECT_FALSE(CPathFind::FindPath(COneStepFinder(*start, *goal, true), unit, start, goal, path));
    EXPECT_TRUE(path.empty());
}

// The quick answer before a fleet's search against the search itself: a
// goal in reach, a goal in another basin, a goal whose every way in is a
// strait crossing held by the enemy, a fleet aground inland and a port whose
// sea the fleet may not enter. The basins and the port's sea answer at once;
// the closed strait is the search's to find.
TEST_P(PathFindRulesTest, FleetsRuledOutAtOnceOnlyWhenNoSearchCouldReach)
{
    CCountry& x = *m_Countries[0];
    CCountry& e = *m_Countries[1];
    StartWar(x, e);
    const CMap& map = *CMap::GetInstance();
    std::vector<CProvince*> seas;
    std::vector<CProvince*> inland;
    for (CProvince* province : m_Provinces)
        if (!IsLand(*province))
            seas.push_back(province);
        else if (province->GetTemplate()->GetPortSeaZone() == 0)
            inland.push_back(province);
    ASSERT_FALSE(seas.empty() || inland.empty());
    // The largest basin holds the fleet; a sea lies outside it.
    std::map<int, int> sizes;
    for (const CProvince* sea : seas)
        ++sizes[map.GetFleetBasin(sea->GetProvinceID())];
    // Picks the basin with the most seas, the first such basin if several are equally large.
    const int home = std::max_element(sizes.begin(), sizes.end(), [](const auto& a, const auto& b) {
                         return a.second < b.second;
                     })->first;
    std::vector<CProvince*> homeSeas;
    CProvince* farSea = nullptr;
    for (CProvince* sea : seas)
        if (map.GetFleetBasin(sea->GetProvinceID()) == home)
            homeSeas.push_back(sea);
        else
            farSea = farSea == nullptr ? sea : farSea;
    // The first sea is the start, the middle one the reachable goal and the last the strait goal.
    // With three seas these are indices 0, 1 and 2, so they stay distinct.
    ASSERT_GE(homeSeas.size(), 3u);
    ASSERT_NE(farSea, nullptr);
    const CSubUnitDefinition* naval = nullptr;
    for (const CSubUnitDefinition* type : CSubUnitDataBase::GetInstance().GetTypes())
        naval = naval == nullptr && type->IsNaval() ? type : naval;
    CProvince& from = *homeSeas.front();
    CUnit& fleet = Make(x, LEVEL_NAVY, *naval, from, 1);
    CUnit& aground = Make(x, LEVEL_NAVY, *naval, *inland.front(), 1);

    // The strait: every sea step into a home sea far from the start crosses
    // land the enemy holds; the records are put back afterwards.
    CProvince& straitGoal = *homeSeas.back();
    // The same province holds the fleet aground, which does not disturb that case: the fleet is
    // ruled out by where it stands.
    CProvince& crossed = *inland.front();
    crossed.ChangeController(e.GetTag());
    std::vector<std::pair<SAdjacency*, SAdjacency>> changed;
    for (CProvince* sea : seas)
        for (SAdjacency& record : sea->GetTemplate()->GetAdjacencies())
            if (record.m_Neighbour == straitGoal.GetProvinceID())
            {
                // The original is copied before the record is changed. The pointer stays good
                // because the adjacency lists are edited in place and do not grow.
                changed.emplace_back(&record, record);
                record.m_Type = ADJACENCY_SEA;
                record.m_Through = crossed.GetProvinceID();
            }
    ASSERT_FALSE(changed.empty());

    struct SCase
    {
        const char* m_Name;
        const CUnit* m_Fleet;
        const CProvince* m_Goal;
        bool m_RuledOut;
        bool m_Found;
    };
    // The blocked strait is the one case neither ruled out nor found: the basins do not know who
    // holds the crossing, so the search has to run and fail.
    const SCase cases[] = {
        {"reachable", &fleet, homeSeas[homeSeas.size() / 2], false, true},
        {"other sea", &fleet, farSea, true, false},
        {"blocked strait", &fleet, &straitGoal, false, false},
        {"aground inland", &aground, &from, true, false},
    };
    const CPathFind plain;
    const CSafeNavalPathFind safeNaval;
    const CPathFind* const finders[] = {&plain, &safeNaval};
    for (const SCase& test : cases)
    {
        const CProvince& start = *test.m_Fleet->GetLocation();
        EXPECT_EQ(!plain.MayReach(*test.m_Fleet, start, *test.m_Goal), test.m_RuledOut) << test.m_Name;
        for (const CPathFind* finder : finders)
        {
            std::vector<int> path{99};
            std::vector<int> expected{99};
            const bool found = CPathFind::FindPath(*finder, test.m_Fleet, &start, test.m_Goal, path);
            EXPECT_EQ(found, ReferenceFindPath(*finder, test.m_Fleet, &start, test.m_Goal, expected, false))
                << test.m_Name;
            // Both paths begin with 99, so a failed search must treat the path exactly as the
            // reference does.
            EXPECT_EQ(path, expected) << test.m_Name;
            EXPECT_EQ(found, test.m_Found) << test.m_Name;
        }
    }
    // The records belong to the map's templates and would close the strait for the port case
    // below, so they are put back first.
    for (const auto& [record, original] : changed)
        *record = original;

    // A port of the fleet's basin whose sea the fleet may not enter (out of
    // play): the port's only way in is closed, so the search is ruled out,
    // and finds nothing either when it runs.
    CProvince* port = nullptr;
    for (CProvince* province : m_Provinces)
        if (const int sea = province->GetTemplate()->GetPortSeaZone();
            port == nullptr && IsLand(*province) && sea != 0 && sea != from.GetProvinceID() &&
            map.GetFleetBasin(sea) == home)
            port = province;
    ASSERT_NE(port, nullptr);
    CProvince& portSea = *CUnit::FindProvince(port->GetTemplate()->GetPortSeaZone());
    // Shows that the port counts as reachable beforehand, so the later refusal comes from closing
    // its sea and nothing else.
    EXPECT_TRUE(plain.MayReach(fleet, from, *port));
    portSea.GetTemplate()->SetInPlay(false);
    EXPECT_FALSE(fleet.CanEnter(portSea));
    EXPECT_FALSE(plain.MayReach(fleet, from, *port));
    // A fleet that already lies in the port's sea does not need to enter it, so the closed sea
    // does not rule out its search.
    EXPECT_TRUE(plain.MayReach(fleet, portSea, *port));
    for (const CPathFind* finder : finders)
    {
        std::vector<int> path{99};
        std::vector<int> expected{99};
        EXPECT_FALSE(CPathFind::FindPath(*finder, &fleet, &from, port, path));
        EXPECT_FALSE(ReferenceFindPath(*finder, &fleet, &from, port, expected, false));
        EXPECT_EQ(path, expected);
    }
    portSea.GetTemplate()->SetInPlay(true);
}

// Value-parameterised tests belong to the suite they were written for, so the tests of the base
// fixture are not run again here; only those of PathFindRulesTest are, on the default world alone.
INSTANTIATE_TEST_SUITE_P(Worlds, PathFindRulesTest, ::testing::Values(EWorldSize::DEFAULT), WorldSizeTestName);
