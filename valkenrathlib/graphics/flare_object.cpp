// Flare objects: their particles' movement, bounds, re-emission and draw.

#include "graphics/flare_object.h"

#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "platform/clock.h"

#include <cmath>

namespace
{
// Counts constructions and is never lowered on destruction. Its new value seeds each object's
// generator, so objects built in the same order get the same seeds.
std::int32_t g_ConstructedEmitters = 0;
constexpr float UNIT_SCALE = 1.0f / 2147483648.0f;
constexpr float STREAM_POINT_SIZE = 1.0f;
constexpr float SCATTER_POINT_SIZE = 2.0f;
constexpr int LOAD_OPTION = 1;
} // namespace

// The generator must be seeded before Configure, whose stream modes draw from it at once. Settings
// that are absent leave the member's default in place.
CFlareObject::CFlareObject(CFlareType* type, CGraphics& graphics, CTextureHandler& textures)
    : C3dVisibleObject(type), m_FlareType(type), m_Graphics(graphics), m_Textures(textures)
{
    m_Generator.Seed(++g_ConstructedEmitters);
    m_ReferenceTime = Now();
    m_LastUpdate = Now();
    const SFlareSettings& settings = type->GetSettings();
    if (settings.m_Radius)
        m_Radius = *settings.m_Radius;
    if (settings.m_Interval)
        m_Interval = *settings.m_Interval;
    if (settings.m_Fraction)
        m_Fraction = *settings.m_Fraction;
    if (settings.m_Mode && *settings.m_Mode != CONSTRUCTION_BURST)
        Configure(*settings.m_Mode, DEFAULT_PARTICLES);
    else
        Emit(m_Count);
}

// Deleted while shown, it still returns its texture reference and its count.
CFlareObject::~CFlareObject()
{
    if (IsVisible())
        Hide();
}

std::int32_t CFlareObject::GetConstructedCount()
{
    return g_ConstructedEmitters;
}

double CFlareObject::Now() const
{
    return m_Graphics.GetClock().GetTime();
}

// Keeps 31 bits and scales by 2^-31, giving 0 to 1. The upper end can be reached: 0x7FFFFFFF
// rounds up to 2^31 as a float and yields exactly 1.
float CFlareObject::DrawUnit()
{
    return static_cast<float>(m_Generator.Next() & 0x7FFFFFFF) * UNIT_SCALE;
}

// Rebuilds the whole set, with velocities drawn from the flare type's random source and not from
// this object's generator. A negative count becomes 0.
void CFlareObject::Emit(int count)
{
    m_Count = count < 0 ? 0 : count;
    m_Particles.assign(static_cast<std::size_t>(m_Count), SParticle());
    for (SParticle& particle : m_Particles)
    {
        particle.m_Color = 0xFFFFFFFF;
        particle.m_PointSize = DEFAULT_POINT_SIZE;
        m_FlareType->GetRandom().DrawVelocity(particle);
    }
}

// Switches the mode and rebuilds the particles. FOUNTAIN and COLUMN particles start moving at
// once; those of the other modes are parked and marked, waiting for Simulate or BurstWhenDue to
// launch them.
void CFlareObject::Configure(int mode, int particleCount)
{
    m_Mode = mode;
    if (mode == CONSTRUCTION_BURST)
    {
        Emit(particleCount);
        return;
    }
    m_Count = particleCount < 0 ? 0 : particleCount;
    m_Particles.assign(static_cast<std::size_t>(m_Count), SParticle());
    // Marks are indices into the old vector and could lie beyond the end of a smaller new one.
    m_Marked.clear();
    for (std::size_t index = 0; index < m_Particles.size(); ++index)
    {
        m_Particles[index].m_Color = 0xFFFFFFFF;
        if (mode == FOUNTAIN || mode == COLUMN)
            RespawnStream(index);
        else
            Park(index);
    }
}

// Launches the parked particles of STREAM and SCATTER, and emits a fresh set for
// CONSTRUCTION_BURST. Timed bursts are launched from BurstWhenDue, and FOUNTAIN and COLUMN recycle
// their particles in Step, so nothing is done for them here.
void CFlareObject::Simulate()
{
    if (m_Mode == CONSTRUCTION_BURST)
    {
        Emit(m_Count);
        return;
    }
    if (m_Mode != STREAM && m_Mode != SCATTER)
        return;
    for (const std::size_t index : m_Marked)
    {
        if (m_Mode == SCATTER)
            RespawnScatter(index);
        else
            RespawnStream(index);
    }
    m_Marked.clear();
}

// Moves by the full velocity on every call, without regard to elapsed time, unlike Step. Speed in
// this mode therefore follows the number of frames drawn.
void CFlareObject::Advance()
{
    for (SParticle& particle : m_Particles)
    {
        particle.m_X += particle.m_VelocityX;
        particle.m_Y += particle.m_VelocityY;
        particle.m_Z += particle.m_VelocityZ;
        particle.m_Step += 1.0f;
    }
}

// Modes listed here stop a particle that leaves the bounds until it is launched again. The others
// put it back at the origin with its velocity unchanged, so their flow goes on without new draws.
bool CFlareObject::ParksOutOfBounds() const
{
    return m_Mode == STREAM || m_Mode == SCATTER || m_Mode == TIMED_BURST || m_Mode == TIMED_BURST_ALIKE;
}

bool CFlareObject::IsOutOfBounds(const SParticle& particle) const
{
    const float x = std::fabs(particle.m_X);
    const float y = std::fabs(particle.m_Y);
    const float z = std::fabs(particle.m_Z);
    switch (m_Mode)
    {
    case STREAM: return x > 2.0f || y > 0.8f || z > 0.5f;
    // A radius of 0 parks every particle that is off the origin, whereas FOUNTAIN and COLUMN take
    // a radius of 0 to mean no limit.
    case SCATTER: return x > m_Radius || y > m_Radius || z > m_Radius;
    case FOUNTAIN:
        return m_Radius > 0.0f && (particle.m_X > 0.05f * m_Radius || particle.m_Y > m_Radius ||
                                   particle.m_Z > 0.05f * m_Radius);
    case COLUMN:
        return m_Radius > 0.0f && (x > 0.02 * m_Radius || y > m_Radius || z > 0.02 * m_Radius);
    case TIMED_BURST:
    case TIMED_BURST_ALIKE: return x > 0.3f || y > 0.3f || z > 0.3f;
    default: return false;
    }
}

void CFlareObject::Step(double now)
{
    const auto dt = static_cast<float>(now - m_LastUpdate);
    m_LastUpdate = now;
    // The modes are compared by value, so a new moving mode has to be numbered between these two.
    if (m_Mode < STREAM || m_Mode > TIMED_BURST_ALIKE)
        return;
    const std::size_t count = m_Particles.size();
    for (std::size_t index = 0; index < count; ++index)
    {
        SParticle& particle = m_Particles[index];
        particle.m_X += particle.m_VelocityX * dt;
        particle.m_Y += particle.m_VelocityY * dt;
        particle.m_Z += particle.m_VelocityZ * dt;
        if (IsOutOfBounds(particle))
        {
            if (ParksOutOfBounds())
                Park(index);
            else
                particle.m_X = particle.m_Y = particle.m_Z = 0.0f;
        }
        // Shows only the leading share of the particles. With 100 particles and a fraction of
        // 0.25, indices 0 to 25 stay and 26 to 99 are hidden. It comes after the bounds check,
        // which could otherwise put a hidden particle back at the origin.
        if (m_Mode == COLUMN && static_cast<float>(static_cast<unsigned>(index)) > m_Fraction * static_cast<float>(count))
            particle.m_Y = HIDDEN_Y;
    }
    if (m_Mode == FOUNTAIN || m_Mode == COLUMN)
    {
        // The picture advances ten times per unit of clock time and wraps at FRAME_COUNT: 2.37
        // after the reference time gives step 23.
        const auto tenths = static_cast<std::int64_t>((now - m_ReferenceTime) * 10.0);
        m_FrameIndex = static_cast<std::uint32_t>(tenths) % FRAME_COUNT;
    }
}

// The particle stays in the vector, so indices remain valid. Its velocity is cleared so that Step
// leaves it where it is until a respawn.
void CFlareObject::Park(std::size_t index)
{
    SParticle& particle = m_Particles[index];
    particle.m_X = 0.0f;
    particle.m_Y = PARKED_Y;
    particle.m_Z = 0.0f;
    particle.m_VelocityX = particle.m_VelocityY = particle.m_VelocityZ = 0.0f;
    m_Marked.insert(index);
}

void CFlareObject::RespawnStream(std::size_t index)
{
    SParticle& particle = m_Particles[index];
    const float u1 = DrawUnit();
    const float u2 = DrawUnit();
    const float u3 = DrawUnit();
    particle.m_X = particle.m_Y = particle.m_Z = 0.0f;
    particle.m_VelocityX = (u1 - 0.3f) * 2.2f;
    particle.m_VelocityY = (u2 - 0.3f) * 0.3f;
    particle.m_VelocityZ = (u3 - 0.5f) * 0.3f;
    particle.m_PointSize = STREAM_POINT_SIZE;
}

// Takes a single draw and moves along X only, so all particles of a burst stay on one line.
void CFlareObject::RespawnBurst(std::size_t index)
{
    SParticle& particle = m_Particles[index];
    const float u = DrawUnit();
    particle.m_X = particle.m_Y = particle.m_Z = 0.0f;
    particle.m_VelocityX = (u - 0.3f) * 2.2f;
    particle.m_VelocityY = 0.0f;
    particle.m_VelocityZ = 0.0f;
    particle.m_PointSize = STREAM_POINT_SIZE;
}

// From the object's generator, never from a process-wide one.
void CFlareObject::RespawnScatter(std::size_t index)
{
    SParticle& particle = m_Particles[index];
    float r[6];
    for (float& value : r)
        value = DrawUnit();
    // The six draws are used in a fixed order, velocity first and then position. X velocity runs
    // from -0.072 to 0.288, Y and Z from -0.18 to 0.18, and the start lies within 0.2 of the
    // origin on each axis.
    particle.m_VelocityX = (r[0] - 0.2f) * 0.3f * 1.2f;
    particle.m_VelocityY = (r[1] - 0.5f) * 0.3f * 1.2f;
    particle.m_VelocityZ = (r[2] - 0.5f) * 0.3f * 1.2f;
    particle.m_X = (r[3] - 0.5f) * 0.4f;
    particle.m_Y = (r[4] - 0.5f) * 0.4f;
    particle.m_Z = (r[5] - 0.5f) * 0.4f;
    particle.m_PointSize = SCATTER_POINT_SIZE;
}

// Runs one cycle of the timed modes. With an interval of 5, all particles are parked once 3 has
// elapsed and launched together after 5. An interval of 0 or less turns bursts off.
void CFlareObject::BurstWhenDue(double now, float elapsed)
{
    if ((m_Mode != TIMED_BURST && m_Mode != TIMED_BURST_ALIKE) || !(m_Interval > 0.0f))
        return;
    if (elapsed > 0.6f * m_Interval)
        for (std::size_t index = 0; index < m_Particles.size(); ++index)
            Park(index);
    if (!(elapsed > m_Interval))
        return;
    // The new reference lies up to 1.5 in the future, so elapsed is negative for a while and the
    // gaps between bursts vary. A draw of 0.5 makes the next burst due 5.75 later for an interval
    // of 5.
    m_ReferenceTime = now + 1.5 * static_cast<double>(DrawUnit());
    // Every particle is marked by now, because passing the full interval also passes the 0.6 test
    // above.
    for (const std::size_t index : m_Marked)
        RespawnBurst(index);
    m_Marked.clear();
}

// Moves the particles and then draws them, so a Render call is also a simulation step.
// CONSTRUCTION_BURST uses Advance and the object's texture offset; the other modes use Step and
// the animated frame index.
void CFlareObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                          CBaseTexture*)
{
    Update();
    if (m_Mode == CONSTRUCTION_BURST)
    {
        Advance();
        device.SetTransform(TS_WORLD, world);
        m_FlareType->FillPointBuffer(m_Particles);
        m_FlareType->DrawParticles(graphics, device, m_Particles, m_TextureOffset, m_Texture);
        return;
    }
    const double now = Now();
    const auto elapsed = static_cast<float>(now - m_ReferenceTime);
    // Runs even when there are no particles, which keeps m_LastUpdate current so that a later set
    // does not jump by the whole gap.
    Step(now);
    if (m_Particles.empty())
        return;
    device.SetTransform(TS_WORLD, world);
    m_FlareType->FillPointBuffer(m_Particles);
    m_FlareType->DrawParticles(graphics, device, m_Particles, static_cast<int>(m_FrameIndex), m_Texture);
    // Done after drawing, so particles parked or launched here first appear that way in the next
    // frame.
    BurstWhenDue(now, elapsed);
}

void CFlareObject::Show()
{
    // The count and the texture reference change only on the step from hidden to shown, so
    // repeated calls do not add up and one Hide undoes them.
    if (!IsVisible())
    {
        m_FlareType->ChangeShownCount(1);
        AcquireTexture();
    }
    C3dVisibleObject::Show();
}

void CFlareObject::Hide()
{
    if (IsVisible())
    {
        m_FlareType->ChangeShownCount(-1);
        ReleaseTexture();
    }
    C3dVisibleObject::Hide();
}

// While shown, the reference taken under the old name is returned first and
// one is taken under the new name, so that Hide returns what was taken.
bool CFlareObject::SetText(const std::string& text)
{
    const bool shown = IsVisible();
    if (shown)
        ReleaseTexture();
    m_TextureName = text;
    m_Texture = m_Textures.GetTextureByName(text);
    // Taken before AcquireTexture, which may replace m_Texture. The result therefore tells whether
    // the name already had a texture, not whether loading it succeeded.
    const bool found = m_Texture != nullptr;
    if (shown)
        AcquireTexture();
    return found;
}

// A non-empty m_HeldName means that one reference is held, and a second is never taken on top.
// After a failed load the name stays empty, so nothing is released later.
void CFlareObject::AcquireTexture()
{
    if (m_TextureName.empty() || !m_HeldName.empty())
        return;
    const int slot = m_Textures.LoadTexture(m_TextureName, LOAD_OPTION != 0);
    if (slot < 0)
        return;
    m_HeldName = m_TextureName;
    // A slot at or beyond SLOT_COUNT still counts as a held reference, but there is no texture to
    // draw with.
    m_Texture = slot < CTextureHandler::SLOT_COUNT ? m_Textures.GetTexture(slot) : nullptr;
}

void CFlareObject::ReleaseTexture()
{
    // Releases by the name the reference was taken under, since m_TextureName may have changed in
    // the meantime. Calling it with nothing held only clears the pointer.
    if (!m_HeldName.empty())
        m_Textures.ReleaseTextureByName(m_HeldName);
    m_HeldName.clear();
    m_Texture = nullptr;
}
