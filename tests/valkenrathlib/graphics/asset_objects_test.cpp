// The section readers of asset trees: meshes and their buffers, materials,
// LOD groups, skeletons, locators and collision meshes.

#include "graphics/asset_objects.h"
#include "graphics/asset_reader.h"
#include "graphics/device/device_resources.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/texture_handler.h"
#include "graphics_fixture.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace graphics_test;

namespace
{
// Both techniques use the same shader functions; what counts is their names and order. Standard
// comes first and gets index 0, StandardSkinned gets 1, and the uniform names are the ones the
// meshes are expected to find.
const char* const QVXMESH_EFFECT = R"(//@technique Standard
//@pass vs=V fs=F
//@technique StandardSkinned
//@pass vs=V fs=F
uniform mat4 WorldMatrix;
uniform vec4 matBones[90];
#ifdef VERTEX_SHADER
in vec3 inPosition;
void V() { gl_Position = WorldMatrix * vec4(inPosition, 1.0) + matBones[0]; }
#endif
#ifdef FRAGMENT_SHADER
void F() { outColor = vec4(1.0); }
#endif
)";

// The parser's result is dropped, so a text with faults simply gives the tree read so far. Texts
// passed here start with a "####" line because the reader skips the first four bytes.
CAssetNode Parse(const std::string& text)
{
    CAssetNode root;
    ParseAssetFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), "gfx/models/test.asset", root);
    return root;
}

// Copies the raw bytes into floats instead of casting the pointer, which keeps clear of alignment
// and aliasing rules. Bytes beyond a multiple of four would be left out.
std::vector<float> Floats(const CVertexBuffer* buffer)
{
    std::vector<float> values(buffer->GetData().size() / 4);
    std::memcpy(values.data(), buffer->GetData().data(), values.size() * 4);
    return values;
}

// One triangle with the given extra property lines.
std::string Mesh(const std::string& extra, const std::string& material = "")
{
    // The extra text comes straight after the mesh's own properties, so plain lines in it belong
    // to the mesh. It may also open a section such as [[[[skin]]]], which the material header of
    // the same depth then closes. Without a material text the mesh has no material section at all,
    // which differs from an empty one.
    return "[[[mesh]]]\np f 9 0 0 0 1 0 0 0 1 0\ntri i 3 0 1 2\n" + extra +
           (material.empty() ? "" : "[[[[material]]]]\n" + material);
}

// Gives each test a graphics object on a recording device, with one effect and one texture on
// disk. Read fills the mesh list from a text, and TearDown releases what is left in it.
class AssetObjectsTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        // The files are written ahead of the graphics object, so they are there whether it loads
        // them when built or on first use.
        WriteBaseText("gfx/FX/qvxmesh.fx", QVXMESH_EFFECT);
        WriteBase("gfx/models/diff.tga", SolidTga(2, 2, 0xFF808080u));
        m_Settings = std::make_unique<CGraphicsSettings>(1024, 768);
        // The factory passed in hands over a recording device, so buffers can be read back and no
        // real graphics device is needed.
        m_Graphics = std::make_unique<CGraphics>(nullptr, *m_Settings, [](const SPresentParameters& p, int) {
            return std::unique_ptr<CDevice>(new CRecordingDevice(p));
        });
        // Only the lines of the readers count.
        m_Log.clear();
    }

    void TearDown() override
    {
        // The meshes go first, while the graphics object they were read with still exists.
        for (SAssetMesh& mesh : m_Meshes)
            ReleaseAssetMesh(mesh);
        m_Graphics.reset();
        GraphicsFileTest::TearDown();
    }

    void Read(const std::string& text)
    {
        // The tree is kept in m_Root so that a test can hand the same one to another reader, as
        // the collision test does.
        m_Root = Parse("####\n" + text);
        ReadAssetMeshes(*m_Graphics, m_Meshes, m_LodDistances, "gfx/models/", m_Root, "gfx/models/test.asset");
    }

    std::unique_ptr<CGraphicsSettings> m_Settings;
    std::unique_ptr<CGraphics> m_Graphics;
    CAssetNode m_Root;
    std::vector<SAssetMesh> m_Meshes;
    std::vector<float> m_LodDistances;
};
} // namespace

TEST_F(AssetObjectsTest, TheVertexLayoutFollowsTheElementsPresent)
{
    // Each element present sets one flag and adds its bytes: position 1 and 12, normal 2 and 12,
    // tangent 4 and 16, u0 8 and 8, u1 16 and 8, u3 64 and 8. The first case thus gives 1 + 2 + 4
    // + 8 + 16 = 31 and 12 + 12 + 16 + 8 + 8 = 56. The last gives 1 + 64 = 65 and 12 + 8 = 20.
    const struct
    {
        const char* extra;
        int flags;
        int stride;
    } cases[] = {
        {"n f 9 0 0 1 0 0 1 0 0 1\nta f 12 1 0 0 1 1 0 0 1 1 0 0 1\nu0 f 6 0 0 1 0 0 1\nu1 f 6 0 0 1 0 0 1\n", 31, 56},
        {"n f 9 0 0 1 0 0 1 0 0 1\nu0 f 6 0 0 1 0 0 1\nu1 f 6 0 0 1 0 0 1\n", 27, 40},
        {"", 1, 12},
        {"u3 f 6 0 0 1 0 0 1\n", 65, 20},
    };
    for (const auto& c : cases)
    {
        Read(std::string("[object]\n[[group]]\n") + Mesh(c.extra));
        // One mesh in every round shows that a read replaces the list and doesn't add to it.
        ASSERT_EQ(m_Meshes.size(), 1u) << c.extra;
        EXPECT_EQ(m_Meshes[0].m_ElementFlags, c.flags) << c.extra;
        EXPECT_EQ(m_Meshes[0].m_Stride, c.stride) << c.extra;
        ASSERT_NE(m_Meshes[0].m_VertexBuffer, nullptr);
        EXPECT_EQ(m_Meshes[0].m_VertexBuffer->GetLength(), 3 * c.stride) << c.extra;
        EXPECT_EQ(m_Meshes[0].m_VertexCount, 3);
        EXPECT_EQ(m_Meshes[0].m_TriangleCount, 1);
        // The next read replaces this record, so its buffers must be released now, while the list
        // still names them.
        ReleaseAssetMesh(m_Meshes[0]);
    }
}

TEST_F(AssetObjectsTest, AShortTextureSetIsLoggedOnceAndGivesZerosInItsPlace)
{
    // u1 has values for the first vertex only. With 12 bytes of position and two sets of 8 the
    // stride is 28, seven floats a vertex: the first ends in 7, 8 and the other two in 0, 0.
    Read("[object]\n[[group]]\n" + Mesh("u0 f 6 1 2 3 4 5 6\nu1 f 2 7 8\n"));
    ASSERT_EQ(m_Meshes.size(), 1u);
    const auto lines = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Bad qvx mesh uv0 and uv1 differ in size: gfx/models/test.asset"), std::string::npos);
    EXPECT_EQ(m_Meshes[0].m_Stride, 28);
    EXPECT_EQ(Floats(m_Meshes[0].m_VertexBuffer),
              (std::vector<float>{0, 0, 0, 1, 2, 7, 8, 1, 0, 0, 3, 4, 0, 0, 0, 1, 0, 5, 6, 0, 0}));
}

TEST_F(AssetObjectsTest, SkinBuffersAndTheirTechniques)
{
    // Three meshes name the same shader: one with bone indices and weights, one with indices
    // alone, one without a skin.
    Read("[object]\n[[group]]\n" +
         Mesh("[[[[skin]]]]\nix i 12 1 -1 2 300 0 0 0 0 0 0 0 0\nw f 12 0.5 0.25 0.25 0 1 0 0 0 1 0 0 0\n",
              "shader s 1 \"Standard\"\n") +
         Mesh("[[[[skin]]]]\nix i 12 0 0 0 0 0 0 0 0 0 0 0 0\n", "shader s 1 \"Standard\"\n") +
         Mesh("", "shader s 1 \"Standard\"\n"));
    ASSERT_EQ(m_Meshes.size(), 3u);
    const SAssetMesh& skinned = m_Meshes[0];
    ASSERT_NE(skinned.m_SkinBuffer, nullptr);
    // The material says "Standard"; the skin buffer is what makes the reader take the skinned
    // technique.
    EXPECT_EQ(skinned.m_TechniqueName, "StandardSkinned");
    const std::vector<std::uint8_t>& skin = skinned.m_SkinBuffer->GetData();
    // Each of the three vertices takes 16 bytes: four bone indices of one byte, then three float
    // weights. The fourth weight isn't stored.
    ASSERT_EQ(skin.size(), 48u);
    // Indices 1, unused (0), 2 and 300, beyond the palette, unused too; weights
    // 0.5, 0 for the unused one, 0.25.
    EXPECT_EQ(std::vector<std::uint8_t>(skin.begin(), skin.begin() + 4), (std::vector<std::uint8_t>{1, 0, 2, 0}));
    // Only 300 is reported; -1 is the normal mark for an unused place. Cut to a byte, 300 would
    // become 44 and quietly name another bone.
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR), (std::vector<std::string>{"Bad qvx mesh bone index: gfx/models/test.asset\n"}));
    float weights[3];
    std::memcpy(weights, skin.data() + 4, 12);
    EXPECT_EQ(weights[0], 0.5f);
    EXPECT_EQ(weights[1], 0.0f);
    EXPECT_EQ(weights[2], 0.25f);

    // A skin without weights builds no skin buffer and keeps the plain technique.
    EXPECT_EQ(m_Meshes[1].m_SkinBuffer, nullptr);
    EXPECT_EQ(m_Meshes[1].m_TechniqueName, "Standard");
    // Plain meshes of one shader share the effect; the skinned one has its own.
    EXPECT_EQ(m_Meshes[1].m_EffectIndex, m_Meshes[2].m_EffectIndex);
    EXPECT_NE(skinned.m_EffectIndex, m_Meshes[1].m_EffectIndex);
    EXPECT_GT(skinned.m_EffectIndex, 0);
    EXPECT_EQ(skinned.m_BonePaletteParameter, "matBones");
    EXPECT_EQ(m_Meshes[2].m_WorldMatrixParameter, "WorldMatrix");
    // The technique numbers follow the order in the effect text: Standard 0, StandardSkinned 1.
    EXPECT_EQ(m_Meshes[2].m_Technique, 0);
    EXPECT_EQ(skinned.m_Technique, 1);
}

TEST_F(AssetObjectsTest, MaterialsEffectIndicesAndTextures)
{
    // The first mesh has no material section, the second has one without a shader, the third names
    // both shader and texture.
    Read("[object]\n[[group]]\n" + Mesh("") + Mesh("", "diff s 1 \"diff.tga\"\n") +
         Mesh("", "shader s 1 \"Standard\"\ndiff s 1 \"diff.tga\"\n"));
    ASSERT_EQ(m_Meshes.size(), 3u);
    // No material at all gives effect 0, while a material that names no shader gives -1. Code that
    // draws must tell the two apart.
    EXPECT_EQ(m_Meshes[0].m_EffectIndex, 0);
    EXPECT_EQ(m_Meshes[1].m_EffectIndex, -1);
    EXPECT_TRUE(m_Meshes[1].m_TechniqueName.empty());
    // The texture is looked up under the folder given to the reader plus the name in the material.
    // Both meshes that name it share one slot.
    const int slot = m_Graphics->GetTextureHandler().GetTextureIndex("gfx/models/diff.tga");
    EXPECT_EQ(m_Meshes[1].m_DiffuseTexture, slot);
    EXPECT_EQ(m_Meshes[2].m_DiffuseTexture, slot);
    EXPECT_EQ(m_Meshes[2].m_NormalTexture, 0);
    EXPECT_NE(m_Graphics->GetTextureHandler().GetTexture(slot), nullptr);
}

TEST_F(AssetObjectsTest, BadGeometryBuildsNoBuffersButKeepsTheRecord)
{
    // With three vertices the valid indices are 0 to 2, so the 3 in the first mesh is one too far.
    // The second mesh has no positions, and the third holds a negative index.
    Read("[object]\n[[group]]\n[[[mesh]]]\np f 9 0 0 0 1 0 0 0 1 0\ntri i 3 0 1 3\n"
         "[[[mesh]]]\ntri i 3 0 1 2\n"
         "[[[mesh]]]\np f 9 0 0 0 1 0 0 0 1 0\ntri i 3 0 -1 2\n");
    // The records stay in the list, so code that walks it must expect null buffers and a vertex
    // count of 0.
    ASSERT_EQ(m_Meshes.size(), 3u);
    for (const SAssetMesh& mesh : m_Meshes)
    {
        EXPECT_EQ(mesh.m_VertexBuffer, nullptr);
        EXPECT_EQ(mesh.m_IndexBuffer, nullptr);
        EXPECT_EQ(mesh.m_VertexCount, 0);
    }
    // Three bad meshes give two lines, so one of them is passed over in silence.
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 2u);
}

TEST_F(AssetObjectsTest, LodGroupsDistancesAndBounds)
{
    // The meshes are numbered in reading order across both objects: 0 near, 1 any, 2 far, 3 near
    // again. The group "any" has no lod property.
    Read("[object]\nloddist f 2 10 20\n"
         "[[near]]\nlod i 1 0\n" +
         Mesh("[[[[aabb]]]]\nmin f 3 -1 -2 -3\nmax f 3 1 2 3\n") +
         "[[any]]\n" + Mesh("[[[[aabb]]]]\nmin f 3 -5 0 0\nmax f 3 0 9 0\n") +
         "[[far]]\nlod i 1 1\n" + Mesh("[[[[aabb]]]]\nmin f 3 0 0 0\n") +
         "[object]\nloddist f 3 5 6 7\n[[near]]\nlod i 1 0\n" + Mesh(""));
    ASSERT_EQ(m_Meshes.size(), 4u);
    // The second object's distances replace the first's 10 and 20; they aren't joined.
    EXPECT_EQ(m_LodDistances, (std::vector<float>{5, 6, 7}));
    SquareLodDistances(m_LodDistances);
    EXPECT_EQ(m_LodDistances, (std::vector<float>{25, 36, 49}));
    // Level 0 collects meshes 0 and 3 from the two objects and level 1 holds mesh 2. Mesh 1, which
    // has no level, comes in a last group of its own.
    EXPECT_EQ(GroupAssetMeshesByLod(m_Meshes), (std::vector<std::vector<int>>{{0, 3}, {2}, {1}}));

    // The box without max is passed over with one line and stays zero.
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
    EXPECT_EQ(m_Meshes[2].m_BoxMinimum.x, 0.0f);
    SVector3 minimum;
    SVector3 maximum;
    // The bounds enclose the boxes of all meshes: the lowest x is -5 from mesh 1, the lowest z is
    // -3 from mesh 0, and the highest y is 9 from mesh 1.
    GetAssetBounds(m_Meshes, minimum, maximum);
    EXPECT_EQ(minimum.x, -5.0f);
    EXPECT_EQ(minimum.z, -3.0f);
    EXPECT_EQ(maximum.y, 9.0f);
    EXPECT_EQ(maximum.z, 3.0f);
}

TEST_F(AssetObjectsTest, SkeletonsAndTheirBones)
{
    // The first skeleton section has no bones and is passed over for the next one. Of the five
    // bones there, "loose" has no index and "wrong" gives its parent as text.
    const CAssetNode root = Parse("####\n[object]\n[[empty]]\n[[[skeleton]]]\n"
                                  "[[body]]\n[[[skeleton]]]\n"
                                  "[[[[root]]]]\nix i 1 0\ntx f 12 1 2 3 4 5 6 7 8 9 10 11 12\n"
                                  "[[[[arm]]]]\nix i 1 1\npa i 1 0\ntx f 12 0 0 0 0 0 0 0 0 0 0 0 0\n"
                                  "[[[[loose]]]]\ntx f 12 1 1 1 1 1 1 1 1 1 1 1 1\n"
                                  "[[[[wrong]]]]\nix i 1 3\npa s 1 \"root\"\ntx f 12 1 1 1 1 1 1 1 1 1 1 1 1\n"
                                  "[[[[child]]]]\nix i 1 4\npa i 1 1\ntx f 12 1 1 1 1 1 1 1 1 1 1 1 1\n");
    const std::unique_ptr<CAssetSkeleton> skeleton = ReadAssetSkeleton(root, "test.asset");
    ASSERT_NE(skeleton, nullptr);
    ASSERT_EQ(skeleton->GetBoneCount(), 5);
    const auto& bones = skeleton->GetBones();
    EXPECT_EQ(bones[0].m_Parent, SAssetBone::NO_PARENT);
    EXPECT_EQ(bones[1].m_Parent, 0);
    EXPECT_EQ(bones[2].m_Parent, 0);
    // A faulty bone still takes its place in the table with a zero matrix, though its text has
    // ones. Leaving it out would shift the later bones, and "child" would no longer be bone 4.
    EXPECT_EQ(bones[2].m_Matrix[0], 0.0f);
    EXPECT_EQ(bones[3].m_Matrix[0], 0.0f);
    EXPECT_EQ(bones[4].m_Parent, 1);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
    // The palette is each matrix transposed to 3 rows of 4.
    EXPECT_EQ(std::vector<float>(skeleton->GetPalette().begin(), skeleton->GetPalette().begin() + 12),
              (std::vector<float>{1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12}));

    EXPECT_EQ(FindBone(skeleton.get(), "arm"), 1);
    EXPECT_EQ(FindBone(skeleton.get(), "Arm"), -1);
    EXPECT_EQ(FindBone(nullptr, "arm"), -1);
    // If the only skeleton section is empty there is no skeleton at all, so callers must expect
    // null.
    EXPECT_EQ(ReadAssetSkeleton(Parse("####\n[object]\n[[g]]\n[[[skeleton]]]\n"), "test.asset"), nullptr);
}

// A parent that is neither "none" nor an earlier bone (itself, a later bone,
// past the table) could make a loop: the whole skeleton becomes roots, said once.
TEST_F(AssetObjectsTest, HostileParentMakesEveryBoneARoot)
{
    // The values go to bone 2 of three: 2 is the bone itself, 1 an earlier bone, 40 lies past the
    // table and 255 means no parent.
    const char* parents[] = {"2", "1", "40", "255"};
    for (const char* parent : parents)
    {
        // The log is emptied for each parent, because the line count below is for one skeleton.
        m_Log.clear();
        const CAssetNode root = Parse(std::string("####\n[object]\n[[g]]\n[[[skeleton]]]\n"
                                                  "[[[[a]]]]\nix i 1 0\ntx f 12 1 0 0 0 1 0 0 0 1 0 0 0\n"
                                                  "[[[[b]]]]\nix i 1 1\npa i 1 0\ntx f 12 1 0 0 0 1 0 0 0 1 0 0 0\n"
                                                  "[[[[c]]]]\nix i 1 2\npa i 1 ") +
                                      parent + "\ntx f 12 1 0 0 0 1 0 0 0 1 0 0 0\n");
        const std::unique_ptr<CAssetSkeleton> skeleton = ReadAssetSkeleton(root, "test.asset");
        ASSERT_NE(skeleton, nullptr);
        ASSERT_EQ(skeleton->GetBoneCount(), 3);
        const bool hostile = std::string(parent) != "1" && std::string(parent) != "255";
        // Bone 1 has a valid parent, 0, in every round. Losing it shows that the whole table is
        // reset, not just the bone at fault.
        EXPECT_EQ(skeleton->GetBones()[1].m_Parent, hostile ? SAssetBone::NO_PARENT : 0) << parent;
        EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), hostile ? 1u : 0u) << parent;
        EXPECT_EQ(FindBone(skeleton.get(), "c"), 2);
    }
}

TEST_F(AssetObjectsTest, LocatorsFollowTheirBones)
{
    // "foot" names no bone in the skeleton and "free" names no parent. "short" has two position
    // values where three are needed, and "badparent" gives a number where a name is expected.
    const CAssetNode root = Parse("####\n[object]\n[[g]]\n[[[skeleton]]]\n[[[[hand]]]]\n"
                                  "ix i 1 0\ntx f 12 1 0 0 0 1 0 0 0 1 0 0 0\n"
                                  "[locator]\n"
                                  "[[grip]]\np f 3 1 2 3\nq f 4 0 0 0 1\npa s 1 \"hand\"\n"
                                  "[[flag]]\np f 3 0 0 0\nq f 4 0 0 0 1\npa s 1 \"foot\"\n"
                                  "[[free]]\np f 3 0 0 0\nq f 4 0 0 0 1\n"
                                  "[[short]]\np f 2 0 0\nq f 4 0 0 0 1\n"
                                  "[[badparent]]\np f 3 0 0 0\nq f 4 0 0 0 1\npa i 1 0\n");
    const std::unique_ptr<CAssetSkeleton> skeleton = ReadAssetSkeleton(root, "test.asset");
    std::vector<SAssetLocator> locators;
    ReadAssetLocators(skeleton.get(), locators, root, "test.asset");
    // A locator with an unknown parent or none is kept with bone -1; the two with malformed
    // properties are left out.
    ASSERT_EQ(locators.size(), 3u);
    EXPECT_EQ(locators[0].m_Name, "grip");
    EXPECT_EQ(locators[0].m_ParentBone, 0);
    EXPECT_EQ(locators[0].m_Position.z, 3.0f);
    EXPECT_EQ(locators[0].m_Rotation.w, 1.0f);
    EXPECT_EQ(locators[1].m_ParentBone, -1);
    EXPECT_EQ(locators[2].m_ParentBone, -1);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 2u);

    // Without a skeleton "hand" can't be found. The same list is passed again, so if the reader
    // added to it, entry 0 would still hold bone 0 from the first call.
    ReadAssetLocators(nullptr, locators, root, "test.asset");
    EXPECT_EQ(locators[0].m_ParentBone, -1);
}

TEST_F(AssetObjectsTest, TheLastCollisionMeshIsKeptAndNotDrawn)
{
    // The index 65537 in the third mesh would become 1 if cut to 16 bits, and 1 is a valid vertex
    // there. The range must therefore be checked before the value is narrowed.
    Read("[object]\n[[g]]\n" + Mesh("", "shader s 1 \"Collision\"\n") +
         "[[[mesh]]]\np f 6 5 5 5 6 6 6\ntri i 3 1 0 1\n[[[[material]]]]\nshader s 1 \"Collision\"\n" +
         "[[[mesh]]]\np f 6 5 5 5 6 6 6\ntri i 3 1 0 65537\n[[[[material]]]]\nshader s 1 \"Collision\"\n" +
         Mesh("", "shader s 1 \"Standard\"\n"));
    // Only the Standard mesh reaches the list of drawn meshes; the three with the Collision shader
    // are left to ReadAssetCollision.
    EXPECT_EQ(m_Meshes.size(), 1u);
    std::vector<SVector3> vertices;
    std::vector<std::uint16_t> indices;
    // Drops whatever the mesh reader logged, so that the one line expected below comes from the
    // collision reader.
    m_Log.clear();
    ReadAssetCollision(vertices, indices, m_Root, "test.asset");
    // The last one names a vertex it lacks: the one before it stays.
    ASSERT_EQ(vertices.size(), 2u);
    EXPECT_EQ(vertices[1].x, 6.0f);
    // These are the second collision mesh's values. The first had three vertices, so the two found
    // here also show that meshes replace one another and aren't merged.
    EXPECT_EQ(indices, (std::vector<std::uint16_t>{1, 0, 1}));
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR), (std::vector<std::string>{"Bad qvx collision index or vertex count: test.asset\n"}));
}
