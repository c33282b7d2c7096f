#pragma once
// flareType and gunSmoke: a set of textures and a growing point buffer. Their
// objects (CFlareObject) own lists of particles, move them, and ask the type
// to draw them as point sprites in equal groups, one group per texture. The
// textures are given back before a device reset and loaded again after it.
// Particle velocities come from a generator of the type's own with a fixed
// seed, so that the same frames repeat.

#include "graphics/lost_device_interface.h"
#include "graphics/object_type.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

class CVertexBuffer;

// One particle, as flares and the particle type keep it.
struct SParticle
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Z = 0.0f;
    std::uint32_t m_Color = 0;
    float m_VelocityX = 0.0f;
    float m_VelocityY = 0.0f;
    float m_VelocityZ = 0.0f;
    std::uint32_t m_Reserved0[2] = {};
    float m_Step = 0.0f;
    float m_PointSize = 0.0f;
    std::uint32_t m_Reserved1[2] = {};
};
static_assert(sizeof(SParticle) == 52);

// The generator of particle velocities: uniform integers 0 to 32767.
class CParticleRandom
{
public:
    static constexpr std::uint32_t SEED = 1;
    static constexpr int MAX = 32767;
    int Next() { return static_cast<int>(m_Engine() >> 17); }
    // The velocity of a particle from three draws: x and z in -0.05..0.05, y in 0..0.1.
    void DrawVelocity(SParticle& particle);

private:
    std::mt19937 m_Engine{SEED};
};

// The emitter settings a type's block may give its objects: "mode",
// "radius", "interval" and "fraction"; what it leaves out keeps the object's
// own starting value.
struct SFlareSettings
{
    std::optional<int> m_Mode;
    std::optional<float> m_Radius;
    std::optional<float> m_Interval;
    std::optional<float> m_Fraction;
};

class CFlareType : public C3dObjectType, public CLostDeviceInterface
{
public:
    static constexpr int MAX_TEXTURES = 25;
    static constexpr float EMPTY_POINT_SIZE = 3.0f;

    // Registers for device loss with the graphics object, when there is one.
    explicit CFlareType(CGraphics* graphics);
    ~CFlareType() override;

    // Every key, known or not, makes the point buffer be filled anew.
    bool ReadMember(CReader& reader, int token) override;
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // A flare object of the type.
    C3dVisibleObject* CreateObject() override;

    // Writes the positions of the particles into the point buffer, growing it.
    void FillPointBuffer(const std::vector<SParticle>& particles);
    // Draws the particles last filled in groups, one per texture, starting at
    // the texture offset; with a texture of the object's own, all in that one.
    void DrawParticles(CGraphics& graphics, CDevice& device, const std::vector<SParticle>& particles,
                       int textureOffset, CBaseTexture* own = nullptr);
    const SFlareSettings& GetSettings() const { return m_Settings; }
    // The count of the type's objects shown, never below 0.
    int GetShownCount() const { return m_ShownCount; }
    void ChangeShownCount(int change) { m_ShownCount = m_ShownCount + change < 0 ? 0 : m_ShownCount + change; }

    const std::vector<std::string>& GetTextureFiles() const { return m_TextureFiles; }
    int GetTextureCount() const { return static_cast<int>(m_TextureFiles.size()); }
    CBaseTexture* GetTexture(int index) const;
    int GetPointCount() const { return m_PointCount; }
    int GetPointCapacity() const { return m_PointCapacity; }
    CVertexBuffer* GetPointBuffer() const { return m_PointBuffer; }
    CParticleRandom& GetRandom() { return m_Random; }

private:
    void LoadTextures();
    void ReleaseTextures();
    bool ReadEmitterSetting(CReader& reader);

    std::vector<std::string> m_TextureFiles;
    CBaseTexture* m_Textures[MAX_TEXTURES] = {};
    CVertexBuffer* m_PointBuffer = nullptr;
    int m_PointCount = -1;
    int m_PointCapacity = 0;
    CParticleRandom m_Random;
    CGraphics* m_Registered = nullptr;
    SFlareSettings m_Settings;
    int m_ShownCount = 0;
};
