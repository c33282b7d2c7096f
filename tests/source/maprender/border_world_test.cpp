// The borders of the generated worlds: the border bitmap built and read back,
// the cells and border strips of every quad, the corner lists through
// cache/border_adj.bin and the corner cache, without an error line. The weld
// of every quad of the default world is checked against the plain quadratic
// weld, and the tiny world's bitmap is written as a picture to look at.

#include "tools/worldgen/generated_world_fixture.h"

#include "gamestate/database_load.h"
#include "graphics/device/texture_codecs.h"
#include "map/map.h"
#include "map/orv_map_cache.h"
#include "map/province_template.h"
#include "maprender/border_manager.h"
#include "maprender/province_manager.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace
{
constexpr int QUAD_SIZE = 50;
// 512 x 512 border codes, 14 for each province id.
constexpr int BORDER_TEXTURE_PROVINCE_LIMIT = 18724;

// The weld as the rule reads: every vertex compared with all the later ones.
void QuadraticWeld(std::vector<SBorderStripVertex>& vertices, std::vector<std::uint16_t>& indices)
{
    constexpr int UNASSIGNED = -1;
    constexpr int DROPPED = -2;
    std::vector<int> lookup(vertices.size(), UNASSIGNED);
    for (std::size_t k = 0; k < vertices.size(); ++k)
        if ((vertices[k].m_Colour & 0xFF) == 0 && (vertices[k].m_Colour >> 24) == 0)
            lookup[k] = DROPPED;
    std::vector<SBorderStripVertex> output;
    for (std::size_t k = 0; k < vertices.size(); ++k)
    {
        if (lookup[k] != UNASSIGNED)
            continue;
        const int place = static_cast<int>(output.size());
        output.push_back(vertices[k]);
        lookup[k] = place;
        for (std::size_t later = k + 1; later < vertices.size(); ++later)
        {
            const SBorderStripVertex& a = vertices[k];
            const SBorderStripVertex& b = vertices[later];
            if (lookup[later] == UNASSIGNED && a.m_X == b.m_X && a.m_Y == b.m_Y && a.m_CodeLow == b.m_CodeLow &&
                a.m_CodeHigh == b.m_CodeHigh && a.m_Colour == b.m_Colour && a.m_U == b.m_U && a.m_V == b.m_V)
                lookup[later] = place;
        }
    }
    vertices = output;
    std::vector<std::uint16_t> kept;
    for (std::size_t t = 0; t + 3 <= indices.size(); t += 3)
    {
        const int a = lookup[indices[t]];
        const int b = lookup[indices[t + 1]];
        const int c = lookup[indices[t + 2]];
        if (a < 0 || b < 0 || c < 0 || a == b || b == c || a == c)
            continue;
        kept.insert(kept.end(), {static_cast<std::uint16_t>(a), static_cast<std::uint16_t>(b),
                                 static_cast<std::uint16_t>(c)});
    }
    indices = kept;
}

bool SameVertices(const std::vector<SBorderStripVertex>& a, const std::vector<SBorderStripVertex>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(SBorderStripVertex)) == 0);
}
} // namespace

class BorderWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        if (HasFatalFailure())
            return;
        m_User = MakeTemporaryFolder("border_world_user");
        ASSERT_FALSE(m_User.empty());
        ASSERT_TRUE(SeedMapCaches(GetParam(), m_User));
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
        LoadDatabasesBeforeMap();
        m_Map.reset(CMap::CreateMap(nullptr));
        ASSERT_TRUE(m_Map->IsLoaded());
        // As after the renderer's first world build: the map's caches are
        // current, so that the border bitmap's cache is read once written.
        if (m_Map->IsStale())
        {
            ASSERT_TRUE(m_Map->WriteTimeStamp());
            m_Map.reset(CMap::CreateMap(nullptr));
            ASSERT_FALSE(m_Map->IsStale());
        }
        m_Log.clear();
    }

    void TearDown() override
    {
        m_Map.reset();
        UnloadDatabases();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
        std::error_code error;
        if (!m_User.empty())
            std::filesystem::remove_all(m_User, error);
    }

    std::filesystem::path m_User;
    std::unique_ptr<CMap> m_Map;
};

TEST_P(BorderWorldTest, BordersAndCornersBuildAndReadBack)
{
    const CMap& map = *m_Map;
    const COrvMapCache mapCache(map);
    auto borders = std::make_unique<CBorderManager>(map, mapCache);
    EXPECT_FALSE(borders->WasRead());
    if (GetParam() == EWorldSize::LARGE)
        EXPECT_LE(map.GetMaxProvinces(), BORDER_TEXTURE_PROVINCE_LIMIT);

    // Every land pixel, grouped by province, and the provinces by quad.
    const int width = map.GetWidth();
    const int height = map.GetHeight();
    std::vector<std::vector<SCellPixel>> pixels(static_cast<std::size_t>(map.GetMaxProvinces()));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            const int id = map.GetProvinceAtPixel(x, y);
            if (id > 0 && id < map.GetMaxProvinces() && !map.IsSea(id))
                pixels[static_cast<std::size_t>(id)].push_back({x, y});
        }
    const int quadsAcross = width / QUAD_SIZE + 1;
    const int quadsDown = height / QUAD_SIZE + 1;
    std::vector<std::vector<int>> quads(static_cast<std::size_t>(quadsAcross * quadsDown));
    for (int id = 1; id < map.GetMaxProvinces(); ++id)
    {
        const CProvinceTemplate* province = map.GetProvinceTemplate(id);
        if (province == nullptr || pixels[static_cast<std::size_t>(id)].empty())
            continue;
        const int column = std::clamp(province->GetCentreX() / QUAD_SIZE, 0, quadsAcross - 1);
        const int row = std::clamp(province->GetCentreY() / QUAD_SIZE, 0, quadsDown - 1);
        quads[static_cast<std::size_t>(row * quadsAcross + column)].push_back(id);
    }

    CProvinceManager manager(map, mapCache, borders.get());
    std::size_t stripVertices = 0;
    for (std::size_t q = 0; q < quads.size(); ++q)
    {
        if (quads[q].empty())
            continue;
        const int quadCentreX = static_cast<int>(q) % quadsAcross * QUAD_SIZE + QUAD_SIZE / 2;
        const int quadCentreY = static_cast<int>(q) / quadsAcross * QUAD_SIZE + QUAD_SIZE / 2;
        manager.ClearProvinceSlots();
        SQuadCellBuild build;
        for (const int id : quads[q])
        {
            const CProvinceTemplate& province = *map.GetProvinceTemplate(id);
            const int originX = province.GetCentreX();
            const int originY = province.GetCentreY();
            CQuadBuildRecord record;
            record.m_ProvinceId = id;
            record.m_OffsetX = static_cast<float>(originX) - static_cast<float>(quadCentreX);
            record.m_OffsetY = static_cast<float>(originY) - static_cast<float>(quadCentreY);
            for (const SCellPixel& pixel : pixels[static_cast<std::size_t>(id)])
                manager.AddPixelCells(record, pixel.m_X - originX, pixel.m_Y - originY, originX, originY);
            const std::size_t before = build.m_BorderVertices.size();
            manager.BuildProvinceCells(record, build);
            for (std::size_t v = before; v < build.m_BorderVertices.size(); ++v)
            {
                // A province's codes stay in its own block of 14 (or the one
                // before, for a neighbour missing from its adjacencies).
                const SBorderStripVertex& vertex = build.m_BorderVertices[v];
                const int code = vertex.m_CodeHigh * CProvinceManager::BORDER_CODE_TABLE_WIDTH + vertex.m_CodeLow;
                ASSERT_GE(code, id * 14 - 1) << "province " << id;
                ASSERT_LT(code, (id + 1) * 14) << "province " << id;
            }
        }
        stripVertices += build.m_BorderVertices.size();
        if (GetParam() == EWorldSize::DEFAULT)
        {
            std::vector<SBorderStripVertex> plainVertices = build.m_BorderVertices;
            std::vector<std::uint16_t> plainIndices = build.m_BorderIndices;
            QuadraticWeld(plainVertices, plainIndices);
            WeldBorderVertices(build.m_BorderVertices, build.m_BorderIndices);
            ASSERT_TRUE(SameVertices(build.m_BorderVertices, plainVertices)) << "quad " << q;
            ASSERT_EQ(build.m_BorderIndices, plainIndices) << "quad " << q;
        }
    }
    EXPECT_GT(stripVertices, 0u);

    // The corner lists through their cache file.
    std::size_t corners = 0;
    for (const std::vector<SCornerPoint>& list : manager.GetCornerLists())
        corners += list.size();
    EXPECT_GT(corners, 0u);
    ASSERT_TRUE(manager.WriteBorderAdjacency());
    CProvinceManager reread(map, mapCache, nullptr);
    ASSERT_TRUE(reread.ReadBorderAdjacency());
    EXPECT_EQ(reread.GetCornerLists(), manager.GetCornerLists());

    // The bitmap from its cache file, then the corner cache.
    {
        const CBorderManager again(map, mapCache);
        EXPECT_TRUE(again.WasRead());
        EXPECT_EQ(again.GetBitmap(), borders->GetBitmap());
    }
    if (GetParam() == EWorldSize::TINY)
    {
        // For a person to look at: R x 8 red, G green, A x 8 blue.
        std::vector<std::uint8_t> bgra;
        for (const SBorderTexel& texel : borders->GetBitmap())
            bgra.insert(bgra.end(), {static_cast<std::uint8_t>(texel.m_A * 8), texel.m_G,
                                     static_cast<std::uint8_t>(texel.m_R * 8), 255});
        const std::vector<std::uint8_t> png =
            CTextureCodecs::WritePng(bgra.data(), borders->GetBitmapWidth(), borders->GetBitmapHeight());
        std::ofstream("border_bitmap_tiny.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    }
    borders->BuildCornerCache(reread.GetCornerLists());
    EXPECT_FALSE(borders->HasBitmap());
    EXPECT_GT(borders->GetCornerTexels().size(), corners / 2);
    borders->RefreshCorners(CBorderManager::REFRESH_CONTROLLERS | CBorderManager::REFRESH_FOG);
    borders->FixCornerDiagonals();
    borders->LinkCornerDiagonals();
    // Every province of the generated worlds has its own code for each of its
    // borders and corners: no province logs that it runs out of them.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

INSTANTIATE_TEST_SUITE_P(Sizes, BorderWorldTest,
                         ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT, EWorldSize::LARGE), WorldSizeTestName);
