// Game changes and the camera reach the map: the refresh of changed
// provinces (borders, decorations, fog) and the layer visibility of the
// graphical map's object groups.

#include "maprender/province_manager.h"

#include "application/graphical_map.h"
#include "application/graphical_province.h"
#include "application/map_camera.h"
#include "graphics/3d_object_group.h"
#include "map/map.h"
#include "map/map_mode.h"
#include "map/province.h"
#include "map/province_template.h"
#include "mapobjects/views_texture_manager.h"
#include "rules/game_settings.h"

#include <algorithm>

namespace
{
// The layer flags that pick groups.
constexpr std::uint32_t LAYER_ICONS = 0x10;
constexpr std::uint32_t LAYER_WEATHER = CMapRenderingOptions::LAYER_WEATHER;
constexpr std::uint32_t LAYER_RESOURCES = 0x400;
constexpr std::uint32_t LAYER_COUNTERS = CMapRenderingOptions::LAYER_COUNTERS;
// Camera heights below which groups show.
constexpr float GROUP_0_HEIGHT = 150.0f;
constexpr float MIDDLE_HEIGHT = 500.0f;
// A province's dirty rectangle reaches this far around its box.
constexpr int DIRTY_MARGIN = 2;
} // namespace

// Gives one clipped rectangle for each listed province the map knows, or a single whole-map
// rectangle when the list is empty, holds -1 anywhere or is longer than MAX_REFRESH_PROVINCES.
// wholeMap is narrower: it turns true when -1 comes first, so an empty list returns the whole
// rectangle with wholeMap false.
std::vector<SQuadRect> CProvinceManager::MakeDirtyRectangles(const std::vector<int>& changedProvinces,
                                                             bool& wholeMap) const
{
    const int w1 = m_Map.GetWidth() + 1;
    const int h1 = m_Map.GetHeight() + 1;
    // The right edge is m_X + m_Width, here w1 - 2, the same limit the clipping below uses. A map
    // 100 wide gives w1 = 101, a width of 98 and edges at 1 and 99.
    const SQuadRect whole{1, 1, w1 - 3, h1 - 3};
    wholeMap = !changedProvinces.empty() && changedProvinces.front() == -1;
    const bool anyWhole = std::find(changedProvinces.begin(), changedProvinces.end(), -1) != changedProvinces.end();
    if (changedProvinces.empty() || anyWhole || changedProvinces.size() > MAX_REFRESH_PROVINCES)
        return {whole};
    std::vector<SQuadRect> rectangles;
    for (const int id : changedProvinces)
    {
        // An id that names no province of the map has no rectangle.
        const CProvinceTemplate* province =
            id > 0 && id < m_Map.GetMaxProvinces() ? m_Map.GetProvinceTemplate(id) : nullptr;
        if (province == nullptr)
            continue;
        SQuadRect rect{province->GetLeft() - DIRTY_MARGIN, province->GetTop() - DIRTY_MARGIN,
                       province->GetWidth() + 2 * DIRTY_MARGIN, province->GetHeight() + 2 * DIRTY_MARGIN};
        // Moving the left edge in takes the same amount off the width, so the right edge stays
        // put. A province at left 1, 10 wide, becomes -1 and 14 with the margin, then 1 and 12;
        // the right edge is 13 both times.
        if (rect.m_X < 1)
        {
            rect.m_Width -= 1 - rect.m_X;
            rect.m_X = 1;
        }
        if (rect.m_Z < 1)
        {
            rect.m_Height -= 1 - rect.m_Z;
            rect.m_Z = 1;
        }
        // Comes after the left clip because it measures from the corrected m_X.
        if (rect.m_X + rect.m_Width > w1 - 2)
            rect.m_Width = w1 - 2 - rect.m_X;
        if (rect.m_Z + rect.m_Height > h1 - 2)
            rect.m_Height = h1 - 2 - rect.m_Z;
        rectangles.push_back(rect);
    }
    return rectangles;
}

std::vector<int> CProvinceManager::FindQuadsTouching(const std::vector<SQuadRect>& rectangles) const
{
    std::vector<int> quads;
    for (int q = 0; q < static_cast<int>(m_Quads.size()); ++q)
    {
        // Quads are numbered row by row. With 10 quads across, quad 23 is in column 3 of row 2, so
        // its corner lies at 3 and 2 times QUAD_SIZE.
        const int left = q % m_QuadsAcross * QUAD_SIZE;
        const int top = q / m_QuadsAcross * QUAD_SIZE;
        // Edges included on both sides.
        const auto touches = [&](const SQuadRect& rect) {
            return left <= rect.m_X + rect.m_Width && rect.m_X <= left + QUAD_SIZE &&
                   top <= rect.m_Z + rect.m_Height && rect.m_Z <= top + QUAD_SIZE;
        };
        if (std::any_of(rectangles.begin(), rectangles.end(), touches))
            quads.push_back(q);
    }
    return quads;
}

void CProvinceManager::RefreshMap(int flags, const std::vector<int>& changedProvinces)
{
    bool wholeMap = false;
    const std::vector<SQuadRect> rectangles = MakeDirtyRectangles(changedProvinces, wholeMap);
    if ((flags & REFRESH_BORDERS) != 0 && m_pOwnedBorderManager != nullptr)
    {
        m_pOwnedBorderManager->RefreshCorners(flags);
        m_pOwnedBorderManager->FixCornerDiagonals();
        m_pOwnedBorderManager->LinkCornerDiagonals();
        if (m_pViewsTextureManager != nullptr)
            m_pViewsTextureManager->UpdateBorderTexture();
    }
    // For the whole map the list holds the single entry -1 instead of quad numbers. Slots on an
    // affected quad are set to quad -1 before UpdateTrees runs, so it finds them already detached.
    if ((flags & REFRESH_DECORATIONS) != 0 && m_TreesCreated)
    {
        // Every listed province's rectangle counts.
        if (wholeMap)
            m_ResetDecorationQuads.assign(1, -1);
        else
            m_ResetDecorationQuads = FindQuadsTouching(rectangles);
        for (STreeSlot& slot : m_TreeSlots)
            if (wholeMap || std::find(m_ResetDecorationQuads.begin(), m_ResetDecorationQuads.end(), slot.m_Quad) !=
                                m_ResetDecorationQuads.end())
                slot.m_Quad = -1;
        UpdateTrees();
    }
    const CProvinceGameView& view = GetProvinceGameView();
    const int viewer = view.GetLocalCountryIndex();
    if ((flags & REFRESH_FOG) != 0)
    {
        // A local country index of 0 leaves the whole function here, with the fog flags unchanged.
        if (viewer == 0)
            return;
        for (std::size_t i = 1; i < m_Provinces.size(); ++i)
        {
            CGraphicalProvince* entry = m_Provinces[i];
            if (entry == nullptr || entry->m_pMapProvince == nullptr)
                continue;
            // An entry without a game province counts as unfogged.
            const bool fogged = entry->m_pProvince != nullptr && entry->m_pProvince->IsUnderFogForPlayer();
            entry->m_pMapProvince->SetFogged(fogged ? 1 : 0);
        }
    }
    // Runs whatever the flags are: a refresh with a local country marks the texts of all quads as
    // shown.
    if (viewer != 0)
        for (SQuad& quad : m_Quads)
            for (const std::unique_ptr<SProvinceText>& text : quad.m_Texts)
                text->m_Shown = true;
}

// Asks the graphical map first. Without one, the position of g in PROVINCE_MANAGER_GROUPS is the
// index into m_ObjectGroups, so a g in third place gives m_ObjectGroups[2]. A number out of range
// or not in that list gives null.
C3dObjectGroup* CProvinceManager::GetMapGroup(int g) const
{
    if (g < 0 || g >= CGraphicalMap::GROUP_COUNT)
        return nullptr;
    if (m_pGraphicalMap != nullptr)
        return &m_pGraphicalMap->GetGroup(g);
    const auto& order = CGraphicalMap::PROVINCE_MANAGER_GROUPS;
    const auto found = std::find(order.begin(), order.end(), g);
    return found != order.end() ? m_ObjectGroups[static_cast<std::size_t>(found - order.begin())] : nullptr;
}

void CProvinceManager::UpdateLayerVisibility(const CMapCamera& camera)
{
    const CMapRenderingOptions& options = CSettings::GetInstance().GetMapRenderingOptions();
    const float h = camera.m_Height;
    const bool nearView = h < options.m_CounterDistance;
    // A layer counts when its bit is set in both masks: 0x410 and 0x10 leave 0x10, which shows
    // icons and hides resources.
    const std::uint32_t f = options.m_LayerMask & options.m_MapModeLayerMask;
    const bool always = options.m_AlwaysCounters;
    const bool counters = (f & LAYER_COUNTERS) != 0;
    const bool icons = (f & LAYER_ICONS) != 0;
    const bool weather = (f & LAYER_WEATHER) != 0;
    const bool resources = (f & LAYER_RESOURCES) != 0;
    const bool middle = h < MIDDLE_HEIGHT;
    // With counters on, a counter distance of 300 and a height of 400, nearView is false and
    // middle is true, so group 2 shows while 1, 3, 8 and 11 hide. Groups 9 and 10 have no row, so
    // their visibility is left as it is.
    const struct
    {
        int m_Group;
        bool m_Visible;
    } rules[] = {
        {0, h < GROUP_0_HEIGHT},
        {1, nearView && counters && !always},
        {2, !nearView && middle && counters},
        {3, nearView && counters && always},
        {4, icons},
        {5, nearView && icons},
        {6, middle},
        {7, !nearView && middle},
        {8, nearView && counters},
        {11, nearView && counters && !always},
        {12, nearView && resources},
        {13, middle && weather},
        {14, f != 0},
        {15, weather && m_Map.GetMapMode() == MAPMODE_WEATHER},
        {16, middle && options.m_MapModeFlag},
        {17, middle},
        {18, nearView && resources},
    };
    for (const auto& rule : rules)
        if (C3dObjectGroup* group = GetMapGroup(rule.m_Group))
            group->SetShown(rule.m_Visible);
}

void CProvinceManager::RemovePlacedObject(C3dObject*)
{
    // The manager keeps no record of the objects placed on the map.
}
