#pragma once
// What one country knows: its level in every technology, the progress towards
// the next level, the points invested on the last research day, the unit and
// building types it may build, the summed cost and time modifiers per unit
// type, and every technology's effects times its level. Also the research
// rules: cost, daily progress and the day a level completes.

#include "institutions/tech_statistics.h"
#include "rules/date.h"

#include <cstdint>
#include <vector>

class CBuilding;
class CCountry;
class CStateHash;
class CSubUnitDefinition;
class CTechnology;
class CTechnologyCategory;

class CTechnologyStatus : public CTechStatistics
{
public:
    static constexpr std::int64_t ONE_LEVEL = 32768;

    // One level, progress and points entry per technology, the unit-type and
    // building flags as Recalculate's first step leaves them.
    explicit CTechnologyStatus(CCountry& owner);

    // One member per technology in index order: key={level progress points}.
    void WriteMembers(CWriter& writer) const override;
    // One member; a key that names no technology, or a malformed member, is
    // read to its closing brace and changes nothing. Levels are kept to 0 ..
    // the technology's maximum, the progress to at most one level.
    bool ReadMember(CReader& reader, int token) override;
    // Every technology's level, progress and points, into the game's state hash.
    void Hash(CStateHash& hash) const;

    int GetLevel(const CTechnology& technology) const;
    CFixedPoint64 GetProgress(const CTechnology& technology) const;
    CFixedPoint GetPoints(const CTechnology& technology) const;
    void SetProgress(const CTechnology& technology, CFixedPoint64 progress);
    // The points the technology takes on the next research day, in thousandths.
    void SetPoints(const CTechnology& technology, CFixedPoint points);
    int GetEffectiveYear(const CTechnology& technology) const;
    int GetYear(const CTechnology& technology, int level) const;
    // The level (-1: the next) within the technology's levels; the allow
    // condition is not tested here.
    bool CanResearch(const CTechnology& technology, int level) const;

    bool IsUnitAvailable(const CSubUnitDefinition& type) const;
    bool IsSubUnitAvailable(int typeIndex) const;
    bool IsBuildingAvailable(const CBuilding& building) const;
    CFixedPoint GetIcCostModifier(int typeIndex) const;
    CFixedPoint GetManpowerCostModifier(int typeIndex) const;
    CFixedPoint GetBuildTimeModifier(int typeIndex) const;

    // Rebuilds every sum, flag and effect from the levels.
    void Recalculate();
    void ResetUnlocks();
    // Levels, progress, points and the per-unit-type sums to 0.
    void Clear();
    void ClearPoints();
    // Adds factor / 1000 levels of the technology's sums, unlocks and effects.
    void ApplyTechnology(const CTechnology& technology, CFixedPoint factor);
    // Sets a level, from 0 to the maximum, without recalculating. With record
    // the change also enters the owner's history, dated today, remembering
    // the level it replaced so that moving the history back undoes it.
    void SetLevel(const CTechnology& technology, int level, bool record);
    // Sets a level as given, without the bounds of SetLevel and without
    // recalculating: a level taken from another country's research.
    void SetLevelUnbounded(const CTechnology& technology, int level);
    // Resets the levels whose allow condition fails, pass by pass until none
    // changes; the staged setup runs it.
    void CheckDependencies(bool log);

    // The research rules.
    CFixedPoint GetPracticalFactor(const CTechnologyCategory& category) const;
    CFixedPoint GetCost(const CTechnology& technology) const;
    CFixedPoint GetResearchEfficiency() const;
    // Level -1: the next; points -1000: those stored for the technology.
    CFixedPoint64 GetDailyProgress(const CTechnology& technology, int level, CFixedPoint points) const;
    // -1 when no progress is made.
    int GetDaysToComplete(const CTechnology& technology, int level, CFixedPoint points, bool fromStart) const;
    // True when the day completed a level.
    bool ApplyDailyResearch(const CTechnology& technology, CFixedPoint points);

private:
    std::size_t Slot(const CTechnology& technology) const;

    CCountry* m_Owner;
    std::vector<int> m_Levels;
    std::vector<CFixedPoint64> m_Progress;
    std::vector<CFixedPoint> m_Points;
    std::vector<CFixedPoint> m_IcCostSums;
    std::vector<CFixedPoint> m_ManpowerCostSums;
    std::vector<CFixedPoint> m_BuildTimeSums;
    std::vector<std::uint8_t> m_SubUnitUnlocked;
    std::vector<std::uint8_t> m_BuildingUnlocked;
};

// The factor by which a level due in a later year costs more: 1 + the year
// impact for each year it lies ahead of the year given.
CFixedPoint GetYearPenalty(const CTechnology& technology, int level, int year);
// Whole years since year 0 of a date.
int GetResearchYear(const COrvDate& date);
