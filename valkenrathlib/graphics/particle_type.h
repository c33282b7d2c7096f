#pragma once
// particleType: a self-contained effect of 100 emitters fed by a pool of
// particles with velocities from the type's own generator (a fixed seed),
// drawn with one texture. Each frame the first 100 particles move, each
// carrying its emitter; one that leaves the distance of 10 from the origin
// starts again there in the next frame.

#include "graphics/flare_type.h"
#include "graphics/object_type.h"

#include <array>
#include <cstdint>
#include <string>

// One emitter: a fixed triangle around its base whose texture spins a
// little each frame. The emitter's inputs (rise, growth, half extents and
// base) are kept apart from the corners the drawer writes, so that drawing
// never clobbers what the type fed in.
struct SParticleEmitter
{
    struct SVertex
    {
        float x, y, z;
        std::uint32_t colour;
        float u, v;
    };
    static_assert(sizeof(SVertex) == 24);
    static constexpr int CORNERS = 4;

    std::uint32_t m_Word = 0;
    float m_Rise = 0.0f;
    float m_Growth = 1.0f;
    // P0, P1 and P2 are drawn; P3 is laid out but not drawn.
    SVertex m_Vertices[CORNERS] = {};
    float m_ExtentX = 0.0f;
    float m_ExtentY = 0.0f;
    // The base: horizontal, vertical and depth.
    float m_Centre[3] = {};
    double m_Angle = 0.0;
    std::uint32_t m_Colour = 0;
};

// Turns the emitter's texture by the single-precision 0.01, lays its corners
// around its base from its rise, growth and extents, and draws the first
// three as a one-triangle fan from memory.
void DrawParticleEmitter(SParticleEmitter& emitter, CDevice& device);

class CParticleType : public C3dObjectType
{
public:
    static constexpr int EMITTERS = 100;
    static constexpr int PARTICLES = 10000;
    static constexpr float RESTART_DISTANCE_SQUARED = 100.0f;

    explicit CParticleType(CGraphics* graphics);
    ~CParticleType() override;

    bool ReadMember(CReader& reader, int token) override;
    // Loads the texture and gives every particle its start.
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    // Moves the first 100 particles and draws the emitters.
    void DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                    CBaseTexture* texture) override;

    // The particles' start: the origin, one colour and a drawn velocity.
    void InitialiseParticles();
    // The per-frame move of the particles and emitters, without drawing.
    void Advance();

    const SParticle& GetParticle(int index) const { return m_Particles[static_cast<std::size_t>(index)]; }
    SParticle& GetParticle(int index) { return m_Particles[static_cast<std::size_t>(index)]; }
    const SParticleEmitter& GetEmitter(int index) const { return m_Emitters[static_cast<std::size_t>(index)]; }
    const std::string& GetTextureFile() const { return m_TextureFile; }

private:
    std::string m_TextureFile;
    CBaseTexture* m_Texture = nullptr;
    std::array<SParticleEmitter, EMITTERS> m_Emitters{};
    std::vector<SParticle> m_Particles;
    CParticleRandom m_Random;
};
