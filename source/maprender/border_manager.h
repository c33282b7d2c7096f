#pragma once
// The border manager: the border bitmap of the map (one texel per map pixel
// telling in which directions and how a border is drawn there, how much fog
// lies on it and how a diagonal coast step cuts it), read from
// cache/border_bitmap.bin or built from the map, the water-border strips made
// from it, and the compact corner cache that keeps the texels at and around
// the province corners once the full bitmap is gone. While the game runs the
// corner cache follows the controllers and the fog of war.

#include "graphics/lost_device_interface.h"

#include <cstdint>
#include <string>
#include <vector>

class CMap;
class CViewsTextureManager;
class COrvMapCache;

// One texel of the border bitmap, in its stored byte order.
struct SBorderTexel
{
    // The border code: direction bits (1 right, 2 left, 4 below, 8 above),
    // 16 for a region border, or a corner code.
    std::uint8_t m_R = 0;
    // The fog weight: 64 clear, less under the fog, 255 off the map.
    std::uint8_t m_G = 0;
    // The directions in which the neighbour has another controller.
    std::uint8_t m_B = 0;
    // The diagonal code of a coast step.
    std::uint8_t m_A = 0;

    bool operator==(const SBorderTexel&) const = default;
};
static_assert(sizeof(SBorderTexel) == 4, "the border bitmap is stored as four bytes per texel");

// A vertex of a water-border strip: the position relative to the quad
// centre, the texture corner and the texel's R and A.
struct SWaterBorderVertex
{
    std::int16_t m_X = 0;
    std::int16_t m_Z = 0;
    std::uint8_t m_U = 0;
    std::uint8_t m_V = 0;
    std::uint8_t m_R = 0;
    std::uint8_t m_A = 0;

    bool operator==(const SWaterBorderVertex&) const = default;
};
static_assert(sizeof(SWaterBorderVertex) == 8, "water-border vertices are eight bytes");

// A map pixel of a province's corner list.
struct SCornerPoint
{
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;

    bool operator==(const SCornerPoint&) const = default;
};

class CBorderManager : public CLostDeviceInterface
{
public:
    // Direction bits of the border code and of the controller borders.
    static constexpr std::uint8_t DIRECTION_RIGHT = 1;
    static constexpr std::uint8_t DIRECTION_LEFT = 2;
    static constexpr std::uint8_t DIRECTION_BELOW = 4;
    static constexpr std::uint8_t DIRECTION_ABOVE = 8;
    static constexpr std::uint8_t REGION_BORDER = 16;
    // Fog weights.
    static constexpr std::uint8_t FOG_CLEAR = 64;
    static constexpr std::uint8_t FOG_HIDDEN = 40;
    static constexpr std::uint8_t FOG_HIDDEN_NEIGHBOUR_STEP = 10;
    static constexpr std::uint8_t OFF_MAP = 255;
    // The diagonal code's mark of a controller border along the diagonal.
    static constexpr std::uint8_t DIAGONAL_CONTROLLER = 8;
    // RefreshCorners flags.
    static constexpr int REFRESH_CONTROLLERS = 1;
    static constexpr int REFRESH_FOG = 2;
    static constexpr const char* CACHE_NAME = "cache/border_bitmap.bin";

    // Loads or builds the border bitmap of the map; the map cache gives the
    // corner flags of the diagonal coast steps.
    CBorderManager(const CMap& map, const COrvMapCache& mapCache);
    ~CBorderManager() override;
    CBorderManager(const CBorderManager&) = delete;
    CBorderManager& operator=(const CBorderManager&) = delete;

    // Reads cache/border_bitmap.bin when the map's caches are current and the
    // file has exactly the bitmap's size; else builds the bitmap and writes
    // the file.
    void FillBitmap();
    // Whether the last FillBitmap read the file.
    bool WasRead() const { return m_Read; }

    // Bitmap size: one column and one row more than the map.
    int GetBitmapWidth() const { return m_W1; }
    int GetBitmapHeight() const { return m_H1; }
    // Whether the full bitmap is still held (until BuildCornerCache).
    bool HasBitmap() const { return !m_Bitmap.empty(); }
    const std::vector<SBorderTexel>& GetBitmap() const { return m_Bitmap; }
    // The texel of (x, y) while the bitmap is held; an empty texel outside it
    // or once the bitmap is freed.
    SBorderTexel GetTexel(int x, int y) const;

    // The water-border strip of a map rectangle into the staging lists: four
    // vertices and six indices per water texel that carries a border code or
    // a diagonal code. Needs the bitmap.
    void BuildWaterBorderStrip(int x0, int z0, int width, int height);
    const std::vector<SWaterBorderVertex>& GetWaterBorderVertices() const { return m_StagingVertices; }
    const std::vector<std::uint16_t>& GetWaterBorderIndices() const { return m_StagingIndices; }

    // Copies the texels at and around every corner point into the corner
    // cache, then frees the bitmap and sets the refresh-pending flag.
    void BuildCornerCache(const std::vector<std::vector<SCornerPoint>>& cornerLists);
    bool IsRefreshPending() const { return m_RefreshPending; }

    // The corner cache.
    const std::vector<std::int32_t>& GetCornerRowStarts() const { return m_CornerRowStarts; }
    const std::vector<std::int16_t>& GetCornerColumns() const { return m_CornerColumns; }
    const std::vector<std::uint8_t>& GetCornerListedFlags() const { return m_CornerListed; }
    const std::vector<std::int16_t>& GetCornerNeighbourPairs() const { return m_CornerNeighbourPairs; }
    const std::vector<SBorderTexel>& GetCornerTexels() const { return m_CornerTexels; }
    // The corner-cache entry of a map pixel, -1 when it has none.
    int FindCornerEntry(int x, int y) const;
    // The corner texel of a map pixel, null when it has no entry.
    const SBorderTexel* FindCornerTexel(int x, int y) const;

    // The corner texels' controller borders (REFRESH_CONTROLLERS) and fog
    // weights (REFRESH_FOG), then the diagonal passes, in this order.
    void RefreshCorners(int flags);
    void FixCornerDiagonals();
    void LinkCornerDiagonals();

    // The frame's part: a pending refresh counts down and, at 0, writes the
    // corner texels into the views textures.
    void Update(CViewsTextureManager& viewsTextures);
    // Nothing of the manager lives in the default pool; after a reset the
    // views textures get the corner texels again at the next frame.
    void OnDeviceLost() override {}
    void OnDeviceReset() override;
    // The views textures that a reset refreshes (none: no refresh).
    void SetViewsTextureManager(CViewsTextureManager* viewsTextures) { m_pViewsTextureManager = viewsTextures; }
    int GetRefreshCountdown() const { return m_RefreshCountdown; }
    // Frames from a reset to the refresh.
    static constexpr int RESET_REFRESH_FRAMES = 2;

    // The cache file's path under the map-folder rule.
    static std::string GetCachePath();

private:
    // A corner-cache entry that the refresh passes visit: its number, its
    // place among the listed entries (which owns its neighbour pair) and its
    // pixel.
    struct STouchedEntry
    {
        int m_Entry = 0;
        int m_Ordinal = 0;
        int m_X = 0;
        int m_Y = 0;
    };

    void BuildBitmap();
    bool ReadBitmapFile(const std::string& path);
    void WriteBitmapFile(const std::string& path) const;

    // Neighbour entries of a refreshed corner entry; -1 when there is none.
    int LeftEntry(int entry) const;
    int RightEntry(int entry) const;
    int AboveEntry(const STouchedEntry& touched) const;
    int BelowEntry(const STouchedEntry& touched) const;
    std::uint8_t CornerFlagsAt(int x, int y) const;

    const CMap& m_Map;
    const COrvMapCache& m_MapCache;
    std::vector<SBorderTexel> m_Bitmap;
    int m_W1 = 0;
    int m_H1 = 0;
    int m_W = 0;
    int m_H = 0;
    std::vector<SWaterBorderVertex> m_StagingVertices;
    std::vector<std::uint16_t> m_StagingIndices;
    std::vector<std::int32_t> m_CornerRowStarts;
    std::vector<std::int16_t> m_CornerColumns;
    std::vector<std::uint8_t> m_CornerListed;
    std::vector<std::int16_t> m_CornerNeighbourPairs;
    std::vector<SBorderTexel> m_CornerTexels;
    // The entries the refresh passes visit, with the row of each.
    std::vector<STouchedEntry> m_TouchedEntries;
    bool m_RefreshPending = false;
    int m_RefreshCountdown = 0;
    CViewsTextureManager* m_pViewsTextureManager = nullptr;
    bool m_Read = false;
};
