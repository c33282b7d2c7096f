// The animation driver on a clock the test moves: the first advance moves
// the actors by nothing, later ones by exactly the clock's steps; and its
// update of the actor objects, which leaves a hidden owner's actor undrawn.

#include "application/animation_driver.h"

#include "graphics/actor_kit.h"
#include "graphics/actor_object.h"
#include "graphics/actor_type.h"
#include "graphics/animation_kit.h"
#include "graphics/camera.h"
#include "graphics/object_type_tables.h"
#include "platform/system.h"
#include "source/mapobjects/orv_graphics_fixture.h"
#include "worldgen/model_writer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
// Hands out one clock the test moves; the driver that takes it owns it.
class CManualClockSystem : public CNullSystem
{
public:
    std::unique_ptr<CClock> CreateClock() override
    {
        auto clock = std::make_unique<graphics_test::CManualClock>();
        m_Clock = clock.get();
        m_Clock->SetTime(m_StartTime);
        return clock;
    }

    double m_StartTime = 0.0;
    graphics_test::CManualClock* m_Clock = nullptr;
};

// An actor of the kit that keeps the steps it is given.
class CStepRecordingActor : public CAnimatedActor
{
public:
    void AdvanceAnimation(float elapsed) override { m_Steps.push_back(elapsed); }
    std::vector<float> m_Steps;
};

class AnimationDriverTest : public mapobjects_test::OrvGraphicsTest
{
protected:
    void SetUp() override
    {
        OrvGraphicsTest::SetUp();
        for (const SGeneratedFile& file : BuildActorFiles({"Generic"}, {"Infantry"}))
            WriteBase(file.m_Path, file.m_Bytes);
        MakeGraphics();
        m_Log.clear();
    }

    // Moves the driver's clock on by the seconds.
    void Wait(double seconds) { m_System.m_Clock->SetTime(m_System.m_Clock->GetTime() + seconds); }

    CManualClockSystem m_System;
};
} // namespace

TEST_F(AnimationDriverTest, FirstAdvanceIsNothingThenTheClocksSteps)
{
    CStepRecordingActor actor;
    m_Graphics->GetAnimationKit().Add(&actor);
    m_System.m_StartTime = 5.0;
    {
        CAnimationDriver driver(m_System);
        ASSERT_NE(m_System.m_Clock, nullptr);
        EXPECT_EQ(CAnimationDriver::GetInstance(), &driver);
        EXPECT_EQ(driver.GetStartTime(), 5.0);
        // The time since the driver was made does not count.
        Wait(2.5);
        EXPECT_EQ(driver.AdvanceActors(), 0.0);
        // Steps that are exact in binary, so that the differences are too.
        const double steps[] = {0.25, 0.5, 0.0, 0.125};
        for (const double step : steps)
        {
            Wait(step);
            EXPECT_EQ(driver.AdvanceActors(), step);
            EXPECT_EQ(driver.GetLastStep(), step);
        }
        const std::vector<float> expected = {0.0f, 0.25f, 0.5f, 0.0f, 0.125f};
        EXPECT_EQ(actor.m_Steps, expected) << "the kit's actors take the same steps";
    }
    EXPECT_EQ(CAnimationDriver::GetInstance(), nullptr);
}

TEST_F(AnimationDriverTest, AHiddenOwnersActorIsNotDrawnUntilShownAgain)
{
    CObjectTypeTables& types = m_Graphics->GetTypes();
    ASSERT_TRUE(types.ReadFile(ACTORS_GFX_PATH));
    types.LoadAllTypes();
    auto* type = dynamic_cast<CActorType*>(types.Find3dType("GenericInfantry"));
    ASSERT_NE(type, nullptr);
    ASSERT_FALSE(type->GetRenderChunks().empty());
    CCamera* camera = m_Graphics->CreateCamera({0, 10, -10}, {0, 0, 0}, {0, 1, 0}, 0.785f, 1024.0f / 768.0f, 1.0f,
                                               1000.0f, 0, (768u << 16) | 1024u);
    m_Graphics->SetCurrentCamera(camera);
    std::unique_ptr<CActorObject> soldier(static_cast<CActorObject*>(type->CreateObject()));
    CAnimationDriver driver(m_System);

    // One frame: the driver's advance, then the object marked for drawing
    // (as the scene would not mark a hidden one) and the batches drawn.
    const auto drawsInAFrame = [&] {
        Wait(0.1);
        driver.AdvanceActors();
        soldier->Render(*m_Graphics, *m_Recording, soldier->GetWorldMatrix(), 0, 0, nullptr);
        m_Recording->ClearRecords();
        DrawActorBatches(*m_Graphics);
        return m_Recording->GetRecordsStartingWith("DRAW indexed").size();
    };
    const std::size_t chunks = type->GetRenderChunks().size();
    soldier->Show();
    EXPECT_EQ(drawsInAFrame(), chunks);
    soldier->Hide();
    EXPECT_EQ(drawsInAFrame(), 0u);
    EXPECT_FALSE(soldier->GetInstance().IsVisible());
    soldier->Show();
    EXPECT_EQ(drawsInAFrame(), chunks);
    EXPECT_TRUE(soldier->GetInstance().IsVisible());
    soldier.reset();
}
