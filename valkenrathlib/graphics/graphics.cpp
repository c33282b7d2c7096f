// The graphics object: device creation with its fall-backs, defaults, gamma and tint.

#include "graphics/graphics.h"

#include "graphics/device/device.h"
#include "graphics/device/gl_device.h"
#include "graphics/2d_object.h"
#include "graphics/animated_mesh_type.h"
#include "graphics/animation_kit.h"
#include "graphics/animation_library.h"
#include "graphics/bitmap_font.h"
#include "graphics/camera.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics_settings.h"
#include "graphics/light_object.h"
#include "graphics/light_type.h"
#include "graphics/animated_type.h"
#include "graphics/mesh_type.h"
#include "graphics/shadow_map.h"
#include "graphics/marker_type_factory.h"
#include "graphics/object_type.h"
#include "graphics/object_type_tables.h"
#include "graphics/picture_type_factory.h"
#include "graphics/qvx_mesh_type.h"
#include "graphics/sprite_type.h"
#include "graphics/system_font.h"
#include "graphics/text_sprite_type.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "platform/application.h"
#include "persistence/reader.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/system.h"

#include <algorithm>
#include <iterator>

#include <SDL.h>

#include <chrono>
#include <sstream>
#include <thread>

namespace
{
// Set in Construct and cleared by the destructor of the same object. It owns nothing, and Get
// returns null outside that span.
CGraphics* g_Graphics = nullptr;

std::unique_ptr<CDevice> MakeGlDevice(SDL_Window* window, const SPresentParameters& parameters)
{
    auto device = std::make_unique<CGlDevice>(window, parameters);
    // A constructed device may still be unusable, so validity is asked separately. The error text
    // is logged before the return destroys the device, and the null result is what CreateDevice
    // takes as failure.
    if (device->IsValid())
        return device;
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The OpenGL device could not be made: " << device->GetError() << std::endl;
    return nullptr;
}

} // namespace

CGraphics* CGraphics::Get() { return g_Graphics; }

CLightObject* CGraphics::CreateLight(const std::string& typeName)
{
    // The cast gives null both for an unknown name and for a type that is not a CLightType, so one
    // test covers the two cases.
    const auto* type = dynamic_cast<const CLightType*>(m_Types->FindLightType(typeName));
    if (type == nullptr)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No light type named " << typeName << std::endl;
        return nullptr;
    }
    // m_Lights keeps the ownership; the caller gets a plain pointer that it must not delete.
    m_Lights.emplace_back(type->CreateLight());
    return m_Lights.back().get();
}

// Supplies the OpenGL factory. The lambda ignores the adapter number, so the adapter chosen in
// CreateDevice matters only to a factory that reads it.
CGraphics::CGraphics(SDL_Window* window, CGraphicsSettings& settings)
    : CGraphics(window, settings, [window](const SPresentParameters& parameters, int) {
          return MakeGlDevice(window, parameters);
      })
{
}

CGraphics::CGraphics(SDL_Window* window, CGraphicsSettings& settings, const FDeviceFactory& factory)
    : m_Window(window), m_Settings(settings)
{
    Construct(factory);
}

// The handlers and tables come first, then the choices that fill m_PresentParameters, then the
// device, and last whatever needs a device. If no device can be made the object still exists with
// m_Device null, and the later steps are skipped.
void CGraphics::Construct(const FDeviceFactory& factory)
{
    m_TextureHandler = std::make_unique<CTextureHandler>();
    m_ScreenWidth = m_Settings.GetWidth();
    m_ScreenHeight = m_Settings.GetHeight();
    m_FullScreen = m_Settings.IsFullScreen();
    m_BaseRoot = std::make_unique<C2dObject>(m_ScreenWidth, m_ScreenHeight);
    m_TopRoot = std::make_unique<C2dObject>(m_ScreenWidth, m_ScreenHeight);
    m_BaseRoot->Show();
    m_TopRoot->Show();
    m_EffectHandler = std::make_unique<CEffectHandler>();
    m_AnimationLibrary = std::make_unique<CAnimationLibrary>();
    m_AnimationKit = std::make_unique<CAnimationKit>();
    m_Types = std::make_unique<CObjectTypeTables>(*this);
    m_ShadowMap = std::make_unique<CShadowMap>(*this);
    m_PassDrawList.reserve(2048);
    m_ObjectsUnderPointer.reserve(2048);
    m_VisibleObjects.reserve(2048);
    m_DeviceReady = true;
    m_Sleep = [](int milliseconds) { std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds)); };

    // From here Get finds this object. The handlers, type tables and shadow map above are built
    // earlier, so their constructors would not find it through Get.
    g_Graphics = this;
    // The screen size stands in as the desktop size before the query, so both members hold a
    // usable value whatever the call writes.
    m_DesktopWidth = m_ScreenWidth;
    m_DesktopHeight = m_ScreenHeight;
    CGraphicsSettings::GetDesktopSize(m_DesktopWidth, m_DesktopHeight);
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Direct3D Created" << std::endl;
    m_Clock = CSystem::GetInstance()->CreateClock();
    m_Clock->Start();

    ChooseResolution();
    FillPresentParameters();
    ChooseMultiSampling();
    CreateDevice(factory);
    // Made after CreateDevice because the full-screen fall-back there can still change the screen
    // size, and before the device test so that the camera exists without a device too.
    m_ScreenCamera = std::make_unique<CCamera>(m_ScreenWidth, m_ScreenHeight);
    if (!m_Device)
        return;
    m_TextureHandler->SetDevice(m_Device.get());
    SetDefaultStates();
    ReadColourBits();
    // The setting is a scale with 50 as neutral: 50 gives 1.0 and 75 gives 1.5. MakeGammaRamp
    // limits the result, so settings below 5 or above 95 change nothing more.
    SetGamma(m_Settings.GetGamma() / 50.0f);
    ShowBlack();
    m_ClipRect = SRect();
    CreateShadows();
}

// Brings the setting and the shadow map into agreement. Shadows that were asked for but turn out
// unsupported are switched off in the settings; shadows that are supported but not wanted are
// released. CreateShadow runs before the support test, so that test sees its outcome.
void CGraphics::CreateShadows()
{
    if (m_Settings.HasShadows())
        m_ShadowMap->CreateShadow();
    if (!m_ShadowMap->IsSupported())
        m_Settings.SetShadows(false);
    else if (!m_Settings.HasShadows())
        m_ShadowMap->ReleaseShadow();
    else
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Hardware supports \"shadowmapping\", shadows enabled." << std::endl;
}

// Runs before FillPresentParameters, which copies the screen size into the back buffer. When the
// found size equals the wanted one, neither the settings nor the window are touched. A null window
// is allowed: the size is still stored, only the window calls are skipped.
void CGraphics::ChooseResolution()
{
    if (CAdapterProbe* probe = CGraphicsSettings::GetAdapterProbe())
        m_Settings.EnumerateDisplayModes(*probe);
    int width = m_ScreenWidth;
    int height = m_ScreenHeight;
    m_Settings.FindUsableResolution(m_ScreenWidth, m_ScreenHeight, false, width, height);
    if (width == m_ScreenWidth && height == m_ScreenHeight)
        return;
    m_ScreenWidth = width;
    m_ScreenHeight = height;
    m_Settings.SetSize(width, height);
    if (m_Window == nullptr)
        return;
    SDL_SetWindowSize(m_Window, width, height);
    if (m_FullScreen)
        SDL_SetWindowPosition(m_Window, 0, 0);
    else
        SDL_SetWindowPosition(m_Window, 30, 30);
}

// Starts from a fresh structure so that no value of an earlier fill survives. Only full screen
// sets a back-buffer size and a refresh rate; a windowed device keeps the structure's defaults for
// them.
void CGraphics::FillPresentParameters()
{
    m_PresentParameters = SPresentParameters();
    if (m_FullScreen)
    {
        m_PresentParameters.m_Windowed = false;
        m_PresentParameters.m_BackBufferWidth = m_ScreenWidth;
        m_PresentParameters.m_BackBufferHeight = m_ScreenHeight;
        // A rate of 0 means none has been chosen yet, so the settings pick one before it is read.
        if (m_Settings.GetRefreshRate() == 0)
            m_Settings.ChooseRefreshRate();
        m_PresentParameters.m_FullScreenRefreshRate = m_Settings.GetRefreshRate();
    }
    else
        m_PresentParameters.m_Windowed = true;
    m_PresentParameters.m_BackBufferFormat = FMT_A8R8G8B8;
    m_PresentParameters.m_BackBufferCount = 1;
    m_PresentParameters.m_EnableAutoDepthStencil = true;
    m_PresentParameters.m_AutoDepthStencilFormat = FMT_D24S8;
    m_PresentParameters.m_DiscardDepthStencil = true;
    m_PresentParameters.m_PresentationInterval = m_Settings.IsVerticalSync() ? 1 : 0;
}

// Must follow FillPresentParameters, which would reset the sample count. A setting of 32 is cut to
// 16 and then tested; if 16 is not supported multisampling stays off, with no attempt at 8 or 4.
void CGraphics::ChooseMultiSampling()
{
    int samples = m_Settings.GetMultiSampling();
    if (samples > 16)
        samples = 16;
    if (samples < 2 || !CGraphicsSettings::IsMultiSampleSupported(samples))
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Not using multisampling." << std::endl;
        return;
    }
    m_PresentParameters.m_MultiSampleType = samples;
    m_PresentParameters.m_MultiSampleQuality = 0;
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Using multisampling: " << samples << std::endl;
}

void CGraphics::CreateDevice(const FDeviceFactory& factory)
{
    m_Adapter = m_Settings.GetAdapter();
    // Used only for the log text below; the factory receives just the present parameters and the
    // adapter.
    const bool hardware = m_Settings.GetVertexProcessing() != CGraphicsSettings::SOFTWARE_VERTEX_PROCESSING;
    std::ostringstream block;
    block << (hardware ? "Creating device with: D3DCREATE_HARDWARE_VERTEXPROCESSING\n"
                       : "Creating device with: D3DCREATE_SOFTWARE_VERTEXPROCESSING\n");
    if (m_FullScreen)
        block << "\tFullscreen=yes\n\tRefreshRate=" << m_PresentParameters.m_FullScreenRefreshRate << "\n";
    else
        block << "\tFullscreen=no\n";
    block << "\tResolution=" << m_ScreenWidth << "x" << m_ScreenHeight << "\n";
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << block.str() << std::flush;

    // The debug monitor setting overrides the adapter from the settings, for the first attempt and
    // the retry alike.
    if (m_Settings.IsDebugMonitor())
        m_Adapter = 1;
    m_Device = factory(m_PresentParameters, m_Adapter);
    // Only full screen gets a second attempt, after a short pause and with a size found from the
    // desktop's. The new size goes to the members, the settings and the present parameters
    // together, so that all three agree with the device. A windowed failure falls straight through
    // to the error below.
    if (!m_Device && m_FullScreen)
    {
        LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Failed!  Trying desktop resolution: " << m_DesktopWidth << "x"
                                         << m_DesktopHeight << "  and default refresh." << std::endl;
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Failed!  Trying desktop resolution and default refresh!" << std::endl;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        int width = m_DesktopWidth;
        int height = m_DesktopHeight;
        m_Settings.FindUsableResolution(m_DesktopWidth, m_DesktopHeight, true, width, height);
        m_ScreenWidth = width;
        m_ScreenHeight = height;
        m_Settings.SetSize(width, height);
        m_PresentParameters.m_BackBufferWidth = width;
        m_PresentParameters.m_BackBufferHeight = height;
        m_PresentParameters.m_FullScreenRefreshRate = m_Settings.GetRefreshRate();
        m_Device = factory(m_PresentParameters, m_Adapter);
    }
    if (!m_Device)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "No graphics device could be created." << std::endl;
        return;
    }
    LOG(LOG_CATEGORY_KERNEL_RELEASE) << "Done creating device.\n" << std::endl;
    // Saves the rate that was asked for, because it runs before the device's own parameters
    // replace ours. A rate of 0 is not written back, so the stored choice survives.
    if (m_PresentParameters.m_FullScreenRefreshRate != 0)
        m_Settings.SetRefreshRate(m_PresentParameters.m_FullScreenRefreshRate);
    // From here m_PresentParameters describes what the device reports, which may differ from what
    // was requested.
    m_PresentParameters = m_Device->GetPresentParameters();
}

// Looks up the channel widths of the display format. FMT_R5G6B5 gives 5, 6 and 5 bits, 16 in all,
// so 2 bytes; FMT_X8R8G8B8 has no alpha but still takes 4 bytes because the unused byte counts. A
// format outside the table leaves the members as they were.
void CGraphics::ReadColourBits()
{
    struct SColourBits
    {
        EFormat m_Format;
        int m_Red, m_Green, m_Blue, m_Alpha, m_Bytes;
    };
    static constexpr SColourBits TABLE[] = {
        {FMT_A8R8G8B8, 8, 8, 8, 8, 4}, {FMT_X8R8G8B8, 8, 8, 8, 0, 4}, {FMT_R5G6B5, 5, 6, 5, 0, 2},
        {FMT_X1R5G5B5, 5, 5, 5, 0, 2}, {FMT_A1R5G5B5, 5, 5, 5, 1, 2}, {FMT_A2R10G10B10, 10, 10, 10, 2, 4},
    };
    for (const SColourBits& entry : TABLE)
        if (entry.m_Format == m_Device->GetDisplayFormat())
        {
            m_RedBits = entry.m_Red;
            m_GreenBits = entry.m_Green;
            m_BlueBits = entry.m_Blue;
            m_AlphaBits = entry.m_Alpha;
            m_BytesPerPixel = entry.m_Bytes;
        }
}

// Presents one cleared frame so the window is black until the first real one. It needs both the
// device and the screen camera, which is why Construct calls it last but for the clip rectangle
// and the shadows.
void CGraphics::ShowBlack()
{
    CDevice& device = *m_Device;
    device.SetTransform(TS_WORLD, SMatrix::Identity());
    device.SetTransform(TS_VIEW, SMatrix::Identity());
    device.SetTransform(TS_PROJECTION, m_ScreenCamera->Get3dCamera().GetProjectionMatrix());
    device.SetViewport(m_ScreenCamera->GetViewport());
    device.BeginScene();
    device.Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, 0xff000000, 1.0f, 0);
    device.EndScene();
    device.Present();
}

CGraphics::~CGraphics()
{
    // The scene goes before the types, since objects refer to their types without owning them.
    DestroyScene();
    m_Types.reset();
    m_ShadowMap->ReleaseShadow();
    m_ScreenCamera.reset();
    // The report is written after the scene and types are gone and before the release, so it lists
    // only textures that something still holds.
    LOG(LOG_CATEGORY_APPLICATION_DEBUG) << "Textures still loaded when Graphics exists:\n"
                                        << m_TextureHandler->MakeTextureReport() << std::flush;
    m_TextureHandler->ReleaseAllTextures();
    // Everything made on the device goes before it.
    m_EffectHandler.reset();
    m_TextureHandler.reset();
    m_Device.reset();
    // A graphics object made later has put itself in g_Graphics, and the test leaves that one in
    // place. The pointer is cleared last, so Get still works while the members above are torn
    // down.
    if (g_Graphics == this)
        g_Graphics = nullptr;
}

// Makes an empty type for a keyword token; the reader is used only to report an unknown one. The
// new object is handed over as a plain pointer and not stored here. The picture and marker
// factories are asked after the fixed tokens, and a null from both means the token is unknown.
CObjectType* CGraphics::CreateType(CReader& reader, int token)
{
    if (token == TOKEN_spriteType)
        return new CSpriteType(this);
    if (token == TOKEN_tileSpriteType)
        return new CTileSpriteType(this);
    if (token == TOKEN_bitmapfont)
        return new CBitmapFont(this);
    if (token == TOKEN_font)
        return new CSystemFont(this);
    if (token == TOKEN_textSpriteType)
        return new CTextSpriteType;
    if (token == TOKEN_lightType)
        return new CLightType;
    if (token == TOKEN_meshType)
        return new CMeshType(this);
    if (token == TOKEN_animatedType)
        return new CAnimatedType(this);
    if (token == TOKEN_animatedMeshType)
        return new CAnimatedMeshType(this);
    if (token == TOKEN_qvxmesh)
    {
        CApplication* application = CApplication::GetCurrent();
        // Without a running application the type gets a null animation registry.
        return new CQvxMeshType(this, application != nullptr ? &application->GetAnimationRegistry() : nullptr);
    }
    if (CObjectType* picture = CreatePictureType(this, token))
        return picture;
    if (CObjectType* marker = CreateMarkerType(this, token))
        return marker;
    reader.ReportUnexpected();
    return nullptr;
}

// Sets the baseline that EndTint returns to. Stage 0 multiplies the texture with the current
// colour and stages 1 to 3 are off.
void CGraphics::SetDefaultStates()
{
    if (!m_Device)
        return;
    CDevice& device = *m_Device;
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_ALPHATESTENABLE, 1);
    device.SetRenderState(RS_CULLMODE, CULL_NONE);
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_DITHERENABLE, 0);
    // With the greater-or-equal test, pixels with an alpha below 8 of 255 are dropped before
    // blending: 7 is rejected, 8 is drawn.
    device.SetRenderState(RS_ALPHAREF, 8);
    device.SetRenderState(RS_ALPHAFUNC, CMP_GREATEREQUAL);
    device.SetTextureStageState(0, TSS_TEXCOORDINDEX, 0);
    // One and zero make blending copy the source unchanged, so drawing is opaque although blending
    // is on. Code that wants real transparency only has to change the two factors.
    device.SetRenderState(RS_SRCBLEND, BLEND_ONE);
    device.SetRenderState(RS_DESTBLEND, BLEND_ZERO);
    SMaterial material;
    material.m_Diffuse = material.m_Ambient = material.m_Specular = {1.0f, 1.0f, 1.0f, 1.0f};
    material.m_Emissive = {0.0f, 0.0f, 0.0f, 1.0f};
    material.m_Power = 1.0f;
    device.SetMaterial(material);
    device.SetRenderState(RS_FILLMODE, m_Wireframe ? FILL_WIREFRAME : FILL_SOLID);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    // The arguments are set for the disabled stages too, so turning a stage on later needs only
    // its operation.
    for (int stage = 0; stage < 4; ++stage)
    {
        device.SetTextureStageState(stage, TSS_ALPHAARG1, TA_TEXTURE);
        device.SetTextureStageState(stage, TSS_ALPHAARG2, TA_CURRENT);
        device.SetTextureStageState(stage, TSS_COLORARG1, TA_TEXTURE);
        device.SetTextureStageState(stage, TSS_COLORARG2, TA_CURRENT);
    }
    for (int stage = 1; stage < 4; ++stage)
    {
        device.SetTextureStageState(stage, TSS_COLOROP, TOP_DISABLE);
        device.SetTextureStageState(stage, TSS_ALPHAOP, TOP_DISABLE);
    }
}

// Builds a straight line, not a power curve: gamma scales the brightness. At 1.0 the step is 65535
// and entry 128 becomes 32896. At 1.9 the step is 124516, so entries from 135 upwards pass 65535
// and are cut to it; without the cut the 16-bit cast would wrap them to dark values.
SGammaRamp CGraphics::MakeGammaRamp(float gamma)
{
    // Written as a negated comparison so that a NaN, which fails every comparison, also ends up at
    // 0.1.
    if (!(gamma >= 0.1f))
        gamma = 0.1f;
    if (gamma > 1.9f)
        gamma = 1.9f;
    const std::int64_t step = static_cast<std::int64_t>(gamma * 65535.0f);
    SGammaRamp ramp;
    for (int i = 0; i < 256; ++i)
    {
        std::int64_t value = (i * step) / 255;
        if (value > 65535)
            value = 65535;
        ramp.m_Red[i] = ramp.m_Green[i] = ramp.m_Blue[i] = static_cast<std::uint16_t>(value < 0 ? 0 : value);
    }
    return ramp;
}

void CGraphics::SetGamma(float gamma)
{
    if (m_Device)
        m_Device->SetGammaRamp(MakeGammaRamp(gamma));
}

// Tints what is drawn until EndTint. A textured draw multiplies texture and current colour in
// stage 0, then applies the tint in stage 1. With 0x80FF0000, modulate keeps only the red part,
// while adding raises red to full and leaves green and blue. The texture's alpha is scaled by the
// tint's, here to about half.
void CGraphics::BeginTint(std::uint32_t argb, bool modulate, bool textured)
{
    CDevice& device = *m_Device;
    device.SetRenderState(RS_TEXTUREFACTOR, argb);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetTextureStageState(1, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    device.SetTextureStageState(2, TSS_COLOROP, TOP_DISABLE);
    if (textured)
    {
        device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
        device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
        device.SetTextureStageState(0, TSS_ALPHAARG2, TA_TFACTOR);
        device.SetTextureStageState(1, TSS_COLORARG1, TA_CURRENT);
        device.SetTextureStageState(1, TSS_COLORARG2, TA_TFACTOR);
        if (!modulate)
            device.SetTextureStageState(1, TSS_COLOROP, TOP_ADD);
    }
    else
    {
        // Without a texture the tint is applied directly in stage 0, to the current colour.
        device.SetTextureStageState(0, TSS_COLORARG1, TA_CURRENT);
        device.SetTextureStageState(0, TSS_COLORARG2, TA_TFACTOR);
        device.SetTextureStageState(0, TSS_ALPHAARG1, TA_CURRENT);
        device.SetTextureStageState(0, TSS_ALPHAARG2, TA_TFACTOR);
        if (!modulate)
            device.SetTextureStageState(0, TSS_COLOROP, TOP_ADD);
    }
    // Without modulate stage 0 keeps the operations it had, apart from the add set for untextured
    // draws; after SetDefaultStates or EndTint these are both multiply.
    if (modulate)
    {
        device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
        device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    }
}

// Puts back the baseline of SetDefaultStates, not the state before BeginTint, so tints cannot be
// nested: ending an inner one ends the outer one too. Blending, the stage 1 alpha operation and
// stage 2 are not written, because BeginTint leaves them at their baseline values.
void CGraphics::EndTint()
{
    CDevice& device = *m_Device;
    device.SetRenderState(RS_TEXTUREFACTOR, 0xFFFFFFFF);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(1, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(1, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_CURRENT);
}
