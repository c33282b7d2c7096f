#pragma once
// The per-province map textures the map shaders sample: the two map-mode
// colours of every province (one texel per province id), the border data of
// every province (fourteen texels each), the fog of war over the whole map and
// two whole-map pictures of the colours for the water. The textures live in
// the device's default pool: they go before a device reset and are made again
// after it, and a full refresh follows five frames later. Each texture is
// written whole once (again after a reset); later refreshes rewrite only the
// texels of the provinces whose fog, colours or selection changed since, and
// lock nothing when nothing did.

#include "graphics/lost_device_interface.h"
#include "mapobjects/map_texel_index.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

class CBaseTexture;
class CGraphicalProvince;
class CGraphics;
class CMap;
class CProvinceManager;
class CProvinceTemplate;
struct SLockedRect;

class CViewsTextureManager : public CLostDeviceInterface
{
public:
    static constexpr int COLOR_TEXTURE_SIZE = 256;
    static constexpr int BORDER_TEXTURE_SIZE = 512;
    static constexpr int MAP_TEXTURE_SIZE = 1024;
    static constexpr int BORDER_TEXELS_PER_PROVINCE = 14;
    // The largest ids the textures hold.
    static constexpr int MAX_COLOR_TEXTURE_ID = COLOR_TEXTURE_SIZE * COLOR_TEXTURE_SIZE - 1;
    static constexpr int MAX_BORDER_TEXTURE_ID =
        BORDER_TEXTURE_SIZE * BORDER_TEXTURE_SIZE / BORDER_TEXELS_PER_PROVINCE - 1;
    // Frames from a device reset to the full refresh.
    static constexpr int REFRESH_FRAMES = 5;
    // The border texel of an adjacency record: the neighbour has the same
    // controller, or another one.
    static constexpr std::uint32_t SAME_CONTROLLER_TEXEL = 0x000000FF;
    static constexpr std::uint32_t OTHER_CONTROLLER_TEXEL = 0x400000FF;
    // The water pictures where no province is.
    static constexpr std::uint32_t NO_PROVINCE_TEXEL = 0x80808080;
    // Fog samples of a province in play that the player does not see, and
    // how far the full value reaches past the played area.
    static constexpr float FOGGED_SAMPLE = 0.6f;
    static constexpr int FOG_MARGIN = 3;

    // Registers with the graphics object and makes the textures; a refresh
    // is then pending.
    CViewsTextureManager(CProvinceManager& provinceManager, CGraphics& graphics);
    ~CViewsTextureManager() override;
    CViewsTextureManager(const CViewsTextureManager&) = delete;
    CViewsTextureManager& operator=(const CViewsTextureManager&) = delete;

    // Keeps a copy of the list (index = province id, entry 0 unread) and
    // writes the colour textures; in render modes 16, 18 and 19 the water
    // pictures too; the fog with updateFog.
    void RefreshProvinces(const std::vector<CGraphicalProvince*>& provinces, bool updateFog);
    // Drops the kept list (its entries are about to be deleted).
    void ForgetProvinces() { m_Provinces.clear(); }
    void UpdateColorTextures();
    // Only with the full list: one entry per province id of the map.
    void UpdateWaterTextures();
    // The water pictures, then the fog.
    void UpdateFogOfWarTexture();
    // The next refreshes write every texel again.
    void ForgetWrittenTextures()
    {
        m_FogWritten = false;
        m_WaterWritten = false;
        for (SColorTexels& texels : m_ColorTexels)
            texels.Forget();
    }
    void UpdateBorderTexture();
    // The frame's part: counts a pending refresh down and runs it at 0.
    void Tick();

    void OnDeviceLost() override;
    void OnDeviceReset() override;

    // The fog sample of a map pixel's province for the player's view (the
    // first form) or without a player or in the front end: 0 to 1.
    static float FogSample(const CProvinceTemplate* province, int id, bool playerView, int playerIndex,
                           bool fogOfWar, bool nearPlayedArea);

    CBaseTexture* GetTexture1() const { return m_pTexture1; }
    CBaseTexture* GetTexture2() const { return m_pTexture2; }
    CBaseTexture* GetBorderTexture() const { return m_pBorderTexture; }
    CBaseTexture* GetFogOfWarTexture() const { return m_pFOWTexture; }
    CBaseTexture* GetWaterTexture0() const { return m_pWaterTexture0; }
    CBaseTexture* GetWaterTexture1() const { return m_pWaterTexture1; }
    const std::vector<CGraphicalProvince*>& GetProvinces() const { return m_Provinces; }
    bool IsRefreshPending() const { return m_bRefreshPending; }
    int GetRefreshCountdown() const { return m_RefreshCountdown; }

private:
    // The texels a colour texture was last given, by province id.
    struct SColorTexels
    {
        std::vector<std::uint32_t> m_Values;
        std::vector<std::uint8_t> m_Known;
        void Forget() { std::fill(m_Known.begin(), m_Known.end(), std::uint8_t{0}); }
    };
    struct SWaterColours
    {
        std::uint32_t m_Primary = NO_PROVINCE_TEXEL;
        std::uint32_t m_Secondary = NO_PROVINCE_TEXEL;
        bool operator==(const SWaterColours&) const = default;
    };
    // Who looks at the fog.
    struct SFogView
    {
        int m_Player = 0;
        bool m_PlayerView = false;
        bool m_FogOfWar = false;
        bool operator==(const SFogView&) const = default;
    };
    // What a province's pixels give the fog: their sample, and whether it is
    // in play (the margin of the pixels without a province follows it).
    struct SProvinceFog
    {
        float m_Sample = 0.0f;
        bool m_InPlay = false;
    };

    // The texel index of another map forgets what the textures hold.
    void FollowMap(const CMap& map);
    SWaterColours WaterColoursOf(int id) const;
    SWaterColours WaterColoursAt(const CMap& map, int x, int y) const;
    // The provinces whose water colours differ from the ones written; the
    // record takes the new ones.
    std::vector<int> FindChangedWaterColours();
    SFogView CurrentFogView() const;
    SProvinceFog ProvinceFogOf(const CMap& map, int id, const SFogView& view) const;
    void WriteWholeFog(const CMap& map, const SFogView& view, const SLockedRect& locked) const;
    void WriteProvincesFog(const CMap& map, const SFogView& view, const std::vector<int>& provinces,
                           const SLockedRect& locked) const;
    // The A8R8G8B8 texel of the entry's primary or secondary colour in the
    // render mode, the selection raised.
    static std::uint32_t ColorTexelOf(const CGraphicalProvince& entry, bool primary, int mode);
    // The texels that differ from the ones written; false when the texture
    // could not be locked.
    bool WriteColorTexture(CBaseTexture& texture, bool primary);
    // Whether an id-0 pixel lies within the margin of a province in play.
    bool IsNearPlayedArea(const CMap& map, int x, int y) const;
    float SampleFog(const CMap& map, int x, int y, bool playerView, int playerIndex) const;

    CGraphics* m_pGraphics;
    CProvinceManager* m_pProvinceManager;
    CBaseTexture* m_pTexture1 = nullptr;
    CBaseTexture* m_pTexture2 = nullptr;
    CBaseTexture* m_pBorderTexture = nullptr;
    CBaseTexture* m_pFOWTexture = nullptr;
    CBaseTexture* m_pWaterTexture0 = nullptr;
    CBaseTexture* m_pWaterTexture1 = nullptr;
    std::vector<CGraphicalProvince*> m_Provinces;
    bool m_bRefreshPending = false;
    int m_RefreshCountdown = 0;
    // The primary colours' texture, then the secondary's.
    std::array<SColorTexels, 2> m_ColorTexels;
    CMapTexelIndex m_TexelIndex;
    // What the whole-map textures hold, once written whole.
    bool m_WaterWritten = false;
    std::vector<SWaterColours> m_WaterColours;
    bool m_FogWritten = false;
    SFogView m_FogView;
    std::vector<SProvinceFog> m_ProvinceFog;
};
