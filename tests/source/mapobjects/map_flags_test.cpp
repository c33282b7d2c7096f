// The flag cloth and the masked 3-D flags: the cloth's mesh, the flags'
// quad, their frame and flag cells, the shared effect across unloads and
// drawing without an effect.

#include "orv_graphics_fixture.h"

#include "graphics/camera.h"
#include "graphics/device/device_resources.h"
#include "graphics/device/shader_effect.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/flag_type.h"
#include "mapobjects/masked_3d_flag.h"
#include "platform/log.h"
#include "worldgen/map_mark_writer.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace graphics_test;
using namespace mapobjects_test;

namespace
{
// Fixture that writes the generated map marks and three flags of plain red, blue and green, then
// loads the flag types from them. The flags are written before the graphics are made; a test that
// needs them packs them into the flag texture map itself.
class MapFlagsTest : public OrvGraphicsTest
{
protected:
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        for (const SGeneratedFile& file : BuildMapMarkFiles())
            WriteBase(file.m_Path, file.m_Bytes);
        WriteBase("gfx/flags/AAA.tga", SolidTga(93, 64, 0xFFFF0000u));
        WriteBase("gfx/flags/BBB.tga", SolidTga(93, 64, 0xFF0000FFu));
        WriteBase("gfx/flags/CCC.tga", SolidTga(93, 64, 0xFF00FF00u));
        MakeGraphics();
        ASSERT_TRUE(m_Graphics->GetTypes().ReadFile(MAP_FLAGS_GFX_PATH));
        m_Graphics->GetTypes().LoadAllTypes();
    }

    // Gives null both for an unknown name and for a type of another class, so a test can check
    // either with one assertion. The type stays with the tables.
    template <class T>
    T* Find(const char* name)
    {
        return dynamic_cast<T*>(m_Graphics->GetTypes().Find3dType(name));
    }

    // Copies a buffer's content so that it can still be compared after the buffer is gone. The
    // length must not exceed the buffer's. Anything that is neither a vertex nor an index buffer,
    // null included, gives zeros.
    static std::vector<std::uint8_t> Bytes(CDeviceResource* buffer, int length)
    {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length));
        if (auto* vertices = dynamic_cast<CVertexBuffer*>(buffer))
            std::memcpy(bytes.data(), vertices->Lock(0, 0, 0), bytes.size()), vertices->Unlock();
        else if (auto* indices = dynamic_cast<CIndexBuffer*>(buffer))
            std::memcpy(bytes.data(), indices->Lock(0, 0, 0), bytes.size()), indices->Unlock();
        return bytes;
    }
};
} // namespace

TEST(FlagCloth, TheDefaultClothIsFourByTwoAndAQuarterWithItsDistanceInTheColour)
{
    // The cloth's real height is the given height squared over the width: 3 * 3 / 4 = 2.25 and 3 *
    // 3 / 6 = 1.5. In both cases the bottom edge lies at 0.5 plus half of that: 1.625 and 1.25.
    struct
    {
        float m_Width, m_Height, m_Bottom, m_Top;
    } const sizes[] = {{4.0f, 3.0f, 1.625f, 3.875f}, {6.0f, 3.0f, 1.25f, 2.75f}};
    for (const auto& size : sizes)
    {
        CFlagType::SClothVertex vertices[CFlagType::VERTEX_COUNT];
        std::uint16_t indices[CFlagType::INDEX_COUNT];
        CFlagType::BuildCloth(size.m_Width, size.m_Height, vertices, indices);
        EXPECT_FLOAT_EQ(vertices[0].x, 0.0f);
        // Vertices 0 to 39 run along the bottom edge from the pole outwards, and 40 to 79 along
        // the top in the same order.
        EXPECT_FLOAT_EQ(vertices[39].x, size.m_Width);
        EXPECT_FLOAT_EQ(vertices[0].y, size.m_Bottom) << size.m_Width;
        EXPECT_FLOAT_EQ(vertices[40].y, size.m_Top) << size.m_Width;
        EXPECT_FLOAT_EQ(vertices[40].y - vertices[0].y, size.m_Height * size.m_Height / size.m_Width);
        EXPECT_EQ(vertices[0].colour, 0u);
        // The colour grows with the square of the distance from the pole: vertex 20 gives 255 *
        // (20 / 39)^2, about 67.06, cut to 67. The value stays within the lowest byte, so the
        // alpha is 0.
        EXPECT_EQ(vertices[20].colour, static_cast<std::uint32_t>(255.0f * (20.0f / 39) * (20.0f / 39)));
        EXPECT_EQ(vertices[79].colour, 255u);
        EXPECT_FLOAT_EQ(vertices[79].u, 1.0f);
        EXPECT_FLOAT_EQ(vertices[79].v, 0.0f);
        EXPECT_FLOAT_EQ(vertices[0].v, 1.0f);
        // Cell i takes the six indices 40 + i, i, i + 1, i + 1, 41 + i and 40 + i. The 40 columns
        // make 39 cells, so the last begins at index 6 * 38.
        const std::uint16_t first[6] = {40, 0, 1, 1, 41, 40};
        const std::uint16_t last[6] = {78, 38, 39, 39, 79, 78};
        EXPECT_EQ(std::memcmp(indices, first, sizeof first), 0);
        EXPECT_EQ(std::memcmp(indices + 6 * 38, last, sizeof last), 0);
    }
}

TEST_F(MapFlagsTest, ClothTypesReadTheirSizeAndReloadingRebuildsTheSameBuffers)
{
    CFlagType* cloth = Find<CFlagType>(FLAG_CLOTH_TYPE);
    CFlagType* wide = Find<CFlagType>(WIDE_FLAG_CLOTH_TYPE);
    ASSERT_NE(cloth, nullptr);
    ASSERT_NE(wide, nullptr);
    EXPECT_FLOAT_EQ(cloth->GetWidth(), 4.0f);
    EXPECT_FLOAT_EQ(cloth->GetHeight(), 3.0f);
    EXPECT_FLOAT_EQ(wide->GetWidth(), 6.0f);
    // The cloth type only holds a mesh and makes no objects of its own.
    EXPECT_EQ(cloth->CreateObject(), nullptr);
    if (!cloth->IsInitialised())
        cloth->Initialise(*m_Graphics);
    ASSERT_NE(cloth->GetVertexBuffer(), nullptr);
    EXPECT_EQ(cloth->GetVertexCount(), 80);
    EXPECT_EQ(cloth->GetTriangleCount(), 78);
    // 80 vertices of 36 bytes make 2880: position and normal 12 each, colour 4, texture
    // coordinates 8. 78 triangles with three 16-bit indices make 468.
    const std::vector<std::uint8_t> vertices = Bytes(cloth->GetVertexBuffer(), 2880);
    const std::vector<std::uint8_t> indices = Bytes(cloth->GetIndexBuffer(), 468);

    cloth->Uninitialise(*m_Graphics);
    EXPECT_EQ(cloth->GetVertexBuffer(), nullptr);
    EXPECT_EQ(cloth->GetIndexBuffer(), nullptr);
    EXPECT_EQ(cloth->GetVertexCount(), 0);
    EXPECT_EQ(cloth->GetTriangleCount(), 0);
    // Unloading twice in a row is deliberate: the second call finds nothing left to release and
    // must not trip over it.
    cloth->Uninitialise(*m_Graphics);
    cloth->Initialise(*m_Graphics);
    EXPECT_EQ(Bytes(cloth->GetVertexBuffer(), 2880), vertices);
    EXPECT_EQ(Bytes(cloth->GetIndexBuffer(), 468), indices);
}

TEST_F(MapFlagsTest, FramesFlagCellsAndTheQuad)
{
    CMasked3dFlagType* single = Find<CMasked3dFlagType>(MASKED_FLAG_TYPE);
    CMasked3dFlagType* framed = Find<CMasked3dFlagType>(FRAMED_MASKED_FLAG_TYPE);
    ASSERT_NE(single, nullptr);
    ASSERT_NE(framed, nullptr);
    EXPECT_EQ(single->GetFrameCount(), 1);
    // The pair is one frame's share of the texture and where the frame begins. One frame gives 1
    // and 0; frame 2 of 4 gives 1 / 4 and 2 / 4.
    EXPECT_EQ(single->GetFrameOffset(0), (std::array<float, 2>{1.0f, 0.0f}));
    EXPECT_EQ(framed->GetFrameCount(), 4);
    EXPECT_EQ(framed->GetFrameOffset(2), (std::array<float, 2>{0.25f, 0.5f}));
    EXPECT_GE(single->GetMaskSlot(), 0);
    EXPECT_GE(single->GetFrameSlot(), 0);

    const CPrimitivesContainer& quad = framed->GetQuad();
    ASSERT_EQ(quad.GetVertexCount(), 4);
    const auto* corners = static_cast<const CMasked3dFlagType::SQuadVertex*>(quad.GetVertexBuffer()->Lock(0, 0, 0));
    // The quad is centred on its origin: from -1.5 to 1.5 it is 3 wide, and its lower edge lies at
    // -1.125.
    EXPECT_FLOAT_EQ(corners[0].x, -1.5f);
    EXPECT_FLOAT_EQ(corners[0].y, -1.125f);
    EXPECT_FLOAT_EQ(corners[2].x, 1.5f);
    EXPECT_FLOAT_EQ(corners[2].v, 0.0f);
    quad.GetVertexBuffer()->Unlock();

    // The list's order gives the numbers used in the tags below: "---" is 0, "AAA" is 1 and "BBB"
    // is 2.
    m_Graphics->GetFlagTextureMap().Load({"---", "AAA", "BBB", "CCC"}, CFlagTextureMap::MakePaths("gfx/flags"),
                                         m_Graphics->GetDevice(), nullptr);
    std::unique_ptr<C3dVisibleObject> made(single->CreateObject());
    auto* flag = dynamic_cast<CMasked3dFlag*>(made.get());
    ASSERT_NE(flag, nullptr);
    std::array<float, 4> second{};
    single->GetFlagOffset(second, CCountryTag("BBB", 2), 2);
    flag->SetCountry(CCountryTag("AAA", 1));
    const std::array<float, 4> first = flag->GetFlagOffset();
    EXPECT_NE(first, second);
    flag->SetCountry(CCountryTag("---", 0));
    EXPECT_EQ(flag->GetFlagOffset(), first) << "country 0 shows country 1's flag";
    // Even a ray of zero length gives 1000 here, not the -1 with which an avatar reports a miss.
    EXPECT_FLOAT_EQ(flag->Pick(0, 0, SMatrix(), 0, 0, 0, nullptr, false), 1000.0f);
}

TEST_F(MapFlagsTest, UnloadingOneTypeKeepsTheSharedDeclarationForTheOthers)
{
    InitMasked3dFlagEffect(*m_Graphics);
    CVertexDeclaration* declaration = GetMasked3dFlagDeclaration();
    ASSERT_NE(declaration, nullptr);
    CMasked3dFlagType* single = Find<CMasked3dFlagType>(MASKED_FLAG_TYPE);
    CMasked3dFlagType* framed = Find<CMasked3dFlagType>(FRAMED_MASKED_FLAG_TYPE);
    // The type is unloaded, loaded and unloaded again while the framed type stays loaded. The
    // declaration must remain the same object, since the framed flag is drawn with it below.
    single->Uninitialise(*m_Graphics);
    single->Initialise(*m_Graphics);
    single->Uninitialise(*m_Graphics);
    EXPECT_EQ(GetMasked3dFlagDeclaration(), declaration);

    // The last argument packs the viewport: the width in the lower 16 bits, the height above them.
    // 1024 by 768 matches the aspect of 4 / 3.
    CCamera* camera = m_Graphics->CreateCamera({0.0f, 20.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                               0.785398f, 4.0f / 3.0f, 1.0f, 200.0f, 0, 1024 | (768 << 16));
    m_Graphics->SetCurrentCamera(camera);
    std::unique_ptr<C3dVisibleObject> made(framed->CreateObject());
    auto* flag = static_cast<CMasked3dFlag*>(made.get());
    flag->SetFlagFrame(2);
    // What was recorded while loading is dropped, so the count below belongs to this one Render.
    m_Recording->ClearRecords();
    flag->Render(*m_Graphics, *m_Graphics->GetDevice(), MatrixTranslation(3.0f, 0.0f, 4.0f), 0.0f, 0, nullptr);
    EXPECT_EQ(m_Graphics->GetDevice()->GetVertexDeclaration(), declaration);
    EXPECT_EQ(CountRecords("DRAW"), 1);
    CShaderEffect* effect = m_Graphics->GetEffectHandler().GetEffect(GetMasked3dFlagEffectId());
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetFloats("FrameOffset"), (std::vector<float>{0.25f, 0.5f}));
    // The effect receives the translation of the matrix given to Render, 3, 0, 4, and not the eye
    // position of the camera, which is 0, 20, -10.
    EXPECT_EQ(effect->GetFloats("CameraPosition"), (std::vector<float>{3.0f, 0.0f, 4.0f}));

    // Without a camera nothing is drawn.
    m_Graphics->SetCurrentCamera(nullptr);
    m_Recording->ClearRecords();
    flag->Render(*m_Graphics, *m_Graphics->GetDevice(), SMatrix(), 0.0f, 0, nullptr);
    EXPECT_EQ(CountRecords("DRAW"), 0);
}

TEST_F(MapFlagsTest, FlagsWithoutTheirEffectDrawNothingAndSaySoOnce)
{
    // The broken text has to be in place before the effect is initialised from it.
    WriteBaseText("gfx/FX/masked3dflag.fx", "this is no effect");
    InitMasked3dFlagEffect(*m_Graphics);
    CCamera* camera = m_Graphics->CreateCamera({0.0f, 20.0f, -10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
                                               0.785398f, 4.0f / 3.0f, 1.0f, 200.0f, 0, 1024 | (768 << 16));
    m_Graphics->SetCurrentCamera(camera);
    CMasked3dFlagType* single = Find<CMasked3dFlagType>(MASKED_FLAG_TYPE);
    std::unique_ptr<C3dVisibleObject> flag(single->CreateObject());
    // Clearing the log after the setup leaves only what the three renders write. One line for
    // three frames means the failure is remembered and not reported anew with each frame.
    m_Log.clear();
    m_Recording->ClearRecords();
    for (int frame = 0; frame < 3; ++frame)
        flag->Render(*m_Graphics, *m_Graphics->GetDevice(), SMatrix(), 0.0f, 0, nullptr);
    EXPECT_EQ(CountRecords("DRAW"), 0);
    EXPECT_EQ(Lines(LOG_CATEGORY_VALKENRATH_ERROR).size(), 1u);
}
