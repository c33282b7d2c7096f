// The province names lying on the map: one text per province in the quad of
// its position, given one of the display slots while its quad is in view and
// faded in from then on.

#include "maprender/province_manager.h"

#include "graphics/bitmap_font.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/text_codes.h"
#include "graphics/texture_handler.h"
#include "map/map.h"
#include "map/map_point.h"
#include "map/province_template.h"
#include "platform/clock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
// Five floats of four bytes: three for the position and two for the texture coordinates. It must
// agree with TEXT_FVF and with the factor 5 used when UpdateProvinceTexts copies the vertices.
constexpr int TEXT_VERTEX_STRIDE = 20;
constexpr std::uint32_t TEXT_FVF = FVF_XYZ | FVF_TEX1;
// Alpha steps per unit of timer time, so a text goes from 0 to 255 in 255 / 170 = 1.5 units.
constexpr double TEXT_FADE_RATE = 170.0;
constexpr float TEXT_LAND_HEIGHT = 0.02f;
constexpr float TEXT_SEA_HEIGHT = 0.0f;
} // namespace

// Text positions are stored relative to the centre of their quad, because DrawProvinceTexts draws
// them with the quad's world matrix. Quads are numbered row by row: with ten quads across, quad 23
// lies in column 3 of row 2. The method appends to m_Texts, so it expects quads that have no texts
// yet.
void CProvinceManager::CreateProvinceTexts()
{
    for (int q = 0; q < static_cast<int>(m_Quads.size()); ++q)
    {
        SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        const int cx = (q % m_QuadsAcross) * QUAD_SIZE + QUAD_SIZE / 2;
        const int cz = (q / m_QuadsAcross) * QUAD_SIZE + QUAD_SIZE / 2;
        for (const int id : quad.m_Provinces)
        {
            const CProvinceTemplate* province = m_Map.GetProvinceTemplate(id);
            if (province == nullptr)
                continue;
            auto text = std::make_unique<SProvinceText>();
            text->m_Name = province->GetName();
            text->m_ProvinceId = province->GetId();
            text->m_Sea = !province->IsLand();
            text->m_X = province->GetTextPosition().GetX() - static_cast<float>(cx);
            text->m_Y = TEXT_START_HEIGHT;
            text->m_Z = province->GetTextPosition().GetY() - static_cast<float>(cz);
            text->m_Angle = province->GetPosition().GetTextRotation();
            text->m_Size = province->GetPosition().GetTextScale();
            quad.m_Texts.push_back(std::move(text));
        }
    }
}

// New buffers hold no letters, so every text also loses its slot. UpdateProvinceTexts writes
// letters only for texts whose m_Slot is -1, and would otherwise skip the empty buffers. Without a
// device the texts end up with no buffer and are passed over there.
void CProvinceManager::CreateTextBuffers()
{
    for (STextSlot& slot : m_TextSlots)
        slot = STextSlot();
    for (SQuad& quad : m_Quads)
        for (const std::unique_ptr<SProvinceText>& text : quad.m_Texts)
        {
            text->m_Slot = -1;
            text->m_Vertices.Release();
            if (m_pDevice != nullptr)
                text->m_Vertices.CreateVertexBuffer(*m_pDevice, TEXT_VERTEX_COUNT, TEXT_VERTEX_STRIDE, TEXT_FVF, true);
        }
}

// Slot and text point at each other, so both sides are cleared together. A slot left in use would
// be lost to UpdateProvinceTexts, and a text left with its number would not be written again.
void CProvinceManager::ReleaseTextBuffers()
{
    for (STextSlot& slot : m_TextSlots)
    {
        slot.m_InUse = false;
        slot.m_pText = nullptr;
    }
    for (SQuad& quad : m_Quads)
        for (const std::unique_ptr<SProvinceText>& text : quad.m_Texts)
        {
            text->m_Vertices.Release();
            text->m_Slot = -1;
        }
}

// Gives the display slots of one quad back to the pool. The vertex buffers stay allocated; when
// the quad's texts get a slot again, their letters are rewritten and the fade starts over.
void CProvinceManager::ReleaseQuadTextSlots(SQuad& quad)
{
    for (const std::unique_ptr<SProvinceText>& text : quad.m_Texts)
    {
        if (text->m_Slot < 0 || text->m_Slot >= TEXT_SLOT_COUNT)
            continue;
        STextSlot& slot = m_TextSlots[static_cast<std::size_t>(text->m_Slot)];
        slot.m_InUse = false;
        slot.m_pText = nullptr;
        text->m_Slot = -1;
    }
}

// With a start of 10, a time of 10.5 gives 85 and anything from 11.5 on gives 255; a time before
// the start gives 0. The clamp works on the double, so a very long wait cannot overflow the
// conversion to int.
int CProvinceManager::ComputeTextAlpha(double now, double start)
{
    const double alpha = std::trunc((now - start) * TEXT_FADE_RATE);
    return static_cast<int>(std::clamp(alpha, 0.0, 255.0));
}

// Lengths are counted in bytes. A name of up to TEXT_MAX_CHARACTERS is returned whole, while a
// longer one keeps at most one byte less than that.
std::string CProvinceManager::CutProvinceName(const std::string& name)
{
    if (name.size() <= TEXT_MAX_CHARACTERS)
        return name;
    const std::size_t limit = TEXT_MAX_CHARACTERS - 1;
    std::size_t i = 0;
    while (i < limit)
    {
        // A code of several bytes must not be split, or its first half would be read as a letter
        // of its own. If the limit were 10, a two-byte code starting at 9 would end at 11, so the
        // name would be cut to 9 bytes.
        const std::size_t code = TextCodes::CodeLength(name, i, false);
        if (code > 1 && i + code > limit)
            break;
        // A code length of zero still moves on by one byte, which keeps the loop from standing
        // still.
        i += code > 0 ? code : 1;
    }
    return name.substr(0, std::min(i, limit));
}

void CProvinceManager::UpdateProvinceTexts() { UpdateProvinceTexts(m_pTimer != nullptr ? m_pTimer->GetTime() : 0.0); }

// Running fades are advanced first, then texts of visible quads that have no slot receive one and
// get their letters written. A text that already has a slot keeps its vertices untouched, so
// changing its name or place needs the slot released first.
void CProvinceManager::UpdateProvinceTexts(double now)
{
    for (STextSlot& slot : m_TextSlots)
        if (slot.m_InUse && slot.m_Alpha < 255)
            slot.m_Alpha = ComputeTextAlpha(now, slot.m_StartTime);
    const auto* font = dynamic_cast<const CBitmapFont*>(m_pTextFont);
    std::vector<float> vertices;
    std::size_t free = 0;
    for (const int q : m_VisibleQuads)
    {
        if (q < 0 || static_cast<std::size_t>(q) >= m_Quads.size())
            continue;
        for (const std::unique_ptr<SProvinceText>& pointer : m_Quads[static_cast<std::size_t>(q)].m_Texts)
        {
            SProvinceText& text = *pointer;
            // A text without its buffer has nowhere to write its letters.
            if (text.m_Slot != -1 || !text.m_Shown || text.m_Vertices.GetVertexBuffer() == nullptr)
                continue;
            // The search never goes back to the start: nothing in this pass frees a slot, so all
            // those before the cursor are taken.
            while (free < m_TextSlots.size() && m_TextSlots[free].m_InUse)
                ++free;
            // Once the slots run out, the remaining texts wait for a later call. Quads early in
            // m_VisibleQuads are therefore served first.
            if (free == m_TextSlots.size())
                return;
            STextSlot& slot = m_TextSlots[free];
            text.m_Slot = static_cast<int>(free);
            slot.m_InUse = true;
            // After a placement change the first text given a slot appears at full strength
            // instead of fading in, and it uses up the flag. At 255 the fade loop above leaves the
            // slot alone.
            slot.m_Alpha = m_TextsReset ? 255 : 0;
            m_TextsReset = false;
            slot.m_StartTime = now;
            slot.m_pText = &text;
            const float s = text.m_Size * 0.5f;
            // Two perpendicular unit vectors in the ground plane turn the text around the vertical
            // axis. At angle 0, a is (1, 0, 0) and b is (0, 0, 1).
            const SVector3 a{std::cos(text.m_Angle), 0.0f, std::sin(text.m_Angle)};
            const SVector3 b{-std::sin(text.m_Angle), 0.0f, std::cos(text.m_Angle)};
            void* bytes = text.m_Vertices.LockVertices();
            if (bytes == nullptr)
                continue;
            // Vertices left at zero all share one point, so triangles made from the unused tail of
            // the buffer cover no area.
            std::memset(bytes, 0, static_cast<std::size_t>(TEXT_VERTEX_COUNT * TEXT_VERTEX_STRIDE));
            if (font != nullptr)
            {
                vertices.clear();
                const int written = CBitmapFont::BuildText3dVertices(*font, vertices, CutProvinceName(text.m_Name),
                                                                     {text.m_X, text.m_Y, text.m_Z}, b, a, s,
                                                                     static_cast<int>(TEXT_LINE_WIDTH));
                // The count is held between zero and the buffer's capacity, and the copy also
                // stops at the end of the vector. Six vertices make 30 floats, or 120 bytes.
                const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(std::max(written, 0)),
                                                                static_cast<std::size_t>(TEXT_VERTEX_COUNT));
                std::memcpy(bytes, vertices.data(), std::min(count * 5, vertices.size()) * sizeof(float));
            }
            text.m_Vertices.UnlockVertices();
        }
    }
}

// The letters' texture is multiplied by the texture factor, which carries each text's fade. Depth
// test and depth writing are both off, so the names are drawn over whatever is already there and
// leave no trace in the depth buffer.
void CProvinceManager::DrawProvinceTexts()
{
    if (m_pDevice == nullptr)
        return;
    CDevice& device = *m_pDevice;
    device.SetSamplerState(0, SAMP_MINFILTER, FILTER_LINEAR);
    device.SetSamplerState(0, SAMP_MAGFILTER, FILTER_LINEAR);
    device.SetRenderState(RS_LIGHTING, 0);
    device.SetRenderState(RS_ALPHABLENDENABLE, 1);
    device.SetRenderState(RS_SRCBLEND, BLEND_SRCALPHA);
    device.SetRenderState(RS_DESTBLEND, BLEND_INVSRCALPHA);
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    device.SetRenderState(RS_ZENABLE, 0);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_COLORARG2, TA_TFACTOR);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_TFACTOR);
    device.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
    device.SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
    const auto* font = dynamic_cast<const CBitmapFont*>(m_pTextFont);
    device.SetTexture(0, font != nullptr && m_pGraphics != nullptr
                             ? m_pGraphics->GetTextureHandler().GetTexture(font->GetTextureSlot())
                             : nullptr);
    for (const int q : m_VisibleQuads)
    {
        if (q < 0 || static_cast<std::size_t>(q) >= m_Quads.size())
            continue;
        const SQuad& quad = m_Quads[static_cast<std::size_t>(q)];
        for (const std::unique_ptr<SProvinceText>& text : quad.m_Texts)
        {
            if (!text->m_Shown || text->m_Slot < 0 || text->m_Slot >= TEXT_SLOT_COUNT)
                continue;
            const int alpha = m_TextSlots[static_cast<std::size_t>(text->m_Slot)].m_Alpha;
            if (alpha == 0)
                continue;
            device.SetTransform(TS_WORLD, quad.m_World);
            const std::uint32_t saved = device.GetRenderState(RS_TEXTUREFACTOR);
            // Alpha goes into the top byte and the colour stays white, so only the opacity
            // changes: an alpha of 128 gives 0x80FFFFFF. The previous factor is put back after
            // each text.
            device.SetRenderState(RS_TEXTUREFACTOR, static_cast<std::uint32_t>(alpha) << 24 | 0x00FFFFFFu);
            text->m_Vertices.Draw(device);
            device.SetRenderState(RS_TEXTUREFACTOR, saved);
        }
    }
    // Only these stage 0 settings are set again at the end; the blend, depth and sampler states
    // remain as chosen above for whatever is drawn next.
    device.SetTextureStageState(0, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(0, TSS_ALPHAARG2, TA_CURRENT);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
}

// The moved text gives up its slot so that the next UpdateProvinceTexts rebuilds its vertices at
// the new place, and m_TextsReset lets it reappear without a fade.
void CProvinceManager::SetProvinceTextPlacement(int id, const CMapPoint& position, float angle, float size)
{
    m_TextsReset = true;
    const float x = position.GetX();
    const float y = position.GetY();
    // The nudge tool and scripts may pass any point: the look-up stays on the map.
    float height = TEXT_LAND_HEIGHT;
    // The finite check matters because clamp passes a NaN through and converting that to int is
    // undefined. On a map 1000 pixels wide an x of 5000 looks up pixel 999. Only this height
    // look-up is clamped; the text itself goes to the point as given.
    if (m_Map.GetWidth() > 0 && m_Map.GetHeight() > 0 && std::isfinite(x) && std::isfinite(y))
    {
        const int px = static_cast<int>(std::clamp(x, 0.0f, static_cast<float>(m_Map.GetWidth() - 1)));
        const int py = static_cast<int>(std::clamp(y, 0.0f, static_cast<float>(m_Map.GetHeight() - 1)));
        const int pixelId = m_Map.GetProvinceAtPixel(px, py);
        if (m_Map.GetProvinceTemplate(pixelId) != nullptr && m_Map.IsSea(pixelId))
            height = TEXT_SEA_HEIGHT;
    }
    for (int q = 0; q < static_cast<int>(m_Quads.size()); ++q)
    {
        const float cx = static_cast<float>((q % m_QuadsAcross) * QUAD_SIZE + QUAD_SIZE / 2);
        const float cz = static_cast<float>((q / m_QuadsAcross) * QUAD_SIZE + QUAD_SIZE / 2);
        for (const std::unique_ptr<SProvinceText>& text : m_Quads[static_cast<std::size_t>(q)].m_Texts)
        {
            if (text->m_ProvinceId != id || text->m_Slot == -1)
                continue;
            // The slot is freed while m_Slot still holds its number, since resetting the text
            // first would lose the way back to it.
            if (text->m_Slot >= 0 && text->m_Slot < TEXT_SLOT_COUNT)
            {
                m_TextSlots[static_cast<std::size_t>(text->m_Slot)].m_InUse = false;
                m_TextSlots[static_cast<std::size_t>(text->m_Slot)].m_pText = nullptr;
            }
            text->m_Slot = -1;
            text->m_X = x - cx;
            text->m_Y = height;
            text->m_Z = y - cz;
            text->m_Angle = angle;
            text->m_Size = size;
        }
    }
}
