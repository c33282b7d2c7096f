// Bitmap fonts: the keys, the descriptor, the colour codes, measuring,
// fitting and wrapping, and the device resources.

#include "graphics/bitmap_font.h"

#include "graphics/color_io.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/text_codes.h"
#include "graphics/texture_handler.h"
#include "persistence/keywords.h"
#include "persistence/persistent.h"
#include "persistence/reader.h"
#include "persistence/text_lexer.h"
#include "platform/exception.h"
#include "platform/log.h"
#include "vfs/file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <limits>

using namespace TextCodes;

namespace
{
// Both files of a font come from this folder under its m_FontName: the picture as .tga and the
// descriptor as .fnt.
constexpr const char* FONT_FOLDER = "gfx/fonts/";
constexpr int FONT_QUAD_VERTICES = 4;
// The stride has to agree with the vertex format below: a position of three floats and one texture
// coordinate pair make five floats, 20 bytes.
constexpr int FONT_QUAD_STRIDE = 20;
constexpr std::uint32_t FONT_QUAD_FVF = FVF_XYZ | FVF_TEX1;

// One table for all fonts, indexed by the code's byte. Any font's colorcodes block adds to it, and
// FindCodeColor falls back on it when the font has no override of its own.
CBitmapFont::TColorCodes g_GlobalColorCodes;

bool IsLineEnd(unsigned char c) { return c == '\n' || c == '\r'; }

// The C library's leading-integer rule: text that does not start with a
// number gives 0; values beyond 32 bits saturate.
int LeadingInteger(std::string_view text)
{
    // strtol needs a terminating zero, which a string_view does not promise, hence the copy. The
    // clamp matters where long has 64 bits: there "3000000000" gives 2147483647.
    const std::string copy(text);
    const long value = std::strtol(copy.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// The descriptor's tokens, one at a time, with one token of look-ahead.
class CFntCursor
{
public:
    explicit CFntCursor(CLexer& lexer) : m_Lexer(lexer) {}

    // The next token's text; false at the end of the input.
    bool Next(std::string& text)
    {
        // A token read ahead by Peek is handed out first, together with its result, so an end of
        // input that Peek ran into is reported here as well.
        if (m_HasPeeked)
        {
            m_HasPeeked = false;
            text = m_Peeked;
            return m_PeekedValid;
        }
        if (!m_Lexer.NextToken())
            return false;
        text = std::string(m_Lexer.GetTokenText());
        m_LastEquals = m_Lexer.GetTokenType() == TOKEN_EQUALS;
        return true;
    }
    bool Peek(std::string& text)
    {
        // Repeated calls give the same token and leave the lexer where it is; only Next uses the
        // token up.
        if (!m_HasPeeked)
        {
            m_PeekedValid = Next(m_Peeked);
            m_PeekedEquals = m_LastEquals;
            m_HasPeeked = true;
        }
        text = m_Peeked;
        return m_PeekedValid;
    }
    // A key and the token after it; when that is "=", the value follows.
    // The value's leading integer, 0 for a member without one.
    int Member()
    {
        std::string key;
        std::string token;
        if (!Next(key) || !Next(token))
            return 0;
        const bool equals = m_HasPeeked ? false : m_LastEquals;
        // Without "=" just the two tokens are used up and the one after them is left for the next
        // call. The key's name is not compared with anything, so the callers depend on the order
        // of the members.
        if (!equals)
            return 0;
        std::string value;
        if (!Next(value))
            return 0;
        // Held to 16 bits: sizes, offsets and advances summed over a text
        // of thousands of characters stay within an int.
        return std::clamp(LeadingInteger(value), int{std::numeric_limits<std::int16_t>::min()},
                          int{std::numeric_limits<std::int16_t>::max()});
    }
    void Skip(int tokens)
    {
        std::string ignored;
        for (int i = 0; i < tokens; ++i)
            Next(ignored);
    }
    // After a Peek this can already be the line of the token read ahead.
    int GetLine() const { return m_Lexer.GetLine(); }

private:
    // Held by reference: the lexer must outlive the cursor.
    CLexer& m_Lexer;
    std::string m_Peeked;
    bool m_HasPeeked = false;
    bool m_PeekedValid = false;
    bool m_PeekedEquals = false;
    bool m_LastEquals = false;
};

void LogDescriptorLine(const std::string& path, int line, const std::string& what)
{
    LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Bitmap font " << path << " line " << line << ": " << what << std::endl;
}

// The widest offset, advance, kerning amount, line height and base a font
// may give, in pixels: far beyond any real font, and small enough that a
// text's layout never runs away.
constexpr int MAX_GLYPH_SPAN = 1024;

// Offsets and kerning amounts may be negative and use the default lower limit; advances, line
// height and base pass 0.
bool IsWithinGlyphSpan(int value, int low = -MAX_GLYPH_SPAN)
{
    return value >= low && value <= MAX_GLYPH_SPAN;
}

// The size of the picture the glyphs are cut from and the pages the header
// counts.
struct SFntPicture
{
    int m_Width = 0;
    int m_Height = 0;
    int m_Pages = 0;
};

// Why a glyph cannot be drawn from the font's picture; empty when it can.
// The font loads a single picture, so page 0 is the only one there is.
std::string GlyphFault(const CBitmapFont::SGlyph& glyph, int page, const SFntPicture& picture)
{
    if (page != 0 || picture.m_Pages < 1)
        return "page " + std::to_string(page) + " does not exist";
    // The sums cannot overflow, because Member has held each value to 16 bits. A rectangle may
    // touch the edge: in a picture 256 wide, x 240 with width 16 passes and width 17 does not.
    if (glyph.m_X < 0 || glyph.m_Y < 0 || glyph.m_Width < 0 || glyph.m_Height < 0 ||
        glyph.m_X + glyph.m_Width > picture.m_Width || glyph.m_Y + glyph.m_Height > picture.m_Height)
        return "rectangle " + std::to_string(glyph.m_X) + "," + std::to_string(glyph.m_Y) + " " +
               std::to_string(glyph.m_Width) + "x" + std::to_string(glyph.m_Height) + " outside the " +
               std::to_string(picture.m_Width) + "x" + std::to_string(picture.m_Height) + " picture";
    if (!IsWithinGlyphSpan(glyph.m_XOffset) || !IsWithinGlyphSpan(glyph.m_YOffset))
        return "offset " + std::to_string(glyph.m_XOffset) + "," + std::to_string(glyph.m_YOffset) + " out of range";
    if (!IsWithinGlyphSpan(glyph.m_XAdvance, 0))
        return "advance " + std::to_string(glyph.m_XAdvance) + " out of range";
    return {};
}

// A header value held to the sane range, with a line when it was not in it.
int HeldHeaderValue(int value, const char* name, const std::string& path, int line)
{
    if (IsWithinGlyphSpan(value, 0))
        return value;
    LogDescriptorLine(path, line, std::string(name) + " " + std::to_string(value) + " out of range");
    // The header value is pulled to the nearest limit instead of being dropped: 2000 becomes 1024
    // and -5 becomes 0. Glyphs with a value out of range are skipped altogether.
    return std::clamp(value, 0, MAX_GLYPH_SPAN);
}
} // namespace

// Goes through the pairs in the order they were read, so of two pairs with the same second
// character the first counts. A character without a pair adds nothing.
int CBitmapFont::SGlyph::KerningWith(unsigned char next) const
{
    for (const auto& [second, amount] : m_Kerning)
        if (second == next)
            return amount;
    return 0;
}

// A font may be made without graphics: it then has no texture and no quad, but its descriptor can
// still be read and its texts measured.
CBitmapFont::CBitmapFont(CGraphics* graphics) : m_Graphics(graphics)
{
    if (m_Graphics == nullptr)
        return;
    m_Graphics->RegisterLostDeviceInterface(this);
    m_Graphics->GetScreenSize(m_ScreenWidth, m_ScreenHeight);
    CreateQuad();
}

// Without graphics nothing was registered or loaded, so there is nothing to give back. The font
// leaves the list of device listeners before its buffers go, and the call of OnDeviceLost runs
// this class's version even for a derived font.
CBitmapFont::~CBitmapFont()
{
    if (m_Graphics == nullptr)
        return;
    if (m_TextureSlot >= 0)
        m_Graphics->GetTextureHandler().ReleaseTexture(m_TextureSlot);
    m_Graphics->UnregisterLostDeviceInterface(this);
    OnDeviceLost();
}

CDevice* CBitmapFont::GetDevice() const { return m_Graphics ? m_Graphics->GetDevice() : nullptr; }

CBaseTexture* CBitmapFont::GetFontTexture() const
{
    if (m_Graphics == nullptr || m_TextureSlot < 0)
        return nullptr;
    return m_Graphics->GetTextureHandler().GetTexture(m_TextureSlot);
}

bool CBitmapFont::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_fontName:
        reader.ReadString(m_FontName);
        return true;
    case TOKEN_color:
    {
        const std::string text(reader.GetValueText());
        unsigned int value = 0;
        // The digits are taken as alpha, red, green, blue from the top byte down, the layout
        // GetColor unpacks. Six digits leave the alpha at 0: "FF8000" gives 0x00FF8000. Text
        // without a hexadecimal number is reported and the colour stays as it was.
        if (std::sscanf(text.c_str(), "%x", &value) == 1)
            m_FontColor = value;
        else
            reader.ReportMalformed(text);
        return true;
    }
    case TOKEN_colorcodes:
        // This block goes to the table shared by all fonts, the color_override block below only to
        // this font.
        ReadColorCodes(reader, g_GlobalColorCodes);
        return true;
    case TOKEN_color_override:
        ReadColorCodes(reader, m_ColorOverrides);
        return true;
    default:
        return CFont::ReadMember(reader, token);
    }
}

// A block of code = { r g b [a] } definitions; the first definition of a code wins.
void CBitmapFont::ReadColorCodes(CReader& reader, TColorCodes& table)
{
    class CColorCodeBlock : public CPersistent
    {
    public:
        explicit CColorCodeBlock(TColorCodes& table) : m_Table(table) {}
        bool ReadMember(CReader& reader, int) override
        {
            const std::string_view key = reader.GetKeyText();
            CColor color;
            // The colour is read before the key is looked at, so the value of an unusable
            // definition is consumed too. Such a definition is dropped and the block goes on.
            const bool read = ReadColor(reader, color);
            if (key.empty() || !read)
                return true;
            // Only the first character of the key counts, so "r" and "red" define the same code.
            SColorCode& entry = m_Table[static_cast<unsigned char>(key[0])];
            // For the shared table this holds across fonts: the font read first sets a code, and
            // later ones cannot change it until ClearGlobalColorCodes.
            if (!entry.IsSet())
            {
                entry.m_Code = static_cast<unsigned char>(key[0]);
                entry.m_Color = color;
            }
            return true;
        }

    private:
        TColorCodes& m_Table;
    };
    CColorCodeBlock block(table);
    reader.ReadBlock(block);
}

void CBitmapFont::PostRead()
{
    if (m_Graphics != nullptr)
    {
        // The picture has to be loaded before the descriptor is read, because ReadFnt checks each
        // glyph's rectangle against the texture's size.
        CTextureHandler& textures = m_Graphics->GetTextureHandler();
        m_TextureSlot = textures.LoadTexture(FONT_FOLDER + m_FontName + ".tga", true);
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        textures.GetTextureSize(m_TextureSlot, width, height);
        m_TextureWidth = static_cast<int>(width);
        m_TextureHeight = static_cast<int>(height);
    }
    ReadFntFile(FONT_FOLDER + m_FontName + ".fnt");
}

void CBitmapFont::ReadFntFile(const std::string& path)
{
    if (!CFile::Exists(path))
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Bitmap font descriptor not found: " << path << std::endl;
        return;
    }
    try
    {
        CTextLexer lexer(path);
        ReadFnt(lexer);
    }
    catch (const CFileException&)
    {
        // The file layer has logged why; the font keeps no glyphs.
    }
}

// Reads the descriptor strictly by position: the header, then the run of "char" records, then the
// run of "kerning" records. Each run ends at the first token that is another word. A bad record
// costs only itself and a log line.
void CBitmapFont::ReadFnt(CLexer& lexer)
{
    const std::string path = lexer.GetPath();
    CFntCursor cursor(lexer);
    cursor.Skip(1);
    for (int i = 0; i < 9; ++i)
        cursor.Member();
    cursor.Skip(6);
    cursor.Member();
    cursor.Skip(3);
    m_LineHeight = HeldHeaderValue(cursor.Member(), "line height", path, cursor.GetLine());
    m_Base = HeldHeaderValue(cursor.Member(), "base", path, cursor.GetLine());
    SFntPicture picture;
    picture.m_Width = cursor.Member();
    picture.m_Height = cursor.Member();
    picture.m_Pages = cursor.Member();
    // The loaded picture is what the glyphs are drawn from; the header's
    // size stands in without one (no graphics, a missing picture).
    if (m_TextureWidth > 0 && m_TextureHeight > 0)
    {
        picture.m_Width = m_TextureWidth;
        picture.m_Height = m_TextureHeight;
    }

    bool anyGlyph = false;
    std::string word;
    while (cursor.Peek(word) && word == "char")
    {
        cursor.Skip(1);
        // The values come as code, x, y, width, height, x offset, y offset, advance and page. All
        // nine are read before any check, so a skipped character leaves the cursor in the same
        // place as an accepted one.
        int values[9] = {};
        for (int& value : values)
            value = cursor.Member();
        const int code = values[0];
        if (code < 0 || code >= GLYPH_COUNT)
        {
            LogDescriptorLine(path, cursor.GetLine(), "character code " + std::to_string(code) + " skipped");
            continue;
        }
        auto glyph = std::make_unique<SGlyph>();
        glyph->m_X = values[1];
        glyph->m_Y = values[2];
        glyph->m_Width = values[3];
        // A height of 0 marks a blank for the measuring code, which ends a word there. The space
        // is forced to it whatever height the descriptor gives.
        glyph->m_Height = code == ' ' ? 0 : values[4];
        glyph->m_XOffset = values[5];
        glyph->m_YOffset = values[6];
        glyph->m_XAdvance = values[7];
        const std::string fault = GlyphFault(*glyph, values[8], picture);
        if (!fault.empty())
        {
            LogDescriptorLine(path, cursor.GetLine(), "character " + std::to_string(code) + " skipped: " + fault);
            continue;
        }
        // A code given twice keeps the later glyph. Codes without a usable record have no glyph,
        // so every loop over a text tests the pointer before using it.
        m_Glyphs[static_cast<std::size_t>(code)] = std::move(glyph);
        anyGlyph = true;
    }
    while (cursor.Peek(word) && word == "kerning")
    {
        cursor.Skip(1);
        const int first = cursor.Member();
        const int second = cursor.Member();
        const int amount = cursor.Member();
        // The range is tested before the index is used. The pair is stored with its first
        // character, whose glyph must therefore already have been read; the second character needs
        // no glyph.
        SGlyph* glyph = first >= 0 && first < GLYPH_COUNT ? m_Glyphs[static_cast<std::size_t>(first)].get() : nullptr;
        if (glyph == nullptr)
            LogDescriptorLine(path, cursor.GetLine(), "kerning of a character without glyph skipped");
        else if (second < 0 || second >= GLYPH_COUNT || !IsWithinGlyphSpan(amount))
            LogDescriptorLine(path, cursor.GetLine(),
                              "kerning " + std::to_string(second) + " by " + std::to_string(amount) + " skipped");
        else if (glyph->m_Kerning.size() >= MAX_KERNING_PAIRS)
            LogDescriptorLine(path, cursor.GetLine(), "kerning pair past the 256 of a glyph skipped");
        else
            glyph->m_Kerning.emplace_back(second, amount);
    }
    // Nothing to draw with: the font is left as one whose descriptor is missing.
    if (!anyGlyph)
    {
        LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "Bitmap font " << path << " has no usable glyph" << std::endl;
        m_LineHeight = 0;
        m_Base = 0;
    }
}

// The distance from this character's pen position to the next one's. With an advance of 10 and a
// kerning of -2 towards the following character it is 8; the last character of the text has no
// kerning.
int CBitmapFont::Advance(const SGlyph& glyph, std::string_view text, std::size_t i) const
{
    const int kerning = i + 1 < text.size() ? glyph.KerningWith(At(text, i + 1)) : 0;
    return glyph.m_XAdvance + kerning;
}

// Icon 0 is 16 pixels wide here as in drawing, so that measured and drawn
// texts agree.
int CBitmapFont::GetTextWidth(std::string_view text)
{
    int pen = 0;
    int widest = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = At(text, i);
        // Only with effects on are codes stepped over as a unit; otherwise their bytes are
        // measured like ordinary characters. Codes other than the four below add no width.
        if (HasEffects())
        {
            if (const std::size_t code = CodeLength(text, i, true))
            {
                if (c == FLAG)
                    pen += GetFlagIconWidth();
                else if (c == NAMED_ICON)
                    pen += GetNamedIconWidth();
                else if (c == ICON_ZERO)
                    pen += ICON_ZERO_WIDTH;
                else if (c == ICON_FRAME)
                    pen += ICON_FRAME_WIDTH;
                i += code;
                continue;
            }
        }
        // A line feed ends the line only when the font has no glyph for it. With advances of 10,
        // "AB\nC" reaches 20, starts again at 0, reaches 10 and returns 20.
        if (const SGlyph* glyph = m_Glyphs[c].get())
        {
            pen += Advance(*glyph, text, i);
            if (glyph->m_Height == 0)
                widest = std::max(widest, pen);
        }
        else if (c == '\n')
        {
            widest = std::max(widest, pen);
            pen = 0;
        }
        ++i;
    }
    return std::max(widest, pen);
}

int CFont::GetWidthOfO() { return GetTextWidth("O"); }

namespace
{
// The codes that measuring, fitting and wrapping read whatever the effects
// flag says: their width, or -1 when no code starts at i. The length of the
// code goes to length.
int MeasuredCodeWidth(const CBitmapFont& font, std::string_view text, std::size_t i, std::size_t& length)
{
    // A code of width 0 still has to be stepped over by its length, so "no code here" needs a
    // value of its own, -1.
    length = CodeLength(text, i, false);
    if (length == 0)
        return -1;
    switch (At(text, i))
    {
    case ICON_FRAME:
        return ICON_FRAME_WIDTH;
    case FLAG:
        return font.GetFlagIconWidth();
    case NAMED_ICON:
        return font.GetNamedIconWidth();
    default:
        return 0;
    }
}

std::string CutWithEllipsis(std::string_view text, std::size_t length)
{
    // The four characters of " ..." replace the last four before the cut, so the result is never
    // longer than length: a cut at 10 keeps 6 characters. Up to 4 characters there is no room for
    // it and the text is cut plainly.
    if (length <= 4)
        return std::string(text.substr(0, length));
    return std::string(text.substr(0, length - 4)) + " ...";
}
} // namespace

// Finds the box a wrapped text needs without building the lines. line is the width of the current
// line, word the width since the last blank or break, and breaks the number of line changes. A
// maxWidth of 0 stands for DEFAULT_WRAP_WIDTH.
void CBitmapFont::MeasureText(std::string_view text, int maxWidth, int, int marginX, int marginY, std::int16_t& width,
                              std::int16_t& height)
{
    const int a = maxWidth == 0 ? DEFAULT_WRAP_WIDTH : maxWidth;
    int line = 0;
    int word = 0;
    int widest = 0;
    int breaks = 0;
    std::size_t i = 0;
    while (i < text.size())
    {
        std::size_t length = 0;
        const int codeWidth = MeasuredCodeWidth(*this, text, i, length);
        if (codeWidth >= 0)
        {
            line += codeWidth;
            word += codeWidth;
            i += length;
            continue;
        }
        const unsigned char c = At(text, i);
        if (const SGlyph* glyph = m_Glyphs[c].get())
        {
            const int advance = Advance(*glyph, text, i);
            line += advance;
            word += advance;
            if (glyph->m_Height > 0)
            {
                // Inside a word the line breaks only once the word is wider than 50. With maxWidth
                // 200, marginX 10 and advances of 10, twelve letters and a blank make 130; the
                // sixth letter of the next word brings line to 190 and word to 60, so a new line
                // starts at 60 and widest becomes 180.
                if (line >= a - 2 * marginX && word > 50)
                {
                    ++breaks;
                    line = word;
                    word = 0;
                    widest = a - 2 * marginX;
                }
            }
            else
            {
                // Shorter words are dealt with at the blank that ends them: when the line has
                // passed the full width, the word moves to a new line, taking the blank's advance
                // with it.
                if (line > a)
                {
                    ++breaks;
                    line = word;
                }
                word = 0;
                widest = std::max(widest, line);
            }
        }
        else if (IsLineEnd(c))
        {
            ++breaks;
            widest = std::max(widest, line);
            line = word = 0;
        }
        ++i;
    }
    widest = std::max(widest, line);
    // In 64 bits and held to the 16-bit range: a font's line height and the
    // margins come from files.
    const auto toBox = [](std::int64_t value) {
        return static_cast<std::int16_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int16_t>::min(),
                                                                  std::numeric_limits<std::int16_t>::max()));
    };
    width = toBox(std::int64_t{std::min(a, widest)} + 2 * std::int64_t{marginX});
    // The extra line is for a last short word that no blank follows: with maxWidth 200, a line of
    // 170 plus a word of 40 ends at 210 without a break, yet needs a second line.
    height = toBox(2 * std::int64_t{marginY} +
                   std::int64_t{m_LineHeight} * (std::int64_t{breaks} + 1 + (widest > a ? 1 : 0)));
}

// Returns the text unchanged when it fits, otherwise cut at the character that started one line
// too many. No line breaks are put in. The height is tested only when a new line starts, so a text
// that stays on one line comes back whole however low the box is.
void CBitmapFont::FitText(std::string_view text, std::string& result, int maxWidth, int maxHeight, int marginX, int)
{
    const int a = maxWidth == 0 ? DEFAULT_WRAP_WIDTH : maxWidth;
    const int innerWidth = a - 2 * marginX;
    const int innerHeight = maxHeight - 2 * marginX;
    int pen = 0;
    int run = 0;
    // y is the lower edge of the current line. With a line height of 20 and an inner height of 50,
    // the lines at 20 and 40 fit and the third, at 60, causes the cut.
    int y = m_LineHeight;
    std::size_t i = 0;
    while (i < text.size())
    {
        std::size_t length = 0;
        const int codeWidth = MeasuredCodeWidth(*this, text, i, length);
        if (codeWidth >= 0)
        {
            pen += codeWidth;
            run += codeWidth;
            i += length;
            continue;
        }
        const unsigned char c = At(text, i);
        if (const SGlyph* glyph = m_Glyphs[c].get())
        {
            const int advance = Advance(*glyph, text, i);
            pen += advance;
            run += advance;
            if (pen >= innerWidth)
            {
                y += m_LineHeight;
                // run is cleared after each glyph that fits, so here it holds the glyph that did
                // not fit and any codes just before it. That width opens the new line.
                pen = run;
                if (y > innerHeight)
                {
                    // A cut within the first four characters leaves only the dots.
                    result = i <= 3 ? std::string("...") : CutWithEllipsis(text, i);
                    return;
                }
            }
            else
                run = 0;
        }
        else if (IsLineEnd(c))
        {
            pen = run = 0;
            y += m_LineHeight;
            if (y > innerHeight)
            {
                result = CutWithEllipsis(text, i);
                return;
            }
        }
        ++i;
    }
    result = std::string(text);
}

// With wrap set, the result is the text with line feeds put in; otherwise the lines are only
// counted and the text comes back whole or cut. As in FitText, result is assigned once on the way
// out.
void CBitmapFont::WrapText(std::string_view text, std::string& result, int maxWidth, int maxHeight, int marginX, int,
                           bool cutAtWord, bool wrap)
{
    const int a = maxWidth == 0 ? DEFAULT_WRAP_WIDTH : maxWidth;
    const int innerWidth = a - 2 * marginX;
    const int innerHeight = maxHeight - 2 * marginX;
    int pen = 0;
    int run = 0;
    std::size_t lastBlank = 0;
    std::size_t lineStart = 0;
    int y = m_LineHeight;
    std::string wrapped;
    // Past the box's height: the lines so far, or the text cut at i.
    const auto cut = [&](std::size_t i) {
        // wrapped holds only finished lines, each with its line feed, so the line that no longer
        // fits is left out. A cut at a word ends before the last blank or line end and gets no
        // dots; when none has been met, the result is empty.
        if (wrap)
            result = wrapped;
        else if (cutAtWord)
            result = std::string(text.substr(0, lastBlank));
        else
            result = CutWithEllipsis(text, i);
    };
    std::size_t i = 0;
    while (i < text.size())
    {
        std::size_t length = 0;
        const int codeWidth = MeasuredCodeWidth(*this, text, i, length);
        if (codeWidth >= 0)
        {
            pen += codeWidth;
            run += codeWidth;
            i += length;
            continue;
        }
        const unsigned char c = At(text, i);
        if (c == ' ')
        {
            // Cleared before the blank's own advance is added, so run is the width of the blank
            // and the word after it, which is what moves to the next line.
            run = 0;
            lastBlank = i;
        }
        if (const SGlyph* glyph = m_Glyphs[c].get())
        {
            const int advance = Advance(*glyph, text, i);
            pen += advance;
            run += advance;
            if (pen >= innerWidth)
            {
                pen = run;
                if (wrap)
                {
                    // The line ends at its last blank, and the line feed takes that blank's place.
                    // With advances of 10 and an inner width of 60, "aaa bbb" overflows at the
                    // second b and becomes "aaa\nbbb".
                    if (lastBlank > lineStart)
                    {
                        wrapped.append(text.substr(lineStart, lastBlank - lineStart)).push_back('\n');
                        lineStart = lastBlank + 1;
                    }
                    else
                    {
                        // The line has no blank to break at, so the word is split before this
                        // character and nothing is dropped. Setting lastBlank to the new start
                        // keeps an older blank from being used again.
                        wrapped.append(text.substr(lineStart, i - lineStart)).push_back('\n');
                        lastBlank = lineStart = i;
                        pen = 0;
                    }
                }
                y += m_LineHeight;
                if (y > innerHeight)
                {
                    cut(i);
                    return;
                }
                run = 0;
            }
        }
        else if (IsLineEnd(c))
        {
            pen = run = 0;
            lastBlank = i;
            if (wrap)
            {
                wrapped.append(text.substr(lineStart, i - lineStart)).push_back('\n');
                lineStart = i + 1;
            }
            y += m_LineHeight;
            if (y > innerHeight)
            {
                cut(i);
                return;
            }
        }
        ++i;
    }
    // What follows the last break has not been copied yet. A text that ends in a line end leaves
    // lineStart at the text's size, and the remainder is empty.
    if (wrap)
        result = wrapped + std::string(text.substr(std::min(lineStart, text.size())));
    else
        result = std::string(text);
}

// Saves a single level: a second PushColor before PopColor replaces the saved colour. The packed
// colour and the colour object are saved and set together so that they stay in step.
void CBitmapFont::PushColor(const CColor& color)
{
    m_SavedColor = m_FontColor;
    m_SavedColorObject = m_CurrentColor;
    m_FontColor = color.ToARGB();
    m_CurrentColor = color;
}

void CBitmapFont::PopColor()
{
    m_FontColor = m_SavedColor;
    m_CurrentColor = m_SavedColorObject;
}

CColor CBitmapFont::GetColor() const
{
    // Unpacks the ARGB value into channels from 0 to 1: 0x80FF0000 gives red 1, green and blue 0,
    // and an alpha of about 0.5.
    const auto channel = [this](int shift) { return static_cast<float>((m_FontColor >> shift) & 0xFF) / 255.0f; };
    return CColor(channel(16), channel(8), channel(0), channel(24));
}

const CBitmapFont::TColorCodes& CBitmapFont::GetGlobalColorCodes() { return g_GlobalColorCodes; }

void CBitmapFont::ClearGlobalColorCodes() { g_GlobalColorCodes = TColorCodes(); }

// The font's own override goes before the shared table. argb is left untouched when neither knows
// the code, and ColorOfCode relies on that.
bool CBitmapFont::FindCodeColor(unsigned char code, std::uint32_t& argb) const
{
    if (m_ColorOverrides[code].IsSet())
    {
        argb = m_ColorOverrides[code].m_Color.ToARGB();
        return true;
    }
    if (g_GlobalColorCodes[code].IsSet())
    {
        argb = g_GlobalColorCodes[code].m_Color.ToARGB();
        return true;
    }
    return false;
}

bool CBitmapFont::ColorOfCode(unsigned char code, std::uint32_t current, std::uint32_t& argb) const
{
    if (code == FONT_COLOR)
    {
        argb = m_FontColor;
        return true;
    }
    // Set first so that an unknown code returns false with the current colour still in argb.
    argb = current;
    return FindCodeColor(code, argb);
}

// The icon functions draw nothing here; DrawIcon only passes its call on to DrawIndexedIcon,
// without its last argument.
void CBitmapFont::DrawFlagIcon(std::string_view, int, int) {}
void CBitmapFont::DrawIndexedIcon(int, int, int, int) {}
void CBitmapFont::DrawIcon(int index, int x, int y, int frame, int) { DrawIndexedIcon(index, x, y, frame); }
void CBitmapFont::DrawNamedIcon(std::string_view, int, int) {}

// Without a device this does nothing, and the quad is made when OnDeviceReset calls again. Four
// vertices as a strip give the two triangles of a rectangle.
void CBitmapFont::CreateQuad()
{
    CDevice* device = GetDevice();
    if (device == nullptr)
        return;
    m_Quad.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_STRIP);
    m_Quad.CreateVertexBuffer(*device, FONT_QUAD_VERTICES, FONT_QUAD_STRIDE, FONT_QUAD_FVF, true);
}

void CBitmapFont::ReleaseCache()
{
    for (SCacheEntry& entry : m_Cache)
    {
        if (entry.m_Buffer != nullptr)
            entry.m_Buffer->Release();
        // Clears the whole entry, not just the pointer, so that no released buffer can be found or
        // released a second time.
        entry = SCacheEntry();
    }
}

// Gives up everything that lives on the device. The glyphs, measures and colours stay, so texts
// can still be measured until the reset.
void CBitmapFont::OnDeviceLost()
{
    ReleaseCache();
    m_Quad.Release();
}

void CBitmapFont::OnDeviceReset()
{
    // A reset may come with a new screen size.
    m_Graphics->GetScreenSize(m_ScreenWidth, m_ScreenHeight);
    // Only the quad is made again here; the cache stays empty after OnDeviceLost.
    CreateQuad();
}

CBitmapFont::SDrawStatistics& CBitmapFont::GetDrawStatistics()
{
    // One set of figures for all fonts, made at the first call.
    static SDrawStatistics statistics;
    return statistics;
}
