// Picking the province under a screen point through a real camera looking
// straight down on the map, and the collision objects' tests.

#include "world_fixture.h"

#include "graphics/device/device.h"
#include "graphics/light_object.h"
#include "map/province_template.h"
#include "maprender/province_collision_object.h"

class MapPickingTest : public ProvinceWorldTest
{
protected:
    // The camera stands over the map point at the given height and looks
    // straight down; the point under the screen's centre is that point.
    void PlaceCamera(float x, float z)
    {
        m_Camera.m_X = x;
        m_Camera.m_Z = z;
        C3dCamera& eye = m_Camera.Get3dCamera();
        eye.SetUp({0.0f, 0.0f, 1.0f});
        eye.SetPosition({0.0f, 200.0f, 0.0f});
        eye.SetLookAt({0.0f, 0.0f, 0.0f});
        m_Manager->SetMapCamera(&m_Camera);
    }

    CGraphicalProvince* PickCentre() const
    {
        const SViewport& viewport = m_Camera.GetViewport();
        return m_Manager->PickProvince(static_cast<float>(viewport.m_Width) / 2.0f,
                                       static_cast<float>(viewport.m_Height) / 2.0f, m_Camera);
    }

    CMapCamera m_Camera{SCREEN_WIDTH, SCREEN_HEIGHT};
};

TEST_F(MapPickingTest, PicksWithOneWrapStep)
{
    // 20 x 12: land 1 on the left, 2 on the right, no province in the last
    // four columns of the lower half.
    std::vector<std::string> rows;
    for (int y = 0; y < 12; ++y)
        rows.push_back(y < 6 ? "11111111112222222222" : "1111111111222222....");
    BuildWorld(SHandMap::FromRows(rows, 3));
    const auto entry = [this](int id) { return m_Manager->GetProvinceEntries()[static_cast<std::size_t>(id)]; };
    const float w = 20.0f;
    const struct
    {
        float m_X;
        float m_Z;
        int m_Id; // -1 for none
    } cases[] = {
        {3.5f, 2.5f, 1},
        {15.5f, 2.5f, 2},
        {-5.5f, 2.5f, 2},        // map x -5 picks width - 5
        {-0.5f, 2.5f, 1},        // truncates to column 0 without wrapping
        {w + 3.5f, 2.5f, 1},     // one step back
        {2 * w + 0.5f, 2.5f, -1}, // at twice the width
        {-w - 1.5f, 2.5f, -1},   // below minus the width
        {3.5f, -0.5f, 1},        // truncates to row 0
        {3.5f, -1.5f, -1},
        {3.5f, 12.5f, -1},
        {18.5f, 8.5f, -1},       // a pixel without a province
    };
    for (const auto& c : cases)
    {
        PlaceCamera(c.m_X, c.m_Z);
        EXPECT_EQ(PickCentre(), c.m_Id < 0 ? nullptr : entry(c.m_Id)) << c.m_X << ", " << c.m_Z;
    }
}

TEST_F(MapPickingTest, RayParallelToTheMapPicksNothing)
{
    BuildWorld(SmallMap());
    PlaceCamera(3.5f, 2.5f);
    C3dCamera& eye = m_Camera.Get3dCamera();
    eye.SetUp({0.0f, 1.0f, 0.0f});
    eye.SetPosition({0.0f, 5.0f, 0.0f});
    eye.SetLookAt({0.0f, 5.0f, 10.0f});
    EXPECT_EQ(PickCentre(), nullptr);
}

TEST_F(MapPickingTest, CollisionObjectsInViewAndRayTests)
{
    BuildWorld(SmallMap());
    const std::vector<CGraphicalProvince*>& entries = m_Manager->GetProvinceEntries();
    auto* land = dynamic_cast<CProvinceObject*>(entries[1]->m_pCollisionObject);
    auto* sea = dynamic_cast<CProvinceWaterObject*>(entries[3]->m_pCollisionObject);
    ASSERT_NE(land, nullptr);
    ASSERT_NE(sea, nullptr);

    // A camera over the map looking down from far off: the objects lie in
    // front of it or behind it.
    CMapCamera camera(SCREEN_WIDTH, SCREEN_HEIGHT);
    camera.Get3dCamera().SetUp({0.0f, 0.0f, 1.0f});
    camera.Get3dCamera().SetPosition({5.0f, 100.0f, 5.0f});
    camera.Get3dCamera().SetLookAt({5.0f, 0.0f, 5.0f});
    camera.UpdateFrustum();
    land->SetWorldMatrix(MatrixTranslation(5.0f, 0.0f, 5.0f));
    EXPECT_TRUE(land->UpdateInView(camera));
    land->SetWorldMatrix(MatrixTranslation(5.0f, 500.0f, 5.0f));
    EXPECT_FALSE(land->UpdateInView(camera));
    EXPECT_FALSE(land->IsInView());
    // Out of view the ray test answers -1 at once; in view there is no mesh
    // to hit either.
    EXPECT_EQ(land->IntersectRay(SMatrix(), {0.0f, -1.0f, 0.0f}), -1.0f);
    land->SetInView(true);
    EXPECT_EQ(land->IntersectRay(SMatrix(), {0.0f, -1.0f, 0.0f}), -1.0f);

    // Sea objects keep their flag whatever the frustum says.
    sea->SetInView(true);
    EXPECT_TRUE(sea->IsInFrustum(camera));
    sea->SetInView(false);
    EXPECT_FALSE(sea->IsInFrustum(camera));

    // The sea type's square: four corners at 0.52, two triangles.
    const auto* type = dynamic_cast<const CProvinceWaterType*>(m_Graphics->GetTypes().Find3dType("provinceWater"));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetShape().GetVertexCount(), 4);
    EXPECT_EQ(type->GetShape().GetPrimitiveCount(), 2);
    ASSERT_NE(dynamic_cast<const CProvinceType*>(m_Graphics->GetTypes().Find3dType("province")), nullptr);
}

TEST_F(MapPickingTest, ProvinceWithoutPixelsNeverComesIntoView)
{
    // Province 3 has no pixel.
    std::vector<std::string> rows(6, "1111122222");
    BuildWorld(SHandMap::FromRows(rows, 4));
    CGraphicalProvince* empty = m_Manager->GetProvinceEntries()[3];
    ASSERT_NE(empty, nullptr);
    empty->m_pCollisionObject->SetInView(true);
    EXPECT_FALSE(empty->m_pCollisionObject->IsInView());
}
