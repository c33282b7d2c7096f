// The simulation of one game hour: the serial steps in their order and the
// parallel passes over units, countries, the AI trade and provinces, and the
// computer opponents' pass that the frame loop runs once per hour.

#include "gamestate/game_state.h"
#include "gamestate/phase_times.h"

#include "ai/ai_subscriber.h"
#include "ai/orv_ai.h"
#include "combat/combat_manager.h"
#include "country/convoy.h"
#include "country/country.h"
#include "country/unit_prefetch.h"
#include "diplomacy/diplomatic_answers.h"
#include "gamestate/chunked_pass.h"
#include "gamestate/convoy_list_marks.h"
#include "gamestate/session_door.h"
#include "gamestate/simulation_steps.h"
#include "institutions/faction.h"
#include "map/held_victory_points.h"
#include "map/owner_area.h"
#include "map/province.h"
#include "map/province_template.h"
#include "net/session.h"
#include "persistence/lua_state.h"
#include "rules/modifier_key.h"
#include "units/owned_units.h"
#include "units/unit.h"
#include "units/unit_hour_intent.h"

#include <tbb/blocked_range.h>
#include <tbb/enumerable_thread_specific.h>
#include <tbb/parallel_for.h>
#include <tbb/parallel_invoke.h>
#include <tbb/partitioner.h>

#include <algorithm>
#include <chrono>

namespace
{
// With the setting 1, or in a world of fewer countries than the country
// pass's least chunk (whose whole share falls in the day's last hour), the
// AI-trade pass is one chunk: its range never holds this many countries.
constexpr unsigned AI_TRADE_SINGLE_CHUNK = 10000;
constexpr unsigned HOURLY_PASS_PARTS = 32;
// A country's AI hour runs from a few microseconds to milliseconds, a great
// power's planning hour the longest: up to a thousand countries each make a
// part of their own, so that the workers share the hour out evenly.
constexpr unsigned AI_PASS_PARTS = 1024;
// A world of this few computer opponents (the tiny one's) ticks them all on
// this thread: their hours take microseconds, less than waking the workers.
constexpr unsigned AI_PASS_INLINE_COUNT = 8;
// A worker that finds no country's hour left to take steps its script
// state's collector on while others still tick: the garbage of the ticks and
// the trade calls then seldom fills a state up to a cycle of Lua's own in the
// middle of a call. It takes this many steps at a time, and between them it
// is free for the searches a ticking country hands out.
constexpr unsigned AI_IDLE_COLLECTOR_STEPS = 8;
// The province scan costs little per province: a world of fewer provinces
// than this is scanned in one chunk, without waking the workers.
constexpr unsigned PROVINCE_SCAN_LEAST_CHUNK = 2048;
// The least chunks of the unit, country and province passes: a small world's
// few objects go to few threads, or run inline, rather than paying for
// waking every worker.
constexpr unsigned UNIT_PASS_LEAST_CHUNK = 64;
// An intent costs a few microseconds: a world of fewer units than this makes
// them in one chunk on this thread.
constexpr unsigned UNIT_INTENT_LEAST_CHUNK = 512;
constexpr unsigned COUNTRY_PASS_LEAST_CHUNK = 16;
constexpr unsigned PROVINCE_PASS_LEAST_CHUNK = 256;
// An area's base lists walk its provinces: a world of fewer areas than this
// orders them in one chunk on this thread.
constexpr unsigned BASE_LIST_LEAST_CHUNK = 64;

using CRange = tbb::blocked_range<unsigned>;

template <class TFunctor>
void RunPass(unsigned count, unsigned grain, const TFunctor& functor)
{
    if (count == 0)
        return;
    const CParallelPassMark mark;
    RunChunkedPass(count, grain, functor);
}

// A unit regaining organisation reads its province's infrastructure: the
// province's list of modifier values a few units ahead, then the values.
void PrefetchInfrastructureAhead(const std::vector<CUnit*>& units, unsigned i, unsigned end)
{
    if (i + PREFETCH_CHAIN_LINKED_AHEAD < end)
        if (const CProvince* province = units[i + PREFETCH_CHAIN_LINKED_AHEAD]->GetLocation())
            __builtin_prefetch(&province->GetModifier().GetValues());
    if (i + PREFETCH_SUBUNITS_AHEAD < end)
        if (const CProvince* province = units[i + PREFETCH_SUBUNITS_AHEAD]->GetLocation())
        {
            const std::vector<CFixedPoint>& values = province->GetModifier().GetValues();
            constexpr auto FIRST = static_cast<std::size_t>(MODIFIER_INFRASTRUCTURE);
            constexpr auto LAST = static_cast<std::size_t>(MODIFIER_GLOBAL_INFRASTRUCTURE);
            if (values.size() > LAST)
            {
                __builtin_prefetch(values.data() + FIRST);
                __builtin_prefetch(values.data() + LAST);
            }
        }
}

// The pass's units lie all over memory and each reads a chain of objects:
// the unit, then its order, province and sub-unit list, then the province's
// template, infrastructure and the sub-units. The cache is asked for each
// link a few units ahead, within the chunk, whose units only this task
// touches.
struct ProcessUnitFunctor
{
    const std::vector<CUnit*>* m_Units;
    CPassOutbox* m_Outbox;
    void operator()(const CRange& range) const
    {
        const std::vector<CUnit*>& units = *m_Units;
        const unsigned end = range.end();
        for (unsigned i = range.begin(); i != std::min<unsigned>(range.begin() + PREFETCH_CHAIN_UNIT_AHEAD, end); ++i)
            units[i]->PrefetchForStep();
        for (unsigned i = range.begin(); i != end; ++i)
        {
            PrefetchUnitChainsAhead(units, i, end);
            PrefetchInfrastructureAhead(units, i, end);
            units[i]->ProcessHourly(*m_Outbox, i);
        }
    }
};

// Most units stand still and are passed over on their first lines; a unit on
// its way reads its province, its path's next province and their templates.
struct PrepareIntentFunctor
{
    const std::vector<CUnit*>* m_Units;
    void operator()(const CRange& range) const
    {
        const std::vector<CUnit*>& units = *m_Units;
        const unsigned end = range.end();
        for (unsigned i = range.begin(); i != std::min<unsigned>(range.begin() + PREFETCH_CHAIN_UNIT_AHEAD, end); ++i)
            units[i]->PrefetchForStep();
        for (unsigned i = range.begin(); i != end; ++i)
        {
            PrefetchUnitChainsAhead(units, i, end, &CUnit::PrefetchForIntent);
            units[i]->PrepareHourIntent();
        }
    }
};

struct ProcessCountryFunctor
{
    const std::vector<CCountry*>* m_Countries;
    void operator()(const CRange& range) const
    {
        for (unsigned i = range.begin(); i != range.end(); ++i)
            if (CCountry* country = (*m_Countries)[i])
                GetSimulationSteps().UpdateForceCounts(*country);
    }
};

// Over the hour's share of the countries, from first on; a rebel country or
// one without provinces trades nothing.
struct ProcessAITradeFunctor
{
    const std::vector<CCountry*>* m_Countries;
    unsigned m_First;
    CPassOutbox* m_Outbox;
    void operator()(const CRange& range) const
    {
        for (unsigned i = range.begin(); i != range.end(); ++i)
        {
            CCountry* country = (*m_Countries)[m_First + i];
            if (country != nullptr && country->GetTag().ToString() != "REB" && country->Exists())
                GetSimulationSteps().UpdateAITrade(*country, *m_Outbox, i);
        }
    }
};

struct ProcessProvinceFunctor
{
    const std::vector<CProvince*>* m_Provinces;
    int m_Hour;
    int m_Month;
    void operator()(const CRange& range) const
    {
        // Province 0 is no province of the map and is never saved: it has no weather.
        for (unsigned i = std::max(range.begin(), 1u); i < range.end(); ++i)
        {
            CProvince* province = (*m_Provinces)[i];
            const CProvinceTemplate* definition = province != nullptr ? province->GetTemplate() : nullptr;
            if (province != nullptr && (definition == nullptr || definition->IsInPlay()))
                province->UpdateWeatherHour(m_Hour, m_Month);
        }
    }
};

// Asks every province which parts of its hour have work, who takes it when
// it is to be handed over, and who holds its victory points; writes only the
// province's own entries.
template <class THeld>
struct ScanProvinceHourFunctor
{
    const std::vector<CProvince*>* m_Provinces;
    std::vector<std::uint8_t>* m_Work;
    std::vector<CCountryTag>* m_Takers;
    std::vector<THeld>* m_Held;
    void operator()(const CRange& range) const
    {
        for (unsigned i = range.begin(); i != range.end(); ++i)
            if (const CProvince* province = (*m_Provinces)[i])
            {
                const std::uint8_t work = province->GetHourlyWork();
                (*m_Work)[i] = work;
                if ((work & CProvince::HOURLY_HAND_OVER) != 0)
                    (*m_Takers)[i] = province->FindIsolatedProvinceTaker();
                if ((work & CProvince::HOURLY_VICTORY_POINTS) != 0)
                    (*m_Held)[i] = {province->GetController().GetCountry(), province->GetVictoryPoints()};
            }
    }
};

struct ProcessAIFunctor
{
    const std::vector<COrvAI*>* m_AIs;
    CPassOutbox* m_Outbox;
    void operator()(const CRange& range) const
    {
        for (unsigned i = range.begin(); i != range.end(); ++i)
            (*m_AIs)[i]->TickCountryAI(*m_Outbox, i);
    }
};

} // namespace

std::pair<int, int> CGameState::GetAITradeRange(int countryCount, int hour)
{
    const int count = std::max(countryCount, 0);
    const int share = count / COrvDate::HOURS_PER_DAY;
    const int h = std::clamp(hour, 0, COrvDate::HOURS_PER_DAY - 1);
    int last = share * (h + 1);
    if (h == COrvDate::HOURS_PER_DAY - 1)
        last += count % COrvDate::HOURS_PER_DAY;
    return {share * h, last};
}

bool CGameState::IsInPlay(const CProvince& province) const
{
    const CProvinceTemplate* definition = province.GetTemplate();
    return definition == nullptr || definition->IsInPlay();
}

void CGameState::HourlyUpdate()
{
    m_InvasionTracker.Update();
    // Read by the province pass on every worker thread; written only here.
    m_PassHour = m_Date.GetHour();
    m_PassMonth = m_Date.GetCalendar().m_Month;
    if (m_SupplyDirty)
        RecomputeSupplyDistances();
    m_WeatherManager.MoveFronts();
    CNullFaction::GetInstance().SetShareTotal(CFixedPoint());
    for (CFaction* faction : m_Factions)
        faction->SetShareTotal(CFixedPoint());
    RebuildConvoyLists();

    m_UnitPassList.clear();
    PrepareUnitHourIntents();
    {
        // Serially, in vector order: the steps destroy units and choose
        // those of the unit pass.
        const CGamePhaseScope phase(EGamePhase::UNIT_STEP);
        for (CCountry* country : m_Countries)
            if (country != nullptr)
                country->HourlyStep(*this, m_UnitPassList);
    }
    RunCountryPasses();

    RunProvinceHourlySteps();
    // The battles' hour, on the main thread after the units' steps.
    m_Combat->Update();
    RebuildConvoyLists();
    if (!IsTutorialRunning())
    {
        m_AIPassDone = false;
        return;
    }
    AcceptTutorialOffers();
}

// The read-only pass ahead of the unit step: every unit that will march
// works out the speed of its next step from the state at the hour's start.
// On one thread the step works the speeds out itself, sparing the readings.
void CGameState::PrepareUnitHourIntents()
{
    const CGamePhaseScope phase(EGamePhase::UNIT_INTENTS);
    m_IntentUnits.clear();
    if (!CUnitHourIntents::IsEnabled() || GetThreadSetting() == 1)
        return;
    for (const CCountry* country : m_Countries)
        if (country != nullptr)
            for (const std::unique_ptr<CUnit>& unit : country->GetUnits().GetUnits())
                m_IntentUnits.push_back(unit.get());
    const auto count = static_cast<unsigned>(m_IntentUnits.size());
    RunPass(count, std::max(GetPassGrain(count, HOURLY_PASS_PARTS), UNIT_INTENT_LEAST_CHUNK),
            PrepareIntentFunctor{&m_IntentUnits});
}

// The unit, country, AI-trade and province passes, each returning only when
// every chunk is done; what they leave in their outboxes is carried out in
// index order in between.
void CGameState::RunCountryPasses()
{
    const CGamePhaseScope phase(EGamePhase::PASSES);
    const auto unitCount = static_cast<unsigned>(m_UnitPassList.size());
    m_UnitOutbox.Reset(unitCount);
    RunPass(unitCount, std::max(GetPassGrain(unitCount, HOURLY_PASS_PARTS), UNIT_PASS_LEAST_CHUNK), ProcessUnitFunctor{&m_UnitPassList, &m_UnitOutbox});
    m_UnitOutbox.Flush();
    // The convoy raids of the units' step make and delete units and change
    // other countries' convoys: fought here, serially, by raider identity.
    m_Combat->FightConvoyRaids();

    const auto countryCount = static_cast<unsigned>(m_Countries.size());
    if (countryCount <= COUNTRY_PASS_LEAST_CHUNK || GetThreadSetting() == 1)
        RunPass(countryCount, countryCount, ProcessCountryFunctor{&m_Countries});
    else
    {
        // A great power's forces take far longer to count than a minor's.
        OrderCountriesHeaviestFirst();
        const CParallelPassMark mark;
        RunQueuedPass(m_PassOrder, [this](unsigned i) {
            if (CCountry* country = m_Countries[i])
                GetSimulationSteps().UpdateForceCounts(*country);
        });
    }

    // The province scan reads nothing that the trade pass, its outbox's
    // commands or the weather write: it runs beside the trade pass, on the
    // workers that the hour's slowest trade script would leave idle. This
    // thread starts on the trade at once; the workers take the scan. A scan
    // of fewer provinces than one chunk is quicker than waking a worker.
    if (m_Scenario == nullptr)
    {
        if (GetThreadSetting() == 1 || m_Provinces.size() < PROVINCE_SCAN_LEAST_CHUNK)
        {
            RunAITradePass();
            ScanProvinceHours();
        }
        else
            tbb::parallel_invoke([this] { ScanProvinceHours(); }, [this] { RunAITradePass(); });
        m_CountryOutbox.Flush();
        m_AIPassDone = true;
    }
    else
        ScanProvinceHours();

    const auto provinceCount = static_cast<unsigned>(m_Provinces.size());
    RunPass(provinceCount, std::max(GetPassGrain(provinceCount, HOURLY_PASS_PARTS), PROVINCE_PASS_LEAST_CHUNK),
            ProcessProvinceFunctor{&m_Provinces, m_PassHour, m_PassMonth});
}

// The AI's trade for the hour's share of the countries, into the country
// outbox.
void CGameState::RunAITradePass()
{
    const auto countryCount = static_cast<unsigned>(m_Countries.size());
    const std::pair<int, int> range = GetAITradeRange(static_cast<int>(countryCount), m_PassHour);
    const auto tradeCount = static_cast<unsigned>(range.second - range.first);
    m_CountryOutbox.Reset(tradeCount);
    const bool oneChunk = GetThreadSetting() == 1 || countryCount < COUNTRY_PASS_LEAST_CHUNK;
    RunPass(tradeCount, oneChunk ? AI_TRADE_SINGLE_CHUNK : 1u,
            ProcessAITradeFunctor{&m_Countries, static_cast<unsigned>(range.first), &m_CountryOutbox});
}

// Reads only: what the provinces' hour will find to do.
void CGameState::ScanProvinceHours()
{
    const auto count = static_cast<unsigned>(m_Provinces.size());
    m_ProvinceHourlyWork.assign(count, CProvince::HOURLY_NOTHING);
    m_ProvinceHandOverTakers.assign(count, CCountryTag());
    m_ProvinceVictoryPoints.resize(count);
    RunPass(count, std::max(GetPassGrain(count, HOURLY_PASS_PARTS), PROVINCE_SCAN_LEAST_CHUNK),
            ScanProvinceHourFunctor<SHeldVictoryPoints>{&m_Provinces, &m_ProvinceHourlyWork,
                                                        &m_ProvinceHandOverTakers, &m_ProvinceVictoryPoints});
}

// The provinces' hour in index order, as the scan found it; the work is
// carried out serially, in index order. A province handed over changes
// control, which later provinces' answers may read (their owner areas, the
// controllers' factions, the neighbours that decide a hand-over): from there
// on each province asks again when its turn comes, as the plain walk would.
// A hand-over without a taker changes nothing. Until then a province whose
// hour only adds its victory points is not read again.
void CGameState::RunProvinceHourlySteps()
{
    const CGamePhaseScope phase(EGamePhase::PASSES);
    const auto count = static_cast<unsigned>(m_Provinces.size());
    bool controlChanged = false;
    for (unsigned i = 0; i < count; ++i)
    {
        if (!controlChanged && m_ProvinceHourlyWork[i] == CProvince::HOURLY_VICTORY_POINTS)
        {
            AddHeldVictoryPoints(*m_ProvinceVictoryPoints[i].m_Holder, m_ProvinceVictoryPoints[i].m_Points);
            continue;
        }
        CProvince* province = m_Provinces[i];
        if (province == nullptr)
            continue;
        const std::uint8_t work = controlChanged ? province->GetHourlyWork() : m_ProvinceHourlyWork[i];
        if (work == CProvince::HOURLY_NOTHING)
            continue;
        CCountryTag taker;
        if ((work & CProvince::HOURLY_HAND_OVER) != 0)
            taker = controlChanged ? province->FindIsolatedProvinceTaker() : m_ProvinceHandOverTakers[i];
        province->DoHourlyWork(work, taker);
        if (taker.IsValid())
            controlChanged = true;
    }
}

// The machine that keeps time posts the acceptances; every machine runs them.
void CGameState::AcceptTutorialOffers()
{
    if (!IsTutorialRunning())
        return;
    CSession* session = GetGameSession();
    if (session == nullptr || !session->HasAuthority())
        return;
    for (std::size_t index = 0; index < m_Countries.size(); ++index)
        if (m_Countries[index] != nullptr && GetController(static_cast<int>(index)) == CONTROLLER_AI)
            for (std::unique_ptr<CCommand>& answer : MakeTutorialAcceptances(*m_Countries[index]))
                session->PostCommand(std::move(answer));
}

namespace
{
// Puts the AIs in country order, whatever the order they were made in; a
// country has one AI, so the order is total. Sorted lists stay untouched,
// and the pass allocates nothing for its order.
const std::vector<COrvAI*>& SortByCountry(std::vector<COrvAI*>& ais)
{
    const auto byIndex = [](const COrvAI* a, const COrvAI* b) { return a->GetIndex() < b->GetIndex(); };
    if (!std::is_sorted(ais.begin(), ais.end(), byIndex))
        std::sort(ais.begin(), ais.end(), byIndex);
    return ais;
}

void ApplySubscriptions(const std::vector<COrvAI*>& ais)
{
    for (COrvAI* ai : ais)
        ai->ApplyPendingSubscriptions();
}
} // namespace

void CGameState::RunAIPass(SAIPassTimes* times)
{
    const CGamePhaseScope phase(EGamePhase::AI_PASS);
    if (m_AISerialTickPending)
    {
        SettleHourHash();
        m_AISerialTickPending = false;
        const std::vector<COrvAI*>& ais = SortByCountry(m_AIs);
        m_AIOutbox.Reset(ais.size());
        for (std::size_t i = 0; i < ais.size(); ++i)
            if (!ais[i]->IsRestored())
            {
                ais[i]->TickCountryAI(m_AIOutbox, static_cast<unsigned>(i), AI_SITE_MAIN);
                ais[i]->ApplyPendingSubscriptions();
            }
        m_AIOutbox.Flush();
    }
    if (m_AIPassDone)
    {
        SettleHourHash();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    const std::vector<COrvAI*>& ais = SortByCountry(m_AIs);
    const auto count = static_cast<unsigned>(ais.size());
    m_AIOutbox.Reset(count);
    SetAIPassRunning(true);
    if (count <= AI_PASS_INLINE_COUNT || GetThreadSetting() == 1)
        RunPass(count, count, ProcessAIFunctor{&ais, &m_AIOutbox});
    else
        RunQueuedAIPass(ais);
    SetAIPassRunning(false);
    // The pass has read what the hash does, and written none of it. Neither
    // does what follows write it: the AIs' own event lists, the commands
    // queued for the session with their identities reserved, and the
    // deferred actions, which show lines and tell the AIs the identities of
    // their new units. So the hash of the hour's end goes on meanwhile.
    ApplySubscriptions(ais);
    const auto ticked = std::chrono::steady_clock::now();
    // On one thread, preparing first would only walk the commands twice.
    if (GetThreadSetting() != 1)
        m_AIOutbox.PrepareCommands();
    m_AIOutbox.Flush();
    m_AIPassDone = true;
    if (times != nullptr)
    {
        times->m_Ticks += std::chrono::duration<double>(ticked - start).count();
        times->m_Flush += std::chrono::duration<double>(std::chrono::steady_clock::now() - ticked).count();
    }
    SettleHourHash();
}

// A great power's AI hour takes up to a hundred times a minor's: split in
// index order, one falling late in its chunk would hold the pass up while
// the other workers idle. The opponents start heaviest first, by the units
// their countries hold (a stable measure of their planning, alike on every
// machine); the order decides only who runs when.
void CGameState::RunQueuedAIPass(const std::vector<COrvAI*>& ais)
{
    m_PassWeights.resize(ais.size());
    for (std::size_t i = 0; i < ais.size(); ++i)
    {
        const CCountry* country = ais[i]->GetCountry();
        m_PassWeights[i] = country != nullptr ? country->GetUnits().GetUnits().size() : 0;
    }
    OrderHeaviestFirst(m_PassWeights, m_PassOrder);
    const CParallelPassMark mark;
    RunQueuedPass(
        m_PassOrder, [&ais, this](unsigned i) { ais[i]->TickCountryAI(m_AIOutbox, i); },
        [](const std::atomic<int>& busy) {
            for (unsigned step = 0;
                 step < AI_IDLE_COLLECTOR_STEPS && busy.load(std::memory_order_relaxed) > 0 && StepIdleCollector(); ++step)
            {
            }
        });
}

// The countries by the units and provinces they hold, the measure of their
// share of the country passes.
void CGameState::OrderCountriesHeaviestFirst()
{
    m_PassWeights.resize(m_Countries.size());
    for (std::size_t i = 0; i < m_Countries.size(); ++i)
    {
        const CCountry* country = m_Countries[i];
        m_PassWeights[i] = country != nullptr ? country->GetUnits().GetUnits().size() +
                                                    static_cast<std::size_t>(std::max(country->GetNumberOfOwnedProvinces(), 0))
                                              : 0;
    }
    OrderHeaviestFirst(m_PassWeights, m_PassOrder);
}

void CGameState::RunStartOfPlayAIStep()
{
    const std::vector<COrvAI*>& ais = SortByCountry(m_AIs);
    m_AIOutbox.Reset(ais.size());
    for (std::size_t i = 0; i < ais.size(); ++i)
    {
        if (!ais[i]->IsInControl())
            continue;
        ais[i]->AttachUnitsToHeadquarters(false);
        ais[i]->TickCountryAI(m_AIOutbox, static_cast<unsigned>(i), AI_SITE_MAIN);
        ais[i]->ApplyPendingSubscriptions();
    }
    m_AIOutbox.Flush();
}

void CGameState::SettleBaseLists()
{
    // Repair, damage, new levels, a canal closing with a war and a change of
    // owner move a port's value or a base's size without touching its area,
    // while a game loaded now orders the lists by the values there are.
    // Each area writes only its own lists and reads what none of them
    // writes: the areas go to the workers.
    std::vector<COwnerArea*> areas;
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            areas.insert(areas.end(), country->GetOwnerAreas().begin(), country->GetOwnerAreas().end());
    const auto count = static_cast<unsigned>(areas.size());
    RunPass(count, std::max(GetPassGrain(count, HOURLY_PASS_PARTS), BASE_LIST_LEAST_CHUNK),
            [&areas](const CRange& range) {
                for (unsigned i = range.begin(); i != range.end(); ++i)
                    areas[i]->UpdateBaseLists();
            });
}

void CGameState::RebuildConvoyLists()
{
    const CGamePhaseScope phase(EGamePhase::CONVOYS);
    // Most hours change no convoy, no route and no port's area: the lists
    // are then what a rebuild would make.
    const CConvoyListMarks::SStale stale = m_ConvoyListMarks.FindStale(m_Countries);
    if (stale.m_Provinces || stale.m_Areas)
    {
        ClearConvoyLists(stale.m_Provinces, stale.m_Areas);
        FillConvoyLists(stale.m_Provinces, stale.m_Areas);
    }
    m_ConvoyListMarks.NoteBuilt();
}

void CGameState::ClearConvoyLists(bool provinces, bool areas)
{
    // Each province empties its own list, and an area's lists are emptied
    // by its first province, so no two tasks touch one list. An area that
    // its first province does not name is emptied afterwards.
    tbb::enumerable_thread_specific<std::vector<COwnerArea*>> strays;
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, m_Provinces.size(), 512),
                      [this, &strays, provinces, areas](const tbb::blocked_range<std::size_t>& range) {
                          for (std::size_t id = range.begin(); id != range.end(); ++id)
                              if (CProvince* province = m_Provinces[id])
                              {
                                  if (provinces)
                                      province->ClearConvoys();
                                  COwnerArea& area = province->GetOwnerArea();
                                  if (!areas || !area.IsValid())
                                      continue;
                                  const CProvince* first = area.IsEmpty() ? nullptr : area.GetProvinces().front();
                                  if (first == province)
                                      area.ClearConvoys();
                                  else if (first == nullptr || &first->GetOwnerArea() != &area)
                                      strays.local().push_back(&area);
                              }
                      });
    for (const std::vector<COwnerArea*>& strayAreas : strays)
        for (COwnerArea* area : strayAreas)
            area->ClearConvoys();
}

void CGameState::FillConvoyLists(bool provinces, bool areas)
{
    for (CCountry* country : m_Countries)
        if (country != nullptr && country->Exists())
            for (const std::unique_ptr<CConvoy>& convoy : country->GetConvoys())
            {
                if (areas)
                {
                    if (CProvince* start = GetProvince(convoy->GetStartProvinceId());
                        start != nullptr && start->GetOwnerArea().IsValid())
                        start->GetOwnerArea().AddDepartingConvoy(*convoy);
                    if (CProvince* end = GetProvince(convoy->GetEndProvinceId());
                        end != nullptr && end->GetOwnerArea().IsValid())
                        end->GetOwnerArea().AddArrivingConvoy(*convoy);
                }
                if (!provinces)
                    continue;
                convoy->ListOnRouteInTurn();
                // The ports list it too, with or without a route.
                for (const int port : {convoy->GetStartProvinceId(), convoy->GetEndProvinceId()})
                    if (CProvince* province = port > 0 ? GetProvince(port) : nullptr)
                        province->AddConvoyInTurn(convoy.get());
            }
}
