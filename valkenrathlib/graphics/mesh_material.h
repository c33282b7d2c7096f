#pragma once
// Materials of meshes. CMeshMaterial is one subset of a mesh with its
// material colours and four texture slots; with an effect it also knows
// which of the per-draw constants the effect declares, and draws the subset
// through the effect with the scene's light, fog and matrices
// (SMaterialConstants); without one it binds its textures and draws the
// subset on the fixed-function stages. DrawTexturedTriangleList draws a
// textured triangle list with alpha blending.

#include "core/color.h"
#include "graphics/mesh.h"
#include "graphics/object_type.h"

#include <array>
#include <cstdint>
#include <string>

class CGraphics;
class CShaderEffect;
class CTextureHandler;

// What the scene hands each material draw.
struct SMaterialConstants
{
    SMatrix m_World;
    SMatrix m_View;
    SMatrix m_Projection;
    SVector3 m_LightDirection;
    SVector3 m_LightColor;
    SVector3 m_LightAmbient;
    float m_FogStart = 0.0f;
    float m_FogEnd = 0.0f;
};

class CMeshMaterial : public CMeshPart
{
public:
    // The per-draw constants an effect may declare, in this order.
    enum EParameter
    {
        PARAMETER_CAMERA_POSITION,
        PARAMETER_LIGHT_DIRECTION,
        PARAMETER_LIGHT_COLOR,
        PARAMETER_LIGHT_AMBIENT,
        PARAMETER_FOG_START,
        PARAMETER_FOG_END,
        PARAMETER_HIGH_AMBIENT,
        PARAMETER_AMBIENT,
        PARAMETER_SPECULAR,
        PARAMETER_DIFFUSE,
        PARAMETER_EMISSIVE,
        PARAMETER_POWER,
        PARAMETER_WORLD,
        PARAMETER_VIEW,
        PARAMETER_PROJECTION,
        PARAMETER_WORLD_VIEW_PROJECTION,
        PARAMETER_WORLD_VIEW,
        PARAMETER_TEX0,
        PARAMETER_TEX1,
        PARAMETER_TEX2,
        PARAMETER_TEX3,
        PARAMETER_BLEND_COLOR,
        PARAMETER_COUNT
    };
    static const char* GetParameterName(int parameter);
    static constexpr int TEXTURE_STAGES = 4;

    // Drawn through the effect: loads and binds the material's textures
    // (the colour texture and its normal map), sets the effect's material
    // colours and finds the parameters the effect declares.
    CMeshMaterial(const CMesh* mesh, std::uint32_t subset, const SXMaterial& material, CTextureHandler& textures,
                  CShaderEffect* effect, int effectIndex, const std::string& folder);
    // Fixed function: the colour texture into slot 0.
    CMeshMaterial(const CMesh* mesh, std::uint32_t subset, const SXMaterial& material, CTextureHandler& textures,
                  const std::string& folder);
    ~CMeshMaterial() override;
    CMeshMaterial(const CMeshMaterial&) = delete;
    CMeshMaterial& operator=(const CMeshMaterial&) = delete;

    // The technique and which parameters the effect declares; none without an effect.
    void FindParameters();
    // Binds the four slots' textures to stages 0 to 3 and draws the subset.
    void DrawFixed(CDevice& device) const;
    // Draws the subset with the constants, tinted unless the tint is plain white.
    void Draw(const SMaterialConstants& constants, CGraphics& graphics, const CColor& tint, bool modulate) const;

    int GetId() const { return m_Id; }
    std::uint32_t GetSubset() const { return m_Subset; }
    const SMaterial& GetMaterial() const { return m_Material; }
    CShaderEffect* GetEffect() const { return m_Effect; }
    int GetEffectIndex() const { return m_EffectIndex; }
    int GetTechnique() const { return m_Technique; }
    int GetTextureSlot(int stage) const { return m_TextureSlots[static_cast<std::size_t>(stage)]; }
    // The stage shows the slot, which stays its giver's to release; a slot
    // the material loaded itself for the stage is released first.
    void SetTextureSlot(int stage, int slot);
    bool HasParameter(int parameter) const { return m_Declared[static_cast<std::size_t>(parameter)]; }
    std::uint32_t GetHighAmbient() const { return m_HighAmbient; }
    void SetHighAmbient(std::uint32_t argb) { m_HighAmbient = argb; }
    const CMesh* GetMesh() const { return m_Mesh; }

    // The normal map's name of a texture file: the name less its last nine
    // characters, "normal" and its last four; empty for a name shorter than nine.
    static std::string GetNormalMapName(const std::string& name);

private:
    void LoadEffectTextures(const SXMaterial& material, const std::string& folder);
    void SetMaterialColours();
    CBaseTexture* GetSlotTexture(int slot) const;

    int m_Id;
    const CMesh* m_Mesh;
    std::uint32_t m_Subset;
    SMaterial m_Material;
    CTextureHandler& m_TextureHandler;
    CShaderEffect* m_Effect = nullptr;
    std::uint32_t m_HighAmbient = 0;
    int m_EffectIndex = -1;
    std::array<int, TEXTURE_STAGES> m_TextureSlots{-1, -1, -1, -1};
    std::array<bool, TEXTURE_STAGES> m_OwnsSlot{};
    int m_Technique = -1;
    std::array<bool, PARAMETER_COUNT> m_Declared{};
};

// A vertex buffer drawn as a triangle list, with its texture slot (-1 none).
struct STexturedTriangleList
{
    CDevice* m_Device = nullptr;
    CVertexBuffer* m_VertexBuffer = nullptr;
    int m_Stride = 0;
    int m_VertexCount = 0;
    std::uint32_t m_Fvf = 0;
    int m_TextureSlot = -1;
};
// Draws the list, alpha-blended with its texture on stage 0, and restores the
// stage and blend states.
void DrawTexturedTriangleList(const STexturedTriangleList& list, const CTextureHandler& textures);

// Whether a file of the name lies in the working folder outside the virtual
// file system; names that leave the folder are never looked at.
bool FileExistsOnDisc(const std::string& name);
