#pragma once
// CTexturedObject: a visible 3-D object that keeps the texture its type's
// definition names, looked up once in the graphics object's texture table
// (none when the type names none or the texture is not loaded).

#include "graphics/3d_object.h"

class CBaseTexture;

class CTexturedObject : public C3dVisibleObject
{
public:
    explicit CTexturedObject(C3dObjectType* type);

    CBaseTexture* GetTexture() const { return m_Texture; }

private:
    CBaseTexture* m_Texture = nullptr;
};
