#pragma once
// CSystemFont: a font drawn from an installed typeface (keyword font), as
// opposed to the bitmap fonts. The data's typeface names map to the DejaVu
// faces (sans, serif, mono; bold and italic as the name asks), drawn with
// FreeType. It measures and shortens texts and renders them, over a
// background cut into nine cells or stretched, into textures of its own.
// Its texts draw as written: the bitmap fonts' text codes are theirs alone.

#include "graphics/font.h"
#include "graphics/lost_device_interface.h"

#include <memory>
#include <string>
#include <string_view>

class CFreeTypeFont;
class CGraphics;

class CSystemFont : public CFont, public CLostDeviceInterface
{
public:
    // The graphics object may be null (measuring alone).
    explicit CSystemFont(CGraphics* graphics);
    ~CSystemFont() override;

    // name, height, fontName, charSet, color, effect.
    bool ReadMember(CReader& reader, int token) override;
    // Opens the face the typeface name maps to.
    void PostRead() override;
    // The settings' language index: 4 reads texts as Windows-1250, any
    // other as Windows-1252.
    static void SetLanguage(int language);
    // The DejaVu file for a typeface name of the data.
    static std::string FaceFileFor(const std::string& typeface);

    CBaseTexture* RenderTextToTexture(STextTextureRequest& request) override;
    // On screen, in the current 2-D pass, in the current colour.
    void DrawText(std::string_view text, int alignment, int mode, int x, int y, int boxWidth, int boxHeight,
                  int marginX, int marginY, int& screenWidth, int& screenHeight) override;
    int GetTextHeight(std::string_view text) override;
    int GetTextWidth(std::string_view text) override;
    int GetLineHeight() const override { return static_cast<int>(m_Height); }
    void FitText(std::string_view text, std::string& result, int maxWidth, int maxHeight, int marginX,
                 int marginY) override;
    void MeasureText(std::string_view text, int maxWidth, int unused, int marginX, int marginY, std::int16_t& width,
                     std::int16_t& height) override;
    void PushColor(const CColor& color) override;
    CColor GetColor() const override;
    void PopColor() override;

    void OnDeviceLost() override {}
    void OnDeviceReset() override {}

    std::uint32_t GetArgb() const { return m_Argb; }
    const std::string& GetFontName() const { return m_FontName; }
    bool IsLoaded() const;

private:
    // The rectangle word-wrapped text takes in a box of the width: its widest
    // line and its height.
    void MeasureWrapped(std::string_view text, int width, int& measuredWidth, int& measuredHeight);
    std::string Wrap(std::string_view text, int width);
    // Draws the text's lines into the device's current target at the rectangle.
    void DrawLines(const std::string& text, int left, int top, int right, int alignment, int textureWidth,
                   int textureHeight);

    CGraphics* m_Graphics;
    std::unique_ptr<CFreeTypeFont> m_Face;
    std::string m_FontName;
    std::uint32_t m_Height = 0;
    std::string m_CharSet;
    std::uint32_t m_Argb = 0xFFFFFFFFu;
    CColor m_Color;
    std::uint32_t m_SavedArgb = 0xFFFFFFFFu;
    CColor m_SavedColor;
    int m_WidthOfD = -1;
};
