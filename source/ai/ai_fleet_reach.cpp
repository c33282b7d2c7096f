/*
 * Finds out whether fleets can reach provinces and keeps each answer, so that one object searches
 * a given fleet and target only once. Learn drops the trips already answered or repeated, searches
 * the rest and appends the results to m_Answers; Reaches looks there first and searches only on a
 * miss, and FindFirstReached drives both, batch by batch. The list has no lock: worker threads
 * write only to a result vector local to the call, and the calling thread alone appends, after the
 * searches have ended. An object therefore belongs to one thread at a time.
 */
#include "ai/ai_fleet_reach.h"

#include "map/province.h"
#include "units/unit_kinds.h"

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/partitioner.h>
#include <tbb/task_arena.h>

#include <algorithm>

namespace
{
bool Search(const SFleetTrip& trip)
{
    return trip.m_Target->CanBeReachedBy(*trip.m_Fleet, false, false);
}

// One answer per trip, in the trips' order.
std::vector<std::uint8_t> SearchAll(const std::vector<SFleetTrip>& trips)
{
    // Bytes rather than a vector of bool, whose packed bits would make neighbouring trips write to
    // the same memory from different threads.
    std::vector<std::uint8_t> reached(trips.size(), 0);
    if (trips.size() == 1)
        reached[0] = Search(trips[0]) ? 1 : 0;
    else if (trips.size() > 1)
        // Isolated, so that a thread waiting here takes up only these
        // searches, never another country's hour in the middle of this one's.
        tbb::this_task_arena::isolate([&trips, &reached] {
            tbb::parallel_for(tbb::blocked_range<std::size_t>(0, trips.size(), 1),
                              [&trips, &reached](const tbb::blocked_range<std::size_t>& range) {
                                  for (std::size_t i = range.begin(); i != range.end(); ++i)
                                      reached[i] = Search(trips[i]) ? 1 : 0;
                              },
                              tbb::simple_partitioner());
        });
    return reached;
}
} // namespace

const CFleetReach::SAnswer* CFleetReach::Find(const CNavy& fleet, const CProvince& target) const
{
    for (const SAnswer& answer : m_Answers)
        if (answer.m_Trip.m_Fleet == &fleet && answer.m_Trip.m_Target == &target)
            return &answer;
    return nullptr;
}

void CFleetReach::Learn(const std::vector<SFleetTrip>& trips)
{
    std::vector<SFleetTrip> unknown;
    // A trip without a fleet or target is skipped, and a pair listed twice is searched once, so
    // m_Answers holds at most one entry per pair.
    for (const SFleetTrip& trip : trips)
        if (trip.m_Fleet != nullptr && trip.m_Target != nullptr && Find(*trip.m_Fleet, *trip.m_Target) == nullptr &&
            std::none_of(unknown.begin(), unknown.end(), [&trip](const SFleetTrip& other) {
                return other.m_Fleet == trip.m_Fleet && other.m_Target == trip.m_Target;
            }))
            unknown.push_back(trip);
    const std::vector<std::uint8_t> reached = SearchAll(unknown);
    for (std::size_t i = 0; i < unknown.size(); ++i)
        m_Answers.push_back({unknown[i], reached[i] != 0});
}

bool CFleetReach::Reaches(CNavy& fleet, CProvince& target)
{
    if (const SAnswer* answer = Find(fleet, target))
        return answer->m_Reached;
    const bool reached = Search({&fleet, &target});
    m_Answers.push_back({{&fleet, &target}, reached});
    return reached;
}

CProvince* CFleetReach::FindFirstReached(CNavy& fleet, const std::vector<CProvince*>& targets)
{
    // The first target is mostly reached: the batches grow from one, so that
    // the workers search ahead only once the nearer targets have failed.
    const std::size_t most = std::max<std::size_t>(
        std::min(static_cast<std::size_t>(std::max(tbb::this_task_arena::max_concurrency(), 1)),
                 tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism)),
        1);
    std::size_t batch = 1;
    // The step adds the old batch before doubling it; the other order would skip targets. With
    // most at 8 the batches cover targets 0, 1-2, 3-6, 7-14, 15-22.
    for (std::size_t first = 0; first < targets.size(); first += batch, batch = std::min(batch * 2, most))
    {
        const std::size_t end = std::min(first + batch, targets.size());
        std::vector<SFleetTrip> trips;
        for (std::size_t i = first; i < end; ++i)
            trips.push_back({&fleet, targets[i]});
        Learn(trips);
        // Learn has just answered these, so this only reads, in target order; answers past the
        // first hit stay kept for later calls.
        for (std::size_t i = first; i < end; ++i)
            if (Reaches(fleet, *targets[i]))
                return targets[i];
    }
    return nullptr;
}
