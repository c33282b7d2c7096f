#pragma once
// The cells of one province in one map quad, gathered pixel by pixel before
// the quad's geometry is made: a cell is a map pixel, or the half of a pixel
// that a diagonal province edge cuts off.

#include <cstdint>
#include <vector>

// The cell codes: the whole pixel, or one of four triangles of it.
enum ECellCode : std::int32_t
{
    CELL_WHOLE = 0,
    CELL_UPPER_LEFT = 1,  // the corners upper left, lower left, upper right
    CELL_UPPER_RIGHT = 2, // upper left, lower right, upper right
    CELL_LOWER_LEFT = 3,  // upper left, lower left, lower right
    CELL_LOWER_RIGHT = 4, // lower left, lower right, upper right
};

struct SCellPixel
{
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;

    bool operator==(const SCellPixel&) const = default;
};

struct SCellPosition
{
    float m_X = 0.0f;
    float m_Y = 0.0f;

    bool operator==(const SCellPosition&) const = default;
};

// Four parallel lists, one entry per cell, and where the province lies in
// the quad.
class CQuadBuildRecord
{
public:
    // The map pixel of the cell.
    std::vector<SCellPixel> m_Pixels;
    // The pixel relative to the province origin.
    std::vector<SCellPosition> m_LocalPositions;
    std::vector<std::int32_t> m_CellCodes;
    // Where the cell's province id is read, relative to its pixel: (0, 0),
    // (-1, 0) or (1, 0).
    std::vector<SCellPixel> m_ColourOffsets;
    // From the quad centre to the province origin.
    float m_OffsetX = 0.0f;
    float m_OffsetY = 0.0f;
    int m_ProvinceId = 0;

    std::size_t GetCellCount() const { return m_CellCodes.size(); }
};
