// The terrain textures of the map folder with the terrain tables, and the
// reload of the map's textures and effects.

#include "maprender/province_manager.h"

#include "maprender/beach_manager.h"
#include "maprender/river_manager.h"

#include "graphics/device/device.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "map/map.h"
#include "map/map_terrain.h"
#include "map/terrain.h"
#include "platform/log.h"

namespace
{
// In the order of ETerrainTexture.
constexpr const char* TERRAIN_TEXTURE_FILES[TERRAIN_TEXTURE_COUNT] = {
    "/terrain/base.dds",        "/terrain/colormap.dds",     "/terrain/colormap_political.dds",
    "/terrain/stripes.dds",     "/terrain/colormap_water.dds", "/terrain/terrainalpha.tga",
    "/terrain/noise-2d.dds",    "/terrain/water_blur_20_pixels_tilable.dds", "/terrain/water.dds",
    "/terrain/test_noise.dds",  "/terrain/noise_test2.dds",
};
} // namespace

// The textures come first because the colour map's size is read from its slot further down. A slot
// number below zero counts as no texture here and in ReloadShaders, so one absent file does not
// stop the rest of the set-up.
void CProvinceManager::CreateTerrainTextures()
{
    for (int k = 0; k < TERRAIN_TEXTURE_COUNT; ++k)
        m_TerrainTextures[static_cast<std::size_t>(k)] = LoadMapTexture(TERRAIN_TEXTURE_FILES[k]);
    // Both sizes stay zero when there is no graphics object or the colour map has no slot, so zero
    // stands for an unknown size.
    m_ColorMapWidth = 0;
    m_ColorMapHeight = 0;
    const int colorMap = m_TerrainTextures[TERRAIN_COLOR_MAP];
    if (m_pGraphics != nullptr && colorMap >= 0)
    {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        m_pGraphics->GetTextureHandler().GetTextureSize(colorMap, width, height);
        m_ColorMapWidth = static_cast<int>(width);
        m_ColorMapHeight = static_cast<int>(height);
    }
    // The table turns a terrain colour into the index of its look. Colours that no look lists keep
    // 0, which is also the first look's index, and when two looks list the same colour the later
    // one wins. With look 0 listing 3 and 4 and look 1 listing 4, colour 3 gives 0 and colour 4
    // gives 1.
    m_TerrainColorTable.fill(0);
    m_TerrainTypeSlots.clear();
    const std::vector<CTerrainGraphical*> looks = m_Map.GetMapTerrain().GetUsedTerrainGraphicals();
    for (std::size_t k = 0; k < looks.size(); ++k)
    {
        for (const int colour : looks[k]->GetColors())
            if (colour >= 0 && colour < static_cast<int>(m_TerrainColorTable.size()))
                m_TerrainColorTable[static_cast<std::size_t>(colour)] = static_cast<int>(k);
        m_TerrainTypeSlots.push_back(-1);
    }
    // One entry is pushed per tree type whatever the load returns, because DrawTrees takes the
    // index in this list as the tree type.
    m_TreeTextures.clear();
    for (const CTree& tree : m_Map.GetMapTerrain().GetTreeTypes())
        m_TreeTextures.push_back(LoadMapTexture("/" + tree.GetTexture()));
}

// Slot numbers are kept and only the content behind them is reloaded. The handles of an effect
// must be read after its own ReloadEffect, so every ReadEffectHandles call below comes later than
// the matching reload.
void CProvinceManager::ReloadShaders()
{
    if (m_pGraphics == nullptr || m_pDevice == nullptr)
        return;
    CTextureHandler& textures = m_pGraphics->GetTextureHandler();
    CEffectHandler& effects = m_pGraphics->GetEffectHandler();
    const auto reload = [&textures](int slot) {
        if (slot >= 0)
            textures.ReloadTexture(slot);
    };
    for (const int slot : m_TerrainSheetTextures)
        reload(slot);
    for (const int slot : m_BorderTextures)
        reload(slot);
    for (const ETerrainTexture k : {TERRAIN_TEST_NOISE, TERRAIN_NOISE_TEST2, TERRAIN_COLOR_MAP})
        reload(m_TerrainTextures[k]);
    // The size is taken after the colour map's reload because the new file may have other
    // dimensions. Without a slot it falls back to zero, as in CreateTerrainTextures.
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    if (m_TerrainTextures[TERRAIN_COLOR_MAP] >= 0)
        textures.GetTextureSize(m_TerrainTextures[TERRAIN_COLOR_MAP], width, height);
    m_ColorMapWidth = static_cast<int>(width);
    m_ColorMapHeight = static_cast<int>(height);
    for (const ETerrainTexture k : {TERRAIN_BASE, TERRAIN_COLOR_MAP, TERRAIN_STRIPES, TERRAIN_WATER_COLOR_MAP,
                                    TERRAIN_ALPHA, TERRAIN_NOISE_2D, TERRAIN_WATER_BLUR, TERRAIN_WATER})
        reload(m_TerrainTextures[k]);
    const std::vector<SMapEffectEntry>& entries = GetMapEffectEntries();
    // A failed reload keeps the old effect; the handles follow whatever the
    // handler then holds.
    effects.ReloadEffect(entries[MAP_EFFECT_TERRAIN].m_Name, *m_pDevice);
    effects.ReloadEffect(entries[MAP_EFFECT_WATER].m_Name, *m_pDevice);
    reload(m_SeaNormalTexture);
    reload(m_TerrainTextures[TERRAIN_POLITICAL_COLOR_MAP]);
    effects.ReloadEffect(entries[MAP_EFFECT_TERRA_INCOGNITA].m_Name, *m_pDevice);
    ReadEffectHandles(MAP_EFFECT_TERRA_INCOGNITA);
    if (m_BeachesEnabled && m_pBeachManager != nullptr)
        m_pBeachManager->ReloadShaders();
    ReadEffectHandles(MAP_EFFECT_TERRAIN);
    effects.ReloadEffect(entries[MAP_EFFECT_BORDERS].m_Name, *m_pDevice);
    ReadEffectHandles(MAP_EFFECT_BORDERS);
    ReadEffectHandles(MAP_EFFECT_WATER);
    if (m_pRiverManager != nullptr)
        m_pRiverManager->ReloadEffect();
    // The weather billboards reload theirs with their issue.
    LOG(LOG_CATEGORY_SETUP) << "Map shaders and textures reloaded" << std::endl;
}
