#pragma once
// The pressure the war puts on a country's economy and morale: dated impacts
// of convoy raids, of the fate of its allies and of ground bombing, kept for
// seven days, and their totals, which the country's national unity reads.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "rules/date.h"

#include <string>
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
    // Drops the impacts at the front dated before the limit; an older impact
    // behind a newer one waits until it reaches the front.
    void DropFrontOlderThan(const COrvDate& limit);
    // The window's line of the tally: the text of the key with the count and
    // the sum of the good impacts (value at least 0.001) and of the evil ones.
    std::string GetText(const std::string& key) const;

private:
    std::vector<SStrategicImpact> m_Impacts;
};

class CStrategicWarfare : public CPersistent
{
public:
    // The cap of every total, either side of 0.
    static constexpr int TOTAL_CAP_RAW = 2000;
    // How long an impact counts: seven days.
    static constexpr int IMPACT_LIFETIME_HOURS = 168;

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
    // Drops from the front of every list the impacts dated more than seven
    // days before the date; the totals are left for RecalculateTotals.
    void PruneOld(const COrvDate& date);
    // A dated impact of a convoy raid, of the allies' help (or its lack) in
    // land battles, or of ground bombing: the amount scaled by the owner's
    // size (GetImpactScale), a loss to bombing further by the owner's
    // sw_national_unity_effect, is appended, and the tally's total becomes
    // the list's clamped sum again.
    void AddConvoyImpact(const COrvDate& date, CFixedPoint amount);
    void AddAlliesImpact(const COrvDate& date, CFixedPoint amount);
    void AddBombingImpact(const COrvDate& date, CFixedPoint amount);
    // A hundredth of the owner's total IC, within 0.100 .. 10.000; 1.000
    // for a record without an owner.
    CFixedPoint GetImpactScale() const;
    // Empties the three lists and zeroes the totals.
    void Reset();

    CFixedPoint GetConvoyImpact() const { return m_ConvoyTotal; }
    CFixedPoint GetAlliesImpact() const { return m_AllianceTotal; }
    CFixedPoint GetBombingImpact() const { return m_BombingTotal; }
    CCountry* GetOwner() const { return m_Owner; }

    // The strategic-warfare window's lines of the three tallies.
    std::string GetConvoyText() const { return m_ConvoyImpacts.GetText("POL_SW_CON"); }
    std::string GetAlliesText() const { return m_AllianceImpacts.GetText("POL_SW_ALL"); }
    std::string GetBombingText() const { return m_BombingImpacts.GetText("POL_SW_BOM"); }

    CStrategicImpactList& GetConvoyImpacts() { return m_ConvoyImpacts; }
    CStrategicImpactList& GetAlliesImpacts() { return m_AllianceImpacts; }
    CStrategicImpactList& GetBombingImpacts() { return m_BombingImpacts; }
    const CStrategicImpactList& GetConvoyImpacts() const { return m_ConvoyImpacts; }
    const CStrategicImpactList& GetAlliesImpacts() const { return m_AllianceImpacts; }
    const CStrategicImpactList& GetBombingImpacts() const { return m_BombingImpacts; }

private:
    CFixedPoint ScaleImpact(CFixedPoint amount) const;
    static void AddImpact(CStrategicImpactList& list, CFixedPoint& total, const COrvDate& date, CFixedPoint value);

    CFixedPoint m_ConvoyTotal;
    CFixedPoint m_AllianceTotal;
    CFixedPoint m_BombingTotal;
    CCountry* m_Owner;
    CStrategicImpactList m_ConvoyImpacts;
    CStrategicImpactList m_AllianceImpacts;
    CStrategicImpactList m_BombingImpacts;
};
