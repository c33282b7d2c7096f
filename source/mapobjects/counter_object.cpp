// Unit counters: queueing, the batch that draws the queue, and picking.

#include "mapobjects/counter_object.h"

#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/font.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "mapobjects/counter_type.h"
#include "mapobjects/orv_graphics.h"
#include "mapobjects/shield_3d_object.h"
#include "platform/clock.h"
#include "rules/map_rendering_options.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace
{
// The plates of one frame are layered by this step of the depth bias; the
// shields and texts start half a step's twentieth above their plate.
constexpr float BIAS_STEP = 0.0001f;
// A twentieth of BIAS_STEP, so a shield or text lands between its own plate and the next one. For
// the third counter the plate gets -0.0002, its shield and texts -0.000205 and the fourth plate
// -0.0003; with a whole step or more, the texts of a covered counter would no longer stay behind
// the plate in front of it.
constexpr float DECORATION_BIAS = -0.000005f;
constexpr float MAX_TILT_LIFT = 3.5f;
constexpr float TEXT_UNIT = 0.1f;
constexpr float SECOND_TEXT_SIZE = 3.5f;
constexpr int TEXT_WRAP_WIDTH = 320;
constexpr int TEXT_BASE_LINE = 15;

// Parameter names, made once so that a frame allocates nothing for them.
struct SParameterNames
{
    const std::string m_ViewProjection = "ViewProjectionMatrix";
    const std::string m_Background = "BackgroundTex";
    const std::string m_Mask = "MaskTex";
    const std::string m_Size = "SizeTex";
    const std::string m_Counter = "CounterTex";
    const std::string m_SizeOffset = "SizeOffset";
    const std::string m_SizeFrame = "SizeFrame";
    const std::string m_CountryColor = "CountryColor";
    const std::string m_OtherColor = "vOtherColor";
    const std::string m_SelectionColor = "SelectionColor";
    const std::string m_World = "WorldMatrix";
    // This parameter and the two below are set through SetIfPresent, so an effect may leave them
    // out; the others are set without asking.
    const std::string m_SelectionIntensity = "SelectionIntensity";
    const std::string m_Selected = "Selected";
    const std::string m_CounterScale = "CounterScale";
};

const SParameterNames& Names()
{
    static const SParameterNames names;
    return names;
}

// The queue holds plain pointers and owns nothing. Render adds to it, DrawCounterQueue empties it,
// and a counter destroyed in between takes itself out.
std::vector<CCounterObject*>& Queue()
{
    static std::vector<CCounterObject*> queue;
    return queue;
}

SVector4 ToVector(const CColor& color) { return {color.m_R, color.m_G, color.m_B, color.m_A}; }

SVector3 Normalised(float x, float y, float z) { return Vec3Normalize({x, y, z}); }

// The camera's right and up directions in world space: the first and second
// columns of the view matrix.
SVector3 CameraRight(const SMatrix& view) { return Normalised(view.m[0][0], view.m[1][0], view.m[2][0]); }
SVector3 CameraUp(const SMatrix& view) { return Normalised(view.m[0][1], view.m[1][1], view.m[2][1]); }

// Rounding can leave a normalised component slightly above 1, for which acos would return NaN; the
// clamp keeps the angle within 0 to pi.
float SafeArcCos(float value) { return std::acos(std::clamp(value, -1.0f, 1.0f)); }

// Matrices here keep the translation in the fourth row, so multiplying on the right lifts along
// the world's y axis whatever rotation the counter's matrix has.
SMatrix Lifted(const SMatrix& world, float lift) { return MatrixMultiply(world, MatrixTranslation(0.0f, lift, 0.0f)); }

// The rotation of the inverse view (the plate faces the camera) at the translation.
SMatrix FacingCamera(const SMatrix& inverseView, const SMatrix& placed)
{
    // The copy brings the camera's own position along in the fourth row, hence the overwrite of
    // that whole row. Rotation and scale of the placed matrix are dropped.
    SMatrix billboard = inverseView;
    billboard.m[3][0] = placed.m[3][0];
    billboard.m[3][1] = placed.m[3][1];
    billboard.m[3][2] = placed.m[3][2];
    billboard.m[3][3] = 1.0f;
    return billboard;
}

// The effect of a run of counters of one type, begun for the plates.
class CPlateRun
{
public:
    CPlateRun(CDevice& device, const SMatrix& viewProjection) : m_Device(device), m_ViewProjection(viewProjection)
    {
    }
    // Closes a pass still open when the run leaves its scope, so that whatever is drawn afterwards
    // does not run inside the plate effect.
    ~CPlateRun() { End(); }

    // The effect of the counter's type, begun when the type differs from the
    // last one's; null when that type cannot draw.
    CShaderEffect* For(CCounterType* type)
    {
        // This also serves a type that cannot draw: its null effect is remembered with it, so a
        // row of its counters costs one CanDraw call.
        if (type == m_Type)
            return m_Effect;
        // End clears m_Type, so it has to come before the new type is stored.
        End();
        m_Type = type;
        m_Effect = type->CanDraw() ? type->GetCounterEffect() : nullptr;
        if (m_Effect == nullptr)
            return nullptr;
        m_Device.SetVertexDeclaration(type->GetDeclaration());
        m_Effect->SetMatrix(Names().m_ViewProjection, m_ViewProjection);
        m_Effect->Begin();
        m_Effect->BeginPass(0);
        return m_Effect;
    }

    void End()
    {
        if (m_Effect != nullptr)
        {
            m_Effect->EndPass();
            m_Effect->End();
        }
        // With both pointers cleared a second End does nothing, and the next For begins the effect
        // afresh even for the same type.
        m_Effect = nullptr;
        m_Type = nullptr;
    }

private:
    CDevice& m_Device;
    SMatrix m_ViewProjection;
    CCounterType* m_Type = nullptr;
    CShaderEffect* m_Effect = nullptr;
};

void SetIfPresent(CShaderEffect& effect, const std::string& name, float value)
{
    if (effect.HasParameter(name))
        effect.SetFloat(name, value);
}

void DrawPlate(CGraphics& graphics, CDevice& device, CShaderEffect& effect, const CCounterObject& counter,
               const SMatrix& inverseView, const SMatrix& lifted)
{
    const SParameterNames& names = Names();
    CCounterType& type = *counter.GetCounterType();
    effect.SetTexture(names.m_Background, type.GetSlotTexture(type.GetTextureSlot(CCounterType::TEXTURE_BACKGROUND)));
    effect.SetTexture(names.m_Mask, type.GetSlotTexture(type.GetTextureSlot(CCounterType::TEXTURE_MASK)));
    effect.SetTexture(names.m_Size, type.GetSlotTexture(type.GetTextureSlot(CCounterType::TEXTURE_SIZE)));
    // A counter whose picture was not set has slot -1, for which GetSlotTexture gives null.
    effect.SetTexture(names.m_Counter, type.GetSlotTexture(counter.GetPicture()));
    effect.SetFloat(names.m_SizeOffset, type.GetFrameWidth());
    effect.SetFloat(names.m_SizeFrame, static_cast<float>(counter.GetLevel()));
    effect.SetVector(names.m_CountryColor, ToVector(counter.GetCountryColor()));
    effect.SetVector(names.m_OtherColor, counter.GetAlertColor());
    // Stays unset without a selection mark, so it may be read only when selected is true.
    SVector4 selection;
    const bool selected = counter.GetSelectionColor(selection);
    if (selected)
        effect.SetVector(names.m_SelectionColor, selection);
    effect.SetMatrix(names.m_World, FacingCamera(inverseView, lifted));
    const auto seconds = static_cast<float>(graphics.GetClock().GetTime());
    // Pulses between 0.5 and 1.0: at time 0 the sine is 0 and the value 0.5, at about 0.785 the
    // sine is 1 and the value 1.0. The absolute value makes the cycle repeat every 1.57 or so
    // instead of 3.14.
    SetIfPresent(effect, names.m_SelectionIntensity, 0.5f + 0.5f * std::fabs(std::sin(2.0f * seconds)));
    SetIfPresent(effect, names.m_Selected, selected ? 1.0f : 0.0f);
    SetIfPresent(effect, names.m_CounterScale, counter.GetLevelFactor());
    // The pass is already open from CPlateRun::For, so changed parameters reach the device only
    // through this call; without it the plate would draw with the values of the one before.
    effect.CommitChanges();
    type.GetQuad().Draw(device);
}

// The shield stands at the lifted counter's place moved by the type's offset,
// which grows with the type's scale and the counter's level.
void DrawShield(CGraphics& graphics, CDevice& device, const CCounterObject& counter, const SMatrix& lifted)
{
    CShield3dObject* shield = counter.GetShield();
    if (shield == nullptr)
        return;
    const CCounterType& type = *counter.GetCounterType();
    // An offset of 10 with scale 2 and level factor 1.5 moves the shield by 10 x 2 x 0.1 x 1.5 = 3
    // units. The move is along the world's axes and does not turn with the camera.
    const SVector3 offset = type.GetShieldOffset() * (type.GetScale() * 0.1f * counter.GetLevelFactor());
    SMatrix world = lifted;
    world.m[3][0] += offset.x;
    world.m[3][1] += offset.y;
    world.m[3][2] += offset.z;
    shield->SetWorldMatrix(world);
    shield->Render(graphics, device, world, 0.0f, 0, nullptr);
}

void DrawTexts(CDevice& device, const CCounterObject& counter, const SMatrix& view, const SMatrix& lifted)
{
    if (counter.GetFirstText().empty() && counter.GetSecondText().empty())
        return;
    // The places passed to the font below are offsets from the counter, so the world transform has
    // to carry the lifted position.
    device.SetTransform(TS_WORLD, lifted);
    const CCounterType& type = *counter.GetCounterType();
    CFont* font = type.GetFont();
    if (font == nullptr)
        return;
    const SVector3 right = CameraRight(view);
    const SVector3 up = CameraUp(view);
    // The angle between the camera's up direction and the world's z axis, negated: 0 when looking
    // straight down, -pi/2 when looking along the horizon.
    const float a = -SafeArcCos(up.z);
    const float g = type.GetScale() * TEXT_UNIT;
    const float f = counter.GetLevelFactor();
    // Scales an offset of the type and turns it about the x axis by the tilt, so that its z part
    // keeps following the camera's up direction. Looking down, (0, 0, 1) stays as it is apart from
    // the scale; at the horizon it becomes (0, 1, 0).
    const auto place = [a, g, f](const SVector3& offset) {
        const SVector3 p = offset * (g * f);
        return SVector3{p.x, p.y * std::cos(a) - p.z * std::sin(a), p.y * std::sin(a) + p.z * std::cos(a)};
    };
    if (!counter.GetFirstText().empty())
        font->DrawText3d(counter.GetFirstText(), 0, TEXT_WRAP_WIDTH, place(type.GetFirstTextOffset()), up, right,
                         type.GetTextSize() * g * f, 1.0f, 0, TEXT_BASE_LINE);
    // The pair of directions is that of the first text turned by a quarter: up becomes right and
    // right becomes down. The size is a constant here instead of the type's text size.
    if (!counter.GetSecondText().empty())
        font->DrawText3d(counter.GetSecondText(), 0, TEXT_WRAP_WIDTH, place(type.GetSecondTextOffset()), right,
                         up * -1.0f, SECOND_TEXT_SIZE * g * f, 1.0f, 0, TEXT_BASE_LINE);
}

void SetDepthBias(CDevice& device, float bias)
{
    // The render state takes a 32-bit integer but expects the bit pattern of the float. A numeric
    // cast would turn -0.0001 into 0 and lose the layering.
    std::uint32_t bits = 0;
    std::memcpy(&bits, &bias, sizeof bits);
    device.SetRenderState(RS_DEPTHBIAS, bits);
}
} // namespace

// The type must not be null, as the shield's size is read from it here and stays fixed afterwards.
// Graphics may be null: the counter then has no arrow, its shield gets no flag map, and Pick never
// hits.
CCounterObject::CCounterObject(CCounterType* type, CGraphics* graphics)
    : C3dVisibleObject(type), m_CounterType(type), m_Graphics(graphics)
{
    if (m_Graphics != nullptr)
        if (C3dObjectType* arrowType = m_Graphics->GetTypes().Find3dType(ARROW_TYPE))
            m_Arrow.reset(arrowType->CreateObject());
    auto* game = dynamic_cast<COrvGraphics*>(m_Graphics);
    m_Shield = std::make_unique<CShield3dObject>(m_Graphics, game != nullptr ? &game->GetFlagTextureMap() : nullptr,
                                                 type->GetShieldWidth() * type->GetScale(),
                                                 type->GetShieldHeight() * type->GetScale());
}

CCounterObject::~CCounterObject()
{
    // A counter that goes while queued must not be drawn.
    std::vector<CCounterObject*>& queue = Queue();
    // Removes every entry of this counter, since a counter rendered twice in a frame is queued
    // twice.
    queue.erase(std::remove(queue.begin(), queue.end(), this), queue.end());
}

float CCounterObject::GetLevelFactor() const
{
    // Level 1 always gives 1.0. With a level scale of 0.2 and a global scale of 1, level 3 gives
    // 1.4, while the initial level 0 gives 0.8.
    return static_cast<float>(m_Level - 1) * m_CounterType->GetLevelScale() * GetGlobalCounterScale() + 1.0f;
}

void CCounterObject::Render(CGraphics& graphics, CDevice& device, const SMatrix& world, float value,
                            std::int16_t frame, CBaseTexture* texture)
{
    if (!m_Shown)
        return;
    // The queue keeps only the pointer, so the matrix has to be stored for DrawCounterQueue.
    // Level, texts and colours are likewise read at that time, and changes made before then still
    // show.
    SetWorldMatrix(world);
    Queue().push_back(this);
    // Set on every call, so a caller that wants a bare plate has to clear it after Render, as
    // CCounterStack does.
    m_Decorated = true;
    if (m_ArrowShown && m_Arrow)
    {
        m_Arrow->SetWorldMatrix(world);
        m_Arrow->SetScale(GetLevelFactor());
        m_Arrow->Render(graphics, device, world, value, frame, texture);
    }
}

void CCounterObject::SetFrame(std::uint16_t frame) { m_SelectionMark = frame; }

void CCounterObject::SetAlertFlags(bool first, bool second, bool third)
{
    m_AlertFlags[0] = first;
    m_AlertFlags[1] = second;
    m_AlertFlags[2] = third;
}

SVector4 CCounterObject::GetAlertColor() const
{
    // The order of the tests is the priority: with the first and third flags both set, the result
    // is orange.
    if (m_AlertFlags[1])
        return {1.0f, 0.0f, 0.0f, 1.0f};
    if (m_AlertFlags[2])
        return {1.0f, 0.5f, 0.0f, 1.0f};
    if (m_AlertFlags[0])
        return {1.0f, 1.0f, 0.0f, 1.0f};
    return {0.0f, 0.0f, 0.0f, 0.0f};
}

bool CCounterObject::GetSelectionColor(SVector4& color) const
{
    // Any other mark returns false and leaves the colour untouched.
    switch (static_cast<std::int16_t>(m_SelectionMark))
    {
    case SELECTION_WHITE: color = {1.0f, 1.0f, 1.0f, 1.0f}; return true;
    case SELECTION_COLOR1: color = ToVector(m_CounterType->GetSelectionColor2()); return true;
    case SELECTION_COLOR2: color = ToVector(m_CounterType->GetSelectionColor3()); return true;
    default: return false;
    }
}

bool CCounterObject::IsMaskHit(float x, float y, float left, float top, float right, float bottom) const
{
    CBaseTexture* mask = m_CounterType->GetSlotTexture(m_CounterType->GetTextureSlot(CCounterType::TEXTURE_MASK));
    SSurfaceDesc desc;
    if (mask == nullptr || !mask->GetLevelDesc(0, desc))
        return false;
    // Only masks of 32 bits a texel have the red byte the test reads.
    if (desc.m_Format != FMT_A8R8G8B8 && desc.m_Format != FMT_X8R8G8B8)
        return false;
    // Maps the point to a texel by its share of the rectangle: x = 132 between 100 and 164 is
    // halfway, texel 64 of a mask 128 wide. The rectangle must have a width and height other than
    // zero, which Pick's strict bounds test ensures.
    const auto mx = static_cast<std::int16_t>((x - left) / (right - left) * static_cast<float>(desc.m_Width));
    const auto my = static_cast<std::int16_t>((y - top) / (bottom - top) * static_cast<float>(desc.m_Height));
    if (mx < 0 || my < 0 || mx >= desc.m_Width || my >= desc.m_Height)
        return false;
    SLockedRect locked;
    if (!mask->LockRect(0, locked, LOCK_READONLY))
        return false;
    const auto* bytes = static_cast<const std::uint8_t*>(locked.m_Bits);
    // Both accepted formats store a texel as blue, green, red and a fourth byte, so red is at
    // offset 2. Rows are stepped by the pitch because it may be larger than the width times 4.
    const std::uint8_t red = bytes[static_cast<std::size_t>(my) * static_cast<std::size_t>(locked.m_Pitch) +
                                   static_cast<std::size_t>(mx) * 4 + 2];
    mask->UnlockRect(0);
    return red != 0;
}

// Works in screen space with the current camera and ignores the view, position, hit and mode
// arguments. The bounding rectangle is tested first, so the mask texture is locked only for points
// inside it.
float CCounterObject::Pick(float screenX, float screenY, const SMatrix&, float, float, float, SPickHit*, bool)
{
    constexpr float NO_HIT = -1.0f;
    CCamera* camera = m_Graphics != nullptr ? m_Graphics->GetCurrentCamera() : nullptr;
    CDevice* device = m_Graphics != nullptr ? m_Graphics->GetDevice() : nullptr;
    const int w = m_CounterType->GetBackgroundWidth();
    const int h = m_CounterType->GetBackgroundHeight();
    if (camera == nullptr || device == nullptr || w <= 0 || h <= 0)
        return NO_HIT;
    const C3dCamera& eye = camera->Get3dCamera();
    const SMatrix billboard = FacingCamera(eye.GetInverseViewMatrix(), GetWorldMatrix());
    const SMatrix t = MatrixMultiply(MatrixMultiply(billboard, eye.GetViewMatrix()), eye.GetProjectionMatrix());
    // Half the plate's height in world units; times the aspect it gives half the width. These are
    // the extents of the type's quad enlarged by the level factor, so a 128 x 64 background at
    // scale 2 and level 1 spans 4 and 2 units to each side.
    const float e = m_CounterType->GetScale() * GetLevelFactor();
    const float aspect = static_cast<float>(w) / static_cast<float>(h);
    const SVector3 low = Vec3TransformCoord({-e * aspect, -e, 0.0f}, t);
    const SVector3 high = Vec3TransformCoord({e * aspect, e, 0.0f}, t);
    const auto width = static_cast<float>(device->GetBackBufferWidth());
    const auto height = static_cast<float>(device->GetBackBufferHeight());
    // Projected coordinates run from -1 to 1 with y upwards, pixels from 0 with y downwards, so
    // the top edge comes from the high corner.
    const float left = (low.x + 1.0f) * width / 2.0f;
    const float right = (high.x + 1.0f) * width / 2.0f;
    const float top = (1.0f - high.y) * height / 2.0f;
    const float bottom = (1.0f - low.y) * height / 2.0f;
    // Written as a negated test so that a NaN from the projection counts as a miss.
    if (!(screenX > left && screenX < right && screenY > top && screenY < bottom))
        return NO_HIT;
    if (!IsMaskHit(screenX, screenY, left, top, right, bottom))
        return NO_HIT;
    // The value grows with the sort key, 1.1 for key 0 and 1.5 for key 4, which ranks overlapping
    // counters by their key.
    return static_cast<float>(m_SortKey + 1) * 0.1f + 1.0f;
}

std::vector<CCounterObject*>& GetCounterQueue() { return Queue(); }

float GetCounterTiltLift(const SMatrix& view)
{
    const SVector3 up = CameraUp(view);
    // An up.z of 0.5 is an angle of pi/3, two thirds of a right angle, and lifts by about 2.33.
    return SafeArcCos(up.z) / (std::numbers::pi_v<float> / 2.0f) * MAX_TILT_LIFT;
}

void DrawCounterQueue(CGraphics& graphics)
{
    std::vector<CCounterObject*>& queue = Queue();
    CDevice* device = graphics.GetDevice();
    CCamera* camera = graphics.GetCurrentCamera();
    if (queue.empty() || device == nullptr || camera == nullptr)
    {
        // Counters queued without a device or camera are dropped; kept, they would pile up from
        // frame to frame.
        queue.clear();
        return;
    }
    const C3dCamera& eye = camera->Get3dCamera();
    const SMatrix view = eye.GetViewMatrix();
    const SMatrix inverseView = eye.GetInverseViewMatrix();
    const float lift = GetCounterTiltLift(view);
    {
        // The inner block ends the last plate effect before the shields are drawn. All plates go
        // first so that neighbours of one type can share one open pass.
        CPlateRun run(*device, MatrixMultiply(view, eye.GetProjectionMatrix()));
        float bias = 0.0f;
        for (CCounterObject* counter : queue)
        {
            SetDepthBias(*device, bias);
            if (CShaderEffect* effect = run.For(counter->GetCounterType()))
                DrawPlate(graphics, *device, *effect, *counter, inverseView, Lifted(counter->GetWorldMatrix(), lift));
            // The step is taken even for a plate that could not be drawn. All three loops thus
            // give a counter the same layer by its place in the queue.
            bias -= BIAS_STEP;
        }
    }
    float bias = DECORATION_BIAS;
    for (CCounterObject* counter : queue)
    {
        SetDepthBias(*device, bias);
        if (counter->IsDecorated() && counter->GetCounterType()->HasShield())
            DrawShield(graphics, *device, *counter, Lifted(counter->GetWorldMatrix(), lift));
        bias -= BIAS_STEP;
    }
    bias = DECORATION_BIAS;
    for (CCounterObject* counter : queue)
    {
        SetDepthBias(*device, bias);
        if (counter->IsDecorated())
            DrawTexts(*device, *counter, view, Lifted(counter->GetWorldMatrix(), lift));
        bias -= BIAS_STEP;
    }
    // The bias is device state and would otherwise shift whatever is drawn next.
    SetDepthBias(*device, 0.0f);
    queue.clear();
}
