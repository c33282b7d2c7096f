// The province manager's small services on built hand-drawn maps: the
// visible quad of a province, textures from two folders, and province ids
// past what the views textures hold.

#include "world_fixture.h"

#include "graphics/texture_handler.h"
#include "map/province_template.h"
#include "mapobjects/views_texture_manager.h"

TEST_F(ProvinceWorldTest, VisibleQuadOfAProvince)
{
    // 120 x 10: three quads across; province 1 in the first, 2 in the last.
    std::vector<std::string> rows(10, std::string(50, '1') + std::string(20, '3') + std::string(50, '2'));
    CProvinceManager& manager = BuildWorld(SHandMap::FromRows(rows, 4));
    ASSERT_EQ(manager.GetQuadsAcross(), 3);
    // Low over the first quad: the last one lies out of the window and the
    // view, and is too far from the edge to wrap.
    CMapCamera camera(SCREEN_WIDTH, SCREEN_HEIGHT);
    camera.m_X = 25.0f;
    camera.m_Z = 5.0f;
    camera.m_Height = 50.0f;
    C3dCamera& eye = camera.Get3dCamera();
    eye.SetUp({0.0f, 0.0f, 1.0f});
    eye.SetPosition({0.0f, 30.0f, 0.0f});
    eye.SetLookAt({0.0f, 0.0f, 0.0f});
    manager.UpdateMap(camera, camera, false);
    const std::deque<int>& visible = manager.GetVisibleQuads();
    ASSERT_FALSE(visible.empty());
    const SQuad* first = manager.FindVisibleQuadOfProvince(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, &manager.GetQuads()[0]);
    const bool lastVisible = std::find(visible.begin(), visible.end(), 2) != visible.end();
    EXPECT_EQ(manager.FindVisibleQuadOfProvince(2) != nullptr, lastVisible);
    EXPECT_EQ(manager.FindVisibleQuadOfProvince(99), nullptr);
    // Renaming a province's text changes nothing while there are no texts.
    manager.SetProvinceText(1, "Elsewhere");
}

TEST_F(ProvinceWorldTest, TextureFromThePrimaryFolderFirst)
{
    CProvinceManager& manager = BuildWorld(SmallMap());
    for (const char* folder : {"primary", "fallback"})
        WriteReal(m_Base / folder / "terrain" / "only_here.tga",
                  std::vector<std::uint8_t>(BuildMapRenderFiles(0, 0).back().m_Bytes));
    WriteReal(m_Base / "fallback" / "terrain" / "fallback_only.tga",
              std::vector<std::uint8_t>(BuildMapRenderFiles(0, 0).back().m_Bytes));
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    const int both = manager.LoadTextureWithFallback("/terrain/only_here.tga", "primary", "fallback");
    EXPECT_EQ(both, textures.GetTextureIndex("primary/terrain/only_here.tga"));
    const int fallback = manager.LoadTextureWithFallback("/terrain/fallback_only.tga", "primary", "fallback");
    EXPECT_EQ(fallback, textures.GetTextureIndex("fallback/terrain/fallback_only.tga"));
}

TEST_F(ProvinceWorldTest, IdsPastTheBorderTextureAreRefusedWithOneLine)
{
    const int maxProvinces = CViewsTextureManager::MAX_BORDER_TEXTURE_ID + 3;
    CProvinceManager& manager = BuildWorld(SHandMap::FromRows(std::vector<std::string>(4, "1122"), maxProvinces));
    const std::vector<std::string> errors = LinesOf(LOG_CATEGORY_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("border texture"), std::string::npos);
    // The update stops at the texture's last whole block.
    CViewsTextureManager& views = *manager.GetViewsTextureManager();
    views.UpdateBorderTexture();
    EXPECT_EQ(views.GetBorderTexture()->GetLevelData(0).size(), 512u * 512u * 4u);
}
