// The convoy route search: sea provinces only, away from lakes, closed
// canals, recent attacks and enemy shores.

#include "country/convoy.h"

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "map/adjacency.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_kind.h"
#include "map/province_template.h"
#include "orders/province_path_search.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// A province attacked within these days costs this many thousandths.
constexpr int RECENT_ATTACK_DAYS = 5;
constexpr std::int64_t RECENT_ATTACK_FACTOR = 5000;
// Thousandths for a province beside an enemy: plain, with a naval base per
// level, and with an air base.
constexpr std::int64_t ENEMY_SHORE_FACTOR = 8000;
constexpr std::int64_t NAVAL_BASE_FACTOR = 13000;
constexpr std::int64_t NAVAL_BASE_LEVEL_FACTOR = 2000;
constexpr std::int64_t AIR_BASE_FACTOR = 5000;
constexpr std::int64_t AIR_BASE_LEVEL_FACTOR = 2000;

// Multiplies in 64 bits and caps at the 32-bit maximum, so a second scaling of the result can't
// overflow either. A cost of 200 at a factor of 5000 becomes 1000.
std::int64_t Scale(std::int64_t cost, std::int64_t factor)
{
    return std::min<std::int64_t>(cost * factor / 1000, std::numeric_limits<std::int32_t>::max());
}

// Tells the path search what each step costs, or by an empty result that it can't be taken. It
// remembers the last province's shores in mutable members, so one object must not serve searches
// on several threads.
class CConvoyStepRule : public CProvinceStepRule
{
public:
    // Two countries matter: tag decides who is an enemy, canalTag who may pass the canals. Without
    // a game state the day stays 0.
    CConvoyStepRule(const CProvince& goal, const CCountryTag& tag, const CCountryTag& canalTag, const CMap& map)
        : m_Goal(goal), m_Country(tag.GetCountry()), m_Tag(tag), m_CanalTag(canalTag), m_Map(map)
    {
        if (const CCurrentGameState* state = CCurrentGameState::Peek())
            m_Today = state->GetDate().GetTotalDays();
    }

    std::optional<std::int64_t> GetStepCost(const CProvince& current, const SAdjacency& record,
                                            const CProvince& neighbour) const override
    {
        if (record.m_Type == ADJACENCY_IMPASSABLE || neighbour.GetTemplate() == nullptr)
            return std::nullopt;
        // The goal is exempt from these tests because a port is a land province; without the
        // exception no route could end in one. The impassable and canal tests still apply to it.
        if (&neighbour != &m_Goal &&
            (IsLandProvince(neighbour) || !neighbour.GetTemplate()->IsInPlay() || neighbour.GetTemplate()->IsLake() ||
             m_Map.IsLandLockedSea(neighbour.GetProvinceID())))
            return std::nullopt;
        if (neighbour.IsCanalClosedFor(m_CanalTag))
            return std::nullopt;
        std::int64_t cost = record.m_Cost;
        // The surcharge falls on leaving a province, so an attack on the goal itself doesn't raise
        // the cost of entering it. An attack 4 days ago counts, one 5 days ago no longer does.
        if (m_Today - std::int64_t{current.GetLastConvoyAttack().GetTotalDays()} < RECENT_ATTACK_DAYS)
            cost = Scale(cost, RECENT_ATTACK_FACTOR);
        // Both surcharges multiply: a cost of 100 becomes 500 after a recent attack and 4000 with
        // a plain enemy shore on top.
        if (BordersEnemy(current))
            cost = Scale(cost, GetEnemyShoreFactor(current));
        return cost;
    }

private:
    // The search asks for each step out of a province in turn: the province's
    // shores are looked at once for all of them.
    bool BordersEnemy(const CProvince& current) const
    {
        // The answer is kept by the province's address, and the null start value matches no
        // province, so the first step always looks. It holds only while control and wars stand
        // still, which is why the rule is made anew for each search.
        if (&current != m_ShoresOf)
        {
            m_ShoresOf = &current;
            m_ShoresBorderEnemy = FindEnemyShore(current);
        }
        return m_ShoresBorderEnemy;
    }

    // Goes by who controls a neighbouring province, not who owns it, and stops at the first enemy.
    // Without a country for the tag there are no enemies to find.
    bool FindEnemyShore(const CProvince& current) const
    {
        if (m_Country == nullptr || current.GetTemplate() == nullptr)
            return false;
        for (const SAdjacency& record : current.GetTemplate()->GetAdjacencies())
        {
            const CProvince* around = m_Map.GetProvince(record.m_Neighbour);
            if (around == nullptr || around->GetTemplate() == nullptr || !around->GetTemplate()->IsInPlay())
                continue;
            const CCountryTag& controller = around->GetController();
            if (controller.IsValid() && !(controller == m_Tag) && m_Country->IsAtWarWith(controller, around))
                return true;
        }
        return false;
    }

    // A naval base below level 1 counts as none, and the air base is then not looked at. Naval
    // level 3 gives 13000 + 6000 = 19000; air level 2 adds 5000 + 4000, so the step costs 28 times
    // as much.
    static std::int64_t GetEnemyShoreFactor(const CProvince& current)
    {
        const CProvinceBuilding* naval = current.GetNavalBaseBuilding();
        if (naval == nullptr || naval->GetCurrentSize().GetRaw() < 1000)
            return ENEMY_SHORE_FACTOR;
        std::int64_t factor = NAVAL_BASE_FACTOR + NAVAL_BASE_LEVEL_FACTOR * naval->GetCurrentSize().GetRaw() / 1000;
        const CProvinceBuilding* air = current.GetAirBaseBuilding();
        if (air != nullptr && air->GetCurrentSize().GetRaw() > 0)
            factor += AIR_BASE_FACTOR + AIR_BASE_LEVEL_FACTOR * air->GetCurrentSize().GetRaw() / 1000;
        return factor;
    }

    // Goal and map are held by reference, so the rule must not outlive them. In FindRoute it is a
    // temporary that lasts just for the search call.
    const CProvince& m_Goal;
    const CCountry* m_Country;
    CCountryTag m_Tag;
    CCountryTag m_CanalTag;
    const CMap& m_Map;
    std::int64_t m_Today = 0;
    mutable const CProvince* m_ShoresOf = nullptr;
    mutable bool m_ShoresBorderEnemy = false;
};
} // namespace

bool CConvoy::FindRoute(const CProvince& start, const CProvince& goal, std::vector<int>& path, const CCountryTag& tag)
{
    const CMap* map = CMap::GetInstance();
    if (map == nullptr)
    {
        // Emptied here too, so that a caller never takes an old route left in path for the result
        // of this search.
        path.clear();
        return false;
    }
    // The canals are judged for the country holding the start port.
    return FindProvinceHeapPath(start, goal, CConvoyStepRule(goal, tag, start.GetController(), *map), path);
}
