#pragma once
// The air missions' common base: the target provinces a player builds on the
// map (a single province, a circle, a sector or a region), the current target
// chosen from them, the wings the mission asks for, the readiness test, the
// day-and-night rule, the range check against the base and the sortie cycle
// of leaving, striking and landing. The missions run in their unit's serial
// hourly step; the area operations (with their single-precision angles) run
// only while a player builds an area and never in the hourly step.

#include "orders/order.h"
#include "orders/subunit_type_count.h"

#include <cstdint>
#include <vector>

class CAirOrder : public COrder
{
public:
    // The target shapes: how a clicked province becomes target provinces.
    static constexpr int SHAPE_SINGLE = 0;
    static constexpr int SHAPE_NONE = 1;
    static constexpr int SHAPE_CIRCLE = 2;
    static constexpr int SHAPE_SECTOR = 3;
    static constexpr int SHAPE_REGION = 4;

    ~CAirOrder() override;

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Away from the base province the unit first flies home.
    void Start() override;
    // The common end of every mission's hour; false when the mission ends.
    bool Execute() override;
    bool IsAirOrder() const override { return true; }
    bool IsReady() const override;

    virtual bool AcceptsSelectionMode(int) const { return true; }
    // Appends the province when it is a valid target and not listed yet.
    virtual void AddTargetProvince(CProvince* province);
    virtual bool IsValidTarget(const CProvince& province) const;
    virtual bool IsInRange(const CProvince& province) const;
    // The next province to fly to; null for none.
    virtual CProvince* ChooseTarget() { return nullptr; }

    // Building the area (the player's map clicks).
    void SetAreaAnchor(CProvince* province, bool toggle);
    void SetDirection(float radians);
    void SetRadius(float distance);
    void SetArcWidth(float radians);
    void SetTargetShape(int shape) { m_Shape = shape; }
    int GetTargetShape() const { return m_Shape; }
    float GetDirection() const { return m_Direction; }
    float GetRadius() const { return m_Radius; }
    float GetArcWidth() const { return m_ArcWidth; }
    CProvince* GetAreaAnchor() const { return m_Anchor; }
    // The marks of the last flood fill are dropped with its visited list.
    void ClearVisited();
    const std::vector<CProvince*>& GetVisited() const { return m_Visited; }
    bool IsMarked(const CProvince& province) const;

    // The angle of the province seen from the order's target province.
    float GetAngleFromTarget(const CProvince& province) const;
    static bool IsAngleInSector(float angle, float direction, float halfWidth);

    // The shared steps of the missions.
    // Whether the order's mission may fly now at the location; when not, its
    // unit turns home or, at its base, stops.
    static bool CheckMissionTime(CAirOrder& order, int time, const CProvince& location);
    static void FlyStrike(CAirOrder& order);
    static void FlyStrikeAtEnemy(CAirOrder& order);
    // The missions that change other units, provinces or countries do so
    // only on the main thread, in the serial unit step.
    static bool IsOnMainThread();
    // The arrival check of the flights: a path to the province when one is
    // found, then the day-or-night test at the arrival.
    void FlyTo(CProvince& target) { FlyTowardsTarget(target); }

    const std::vector<CProvince*>& GetTargets() const { return m_Targets; }
    CProvince* GetCurrentTarget() const { return m_CurrentTarget; }
    void SetCurrentTarget(CProvince* province) { m_CurrentTarget = province; }
    const CSubUnitTypeCount& GetRequestedWings() const { return m_Wings; }
    void SetRequestedWings(int type, std::int32_t count) { m_Wings.Set(type, count); }
    const COrvDate& GetLaunchHour() const { return m_LaunchHour; }

protected:
    CAirOrder(CUnit* unit, CProvince* target) : COrder(unit, target) {}

    // The standard status: returning, attacking the current target (or
    // waiting for one), with the mission's short description key around it.
    std::string GetStandardStatus(const char* shortKey, const char* parameter) const;
    // The candidates' shared tests.
    bool IsOwnerAtWarWith(const CProvince& province) const;
    // The wings of every air unit of the enemies of the province's controller
    // whose assigned air order has the province as its current target.
    int CountWingsTargeting(const CProvince& province) const;
    // The owner's intelligence level on the province; 0 outside its table.
    int GetOwnerIntel(const CProvince& province) const;
    // The province after the current target in the list (the rotation of the
    // enemy-target missions).
    CProvince* GetRotationCandidate() const;
    static std::int64_t DivideByAntiAir(std::int64_t value, const CProvince& province);
    // The unit fights, or attacks from a combat.
    static bool IsBusy(const CUnit& unit);
    // The unit stands in its home province (its base, or its carrier's sea).
    static bool IsHome(const CUnit& unit);
    // The mission's short description key around the state's text.
    static std::string TypedStatus(const char* shortKey, const char* state);
    // The state of a flight to a single place: returning, waiting at home,
    // flying, or fighting on the way.
    std::string GetFlightStatus(const char* shortKey) const;

private:
    void FloodFill(std::int64_t limit, CProvince& start);
    // The flood fill's one step from a province: the neighbours to descend
    // into, in the order the recursive form visits them.
    bool ShouldDescend(std::int64_t limit, CProvince& neighbour) const;
    void RebuildArea();
    void Mark(const CProvince& province);
    // The path to the current target and the arrival check of both flights.
    void FlyTowardsTarget(CProvince& target);
    bool IsInBaseProvince() const;

    CSubUnitTypeCount m_Wings;
    std::vector<CProvince*> m_Targets;
    CProvince* m_Anchor = nullptr;
    std::vector<CProvince*> m_Visited;
    // One mark per province id, set by the flood fill; empty between fills.
    std::vector<std::uint8_t> m_Marks;
    CProvince* m_CurrentTarget = nullptr;
    int m_Shape = SHAPE_SINGLE;
    float m_Direction = 0.0f;
    float m_Radius = 100.0f;
    float m_ArcWidth = 1.0471976f;
    COrvDate m_LaunchHour = DEFAULT_DATE;
};
