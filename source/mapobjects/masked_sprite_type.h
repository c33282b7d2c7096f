#pragma once
// CMaskedSpriteType: the sprite type of the .gfx keyword maskedShieldType. It
// shows a country's flag from the flag atlas cut out by a mask picture, inside
// an outer picture, through its own effect with one technique per button
// state ("tec0", "down", "over", "disable"). Its quad covers the mask centred
// in the outer picture with two sets of texture coordinates: the flag's cell
// (mapped by "FlagCoords") and the used part of the mask texture. Its objects
// are shield objects, which hand it their country's cell.

#include "graphics/sprite_type.h"

#include <array>
#include <cstdint>
#include <string>

class CFlagTextureMap;
class COrvGraphics;

class CMaskedSpriteType : public CSpriteType
{
public:
    // The button states DrawMasked takes; any other state is the normal one.
    static constexpr int STATE_DOWN = 2;
    static constexpr int STATE_OVER = 3;
    static constexpr int STATE_DISABLED = 4;

    // One vertex of the quad: position and the two coordinate sets.
    struct SMaskedVertex
    {
        float x, y, z;
        float u0, v0;
        float u1, v1;
    };

    CMaskedSpriteType(COrvGraphics* graphics, CFlagTextureMap* flags);
    // Releases the two textures.
    ~CMaskedSpriteType() override;

    // textureFile1 (the outer picture), textureFile2 (the mask) and
    // effectFile; every other key is the sprite type's.
    bool ReadMember(CReader& reader, int token) override;
    // Loads the mask, the outer picture and the effect. A type without an
    // effect draws nothing; that is logged once, here.
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    void RefreshEffect() override;
    // Shown objects only count: the textures stay until the type goes.
    void AcquireTexture() override;
    void ReleaseTexture() override;
    // Strictly inside the outer picture at the position.
    bool HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX, std::int16_t positionY,
                 float scale) const override;
    // The outer picture's size.
    void GetTextureSize(int& width, int& height) const override;
    // Opaque where the mask is (at its offset), else where the outer picture is.
    bool IsTransparentAt(int x, int y, int frame) const override;
    C2dObject* CreateObject(CGraphics& graphics) override;
    void BuildQuad() override;
    void CreateGeometry() override;

    // Draws one shield: the flag texture with the cell's four values
    // (columns, rows, u, v) through the technique of the state.
    void DrawMasked(CGraphics& graphics, const SMatrix& world, CBaseTexture* flagTexture,
                    const std::array<float, 4>& flagCoords, int state);
    // The technique DrawMasked uses for a state.
    static const char* GetTechniqueOfState(int state);

    const std::string& GetMaskFile() const { return m_MaskFile; }
    const std::string& GetOuterFile() const { return m_OuterFile; }
    const std::string& GetMaskedEffectFile() const { return m_MaskedEffectFile; }
    int GetMaskWidth() const { return m_MaskWidth; }
    int GetMaskHeight() const { return m_MaskHeight; }
    int GetMaskOffsetX() const { return m_MaskOffsetX; }
    int GetMaskOffsetY() const { return m_MaskOffsetY; }
    int GetMaskSlot() const { return m_MaskSlot; }
    int GetOuterSlot() const { return m_OuterSlot; }
    CFlagTextureMap* GetFlagTextureMap() const { return m_Flags; }
    COrvGraphics* GetOrvGraphics() const { return m_OrvGraphics; }
    // The quad's vertices as last built.
    const std::array<SMaskedVertex, 4>& GetQuadVertices() const { return m_Vertices; }

    // For tests without files: the sizes the texture handler would record.
    void SetPictureSizes(int maskWidth, int maskHeight, int outerWidth, int outerHeight);

private:
    CBaseTexture* GetSlotTexture(int slot) const;
    void ReleaseSlots();
    void UpdateMaskOffset();

    COrvGraphics* m_OrvGraphics;
    std::string m_MaskFile;
    std::string m_OuterFile;
    int m_MaskWidth = 0;
    int m_MaskHeight = 0;
    int m_OuterWidth = 0;
    int m_OuterHeight = 0;
    int m_MaskOffsetX = 0;
    int m_MaskOffsetY = 0;
    std::string m_MaskedEffectFile;
    int m_MaskSlot = -1;
    int m_OuterSlot = -1;
    int m_MaskedEffectId = 0;
    CFlagTextureMap* m_Flags;
    int m_ShownObjects = 0;
    bool m_MissingEffectLogged = false;
    std::array<SMaskedVertex, 4> m_Vertices{};
};
