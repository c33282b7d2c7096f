// Flare objects: their burst of particles.

#include "graphics/flare_object.h"

#include "graphics/device/device.h"

CFlareObject::CFlareObject(CFlareType* type, CGraphics&, CTextureHandler&) : C3dVisibleObject(type), m_FlareType(type)
{
    Emit(m_Count);
}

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

void CFlareObject::Simulate() { Emit(m_Count); }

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

void CFlareObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float, std::int16_t,
                          CBaseTexture*)
{
    Update();
    Advance();
    device.SetTransform(TS_WORLD, world);
    m_FlareType->FillPointBuffer(m_Particles);
    m_FlareType->DrawParticles(graphics, device, m_Particles, m_TextureOffset);
}
