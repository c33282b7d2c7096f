#pragma once
// The province manager, the core of the map renderer. It starts with the
// steps that turn the provinces of a map quad into cells and border strips:
// the build records, the province slots that gather each province's cell
// indices, the corner lists of every province, kept in
// cache/border_adj.bin between runs.

#include "maprender/border_manager.h"
#include "maprender/border_weld.h"
#include "maprender/quad_build_record.h"

#include <cstdint>
#include <string>
#include <vector>

class CMap;
class COrvMapCache;

// A cell vertex while a quad is built.
struct SCellVertex
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    std::int16_t m_IdLow = 0;
    std::int16_t m_IdHigh = 0;
};
static_assert(sizeof(SCellVertex) == 12, "cell build vertices are 12 bytes");

// What the cell step of one quad writes, shared by all its provinces; each
// list starts empty for the quad.
struct SQuadCellBuild
{
    std::vector<SCellVertex> m_CellVertices;
    std::vector<SBorderStripVertex> m_BorderVertices;
    std::vector<std::uint16_t> m_BorderIndices;
};

// A province's share of a quad's cells: its id and the indices of its cell
// quads.
struct SProvinceSlot
{
    int m_ProvinceId = 0;
    std::vector<std::uint16_t> m_Indices;
};

class CProvinceManager
{
public:
    // Each province id owns this many border codes.
    static constexpr int BORDER_CODES_PER_PROVINCE = 14;
    // The border code is split into a table this many codes wide.
    static constexpr int BORDER_CODE_TABLE_WIDTH = 512;
    // Corners past this index share it.
    static constexpr int MAX_CORNER_INDEX = 7;
    static constexpr const char* BORDER_ADJACENCY_NAME = "cache/border_adj.bin";

    // The map cache gives the corner flags; the border manager, while it
    // holds its bitmap, the border channels of the strips (none without it).
    CProvinceManager(const CMap& map, const COrvMapCache& mapCache, const CBorderManager* borderManager);

    // Appends the cells of one pixel of a province: the pixel (dx, dy)
    // relative to the province's origin (px, py).
    void AddPixelCells(CQuadBuildRecord& record, int dx, int dy, int px, int py) const;
    // Empties the province slots for the next quad.
    void ClearProvinceSlots();
    const std::vector<SProvinceSlot>& GetProvinceSlots() const { return m_Slots; }

    // The cell quads of a build record into its province's slot, the border
    // strip into the quad's lists and the corners it finds into the corner
    // lists.
    void BuildProvinceCells(const CQuadBuildRecord& record, SQuadCellBuild& build);

    // The corner pixels of every province id, in the order found.
    const std::vector<std::vector<SCornerPoint>>& GetCornerLists() const { return m_CornerLists; }
    // Writes the corner lists to cache/border_adj.bin; false, with a log
    // line, when it could not be written.
    bool WriteBorderAdjacency() const;
    // Replaces the corner lists from cache/border_adj.bin; false when the
    // file is missing or does not fit this map (it is then rewritten from
    // the lists in memory).
    bool ReadBorderAdjacency();
    static std::string GetBorderAdjacencyPath();

private:
    SProvinceSlot& FindProvinceSlot(int provinceId);
    // The corner index of a corner pixel of a province, appending the pixel
    // when it is new.
    int AddCorner(int provinceId, int x, int y);
    int ComputeBorderCode(int own, bool corner, int cornerIndex, int chosen);

    const CMap& m_Map;
    const COrvMapCache& m_MapCache;
    const CBorderManager* m_pBorderManager;
    std::vector<SProvinceSlot> m_Slots;
    std::vector<std::vector<SCornerPoint>> m_CornerLists;
    // The provinces whose corner or border-code overflow was logged.
    std::vector<std::uint8_t> m_CornerOverflowLogged;
    std::vector<std::uint8_t> m_CodeOverflowLogged;
};
