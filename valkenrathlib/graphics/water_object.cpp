// The water object: its strip, effect and textures, made once.

#include "graphics/water_object.h"

#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/texture_handler.h"

#include <physfs.h>

// Prepares everything needed to draw a water surface while it is constructed: the strip first,
// then the effect, then the textures bound to it. The bump texture is loaded through the handler
// and holds a reference, which the destructor returns; the surface texture is only looked up by
// name. Without an effect the object still stands, with its strip and bump texture.
CWaterObject::CWaterObject(C3dObjectType* type, CGraphics& graphics, const std::string& textureFile,
                           CTextureHandler& textures, const float (&position)[3], const float (&size)[2])
    : C3dVisibleObject(type), m_Graphics(graphics), m_Textures(textures), m_Size{size[0], size[1]},
      m_Position{position[0], position[1], position[2]}, m_TextureFile(textureFile)
{
    MakeStrip();
    LoadEffect();
    m_BumpTexture = m_Textures.LoadTexture(BUMP_TEXTURE, true);
    if (!m_Effect)
        return;
    if (m_Effect->HasParameter("tex1"))
        m_Effect->SetTexture("tex1", m_Textures.GetTexture(m_BumpTexture));
    if (m_Effect->HasParameter("tex0"))
        m_Effect->SetTexture("tex0", m_Textures.GetTextureByName(m_TextureFile));
}

CWaterObject::~CWaterObject()
{
    // The effect needs no line here: its unique_ptr deletes it after this body.
    if (m_Strip.m_VertexBuffer != nullptr)
        m_Strip.m_VertexBuffer->Release();
    // The slot is -1 when the texture table was full; there is then no reference to return.
    if (m_BumpTexture >= 0)
        m_Textures.ReleaseTexture(m_BumpTexture);
}

void CWaterObject::MakeStrip()
{
    // Only the third position value reaches the strip; the size values are just stored for the
    // getters.
    const float h = m_Position[2];
    const std::vector<SVector3> positions = {{-0.625f, 0.5f, h}, {0.625f, 0.5f, h}, {-0.625f, -0.5f, h}};
    // The first texture stage's pair of each vertex.
    const std::vector<SVector2> uvs = {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 0.75f}};
    const std::uint32_t values[16] = {};
    m_Graphics.CreateTexturedStrip(positions, 0, uvs, m_TextureFile, m_TextureFile, values, m_Strip);
}

void CWaterObject::LoadEffect()
{
    CDevice* device = m_Graphics.GetDevice();
    // A missing effect is no error: the surface then has none.
    if (device == nullptr || !PHYSFS_isInit() || !PHYSFS_exists(EFFECT_FILE))
        return;
    m_Effect = m_Graphics.GetEffectHandler().LoadEffectFile(EFFECT_FILE, *device);
}
