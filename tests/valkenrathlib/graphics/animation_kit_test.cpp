// The per-frame driver of the animated actors: order, callback and actors
// that come and go while it advances.

#include "graphics/animation_kit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
// Each step adds its time to m_Time and its name to the trace, so the trace spells the order in
// which actors were stepped. The trace is held by reference, so the string must be declared before
// the actors that write to it.
class CCountingActor : public CAnimatedActor
{
public:
    CCountingActor(std::string name, std::string& trace) : m_Name(std::move(name)), m_Trace(trace) {}
    void AdvanceAnimation(float elapsed) override
    {
        m_Time += elapsed;
        m_Trace += m_Name;
    }
    std::string m_Name;
    std::string& m_Trace;
    float m_Time = 0.0f;
};
} // namespace

TEST(AnimationKit, TheInstalledUpdateTakesEachActorsStepInTheOrderAdded)
{
    std::string trace;
    CAnimationKit kit;
    CCountingActor b("b", trace);
    CCountingActor a("a", trace);
    kit.Add(&b);
    kit.Add(&a);
    // Adding b again changes nothing: it keeps its first place and is stepped once per advance, so
    // the trace reads "ba" and the count stays 2.
    kit.Add(&b);
    kit.Advance(0.0f);
    EXPECT_EQ(trace, "ba") << "without an update every actor steps alone";
    trace.clear();
    kit.SetActorUpdate([&trace](CAnimatedActor& actor, float elapsed) {
        trace += static_cast<CCountingActor&>(actor).m_Name == "a" ? "A" : "B";
        actor.AdvanceAnimation(elapsed);
    });
    kit.Advance(0.25f);
    // The callback writes a capital before it steps the actor. A kit that also stepped the actors
    // itself would leave extra small letters here.
    EXPECT_EQ(trace, "BbAa");
    EXPECT_EQ(a.m_Time, 0.25f);
    EXPECT_EQ(kit.GetActorCount(), 2);
}

TEST(AnimationKit, ActorsMayLeaveWhileTheKitAdvances)
{
    std::string trace;
    CAnimationKit kit;
    CCountingActor first("1", trace);
    auto second = std::make_unique<CCountingActor>("2", trace);
    CCountingActor third("3", trace);
    CCountingActor late("4", trace);
    kit.Add(&first);
    kit.Add(second.get());
    kit.Add(&third);
    kit.SetActorUpdate([&](CAnimatedActor& actor, float elapsed) {
        if (&actor == &first)
        {
            // This destroys an actor the kit still has to visit in this pass, so its entry must be
            // dropped before the loop reaches it. The late actor waits for the next pass: "13"
            // first, then "134".
            second.reset();
            kit.Add(&late);
        }
        actor.AdvanceAnimation(elapsed);
    });
    kit.Advance(1.0f);
    EXPECT_EQ(trace, "13");
    kit.Advance(1.0f);
    EXPECT_EQ(trace, "13134");
    EXPECT_EQ(kit.GetActorCount(), 3);
}

TEST(AnimationKit, AnActorOutlivingItsKitIsLetGo)
{
    std::string trace;
    CCountingActor actor("x", trace);
    {
        // The inner scope ends the kit before the actor, whose pointer back to the kit must then
        // be cleared.
        CAnimationKit kit;
        kit.Add(&actor);
        EXPECT_EQ(actor.GetKit(), &kit);
    }
    EXPECT_EQ(actor.GetKit(), nullptr);
}
