// Chain-of-command ribbons: the walk below the selection, the links' mesh
// and its draw on both sides of the seam.

#include "mapobjects/hierarchy_lines.h"

#include "graphics/camera.h"
#include "graphics/device/device.h"
#include "graphics/device/shader_effect.h"
#include "graphics/effect_handler.h"
#include "graphics/graphics.h"
#include "graphics/texture_handler.h"
#include "map/province.h"
#include "map/province_template.h"
#include "platform/log.h"
#include "platform/system.h"
#include "rules/directory_settings.h"
#include "units/unit.h"
#include "units/unit_size_mark.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
// The colour follows from comparing the selection with the unit, then its parent, then its
// parent's parent, and the first match wins. With A selected over B over C over D, A gets
// COLOUR_SELECTED, B COLOUR_CHILD, C COLOUR_GRANDCHILD and D COLOUR_DEEPER.
std::uint32_t LinkColour(const CUnit& unit, const CUnit* selected)
{
    const CUnit* parent = unit.GetParent();
    if (&unit == selected)
        return CHierarchyLines::COLOUR_SELECTED;
    // The null test matters when nothing is selected: without it a unit with no parent would equal
    // the null selection and be coloured as a child.
    if (parent != nullptr && parent == selected)
        return CHierarchyLines::COLOUR_CHILD;
    if (parent != nullptr && parent->GetParent() != nullptr && parent->GetParent() == selected)
        return CHierarchyLines::COLOUR_GRANDCHILD;
    return CHierarchyLines::COLOUR_DEEPER;
}

// The map position units are drawn at in the province, or false without one.
bool UnitPositionOf(const CProvince* province, float& x, float& y)
{
    // On false, x and y keep what the caller put in them.
    const CProvinceTemplate* place = province != nullptr ? province->GetTemplate() : nullptr;
    if (place == nullptr)
        return false;
    x = static_cast<float>(place->GetUnitX());
    y = static_cast<float>(place->GetUnitY());
    return true;
}

// The unit's link goes to its headquarters when both stand in provinces and
// those differ; a headquarters that is gone, or nowhere, gives no link.
bool HasLink(const CUnit& unit)
{
    const CUnit* parent = unit.GetParent();
    return parent != nullptr && unit.GetLocation() != nullptr && parent->GetLocation() != nullptr &&
           parent->GetLocation() != unit.GetLocation();
}
} // namespace

CHierarchyLines::~CHierarchyLines() { Clear(); }

bool CHierarchyLines::Qualifies(const CUnit& unit) { return unit.IsLand() && !unit.IsCarried(); }

// Not reentrant: stack and seen list are members shared by every walk of this object, so a visitor
// must not start another walk on it.
template <class TVisit>
void CHierarchyLines::Walk(const CUnit& root, TVisit&& visit) const
{
    // The stack keeps each unit with its depth; children are pushed in
    // reverse so that they come off in list order.
    m_WalkStack.clear();
    m_WalkSeen.clear();
    m_WalkStack.push_back({&root, 0});
    while (!m_WalkStack.empty())
    {
        // The pair is copied out, since the next line destroys the stack's entry.
        const auto [unit, depth] = m_WalkStack.back();
        m_WalkStack.pop_back();
        // A unit can be pushed more than once before its turn comes, so duplicates are dropped
        // here, when popped, and not when pushed.
        if (std::find(m_WalkSeen.begin(), m_WalkSeen.end(), unit) != m_WalkSeen.end())
            continue;
        m_WalkSeen.push_back(unit);
        // The visit comes before the depth test: with the root at depth 0 and MAX_DEPTH 8, units
        // at depth 8 are still visited but their children are not pushed. A refusal by the visitor
        // skips only what lies below that unit; units already on the stack are still visited.
        if (!visit(*unit) || depth >= MAX_DEPTH)
            continue;
        const std::vector<CUnit*>& children = unit->GetChildren();
        for (auto child = children.rbegin(); child != children.rend(); ++child)
            if (*child != nullptr)
                m_WalkStack.push_back({*child, depth + 1});
    }
}

void CHierarchyLines::Init(CGraphics& graphics)
{
    // The pointer is kept for CreateBuffers and Render, so the graphics object has to outlive its
    // use here.
    m_pGraphics = &graphics;
    const CDirectorySettings& folders = CDirectorySettings::Get();
    if (CDevice* device = graphics.GetDevice())
    {
        graphics.GetEffectHandler().ReloadEffect(EFFECT_NAME, *device);
        m_EffectId =
            graphics.GetEffectHandler().LoadEffect(folders.GetFilePath(DIRECTORY_GFX, EFFECT_FILE), EFFECT_NAME, *device);
    }
    CTextureHandler& textures = graphics.GetTextureHandler();
    if (m_LineTexture > 0)
        textures.ReleaseTexture(m_LineTexture);
    m_LineTexture = textures.LoadTexture(folders.GetFilePath(DIRECTORY_GFX, LINE_TEXTURE), true);
}

bool CHierarchyLines::IsUpToDate(const CUnit* selected) const
{
    if (selected == nullptr)
        return m_Links.empty();
    // The selection's own parent lies outside the walk below it, so a change of headquarters is
    // caught here.
    if (selected->GetParent() != m_pRoot)
        return false;
    std::size_t i = 0;
    bool same = true;
    // Repeats the walk of Rebuild and compares it step by step with m_Links, so both must visit in
    // the same order and use the same Qualifies test. The stored unit pointers are compared as
    // addresses only, not followed.
    Walk(*selected, [this, &i, &same](const CUnit& unit) {
        if (Qualifies(unit))
        {
            if (i >= m_Links.size() || m_Links[i].m_Unit != &unit || m_Links[i].m_Province != unit.GetLocation())
                same = false;
            ++i;
        }
        return same;
    });
    // The count catches units that dropped off the end: three stored links against a walk that
    // finds two match at each step, yet i is 2 and not 3.
    return same && i == m_Links.size();
}

void CHierarchyLines::AddLink(std::vector<SVertex>& vertices, std::vector<std::uint16_t>& indices,
                              const CUnit& unit, const CUnit* selected, float x0, float y0, float x1, float y1,
                              bool outOfRange, int mapWidth)
{
    // Indices are 16 bits wide and this cast does not check the range; the caller limits the
    // number of links, as Rebuild does with MAX_LINKS.
    const auto n = static_cast<std::uint16_t>(vertices.size());
    const std::uint32_t colour = outOfRange ? COLOUR_OUT_OF_RANGE : LinkColour(unit, selected);
    const float b = outOfRange ? 0.0f : 1.0f;
    const float h = static_cast<float>(GetUnitSizeMark(unit) + 1) * 0.2f;
    const float halfWidth = static_cast<float>(mapWidth) / 2.0f;
    // Takes the shorter way round the map by moving the eastern end one map width west. On a map
    // 1000 wide, x0 = 10 and x1 = 990 differ by 980, more than 500, so x1 becomes -10 and the
    // ribbon is 20 long.
    if (x1 - x0 > halfWidth)
        x1 -= static_cast<float>(mapWidth);
    else if (x0 - x1 > halfWidth)
        x0 -= static_cast<float>(mapWidth);
    const float dx = x1 - x0;
    const float dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Two provinces may share a position; the factor 0 then folds the ribbon to a point where a
    // division by zero would spoil the vertices.
    const float k = length > 0.0f ? h / length : 0.0f;
    // (-ox, oy) is the link's direction turned by a right angle and scaled to h, so the ribbon
    // reaches h to each side and is 2h wide.
    const float ox = dy * k;
    const float oy = dx * k;
    // The texture repeats in proportion to the ribbon's width, so wide ribbons are not squeezed. A
    // size mark of 0 gives h = 0.2, and a link 10 long gets 10 / 0.4 * 0.2 = 5; a mark of 1 gives
    // h = 0.4 and 2.5.
    const float vLength = length / (2.0f * h) * 0.2f;
    // Two triangles over the corners pushed below: 0 and 1 at the unit, 2 and 3 at its
    // headquarters, with the edge 1-2 shared.
    for (const int offset : {0, 1, 2, 1, 3, 2})
        indices.push_back(static_cast<std::uint16_t>(n + offset));
    vertices.push_back({x0 - ox, y0 + oy, 0.0f, 0.0f, b, colour});
    vertices.push_back({x0 + ox, y0 - oy, 1.0f, 0.0f, b, colour});
    vertices.push_back({x1 - ox, y1 + oy, 0.0f, vLength, b, colour});
    vertices.push_back({x1 + ox, y1 - oy, 1.0f, vLength, b, colour});
}

void CHierarchyLines::Rebuild(const CUnit* selected, int mapWidth)
{
    ++m_RebuildCount;
    if (selected == nullptr)
    {
        // Forgetting the last chain keeps an empty selection up to date.
        Clear();
        return;
    }
    m_Links.clear();
    m_pRoot = selected->GetParent();
    ReleaseMesh();
    // 16-bit indices hold this many links.
    constexpr std::size_t MAX_LINKS = CPrimitivesContainer::MAX_INDEXED_VERTICES / 4;
    Walk(*selected, [this, selected, mapWidth](const CUnit& unit) {
        if (!Qualifies(unit))
            return true;
        // Recorded even when no ribbon follows, for instance for a unit outside any province,
        // because IsUpToDate expects an entry for each qualifying unit. Units that do not qualify
        // get none, but the walk still goes below them.
        m_Links.push_back({&unit, unit.GetLocation()});
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
        if (HasLink(unit) && m_Vertices.size() / 4 < MAX_LINKS && UnitPositionOf(unit.GetLocation(), x0, y0) &&
            UnitPositionOf(unit.GetParent()->GetLocation(), x1, y1))
            AddLink(m_Vertices, m_Indices, unit, selected, x0, y0, x1, y1, unit.IsOutOfCommandRange(), mapWidth);
        return true;
    });
    if (m_Vertices.empty())
    {
        m_bVisible = false;
        return;
    }
    CreateBuffers();
    m_bVisible = true;
}

void CHierarchyLines::Update(const CUnit* selected, int mapWidth)
{
    m_bVisible = selected != nullptr;
    if (!IsUpToDate(selected))
        Rebuild(selected, mapWidth);
}

void CHierarchyLines::CreateBuffers()
{
    CDevice* device = m_pGraphics != nullptr ? m_pGraphics->GetDevice() : nullptr;
    if (device == nullptr)
        return;
    CVertexDeclaration* declaration = nullptr;
    // The offsets mirror SVertex: x and y at 0, then u, v and b at 8, the colour at 20. Any change
    // to that struct has to be made here too.
    const std::vector<SVertexElement> elements = {{0, 0, DECLTYPE_FLOAT2, DECLUSAGE_POSITION, 0},
                                                  {0, 8, DECLTYPE_FLOAT3, DECLUSAGE_TEXCOORD, 0},
                                                  {0, 20, DECLTYPE_COLOR, DECLUSAGE_COLOR, 0}};
    if (device->CreateVertexDeclaration(elements, declaration) != DEVICE_OK || declaration == nullptr)
    {
        const std::string text = "CreateVertexDeclaration failed!! (HierarchyVertexDecl)";
        LOG(LOG_CATEGORY_ERROR) << text << std::endl;
        if (CSystem* system = CSystem::GetInstance())
            system->ShowMessageBox("ERROR", text);
        std::exit(1);
    }
    m_Mesh.SetVertexDeclaration(declaration);
    m_Mesh.SetManaged(true);
    m_Mesh.SetPrimitiveType(CPrimitivesContainer::TRIANGLE_LIST);
    m_Mesh.CreateVertexBuffer(*device, static_cast<int>(m_Vertices.size()), sizeof(SVertex), 0, false);
    if (void* vertices = m_Mesh.LockVertices())
    {
        std::copy(m_Vertices.begin(), m_Vertices.end(), static_cast<SVertex*>(vertices));
        m_Mesh.UnlockVertices();
    }
    m_Mesh.CreateIndexBuffer(*device, static_cast<int>(m_Indices.size()));
    if (std::uint16_t* indices = m_Mesh.LockIndices())
    {
        std::copy(m_Indices.begin(), m_Indices.end(), indices);
        m_Mesh.UnlockIndices();
    }
}

void CHierarchyLines::ReleaseMesh()
{
    m_Mesh.Release();
    m_Vertices.clear();
    m_Indices.clear();
}

void CHierarchyLines::Clear()
{
    ReleaseMesh();
    m_Links.clear();
    m_pRoot = nullptr;
    m_bVisible = false;
}

void CHierarchyLines::Render(float cameraX, float cameraZ, float time, int mapWidth)
{
    if (m_pGraphics == nullptr || m_Mesh.GetPrimitiveCount() == 0)
        return;
    CCamera* camera = m_pGraphics->GetCurrentCamera();
    CDevice* device = m_pGraphics->GetDevice();
    CShaderEffect* effect = m_pGraphics->GetEffectHandler().GetEffect(m_EffectId);
    if (camera == nullptr || device == nullptr || effect == nullptr)
        return;
    device->SetRenderState(RS_ZWRITEENABLE, 0);
    device->SetRenderState(RS_ZENABLE, 0);
    effect->SetTechniqueByName(EFFECT_NAME);
    const int passes = effect->Begin();
    const C3dCamera& eye = camera->Get3dCamera();
    float position[2] = {cameraX, cameraZ};
    effect->SetFloatArray("CameraPosition", position, 2);
    effect->SetMatrix("WorldViewProjectionMatrix", MatrixMultiply(eye.GetViewMatrix(), eye.GetProjectionMatrix()));
    // Keeps an index outside the slots, such as the initial -1, from reaching GetTexture; the
    // effect then gets no texture.
    const bool textureSlot = m_LineTexture >= 0 && m_LineTexture < CTextureHandler::SLOT_COUNT;
    effect->SetTexture("LineTexture", textureSlot ? m_pGraphics->GetTextureHandler().GetTexture(m_LineTexture) : nullptr);
    if (effect->HasParameter("Time"))
        effect->SetFloat("Time", time);
    for (int pass = 0; pass < passes; ++pass)
    {
        // A pass that did not begin is left without EndPass.
        if (!effect->BeginPass(pass))
            continue;
        // The previous pass left the shifted position in the array, so it is set again for each
        // pass.
        position[0] = cameraX;
        effect->SetFloatArray("CameraPosition", position, 2);
        // Parameters changed between BeginPass and EndPass reach the device only through
        // CommitChanges, so each draw needs its own.
        effect->CommitChanges();
        m_Mesh.Draw(*device);
        // The copy beyond the seam.
        position[0] = cameraX - static_cast<float>(mapWidth);
        effect->SetFloatArray("CameraPosition", position, 2);
        effect->CommitChanges();
        m_Mesh.Draw(*device);
        effect->EndPass();
    }
    effect->End();
}
