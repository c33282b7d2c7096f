#pragma once
// CAnimationDriver: the program's side of the animated-actor kit. The
// application makes it while it is built and deletes it last; the map frame
// calls AdvanceActors once before the map is drawn, which moves every actor
// on by the real seconds since the previous frame: the graphics object's
// animation kit takes the step, through the driver's update of each actor:
// the instance's visibility from its owner object, the owner's preparation
// (its placement of this frame), then the instance's own step.

#include <memory>

class CAnimatedActor;
class CClock;
class CSystem;

class CAnimationDriver
{
public:
    // Takes a timer from the system and starts it.
    explicit CAnimationDriver(CSystem& system);
    // The kit is shut down before the timer goes.
    ~CAnimationDriver();
    CAnimationDriver(const CAnimationDriver&) = delete;
    CAnimationDriver& operator=(const CAnimationDriver&) = delete;

    // The driver the map frame advances, or null.
    static CAnimationDriver* GetInstance();

    // The seconds since the previous advance, handed to the actors and
    // answered; the first advance takes its previous time in the same call,
    // so it moves them by about nothing.
    double AdvanceActors();
    double GetStartTime() const { return m_StartTime; }
    // The update the driver installs in the kit at its first advance. An
    // instance of an actor object is visible when its owner is drawable, and
    // the owner places it before it steps; any other actor only steps.
    static void UpdateActor(CAnimatedActor& actor, float elapsed);
    double GetLastStep() const { return m_LastStep; }

private:
    std::unique_ptr<CClock> m_Timer;
    double m_StartTime = 0.0;
    double m_PreviousTime = 0.0;
    bool m_Advanced = false;
    double m_LastStep = 0.0;
};
