// Bitmap fonts into textures of their own: the layout, the box, the
// render-target texture, the nine-part background and the glyphs.

#include "graphics/bitmap_font.h"

#include "graphics/device/device.h"
#include "graphics/text_codes.h"

#include <algorithm>

using namespace TextCodes;

namespace
{
// Limits the widths stored inside the layout loop. LayOutTextureText pushes one more after the
// loop for the line still in progress.
constexpr int MAX_TEXTURE_LINES = 54;
// The top byte is alpha in an A8R8G8B8 target, and it is 0 here, so pixels that nothing is drawn
// on stay transparent.
constexpr std::uint32_t CLEAR_COLOUR = 0x00FFFF99u;
constexpr std::uint32_t TEXT_WHITE = 0xFFFFFFFFu;
constexpr std::uint32_t QUAD_FVF = FVF_XYZ | FVF_TEX1;

// Vertices go to the device as raw memory, so field order and packing must match QUAD_FVF: three
// position floats, then one u, v pair, 5 x 4 = 20 bytes. The same size is passed as the stride.
struct SQuadVertex
{
    float x, y, z, u, v;
};
static_assert(sizeof(SQuadVertex) == 20);

// Doubles from 1 until the value is reached: 300 gives 512, 256 stays 256, and zero or a negative
// value gives 1. The stop at 1 << 30 keeps the shift inside an int.
int PowerOfTwoAtLeast(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

bool IsTextureLineBreak(unsigned char c) { return c == '\n' || c == '\r'; }

// The blanks inside the bracketed groups, "(...)" or "[...]", narrower than
// a line: the wrap breaks before such a group rather than inside it.
std::vector<bool> GroupedBlanks(CBitmapFont& font, std::string_view text, int lineWidth)
{
    std::vector<bool> grouped(text.size(), false);
    // Positions of the brackets still open, innermost last. A line break empties the list, so a
    // group never spans two lines of the source text.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (c == '(' || c == '[')
            open.push_back(i);
        else if (IsTextureLineBreak(At(text, i)))
            open.clear();
        else if ((c == ')' || c == ']') && !open.empty())
        {
            // A closer must match the innermost opener. In "(a]" it does not, and all open
            // brackets are then forgotten rather than paired wrongly. In "(a b)" it does, and if
            // the group is narrower than the line the blank at index 2 is marked.
            const std::size_t start = open.back();
            open.pop_back();
            if (text[start] != (c == ')' ? '(' : '['))
                open.clear();
            else if (font.GetTextWidth(text.substr(start, i + 1 - start)) < lineWidth)
                for (std::size_t k = start + 1; k < i; ++k)
                    grouped[k] = grouped[k] || text[k] == ' ';
        }
    }
    return grouped;
}

// The nine parts of a background: corners at the picture's pixel size, edges
// and centre stretched over the box; 18 triangles.
std::vector<SQuadVertex> NinePartFrame(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight, int mx, int my,
                                       int textureHeight)
{
    // The picture is taken to lie in the top left of a texture rounded up to powers of two, so u
    // and v are fractions of that larger size. A picture 100 wide sits in 128, and its right edge
    // is u = 100 / 128 = 0.78125.
    const float pbw = static_cast<float>(PowerOfTwoAtLeast(std::max(pictureWidth, 1)));
    const float pbh = static_cast<float>(PowerOfTwoAtLeast(std::max(pictureHeight, 1)));
    const float right = static_cast<float>(mx != 0 ? boxWidth - 2 : boxWidth);
    const float th = static_cast<float>(textureHeight);
    const float bottom = my != 0 ? th - static_cast<float>(boxHeight) + 2.0f : th - static_cast<float>(boxHeight);
    const float fx = static_cast<float>(mx);
    const float fy = static_cast<float>(my);
    // With a zero margin the first two and the last two values coincide. The outer parts then have
    // no area, and the centre part alone covers the whole box with the whole picture.
    const float xs[4] = {0.0f, fx, right - fx, right};
    // y grows upwards in the target's projection, so the box hangs from the top of the texture at
    // th and any unused rows lie below it.
    const float ys[4] = {th, th - fy, bottom + fy, bottom};
    const float us[4] = {0.0f, fx / pbw, static_cast<float>(pictureWidth) / pbw - fx / pbw,
                         static_cast<float>(pictureWidth) / pbw};
    const float vs[4] = {0.0f, fy / pbh, static_cast<float>(pictureHeight) / pbh - fy / pbh,
                         static_cast<float>(pictureHeight) / pbh};
    std::vector<SQuadVertex> vertices;
    const auto at = [&](int col, int row) {
        return SQuadVertex{xs[col] - 0.5f, ys[row] - 0.5f, 0.5f, us[col], vs[row]};
    };
    // Each cell is two triangles that share the diagonal from its upper right to its lower left
    // corner, so the result is 9 x 6 = 54 vertices in triangle-list order.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            vertices.insert(vertices.end(), {at(col, row), at(col + 1, row), at(col, row + 1), at(col, row + 1),
                                             at(col + 1, row), at(col + 1, row + 1)});
    return vertices;
}
} // namespace

// What LayOutTextureText hands to the drawing: the wrapped text and the measurements that belong
// to it.
struct CBitmapFont::STextureLayout
{
    std::string m_Text;
    // Indexed by line in the order of the breaks in m_Text. The last line gets its width after the
    // loop, so the list has at least one entry even for empty text.
    std::vector<int> m_LineWidths;
    // Largest pen position met at a blank where a line may break. Lines ended by a break character
    // or by the end of the text are covered by m_LineWidths instead, so the box width takes the
    // larger of the two.
    int m_Widest = 0;
};

// Greedy word wrap. Bytes gather in wordBytes and move to the layout only once it is known whether
// their word stays on the line or goes below a new break. Take maxWidth 100, marginX 10 and "aaaa
// bbbb" with every advance 10: the blank commits the first word at pen 50, the second brings pen
// to 90, and 90 + 20 >= 100 moves it down. The widths become 50 and 40, the first including its
// trailing blank.
void CBitmapFont::LayOutTextureText(std::string_view text, int maxWidth, int marginX, STextureLayout& layout)
{
    // Width of the current line, with the pending word included.
    int pen = 0;
    // Width of the pending word's glyphs alone. Icon widths are added to pen but not to this.
    int word = 0;
    std::string wordBytes;
    std::vector<int>& widths = layout.m_LineWidths;
    const std::vector<bool> grouped = GroupedBlanks(*this, text, maxWidth - 2 * marginX);
    // Puts the break in front of the pending word and stores the width of the line that ends
    // there. The callers set pen afterwards to what the new line already holds.
    const auto breakBeforeWord = [&](int width) {
        layout.m_Text.append("\n").append(wordBytes);
        wordBytes.clear();
        widths.push_back(width);
    };
    std::size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = At(text, i);
        wordBytes.push_back(static_cast<char>(c));
        if (HasEffects())
        {
            int codeWidth = 0;
            const std::size_t length = CodeLength(text, i, true);
            if (length > 0)
            {
                if (c == FLAG)
                    codeWidth = GetFlagIconWidth();
                else if (c == ICON_FRAME)
                    codeWidth = ICON_FRAME_WIDTH;
                else if (c == NAMED_ICON)
                    codeWidth = GetNamedIconWidth();
                else if (c == ICON_ZERO)
                    codeWidth = ICON_ZERO_WIDTH;
                // A code is kept whole: its first byte was pushed above and the rest follows here,
                // so no break can fall between its bytes and the drawing finds it intact.
                wordBytes.append(text.substr(i + 1, length - 1));
                pen += codeWidth;
            }
            // Also runs for ordinary characters, where codeWidth is 0. It then catches a line that
            // the previous glyph made too wide, before the current glyph is measured.
            if (pen + 2 * marginX >= maxWidth)
            {
                // The icon just added moves down with the word, so its width is taken off the
                // finished line and counted on the new one.
                breakBeforeWord(pen - codeWidth - word);
                pen = word + codeWidth;
            }
            if (length > 0)
            {
                i += length;
                continue;
            }
        }
        if (const SGlyph* glyph = m_Glyphs[c].get())
        {
            const int advance = Advance(*glyph, text, i);
            pen += advance;
            word += advance;
            // A glyph without height is a blank and ends the word. A blank marked in grouped does
            // not, so a bracketed group counts as one word and moves to the next line together.
            if (glyph->m_Height == 0 && !grouped[i])
            {
                // While nothing has been committed there is no line to end, so the first word is
                // kept even if it is too wide; a break here would leave an empty line above it.
                if (!layout.m_Text.empty() && pen + 2 * marginX >= maxWidth)
                {
                    breakBeforeWord(pen - word);
                    pen = word;
                    if (static_cast<int>(widths.size()) >= MAX_TEXTURE_LINES)
                        break;
                }
                else
                {
                    layout.m_Text.append(wordBytes);
                    wordBytes.clear();
                }
                word = 0;
                layout.m_Widest = std::max(layout.m_Widest, pen);
            }
        }
        else if (IsTextureLineBreak(c))
        {
            // The break character is already in wordBytes and so is copied into the text. If the
            // pending word no longer fits, two lines end here: the one before the word, and the
            // word's own line closed by this character.
            const bool fits = pen + 2 * marginX < maxWidth;
            if (fits)
            {
                layout.m_Text.append(wordBytes);
                wordBytes.clear();
                widths.push_back(pen);
            }
            else
            {
                breakBeforeWord(pen - word);
                widths.push_back(word);
            }
            pen = word = 0;
            // The overflow case has just stored two widths instead of one, so its limit is one
            // lower.
            if (static_cast<int>(widths.size()) >= (fits ? MAX_TEXTURE_LINES : MAX_TEXTURE_LINES - 1))
                break;
        }
        ++i;
    }
    // The last word has no blank or break after it to trigger the test, so it is tested here
    // before the final width is stored.
    if (pen + 2 * marginX >= maxWidth && !wordBytes.empty())
    {
        breakBeforeWord(pen - word);
        pen = word;
    }
    else
        layout.m_Text.append(wordBytes);
    widths.push_back(pen);
}

// Lays out the text, sizes the box, then draws background and text into a render target kept in
// the request. A texture from an earlier call is used again if its size still fits. On success the
// request holds the same pointer that is returned.
CBaseTexture* CBitmapFont::RenderTextToTexture(STextTextureRequest& request)
{
    CDevice* devicePointer = GetDevice();
    // Releases the request's texture and clears the pointer, so after a failure the caller is not
    // left with an old image or a dangling pointer.
    const auto nothing = [&request]() -> CBaseTexture* {
        if (request.m_Texture != nullptr)
            request.m_Texture->Release();
        return request.m_Texture = nullptr;
    };
    if (devicePointer == nullptr || (request.m_Text.empty() && request.m_Background == nullptr))
        return nothing();
    CDevice& device = *devicePointer;
    int maxWidth = request.m_Width;
    bool fixedBox = request.m_FixedBox;
    // Without a width the text wraps at the default and a height alone does not fix the box.
    // DrawTextureText repeats this condition for its alignment, so the two must stay in step.
    if (maxWidth == 0)
        maxWidth = DEFAULT_WRAP_WIDTH;
    else if (request.m_Height != 0)
        fixedBox = true;
    const int mx = request.m_MarginX;
    const int my = request.m_MarginY;

    STextureLayout layout;
    LayOutTextureText(request.m_Text, maxWidth, mx, layout);
    const int textHeight = static_cast<int>(layout.m_LineWidths.size()) * m_LineHeight;
    // On entry these two fields carry the size of the background picture, on return the size of
    // the box. They must be read before the assignments below, and a caller that uses the request
    // again with a background has to set them anew.
    const int pictureWidth = request.m_BoxWidth;
    const int pictureHeight = request.m_BoxHeight;
    int boxWidth = 0;
    int boxHeight = 0;
    if (fixedBox)
    {
        boxWidth = maxWidth;
        boxHeight = request.m_Height != 0 ? request.m_Height : textHeight + 2 * my;
        // A fixed box is reported less one margin: width 200 with a margin of 10 gives 190. The
        // reported sizes are set before the limit of the device is applied.
        request.m_BoxWidth = boxWidth - mx;
        request.m_BoxHeight = request.m_Height != 0 ? request.m_Height - my : boxHeight;
    }
    else
    {
        // The layout stores at least one width, so there is always an element to dereference.
        const int widestLine = *std::max_element(layout.m_LineWidths.begin(), layout.m_LineWidths.end());
        boxWidth = std::max(layout.m_Widest, widestLine) + 2 * mx;
        boxHeight = textHeight + 2 * my;
        request.m_BoxWidth = boxWidth;
        request.m_BoxHeight = boxHeight;
    }
    // Sizes come from the text: a texture the device cannot make is clamped
    // to its largest, and an empty box makes none.
    const int largest = device.GetCaps().m_MaxTextureSize > 0 ? device.GetCaps().m_MaxTextureSize : 4096;
    boxWidth = std::min(boxWidth, largest);
    boxHeight = std::min(boxHeight, largest);
    if (boxWidth <= 0 || boxHeight <= 0)
        return nothing();
    // A sprite of several frames side by side gets its whole strip drawn
    // behind the text and the text once over each frame.
    const int repeat = request.m_Background != nullptr && fixedBox
                           ? std::clamp(request.m_RepeatCount, 1, std::max(1, largest / boxWidth))
                           : 1;
    request.m_TextureWidth = PowerOfTwoAtLeast(repeat * boxWidth);
    request.m_TextureHeight = PowerOfTwoAtLeast(boxHeight);

    SSurfaceDesc desc;
    // Only a texture of exactly the needed size is used again. Otherwise it is released, and the
    // cleared pointer makes the next step create a new one.
    if (request.m_Texture != nullptr && !(request.m_Texture->GetLevelDesc(0, desc) &&
                                          desc.m_Width == request.m_TextureWidth &&
                                          desc.m_Height == request.m_TextureHeight))
        nothing();
    if (request.m_Texture == nullptr)
        device.CreateTexture(request.m_TextureWidth, request.m_TextureHeight, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8,
                             POOL_DEFAULT, request.m_Texture);
    if (request.m_Texture == nullptr)
        return nullptr;

    // Point sampling copies glyph texels without blending in their neighbours in the font texture.
    device.SetSamplerState(0, SAMP_MINFILTER, FILTER_POINT);
    device.SetSamplerState(0, SAMP_MAGFILTER, FILTER_POINT);
    CBaseTexture* previousTarget = device.GetRenderTarget();
    // Drawn with the fixed stages, whatever effect pass is running.
    CShaderProgram* previousProgram = device.GetProgram();
    device.SetProgram(nullptr);
    // Saved because the drawing below replaces all three transforms, and the scene in progress may
    // still need them.
    const SMatrix previous[3] = {device.GetTransform(TS_WORLD), device.GetTransform(TS_VIEW),
                                 device.GetTransform(TS_PROJECTION)};
    device.SetRenderTarget(request.m_Texture);
    // Inside a frame's scene the target is drawn into straight away.
    const bool ownScene = !device.IsInScene();
    bool drawn = true;
    if (!ownScene || device.BeginScene() == DEVICE_OK)
    {
        device.Clear(CLEAR_TARGET, CLEAR_COLOUR, 1.0f, 0);
        device.SetTransform(TS_WORLD, SMatrix::Identity());
        device.SetTransform(TS_VIEW, SMatrix::Identity());
        // One unit is one pixel, with y = 0 at the bottom edge. That is why text starts near
        // textureHeight and moves down by subtraction.
        device.SetTransform(TS_PROJECTION,
                            MatrixOrthoOffCenterLH(0.0f, static_cast<float>(request.m_TextureWidth), 0.0f,
                                                   static_cast<float>(request.m_TextureHeight), 0.0f, 1.0f));
        if (request.m_Background != nullptr)
        {
            // Without blending, the picture replaces the cleared pixels instead of being mixed
            // with them.
            device.SetRenderState(RS_ALPHABLENDENABLE, 0);
            device.SetTexture(0, request.m_Background);
            device.SetFVF(QUAD_FVF);
            // A strip of frames is drawn as it is, without stretching parts.
            const bool strip = repeat > 1;
            // Zero margins turn the nine parts into one quad, so a strip keeps its frames evenly
            // spaced over repeat x boxWidth.
            const std::vector<SQuadVertex> frame =
                NinePartFrame(pictureWidth, pictureHeight, repeat * boxWidth, boxHeight, strip ? 0 : mx,
                              strip ? 0 : my, request.m_TextureHeight);
            device.DrawPrimitiveUP(PT_TRIANGLELIST, static_cast<int>(frame.size() / 3), frame.data(),
                                   sizeof(SQuadVertex));
        }
        for (int copy = 0; copy < repeat && drawn; ++copy)
        {
            // The text is laid out for one frame and shifted by whole frame widths, so alignment
            // works within each frame. A failed copy ends the loop.
            device.SetTransform(TS_WORLD, MatrixTranslation(static_cast<float>(copy * boxWidth), 0.0f, 0.0f));
            drawn = DrawTextureText(device, layout, request, boxWidth, boxHeight, request.m_TextureHeight);
        }
        device.SetTransform(TS_WORLD, SMatrix::Identity());
        device.SetTexture(0, nullptr);
        if (ownScene)
            device.EndScene();
    }
    // The device is put back before the result is checked, so a failed draw leaves the caller's
    // target and transforms in place, and the texture is released only when it is no longer the
    // target.
    device.SetRenderTarget(previousTarget);
    device.SetProgram(previousProgram);
    device.SetTransform(TS_WORLD, previous[0]);
    device.SetTransform(TS_VIEW, previous[1]);
    device.SetTransform(TS_PROJECTION, previous[2]);
    // From here on the states get fixed values, not the ones they had on entry. A caller that
    // needs others must set them again.
    device.SetSamplerState(0, SAMP_MINFILTER, FILTER_LINEAR);
    device.SetSamplerState(0, SAMP_MAGFILTER, FILTER_LINEAR);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetRenderState(RS_TEXTUREFACTOR, TEXT_WHITE);
    if (!drawn)
        return nothing();
    return request.m_Texture;
}

// Draws the laid-out text once, one quad per visible glyph. Returns false only if a visible glyph
// is met while the quad has no vertex buffer.
bool CBitmapFont::DrawTextureText(CDevice& device, const STextureLayout& layout, const STextTextureRequest& request,
                                  int boxWidth, int boxHeight, int textureHeight)
{
    // textStates reads this by reference, so after an icon the text goes on in the colour of the
    // latest colour code, not in the font's own.
    std::uint32_t current = m_FontColor;
    const auto textStates = [&] {
        device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
        device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
        device.SetTextureStageState(0, TSS_COLORARG2, TA_TFACTOR);
        // Alpha comes from the font texture alone. The factor tints the glyphs, but its alpha does
        // not fade them.
        device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
        device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
        device.SetRenderState(RS_ALPHABLENDENABLE, 1);
        device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
        device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
        device.SetRenderState(RS_TEXTUREFACTOR, current);
        device.SetTexture(0, GetFontTexture());
    };
    textStates();
    const bool fixedBox = request.m_FixedBox || (request.m_Width != 0 && request.m_Height != 0);
    const int mx = request.m_MarginX;
    const int textHeight = static_cast<int>(layout.m_LineWidths.size()) * m_LineHeight;
    const auto lineWidth = [&](std::size_t line) {
        return line < layout.m_LineWidths.size() ? layout.m_LineWidths[line] : 0;
    };
    int lineStart = mx;
    float y = static_cast<float>(textureHeight - request.m_MarginY);
    // Alignment counts only in a fixed box. For a box 200 wide, a margin of 10 and a line of 80,
    // centred text starts at 100 - 40 = 60 and right-aligned text at 189 - 80 = 109.
    const auto lineBegin = [&](std::size_t line) {
        if (!fixedBox)
            return lineStart;
        if (request.m_Alignment == ALIGN_CENTRE)
            return lineStart - lineWidth(line) / 2;
        if (request.m_Alignment == ALIGN_RIGHT)
            return lineStart - lineWidth(line);
        return lineStart;
    };
    if (fixedBox)
    {
        if (request.m_Alignment == ALIGN_CENTRE)
            lineStart = boxWidth / 2;
        else if (request.m_Alignment == ALIGN_RIGHT)
            lineStart = boxWidth - mx - 1;
        // Over a background the text block is centred in height and the vertical margin is not
        // used. With texture height 128, box 100 and text 40, the first line starts at 128 - 30 =
        // 98.
        if (request.m_Background != nullptr)
            y = static_cast<float>(textureHeight - (boxHeight - textHeight) / 2);
    }
    std::size_t line = 0;
    float pen = static_cast<float>(lineBegin(0));
    const std::string_view text = layout.m_Text;
    // Around an icon: white, the icon, then the text's states again.
    const auto aroundIcon = [&](auto draw, int width) {
        device.SetRenderState(RS_TEXTUREFACTOR, TEXT_WHITE);
        draw(static_cast<int>(pen), static_cast<int>(y));
        textStates();
        // The width must be the one the layout counted for the same code, or the line will not end
        // where it was measured.
        pen += static_cast<float>(width);
    };
    std::size_t i = 0;
    while (i < text.size())
    {
        const unsigned char c = At(text, i);
        if (HasEffects())
        {
            // Code bytes are skipped as a unit and never looked up as glyphs. A code without a
            // branch here draws nothing and takes no width.
            if (const std::size_t length = CodeLength(text, i, true))
            {
                if (c == COLOR)
                {
                    ColorOfCode(At(text, i + 1), current, current);
                    device.SetRenderState(RS_TEXTUREFACTOR, current);
                }
                else if (c == FLAG)
                    aroundIcon([&](int x, int iy) { DrawFlagIcon(text.substr(i + 1, 3), x, iy); }, GetFlagIconWidth());
                else if (c == NAMED_ICON)
                    aroundIcon([&](int x, int iy) {
                        DrawNamedIcon(text.substr(i + 1, std::min(length - 1, MAX_ICON_NAME)), x, iy);
                    }, GetNamedIconWidth());
                else if (c == ICON_ZERO)
                    aroundIcon([&](int x, int iy) { DrawIcon(0, x, iy, 0, m_Base); }, ICON_ZERO_WIDTH);
                else if (c == ICON_FRAME)
                    aroundIcon([&](int x, int iy) {
                        // Two decimal digits follow the code byte: '1' and '7' give 10 x 1 + 7 =
                        // 17.
                        DrawIcon(3, x, iy, 10 * (At(text, i + 1) - '0') + (At(text, i + 2) - '0'), m_Base);
                    }, ICON_FRAME_WIDTH);
                i += length;
                continue;
            }
        }
        if (IsTextureLineBreak(c))
        {
            // Counts the breaks the layout inserted as well as those of the source text, which
            // keeps the index in step with m_LineWidths.
            ++line;
            y -= static_cast<float>(m_LineHeight);
            pen = static_cast<float>(lineBegin(line));
        }
        else if (const SGlyph* glyph = m_Glyphs[c].get())
        {
            if (glyph->m_Height >= 1)
            {
                if (m_Quad.GetVertexBuffer() == nullptr)
                    return false;
                // The offsets run right and down from the pen. With pen 10, offset 1 and width 8
                // the quad spans 11.5 to 19.5; with y 98, offset 3 and height 12 it spans 95.5
                // down to 83.5.
                const float left = pen + static_cast<float>(glyph->m_XOffset) + 0.5f;
                const float right = left + static_cast<float>(glyph->m_Width);
                const float top = y - static_cast<float>(glyph->m_YOffset) + 0.5f;
                const float bottom = top - static_cast<float>(glyph->m_Height);
                // The fallback of 1 avoids a division by zero when the font has no texture size.
                const float tw = m_TextureWidth > 0 ? static_cast<float>(m_TextureWidth) : 1.0f;
                const float th = m_TextureHeight > 0 ? static_cast<float>(m_TextureHeight) : 1.0f;
                const float uL = static_cast<float>(glyph->m_X) / tw;
                const float uR = static_cast<float>(glyph->m_X + glyph->m_Width) / tw;
                const float vT = static_cast<float>(glyph->m_Y) / th;
                const float vB = static_cast<float>(glyph->m_Y + glyph->m_Height) / th;
                if (auto* v = static_cast<SQuadVertex*>(m_Quad.LockVertices()))
                {
                    // The one quad is rewritten for each glyph. v grows downwards in the texture
                    // while y grows upwards, so the lower vertices take vB.
                    v[0] = {left, bottom, 1.0f, uL, vB};
                    v[1] = {right, bottom, 1.0f, uR, vB};
                    v[2] = {left, top, 1.0f, uL, vT};
                    v[3] = {right, top, 1.0f, uR, vT};
                    m_Quad.UnlockVertices();
                }
                m_Quad.Draw(device);
            }
            pen += static_cast<float>(glyph->m_Height >= 1 ? Advance(*glyph, text, i) : glyph->m_XAdvance);
        }
        ++i;
    }
    return true;
}
