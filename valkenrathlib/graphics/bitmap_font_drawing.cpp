// Bitmap fonts on screen (with the cache of repeated texts) and in the 3-D
// world.

#include "graphics/bitmap_font.h"

#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/text_codes.h"
#include "platform/log.h"

#include <algorithm>
#include <cctype>
#include <cstring>

using namespace TextCodes;

namespace
{
// The format flags must describe SColouredVertex field by field: position, diffuse colour, then
// one pair of texture coordinates. The stride is 12 + 4 + 8 = 24 bytes.
constexpr std::uint32_t COLOURED_FVF = FVF_XYZ | FVF_DIFFUSE | FVF_TEX1;
constexpr int COLOURED_STRIDE = 24;
// Both layout routines stop at this many finished lines and drop the text that follows, which
// bounds the work for a text full of line breaks.
constexpr int MAX_LAYOUT_LINES = 55;
// Glyphs waiting in the screen path are drawn when more than this many wait.
constexpr int SCREEN_FLUSH_GLYPHS = 193;
// DrawText3d cuts its text here; BuildText3dVertices takes its text at full length.
constexpr std::size_t MAX_TEXT_3D = 99;
constexpr std::uint32_t WHITE = 0xFFFFFFFFu;

struct SColouredVertex
{
    float x;
    float y;
    float z;
    std::uint32_t colour;
    float u;
    float v;
};
// The stride goes to every draw call that uses these vertices, and DrawText copies each one as six
// floats for the cache, so padding or a new field would shift everything after the first vertex.
static_assert(sizeof(SColouredVertex) == COLOURED_STRIDE);

bool IsTextLineBreak(unsigned char c) { return c == '\n' || c == '\r'; }

// The glyph's rectangle at the pen on a line of reference height y (y up).
struct SGlyphQuad
{
    float left, right, top, bottom;
    float uL, uR, vT, vB;
};

// Since y grows upwards, the glyph's offset and height are subtracted. With pen 10, y 100, offsets
// 2 and 3 and a glyph of 8 by 12, the quad runs from 12 to 20 across and from 97 down to 85. In a
// texture 256 wide, a glyph at m_X 64 gets uL 64/256 = 0.25 and uR 72/256 = 0.28125.
SGlyphQuad MakeGlyphQuad(const CBitmapFont::SGlyph& glyph, float pen, float y, int textureWidth, int textureHeight)
{
    SGlyphQuad quad{};
    quad.left = pen + static_cast<float>(glyph.m_XOffset);
    quad.right = quad.left + static_cast<float>(glyph.m_Width);
    quad.top = y - static_cast<float>(glyph.m_YOffset);
    quad.bottom = quad.top - static_cast<float>(glyph.m_Height);
    // The texture size is 0 until a picture is known; dividing by 1 instead keeps the coordinates
    // finite.
    const float tw = textureWidth > 0 ? static_cast<float>(textureWidth) : 1.0f;
    const float th = textureHeight > 0 ? static_cast<float>(textureHeight) : 1.0f;
    quad.uL = static_cast<float>(glyph.m_X) / tw;
    quad.uR = static_cast<float>(glyph.m_X + glyph.m_Width) / tw;
    quad.vT = static_cast<float>(glyph.m_Y) / th;
    quad.vB = static_cast<float>(glyph.m_Y + glyph.m_Height) / th;
    return quad;
}

// Writes two triangles that share the edge from bottom left to top right, six vertices in all,
// both wound the same way so that culling treats them alike. The quad is moved by half a pixel in
// x and y, and z is fixed at 1.
void AppendScreenQuad(std::vector<SColouredVertex>& out, const SGlyphQuad& q, std::uint32_t colour)
{
    const SColouredVertex tl{q.left + 0.5f, q.top + 0.5f, 1.0f, colour, q.uL, q.vT};
    const SColouredVertex tr{q.right + 0.5f, q.top + 0.5f, 1.0f, colour, q.uR, q.vT};
    const SColouredVertex bl{q.left + 0.5f, q.bottom + 0.5f, 1.0f, colour, q.uL, q.vB};
    const SColouredVertex br{q.right + 0.5f, q.bottom + 0.5f, 1.0f, colour, q.uR, q.vB};
    out.insert(out.end(), {tl, tr, bl, bl, tr, br});
}

// The axes are used as given, not normalised, so their lengths scale the text along with x and y.
SVector3 WorldPoint(const SVector3& origin, const SVector3& xAxis, const SVector3& yAxis, float x, float y)
{
    return {origin.x + xAxis.x * x + yAxis.x * y, origin.y + xAxis.y * x + yAxis.y * y,
            origin.z + xAxis.z * x + yAxis.z * y};
}

// The hash of DrawText's cache key: signed bytes, wrapping 32-bit arithmetic.
std::uint32_t HashText(std::string_view text)
{
    std::uint32_t h = 0;
    // Each character is added before the multiplication, so order counts: "ab" gives (97 * 61 +
    // 98) * 61 = 366915. The cast through signed char makes the byte 0xE9 count as -23 on every
    // platform, whatever the sign of plain char.
    for (const char c : text)
        h = (h + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(c)))) * 61u;
    return h;
}

// True for an empty text as well, since all_of holds on an empty range. Three or more blanks do
// not count as blank here and take the full path through DrawText.
bool IsBlankShortText(std::string_view text)
{
    if (text.size() >= 3)
        return false;
    // isspace is undefined for negative values, so the byte is made unsigned first.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}
} // namespace

// The laid-out screen text: the text with its line breaks, and line widths.
struct CBitmapFont::SScreenLayout
{
    // The bytes of the text, codes included, with a '\n' added at each wrap. DrawText walks this
    // string, not the original text.
    std::string m_Output;
    // Widths in the order in which lines were closed. PlaceScreenText uses the first to place the
    // first line, and DrawText looks up the others as it meets each '\n'.
    std::vector<int> m_LineWidths;
    // Read by PlaceScreenText for centred text in mode 4.
    int m_Widest = 0;
};

// Wraps greedily, holding back the word being read. Its bytes wait in line and move to m_Output
// when the word ends, at a glyph without height, at a line break or at the end of the text. A wrap
// can therefore still put its '\n' ahead of the whole word.
void CBitmapFont::LayOutScreenText(std::string_view text, int marginX, int wrapWidth, SScreenLayout& layout)
{
    // pen is the width of the current line including the waiting word, and word is the width of
    // that word alone, so pen - word is the width left behind when the word moves down.
    int pen = 0;
    int word = 0;
    std::string line;
    // Lines are cut, never overrun: bytes past the line buffer's size are dropped.
    const auto join = [&line](std::string_view bytes) {
        const std::size_t room = MAX_LINE - std::min(line.size(), MAX_LINE);
        line.append(bytes.substr(0, room));
    };
    const auto full = [&layout] { return static_cast<int>(layout.m_LineWidths.size()) >= MAX_LAYOUT_LINES; };
    std::size_t i = 0;
    while (i < text.size() && !full())
    {
        const unsigned char c = At(text, i);
        if (HasEffects())
        {
            std::size_t length = 0;
            if (c == '$' && i + 1 < text.size())
                length = 2;
            else if (c != ICON_FRAME)
                length = CodeLength(text, i, true);
            // A code recognised here is copied whole into the waiting word, so no wrap can fall
            // between its bytes. Apart from the three icons below, codes add no width.
            if (length > 0)
            {
                if (c == FLAG)
                    pen += GetFlagIconWidth();
                else if (c == NAMED_ICON)
                    pen += GetNamedIconWidth();
                else if (c == ICON_ZERO)
                    pen += ICON_ZERO_WIDTH;
                join(text.substr(i, length));
                i += length;
                continue;
            }
        }
        join(text.substr(i, 1));
        ++GetDrawStatistics().m_GlyphsLaidOut;
        if (const SGlyph* glyph = m_Glyphs[c].get())
        {
            const int advance = Advance(*glyph, text, i);
            pen += advance;
            word += advance;
            if (glyph->m_Height > 0)
            {
                // A wide word need not end before it wraps: once it is wider than 50 and the line
                // is full, it moves down. With wrap width 320, no margin and pen 260, a word that
                // reaches 60 makes pen 320; the line closes at 260 and the next starts at 60.
                if (!layout.m_Output.empty() && pen + 2 * marginX >= wrapWidth && word > 50)
                {
                    layout.m_Output.append("\n").append(line);
                    line.clear();
                    layout.m_LineWidths.push_back(pen - word);
                    // The order matters: the closed width needs the old pen, and pen needs word
                    // before it is cleared. Clearing word makes the rest count as a new word, so a
                    // very long word can be broken again further on.
                    pen = word;
                    word = 0;
                    layout.m_Widest = wrapWidth - 2 * marginX;
                }
            }
            else
            {
                // A glyph without height ends the word, and its own advance belongs to that word.
                // With wrap width 100 and no margin, a word of 30 at pen 90 gives 120, so the line
                // closes at 90 and pen becomes 30.
                if (pen + 2 * marginX > wrapWidth)
                {
                    layout.m_Output.append("\n").append(line);
                    layout.m_LineWidths.push_back(pen - word);
                    pen = word;
                }
                else
                    layout.m_Output.append(line);
                line.clear();
                word = 0;
                layout.m_Widest = std::max(layout.m_Widest, pen);
            }
        }
        else if (IsTextLineBreak(c))
        {
            // The break byte was joined to line above, so this append carries it into m_Output.
            // This branch is reached when the font has no glyph for the byte.
            layout.m_Widest = std::max(layout.m_Widest, pen);
            layout.m_Output.append(line);
            line.clear();
            layout.m_LineWidths.push_back(pen);
            pen = word = 0;
        }
        ++i;
    }
    // line was emptied in the same step that reached the limit, so no waiting bytes are lost, just
    // the text from i on. A word moved down by that last wrap has no width entry, and DrawText
    // takes 0 for it.
    if (full())
        return;
    // A last word wider than the whole wrap width gets no break ahead of it. Any other last word
    // wraps here, because no blank followed it to trigger the check in the loop.
    if (word > wrapWidth)
    {
        layout.m_Output.append(line);
        pen = word;
    }
    else if (pen + 2 * marginX > wrapWidth)
    {
        layout.m_Output.append("\n").append(line);
        layout.m_LineWidths.push_back(pen - word);
        pen = word;
    }
    else
        layout.m_Output.append(line);
    // Closes the last line, so below the line limit there is at least one width, even for an empty
    // text.
    layout.m_LineWidths.push_back(pen);
    layout.m_Widest = std::max(layout.m_Widest, pen);
}

// Turns the box position into coordinates with y upwards. lineY and pen place the first line, and
// lineStart is the anchor from which DrawText places each later one, so the formulas here and at
// its '\n' must agree. On an 800 by 600 screen, mode 0 with x 10, y 20 and no margins gives lineY
// 300 - 20 = 280 and, aligned left, pen 10 - 400 = -390.
void CBitmapFont::PlaceScreenText(const SScreenLayout& layout, int alignment, int mode, int x, int y, int boxWidth,
                                  int marginX, int marginY, float& lineY, float& lineStart, float& pen) const
{
    const int sw = m_ScreenWidth;
    const int sh = m_ScreenHeight;
    const int l0 = layout.m_LineWidths.empty() ? 0 : layout.m_LineWidths.front();
    const int w = boxWidth;
    int yy = 0;
    int start = 0;
    int p = 0;
    // Without a box, x, y, mode and alignment play no part in the placing.
    if (boxWidth == 0)
    {
        const int total = static_cast<int>(layout.m_LineWidths.size()) * m_LineHeight;
        yy = sh / 2 - (total + 2 * marginY) / 2;
        start = sw / 2;
        p = sw / 2 - l0 / 2;
    }
    else
    {
        // start stays at the left edge of the box rather than of the line, as DrawText adds w / 2
        // - width / 2 again for each later line. With s -390, w 200 and a first line of 80, p is
        // -330; a second line of 60 then starts at -320.
        const auto centred = [&](int s) {
            start = s;
            p = s + w / 2 - l0 / 2;
        };
        switch (mode)
        {
        case 0:
            yy = sh / 2 - y - marginY;
            if (alignment == ALIGN_LEFT)
                start = p = x - sw / 2 + marginX;
            else if (alignment == ALIGN_RIGHT)
            {
                // For right alignment the anchor is the right edge, from which each line's width
                // is taken. With x 10, w 200 and a screen 800 wide, start is -190, and a first
                // line of 80 begins at -270.
                start = x - sw / 2 + w;
                p = start - l0;
            }
            else if (alignment == ALIGN_CENTRE)
                centred(x - sw / 2 + marginX);
            else
                start = p = x - sw / 2;
            break;
        case 1:
            yy = sh / 2 - y - marginY;
            if (alignment == ALIGN_LEFT)
                start = p = x + sw / 2 + 2 * marginX;
            else if (alignment == ALIGN_RIGHT)
            {
                start = x + sw / 2 + marginX + w;
                p = start - l0;
            }
            else if (alignment == ALIGN_CENTRE)
                centred(x + sw / 2 + 2 * marginX);
            else
                start = p = x + sw / 2 + marginX;
            break;
        case 2:
            yy = -y - sh / 2 - marginY;
            if (alignment == ALIGN_CENTRE)
                centred(x - sw / 2 + marginX + w / 2);
            else
                start = p = x - sw / 2 + marginX;
            break;
        case 3:
            yy = -y - sh / 2 - marginY;
            if (alignment == ALIGN_CENTRE)
                centred(x + sw / 2 + marginX + w / 2);
            else
                start = p = x + sw / 2 + marginX;
            break;
        case 4:
            yy = -y - marginY;
            if (alignment == ALIGN_LEFT)
            {
                p = x + marginX;
                start = 0;
            }
            else if (alignment == ALIGN_RIGHT)
            {
                start = x + marginX;
                p = 0;
            }
            else if (alignment == ALIGN_CENTRE)
                centred(x + marginX - layout.m_Widest / 2);
            else
                start = p = 0;
            break;
        case 5:
            yy = sh / 2 - y - marginY;
            if (alignment == ALIGN_CENTRE)
                centred(x - sw / 2 + w / 2 + marginX);
            else
                start = p = x - sw / 2 + w / 2;
            break;
        // Any other mode leaves all three results at 0.
        default:
            break;
        }
    }
    // All halves were taken in integers, so text starts on whole pixels; a width of 81 counts as
    // 40 when halved.
    lineY = static_cast<float>(yy);
    lineStart = static_cast<float>(start);
    pen = static_cast<float>(p);
}

// Selecting the first alpha argument means the alpha of the vertex colour does not take part.
// Whoever calls this must set TSS_COLORARG2 and TSS_ALPHAOP back after drawing, as DrawText and
// DrawCachedText do; the blend states, texture and vertex format stay set.
void CBitmapFont::SetScreenTextStates(CDevice& device) const
{
    device.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    device.SetTexture(0, GetFontTexture());
    device.SetFVF(COLOURED_FVF);
}

// Returns true when the key was found, which tells DrawText that the text is dealt with, even if
// the entry had no buffer to draw from.
bool CBitmapFont::DrawCachedText(std::int32_t key, std::string_view text)
{
    for (int k = 0; k < CACHE_ENTRIES; ++k)
    {
        if (m_Cache[static_cast<std::size_t>(k)].m_Key != key)
            continue;
        // The hit moves to the front by a swap, so frequent texts are found early and stay away
        // from the last slot, which DrawText overwrites when the cache is full. Key, triangle
        // count and buffer move together, so each buffer keeps one owner.
        std::swap(m_Cache[static_cast<std::size_t>(k)], m_Cache[0]);
        ++GetDrawStatistics().m_CacheHits;
        CDevice& device = *GetDevice();
        const SCacheEntry& entry = m_Cache[0];
        // CacheVertices sets a key after it has a buffer, so this entry has since lost it. The
        // text is left undrawn for this call.
        if (entry.m_Buffer == nullptr)
        {
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "bitmapped font buffer error " << text << std::endl;
            device.TestCooperativeLevel();
            return true;
        }
        SetScreenTextStates(device);
        device.SetStreamSource(0, entry.m_Buffer, 0, COLOURED_STRIDE);
        device.DrawPrimitive(PT_TRIANGLELIST, 0, entry.m_Triangles);
        device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
        device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
        return true;
    }
    return false;
}

// Fills a slot, reusing the buffer of an entry that is being replaced. If no buffer can be
// created, the slot keeps its old key and the text is laid out again next time.
void CBitmapFont::CacheVertices(int index, std::int32_t key, const std::vector<float>& vertices)
{
    SCacheEntry& entry = m_Cache[static_cast<std::size_t>(index)];
    CDevice& device = *GetDevice();
    if (entry.m_Buffer == nullptr)
        device.CreateVertexBuffer(CACHE_VERTICES * COLOURED_STRIDE, USAGE_WRITEONLY | USAGE_DYNAMIC, COLOURED_FVF,
                                  POOL_DEFAULT, entry.m_Buffer);
    if (entry.m_Buffer == nullptr)
        return;
    // The buffer holds 1200 vertices, or 200 glyphs. DrawText caches texts of up to 193 glyphs,
    // 1158 vertices, so the limit here is a backstop that must still hold if SCREEN_FLUSH_GLYPHS
    // is raised.
    const std::size_t bytes = std::min(vertices.size() * sizeof(float),
                                       static_cast<std::size_t>(CACHE_VERTICES * COLOURED_STRIDE));
    // Offset and size 0 lock the whole buffer. Discarding its old contents, which needs the
    // dynamic usage chosen above, lets the driver hand out fresh memory instead of waiting for a
    // draw still using the old.
    if (void* target = entry.m_Buffer->Lock(0, 0, LOCK_DISCARD))
    {
        std::memcpy(target, vertices.data(), bytes);
        entry.m_Buffer->Unlock();
    }
    entry.m_Key = key;
    // Two glyphs make 12 vertices, 288 bytes, and so 4 triangles.
    entry.m_Triangles = static_cast<int>(bytes / COLOURED_STRIDE / 3);
}

// Tries the cache first; on a miss it lays out, places and draws the text, then keeps the vertices
// if the whole text is in them. The screen size is reported before any early return, so the caller
// gets it even when nothing is drawn.
void CBitmapFont::DrawText(std::string_view text, int alignment, int mode, int x, int y, int boxWidth, int boxHeight,
                           int marginX, int marginY, int& screenWidth, int& screenHeight)
{
    screenWidth = m_ScreenWidth;
    screenHeight = m_ScreenHeight;
    CDevice* devicePointer = GetDevice();
    if (devicePointer == nullptr)
        return;
    CDevice& device = *devicePointer;
    // Without a zero byte find gives npos, and the minimum then picks the length limit.
    text = text.substr(0, std::min(text.find('\0'), MAX_SCREEN_TEXT));
    if (IsBlankShortText(text))
        return;
    // Cached vertices hold final screen positions, so every argument that moves the text must be
    // part of the key. The unsigned arithmetic lets large or negative arguments wrap without
    // undefined behaviour.
    const std::int32_t key = static_cast<std::int32_t>(
        HashText(text) + 7u * static_cast<std::uint32_t>(marginX) + 4911u * static_cast<std::uint32_t>(boxWidth) +
        34u * static_cast<std::uint32_t>(y) + 3u * static_cast<std::uint32_t>(mode) +
        31u * static_cast<std::uint32_t>(boxHeight) + 4924u * static_cast<std::uint32_t>(x) +
        11u * static_cast<std::uint32_t>(marginY) + 5u * static_cast<std::uint32_t>(alignment));
    // A key of 0 would meet the free entries: such a text is never cached.
    if (key != 0 && DrawCachedText(key, text))
        return;
    // Stays -1 when every slot is taken; the last slot is then replaced.
    int freeEntry = -1;
    for (int k = 0; k < CACHE_ENTRIES && freeEntry < 0; ++k)
        if (m_Cache[static_cast<std::size_t>(k)].m_Key == 0)
            freeEntry = k;

    ++GetDrawStatistics().m_Layouts;
    SScreenLayout layout;
    LayOutScreenText(text, marginX, boxWidth == 0 ? DEFAULT_WRAP_WIDTH : boxWidth, layout);
    float lineY = 0.0f;
    float lineStart = 0.0f;
    float pen = 0.0f;
    PlaceScreenText(layout, alignment, mode, x, y, boxWidth, marginX, marginY, lineY, lineStart, pen);
    const int w = boxWidth;

    SetScreenTextStates(device);
    // Colour codes change this on the way. Each vertex carries its own colour, so glyphs already
    // waiting keep theirs and a change of colour needs no separate draw call.
    std::uint32_t current = m_FontColor;
    // A cache entry can hold nothing but glyph quads of one batch, so an icon or an early flush
    // clears this.
    bool cacheable = key != 0;
    std::vector<SColouredVertex> vertices;
    vertices.reserve(static_cast<std::size_t>(SCREEN_FLUSH_GLYPHS + 1) * 6);
    int glyphsWaiting = 0;
    std::size_t line = 0;
    const std::string_view out = layout.m_Output;
    // After an icon: the text's own states again.
    const auto restoreText = [&] {
        device.SetFVF(COLOURED_FVF);
        device.SetTexture(0, GetFontTexture());
    };
    std::size_t i = 0;
    while (i < out.size())
    {
        const unsigned char c = At(out, i);
        const int ix = static_cast<int>(pen);
        const int iy = static_cast<int>(lineY);
        if (HasEffects())
        {
            const std::size_t length = CodeLength(out, i, true);
            if (length > 0)
            {
                if (c == FLAG)
                {
                    // An icon is drawn at once, while the glyphs gathered so far wait for the next
                    // flush and so are drawn after it.
                    DrawFlagIcon(out.substr(i + 1, 3), ix, iy);
                    restoreText();
                    pen += static_cast<float>(GetFlagIconWidth());
                    cacheable = false;
                }
                else if (c == ICON_FRAME || c == ICON_ZERO)
                {
                    device.SetRenderState(RS_TEXTUREFACTOR, WHITE);
                    // The frame is written as two decimal digits after the code byte: '1' and '2'
                    // give 10 * 1 + 2 = 12.
                    if (c == ICON_FRAME)
                        DrawIcon(3, ix, iy, 10 * (At(out, i + 1) - '0') + (At(out, i + 2) - '0'), m_Base);
                    else
                        DrawIcon(0, ix, iy, 0, m_Base);
                    device.SetFVF(COLOURED_FVF);
                    device.SetRenderState(RS_TEXTUREFACTOR, current);
                    device.SetTexture(0, GetFontTexture());
                    pen += static_cast<float>(c == ICON_FRAME ? ICON_FRAME_WIDTH : ICON_ZERO_WIDTH);
                    cacheable = false;
                }
                else if (c == NAMED_ICON)
                {
                    DrawNamedIcon(out.substr(i + 1, std::min(length - 1, MAX_ICON_NAME)), ix, iy);
                    restoreText();
                    pen += static_cast<float>(GetNamedIconWidth());
                    cacheable = false;
                }
                else if (c == COLOR)
                    ColorOfCode(At(out, i + 1), current, current);
                i += length;
                continue;
            }
        }
        if (const SGlyph* glyph = m_Glyphs[c].get())
        {
            if (glyph->m_Height >= 1)
            {
                AppendScreenQuad(vertices, MakeGlyphQuad(*glyph, pen, lineY, m_TextureWidth, m_TextureHeight),
                                 current);
                pen += static_cast<float>(Advance(*glyph, out, i));
                // The 194th waiting glyph triggers the draw. Its vertices leave the list here, so
                // what remains at the end is no longer the whole text and must not be cached.
                if (++glyphsWaiting > SCREEN_FLUSH_GLYPHS)
                {
                    device.DrawPrimitiveUP(PT_TRIANGLELIST, static_cast<int>(vertices.size() / 3), vertices.data(),
                                           COLOURED_STRIDE);
                    vertices.clear();
                    glyphsWaiting = 0;
                    cacheable = false;
                }
            }
            else
                pen += static_cast<float>(glyph->m_XAdvance);
        }
        // Tested apart from the glyph lookup, so a break added by the layout works even in a font
        // that has a glyph for '\n'.
        if (c == '\n')
        {
            ++line;
            lineY -= static_cast<float>(m_LineHeight);
            // Width 0 stands in for a line past the table, which happens when the layout stopped
            // at its line limit.
            const int lk = line < layout.m_LineWidths.size() ? layout.m_LineWidths[line] : 0;
            if (alignment == ALIGN_CENTRE)
                pen = lineStart + static_cast<float>(w / 2 - lk / 2);
            else if (alignment == ALIGN_LEFT)
                pen = lineStart;
            else
                pen = lineStart - static_cast<float>(lk);
        }
        ++i;
    }
    if (!vertices.empty())
    {
        if (cacheable)
        {
            // The float array is mere storage: memcpy keeps the colour's bits as they are, where a
            // conversion to float would change them.
            std::vector<float> raw(vertices.size() * 6);
            std::memcpy(raw.data(), vertices.data(), vertices.size() * sizeof(SColouredVertex));
            CacheVertices(freeEntry >= 0 ? freeEntry : CACHE_ENTRIES - 1, key, raw);
        }
        // This call still draws from memory; the cached buffer serves from the next call with the
        // same key.
        device.DrawPrimitiveUP(PT_TRIANGLELIST, static_cast<int>(vertices.size() / 3), vertices.data(),
                               COLOURED_STRIDE);
    }
    device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
}

namespace
{
// One line of a 3-D text: its bytes and its width.
struct SLine3d
{
    // Byte offsets into the text; m_End is one past the line's last byte.
    std::size_t m_Begin = 0;
    std::size_t m_End = 0;
    int m_Width = 0;
};

// Lines of a 3-D text: words end at glyphs without height; a word that takes
// the line past the wrap width at its end opens a new line. Colour codes are
// skipped when asked for.
std::vector<SLine3d> LayOutLines3d(const CBitmapFont& font, std::string_view text, int wrapWidth, bool colourCodes)
{
    std::vector<SLine3d> lines;
    SLine3d line;
    std::size_t wordStart = 0;
    int pen = 0;
    int word = 0;
    const auto wordEnd = [&](std::size_t next) {
        // A word that is already first on its line is not moved, as that would leave an empty
        // line; it overruns the width instead. With wrap width 100, a first word of 60 with its
        // blank and a second of 50 reach 110, so the first line closes at 60 and pen becomes 50.
        if (pen > wrapWidth && wordStart > line.m_Begin && static_cast<int>(lines.size()) < MAX_LAYOUT_LINES)
        {
            line.m_End = wordStart;
            line.m_Width = pen - word;
            lines.push_back(line);
            line.m_Begin = wordStart;
            pen = word;
        }
        word = 0;
        wordStart = next;
    };
    std::size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = At(text, i);
        if (colourCodes && c == COLOR && CodeLength(text, i, false) == 2)
        {
            i += 2;
            continue;
        }
        if (const CBitmapFont::SGlyph* glyph = font.GetGlyph(c))
        {
            const int advance =
                glyph->m_XAdvance + (i + 1 < text.size() ? glyph->KerningWith(At(text, i + 1)) : 0);
            pen += advance;
            word += advance;
            if (glyph->m_Height == 0)
                wordEnd(i + 1);
        }
        else if (IsTextLineBreak(c))
        {
            line.m_End = i;
            line.m_Width = pen;
            lines.push_back(line);
            // The next line begins after the break byte, so that byte belongs to no line.
            line.m_Begin = wordStart = i + 1;
            pen = word = 0;
        }
        ++i;
        if (static_cast<int>(lines.size()) >= MAX_LAYOUT_LINES)
            return lines;
    }
    // The last word has no blank after it, so its wrap is checked here. The push below then gives
    // even an empty text one line, of width 0.
    wordEnd(text.size());
    line.m_End = text.size();
    line.m_Width = pen;
    lines.push_back(line);
    return lines;
}
} // namespace

// Draws the whole text as one row at height baseLine. Centred text starts half its widest laid-out
// line to the left of the origin; any other alignment starts at the origin.
void CBitmapFont::DrawText3d(std::string_view text, int alignment, int wrapWidth, const SVector3& origin,
                             const SVector3& yAxis, const SVector3& xAxis, float size, float alpha, int, int baseLine)
{
    CDevice* devicePointer = GetDevice();
    if (devicePointer == nullptr)
        return;
    CDevice& device = *devicePointer;
    text = text.substr(0, std::min(text.find('\0'), MAX_TEXT_3D));
    // Only a centred text needs its widest line.
    int widest = 0;
    if (alignment == ALIGN_CENTRE)
        for (const SLine3d& line : LayOutLines3d(*this, text, wrapWidth == 0 ? DEFAULT_WRAP_WIDTH : wrapWidth, true))
            widest = std::max(widest, line.m_Width);

    // The vertices have no normals and bring their own colour, which fixed-function lighting would
    // replace. The old value is put back at the end, while the texture stages return to fixed
    // values.
    const std::uint32_t lighting = device.GetRenderState(RS_LIGHTING);
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_DIFFUSE);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_DIFFUSE);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetTexture(0, GetFontTexture());

    // alpha must lie in 0 to 1, as the mask does not clamp: 0.5 gives 127. The font colour's own
    // alpha is dropped in favour of this one.
    const std::uint32_t alphaByte = static_cast<std::uint32_t>(static_cast<int>(alpha * 255.0f)) & 0xFFu;
    std::uint32_t colour = (alphaByte << 24) | (m_FontColor & 0x00FFFFFFu);
    const float k = WORLD_UNITS_PER_PIXEL * size;
    float pen = alignment == ALIGN_CENTRE ? static_cast<float>(-(widest / 2)) : 0.0f;
    // Map labels and counter texts draw thousands of times a frame: the
    // buffer keeps its room between calls.
    thread_local std::vector<SColouredVertex> vertices;
    vertices.clear();
    std::size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = At(text, i);
        // The same test as in LayOutLines3d, so the codes skipped here are those that were left
        // out of the measured width.
        if (c == COLOR && CodeLength(text, i, false) == 2)
        {
            std::uint32_t argb = colour;
            // A code changes red, green and blue; the alpha passed to the call stays in force.
            if (ColorOfCode(At(text, i + 1), colour, argb))
                colour = (colour & 0xFF000000u) | (argb & 0x00FFFFFFu);
            i += 2;
            continue;
        }
        if (const SGlyph* glyph = m_Glyphs[c].get())
        {
            if (glyph->m_Height >= 1)
            {
                const SGlyphQuad q =
                    MakeGlyphQuad(*glyph, pen, static_cast<float>(baseLine), m_TextureWidth, m_TextureHeight);
                const auto corner = [&](float x, float y, float u, float v) {
                    // Quads are built in font pixels and scaled here, so layout and kerning do not
                    // depend on the size in the world.
                    const SVector3 p = WorldPoint(origin, xAxis, yAxis, x * k, y * k);
                    return SColouredVertex{p.x, p.y, p.z, colour, u, v};
                };
                const SColouredVertex tl = corner(q.left, q.top, q.uL, q.vT);
                const SColouredVertex tr = corner(q.right, q.top, q.uR, q.vT);
                const SColouredVertex bl = corner(q.left, q.bottom, q.uL, q.vB);
                const SColouredVertex br = corner(q.right, q.bottom, q.uR, q.vB);
                vertices.insert(vertices.end(), {tl, tr, bl, bl, tr, br});
                pen += static_cast<float>(Advance(*glyph, text, i));
            }
            else
                pen += static_cast<float>(glyph->m_XAdvance);
        }
        ++i;
    }
    if (!vertices.empty())
    {
        device.SetFVF(COLOURED_FVF);
        device.DrawPrimitiveUP(PT_TRIANGLELIST, static_cast<int>(vertices.size() / 3), vertices.data(),
                               COLOURED_STRIDE);
    }
    device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_CURRENT);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetRenderState(RS_LIGHTING, lighting);
}

// Needs no device. It appends to the array without clearing it and returns the number of vertices
// added by this call, five floats each. Colour codes are not interpreted, and a wrapWidth of 0 is
// used as it is, unlike in DrawText3d.
int CBitmapFont::BuildText3dVertices(const CBitmapFont& font, std::vector<float>& vertices, std::string_view text,
                                     const SVector3& origin, const SVector3& yAxis, const SVector3& xAxis, float size,
                                     int wrapWidth)
{
    const std::vector<SLine3d> lines = LayOutLines3d(font, text, wrapWidth, false);
    const float k = WORLD_UNITS_PER_PIXEL * size;
    int written = 0;
    // Lines are placed from the top down and the last sits one line height above the origin: two
    // lines of height 20 are placed at 40 and 20.
    int y = static_cast<int>(lines.size()) * font.m_LineHeight;
    for (const SLine3d& line : lines)
    {
        // Each line is centred on its own width, halved in integers: 81 starts at -40.
        float pen = static_cast<float>(-(line.m_Width / 2));
        for (std::size_t i = line.m_Begin; i < line.m_End; ++i)
        {
            const SGlyph* glyph = font.GetGlyph(At(text, i));
            if (glyph == nullptr)
                continue;
            if (glyph->m_Height < 1)
            {
                pen += static_cast<float>(glyph->m_XAdvance);
                continue;
            }
            const SGlyphQuad q = MakeGlyphQuad(*glyph, pen, static_cast<float>(y), font.m_TextureWidth,
                                               font.m_TextureHeight);
            const auto corner = [&](float x, float cy, float u, float v) {
                const SVector3 p = WorldPoint(origin, xAxis, yAxis, x * k, cy * k);
                vertices.insert(vertices.end(), {p.x, p.y, p.z, u, v});
            };
            corner(q.left, q.top, q.uL, q.vT);
            corner(q.right, q.top, q.uR, q.vT);
            corner(q.left, q.bottom, q.uL, q.vB);
            corner(q.left, q.bottom, q.uL, q.vB);
            corner(q.right, q.top, q.uR, q.vT);
            corner(q.right, q.bottom, q.uR, q.vB);
            written += 6;
            // Kerning looks at the next byte of the text, even past the end of the line, just as
            // LayOutLines3d did when it measured.
            pen += static_cast<float>(glyph->m_XAdvance + (i + 1 < text.size() ? glyph->KerningWith(At(text, i + 1)) : 0));
        }
        y -= font.m_LineHeight;
    }
    return written;
}
