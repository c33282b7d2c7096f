// The application's stand-ins for graphics and sound.

#include "platform/application_services.h"

#include "graphics/graphics.h"
#include "platform/clock.h"
#include "platform/system.h"
#include "sound/music.h"
#include "sound/sound.h"

CFrameServices::CFrameServices(CSystem& system) : m_Clock(system.CreateClock())
{
    // The system may give no clock; the null clock then takes its place, so that Start and GetTime
    // can use m_Clock without a check.
    if (!m_Clock)
        m_Clock = std::make_unique<CNullClock>();
    m_Clock->Start();
}

CFrameServices::~CFrameServices() = default;

bool CFrameServices::IsGraphicsDeviceLost()
{
    // With no graphics object the device does not count as lost, so a run without graphics is
    // spared the loop's 100 ms sleep.
    const CGraphics* graphics = CGraphics::Get();
    return graphics != nullptr && !graphics->IsDeviceReady();
}
void CFrameServices::SetEffectsVolume(float volume) { CSound::GetInstance()->SetEffectsVolume(volume); }
void CFrameServices::SetMusicVolume(float volume) { CMusic::GetInstance()->SetVolume(volume); }
void CFrameServices::UpdateSound(double time) { CSound::GetInstance()->Update(static_cast<float>(time)); }
double CFrameServices::GetTime() { return m_Clock->GetTime(); }
