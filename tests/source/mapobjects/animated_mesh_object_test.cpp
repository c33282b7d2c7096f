// Objects of the animated .x mesh type over the generator's skinned column:
// their time, repeat, pose, named animations, drawing and picking.

#include "graphics/animated_mesh_object.h"
#include "graphics/animated_mesh_type.h"
#include "graphics/animation_library.h"
#include "graphics/effect_handler.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "source/mapobjects/orv_graphics_fixture.h"
#include "worldgen/model_writer.h"

#include <gtest/gtest.h>

namespace
{
// Plays one object of a generated skinned mesh type through updates, poses, named sources, drawing
// and picking, and reads the results back from its controller's tracks. SetUp writes the model
// files first, then makes the graphics object, loads the types and creates the object. Time moves
// in two steps: Update gathers it as pending, and PrepareDraw hands it to the controller, so most
// tests call both before they look at a track. The object and its type have separate controllers,
// and the tests check that a change to the object's leaves the type's alone.
class AnimatedMeshObjectTest : public mapobjects_test::OrvGraphicsTest
{
protected:
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        const auto user = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(user);
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));
        for (const SGeneratedFile& file : BuildModelFiles())
            WriteBase(file.m_Path, file.m_Bytes);
        MakeGraphics();
        // Cleared after the graphics object is made, so that the log holds only the lines that
        // reading and loading the types add.
        m_Log.clear();
        CObjectTypeTables& types = m_Graphics->GetTypes();
        ASSERT_TRUE(types.ReadFile(MODELS_GFX_PATH));
        types.LoadAllTypes();
        m_Type = dynamic_cast<CAnimatedMeshType*>(types.Find3dType(SAMPLE_SKINNED_TYPE));
        // A fatal failure here ends SetUp, and the test body is then not run with a null type.
        ASSERT_NE(m_Type, nullptr);
        ASSERT_NE(m_Type->GetRoot(), nullptr);
        m_Object.reset(static_cast<CAnimatedMeshObject*>(m_Type->CreateObject()));
    }
    void TearDown() override
    {
        // Destroying the object lowers its type's object count, so it has to go while the type is
        // still there, before the base class tears down.
        m_Object.reset();
        OrvGraphicsTest::TearDown();
    }

    // Position of the track in seconds, from a copy of its description. The object must have a
    // controller.
    double TrackPosition(int track) const
    {
        STrackDesc desc;
        m_Object->GetController()->GetTrackDesc(track, desc);
        return desc.m_Position;
    }

    // Found in the graphics object's type table and not deleted here.
    CAnimatedMeshType* m_Type = nullptr;
    std::unique_ptr<CAnimatedMeshObject> m_Object;
};
} // namespace

TEST_F(AnimatedMeshObjectTest, TheColumnLoadsWithNoErrorLineAndDrawsSkinned)
{
    for (const auto& line : m_Log)
        EXPECT_NE(line.m_Category, static_cast<unsigned>(LOG_CATEGORY_VALKENRATH_ERROR)) << line.m_Text;
    EXPECT_EQ(m_Type->GetObjectCount(), 1);
    EXPECT_GT(m_Type->GetBoundingSphereRadius(), 1.0f);
    m_Recording->ClearRecords();
    m_Object->Render(*m_Graphics, *m_Recording, MatrixTranslation(5, 0, 0), 0.0f, 0, nullptr);
    EXPECT_EQ(CountRecords("DRAW indexed"), 1);
    EXPECT_GE(m_Graphics->GetTextureHandler().GetTextureIndex("gfx/models/sample_box.tga"), 0);
    m_Object.reset();
    EXPECT_EQ(m_Type->GetObjectCount(), 0);
}

TEST_F(AnimatedMeshObjectTest, TheFirstUpdateCountsItsTimeTwice)
{
    // The doubled step reaches the object time only: 0.04 gives 0.08 there, while the pending time
    // stays 0.04, and that is what PrepareDraw moves the track by.
    m_Object->Update(0.04f);
    EXPECT_FLOAT_EQ(m_Object->GetObjectTime(), 0.08f);
    EXPECT_FLOAT_EQ(m_Object->GetPendingTime(), 0.04f);
    m_Object->PrepareDraw();
    EXPECT_NEAR(TrackPosition(0), 0.04, 1e-6);
    EXPECT_EQ(m_Object->GetPendingTime(), 0.0f);
}

TEST_F(AnimatedMeshObjectTest, ARepeatCrossFadesBeforeTheEnd)
{
    // The column's sets last two seconds.
    m_Object->SetRepeat(true);
    // The track comes to 1.8 of its 2.0 seconds. The Update of zero length then lets the object
    // look at that position without adding time, and it stays on track 0. At 1.81 the same step
    // moves it to track 1.
    m_Object->Update(1.8f);
    m_Object->PrepareDraw();
    m_Object->Update(0.0f);
    EXPECT_EQ(m_Object->GetCurrentTrack(), 0);
    m_Object->Update(0.01f);
    m_Object->PrepareDraw();
    m_Object->Update(0.0f);
    EXPECT_EQ(m_Object->GetCurrentTrack(), 1);
    // The repeat starts the same set again from zero on the other track, so the set fades into
    // itself.
    EXPECT_EQ(TrackPosition(1), 0.0);
    EXPECT_EQ(m_Object->GetController()->GetTrackAnimationSet(1),
              m_Object->GetController()->GetTrackAnimationSet(0));
}

TEST_F(AnimatedMeshObjectTest, APoseStaysAtEveryPreparation)
{
    m_Object->SetPose(2);
    for (int i = 0; i < 3; ++i)
    {
        // A set of 2.0 seconds gives 2.0 * 0.25 * 2 = 1.0 for pose 2, less 0.001, thus 0.999. The
        // same value on all three passes shows that the position is set anew and not advanced.
        m_Object->PrepareDraw();
        EXPECT_NEAR(TrackPosition(0), 2.0 * 0.25 * 2 - 0.001, 1e-6) << i;
    }
}

TEST_F(AnimatedMeshObjectTest, PlayingByNameAddsTheSourceAndFades)
{
    // A source that can't be found must leave the controller, the count of added sources and the
    // current track as they were.
    CAnimationController* before = m_Object->GetController();
    EXPECT_FALSE(m_Object->PlayByName("no_such_file.x"));
    EXPECT_EQ(m_Object->GetController(), before);
    EXPECT_EQ(m_Object->GetAddedCount(), 0);
    EXPECT_EQ(m_Object->GetCurrentTrack(), 0);

    // The column's own file offers its two sets; the first of them is set 2.
    EXPECT_TRUE(m_Object->PlayByName(SAMPLE_SKINNED_MODEL));
    EXPECT_EQ(m_Object->GetAddedCount(), 1);
    // Two sets of its own and two from the file.
    EXPECT_EQ(m_Object->GetController()->GetNumAnimationSets(), 4);
    EXPECT_EQ(m_Object->GetCurrentTrack(), 1);
    EXPECT_EQ(m_Object->GetController()->GetTrackAnimationSet(1), m_Object->GetController()->GetAnimationSet(1));
    // Only the named animation's object changed.
    EXPECT_EQ(m_Type->GetController()->GetNumAnimationSets(), 2);
}

TEST_F(AnimatedMeshObjectTest, PlayOnceOfALaterSetUsesTrackZero)
{
    ASSERT_TRUE(m_Object->PlayByName(SAMPLE_SKINNED_MODEL));
    ASSERT_EQ(m_Object->GetCurrentTrack(), 1);
    // Set 3 exists only because the source added above brought the count to four. The current
    // track is 1 here, yet the set goes to track 0.
    m_Object->PlayOnce(3);
    CAnimationController& controller = *m_Object->GetController();
    EXPECT_EQ(controller.GetTrackAnimationSet(0), controller.GetAnimationSet(3));
    STrackDesc desc;
    controller.GetTrackDesc(0, desc);
    EXPECT_TRUE(desc.m_Enable);
    EXPECT_EQ(desc.m_Weight, 1.0f);
    // The weight falls evenly over the set's two seconds: 1.0 at the start, 0.5 after one second,
    // and after two the track is switched off.
    controller.AdvanceTime(1.0);
    controller.GetTrackDesc(0, desc);
    EXPECT_NEAR(desc.m_Weight, 0.5f, 1e-5);
    controller.AdvanceTime(1.0);
    controller.GetTrackDesc(0, desc);
    EXPECT_FALSE(desc.m_Enable);
}

TEST_F(AnimatedMeshObjectTest, APickMeetsTheColumnAndMissesBesideIt)
{
    // The camera 10 in front of the column, looking along +z.
    const SMatrix view = MatrixLookAtLH({0, 1, -10}, {0, 1, 0}, {0, 1, 0});
    m_Object->SetWorldMatrix(SMatrix::Identity());
    const float hit = m_Object->Pick(0, 0, view, 0.0f, 0.0f, 1.0f, nullptr, false);
    // The ray starts at z = -10 and meets the near side of the column at z = -0.3, hence 9.7.
    EXPECT_NEAR(hit, 9.7f, 1e-3);
    // This ray has drifted about 4.85 sideways when it reaches that depth, well beside the column.
    // A miss returns exactly -1.
    EXPECT_EQ(m_Object->Pick(0, 0, view, 0.5f, 0.0f, 1.0f, nullptr, false), -1.0f);
    // Moved by its world matrix, the column is met where it stands.
    m_Object->SetWorldMatrix(MatrixTranslation(3, 0, 0));
    EXPECT_EQ(m_Object->Pick(0, 0, view, 0.0f, 0.0f, 1.0f, nullptr, false), -1.0f);
}

TEST_F(AnimatedMeshObjectTest, AnObjectWithoutAControllerDoesNotAdvance)
{
    CAnimatedMeshType empty(m_Graphics.get());
    // Declared after the type, so that it is destroyed before it.
    std::unique_ptr<C3dVisibleObject> object(empty.CreateObject());
    auto* mesh = static_cast<CAnimatedMeshObject*>(object.get());
    EXPECT_EQ(mesh->GetController(), nullptr);
    mesh->Update(0.5f);
    mesh->SetPose(1);
    mesh->PrepareDraw();
    mesh->PlayOnce(0);
    // The first update of 0.5 is counted twice here as well, so the object time does not depend on
    // a controller.
    EXPECT_FLOAT_EQ(mesh->GetObjectTime(), 1.0f);
}

TEST_F(AnimatedMeshObjectTest, TheKitAdvancesTheObjectLikeAnUpdate)
{
    CAnimationKit& kit = m_Graphics->GetAnimationKit();
    kit.Add(m_Object.get());
    kit.Advance(0.04f);
    EXPECT_FLOAT_EQ(m_Object->GetObjectTime(), 0.08f);
    // The kit does not own its actors. A destroyed object takes itself off the list, or the next
    // Advance would reach a dead pointer.
    m_Object.reset();
    EXPECT_EQ(kit.GetActorCount(), 0);
}

TEST_F(AnimatedMeshObjectTest, TheTypePlaysANamedSourceAndFindsAnEffectByNameAlone)
{
    EXPECT_FALSE(m_Type->PlayAnimation("no_such_file.x"));
    EXPECT_EQ(m_Type->GetController()->GetNumAnimationSets(), 2);
    EXPECT_EQ(m_Type->GetCurrentTrack(), 0);
    // Here the type's own controller takes the two new sets, unlike the object's PlayByName.
    EXPECT_TRUE(m_Type->PlayAnimation(SAMPLE_SKINNED_MODEL));
    EXPECT_EQ(m_Type->GetController()->GetNumAnimationSets(), 4);
    EXPECT_EQ(m_Type->GetCurrentTrack(), 1);

    // An effect another type loaded is found by its name without a file.
    const int shared =
        m_Graphics->GetEffectHandler().LoadEffect(SPECULAR_EFFECT_PATH, "shared_spec", *m_Graphics->GetDevice());
    // The four backslashes in the literal leave two in the file's text, an escaped separator.
    const std::string text = "objectTypes = { animatedMeshType = { name = \"named_effect\" xFile = "
                             "\"gfx\\\\models\\\\sample_skinned.x\" effect = \"shared_spec\" } }\n";
    WriteBase("interface/named_effect.gfx", std::vector<std::uint8_t>(text.begin(), text.end()));
    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile("interface/named_effect.gfx"));
    types.LoadAllTypes();
    auto* named = dynamic_cast<CAnimatedMeshType*>(types.Find3dType("named_effect"));
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->GetEffect(), m_Graphics->GetEffectHandler().GetEffect(shared));
    // Without this check the comparison above would also pass if both effects were null.
    EXPECT_NE(named->GetEffect(), nullptr);
}
