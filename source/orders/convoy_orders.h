#pragma once
// The fleets' convoy missions: an escort sailing back and forth along the
// stretch of a convoy's route within its range, and a raider stationed
// around a sea province attacking the convoys that pass every 12 hours.

#include "orders/naval_order.h"

#include "persistence/ref.h"

class CConvoy;

class CConvoyEscortOrder final : public CNavalOrder
{
public:
    // The factory's escort: no convoy until the target identity names one.
    CConvoyEscortOrder(CUnit* unit, CProvince* target) : CNavalOrder(unit, target) {}
    // The escort the player gives a convoy: the target identity names the
    // convoy and the stretch is known at once.
    CConvoyEscortOrder(CUnit* unit, CProvince* target, CConvoy& convoy);

    // "province" is written twice, the target's and the escort position; a
    // block with one names the position only.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    bool IsValid() const override;
    void Start() override;
    bool Execute() override;
    std::string GetName() const override;
    std::string GetStatusText() const override;
    int GetType() const override;
    bool IsAreaMission() const override { return true; }

    const CID& GetConvoyId() const { return m_Convoy.GetId(); }
    int GetPosition() const { return m_Position; }
    bool GetDirection() const { return m_Direction; }
    CProvince* GetStretchStart() const { return m_StretchStart; }
    CProvince* GetStretchEnd() const { return m_StretchEnd; }
    // The covered provinces of the route from its first one up to the first
    // gap, seen from the fleet's base province.
    void ComputeStretch();

private:
    // Heads for the other end of the stretch.
    void Turn();

    CRef<CConvoy> m_Convoy;
    int m_Position = -1;
    CProvince* m_StretchStart = nullptr;
    CProvince* m_StretchEnd = nullptr;
    bool m_Direction = false;
    int m_ProvinceReads = 0;
    int m_FirstProvince = 0;
};

class CConvoyRaid final : public CStationOrder
{
public:
    CConvoyRaid(CUnit* unit, CProvince* target) : CStationOrder(unit, target) {}
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    int GetType() const override;

private:
    void StationStep() override;
};
