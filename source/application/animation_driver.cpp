// The animated-actor kit's driver: its timer and the per-frame advance.

#include "application/animation_driver.h"

#include "graphics/actor_kit.h"
#include "graphics/actor_object.h"
#include "graphics/animation_kit.h"
#include "graphics/graphics.h"
#include "platform/clock.h"
#include "platform/system.h"

namespace
{
// Times the animated actors from one registered driver. The constructor starts a timer and
// registers the object here, AdvanceActors measures the seconds since its last call and passes
// them to the animation kit, and UpdateActor is the callback it gives the kit for single actors.
CAnimationDriver* g_pAnimationDriver = nullptr;
} // namespace

CAnimationDriver* CAnimationDriver::GetInstance() { return g_pAnimationDriver; }

CAnimationDriver::CAnimationDriver(CSystem& system) : m_Timer(system.CreateClock())
{
    m_Timer->Start();
    m_StartTime = m_Timer->GetTime();
    g_pAnimationDriver = this;
}

CAnimationDriver::~CAnimationDriver()
{
    // A driver made later has taken the pointer over, and destroying an older one must leave it
    // registered.
    if (g_pAnimationDriver == this)
        g_pAnimationDriver = nullptr;
}

double CAnimationDriver::AdvanceActors()
{
    // Without this first reading the step would run from 0.0, the member's initial value.
    if (!m_Advanced)
    {
        m_PreviousTime = m_Timer->GetTime();
        m_Advanced = true;
    }
    const double now = m_Timer->GetTime();
    m_LastStep = now - m_PreviousTime;
    m_PreviousTime = now;
    if (CGraphics* graphics = CGraphics::Get())
    {
        CAnimationKit& kit = graphics->GetAnimationKit();
        kit.SetActorUpdate(&CAnimationDriver::UpdateActor);
        kit.Advance(static_cast<float>(m_LastStep));
    }
    return m_LastStep;
}

void CAnimationDriver::UpdateActor(CAnimatedActor& actor, float elapsed)
{
    if (auto* instance = dynamic_cast<CKitActorInstance*>(&actor))
        if (auto* owner = static_cast<CActorObject*>(instance->GetUserData()))
        {
            instance->SetVisible(owner->IsDrawable());
            owner->PrepareDraw();
        }
    actor.AdvanceAnimation(elapsed);
}
