#pragma once
// Hand-drawn maps loaded for the map renderer's border tests, with their map
// cache and border manager, a game view that can name a local player, and the
// border bitmap as a picture.

#include "source/map/map_core_fixture.h"

#include "graphics/device/texture_codecs.h"
#include "gamestate/fog_of_war.h"
#include "map/binary_io.h"
#include "map/map_province.h"
#include "map/orv_map_cache.h"
#include "map/province.h"
#include "map/province_template.h"
#include "maprender/border_manager.h"

#include <chrono>
#include <memory>

// A running game seen by local player 1 (or by nobody), with the fog of war on.
class CBorderTestView : public CProvinceGameView
{
public:
    bool IsFogOfWar() const override { return m_FogOfWar; }
    int GetLocalCountryIndex() const override { return m_Player; }
    bool IsGameRunning() const override { return m_Player != 0; }

    int m_Player = 0;
    bool m_FogOfWar = true;
};

class BorderMapTest : public MapCoreTest
{
protected:
    void SetUp() override
    {
        MapCoreTest::SetUp();
        SetProvinceGameView(&m_View);
        m_SavedFogOfWar = g_bFogOfWar;
        g_bFogOfWar = true;
    }

    void TearDown() override
    {
        m_Borders.reset();
        m_MapCache.reset();
        SetProvinceGameView(nullptr);
        g_bFogOfWar = m_SavedFogOfWar;
        MapCoreTest::TearDown();
    }

    // Writes and loads the map and makes its map cache.
    CMap& LoadHandMap(const SHandMap& map)
    {
        m_Borders.reset();
        m_MapCache.reset();
        // A map written over another starts without the other's caches.
        std::error_code error;
        std::filesystem::remove_all(m_User / "map" / "cache", error);
        m_Log.clear();
        WriteMap(map);
        CMap& loaded = Load();
        m_MapCache = std::make_unique<COrvMapCache>(loaded);
        return loaded;
    }

    CBorderManager& MakeBorders()
    {
        m_Borders.reset();
        m_Borders = std::make_unique<CBorderManager>(*m_Map, *m_MapCache);
        return *m_Borders;
    }

    // Replaces corner-flag bytes of the loaded map's cache/map.bin and reads
    // the cache again, for flag combinations the map's own pass never makes.
    struct SCornerFlag
    {
        int m_X;
        int m_Y;
        std::uint8_t m_Flags;
    };
    void SetCornerFlags(const std::vector<SCornerFlag>& flags)
    {
        const std::filesystem::path path = CacheFile("map.bin");
        const std::string text = ReadReal(path);
        ASSERT_GT(text.size(), COrvMapCache::HEADER_SIZE + 8);
        std::vector<std::uint8_t> bytes(text.begin(), text.end() - 4);
        const std::int32_t points = MapBinary::GetInt32(&bytes[COrvMapCache::HEADER_SIZE]);
        const std::size_t grid = COrvMapCache::HEADER_SIZE + 4 + static_cast<std::size_t>(points) * 8;
        for (const SCornerFlag& flag : flags)
            bytes[grid + static_cast<std::size_t>(flag.m_Y * (m_Map->GetWidth() + 1) + flag.m_X)] = flag.m_Flags;
        MapBinary::AppendChecksum(bytes, m_Map->GetStamp());
        WriteReal(path, bytes);
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() + std::chrono::hours(1));
        m_Borders.reset();
        m_MapCache = std::make_unique<COrvMapCache>(*m_Map);
        ASSERT_TRUE(m_MapCache->WasRead());
    }

    // Whether local player 1 sees the province.
    void SetHidden(int id, bool hidden)
    {
        CProvince& province = *m_Map->GetProvince(id);
        if (province.GetIntelLevelCount() < 2)
            province.InitialiseIntelLevels(2);
        province.SetIntelLevel(1, hidden ? 0 : 2);
        province.SetHiddenByFog(hidden ? 1 : 0);
        province.GetTemplate()->SetHiddenByFog(hidden ? 1 : 0);
    }

    // The game's rule and the map's display switch together.
    void SetFogOfWar(bool on)
    {
        m_View.m_FogOfWar = on;
        g_bFogOfWar = on;
    }

    // R x 8 as red, G as green, A x 8 as blue: the border channels as the
    // border strips scale them.
    static std::vector<std::uint8_t> BitmapPicture(const CBorderManager& borders)
    {
        std::vector<std::uint8_t> bgra;
        for (const SBorderTexel& texel : borders.GetBitmap())
        {
            bgra.push_back(static_cast<std::uint8_t>(texel.m_A * 8));
            bgra.push_back(texel.m_G);
            bgra.push_back(static_cast<std::uint8_t>(texel.m_R * 8));
            bgra.push_back(255);
        }
        return bgra;
    }

    CBorderTestView m_View;
    std::unique_ptr<COrvMapCache> m_MapCache;
    std::unique_ptr<CBorderManager> m_Borders;
    bool m_SavedFogOfWar = true;
};
