// What a province's underground does beyond its owner country's daily step:
// it spreads into a neighbour, and the province view tells what its two
// standing orders need.

#include "map/province.h"

#include "country/country.h"
#include "map/building.h"
#include "map/map.h"
#include "map/map_lookups.h"
#include "map/map_province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "maths/mersenne_twister.h"
#include "rules/defines.h"
#include "text/localised_text.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// The provinces that have had an underground owner, each once; the
// countries' daily steps may found undergrounds side by side.
std::mutex s_CandidatesMutex;
// Read and written only under s_CandidatesMutex. The pointers do not own their provinces, so a
// province has to be taken out through ForgetUndergroundCandidate before it goes away.
std::vector<CProvince*> s_UndergroundCandidates;

std::int64_t SpreadDefineRaw(EMilitaryDefine define)
{
    return CDefines::GetInstance().Get(define).GetRaw();
}

bool TakesSpread(const CProvince& candidate, const CCountryTag& owner)
{
    // The candidate must have the same owner as the province the underground spreads from; the
    // owner of the underground itself plays no part.
    return !candidate.HasUnderGround() && candidate.GetOwner() == owner;
}

// A random neighbour that takes the spread, else the first one in list
// order; null when none does. A province without neighbours makes no draw.
CProvince* ChooseSpreadTarget(const CProvince& province)
{
    const CMap* map = CMap::GetInstance();
    const CProvinceTemplate* at = province.GetTemplate();
    if (map == nullptr || at == nullptr || at->GetAdjacencies().empty())
        return nullptr;
    const std::vector<SAdjacency>& adjacencies = at->GetAdjacencies();
    // The cast to unsigned keeps a negative draw from giving a negative index, and the test above
    // rules out a division by zero. A draw of 10 among 4 neighbours picks entry 2.
    const std::uint32_t entry = static_cast<std::uint32_t>(GetRandom()) % adjacencies.size();
    CProvince* drawn = map->GetProvince(adjacencies[entry].m_Neighbour);
    if (drawn != nullptr && TakesSpread(*drawn, province.GetOwner()))
        return drawn;
    // Goes through the whole list, so the spread fails only if no neighbour is suitable.
    for (const SAdjacency& adjacency : adjacencies)
        if (CProvince* neighbour = map->GetProvince(adjacency.m_Neighbour);
            neighbour != nullptr && TakesSpread(*neighbour, province.GetOwner()))
            return neighbour;
    return nullptr;
}

void SetUndergroundStrength(CProvinceBuilding& building, std::int64_t strength)
{
    const std::int64_t before = building.GetCurrentSize().GetRaw();
    // Changes the current strength only; the built size is handed back as it was. The changed mark
    // is then set from whether the strength differs.
    building.SetSizes(SaturatedRaw(strength), building.GetSize());
    building.SetChanged(strength != before);
}

std::string UndergroundOrderTooltip(const CProvince& province, EMilitaryDefine limitDefine, const char* readyKey)
{
    const CProvinceBuilding* building = province.GetUndergroundBuilding();
    // A province without the building counts as strength 0, so it gets the "not strong enough"
    // text for any limit above 0. Reaching the limit exactly is enough for the order.
    const std::int32_t strength = building != nullptr ? building->GetCurrentSize().GetRaw() : 0;
    const auto limit = static_cast<std::int32_t>(SpreadDefineRaw(limitDefine));
    if (strength >= limit)
        return GetLocalisedText(readyKey);
    return LocalizeWithTwoParams("UNDERGROUND_NOT_STRONG_ENOUGH", "CURRENT", ThousandthsToString(strength, 1), "LIMIT",
                                 ThousandthsToString(limit, 1));
}
} // namespace

void CProvince::SetUndergroundOwner(const CCountryTag& tag)
{
    m_UndergroundOwner = tag;
    // The owner is stored in any case, but the province is listed only with its first valid owner.
    // Later changes, including a return to the null tag, leave the list as it is.
    if (m_UndergroundListed || !tag.IsValid())
        return;
    const std::lock_guard lock(s_CandidatesMutex);
    s_UndergroundCandidates.push_back(this);
    m_UndergroundListed = true;
}

std::vector<CProvince*> CProvince::GetUndergroundCandidates()
{
    const std::lock_guard lock(s_CandidatesMutex);
    // Returns a copy made under the lock, so the caller can go through it while other provinces
    // are being added.
    return s_UndergroundCandidates;
}

void CProvince::ForgetUndergroundCandidate()
{
    if (!m_UndergroundListed)
        return;
    const std::lock_guard lock(s_CandidatesMutex);
    std::erase(s_UndergroundCandidates, this);
}

void CProvince::SpreadUnderground()
{
    CProvince* target = ChooseSpreadTarget(*this);
    if (target == nullptr || target->m_UndergroundBuilding == nullptr || m_UndergroundBuilding == nullptr)
        return;
    CProvinceBuilding& targetBuilding = *target->m_UndergroundBuilding;
    const CBuilding& type = targetBuilding.GetType();
    // Read before the level is raised, since SetBuildingLevel may alter the building's current
    // size.
    const std::int64_t strengthBefore = targetBuilding.GetCurrentSize().GetRaw();
    // One level is 1000 in thousandths, and the result stops at the type's maximum: size 0 becomes
    // 1000, and a building at its maximum stays there.
    const std::int64_t level = std::clamp<std::int64_t>(std::int64_t{targetBuilding.GetSize().GetRaw()} + 1000, 0,
                                                        std::int64_t{type.GetMaxLevel()} * 1000);
    target->SetBuildingLevel(type, SaturatedRaw(level), true);
    // The new strength cannot exceed the new level: with a level of 1000, a spawn strength of 300
    // gives 300 and one of 1500 gives 1000. The level must be set first, as this call passes on
    // the building's size.
    SetUndergroundStrength(targetBuilding,
                std::min<std::int64_t>(strengthBefore + SpreadDefineRaw(EMilitaryDefine::UNDERGROUND_SPAWN_STRENGTH), level));
    target->SetUndergroundOwner(m_UndergroundOwner);
    if (CCountry* runner = FindTagCountry(m_UndergroundOwner))
        runner->AddUnderground(*target);
    // The source pays for the spread with the limit of the underground order and stops at 0: with
    // a limit of 2000, a strength of 2500 leaves 500 and one of 1500 leaves 0.
    SetUndergroundStrength(*m_UndergroundBuilding,
                std::max<std::int64_t>(std::int64_t{m_UndergroundBuilding->GetCurrentSize().GetRaw()} -
                                           SpreadDefineRaw(EMilitaryDefine::SPAWN_UNDERGROUND_LIMIT),
                                       0));
}

std::string CProvince::GetMobilizePartisansTooltip() const
{
    return UndergroundOrderTooltip(*this, EMilitaryDefine::SPAWN_PARTISAN_LIMIT, "MOBILIZE_PARTISANS");
}

std::string CProvince::GetMobilizeUndergroundTooltip() const
{
    // Uses the same define that SpreadUnderground subtracts, so the limit shown is also the price
    // of a spread.
    return UndergroundOrderTooltip(*this, EMilitaryDefine::SPAWN_UNDERGROUND_LIMIT, "MOBILIZE_UNDERGROUND");
}
