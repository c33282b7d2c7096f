// Map icons: the mapinfo type, the icon's quad and its curved text, and the
// layered pass that draws them.

#include "graphics/map_icon.h"

#include "graphics/bitmap_font.h"
#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/object_type_tables.h"
#include "graphics/texture_handler.h"
#include "maths/fixed_point.h"
#include "persistence/keywords.h"
#include "persistence/reader.h"
#include "platform/clock.h"
#include "platform/log.h"

#include <cmath>
#include <cstring>

namespace map_icon
{
// Builds map icons as small vertex buffers and draws them in one layered pass with a shared
// effect. The types load what is shared, and each icon builds its own quad and its text, which can
// be bent along a path. An icon's Render only puts it into the queue under its layer; DrawMapIcons
// later draws the quads of all layers, then all texts. It does not empty the queue, which is left
// to ClearIconQueues. Shared resources belong to one device and graphics object at a time and go
// with the last type.
constexpr const char* MAP_INFO_EFFECT_PATH = "gfx/FX/mapinfo.fx";
constexpr const char* MAP_INFO_EFFECT_KEY = "MapInfo";
// Wide enough to keep ordinary texts on one line, which BendAlongPath relies on when it measures
// from glyph to glyph.
constexpr int TEXT_WRAP_WIDTH = 100000;
// The start value for the last texture slot set in DrawMapIcons, so that the first icon drawn sets
// its texture.
constexpr int NO_SLOT_SET = -2;

// An effect id of -1 means not loaded yet. The declarations are owned here and released in
// ReleaseShared; the device and graphics pointers only record whom the resources were made for.
struct SSharedMapInfo
{
    CDevice* m_Device = nullptr;
    CGraphics* m_Graphics = nullptr;
    int m_EffectId = -1;
    CVertexDeclaration* m_IconDeclaration = nullptr;
    CVertexDeclaration* m_TextDeclaration = nullptr;
    int m_LiveTypes = 0;
    int m_Loads = 0;
    bool m_ReportedBroken = false;
};

SSharedMapInfo& Shared()
{
    static SSharedMapInfo shared;
    return shared;
}

// Sets everything back so that the next Initialise loads again. The type count and load count
// stay, as they describe the whole run. The effect itself is not released here; only its id is
// forgotten.
void ReleaseShared()
{
    SSharedMapInfo& shared = Shared();
    if (shared.m_IconDeclaration)
        shared.m_IconDeclaration->Release();
    if (shared.m_TextDeclaration)
        shared.m_TextDeclaration->Release();
    shared.m_IconDeclaration = nullptr;
    shared.m_TextDeclaration = nullptr;
    shared.m_Device = nullptr;
    shared.m_Graphics = nullptr;
    shared.m_EffectId = -1;
    shared.m_ReportedBroken = false;
}

int g_QuadBuilds = 0;
int g_TextBuilds = 0;

float Distance(float ax, float ay, float bx, float by) { return std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay)); }

// An exact comparison: even the smallest move counts as a new position and causes a rebuild.
bool SamePoint(const SVector2& a, const SVector2& b) { return a.x == b.x && a.y == b.y; }
} // namespace

CMapInfoType::CMapInfoType(CGraphics* graphics) : C3dObjectType(graphics) { ++map_icon::Shared().m_LiveTypes; }

CMapInfoType::~CMapInfoType()
{
    if (--map_icon::Shared().m_LiveTypes == 0)
        map_icon::ReleaseShared();
}

bool CMapInfoType::ReadMember(CReader& reader, int token)
{
    switch (token)
    {
    case TOKEN_textureFile:
    {
        std::string file;
        // The string is read before the graphics object is tested, so the reader moves past it
        // even when no texture can be loaded. The texture is loaded during reading, not in
        // Initialise.
        if (reader.ReadString(file) && m_Graphics)
            m_TextureSlot = m_Graphics->GetTextureHandler().LoadTexture(file, true);
        return true;
    }
    case TOKEN_scale:
    {
        CFixedPoint scale;
        // The raw value counts thousandths: 1500 becomes a scale of 1.5.
        if (reader.ReadFixedPoint(scale))
            m_Scale = static_cast<float>(scale.GetRaw()) / 1000.0f;
        return true;
    }
    default: return CObjectType::ReadMember(reader, token);
    }
}

void CMapInfoType::Initialise(CGraphics& graphics)
{
    m_Graphics = &graphics;
    m_TextureHandler = &graphics.GetTextureHandler();
    CDevice* device = graphics.GetDevice();
    if (device == nullptr)
        return;
    map_icon::SSharedMapInfo& shared = map_icon::Shared();
    // Declarations and effect id from another device or graphics object cannot be used here, so
    // they are dropped before the new owner is recorded.
    if (shared.m_Device != device || shared.m_Graphics != &graphics)
    {
        map_icon::ReleaseShared();
        shared.m_Device = device;
        shared.m_Graphics = &graphics;
    }
    // The first type to get here loads the effect, and later ones find the id set.
    if (shared.m_EffectId == -1)
    {
        shared.m_EffectId = graphics.GetEffectHandler().LoadEffect(map_icon::MAP_INFO_EFFECT_PATH, map_icon::MAP_INFO_EFFECT_KEY, *device);
        ++shared.m_Loads;
    }
    // The offsets mirror the vertex structs: an icon vertex has two position floats and then
    // texture coordinates at byte 8, while a text vertex has three position floats and so has them
    // at byte 12.
    if (shared.m_IconDeclaration == nullptr)
        device->CreateVertexDeclaration({{0, 0, DECLTYPE_FLOAT2, DECLUSAGE_POSITION, 0},
                                         {0, 8, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 0}},
                                        shared.m_IconDeclaration);
    if (shared.m_TextDeclaration == nullptr)
        device->CreateVertexDeclaration({{0, 0, DECLTYPE_FLOAT3, DECLUSAGE_POSITION, 0},
                                         {0, 12, DECLTYPE_FLOAT2, DECLUSAGE_TEXCOORD, 0}},
                                        shared.m_TextDeclaration);
}

C3dVisibleObject* CMapInfoType::CreateObject() { return new CMapIconObject(this); }

CObjectType* CMapInfoType::FindDefaultFont(const CMapInfoType& type)
{
    CGraphics* graphics = type.GetGraphics();
    return graphics ? graphics->GetTypes().FindFont(DEFAULT_FONT) : nullptr;
}

int CMapInfoType::GetSharedEffectId() { return map_icon::Shared().m_EffectId; }
CVertexDeclaration* CMapInfoType::GetIconDeclaration() { return map_icon::Shared().m_IconDeclaration; }
CVertexDeclaration* CMapInfoType::GetTextDeclaration() { return map_icon::Shared().m_TextDeclaration; }
int CMapInfoType::GetSharedLoadCount() { return map_icon::Shared().m_Loads; }

CMapIconObject::CMapIconObject(CMapInfoType* type) : C3dVisibleObject(type), m_InfoType(type) {}

CMapIconObject::~CMapIconObject()
{
    // The queue holds plain pointers, so an icon that goes while still queued would leave
    // DrawMapIcons a dangling one.
    GetIconQueue().Remove(this);
    if (m_VertexBuffer)
        m_VertexBuffer->Release();
    m_Text.Release();
}

int CMapIconObject::GetQuadBuildCount() { return map_icon::g_QuadBuilds; }
int CMapIconObject::GetTextBuildCount() { return map_icon::g_TextBuilds; }

// Nothing reaches the device here. The icon has to stay alive until it is drawn or the queue is
// cleared.
void CMapIconObject::Render(CGraphics&, CDevice&, const SMatrix&, float, std::int16_t, CBaseTexture*)
{
    GetIconQueue().Add(m_Layer, this);
}

void CMapIconObject::SetIconPosition(const SVector2& point)
{
    // The quad's own position is compared, not m_Position, because SetIconText moves m_Position
    // without building a quad. Comparing that one would skip a quad that is still due.
    if (map_icon::SamePoint(point, m_QuadPosition))
        return;
    m_Position = point;
    m_QuadPosition = point;
    BuildQuad();
}

// The old buffer goes first, so a missing device or a failed creation leaves a null pointer, which
// DrawMapIcons skips.
void CMapIconObject::BuildQuad()
{
    if (m_VertexBuffer)
        m_VertexBuffer->Release();
    m_VertexBuffer = nullptr;
    CGraphics* graphics = m_InfoType ? m_InfoType->GetGraphics() : nullptr;
    CDevice* device = graphics ? graphics->GetDevice() : nullptr;
    if (device == nullptr)
        return;
    ++map_icon::g_QuadBuilds;
    if (device->CreateVertexBuffer(sizeof(SIconVertex) * 4, USAGE_WRITEONLY, 0, POOL_MANAGED, m_VertexBuffer) !=
            DEVICE_OK ||
        m_VertexBuffer == nullptr)
    {
        m_VertexBuffer = nullptr;
        return;
    }
    // The scale is the full edge length. Scale 2 at (10,5) gives h = 1 and a square from (9,4) to
    // (11,6). The corners are in triangle strip order, and v falls as y grows, so the texture's
    // top edge lies at y + h.
    const float h = m_InfoType->GetScale() * 0.5f;
    const float x = m_Position.x;
    const float y = m_Position.y;
    const SIconVertex quad[4] = {
        {x - h, y - h, 0.0f, 1.0f},
        {x + h, y - h, 1.0f, 1.0f},
        {x - h, y + h, 0.0f, 0.0f},
        {x + h, y + h, 1.0f, 0.0f},
    };
    if (void* target = m_VertexBuffer->Lock(0, 0, LOCK_DISCARD))
    {
        std::memcpy(target, quad, sizeof(quad));
        m_VertexBuffer->Unlock();
    }
}

void CMapIconObject::SetIconText(const SVector2& point, const std::string& text, CObjectType* font, float scale,
                                 const std::vector<SVector2>* path, int pathStart)
{
    if (map_icon::SamePoint(point, m_Position) && scale == m_TextScale && text == m_TextString)
        return;
    if (font == nullptr && m_InfoType)
        font = CMapInfoType::FindDefaultFont(*m_InfoType);
    // Position, text, font name and scale are kept even if no vertices can be built below, for
    // example without a device.
    m_Position = point;
    m_TextString = text;
    m_FontName = font ? font->GetName() : std::string();
    m_TextScale = scale;
    // Without a path in the call, the stored one stays as it was, but the text is laid out
    // straight.
    if (path)
    {
        m_TextPath = *path;
        m_TextPathStart = pathStart;
    }
    // The old text is given up before the early returns, so a failed build does not leave an
    // outdated text to be drawn.
    m_Text.Release();
    // The cast gives null both for a missing font and for one that is not a bitmap font.
    const auto* bitmapFont = dynamic_cast<const CBitmapFont*>(font);
    CGraphics* graphics = m_InfoType ? m_InfoType->GetGraphics() : nullptr;
    CDevice* device = graphics ? graphics->GetDevice() : nullptr;
    if (bitmapFont == nullptr || device == nullptr)
        return;
    ++map_icon::g_TextBuilds;
    // Laid out into storage sized by the layout itself: a text of any length fits.
    std::vector<float> floats;
    // The text lies flat in the map plane: the point's y becomes z and the height is 0.
    const int written = CBitmapFont::BuildText3dVertices(*bitmapFont, floats, text, {point.x, 0.0f, point.y},
                                                         {0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, scale,
                                                         map_icon::TEXT_WRAP_WIDTH);
    if (written <= 0)
        return;
    std::vector<STextVertex> vertices(static_cast<std::size_t>(written));
    // The layout writes plain floats in the order of STextVertex, so they can be copied over as
    // they are. Both must keep the same layout.
    std::memcpy(vertices.data(), floats.data(), vertices.size() * sizeof(STextVertex));
    // The result is ignored because a failed bend leaves the vertices untouched, and the text then
    // appears straight.
    if (path && pathStart >= 0)
        BendAlongPath(vertices, m_TextPath, static_cast<std::size_t>(pathStart));
    // Managed memory outlives a device reset in Direct3D 9, so icons need no rebuild after one.
    m_Text.SetManaged(true);
    m_Text.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    // No format of its own: the text pass's declaration stays set.
    m_Text.CreateVertexBuffer(*device, written, sizeof(STextVertex), 0, false);
    if (void* target = m_Text.LockVertices())
    {
        std::memcpy(target, vertices.data(), vertices.size() * sizeof(STextVertex));
        m_Text.UnlockVertices();
    }
}

// Works in two passes: the first finds for each glyph a point and a direction on the smoothed
// path, the second moves the vertices there. Every return of false comes before the first vertex
// is changed, so the text is either bent completely or not at all.
bool CMapIconObject::BendAlongPath(std::vector<STextVertex>& vertices, const std::vector<SVector2>& path,
                                   std::size_t start)
{
    if (start >= path.size() || path.size() - start < 2)
        return false;
    // A very short last stretch is left out of the curve. Squared lengths are compared, which
    // saves the root.
    std::size_t last = path.size() - 1;
    const float dx = path[last].x - path[last - 1].x;
    const float dy = path[last].y - path[last - 1].y;
    if (dx * dx + dy * dy < CBattleArrowObject::SHORT_TIP_SQUARED)
        --last;
    // Leaving out the tip can use up the path: with start 0 and two points close together, last
    // becomes 0 and no stretch remains.
    if (last <= start || vertices.size() < VERTICES_PER_GLYPH)
        return false;
    std::vector<SVector2> samples;
    SampleCatmullRom(path, start, last, samples);
    if (samples.size() < 3)
        return false;

    // Each glyph's vertices are its top-left, top-right, bottom-left (twice),
    // top-right again and bottom-right corners, x along the line and z up it.
    const std::size_t glyphs = vertices.size() / VERTICES_PER_GLYPH;
    const auto vertex = [&vertices](std::size_t glyph, int corner) -> STextVertex& {
        return vertices[glyph * VERTICES_PER_GLYPH + static_cast<std::size_t>(corner)];
    };
    // The middle of the first glyph's height serves as the line that will lie on the path.
    const float lineCentre = (vertex(0, 0).z + vertex(0, 5).z) / 2.0f;
    struct SAnchor
    {
        SVector2 m_Point;
        SVector2 m_Tangent;
    };
    std::vector<SAnchor> anchors;
    anchors.reserve(glyphs);
    // Walking begins at the second sample, so the stretch from sample 0 to 1 stays free of text.
    // That is why at least three samples are needed.
    std::size_t segment = 1;
    float along = 0.0f;
    for (std::size_t g = 0; g < glyphs; ++g)
    {
        // Anchors mark the glyphs' right edges. The first glyph advances by its width, later ones
        // from right edge to right edge, which includes the gaps. With edges at 0, 2 and 5 the
        // steps are 2 and 3.
        along += g == 0 ? vertex(0, 1).x - vertex(0, 0).x : vertex(g, 1).x - vertex(g - 1, 1).x;
        // The distance left over carries into the next stretch. If stretches are 4 long and the
        // last anchor was at 2, a step of 3 makes 5, which is 1 into the next stretch.
        for (;;)
        {
            // The curve is shorter than the text.
            if (segment + 1 >= samples.size())
                return false;
            const SVector2& a = samples[segment];
            const SVector2& b = samples[segment + 1];
            const float length = map_icon::Distance(a.x, a.y, b.x, b.y);
            if (along <= length)
            {
                // Two equal samples have no direction; the zero tangent avoids a division by zero.
                const SVector2 tangent = length > 0.0f ? SVector2{(b.x - a.x) / length, (b.y - a.y) / length}
                                                       : SVector2{};
                anchors.push_back({{a.x + tangent.x * along, a.y + tangent.y * along}, tangent});
                break;
            }
            along -= length;
            ++segment;
        }
    }
    for (std::size_t g = 0; g < glyphs; ++g)
    {
        const STextVertex topLeft = vertex(g, 0);
        const STextVertex topRight = vertex(g, 1);
        const STextVertex bottomRight = vertex(g, 5);
        const float width = map_icon::Distance(topLeft.x, topLeft.z, topRight.x, topRight.z);
        const float height = std::fabs(topRight.z - bottomRight.z);
        // How far this glyph's middle lies from the line's centre, so tall and low glyphs keep
        // their height relative to each other. For a glyph from z 0 to 4 and a centre of 3, the
        // offset is -1, so it reaches 1 above the path and 3 below.
        const float offset = (topRight.z + bottomRight.z) / 2.0f - lineCentre;
        const SVector2& a = anchors[g].m_Point;
        const SVector2& t = anchors[g].m_Tangent;
        // The tangent turned a quarter to the left: text running along +x has its top towards +z.
        const SVector2 n{-t.y, t.x};
        const float up = height / 2.0f + offset;
        const float down = height / 2.0f - offset;
        const auto place = [](STextVertex& v, float x, float z) {
            v.x = x;
            v.z = z;
        };
        // The left edge lies one glyph width back along the tangent, so each glyph stays a flat
        // rectangle and only the line as a whole curves.
        const float leadX = a.x - width * t.x;
        const float leadZ = a.y - width * t.y;
        // Corners 2 and 3 coincide, as do 1 and 4, because the glyph is two separate triangles.
        // Moving only one of a pair would tear it. Height and texture coordinates are left alone.
        place(vertex(g, 0), leadX + up * n.x, leadZ + up * n.y);
        place(vertex(g, 1), a.x + up * n.x, a.y + up * n.y);
        place(vertex(g, 2), leadX - down * n.x, leadZ - down * n.y);
        place(vertex(g, 3), leadX - down * n.x, leadZ - down * n.y);
        place(vertex(g, 4), a.x + up * n.x, a.y + up * n.y);
        place(vertex(g, 5), a.x - down * n.x, a.y - down * n.y);
    }
    return true;
}

// One queue for the program, grouped by layer; Render fills it and DrawMapIcons reads it.
TIconQueue& GetIconQueue()
{
    static TIconQueue queue;
    return queue;
}

void ClearIconQueues() { GetIconQueue().Clear(); }

// Moves the sine from -1..1 to 0..1. It gives 0.5 at time 0, and one pulse takes 2π/6, about 1.05,
// of the clock's units.
float GetTextPulseTransparency(double time) { return (static_cast<float>(std::sin(6.0 * time)) + 1.0f) / 2.0f; }

namespace map_icon
{
// Sets the values that differ per icon, for quads and texts alike. Inside a running pass they need
// CommitChanges before the draw.
void SetIconValues(CShaderEffect& effect, const CMapIconObject& icon, float transparency, const SMatrix& viewProjection)
{
    effect.SetFloat("IconTransparency", transparency);
    effect.SetFloat("IconRotation", icon.GetIconRotation());
    const float position[2] = {icon.GetIconPosition().x, icon.GetIconPosition().y};
    effect.SetFloatArray("IconPosition", position, 2);
    effect.SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(icon.GetWorldMatrix(), viewProjection));
}

// Gives null when the font is missing or is not a bitmap font.
CBaseTexture* FindDefaultFontTexture(CGraphics& graphics)
{
    const auto* font = dynamic_cast<const CBitmapFont*>(graphics.GetTypes().FindFont(CMapInfoType::DEFAULT_FONT));
    return font ? graphics.GetTextureHandler().GetTexture(font->GetTextureSlot()) : nullptr;
}
} // namespace

// Both halves draw in ascending layer order, so higher layers come later. Without a current camera
// nothing is drawn.
void DrawMapIcons(CGraphics& graphics, CDevice& device, const SVector2& cameraPosition)
{
    CCamera* camera = graphics.GetCurrentCamera();
    if (camera == nullptr)
        return;
    map_icon::SSharedMapInfo& shared = map_icon::Shared();
    CShaderEffect* effect = graphics.GetEffectHandler().GetEffect(shared.m_EffectId);
    if (effect == nullptr || shared.m_IconDeclaration == nullptr || shared.m_TextDeclaration == nullptr)
    {
        // Logged once rather than every frame; ReleaseShared allows the message again.
        if (!shared.m_ReportedBroken)
            LOG(LOG_CATEGORY_VALKENRATH_ERROR) << "The map icons have no effect or vertex declarations ("
                                               << map_icon::MAP_INFO_EFFECT_PATH << "); they are not drawn" << std::endl;
        shared.m_ReportedBroken = true;
        return;
    }
    const C3dCamera& eye = camera->Get3dCamera();
    const SMatrix viewProjection = MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix());
    device.SetVertexDeclaration(shared.m_IconDeclaration);
    const float position[2] = {cameraPosition.x, cameraPosition.y};
    effect->SetFloatArray("CameraPosition", position, 2);
    effect->SetTechniqueByName("MapInfo");
    int passes = effect->Begin();
    const double time = graphics.GetClock().GetTime();
    CTextureHandler& textures = graphics.GetTextureHandler();
    std::vector<std::vector<CMapIconObject*>>& layers = GetIconQueue().GetLayers();
    // Remembered across passes and layers, so neighbouring icons with the same texture do not set
    // it again.
    int textureSlot = map_icon::NO_SLOT_SET;
    for (std::size_t layer = 0; layer < layers.size(); ++layer)
    {
        if (layers[layer].empty())
            continue;
        // The layer's index also picks its colour, which holds for all its icons.
        const CColor color = GetBattlePlanLayerColor(static_cast<int>(layer));
        effect->SetVector("ArrowColorAlpha", {color.m_R, color.m_G, color.m_B, color.m_A});
        for (int p = 0; p < passes; ++p)
        {
            effect->BeginPass(p);
            for (const CMapIconObject* icon : layers[layer])
            {
                // An icon that was given only a text has no quad buffer and is left to the text
                // half.
                if (icon->GetVertexBuffer() == nullptr || !icon->IsVisible())
                    continue;
                map_icon::SetIconValues(*effect, *icon, icon->IsPulsing() ? GetPulseTransparency(time) : 1.0f, viewProjection);
                if (icon->GetInfoType()->GetTextureSlot() != textureSlot)
                {
                    textureSlot = icon->GetInfoType()->GetTextureSlot();
                    effect->SetTexture("tex0", textures.GetTexture(textureSlot));
                }
                device.SetStreamSource(0, icon->GetVertexBuffer(), 0, sizeof(CMapIconObject::SIconVertex));
                // Effect values changed after BeginPass reach the device only through this call;
                // without it the icon would be drawn with the previous one's values.
                effect->CommitChanges();
                device.DrawPrimitive(PT_TRIANGLESTRIP, 0, 2);
            }
            effect->EndPass();
        }
    }
    effect->End();

    // Texts come after the quads of all layers, so a higher layer's icon is not drawn over a lower
    // layer's text.
    device.SetVertexDeclaration(shared.m_TextDeclaration);
    effect->SetTechniqueByName("MapInfoText");
    passes = effect->Begin();
    CBaseTexture* fontTexture = map_icon::FindDefaultFontTexture(graphics);
    for (std::vector<CMapIconObject*>& icons : layers)
        for (int p = 0; p < passes; ++p)
        {
            if (icons.empty())
                break;
            effect->BeginPass(p);
            // A new pass sets its samplers again: the font's texture is set anew too.
            const C3dObjectType* previousType = nullptr;
            for (CMapIconObject* icon : icons)
            {
                // Icons without a text, or whose layout failed, have no vertices.
                if (icon->GetTextPrimitives().GetVertexCount() == 0 || !icon->IsVisible())
                    continue;
                map_icon::SetIconValues(*effect, *icon, icon->IsPulsing() ? GetTextPulseTransparency(time) : 1.0f,
                              viewProjection);
                // The null start value makes the first icon drawn in each pass set the texture;
                // after that only a change of type does.
                if (icon->GetType() != previousType)
                {
                    previousType = icon->GetType();
                    device.SetTexture(0, fontTexture);
                }
                effect->CommitChanges();
                icon->GetTextPrimitives().Draw(device);
            }
            effect->EndPass();
        }
    effect->End();
}
