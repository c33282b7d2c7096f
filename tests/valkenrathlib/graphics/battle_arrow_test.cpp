/*
 * Checks how battle plan arrows are read, shaped and drawn, by comparing vertices, path points and
 * recorded device calls with values worked out by hand. SetUp reads two arrow types from text; the
 * tests make arrows from them, give them a path whole or point by point, and read back the
 * geometry. Drawing takes two steps: Render queues an arrow, and DrawBattleArrows later draws the
 * queues layer by layer. Queues and layer colours are shared by all arrows, so the fixture resets
 * them around every test.
 */
#include "marker_fixture.h"

#include "graphics/battle_arrow.h"
#include "graphics/device/shader_effect.h"
#include "graphics/texture_handler.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace graphics_test;

namespace
{
class BattleArrowTest : public MarkerTypesTest
{
protected:
    void SetUp() override
    {
        MarkerTypesTest::SetUp();
        WriteBase("gfx/arrow_body.tga", SolidTga(32, 16, 0xFFFFFFFF));
        WriteBase("gfx/arrow_body_wide.tga", SolidTga(16, 16, 0xFF808080));
        WriteBase("gfx/arrow_head.tga", SolidTga(16, 16, 0xFFFFFFFF));
        // In these blocks x is the head's length and y its half width; start and stop are the
        // body's half widths at tail and tip. The first block leaves them out, so its arrows run
        // from 5 to 1 with a head 10 long and 2.5 to either side.
        ReadObjects("battlearrow = { name = \"plan\" textureFile = \"gfx/arrow_body.tga\" "
                    "textureFile1 = \"gfx/arrow_head.tga\" font = \"allies_country\" }\n"
                    "battlearrow = { name = \"wide\" textureFile = \"gfx/arrow_body_wide.tga\" "
                    "textureFile1 = \"gfx/arrow_head.tga\" start = 6 stop = 2 x = 3.5 y = 1.25 nofade = yes "
                    "textureloop = 10 scale = 0.5 }\n");
        m_Plan = ObjectType<CBattleArrowType>("plan");
        m_Wide = ObjectType<CBattleArrowType>("wide");
        ASSERT_TRUE(m_Plan && m_Wide);
        LookDownAt(0.0f, 0.0f, 50.0f);
        ClearArrowQueues();
        SetBattlePlanLayerColors({});
    }

    void TearDown() override
    {
        ClearArrowQueues();
        SetBattlePlanLayerColors({});
        MarkerTypesTest::TearDown();
    }

    // An arrow of the path given whole, or drawn point by point along the pointer.
    std::unique_ptr<CBattleArrowObject> Make(CBattleArrowType& type, std::vector<SVector2> path = {})
    {
        std::unique_ptr<CBattleArrowObject> arrow(static_cast<CBattleArrowObject*>(type.CreateObject()));
        arrow->Show();
        if (!path.empty())
            arrow->SetPath(std::move(path));
        return arrow;
    }

    // Feeds the points through AddPathPoint, which thins them, so the path can differ in length
    // from the list: a single point gives a path of two.
    std::unique_ptr<CBattleArrowObject> Drawn(CBattleArrowType& type, std::initializer_list<SVector2> points)
    {
        std::unique_ptr<CBattleArrowObject> arrow = Make(type);
        for (const SVector2& point : points)
            arrow->AddPathPoint(point);
        return arrow;
    }

    // Copies the buffer's bytes out as vertices, so the result stays valid if the arrow builds
    // again. The arrow must have a vertex buffer: one whose path is too short has none, and the
    // pointer is not tested here.
    static std::vector<CBattleArrowObject::SVertex> VerticesOf(const CBattleArrowObject& arrow)
    {
        const std::vector<std::uint8_t>& bytes = arrow.GetVertexBuffer()->GetData();
        const auto* first = reinterpret_cast<const CBattleArrowObject::SVertex*>(bytes.data());
        return {first, first + bytes.size() / sizeof(CBattleArrowObject::SVertex)};
    }

    static std::vector<float> Xs(const std::vector<SVector2>& path)
    {
        std::vector<float> xs;
        for (const SVector2& point : path)
            xs.push_back(point.x);
        return xs;
    }

    CShaderEffect& ArrowEffect() const { return *EffectOf(CBattleArrowType::GetSharedEffectId()); }

    void Draw() { DrawBattleArrows(*m_Graphics, *m_Recording, {0.0f, 0.0f}); }

    CBattleArrowType* m_Plan = nullptr;
    CBattleArrowType* m_Wide = nullptr;
};

TEST_F(BattleArrowTest, KeysAreDecimalsWithTheirDefaults)
{
    EXPECT_EQ(m_Plan->GetHeadLength(), 10.0f);
    EXPECT_EQ(m_Plan->GetHeadHalfWidth(), 2.5f);
    EXPECT_EQ(m_Plan->GetStart(), 5.0f);
    EXPECT_EQ(m_Plan->GetStop(), 1.0f);
    EXPECT_EQ(m_Plan->GetTextureLoop(), 0.0f);
    EXPECT_FALSE(m_Plan->IsNoFade());
    EXPECT_EQ(m_Plan->GetFontName(), "allies_country");
    EXPECT_EQ(m_Wide->GetStart(), 6.0f);
    EXPECT_EQ(m_Wide->GetHeadLength(), 3.5f);
    EXPECT_EQ(m_Wide->GetHeadHalfWidth(), 1.25f);
    EXPECT_EQ(m_Wide->GetScale(), 0.5f);
    EXPECT_TRUE(m_Wide->IsNoFade());
    EXPECT_GE(m_Wide->GetBodyTextureSlot(), 0);
    // One effect and one declaration for every arrow type.
    EXPECT_GT(CBattleArrowType::GetSharedEffectId(), 0);
    EXPECT_NE(CBattleArrowType::GetSharedDeclaration(), nullptr);
    EXPECT_EQ(CBattleArrowType::GetSharedDeclaration()->GetElements().size(), 2u);
    EXPECT_TRUE(ErrorLines().empty()) << ErrorLines()[0];
}

TEST_F(BattleArrowTest, TwoPointsTenApartMakeFiveSamplesAndFourteenVertices)
{
    // Each path segment gives four steps, so one segment has 4 + 1 = 5 samples of two vertices
    // each: 10 for the body. Four more make the head, 14 in all.
    std::unique_ptr<CBattleArrowObject> arrow = Make(*m_Plan, {{0.0f, 0.0f}, {10.0f, 0.0f}});
    ASSERT_NE(arrow->GetVertexBuffer(), nullptr);
    EXPECT_EQ(arrow->GetBodyVertexCount(), 10);
    const std::vector<CBattleArrowObject::SVertex> v = VerticesOf(*arrow);
    ASSERT_EQ(v.size(), 14u);
    // Along x the side points to -y: the first of each pair lies at -w, v 0.
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    EXPECT_FLOAT_EQ(v[0].y, -5.0f);
    EXPECT_FLOAT_EQ(v[1].y, 5.0f);
    EXPECT_EQ(v[1].v, 1.0f);
    // Pair 2 is the middle sample, halfway from start 5 to stop 1: 5 + 0.5 x (1 - 5) = 3 to either
    // side.
    EXPECT_FLOAT_EQ(v[4].x, 5.0f);
    EXPECT_FLOAT_EQ(v[4].y, -3.0f);
    EXPECT_FLOAT_EQ(v[8].x, 10.0f);
    EXPECT_FLOAT_EQ(v[8].y, -1.0f);
    EXPECT_EQ(v[8].u, 1.0f);
    EXPECT_EQ(v[9].head, 0.0f);
    // The head: at the tip across by its half width, ahead by its length.
    EXPECT_FLOAT_EQ(v[10].y, -2.5f);
    EXPECT_FLOAT_EQ(v[11].y, 2.5f);
    EXPECT_FLOAT_EQ(v[12].x, 20.0f);
    EXPECT_EQ(v[13].u, 1.0f);
    EXPECT_EQ(v[13].head, 1.0f);

    arrow->Render(*m_Graphics, *m_Recording, SMatrix(), 0.0f, 0, nullptr);
    m_Recording->ClearRecords();
    Draw();
    // A strip of n vertices makes n - 2 triangles: the body's 10 give 8, the head's 4 give 2. They
    // are separate draws, the body first.
    EXPECT_EQ(Records("DRAW "), (std::vector<std::string>{"DRAW 5 8", "DRAW 5 2"}));
}

TEST_F(BattleArrowTest, ThePointerLeavesFixedPointsEveryFiveUnits)
{
    // The last point of a drawn path is the tip, which moves with the pointer. Only when the
    // pointer is more than 5 from the last fixed point does the old tip stay and a new one follow:
    // at 4 and 5 the path keeps two points, at 6 it has three.
    const struct
    {
        float second;
        std::size_t points;
    } cases[] = {{4.0f, 2}, {5.0f, 2}, {6.0f, 3}};
    for (const auto& c : cases)
    {
        std::unique_ptr<CBattleArrowObject> arrow = Drawn(*m_Plan, {{0.0f, 0.0f}, {c.second, 0.0f}});
        EXPECT_EQ(arrow->GetPath().size(), c.points) << c.second;
        EXPECT_EQ(arrow->GetPath().back().x, c.second);
    }
    std::unique_ptr<CBattleArrowObject> walked = Make(*m_Plan);
    // Steps 1 to 5 only move the tip. Step 6 is 6 away from the fixed point at 0, so the tip at 5
    // becomes fixed; step 11 is 6 away from 5 and fixes the tip at 10.
    for (int step = 0; step <= 11; ++step)
        walked->AddPathPoint({static_cast<float>(step), 0.0f});
    EXPECT_EQ(Xs(walked->GetPath()), (std::vector<float>{0.0f, 5.0f, 10.0f, 11.0f}));
}

TEST_F(BattleArrowTest, AShortLastSegmentIsLeftOut)
{
    // The last segment is 0.2 long. The path keeps its point, but the sampling passes it over:
    // with it there would be 2 x 4 + 1 = 9 samples and 18 body vertices.
    std::unique_ptr<CBattleArrowObject> longer = Make(*m_Plan, {{0.0f, 0.0f}, {10.0f, 0.0f}, {10.2f, 0.0f}});
    ASSERT_EQ(longer->GetPath().size(), 3u);
    EXPECT_EQ(longer->GetBodyVertexCount(), 10) << "one segment sampled, not two";
    // With nothing but a short segment there is nothing to sample, so no buffer is made and
    // callers must allow for null.
    std::unique_ptr<CBattleArrowObject> two = Make(*m_Plan, {{0.0f, 0.0f}, {0.2f, 0.0f}});
    EXPECT_EQ(two->GetVertexBuffer(), nullptr);
    std::unique_ptr<CBattleArrowObject> one = Drawn(*m_Plan, {{3.0f, 3.0f}});
    EXPECT_EQ(one->GetPath().size(), 2u);
    EXPECT_EQ(one->GetVertexBuffer(), nullptr);
}

TEST_F(BattleArrowTest, TheTextureStretchesOnceOrRepeatsByItsLoop)
{
    std::unique_ptr<CBattleArrowObject> once = Make(*m_Plan, {{0.0f, 0.0f}, {40.0f, 0.0f}});
    // The loop of 10 divides the length: 40 / 10 = 4 at the last pair, counting from 1 at the
    // first. A loop of 0 means no repeat, so u runs from 0 to 1 at lengths 10 and 40 alike.
    std::unique_ptr<CBattleArrowObject> looped = Make(*m_Wide, {{0.0f, 0.0f}, {40.0f, 0.0f}});
    const std::vector<CBattleArrowObject::SVertex> a = VerticesOf(*once);
    const std::vector<CBattleArrowObject::SVertex> b = VerticesOf(*looped);
    EXPECT_EQ(a.front().u, 0.0f);
    EXPECT_EQ(a[9].u, 1.0f);
    EXPECT_FLOAT_EQ(b.front().u, 1.0f);
    EXPECT_FLOAT_EQ(b[9].u, 4.0f);
    // Widths run from start to stop.
    EXPECT_FLOAT_EQ(b[1].y - b[0].y, 12.0f);
    EXPECT_FLOAT_EQ(b[9].y - b[8].y, 4.0f);
}

TEST_F(BattleArrowTest, SmoothingKeepsTheEndsAndTheTrunk)
{
    std::unique_ptr<CBattleArrowObject> arrow = Make(*m_Plan, {{0.0f, 0.0f}, {6.0f, 0.0f}, {6.0f, 8.0f}});
    // The pointer 6 away from the last fixed point leaves the tip behind.
    arrow->AddPathPoint({12.0f, 8.0f});
    ASSERT_EQ(arrow->GetPath().size(), 4u);
    arrow->SmoothPath();
    const std::vector<SVector2>& path = arrow->GetPath();
    EXPECT_EQ(path[0].x, 0.0f);
    // 0.25 x (6, 0) + 0.75 x ((0, 0) + (6, 8)) / 2, from the old points.
    EXPECT_FLOAT_EQ(path[1].x, 3.75f);
    EXPECT_FLOAT_EQ(path[1].y, 3.0f);
    // Point 2 is worked from the unsmoothed point 1 at x = 6: 1.5 + 0.375 x (6 + 12) = 8.25.
    // Smoothing in place, with point 1 already at 3.75, would give about 7.41.
    EXPECT_FLOAT_EQ(path[2].x, 0.25f * 6.0f + 0.375f * 18.0f);
    EXPECT_FLOAT_EQ(path[2].y, 0.25f * 8.0f + 0.375f * 8.0f);
    EXPECT_EQ(path[3].x, 12.0f);
    EXPECT_NE(arrow->GetVertexBuffer(), nullptr);
}

TEST_F(BattleArrowTest, ABranchTakesTheNearestArrowsTrunk)
{
    std::unique_ptr<CBattleArrowObject> trunk =
        Make(*m_Plan, {{0.0f, 0.0f}, {6.0f, 0.0f}, {12.0f, 0.0f}, {18.0f, 0.0f}});
    trunk->SetTranslation({100.0f, 0.0f, 50.0f});
    std::unique_ptr<CBattleArrowObject> other = Make(*m_Plan, {{0.0f, 0.0f}, {6.0f, 30.0f}});
    std::unique_ptr<CBattleArrowObject> branch = Make(*m_Plan);
    // The branch stands at the origin: the trunk's point 2 is (112, 50) in its frame.
    branch->BranchFromNearest({111.0f, 49.0f}, {branch.get(), other.get(), trunk.get()});
    // The branch takes the points before the nearest one, 0 and 6, not that point itself. The
    // trunk end is the index of the last point taken, 1; the trunk length is the number of points
    // in the trunk, 4.
    EXPECT_EQ(Xs(branch->GetPath()), (std::vector<float>{0.0f, 6.0f}));
    EXPECT_EQ(branch->GetTrunkEnd(), 1);
    EXPECT_EQ(branch->GetTrunkLength(), 4);
    // The copied points are in the trunk's own frame, so the branch must take its matrix too, or
    // they would show near the origin instead of at (100, 50).
    EXPECT_EQ(branch->GetLocalMatrix(), trunk->GetLocalMatrix());
    branch->AddPathPoint({12.0f, 8.0f});
    branch->AddPathPoint({20.0f, 8.0f});
    EXPECT_EQ(Xs(branch->GetPath()), (std::vector<float>{0.0f, 6.0f, 12.0f, 20.0f}));
    ASSERT_NE(branch->GetVertexBuffer(), nullptr);
    // Along the trunk the branch keeps the trunk's own rate: the start's width at its tail.
    EXPECT_FLOAT_EQ(VerticesOf(*branch)[0].u, 0.0f);
    EXPECT_FLOAT_EQ(VerticesOf(*branch)[2].u, 1.0f / 15.0f);
}

TEST_F(BattleArrowTest, TheOnePointABranchLeavesBecomesAFixedPointAndATip)
{
    std::unique_ptr<CBattleArrowObject> trunk = Make(*m_Plan, {{0.0f, 0.0f}, {6.0f, 0.0f}, {12.0f, 0.0f}});
    std::unique_ptr<CBattleArrowObject> branch = Make(*m_Plan);
    // Point 1 at (6, 0) is nearest, which leaves only point 0 to copy.
    branch->BranchFromNearest({6.0f, 1.0f}, {trunk.get()});
    ASSERT_EQ(branch->GetPath().size(), 1u);
    EXPECT_EQ(branch->GetTrunkEnd(), 0);
    branch->AddPathPoint({6.0f, 4.0f});
    ASSERT_EQ(branch->GetPath().size(), 2u);
    EXPECT_EQ(branch->GetPath()[0].x, 0.0f);
    EXPECT_EQ(branch->GetPath()[1].y, 4.0f);
    // Both points lie more than 5 from the last fixed one, so each leaves the old tip behind and
    // the path grows to four.
    branch->AddPathPoint({6.0f, 9.0f});
    branch->AddPathPoint({6.0f, 15.0f});
    // A trunk ending at the first point smooths from the second: nothing reads before the path.
    branch->SmoothPath();
    EXPECT_EQ(branch->GetPath()[0].x, 0.0f);
    EXPECT_NE(branch->GetVertexBuffer(), nullptr);
}

TEST_F(BattleArrowTest, AnUnmovedPointerBuildsNothing)
{
    std::unique_ptr<CBattleArrowObject> arrow = Drawn(*m_Plan, {{0.0f, 0.0f}, {3.0f, 0.0f}});
    const int builds = CBattleArrowObject::GetGeometryBuildCount();
    arrow->AddPathPoint({3.0f, 0.0f});
    EXPECT_EQ(CBattleArrowObject::GetGeometryBuildCount(), builds);
    // Half a unit fixes no point, but it moves the tip, and that alone must build the geometry
    // once.
    arrow->AddPathPoint({3.5f, 0.0f});
    EXPECT_EQ(CBattleArrowObject::GetGeometryBuildCount(), builds + 1);
}

TEST_F(BattleArrowTest, LayersDrawInOrderEachClearingDepthAndWidestFirst)
{
    SetBattlePlanLayerColors({CColor(1.0f, 0.0f, 0.0f), MakeBattlePlanLayerColor(0, 1000, 0), CColor(0.0f, 0.0f, 1.0f)});
    std::unique_ptr<CBattleArrowObject> narrow = Make(*m_Plan, {{0.0f, 0.0f}, {10.0f, 0.0f}});
    std::unique_ptr<CBattleArrowObject> wide = Make(*m_Wide, {{0.0f, 5.0f}, {10.0f, 5.0f}});
    std::unique_ptr<CBattleArrowObject> above = Make(*m_Plan, {{0.0f, 9.0f}, {10.0f, 9.0f}});
    std::unique_ptr<CBattleArrowObject> hidden = Make(*m_Plan, {{0.0f, 9.0f}, {10.0f, 9.0f}});
    std::unique_ptr<CBattleArrowObject> empty = Make(*m_Plan);
    narrow->SetLayer(1);
    wide->SetLayer(1);
    above->SetLayer(2);
    hidden->SetLayer(2);
    hidden->Hide();
    empty->SetLayer(2);
    for (CBattleArrowObject* arrow : {narrow.get(), wide.get(), above.get(), hidden.get(), empty.get()})
        arrow->Render(*m_Graphics, *m_Recording, SMatrix(), 0.0f, 0, nullptr);
    m_Recording->ClearRecords();
    TakeDraws();
    Draw();
    std::vector<std::string> order;
    for (const std::string& line : m_Recording->GetRecords())
        if (line.rfind("DRAW", 0) == 0 || line.rfind("CLEAR", 0) == 0)
            order.push_back(line.substr(0, 5));
    // Layer 1 gives four draws, body and head of two arrows, then a clear; layer 2 gives the two
    // draws of above, and two clears follow. The hidden arrow and the one without a path add
    // nothing, and no clear comes before the first draw.
    EXPECT_EQ(order, (std::vector<std::string>{"DRAW ", "DRAW ", "DRAW ", "DRAW ", "CLEAR", "DRAW ", "DRAW ",
                                                "CLEAR", "CLEAR"}));
    // The narrow arrow was queued first, yet the wide one's body is draw 0 and its head draw 1, so
    // the narrow body is draw 2.
    const std::vector<SCapturedDraw> draws = TakeDraws();
    ASSERT_EQ(draws.size(), 6u);
    CTextureHandler& textures = m_Graphics->GetTextureHandler();
    EXPECT_EQ(draws[0].m_Texture, textures.GetTexture(m_Wide->GetBodyTextureSlot())) << "start 6 before start 4";
    EXPECT_EQ(draws[2].m_Texture, textures.GetTexture(m_Plan->GetBodyTextureSlot()));
    const CColor last = GetBattlePlanLayerColor(2);
    EXPECT_EQ(Float(ArrowEffect(), "ArrowColorAlpha", 2), last.m_B);
    EXPECT_EQ(GetBattlePlanLayerColor(1), CColor(0.0f, 1.0f, 0.0f));
    EXPECT_FALSE(GetBattlePlanLayerColor(1).IsOpaque());
    EXPECT_TRUE(MakeBattlePlanLayerColor(1000, 1000, 1000).IsOpaque());
}

TEST_F(BattleArrowTest, LayersBeyondTheColoursAreMagentaAndPulsingArrowsFade)
{
    SetBattlePlanLayerColors({CColor(1.0f, 0.0f, 0.0f), CColor(0.0f, 1.0f, 0.0f), CColor(0.0f, 0.0f, 1.0f)});
    std::unique_ptr<CBattleArrowObject> arrow = Make(*m_Plan, {{0.0f, 0.0f}, {10.0f, 0.0f}});
    // Three colours serve layers 0 to 2, so layer 3 is the first without one; it gets (1, 0, 1)
    // instead.
    arrow->SetLayer(3);
    arrow->SetPulsing(true);
    // sin(6t) = -1: the faintest the pulse goes.
    m_Clock->SetTime(-3.14159265358979 / 12.0);
    arrow->Render(*m_Graphics, *m_Recording, SMatrix(), 0.0f, 0, nullptr);
    Draw();
    CShaderEffect& effect = ArrowEffect();
    EXPECT_EQ(effect.GetFloats("ArrowColorAlpha"), (std::vector<float>{1.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_NEAR(Float(effect, "ArrowTransparency"), 0.5f, 1e-6f);
    EXPECT_EQ(Float(effect, "NoFade"), 0.0f);
    for (double time : {0.0, 0.3, 1.0, 2.5})
    {
        EXPECT_GE(GetPulseTransparency(time), 0.5f);
        EXPECT_LE(GetPulseTransparency(time), 1.0f);
    }
    // The queue is the frame's: emptied, nothing is drawn; without a camera nothing either.
    ClearArrowQueues();
    m_Recording->ClearRecords();
    Draw();
    EXPECT_TRUE(Records("DRAW").empty());
    // Queued while the camera is still set, so the check below concerns the drawing step, which
    // must stop when there is no camera.
    arrow->Render(*m_Graphics, *m_Recording, SMatrix(), 0.0f, 0, nullptr);
    m_Graphics->SetCurrentCamera(nullptr);
    Draw();
    EXPECT_TRUE(Records("DRAW").empty());
}

TEST_F(BattleArrowTest, APathOfFiveThousandPointsIsBuiltWhole)
{
    std::vector<SVector2> path;
    for (int i = 0; i < 5000; ++i)
        path.push_back({6.0f * static_cast<float>(i), (i % 2) * 3.0f});
    std::unique_ptr<CBattleArrowObject> arrow = Make(*m_Plan, path);
    ASSERT_EQ(arrow->GetPath().size(), 5000u);
    // 4 x 4999 + 1 = 19997 samples make 39994 body vertices; with the head's four the one buffer
    // holds 39998.
    const int samples = 4 * 4999 + 1;
    EXPECT_EQ(arrow->GetBodyVertexCount(), 2 * samples);
    EXPECT_EQ(arrow->GetVertexBuffer()->GetLength(),
              (2 * samples + 4) * static_cast<int>(sizeof(CBattleArrowObject::SVertex)));
}
} // namespace
