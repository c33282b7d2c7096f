/*
 * Checks billboard types and objects, and the arrow types read beside them, against small
 * generated pictures and a recording device. Render only queues an object; DrawQueuedBillboards
 * then draws the whole queue in one batch, with the effect of the first entry's type, and leaves
 * the queue empty. Picking takes another path: it projects the square to the screen and tests the
 * texel under the pointer. The queue and the label depth test are shared by all objects, so what a
 * test changes there must be undone before the next one.
 */
#include "marker_fixture.h"

#include "graphics/3d_object_group.h"
#include "graphics/arrow_type.h"
#include "graphics/billboard_object.h"
#include "graphics/billboard_type.h"
#include "graphics/device/shader_effect.h"
#include "graphics/texture_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

using namespace graphics_test;

namespace
{
// The game's weather billboards animate their idle frames; this type stands in for them.
class CFramedBillboardType : public CBillboardType
{
public:
    CFramedBillboardType(CGraphics* graphics, int frames) : CBillboardType(graphics), m_Frames(frames) {}
    int GetFrameCount() const override { return m_Frames; }

private:
    int m_Frames;
};

class BillboardTest : public MarkerTypesTest
{
protected:
    void SetUp() override
    {
        MarkerTypesTest::SetUp();
        // Two frames of 8 x 8: the first transparent on its left half, the second transparent all over.
        WriteBase("gfx/two_frames_hit.tga", PatternTga(16, 8, [](int x, int) {
                      // Columns 4 to 7 of 16 are opaque: the right half of frame 0 and nothing of
                      // frame 1, which starts at column 8.
                      return x >= 4 && x < 8 ? 0xFF00FF00u : 0x00000000u;
                  }));
        WriteBase("gfx/wide.tga", SolidTga(200, 16, 0xFF808080));
        ReadObjects("billboardType = { name = \"wide\" textureFile = \"gfx/wide.tga\" noOfFrames = 4 }\n"
                    "billboardType = { name = \"hit\" textureFile = \"gfx/two_frames_hit.tga\" noOfFrames = 2 "
                    "scale = 2 font = \"allies_country\" font_size = 3 offset2 = { 1 2 3 } }\n"
                    "billboardType = { name = \"other\" textureFile = \"gfx/wide.tga\" "
                    "effectFile = \"gfx/FX/billboard_other.fx\" effect = \"Other\" }\n");
        m_Wide = ObjectType<CBillboardType>("wide");
        m_Hit = ObjectType<CBillboardType>("hit");
        m_Other = ObjectType<CBillboardType>("other");
        ASSERT_TRUE(m_Wide && m_Hit && m_Other);
        LookDownAt(0.0f, 0.0f, 20.0f);
        GetBillboardQueue().clear();
    }

    void TearDown() override
    {
        GetBillboardQueue().clear();
        MarkerTypesTest::TearDown();
    }

    std::unique_ptr<CBillboardObject> Make(CBillboardType& type, float x = 0.0f, float z = 0.0f)
    {
        std::unique_ptr<CBillboardObject> object(static_cast<CBillboardObject*>(type.CreateObject()));
        object->SetWorldMatrix(MatrixTranslation(x, 0.0f, z));
        object->Show();
        return object;
    }

    // The object's corners on the screen, as the hit test finds them.
    void ScreenCorners(const CBillboardType& type, const SMatrix& world, float size, float& xa, float& ya, float& xb,
                       float& yb) const
    {
        const C3dCamera& eye = m_Graphics->GetCurrentCamera()->Get3dCamera();
        const SMatrix m = MatrixMultiply(
            MatrixMultiply(CBillboardType::MakeFacingMatrix(eye.GetInverseViewMatrix(), world), eye.GetViewMatrix()),
            eye.GetProjectionMatrix());
        // The square runs from -1 to 1, so a corner lies at scale x size: with scale 2 and size 1,
        // at -2 and 2.
        const float g = type.GetScale() * size;
        const SVector4 a = Vec4Transform({-g, -g, 0.0f, 1.0f}, m);
        const SVector4 b = Vec4Transform({g, g, 0.0f, 1.0f}, m);
        // Dividing by w gives -1 to 1 across the screen; adding 1 and taking half the width turns
        // that into pixels, so 0 lands in the middle. Screen y grows downwards, hence 1 - y: the
        // lower corner a gets the larger ya.
        xa = (a.x / a.w + 1.0f) * SCREEN_WIDTH / 2.0f;
        ya = (1.0f - a.y / a.w) * SCREEN_HEIGHT / 2.0f;
        xb = (b.x / b.w + 1.0f) * SCREEN_WIDTH / 2.0f;
        yb = (1.0f - b.y / b.w) * SCREEN_HEIGHT / 2.0f;
    }

    CBillboardType* m_Wide = nullptr;
    CBillboardType* m_Hit = nullptr;
    CBillboardType* m_Other = nullptr;
};

TEST_F(BillboardTest, KeysAndTheSquare)
{
    EXPECT_EQ(m_Hit->GetScale(), 2.0f);
    EXPECT_EQ(m_Hit->GetFontSize(), 3.0f);
    EXPECT_EQ(m_Hit->GetLabelOffset().z, 3.0f);
    EXPECT_EQ(m_Hit->GetFont(), LabelFont());
    EXPECT_EQ(m_Wide->GetEffectName(), "Billboard");
    EXPECT_EQ(m_Wide->GetEffectFile(), "gfx/FX/billboard.fx");
    // 200 of 256 texels in four frames.
    EXPECT_EQ(m_Wide->GetFrameWidth(), 0.1953125f);
    const auto* vertices =
        reinterpret_cast<const CBillboardType::SVertex*>(m_Wide->GetSquare().GetVertexBuffer()->GetData().data());
    EXPECT_EQ(vertices[2].x, 1.0f);
    // The right edge's u is one frame's width, 200 / 256 / 4 = 0.1953125. That is 25 / 128, which
    // a float holds exactly, so the comparison needs no tolerance.
    EXPECT_EQ(vertices[2].u, 0.1953125f);
    EXPECT_EQ(vertices[1].v, 0.0f);
    const auto* indices = reinterpret_cast<const std::uint16_t*>(m_Wide->GetSquare().GetIndexBuffer()->GetData().data());
    EXPECT_EQ(std::vector<std::uint16_t>(indices, indices + 6), (std::vector<std::uint16_t>{0, 1, 2, 2, 1, 3}));
    // The same effect key is shared, another key is another effect.
    EXPECT_EQ(m_Wide->GetEffectId(), m_Hit->GetEffectId());
    EXPECT_NE(m_Wide->GetEffectId(), m_Other->GetEffectId());
}

TEST_F(BillboardTest, ReloadedEffectsReachTheTypes)
{
    ReadObjects("arrowType = { name = \"shaded\" effect = \"gfx/FX/arrow.fx\" }\n");
    auto* arrow = ObjectType<CArrowType>("shaded");
    ASSERT_NE(arrow, nullptr);
    CEffectHandler& effects = m_Graphics->GetEffectHandler();
    // RefreshTypeEffects has to come after the reloads: from then on the effect a type gives must
    // be the one the handler holds under the type's id, for billboards and arrows alike.
    ASSERT_TRUE(effects.ReloadEffect("Billboard", *m_Recording));
    ASSERT_TRUE(effects.ReloadEffect("ArrowEffect", *m_Recording));
    m_Graphics->GetTypes().RefreshTypeEffects();
    EXPECT_EQ(m_Wide->GetEffect(), effects.GetEffect(m_Wide->GetEffectId()));
    EXPECT_EQ(arrow->GetArrowEffect(), effects.GetEffect(arrow->GetEffectId()));
}

TEST_F(BillboardTest, TheFrameIndexPicksTheLeftEdgeAndANegativeOneIsTheFirst)
{
    // An offset is frame x width: 2 x 0.1953125 = 0.390625 and 3 x 0.1953125 = 0.5859375. Negative
    // frames count as 0, or the picture would be read from left of its first texel.
    const struct
    {
        int frame;
        float offset;
    } cases[] = {{0, 0.0f}, {2, 0.390625f}, {3, 0.5859375f}, {-1, 0.0f}, {-200, 0.0f}};
    std::unique_ptr<CBillboardObject> object = Make(*m_Wide);
    CShaderEffect& effect = *EffectOf(m_Wide->GetEffectId());
    for (const auto& c : cases)
    {
        object->SetFrameOverride(static_cast<std::int16_t>(c.frame));
        object->Render(*m_Graphics, *m_Recording, object->GetWorldMatrix(), 0.0f, 0, nullptr);
        // Render only queues, so the offset reaches the effect in this call, which also empties
        // the queue for the next case.
        DrawQueuedBillboards(GetBillboardQueue(), *m_Graphics);
        EXPECT_EQ(Float(effect, "vXOffset"), c.offset) << c.frame;
    }
}

TEST_F(BillboardTest, AQueueOfTwoTypesDrawsOnceWithTheFirstTypesEffect)
{
    std::unique_ptr<CBillboardObject> first = Make(*m_Other);
    std::unique_ptr<CBillboardObject> second = Make(*m_Wide, 3.0f, 0.0f);
    // SetFrame sets the highlight, not the picture's frame, which SetFrameOverride picks. A
    // highlight of 1 is drawn with a multiplier of 1.5.
    second->SetFrame(1);
    CShaderEffect& firstEffect = *EffectOf(m_Other->GetEffectId());
    CShaderEffect& secondEffect = *EffectOf(m_Wide->GetEffectId());
    const int firstBegins = firstEffect.GetBeginCount();
    const int secondBegins = secondEffect.GetBeginCount();
    first->Render(*m_Graphics, *m_Recording, first->GetWorldMatrix(), 0.0f, 0, nullptr);
    second->Render(*m_Graphics, *m_Recording, second->GetWorldMatrix(), 0.0f, 0, nullptr);
    ASSERT_EQ(GetBillboardQueue().size(), 2u);
    m_Recording->ClearRecords();
    TakeDraws();
    DrawQueuedBillboards(GetBillboardQueue(), *m_Graphics);
    EXPECT_EQ(firstEffect.GetBeginCount(), firstBegins + 1);
    EXPECT_EQ(secondEffect.GetBeginCount(), secondBegins);
    EXPECT_EQ(Records("DRAW indexed").size(), 2u);
    // The second object's values went to the batch's effect: its highlight and place.
    EXPECT_EQ(Float(firstEffect, "vMultiplier"), 1.5f);
    // Element 12 is the first of the matrix's fourth row, the x translation: 3 for the second
    // object.
    EXPECT_EQ(Float(firstEffect, "WorldMatrix", 12), 3.0f);
    EXPECT_TRUE(GetBillboardQueue().empty());
}

TEST_F(BillboardTest, HitsOnlyOpaqueTexelsOfTheFrameAndNothingOnTheEdge)
{
    std::unique_ptr<CBillboardObject> object = Make(*m_Hit);
    float xa = 0.0f, ya = 0.0f, xb = 0.0f, yb = 0.0f;
    ScreenCorners(*m_Hit, object->GetWorldMatrix(), 1.0f, xa, ya, xb, yb);
    ASSERT_LT(xa, xb);
    ASSERT_LT(yb, ya);
    const float y = (ya + yb) / 2.0f;
    // Texel 0.75 x 8 = 6 lies in the opaque columns 4 to 7, texel 0.25 x 8 = 2 in the clear ones.
    const float opaqueX = xa + (xb - xa) * 0.75f;
    const float clearX = xa + (xb - xa) * 0.25f;
    // On the opaque side the overrides -3, 0 and 1 hit, while 2 and 40 do not. The outline itself
    // counts as outside, so xa, xb and a pixel beyond xb all miss. Pick answers 1 for a hit and -1
    // for a miss.
    const struct
    {
        float x;
        int frame;
        bool hit;
    } cases[] = {
        {opaqueX, 0, true},  {opaqueX, 1, true},  {clearX, 0, false}, {clearX, 1, false},
        {opaqueX, 2, false}, {opaqueX, 40, false}, {opaqueX, -3, true},
        {xb, 0, false},      {xa, 0, false},       {xb + 1.0f, 0, false},
    };
    for (const auto& c : cases)
    {
        object->SetFrameOverride(static_cast<std::int16_t>(c.frame));
        EXPECT_EQ(object->Pick(c.x, y, SMatrix(), 0, 0, 0, nullptr, false), c.hit ? 1.0f : -1.0f)
            << c.x << " frame " << c.frame;
    }
    // The edge along y too.
    object->SetFrameOverride(0);
    EXPECT_EQ(object->Pick(opaqueX, ya, SMatrix(), 0, 0, 0, nullptr, false), -1.0f);
    EXPECT_EQ(object->Pick(opaqueX, yb, SMatrix(), 0, 0, 0, nullptr, false), -1.0f);
    // Without a camera the type cannot test.
    m_Graphics->SetCurrentCamera(nullptr);
    EXPECT_EQ(object->Pick(opaqueX, y, SMatrix(), 0, 0, 0, nullptr, false), -1.0f);
}

TEST_F(BillboardTest, TexelsOutsideThePictureAreTransparent)
{
    // Column 5 of frame 0 is opaque; in frame 1 the same column is 8 + 5 = 13, which is clear.
    EXPECT_FALSE(m_Hit->IsTexelTransparent(5, 3, 0));
    EXPECT_TRUE(m_Hit->IsTexelTransparent(5, 3, 1));
    // Rows run from 0 to 7 and columns from 0 to 15, so these all fall outside: row 8, row -1, a
    // negative column, and columns as far out as 32767 x 8 + 5 = 262141. Each must count as
    // transparent rather than be looked up.
    for (const auto& [x, y, frame] : {std::tuple{5, 8, 0}, {5, -1, 0}, {-20, 3, 0}, {5, 3, 32767}, {9000, 3, 1}})
        EXPECT_TRUE(m_Hit->IsTexelTransparent(x, y, frame)) << x << " " << y << " " << frame;
}

TEST_F(BillboardTest, ATypeWithoutItsEffectDrawsNothingAndSaysSoOnce)
{
    ReadObjects("billboardType = { name = \"lost\" textureFile = \"gfx/wide.tga\" effectFile = \"gfx/FX/none.fx\" "
                "effect = \"Lost\" }\n");
    auto* lost = ObjectType<CBillboardType>("lost");
    ASSERT_NE(lost, nullptr);
    const auto saidNoEffect = [this]() {
        return std::count_if(m_Log.begin(), m_Log.end(), [](const SLoggedLine& line) {
            return line.m_Text.find("has no effect") != std::string::npos;
        });
    };
    EXPECT_EQ(saidNoEffect(), 1);
    std::unique_ptr<CBillboardObject> object = Make(*lost);
    // With a label set, drawn text would be recorded too, so the check for no DRAW records covers
    // the square and its label.
    object->SetLabel("label");
    // The line from loading has been counted; clearing the log lets the last check see only what
    // two rounds of drawing and a second Initialise add.
    m_Log.clear();
    m_Recording->ClearRecords();
    for (int frame = 0; frame < 2; ++frame)
    {
        object->Render(*m_Graphics, *m_Recording, object->GetWorldMatrix(), 0.0f, 0, nullptr);
        DrawQueuedBillboards(GetBillboardQueue(), *m_Graphics);
    }
    EXPECT_TRUE(Records("DRAW").empty());
    EXPECT_TRUE(GetBillboardQueue().empty());
    lost->Initialise(*m_Graphics);
    EXPECT_EQ(saidNoEffect(), 0) << "said once, when first loaded";
}

TEST_F(BillboardTest, AMalformedFontSizeIsReportedAndLeftAtOne)
{
    WriteBaseText("interface/bad_size.gfx",
                  "objectTypes = {\n billboardType = { name = \"bad\" font_size = big textureFile = \"gfx/wide.tga\" }\n}\n");
    // The file is read directly because the failed result is part of the test. The type still
    // exists: the bad value leaves the font size at 1, and the textureFile key after it is read as
    // usual.
    EXPECT_FALSE(m_Graphics->GetTypes().ReadFile("interface/bad_size.gfx"));
    auto* bad = ObjectType<CBillboardType>("bad");
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(bad->GetFontSize(), 1.0f);
    EXPECT_EQ(bad->GetTextureFile(), "gfx/wide.tga") << "reading goes on";
    bool named = false;
    for (const SLoggedLine& line : m_Log)
        named = named || (line.m_Text.find("Malformed") != std::string::npos &&
                          line.m_Text.find("big") != std::string::npos);
    EXPECT_TRUE(named);
}

TEST_F(BillboardTest, ArrowTypesLoadTheirEffectOnlyWhenNamed)
{
    WriteBase("gfx/arrow.tga", SolidTga(16, 16, 0xFFFFFFFF));
    // The effect path is written with backslashes here and must load all the same. A colour of 255
    // 0 0 comes back as (1, 0, 0), while 0 0 1 0.5 stays as written, with 0.5 as its alpha.
    ReadObjects("arrowType = { name = \"plain\" textureFile = \"gfx/arrow.tga\" bodytexture = \"gfx/arrow.tga\" }\n"
                "arrowType = { name = \"shaded\" size = 2.5 endAt = 0.8 type = 3 heading = 0.5 "
                "textureFile = \"gfx/arrow.tga\" bodytexture = \"gfx/arrow.tga\" effect = \"gfx\\FX\\arrow.fx\" "
                "color = { 255 0 0 } colortwo = { 0 0 1 0.5 } }\n");
    auto* plain = ObjectType<CArrowType>("plain");
    auto* shaded = ObjectType<CArrowType>("shaded");
    ASSERT_TRUE(plain && shaded);
    EXPECT_EQ(plain->GetEffectId(), -1);
    EXPECT_EQ(plain->GetArrowEffect(), nullptr);
    EXPECT_EQ(plain->GetEndAt(), 1.0f);
    EXPECT_EQ(plain->GetHeading(), 0.2f);
    EXPECT_GT(shaded->GetEffectId(), 0);
    EXPECT_NE(shaded->GetArrowEffect(), nullptr);
    EXPECT_EQ(shaded->GetSize(), 2.5f);
    EXPECT_EQ(shaded->GetArrowKind(), 3);
    EXPECT_EQ(shaded->GetColor(), CColor(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(shaded->GetSecondColor(), CColor(0.0f, 0.0f, 1.0f, 0.5f));
    const int slot = shaded->GetTextureSlot();
    ASSERT_GE(slot, 0);
    // Both arrows and both of their pictures hold the one texture.
    EXPECT_EQ(m_Graphics->GetTextureHandler().GetReferenceCount(slot), 4);
    shaded->Uninitialise(*m_Graphics);
    EXPECT_EQ(shaded->GetTextureSlot(), -1);
    EXPECT_EQ(shaded->GetBodyTextureSlot(), -1);
    // Uninitialise gives back both of this type's holds, 4 - 2 = 2; the other two belong to the
    // plain type.
    EXPECT_EQ(m_Graphics->GetTextureHandler().GetReferenceCount(slot), 2);
    EXPECT_NE(shaded->GetArrowEffect(), nullptr) << "the effect stays";
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

// Adds a billboard type whose frame count the test chooses. The fixture owns that type, and making
// another destroys the one before, so the tests let go of its objects first.
class BillboardObjectTest : public BillboardTest
{
protected:
    std::unique_ptr<CBillboardObject> MakeFramed(int frames)
    {
        m_Framed = std::make_unique<CFramedBillboardType>(m_Graphics.get(), frames);
        m_Framed->Initialise(*m_Graphics);
        return Make(*m_Framed);
    }

    // Draws the object at once, without the queue, so the test chooses the value handed to the
    // animation. DrawQueued runs between BeginBatch and EndBatch, as it would for a queue. A
    // failed assert leaves only this helper, not the calling test.
    void DrawAt(CBillboardObject& object, float value)
    {
        ASSERT_TRUE(m_Framed->BeginBatch(*m_Graphics));
        object.DrawQueued(*m_Graphics, *m_Recording, object.GetWorldMatrix(), value);
        m_Framed->EndBatch();
    }

    void TearDown() override
    {
        m_Framed.reset();
        BillboardTest::TearDown();
    }

    std::unique_ptr<CFramedBillboardType> m_Framed;
};

TEST_F(BillboardObjectTest, ANewObjectShowsItsFirstFrameAndNoLabel)
{
    std::unique_ptr<CBillboardObject> object = Make(*m_Hit);
    EXPECT_EQ(object->GetFrameOverride(), 0);
    EXPECT_EQ(object->GetHighlight(), 0);
    EXPECT_EQ(object->GetValue(), 0.0f);
    EXPECT_EQ(object->GetBillboardSize(), 1.0f);
    EXPECT_EQ(object->GetRotation(), 0.0f);
    EXPECT_TRUE(object->GetLabel().empty());
    EXPECT_EQ(object->GetMeshParts(), nullptr);
    EXPECT_GE(object->GetRandomPhase(), 0.0f);
    EXPECT_LT(object->GetRandomPhase(), 100.0f);
    m_Recording->ClearRecords();
    // An empty label must return before any state is touched: not even a render state is recorded.
    object->DrawLabel(*m_Graphics, *m_Recording, object->GetWorldMatrix());
    EXPECT_TRUE(m_Recording->GetRecords().empty());
}

TEST_F(BillboardObjectTest, ValueRotationAndHighlight)
{
    std::unique_ptr<CBillboardObject> object = Make(*m_Hit);
    object->SetValue(1.0f);
    object->AddValue(2.5f);
    object->AddValue(2.5f);
    EXPECT_EQ(object->GetValue(), 6.0f);
    const float pi = std::numbers::pi_v<float>;
    // The stored angle is -angle - pi / 2: pi gives -1.5 pi, and -pi / 2 gives 0. It is kept apart
    // from the local matrix, which must not change.
    const struct
    {
        float angle;
        float stored;
    } cases[] = {{0.0f, -pi / 2.0f}, {-pi / 2.0f, 0.0f}, {pi, -1.5f * pi}};
    const SMatrix local = object->GetLocalMatrix();
    for (const auto& c : cases)
    {
        object->SetRotationY(c.angle);
        EXPECT_FLOAT_EQ(object->GetRotation(), c.stored) << c.angle;
    }
    EXPECT_EQ(object->GetLocalMatrix(), local);
    object->SetFrame(1);
    EXPECT_EQ(object->GetHighlight(), 1);
}

TEST_F(BillboardObjectTest, TypesOfTwoFramesOrFewerNeverAnimate)
{
    for (int frames : {0, 1, 2})
    {
        std::unique_ptr<CBillboardObject> object = MakeFramed(frames);
        // All these values are past the 15000 at which an idle frame falls due, so only the frame
        // count holds the animation back.
        for (float value : {15001.0f, 40000.0f, 1.0e9f})
        {
            DrawAt(*object, value);
            EXPECT_EQ(object->GetAnimationFrame(), 0) << frames << " " << value;
        }
        object.reset();
    }
}

TEST_F(BillboardObjectTest, TheIdleAnimationRestsShowsAFrameAndRestsAgain)
{
    std::unique_ptr<CBillboardObject> object = MakeFramed(4);
    // An idle frame falls due when the value is more than 15000 past the last change: 15000 - 0 is
    // not, 15001 - 0 is. The frame then stays until more than 1000 have passed: 16001 - 15001 =
    // 1000 keeps it, 16001.5 ends it.
    DrawAt(*object, 15000.0f);
    EXPECT_EQ(object->GetAnimationFrame(), 0) << "the comparison is strict";
    EXPECT_EQ(object->GetLastChange(), 0.0f);
    DrawAt(*object, 15001.0f);
    EXPECT_EQ(object->GetAnimationFrame(), 2);
    EXPECT_EQ(object->GetLastChange(), 15001.0f);
    DrawAt(*object, 16001.0f);
    EXPECT_EQ(object->GetAnimationFrame(), 2) << "shown for just over 1000";
    DrawAt(*object, 16001.5f);
    EXPECT_EQ(object->GetAnimationFrame(), 0);
    // Going back to rest stores the present value plus a random wait below 10000, so the last
    // change can lie ahead of the value, which makes the next rest longer.
    const float rest = object->GetLastChange();
    EXPECT_GE(rest, 16001.5f);
    EXPECT_LT(rest, 26001.5f);
    // The frame the owner chose is the one drawn, whatever the idle frame.
    EXPECT_EQ(Float(*EffectOf(m_Framed->GetEffectId()), "vXOffset"), 0.0f);

    // A second type's objects draw the same waits in the same order: no
    // address or clock enters the seed.
    object.reset();
    std::unique_ptr<CBillboardObject> again = MakeFramed(4);
    DrawAt(*again, 15001.0f);
    DrawAt(*again, 16001.5f);
    EXPECT_EQ(again->GetLastChange(), rest);
    std::unique_ptr<CBillboardObject> next(static_cast<CBillboardObject*>(m_Framed->CreateObject()));
    EXPECT_NE(next->GetRandomPhase(), again->GetRandomPhase());
}

TEST_F(BillboardObjectTest, ALongLabelIsDrawnCutTo99BytesWithTheLabelDepthTest)
{
    std::unique_ptr<CBillboardObject> object = Make(*m_Hit);
    object->SetLabel(std::string(120, 'a'));
    // Both states start at 1, so a label that failed to put them back would show in the checks
    // after the draw.
    m_Recording->SetRenderState(RS_ZENABLE, 1);
    m_Recording->SetRenderState(RS_ZWRITEENABLE, 1);
    for (std::uint32_t depthTest : {1u, 0u})
    {
        CBillboardObject::SetLabelDepthTest(depthTest);
        m_Recording->ClearRecords();
        TakeDraws();
        object->DrawLabel(*m_Graphics, *m_Recording, object->GetWorldMatrix());
        const std::vector<SCapturedDraw> draws = TakeDraws();
        ASSERT_EQ(draws.size(), 1u);
        // Each byte is drawn as a square of two triangles: 99 x 2 = 198, where all 120 bytes would
        // give 240.
        EXPECT_EQ(draws[0].m_Primitives, 99 * 2);
        const std::vector<std::string> records = m_Recording->GetRecords();
        const auto draw = std::find_if(records.begin(), records.end(),
                                       [](const std::string& line) { return line.rfind("DRAWUP", 0) == 0; });
        // The search stops at the draw, so a state set after it does not count; when nothing is
        // found, the draw itself comes back and the check fails.
        EXPECT_NE(std::find(records.begin(), draw, "RS ZWriteEnable 0"), draw);
        if (depthTest == 0)
            EXPECT_NE(std::find(records.begin(), draw, "RS ZEnable 0"), draw);
        EXPECT_EQ(m_Recording->GetRenderState(RS_ZENABLE), 1u);
        EXPECT_EQ(m_Recording->GetRenderState(RS_ZWRITEENABLE), 1u);
    }
    // The setting is static and would carry over to later tests, so it goes back to 1.
    CBillboardObject::SetLabelDepthTest(1);
}

TEST_F(BillboardObjectTest, TheScenePassDrawsItsQueueInOneBatchAfterItsObjects)
{
    C3dObjectGroup scene;
    std::vector<CBillboardObject*> objects;
    for (int i = 0; i < 3; ++i)
    {
        auto* object = static_cast<CBillboardObject*>(m_Wide->CreateObject());
        object->SetTransform(0.0f, 0.0f, 0.0f, {static_cast<float>(i), 0.0f, 0.0f});
        object->Show();
        scene.AddObject(object);
        objects.push_back(object);
    }
    scene.Update();
    scene.RebuildDrawList();
    CShaderEffect& effect = *EffectOf(m_Wide->GetEffectId());
    const int begins = effect.GetBeginCount();
    m_Recording->ClearRecords();
    m_Graphics->RenderScene(*m_Graphics->GetCurrentCamera(), scene);
    EXPECT_EQ(effect.GetBeginCount(), begins + 1);
    EXPECT_EQ(Records("DRAW indexed").size(), 3u);
    EXPECT_TRUE(GetBillboardQueue().empty());
    // An object deleted while queued leaves the queue.
    objects[0]->Render(*m_Graphics, *m_Recording, SMatrix(), 0.0f, 0, nullptr);
    // The test owns the objects. Each leaves the group before it is deleted, so the group keeps no
    // pointer to a dead object; the queue gets no such step, as an object takes itself out when it
    // is destroyed.
    for (CBillboardObject* object : objects)
        scene.RemoveObject(object);
    for (CBillboardObject* object : objects)
        delete object;
    EXPECT_TRUE(GetBillboardQueue().empty());
}
} // namespace
