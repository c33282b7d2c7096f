// The daily, monthly and yearly updates that the hourly tick runs when the
// date crosses into a new day, month or year.

#include "gamestate/game_state.h"
#include "gamestate/phase_times.h"

#include "country/country.h"
#include "country/country_game_state.h"
#include "gamestate/chunked_pass.h"
#include "gamestate/simulation_steps.h"
#include "gamestate/strat_warfare_statistics.h"
#include "map/building.h"
#include "map/province.h"
#include "map/province_building.h"
#include "rules/scenario.h"
#include "units/owned_units.h"
#include "units/unit.h"

#include <tbb/blocked_range.h>

#include <algorithm>
#include <atomic>
#include <memory>

namespace
{
std::atomic<bool> g_InCountryPass{false};

// A world of fewer countries than this runs the pre-pass in one chunk on
// the calling thread.
constexpr unsigned COUNTRY_PRE_PASS_LEAST_CHUNK = 16;
// A world of fewer provinces than this finds their suppression in one chunk;
// a larger one in chunks of the smaller size, which the threads share out as
// they finish (the provinces near many others lie together).
constexpr unsigned PROVINCE_SUPPRESSION_LEAST_CHUNK = 1024;
constexpr unsigned PROVINCE_SUPPRESSION_CHUNK = 128;
// Nationalism falls by this much a month, to no lower than 0.
constexpr int MONTHLY_NATIONALISM_FALL = 83;
constexpr int PROVINCE_PREFETCH_STAGES = 3;

// The day reads most of what the hash does of a province: the record, what
// it points to and its buildings, asked for in the hash's stages, the
// farthest ahead for the record.
void PrefetchProvincesAhead(const std::vector<CProvince*>& provinces, unsigned i)
{
    for (int stage = 0; stage < PROVINCE_PREFETCH_STAGES; ++stage)
        if (const std::size_t ahead = std::size_t{i} + static_cast<std::size_t>(PROVINCE_PREFETCH_STAGES - stage);
            ahead < provinces.size() && provinces[ahead] != nullptr)
            provinces[ahead]->PrefetchHashed(stage);
}

// The suppressions of the provinces' day once a day has reached out: each
// local suppression found afresh once a round (a round ends where a day
// reaches out), and each total from them. In parallel, the totals of a
// window of the provinces ahead are found at once, the state being the same
// for all of them until the next day that reaches out, which drops the rest
// of the window; the windows grow while no day reaches out.
class CSuppressionRounds
{
public:
    CSuppressionRounds(const std::vector<CProvince*>& provinces, std::vector<CFixedPoint>& local,
                       std::vector<CFixedPoint>& total, bool parallel)
        : m_Provinces(provinces), m_Local(local), m_Total(total), m_Parallel(parallel),
          m_Count(static_cast<unsigned>(provinces.size()))
    {
    }

    bool IsStarted() const { return m_Round != 0; }

    // The day of the province at the index reached out.
    void StartRound(unsigned index)
    {
        if (m_Round == 0)
            m_FoundIn = std::make_unique<std::atomic<unsigned>[]>(m_Count);
        ++m_Round;
        m_WindowEnd = index + 1;
        m_WindowSize = FIRST_WINDOW;
    }

    CFixedPoint FindTotal(unsigned index)
    {
        const CProvince& province = *m_Provinces[index];
        if (!m_Parallel)
        {
            FindLocalsAround(province);
            return province.GetTotalSuppression(m_Local);
        }
        if (index >= m_WindowEnd)
            FindWindowFrom(index);
        return m_Total[index];
    }

private:
    static constexpr unsigned FIRST_WINDOW = 256;
    static constexpr unsigned LAST_WINDOW = 4096;
    static constexpr unsigned WINDOW_PARTS = 16;
    static constexpr unsigned LEAST_WINDOW_CHUNK = 32;

    // Once a round for each province, whichever thread asks first.
    void FindLocalOf(const CProvince& province)
    {
        const auto id = static_cast<std::size_t>(province.GetProvinceID());
        if (id >= m_Count)
            return;
        std::atomic<unsigned>& found = m_FoundIn[id];
        unsigned seen = found.load(std::memory_order_relaxed);
        if (seen != m_Round && found.compare_exchange_strong(seen, m_Round, std::memory_order_relaxed))
            m_Local[id] = province.GetLocalSuppression();
    }

    // What the province's total reads: its own and its nearby provinces'.
    void FindLocalsAround(const CProvince& province)
    {
        FindLocalOf(province);
        for (const CProvince* nearby : province.GetNearbyProvinces())
            FindLocalOf(*nearby);
    }

    void FindWindowFrom(unsigned first)
    {
        const unsigned end = first + std::min(m_WindowSize, m_Count - first);
        m_WindowSize = std::min(m_WindowSize * 2, LAST_WINDOW);
        m_WindowEnd = end;
        const unsigned size = end - first;
        const unsigned grain = std::max(size / WINDOW_PARTS, LEAST_WINDOW_CHUNK);
        const auto forEachInWindow = [&](const auto& step) {
            RunChunkedPass(size, grain, [&](const tbb::blocked_range<unsigned>& range) {
                for (unsigned i = first + range.begin(); i != first + range.end(); ++i)
                    if (const CProvince* province = m_Provinces[i])
                        step(*province, i);
            });
        };
        forEachInWindow([this](const CProvince& province, unsigned) { FindLocalsAround(province); });
        forEachInWindow(
            [this](const CProvince& province, unsigned i) { m_Total[i] = province.GetTotalSuppression(m_Local); });
    }

    const std::vector<CProvince*>& m_Provinces;
    std::vector<CFixedPoint>& m_Local;
    std::vector<CFixedPoint>& m_Total;
    const bool m_Parallel;
    const unsigned m_Count;
    // The round in which each local suppression was last found; 0: never.
    std::unique_ptr<std::atomic<unsigned>[]> m_FoundIn;
    unsigned m_Round = 0;
    unsigned m_WindowEnd = 0;
    unsigned m_WindowSize = FIRST_WINDOW;
};

// Writes only the country it is given.
struct ProcessCountriesPreDailyUpdate
{
    const std::vector<CCountry*>* m_Countries;
    void operator()(const tbb::blocked_range<unsigned>& range) const
    {
        CSimulationSteps& steps = GetSimulationSteps();
        for (unsigned i = range.begin(); i != range.end(); ++i)
            if (CCountry* country = (*m_Countries)[i])
            {
                steps.ResetDailyTradeStatistics(*country);
                country->UpdateRelationsAndLists();
            }
    }
};
} // namespace

bool CGameState::IsInCountryPass()
{
    return g_InCountryPass.load(std::memory_order_relaxed);
}

void CGameState::DailyUpdate()
{
    const CGamePhaseScope phase(EGamePhase::DAILY);
    CSimulationSteps& steps = GetSimulationSteps();
    if (m_Scenario == nullptr || m_Scenario->AreStrategicResourcesEnabled())
        UpdateStrategicResourceAccess();
    if (!m_GamePlaySettings.IsArcade())
        RefreshSupplyOrder();
    for (CCountry* country : m_Countries)
        if (country != nullptr)
            steps.ResetDailyGoodsStatistics(*country);
    DistributeSupplies();
    RebuildConvoyLists();

    RunPreDailyCountryPass();
    // Serially, in index order: the days change other countries' pacts,
    // relations and trade.
    for (CCountry* country : m_Countries)
        if (country != nullptr)
        {
            country->DailyPactAndStrategyCheck();
            country->DailyUpdate();
        }
    RunProvinceDailySteps();
    UpdateRebelFactionsDaily();
    if (!IsTutorialRunning())
        PollEvents();
    UpdateIntel();
    EndUnfoughtWars();
    steps.UpdateVictoryConditionsDaily(*this);
    // Once the day's wars are made and ended: their records roll, close and open.
    m_StratWarfare->DailyUpdate(*this);
}

void CGameState::UpdateUnitsDaily(CCountry& country)
{
    country.UpdateUnitsDaily();
}

void CGameState::RunPreDailyCountryPass()
{
    const auto count = static_cast<unsigned>(m_Countries.size());
    if (count == 0)
        return;
    const bool wasInPass = g_InCountryPass.exchange(true);
    const CParallelPassMark mark;
    if (count <= COUNTRY_PRE_PASS_LEAST_CHUNK || GetThreadSetting() == 1)
        RunChunkedPass(count, count, ProcessCountriesPreDailyUpdate{&m_Countries});
    else
    {
        // A great power's lists walk hundreds of provinces, a minor's a few.
        OrderCountriesHeaviestFirst();
        const ProcessCountriesPreDailyUpdate pass{&m_Countries};
        RunQueuedPass(m_PassOrder, [&pass](unsigned i) { pass(tbb::blocked_range<unsigned>(i, i + 1)); });
    }
    g_InCountryPass.store(wasInPass);
}

void CGameState::MonthlyUpdate()
{
    CountBuildings();
    for (std::size_t id = 1; id < m_Provinces.size(); ++id)
    {
        CProvince* province = m_Provinces[id];
        if (province == nullptr)
            continue;
        province->UpdateStaticModifiers();
        const int nationalism = province->GetNationalism().GetRaw();
        if (nationalism != 0)
            province->SetNationalism(CFixedPoint::FromRaw(std::max(nationalism - MONTHLY_NATIONALISM_FALL, 0)));
    }
    for (std::size_t index = 1; index < m_Countries.size(); ++index)
        if (m_Countries[index] != nullptr)
            m_Countries[index]->MonthlyUpdate();
    if (!IsTutorialRunning())
        UpdateEventsMonthly();
    UpdateRebelFactionsMonthly();
}

void CGameState::YearlyUpdate()
{
    const int year = m_Date.GetCalendar().m_Year;
    for (const CCountry* country : m_Countries)
        if (country != nullptr)
            m_NationSizeStatistics->AddPoint(country->GetTag().ToString(), country->GetNumberOfOwnedProvinces(), year);
    ++m_YearsRecorded;
}

void CGameState::CountBuildings()
{
    const std::vector<CBuilding*>& types = CBuildingDataBase::GetInstance().GetEntries();
    std::vector<int> counts(types.size(), 0);
    for (const CProvince* province : m_Provinces)
    {
        if (province == nullptr)
            continue;
        for (std::size_t type = 0; type < types.size(); ++type)
        {
            const CProvinceBuilding* building = province->GetBuilding(static_cast<int>(type));
            if (building != nullptr && building->GetSize().GetRaw() > 0)
                ++counts[type];
        }
    }
    for (std::size_t type = 0; type < types.size(); ++type)
        types[type]->SetProvinceCount(counts[type]);
}

// The provinces' day in index order. Their suppression is found first, in
// parallel: each province's local suppression, then its total over the
// nearby provinces of its controller, each pass writing only the province's
// own entry. The days read the totals until one of them fires an on-action
// or changes control, which may move units or change who holds what: from
// there on the local suppressions are found afresh, each once until the next
// day that reaches out, as the days in between change none of them.
void CGameState::RunProvinceDailySteps()
{
    const auto count = static_cast<unsigned>(m_Provinces.size());
    m_LocalSuppression.assign(count, CFixedPoint());
    m_TotalSuppression.assign(count, CFixedPoint());
    const unsigned grain = count <= PROVINCE_SUPPRESSION_LEAST_CHUNK || GetThreadSetting() == 1 ? count
                                                                                               : PROVINCE_SUPPRESSION_CHUNK;
    const auto forEachProvince = [&](const auto& step) {
        RunChunkedPass(count, grain, [&](const tbb::blocked_range<unsigned>& range) {
            for (unsigned i = range.begin(); i != range.end(); ++i)
                if (const CProvince* province = m_Provinces[i])
                    step(*province, i);
        });
    };
    forEachProvince([this](const CProvince& province, unsigned i) { m_LocalSuppression[i] = province.GetLocalSuppression(); });
    forEachProvince([this](const CProvince& province, unsigned i) {
        m_TotalSuppression[i] = province.GetTotalSuppression(m_LocalSuppression);
    });
    CSuppressionRounds rounds(m_Provinces, m_LocalSuppression, m_TotalSuppression, GetThreadSetting() != 1);
    for (unsigned i = 0; i < count; ++i)
    {
        PrefetchProvincesAhead(m_Provinces, i);
        CProvince* province = m_Provinces[i];
        if (province == nullptr)
            continue;
        const CFixedPoint total = rounds.IsStarted() ? rounds.FindTotal(i) : m_TotalSuppression[i];
        if (province->DailyUpdate(total))
            rounds.StartRound(i);
    }
}
