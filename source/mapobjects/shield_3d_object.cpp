// Flag cards on the map: their layout on the atlas cell and their draw.

#include "mapobjects/shield_3d_object.h"

#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/graphics.h"
#include "graphics/graphics_settings.h"
#include "graphics/texture_handler.h"
#include "mapobjects/flag_texture_map.h"

#include <algorithm>

namespace
{
// Frame first, then the card on top of it.
constexpr std::uint32_t SHIELD_INDICES[] = {4, 5, 6, 4, 6, 7, 0, 1, 2, 0, 2, 3};
// The frame samples one point near the atlas's top-left corner.
constexpr float SHIELD_FRAME_U = 0.001f;
constexpr float SHIELD_FRAME_V = 0.005f;
// The card keeps this far inside its cell on every side.
constexpr double SHIELD_CELL_INSET = 0.001;

// m_RetreatTexture starts at -1 and may hold whatever the loader returned, so the destructor and
// Render both pass it through this range test before they use it as a slot.
bool IsShieldTextureSlot(int slot) { return slot >= 0 && slot < CTextureHandler::SLOT_COUNT; }

// The rotation of the inverse view at the world matrix's translation.
SMatrix CardFacingCamera(const SMatrix& inverseView, const SMatrix& world)
{
    // Taking the camera's own axes keeps the card parallel to the screen. Any rotation or scale in
    // the world matrix is dropped, and its translation row is what survives.
    SMatrix facing = inverseView;
    facing.m[3][0] = world.m[3][0];
    facing.m[3][1] = world.m[3][1];
    facing.m[3][2] = world.m[3][2];
    // The last column becomes 0, 0, 0, 1, so a transformed corner keeps w at 1 and the card is
    // placed without an extra perspective divide.
    facing.m[0][3] = 0.0f;
    facing.m[1][3] = 0.0f;
    facing.m[2][3] = 0.0f;
    facing.m[3][3] = 1.0f;
    return facing;
}
} // namespace

// Neither pointer is owned, and the graphics object must outlive the card because the destructor
// releases the texture through it. Until SetCountry runs the eight vertices are all zero, so a
// draw before that gives triangles without area.
CShield3dObject::CShield3dObject(CGraphics* graphics, CFlagTextureMap* flagAtlas, float width, float height)
    : C3dVisibleObject(nullptr), m_pGraphics(graphics), m_pFlagAtlas(flagAtlas), m_Width(width), m_Height(height)
{
    // A missing picture only turns the retreat cut off.
    if (m_pGraphics != nullptr)
        m_RetreatTexture = m_pGraphics->GetTextureHandler().LoadTexture(RETREAT_TEXTURE, false);
}

CShield3dObject::~CShield3dObject()
{
    if (m_pGraphics != nullptr && IsShieldTextureSlot(m_RetreatTexture))
        m_pGraphics->GetTextureHandler().ReleaseTexture(m_RetreatTexture);
}

SVector2 CShield3dObject::FindCell(const CFlagTextureMap& atlas, int index)
{
    // The lower bound of 1 on last keeps the clamp's range in order even when the atlas reports no
    // countries. With 200 countries last is 199: index 0 becomes 1, and 500 becomes 199.
    const int last = std::max(atlas.GetCountryCount() - 1, 1);
    return atlas.GetFlagCoords(std::clamp(index, 1, last));
}

void CShield3dObject::SetCountry(const CCountryTag& country)
{
    m_Country = country;
    SVector2 cell{0.0f, 0.0f};
    float columns = 1.0f;
    float rows = 1.0f;
    if (m_pFlagAtlas != nullptr)
    {
        cell = FindCell(*m_pFlagAtlas, country.GetIndex());
        // Both counts are raised to at least 1 because they are divisors below.
        columns = static_cast<float>(std::max(m_pFlagAtlas->GetColumns(), 1));
        rows = static_cast<float>(std::max(m_pFlagAtlas->GetRows(), 1));
    }
    const auto left = static_cast<float>(static_cast<double>(cell.x) + SHIELD_CELL_INSET);
    const auto top = static_cast<float>(static_cast<double>(cell.y) + SHIELD_CELL_INSET);
    // The left edge already contains the inset, so twice the inset is subtracted to stay clear of
    // the far edge. With 16 columns and a cell starting at 0.25, left is 0.251 and right is 0.0625
    // + 0.251 - 0.002 = 0.3115, which is 0.001 short of the cell's end at 0.3125. The literal
    // 0.002 must follow any change to SHIELD_CELL_INSET.
    const float right = 1.0f / columns + left - 0.002f;
    const float bottom = 1.0f / rows + top - 0.002f;
    const float w = m_Width / 2.0f;
    const float h = m_Height / 2.0f;
    // A card 2 units wide has w = 1 and fw = 1.12, so the frame shows as a border of 0.12 on each
    // side.
    const float fw = FRAME_SCALE * m_Width / 2.0f;
    const float fh = FRAME_SCALE * m_Height / 2.0f;
    // Vertices 0 to 3 are the card and 4 to 7 the frame, the numbering that SHIELD_INDICES relies
    // on. Both quads lie at z = 0, so depth does not separate them and the card has to be drawn
    // after the frame. The frame's second coordinate pair is constant, so the retreat texture
    // gives the whole frame one alpha value instead of its cut-out shape.
    m_Vertices = {{
        {-w, -h, 0.0f, left, bottom, 0.0f, 1.0f},
        {-w, h, 0.0f, left, top, 0.0f, 0.0f},
        {w, h, 0.0f, right, top, 1.0f, 0.0f},
        {w, -h, 0.0f, right, bottom, 1.0f, 1.0f},
        {-fw, -fh, 0.0f, SHIELD_FRAME_U, SHIELD_FRAME_V, 0.0f, 0.0f},
        {-fw, fh, 0.0f, SHIELD_FRAME_U, SHIELD_FRAME_V, 0.0f, 0.0f},
        {fw, fh, 0.0f, SHIELD_FRAME_U, SHIELD_FRAME_V, 0.0f, 0.0f},
        {fw, -fh, 0.0f, SHIELD_FRAME_U, SHIELD_FRAME_V, 0.0f, 0.0f},
    }};
}

// Needs a non-null m_pGraphics, which Render has established by finding a camera. Stage 0 takes
// its colour straight from the atlas, without modulating it by a lighting or vertex colour.
void CShield3dObject::SetStageStates(CDevice& device, bool overlay) const
{
    device.SetTextureStageState(0, TSS_COLOROP, TOP_SELECTARG1);
    device.SetTextureStageState(0, TSS_COLORARG1, TA_TEXTURE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_SELECTARG2);
    // A setting of 0 leaves the sampler's filters as the device already has them.
    const int anisotropy = m_pGraphics->GetSettings().GetAnisotropicFiltering();
    if (anisotropy > 0)
    {
        device.SetSamplerState(0, SAMP_MAGFILTER, FILTER_LINEAR);
        device.SetSamplerState(0, SAMP_MAXANISOTROPY, static_cast<std::uint32_t>(anisotropy));
        device.SetSamplerState(0, SAMP_MINFILTER, FILTER_ANISOTROPIC);
    }
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
    // The format describes SVertex exactly: 12 bytes of position and two pairs of 8 bytes make 28.
    // The two must change together.
    device.SetFVF(FVF_XYZ | FVF_TEX2);
    if (!overlay)
        return;
    // Stage 1 hands the flag's colour through and multiplies its alpha by the retreat texture's.
    // The cut is then made by the alpha test, since blending is off.
    device.SetRenderState(RS_ALPHATESTENABLE, 1);
    device.SetTexture(1, m_pGraphics->GetTextureHandler().GetTexture(m_RetreatTexture));
    device.SetTextureStageState(1, TSS_COLOROP, TOP_SELECTARG2);
    device.SetTextureStageState(1, TSS_COLORARG2, TA_CURRENT);
    device.SetTextureStageState(1, TSS_ALPHAOP, TOP_MODULATE);
    device.SetTextureStageState(1, TSS_ALPHAARG1, TA_TEXTURE);
    device.SetTextureStageState(1, TSS_ALPHAARG2, TA_CURRENT);
}

// Puts back fixed values, not ones read before the draw. The overlay flag must be the one given to
// SetStageStates, or stage 1 and the alpha test would stay on for later draws.
void CShield3dObject::RestoreStageStates(CDevice& device, bool overlay) const
{
    device.SetTexture(0, nullptr);
    device.SetTexture(1, nullptr);
    device.SetTextureStageState(0, TSS_COLOROP, TOP_MODULATE);
    device.SetTextureStageState(0, TSS_ALPHAOP, TOP_MODULATE);
    if (overlay)
    {
        device.SetTextureStageState(1, TSS_COLOROP, TOP_DISABLE);
        device.SetTextureStageState(1, TSS_ALPHAOP, TOP_DISABLE);
        device.SetRenderState(RS_ALPHATESTENABLE, 0);
    }
    device.SetRenderState(RS_ALPHABLENDENABLE, 0);
    device.SetSamplerState(0, SAMP_MINFILTER, FILTER_LINEAR);
    device.SetSamplerState(0, SAMP_MAGFILTER, FILTER_LINEAR);
}

void CShield3dObject::Render(CGraphics&, CDevice& device, const SMatrix& world, float, std::int16_t, CBaseTexture*)
{
    // Runs ahead of the camera check, so the object is updated even in a frame where nothing is
    // drawn.
    Update();
    CCamera* camera = m_pGraphics != nullptr ? m_pGraphics->GetCurrentCamera() : nullptr;
    if (camera == nullptr)
        return;
    const C3dCamera& eye = camera->Get3dCamera();
    device.SetTransform(TS_VIEW, eye.GetViewMatrix());
    device.SetTransform(TS_PROJECTION, eye.GetProjectionMatrix());
    device.SetTransform(TS_WORLD, CardFacingCamera(eye.GetInverseViewMatrix(), world));
    // The slot is checked before the lookup that uses it. If the picture is absent, a retreating
    // unit still gets its card, uncut. The state comes from SetFrame, not from the frame argument,
    // which is ignored.
    const bool overlay = GetFrame() == STATE_RETREATING && IsShieldTextureSlot(m_RetreatTexture) &&
                         m_pGraphics->GetTextureHandler().GetTexture(m_RetreatTexture) != nullptr;
    SetStageStates(device, overlay);
    device.SetTexture(0, m_pFlagAtlas != nullptr ? m_pFlagAtlas->GetAtlas() : nullptr);
    // Vertices and indices are read straight from memory, so a new SetCountry layout shows at the
    // next draw without a buffer to refill. Twelve indices make the four triangles.
    device.DrawIndexedPrimitiveUP(PT_TRIANGLELIST, 0, VERTEX_COUNT, TRIANGLE_COUNT, SHIELD_INDICES, FMT_INDEX32,
                                  m_Vertices.data(), sizeof(SVertex));
    RestoreStageStates(device, overlay);
}
