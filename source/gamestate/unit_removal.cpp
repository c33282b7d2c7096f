// Units leave the game in one place: the removal that detaches a unit from
// everything referring to it, the sunk ships kept for the saved game, and the
// consistency checks run when a game is taken up.

#include "gamestate/game_state.h"

#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "gamestate/unit_discard_hook.h"
#include "country/country.h"
#include "country/country_database.h"
#include "diplomacy/diplomacy_status.h"
#include "institutions/leader.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"
#include "units/owned_units.h"
#include "units/subunit.h"
#include "units/subunit_definition.h"
#include "units/unit.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace
{
// An air unit whose carrier is lost: out of its base, given the null order,
// a new base chosen and placed again where it stands.
void Rehome(CAir& air)
{
    air.SetBase(nullptr);
    air.SetOrder(nullptr);
    air.ValidateBase();
    air.SetLocation(air.GetLocation());
}

// The air units of the fleet based on the ship.
std::vector<CAir*> AirOnShip(const CUnit& fleet, const CSubUnit& ship)
{
    std::vector<CAir*> based;
    // Looks at direct children only and matches the ship by address, so the ship must still be the
    // same object.
    for (CUnit* child : fleet.GetChildren())
        if (CAir* air = child->AsAir(); air != nullptr && air->GetCarrierShip() == &ship)
            based.push_back(air);
    return based;
}
} // namespace

// The officers of the sub-units' types, scaled by the unit's strength and the
// commanding country's officer ratio, leave that country's pool.
void CGameState::TakeOfficers(const CUnit& unit)
{
    // A valid expeditionary owner takes precedence: the country commanding the unit loses the
    // officers, not the one that owns it.
    const CCountryTag& tag = unit.GetExpeditionaryOwner().IsValid() ? unit.GetExpeditionaryOwner() : unit.GetOwner();
    CCountry* country = GetCountry(CountryIndexOf(tag));
    if (country == nullptr)
        return;
    std::int64_t officers = 0;
    std::int64_t strength = 0;
    std::int64_t maximum = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : unit.GetSubUnits())
    {
        officers += subUnit->GetType().GetStatistic(STAT_OFFICERS).GetRaw();
        strength += subUnit->GetStrength().GetRaw();
        maximum += subUnit->GetType().GetStatistic(STAT_MAX_STRENGTH).GetRaw();
    }
    // Also covers a unit without sub-units, and keeps the ratio below from dividing by zero.
    if (maximum == 0)
        return;
    constexpr std::int64_t LIMIT = std::numeric_limits<std::int32_t>::max();
    // Each step saturates, so that no data can overflow the product.
    const std::int64_t ratio = std::clamp<std::int64_t>(strength * 1000 / maximum, -LIMIT, LIMIT);
    // Raw values are thousandths. With 100000 raw officers and strength 15000 of 30000 the ratio
    // is 500, so 50000 are lost here; an officer ratio of 1200 then raises that to 60000, which is
    // 60 officers.
    std::int64_t lost = std::clamp<std::int64_t>(officers * ratio / 1000, -LIMIT, LIMIT);
    lost = std::clamp<std::int64_t>(lost * GetUnitServices().GetOfficerRatio(*country).GetRaw() / 1000, -LIMIT, LIMIT);
    // The pool stops at zero when the loss is larger than what is left.
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{country->GetOfficers().GetRaw()} - lost, 0);
    // The upper bound matters when the loss is negative, since the pool then grows and must still
    // fit 32 bits.
    country->SetOfficers(CFixedPoint::FromRaw(static_cast<std::int32_t>(std::min(left, LIMIT))));
}

// A fleet's selected passengers and the unit itself leave the player's
// selection; without an in-game view there is none.
void CGameState::DeselectDestroyedUnit(CUnit& unit)
{
    const CCurrentGameState* current = CCurrentGameState::Peek();
    CPlayerScreen* view = current != nullptr ? current->GetInGameIdler() : nullptr;
    if (view == nullptr)
        return;
    if (const CNavy* navy = unit.AsNavy())
    {
        // Iterates over a copy, so nothing that deselecting does to the fleet's own list can
        // disturb the loop.
        const std::vector<CArmy*> carried = navy->GetCarriedUnits();
        for (CArmy* army : carried)
            if (army->IsSelected())
                view->DeselectUnit(*army);
    }
    if (unit.IsSelected())
        view->DeselectUnit(unit);
}

void CGameState::DestroyUnit(CUnit& unit, bool keepOfficers, bool destroyCarried)
{
    // The listener hears of the unit first, while it is still whole and attached; it gets only the
    // identity.
    NotifyUnitDiscarded(unit.GetId());
    // Must come before the ships are taken out below, because the loss is summed over the
    // sub-units the unit still has.
    if (!keepOfficers)
        TakeOfficers(unit);
    DeselectDestroyedUnit(unit);

    // Air units on the fleet's carriers are its children: noted before the
    // children leave.
    std::vector<std::pair<const CSubUnit*, std::vector<CAir*>>> airGroups;
    if (unit.AsNavy() != nullptr)
        for (const std::unique_ptr<CSubUnit>& ship : unit.GetSubUnits())
            airGroups.emplace_back(ship.get(), AirOnShip(unit, *ship));

    GetUnitOwners().LeaveAllCombats(unit);
    unit.RemoveFromParent(false);
    // Iterates over a copy because each RemoveFromParent takes the child out of the list being
    // walked. The children survive their parent, and those of a theatre are marked as having lost
    // it.
    for (CUnit* child : std::vector<CUnit*>(unit.GetChildren()))
    {
        child->RemoveFromParent(false);
        if (unit.GetLevel() == LEVEL_THEATRE)
            child->SetTheatreLost(true);
    }

    // Walks the noted groups rather than the fleet's sub-units, since RemoveSubUnit shrinks that
    // list. Air units are rehomed while their ship still exists in the fleet; then ownership of
    // the ship passes to AddSunkShip, which looks for further air units based on it that were not
    // children of this fleet.
    if (unit.AsNavy() != nullptr)
        for (auto& [ship, based] : airGroups)
        {
            for (CAir* air : based)
                Rehome(*air);
            AddSunkShip(unit.RemoveSubUnit(const_cast<CSubUnit&>(*ship)));
        }

    CCountry* owner = GetCountry(CountryIndexOf(unit.GetOwner()));
    const CArmy* army = unit.AsArmy();
    // Read before the carrying links are cut further down; an army at sea is exempt from the
    // ownership message.
    const bool aboardFleet = army != nullptr && army->GetCarryingNavy() != nullptr;
    // Only reports: a unit on the map that its owner's list lacks is logged, and the removal goes
    // on with the lookup below.
    if ((owner == nullptr || !owner->GetUnits().Contains(unit)) && unit.GetLocation() != nullptr && !aboardFleet)
    {
        const CProvince* location = unit.GetLocation();
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "pUnit->GetCountry().GetCountry().GetUnits().Contains(pUnit) != true"
                                           << std::endl;
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "pUnit->GetCountry(): " << unit.GetOwner().ToString() << " ("
                                           << unit.GetOwner().GetIndex() << ") " << std::endl;
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "pUnit->IsArmy(): " << (army != nullptr ? 1 : 0)
                                           << "   pUnit->GetLocation(): " << location->GetName() << std::endl;
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "pUnit->GetNumSubUnits(): " << unit.GetSubUnitCount() << std::endl;
    }
    if (owner == nullptr || !owner->GetUnits().Contains(unit))
    {
        // Only a country's list deletes a unit: the one that holds it goes on
        // with the removal.
        owner = nullptr;
        // Searches every country, so a unit listed under a country other than its stated owner is
        // still found. If none lists it, owner stays null and the unit is detached but not
        // deleted.
        for (CCountry* country : m_Countries)
            if (country != nullptr && country->GetUnits().Contains(unit))
                owner = country;
    }

    if (owner != nullptr)
        owner->RemoveExpeditionaryUnit(unit);
    // Comes after the location has been used for the message above, and before the delete, so that
    // the province keeps no pointer to a dead unit.
    if (unit.GetLocation() != nullptr)
        unit.GetLocation()->RemoveUnit(unit, false);
    if (unit.GetLeader().IsValid())
        unit.SetLeader(CNullLeader::GetInstance(), false, false);

    // The list is copied because ForgetCarried changes it. Both directions of each link are cut
    // before the recursion, so the nested call no longer sees a carrier. With destroyCarried false
    // the armies live on without transport.
    if (auto* carrier = dynamic_cast<CCarrierUnit*>(&unit))
        for (CArmy* carried : std::vector<CArmy*>(carrier->GetCarriedUnits()))
        {
            carrier->ForgetCarried(*carried);
            carried->SetCarryingNavy(nullptr);
            carried->SetCarryingAir(nullptr);
            if (destroyCarried)
                DestroyUnit(*carried, keepOfficers, destroyCarried);
        }
    // The reverse case: the unit is itself cargo, so its fleet or air transport must drop its
    // pointer before the army is deleted.
    if (CArmy* aboard = unit.AsArmy())
    {
        if (CNavy* navy = aboard->GetCarryingNavy())
            navy->ForgetCarried(*aboard);
        if (CAir* air = aboard->GetCarryingAir())
            air->ForgetCarried(*aboard);
        aboard->SetCarryingNavy(nullptr);
        aboard->SetCarryingAir(nullptr);
    }
    unit.SetBase(nullptr);
    // Battles and the other listeners are told while the object is still alive, as they receive a
    // reference to it.
    GetUnitOwners().RemoveFromBattles(unit);
    GetUnitOwners().NotifyUnitDestroyed(unit);

    if (owner == nullptr)
        return;
    // The flag is up just for the deletion itself. Nested removals of carried armies have ended by
    // now, so none of them can lower it early. After Delete the reference is dangling and must not
    // be used.
    m_DeletingUnit = true;
    owner->GetUnits().Delete(unit);
    m_DeletingUnit = false;
}

void CGameState::AddSunkShip(std::unique_ptr<CSubUnit> subUnit)
{
    // Anything that is not a ship is destroyed on return, since the pointer passed in owns it.
    // This is how the other sub-units of a fleet would end.
    if (subUnit == nullptr || !subUnit->IsShip())
        return;
    // The ship has left its fleet: its air groups are found among the owner's units.
    if (CCountry* owner = GetCountry(CountryIndexOf(subUnit->GetOwner())))
        for (const std::unique_ptr<CUnit>& unit : owner->GetUnits().GetUnits())
            if (CAir* air = unit->AsAir(); air != nullptr && air->GetCarrierShip() == subUnit.get())
                Rehome(*air);
    // The cast rests on the IsShip test above; from here m_SunkShips owns the ship.
    m_SunkShips.emplace_back(static_cast<CShip*>(subUnit.release()));
}

namespace
{
// The saved block of the sunk ships: TAG = ship block, one per ship, the tag
// its owner's.
class CSunkShipsBlock final : public CPersistent
{
public:
    // Holds a reference to the caller's list, so ships read are appended straight to it, and the
    // list must outlive the block.
    explicit CSunkShipsBlock(std::vector<std::unique_ptr<CShip>>& ships) : m_Ships(ships) {}

    void WriteMembers(CWriter& writer) const override
    {
        for (const std::unique_ptr<CShip>& ship : m_Ships)
            writer.WriteMember(ship->GetOwner().GetLetters(), *ship);
    }

    bool ReadMember(CReader& reader, int) override
    {
        const CCountryTag tag = CCountryDataBase::GetInstance().GetTag(reader.GetKeyText());
        // An unknown tag or a value that is no block marks the whole block as bad but is skipped
        // and reported as handled, so the ships after it are still read.
        if (!tag.IsValid() || !reader.IsValueBlock())
        {
            m_Bad = true;
            reader.SkipValue();
            return true;
        }
        std::unique_ptr<CSubUnit> ship = CSubUnit::ReadSubUnit(TOKEN_ship, reader, nullptr);
        // A block that yields no ship is dropped without marking the block as bad.
        if (ship != nullptr && ship->IsShip())
        {
            // The owner comes from the member's key, the same tag that WriteMembers puts there.
            ship->SetOwner(tag);
            m_Ships.emplace_back(static_cast<CShip*>(ship.release()));
        }
        return true;
    }

    bool IsBad() const { return m_Bad; }

private:
    std::vector<std::unique_ptr<CShip>>& m_Ships;
    bool m_Bad = false;
};
} // namespace

void CGameState::WriteSunkShips(CWriter& writer) const
{
    // The block class needs a mutable list for reading; writing only walks it, so the cast changes
    // nothing in this const method.
    writer.WriteObjectMember(TOKEN_sunk_ships, CSunkShipsBlock(const_cast<std::vector<std::unique_ptr<CShip>>&>(m_SunkShips)));
}

bool CGameState::ReadSunkShips(CReader& reader)
{
    // Ships are added to those already in m_SunkShips; nothing is cleared here.
    CSunkShipsBlock block(m_SunkShips);
    reader.ReadBlock(block);
    return !block.IsBad();
}

// Writes its findings to the log and corrects nothing, so the game goes on with the data as it is.
void CGameState::CheckConsistency() const
{
    const std::string date = m_Date.ToString();
    const CBuilding& industryType = CBuildingDataBase::GetInstance().GetIndustry();
    // Without a valid industry type the maximum is 0.
    const int maximum = industryType.IsValid() ? industryType.GetMaxLevel() : 0;
    const int industryIndex = industryType.GetIndex();
    for (const CProvince* province : m_Provinces)
    {
        if (province == nullptr)
            continue;
        const int id = province->GetProvinceID();
        const CProvinceBuilding* industry = province->GetBuilding(industryIndex);
        // Sizes are in thousandths: with a maximum of 10, a size of 10.5 is 10500 against 10000
        // and is logged, while exactly 10 is not. The 64-bit product cannot overflow.
        if (industry != nullptr && std::int64_t{industry->GetSize().GetRaw()} > std::int64_t{maximum} * 1000)
            LOG(LOG_CATEGORY_ERROR) << date << " : There is too much IC defined for " << id << ", the maximum is only "
                                    << maximum << "." << std::endl;
        const CProvinceBuilding* naval = province->GetNavalBaseBuilding();
        // Silent for a province whose naval base has size 0.
        if (province->GetPort() == nullptr && naval != nullptr && naval->GetSize().GetRaw() > 0)
            LOG(LOG_CATEGORY_ERROR) << date << " : Navalbase defined for #" << id
                                    << " but no port is set in this province. " << std::endl;
        const CCountryTag& owner = province->GetOwner();
        const CCountryTag& controller = province->GetController();
        const CCountry* controlling = controller.GetCountry();
        // Rebels on either side are exempt. A controller tag without a country counts as not at
        // war, and the null test must come before the call.
        if (owner != controller && !owner.IsRebel() && !controller.IsRebel() &&
            (controlling == nullptr || !controlling->IsAtWarWith(owner, province)))
            LOG(LOG_CATEGORY_ERROR) << date << " : Inconsistency in owner/controller for #" << id << " ("
                                    << province->GetName() << " )   (Owner = " << owner.ToString()
                                    << " ) (Controller = " << controller.ToString() << " ) when not at war."
                                    << std::endl;
    }
    // Both loops leave out entry 0 of the country list. Countries that own no province are skipped
    // as the first of a pair, though they can still be the second.
    for (std::size_t a = 1; a < m_Countries.size(); ++a)
    {
        const CCountry* first = m_Countries[a];
        if (first == nullptr || first->GetNumberOfOwnedProvinces() == 0)
            continue;
        // Starts at 1 and not at a + 1, so each direction of a relation is examined; a
        // contradiction held on both sides is logged twice, once from each country.
        for (std::size_t b = 1; b < m_Countries.size(); ++b)
        {
            const CDiplomacyStatus* status = first->GetRelation(static_cast<int>(b));
            if (status == nullptr || !status->HasWar() || m_Countries[b] == nullptr)
                continue;
            const std::string names = first->GetName() + " and " + m_Countries[b]->GetName();
            // One message per direction: an alliance hides a vassal relationship in the same
            // status.
            if (status->HasAlliance())
                LOG(LOG_CATEGORY_ERROR) << date << " " << names << " has an alliance when at WAR." << std::endl;
            else if (status->IsOverlord() || status->IsVassal())
                LOG(LOG_CATEGORY_ERROR) << date << " " << names << " has a vassal-relationship when at WAR." << std::endl;
        }
    }
}
