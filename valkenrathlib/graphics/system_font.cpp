// System fonts: keys, the typeface, measuring and shortening, and texts
// rendered into textures.

#include "graphics/system_font.h"

#include "graphics/device/device.h"
#include "graphics/device/freetype_font.h"
#include "graphics/graphics.h"
#include "gui/text_layout.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/log.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>
#include <vector>

namespace
{
// Loads a typeface chosen by name, measures and shortens wrapped text with it, and draws text
// either to the screen or into a texture made for a request. Wrapping and measuring go through
// CTextLayout, which is handed the font itself, and both drawing paths wrap first and then end in
// DrawLines, which makes a short-lived texture for each line. Members are read first and PostRead
// then loads the face; until that succeeds DrawText draws nothing. The language is shared by all
// fonts and is passed to the face before it measures or draws. Drawing uses the fixed texture
// stages, so both paths take the current shader program off the device and put it back afterwards.
constexpr const char* DEJAVU_FOLDER = "/usr/share/fonts/truetype/dejavu/";
// The alpha byte is 0, so a text texture without a background starts out fully transparent.
constexpr std::uint32_t SYSTEM_CLEAR_COLOUR = 0x00FFFF99u;
// The height limit given to the layout by Wrap; MeasureWrapped uses a practically unlimited one
// instead.
constexpr int PRE_WRAP_HEIGHT = 2000;
constexpr int EASTERN_EUROPEAN_LANGUAGE = 4;
// The on-screen placement modes that move the box: by half the area, and by
// all of its height.
constexpr int VERTICAL_CENTRE = 4;
constexpr int VERTICAL_BOTTOM = 2;
// One value for every font object. It takes effect at the next measuring or drawing call, where
// language 4 switches the face to code page 1250.
int g_SystemFontLanguage = 0;

// The layout has to match FVF_XYZ | FVF_TEX1: three position floats, then one pair of texture
// coordinates.
struct SSystemQuadVertex
{
    float x, y, z, u, v;
};

std::string Lower(std::string text)
{
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // letters above 127 have where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The smallest power of two not below the value: 300 gives 512, 256 stays 256, and 0 or less gives
// 1. The cap at 2^30 keeps the shift from overflowing.
int SystemPowerOfTwo(int value)
{
    int power = 1;
    while (power < value && power < (1 << 30))
        power <<= 1;
    return power;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    std::string line;
    while (std::getline(stream, line))
        lines.push_back(line);
    // An empty text counts as one empty line. Blank lines inside a text are kept, but a newline at
    // its very end adds none.
    if (lines.empty())
        lines.emplace_back();
    return lines;
}

// A quad of the pixel rectangle (top-left origin) in the centred projection
// of a texture of the size.
void DrawPixelQuad(CDevice& device, float left, float top, float right, float bottom, float uR, float vB,
                   int textureWidth, int textureHeight, float u0 = 0.0f, float v0 = 0.0f)
{
    const float hw = static_cast<float>(textureWidth) / 2.0f;
    const float hh = static_cast<float>(textureHeight) / 2.0f;
    // Moves the origin to the centre and turns y upwards, with the half-pixel shift that puts
    // texels on pixel centres in Direct3D 9 style rasterising. On a 256 by 128 target the pixel
    // corner (0, 0) becomes (-128.5, 64.5).
    const auto at = [&](float x, float y, float u, float v) {
        return SSystemQuadVertex{x - hw - 0.5f, hh - y + 0.5f, 0.5f, u, v};
    };
    const SSystemQuadVertex vertices[6] = {at(left, top, u0, v0),       at(right, top, uR, v0),
                                           at(left, bottom, u0, vB),    at(left, bottom, u0, vB),
                                           at(right, top, uR, v0),      at(right, bottom, uR, vB)};
    device.SetFVF(FVF_XYZ | FVF_TEX1);
    device.DrawPrimitiveUP(PT_TRIANGLELIST, 2, vertices, sizeof(SSystemQuadVertex));
}
} // namespace

CSystemFont::CSystemFont(CGraphics* graphics) : m_Graphics(graphics), m_Face(std::make_unique<CFreeTypeFont>())
{
    // The graphics object holds this pointer until the destructor takes it back, so the graphics
    // object must outlive the font.
    if (m_Graphics != nullptr)
        m_Graphics->RegisterLostDeviceInterface(this);
}

CSystemFont::~CSystemFont()
{
    if (m_Graphics != nullptr)
        m_Graphics->UnregisterLostDeviceInterface(this);
}

void CSystemFont::SetLanguage(int language) { g_SystemFontLanguage = language; }

bool CSystemFont::IsLoaded() const { return m_Face->IsLoaded(); }

bool CSystemFont::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_height:
        reader.ReadUnsigned(m_Height);
        return true;
    case TOKEN_fontName:
        reader.ReadString(m_FontName);
        return true;
    case TOKEN_charSet:
        reader.ReadString(m_CharSet);
        return true;
    case TOKEN_color:
    {
        const std::string text(reader.GetValueText());
        int value = 0;
        // The %i format takes decimal, hexadecimal with 0x and octal with a leading 0: "0x10" is
        // 16 and "010" is 8. A malformed value is reported and the old colour stays, yet the
        // member still counts as read.
        if (std::sscanf(text.c_str(), "%i", &value) == 1)
        {
            m_Argb = static_cast<std::uint32_t>(value);
            m_Color = CColor();
            m_Color.FromARGB(m_Argb);
            m_Color.UpdateOpaque();
        }
        else
            reader.ReportMalformed(text);
        return true;
    }
    default:
        return CFont::ReadMember(reader, token);
    }
}

std::string CSystemFont::FaceFileFor(const std::string& typeface)
{
    const std::string name = Lower(typeface);
    const auto has = [&name](const char* part) { return name.find(part) != std::string::npos; };
    const bool bold = has("bold");
    const bool italic = has("italic") || has("oblique");
    // Fixed-width names are tested first, so "DejaVu Sans Mono" is settled here before the other
    // families are looked at. "Courier New Bold" gives DejaVuSansMono-Bold.ttf.
    if (has("courier") || has("mono") || has("consol") || has("lucida console"))
        return std::string(DEJAVU_FOLDER) + "DejaVuSansMono" +
               (bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "") + ".ttf";
    // "Sans" overrules the serif words: "MS Sans Serif" contains "serif" but falls through to the
    // plain sans face. The serif files are named Italic where the other two families say Oblique.
    if (has("times") || has("serif") || has("georgia") || has("garamond") || has("roman"))
        if (!has("sans"))
            return std::string(DEJAVU_FOLDER) + "DejaVuSerif" +
                   (bold && italic ? "-BoldItalic" : bold ? "-Bold" : italic ? "-Italic" : "") + ".ttf";
    return std::string(DEJAVU_FOLDER) + "DejaVuSans" +
           (bold && italic ? "-BoldOblique" : bold ? "-Bold" : italic ? "-Oblique" : "") + ".ttf";
}

void CSystemFont::PostRead()
{
    // A height of 0 becomes 1 and anything above 512 becomes 512 before the face is loaded.
    const int height = static_cast<int>(std::clamp<std::uint32_t>(m_Height, 1, 512));
    m_Face->Load(FaceFileFor(m_FontName), height);
}

void CSystemFont::MeasureWrapped(std::string_view text, int width, int& measuredWidth, int& measuredHeight)
{
    // Set before the layout is made, because the line breaks and the advances below must come from
    // the same character mapping.
    m_Face->SetCodePage1250(g_SystemFontLanguage == EASTERN_EUROPEAN_LANGUAGE);
    CTextLayout layout(*this, width, 1 << 30);
    layout.SetText(text);
    measuredWidth = 0;
    // The width is that of the widest line after wrapping, not the width allowed. The height
    // counts whole lines: three lines at a line height of 16 make 48.
    for (const std::string& line : layout.GetLines())
        measuredWidth = std::max(measuredWidth, m_Face->GetAdvance(line));
    measuredHeight = static_cast<int>(layout.GetLines().size()) * GetLineHeight();
}

std::string CSystemFont::Wrap(std::string_view text, int width)
{
    // The result is the text with its breaks written in, which DrawLines later splits into the
    // same lines.
    CTextLayout layout(*this, width, PRE_WRAP_HEIGHT);
    layout.SetText(text);
    return layout.GetJoinedText();
}

int CSystemFont::GetTextHeight(std::string_view text)
{
    if (text.empty())
        return 0;
    int width = 0;
    int height = 0;
    MeasureWrapped(text, 10, width, height);
    return height;
}

// The text with a "d" after it, less the "d": trailing blanks count.
int CSystemFont::GetTextWidth(std::string_view text)
{
    if (text.empty())
        return 0;
    m_Face->SetCodePage1250(g_SystemFontLanguage == EASTERN_EUROPEAN_LANGUAGE);
    // At most 4095 bytes are measured; whatever follows adds no width.
    const std::string measured = std::string(text.substr(0, 4095)) + "d";
    // Measured on first use and then kept; a negative value means not measured yet. If "ab d" is
    // 40 wide and "d" is 9, the text "ab " counts as 31.
    if (m_WidthOfD < 0)
        m_WidthOfD = m_Face->GetAdvance("d");
    return std::max(0, m_Face->GetAdvance(measured) - m_WidthOfD);
}

void CSystemFont::MeasureText(std::string_view text, int maxWidth, int, int marginX, int, std::int16_t& width,
                              std::int16_t& height)
{
    int measuredWidth = 0;
    int measuredHeight = 0;
    // Three horizontal margins come off the width, as in FitText and in the wrapping of
    // RenderTextToTexture, so the three agree on the breaks. A maximum of 200 with a margin of 5
    // leaves 185.
    MeasureWrapped(text, maxWidth - 3 * marginX, measuredWidth, measuredHeight);
    width = static_cast<std::int16_t>(measuredWidth);
    height = static_cast<std::int16_t>(measuredHeight);
}

// Shortens to the first d letters and "..." for d from the length less two
// down to two; a text shorter than four letters has no such candidate.
void CSystemFont::FitText(std::string_view text, std::string& result, int maxWidth, int maxHeight, int marginX,
                          int marginY)
{
    // The result is written only when a shortened text is found. For an empty text, one that fits,
    // or one with no fitting candidate the caller's string stays as it was.
    if (text.empty())
        return;
    const int width = maxWidth - 3 * marginX;
    // The vertical margin counts at the top and at the bottom. With a height of 50 and a margin of
    // 5 up to 40 may be used, so at a line height of 16 two lines fit and three do not.
    const int bottomLimit = maxHeight - marginY;
    int measuredWidth = 0;
    int measuredHeight = 0;
    MeasureWrapped(text, width, measuredWidth, measuredHeight);
    if (marginY + measuredHeight <= bottomLimit)
        return;
    // Goes from the longest candidate down, so the first that fits keeps the most text. The length
    // is made signed before 2 is taken off, so a text of one letter starts at -1 and skips the
    // loop instead of wrapping round. Each step lays the whole candidate out again, which is
    // costly for long texts.
    for (int d = static_cast<int>(text.size()) - 2; d >= 2; --d)
    {
        const std::string candidate = std::string(text.substr(0, static_cast<std::size_t>(d))) + "...";
        MeasureWrapped(candidate, width, measuredWidth, measuredHeight);
        if (marginY + measuredHeight <= bottomLimit)
        {
            result = candidate;
            return;
        }
    }
}

void CSystemFont::PushColor(const CColor& color)
{
    // There is one saved colour, not a stack: a second push before the pop replaces the first
    // saved colour.
    m_SavedArgb = m_Argb;
    m_SavedColor = m_Color;
    m_Color = color;
    m_Argb = color.ToARGB();
}

CColor CSystemFont::GetColor() const
{
    // Read from the packed value, so each channel is a multiple of 1/255: 0x80FF0000 gives red 1
    // and alpha 128/255, about 0.5.
    const auto channel = [this](int shift) { return static_cast<float>((m_Argb >> shift) & 0xFF) / 255.0f; };
    return CColor(channel(16), channel(8), channel(0), channel(24));
}

void CSystemFont::PopColor()
{
    m_Argb = m_SavedArgb;
    m_Color = m_SavedColor;
}

// In the current 2-D pass (orthographic of the screen, centred, y up): the
// box stands where the world transform moved the caller's origin.
void CSystemFont::DrawText(std::string_view text, int alignment, int mode, int x, int y, int boxWidth, int boxHeight,
                           int marginX, int marginY, int& screenWidth, int& screenHeight)
{
    // The screen size is reported before any early return, so the caller gets it even when nothing
    // is drawn.
    screenWidth = m_Graphics ? m_Graphics->GetScreenWidth() : 0;
    screenHeight = m_Graphics ? m_Graphics->GetScreenHeight() : 0;
    CDevice* device = m_Graphics ? m_Graphics->GetDevice() : nullptr;
    if (device == nullptr || text.empty() || !IsLoaded() || screenWidth <= 0 || screenHeight <= 0)
        return;
    const int areaWidth = screenWidth;
    const int areaHeight = screenHeight;
    const SMatrix world = device->GetTransform(TS_WORLD);
    const int offsetX = static_cast<int>(world.m[3][0]);
    const int offsetY = static_cast<int>(world.m[3][1]);
    // These bounds stand when the box width is 0: the text gets the whole screen, and position,
    // margins and offset are not used.
    int left = 0;
    int top = 0;
    int right = screenWidth;
    int bottom = areaHeight;
    if (boxWidth != 0)
    {
        left = x + offsetX + marginX;
        // The world's y grows upwards and the box's y downwards, so the vertical offset is
        // subtracted where the horizontal one is added.
        top = y - offsetY + marginY;
        right = x + offsetX + boxWidth - marginX;
        bottom = y - offsetY + boxHeight - marginY;
        const int down = mode == VERTICAL_CENTRE ? areaHeight / 2 : mode == VERTICAL_BOTTOM ? areaHeight : 0;
        // On an 800 wide screen with x = 10, an offset of -400, a box width of 100 and a margin of
        // 5, the centred mode gives left = 15 and right = 105.
        const int across = mode == VERTICAL_CENTRE ? areaWidth / 2 : 0;
        left += across;
        right += across;
        top += down;
        bottom += down;
    }
    // Word breaking, no clipping.
    const std::string lines = Wrap(text, std::max(1, right - left));
    // Only centred alignment together with the centred mode also centres vertically. A text taller
    // than the box stays at the top edge instead of rising above it.
    if (alignment == ALIGN_CENTRE && mode == VERTICAL_CENTRE)
    {
        int measuredWidth = 0;
        int measuredHeight = 0;
        MeasureWrapped(lines, std::max(1, right - left), measuredWidth, measuredHeight);
        top += std::max(0, (bottom - top - measuredHeight) / 2);
    }
    CShaderProgram* previousProgram = device->GetProgram();
    device->SetProgram(nullptr);
    // The offset is already part of left and top, so leaving the world transform in place would
    // apply it twice.
    device->SetTransform(TS_WORLD, SMatrix::Identity());
    DrawLines(lines, left, top, right, alignment, screenWidth, screenHeight);
    device->SetTransform(TS_WORLD, world);
    device->SetProgram(previousProgram);
}

void CSystemFont::DrawLines(const std::string& text, int left, int top, int right, int alignment, int textureWidth,
                            int textureHeight)
{
    // Takes the graphics object and the device as present; both callers check for them first. They
    // must also have removed the shader program, or the stage states below would have no effect.
    CDevice& device = *m_Graphics->GetDevice();
    m_Face->SetCodePage1250(g_SystemFontLanguage == EASTERN_EUROPEAN_LANGUAGE);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    // The colour is applied while drawing: the stages multiply the glyph texture by this factor,
    // so a pushed colour works without touching the face.
    device.SetRenderState(RS_TEXTUREFACTOR, m_Argb);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_TFACTOR);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_TFACTOR);
    int y = top;
    for (const std::string& line : SplitLines(text))
    {
        int width = 0;
        int height = 0;
        CBaseTexture* texture = m_Face->MakeTextTexture(device, line, width, height);
        if (texture != nullptr)
        {
            int x = left;
            if (alignment == ALIGN_RIGHT)
                x = right - width;
            else if (alignment == ALIGN_CENTRE)
                x = (left + right) / 2 - width / 2;
            SSurfaceDesc desc;
            texture->GetLevelDesc(0, desc);
            device.SetTexture(0, texture);
            // The line's texture may be larger than the text in it, so only the used part is
            // mapped: 50 of 64 texels gives u = 0.78125.
            DrawPixelQuad(device, static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + width),
                          static_cast<float>(y + height), static_cast<float>(width) / static_cast<float>(desc.m_Width),
                          static_cast<float>(height) / static_cast<float>(desc.m_Height), textureWidth, textureHeight);
            // Taken off the stage before its reference is dropped. The texture lives for this one
            // line only, so nothing is cached between draws.
            device.SetTexture(0, nullptr);
            texture->Release();
        }
        // Outside the texture check, so a line that yields no texture still takes up its height.
        y += GetLineHeight();
    }
}

CBaseTexture* CSystemFont::RenderTextToTexture(STextTextureRequest& request)
{
    CDevice* devicePointer = m_Graphics ? m_Graphics->GetDevice() : nullptr;
    // Without a device the request goes back untouched, with whatever texture it already held.
    if (devicePointer == nullptr)
        return request.m_Texture;
    CDevice& device = *devicePointer;
    const int bx = request.m_MarginX;
    const int by = request.m_MarginY;
    int width = request.m_Width;
    int height = request.m_Height;
    bool preWrap = true;
    if (width == 0)
    {
        width = bx + 1;
        preWrap = false;
    }
    // A box counts as fixed when the request says so or when it gives both sizes. A fixed box
    // keeps its width and can only grow in height; any other is sized from the measured text.
    const bool fixedBox = request.m_FixedBox || (request.m_Width != 0 && request.m_Height != 0);
    const bool heightGiven = height != 0;
    if (!heightGiven)
        height = by + 1;
    // Breaking is off only for a nine-part request with a given height and no fixed box; such a
    // text is measured with practically no width limit.
    const bool wordBreak = !heightGiven || fixedBox || !request.m_NinePart;
    std::string text = request.m_Text;
    if (wordBreak && preWrap)
        text = Wrap(text, width - 3 * bx);

    int measuredWidth = 0;
    int measuredHeight = 0;
    if (!text.empty())
        MeasureWrapped(text, wordBreak ? width - 2 * bx : 1 << 30, measuredWidth, measuredHeight);
    const int measuredRight = bx + measuredWidth;
    const int measuredBottom = by + measuredHeight;
    int boxWidth = 0;
    int boxHeight = 0;
    if (!fixedBox)
    {
        // The text's start is already one margin in, so the box ends up three margins larger than
        // the text: a width of 100 with a margin of 4 gives 112.
        boxWidth = text.empty() ? width + bx : measuredRight + 2 * bx;
        boxHeight = text.empty() ? height + by : measuredBottom + 2 * by;
    }
    else
    {
        boxWidth = width - bx;
        boxHeight = height - by;
        // A text too tall for a fixed box stretches it. With a height of 40, a margin of 4 and 60
        // of text, the bottom at 64 passes 36 and the box becomes 68 high.
        if (measuredBottom > height - by)
            boxHeight = measuredBottom + by;
    }
    // Sizes come from the text: clamped to the device's largest texture.
    const int largest = device.GetCaps().m_MaxTextureSize > 0 ? device.GetCaps().m_MaxTextureSize : 4096;
    boxWidth = std::clamp(boxWidth, 1, largest);
    boxHeight = std::clamp(boxHeight, 1, largest);
    const int repeat = std::max(request.m_RepeatCount, 1);
    int textureWidth = SystemPowerOfTwo(boxWidth);
    // Repeated copies stand side by side in one texture, so three boxes of 100 need 300 and get
    // 512. Without a nine-part background the texture is sized for a single box.
    if (request.m_Background != nullptr && request.m_NinePart)
        textureWidth = SystemPowerOfTwo(std::min(repeat * boxWidth, largest));
    const int textureHeight = SystemPowerOfTwo(boxHeight);

    SSurfaceDesc desc;
    // The old texture is reused only when its size is exactly right. Otherwise the request's
    // reference is released and the pointer cleared, so that the null checks below tell whether a
    // new one was made.
    if (request.m_Texture != nullptr &&
        !(request.m_Texture->GetLevelDesc(0, desc) && desc.m_Width == textureWidth && desc.m_Height == textureHeight))
    {
        request.m_Texture->Release();
        request.m_Texture = nullptr;
    }
    // A render target has to be in the default pool, whose contents do not survive a device reset,
    // so the text must then be rendered again.
    if (request.m_Texture == nullptr)
        device.CreateTexture(textureWidth, textureHeight, 1, USAGE_RENDERTARGET, FMT_A8R8G8B8, POOL_DEFAULT,
                             request.m_Texture);
    // Leaves before any device state is changed, so there is nothing to restore; the request's
    // size fields keep their old values.
    if (request.m_Texture == nullptr)
        return nullptr;

    CBaseTexture* previousTarget = device.GetRenderTarget();
    // Drawn with the fixed stages, whatever effect pass is running.
    CShaderProgram* previousProgram = device.GetProgram();
    device.SetProgram(nullptr);
    // The matrices are copied by value, so the changes below cannot alter what is put back at the
    // end.
    const SMatrix previous[3] = {device.GetTransform(TS_WORLD), device.GetTransform(TS_VIEW),
                                 device.GetTransform(TS_PROJECTION)};
    device.SetRenderTarget(request.m_Texture);
    // Scenes cannot be nested: inside a running scene the drawing joins it, and only a scene begun
    // here is ended here.
    const bool ownScene = !device.IsInScene();
    if (!ownScene || device.BeginScene() == DEVICE_OK)
    {
        device.SetTransform(TS_WORLD, SMatrix::Identity());
        device.SetTransform(TS_VIEW, SMatrix::Identity());
        // One unit is one texel with the origin in the middle, which is the space DrawPixelQuad
        // computes its corners for.
        device.SetTransform(TS_PROJECTION, MatrixOrthoLH(static_cast<float>(textureWidth),
                                                         static_cast<float>(textureHeight), 0.0f, 1.0f));
        // A box sized from the text has spare height, which is split evenly. With a margin of 4
        // and 32 of text the box is 44, (44 - 8 - 32) / 2 is 2, and the text starts at 6.
        const int textTop = fixedBox || request.m_NinePart ? by
                                                            : by + std::max(0, (boxHeight - 2 * by - measuredHeight) / 2);
        if (request.m_Background != nullptr)
        {
            device.Clear(CLEAR_TARGET, 0, 1.0f, 0);
            device.SetRenderState(RS_ALPHABLENDENABLE, 1);
            // ONE and ZERO replace the target's pixels, so the background's alpha is copied as it
            // is instead of being blended with the cleared surface. DrawLines sets its own
            // blending afterwards.
            device.SetRenderState(RS_SRCBLEND, BLEND_ONE);
            device.SetRenderState(RS_DESTBLEND, BLEND_ZERO);
            device.SetRenderState(RS_CULLMODE, CULL_NONE);
            device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
            device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
            device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG1);
            device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
            device.SetTexture(0, request.m_Background);
            SSurfaceDesc background;
            request.m_Background->GetLevelDesc(0, background);
            if (request.m_NinePart)
            {
                // The request's box size is an input here, the size of the picture inside the
                // background texture, and is overwritten with the text's box at the end. A caller
                // reusing a request for another background must set it again.
                const float bw = static_cast<float>(request.m_BoxWidth > 0 ? request.m_BoxWidth : background.m_Width);
                const float bh = static_cast<float>(request.m_BoxHeight > 0 ? request.m_BoxHeight : background.m_Height);
                // The picture is taken to sit in the corner of a texture padded to powers of two.
                // A width of 100 in 128 with a margin of 8 gives u = 0, 0.0625, 0.71875 and
                // 0.78125.
                const float pw = static_cast<float>(SystemPowerOfTwo(static_cast<int>(bw)));
                const float ph = static_cast<float>(SystemPowerOfTwo(static_cast<int>(bh)));
                const float fx = static_cast<float>(bx);
                const float fy = static_cast<float>(by);
                // The margins are also the border widths: corners keep their size while edges and
                // middle stretch. A box 200 wide with a margin of 8 is cut at 0, 8, 192 and 200.
                const float xs[4] = {0.0f, fx, static_cast<float>(boxWidth) - fx, static_cast<float>(boxWidth)};
                const float ys[4] = {0.0f, fy, static_cast<float>(boxHeight) - fy, static_cast<float>(boxHeight)};
                const float us[4] = {0.0f, fx / pw, (bw - fx) / pw, bw / pw};
                const float vs[4] = {0.0f, fy / ph, (bh - fy) / ph, bh / ph};
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col)
                        DrawPixelQuad(device, xs[col], ys[row], xs[col + 1], ys[row + 1], us[col + 1], vs[row + 1],
                                      textureWidth, textureHeight, us[col], vs[row]);
            }
            else
                DrawPixelQuad(device, 0.0f, 0.0f, static_cast<float>(textureWidth), static_cast<float>(textureHeight),
                              1.0f, 1.0f, textureWidth, textureHeight);
            // DrawLines binds its own texture for each line, so the background is taken off the
            // stage first.
            device.SetTexture(0, nullptr);
            for (int i = 0; i < repeat; ++i)
                DrawLines(text, bx + i * request.m_Width, textTop, boxWidth - bx + i * request.m_Width,
                          request.m_Alignment, textureWidth, textureHeight);
        }
        else
        {
            device.Clear(CLEAR_TARGET, SYSTEM_CLEAR_COLOUR, 1.0f, 0);
            if (!text.empty())
                DrawLines(text, bx, textTop, boxWidth - bx, request.m_Alignment, textureWidth, textureHeight);
        }
        if (ownScene)
            device.EndScene();
    }
    // Reached also when the scene could not begin, so target, program and transforms are put back
    // on that path too.
    device.SetRenderTarget(previousTarget);
    device.SetProgram(previousProgram);
    device.SetTransform(TS_WORLD, previous[0]);
    device.SetTransform(TS_VIEW, previous[1]);
    device.SetTransform(TS_PROJECTION, previous[2]);
    // The stages go back to fixed values, not to what the caller had set; a caller relying on
    // other stage settings has to set them again.
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_CURRENT);
    device.SetRenderState(RS_TEXTUREFACTOR, 0xFFFFFFFFu);
    // The texture is usually larger than the box because of the rounding to powers of two. The
    // caller needs both sizes to map just the used part: a box of 112 in a texture of 128 ends at
    // u = 0.875.
    request.m_TextureWidth = textureWidth;
    request.m_TextureHeight = textureHeight;
    request.m_BoxWidth = boxWidth;
    request.m_BoxHeight = boxHeight;
    return request.m_Texture;
}
