#pragma once
// A unit: a division, fleet or air unit holding sub-units, or a headquarters
// (theatre, army group, army, corps) holding child units. The unit owns its
// sub-units and its order; its children, parent, leader and location are
// only referred to. The kinds (CArmy, CNavy, CAir) are in units/unit_kinds.h.
// The unit counter numbers units and sub-units alike.

#include "map/search_inputs.h"
#include "map/selectable.h"
#include "maths/fixed_point.h"
#include "orders/unit_plan.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"
#include "rules/date.h"
#include "units/battle_modifier.h"
#include "units/unit_hour_intent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAIStrategy;
class CAir;
class CCombatant;
class CConvoy;
class CCountry;
class CPassOutbox;
class CGoodsPool;
enum class EMilitaryDefine : int;
class CSubUnitDefinition;
class CArmy;
class CLeader;
class CNavy;
class COrder;
class CCommand;
class CProvince;
class CReader;
class CShip;
class CStateHash;
class CSubUnit;
class CAIAgent;
class COwnedUnits;
class CTheatre;
class CUnitBase;
class CUnitGraphics;
class CWriter;
template <class T>
class CRef;

// The formation levels; 0 to 3 are headquarters, 4 to 6 hold sub-units.
enum EUnitLevel
{
    LEVEL_THEATRE = 0,
    LEVEL_ARMYGROUP = 1,
    LEVEL_ARMY = 2,
    LEVEL_CORPS = 3,
    LEVEL_DIVISION = 4,
    LEVEL_NAVY = 5,
    LEVEL_AIR = 6,
    LEVEL_NONE = 7,
};

// How a unit block is being read: from a saved game or peer (strict: a bad
// location or a duplicate identity refuses the unit) or from a scenario's
// order of battle (a bad location places the unit in province 1). The units
// read, children included, are handed to the list.
struct SUnitReading
{
    COwnedUnits* m_Units = nullptr;
    bool m_FromSave = false;
    // Set when a block was refused; the loader treats the file as failed.
    bool m_Refused = false;
    int m_Depth = 0;
};

// Units hold their level's keyword in their block's key; child blocks nest no
// deeper than this.
inline constexpr int MAX_UNIT_DEPTH = 16;

// A per-country intelligence entry of a unit: country index, days left and a
// third value.
using SCountryIntel = std::array<int, 3>;

class CUnit : public CReferenceObject, public CSelectable
{
public:
    static constexpr std::int32_t NO_RULES_ORDER = -1;
    static constexpr std::int32_t RULES_ORDER_RETRY_HOURS = 24;
    // Units and sub-units are numbered under this identity type.
    static constexpr std::uint32_t ID_TYPE = 41;

    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;
    // Gives back the leader and the name, deletes the sub-units, leaves the
    // parent and the children, and leaves the location.
    ~CUnit() override = 0;

    // The unit counter: the number the next new identity of type 41 takes.
    // It starts at 1; a game starting from history sets it back to 1.
    static std::int32_t GetCounter();
    static void SetCounter(std::int32_t counter);
    // A new identity of type 41 with the counter's number; the counter rises
    // by one. At the largest number the counter is used up: a null identity
    // (logged once), never one handed out before.
    static CID TakeNewId();
    // After an identity of type 41 was read, the counter stands above it; any
    // other type leaves it alone.
    static void RaiseCounter(const CID& id);

    // Keyword and level: any other keyword gives LEVEL_NONE, any other level
    // the keyword `none`.
    static int GetLevelFromKeyword(int token);
    static int GetKeywordOfLevel(int level);
    static std::string GetLevelName(int level);
    static std::string GetLevelDescription(int level);

    // A new unit of the level's kind (a land unit for 0 to 4), null for
    // another level.
    static std::unique_ptr<CUnit> Create(int level);
    // Makes the unit of the key with the owner, reads the reader's current
    // block into it and hands it to the reading's list. Null when the key is
    // no level, when the unit ends without a location, or when the block was
    // refused (which the reading records).
    static CUnit* ReadUnit(int token, CReader& reader, const CCountryTag& owner, SUnitReading& reading);
    // The same for a unit that stands nowhere yet (one waiting for
    // deployment): handed back whole, its statistics built; null for a key
    // of no level, a refused block (recorded), or a unit read with a location.
    static std::unique_ptr<CUnit> ReadUnplacedUnit(int token, CReader& reader, const CCountryTag& owner,
                                                   SUnitReading& reading);

    // The kinds.
    virtual CArmy* AsArmy() { return nullptr; }
    virtual const CArmy* AsArmy() const { return nullptr; }
    virtual CNavy* AsNavy() { return nullptr; }
    virtual const CNavy* AsNavy() const { return nullptr; }
    virtual CAir* AsAir() { return nullptr; }
    virtual const CAir* AsAir() const { return nullptr; }

    // On the map a unit is selected like any object; the map's graphics
    // owner marks the selection on its counters and its children's each
    // frame. A unit the map shows becomes its stack's selected unit and
    // sounds its kind's selection; let go, the stack's first unit is.
    int GetSelectableType() const override;
    bool CanBeSelected() const override { return true; }
    void OnSelected(CSelection&) override;
    void OnDeselected() override;
    void Notify(int, int) override {}
    std::string GetName() const override { return CReferenceObject::GetName(); }
    // An army or a fleet moves to the province; air units take their orders
    // from their orders tool.
    std::unique_ptr<CCommand> MakeRightClickOrder(CProvince& province, bool queued) const override;
    // The order dialog a target province calls for: 0 naval (beyond the
    // base's range, or a landing at a port), 1 air (not fighting), 2 land
    // (the map in its orders mode); -1 when the plain right-click order stands.
    int GetOrdersViewFor(const CProvince& province, bool ordersMode) const;

    // Persistence: the unit block.
    void WriteMembers(CWriter& writer) const override;
    bool ReadMember(CReader& reader, int token) override;
    void PostRead() override;

    virtual int GetLevel() const { return m_Level; }
    void SetLevel(int level) { m_Level = level; }
    bool IsLand() const { return GetLevel() <= LEVEL_DIVISION; }
    bool IsNaval() const { return GetLevel() == LEVEL_NAVY; }
    bool IsAir() const { return GetLevel() == LEVEL_AIR; }
    bool IsHeadquarters() const { return GetLevel() < LEVEL_DIVISION; }

    // Hierarchy.
    bool CanAttachChild(const CUnit& child, bool excludeChild) const;
    // An air wing on a carrier belongs to the fleet with that ship: it joins
    // no other parent and leaves its fleet only by flying to a base (a saved
    // game writes it inside that fleet's block).
    bool IsOnCarrier() const;
    bool LeavesItsCarrierFor(const CUnit& parent) const;
    void AttachTo(CUnit& parent);
    void RemoveFromParent(bool handOver);
    // Null at the top of the hierarchy.
    virtual CUnit* GetParent() const { return m_Parent; }
    bool IsTopLevel() const { return m_Parent == nullptr; }
    CUnit& GetRoot();
    const std::vector<CUnit*>& GetChildren() const { return m_Children; }
    // The children, not counting air units based on a carrier.
    int CountChildren() const;
    void CollectSelfAndDescendants(std::vector<CUnit*>& list);
    int CountCombatUnits(bool landOnly) const;
    bool IsDescendant(const CUnit& unit) const;
    // The headquarters at or below this one that should take the new unit:
    // the best scoring of those above the unit's level (free places at the
    // level just above it, the want list's overlap with its sub-units); this
    // unit itself when none scores (unit_headquarters.cpp).
    CUnit* FindHeadquartersFor(const CUnit& unit);
    // For a unit of one sub-unit: the unit of the same kind at or below this
    // one, above the unit's level, with the most room and want for it; null
    // when none scores above 0.
    CUnit* FindHeadquartersForBrigade(const CUnit& unit);
    // The brigades per sub-unit type a headquarters' plan in force asks for,
    // one entry per type; null for a plan not in force or of another size.
    // An active plan is saved and hashed, so every machine reads the same.
    const std::vector<int>* GetWantList() const;
    // Once the armies read aboard have gone back under their parents, the
    // children stand in the order the unit's block saved (an army aboard is
    // written by its carrier, not by its parent).
    void RestoreChildOrder();

    // Sub-units.
    const std::vector<std::unique_ptr<CSubUnit>>& GetSubUnits() const { return m_SubUnits; }
    int GetSubUnitCount() const { return static_cast<int>(m_SubUnits.size()); }
    // Takes the sub-unit, which now answers to this unit and its owner.
    void AddSubUnit(std::unique_ptr<CSubUnit> subUnit);
    // Keeps the sub-units in descending order of their type's priority,
    // equal priorities in the order added.
    void InsertSubUnitByPriority(std::unique_ptr<CSubUnit> subUnit);
    // Gives the sub-unit back; null when the unit does not hold it.
    std::unique_ptr<CSubUnit> RemoveSubUnit(CSubUnit& subUnit);
    // Rebuilds every sub-unit's type copy and the unit's combined statistics
    // (unit_statistics.cpp).
    void RecalculateStats(bool keepValues);
    // Counts the changes to what the unit's combat values are worked out
    // from: its place, its parent, its leader and the leader's traits, its
    // sub-units and statistics. Neither saved nor hashed: it only tells a
    // keeper of such values that they may be stale.
    std::uint32_t GetValuesChanged() const { return m_ValuesChanged; }
    void MarkValuesChanged()
    {
        ++m_ValuesChanged;
        CSearchInputs::TouchProvince(m_Location);
    }
    CFixedPoint GetSupplyConsumption() const;
    CFixedPoint GetFuelConsumption() const;
    // Either use or both, the share of the carrier's factor worked out once
    // for the two; a use not asked for is 0.
    void GetConsumptions(bool supplies, bool fuel, CFixedPoint& supplyUse, CFixedPoint& fuelUse) const;

    // The combined statistics: the sub-units' types summed (support
    // sub-units that are not ready add their softness only), speeds and
    // ranges the least, armour the most, averages divided by the count.
    const CSubUnitDefinition& GetStatistics() const { return *m_Statistics; }
    // The sum of the values of the groups present when one of them is a base group.
    CFixedPoint GetCombinedArmsBase() const { return m_CombinedArmsBase; }
    bool IsUnitGroupPresent(int group) const;
    // Technology, base and leader parts; with a text, its explanation.
    CFixedPoint GetCombinedArmsBonus(std::string* text) const;
    CFixedPoint GetCombinedArmsTechBonus(const CCountry& country) const;
    // Sums and averages over the sub-units; 0 without sub-units.
    CFixedPoint GetStrength() const;
    CFixedPoint GetAverageOrganisation() const;
    CFixedPoint GetAverageStrength() const;
    CFixedPoint GetAverageExperience() const;
    CFixedPoint GetMaxStrength() const;
    CFixedPoint GetHighestTotal() const;
    CFixedPoint GetStrengthRatio() const;
    CFixedPoint GetOrganisationRatio() const;
    CFixedPoint GetCombatValue() const;
    virtual bool HasReadySubUnit() const;
    CFixedPoint GetMaxOrganisation() const;
    std::int32_t GetBattleValue() const;
    // The strength share below which the unit may not attack and shatters;
    // may be negative.
    CFixedPoint GetRequiredOrganisationRatio() const;
    // counts[type index] = the number of the unit's sub-units of that type.
    void CountSubUnitsByType(std::vector<int>& counts) const;
    // Sizes an empty vector to the types, then adds the unit's sub-units and
    // those of its whole subtree.
    void AddSubUnitsByTypeInTree(std::vector<int>& counts) const;

    // The day's supplies and fuel from the supply location's store, or from
    // the country's pool in arcade play; sets the two ratios (unit_supply.cpp).
    void DrawSupplies();
    // A new game's stock for a unit its first days left unsupplied: the
    // supply pool's days (at least one) of its supply and fuel use, moved
    // from its owner's stockpile to the store of its province as far as the
    // stockpile holds them.
    void StockStartingSupplies();
    // A land unit entering the province brings along the supply pool's days
    // (the paratroops' with fromAir) of its supply and fuel use, from its
    // previous province's store, else from its owner's pool (always so with
    // poolOnly, and before the game runs), else from the store that supplies
    // a province its owner controls but does not own; as far as the source
    // holds them.
    void StockProvinceSupplies(CProvince& province, bool fromAir, bool poolOnly);

    // Organisation and attrition (unit_organisation.cpp).
    void RegainOrganisation();
    // A sub-unit's organisation or one of the values its regain reads
    // changed, or the list of sub-units did: the next regain runs in full.
    void ForgetSettledOrganisation() { m_OrganisationSettled = false; }
    std::string GetOrganisationRegainText() const;
    // An army's daily attrition; the total strength lost.
    CFixedPoint ApplyAttrition(CFixedPoint& total);
    // Adds the sub-units' strength and organisation ratios to the values and
    // averages them (with what the caller put in).
    void GetAverageRatios(CFixedPoint& strength, CFixedPoint& organisation) const;
    void GetStrengthAndOrganisation(double& strength, double& organisation) const;

    // The clock's steps (unit_hourly.cpp). The parallel pass writes only the
    // unit and its sub-units; anything else goes into the outbox slot.
    void ProcessHourly(CPassOutbox& outbox, unsigned index);
    // The read-only pass before the unit step: the speed of the next step
    // and what it was read from (units/unit_hour_intent.h). Writes only the
    // unit's intent; any thread.
    void PrepareHourIntent();
    // The step will take the intent's speed: everything it was read from is
    // as it was.
    bool IsHourIntentFresh() const;
    virtual void HourlyUpdate();
    // Ask the cache for the unit's own lines, then for its order, path, base
    // and province (head, controller, units and battles), then for the
    // province's template and the next province of the path (and, for a unit
    // on its way, the province's speed values and the sub-units), each a few
    // units ahead of its step; none changes anything.
    void PrefetchForStep() const;
    void PrefetchLinkedForStep() const;
    void PrefetchPlaceForStep() const;
    // A unit about to enter its next province reads its sub-units' use of
    // supplies and fuel and, along its chain of command, the leaders, their
    // traits, the headquarters' places and radios. The first stage asks for
    // what the unit's own lines lead to, the second, a little later, for what
    // those lead to; neither changes anything.
    void PrefetchForEntry(const CProvince& next) const;
    void PrefetchChainForEntry(const CProvince& next) const;
    // The walk of the step asks first only for the unit's lines up to its
    // dig-in and the last line of each kind, which hold all it reads of a
    // unit that stands quiet; the linked stage asks for the rest of a unit
    // that looks busy (an order, a path, a retreat, a battle's or a raid's
    // hours, an attack delay, a refresh).
    void PrefetchHeadForStep() const;
    // The same ahead of the hourly pass, in two stages: first what the unit
    // points to (order, province, sub-unit list), then the province's
    // template and the sub-units themselves.
    void PrefetchForPass(int stage) const;
    // The same ahead of the intent pass, for a unit on its way only: first
    // its province, path and sub-unit list, then the province's template and
    // the next province of the path.
    void PrefetchForIntent(int stage) const;
    virtual void DailyUpdate();
    void SetAttackDelay();
    std::int32_t GetAttackDelayHours() const;
    CFixedPoint GetAttackDelay() const { return m_AttackDelay; }
    void SetAttackDelayValue(CFixedPoint delay) { m_AttackDelay = delay; }
    int GetCombatHours() const { return m_CombatHours; }
    // Hours left of the recent-attack counter: 2 while the unit attacks (a
    // bombing raid), lowered by one each hour.
    int GetRecentAttackHours() const { return m_RaidHours; }
    void SetRecentAttackHours(int hours) { m_RaidHours = hours; }
    // Hours left of an air unit's battle cool-down: 2 while it fights, lowered
    // by one each hour; while positive it neither joins nor starts a battle.
    int GetAirCombatHours() const { return m_AirCombatHours; }
    void SetAirCombatHours(int hours) { m_AirCombatHours = hours; }
    // The "track" flag: the unit is seen twice as easily.
    bool IsTracked() const { return m_Track; }
    void AddCombatHour() { ++m_CombatHours; }
    bool IsNextStepHostile() const;
    // Whether the hour's step would change nothing of the unit or the game;
    // reads (and refreshes) its province's count of unit owners. False
    // while the intents are off, so that the plain walk steps every unit.
    bool IsQuietHour();
    // A unit there, not retreating, whose owner is hostile to ours there.
    bool HasHostileUnitsIn(const CProvince& province) const;
    // The first such unit in the province's list; null for none.
    const CUnit* FindHostileUnitIn(const CProvince& province) const;
    // The province is the owner's and holds a non-retreating hostile army.
    bool IsOwnProvinceUnderAttack(const CProvince& province) const;
    // What the headquarters' plan wants: the forces its commands set while
    // it is in force, else recomputed with the powers; the three vectors get the shortfall per type, the shortfall
    // per counting type and what of it each type is to fill. True when any
    // type is to fill something.
    bool UpdateForceNeeds(std::vector<int>& wanted, std::vector<int>& missing, std::vector<int>& assigned);
    // For a theatre, or a headquarters whose plan is in force; another
    // headquarters keeps empty needs.
    void RefreshForceNeeds();
    const std::vector<int>& GetForceNeeds(int which) const { return m_ForceNeeds[static_cast<std::size_t>(which)]; }
    // Whether the unit may be moved now (merging, panels and the hourly pass).
    bool CanMoveNow() const;
    bool WasParadropped() const { return m_Paradropped; }
    void SetParadropped(bool paradropped) { m_Paradropped = paradropped; }
    // The reinforcement mark: an air reserve sends no wings to a marked unit.
    bool IsReinforcementMarked() const { return m_ReinforcementMark; }
    void SetReinforcementMarked(bool marked) { m_ReinforcementMark = marked; }
    bool IsOutsideAccess() const { return m_OutsideAccess; }
    void SetOutsideAccess(bool outside) { m_OutsideAccess = outside; }
    bool KeepsWhenEmpty() const { return m_KeepWhenEmpty; }
    void SetKeepWhenEmpty(bool keep) { m_KeepWhenEmpty = keep; }
    void SetGraphicsRefresh() { m_GraphicsRefresh = true; }

    // Movement (unit_movement.cpp).
    CFixedPoint GetSpeed() const;
    CFixedPoint GetSpeedModifier() const;
    void GetSpeedModifierText(std::string& text) const;
    CFixedPoint GetStepDistance() const;
    CFixedPoint GetStepProgress() const;
    void SetStepProgress(CFixedPoint ratio);
    COrvDate GetArrivalEstimate() const;
    bool UpdateMovement(bool advance);
    void SetPath(const std::vector<int>& path, bool resetProgress);
    void CancelMovement(bool resetOrder);
    bool HasPath() const { return !m_Path.empty(); }
    // Whether this machine posts the moves the rules make for the unit: the
    // machine of the player who leads its owner, the keeper of time for a
    // country the computer runs; a unit's commands from any other machine are
    // refused.
    bool IsCommandedHere() const;
    bool IsMovingIntoHostileTerritory() const;
    // A province of the path is held by the rebels or by another country at
    // war with the owner there.
    bool PathCrossesHostileTerritory() const;
    // The province a move command last failed to find a path to, and when;
    // the province id 0 for none.
    int GetUnreachableProvince() const { return m_UnreachableProvince; }
    const COrvDate& GetUnreachableDate() const { return m_UnreachableDate; }
    void SetUnreachable(int province, const COrvDate& date);
    CFixedPoint GetMovementProgress() const { return m_MovementProgress; }
    int GetWalkPercentage() const { return m_WalkPercentage; }
    int GetStepPercentage() const { return m_StepPercentage; }
    void SetOrderDates(const COrvDate& start, const COrvDate& end);
    // The sub-units' transport capability and weight, in whole points.
    int GetTransportCapability() const;
    int GetTransportWeight() const;

    // Takes the other unit's sub-units, carried armies and, when better, its
    // leader; the other unit is left empty.
    void MergeFrom(CUnit& other);
    // Detaches the parent's children and, unless detachOnly, lends them with
    // their subtrees to the country.
    static void TransferChildren(CUnit& parent, const CCountryTag& country, bool detachOnly);
    // No parent, or a fleet or air unit under a land unit.
    bool IsTopOfKind() const;
    void SetCountryIntel(int country, int days, int value);

    // Owner, names and leader.
    virtual const CCountryTag& GetOwner() const { return m_Owner; }
    // The owner of the unit and of its sub-units; the names move with them.
    void SetOwner(const CCountryTag& owner);
    // The country the unit serves as an expeditionary force; "---" when not lent.
    virtual const CCountryTag& GetExpeditionaryOwner() const { return m_ExpeditionaryOwner; }
    // The day the loan ends.
    const COrvDate& GetExpeditionaryEnd() const { return m_ExpeditionaryEnd; }
    // Moves the name in the owner's names in use; GetName gives it.
    void SetName(const std::string& name);
    // The name, or its first max - 3 characters and "..." when longer.
    std::string GetShortName(int max) const;
    int GetCommandSize() const;
    bool CanTakeLeader(const CLeader& leader, bool onlyFree) const;
    bool CanAssignLeader(bool onlyFree, const CLeader& leader) const;
    // Never null: the null leader when the unit has none.
    virtual CLeader& GetLeader() const { return *m_Leader; }
    virtual void SetLeader(CLeader& leader) { SetLeader(leader, false, false); }
    void SetLeader(CLeader& leader, bool resetRecord, bool orgHit);
    virtual bool HasLeaderOfSufficientRank() const;

    // Command chain.
    CFixedPoint GetRadioFactor(const CUnit* hq) const;
    // The product of the radio link factors from the unit up to the level.
    virtual CFixedPoint GetCommandEfficiency(int level) const;
    bool IsOutOfCommandRange() const;
    // The leaders' trait bonus of the effect kind up the command chain.
    virtual CFixedPoint GetCommandChainBonus(int kind) const;
    // The same for the effects that name a type (a terrain), matched exactly.
    CFixedPoint GetCommandChainBonusForType(int kind, const std::string& type) const;

    // Placement.
    // Null while the unit stands nowhere.
    virtual CProvince* GetLocation() const { return m_Location; }
    CProvince* GetPreviousLocation() const { return m_Previous; }
    // Moves the unit and what travels with it.
    void SetLocation(CProvince* province);
    // The province of the id, or null outside the game provinces.
    static CProvince* FindProvince(int id);
    // 9 for a unit friendly to the local player; else the player's intel
    // level in the unit's province.
    int GetIntelLevel() const { return m_IntelLevel; }
    void UpdateIntelLevel();
    // The local player's intel level on the unit now, nothing stored (texts
    // read it without touching the unit).
    int GetLocalIntelLevel() const { return ComputeIntelLevel(m_Location); }
    bool IsFriendlyTo(const CCountryTag& country) const;
    void SetIntelLevel(int level) { m_IntelLevel = level; }

    // Never null: the null order when the unit has none.
    virtual const COrder& GetOrder() const { return *m_Order; }
    // The order itself, for the commands that change it in place.
    COrder& GetOrderForChange() { return *m_Order; }
    // Takes part in at least one combat (the combat manager keeps them).
    virtual bool IsInCombat() const;
    // One of the unit's combats lies in the province.
    bool IsInCombatIn(const CProvince& province) const;
    virtual bool IsRetreating() const { return m_Retreating; }
    // Whether a retreating unit may fall back into the province: any province
    // until retreats choose among legal destinations.
    bool IsLegalRetreatDestination(const CProvince&) const { return true; }
    // The state of the unit's order (0, 3 or 9): 0 until orders keep one.
    int GetOrderState() const { return 0; }
    // A land unit carried by a fleet or by an air unit.
    virtual bool IsCarried() const { return false; }
    // The unit's `can_reinforce` setting.
    virtual bool CanReinforce() const { return m_CanReinforce; }
    void SetCanReinforce(bool value) { m_CanReinforce = value; }
    bool CanUpgrade() const { return m_CanUpgrade; }
    void SetCanUpgrade(bool value) { m_CanUpgrade = value; }
    bool IsPrioritised() const { return m_Prioritised; }
    void SetPrioritised(bool value) { m_Prioritised = value; }
    virtual CFixedPoint GetSupplyRatio() const { return m_Supplies; }
    // For a fleet or air unit with a home base: the sub-units of every unit
    // based there and the base's capacity for the unit's kind. False without
    // a home base.
    virtual bool GetHomeBaseLoad(CFixedPoint& load, CFixedPoint& capacity) const;

    // An air unit that a ship of this fleet carries: made, attached and based
    // on the ship, then reads the reader's current block.
    virtual void ReadCarriedAir(CShip& ship, CReader& reader);
    // `air` and the block of every air unit based on the ship.
    virtual void WriteCarriedAir(const CShip& ship, CWriter& writer) const;

    // A fleet or air unit chooses a home base: a fleet when an enemy holds
    // its own, an air unit when it has none. Land units have no base.
    virtual void ValidateBase() {}

    // The home base of a fleet or air unit; null for none. A new base lists
    // the unit, the old one forgets it.
    CUnitBase* GetBase() const { return m_Base; }
    // A based unit's share of its base's capacity: the port's or air base's
    // capacity over the sub-units of every unit at the base, held to 0.25 to
    // 1.0 (a carrier at the unit's own place holds them all). The unit must
    // have a base.
    CFixedPoint GetBaseCapacityRatio() const;
    virtual void SetBase(CUnitBase* base);
    // The unit's base lies where the unit stands; an air unit on a carrier
    // is at its base while the carrier's fleet stands with it out of combat.
    bool IsAtBase() const;

    // The strength against the highest total; -0.001 when that total is 0
    // (unit_entry.cpp).
    CFixedPoint GetStrengthShare() const;
    // The strength against the maximum strength; -0.001 when that is 0
    // (unit_tooltip.cpp).
    CFixedPoint GetStrengthRatioOfMaximum() const;

    // Entry, movement and hostility (unit_entry.cpp).
    // The owner is at war with the other's owner, or an undeclared war
    // between them covers the other's location.
    bool IsHostileTo(const CUnit& other) const;
    // The same towards a country, an undeclared war covering the province.
    bool IsHostileToCountry(const CCountryTag& other, const CProvince* where) const;
    // The unit may be in the province.
    virtual bool CanEnter(const CProvince& province) const;
    // The unit may be ordered into the province now.
    virtual bool CanMoveTo(const CProvince& province) const;
    // A unit in combat may move towards the province.
    virtual bool CanDisengageTo(const CProvince& province) const;
    // A fleet in a naval battle may leave it now.
    bool CanDisengage() const;
    // An army at sea whose path leads ashore; unless anyController, only
    // into a province whose controller counts the owner as an enemy.
    bool IsAmphibiousLanding(bool anyController) const;
    // Another army of the owner, ready and moving, ends its path there.
    bool IsOtherArmyHeadingTo(const CProvince& province) const;
    // The adjacent province to fall back to; null for none.
    CProvince* ChooseRebelMoveTarget() const;

    // Texts for the player (unit_texts.cpp).
    // The local player's unit tells of its arrival where it stands; not an
    // air unit away from its base, nor a patrol or a convoy's escort or raider.
    void PostArrivalMessage() const;
    // One to three names joined by ", " and a last " & "; more give
    // "OBJ_AND_MORE" naming the weightiest. The plan's lists come with the plans.
    static std::string FormatTargetProvinces(const std::vector<const CProvince*>& targets);
    static std::string FormatPlanProvinces(const std::vector<const CProvince*>& provinces);
    // "SHATTER_TOOLTIP": the strength share against the threshold and its parts.
    std::string GetShatterTooltip() const;

    // Orders, engagement and theatres (unit_orders.cpp).
    // Whether the unit, by its order, fights the enemy it meets.
    bool WillEngage(const CUnit& enemy) const;
    // Replaces the order (the null order for none) and starts the new one.
    void SetOrder(std::unique_ptr<COrder> order);
    // The owner's theatre headed by the unit's top-level HQ; null for none.
    CTheatre* GetTheatre() const;
    // The strategy's theatre whose headquarters is the unit's topmost
    // headquarters (the unit itself or its highest parent); null for none.
    static CTheatre* FindTheatre(const CUnit& unit, const CAIStrategy& strategy);
    // Set on the children of a theatre that is destroyed.
    bool IsTheatreLost() const { return m_TheatreLost; }
    void SetTheatreLost(bool lost) { m_TheatreLost = lost; }
    // Every sub-unit is a carrier air group.
    bool IsCarrierAirGroup() const;

    // The military constructions in production that upgrade the unit, by
    // identity: not saved, the constructions link themselves again after a
    // load. An empty unit with upgrades on the way is kept.
    bool HasUpgradeConstruction(const CID& construction) const;
    bool HasUpgradeConstructions() const { return !m_UpgradeConstructions.empty(); }
    void AddUpgradeConstruction(const CID& construction);
    void RemoveUpgradeConstruction(const CID& construction);
    // The ships by class: submarines, transports, screens, carriers, capital ships.
    std::array<int, 5> CountShipClasses() const;

    // Engagement, losses and experience (unit_combat.cpp).
    // This unit may fight the other in the province; strike is set when an
    // air mission strikes the province.
    bool CanEngage(const CUnit& other, bool strike, const CProvince& province) const;
    // Turns the sub-units' pending losses into real ones; an army's cost it
    // manpower back and officers, and it may shatter; transports pass their
    // losses on to the armies aboard (recorded for the combatant, when one
    // is given). The casualties of the unit's own sub-units.
    CFixedPoint ApplyLosses(const CCombatant* combatant);
    // The manpower the country gets back from the casualties.
    CFixedPoint TrickleBackManpower(CFixedPoint casualties);
    // Sub-units below the least strength leave the unit; with navalOnly only
    // a fleet's do.
    void RemoveDestroyedSubUnits(bool navalOnly);
    // Experience of the hour's fighting for the sub-units and, up the chain
    // of command, the leaders.
    void GainCombatExperience(bool convoy);
    // The sub-units' targets belong to the battles they were chosen in: a
    // unit that joins a side or leaves its last battle forgets them.
    void ForgetCombatTargets();

    // Leader choice and combat figures (unit_figures.cpp).
    // The owner's free leader that suits the unit best; the first of equal scores.
    void ChooseBestFreeLeader();
    // The strength ratio in whole tenths, at least one tenth.
    CFixedPoint GetStrengthFactor() const;
    // Whether an incoming hit lands: the defence buys avoidance for the
    // round's first hits. Draws two numbers.
    bool TakesHit(CFixedPoint defence);
    // Spreads a blow over the sub-units' pending losses: strength by their
    // share of the maximum strength, organisation evenly.
    void DistributeDamage(CFixedPoint strengthDamage, CFixedPoint organisationDamage);
    // Every sub-unit would lose more strength than it has.
    bool WouldBeDestroyed() const;
    CFixedPoint GetCombatWidth() const;
    CFixedPoint GetReinforceChance(bool attacking) const;
    // The battle modifiers of the hour: the record is kept and the attack and
    // defence multipliers take the factors 1.000 + value (at least 0.010).
    void AddBattleModifier(std::uint32_t type, CFixedPoint attack, CFixedPoint defence);
    // The round reset: no modifiers (the list keeps its room), the four
    // multipliers 1.000 and no hit defended.
    void ResetBattleModifiers();
    const std::vector<SBattleModifier>& GetBattleModifiers() const { return m_BattleModifiers; }
    CFixedPoint GetAttackMultiplier() const { return m_AttackMultiplier; }
    CFixedPoint GetDefenceMultiplier() const { return m_DefenceMultiplier; }
    CFixedPoint GetAmphibiousAttackMultiplier() const { return m_AmphibiousAttackMultiplier; }
    CFixedPoint GetAmphibiousDefenceMultiplier() const { return m_AmphibiousDefenceMultiplier; }
    void SetAmphibiousMultipliers(CFixedPoint attack, CFixedPoint defence)
    {
        m_AmphibiousAttackMultiplier = attack;
        m_AmphibiousDefenceMultiplier = defence;
    }
    // -1.000 to 1.000: the first active plan up the chain, else the first
    // aggression override, else 0.
    CFixedPoint GetAggression() const;
    std::string GetAggressionMarker() const;
    int GetDefendedHits() const { return m_DefendedHits; }
    // The combat round starts with no hit defended.
    void ResetDefendedHits() { m_DefendedHits = 0; }
    bool IsAggressionEnabled() const { return m_AggressionEnabled; }
    CFixedPoint GetAggressionSetting() const { return m_AggressionSetting; }
    void SetAggression(bool enabled, CFixedPoint setting);

    // Presentation on the map (unit_presentation.cpp). The map objects
    // (models, arrows, markers) belong to the graphics owner; a unit without
    // one computes its state and shows nothing.
    CUnitGraphics* GetGraphicsOwner() const { return m_Graphics; }
    // An owner that the unit leaves forgets it.
    virtual void SetGraphicsOwner(CUnitGraphics* graphics);
    // Shown as fighting: the disengage counter and the possible retreat are
    // reset, a fleet's carrier air groups join its combats.
    void StartAttacking(bool asAttacker);
    // Shown as idle; an air unit gives its order's type token, others 0. A
    // fleet leaving its battle (keepNaval false) stays at sea 8 to 15 hours.
    int StopAttacking(bool keepNaval);
    // The path's length in movement points.
    CFixedPoint GetArrowLength() const;
    // The map object type of the movement arrow.
    const char* GetArrowKind() const;
    // Attack and defence class on the counter, 0 to 9; -1 below intel level 7.
    int GetCounterFigure1() const;
    int GetCounterFigure2() const;
    // The counters' display values and state flags.
    virtual void UpdateCounterFlags(int first, int second);
    int GetCounterValue(int which) const { return m_CounterValues[static_cast<std::size_t>(which)]; }
    bool IsWaitingToAttack() const { return m_WaitingToAttack; }
    bool HasLowSupplyFlag() const { return m_LowSupplyFlag; }
    bool HasUpgradeFlag() const { return m_UpgradeFlag; }
    // The angle (radians) that faces the next province of the path, across
    // the map's east-west seam; false without a location or a path.
    bool GetNextProvinceHeading(float& angle) const;

    // What the map shows of the unit (unit_map_names.cpp).
    // The first sub-unit's type name once the local player knows the unit
    // better than intel level 2, else empty.
    std::string GetCounterTypeName() const;
    // The first sub-unit's model name; without sub-units "Infantry",
    // "Fighter" or "Destroyer" by kind.
    std::string GetModelTypeName() const;
    // The graphical culture of the country that built the first sub-unit
    // (or owns it; an expeditionary owner first), else "Generic".
    std::string GetCultureName() const;
    // Null without sub-units.
    const CSubUnitDefinition* GetFirstSubUnitType() const;
    // "???" up to intel level 4; else the name with `show_unit_names`,
    // else the leader's name (empty for no leader).
    std::string GetCounterLabel() const;
    // The counters on the map take the label again.
    void UpdateCounterLabel();

    // Texts of the map and the panels (unit_tooltip.cpp).
    // The stack where the unit stands, as far as the local player knows it.
    virtual std::string GetTooltip() const;
    // The order line: the order's own text, or moving, fighting, retreating,
    // recovering or short of fuel or supplies.
    void GetOrderInfoText(std::string& text) const;

    // Convoy raiding (convoy_raid.cpp).
    // Spots and attacks a hostile convoy passing through the province; true
    // when a raid battle was fought.
    bool RaidConvoys();

    bool IsWritten() const { return m_Written; }
    void ClearWritten() { m_Written = false; }
    bool IsBeingRead() const { return m_BeingRead; }
    const std::vector<int>& GetPath() const { return m_Path; }
    const std::vector<SCountryIntel>& GetCountryIntel() const { return m_CountryIntel; }
    CFixedPoint GetFuel() const { return m_Fuel; }
    // What the unit's later hours read, into the game's state hash
    // (unit_hash.cpp); how much this machine's player sees of it stays out.
    void Hash(CStateHash& hash) const;
    // Asks for the memory that Hash reads, some objects ahead of it: stage 0
    // the object itself, each later stage what the one before brought points
    // to. Changes nothing.
    void PrefetchHashed(int stage) const;
    CFixedPoint GetDigIn() const { return m_DigIn; }
    void SetDigIn(CFixedPoint digIn) { m_DigIn = digIn; }
    bool IsReserve() const { return m_Reserve; }
    int GetDisengage() const { return m_Disengage; }
    int GetPossibleRetreat() const { return m_PossibleRetreat; }
    void SetPossibleRetreat(int province) { m_PossibleRetreat = province; }
    void SetDisengage(int hours) { m_Disengage = hours; }
    void SetSupplies(CFixedPoint supplies) { m_Supplies = supplies; }
    void SetFuel(CFixedPoint fuel) { m_Fuel = fuel; }
    void SetRetreating(bool retreating)
    {
        CSearchInputs::TouchProvince(m_Location);
        m_Retreating = retreating;
    }
    // Marks that fleet orders leave on another fleet: a join order that ends
    // sets the merge mark on the fleet it was to join (a reserve then hands
    // that fleet no ships, saved with the unit), a patrol sets the shadowed
    // mark on the fleet it follows (set again by the patrol's next hour).
    bool HasMergeMark() const { return m_MergeMark; }
    void SetMergeMark(bool mark) { m_MergeMark = mark; }
    bool IsShadowed() const { return m_Shadowed; }
    void SetShadowed(bool shadowed) { m_Shadowed = shadowed; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    const COrvDate& GetEndDate() const { return m_EndDate; }
    // Lends the unit to the country, which lists it among the units it
    // hosts; an invalid tag ends the loan.
    void SetExpeditionary(const CCountryTag& owner, const COrvDate& end);

    // An interface mark of the outliner: the unit's row lists its children
    // under it. Only the outliner's rows write it; no save, hash or command
    // carries it, so it never reaches the game's course.
    bool IsOutlinerExpanded() const { return m_OutlinerExpanded; }
    void SetOutlinerExpanded(bool expanded) { m_OutlinerExpanded = expanded; }
    // The same kind of mark for the side bars' and expedition browsers' trees.
    bool IsBrowserExpanded() const { return m_BrowserExpanded; }
    void SetBrowserExpanded(bool expanded) { m_BrowserExpanded = expanded; }

    // The unit's standing plan, changed only by the plan commands.
    CUnitPlan& GetPlan() { return m_Plan; }
    const CUnitPlan& GetPlan() const { return m_Plan; }
    // Takes the plan's flag, land stance, operations area, objectives, axes,
    // forces and powers; the rest of the unit's plan stays.
    void ApplyPlan(const CUnitPlan& plan);

    // The computer opponent's own members, written only by the AI of the
    // unit's country on the machine that runs it; never saved or hashed.
    // The agent that commands the unit (null for none) and the province the
    // AI last sent it to (0 for none).
    CAIAgent* GetAIAgent() const { return m_AIAgent; }
    void SetAIAgent(CAIAgent* agent) { m_AIAgent = agent; }
    int GetAIDestination() const { return m_AIDestination; }
    void SetAIDestination(int province) { m_AIDestination = province; }
    // The agents' marks: picked for the front line, holding its position,
    // given a place on a transport; headquarters asked for but not yet
    // made under this one; two scratch values of the planners.
    bool IsAIFrontLine() const { return m_AIFrontLine; }
    void SetAIFrontLine(bool frontLine) { m_AIFrontLine = frontLine; }
    bool IsAIHoldingPosition() const { return m_AIHoldingPosition; }
    void SetAIHoldingPosition(bool holding) { m_AIHoldingPosition = holding; }
    bool IsAILoadAssigned() const { return m_AILoadAssigned; }
    // Cleared, the mark also forgets the weight of the armies sent aboard.
    void SetAILoadAssigned(bool assigned)
    {
        m_AILoadAssigned = assigned;
        if (!assigned)
            m_AILoadWeight = 0;
    }
    // The transport weight of the armies the agents sent aboard since the
    // mark was set: their loads run only after the pass.
    int GetAILoadWeight() const { return m_AILoadWeight; }
    void AddAILoadWeight(int weight) { m_AILoadWeight += weight; }
    int GetAIPendingChildren() const { return m_AIPendingChildren; }
    void SetAIPendingChildren(int count) { m_AIPendingChildren = count; }
    float GetAIScratch(int index) const { return m_AIScratch[index]; }
    void SetAIScratch(int index, float value) { m_AIScratch[index] = value; }
    // How well the unit's leader leads it, as the AI last rated it when it
    // looked for free leaders; 0 without a leader.
    float GetAILeaderRating() const { return m_AILeaderRating; }
    void SetAILeaderRating(float rating) { m_AILeaderRating = rating; }
    // The scratch values and the three marks cleared.
    void ClearAIMarks()
    {
        m_AIScratch[0] = m_AIScratch[1] = 0.0F;
        m_AIFrontLine = m_AIHoldingPosition = m_AILoadAssigned = false;
        m_AILoadWeight = 0;
    }

protected:
    explicit CUnit(int level = LEVEL_DIVISION);

    // The keys the kinds add; false when the key is none of theirs.
    virtual bool ReadKindMember(CReader& reader, int token);
    virtual void WriteKindMembers(CWriter& writer) const;
    // Whether the child's block is written by this unit.
    virtual bool WritesChild(const CUnit& child) const;
    // Air units of this fleet based on the ship, in child order.
    std::vector<const CUnit*> GetAirOnShip(const CShip& ship) const;

    SUnitReading* GetReading() const { return m_Reading; }
    // Reads a province id of a key; a bad id is logged and refused when
    // reading a save, otherwise ignored.
    CProvince* ReadProvince(CReader& reader, const char* key);
    // The same for a province id member, where 0 is none.
    int ReadProvinceId(CReader& reader, const char* key);
    void Refuse(CReader& reader, const std::string& reason);

private:
    // Reads the unit's block one level deeper, the reading's refusal mark
    // kept for the caller; true when the block was refused or left the unit
    // without an identity.
    static bool ReadOwnBlock(CUnit& unit, CReader& reader, SUnitReading& reading);
    friend class CNavy;

    void ReadSubUnitBlock(CReader& reader, int token);
    void ReadChildBlock(CReader& reader, int token);
    bool ReadIdentity(CReader& reader);
    void ReadPath(CReader& reader);
    void ReadLocation(CReader& reader);
    void ReadLeader(CReader& reader);
    void ReadCountryIntel(CReader& reader);
    void ReadPlan(CReader& reader);
    bool ReadOrder(CReader& reader, int token);
    void WriteSubUnits(CWriter& writer) const;
    void WriteChildren(CWriter& writer) const;
    void WriteTail(CWriter& writer) const;
    void NameReadSubUnit(CSubUnit& subUnit);
    CCountry* GetNameOwner() const;
    int ComputeIntelLevel(const CProvince* province) const;
    // The armies a fleet or air unit carries, and the air units on a fleet's
    // carriers, follow it from the old province.
    void MoveTravellers(CProvince* old);
    // The names of the unit and its sub-units join or leave the names in use.
    void MoveNamesInUse(bool add) const;
    CFixedPoint GetLinkFactor(const CUnit& lower, const CUnit& hq) const;
    // The sum of the value over the sub-units, in 64 bits.
    template <class TValue>
    std::int64_t SumOverSubUnits(TValue value) const;
    CFixedPoint GetCommandChainBonusOf(int kind, const std::string* type) const;
    // The averages of a sub-unit value over the count, in 64 bits.
    template <class TValue>
    CFixedPoint AverageOverSubUnits(TValue value) const;
    // Supply: where the unit draws, and what the store gives for a need.
    CProvince* GetSupplyLocation() const;
    void DrawFromPool(CCountry& country);
    void SetLowSupplyMarker(bool low);
    bool RegainsNoOrganisation() const;
    CFixedPoint GetLeaderRegainBonus() const;
    void PassOnTransportLosses(CFixedPoint strength, CFixedPoint organisation, const CCombatant* combatant);
    // Convoy raiding: war, undeclared war where the raider stands, or rebels.
    bool IsHostileToConvoy(const CConvoy& convoy) const;
    // The last spotted hostile convoy the attack matches, else the first
    // spotted; null for none. Draws once per hostile convoy with transports.
    CConvoy* SpotConvoy(std::int64_t attack) const;
    void ReportConvoyTooStrong(const CConvoy& convoy) const;
    // The hourly steps.
    void ProcessPortStay(CPassOutbox& outbox, unsigned index);
    void ProcessEmptyUnit(CPassOutbox& outbox, unsigned index);
    // A rules' order of the unit goes out once; it is asked again only when
    // a day has passed without its taking effect (refused on its way). Every
    // machine keeps the same turns.
    bool TakeRulesOrderTurn();
    // The store the supplies brought into the province come from; null for none.
    CGoodsPool* FindBroughtSupplySource(CProvince& entered, bool poolOnly) const;
    // The define's days (at least one) of the unit's supply and fuel use,
    // moved from the source to the target as far as the source holds them.
    void MoveDaysOfUse(CGoodsPool& source, CGoodsPool& target, EMilitaryDefine daysDefine) const;
    // What entering a new province does besides the move: a fleet's hours
    // at sea start again, a land unit brings supplies, the provinces' views
    // are queued for an update.
    void EnterNewProvince(CProvince* old);
    void MarkReadySupport();
    void GiveOrder(int type, CProvince* target);
    // Every change of the order goes through here, which keeps beside it
    // whether it is one: the null order alone is not.
    void HoldOrder(std::unique_ptr<COrder> order);
    // An order, a path, a retreat, a battle's or a raid's hours, an attack
    // delay or a refresh: what makes a unit's hour more than standing quiet.
    bool HasBusyMarks() const;
    // The country that holds a lent unit lists it (a unit kept after
    // reading, a new loan, a new owner) or lets it go (the loan's end, a new
    // owner, the unit's destruction).
    void JoinExpeditionaryHost();
    void LeaveExpeditionaryHost();
    bool IsRestingKind() const;
    void AttackNextStep();
    void BeTrapped(const CUnit& trapper);
    void UpdateAttackDelay();
    void AdvanceAlongPath();
    void GrowDigIn();
    void RotateManpower();
    // Movement's own steps.
    CFixedPoint GetCombatSpeedFactor(bool forText) const;
    bool IsLanding() const;
    // No record to the province, or its strait crossing closed to the unit.
    bool IsStepBlocked(const CProvince& next) const;
    bool CompleteStep(CProvince& next, CFixedPoint length);
    void DropFirstStep();
    // The speed and length of the next step: the intent's while fresh, else
    // worked out.
    // openCrossing tells that the intent found the crossing to the next
    // province open whatever the state (IsStepBlocked need not look).
    std::int64_t GetHourSpeed(CFixedPoint& stepLength, bool& openCrossing);
    bool IsCrossingAlwaysOpen(int neighbour) const;
    void TakeHourReadings(SUnitHourIntent& readings) const;
    static bool SameReadings(const SUnitHourIntent& a, const SUnitHourIntent& b);
    void FollowSubUnits();

    std::vector<std::unique_ptr<CSubUnit>> m_SubUnits;
    bool m_BeingRead = false;
    mutable bool m_Written = false;
    bool m_AggressionEnabled = false;
    CFixedPoint m_AggressionSetting;
    bool m_Track = false;
    bool m_Reserve = false;
    bool m_Paradropped = false;
    bool m_ReinforcementMark = false;
    CUnitBase* m_Base = nullptr;
    bool m_Prioritised = false;
    bool m_CanUpgrade = true;
    bool m_CanReinforce = true;
    int m_Disengage = 0;
    int m_PossibleRetreat = 0;
    int m_UnreachableProvince = 0;
    COrvDate m_UnreachableDate = DEFAULT_DATE;
    // The hour of the rules' last order for the unit, taken on every
    // machine though only the commanding one posts it: saved and hashed, so
    // that a loaded or joined game posts the next one at the same hour.
    std::int32_t m_RulesOrderHour = NO_RULES_ORDER;
    std::unique_ptr<COrder> m_Order;
    COrvDate m_StartDate = DEFAULT_DATE;
    COrvDate m_EndDate = DEFAULT_DATE;
    CFixedPoint m_AttackDelay;
    int m_CombatHours = 0;
    // What the quiet test reads of the unit itself lies in the lines up to
    // m_DigIn, next to its order, place and path (PrefetchHeadForStep).
    int m_RaidHours = 0;
    int m_AirCombatHours = 0;
    bool m_OrderAssigned = false;
    bool m_GraphicsRefresh = false;
    bool m_OutsideAccess = false;
    CFixedPoint m_Supplies = CFixedPoint(1);
    CFixedPoint m_Fuel = CFixedPoint(1);
    CCountryTag m_Owner;
    CLeader* m_Leader;
    CProvince* m_Location = nullptr;
    CProvince* m_Previous = nullptr;
    std::vector<int> m_Path;
    CFixedPoint m_MovementProgress;
    bool m_Retreating = false;
    bool m_MergeMark = false;
    bool m_Shadowed = false;
    bool m_OutlinerExpanded = false;
    bool m_BrowserExpanded = false;
    bool m_TheatreLost = false;
    int m_ArrowState = 0;
    CFixedPoint m_DigIn;
    CUnit* m_Parent = nullptr;
    std::vector<CUnit*> m_Children;
    std::vector<CID> m_SavedChildOrder;
    int m_Level;
    int m_IntelLevel = 0;
    std::unique_ptr<CSubUnitDefinition> m_Statistics;
    CFixedPoint m_CombinedArmsBase;
    std::vector<char> m_GroupsPresent;
    bool m_KeepWhenEmpty = false;
    // The last regain left every sub-unit as it was, for the inputs of the
    // key; while none of them and no sub-unit changes, another regain would
    // too. Not saved: a loaded unit runs its first regain in full.
    bool m_OrganisationSettled = false;
    SUnitHourIntent m_HourIntent;
    std::uint32_t m_ValuesChanged = 0;
    std::array<std::int64_t, 14> m_SettledOrganisationKey{};
    int m_StepPercentage = 0;
    int m_WalkPercentage = 0;
    std::array<std::vector<int>, 3> m_ForceNeeds;
    CCountryTag m_ExpeditionaryOwner;
    COrvDate m_ExpeditionaryEnd;
    std::vector<SCountryIntel> m_CountryIntel;
    SUnitReading* m_Reading = nullptr;
    int m_DefendedHits = 0;
    std::vector<SBattleModifier> m_BattleModifiers;
    CFixedPoint m_AttackMultiplier = CFixedPoint(1);
    CFixedPoint m_DefenceMultiplier = CFixedPoint(1);
    CFixedPoint m_AmphibiousAttackMultiplier = CFixedPoint(1);
    CFixedPoint m_AmphibiousDefenceMultiplier = CFixedPoint(1);
    CUnitGraphics* m_Graphics = nullptr;
    std::array<int, 2> m_CounterValues{};
    bool m_WaitingToAttack = false;
    bool m_LowSupplyFlag = false;
    bool m_UpgradeFlag = false;
    std::vector<CID> m_UpgradeConstructions;
    CUnitPlan m_Plan;
    CAIAgent* m_AIAgent = nullptr;
    int m_AIDestination = 0;
    int m_AIPendingChildren = 0;
    float m_AIScratch[2] = {0.0F, 0.0F};
    float m_AILeaderRating = 0.0F;
    bool m_AIFrontLine = false;
    bool m_AIHoldingPosition = false;
    bool m_AILoadAssigned = false;
    int m_AILoadWeight = 0;
};

template <class TValue>
std::int64_t CUnit::SumOverSubUnits(TValue value) const
{
    std::int64_t sum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        sum += value(*subUnit);
    return sum;
}

// The unit registered under the identity, or null when none is (or the
// identity names something else, as one from another machine may). The
// identity's type word picks the data-file or the run-time table.
CUnit* FindObjectById(const CID& id);
// The same for the reference's identity; the reference's cached object is
// neither read nor changed.
template <class T>
CUnit* FindObjectById(const CRef<T>& reference)
{
    return FindObjectById(reference.GetId());
}
