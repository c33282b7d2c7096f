#pragma once
// CAnimated2dObject: a 2-D object named "animated" that shows frames of a
// picture strip. Two kinds share it:
// - of a resizeable sprite type: a box of its own size that the type fills
//   with copies of an animation frame (0 animates by the time since the
//   object was made, on the graphics object's clock);
// - of a sprite type, with a texture of its own loaded by name (released and
//   loaded again around a device reset), drawn at one frame's size or
//   stretched over a box of its own: its frame number picks the frame
//   (negative follows the frame counter, 0 the first, n the n-th, past the
//   last the last), and every draw hands the type the object's alpha, colour
//   and frame, so that objects of one type draw alike or apart. Its
//   orientation and its two crop pairs are the object's and are copied into
//   the type before it draws.
// Either kind also hands its type its frame cell (column, row) before it draws.

#include "graphics/2d_object.h"
#include "graphics/lost_device_interface.h"
#include "graphics/sprite_crop.h"

#include <cstdint>
#include <string>

class CResizeableSpriteType;
class CSpriteType;

class CAnimated2dObject : public C2dVisibleObject, public CLostDeviceInterface
{
public:
    CAnimated2dObject(CResizeableSpriteType* type, CGraphics& graphics, int boxWidth, int boxHeight);
    // Registers for device loss and loads the texture by name (null when it cannot be).
    CAnimated2dObject(CSpriteType* type, CGraphics& graphics, const std::string& textureName);
    ~CAnimated2dObject() override;

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    void SetFrame(std::uint16_t frame) override { m_Frame = frame; }
    std::uint16_t GetFrame() const override { return m_Frame; }
    void SetFrameOverride(std::int16_t frame) override { m_FrameNumber = frame; }
    std::int16_t GetFrameOverride() const override { return m_FrameNumber; }
    void SetAlpha(float alpha) override { m_Alpha = alpha; }
    float GetAlpha() const { return m_Alpha; }
    // The box; of a sprite type, one frame of the texture at the object's scale.
    SScreenSize GetSize() const override;
    C2dObjectType* GetType() const override;
    // The sprite type, whose effect the 2-D pass begins for the object.
    CObjectType* GetEffectSource() const override;
    void OnDeviceLost() override;
    void OnDeviceReset() override;
    // A hidden object is placed again at its stored corner before it shows;
    // while shown it holds its sprite type's texture.
    void Show() override;
    void Hide() override;
    void SetOrientation(int orientation) override;
    void SetCropRightBottom(std::uint16_t right, std::uint16_t bottom) override;
    void SetCropLeftTop(std::uint16_t left, std::uint16_t top) override;
    // The orientation and the crop into the sprite type, and the frame cell
    // into the type (a negative column or row as 0).
    void PrepareDraw() override;
    // The frame cell as one value: the column in the low 16 bits, the row in the high.
    std::uint32_t GetFrameCell() const override;
    using CGraphicalObject::SetFrameCell;
    void SetFrameCell(std::uint32_t cell);
    // The seconds since the object was made, on the graphics object's clock.
    float GetObjectTime() const;
    void SetExtraShort(std::int16_t value) { m_ExtraShort = value; }
    std::int16_t GetExtraShort() const { return m_ExtraShort; }
    // The sprite type's shared state and changed flag; false and nothing
    // without a sprite type or while its state is locked.
    bool SetTypeState(int state);
    void MarkTypeChanged();

    // Of a sprite type, a box of width and height above 0 stretches the
    // frame over it; 0 and 0 give the frame its own size again.
    void SetBoxSize(std::uint16_t width, std::uint16_t height);
    // A texture drawn in place of the type's (null for the type's own).
    void SetTexture(CBaseTexture* texture) { m_Texture = texture; }
    CBaseTexture* GetTexture() const { return m_Texture; }
    CSpriteType* GetSpriteType() const { return m_SpriteType; }
    // The frame override the sprite type gets for the frame number: -1 to
    // follow the frame counter, else 0 to the frame count.
    int ChooseFrameOverride() const;

private:
    void RenderSprite(CGraphics& graphics, CDevice& device, const SMatrix& world, float value);
    bool HasBox() const { return m_SpriteType != nullptr && m_Width > 0 && m_Height > 0; }
    void StretchOverBox(SMatrix& world) const;
    void CopyCropIntoType() const;
    void LoadOwnTexture();
    void ReleaseOwnTexture();

    CResizeableSpriteType* m_Type = nullptr;
    CSpriteType* m_SpriteType = nullptr;
    CGraphics& m_Graphics;
    double m_StartTime;
    std::uint16_t m_Frame = 0;
    std::int16_t m_FrameNumber = -1;
    std::uint16_t m_Width = 0;
    std::uint16_t m_Height = 0;
    CBaseTexture* m_Texture = nullptr;
    std::string m_TextureName;
    int m_TextureSlot = -1;
    float m_Alpha = 1.0f;
    float m_Orientation = 0.0f;
    SSpriteCrop m_Crop;
    std::int16_t m_ExtraShort = 0;
    std::int16_t m_CellColumn = 0;
    std::int16_t m_CellRow = 0;
};
