// The marks of the large generated world's map: every country's name label
// built from the province bitmap, and the fronts of 500 units whose
// operations areas are their countries' border provinces. Time per label and
// per front (the aim: a full rebuild of either well under a second; neither
// is rebuilt per frame).

#include <benchmark/benchmark.h>

#include "mapobjects/country_names.h"
#include "mapobjects/front_lines.h"
#include "valkenrathlib/graphics/font_fixture.h"
#include "worldgen/country_writer.h"
#include "worldgen/generated_map_marks.h"
#include "worldgen/map_generator.h"

#include <memory>
#include <vector>

namespace
{
struct SLargeWorld
{
    SWorldMap m_Map = GenerateWorldMap(1, EWorldSize::LARGE);
    std::vector<SWorldCountry> m_Countries = GenerateWorldCountries(m_Map);
    std::unique_ptr<CBitmapFont> m_Font = graphics_test::MakeFont();
};

SLargeWorld& World()
{
    static SLargeWorld world;
    return world;
}

void BM_CountryLabels(benchmark::State& state)
{
    SLargeWorld& world = World();
    CCountryNames& names = CCountryNames::Get();
    names.SetSource(std::make_unique<CGeneratedLabelSource>(world.m_Map, world.m_Countries, world.m_Font.get()));
    const int countries = static_cast<int>(world.m_Countries.size()) + 1;
    int labelled = 0;
    for (auto _ : state)
    {
        labelled = 0;
        for (int country = 0; country < countries; ++country)
        {
            names.BuildCountryName(country);
            labelled += names.GetLabels()[static_cast<std::size_t>(country)].m_Vertices.empty() ? 0 : 1;
        }
    }
    state.SetItemsProcessed(state.iterations() * countries);
    state.counters["labelled"] = labelled;
    state.counters["per_label_us"] = benchmark::Counter(static_cast<double>(countries) * 1e-6,
                                                         benchmark::Counter::kIsIterationInvariantRate |
                                                             benchmark::Counter::kInvert);
    names.SetSource(nullptr);
}
BENCHMARK(BM_CountryLabels)->Unit(benchmark::kMillisecond);

void BM_Fronts(benchmark::State& state)
{
    SLargeWorld& world = World();
    constexpr int UNITS = 500;
    // Each unit's area: its country's border provinces, the countries with a
    // land border taken in turn.
    std::vector<std::unique_ptr<CGeneratedFrontMap>> views;
    std::vector<std::vector<int>> areas;
    for (std::size_t c = 0; c < world.m_Countries.size(); ++c)
    {
        auto view = std::make_unique<CGeneratedFrontMap>(world.m_Map, world.m_Countries, static_cast<int>(c) + 1);
        std::vector<int> area = GetBorderArea(world.m_Map, *view, world.m_Countries[c]);
        if (area.empty())
            continue;
        views.push_back(std::move(view));
        areas.push_back(std::move(area));
    }
    if (areas.empty())
    {
        state.SkipWithError("no country has a land border");
        return;
    }
    std::size_t bands = 0;
    for (auto _ : state)
    {
        bands = 0;
        for (int unit = 0; unit < UNITS; ++unit)
        {
            const std::size_t at = static_cast<std::size_t>(unit) % areas.size();
            for (const CFrontLine& line : BuildFrontLines(*views[at], areas[at]))
                bands += BuildFrontBands(SmoothFrontLine(GetFrontLinePoints(*views[at], line))).size();
        }
        benchmark::DoNotOptimize(bands);
    }
    state.SetItemsProcessed(state.iterations() * UNITS);
    state.counters["bands"] = static_cast<double>(bands);
    state.counters["per_front_us"] = benchmark::Counter(UNITS * 1e-6, benchmark::Counter::kIsIterationInvariantRate |
                                                                          benchmark::Counter::kInvert);
}
BENCHMARK(BM_Fronts)->Unit(benchmark::kMillisecond);
} // namespace
