#pragma once
// The pressure the war puts on a country's economy and morale: dated impacts
// of convoy raids, of the fate of its allies and of ground bombing, kept for
// seven days, and their totals, which the country's national unity reads.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <vector>

class CCountry;

struct SStrategicImpact
{
    COrvDate m_Date;
    CFixedPoint m_Value;
};

// One tally's impacts, oldest first, saved as a block of date = amount.
class CStrategicImpactList : public CPersistent
{
public:
    void WriteMembers(CWriter& writer) const override;
    // Every member whose key is a date text appends (date, amount).
    bool ReadMember(CReader& reader, int token) override;

    void Append(const COrvDate& date, CFixedPoint value) { m_Impacts.push_back({date, value}); }
    const std::vector<SStrategicImpact>& GetImpacts() const { return m_Impacts; }
    void Clear() { m_Impacts.clear(); }
    // The sum of the values, clamped to -2.000 .. 2.000.
    CFixedPoint GetClampedSum() const;

private:
    std::vector<SStrategicImpact> m_Impacts;
};

class CStrategicWarfare : public CPersistent
{
public:
    // The cap of every total, either side of 0.
    static constexpr int TOTAL_CAP_RAW = 2000;

    explicit CStrategicWarfare(CCountry* owner = nullptr);
    ~CStrategicWarfare() override;

    // `alliance`, `convoy`, `ground_bombing`, each a block of its impacts.
    void WriteMembers(CWriter& writer) const override;
    // The three blocks append to their lists; any other key is passed over.
    bool ReadMember(CReader& reader, int token) override;
    // The totals follow the lists read.
    void PostRead() override;

    // Every total the sum of its list, clamped to -2.000 .. 2.000.
    void RecalculateTotals();
    // A dated impact appended to the convoy or the ground-bombing tally; the
    // totals follow.
    void AddConvoyImpact(const COrvDate& date, CFixedPoint value);
    void AddBombingImpact(const COrvDate& date, CFixedPoint value);
    // A dated impact of the allies' help (or its lack) in land battles.
    void AddAlliesImpact(const COrvDate& date, CFixedPoint value);
    // Empties the three lists and zeroes the totals.
    void Reset();

    CFixedPoint GetConvoyImpact() const { return m_ConvoyTotal; }
    CFixedPoint GetAlliesImpact() const { return m_AllianceTotal; }
    CFixedPoint GetBombingImpact() const { return m_BombingTotal; }
    CCountry* GetOwner() const { return m_Owner; }

    CStrategicImpactList& GetConvoyImpacts() { return m_ConvoyImpacts; }
    CStrategicImpactList& GetAlliesImpacts() { return m_AllianceImpacts; }
    CStrategicImpactList& GetBombingImpacts() { return m_BombingImpacts; }
    const CStrategicImpactList& GetConvoyImpacts() const { return m_ConvoyImpacts; }
    const CStrategicImpactList& GetAlliesImpacts() const { return m_AllianceImpacts; }
    const CStrategicImpactList& GetBombingImpacts() const { return m_BombingImpacts; }

private:
    CFixedPoint m_ConvoyTotal;
    CFixedPoint m_AllianceTotal;
    CFixedPoint m_BombingTotal;
    CCountry* m_Owner;
    CStrategicImpactList m_ConvoyImpacts;
    CStrategicImpactList m_AllianceImpacts;
    CStrategicImpactList m_BombingImpacts;
};
