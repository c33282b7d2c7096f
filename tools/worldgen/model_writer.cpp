// The sample world's small 3-D models and the specular effect.

#include "worldgen/model_writer.h"

#include "worldgen/counter_writer.h"
#include "worldgen/tga_picture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace
{
// Four decimals is the precision of the text models and of both asset forms, so finer detail is
// rounded away: 0.00004 comes out as 0.0000. The decimal mark follows the C numeric locale. It has
// to stay a point, as it is in the "C" locale a program starts with, because commas separate
// entries in the lists built here.
std::string Number(float value)
{
    // Room for 31 characters and the closing zero. snprintf cuts a longer number short instead of
    // running past the end, so values must stay far below float's upper range to be written whole.
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(value));
    return text;
}

// Brown and sand checks, a frame darker.
std::vector<std::uint8_t> CrateTexture()
{
    return BuildTga32(16, 16, [](int x, int y) -> std::uint32_t {
        // The frame is tested first, so it covers the outermost texel of the checks that touch the
        // border.
        if (x == 0 || y == 0 || x == 15 || y == 15)
            return 0xFF503018u;
        // Integer division makes checks of 4 x 4 texels, and the parity of the two check numbers
        // picks the colour. Texel (5, 2) gives 1 + 0, odd, so brown; (5, 6) gives 1 + 1, even, so
        // sand.
        return ((x / 4 + y / 4) % 2) != 0 ? 0xFFB08040u : 0xFFD8B070u;
    });
}

// Olive drab with a lighter belt, for the unit models.
std::vector<std::uint8_t> UniformTexture()
{
    return BuildTga32(8, 8, [](int, int y) -> std::uint32_t { return y == 4 ? 0xFFB0A070u : 0xFF5A6030u; });
}

// Red with a white band.
std::vector<std::uint8_t> FlagTexture()
{
    // Rows 3 and 4 of the eight are white, which leaves three red rows on either side.
    return BuildTga32(16, 8, [](int, int y) -> std::uint32_t { return y >= 3 && y < 5 ? 0xFFF0F0F0u : 0xFFC02020u; });
}

// Slate blue with a lighter rim, for the 3-D buttons.
std::vector<std::uint8_t> ButtonSlabTexture()
{
    return BuildTga32(16, 8, [](int x, int y) -> std::uint32_t {
        // The limits 15 and 7 are the last column and row of the 16 x 8 picture, so they have to
        // change together with the size passed above.
        return x == 0 || y == 0 || x == 15 || y == 7 ? 0xFF8098C0u : 0xFF304868u;
    });
}

// A box standing on y = 0, centred on x and z, with four vertices a face so
// that each face holds the whole texture.
std::string BuildTexturedBox(float width, float height, float depth, const std::string& texture)
{
    // The bits of a corner's number choose its place: bit 0 for x, bit 1 for y, bit 2 for z.
    // Corner 5 (binary 101) is therefore at +width / 2, 0, +depth / 2. The table of faces below
    // relies on this numbering.
    std::array<std::array<float, 3>, 8> corners;
    for (int i = 0; i < 8; ++i)
        corners[static_cast<std::size_t>(i)] = {(i & 1) ? width / 2 : -width / 2, (i & 2) ? height : 0.0f,
                                                (i & 4) ? depth / 2 : -depth / 2};
    // Corners of each face, clockwise seen from outside.
    const int quads[6][4] = {{0, 2, 3, 1}, {4, 5, 7, 6}, {0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}};
    // One normal a face, in the same order as the rows of quads; reordering one table without the
    // other would light the wrong sides.
    const float normals[6][3] = {{0, 0, -1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}};
    // Texture corners for the four vertices of a face, in quad order. The face towards -z runs
    // bottom, top, top, bottom, so v = 1 falls on y = 0 and the picture stands upright there.
    const float uvs[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    std::string positions;
    std::string coordinates;
    std::string normalList;
    std::string faces;
    std::string faceNormals;
    for (int q = 0; q < 6; ++q)
    {
        for (int c = 0; c < 4; ++c)
        {
            const auto& p = corners[static_cast<std::size_t>(quads[q][c])];
            // In these lists ";," goes between entries and ";;" closes the list, so the very last
            // vertex needs its own ending. The same rule recurs in the normals and the faces
            // below, where the last face decides.
            const bool last = q == 5 && c == 3;
            positions += " " + Number(p[0]) + ";" + Number(p[1]) + ";" + Number(p[2]) + (last ? ";;\n" : ";,\n");
            coordinates += " " + Number(uvs[c][0]) + ";" + Number(uvs[c][1]) + (last ? ";;\n" : ";,\n");
        }
        normalList += " " + Number(normals[q][0]) + ";" + Number(normals[q][1]) + ";" + Number(normals[q][2]) +
                      (q == 5 ? ";;\n" : ";,\n");
        // Vertices are not shared between faces, so face q owns the four from 4 * q on. Face 2
        // starts at 8 and is split along one diagonal into triangles 8, 9, 10 and 8, 10, 11.
        const int b = 4 * q;
        faces += " 3;" + std::to_string(b) + "," + std::to_string(b + 1) + "," + std::to_string(b + 2) + ";, 3;" +
                 std::to_string(b) + "," + std::to_string(b + 2) + "," + std::to_string(b + 3) +
                 (q == 5 ? ";;\n" : ";,\n");
        // Normals have an index list of their own, parallel to the faces. Both triangles of a face
        // name the same normal three times, which keeps the faces flat and the edges hard.
        faceNormals += " 3;" + std::to_string(q) + "," + std::to_string(q) + "," + std::to_string(q) + ";, 3;" +
                       std::to_string(q) + "," + std::to_string(q) + "," + std::to_string(q) +
                       (q == 5 ? ";;\n" : ";,\n");
    }
    std::string materials;
    // One material index for each of the 12 triangles, all 0 because the list holds a single
    // material.
    for (int f = 0; f < 12; ++f)
        materials += f < 11 ? "0," : "0;";
    // The counts 24, 12 and 6 are written out by hand and must agree with the loops above: 6 faces
    // of 4 vertices, 2 triangles a face, 1 normal a face. The texture name goes in between quotes
    // as it is, so it must hold no quote itself.
    return "xof 0302txt 0032\n\n"
           "Material Crate {\n 1.000000;1.000000;1.000000;1.000000;;\n 16.000000;\n 0.300000;0.300000;0.300000;;\n"
           " 0.000000;0.000000;0.000000;;\n TextureFilename { \"" +
           texture + "\"; }\n}\n\n"
           "Mesh Crate {\n 24;\n" +
           positions + " 12;\n" + faces + " MeshNormals {\n  6;\n" + normalList + "  12;\n" + faceNormals +
           " }\n MeshTextureCoords {\n  24;\n" + coordinates + " }\n MeshMaterialList {\n  1;\n  12;\n  " +
           materials + "\n  {Crate}\n }\n}\n";
}

using TRowMatrix = std::array<float, 16>;

// Sixteen numbers row by row, closed by ";;". Frame transforms, animation keys and bone offsets
// all use this form, so callers add just what follows the matrix.
std::string MatrixText(const TRowMatrix& m)
{
    std::string text;
    for (std::size_t i = 0; i < m.size(); ++i)
        text += Number(m[i]) + (i + 1 < m.size() ? "," : ";;");
    return text;
}

// The arm's local matrix: a rotation of the angle about the axis (0 x, 2 z),
// then the lift to the top of the root bone; row vectors as .x files keep them.
TRowMatrix ArmMatrix(int axis, float angle)
{
    // With row vectors the upper three rows turn a point and the fourth then moves it up by 1, so
    // the arm swings about its own foot. For 0.7 about z, the point (0, 1, 0) of the arm goes to
    // (-sin, cos + 1, 0), about (-0.6442, 1.7648, 0).
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    if (axis == 0)
        return {1, 0, 0, 0, 0, c, s, 0, 0, -s, c, 0, 0, 1, 0, 1};
    return {c, s, 0, 0, -s, c, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1};
}

// One animation set moving the arm there and back over two seconds.
std::string SkinnedAnimationSet(const std::string& name, int axis, float angle)
{
    // Key times in ticks. BuildSkinnedColumn writes AnimTicksPerSecond 4800 into the model, so
    // these are 0, 1 and 2 seconds; changing one of the two places alters the speed.
    const int ticks[3] = {0, 4800, 9600};
    // The last key repeats the first, so the motion can loop without a jump.
    const float angles[3] = {0.0f, angle, 0.0f};
    std::string keys;
    // Each key is its time, the number of floats (16, a whole matrix) and the matrix. The keys
    // hold the lift as well as the turn, since a matrix key replaces the frame's whole transform;
    // without it the arm would drop to the root's foot.
    for (int k = 0; k < 3; ++k)
        keys += "   " + std::to_string(ticks[k]) + ";16;" + MatrixText(ArmMatrix(axis, angles[k])) +
                (k < 2 ? ",\n" : ";\n");
    // The 4 marks matrix keys and the 3 counts them, matching the loop above. {Arm} refers to the
    // frame by name, so it has to be spelt as in BuildSkinnedColumn.
    return "AnimationSet " + name + " {\n Animation {\n  {Arm}\n  AnimationKey {\n   4;\n   3;\n" + keys +
           "  }\n }\n}\n\n";
}
} // namespace

namespace model_columns
{
// A square column of three rings of four corners: the root bone holds the
// lowest ring, the arm the highest, and both share the middle one. The arm
// holds the further frames given; the animation sets follow the model.
std::string BuildSkinnedColumn(const std::string& texture, const std::string& armFrames, const std::string& sets)
{
    // Half the width: the column is 0.6 across and, with rings at heights 0, 1 and 2, two units
    // tall.
    const float w = 0.3f;
    const float corners[4][2] = {{-w, -w}, {w, -w}, {w, w}, {-w, w}};
    std::string positions;
    std::string coordinates;
    for (int ring = 0; ring < 3; ++ring)
        for (int c = 0; c < 4; ++c)
        {
            const bool last = ring == 2 && c == 3;
            // Corner c of a ring becomes vertex 4 * ring + c. The triangles and the bone weights
            // below both count on this order.
            positions += " " + Number(corners[c][0]) + ";" + Number(static_cast<float>(ring)) + ";" +
                         Number(corners[c][1]) + (last ? ";;\n" : ";,\n");
            // u runs 0, 1/3, 2/3, 1 around the ring and v falls from 1 at the foot to 0 at the
            // top. As a ring has no second vertex at its seam, the side from corner 3 back to
            // corner 0 shows the whole picture in reverse.
            coordinates += " " + Number(static_cast<float>(c) / 3.0f) + ";" +
                           Number(1.0f - static_cast<float>(ring) / 2.0f) + (last ? ";;\n" : ";,\n");
        }
    std::vector<std::array<int, 3>> triangles;
    for (int ring = 0; ring < 2; ++ring)
        for (int c = 0; c < 4; ++c)
        {
            const int a = 4 * ring + c;
            // The remainder closes the ring. For ring 1 and corner 3, a is 7 and b is 4, not 8,
            // which gives the triangles 7, 11, 8 and 7, 8, 4.
            const int b = 4 * ring + (c + 1) % 4;
            triangles.push_back({a, a + 4, b + 4});
            triangles.push_back({a, b + 4, b});
        }
    // The two ends reuse the vertices of the lowest and highest rings. With 16 triangles around
    // the sides they make 20, and the counts in the text are taken from the list's size.
    triangles.push_back({0, 2, 1});
    triangles.push_back({0, 3, 2});
    triangles.push_back({8, 9, 10});
    triangles.push_back({8, 10, 11});
    std::string faces;
    std::string materials;
    for (std::size_t t = 0; t < triangles.size(); ++t)
    {
        const bool last = t + 1 == triangles.size();
        faces += " 3;" + std::to_string(triangles[t][0]) + "," + std::to_string(triangles[t][1]) + "," +
                 std::to_string(triangles[t][2]) + (last ? ";;\n" : ";,\n");
        // One material index a triangle, kept in step with the faces by being built in the same
        // loop.
        materials += last ? "0;" : "0,";
    }
    // Writes the influence of one bone on eight vertices in a row, that is two rings starting at
    // firstRing. Root takes vertices 0 to 7 and Arm 4 to 11.
    const auto weights = [](const std::string& bone, int firstRing, const TRowMatrix& offset) {
        std::string indices;
        std::string values;
        for (int v = 0; v < 8; ++v)
        {
            const int vertex = 4 * firstRing + v;
            // The middle ring, vertices 4 to 7, appears in both bones' lists with 0.5 each; the
            // others appear in one list with 1. So the weights of every vertex add up to 1, and
            // the column bends at the middle instead of tearing.
            const bool shared = vertex >= 4 && vertex < 8;
            indices += std::to_string(vertex) + (v < 7 ? "," : ";");
            values += Number(shared ? 0.5f : 1.0f) + (v < 7 ? "," : ";");
        }
        return "  SkinWeights {\n   \"" + bone + "\";\n   8;\n   " + indices + "\n   " + values + "\n   " +
               MatrixText(offset) + "\n  }\n";
    };
    const TRowMatrix identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The arm's offset takes the mesh into the arm's own space and must undo the arm's resting
    // lift. A top vertex at y = 2 becomes 1 here, and the arm's frame lifts it back to 2, so the
    // column is undeformed at rest.
    const TRowMatrix lowered = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    // The parts meet by name: the SkinWeights blocks name the frames Root and Arm, and the
    // material list names Skin. The frames passed in go inside Arm, so they follow its motion,
    // while the mesh hangs in Root. Empty armFrames or sets simply leave those parts out, as
    // BuildActorModel does with the sets.
    return "xof 0303txt 0032\n\nAnimTicksPerSecond {\n 4800;\n}\n\n"
           "Material Skin {\n 1.000000;1.000000;1.000000;1.000000;;\n 8.000000;\n 0.200000;0.200000;0.200000;;\n"
           " 0.000000;0.000000;0.000000;;\n TextureFilename { \"" + texture + "\"; }\n}\n\n"
           "Frame Root {\n FrameTransformMatrix {\n  " +
           MatrixText(identity) + "\n }\n Frame Arm {\n  FrameTransformMatrix {\n   " + MatrixText(ArmMatrix(2, 0)) +
           "\n  }\n" + armFrames + " }\n Mesh Column {\n 12;\n" + positions + " " + std::to_string(triangles.size()) + ";\n" + faces +
           "  MeshTextureCoords {\n  12;\n" + coordinates + "  }\n  MeshMaterialList {\n   1;\n   " +
           std::to_string(triangles.size()) + ";\n   " + materials + "\n   {Skin}\n  }\n" +
           "  XSkinMeshHeader {\n   2;\n   4;\n   2;\n  }\n" + weights("Root", 0, identity) +
           weights("Arm", 1, lowered) + " }\n}\n\n" + sets;
}

// A frame without a mesh, lifted above its parent.
std::string NodeFrame(const std::string& name, float lift)
{
    // The lift sits in the fourth row and is measured from the parent. On the arm, itself at
    // height 1, a lift of 0.5 puts the node at 1.5 in the resting model.
    const TRowMatrix lifted = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, lift, 0, 1};
    return "  Frame " + name + " {\n   FrameTransformMatrix {\n    " + MatrixText(lifted) + "\n   }\n  }\n";
}
} // namespace model_columns

std::string BuildSampleSkinnedModel()
{
    // Both animation sets go into the one file, told apart by name. The texture is the crate
    // picture that BuildModelFiles writes beside the model.
    return model_columns::BuildSkinnedColumn("sample_box.tga", "",
                              SkinnedAnimationSet(SAMPLE_SKINNED_WAVE, 2, 0.7f) +
                                  SkinnedAnimationSet(SAMPLE_SKINNED_BOW, 0, 0.7f));
}

std::string BuildActorModel()
{
    using namespace model_columns;
    // At rest the nodes stand at heights 1.5, 2.0 and 1.2, the helmet's just at the column's top.
    // BuildActorTypes attaches the gun and the helmet by the names GunNode and HelmetNode, so
    // renaming a node here means changing it there too.
    return BuildSkinnedColumn(ACTOR_TEXTURE_NAME,
                              NodeFrame("GunNode", 0.5f) + NodeFrame("HelmetNode", 1.0f) + NodeFrame("PistolNode", 0.2f),
                              "");
}

// A motion file repeats the whole column and adds one animation set, without the attachment nodes.
// As the same function builds model and motions, their bone names and resting pose agree.
std::string BuildActorMotion(const SActorMotionFile& motion)
{
    return model_columns::BuildSkinnedColumn(ACTOR_TEXTURE_NAME, "",
                                             SkinnedAnimationSet(motion.m_SetName, motion.m_Axis, motion.m_Angle));
}

// The list is built on the first call and lives until the program ends, so the reference stays
// valid. BuildActorTypes and BuildActorFiles both walk it, so each motion named in the types also
// gets its file.
const std::vector<SActorMotionFile>& GetActorMotionFiles()
{
    // A slight sway, a step forward, a blow to the side, a fall backwards and
    // a turn about.
    static const std::vector<SActorMotionFile> motions = {
        {"idle", "Idle", "gfx/models/actors/idle.x", 0, 0.05f},
        {"move", "Move", "gfx/models/actors/move.x", 0, 0.4f},
        {"attack", "Attack", "gfx/models/actors/attack.x", 2, 0.7f},
        {"die", "Die", "gfx/models/actors/die.x", 0, -1.4f},
        {"retreat", "Retreat", "gfx/models/actors/retreat.x", 1, 3.1f},
    };
    return motions;
}

std::string BuildActorTypes(const std::vector<std::string>& cultures, const std::vector<std::string>& modelTypes)
{
    std::string text = "objectTypes = {\n";
    // Names are joined without a separator: cultures A and B with models X and Y give AX, AY, BX
    // and BY. Nothing filters duplicates, and an empty list on either side leaves an empty
    // objectTypes block.
    for (const std::string& culture : cultures)
        for (const std::string& model : modelTypes)
        {
            // The soldier's path is spelt out with backslashes here and has to follow
            // ACTOR_MODEL_PATH if that changes.
            text += "\tEMFXActorType = {\n\t\tname = \"" + culture + model +
                    "\"\n\t\tactorfile = \"gfx\\models\\actors\\soldier.x\"\n";
            for (const SActorMotionFile& motion : GetActorMotionFiles())
            {
                std::string file = motion.m_Path;
                // The paths are kept with forward slashes for the generated files and turned round
                // in the copy for the type text, the form the other entries use.
                std::replace(file.begin(), file.end(), '/', '\\');
                // Copied into a string so that the comparison below looks at the characters;
                // comparing the bare pointers would compare addresses.
                const std::string name = motion.m_Name;
                // Death takes the long form, a block that also carries a defaultAnimationTime. The
                // other motions are plain lines of the form idle = "file".
                if (name == "die")
                    text += "\t\tanimation = { name = \"die\" file = \"" + file + "\" defaultAnimationTime = 1.0 }\n";
                else
                    text += "\t\t" + name + " = \"" + file + "\"\n";
            }
            text += "\t\tscale = 1.0\n\t\tcull_distance = 400\n\t\tuse_animation = yes\n\t\tretargeting = no\n"
                    "\t\teffectFile = \"" +
                    std::string(ACTOR_EFFECT_PATH) +
                    "\"\n\t\teffect = \"avatar\"\n"
                    "\t\tattach = { name = \"gun\" node = \"GunNode\" attachId = 1 }\n"
                    "\t\tattach = { name = \"helmet\" node = \"HelmetNode\" attachId = 0 }\n\t}\n";
        }
    return text + "}\n";
}

namespace
{
// One record of the asset file, kept so that the text and the binary forms
// come from the same list.
struct SAssetRecord
{
    // Decides how the record is written; both writers test it before they look at m_Kind.
    int m_Depth = -1; // a section of this depth, or -1 for a property
    std::string m_Name;
    // 'f' for floats, 'i' for integers, 's' for texts, written as it stands into both forms.
    // Sections hold 0, which is never written.
    char m_Kind = 'f';
    // At most one of the three lists is filled, the one that m_Kind names. The text writer relies
    // on this and runs through all three.
    std::vector<float> m_Floats;
    std::vector<std::int32_t> m_Ints;
    std::vector<std::string> m_Texts;
};

SAssetRecord Section(int depth, const std::string& name) { return {depth, name, 0, {}, {}, {}}; }
SAssetRecord Floats(const std::string& name, std::vector<float> values) { return {-1, name, 'f', values, {}, {}}; }
SAssetRecord Ints(const std::string& name, std::vector<std::int32_t> values) { return {-1, name, 'i', {}, values, {}}; }
SAssetRecord Text(const std::string& name, const std::string& text) { return {-1, name, 's', {}, {}, {text}}; }

// A flat list whose order carries the structure: a property belongs to the section before it, and
// a section to the nearest earlier one of lesser depth. So "min" lies in object, body, mesh, aabb,
// and moving a line can change its owner.
std::vector<SAssetRecord> SampleAssetRecords()
{
    // Four corners of an upright square, 2 wide and 2 high, in the plane z = 0. The drawn mesh and
    // the collision mesh share it, and the "aabb" limits below are its extent, so they must change
    // with it.
    const std::vector<float> quad = {-1, 0, 0, 1, 0, 0, 1, 2, 0, -1, 2, 0};
    // The skin holds four bone indices and four weights a vertex, with -1 for an unused place. The
    // two lower vertices follow bone 0 alone; the upper two take 0.75 from bone 1 and 0.25 from
    // bone 0, so each set adds up to 1. In the skeleton "pa" is a bone's index, in the locator a
    // bone's name.
    return {
        Section(0, "object"),
        Floats("loddist", {50, 200}),
        Section(1, "body"),
        Ints("lod", {0}),
        Section(2, "mesh"),
        Floats("p", quad),
        Floats("n", {0, 0, -1, 0, 0, -1, 0, 0, -1, 0, 0, -1}),
        Floats("u0", {0, 1, 1, 1, 1, 0, 0, 0}),
        Ints("tri", {0, 2, 1, 0, 3, 2}),
        Section(3, "aabb"),
        Floats("min", {-1, 0, 0}),
        Floats("max", {1, 2, 0}),
        Section(3, "material"),
        Text("shader", "Standard"),
        Text("diff", "sample_box.tga"),
        Section(3, "skin"),
        Ints("ix", {0, -1, -1, -1, 0, -1, -1, -1, 1, 0, -1, -1, 1, 0, -1, -1}),
        Floats("w", {1, 0, 0, 0, 1, 0, 0, 0, 0.75f, 0.25f, 0, 0, 0.75f, 0.25f, 0, 0}),
        Section(2, "skeleton"),
        Section(3, "root"),
        Ints("ix", {0}),
        Floats("tx", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}),
        Section(3, "pole"),
        Ints("ix", {1}),
        Ints("pa", {0}),
        Floats("tx", {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 0}),
        Section(1, "collision"),
        Section(2, "mesh"),
        Floats("p", quad),
        Ints("tri", {0, 2, 1, 0, 3, 2}),
        Section(3, "material"),
        Text("shader", "Collision"),
        Section(0, "locator"),
        Section(1, "top"),
        Floats("p", {0, 2, 0}),
        Floats("q", {0, 0, 0, 1}),
        Text("pa", "pole"),
    };
}

// Writes the lowest byte first whatever the machine's own order: 258 becomes 02 01 00 00. The cast
// to unsigned keeps the shift free of the sign, so -1 becomes four bytes of FF.
void PutInt(std::vector<std::uint8_t>& out, std::int32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(value) >> shift));
}

// The functions that both specular techniques use; the macros VERTEX_SHADER and FRAGMENT_SHADER
// choose which half is compiled. The light's direction is negated to point back at the light, and
// abs lights a surface alike from both sides. In SpecColorFragment the mask's channels weigh the
// three colours, so a black mask removes the texture's colour and leaves only the highlight.
std::string SpecularEffectCommon()
{
    return R"(uniform mat4 WorldViewProjectionMatrix;
uniform mat4 WorldViewMatrix;
uniform mat4 WorldMatrix;
uniform vec4 LightDirection = vec4(0.0, -1.0, 0.0, 0.0);
uniform vec4 LightColor = vec4(1.0);
uniform vec4 LightAmbient = vec4(0.3, 0.3, 0.3, 1.0);
uniform vec4 CameraPosition = vec4(0.0, 0.0, 0.0, 1.0);
uniform sampler2D tex0;
uniform sampler2D tex1;
uniform vec4 Color1 = vec4(1.0);
uniform vec4 Color2 = vec4(1.0);
uniform vec4 Color3 = vec4(1.0);

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord0;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void SpecVertex()
{
    gl_Position = WorldViewProjectionMatrix * vec4(inPosition, 1.0);
    vNormal = (WorldMatrix * vec4(inNormal, 0.0)).xyz;
    vWorld = (WorldMatrix * vec4(inPosition, 1.0)).xyz;
    vUv = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
// The light on the surface: ambient, diffuse and a highlight towards the eye.
vec3 Lit(vec3 albedo)
{
    vec3 n = normalize(vNormal);
    vec3 l = -normalize(LightDirection.xyz);
    float diffuse = abs(dot(n, l));
    vec3 eye = normalize(CameraPosition.xyz - vWorld);
    float highlight = pow(max(dot(reflect(-l, n), eye), 0.0), 16.0);
    return albedo * (LightAmbient.rgb + LightColor.rgb * diffuse) + LightColor.rgb * 0.3 * highlight;
}
void SpecFragment()
{
    vec4 albedo = texture(tex0, vUv);
    outColor = vec4(Lit(albedo.rgb), albedo.a);
}
void SpecColorFragment()
{
    vec4 albedo = texture(tex0, vUv);
    vec4 mask = texture(tex1, vUv);
    vec3 tint = Color1.rgb * mask.r + Color2.rgb * mask.g + Color3.rgb * mask.b;
    outColor = vec4(Lit(albedo.rgb * tint), albedo.a);
}
#endif
)";
}
} // namespace

std::string BuildSampleAssetText()
{
    std::string text = "# sample asset\n";
    for (const SAssetRecord& record : SampleAssetRecords())
    {
        if (record.m_Depth >= 0)
        {
            // The number of brackets is the depth plus one, so depth 0 gives [object] and depth 2
            // gives [[[mesh]]].
            const std::string open(static_cast<std::size_t>(record.m_Depth) + 1, '[');
            const std::string close(static_cast<std::size_t>(record.m_Depth) + 1, ']');
            text += open + record.m_Name + close + "\n";
            continue;
        }
        // The count goes before the values, so a reader knows where they end. The integer property
        // "lod" becomes: lod i 1 0.
        const std::size_t count =
            record.m_Kind == 'f' ? record.m_Floats.size() : record.m_Kind == 'i' ? record.m_Ints.size()
                                                                                  : record.m_Texts.size();
        text += record.m_Name + " " + record.m_Kind + " " + std::to_string(count);
        // Only the list that matches the kind has entries, so two of these three loops do nothing.
        for (float value : record.m_Floats)
            text += " " + Number(value);
        for (std::int32_t value : record.m_Ints)
            text += " " + std::to_string(value);
        for (const std::string& value : record.m_Texts)
            text += " \"" + value + "\"";
        text += "\n";
    }
    return text;
}

std::vector<std::uint8_t> BuildSampleAssetBinary()
{
    // The four opening bytes of the binary form, written once before the first record.
    std::vector<std::uint8_t> out = {'@', '@', 'b', '@'};
    for (const SAssetRecord& record : SampleAssetRecords())
    {
        if (record.m_Depth >= 0)
        {
            // Depth is again a run of '[', but here a zero byte ends the name and no closing
            // brackets follow.
            out.insert(out.end(), static_cast<std::size_t>(record.m_Depth) + 1, '[');
            out.insert(out.end(), record.m_Name.begin(), record.m_Name.end());
            out.push_back(0);
            continue;
        }
        out.push_back('!');
        // The length is a single byte, so a property name may have at most 255 characters. With
        // it, "lod" holding one 0 is written as '!', 3, "lod", 'i', then the count 1 and the value
        // 0 in four bytes each.
        out.push_back(static_cast<std::uint8_t>(record.m_Name.size()));
        out.insert(out.end(), record.m_Name.begin(), record.m_Name.end());
        out.push_back(static_cast<std::uint8_t>(record.m_Kind));
        if (record.m_Kind == 'f')
        {
            PutInt(out, static_cast<std::int32_t>(record.m_Floats.size()));
            for (float value : record.m_Floats)
            {
                // The text form carries four decimals; the binary form the same values.
                const float rounded = std::strtof(Number(value).c_str(), nullptr);
                // memcpy takes the float's bits unchanged, where a cast would turn 0.75 into 0. So
                // 1.0 is 3F800000 and PutInt stores it as 00 00 80 3F.
                std::int32_t bits = 0;
                std::memcpy(&bits, &rounded, 4);
                PutInt(out, bits);
            }
        }
        else if (record.m_Kind == 'i')
        {
            PutInt(out, static_cast<std::int32_t>(record.m_Ints.size()));
            for (std::int32_t value : record.m_Ints)
                PutInt(out, value);
        }
        else
        {
            PutInt(out, static_cast<std::int32_t>(record.m_Texts.size()));
            for (const std::string& value : record.m_Texts)
            {
                // The stored length counts the closing zero byte pushed below: "Standard" has 8
                // letters and is written with 9.
                PutInt(out, static_cast<std::int32_t>(value.size() + 1));
                out.insert(out.end(), value.begin(), value.end());
                out.push_back(0);
            }
        }
    }
    return out;
}

std::string BuildSampleFlagDocument()
{
    constexpr int COLUMNS = 5;
    constexpr int ROWS = 3;
    std::string indices;
    // The bounds stop one short because each step covers the cell between a vertex and its
    // neighbours: 4 x 2 cells from 5 x 3 vertices.
    for (int y = 0; y + 1 < ROWS; ++y)
        for (int x = 0; x + 1 < COLUMNS; ++x)
        {
            // Vertices are numbered along the rows. Cell (1, 1) has a = 6, b = 7, c = 11 and d =
            // 12, giving the triangles 6, 11, 12 and 6, 12, 7.
            const int a = y * COLUMNS + x;
            const int b = a + 1;
            const int c = a + COLUMNS;
            const int d = c + 1;
            for (int i : {a, c, d, a, d, b})
                indices += " " + std::to_string(i);
        }
    // Two triangles for each of the 4 x 2 cells, 16 in all; it must match the index list above,
    // which holds three numbers for each.
    const int triangles = 2 * (COLUMNS - 1) * (ROWS - 1);
    std::string text = "qvxa = {\n\tversion = 1.000000\n\tversionName = \"sample\"\n\tframes = " +
                       std::to_string(SAMPLE_FLAG_FRAMES) +
                       "\n\tspeed = 4.0\n\tEffectStartFrame = 1\n\ttextureFile = \"gfx/models/sample_flag.tga\"\n";
    // Each frame is complete in itself, with the same indices and its own vertices. A frame shifts
    // the wave by 2.0944, a third of a full turn, so three frames close the cycle; another
    // SAMPLE_FLAG_FRAMES needs another step for a smooth loop.
    for (int f = 0; f < SAMPLE_FLAG_FRAMES; ++f)
    {
        text += "\tframe = {\n\t\tnoOfTriangles = " + std::to_string(triangles) +
                "\n\t\tnoOfVertices = " + std::to_string(COLUMNS * ROWS) + "\n\t\tstance = 0\n\t\tindices = {" +
                indices + " }\n\t\tvertices = {";
        for (int y = 0; y < ROWS; ++y)
            for (int x = 0; x < COLUMNS; ++x)
            {
                // Waves run along the cloth; the pole side (x = 0) stays still.
                const float phase = static_cast<float>(x) * 1.2f + static_cast<float>(f) * 2.0944f;
                // The height of the wave grows with x, from nothing at the pole to at most 0.32 at
                // the free edge, x = 4.
                const float z = 0.08f * static_cast<float>(x) * std::sin(phase);
                const float slope = 0.08f * static_cast<float>(x) * 1.2f * std::cos(phase);
                // Dividing by this length gives a normal of length 1. It is never less than 1, so
                // the divisions below cannot meet a zero.
                const float length = std::sqrt(1.0f + slope * slope);
                // Mirrored in x by the reader: stored as -x, with the normal's x likewise.
                const float values[9] = {-0.6f * static_cast<float>(x), 1.2f + 0.5f * static_cast<float>(y), z, 0.0f,
                                         slope / length,                0.0f, -1.0f / length,
                                         static_cast<float>(x) / (COLUMNS - 1),
                                         static_cast<float>(y) / (ROWS - 1)};
                // Nine numbers a vertex in a fixed order, 135 a frame. The far upper corner, x = 4
                // and y = 2, begins with -2.4 and 2.2 and ends with the texture corner 1, 1.
                for (float value : values)
                    text += " " + Number(value);
            }
        // The locator's matrix keeps its position in the last row. Its height starts at 2.2, that
        // of the cloth's top row, and rises by 0.05 a frame: 2.2, 2.25, 2.3.
        text += " }\n\t\tlocatorname = \"top\"\n\t\tlocatormatrix = { 1 0 0 0 0 1 0 0 0 0 1 0 0 " +
                Number(2.2f + 0.05f * static_cast<float>(f)) + " 0 1 }\n\t}\n";
    }
    return text + "}\n";
}

std::string BuildSpecularEffect()
{
    // The //@ lines are plain comments to the shader language and name the techniques, their
    // functions and the texture units. A function renamed in SpecularEffectCommon has to be
    // renamed here as well. Both techniques share the vertex function; only the second reads tex1.
    return "// Vertex-animated meshes lit with a specular highlight.\n"
           "//@technique spec\n//@pass vs=SpecVertex fs=SpecFragment\n"
           "//@technique spec_color\n//@pass vs=SpecVertex fs=SpecColorFragment\n"
           "//@sampler tex0 unit=0 filter=linear\n//@sampler tex1 unit=1 filter=linear\n" +
           SpecularEffectCommon();
}

std::string BuildAssetMeshEffect()
{
    // The normal arrives as inTexCoord0 and the texture place as inTexCoord2. Blend indices come
    // in scaled to 0 to 1, hence the factor 255; each bone takes three vectors, so bone 2 reads
    // matBones 6 to 8 and the 90 vectors hold 30 bones. Only three weights are passed, and the
    // fourth is what they leave of 1. The w of 0 keeps a bone's shift out of the normal.
    return R"(// Asset meshes, plain and skinned by a palette of 3 x 4 bone matrices.
//@technique Standard
//@pass vs=PlainVertex fs=AssetFragment
//@technique StandardSkinned
//@pass vs=SkinnedVertex fs=AssetFragment
//@sampler tex0 unit=0 filter=linear
uniform mat4 WorldMatrix;
uniform mat4 ViewProjectionMatrix;
uniform vec4 matBones[90];
uniform vec4 LightDirection = vec4(0.0, -1.0, 0.0, 0.0);
uniform sampler2D tex0;

#ifdef VERTEX_SHADER
in vec3 inPosition;
in vec3 inTexCoord0;
in vec2 inTexCoord2;
in vec4 inBlendIndices;
in vec3 inBlendWeight;
out vec3 vNormal;
out vec2 vUv;
void Place(vec3 position, vec3 normal)
{
    gl_Position = ViewProjectionMatrix * (WorldMatrix * vec4(position, 1.0));
    vNormal = (WorldMatrix * vec4(normal, 0.0)).xyz;
    vUv = inTexCoord2;
}
void PlainVertex() { Place(inPosition, inTexCoord0); }
void SkinnedVertex()
{
    vec3 position = vec3(0.0);
    vec3 normal = vec3(0.0);
    float rest = 1.0 - inBlendWeight.x - inBlendWeight.y - inBlendWeight.z;
    for (int i = 0; i < 4; ++i)
    {
        int bone = int(inBlendIndices[i] * 255.0 + 0.5) * 3;
        float weight = i < 3 ? inBlendWeight[i] : rest;
        mat4x3 m = transpose(mat3x4(matBones[bone], matBones[bone + 1], matBones[bone + 2]));
        position += weight * (m * vec4(inPosition, 1.0));
        normal += weight * (m * vec4(inTexCoord0, 0.0));
    }
    Place(position, normal);
}
#endif

#ifdef FRAGMENT_SHADER
in vec3 vNormal;
in vec2 vUv;
void AssetFragment()
{
    float lit = 0.4 + 0.6 * abs(dot(normalize(vNormal), normalize(LightDirection.xyz)));
    vec4 albedo = texture(tex0, vUv);
    outColor = vec4(albedo.rgb * lit, albedo.a);
}
#endif
)";
}

std::string BuildActorEffect()
{
    // Unlike the asset effect, the blend indices come in as whole numbers and are only rounded,
    // the palette holds full matrices, and all four weights are passed. A BoneCount of 0 selects
    // the world matrix, so the same effect also draws models without bones. A bone number at or
    // beyond BoneCount is left out of the sum, which keeps the lookup within the bones in use.
    return R"(// Unit models: the texture tinted towards the country's colour and lit.
//@technique Standard
//@pass vs=ActorVertex fs=ActorFragment
//@sampler tex0 unit=0 filter=linear
uniform mat4 Bones[64];
uniform float BoneCount = 0.0;
uniform mat4 WorldMatrix;
uniform mat4 ViewProjectionMatrix;
uniform vec4 PrimaryColor = vec4(1.0);
uniform vec4 LightDirection = vec4(0.0, -1.0, 0.0, 0.0);
uniform float Alpha = 1.0;
uniform sampler2D tex0;

#ifdef VERTEX_SHADER
in vec4 inBlendIndices;
in vec4 inBlendWeight;
in vec3 inPosition;
in vec3 inNormal;
in vec2 inTexCoord0;
out vec3 vNormal;
out vec2 vUv;
// With bones the chunk's vertices are skinned by the palette into the
// world; without, the world matrix places them.
mat4 SkinMatrix()
{
    if (BoneCount < 0.5)
        return WorldMatrix;
    mat4 skin = mat4(0.0);
    for (int k = 0; k < 4; ++k)
    {
        int bone = int(inBlendIndices[k] + 0.5);
        if (inBlendWeight[k] > 0.0 && bone < int(BoneCount + 0.5))
            skin += Bones[bone] * inBlendWeight[k];
    }
    return skin;
}

void ActorVertex()
{
    mat4 place = SkinMatrix();
    gl_Position = ViewProjectionMatrix * (place * vec4(inPosition, 1.0));
    vNormal = (place * vec4(inNormal, 0.0)).xyz;
    vUv = inTexCoord0;
}
#endif

#ifdef FRAGMENT_SHADER
in vec3 vNormal;
in vec2 vUv;
void ActorFragment()
{
    float lit = 0.4 + 0.6 * abs(dot(normalize(vNormal), normalize(LightDirection.xyz)));
    vec4 albedo = texture(tex0, vUv);
    outColor = vec4(mix(albedo.rgb, PrimaryColor.rgb, 0.5) * lit, albedo.a * Alpha);
}
#endif
)";
}

const std::vector<std::string>& GetAttachmentModelNames()
{
    // ModelPath tells helmets from guns by these names, so a new helmet needs "Helmet" somewhere
    // in its name.
    static const std::vector<std::string> names = {"Gun1",    "Gun2",      "Gun3",          "EliteGun1",
                                                   "Helmet1", "Helmet2", "CavalryHelmet1"};
    return names;
}

namespace model_attachments
{
// An actor type without motions or attachments of its own. It uses the same effect as the
// soldiers, so the attached parts are tinted and lit in the same way.
std::string RigidActorType(const std::string& name, const char* path)
{
    std::string file = path;
    std::replace(file.begin(), file.end(), '/', '\\');
    return "\tEMFXActorType = {\n\t\tname = \"" + name + "\"\n\t\tactorfile = \"" + file +
           "\"\n\t\tscale = 1.0\n\t\tcull_distance = 400\n\t\teffectFile = \"" + ACTOR_EFFECT_PATH +
           "\"\n\t\teffect = \"avatar\"\n\t}\n";
}

const char* ModelPath(const std::string& name)
{
    // Searches the whole name, since the word can stand in the middle: "CavalryHelmet1" gives the
    // helmet. A name without it gets the gun.
    return name.find("Helmet") != std::string::npos ? HELMET_MODEL_PATH : GUN_MODEL_PATH;
}
} // namespace model_attachments

std::string BuildAttachmentTypes(const std::vector<std::string>& cultures)
{
    using namespace model_attachments;
    std::string text = "objectTypes = {\n";
    for (const std::string& name : GetAttachmentModelNames())
        text += RigidActorType(std::string("Generic") + name, ModelPath(name));
    // "Generic" is passed over because the loop above has already written its GenericGun1 and
    // GenericHelmet1, which would otherwise appear twice. For "Generic" and one other culture the
    // result is 7 + 2 + 4 = 13 types.
    for (const std::string& culture : cultures)
        if (culture != "Generic")
            for (const char* name : {"Gun1", "Helmet1"})
                text += RigidActorType(culture + name, ModelPath(name));
    // The last rank is included, so this writes Rank3, Rank4, Rank5 and Rank6, all over the same
    // plate.
    for (int rank = FIRST_RANK_MODEL; rank <= LAST_RANK_MODEL; ++rank)
        text += RigidActorType("Rank" + std::to_string(rank), RANK_MODEL_PATH);
    return text + "}\n";
}

std::vector<SGeneratedFile> BuildActorFiles(const std::vector<std::string>& cultures,
                                            const std::vector<std::string>& modelTypes)
{
    // Turns a text into the bytes of a file as they are, with no closing zero and no change of
    // line ends.
    const auto text = [](const std::string& path, const std::string& content) {
        return SGeneratedFile{path, std::vector<std::uint8_t>(content.begin(), content.end())};
    };
    // The type texts refer to the models, the texture and the effect by path, so each file they
    // name has to be in this list or among the motions added below.
    std::vector<SGeneratedFile> files = {
        text(ACTORS_GFX_PATH, BuildActorTypes(cultures, modelTypes)),
        text(ATTACHMENTS_GFX_PATH, BuildAttachmentTypes(cultures)),
        // A barrel held across the chest, a cap and a flat plate.
        text(GUN_MODEL_PATH, BuildBoxModel(0.07f, 0.14f, 1.0f)),
        text(HELMET_MODEL_PATH, BuildBoxModel(0.3f, 0.25f, 0.3f)),
        text(RANK_MODEL_PATH, BuildBoxModel(0.8f, 0.15f, 0.8f)),
        text(ACTOR_MODEL_PATH, BuildActorModel()),
        {std::string("gfx/models/actors/") + ACTOR_TEXTURE_NAME, UniformTexture()},
        text(ACTOR_EFFECT_PATH, BuildActorEffect()),
    };
    for (const SActorMotionFile& motion : GetActorMotionFiles())
        files.push_back(text(motion.m_Path, BuildActorMotion(motion)));
    return files;
}

std::vector<SGeneratedFile> BuildModelFiles()
{
    const auto text = [](const std::string& path, const std::string& content) {
        return SGeneratedFile{path, std::vector<std::uint8_t>(content.begin(), content.end())};
    };
    // The model paths are written out with backslashes and must follow the path constants used in
    // the list below. Only the text form of the asset is named here; the binary one is written
    // beside it under its own path.
    const std::string types = std::string("objectTypes = {\n\tmeshType = {\n\t\tname = \"") + SAMPLE_BOX_TYPE +
                              "\"\n\t\txFile = \"gfx\\models\\sample_box.x\"\n\t\tscale = 1.0\n\t}\n"
                              "\tmeshType = {\n\t\tname = \"" +
                              BUTTON_SLAB_TYPE + "\"\n\t\txFile = \"gfx\\models\\button_slab.x\"\n\t}\n"
                              "\tanimatedType = {\n\t\tname = \"" +
                              SAMPLE_FLAG_TYPE + "\"\n\t\txFile = \"gfx\\models\\sample_flag.qvxa\"\n\t}\n"
                              "\tanimatedMeshType = {\n\t\tname = \"" +
                              SAMPLE_SKINNED_TYPE + "\"\n\t\txFile = \"gfx\\models\\sample_skinned.x\"\n\t}\n"
                              "\tqvxmesh = {\n\t\tname = \"" +
                              SAMPLE_ASSET_TYPE + "\"\n\t\tfile = \"gfx\\models\\sample_asset.asset\"\n\t}\n}\n";
    // Texture names given to the models have no folder, while the pictures are written to
    // gfx/models next to them. The flag's document instead names its picture by the full path.
    return {
        text(MODELS_GFX_PATH, types),
        text(SAMPLE_BOX_MODEL, BuildTexturedBox(2.0f, 2.0f, 2.0f, "sample_box.tga")),
        text(BUTTON_SLAB_MODEL, BuildTexturedBox(BUTTON_SLAB_WIDTH, BUTTON_SLAB_HEIGHT, 0.3f, "button_slab.tga")),
        {"gfx/models/button_slab.tga", ButtonSlabTexture()},
        {"gfx/models/sample_box.tga", CrateTexture()},
        text(SAMPLE_SKINNED_MODEL, BuildSampleSkinnedModel()),
        text(SAMPLE_FLAG_DOCUMENT, BuildSampleFlagDocument()),
        {"gfx/models/sample_flag.tga", FlagTexture()},
        text(SAMPLE_ASSET_TEXT, BuildSampleAssetText()),
        {SAMPLE_ASSET_BINARY, BuildSampleAssetBinary()},
        text(SPECULAR_EFFECT_PATH, BuildSpecularEffect()),
        text(ASSET_MESH_EFFECT_PATH, BuildAssetMeshEffect()),
    };
}
