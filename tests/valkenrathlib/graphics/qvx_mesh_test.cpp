// The asset mesh type and its objects: definition keys, level-of-detail
// groups, the skeleton, the shared vertex declaration, batches, visibility
// and picking.

#include "graphics/animation_registry.h"
#include "graphics/asset_mesh_object.h"
#include "graphics/camera.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/object_batches.h"
#include "graphics/object_type_tables.h"
#include "graphics/qvx_mesh_type.h"
#include "graphics_fixture.h"
#include "persistence/reader.h"
#include "valkenrathlib/persistence/script_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace graphics_test;

namespace
{
// One technique with one pass, whose vertex and fragment functions share the source and are told
// apart by the two defines. The technique has the name that the drawable pieces give as their
// shader.
const char* const QVX_TEST_EFFECT = R"(//@technique Standard
//@pass vs=V fs=F
uniform mat4 WorldMatrix;
#ifdef VERTEX_SHADER
in vec3 inPosition;
void V() { gl_Position = WorldMatrix * vec4(inPosition, 1.0); }
#endif
#ifdef FRAGMENT_SHADER
void F() { outColor = vec4(1.0); }
#endif
)";

// A drawable triangle with its box, in a group of the level (none: no lod
// line).
std::string QvxPiece(const std::string& level, const std::string& box = "min f 3 -1 -1 -1\nmax f 3 1 1 1\n")
{
    // The triangle is the same for every piece and lies well inside the default box, so a test can
    // tell a result that comes from the box from one that comes from the triangle.
    return "[[group]]\n" + (level.empty() ? std::string() : "lod i 1 " + level + "\n") +
           "[[[mesh]]]\np f 9 0 0 0 1 0 0 0 1 0\ntri i 3 0 1 2\n[[[[aabb]]]]\n" + box +
           "[[[[material]]]]\nshader s 1 \"Standard\"\n";
}

// A single bone called root. Its twelve numbers are the three rows of an identity matrix followed
// by a row of zeros, so it moves nothing.
const char* const QVX_SKELETON = "[[bones]]\n[[[skeleton]]]\n[[[[root]]]]\nix "
                                 "i 1 0\ntx f 12 1 0 0 0 1 0 0 0 1 0 0 0\n";

// Two collision triangles in the plane y = 0, x from -2 to -0.5 and from 0.5
// to 2: the line x = 0 runs between them.
const char* const TWO_COLLISION_TRIANGLES = "[[hits]]\n[[[mesh]]]\np f 18 -2 0 -1 -0.5 0 -1 -2 0 1 0.5 0 -1 2 0 -1 2 0 "
                                            "1\ntri i 6 0 1 2 3 4 5\n"
                                            "[[[[material]]]]\nshader s 1 \"Collision\"\n";

// Builds types from definition and asset text over a recording device. A usual test calls
// MakeType, then LookAtOrigin if it draws, culls or picks, then MakeObject. Objects are locals of
// the test body, so they are gone before TearDown destroys their types.
class QvxMeshTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        WriteBaseText("gfx/FX/qvxmesh.fx", QVX_TEST_EFFECT);
        m_Settings = std::make_unique<CGraphicsSettings>(1024, 768);
        // The graphics object takes ownership of the device through the returned pointer;
        // m_Recording only looks at it and is valid no longer than the graphics object keeps it.
        m_Graphics = std::make_unique<CGraphics>(nullptr, *m_Settings, [this](const SPresentParameters& p, int) {
            m_Recording = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Recording);
        });
        // The one animation name the registry knows. Definitions that should get an animation must
        // use it.
        m_Registry.AddEntry({"walk_cycle"});
        // Lines logged during set-up must not count in tests that compare the number of errors.
        m_Log.clear();
    }

    void TearDown() override
    {
        // The types were given a plain pointer to the graphics object, so they have to go first;
        // the other order would leave them pointing at a destroyed object.
        m_Types.clear();
        m_Graphics.reset();
        GraphicsFileTest::TearDown();
    }

    // A type read from the members and initialised from the asset text (none: no
    // file written).
    CQvxMeshType& MakeType(const std::string& members, const std::string& asset = {})
    {
        // The counter is static and runs on across calls and tests, so two types never share an
        // asset file. Without asset text the definition still names a path, but nothing is written
        // there.
        static int files = 0;
        const std::string path = "gfx/models/model" + std::to_string(++files) + ".asset";
        if (!asset.empty())
            WriteBaseText(path, "####\n[object]\n" + asset);
        auto type = std::make_unique<CQvxMeshType>(m_Graphics.get(), &m_Registry);
        auto reader = script_test::MakeTextReader("file = \"" + path + "\"\n" + members);
        // The order matters: Read takes the asset's path from the definition, Initialise works
        // from that path, and the effect is refreshed on the initialised type.
        type->Read(*reader);
        type->Initialise(*m_Graphics);
        type->RefreshEffect();
        // The vector owns the type through a pointer, so when it grows only pointers move and
        // references returned by earlier calls stay good.
        m_Types.push_back(std::move(type));
        return *m_Types.back();
    }

    std::unique_ptr<CAssetMeshObject> MakeObject(CQvxMeshType& type, const SVector3& position = {0, 0, 0})
    {
        // CreateObject returns a plain pointer that the caller must own. Here a unique_ptr takes
        // it; tests that attach the object to another leave it to the parent instead.
        std::unique_ptr<CAssetMeshObject> object(static_cast<CAssetMeshObject*>(type.CreateObject()));
        object->SetLocalMatrix(MatrixTranslation(position.x, position.y, position.z));
        // No scene updates the world matrix here, so it is copied from the local one by hand.
        object->SetWorldMatrix(object->GetLocalMatrix());
        return object;
    }

    // A camera above and behind the origin looking at it, made current.
    CCamera& LookAtOrigin()
    {
        // The aspect ratio and the packed size, height in the upper 16 bits and width in the
        // lower, match the 1024 x 768 that ScreenPoint assumes. Changing one without the other
        // would make the picks miss their points.
        CCamera* camera = m_Graphics->CreateCamera({0, 10, -10}, {0, 0, 0}, {0, 1, 0}, 0.785f, 1024.0f / 768.0f, 1.0f,
                                                   1000.0f, 0, (768u << 16) | 1024u);
        camera->Get3dCamera().UpdateClipPlanes();
        m_Graphics->SetCurrentCamera(camera);
        return *camera;
    }

    // The screen point of the world point through the current camera.
    SVector2 ScreenPoint(const SVector3& point) const
    {
        const C3dCamera& eye = m_Graphics->GetCurrentCamera()->Get3dCamera();
        // Vec3TransformCoord divides by w, so x and y come out between -1 and 1 for points in
        // view. The next line stretches them to pixels and flips y: (0, 0) becomes (512, 384),
        // which is where the origin lands, as the camera looks at it.
        const SVector3 clip = Vec3TransformCoord(point, MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix()));
        return {(clip.x + 1.0f) / 2.0f * 1024.0f, (1.0f - clip.y) / 2.0f * 768.0f};
    }

    float PickAt(CAssetMeshObject& object, const SVector3& point) const
    {
        // The pick follows the ray through this pixel. A hit therefore says that the ray meets the
        // object somewhere, not that the point itself is on it. A hit is 1 and a miss -1.
        const SVector2 screen = ScreenPoint(point);
        return object.Pick(screen.x, screen.y, SMatrix(), 0, 0, 0, nullptr, false);
    }

    // Members are destroyed in reverse order, so the types end before the registry they point to,
    // and the graphics object before the settings it was made from.
    std::unique_ptr<CGraphicsSettings> m_Settings;
    std::unique_ptr<CGraphics> m_Graphics;
    CRecordingDevice* m_Recording = nullptr;
    CAnimationRegistry m_Registry;
    std::vector<std::unique_ptr<CQvxMeshType>> m_Types;
};

// Returns the number of pieces per group, in group order. An empty group shows as 0, so a gap
// between levels stays visible.
std::vector<std::size_t> QvxGroupSizes(const CQvxMeshType& type)
{
    std::vector<std::size_t> sizes;
    for (const auto& group : type.GetGroups())
        sizes.push_back(group.size());
    return sizes;
}
} // namespace

TEST(QvxAnimation, IdsAreTheirStringHash)
{
    // These are 32-bit FNV-1 values. Empty text leaves the starting value; "a" multiplies it by
    // 16777619 and then xors in 0x61. Multiplying after the xor would give other ids.
    EXPECT_EQ(HashQvxAnimationId(""), 2166136261u);
    EXPECT_EQ(HashQvxAnimationId("a"), 0x050c5d7eu);
    // The order of the letters counts, not just which ones occur.
    EXPECT_NE(HashQvxAnimationId("ab"), HashQvxAnimationId("ba"));
}

TEST_F(QvxMeshTest, DefinitionKeys)
{
    // Made without MakeType because reading the definition is all that is tested; no asset file is
    // written and the type is never initialised.
    auto type = std::make_unique<CQvxMeshType>(m_Graphics.get(), &m_Registry);
    auto reader = script_test::MakeTextReader("file = \"gfx\\models\\units\\infantry.asset\"\nscale = 1.25\n"
                                              "animation = { id = \"walk\" type = \"walk_cycle\" }\nanimation = { id = "
                                              "\"run\" type = \"no_such\" }\n");
    type->Read(*reader);
    // Backslashes become forward slashes, and the folder keeps its last slash.
    EXPECT_EQ(type->GetFile(), "gfx/models/units/infantry.asset");
    EXPECT_EQ(type->GetFolder(), "gfx/models/units/");
    EXPECT_FLOAT_EQ(type->GetScale(), 1.25f);
    // Only the animation the registry knows is kept.
    ASSERT_EQ(type->GetAnimations().size(), 1u);
    // The id is kept as a hash of its text, while the animation is the registry's own entry, found
    // by the type name.
    EXPECT_EQ(type->GetAnimations()[0].GetId(), HashQvxAnimationId("walk"));
    EXPECT_EQ(type->GetAnimations()[0].GetAnimation(), m_Registry.Find("walk_cycle"));
}

TEST_F(QvxMeshTest, PiecesAreGroupedByTheirLevel)
{
    // Sizes are listed by level, with the pieces without a level last. For levels 70000 and 0, the
    // first piece is refused with one error and joins the unlevelled group, giving {1, 1}. For -7
    // and 1, level 0 is empty, level 1 has one piece and the refused one follows: {0, 1, 1}.
    const struct
    {
        std::string m_Asset;
        std::vector<std::size_t> m_Sizes;
        bool m_Unlevelled;
        std::size_t m_Errors;
    } cases[] = {
        // Levels 2, 0 and none: group 1 stays empty, the piece without a level
        // comes last.
        {QvxPiece("2") + QvxPiece("0") + QvxPiece(""), {1, 0, 1, 1}, true, 0},
        {QvxPiece("0") + QvxPiece("1") + QvxPiece("0"), {2, 1}, false, 0},
        {QvxPiece("") + QvxPiece(""), {2}, true, 0},
        // A level past what the file's pieces could fill makes no group of that
        // size.
        {QvxPiece("70000") + QvxPiece("0"), {1, 1}, true, 1},
        {QvxPiece("-7") + QvxPiece("1"), {0, 1, 1}, true, 1},
    };
    for (const auto& c : cases)
    {
        // Without this, errors logged by one case would be counted again in the next.
        m_Log.clear();
        const CQvxMeshType& type = MakeType("", c.m_Asset);
        EXPECT_EQ(QvxGroupSizes(type), c.m_Sizes) << c.m_Asset;
        EXPECT_EQ(type.HasUnlevelledGroup(), c.m_Unlevelled) << c.m_Asset;
        EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), c.m_Errors) << c.m_Asset;
    }
}

TEST_F(QvxMeshTest, TheBoxCoversEveryGroup)
{
    // One piece is on level 1 and one has no level, so group 0 is empty and must not affect the
    // box. The lowest x is the smaller of -1 and -4, the highest z the larger of 2 and 5.
    const CQvxMeshType& type = MakeType("", QvxPiece("1", "min f 3 -1 0 -2\nmax f 3 1 3 2\n") +
                                                QvxPiece("", "min f 3 -4 -1 0\nmax f 3 0 0 5\n"));
    EXPECT_EQ(type.GetBoxMinimum().x, -4.0f);
    EXPECT_EQ(type.GetBoxMinimum().y, -1.0f);
    EXPECT_EQ(type.GetBoxMinimum().z, -2.0f);
    EXPECT_EQ(type.GetBoxMaximum().y, 3.0f);
    EXPECT_EQ(type.GetBoxMaximum().z, 5.0f);
}

TEST_F(QvxMeshTest, AMissingFileLeavesNoGroupsAndAnInvertedBox)
{
    CQvxMeshType& type = MakeType("");
    EXPECT_TRUE(type.GetGroups().empty());
    // Minimum above maximum marks a box that nothing has been added to; code that uses the box
    // must expect this.
    EXPECT_GT(type.GetBoxMinimum().x, type.GetBoxMaximum().x);
    // Its objects still queue, draw nothing and are never picked.
    LookAtOrigin();
    auto object = MakeObject(type);
    object->QueueForBatch();
    type.DrawBatch(*m_Graphics, 0);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("DRAW").empty());
    EXPECT_EQ(PickAt(*object, {0, 0, 0}), -1.0f);
}

TEST_F(QvxMeshTest, OnlyATypeWithAnimationsHasASkeleton)
{
    // The asset holds bones for both types; only the animation in the second definition makes the
    // difference.
    CQvxMeshType& still = MakeType("", QvxPiece("") + QVX_SKELETON);
    EXPECT_EQ(still.GetSkeleton(), nullptr);
    EXPECT_EQ(MakeObject(still)->GetAnimationInstance(), nullptr);

    CQvxMeshType& animated =
        MakeType("animation = { id = \"walk\" type = \"walk_cycle\" }\n", QvxPiece("") + QVX_SKELETON);
    ASSERT_NE(animated.GetSkeleton(), nullptr);
    EXPECT_EQ(animated.GetSkeleton()->GetBoneCount(), 1);
    auto object = MakeObject(animated);
    ASSERT_NE(object->GetAnimationInstance(), nullptr);
    // An object's animation instance is listed in the registry for as long as the object lives, so
    // deleting the object must take it out.
    EXPECT_EQ(m_Registry.GetInstances().size(), 1u);
    object.reset();
    EXPECT_TRUE(m_Registry.GetInstances().empty());
}

// Every type initialises the one declaration; unloading one type must not
// take it from the others still loaded.
TEST_F(QvxMeshTest, TheSharedDeclarationLastsWhileAnyTypeHoldsIt)
{
    // The count is static and other types may already hold the declaration, so the checks are
    // relative to this value, and the final null check applies only when it was 0.
    const int before = CQvxMeshType::GetSharedDeclarationUsers();
    CQvxMeshType& first = MakeType("", QvxPiece(""));
    CQvxMeshType& second = MakeType("", QvxPiece(""));
    CVertexDeclaration* declaration = CQvxMeshType::GetSharedDeclaration();
    ASSERT_NE(declaration, nullptr);
    EXPECT_EQ(declaration->GetElements().size(), 7u);
    EXPECT_EQ(CQvxMeshType::GetSharedDeclarationUsers(), before + 2);

    first.Uninitialise(*m_Graphics);
    // A repeated call must not give up a second hold, or the declaration would be taken from the
    // other type.
    first.Uninitialise(*m_Graphics);
    EXPECT_EQ(CQvxMeshType::GetSharedDeclaration(), declaration);
    EXPECT_EQ(CQvxMeshType::GetSharedDeclarationUsers(), before + 1);
    // A second initialisation of one type holds it once.
    second.Initialise(*m_Graphics);
    EXPECT_EQ(CQvxMeshType::GetSharedDeclarationUsers(), before + 1);
    second.Uninitialise(*m_Graphics);
    EXPECT_EQ(CQvxMeshType::GetSharedDeclarationUsers(), before);
    if (before == 0)
        EXPECT_EQ(CQvxMeshType::GetSharedDeclaration(), nullptr);
}

TEST_F(QvxMeshTest, BatchesKeepTheOrderObjectsCameIn)
{
    CQvxMeshType& first = MakeType("", QvxPiece(""));
    CQvxMeshType& second = MakeType("", QvxPiece(""));
    // A type has no batch until its first object is made. Indices are then handed out in that
    // order, so the second type gets the next one.
    EXPECT_EQ(first.GetBatchIndex(), -1);
    auto a = MakeObject(first);
    auto b = MakeObject(first);
    auto c = MakeObject(second);
    ASSERT_GE(first.GetBatchIndex(), 0);
    EXPECT_EQ(second.GetBatchIndex(), first.GetBatchIndex() + 1);
    // Every pass has its own batches, yet a type has the same index in all of them.
    for (int pass = 0; pass < ASSET_MESH_PASSES; ++pass)
        EXPECT_EQ(GetAssetMeshBatches(pass).GetEntry(first.GetBatchIndex()).m_Type, &first);

    // An attached object queues before its parent.
    auto* child = static_cast<CAssetMeshObject*>(second.CreateObject());
    // The parent now owns the child. The plain pointer must not be used once b is deleted.
    b->AttachChild(child);
    b->QueueForPass(2);
    a->QueueForPass(2);
    // Points at the live list rather than a copy, which is why it can be read again after b is
    // deleted.
    const auto* objects = GetAssetMeshBatches(2).GetObjects(first.GetBatchIndex());
    EXPECT_EQ(*objects, (std::vector<C3dVisibleObject*>{b.get(), a.get()}));
    EXPECT_EQ(*GetAssetMeshBatches(2).GetObjects(second.GetBatchIndex()), (std::vector<C3dVisibleObject*>{child}));
    // Queueing for pass 2 leaves the batches of pass 0 alone.
    EXPECT_TRUE(GetAssetMeshBatches(0).GetObjects(first.GetBatchIndex())->empty());

    // An object deleted while queued leaves its batch.
    b.reset();
    EXPECT_EQ(*objects, (std::vector<C3dVisibleObject*>{a.get()}));
    EXPECT_TRUE(GetAssetMeshBatches(2).GetObjects(second.GetBatchIndex())->empty());
    // The batches outlive this test, and a is still queued; clearing them leaves nothing behind
    // for later tests.
    GetAssetMeshBatches(2).ClearAllObjects();
    c.reset();
}

// Near objects draw level 0, far ones level 1, all the pieces without a
// level; each piece sets its effect up once for the whole batch.
TEST_F(QvxMeshTest, TheTypeDrawsItsBatchByLevelAndEmptiesIt)
{
    // Each piece has its own number of triangles, so a draw shows which piece it came from: one
    // for level 0, two for level 1, three for the piece without a level.
    const std::string farPiece = "[[far]]\nlod i 1 1\n[[[mesh]]]\np f 12 0 0 0 1 0 0 0 1 0 1 1 0\n"
                                 "tri i 6 0 1 2 1 3 2\n[[[[material]]]]\nshader s 1 \"Standard\"\n";
    const std::string thirdPiece = "[[any]]\n[[[mesh]]]\np f 9 0 0 0 1 0 0 0 1 0\ntri i 9 0 1 2 0 1 2 0 1 2\n"
                                   "[[[[material]]]]\nshader s 1 \"Standard\"\n";
    CQvxMeshType& type = MakeType("", "loddist f 1 20\n" + QvxPiece("0") + farPiece + thirdPiece);
    ASSERT_EQ(QvxGroupSizes(type), (std::vector<std::size_t>{1, 1, 1}));
    // The camera is at (0, 10, -10), about 14 from the origin and 41 from (0, 0, 30), on either
    // side of the level distance of 20.
    LookAtOrigin();
    auto nearObject = MakeObject(type);
    auto farObject = MakeObject(type, {0, 0, 30});
    // The far object is queued first, so the expected 1, 2, 3, 3 shows that draws go by level
    // before queue order.
    farObject->QueueForBatch();
    nearObject->QueueForBatch();
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(type.GetGroups()[0][0].m_EffectIndex);
    ASSERT_NE(effect, nullptr);
    // The effect may have been begun before, so only the difference is compared: three pieces give
    // 3, although there are four draws.
    const int begins = effect->GetBeginCount();
    m_Recording->ClearRecords();
    DrawAssetMeshBatches(*m_Graphics, 0);
    // The triangles of each draw: level 0 (near), level 1 (far), then the unlevelled piece for both in queue order.
    std::vector<std::string> draws;
    // Cuts each record before its vertex count, leaving the primitive type and the number of
    // triangles.
    for (const std::string& record : m_Recording->GetRecordsStartingWith("DRAW indexed"))
        draws.push_back(record.substr(0, record.find(" vertices")));
    const std::string list = "DRAW indexed " + std::to_string(PT_TRIANGLELIST) + " ";
    EXPECT_EQ(draws, (std::vector<std::string>{list + "1", list + "2", list + "3", list + "3"}));
    EXPECT_EQ(effect->GetBeginCount() - begins, 3);
    EXPECT_TRUE(GetAssetMeshBatches(0).GetObjects(type.GetBatchIndex())->empty());
}

TEST_F(QvxMeshTest, AnObjectIsVisibleUnlessItsBoxIsOutsideASidePlane)
{
    CQvxMeshType& type = MakeType("", QvxPiece(""));
    // The far plane is at 1000. The object at (0, -838, 838) is 848 x sqrt(2), about 1199,
    // straight ahead of the camera and must still count as visible.
    CCamera& camera = LookAtOrigin();
    EXPECT_TRUE(MakeObject(type)->IsInFrustum(camera));
    // Beyond the far plane along the view: only the side planes cull.
    EXPECT_TRUE(MakeObject(type, {0, -838, 838})->IsInFrustum(camera));
    EXPECT_FALSE(MakeObject(type, {300, 0, 0})->IsInFrustum(camera));
    // Behind the camera; the side planes alone are enough to reject it.
    EXPECT_FALSE(MakeObject(type, {0, 0, -300})->IsInFrustum(camera));
    // The box grows with the object's scale and reaches into the view.
    auto large = MakeObject(type, {30, 0, 0});
    // Unscaled, the box spans x from 29 to 31. Scaled by 40 it spans -10 to 70 and so crosses the
    // middle of the view.
    EXPECT_FALSE(large->IsInFrustum(camera));
    large->SetScale(40.0f);
    EXPECT_TRUE(large->IsInFrustum(camera));
}

TEST_F(QvxMeshTest, WithoutTrianglesTheBoxIsPicked)
{
    CQvxMeshType& type = MakeType("", QvxPiece(""));
    auto object = MakeObject(type);
    // Asked before LookAtOrigin on purpose: without a camera there is no ray, so even the centre
    // pixel is a miss.
    EXPECT_EQ(object->Pick(512, 384, SMatrix(), 0, 0, 0, nullptr, false), -1.0f) << "no current camera";
    LookAtOrigin();
    EXPECT_EQ(PickAt(*object, {0, 0, 0}), 1.0f);
    // The ray through this corner of the box passes beside the drawn triangle, so the hit can only
    // come from the box.
    EXPECT_EQ(PickAt(*object, {0.9f, 0.9f, 0.9f}), 1.0f);
    EXPECT_EQ(PickAt(*object, {5, 0, 0}), -1.0f);
}

TEST_F(QvxMeshTest, WithTrianglesARayBetweenThemMisses)
{
    // The box spans x from -2 to 2 and covers the gap. Falling back to the box although there are
    // collision triangles would turn the first pick into a hit.
    CQvxMeshType& type = MakeType("", QvxPiece("", "min f 3 -2 -1 -1\nmax f 3 2 1 1\n") + TWO_COLLISION_TRIANGLES);
    ASSERT_EQ(type.GetCollisionIndices().size(), 6u);
    LookAtOrigin();
    auto object = MakeObject(type);
    EXPECT_EQ(PickAt(*object, {0, 0, 0}), -1.0f) << "through the box between the triangles";
    EXPECT_EQ(PickAt(*object, {-1.5f, 0, -0.5f}), 1.0f);
    EXPECT_EQ(PickAt(*object, {1.5f, 0, -0.5f}), 1.0f);
    // Moved, scaled and turned with the object.
    object->SetLocalMatrix(MatrixMultiply(MatrixRotationY(3.14159265f / 2), MatrixTranslation(10, 0, 0)));
    // The world matrix has to be set again after the local one changes.
    object->SetWorldMatrix(object->GetLocalMatrix());
    EXPECT_EQ(PickAt(*object, {-1.5f, 0, -0.5f}), -1.0f);
    // After the quarter turn the triangles lie along z. This point is 1.5 from the object's
    // centre, where the triangles cover 1.25 to 2; the centre itself, now at x = 10, is still in
    // the gap.
    EXPECT_EQ(PickAt(*object, {10, 0, -1.5f}), 1.0f);
    EXPECT_EQ(PickAt(*object, {10, 0, 0}), -1.0f);
}

TEST_F(QvxMeshTest, HidingHidesTheAttachedObjects)
{
    CQvxMeshType& type = MakeType("animation = { id = \"walk\" type = \"walk_cycle\" }\n", QvxPiece("") + QVX_SKELETON);
    auto parent = MakeObject(type);
    auto* child = static_cast<CAssetMeshObject*>(type.CreateObject());
    auto* grandchild = static_cast<CAssetMeshObject*>(type.CreateObject());
    // The chain is built from the bottom up; each attached object belongs to the one it hangs on,
    // so the test must not delete it.
    child->AttachChild(grandchild);
    parent->AttachChild(child);
    EXPECT_FALSE(child->IsVisible());
    // One call on the parent reaches both levels below it; Hide and SetInView travel the same way.
    parent->Show();
    EXPECT_TRUE(child->IsVisible());
    EXPECT_TRUE(grandchild->IsVisible());
    parent->Hide();
    EXPECT_FALSE(parent->IsVisible());
    EXPECT_FALSE(child->IsVisible());
    EXPECT_FALSE(grandchild->IsVisible());

    // Out of view, the instances stop animating, the children's too.
    grandchild->GetAnimationInstance()->SetAnimation(m_Registry.Find("walk_cycle"));
    // The animation must be running first, or the later check that it stopped would prove nothing.
    ASSERT_TRUE(grandchild->GetAnimationInstance()->IsActive());
    parent->SetInView(false);
    EXPECT_FALSE(grandchild->IsInView());
    EXPECT_FALSE(grandchild->GetAnimationInstance()->IsActive());
    parent->SetInView(true);
    // Coming back into view resumes the animation without setting it again.
    EXPECT_TRUE(grandchild->GetAnimationInstance()->IsActive());
    // The parent deletes what hangs on it.
    parent.reset();
    // Three objects had instances; an empty registry shows that deleting the parent removed the
    // whole chain.
    EXPECT_TRUE(m_Registry.GetInstances().empty());
}
