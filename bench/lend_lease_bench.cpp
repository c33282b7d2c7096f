// The recipients' hourly lend-lease upkeep on the large generated world:
// every country's step, without lend-lease and with 50 pairs whose routes
// hold (goal: the pairs add well under 0.1 ms to the hour). The first hour
// makes the missing convoys; the measured hours find them and search nothing.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "country/lend_lease_route.h"
#include "gamestate/current_game_state.h"
#include "started_world.h"

#include <cstddef>
#include <vector>

namespace
{
constexpr std::size_t LEND_LEASE_PAIRS = 50;

SLoadedWorld& GetWorld()
{
    return GetStartedWorld("lend_lease_bench");
}

std::vector<CCountry*> RealCountries()
{
    std::vector<CCountry*> countries;
    for (CCountry* country : StartedCountries())
        if (country->GetTag().IsValid() && !country->GetTag().IsRebel() && country->Exists())
            countries.push_back(country);
    return countries;
}

// Givers at no neutrality lend to receivers at war; only pairs whose route
// holds are kept, so none ends in the measured hours.
std::size_t StartPairs(const std::vector<CCountry*>& countries, std::size_t wanted)
{
    std::size_t pairs = 0;
    for (std::size_t step = 1; step < countries.size() && pairs < wanted; ++step)
        for (std::size_t i = 0; i < countries.size() && pairs < wanted; ++i)
        {
            CCountry& giver = *countries[i];
            CCountry& receiver = *countries[(i + step) % countries.size()];
            if (giver.IsGivingLendLeaseToTarget(receiver.GetTag()) || receiver.IsAtWarWith(giver.GetTag(), nullptr))
                continue;
            giver.SetNeutrality(CFixedPoint());
            receiver.SetAtWar(true);
            if (GetLendLeaseRouteType(giver, receiver, ELendLeaseWording::OFFER) == LEND_LEASE_ROUTE_NONE)
                continue;
            giver.StartLendLease(receiver);
            ++pairs;
        }
    return pairs;
}

void BM_LendLeaseUpkeepOfEveryCountry(benchmark::State& state)
{
    SLoadedWorld& world = GetWorld();
    if (!world.m_Ready)
    {
        state.SkipWithError(world.m_Error.c_str());
        return;
    }
    const std::vector<CCountry*> countries = RealCountries();
    for (CCountry* country : countries)
        country->ClearLendLease();
    const std::size_t pairs = state.range(0) > 0 ? StartPairs(countries, LEND_LEASE_PAIRS) : 0;
    for (CCountry* country : countries)
        country->UpdateLendLeaseConvoys();
    for (auto _ : state)
        for (CCountry* country : countries)
            country->UpdateLendLeaseConvoys();
    std::size_t kept = 0;
    for (const CCountry* country : countries)
        kept += country->GetLendLeaseGiven().size();
    state.counters["countries"] = static_cast<double>(countries.size());
    state.counters["pairs"] = static_cast<double>(pairs);
    state.counters["kept"] = static_cast<double>(kept);
    for (CCountry* country : countries)
        country->ClearLendLease();
}
} // namespace

BENCHMARK(BM_LendLeaseUpkeepOfEveryCountry)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
