#pragma once
// Sprite types: the file-defined pictures of the screen layer. A CSpriteType
// holds one texture with its frames side by side, the effect that draws it
// (techniques "up", "down", "over" and "disable" for the button states) and
// the rules of its hit test; its quad covers frame 0 and the effect's
// "vXOffset" moves it to the frame drawn. CTileSpriteType repeats its texture
// over a fixed rectangle. The quad is a dynamic buffer of the default pool:
// it is released before a device reset and made again after it.

#include "core/color.h"
#include "graphics/object_type.h"
#include "graphics/primitives_container.h"
#include "graphics/sprite_crop.h"

#include <cstdint>
#include <string>

class CSprite;

class CSpriteType : public C2dObjectType
{
public:
    // The effect of a type that names none, and of one that names an empty file.
    static constexpr const char* DEFAULT_EFFECT_FILE = "gfx/FX/buttonstate.fx";
    static constexpr const char* EMPTY_EFFECT_FILE = "gfx\\FX\\buttonstate.fx";

    // The graphics object gives the screen size of the projection and of the
    // sprites made; it may be null in tests (no projection, no device).
    explicit CSpriteType(CGraphics* graphics);
    ~CSpriteType() override;

    bool ReadMember(CReader& reader, int token) override;
    // Loads the effect; a type with norefcount also loads its texture.
    void Initialise(CGraphics& graphics) override;
    void Uninitialise(CGraphics& graphics) override;
    // Takes the effect again after the effects were reloaded.
    void RefreshEffect() override;
    void AcquireTexture() override;
    void ReleaseTexture() override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    bool HitTest(std::uint16_t pointX, std::uint16_t pointY, std::int16_t positionX, std::int16_t positionY,
                 float scale) const override;
    void GetTextureSize(int& width, int& height) const override;
    bool IsTransparentAt(int x, int y, int frame) const override;
    void SetTransparencyCheck(bool check) override;
    C2dObject* CreateObject(CGraphics& graphics) override;
    void SetAlwaysTransparent() override;
    // Draws one object: the scale is in the world matrix's last element; the
    // frame counts from 1; a texture given replaces the type's; a frame
    // override of 0 or more picks that frame (0 the first, v the v-th).
    virtual void DrawSprite(CGraphics& graphics, CDevice& device, const SMatrix& world, float value,
                            std::uint16_t frame, CBaseTexture* texture, int frameOverride);
    void DrawObject(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                    CBaseTexture* texture) override;
    // The vertices of frame 0 at the built scale.
    virtual void BuildQuad();
    virtual void ReleaseGeometry();
    virtual void CreateGeometry();

    // Written by the sprite before it draws.
    void SetOrientation(float orientation) { m_Orientation = orientation; }
    float GetOrientation() const { return m_Orientation; }
    void SetCrop(std::uint16_t left, std::uint16_t top, std::uint16_t right, std::uint16_t bottom);
    void SetCrop(const SSpriteCrop& crop) { SetCrop(crop.m_Left, crop.m_Top, crop.m_Right, crop.m_Bottom); }
    // Takes a drawing object's orientation, rebuilding the quad when it differs.
    void ApplyOrientation(float orientation);
    void SetColor(const CColor& color) { m_Color = color; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    // A state the objects of the type share, kept while the type is locked.
    bool SetState(int state);
    int GetState() const { return m_State; }
    void SetStateLocked(bool locked) { m_StateLocked = locked; }
    void MarkChanged() { m_Changed = true; }
    bool IsChanged() const { return m_Changed; }
    void ClearChanged() { m_Changed = false; }

    const std::string& GetEffectFile() const { return m_EffectFile; }
    const std::string& GetTextureFile() const { return m_TextureFile; }
    std::uint32_t GetFrameCount() const { return m_FrameCount; }
    float GetDefaultAnimationTime() const { return m_DefaultAnimationTime; }
    const std::string& GetClickSound() const { return m_ClickSound; }
    bool IsTransparencyCheck() const { return m_TransparencyCheck; }
    bool IsAlwaysTransparent() const { return m_AlwaysTransparent; }
    float GetBuiltScale() const { return m_BuiltScale; }
    float GetFrameWidth() const { return m_FrameWidth; }
    std::uint32_t GetCurrentFrame() const { return m_CurrentFrame; }
    int GetTextureSlot() const { return m_TextureSlot; }
    CBaseTexture* GetTexture() const { return m_Texture; }
    const CPrimitivesContainer& GetQuad() const { return m_Quad; }
    // How often the quad's vertices were written (the tests' count of rebuilds).
    int GetQuadBuildCount() const { return m_QuadBuilds; }

    // One vertex of the quad: position and texture coordinates.
    struct SQuadVertex
    {
        float x, y, z;
        float u, v;
    };

protected:
    // The four vertices (bottom-left, top-left, bottom-right, top-right) into the quad.
    void WriteQuad(const SQuadVertex (&vertices)[4]);
    CDevice* GetDevice() const;
    std::uint16_t m_CropRight = 0;
    std::uint16_t m_CropBottom = 0;
    std::uint16_t m_CropTop = 0;
    std::uint16_t m_CropLeft = 0;
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    float m_BuiltScale = -1.0f;
    CPrimitivesContainer m_Quad;

private:
    // The slot's texture and size after a load; the compression check.
    void TakeTexture(int slot);
    void ClearTexture();

    CGraphics* m_Graphics;
    std::string m_EffectFile = DEFAULT_EFFECT_FILE;
    int m_EffectId = 0;
    std::string m_TextureFile;
    std::uint32_t m_FrameCount = 1;
    float m_DefaultAnimationTime = 1.0f;
    float m_Orientation = 0.0f;
    int m_State = 0;
    bool m_StateLocked = false;
    bool m_Changed = false;
    CColor m_Color;
    std::uint32_t m_CurrentFrame = 0;
    float m_FrameWidth = 0.0f;
    CBaseTexture* m_Texture = nullptr;
    int m_TextureSlot = -1;
    bool m_TransparencyCheck = false;
    bool m_TransparencyCheckFixed = false;
    float m_Alpha = 1.0f;
    bool m_AlwaysTransparent = false;
    std::string m_ClickSound;
    int m_OwnReferences = 0;
    int m_QuadBuilds = 0;
};

class CTileSpriteType : public CSpriteType
{
public:
    explicit CTileSpriteType(CGraphics* graphics);

    bool ReadMember(CReader& reader, int token) override;
    // The texture repeated (whole times) over the tile's rectangle.
    void BuildQuad() override;

    int GetTileWidth() const { return m_TileWidth; }
    int GetTileHeight() const { return m_TileHeight; }

private:
    int m_TileWidth = 0;
    int m_TileHeight = 0;
};
