#pragma once
// CMapLabel: a text standing on the 3-D map, such as the name of a plan's
// objective over its province: its text block's text in the block's font and
// colour, facing the viewer, drawn over what lies in front. Its size is given
// in map units for a number of the font's lines, so that a label stands as
// high whatever font it is drawn in.

#include "graphics/3d_object.h"
#include "gui/text_block.h"

#include <string>

class CFont;
class CGraphics;

class CMapLabel : public C3dVisibleObject
{
public:
    // The font drawn with when the text block's font is not known.
    static constexpr const char* FALLBACK_FONT = "AnimatedMapText";
    static constexpr int WRAP_WIDTH = 320;

    // The text in the block's font and colour: size map units for lines
    // lines of the font (a pixel's scale is size / (lines x the line height)).
    CMapLabel(CGraphics& graphics, C3dObjectType* type, const CTextBlock& textBlock, const std::string& text,
              float size, float lines);

    const std::string& GetLabelText() const { return m_Text; }
    // Map units per pixel of the font; 0 without a font.
    float GetPixelScale() const { return m_PixelScale; }
    CFont* GetFont() const { return m_pFont; }

    void Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value, std::int16_t frame,
                CBaseTexture* texture) override;

private:
    CFont* m_pFont = nullptr;
    CTextBlock m_TextBlock;
    std::string m_Text;
    float m_PixelScale = 0.0f;
};
