#pragma once
// Flat area meshes from the cells of a raster: every row of an area is cut
// into horizontal runs of cells, each run becomes one quad whose ends are
// slanted by one cell where the raster's edge flags say the outline runs
// diagonally, and the vertices the quads share are welded.

#include "persistence/point.h"

#include <cstdint>
#include <vector>

// The edge flags of a raster, one byte per cell, row after row.
struct SCellFlagMap
{
    const std::uint8_t* m_Data = nullptr;
    // Bytes from one row to the next.
    int m_Stride = 0;
    // The raster's size in cells: a read outside it gives no flags.
    int m_Width = 0;
    int m_Height = 0;
};

// The meshes' indices are 16-bit: an area's mesh never holds more vertices.
constexpr std::size_t CELL_RUN_MAX_VERTICES = 65535;

// Appends the quads of the area's cells (sorted so that the cells of a run
// follow each other: x rising by one, same y) to the mesh, welds the vertices
// it added (equal positions share one vertex, triangles that collapse are
// dropped) and appends the tag once per added vertex, so that tags stays as
// long as vertices. Positions are cell corners less the origin; the flag of
// cell (x, y) is read at (x + cellOffset.x, y + cellOffset.y).
// False, with the runs that fitted kept and a log line naming the tag, when
// the mesh would pass CELL_RUN_MAX_VERTICES vertices (the caller splits the
// area or reports it).
bool AddCellRuns(const std::vector<CPoint<int>>& cells, std::int32_t tag, const SCellFlagMap& flags,
                 std::vector<CPoint<int>>& vertices, std::vector<std::uint16_t>& indices,
                 std::vector<std::int32_t>& tags, CPoint<int> origin, CPoint<int> cellOffset);
