#pragma once
// The map benchmarks' graphical map over a started world: a graphics object
// on the recording device with the game's interface types, and the map's
// province entries without its pictures.

#include "application/graphical_map.h"
#include "application/interface_types.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics_settings.h"
#include "mapobjects/orv_graphics.h"
#include "maprender/province_manager.h"
#include "started_world.h"

#include <memory>

class CBenchGraphicalMap
{
public:
    explicit CBenchGraphicalMap(const SLoadedWorld& world)
    {
        if (!world.m_Ready)
            return;
        m_Settings.SetFullScreen(false);
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
            return std::unique_ptr<CDevice>(new CRecordingDevice(parameters));
        });
        ReadInterfaceTypes(*m_Graphics);
        m_GraphicalMap = std::make_unique<CGraphicalMap>(*m_Graphics, *world.m_Map, CGraphicalMap::SEntriesOnly{});
    }
    ~CBenchGraphicalMap()
    {
        m_GraphicalMap.reset();
        m_Graphics.reset();
    }
    CBenchGraphicalMap(const CBenchGraphicalMap&) = delete;
    CBenchGraphicalMap& operator=(const CBenchGraphicalMap&) = delete;

    bool IsBuilt() const { return m_GraphicalMap != nullptr; }
    CProvinceManager& GetManager() const { return m_GraphicalMap->GetProvinceManager(); }

private:
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
    std::unique_ptr<CGraphicalMap> m_GraphicalMap;
};
