// The track controller: sampling, blending of two tracks, keyed fades and
// the adding of further sources.

#include "graphics/animation_controller.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// A set moving the frame "bone" along x from 0 to the distance over the period.
TAnimationSet Slide(const std::string& name, double period, float distance)
{
    CAnimationSet::SChannel channel;
    // The channel is tied to a matrix by this name, so it must match the name registered as
    // output.
    channel.m_Output = "bone";
    // Two keys with a straight line between them: at time t, x is distance * t / period.
    channel.m_Translation = {{0.0, {0, 0, 0}}, {period, {distance, 0, 0}}};
    return std::make_shared<CAnimationSet>(name, period, std::vector<CAnimationSet::SChannel>{channel});
}

// A controller with two tracks and two sets, "still" at index 0 and "far" at index 1, with track 0
// playing "still". With a period and distance of 4, the x of "far" equals the time in seconds.
struct SPlayer
{
    // The controller writes through a pointer to this matrix, so a player must stay where it was
    // built. It is declared first and so outlives the controller.
    SMatrix m_Bone;
    // Room for one output, two sets, two tracks and 30 events. Both set places are taken below.
    std::unique_ptr<CAnimationController> m_Controller = std::make_unique<CAnimationController>(1, 2, 2, 30);
    SPlayer()
    {
        m_Controller->RegisterAnimationOutput("bone", &m_Bone);
        m_Controller->RegisterAnimationSet(Slide("still", 4.0, 0.0f));
        m_Controller->RegisterAnimationSet(Slide("far", 4.0, 4.0f));
        m_Controller->SetTrackAnimationSet(0, m_Controller->GetAnimationSet(0));
    }
    // A disabled track counts as 0 whatever weight it still stores.
    float Weight(int track) const
    {
        STrackDesc desc;
        m_Controller->GetTrackDesc(track, desc);
        return desc.m_Enable ? desc.m_Weight : 0.0f;
    }
};
} // namespace

TEST(AnimationController, SamplesLoopOverThePeriod)
{
    SPlayer player;
    player.m_Controller->SetTrackAnimationSet(0, player.m_Controller->GetAnimationSet(1));
    // The advances add up to 1, 2.5 and 4.5; the last passes the period of 4 and wraps to 0.5.
    const struct { double advance; float x; } cases[] = {{1.0, 1.0f}, {1.5, 2.5f}, {2.0, 0.5f}};
    for (const auto& c : cases)
    {
        player.m_Controller->AdvanceTime(c.advance);
        EXPECT_NEAR(player.m_Bone.m[3][0], c.x, 1e-5) << c.advance;
    }
}

TEST(AnimationController, ACrossFadeMovesTheWeightOverItsDuration)
{
    SPlayer player;
    int current = 0;
    CrossFadeTo(*player.m_Controller, 1, current, 1.0);
    EXPECT_EQ(current, 1);
    // The new track must start at 0 for its weight to rise evenly to 1.
    player.m_Controller->SetTrackWeight(1, 0.0f);
    // Start, middle and end: the old track's weight falls as the new one's rises.
    const struct { double advance; float oldWeight; float newWeight; } cases[] = {
        {0.0, 1.0f, 0.0f}, {0.5, 0.5f, 0.5f}, {0.5, 0.0f, 1.0f}, {1.0, 0.0f, 1.0f}};
    double time = 0.0;
    for (const auto& c : cases)
    {
        player.m_Controller->AdvanceTime(c.advance);
        time += c.advance;
        EXPECT_NEAR(player.Weight(0), c.oldWeight, 1e-5) << time;
        EXPECT_NEAR(player.Weight(1), c.newWeight, 1e-5) << time;
    }
    STrackDesc old;
    player.m_Controller->GetTrackDesc(0, old);
    // The end of the fade also switches the old track off, and no event is left waiting.
    EXPECT_FALSE(old.m_Enable);
    EXPECT_EQ(player.m_Controller->GetPendingEventCount(), 0);
}

TEST(AnimationController, TwoTracksBlendByTheirWeights)
{
    SPlayer player;
    player.m_Controller->SetTrackAnimationSet(1, player.m_Controller->GetAnimationSet(1));
    player.m_Controller->SetTrackEnable(1, true);
    player.m_Controller->SetTrackWeight(0, 3.0f);
    // Track 1 keeps its default weight of 1. The result is the weighted mean (3 * 0 + 1 * 2) / (3
    // + 1) = 0.5.
    player.m_Controller->AdvanceTime(2.0);
    // Still (0) at weight 3 and far (2) at weight 1.
    EXPECT_NEAR(player.m_Bone.m[3][0], 0.5f, 1e-5);
}

TEST(AnimationController, AFrameNoTrackMovesKeepsItsMatrix)
{
    SPlayer player;
    // "still" has y = 0, so a write by track 0 would replace the 7.
    player.m_Bone.m[3][1] = 7.0f;
    player.m_Controller->SetTrackEnable(0, false);
    player.m_Controller->AdvanceTime(1.0);
    EXPECT_EQ(player.m_Bone.m[3][1], 7.0f);
}

TEST(AnimationController, AddingASourceGrowsTheControllerByAClone)
{
    SPlayer player;
    const SAnimationSource source{"walk", {Slide("walk", 1.0, 1.0f), Slide("run", 1.0, 2.0f)}};
    // Kept only to compare addresses; the controller behind it is replaced by the next call.
    CAnimationController* before = player.m_Controller.get();
    ASSERT_TRUE(AddAnimationSource(player.m_Controller, source));
    EXPECT_NE(player.m_Controller.get(), before);
    // The first controller was full with two sets, so taking two more needs a larger one. The
    // number of tracks stays.
    EXPECT_EQ(player.m_Controller->GetNumAnimationSets(), 4);
    EXPECT_EQ(player.m_Controller->GetMaxNumTracks(), 2);
    // The same set object is shared, not copied.
    EXPECT_EQ(player.m_Controller->GetAnimationSetByName("run"), source.m_Sets[1]);
    // The clone writes the same outputs.
    player.m_Controller->SetTrackAnimationSet(0, player.m_Controller->GetAnimationSetByName("run"));
    player.m_Controller->AdvanceTime(0.5);
    // Half of the period of 1 gives half of the distance of 2.
    EXPECT_NEAR(player.m_Bone.m[3][0], 1.0f, 1e-5);
    // A set registered twice is refused; the ones before stay.
    EXPECT_FALSE(AddAnimationSource(player.m_Controller, source));
    EXPECT_EQ(player.m_Controller->GetNumAnimationSets(), 4);
}

TEST(AnimationController, TracksAndEventsOutOfRangeAreRefused)
{
    // No outputs, no sets, two tracks and one event, so the valid tracks are 0 and 1.
    CAnimationController controller(0, 0, 2, 1);
    EXPECT_FALSE(controller.SetTrackWeight(2, 1.0f));
    EXPECT_FALSE(controller.SetTrackWeight(-1, 1.0f));
    EXPECT_EQ(controller.GetTrackAnimationSet(5), nullptr);
    EXPECT_EQ(controller.GetAnimationSet(0), nullptr);
    EXPECT_FALSE(controller.RegisterAnimationSet(Slide("none", 1.0, 1.0f)));
    EXPECT_TRUE(controller.KeyTrackSpeed(0, 0.0f, 0.0, 1.0));
    // The speed key holds the only event place, and no time has passed to free it.
    EXPECT_FALSE(controller.KeyTrackWeight(0, 0.0f, 0.0, 1.0));
}
