#pragma once
// CHierarchyLines: the selected land unit's chain of command on the map, a
// coloured ribbon from every land unit below it (and from the unit itself)
// to the province of its headquarters. Width grows with the rank, colour
// tells how the link relates to the selection, red marks a unit out of its
// headquarters' command range. The owner checks it every frame against the
// selection; the mesh is rebuilt only when the chain changed.

#include "graphics/primitives_container.h"

#include <cstdint>
#include <utility>
#include <vector>

class CGraphics;
class CProvince;
class CUnit;

class CHierarchyLines
{
public:
    static constexpr const char* EFFECT_FILE = "/FX/hierarchy.fx";
    static constexpr const char* EFFECT_NAME = "Hierarchy";
    static constexpr const char* LINE_TEXTURE = "/mapitems/hierarchy_line.tga";
    // Link colours (ARGB).
    static constexpr std::uint32_t COLOUR_OUT_OF_RANGE = 0xFF800000u;
    static constexpr std::uint32_t COLOUR_SELECTED = 0xFF007800u;
    static constexpr std::uint32_t COLOUR_CHILD = 0xFF1432C8u;
    static constexpr std::uint32_t COLOUR_GRANDCHILD = 0xFF6464D2u;
    static constexpr std::uint32_t COLOUR_DEEPER = 0xFFC8C8C8u;
    // A walk never goes deeper than the levels of command, so that a cycle
    // in broken data cannot keep it going.
    static constexpr int MAX_DEPTH = 8;

    // Map x, map y; u across, v along, highlight; colour.
    struct SVertex
    {
        float x, y;
        float u, v, b;
        std::uint32_t m_Colour;
    };
    static_assert(sizeof(SVertex) == 24);

    // One qualifying unit of the last build and the province it stood in.
    struct SLink
    {
        const CUnit* m_Unit;
        const CProvince* m_Province;
    };

    CHierarchyLines() = default;
    CHierarchyLines(const CHierarchyLines&) = delete;
    CHierarchyLines& operator=(const CHierarchyLines&) = delete;
    ~CHierarchyLines();

    // The declaration, the effect "Hierarchy" (reloaded first) and the line
    // texture, both found in the graphics folder by the directory settings.
    void Init(CGraphics& graphics);
    // Whether the links of the last build are still those of the selection.
    bool IsUpToDate(const CUnit* selected) const;
    // The links and the ribbons of the selection; the map width places the
    // links across the seam.
    void Rebuild(const CUnit* selected, int mapWidth);
    // The frame's step of the owner: visible while a unit is selected, and
    // a rebuild when the chain changed.
    void Update(const CUnit* selected, int mapWidth);
    // The ribbons around the camera's map position, and once more one map
    // width to the west.
    void Render(float cameraX, float cameraZ, float time, int mapWidth);
    // Releases the mesh and forgets the links.
    void Clear();

    // A land unit standing on its own (not carried).
    static bool Qualifies(const CUnit& unit);
    // The ribbon of one link, appended: four vertices and six indices.
    static void AddLink(std::vector<SVertex>& vertices, std::vector<std::uint16_t>& indices, const CUnit& unit,
                        const CUnit* selected, float x0, float y0, float x1, float y1, bool outOfRange,
                        int mapWidth);

    bool IsVisible() const { return m_bVisible; }
    const std::vector<SLink>& GetLinks() const { return m_Links; }
    const std::vector<SVertex>& GetVertices() const { return m_Vertices; }
    const std::vector<std::uint16_t>& GetIndices() const { return m_Indices; }
    int GetRebuildCount() const { return m_RebuildCount; }
    int GetEffectId() const { return m_EffectId; }
    int GetLineTexture() const { return m_LineTexture; }
    float GetTime() const { return m_Time; }
    void SetTime(float time) { m_Time = time; }

private:
    // Visits the unit and, depth first in list order, every unit below it;
    // the visitor answers whether to go below the unit. The walk reuses its
    // buffers, so the check of every frame allocates nothing.
    template <class TVisit>
    void Walk(const CUnit& root, TVisit&& visit) const;
    void ReleaseMesh();
    void CreateBuffers();

    CGraphics* m_pGraphics = nullptr;
    int m_EffectId = 0;
    int m_LineTexture = -1;
    std::vector<SLink> m_Links;
    const CUnit* m_pRoot = nullptr;
    bool m_bVisible = false;
    float m_Time = 0.0f;
    CPrimitivesContainer m_Mesh;
    std::vector<SVertex> m_Vertices;
    std::vector<std::uint16_t> m_Indices;
    int m_RebuildCount = 0;
    mutable std::vector<std::pair<const CUnit*, int>> m_WalkStack;
    mutable std::vector<const CUnit*> m_WalkSeen;
};
