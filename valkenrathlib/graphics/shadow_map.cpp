// The shadow map: its resources, the shadow pass, its projection onto the
// scene and the debug dumps.

#include "graphics/shadow_map.h"

#include "graphics/3d_object_group.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/device/texture_codecs.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/light_object.h"
#include "graphics/texture_handler.h"
#include "platform/log.h"
#include "vfs/virtual_file_system.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace
{
// The formats tried for the shadow texture, in order. The 16-bit colour
// formats come first as the search was written; the devices offer neither
// as a render target, so the shadow lands in a single float channel.
constexpr EFormat SHADOW_FORMATS[] = {FMT_X1R5G5B5, FMT_R16F, FMT_R32F};
// White puts 1.0 in the red channel, so a texel that nothing is drawn over comes out of
// SaveTexture as white (255).
constexpr std::uint32_t CLEAR_WHITE = 0xFFFFFFFFu;
} // namespace

CShadowMap::CShadowMap(CGraphics& graphics) : m_Graphics(graphics) {}

// The texture is a raw counted pointer that does not free itself, unlike m_Effect.
CShadowMap::~CShadowMap() { ReleaseShadow(); }

// Read from the settings at each call, so switching shadows on or off takes effect without a call
// to CreateShadow.
bool CShadowMap::IsOn() const { return m_Graphics.GetSettings().HasShadows(); }

// May be called again with nothing held. m_Supported is left as it was, so the scene pass also
// tests m_Effect before using it.
void CShadowMap::ReleaseShadow()
{
    if (m_Texture)
        m_Texture->Release();
    m_Texture = nullptr;
    m_Effect.reset();
}

void CShadowMap::CreateShadow()
{
    // The old texture goes first: CreateTexture writes over m_Texture, and the reference held
    // there would be lost.
    ReleaseShadow();
    CDevice* device = m_Graphics.GetDevice();
    if (device == nullptr)
        return;
    const int size = m_Graphics.GetSettings().GetShadowSize();
    if (device->GetCaps().m_PixelShaderVersion < MINIMUM_SHADER_VERSION)
    {
        m_Supported = false;
        return;
    }
    // The first format the device takes as a render target wins, so the order of SHADOW_FORMATS is
    // the order of preference.
    const EFormat* format = std::find_if(std::begin(SHADOW_FORMATS), std::end(SHADOW_FORMATS), [device](EFormat f) {
        return device->CheckDeviceFormat(USAGE_RENDERTARGET, f);
    });
    if (format == std::end(SHADOW_FORMATS))
        return;
    m_Format = *format;
    device->CreateTexture(size, size, 1, USAGE_RENDERTARGET, m_Format, POOL_DEFAULT, m_Texture);
    if (m_Texture != nullptr)
        m_Effect = m_Graphics.GetEffectHandler().LoadEffectFile(MakeForwardSlashPath(EFFECT_FILE), *device);
    // An effect file that loads but lacks the shadow technique counts as no effect.
    const bool valid = m_Effect != nullptr && m_Effect->GetTechniqueByName(SHADOW_TECHNIQUE) >= 0;
    m_Supported = m_Texture != nullptr && valid;
    // Drops a half-made pair, such as a texture whose effect failed to load, so that afterwards
    // either both are held or neither.
    if (!m_Supported)
        ReleaseShadow();
}

void CShadowMap::RenderShadow(float zoom, C3dObjectGroup& scene)
{
    CDevice* device = m_Graphics.GetDevice();
    if (!IsOn() || scene.GetLights().empty() || device == nullptr)
        return;
    // A re-creation that failed after a reset leaves no texture to draw into.
    if (m_Texture == nullptr || m_Effect == nullptr)
        return;
    // The focus point gets its start value once per shadow map, before the light's camera is first
    // updated. Later passes keep whatever has been put there since.
    if (!m_FocusSet)
    {
        GetShadowFocusPoint() = {0.0f, 0.0f, FOCUS_HEIGHT};
        m_FocusSet = true;
    }
    CLightObject& light = *scene.GetLights().front();
    light.UpdateShadowCamera(zoom);
    // Kept so that the target can be put back below, which also happens when BeginScene fails.
    CBaseTexture* previous = device->GetRenderTarget();
    device->SetRenderTarget(m_Texture);
    if (device->BeginScene() == DEVICE_OK)
    {
        device->SetRenderState(RS_ZWRITEENABLE, 0);
        device->SetRenderState(RS_ZENABLE, 0);
        device->SetRenderState(RS_ALPHATESTENABLE, 0);
        device->SetRenderState(RS_ALPHABLENDENABLE, 0);
        device->SetRenderState(RS_LIGHTING, 0);
        device->Clear(CLEAR_TARGET | CLEAR_ZBUFFER | CLEAR_STENCIL, CLEAR_WHITE, 1.0f, 0);
        m_Effect->SetTechniqueByName(SHADOW_TECHNIQUE);
        m_Effect->Begin();
        m_Effect->BeginPass(0);
        m_Effect->CommitChanges();
        m_Graphics.RenderSceneWithEffect(scene, light.GetShadowView(), light.GetShadowProjection(), m_Effect.get(), 1);
        m_Effect->CommitChanges();
        m_Effect->EndPass();
        m_Effect->End();
        device->EndScene();
        // Depth writes, depth test and alpha test are switched on again here. Alpha blending and
        // lighting stay off after the pass.
        device->SetRenderState(RS_ZWRITEENABLE, 1);
        device->SetRenderState(RS_ZENABLE, 1);
        device->SetRenderState(RS_ALPHATESTENABLE, 1);
    }
    device->SetRenderTarget(previous);
    WriteDumps();
}

void CShadowMap::WriteDumps()
{
    // Counts passes that reach this point: a counter of 3 saves at the third pass from now, a
    // counter of 1 at the next one. At 0 it rests.
    if (m_SingleDumpCounter > 0 && --m_SingleDumpCounter == 0)
        SaveTexture("Shadow.png");
    if (m_SeriesCounter > 0)
    {
        // The number in the name runs down: a counter of 3 writes Shadow_3.png, Shadow_2.png and
        // Shadow_1.png, one a pass.
        SaveTexture("Shadow_" + std::to_string(m_SeriesCounter) + ".png");
        --m_SeriesCounter;
    }
}

std::string CShadowMap::GetDumpFolder() const
{
    if (!m_DumpFolder.empty())
        return m_DumpFolder;
    // With neither a set folder nor a write folder the result is empty, and SaveTexture then
    // writes nothing.
    const std::string write = CVirtualFileSystem::GetWriteFolder();
    return write.empty() ? std::string() : (std::filesystem::path(write) / DUMP_FOLDER).string();
}

// Called from WriteDumps at the end of a pass, where m_Texture is known to exist; it is used here
// without a null test.
void CShadowMap::SaveTexture(const std::string& name)
{
    CDevice* device = m_Graphics.GetDevice();
    SSurfaceDesc desc;
    std::vector<float> red;
    const std::string folder = GetDumpFolder();
    if (folder.empty() || device == nullptr || !m_Texture->GetLevelDesc(0, desc) ||
        !device->ReadTextureRed(*m_Texture, red))
        return;
    std::vector<std::uint8_t> bgra(red.size() * 4);
    for (std::size_t i = 0; i < red.size(); ++i)
    {
        // Clamped first because a float texel can lie outside 0 to 1, which a byte cannot hold.
        // Adding 0.5 rounds to the nearest step: 0.5 gives 128, and 1.0 gives 255.
        const auto grey = static_cast<std::uint8_t>(std::clamp(red[i], 0.0f, 1.0f) * 255.0f + 0.5f);
        bgra[i * 4] = bgra[i * 4 + 1] = bgra[i * 4 + 2] = grey;
        bgra[i * 4 + 3] = 255;
    }
    const std::vector<std::uint8_t> png = CTextureCodecs::WritePng(bgra.data(), desc.m_Width, desc.m_Height);
    std::error_code error;
    // The error code keeps this from throwing. If the folder cannot be made, the stream below
    // fails to open and the log line reports it.
    std::filesystem::create_directories(folder, error);
    std::ofstream out(std::filesystem::path(folder) / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    if (!out)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Could not write " << name << " to " << folder << std::endl;
}

float CShadowMap::GetTextureBiasOffset(int size)
{
    // The second term is half a texel: for a size of 1024 the result is 0.50048828125. A size of
    // zero or less is taken as 1, which avoids a division by zero and gives 1.0.
    return 0.5f + 0.5f / static_cast<float>(size > 0 ? size : 1);
}

SMatrix CShadowMap::MakeViewToLight(const CCamera& camera, const CLightObject& light)
{
    SMatrix inverseView;
    // A view matrix without an inverse is replaced by identity, so camera space is then taken as
    // world space.
    if (!MatrixInverse(camera.Get3dCamera().GetViewMatrix(), inverseView))
        inverseView = SMatrix::Identity();
    // With row vectors the steps read left to right: camera space to world, world to the light's
    // view, then the light's projection.
    return MatrixMultiply(MatrixMultiply(inverseView, light.GetShadowView()), light.GetShadowProjection());
}

// On true the effect's pass is left open for the caller to draw in, and EndShadowToScene must
// follow to close it.
bool CShadowMap::BeginShadowToScene(const CCamera& camera, const CLightObject& light)
{
    CDevice* device = m_Graphics.GetDevice();
    if (!m_Supported || !IsOn() || device == nullptr || m_Effect == nullptr)
        return false;
    device->SetRenderState(RS_LIGHTING, 0);
    device->SetRenderState(RS_ZWRITEENABLE, 0);
    device->SetRenderState(RS_ALPHABLENDENABLE, 1);
    // The target becomes its old colour times one minus the effect's output: an output of 0.25
    // leaves 75 percent of the terrain's colour, and black leaves it unchanged.
    device->SetRenderState(RS_SRCBLEND, BLEND_ZERO);
    device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCCOLOR);
    // Shadows are supported only with their effect, so the projection always
    // runs through it.
    m_Effect->SetTechniqueByName(SCENE_TECHNIQUE);
    m_Effect->Begin();
    m_Effect->BeginPass(0);
    m_Effect->SetTexture("ShadowTexture", m_Texture);
    m_Effect->SetMatrix("ProjectionMatrix", camera.Get3dCamera().GetProjectionMatrix());
    m_Effect->SetMatrix("ViewToLightProjectionMatrix", MakeViewToLight(camera, light));
    m_Effect->CommitChanges();
    return true;
}

void CShadowMap::EndShadowToScene()
{
    CDevice* device = m_Graphics.GetDevice();
    // The same test as in BeginShadowToScene, so after a false there this does nothing either. The
    // settings must not change between the two calls, or an open pass would stay open.
    if (!m_Supported || !IsOn() || device == nullptr || m_Effect == nullptr)
        return;
    m_Effect->EndPass();
    m_Effect->End();
    device->SetRenderState(RS_ALPHABLENDENABLE, 0);
    device->SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device->SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    device->SetRenderState(RS_ZWRITEENABLE, 1);
}
