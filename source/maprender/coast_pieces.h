#pragma once
// The frayed coastline of a map quad: every land pixel with water around it
// gives coast pieces (small fans of triangles whose outer edge fractal noise
// pushes in and out) and wave pixels (the water pixels along its shore).
// The classification reads the map through a water test, so that it works on
// any raster; the mesh is built in quad coordinates, relative to the quad's
// centre.

#include "maprender/beach_manager.h"

#include <cstdint>
#include <functional>
#include <vector>

struct SVector3;

// Whether the map pixel (x, y) is water; pixels outside the map are asked too.
using TWaterTest = std::function<bool(int, int)>;

struct SCoastPoint
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
};

class CCoastPiece
{
public:
    // The kinds of piece: 1 to 4 run along an edge, 5 to 11 round a corner,
    // 12 to 15 end a strip.
    static constexpr int FIRST_END_TYPE = 12;

    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;
    std::int32_t m_Type = 0;
    std::int32_t m_ProvinceId = 0;
    // Vertex numbers set by the mesh build; -1 before.
    std::int32_t m_LinkStart = -1;
    std::int32_t m_LinkAnchor = -1;
    std::int32_t m_LinkTarget = -1;
    SCoastPoint m_AnchorPoint;
    SCoastPoint m_TargetPoint;
    SCoastPoint m_StartPoint;
    SCoastPoint m_EndPoint;

    bool IsEndPiece() const { return m_Type >= FIRST_END_TYPE; }
};

// A new piece of the pixel, type and province, not yet placed.
CCoastPiece InitCoastPiece(int x, int y, int type, int provinceId);

class CCoastPieceList
{
public:
    // 16-bit indices name at most this many vertices of one quad.
    static constexpr int MAX_VERTICES = 65535;

    // Appends the piece with its vertices and indices (the link triangle
    // included); false, adding nothing, when its vertices would pass
    // MAX_VERTICES.
    bool AddCoastPiece(const CCoastPiece& piece);

    int GetVertexTotal() const { return m_VertexTotal; }
    int GetIndexTotal() const { return m_IndexTotal; }
    const std::vector<CCoastPiece>& GetPieces() const { return m_Pieces; }
    std::vector<CCoastPiece>& GetPieces() { return m_Pieces; }

private:
    int m_VertexTotal = 0;
    int m_IndexTotal = 0;
    std::vector<CCoastPiece> m_Pieces;
};

// The octave sum of gradient noise; the octave amplitudes are worked out at
// the first call and kept.
class CFractalNoise
{
public:
    float Evaluate(const SVector3& point, double h, double lacunarity, double octaves);
    // How far the coastline is pushed at a point of quad coordinates, 0 to 0.5.
    float CoastJitter(const SCoastPoint& point);

private:
    std::vector<double> m_Amplitudes;
};

// The map size and water test that the classification reads.
struct SCoastRaster
{
    TWaterTest m_IsWater;
    int m_Width = 0;
    int m_Height = 0;
};

// The wave pixels of one land pixel, appended in the order of the water
// neighbours below, above, right, left, then the diagonals; none on the
// map's outer ring.
void AddWavePixels(const SCoastRaster& raster, int x, int y, std::vector<CWavePixel>& waves);
// The wave pixels and coast pieces of one land pixel of a province. False
// when a piece did not fit into the list's 16-bit vertex range.
bool ClassifyCoastPixel(const SCoastRaster& raster, int x, int y, int provinceId, CCoastPieceList& pieces,
                        std::vector<CWavePixel>& waves);

// The piece whose end point lies nearest to the piece's start point (the
// first of equals), among the pieces of another pixel or type; -1 when none
// lies nearer than 2.
int FindLinkedCoastPiece(const CCoastPieceList& pieces, const CCoastPiece& piece);

// One coast vertex: quad coordinates and the colour holding the province id
// (red id mod 256, green id div 256).
struct SCoastVertex
{
    float m_X = 0.0f;
    float m_Y = 0.0f;
    std::uint32_t m_Colour = 0;
};
static_assert(sizeof(SCoastVertex) == 12, "coast vertices are 12 bytes");

struct SCoastMesh
{
    std::vector<SCoastVertex> m_Vertices;
    std::vector<std::uint16_t> m_Indices;
};

// The fans of every piece and their link triangles; the pieces learn their
// link vertices and points. (centreX, centreY) is the quad's centre.
SCoastMesh BuildCoastMesh(CCoastPieceList& pieces, int centreX, int centreY, CFractalNoise& noise);
