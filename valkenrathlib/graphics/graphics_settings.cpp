// The graphics options of the settings file and the start-up check of the adapter.

#include "graphics/graphics_settings.h"

#include "files/settings_values.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <SDL.h>

namespace
{
const char* const WIDTH_RAISED = "Resolution width to low. Setting it to 1024.";
const char* const HEIGHT_RAISED = "Resolution height to low. Setting it to 768.";
} // namespace

CGraphicsSettings::CGraphicsSettings()
{
    int width = 0;
    int height = 0;
    // Without a running video subsystem the desktop is unknown; the smallest
    // supported size is then taken without comment.
    if (GetDesktopSize(width, height))
        SetSize(width, height);
}

CGraphicsSettings::CGraphicsSettings(int desktopWidth, int desktopHeight)
{
    SetSize(desktopWidth, desktopHeight);
}

bool CGraphicsSettings::GetDesktopSize(int& width, int& height)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return false;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return false;
    width = mode.w;
    height = mode.h;
    return true;
}

void CGraphicsSettings::SetWidth(int width)
{
    if (width < MIN_WIDTH)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << WIDTH_RAISED << std::endl;
        width = MIN_WIDTH;
    }
    m_Width = width > MAX_SIZE ? MAX_SIZE : width;
}

void CGraphicsSettings::SetHeight(int height)
{
    if (height < MIN_HEIGHT)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << HEIGHT_RAISED << std::endl;
        height = MIN_HEIGHT;
    }
    m_Height = height > MAX_SIZE ? MAX_SIZE : height;
}

void CGraphicsSettings::SetSize(int width, int height)
{
    SetWidth(width);
    SetHeight(height);
}

void CGraphicsSettings::SetRefreshRate(int rate)
{
    // 0 asks the device to choose a rate.
    m_RefreshRate = ClampSetting(rate, 0, MAX_REFRESH_RATE);
}

int CGraphicsSettings::NormaliseShadowSize(int size)
{
    if (size < 1)
        return MIN_SHADOW_SIZE;
    if (size > MAX_SHADOW_SIZE)
        return MAX_SHADOW_SIZE;
    int power = 1;
    while (power < size)
        power *= 2;
    return power;
}

void CGraphicsSettings::SetShadowSize(int size)
{
    m_ShadowSize = NormaliseShadowSize(size);
}

void CGraphicsSettings::SetMultiSampling(int samples)
{
    m_MultiSampling = ClampSetting(samples, 0, MAX_SAMPLES);
}

void CGraphicsSettings::SetAnisotropicFiltering(int level)
{
    m_AnisotropicFiltering = ClampSetting(level, 0, MAX_ANISOTROPY);
}

void CGraphicsSettings::SetGamma(float gamma)
{
    m_Gamma = ClampSetting(gamma, 0.0f, MAX_GAMMA, DEFAULT_GAMMA);
}

void CGraphicsSettings::SetAdapterCapabilities(bool transformAndLighting, int maxAnisotropy,
                                               std::uint32_t vertexShaderVersion, std::uint32_t pixelShaderVersion,
                                               bool instancing)
{
    m_TransformAndLighting = transformAndLighting;
    m_MaxAnisotropy = maxAnisotropy;
    m_VertexShaderVersion = vertexShaderVersion & 0xFFFF;
    m_PixelShaderVersion = pixelShaderVersion & 0xFFFF;
    m_Instancing = instancing;
    if (m_AnisotropicFiltering > m_MaxAnisotropy)
        m_AnisotropicFiltering = m_MaxAnisotropy < 0 ? 0 : m_MaxAnisotropy;
}

void CGraphicsSettings::WriteMembers(CWriter& writer) const
{
    writer.WriteSize(m_Width, m_Height);
    writer.WriteInt(TOKEN_refreshRate, m_RefreshRate);
    writer.WriteBool(TOKEN_fullScreen, m_FullScreen);
    writer.WriteBool(TOKEN_shadows, m_Shadows);
    writer.WriteInt(TOKEN_shadowSize, m_ShadowSize);
    writer.WriteInt(TOKEN_multi_sampling, m_MultiSampling);
    writer.WriteInt(TOKEN_anisotropic_filtering, m_AnisotropicFiltering);
    WriteFloatMember(writer, TOKEN_gamma, m_Gamma);
    if (m_Adapter != 0)
        writer.WriteInt(TOKEN_adapter, m_Adapter);
    if (!m_VerticalSync)
        writer.WriteBool(TOKEN_vsync, false);
    if (m_DebugMonitor && m_Adapter == 0)
        writer.WriteBool(TOKEN_debugmonitor, true);
}

bool CGraphicsSettings::ReadMember(CReader& reader, int token)
{
    int number = 0;
    float decimal = 0.0f;
    bool flag = false;
    switch (token)
    {
    case TOKEN_size:
    {
        int width = 0;
        int height = 0;
        if (reader.ReadPoint(width, height))
            SetSize(width, height);
        return true;
    }
    case TOKEN_fullScreen: reader.ReadBool(m_FullScreen); return true;
    case TOKEN_refreshRate:
        if (reader.ReadInt(number))
            SetRefreshRate(number);
        return true;
    case TOKEN_shadows: reader.ReadBool(m_Shadows); return true;
    case TOKEN_gamma:
        if (reader.ReadFloat(decimal))
            SetGamma(decimal);
        return true;
    case TOKEN_vsync: reader.ReadBool(m_VerticalSync); return true;
    case TOKEN_debugmonitor: reader.ReadBool(m_DebugMonitor); return true;
    // Corrected by DetectAdapter once the displays are known.
    case TOKEN_adapter: reader.ReadInt(m_Adapter); return true;
    case TOKEN_shadowSize:
        if (reader.ReadInt(number))
            SetShadowSize(number);
        return true;
    case TOKEN_anisotropic_filtering:
        if (reader.ReadInt(number))
            SetAnisotropicFiltering(number);
        return true;
    case TOKEN_multi_sampling:
        if (reader.ReadInt(number))
            SetMultiSampling(number);
        return true;
    // Keys of older versions: read, so that a bad value is still reported, and dropped.
    case TOKEN_firstRun:
    case TOKEN_anti_alias_geometry:
    case TOKEN_dynamic_lights: reader.ReadBool(flag); return true;
    case TOKEN_userAnisotropy:
    case TOKEN_multisampling:
    case TOKEN_anisotropicFiltering: reader.ReadInt(number); return true;
    default: return false;
    }
}

void CGraphicsSettings::DetectAdapter()
{
    m_VideoMemory = DETECTED_VIDEO_MEMORY;

    // The displays stand for the adapters; before the video subsystem runs
    // there is the one display the window will open on.
    int adapters = 1;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Graphic Adapters: " << std::endl;
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
    {
        const int displays = SDL_GetNumVideoDisplays();
        adapters = displays > 0 ? displays : 1;
        for (int i = 0; i < displays; ++i)
        {
            const char* name = SDL_GetDisplayName(i);
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "\t" << i << ": " << (name != nullptr ? name : "") << std::endl;
        }
    }
    if (static_cast<unsigned>(m_Adapter) >= static_cast<unsigned>(adapters))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Error in settings.txt. \"adapter\" has an invalid value. Setting it to 0."
                                         << std::endl;
        m_Adapter = 0;
    }
    if (m_AnisotropicFiltering < 0)
        m_AnisotropicFiltering = 0;
}

void CGraphicsSettings::AddDisplayMode(int width, int refreshRate, int height)
{
    for (SDisplayMode& mode : m_DisplayModes)
        if (mode.m_Width == width && mode.m_Height == height)
        {
            mode.m_RefreshRates.push_back(refreshRate);
            return;
        }
    m_DisplayModes.push_back({width, height, {refreshRate}});
}
