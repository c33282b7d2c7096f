// The hourly recount of the forces a country commands: its own units, the
// units faction members lent it, and its new units awaiting placement; with
// the officer ratio that the units read in the next hour. The counts are
// saved so that a loaded game's units read what the running game's read.

#include "country/country.h"
#include "country/unit_prefetch.h"

#include "country/value_lists.h"
#include "institutions/faction.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "rules/defines.h"
#include "units/deployment.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr std::int64_t FORCE_UNIT_RAW = 1000;

struct SForceSums
{
    std::int64_t m_Brigades = 0;
    std::int64_t m_Strength = 0;
    std::int64_t m_Officers = 0;
    std::int64_t m_ActiveArmy = 0;
};

void CountForceUnit(SForceSums& sums, const CUnit& unit, bool mobilised)
{
    sums.m_Brigades += std::int64_t{unit.GetSubUnitCount()} * FORCE_UNIT_RAW;
    const bool army = unit.IsLand();
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
        if (army && (mobilised || !subUnit->IsReserve()))
            ++sums.m_ActiveArmy;
        const CSubUnitDefinition& type = subUnit->GetType();
        sums.m_Strength += type.GetStrengthRating().GetRaw();
        sums.m_Officers += type.GetStatistic(STAT_OFFICERS).GetRaw();
    }
}

// The sub-units' records of the next unit have come in by now: their types,
// whose statistics each count reads, are asked for in turn.
void PrefetchSubUnitTypes(const CUnit& unit)
{
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
        subUnit->GetType().PrefetchStatistics();
}

} // namespace

void CCountry::UpdateForceCounts()
{
    SForceSums sums;
    const bool mobilised = IsMobilized();
    // The units lie all over memory: their sub-unit lists, and then the
    // sub-units, are asked for a few units ahead.
    const std::vector<std::unique_ptr<CUnit>>& units = m_Units->GetUnits();
    for (std::size_t i = 0; i < units.size(); ++i)
    {
        PrefetchUnitChainsAhead(units, i, units.size());
        if (i + 1 < units.size())
            PrefetchSubUnitTypes(*units[i + 1]);
        if (!units[i]->GetExpeditionaryOwner().IsValid())
            CountForceUnit(sums, *units[i], mobilised);
    }
    // Of the units lent to this country, those that the other members of a
    // real faction lent count.
    const CFaction& faction = *m_Faction;
    if (faction.IsValid())
        for (const CUnit* unit : m_ExpeditionaryUnits)
            if (!(unit->GetExpeditionaryOwner() == m_Tag) && faction.IsMember(unit->GetExpeditionaryOwner()))
                CountForceUnit(sums, *unit, mobilised);
    for (const std::unique_ptr<CDeployment>& deployment : m_Deployments)
        if (deployment->GetKeyword() == TOKEN_unit_deployment)
            if (const CUnit* unit = static_cast<const CUnitDeployment&>(*deployment).GetUnit())
                CountForceUnit(sums, *unit, mobilised);

    m_BrigadeTotal = SaturatedRaw(sums.m_Brigades);
    m_StrengthRatingTotal = SaturatedRaw(sums.m_Strength);
    m_OfficerNeed = SaturatedRaw(sums.m_Officers);
    m_ActiveArmyCount = SaturateToInt32(sums.m_ActiveArmy);
    if (sums.m_Officers <= 0)
    {
        m_OfficerRatio = CFixedPoint::FromRaw(FORCE_UNIT_RAW);
        return;
    }
    const std::int64_t most = CDefines::GetInstance().Get(EMilitaryDefine::MAX_OFFICERS).GetRaw();
    const std::int64_t ratio = std::int64_t{m_Officers.GetRaw()} * FORCE_UNIT_RAW / sums.m_Officers;
    m_OfficerRatio = SaturatedRaw(std::min(most, ratio));
}

// Nothing while the country has never counted a force.
void CCountry::WriteForceCounts(CWriter& writer) const
{
    if (m_BrigadeTotal == CFixedPoint() && m_StrengthRatingTotal == CFixedPoint() && m_OfficerNeed == CFixedPoint() &&
        m_ActiveArmyCount == 0 && m_OfficerRatio == CFixedPoint::FromRaw(FORCE_UNIT_RAW))
        return;
    const std::vector<CFixedPoint> counts{m_BrigadeTotal, m_StrengthRatingTotal, m_OfficerNeed,
                                          CFixedPoint::FromRaw(m_ActiveArmyCount), m_OfficerRatio};
    WriteFixedPointVector(TOKEN_force_counts, counts, writer);
}

// A list of another length is reported and leaves the counts as they were.
void CCountry::ReadForceCounts(CReader& reader)
{
    std::vector<CFixedPoint> counts;
    ReadFixedPointList(reader, counts);
    if (counts.size() != 5)
    {
        reader.ReportMalformed();
        return;
    }
    m_BrigadeTotal = counts[0];
    m_StrengthRatingTotal = counts[1];
    m_OfficerNeed = counts[2];
    m_ActiveArmyCount = counts[3].GetRaw();
    m_OfficerRatio = counts[4];
}
