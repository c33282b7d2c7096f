// The graphics object after a device loss: the per-frame check, the explicit
// reset, the registry of owners of default-pool resources and the
// video-memory report.

#include "graphics/graphics.h"

#include "graphics/shadow_map.h"

#include "graphics/2d_object.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics_settings.h"
#include "graphics/lost_device_interface.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "platform/log.h"

#include <algorithm>

// Carries the graphics object through a device loss and through changes of mode or window size.
// CheckDevice and Reset run the same sequence: ReleaseDefaultPool, the device's own reset, and
// RecreateDefaultPool only once that reset has succeeded. The effects, the shadow map, the object
// types and the registered interfaces take part in both halves, so each release is answered by a
// re-creation. m_PresentParameters holds the mode that a later retry uses. ChangeScreenSize brings
// the screen camera and the 2-D trees to the new size before it goes through Reset.
void CGraphics::RegisterLostDeviceInterface(CLostDeviceInterface* object)
{
    m_LostDeviceInterfaces.push_back(object);
}

void CGraphics::UnregisterLostDeviceInterface(CLostDeviceInterface* object)
{
    // Only the first match goes, so an object registered twice stays registered once; an object
    // that is not in the list is ignored.
    const auto found = std::find(m_LostDeviceInterfaces.begin(), m_LostDeviceInterfaces.end(), object);
    if (found != m_LostDeviceInterfaces.end())
        m_LostDeviceInterfaces.erase(found);
}

// Fonts join the order with the issue that builds them.
void CGraphics::ReleaseDefaultPool()
{
    // By the Direct3D 9 rule for the default pool, a reset fails while such a resource is still
    // held, so the owners let go here before either caller resets the device.
    m_EffectHandler->OnLostDevice();
    if (m_ShadowMap->IsSupported())
        m_ShadowMap->ReleaseShadow();
    m_Types->GetSpriteTypes().ForEach([](C2dObjectType* type) { type->OnDeviceLost(); });
    m_Types->Get3dTypes().ForEach([](C3dObjectType* type) { type->OnDeviceLost(); });
    // A copy: an interface may unregister itself or another meanwhile.
    const std::vector<CLostDeviceInterface*> interfaces = m_LostDeviceInterfaces;
    for (CLostDeviceInterface* object : interfaces)
        object->OnDeviceLost();
}

void CGraphics::RecreateDefaultPool()
{
    m_EffectHandler->OnResetDevice();
    if (m_ShadowMap->IsSupported())
        m_ShadowMap->CreateShadow();
    SetDefaultStates();
    m_Types->GetSpriteTypes().ForEach([](C2dObjectType* type) { type->OnDeviceReset(); });
    m_Types->Get3dTypes().ForEach([](C3dObjectType* type) { type->OnDeviceReset(); });
    const std::vector<CLostDeviceInterface*> interfaces = m_LostDeviceInterfaces;
    for (CLostDeviceInterface* object : interfaces)
        object->OnDeviceReset();
    m_DeviceReady = true;
    // Set a second time because the owners called above may have changed device states while they
    // re-created their resources.
    SetDefaultStates();
}

bool CGraphics::CheckDevice()
{
    if (!m_Device)
        return false;
    const int result = m_Device->TestCooperativeLevel();
    if (result == DEVICE_OK)
    {
        m_DeviceReady = true;
        return true;
    }
    if (m_DeviceReady)
    {
        // The first lost frame: give the system time to settle.
        if (m_Sleep && m_Device->GetLossPause() > 0)
            m_Sleep(m_Device->GetLossPause());
        m_DeviceReady = false;
        return false;
    }
    // A device that is lost but cannot be reset yet is left alone; the next call asks again.
    if (result != DEVICE_NOT_RESET)
        return false;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Used video memory before alt tab: " << GetVideoMemoryReport() << std::flush;
    ReleaseDefaultPool();
    // A failure leaves m_DeviceReady false, so the next call that gets DEVICE_NOT_RESET releases
    // and resets once more.
    if (m_Device->Reset(m_PresentParameters) != DEVICE_OK)
        return false;
    RecreateDefaultPool();
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Used video memory after alt tab: " << GetVideoMemoryReport() << std::flush;
    // False even after a successful reset: this frame is skipped, and the next call draws once
    // TestCooperativeLevel answers DEVICE_OK.
    return false;
}

bool CGraphics::Reset(int width, int height, int refreshRate, bool fullScreen)
{
    if (!m_Device)
        return false;
    ReleaseDefaultPool();
    SPresentParameters parameters = m_PresentParameters;
    if (fullScreen)
    {
        parameters.m_Windowed = false;
        parameters.m_BackBufferWidth = width;
        parameters.m_BackBufferHeight = height;
        parameters.m_FullScreenRefreshRate = refreshRate;
    }
    else
    {
        parameters.m_Windowed = true;
        parameters.m_FullScreenRefreshRate = 0;
    }
    parameters.m_PresentationInterval = m_Settings.IsVerticalSync() ? 1 : 0;
    // Stored before the result is known, so after a failure CheckDevice retries with the new mode
    // and not the old one.
    m_PresentParameters = parameters;
    const int result = m_Device->Reset(parameters);
    if (result != DEVICE_OK)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Reset failed.  HRESULT: " << result << "   "
                                           << GetDeviceResultText(result) << std::endl;
        return false;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Reset occurred." << std::endl;
    // Changed only after success, since ChangeScreenSize refuses to work while this flag is set.
    m_FullScreen = fullScreen;
    RecreateDefaultPool();
    return true;
}

bool CGraphics::ChangeScreenSize(int width, int height)
{
    // The 2-D objects keep the screen's size in 16 bits.
    constexpr int LARGEST_SIDE = 0xFFFF;
    if (!m_Device || m_FullScreen || width <= 0 || height <= 0 || width > LARGEST_SIDE || height > LARGEST_SIDE ||
        (width == m_ScreenWidth && height == m_ScreenHeight))
        return false;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Screen size " << m_ScreenWidth << "x" << m_ScreenHeight << " becomes "
                                     << width << "x" << height << std::endl;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_ScreenCamera->SetViewport(
        {0, 0, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height), 0.0f, 1.0f});
    Follow2dScreenSize(*m_BaseRoot, width, height);
    Follow2dScreenSize(*m_TopRoot, width, height);
    // A windowed reset keeps the back buffer's size: it is set here.
    m_PresentParameters.m_BackBufferWidth = width;
    m_PresentParameters.m_BackBufferHeight = height;
    Reset(width, height, 0, false);
    return true;
}

void CGraphics::Follow2dScreenSize(CGraphicalObject& object, int width, int height)
{
    if (auto* flat = dynamic_cast<C2dObject*>(&object))
        flat->FollowScreenSize(width, height);
    // Children are visited even under an object that is no C2dObject, so a flat object below it
    // still follows the screen.
    for (CGraphicalObject* child = object.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        Follow2dScreenSize(*child, width, height);
}

std::string CGraphics::GetVideoMemoryReport() const
{
    // The device keeps no resource-manager statistics.
    return "\n\tNeed to select debug runtime to be able to see used memory.\n";
}
