#pragma once
// The three kinds of unit: land units (every level from theatre down to
// division), fleets, which carry armies, and air units, which carry
// paratroopers and may be based on a fleet's carrier.

#include "orders/objective.h"
#include "units/unit.h"

#include <atomic>
#include <cstdint>
#include <vector>

class CArmy final : public CUnit
{
public:
    explicit CArmy(int level = LEVEL_DIVISION) : CUnit(level) {}
    ~CArmy() override;

    CArmy* AsArmy() override { return this; }
    const CArmy* AsArmy() const override { return this; }
    bool IsCarried() const override { return m_CarryingNavy != nullptr || m_CarryingAir != nullptr; }
    bool HasReadySubUnit() const override;
    // At sea: a fleet there can take the army aboard; ashore: a real owner
    // area, and the owner's own ground for an army outside access.
    bool CanEnter(const CProvince& province) const override;

    CNavy* GetCarryingNavy() const { return m_CarryingNavy; }
    void SetCarryingNavy(CNavy* navy) { m_CarryingNavy = navy; }
    CAir* GetCarryingAir() const { return m_CarryingAir; }
    void SetCarryingAir(CAir* air) { m_CarryingAir = air; }
    int GetStagingProvince() const { return m_StagingProvince; }
    void SetStagingProvince(int id) { m_StagingProvince = id; }
    int GetTargetProvince() const { return m_TargetProvince; }
    void SetTargetProvince(int id) { m_TargetProvince = id; }
    // The computer opponent's copy of the objectives of the army's plan,
    // replaced by its agents; never saved or hashed.
    std::vector<CObjective>& GetAIObjectiveCopy() { return m_AIObjectiveCopy; }
    const std::vector<CObjective>& GetAIObjectiveCopy() const { return m_AIObjectiveCopy; }
    // An army read aboard a carrier goes back under the parent it names
    // once every unit is read.
    void ResolvePendingParent();
    // The counter's symbol from the sub-units' types: 0 headquarters, 1
    // light, 2 infantry, 3 armour, 4 fast, 5 security, 6 mountain, 7 marine,
    // 8 paratroopers, 9 empty.
    void UpdateDisplayType() { m_DisplayType = ComputeDisplayType(); }
    int GetDisplayType() const { return m_DisplayType; }
    // The symbol from the sub-units as they are now; the computer opponent
    // reads it as the army's role. It is kept while the army's change count
    // (GetValuesChanged: sub-units joining, leaving or changing type) stays
    // the same; neither saved nor hashed.
    int ComputeDisplayType() const;

protected:
    bool ReadKindMember(CReader& reader, int token) override;
    void WriteKindMembers(CWriter& writer) const override;

private:
    int WorkOutDisplayType() const;

    int m_StagingProvince = 0;
    int m_TargetProvince = 0;
    std::vector<CObjective> m_AIObjectiveCopy;
    CID m_PendingParent;
    int m_DisplayType = 9;
    // The change count in the high half and the symbol + 1 in the low; 0
    // before the first. Atomic: the AI pass's workers read armies of every
    // country.
    mutable std::atomic<std::uint64_t> m_KeptSymbol{0};
    CNavy* m_CarryingNavy = nullptr;
    CAir* m_CarryingAir = nullptr;
};

// What fleets and air units share: the armies they carry, which belong to
// their country and are only referred to here.
class CCarrierUnit : public CUnit
{
public:
    ~CCarrierUnit() override;

    const std::vector<CArmy*>& GetCarriedUnits() const { return m_Carried; }
    // The carried units leave the list; they stay where they are.
    void ForgetCarried(const CArmy& army);

protected:
    explicit CCarrierUnit(int level) : CUnit(level) {}

    void AddCarried(CArmy& army);
    // A carried army's block: the army is made, read, and loaded when it has
    // a location; else it is deleted.
    bool ReadCarriedArmy(CReader& reader, int token);
    void WriteCarriedUnits(CWriter& writer) const;
    virtual void Load(CArmy& army) = 0;

private:
    std::vector<CArmy*> m_Carried;
};

class CNavy final : public CCarrierUnit
{
public:
    CNavy() : CCarrierUnit(LEVEL_NAVY) {}
    ~CNavy() override;

    // The stand-in fleet a convoy fights a raid with: one ship for every
    // five provinces of its route (at least one), its escorts as destroyers
    // and its transports as transport ships, each of the owner's models.
    // It stands nowhere and is marked as being read. The raid deletes it
    // with its ships when done: the unit removal would keep every ship, the
    // unhurt ones too, among the sunk ships for good.
    static std::unique_ptr<CNavy> CreateConvoyFleet(const CCountryTag& owner, int routeLength, int escorts,
                                                    int transports);

    CNavy* AsNavy() override { return this; }
    const CNavy* AsNavy() const override { return this; }
    // A port needs a friendly, owned naval base; a sea passage whose blocker
    // an enemy holds is closed.
    bool CanEnter(const CProvince& province) const override;
    // The at-sea countdown, the carriers' air groups joining a fight, then
    // the unit's own hour.
    void HourlyUpdate() override;
    // Keeps its base while no enemy holds it; else the nearest naval base
    // of the owner by sea, then of the faction; a fleet left without one
    // whose owner has no naval-base port is queued for removal.
    void ValidateBase() override;

    // The army's transport weight, what is aboard and the pending weight
    // (loads sent but not run yet) within the fleet's capability; same
    // owner, no path, not retreating.
    bool CanLoadArmy(const CArmy& army, int pendingWeight = 0) const;
    void LoadArmy(CArmy& army);
    // The army leaves the fleet in the province (the fleet's location when
    // null); resupply stocks the province from the owner's pool.
    void UnloadArmy(CArmy& army, bool resupply, CProvince* province);
    void UnloadAll();
    // While the armies aboard outweigh the capability: an army ashore is
    // unloaded there, an army at sea loses its first sub-unit, and an army
    // left without any is queued for removal.
    void UnloadExcess();
    // The air groups of the fleet's carriers that protect it, stand with it
    // ready and idle, join the fight where it stands.
    void JoinCarrierAirGroups();
    int GetAtSea() const { return m_AtSea; }
    void SetAtSea(int hours) { m_AtSea = hours; }
    // The counters' flags and the local player's intel on the fleet.
    void UpdateCounterFlags(int first, int second) override;
    // Where the first army aboard that is ready and heading ashore into a
    // province held by an enemy of its owner lands; null for none.
    CProvince* GetInvasionTarget() const;
    // The local player sees the invasion: his fleet, his target, or a
    // country with military access to him on either side.
    bool IsInvasionShownTo(const CProvince& target, const CCountryTag& player) const;

    void ReadCarriedAir(CShip& ship, CReader& reader) override;
    void WriteCarriedAir(const CShip& ship, CWriter& writer) const override;

protected:
    bool ReadKindMember(CReader& reader, int token) override;
    void WriteKindMembers(CWriter& writer) const override;
    void Load(CArmy& army) override { LoadArmy(army); }

private:
    int m_AtSea = 0;
};

class CAir final : public CCarrierUnit
{
public:
    CAir() : CCarrierUnit(LEVEL_AIR) {}
    ~CAir() override;

    CAir* AsAir() override { return this; }
    const CAir* AsAir() const override { return this; }
    // Refused under a cloud coverage of 0.800 or more.
    bool CanMoveTo(const CProvince& province) const override;
    // No hostile air strength in the province; adjacency is not asked.
    bool CanDisengageTo(const CProvince& province) const override;
    // Without a base, the owner's nearest air base by map distance.
    void ValidateBase() override;
    // A base lost to an enemy is replaced first, then the unit's own day.
    void DailyUpdate() override;

    // Same owner; the air unit idle at an air base of 1.000 or more; every
    // sub-unit may jump and is organised enough; the weight within capability.
    bool CanParadropArmy(const CArmy& army) const;
    void LoadArmy(CArmy& army);
    void UnloadArmy(CArmy& army, bool resupply);
    // Every army aboard is unloaded where it stands; one landing on enemy
    // ground is paradropped and draws its attack delay.
    void DropAll();
    // When an enemy holds the base: the nearest air base of the owner's
    // faction (or of the owner) to the old one, else the unit is queued for
    // removal.
    void RebaseIfBaseLost();
    // The ship of a fleet the air unit is based on; null when it has a
    // province base or none.
    const CShip* GetCarrierShip() const { return m_CarrierShip; }
    void SetCarrierShip(const CShip* ship);
    void SetBase(CUnitBase* base) override;

protected:
    bool ReadKindMember(CReader& reader, int token) override;
    void WriteKindMembers(CWriter& writer) const override;
    void Load(CArmy& army) override { LoadArmy(army); }

private:
    const CShip* m_CarrierShip = nullptr;
};
