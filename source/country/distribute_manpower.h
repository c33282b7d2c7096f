#pragma once
// The reinforcement and upgrade settings: the IC that refills the sub-units
// from the manpower pool and brings them to the researched levels. Both walk
// a work list of units, the prioritised ones first, and count what today's
// work on every eligible sub-unit costs: their need on the slider and the
// country's spare IC.

#include "country/distribution_setting.h"

#include <cstdint>
#include <vector>

class CSubUnit;
class CTechnology;
class CUnit;

// The units one of the two settings works on today. Prioritised units stand
// in front, the last one met first; the others follow in the order met. The
// buffer is kept from day to day.
class CDistributionWorkList
{
public:
    // The own units not lent out, then the units lent to the country; or the
    // lent ones first. Units whose flag (may be reinforced, may be upgraded)
    // is clear stay out.
    void Build(const CCountry& country, bool hostedFirst, bool (CUnit::*allowed)() const);
    const std::vector<CUnit*>& GetUnits() const { return m_Units; }

private:
    template <class TVisit>
    static void ForEachCandidate(const CCountry& country, bool hostedFirst, TVisit visit);

    std::vector<CUnit*> m_Units;
};

class CDistributeReinforcement : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

    // Each eligible sub-unit gains a day's share of its strength as far as
    // the manpower pool allows, paid from the setting's IC until it is spent
    // (IC received through lend-lease first, free of raw materials). A
    // scenario's own reinforcement budget replaces the share. The start of
    // play only counts the need.
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    // The IC that today's reinforcement of every eligible sub-unit costs.
    CFixedPoint64 GetNeeded() const override { return distribution::FromThousandths(m_Need); }
    std::string GetColorCode(CFixedPoint64 share) const override { return GetColorByNeed(share); }
    std::string GetTooltip(CFixedPoint64 share) const override;
    std::string GetName() const override;

    // Thousandths, as counted by the last day.
    std::int64_t GetManpowerNeed() const { return m_ManpowerNeed; }
    std::int64_t GetManpowerUsed() const { return m_ManpowerUsed; }

private:
    struct SDay;
    // The unit's factor for a crowded base: 1.0 for land units and units
    // without a base.
    static std::int64_t GetBaseFactor(const CUnit& unit);
    void Reinforce(CSubUnit& subUnit, std::int64_t baseFactor, std::int64_t supplies, SDay& day);

    CDistributionWorkList m_WorkList;
    std::int64_t m_Need = 0;
    std::int64_t m_ManpowerNeed = 0;
    std::int64_t m_ManpowerUsed = 0;
};

class CDistributeUpgrade : public CDistributionSetting
{
public:
    using CDistributionSetting::CDistributionSetting;

    // Every upgrade entry behind the country's level gains a day's progress,
    // paid from the setting's IC; a whole 1.000 raises it by a level. An
    // entry whose technology costs nothing to apply rises a level a day.
    // The start of play only counts the need.
    CFixedPoint64 ApplyDaily(CFixedPoint64 budget, bool startOfPlay) override;
    // The IC of today's work on every entry behind.
    CFixedPoint64 GetNeeded() const override { return distribution::FromThousandths(m_Need); }
    std::string GetColorCode(CFixedPoint64 share) const override { return GetColorByNeed(share); }
    std::string GetTooltip(CFixedPoint64 share) const override;
    std::string GetName() const override;

    // The sub-units found behind on a technology by the last day, 1.0 each.
    CFixedPoint64 GetLaggingSubUnits() const { return m_Lagging; }

private:
    struct SDay;
    // True when an entry of the sub-unit was behind.
    bool Upgrade(CSubUnit& subUnit, bool hosted, SDay& day);
    // The country's level of the technology; in exile the better of its own
    // and its faction leader's.
    int GetLevel(const CTechnology& technology, const CCountry* leader) const;

    CDistributionWorkList m_WorkList;
    CFixedPoint64 m_Lagging;
    std::int64_t m_Need = 0;
};
