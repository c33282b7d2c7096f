#pragma once
// The fleets' hunting missions: a patrol sweeping a sea province and its
// neighbours and shadowing the foreign fleets it meets, an interception
// force waiting in port for enemies near its target, and a sortie along
// the player's waypoints that attacks enemies beside its way and comes home.

#include "orders/naval_order.h"

#include "persistence/ref.h"

#include <vector>

class CNavy;

class CPatrolOrder final : public CStationOrder
{
public:
    CPatrolOrder(CUnit* unit, CProvince* target) : CStationOrder(unit, target) {}
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    std::string GetStatusText() const override;
    int GetType() const override;

    const CID& GetShadowedId() const { return m_Shadowed.GetId(); }

private:
    void StationStep() override;
    void SpotFleets();

    CRef<CNavy> m_Shadowed;
};

class CNavalInterceptOrder final : public CNavalOrder
{
public:
    CNavalInterceptOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target) {}
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    std::string GetStatusText() const override;
    int GetType() const override;
    bool IsAreaMission() const override { return true; }

    const CID& GetAttackedId() const { return m_Attacked.GetId(); }

private:
    CRef<CNavy> m_Attacked;
};

class CNavalSortieOrder final : public CNavalOrder
{
public:
    // The target is the first waypoint; home is the fleet's base province,
    // or its location without a base.
    CNavalSortieOrder(CUnit* unit, CProvince* target);
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    int GetType() const override;

    // Appends the province to the waypoints and plans the route again.
    void AddWaypoint(CProvince& province);
    // The fleet's path through the waypoints from the current one on, and
    // home from a last waypoint without a naval base. Nothing while the
    // fleet returns to base, nor without waypoints.
    void PlanRoute();

    CProvince* GetHome() const { return m_Home; }
    CProvince* GetCurrentWaypoint() const { return m_Current; }
    const std::vector<CProvince*>& GetWaypoints() const { return m_Waypoints; }

private:
    CProvince* m_Home = nullptr;
    CProvince* m_Current = nullptr;
    std::vector<CProvince*> m_Waypoints;
    CRef<CNavy> m_Attacked;
};
