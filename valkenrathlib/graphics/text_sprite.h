#pragma once
// CTextSprite: a text shown as a picture: a font renders the text, over the
// type's (or a given) background cut into nine parts, into a texture of the
// sprite's own, drawn as one quad with the button-state effect, so that a
// label can be placed, cropped, turned, hit-tested and shown as "up",
// "over", "down" or "disable". While hidden it gives its textures back and
// renders them again when shown; after a device reset it renders again.

#include "graphics/2d_object.h"
#include "graphics/device/d3d_maths.h"
#include "graphics/lost_device_interface.h"
#include "graphics/primitives_container.h"

#include <cstdint>
#include <string>

class CBaseTexture;
class CFont;
class CTextSpriteType;

class CTextSprite : public C2dVisibleObject, public CLostDeviceInterface
{
public:
    CTextSprite(CTextSpriteType* type, CGraphics& graphics);
    ~CTextSprite() override;

    const std::string& GetClickSound() const override;
    void UpdateTechnique() override;
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    void Show() override;
    void Hide() override;
    // The box turned by the orientation about its bottom-left corner: 1.0 inside.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    void SetValue(float value) override { m_Value = value; }
    float GetValue() const override { return m_Value; }
    // Frame n (from 1) shows the n-th of the type's frames, the last one for
    // any frame past it; with one frame every state draws that frame.
    void SetFrame(std::uint16_t frame) override;
    std::uint16_t GetFrame() const override { return m_Frame; }
    // The text's width over the frame count, and its height.
    SScreenSize GetSize() const override;
    // The font's measure of the text in the requested box.
    SScreenSize GetExtent() const override;
    void SetCropRightBottom(std::uint16_t right, std::uint16_t bottom) override;
    void SetCropLeftTop(std::uint16_t left, std::uint16_t top) override;
    void SetParameter(int parameter) override;
    C2dObjectType* GetType() const override;

    // The text in the font, with the stored background, box and margins and
    // the fixed box.
    void SetupText(const std::string& text, CFont& font, int alignment);
    void SetupTextEx(const std::string& text, const std::string& fontName, const std::string& backgroundName,
                     int width, int height, int marginX, int marginY, int alignment, bool fixedBox);
    // The angle of the sprite's turn, in radians.
    void SetAngle(float radians);

    void OnDeviceLost() override;
    void OnDeviceReset() override;

    CBaseTexture* GetTextTexture() const { return m_TextTexture; }
    int GetTextWidth() const { return m_TextWidth; }
    int GetTextHeight() const { return m_TextHeight; }
    int GetTextureWidth() const { return m_TextureWidth; }
    int GetTextureHeight() const { return m_TextureHeight; }
    const std::string& GetBackgroundName() const { return m_BackgroundName; }
    // The box asked of the font.
    int GetBoxWidth() const { return m_Width; }
    int GetBoxHeight() const { return m_Height; }
    int GetMarginX() const { return m_MarginX; }
    int GetMarginY() const { return m_MarginY; }
    int GetAlignment() const { return m_Alignment; }
    bool IsFixedBox() const { return m_FixedBox; }
    const CPrimitivesContainer& GetQuad() const { return m_Quad; }
    // The frame drawn, from 0: its offset along u is the index times the frame width.
    int GetFrameIndex() const { return m_FrameIndex; }
    float GetFrameWidth() const { return m_FrameWidth; }
    // The corners as built: bottom-left, top-left, bottom-right, top-right (x, y, z, u, v).
    const float (&GetCorners() const)[4][5] { return m_Corners; }

private:
    void BringBackgroundUpToDate(const std::string& given);
    void ReleaseBackground();
    void RebuildQuad();
    CFont* FindFont(const std::string& name) const;
    void ChooseFrameIndex();

    CTextSpriteType* m_Type;
    float m_Value = 0.0f;
    std::uint16_t m_Frame = 1;
    std::uint16_t m_CropRight = 0;
    std::uint16_t m_CropBottom = 0;
    std::uint16_t m_CropLeft = 0;
    std::uint16_t m_CropTop = 0;
    std::string m_BackgroundName;
    CBaseTexture* m_Background = nullptr;
    int m_BackgroundWidth = 0;
    int m_BackgroundHeight = 0;
    std::uint16_t m_Width = 0;
    std::uint16_t m_Height = 0;
    int m_MarginX = 0;
    int m_MarginY = 0;
    int m_Parameter = 0xFFFF;
    std::string m_Text;
    std::string m_FontName;
    CGraphics* m_Graphics;
    CBaseTexture* m_TextTexture = nullptr;
    int m_TextWidth = 0;
    int m_TextHeight = 0;
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    int m_FrameCount = 1;
    int m_Alignment = 0;
    float m_Angle = 0.0f;
    float m_Corners[4][5] = {};
    CPrimitivesContainer m_Quad;
    int m_FrameIndex = 0;
    float m_FrameWidth = 0.0f;
    bool m_RenderOnShow = false;
    bool m_FixedBox = false;
    bool m_RenderAfterReset = false;
};
