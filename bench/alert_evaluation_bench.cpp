// One evaluation of the alert strip on the large generated world's largest
// country: its units, provinces and relations, the country database and
// every decision, as the strip tests them every three seconds on the main
// thread. No interface: the icons are not made, the tests all run.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "gamestate/current_game_state.h"
#include "screens/alerts/alert_manager.h"
#include "started_world.h"
#include "support/stepped_clock.h"
#include "units/owned_units.h"

#include <utility>

namespace
{
// The country with the most provinces, the most units breaking a tie.
CCountry* LargestCountry()
{
    CCountry* largest = nullptr;
    const auto size = [](const CCountry& country) {
        return std::make_pair(country.GetOwnedProvinces().GetSize(), country.GetUnits().GetCount());
    };
    for (CCountry* country : StartedCountries())
        if (country->GetTag().IsValid() && (largest == nullptr || size(*country) > size(*largest)))
            largest = country;
    return largest;
}

void BM_EvaluateEveryAlert(benchmark::State& state)
{
    SLoadedWorld& world = GetStartedWorld("alert_evaluation_bench");
    CCountry* country = world.m_Ready ? LargestCountry() : nullptr;
    if (country == nullptr)
    {
        state.SkipWithError(world.m_Ready ? "no country" : world.m_Error.c_str());
        return;
    }
    CCurrentGameState::Get().SetLocalTag(country->GetTag());
    CSteppedClock clock;
    CAlertManager strip(nullptr, nullptr, nullptr, &clock);
    for (auto _ : state)
    {
        strip.Update();
        clock.m_Seconds += CAlertManager::EVALUATION_SECONDS;
    }
    state.counters["units"] = static_cast<double>(country->GetUnits().GetCount());
    state.counters["provinces"] = static_cast<double>(country->GetOwnedProvinces().GetSize());
    state.counters["countries"] = static_cast<double>(StartedCountries().size());
}
BENCHMARK(BM_EvaluateEveryAlert)->Unit(benchmark::kMillisecond);
} // namespace
