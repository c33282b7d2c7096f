#pragma once
// The animation kit's per-frame driver: the live animated actors, kept in the
// order they were added (never by address, so that frames repeat), advanced
// together by the frame's elapsed time. The map advances the kit once a
// frame; an owner may watch every actor after its step through the actor
// update callback (to follow nodes, start the next motion, ...). The rest of
// the kit is the skinned hierarchy (graphics/skinned_hierarchy.h) and the
// two-track controller (graphics/animation_controller.h).

#include <functional>
#include <vector>

class CAnimationKit;

// An actor leaves its kit when it is destroyed.
class CAnimatedActor
{
public:
    CAnimatedActor() = default;
    CAnimatedActor(const CAnimatedActor&) = delete;
    CAnimatedActor& operator=(const CAnimatedActor&) = delete;
    virtual ~CAnimatedActor();
    // Moves the actor's animation on by the elapsed seconds.
    virtual void AdvanceAnimation(float elapsed) = 0;
    CAnimationKit* GetKit() const { return m_Kit; }

private:
    friend class CAnimationKit;
    CAnimationKit* m_Kit = nullptr;
};

class CAnimationKit
{
public:
    using FActorUpdate = std::function<void(CAnimatedActor& actor, float elapsed)>;

    CAnimationKit() = default;
    CAnimationKit(const CAnimationKit&) = delete;
    CAnimationKit& operator=(const CAnimationKit&) = delete;
    // Lets go of its actors.
    ~CAnimationKit();

    // An actor added twice is kept once; an actor of another kit moves here.
    // Actors may be added and removed while the kit advances; an actor added
    // then waits for the next frame.
    void Add(CAnimatedActor* actor);
    void Remove(CAnimatedActor* actor);
    // The program's update of an actor, which takes the actor's step itself
    // (its own work first, then AdvanceAnimation); none: every actor steps alone.
    void SetActorUpdate(FActorUpdate update) { m_ActorUpdate = std::move(update); }
    // Every actor in the order added: the installed update, else its step.
    void Advance(float elapsed);
    int GetActorCount() const;
    bool Contains(const CAnimatedActor* actor) const;

private:
    // Removed entries are null until the advance that walks them is over.
    std::vector<CAnimatedActor*> m_Actors;
    FActorUpdate m_ActorUpdate;
    bool m_Advancing = false;
};
