// Fleets and air units on a convoy raid: spotting and choosing a hostile
// convoy in the province, the raid's strength against the convoy's escort,
// the stand-in fleet a convoy fights with, and the report of a convoy too
// strong to attack.

#include "units/unit.h"

#include "country/convoy.h"
#include "country/country.h"
#include "institutions/strategic_warfare.h"
#include "institutions/technology.h"
#include "map/province.h"
#include "maths/fixed_point.h"
#include "maths/mersenne_twister.h"
#include "messagehandler/message_handler.h"
#include "messagehandler/message_type_names.h"
#include "rules/defines.h"
#include "institutions/technology_status.h"
#include "persistence/keywords.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit_kinds.h"
#include "units/unit_owners.h"
#include "units/unit_services.h"

#include <algorithm>

namespace
{
// A convoy fleet has a ship for every this many provinces of its route.
constexpr std::int64_t PROVINCES_PER_SHIP = 5;

// The detection is measured against this die: with a detection of 20, remainders 0 to 19 spot the
// convoy, which is 20 chances in 50, and a detection of 50 or more does not miss.
constexpr int SPOTTING_DIE = 50;
constexpr std::int64_t AIR_ATTACK_FACTOR = 5;
constexpr std::int64_t FAILED_RAID_SHARE = 10;
constexpr std::int64_t RAID_PERCENT = 100;

// What a sub-unit adds to the raid's attack: its type's statistic by its
// strength and organisation, each step truncated.
std::int64_t RaidAttack(const CSubUnit& subUnit, EUnitStatistic statistic)
{
    // Strength and organisation count as percentages, hence the second division in each step. A
    // statistic of 10 at strength 80 and organisation 50 gives 10 * 80 / 100 = 8, then 8 * 50 /
    // 100 = 4.
    const std::int64_t stat = subUnit.GetType().GetStatistic(statistic).GetRaw();
    const std::int64_t strong = stat * subUnit.GetStrength().GetRaw() / RAW_ONE / RAID_PERCENT;
    return strong * subUnit.GetOrganisation().GetRaw() / RAW_ONE / RAID_PERCENT;
}

// The ships per convoy vessel on the scale; a share below one ship still
// makes one.
std::int64_t ShipShare(int vessels, std::int64_t scale)
{
    // RAW_ONE goes in twice because one factor is cancelled by the scale, which is itself raw, and
    // the other keeps the result raw. Ten vessels on a scale of 4 make 2.5 ships, two vessels make
    // 0.5 and are raised to 1, and no vessels stay at zero.
    const std::int64_t share = std::int64_t{vessels} * RAW_ONE * RAW_ONE / scale;
    return share > 0 && share < RAW_ONE ? RAW_ONE : share;
}

std::unique_ptr<CSubUnit> MakeShip(const CSubUnitDefinition& type, const CCountry* owner)
{
    std::unique_ptr<CSubUnit> ship = CSubUnit::Create(TOKEN_ship);
    ship->SetDefinition(type);
    // Without an owner the upgrades keep the levels they had after SetDefinition. The levels must
    // be in place before the statistics are recalculated, or the ship would fight with the old
    // ones.
    if (owner != nullptr)
        for (SSubUnitUpgrade& upgrade : ship->GetUpgrades())
            if (upgrade.m_Technology != nullptr)
                upgrade.m_Level = owner->GetTechnologyStatus().GetLevel(*upgrade.m_Technology);
    ship->RecalculateStats(false);
    return ship;
}
} // namespace

std::unique_ptr<CNavy> CNavy::CreateConvoyFleet(const CCountryTag& owner, int routeLength, int escorts, int transports)
{
    auto fleet = std::make_unique<CNavy>();
    fleet->m_BeingRead = true;
    fleet->SetOwner(owner);
    // The scale is the route length divided by five and is held at one or more. A route of 20
    // provinces gives 4; a route of 3, or of none, gives 1, so ShipShare neither divides by zero
    // nor makes more ships than there are vessels.
    const std::int64_t scale = std::max<std::int64_t>(std::int64_t{routeLength} * RAW_ONE / PROVINCES_PER_SHIP, RAW_ONE);
    const std::int64_t escortShips = ShipShare(escorts, scale);
    const std::int64_t transportShips = ShipShare(transports, scale);
    // The two shares are added before rounding to the nearest ship. Shares of 1 escort and 2.5
    // transports come to 4 ships.
    const std::int64_t count = (escortShips + transportShips + RAW_ONE / 2) / RAW_ONE;
    const CSubUnitDataBase& types = CSubUnitDataBase::GetInstance();
    const CCountry* country = owner.GetCountry();
    for (std::int64_t ship = 0; ship < count; ++ship)
    {
        // Only whole escort ships become destroyers, and any fraction goes to the transports.
        // Escorts of 1.5 and transports of 1 round to 3 ships: one destroyer and two transports.
        const ESubUnitSlot slot = ship < escortShips / RAW_ONE ? SLOT_DESTROYER : SLOT_TRANSPORT_SHIP;
        if (types.GetSlot(slot).IsValid())
            fleet->AddSubUnit(MakeShip(types.GetSlot(slot), country));
    }
    fleet->RecalculateStats(true);
    return fleet;
}

// Rebels on either side make the convoy hostile without a look at the countries' relations;
// otherwise the answer depends on the unit's province as well.
bool CUnit::IsHostileToConvoy(const CConvoy& convoy) const
{
    return GetOwner().IsRebel() || convoy.GetOwner().IsRebel() || IsHostileToCountry(convoy.GetOwner(), m_Location);
}

CConvoy* CUnit::SpotConvoy(std::int64_t attack) const
{
    // The best single detection counts, not the sum, so more sub-units of the same type do not
    // spot better. The province must not be null here, which RaidConvoys checks first.
    std::int64_t spotting = 0;
    for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
        spotting = std::max<std::int64_t>(spotting, subUnit->GetType().GetStatistic(STAT_SURFACE_DETECTION).GetRaw());
    CConvoy* target = nullptr;
    for (CConvoy* convoy : m_Location->GetConvoys())
    {
        if (convoy->GetOwner() == GetOwner() || !IsHostileToConvoy(*convoy) || convoy->GetTransports() <= 0)
            continue;
        // The roll comes after the other tests, so a convoy that cannot be raided uses up no
        // random number. Moving it would change the sequence for everything drawn later.
        if (GetRandom() % SPOTTING_DIE >= spotting / RAW_ONE)
            continue;
        // The first convoy spotted is kept whatever its escort, and a later one replaces it only
        // if its escort does not exceed the attack. With an attack of 10 and escorts of 12, 8, 9
        // and 15, the third is chosen.
        if (target == nullptr || convoy->GetEscortStrength().GetRaw() <= attack)
            target = convoy;
    }
    return target;
}

bool CUnit::RaidConvoys()
{
    if (m_Location == nullptr)
        return false;
    const EUnitStatistic statistic = IsNaval() ? STAT_CONVOY_ATTACK : STAT_SEA_ATTACK;
    std::int64_t attack = 0;
    if (IsNaval() || IsAir())
        for (const std::unique_ptr<CSubUnit>& subUnit : m_SubUnits)
            attack += RaidAttack(*subUnit, statistic);
    CConvoy* target = SpotConvoy(attack);
    if (target == nullptr || m_SubUnits.empty())
        return false;
    // The damage is spread over the victim's convoys: 10 with four convoys becomes 2.5. A raid
    // that is beaten off enters a tenth of that with the sign reversed, here -0.25.
    std::int64_t damage = CDefines::GetInstance().Get(EMilitaryDefine::STRAT_CONVOY_DAMAGE).GetRaw();
    CCountry* victim = target->GetOwnerCountry();
    if (victim != nullptr && !victim->GetConvoys().empty())
        damage /= static_cast<std::int64_t>(victim->GetConvoys().size());
    // The factor for air units applies only to this comparison with the escort; SpotConvoy has
    // chosen by the plain sum.
    const std::int64_t strength = IsAir() ? attack * AIR_ATTACK_FACTOR : attack;
    if (target->GetEscortStrength().GetRaw() <= strength)
        return GetUnitOwners().FightConvoyRaid(*this, *target, SaturatedRaw(damage));
    ReportConvoyTooStrong(*target);
    if (victim != nullptr)
        victim->GetStrategicWarfare().AddConvoyImpact(GetUnitServices().GetDate(),
                                                      SaturatedRaw(-(damage / FAILED_RAID_SHARE)));
    return false;
}

void CUnit::ReportConvoyTooStrong(const CConvoy& convoy) const
{
    const CCountryTag player = GetUnitServices().GetLocalPlayer();
    CCountry* owner = GetOwner().GetCountry();
    // Only the local player's own units report, so a raid by any other country ends here without a
    // message.
    if (!player.IsValid() || GetOwner() != player || owner == nullptr)
        return;
    owner->UpdateTextParameters();
    const CProvince* start = convoy.GetStartProvince();
    const CProvince* end = convoy.GetEndProvince();
    const std::string route = (start != nullptr ? start->GetName() : std::string()) + " - " +
                              (end != nullptr ? end->GetName() : std::string());
    const CCountry* victim = convoy.GetOwnerCountry();
    CMessageHandler& handler = CMessageHandler::GetInstance();
    CMessage message(handler.GetMessageType(MESSAGE_CONVOY_TOO_STRONG),
                     {{"PROV", m_Location->GetName()},
                      {"LOCATION", m_Location->GetName()},
                      {"CONVOY", route},
                      {"EVIL", victim != nullptr ? victim->GetName() : std::string()},
                      {"UNIT", GetName()}},
                     m_Location, {}, {}, player, convoy.GetOwner(), GetId());
    ShowMessage(handler, &handler, &CMessageHandler::GoToMessageLocation, std::move(message));
}
