#pragma once
// CGraphics: the engine's graphics object, one for the program. It creates
// the device from the graphics settings (the usable resolution, the
// presentation, multisampling, the fall-back to the desktop size), sets the
// fixed-function defaults and the gamma ramp, shows black at once, and owns
// the texture and effect handlers, the object-type tables and the screen
// camera. The 2-D roots, the other cameras, scene lists, shadow map and
// animation library join it with the issues that build them. Engine code without a graphics argument reaches it through Get().

#include "graphics/device/device_types.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CCamera;
class CDevice;
class CEffectHandler;
class CObjectType;
class CObjectTypeTables;
class CReader;
class CGraphicsSettings;
class CTextureHandler;
struct SDL_Window;

class CGraphics
{
public:
    // Makes a device for the parameters on the adapter, or null.
    using FDeviceFactory = std::function<std::unique_ptr<CDevice>(const SPresentParameters& parameters, int adapter)>;

    // The OpenGL device on the window (which has its context current).
    CGraphics(SDL_Window* window, CGraphicsSettings& settings);
    // A device from the factory (tests give a recording one); the window may be null.
    CGraphics(SDL_Window* window, CGraphicsSettings& settings, const FDeviceFactory& factory);
    CGraphics(const CGraphics&) = delete;
    CGraphics& operator=(const CGraphics&) = delete;
    virtual ~CGraphics();

    static CGraphics* Get();

    // The fixed-function defaults: at construction and after each reset.
    void SetDefaultStates();
    // The gamma ramp; 1.0 is neutral, clamped to [0.1, 1.9].
    void SetGamma(float gamma);
    // The ramp SetGamma makes.
    static SGammaRamp MakeGammaRamp(float gamma);
    // The texture-factor stage set-up that tints a draw, and its undoing.
    void BeginTint(std::uint32_t argb, bool modulate, bool textured);
    void EndTint();

    // Null when no device could be made (the log says so).
    CDevice* GetDevice() const { return m_Device.get(); }
    bool HasDevice() const { return m_Device != nullptr; }
    int GetAdapter() const { return m_Adapter; }
    CGraphicsSettings& GetSettings() const { return m_Settings; }
    CTextureHandler& GetTextureHandler() const { return *m_TextureHandler; }
    CEffectHandler& GetEffectHandler() const { return *m_EffectHandler; }
    // The object types read from the definition files.
    CObjectTypeTables& GetTypes() const { return *m_Types; }
    // The camera of the 2-D passes, of the screen's size.
    CCamera& GetScreenCamera() const { return *m_ScreenCamera; }

    // Makes the type of a definition file's type keyword (the reader stands
    // at the keyword, "=" and "{"), the caller owning it, or null: an unknown
    // keyword is reported as unexpected and skipped, and one whose type is
    // not built yet is logged once per file and skipped. The game's graphics
    // object makes its own keywords and passes the others here.
    virtual CObjectType* CreateType(CReader& reader, int token);
    void GetScreenSize(int& width, int& height) const
    {
        width = m_ScreenWidth;
        height = m_ScreenHeight;
    }
    int GetScreenWidth() const { return m_ScreenWidth; }
    int GetScreenHeight() const { return m_ScreenHeight; }
    bool IsFullScreen() const { return m_FullScreen; }
    bool IsWireframe() const { return m_Wireframe; }
    void SetWireframe(bool wireframe) { m_Wireframe = wireframe; }
    float GetFramesPerSecond() const { return m_FramesPerSecond; }
    bool IsDeviceReady() const { return m_DeviceReady; }
    const SPresentParameters& GetPresentParameters() const { return m_PresentParameters; }
    // The colour bits of the display format: red, green, blue, alpha, bytes per pixel.
    int GetRedBits() const { return m_RedBits; }
    int GetGreenBits() const { return m_GreenBits; }
    int GetBlueBits() const { return m_BlueBits; }
    int GetAlphaBits() const { return m_AlphaBits; }
    int GetBytesPerPixel() const { return m_BytesPerPixel; }
    const SRect& GetClipRect() const { return m_ClipRect; }

private:
    void Construct(const FDeviceFactory& factory);
    void ChooseResolution();
    void FillPresentParameters();
    void ChooseMultiSampling();
    void CreateDevice(const FDeviceFactory& factory);
    void ReadColourBits();
    void ShowBlack();

    SDL_Window* m_Window;
    CGraphicsSettings& m_Settings;
    std::unique_ptr<CTextureHandler> m_TextureHandler;
    std::unique_ptr<CEffectHandler> m_EffectHandler;
    std::unique_ptr<CObjectTypeTables> m_Types;
    std::unique_ptr<CCamera> m_ScreenCamera;
    std::unique_ptr<CDevice> m_Device;
    SPresentParameters m_PresentParameters;
    int m_Adapter = 0;
    int m_DesktopWidth = 0;
    int m_DesktopHeight = 0;
    int m_RedBits = 0;
    int m_GreenBits = 0;
    int m_BlueBits = 0;
    int m_AlphaBits = 0;
    int m_BytesPerPixel = 0;
    float m_FramesPerSecond = 0.0f;
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    bool m_FullScreen = false;
    bool m_Wireframe = false;
    bool m_DeviceReady = true;
    SRect m_ClipRect;
};
