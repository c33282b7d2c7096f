// Drawing texts with FreeType.

#include "graphics/device/freetype_font.h"

#include "graphics/device/device.h"
#include "platform/log.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>

namespace
{
// Windows-1252 bytes 0x80 to 0x9F as Unicode; the rest of the code page is Latin-1.
const std::uint16_t FONT_CP1252_HIGH[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                             0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                             0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                             0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Windows-1250 bytes 0x80 to 0xFF as Unicode.
const std::uint16_t FONT_CP1250_HIGH[128] = {
    0x20AC, 0,      0x201A, 0,      0x201E, 0x2026, 0x2020, 0x2021, 0,      0x2030, 0x0160, 0x2039, 0x015A, 0x0164,
    0x017D, 0x0179, 0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0,      0x2122, 0x0161, 0x203A,
    0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9,
    0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139,
    0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1,
    0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD,
    0x0163, 0x02D9};

// Maps one text byte to a Unicode code point. Byte 0xA3 gives 0x0141 from entry 0x23 of the 1250
// table, but stays 0xA3 under 1252. A byte the code page leaves undefined gives 0, which the
// callers drop through their test for codes below 0x20.
std::uint32_t FontCodePoint(unsigned char byte, bool codePage1250 = false)
{
    if (codePage1250 && byte >= 0x80)
        return FONT_CP1250_HIGH[byte - 0x80];
    if (byte >= 0x80 && byte < 0xA0)
        return FONT_CP1252_HIGH[byte - 0x80];
    return byte;
}
} // namespace

CFreeTypeFont::CFreeTypeFont() = default;

CFreeTypeFont::~CFreeTypeFont()
{
    // The face goes before its library: FT_Done_FreeType also frees the faces that are still open,
    // so the opposite order would release the face twice.
    if (m_Face)
        FT_Done_Face(static_cast<FT_Face>(m_Face));
    if (m_Library)
        FT_Done_FreeType(static_cast<FT_Library>(m_Library));
}

// Opens the new face before letting go of the old one, so a failed call leaves an earlier font in
// use. The library is started at the first call and kept for the later ones.
bool CFreeTypeFont::Load(const std::string& path, int pixelHeight)
{
    FT_Library library = nullptr;
    if (m_Library == nullptr)
    {
        if (FT_Init_FreeType(&library) != 0)
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "FreeType could not be started" << std::endl;
            return false;
        }
        m_Library = library;
    }
    FT_Face face = nullptr;
    // The size is set only if the face opened. A width of 0 tells FreeType to use the same size as
    // the height.
    if (FT_New_Face(static_cast<FT_Library>(m_Library), path.c_str(), 0, &face) != 0 ||
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight)) != 0)
    {
        // A face that opened but refused the size is still owned here and has to be closed.
        if (face)
            FT_Done_Face(face);
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The system font " << path << " could not be read" << std::endl;
        return false;
    }
    if (m_Face)
        FT_Done_Face(static_cast<FT_Face>(m_Face));
    m_Face = face;
    m_PixelHeight = pixelHeight;
    return true;
}

// Goes over the text twice: once to add up the advances and size the image, once to draw. Both
// passes must skip the same bytes, or the pen would run out of step with the width.
bool CFreeTypeFont::RenderCoverage(const std::string& text, std::vector<std::uint8_t>& coverage, int& width,
                                 int& height) const
{
    FT_Face face = static_cast<FT_Face>(m_Face);
    if (face == nullptr)
        return false;
    // FreeType's metrics are in 1/64 pixel, and the descender is negative below the baseline. An
    // ascender of 960 and a descender of -256 give 15 and 4, so a height of 19.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int descender = static_cast<int>(-(face->size->metrics.descender >> 6));
    height = ascender + descender;
    // First the width, then the glyphs.
    width = 0;
    // Reading the bytes as unsigned keeps those from 0x80 up positive, as the table lookups need.
    for (unsigned char byte : text)
    {
        const std::uint32_t code = FontCodePoint(byte, m_CodePage1250);
        if (code < 0x20 || FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0)
            continue;
        width += static_cast<int>(face->glyph->advance.x >> 6);
    }
    // An empty text, or one of control bytes alone, ends here. Blanks have an advance, so a text
    // of spaces still gives an image, with zero coverage.
    if (width <= 0 || height <= 0)
        return false;
    coverage.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    int penX = 0;
    for (unsigned char byte : text)
    {
        const std::uint32_t code = FontCodePoint(byte, m_CodePage1250);
        if (code < 0x20 || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0)
            continue;
        const FT_GlyphSlot glyph = face->glyph;
        const FT_Bitmap& bitmap = glyph->bitmap;
        for (unsigned row = 0; row < bitmap.rows; ++row)
            for (unsigned column = 0; column < bitmap.width; ++column)
            {
                // The bitmap is placed from the pen and the baseline: with an ascender of 15 and a
                // bitmap_top of 12, the glyph's first row lands on row 3.
                const int x = penX + glyph->bitmap_left + static_cast<int>(column);
                const int y = ascender - glyph->bitmap_top + static_cast<int>(row);
                // A glyph may reach outside its advance or the line height, for example left of
                // the pen at the start of the text. Those pixels are cut off.
                if (x < 0 || y < 0 || x >= width || y >= height)
                    continue;
                std::uint8_t& target = coverage[static_cast<std::size_t>(y) * width + x];
                // Neighbouring glyphs can overlap. Taking the larger value, 200 over 90, keeps the
                // later box from erasing the earlier glyph. Rows are stepped by the pitch, which
                // may differ from the width.
                target = std::max(target, bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column]);
            }
        penX += static_cast<int>(glyph->advance.x >> 6);
    }
    return true;
}

CBaseTexture* CFreeTypeFont::MakeTextTexture(CDevice& device, const std::string& text, int& width, int& height) const
{
    std::vector<std::uint8_t> coverage;
    if (!RenderCoverage(text, coverage, width, height))
        return nullptr;
    // Rounds up to a power of two: 100 becomes 128 and 64 stays 64. The text fills the top left
    // corner, so a caller drawing it needs texture coordinates up to width / textureWidth, here
    // 100/128.
    int textureWidth = 1;
    while (textureWidth < width)
        textureWidth <<= 1;
    int textureHeight = 1;
    while (textureHeight < height)
        textureHeight <<= 1;
    CBaseTexture* texture = nullptr;
    if (device.CreateTexture(textureWidth, textureHeight, 1, 0, FMT_A8R8G8B8, POOL_MANAGED, texture) != DEVICE_OK)
        return nullptr;
    std::vector<std::uint8_t>& texels = texture->GetLevelData(0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Four bytes a texel in the order B, G, R, A. The coverage rows are as wide as the
            // text while the texture rows are wider, hence the two different row lengths.
            std::uint8_t* texel = &texels[(static_cast<std::size_t>(y) * textureWidth + x) * 4];
            texel[0] = texel[1] = texel[2] = 255;
            texel[3] = coverage[static_cast<std::size_t>(y) * width + x];
        }
    // The texels were written straight into the level's memory, so the flag is what makes the
    // device send them at the next use.
    texture->m_Dirty = true;
    return texture;
}

// Measures with the same skipping and rounding as the first pass of RenderCoverage, so the result
// equals the width of the drawn image. Without a face it is 0.
int CFreeTypeFont::GetAdvance(std::string_view text) const
{
    FT_Face face = static_cast<FT_Face>(m_Face);
    if (face == nullptr)
        return 0;
    int width = 0;
    for (unsigned char byte : text)
    {
        const std::uint32_t code = FontCodePoint(byte, m_CodePage1250);
        if (code < 0x20 || FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0)
            continue;
        width += static_cast<int>(face->glyph->advance.x >> 6);
    }
    return width;
}

int CFreeTypeFont::GetLineHeight() const
{
    FT_Face face = static_cast<FT_Face>(m_Face);
    if (face == nullptr)
        return 0;
    // The descender is negative, so subtracting it adds its depth: 15 - (-4) = 19.
    return static_cast<int>(face->size->metrics.ascender >> 6) - static_cast<int>(face->size->metrics.descender >> 6);
}
