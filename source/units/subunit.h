#pragma once
// Sub-units: the brigades (regiments), ships and air wings inside a unit, the
// smallest things that are built, fight, take losses and are upgraded. Each
// owns a private copy of its type holding the statistics after its upgrade
// levels, and is saved as a block inside its unit's block.

#include "map/search_inputs.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"
#include "units/battle_modifier.h"
#include "units/subunit_definition.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CCountry;
class CProvince;
class CTechnology;
class CUnit;

// The level of one upgrade technology of the sub-unit's type, and the
// progress towards the next level (0 to 0.999 between days; the texts show
// it in percent).
struct SSubUnitUpgrade
{
    const CTechnology* m_Technology = nullptr;
    int m_Level = 0;
    CFixedPoint m_Value;
};

// The men of a strength: "300", "1,234", "123K", "2.00M".
std::string FormatMenCount(CFixedPoint value);

class CSubUnit : public CReferenceObject
{
public:
    // What the maximum organisation reads outside the sub-unit, taken once for
    // all the sub-units of a unit: the same for each of them.
    struct SOrganisationInputs
    {
        bool m_GameRunning = false;
        bool m_InUnit = false;
        // Whether a reserve sub-unit takes the reserve penalty, and its size.
        bool m_ReservePenalised = false;
        CFixedPoint m_ReservePenalty;
        bool m_OfficersApplied = false;
        CFixedPoint m_OfficerRatio;
        CFixedPoint m_LandModifier;
        CFixedPoint m_NavalModifier;
        CFixedPoint m_AirModifier;
    };
    // The inputs for a sub-unit of the unit (or of none) owned by the country.
    static SOrganisationInputs GetOrganisationInputs(const CUnit* unit, const CCountry* country, bool alsoAtWar,
                                                     bool regardless);

    // A regiment, ship or wing for its key in a unit's block; null for any
    // other key.
    static std::unique_ptr<CSubUnit> Create(int token);
    // Makes the sub-unit of the key, puts it in the unit (or none) and reads
    // the reader's current block into it. Null for a key of no sub-unit, and
    // for a sub-unit left without a type, which is logged and dropped.
    static std::unique_ptr<CSubUnit> ReadSubUnit(int token, CReader& reader, CUnit* unit);

    CSubUnit();
    CSubUnit(const CSubUnit&) = delete;
    CSubUnit& operator=(const CSubUnit&) = delete;
    // Leaves the owner's names in use.
    ~CSubUnit() override;

    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    // Registers the identity (a new one of type 41 when none was read) and
    // rebuilds the statistics.
    void PostRead() override;

    // The type tests.
    virtual bool IsRegiment() const { return false; }
    virtual bool IsShip() const { return false; }
    virtual bool IsWing() const { return false; }

    // A sub-unit of the type: its statistics and an entry per upgrade
    // technology (entries it has already are kept).
    void SetDefinition(const CSubUnitDefinition& type);
    // Rebuilds the type copy from the database type and the upgrade levels.
    // Without keepValues, strength and organisation are held to the new maxima.
    void RecalculateStats(bool keepValues);
    // Another type, keeping the levels of the upgrade technologies both share.
    void ChangeType(const CSubUnitDefinition& type);
    // Moves the name in the owner's names in use; GetName gives it.
    void SetName(const std::string& name);
    // The expeditionary owner or owner of its unit; without a unit the
    // builder, else the owner tag. Null when the tag names no country.
    CCountry* GetOwnerCountry() const;
    const CCountryTag& GetOwnerCountryTag() const;
    // The sub-unit registered under the combat target, or null.
    CSubUnit* GetCombatTarget() const;
    void SetSunkBy(const CReferenceObject* sinker);

    // Strength and organisation.
    // The type's max_strength after the reserve penalty, at least 0.001.
    virtual CFixedPoint GetMaxStrength(bool alsoAtWar, bool regardless) const;
    // With the bonus of the leader of the army above the sub-unit.
    CFixedPoint GetMaxOrganisation(bool alsoAtWar, bool regardless) const;
    CFixedPoint CalculateMaxOrganisation(bool alsoAtWar, bool regardless, CFixedPoint leaderBonus) const;
    CFixedPoint CalculateMaxOrganisation(const SOrganisationInputs& inputs, CFixedPoint leaderBonus) const;
    // The inputs are those of the sub-unit's unit and owner, for neither
    // alsoAtWar nor regardless.
    void RegainOrganisation(CFixedPoint amount, CFixedPoint leaderBonus, const SOrganisationInputs& inputs);
    // The scale of ApplyPendingLosses' result: 1.000, 100.000 for regiments.
    virtual CFixedPoint GetLossScale() const { return CFixedPoint(1); }
    bool WouldBeDestroyed() const;
    CFixedPoint GetPendingStrengthLoss() const;
    // The pending losses as combat collected them, before they count.
    CFixedPoint GetRawPendingStrengthLoss() const { return m_PendingStrengthLoss; }
    CFixedPoint GetRawPendingOrganisationLoss() const { return m_PendingOrganisationLoss; }
    // Subtracts the pending losses; returns the strength lost × the loss scale.
    CFixedPoint ApplyPendingLosses();
    void AddPendingLosses(CFixedPoint strength, CFixedPoint organisation);
    void AddBattleModifier(int reason, CFixedPoint first, CFixedPoint second);
    void ClearBattleModifiers();
    // A negative experience counts as 0; pride of the fleet adds its bonus.
    CFixedPoint GetExperience() const;
    CFixedPoint GetRange() const;
    CFixedPoint GetTargetingBonus() const;
    bool CanReinforce() const;
    CFixedPoint GetReinforcementNeed() const;
    CFixedPoint GetSupplyConsumption() const;
    CFixedPoint GetFuelConsumption() const;
    // The share of the consumption factor that the unit carrying the
    // sub-unit decides (its country's modifier, its army group's saving and
    // its command chain's bonus): alike for every sub-unit the unit carries,
    // so that a sum over them works it out once and passes it on.
    std::int64_t GetCarrierConsumptionShare() const;
    CFixedPoint GetSupplyConsumption(std::int64_t carrierShare) const;
    CFixedPoint GetFuelConsumption(std::int64_t carrierShare) const;

    // Texts.
    virtual std::string GetStrengthText() const = 0;
    virtual std::string GetDetailsText() const = 0;
    // The tooltip's text: model, pride, strength, organisation, experience,
    // a ship's speed and range, the upgrade levels.
    std::string GetTooltip() const;
    std::string GetUpgradeText() const;
    std::vector<std::string> GetUpgradeLines() const;

    // A type of the database was set; a sub-unit without one is dropped.
    bool HasDefinition() const;
    const CSubUnitDefinition& GetType() const { return *m_Type; }
    // Asks the cache for the line that leads to the type; changes nothing.
    void PrefetchTypeLink() const { __builtin_prefetch(&m_Type); }
    CFixedPoint GetStrength() const { return m_Strength; }
    void SetStrength(CFixedPoint strength)
    {
        if (CSearchInputs::IsWatching())
            NoteSearchedChange();
        m_Strength = strength;
    }
    CFixedPoint GetOrganisation() const { return m_Organisation; }
    void SetOrganisation(CFixedPoint organisation);
    CFixedPoint GetHighest() const { return m_Highest; }
    void SetHighest(CFixedPoint highest) { m_Highest = highest; }
    CFixedPoint GetRawExperience() const { return m_Experience; }
    void SetExperience(CFixedPoint experience) { m_Experience = experience; }
    const CCountryTag& GetBuilder() const { return m_Builder; }
    void SetBuilder(const CCountryTag& builder) { m_Builder = builder; }
    const CCountryTag& GetOwner() const { return m_Owner; }
    void SetOwner(const CCountryTag& owner) { m_Owner = owner; }
    CProvince* GetHome() const { return m_Home; }
    void SetHome(CProvince* home) { m_Home = home; }
    const std::vector<SSubUnitUpgrade>& GetUpgrades() const { return m_Upgrades; }
    std::vector<SSubUnitUpgrade>& GetUpgrades() { return m_Upgrades; }
    int GetUpgradeLevelSum() const { return m_UpgradeLevelSum; }
    const CID& GetSunkBy() const { return m_SunkBy; }
    bool IsReserve() const { return m_IsReserve; }
    void SetReserve(bool reserve);
    bool IsPride() const { return m_Pride; }
    void SetPride(bool pride) { m_Pride = pride; }
    CUnit* GetUnit() const { return m_Unit; }
    void SetUnit(CUnit* unit);
    void SetCombatTarget(const CID& target) { m_CombatTarget = target; m_HasTarget = !target.IsNull(); }
    bool HasTarget() const { return m_HasTarget; }
    const CID& GetCombatTargetId() const { return m_CombatTarget; }
    CFixedPoint GetCurrentDistance() const { return m_CurrentDistance; }
    void SetCurrentDistance(CFixedPoint distance) { m_CurrentDistance = distance; }
    int GetHistoricalModel() const { return m_HistoricalModel; }
    bool IsReady() const { return m_Ready; }
    void SetReady(bool ready) { m_Ready = ready; }
    const std::vector<SBattleModifier>& GetBattleModifiers() const { return m_BattleModifiers; }
    CFixedPoint GetFirstBattleMultiplier() const { return m_FirstBattleMultiplier; }
    CFixedPoint GetSecondBattleMultiplier() const { return m_SecondBattleMultiplier; }

protected:
    // The statistic and organisation lines shared by regiments and ships.
    std::string GetSizeAndMoraleText() const;

private:
    // The unit's strength is what searches read of it where it stands.
    void NoteSearchedChange() const;
    void ReadType(CReader& reader);
    void ReadHome(CReader& reader);
    void ReadPendingLosses(CReader& reader);
    bool ReadUpgrade(CReader& reader);
    void ApplyHistoricalModel();
    bool IsReservePenalised(bool alsoAtWar, bool regardless) const;
    CFixedPoint ApplyReservePenalty(CFixedPoint value, bool alsoAtWar, bool regardless) const;
    // The pending loss as it counts: × 0.010 for regiments and wings.
    CFixedPoint CountLoss(CFixedPoint pending) const;
    bool IsStrategicRedeployment() const;
    CFixedPoint GetConsumptionFactor(std::int64_t carrierShare) const;
    CFixedPoint GetBaseFactor() const;
    std::string GetModelLine() const;
    // The country whose models and model names the texts show.
    const CCountry* GetModelCountry() const;
    // Keeps the statistics the hourly organisation reads beside the sub-unit.
    void RefreshTypeStatistics();
    // Tells the unit that what its hourly regain reads of this sub-unit changed.
    void ForgetUnitsSettledOrganisation() const;

    CFixedPoint m_Highest;
    CCountryTag m_Builder;
    CFixedPoint m_Experience = CFixedPoint::FromRaw(-1000);
    std::vector<SBattleModifier> m_BattleModifiers;
    CFixedPoint m_FirstBattleMultiplier;
    CFixedPoint m_SecondBattleMultiplier;
    std::unique_ptr<CSubUnitDefinition> m_Type;
    CFixedPoint m_Strength = CFixedPoint(100);
    CFixedPoint m_Organisation = CFixedPoint(100);
    CProvince* m_Home = nullptr;
    std::vector<SSubUnitUpgrade> m_Upgrades;
    CCountryTag m_Owner;
    CID m_SunkBy;
    bool m_IsReserve = false;
    bool m_Pride = false;
    CFixedPoint m_PendingStrengthLoss;
    CFixedPoint m_PendingOrganisationLoss;
    CUnit* m_Unit = nullptr;
    CID m_CombatTarget;
    bool m_HasTarget = false;
    CFixedPoint m_CurrentDistance;
    int m_UpgradeLevelSum = 0;
    int m_HistoricalModel = -1;
    // Whether the block read gave a strength or a highest (read only).
    bool m_StrengthRead = false;
    bool m_Ready = true;
    // Copies of the type's statistics of the same names.
    CFixedPoint m_DefaultOrganisation;
    CFixedPoint m_DefaultMorale;
};

class CRegiment final : public CSubUnit
{
public:
    bool IsRegiment() const override { return true; }
    CFixedPoint GetLossScale() const override { return CFixedPoint(100); }
    // The men count.
    std::string GetStrengthText() const override;
    std::string GetDetailsText() const override;
};

// A ship; a carrier's air units are based on it.
class CShip final : public CSubUnit
{
public:
    // Carried air units follow the ship's own keys.
    void WriteMembers(CWriter& writer) const override;
    // `air` reads a carried air unit.
    bool ReadMember(CReader& reader, int token) override;

    bool IsShip() const override { return true; }
    // The strength in percent.
    std::string GetStrengthText() const override;
    std::string GetDetailsText() const override;
};

class CWing final : public CSubUnit
{
public:
    bool IsWing() const override { return true; }
    std::string GetStrengthText() const override;
    // Wings have no details text.
    std::string GetDetailsText() const override { return std::string(); }
};
