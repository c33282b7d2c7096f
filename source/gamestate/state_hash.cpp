// The state hash of an hour. The provinces, countries and units, which hold
// nearly all of the state, are hashed each on its own, in parallel, and their
// hashes combined in a fixed order (the provinces by identity, then each
// country followed by its units), so that the value does not depend on the
// number of threads or on which thread hashed what.

#include "gamestate/game_state.h"

#include "gamestate/state_hash_scratch.h"
#include "gamestate/strat_warfare_statistics.h"
#include "combat/combat.h"
#include "combat/combat_manager.h"
#include "combat/combat_tactic.h"
#include "combat/combatant.h"
#include "country/country.h"
#include "institutions/victory_conditions.h"
#include "map/province.h"
#include "map/rebel_faction.h"
#include "map/weather_front.h"
#include "maths/mersenne_twister.h"
#include "maths/state_hash.h"
#include "rules/flags_hash.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>

#include <cstdint>
#include <memory>
#include <type_traits>
#include <variant>
#include <vector>

namespace
{
// Objects per task: a province takes about a microsecond to hash, so a
// small world's few objects run on few threads.
constexpr std::size_t OBJECTS_PER_TASK = 64;
// The steps of pointers an object's hash follows, at most.
constexpr int PREFETCH_STAGES = 4;

template <class TObject>
std::uint64_t HashOne(const TObject& object)
{
    CStateHash hash;
    object.Hash(hash);
    return hash.Get();
}

void ListHashedObjects(const std::vector<CProvince*>& provinces, const std::vector<CCountry*>& countries,
                       std::vector<THashedObject>& objects)
{
    objects.clear();
    // Province 0 is no province of the map and is never saved.
    for (std::size_t id = 1; id < provinces.size(); ++id)
        if (const CProvince* province = provinces[id])
            objects.emplace_back(province);
    for (const CCountry* country : countries)
    {
        if (country == nullptr)
            continue;
        objects.emplace_back(country);
        for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
            objects.emplace_back(unit.get());
    }
}

// The memory of the objects next in the task is asked for in stages, the
// object PREFETCH_STAGES ahead for its own blocks, the next nearer for what
// those point to, and so on: an object's hash then finds most of what it
// reads in the cache rather than waiting on one block after another.
// A country's hash is long enough to wait on its own reads.
void PrefetchAhead(const std::vector<THashedObject>& objects, std::size_t i, std::size_t end)
{
    for (int stage = 0; stage < PREFETCH_STAGES; ++stage)
        if (const std::size_t ahead = i + static_cast<std::size_t>(PREFETCH_STAGES - stage); ahead < end)
            std::visit(
                [stage](const auto* object) {
                    if constexpr (!std::is_same_v<decltype(object), const CCountry*>)
                        object->PrefetchHashed(stage);
                },
                objects[ahead]);
}

// Each object's own hash, in parallel; each task writes only its objects'
// entries.
void HashObjects(const std::vector<THashedObject>& objects, std::vector<std::uint64_t>& hashes)
{
    hashes.resize(objects.size());
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, objects.size(), OBJECTS_PER_TASK),
                      [&objects, &hashes](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t i = range.begin(); i != range.end(); ++i)
                          {
                              PrefetchAhead(objects, i, range.end());
                              hashes[i] = std::visit([](const auto* object) { return HashOne(*object); },
                                                     objects[i]);
                          }
                      },
                      tbb::auto_partitioner());
}

// The objects' hashes in their order, four to a round.
void CombineObjectHashes(CStateHash& hash, const std::vector<std::uint64_t>& hashes)
{
    const auto at = [&hashes](std::size_t i) { return i < hashes.size() ? hashes[i] : 0; };
    for (std::size_t i = 0; i < hashes.size(); i += 4)
        hash.AddWords(at(i), at(i + 1), at(i + 2), at(i + 3));
}

// The fronts, timers and directions of the weather; the provinces' own
// weather is theirs to hash.
void HashWeatherFronts(CStateHash& hash, const CWeatherManager& manager)
{
    for (const std::unique_ptr<CWeatherFront>& front : manager.GetFronts())
    {
        hash.AddFixed(front->GetDirection());
        hash.AddFixed(front->GetRotation());
        hash.AddInt(front->GetSpeed());
        hash.AddInt(front->GetHome() != nullptr ? front->GetHome()->GetProvinceID() : 0);
        for (const CProvince* province : front->GetProvinces())
            hash.AddInt(province->GetProvinceID());
    }
    for (const int timer : manager.GetTimers())
        hash.AddInt(timer);
    for (const CFixedPoint direction : manager.GetDirections())
        hash.AddFixed(direction);
}

// The factions by what they hold, not by their identities (the counters run
// on across games as the units' do).
void HashRebelFactions(CStateHash& hash, const std::vector<std::unique_ptr<CRebelFaction>>& factions)
{
    for (const std::unique_ptr<CRebelFaction>& faction : factions)
    {
        hash.AddInt(faction->GetCountryTag().GetIndex());
        for (const CCountryTag& target : faction->GetTargets())
            hash.AddInt(target.GetIndex());
        hash.AddValue(faction->GetArmies().size());
        for (const int province : faction->GetProvinces())
            hash.AddInt(province);
    }
}

// The battles in list order with the countries of their sides, and the
// week's ended battles with the countries that led them; the status markers
// are a view and stay out.
void HashBattles(CStateHash& hash, const CCombatManager& combat)
{
    for (const CCombat* battle : combat.GetBattles())
    {
        hash.AddInt(battle->GetKind());
        hash.AddInt(battle->GetLocation() != nullptr ? battle->GetLocation()->GetProvinceID() : 0);
        hash.AddInt(battle->GetDay());
        hash.AddInt(battle->GetDuration());
        for (const CCombatant* side : {&battle->GetAttacker(), &battle->GetDefender()})
        {
            hash.AddInt(side->GetUnits().GetSize());
            hash.AddFixed(side->GetLosses());
            hash.AddInt(side->GetTactic() != nullptr ? side->GetTactic()->GetIndex() : -1);
            hash.AddValue(side->GetCountries().size());
            for (const CCountryTag& tag : side->GetCountries())
                hash.AddInt(tag.GetIndex());
        }
    }
    hash.AddInt(combat.GetHistory().GetEntries().GetSize());
    for (const CCombatHistoryEntry* entry : combat.GetHistory().GetEntries())
    {
        hash.AddInt(entry->GetKind());
        hash.AddInt(entry->GetLocation());
        hash.AddInt(entry->GetEndDate().GetHours());
        hash.AddInt(entry->GetAttacker().GetIndex());
        hash.AddInt(entry->GetDefender().GetIndex());
        hash.AddInt(entry->IsConvoy() ? 1 : 0);
    }
}
// The human players in list order and which countries humans control: the
// senders' checks read them. Whether the human is this machine's own, the
// players' last reported dates (each machine's record of the pings, which
// a joining machine starts afresh) and the join flag stay out.
void HashPlayers(CStateHash& hash, const std::vector<CHumanPlayer>& players, const std::vector<int>& controllers)
{
    hash.AddValue(players.size());
    for (const CHumanPlayer& player : players)
    {
        hash.AddText(player.GetName());
        hash.AddInt(player.GetId());
        hash.AddInt(player.GetCountry().GetIndex());
        hash.AddFlag(player.IsPrimaryLocal());
    }
    for (const int controller : controllers)
        hash.AddFlag(controller != CGameState::CONTROLLER_AI);
}
} // namespace

// The date, the random state and what later hours read of the provinces,
// countries (their relations and convoys), units, weather fronts, rebel
// factions, statistics, battles and events, and the human players. What only this machine's player
// sees (the units' intel levels) stays out.
std::uint64_t CGameState::GetStateHash() const
{
    // The hour runs on one thread at a time, which alone uses the scratch.
    thread_local SStateHashScratch scratch;
    return GetStateHash(scratch);
}

std::uint64_t CGameState::GetStateHash(SStateHashScratch& scratch) const
{
    ListHashedObjects(m_Provinces, m_Countries, scratch.m_Objects);
    HashObjects(scratch.m_Objects, scratch.m_Hashes);

    CStateHash hash;
    hash.AddInt(m_Date.GetHours());
    for (const int checksum : m_Checksums)
        hash.AddInt(checksum);
    hash.AddInt(GetRandomCount());
    m_GamePlaySettings.Hash(hash);
    HashSetFlags(hash, m_GlobalFlags);
    hash.AddValue(scratch.m_Hashes.size());
    CombineObjectHashes(hash, scratch.m_Hashes);
    HashWeatherFronts(hash, m_WeatherManager);
    HashRebelFactions(hash, m_RebelFactions);
    for (const SGraphStatisticsItem& series : m_NationSizeStatistics->GetSeries())
        for (const int value : series.m_Y)
            hash.AddInt(value);
    HashBattles(hash, *m_Combat);
    m_VictoryConditions->Hash(hash);
    m_StratWarfare->Hash(hash);
    HashPlayers(hash, m_Players, m_Controllers);
    return m_EventRecords.Hash(hash.Get(), &CStateHash::Step);
}
