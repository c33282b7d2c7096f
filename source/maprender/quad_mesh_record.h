#pragma once
// The meshes of one map quad as they are stored in all_quads.bin: land
// vertices of four 16-bit values with one index range per province, the
// border strip with its texture corner folded into the position, the coast
// vertices as built and the quad's wave pixels. The record is read with
// every count bounded by the bytes left and every index checked against its
// vertex count, so that a damaged cache never reads past its buffer.

#include "maprender/beach_manager.h"
#include "maprender/border_weld.h"
#include "maprender/coast_pieces.h"

#include <cstdint>
#include <string>
#include <vector>

struct SLandVertex
{
    std::int16_t m_X = 0;
    std::int16_t m_Y = 0;
    std::int16_t m_IdLow = 0;
    std::int16_t m_IdHigh = 0;

    bool operator==(const SLandVertex&) const = default;
};
static_assert(sizeof(SLandVertex) == 8, "land vertices are stored as 8 bytes");

struct SStoredBorderVertex
{
    std::int16_t m_X = 0;
    std::int16_t m_Y = 0;
    std::int16_t m_CodeLow = 0;
    std::int16_t m_CodeHigh = 0;
    std::uint32_t m_Colour = 0;

    bool operator==(const SStoredBorderVertex&) const = default;
};
static_assert(sizeof(SStoredBorderVertex) == 12, "border-strip vertices are stored as 12 bytes");

struct SQuadMeshData
{
    std::int32_t m_Quad = 0;
    std::vector<SLandVertex> m_LandVertices;
    // One entry per province of the quad and a final one: entry p is the
    // first land index of province p, the last the total.
    std::vector<std::int32_t> m_IndexStarts{0};
    std::vector<std::uint16_t> m_LandIndices;
    std::vector<std::uint16_t> m_BorderIndices;
    std::vector<SStoredBorderVertex> m_BorderVertices;
    std::vector<SCoastVertex> m_CoastVertices;
    std::vector<std::uint16_t> m_CoastIndices;
    std::vector<CWavePixel> m_WavePixels;
};

// The stored form of a border-strip build vertex: the position less a half
// pixel, moved 1000 back or forward by its texture corner.
SStoredBorderVertex PackBorderVertex(const SBorderStripVertex& vertex);

// Appends the record; returns its length in bytes.
std::size_t AppendQuadRecord(const SQuadMeshData& mesh, std::vector<std::uint8_t>& out);
// Reads one whole record; false, with the reason, when a count passes the
// bytes left, a size is not a whole number of elements, an index names no
// vertex or bytes are left over.
bool ParseQuadRecord(const std::uint8_t* bytes, std::size_t size, SQuadMeshData& mesh, std::string& reason);
