// Unit counters on the recording device: the type's quad, the level factor,
// the colours, the stack's layout, the batch's depth biases and effect runs,
// the camera's lift and picking through the mask.

#include "graphics/camera.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/object_type_tables.h"
#include "mapobjects/counter_object.h"
#include "mapobjects/counter_stack.h"
#include "mapobjects/counter_type.h"
#include "rules/map_rendering_options.h"
#include "source/mapobjects/orv_graphics_fixture.h"
#include "valkenrathlib/graphics/picture_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

namespace
{
using namespace graphics_test;

// Runs the counter classes against a device that records its calls, so the tests compare numbers
// and records instead of pixels. The fixture writes the pictures and the effect file first, then
// LoadType reads a type from a script text and MakeCounter creates instances of it. Rendering a
// counter or a stack only fills the global counter queue; DrawCounterQueue later draws that queue
// and empties it. The queue and the global counter scale outlive a test, so TearDown resets both.
const std::string COUNTER_UNIFORMS = "uniform mat4 ViewProjectionMatrix;\nuniform mat4 WorldMatrix;\n"
                                     "uniform vec4 CountryColor;\nuniform vec4 vOtherColor;\n"
                                     "uniform vec4 SelectionColor;\nuniform float SizeOffset;\n"
                                     "uniform float SizeFrame;\nuniform float Selected;\n"
                                     "uniform sampler2D BackgroundTex;\nuniform sampler2D MaskTex;\n"
                                     "uniform sampler2D SizeTex;\nuniform sampler2D CounterTex;\n";

// The extra text is pasted behind the standard entries, so a key it repeats, such as effectFile or
// textureFile2, stands second in the block. The tests with a second effect and a grey mask rely on
// the later entry winning.
std::string CounterType(const std::string& name, const std::string& background, const std::string& extra = "")
{
    return "objectTypes = {\n CounterType = {\n  name = \"" + name + "\"\n  textureFile = \"" + background +
           "\"\n  textureFile2 = \"gfx/mask.tga\"\n  textureFile3 = \"gfx/size.tga\"\n  noOfFrames = 4\n"
           "  effectFile = \"gfx/FX/counter.fx\"\n" +
           extra + " }\n}\n";
}

float BiasOf(const std::string& record)
{
    // The device takes float render states as the bits of the float, and the record ends with
    // those bits as a decimal number. A record ending in 1065353216, which is 0x3F800000, gives
    // 1.0; converting the integer instead of copying its bytes would give about a billion.
    const std::uint32_t bits = static_cast<std::uint32_t>(std::stoul(record.substr(record.rfind(' ') + 1)));
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

class CounterTest : public mapobjects_test::OrvGraphicsTest
{
protected:
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        // The sizes feed the expected numbers: 96 / 64 makes the quad 1.5 times as wide as high,
        // and 96 columns fill 0.75 of a texture 128 wide.
        WriteBase("gfx/background.tga", SolidTga(96, 64, 0xFFFFFFFFu));
        WriteBase("gfx/mask.tga", SolidTga(96, 64, 0xFFFFFFFFu));
        WriteBase("gfx/size.tga", SolidTga(64, 16, 0xFF000000u));
        WriteBaseText("gfx/FX/counter.fx", TestEffect({"Counter"}, COUNTER_UNIFORMS));
        MakeGraphics();
        SetGlobalCounterScale(1.0f);
    }

    void TearDown() override
    {
        // The queue holds plain pointers to counters that the test body owned and has already
        // destroyed, so here it may be cleared but not read.
        GetCounterQueue().clear();
        SetGlobalCounterScale(CMapRenderingOptions::DEFAULT_COUNTER_SCALE);
        OrvGraphicsTest::TearDown();
    }

    // Returns null when the name is not found or is no counter type. The failed read is a
    // non-fatal expectation, so a test that goes on to use the type should check the pointer
    // itself.
    CCounterType* LoadType(const std::string& name, const std::string& background = "gfx/background.tga",
                           const std::string& extra = "")
    {
        EXPECT_TRUE(ReadGfx(CounterType(name, background, extra)));
        auto* type = dynamic_cast<CCounterType*>(m_Graphics->GetTypes().Find3dType(name));
        if (type)
            type->Initialise(*m_Graphics);
        return type;
    }

    // The caller owns the counter and must keep it alive until the queue has been drawn or
    // cleared. The type must not be null.
    std::unique_ptr<CCounterObject> MakeCounter(CCounterType* type, int sortKey = 0)
    {
        auto counter = std::unique_ptr<CCounterObject>(dynamic_cast<CCounterObject*>(type->CreateObject()));
        counter->SetSortKey(sortKey);
        return counter;
    }

    CCamera& LookFrom(const SVector3& eye, const SVector3& at, const SVector3& up)
    {
        // The last argument packs the window size, width in the low 16 bits and height in the high
        // 16. The window's centre is therefore (512, 384), the point the picking tests aim at.
        CCamera* camera = m_Graphics->CreateCamera(eye, at, up, 0.785398f, 1024.0f / 768.0f, 1.0f, 1000.0f, 0,
                                                   1024 | (768 << 16));
        m_Graphics->SetCurrentCamera(camera);
        return *camera;
    }

    void Queue(CCounterObject& counter, const SVector3& at)
    {
        counter.Render(*m_Graphics, *m_Graphics->GetDevice(), MatrixTranslation(at.x, at.y, at.z), 0.0f, 0, nullptr);
    }
};

TEST_F(CounterTest, AWideBackgroundGivesTheQuadItsProportionsAndTexelRange)
{
    CCounterType* type = LoadType("unit_counter", "gfx/background.tga", "  scale = 12\n");
    ASSERT_NE(type, nullptr);
    // Half the height is the scale, 12, and half the width is 12 * 96 / 64 = 18. The frame width
    // is 1 / 4 from noOfFrames.
    EXPECT_FLOAT_EQ(type->GetHalfWidth(), 18.0f);
    EXPECT_FLOAT_EQ(type->GetMaxU(), 0.75f);
    EXPECT_FLOAT_EQ(type->GetMaxV(), 1.0f);
    EXPECT_FLOAT_EQ(type->GetFrameWidth(), 0.25f);
    const auto* vertices = reinterpret_cast<const CCounterType::SVertex*>(
        type->GetQuad().GetVertexBuffer()->GetData().data());
    // Vertex 0 is the lower left corner and has v = 1, because v runs down the picture while y
    // runs up.
    EXPECT_FLOAT_EQ(vertices[0].x, -18.0f);
    EXPECT_FLOAT_EQ(vertices[0].y, -12.0f);
    EXPECT_FLOAT_EQ(vertices[0].v, 1.0f);
    EXPECT_FLOAT_EQ(vertices[3].x, 18.0f);
    EXPECT_FLOAT_EQ(vertices[3].u, 0.75f);
}

TEST_F(CounterTest, TheLevelFactorGrowsOnlyAboveLevelOneWithALevelScale)
{
    CCounterType* scaled = LoadType("scaled", "gfx/background.tga", "  level_scale = 0.5\n");
    CCounterType* flat = LoadType("flat");
    // Level 3 reaches 3.0 only if the global scale takes part: 0.5 * 2 = 1 per level. Level 1, and
    // a type without level_scale at any level tried here, must stay at 1 despite the global scale.
    SetGlobalCounterScale(2.0f);
    const struct
    {
        CCounterType* type;
        int level;
        float factor;
    } cases[] = {{scaled, 1, 1.0f}, {flat, 5, 1.0f}, {scaled, 3, 3.0f}, {scaled, 2, 2.0f}};
    for (const auto& c : cases)
    {
        auto counter = MakeCounter(c.type);
        counter->SetLevel(c.level);
        EXPECT_FLOAT_EQ(counter->GetLevelFactor(), c.factor) << c.type->GetName() << " level " << c.level;
    }
}

TEST_F(CounterTest, AlertFlagsPickOneColourAndSelectionMarksTheirs)
{
    CCounterType* type = LoadType("unit_counter", "gfx/background.tga", "  color1 = { 1.0 0.5 0.0 }\n");
    auto counter = MakeCounter(type);
    // The first flag switches the colour on, and the second outranks the third: all three give
    // red, first and third orange, the first alone yellow. Without flags even the alpha is 0.
    const struct
    {
        bool first, second, third;
        SVector4 colour;
    } cases[] = {
        {true, true, true, {1, 0, 0, 1}},   {true, false, true, {1, 0.5f, 0, 1}}, {true, false, false, {1, 1, 0, 1}},
        {false, false, false, {0, 0, 0, 0}},
    };
    for (const auto& c : cases)
    {
        counter->SetAlertFlags(c.first, c.second, c.third);
        const SVector4 colour = counter->GetAlertColor();
        EXPECT_EQ(colour.x, c.colour.x);
        EXPECT_EQ(colour.y, c.colour.y);
        EXPECT_EQ(colour.z, c.colour.z);
        EXPECT_EQ(colour.w, c.colour.w);
    }
    SVector4 selection;
    counter->SetFrame(CCounterObject::SELECTION_COLOR1);
    ASSERT_TRUE(counter->GetSelectionColor(selection));
    EXPECT_FLOAT_EQ(selection.y, 0.5f);
    counter->SetFrame(7);
    EXPECT_FALSE(counter->GetSelectionColor(selection));
}

TEST_F(CounterTest, AnExpandedStackShowsTheSixHighestKeysAndDecoratesTheLast)
{
    CCounterType* type = LoadType("unit_counter");
    std::vector<std::unique_ptr<CCounterObject>> counters;
    CCounterStack stack;
    // Added out of order: the stack sorts by key before it lays them out.
    for (int key : {4, 8, 0, 6, 2, 7, 1, 5, 3})
    {
        counters.push_back(MakeCounter(type, key));
        // The running number cast to a pointer stands for the unit, so the stack may compare it
        // but must not read through it. The counter with key 4 is added first and becomes unit 1.
        stack.AddCounter(reinterpret_cast<const CUnit*>(counters.size()), counters.back().get(), 3);
    }
    // The same stack is drawn expanded and then collapsed, so the second round also shows that the
    // decoration moves with the new layout.
    for (bool expanded : {true, false})
    {
        stack.SetExpanded(expanded);
        stack.Render(*m_Graphics, *m_Graphics->GetDevice(), MatrixTranslation(10.0f, 0.0f, 20.0f), 0.0f, 0, nullptr);
        const std::vector<CCounterObject*>& queue = GetCounterQueue();
        ASSERT_EQ(queue.size(), expanded ? 6u : 1u);
        for (std::size_t i = 0; i < queue.size(); ++i)
        {
            // Nine counters have the keys 0 to 8. Expanded, six are queued and index 0 has key 9 -
            // 6 + 0 = 3; collapsed, the single one has key 8.
            EXPECT_EQ(queue[i]->GetSortKey(), static_cast<int>(9 - queue.size() + i));
            EXPECT_EQ(queue[i]->IsDecorated(), i + 1 == queue.size()) << i;
            EXPECT_FLOAT_EQ(queue[i]->GetWorldMatrix().m[3][0], 10.0f - 0.3f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(queue[i]->GetWorldMatrix().m[3][1], 2.0f);
            EXPECT_FLOAT_EQ(queue[i]->GetWorldMatrix().m[3][2], 20.0f + 0.3f * static_cast<float>(i));
        }
        // DrawCounterQueue is not called here, so without this the collapsed round would find the
        // six earlier entries as well.
        GetCounterQueue().clear();
    }
    EXPECT_EQ(counters[0]->GetOwnerValue(), 3);
    stack.RemoveCounter(reinterpret_cast<const CUnit*>(1));
    // Unit 99 was never added, and removing it must change nothing: 9 - 1 = 8 remain.
    stack.RemoveCounter(reinterpret_cast<const CUnit*>(99));
    EXPECT_EQ(stack.GetCounterCount(), 8);
}

TEST_F(CounterTest, ThreeQueuedCountersAreLayeredByTheDepthBiasInEachPass)
{
    CCounterType* type = LoadType("unit_counter");
    LookFrom({0.0f, 100.0f, -50.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    std::vector<std::unique_ptr<CCounterObject>> counters;
    for (int i = 0; i < 3; ++i)
    {
        counters.push_back(MakeCounter(type, i));
        counters.back()->SetFirstText("1 - 2");
        Queue(*counters.back(), {static_cast<float>(i), 0.0f, 0.0f});
    }
    // A bias left over from before, so that the first plate's 0 is set too.
    m_Graphics->GetDevice()->SetRenderState(RS_DEPTHBIAS, 0x3F800000u);
    // Drops the record of the bias just set, which would otherwise be counted as an eleventh
    // value.
    m_Recording->ClearRecords();
    DrawCounterQueue(*m_Graphics);
    std::vector<float> biases;
    for (const std::string& record : m_Recording->GetRecordsStartingWith("RS DepthBias"))
        biases.push_back(BiasOf(record));
    // Three passes over three counters, then a reset to 0. Counter i gets -0.0001 * i, and the
    // second and third pass add -0.000005, so counter 2 has -0.0002 in the first pass and
    // -0.000205 in the others.
    const float expected[] = {0.0f,      -0.0001f,   -0.0002f,  -0.000005f, -0.000105f,
                              -0.000205f, -0.000005f, -0.000105f, -0.000205f, 0.0f};
    ASSERT_EQ(biases.size(), std::size(expected));
    for (std::size_t i = 0; i < biases.size(); ++i)
        EXPECT_NEAR(biases[i], expected[i], 1e-9f) << i;
    EXPECT_EQ(CountRecords("DRAW "), 3);
    EXPECT_TRUE(GetCounterQueue().empty());
}

TEST_F(CounterTest, EachRunOfOneTypeDrawsWithItsOwnEffect)
{
    WriteBaseText("gfx/FX/other.fx", TestEffect({"Counter"}, COUNTER_UNIFORMS));
    CCounterType* first = LoadType("unit_counter");
    CCounterType* second =
        LoadType("unit_counter_close", "gfx/background.tga", "  effectFile = \"gfx/FX/other.fx\"\n");
    LookFrom({0.0f, 100.0f, -50.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    std::vector<std::unique_ptr<CCounterObject>> counters;
    // The order gives the runs first-first, second, first: the first effect begins twice and the
    // second once. Grouping all counters of a type would save a begin but change the order in
    // which the plates are layered.
    for (CCounterType* type : {first, first, second, first})
    {
        counters.push_back(MakeCounter(type));
        Queue(*counters.back(), {});
    }
    CShaderEffect* firstEffect = first->GetCounterEffect();
    CShaderEffect* secondEffect = second->GetCounterEffect();
    ASSERT_NE(firstEffect, secondEffect);
    const int firstBegins = firstEffect->GetBeginCount();
    const int secondBegins = secondEffect->GetBeginCount();
    DrawCounterQueue(*m_Graphics);
    EXPECT_EQ(firstEffect->GetBeginCount() - firstBegins, 2);
    EXPECT_EQ(secondEffect->GetBeginCount() - secondBegins, 1);
}

TEST_F(CounterTest, ACountersLiftFollowsTheCamerasTilt)
{
    // Looking straight down with the up vector along +z, and along the horizon.
    EXPECT_NEAR(GetCounterTiltLift(MatrixLookAtLH({0, 100, 0}, {0, 0, 0}, {0, 0, 1})), 0.0f, 1e-5f);
    // Eye and target are both at height 10, so the view is level and the lift is at its full 3.5.
    EXPECT_NEAR(GetCounterTiltLift(MatrixLookAtLH({0, 10, -100}, {0, 10, 0}, {0, 1, 0})), 3.5f, 1e-5f);
}

TEST_F(CounterTest, ATypeWithoutItsBackgroundDrawsNothingAndSaysSoOnce)
{
    CCounterType* type = LoadType("unit_counter", "gfx/missing.tga");
    ASSERT_NE(type, nullptr);
    // A picture without a size would make the ratio of width to height 0 / 0, so the width has to
    // come out as a plain 0 and not as NaN.
    EXPECT_EQ(type->GetHalfWidth(), 0.0f);
    EXPECT_FALSE(std::isnan(type->GetHalfWidth()));
    LookFrom({0.0f, 100.0f, -50.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    auto counter = MakeCounter(type);
    // Forgets what loading the type logged, so the count below covers the two frames alone.
    m_Log.clear();
    for (int frame = 0; frame < 2; ++frame)
    {
        Queue(*counter, {});
        m_Recording->ClearRecords();
        DrawCounterQueue(*m_Graphics);
        EXPECT_EQ(CountRecords("DRAW"), 0);
    }
    int reports = 0;
    for (const auto& line : m_Log)
        reports += line.m_Text.find("has no background picture") != std::string::npos ? 1 : 0;
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(counter->Pick(512.0f, 384.0f, SMatrix(), 0, 0, 0, nullptr, false), -1.0f);
}

TEST_F(CounterTest, PickingHitsTheMaskOfThirtyTwoBitTexelsOnly)
{
    // An 18-byte TGA header for 96 x 64 texels of 8 bits, then texels that are all 0xFF. With the
    // mask full everywhere, a miss can come only from its format.
    WriteBase("gfx/grey_mask.tga", [] {
        std::vector<std::uint8_t> bytes(18, 0);
        bytes[2] = 3;
        bytes[12] = 96;
        bytes[14] = 64;
        bytes[16] = 8;
        bytes.resize(18 + 96 * 64, 0xFF);
        return bytes;
    }());
    CCounterType* type = LoadType("unit_counter", "gfx/background.tga", "  scale = 12\n");
    CCounterType* grey = LoadType("grey", "gfx/background.tga", "  scale = 12\n  textureFile2 = \"gfx/grey_mask.tga\"\n");
    LookFrom({0.0f, 0.0f, -100.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    auto counter = MakeCounter(type, 4);
    // Nothing is rendered in this test, so the counter's place in the world is set by hand.
    counter->SetWorldMatrix(SMatrix::Identity());
    EXPECT_NEAR(counter->Pick(512.0f, 384.0f, SMatrix(), 0, 0, 0, nullptr, false), 1.5f, 1e-6f);
    // This point is near the window's corner, far outside the quad of 36 x 24 around the centre. A
    // miss is reported as -1.
    EXPECT_EQ(counter->Pick(5.0f, 5.0f, SMatrix(), 0, 0, 0, nullptr, false), -1.0f);
    auto greyCounter = MakeCounter(grey, 4);
    greyCounter->SetWorldMatrix(SMatrix::Identity());
    EXPECT_EQ(greyCounter->Pick(512.0f, 384.0f, SMatrix(), 0, 0, 0, nullptr, false), -1.0f);
}
} // namespace
