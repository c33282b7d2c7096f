// The generator's sample models load with no error line: the textured box,
// the vertex-animated flag with its specular effect, and the asset file in
// both forms with its mesh, skeleton, locator and collision mesh, drawn by its
// asset mesh type; and the unit models with their motions.

#include "application/animation_driver.h"
#include "graphics/actor_kit.h"
#include "graphics/actor_object.h"
#include "graphics/actor_type.h"
#include "graphics/animated_type.h"
#include "graphics/asset_objects.h"
#include "graphics/asset_reader.h"
#include "graphics/asset_mesh_object.h"
#include "graphics/camera.h"
#include "graphics/device/device_resources.h"
#include "graphics/mesh_type.h"
#include "graphics/qvx_mesh_type.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "source/mapobjects/orv_graphics_fixture.h"
#include "worldgen/model_writer.h"

#include <gtest/gtest.h>

namespace
{
// Each test starts with the generated model files in the base folder, a graphics object on the
// recording device and an empty log. A test that needs other files writes them itself, before it
// calls ReadFile.
class ModelFilesTest : public mapobjects_test::OrvGraphicsTest
{
protected:
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        const auto user = m_Folder.GetPath() / "user";
        std::filesystem::create_directories(user);
        // A fatal failure here ends SetUp, and gtest then skips the test body but still runs
        // TearDown, where m_Graphics may still be null.
        ASSERT_TRUE(CVirtualFileSystem::MountWriteFolder(user.string()));
        for (const SGeneratedFile& file : BuildModelFiles())
            WriteBase(file.m_Path, file.m_Bytes);
        MakeGraphics();
        // Drops what was logged while the graphics object was made, so the checks of m_Log judge
        // only the test's own loading and drawing.
        m_Log.clear();
    }

    // Looks at the whole log since it was last cleared. Lines of other categories pass, and each
    // error line is reported with its text instead of stopping at the first.
    void ExpectNoErrorLine() const
    {
        for (const auto& line : m_Log)
            EXPECT_NE(line.m_Category, static_cast<unsigned>(LOG_CATEGORY_VALKENRATH_ERROR)) << line.m_Text;
    }
};

TEST_F(ModelFilesTest, TheBoxAndTheFlagLoadAndDraw)
{
    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile(MODELS_GFX_PATH));
    types.LoadAllTypes();

    auto* box = dynamic_cast<CMeshType*>(types.Find3dType(SAMPLE_BOX_TYPE));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->GetMesh(), nullptr);
    // Six sides of two triangles each: 6 * 2 = 12 faces.
    EXPECT_EQ(box->GetMesh()->GetNumFaces(), 12);
    ASSERT_EQ(box->GetMaterialParts().size(), 1u);
    EXPECT_GE(m_Graphics->GetTextureHandler().GetTextureIndex("gfx/models/sample_box.tga"), 0);

    auto* flag = dynamic_cast<CAnimatedType*>(types.Find3dType(SAMPLE_FLAG_TYPE));
    ASSERT_NE(flag, nullptr);
    // Paired with RemoveReference below. Only EXPECT checks stand between the two, so a failed
    // check cannot return early and skip the release.
    flag->AddReference();
    EXPECT_EQ(flag->GetFrameCount(), SAMPLE_FLAG_FRAMES);
    EXPECT_NE(flag->GetEffect(), nullptr);
    std::unique_ptr<C3dVisibleObject> object(flag->CreateObject());
    // Cleared after the object is made and just before Render, so the one indexed draw counted
    // below is the flag's own.
    m_Recording->ClearRecords();
    object->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW indexed").size(), 1u);
    // The object goes before the reference to its type is given back.
    object.reset();
    flag->RemoveReference();
    ExpectNoErrorLine();
}

TEST_F(ModelFilesTest, ABoxWithAFaceOfNoCornersIsRefusedAndItsTypeStaysEmptyWhileTheOthersLoad)
{
    std::string box;
    for (const SGeneratedFile& file : BuildModelFiles())
        if (file.m_Path == SAMPLE_BOX_MODEL)
            box.assign(file.m_Bytes.begin(), file.m_Bytes.end());
    // A face without corners is what stops the importer's triangulator.
    const std::size_t face = box.find("3;0,1,2;,");
    // With npos as its position, std::string::replace would throw, so a changed model text has to
    // stop the test here.
    ASSERT_NE(face, std::string::npos);
    // The nine characters are the first face "3;0,1,2;,", which becomes "0;,": a face that
    // announces no corners. The rest of the model text stays as it was generated.
    box.replace(face, 9, "0;,");
    // Overwrites the file SetUp wrote. This has to come before ReadFile and LoadAllTypes, or the
    // whole box would be loaded.
    WriteBase(SAMPLE_BOX_MODEL, std::vector<std::uint8_t>(box.begin(), box.end()));

    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile(MODELS_GFX_PATH));
    types.LoadAllTypes();
    auto* type = dynamic_cast<CMeshType*>(types.Find3dType(SAMPLE_BOX_TYPE));
    // A failed mesh does not remove the type: it is still found by name, but reports itself as not
    // loaded and has no mesh.
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->IsLoaded());
    EXPECT_EQ(type->GetMesh(), nullptr);
    auto* flag = dynamic_cast<CAnimatedType*>(types.Find3dType(SAMPLE_FLAG_TYPE));
    ASSERT_NE(flag, nullptr);
    flag->AddReference();
    EXPECT_EQ(flag->GetFrameCount(), SAMPLE_FLAG_FRAMES);
    flag->RemoveReference();
    // ExpectNoErrorLine does not fit here, as one error is wanted. Each error line must name the
    // box's file, so an error about the flag or the asset would fail the test even if it were the
    // only one.
    int errors = 0;
    for (const auto& line : m_Log)
        if (line.m_Category == static_cast<unsigned>(LOG_CATEGORY_VALKENRATH_ERROR))
        {
            ++errors;
            EXPECT_NE(line.m_Text.find(SAMPLE_BOX_MODEL), std::string::npos) << line.m_Text;
        }
    EXPECT_EQ(errors, 1);

    std::unique_ptr<C3dVisibleObject> object(type->CreateObject());
    ASSERT_NE(object, nullptr);
    m_Recording->ClearRecords();
    // An object of the empty type can still be made and rendered. The short prefix "DRAW" also
    // covers the "DRAW indexed" records, so no kind of recorded draw gets by.
    object->Render(*m_Graphics, *m_Recording, SMatrix::Identity(), 0.0f, 0, nullptr);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("DRAW").empty());
}

TEST_F(ModelFilesTest, TheAssetReadsAlikeInBothFormsWithAllItsParts)
{
    CAssetNode text;
    CAssetNode binary;
    LoadAssetFile(SAMPLE_ASSET_TEXT, text);
    LoadAssetFile(SAMPLE_ASSET_BINARY, binary);

    std::vector<SAssetMesh> meshes;
    std::vector<float> distances;
    // Only the binary form goes through the mesh reader. The text form's mesh is covered by the
    // comparison of skin weights at the end.
    ReadAssetMeshes(*m_Graphics, meshes, distances, "gfx/models/", binary, SAMPLE_ASSET_BINARY);
    ASSERT_EQ(meshes.size(), 1u);
    EXPECT_NE(meshes[0].m_SkinBuffer, nullptr);
    EXPECT_EQ(meshes[0].m_TriangleCount, 2);
    EXPECT_EQ(distances, (std::vector<float>{50, 200}));
    // What a mesh holds is given back by hand, while the graphics object that it was read with
    // still exists.
    for (SAssetMesh& mesh : meshes)
        ReleaseAssetMesh(mesh);

    for (const CAssetNode* root : {&text, &binary})
    {
        const std::unique_ptr<CAssetSkeleton> skeleton = ReadAssetSkeleton(*root, SAMPLE_ASSET_TEXT);
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->GetBoneCount(), 2);
        std::vector<SAssetLocator> locators;
        // The skeleton has to be read first, because a locator is tied to a bone by its index: 1
        // is the second of the two bones.
        ReadAssetLocators(skeleton.get(), locators, *root, SAMPLE_ASSET_TEXT);
        ASSERT_EQ(locators.size(), 1u);
        EXPECT_EQ(locators[0].m_ParentBone, 1);
        std::vector<SVector3> vertices;
        std::vector<std::uint16_t> indices;
        ReadAssetCollision(vertices, indices, *root);
        // Six indices over four vertices fit two triangles that share an edge: 2 * 3 = 6.
        EXPECT_EQ(vertices.size(), 4u);
        EXPECT_EQ(indices.size(), 6u);
    }
    const CAssetNode* textMesh = FindChild(*FindChild(*FindChild(text, "object"), "body"), "mesh");
    const CAssetNode* binaryMesh = FindChild(*FindChild(*FindChild(binary, "object"), "body"), "mesh");
    ASSERT_NE(textMesh, nullptr);
    ASSERT_NE(binaryMesh, nullptr);
    const CAssetAttribute* textWeights = FindAttribute(*FindChild(*textMesh, "skin"), "w");
    const CAssetAttribute* binaryWeights = FindAttribute(*FindChild(*binaryMesh, "skin"), "w");
    // The loop below runs to the text form's count and reads both arrays with the same index, so
    // unequal counts would read past the end of the shorter one.
    ASSERT_EQ(textWeights->GetCount(), binaryWeights->GetCount());
    // The floats are compared exactly, without a tolerance: the text form has to carry enough
    // digits to give back the very values of the binary form.
    for (int i = 0; i < textWeights->GetCount(); ++i)
        EXPECT_EQ(GetFloatData(*textWeights)[i], GetFloatData(*binaryWeights)[i]) << i;
    ExpectNoErrorLine();
}

TEST_F(ModelFilesTest, TheAssetMeshTypeLoadsAndDraws)
{
    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile(MODELS_GFX_PATH));
    types.LoadAllTypes();
    auto* type = dynamic_cast<CQvxMeshType*>(types.Find3dType(SAMPLE_ASSET_TYPE));
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->GetFile(), SAMPLE_ASSET_TEXT);
    ASSERT_FALSE(type->GetGroups().empty());
    EXPECT_EQ(type->GetCollisionIndices().size(), 6u);
    EXPECT_EQ(type->GetLocators().size(), 1u);
    EXPECT_NE(CQvxMeshType::GetSharedDeclaration(), nullptr);

    // The last argument packs the viewport's size, height in the upper 16 bits and width in the
    // lower: (768 << 16) | 1024. It matches the aspect ratio passed before it and the default size
    // of MakeGraphics.
    CCamera* camera = m_Graphics->CreateCamera({0, 10, -10}, {0, 0, 0}, {0, 1, 0}, 0.785f, 1024.0f / 768.0f, 1.0f,
                                               1000.0f, 0, (768u << 16) | 1024u);
    m_Graphics->SetCurrentCamera(camera);
    std::unique_ptr<C3dVisibleObject> object(type->CreateObject());
    // Queueing only puts the object on the batch list; DrawAssetMeshBatches issues the draws. The
    // records are therefore cleared between the two, and the current camera is set before both.
    object->QueueForBatch();
    m_Recording->ClearRecords();
    DrawAssetMeshBatches(*m_Graphics, 0);
    EXPECT_FALSE(m_Recording->GetRecordsStartingWith("DRAW indexed").empty());
    object.reset();
    ExpectNoErrorLine();
}

TEST_F(ModelFilesTest, TheUnitModelsLoadPlayTheirMotionsAndDraw)
{
    // SetUp does not write the unit models. Two names by two kinds give the four types looked up
    // below, such as "Western" + "Infantry".
    for (const SGeneratedFile& file : BuildActorFiles({"Generic", "Western"}, {"Infantry", "Armor"}))
        WriteBase(file.m_Path, file.m_Bytes);
    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile(ACTORS_GFX_PATH));
    types.LoadAllTypes();
    for (const char* name : {"GenericInfantry", "GenericArmor", "WesternInfantry", "WesternArmor"})
        EXPECT_NE(dynamic_cast<CActorType*>(types.Find3dType(name)), nullptr) << name;
    auto* type = dynamic_cast<CActorType*>(types.Find3dType("WesternInfantry"));
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->GetActor(), nullptr);
    for (const SActorMotionFile& motion : GetActorMotionFiles())
    {
        // Has to be fatal, since the next line reads the motion's name through this pointer.
        ASSERT_NE(type->FindAnimation(motion.m_Name).m_Motion, nullptr) << motion.m_Name;
        EXPECT_EQ(type->FindAnimation(motion.m_Name).m_Motion->GetName(), motion.m_SetName);
    }
    EXPECT_EQ(type->GetMaxDistance(), 160000.0f);
    EXPECT_NE(type->GetEffect(), nullptr);
    // Cut into skinned chunks of 80-byte vertices, textured from the actor's folder.
    ASSERT_FALSE(type->GetRenderChunks().empty());
    for (const SStaticActorMesh& chunk : type->GetRenderChunks())
    {
        EXPECT_TRUE(chunk.m_Extended);
        ASSERT_NE(chunk.m_VertexBuffer, nullptr);
        // The buffer's length is in bytes: a chunk of 100 vertices takes 100 * 80 = 8000.
        EXPECT_EQ(chunk.m_VertexBuffer->GetLength(), chunk.m_VertexCount * ACTOR_SKINNED_STRIDE);
        EXPECT_FALSE(chunk.m_Bones.empty());
        EXPECT_TRUE(chunk.m_HoldsTexture);
        EXPECT_EQ(chunk.m_TechniqueName, "Standard");
        EXPECT_GT(chunk.m_EffectIndex, 0);
    }

    CCamera* camera = m_Graphics->CreateCamera({0, 10, -10}, {0, 0, 0}, {0, 1, 0}, 0.785f, 1024.0f / 768.0f, 1.0f,
                                               1000.0f, 0, (768u << 16) | 1024u);
    m_Graphics->SetCurrentCamera(camera);
    std::unique_ptr<CActorObject> soldier(static_cast<CActorObject*>(type->CreateObject()));
    // The gun is a second object of the infantry type, not a model of its own, so it has as many
    // render chunks as the soldier.
    std::unique_ptr<CActorObject> gun(static_cast<CActorObject*>(type->CreateObject()));
    for (const char* node : {"GunNode", "HelmetNode", "PistolNode"})
        EXPECT_GE(type->GetActor()->FindNode(node), 0) << node;
    EXPECT_TRUE(CActorObject::AttachToNode(*gun, "GunNode", *soldier));
    EXPECT_TRUE(soldier->SetAnimation("die", 0));
    m_Graphics->GetAnimationKit().Advance(0.5f);
    // Render only marks the actors for the batch; DrawActorBatches draws them. With three chunks
    // in the type, the two actors would give 2 * 3 = 6 indexed draws.
    soldier->Render(*m_Graphics, *m_Recording, soldier->GetWorldMatrix(), 0, 0, nullptr);
    gun->Render(*m_Graphics, *m_Recording, gun->GetWorldMatrix(), 0, 0, nullptr);
    m_Recording->ClearRecords();
    DrawActorBatches(*m_Graphics);
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW indexed").size(), 2 * type->GetRenderChunks().size());
    // The attached object goes first, while the soldier whose node it hangs on still exists.
    gun.reset();
    soldier.reset();
    ExpectNoErrorLine();
}

TEST_F(ModelFilesTest, TheDriversUpdatePlacesEachActorAndLeavesAHiddenOneUndrawn)
{
    for (const SGeneratedFile& file : BuildActorFiles({"Generic"}, {"Infantry"}))
        WriteBase(file.m_Path, file.m_Bytes);
    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile(ACTORS_GFX_PATH));
    types.LoadAllTypes();
    auto* type = dynamic_cast<CActorType*>(types.Find3dType("GenericInfantry"));
    ASSERT_NE(type, nullptr);
    CCamera* camera = m_Graphics->CreateCamera({0, 10, -10}, {0, 0, 0}, {0, 1, 0}, 0.785f, 1024.0f / 768.0f, 1.0f,
                                               1000.0f, 0, (768u << 16) | 1024u);
    m_Graphics->SetCurrentCamera(camera);
    std::unique_ptr<CActorObject> shown(static_cast<CActorObject*>(type->CreateObject()));
    std::unique_ptr<CActorObject> hidden(static_cast<CActorObject*>(type->CreateObject()));
    // Only this object is shown; the other is left as it was created. Place and visibility are set
    // before Advance, because the update that Advance runs passes them on to the instance.
    shown->Show();
    shown->SetWorldMatrix(MatrixTranslation(10.0f, 0.0f, 0.0f));
    // Must be set before Advance. The test before this one sets no update and never calls Show,
    // yet expects both of its actors to be drawn.
    m_Graphics->GetAnimationKit().SetActorUpdate(&CAnimationDriver::UpdateActor);
    m_Graphics->GetAnimationKit().Advance(0.1f);
    // The owner's place of this frame reaches the instance before it steps.
    SVector3 low;
    SVector3 high;
    shown->GetInstance().GetWorldBounds(low, high);
    // The middle of the bounds only has to be near 10, as a posed body need not be centred on its
    // origin. Bounds from 9.4 to 10.8 give 10.1 and pass; an actor left at the origin gives about
    // 0 and fails.
    EXPECT_NEAR((low.x + high.x) / 2.0f, 10.0f, 1.0f);
    EXPECT_TRUE(shown->GetInstance().IsVisible());
    EXPECT_FALSE(hidden->GetInstance().IsVisible());
    // Even when marked, the hidden owner's actor is not drawn.
    shown->Render(*m_Graphics, *m_Recording, shown->GetWorldMatrix(), 0, 0, nullptr);
    hidden->Render(*m_Graphics, *m_Recording, hidden->GetWorldMatrix(), 0, 0, nullptr);
    m_Recording->ClearRecords();
    DrawActorBatches(*m_Graphics);
    // One actor's worth of draws: with three chunks 3 is right, and 6 would mean that the hidden
    // one was drawn as well.
    EXPECT_EQ(m_Recording->GetRecordsStartingWith("DRAW indexed").size(), type->GetRenderChunks().size());
    hidden.reset();
    shown.reset();
    ExpectNoErrorLine();
}
} // namespace
