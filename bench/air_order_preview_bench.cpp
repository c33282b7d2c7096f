// The air order dialog's map preview on the large generated world's started
// game: a wing of the country with the most air bases, based at its first,
// aims a circle at the base's province. The circle's flood fill at the
// wing's full range, and the recolouring of every province entry for the
// mission with the views textures' refresh. Aim: both well under a frame at
// 60 Hz, since a slider released redoes both.

#include <benchmark/benchmark.h>

#include "country/country.h"
#include "graphical_map_world.h"
#include "map/province.h"
#include "map/unit_base_province.h"
#include "mapobjects/views_texture_manager.h"
#include "orders/air_order.h"
#include "persistence/keywords.h"
#include "units/subunit.h"
#include "units/subunit_database.h"
#include "units/subunit_definition.h"
#include "units/unit.h"

#include <memory>

namespace
{
constexpr int WINGS = 3;

class CAirPreviewWorld
{
public:
    CAirPreviewWorld() : m_World(GetStartedWorld("air_order_preview_bench")), m_Map(m_World)
    {
        if (!m_Map.IsBuilt())
            return;
        CCountry* owner = nullptr;
        for (CCountry* country : StartedCountries())
            if (!country->GetAirBases().empty() && (owner == nullptr || country->GetAirBases().size() > owner->GetAirBases().size()))
                owner = country;
        const CSubUnitDefinition* type = CSubUnitDataBase::GetInstance().FindByName("interceptor");
        if (owner == nullptr || type == nullptr)
        {
            m_Error = "no country with an air base, or no interceptor";
            return;
        }
        CCurrentGameState::Get().SetLocalTag(owner->GetTag());
        CProvince& base = *owner->GetAirBases().front();
        std::unique_ptr<CUnit> wing = CUnit::Create(LEVEL_AIR);
        wing->RegisterId(CUnit::TakeNewId());
        wing->SetOwner(owner->GetTag());
        for (int i = 0; i < WINGS; ++i)
        {
            std::unique_ptr<CSubUnit> plane = CSubUnit::Create(TOKEN_wing);
            plane->SetDefinition(*type);
            plane->SetStrength(type->GetStatistic(STAT_MAX_STRENGTH));
            wing->AddSubUnit(std::move(plane));
        }
        wing->RecalculateStats(true);
        wing->SetLocation(&base);
        m_Wing = &owner->AddUnit(std::move(wing));
        m_Wing->SetBase(&base.GetAirBase());
        m_Mission.reset(static_cast<CAirOrder*>(COrder::Create(TOKEN_air_superiority, m_Wing, &base).release()));
        m_Mission->SetTargetShape(CAirOrder::SHAPE_CIRCLE);
        m_FullRange = static_cast<float>(m_Wing->GetStatistics().GetStatistic(STAT_RANGE).GetRaw()) / 1000.0f;
    }
    ~CAirPreviewWorld() { m_Mission.reset(); }

    bool IsReady() const { return m_Mission != nullptr; }
    std::string GetError() const { return m_World.m_Ready ? m_Error : m_World.m_Error; }
    CProvinceManager& GetManager() const { return m_Map.GetManager(); }
    CAirOrder& GetMission() const { return *m_Mission; }
    const CUnit& GetWing() const { return *m_Wing; }
    float GetFullRange() const { return m_FullRange; }

private:
    SLoadedWorld& m_World;
    CBenchGraphicalMap m_Map;
    CUnit* m_Wing = nullptr;
    std::unique_ptr<CAirOrder> m_Mission;
    float m_FullRange = 0.0f;
    std::string m_Error;
};

CAirPreviewWorld& World()
{
    static CAirPreviewWorld world;
    return world;
}

void BM_CircleFloodFillAtFullRange(benchmark::State& state)
{
    CAirPreviewWorld& world = World();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    CAirOrder& mission = world.GetMission();
    for (auto _ : state)
        mission.SetRadius(world.GetFullRange());
    state.counters["range"] = world.GetFullRange();
    state.counters["targets"] = static_cast<double>(mission.GetTargets().size());
    state.counters["visited"] = static_cast<double>(mission.GetVisited().size());
}

// The recolouring of every entry for the mission; with the argument 1 the
// views textures' colours are refreshed after it, as the dialog does.
void BM_AirPreviewRecolour(benchmark::State& state)
{
    CAirPreviewWorld& world = World();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    const bool refresh = state.range(0) != 0;
    world.GetMission().SetRadius(world.GetFullRange());
    CProvinceManager& manager = world.GetManager();
    for (auto _ : state)
    {
        manager.FillOrderTargetMapMode(world.GetWing(), world.GetMission());
        if (refresh)
            manager.GetViewsTextureManager()->RefreshProvinces(manager.GetProvinceEntries(), false);
    }
    state.counters["entries"] = static_cast<double>(manager.GetProvinceEntries().size());
}
} // namespace

BENCHMARK(BM_CircleFloodFillAtFullRange)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AirPreviewRecolour)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
