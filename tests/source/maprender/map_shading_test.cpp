// The map passes on the recording device: the order in which a frame runs
// them, the techniques they choose, the states they leave behind, the values
// they hand their effects, and a missing technique.

#include "world_fixture.h"

#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/texture_handler.h"
#include "map/map.h"
#include "map/map_terrain.h"
#include "map/terrain.h"

#include <algorithm>

// The level behaves as the one-based position of the last list entry strictly below the height,
// and 0 when there is none. In an ascending list that equals the number of heights below: 400
// against {200, 400, 600} gives 1, as 400 itself is not below. The unsorted row {600, 200} at 300
// tells the two apart: one height lies below, yet the level is 2, because 200 stands second.
TEST(MapShading, LevelsCountTheHeightsStrictlyBelow)
{
    const struct
    {
        std::vector<int> m_Heights;
        float m_Height;
        int m_Level;
    } cases[] = {
        {{}, 1000.0f, 0},          {{500}, 500.0f, 0},         {{500}, 500.5f, 1},
        {{200, 400, 600}, 400.0f, 1}, {{200, 400, 600}, 999.0f, 3}, {{600, 200}, 300.0f, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CProvinceManager::ComputeLevel(c.m_Heights, c.m_Height), c.m_Level) << c.m_Height;
}

// Folded times run from 0 down to -100. A positive multiple of 100 lands on -100 and not on 0, and
// the next step starts again near zero: 100 gives -100, 100.5 gives -0.5, 250 gives -50. The row
// at 1.0e12 + 25 needs the folding done in double, since a float of that size cannot hold the 25.
TEST(MapShading, TimeFoldsIntoTheLastHundredSeconds)
{
    const struct
    {
        double m_Seconds;
        float m_Folded;
    } cases[] = {{0.0, 0.0f}, {30.0, -30.0f}, {100.0, -100.0f}, {100.5, -0.5f}, {200.0, -100.0f},
                 {250.0, -50.0f}, {1.0e12 + 25.0, -25.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(CProvinceManager::FoldTime(c.m_Seconds), c.m_Folded, 1e-3) << c.m_Seconds;
}

// Adds generated render files to the province world and gives the tests a camera, a frame helper
// and access to the shared map options. Tests call Build or BuildWorld first, then Frame, and may
// then repeat single passes and read back what these left in the effects and on the device.
class MapShadingTest : public ProvinceWorldTest
{
protected:
    void SetUp() override
    {
        ProvinceWorldTest::SetUp();
        for (const SGeneratedFile& file : BuildMapRenderFiles(1, 1))
            WriteReal(m_Base / file.m_Path, file.m_Bytes);
        // The options belong to the settings singleton and outlive a test, so the value found here
        // is put back in TearDown.
        m_SavedSimpleWater = Options().m_SimpleWater;
    }

    void TearDown() override
    {
        Options().m_SimpleWater = m_SavedSimpleWater;
        ProvinceWorldTest::TearDown();
    }

    static CMapRenderingOptions& Options() { return CSettings::GetInstance().GetMapRenderingOptions(); }

    // The small map with one sheet height and one border height at 300.
    CProvinceManager& Build()
    {
        // With a single limit at 300 in each list there are two levels: heights up to and
        // including 300 give level 0, greater ones level 1. The tests use 200 and 400 to stand on
        // either side.
        return BuildWorld(SmallMap("terrain_sheet_heights = { 300 }\nborder_heights = { 300 }\n"));
    }

    // A frame at the height over the map's middle; the passes can then run
    // one by one.
    void Frame(float height)
    {
        m_Camera.m_X = 10.0f;
        m_Camera.m_Z = 6.0f;
        m_Camera.m_Height = height;
        m_Camera.ApplyHeight();
        m_Manager->UpdateMap(m_Camera, m_Camera, false);
        // Cleared between update and draw, so that the records hold the draw calls of this frame
        // without the uploads or draws of earlier work.
        m_Recording->ClearRecords();
        m_Manager->Draw(m_Camera, m_Camera);
    }

    // Reads the technique last set on the effect. Terrain and coast share MAP_EFFECT_TERRAIN, so
    // it has to be asked straight after the pass in question, before another pass replaces the
    // technique.
    std::string TechniqueOf(EMapEffect effect) const
    {
        const CShaderEffect* shader = m_Manager->GetEffect(effect).m_pEffect;
        return shader->GetTechniqueName(shader->GetCurrentTechnique());
    }

    CDevice& Device() const { return *m_Graphics->GetDevice(); }

    CMapCamera m_Camera{SCREEN_WIDTH, SCREEN_HEIGHT};
    bool m_SavedSimpleWater = false;
};

TEST_F(MapShadingTest, AFrameRunsThePassesInOrderAndLeavesTheDeviceAsAgreed)
{
    Build();
    m_Manager->SetRevealedProvinces(nullptr);
    Frame(200.0f);
    // Each draw by its kind: land (8-byte vertices, indexed), coast and
    // borders (12-byte), the three sheets from memory.
    std::vector<std::string> kinds;
    std::string stride;
    for (const std::string& record : m_Recording->GetRecords())
    {
        // rfind with position 0 is a prefix test. The last word of a stream record is the vertex
        // stride; it is remembered because the draw record that follows is sorted by it.
        if (record.rfind("STREAM 0", 0) == 0)
            stride = record.substr(record.rfind(' ') + 1);
        else if (record.rfind("DRAWUP", 0) == 0)
            kinds.push_back("sheet");
        else if (record.rfind("DRAW indexed", 0) == 0)
            kinds.push_back(stride == "8" ? "8" : "12");
        else
            continue;
        // Runs of equal kinds shrink to one entry, so the number of quads drawn does not matter:
        // 8, 8, 12, 12, sheet, sheet, sheet becomes 8, 12, sheet.
        if (kinds.size() > 1 && kinds.back() == kinds[kinds.size() - 2])
            kinds.pop_back();
    }
    // Water-border strips, where the map has any, come last.
    if (kinds.size() == 4u)
        EXPECT_EQ(kinds.back(), "8");
    // The minimum keeps a short list short; a plain resize to 3 would pad it with empty strings. A
    // fourth kind, checked above, is dropped.
    kinds.resize(std::min<std::size_t>(kinds.size(), 3u));
    EXPECT_EQ(kinds, (std::vector<std::string>{"8", "12", "sheet"}));
    // The shortened list hides how many sheets there were, so they are counted in the raw records.
    EXPECT_EQ(std::count_if(m_Recording->GetRecords().begin(), m_Recording->GetRecords().end(),
                            [](const std::string& r) { return r.rfind("DRAWUP", 0) == 0; }),
              3);
    EXPECT_EQ(Device().GetRenderState(RS_ZWRITEENABLE), 1u);
    EXPECT_EQ(Device().GetRenderState(RS_ZENABLE), 1u);
    EXPECT_EQ(Device().GetRenderState(RS_ALPHABLENDENABLE), 0u);
    EXPECT_EQ(Device().GetRenderState(RS_ZFUNC), static_cast<std::uint32_t>(CMP_LESSEQUAL));
    EXPECT_EQ(m_Graphics->GetCurrentCamera(), &m_Camera);

    // With terra incognita on its three sheets follow the water's.
    std::vector<std::uint8_t> revealed(4, 1);
    m_Manager->SetRevealedProvinces(&revealed);
    Frame(201.0f);
    // Three sheets of water plus three of terra incognita.
    EXPECT_EQ(std::count_if(m_Recording->GetRecords().begin(), m_Recording->GetRecords().end(),
                            [](const std::string& r) { return r.rfind("DRAWUP", 0) == 0; }),
              6);
    m_Manager->SetRevealedProvinces(nullptr);
}

// In mode 0 terrain and coast keep their graphical technique at either level, while in mode 3 the
// level picks the _Low variants. Terra incognita follows the level alone.
TEST_F(MapShadingTest, TechniquesFollowTheMapModeAndTheLevel)
{
    Build();
    const struct
    {
        int m_Mode;
        float m_Height;
        const char* m_Terrain;
        const char* m_Coast;
        const char* m_TerraIncognita;
    } cases[] = {
        {0, 200.0f, "TerrainShader_Graphical", "BeachShader_Graphical", "TerraIncognitaNear"},
        {0, 400.0f, "TerrainShader_Graphical", "BeachShader_Graphical", "TerraIncognitaFar"},
        {3, 200.0f, "TerrainShader_General", "BeachShader_General", "TerraIncognitaNear"},
        // At the sheet height itself the level is still 0.
        {3, 300.0f, "TerrainShader_General", "BeachShader_General", "TerraIncognitaNear"},
        {3, 300.5f, "TerrainShader_General_Low", "BeachShader_General_Low", "TerraIncognitaFar"},
    };
    for (const auto& c : cases)
    {
        Options().m_MapMode = c.m_Mode;
        Frame(c.m_Height);
        // The pass is run again by itself because the frame has already gone on to the coast,
        // which sets its own technique on the same effect.
        m_Manager->DrawTerrain();
        EXPECT_EQ(TechniqueOf(MAP_EFFECT_TERRAIN), c.m_Terrain) << c.m_Mode << " " << c.m_Height;
        CShaderEffect& terrain = *m_Manager->GetEffect(MAP_EFFECT_TERRAIN).m_pEffect;
        const bool general = c.m_Mode != 0;
        // The mode 0 rows stand first, so no general row of this table has bound tex7 before it is
        // expected to be null. Keep that order when adding rows.
        EXPECT_EQ(terrain.GetTextureParameter("tex7") != nullptr, general) << c.m_Mode;
        const int colorMap = m_Graphics->GetTextureHandler().GetTextureIndex(
            general ? "map/terrain/colormap_political.dds" : "map/terrain/colormap.dds");
        EXPECT_EQ(terrain.GetTextureParameter("tex4"), m_Graphics->GetTextureHandler().GetTexture(colorMap));
        m_Manager->DrawCoast();
        EXPECT_EQ(TechniqueOf(MAP_EFFECT_TERRAIN), c.m_Coast);
        m_Manager->DrawTerraIncognita();
        EXPECT_EQ(TechniqueOf(MAP_EFFECT_TERRA_INCOGNITA), c.m_TerraIncognita);
        // Whatever the technique, the terrain pass leaves its states.
        m_Manager->DrawTerrain();
        EXPECT_EQ(Device().GetRenderState(RS_ALPHABLENDENABLE), 0u);
        EXPECT_EQ(Device().GetRenderState(RS_SRCBLEND), static_cast<std::uint32_t>(BLEND_SRCALPHA));
        EXPECT_EQ(Device().GetRenderState(RS_DESTBLEND), static_cast<std::uint32_t>(BLEND_INVSRCALPHA));
        EXPECT_EQ(Device().GetRenderState(RS_CULLMODE), static_cast<std::uint32_t>(CULL_NONE));
        EXPECT_EQ(Device().GetSamplerState(0, SAMP_MIPMAPLODBIAS), 0u);
    }
}

// Height chooses between Near and Far unless simple water is on, which overrides it. Modes 16, 18
// and 19 add the Color ending and the stripes texture; modes 0 and 3 do neither.
TEST_F(MapShadingTest, WaterTechniquesAndTheirTextures)
{
    Build();
    const struct
    {
        int m_Mode;
        float m_Height;
        bool m_Simple;
        const char* m_Technique;
        bool m_Stripes;
        bool m_Time;
    } cases[] = {
        {0, 200.0f, false, "WaterNear", false, true},
        {0, 400.0f, false, "WaterFar", false, false},
        {16, 200.0f, false, "WaterNearColor", true, true},
        {18, 400.0f, false, "WaterFarColor", true, false},
        {19, 200.0f, true, "WaterSimpleColor", true, false},
        {3, 200.0f, true, "WaterSimple", false, false},
    };
    for (const auto& c : cases)
    {
        Options().m_MapMode = c.m_Mode;
        Options().m_SimpleWater = c.m_Simple;
        Frame(c.m_Height);
        CShaderEffect& water = *m_Manager->GetEffect(MAP_EFFECT_WATER).m_pEffect;
        // Effect parameters keep their values between draws, and Frame has already drawn the
        // water. Clearing the textures and setting Time to a marker of 1.0 shows what the next
        // DrawWater writes itself.
        water.SetTexture("stripes", nullptr);
        water.SetTexture("NormalTex", nullptr);
        water.SetFloat("Time", 1.0f);
        m_Manager->DrawWater();
        EXPECT_EQ(TechniqueOf(MAP_EFFECT_WATER), c.m_Technique) << c.m_Mode << " " << c.m_Height;
        EXPECT_EQ(water.GetTextureParameter("stripes") != nullptr, c.m_Stripes) << c.m_Technique;
        EXPECT_EQ(water.GetTextureParameter("NormalTex") != nullptr, !c.m_Simple) << c.m_Technique;
        const std::vector<float> time = water.GetFloats("Time");
        ASSERT_EQ(time.size(), 1u);
        // Time still at the marker means the pass left it alone, as the Far and Simple techniques
        // do.
        EXPECT_EQ(time[0] != 1.0f, c.m_Time) << c.m_Technique;
        // The bounds are drawn in by half a texel at each end: 0.5 / 64 = 0.0078125 and 1 -
        // 0.0078125 = 0.9921875.
        const std::vector<float> minMax = water.GetFloats("MinMaxUV");
        ASSERT_EQ(minMax.size(), 4u);
        // The generated water colour map is 64 x 64.
        EXPECT_FLOAT_EQ(minMax[0], 0.5f / 64.0f);
        EXPECT_FLOAT_EQ(minMax[2], 1.0f - 0.5f / 64.0f);
        // Blending is still on after this pass alone, whereas a whole frame ends with it off.
        EXPECT_EQ(Device().GetRenderState(RS_ALPHABLENDENABLE), 1u);
        EXPECT_EQ(Device().GetRenderState(RS_CULLMODE), static_cast<std::uint32_t>(CULL_NONE));
    }
}

TEST_F(MapShadingTest, AQuadWithoutOffsetTextureTakesThePreviousQuadsValues)
{
    std::vector<std::string> rows;
    for (int y = 0; y < 20; ++y)
        rows.push_back(std::string(60, '1') + std::string(60, '2'));
    BuildWorld(SHandMap::FromRows(rows, 3));
    Frame(200.0f);
    std::vector<int> drawn;
    // Quads without land triangles are left out, so the last two entries are neighbours in the
    // order in which land is drawn.
    for (const int q : m_Manager->GetVisibleQuads())
        if (m_Manager->GetQuads()[static_cast<std::size_t>(q)].m_LandIndices.GetPrimitiveCount() > 0)
            drawn.push_back(q);
    ASSERT_GE(drawn.size(), 2u);
    SQuad& first = m_Manager->GetQuads()[static_cast<std::size_t>(drawn[drawn.size() - 2])];
    SQuad& last = m_Manager->GetQuads()[static_cast<std::size_t>(drawn.back())];
    // A null texture here would leave nothing to tell the two quads apart by.
    ASSERT_NE(first.m_pTexture, nullptr);
    CBaseTexture* kept = last.m_pTexture;
    // The reference reaches the manager's own quad, so the change is seen by DrawTerrain and lasts
    // until the pointer is put back at the end.
    last.m_pTexture = nullptr;
    m_Manager->DrawTerrain();
    CShaderEffect& terrain = *m_Manager->GetEffect(MAP_EFFECT_TERRAIN).m_pEffect;
    // After the pass the effect holds the values of the last quad that set them. The last quad has
    // no texture and sets none, so texture, offset and size all still come from the one before.
    EXPECT_EQ(terrain.GetTextureParameter("tex1"), first.m_pTexture);
    EXPECT_EQ(terrain.GetFloats("TerrainIndexOffsetX"),
              std::vector<float>{static_cast<float>(first.m_TerrainIndexRect.m_X)});
    EXPECT_EQ(terrain.GetFloats("TerrainIndexSizeY"),
              std::vector<float>{static_cast<float>(first.m_TerrainIndexRect.m_Height)});
    last.m_pTexture = kept;
}

TEST_F(MapShadingTest, APassWithoutItsTechniqueDrawsNothing)
{
    // The terrain effect's file gets the content generated for the water effect, so the terrain
    // techniques cannot be found in it. The reload comes before Build, which looks them up and
    // logs the one error.
    WriteReal(m_Base / "gfx/FX/terrain_2_0.fx", BuildMapEffect("/FX/water.fx"));
    m_Graphics->GetEffectHandler().ReloadEffect("TerrainShader", *m_Graphics->GetDevice());
    Build();
    EXPECT_EQ(LinesOf(LOG_CATEGORY_ERROR).size(), 1u);
    CShaderEffect& terrain = *m_Manager->GetEffect(MAP_EFFECT_TERRAIN).m_pEffect;
    // Taken after Build and before the frame, so that an unchanged count proves the frame never
    // began the terrain effect.
    const int begun = terrain.GetBeginCount();
    Frame(200.0f);
    // Land, coast and borders are skipped; the water still draws its sheets.
    EXPECT_EQ(terrain.GetBeginCount(), begun);
    EXPECT_EQ(std::count_if(m_Recording->GetRecords().begin(), m_Recording->GetRecords().end(),
                            [](const std::string& r) { return r.rfind("DRAWUP", 0) == 0; }),
              3);
    // Drawing adds no further error: the failure is reported at build time and not once per frame.
    EXPECT_EQ(LinesOf(LOG_CATEGORY_ERROR).size(), 1u);
}

TEST_F(MapShadingTest, TerrainTexturesAndTheirReload)
{
    CProvinceManager& manager = Build();
    for (int k = 0; k < TERRAIN_TEXTURE_COUNT; ++k)
        EXPECT_GE(manager.GetTerrainTexture(k), 0) << k;
    // The generated colour map is 64 x 64.
    EXPECT_EQ(manager.GetColorMapWidth(), 64);
    EXPECT_EQ(manager.GetColorMapHeight(), 64);
    // Every terrain-image index of a look names the look's place among the
    // distinct looks.
    const std::vector<CTerrainGraphical*> looks = m_Map->GetMapTerrain().GetUsedTerrainGraphicals();
    EXPECT_EQ(manager.GetTerrainTypeSlots().size(), looks.size());
    // If the look at place 2 had the colours 5 and 9, entries 5 and 9 of the table would both hold
    // 2.
    for (std::size_t k = 0; k < looks.size(); ++k)
        for (const int colour : looks[k]->GetColors())
            EXPECT_EQ(manager.GetTerrainColorTable()[static_cast<std::size_t>(colour)], static_cast<int>(k));

    // A reload takes the effects and every handle again.
    const std::vector<int> techniques = manager.GetEffect(MAP_EFFECT_WATER).m_Techniques;
    manager.ReloadShaders();
    for (int e = 0; e < MAP_EFFECT_COUNT; ++e)
    {
        // Fetched again after the reload instead of being kept from before it, as the reload may
        // replace the effect pointer.
        const SMapEffect& effect = manager.GetEffect(static_cast<EMapEffect>(e));
        ASSERT_NE(effect.m_pEffect, nullptr) << e;
        for (const int technique : effect.m_Techniques)
            EXPECT_GE(technique, 0) << e;
    }
    EXPECT_EQ(manager.GetEffect(MAP_EFFECT_WATER).m_Techniques, techniques);
    EXPECT_EQ(LinesOf(LOG_CATEGORY_ERROR), std::vector<std::string>());
}
