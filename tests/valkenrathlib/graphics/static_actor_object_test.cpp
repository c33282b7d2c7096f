// Static actor objects: what a draw sets and draws, the batch, the box and
// the picking ray cut between the heights 1000 and 0.

#include "graphics/camera.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_batches.h"
#include "graphics/static_actor_object.h"
#include "graphics/texture_handler.h"
#include "graphics_fixture.h"

#include <gtest/gtest.h>

#include <memory>

using namespace graphics_test;

namespace
{
// Each uniform feeds the position or the colour, so a shader compiler has no reason to drop one
// and the tests can read them all back.
const char* const ACTOR_TEST_EFFECT = R"(//@technique Plain
//@pass vs=V fs=F
uniform mat4 WorldMatrix;
uniform mat4 ViewProjectionMatrix;
uniform vec4 UnitColor;
uniform float Fade;
uniform sampler2D Diffuse;
uniform sampler2D Detail;
#ifdef VERTEX_SHADER
in vec3 inPosition;
void V() { gl_Position = ViewProjectionMatrix * WorldMatrix * vec4(inPosition, Fade); }
#endif
#ifdef FRAGMENT_SHADER
void F() { outColor = UnitColor + texture(Diffuse, vec2(0.0)) + texture(Detail, vec2(0.0)); }
#endif
)";

// Builds a model by hand with two meshes of one triangle each, the first with a plain layout and
// the second with an extra vertex stream. Objects made by MakeObject point at this one model, so a
// test that changes it affects every object it makes. The model holds bare device references,
// which TearDown must give back.
class StaticActorObjectTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        // The effect and the pictures must be on the file system before the loads further down ask
        // for them.
        WriteBaseText("gfx/FX/actor.fx", ACTOR_TEST_EFFECT);
        WriteBase("gfx/models/skin.tga", SolidTga(2, 2, 0xFF808080u));
        WriteBase("gfx/models/camo.tga", SolidTga(2, 2, 0xFF408040u));
        m_Settings = std::make_unique<CGraphicsSettings>(1024, 768);
        m_Graphics = std::make_unique<CGraphics>(nullptr, *m_Settings, [this](const SPresentParameters& p, int) {
            m_Recording = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Recording);
        });
        CDevice& device = *m_Graphics->GetDevice();
        // A box two units wide, high and deep that stands on the ground; the box and picking tests
        // calculate with these numbers.
        m_Model.m_BoxMinimum = {-1, 0, -1};
        m_Model.m_BoxMaximum = {1, 2, 1};
        m_Skin = m_Graphics->GetTextureHandler().LoadTexture("gfx/models/skin.tga", true);
        for (bool second : {false, true})
        {
            SStaticActorMesh mesh;
            device.CreateVertexBuffer(3 * 48, 0, 0, POOL_MANAGED, mesh.m_VertexBuffer);
            device.CreateIndexBuffer(6, 0, FMT_INDEX16, POOL_MANAGED, mesh.m_IndexBuffer);
            if (second)
                device.CreateVertexBuffer(3 * 8, 0, 0, POOL_MANAGED, mesh.m_SecondBuffer);
            mesh.m_EffectIndex = m_Graphics->GetEffectHandler().LoadEffect("gfx/FX/actor.fx", "actor", device);
            mesh.m_Technique = 0;
            mesh.m_ColorParameter = "UnitColor";
            mesh.m_FloatParameter = "Fade";
            mesh.m_TextureParameters = {"Diffuse", "Detail"};
            // Two texture parameters are named but only the first slot gets a texture. The draw
            // test relies on this to see that the second parameter stays null.
            mesh.m_TextureSlots[0] = m_Skin;
            mesh.m_Extended = second;
            mesh.m_VertexCount = 3;
            mesh.m_TriangleCount = 1;
            m_Model.m_Meshes.push_back(mesh);
        }
        device.CreateVertexDeclaration({{0, 0, DECLTYPE_FLOAT3, DECLUSAGE_POSITION, 0}}, m_Model.m_PlainDeclaration);
        // Adds four blend index bytes read from stream 1, for the mesh that has a second buffer.
        device.CreateVertexDeclaration(
            {{0, 0, DECLTYPE_FLOAT3, DECLUSAGE_POSITION, 0}, {1, 0, DECLTYPE_UBYTE4, DECLUSAGE_BLENDINDICES, 0}},
            m_Model.m_SecondStreamDeclaration);
        m_Log.clear();
    }

    void TearDown() override
    {
        // The meshes keep plain pointers, so nothing releases the buffers by itself. This has to
        // happen while the graphics object, and with it the device, still exists.
        for (SStaticActorMesh& mesh : m_Model.m_Meshes)
        {
            mesh.m_VertexBuffer->Release();
            mesh.m_IndexBuffer->Release();
            if (mesh.m_SecondBuffer != nullptr)
                mesh.m_SecondBuffer->Release();
        }
        m_Model.m_PlainDeclaration->Release();
        m_Model.m_SecondStreamDeclaration->Release();
        // The batches are reached through a free function and not through the fixture, so the
        // model's entry would outlast the model if it were not taken out here.
        GetActorBatches().Unregister(m_Model.m_BatchIndex);
        m_Graphics.reset();
        GraphicsFileTest::TearDown();
    }

    std::unique_ptr<CStaticActorObject> MakeObject(const SVector3& position = {0, 0, 0})
    {
        // The object gets no parent transform here, so its world matrix is simply the local one.
        auto object = std::make_unique<CStaticActorObject>(m_Graphics.get(), nullptr, &m_Model);
        object->SetLocalMatrix(MatrixTranslation(position.x, position.y, position.z));
        object->SetWorldMatrix(object->GetLocalMatrix());
        return object;
    }

    // Makes the camera and sets it as the current one, which Render and Pick need. The last
    // argument packs the screen size, with the height in the upper 16 bits and the width in the
    // lower.
    CCamera& MakeCamera(const SVector3& eye, const SVector3& lookAt)
    {
        CCamera* camera = m_Graphics->CreateCamera(eye, lookAt, {0, 1, 0}, 0.785f, 1024.0f / 768.0f, 1.0f, 5000.0f, 0,
                                                   (768u << 16) | 1024u);
        // No frame runs in these tests, so the planes for the frustum test are brought up to date
        // by hand.
        camera->Get3dCamera().UpdateClipPlanes();
        m_Graphics->SetCurrentCamera(camera);
        return *camera;
    }

    std::unique_ptr<CGraphicsSettings> m_Settings;
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Recording = nullptr;
    SStaticActorModel m_Model;
    int m_Skin = -1;
};
} // namespace

TEST_F(StaticActorObjectTest, EachMeshDrawsWithItsLayoutAndTheObjectsParameters)
{
    auto object = MakeObject();
    m_Recording->ClearRecords();
    object->Render(*m_Graphics, *m_Recording, object->GetWorldMatrix(), 0, 0, nullptr);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("DRAW").empty()) << "no current camera";

    MakeCamera({0, 10, -10}, {0, 0, 0});
    const int camo = m_Graphics->GetTextureHandler().LoadTexture("gfx/models/camo.tga", true);
    object->SetTextureOverride(1, 0, camo);
    object->SetMeshColor(CColor(0.5f, 0.25f, 1.0f, 1.0f));
    object->SetFloatValue(0.75f);
    // Differs from the object's own matrix, which is at the origin. The 4 found later in element
    // 12, the x translation, therefore proves that the matrix passed to Render is used.
    const SMatrix world = MatrixTranslation(4, 0, 2);
    object->Render(*m_Graphics, *m_Recording, world, 0, 0, nullptr);
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW indexed").size(), 2u);
    // The second mesh: 80-byte vertices with an 8-byte second stream.
    EXPECT_EQ(m_Recording->GetStreamSource(0).m_Stride, 80);
    EXPECT_EQ(m_Recording->GetStreamSource(1).m_Stride, 8);
    EXPECT_EQ(m_Recording->GetVertexDeclaration(), m_Model.m_SecondStreamDeclaration);

    // The second mesh is drawn last, so the effect's values are checked as that mesh left them.
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(m_Model.m_Meshes[1].m_EffectIndex);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetFloats("UnitColor"), (std::vector<float>{0.5f, 0.25f, 1.0f, 1.0f}));
    EXPECT_EQ(effect->GetFloats("Fade"), (std::vector<float>{0.75f}));
    EXPECT_EQ(effect->GetFloats("WorldMatrix")[12], 4.0f);
    // The override took the mesh's first stage; the next parameter stayed unbound.
    EXPECT_EQ(effect->GetTextureParameter("Diffuse"), m_Graphics->GetTextureHandler().GetTexture(camo));
    EXPECT_EQ(effect->GetTextureParameter("Detail"), nullptr);
}

TEST_F(StaticActorObjectTest, ObjectsQueueInOrderAndLeaveTheirBatch)
{
    auto a = MakeObject();
    auto b = MakeObject();
    // Making the first object is what registers the model, so the index is valid from here on.
    ASSERT_GE(m_Model.m_BatchIndex, 0);
    const int index = m_Model.m_BatchIndex;
    auto c = MakeObject();
    EXPECT_EQ(m_Model.m_BatchIndex, index) << "the type registers once";
    // The order differs from the order of creation, so the check below can tell the two apart.
    b->QueueForBatch();
    a->QueueForBatch();
    c->QueueForBatch();
    // The pointer leads to the live list, not to a copy, so it also shows the removal when one
    // object is destroyed.
    const auto* objects = GetActorBatches().GetObjects(index);
    EXPECT_EQ(*objects, (std::vector<C3dVisibleObject*>{b.get(), a.get(), c.get()}));
    a.reset();
    EXPECT_EQ(*objects, (std::vector<C3dVisibleObject*>{b.get(), c.get()}));
    GetActorBatches().ClearObjects(index);
}

TEST_F(StaticActorObjectTest, ListedTexturesAreGivenBackWithTheObject)
{
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    // Nothing else in the test holds this texture, so one release by the object is enough to free
    // it.
    const int camo = textures.LoadTexture("gfx/models/camo.tga", true);
    ASSERT_NE(textures.GetTexture(camo), nullptr);
    auto object = MakeObject();
    object->AddTextureToRelease(camo);
    // Neither -1 nor 12000 is the index of a loaded texture; the destructor has to pass over both.
    object->AddTextureToRelease(-1);
    object->AddTextureToRelease(12000);
    object.reset();
    EXPECT_EQ(textures.GetTexture(camo), nullptr);
}

TEST_F(StaticActorObjectTest, TheBoxFollowsBothScalesAndThePosition)
{
    CCamera& camera = MakeCamera({0, 10, -10}, {0, 0, 0});
    // The two scales multiply to 3. The box's x range of -1 to 1 becomes -3 to 3, and moved by 5
    // it is 2 to 8; the top goes from 2 to 6.
    m_Model.m_Scale = 2.0f;
    auto object = MakeObject({5, 0, 0});
    object->SetScale(1.5f);
    SVector3 minimum;
    SVector3 maximum;
    object->GetWorldBox(minimum, maximum);
    EXPECT_EQ(minimum.x, 2.0f);
    EXPECT_EQ(maximum.x, 8.0f);
    EXPECT_EQ(maximum.y, 6.0f);
    EXPECT_TRUE(object->IsInFrustum(camera));
    // The camera is about 14 units from the origin and sees some 8 units to each side there, so a
    // box at 400 is far outside.
    EXPECT_FALSE(MakeObject({400, 0, 0})->IsInFrustum(camera));
}

TEST_F(StaticActorObjectTest, PickingCutsTheRayBetweenTheHeights)
{
    auto object = MakeObject();
    // Here a miss is -1 and a hit is 1.
    EXPECT_EQ(object->Pick(512, 384, SMatrix(), 0, 0, 0, nullptr, false), -1.0f) << "no current camera";
    // The camera aims at the middle of the box, so the ray through the screen centre hits. The ray
    // at x = 900 passes some 17 units to the side, while the box reaches only 1.
    MakeCamera({0, 30, -30}, {0, 1, 0});
    EXPECT_EQ(object->Pick(512, 384, SMatrix(), 0, 0, 0, nullptr, false), 1.0f);
    EXPECT_EQ(object->Pick(900, 384, SMatrix(), 0, 0, 0, nullptr, false), -1.0f);

    SVector3 top;
    SVector3 bottom;
    // The ray falls one unit for each unit in x. From height 50 it meets the ground at x = 50, and
    // followed backwards it is at height 1000 at x = -950, so the upper point may lie behind the
    // start.
    ASSERT_TRUE(CStaticActorObject::CutToHeights({0, 50, 0}, Vec3Normalize({1, -1, 0}), top, bottom));
    EXPECT_NEAR(top.x, -950.0f, 1e-2f);
    EXPECT_NEAR(top.y, 1000.0f, 1e-2f);
    EXPECT_NEAR(bottom.x, 50.0f, 1e-3f);
    EXPECT_NEAR(bottom.y, 0.0f, 1e-3f);
}

// A camera looking along the ground gives rays with no vertical component at
// the screen's middle row: they cross neither height and pick nothing.
TEST_F(StaticActorObjectTest, AHorizontalRayMisses)
{
    SVector3 top;
    SVector3 bottom;
    EXPECT_FALSE(CStaticActorObject::CutToHeights({0, 1, -20}, {0, 0, 1}, top, bottom));
    auto object = MakeObject();
    // The eye and its target are both at height 1, so the middle row, 384, looks level. Six rows
    // lower the ray drops about 0.13 over the 20 units to the object and passes through the box,
    // which is 2 high.
    MakeCamera({0, 1, -20}, {0, 1, 0});
    EXPECT_EQ(object->Pick(512, 384, SMatrix(), 0, 0, 0, nullptr, false), -1.0f);
    // Just below the middle the ray falls to the ground and meets the model.
    EXPECT_EQ(object->Pick(512, 390, SMatrix(), 0, 0, 0, nullptr, false), 1.0f);
}
