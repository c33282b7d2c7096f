// Materials, lights, the shadow map, static .x meshes and the asset data tree.

#include "graphics/3d_object_group.h"
#include "graphics/asset_node.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/light_object.h"
#include "graphics/mesh_material.h"
#include "graphics/mesh_type.h"
#include "graphics/shadow_map.h"
#include "graphics/skinned_hierarchy.h"
#include "graphics/texture_handler.h"
#include "graphics/x_file_validator.h"
#include "graphics/x_mesh_reader.h"
#include "valkenrathlib/graphics/graphics_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>

namespace
{
using namespace graphics_test;

// The corner number gives the signs: bit 0 stands for x, bit 1 for y and bit 2 for z, so corner 5
// is (1, -1, 1). Each side is two triangles, twelve in all. The rows of MALFORMED_MESHES search
// for pieces of this text letter by letter, so a change in its spacing or numbers has to be made
// there too.
const char* const BOX_X = R"(xof 0302txt 0032
Material Grey { 0.5;0.5;0.5;1.0;; 8.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; TextureFilename { "Text.TGA"; } }
Mesh Box {
 8;
 -1.0;-1.0;-1.0;, 1.0;-1.0;-1.0;, -1.0;1.0;-1.0;, 1.0;1.0;-1.0;,
 -1.0;-1.0;1.0;, 1.0;-1.0;1.0;, -1.0;1.0;1.0;, 1.0;1.0;1.0;;
 12;
 3;0,2,3;, 3;0,3,1;, 3;4,5,7;, 3;4,7,6;, 3;0,4,6;, 3;0,6,2;,
 3;1,3,7;, 3;1,7,5;, 3;0,1,5;, 3;0,5,4;, 3;2,6,7;, 3;2,7,3;;
 MeshMaterialList { 1; 12; 0,0,0,0,0,0,0,0,0,0,0,0;; {Grey} }
}
)";

#define X_IDENTITY "1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0"
// A column of four vertices in which the frame "Arm" moves only 2 and 3, with two matrix keys at
// times 0 and 4800. X_IDENTITY is pasted in by the joining of neighbouring string literals, which
// is why it is a macro and not a constant.
const char* const SKINNED_X = "xof 0303txt 0032\n"
                              "Material Grey { 0.5;0.5;0.5;1.0;; 8.0; 0.0;0.0;0.0;; 0.0;0.0;0.0;; }\n"
                              "Frame Root {\n"
                              " FrameTransformMatrix { " X_IDENTITY ";; }\n"
                              " Frame Arm { FrameTransformMatrix { " X_IDENTITY ";; } }\n"
                              " Mesh Column {\n"
                              "  4; 0.0;0.0;0.0;, 1.0;0.0;0.0;, 0.0;1.0;0.0;, 1.0;1.0;0.0;;\n"
                              "  2; 3;0,1,2;, 3;1,3,2;;\n"
                              "  MeshMaterialList { 1; 2; 0,0;; {Grey} }\n"
                              "  SkinWeights { \"Arm\"; 2; 2,3; 1.0,1.0; " X_IDENTITY ";; }\n"
                              " }\n"
                              "}\n"
                              "AnimationSet Wave { Animation { {Arm} AnimationKey { 4; 2; 0;16;" X_IDENTITY
                              ";;, 4800;16;" X_IDENTITY ";;; } } }\n";
#undef X_IDENTITY

// The text with its first "from" replaced by "to".
std::string Replaced(const std::string& text, const std::string& from, const std::string& to)
{
    // Without this check a search text that no longer occurs would leave the source unchanged, and
    // the caller would be testing a valid file under the label of a broken one.
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.substr(0, at) + to + text.substr(at + from.size());
}

// One edit of a valid .x text: m_From is searched for, m_To takes its place, and m_What labels the
// case in a failure message.
struct SMalformedX
{
    const char* m_What;
    const char* m_From;
    const char* m_To;
};

// Static meshes the importer cannot be trusted with: it aborts on the first
// (a face without corners reaches the triangulator's assertion) and reads
// past its arrays or guesses on most of the others.
const SMalformedX MALFORMED_MESHES[] = {
    {"a face of no corners", "3;2,7,3;;", "0;;"},
    {"a face of one corner", "3;2,7,3;;", "1;2;;"},
    {"an index one past the vertices", "3;2,7,3;;", "3;2,7,8;;"},
    {"an index far past the vertices", "3;2,7,3;;", "3;2,7,99999;;"},
    {"fewer vertices than counted", " 8;\n", " 9;\n"},
    {"fewer faces than counted", " 12;\n", " 13;\n"},
    {"a vertex count past the limit", " 8;\n", " 999999999;\n"},
    {"fewer material indices than faces", "{ 1; 12; 0,0,0,0,0,0,0,0,0,0,0,0;;", "{ 1; 11; 0,0,0,0,0,0,0,0,0,0,0;;"},
    {"a material index past the list", "0,0,0,0,0,0,0,0,0,0,0,0;;", "0,0,0,0,0,0,0,0,0,0,0,1;;"},
    {"a list of more materials than it names", "{ 1; 12;", "{ 2; 12;"},
    {"an undefined material", "{Grey}", "{Blue}"},
    {"normals of fewer faces", " MeshMaterialList", " MeshNormals { 1; 0.0;1.0;0.0;; 1; 3;0,0,0;; }\n MeshMaterialList"},
    {"texture coordinates of fewer vertices", " MeshMaterialList", " MeshTextureCoords { 1; 0.0;0.0;; }\n MeshMaterialList"},
    {"a decimal comma", "-1.0;-1.0;-1.0;,", "-1;-1;-1,5;,"},
    {"not a number", "-1.0;-1.0;-1.0;,", "nan;-1.0;-1.0;,"},
    {"a mesh never closed", "{Grey} }\n}", "{Grey} }\n"},
    {"the binary form", "txt ", "bin "},
    {"the compressed form", "txt ", "tzip"},
    {"not an .x file", "xof ", "xyz "},
};

TEST(MeshMaterial, TheNormalMapNameReplacesTheLastNineCharacters)
{
    // The extension is kept: "colorz.tga" loses "olorz.tga", which leaves "c", and gains "normal"
    // and ".tga". "abcdefgh" has eight characters, fewer than the nine to be cut, and gives an
    // empty name.
    const struct
    {
        const char* name;
        const char* normal;
    } cases[] = {{"tankscolor.dds", "tanksnormal.dds"}, {"abcdefgh", ""}, {"colorz.tga", "cnormal.tga"}};
    for (const auto& c : cases)
        EXPECT_EQ(CMeshMaterial::GetNormalMapName(c.name), c.normal) << c.name;
}

TEST(MeshMaterial, FilesOutsideTheWorkingFolderAreNeverLookedAt)
{
    // On a Unix system this file exists, so the false comes from the absolute path and not from a
    // missing file.
    EXPECT_FALSE(FileExistsOnDisc("/etc/passwd"));
    EXPECT_FALSE(FileExistsOnDisc("../../etc/passwd"));
    EXPECT_FALSE(FileExistsOnDisc(""));
}

TEST(LightObject, AZoomOfZeroLooksDownFromSixtyUnitsOverTheFocus)
{
    // The focus point is shared by the whole program. It has to be set before UpdateShadowCamera
    // works out the matrices, and it is put back at the end so that later tests do not inherit it.
    GetShadowFocusPoint() = {1.0f, 2.0f, 3.0f};
    CLightObject light;
    SLight record = light.GetLight();
    record.m_Direction = {0.0f, -1.0f, 0.0f};
    light.SetLight(record);
    light.UpdateShadowCamera(0.0f);
    const SMatrix expectedProjection = MatrixOrthoLH(42.0f, 50.0f, 10.0f, 80.0f);
    // The focus height 2 plus 60 puts the eye at 62, and the target lies one unit along the
    // light's direction, at 61. The up vector is the x axis because the y axis would be parallel
    // to a light shining straight down.
    const SMatrix expectedView = MatrixLookAtLH({1.0f, 62.0f, 3.0f}, {1.0f, 61.0f, 3.0f}, {1.0f, 0.0f, 0.0f});
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
        {
            EXPECT_NEAR(light.GetShadowProjection().m[r][c], expectedProjection.m[r][c], 1e-5f);
            EXPECT_NEAR(light.GetShadowView().m[r][c], expectedView.m[r][c], 1e-4f);
        }
    GetShadowFocusPoint() = {};
}

TEST(ShadowMap, TheBiasOffsetIsHalfATexelPastTheCentre)
{
    // For 2048 texels this is 0.500244140625; halving a texel divided by a power of two loses
    // nothing in a float.
    EXPECT_FLOAT_EQ(CShadowMap::GetTextureBiasOffset(2048), 0.5f + 0.5f / 2048.0f);
}

TEST(AssetTree, NumbersTextsChildrenAndUnescaping)
{
    CAssetNode root("root");
    const std::int32_t one = 7;
    const CAssetAttribute& single = AddIntAttribute(root, "single", 1, &one);
    // A single number has no block of its own: the data pointer leads into the attribute's value
    // field.
    EXPECT_EQ(GetIntData(single), single.GetValueField());
    EXPECT_EQ(*GetIntData(single), 7);
    EXPECT_EQ(GetIntData(AddIntAttribute(root, "none", 0, nullptr)), nullptr);
    // The type is checked: asking an integer attribute for floats gives null, not the same bits
    // read as a float.
    EXPECT_EQ(GetFloatData(*FindAttribute(root, "single")), nullptr);
    const float floats[] = {1.5f, 2.5f};
    EXPECT_EQ(GetFloatData(AddFloatAttribute(root, "pair", 2, floats))[1], 2.5f);

    const char* const texts[] = {"a", "bc", ""};
    const CAssetAttribute& three = AddTextAttribute(3, root, "texts", texts);
    ASSERT_EQ(three.GetType(), EAssetAttributeType::TEXT_ARRAY);
    // The block starts with one pointer for each text, and the characters follow, packed with
    // their closing zeros: 2 bytes for "a", 3 for "bc" and 1 for the empty text make the 6
    // compared below.
    const std::uint8_t* packed = three.GetBlock() + 3 * sizeof(char*);
    EXPECT_EQ(std::memcmp(packed, "a\0bc\0\0", 6), 0);
    EXPECT_STREQ(three.GetText(1), "bc");

    // Two children may share a name. The search returns the first one added and is sensitive to
    // case.
    AddChild(root, "same");
    AddChild(root, "same");
    EXPECT_EQ(FindChild(root, "same"), &root.GetChildren()[0]);
    EXPECT_EQ(FindChild(root, "Same"), nullptr);
    // Names that are too long are cut, not refused: node names at 63 characters and attribute
    // names at 15.
    EXPECT_STREQ(CAssetNode(std::string(80, 'n')).GetName(), std::string(63, 'n').c_str());
    EXPECT_STREQ(CAssetAttribute(std::string(20, 'a'), EAssetAttributeType::INT, 0).GetName(),
                 std::string(15, 'a').c_str());

    // The text is two backslashes and a quote; the result is one backslash and a quote. The
    // backslash just produced must not be taken together with the quote behind it, which would
    // leave the quote alone.
    std::string text = "\\\\\"";
    UnescapeText(text);
    EXPECT_EQ(text, "\\\"");
}

TEST(XMeshReader, ABoxKeepsItsVerticesFacesAndMaterial)
{
    SXMeshData data;
    std::string error;
    ASSERT_TRUE(ReadXMesh(reinterpret_cast<const std::uint8_t*>(BOX_X), std::strlen(BOX_X), data, error)) << error;
    ASSERT_EQ(data.m_Materials.size(), 1u);
    // Twelve triangles of three corners each.
    EXPECT_EQ(data.m_Indices.size(), 36u);
    EXPECT_EQ(data.m_Materials[0].m_TextureFile, "Text.TGA");
    EXPECT_FLOAT_EQ(data.m_Materials[0].m_Material.m_Diffuse.r, 0.5f);
    EXPECT_FALSE(ReadXMesh(reinterpret_cast<const std::uint8_t*>("xof broken"), 10, data, error));
}

class MeshTypeTest : public GraphicsFileTest
{
protected:
    void SetUp() override
    {
        GraphicsFileTest::SetUp();
        WriteBaseText("gfx/models/box.x", BOX_X);
        m_Settings = std::make_unique<CGraphicsSettings>(640, 480);
        // CGraphics owns the device through the returned unique_ptr, and the fixture keeps only a
        // plain pointer to look at its records. A test that builds another CGraphics has to pass a
        // factory that sets m_Recording again, or it would point to a destroyed device.
        m_Graphics = std::make_unique<CGraphics>(nullptr, *m_Settings, [this](const SPresentParameters& p, int) {
            m_Recording = new CRecordingDevice(p);
            return std::unique_ptr<CDevice>(m_Recording);
        });
    }
    void TearDown() override
    {
        // The graphics object works on m_Settings by reference and goes first, while the settings
        // and the base fixture still stand.
        m_Graphics.reset();
        GraphicsFileTest::TearDown();
    }

    // The type read from a definition, initialised; null when it is missing.
    CMeshType* Load(float scale, const std::string& name = "box")
    {
        // Each name gets a script of its own, so one test can load several types. They share
        // box.x, however, so a test that wants another mesh has to rewrite that file before
        // calling this, as Initialise loads the mesh.
        const std::string path = "interface/" + name + ".gfx";
        WriteBaseText(path, "objectTypes = { meshType = { name = \"" + name +
                                "\" xFile = \"gfx\\models\\box.x\" scale = " + std::to_string(scale) +
                                " } }\n");
        m_Graphics->GetTypes().ReadFile(path);
        auto* type = dynamic_cast<CMeshType*>(m_Graphics->GetTypes().Find3dType(name));
        // A missing type is reported here and returned as null, so callers assert on the result
        // before they use it.
        EXPECT_NE(type, nullptr);
        if (type)
            type->Initialise(*m_Graphics);
        return type;
    }

    std::unique_ptr<CGraphicsSettings> m_Settings;
    std::unique_ptr<CGraphics> m_Graphics;
    // Not owned: valid only as long as the m_Graphics whose factory set it.
    CRecordingDevice* m_Recording = nullptr;
};

// A scale of 1 would hide a factor applied twice; with 2 such a slip would give 4 instead of 2.
// The sphere has to reach the corners of the box, at sqrt(1 + 1 + 1) times the scale, or about
// 3.46 for a scale of 2.
TEST_F(MeshTypeTest, TheScaleReachesTheVerticesAndTheBoundsOnce)
{
    for (float scale : {1.0f, 2.0f})
    {
        CMeshType* type = Load(scale, "box" + std::to_string(static_cast<int>(scale)));
        ASSERT_NE(type, nullptr);
        ASSERT_NE(type->GetMesh(), nullptr);
        float largest = 0.0f;
        for (const SVector3& p : type->GetMesh()->GetPositions())
            largest = std::max(largest, p.x);
        EXPECT_FLOAT_EQ(largest, scale);
        EXPECT_FLOAT_EQ(type->GetBoundingBoxMax().x, scale);
        EXPECT_FLOAT_EQ(type->GetBoundingSphereRadius(), std::sqrt(3.0f) * scale);
        EXPECT_EQ(type->GetMaterialParts().size(), 1u);
        // The box spans -scale to scale: a ray down the z axis meets its near face.
        EXPECT_FLOAT_EQ(type->IntersectRay({0.3f, 0.2f, -10.0f}, {0.0f, 0.0f, 1.0f}, false, nullptr), 10.0f - scale);
        // A ray that misses gives -1, which cannot be mistaken for a distance along the ray.
        EXPECT_EQ(type->IntersectRay({5.0f, 5.0f, -10.0f}, {0.0f, 0.0f, 1.0f}, false, nullptr), -1.0f);
        // The point lies within the box's outline, not on its edge. The absolute value accepts the
        // upper or the lower face.
        EXPECT_FLOAT_EQ(std::abs(type->GetHeightAt(0.9f * scale, 0.9f * scale)), scale);
        std::vector<CMeshPart*> parts;
        // Registering twice in the same list must not add the part a second time.
        type->RegisterMaterialParts(parts);
        type->RegisterMaterialParts(parts);
        EXPECT_EQ(parts.size(), 1u);
        type->Uninitialise(*m_Graphics);
    }
}

TEST_F(MeshTypeTest, AnObjectStraddlingEveryPlaneIsDrawnAndOneBehindIsCulled)
{
    CMeshType* type = Load(1.0f);
    ASSERT_NE(type, nullptr);
    // The eye is at z = -5 and looks along +z, so the unscaled box lies 4 to 6 units ahead,
    // between the near distance 1 and the far distance 100. All eight corners of the huge box fall
    // outside the view, so a check that looks only for visible corners would wrongly cull it.
    const SMatrix viewProjection = MatrixMultiply(MatrixLookAtLH({0, 0, -5}, {0, 0, 0}, {0, 1, 0}),
                                                  MatrixPerspectiveFovLH(0.8f, 1.0f, 1.0f, 100.0f));
    // A huge box around the eye crosses all six planes.
    EXPECT_FALSE(type->IsCulled(MatrixScaling(500.0f, 500.0f, 500.0f), viewProjection));
    // Moved to z = -50, the box lies about 45 units behind the eye.
    EXPECT_TRUE(type->IsCulled(MatrixTranslation(0.0f, 0.0f, -50.0f), viewProjection));
    EXPECT_FALSE(type->IsCulled(SMatrix::Identity(), viewProjection));
}

TEST_F(MeshTypeTest, ADeviceWithoutShaderModelTwoSwitchesShadowsOff)
{
    // Shadow support is settled while CGraphics is built, so the old object is dropped, the
    // setting switched on, and a new one built on a weaker device.
    m_Graphics.reset();
    m_Settings->SetShadows(true);
    SDeviceCaps caps = CRecordingDevice::DefaultCaps();
    caps.m_PixelShaderVersion = 0x100;
    m_Graphics = std::make_unique<CGraphics>(nullptr, *m_Settings, [this, caps](const SPresentParameters& p, int) {
        m_Recording = new CRecordingDevice(p, caps);
        return std::unique_ptr<CDevice>(m_Recording);
    });
    EXPECT_FALSE(m_Graphics->GetShadowMap().IsSupported());
    // The setting was true before the construction, so CGraphics itself has written the refusal
    // back into the caller's settings.
    EXPECT_FALSE(m_Settings->HasShadows());
}

TEST_F(MeshTypeTest, TheShadowPassNeedsALightAndDumpsItsSeries)
{
    // The effect file and the shadow setting are both put in place before the graphics object is
    // built again.
    WriteBaseText("gfx/FX/shadowmap.fx",
                  "//@technique RenderShadow\n//@pass vs=V fs=F\n//@technique RenderShadowToScene\n//@pass vs=V fs=F\n"
                  "uniform mat4 WorldViewMatrix;\nuniform mat4 ProjectionMatrix;\n"
                  "#ifdef VERTEX_SHADER\nin vec3 inPosition;\nvoid V() { gl_Position = vec4(inPosition, 1.0); }\n"
                  "#endif\n#ifdef FRAGMENT_SHADER\nvoid F() { outColor = vec4(1.0); }\n#endif\n");
    m_Graphics.reset();
    m_Settings->SetShadows(true);
    m_Graphics = std::make_unique<CGraphics>(nullptr, *m_Settings, [this](const SPresentParameters& p, int) {
        m_Recording = new CRecordingDevice(p);
        return std::unique_ptr<CDevice>(m_Recording);
    });
    CShadowMap& shadows = m_Graphics->GetShadowMap();
    ASSERT_TRUE(shadows.IsSupported());
    EXPECT_EQ(shadows.GetFormat(), FMT_R16F);
    C3dObjectGroup scene;
    // Drops the calls recorded during construction, so that a CLEAR found afterwards could only
    // come from the shadow pass. With no light in the scene there must be none.
    m_Recording->ClearRecords();
    shadows.RenderShadow(1.0f, scene);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("CLEAR").empty());

    CLightObject light;
    scene.AddLight(&light);
    const std::filesystem::path folder = m_Folder.GetPath() / "dumps";
    shadows.SetDumpFolder(folder.string());
    // The counter names the file and falls by one with each pass: 3, 2 and 1 are written, and the
    // fourth pass finds 0 and writes nothing.
    shadows.SetSeriesCounter(3);
    for (int pass = 0; pass < 4; ++pass)
        shadows.RenderShadow(1.0f, scene);
    for (const char* name : {"Shadow_3.png", "Shadow_2.png", "Shadow_1.png"})
        EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    EXPECT_FALSE(std::filesystem::exists(folder / "Shadow_0.png"));
    // The scene holds a pointer to the light, which was declared later and is therefore destroyed
    // first; clearing the list keeps the scene from outliving a light it still points to.
    scene.ClearLights();
}
TEST_F(MeshTypeTest, AMalformedMeshIsRefusedWithOneLineNamingItsFileAndLeavesTheTypeEmpty)
{
    int loads = 0;
    for (const SMalformedX& c : MALFORMED_MESHES)
    {
        WriteBaseText("gfx/models/box.x", Replaced(BOX_X, c.m_From, c.m_To));
        // The log grows over the whole loop, so each case is measured against the count taken just
        // before its own load.
        const std::size_t before = Lines(LOG_CATEGORY_VALKENRATH_ERROR).size();
        // A fresh name for each case, such as "bad1", makes a new type, so nothing left from an
        // earlier case can stand in for the result.
        CMeshType* type = Load(1.0f, "bad" + std::to_string(++loads));
        // The definition is still read and the type still exists; only its mesh is refused.
        ASSERT_NE(type, nullptr) << c.m_What;
        EXPECT_FALSE(type->IsLoaded()) << c.m_What;
        EXPECT_EQ(type->GetMesh(), nullptr) << c.m_What;
        EXPECT_TRUE(type->GetMaterialParts().empty()) << c.m_What;
        const std::vector<std::string> lines = Lines(LOG_CATEGORY_VALKENRATH_ERROR);
        // Exactly one new line is allowed. The assertion also guarantees that the last line read
        // below belongs to this case.
        ASSERT_EQ(lines.size(), before + 1) << c.m_What;
        EXPECT_NE(lines.back().find("gfx/models/box.x"), std::string::npos) << c.m_What << ": " << lines.back();
    }
}

TEST_F(MeshTypeTest, TemplatesCommentsAndUnknownObjectsAreRead)
{
    // The extras end with "Mesh Box {" because they replace that opening, so the mesh behind them
    // stays whole. They bring in a template, a header object and both kinds of comment, // and #.
    const std::string extras = "template Unused {\n <3D82AB44-62DA-11cf-AB39-0020AF71E433>\n DWORD n;\n}\n"
                               "Header { 1; 0; 1; }\n// a comment\n# another\nMesh Box {";
    WriteBaseText("gfx/models/box.x", Replaced(BOX_X, "Mesh Box {", extras));
    CMeshType* type = Load(1.0f, "extras");
    ASSERT_NE(type, nullptr);
    EXPECT_TRUE(type->IsLoaded());
    ASSERT_NE(type->GetMesh(), nullptr);
    EXPECT_EQ(type->GetMesh()->GetNumFaces(), 12);
    // Other lines may stand in the log; only one that names box.x would mean that the reader
    // objected to the mesh.
    for (const std::string& line : Lines(LOG_CATEGORY_VALKENRATH_ERROR))
        EXPECT_EQ(line.find("box.x"), std::string::npos) << line;
}

TEST(XFileValidator, TheSkinnedReadersRefuseWhatTheStaticOneRefusesAndBadSkinsOrKeys)
{
    CTextureHandler textures;
    // Only the answer and the error text leave this helper: the frames and the controller are
    // destroyed on return.
    const auto readsSkinned = [&textures](const std::string& text, std::string& error) {
        CAllocateHierarchy allocator(textures, nullptr, nullptr, "gfx/models/");
        std::unique_ptr<SSkinnedFrame> root;
        std::unique_ptr<CAnimationController> controller;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        return LoadMeshHierarchyFromX(bytes, text.size(), allocator, root, controller, error);
    };
    std::string error;
    // The unedited text has to be accepted first; otherwise the refusals below could come from the
    // sample itself and not from the edit.
    ASSERT_TRUE(readsSkinned(SKINNED_X, error)) << error;
    for (const SMalformedX& c : MALFORMED_MESHES)
    {
        error.clear();
        EXPECT_FALSE(readsSkinned(Replaced(BOX_X, c.m_From, c.m_To), error)) << c.m_What;
        EXPECT_FALSE(error.empty()) << c.m_What;
    }
    // The column has vertices 0 to 3, so a weight for 4 is one past the end, and five weights
    // exceed its four vertices even with 3 named twice. The key said to have fifteen values is
    // still followed by sixteen.
    const SMalformedX skins[] = {
        {"a weight of a vertex past the mesh", "2; 2,3;", "2; 2,4;"},
        {"more weights than vertices", "2; 2,3; 1.0,1.0;", "5; 0,1,2,3,3; 1.0,1.0,1.0,1.0,1.0;"},
        {"a matrix key of fifteen values", "0;16;", "0;15;"},
        {"an unknown key type", "AnimationKey { 4;", "AnimationKey { 7;"},
        {"a key without its separator", ";;;", ";;"},
        {"a string without its semicolon", "\"Arm\";", "\"Arm\" ;"},
    };
    for (const SMalformedX& c : skins)
    {
        const std::string text = Replaced(SKINNED_X, c.m_From, c.m_To);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
        std::vector<TAnimationSet> sets;
        EXPECT_FALSE(readsSkinned(text, error)) << c.m_What;
        // The animation reader has to refuse the whole file as well, even where the fault is in
        // the skin weights and the animation set is intact.
        EXPECT_FALSE(ReadAnimationSetsFromX(bytes, text.size(), sets, error)) << c.m_What;
        EXPECT_NE(error.find("line "), std::string::npos) << c.m_What << ": " << error;
    }
    // The 300 nested frames are all closed again, so the braces balance and the refusal is about
    // the depth of the nesting, not about a missing brace.
    std::string deep = "xof 0303txt 0032\n";
    for (int i = 0; i < 300; ++i)
        deep += "Frame F" + std::to_string(i) + " {\n";
    deep += std::string(300, '}');
    EXPECT_FALSE(ValidateXFile(reinterpret_cast<const std::uint8_t*>(deep.data()), deep.size(), error));
    // An empty input without a buffer is answered with false as well, not treated as an empty but
    // valid file.
    EXPECT_FALSE(ValidateXFile(nullptr, 0, error));
}

} // namespace
