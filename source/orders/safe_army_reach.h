#pragma once
// Whether an army's search that keeps out of enemy-held land may find its
// goal at all, answered on the owner areas instead of the provinces.

class CProvince;
class CUnit;

class CSafeArmyReach
{
public:
    // False only when no search of the army from the start that keeps out
    // of provinces held by the owner's enemies can reach the goal in the
    // map's present state. Every province such a search enters on land lies
    // in an owner area whose controller is no enemy and whose provinces the
    // army may enter; the answer floods those areas over their links from
    // the areas beside the start and looks for one beside the goal. A fleet
    // of the owner's at sea that could take the army aboard, a start or goal
    // off land or outside any area, an army with outside access or without
    // an owner leave the answer true.
    static bool MayReach(const CUnit& army, const CProvince& start, const CProvince& goal);
};
