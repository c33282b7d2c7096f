#pragma once
// CWaterObject: what a primitiveType makes: a visible 3-D object that
// prepares a water surface (a textured strip of three vertices, its own
// water effect from "gfx/FX/water.fx", the bump texture and the surface
// texture on the effect's "tex1" and "tex0") for whoever draws it; its type
// draws nothing. It gives the strip, the effect and its bump texture's
// reference back when it goes.

#include "graphics/3d_object.h"
#include "graphics/graphics.h"

#include <memory>
#include <string>

class CShaderEffect;
class CTextureHandler;

class CWaterObject : public C3dVisibleObject
{
public:
    static constexpr const char* EFFECT_FILE = "gfx/FX/water.fx";
    // The picture the data names with a drive letter, looked up in the data.
    static constexpr const char* BUMP_TEXTURE = "gfx/oceanBump.tga";

    CWaterObject(C3dObjectType* type, CGraphics& graphics, const std::string& textureFile,
                 CTextureHandler& textures, const float (&position)[3], const float (&size)[2]);
    ~CWaterObject() override;

    // The type's texture file.
    const std::string& GetText() const override { return m_TextureFile; }

    CShaderEffect* GetWaterEffect() const { return m_Effect.get(); }
    int GetBumpTextureSlot() const { return m_BumpTexture; }
    const CGraphics::SStrip& GetStrip() const { return m_Strip; }
    float GetSizeX() const { return m_Size[0]; }
    float GetSizeZ() const { return m_Size[1]; }
    const float (&GetPositionValues() const)[3] { return m_Position; }

private:
    void MakeStrip();
    void LoadEffect();

    CGraphics::SStrip m_Strip;
    CGraphics& m_Graphics;
    CTextureHandler& m_Textures;
    float m_Size[2];
    float m_Position[3];
    std::string m_TextureFile;
    std::unique_ptr<CShaderEffect> m_Effect;
    int m_BumpTexture = -1;
};
