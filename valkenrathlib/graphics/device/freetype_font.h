#pragma once
// The system font: a TrueType face drawn with FreeType into textures, for the
// texts the engine shows before (or without) its bitmap fonts. Texts are
// Windows-1252 bytes; control bytes are left out.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CBaseTexture;
class CDevice;

class CFreeTypeFont
{
public:
    // The face the engine uses: DejaVu Sans of the system's fonts.
    static constexpr const char* DEFAULT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    CFreeTypeFont();
    CFreeTypeFont(const CFreeTypeFont&) = delete;
    CFreeTypeFont& operator=(const CFreeTypeFont&) = delete;
    ~CFreeTypeFont();

    // False, with the reason in the log, when the face cannot be read.
    bool Load(const std::string& path, int pixelHeight);
    bool IsLoaded() const { return m_Face != nullptr; }
    // Texts as Windows-1250 bytes (the Eastern European languages) instead of 1252.
    void SetCodePage1250(bool on) { m_CodePage1250 = on; }
    // The pen's advance over the text, in pixels; trailing blanks count.
    int GetAdvance(std::string_view text) const;
    // Ascender and descender: the height of a line.
    int GetLineHeight() const;
    // The text as coverage: one byte a pixel, width x height, top row first.
    bool RenderCoverage(const std::string& text, std::vector<std::uint8_t>& coverage, int& width, int& height) const;
    // The text in white with the coverage as alpha, in a managed A8R8G8B8
    // texture of power-of-two size; width and height are the text's. Null
    // for an empty text or no face.
    CBaseTexture* MakeTextTexture(CDevice& device, const std::string& text, int& width, int& height) const;

private:
    void* m_Library = nullptr;
    void* m_Face = nullptr;
    int m_PixelHeight = 0;
    bool m_CodePage1250 = false;
};
