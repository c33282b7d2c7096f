// Flag cards on the map and the rest of the 2-D shields, on the recording
// device: the card's layout on its atlas cell, the retreat cut, the card
// facing the camera, the overlay's texture coordinates and a new shield's
// country.

#include "graphics/camera.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "mapobjects/masked_sprite_type.h"
#include "mapobjects/shield_3d_object.h"
#include "mapobjects/shield_object.h"
#include "source/mapobjects/orv_graphics_fixture.h"
#include "valkenrathlib/graphics/picture_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using namespace graphics_test;

// Provides a retreat texture, a flag atlas without pictures and helpers to make a shield, set a
// camera and search the recorded calls. The layout of the atlas depends only on the number of
// tags, so the cells can be checked without any flag files.
class Shield3dTest : public mapobjects_test::OrvGraphicsTest
{
protected:
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        // Written before MakeGraphics, so that the file is there when the graphics object and its
        // shields look for it.
        WriteBase(CShield3dObject::RETREAT_TEXTURE, SolidTga(32, 32, 0x80FFFFFFu));
        MakeGraphics();
        // Five countries: a 4 x 2 grid of cells with no pictures.
        m_Graphics->GetFlagTextureMap().Load({"---", "AAA", "BBB", "CCC", "DDD"},
                                             CFlagTextureMap::MakePaths("gfx/flags"), nullptr, nullptr);
    }

    std::unique_ptr<CShield3dObject> MakeShield(int index, float width = 1.0f, float height = 0.7f)
    {
        auto shield = std::make_unique<CShield3dObject>(m_Graphics.get(), &m_Graphics->GetFlagTextureMap(), width,
                                                        height);
        // The tag is AAA whatever the index, so differences between shields in these tests come
        // from the index alone.
        shield->SetCountry(CCountryTag("AAA", index));
        return shield;
    }

    // Render turns the card towards the current camera, so a test that draws calls this first. The
    // last argument of CreateCamera holds the width in the low 16 bits and the height above them.
    void LookFrom(const SVector3& eye, const SVector3& at, const SVector3& up)
    {
        CCamera* camera = m_Graphics->CreateCamera(eye, at, up, 0.785398f, 1024.0f / 768.0f, 1.0f, 1000.0f, 0,
                                                   1024 | (768 << 16));
        m_Graphics->SetCurrentCamera(camera);
    }

    // The index of the first record at or after start that begins with the text; -1 when none.
    int FindRecord(const std::string& text, int start = 0) const
    {
        const std::vector<std::string>& records = m_Recording->GetRecords();
        // Calling rfind with position 0 can match only at the start of the record, so this is a
        // prefix test and not a search within the text.
        for (int i = start; i < static_cast<int>(records.size()); ++i)
            if (records[static_cast<std::size_t>(i)].rfind(text, 0) == 0)
                return i;
        return -1;
    }
};

TEST_F(Shield3dTest, TheCardSitsInsideItsCountrysCellWithTheFrameBehind)
{
    const CFlagTextureMap& atlas = m_Graphics->GetFlagTextureMap();
    ASSERT_GT(atlas.GetColumns(), 1);
    auto shield = MakeShield(2, 1.0f, 0.7f);
    const auto& v = shield->GetVertices();
    const SVector2 cell = atlas.GetFlagCoords(2);
    // The card keeps 0.001 inside its cell on every side, so that filtering does not pick up the
    // neighbouring flags.
    EXPECT_FLOAT_EQ(v[1].u0, cell.x + 0.001f);
    EXPECT_FLOAT_EQ(v[1].v0, cell.y + 0.001f);
    // With four columns the right edge is cell.x + 0.001 + 0.25 - 0.002 = cell.x + 0.249, again
    // 0.001 inside the cell. With two rows, the line below gives cell.y + 0.499 in the same way.
    EXPECT_FLOAT_EQ(v[2].u0, 1.0f / static_cast<float>(atlas.GetColumns()) + v[1].u0 - 0.002f);
    EXPECT_FLOAT_EQ(v[0].v0, 1.0f / static_cast<float>(atlas.GetRows()) + v[1].v0 - 0.002f);
    // The card is centred on its origin: a width of 1 runs from -0.5 to 0.5 and a height of 0.7
    // from -0.35 to 0.35. The frame's corners are these times 1.12, so 0.56 and 0.392.
    EXPECT_FLOAT_EQ(v[0].x, -0.5f);
    EXPECT_FLOAT_EQ(v[2].y, 0.35f);
    EXPECT_FLOAT_EQ(v[4].x, -0.56f) << "the frame is 1.12 times the card";
    EXPECT_FLOAT_EQ(v[6].y, 0.392f);
    // The four frame vertices share one texture coordinate, so the whole frame takes its colour
    // from a single point of the atlas.
    for (int i = 4; i < 8; ++i)
    {
        EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].u0, 0.001f);
        EXPECT_FLOAT_EQ(v[static_cast<std::size_t>(i)].v0, 0.005f);
    }
    // The second coordinate set runs to the full 1, not to the edge of a flag's cell.
    EXPECT_EQ(v[3].u1, 1.0f);
    EXPECT_EQ(v[3].v1, 1.0f);
}

TEST_F(Shield3dTest, IndexZeroShowsTheFirstFlagAndIndicesPastTheAtlasItsLast)
{
    // Plain auto copies the array, so the vertices outlive the temporary shield they came from.
    const auto first = MakeShield(1)->GetVertices();
    const auto last = MakeShield(4)->GetVertices();
    // The atlas holds the indices 0 to 4, and index 0 is the "---" entry. Zero and below are drawn
    // as 1, and 5 and above as 4.
    const struct { int index; const std::array<CShield3dObject::SVertex, 8>* expected; } cases[] = {
        {0, &first}, {-3, &first}, {5, &last}, {4000, &last}};
    for (const auto& c : cases)
    {
        const auto shield = MakeShield(c.index);
        const auto& v = shield->GetVertices();
        // The first corner is enough, since the test above ties the card's other corners to it.
        EXPECT_EQ(v[1].u0, (*c.expected)[1].u0) << c.index;
        EXPECT_EQ(v[1].v0, (*c.expected)[1].v0) << c.index;
    }
}

TEST_F(Shield3dTest, OnlyARetreatingShieldIsCutByTheRetreatTextureAndOnlyDuringTheDraw)
{
    LookFrom({0, 100, -50}, {0, 0, 0}, {0, 1, 0});
    auto shield = MakeShield(1);
    // A negative slot would mean that the texture was not loaded, and the retreat case below could
    // not bind it.
    ASSERT_GE(shield->GetRetreatTexture(), 0);
    // State 1 is the ordinary shield and state 2 the retreating one.
    for (const std::uint16_t state : {1, 2})
    {
        m_Graphics->GetDevice()->SetRenderState(RS_ALPHATESTENABLE, 0);
        m_Recording->ClearRecords();
        shield->SetFrame(state);
        shield->Render(*m_Graphics, *m_Graphics->GetDevice(), MatrixTranslation(5, 0, 5), 0.0f, 0, nullptr);
        // One indexed list of four triangles: two for the card and two for the frame.
        const int draw = FindRecord("DRAWUP indexed 4 4");
        ASSERT_GE(draw, 0) << state;
        const int on = FindRecord("RS AlphaTestEnable 1");
        // Searched from the draw onwards, because a switch to 0 before the draw would say nothing
        // about the clean-up after it.
        const int off = FindRecord("RS AlphaTestEnable 0", draw);
        if (state == 1)
        {
            EXPECT_EQ(on, -1);
            EXPECT_EQ(FindRecord("TEXTURE 1 set"), -1);
        }
        else
        {
            EXPECT_TRUE(on >= 0 && on < draw);
            EXPECT_GT(off, draw);
            EXPECT_LT(FindRecord("TEXTURE 1 set"), draw);
            // Alpha test and second texture stage must both be off again, or whatever is drawn
            // next would be cut by the retreat texture as well.
            EXPECT_EQ(m_Graphics->GetDevice()->GetRenderState(RS_ALPHATESTENABLE), 0u);
            EXPECT_EQ(m_Graphics->GetDevice()->GetTextureStageState(1, TSS_COLOROP), TOP_DISABLE);
        }
        // Holds for both states: no texture stays bound to the first stage.
        EXPECT_EQ(m_Graphics->GetDevice()->GetTexture(0), nullptr);
    }
}

TEST_F(Shield3dTest, TheCardFacesTheCameraWhateverTheObjectsRotation)
{
    LookFrom({10, 80, -40}, {10, 0, 0}, {0, 1, 0});
    // The upper 3 x 3 part of the inverse view matrix holds the camera's axes in world space. A
    // card placed with these axes lies parallel to the screen.
    const SMatrix inverseView = m_Graphics->GetCurrentCamera()->Get3dCamera().GetInverseViewMatrix();
    auto shield = MakeShield(1);
    for (const float angle : {0.0f, 0.7f, 2.5f})
    {
        // Rotation first and translation second, so the object turns on the spot and its position
        // stays at 3, 1, 4 for each angle.
        const SMatrix world = MatrixMultiply(MatrixRotationY(angle), MatrixTranslation(3, 1, 4));
        shield->Render(*m_Graphics, *m_Graphics->GetDevice(), world, 0.0f, 0, nullptr);
        const SMatrix& placed = m_Graphics->GetDevice()->GetTransform(TS_WORLD);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(placed.m[r][c], inverseView.m[r][c], 1e-6f) << angle;
        // The position comes from the object's own matrix. The last row of the inverse view matrix
        // would put the card at the eye, 10, 80, -40.
        EXPECT_FLOAT_EQ(placed.m[3][0], 3.0f);
        EXPECT_FLOAT_EQ(placed.m[3][1], 1.0f);
        EXPECT_FLOAT_EQ(placed.m[3][2], 4.0f);
        EXPECT_FLOAT_EQ(placed.m[3][3], 1.0f);
    }
}

// Has no SetUp of its own: each test calls MakeGraphics when its files are ready.
class ShieldObjectTest : public mapobjects_test::OrvGraphicsTest
{
};

TEST_F(ShieldObjectTest, OverlayCoordinatesCoverTheUsedPartOfThePowerOfTwoPicture)
{
    // Neither side is a power of two, so the texture grows to 128 x 64 and the picture fills only
    // a part of it: 100 / 128 across and 40 / 64 down. The positions stay in the picture's own
    // pixels.
    WriteBase("gfx/outer.tga", SolidTga(100, 40, 0xFFFFFFFFu));
    WriteBase("gfx/mask.tga", SolidTga(64, 32, 0xFFFFFFFFu));
    MakeGraphics();
    ASSERT_TRUE(ReadGfx("spriteTypes = { maskedShieldType = { name = \"GFX_shield\" textureFile1 = "
                        "\"gfx/outer.tga\" textureFile2 = \"gfx/mask.tga\" } }"));
    m_Graphics->GetTypes().LoadAllTypes();
    auto* shield = dynamic_cast<CShieldObject*>(m_Graphics->Create2dObject("GFX_shield", nullptr, ""));
    ASSERT_NE(shield, nullptr);
    const auto v = shield->GetOverlayVertices();
    EXPECT_FLOAT_EQ(v[2].u, 0.78125f) << "100 / 128";
    EXPECT_FLOAT_EQ(v[0].v, 40.0f / 64.0f);
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(v[2].x, 100.0f);
    EXPECT_FLOAT_EQ(v[2].y, 40.0f);
    EXPECT_EQ(v[1].u, 0.0f);
    // The object belongs to the graphics object and goes back through it. The pointer must not be
    // used afterwards.
    m_Graphics->Delete2dObject(shield, false);
}

TEST_F(ShieldObjectTest, ANewShieldShowsSwedenAndAnOverrideReplacesTheFlag)
{
    MakeGraphics();
    ASSERT_TRUE(ReadGfx("spriteTypes = { maskedShieldType = { name = \"GFX_shield\" } }"));
    auto* shield = dynamic_cast<CShieldObject*>(m_Graphics->Create2dObject("GFX_shield", nullptr, ""));
    ASSERT_NE(shield, nullptr);
    EXPECT_EQ(shield->GetCountry().ToString(), "SWE");
    WriteBase("gfx/override.tga", SolidTga(8, 8, 0xFF0000FFu));
    const int slot = m_Graphics->GetTextureHandler().LoadTexture("gfx/override.tga", true);
    shield->SetTextureOverride(slot);
    EXPECT_NE(shield->GetTextureOverride(), nullptr);
    // The override is a picture of its own and not a cell of the flag atlas, so the coordinates no
    // longer depend on the country.
    EXPECT_EQ(shield->GetFlagCoords(), (std::array<float, 4>{1.0f, 1.0f, 0.0f, 0.0f}));
    shield->SetTextureOverride(10000);
    EXPECT_EQ(shield->GetTextureOverride(), nullptr) << "a slot outside the table clears the override";
    // Set again because the line before cleared it. Otherwise the null check after SetCountryIndex
    // would pass without showing anything.
    shield->SetTextureOverride(slot);
    shield->SetCountryIndex(2);
    EXPECT_EQ(shield->GetTextureOverride(), nullptr) << "a country clears the override";
    EXPECT_EQ(shield->GetCountryIndex(), 2);
    m_Graphics->Delete2dObject(shield, false);
}
} // namespace
