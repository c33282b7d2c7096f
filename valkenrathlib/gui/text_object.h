#pragma once
// C2dTextObject: a 2-D drawing object that draws one string with a font
// inside a box, placed by the orientation rule in the area it was made for.
// Instant text boxes and labelled buttons draw their texts with it.

#include "core/color.h"
#include "graphics/2d_object.h"

#include <string>

class CFont;
class CGraphics;

struct STextObjectDescription
{
    std::string m_Font;
    int m_X = 0;
    int m_Y = 0;
    // 0 gives 200.
    int m_BoxWidth = 0;
    int m_BoxHeight = 0;
    std::string m_Text;
    int m_BorderWidth = 0;
    int m_BorderHeight = 0;
    // 0 left, 1 right, 2 centred.
    int m_Format = 0;
    int m_Orientation = 0;
    int m_ReferenceWidth = 0;
    int m_ReferenceHeight = 0;
    // The font breaks the text into the box.
    bool m_FixedSize = false;
    // Never hit by the mouse.
    bool m_PassThrough = false;
};

class C2dTextObject : public C2dObject
{
public:
    static constexpr int DEFAULT_BOX_SIZE = 200;

    // The graphics object may be null (no font, screen size 0).
    C2dTextObject(CGraphics* graphics, const STextObjectDescription& description);

    // With the fixed-size flag, the font breaks the text into the box (the
    // extended way when asked).
    void SetText(const std::string& text, bool extended);
    bool SetText(const std::string& text) override;
    const std::string& GetText() const override { return m_Text; }
    // A null font keeps the font.
    void SetFontAndText(CFont* font, int format, const std::string& text);
    // The position by the orientation rule.
    SScreenPoint GetAnchoredPosition() const;
    // The anchored position moved by the parent's world offset: where it is drawn.
    SScreenPoint GetDrawnPosition() const;

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;
    // 1.0 inside the box at the anchored position, unless the object lets the mouse pass.
    float Pick(float screenX, float screenY, const SMatrix& view, float x, float y, float z, SPickHit* hit,
               bool axisMode) override;
    void SetPosition(const SScreenPoint& point) override;
    SVector2 GetScreenPosition() const override;
    // The font's measure of the text, at least the box wide.
    SScreenSize GetSize() const override;

    int GetBoxWidth() const { return m_BoxWidth; }
    int GetBoxHeight() const { return m_BoxHeight; }
    int GetBorderWidth() const { return m_BorderWidth; }
    int GetBorderHeight() const { return m_BorderHeight; }
    // 0 left, 1 right, 2 centred.
    int GetFormat() const { return m_Format; }
    CFont* GetFont() const { return m_Font; }
    void SetColour(const CColor& colour) { m_Colour = colour; }

private:
    SScreenPoint GetParentOffset() const;

    CGraphics* m_Graphics;
    std::string m_Text;
    CColor m_Colour;
    int m_X;
    int m_Y;
    int m_InitialX;
    int m_InitialY;
    int m_BorderWidth;
    int m_BorderHeight;
    int m_BoxWidth;
    int m_BoxHeight;
    int m_Orientation;
    int m_Format;
    int m_ReferenceWidth;
    int m_ReferenceHeight;
    bool m_FixedSize;
    CFont* m_Font = nullptr;
    bool m_PassThrough;
};
