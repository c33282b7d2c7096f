#pragma once
// The air missions that hunt enemy aircraft: the intercept waits at its base
// until an enemy air unit enters or heads into the area around its targets
// and chases it; the air superiority patrol flies from target to target and
// chases what it meets there; carrier protection keeps a carrier's own air
// group over its carrier. The prey, the interception point and the waypoint
// are saved, so a reloaded or joining game goes on with the chase.

#include "orders/air_order.h"
#include "orders/province_set.h"
#include "persistence/ref.h"

class CUnit;

// The in-game view's map refresh for the hunters' areas (the map mode that
// shows them); inert until the renderer installs one.
using AirMapRefresh = void (*)();
void SetAirMapRefresh(AirMapRefresh refresh);
// Refreshes the map when the unit belongs to the local player.
void RefreshAirMissionMap(const CUnit* unit);

// The prey scoring and choice shared by the intercept and the patrol.
class CAirHuntOrder : public CAirOrder
{
public:
    static constexpr std::int64_t REFUSED_SCORE = -10000000;
    static constexpr std::int64_t START_SCORE = -10000;

    ~CAirHuntOrder() override;
    bool IsValid() const override;
    bool IsAreaMission() const override { return true; }
    bool SeeksAirCombat() const override { return true; }
    bool TargetsProvince(const CProvince&) const override { return false; }
    std::string GetStatusText() const override;
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // The identity of the unit being chased; null when none.
    const CID& GetPreyId() const { return m_Prey.GetId(); }
    CUnit* ResolvePrey() { return m_Prey.Get(); }
    void SetPrey(CUnit* prey) { m_Prey = CRef<CUnit>(prey); }
    // The candidate's score for this hunter.
    std::int64_t ScorePrey(const CUnit& candidate) const;

protected:
    CAirHuntOrder(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    bool IsListed(const CProvince* province) const;
    // Searches the plain path to the province; when found the unit takes it.
    bool PathTo(const CProvince& province);

    CRef<CUnit> m_Prey;
};

class CAirInterceptOrder final : public CAirHuntOrder
{
public:
    CAirInterceptOrder(CUnit* unit, CProvince* target);
    int GetType() const override;
    void Start() override;
    bool Execute() override;
    void PostRead() override;
    bool AttacksGroundedAircraft() const override { return true; }
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    // The targets and every province up to two steps from them.
    void RebuildWatched();
    const CProvinceSet& GetWatched() const { return m_Watched; }
    CProvince* GetInterceptionPoint() const { return m_InterceptionPoint; }
    // The best enemy air unit in or heading into the targets; null for none.
    CUnit* PickPrey();

private:
    void Hunt();
    void Chase();

    CProvinceSet m_Watched{511};
    CProvince* m_InterceptionPoint = nullptr;
};

class CAirPatrol final : public CAirHuntOrder
{
public:
    CAirPatrol(CUnit* unit, CProvince* target) : CAirHuntOrder(unit, target) {}
    int GetType() const override;
    void Start() override;
    bool Execute() override;
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;

    CProvince* GetWaypoint() const { return m_Waypoint; }
    CUnit* PickPrey();

private:
    void Patrol();
    // The listed province after the one given (the first for null).
    CProvince* NextListed(CProvince* after) const;

    CProvince* m_Waypoint = nullptr;
};

class CCarrierProtection final : public CAirOrder
{
public:
    CCarrierProtection(CUnit* unit, CProvince* target) : CAirOrder(unit, target) {}
    int GetType() const override;
    bool IsValid() const override { return true; }
    void Start() override {}
    bool Execute() override;
    std::string GetStatusText() const override;
    bool AttacksShips() const override { return true; }
    bool TargetsProvince(const CProvince& province) const override { return &province == GetTargetProvince(); }
    bool SeeksAirCombat() const override;
    bool AcceptsSelectionMode(int mode) const override { return mode == 0; }

    // The province of the carrier the unit is based on; null for none.
    static CProvince* GetCarrierProvince(const CUnit& unit);
};
