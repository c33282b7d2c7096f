// The map's decorations on hand-drawn worlds: the province name texts with
// their slots, fade and placement; the trees with their rows, heights, pool
// and winter look; the waves' corners and shared index buffer.

#include "world_fixture.h"

#include "graphics/device/device_resources.h"
#include "map/map.h"
#include "map/map_mode.h"
#include "map/map_point.h"
#include "map/map_province.h"
#include "maprender/beach_manager.h"
#include "maprender/river_manager.h"
#include "worldgen/terrain_writer.h"
#include "worldgen/world_map.h"

#include <gtest/gtest.h>

class MapDecorationsTest : public ProvinceWorldTest
{
protected:
    // Land 1 and 2 over sea 3 (as the small map), every pixel woods.
    static SHandMap WoodedMap()
    {
        SHandMap map = SmallMap();
        map.m_Terrain.assign(map.m_Ids.size(), GetTerrainImageIndex(SAMPLE_TERRAIN_WOODS, 0));
        return map;
    }

    void Place(float x, float z, float h)
    {
        m_Camera.m_X = x;
        m_Camera.m_Z = z;
        m_Camera.m_Height = h;
        m_Camera.ApplyHeight();
    }

    // The world of the map with the tree definition's leaf trees at the
    // density given.
    CProvinceManager& BuildWithLeafTrees(const SHandMap& map, const char* density)
    {
        LoadHandMap(map);
        WriteReal(MapFile("trees.txt"), std::string("leaf_tree = {\n\ttexture = \"terrain/leaf_tree.dds\"\n\ttree_density = ") +
                                            density + "\n}\n");
        Load();
        m_Log.clear();
        CProvinceManager& manager = MakeWorldManager();
        manager.BuildWorld();
        return manager;
    }

    static const CProvinceManager::STreeVertex* TreeVertices(const CProvinceManager& manager, int entry)
    {
        const CVertexBuffer* buffer = manager.GetTreeSlotBuffer(entry)->GetVertexBuffer();
        return buffer != nullptr ? reinterpret_cast<const CProvinceManager::STreeVertex*>(buffer->GetData().data())
                                 : nullptr;
    }

    CMapCamera m_Camera{SCREEN_WIDTH, SCREEN_HEIGHT};
};

TEST_F(MapDecorationsTest, TextsStartAtTheirMapPlaceAndFadeInWithTheirSlot)
{
    CProvinceManager& manager = BuildWorld(SmallMap());
    ASSERT_EQ(manager.GetQuads().size(), 1u);
    const auto& texts = manager.GetQuads()[0].m_Texts;
    ASSERT_EQ(texts.size(), 3u);
    for (const auto& text : texts)
    {
        EXPECT_FLOAT_EQ(text->m_Y, CProvinceManager::TEXT_START_HEIGHT);
        EXPECT_EQ(text->m_Slot, -1);
    }
    EXPECT_TRUE(texts[2]->m_Sea);

    // At the close height the frame update leaves the texts alone; the test
    // runs their update on its own clock.
    Place(10.0f, 6.0f, 100.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    EXPECT_EQ(texts[0]->m_Slot, -1);
    manager.UpdateProvinceTexts(10.0);
    ASSERT_EQ(texts[0]->m_Slot, 0);
    EXPECT_EQ(texts[2]->m_Slot, 2);
    const auto& slots = manager.GetTextSlots();
    EXPECT_EQ(slots[0].m_Alpha, 0);
    manager.UpdateProvinceTexts(11.0);
    EXPECT_EQ(slots[0].m_Alpha, 170);
    manager.UpdateProvinceTexts(11.5);
    EXPECT_EQ(slots[0].m_Alpha, 255);
    EXPECT_EQ(CProvinceManager::ComputeTextAlpha(100.0, 10.0), 255);

    // A moved text takes its new place and comes back at once fully opaque.
    manager.SetProvinceTextPlacement(1, CMapPoint(3.0f, 9.0f), 0.5f, 2.0f);
    EXPECT_EQ(texts[0]->m_Slot, -1);
    EXPECT_FLOAT_EQ(texts[0]->m_Y, 0.0f);
    EXPECT_FLOAT_EQ(texts[0]->m_X, 3.0f - 25.0f);
    EXPECT_FLOAT_EQ(texts[0]->m_Angle, 0.5f);
    manager.UpdateProvinceTexts(12.0);
    ASSERT_EQ(texts[0]->m_Slot, 0);
    EXPECT_EQ(slots[0].m_Alpha, 255);
    // Onto land, off the provinces and far off the map: 0.02 (the look-up
    // stays on the map).
    for (const CMapPoint& point : {CMapPoint(2.0f, 2.0f), CMapPoint(18.0f, 2.0f), CMapPoint(1e9f, -1e9f)})
    {
        manager.SetProvinceTextPlacement(2, point, 0.0f, 1.0f);
        EXPECT_FLOAT_EQ(texts[1]->m_Y, 0.02f);
        manager.UpdateProvinceTexts(13.0);
    }
    // Renaming reaches the text; an id no text carries changes nothing.
    manager.SetProvinceText(2, "Renamed");
    manager.SetProvinceText(99, "Nobody");
    EXPECT_EQ(texts[1]->m_Name, "Renamed");
}

TEST_F(MapDecorationsTest, NamesAreCutToFortyNineCharactersOutsideACode)
{
    const std::string fifty(50, 'a');
    EXPECT_EQ(CProvinceManager::CutProvinceName(fifty), fifty);
    EXPECT_EQ(CProvinceManager::CutProvinceName(fifty + "b"), std::string(49, 'a'));
    // A colour code across the 49th character is left out whole.
    const std::string coded = std::string(48, 'a') + "\xA7Y" + "bbbb";
    EXPECT_EQ(CProvinceManager::CutProvinceName(coded), std::string(48, 'a'));
}

TEST_F(MapDecorationsTest, ATextWithoutItsBufferIsLeftAlone)
{
    CProvinceManager& manager = BuildWorld(SmallMap());
    manager.ReleaseTextBuffers();
    Place(10.0f, 6.0f, 60.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    manager.UpdateProvinceTexts(1.0);
    for (const auto& text : manager.GetQuads()[0].m_Texts)
        EXPECT_EQ(text->m_Slot, -1);
    manager.CreateTextBuffers();
    manager.UpdateProvinceTexts(2.0);
    EXPECT_EQ(manager.GetQuads()[0].m_Texts[0]->m_Slot, 0);
}

TEST_F(MapDecorationsTest, TreeLevelsAlphaAndShapes)
{
    // No density: the place in the colour list; a byte outside it counts
    // past its end.
    const std::vector<int> colors = {10, 11, 12, 13, 14};
    for (int byte = 10; byte <= 14; ++byte)
        EXPECT_EQ(CProvinceManager::ComputeTreeLevel(colors, -1, byte), 14 - byte) << byte;
    EXPECT_EQ(CProvinceManager::ComputeTreeLevel(colors, -1, 99), 0);
    EXPECT_EQ(CProvinceManager::ComputeTreeLevel({}, -1, 3), 4);
    EXPECT_EQ(CProvinceManager::ComputeTreeLevel(colors, 2, 10), 2);
    EXPECT_EQ(CProvinceManager::ComputeTreeLevel(colors, 0, 10), 0);
    EXPECT_EQ(CProvinceManager::ComputeTreeLevel(colors, 5, 10), 0);

    EXPECT_EQ(CProvinceManager::ComputeTreeAlpha(400.0f, 400.0f), 31);
    EXPECT_EQ(CProvinceManager::ComputeTreeAlpha(120.0f, 400.0f), 255);
    EXPECT_EQ(CProvinceManager::ComputeTreeAlpha(50.0f, 400.0f), 255);
    EXPECT_LE(CProvinceManager::ComputeTreeAlpha(400.5f, 400.0f), 0);

    const auto shape = CProvinceManager::MakeTreeShape(0.0f);
    EXPECT_FLOAT_EQ(shape[0].m_Z, -1.2f);
    EXPECT_FLOAT_EQ(shape[0].m_U, 0.5f);
    EXPECT_FLOAT_EQ(shape[14].m_V, 0.25f);
    EXPECT_FLOAT_EQ(shape[12].m_Y, 0.05f);
}

TEST_F(MapDecorationsTest, DenseTreesFillEveryCandidateOnLandAndSea)
{
    CProvinceManager& manager = BuildWithLeafTrees(WoodedMap(), "1.0");
    const SQuad& quad = manager.GetQuads()[0];
    // Sixteen columns of provinces, twelve rows; the band without a province
    // grows nothing.
    EXPECT_EQ(quad.m_TreeCount, 16 * 12);
    EXPECT_EQ(manager.GetMaxTreesPerQuad(), 16 * 12);
    EXPECT_EQ(quad.m_TreeProvinces, (std::vector<int>{1, 2, 3}));
    ASSERT_EQ(quad.m_TreePositions.size(), 1u);
    // Province 1's first tree at pixel (0, 0), province 3's at (0, 6).
    EXPECT_FLOAT_EQ(quad.m_TreePositions[0][0][0][0], -25.0f);
    EXPECT_FLOAT_EQ(quad.m_TreePositions[0][0][0][1], 0.02f);
    EXPECT_FLOAT_EQ(quad.m_TreePositions[0][2][0][1], 0.0f);
    EXPECT_FLOAT_EQ(quad.m_TreePositions[0][2][0][2], 6.0f - 25.0f);
    // Woods give their trees row 4 - 2.
    for (const auto& rows : quad.m_TreeRows[0])
        for (const int row : rows)
            EXPECT_EQ(row, 2);
    EXPECT_EQ(manager.GetTreeSlots().size(), 16u);
}

TEST_F(MapDecorationsTest, TwoBuildsGrowTheSameForest)
{
    std::vector<std::array<float, 3>> first;
    for (int run = 0; run < 2; ++run)
    {
        CProvinceManager& manager = BuildWithLeafTrees(WoodedMap(), "0.35");
        std::vector<std::array<float, 3>> positions;
        for (const auto& slot : manager.GetQuads()[0].m_TreePositions[0])
            positions.insert(positions.end(), slot.begin(), slot.end());
        EXPECT_GT(positions.size(), 20u);
        EXPECT_LT(positions.size(), 16u * 12u);
        if (run == 0)
            first = positions;
        else
            EXPECT_EQ(positions, first);
    }
}

TEST_F(MapDecorationsTest, WinterTreesInTheWeatherModeBelowMinusFiveThousand)
{
    CProvinceManager& manager = BuildWithLeafTrees(WoodedMap(), "1.0");
    m_Map->GetProvince(1)->GetWeather().SetTemperature(CFixedPoint::FromRaw(-5001));
    m_Map->GetProvince(2)->GetWeather().SetTemperature(CFixedPoint::FromRaw(-5000));
    m_Map->SetMapMode(MAPMODE_WEATHER);
    Place(10.0f, 6.0f, 60.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    const auto& slots = manager.GetTreeSlots();
    ASSERT_EQ(slots[0].m_Quad, 0);
    const CProvinceManager::STreeVertex* vertices = TreeVertices(manager, 0);
    ASSERT_NE(vertices, nullptr);
    // Province 1's trees come first (eight per row on six rows), then
    // province 2's: the top card's u runs 0.375 to 0.5, plus 0.5 in winter.
    const float cold = vertices[0].m_U;
    const float mild = vertices[16 * 48].m_U;
    EXPECT_FLOAT_EQ(cold - mild, 0.5f);
    EXPECT_FLOAT_EQ(vertices[0].m_V, 0.5f);
    m_Map->SetMapMode(0);
}

TEST_F(MapDecorationsTest, SixteenQuadsHoldTreesAndTheSeventeenthWaits)
{
    // Six quads across, four down, every one wooded land.
    std::vector<std::string> rows(200, std::string(300, '1'));
    SHandMap map = SHandMap::FromRows(rows, 4);
    map.m_Terrain.assign(map.m_Ids.size(), GetTerrainImageIndex(SAMPLE_TERRAIN_WOODS, 0));
    CProvinceManager& manager = BuildWithLeafTrees(map, "0.01");
    Place(150.0f, 100.0f, 99.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    ASSERT_GT(manager.GetVisibleQuads().size(), 16u);
    int held = 0;
    for (const auto& slot : manager.GetTreeSlots())
        held += slot.m_Quad >= 0 ? 1 : 0;
    EXPECT_EQ(held, 16);
    const int seventeenth = manager.GetVisibleQuads()[16];
    for (const auto& slot : manager.GetTreeSlots())
        EXPECT_NE(slot.m_Quad, seventeenth);
}

TEST_F(MapDecorationsTest, WaveCornersTextureRowsAndTechnique)
{
    // Type 0 at the quad centre, both segment ends at (0, -0.5).
    const CWavePixel wave{25, 25, 0, 0.0f, -0.5f, 0.0f, -0.5f};
    const std::vector<SWaveVertex> first = CBeachManager::BuildWaveVertices({wave, wave}, 25, 25);
    ASSERT_EQ(first.size(), 8u);
    EXPECT_EQ(first[0], (SWaveVertex{-1, -1, 0, 0}));
    EXPECT_EQ(first[1], (SWaveVertex{-1, 2, 0, 110}));
    EXPECT_EQ(first[2], (SWaveVertex{1, 2, 110, 110}));
    EXPECT_EQ(first[3], (SWaveVertex{1, -1, 110, 0}));
    EXPECT_EQ(first[5], (SWaveVertex{-1, 2, 0, 100}));
    EXPECT_EQ(first[6], (SWaveVertex{1, 2, 100, 100}));
    // A corner 0.25 from the centre truncates to 0 either way (type 29's
    // last corner at -0.25, 0.25).
    const std::vector<SWaveVertex> quarter = CBeachManager::BuildWaveVertices({{25, 25, 29, 0, 0, 0, 0}}, 25, 25);
    EXPECT_EQ(quarter[3].m_X, 0);
    EXPECT_EQ(quarter[3].m_Z, 0);

    EXPECT_STREQ(CBeachManager::ChooseTechnique(100.0f, {50, 200}), "BeachShaderColor");
    EXPECT_STREQ(CBeachManager::ChooseTechnique(50.0f, {50, 200}), "BeachShader");
    EXPECT_STREQ(CBeachManager::ChooseTechnique(900.0f, {}), "BeachShader");
}

TEST_F(MapDecorationsTest, ALongWaveListGetsItsIndicesAndOneLinePerQuad)
{
    BuildWorld(SmallMap());
    CBeachManager beaches(50, 50, *m_Graphics, 2, 1);
    m_Log.clear();
    for (int k = 0; k < 5003; ++k)
        beaches.AddWavePixel(0, {25, 25, k % 52, 0, 0, 0, 0});
    beaches.AddWavePixel(1, {75, 25, 0, 0, 0, 0, 0});
    EXPECT_EQ(LinesOf(LOG_CATEGORY_ERROR), std::vector<std::string>{"Too many wave pixels 5001"});
    EXPECT_EQ(beaches.GetIndexedWaveQuads(), CBeachManager::MAX_WAVE_PIXELS);
    beaches.CreateWaves();
    EXPECT_EQ(beaches.GetIndexedWaveQuads(), 5003);
    EXPECT_EQ(beaches.GetWaveMesh(0).GetVertexCount(), 4 * 5003);
    EXPECT_EQ(beaches.GetWaveMesh(1).GetVertexCount(), 4);
    // A second manager starts from no list.
    CBeachManager other(50, 50, *m_Graphics, 2, 1);
    EXPECT_EQ(other.GetLargestWaveList(), 0u);
}
