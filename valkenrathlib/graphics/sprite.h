#pragma once
// CSprite: the object of a sprite type on the screen, with its frame (which
// is also its button state: 2 down, 3 over, 4 disabled, any other up), crop
// margins, quarter-turn orientation and alpha. Its technique follows the
// state; it holds its type's texture only while shown.

#include "graphics/2d_object.h"
#include "graphics/sprite_crop.h"

#include <cstdint>
#include <string>


class CSpriteType;

class CSprite : public C2dVisibleObject
{
public:
    // The button states as frames.
    static constexpr std::uint16_t FRAME_DOWN = 2;
    static constexpr std::uint16_t FRAME_OVER = 3;
    static constexpr std::uint16_t FRAME_DISABLE = 4;

    CSprite(CSpriteType* type, int screenWidth, int screenHeight);

    const std::string& GetClickSound() const override;
    void SetAlpha(float alpha) override;
    void SetTransparencyCheck(bool check) override;
    // "down", "over" or "disable" for frames 2, 3 and 4, otherwise "up".
    void UpdateTechnique() override;
    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // The first Show takes the type's texture and places the sprite again
    // at its stored corner (its height is known only now).
    void Show() override;
    void Hide() override;
    void SetValue(float value) override;
    float GetValue() const override;
    void SetFrame(std::uint16_t frame) override;
    std::uint16_t GetFrame() const override;
    void SetOrientation(int orientation) override;
    // One frame's width and the height, both at the sprite's scale.
    SScreenSize GetSize() const override;
    void SetCropRightBottom(std::uint16_t right, std::uint16_t bottom) override;
    void SetCropLeftTop(std::uint16_t left, std::uint16_t top) override;
    void PrepareDraw() override;
    void MakeAlwaysTransparent() override;
    C2dObjectType* GetType() const override;

    CSpriteType* GetSpriteType() const { return m_Type; }
    float GetOrientationTurns() const { return m_Orientation; }

private:
    void CopyCropIntoType() const;

    float m_Orientation = 0.0f;
    CSpriteType* m_Type;
    float m_Value = 0.0f;
    std::uint16_t m_Frame = 0;
    std::string m_AnimationName = "animated";
    SSpriteCrop m_Crop;
    float m_Alpha = 1.0f;
};
