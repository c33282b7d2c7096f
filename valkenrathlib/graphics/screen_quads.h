#pragma once
// Rectangles in screen pixels (top-left origin), drawn from memory: through
// an effect's technique, or through the fixed-function stages with
// pretransformed vertices. Both put texel centres on pixel centres.

#include <cstdint>
#include <string>

class CBaseTexture;
class CDevice;
class CShaderEffect;

struct SScreenQuad
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    float m_Width = 0.0f;
    float m_Height = 0.0f;
    // The texture coordinates of the bottom-right corner (the top-left is 0, 0).
    float m_U = 1.0f;
    float m_V = 1.0f;
    // ARGB of the vertices.
    std::uint32_t m_Colour = 0xFFFFFFFF;
};

// Through the technique (its every pass), the texture set as the parameter
// "tex0" and the screen's projection as "WorldViewProjectionMatrix". False when the
// effect lacks the technique.
bool DrawEffectQuad(CDevice& device, CShaderEffect& effect, const std::string& technique, CBaseTexture* texture,
                    const SScreenQuad& quad);
// Through the fixed-function stages as they are set, with the texture on stage 0 (null for none).
void DrawScreenQuad(CDevice& device, CBaseTexture* texture, const SScreenQuad& quad);
