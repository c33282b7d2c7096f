#pragma once
// A unit: a division, fleet or air unit holding sub-units, or a headquarters
// (theatre, army group, army, corps) holding child units. So far this is the
// face the unit shows its sub-units and its leader; the unit object behind it
// implements these queries. The unit counter numbers units and sub-units alike.

#include "maths/fixed_point.h"
#include "persistence/country_tag.h"
#include "persistence/id.h"
#include "persistence/reference_object.h"

#include <cstdint>

class CLeader;
class COrder;
class CProvince;
class CReader;
class CShip;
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

class CUnit : public CReferenceObject
{
public:
    // Units and sub-units are numbered under this identity type.
    static constexpr std::uint32_t ID_TYPE = 41;

    ~CUnit() override;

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

    virtual int GetLevel() const = 0;
    bool IsLand() const { return GetLevel() <= LEVEL_DIVISION; }
    bool IsNaval() const { return GetLevel() == LEVEL_NAVY; }
    bool IsAir() const { return GetLevel() == LEVEL_AIR; }
    // Null at the top of the hierarchy.
    virtual CUnit* GetParent() const = 0;

    virtual const CCountryTag& GetOwner() const = 0;
    // The country the unit serves as an expeditionary force; "---" when not lent.
    virtual const CCountryTag& GetExpeditionaryOwner() const = 0;

    // Never null: the null leader when the unit has none.
    virtual CLeader& GetLeader() const = 0;
    // The unit takes the leader (the null leader: none).
    virtual void SetLeader(CLeader& leader) = 0;
    virtual bool HasLeaderOfSufficientRank() const = 0;
    // The product of the radio link factors from the unit up to the level.
    virtual CFixedPoint GetCommandEfficiency(int level) const = 0;
    // The leaders' trait bonus of the effect kind up the command chain.
    virtual CFixedPoint GetCommandChainBonus(int kind) const = 0;

    // Never null: the null order when the unit has none.
    virtual const COrder& GetOrder() const = 0;
    // Null while the unit stands nowhere.
    virtual CProvince* GetLocation() const = 0;
    // Takes part in at least one combat.
    virtual bool IsInCombat() const = 0;
    virtual bool IsRetreating() const = 0;
    // A land unit carried by a fleet or by an air unit.
    virtual bool IsCarried() const = 0;
    // The unit's `can_reinforce` setting.
    virtual bool CanReinforce() const = 0;
    virtual CFixedPoint GetSupplyRatio() const = 0;
    // For a fleet or air unit with a home base: the sub-units of every unit
    // based there and the base's capacity for the unit's kind. False without
    // a home base.
    virtual bool GetHomeBaseLoad(CFixedPoint& load, CFixedPoint& capacity) const = 0;

    // An air unit that a ship of this fleet carries: made, attached and based
    // on the ship's carrier base, then reads the reader's current block.
    virtual void ReadCarriedAir(CShip& ship, CReader& reader) = 0;
    // `air` and the block of every air unit based on the ship.
    virtual void WriteCarriedAir(const CShip& ship, CWriter& writer) const = 0;
};
