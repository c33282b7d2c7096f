// The primitive type of the water surface.

#include "graphics/primitive_type.h"

#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "graphics/value_lists.h"
#include "graphics/water_object.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

// Reads a water surface's texture, size and position and makes water objects from them. Initialise
// stores the graphics object that CreateObject needs and takes a texture reference, which
// Uninitialise gives back by name. The lists keep the length they were read with; GetSurface turns
// them into fixed arrays.
CPrimitiveType::CPrimitiveType(CGraphics* graphics) : C3dObjectType(graphics) {}

bool CPrimitiveType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_textureFile: reader.ReadString(m_TextureFile); return true;
    case TOKEN_size: ReadFloatList(reader, m_Size); return true;
    case TOKEN_position: ReadFloatList(reader, m_Position); return true;
    default: return CObjectType::ReadMember(reader, token);
    }
}

void CPrimitiveType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    graphics.GetTextureHandler().LoadTexture(m_TextureFile, true);
    // Short lists are only reported. The type stays usable, because GetSurface fills the gaps.
    if (m_Size.size() < 2 || m_Position.size() < 3)
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The primitive type " << GetName() << " has " << m_Size.size()
                                           << " size and " << m_Position.size()
                                           << " position values; the missing ones are 0" << std::endl;
}

void CPrimitiveType::Uninitialise(CGraphics& graphics) { graphics.GetTextureHandler().ReleaseTextureByName(m_TextureFile); }

// Both arrays are written in full, so callers may pass them uninitialised. A size list holding
// just 4 gives 4 and 0; values past the needed ones are ignored.
void CPrimitiveType::GetSurface(float (&position)[3], float (&size)[2]) const
{
    for (std::size_t i = 0; i < 3; ++i)
        position[i] = i < m_Position.size() ? m_Position[i] : 0.0f;
    for (std::size_t i = 0; i < 2; ++i)
        size[i] = i < m_Size.size() ? m_Size[i] : 0.0f;
}

C3dVisibleObject* CPrimitiveType::CreateObject()
{
    // CreateObject dereferences the graphics object below, so without one there is no water
    // object.
    if (m_Graphics == nullptr)
        return nullptr;
    float position[3];
    float size[2];
    GetSurface(position, size);
    return new CWaterObject(this, *m_Graphics, m_TextureFile, m_Graphics->GetTextureHandler(), position, size);
}
