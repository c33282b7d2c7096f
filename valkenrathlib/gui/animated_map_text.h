#pragma once
// CAnimatedMapText: a short text over a province of the map that rises and,
// in the last quarter of its rise, fades out while it grows. In fixed mode
// it stands at its type's offset and scale and only fades. It draws with the
// font "AnimatedMapText", facing the viewer, over whatever lies in front.

#include "graphics/3d_object.h"
#include "graphics/lost_device_interface.h"
#include "gui/text_block.h"

class C3dObjectGroup;
class CAnimatedMapTextType;
class CFont;
class CGraphics;

class CAnimatedMapText : public C3dVisibleObject, public CLostDeviceInterface
{
public:
    static constexpr const char* FONT_NAME = "AnimatedMapText";
    // The text rises this many map units per unit of height.
    static constexpr float RISE = 3.0f;
    static constexpr int WRAP_WIDTH = 320;
    // A rising text is centred over its point.
    static constexpr int RISING_FORMAT = 2;

    // The progress starts at start / (maximum x the type's speed).
    CAnimatedMapText(CGraphics& graphics, C3dObjectGroup* group, const CTextBlock& textBlock,
                     CAnimatedMapTextType* type, float startHeight, float maximumHeight, bool fixedMode);
    ~CAnimatedMapText() override;
    CAnimatedMapText(const CAnimatedMapText&) = delete;
    CAnimatedMapText& operator=(const CAnimatedMapText&) = delete;

    // The height follows the progress; past the maximum it stops there and
    // the text has finished.
    void SetProgress(float progress);
    float GetProgress() const { return m_Progress; }
    void Advance(float step) { SetProgress(m_Progress + step); }
    bool IsFinished() const { return m_Finished; }
    float GetHeight() const { return m_Height; }

    // 1 up to three quarters of the maximum, then falling to 0 at it.
    float GetAlpha() const;
    // The offset from the object's position and the size of the text.
    SVector3 GetOffset() const;
    float GetTextScale() const;
    int GetTextFormat() const;

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    void OnDeviceLost() override {}
    void OnDeviceReset() override {}

private:
    CGraphics* m_pGraphics;
    C3dObjectGroup* m_pGroup;
    CFont* m_pFont = nullptr;
    CTextBlock m_TextBlock;
    float m_Progress = 0.0f;
    float m_Height = 0.0f;
    float m_Speed = 0.0f;
    float m_MaximumHeight = 0.0f;
    bool m_Finished = false;
    CAnimatedMapTextType* m_pType;
    bool m_FixedMode = false;
};
