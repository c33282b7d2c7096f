// The generated worlds build their 3-D map through the graphical map on a
// recording device, with the interface's types read as at start-up, and log
// no error line; a province's name text moved away goes back to its
// template's placement.

#include "tools/worldgen/generated_world_fixture.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/interface_types.h"
#include "gamestate/database_load.h"
#include "graphics/device/recording_device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/light_object.h"
#include "map/map.h"
#include "map/province_template.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/views_texture_manager.h"
#include "maprender/beach_manager.h"
#include "maprender/province_manager.h"
#include "maprender/province_types.h"
#include "maprender/river_manager.h"
#include "rules/directory_settings.h"
#include "text/text_database.h"
#include "text/text_format.h"

// Takes a generated world through the start-up steps of the map and checks what the graphical map
// makes of it, once per world size. SetUp works in a fixed order: caches are seeded into a
// temporary user folder, the folder is mounted for writing, then texts, databases, the CMap and
// the graphics object follow. Each test builds its own CGraphicalMap from m_Graphics and m_Map as
// a local, so it is gone before TearDown releases them. The log is emptied at the end of SetUp, so
// later checks see only lines caused by the test itself.
class WorldBuildWorldTest : public GeneratedWorldTest
{
protected:
    void SetUp() override
    {
        GeneratedWorldTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // steps below would run on a half-made fixture.
        if (HasFatalFailure())
            return;
        m_User = MakeTemporaryFolder("world_build_user");
        ASSERT_FALSE(m_User.empty());
        ASSERT_TRUE(SeedMapCaches(GetParam(), m_User));
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(m_User.string()));
        CTextDatabase::Load(CDirectorySettings::Get().GetTextTableFolders(), CTextFormat::LANGUAGE_ENGLISH);
        LoadDatabasesBeforeMap();
        m_Map.reset(CMap::CreateMap(nullptr));
        ASSERT_TRUE(m_Map->IsLoaded());
        m_Settings.SetFullScreen(false);
        // The factory gives a fresh recording device for each call, with the presentation
        // parameters passed on unchanged.
        m_Graphics = std::make_unique<COrvGraphics>(nullptr, m_Settings, [](const SPresentParameters& parameters, int) {
            return std::unique_ptr<CDevice>(new CRecordingDevice(parameters));
        });
        ReadInterfaceTypes(*m_Graphics);
        m_Log.clear();
    }

    void TearDown() override
    {
        // Released in the reverse order of SetUp: the graphics object, then the map, then the
        // databases loaded before it.
        m_Graphics.reset();
        m_Map.reset();
        UnloadDatabases();
        CTextDatabase::SetInstance(nullptr);
        GeneratedWorldTest::TearDown();
        std::error_code error;
        // The folder name is still empty when the base SetUp failed. With the error code overload
        // a failed delete throws nothing and is ignored.
        if (!m_User.empty())
            std::filesystem::remove_all(m_User, error);
    }

    std::filesystem::path m_User;
    std::unique_ptr<CMap> m_Map;
    CGraphicsSettings m_Settings{1024, 768};
    std::unique_ptr<CGraphics> m_Graphics;
};

TEST_P(WorldBuildWorldTest, BuildsWithoutAnErrorLine)
{
    {
        CGraphicalMap map(*m_Graphics, *m_Map, nullptr);
        const CProvinceManager& manager = map.GetProvinceManager();
        EXPECT_EQ(static_cast<int>(manager.GetProvinceEntries().size()), m_Map->GetMaxProvinces());
        ASSERT_NE(manager.GetMapLight(), nullptr);
        EXPECT_EQ(manager.GetMapLight()->GetLight().m_Type, LIGHT_DIRECTIONAL);
        for (int e = 0; e < MAP_EFFECT_COUNT; ++e)
            EXPECT_NE(manager.GetEffect(static_cast<EMapEffect>(e)).m_pEffect, nullptr) << e;
        for (const int slot : manager.GetTerrainSheetTextures())
            EXPECT_GE(slot, 0);
        EXPECT_GT(manager.GetQuadCount(), 0);
        EXPECT_NE(manager.GetViewsTextureManager()->GetFogOfWarTexture(), nullptr);
        // The world's rivers, surf and forests.
        ASSERT_NE(manager.GetRiverManager(), nullptr);
        EXPECT_GT(manager.GetRiverManager()->GetRiverCount(), 0);
        // Counts the quads whose wave mesh has vertices. A quad without surf may have an empty
        // mesh, so one filled quad is enough.
        int waveMeshes = 0;
        for (int q = 0; q < manager.GetQuadCount(); ++q)
            waveMeshes += manager.GetBeachManager()->GetWaveMesh(q).GetVertexCount() > 0 ? 1 : 0;
        EXPECT_GT(waveMeshes, 0);
        EXPECT_GT(manager.GetMaxTreesPerQuad(), 0);
        // A frame over the middle of the map finds quads in view.
        map.GetCamera().m_X = static_cast<float>(m_Map->GetWidth()) / 2.0f;
        map.GetCamera().m_Z = static_cast<float>(m_Map->GetHeight()) / 2.0f;
        map.GetCamera().m_Height = 500.0f;
        // The camera fields are written directly, so the visible quads are read only after this
        // update has run with the new position.
        map.Update();
        EXPECT_FALSE(manager.GetVisibleQuads().empty());
    }
    // The inner block has already destroyed the map, so error lines logged during its teardown
    // count as well as those from building.
    EXPECT_EQ(ErrorLines(), std::vector<std::string>());
}

TEST_P(WorldBuildWorldTest, AMovedNameTextGoesBackToItsTemplatePlacement)
{
    CGraphicalMap map(*m_Graphics, *m_Map, nullptr);
    CProvinceManager& manager = map.GetProvinceManager();
    map.GetCamera().m_X = static_cast<float>(m_Map->GetWidth()) / 2.0f;
    map.GetCamera().m_Z = static_cast<float>(m_Map->GetHeight()) / 2.0f;
    map.GetCamera().m_Height = 100.0f;
    map.Update();
    manager.UpdateProvinceTexts(10.0);
    // A land province's text that holds a slot, and the centre of its quad.
    const SProvinceText* text = nullptr;
    float quadX = 0.0f;
    float quadZ = 0.0f;
    // Both loops test for a found text: the outer one stops at the next quad, while the inner one
    // runs on without replacing the first match.
    for (int q = 0; q < manager.GetQuadCount() && text == nullptr; ++q)
        for (const auto& candidate : manager.GetQuads()[static_cast<std::size_t>(q)].m_Texts)
            if (candidate->m_Slot >= 0 && !candidate->m_Sea && text == nullptr)
            {
                // Borrowed from the quad's list and read again after each change below, so the
                // placement calls must alter this same object.
                text = candidate.get();
                // The quad index runs row by row. With 4 quads across, q = 6 is column 6 % 4 = 2
                // and row 6 / 4 = 1, and half a quad is added to reach the centre.
                quadX = static_cast<float>((q % manager.GetQuadsAcross()) * CProvinceManager::QUAD_SIZE +
                                           CProvinceManager::QUAD_SIZE / 2);
                quadZ = static_cast<float>((q / manager.GetQuadsAcross()) * CProvinceManager::QUAD_SIZE +
                                           CProvinceManager::QUAD_SIZE / 2);
            }
    ASSERT_NE(text, nullptr);
    const CProvinceTemplate& definition = *m_Map->GetProvinceTemplate(text->m_ProvinceId);
    const CProvincePosition& placement = definition.GetPosition();
    // If the template already had this rotation, the angle check after the reset would pass
    // without anything being restored.
    ASSERT_NE(placement.GetTextRotation(), 0.25f);

    manager.SetProvinceTextPlacement(text->m_ProvinceId, CMapPoint(quadX + 3.0f, quadZ - 4.0f), 0.25f, 3.0f);
    ASSERT_FLOAT_EQ(text->m_Angle, 0.25f);
    // The time moves on from 10.0 to 11.0, and the moved text must still hold a slot, so that the
    // reset is tried on a text in use.
    manager.UpdateProvinceTexts(11.0);
    ASSERT_GE(text->m_Slot, 0);
    map.ResetNamePlacement(text->m_ProvinceId);
    // The text keeps its position relative to the quad centre, the template in map coordinates.
    // With a centre at 96 and a template position of 100, m_X must be 4.
    EXPECT_FLOAT_EQ(text->m_X, placement.GetTextPosition().GetX() - quadX);
    EXPECT_FLOAT_EQ(text->m_Z, placement.GetTextPosition().GetY() - quadZ);
    EXPECT_FLOAT_EQ(text->m_Angle, placement.GetTextRotation());
    EXPECT_FLOAT_EQ(text->m_Size, placement.GetTextScale());
    // A province without a template changes nothing.
    map.ResetNamePlacement(-1);
    // One past the last province entry, as -1 is one before the first; both calls merely have to
    // return.
    map.ResetNamePlacement(m_Map->GetMaxProvinces());
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldBuildWorldTest, ::testing::Values(EWorldSize::TINY, EWorldSize::DEFAULT),
                         WorldSizeTestName);
