#pragma once
// The player's graphics options, kept as the "graphics" block of the settings
// file, and what start-up learns about the screen and the adapter. The graphics
// device reads them when it creates itself.

#include "persistence/persistent.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What a test context on an adapter tells: the GL renderer and driver in
// place of the adapter's identifier, the capabilities, and the sample counts
// the adapter offers for multisampling.
struct SAdapterReport
{
    std::string m_Renderer;
    std::string m_Vendor;
    std::string m_Driver;
    bool m_TransformAndLighting = false;
    int m_MaxAnisotropy = 0;
    std::uint32_t m_VertexShaderVersion = 0;
    std::uint32_t m_PixelShaderVersion = 0;
    bool m_Instancing = false;
    int m_MaxSimultaneousTextures = 0;
    int m_MaxTextureBlendStages = 0;
    int m_MaxVertexBlendMatrices = 0;
    int m_MaxVertexBlendMatrixIndex = 0;
    std::vector<int> m_SampleCounts;
};

// The adapters as the detection sees them: the displays, and a hidden window
// with a GL 3.3 context made on one of them to read its capabilities.
class CAdapterProbe
{
public:
    virtual ~CAdapterProbe();
    virtual std::vector<std::string> GetAdapterNames() = 0;
    // False when no context can be made on the adapter.
    virtual bool CreateTestContext(int adapter, SAdapterReport& report) = 0;
    // The display modes of the adapter: width, height, refresh rate.
    struct SMode
    {
        int m_Width = 0;
        int m_Height = 0;
        int m_RefreshRate = 0;
    };
    virtual std::vector<SMode> GetDisplayModes(int adapter) = 0;
};

// One entry of the process's multisample table: the type is the sample count.
struct SMultiSampleEntry
{
    int m_Type = 0;
    bool m_Supported = false;
    int m_MaxQuality = 0;
};

class CGraphicsSettings : public CPersistent
{
public:
    static constexpr int MIN_WIDTH = 1024;
    static constexpr int MIN_HEIGHT = 768;
    // Larger sizes in a settings file are taken for a typing error.
    static constexpr int MAX_SIZE = 16384;
    static constexpr int DEFAULT_REFRESH_RATE = 60;
    static constexpr int MAX_REFRESH_RATE = 1000;
    static constexpr int DEFAULT_SHADOW_SIZE = 2048;
    static constexpr int MIN_SHADOW_SIZE = 256;
    static constexpr int MAX_SHADOW_SIZE = 4096;
    static constexpr int MAX_SAMPLES = 16;
    static constexpr int MAX_ANISOTROPY = 16;
    static constexpr float DEFAULT_GAMMA = 50.0f;
    static constexpr float MAX_GAMMA = 100.0f;
    // The video memory that detection sets; nothing is measured.
    static constexpr int DETECTED_VIDEO_MEMORY = 1342;
    // The vertex-processing flags: hardware and software.
    static constexpr std::uint32_t HARDWARE_VERTEX_PROCESSING = 64;
    static constexpr std::uint32_t SOFTWARE_VERTEX_PROCESSING = 32;

    // A size that the screen offers, with the refresh rates reported for it in
    // the order reported (duplicates kept).
    struct SDisplayMode
    {
        int m_Width = 0;
        int m_Height = 0;
        std::vector<int> m_RefreshRates;
    };

    // The defaults; the size is the desktop's (see GetDesktopSize), raised to
    // at least 1024 x 768 with a log line for each side raised.
    CGraphicsSettings();
    // A desktop of the given size (tests, and callers that know the screen).
    CGraphicsSettings(int desktopWidth, int desktopHeight);

    // size, refreshRate, fullScreen, shadows, shadowSize, multi_sampling,
    // anisotropic_filtering, gamma, then adapter when not 0, vsync=no when
    // vertical sync is off, debugmonitor=yes when it is on and the adapter is 0.
    void WriteMembers(CWriter& writer) const override;
    // The keys above plus some older ones that are read and dropped; every
    // value is range-checked. Any other key is reported as unexpected.
    bool ReadMember(CReader& reader, int token) override;

    // Runs once after the settings file has been read: sets the video memory,
    // lists the displays in the log and corrects an adapter number that names
    // no display (to 0, with a log line) and a negative anisotropy level. With
    // an adapter probe installed (the game installs one; headless tools do
    // not) it then runs the detection below, and when no test context can be
    // made it says so (log and message box) and ends the process with exit
    // code 1.
    virtual void DetectAdapter();
    // The detection on the probe: multisampling support, the test context
    // with its capabilities, their log lines. False when no context could be made.
    bool RunDetection(CAdapterProbe& probe);

    // The probe DetectAdapter uses, or null; not owned.
    static void SetAdapterProbe(CAdapterProbe* probe);
    static CAdapterProbe* GetAdapterProbe();

    // The process's multisample table: 2 to 16 samples, filled by detection.
    static constexpr int MULTISAMPLE_ENTRIES = 15;
    static std::array<SMultiSampleEntry, MULTISAMPLE_ENTRIES>& GetMultiSampleTable();
    // Whether detection found the sample count supported (2 to 16).
    static bool IsMultiSampleSupported(int samples);
    // Clears the table (tests).
    static void ResetMultiSampleTable();

    // The display modes of adapter 0 of at least 1024 x 720, each logged.
    void EnumerateDisplayModes(CAdapterProbe& probe);
    void EnumerateDisplayModes(const std::vector<CAdapterProbe::SMode>& modes);
    // The size to use for the requested one, moving the refresh rate to the
    // chosen mode's (its lowest with lowestRefresh). A full-screen size that
    // no mode shares a width or height with gives 1024 x 768 with a log line.
    void FindUsableResolution(int width, int height, bool lowestRefresh, int& usedWidth, int& usedHeight);
    // Only when the refresh rate is 0: the lowest rate of the first mode of
    // the stored height (60 when none is below 1000 or it is 0).
    void ChooseRefreshRate();
    // The rate of the mode nearest to the stored one (not when it is 0).
    void SnapRefreshRate(const SDisplayMode& mode);

    // The size of the desktop of the first display, or false when it is not
    // known (the video subsystem is not running).
    static bool GetDesktopSize(int& width, int& height);

    // Adds one reported mode: its rate joins the entry of the same size, or a
    // new entry is appended.
    void AddDisplayMode(int width, int refreshRate, int height);
    const std::vector<SDisplayMode>& GetDisplayModes() const { return m_DisplayModes; }

    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }
    // Applies the same limits as reading does.
    void SetSize(int width, int height);
    int GetRefreshRate() const { return m_RefreshRate; }
    void SetRefreshRate(int rate);
    bool IsFullScreen() const { return m_FullScreen; }
    void SetFullScreen(bool fullScreen) { m_FullScreen = fullScreen; }
    bool HasShadows() const { return m_Shadows; }
    void SetShadows(bool shadows) { m_Shadows = shadows; }
    int GetShadowSize() const { return m_ShadowSize; }
    void SetShadowSize(int size);
    int GetMultiSampling() const { return m_MultiSampling; }
    void SetMultiSampling(int samples);
    int GetAnisotropicFiltering() const { return m_AnisotropicFiltering; }
    void SetAnisotropicFiltering(int level);
    float GetGamma() const { return m_Gamma; }
    void SetGamma(float gamma);
    int GetAdapter() const { return m_Adapter; }
    void SetAdapter(int adapter) { m_Adapter = adapter; }
    bool IsVerticalSync() const { return m_VerticalSync; }
    void SetVerticalSync(bool on) { m_VerticalSync = on; }
    bool IsDebugMonitor() const { return m_DebugMonitor; }
    void SetDebugMonitor(bool on) { m_DebugMonitor = on; }

    int GetVideoMemory() const { return m_VideoMemory; }
    std::uint32_t GetVertexProcessing() const { return m_VertexProcessing; }
    void SetVertexProcessing(std::uint32_t flags) { m_VertexProcessing = flags; }
    bool HasTransformAndLighting() const { return m_TransformAndLighting; }
    int GetMaxAnisotropy() const { return m_MaxAnisotropy; }
    std::uint32_t GetVertexShaderVersion() const { return m_VertexShaderVersion; }
    std::uint32_t GetPixelShaderVersion() const { return m_PixelShaderVersion; }
    bool HasInstancing() const { return m_Instancing; }
    // What the device learns about the adapter when it is made.
    void SetAdapterCapabilities(bool transformAndLighting, int maxAnisotropy, std::uint32_t vertexShaderVersion,
                                std::uint32_t pixelShaderVersion, bool instancing);

    // The shadow size rule: below 1 gives 256, above 4096 gives 4096, then up
    // to the next power of two.
    static int NormaliseShadowSize(int size);

private:
    void SetWidth(int width);
    void SetHeight(int height);

    int m_VideoMemory = 0;
    std::vector<SDisplayMode> m_DisplayModes;
    std::uint32_t m_VertexProcessing = 0;
    bool m_TransformAndLighting = false;
    int m_MaxAnisotropy = 0;
    std::uint32_t m_VertexShaderVersion = 0;
    std::uint32_t m_PixelShaderVersion = 0;
    bool m_Instancing = false;
    bool m_VerticalSync = true;
    bool m_DebugMonitor = false;
    int m_Adapter = 0;
    int m_Width = MIN_WIDTH;
    int m_Height = MIN_HEIGHT;
    int m_RefreshRate = DEFAULT_REFRESH_RATE;
    bool m_FullScreen = true;
    int m_AnisotropicFiltering = 0;
    int m_MultiSampling = 0;
    bool m_Shadows = false;
    float m_Gamma = DEFAULT_GAMMA;
    int m_ShadowSize = DEFAULT_SHADOW_SIZE;
};
