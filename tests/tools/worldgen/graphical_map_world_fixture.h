#pragma once
// A started world with the game's graphics on the recording device (800 x
// 600), the world's interface types read, and its graphical map made with
// the province entries only: the tests of what the map places, shows and
// picks. The map rendering options and the local player are put back.

#include "area_world_fixture.h"

#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "combat/combat_history.h"
#include "combat/combat_manager.h"
#include "gamestate/current_game_state.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "mapobjects/orv_graphics.h"
#include "rules/game_settings.h"

#include <memory>

class GraphicalMapWorldFixture : public OwnerAreaWorldTest
{
protected:
    EWorldStart GetWorldStart() const override { return EWorldStart::PEACE; }

    void MakeGraphicalMap()
    {
        m_SavedOptions = CSettings::GetInstance().GetMapRenderingOptions();
        m_Graphics = MakeRecordingGraphics();
        ReadInterfaceTypes(*m_Graphics);
        m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *m_Map, CGraphicalMap::SEntriesOnly{});
    }

    // A graphics object on a new recording device; no types read.
    std::unique_ptr<COrvGraphics> MakeRecordingGraphics()
    {
        m_Settings.SetFullScreen(false);
        auto graphics =
            std::make_unique<COrvGraphics>(nullptr, m_Settings, [this](const SPresentParameters& parameters, int) {
                m_Recording = new CRecordingDevice(parameters);
                return std::unique_ptr<CDevice>(m_Recording);
            });
        graphics->SetSleepFunction([](int) {});
        return graphics;
    }

    void TearDown() override
    {
        m_GraphicalMap.reset();
        m_Graphics.reset();
        CSettings::GetInstance().GetMapRenderingOptions() = m_SavedOptions;
        if (CCurrentGameState* state = CCurrentGameState::Peek())
        {
            state->GetCombatManager().GetHistory().Clear();
            state->SetLocalTag(CCountryTag());
        }
        OwnerAreaWorldTest::TearDown();
    }

    CGraphicsSettings m_Settings{800, 600};
    std::unique_ptr<COrvGraphics> m_Graphics;
    CRecordingDevice* m_Recording = nullptr;
    std::unique_ptr<CGraphicalMap> m_GraphicalMap;
    CMapRenderingOptions m_SavedOptions;
};
