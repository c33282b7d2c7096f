#pragma once
// CShadowMap: the graphics object's shadow resources. Once a frame the
// running game draws the objects of the map's scene from its first light
// into a square single-channel render target; the map renderer then lays
// that texture over the terrain between BeginShadowToScene and
// EndShadowToScene. The effect is "gfx\FX\shadowmap.fx". Two debug counters
// write the texture as pictures under the write folder's screenshots.

#include "graphics/device/device_types.h"

#include <memory>
#include <string>

class C3dObjectGroup;
class CBaseTexture;
class CCamera;
class CGraphics;
class CLightObject;
class CShaderEffect;

class CShadowMap
{
public:
    static constexpr const char* EFFECT_FILE = "gfx\\FX\\shadowmap.fx";
    static constexpr const char* SHADOW_TECHNIQUE = "RenderShadow";
    static constexpr const char* SCENE_TECHNIQUE = "RenderShadowToScene";
    static constexpr const char* DUMP_FOLDER = "screenshots";
    static constexpr std::uint32_t MINIMUM_SHADER_VERSION = 0x200;
    static constexpr float FOCUS_HEIGHT = 30.0f;

    explicit CShadowMap(CGraphics& graphics);
    ~CShadowMap();
    CShadowMap(const CShadowMap&) = delete;
    CShadowMap& operator=(const CShadowMap&) = delete;

    // Makes the texture and the effect anew; supported when both are made.
    void CreateShadow();
    void ReleaseShadow();
    // The shadow pass from the scene's first light; nothing while shadows
    // are off or the scene has no light.
    void RenderShadow(float zoom, C3dObjectGroup& scene);
    // False, doing nothing, while shadows are unsupported or off.
    bool BeginShadowToScene(const CCamera& camera, const CLightObject& light);
    void EndShadowToScene();

    bool IsSupported() const { return m_Supported; }
    CBaseTexture* GetTexture() const { return m_Texture; }
    CShaderEffect* GetEffect() const { return m_Effect.get(); }
    EFormat GetFormat() const { return m_Format; }

    // The debug dumps: one picture after the count of passes, and one
    // picture at each of the next count passes.
    void SetSingleDumpCounter(int count) { m_SingleDumpCounter = count; }
    void SetSeriesCounter(int count) { m_SeriesCounter = count; }
    // The folder the dumps go to (the write folder's screenshots by default).
    void SetDumpFolder(const std::string& folder) { m_DumpFolder = folder; }
    std::string GetDumpFolder() const;

    // The offset of the texture bias matrix that maps the light's clip space
    // onto texels: 0.5 + 0.5 / size.
    static float GetTextureBiasOffset(int size);
    // The projection of the camera's view space into the shadow texture.
    static SMatrix MakeViewToLight(const CCamera& camera, const CLightObject& light);

private:
    bool IsOn() const;
    void WriteDumps();
    void SaveTexture(const std::string& name);

    CGraphics& m_Graphics;
    bool m_Supported = false;
    CBaseTexture* m_Texture = nullptr;
    std::unique_ptr<CShaderEffect> m_Effect;
    EFormat m_Format = FMT_UNKNOWN;
    bool m_FocusSet = false;
    int m_SingleDumpCounter = 0;
    int m_SeriesCounter = 0;
    std::string m_DumpFolder;
};
