// Bitmap fonts into textures of their own.

#include "graphics/bitmap_font.h"

CBaseTexture* CBitmapFont::RenderTextToTexture(STextTextureRequest& request)
{
    return request.m_Texture = nullptr;
}
