#pragma once
// CBitmapFont: a font drawn from a picture of all its glyphs (gfx/fonts/<name>.tga)
// and a descriptor (gfx/fonts/<name>.fnt) of where each glyph lies, its
// offsets, its advance and its kerning pairs. It reads its keys from a
// bitmapfonts block, loads its files when the block was read without error,
// measures, fits and wraps texts, and draws them on screen (with a cache of
// repeated texts), into textures of its own and as quads in the 3-D world
// (bitmap_font_drawing.cpp). The inline icons are placeholders here; the
// game's font draws them.

#include "graphics/font.h"
#include "graphics/lost_device_interface.h"
#include "graphics/primitives_container.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CDevice;
class CGraphics;
class CLexer;
class CVertexBuffer;

class CBitmapFont : public CFont, public CLostDeviceInterface
{
public:
    static constexpr int GLYPH_COUNT = 256;
    static constexpr std::size_t MAX_KERNING_PAIRS = 256;
    static constexpr int CACHE_ENTRIES = 40;
    static constexpr int CACHE_VERTICES = 1200;
    // Texts drawn on screen are used up to this many bytes.
    static constexpr std::size_t MAX_SCREEN_TEXT = 2047;
    // A drawn line is cut at this many bytes.
    static constexpr std::size_t MAX_LINE = 255;
    static constexpr int DEFAULT_WRAP_WIDTH = 320;
    static constexpr int FLAG_ICON_WIDTH = 24;

    struct SGlyph
    {
        int m_X = 0;
        int m_Y = 0;
        int m_Width = 0;
        int m_Height = 0;
        int m_XOffset = 0;
        int m_YOffset = 0;
        int m_XAdvance = 0;
        // (second character code, amount).
        std::vector<std::pair<int, int>> m_Kerning;

        int KerningWith(unsigned char next) const;
    };

    // An entry of a colour-code table: UNSET_CODE until a definition sets it.
    struct SColorCode
    {
        static constexpr std::uint32_t UNSET_CODE = 0xA7;
        std::uint32_t m_Code = UNSET_CODE;
        CColor m_Color;

        bool IsSet() const { return m_Code != UNSET_CODE; }
    };
    using TColorCodes = std::array<SColorCode, GLYPH_COUNT>;

    // One entry of the screen-text cache; key 0 is a free entry.
    struct SCacheEntry
    {
        std::int32_t m_Key = 0;
        int m_Triangles = 0;
        CVertexBuffer* m_Buffer = nullptr;
    };

    // The graphics object may be null (tests of layout alone).
    explicit CBitmapFont(CGraphics* graphics);
    CBitmapFont(const CBitmapFont&) = delete;
    CBitmapFont& operator=(const CBitmapFont&) = delete;
    ~CBitmapFont() override;

    // name, fontName, color, effect, colorcodes, color_override.
    bool ReadMember(CReader& reader, int token) override;
    // Loads the picture and the descriptor.
    void PostRead() override;

    // The descriptor of the font's files. A missing file is logged and leaves
    // the font without glyphs.
    void ReadFntFile(const std::string& path);
    // The descriptor from a lexer over its text. Skipped, each with a log
    // line of the file and line: character codes outside 0 to 255, glyphs
    // that do not lie in the picture (the loaded texture's size, else the
    // header's), that name a page other than the one picture, or whose
    // offsets or advance are out of range; kerning lines of a glyph that does
    // not exist, of a second code outside 0 to 255 or an amount out of range,
    // and pairs past 256 of a glyph. A line height or base out of range is
    // held to it. A descriptor without one usable glyph leaves the font as a
    // missing descriptor does: no glyphs, line height and base 0.
    void ReadFnt(CLexer& lexer);

    // CFont.
    CBaseTexture* RenderTextToTexture(STextTextureRequest& request) override;
    void DrawText3d(std::string_view text, int alignment, int wrapWidth, const SVector3& origin, const SVector3& yAxis,
                    const SVector3& xAxis, float size, float alpha, int unused, int baseLine) override;
    void DrawText(std::string_view text, int alignment, int mode, int x, int y, int boxWidth, int boxHeight,
                  int marginX, int marginY, int& screenWidth, int& screenHeight) override;
    int GetTextHeight(std::string_view) override { return 0; }
    int GetTextWidth(std::string_view text) override;
    int GetLineHeight() const override { return m_LineHeight; }
    void FitText(std::string_view text, std::string& result, int maxWidth, int maxHeight, int marginX,
                 int marginY) override;
    void MeasureText(std::string_view text, int maxWidth, int unused, int marginX, int marginY, std::int16_t& width,
                     std::int16_t& height) override;
    void WrapText(std::string_view text, std::string& result, int maxWidth, int maxHeight, int marginX, int marginY,
                  bool cutAtWord, bool wrap) override;
    void PushColor(const CColor& color) override;
    CColor GetColor() const override;
    void PopColor() override;

    // The inline icons: placeholders that the game's font fills in.
    virtual void DrawFlagIcon(std::string_view tag, int x, int y);
    virtual void DrawIndexedIcon(int index, int x, int y, int frame);
    virtual void DrawIcon(int index, int x, int y, int frame, int base);
    virtual void DrawNamedIcon(std::string_view name, int x, int y);
    virtual int GetNamedIconWidth() const { return 0; }
    virtual int GetFlagIconWidth() const { return FLAG_ICON_WIDTH; }

    // CLostDeviceInterface: the cache and the quad are default-pool resources.
    void OnDeviceLost() override;
    void OnDeviceReset() override;

    // Writes the triangles of a text as 3-D glyph quads of 20-byte vertices
    // (position, u, v), centred line by line, into the array; the number of
    // vertices written. The caller draws them with the font's texture.
    static int BuildText3dVertices(const CBitmapFont& font, std::vector<float>& vertices, std::string_view text,
                                   const SVector3& origin, const SVector3& yAxis, const SVector3& xAxis, float size,
                                   int wrapWidth);

    const SGlyph* GetGlyph(unsigned char code) const { return m_Glyphs[code].get(); }
    int GetBase() const { return m_Base; }
    std::uint32_t GetFontColor() const { return m_FontColor; }
    void SetFontColor(std::uint32_t argb) { m_FontColor = argb; }
    const std::string& GetFontName() const { return m_FontName; }
    int GetTextureSlot() const { return m_TextureSlot; }
    const SCacheEntry& GetCacheEntry(int index) const { return m_Cache[static_cast<std::size_t>(index)]; }
    const TColorCodes& GetColorOverrides() const { return m_ColorOverrides; }
    static const TColorCodes& GetGlobalColorCodes();
    // Every global colour code unset again (tests; a new game data load).
    static void ClearGlobalColorCodes();
    // The ARGB of a colour code's colour: the font's override, else the
    // global entry; false when neither is set.
    bool FindCodeColor(unsigned char code, std::uint32_t& argb) const;

    // Statistics of DrawText, for the benchmark.
    struct SDrawStatistics
    {
        int m_CacheHits = 0;
        int m_Layouts = 0;
        int m_GlyphsLaidOut = 0;
    };
    static SDrawStatistics& GetDrawStatistics();

protected:
    CGraphics* GetGraphics() const { return m_Graphics; }
    CDevice* GetDevice() const;
    CBaseTexture* GetFontTexture() const;

private:
    struct SScreenLayout;
    struct STextureLayout;

    void ReadColorCodes(CReader& reader, TColorCodes& table);
    void CreateQuad();
    void ReleaseCache();
    // The width of a glyph and its kerning with the byte after it.
    int Advance(const SGlyph& glyph, std::string_view text, std::size_t i) const;
    // The colour a colour code switches to; false for an unknown code.
    bool ColorOfCode(unsigned char code, std::uint32_t current, std::uint32_t& argb) const;

    // Drawing (bitmap_font_drawing.cpp).
    void LayOutScreenText(std::string_view text, int marginX, int wrapWidth, SScreenLayout& layout);
    void PlaceScreenText(const SScreenLayout& layout, int alignment, int mode, int x, int y, int boxWidth,
                         int marginX, int marginY, float& lineY, float& lineStart, float& pen) const;
    bool DrawCachedText(std::int32_t key, std::string_view text);
    void CacheVertices(int entry, std::int32_t key, const std::vector<float>& vertices);
    void SetScreenTextStates(CDevice& device) const;
    void LayOutTextureText(std::string_view text, int maxWidth, int marginX, STextureLayout& layout);
    bool DrawTextureText(CDevice& device, const STextureLayout& layout, const STextTextureRequest& request,
                         int boxWidth, int boxHeight, int textureHeight);

    CGraphics* m_Graphics;
    int m_ScreenWidth = 0;
    int m_ScreenHeight = 0;
    std::uint32_t m_FontColor = 0;
    std::uint32_t m_SavedColor = 0;
    CColor m_CurrentColor;
    CColor m_SavedColorObject;
    std::string m_FontName;
    std::array<std::unique_ptr<SGlyph>, GLYPH_COUNT> m_Glyphs;
    int m_LineHeight = 0;
    int m_Base = 0;
    int m_TextureSlot = -1;
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    TColorCodes m_ColorOverrides;
    std::array<SCacheEntry, CACHE_ENTRIES> m_Cache;
    CPrimitivesContainer m_Quad;
};
