#pragma once
// CFlareObject: the object of a flare or gun-smoke type. It emits a burst of
// particles at its origin with velocities from its type's generator, moves
// them each frame, and draws them through its type; Simulate emits anew.

#include "graphics/3d_object.h"
#include "graphics/flare_type.h"

#include <vector>

class CTextureHandler;

class CFlareObject : public C3dVisibleObject
{
public:
    static constexpr int DEFAULT_PARTICLES = 24;
    static constexpr float DEFAULT_POINT_SIZE = 8.0f;

    CFlareObject(CFlareType* type, CGraphics& graphics, CTextureHandler& textures);

    // Moves the particles a step, then fills the type's buffer and draws.
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // Moves every particle one step along its velocity.
    void Advance();
    // Emits the burst again.
    void Simulate() override;
    // A new burst of the count.
    void Emit(int count);

    const std::vector<SParticle>& GetParticles() const { return m_Particles; }
    void SetTextureOffset(int offset) { m_TextureOffset = offset; }

private:
    CFlareType* m_FlareType;
    std::vector<SParticle> m_Particles;
    int m_TextureOffset = 0;
    int m_Count = DEFAULT_PARTICLES;
};
