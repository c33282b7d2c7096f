// The country's derived lists, rebuilt before every day, and the serial
// check of its pacts and strategy that follows. What the rebuild reads that
// changes far less often (the owned provinces' sums and foreign neighbours,
// the other countries that take part) is kept with the revisions it was
// taken at and taken again once one moved. The rebuild writes only this
// country and walks everything in country-index and province-list order, so
// that the daily pass may run it for all countries at once and every thread
// count gives the same lists.

#include "country/country.h"

#include "combat/combat.h"
#include "combat/unit_battles.h"
#include "country/country_database.h"
#include "country/owned_province_cache.h"
#include "country/province_walk.h"
#include "diplomacy/diplomacy_status.h"
#include "diplomacy/relation.h"
#include "diplomacy/ties_revision.h"
#include "gamestate/current_game_state.h"
#include "gamestate/player_screen.h"
#include "gamestate/simulation_steps.h"
#include "institutions/faction.h"
#include "institutions/spy_presence.h"
#include "institutions/technology_status.h"
#include "map/building.h"
#include "map/map.h"
#include "map/map_province.h"
#include "map/province.h"
#include "map/province_building.h"
#include "map/province_template.h"
#include "orders/order.h"
#include "persistence/keywords.h"
#include "platform/prefetch.h"
#include "rules/game_state_access.h"
#include "rules/modifier_key.h"
#include "units/construction.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

namespace
{
// The running maximum of the threat starts here (-1000.000), below any
// threat a relation holds.
constexpr std::int32_t NO_THREAT = -1000000;
// Pacts are weighed again every this many days once the game runs.
constexpr int PACT_CHECK_DAYS = 7;
// How many countries before its turn a record's spy data is requested in RefreshOtherCountries:
// while country 0 is handled, country 4 is asked for. It changes only the speed, not the result.
constexpr std::size_t OTHER_COUNTRY_AHEAD = 4;

// Invalid tags and rebels are left out twice over: they get no lists of their own and they are
// passed over when another country walks the rest.
bool IsOutsideThePass(const CCountryTag& tag)
{
    return !tag.IsValid() || tag.IsRebel();
}

// A country takes part in the game while it owns or controls a province or
// governs in exile; one that does not keeps the lists it had.
bool IsActive(const CCountry& country)
{
    // The walks over other countries test Exists() alone. A country active only through one of the
    // other two terms thus rebuilds its own lists but gets no entry in anyone's m_OtherCountries.
    return country.Exists() || country.GetNumberOfControlledProvinces() > 0 || country.IsGovernmentInExile();
}

// The air orders that attack: bombing, strikes, interdiction and ground
// attack.
bool IsAttackingAirOrder(const COrder& order)
{
    switch (order.GetType())
    {
    case TOKEN_strategic_bomb:
    case TOKEN_installation_strike:
    case TOKEN_logistical_strike:
    case TOKEN_runway_cratering:
    case TOKEN_port_strike:
    case TOKEN_naval_strike:
    case TOKEN_interdiction:
    case TOKEN_ground_attack: return true;
    default: return false;
    }
}

template <class T>
bool Contains(const std::vector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The level in thousandths, 0 where the building is missing. Callers that ask for more than 0
// accept a part of a level, such as 500.
std::int64_t BuildingLevel(const CProvinceBuilding* building)
{
    return building != nullptr ? building->GetSize().GetRaw() : 0;
}

bool IsArcadeGame()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->GetGamePlaySettings().IsArcade();
}

// Without a game state this is false, and DailyPactAndStrategyCheck then weighs each pact the
// country is first in and stops before the strategy.
bool IsGameRunning()
{
    const CCurrentGameState* state = CCurrentGameState::Peek();
    return state != nullptr && state->IsGameRunning();
}

// Each battle once: an attacking air unit, a fleet in battle, and every land
// battle of the country's armies, an offensive where the province is held by
// an enemy, else a defensive.
void CountBattles(const CCountry& country, SCountryLists& lists)
{
    // Holds the land battles already seen. Three armies in one battle bring it up three times, and
    // without this list it would count as three. Fleets are not matched this way: two fleets in
    // one battle add 2.
    std::vector<const CCombat*> counted;
    for (const std::unique_ptr<CUnit>& unit : country.GetUnits().GetUnits())
    {
        if (unit->IsAir())
        {
            // The order alone decides for an air unit; whether it is in a battle is not asked.
            if (IsAttackingAirOrder(unit->GetOrder()))
                ++lists.m_Battles[SCountryLists::BATTLES_AIR_ATTACKS];
            continue;
        }
        const std::vector<CCombat*>& battles = CUnitBattles::GetInstance().GetBattles(*unit);
        if (battles.empty())
            continue;
        if (unit->IsNaval())
        {
            ++lists.m_Battles[SCountryLists::BATTLES_SEA];
            continue;
        }
        if (!unit->IsLand())
            continue;
        for (const CCombat* battle : battles)
        {
            if (Contains(counted, battle))
                continue;
            counted.push_back(battle);
            const CProvince* location = battle->GetLocation();
            const CCountryTag controller = location != nullptr ? location->GetController() : CCountryTag();
            // The controller counts here, not the owner: fighting for our own province while an
            // enemy occupies it is an offensive.
            const bool enemyHeld = controller.IsValid() && !(controller == country.GetTag()) &&
                                   country.IsAtWarWith(controller, nullptr);
            ++lists.m_Battles[enemyHeld ? SCountryLists::BATTLES_OFFENSIVE : SCountryLists::BATTLES_DEFENSIVE];
        }
    }
}
// The same look-ahead as above, for the border provinces whose owner is read next.
constexpr std::size_t BORDER_NEIGHBOUR_AHEAD = 8;
} // namespace

// Answers from the flags set in the last rebuild, so a change of control shows only after the next
// one. An index outside the table gives false.
bool CCountry::IsControllerNeighbour(int countryIndex) const
{
    return countryIndex >= 0 && countryIndex < static_cast<int>(m_NonExileNeighbours.size()) &&
           m_NonExileNeighbours[static_cast<std::size_t>(countryIndex)] != 0;
}

// Rebuilds m_Lists and the neighbour tables from scratch in one run. The steps build on each
// other: border counts must be complete before they become shares, and the allies must include the
// faction's members before the strong ones are picked. Other countries are only read, since they
// may be rebuilding at the same time.
void CCountry::UpdateRelationsAndLists()
{
    // This must come before the reset below, or a country out of the game would lose the lists it
    // is meant to keep.
    if (IsOutsideThePass(m_Tag) || !IsActive(*this))
        return;
    SCountryLists& lists = m_Lists;
    // Every count starts again from a fresh record, so the shares need their size back. The two
    // flag tables are only zeroed and keep their size, one entry for each country index.
    lists = SCountryLists{};
    lists.m_BorderShares.assign(m_Neighbours.size(), CFixedPoint());
    std::fill(m_Neighbours.begin(), m_Neighbours.end(), 0);
    std::fill(m_NonExileNeighbours.begin(), m_NonExileNeighbours.end(), 0);
    const std::size_t buildingTypeCount = CBuildingDataBase::GetInstance().GetEntries().size();
    const CMap* map = CMap::GetInstance();
    const std::size_t countryCount = m_Neighbours.size();

    // Outside arcade games m_DailyNeed stays as the fresh record left it.
    if (IsArcadeGame())
    {
        std::int64_t supplies = 0;
        std::int64_t fuel = 0;
        for (const std::unique_ptr<CUnit>& unit : m_Units->GetUnits())
        {
            // A negative consumption counts as 0 and cannot offset another unit's need: 300 and
            // -200 give 300, not 100. The sum runs in 64 bits and is narrowed only at the end.
            supplies += std::max(0, unit->GetSupplyConsumption().GetRaw());
            fuel += std::max(0, unit->GetFuelConsumption().GetRaw());
        }
        lists.m_DailyNeed.Set(GOODS_SUPPLIES, SaturatedRaw(supplies));
        lists.m_DailyNeed.Set(GOODS_FUEL, SaturatedRaw(fuel));
    }

    CountBattles(*this, lists);

    // Areas are compared by address further down, so a port counts only in the very area of the
    // acting capital. Without such a capital m_PortCount stays 0.
    const COwnerArea* capitalArea = nullptr;
    if (const CProvince* capital = GetActingCapitalLocation())
        capitalArea = &capital->GetOwnerArea();
    RefreshOwnedProvinceSums(m_OwnedProvinces, m_Tag, buildingTypeCount, m_OwnedSums);
    lists.m_RevoltCount = m_OwnedSums.m_RevoltCount;
    lists.m_OwnedPoints = SaturatedRaw(m_OwnedSums.m_VictoryPoints);
    // This has to be a copy. The buildings under construction are added to it below, and adding
    // them to the kept sums would count them again on each day the sums are not retaken.
    std::vector<std::int64_t> coreBuildingLevels = m_OwnedSums.m_CoreBuildingLevels;
    for (const CProvince* base : m_OwnedSums.m_NavalBases)
    {
        ++lists.m_NavalBaseCount;
        if (capitalArea != nullptr && &base->GetOwnerArea() == capitalArea)
            ++lists.m_PortCount;
    }

    // A neighbour counts while its owner controls it.
    RefreshBorderNeighbours(m_OwnedProvinces, m_Tag, map, countryCount, m_BorderNeighbours);
    // Each border province weighs 1000. If A holds three and B one, the entries are 3000 and 1000
    // and the total 4000, which later become shares of 750 and 250.
    std::int64_t borderTotal = 0;
    const std::vector<const CProvince*>& border = m_BorderNeighbours.m_Provinces;
    for (std::size_t i = 0; i < border.size(); ++i)
    {
        if (i + BORDER_NEIGHBOUR_AHEAD < border.size())
            PrefetchBlock(&border[i + BORDER_NEIGHBOUR_AHEAD]->GetOwner());
        const CCountryTag& owner = border[i]->GetOwner();
        if (!(owner == border[i]->GetController()))
            continue;
        // The index is not checked here: the border list must hold only owners below countryCount,
        // which is why the refresh is given that number.
        const auto index = static_cast<std::size_t>(owner.GetIndex());
        if (m_Neighbours[index] == 0)
        {
            m_Neighbours[index] = 1;
            lists.m_Neighbours.push_back(owner);
        }
        lists.m_BorderShares[index] += CFixedPoint::FromRaw(1000);
        borderTotal += 1000;
    }
    // Each building under construction where we hold a core counts one level.
    for (const std::unique_ptr<CConstruction>& construction : m_Constructions)
    {
        // The queue mixes kinds of construction; the cast yields null for those that are not
        // buildings, and they are passed over.
        const auto* queued = dynamic_cast<const CBuildingConstruction*>(construction.get());
        if (queued == nullptr || queued->GetBuilding() == nullptr || queued->GetLocation() == nullptr ||
            !queued->GetLocation()->HasCore(m_Tag))
            continue;
        const auto type = static_cast<std::size_t>(queued->GetBuilding()->GetIndex());
        if (type < coreBuildingLevels.size())
            coreBuildingLevels[type] += 1000;
    }
    m_CoreBuildingLevels.clear();
    for (const std::int64_t levels : coreBuildingLevels)
        m_CoreBuildingLevels.push_back(SaturatedRaw(levels).GetRaw());

    // Collects who controls foreign-owned land next to the land we control. This can differ from
    // m_Neighbours, which goes by owned provinces and leaves occupied neighbours out.
    if (map != nullptr)
        for (const CProvince* province : m_ControlledProvinces)
        {
            if (province->GetTemplate() == nullptr)
                continue;
            for (const SAdjacency& adjacency : province->GetTemplate()->GetAdjacencies())
            {
                const CProvince* neighbour = map->GetProvince(adjacency.m_Neighbour);
                if (neighbour == nullptr || !neighbour->GetOwner().IsValid() || neighbour->GetOwner() == m_Tag ||
                    neighbour->GetController() == m_Tag)
                    continue;
                const CCountryTag& controller = neighbour->GetController();
                const auto index = static_cast<std::size_t>(controller.GetIndex());
                // A negative index turns into a huge unsigned number and fails the first test. The
                // flag keeps a controller met along several provinces from being listed twice.
                if (index < countryCount && m_NonExileNeighbours[index] == 0)
                {
                    m_NonExileNeighbours[index] = 1;
                    lists.m_ControllerNeighbours.push_back(controller);
                }
            }
        }

    // Turns the counts into thousandths of the whole border, rounded down: three equal neighbours
    // get 333 each, 999 together. Without a border the shares stay 0 and nothing is divided by
    // zero.
    if (borderTotal > 0)
        for (CFixedPoint& share : lists.m_BorderShares)
            share = SaturatedRaw(std::int64_t{share.GetRaw()} * 1000 / borderTotal);

    // These lists go by control and include captured bases, while m_NavalBaseCount above goes by
    // ownership.
    for (CProvince* province : m_ControlledProvinces)
    {
        if (BuildingLevel(province->GetNavalBaseBuilding()) > 0)
            lists.m_NavalBases.push_back(province);
        if (BuildingLevel(province->GetAirBaseBuilding()) > 0)
            lists.m_AirBases.push_back(province);
    }

    std::int64_t corePoints = 0;
    std::int64_t controlledCorePoints = 0;
    std::int64_t ownedCores = 0;
    std::int64_t occupiedCores = 0;
    WalkProvincesAhead(
        m_CoreProvinces, [](const CProvince& ahead) { PrefetchBlock(&ahead.GetOwner()); }, [](const CProvince&) {},
        [&](const CProvince* province) {
            // Cores owned by someone else count for nothing here. An owned core worth 2 points
            // under foreign control adds 2000 to corePoints and 1000 to both ownedCores and
            // occupiedCores, but nothing to controlledCorePoints.
            if (!(province->GetOwner() == m_Tag))
                return;
            const std::int64_t points = std::int64_t{province->GetVictoryPoints()} * 1000;
            corePoints += points;
            ownedCores += 1000;
            if (province->GetController() == m_Tag)
                controlledCorePoints += points;
            else
                occupiedCores += 1000;
        });
    lists.m_OwnedCorePoints = SaturatedRaw(corePoints);
    lists.m_ControlledCorePoints = SaturatedRaw(controlledCorePoints);

    // The resistance the country runs, in the map's order.
    if (map != nullptr)
    {
        // The last test keeps a candidate only if the current map holds that same object under its
        // id.
        for (CProvince* province : CProvince::GetUndergroundCandidates())
            if (province->GetUndergroundOwner() == m_Tag && BuildingLevel(province->GetUndergroundBuilding()) > 0 &&
                map->GetProvince(province->GetProvinceID()) == province)
                lists.m_UndergroundProvinces.push_back(province);
        // Sorting by id makes the list independent of the order in which the candidates were
        // gathered.
        std::ranges::sort(lists.m_UndergroundProvinces, {}, &CProvince::GetProvinceID);
    }

    const CFaction& faction = *m_Faction;
    // Stays a default tag if no country below qualifies as a threat.
    m_HighestThreat = CCountryTag();
    std::int32_t highestThreat = NO_THREAT;
    // The country itself is the first of its war partners, so this list is never empty after a
    // rebuild.
    lists.m_WarPartners.push_back(m_Tag);
    for (const SOtherCountries::SOther& other : RefreshOtherCountries())
    {
        const CDiplomacyStatus* status = GetRelation(other.m_Tag.GetIndex());
        if (status == nullptr)
            continue;
        if (other.m_Spying)
            lists.m_SpyingOnUs.push_back(other.m_Tag);
        if (status->HasAlliance())
        {
            ++lists.m_AllyCount;
            lists.m_Allies.push_back(other.m_Tag);
        }
        // Two countries may fight the same enemy and also each other; such a one is no partner.
        if (status->IsFightingWarTogether() && !status->HasWar())
            lists.m_WarPartners.push_back(other.m_Tag);
        if (status->IsGuaranteed())
            lists.m_Guarantors.push_back(other.m_Tag);
        if (status->IsOverlord())
        {
            ++lists.m_VassalCount;
            lists.m_Vassals.push_back(other.m_Tag);
        }
        // A country bound to us by alliance, dependency or faction is a friend and is not weighed
        // as a threat; the others are weighed and never become friends.
        if (!status->HasAlliance() && status->GetDependency() == nullptr && !other.m_SameFaction)
        {
            // The comparison is strict, so the first in index order wins a tie: of 500, 800 and
            // 800 the second is kept. As the start lies so low, even a negative threat can be the
            // highest.
            if (status->GetThreat().GetRaw() > highestThreat)
            {
                highestThreat = status->GetThreat().GetRaw();
                m_HighestThreat = other.m_Tag;
            }
            continue;
        }
        lists.m_Friends.push_back(other.m_Tag);
    }

    // Faction members count as allies without a treaty. Those that have one are already in the
    // list, and the search keeps them from counting twice.
    for (const CCountryTag& member : faction.GetMembers())
        if (!(member == m_Tag) && !Contains(lists.m_Allies, member))
        {
            ++lists.m_AllyCount;
            lists.m_Allies.push_back(member);
        }

    const CProvince* capital = GetActingCapitalLocation();
    for (const CCountryTag& tag : lists.m_Allies)
    {
        const CCountry* ally = CCountryDataBase::GetInstance().GetCountryByIndex(tag.GetIndex());
        const CProvince* allyCapital = ally != nullptr ? ally->GetActingCapitalLocation() : nullptr;
        // An ally is strong from half our m_MaxIC upwards: against our 100, 50 passes and 49 does
        // not. It must also be at war, not in exile, and have its acting capital on our capital's
        // continent. Doubling in 64 bits avoids overflow.
        if (ally != nullptr && !ally->IsGovernmentInExile() && capital != nullptr && allyCapital != nullptr &&
            allyCapital->GetContinent() == capital->GetContinent() &&
            std::int64_t{ally->m_MaxIC} * 2 >= m_MaxIC && ally->IsAtWar())
            lists.m_StrongAlliesAtWar.push_back(tag);
    }

    // The modifier is added to a base of 1000: 250 gives a factor of 1250, so a province with a
    // local value of 4000 yields 5000.
    const std::int64_t icFactor = 1000 + std::int64_t{m_TechnologyStatus->GetIcModifier().GetRaw()};
    std::int64_t totalIC = 0;
    std::int64_t controlledIC = 0;
    for (const CProvince* province : m_OwnedProvinces)
    {
        const std::int64_t ic = std::int64_t{province->GetModifier().GetValue(MODIFIER_LOCAL_IC).GetRaw()} * icFactor / 1000;
        totalIC += ic;
        if (province->GetController() == m_Tag)
            controlledIC += ic;
    }
    // Held 5000 of 8000 gives 625. With no owned provinces both sums are 0, and the test avoids
    // the division; the core share below works alike.
    lists.m_ControlledICShare = SaturatedRaw(totalIC > 0 ? controlledIC * 1000 / totalIC : controlledIC);
    lists.m_OccupiedCoreShare = SaturatedRaw(ownedCores > 0 ? occupiedCores * 1000 / ownedCores : occupiedCores);

    GetSimulationSteps().UpdateForceCounts(*this);
}

// Gives the kept list of other countries and walks them again only if a revision or the number of
// countries moved. Whatever an entry is made from must move one of the two revisions when it
// changes, or the entry goes stale. The reference points into this country and its content is
// replaced by the next retake.
const std::vector<SOtherCountries::SOther>& CCountry::RefreshOtherCountries()
{
    const std::vector<CCountry*>& countries = CCountryDataBase::GetInstance().GetCountries();
    SOtherCountries& kept = m_OtherCountries;
    const std::uint64_t ties = GetTiesRevision();
    const std::uint64_t ownerMap = CProvince::GetOwnerMapRevision();
    // m_Taken covers the first call, when the stored revisions could equal the current ones by
    // chance.
    if (kept.m_Taken && kept.m_TiesRevision == ties && kept.m_OwnerMapRevision == ownerMap &&
        kept.m_CountryCount == countries.size())
        return kept.m_Others;
    kept.m_Others.clear();
    kept.m_TiesRevision = ties;
    kept.m_OwnerMapRevision = ownerMap;
    kept.m_CountryCount = countries.size();
    kept.m_Taken = true;
    // Needed because two countries outside any faction could hold equal m_Faction values and would
    // then pass for members of the same one.
    const bool inFaction = m_Faction->IsValid();
    for (std::size_t i = 0; i < countries.size(); ++i)
    {
        // What another holds on this lies far from its record: it is asked
        // a few countries ahead.
        if (i + OTHER_COUNTRY_AHEAD < countries.size())
            if (const CCountry* ahead = countries[i + OTHER_COUNTRY_AHEAD])
                PrefetchBlock(ahead->GetSpyPresence(m_Tag.GetIndex()));
        const CCountry* other = countries[i];
        if (other == nullptr || other == this || IsOutsideThePass(other->m_Tag) || !other->Exists())
            continue;
        const CSpyPresence* spies = other->GetSpyPresence(m_Tag.GetIndex());
        SOtherCountries::SOther& entry = kept.m_Others.emplace_back();
        entry.m_Tag = other->m_Tag;
        entry.m_Spying = spies != nullptr && spies->GetLevel().GetRaw() > 0;
        entry.m_SameFaction = inFaction && other->m_Faction == m_Faction;
    }
    return kept.m_Others;
}

// Weighs the non-aggression pacts this country is first in, then lets the strategy check and the
// diplomacy view follow. It must stay out of the parallel country pass, which the assertion
// enforces in debug builds.
void CCountry::DailyPactAndStrategyCheck()
{
    assert(!CGameState::IsInCountryPass() && "the pact check changes other countries: serial only");
    if (IsOutsideThePass(m_Tag) || !IsActive(*this))
        return;
    const bool running = IsGameRunning();
    // The day count restarts every year, so the step across New Year need not be seven days.
    const bool weekly = GetCurrentGameDate().GetDayOfYear() % PACT_CHECK_DAYS == 0;
    for (const CCountry* other : CCountryDataBase::GetInstance().GetCountries())
    {
        if (other == nullptr || other == this || IsOutsideThePass(other->m_Tag) || !other->Exists())
            continue;
        const CDiplomacyStatus* status = GetRelation(other->m_Tag.GetIndex());
        CNap* pact = status != nullptr ? status->GetPact() : nullptr;
        // The country named first does the weighing for both, so the partner's own walk does not
        // repeat it.
        if (pact == nullptr || !(pact->GetFirst() == m_Tag))
            continue;
        // A pact whose balance is already negative is weighed daily rather than weekly. Before the
        // game runs each one is weighed, whatever the day.
        if (weekly || pact->GetBalance().GetRaw() < 0 || !running)
            pact->ComputeForceBalance();
    }
    if (!running)
        return;
    GetSimulationSteps().CheckAgedStrategy(*this);
    if (CPlayerScreen* idler = CCurrentGameState::Get().GetInGameIdler())
        idler->RefreshDiplomacyView(m_Tag);
}

// Runs both halves for this one country, lists first. Because of the second half it may be called
// only in serial code; a parallel pass has to call UpdateRelationsAndLists by itself.
void CCountry::RefreshRelations()
{
    UpdateRelationsAndLists();
    DailyPactAndStrategyCheck();
}
