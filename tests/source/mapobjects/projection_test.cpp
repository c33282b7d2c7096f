// Projections: their growth, pulse and fade, and their draw over a built
// hand-drawn map on the recording device: the land surface, the sea square,
// the blending, a province out of view, and the one deletion request of a
// finished projection.

#include "source/maprender/world_fixture.h"

#include "mapobjects/projection_type.h"
#include "maprender/province_collision_object.h"
#include "platform/clock.h"
#include "valkenrathlib/graphics/picture_fixture.h"

#include <cmath>

namespace
{
// A clock that stands still: GetTime returns m_Time, which changes only when a test writes to it,
// so a projection's age is an exact number. The control methods do nothing, and IsRunning is true
// throughout.
class CFixedClock : public CClock
{
public:
    void Start() override {}
    void Reset() override {}
    void Stop() override {}
    void Restart() override {}
    double GetTime() const override { return m_Time; }
    bool IsRunning() const override { return true; }
    double m_Time = 100.0;
};

const char* PROJECTION_UNIFORMS = "uniform mat4 TextureMatrix;\nuniform mat4 WorldViewMatrix;\nuniform mat4 WorldMatrix;\n"
                                  "uniform mat4 ViewMatrix;\nuniform mat4 ProjectionMatrix;\nuniform float Alpha;\n"
                                  "uniform sampler2D tex0;\n";

// Adds to the province world a settable clock and five projection types, each made to show one
// trait: growth, pulse, fade, sudden end and additive blending.
class ProjectionTest : public ProvinceWorldTest
{
protected:
    void SetUp() override
    {
        ProvinceWorldTest::SetUp();
        auto clock = std::make_unique<CFixedClock>();
        // The raw pointer is taken before the move, because the move leaves the unique_ptr empty.
        // Through it a test can push the time on after the clock has been handed over.
        m_Clock = clock.get();
        m_Graphics->SetClock(std::move(clock));
        // The effect, the texture and the type file are all written before ReadFile and
        // LoadAllTypes below, which look for them.
        WriteReal(m_Base / CProjectionType::EFFECT_FILE, graphics_test::TestEffect({"projection"}, PROJECTION_UNIFORMS));
        WriteReal(m_Base / "gfx/ring.tga", graphics_test::SolidTga(16, 16, 0x80FFFFFFu));
        // Keys left out matter as much as those given: "cut" has a duration but no fadeout, so it
        // ends at once, and "grow" has no pulsating, so its alpha stays 1.
        WriteReal(m_Base / "interface/projections.gfx",
                  "objectTypes = {\n"
                  " projectionType = { name = \"grow\" textureFile = \"gfx/ring.tga\" expanding = 2 size = 4 }\n"
                  " projectionType = { name = \"pulse\" textureFile = \"gfx/ring.tga\" pulsating = yes }\n"
                  " projectionType = { name = \"fade\" textureFile = \"gfx/ring.tga\" pulseSpeed = 0 duration = 3 "
                  "fadeout = 1 }\n"
                  " projectionType = { name = \"cut\" textureFile = \"gfx/ring.tga\" duration = 3 }\n"
                  " projectionType = { name = \"add\" textureFile = \"gfx/ring.tga\" additative = yes spin = 0.5 }\n"
                  "}\n");
        EXPECT_TRUE(m_Graphics->GetTypes().ReadFile("interface/projections.gfx"));
        m_Graphics->GetTypes().LoadAllTypes();
    }

    // The name must be one of the five that SetUp writes. The cast gives null for a 3-D type of
    // another class.
    CProjectionType& Type(const std::string& name)
    {
        auto* type = dynamic_cast<CProjectionType*>(m_Graphics->GetTypes().Find3dType(name));
        EXPECT_NE(type, nullptr) << name;
        return *type;
    }

    // The small map built and seen from above, low enough for every quad.
    CProvinceManager& BuildAndLook()
    {
        CProvinceManager& manager = BuildWorld(SmallMap());
        CMapCamera camera(SCREEN_WIDTH, SCREEN_HEIGHT);
        camera.m_X = 10.0f;
        camera.m_Z = 6.0f;
        camera.m_Height = 60.0f;
        C3dCamera& eye = camera.Get3dCamera();
        // The eye looks straight down the Y axis, so up has to be another axis. With Y as up, the
        // view direction and the up vector would be parallel and span no view.
        eye.SetUp({0.0f, 0.0f, 1.0f});
        eye.SetPosition({0.0f, 40.0f, 0.0f});
        eye.SetLookAt({0.0f, 0.0f, 0.0f});
        // Decides which quads are visible from this camera. The draws need it, because a province
        // found in no visible quad draws nothing.
        manager.UpdateMap(camera, camera, false);
        // The graphics object gets its own camera over the same spot, x 10 and z 6, with a field
        // of view of 45 degrees in radians. The last argument packs the screen size: width in the
        // low 16 bits, height above them.
        m_View = m_Graphics->CreateCamera({10, 40, 6}, {10, 0, 6}, {0, 0, 1}, 0.785398f, 4.0f / 3.0f, 1.0f, 500.0f, 0,
                                          SCREEN_WIDTH | (SCREEN_HEIGHT << 16));
        m_Graphics->SetCurrentCamera(m_View);
        return manager;
    }

    // The id is used directly as the index into the province entries, so it must be an id of the
    // small map.
    CProvinceCollisionObject& Pick(CProvinceManager& manager, int id)
    {
        return *manager.GetProvinceEntries()[static_cast<std::size_t>(id)]->m_pCollisionObject;
    }

    CFixedClock* m_Clock = nullptr;
    CCamera* m_View = nullptr;
};

TEST_F(ProjectionTest, GrowingTakesTheSizeFromATenthToFullAndHoldsThePulseBack)
{
    const CProjectionType& grow = Type("grow");
    // Evaluate both reads and writes this value, so it is carried from one call to the next. While
    // the projection grows, it is set to the current time.
    double pulseTime = 0.0;
    const SProjectionLook at1 = grow.Evaluate(1.0, 0.0, pulseTime);
    EXPECT_FLOAT_EQ(at1.m_Size, 2.05f) << "(1 / 2) x 3.9 + 0.1";
    EXPECT_EQ(pulseTime, 1.0) << "the pulse starts when the growth ends";
    // At time 2 the growth of 2 is complete: (2 / 2) x 3.9 + 0.1 = 4. The pulse time is no longer
    // moved and keeps the 1.0 of the call before.
    const SProjectionLook at2 = grow.Evaluate(2.0, 0.0, pulseTime);
    EXPECT_FLOAT_EQ(at2.m_Size, 4.0f);
    EXPECT_EQ(pulseTime, 1.0);
    EXPECT_EQ(at2.m_Alpha, 1.0f) << "not pulsating";
}

TEST_F(ProjectionTest, APulseRunsBetweenItsLowestAlphaAndOne)
{
    const CProjectionType& pulse = Type("pulse");
    // The pulse time equals the evaluated time, so no time has passed in the wave and its term is
    // 0.4 + 0.6 x 0.5 = 0.7.
    double pulseTime = 5.0;
    EXPECT_NEAR(pulse.Evaluate(5.0, 5.0, pulseTime).m_Alpha, 0.7f, 1e-6f) << "phase 0";
    float lowest = 1.0f;
    float highest = 0.0f;
    // 400 steps of 0.005 cover two units of time, enough for the wave to touch both its ends. The
    // steps are fine enough to come within 0.001 of them.
    for (int step = 0; step < 400; ++step)
    {
        const float alpha = pulse.Evaluate(5.0 + step * 0.005, 5.0, pulseTime).m_Alpha;
        lowest = std::min(lowest, alpha);
        highest = std::max(highest, alpha);
    }
    EXPECT_NEAR(lowest, 0.4f, 1e-3f);
    EXPECT_NEAR(highest, 1.0f, 1e-3f);
}

TEST_F(ProjectionTest, AfterItsDurationAProjectionFadesOrEndsAtOnce)
{
    // pulseSpeed 0 holds the pulse term at 0.4 + 0.6 x 0.5 = 0.7.
    const struct { const char* type; double time; float alpha; bool finished; } cases[] = {
        {"fade", 2.9, 1.0f, false}, {"fade", 3.5, 0.35f, false}, {"fade", 3.9, 0.07f, false},
        {"fade", 4.01, 0.0f, true},  {"cut", 2.99, 1.0f, false},  {"cut", 3.01, 0.0f, true},
    };
    for (const auto& c : cases)
    {
        // Starts afresh for each case, so that no row depends on the pulse time left by the one
        // before.
        double pulseTime = 0.0;
        // The fade runs from 3 to 4 and scales the pulse term: at 3.5 it is 0.7 x 0.5 = 0.35, at
        // 3.9 it is 0.7 x 0.1 = 0.07. Before 3 the alpha is a plain 1, as the type does not
        // pulsate.
        const SProjectionLook look = Type(c.type).Evaluate(c.time, 0.0, pulseTime);
        EXPECT_EQ(look.m_Finished, c.finished) << c.type << " " << c.time;
        // The alpha of a finished look is left unchecked, so the 0 in those rows is only a filler.
        if (!c.finished)
            EXPECT_NEAR(look.m_Alpha, c.alpha, 1e-5f) << c.type << " " << c.time;
    }
}

TEST_F(ProjectionTest, LandDrawsTheProvincesSurfaceAndSeaASpunSquare)
{
    CProvinceManager& manager = BuildAndLook();
    // Province 1 is land and province 3 is sea.
    for (const int id : {1, 3})
    {
        ASSERT_NE(manager.FindVisibleQuadOfProvince(id), nullptr) << id;
        CProjectionObject projection(&Type("add"), &Pick(manager, id), &manager);
        // Blend factors that differ from the additive ones, so that the checks after the draw can
        // tell whether they were put back.
        m_Graphics->GetDevice()->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        m_Graphics->GetDevice()->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        // Cleared after the states are set, so that the records hold only what the projection
        // itself did.
        m_Recording->ClearRecords();
        projection.RenderAtIdentity(*m_Graphics);
        const std::vector<std::string> draws = m_Recording->GetRecordsStartingWith("DRAW");
        ASSERT_EQ(draws.size(), 1u) << id;
        if (id == 3)
            EXPECT_EQ(draws[0], "DRAWUP 6 2") << "the sea square is a fan of two triangles";
        else
            EXPECT_EQ(draws[0].rfind("DRAW indexed 4", 0), 0u) << draws[0];
        const auto& records = m_Recording->GetRecords();
        EXPECT_NE(std::find(records.begin(), records.end(), "RS SrcBlend 2"), records.end()) << "one / one";
        EXPECT_NE(std::find(records.begin(), records.end(), "RS DestBlend 2"), records.end());
        // The draw must leave the device as the next object expects it: depth test on, the earlier
        // blend factors back and blending off.
        EXPECT_EQ(m_Graphics->GetDevice()->GetRenderState(RS_ZENABLE), 1u);
        EXPECT_EQ(m_Graphics->GetDevice()->GetRenderState(RS_SRCBLEND), static_cast<std::uint32_t>(BLEND_SRCALPHA));
        EXPECT_EQ(m_Graphics->GetDevice()->GetRenderState(RS_ALPHABLENDENABLE), 0u);
    }
}

TEST_F(ProjectionTest, AProvinceInNoVisibleQuadDrawsNothing)
{
    CProvinceManager& manager = BuildAndLook();
    CProvinceCollisionObject& pick = Pick(manager, 1);
    // The quad is looked up through the manager, so a null manager means nothing to draw on, even
    // for a province that is in view.
    CProjectionObject projection(&Type("pulse"), &pick, nullptr);
    m_Recording->ClearRecords();
    projection.RenderAtIdentity(*m_Graphics);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("DRAW").empty()) << "without the province manager";
    // A province id that no quad holds.
    CProvinceObject stray(0, 0, m_Graphics.get(), 99);
    CProjectionObject unknown(&Type("pulse"), &stray, &manager);
    unknown.RenderAtIdentity(*m_Graphics);
    // The records were not cleared since the first projection, so this covers both.
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("DRAW").empty());
}

TEST_F(ProjectionTest, AFinishedProjectionHidesAndQueuesItsDeletionOnce)
{
    CProvinceManager& manager = BuildAndLook();
    // Empties the list of finished projections first, so that the count below is of this test's
    // projection alone.
    TakeFinishedProjections();
    auto projection = std::make_unique<CProjectionObject>(&Type("cut"), &Pick(manager, 1), &manager);
    projection->Show();
    projection->RenderAtIdentity(*m_Graphics);
    EXPECT_FALSE(projection->IsFinished());
    // Half a unit past the duration of 3. Without a fadeout, "cut" is over at that point.
    m_Clock->m_Time += 3.5;
    m_Recording->ClearRecords();
    projection->RenderAtIdentity(*m_Graphics);
    // The second render after the end must not add a second request, or the projection would be
    // deleted twice by whoever works through the list.
    projection->RenderAtIdentity(*m_Graphics);
    EXPECT_TRUE(m_Recording->GetRecordsStartingWith("DRAW").empty());
    EXPECT_TRUE(projection->IsFinished());
    EXPECT_FALSE(projection->IsVisible());
    const std::vector<CProjectionObject*> finished = TakeFinishedProjections();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0], projection.get());
    // The list was emptied by the take above, so a check for the object in the list would not be
    // enough here. The request must stay made for good.
    projection->RenderAtIdentity(*m_Graphics);
    EXPECT_TRUE(TakeFinishedProjections().empty());
}
} // namespace
