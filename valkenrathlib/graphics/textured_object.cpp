// A visible object with its type's texture.

#include "graphics/textured_object.h"

#include "graphics/graphics.h"
#include "graphics/object_type.h"
#include "graphics/texture_handler.h"

// Borrows the texture its type names, looking it up once at construction without loading it or
// taking a reference, so the slot must keep that texture while it is used.
CTexturedObject::CTexturedObject(C3dObjectType* type) : C3dVisibleObject(type)
{
    CGraphics* graphics = type != nullptr ? type->GetGraphics() : nullptr;
    const std::string texture = type != nullptr ? type->GetNamedTexture() : std::string();
    if (graphics != nullptr && !texture.empty())
        m_Texture = graphics->GetTextureHandler().GetTextureByName(texture);
}
