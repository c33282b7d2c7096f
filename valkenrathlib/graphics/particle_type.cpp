// The particle type: its emitters and particles.

#include "graphics/particle_type.h"

#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"

#include <cmath>
#include <cstring>

namespace
{
// Moves a pool of particles and draws a spinning textured triangle at each of the first 100.
// Initialise loads the texture and restarts the pool; each DrawObject call then runs Advance,
// which copies particle positions into the emitters, and passes the emitters to
// DrawParticleEmitter. Particles and emitters belong to the type, so every draw call moves the
// same shared state by one step, whatever time has passed.
constexpr std::uint32_t START_COLOUR = 0xFF7F7F66;
// Advance puts this in place of START_COLOUR on the moving particles and gives it to their
// emitters.
constexpr std::uint32_t MOVING_COLOUR = 0xFFFF0066;

std::uint32_t ParticleFloatBits(float value)
{
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
} // namespace

void DrawParticleEmitter(SParticleEmitter& emitter, CDevice& device)
{
    emitter.m_Angle += static_cast<double>(0.01f);
    const float A = emitter.m_Rise;
    const float S = emitter.m_Growth;
    const float T = emitter.m_ExtentX;
    const float E = emitter.m_ExtentY;
    const float H = emitter.m_Centre[0];
    const float G = emitter.m_Centre[1];
    const float Z = emitter.m_Centre[2];
    // In the three drawn corners S is added to x and y alike, so it shifts the triangle without
    // enlarging it. With A = 0, S = 1, extents of 10 and the base at 0 they are (1, 11), (11, -9)
    // and (-9, -9).
    const float corners[SParticleEmitter::CORNERS][2] = {
        {H + S, A + E + S + G},
        {H + T + S, A + S - E + G},
        {H + S - T, A + S - E + G},
        {H - (T + S), A - (E + S) + G},
    };
    // The first three texture corners lie 120 degrees apart and turn with
    // the angle, so the texture spins inside the fixed triangle.
    const double angle = emitter.m_Angle;
    const double phases[SParticleEmitter::CORNERS] = {
        angle + static_cast<double>(1.5707964f),
        angle + 3.6651925783789157,
        angle + 5.759588786251545,
        5.497787296772003 - angle,
    };
    // Cosine and sine run from -1 to 1 and are brought into the texture's 0 to 1: a phase of a
    // quarter turn gives u = 0.5 and v = 1.
    for (int k = 0; k < SParticleEmitter::CORNERS; ++k)
        emitter.m_Vertices[k] = {corners[k][0],
                                 corners[k][1],
                                 Z,
                                 emitter.m_Colour,
                                 static_cast<float>((std::cos(phases[k]) + 1.0) * 0.5),
                                 static_cast<float>((std::sin(phases[k]) + 1.0) * 0.5)};
    // These flags must match SVertex: 12 bytes of position, 4 of colour and 8 of texture
    // coordinates make its 24.
    device.SetFVF(FVF_XYZ | FVF_DIFFUSE | FVF_TEX1);
    device.DrawPrimitiveUP(PT_TRIANGLEFAN, 1, emitter.m_Vertices, sizeof(SParticleEmitter::SVertex));
}

CParticleType::CParticleType(CGraphics* graphics) : C3dObjectType(graphics), m_Particles(PARTICLES) {}

CParticleType::~CParticleType()
{
    if (m_Texture != nullptr)
        m_Texture->Release();
}

bool CParticleType::ReadMember(CReader& reader, int token)
{
    if (token == TOKEN_textureFile)
    {
        reader.ReadString(m_TextureFile);
        return true;
    }
    return CObjectType::ReadMember(reader, token);
}

void CParticleType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    // A repeated Initialise gives back the earlier texture before the pointer is overwritten.
    if (m_Texture != nullptr)
        m_Texture->Release();
    m_Texture = graphics.GetTextureHandler().LoadTextureFile(m_TextureFile, nullptr, nullptr, true);
    InitialiseParticles();
}

void CParticleType::Uninitialise(CGraphics&)
{
    if (m_Texture != nullptr)
        m_Texture->Release();
    m_Texture = nullptr;
}

void CParticleType::InitialiseParticles()
{
    // Restarting the generator gives the particles the same velocities after each Initialise. They
    // are drawn in pool order, so changing that order changes the effect.
    m_Random = CParticleRandom();
    for (SParticle& particle : m_Particles)
    {
        particle = SParticle();
        particle.m_Color = START_COLOUR;
        m_Random.DrawVelocity(particle);
    }
}

void CParticleType::Advance()
{
    for (SParticleEmitter& emitter : m_Emitters)
    {
        // Emitters start with extents of 0, which would put all three drawn corners on one point,
        // so Advance has to run before the first drawing.
        emitter.m_ExtentX = 10.0f;
        emitter.m_ExtentY = 10.0f;
        if (emitter.m_Growth > 40.0f)
        {
            emitter.m_Rise = 0.0f;
            emitter.m_Growth = 0.0f;
        }
    }
    for (int i = 0; i < EMITTERS; ++i)
    {
        SParticle& particle = m_Particles[static_cast<std::size_t>(i)];
        SParticleEmitter& emitter = m_Emitters[static_cast<std::size_t>(i)];
        particle.m_X += particle.m_VelocityX;
        particle.m_Y += particle.m_VelocityY;
        particle.m_Z += particle.m_VelocityZ;
        emitter.m_Centre[0] = particle.m_X;
        emitter.m_Centre[1] = particle.m_Y;
        emitter.m_Centre[2] = particle.m_Z;
        // The emitter keeps the far position for this frame.
        const float distance =
            particle.m_X * particle.m_X + particle.m_Y * particle.m_Y + particle.m_Z * particle.m_Z;
        // Squares are compared, which saves the root. A particle at (6, 8, 1) gives 101 and goes
        // back to the origin, while exactly 100 stays. The velocity is kept, so it flies the same
        // line again.
        if (distance > RESTART_DISTANCE_SQUARED)
        {
            particle.m_X = 0.0f;
            particle.m_Y = 0.0f;
            particle.m_Z = 0.0f;
        }
        particle.m_Color = MOVING_COLOUR;
        emitter.m_Colour = MOVING_COLOUR;
    }
}

void CParticleType::DrawObject(CGraphics&, CDevice& device, const SMatrix& world, float, std::int16_t,
                               CBaseTexture*)
{
    Advance();
    device.SetTransform(TS_WORLD, world);
    device.SetTexture(0, m_Texture);
    // Depth writes are off so that overlapping triangles do not cut holes in one another.
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_DESTBLEND, BLEND_ONE);
    device.SetRenderState(RS_POINTSPRITEENABLE, 1);
    device.SetRenderState(RS_POINTSCALEENABLE, 1);
    device.SetRenderState(RS_POINTSIZE, ParticleFloatBits(10.08f));
    device.SetRenderState(RS_POINTSIZE_MIN, ParticleFloatBits(0.0f));
    device.SetRenderState(RS_POINTSCALE_A, ParticleFloatBits(0.0f));
    device.SetRenderState(RS_POINTSCALE_B, ParticleFloatBits(0.0f));
    device.SetRenderState(RS_POINTSCALE_C, ParticleFloatBits(1.0f));
    for (SParticleEmitter& emitter : m_Emitters)
        DrawParticleEmitter(emitter, device);
    // Depth writes and the point sprite switches are put back; alpha blending stays on for
    // whatever is drawn next.
    device.SetRenderState(RS_POINTSPRITEENABLE, 0);
    device.SetRenderState(RS_POINTSCALEENABLE, 0);
    device.SetRenderState(RS_ZWRITEENABLE, 1);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
}
