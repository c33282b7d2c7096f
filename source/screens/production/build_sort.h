#pragma once
// The orders of the build panels' lists: one comparator per statistic,
// shared by the brigade, air and ship families, each holding its
// direction, and the ordered insertion that keeps equal values in the
// database's order.

#include "units/subunit_definition.h"

#include <list>
#include <memory>
#include <vector>

class CBuildSortInterface
{
public:
    explicit CBuildSortInterface(bool reversed) : m_Reversed(reversed) {}
    virtual ~CBuildSortInterface() = default;

    // a < b by the statistic; a > b when reversed.
    virtual bool Compare(const CSubUnitDefinition& a, const CSubUnitDefinition& b) const = 0;
    bool IsReversed() const { return m_Reversed; }

protected:
    bool Order(std::int32_t a, std::int32_t b) const { return m_Reversed ? a > b : a < b; }

private:
    bool m_Reversed;
};

using CBrigadeSortInterface = CBuildSortInterface;
using CAirSortInterface = CBuildSortInterface;
using CShipSortInterface = CBuildSortInterface;

class CPrioComparator final : public CBuildSortInterface
{
public:
    using CBuildSortInterface::CBuildSortInterface;
    bool Compare(const CSubUnitDefinition& a, const CSubUnitDefinition& b) const override
    {
        return Order(a.GetPriority(), b.GetPriority());
    }
};

template <EUnitStatistic STATISTIC>
class TStatisticComparator final : public CBuildSortInterface
{
public:
    using CBuildSortInterface::CBuildSortInterface;
    bool Compare(const CSubUnitDefinition& a, const CSubUnitDefinition& b) const override
    {
        return Order(a.GetStatistic(STATISTIC).GetRaw(), b.GetStatistic(STATISTIC).GetRaw());
    }
};

using CStrengthComparator = TStatisticComparator<STAT_MAX_STRENGTH>;
using COrgComparator = TStatisticComparator<STAT_DEFAULT_ORGANISATION>;
using CCombatWidthComparator = TStatisticComparator<STAT_COMBAT_WIDTH>;
using CSoftAttackComparator = TStatisticComparator<STAT_SOFT_ATTACK>;
using CHardAttackComparator = TStatisticComparator<STAT_HARD_ATTACK>;
using CAirAttackComparator = TStatisticComparator<STAT_AIR_ATTACK>;
using CPiercingAttackComparator = TStatisticComparator<STAT_AP_ATTACK>;
using CArmoredComparator = TStatisticComparator<STAT_ARMOR_VALUE>;
using CDefensivenessComparator = TStatisticComparator<STAT_DEFENSIVENESS>;
using CToughnessComparator = TStatisticComparator<STAT_TOUGHNESS>;
using CSoftnessComparator = TStatisticComparator<STAT_SOFTNESS>;
using CAirDefenceComparator = TStatisticComparator<STAT_AIR_DEFENCE>;
using CSuppressionComparator = TStatisticComparator<STAT_SUPPRESSION>;
using CSpeedComparator = TStatisticComparator<STAT_MAXIMUM_SPEED>;
using CSupplyConsumptionComparator = TStatisticComparator<STAT_SUPPLY_CONSUMPTION>;
using CFuelConsumptionComparator = TStatisticComparator<STAT_FUEL_CONSUMPTION>;
using CICCostComparator = TStatisticComparator<STAT_BUILD_COST_IC>;
using CMPCostComparator = TStatisticComparator<STAT_BUILD_COST_MANPOWER>;
using CBuildTimeComparator = TStatisticComparator<STAT_BUILD_TIME>;
using COfficersComparator = TStatisticComparator<STAT_OFFICERS>;
using CSeaAttackComparator = TStatisticComparator<STAT_SEA_ATTACK>;
using CStrategicAttackComparator = TStatisticComparator<STAT_STRATEGIC_ATTACK>;
using CSurfaceDefenceComparator = TStatisticComparator<STAT_SURFACE_DEFENCE>;
using CSurfaceDetectionComparator = TStatisticComparator<STAT_SURFACE_DETECTION>;
using CAirDetectionComparator = TStatisticComparator<STAT_AIR_DETECTION>;
using CTransportCapabilityComparator = TStatisticComparator<STAT_TRANSPORT_CAPABILITY>;
using CRangeComparator = TStatisticComparator<STAT_RANGE>;
using CDistanceComparator = TStatisticComparator<STAT_DISTANCE>;
using CSubDetectionComparator = TStatisticComparator<STAT_SUB_DETECTION>;
using CVisibilityComparator = TStatisticComparator<STAT_VISIBILITY>;
using CSeaDefenceComparator = TStatisticComparator<STAT_SEA_DEFENCE>;
using CConvoyAttackComparator = TStatisticComparator<STAT_CONVOY_ATTACK>;
using CSubAttackComparator = TStatisticComparator<STAT_SUB_ATTACK>;
using CShoreBombardmentComparator = TStatisticComparator<STAT_SHORE_BOMBARDMENT>;
using CHullComparator = TStatisticComparator<STAT_HULL>;
using CPositioningComparator = TStatisticComparator<STAT_POSITIONING>;

// One sort button of a panel: its name, the key its tooltip texts are made
// of, and the comparator it makes.
struct SSortColumn
{
    const char* m_Button;
    const char* m_TooltipKey;
    std::unique_ptr<CBuildSortInterface> (*m_Make)(bool reversed);
};

template <class TComparator>
std::unique_ptr<CBuildSortInterface> MakeComparator(bool reversed)
{
    return std::make_unique<TComparator>(reversed);
}

// Walks from the tail and places the value after the first element that
// does not compare before it; at the head when every one does.
void InsertSorted(std::list<const CSubUnitDefinition*>& list, const CSubUnitDefinition& value,
                  const CBuildSortInterface& comparator);

// The sort buttons of each panel, in the order of their direction flags.
const std::vector<SSortColumn>& GetBrigadeSortColumns();
const std::vector<SSortColumn>& GetAirSortColumns();
const std::vector<SSortColumn>& GetShipSortColumns();
