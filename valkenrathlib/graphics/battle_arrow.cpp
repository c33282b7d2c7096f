// Battle-plan arrows: the type, the path editing, the strip geometry and the
// layered pass.

#include "graphics/battle_arrow.h"

#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/clock.h"
#include "platform/log.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr const char* ARROW_EFFECT_PATH = "gfx/FX/battlearrow.fx";
constexpr const char* ARROW_EFFECT_KEY = "BattleArrow";
// Types treat slots from 0 up as loaded, so this value cannot equal a loaded one and the first
// textured arrow of a pass sets its textures.
constexpr int NO_SLOT_SET = -2;
const CColor MAGENTA{1.0f, 0.0f, 1.0f, 1.0f};

// A static inside the function exists from its first use, whichever source file asks for it first.
std::vector<CColor>& LayerColors()
{
    static std::vector<CColor> colors;
    return colors;
}

// The effect and declaration every arrow type shares, made on the device of
// the first one loaded and given back when the last type goes.
struct SSharedArrowResources
{
    // The device and graphics that the effect and declaration were made for. Initialise compares
    // both to decide whether they must be made again.
    CDevice* m_Device = nullptr;
    CGraphics* m_Graphics = nullptr;
    int m_EffectId = 0;
    CVertexDeclaration* m_Declaration = nullptr;
    int m_LiveTypes = 0;
    // Cleared along with the rest by ReleaseShared, so a missing effect is logged once more after
    // the resources are remade.
    bool m_ReportedNoEffect = false;
};

SSharedArrowResources& Shared()
{
    static SSharedArrowResources shared;
    return shared;
}

void ReleaseShared()
{
    SSharedArrowResources& shared = Shared();
    if (shared.m_Declaration)
        shared.m_Declaration->Release();
    // The count must outlive the reset, because the living types still have to take themselves off
    // it. Starting again from zero would make the destructor's test for the last type go wrong.
    const int liveTypes = shared.m_LiveTypes;
    shared = SSharedArrowResources{};
    shared.m_LiveTypes = liveTypes;
}

// Counts the builds that got past the check for two points, including those that then end without
// a buffer.
int g_GeometryBuilds = 0;

// The raw value is in thousandths, so 1500 gives 1.5. When nothing can be read, the caller's
// current value comes back and the member keeps it.
float ReadDecimal(CReader& reader, float current)
{
    CFixedPoint value;
    if (!reader.ReadFixedPoint(value))
        return current;
    return static_cast<float>(value.GetRaw()) / 1000.0f;
}

SVector2 Add(const SVector2& a, const SVector2& b) { return {a.x + b.x, a.y + b.y}; }
SVector2 Subtract(const SVector2& a, const SVector2& b) { return {a.x - b.x, a.y - b.y}; }
SVector2 Scale(const SVector2& a, float s) { return {a.x * s, a.y * s}; }
float LengthSquared(const SVector2& a) { return a.x * a.x + a.y * a.y; }

SVector2 Normalised(const SVector2& a)
{
    // A zero vector stays zero instead of being divided by its length.
    const float length = std::sqrt(LengthSquared(a));
    return length > 0.0f ? Scale(a, 1.0f / length) : SVector2{};
}

// The curve passes through p1 at t = 0 and p2 at t = 1: at 0 only b is left, with the value 2, and
// the factor 0.5 turns that into p1 itself. The outer points p0 and p3 only bend the curve between
// them.
SVector2 CatmullRom(const SVector2& p0, const SVector2& p1, const SVector2& p2, const SVector2& p3, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    const float a = -t3 + 2.0f * t2 - t;
    const float b = 3.0f * t3 - 5.0f * t2 + 2.0f;
    const float c = -3.0f * t3 + 4.0f * t2 + t;
    const float d = t3 - t2;
    return {0.5f * (a * p0.x + b * p1.x + c * p2.x + d * p3.x), 0.5f * (a * p0.y + b * p1.y + c * p2.y + d * p3.y)};
}
} // namespace

void SetBattlePlanLayerColors(std::vector<CColor> colors) { LayerColors() = std::move(colors); }

const std::vector<CColor>& GetBattlePlanLayerColors() { return LayerColors(); }

CColor GetBattlePlanLayerColor(int layer)
{
    const std::vector<CColor>& colors = LayerColors();
    if (layer < 0 || static_cast<std::size_t>(layer) >= colors.size())
        return MAGENTA;
    return colors[static_cast<std::size_t>(layer)];
}

CColor MakeBattlePlanLayerColor(int red, int green, int blue)
{
    // Channels are given in thousandths: 250 becomes 0.25 and 1000 is full strength. Alpha is
    // fixed at 1.
    return CColor(static_cast<float>(red) / 1000.0f, static_cast<float>(green) / 1000.0f,
                  static_cast<float>(blue) / 1000.0f, 1.0f);
}

void SampleCatmullRom(const std::vector<SVector2>& path, std::size_t first, std::size_t last,
                      std::vector<SVector2>& samples)
{
    // Cleared before the range check, so a bad range leaves an empty list rather than the samples
    // of an earlier call.
    samples.clear();
    if (last <= first || last >= path.size())
        return;
    samples.reserve((last - first) * CBattleArrowObject::SAMPLES_PER_SEGMENT + 1);
    for (std::size_t i = first; i < last; ++i)
    {
        const SVector2& p1 = path[i];
        const SVector2& p2 = path[i + 1];
        // Before the first point of the path a neighbour is made by mirroring: p1 at 10 and p2 at
        // 14 give p0 at 6.
        const SVector2 p0 = i > 0 ? path[i - 1] : Subtract(Scale(p1, 2.0f), p2);
        // The curve ends at last even when the path goes on, so the neighbour after it is mirrored
        // and later points have no influence. At the front, by contrast, a real earlier point is
        // used if there is one.
        const SVector2 p3 = i + 1 == last ? Subtract(Scale(p2, 2.0f), p1) : path[i + 2];
        // Step 0 of a later segment is the same point as the final step of the segment before, so
        // only the first segment emits it. The total is the number of segments times
        // SAMPLES_PER_SEGMENT, plus one.
        for (int step = i == first ? 0 : 1; step <= CBattleArrowObject::SAMPLES_PER_SEGMENT; ++step)
            samples.push_back(
                CatmullRom(p0, p1, p2, p3, static_cast<float>(step) / CBattleArrowObject::SAMPLES_PER_SEGMENT));
    }
}

float GetPulseTransparency(double time)
{
    // Swings between 0.5 and 1: a sine of -1 gives 0.5, a sine of 0 gives 0.75 and a sine of 1
    // gives 1. The sine is taken in double, so a large time keeps its precision.
    return 0.5f + 0.5f * (static_cast<float>(std::sin(6.0 * time)) + 1.0f) / 2.0f;
}

CBattleArrowType::CBattleArrowType(CGraphics* graphics) : C3dObjectType(graphics) { ++Shared().m_LiveTypes; }

CBattleArrowType::~CBattleArrowType()
{
    // Initialise stores the handler, and the slots were loaded through it, so they go back to the
    // same one.
    if (m_TextureHandler)
    {
        if (m_BodyTextureSlot >= 0)
            m_TextureHandler->ReleaseTexture(m_BodyTextureSlot);
        if (m_HeadTextureSlot >= 0)
            m_TextureHandler->ReleaseTexture(m_HeadTextureSlot);
    }
    // The last type gives the shared declaration back before its device goes.
    if (--Shared().m_LiveTypes == 0)
        ReleaseShared();
}

bool CBattleArrowType::ReadMember(CReader& reader, int token)
{
    // Several keywords have a meaning of their own here: x is the length of the head, y half its
    // width, and start and stop are the half widths of the body at its two ends.
    switch (token)
    {
    case TOKEN_font: reader.ReadString(m_FontName); return true;
    case TOKEN_x: m_HeadLength = ReadDecimal(reader, m_HeadLength); return true;
    case TOKEN_y: m_HeadHalfWidth = ReadDecimal(reader, m_HeadHalfWidth); return true;
    case TOKEN_textureFile: reader.ReadString(m_BodyTextureFile); return true;
    case TOKEN_textureFile1: reader.ReadString(m_HeadTextureFile); return true;
    case TOKEN_scale: m_Scale = ReadDecimal(reader, m_Scale); return true;
    case TOKEN_start: m_Start = ReadDecimal(reader, m_Start); return true;
    case TOKEN_stop: m_Stop = ReadDecimal(reader, m_Stop); return true;
    case TOKEN_nofade: reader.ReadBool(m_NoFade); return true;
    case TOKEN_textureloop: m_TextureLoop = ReadDecimal(reader, m_TextureLoop); return true;
    default: return CObjectType::ReadMember(reader, token);
    }
}

void CBattleArrowType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_TextureHandler = &graphics.GetTextureHandler();
    // A slot that is already held is not loaded again, since the destructor releases each slot
    // only once.
    if (m_BodyTextureSlot < 0 && !m_BodyTextureFile.empty())
        m_BodyTextureSlot = m_TextureHandler->LoadTexture(m_BodyTextureFile, true);
    if (m_HeadTextureSlot < 0 && !m_HeadTextureFile.empty())
        m_HeadTextureSlot = m_TextureHandler->LoadTexture(m_HeadTextureFile, true);
    CDevice* device = graphics.GetDevice();
    SSharedArrowResources& shared = Shared();
    // The resources are shared, so the first type initialised on this device has made them for the
    // others.
    if (device == nullptr || (shared.m_Device == device && shared.m_Graphics == &graphics))
        return;
    // Must come before the new values are stored, because it resets the whole structure except the
    // count of types.
    ReleaseShared();
    shared.m_Device = device;
    shared.m_Graphics = &graphics;
    shared.m_EffectId = graphics.GetEffectHandler().LoadEffect(ARROW_EFFECT_PATH, ARROW_EFFECT_KEY, *device);
    // Matches the vertices that BuildGeometry writes: x and y, then the two texture coordinates
    // and a fifth float that is 0 for the body and 1 for the head.
    const std::vector<SVertexElement> elements = {
        {0, 0, DECLTYPE_FLOAT2, DECLUSAGE_POSITION, 0},
        {0, 8, DECLTYPE_FLOAT3, DECLUSAGE_TEXCOORD, 0},
    };
    device->CreateVertexDeclaration(elements, shared.m_Declaration);
}

C3dVisibleObject* CBattleArrowType::CreateObject() { return new CBattleArrowObject(this); }

int CBattleArrowType::GetSharedEffectId() { return Shared().m_EffectId; }

CVertexDeclaration* CBattleArrowType::GetSharedDeclaration() { return Shared().m_Declaration; }

CBattleArrowObject::CBattleArrowObject(CBattleArrowType* type) : C3dVisibleObject(type), m_ArrowType(type) {}

CBattleArrowObject::~CBattleArrowObject()
{
    // The queue holds plain pointers, so an arrow still queued when it is destroyed would leave a
    // dangling one for DrawBattleArrows.
    GetArrowQueue().Remove(this);
    ReleaseGeometry();
}

int CBattleArrowObject::GetGeometryBuildCount() { return g_GeometryBuilds; }

void CBattleArrowObject::Render(CGraphics&, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    // Nothing is drawn here. The arrow waits in the queue of its layer until DrawBattleArrows
    // draws the layers in order.
    GetArrowQueue().Add(m_Layer, this);
}

void CBattleArrowObject::AddPathPoint(const SVector2& point)
{
    // An empty path, and the one point a branch can leave, become a fixed point and a tip.
    if (m_Path.empty())
        m_Path.push_back(point);
    // An empty path gets here with the point just added, so it ends up with two equal points: the
    // first stays fixed and the second is the tip that follows the pointer.
    if (m_Path.size() == 1)
        m_Path.push_back(point);
    else
    {
        // The distance is measured from the last fixed point, not from the tip, so many small
        // moves add up until a new point is fixed.
        const bool fixesTip = LengthSquared(Subtract(m_Path[m_Path.size() - 2], point)) > FIX_DISTANCE_SQUARED;
        const SVector2& tip = m_Path.back();
        // A pointer that did not move leaves the path, and so the geometry, as it is.
        if (!fixesTip && tip.x == point.x && tip.y == point.y)
            return;
        // Pushing leaves the old tip behind as a fixed point and makes the new point the tip. It
        // can move the path's storage, so the reference to the tip must not be used after it.
        if (fixesTip)
            m_Path.push_back(point);
        m_Path.back() = point;
    }
    BuildGeometry();
}

void CBattleArrowObject::BranchFromNearest(const SVector2& point, const std::vector<CBattleArrowObject*>& candidates)
{
    const SMatrix& own = GetLocalMatrix();
    const CBattleArrowObject* nearest = nullptr;
    std::size_t nearestIndex = 0;
    float best = std::numeric_limits<float>::max();
    for (const CBattleArrowObject* other : candidates)
    {
        if (other == nullptr || other == this)
            continue;
        const SMatrix& theirs = other->GetLocalMatrix();
        // The map plane is x-z: the shift between the two arrows' frames.
        const SVector2 shift{theirs.m[3][0] - own.m[3][0], theirs.m[3][2] - own.m[3][2]};
        for (std::size_t i = 0; i < other->m_Path.size(); ++i)
        {
            // Other arrows' points are shifted into this arrow's frame before comparing. Only the
            // translation is applied; on equal distances the point found first is kept.
            const float distance = LengthSquared(Subtract(Add(other->m_Path[i], shift), point));
            if (distance < best)
            {
                best = distance;
                nearest = other;
                nearestIndex = i;
            }
        }
    }
    if (nearest == nullptr)
        return;
    // The nearest point itself is left out: index 4 copies points 0 to 3 and sets the trunk's end
    // to 3. Index 0 copies nothing and gives -1, which PositionAlong treats as having no trunk;
    // AddPathPoint then starts the path afresh.
    m_Path.assign(nearest->m_Path.begin(), nearest->m_Path.begin() + static_cast<std::ptrdiff_t>(nearestIndex));
    m_TrunkEnd = static_cast<int>(nearestIndex) - 1;
    // The length of the whole other arrow, not of the copied part; PositionAlong uses it to set
    // the pace along the trunk.
    m_TrunkLength = static_cast<int>(nearest->m_Path.size());
    // The copied points are in the other arrow's frame, so its matrix has to come with them. The
    // geometry follows with the next change of the path.
    SetLocalMatrix(nearest->GetLocalMatrix());
}

void CBattleArrowObject::SmoothPath()
{
    const std::size_t n = m_Path.size();
    if (n < 3)
        return;
    // The first point has no point before it: a trunk ending at 0 smooths from 1.
    const std::size_t begin = m_TrunkEnd >= 1 ? static_cast<std::size_t>(m_TrunkEnd) : 1;
    // Each point is averaged from the neighbours' old positions. Working in place would feed
    // points already smoothed into the next ones.
    const std::vector<SVector2> old = m_Path;
    // The loop stops before the tip, which stays where it is, as do the points before the start
    // index. A point keeps a quarter of itself and takes three eighths of each neighbour, so 0, 8,
    // 0 turns the middle into 2.
    for (std::size_t i = begin; i + 1 < n; ++i)
        m_Path[i] = Add(Scale(old[i], 0.25f), Scale(Add(old[i - 1], old[i + 1]), 0.75f / 2.0f));
    BuildGeometry();
}

void CBattleArrowObject::SetPath(std::vector<SVector2> path)
{
    m_Path = std::move(path);
    BuildGeometry();
}

void CBattleArrowObject::ReleaseGeometry()
{
    if (m_VertexBuffer)
        m_VertexBuffer->Release();
    // A null buffer is what DrawBattleArrows checks to skip an arrow, so the pointer must not
    // outlive the release.
    m_VertexBuffer = nullptr;
    m_BodyVertexCount = 0;
}

float CBattleArrowObject::PositionAlong(int k, int samples) const
{
    // Without a trunk the samples are spread evenly from 0 to 1. This needs at least two samples,
    // which BuildGeometry makes sure of before calling.
    if (m_TrunkEnd < 0)
        return static_cast<float>(k) / static_cast<float>(samples - 1);
    const int trunkSamples = SAMPLES_PER_SEGMENT * m_TrunkEnd;
    const int trunkArrowSamples = SAMPLES_PER_SEGMENT * m_TrunkLength;
    // On the trunk the position advances at a pace taken from the length of the arrow branched
    // from, and the remaining samples cover what is left up to 1. With, say, 10 samples a segment,
    // a trunk end of 2 and a length of 5, the rate is 1/49 and the branch begins at 20/49, about
    // 0.41.
    const float trunkRate = trunkArrowSamples > 1 ? 1.0f / static_cast<float>(trunkArrowSamples - 1) : 0.0f;
    if (k < trunkSamples)
        return static_cast<float>(k) * trunkRate;
    const float s0 = static_cast<float>(trunkSamples) * trunkRate;
    const int rest = samples - trunkSamples - 1;
    // No samples lie beyond the trunk's end, so the division below would be by zero or less.
    if (rest <= 0)
        return s0;
    return s0 + (1.0f - s0) * static_cast<float>(k - trunkSamples) / static_cast<float>(rest);
}

void CBattleArrowObject::BuildGeometry()
{
    // The old buffer goes first, so each early return below leaves the arrow with nothing to draw
    // instead of an outdated shape.
    ReleaseGeometry();
    const std::size_t n = m_Path.size();
    if (n < 2 || m_ArrowType == nullptr)
        return;
    ++g_GeometryBuilds;
    // When the last segment is too short to give a steady direction, the body ends one point
    // earlier. With 5 points it normally runs to index 4, and with a short tip to index 3.
    const std::size_t d = LengthSquared(Subtract(m_Path[n - 1], m_Path[n - 2])) < SHORT_TIP_SQUARED ? 2 : 1;
    // Two points with a short tip leave no segment to sample.
    if (n < d + 1)
        return;
    // Sized from the path: a path of any length fits.
    std::vector<SVector2> samples;
    SampleCatmullRom(m_Path, 0, n - d, samples);
    const int count = static_cast<int>(samples.size());
    if (count < SAMPLES_PER_SEGMENT + 1)
        return;
    CGraphics* graphics = m_ArrowType->GetGraphics();
    CDevice* device = graphics ? graphics->GetDevice() : nullptr;
    if (device == nullptr)
        return;
    std::vector<SVertex> vertices;
    vertices.reserve(static_cast<std::size_t>(2 * count + 4));
    const float start = m_ArrowType->GetStart();
    const float stop = m_ArrowType->GetStop();
    const float loop = m_ArrowType->GetTextureLoop();
    float running = 0.0f;
    SVector2 side;
    for (int k = 0; k < count; ++k)
    {
        // The direction at a sample runs from its predecessor to its successor; at the ends the
        // missing one is replaced by the sample itself.
        const SVector2 tangent = Normalised(
            Subtract(samples[static_cast<std::size_t>(std::min(k + 1, count - 1))],
                     samples[static_cast<std::size_t>(std::max(k - 1, 0))]));
        // The direction turned by a quarter: (1, 0) gives (0, -1). The value from the last sample
        // is still needed after the loop to place the head.
        side = {tangent.y, -tangent.x};
        const float s = PositionAlong(k, count);
        // The half width changes evenly from start to stop. With start 3 and stop 1, the middle
        // has 2, so the strip is 4 across there.
        const float w = start + s * (stop - start);
        float u = s;
        // A loop of 0 stretches the texture once over the whole arrow; otherwise u grows by 1 for
        // each loop's worth of distance travelled.
        if (loop != 0.0f)
        {
            const SVector2& here = samples[static_cast<std::size_t>(std::min(k, count - 1))];
            const SVector2& next = samples[static_cast<std::size_t>(std::min(k + 1, count - 1))];
            running += std::sqrt(LengthSquared(Subtract(next, here)));
            u = running / loop;
        }
        const SVector2& p = samples[static_cast<std::size_t>(k)];
        const SVector2 left = Add(p, Scale(side, w));
        const SVector2 right = Subtract(p, Scale(side, w));
        vertices.push_back({left.x, left.y, u, 0.0f, 0.0f});
        vertices.push_back({right.x, right.y, u, 1.0f, 0.0f});
    }
    const SVector2& tip = samples.back();
    // Turns the side vector back by a quarter, which gives the direction of the last sample again:
    // (0, -1) returns to (1, 0).
    const SVector2 forward{-side.y, side.x};
    const float headLength = m_ArrowType->GetHeadLength();
    const float headHalf = m_ArrowType->GetHeadHalfWidth();
    const SVector2 across = Scale(side, headHalf);
    const SVector2 ahead = Add(tip, Scale(forward, headLength));
    // Ordered as a strip, the near pair and then the far pair, so two triangles cover the
    // rectangle of the head.
    const SVector2 head[4] = {Add(tip, across), Subtract(tip, across), Add(ahead, across), Subtract(ahead, across)};
    const float headUv[4][2] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}};
    for (int i = 0; i < 4; ++i)
        vertices.push_back({head[i].x, head[i].y, headUv[i][0], headUv[i][1], 1.0f});

    const int bytes = static_cast<int>(vertices.size() * sizeof(SVertex));
    if (device->CreateVertexBuffer(bytes, USAGE_WRITEONLY, 0, POOL_MANAGED, m_VertexBuffer) != DEVICE_OK ||
        m_VertexBuffer == nullptr)
    {
        m_VertexBuffer = nullptr;
        return;
    }
    void* target = m_VertexBuffer->Lock(0, 0, LOCK_DISCARD);
    if (target == nullptr)
    {
        // A buffer that could not be filled is dropped, so that its undefined contents are not
        // drawn.
        ReleaseGeometry();
        return;
    }
    std::memcpy(target, vertices.data(), static_cast<std::size_t>(bytes));
    m_VertexBuffer->Unlock();
    // Counts the body alone. It is also the index of the first head vertex, which DrawArrow relies
    // on.
    m_BodyVertexCount = 2 * count;
}

TArrowQueue& GetArrowQueue()
{
    static TArrowQueue queue;
    return queue;
}

void ClearArrowQueues() { GetArrowQueue().Clear(); }

namespace
{
struct SArrowPass
{
    CShaderEffect& m_Effect;
    CDevice& m_Device;
    SMatrix m_ViewProjection;
    double m_Time = 0.0;
    // The slots last set on the effect, kept across arrows and layers so that a texture is set
    // only when it changes.
    int m_BodySlot = NO_SLOT_SET;
    int m_HeadSlot = NO_SLOT_SET;
};

void DrawArrow(SArrowPass& pass, CTextureHandler& textures, const CBattleArrowObject& arrow)
{
    const CBattleArrowType& type = *arrow.GetArrowType();
    CShaderEffect& effect = pass.m_Effect;
    effect.SetFloat("ArrowTransparency", arrow.IsPulsing() ? GetPulseTransparency(pass.m_Time) : 1.0f);
    effect.SetFloat("NoFade", type.IsNoFade() ? 1.0f : 0.0f);
    if (type.GetBodyTextureSlot() != pass.m_BodySlot)
    {
        pass.m_BodySlot = type.GetBodyTextureSlot();
        effect.SetTexture("tex0", textures.GetTexture(pass.m_BodySlot));
    }
    if (type.GetHeadTextureSlot() != pass.m_HeadSlot)
    {
        pass.m_HeadSlot = type.GetHeadTextureSlot();
        effect.SetTexture("tex1", textures.GetTexture(pass.m_HeadSlot));
    }
    // The world matrix is read now, not when the arrow was queued, so a move in between shows. The
    // vectors are rows, so world comes before view and projection.
    effect.SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(arrow.GetWorldMatrix(), pass.m_ViewProjection));
    pass.m_Device.SetStreamSource(0, arrow.GetVertexBuffer(), 0, sizeof(CBattleArrowObject::SVertex));
    // The parameters were changed after BeginPass, so they reach the device only through this
    // call; without it the draw would use the values of the arrow before.
    effect.CommitChanges();
    const int body = arrow.GetBodyVertexCount();
    // A strip of n vertices makes n - 2 triangles: 11 samples give 22 vertices and 20 triangles,
    // and the head starts at vertex 22. Drawing the head separately avoids triangles that join it
    // to the body.
    pass.m_Device.DrawPrimitive(PT_TRIANGLESTRIP, 0, body - 2);
    pass.m_Device.DrawPrimitive(PT_TRIANGLESTRIP, body, 2);
}
} // namespace

void DrawBattleArrows(CGraphics& graphics, CDevice& device, const SVector2& cameraPosition)
{
    CCamera* camera = graphics.GetCurrentCamera();
    if (camera == nullptr)
        return;
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(CBattleArrowType::GetSharedEffectId());
    if (effect == nullptr)
    {
        SSharedArrowResources& shared = Shared();
        if (!shared.m_ReportedNoEffect)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The battle arrows have no effect (" << ARROW_EFFECT_PATH
                                               << "); they are not drawn" << std::endl;
        shared.m_ReportedNoEffect = true;
        return;
    }
    const C3dCamera& eye = camera->Get3dCamera();
    SArrowPass pass{*effect, device, MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix())};
    device.SetVertexDeclaration(CBattleArrowType::GetSharedDeclaration());
    const float position[2] = {cameraPosition.x, cameraPosition.y};
    effect->SetFloatArray("CameraPosition", position, 2);
    effect->SetTechniqueByName("BattleArrow");
    const int passes = effect->Begin();
    // Read once for the whole pass, so all pulsing arrows are in step.
    pass.m_Time = graphics.GetClock().GetTime();
    std::vector<std::vector<CBattleArrowObject*>>& layers = GetArrowQueue().GetLayers();
    for (std::size_t layer = 0; layer < layers.size(); ++layer)
    {
        std::vector<CBattleArrowObject*>& arrows = layers[layer];
        if (arrows.empty())
            continue;
        // Arrows with the wider start are drawn first within their layer. The sort is stable, so
        // arrows of equal width keep their order in the queue, which is itself rearranged here.
        std::stable_sort(arrows.begin(), arrows.end(), [](const CBattleArrowObject* a, const CBattleArrowObject* b) {
            return a->GetArrowType()->GetStart() > b->GetArrowType()->GetStart();
        });
        // Set before BeginPass, so it holds for every arrow of the layer without being committed
        // separately.
        const CColor color = GetBattlePlanLayerColor(static_cast<int>(layer));
        effect->SetVector("ArrowColorAlpha", {color.m_R, color.m_G, color.m_B, color.m_A});
        for (int p = 0; p < passes; ++p)
        {
            effect->BeginPass(p);
            // An arrow may be queued without geometry, for example while its path is still too
            // short, so the buffer is tested before drawing.
            for (const CBattleArrowObject* arrow : arrows)
                if (arrow->GetVertexBuffer() != nullptr && arrow->IsVisible())
                    DrawArrow(pass, graphics.GetTextureHandler(), *arrow);
            effect->EndPass();
        }
        // Each later layer draws over this one.
        device.Clear(CLEAR_ZBUFFER, 0, 1.0f, 0);
    }
    effect->End();
    // Runs even when no layer held an arrow, so whatever is drawn next starts with an empty depth
    // buffer. The queue is left filled; ClearArrowQueues empties it.
    device.Clear(CLEAR_ZBUFFER, 0, 1.0f, 0);
}
