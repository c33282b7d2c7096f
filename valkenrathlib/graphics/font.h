#pragma once
// CFont: the interface every font offers the GUI, the text sprites and the
// map labels, whatever draws it: measuring, fitting and wrapping texts,
// drawing them on screen, in the 3-D world and into textures of their own,
// and the colour stack. Fonts are object types, found by name among the
// graphics object's fonts. Texts are Windows-1252 bytes with the font's text
// codes embedded (graphics/text_codes.h).

#include "core/color.h"
#include "graphics/device/d3d_maths.h"
#include "graphics/object_type.h"

#include <cstdint>
#include <string>
#include <string_view>

class CBaseTexture;

// What a font is asked to render into a texture, and what it answers.
struct STextTextureRequest
{
    // In: a texture to reuse or null; out: the texture drawn into (null when
    // nothing was drawn). The caller owns it.
    CBaseTexture* m_Texture = nullptr;
    // Out: the power-of-two size of the texture.
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    // In: the size of the background picture; out: the size of the text box.
    int m_BoxWidth = 0;
    int m_BoxHeight = 0;
    std::string m_Text;
    CBaseTexture* m_Background = nullptr;
    // 0 means automatic.
    int m_Width = 0;
    int m_Height = 0;
    int m_MarginX = 0;
    int m_MarginY = 0;
    // 0 left, 1 right, 2 centre.
    int m_Alignment = 0;
    bool m_FixedBox = false;
    int m_RepeatCount = 1;
    bool m_NinePart = false;
};

class CFont : public CObjectType
{
public:
    enum EAlignment
    {
        ALIGN_LEFT = 0,
        ALIGN_RIGHT = 1,
        ALIGN_CENTRE = 2,
    };
    // A 3-D text of size 1 draws one pixel of the font as this many world units.
    static constexpr float WORLD_UNITS_PER_PIXEL = 0.05f;

    // name and effect.
    bool ReadMember(CReader& reader, int token) override;

    // The texture of the request, also returned; null when nothing was drawn.
    virtual CBaseTexture* RenderTextToTexture(STextTextureRequest& request) = 0;
    virtual void DrawText3d(std::string_view text, int alignment, int wrapWidth, const SVector3& origin,
                            const SVector3& yAxis, const SVector3& xAxis, float size, float alpha, int unused,
                            int baseLine);
    // Draws in the current 2-D pass; the screen size is written out.
    virtual void DrawText(std::string_view text, int alignment, int mode, int x, int y, int boxWidth, int boxHeight,
                          int marginX, int marginY, int& screenWidth, int& screenHeight) = 0;
    // The height of the text as drawn; 0 where the font does not know it.
    virtual int GetTextHeight(std::string_view text) = 0;
    // The widest line in pixels.
    virtual int GetTextWidth(std::string_view text) = 0;
    virtual int GetLineHeight() const = 0;
    // The text cut so that it fits the box; the text itself when it does.
    virtual void FitText(std::string_view text, std::string& result, int maxWidth, int maxHeight, int marginX,
                         int marginY);
    virtual void MeasureText(std::string_view text, int maxWidth, int unused, int marginX, int marginY,
                             std::int16_t& width, std::int16_t& height);
    virtual void WrapText(std::string_view text, std::string& result, int maxWidth, int maxHeight, int marginX,
                          int marginY, bool cutAtWord, bool wrap);
    virtual void PushColor(const CColor& color) = 0;
    virtual CColor GetColor() const = 0;
    virtual void PopColor() = 0;
    virtual int GetWidthOfO();
    bool HasEffects() const { return m_TextEffects; }
    // The argument is not read: effects can only be switched on.
    void EnableEffects(bool) { m_TextEffects = true; }
    void SetTextEffects(bool on) { m_TextEffects = on; }
    // Edit boxes in a font with restricted characters refuse the characters
    // that start the font's codes and a few more of the data language.
    bool HasRestrictedCharacters() const { return m_RestrictedCharacters; }
    void SetRestrictedCharacters(bool restricted) { m_RestrictedCharacters = restricted; }

private:
    bool m_TextEffects = true;
    bool m_RestrictedCharacters = false;
};
