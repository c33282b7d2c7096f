// Animated actor types and their objects: the definition keys, the actor and
// its motions through the kit, motions by name, attachments, references,
// drawing and picking.

#include "graphics/actor_kit.h"
#include "graphics/actor_object.h"
#include "graphics/actor_type.h"
#include "graphics/animation_kit.h"
#include "graphics/camera.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/shader_effect.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics_fixture.h"
#include "persistence/reader.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

using namespace graphics_test;

namespace
{
// Writes the matrix row by row, i / 4 being the row and i % 4 the column. Commas part the sixteen
// values and the closing ";;" ends both the list and the member, so callers add only what follows
// the matrix.
std::string Row(const SMatrix& m)
{
    std::string text;
    for (int i = 0; i < 16; ++i)
        text += std::to_string(m.m[i / 4][i % 4]) + (i < 15 ? "," : ";;");
    return text;
}

// Root at the origin, Arm one unit up and its GunNode one more; a box one
// unit wide from y = 0 to 2, its lower ring moved by Root, its upper by Arm.
std::string SoldierX()
{
    const SMatrix up = MatrixTranslation(0, 1, 0);
    // The skin offset of Arm undoes its rest position. An upper vertex at y = 2 goes to 1 in the
    // arm's space and back to 2 at rest, so the unposed box keeps its shape.
    const SMatrix down = MatrixTranslation(0, -1, 0);
    return "xof 0303txt 0032\n"
           "Frame Root {\n FrameTransformMatrix { " + Row(SMatrix()) + " }\n"
           " Frame Arm {\n  FrameTransformMatrix { " + Row(up) + " }\n"
           "  Frame GunNode { FrameTransformMatrix { " + Row(up) + " } }\n }\n"
           " Mesh Box {\n 8;\n"
           " -0.5;0;-0.5;, 0.5;0;-0.5;, 0.5;0;0.5;, -0.5;0;0.5;,\n"
           " -0.5;2;-0.5;, 0.5;2;-0.5;, 0.5;2;0.5;, -0.5;2;0.5;;\n"
           " 12;\n"
           " 3;0,4,5;, 3;0,5,1;, 3;1,5,6;, 3;1,6,2;, 3;2,6,7;, 3;2,7,3;,\n"
           " 3;3,7,4;, 3;3,4,0;, 3;4,7,6;, 3;4,6,5;, 3;0,1,2;, 3;0,2,3;;\n"
           "  SkinWeights { \"Root\"; 4; 0,1,2,3; 1.0,1.0,1.0,1.0; " + Row(SMatrix()) + " }\n"
           "  SkinWeights { \"Arm\"; 4; 4,5,6,7; 1.0,1.0,1.0,1.0; " + Row(down) + " }\n"
           " }\n}\n";
}

// One animation set turning the arm about z to the angle over a second.
std::string MotionX(const std::string& name, float angle)
{
    const SMatrix start = MatrixTranslation(0, 1, 0);
    // The turn comes before the translation, so the arm swings about its own joint at y = 1 and
    // not about the origin. The second key lies at tick 4800, which is one second at 4800 ticks
    // per second.
    const SMatrix end = MatrixMultiply(MatrixRotationZ(angle), start);
    return "xof 0303txt 0032\nAnimTicksPerSecond { 4800; }\n"
           "Frame Root {\n FrameTransformMatrix { " + Row(SMatrix()) + " }\n"
           " Frame Arm { FrameTransformMatrix { " + Row(start) + " } }\n}\n"
           "AnimationSet " + name + " {\n Animation {\n  {Arm}\n  AnimationKey {\n   4;\n   2;\n"
           "   0;16;" + Row(start) + ",\n   4800;16;" + Row(end) + ";\n  }\n }\n}\n";
}

// A mesh whose skin names more bones than the bone palette holds.
// One vertex for each bone, each in triangles (vertices of no face are dropped).
std::string ManyBonesX(int bones)
{
    std::string frames;
    std::string weights;
    std::string vertices;
    std::string faces;
    for (int b = 0; b < bones; ++b)
    {
        const std::string index = std::to_string(b);
        frames += " Frame B" + index + " { FrameTransformMatrix { " + Row(SMatrix()) + " } }\n";
        weights += "  SkinWeights { \"B" + index + "\"; 1; " + index + "; 1.0; " + Row(SMatrix()) + " }\n";
        // Vertices lie in rows of seven, so each has its own place: vertex 8 is at x = 1, y = 1.
        vertices += " " + std::to_string(b % 7) + ";" + std::to_string(b / 7) + ";0;" + (b + 1 < bones ? "," : ";");
        // Face b joins the vertices b, b + 1 and b + 7, wrapping at the end: with 257 bones the
        // last face is 256, 0, 6. The count must be above seven, or the third corner could fall on
        // the first.
        faces += " 3;" + index + "," + std::to_string((b + 1) % bones) + "," + std::to_string((b + 7) % bones) + ";" +
                 (b + 1 < bones ? "," : ";");
    }
    return "xof 0303txt 0032\nFrame Root {\n FrameTransformMatrix { " + Row(SMatrix()) + " }\n" + frames +
           " Mesh Strip {\n " + std::to_string(bones) + ";\n" + vertices + "\n " + std::to_string(bones) + ";\n" +
           faces + "\n" + weights + " }\n}\n";
}

// Both stages share one text, and the defines choose between them; the lines at the top name the
// technique and its entry points V and F. The drawing test reads PrimaryColor, SecondaryColor and
// TextureOffset back by these names, and the chunk test expects the technique name, so a rename
// here must be made there too.
const char* const ACTOR_EFFECT = R"(//@technique Standard
//@pass vs=V fs=F
uniform mat4 WorldMatrix;
uniform mat4 ViewProjectionMatrix;
uniform vec4 PrimaryColor;
uniform vec4 SecondaryColor;
uniform vec4 TextureOffset;
uniform float Time;
uniform sampler2D tex0;
#ifdef VERTEX_SHADER
in vec3 inPosition;
void V() { gl_Position = ViewProjectionMatrix * WorldMatrix * vec4(inPosition, Time); }
#endif
#ifdef FRAGMENT_SHADER
void F() { outColor = PrimaryColor + SecondaryColor + TextureOffset + texture(tex0, vec2(0.0)); }
#endif
)";

// Gives each test a folder with one model, four motions and an effect, and a graphics object that
// draws to a recording device. Types are kept by the fixture until the test ends, so the
// references handed out by the helpers stay good throughout a test.
class ActorTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        // The soldier's definition names no effect, yet the tests expect it to have one with the
        // uniforms of this text. The files have to be written before a type is initialised.
        WriteBaseText("gfx/FX/avatar.fx", ACTOR_EFFECT);
        WriteBaseText("gfx/models/soldier.x", SoldierX());
        WriteBaseText("gfx/models/idle.x", MotionX("Idle", 0.0f));
        WriteBaseText("gfx/models/move.x", MotionX("Move", 0.7f));
        WriteBaseText("gfx/models/attack_a.x", MotionX("AttackA", 0.3f));
        WriteBaseText("gfx/models/attack_b.x", MotionX("AttackB", -0.3f));
        m_Settings = std::make_unique<CGraphicsSettings>(1024, 768);
        m_Graphics = std::make_unique<CGraphics>(nullptr, *m_Settings, [this](const SPresentParameters& p, int) {
            // The graphics object takes ownership of the device; m_Recording only borrows it, for
            // reading the records.
            m_Recording = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Recording);
        });
        // Tests count error lines exactly, so whatever the set-up logged must not be among them.
        m_Log.clear();
    }

    void TearDown() override
    {
        // The types were made with a pointer to the graphics object, so they have to go before it.
        m_Types.clear();
        m_Graphics.reset();
        GraphicsFileTest::TearDown();
    }

    CActorType& ReadType(const std::string& members)
    {
        auto type = std::make_unique<CActorType>(m_Graphics.get());
        auto reader = script_test::MakeTextReader(members);
        type->Read(*reader);
        m_Types.push_back(std::move(type));
        // The vector holds pointers, so this reference survives later calls that make the vector
        // grow. The type has only read its keys; loading the model takes a separate Initialise.
        return *m_Types.back();
    }

    // The soldier with idle, move and attack, at scale 1 unless the members say otherwise.
    CActorType& MakeSoldierType(const std::string& members = "scale = 1.0\n")
    {
        // The caller's members come last, so an attack given there is the later of two. They also
        // replace the default scale line: a caller that passes other keys without a scale gets the
        // type's own default of 4.
        CActorType& type = ReadType("actorfile = \"gfx\\models\\soldier.x\"\nidle = \"gfx\\models\\idle.x\"\n"
                                    "move = \"gfx/models/move.x\"\nattack = \"gfx/models/attack_a.x\"\n" +
                                    members);
        type.Initialise(*m_Graphics);
        return type;
    }

    std::unique_ptr<CActorObject> MakeObject(CActorType& type, const SVector3& position = {0, 0, 0})
    {
        // The cast holds only for types that use animation, as the others make a
        // CStaticActorObject.
        std::unique_ptr<CActorObject> object(static_cast<CActorObject*>(type.CreateObject()));
        object->SetLocalMatrix(MatrixTranslation(position.x, position.y, position.z));
        // The object has no parent to take a world matrix from, so it is set by hand.
        object->SetWorldMatrix(object->GetLocalMatrix());
        // PrepareDraw hands the world matrix to the instance, and an update of no time then works
        // out the node matrices without moving the motion on. In the other order the nodes would
        // still stand at the old place.
        object->PrepareDraw();
        object->GetInstance().Update(0.0f);
        return object;
    }

    CCamera& LookAtOrigin()
    {
        // The last argument packs the viewport size, the height of 768 in the upper sixteen bits
        // and the width of 1024 in the lower. The camera looks at the origin, so the screen centre
        // at 512, 384 points there.
        CCamera* camera = m_Graphics->CreateCamera({0, 10, -10}, {0, 0, 0}, {0, 1, 0}, 0.785f, 1024.0f / 768.0f, 1.0f,
                                                   1000.0f, 0, (768u << 16) | 1024u);
        camera->Get3dCamera().UpdateClipPlanes();
        m_Graphics->SetCurrentCamera(camera);
        return *camera;
    }

    std::unique_ptr<CGraphicsSettings> m_Settings;
    std::unique_ptr<CGraphics> m_Graphics;
    // Owned by m_Graphics and valid only as long as it lives.
    CRecordingDevice* m_Recording = nullptr;
    std::vector<std::unique_ptr<CActorType>> m_Types;
};
} // namespace

TEST_F(ActorTest, KeysAreKeptAsWritten)
{
    CActorType& type = ReadType("actorfile = \"gfx\\models\\soldier.x\"\n"
                                "idle = \"gfx\\models\\idle.x\"\n"
                                "attack = \"gfx/models/attack_a.x\"\nattack = \"gfx/models/attack_b.x\"\n"
                                "animation = { name = \"wave\" file = \"gfx\\models\\move.x\" defaultAnimationTime = 2.5 "
                                "colour = 3 }\n"
                                "attach = { name = \"gun\" node = \"GunNode\" attachId = 7 }\n"
                                "cull_distance = 300\nretargeting = yes\nuse_animation = no\nstatic = yes\n"
                                "block_attachment = yes\neffect = \"unit\"\neffectFile = \"gfx/FX/unit.fx\"\n");
    // Backslashes in the definition come out as slashes, here and in the motion files below.
    EXPECT_EQ(type.GetActorFile(), "gfx/models/soldier.x");
    const auto& animations = type.GetAnimations();
    // Reading keeps both attack entries, in the order written. Choosing between them is left to
    // the loading of the motions.
    ASSERT_EQ(animations.size(), 4u);
    EXPECT_EQ(animations[0].GetName(), "idle");
    EXPECT_EQ(animations[0].GetFile(), "gfx/models/idle.x");
    // The short form of a motion has no place for a time, so it gets 1; the block form of "wave"
    // below sets its own 2.5.
    EXPECT_EQ(animations[0].GetDefaultAnimationTime(), 1.0f);
    EXPECT_EQ(animations[1].GetName(), "attack");
    EXPECT_EQ(animations[1].GetFile(), "gfx/models/attack_a.x");
    EXPECT_EQ(animations[2].GetName(), "attack");
    EXPECT_EQ(animations[2].GetFile(), "gfx/models/attack_b.x");
    EXPECT_EQ(animations[3].GetName(), "wave");
    EXPECT_EQ(animations[3].GetFile(), "gfx/models/move.x");
    EXPECT_EQ(animations[3].GetDefaultAnimationTime(), 2.5f);
    ASSERT_EQ(type.GetAttachments().size(), 1u);
    EXPECT_EQ(type.GetAttachments()[0].GetNode(), "GunNode");
    EXPECT_EQ(type.GetAttachments()[0].GetAttachId(), 7);
    // The distance is kept squared: 300 x 300 = 90000.
    EXPECT_EQ(type.GetMaxDistance(), 90000.0f);
    EXPECT_TRUE(type.IsRetargeting());
    EXPECT_FALSE(type.UsesAnimation());
    EXPECT_TRUE(type.IsStatic());
    EXPECT_TRUE(type.BlocksAttachment());
    // No scale key was given, so this is the default.
    EXPECT_EQ(type.GetScale(), 4.0f);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u) << "the unknown key in the animation block";

    CActorType& plain = ReadType("actorfile = \"gfx/models/none.x\"\n");
    // Without a cull distance the limit is the largest float, so distance does not hide the
    // object.
    EXPECT_EQ(plain.GetMaxDistance(), std::numeric_limits<float>::max());
    EXPECT_TRUE(plain.UsesAnimation());
    EXPECT_FALSE(plain.IsValid()) << "the file is missing";
    // A definition that names no actor file is not valid either.
    EXPECT_FALSE(ReadType("scale = 2\n").IsValid());
    EXPECT_TRUE(type.IsValid());
}

TEST_F(ActorTest, TheLaterOfTwoMotionsOfANameIsKept)
{
    // The definition now holds two attacks, and a "wave" whose file does not exist. Neither may
    // stop the actor from loading or write an error line.
    CActorType& type = MakeSoldierType("attack = \"gfx/models/attack_b.x\"\nanimation = { name = \"wave\" file = "
                                       "\"gfx/models/missing.x\" }\nscale = 1\n");
    ASSERT_NE(type.GetActor(), nullptr);
    // The motion's own name comes from the animation set in the file, not from the key, so it
    // tells which of the two files was taken.
    EXPECT_EQ(type.FindAnimation("attack").m_Motion->GetName(), "AttackB");
    EXPECT_EQ(type.FindAnimation("idle").m_Motion->GetName(), "Idle");
    EXPECT_EQ(type.FindAnimation("idle").m_DefaultAnimationTime, 1.0f);
    EXPECT_EQ(type.FindAnimation("wave").m_Motion, nullptr) << "a missing motion file is skipped";
    EXPECT_EQ(type.FindAnimation("retreat").m_Motion, nullptr);
    // An unknown name gives an empty entry: no motion and a time of 0, unlike the 1 of a known
    // motion without a time.
    EXPECT_EQ(type.FindAnimation("retreat").m_DefaultAnimationTime, 0.0f);
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
    EXPECT_EQ(type.GetBoxMinimum().x, -0.5f);
    EXPECT_EQ(type.GetBoxMaximum().y, 2.0f);
}

TEST_F(ActorTest, ASkeletonOfMoreThan256BonesIsRefusedWithOneLine)
{
    // One bone above the limit; the second half of the test takes exactly 256 to pin the edge.
    WriteBaseText("gfx/models/crowd.x", ManyBonesX(257));
    CActorType& crowd = ReadType("actorfile = \"gfx/models/crowd.x\"\n");
    crowd.Initialise(*m_Graphics);
    EXPECT_EQ(crowd.GetActor(), nullptr);
    EXPECT_EQ(crowd.CreateObject(), nullptr) << "no actor, no animated object";
    // Read after CreateObject has failed as well, so the single line covers both the load and the
    // attempt to make an object.
    const auto errors = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Failed to read actor file: gfx/models/crowd.x"), std::string::npos);

    WriteBaseText("gfx/models/squad.x", ManyBonesX(256));
    CActorType& squad = ReadType("actorfile = \"gfx/models/squad.x\"\n");
    squad.Initialise(*m_Graphics);
    ASSERT_NE(squad.GetActor(), nullptr);
    // Root is a further node but has no weights, so it does not count towards the limit.
    EXPECT_EQ(squad.GetActor()->GetMaxBones(), 256);
}

TEST_F(ActorTest, AMalformedActorOrMotionFileIsRefusedWithOneLineNamingIt)
{
    // A face of no corners would stop the importer; a matrix key of fifteen
    // values would be read out of step.
    std::string soldier = SoldierX();
    // The nine characters are the first face of the box. The face count stays at 12, so only the
    // corner count is wrong.
    soldier.replace(soldier.find("3;0,4,5;,"), 9, "0;,");
    WriteBaseText("gfx/models/broken.x", soldier);
    std::string move = MotionX("Move", 0.7f);
    // The first match is the key at tick 0; the key at 4800 keeps its sixteen values.
    move.replace(move.find("0;16;"), 5, "0;15;");
    WriteBaseText("gfx/models/bad_move.x", move);

    CActorType& broken = ReadType("actorfile = \"gfx/models/broken.x\"\nidle = \"gfx/models/idle.x\"\n");
    broken.Initialise(*m_Graphics);
    EXPECT_EQ(broken.GetActor(), nullptr);
    std::vector<std::string> errors = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gfx/models/broken.x"), std::string::npos) << errors[0];

    // Starts the count afresh, so that the broken model's line is not counted with the motion's.
    m_Log.clear();
    CActorType& type =
        MakeSoldierType("animation = { name = \"wave\" file = \"gfx/models/bad_move.x\" }\nscale = 1\n");
    ASSERT_NE(type.GetActor(), nullptr);
    // A bad motion costs only itself: the actor and its other motions are still loaded.
    EXPECT_EQ(type.FindAnimation("wave").m_Motion, nullptr);
    EXPECT_NE(type.FindAnimation("move").m_Motion, nullptr);
    errors = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("gfx/models/bad_move.x"), std::string::npos) << errors[0];
}

TEST_F(ActorTest, ANewObjectPlaysIdleAndPassesLaterMotionsToItsAttachments)
{
    CActorType& type = MakeSoldierType();
    auto soldier = MakeObject(type);
    auto gun = MakeObject(type);
    // No motion was asked for, so idle is what a new object starts with.
    EXPECT_EQ(soldier->GetInstance().GetMotion(), type.FindAnimation("idle").m_Motion);
    EXPECT_EQ(soldier->GetAnimationSpeed(), 1.0f);
    EXPECT_EQ(soldier->GetInstance().GetUserData(), soldier.get());

    EXPECT_TRUE(CActorObject::AttachToNode(*gun, "GunNode", *soldier));
    // The failed call leaves the earlier attachment in place, as the next line shows.
    EXPECT_FALSE(CActorObject::AttachToNode(*gun, "NoSuchNode", *soldier));
    EXPECT_TRUE(gun->IsAttached());
    // The gun has played idle since it was made, so this alone does not prove a link; the change
    // to "move" below does.
    EXPECT_EQ(gun->GetInstance().GetMotion(), type.FindAnimation("idle").m_Motion) << "nothing passed on yet";

    EXPECT_TRUE(soldier->SetAnimation("move", 0));
    EXPECT_EQ(gun->GetInstance().GetMotion(), type.FindAnimation("move").m_Motion);
    EXPECT_FALSE(soldier->SetAnimation("retreat", 0));
    EXPECT_EQ(soldier->GetInstance().GetMotion(), type.FindAnimation("move").m_Motion) << "unknown: keeps playing";

    // The gun hangs on the node: two units up, and it follows the soldier.
    soldier->SetWorldMatrix(MatrixTranslation(10, 0, 0));
    soldier->PrepareDraw();
    soldier->GetInstance().Update(0.0f);
    const SMatrix& gunRoot = gun->GetInstance().GetGlobalMatrix(0);
    EXPECT_NEAR(gunRoot.m[3][0], 10.0f, 1e-4f);
    EXPECT_NEAR(gunRoot.m[3][1], 2.0f, 1e-4f);

    // Only the soldier is advanced by the kit; it moves the gun after itself.
    CAnimationKit& kit = m_Graphics->GetAnimationKit();
    // Half a second of a one-second turn by 0.7 gives 0.35. The node sits one unit above the arm's
    // joint at y = 1, so it swings to about x = 9.66, y = 1.94; the tolerance leaves room for the
    // interpolation.
    kit.Advance(0.5f);
    // Half-way through "move" the arm has turned by 0.35 about z.
    EXPECT_NEAR(gun->GetInstance().GetGlobalMatrix(0).m[3][0], 10.0f - std::sin(0.35f), 0.02f);
    EXPECT_NEAR(gun->GetInstance().GetGlobalMatrix(0).m[3][1], 1.0f + std::cos(0.35f), 0.02f);

    // An object that goes away has to leave its carrier's list, or the soldier would pass motions
    // on to a dead pointer.
    gun.reset();
    EXPECT_TRUE(soldier->GetAttachedObjects().empty());
}

TEST_F(ActorTest, ShowingTwiceKeepsOneReference)
{
    CActorType& type = MakeSoldierType();
    auto object = MakeObject(type);
    EXPECT_FALSE(object->IsVisible());
    object->Show();
    // Showing an object that is already shown must not count again, or one Hide would not give the
    // reference back. In the same way the second Hide must not take the count below zero.
    object->Show();
    EXPECT_EQ(type.GetReferenceCount(), 1);
    object->Hide();
    object->Hide();
    EXPECT_EQ(type.GetReferenceCount(), 0);
}

TEST_F(ActorTest, ANarrowBoxIsWidenedForPickingAndAFlatRayMisses)
{
    CActorType& type = MakeSoldierType();
    auto object = MakeObject(type);
    const SVector3 down = {0, -1, 0};
    // The box is 1 wide in x and z: 0.75 is added on each side, to 1.25.
    const struct
    {
        float x;
        // A pick gives 1 for a hit and -1 for a miss, not a distance: the hits at x = 0 and x =
        // 1.2 give the same value from 50 units up.
        float expected;
    } cases[] = {{0.0f, 1.0f}, {1.2f, 1.0f}, {-1.2f, 1.0f}, {1.3f, -1.0f}, {-1.3f, -1.0f}};
    for (const auto& c : cases)
        EXPECT_EQ(object->PickRay({c.x, 50, 0}, down), c.expected) << c.x;
    // Slanted rays, the box also widened in y to -0.5 .. 2.5: one meets the
    // ground at x = -3 and passes over it, one at x = -1 and enters its side.
    EXPECT_EQ(object->PickRay({-23, 20, 0}, {1, -1, 0}), -1.0f);
    EXPECT_EQ(object->PickRay({-21, 20, 0}, {1, -1, 0}), 1.0f);
    // Parallel to the ground: no cut between the heights, no hit.
    EXPECT_EQ(object->PickRay({-10, 1, 0}, {1, 0, 0}), -1.0f);

    // A screen point needs the current camera to become a ray, so without one the pick misses even
    // at the centre.
    EXPECT_EQ(object->Pick(512, 384, SMatrix(), 0, 0, 0, nullptr, false), -1.0f) << "no camera";
    LookAtOrigin();
    EXPECT_EQ(object->Pick(512, 384, SMatrix(), 0, 0, 0, nullptr, false), 1.0f);
    EXPECT_EQ(object->Pick(10, 10, SMatrix(), 0, 0, 0, nullptr, false), -1.0f);
}

TEST_F(ActorTest, ACollisionNodeAsksForTheTriangles)
{
    std::string text = SoldierX();
    // Renames the node without changing the tree. The name Collision is what switches the type to
    // exact picking.
    text.replace(text.find("Frame GunNode"), 13, "Frame Collision");
    WriteBaseText("gfx/models/exact.x", text);
    CActorType& type = ReadType("actorfile = \"gfx/models/exact.x\"\nscale = 1\n");
    type.Initialise(*m_Graphics);
    ASSERT_TRUE(type.UsesExactPicking());
    auto object = MakeObject(type);
    EXPECT_EQ(object->PickRay({0.4f, 50, 0}, {0, -1, 0}), 1.0f);
    // The mesh ends at x = 0.5. The widened box would have taken this ray, since it reaches 1.25.
    EXPECT_EQ(object->PickRay({0.6f, 50, 0}, {0, -1, 0}), -1.0f) << "no widening for the triangles";
}

TEST_F(ActorTest, LiveObjectsAreDrawnInTheOrderMadeWithTheirColours)
{
    CActorType& type = MakeSoldierType();
    auto first = MakeObject(type, {-2, 0, 0});
    auto second = MakeObject(type, {2, 0, 0});
    auto third = MakeObject(type, {4, 0, 0});
    const std::vector<SLiveActorEntry>& live = GetLiveActors();
    ASSERT_GE(type.GetInstanceListIndex(), 0);
    // A reference into the shared list, so the checks further down see later additions and
    // removals without fetching it again.
    const auto& objects = live[static_cast<std::size_t>(type.GetInstanceListIndex())].m_Objects;
    EXPECT_EQ(objects, (std::vector<CActorObject*>{first.get(), second.get(), third.get()}));
    third->QueueForBatch();
    EXPECT_EQ(objects.size(), 3u) << "listed once";

    LookAtOrigin();
    // Only the first colour is changed, so the blue expected for SecondaryColor below is the
    // object's default.
    second->Colors()[0] = CColor(0.0f, 1.0f, 0.0f, 1.0f);
    second->SetFlagEntry(16, 8, 0.25f, 0.5f);
    m_Recording->ClearRecords();
    // Render only marks the object as needing a draw. The draw call comes from DrawActorBatches,
    // which clears the mark again.
    second->Render(*m_Graphics, *m_Recording, second->GetWorldMatrix(), 0, 0, nullptr);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("DRAW").empty()) << "drawn by the batch";
    DrawActorBatches(*m_Graphics);
    // Three objects are listed but one was rendered, so being in the list is not enough to be
    // drawn.
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW indexed").size(), 1u);
    EXPECT_FALSE(second->NeedsDrawing());
    CShaderEffect* effect = type.GetEffect();
    ASSERT_NE(effect, nullptr);
    // The effect keeps the values set last, so they can be read after the batch is done.
    EXPECT_EQ(effect->GetFloats("PrimaryColor"), (std::vector<float>{0, 1, 0, 1}));
    EXPECT_EQ(effect->GetFloats("SecondaryColor"), (std::vector<float>{0, 0, 1, 1}));
    EXPECT_EQ(effect->GetFloats("TextureOffset"), (std::vector<float>{16, 8, 0.25f, 0.5f}));

    // The type's objects share one effect set-up.
    const long long begins = effect->GetBeginCount();
    m_Recording->ClearRecords();
    for (CActorObject* object : {first.get(), second.get(), third.get()})
        object->Render(*m_Graphics, *m_Recording, object->GetWorldMatrix(), 0, 0, nullptr);
    DrawActorBatches(*m_Graphics);
    EXPECT_EQ(effect->GetBeginCount() - begins, 1);
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW indexed").size(), 3u);

    second.reset();
    // The removal closes the gap and keeps the order of the others.
    EXPECT_EQ(objects, (std::vector<CActorObject*>{first.get(), third.get()}));
    EXPECT_TRUE(first->IsInView(*m_Graphics->GetCurrentCamera()));
    // The temporary lives to the end of this statement, long enough for the check, and then leaves
    // the list again.
    EXPECT_FALSE(MakeObject(type, {900, 0, 0})->IsInView(*m_Graphics->GetCurrentCamera()));
}

TEST_F(ActorTest, ATypeWithoutAnimationMakesStaticObjects)
{
    CActorType& type = MakeSoldierType("use_animation = no\n");
    // MakeObject cannot be used here, since it casts to the animated class. The list index below
    // shows that static types are listed as well.
    std::unique_ptr<C3dVisibleObject> object(type.CreateObject());
    EXPECT_NE(dynamic_cast<CStaticActorObject*>(object.get()), nullptr);
    EXPECT_GE(type.GetInstanceListIndex(), 0);
}

TEST_F(ActorTest, TheInstanceTakesTheRotationAndPositionWithTheTypesScale)
{
    CActorType& type = MakeSoldierType("scale = 2.0\n");
    auto object = MakeObject(type);
    const SMatrix turned = MatrixMultiply(MatrixRotationY(0.5f), MatrixTranslation(5, 0, 3));
    // The object's own scale is not the model's: only the rotation is taken.
    object->SetWorldMatrix(MatrixMultiply(MatrixScaling(3, 3, 3), turned));
    const auto expectRoot = [&object](float scale, const SMatrix& placement) {
        object->PrepareDraw();
        object->GetInstance().Update(0.0f);
        // Root has an identity transform of its own, so its global matrix is the instance's whole
        // placement: scaled first, then turned and moved.
        const SMatrix expected = MatrixMultiply(MatrixScaling(scale, scale, scale), placement);
        const SMatrix& root = object->GetInstance().GetGlobalMatrix(0);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(root.m[i / 4][i % 4], expected.m[i / 4][i % 4], 1e-5f) << scale << " " << i;
    };
    expectRoot(2.0f, turned);
    // The override replaces the type's scale: the result is 0.5, not 0.5 x 2 = 1.
    object->SetScaleOverride(0.5f);
    expectRoot(0.5f, turned);
    // Half a turn goes through the largest diagonal element.
    const SMatrix halfTurn = MatrixMultiply(MatrixRotationY(3.14159265f), MatrixTranslation(1, 0, 0));
    object->SetWorldMatrix(halfTurn);
    expectRoot(0.5f, halfTurn);
}

TEST_F(ActorTest, AStaticTypeIsBoundedByItsBoxUnderTheWorldMatrix)
{
    CActorType& type = MakeSoldierType("static = yes\nscale = 2.0\n");
    auto object = MakeObject(type, {10, 0, 0});
    SVector3 minimum;
    SVector3 maximum;
    object->GetWorldBox(minimum, maximum);
    // The half width of 0.5 is doubled by the scale to 1 and moved to x = 10, giving 9 to 11. The
    // height of 2 becomes 4.
    EXPECT_NEAR(minimum.x, 9.0f, 1e-5f);
    EXPECT_NEAR(maximum.x, 11.0f, 1e-5f);
    EXPECT_NEAR(maximum.y, 4.0f, 1e-5f);
    EXPECT_EQ(object->PickRay({10, 50, 0}, {0, -1, 0}), 1.0f);
    // Nothing is left at the origin: the pick uses the moved box, not the one of the model.
    EXPECT_EQ(object->PickRay({0, 50, 0}, {0, -1, 0}), -1.0f);
}

TEST_F(ActorTest, InstancesHangOnNodesWithoutCyclesAndLetGoWhenTheParentGoes)
{
    CActorType& type = MakeSoldierType();
    const CKitActor& actor = *type.GetActor();
    ASSERT_EQ(actor.GetNodes().size(), 3u);
    EXPECT_EQ(actor.GetNodes()[2].m_Parent, 1) << "GunNode under Arm";
    const int gunNode = actor.FindNode("GunNode");
    // On the heap, so that it can be destroyed while its children still live.
    auto parent = std::make_unique<CKitActorInstance>(actor);
    CKitActorInstance child(actor);
    CKitActorInstance grandchild(actor);
    // An instance cannot hang on itself, and a node index past the three nodes is refused as well.
    EXPECT_FALSE(child.AttachTo(child, gunNode));
    EXPECT_FALSE(child.AttachTo(*parent, 99));
    ASSERT_TRUE(child.AttachTo(*parent, gunNode));
    ASSERT_TRUE(grandchild.AttachTo(child, gunNode));
    // In a cycle every instance would wait for another to move first, and following the parents
    // would find no end.
    EXPECT_FALSE(parent->AttachTo(grandchild, gunNode)) << "a cycle";

    // The kit advances the parent, which moves the child and its child after it.
    CAnimationKit kit;
    // Added from the last child upwards, so a kit that simply went through its list would move the
    // children before their parent. The result must not depend on this order.
    kit.Add(&grandchild);
    kit.Add(&child);
    kit.Add(parent.get());
    parent->SetTransform(1.0f, SQuaternion(), {3, 0, 0});
    kit.Advance(0.0f);
    EXPECT_NEAR(grandchild.GetGlobalMatrix(0).m[3][0], 3.0f, 1e-5f);
    // Each link adds the two units of GunNode: 2 + 2 = 4. The parent's x of 3 passes through
    // unchanged.
    EXPECT_NEAR(grandchild.GetGlobalMatrix(0).m[3][1], 4.0f, 1e-5f);

    // A motion plays; none changes nothing.
    parent->PlayMotion(type.FindAnimation("move").m_Motion, false);
    EXPECT_EQ(parent->GetMotion(), type.FindAnimation("move").m_Motion);
    parent->PlayMotion(nullptr, true);
    EXPECT_EQ(parent->GetMotion(), type.FindAnimation("move").m_Motion) << "no motion, no change";
    // The call without a motion also asked for retargeting; the flag stays off, so such a call
    // changes nothing at all.
    EXPECT_FALSE(parent->IsRetargeting());

    parent.reset();
    // The dying parent clears the child's link, so the child moves on its own in the next advance.
    EXPECT_EQ(child.GetAttachedTo(), nullptr);
    kit.Advance(0.1f);
    // The parent also took itself out of the kit, which leaves two of the three added.
    EXPECT_EQ(kit.GetActorCount(), 2);
}

namespace
{
// One triangle whose first vertex six bones move, with falling weights.
std::string SixInfluencesX()
{
    std::string frames;
    std::string weights;
    // The six shares add up to 1, the first four only to 0.9. That gap shows whether the kept
    // weights are scaled up again.
    const float shares[6] = {0.3f, 0.25f, 0.2f, 0.15f, 0.06f, 0.04f};
    for (int b = 0; b < 6; ++b)
    {
        const std::string name = "B" + std::to_string(b);
        frames += " Frame " + name + " { FrameTransformMatrix { " + Row(SMatrix()) + " } }\n";
        // Each bone weights vertex 0 alone; the other two corners have no influences.
        weights += "  SkinWeights { \"" + name + "\"; 1; 0; " + std::to_string(shares[b]) + "; " + Row(SMatrix()) +
                   " }\n";
    }
    return "xof 0303txt 0032\nFrame Root {\n FrameTransformMatrix { " + Row(SMatrix()) + " }\n" + frames +
           " Mesh Tri {\n 3;\n 0;0;0;, 1;0;0;, 0;1;0;;\n 1;\n 3;0,1,2;;\n" + weights + " }\n}\n";
}

// The vertex's floats as the chunk's buffer holds them.
std::vector<float> ChunkVertex(const SStaticActorMesh& chunk, int vertex)
{
    // The two vertex layouts differ in length, so the flag of the chunk picks the stride. In the
    // skinned one, floats 12 to 15 are the blend indices and 16 to 19 the weights; the static one
    // ends after float 11. The vertex number is not checked against the chunk's count.
    const int stride = chunk.m_Extended ? ACTOR_SKINNED_STRIDE : ACTOR_STATIC_STRIDE;
    const std::vector<std::uint8_t>& bytes = chunk.m_VertexBuffer->GetData();
    std::vector<float> floats(static_cast<std::size_t>(stride / 4));
    std::memcpy(floats.data(), bytes.data() + static_cast<std::size_t>(vertex * stride), static_cast<std::size_t>(stride));
    return floats;
}
} // namespace

TEST_F(ActorTest, ChunksHoldTheSubMeshWithItsBonesAndInfluences)
{
    CActorType& type = MakeSoldierType();
    ASSERT_EQ(type.GetRenderChunks().size(), 1u);
    const SStaticActorMesh& chunk = type.GetRenderChunks()[0];
    ASSERT_NE(chunk.m_VertexBuffer, nullptr);
    ASSERT_NE(chunk.m_IndexBuffer, nullptr);
    // The loader gives each face its own corners.
    EXPECT_EQ(chunk.m_VertexCount, 36);
    EXPECT_EQ(chunk.m_TriangleCount, 12);
    EXPECT_EQ(chunk.m_VertexBuffer->GetLength(), 36 * ACTOR_SKINNED_STRIDE);
    EXPECT_EQ(chunk.m_IndexBuffer->GetLength(), 36 * 2);
    EXPECT_EQ(chunk.m_TechniqueName, "Standard");
    EXPECT_EQ(chunk.m_EffectIndex, type.GetEffectIndex());
    // The bone list holds the nodes of Root and Arm, in the skin's order;
    // each vertex points at the one bone that moves it, with its full weight.
    const CKitActor& actor = *type.GetActor();
    // Blend indices in the vertices point into this list and are not node numbers, so the list's
    // order and the vertex data must agree.
    ASSERT_EQ(chunk.m_Bones, (std::vector<int>{actor.FindNode("Root"), actor.FindNode("Arm")}));
    for (int v = 0; v < chunk.m_VertexCount; ++v)
    {
        const std::vector<float> vertex = ChunkVertex(chunk, v);
        // The lower ring is at y = 0 and belongs to Root, entry 0; the upper one is at y = 2 and
        // belongs to Arm, entry 1.
        const float expectedBone = vertex[1] < 1.0f ? 0.0f : 1.0f;
        EXPECT_EQ(vertex[12], expectedBone) << "blend index 0 of vertex " << v;
        EXPECT_EQ(vertex[16], 1.0f) << "weight 0 of vertex " << v;
        EXPECT_EQ(vertex[17], 0.0f);
    }
    // A static model keeps zero influences; a type without animation has 48-byte vertices.
    const SStaticActorMesh& still = MakeSoldierType("static = yes\n").GetRenderChunks().at(0);
    EXPECT_EQ(ChunkVertex(still, 5)[12], 0.0f);
    EXPECT_EQ(ChunkVertex(still, 5)[16], 0.0f);
    const SStaticActorMesh& plain = MakeSoldierType("use_animation = no\n").GetRenderChunks().at(0);
    // Here those floats are absent, so only the layout flag and the buffer's length are checked.
    EXPECT_FALSE(plain.m_Extended);
    EXPECT_EQ(plain.m_VertexBuffer->GetLength(), 36 * ACTOR_STATIC_STRIDE);
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
}

TEST_F(ActorTest, AVertexOfSixInfluencesKeepsTheFirstFourAsWritten)
{
    WriteBaseText("gfx/models/six.x", SixInfluencesX());
    CActorType& type = ReadType("actorfile = \"gfx/models/six.x\"\n");
    type.Initialise(*m_Graphics);
    ASSERT_EQ(type.GetRenderChunks().size(), 1u);
    const std::vector<float> vertex = ChunkVertex(type.GetRenderChunks()[0], 0);
    // The first four in the skin's order are kept. They are also the heaviest in this file, and
    // the two smallest, 0.06 and 0.04, are dropped.
    EXPECT_EQ((std::vector<float>(vertex.begin() + 12, vertex.begin() + 16)), (std::vector<float>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(vertex[16], 0.3f);
    EXPECT_FLOAT_EQ(vertex[17], 0.25f);
    EXPECT_FLOAT_EQ(vertex[18], 0.2f);
    // Scaled up to a sum of one, this would be 0.15 / 0.9, about 0.167.
    EXPECT_FLOAT_EQ(vertex[19], 0.15f) << "not made to sum to one";
}

TEST_F(ActorTest, AMissingActorFileIsSilentAndMakesNoObjectWithOneLine)
{
    CActorType& type = ReadType("actorfile = \"gfx\\models\\absent.x\"\n");
    type.Initialise(*m_Graphics);
    EXPECT_EQ(type.GetActor(), nullptr);
    EXPECT_TRUE(type.GetRenderChunks().empty());
    // Unlike a file that cannot be read, one that is absent writes nothing at loading. The line
    // comes with the first attempt to make an object.
    EXPECT_TRUE(Lines(LOG_CATEGORY_VALKENRATH_ERROR).empty());
    EXPECT_EQ(type.CreateObject(), nullptr);
    // The second attempt fails in the same way but must not write its line again.
    EXPECT_EQ(type.CreateObject(), nullptr);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u) << "once per type";
}

TEST_F(ActorTest, LoadingAgainCutsTheChunksAnewWithoutKeepingTheOldOnes)
{
    CActorType& type = MakeSoldierType();
    ASSERT_EQ(type.GetRenderChunks().size(), 1u);
    // The second load has to replace the chunk list; appending to it would leave two chunks, and
    // the model would be drawn twice.
    type.Initialise(*m_Graphics);
    EXPECT_EQ(type.GetRenderChunks().size(), 1u);
}

TEST(ActorTexturePathTest, OneNameUnderTheActorsFolder)
{
    // Only the part after the last slash or backslash counts, and its extension becomes .tga or is
    // added. The result therefore stays in the actor's folder whatever path the model names. With
    // no usable name left, as for ".." or "maps/", the path is empty.
    const struct
    {
        const char* m_Texture;
        const char* m_Expected;
    } cases[] = {
        {"soldier.tga", "gfx/models/actors/soldier.tga"},
        {"uniform", "gfx/models/actors/uniform.tga"},
        {"..\\..\\secret.dds", "gfx/models/actors/secret.tga"},
        {"/etc/passwd", "gfx/models/actors/passwd.tga"},
        {"..", ""},
        {"maps/", ""},
    };
    for (const auto& test : cases)
        EXPECT_EQ(ActorTexturePath("gfx/models/actors/soldier.x", test.m_Texture), test.m_Expected) << test.m_Texture;
    // An actor file without a folder gives the bare texture name, with no slash in front.
    EXPECT_EQ(ActorTexturePath("soldier.x", "coat.tga"), "coat.tga");
}
