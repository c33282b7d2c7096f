// The player's marks on the large generated world's started game: the fog of
// the player's map worked out anew (one pass over the provinces and one
// over every country's units; it runs every game hour), and every convoy
// route of the country with the most convoys placed on the graphical map
// (the supply and naval modes place them again whenever the convoys
// change). Aim: both well under a frame.

#include <benchmark/benchmark.h>

#include "application/convoy_arrows.h"
#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "application/player_fog.h"
#include "country/country.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "mapobjects/orv_graphics.h"
#include "started_world.h"
#include "units/owned_units.h"

#include <memory>
#include <string>

namespace
{
class CPlayerMarksWorld
{
public:
    CPlayerMarksWorld() : m_World(GetStartedWorld("player_marks_bench"))
    {
        if (!m_World.m_Ready)
            return;
        for (CCountry* country : StartedCountries())
        {
            if (country->GetTag().GetIndex() == 0)
                continue;
            country->LoadOrderOfBattle();
            country->UpdateAutomaticSupplyConvoys();
            country->UpdateAutomaticResourceConvoys();
            if (m_Armed == nullptr || country->GetUnits().GetCount() > m_Armed->GetUnits().GetCount())
                m_Armed = country;
        }
        for (CCountry* country : StartedCountries())
            if (country->GetTag().GetIndex() != 0 &&
                (m_Shipper == nullptr || country->GetConvoys().size() > m_Shipper->GetConvoys().size()))
                m_Shipper = country;
        m_Settings.SetFullScreen(false);
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
            return std::unique_ptr<CDevice>(new CRecordingDevice(parameters));
        });
        ReadInterfaceTypes(*m_Graphics);
        m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *m_World.m_Map, CGraphicalMap::SEntriesOnly{});
        m_Arrows = std::make_unique<CConvoyArrows>(m_GraphicalMap.get());
    }
    ~CPlayerMarksWorld()
    {
        m_Arrows.reset();
        m_GraphicalMap.reset();
        m_Graphics.reset();
    }

    bool IsReady() const { return m_Arrows != nullptr && m_Armed != nullptr && m_Shipper != nullptr; }
    std::string GetError() const { return m_World.m_Ready ? "no country to look through" : m_World.m_Error; }
    CCountry& GetArmed() const { return *m_Armed; }
    CCountry& GetShipper() const { return *m_Shipper; }
    CPlayerFog& GetFog() { return m_Fog; }
    CConvoyArrows& GetArrows() const { return *m_Arrows; }

private:
    SLoadedWorld& m_World;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
    std::unique_ptr<CGraphicalMap> m_GraphicalMap;
    std::unique_ptr<CConvoyArrows> m_Arrows;
    CPlayerFog m_Fog;
    CCountry* m_Armed = nullptr;
    CCountry* m_Shipper = nullptr;
};

CPlayerMarksWorld& GetMarksWorld()
{
    static CPlayerMarksWorld s_World;
    return s_World;
}

// The steady pass: after the first nothing changes and nothing is queued.
void BM_PlayerFogRefresh(benchmark::State& state)
{
    CPlayerMarksWorld& world = GetMarksWorld();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    const CCountryTag player = world.GetArmed().GetTag();
    std::size_t changed = 0;
    for (auto _ : state)
        changed = world.GetFog().Refresh(CCurrentGameState::Get(), player, true).size();
    state.counters["provinces"] = static_cast<double>(CCurrentGameState::Get().GetProvinces().size());
    state.counters["units"] = static_cast<double>(world.GetArmed().GetUnits().GetCount());
    state.counters["changed"] = static_cast<double>(changed);
}
BENCHMARK(BM_PlayerFogRefresh)->Unit(benchmark::kMicrosecond);

void BM_PlaceConvoyArrows(benchmark::State& state)
{
    CPlayerMarksWorld& world = GetMarksWorld();
    if (!world.IsReady())
    {
        state.SkipWithError(world.GetError().c_str());
        return;
    }
    for (auto _ : state)
        world.GetArrows().Place(world.GetShipper());
    state.counters["convoys"] = static_cast<double>(world.GetArrows().GetPlacedConvoyCount());
    state.counters["arrows"] = static_cast<double>(world.GetArrows().GetArrows().size());
    world.GetArrows().Clear();
}
BENCHMARK(BM_PlaceConvoyArrows)->Unit(benchmark::kMicrosecond);
} // namespace
