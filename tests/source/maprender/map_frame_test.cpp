// The map's frame on the recording device: the quads in view with their
// camera-relative matrices and the wrap across the map's edge, terra
// incognita, the province object trees, and the layer visibility of the
// graphical map's groups.

#include "world_fixture.h"

#include "application/graphical_map.h"
#include "maprender/province_collision_object.h"

#include <algorithm>

namespace
{
// 500 x 100 map pixels (11 x 3 quads): ten land provinces of 50 columns
// each, the lower rows sea.
SHandMap WideMap()
{
    std::vector<std::string> rows;
    const std::string ids = "123456789a";
    for (int y = 0; y < 100; ++y)
    {
        std::string row;
        for (int x = 0; x < 500; ++x)
            row += y < 80 ? ids[static_cast<std::size_t>(x / 50)] : 'b';
        rows.push_back(row);
    }
    SHandMap map = SHandMap::FromRows(rows, 12);
    map.m_Sea = {11};
    return map;
}

float TranslationX(const SMatrix& m) { return m.m[3][0]; }
} // namespace

class MapFrameTest : public ProvinceWorldTest
{
protected:
    CProvinceManager& BuildWide()
    {
        CProvinceManager& manager = BuildWorld(WideMap());
        return manager;
    }

    void Place(float x, float z, float h)
    {
        m_Camera.m_X = x;
        m_Camera.m_Z = z;
        m_Camera.m_Height = h;
        m_Camera.ApplyHeight();
    }

    std::vector<int> Visible() const
    {
        return {m_Manager->GetVisibleQuads().begin(), m_Manager->GetVisibleQuads().end()};
    }

    CMapCamera m_Camera{SCREEN_WIDTH, SCREEN_HEIGHT};
};

TEST(MapFrame, WindowHalfWidthFollowsTheHeight)
{
    const struct
    {
        float m_Height;
        int m_G;
    } cases[] = {{50.0f, 72}, {100.0f, 109}, {500.0f, 406}, {1000.0f, 777}};
    for (const auto& c : cases)
        EXPECT_EQ(CProvinceManager::GetWindowHalfWidth(c.m_Height, 50, 1000), c.m_G) << c.m_Height;
    // Heights that leave no range take the narrowest window, never a division by zero.
    EXPECT_EQ(CProvinceManager::GetWindowHalfWidth(500.0f, 300, 300), 35);
}

TEST_F(MapFrameTest, AnUnmovedCameraKeepsTheVisibleQuadsAndMatrices)
{
    CProvinceManager& manager = BuildWide();
    Place(250.0f, 50.0f, 300.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    const std::vector<int> visible = Visible();
    ASSERT_FALSE(visible.empty());
    EXPECT_TRUE(std::is_sorted(visible.begin(), visible.end()));
    EXPECT_EQ(manager.GetQuadsRendered(), static_cast<int>(visible.size()));
    std::vector<SMatrix> matrices;
    for (const SQuad& quad : manager.GetQuads())
        matrices.push_back(quad.m_WorldViewProjection);
    const int passes = manager.GetVisibilityPasses();

    manager.UpdateMap(m_Camera, m_Camera, false);
    EXPECT_EQ(manager.GetVisibilityPasses(), passes);
    EXPECT_EQ(Visible(), visible);
    EXPECT_EQ(manager.GetQuadsRendered(), static_cast<int>(visible.size()));
    for (std::size_t q = 0; q < matrices.size(); ++q)
        EXPECT_EQ(manager.GetQuads()[q].m_WorldViewProjection, matrices[q]) << q;

    // A move of the height alone is a move.
    Place(250.0f, 50.0f, 301.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    EXPECT_EQ(manager.GetVisibilityPasses(), passes + 1);
}

TEST_F(MapFrameTest, QuadsBeyondTheEdgeWrapToTheOtherSide)
{
    CProvinceManager& manager = BuildWide();
    const float w = 500.0f;
    // G = 406 at h = 500: the right-edge column (centre 525) lies beyond
    // (W - G) - 80 of a camera at x = 10 and is drawn left of it.
    Place(10.0f, 50.0f, 500.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    const int across = manager.GetQuadsAcross();
    for (int row = 0; row < manager.GetQuadsDown(); ++row)
    {
        const int q = row * across + across - 1;
        const SQuad& quad = manager.GetQuads()[static_cast<std::size_t>(q)];
        EXPECT_TRUE(quad.m_Visible) << q;
        EXPECT_FLOAT_EQ(TranslationX(quad.m_World), 525.0f - 10.0f - w) << q;
        EXPECT_NE(std::find(manager.GetVisibleQuads().begin(), manager.GetVisibleQuads().end(), q),
                  manager.GetVisibleQuads().end());
    }
    // A quad in the window keeps its own place.
    EXPECT_FLOAT_EQ(TranslationX(manager.GetQuads()[0].m_World), 25.0f - 10.0f);
    // And the mirror case: near the east edge the west column moves right.
    Place(490.0f, 50.0f, 500.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    EXPECT_FLOAT_EQ(TranslationX(manager.GetQuads()[0].m_World), 25.0f - 490.0f + w);
}

TEST_F(MapFrameTest, NeighboursAreListedOnceAndOutOfRangeOnesAreNotFollowed)
{
    CProvinceManager& manager = BuildWide();
    std::vector<SQuad>& quads = manager.GetQuads();
    const int count = static_cast<int>(quads.size());
    // Quads 17 (under the camera) and 28 (ahead of it) both name quad 30
    // (twice) and indices off the grid.
    for (const int q : {17, 28})
        quads[static_cast<std::size_t>(q)].m_Neighbours = {30, 30, count, count + 7, -3};
    Place(325.0f, 75.0f, 60.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    const std::vector<int> visible = Visible();
    ASSERT_NE(std::find(visible.begin(), visible.end(), 17), visible.end());
    ASSERT_NE(std::find(visible.begin(), visible.end(), 28), visible.end());
    EXPECT_EQ(std::count(visible.begin(), visible.end(), 30), 1);
    EXPECT_TRUE(std::adjacent_find(visible.begin(), visible.end()) == visible.end());
    EXPECT_TRUE(std::all_of(visible.begin(), visible.end(), [count](int q) { return q >= 0 && q < count; }));
}

TEST_F(MapFrameTest, TerraIncognitaHidesUnrevealedQuadsButNotWrappedOrNeighbours)
{
    CProvinceManager& manager = BuildWide();
    Place(250.0f, 50.0f, 300.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    const std::vector<int> open = Visible();
    ASSERT_GT(open.size(), 3u);

    std::vector<std::uint8_t> revealed(12, 0);
    manager.SetRevealedProvinces(&revealed);
    Place(250.0f, 50.0f, 301.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    EXPECT_TRUE(Visible().empty());

    // Province 6 (columns 250 to 299) is revealed: its quad is drawn, with
    // the neighbours its provinces reach.
    revealed[6] = 1;
    manager.GetQuads()[5].m_Neighbours = {17};
    Place(250.0f, 50.0f, 300.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    std::vector<int> known = Visible();
    EXPECT_NE(std::find(known.begin(), known.end(), 5), known.end());
    EXPECT_NE(std::find(known.begin(), known.end(), 17), known.end());
    EXPECT_LT(known.size(), open.size());

    // Quads taken by the wrap rule are drawn unrevealed.
    Place(10.0f, 50.0f, 500.0f);
    manager.UpdateMap(m_Camera, m_Camera, false);
    known = Visible();
    EXPECT_NE(std::find(known.begin(), known.end(), manager.GetQuadsAcross() - 1), known.end());
    manager.SetRevealedProvinces(nullptr);
}

TEST_F(MapFrameTest, ProvinceObjectsWrapWithinTheirWindowAndChildrenFollowTheShade)
{
    BuildWide();
    const int w = 500;
    const struct
    {
        float m_X;
        float m_Expected;
    } cases[] = {{100.0f, 100.0f}, {100.0f + w - 400.0f - 100.0f, 100.0f}, {w - 400.0f, w - 400.0f},
                 {w - 399.0f, -399.0f}, {-400.0f, -400.0f}, {-401.0f, w - 401.0f}, {3.0f * w, 0.0f}};
    for (const auto& c : cases)
    {
        CProvinceObject object(0, 0, m_Graphics.get(), 1);
        object.SetLocalMatrix(MatrixTranslation(c.m_X, 0.0f, 7.0f));
        CProvinceManager::UpdateProvinceObjects({0.0f, 0.0f, 0.0f}, w, object, -1);
        EXPECT_FLOAT_EQ(TranslationX(object.GetWorldMatrix()), c.m_Expected) << c.m_X;
    }
    // A map narrower than the margin wraps its objects at half its width, so
    // that one below the camera stays there.
    const int narrow = 128;
    for (const auto& [x, expected] : {std::pair{0.0f, 0.0f}, std::pair{64.0f, 64.0f}, std::pair{65.0f, -63.0f},
                                      std::pair{-64.0f, -64.0f}, std::pair{-65.0f, 63.0f}})
    {
        CProvinceObject object(0, 0, m_Graphics.get(), 1);
        object.SetLocalMatrix(MatrixTranslation(x, 0.0f, 7.0f));
        CProvinceManager::UpdateProvinceObjects({0.0f, 0.0f, 0.0f}, narrow, object, -1);
        EXPECT_FLOAT_EQ(TranslationX(object.GetWorldMatrix()), expected) << x;
    }

    // Children: drawn in grey when shade 1 matches their mask, in white with
    // -1; a hidden group skips the child and its subtree.
    C3dObjectGroup shown;
    C3dObjectGroup hidden;
    hidden.SetShown(false);
    CProvinceObject root(0, 0, m_Graphics.get(), 1);
    root.Show();
    root.SetInView(true);
    root.SetLocalMatrix(MatrixTranslation(40.0f, 0.0f, 0.0f));
    C3dObject child;
    child.SetObjectGroup(&shown);
    child.SetLocalMatrix(MatrixTranslation(1.0f, 0.0f, 0.0f));
    child.AttachTo(&root);
    C3dObject skipped;
    skipped.SetObjectGroup(&hidden);
    skipped.AttachTo(&root);
    C3dObject grandchild;
    grandchild.SetObjectGroup(&shown);
    grandchild.AttachTo(&skipped);

    CProvinceManager::UpdateProvinceObjects({10.0f, 0.0f, 0.0f}, w, root, 1);
    EXPECT_FLOAT_EQ(TranslationX(child.GetWorldMatrix()), 31.0f);
    EXPECT_TRUE(child.IsInView());
    EXPECT_EQ(child.GetColor(), CColor(0.6f, 0.6f, 0.6f, 1.0f));
    EXPECT_FALSE(child.GetColorFlag());
    ASSERT_EQ(shown.GetDrawList().size(), 1u);
    EXPECT_EQ(shown.GetDrawList()[0], &child);
    EXPECT_TRUE(hidden.GetDrawList().empty());

    shown.ClearDrawList();
    CProvinceManager::UpdateProvinceObjects({10.0f, 0.0f, 0.0f}, w, root, -1);
    EXPECT_EQ(child.GetColor(), CColor(1.0f, 1.0f, 1.0f, 1.0f));
    EXPECT_TRUE(child.GetColorFlag());
    EXPECT_EQ(shown.GetDrawList().size(), 1u);

    // An object out of view with nothing placed stops at its root.
    shown.ClearDrawList();
    root.SetInView(false);
    child.SetInView(true);
    CProvinceManager::UpdateProvinceObjects({10.0f, 0.0f, 0.0f}, w, root, -1);
    EXPECT_TRUE(child.IsInView());
    EXPECT_TRUE(shown.GetDrawList().empty());
    grandchild.Detach();
    skipped.Detach();
    child.Detach();
}

TEST_F(MapFrameTest, LayerVisibilityFollowsHeightsAndLayerFlags)
{
    BuildWide();
    CGraphicalMap map(*m_Graphics, *m_Map, nullptr);
    CProvinceManager& manager = map.GetProvinceManager();
    CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    const std::uint32_t savedLayers = options.m_LayerMask;
    const bool savedAlways = options.m_AlwaysCounters;
    const float savedDistance = options.m_CounterDistance;
    const bool savedFlag = options.m_MapModeFlag;
    options.m_CounterDistance = 100.0f;
    options.m_MapModeLayerMask = CMapRenderingOptions::ALL_LAYERS;
    // Groups in the order 0 to 8, 11 to 18 (9, 10 and 19 stay as they are).
    const int groups[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 13, 14, 15, 16, 17, 18};
    const struct
    {
        float m_Height;
        std::uint32_t m_Layers;
        bool m_Always;
        int m_MapMode; // the map's current mode: the weather mode (11) shows group 15
        bool m_ModeFlag;
        const char* m_Shown; // one character per group above
    } cases[] = {
        {149.9f, 0xFFFF, false, 0, false, "10101011000110010"},
        {150.0f, 0xFFFF, false, 0, false, "00101011000110010"},
        {99.0f, 0xFFFF, false, 0, false, "11001110111110011"},
        {99.0f, 0xFFFF, true, 0, false, "10011110101110011"},
        // At the counter distance the camera is not near.
        {100.0f, 0xFFFF, false, 0, false, "10101011000110010"},
        {499.9f, 0x0800, false, 0, false, "00100011000010010"},
        {500.0f, 0xFFFF, false, 11, true, "00001000000011000"},
        {200.0f, 0x0020, false, 11, true, "00000011000111110"},
        {200.0f, 0, false, 0, true, "00000011000000110"},
    };
    // The render map mode of the weather mode is 0: the group follows the
    // map's mode, not the render mode.
    options.m_MapMode = 0;
    for (const auto& c : cases)
    {
        options.m_LayerMask = c.m_Layers;
        options.m_AlwaysCounters = c.m_Always;
        m_Map->SetMapMode(c.m_MapMode);
        options.m_MapModeFlag = c.m_ModeFlag;
        for (const int g : {9, 10, 19})
            map.GetGroup(g).SetShown(g != 10);
        m_Camera.m_Height = c.m_Height;
        manager.UpdateLayerVisibility(m_Camera);
        std::string shown;
        for (const int g : groups)
            shown += map.GetGroup(g).IsShown() ? '1' : '0';
        EXPECT_EQ(shown, c.m_Shown) << c.m_Height << " " << c.m_Layers;
        EXPECT_TRUE(map.GetGroup(9).IsShown());
        EXPECT_FALSE(map.GetGroup(10).IsShown());
        EXPECT_TRUE(map.GetGroup(19).IsShown());
    }
    options.m_LayerMask = savedLayers;
    options.m_AlwaysCounters = savedAlways;
    options.m_CounterDistance = savedDistance;
    options.m_MapModeFlag = savedFlag;
    m_Map->SetMapMode(0);
}

