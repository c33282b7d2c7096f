/*
 * Tests a flat textured panel that turns to face the camera: its matrices, its two draws, its ray
 * test and its texture references. The fixture writes two small textures, reads one panel type
 * that names the second, and creates an object from it. Drawing goes to a recording device, whose
 * transforms, records and captured draws are then examined. The object must be released before the
 * graphics object, because it holds texture references.
 */
#include "picture_fixture.h"

#include "graphics/panel_type.h"
#include "graphics/texture_handler.h"
#include "graphics/textured_object.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace graphics_test;

namespace
{
class PanelTest : public PictureTypesTest
{
protected:
    void SetUp() override
    {
        PictureTypesTest::SetUp();
        // The texture files are written before the type is read, so that they can be found when it
        // loads them.
        WriteBase("gfx/white.tga", SolidTga(4, 4, 0xFFFFFFFF));
        WriteBase("gfx/board.tga", SolidTga(8, 8, 0xFF806040));
        ReadObjects("panelType = { name = \"board\" textureFile = \"gfx/board.tga\" }\n");
        m_Type = ObjectType<CPanelType>("board");
        ASSERT_NE(m_Type, nullptr);
        m_Object.reset(m_Type->CreateObject());
        m_Panel = dynamic_cast<CPanelObject*>(m_Object.get());
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use m_Type and m_Panel without checking them.
        ASSERT_NE(m_Panel, nullptr);
    }

    void TearDown() override
    {
        // The object gives its textures back to the graphics object's handler, which must still
        // exist then. Resetting an already empty pointer does nothing.
        m_Object.reset();
        PictureTypesTest::TearDown();
    }

    std::vector<SCapturedDraw> Draw(const SMatrix& view, const SMatrix& world)
    {
        // The panel turns according to the device's view matrix, so it is set before Render. The
        // first TakeDraws throws away draws left from earlier steps.
        m_Recording->SetTransform(TS_VIEW, view);
        TakeDraws();
        m_Panel->Render(*m_Graphics, *m_Recording, world, 0.0f, 0, nullptr);
        return TakeDraws();
    }

    // The pointer's ray along +z from the point (x, y, -5) of the square's
    // space, with the view the identity.
    float RayThrough(float x, float y)
    {
        // The ray stays at the origin and the square moves instead: its point (x, y, 0) lands on
        // (0, 0, 5), so a hit has distance 5.
        m_Panel->SetWorldMatrix(MatrixTranslation(-x, -y, 5.0f));
        return m_Panel->Pick(0.0f, 0.0f, SMatrix::Identity(), 0.0f, 0.0f, 1.0f, nullptr, false);
    }

    int References(const char* name) const
    {
        CTextureHandler& textures = m_Graphics->GetTextureHandler();
        return textures.GetReferenceCount(textures.GetTextureIndex(name));
    }

    CPanelType* m_Type = nullptr;
    std::unique_ptr<C3dVisibleObject> m_Object;
    CPanelObject* m_Panel = nullptr;
};

void ExpectMatrixNear(const SMatrix& actual, const SMatrix& expected)
{
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            EXPECT_NEAR(actual.m[row][column], expected.m[row][column], 1e-5f) << row << ", " << column;
}

// From any camera the square is drawn with its face, normal -z, towards the
// viewer: in view space its rotation is undone and only the placement moves it.
TEST_F(PanelTest, FacesTheCamera)
{
    const SMatrix views[] = {
        SMatrix::Identity(),
        MatrixLookAtLH({10.0f, 20.0f, -30.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}),
        MatrixLookAtLH({-4.0f, 3.0f, 8.0f}, {1.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 0.0f}),
    };
    const SMatrix world = MatrixTranslation(2.0f, 1.0f, 3.0f);
    for (const SMatrix& view : views)
    {
        Draw(view, world);
        const SMatrix drawn = m_Recording->GetTransform(TS_WORLD);
        ExpectMatrixNear(drawn, m_Panel->ComposeWorldMatrix(world));
        // Vectors are rows, so the world matrix comes first in the product and the fourth row
        // holds the translation. An identity upper 3 x 3 part means that the billboard has
        // cancelled the camera's rotation.
        const SMatrix inView = MatrixMultiply(drawn, view);
        const SMatrix placementInView = MatrixMultiply(world, view);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                EXPECT_NEAR(inView.m[row][column], row == column ? 1.0f : 0.0f, 1e-5f) << row << ", " << column;
        // The position may not be changed by the turning. The tolerance is wider than for the
        // rotation because these values are larger sums.
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(inView.m[3][column], placementInView.m[3][column], 1e-4f);
        const SVector3 normal = Vec3TransformNormal({0.0f, 0.0f, -1.0f}, inView);
        EXPECT_NEAR(normal.z, -1.0f, 1e-5f);
    }
    Draw(SMatrix::Identity(), world);
    ExpectMatrixNear(m_Panel->GetBillboard(), SMatrix::Identity());
}

// The tinted frame over plain white, then the face with the type's texture.
TEST_F(PanelTest, DrawsTheFrameThenTheFace)
{
    m_Panel->SetColor({1.0f, 0.0f, 0.0f, 1.0f}, false);
    m_Recording->ClearRecords();
    const std::vector<SCapturedDraw> draws = Draw(SMatrix::Identity(), SMatrix::Identity());
    // The red tint is on for the frame's draw only.
    std::vector<std::string> order;
    // Reduces the records to draws and the changes to red or white. The last ten characters are
    // "0x" and eight hex digits, so each kept colour record becomes its value alone. The expected
    // result is red, draw, white, draw.
    for (const std::string& record : m_Recording->GetRecords())
        if (record.rfind("DRAW", 0) == 0 || record.find("0xFFFF0000") != std::string::npos ||
            record.find("0xFFFFFFFF") != std::string::npos)
            order.push_back(record.rfind("DRAW", 0) == 0 ? "draw" : record.substr(record.size() - 10));
    EXPECT_EQ(order, (std::vector<std::string>{"0xFFFF0000", "draw", "0xFFFFFFFF", "draw"}));
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].m_Type, PT_TRIANGLESTRIP);
    EXPECT_EQ(draws[0].m_Primitives, 2);
    EXPECT_EQ(draws[0].m_Texture, m_Graphics->GetTextureHandler().GetTextureByName("gfx/white.tga"));
    EXPECT_EQ(draws[1].m_Type, PT_TRIANGLELIST);
    EXPECT_EQ(draws[1].m_Primitives, 2);
    EXPECT_EQ(draws[1].m_Texture, m_Graphics->GetTextureHandler().GetTextureByName("gfx/board.tga"));
    EXPECT_NE(draws[1].m_Texture, nullptr);
    // The tint is undone once the frame is drawn.
    EXPECT_EQ(m_Recording->GetRenderState(RS_TEXTUREFACTOR), 0xFFFFFFFFu);
    EXPECT_EQ(m_Recording->GetRenderState(RS_ALPHABLENDENABLE), 1u);

    // Reads the raw buffer as the panel's own vertex struct, so the layout of the struct and of
    // the buffer must match. Corner 5 at (1, 1) has v = 0: y grows upwards while v grows
    // downwards.
    const auto* face = reinterpret_cast<const CPanelObject::SFaceVertex*>(
        m_Panel->GetFace().GetVertexBuffer()->GetData().data());
    EXPECT_EQ(face[5].x, 1.0f);
    EXPECT_EQ(face[5].y, 1.0f);
    EXPECT_EQ(face[5].u, 1.0f);
    EXPECT_EQ(face[5].v, 0.0f);
    EXPECT_EQ(face[0].nz, -1.0f);
    const auto* frame = reinterpret_cast<const CPanelObject::SFrameVertex*>(
        m_Panel->GetFrameStrip().GetVertexBuffer()->GetData().data());
    EXPECT_EQ(frame[3].x, 1.0f);
    EXPECT_EQ(frame[3].y, 1.0f);
    EXPECT_EQ(frame[2].v, 1.0f);
}

// The centre lies on the first triangle; (0.75, 0.75) only on the second.
TEST_F(PanelTest, RayTestFindsEitherTriangle)
{
    // The last two cases lie just outside the unit square, to the right and to the left, and must
    // give -1.
    const struct
    {
        float x, y, distance;
    } cases[] = {{0.5f, 0.5f, 5.0f}, {0.75f, 0.75f, 5.0f}, {0.1f, 0.2f, 5.0f}, {1.5f, 0.5f, -1.0f},
                 {-0.01f, 0.5f, -1.0f}};
    for (const auto& c : cases)
        EXPECT_NEAR(RayThrough(c.x, c.y), c.distance, 1e-5f) << c.x << ", " << c.y;
    const auto face = CPanelObject::BuildFace();
    const SVector3 corners[6] = {{face[0].x, face[0].y, 0}, {face[1].x, face[1].y, 0}, {face[2].x, face[2].y, 0},
                                 {face[3].x, face[3].y, 0}, {face[4].x, face[4].y, 0}, {face[5].x, face[5].y, 0}};
    float u = 0.0f;
    float v = 0.0f;
    float distance = 0.0f;
    // Tests the first triangle alone and expects a miss. The hit at (0.75, 0.75) above must
    // therefore have come from the second triangle.
    EXPECT_FALSE(IntersectTriangle(corners[0], corners[1], corners[2], {0.75f, 0.75f, -5.0f}, {0, 0, 1}, u, v,
                                   distance));
}

// A textured object keeps the texture its type names; a type that names
// none leaves it without.
TEST_F(PanelTest, ATexturedObjectKeepsItsTypesTexture)
{
    const CTexturedObject textured(m_Type);
    EXPECT_NE(textured.GetTexture(), nullptr);
    EXPECT_EQ(textured.GetTexture(), m_Graphics->GetTextureHandler().GetTextureByName("gfx/board.tga"));
    C3dObjectType plain(m_Graphics.get());
    EXPECT_EQ(CTexturedObject(&plain).GetTexture(), nullptr);
    // An object may be made without a type; it then has no texture.
    EXPECT_EQ(CTexturedObject(nullptr).GetTexture(), nullptr);
}

// The type holds one reference while loaded, every object one more of its
// texture and of the white one.
TEST_F(PanelTest, TextureReferencesAreGivenBack)
{
    // The board texture counts the type and the one object, which makes 2. The white texture
    // counts the object alone, so it disappears from the handler once the object is gone.
    EXPECT_EQ(References("gfx/board.tga"), 2);
    EXPECT_EQ(References("gfx/white.tga"), 1);
    m_Object.reset();
    // m_Panel pointed into the object just destroyed, so it is cleared to prevent further use.
    m_Panel = nullptr;
    EXPECT_EQ(References("gfx/board.tga"), 1);
    EXPECT_EQ(m_Graphics->GetTextureHandler().GetTextureByName("gfx/white.tga"), nullptr);
    m_Type->Uninitialise(*m_Graphics);
    EXPECT_EQ(m_Graphics->GetTextureHandler().GetTextureByName("gfx/board.tga"), nullptr);
    EXPECT_TRUE(ErrorLines().empty());
}
} // namespace
