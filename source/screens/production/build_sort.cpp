/*
 * Keeps a list of unit types in order while they are added one at a time, and holds the tables
 * that tie each sort button to its comparator. A table row carries a factory that turns a
 * direction into a comparator, and InsertSorted takes such a comparator to find the place of a new
 * type. The brigade, air and ship tables draw on the same comparator classes but differ in button
 * names and positions. The tables are constant once built and are handed out by reference.
 */
#include "screens/production/build_sort.h"

// The list must already be ordered by the same comparator and direction, so a change of either
// means rebuilding it. It keeps the address of value, and the definition therefore has to outlive
// its entry. An unreversed comparator puts the largest first: with 5, 3 in the list and 4 to
// insert, 3 < 4 moves on, 5 < 4 fails, and the result is 5, 4, 3.
void InsertSorted(std::list<const CSubUnitDefinition*>& list, const CSubUnitDefinition& value,
                  const CBuildSortInterface& comparator)
{
    // The walk starts at end(), which is no element, so the step back comes before the first read.
    // An empty list skips the loop altogether.
    for (auto position = list.end(); position != list.begin();)
    {
        --position;
        // The comparison is strict, so an equal element ends the walk and the new one lands behind
        // it, in either direction. A comparator that returned true for equals would turn their
        // order round.
        if (!comparator.Compare(**position, value))
        {
            // list::insert places before its iterator, hence std::next; behind the last element
            // that is end(), which appends.
            list.insert(std::next(position), &value);
            return;
        }
    }
    list.push_front(&value);
}

// The position of a row is also the index of its direction flag, so a row added in the middle
// shifts the flags of the rows after it. The strings are literals and the factories plain function
// pointers, so a row owns nothing.
const std::vector<SSortColumn>& GetBrigadeSortColumns()
{
    // "sort_piercing" and "sort_armored" follow "sort_str", as they are bound.
    static const std::vector<SSortColumn> columns = {
        {"sort_prio", "BUILD_PRIO", &MakeComparator<CPrioComparator>},
        {"sort_str", "BUILD_STR", &MakeComparator<CStrengthComparator>},
        {"sort_piercing", "BUILD_PIERCING", &MakeComparator<CPiercingAttackComparator>},
        {"sort_armored", "BUILD_ARMOR", &MakeComparator<CArmoredComparator>},
        {"sort_sa", "BUILD_SA", &MakeComparator<CSoftAttackComparator>},
        {"sort_ha", "BUILD_HA", &MakeComparator<CHardAttackComparator>},
        {"sort_org", "BUILD_ORG", &MakeComparator<COrgComparator>},
        {"sort_cw", "BUILD_CW", &MakeComparator<CCombatWidthComparator>},
        {"sort_aa", "BUILD_AA", &MakeComparator<CAirAttackComparator>},
        {"sort_def", "BUILD_DEF", &MakeComparator<CDefensivenessComparator>},
        {"sort_tou", "BUILD_TOU", &MakeComparator<CToughnessComparator>},
        {"sort_speed", "BUILD_SPEED_DD", &MakeComparator<CSpeedComparator>},
        {"sort_sup", "BUILD_SUP", &MakeComparator<CSuppressionComparator>},
        {"sort_sc", "BUILD_SC", &MakeComparator<CSupplyConsumptionComparator>},
        {"sort_fc", "BUILD_FC", &MakeComparator<CFuelConsumptionComparator>},
        {"sort_ic", "BUILD_IC", &MakeComparator<CICCostComparator>},
        {"sort_mp", "BUILD_MP", &MakeComparator<CMPCostComparator>},
        {"sort_time", "BUILD_TIME_DD", &MakeComparator<CBuildTimeComparator>},
        {"sort_sof", "BUILD_SOF", &MakeComparator<CSoftnessComparator>},
        {"sort_ad", "BUILD_AD", &MakeComparator<CAirDefenceComparator>},
        {"sort_off", "BUILD_OFF_DD", &MakeComparator<COfficersComparator>},
    };
    return columns;
}

// Positions are not shared between the tables: index 1 is "sort_org" here but "sort_str" for
// brigades, where "sort_org" has index 6. An index is valid for its own table alone.
const std::vector<SSortColumn>& GetAirSortColumns()
{
    static const std::vector<SSortColumn> columns = {
        {"sort_prio", "BUILD_PRIO", &MakeComparator<CPrioComparator>},
        {"sort_org", "BUILD_ORG", &MakeComparator<COrgComparator>},
        {"sort_hard_a", "BUILD_HA", &MakeComparator<CHardAttackComparator>},
        {"sort_soft_a", "BUILD_SA", &MakeComparator<CSoftAttackComparator>},
        {"sort_sea_a", "BUILD_SEA_A", &MakeComparator<CSeaAttackComparator>},
        {"sort_air_a", "BUILD_AIR_A", &MakeComparator<CAirAttackComparator>},
        {"sort_strat_a", "BUILD_STRAT_A", &MakeComparator<CStrategicAttackComparator>},
        {"sort_surf_d", "BUILD_SURF_D", &MakeComparator<CSurfaceDefenceComparator>},
        {"sort_air_d", "BUILD_AIR_D", &MakeComparator<CAirDefenceComparator>},
        {"sort_sur_det", "BUILD_SUR_DET", &MakeComparator<CSurfaceDetectionComparator>},
        {"sort_air_det", "BUILD_AIR_DET", &MakeComparator<CAirDetectionComparator>},
        {"sort_trans", "BUILD_TRANS", &MakeComparator<CTransportCapabilityComparator>},
        {"sort_range", "BUILD_RANGE", &MakeComparator<CRangeComparator>},
        {"sort_speed", "BUILD_SSPEED", &MakeComparator<CSpeedComparator>},
        {"sort_sc", "BUILD_SC", &MakeComparator<CSupplyConsumptionComparator>},
        {"sort_fc", "BUILD_FC", &MakeComparator<CFuelConsumptionComparator>},
        {"sort_ic", "BUILD_IC", &MakeComparator<CICCostComparator>},
        {"sort_mp", "BUILD_MP", &MakeComparator<CMPCostComparator>},
        {"sort_time", "BUILD_TIME_DD", &MakeComparator<CBuildTimeComparator>},
        {"sort_off", "BUILD_OFF_DD", &MakeComparator<COfficersComparator>},
    };
    return columns;
}

// Hull, distance, positioning and the convoy, submarine and shore statistics are sorted in this
// table alone.
const std::vector<SSortColumn>& GetShipSortColumns()
{
    static const std::vector<SSortColumn> columns = {
        {"sort_prio", "BUILD_PRIO", &MakeComparator<CPrioComparator>},
        {"sort_org", "BUILD_ORG", &MakeComparator<COrgComparator>},
        {"sort_con_a", "BUILD_CON_A", &MakeComparator<CConvoyAttackComparator>},
        {"sort_sea_a", "BUILD_SEA_A", &MakeComparator<CSeaAttackComparator>},
        {"sort_sub_a", "BUILD_SUB_A", &MakeComparator<CSubAttackComparator>},
        {"sort_air_a", "BUILD_AIR_A", &MakeComparator<CAirAttackComparator>},
        {"sort_shore", "BUILD_SHORE", &MakeComparator<CShoreBombardmentComparator>},
        {"sort_sea_d", "BUILD_SEA_D", &MakeComparator<CSeaDefenceComparator>},
        {"sort_air_d", "BUILD_AIR_D", &MakeComparator<CAirDefenceComparator>},
        {"sort_sur_det", "BUILD_SUR_DET", &MakeComparator<CSurfaceDetectionComparator>},
        {"sort_air_det", "BUILD_AIR_DET", &MakeComparator<CAirDetectionComparator>},
        {"sort_sub_det", "BUILD_SUB_DET", &MakeComparator<CSubDetectionComparator>},
        {"sort_visibi", "BUILD_VISI", &MakeComparator<CVisibilityComparator>},
        {"sort_trans", "BUILD_TRANS", &MakeComparator<CTransportCapabilityComparator>},
        {"sort_range", "BUILD_RANGE", &MakeComparator<CRangeComparator>},
        {"sort_distance", "BUILD_DISTANCE", &MakeComparator<CDistanceComparator>},
        {"sort_speed", "BUILD_SSPEED", &MakeComparator<CSpeedComparator>},
        {"sort_hull", "BUILD_HULL", &MakeComparator<CHullComparator>},
        {"sort_sc", "BUILD_SC", &MakeComparator<CSupplyConsumptionComparator>},
        {"sort_fc", "BUILD_FC", &MakeComparator<CFuelConsumptionComparator>},
        {"sort_ic", "BUILD_IC", &MakeComparator<CICCostComparator>},
        {"sort_mp", "BUILD_MP", &MakeComparator<CMPCostComparator>},
        {"sort_time", "BUILD_TIME_DD", &MakeComparator<CBuildTimeComparator>},
        {"sort_pos", "BUILD_POS", &MakeComparator<CPositioningComparator>},
        {"sort_off", "BUILD_OFF_DD", &MakeComparator<COfficersComparator>},
    };
    return columns;
}
