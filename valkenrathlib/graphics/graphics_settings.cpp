// The graphics options of the settings file and the start-up check of the adapter.

#include "graphics/graphics_settings.h"

#include "files/settings_values.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "persistence/writer.h"
#include "platform/log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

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

namespace
{
CAdapterProbe* g_AdapterProbe = nullptr;
std::array<SMultiSampleEntry, CGraphicsSettings::MULTISAMPLE_ENTRIES> g_MultiSampleTable;

const char* const ONE_ADAPTER_FAILURE = "Failed to create a graphics device.\nExiting.";
const char* const MANY_ADAPTERS_HINT =
    "This might be because you have more than one screen/graphics card.\nYou could try to write adapter=1 in the "
    "settings.txt file.";

std::vector<std::string> GraphicsSdlDisplayNames()
{
    // Before the video subsystem runs there is the one display the window will open on.
    std::vector<std::string> names;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return {""};
    const int displays = SDL_GetNumVideoDisplays();
    for (int i = 0; i < displays; ++i)
    {
        const char* name = SDL_GetDisplayName(i);
        names.emplace_back(name != nullptr ? name : "");
    }
    if (names.empty())
        names.emplace_back("");
    return names;
}
} // namespace

CAdapterProbe::~CAdapterProbe() = default;

void CGraphicsSettings::SetAdapterProbe(CAdapterProbe* probe) { g_AdapterProbe = probe; }

CAdapterProbe* CGraphicsSettings::GetAdapterProbe() { return g_AdapterProbe; }

std::array<SMultiSampleEntry, CGraphicsSettings::MULTISAMPLE_ENTRIES>& CGraphicsSettings::GetMultiSampleTable()
{
    if (g_MultiSampleTable[0].m_Type == 0)
        ResetMultiSampleTable();
    return g_MultiSampleTable;
}

void CGraphicsSettings::ResetMultiSampleTable()
{
    for (int i = 0; i < MULTISAMPLE_ENTRIES; ++i)
        g_MultiSampleTable[static_cast<std::size_t>(i)] = {i + 2, false, 0};
}

bool CGraphicsSettings::IsMultiSampleSupported(int samples)
{
    if (samples < 2 || samples > 16)
        return false;
    return GetMultiSampleTable()[static_cast<std::size_t>(samples - 2)].m_Supported;
}

void CGraphicsSettings::DetectAdapter()
{
    m_VideoMemory = DETECTED_VIDEO_MEMORY;
    CAdapterProbe* probe = g_AdapterProbe;
    const std::vector<std::string> names = probe ? probe->GetAdapterNames() : GraphicsSdlDisplayNames();
    const int adapters = names.empty() ? 1 : static_cast<int>(names.size());
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Graphic Adapters: " << std::endl;
    if (probe || SDL_WasInit(SDL_INIT_VIDEO) != 0)
        for (std::size_t i = 0; i < names.size(); ++i)
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "\t" << i << ": " << names[i] << std::endl;
    if (static_cast<unsigned>(m_Adapter) >= static_cast<unsigned>(adapters))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Error in settings.txt. \"adapter\" has an invalid value. Setting it to 0."
                                         << std::endl;
        m_Adapter = 0;
    }
    if (m_AnisotropicFiltering < 0)
        m_AnisotropicFiltering = 0;
    if (probe == nullptr || RunDetection(*probe))
        return;
    // No device can be made: the program cannot run, and says so.
    std::string text = ONE_ADAPTER_FAILURE;
    if (adapters >= 2)
        text = std::string("Failed to create a graphics device.\n") + MANY_ADAPTERS_HINT;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Error", text.c_str(), nullptr);
    std::exit(1);
}

bool CGraphicsSettings::RunDetection(CAdapterProbe& probe)
{
    const int adapters = static_cast<int>(probe.GetAdapterNames().size());
    const int tested = m_DebugMonitor ? 1 : m_Adapter;
    SAdapterReport report;
    const bool created = probe.CreateTestContext(tested, report);

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Checking for multi-sampling support:" << std::endl;
    auto& table = GetMultiSampleTable();
    int highest = 0;
    for (SMultiSampleEntry& entry : table)
    {
        const bool supported = created && std::find(report.m_SampleCounts.begin(), report.m_SampleCounts.end(),
                                                    entry.m_Type) != report.m_SampleCounts.end();
        entry.m_Supported = supported;
        entry.m_MaxQuality = 0;
        if (supported)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "\t" << entry.m_Type << " samples supported." << std::endl;
            highest = entry.m_Type;
        }
        else if (entry.m_Type == m_MultiSampling)
        {
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << "\t" << entry.m_Type
                                             << " samples NOT supported, yet set as option. Changing to 2 samples."
                                             << std::endl;
            m_MultiSampling = 2;
        }
    }
    if (highest < m_MultiSampling)
        m_MultiSampling = highest;

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Using Adapter [" << tested << "]:" << std::endl;
    if (!created)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE)
            << "Failed to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING]... trying software." << std::endl;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Failed to create a device." << std::endl;
        if (adapters >= 2)
            LOG(LOG_CATEGORY_KERNEL_RELEASE) << MANY_ADAPTERS_HINT << std::endl;
        return false;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Succeeded to create a device [D3DCREATE_HARDWARE_VERTEXPROCESSING]."
                                     << std::endl;
    m_VertexProcessing = HARDWARE_VERTEX_PROCESSING;

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Graphics device: " << report.m_Renderer << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Graphics driver: " << report.m_Vendor << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << " Driver version: " << report.m_Driver << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "\n\n\nDumping all gfx info:\n"
                                     << "Renderer:\t" << report.m_Renderer << "\n"
                                     << "Vendor:\t" << report.m_Vendor << "\n"
                                     << "DriverVersion:\t" << report.m_Driver << "\n\n"
                                     << std::endl;
    const bool instancing = report.m_Instancing || report.m_VertexShaderVersion >= 0x300;
    if (instancing)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Instancing supported.\n" << std::endl;

    SetAdapterCapabilities(report.m_TransformAndLighting, report.m_MaxAnisotropy, report.m_VertexShaderVersion,
                           report.m_PixelShaderVersion, instancing);
    if (m_AnisotropicFiltering < 0)
        m_AnisotropicFiltering = 0;

    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Video memory amount: " << m_VideoMemory << "MB" << std::endl;
    if (m_TransformAndLighting)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Support for T&L found." << std::endl;
    else
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "No support for T&L!  This will have a huge impact on performance..."
                                         << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "MaxSimultaneousTextures: " << report.m_MaxSimultaneousTextures << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "MaxVertexBlendMatrices: " << report.m_MaxVertexBlendMatrices << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "MaxVertexBlendMatrixIndex: " << report.m_MaxVertexBlendMatrixIndex
                                     << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "MaxSimultaneousTextures: " << report.m_MaxSimultaneousTextures << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "MaxTextureBlendStages: " << report.m_MaxTextureBlendStages << std::endl;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Support for Anisotropic filtering " << (m_MaxAnisotropy == 0 ? " not " : "")
                                     << "found." << std::endl;
    if (m_MaxAnisotropy > 0)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "\tMax Anisotropic filtering: " << m_MaxAnisotropy << std::endl;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "\tAnisotropic filtering set to: " << m_AnisotropicFiltering
                                         << std::endl;
    }
    if (m_VertexShaderVersion == 0)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Vertex Shader not supported!" << std::endl;
    else
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Vertex Shader version: " << (m_VertexShaderVersion >> 8) << "."
                                         << (m_VertexShaderVersion & 0xFF) << std::endl;
    if (m_PixelShaderVersion == 0)
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Pixel Shader not supported!" << std::endl;
    else
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Pixel Shader version: " << (m_PixelShaderVersion >> 8) << "."
                                         << (m_PixelShaderVersion & 0xFF) << std::endl;
    return true;
}

void CGraphicsSettings::EnumerateDisplayModes(CAdapterProbe& probe) { EnumerateDisplayModes(probe.GetDisplayModes(0)); }

void CGraphicsSettings::EnumerateDisplayModes(const std::vector<CAdapterProbe::SMode>& modes)
{
    for (const CAdapterProbe::SMode& mode : modes)
    {
        if (mode.m_Width < 1024 || mode.m_Height < 720)
            continue;
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Usable res: " << mode.m_Width << " " << mode.m_Height << " "
                                         << mode.m_RefreshRate << std::endl;
        AddDisplayMode(mode.m_Width, mode.m_RefreshRate, mode.m_Height);
    }
}

namespace
{
int GraphicsLowestRate(const CGraphicsSettings::SDisplayMode& mode)
{
    int lowest = 1000;
    for (int rate : mode.m_RefreshRates)
        if (rate < lowest)
            lowest = rate;
    return lowest == 1000 ? CGraphicsSettings::DEFAULT_REFRESH_RATE : lowest;
}

// The entry among the candidates whose side is nearest to the wanted one:
// the first strictly smaller difference wins, from a bound of 10000.
const CGraphicsSettings::SDisplayMode* GraphicsNearest(const std::vector<const CGraphicsSettings::SDisplayMode*>& modes,
                                                       bool byWidth, int wanted)
{
    const CGraphicsSettings::SDisplayMode* best = nullptr;
    int bestDifference = 10000;
    for (const CGraphicsSettings::SDisplayMode* mode : modes)
    {
        const int difference = std::abs((byWidth ? mode->m_Width : mode->m_Height) - wanted);
        if (difference < bestDifference)
        {
            bestDifference = difference;
            best = mode;
        }
    }
    return best;
}
} // namespace

void CGraphicsSettings::FindUsableResolution(int width, int height, bool lowestRefresh, int& usedWidth,
                                             int& usedHeight)
{
    auto chooseRate = [&](const SDisplayMode& mode) {
        if (lowestRefresh)
            m_RefreshRate = GraphicsLowestRate(mode);
        else
            SnapRefreshRate(mode);
    };
    for (const SDisplayMode& mode : m_DisplayModes)
        if (mode.m_Width == width && mode.m_Height == height)
        {
            chooseRate(mode);
            usedWidth = width;
            usedHeight = height;
            return;
        }
    usedWidth = width;
    usedHeight = height;
    if (!m_FullScreen)
        return;
    std::vector<const SDisplayMode*> sameHeight;
    std::vector<const SDisplayMode*> sameWidth;
    for (const SDisplayMode& mode : m_DisplayModes)
    {
        if (mode.m_Height == height)
            sameHeight.push_back(&mode);
        if (mode.m_Width == width)
            sameWidth.push_back(&mode);
    }
    const SDisplayMode* chosen = nullptr;
    if (!sameHeight.empty())
        chosen = GraphicsNearest(sameHeight, true, width);
    else if (!sameWidth.empty())
        chosen = GraphicsNearest(sameWidth, false, height);
    if (chosen == nullptr)
    {
        // No mode near enough: the smallest supported size, which every screen offers.
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The resolution \"" << width << "x" << height
                                           << "\" (or something similar) isn't supported by your screen. Please "
                                              "change resolution in settings.txt."
                                           << std::endl;
        usedWidth = MIN_WIDTH;
        usedHeight = MIN_HEIGHT;
        return;
    }
    chooseRate(*chosen);
    usedWidth = chosen->m_Width;
    usedHeight = chosen->m_Height;
}

void CGraphicsSettings::ChooseRefreshRate()
{
    if (m_RefreshRate != 0)
        return;
    for (const SDisplayMode& mode : m_DisplayModes)
        if (mode.m_Height == m_Height)
        {
            m_RefreshRate = GraphicsLowestRate(mode);
            if (m_RefreshRate == 0)
                m_RefreshRate = DEFAULT_REFRESH_RATE;
            return;
        }
}

void CGraphicsSettings::SnapRefreshRate(const SDisplayMode& mode)
{
    if (m_RefreshRate == 0)
        return;
    int best = m_RefreshRate;
    int bestDifference = 100000;
    for (int rate : mode.m_RefreshRates)
    {
        const int difference = std::abs(rate - m_RefreshRate);
        if (difference < bestDifference)
        {
            bestDifference = difference;
            best = rate;
        }
    }
    m_RefreshRate = best;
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
