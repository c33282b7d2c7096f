#pragma once
// A unit: a division, fleet or air unit holding sub-units, or a headquarters
// (theatre, army group, army, corps) holding child units. The unit owns its
// sub-units and its order; its children, parent, leader and location are
// only referred to. The kinds (CArmy, CNavy, CAir) are in units/unit_kinds.h.
// The unit counter numbers units and sub-units alike.

#include "map/selectable.h"
#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"
#include "rules/date.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CAir;
class CCountry;
class CArmy;
class CLeader;
class CNavy;
class COrder;
class CProvince;
class CReader;
class CShip;
class CSubUnit;
class COwnedUnits;
class CTheatre;
class CUnitBase;
class CWriter;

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
    // by one, stopping at the largest number.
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

    // The kinds.
    virtual CArmy* AsArmy() { return nullptr; }
    virtual const CArmy* AsArmy() const { return nullptr; }
    virtual CNavy* AsNavy() { return nullptr; }
    virtual const CNavy* AsNavy() const { return nullptr; }
    virtual CAir* AsAir() { return nullptr; }
    virtual const CAir* AsAir() const { return nullptr; }

    // On the map a unit is selected like any object; its markers and
    // counters come with the map graphics.
    int GetSelectableType() const override;
    bool CanBeSelected() const override { return true; }
    void OnSelected(CSelection&) override {}
    void OnDeselected() override {}
    void Notify(int, int) override {}
    std::string GetName() const override { return CReferenceObject::GetName(); }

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
    // Rebuilds every sub-unit's type copy and the unit's combined values.
    void RecalculateStats(bool keepValues);
    CFixedPoint GetSupplyConsumption() const;
    CFixedPoint GetFuelConsumption() const;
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

    // Placement.
    // Null while the unit stands nowhere.
    virtual CProvince* GetLocation() const { return m_Location; }
    CProvince* GetPreviousLocation() const { return m_Previous; }
    // Moves the unit and what travels with it.
    void SetLocation(CProvince* province);
    // 9 for a unit friendly to the local player; else the player's intel
    // level in the unit's province.
    int GetIntelLevel() const { return m_IntelLevel; }
    void UpdateIntelLevel();
    bool IsFriendlyTo(const CCountryTag& country) const;
    void SetIntelLevel(int level) { m_IntelLevel = level; }

    // Never null: the null order when the unit has none.
    virtual const COrder& GetOrder() const { return *m_Order; }
    // Takes part in at least one combat; the combats are not kept yet.
    virtual bool IsInCombat() const { return false; }
    virtual bool IsRetreating() const { return m_Retreating; }
    // A land unit carried by a fleet or by an air unit.
    virtual bool IsCarried() const { return false; }
    // The unit's `can_reinforce` setting.
    virtual bool CanReinforce() const { return m_CanReinforce; }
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
    virtual void SetBase(CUnitBase* base);
    // The unit's base lies where the unit stands; an air unit on a carrier
    // is at its base while the carrier's fleet stands with it out of combat.
    bool IsAtBase() const;

    // The values over the sub-units (unit_values.cpp), in 64 bits and
    // saturated when narrowed.
    // The sum of the sub-units' strength.
    CFixedPoint GetStrength() const;
    CFixedPoint GetHighestTotal() const;
    CFixedPoint GetAverageOrganisation() const;
    CFixedPoint GetAverageExperience() const;
    // The sum of the types' strength rating x strength / 100 x organisation / 100.
    CFixedPoint GetCombatValue() const;
    // The strength against the highest total; -0.001 when that total is 0.
    CFixedPoint GetStrengthShare() const;
    // Some sub-unit has strength 0.100 and organisation 1.000 at least.
    virtual bool HasReadySubUnit() const;
    // The strength share below which the unit shatters: officers,
    // experience and the leader's skill lower it, possibly below 0.
    CFixedPoint GetRequiredOrganisationRatio() const;
    // The smallest `range` of the sub-units' types (0 when none has one).
    CFixedPoint GetRange() const;

    // Entry, movement and hostility (unit_entry.cpp).
    // The owner is at war with the other's owner, or an undeclared war
    // between them covers the other's location.
    bool IsHostileTo(const CUnit& other) const;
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
    // The unit stands where its owner has no access (set by the province
    // lists; not saved).
    bool IsOutsideAccess() const { return m_OutsideAccess; }
    void SetOutsideAccess(bool outside) { m_OutsideAccess = outside; }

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
    // Set on the children of a theatre that is destroyed.
    bool IsTheatreLost() const { return m_TheatreLost; }
    void SetTheatreLost(bool lost) { m_TheatreLost = lost; }
    // Every sub-unit is a carrier air group.
    bool IsCarrierAirGroup() const;
    // The ships by class: submarines, transports, screens, carriers, capital ships.
    std::array<int, 5> CountShipClasses() const;

    bool IsWritten() const { return m_Written; }
    void ClearWritten() { m_Written = false; }
    bool IsBeingRead() const { return m_BeingRead; }
    const std::vector<int>& GetPath() const { return m_Path; }
    const std::vector<SCountryIntel>& GetCountryIntel() const { return m_CountryIntel; }
    CFixedPoint GetFuel() const { return m_Fuel; }
    CFixedPoint GetDigIn() const { return m_DigIn; }
    void SetDigIn(CFixedPoint digIn) { m_DigIn = digIn; }
    bool IsReserve() const { return m_Reserve; }
    int GetDisengage() const { return m_Disengage; }
    void SetDisengage(int hours) { m_Disengage = hours; }
    bool WasParadropped() const { return m_Paradropped; }
    void SetParadropped(bool paradropped) { m_Paradropped = paradropped; }
    CFixedPoint GetAttackDelay() const { return m_AttackDelay; }
    void SetSupplies(CFixedPoint supplies) { m_Supplies = supplies; }
    void SetFuel(CFixedPoint fuel) { m_Fuel = fuel; }
    void SetRetreating(bool retreating) { m_Retreating = retreating; }
    const COrvDate& GetStartDate() const { return m_StartDate; }
    const COrvDate& GetEndDate() const { return m_EndDate; }
    void SetExpeditionary(const CCountryTag& owner, const COrvDate& end);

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
    // The province of the id, or null outside the game provinces.
    static CProvince* FindProvince(int id);
    void Refuse(CReader& reader, const std::string& reason);

private:
    friend class CNavy;

    void ReadSubUnitBlock(CReader& reader, int token);
    void ReadChildBlock(CReader& reader, int token);
    bool ReadIdentity(CReader& reader);
    void ReadPath(CReader& reader);
    void ReadLocation(CReader& reader);
    void ReadLeader(CReader& reader);
    void ReadCountryIntel(CReader& reader);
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

    std::vector<std::unique_ptr<CSubUnit>> m_SubUnits;
    bool m_BeingRead = false;
    mutable bool m_Written = false;
    bool m_AggressionEnabled = false;
    CFixedPoint m_AggressionSetting;
    bool m_Track = false;
    bool m_Reserve = false;
    bool m_Paradropped = false;
    CUnitBase* m_Base = nullptr;
    bool m_Prioritised = false;
    bool m_CanUpgrade = true;
    bool m_CanReinforce = true;
    int m_Disengage = 0;
    int m_PossibleRetreat = 0;
    std::unique_ptr<COrder> m_Order;
    COrvDate m_StartDate = DEFAULT_DATE;
    COrvDate m_EndDate = DEFAULT_DATE;
    CFixedPoint m_AttackDelay;
    int m_CombatHours = 0;
    CFixedPoint m_Supplies = CFixedPoint(1);
    CFixedPoint m_Fuel = CFixedPoint(1);
    CCountryTag m_Owner;
    CLeader* m_Leader;
    CProvince* m_Location = nullptr;
    CProvince* m_Previous = nullptr;
    std::vector<int> m_Path;
    CFixedPoint m_MovementProgress;
    bool m_Retreating = false;
    bool m_OutsideAccess = false;
    bool m_TheatreLost = false;
    int m_ArrowState = 0;
    CFixedPoint m_DigIn;
    CUnit* m_Parent = nullptr;
    std::vector<CUnit*> m_Children;
    int m_Level;
    int m_IntelLevel = 0;
    CCountryTag m_ExpeditionaryOwner;
    COrvDate m_ExpeditionaryEnd;
    std::vector<SCountryIntel> m_CountryIntel;
    SUnitReading* m_Reading = nullptr;
};
