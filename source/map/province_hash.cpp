// What a province's later hours read, for the state hash: its holders,
// figures, goods, buildings, modifiers, weather and intelligence.

#include "map/province.h"

#include "map/province_building.h"
#include "map/unit_base_province.h"
#include "maths/state_hash.h"
#include "rules/flags_hash.h"
#include "rules/static_modifier.h"
#include "units/unit.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace
{
// The current size and the size of each building, four buildings to a round.
void HashBuildingSizes(CStateHash& hash, const std::vector<std::unique_ptr<CProvinceBuilding>>& buildings)
{
    const auto sizes = [&buildings](std::size_t i) {
        return i < buildings.size()
                   ? CStateHash::Pack(buildings[i]->GetCurrentSize().GetRaw(), buildings[i]->GetSize().GetRaw())
                   : std::uint64_t{0};
    };
    hash.AddValue(buildings.size());
    for (std::size_t i = 0; i < buildings.size(); i += 4)
        hash.AddWords(sizes(i), sizes(i + 1), sizes(i + 2), sizes(i + 3));
}
} // namespace

// The single figures go eight to a round; the lists follow with their lengths.
void CProvince::Hash(CStateHash& hash) const
{
    hash.AddInts({m_Id,
                  m_Owner.GetIndex(),
                  m_Controller.GetIndex(),
                  m_UndergroundOwner.GetIndex(),
                  m_UndergroundAction,
                  m_CapitalNear ? 1 : 0,
                  static_cast<int>(m_Theatre.GetType()),
                  static_cast<int>(m_Theatre.GetId()),
                  m_Manpower.GetRaw(),
                  m_Leadership.GetRaw(),
                  m_RevoltRisk.GetRaw(),
                  m_Nationalism.GetRaw(),
                  m_MaxInfrastructure.GetRaw(),
                  m_CachedTotalSuppression.GetRaw(),
                  m_RadarLevel.GetRaw(),
                  m_VictoryPoints,
                  m_OutOfSupplyDays,
                  m_LastConvoyAttack.GetHours(),
                  m_PortBlockaded ? 1 : 0,
                  m_Season,
                  m_SupplySource,
                  m_SupplyPassValue,
                  // Which building changed is read only as "some building
                  // changed", which is all a save keeps.
                  HasChangedBuilding() ? 1 : 0,
                  m_Weather.GetHumidity().GetRaw(),
                  m_Weather.GetPressure().GetRaw(),
                  m_Weather.GetWindSpeed().GetRaw(),
                  m_Weather.GetTemperature().GetRaw(),
                  m_Weather.GetPrecipitation().GetRaw(),
                  m_Weather.GetMuddyness().GetRaw(),
                  m_Weather.GetFrozen().GetRaw(),
                  m_Weather.GetCloudCoverage().GetRaw()});
    hash.AddInt(m_Cores.GetSize());
    for (const CCountryTag& core : m_Cores)
        hash.AddInt(core.GetIndex());
    for (const CGoodsPool* pool : std::initializer_list<const CGoodsPool*>{
             &m_Pool, m_Drawn, m_LastDrawn, m_Throughput, m_LastThroughput, &m_PoolCopy, &m_CurrentProduction,
             &m_MaxProduction, &m_SupplyRequirement})
        pool->Hash(hash);
    HashBuildingSizes(hash, m_Buildings);
    // The bases' units in their order, which the battles and bombings here
    // follow and a save keeps.
    for (const CUnitBaseProvince* base : {m_NavalBase.get(), m_AirBase.get()})
    {
        hash.AddValue(static_cast<std::uint64_t>(base->GetUnits().GetSize()));
        for (auto node = base->GetUnits().GetHead(); node != nullptr; node = node->GetNext())
            if (!node->IsRemoved())
                hash.AddInt(static_cast<int>(node->GetValue()->GetId().GetId()));
    }
    hash.AddValue(m_TimedModifiers.size());
    for (const CTimedModifier& timed : m_TimedModifiers)
    {
        hash.AddText(timed.GetModifier() != nullptr ? std::string_view(timed.GetModifier()->GetTag()) : "");
        hash.AddInt(timed.GetDate().GetHours());
    }
    m_Modifier.Hash(hash);
    HashSetFlags(hash, m_Flags);
    hash.AddBytes(m_IntelLevels);
}

void CProvince::PrefetchHashed(int stage) const
{
    switch (stage)
    {
    case 0:
        CStateHash::Prefetch(this, sizeof(*this));
        break;
    case 1:
        CStateHash::Prefetch(m_Buildings.data());
        m_Modifier.PrefetchSetBlocks();
        CStateHash::Prefetch(m_IntelLevels.data(), m_IntelLevels.size());
        CStateHash::Prefetch(m_Cores.GetHead());
        break;
    case 2:
        for (const std::unique_ptr<CProvinceBuilding>& building : m_Buildings)
            CStateHash::Prefetch(building.get());
        break;
    default:
        break;
    }
}
