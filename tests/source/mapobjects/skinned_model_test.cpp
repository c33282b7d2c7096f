// The generator's skinned column: its hierarchy, skin and animation sets
// read through the allocator, skinned in software.

#include "graphics/skinned_hierarchy.h"
#include "graphics/texture_handler.h"
#include "worldgen/model_writer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Owns what one load produces. Members are destroyed in reverse order, so the controller goes
// before the frames that it animates.
struct SLoadedColumn
{
    std::unique_ptr<SSkinnedFrame> m_Root;
    std::unique_ptr<CAnimationController> m_Controller;
};

// Loads the generated text from memory. The callers declare their texture handler before the
// column, so the handler outlives everything loaded with it.
SLoadedColumn LoadColumn(CTextureHandler& textures)
{
    const std::string text = BuildSampleSkinnedModel();
    CAllocateHierarchy allocator(textures, nullptr, nullptr, "gfx/models/");
    SLoadedColumn column;
    std::string error;
    EXPECT_TRUE(LoadMeshHierarchyFromX(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), allocator,
                                       column.m_Root, column.m_Controller, error))
        << error;
    return column;
}

// Depth-first search: the loop walks the siblings and the recursion goes into the children, and a
// frame's own container comes before those below it. A null frame gives null, which also ends the
// recursion at a leaf.
SSkinnedMeshContainer* FindContainer(SSkinnedFrame* frame)
{
    for (; frame != nullptr; frame = frame->m_Sibling.get())
    {
        if (frame->m_MeshContainer)
            return frame->m_MeshContainer.get();
        if (auto* found = FindContainer(frame->m_FirstChild.get()))
            return found;
    }
    return nullptr;
}

// The highest skinned vertex after the arm's set ran to the position.
SVector3 TopAfter(const char* set, double position)
{
    CTextureHandler textures;
    // A fresh column for each call, so the controller starts at time 0 and advancing by the
    // position lands exactly on it.
    SLoadedColumn column = LoadColumn(textures);
    CAnimationController& controller = *column.m_Controller;
    controller.SetTrackAnimationSet(0, controller.GetAnimationSetByName(set));
    controller.AdvanceTime(position);
    // Has to follow AdvanceTime, which poses the single frames; this step then combines them from
    // the root down.
    UpdateFrameMatrices(column.m_Root.get(), SMatrix::Identity());
    SSkinnedMeshContainer* container = FindContainer(column.m_Root.get());
    // Links each bone to the matrix of its frame. The loop below reads through these pointers, so
    // the order matters.
    EXPECT_TRUE(SetupBoneMatrixPointers(column.m_Root.get()));
    std::vector<SMatrix> bones;
    // Vectors are rows here, so the left matrix acts first: the offset takes a vertex from the
    // mesh into the bone's space, and the bone's current matrix then takes it to its pose.
    for (int b = 0; b < container->m_SkinInfo->GetNumBones(); ++b)
        bones.push_back(MatrixMultiply(container->m_BoneOffsets[b], *container->m_BoneMatrixPointers[b]));
    UpdateSkinnedMesh(bones.data(), *container->m_SkinInfo, container->m_Source.m_Vertices.data(),
                      container->m_Working.data(), container->m_Working.size());
    SVector3 top = {0, -100, 0};
    SVector3 sum;
    int count = 0;
    // The vertices are chosen by their height in the unskinned source, so the same ring is taken
    // however far the arm has bent. The result is the mean of their skinned positions, the centre
    // of the top ring, and not one highest vertex.
    for (std::size_t i = 0; i < container->m_Working.size(); ++i)
        if (container->m_Source.m_Vertices[i].m_Position.y > 1.5f)
        {
            sum = sum + container->m_Working[i].m_Position;
            ++count;
        }
    top = sum * (1.0f / static_cast<float>(count));
    return top;
}
} // namespace

TEST(SkinnedModel, TheColumnLoadsWithTwoBonesAndTwoSets)
{
    CTextureHandler textures;
    SLoadedColumn column = LoadColumn(textures);
    ASSERT_NE(column.m_Root, nullptr);
    ASSERT_NE(FindFrame(column.m_Root.get(), "Arm"), nullptr);
    SSkinnedMeshContainer* container = FindContainer(column.m_Root.get());
    ASSERT_NE(container, nullptr);
    ASSERT_NE(container->m_SkinInfo, nullptr);
    EXPECT_EQ(container->m_SkinInfo->GetNumBones(), 2);
    EXPECT_TRUE(container->m_SoftwareSkinning);
    // 60 indices make 20 triangles.
    EXPECT_EQ(container->m_Source.m_Indices.size(), 60u);
    ASSERT_EQ(column.m_Controller->GetNumAnimationSets(), 2);
    EXPECT_EQ(column.m_Controller->GetAnimationSet(0)->GetName(), SAMPLE_SKINNED_WAVE);
    // A period of 2 puts the middle of the set at 1.0, the position used for the bent arm in the
    // next test.
    EXPECT_NEAR(column.m_Controller->GetAnimationSet(0)->GetPeriod(), 2.0, 1e-6);
}

TEST(SkinnedModel, TheArmBendsAsTheSetSays)
{
    // At the set's middle the arm is turned by 0.7 about its axis: the top
    // ring's centre, one above the joint, moves by the row-vector rotation.
    const SVector3 rest = TopAfter(SAMPLE_SKINNED_WAVE, 0.0);
    EXPECT_NEAR(rest.x, 0.0f, 1e-4);
    EXPECT_NEAR(rest.y, 2.0f, 1e-4);
    const SVector3 wave = TopAfter(SAMPLE_SKINNED_WAVE, 1.0);
    // The joint is at height 1 and the ring's centre one above it, so a turn of 0.7 gives about x
    // = -0.644 and y = 1 + 0.765 = 1.765. The bow turns about the other axis and moves the same
    // distance along z.
    EXPECT_NEAR(wave.x, -std::sin(0.7f), 1e-3);
    EXPECT_NEAR(wave.y, 1.0f + std::cos(0.7f), 1e-3);
    const SVector3 bow = TopAfter(SAMPLE_SKINNED_BOW, 1.0);
    EXPECT_NEAR(bow.z, std::sin(0.7f), 1e-3);
    EXPECT_NEAR(bow.y, 1.0f + std::cos(0.7f), 1e-3);
}

TEST(SkinnedModel, TheNormalMapNameReplacesTheTail)
{
    // The last nine characters are replaced by "normal" and the old extension: "_diff.tga" goes
    // from the first path, and the whole of "abcde.dds" from the second. "a_b.tga" has only seven,
    // so the result is empty.
    const struct { const char* path; const char* normal; } cases[] = {
        {"gfx/models/tank_diff.tga", "gfx/models/tanknormal.tga"},
        {"abcde.dds", "normal.dds"},
        {"a_b.tga", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CAllocateHierarchy::MakeNormalMapPath(c.path), c.normal) << c.path;
}

TEST(SkinnedModel, AMeshWithoutMaterialsGetsOneZeroedMaterial)
{
    CTextureHandler textures;
    CAllocateHierarchy allocator(textures, nullptr, nullptr, "gfx/");
    SLoadedMesh mesh;
    mesh.m_Vertices.resize(3);
    mesh.m_Indices = {0, 1, 2};
    // One range for the whole mesh: attribute 0, one face from face 0, three vertices from vertex
    // 0.
    mesh.m_Attributes.push_back({0, 0, 1, 0, 3});
    // The material list is empty and there is no skin, so this container takes the path of a plain
    // mesh. The mesh is moved in and must not be read afterwards.
    auto container = allocator.CreateMeshContainer("", std::move(mesh), {}, nullptr);
    ASSERT_EQ(container->m_Materials.size(), 1u);
    EXPECT_EQ(container->m_Materials[0].m_Material.m_Diffuse.a, 0.0f);
    EXPECT_TRUE(container->m_Materials[0].m_TextureFile.empty());
    // Textures run parallel to materials, so the added material needs an entry too, and it is null
    // because there is no file name.
    ASSERT_EQ(container->m_Textures.size(), 1u);
    EXPECT_EQ(container->m_Textures[0], nullptr);
    EXPECT_FALSE(container->m_SoftwareSkinning);
    EXPECT_TRUE(allocator.CreateFrame("")->m_Name.empty());
}

TEST(SkinnedModel, AFileThatIsNoModelIsRefused)
{
    CTextureHandler textures;
    CAllocateHierarchy allocator(textures, nullptr, nullptr, "");
    std::unique_ptr<SSkinnedFrame> root;
    std::unique_ptr<CAnimationController> controller;
    std::string error;
    const std::string text = "xof 0303txt 0032\nFrame Root {\n";
    // The length is 0, so the loader sees none of the text, and the root must stay null.
    EXPECT_FALSE(LoadMeshHierarchyFromX(reinterpret_cast<const std::uint8_t*>(text.data()), 0, allocator, root,
                                        controller, error));
    EXPECT_EQ(root, nullptr);
    std::vector<TAnimationSet> sets;
    // 17 is the length of the header line with its line break, so the reader gets a valid header
    // with nothing after it and has to refuse it.
    EXPECT_FALSE(ReadAnimationSetsFromX(reinterpret_cast<const std::uint8_t*>("xof 0303txt 0032\n"), 17, sets, error));
}
