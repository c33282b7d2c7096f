#pragma once
// The standing plan every unit carries: whether it is in force, the stances
// on land, in the air and at sea, the area of operations and the fallback
// line, the objectives, two axes of advance, the brigades of each sub-unit
// type the plan asks for, the estimated power on both sides and the
// transport state. Plans change only through the plan commands, so every
// machine holds the same plan; the military AI and the theatre windows read
// them and ask them what an area needs.

#include "maths/fixed_point.h"
#include "orders/objective.h"
#include "persistence/persistent.h"

#include <string>
#include <vector>

class CMap;
class CProvince;
class CUnit;
struct SAdjacency;

enum EPlanStance
{
    STANCE_WITHDRAW = 0,
    STANCE_PREPARE = 1,
    STANCE_DEFEND = 2,
    STANCE_ATTACK = 3,
    STANCE_BLITZ = 4,
    LAND_STANCE_COUNT = 5,
};

// The air and naval stances.
enum EPlanSupportStance
{
    SUPPORT_STANCE_PREPARE = 0,
    SUPPORT_STANCE_DEFEND = 1,
    SUPPORT_STANCE_ATTACK = 2,
    SUPPORT_STANCE_COUNT = 3,
};

class CUnitPlan : public CPersistent
{
public:
    CUnitPlan() = default;

    // The keys of a set plan only (see the .cpp for the order).
    void WriteMembers(CWriter& writer) const override;
    // A plan comes from saves and peers: a province id outside the map, a
    // negative count, a stance out of range and a list longer than the map's
    // province count are reported as malformed, left out, and mark the read
    // as refused.
    void Read(CReader& reader) override;
    bool ReadMember(CReader& reader, int token) override;
    // Whether the last Read refused an entry.
    bool WasRefused() const { return m_Refused; }

    bool IsActive() const { return m_Active; }
    // Deactivating puts every other member back to its initial value first;
    // activating a plan not in force clears its forces and powers.
    void SetActive(bool active);
    bool IsHQReorgAllowed() const { return m_AllowHQReorg; }
    void SetHQReorgAllowed(bool allowed) { m_AllowHQReorg = allowed; }
    int GetStance() const { return m_Stance; }
    void SetStance(int stance) { m_Stance = stance; }
    int GetAirStance() const { return m_AirStance; }
    void SetAirStance(int stance) { m_AirStance = stance; }
    int GetNavalStance() const { return m_NavalStance; }
    void SetNavalStance(int stance) { m_NavalStance = stance; }

    const std::vector<CProvince*>& GetOpsArea() const { return m_OpsArea; }
    // Extends the forces with zeros to one entry per sub-unit type first;
    // ids that name no province of the map are left out.
    void SetOpsArea(const std::vector<int>& ids);
    void CopyOpsArea(const std::vector<CProvince*>& area) { m_OpsArea = area; }
    const std::vector<CProvince*>& GetFallbackLine() const { return m_FallbackLine; }
    void SetFallbackLine(const std::vector<int>& ids);
    const std::vector<CObjective>& GetObjectives() const { return m_Objectives; }
    void SetObjectives(const std::vector<CObjective>& objectives) { m_Objectives = objectives; }
    const std::vector<int>& GetPath() const { return m_Path; }
    void SetPath(const std::vector<int>& path) { m_Path = path; }
    const std::vector<int>& GetPath2() const { return m_Path2; }
    void SetPath2(const std::vector<int>& path) { m_Path2 = path; }
    // The brigades asked for, by sub-unit type index.
    const std::vector<int>& GetForces() const { return m_Min; }
    void SetForces(const std::vector<int>& forces) { m_Min = forces; }

    CFixedPoint GetOurPower() const { return m_OurPower; }
    void SetOurPower(CFixedPoint power) { m_OurPower = power; }
    CFixedPoint GetTheirPower() const { return m_TheirPower; }
    void SetTheirPower(CFixedPoint power) { m_TheirPower = power; }
    int GetEmbark() const { return m_Embark; }
    void SetEmbark(int embark) { m_Embark = embark; }
    int GetDebark() const { return m_Debark; }
    void SetDebark(int debark) { m_Debark = debark; }

    // Our power over theirs; our power itself while theirs is not above 0.
    CFixedPoint GetPowerRatio() const;

    // The brigades of each sub-unit type and the air units the unit's plan
    // needs in the area, with the power of the unit's own forces and of the
    // enemy around the area added to the two powers. For the plan itself
    // (explicitArea false) the area is the operations area; otherwise it is
    // an area chosen in a window. Reads the world and the AI's lists only, so
    // it may run in a unit's parallel step; its scratch is kept per thread.
    void CalculateForceNeeds(const CUnit& unit, const std::vector<CProvince*>& area, std::vector<int>& counts,
                             CFixedPoint& ourPower, CFixedPoint& theirPower, bool explicitArea) const;
    // The plan's own needs: the forces and both powers, recomputed for the
    // unit from the operations area.
    void UpdateForceNeeds(const CUnit& unit);
    // How much the province is worth to the unit's plan.
    int GetProvinceValue(const CUnit& unit, const CProvince& province) const;
    // The provinces of the list that the unit's owner controls and that are
    // worth more than 24.
    int CountValuableProvinces(const std::vector<CProvince*>& provinces, const CUnit& unit) const;

    // A neighbour the plans look at: land, in the active map area, reached
    // by a crossing they follow; null for any other adjacency.
    static const CProvince* GetPlanNeighbour(const CMap& map, const SAdjacency& adjacency);

    // The brigades a formation of the unit's level stands for.
    static int GetNominalUnitSize(const CUnit& unit);

    // Localised stance texts; empty for a stance out of range.
    static std::string GetStanceName(int stance);
    static std::string GetStanceDescription(int stance);
    static std::string GetAirStanceName(int stance);
    static std::string GetAirStanceDescription(int stance);
    static std::string GetNavalStanceName(int stance);
    static std::string GetNavalStanceDescription(int stance);

private:
    // The read helpers: each refuses what names no province or overfills.
    void ReadProvinces(CReader& reader, std::vector<CProvince*>& provinces);
    void ReadProvinceIds(CReader& reader, std::vector<int>& ids);
    void ReadObjective(CReader& reader);
    void ReadCompactObjectives(CReader& reader);
    void ReadForces(CReader& reader);
    void ReadStance(CReader& reader, int& stance, int count);
    void Refuse(CReader& reader);

    bool m_Active = false;
    bool m_AllowHQReorg = false;
    int m_Stance = STANCE_DEFEND;
    int m_AirStance = SUPPORT_STANCE_DEFEND;
    int m_NavalStance = SUPPORT_STANCE_DEFEND;
    std::vector<CProvince*> m_OpsArea;
    std::vector<CProvince*> m_FallbackLine;
    std::vector<CObjective> m_Objectives;
    std::vector<int> m_Path;
    std::vector<int> m_Path2;
    std::vector<int> m_Min;
    CFixedPoint m_OurPower;
    CFixedPoint m_TheirPower;
    int m_Embark = 0;
    int m_Debark = 0;
    bool m_Refused = false;
};
