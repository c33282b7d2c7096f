// What a province's later hours read, for the state hash: its holders,
// figures, goods, buildings, modifiers, weather and intelligence.

#include "map/province.h"

#include "map/province_building.h"
#include "maths/state_hash.h"
#include "rules/flags_hash.h"
#include "rules/static_modifier.h"

#include <initializer_list>

void CProvince::Hash(CStateHash& hash) const
{
    hash.AddInt(m_Id);
    for (const CCountryTag* tag : {&m_Owner, &m_Controller, &m_UndergroundOwner})
        hash.AddInt(tag->GetIndex());
    hash.AddInt(m_UndergroundAction);
    for (const CCountryTag& core : m_Cores)
        hash.AddInt(core.GetIndex());
    hash.AddFlag(m_CapitalNear);
    hash.AddPair(static_cast<int>(m_Theatre.GetType()), static_cast<int>(m_Theatre.GetId()));
    for (const CFixedPoint value : {m_Manpower, m_Leadership, m_RevoltRisk, m_Nationalism, m_MaxInfrastructure,
                                    m_CachedTotalSuppression, m_RadarLevel})
        hash.AddFixed(value);
    hash.AddInt(m_VictoryPoints);
    hash.AddInt(m_OutOfSupplyDays);
    hash.AddInt(m_LastConvoyAttack.GetHours());
    hash.AddFlag(m_PortBlockaded);
    hash.AddInt(m_Season);
    for (const CGoodsPool* pool : std::initializer_list<const CGoodsPool*>{
             &m_Pool, m_Drawn, m_LastDrawn, m_Throughput, m_LastThroughput, &m_PoolCopy, &m_CurrentProduction,
             &m_MaxProduction})
        pool->Hash(hash);
    // Which building changed is read only as "some building changed", which
    // is all a save keeps.
    for (const std::unique_ptr<CProvinceBuilding>& building : m_Buildings)
        hash.AddPair(building->GetCurrentSize().GetRaw(), building->GetSize().GetRaw());
    hash.AddFlag(HasChangedBuilding());
    for (const CTimedModifier& timed : m_TimedModifiers)
    {
        hash.AddText(timed.GetModifier() != nullptr ? std::string_view(timed.GetModifier()->GetTag()) : "");
        hash.AddInt(timed.GetDate().GetHours());
    }
    hash.AddSparseFixedList(m_Modifier.GetValues());
    HashSetFlags(hash, m_Flags);
    for (const CFixedPoint value : {m_Weather.GetHumidity(), m_Weather.GetPressure(), m_Weather.GetWindSpeed(),
                                    m_Weather.GetTemperature(), m_Weather.GetPrecipitation(), m_Weather.GetMuddyness(),
                                    m_Weather.GetFrozen(), m_Weather.GetCloudCoverage()})
        hash.AddFixed(value);
    hash.AddInt(m_SupplySource);
    hash.AddInt(m_SupplyPassValue);
    hash.AddBytes(m_IntelLevels);
}
