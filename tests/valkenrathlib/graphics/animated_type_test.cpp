// The vertex-animated mesh type: loading, frames in time, buffers, phases and drawing.

#include "graphics/3d_object_group.h"
#include "graphics/animated_type.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/shader_effect.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "graphics_fixture.h"
#include "sprite_fixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

using namespace graphics_test;

namespace
{
// Both techniques use the same two functions, so a test can tell them apart only by the name of
// the current technique. LightDirection and Color1 are added to the output so that the uniforms
// are in use: a GLSL compiler may drop a uniform that does not affect the result.
const char* const SPECULAR_EFFECT = R"(//@technique spec
//@pass vs=V fs=F
//@technique spec_color
//@pass vs=V fs=F
uniform mat4 WorldViewProjectionMatrix;
uniform vec4 LightDirection;
uniform vec4 Color1;
uniform sampler2D tex0;
#ifdef VERTEX_SHADER
in vec3 inPosition;
void V() { gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0); }
#endif
#ifdef FRAGMENT_SHADER
void F() { outColor = texture(tex0, vec2(0.0)) + LightDirection + Color1; }
#endif
)";

// Frames of one triangle; frame f has locator "tip" translated by f.
std::string Document(int frames, float speed, int shortFrame = -1)
{
    std::ostringstream text;
    text << "qvxa = {\n speed = " << speed << "\n EffectStartFrame = 3\n textureFile = \"gfx/models/skin.tga\"\n";
    for (int f = 0; f < frames; ++f)
    {
        // Only the vertices and the locator change from frame to frame; the index list stays 0 1
        // 2.
        text << " frame = {\n  noOfTriangles = 1\n  indices = { 0 1 2 }\n  vertices = {";
        // Nine numbers per vertex, the layout ConvertVertex takes: position, one number it drops,
        // normal, texture coordinates. Vertex v of frame f is at (v + f, v, 0), so vertex 2 of
        // frame 2 is at x = 4. The frame given as shortFrame gets two vertices instead of three;
        // the default -1 matches no frame.
        for (int v = 0; v < (f == shortFrame ? 2 : 3); ++v)
            text << " " << v + f << " " << v << " 0 0 0 1 0 0.5 0.5";
        // The translation is in the fourth row, so tests read the tip's x from m[3][0], and it
        // equals the frame number.
        text << " }\n  locatorname = \"tip\"\n  locatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 " << f << " 0 0 1 }\n }\n";
    }
    text << "}\n";
    return text.str();
}

// Gives each test a graphics object on a recording device, with the effect and the skin texture
// already written. A test then calls Load with a generated document and takes a reference or shows
// an object to get the buffers.
class AnimatedTypeTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        const auto user = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(user);
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));
        // The effect and the texture must exist before a type is initialised or an object is
        // shown, as these load them by name.
        WriteBaseText("gfx/FX/specular.fx", SPECULAR_EFFECT);
        WriteBase("gfx/models/skin.tga", SolidTga(2, 2, 0xFF806040u));
        m_Settings = std::make_unique<CGraphicsSettings>(1024, 768);
        m_Graphics = std::make_unique<CGraphics>(nullptr, *m_Settings, [this](const SPresentParameters& p, int) {
            // The graphics object owns the device through the returned pointer; m_Recording only
            // borrows it to read the records.
            m_Recording = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Recording);
        });
        // Drops what the setup logged, so the tests that count error lines see only their own.
        m_Log.clear();
    }

    void TearDown() override
    {
        // The graphics object goes before the base fixture is torn down. From here on m_Recording
        // dangles.
        m_Graphics.reset();
        GraphicsFileTest::TearDown();
    }

    // Goes the way of a real type: writes the mesh and a type file naming it, reads that file,
    // then finds the type by name and initialises it. It takes no reference, so the vertex buffer
    // is still null on return. A failed lookup gives null after a soft failure, which is why
    // callers assert on the result.
    CAnimatedType* Load(const std::string& document)
    {
        WriteBaseText("gfx/models/flag.qvxa", document);
        // The path is given with backslashes while the mesh was written with forward slashes, so
        // loading depends on both forms naming one file.
        WriteBaseText("interface/anim.gfx",
                      "objectTypes = { animatedType = { name = \"flag\" xFile = \"gfx\\\\models\\\\flag.qvxa\" } }\n");
        m_Graphics->GetTypes().ReadFile("interface/anim.gfx");
        auto* type = dynamic_cast<CAnimatedType*>(m_Graphics->GetTypes().Find3dType("flag"));
        EXPECT_NE(type, nullptr);
        if (type != nullptr)
            type->Initialise(*m_Graphics);
        return type;
    }

    // The graphics object is built from a reference to these settings, so they are declared first
    // and destroyed last.
    std::unique_ptr<CGraphicsSettings> m_Settings;
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Recording = nullptr;
};
} // namespace

TEST(AnimatedType, DocumentVerticesTurnIntoTheDrawnLayout)
{
    // The 9 stands in the place that is dropped. x and the normal's x change sign, and the second
    // texture coordinate becomes 1 - 0.75 = 0.25.
    const float in[9] = {1, 2, 3, 9, 0, 1, 0, 0.25f, 0.75f};
    float out[8];
    CAnimatedType::ConvertVertex(in, out);
    // -0.0f compares equal to 0.0f, so the sign of that zero is not checked.
    EXPECT_EQ(std::vector<float>(out, out + 8), (std::vector<float>{-1, 2, 3, -0.0f, 1, 0, 0.25f, 0.25f}));
}

TEST_F(AnimatedTypeTest, TheTimeChoosesTheFrame)
{
    CAnimatedType* type = Load(Document(8, 10.0f));
    ASSERT_NE(type, nullptr);
    // The frames are counted only after this reference is taken.
    type->AddReference();
    ASSERT_EQ(type->GetFrameCount(), 8);
    const struct
    {
        // The animation time is t times the speed of 10 and does not wrap; the frame is its whole
        // part modulo 8. So 1.25 gives 12.5 and frame 12 - 8 = 4, while 8.5 gives frame 0. A
        // negative time is held at 0.
        float t;
        float time;
        int frame;
    } cases[] = {{1.25f, 12.5f, 4}, {0.05f, 0.5f, 0}, {0.85f, 8.5f, 0}, {-3.0f, 0.0f, 0}, {0.79f, 7.9f, 7}};
    for (const auto& c : cases)
    {
        type->SetAnimationTime(c.t);
        EXPECT_FLOAT_EQ(type->GetAnimationTime(), c.time) << c.t;
        EXPECT_EQ(type->GetFrameIndex(), c.frame) << c.t;
    }
    // 0.35 gives 3.5, so frame 3, whose tip is at x = 3. An unknown locator gives the identity
    // matrix.
    type->SetAnimationTime(0.35f);
    EXPECT_EQ(type->GetLocatorMatrix("tip").m[3][0], 3.0f);
    EXPECT_EQ(type->GetLocatorMatrix("none"), SMatrix::Identity());
    EXPECT_EQ(type->GetEffectStartFrame(), 3);
    type->RemoveReference();
}

TEST_F(AnimatedTypeTest, BuffersHoldEveryFrameWhileTheTypeHasUsers)
{
    CAnimatedType* type = Load(Document(3, 1.0f));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetVertexBuffer(), nullptr);
    type->AddReference();
    ASSERT_NE(type->GetVertexBuffer(), nullptr);
    // Three frames of three vertices lie in one buffer.
    EXPECT_EQ(type->GetVertexBuffer()->GetLength(), 3 * 3 * CAnimatedType::VERTEX_STRIDE);
    EXPECT_EQ(type->GetVerticesPerFrame(), 3);
    // The box of all frames: x runs from -(2 + 2) to 0 after the mirroring.
    EXPECT_EQ(type->IntersectRay({-3.9f, 0.5f, -5}, {0, 0, 1}, false, nullptr), 1.0f);
    // A hit gives 1 and a miss -1. Without the mirroring this ray at x = 1 would meet the box.
    EXPECT_EQ(type->IntersectRay({1.0f, 0.5f, -5}, {0, 0, 1}, false, nullptr), -1.0f);
    type->RemoveReference();
    EXPECT_EQ(type->GetVertexBuffer(), nullptr);
    // One removal too many must neither log an error nor bring the buffer back.
    type->RemoveReference();
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
}

TEST_F(AnimatedTypeTest, FramesOfDifferentSizesBuildNothing)
{
    // Frame 1 has two vertices where the others have three. One uneven frame rejects the whole
    // mesh: no buffer, no frames and a single error line.
    CAnimatedType* type = Load(Document(3, 1.0f, 1));
    ASSERT_NE(type, nullptr);
    type->AddReference();
    EXPECT_EQ(type->GetVertexBuffer(), nullptr);
    EXPECT_EQ(type->GetFrameCount(), 0);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
    type->RemoveReference();
}

TEST_F(AnimatedTypeTest, ObjectsTakeAPhaseAndDrawTheirFrameWithTheSpecularEffect)
{
    CAnimatedType* type = Load(Document(3, 1.0f));
    ASSERT_NE(type, nullptr);
    // This reference keeps the buffers and the effect while the objects below come and go, and for
    // the last one, which is drawn without being shown.
    type->AddReference();
    std::vector<float> phases;
    for (int i = 0; i < 4; ++i)
    {
        std::unique_ptr<C3dVisibleObject> object(type->CreateObject());
        auto* animated = dynamic_cast<CAnimatedTypeObject*>(object.get());
        ASSERT_NE(animated, nullptr);
        EXPECT_GE(animated->GetPhase(), 0.0f);
        EXPECT_LT(animated->GetPhase(), 5.0f);
        EXPECT_EQ(animated->GetTextureSlot(), -1) << "no texture while hidden";
        animated->Show();
        EXPECT_GE(animated->GetTextureSlot(), 0);
        phases.push_back(animated->GetPhase());
    }
    // A type made afresh draws the same phases.
    CAnimatedType other(m_Graphics.get());
    // The phases come from a sequence each type starts anew, so the first four of another type
    // match in order.
    for (float phase : phases)
        EXPECT_EQ(other.NextPhase(), phase);

    ASSERT_NE(type->GetEffect(), nullptr);
    std::unique_ptr<C3dVisibleObject> object(type->CreateObject());
    m_Recording->ClearRecords();
    object->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    // One draw of one triangle: only the current frame's three vertices, not the nine in the
    // buffer.
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW indexed"),
              (std::vector<std::string>{"DRAW indexed " + std::to_string(PT_TRIANGLELIST) + " 1 vertices 3 start 0"}));
    EXPECT_EQ(type->GetEffect()->GetTechniqueName(type->GetEffect()->GetCurrentTechnique()), "spec");
    object.reset();
    type->RemoveReference();
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
}

namespace animated_type_object_test
{
// A child that counts its steps.
class CSteppingChild : public C3dVisibleObject
{
public:
    // It has no type of its own; only the calls from its parent matter.
    CSteppingChild() : C3dVisibleObject(nullptr) {}
    void Simulate() override { ++m_Steps; }
    int m_Steps = 0;
};
} // namespace animated_type_object_test

TEST_F(AnimatedTypeTest, AnObjectShownTwiceHoldsOneReferenceAndOneTexture)
{
    CAnimatedType* type = Load(Document(3, 1.0f));
    ASSERT_NE(type, nullptr);
    const int live = CAnimatedTypeObject::GetLiveCount();
    std::unique_ptr<CAnimatedTypeObject> object(static_cast<CAnimatedTypeObject*>(type->CreateObject()));
    EXPECT_EQ(CAnimatedTypeObject::GetLiveCount(), live + 1);
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    object->Show();
    object->Show();
    // The second Show must not count again, or one Hide would leave the buffers alive.
    EXPECT_EQ(type->GetReferenceCount(), 1);
    EXPECT_NE(type->GetVertexBuffer(), nullptr);
    ASSERT_GE(object->GetTextureSlot(), 0);
    EXPECT_EQ(textures.GetReferenceCount(object->GetTextureSlot()), 1);
    EXPECT_NE(object->GetTexture(), nullptr);

    // An empty name keeps the texture; a new one is loaded at once while shown.
    EXPECT_FALSE(object->SetText(""));
    EXPECT_EQ(object->GetTextureName(), "gfx/models/skin.tga");
    EXPECT_NE(object->GetTexture(), nullptr);
    WriteBase("gfx/models/other.tga", SolidTga(2, 2, 0xFF000000u));
    // The slot is kept because the object moves to another one when the name changes.
    const int oldSlot = object->GetTextureSlot();
    EXPECT_TRUE(object->SetText("gfx\\models\\other.tga"));
    EXPECT_EQ(textures.GetReferenceCount(oldSlot), 0) << "the old texture is given back";
    // The name was set with backslashes and is found with forward slashes.
    EXPECT_EQ(textures.GetTextureIndex("gfx/models/other.tga"), object->GetTextureSlot());

    object->Hide();
    // A second Hide must not take the count below zero.
    object->Hide();
    EXPECT_EQ(type->GetReferenceCount(), 0);
    EXPECT_EQ(type->GetVertexBuffer(), nullptr);
    EXPECT_EQ(object->GetTextureSlot(), -1);
    EXPECT_EQ(textures.GetTextureIndex("gfx/models/other.tga"), -1);
    object.reset();
    EXPECT_EQ(CAnimatedTypeObject::GetLiveCount(), live);
}

TEST_F(AnimatedTypeTest, ObjectsKeepTheirOwnTimeForAFrame)
{
    auto clock = std::make_unique<CManualClock>();
    // The reference stays valid after the move, since only the ownership goes to the graphics
    // object.
    CManualClock& time = *clock;
    m_Graphics->SetClock(std::move(clock));
    CAnimatedType* type = Load(Document(8, 1.0f));
    ASSERT_NE(type, nullptr);
    std::unique_ptr<CAnimatedTypeObject> first(static_cast<CAnimatedTypeObject*>(type->CreateObject()));
    std::unique_ptr<CAnimatedTypeObject> second(static_cast<CAnimatedTypeObject*>(type->CreateObject()));
    ASSERT_NE(first->GetPhase(), second->GetPhase());
    first->Show();
    second->Show();
    time.SetTime(10.0);
    m_Recording->ClearRecords();
    first->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0, 0, nullptr);
    EXPECT_FLOAT_EQ(first->GetTime(), 10.0f + first->GetPhase());
    // The speed is 1, so the type's time equals the object's.
    EXPECT_FLOAT_EQ(type->GetAnimationTime(), first->GetTime());
    second->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0, 0, nullptr);
    EXPECT_FLOAT_EQ(second->GetTime(), 10.0f + second->GetPhase());
    // Later in the same frame the first keeps its time and gives it to the type again.
    time.SetTime(11.0);
    // The second object has left its own time in the shared type, so the first must hand over its
    // time at each draw, or it would be drawn in the wrong frame.
    first->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0, 0, nullptr);
    EXPECT_FLOAT_EQ(first->GetTime(), 10.0f + first->GetPhase());
    EXPECT_FLOAT_EQ(type->GetAnimationTime(), first->GetTime());
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW indexed").size(), 3u);
    // Present ends the frame; only then does an object read the clock again.
    m_Graphics->Present();
    first->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0, 0, nullptr);
    EXPECT_FLOAT_EQ(first->GetTime(), 11.0f + first->GetPhase()) << "a new frame, a new time";
}

TEST_F(AnimatedTypeTest, ChildrenFollowTheirPointAndStepAtTheEventFrame)
{
    using animated_type_object_test::CSteppingChild;
    auto clock = std::make_unique<CManualClock>();
    CManualClock& time = *clock;
    m_Graphics->SetClock(std::move(clock));
    CAnimatedType* type = Load(Document(8, 1.0f));
    ASSERT_NE(type, nullptr);
    std::unique_ptr<CAnimatedTypeObject> object(static_cast<CAnimatedTypeObject*>(type->CreateObject()));
    auto* child = new CSteppingChild;
    object->AddAttachment("tip", child);
    object->SetWorldMatrix(MatrixTranslation(100, 0, 0));
    object->Show();
    EXPECT_TRUE(child->IsVisible());
    // The event frame is 3: the time that gives it with this object's phase.
    time.SetTime(3.5 - object->GetPhase());
    object->Update();
    ASSERT_EQ(type->GetFrameIndex(), 3);
    EXPECT_EQ(child->m_Steps, 1);
    // The object is at x = 100 and the tip of frame 3 at x = 3.
    EXPECT_FLOAT_EQ(child->GetWorldMatrix().m[3][0], 103.0f) << "the tip of frame 3, moved with the object";
    // Without a new frame the object would keep its time of 3.5 and the next update would test
    // nothing.
    m_Graphics->Present();
    time.SetTime(4.5 - object->GetPhase());
    object->Update();
    EXPECT_EQ(child->m_Steps, 1);
    object->Hide();
    EXPECT_FALSE(child->IsVisible());
}

TEST_F(AnimatedTypeTest, AutoRemoveTakesTheObjectOffAtItsLastFrame)
{
    auto clock = std::make_unique<CManualClock>();
    CManualClock& time = *clock;
    m_Graphics->SetClock(std::move(clock));
    CAnimatedType* type = Load(Document(4, 1.0f));
    ASSERT_NE(type, nullptr);
    C3dObjectGroup group;
    auto* object = static_cast<CAnimatedTypeObject*>(type->CreateObject());
    group.AddObject(object);
    object->Show();
    object->SetAutoRemove(0);
    // Time 2.5 gives frame 2 of 0 to 3, one before the last, so the object stays.
    time.SetTime(2.5 - object->GetPhase());
    object->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0, 0, nullptr);
    EXPECT_FALSE(object->IsRemoved());
    m_Graphics->Present();
    time.SetTime(3.5 - object->GetPhase());
    m_Recording->ClearRecords();
    // Time 3.5 gives the last frame. The object is taken off before it draws, so the cleared
    // records stay empty.
    object->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0, 0, nullptr);
    EXPECT_TRUE(object->IsRemoved());
    EXPECT_FALSE(object->IsVisible());
    EXPECT_TRUE(group.GetObjects().empty());
    EXPECT_EQ(object->GetParent(), nullptr);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("DRAW").empty());
    EXPECT_EQ(type->GetReferenceCount(), 0);
    // Being taken off the group does not delete the object; it is still read above and is freed
    // here.
    delete object;
}

TEST_F(AnimatedTypeTest, MaskModeDrawsWithTheColourAndTheMaskPictures)
{
    EXPECT_EQ(CAnimatedTypeObject::MakeMaskName("gfx/flag.tga"), "gfx/flag_color.tga");
    EXPECT_EQ(CAnimatedTypeObject::MakeMaskName("gfx/flag.dds"), "gfx/flag.ddsor.tga");
    CAnimatedType* type = Load(Document(3, 1.0f));
    ASSERT_NE(type, nullptr);
    // The skin is skin.tga, so the mask is looked for under this name. It must be there before
    // Show loads both pictures.
    WriteBase("gfx/models/skin_color.tga", SolidTga(2, 2, 0xFFFFFFFFu));
    std::unique_ptr<CAnimatedTypeObject> object(static_cast<CAnimatedTypeObject*>(type->CreateObject()));
    object->SetMaskMode(true);
    object->SetOwnerColor(0, {1, 0, 0, 1});
    object->Show();
    EXPECT_GE(object->GetColorSlot(), 0);
    EXPECT_GE(object->GetMaskSlot(), 0);
    // The two pictures of mask mode have slots of their own; the ordinary one stays empty.
    EXPECT_EQ(object->GetTextureSlot(), -1);
    m_Recording->ClearRecords();
    object->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0, 0, nullptr);
    EXPECT_EQ(type->GetEffect()->GetTechniqueName(type->GetEffect()->GetCurrentTechnique()), "spec_color");
    // Owner colour 0 arrives in the uniform Color1.
    EXPECT_EQ(type->GetEffect()->GetFloats("Color1"), (std::vector<float>{1, 0, 0, 1}));
    object->Hide();
    EXPECT_EQ(object->GetColorSlot(), -1);
    EXPECT_EQ(m_Graphics->GetTextureHandler().GetTextureIndex("gfx/models/skin_color.tga"), -1);
}
