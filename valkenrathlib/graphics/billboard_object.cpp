// A placed billboard: its idle animation, its label and its pick.

#include "graphics/billboard_object.h"

#include "graphics/billboard_type.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/font.h"
#include "graphics/graphics.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace
{
// Keeps the state of one placed billboard and hands its drawing and hit test to the type, which
// holds the texture, effect and square. Render puts the object in the queue shared by every type.
// The draw pass later calls DrawQueued while the batch effect is open and DrawLabel once it is
// closed. World matrix and value are read in that pass, so changes made after Render still count.
// The label depth test is one setting for all billboards.
std::uint32_t g_LabelDepthTest = 1;

constexpr int LABEL_WRAP_WIDTH = 320;
constexpr int LABEL_BASE_LINE = 15;
constexpr float LABEL_SCALE = 0.1f;

// With row vectors, columns 0 and 1 of a view matrix are the camera's right and up directions in
// world space.
SVector3 NormalisedColumn(const SMatrix& m, int column)
{
    return Vec3Normalize({m.m[0][column], m.m[1][column], m.m[2][column]});
}
} // namespace

void CBillboardObject::SetLabelDepthTest(std::uint32_t value) { g_LabelDepthTest = value; }

std::uint32_t CBillboardObject::GetLabelDepthTest() { return g_LabelDepthTest; }

CBillboardObject::CBillboardObject(CBillboardType* type, CGraphics* graphics, CTextureHandler* textures,
                                   CEffectHandler* effects)
    : C3dVisibleObject(type), m_BillboardType(type), m_Graphics(graphics), m_TextureHandler(textures),
      m_EffectHandler(effects)
{
    SetFrameOverride(0);
    // The type's count of the objects it made seeds each one differently, the
    // same way in every run.
    m_Random.Seed(type ? type->TakeCreationNumber() : 1);
    // Must follow the seeding, or the phase would not repeat from run to run.
    m_RandomPhase = NextFraction() * 100.0f;
}

CBillboardObject::~CBillboardObject()
{
    // The queue holds plain pointers, so an object left in it would be followed after its death.
    // Every entry goes, since Queue does not check for duplicates. The erase also means that no
    // billboard may be destroyed while DrawQueuedBillboards walks the queue.
    TBillboardQueue& queue = GetBillboardQueue();
    queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
}

float CBillboardObject::NextFraction()
{
    // The mask drops the sign bit, leaving 0 to 2147483647; a draw of 0x40000000 gives 0.5.
    const std::int32_t next = m_Random.Next() & 0x7FFFFFFF;
    return static_cast<float>(static_cast<double>(next) * (1.0 / 2147483648.0));
}

void CBillboardObject::Render(CGraphics&, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    // An object without a type is never queued here; DrawQueuedBillboards relies on that when it
    // uses the first entry's type unchecked.
    if (m_BillboardType)
        m_BillboardType->Queue(this);
}

// The result is a yes or no, not a distance: two overlapping billboards both give 1.0. The hit
// record is left untouched.
float CBillboardObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    if (m_BillboardType && m_BillboardType->HitTest(screenX, screenY, GetWorldMatrix(), GetFrameOverride(), m_Size))
        return 1.0f;
    return -1.0f;
}

bool CBillboardObject::SetText(const std::string& text)
{
    m_Label = text;
    return C3dVisibleObject::SetText(text);
}

// An angle of 0 is stored as minus a quarter turn, and an angle of minus a quarter turn as 0.
void CBillboardObject::SetRotationY(float angle) { m_Rotation = -(angle + std::numbers::pi_v<float> / 2.0f); }

void CBillboardObject::Animate(float value)
{
    const int frames = m_BillboardType ? m_BillboardType->GetFrameCount() : 0;
    // Past this point there are at least two frames besides frame 0, so the remainder below never
    // divides by zero.
    if (frames <= 2)
        return;
    const double since = static_cast<double>(value) - static_cast<double>(m_LastChange);
    if (m_AnimationFrame == 0 && since > IDLE_REST)
    {
        // The value is far above the rest here; truncation is bounded for the cast.
        const double whole = std::trunc(std::clamp(static_cast<double>(value), -2.0e18, 2.0e18));
        const auto others = static_cast<std::int64_t>(frames - 1);
        // With 5 frames and a value of 15001, 15001 % 4 is 1, so frame 2 shows. The added 1 keeps
        // frame 0 out of the choice.
        std::int64_t pick = static_cast<std::int64_t>(whole) % others;
        if (pick < 0)
            pick += others;
        m_AnimationFrame = static_cast<int>(pick) + 1;
        m_LastChange = value;
    }
    else if (since > IDLE_SHOW && m_AnimationFrame != 0)
    {
        m_AnimationFrame = 0;
        // Setting the last change ahead of the value lengthens the next rest to between 15000 and
        // 25000, so billboards drift out of step.
        m_LastChange = value + NextFraction() * IDLE_EXTRA_REST;
    }
}

void CBillboardObject::DrawQueued(CGraphics& graphics, CDevice& device, const SMatrix& world, float value)
{
    Animate(value);
    if (m_BillboardType == nullptr)
        return;
    m_BillboardType->DrawBillboard(m_AnimationFrame, graphics, device, world, value, m_Highlight, 0,
                                   GetFrameOverride(), m_Flip, m_Rotation, 0, m_Size);
}

void CBillboardObject::DrawLabel(CGraphics& graphics, CDevice& device, const SMatrix& world)
{
    if (m_Label.empty() || m_BillboardType == nullptr)
        return;
    CCamera* camera = graphics.GetCurrentCamera();
    if (camera == nullptr)
        return;
    const SMatrix view = camera->Get3dCamera().GetViewMatrix();
    const SVector3 yAxis = NormalisedColumn(view, 1);
    const SVector3 xAxis = NormalisedColumn(view, 0);
    device.SetTransform(TS_WORLD, world);
    CFont* font = m_BillboardType->GetFont();
    if (font == nullptr)
        return;
    // With a type scale of 2, k is 0.2: a font size of 30 becomes 6 and an offset of 10 becomes 2.
    const float k = m_BillboardType->GetScale() * LABEL_SCALE;
    const SVector3& offset = m_BillboardType->GetLabelOffset();
    const SVector3 origin{offset.x * k, offset.y * k, offset.z * k};
    const float size = m_BillboardType->GetFontSize() * k;
    // Both states are saved here and put back after the text, so the label's settings do not leak
    // into later drawing. The early returns all come before this point.
    const std::uint32_t depthTest = device.GetRenderState(RS_ZENABLE);
    const std::uint32_t depthWrite = device.GetRenderState(RS_ZWRITEENABLE);
    device.SetRenderState(RS_ZENABLE, g_LabelDepthTest);
    // Labels leave no depth behind, so they cannot hide what is drawn after them.
    device.SetRenderState(RS_ZWRITEENABLE, 0);
    font->DrawText3d(m_Label, CFont::ALIGN_CENTRE, LABEL_WRAP_WIDTH, origin, yAxis, xAxis, size, 1.0f, 0,
                     LABEL_BASE_LINE);
    device.SetRenderState(RS_ZWRITEENABLE, depthWrite);
    device.SetRenderState(RS_ZENABLE, depthTest);
}
