#pragma once
// Unit types: one kind of land brigade, ship or air wing, with its combat
// statistics, costs, abilities and adjusters. The same class holds a
// sub-unit's private copy, a technology's per-level delta, a unit's combined
// statistics and the screens' scratch records.

#include "maths/fixed_point.h"
#include "persistence/persistent.h"
#include "script/trigger.h"
#include "units/unit_adjuster.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CSubUnitDataBase;
class CTechnology;
class CTechnologyCategory;

// The statistics of a type, in the order of its members.
enum EUnitStatistic
{
    STAT_COMPLETION_SIZE,
    STAT_COMBAT_WIDTH,
    STAT_MAX_STRENGTH,
    STAT_DEFAULT_ORGANISATION,
    STAT_DEFAULT_MORALE,
    STAT_BUILD_COST_IC,
    STAT_BUILD_COST_MANPOWER,
    STAT_BUILD_TIME,
    STAT_REPAIR_COST_MULTIPLIER,
    STAT_MAXIMUM_SPEED,
    STAT_TRANSPORT_WEIGHT,
    STAT_SUPPLY_CONSUMPTION,
    STAT_FUEL_CONSUMPTION,
    STAT_OFFICERS,
    STAT_DEFENSIVENESS,
    STAT_TOUGHNESS,
    STAT_SOFTNESS,
    STAT_AIR_DEFENCE,
    STAT_ARMOR_VALUE,
    STAT_SUPPRESSION,
    STAT_SOFT_ATTACK,
    STAT_HARD_ATTACK,
    STAT_AP_ATTACK,
    STAT_AIR_ATTACK,
    STAT_TRANSPORT_CAPABILITY,
    STAT_RANGE,
    STAT_DISTANCE,
    STAT_SURFACE_DETECTION,
    STAT_AIR_DETECTION,
    STAT_SUB_DETECTION,
    STAT_VISIBILITY,
    STAT_SEA_DEFENCE,
    STAT_CONVOY_ATTACK,
    STAT_SEA_ATTACK,
    STAT_SUB_ATTACK,
    STAT_SHORE_BOMBARDMENT,
    STAT_SURFACE_DEFENCE,
    STAT_HULL,
    STAT_STRATEGIC_ATTACK,
    STAT_RADIO_STRENGTH,
    STAT_POSITIONING,
    STAT_AMPHIBIOUS_INVASION_SPEED,
    STAT_AMPHIBIOUS_INVASION_DEFENCE,
    STAT_CARRIER_SIZE,
    STAT_COUNT
};

// The extra amphibious defence a type gives against landings by other types:
// pairs of a type name and a value as read, and after the database is loaded
// the values by type index.
class CSubUnitAmphibiousMult : public CPersistent
{
public:
    // Every member is a type name = a number.
    bool ReadMember(CReader& reader, int token) override;
    // Resolves the names against the loaded database; a name of no valid type
    // is logged and left out; a later pair for the same type wins.
    void PostProcessDependencies(const CSubUnitDataBase& database);

    const std::vector<std::pair<std::string, CFixedPoint>>& GetPairs() const { return m_Pairs; }
    // 0 for a type without a value.
    CFixedPoint GetMultiplier(int typeIndex) const;

private:
    std::vector<std::pair<std::string, CFixedPoint>> m_Pairs;
    std::vector<CFixedPoint> m_ByIndex;
};

class CSubUnitDefinition : public CPersistent
{
public:
    // A database type: the defaults, the null category and one zeroed
    // adjuster per terrain type of the map.
    CSubUnitDefinition(std::string name, int index);
    // A scratch record: everything zero or empty, no terrain adjusters; filled
    // by CopyTo before use.
    CSubUnitDefinition();
    ~CSubUnitDefinition() override;

    // Types are never written.
    void WriteMembers(CWriter& writer) const override;
    // One key of the type's block; a key that is neither a type key nor a
    // terrain name is logged with the file and the line and its value skipped.
    bool ReadMember(CReader& reader, int token) override;

    // The localised name, "<name>DESCR" and "<name>_short".
    virtual std::string GetName() const;
    virtual std::string GetDescription() const;
    std::string GetShortName() const;
    // One line per statistic that is not 0, then the adjusters' lines.
    virtual std::string GetStatisticsText(const std::string& prefix, bool showPlus) const;
    virtual bool IsValid() const { return true; }

    // True when usable_by is empty or holds the tag exactly.
    bool AcceptsName(const std::string& tag) const;

    // Copies the statistics into the target; inactive, usable_by, the
    // production limits, the trigger and the amphibious multipliers stay the
    // target's own.
    void CopyTo(CSubUnitDefinition& target) const;
    // The arithmetic of upgrades and aggregates; 64-bit, saturated.
    void ScaleBy(CFixedPoint factor);
    void AddFrom(const CSubUnitDefinition& delta);
    // Organisation, morale, softness and the adjusters ÷ divisor; 0 changes nothing.
    void DivideBy(CFixedPoint divisor);
    // IC and manpower at least 0.100, build time at least 1.000.
    void ClampCosts();
    // One combat value: land from its attacks and protection, air from attack
    // and defence, naval from sea attack and defence by hull.
    CFixedPoint GetStrengthRating() const;
    // The AI's role class of a land type, 0 to 8.
    int GetLandRoleClass() const;

    // Maximum speed with 2 decimals when below 2 and more than 0.090 from a
    // whole number, else none; the second form with 2 decimals whenever not whole.
    std::string GetSpeedText() const;
    std::string GetExactSpeedText() const;

    const std::string& GetKey() const { return m_Name; }
    int GetIndex() const { return m_Index; }
    bool IsAir() const { return m_IsAir; }
    bool IsLand() const { return m_IsLand; }
    bool IsNaval() const { return m_IsNaval; }
    bool IsCapital() const { return m_Capital; }
    bool IsTransport() const { return m_Transport; }
    bool IsSub() const { return m_IsSub; }
    bool IsCag() const { return m_IsCag; }
    bool IsRocket() const { return m_IsRocket; }
    bool IsArmor() const { return m_IsArmor; }
    bool IsMobile() const { return m_IsMobile; }
    bool IsBuildable() const { return m_IsBuildable; }
    bool IsBomber() const { return m_IsBomber; }
    bool CanParadrop() const { return m_CanParadrop; }
    bool CanBePride() const { return m_CanBePride; }
    bool IsCarrier() const { return GetStatistic(STAT_CARRIER_SIZE).GetRaw() > 0; }
    bool IsInactive() const { return m_Inactive; }
    const CTechnologyCategory& GetOnCompletion() const { return *m_OnCompletion; }
    const std::vector<const CTechnology*>& GetUpgradeTechnologies() const { return m_UpgradeTechnologies; }
    void AddUpgradeTechnology(const CTechnology* technology) { m_UpgradeTechnologies.push_back(technology); }

    CFixedPoint GetStatistic(EUnitStatistic statistic) const { return m_Statistics[statistic]; }
    // Asks the cache for the kinds and the statistics; changes nothing.
    void PrefetchStatistics() const
    {
        __builtin_prefetch(&m_IsLand);
        for (std::size_t offset = 0; offset < sizeof(m_Statistics); offset += 64)
            __builtin_prefetch(reinterpret_cast<const char*>(m_Statistics.data()) + offset);
        __builtin_prefetch(&m_Statistics.back());
    }
    void PrefetchStatistic(EUnitStatistic statistic) const { __builtin_prefetch(&m_Statistics[statistic]); }
    void SetStatistic(EUnitStatistic statistic, CFixedPoint value) { m_Statistics[statistic] = value; }
    int GetPriority() const { return m_Priority; }
    // The figures that name the type's models: how many there are, the
    // number the first model is named by, and the base and step of the
    // later ones (model n > 1 is named step × (n − 2) + base).
    struct SModelFigures
    {
        int m_Count = 0;
        int m_First = 0;
        int m_Base = 0;
        int m_Step = 0;
    };
    const SModelFigures& GetModelFigures() const { return m_Models; }
    const std::string& GetSprite() const { return m_Sprite; }
    int GetUnitGroup() const { return m_UnitGroup; }
    int GetMinimumOfType() const { return m_MinimumOfType; }
    CFixedPoint GetMaxPercentageOfType() const { return m_MaxPercentageOfType; }
    const std::vector<std::string>& GetUsableBy() const { return m_UsableBy; }
    const CAndTrigger& GetAvailableTrigger() const { return *m_AvailableTrigger; }
    CSubUnitAmphibiousMult& GetAmphibiousMult() { return m_AmphibiousMult; }
    const CSubUnitAmphibiousMult& GetAmphibiousMult() const { return m_AmphibiousMult; }

    // Indexed by the terrain's index in the map.
    const std::vector<CUnitAdjuster>& GetTerrainAdjusters() const { return m_TerrainAdjusters; }
    const CUnitAdjuster& GetNightAdjuster() const { return m_Night; }
    const CUnitAdjuster& GetFortAdjuster() const { return m_Fort; }
    const CUnitAdjuster& GetRiverAdjuster() const { return m_River; }
    const CUnitAdjuster& GetAmphibiousAdjuster() const { return m_Amphibious; }

private:
    // The adjusters that the arithmetic walks: the four named ones, then every
    // terrain's.
    std::array<CUnitAdjuster*, 4> GetNamedAdjusters();
    bool ReadFlag(CReader& reader, int token);
    void ReadOnCompletion(CReader& reader);
    bool ReadTerrainAdjuster(CReader& reader);

    std::string m_Name;
    int m_Index = 0;
    bool m_IsAir = false;
    bool m_IsLand = false;
    bool m_IsNaval = false;
    bool m_Capital = false;
    bool m_Transport = false;
    bool m_IsSub = false;
    bool m_IsCag = false;
    bool m_IsRocket = false;
    bool m_IsArmor = false;
    bool m_IsMobile = false;
    bool m_IsBuildable = false;
    bool m_IsBomber = false;
    bool m_CanParadrop = false;
    bool m_CanBePride = false;
    const CTechnologyCategory* m_OnCompletion;
    bool m_Inactive = false;
    std::vector<const CTechnology*> m_UpgradeTechnologies;
    std::vector<CUnitAdjuster> m_TerrainAdjusters;
    CUnitAdjuster m_Night;
    CUnitAdjuster m_Fort;
    CUnitAdjuster m_River;
    CUnitAdjuster m_Amphibious;
    std::vector<std::string> m_UsableBy;
    std::array<CFixedPoint, STAT_COUNT> m_Statistics{};
    int m_Priority = 0;
    SModelFigures m_Models;
    std::string m_Sprite;
    int m_UnitGroup = 0;
    int m_MinimumOfType = 0;
    CFixedPoint m_MaxPercentageOfType;
    // Shared by copies: a condition does not change once read.
    std::shared_ptr<CAndTrigger> m_AvailableTrigger = std::make_shared<CAndTrigger>();
    CSubUnitAmphibiousMult m_AmphibiousMult;
};

// "---": stands wherever a type is missing; never valid.
class CNullSubUnitDefinition final : public CSubUnitDefinition
{
public:
    // The one shared null type, made on first use and never deleted.
    static CNullSubUnitDefinition& GetInstance();
    bool IsValid() const override { return false; }

private:
    CNullSubUnitDefinition();
};
